/*
 * Draws lines, shapes and text into the pixel memory of a TDIBCanvas. PixelValue first turns a
 * colour into a raw pixel: packed bits at 15 and 16 bits, the nearest colour table index at 8.
 * Plain rectangles go through FillPixels to the TDIBCanvas's own fill, while lines, ellipses and
 * polygons are painted by QPainter into a temporary mask whose covered pixels PaintCovered copies
 * over. Text takes a third path: a cache shared by the canvases keeps the covered runs of each
 * text, and TextOut clips and fills them. LineTo and TextOut also move the pen position.
 */
#include "sprite/OffscreenCanvas.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

// The colour table is held as the canvas's own list, so later changes to the caller's list do not
// reach it and the indexes remembered in m_nearest stay valid.
OffscreenCanvas::OffscreenCanvas(TDIBCanvas *pixels, const QList<QRgb> &colorTable)
    : m_pixels(pixels), m_colorTable(colorTable)
{
}

TRect OffscreenCanvas::ClipRect() const
{
    return {0, 0, m_pixels->Width(), m_pixels->Height()};
}

quint16 OffscreenCanvas::PixelValue(const QColor &color)
{
    const QRgb rgb = color.rgb();
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    // The low bits of each channel are cut off. For red 200, green 100, blue 50, bd15 gives 25 <<
    // 10 | 12 << 5 | 6 = 25990, and bd16, with its sixth green bit, gives 25 << 11 | 25 << 5 | 6 =
    // 52006.
    switch (m_pixels->BitDepth()) {
    case TBitDepth::bd15:
        return quint16((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    case TBitDepth::bd16:
        return quint16((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    case TBitDepth::bd8:
        break;
    }
    // The alpha bits are masked off so that the colour alone is the cache key.
    return NearestIndex(rgb & RGB_MASK);
}

quint16 OffscreenCanvas::NearestIndex(QRgb rgb)
{
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    const auto cached = m_nearest.constFind(rgb);
    if (cached != m_nearest.constEnd())
        return *cached;
    // The nearest entry by squared distance; the lowest index wins a tie.
    quint16 best = 0;
    int bestDistance = INT_MAX;
    // The result must fit one byte, so entries past 255 are not considered. With an empty table
    // the loop does not run and the answer is index 0.
    for (qsizetype i = 0; i < m_colorTable.size() && i < 256; ++i) {
        const QRgb c = m_colorTable.at(i);
        const int dr = qRed(c) - r, dg = qGreen(c) - g, db = qBlue(c) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = quint16(i);
            // An exact match cannot be beaten, and a later equal one would lose the tie anyway.
            if (d == 0)
                break;
        }
    }
    m_nearest.insert(rgb, best);
    return best;
}


void OffscreenCanvas::FillPixels(QRect rect, quint16 value)
{
    // Clipping comes first, so callers may pass rectangles that lie partly or wholly outside the
    // canvas.
    rect &= QRect(0, 0, m_pixels->Width(), m_pixels->Height());
    if (rect.isEmpty() || !m_pixels->Bits())
        return;
    // QRect's right and bottom are inclusive, hence the + 1: columns 2 to 5 become Left 2, Right
    // 6.
    const TRect saved{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    // BrushColor belongs to users of the TDIBCanvas view, so it is borrowed for this fill and put
    // back afterwards.
    const quint16 brush = m_pixels->BrushColor;
    m_pixels->BrushColor = value;
    m_pixels->FillRect(saved);
    m_pixels->BrushColor = brush;
}

void OffscreenCanvas::PaintCovered(QRect bounds, quint16 value,
                                   const std::function<void(QPainter &)> &paint)
{
    bounds &= QRect(0, 0, m_pixels->Width(), m_pixels->Height());
    if (bounds.isEmpty() || !m_pixels->Bits())
        return;
    // The mask covers just the clipped bounds, so a huge shape costs no more than its part on the
    // canvas.
    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The inner block ends the painter before the mask's pixels are read.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        // With this shift `paint` draws in canvas coordinates, although the mask's own corner is
        // (0, 0).
        painter.translate(-bounds.topLeft());
        paint(painter);
    }
    const int bpp = m_pixels->BytesPerPixel();
    for (int my = 0; my < mask.height(); ++my) {
        const auto *cover = reinterpret_cast<const QRgb *>(mask.constScanLine(my));
        // The row pointer starts at the left edge of the bounds, so the same mx indexes both the
        // mask and the frame buffer.
        uchar *row = m_pixels->RowAddress(bounds.top() + my) + qsizetype(bounds.left()) * bpp;
        for (int mx = 0; mx < mask.width(); ++mx) {
            // Alpha serves purely as a yes or no: a pixel at least half covered gets the full
            // value and nothing is blended.
            if (qAlpha(cover[mx]) < 128)
                continue;
            if (bpp == 1)
                row[mx] = quint8(value);
            else
                reinterpret_cast<quint16 *>(row)[mx] = value;
        }
    }
}

void OffscreenCanvas::LineTo(int x, int y)
{
    const QPoint from = m_penPos, to(x, y);
    // The pen position moves even when the pen draws nothing, so a chain of LineTo calls keeps its
    // place.
    m_penPos = to;
    if (Pen.Style == Qt::NoPen)
        return;
    // A wide line spreads to both sides of its end points; without the margin the mask would cut
    // it off.
    const int margin = Pen.Width + 1;
    const QRect bounds = QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin);
    // Black is just an opaque ink for the mask; the real colour travels as the pixel value.
    const QPen pen(Qt::black, Pen.Width, Pen.Style);
    PaintCovered(bounds, PixelValue(Pen.Color), [&](QPainter &p) {
        p.setPen(pen);
        p.drawLine(from, to);
    });
}

void OffscreenCanvas::FillRect(const TRect &rect)
{
    // Half-open edges become QRect's inclusive ones: Left 10, Right 20 covers columns 10 to 19.
    FillPixels(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)),
               PixelValue(Brush.Color));
}

void OffscreenCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const QRect cell(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // The fill goes first so that the outline lies on top of it.
    if (Brush.Style != Qt::NoBrush)
        FillPixels(cell, PixelValue(Brush.Color));
    if (Pen.Style == Qt::NoPen || cell.isEmpty())
        return;
    const quint16 pen = PixelValue(Pen.Color);
    const int w = qMax(1, Pen.Width);
    // The outline is four solid bands inside the cell, so it does not grow with the pen. With
    // bottom 10 and width 2 the lower band starts at row 9 - 2 + 1 = 8 and covers rows 8 and 9.
    FillPixels(QRect(cell.left(), cell.top(), cell.width(), w), pen);
    FillPixels(QRect(cell.left(), cell.bottom() - w + 1, cell.width(), w), pen);
    FillPixels(QRect(cell.left(), cell.top(), w, cell.height()), pen);
    FillPixels(QRect(cell.right() - w + 1, cell.top(), w, cell.height()), pen);
}

void OffscreenCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const QRect cell(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // The outline is centred on the ellipse's edge, so part of it falls outside the cell and the
    // mask needs room for it.
    const QRect bounds = cell.adjusted(-Pen.Width, -Pen.Width, Pen.Width, Pen.Width);
    // One PaintCovered call writes one pixel value, so fill and outline take a pass each, the
    // outline last.
    if (Brush.Style != Qt::NoBrush)
        PaintCovered(bounds, PixelValue(Brush.Color), [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(cell);
        });
    if (Pen.Style != Qt::NoPen)
        PaintCovered(bounds, PixelValue(Pen.Color), [&](QPainter &p) {
            p.setPen(QPen(Qt::black, Pen.Width, Pen.Style));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(cell);
        });
}

void OffscreenCanvas::Polygon(const QPolygon &points)
{
    const int m = Pen.Width + 1;
    const QRect bounds = points.boundingRect().adjusted(-m, -m, m, m);
    if (Brush.Style != Qt::NoBrush)
        PaintCovered(bounds, PixelValue(Brush.Color), [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // With the odd-even rule, areas that a self-crossing outline encloses twice stay
            // unfilled.
            p.drawPolygon(points, Qt::OddEvenFill);
        });
    if (Pen.Style != Qt::NoPen)
        Polyline(QPolygon(points) << points.value(0));
}

void OffscreenCanvas::Polyline(const QPolygon &points)
{
    // bounds and mask would be pointless without points or a pen, so both cases end here. The pen
    // position is neither used nor moved.
    if (Pen.Style == Qt::NoPen || points.isEmpty())
        return;
    const int m = Pen.Width + 1;
    PaintCovered(points.boundingRect().adjusted(-m, -m, m, m), PixelValue(Pen.Color),
                 [&](QPainter &p) {
                     p.setPen(QPen(Qt::black, Pen.Width, Pen.Style));
                     p.drawPolyline(points);
                 });
}

// A text as the font engine draws it, kept so that a map full of labels does not lay out
// and paint the same texts again every frame: the cell size and the covered runs of a mask
// whose top-left corner lies at `Origin` from the text's own top-left corner.
struct TextPicture
{
    // The width of the background cell and the value TextOut returns; glyph runs may reach beyond
    // it on either side.
    int Advance = 0;
    int Height = 0;
    QPoint Origin;
    // Covered runs, row by row: (first column, length), relative to Origin; the runs of
    // mask row r are Spans[RowStart[r]] up to Spans[RowStart[r + 1]].
    struct Span { int Column, Length; };
    std::vector<Span> Spans;
    // Holds one entry more than there are mask rows, so the last row has an end too. Rows with 2,
    // 0 and 1 runs give 0, 2, 2, 3.
    std::vector<int> RowStart;
};

namespace {

// The drawn texts, by font and text. Window thread only, as all drawing.
class TextPictureCache
{
public:
    // The returned reference points into the hash, so use it before the next Get, which may insert
    // or clear pictures.
    const TextPicture &Get(const QFont &font, const QString &text)
    {
        auto fonts = std::find_if(m_fonts.begin(), m_fonts.end(), [&font](const FontPictures &f) { return f.Font == font; });
        if (fonts == m_fonts.end()) {
            // The caller's font is kept as the search key beside its variant without antialiasing,
            // since the two need not compare equal.
            m_fonts.push_back({font, DrawingFontOf(font), {}});
            fonts = std::prev(m_fonts.end());
        }
        auto it = fonts->Pictures.constFind(text);
        if (it != fonts->Pictures.constEnd())
            return *it;
        // The limit counts the pictures of all fonts together. Clearing drops the pictures but
        // keeps the font entries.
        if (m_count >= 8192) {
            // A bound on memory; the texts in view come back at once.
            for (FontPictures &f : m_fonts)
                f.Pictures.clear();
            m_count = 0;
        }
        ++m_count;
        return *fonts->Pictures.insert(text, Make(fonts->Drawing, text));
    }

    static QFont DrawingFontOf(QFont font)
    {
        // The flag is added to the strategy the font already has, so its other preferences
        // survive.
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
        return font;
    }

private:
    static TextPicture Make(const QFont &font, const QString &text)
    {
        const QFontMetrics metrics(font);
        TextPicture picture;
        picture.Advance = metrics.horizontalAdvance(text);
        picture.Height = metrics.height();
        // Glyphs may reach a little outside their advance (italics, overhangs).
        const int margin = metrics.maxWidth();
        // Mask column 0 lies one margin to the left of the text's own x position.
        picture.Origin = QPoint(-margin, 0);
        QImage mask(picture.Advance + 2 * margin, picture.Height, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        // An image that could not be created cannot be painted on. It has height 0, so the picture
        // then holds no runs, while its advance and height remain usable.
        if (!mask.isNull()) {
            QPainter painter(&mask);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // drawText takes the baseline, so the ascent puts the top of the text cell at mask row
            // 0.
            painter.drawText(QPoint(margin, metrics.ascent()), text);
        }
        for (int y = 0; y < mask.height(); ++y) {
            picture.RowStart.push_back(int(picture.Spans.size()));
            const auto *in = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
            // No increment here: either branch below moves x on. Covered columns 3, 4, 5 and 8
            // give the runs (3, 3) and (8, 1).
            for (int x = 0; x < mask.width();) {
                if (qAlpha(in[x]) < 128) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < mask.width() && qAlpha(in[x]) >= 128)
                    ++x;
                picture.Spans.push_back({start, x - start});
            }
        }
        // The closing entry that ends the last row's runs.
        picture.RowStart.push_back(int(picture.Spans.size()));
        return picture;
    }

    struct FontPictures
    {
        QFont Font;
        QFont Drawing;
        QHash<QString, TextPicture> Pictures;
    };
    std::vector<FontPictures> m_fonts;
    qsizetype m_count = 0;
};

// One cache can serve canvases of any depth and colour, because a picture holds neither pixel
// values nor colours.
TextPictureCache &TextPictures()
{
    static TextPictureCache cache;
    return cache;
}

} // namespace

int OffscreenCanvas::TextOut(int x, int y, const QString &text)
{
    const TextPicture &picture = TextPictures().Get(Font, text);
    const QRect cell(x, y, picture.Advance, picture.Height);
    if (Brush.Style != Qt::NoBrush)
        FillPixels(cell, PixelValue(Brush.Color));
    // The pen moves to the cell's top right corner before the check for pixel memory, so it
    // advances even when nothing can be drawn.
    m_penPos = QPoint(x + cell.width(), y);
    if (!m_pixels->Bits())
        return picture.Advance;
    // The glyphs' runs, clipped to the canvas.
    const int left = x + picture.Origin.x();
    const int top = y + picture.Origin.y();
    const int width = m_pixels->Width();
    const int firstRow = std::max(0, -top);
    // Rows below the canvas are left out: 12 rows from top 95 on a canvas 100 high stop at row 5.
    // In the same way a top of -3 makes firstRow 3.
    const int endRow = std::min(int(picture.RowStart.size()) - 1, m_pixels->Height() - top);
    const quint16 value = PixelValue(FontColor);
    for (int r = firstRow; r < endRow; ++r) {
        uchar *row = m_pixels->RowAddress(top + r);
        for (int i = picture.RowStart[size_t(r)]; i < picture.RowStart[size_t(r) + 1]; ++i) {
            const TextPicture::Span &span = picture.Spans[size_t(i)];
            // A run wholly outside the canvas ends up with from >= to and is skipped.
            const int from = std::max(0, left + span.Column);
            const int to = std::min(width, left + span.Column + span.Length);
            if (from >= to)
                continue;
            if (m_pixels->BytesPerPixel() == 1)
                std::fill(row + from, row + to, quint8(value));
            else
                std::fill(reinterpret_cast<quint16 *>(row) + from, reinterpret_cast<quint16 *>(row) + to, value);
        }
    }
    return picture.Advance;
}

int OffscreenCanvas::TextWidth(const QString &text) const
{
    // Measuring draws the text into the cache if it is new, so a TextOut of the same text and font
    // that follows finds it ready.
    return TextPictures().Get(Font, text).Advance;
}

int OffscreenCanvas::TextHeight(const QString &) const
{
    // The height depends on the font alone. It is taken from the same variant that the pictures
    // are drawn with, so it agrees with the cell TextOut fills.
    return QFontMetrics(TextPictureCache::DrawingFontOf(Font)).height();
}
