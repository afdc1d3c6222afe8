#pragma once

#include <QHash>
#include <QPoint>
#include <span>
#include <vector>

class TMapSet;

// The pieces of border that zones share, found from their outlines as they stand. Every edge
// of every outline is keyed by its two end points, unordered, so an edge two zones hold (in
// the same or the opposite direction, as SameEdge compares them) is one border edge with a
// zone on each side; an edge only one zone holds has the outside on its other side. An edge a
// zone holds twice (the cut that joins a hole to its outer ring) lies within the zone and is
// no border. A node is a point where the border edges do not simply run on: where other than
// two of them meet, or where the zones on their sides change. An arc is the chain of border
// edges from node to node with the same zones on each side; a closed border without a node
// (an island's coast) is one arc that starts and ends at its smallest point. Zones are
// numbered by their position in the list of outlines given. The cost is in proportion to the
// number of points: edges and points are found through hashes, never by comparing pairs.
class TSharedBorders
{
public:
    // The outside of the map, on the other side of an edge that one zone alone holds.
    static constexpr int kOutside = -1;

    struct TArc
    {
        // The zones on its two sides, the smaller first: kOutside, or a zone index. Edges that
        // three or more zones hold (zones that overlap) make arcs with more than two.
        std::vector<int> Zones;
        // Its points from one end to the other, in the direction the outline of its first
        // zone that is not the outside runs; a closed arc repeats its first point at the end.
        std::vector<QPoint> Points;
        bool Closed = false;
    };

    explicit TSharedBorders(std::span<const std::vector<QPoint>> outlines);
    // The zones of a map set, in map order.
    static TSharedBorders OfMapSet(const TMapSet &set);

    const std::vector<TArc> &Arcs() const { return m_arcs; }
    // The arcs that zones a and b share (a != b, either order), in the order of Arcs().
    std::vector<int> SharedArcs(int a, int b) const;
    // Every pair of zones that shares at least one arc, the smaller index first, in order.
    std::vector<std::pair<int, int>> NeighbourPairs() const;
    // The zones whose outlines hold the point as a vertex, in map order; empty when none.
    std::vector<int> ZonesAt(QPoint point) const;
    // Whether the point is a node of the borders.
    bool IsNode(QPoint point) const;

private:
    struct TEdge
    {
        QPoint P, Q;                   // P before Q in (x, y) order
        std::vector<int> Holders;      // a zone per time it holds the edge, in map order
        std::vector<bool> Forward;     // whether that outline runs from P to Q
        std::vector<int> Sides;        // the zones on its sides, as in TArc::Zones
        int Arc = -1;
    };
    struct TPoint
    {
        std::vector<int> Zones;        // zones holding the point, in map order, once each
        std::vector<int> Edges;        // border edges ending at it
    };

    int EdgeAfter(int edge, QPoint at) const;
    bool NodeAt(const TPoint &point) const;
    // Makes the arc of `firstEdge`, followed from it in the direction it is met in (P to Q
    // when `forward`).
    void FollowArc(int firstEdge, bool forward);

    std::vector<TEdge> m_edges;
    QHash<QPoint, TPoint> m_points;
    std::vector<TArc> m_arcs;
    QHash<quint64, std::vector<int>> m_arcsOfPair;
};
