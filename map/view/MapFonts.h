#pragma once

#include <QFont>

// The fonts of the map: the zone names of a bare map ("Arial", 8 points on the game's own
// platform) and the labels and marker counts of the scenario map ("Small Fonts", 7 points).
// Neither exists here; DejaVu Sans at the same pixel heights stands in for both.
// Made once: every frame draws thousands of texts with them.
inline const QFont &MapLabelFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        return f;
    }();
    return font;
}

inline const QFont &MapSmallFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans Condensed"));
        f.setPixelSize(9);
        return f;
    }();
    return font;
}

inline const QFont &MapSmallUnderlinedFont()
{
    static const QFont font = [] {
        QFont f = MapSmallFont();
        f.setUnderline(true);
        return f;
    }();
    return font;
}
