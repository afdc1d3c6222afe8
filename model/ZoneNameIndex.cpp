/*
 * Copies the zone names into one block and enters the first zone of each name in an
 * open-addressing hash table. Lookups then compare against the block alone, starting from a
 * guessed position when the caller has one.
 */
#include "model/ZoneNameIndex.h"

#include "map/Zone.h"
#include "map/ZoneGraph.h"

#include <QHashFunctions>

TZoneNameIndex::TZoneNameIndex(const TZoneGraph *graph)
{
    const int zones = graph ? graph->ZoneCount() : 0;
    m_starts.reserve(size_t(zones) + 1);
    size_t characters = 0;
    for (int position = 0; position < zones; ++position)
        characters += size_t(graph->Zones(position)->Name().size());
    m_names.reserve(characters);
    for (int position = 0; position < zones; ++position) {
        const QString &name = graph->Zones(position)->Name();
        m_starts.push_back(m_names.size());
        m_names.insert(m_names.end(), name.utf16(), name.utf16() + name.size());
    }
    // The closing offset gives the last name an end: lengths 3 and 5 make starts 0, 3, 8.
    m_starts.push_back(m_names.size());

    // A power of two, so that the mask can wrap indexes, and at least twice the zones: 20 zones
    // get 64 slots. The empty slots left over are what ends each probe.
    size_t size = 16;
    while (size < 2 * size_t(zones))
        size *= 2;
    m_slots.resize(size);
    m_mask = size - 1;
    m_first.resize(size_t(zones), false);
    for (int position = 0; position < zones; ++position) {
        const QStringView name = NameAt(position);
        const size_t hash = qHash(name, 0);
        size_t i = hash & m_mask;
        bool taken = false;
        // Zones enter in map order, so an equal name found here belongs to an earlier zone and the
        // later one gets no slot.
        for (; m_slots[i].Position >= 0; i = (i + 1) & m_mask)
            if (m_slots[i].Hash == hash && NameAt(m_slots[i].Position) == name) {
                taken = true;
                break;
            }
        if (!taken) {
            m_slots[i] = {hash, position};
            m_first[size_t(position)] = true;
        }
    }
}

int TZoneNameIndex::Find(QStringView name) const
{
    const size_t hash = qHash(name, 0);
    for (size_t i = hash & m_mask; m_slots[i].Position >= 0; i = (i + 1) & m_mask)
        if (m_slots[i].Hash == hash && NameAt(m_slots[i].Position) == name)
            return m_slots[i].Position;
    return -1;
}

int TZoneNameIndex::Find(QStringView name, int likely) const
{
    // A guess at a later duplicate fails the first-of-name test, so both overloads give the same
    // answer.
    if (likely >= 0 && size_t(likely) < m_first.size() && m_first[size_t(likely)] && NameAt(likely) == name)
        return likely;
    return Find(name);
}

std::shared_ptr<const TZoneNameIndex> ZoneNameIndexOf(const TZoneGraph *graph)
{
    return graph ? graph->NameIndex() : std::make_shared<const TZoneNameIndex>(nullptr);
}
