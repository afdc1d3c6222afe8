#include "sprite/OffscreenCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>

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
    switch (m_pixels->BitDepth()) {
    case TBitDepth::bd15:
        return quint16((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    case TBitDepth::bd16:
        return quint16((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    case TBitDepth::bd8:
        break;
    }
    const auto cached = m_nearest.constFind(rgb & RGB_MASK);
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
    m_nearest.insert(rgb & RGB_MASK, best);
    return best;
}

QFont OffscreenCanvas::DrawingFont() const
{
    QFont font = Font;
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
    for (int my = 0; my < mask.height(); ++my) {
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

void OffscreenCanvas::TextOut(int x, int y, const QString &text)
{
    const QFont font = DrawingFont();
    const QFontMetrics metrics(font);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (Brush.Style != Qt::NoBrush)
        FillPixels(cell, PixelValue(Brush.Color));
    // Glyphs may reach a little outside their advance (italics, overhangs).
    const QRect bounds = cell.adjusted(-metrics.maxWidth(), 0, metrics.maxWidth(), 0);
    PaintCovered(bounds, PixelValue(FontColor), [&](QPainter &p) {
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(x, y + metrics.ascent()), text);
    });
    m_penPos = QPoint(x + cell.width(), y);
}

int OffscreenCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(DrawingFont()).horizontalAdvance(text);
}

int OffscreenCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(DrawingFont()).height();
}
