#include "tools/generator/Generator.h"

#include "map/MapSetFile.h"
#include "model/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSave.h"
#include "tools/generator/GeneratorPalette.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// A small deterministic hash, so that output does not depend on the library's distributions.
quint32 Mix(quint32 a, quint32 b, quint32 c)
{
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
    const int j = (index % kNameCount) * 37 % kNameCount;
    QString name = QString::fromLatin1(kPrefixes[j % 20]) + QString::fromLatin1(kSuffixes[j / 20]);
    if (index >= kNameCount)
        name += QLatin1Char(' ') + QString::number(index / kNameCount + 1);
    return name;
}

struct Grid
{
    const TMapSetParams &p;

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

QImage PlainBitmap(int width, int height, uchar index)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(GeneratorBackgroundPalette());
    image.fill(index);
    return image;
}

void SaveBitmap(const QImage &image, const QString &fileName)
{
    if (!image.save(fileName, "BMP"))
        throw EFileError(QStringLiteral("Cannot write file \"%1\"").arg(fileName));
}

} // namespace

QStringList GenerateMapSetLines(const TMapSetParams &p)
{
    const Grid grid{p};
    QStringList lines;
    const QString sea = p.Name + QStringLiteral("Sea.bmp");
    const QString land = p.Name + QStringLiteral("Land.bmp");
    lines << QStringLiteral("Bitmap=") + sea << QStringLiteral("Bitmap=") + land;
    lines << QStringLiteral("Element=%1:0,0").arg(sea);
    for (int row = 0; row < p.Rows; ++row)
        for (int col = 0; col < p.Columns; ++col)
            if (grid.IsLand(col, row))
                lines << QStringLiteral("Element=%1:%2,%3").arg(land).arg(col * p.CellWidth).arg(row * p.CellHeight);

    for (int row = 0; row < p.Rows; ++row) {
        for (int col = 0; col < p.Columns; ++col) {
            const QPoint corners[4] = {grid.Corner(col, row), grid.Corner(col + 1, row),
                                       grid.Corner(col + 1, row + 1), grid.Corner(col, row + 1)};
            QString outline;
            for (const QPoint &c : corners)
                outline += QString::number(c.x()) + QLatin1Char(',') + QString::number(c.y()) + QLatin1Char(',');
            outline.chop(1);
            QString neighbors;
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

QString WriteMapSet(const QString &folder, const TMapSetParams &p)
{
    QDir().mkpath(folder);
    const QString fileName = p.Name + QStringLiteral(".mapset");
    WriteTextLines(QDir(folder).filePath(fileName), GenerateMapSetLines(p));
    if (p.WriteBitmaps) {
        SaveBitmap(PlainBitmap(p.Columns * p.CellWidth, p.Rows * p.CellHeight, GeneratorSeaIndex),
                   QDir(folder).filePath(p.Name + QStringLiteral("Sea.bmp")));
        SaveBitmap(PlainBitmap(p.CellWidth, p.CellHeight, GeneratorLandIndex),
                   QDir(folder).filePath(p.Name + QStringLiteral("Land.bmp")));
    }
    return fileName;
}
