/*
 * Keeps two views of the same unowned items: m_items in insertion order and m_identityTable
 * indexed by ID. Add and DeleteAt update both, finding the slot through the item's ID, so that ID
 * must not change while the item is listed.
 */
#include "model/text/RandomAccessList.h"

#include "model/text/Errors.h"

#include <algorithm>

TRandomAccessListItem *TRandomAccessList::Items(qsizetype index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_items[size_t(index)];
}

qsizetype TRandomAccessList::IndexOf(const TRandomAccessListItem *item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : qsizetype(it - m_items.begin());
}

void TRandomAccessList::Add(TRandomAccessListItem *item)
{
    if (item->ID < 0)
        throw EListError(item->ID);
    // ID 5 in an empty table makes six slots; the unused ones hold nullptr.
    if (size_t(item->ID) >= m_identityTable.size())
        m_identityTable.resize(size_t(item->ID) + 1, nullptr);
    m_identityTable[size_t(item->ID)] = item;
    m_items.push_back(item);
}

TRandomAccessListItem *TRandomAccessList::ItemByID(qint32 id) const
{
    if (id < 0 || size_t(id) >= m_identityTable.size())
        return nullptr;
    return m_identityTable[size_t(id)];
}

void TRandomAccessList::DeleteAt(qsizetype index)
{
    TRandomAccessListItem *item = Items(index);
    // When two items share an ID, the slot holds the one added later; removing the earlier one
    // must not empty it.
    if (item->ID >= 0 && size_t(item->ID) < m_identityTable.size()
        && m_identityTable[size_t(item->ID)] == item)
        m_identityTable[size_t(item->ID)] = nullptr;
    m_items.erase(m_items.begin() + index);
}

void TRandomAccessList::Clear()
{
    m_items.clear();
    m_identityTable.clear();
}
