/*
 * Reads and writes 8-bit BMP data and converts between TBitmap8 and indexed QImages. The
 * constructor of TBitmap8Reader checks headers, colour table and, for uncompressed files, the
 * pixel data's length; ReadRows then hands the rows to a callback, top row first, however the file
 * stores them. ReadBitmap8 and ReadBitmap8File share that path and differ only in the device they
 * open. WriteBitmap8 always produces an uncompressed bottom-up file with 256 colours. Malformed
 * files raise EBitmapFile with the given name in front.
 */
#include "sprite/Bitmap8.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kFileHeaderSize = 14;
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
// Uncompressed rows are read from the file in blocks of about this many bytes.
constexpr qint64 kReadBlockBytes = qint64(1) << 22;

// These readers accept any address, which matters because BMP fields are not aligned: the width
// lies at byte 18.
quint16 Le16(const uchar *p) { return qFromLittleEndian<quint16>(p); }
quint32 Le32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
qint32 Le32s(const uchar *p) { return qFromLittleEndian<qint32>(p); }

} // namespace

// Negative sizes count as 0, and rows are padded to a multiple of 4 bytes: width 5 has stride 8.
// m_pixels is sized from m_stride and m_height, so both must be declared before it in the class.
TBitmap8::TBitmap8(int width, int height, const QList<QRgb> &colorTable)
    : m_width(qMax(0, width)), m_height(qMax(0, height)), m_stride((qMax(0, width) + 3) & ~3),
      m_pixels(size_t(m_stride) * size_t(m_height), 0), m_colorTable(colorTable)
{
}

TBitmap8 TBitmap8::FromImage(const QImage &image)
{
    if (image.format() != QImage::Format_Indexed8)
        throw EBraskError(u"Only 256 color bitmaps are supported"_s);
    TBitmap8 bitmap(image.width(), image.height(), image.colorTable());
    // Copied row by row and without padding, since the two classes need not agree on the stride.
    for (int r = 0; r < bitmap.m_height; ++r)
        std::memcpy(bitmap.ScanLine(r), image.constScanLine(r), size_t(bitmap.m_width));
    return bitmap;
}

QImage TBitmap8::ToImage() const
{
    QImage image(m_width, m_height, QImage::Format_Indexed8);
    // A bitmap with no width or no height ends here as a null image.
    if (image.isNull())
        return image;
    QList<QRgb> table = m_colorTable;
    // Filled up with black, so each possible pixel value has a colour.
    table.resize(256, qRgb(0, 0, 0));
    image.setColorTable(table);
    for (int r = 0; r < m_height; ++r)
        std::memcpy(image.scanLine(r), ScanLine(r), size_t(m_width));
    return image;
}

TBitmap8Reader::TBitmap8Reader(QIODevice &device, const QString &name)
    : m_device(device), m_name(name), m_size(device.size())
{
    // Enough for the file header and the header fields used below; a shorter file gives what it
    // has, and the size tests that follow decide.
    const QByteArray start = ReadAt(0, std::min<qint64>(m_size, kFileHeaderSize + 64));
    const auto *bytes = reinterpret_cast<const uchar *>(start.constData());
    if (start.size() < kFileHeaderSize + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        throw Fail(u"not a BMP file"_s);
    m_dataOffset = Le32(bytes + 10);
    const quint32 headerSize = Le32(bytes + kFileHeaderSize);
    // Added in 64 bits, so a header size near the 32-bit limit cannot wrap round and pass.
    if (headerSize < 12 || kFileHeaderSize + qint64(headerSize) > m_size)
        throw Fail(u"not a BMP file"_s);

    qint64 width = 0, height = 0;
    quint32 bitCount = 0, compression = kBiRgb, colorsUsed = 0;
    const uchar *h = bytes + kFileHeaderSize;
    if (headerSize == 12) { // the old OS/2 header
        width = Le16(h + 4);
        // Read as signed, so a negative height means top-down in this header as well.
        height = qint16(Le16(h + 6));
        bitCount = Le16(h + 10);
    } else {
        // Sizes from 13 to 39 are refused; from 40 on, the fields read below lie at the same
        // places, and any later ones are ignored.
        if (headerSize < 40 || start.size() < kFileHeaderSize + 40)
            throw Fail(u"not a BMP file"_s);
        width = Le32s(h + 4);
        height = Le32s(h + 8);
        bitCount = Le16(h + 14);
        compression = Le32(h + 16);
        colorsUsed = Le32(h + 32);
    }
    if (bitCount != 8)
        throw Fail(u"Only 256 color bitmaps are supported"_s);
    if (compression != kBiRgb && compression != kBiRle8)
        throw Fail(u"unsupported compression %1"_s.arg(compression));
    m_rle8 = compression == kBiRle8;
    // A negative height marks a file that stores its top row first. Height is held in 64 bits, so
    // even -2147483648 can be negated.
    m_topDown = height < 0;
    if (m_topDown)
        height = -height;
    if (width <= 0 || height <= 0)
        throw Fail(u"Bitmap must have size > 0"_s);
    // Both factors fit in 32 bits, so this 64-bit product cannot overflow. The check comes before
    // anything is sized by the picture.
    if (width * height > kMaxPixels)
        throw Fail(u"bitmap of %1 x %2 pixels is too large"_s.arg(width).arg(height));
    if (m_rle8 && m_topDown)
        throw Fail(u"a compressed bitmap cannot be top-down"_s);
    m_width = int(width);
    m_height = int(height);

    // Colour table: 256 entries unless fewer are stated; 3 bytes each in the old header.
    const int entrySize = headerSize == 12 ? 3 : 4;
    // 0 stands for the full 256, and larger counts are cut to it. With 16 colours of 4 bytes after
    // a 40-byte header, the table takes bytes 54 to 117.
    const quint32 colors = colorsUsed == 0 || colorsUsed > 256 ? 256 : colorsUsed;
    const qint64 tableStart = kFileHeaderSize + headerSize;
    const qint64 tableBytes = qint64(colors) * entrySize;
    if (tableStart + tableBytes > m_size)
        throw Fail(u"truncated colour table"_s);
    const QByteArray table = ReadAt(tableStart, tableBytes);
    m_colorTable.reserve(256);
    for (quint32 i = 0; i < colors; ++i) {
        const auto *e = reinterpret_cast<const uchar *>(table.constData()) + qint64(i) * entrySize;
        // The file holds blue, green, red; a fourth byte, if there is one, is ignored.
        m_colorTable.append(qRgb(e[2], e[1], e[0]));
    }
    // A pixel may use an index beyond a short table; such entries are black.
    m_colorTable.resize(256, qRgb(0, 0, 0));
    if (m_dataOffset < tableStart || m_dataOffset > m_size)
        throw Fail(u"truncated pixel data"_s);
    // Only uncompressed data has a length known in advance: 5 x 3 pixels need 8 * 3 = 24 bytes.
    // Compressed data is checked while ReadRle8Rows walks through it.
    if (!m_rle8) {
        const qint64 stride = (width + 3) & ~qint64(3);
        if (m_dataOffset + stride * height > m_size)
            throw Fail(u"truncated pixel data"_s);
    }
}

// Returns the exception instead of throwing it, so the `throw` stays visible where the check
// fails.
EBitmapFile TBitmap8Reader::Fail(const QString &reason) const
{
    return EBitmapFile(m_name + u": "_s + reason);
}

// Gives exactly `length` bytes or throws, so callers may index the result without testing its size
// again.
QByteArray TBitmap8Reader::ReadAt(qint64 offset, qint64 length)
{
    if (!m_device.seek(offset))
        throw Fail(u"cannot read: "_s + m_device.errorString());
    QByteArray bytes = m_device.read(length);
    if (bytes.size() != length)
        throw Fail(u"cannot read: "_s
                   + (m_device.errorString().isEmpty() ? u"the file ends early"_s : m_device.errorString()));
    return bytes;
}

// The pointer handed to `row` holds m_width pixels and is good only during that call, because the
// buffer behind it is reused or freed afterwards.
void TBitmap8Reader::ReadRows(const std::function<void(int, const uchar *)> &row)
{
    if (m_rle8)
        ReadRle8Rows(row);
    else
        ReadUncompressedRows(row);
}

void TBitmap8Reader::ReadUncompressedRows(const std::function<void(int, const uchar *)> &row)
{
    const qint64 stride = (qint64(m_width) + 3) & ~qint64(3);
    // At least one row, even if it is larger than a block, and no more than the picture has. A
    // stride of 1000 gives 4194304 / 1000 = 4194 rows.
    const int blockRows = int(std::clamp<qint64>(kReadBlockBytes / stride, 1, m_height));
    // Blocks of rows in top-to-bottom order; in a bottom-up file each block is one
    // contiguous range read from the end backwards, its rows delivered last to first.
    for (int top = 0; top < m_height; top += blockRows) {
        const int count = std::min(blockRows, m_height - top);
        // With 10 rows bottom-up in blocks of 4, the first block covers file rows 6 to 9 and its
        // last one, row 9, is the top of the picture. The final block has 2 rows and starts at
        // file row 0.
        const qint64 firstFileRow = m_topDown ? top : m_height - top - count;
        const QByteArray block = ReadAt(m_dataOffset + firstFileRow * stride, qint64(count) * stride);
        const auto *pixels = reinterpret_cast<const uchar *>(block.constData());
        for (int i = 0; i < count; ++i) {
            const int fileRowInBlock = m_topDown ? i : count - 1 - i;
            row(top + i, pixels + qint64(fileRowInBlock) * stride);
        }
    }
}

void TBitmap8Reader::ReadRle8Rows(const std::function<void(int, const uchar *)> &row)
{
    // The stream holds the bottom row first. A first pass notes where each row's data starts
    // (offset in the stream and column), so that the rows can then be decoded top row first,
    // one at a time.
    const QByteArray data = ReadAt(m_dataOffset, m_size - m_dataOffset);
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const qint64 n = data.size();
    struct RowStart
    {
        // Stays -1 for a row the stream jumps over; such a row comes out as all index 0.
        qint64 Offset = -1;
        qint64 Column = 0;
    };
    std::vector<RowStart> starts(static_cast<size_t>(m_height));
    {
        qint64 x = 0, y = m_height - 1; // y counts rows from the top of the picture
        qint64 i = 0;
        bool ended = false;
        // Called once `i` is past the command that led here. Only the first entry into a row
        // counts: a move that stays in its row must not replace the start, or the pixels before it
        // would be lost.
        auto enter = [&] {
            if (y >= 0 && starts[size_t(y)].Offset < 0)
                starts[size_t(y)] = {i, x};
        };
        enter();
        // Each command has at least two bytes, so a single byte left over cannot be one.
        while (!ended && i + 1 < n) {
            const uchar count = p[i], value = p[i + 1];
            i += 2;
            if (count > 0) {
                // Only the column matters in this pass; the pixels are written in the second one.
                x += count;
                continue;
            }
            switch (value) {
            case 0: // end of line
                x = 0;
                --y;
                enter();
                break;
            case 1: // end of bitmap
                ended = true;
                break;
            case 2: // move right and up
                if (i + 1 >= n)
                    throw Fail(u"truncated pixel data"_s);
                // Right by the first byte, up by the second: from column 10 of row 7, the bytes 5
                // and 2 lead to column 15 of row 5.
                x += p[i];
                y -= p[i + 1];
                i += 2;
                enter();
                break;
            default: { // absolute run, padded to an even length
                // 3 pixels take 4 bytes, 4 pixels take 4. The column moves by the unpadded count.
                const qint64 padded = (value + 1) & ~1;
                if (i + padded > n)
                    throw Fail(u"truncated pixel data"_s);
                x += value;
                i += padded;
                break;
            }
            }
            // Going above the top row finishes the picture, even without an end of bitmap mark.
            if (y < 0)
                ended = true;
        }
        // Data that stops before either kind of end is refused, so the second pass does not meet a
        // row that is cut off.
        if (!ended)
            throw Fail(u"truncated pixel data"_s);
    }

    // Each row's data runs from its start to the next end of line, end of bitmap or move
    // that leaves the row; the first pass has checked that it is all there.
    std::vector<uchar> pixels(static_cast<size_t>(m_width));
    const qint64 w = m_width;
    for (int r = 0; r < m_height; ++r) {
        // The buffer is shared by all rows, so pixels this row does not set must go back to index
        // 0.
        std::fill(pixels.begin(), pixels.end(), uchar(0));
        const RowStart start = starts[size_t(r)];
        if (start.Offset >= 0) {
            qint64 x = start.Column, i = start.Offset;
            // Clips at the right edge but still counts the full run: at width 10, a run of 5 from
            // column 8 writes 2 pixels and leaves x at 13.
            auto put = [&](qint64 k, uchar value) {
                if (x < w)
                    std::memset(pixels.data() + x, value, size_t(std::min(k, w - x)));
                x += k;
            };
            bool inRow = true;
            while (inRow && i + 1 < n) {
                const uchar count = p[i], value = p[i + 1];
                i += 2;
                if (count > 0) {
                    put(count, value);
                    continue;
                }
                switch (value) {
                case 0:
                case 1:
                    inRow = false;
                    break;
                case 2:
                    x += p[i];
                    // A move with no upward part goes on in this row; the others end it, and the
                    // first pass has already noted where the row they lead to begins.
                    inRow = p[i + 1] == 0;
                    i += 2;
                    break;
                default:
                    for (int k = 0; k < value; ++k)
                        put(1, p[i + k]);
                    // Skips the padding byte of an odd run too, in step with the first pass.
                    i += (value + 1) & ~1;
                    break;
                }
            }
        }
        // Called for rows without data as well, so the receiver gets every row once.
        row(r, pixels.data());
    }
}

namespace {
QImage ReadWholeBitmap8(QIODevice &device, const QString &name)
{
    TBitmap8Reader reader(device, name);
    QImage image(reader.Width(), reader.Height(), QImage::Format_Indexed8);
    // QImage reports a failed allocation as a null image, and the row copies below need real
    // memory.
    if (image.isNull())
        throw EBitmapFile(name + u": not enough memory for %1 x %2 pixels"_s.arg(reader.Width()).arg(reader.Height()));
    image.setColorTable(reader.ColorTable());
    const size_t width = size_t(reader.Width());
    reader.ReadRows([&](int r, const uchar *pixels) { std::memcpy(image.scanLine(r), pixels, width); });
    return image;
}
} // namespace

QImage ReadBitmap8(const QByteArray &data, const QString &name)
{
    // QBuffer takes a pointer to a non-const array. The copy is declared before the buffer so that
    // it outlives it.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadWholeBitmap8(buffer, name);
}

QImage ReadBitmap8File(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EBitmapFile(u"File does not exist: "_s + fileName);
    return ReadWholeBitmap8(file, fileName);
}

QByteArray WriteBitmap8(const QImage &image)
{
    const qint32 width = image.width(), height = image.height();
    const qint32 stride = (width + 3) & ~3;
    const quint32 tableSize = 256 * 4;
    // 14 + 40 + 1024 = 1078 bytes precede the pixels.
    const quint32 offset = kFileHeaderSize + 40 + tableSize;
    const quint32 imageSize = quint32(stride) * quint32(height);
    // Starts as zeros, so what is not written below is already right: row padding, the fourth byte
    // of each colour, and a colour count of 0, which means 256.
    QByteArray out(qsizetype(offset + imageSize), '\0');
    auto *b = reinterpret_cast<uchar *>(out.data());
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(offset + imageSize, b + 2);
    qToLittleEndian<quint32>(offset, b + 10);
    uchar *h = b + kFileHeaderSize;
    qToLittleEndian<quint32>(40, h);
    qToLittleEndian<qint32>(width, h + 4);
    // Written as a positive number, which declares the bottom-up row order used by the copy at the
    // end.
    qToLittleEndian<qint32>(height, h + 8);
    qToLittleEndian<quint16>(1, h + 12);
    qToLittleEndian<quint16>(8, h + 14);
    qToLittleEndian<quint32>(kBiRgb, h + 16);
    qToLittleEndian<quint32>(imageSize, h + 20);
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        // Entries the image does not have are written as black, because the file always carries
        // 256.
        const QRgb c = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        uchar *e = h + 40 + i * 4;
        e[0] = uchar(qBlue(c));
        e[1] = uchar(qGreen(c));
        e[2] = uchar(qRed(c));
    }
    const QImage indexed = image.format() == QImage::Format_Indexed8
                               ? image
                               : image.convertToFormat(QImage::Format_Indexed8, table);
    // Image row 0 goes to the last place in the file: with 3 rows, rows 0, 1, 2 land at file rows
    // 2, 1, 0.
    for (qint32 r = 0; r < height; ++r)
        std::memcpy(b + offset + qsizetype(height - 1 - r) * stride, indexed.constScanLine(r),
                    size_t(width));
    return out;
}
