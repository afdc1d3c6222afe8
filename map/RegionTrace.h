#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <utility>
#include <vector>

// One connected area of one colour in a region picture (pixels joined through their sides,
// not their corners).
struct TTracedArea
{
    QRgb Color = 0;      // red, green and blue; the picture's alpha is not looked at
    QPoint FirstPixel;   // its first pixel in reading order: the top row, then the leftmost
    qint64 PixelCount = 0;
    // Its outline along the pixels' edges (integer corners), starting at the top left corner
    // of FirstPixel. Each hole is joined to the ring around it by a cut that runs there and
    // back, so the even-odd rule fills exactly the area's pixels.
    std::vector<QPoint> Outline;
};

struct TTracedRegions
{
    std::vector<TTracedArea> Areas; // in the order of their first pixels
    // Every pair of areas that shares at least one pixel edge, the smaller index first, in
    // ascending order; areas that touch only at a corner are not neighbours.
    std::vector<std::pair<int, int>> Neighbours;
};

// Finds the areas of a picture and traces their outlines through one border graph: its nodes
// are the points where three or more areas (the outside of the picture counts as one) meet,
// its arcs the borders between them, and each area's rings are made of the arcs around it.
// So two neighbours' outlines hold the same points along the border they share, every point
// where the area on the other side changes is a vertex of both, and each arc is simplified
// once (within `tolerance` pixels, 0 for none) for both sides, without any outline crossing
// itself or another. The cost is in proportion to the number of pixels.
TTracedRegions TraceRegions(const QImage &picture, double tolerance);
