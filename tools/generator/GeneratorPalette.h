#pragma once

#include <QList>
#include <QRgb>

// Colours of the generated pictures: the twenty fixed colours of the main palette at 0-9 and
// 246-255, and map colours in between.
QList<QRgb> GeneratorBackgroundPalette();

constexpr uchar GeneratorSeaIndex = 10;
constexpr uchar GeneratorLandIndex = 11;
