#pragma once

#include <QList>
#include <QRgb>

// Colours of the generated pictures: the twenty fixed colours of the main palette at 0-9 and
// 246-255, and map colours in between.
QList<QRgb> GeneratorBackgroundPalette();

// Shades of sea and land in the background, and the coastline.
constexpr int GeneratorShades = 32;
constexpr uchar GeneratorSeaFirst = 20;
constexpr uchar GeneratorLandFirst = 150;
constexpr uchar GeneratorCoastIndex = 214;
