#pragma once

#include "sprite/DIBCanvas.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

class QPainter;
struct TextPicture;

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
    // `lane` is the lane of drawing the canvas is used in (see FrameLanes.h): canvases of
    // different lanes may draw at once on two threads; those of one lane are used by one
    // thread at a time. Callers that keep state while drawing keep it per lane.
    OffscreenCanvas(TDIBCanvas *pixels, const QList<QRgb> &colorTable, int lane = 0);
    static constexpr int kLanes = 2;
    int Lane() const { return m_lane; }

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
    // What a caller that draws the same text frame after frame keeps of it, so that later
    // frames draw it without looking it up among the kept text pictures.
    struct TTextMemo
    {
        const TextPicture *Picture = nullptr;
        quint64 Generation = 0;
    };
    // TextOut through a memo. `same` is the caller's word that the text and the font are
    // those of the memo's last use; then, while the kept pictures have not changed since,
    // the remembered picture is drawn. Otherwise `makeText()` gives the text, which is
    // looked up and remembered.
    template <class MakeText>
    int TextOut(int x, int y, TTextMemo &memo, bool same, MakeText makeText)
    {
        if (!same || !MemoValid(memo))
            Remember(memo, makeText());
        return DrawPicture(*memo.Picture, x, y);
    }
    int TextWidth(const QString &text) const;
    // Frees the kept text pictures dropped while lanes were drawing; called once they are done.
    static void FreeRetiredPictures();
    int TextHeight(const QString &text) const;
    QSize TextExtent(const QString &text) const { return {TextWidth(text), TextHeight(text)}; }

    TDIBCanvas *DibCanvas() const { return m_pixels; }

private:
    // The palette entry nearest to an opaque colour, remembered per colour.
    quint16 NearestIndex(QRgb rgb);
    QFont DrawingFont() const;
    static QFont DrawingFontOf(QFont font);
    // Paints a shape into a coverage mask over `bounds` (clipped to the canvas) and writes
    // `value` into every covered pixel.
    void PaintCovered(QRect bounds, quint16 value, const std::function<void(QPainter &)> &paint);
    void FillPixels(QRect rect, quint16 value);
    int DrawPicture(const TextPicture &picture, int x, int y);
    bool MemoValid(const TTextMemo &memo) const;
    void Remember(TTextMemo &memo, const QString &text);

    TDIBCanvas *m_pixels;
    QList<QRgb> m_colorTable;
    QHash<QRgb, quint16> m_nearest;
    // The last few colours asked for: a frame of labels switches among a handful of them.
    struct RecentColour
    {
        QRgb Rgb = 0;
        quint16 Value = 0;
        bool Set = false;
    };
    std::array<RecentColour, 4> m_recent{};
    size_t m_recentNext = 0;
    QPoint m_penPos;
    int m_lane = 0;
};
