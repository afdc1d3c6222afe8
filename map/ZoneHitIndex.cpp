#include "map/ZoneHitIndex.h"

#include "map/ZoneGraph.h"

#include <algorithm>
#include <climits>

namespace {

// Whether a zone's bounds can hold any point: an empty rectangle (a zone of fewer than two
// distinct columns or rows, or one without points) is never hit.
bool CanBeHit(const TBounds &b)
{
    return b.Left < b.Right && b.Top < b.Bottom;
}

} // namespace

void TZoneHitIndex::Clear()
{
    m_edges = {};
    m_leaves = 0;
    m_zoneCount = 0;
    m_first = {};
    m_entries = {};
    m_moved = {};
}

void TZoneHitIndex::ZoneMoved(int zoneIndex)
{
    const auto at = std::lower_bound(m_moved.begin(), m_moved.end(), zoneIndex);
    if (at == m_moved.end() || *at != zoneIndex)
        m_moved.insert(at, zoneIndex);
}

void TZoneHitIndex::Build(const TZoneGraph &graph)
{
    Clear();
    const int count = graph.ZoneCount();
    m_zoneCount = count;
    std::vector<int> edges;
    for (int i = 0; i < count; ++i) {
        const TBounds &b = graph.Zones(i)->Bounds();
        if (CanBeHit(b)) {
            edges.push_back(b.Top);
            edges.push_back(b.Bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() < 2)
        return; // no zone can be hit
    const auto bands = qsizetype(edges.size()) - 1;
    qsizetype leaves = 1;
    while (leaves < bands)
        leaves *= 2;

    // The nodes that together cover a zone's bands [from, to): the classic bottom-up walk,
    // which takes at most two nodes per level.
    auto forEachNode = [leaves](qsizetype from, qsizetype to, auto &&visit) {
        for (from += leaves, to += leaves; from < to; from /= 2, to /= 2) {
            if (from & 1)
                visit(from++);
            if (to & 1)
                visit(--to);
        }
    };
    auto bandsOf = [&edges](const TBounds &b) {
        const auto from = std::lower_bound(edges.begin(), edges.end(), b.Top) - edges.begin();
        const auto to = std::lower_bound(edges.begin(), edges.end(), b.Bottom) - edges.begin();
        return std::pair<qsizetype, qsizetype>(from, to);
    };

    // Counted first, then filled, so that the entries live in one block; zones are taken in
    // map order, so each node's list is in map order.
    std::vector<qsizetype> first(size_t(2 * leaves + 1), 0);
    for (int i = 0; i < count; ++i) {
        const TBounds &b = graph.Zones(i)->Bounds();
        if (!CanBeHit(b))
            continue;
        const auto [from, to] = bandsOf(b);
        forEachNode(from, to, [&first](qsizetype node) { ++first[size_t(node) + 1]; });
    }
    for (size_t node = 1; node < first.size(); ++node)
        first[node] += first[node - 1];
    std::vector<int> entries(size_t(first.back()));
    std::vector<qsizetype> next(first.begin(), first.end() - 1);
    for (int i = 0; i < count; ++i) {
        const TBounds &b = graph.Zones(i)->Bounds();
        if (!CanBeHit(b))
            continue;
        const auto [from, to] = bandsOf(b);
        forEachNode(from, to, [&](qsizetype node) { entries[size_t(next[size_t(node)]++)] = i; });
    }
    m_edges = std::move(edges);
    m_leaves = leaves;
    m_first = std::move(first);
    m_entries = std::move(entries);
}

TZone *TZoneHitIndex::ZoneAt(const TZoneGraph &graph, int x, int y) const
{
    auto hit = [x, y](const TZone *zone) {
        const TBounds &b = zone->Bounds();
        return x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom && zone->Region().Contains(x, y);
    };
    const int count = graph.ZoneCount();
    // Zones the index has not seen (added after it was built, or all of them when the graph
    // was emptied since) are walked in map order after the indexed ones.
    const int indexed = m_zoneCount <= count ? m_zoneCount : 0;
    int best = INT_MAX;
    const auto band = std::upper_bound(m_edges.begin(), m_edges.end(), y) - m_edges.begin() - 1;
    // Rows above the highest top or at and below the lowest bottom hold no indexed zone.
    if (indexed > 0 && band >= 0 && band < qsizetype(m_edges.size()) - 1) {
        // Every zone whose rows include y is listed in exactly one node on the way from the
        // band's leaf to the root; each list is in map order, so a list is read only up to
        // its first hit or the best zone found so far.
        for (qsizetype node = m_leaves + band; node >= 1; node /= 2) {
            const int *it = m_entries.data() + m_first[size_t(node)];
            const int *end = m_entries.data() + m_first[size_t(node) + 1];
            for (; it != end && *it < best; ++it)
                if (!IsMoved(*it) && hit(graph.Zones(*it))) {
                    best = *it;
                    break;
                }
        }
    }
    for (const int moved : m_moved) {
        if (moved >= best || moved >= indexed)
            break;
        if (hit(graph.Zones(moved))) {
            best = moved;
            break;
        }
    }
    if (best != INT_MAX)
        return graph.Zones(best);
    for (int i = indexed; i < count; ++i)
        if (hit(graph.Zones(i)))
            return graph.Zones(i);
    return nullptr;
}

qsizetype TZoneHitIndex::MemoryBytes() const
{
    return qsizetype((m_edges.capacity() + m_entries.capacity()) * sizeof(int) + m_first.capacity() * sizeof(qsizetype));
}
