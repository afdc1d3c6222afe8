#pragma once

#include <QImage>

// The seven pictures of the zone drawing, drawn here as 8-bit images in the colours of the
// main palette: factory, resources, the 320 x 128 unit strip (16 unit types by 8 force
// colours), capital flag, port, airfield and rocket.
struct TZoneIconSet
{
    QImage Factory;     // 20 x 16
    QImage Resources;   // 20 x 16
    QImage Units;       // 320 x 128
    QImage CapitalFlag; // 16 x 15
    QImage Port;        // 20 x 16
    QImage Airfield;    // 20 x 16
    QImage Rocket;      // 20 x 16
};

// `palette` is the 256-entry colour table the pictures are indexed into.
TZoneIconSet MakeZoneIcons(const QList<QRgb> &palette);

// Hands the set to the zone drawing.
void InstallZoneIcons(const TZoneIconSet &icons);
