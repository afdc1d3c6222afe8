/*
 * Draws pictures in which every pixel takes the colour of the nearest of a set of seeded points,
 * then tidies them so that each colour is one connected area. The plain picture is that result as
 * it stands. The coast picture also needs the points, to decide which cells turn into sea and
 * which into the lake, and must be tidied again because recolouring merges cells. A cell's index
 * ties everything together: it selects the point, and RegionColour turns it into the colour found
 * in the pixels.
 */
#include "tools/generator/RegionPicture.h"

#include <QHash>
#include <QRandomGenerator>
#include <cmath>
#include <vector>

namespace {

// Nearest-point cells of pixels can leave a few pixels of a cell joined to the rest only at a
// corner. Every piece of a colour but its largest takes the colour of a neighbouring piece, so
// each colour is one area of pixels joined through their sides.
void JoinStrayPieces(QImage &picture)
{
    const int w = picture.width();
    const int h = picture.height();
    // Gives a reference into the pixel, so the same helper reads and recolours. It needs 32 bits
    // per pixel, as the cast takes each pixel for a QRgb.
    auto colour = [&picture, w](int p) -> QRgb & { return reinterpret_cast<QRgb *>(picture.scanLine(p / w))[p % w]; };
    std::vector<int> piece(size_t(w) * size_t(h), -1);
    std::vector<qint64> sizes;
    std::vector<int> todo;
    // Flood fill with its own stack, so a large area cannot exhaust the call stack. A pixel gets
    // its piece number when it is pushed, not when popped, so it is stacked and counted once.
    for (int start = 0; start < w * h; ++start) {
        if (piece[size_t(start)] >= 0)
            continue;
        const int id = int(sizes.size());
        sizes.push_back(0);
        todo.assign(1, start);
        piece[size_t(start)] = id;
        while (!todo.empty()) {
            const int p = todo.back();
            todo.pop_back();
            ++sizes[size_t(id)];
            const int x = p % w;
            // Left and right need the check on x, because p - 1 from column 0 would be the end of
            // the row above. Up and down simply fall outside 0 to w * h - 1 and are dropped by the
            // range test.
            for (const int q : {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, p - w, p + w})
                if (q >= 0 && q < w * h && piece[size_t(q)] < 0 && colour(q) == colour(p)) {
                    piece[size_t(q)] = id;
                    todo.push_back(q);
                }
        }
    }
    // Of pieces of equal size, the one met first in reading order stays, since only a strictly
    // larger one replaces it.
    QHash<QRgb, int> largest;
    for (int p = 0; p < w * h; ++p) {
        const auto it = largest.find(colour(p));
        if (it == largest.end())
            largest.insert(colour(p), piece[size_t(p)]);
        else if (sizes[size_t(piece[size_t(p)])] > sizes[size_t(*it)])
            *it = piece[size_t(p)];
    }
    std::vector<char> stray(size_t(w) * size_t(h), 0);
    for (int p = 0; p < w * h; ++p)
        stray[size_t(p)] = largest.value(colour(p)) != piece[size_t(p)];
    // Outwards from the pieces that stay, one ring of pixels at a time.
    std::vector<int> front;
    for (int p = 0; p < w * h; ++p)
        if (!stray[size_t(p)])
            front.push_back(p);
    while (!front.empty()) {
        // Clearing the stray mark as a pixel is taken means it is recoloured once, and the loop
        // ends when none is left. Each taken pixel touches one of its new colour, which keeps that
        // colour joined. The pixels of one stray piece may go to different neighbours.
        std::vector<int> next;
        for (const int p : front) {
            const int x = p % w;
            for (const int q : {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, p - w, p + w})
                if (q >= 0 && q < w * h && stray[size_t(q)]) {
                    stray[size_t(q)] = 0;
                    colour(q) = colour(p);
                    next.push_back(q);
                }
        }
        front = std::move(next);
    }
}

} // namespace

// Index 0 gives 0xff3a5f21 and index 1 gives 0xff71d8d2. The product may overflow, which is
// harmless in unsigned arithmetic because only the low 24 bits are kept.
QRgb RegionColour(int index)
{
    // An odd multiplier is a one-to-one map of 24-bit numbers onto themselves.
    return 0xff000000u | ((quint32(index) * 2654435761u + 0x3a5f21u) & 0xffffffu);
}

namespace {

// Points[i] belongs to the cell coloured RegionColour(i). The list has one entry per grid place,
// so it can be longer than the number of regions; the extra entries at its end are far-off
// fillers.
struct TCells
{
    QImage Picture;
    std::vector<QPointF> Points;
};

TCells Cells(QSize size, int regions, quint32 seed);

} // namespace

QImage GenerateRegionPicture(QSize size, int regions, quint32 seed)
{
    return Cells(size, regions, seed).Picture;
}

QImage GenerateCoastPicture(QSize size, int regions, quint32 seed)
{
    TCells cells = Cells(size, regions, seed);
    const QPointF middle(size.width() / 2.0, size.height() / 2.0);
    int lake = -1;
    double lakeDistance = 0;
    // Changes are gathered by old colour and applied in one pass at the end, so no pixel is
    // recoloured twice.
    QHash<QRgb, QRgb> recolour;
    for (int i = 0; i < regions; ++i) {
        const QPointF d = cells.Points[size_t(i)] - middle;
        // Offsets are scaled so that the plain ellipse has radius 1; the wave moves it between
        // 0.88 and 1.12. Straight right of the middle the wave is 1, so in a picture 1000 wide the
        // coast lies 360 pixels out.
        const double rx = d.x() / (size.width() * 0.36), ry = d.y() / (size.height() * 0.34);
        // A wavy coast: the ellipse's radius changes with the angle.
        const double wave = 1 + 0.12 * std::sin(5 * std::atan2(ry, rx));
        if (rx * rx + ry * ry > wave * wave)
            recolour.insert(RegionColour(i), kSeaColour);
        const double distance = QPointF::dotProduct(d, d);
        if (lake < 0 || distance < lakeDistance) {
            lake = i;
            lakeDistance = distance;
        }
    }
    // Comes after the sea entries because insert replaces: the cell nearest the middle becomes the
    // lake even if it was marked as sea.
    if (lake >= 0)
        recolour.insert(RegionColour(lake), kLakeColour);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(cells.Picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = recolour.value(line[x], line[x]);
    }
    // Former cells now share the sea colour but need not touch each other. Only the largest
    // stretch of sea stays; smaller ones are taken over by their neighbours.
    JoinStrayPieces(cells.Picture);
    return cells.Picture;
}

namespace {

TCells Cells(QSize size, int regions, quint32 seed)
{
    QRandomGenerator random(seed);
    // A grid of about `regions` cells of the picture's proportions, one point in each, the
    // last cells left empty when the grid has more than `regions`.
    const double aspect = double(size.width()) / double(size.height());
    // For 8 regions in a 400 x 200 picture the aspect is 2, so there are sqrt(16) = 4 columns and
    // (8 + 3) / 4 = 2 rows. The lower limit of 1 keeps the divisions below valid when there are no
    // regions.
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(regions) * aspect))));
    const int rows = std::max(1, (regions + columns - 1) / columns);
    const double cellWidth = double(size.width()) / columns;
    const double cellHeight = double(size.height()) / rows;
    std::vector<QPointF> points(size_t(columns) * size_t(rows), QPointF(-1e9, -1e9));
    for (int i = 0; i < regions; ++i) {
        const int c = i % columns;
        const int r = i / columns;
        // The point keeps a tenth of a cell away from the cell's edges. Values in braces are
        // evaluated left to right, so x is always drawn before y and a seed keeps giving the same
        // picture.
        points[size_t(i)] = {(c + 0.1 + 0.8 * random.generateDouble()) * cellWidth,
                             (r + 0.1 + 0.8 * random.generateDouble()) * cellHeight};
    }
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // Distances are measured from the pixel's centre, hence the half. The limit guards against
        // rounding past the last row.
        const int r = std::min(rows - 1, int((y + 0.5) / cellHeight));
        for (int x = 0; x < size.width(); ++x) {
            const int c = std::min(columns - 1, int((x + 0.5) / cellWidth));
            int best = -1;
            double bestDistance = 0;
            // Looks at no more than 5 x 5 grid places, so the cost per pixel does not grow with
            // the number of regions.
            for (int rr = std::max(0, r - 2); rr <= std::min(rows - 1, r + 2); ++rr)
                for (int cc = std::max(0, c - 2); cc <= std::min(columns - 1, c + 2); ++cc) {
                    const int i = rr * columns + cc;
                    if (i >= regions)
                        continue;
                    const double dx = points[size_t(i)].x() - (x + 0.5);
                    const double dy = points[size_t(i)].y() - (y + 0.5);
                    const double d = dx * dx + dy * dy;
                    if (best < 0 || d < bestDistance) {
                        best = i;
                        bestDistance = d;
                    }
                }
            // With no point in reach, as when there are no regions, the pixel gets the first
            // colour that no cell uses.
            line[x] = best < 0 ? RegionColour(regions) : RegionColour(best);
        }
    }
    JoinStrayPieces(picture);
    return {picture, points};
}

} // namespace
