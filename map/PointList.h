#pragma once

#include "model/text/Errors.h"

#include <QPoint>
#include <vector>

// An owning list of points (marker spots inside a zone). Get hands out copies.
class TPointList
{
public:
    qsizetype Count() const { return qsizetype(m_points.size()); }
    void Add(const QPoint &point) { m_points.push_back(point); }
    void Delete(qsizetype index)
    {
        CheckIndex(index);
        m_points.erase(m_points.begin() + index);
    }
    void Clear() { m_points.clear(); }
    QPoint Get(qsizetype index) const
    {
        CheckIndex(index);
        return m_points[size_t(index)];
    }

private:
    void CheckIndex(qsizetype index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(index);
    }
    std::vector<QPoint> m_points;
};
