#pragma once

#include <QFont>

// The fonts of the map: the zone names of a bare map ("Arial", 8 points on the game's own
// platform) and the labels and marker counts of the scenario map ("Small Fonts", 7 points).
// Neither exists here; DejaVu Sans at the same pixel heights stands in for both.
inline QFont MapLabelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

inline QFont MapSmallFont()
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(9);
    return font;
}
