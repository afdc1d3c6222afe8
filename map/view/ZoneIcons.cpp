/*
 * Draws the small zone pictures in code and turns them into 8-bit images of the given palette.
 * Each picture is painted in true colour on an IndexedPainter's canvas, the QPainter is ended, and
 * Indexed then maps the pixels to palette entries. The unit strip takes one more pass that forces
 * its cell backgrounds to the nation indexes. MakeZoneIcons gathers the results in a set, which
 * InstallZoneIcons passes on to the zone sprites.
 */
#include "map/view/ZoneIcons.h"

#include "map/view/BraskZoneSprite.h"
#include "model/UnitTables.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws in true colour without smoothing, then maps every pixel to the palette index of
// its colour (the nearest one when the colour is not in the table).
class IndexedPainter
{
public:
    // Keeps a reference to the palette, not a copy, so the palette must outlive the painter. The
    // canvas starts black, since a new QImage has undefined pixels.
    IndexedPainter(int width, int height, const QList<QRgb> &palette)
        : m_rgb(width, height, QImage::Format_RGB32), m_palette(palette)
    {
        m_rgb.fill(qRgb(0, 0, 0));
    }

    QImage &Canvas() { return m_rgb; }

    // Asks Nearest once for each distinct colour and takes repeats from the cache. The pictures
    // use a handful of colours, so nearly all pixels are answered by a lookup.
    QImage Indexed() const
    {
        QImage out(m_rgb.size(), QImage::Format_Indexed8);
        out.setColorTable(m_palette);
        QHash<QRgb, uchar> cache;
        for (int y = 0; y < m_rgb.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(m_rgb.constScanLine(y));
            uchar *o = out.scanLine(y);
            for (int x = 0; x < m_rgb.width(); ++x) {
                // The top byte of an RGB32 pixel carries no colour. Setting it gives equal colours
                // one cache key.
                const QRgb c = in[x] | 0xFF000000u;
                auto it = cache.constFind(c);
                if (it == cache.constEnd())
                    it = cache.insert(c, Nearest(c));
                o[x] = *it;
            }
        }
        return out;
    }

private:
    // Picks the candidate with the smallest squared RGB distance. A tie goes to the one listed
    // first, because the comparison is strict: if entries 0 and 16 are both black, black becomes
    // 0.
    uchar Nearest(QRgb c) const
    {
        int best = 0;
        // Above any possible distance, which is at most 3 * 255 * 255 = 195075, so the first
        // usable candidate is always taken.
        int bestDistance = 1 << 30;
        // Only the twenty fixed colours and the nation colours: those keep their meaning on
        // every map.
        static const int candidates[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
                                         16, 77, 144};
        for (int i : candidates) {
            // A short colour table is allowed: entries it lacks are passed over, and an empty
            // table makes every pixel index 0.
            if (i >= m_palette.size())
                continue;
            const int dr = qRed(c) - qRed(m_palette[i]);
            const int dg = qGreen(c) - qGreen(m_palette[i]);
            const int db = qBlue(c) - qBlue(m_palette[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return uchar(best);
    }

    QImage m_rgb;
    const QList<QRgb> &m_palette;
};

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGrey(128, 128, 128), kSilver(192, 192, 192),
    kRed(255, 0, 0), kYellow(255, 255, 0), kNavy(0, 0, 128), kMaroon(128, 0, 0),
    kOlive(128, 128, 0), kGreen(0, 128, 0);

// Fills come first and the outline last, since later drawing covers earlier pixels.
QImage Factory(const QList<QRgb> &palette)
{
    IndexedPainter p(20, 16, palette);
    QPainter g(&p.Canvas());
    g.fillRect(0, 0, 20, 16, kSilver);
    g.fillRect(2, 8, 16, 7, kMaroon);               // hall
    g.fillRect(13, 2, 3, 7, kMaroon);               // chimney
    g.fillRect(12, 0, 5, 2, kGrey);                 // smoke
    g.setPen(kYellow);
    for (int x = 4; x < 12; x += 3)
        g.drawPoint(x, 11);                          // lit windows
    g.setPen(kBlack);
    // With a one-pixel pen drawRect covers one pixel more than its width and height, so 15 x 6
    // here frames exactly the 16 x 7 hall filled above.
    g.drawRect(2, 8, 15, 6);
    // The painter must be finished with the canvas before Indexed reads its pixels.
    g.end();
    return p.Indexed();
}

QImage Resources(const QList<QRgb> &palette)
{
    IndexedPainter p(20, 16, palette);
    QPainter g(&p.Canvas());
    g.fillRect(0, 0, 20, 16, kSilver);
    g.setPen(kBlack);
    g.setBrush(kOlive);
    // The polygon closes itself from the last point back to the first, which gives the base line
    // along y = 14.
    g.drawPolygon(QPolygon({QPoint(2, 14), QPoint(8, 4), QPoint(11, 8), QPoint(14, 5), QPoint(18, 14)}));
    g.setPen(kYellow);
    g.drawPoint(8, 8);
    g.drawPoint(13, 9);
    g.drawPoint(10, 12);
    g.end();
    return p.Indexed();
}

QImage Port(const QList<QRgb> &palette)
{
    IndexedPainter p(20, 16, palette);
    QPainter g(&p.Canvas());
    g.fillRect(0, 0, 20, 16, kWhite);
    g.setPen(kNavy);
    g.drawEllipse(8, 1, 3, 3);           // ring
    g.drawLine(10, 4, 10, 14);           // shank
    g.drawLine(6, 6, 14, 6);             // stock
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting at 180
    // degrees and sweeping 180 more draws the lower half of the ellipse.
    g.drawArc(4, 6, 12, 9, 180 * 16, 180 * 16);
    g.end();
    return p.Indexed();
}

QImage Airfield(const QList<QRgb> &palette)
{
    IndexedPainter p(20, 16, palette);
    QPainter g(&p.Canvas());
    g.fillRect(0, 0, 20, 16, kGreen);
    g.fillRect(0, 10, 20, 4, kGrey);     // runway
    g.setPen(kWhite);
    // Dashes two pixels long with gaps of two: they start at x = 1, 5, 9, 13 and 17.
    for (int x = 1; x < 20; x += 4)
        g.drawLine(x, 12, x + 1, 12);
    g.setPen(kBlack);
    g.drawLine(4, 5, 16, 5);             // wings
    g.drawLine(10, 1, 10, 9);            // fuselage
    g.drawLine(8, 8, 12, 8);             // tail
    g.end();
    return p.Indexed();
}

QImage Rocket(const QList<QRgb> &palette)
{
    IndexedPainter p(20, 16, palette);
    QPainter g(&p.Canvas());
    g.fillRect(0, 0, 20, 16, kSilver);
    g.fillRect(8, 3, 4, 9, kWhite);      // body
    g.setPen(kBlack);
    // The brush stays red for the nose and both fins, and the black pen outlines all three.
    g.setBrush(kRed);
    g.drawPolygon(QPolygon({QPoint(8, 3), QPoint(10, 0), QPoint(11, 3)}));
    g.drawPolygon(QPolygon({QPoint(8, 9), QPoint(5, 13), QPoint(8, 12)}));
    g.drawPolygon(QPolygon({QPoint(11, 9), QPoint(14, 13), QPoint(11, 12)}));
    g.setPen(kYellow);
    g.drawLine(9, 13, 10, 15);
    g.end();
    return p.Indexed();
}

QImage CapitalFlag(const QList<QRgb> &palette)
{
    IndexedPainter p(16, 15, palette);
    QPainter g(&p.Canvas());
    g.fillRect(0, 0, 16, 15, kWhite);
    g.fillRect(1, 0, 2, 15, kBlack);     // pole
    g.fillRect(3, 1, 12, 8, kRed);       // cloth
    g.setPen(kYellow);
    g.drawLine(7, 5, 11, 5);
    g.drawLine(9, 3, 9, 7);
    g.end();
    return p.Indexed();
}

// One unit symbol in a 20 x 16 cell whose background is the force colour.
void DrawUnit(QPainter &g, int type, QRect cell)
{
    const int x = cell.x();
    const int y = cell.y();
    g.setPen(kBlack);
    g.setBrush(Qt::NoBrush);
    // Class 0 is land and class 1 is air; any other value is drawn as a ship. Coordinates are
    // relative to the cell's corner, so one routine serves the whole strip.
    switch (UnitTypeClass[size_t(type)]) {
    case 0: // land: a framed symbol
        g.setBrush(kWhite);
        g.drawRect(x + 3, y + 3, 13, 9);
        g.setBrush(Qt::NoBrush);
        if (type == utInfantry) {
            g.drawLine(x + 3, y + 3, x + 16, y + 12);
            g.drawLine(x + 3, y + 12, x + 16, y + 3);
        } else if (type == utArmor) {
            g.drawRoundedRect(x + 5, y + 5, 9, 5, 2, 2);
        } else if (type == utArtillery) {
            g.setBrush(kBlack);
            g.drawEllipse(x + 8, y + 6, 3, 3);
        } else { // AA gun
            g.drawLine(x + 5, y + 11, x + 9, y + 5);
            g.drawLine(x + 9, y + 5, x + 14, y + 11);
        }
        break;
    case 1: { // air: a plane seen from above
        g.setPen(kBlack);
        g.drawLine(x + 10, y + 2, x + 10, y + 13);
        // Half the wing width: 8 reaches from x + 2 to x + 18 and 6 from x + 4 to x + 16, both
        // inside the 20-pixel cell.
        const int span = type == utBomber || type == utAtomicBomber ? 8 : 6;
        g.drawLine(x + 10 - span, y + 6, x + 10 + span, y + 6);
        g.drawLine(x + 7, y + 12, x + 13, y + 12);
        if (type == utAtomicBomber) {
            g.setBrush(kYellow);
            g.drawEllipse(x + 8, y + 8, 4, 3);
        }
        if (type == utJetFighter) {
            g.drawLine(x + 10 - span, y + 6, x + 10, y + 2);
            g.drawLine(x + 10 + span, y + 6, x + 10, y + 2);
        }
        if (type == utDiveBomber)
            g.drawLine(x + 6, y + 9, x + 14, y + 9);
        break;
    }
    default: { // sea: a hull with a superstructure by size
        const int length = type == utBattleship || type == utCarrier ? 16 : type == utMerchantShip || type == utTransport ? 12 : 10;
        // Centres the hull in the cell: a length of 16 starts at x + 2, 12 at x + 4 and 10 at x +
        // 5. The keel is drawn two pixels shorter at each end.
        const int left = x + (20 - length) / 2;
        g.setBrush(kGrey);
        g.drawPolygon(QPolygon({QPoint(left, y + 9), QPoint(left + length, y + 9),
                                QPoint(left + length - 2, y + 13), QPoint(left + 2, y + 13)}));
        if (type == utCarrier) {
            g.fillRect(left, y + 7, length, 2, kBlack);
        } else if (type == utSubmarine) {
            g.fillRect(x + 9, y + 6, 2, 3, kBlack);
        } else {
            // Integer thirds of the hull: a length of 16 gives a block 5 wide starting 5 from the
            // left end, and a length of 10 gives 3 and 3.
            g.fillRect(left + length / 3, y + 6, length / 3, 3, kBlack);
            if (type == utBattleship || type == utCruiser)
                g.drawLine(left + 2, y + 8, left + 5, y + 7);
        }
        break;
    }
    }
}

QImage Units(const QList<QRgb> &palette)
{
    IndexedPainter p(320, 128, palette);
    QPainter g(&p.Canvas());
    for (int row = 0; row < 8; ++row) {
        // An index beyond the table gives 0, which is black, instead of reading out of range.
        const QColor colour = QColor::fromRgb(palette.value(NationPaletteIndex[size_t(row)]));
        for (int type = 0; type < UnitTypeCount; ++type) {
            const QRect cell(type * 20, row * 16, 20, 16);
            g.fillRect(cell, colour);
            DrawUnit(g, type, cell);
        }
    }
    g.end();
    QImage indexed = p.Indexed();
    // The cell backgrounds are the force colours' own indexes, whatever colour they have.
    for (int row = 0; row < 8; ++row) {
        // Nearest goes by colour alone, so a nation entry that shares its colour with an earlier
        // candidate would come out as that candidate's index. This pass compares the true-colour
        // canvas with the nation's colour and writes the nation's own index wherever they match,
        // symbol pixels of that colour included. Both sides get a full top byte so that only the
        // colour counts.
        const QRgb background = palette.value(NationPaletteIndex[size_t(row)]) | 0xFF000000u;
        const QImage &rgb = p.Canvas();
        for (int y = row * 16; y < row * 16 + 16; ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            uchar *out = indexed.scanLine(y);
            for (int x = 0; x < 320; ++x)
                if ((in[x] | 0xFF000000u) == background)
                    out[x] = NationPaletteIndex[size_t(row)];
        }
    }
    return indexed;
}

} // namespace

TZoneIconSet MakeZoneIcons(const QList<QRgb> &palette)
{
    TZoneIconSet icons;
    icons.Factory = Factory(palette);
    icons.Resources = Resources(palette);
    icons.Units = Units(palette);
    icons.CapitalFlag = CapitalFlag(palette);
    icons.Port = Port(palette);
    icons.Airfield = Airfield(palette);
    icons.Rocket = Rocket(palette);
    return icons;
}

void InstallZoneIcons(const TZoneIconSet &icons)
{
    // All seven arguments are QImages, so the compiler cannot catch two that are swapped: keep
    // them in the order SetZoneIcons expects.
    TBraskZoneSprite::SetZoneIcons(icons.Factory, icons.Resources, icons.Units, icons.CapitalFlag,
                                   icons.Port, icons.Airfield, icons.Rocket);
}
