#pragma once

#include <QStringView>
#include <cstddef>
#include <memory>
#include <vector>

class TZoneGraph;

// The map positions of a graph's zones by name, the first zone of a name winning, as the
// graph's own lookup answers them: built in one pass over the zones into one flat table, for
// work that looks up every zone once (reading a scenario's zone records, checking a save).
// Valid while the graph's zones and their names stay as they are.
class TZoneNameIndex
{
public:
    explicit TZoneNameIndex(const TZoneGraph *graph); // none: no zones

    int Find(QStringView name) const; // -1 when no zone has the name
    // Whether no zone before `position` has the name of the zone there.
    bool IsFirstOfName(int position) const { return m_first[size_t(position)]; }

private:
    struct Slot
    {
        size_t Hash = 0;
        int Position = -1; // -1: empty
    };
    const TZoneGraph *m_graph;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<bool> m_first;
};

// The graph's own index, kept while its zones stay as they are; an empty index for no graph.
std::shared_ptr<const TZoneNameIndex> ZoneNameIndexOf(const TZoneGraph *graph);
