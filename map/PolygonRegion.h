#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

// A polygon region filled with the alternate (even-odd) rule. A point lies inside when a
// ray from it to the left crosses the outline an odd number of times; edges are taken
// half-open, so the left and top edges of a rectangle lie inside and the right and bottom
// edges outside, as for the platform's regions.
class TPolygonRegion
{
public:
    TPolygonRegion() = default;
    explicit TPolygonRegion(const std::vector<QPoint> &points);

    bool Contains(int x, int y) const;
    bool IsEmpty() const { return m_edges.empty(); }

    // The pixel spans [first, second) of row y that lie inside, left to right.
    std::vector<std::pair<int, int>> RowSpans(int y) const;
    // The same into `spans`, reusing its memory and that of `scratch`.
    void RowSpans(int y, std::vector<std::pair<int, int>> &spans, std::vector<int> &scratch) const;

private:
    struct Edge
    {
        int yMin, yMax;   // rows yMin .. yMax-1 cross this edge
        double x0, slope; // x at row yMin and its change per row
    };
    std::vector<Edge> m_edges;
};
