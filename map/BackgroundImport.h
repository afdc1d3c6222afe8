#pragma once

#include "map/MapSet.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>
#include <utility>
#include <vector>

// One background bitmap of a map made from a picture: its file name, where its top-left corner
// lies on the map, and its pixels.
struct TBackgroundTile
{
    QString FileName;
    QPoint Origin;
    QImage Image; // Format_Indexed8 with the background's 256-entry palette
};

// A picture reduced to the palette's 236 middle entries and cut into tiles that share it.
struct TReducedBackground
{
    // 256 entries: the system's fixed colours at 0 to 9 and 246 to 255, the picture's colours
    // from 10 on; middle entries the picture does not need are a grey ramp.
    QVector<QRgb> Palette;
    // In reading order: rows of tiles from the top, each from left to right.
    std::vector<TBackgroundTile> Tiles;
};

// Reduces the picture to the 236 middle palette entries and cuts it into tiles of at most
// tileSize a side, named after the map set (baseName, e.g. "Europe" -> "Europe_0_0.bmp" ...,
// the tile's column then its row). A picture of at most 236 colours keeps them exactly; one of
// more is reduced by median cut, with Floyd-Steinberg dithering when `dither` is set. Raises
// EBraskError on failure.
TReducedBackground ReduceBackground(const QImage &picture, const QString &baseName, int tileSize, bool dither);
// Adds the Bitmap and Element lines of the tiles to the map set (at the top, in the order the
// format wants).
void AddBackgroundLines(TMapSet &set, const TReducedBackground &background);
// The tiles' bytes as 8-bit BMP files, by file name, for the caller to write together with the
// map set.
std::vector<std::pair<QString, QByteArray>> BackgroundTileFiles(const TReducedBackground &background);
