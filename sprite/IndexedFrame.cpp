#include "sprite/IndexedFrame.h"

#include <array>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Output pixels [from, to) of one row, from source rows s0 and s1.
void HalveRow(const quint32 *sums, const uchar *s0, const uchar *s1, QRgb *t, int from, int to)
{
    for (int x = from; x < to; ++x)
        t[x] = LanesToColour(sums[PairAt(s0 + 2 * x)] + sums[PairAt(s1 + 2 * x)] + kHalf);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight output pixels at a time: the sixteen pairs gathered from the table, the same lane
// arithmetic in vector registers.
__attribute__((target("avx2"))) void HalveRowAvx2(const quint32 *sums, const uchar *s0, const uchar *s1,
                                                  QRgb *t, int from, int to)
{
    const __m256i half = _mm256_set1_epi32(int(kHalf));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i blue = _mm256_set1_epi32(0xFF), green = _mm256_set1_epi32(0xFF00),
                  red = _mm256_set1_epi32(0xFF0000);
    const auto *table = reinterpret_cast<const int *>(sums);
    int x = from;
    for (; x + 8 <= to; x += 8) {
        const __m256i pairs0 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s0 + 2 * x)));
        const __m256i pairs1 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s1 + 2 * x)));
        const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(_mm256_i32gather_epi32(table, pairs0, 4),
                                                              _mm256_i32gather_epi32(table, pairs1, 4)),
                                             half);
        const __m256i colour = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sum, 2), blue),
                            _mm256_and_si256(_mm256_srli_epi32(sum, 4), green)),
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sum, 6), red), opaque));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(t + x), colour);
    }
    HalveRow(sums, s0, s1, t, x, to);
}
#endif

using HalveRowFn = void (*)(const quint32 *, const uchar *, const uchar *, QRgb *, int, int);

HalveRowFn ChooseHalveRow()
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2"))
        return HalveRowAvx2;
#endif
    return HalveRow;
}

const HalveRowFn HalveRowFast = ChooseHalveRow();
bool g_vectorHalving = true;

void Convert50(const QImage &frame, const Colours &colours, QImage &target)
{
    thread_local PairSums pairSums;
    const quint32 *sums = pairSums.For(colours);
    const HalveRowFn halve = g_vectorHalving ? HalveRowFast : HalveRow;
    const int w = target.width(), h = target.height();
    const Rows rows(frame, target);
    for (int y = 0; y < h; ++y) {
        const uchar *s0 = rows.Source + 2 * y * rows.SourceStride;
        halve(sums, s0, s0 + rows.SourceStride, reinterpret_cast<QRgb *>(rows.Out + y * rows.TargetStride), 0, w);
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

void SetVectorFrameHalving(bool allowed)
{
    g_vectorHalving = allowed;
}
