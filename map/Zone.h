#pragma once

#include "map/PointList.h"
#include "map/PolygonRegion.h"

#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

class TZoneGraph;
class TZoneSprite;
class TBraskZone;

// Smallest and largest coordinates of an outline; right and bottom are the largest x and y.
struct TBounds
{
    int Left = 2147483647;
    int Top = 2147483647;
    int Right = -2147483647 - 1;
    int Bottom = -2147483647 - 1;
};

// One zone of a map: its outline, name, land or sea flag and neighbours, as a map set's
// "Zone" line gives them. A map holds tens of thousands: what only some work needs (the
// path search's labels) is kept by the graph, and what follows from the outline (its
// region, its centre) is worked out when asked.
class TZone
{
public:
    // Parses the value of a "Zone" line: outline ";" name ";" sea ";" neighbours.
    TZone(TZoneGraph *surface, const QString &line);
    virtual ~TZone();
    TZone(const TZone &) = delete;
    TZone &operator=(const TZone &) = delete;

    // The palette index the outline is drawn with.
    virtual int ColorIndex() const;
    // The scenario zone this is, or nullptr for a bare map zone.
    virtual TBraskZone *AsBraskZone() { return nullptr; }

    TZoneGraph *Surface() const { return m_surface; }
    const QString &Name() const { return m_name; }
    void SetName(const QString &name);
    quint8 IsSea() const { return m_isSea; }
    const QString &NeighborText() const { return m_neighborText; }

    int PointCount() const { return int(m_points.size()); }
    QPoint Points(int index) const;
    const std::vector<QPoint> &PointArray() const { return m_points; }
    // The segment from point i to the next point, the last joining back to point 0.
    std::pair<QPoint, QPoint> Edge(int index) const;
    TOutlineRegion Region() const { return TOutlineRegion(m_points); }
    const TBounds &Bounds() const { return m_bounds; }
    // The centre of the bounds, computed in 64 bits: an outline without points leaves the
    // bounds at their extremes.
    QPoint Center() const
    {
        return QPoint(int(m_bounds.Left + (qint64(m_bounds.Right) - m_bounds.Left) / 2),
                      int(m_bounds.Top + (qint64(m_bounds.Bottom) - m_bounds.Top) / 2));
    }
    // Whether the outline had an odd number of coordinates or fewer than three points.
    bool IsMalformed() const { return m_malformed; }

    int NeighborCount() const { return int(m_neighbors.size()); }
    TZone *Neighbors(int index) const;
    const std::vector<TZone *> &NeighborList() const { return m_neighbors; }
    bool IsNeighbor(const TZone *zone) const;
    // A land zone with at least one sea neighbour.
    bool IsCoastal() const;

    // Marker spots inside the zone; none until the surface builds them.
    int GridPointCount() const { return m_gridPointCount; }
    QPoint GridPoint(int index) const;
    // Takes the spots (at most kMaxGridPoints), held at their exact size.
    void SetGridPoints(const TPointList &points);
    static constexpr int kMaxGridPoints = 65535;

    // Tells the graph that something the zone shows changed.
    void Changed();

    TZoneSprite *Sprite() const { return m_sprite; }
    void SetSprite(TZoneSprite *sprite) { m_sprite = sprite; }

private:
    friend class TZoneGraph;
    // Takes the outline (held at its exact size) and makes its bounds from it.
    void SetOutline(std::vector<QPoint> points);

    TZoneGraph *m_surface;
    std::vector<QPoint> m_points;
    std::vector<TZone *> m_neighbors;
    TBounds m_bounds;
    std::unique_ptr<QPoint[]> m_gridPoints;
    QString m_name;
    QString m_neighborText;
    TZoneSprite *m_sprite = nullptr;
    // The zone's place in its graph's Zones, kept by the graph; -1 outside one.
    int m_position = -1;
    quint8 m_isSea = 0;
    bool m_malformed = false;
    quint16 m_gridPointCount = 0;
};

// Records that a "Link" line joined two zones; the graph effect is their neighbour entries.
struct TLink
{
    TZone *Zone1 = nullptr;
    TZone *Zone2 = nullptr;
};

// Whether two segments have the same end points, in the same or the opposite direction.
bool SameEdge(const std::pair<QPoint, QPoint> &a, const std::pair<QPoint, QPoint> &b);
