#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QRgb>

// The pictures the zone drawing puts on the map, drawn here and stored as 8-bit images with
// the given colour table (the main palette).
struct TZoneIcons
{
    QImage Factory;     // 20 x 16
    QImage Resources;   // 20 x 16
    QImage Units;       // 320 x 128: 16 unit pictures of 20 x 16 in a row, 8 rows of colours
    QImage CapitalFlag; // 16 x 15 (stored 16 wide)
    QImage Port;        // 20 x 16
    QImage AirStrip;    // 20 x 16
    QImage Rocket;      // 20 x 16
};

TZoneIcons DrawZoneIcons(const QList<QRgb> &colorTable);
// The main window's icon.
QIcon EditorWindowIcon();
