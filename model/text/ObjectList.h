#pragma once

#include "model/text/Errors.h"

#include <memory>
#include <vector>

// A list that owns its items: deleting an item frees it, clearing frees the items front to
// back, and destroying the list clears it.
template <class T>
class TObjectList
{
public:
    TObjectList() = default;
    TObjectList(const TObjectList &) = delete;
    TObjectList &operator=(const TObjectList &) = delete;
    ~TObjectList() { Clear(); }

    qsizetype Count() const { return qsizetype(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    T *Items(qsizetype index) const
    {
        CheckIndex(index);
        return m_items[size_t(index)].get();
    }
    T *operator[](qsizetype index) const { return Items(index); }

    T *Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    void Insert(qsizetype index, std::unique_ptr<T> item)
    {
        if (index < 0 || index > Count())
            throw EListError(index);
        m_items.insert(m_items.begin() + index, std::move(item));
    }

    qsizetype IndexOf(const T *item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return qsizetype(i);
        return -1;
    }

    // Frees the item at `index`.
    void Delete(qsizetype index)
    {
        std::unique_ptr<T> doomed = Extract(index);
    }

    // Frees `item` when it is in the list; answers whether it was.
    bool Remove(const T *item)
    {
        const qsizetype i = IndexOf(item);
        if (i < 0)
            return false;
        Delete(i);
        return true;
    }

    // Takes the item out of the list without freeing it.
    std::unique_ptr<T> Extract(qsizetype index)
    {
        CheckIndex(index);
        std::unique_ptr<T> item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }

    // Takes every item out of the list without freeing it, in list order.
    std::vector<std::unique_ptr<T>> TakeAll()
    {
        std::vector<std::unique_ptr<T>> items;
        items.swap(m_items);
        return items;
    }

    // Frees every item, front to back.
    void Clear()
    {
        std::vector<std::unique_ptr<T>> doomed;
        doomed.swap(m_items);
        for (std::unique_ptr<T> &item : doomed)
            item.reset();
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void CheckIndex(qsizetype index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(index);
    }

    std::vector<std::unique_ptr<T>> m_items;
};
