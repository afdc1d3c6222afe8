/*
 * Generates a synthetic map set: a grid of zones with shifted corners, a land mass around the
 * middle and, when asked for, the background bitmaps. Corners, land and shading all come from one
 * hash of positions and the seed, so equal parameters give equal output. The text lines and the
 * picture are made separately but use the same grid and the same tile division, which keeps
 * outlines, shores and Bitmap lines in agreement. WriteMapSet writes both to a folder.
 */
#include "tools/generator/Generator.h"

#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSave.h"
#include "tools/generator/GeneratorPalette.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "map/PolygonRegion.h"

#include <vector>

namespace {

// A small deterministic hash, so that output does not depend on the library's distributions.
quint32 Mix(quint32 a, quint32 b, quint32 c)
{
    // Unsigned arithmetic wraps at 32 bits, which the hash relies on. The arguments are scaled
    // differently, so their order matters. Changing a constant changes the generated maps.
    quint32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

const char *const kPrefixes[] = {"Val", "Kor", "Ost", "Lun", "Pel", "Thal", "Cor", "Bri", "Sen", "Mor",
                                 "Ra", "Dun", "Ar", "Ves", "Gal", "Tor", "Hel", "Mar", "Ner", "Zan"};
const char *const kSuffixes[] = {"dor", "ia", "mark", "esse", "gard", "heim", "mont", "ava", "ora", "enn",
                                 "ford", "aska", "ino", "eth", "ugo", "ar", "ine", "ovia", "ath", "und"};
constexpr int kNameCount = 400; // prefixes x suffixes

// Distinct names for every index; 37 is prime to 400, so the shuffle is a permutation.
QString ZoneBaseName(int index)
{
    // Index 1 gives j = 37, so prefix 17 and suffix 1, "Maria"; index 401 gives the same j and
    // becomes "Maria 2".
    const int j = (index % kNameCount) * 37 % kNameCount;
    QString name = QString::fromLatin1(kPrefixes[j % 20]) + QString::fromLatin1(kSuffixes[j / 20]);
    if (index >= kNameCount)
        name += QLatin1Char(' ') + QString::number(index / kNameCount + 1);
    return name;
}

struct Grid
{
    const TMapSetParams &p;

    // Corner (i, j) is the upper left one of cell (i, j), so i runs to Columns and j to Rows
    // inclusive. The shift depends only on i, j and the parameters, so cells that share a corner
    // get the same point and no gap opens between them. Coordinates on the outer edge are not
    // shifted across it, which keeps the map's border straight. With CellWidth 80 the x shift is 0
    // to 20 less 10, thus -10 to 10.
    QPoint Corner(int i, int j) const
    {
        int x = i * p.CellWidth;
        int y = j * p.CellHeight;
        if (i > 0 && i < p.Columns)
            x += int(Mix(quint32(i), quint32(j), p.Seed) % quint32(p.CellWidth / 4 + 1)) - p.CellWidth / 8;
        if (j > 0 && j < p.Rows)
            y += int(Mix(quint32(j), quint32(i), p.Seed + 7) % quint32(p.CellHeight / 4 + 1)) - p.CellHeight / 8;
        return {x, y};
    }

    bool IsLand(int col, int row) const
    {
        // The cell's centre is scaled to -1..1 on both axes and tested against an ellipse, with up
        // to 0.35 of noise to roughen the shore. With 5 columns, column 0 has u = -0.8, whose term
        // is 0.89, so in a row where v is 0 it is land only if the noise stays below about 0.11.
        const double u = (col + 0.5) / p.Columns * 2.0 - 1.0;
        const double v = (row + 0.5) / p.Rows * 2.0 - 1.0;
        const double noise = double(Mix(quint32(col), quint32(row), p.Seed + 3) % 1000) / 1000.0 * 0.35;
        return u * u / 0.72 + v * v / 0.62 + noise < 1.0;
    }

    int Index(int col, int row) const { return row * p.Columns + col; }
};

QString ZoneName(const Grid &grid, int col, int row)
{
    const QString base = ZoneBaseName(grid.Index(col, row));
    static const QString seas[] = {QStringLiteral("Sea of "), QStringLiteral("Gulf of "), QStringLiteral("Bay of ")};
    return grid.IsLand(col, row) ? base : seas[grid.Index(col, row) % 3] + base;
}

void SaveBitmap(const QImage &image, const QString &fileName)
{
    if (!image.save(fileName, "BMP"))
        throw EFileError(QStringLiteral("Cannot write file \"%1\"").arg(fileName));
}


struct TileRect
{
    QRect Rect;
    int Column;
    int Row;
};

// The map's picture is cut into tiles of at most 500 pixels a side.
std::vector<TileRect> Tiles(const TMapSetParams &p)
{
    const int width = p.Columns * p.CellWidth;
    const int height = p.Rows * p.CellHeight;
    // The division rounds up: 1100 pixels need 3 columns, with edges at 0, 366, 733 and 1100. Each
    // tile ends where the next begins, so uneven sizes leave neither gap nor overlap. A small map
    // still gets 2 columns and 2 rows.
    const int columns = std::max(2, (width + 499) / 500);
    const int rows = std::max(2, (height + 499) / 500);
    std::vector<TileRect> tiles;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int x0 = width * c / columns;
            const int y0 = height * r / rows;
            const int x1 = width * (c + 1) / columns;
            const int y1 = height * (r + 1) / rows;
            tiles.push_back({QRect(x0, y0, x1 - x0, y1 - y0), c, r});
        }
    return tiles;
}

QString TileFileName(const TMapSetParams &p, const TileRect &tile)
{
    return QStringLiteral("%1%2%3.bmp").arg(p.Name).arg(QChar(u'A' + tile.Row % 26)).arg(tile.Column + 1);
}

// Value noise in [0, 1) on a lattice of `scale` pixels.
double Noise(int x, int y, int scale, quint32 seed)
{
    const int gx = x / scale;
    const int gy = y / scale;
    const double fx = double(x % scale) / scale;
    const double fy = double(y % scale) / scale;
    auto at = [seed](int i, int j) { return double(Mix(quint32(i), quint32(j), seed) % 1024) / 1024.0; };
    // Blends the four lattice values around the pixel, first along x, then along y. The weights
    // add up to 1, so the result keeps to the range of the lattice values.
    const double top = at(gx, gy) * (1 - fx) + at(gx + 1, gy) * fx;
    const double bottom = at(gx, gy + 1) * (1 - fx) + at(gx + 1, gy + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// The whole map as one 8-bit picture: shaded sea, land in greens and browns, a light
// coastline along the shores.
QImage TerrainPicture(const TMapSetParams &p)
{
    const Grid grid{p};
    const int width = p.Columns * p.CellWidth;
    const int height = p.Rows * p.CellHeight;
    // Which cells are land, as regions of the same outlines the map set lists.
    std::vector<TPolygonRegion> regions;
    regions.reserve(size_t(p.Columns * p.Rows));
    for (int row = 0; row < p.Rows; ++row)
        for (int col = 0; col < p.Columns; ++col)
            regions.emplace_back(std::vector<QPoint>{grid.Corner(col, row), grid.Corner(col + 1, row),
                                                     grid.Corner(col + 1, row + 1), grid.Corner(col, row + 1)});
    // The mask is finished before any pixel is coloured, because the shore test below looks up to
    // two pixels ahead, to the right and down.
    std::vector<uchar> land(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int col = std::min(p.Columns - 1, x / p.CellWidth);
            const int row = std::min(p.Rows - 1, y / p.CellHeight);
            // The division gives only the unshifted cell. Since corners move, the pixel may lie in
            // one of the eight cells around it, whose regions are tried; if none contains it, the
            // first guess stands.
            bool isLand = grid.IsLand(col, row);
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int c = col + dc;
                    const int r = row + dr;
                    if ((dr || dc) && c >= 0 && r >= 0 && c < p.Columns && r < p.Rows
                        && regions[size_t(r * p.Columns + c)].Contains(x, y))
                        isLand = grid.IsLand(c, r);
                }
            land[size_t(y) * size_t(width) + size_t(x)] = isLand ? 1 : 0;
        }
    }
    QImage picture(width, height, QImage::Format_Indexed8);
    picture.setColorTable(GeneratorBackgroundPalette());
    for (int y = 0; y < height; ++y) {
        uchar *out = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double n = Noise(x, y, 97, p.Seed) * 0.7 + Noise(x, y, 31, p.Seed + 1) * 0.3;
            if (!land[size_t(y) * size_t(width) + size_t(x)]) {
                out[x] = uchar(GeneratorSeaFirst + int(n * GeneratorShades));
                continue;
            }
            // Only land pixels turn into coast, when a sea pixel lies in the 5 by 5 square around
            // them. Places outside the picture do not count as sea, so the map's edge alone makes
            // no coastline.
            bool shore = false;
            for (int dy = -2; dy <= 2 && !shore; ++dy)
                for (int dx = -2; dx <= 2 && !shore; ++dx) {
                    const int xx = x + dx;
                    const int yy = y + dy;
                    shore = xx >= 0 && yy >= 0 && xx < width && yy < height
                         && !land[size_t(yy) * size_t(width) + size_t(xx)];
                }
            out[x] = shore ? GeneratorCoastIndex : uchar(GeneratorLandFirst + int(n * GeneratorShades));
        }
    }
    return picture;
}
} // namespace

QStringList GenerateMapSetLines(const TMapSetParams &p)
{
    const Grid grid{p};
    QStringList lines;
    // The background: tiles of one terrain picture, each its own bitmap and element.
    for (const TileRect &tile : Tiles(p)) {
        const QString file = TileFileName(p, tile);
        lines << QStringLiteral("Bitmap=") + file;
        lines << QStringLiteral("Element=%1:%2,%3").arg(file).arg(tile.Rect.x()).arg(tile.Rect.y());
    }

    // Zones must be written row by row, because neighbour fields and links refer to them by
    // Grid::Index, which counts in that order.
    for (int row = 0; row < p.Rows; ++row) {
        for (int col = 0; col < p.Columns; ++col) {
            const QPoint corners[4] = {grid.Corner(col, row), grid.Corner(col + 1, row),
                                       grid.Corner(col + 1, row + 1), grid.Corner(col, row + 1)};
            QString outline;
            for (const QPoint &c : corners)
                outline += QString::number(c.x()) + QLatin1Char(',') + QString::number(c.y()) + QLatin1Char(',');
            outline.chop(1);
            QString neighbors;
            // Neighbours above and below go into the zone's own field, those to the sides into the
            // Link lines further down. With 3 columns and 2 rows, zone 1 lists "4#" and appears in
            // Link=0,1 and Link=1,2.
            if (row > 0)
                neighbors += QString::number(grid.Index(col, row - 1)) + QLatin1Char('#');
            if (row + 1 < p.Rows)
                neighbors += QString::number(grid.Index(col, row + 1)) + QLatin1Char('#');
            lines << QStringLiteral("Zone=%1;%2;%3;%4").arg(outline, ZoneName(grid, col, row))
                                                       .arg(grid.IsLand(col, row) ? 0 : 1).arg(neighbors);
        }
    }
    for (int row = 0; row < p.Rows; ++row)
        for (int col = 0; col + 1 < p.Columns; ++col)
            lines << QStringLiteral("Link=%1,%2").arg(grid.Index(col, row)).arg(grid.Index(col + 1, row));
    return lines;
}

// Returns the file name without the folder. The map set names its bitmaps even when WriteBitmaps
// is off and none are written.
QString WriteMapSet(const QString &folder, const TMapSetParams &p)
{
    QDir().mkpath(folder);
    const QString fileName = p.Name + QStringLiteral(".mapset");
    WriteTextLines(QDir(folder).filePath(fileName), GenerateMapSetLines(p));
    if (p.WriteBitmaps) {
        const QImage terrain = TerrainPicture(p);
        for (const TileRect &tile : Tiles(p))
            SaveBitmap(terrain.copy(tile.Rect), QDir(folder).filePath(TileFileName(p, tile)));
    }
    return fileName;
}
