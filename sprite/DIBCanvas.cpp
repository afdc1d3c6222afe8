/*
 * Draws lines, filled rectangles and bitmap copies by computing addresses in pixel memory supplied
 * from outside. The setters for size, depth and row order, like the constructor given a bitmap,
 * finish in SelectRoutines, which derives sizes and bounds and picks the template routines for the
 * current format. LineTo and FillRect clip in canvas coordinates and then call those routines
 * through member pointers, so the inner loops carry no bounds tests. CopyRect clips for itself and
 * works on row addresses directly.
 */
#include "sprite/DIBCanvas.h"

#include "sprite/Bitmap8.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

bool RectsMeet(const TRect &a, const TRect &b)
{
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right)
           && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// The 1 is added in 64 bits because an edge at the end of the 32-bit range would overflow. With a
// sprite from 5 to 9 and a clip starting at 9, the test is 9 < 10 and passes, where RectsMeet
// would compare 9 < 9 and fail.
bool SpriteMeetsClip(const TRect &sprite, const TRect &clip)
{
    return std::max<qint64>(sprite.Left, clip.Left) < std::min<qint64>(qint64(sprite.Right) + 1, clip.Right)
           && std::max<qint64>(sprite.Top, clip.Top) < std::min<qint64>(qint64(sprite.Bottom) + 1, clip.Bottom);
}

TDIBCanvas::TDIBCanvas(TBitmap8 *bitmap)
{
    if (!bitmap)
        return;
    // Pixel offsets use the width itself as the stride. Rows of an 8-bit DIB are padded to 4
    // bytes, so only a width divisible by 4 makes the two agree.
    if (bitmap->Width() % 4 != 0)
        throw EInvalidWidth();
    m_width = bitmap->Width();
    m_height = bitmap->Height();
    m_bottomUp = true;
    m_bitDepth = TBitDepth::bd8;
    m_bits = bitmap->Bits();
    // Must come before the Pixel call below, which goes through the m_readPixel pointer set here.
    SelectRoutines();
    // The bottom-left pixel gives the transparent colour; in bottom-up order it is the first byte
    // of the memory.
    if (m_width > 0 && m_height > 0)
        TransparentColor = Pixel(0, m_height - 1);
}

void TDIBCanvas::SetWidth(qint32 value)
{
    // Checked before anything is assigned, so a rejected width leaves the canvas as it was.
    if (value % 4 != 0)
        throw EInvalidWidth();
    m_width = value;
    SelectRoutines();
}

void TDIBCanvas::SetHeight(qint32 value)
{
    m_height = value;
    SelectRoutines();
}

void TDIBCanvas::SetBitDepth(TBitDepth value)
{
    // Existing pixels are not converted; the same memory is simply read in the new format from now
    // on.
    m_bitDepth = value;
    SelectRoutines();
}

void TDIBCanvas::SetBottomUp(bool value)
{
    m_bottomUp = value;
    SelectRoutines();
}

// Must run after a change of size, depth or row order. Only the pixel routines have a variant per
// row order: LineT flips its y values itself, FillRectT goes through RowAddress, and clearing does
// not depend on the order.
void TDIBCanvas::SelectRoutines()
{
    m_rowBytes = 2 * m_width;
    // Negative sizes count as 0, and both factors are widened before multiplying: 65536 x 65536
    // would wrap to 0 in 32 bits.
    m_pixelCount = quint64(std::max(m_width, 0)) * quint64(std::max(m_height, 0));
    m_bufferSize = qint64(m_bitDepth == TBitDepth::bd8 ? m_pixelCount : 2 * m_pixelCount);
    if (m_bitDepth == TBitDepth::bd8) {
        m_writePixel = m_bottomUp ? &TDIBCanvas::WritePixelT<quint8, true>
                                  : &TDIBCanvas::WritePixelT<quint8, false>;
        m_readPixel = m_bottomUp ? &TDIBCanvas::ReadPixelT<quint8, true>
                                 : &TDIBCanvas::ReadPixelT<quint8, false>;
        m_line = &TDIBCanvas::LineT<quint8>;
        m_clear = &TDIBCanvas::ClearT<quint8>;
        m_fillRect = &TDIBCanvas::FillRectT<quint8>;
    } else {
        m_writePixel = m_bottomUp ? &TDIBCanvas::WritePixelT<quint16, true>
                                  : &TDIBCanvas::WritePixelT<quint16, false>;
        m_readPixel = m_bottomUp ? &TDIBCanvas::ReadPixelT<quint16, true>
                                 : &TDIBCanvas::ReadPixelT<quint16, false>;
        m_line = &TDIBCanvas::LineT<quint16>;
        m_clear = &TDIBCanvas::ClearT<quint16>;
        m_fillRect = &TDIBCanvas::FillRectT<quint16>;
    }
    // Right and bottom are inclusive here, as ClipLine expects; a width of 640 gives 639, and a
    // width of 0 gives -1, so that no point is inside.
    m_boundsRect = {0, 0, m_width - 1, m_height - 1};
}

// 16-bit pixels are little-endian in memory; the project only targets little-endian hosts.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

template <typename Pixel, bool BottomUp>
void TDIBCanvas::WritePixelT(qint32 x, qint32 y, quint16 c)
{
    // With a height of 480, canvas row 0 is memory row 479 in bottom-up order. Callers must pass
    // coordinates that lie on the canvas.
    const qint32 row = BottomUp ? m_height - 1 - y : y;
    reinterpret_cast<Pixel *>(m_bits)[qsizetype(row) * m_width + x] = Pixel(c);
}

template <typename Pixel, bool BottomUp>
quint16 TDIBCanvas::ReadPixelT(qint32 x, qint32 y) const
{
    const qint32 row = BottomUp ? m_height - 1 - y : y;
    return reinterpret_cast<const Pixel *>(m_bits)[qsizetype(row) * m_width + x];
}

// Bresenham's algorithm on a moving pointer, with both end points drawn. The end points must
// already be clipped, as nothing is tested while stepping.
template <typename Pixel>
void TDIBCanvas::LineT(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    if (m_bottomUp) {
        y1 = m_height - 1 - y1;
        y2 = m_height - 1 - y2;
    }
    const Pixel color = Pixel(PenColor);
    const qint32 dx = std::abs(x2 - x1);
    const qint32 dy = std::abs(y2 - y1);
    const qsizetype stepX = x2 >= x1 ? 1 : -1;
    const qsizetype stepY = y2 >= y1 ? m_width : -qsizetype(m_width);
    Pixel *p = reinterpret_cast<Pixel *>(m_bits) + qsizetype(y1) * m_width + x1;
    if (dy < dx) {
        // The sign of e decides when to step sideways. From (0,0) to (5,2) it starts at -1, and
        // the rows drawn are 0, 0, 1, 1, 2, 2.
        qint32 e = 2 * dy - dx;
        for (qint32 i = 0; i <= dx; ++i) {
            *p = color;
            if (e >= 0) {
                p += stepY;
                e -= 2 * dx;
            }
            p += stepX;
            e += 2 * dy;
        }
    } else {
        // Steep and diagonal lines step along y. A single point also comes here, with dy = 0, and
        // is drawn once.
        qint32 e = 2 * dx - dy;
        for (qint32 i = 0; i <= dy; ++i) {
            *p = color;
            if (e >= 0) {
                p += stepX;
                e -= 2 * dy;
            }
            p += stepY;
            e += 2 * dx;
        }
    }
}

template <typename Pixel>
void TDIBCanvas::ClearT()
{
    if (!m_bits)
        return;
    if constexpr (sizeof(Pixel) == 1) {
        std::memset(m_bits, quint8(BrushColor), size_t(m_bufferSize));
    } else {
        // The count is in pixels, not bytes as for memset above.
        std::fill_n(reinterpret_cast<quint16 *>(m_bits), m_pixelCount, BrushColor);
    }
}

template <typename Pixel>
void TDIBCanvas::FillRectT(qint32 l, qint32 t, qint32 w, qint32 h)
{
    for (qint32 r = 0; r < h; ++r) {
        Pixel *row = reinterpret_cast<Pixel *>(RowAddress(t + r)) + l;
        if constexpr (sizeof(Pixel) == 1)
            std::memset(row, quint8(BrushColor), size_t(w));
        else
            std::fill_n(row, w, BrushColor);
    }
}

namespace {
// A crossing point truncated toward zero; one beyond the 32-bit range (far off the canvas
// and so rejected) is held at its end. Differences are taken in double, where end points
// at the ends of the range cannot overflow.
qint32 ToCoordinate(double v)
{
    // Clamping precedes the conversion because casting a double outside the int range is
    // undefined.
    return qint32(std::trunc(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}
} // namespace

bool TDIBCanvas::ClipLine(qint32 &x1, qint32 &y1, qint32 &x2, qint32 &y2) const
{
    const qint32 L = m_boundsRect.Left, T = m_boundsRect.Top;
    const qint32 R = m_boundsRect.Right, B = m_boundsRect.Bottom;
    auto inside = [&](qint32 x, qint32 y) { return L <= x && x <= R && T <= y && y <= B; };

    const bool startInside = inside(x1, y1);
    const bool endInside = inside(x2, y2);
    if (startInside && endInside)
        return true;
    // Two outside points on the same side cannot cross the canvas. Others may still miss it near a
    // corner, which the final test catches.
    if (!startInside && !endInside
        && ((x1 < L && x2 < L) || (x1 > R && x2 > R) || (y1 < T && y2 < T) || (y1 > B && y2 > B)))
        return false;

    // Moves (mx, my) onto the border, computing from the fixed point (fx, fy).
    auto moveOntoBorder = [&](qint32 fx, qint32 fy, qint32 &mx, qint32 &my) {
        bool hasE = true, hasF = true;
        qint32 e = 0, f = 0, yE = 0, xF = 0;
        if (mx > R)
            e = R;
        else if (mx < L)
            e = L;
        else
            hasE = false;
        // The row where the line crosses the vertical edge e. The fallback -1 fails the range test
        // below, since T is 0.
        if (hasE)
            yE = mx != fx ? ToCoordinate((double(my) - fy) / (double(mx) - fx) * (double(e) - fx) + 0.5 + fy)
                          : -1;
        if (my > B)
            f = B;
        else if (my < T)
            f = T;
        else
            hasF = false;
        if (hasF)
            xF = my != fy ? ToCoordinate((double(mx) - fx) / (double(my) - fy) * (double(f) - fy) + 0.5 + fx)
                          : -1;
        // On bounds 0 to 99, moving (210,110) with (10,10) fixed gives yE = 55 and xF = 188; only
        // yE is in range, so the point becomes (99,55). If neither crossing is in range, the point
        // stays outside.
        qint32 nx = mx, ny = my;
        if (hasE && T <= yE && yE <= B) {
            nx = e;
            ny = yE;
        }
        if (hasF && L <= xF && xF <= R) {
            nx = xF;
            ny = f;
        }
        mx = nx;
        my = ny;
    };

    // With both ends outside, the second call computes from the end that the first has already
    // moved.
    const bool bothOutside = !startInside && !endInside;
    if (startInside || bothOutside)
        moveOntoBorder(x1, y1, x2, y2);
    if (endInside || bothOutside)
        moveOntoBorder(x2, y2, x1, y1);
    return inside(x1, y1) && inside(x2, y2);
}

void TDIBCanvas::LineTo(qint32 x, qint32 y)
{
    // Clipping works on copies, and the pen then moves to the unclipped target, so a following
    // segment keeps its true direction.
    qint32 x1 = m_penPos.x(), y1 = m_penPos.y(), x2 = x, y2 = y;
    if (m_line && m_bits && ClipLine(x1, y1, x2, y2))
        (this->*m_line)(x1, y1, x2, y2);
    m_penPos = QPoint(x, y);
}

void TDIBCanvas::FillRect(const TRect &rect)
{
    if (!m_fillRect || !m_bits || !RectsMeet(rect, {0, 0, m_width - 1, m_height - 1}))
        return;
    // In 64 bits: the edges of a rectangle far off the canvas may be far apart.
    qint64 l = rect.Left, t = rect.Top;
    qint64 w = qint64(rect.Right) - rect.Left, h = qint64(rect.Bottom) - rect.Top;
    // A left edge of -3 with a width of 8 becomes 0 with a width of 5.
    if (l < 0) {
        w += l;
        l = 0;
    }
    if (l + w - 1 >= m_width)
        w = m_width - l;
    if (t < 0) {
        h += t;
        t = 0;
    }
    if (t + h - 1 >= m_height)
        h = m_height - t;
    if (w > 0 && h > 0)
        (this->*m_fillRect)(qint32(l), qint32(t), qint32(w), qint32(h));
}

void TDIBCanvas::Clear(quint16 color)
{
    // The clear routines take their colour from BrushColor, so it is swapped in for the call and
    // restored afterwards.
    const quint16 saved = BrushColor;
    BrushColor = color;
    if (m_clear)
        (this->*m_clear)();
    BrushColor = saved;
}

// Clipping is against this canvas only: sourceRect must lie within the source, and both canvases
// must have the same pixel size, since p comes from this one.
void TDIBCanvas::CopyRect(qint32 x, qint32 y, const TDIBCanvas &source, TRect sourceRect,
                          bool transparent)
{
    qint32 w = sourceRect.Right - sourceRect.Left;
    qint32 h = sourceRect.Bottom - sourceRect.Top;
    // The meet test in 64 bits, for a target far off the canvas.
    if (!m_bits || !source.m_bits
        || !(std::max<qint64>(x, 0) < std::min<qint64>(qint64(x) + w - 1, m_width - 1)
             && std::max<qint64>(y, 0) < std::min<qint64>(qint64(y) + h - 1, m_height - 1)))
        return;
    qint32 sl = sourceRect.Left, st = sourceRect.Top;
    if (x < 0) {
        // The source start moves by the columns cut off, before x is reset: x = -3 with a width of
        // 10 skips 3 source columns and copies 7.
        sl -= x;
        w += x;
        x = 0;
    }
    if (x + w - 1 >= m_width)
        w = m_width - x;
    if (y < 0) {
        st -= y;
        h += y;
        y = 0;
    }
    if (y + h - 1 >= m_height)
        h = m_height - y;
    if (w <= 0 || h <= 0)
        return;

    const int p = BytesPerPixel();
    for (qint32 r = 0; r < h; ++r) {
        // Each canvas maps the row through its own order, so copying between bottom-up and
        // top-down memory keeps the picture upright.
        const uchar *src = source.RowAddress(st + r) + qsizetype(sl) * p;
        uchar *dst = RowAddress(y + r) + qsizetype(x) * p;
        if (!transparent) {
            std::memcpy(dst, src, size_t(w) * size_t(p));
        } else if (p == 1) {
            // Narrowed to a byte like the pixels, as a key with high bits set would match none of
            // them.
            const quint8 key = quint8(source.TransparentColor);
            for (qint32 c = 0; c < w; ++c)
                if (src[c] != key)
                    dst[c] = src[c];
        } else {
            const quint16 key = source.TransparentColor;
            const auto *s16 = reinterpret_cast<const quint16 *>(src);
            auto *d16 = reinterpret_cast<quint16 *>(dst);
            for (qint32 c = 0; c < w; ++c)
                if (s16[c] != key)
                    d16[c] = s16[c];
        }
    }
}

void TDIBCanvas::Draw(qint32 x, qint32 y, const TDIBCanvas &source, bool transparent)
{
    // Width and height serve as exclusive edges, so the differences in CopyRect give the full
    // size.
    CopyRect(x, y, source, {0, 0, source.m_width, source.m_height}, transparent);
}
