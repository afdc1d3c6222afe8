#include "tools/generator/RegionPicture.h"

#include <QRandomGenerator>
#include <cmath>
#include <vector>

QRgb RegionColour(int index)
{
    // An odd multiplier is a one-to-one map of 24-bit numbers onto themselves.
    return 0xff000000u | ((quint32(index) * 2654435761u + 0x3a5f21u) & 0xffffffu);
}

QImage GenerateRegionPicture(QSize size, int regions, quint32 seed)
{
    QRandomGenerator random(seed);
    // A grid of about `regions` cells of the picture's proportions, one point in each, the
    // last cells left empty when the grid has more than `regions`.
    const double aspect = double(size.width()) / double(size.height());
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(regions) * aspect))));
    const int rows = std::max(1, (regions + columns - 1) / columns);
    const double cellWidth = double(size.width()) / columns;
    const double cellHeight = double(size.height()) / rows;
    std::vector<QPointF> points(size_t(columns) * size_t(rows), QPointF(-1e9, -1e9));
    for (int i = 0; i < regions; ++i) {
        const int c = i % columns;
        const int r = i / columns;
        points[size_t(i)] = {(c + 0.1 + 0.8 * random.generateDouble()) * cellWidth,
                             (r + 0.1 + 0.8 * random.generateDouble()) * cellHeight};
    }
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const int r = std::min(rows - 1, int((y + 0.5) / cellHeight));
        for (int x = 0; x < size.width(); ++x) {
            const int c = std::min(columns - 1, int((x + 0.5) / cellWidth));
            int best = -1;
            double bestDistance = 0;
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
            line[x] = best < 0 ? RegionColour(regions) : RegionColour(best);
        }
    }
    return picture;
}
