#include "sprite/OffscreenCanvas.h"

#include "sprite/FrameLanes.h"
#include "sprite/ShortFill.h"

#include <QHash>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

OffscreenCanvas::OffscreenCanvas(TDIBCanvas *pixels, const QList<QRgb> &colorTable, int lane)
    : m_pixels(pixels), m_colorTable(colorTable), m_lane(std::clamp(lane, 0, kLanes - 1))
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
    switch (m_pixels->BitDepth()) {
    case TBitDepth::bd15:
        return quint16((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    case TBitDepth::bd16:
        return quint16((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    case TBitDepth::bd8:
        break;
    }
    const QRgb key = rgb & RGB_MASK;
    for (const RecentColour &recent : m_recent)
        if (recent.Set && recent.Rgb == key)
            return recent.Value;
    const quint16 value = NearestIndex(key);
    m_recent[m_recentNext] = {key, value, true};
    m_recentNext = (m_recentNext + 1) % m_recent.size();
    return value;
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
    for (qsizetype i = 0; i < m_colorTable.size() && i < 256; ++i) {
        const QRgb c = m_colorTable.at(i);
        const int dr = qRed(c) - r, dg = qGreen(c) - g, db = qBlue(c) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = quint16(i);
            if (d == 0)
                break;
        }
    }
    m_nearest.insert(rgb, best);
    return best;
}

QFont OffscreenCanvas::DrawingFont() const
{
    return DrawingFontOf(Font);
}

QFont OffscreenCanvas::DrawingFontOf(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    return font;
}

void OffscreenCanvas::FillPixels(QRect rect, quint16 value)
{
    rect &= QRect(0, 0, m_pixels->Width(), m_pixels->Height());
    if (rect.isEmpty() || !m_pixels->Bits())
        return;
    const TRect saved{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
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
    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(-bounds.topLeft());
        paint(painter);
    }
    const int bpp = m_pixels->BytesPerPixel();
    // The mask covers the shape as the whole canvas clips it; only the band's rows are written.
    const int firstRow = std::max(0, m_pixels->BandTop() - bounds.top());
    const int endRow = std::min(mask.height(), m_pixels->BandBottom() - bounds.top());
    for (int my = firstRow; my < endRow; ++my) {
        const auto *cover = reinterpret_cast<const QRgb *>(mask.constScanLine(my));
        uchar *row = m_pixels->RowAddress(bounds.top() + my) + qsizetype(bounds.left()) * bpp;
        for (int mx = 0; mx < mask.width(); ++mx) {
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
    m_penPos = to;
    if (Pen.Style == Qt::NoPen)
        return;
    const int margin = Pen.Width + 1;
    const QRect bounds = QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin);
    const QPen pen(Qt::black, Pen.Width, Pen.Style);
    PaintCovered(bounds, PixelValue(Pen.Color), [&](QPainter &p) {
        p.setPen(pen);
        p.drawLine(from, to);
    });
}

void OffscreenCanvas::FillRect(const TRect &rect)
{
    FillPixels(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)),
               PixelValue(Brush.Color));
}

void OffscreenCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const QRect cell(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (Brush.Style != Qt::NoBrush)
        FillPixels(cell, PixelValue(Brush.Color));
    if (Pen.Style == Qt::NoPen || cell.isEmpty())
        return;
    const quint16 pen = PixelValue(Pen.Color);
    const int w = qMax(1, Pen.Width);
    FillPixels(QRect(cell.left(), cell.top(), cell.width(), w), pen);
    FillPixels(QRect(cell.left(), cell.bottom() - w + 1, cell.width(), w), pen);
    FillPixels(QRect(cell.left(), cell.top(), w, cell.height()), pen);
    FillPixels(QRect(cell.right() - w + 1, cell.top(), w, cell.height()), pen);
}

void OffscreenCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const QRect cell(QPoint(left, top), QPoint(right - 1, bottom - 1));
    const QRect bounds = cell.adjusted(-Pen.Width, -Pen.Width, Pen.Width, Pen.Width);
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
            p.drawPolygon(points, Qt::OddEvenFill);
        });
    if (Pen.Style != Qt::NoPen)
        Polyline(QPolygon(points) << points.value(0));
}

void OffscreenCanvas::Polyline(const QPolygon &points)
{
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
// and paint the same texts again every frame: the cell size and the covered pixels of a
// mask whose top-left corner lies at `origin` from the text's own top-left corner.
struct TextPicture
{
    int Advance = 0;
    int Height = 0;
    QPoint Origin;
    QSize Size;
    // Covered runs, row by row: (first column, length), relative to Origin; the runs of
    // mask row r are Spans[RowStart[r]] up to Spans[RowStart[r + 1]].
    struct Span { int Column, Length; };
    std::vector<Span> Spans;
    std::vector<int> RowStart;
    // The covered columns, [InkLeft, InkRight), relative to Origin; empty when nothing is.
    int InkLeft = 0;
    int InkRight = 0;
    // The same pixels as a mask of bytes (0xFF covered, 0 not), InkStride bytes a row from
    // column InkLeft: the covered width rounded up to whole blocks of kInkBlock, so that a
    // row is blended into an 8-bit frame a block at a time.
    static constexpr int kInkBlock = 16;
    int InkStride = 0;
    std::vector<uchar> Ink;
};

namespace {

// Shared by the window thread and the lanes that draw a frame with it (see FrameLanes.h):
// lookups are made under a lock, and a picture stays where it was made until the generation
// changes. Pictures dropped while lanes may still be drawing them are kept until the lanes
// are done (FreeRetired).
class TextPictureCache
{
public:
    // `font` is the canvas's font as set; the pictures are drawn with `drawing`, made from it
    // only when the font is new. Labels switch between a few shared fonts, which compare
    // equal at once, so a lookup costs one hash of the text. `generation`, when given, is set
    // to the generation at which the picture was found.
    template <class DrawingFontOf>
    const TextPicture &Get(const QFont &font, const QString &text, DrawingFontOf drawingFontOf,
                           quint64 *generation = nullptr)
    {
        const std::lock_guard lock(m_mutex);
        if (!InTwoLanes())
            m_retired.clear();
        const TextPicture &picture = Find(font, text, drawingFontOf);
        if (generation)
            *generation = m_generation.load(std::memory_order_relaxed);
        return picture;
    }

    // Frees the pictures dropped while lanes were drawing; call when none is.
    void FreeRetired()
    {
        const std::lock_guard lock(m_mutex);
        m_retired.clear();
    }

    // Changes whenever a picture may have been freed or moved: a picture found at one
    // generation stays where it is until the generation changes.
    quint64 Generation() const { return m_generation.load(std::memory_order_acquire); }

private:
    template <class DrawingFontOf>
    const TextPicture &Find(const QFont &font, const QString &text, DrawingFontOf drawingFontOf)
    {
        if (m_current == m_fonts.end() || !(m_current->Font == font)) {
            m_current = std::find_if(m_fonts.begin(), m_fonts.end(),
                                     [&font](const FontPictures &f) { return f.Font == font; });
            if (m_current == m_fonts.end()) {
                if (m_fonts.size() >= 16) {
                    Retire(m_fonts.front().Pictures);
                    m_fonts.pop_front();
                }
                m_fonts.push_back({font, drawingFontOf(font), {}});
                m_current = std::prev(m_fonts.end());
            }
        }
        auto it = m_current->Pictures.constFind(text);
        if (it != m_current->Pictures.constEnd())
            return **it;
        if (m_count >= 8192) {
            // A bound on memory; the texts in view come back at once.
            for (FontPictures &f : m_fonts)
                Retire(f.Pictures);
            m_count = 0;
        }
        ++m_count;
        return **m_current->Pictures.insert(text, std::make_shared<const TextPicture>(Make(m_current->Drawing, text)));
    }

    using PictureTable = QHash<QString, std::shared_ptr<const TextPicture>>;

    // Drops a table's pictures; memos that hold them see a new generation.
    void Retire(PictureTable &pictures)
    {
        m_retired.push_back(std::move(pictures));
        pictures = PictureTable();
        m_generation.fetch_add(1, std::memory_order_release);
    }

    static TextPicture Make(const QFont &font, const QString &text)
    {
        const QFontMetrics metrics(font);
        TextPicture picture;
        picture.Advance = metrics.horizontalAdvance(text);
        picture.Height = metrics.height();
        // Glyphs may reach a little outside their advance (italics, overhangs).
        const int margin = metrics.maxWidth();
        picture.Origin = QPoint(-margin, 0);
        QImage mask(picture.Advance + 2 * margin, picture.Height, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        if (!mask.isNull()) {
            QPainter painter(&mask);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(margin, metrics.ascent()), text);
        }
        picture.Size = mask.size();
        picture.InkLeft = mask.width();
        for (int y = 0; y < mask.height(); ++y) {
            picture.RowStart.push_back(int(picture.Spans.size()));
            const auto *in = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
            for (int x = 0; x < mask.width();) {
                if (qAlpha(in[x]) < 128) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < mask.width() && qAlpha(in[x]) >= 128)
                    ++x;
                picture.Spans.push_back({start, x - start});
                picture.InkLeft = std::min(picture.InkLeft, start);
                picture.InkRight = std::max(picture.InkRight, x);
            }
        }
        picture.RowStart.push_back(int(picture.Spans.size()));
        if (picture.Spans.empty()) {
            picture.InkLeft = picture.InkRight = 0;
            return picture;
        }
        const int block = TextPicture::kInkBlock;
        picture.InkStride = (picture.InkRight - picture.InkLeft + block - 1) / block * block;
        picture.Ink.assign(size_t(picture.InkStride) * size_t(mask.height()), 0);
        for (int y = 0; y < mask.height(); ++y)
            for (int i = picture.RowStart[size_t(y)]; i < picture.RowStart[size_t(y) + 1]; ++i) {
                const TextPicture::Span &span = picture.Spans[size_t(i)];
                std::memset(picture.Ink.data() + size_t(y) * size_t(picture.InkStride) + (span.Column - picture.InkLeft),
                            0xFF, size_t(span.Length));
            }
        return picture;
    }

    struct FontPictures
    {
        QFont Font;
        QFont Drawing;
        PictureTable Pictures;
    };
    std::mutex m_mutex;
    std::list<FontPictures> m_fonts;
    std::list<FontPictures>::iterator m_current = m_fonts.end();
    qsizetype m_count = 0;
    std::atomic<quint64> m_generation{1};
    std::vector<PictureTable> m_retired;
};

// Writes `value` into the pixels of `row` whose mask byte is 0xFF, leaving the others;
// `length` is a multiple of TextPicture::kInkBlock.
inline void BlendInk(uchar *row, const uchar *mask, int length, uchar value)
{
#if defined(__SSE2__)
    const __m128i ink = _mm_set1_epi8(char(value));
    for (int i = 0; i < length; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mask + i));
        auto *p = reinterpret_cast<__m128i *>(row + i);
        _mm_storeu_si128(p, _mm_or_si128(_mm_andnot_si128(m, _mm_loadu_si128(p)), _mm_and_si128(m, ink)));
    }
#else
    for (int i = 0; i < length; ++i)
        row[i] = uchar((row[i] & ~mask[i]) | (value & mask[i]));
#endif
}

TextPictureCache &TextPictures()
{
    static TextPictureCache cache;
    return cache;
}

} // namespace

int OffscreenCanvas::TextOut(int x, int y, const QString &text)
{
    return DrawPicture(TextPictures().Get(Font, text, DrawingFontOf), x, y);
}

bool OffscreenCanvas::MemoValid(const TTextMemo &memo) const
{
    return memo.Picture && memo.Generation == TextPictures().Generation();
}

void OffscreenCanvas::Remember(TTextMemo &memo, const QString &text)
{
    memo.Picture = &TextPictures().Get(Font, text, DrawingFontOf, &memo.Generation);
}

int OffscreenCanvas::DrawPicture(const TextPicture &picture, int x, int y)
{
    const QRect cell(x, y, picture.Advance, picture.Height);
    if (Brush.Style != Qt::NoBrush)
        FillPixels(cell, PixelValue(Brush.Color));
    m_penPos = QPoint(x + cell.width(), y);
    if (!m_pixels->Bits() || picture.Spans.empty())
        return picture.Advance;
    // The glyphs' runs, clipped to the canvas: whole rows above or below it are skipped, and
    // runs are cut at the sides only when the ink reaches past one.
    const int left = x + picture.Origin.x();
    const int top = y + picture.Origin.y();
    const int width = m_pixels->Width();
    const int firstRow = std::max(0, m_pixels->BandTop() - top);
    const int endRow = std::min(picture.Size.height(), m_pixels->BandBottom() - top);
    if (firstRow >= endRow || left + picture.InkRight <= 0 || left + picture.InkLeft >= width)
        return picture.Advance;
    const bool clipped = left + picture.InkLeft < 0 || left + picture.InkRight > width;
    const quint16 value = PixelValue(FontColor);
    const bool bytes = m_pixels->BytesPerPixel() == 1;
    if (bytes && left + picture.InkLeft >= 0 && left + picture.InkLeft + picture.InkStride <= width) {
        // The whole mask's rows lie in the frame's rows: blended in blocks.
        for (int r = firstRow; r < endRow; ++r)
            BlendInk(m_pixels->RowAddress(top + r) + left + picture.InkLeft,
                     picture.Ink.data() + size_t(r) * size_t(picture.InkStride), picture.InkStride, quint8(value));
        return picture.Advance;
    }
    for (int r = firstRow; r < endRow; ++r) {
        uchar *row = m_pixels->RowAddress(top + r);
        for (int i = picture.RowStart[size_t(r)]; i < picture.RowStart[size_t(r) + 1]; ++i) {
            const TextPicture::Span &span = picture.Spans[size_t(i)];
            int from = left + span.Column;
            int to = from + span.Length;
            if (clipped) {
                from = std::max(0, from);
                to = std::min(width, to);
                if (from >= to)
                    continue;
            }
            if (bytes) {
                FillShortRun(row + from, quint8(value), to - from);
            } else {
                auto *pixels = reinterpret_cast<quint16 *>(row);
                std::fill(pixels + from, pixels + to, value);
            }
        }
    }
    return picture.Advance;
}

void OffscreenCanvas::FreeRetiredPictures()
{
    TextPictures().FreeRetired();
}

int OffscreenCanvas::TextWidth(const QString &text) const
{
    return TextPictures().Get(Font, text, DrawingFontOf).Advance;
}

int OffscreenCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(DrawingFont()).height();
}
