#pragma once

#include <QtGlobal>
#include <vector>

// An item reachable by its identity as well as by its list position.
class TRandomAccessListItem
{
public:
    virtual ~TRandomAccessListItem() = default;
    qint32 ID = 0;
};

// Items in insertion order plus an identity table (slot ID holds the item with that
// identity). The list does not own its items.
class TRandomAccessList
{
public:
    qsizetype Count() const { return qsizetype(m_items.size()); }
    TRandomAccessListItem *Items(qsizetype index) const;
    qsizetype IndexOf(const TRandomAccessListItem *item) const;

    // Appends the item and records it in the identity table at its ID (grown as needed).
    void Add(TRandomAccessListItem *item);

    // The item with that identity; nullptr when the identity is outside the table or empty.
    TRandomAccessListItem *ItemByID(qint32 id) const;

    // Removes the item at `index` and empties its identity slot; the item is not freed.
    void DeleteAt(qsizetype index);

    void Clear();

private:
    std::vector<TRandomAccessListItem *> m_items;
    std::vector<TRandomAccessListItem *> m_identityTable;
};
