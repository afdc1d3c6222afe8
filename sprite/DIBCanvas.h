#pragma once

#include "model/text/Errors.h"

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class TBitmap8;

// Pixel formats of a frame buffer: one palette index per byte, or 16-bit 5-5-5 / 5-6-5.
enum class TBitDepth : quint8 { bd8, bd15, bd16 };

// A set of bit depths.
class TBitDepths
{
public:
    constexpr TBitDepths() = default;
    constexpr TBitDepths(std::initializer_list<TBitDepth> depths)
    {
        for (TBitDepth d : depths)
            m_bits |= Bit(d);
    }
    constexpr bool Contains(TBitDepth d) const { return (m_bits & Bit(d)) != 0; }
    constexpr bool operator==(const TBitDepths &) const = default;

private:
    static constexpr quint8 Bit(TBitDepth d) { return quint8(1u << quint8(d)); }
    quint8 m_bits = 0;
};

class EInvalidWidth : public EBraskError
{
public:
    EInvalidWidth() : EBraskError(QStringLiteral("Width must be a multiple of 4")) {}
};

// A rectangle given as (left, top, right, bottom) edges, as the drawing code uses them.
struct TRect
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    bool operator==(const TRect &) const = default;
};

// The half-open meet test of two rectangles: max of lefts < min of rights and max of tops
// < min of bottoms, applied to the edges exactly as they are given.
bool RectsMeet(const TRect &a, const TRect &b);
// Whether any pixel of a sprite, whose bounds include their right and bottom edges, lies in
// the half-open clip rectangle. A sprite whose last column is the clip's first is in it.
bool SpriteMeetsClip(const TRect &sprite, const TRect &clip);

// Draws straight into the pixel memory of a device-independent bitmap: pixels, clipped
// lines, filled rectangles, clearing and rectangle copies. It never owns the memory.
// Coordinates grow right and down from (0, 0) whatever the row order of the memory; colours
// are raw pixel values (a palette index in 8-bit mode, a packed pixel in the 16-bit modes).
class TDIBCanvas
{
public:
    TDIBCanvas() = default;
    // Wraps an 8-bit bottom-up bitmap, which must outlive the canvas; none gives an empty
    // canvas. Raises EInvalidWidth when the bitmap's width is not a multiple of 4.
    explicit TDIBCanvas(TBitmap8 *bitmap);
    static TDIBCanvas CreateFromBitmap(TBitmap8 *bitmap) { return TDIBCanvas(bitmap); }

    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    qint32 RowBytes() const { return m_rowBytes; }
    bool BottomUp() const { return m_bottomUp; }
    TBitDepth BitDepth() const { return m_bitDepth; }
    // Sizes of the pixel memory, in 64 bits: a large canvas does not wrap them.
    qint64 BufferSize() const { return m_bufferSize; }
    quint64 PixelCount() const { return m_pixelCount; }
    const TRect &BoundsRect() const { return m_boundsRect; }
    QPoint PenPos() const { return m_penPos; }

    void SetWidth(qint32 value);
    void SetHeight(qint32 value);
    void SetBitDepth(TBitDepth value);
    void SetBottomUp(bool value);

    uchar *Bits() const { return m_bits; }
    void SetBits(uchar *bits) { m_bits = bits; }

    // Colours that callers assign directly.
    quint16 PenColor = 0;
    quint16 BrushColor = 0;
    quint16 TransparentColor = 0;

    quint16 Pixel(qint32 x, qint32 y) const { return (this->*m_readPixel)(x, y); }
    void SetPixel(qint32 x, qint32 y, quint16 color) { (this->*m_writePixel)(x, y, color); }

    void MoveTo(qint32 x, qint32 y) { m_penPos = QPoint(x, y); }
    void LineTo(qint32 x, qint32 y);
    void FillRect(const TRect &rect);
    void Clear(quint16 color);
    void CopyRect(qint32 x, qint32 y, const TDIBCanvas &source, TRect sourceRect, bool transparent);
    void Draw(qint32 x, qint32 y, const TDIBCanvas &source, bool transparent);

    // Clips the segment to BoundsRect in place; false when nothing of it remains.
    bool ClipLine(qint32 &x1, qint32 &y1, qint32 &x2, qint32 &y2) const;

    // Start of canvas row r (counted from the top), mapped through the row order.
    uchar *RowAddress(qint32 r) const
    {
        const qint32 memRow = m_bottomUp ? m_height - 1 - r : r;
        return m_bits + qsizetype(memRow) * m_width * BytesPerPixel();
    }
    int BytesPerPixel() const { return m_bitDepth == TBitDepth::bd8 ? 1 : 2; }

private:
    void SelectRoutines();

    template <typename Pixel, bool BottomUp> void WritePixelT(qint32 x, qint32 y, quint16 c);
    template <typename Pixel, bool BottomUp> quint16 ReadPixelT(qint32 x, qint32 y) const;
    template <typename Pixel> void LineT(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    template <typename Pixel> void ClearT();
    template <typename Pixel> void FillRectT(qint32 l, qint32 t, qint32 w, qint32 h);

    qint32 m_width = 0;
    qint32 m_rowBytes = 0;
    qint32 m_height = 0;
    bool m_bottomUp = false;
    uchar *m_bits = nullptr;
    QPoint m_penPos;
    TBitDepth m_bitDepth = TBitDepth::bd8;
    qint64 m_bufferSize = 0;
    quint64 m_pixelCount = 0;
    TRect m_boundsRect{0, 0, -1, -1};

    void (TDIBCanvas::*m_writePixel)(qint32, qint32, quint16) = nullptr;
    quint16 (TDIBCanvas::*m_readPixel)(qint32, qint32) const = nullptr;
    void (TDIBCanvas::*m_line)(qint32, qint32, qint32, qint32) = nullptr;
    void (TDIBCanvas::*m_clear)() = nullptr;
    void (TDIBCanvas::*m_fillRect)(qint32, qint32, qint32, qint32) = nullptr;
};
