#include "model/ZoneNameIndex.h"

#include "map/Zone.h"
#include "map/ZoneGraph.h"

#include <QHashFunctions>

TZoneNameIndex::TZoneNameIndex(const TZoneGraph *graph) : m_graph(graph)
{
    const int zones = graph ? graph->ZoneCount() : 0;
    size_t size = 16;
    while (size < 2 * size_t(zones))
        size *= 2;
    m_slots.resize(size);
    m_mask = size - 1;
    m_first.resize(size_t(zones), false);
    for (int position = 0; position < zones; ++position) {
        const QString &name = graph->Zones(position)->Name();
        const size_t hash = qHash(QStringView(name), 0);
        size_t i = hash & m_mask;
        bool taken = false;
        for (; m_slots[i].Position >= 0; i = (i + 1) & m_mask)
            if (m_slots[i].Hash == hash && graph->Zones(m_slots[i].Position)->Name() == name) {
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
        if (m_slots[i].Hash == hash && m_graph->Zones(m_slots[i].Position)->Name() == name)
            return m_slots[i].Position;
    return -1;
}

std::shared_ptr<const TZoneNameIndex> ZoneNameIndexOf(const TZoneGraph *graph)
{
    return graph ? graph->NameIndex() : std::make_shared<const TZoneNameIndex>(nullptr);
}
