#pragma once

#include "map/MapSet.h"

#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What a names file says of one colour of a region picture.
struct TZoneName
{
    QString Name;
    bool IsSea = false;
    int Line = 0; // its line in the names file (1-based)
};

// Names by colour (red, green and blue, without alpha).
using TZoneNames = QHash<QRgb, TZoneName>;

// Reads a names file: one line "RRGGBB;Name;Sea" per colour (six hexadecimal digits, a name
// without ";", and 1 for a sea zone or 0 for land); blank lines are passed over. Raises
// ELoadError naming the file and the line for a line that does not read, a name that holds
// ";", a name the map set file cannot hold, or a colour listed twice.
TZoneNames ParseZoneNames(QByteArrayView bytes, const QString &fileName);
// Raises EFileError when the file cannot be read, and as ParseZoneNames.
TZoneNames ReadZoneNames(const QString &fileName);

// Reads a region picture (PNG or BMP); raises EFileError naming the file and the reason.
QImage ReadRegionsPicture(const QString &fileName);

struct TImportedMap
{
    TMapSet Set;
    QStringList Warnings;
    // The background's tiles: 8-bit BMP files by file name, to be written beside the map set.
    std::vector<std::pair<QString, QByteArray>> Tiles;
};

// Makes a map set of a region picture: one zone per connected area of one colour, its outline
// along the pixels' edges (simplified within `tolerance` pixels, 0 for none, each shared border
// once for both its zones), named and flagged as sea from `names` (an unlisted colour gives the
// land zone "Zone N", N counting the zones from 1), and a link for every two zones that share a
// pixel edge. A colour in several areas gives a zone for each (the second and later named
// "Name 2", "Name 3" and so on) and a warning; so does a listed colour the picture lacks. The
// neighbour fields stay empty: the links make the neighbours of both zones.
TImportedMap ImportMap(const QImage &regions, const TZoneNames &names, double tolerance);

// Gives the map a background made from `picture`: reduced to the palette's middle entries
// (dithered when `dither` is set), cut into tiles of at most `tileSize` pixels a side named
// after the map set (`baseName`), with their Bitmap and Element lines at the top. A picture
// of another size than the map gets a warning. Raises EBraskError when it cannot be made.
void AddBackground(TImportedMap &map, const QImage &picture, QSize mapSize, const QString &baseName, int tileSize,
                   bool dither);

// Writes the map set and its tiles (into the map set's folder) all or nothing through the safe
// write, the map set's old version kept as fileName + ".bak". A field the map set file cannot
// hold raises EBraskError naming the line before anything is written. Answers a warning (empty
// when none) when the files were written but the backup could not take its name.
QString WriteImportedMap(const TImportedMap &map, const QString &fileName);
