/*
 * Stores 8-bit indexed images as runs of equal pixels and draws them straight from those runs,
 * never unpacking them for drawing. A run is one 32-bit word, with its length in the low 16 bits
 * and the palette index from bit 16 up. Runs flow on over row ends, so the loops that read them
 * keep their own column and row. The factory compresses or reads a bitmap and hands the same
 * shared object to its sprites; loading another puts a new object in its place.
 */
#include "map/CompressedBitmapSprite.h"

#include "sprite/Bitmap8.h"
#include "sprite/SpriteSurface.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

using namespace Qt::StringLiterals;

// WriteBitmapData and ReadBitmapData copy the runs as raw memory, while the header is converted
// explicitly, so only a little-endian machine gives both parts the same byte order.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "run entries are stored as native words");

namespace {

// The largest length that fits the low 16 bits; one more would spill into the index.
constexpr quint32 kMaxRun = 65535;

// Length of the run of `value` at the start of p[0..n), eight bytes at a time.
qsizetype SameBytes(const uchar *p, qsizetype n, uchar value)
{
    // Multiplying repeats the value in all eight bytes: 0x2A gives 0x2A2A2A2A2A2A2A2A. The XOR
    // below then leaves zero bytes wherever the pixels match.
    const quint64 pattern = 0x0101010101010101ULL * value;
    qsizetype i = 0;
    while (i + 8 <= n) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        const quint64 diff = word ^ pattern;
        // In little-endian order the lowest differing bit lies in the first differing byte: 19
        // trailing zero bits mean 19 / 8 = 2 matching bytes.
        if (diff)
            return i + std::countr_zero(diff) / 8;
        i += 8;
    }
    while (i < n && p[i] == value)
        ++i;
    return i;
}

} // namespace

TCompressedBitmap::TCompressedBitmap(const QImage *bitmap)
{
    if (bitmap)
        Compress(*bitmap);
}

void TCompressedBitmap::Reset()
{
    // Swapping with a temporary releases the memory, which clear() would keep as capacity.
    std::vector<quint32>().swap(m_data);
    Width = Height = Size = RunCount = 0;
}

void TCompressedBitmap::Compress(const QImage &bitmap)
{
    // Resetting before the checks means a refused image leaves an empty bitmap, not the previous
    // one.
    Reset();
    if (bitmap.format() != QImage::Format_Indexed8)
        throw EBraskError(u"Only 256 color bitmaps are supported"_s);
    if (bitmap.width() == 0 || bitmap.height() == 0)
        throw EBraskError(u"Bitmap must have size > 0"_s);
    const qint32 w = bitmap.width(), h = bitmap.height();

    std::vector<quint32> runs;
    try {
        // No pixel equals -1, so the first pixel always opens a run, and the length of 0 keeps
        // this placeholder from being stored.
        int current = -1;
        quint32 length = 0;
        for (qint32 r = 0; r < h; ++r) {
            const uchar *row = bitmap.constScanLine(r);
            qsizetype x = 0;
            while (x < w) {
                // The open run carries over from the row before. A full run is closed even if the
                // index stays the same: 70000 equal pixels become runs of 65535 and 4465.
                if (row[x] != current || length == kMaxRun) {
                    if (length != 0)
                        runs.push_back(length | quint32(current) << 16);
                    current = row[x];
                    length = 0;
                }
                // At least one pixel matches and the open run has room here, so every pass
                // advances x.
                const qsizetype same = SameBytes(row + x, w - x, uchar(current));
                const qsizetype take = std::min<qsizetype>(same, kMaxRun - length);
                length += quint32(take);
                x += take;
            }
        }
        // The loop stores a run only when the next one starts, so the last is still open here.
        runs.push_back(length | quint32(current) << 16);
    } catch (const std::bad_alloc &) {
        throw EBraskError(u"Could not allocate %1 bytes for bitmap data"_s.arg(
            qint64(runs.size() + 1) * 4));
    }
    const qint64 bytes = qint64(runs.size()) * 4;
    try {
        // Exactly the run data, in one zero-initialised block.
        m_data.assign(runs.size(), 0);
    } catch (const std::bad_alloc &) {
        Reset();
        throw EBraskError(u"Could not allocate %1 bytes for bitmap data"_s.arg(bytes));
    }
    std::copy(runs.begin(), runs.end(), m_data.begin());
    Width = w;
    Height = h;
    RunCount = qint32(runs.size());
    Size = qint32(bytes);
}

QByteArray TCompressedBitmap::WriteBitmapData() const
{
    // Four 32-bit header fields, then the runs: three runs make 16 + 12 = 28 bytes, and an empty
    // bitmap gives the header alone.
    QByteArray out(16 + qsizetype(Size > 0 ? Size : 0), '\0');
    auto *p = reinterpret_cast<uchar *>(out.data());
    qToLittleEndian<qint32>(Width, p);
    qToLittleEndian<qint32>(Height, p + 4);
    qToLittleEndian<qint32>(Size, p + 8);
    qToLittleEndian<qint32>(RunCount, p + 12);
    if (Size > 0)
        std::memcpy(p + 16, m_data.data(), size_t(Size));
    return out;
}

void TCompressedBitmap::ReadBitmapData(const QByteArray &data)
{
    Reset();
    auto fail = [this](const QString &reason) {
        Reset();
        return EBraskError(u"BitmapData: "_s + reason);
    };
    if (data.size() < 16)
        throw fail(u"the header needs 16 bytes, there are %1"_s.arg(data.size()));
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const qint32 w = qFromLittleEndian<qint32>(p);
    const qint32 h = qFromLittleEndian<qint32>(p + 4);
    const qint32 size = qFromLittleEndian<qint32>(p + 8);
    const qint32 count = qFromLittleEndian<qint32>(p + 12);
    // The product needs 64 bits: 1073741824 runs times 4 would wrap to 0 in 32 bits and match a
    // size of 0.
    if (w < 0 || h < 0 || size < 0 || count < 0 || qint64(count) * 4 != size)
        throw fail(u"inconsistent sizes (%1 x %2, %3 bytes, %4 runs)"_s.arg(w).arg(h).arg(size).arg(count));
    // Tested before the vector is allocated, so a header cannot demand more memory than the data
    // backs. Extra bytes after the runs are ignored.
    if (data.size() - 16 < size)
        throw fail(u"%1 bytes of runs announced, %2 present"_s.arg(size).arg(data.size() - 16));
    std::vector<quint32> runs(static_cast<size_t>(count));
    if (size > 0)
        std::memcpy(runs.data(), p + 16, size_t(size));
    // The runs must cover the bitmap exactly, or drawing would leave it or never end.
    qint64 pixels = 0;
    for (quint32 run : runs) {
        if (RunLength(run) == 0)
            throw fail(u"a run of length 0"_s);
        pixels += RunLength(run);
    }
    if (pixels != qint64(w) * h)
        throw fail(u"the runs cover %1 pixels, the bitmap has %2"_s.arg(pixels).arg(qint64(w) * h));
    m_data = std::move(runs);
    Width = w;
    Height = h;
    Size = size;
    RunCount = count;
}

QImage TCompressedBitmap::Decompress() const
{
    if (Width <= 0 || Height <= 0)
        return QImage();
    // The runs hold indices only, so the image is returned without a colour table.
    QImage image(Width, Height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    qint32 c = 0, r = 0;
    for (quint32 run : m_data) {
        qint32 n = RunLength(run);
        while (n > 0 && r < Height) {
            // A run is cut at the row end: with a width of 10, a run of 8 from column 7 fills 3
            // pixels, then 5 on the next row.
            const qint32 k = std::min(n, Width - c);
            std::memset(image.scanLine(r) + c, RunIndex(run), size_t(k));
            n -= k;
            c += k;
            if (c == Width) {
                c = 0;
                ++r;
            }
        }
    }
    return image;
}

TCompressedBitmapSprite::TCompressedBitmapSprite(std::shared_ptr<const TCompressedBitmap> bitmap)
    : m_bitmap(std::move(bitmap))
{
}

void TCompressedBitmapSprite::GetBounds(TRect &rect) const
{
    const QPoint p = GetPosition();
    const qint32 w = m_bitmap ? m_bitmap->Width : 0, h = m_bitmap ? m_bitmap->Height : 0;
    // Right and bottom are inclusive: a width of 40 at x = 100 spans 100 to 139. Without a bitmap,
    // right is one less than left.
    rect = {p.x(), p.y(), p.x() + w - 1, p.y() + h - 1};
}

void TCompressedBitmapSprite::Render(OffscreenCanvas *, TDIBCanvas *dibCanvas)
{
    if (!m_bitmap || !dibCanvas)
        return;
    const QPoint p = GetPosition();
    const int ox = Surface ? Surface->OffsetX() : 0;
    const int oy = Surface ? Surface->OffsetY() : 0;
    RenderRuns(*m_bitmap, p.x(), p.y(), ox, oy, *dibCanvas);
}

void TCompressedBitmapSprite::RenderRuns(const TCompressedBitmap &bitmap, int sx, int sy, int ox,
                                         int oy, TDIBCanvas &canvas)
{
    // The address arithmetic below needs one byte per pixel and rows stored top down. A width of 0
    // would make every piece 0 long, and the inner loop would never end.
    if (canvas.BitDepth() != TBitDepth::bd8 || canvas.BottomUp() || !canvas.Bits()
        || bitmap.Width <= 0)
        return;
    const qint32 W = canvas.Width(), H = canvas.Height();
    uchar *bits = canvas.Bits();
    const qint32 width = bitmap.Width;
    const qint64 dx = qint64(sx) - ox, dy = qint64(sy) - oy;
    qint32 c = 0, r = 0;
    const quint32 *run = bitmap.Data();
    const quint32 *end = run + bitmap.RunCount;
    for (; run != end; ++run) {
        qint32 n = TCompressedBitmap::RunLength(*run);
        const uchar index = TCompressedBitmap::RunIndex(*run);
        while (n > 0) {
            const qint32 k = std::min(n, width - c);
            const qint64 ty = r + dy;
            if (ty >= H)
                return; // every later piece lies further down
            // Pieces above the canvas draw nothing but must still advance the column and row
            // below.
            if (ty >= 0) {
                qint64 tx = c + dx;
                qint64 span = k;
                // Ten pixels starting at -3 become seven starting at 0.
                if (tx < 0) {
                    span += tx;
                    tx = 0;
                }
                if (tx + span >= W)
                    span = W - tx;
                // A piece wholly beside the canvas has a span of 0 or less by now; a negative one
                // would turn into a huge size in memset.
                if (span > 0)
                    std::memset(bits + ty * W + tx, index, size_t(span));
            }
            n -= k;
            c += k;
            if (c == width) {
                c = 0;
                ++r;
            }
        }
    }
}

TCompressedBitmapSpriteFactory::TCompressedBitmapSpriteFactory()
    : m_bitmap(std::make_shared<TCompressedBitmap>())
{
}

TCompressedBitmapSpriteFactory::~TCompressedBitmapSpriteFactory() = default;

void TCompressedBitmapSpriteFactory::SetBitmap(const QImage *bitmap)
{
    // Sprites made earlier keep the bitmap they show.
    m_bitmap = std::make_shared<TCompressedBitmap>();
    *m_bitmap = TCompressedBitmap(bitmap);
}

void TCompressedBitmapSpriteFactory::LoadBitmapFile(const QString &fileName)
{
    // Replaced before reading, so if the read throws, the factory holds an empty bitmap and not
    // the previous picture.
    m_bitmap = std::make_shared<TCompressedBitmap>();
    const QImage image = ReadBitmap8File(fileName);
    SetBitmap(&image);
}

void TCompressedBitmapSpriteFactory::LoadBitmapBytes(const QByteArray &bytes, const QString &name)
{
    m_bitmap = std::make_shared<TCompressedBitmap>();
    const QImage image = ReadBitmap8(bytes, name);
    SetBitmap(&image);
}

float TCompressedBitmapSpriteFactory::Compression() const
{
    // The result is pixels per byte of run data: 100 x 100 pixels in 50 runs give 10000 / 200 =
    // 50. An empty bitmap would divide by zero.
    if (m_bitmap->Size <= 0)
        return 0;
    return float(double(m_bitmap->Width) * m_bitmap->Height / m_bitmap->Size);
}

void TCompressedBitmapSpriteFactory::ReadBitmapData(const QByteArray &data)
{
    auto fresh = std::make_shared<TCompressedBitmap>();
    m_bitmap = fresh;
    fresh->ReadBitmapData(data);
}

std::unique_ptr<TSprite> TCompressedBitmapSpriteFactory::CreateSprite()
{
    return std::make_unique<TCompressedBitmapSprite>(m_bitmap);
}
