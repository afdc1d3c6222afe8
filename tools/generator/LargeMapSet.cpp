/*
 * Paints a map as square 8-bit bitmap tiles and lists the rectangular zones that lie on it. Tiles
 * go out first, then one zone line per cell, then the links between neighbours in a row. Pictures
 * and zone lines share no stored map: both ask the same cell hash whether a cell is sea, so they
 * agree only while both use the same cell size and the same test. Memory use stays near one row of
 * a tile, whatever the size of the map.
 */
#include "tools/generator/Generator.h"

#include "model/text/AnsiText.h"
#include "model/text/Errors.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <vector>

namespace {

// Mixes column and row into one number with no state, so a cell gives the same answer in whatever
// order tiles and zones are produced.
quint32 CellHash(int column, int row)
{
    quint32 h = quint32(column) * 0x9E3779B1u ^ quint32(row) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return h;
}

// The palette index of map pixel (x, y): a sea cell is one shade, a land cell has bands of
// 16 pixels in two shades of its own colour, as a painted map of regions would.
uchar PixelAt(const TLargeMapParams &p, int x, int y)
{
    // Sea cells get index 200 to 207 and land cells 20 to 180, the last term adding 0 or 1 for the
    // band. The `h % 4 == 0` test must match the one in WriteLargeMapSet, or zones marked as land
    // would lie on painted sea.
    const quint32 h = CellHash(x / p.CellWidth, y / p.CellHeight);
    if (h % 4 == 0)
        return uchar(200 + h / 4 % 8);
    return uchar(20 + h % 160 + ((x / 16 + y / 16) & 1));
}

// Writes one tile as an uncompressed 8-bit BMP, a row at a time.
void WriteTile(const TLargeMapParams &p, const QString &file, int left, int top)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Cannot write file \"%1\"").arg(file));
    const int w = p.TileSize, h = p.TileSize;
    // BMP rows are padded to a multiple of 4 bytes: a width of 2500 stays 2500, while 2501 becomes
    // 2504. The row buffer has this length, so its tail stays zero.
    const quint32 stride = quint32(w + 3) & ~3u;
    // File header, info header and 256 palette entries of 4 bytes: pixels start at byte 1078.
    const quint32 offset = 14 + 40 + 1024;
    QByteArray header(int(offset), '\0');
    auto *b = reinterpret_cast<uchar *>(header.data());
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(offset + stride * quint32(h), b + 2);
    qToLittleEndian<quint32>(offset, b + 10);
    qToLittleEndian<quint32>(40, b + 14);
    qToLittleEndian<qint32>(w, b + 18);
    qToLittleEndian<qint32>(h, b + 22);
    qToLittleEndian<quint16>(1, b + 26);
    qToLittleEndian<quint16>(8, b + 28);
    qToLittleEndian<quint32>(stride * quint32(h), b + 34);
    for (int i = 0; i < 256; ++i) {
        uchar *e = b + 54 + i * 4;
        e[0] = uchar(i * 7);  // blue
        e[1] = uchar(i * 3);  // green
        e[2] = uchar(255 - i); // red
    }
    out.write(header);
    std::vector<char> row(stride, 0);
    // The positive height in the header means rows are stored from the bottom up.
    for (int r = h - 1; r >= 0; --r) { // bottom row first
        for (int x = 0; x < w; ++x)
            row[size_t(x)] = char(PixelAt(p, left + x, top + r));
        out.write(row.data(), qint64(stride));
    }
    // Writes are buffered, so a full disk may show only here; the destructor could not report it.
    if (!out.flush())
        throw EFileError(QStringLiteral("Cannot write file \"%1\"").arg(file));
}

} // namespace

QString WriteLargeMapSet(const QString &folder, const TLargeMapParams &p)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    QStringList lines;
    // Counts a partly covered tile as a whole one. With the defaults there are 4 x 4 tiles, and
    // the one with ty 1 and tx 2 is Large_1_2.bmp at 5000,2500: the name has the row first, the
    // position has x first.
    for (int ty = 0; ty * p.TileSize < p.Height; ++ty)
        for (int tx = 0; tx * p.TileSize < p.Width; ++tx) {
            const QString file = QStringLiteral("%1_%2_%3.bmp").arg(p.Name).arg(ty).arg(tx);
            WriteTile(p, dir.filePath(file), tx * p.TileSize, ty * p.TileSize);
            lines << QStringLiteral("Bitmap=") + file
                  << QStringLiteral("Element=%1:%2,%3").arg(file).arg(tx * p.TileSize).arg(ty * p.TileSize);
        }
    // Only whole cells become zones: 10000 / 50 gives 200 columns and 10000 / 100 gives 100 rows.
    const int columns = p.Width / p.CellWidth;
    const int rows = p.Height / p.CellHeight;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int x0 = column * p.CellWidth, y0 = row * p.CellHeight;
            const int x1 = x0 + p.CellWidth, y1 = y0 + p.CellHeight;
            const bool sea = CellHash(column, row) % 4 == 0;
            // The corners run round the rectangle from the top left; arg() fills every place that
            // has the same number, so four values make eight coordinates.
            lines << QStringLiteral("Zone=%1,%2,%3,%2,%3,%4,%1,%4;Z%5;%6;")
                         .arg(x0).arg(y0).arg(x1).arg(y1).arg(row * columns + column).arg(sea ? 1 : 0);
        }
    // Zones are named here by their position in the list above, so both loops must count row by
    // row. The last column has no right neighbour.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column + 1 < columns; ++column)
            lines << QStringLiteral("Link=%1,%2").arg(row * columns + column).arg(row * columns + column + 1);
    const QString fileName = p.Name + QStringLiteral(".mapset");
    WriteTextLines(dir.filePath(fileName), lines);
    return fileName;
}
