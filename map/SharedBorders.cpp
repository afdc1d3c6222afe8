#include "map/SharedBorders.h"

#include "map/MapSet.h"

#include <algorithm>

namespace {

bool Before(QPoint a, QPoint b)
{
    return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
}

quint64 PairKey(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return (quint64(quint32(a)) << 32) | quint32(b);
}

} // namespace

TSharedBorders::TSharedBorders(std::span<const std::vector<QPoint>> outlines)
{
    QHash<std::pair<QPoint, QPoint>, int> edgeIds;
    // Every edge of every outline in outline order, as (zone, edge, runs from P to Q).
    struct TStep
    {
        int Zone;
        int Edge;
        bool Forward;
    };
    std::vector<TStep> steps;
    for (size_t z = 0; z < outlines.size(); ++z) {
        const std::vector<QPoint> &points = outlines[z];
        const int zone = int(z);
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint p = points[i];
            const QPoint q = points[(i + 1) % points.size()];
            std::vector<int> &holders = m_points[p].Zones;
            if (holders.empty() || holders.back() != zone)
                holders.push_back(zone);
            if (p == q)
                continue;
            const bool forward = Before(p, q);
            const std::pair<QPoint, QPoint> key = forward ? std::pair(p, q) : std::pair(q, p);
            auto it = edgeIds.constFind(key);
            if (it == edgeIds.constEnd()) {
                it = edgeIds.insert(key, int(m_edges.size()));
                m_edges.push_back({key.first, key.second, {}, {}, {}, -1});
            }
            TEdge &edge = m_edges[size_t(*it)];
            edge.Holders.push_back(zone);
            edge.Forward.push_back(forward);
            steps.push_back({zone, *it, forward});
        }
    }

    // The sides of each edge: the zones that hold it an odd number of times (a zone holding
    // it twice has it within, as the cut to a hole), and the outside for an edge of one zone.
    for (size_t e = 0; e < m_edges.size(); ++e) {
        TEdge &edge = m_edges[e];
        const std::vector<int> &h = edge.Holders; // in map order, so a zone's entries stand together
        for (size_t i = 0; i < h.size();) {
            size_t j = i;
            while (j < h.size() && h[j] == h[i])
                ++j;
            if ((j - i) % 2 == 1)
                edge.Sides.push_back(h[i]);
            i = j;
        }
        if (edge.Sides.size() == 1)
            edge.Sides.insert(edge.Sides.begin(), kOutside);
        if (edge.Sides.empty())
            continue;
        m_points[edge.P].Edges.push_back(int(e));
        m_points[edge.Q].Edges.push_back(int(e));
    }

    // Arcs in the order their first zone's outline meets them, each in that outline's direction.
    for (const TStep &step : steps) {
        const TEdge &edge = m_edges[size_t(step.Edge)];
        if (edge.Arc >= 0 || !std::binary_search(edge.Sides.begin(), edge.Sides.end(), step.Zone))
            continue;
        FollowArc(step.Edge, step.Forward);
    }

    for (size_t a = 0; a < m_arcs.size(); ++a) {
        const std::vector<int> &zones = m_arcs[a].Zones;
        for (size_t i = 0; i < zones.size(); ++i)
            for (size_t j = i + 1; j < zones.size(); ++j)
                if (zones[i] != kOutside)
                    m_arcsOfPair[PairKey(zones[i], zones[j])].push_back(int(a));
    }
}

TSharedBorders TSharedBorders::OfMapSet(const TMapSet &set)
{
    std::vector<std::vector<QPoint>> outlines;
    outlines.reserve(size_t(set.ZoneCount()));
    for (int i = 0; i < set.ZoneCount(); ++i)
        outlines.push_back(set.Zone(i).Points);
    return TSharedBorders(outlines);
}

bool TSharedBorders::NodeAt(const TPoint &point) const
{
    if (point.Edges.empty())
        return false;
    if (point.Edges.size() != 2)
        return true;
    return m_edges[size_t(point.Edges[0])].Sides != m_edges[size_t(point.Edges[1])].Sides;
}

int TSharedBorders::EdgeAfter(int edge, QPoint at) const
{
    const std::vector<int> &edges = m_points.find(at)->Edges;
    return edges[0] == edge ? edges[1] : edges[0];
}

void TSharedBorders::FollowArc(int firstEdge, bool forward)
{
    const int arc = int(m_arcs.size());
    TArc result;
    result.Zones = m_edges[size_t(firstEdge)].Sides;
    const auto otherEnd = [this](int edge, QPoint from) {
        const TEdge &e = m_edges[size_t(edge)];
        return e.P == from ? e.Q : e.P;
    };
    const TEdge &first = m_edges[size_t(firstEdge)];
    const QPoint start = forward ? first.P : first.Q;
    std::vector<QPoint> &points = result.Points;
    points = {start, forward ? first.Q : first.P};
    m_edges[size_t(firstEdge)].Arc = arc;
    // Ahead, in the zone's direction, to a node or back to the first edge.
    int edge = firstEdge;
    while (!NodeAt(*m_points.find(points.back()))) {
        const int next = EdgeAfter(edge, points.back());
        if (next == firstEdge) {
            result.Closed = true;
            break;
        }
        m_edges[size_t(next)].Arc = arc;
        points.push_back(otherEnd(next, points.back()));
        edge = next;
    }
    if (result.Closed) {
        // points ends where it started: start at the smallest point instead.
        points.pop_back();
        const auto smallest = std::min_element(points.begin(), points.end(), Before);
        std::rotate(points.begin(), smallest, points.end());
        points.push_back(points.front());
    } else {
        // Behind, against the zone's direction, to a node.
        std::vector<QPoint> behind;
        QPoint at = start;
        edge = firstEdge;
        while (!NodeAt(*m_points.find(at))) {
            const int previous = EdgeAfter(edge, at);
            m_edges[size_t(previous)].Arc = arc;
            at = otherEnd(previous, at);
            behind.push_back(at);
            edge = previous;
        }
        points.insert(points.begin(), behind.rbegin(), behind.rend());
    }
    m_arcs.push_back(std::move(result));
}

std::vector<int> TSharedBorders::SharedArcs(int a, int b) const
{
    if (a == b)
        return {};
    return m_arcsOfPair.value(PairKey(a, b));
}

std::vector<std::pair<int, int>> TSharedBorders::NeighbourPairs() const
{
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(size_t(m_arcsOfPair.size()));
    for (auto it = m_arcsOfPair.cbegin(); it != m_arcsOfPair.cend(); ++it)
        pairs.emplace_back(int(it.key() >> 32), int(quint32(it.key())));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<int> TSharedBorders::ZonesAt(QPoint point) const
{
    const auto it = m_points.constFind(point);
    return it == m_points.constEnd() ? std::vector<int>() : it->Zones;
}

bool TSharedBorders::IsNode(QPoint point) const
{
    const auto it = m_points.constFind(point);
    return it != m_points.constEnd() && NodeAt(*it);
}
