#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

// One piece of border to simplify: its points from one end to the other (a closed piece
// repeats its first point at the end) and the positions among them that must stay, in
// ascending order; the two ends always stay.
struct TBorderChain
{
    std::vector<QPoint> Points;
    std::vector<int> Fixed;
};

// A segment that the simplified borders must not cross or touch other than at its ends.
struct TFixedSegment
{
    QPoint A, B;
};

// Simplifies every chain once, so the zones on both of its sides get the same points, and
// answers for each chain the positions of the points it keeps, in ascending order, both
// ends and every fixed point among them. Points where the chain runs straight on are
// dropped; with a tolerance above 0, each stretch between fixed points is simplified by
// Douglas-Peucker within that many pixels, and a closed chain keeps at least three points.
// No simplified segment may cross or touch another chain's, its own chain's or a fixed
// segment other than at a shared end: where one would, the stretch takes back the point of
// the original chain farthest from it, until none does (at worst the chain keeps all its
// corners). `bounds` is the area the points lie in, for the grid that finds neighbours.
std::vector<std::vector<int>> SimplifyBorders(const std::vector<TBorderChain> &chains,
                                              const std::vector<TFixedSegment> &fixedSegments, double tolerance,
                                              QSize bounds);
