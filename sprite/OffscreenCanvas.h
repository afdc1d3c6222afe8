#pragma once

#include "sprite/DIBCanvas.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

// The text-and-graphics view of a frame buffer: pens, brushes, a font, text output and text
// measuring, drawn into the same pixel memory as the TDIBCanvas it is built over. Shapes and
// glyphs come from Qt's painter, without antialiasing, into a coverage mask; every covered
// pixel then gets the colour's nearest palette index (8-bit) or its packed 16-bit value, so
// drawing through either view is seen by the other in call order.
class OffscreenCanvas
{
public:
    struct TPen
    {
        QColor Color = Qt::black;
        int Width = 1;
        Qt::PenStyle Style = Qt::SolidLine;
    };
    struct TBrush
    {
        QColor Color = Qt::white;
        // SolidPattern fills (and puts a background behind text); NoBrush leaves pixels alone.
        Qt::BrushStyle Style = Qt::SolidPattern;
    };

    // `pixels` must outlive the canvas; `colorTable` gives the colours of the 8-bit indexes.
    OffscreenCanvas(TDIBCanvas *pixels, const QList<QRgb> &colorTable);

    TPen Pen;
    TBrush Brush;
    QFont Font;
    QColor FontColor = Qt::black;

    // The whole frame buffer, as a half-open rectangle.
    TRect ClipRect() const;

    // The raw pixel value that stands for a colour in this frame buffer.
    quint16 PixelValue(const QColor &color);

    void MoveTo(int x, int y) { m_penPos = QPoint(x, y); }
    QPoint PenPos() const { return m_penPos; }
    void LineTo(int x, int y);
    // A rectangle of half-open edges: filled with the brush, outlined with the pen.
    void Rectangle(int left, int top, int right, int bottom);
    // Fills the half-open rectangle with the brush colour, whatever the brush style.
    void FillRect(const TRect &rect);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const QPolygon &points);
    void Polyline(const QPolygon &points);

    // Text with its cell's top-left corner at (x, y); behind it the brush, when solid.
    // Returns the text's width (its advance), as TextWidth gives it.
    int TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    QSize TextExtent(const QString &text) const { return {TextWidth(text), TextHeight(text)}; }

    TDIBCanvas *DibCanvas() const { return m_pixels; }

private:
    // The palette entry nearest to an opaque colour, remembered per colour.
    quint16 NearestIndex(QRgb rgb);
    // Paints a shape into a coverage mask over `bounds` (clipped to the canvas) and writes
    // `value` into every covered pixel.
    void PaintCovered(QRect bounds, quint16 value, const std::function<void(QPainter &)> &paint);
    void FillPixels(QRect rect, quint16 value);

    TDIBCanvas *m_pixels;
    QList<QRgb> m_colorTable;
    QHash<QRgb, quint16> m_nearest;
    QPoint m_penPos;
};
