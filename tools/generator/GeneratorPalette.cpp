/*
 * Fills all 256 entries in layers, where later assignments replace earlier ones, so the order of
 * the steps matters.
 */
#include "tools/generator/GeneratorPalette.h"

QList<QRgb> GeneratorBackgroundPalette()
{
    static const QRgb fixed[20] = {
        qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0), qRgb(0, 0, 128),
        qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192), qRgb(192, 220, 192), qRgb(166, 202, 240),
        qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),
        qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QList<QRgb> palette(256);
    for (int i = 0; i < 10; ++i) {
        palette[i] = fixed[i];
        palette[246 + i] = fixed[10 + i];
    }
    // Greys give every index between the fixed colours a defined value before the map colours are
    // laid over some of them.
    for (int i = 10; i < 246; ++i)
        palette[i] = qRgb(i, i, i);
    // Two ramps from dark to light: sea ends at index 51 with (69, 140, 200), land at 181 with
    // (189, 190, 101).
    for (int i = 0; i < GeneratorShades; ++i) {
        palette[GeneratorSeaFirst + i] = qRgb(38 + i, 78 + i * 2, 138 + i * 2);
        palette[GeneratorLandFirst + i] = qRgb(96 + i * 3, 128 + i * 2, 70 + i);
    }
    palette[GeneratorCoastIndex] = qRgb(222, 210, 160);
    // Colours the scenario drawing takes from the map's palette: nation colours 1, 3 and 7,
    // the minor nations, arctic seas and the land and sea outlines.
    palette[16] = qRgb(255, 140, 0);
    // These single entries must stay outside 20-51, 150-181 and 214, or they would show up as
    // specks in the terrain.
    palette[77] = qRgb(128, 128, 0);
    palette[144] = qRgb(150, 150, 150);
    palette[244] = qRgb(205, 190, 150);
    palette[106] = qRgb(235, 245, 255);
    palette[62] = qRgb(40, 90, 40);
    palette[218] = qRgb(20, 40, 110);
    return palette;
}
