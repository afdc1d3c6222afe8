/*
 * Turns closed outlines into a graph of borders: numbered points, edges known by their two end
 * points, and arcs chained from edges with the same sides. FindEdges comes first and fills the
 * point, edge and side tables. The constructor then lists the border edges at each point, which
 * NodeAt and EdgeAfter read while FollowArc chains the arcs, and last sorts the zone pairs that
 * SharedArcs and NeighbourPairs look up. The outline function is called again in several passes
 * and must give the same points each time, because steps are matched to outline positions by
 * counting alone.
 */
#include "map/SharedBorders.h"

#include "map/MapSet.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Gives every edge one stored direction and every closed arc its starting point: (2,9) comes
// before (3,0), and (2,4) before (2,9).
bool Before(QPoint a, QPoint b)
{
    return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
}

// The smaller number goes into the upper 32 bits, so (7,3) and (3,7) both give 3 * 2^32 + 7.
quint64 PairKey(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return (quint64(quint32(a)) << 32) | quint32(b);
}

// Turns counts into the start of each item's entries, with the end of the last one after them.
void CountsToStarts(std::vector<int> &counts)
{
    int start = 0;
    // Each count is replaced by the sum of those before it: {2, 0, 3} becomes {0, 2, 2}, and the
    // push below adds 5. An item without entries has the same start as the next.
    for (int &count : counts)
        start += std::exchange(count, start);
    counts.push_back(start);
}

} // namespace

// The lambda hands out views of the caller's vectors. Only construction uses it, so the outlines
// need not outlive the constructor.
TSharedBorders::TSharedBorders(std::span<const std::vector<QPoint>> outlines)
    : TSharedBorders(int(outlines.size()), [outlines](int zone) {
          const std::vector<QPoint> &points = outlines[size_t(zone)];
          return std::span<const QPoint>(points.data(), points.size());
      })
{
}

// The function holds the set by reference, so the set must outlive it and stay unchanged while the
// tables are built.
TSharedBorders::TOutlines TSharedBorders::OutlinesOf(const TMapSet &set)
{
    return [&set](int zone) {
        const auto &points = set.Zone(zone).Points;
        return std::span<const QPoint>(points.data(), size_t(points.size()));
    };
}

TSharedBorders TSharedBorders::OfMapSet(const TMapSet &set)
{
    return TSharedBorders(set.ZoneCount(), OutlinesOf(set));
}

std::vector<std::pair<int, int>> TSharedBorders::NeighbourPairsOf(const TMapSet &set)
{
    // Every edge of an arc has the arc's sides, and every border edge lies in an arc: the
    // pairs of the edges' sides are those of the arcs.
    TSharedBorders edges;
    edges.FindEdges(set.ZoneCount(), OutlinesOf(set));
    std::vector<std::pair<int, int>> pairs;
    for (int e = 0; e < int(edges.m_edges.size()); ++e) {
        // Sides are ascending and kOutside is -1, so only the first can be the outside and testing
        // zones[i] is enough: {-1, 4} gives no pair, {2, 5, 9} gives (2,5), (2,9) and (5,9).
        const std::span<const int> zones = edges.Sides(e);
        for (size_t i = 0; i < zones.size(); ++i)
            for (size_t j = i + 1; j < zones.size(); ++j)
                if (zones[i] != kOutside)
                    pairs.emplace_back(zones[i], zones[j]);
    }
    // Releases the edge tables before the sort; only the pairs are needed from here.
    edges = TSharedBorders();
    // A pair occurs once for each edge it shares; sorting puts the repeats side by side, where
    // unique can drop them.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

// On return m_zoneStart still holds plain counts; the constructor turns them into starts before
// anything reads them as such.
std::vector<int> TSharedBorders::FindEdges(int zoneCount, const TOutlines &outline)
{
    size_t visits = 0;
    for (int z = 0; z < zoneCount; ++z)
        visits += outline(z).size();

    // Every point and every edge by number, and every edge of every outline in outline order
    // as a step: its edge's number times two, plus one when the outline runs from Q to P (-1
    // where a point repeats).
    QHash<quint64, int> edgeIds;
    std::vector<int> steps;
    steps.reserve(visits);
    std::vector<int> lastZone; // the zone that last held each point, for the count of zones at it
    const auto pointId = [&](QPoint p) {
        const auto it = m_pointIds.constFind(p);
        if (it != m_pointIds.constEnd())
            return *it;
        // The three lists below grow together, so one number indexes them all.
        const int id = int(m_pointAt.size());
        m_pointIds.insert(p, id);
        m_pointAt.push_back(p);
        m_zoneStart.push_back(0);
        lastZone.push_back(-1);
        return id;
    };
    for (int z = 0; z < zoneCount; ++z) {
        const std::span<const QPoint> points = outline(z);
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint p = points[i];
            // The last point joins back to the first. An outline of a single point yields p == q
            // and so no edge.
            const QPoint q = points[(i + 1) % points.size()];
            const int pid = pointId(p);
            // An outline may pass through a point more than once, as at a cut to a hole; the zone
            // is still counted there once.
            if (lastZone[size_t(pid)] != z) {
                lastZone[size_t(pid)] = z;
                ++m_zoneStart[size_t(pid)];
            }
            if (p == q) {
                // The placeholder keeps one step for each outline point, which the later passes
                // rely on when they advance through both together.
                steps.push_back(-1);
                continue;
            }
            const int qid = pointId(q);
            const bool forward = Before(p, q);
            // The end points are stored in Before order whichever way the outline runs. Running
            // from (5,0) to (2,0) along edge 3, P is (2,0) and the step is 3 * 2 + 1 = 7.
            const int from = forward ? pid : qid, to = forward ? qid : pid;
            auto it = edgeIds.constFind(PairKey(from, to));
            if (it == edgeIds.constEnd()) {
                it = edgeIds.insert(PairKey(from, to), int(m_edges.size()));
                m_edges.push_back({from, to, -1});
            }
            steps.push_back(*it * 2 + (forward ? 0 : 1));
        }
    }
    // The later tables go by edge number alone, so the hash's memory is given back before they are
    // built.
    QHash<quint64, int>().swap(edgeIds);
    m_pointAt.shrink_to_fit();
    m_edges.shrink_to_fit();

    // The sides of each edge: the zones that hold it an odd number of times (a zone holding
    // it twice has it within, as the cut to a hole), and the outside for an edge of one zone.
    // The holders of each edge come in map order, so a zone's entries stand together.
    {
        std::vector<int> holderStart(m_edges.size(), 0);
        // Halving a step drops its direction bit and leaves the edge number.
        for (const int step : steps)
            if (step >= 0)
                ++holderStart[size_t(step / 2)];
        CountsToStarts(holderStart);
        std::vector<int> holders(size_t(holderStart.back()));
        // The next free slot of each edge; it moves on as holders are written, while holderStart
        // keeps the limits.
        std::vector<int> next(holderStart.begin(), holderStart.end() - 1);
        size_t s = 0;
        for (int z = 0; z < zoneCount; ++z)
            for (size_t i = 0, n = outline(z).size(); i < n; ++i, ++s)
                if (steps[s] >= 0)
                    holders[size_t(next[size_t(steps[s] / 2)]++)] = z;
        m_sideStart.reserve(m_edges.size() + 1);
        m_sides.reserve(m_edges.size() * 2);
        for (size_t e = 0; e < m_edges.size(); ++e) {
            m_sideStart.push_back(int(m_sides.size()));
            const auto first = holders.begin() + holderStart[e], last = holders.begin() + holderStart[e + 1];
            for (auto i = first; i != last;) {
                const auto j = std::find_if(i, last, [zone = *i](int h) { return h != zone; });
                // Holders {3, 3, 7} are a run of two and a run of one: zone 3 has the edge within
                // it, and zone 7 is the only side.
                if ((j - i) % 2 == 1)
                    m_sides.push_back(*i);
                i = j;
            }
            // The outside goes in front of the single zone, which keeps the sides ascending. An
            // edge with no side left stays empty, and that is how the rest of the code knows it is
            // no border.
            if (m_sides.size() - size_t(m_sideStart.back()) == 1)
                m_sides.insert(m_sides.end() - 1, kOutside);
        }
        m_sideStart.push_back(int(m_sides.size()));
    }

    return steps;
}

TSharedBorders::TSharedBorders(int zoneCount, const TOutlines &outline)
{
    std::vector<int> steps = FindEdges(zoneCount, outline);

    // The zones at each point, in map order.
    CountsToStarts(m_zoneStart);
    m_zoneStart.shrink_to_fit();
    m_zones.resize(size_t(m_zoneStart.back()));
    {
        std::vector<int> next(m_zoneStart.begin(), m_zoneStart.end() - 1);
        // The same once-per-zone rule as in FindEdges; the slots were sized by that count, so the
        // two must agree.
        std::vector<int> lastZone(m_pointAt.size(), -1);
        for (int z = 0; z < zoneCount; ++z)
            for (const QPoint p : outline(z)) {
                const size_t id = size_t(m_pointIds.value(p));
                if (std::exchange(lastZone[id], z) != z)
                    m_zones[size_t(next[id]++)] = z;
            }
    }

    // The border edges at each point.
    m_edgeStart.reserve(m_pointAt.size() + 1);
    // The reserve above leaves room for the extra end entry that CountsToStarts adds.
    m_edgeStart.assign(m_pointAt.size(), 0);
    // Edges without sides are left out here and in the fill below; both loops need the same test
    // for the slots to match.
    for (size_t e = 0; e < m_edges.size(); ++e)
        if (!Sides(int(e)).empty()) {
            ++m_edgeStart[size_t(m_edges[e].P)];
            ++m_edgeStart[size_t(m_edges[e].Q)];
        }
    CountsToStarts(m_edgeStart);
    m_pointEdges.resize(size_t(m_edgeStart.back()));
    {
        std::vector<int> next(m_edgeStart.begin(), m_edgeStart.end() - 1);
        for (size_t e = 0; e < m_edges.size(); ++e)
            if (!Sides(int(e)).empty()) {
                m_pointEdges[size_t(next[size_t(m_edges[e].P)]++)] = int(e);
                m_pointEdges[size_t(next[size_t(m_edges[e].Q)]++)] = int(e);
            }
    }

    // Arcs in the order their first zone's outline meets them, each in that outline's direction.
    std::vector<QPoint> points;
    size_t s = 0;
    for (int z = 0; z < zoneCount; ++z)
        for (size_t i = 0, n = outline(z).size(); i < n; ++i, ++s) {
            if (steps[s] < 0)
                continue;
            const int e = steps[s] / 2;
            const std::span<const int> sides = Sides(e);
            // A zone that holds the edge twice walks over it without being on its side, so the arc
            // waits for a zone that is. The search relies on the sides being ascending.
            if (m_edges[size_t(e)].Arc >= 0 || !std::binary_search(sides.begin(), sides.end(), z))
                continue;
            FollowArc(e, steps[s] % 2 == 0, points);
        }
    std::vector<int>().swap(steps);
    m_arcs.shrink_to_fit();
    m_arcPoints.shrink_to_fit();

    // Counts the pairs first so the table is reserved at its exact size: sides {2, 5, 9} add 2 + 1
    // + 0 = 3, sides {-1, 4} add none.
    size_t pairs = 0;
    for (const TArcEntry &arc : m_arcs) {
        const std::span<const int> zones = Sides(arc.Edge);
        for (size_t i = 0; i < zones.size(); ++i)
            if (zones[i] != kOutside)
                pairs += zones.size() - i - 1;
    }
    m_arcsOfPairs.reserve(pairs);
    for (size_t a = 0; a < m_arcs.size(); ++a) {
        const std::span<const int> zones = Sides(m_arcs[a].Edge);
        for (size_t i = 0; i < zones.size(); ++i)
            for (size_t j = i + 1; j < zones.size(); ++j)
                if (zones[i] != kOutside)
                    m_arcsOfPairs.push_back({zones[i], zones[j], int(a)});
    }
    // Order by A, B and then arc is what SharedArcs' binary search and NeighbourPairs' check
    // against the last pair depend on.
    std::sort(m_arcsOfPairs.begin(), m_arcsOfPairs.end());
}

// A view into m_sides, empty for an edge within a zone. The end entry after the last edge makes
// the subtraction work for that edge too.
std::span<const int> TSharedBorders::Sides(int edge) const
{
    const int first = m_sideStart[size_t(edge)];
    return {m_sides.data() + first, size_t(m_sideStart[size_t(edge) + 1] - first)};
}

bool TSharedBorders::NodeAt(int point) const
{
    const int first = m_edgeStart[size_t(point)], count = m_edgeStart[size_t(point) + 1] - first;
    // No border edge ends here: only cuts within zones touch the point.
    if (count == 0)
        return false;
    if (count != 2)
        return true;
    // With two edges the border runs on if both have the same sides. The lists are ascending, so
    // comparing them in order is enough.
    return !std::ranges::equal(Sides(m_pointEdges[size_t(first)]), Sides(m_pointEdges[size_t(first) + 1]));
}

// Only meaningful at a point where exactly two border edges end, so callers ask NodeAt first.
int TSharedBorders::EdgeAfter(int edge, int at) const
{
    const int *edges = m_pointEdges.data() + m_edgeStart[size_t(at)];
    return edges[0] == edge ? edges[1] : edges[0];
}

// Numbers every edge it passes with the new arc, so the constructor's walk skips them later. The
// first edge must be a border edge that has no arc yet.
void TSharedBorders::FollowArc(int firstEdge, bool forward, std::vector<QPoint> &points)
{
    const int arc = int(m_arcs.size());
    const auto otherEnd = [this](int edge, int from) {
        const TEdge &e = m_edges[size_t(edge)];
        return e.P == from ? e.Q : e.P;
    };
    const TEdge &first = m_edges[size_t(firstEdge)];
    const int start = forward ? first.P : first.Q;
    int end = forward ? first.Q : first.P;
    points.assign({m_pointAt[size_t(start)], m_pointAt[size_t(end)]});
    m_edges[size_t(firstEdge)].Arc = arc;
    bool closed = false;
    // Ahead, in the zone's direction, to a node or back to the first edge.
    int edge = firstEdge;
    while (!NodeAt(end)) {
        const int next = EdgeAfter(edge, end);
        // Coming back to the first edge means no node was met all the way round.
        if (next == firstEdge) {
            closed = true;
            break;
        }
        m_edges[size_t(next)].Arc = arc;
        end = otherEnd(next, end);
        points.push_back(m_pointAt[size_t(end)]);
        edge = next;
    }
    if (closed) {
        // points ends where it started: start at the smallest point instead.
        points.pop_back();
        // The start no longer depends on where the outline began: (4,0), (4,4), (0,4), (0,0)
        // becomes (0,0), (4,0), (4,4), (0,4), and the push below repeats (0,0).
        const auto smallest = std::min_element(points.begin(), points.end(), Before);
        std::rotate(points.begin(), smallest, points.end());
        points.push_back(points.front());
    } else {
        // Behind, against the zone's direction, to a node: put after the points ahead as met,
        // then turned round and moved to the front.
        const size_t ahead = points.size();
        int at = start;
        edge = firstEdge;
        while (!NodeAt(at)) {
            const int previous = EdgeAfter(edge, at);
            m_edges[size_t(previous)].Arc = arc;
            at = otherEnd(previous, at);
            points.push_back(m_pointAt[size_t(at)]);
            edge = previous;
        }
        // If the points ahead are B, C, D and those met behind are A, Z, the list B C D A Z
        // becomes B C D Z A here and Z A B C D after the rotation.
        std::reverse(points.begin() + qsizetype(ahead), points.end());
        std::rotate(points.begin(), points.begin() + qsizetype(ahead), points.end());
    }
    // Any edge of the chain could stand for the arc, since all have the same sides. The start is
    // read before the points are appended.
    m_arcs.push_back({firstEdge, int(m_arcPoints.size()), closed});
    m_arcPoints.insert(m_arcPoints.end(), points.begin(), points.end());
}

TSharedBorders::TArc TSharedBorders::Arc(int index) const
{
    const TArcEntry &entry = m_arcs[size_t(index)];
    // An arc's points end where the next arc's start; the last arc's run to the end of the table.
    // The index is not checked.
    const size_t end = size_t(index) + 1 < m_arcs.size() ? size_t(m_arcs[size_t(index) + 1].Points) : m_arcPoints.size();
    const std::span<const int> zones = Sides(entry.Edge);
    return {std::vector<int>(zones.begin(), zones.end()),
            std::vector<QPoint>(m_arcPoints.begin() + entry.Points, m_arcPoints.begin() + qsizetype(end)), entry.Closed};
}

std::vector<TSharedBorders::TArc> TSharedBorders::Arcs() const
{
    std::vector<TArc> arcs;
    arcs.reserve(m_arcs.size());
    for (int i = 0; i < ArcCount(); ++i)
        arcs.push_back(Arc(i));
    return arcs;
}

std::vector<int> TSharedBorders::SharedArcs(int a, int b) const
{
    if (a == b)
        return {};
    if (a > b)
        std::swap(a, b);
    std::vector<int> arcs;
    // INT_MIN sorts before every arc number, so the search lands on the pair's first entry. The
    // outside is in no stored pair, so asking with kOutside finds nothing.
    for (auto it = std::lower_bound(m_arcsOfPairs.begin(), m_arcsOfPairs.end(), TPairArc{a, b, INT_MIN});
         it != m_arcsOfPairs.end() && it->A == a && it->B == b; ++it)
        arcs.push_back(it->Arc);
    return arcs;
}

std::vector<std::pair<int, int>> TSharedBorders::NeighbourPairs() const
{
    std::vector<std::pair<int, int>> pairs;
    for (const TPairArc &entry : m_arcsOfPairs)
        if (pairs.empty() || pairs.back() != std::pair(entry.A, entry.B))
            pairs.emplace_back(entry.A, entry.B);
    return pairs;
}

// Counts every outline vertex, also one that only a cut within the zone touches.
std::vector<int> TSharedBorders::ZonesAt(QPoint point) const
{
    const auto it = m_pointIds.constFind(point);
    if (it == m_pointIds.constEnd())
        return {};
    return std::vector<int>(m_zones.begin() + m_zoneStart[size_t(*it)], m_zones.begin() + m_zoneStart[size_t(*it) + 1]);
}

// A point that is no outline's vertex is not a node, even if it lies on an edge.
bool TSharedBorders::IsNode(QPoint point) const
{
    const auto it = m_pointIds.constFind(point);
    return it != m_pointIds.constEnd() && NodeAt(*it);
}
