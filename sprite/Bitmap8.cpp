#include "sprite/Bitmap8.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kFileHeaderSize = 14;
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
// Larger pictures than this are not background pieces of any map.
constexpr qint64 kMaxPixels = qint64(1) << 28;

quint16 Le16(const uchar *p) { return qFromLittleEndian<quint16>(p); }
quint32 Le32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
qint32 Le32s(const uchar *p) { return qFromLittleEndian<qint32>(p); }

// Decodes RLE8 pixel data into a bottom-up image. Pixels that fall outside the picture are
// dropped. False when the data ends before its end-of-bitmap mark.
bool DecodeRle8(const uchar *p, qint64 n, QImage &image)
{
    const qint64 w = image.width(), h = image.height();
    qint64 x = 0, y = h - 1; // y counts rows from the top of the image
    qint64 i = 0;
    auto put = [&](uchar value) {
        if (x < w && y >= 0)
            image.scanLine(int(y))[x] = value;
        ++x;
    };
    while (i + 1 < n) {
        const uchar count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            --y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: // move right and up
            if (i + 1 >= n)
                return false;
            x += p[i];
            y -= p[i + 1];
            i += 2;
            break;
        default: { // absolute run, padded to an even length
            const qint64 padded = (value + 1) & ~1;
            if (i + padded > n)
                return false;
            for (int k = 0; k < value; ++k)
                put(p[i + k]);
            i += padded;
            break;
        }
        }
        if (y < 0)
            return true;
    }
    return false;
}

} // namespace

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
    for (int r = 0; r < bitmap.m_height; ++r)
        std::memcpy(bitmap.ScanLine(r), image.constScanLine(r), size_t(bitmap.m_width));
    return bitmap;
}

QImage TBitmap8::ToImage() const
{
    QImage image(m_width, m_height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    QList<QRgb> table = m_colorTable;
    table.resize(256, qRgb(0, 0, 0));
    image.setColorTable(table);
    for (int r = 0; r < m_height; ++r)
        std::memcpy(image.scanLine(r), ScanLine(r), size_t(m_width));
    return image;
}

QImage ReadBitmap8(const QByteArray &data, const QString &name)
{
    auto fail = [&](const QString &reason) -> EBitmapFile {
        return EBitmapFile(name + u": "_s + reason);
    };
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size < kFileHeaderSize + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        throw fail(u"not a BMP file"_s);
    const quint32 dataOffset = Le32(bytes + 10);
    const quint32 headerSize = Le32(bytes + kFileHeaderSize);
    if (headerSize < 12 || kFileHeaderSize + qint64(headerSize) > size)
        throw fail(u"not a BMP file"_s);

    qint64 width = 0, height = 0;
    quint32 bitCount = 0, compression = kBiRgb, colorsUsed = 0;
    const uchar *h = bytes + kFileHeaderSize;
    if (headerSize == 12) { // the old OS/2 header
        width = Le16(h + 4);
        height = qint16(Le16(h + 6));
        bitCount = Le16(h + 10);
    } else {
        if (headerSize < 40)
            throw fail(u"not a BMP file"_s);
        width = Le32s(h + 4);
        height = Le32s(h + 8);
        bitCount = Le16(h + 14);
        compression = Le32(h + 16);
        colorsUsed = Le32(h + 32);
    }
    if (bitCount != 8)
        throw fail(u"Only 256 color bitmaps are supported"_s);
    if (compression != kBiRgb && compression != kBiRle8)
        throw fail(u"unsupported compression %1"_s.arg(compression));
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0)
        throw fail(u"Bitmap must have size > 0"_s);
    if (width * height > kMaxPixels)
        throw fail(u"bitmap of %1 x %2 pixels is too large"_s.arg(width).arg(height));

    // Colour table: 256 entries unless fewer are stated; 3 bytes each in the old header.
    const int entrySize = headerSize == 12 ? 3 : 4;
    const quint32 colors = colorsUsed == 0 || colorsUsed > 256 ? 256 : colorsUsed;
    const qint64 tableStart = kFileHeaderSize + headerSize;
    const qint64 tableEnd = tableStart + qint64(colors) * entrySize;
    if (tableEnd > size)
        throw fail(u"truncated colour table"_s);
    QList<QRgb> table;
    table.reserve(256);
    for (quint32 i = 0; i < colors; ++i) {
        const uchar *e = bytes + tableStart + qint64(i) * entrySize;
        table.append(qRgb(e[2], e[1], e[0]));
    }
    table.resize(256, qRgb(0, 0, 0));
    if (dataOffset < tableStart || dataOffset > size)
        throw fail(u"truncated pixel data"_s);

    if (compression == kBiRle8) {
        if (topDown)
            throw fail(u"a compressed bitmap cannot be top-down"_s);
        QImage image(int(width), int(height), QImage::Format_Indexed8);
        if (image.isNull())
            throw fail(u"not enough memory for %1 x %2 pixels"_s.arg(width).arg(height));
        image.setColorTable(table);
        image.fill(0);
        if (!DecodeRle8(bytes + dataOffset, size - dataOffset, image))
            throw fail(u"truncated pixel data"_s);
        return image;
    }

    const qint64 stride = (width + 3) & ~qint64(3);
    if (qint64(dataOffset) + stride * height > size)
        throw fail(u"truncated pixel data"_s);
    QImage image(int(width), int(height), QImage::Format_Indexed8);
    if (image.isNull())
        throw fail(u"not enough memory for %1 x %2 pixels"_s.arg(width).arg(height));
    image.setColorTable(table);
    const uchar *pixels = bytes + dataOffset;
    for (qint64 r = 0; r < height; ++r) {
        const qint64 fileRow = topDown ? r : height - 1 - r;
        std::memcpy(image.scanLine(int(r)), pixels + fileRow * stride, size_t(width));
    }
    return image;
}

QImage ReadBitmap8File(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EBitmapFile(u"File does not exist: "_s + fileName);
    return ReadBitmap8(file.readAll(), fileName);
}

QByteArray WriteBitmap8(const QImage &image)
{
    const qint32 width = image.width(), height = image.height();
    const qint32 stride = (width + 3) & ~3;
    const quint32 tableSize = 256 * 4;
    const quint32 offset = kFileHeaderSize + 40 + tableSize;
    const quint32 imageSize = quint32(stride) * quint32(height);
    QByteArray out(qsizetype(offset + imageSize), '\0');
    auto *b = reinterpret_cast<uchar *>(out.data());
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(offset + imageSize, b + 2);
    qToLittleEndian<quint32>(offset, b + 10);
    uchar *h = b + kFileHeaderSize;
    qToLittleEndian<quint32>(40, h);
    qToLittleEndian<qint32>(width, h + 4);
    qToLittleEndian<qint32>(height, h + 8);
    qToLittleEndian<quint16>(1, h + 12);
    qToLittleEndian<quint16>(8, h + 14);
    qToLittleEndian<quint32>(kBiRgb, h + 16);
    qToLittleEndian<quint32>(imageSize, h + 20);
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        uchar *e = h + 40 + i * 4;
        e[0] = uchar(qBlue(c));
        e[1] = uchar(qGreen(c));
        e[2] = uchar(qRed(c));
    }
    const QImage indexed = image.format() == QImage::Format_Indexed8
                               ? image
                               : image.convertToFormat(QImage::Format_Indexed8, table);
    for (qint32 r = 0; r < height; ++r)
        std::memcpy(b + offset + qsizetype(height - 1 - r) * stride, indexed.constScanLine(r),
                    size_t(width));
    return out;
}
