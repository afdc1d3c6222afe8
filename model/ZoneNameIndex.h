#pragma once

#include <QStringView>
#include <cstddef>
#include <memory>
#include <vector>

class TZoneGraph;

// The map positions of a graph's zones by name, the first zone of a name winning, as the
// graph's own lookup answers them: built in one pass over the zones into one flat table, for
// work that looks up every zone once (reading a scenario's zone records, checking a save).
// The names are copied into one block in map order, so that a lookup reads no zone object.
// Valid while the graph's zones and their names stay as they are.
class TZoneNameIndex
{
public:
    explicit TZoneNameIndex(const TZoneGraph *graph); // none: no zones

    int Find(QStringView name) const; // -1 when no zone has the name
    // The same, trying the zone at `likely` first: a file written in map order names the
    // zones one after the other, and then no hash is taken.
    int Find(QStringView name, int likely) const;
    // Whether no zone before `position` has the name of the zone there.
    bool IsFirstOfName(int position) const { return m_first[size_t(position)]; }

private:
    QStringView NameAt(int position) const
    {
        const size_t begin = m_starts[size_t(position)];
        return QStringView(m_names.data() + begin, qsizetype(m_starts[size_t(position) + 1] - begin));
    }

    struct Slot
    {
        size_t Hash = 0;
        int Position = -1; // -1: empty
    };
    std::vector<char16_t> m_names;
    std::vector<size_t> m_starts; // where each zone's name begins in m_names, and where the last ends
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<bool> m_first;
};

// The graph's own index, kept while its zones stay as they are; an empty index for no graph.
std::shared_ptr<const TZoneNameIndex> ZoneNameIndexOf(const TZoneGraph *graph);
