#pragma once

#include "model/text/AnsiText.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

// A map set of `zones` thin columns (4 pixels wide, 6 apart) as tall as the map, over one
// 16 x 16 8-bit element of colour 30 (grey i at every other index i) whose top lies at `elementY`, written into the folder
// with its bitmap; answers the map set's file name.
inline QString TallColumnsMap(const QTemporaryDir &dir, int zones, int elementY)
{
    QImage tile(16, 16, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(i, i, i);
    colours[30] = qRgb(200, 100, 50);
    tile.setColorTable(colours);
    tile.fill(30);
    tile.save(dir.filePath(QStringLiteral("tile.bmp")), "BMP");
    QStringList lines{QStringLiteral("Bitmap=tile.bmp"), QStringLiteral("Element=tile.bmp:0,%1").arg(elementY)};
    const int bottom = elementY + 16;
    for (int i = 0; i < zones; ++i)
        lines << QStringLiteral("Zone=%1,0,%2,0,%2,%3,%1,%3;Z%4;0;").arg(6 * i).arg(6 * i + 4).arg(bottom).arg(i);
    const QString file = dir.filePath(QStringLiteral("tall%1.mapset").arg(elementY));
    WriteTextLines(file, lines);
    return file;
}
