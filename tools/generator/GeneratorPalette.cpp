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
    for (int i = 10; i < 246; ++i)
        palette[i] = qRgb(i, i, i);
    palette[GeneratorSeaIndex] = qRgb(46, 92, 150);
    palette[GeneratorLandIndex] = qRgb(118, 150, 84);
    return palette;
}
