/*
 * Draws the editor's small zone and unit pictures as 8-bit images that use the colour table of the
 * caller. Each picture is first painted in pure red and green on a blue mask, and
 * TIconPainter::ToIndexed then turns these marks into palette indexes. The same mask can thus be
 * coloured several times, as is done for the unit strip with its row for each nation colour. The
 * painter has to end before its mask is converted.
 */
#include "editor/ZoneIcons.h"

#include "model/UnitTables.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cstring>

namespace {

// Palette entries that stay the same whatever map is loaded.
constexpr uchar Black = 0;
// These are indexes and not colours, so the table given to DrawZoneIcons has to reach entry 255.
constexpr uchar Grey = 248;
constexpr uchar Silver = 7;
constexpr uchar Red = 249;
constexpr uchar Yellow = 251;
constexpr uchar White = 255;
constexpr uchar DarkGreen = 2;
constexpr uchar Navy = 4;

// A picture painted in up to three shades (black, white, grey marks on a background), put
// into 8-bit pixels by shade: the painter's colours only choose the palette index.
class TIconPainter
{
public:
    TIconPainter(int width, int height) : m_mask(width, height, QImage::Format_RGB32)
    {
        m_mask.fill(Qt::transparent);
        m_mask.fill(QColor(0, 0, 255));
    }
    QImage &Mask() { return m_mask; }
    // Pure blue is the background, red marks `a`, green marks `b`, anything else `c`.
    QImage ToIndexed(const QList<QRgb> &table, uchar background, uchar a, uchar b, uchar c) const
    {
        // One byte for each pixel, holding an index into the table. The loops go line by line
        // through scanLine because lines may be padded at their end.
        QImage out(m_mask.width(), m_mask.height(), QImage::Format_Indexed8);
        out.setColorTable(table);
        for (int y = 0; y < m_mask.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(m_mask.constScanLine(y));
            uchar *line = out.scanLine(y);
            for (int x = 0; x < m_mask.width(); ++x) {
                // Pure blue (0, 0, 255) gives the background, (255, 0, 0) gives `a` and (0, 255,
                // 0) gives `b`. White or black passes none of the tests and gives `c`.
                const QRgb p = in[x];
                if (qBlue(p) > 128 && qRed(p) < 128 && qGreen(p) < 128)
                    line[x] = background;
                else if (qRed(p) > 128 && qGreen(p) < 128)
                    line[x] = a;
                else if (qGreen(p) > 128 && qRed(p) < 128)
                    line[x] = b;
                else
                    line[x] = c;
            }
        }
        return out;
    }

private:
    QImage m_mask;
};

// These have to stay the pure red and green that ToIndexed tests for. Antialiasing is not turned
// on for the masks, so no blended shades arise at the edges.
const QColor MarkA(255, 0, 0);
const QColor MarkB(0, 255, 0);

// Paints one unit type into a 20 by 16 mask. The type is used as an index into UnitTypeClass and
// must lie within that table; the class picks the basic shape and the type its details.
void DrawUnit(QPainter &p, int type)
{
    p.setPen(MarkA);
    p.setBrush(Qt::NoBrush);
    switch (UnitTypeClass[size_t(type)]) {
    case 0: { // land: the frame of a map symbol with the type's mark
        p.drawRect(3, 3, 13, 9);
        switch (type) {
        case utArtillery:
            p.setBrush(MarkA);
            p.drawEllipse(QPoint(10, 8), 2, 2);
            break;
        case utAAGun:
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
            // this is the upper half of the circle.
            p.drawArc(5, 6, 10, 10, 0, 180 * 16);
            break;
        case utInfantry:
            p.drawLine(3, 3, 16, 12);
            p.drawLine(3, 12, 16, 3);
            break;
        default: // armor
            p.drawRoundedRect(6, 5, 7, 5, 2, 2);
            break;
        }
        break;
    }
    case 1: { // air: a plane seen from above
        QPainterPath plane;
        // The two flags only move the wing tips: a swept wing ends at y 10 instead of 7, and a big
        // one spans x 1 to 19 instead of 3 to 17.
        const bool swept = type == utJetFighter;
        const bool big = type == utBomber || type == utAtomicBomber;
        plane.moveTo(10, 1);
        plane.lineTo(11, 5);
        plane.lineTo(big ? 19 : 17, swept ? 10 : 7);
        plane.lineTo(11, 9);
        plane.lineTo(11, 12);
        plane.lineTo(14, 14);
        plane.lineTo(6, 14);
        plane.lineTo(9, 12);
        plane.lineTo(9, 9);
        plane.lineTo(big ? 1 : 3, swept ? 10 : 7);
        plane.lineTo(9, 5);
        plane.closeSubpath();
        p.setBrush(MarkA);
        p.drawPath(plane);
        if (type == utDiveBomber)
            p.drawLine(10, 14, 10, 15);
        // Painted after the plane, so that the green mark replaces the red below it and gets a
        // colour of its own.
        if (type == utAtomicBomber) {
            p.setBrush(MarkB);
            p.setPen(MarkB);
            p.drawEllipse(QPoint(10, 7), 1, 1);
        }
        break;
    }
    default: { // sea: a hull with the type's superstructure
        p.setBrush(MarkA);
        const int length = type == utBattleship || type == utCarrier ? 18 : type == utDestroyer ? 14 : 16;
        // Centres the hull in the 20 pixels of the cell: a battleship of length 18 starts at x 1,
        // a destroyer of length 14 at x 3. The superstructures are placed from these two values
        // and move with the hull.
        const int left = (20 - length) / 2;
        QPolygon hull;
        hull << QPoint(left, 9) << QPoint(left + length, 9) << QPoint(left + length - 3, 13) << QPoint(left + 2, 13);
        if (type == utSubmarine) {
            // The submarine lies two pixels lower. The break below leaves the outer switch, so
            // none of the surface superstructures is added.
            hull.clear();
            hull << QPoint(left, 11) << QPoint(left + length, 11) << QPoint(left + length - 2, 13) << QPoint(left + 2, 13);
            p.drawPolygon(hull);
            p.drawRect(9, 8, 3, 3);
            break;
        }
        p.drawPolygon(hull);
        switch (type) {
        case utMerchantShip:
        case utTransport:
            p.drawRect(left + 3, 6, length - 8, 3);
            if (type == utTransport)
                p.drawRect(left + 5, 4, 2, 2);
            break;
        case utCarrier:
            p.drawRect(left, 7, length, 2);
            p.drawRect(left + length - 5, 4, 2, 3);
            break;
        case utBattleship:
            p.drawRect(left + 6, 5, 6, 4);
            p.drawLine(left + 2, 8, left + 5, 7);
            p.drawLine(left + 13, 7, left + 16, 8);
            break;
        default: // destroyer, cruiser
            p.drawRect(left + 5, 6, type == utCruiser ? 6 : 4, 3);
            break;
        }
        break;
    }
    }
}

} // namespace

TZoneIcons DrawZoneIcons(const QList<QRgb> &colorTable)
{
    TZoneIcons icons;
    {
        TIconPainter icon(20, 16);
        QPainter p(&icon.Mask());
        p.setPen(MarkA);
        p.setBrush(MarkA);
        p.drawRect(2, 8, 15, 6);
        // The chimneys end at y 8, where the outline of the building begins, so no gap shows
        // between them.
        p.drawRect(4, 3, 2, 5);
        p.drawRect(9, 5, 2, 3);
        p.setBrush(MarkB);
        p.setPen(MarkB);
        p.drawRect(4, 10, 2, 2);
        p.drawRect(9, 10, 2, 2);
        p.drawRect(13, 10, 2, 2);
        p.end();
        icons.Factory = icon.ToIndexed(colorTable, Black, Grey, Yellow, Silver);
    }
    {
        TIconPainter icon(20, 16);
        QPainter p(&icon.Mask());
        p.setPen(MarkA);
        p.setBrush(MarkA);
        p.drawPolygon(QPolygon({QPoint(3, 13), QPoint(8, 4), QPoint(12, 9), QPoint(14, 6), QPoint(18, 13)}));
        p.setPen(MarkB);
        p.setBrush(MarkB);
        p.drawEllipse(QPoint(8, 11), 2, 1);
        p.end();
        icons.Resources = icon.ToIndexed(colorTable, Black, Silver, Yellow, White);
    }
    {
        // Sixteen columns of 20 pixels by eight rows of 16. Type 3 in row 2 starts at x 60, y 32.
        // UnitTypeCount must not exceed 16, or the copy below would run past the end of a line.
        QImage strip(320, 128, QImage::Format_Indexed8);
        strip.setColorTable(colorTable);
        for (int type = 0; type < UnitTypeCount; ++type) {
            TIconPainter icon(20, 16);
            QPainter p(&icon.Mask());
            DrawUnit(p, type);
            p.end();
            // The unit is drawn once and coloured eight times, with only the background and the
            // contrasting mark changing.
            for (int row = 0; row < 8; ++row) {
                const uchar background = NationPaletteIndex[size_t(row)];
                // White would not show on white and hardly on yellow, so those two backgrounds get
                // black marks.
                const uchar mark = background == White || background == Yellow ? Black : White;
                const QImage cell = icon.ToIndexed(colorTable, background, mark, Red, mark);
                // At one byte for each pixel, 20 bytes are one line of the cell, and the column
                // offset is type * 20.
                for (int y = 0; y < 16; ++y)
                    memcpy(strip.scanLine(row * 16 + y) + type * 20, cell.constScanLine(y), 20);
            }
        }
        icons.Units = strip;
    }
    {
        TIconPainter icon(16, 15);
        QPainter p(&icon.Mask());
        p.setPen(MarkA);
        p.drawLine(2, 1, 2, 14);
        p.setBrush(MarkB);
        p.setPen(MarkB);
        // With its outline the cloth covers x 3 to 13 and y 1 to 7, so the emblem at (8, 4) sits
        // in its middle. The emblem is painted last, or the cloth would hide it.
        p.drawRect(3, 1, 10, 6);
        p.setPen(MarkA);
        p.setBrush(MarkA);
        p.drawEllipse(QPoint(8, 4), 1, 1);
        p.end();
        icons.CapitalFlag = icon.ToIndexed(colorTable, Black, Yellow, Red, Yellow);
    }
    {
        TIconPainter icon(20, 16);
        QPainter p(&icon.Mask());
        p.setPen(QPen(MarkA, 2));
        p.drawLine(10, 2, 10, 13);
        p.drawLine(6, 5, 14, 5);
        // Starts at nine o'clock and runs anticlockwise through the bottom: the lower half, which
        // forms the arms of the anchor.
        p.drawArc(4, 5, 12, 9, 180 * 16, 180 * 16);
        p.end();
        icons.Port = icon.ToIndexed(colorTable, Navy, White, White, White);
    }
    {
        TIconPainter icon(20, 16);
        QPainter p(&icon.Mask());
        p.setPen(MarkA);
        p.setBrush(MarkA);
        p.drawRect(1, 6, 18, 4);
        p.setPen(QPen(MarkB, 1, Qt::DashLine));
        // The outlined strip covers y 6 to 10, so y 8 is its centre line.
        p.drawLine(2, 8, 17, 8);
        p.end();
        icons.AirStrip = icon.ToIndexed(colorTable, DarkGreen, Grey, White, White);
    }
    {
        TIconPainter icon(20, 16);
        QPainter p(&icon.Mask());
        p.setPen(MarkA);
        p.setBrush(MarkA);
        p.drawPolygon(QPolygon({QPoint(10, 1), QPoint(12, 5), QPoint(12, 11), QPoint(14, 14), QPoint(6, 14),
                                QPoint(8, 11), QPoint(8, 5)}));
        p.setPen(MarkB);
        p.setBrush(MarkB);
        // Painted after the body, because it overlaps the body's lowest line at y 14.
        p.drawRect(9, 14, 2, 1);
        p.end();
        icons.Rocket = icon.ToIndexed(colorTable, Black, Silver, Red, Silver);
    }
    return icons;
}

QIcon EditorWindowIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0, 0, 128));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 0), 2));
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygon({QPoint(4, 22), QPoint(10, 8), QPoint(18, 12), QPoint(27, 5), QPoint(28, 26), QPoint(12, 28)}));
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawLine(14, 10, 14, 22);
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(14, 10, 7, 5);
    p.end();
    return QIcon(pixmap);
}
