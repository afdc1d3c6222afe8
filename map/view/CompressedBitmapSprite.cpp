/*
 * Keeps 8-bit pictures as runs of equal pixels and paints them from the runs, without unpacking
 * the whole picture. A run may go on from one row into the next, so a sparse index of row starts
 * lets drawing begin at the first visible row. TCompressedBitmapBuilder takes rows from the top
 * down and Finish turns them into a TCompressedBitmap. The factory fills a bitmap from an image, a
 * file, bytes or saved run data, and its sprites share that bitmap through a shared pointer.
 * Loading puts a new bitmap in place rather than changing the shared one.
 */
#include "map/view/CompressedBitmapSprite.h"

#include "sprite/Bitmap8.h"
#include "sprite/SpriteSurface.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

using namespace Qt::StringLiterals;

// WriteBitmapData and ReadBitmapData copy the runs as raw memory, while the header fields are
// converted one by one.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "run entries are stored as native words");

namespace {

// The length fills the low 16 bits of a run and the colour index starts at bit 16. A longer
// stretch is split: 100000 equal pixels become runs of 65535 and 34465.
constexpr quint32 kMaxRun = 65535;

// Length of the run of `value` at the start of p[0..n).
qsizetype SameBytes(const uchar *p, qsizetype n, uchar value)
{
    return std::find_if(p, p + n, [value](uchar b) { return b != value; }) - p;
}

} // namespace

TCompressedBitmap::TCompressedBitmap(const QImage *bitmap)
{
    if (bitmap)
        Compress(*bitmap);
}

void TCompressedBitmap::Reset()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<quint32>().swap(m_data);
    std::vector<RunPosition>().swap(m_rowStarts);
    m_rowStep = 1;
    Width = Height = Size = RunCount = 0;
}

// Records, for every m_rowStep-th row, the run that holds its first pixel and how far into that
// run the pixel lies. Must be called again whenever the runs or the size change.
void TCompressedBitmap::IndexRows()
{
    m_rowStarts.clear();
    m_rowStep = 1;
    if (Width <= 0 || Height <= 0 || RunCount <= 0)
        return;
    // Limits the index to about the size of the runs, so that a tall, plain picture does not carry
    // an index larger than its data. Height 10000 with 976 runs allows 2000 entries, hence a step
    // of 5 rows.
    const qint64 entries = std::min<qint64>(Height, qint64(RunCount) + 1024);
    m_rowStep = qint32((Height + entries - 1) / entries);
    m_rowStarts.reserve(size_t((Height + m_rowStep - 1) / m_rowStep));
    const qint64 rowPixels = qint64(Width) * m_rowStep;
    qint64 runStart = 0, next = 0;
    for (qint32 i = 0; i < RunCount && next < qint64(Width) * Height; ++i) {
        const qint64 runEnd = runStart + RunLength(m_data[size_t(i)]);
        // One run can hold several row starts. At width 100 and step 1, a first run of 250 pixels
        // gives offsets 0, 100 and 200, all in run 0.
        for (; next < runEnd && next < qint64(Width) * Height; next += rowPixels)
            m_rowStarts.push_back({i, qint32(next - runStart)});
        runStart = runEnd;
    }
}

TCompressedBitmap::RunPosition TCompressedBitmap::RowStart(qint32 row) const
{
    if (row <= 0 || row >= Height || m_rowStarts.empty())
        return {};
    // With a step of 5, row 13 uses entry 2, which is row 10, and three rows of pixels remain to
    // be walked.
    const qint32 entry = row / m_rowStep;
    RunPosition at = m_rowStarts[size_t(entry)];
    // From the indexed row on to the wanted one, a run at a time.
    qint64 left = qint64(row - entry * m_rowStep) * Width + at.Offset;
    // When left equals the run's length the row begins with the next run, so the offset returned
    // lies inside its run.
    while (at.Run < RunCount && left >= RunLength(m_data[size_t(at.Run)])) {
        left -= RunLength(m_data[size_t(at.Run)]);
        ++at.Run;
    }
    at.Offset = qint32(left);
    return at;
}

// The old content is dropped first, so a wrong format or a failed build leaves this bitmap empty.
void TCompressedBitmap::Compress(const QImage &bitmap)
{
    Reset();
    if (bitmap.format() != QImage::Format_Indexed8)
        throw EBraskError(u"Only 256 color bitmaps are supported"_s);
    TCompressedBitmapBuilder builder(bitmap.width(), bitmap.height());
    for (qint32 r = 0; r < bitmap.height(); ++r)
        builder.AddRow(bitmap.constScanLine(r));
    *this = builder.Finish();
}

TCompressedBitmapBuilder::TCompressedBitmapBuilder(qint32 width, qint32 height)
    : m_width(width), m_height(height)
{
    if (width <= 0 || height <= 0)
        throw EBraskError(u"Bitmap must have size > 0"_s);
    // A 1024 x 1024 picture starts with room for 4352 runs; the guess stops at 65536.
    try {
        // A first guess of the run count; the block grows as needed.
        m_runs.reserve(size_t(std::min<qint64>(qint64(width) * height / 256 + 256, 1 << 16)));
    } catch (const std::bad_alloc &) {
        throw OutOfMemory();
    }
}

// Returns the error for the caller to throw. The size is taken before the runs are freed, and they
// are freed before the message is built, as that needs memory too.
EBraskError TCompressedBitmapBuilder::OutOfMemory()
{
    const qint64 bytes = (qint64(m_runs.size()) + 1) * 4;
    std::vector<quint32>().swap(m_runs);
    return EBraskError(u"Could not allocate %1 bytes for bitmap data"_s.arg(bytes));
}

// Rows come from the top down, each of m_width bytes; those beyond the height are ignored. The
// last run stays open in m_current and m_length, so the next row can continue it.
void TCompressedBitmapBuilder::AddRow(const uchar *row)
{
    if (m_rows >= m_height)
        return;
    ++m_rows;
    try {
        qsizetype x = 0;
        while (x < m_width) {
            if (row[x] != m_current || m_length == kMaxRun) {
                // Nothing is stored before the first pixel has been counted: a run of length 0
                // would be refused by ReadBitmapData.
                if (m_length != 0)
                    m_runs.push_back(m_length | quint32(m_current) << 16);
                m_current = row[x];
                m_length = 0;
            }
            const qsizetype same = SameBytes(row + x, m_width - x, uchar(m_current));
            // At least 1 here, since row[x] matches the current index and the run is not full, so
            // the loop moves on.
            const qsizetype take = std::min<qsizetype>(same, kMaxRun - m_length);
            m_length += quint32(take);
            x += take;
        }
    } catch (const std::bad_alloc &) {
        throw OutOfMemory();
    }
}

// Moves the runs out, so a builder makes one bitmap and is then spent.
TCompressedBitmap TCompressedBitmapBuilder::Finish()
{
    // Rows never given are of index 0.
    if (m_rows < m_height) {
        const std::vector<uchar> blank(size_t(m_width), 0);
        while (m_rows < m_height)
            AddRow(blank.data());
    }
    TCompressedBitmap bitmap;
    try {
        // The last run is still open, because AddRow stores a run when the next one begins.
        m_runs.push_back(m_length | quint32(m_current) << 16);
        // The runs are kept for as long as the map is open: the block is cut to what they
        // need (a copy of one bitmap's runs for a moment, against a third more kept on
        // average after the block's growth).
        m_runs.shrink_to_fit();
    } catch (const std::bad_alloc &) {
        throw OutOfMemory();
    }
    bitmap.RunCount = qint32(m_runs.size());
    bitmap.Size = qint32(qint64(m_runs.size()) * 4);
    bitmap.Width = m_width;
    bitmap.Height = m_height;
    bitmap.m_data = std::move(m_runs);
    m_runs = {};
    try {
        // The row index is not part of the saved data; it is built here and again after reading.
        bitmap.IndexRows();
    } catch (const std::bad_alloc &) {
        throw OutOfMemory();
    }
    return bitmap;
}

// Four 32-bit fields, width, height, bytes of runs and run count, come before the runs. Three runs
// make 28 bytes with a Size of 12.
QByteArray TCompressedBitmap::WriteBitmapData() const
{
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

// Checks everything before it fills the fields, and each failure reported through fail leaves the
// bitmap empty. Bytes after the announced runs are ignored.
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
    // The product is made in 64 bits: 1073741824 runs times 4 would wrap to 0 in 32 bits and match
    // a size of 0.
    if (w < 0 || h < 0 || size < 0 || count < 0 || qint64(count) * 4 != size)
        throw fail(u"inconsistent sizes (%1 x %2, %3 bytes, %4 runs)"_s.arg(w).arg(h).arg(size).arg(count));
    // Comes before the vector is made, so a false count cannot ask for more memory than the data
    // itself takes.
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
    IndexRows();
}

// Gives colour indexes without a colour table, which this class does not hold. The result is null
// for an empty bitmap or when the image cannot be allocated.
QImage TCompressedBitmap::Decompress() const
{
    if (Width <= 0 || Height <= 0)
        return QImage();
    QImage image(Width, Height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    qint32 c = 0, r = 0;
    for (quint32 run : m_data) {
        qint32 n = RunLength(run);
        while (n > 0 && r < Height) {
            // Cuts the run at the row's end: at width 100, 250 pixels from column 30 are written
            // as 70, 100 and 80.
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

// Goes through the runs once and never back, so rows must be in ascending order; a repeated row is
// visited once. The pointer given to visit is one buffer used for all rows, so its content has to
// be used or copied during the call.
void TCompressedBitmap::DecodeRows(const std::vector<qint32> &rows,
                                   const std::function<void(qint32, const uchar *)> &visit) const
{
    if (Width <= 0 || Height <= 0 || rows.empty())
        return;
    std::vector<uchar> pixels(size_t(Width), 0);
    const qint64 w = Width;
    size_t next = 0;
    while (next < rows.size() && (rows[next] < 0 || rows[next] >= Height))
        ++next;
    qint64 pos = 0;
    for (const quint32 run : m_data) {
        if (next >= rows.size())
            return;
        const qint64 end = pos + RunLength(run);
        // The run may cover the end of one wanted row and the whole of the next ones.
        while (next < rows.size()) {
            const qint64 rowStart = rows[next] * w, rowEnd = rowStart + w;
            if (rowStart >= end)
                break;
            const qint64 from = std::max(pos, rowStart), to = std::min(end, rowEnd);
            if (to > from)
                std::memset(pixels.data() + (from - rowStart), RunIndex(run), size_t(to - from));
            // The run ends inside this row, so the row waits for the following runs before it is
            // visited. At width 100, a first run of 250 completes rows 0 and 1 and fills half of
            // row 2.
            if (end < rowEnd)
                break;
            visit(rows[next], pixels.data());
            ++next;
            while (next < rows.size() && (rows[next] <= rows[next - 1] || rows[next] >= Height))
                ++next;
        }
        pos = end;
    }
}

TCompressedBitmapSprite::TCompressedBitmapSprite(std::shared_ptr<const TCompressedBitmap> bitmap)
    : m_bitmap(std::move(bitmap))
{
}

void TCompressedBitmapSprite::GetBounds(TRect &rect) const
{
    const QPoint p = GetPosition();
    const qint32 w = m_bitmap ? m_bitmap->Width : 0, h = m_bitmap ? m_bitmap->Height : 0;
    // Right and bottom are inclusive: x 10 and width 4 give 13. Without a bitmap the right edge
    // lies left of the left one.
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

// The runs cover every pixel, so the visible part of the picture is wholly opaque. The canvas
// conditions match those in RenderRuns, which paints nothing on other canvases.
QRect TCompressedBitmapSprite::OpaqueScreenRect(const TDIBCanvas &dibCanvas) const
{
    if (!m_bitmap || m_bitmap->Width <= 0 || m_bitmap->Height <= 0 || m_bitmap->RunCount <= 0
        || dibCanvas.BitDepth() != TBitDepth::bd8 || dibCanvas.BottomUp() || !dibCanvas.Bits())
        return {};
    const QPoint p = GetPosition();
    const qint64 left = qint64(p.x()) - (Surface ? Surface->OffsetX() : 0);
    const qint64 top = qint64(p.y()) - (Surface ? Surface->OffsetY() : 0);
    // In 64 bits and clipped before it becomes a rectangle: the position may lie far out.
    const qint64 l = std::max<qint64>(left, 0), t = std::max<qint64>(top, 0);
    const qint64 r = std::min<qint64>(left + m_bitmap->Width, dibCanvas.Width());
    const qint64 b = std::min<qint64>(top + m_bitmap->Height, dibCanvas.Height());
    if (l >= r || t >= b)
        return {};
    return QRect(int(l), int(t), int(r - l), int(b - t));
}

// Writes straight into the canvas memory, clipping rows by where the walk starts and ends and
// columns piece by piece.
void TCompressedBitmapSprite::RenderRuns(const TCompressedBitmap &bitmap, int sx, int sy, int ox,
                                         int oy, TDIBCanvas &canvas)
{
    if (canvas.BitDepth() != TBitDepth::bd8 || canvas.BottomUp() || !canvas.Bits()
        || bitmap.Width <= 0 || bitmap.RunCount <= 0)
        return;
    // Serves both as the right-hand limit and as the distance in bytes from one canvas row to the
    // next.
    const qint32 W = canvas.Width();
    uchar *bits = canvas.Bits();
    const qint32 width = bitmap.Width;
    const qint64 dx = qint64(sx) - ox, dy = qint64(sy) - oy;
    if (dx >= W || dx + width <= 0)
        return;
    // The bitmap's rows in view: the walk starts at the first and ends after the last.
    const qint64 firstRow = std::max<qint64>(0, -dy);
    // With the picture 30 pixels above the view, 100 rows high and a canvas of 50 rows, rows 30 to
    // 79 are walked.
    const qint64 endRow = std::min<qint64>(bitmap.Height, canvas.Height() - dy);
    if (firstRow >= endRow)
        return;
    const TCompressedBitmap::RunPosition start = bitmap.RowStart(qint32(firstRow));
    qint32 c = 0;
    qint64 r = firstRow;
    qint32 skip = start.Offset;
    const quint32 *run = bitmap.Data() + start.Run;
    const quint32 *end = bitmap.Data() + bitmap.RunCount;
    for (; run != end; ++run) {
        // The first visible row may begin in the middle of a run; what lies before it is skipped
        // once, for that run alone.
        qint32 n = TCompressedBitmap::RunLength(*run) - skip;
        skip = 0;
        const uchar index = TCompressedBitmap::RunIndex(*run);
        while (n > 0) {
            const qint32 k = std::min(n, width - c);
            qint64 tx = c + dx;
            qint64 span = k;
            // A piece of 20 pixels at -5 becomes 15 pixels at 0. A piece wholly outside ends with
            // a span of 0 or less, which the test before memset leaves out.
            if (tx < 0) {
                span += tx;
                tx = 0;
            }
            if (tx + span >= W)
                span = W - tx;
            if (span > 0)
                std::memset(bits + (r + dy) * W + tx, index, size_t(span));
            // The walk advances by the unclipped k, not by span, or the columns would lose step
            // with the runs.
            n -= k;
            c += k;
            if (c == width) {
                c = 0;
                if (++r == endRow)
                    return;
            }
        }
    }
}

// Starts with an empty bitmap, and each load replaces it with another object, so m_bitmap is never
// null and Compression can use it untested.
TCompressedBitmapSpriteFactory::TCompressedBitmapSpriteFactory()
    : m_bitmap(std::make_shared<TCompressedBitmap>())
{
}

TCompressedBitmapSpriteFactory::~TCompressedBitmapSpriteFactory() = default;

void TCompressedBitmapSpriteFactory::SetBitmap(const QImage *bitmap)
{
    // Sprites made earlier keep the bitmap they show.
    m_bitmap = std::make_shared<TCompressedBitmap>();
    // Cleared before compressing, so an image of the wrong format leaves an empty bitmap and no
    // colours. A null image has the same effect without an error.
    m_colorTable.clear();
    *m_bitmap = TCompressedBitmap(bitmap);
    if (bitmap)
        m_colorTable = bitmap->colorTable();
}

void TCompressedBitmapSpriteFactory::LoadBitmapFile(const QString &fileName)
{
    // The earlier picture is let go before the file is opened, so a failed load leaves the factory
    // empty.
    m_bitmap = std::make_shared<TCompressedBitmap>();
    m_colorTable.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EBitmapFile(u"File does not exist: "_s + fileName);
    LoadBitmapDevice(file, fileName);
}

void TCompressedBitmapSpriteFactory::LoadBitmapBytes(const QByteArray &bytes, const QString &name)
{
    m_bitmap = std::make_shared<TCompressedBitmap>();
    m_colorTable.clear();
    // QBuffer takes a pointer to a non-const array. The copy shares the bytes, and the name serves
    // for error messages.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    LoadBitmapDevice(buffer, name);
}

void TCompressedBitmapSpriteFactory::LoadBitmapDevice(QIODevice &device, const QString &name)
{
    // One decoding, row by row, straight into the runs: the pixels are never held whole.
    TBitmap8Reader reader(device, name);
    TCompressedBitmapBuilder builder(reader.Width(), reader.Height());
    // A file error passes on as it is; other errors, such as the builder running out of memory,
    // become EBitmapFile with the name in front, so callers meet one type for failed reading.
    try {
        reader.ReadRows([&builder](int, const uchar *pixels) { builder.AddRow(pixels); });
    } catch (const EBitmapFile &) {
        throw;
    } catch (const EBraskError &e) {
        throw EBitmapFile(name + u": "_s + e.Message());
    }
    auto bitmap = std::make_shared<TCompressedBitmap>(builder.Finish());
    m_bitmap = std::move(bitmap);
    m_colorTable = reader.ColorTable();
}

// Pixels per byte of runs: 1000 x 1000 pixels in 50000 runs, 200000 bytes, give 5. An empty bitmap
// gives 0, which also avoids dividing by zero.
float TCompressedBitmapSpriteFactory::Compression() const
{
    if (m_bitmap->Size <= 0)
        return 0;
    return float(double(m_bitmap->Width) * m_bitmap->Height / m_bitmap->Size);
}

// The new bitmap is put in place before it is read, so bad data leaves the factory with an empty
// one. The data carries no colours, and m_colorTable stays as it was.
void TCompressedBitmapSpriteFactory::ReadBitmapData(const QByteArray &data)
{
    auto fresh = std::make_shared<TCompressedBitmap>();
    m_bitmap = fresh;
    fresh->ReadBitmapData(data);
}

// The sprite shares the current bitmap and keeps it alive after the factory loads another or is
// destroyed.
std::unique_ptr<TSprite> TCompressedBitmapSpriteFactory::CreateSprite()
{
    return std::make_unique<TCompressedBitmapSprite>(m_bitmap);
}
