#include "sprite/IndexedFrame.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

using Colours = std::array<QRgb, 256>;

Colours OpaqueColours(const QImage &frame)
{
    Colours colours;
    colours.fill(qRgb(0, 0, 0));
    const QList<QRgb> table = frame.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        colours[size_t(i)] = table[i] | 0xFF000000u;
    return colours;
}

// Where the rows of the frame and of the window's picture start.
struct Rows
{
    Rows(const QImage &frame, QImage &target)
        : Source(frame.constBits()), SourceStride(frame.bytesPerLine()), Out(target.bits()),
          TargetStride(target.bytesPerLine())
    {
    }
    const uchar *Source;
    qsizetype SourceStride;
    uchar *Out;
    qsizetype TargetStride;
};

void Convert100(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = frame.width(), h = frame.height();
    const Rows rows(frame, target);
    for (int y = 0; y < h; ++y) {
        const uchar *s = rows.Source + y * rows.SourceStride;
        auto *t = reinterpret_cast<QRgb *>(rows.Out + y * rows.TargetStride);
        for (int x = 0; x < w; ++x)
            t[x] = colours[s[x]];
    }
}

// The colours of every pair of indices, summed channel by channel, with blue, green and red
// in ten-bit lanes of one word (bits 0, 10 and 20): a pair's sums are at most 510, so two
// pairs (one 2 x 2 block) add up to at most 1020 without one lane running into the next.
// Indexed by two neighbouring pixels read as one 16-bit word (the sum is the same whichever
// byte is the high one). Rebuilt only when the palette changes.
class PairSums
{
public:
    const quint32 *For(const Colours &colours)
    {
        if (m_sums.empty() || colours != m_colours) {
            std::array<quint32, 256> lanes;
            for (size_t i = 0; i < 256; ++i)
                lanes[i] = quint32(qBlue(colours[i])) | quint32(qGreen(colours[i])) << 10
                    | quint32(qRed(colours[i])) << 20;
            m_sums.resize(65536);
            for (size_t hi = 0; hi < 256; ++hi)
                for (size_t lo = 0; lo < 256; ++lo)
                    m_sums[hi << 8 | lo] = lanes[hi] + lanes[lo];
            m_colours = colours;
        }
        return m_sums.data();
    }

private:
    Colours m_colours{};
    std::vector<quint32> m_sums;
};

inline quint16 PairAt(const uchar *p)
{
    quint16 pair;
    std::memcpy(&pair, p, 2);
    return pair;
}

// A block's summed lanes (with 2 added to each for rounding) to an opaque colour.
inline QRgb LanesToColour(quint32 sum)
{
    return 0xFF000000u | (sum >> 2 & 0xFFu) | (sum >> 4 & 0xFF00u) | (sum >> 6 & 0xFF0000u);
}

constexpr quint32 kHalf = 2 | 2u << 10 | 2u << 20;

void Convert50(const QImage &frame, const Colours &colours, QImage &target)
{
    thread_local PairSums pairSums;
    const quint32 *sums = pairSums.For(colours);
    const int w = target.width(), h = target.height();
    const Rows rows(frame, target);
    for (int y = 0; y < h; ++y) {
        const uchar *s0 = rows.Source + 2 * y * rows.SourceStride;
        const uchar *s1 = s0 + rows.SourceStride;
        auto *t = reinterpret_cast<QRgb *>(rows.Out + y * rows.TargetStride);
        for (int x = 0; x < w; ++x)
            t[x] = LanesToColour(sums[PairAt(s0 + 2 * x)] + sums[PairAt(s1 + 2 * x)] + kHalf);
    }
}

void Convert200(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = frame.width(), h = frame.height();
    const Rows rows(frame, target);
    for (int y = 0; y < h; ++y) {
        const uchar *s = rows.Source + y * rows.SourceStride;
        auto *t = reinterpret_cast<QRgb *>(rows.Out + 2 * y * rows.TargetStride);
        for (int x = 0; x < w; ++x)
            t[2 * x] = t[2 * x + 1] = colours[s[x]];
        std::memcpy(rows.Out + (2 * y + 1) * rows.TargetStride, t, size_t(2 * w) * sizeof(QRgb));
    }
}

} // namespace

bool ConvertIndexedFrame(const QImage &frame, int percent, QImage &target)
{
    if (frame.format() != QImage::Format_Indexed8 || !IndexedFrameScaleDrawn(percent))
        return false;
    const int w = frame.width(), h = frame.height();
    const QSize size = percent == 50 ? QSize(w / 2, h / 2) : QSize(w * percent / 100, h * percent / 100);
    if (size.isEmpty())
        return false; // a frame of one row or column at 50: the general scaling keeps a pixel
    if (target.size() != size || target.format() != QImage::Format_RGB32)
        target = QImage(size, QImage::Format_RGB32);
    const Colours colours = OpaqueColours(frame);
    switch (percent) {
    case 50:
        Convert50(frame, colours, target);
        break;
    case 200:
        Convert200(frame, colours, target);
        break;
    default:
        Convert100(frame, colours, target);
        break;
    }
    return true;
}
