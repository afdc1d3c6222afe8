#pragma once

#include <QHash>
#include <QPoint>
#include <functional>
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
    // The zones of a map set, in map order, read where the map set holds them.
    static TSharedBorders OfMapSet(const TMapSet &set);
    // NeighbourPairs() of the map set's zones, found from the edges alone, without the arcs
    // and the tables they are followed through: for a caller that needs nothing else.
    static std::vector<std::pair<int, int>> NeighbourPairsOf(const TMapSet &set);

    int ArcCount() const { return int(m_arcs.size()); }
    // Arc `index` (0 to ArcCount() - 1), made from the tables it is kept in.
    TArc Arc(int index) const;
    // Every arc, in order, made afresh.
    std::vector<TArc> Arcs() const;
    // The arcs that zones a and b share (a != b, either order), in the order of Arcs().
    std::vector<int> SharedArcs(int a, int b) const;
    // Every pair of zones that shares at least one arc, the smaller index first, in order.
    std::vector<std::pair<int, int>> NeighbourPairs() const;
    // The zones whose outlines hold the point as a vertex, in map order; empty when none.
    std::vector<int> ZonesAt(QPoint point) const;
    // Whether the point is a node of the borders.
    bool IsNode(QPoint point) const;

private:
    // The tables are flat: the entries of item i of a list lie from Start[i] to Start[i + 1]
    // of its values, so that a map's borders take a few integers per point and per edge.
    struct TEdge
    {
        int P, Q;     // its end points, by number; P before Q in (x, y) order
        int Arc = -1;
    };
    struct TArcEntry
    {
        int Edge;     // its first edge, whose sides are the arc's zones
        int Points;   // where its points start in m_arcPoints
        bool Closed;
    };

    using TOutlines = std::function<std::span<const QPoint>(int)>;
    TSharedBorders() = default;
    TSharedBorders(int zoneCount, const TOutlines &outline);
    static TOutlines OutlinesOf(const TMapSet &set);
    // Numbers the points and the edges, counts the zones at each point and finds each edge's
    // sides; answers each outline's steps in order (an edge's number times two, plus one when
    // the outline runs from Q to P; -1 where a point repeats).
    std::vector<int> FindEdges(int zoneCount, const TOutlines &outline);
    std::span<const int> Sides(int edge) const;
    bool NodeAt(int point) const;
    int EdgeAfter(int edge, int at) const;
    // Makes the arc of `firstEdge`, followed from it in the direction it is met in (P to Q
    // when `forward`), its points put together in `points`.
    void FollowArc(int firstEdge, bool forward, std::vector<QPoint> &points);

    QHash<QPoint, int> m_pointIds;
    std::vector<QPoint> m_pointAt;                // by number
    std::vector<int> m_zoneStart, m_zones;        // zones holding each point, in map order, once each
    std::vector<int> m_edgeStart, m_pointEdges;   // border edges ending at each point
    std::vector<TEdge> m_edges;
    std::vector<int> m_sideStart, m_sides;        // the zones on each edge's sides, as in TArc::Zones
    std::vector<TArcEntry> m_arcs;
    std::vector<QPoint> m_arcPoints;
    // Each pair of an arc's zones (A < B) with the arc, in order.
    struct TPairArc
    {
        int A, B, Arc;
        auto operator<=>(const TPairArc &) const = default;
    };
    std::vector<TPairArc> m_arcsOfPairs;
};
