#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A region picture like a province map: `regions` cells around seeded points (each pixel takes
// the colour of its nearest point, the points spread over a grid so that a pixel looks only at
// the points of the grid cells around it), every cell in a colour of its own. The same seed
// gives the same picture.
QImage GenerateRegionPicture(QSize size, int regions, quint32 seed);

// A coast for examples: the cells of a generated picture whose points lie outside an ellipse
// in the middle of the picture become one sea of colour kSeaColour, and the cell nearest the
// middle a lake of colour kLakeColour.
constexpr QRgb kSeaColour = 0xff2a5f9e;
constexpr QRgb kLakeColour = 0xff5b9bd5;
QImage GenerateCoastPicture(QSize size, int regions, quint32 seed);

// The colour of cell `index` of a generated picture: distinct for every index below 2^24.
QRgb RegionColour(int index);
