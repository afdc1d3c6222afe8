/*
 * Reads a zone from its text line and keeps its outline, bounds, neighbours and grid points.
 * SetOutline is the one place where points are stored, so bounds and the malformed flag are
 * renewed with them. The graph fills the neighbour list later, and a zone without a graph simply
 * notifies nobody. Access by index is checked and throws EListError.
 */
#include "map/Zone.h"

#include "map/ZoneGraph.h"
#include "model/text/StringUtils.h"

TZone::TZone(TZoneGraph *surface, const QString &line)
    : m_surface(surface)
{
    QStringView rest(line);
    QStringView outline = NextToken(rest, QLatin1Char(';'));
    std::vector<int> coordinates;
    while (!outline.isEmpty())
        coordinates.push_back(NextTokenInt(outline, QLatin1Char(',')));
    std::vector<QPoint> points;
    points.reserve(coordinates.size() / 2);
    // Takes whole pairs only; an odd last coordinate makes no point.
    for (size_t i = 0; i + 1 < coordinates.size(); i += 2)
        points.emplace_back(coordinates[i], coordinates[i + 1]);

    m_name = NextToken(rest, QLatin1Char(';')).toString();
    m_isSea = quint8(NextTokenInt(rest, QLatin1Char(';')));
    m_neighborText = NextToken(rest, QLatin1Char(';')).toString();

    SetOutline(std::move(points));
    // Must follow SetOutline, which sets the flag from the points alone: seven coordinates make
    // three points, yet the line is malformed.
    m_malformed = coordinates.size() % 2 != 0 || coordinates.size() < 6;
}

void TZone::SetOutline(std::vector<QPoint> points)
{
    m_points = std::move(points);
    m_points.shrink_to_fit(); // an edit's outline may come with room to spare
    m_malformed = m_points.size() < 3;
    // Back to the extremes, so the first point replaces all four sides and nothing of an earlier
    // outline remains.
    m_bounds = TBounds();
    for (const QPoint &p : m_points) {
        m_bounds.Left = std::min(m_bounds.Left, p.x());
        m_bounds.Top = std::min(m_bounds.Top, p.y());
        m_bounds.Right = std::max(m_bounds.Right, p.x());
        m_bounds.Bottom = std::max(m_bounds.Bottom, p.y());
    }
}

TZone::~TZone() = default;

int TZone::ColorIndex() const
{
    if (!m_surface)
        return 0;
    return m_isSea != 0 ? m_surface->ColorIndexSea() : m_surface->ColorIndexLand();
}

void TZone::SetName(const QString &name)
{
    if (name == m_name)
        return;
    // Stored before the graph is told, so that whoever reads the name in answer gets the new one.
    m_name = name;
    if (m_surface)
        m_surface->ZoneRenamed();
    Changed();
}

void TZone::Changed()
{
    if (m_surface)
        m_surface->ZoneChanged(this);
}

QPoint TZone::Points(int index) const
{
    if (index < 0 || index >= PointCount())
        throw EListError(index);
    return m_points[size_t(index)];
}

std::pair<QPoint, QPoint> TZone::Edge(int index) const
{
    // Points checks the index first, so an empty outline throws before the remainder by
    // PointCount() is taken.
    const QPoint a = Points(index);
    const QPoint b = m_points[size_t((index + 1) % PointCount())];
    return {a, b};
}

TZone *TZone::Neighbors(int index) const
{
    if (index < 0 || index >= NeighborCount())
        throw EListError(index);
    return m_neighbors[size_t(index)];
}

bool TZone::IsNeighbor(const TZone *zone) const
{
    return std::find(m_neighbors.begin(), m_neighbors.end(), zone) != m_neighbors.end();
}

bool TZone::IsCoastal() const
{
    if (m_isSea == 1)
        return false;
    for (const TZone *n : m_neighbors)
        if (n->IsSea() == 1)
            return true;
    return false;
}

void TZone::SetGridPoints(const TPointList &points)
{
    // The count is kept in 16 bits; spots beyond kMaxGridPoints are dropped.
    const int count = int(std::min<qsizetype>(points.Count(), kMaxGridPoints));
    m_gridPoints.reset(count > 0 ? new QPoint[size_t(count)] : nullptr);
    for (int i = 0; i < count; ++i)
        m_gridPoints[size_t(i)] = points.Get(i);
    m_gridPointCount = quint16(count);
}

QPoint TZone::GridPoint(int index) const
{
    if (index < 0 || index >= GridPointCount())
        throw EListError(index);
    return m_gridPoints[size_t(index)];
}

bool SameEdge(const std::pair<QPoint, QPoint> &a, const std::pair<QPoint, QPoint> &b)
{
    return (a.first == b.first && a.second == b.second) || (a.first == b.second && a.second == b.first);
}
