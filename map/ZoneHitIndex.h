#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

class TZone;
class TZoneGraph;

// Finds the first zone in map order whose bounds and region hold a map point without walking
// every zone. The rows of the map are cut at the distinct top and bottom edges of the zones'
// bounds into bands, and a segment tree over the bands lists each zone in at most two nodes
// per level. The index thus holds O(n log n) entries for n zones, whatever their coordinates
// or the map's size: a map with a few zones far apart, or zones as tall as the largest map,
// costs what its zones cost.
class TZoneHitIndex
{
public:
    // Indexes the graph's zones as they are. Zones added later are walked one by one.
    void Build(const TZoneGraph &graph);
    void Clear();
    // The zone's bounds or region changed: it is tested on its own until the next Build.
    void ZoneMoved(int zoneIndex);
    int MovedCount() const { return int(m_moved.size()); }

    // The first zone of `graph` (the graph the index was built from) in map order whose
    // bounds hold the point (left and top inclusive, right and bottom exclusive) and whose
    // region holds it.
    TZone *ZoneAt(const TZoneGraph &graph, int x, int y) const;

    // Zone entries in the tree's nodes, and the bytes the index holds.
    qsizetype EntryCount() const { return qsizetype(m_entries.size()); }
    qsizetype MemoryBytes() const;

private:
    bool IsMoved(int zoneIndex) const { return std::binary_search(m_moved.begin(), m_moved.end(), zoneIndex); }

    // Sorted distinct top and bottom edges; band k holds rows [m_edges[k], m_edges[k + 1]).
    std::vector<int> m_edges;
    // Leaves of the tree: the band count rounded up to a power of two.
    qsizetype m_leaves = 0;
    // Zones of the graph when the index was built.
    int m_zoneCount = 0;
    // Node i lists the zone indexes m_entries[m_first[i] .. m_first[i + 1]), in map order.
    std::vector<qsizetype> m_first;
    std::vector<int> m_entries;
    // Indexed zones whose entries no longer hold, sorted.
    std::vector<int> m_moved;
};
