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

    // One edge that rows cross (horizontal edges cross none).
    struct Edge
    {
        int yMin, yMax;   // rows yMin .. yMax-1 cross this edge
        double x0, slope; // x at row yMin and its change per row
    };
    // The edge from a to b; false for a horizontal one.
    static bool MakeEdge(QPoint a, QPoint b, Edge &edge);

private:
    std::vector<Edge> m_edges;
};

// The same region over an outline held elsewhere (a zone's points), which must outlive it:
// its edges are worked out from the points as each question is asked, so that a zone keeps
// only its points. The answers are those of a TPolygonRegion made from the same points.
class TOutlineRegion
{
public:
    explicit TOutlineRegion(const std::vector<QPoint> &points) : m_points(&points) {}

    bool Contains(int x, int y) const;
    bool IsEmpty() const;
    std::vector<std::pair<int, int>> RowSpans(int y) const;
    void RowSpans(int y, std::vector<std::pair<int, int>> &spans, std::vector<int> &scratch) const;

private:
    // Calls `edge` for each edge that row y crosses, in outline order.
    template <class F>
    void ForEachEdgeOfRow(int y, F &&edge) const;

    const std::vector<QPoint> *m_points;
};
