#include "sprite/IndexedFrame.h"

#include "sprite/FrameLanes.h"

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

// Runs `convert(from, to)` over the output rows in two lanes, in eight bands of rows.
template <class Convert>
void InTwoLanes(int rows, Convert convert)
{
    constexpr int kBands = 8;
    RunInTwoLanes(kBands, [&](int, int band) { convert(rows * band / kBands, rows * (band + 1) / kBands); });
}

void Convert100(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = frame.width();
    const Rows rows(frame, target);
    InTwoLanes(frame.height(), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uchar *s = rows.Source + y * rows.SourceStride;
            auto *t = reinterpret_cast<QRgb *>(rows.Out + y * rows.TargetStride);
            for (int x = 0; x < w; ++x)
                t[x] = colours[s[x]];
        }
    });
}

// What halving reads instead of the palette, rebuilt only when the palette changes:
// - the colours of every pair of indices, summed channel by channel, with blue, green and
//   red in ten-bit lanes of one word (bits 0, 10 and 20): a pair's sums are at most 510, so
//   two pairs (one 2 x 2 block) add up to at most 1020 without one lane running into the
//   next. Indexed by two neighbouring pixels read as one 16-bit word (the sum is the same
//   whichever byte is the high one);
// - each channel of the 256 colours as a table of bytes, for the loop that looks up 64
//   pixels at once.
class HalvingTables
{
public:
    void Update(const Colours &colours)
    {
        if (!m_sums.empty() && colours == m_colours)
            return;
        std::array<quint32, 256> lanes;
        for (size_t i = 0; i < 256; ++i) {
            lanes[i] = quint32(qBlue(colours[i])) | quint32(qGreen(colours[i])) << 10
                | quint32(qRed(colours[i])) << 20;
            Blue[i] = uchar(qBlue(colours[i]));
            Green[i] = uchar(qGreen(colours[i]));
            Red[i] = uchar(qRed(colours[i]));
        }
        m_sums.resize(65536);
        for (size_t hi = 0; hi < 256; ++hi)
            for (size_t lo = 0; lo < 256; ++lo)
                m_sums[hi << 8 | lo] = lanes[hi] + lanes[lo];
        m_colours = colours;
    }
    const quint32 *Sums() const { return m_sums.data(); }

    alignas(64) std::array<uchar, 256> Blue{};
    alignas(64) std::array<uchar, 256> Green{};
    alignas(64) std::array<uchar, 256> Red{};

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
void HalveRow(const HalvingTables &tables, const uchar *s0, const uchar *s1, QRgb *t, int from, int to)
{
    const quint32 *sums = tables.Sums();
    for (int x = from; x < to; ++x)
        t[x] = LanesToColour(sums[PairAt(s0 + 2 * x)] + sums[PairAt(s1 + 2 * x)] + kHalf);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight output pixels at a time: the sixteen pairs gathered from the table, the same lane
// arithmetic in vector registers.
__attribute__((target("avx2"))) void HalveRowAvx2(const HalvingTables &tables, const uchar *s0, const uchar *s1,
                                                  QRgb *t, int from, int to)
{
    const __m256i half = _mm256_set1_epi32(int(kHalf));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i blue = _mm256_set1_epi32(0xFF), green = _mm256_set1_epi32(0xFF00),
                  red = _mm256_set1_epi32(0xFF0000);
    const auto *table = reinterpret_cast<const int *>(tables.Sums());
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
    HalveRow(tables, s0, s1, t, x, to);
}

#define BRASK_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// One channel of 64 pixels: each index looked up in the channel's 256 bytes, held in four
// registers (two byte permutes pick among 128 entries each; the index's top bit chooses).
BRASK_AVX512_TARGET inline __m512i LookUp64(const __m512i table[4], __m512i indices, __mmask64 high)
{
    return _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(table[0], indices, table[1]),
                                  _mm512_permutex2var_epi8(table[2], indices, table[3]));
}

// Thirty-two output pixels at a time, without a lookup per pixel: each channel of two rows
// of 64 pixels looked up as bytes, neighbours summed in 16 bits, rounded, and the three
// channels put together into colours.
BRASK_AVX512_TARGET void HalveRowAvx512(const HalvingTables &tables, const uchar *s0, const uchar *s1, QRgb *t,
                                        int from, int to)
{
    __m512i channel[3][4];
    const std::array<uchar, 256> *bytes[3] = {&tables.Blue, &tables.Green, &tables.Red};
    for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 4; ++q)
            channel[c][q] = _mm512_load_si512(bytes[c]->data() + 64 * q);
    const __m512i ones = _mm512_set1_epi8(1);
    const __m512i two = _mm512_set1_epi16(2);
    const __m512i alpha = _mm512_set1_epi16(qint16(0xFF00));
    // Word indices that interleave the first (then the second) sixteen words of two vectors.
    __m512i interleave[2];
    for (int half = 0; half < 2; ++half) {
        alignas(64) quint16 words[32];
        for (int j = 0; j < 16; ++j) {
            words[2 * j] = quint16(16 * half + j);
            words[2 * j + 1] = quint16(32 + 16 * half + j);
        }
        interleave[half] = _mm512_load_si512(words);
    }
    int x = from;
    for (; x + 32 <= to; x += 32) {
        const __m512i row0 = _mm512_loadu_si512(s0 + 2 * x);
        const __m512i row1 = _mm512_loadu_si512(s1 + 2 * x);
        const __mmask64 high0 = _mm512_movepi8_mask(row0), high1 = _mm512_movepi8_mask(row1);
        __m512i average[3];
        for (int c = 0; c < 3; ++c) {
            const __m512i sum = _mm512_add_epi16(_mm512_maddubs_epi16(LookUp64(channel[c], row0, high0), ones),
                                                 _mm512_maddubs_epi16(LookUp64(channel[c], row1, high1), ones));
            average[c] = _mm512_srli_epi16(_mm512_add_epi16(sum, two), 2);
        }
        // Blue and green in the low half of each colour, red and the opaque alpha in the high.
        const __m512i low = _mm512_or_si512(average[0], _mm512_slli_epi16(average[1], 8));
        const __m512i high = _mm512_or_si512(average[2], alpha);
        // Word j of each half goes to the low half of colour j, the high half's to its top.
        for (int half = 0; half < 2; ++half)
            _mm512_storeu_si512(t + x + 16 * half, _mm512_permutex2var_epi16(low, interleave[half], high));
    }
    HalveRow(tables, s0, s1, t, x, to);
}
#endif

using HalveRowFn = void (*)(const HalvingTables &, const uchar *, const uchar *, QRgb *, int, int);

HalveRowFn HalvingLoopFunction(THalvingLoop loop)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // The choice may be made while static objects are built, before the feature checks would
    // otherwise be ready.
    __builtin_cpu_init();
    switch (loop) {
    case THalvingLoop::Avx512:
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            && __builtin_cpu_supports("avx512vbmi"))
            return HalveRowAvx512;
        return nullptr;
    case THalvingLoop::Avx2:
        return __builtin_cpu_supports("avx2") ? HalveRowAvx2 : nullptr;
    case THalvingLoop::Plain:
        break;
    }
#else
    if (loop != THalvingLoop::Plain)
        return nullptr;
#endif
    return HalveRow;
}

HalveRowFn FastestHalvingLoop()
{
    for (THalvingLoop loop : {THalvingLoop::Avx512, THalvingLoop::Avx2})
        if (HalveRowFn f = HalvingLoopFunction(loop))
            return f;
    return HalveRow;
}

HalveRowFn g_halveRow = FastestHalvingLoop();

void Convert50(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = target.width();
    const Rows rows(frame, target);
    const HalveRowFn halveRow = g_halveRow;
    InTwoLanes(target.height(), [&](int from, int to) {
        // Each thread keeps its own tables.
        thread_local HalvingTables tables;
        tables.Update(colours);
        for (int y = from; y < to; ++y) {
            const uchar *s0 = rows.Source + 2 * y * rows.SourceStride;
            halveRow(tables, s0, s0 + rows.SourceStride, reinterpret_cast<QRgb *>(rows.Out + y * rows.TargetStride), 0,
                     w);
        }
    });
}

void Convert200(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = frame.width();
    const Rows rows(frame, target);
    InTwoLanes(frame.height(), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uchar *s = rows.Source + y * rows.SourceStride;
            auto *t = reinterpret_cast<QRgb *>(rows.Out + 2 * y * rows.TargetStride);
            for (int x = 0; x < w; ++x)
                t[2 * x] = t[2 * x + 1] = colours[s[x]];
            std::memcpy(rows.Out + (2 * y + 1) * rows.TargetStride, t, size_t(2 * w) * sizeof(QRgb));
        }
    });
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

bool UseHalvingLoop(THalvingLoop loop)
{
    HalveRowFn f = HalvingLoopFunction(loop);
    if (f)
        g_halveRow = f;
    return f != nullptr;
}

void UseFastestHalvingLoop()
{
    g_halveRow = FastestHalvingLoop();
}
