#pragma once

#include "map/Zone.h"
#include "model/text/Errors.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// A neighbour field or link line that names no zone, or a neighbour index that is not an
// integer. `ZoneIndex` is the zone whose neighbour field failed (-1 for a link line).
class EGraphError : public EBraskError
{
public:
    EGraphError(int zoneIndex, const QString &message) : EBraskError(message), m_zoneIndex(zoneIndex) {}
    int ZoneIndex() const { return m_zoneIndex; }

private:
    int m_zoneIndex;
};

// The zone graph of a map set: zones in the order of their "Zone" lines, links, neighbour
// lists and the path search. It owns its zones and links. The zone surface derives from it
// and adds the map's pictures.

class TZoneGraph : public QObject
{
    Q_OBJECT
public:
    // Creates the zone for the value of a "Zone" line; the editor creates scenario zones.
    using TCreateZoneEvent = std::function<std::unique_ptr<TZone>(TZoneGraph *sender, const QString &s)>;
    // Cost of one step from Zone1 to its neighbour Zone2; must assign `cost`.
    using TPathEvent = std::function<void(TZoneGraph *sender, TZone *zone1, TZone *zone2, int &cost)>;

    explicit TZoneGraph(QObject *parent = nullptr);
    ~TZoneGraph() override;

    TCreateZoneEvent OnCreateZone;
    TPathEvent OnPathCost;

    // Palette indices of zone outlines.
    quint16 ColorIndexLand() const { return m_colorIndexLand; }
    void SetColorIndexLand(quint16 value)
    {
        m_colorIndexLand = value;
        ZoneChanged(nullptr);
    }
    quint16 ColorIndexSea() const { return m_colorIndexSea; }
    void SetColorIndexSea(quint16 value)
    {
        m_colorIndexSea = value;
        ZoneChanged(nullptr);
    }

    // Graph building, in file order.
    TZone *AddZoneLine(const QString &value);
    void AddLinkLine(const QString &value);
    // Joins zones a and b (indexes in Zones) as a link line does.
    void AddLink(int a, int b);
    void ResolveNeighbors();
    void ClearGraph();

    int ZoneCount() const { return int(m_zones.size()); }
    TZone *Zones(int index) const;
    int IndexOf(const TZone *zone) const; // map position, -1 when not a zone of this graph
    int LinkCount() const { return int(m_links.size()); }
    const TLink &Links(int index) const;
    // Map position of the first zone with exactly that name, -1 when none has it.
    int ZoneIndexByName(const QString &name) const;
    // Whether no zone before `position` has the name of the zone there.
    bool IsFirstOfName(int position) const;

    // Label-correcting search from `start` to `goal`; fills Path (empty when the goal
    // cannot be reached).
    void FindPath(TZone *start, TZone *goal);
    int PathCount() const { return int(m_path.size()); }
    TZone *Path(int index) const;
    const std::vector<TZone *> &PathList() const { return m_path; }
    int PathTotalCost();
    int StepCost(TZone *from, TZone *to);
    // The last search's labels of a zone of this graph: its lowest cost found (2147483647
    // when none), its state (0 unseen, 1 queued, 2 expanded) and the zone it was reached from.
    int PathCost(const TZone *zone) const;
    quint8 PathState(const TZone *zone) const;
    TZone *PathPrevious(const TZone *zone) const;

    // Map set edits: a zone's outline (its region, bounds and centre follow), its land or sea
    // flag, and the links, after which every zone's neighbours are made anew from the links
    // (in the given order) and the zones' neighbour fields, as a load makes them.
    void SetZoneOutline(TZone *zone, std::vector<QPoint> points);
    void SetZoneIsSea(TZone *zone, quint8 isSea);
    void SetLinks(const std::vector<std::pair<int, int>> &links);
    // Map set edits that add or delete zones. A zone goes in at position `index` (created
    // from a "Zone" line's value as a load creates it, or a zone taken out before); a zone
    // taken out leaves the links and neighbour lists and is handed to the caller, which keeps
    // it (and what it holds) while an undo may bring it back.
    TZone *InsertZoneLine(int index, const QString &value);
    TZone *InsertZone(int index, std::unique_ptr<TZone> zone);
    std::unique_ptr<TZone> TakeZone(int index);
    // The neighbour field as the map set now writes it (indexes move as zones come and go).
    void SetZoneNeighborText(TZone *zone, const QString &text) { zone->m_neighborText = text; }
    // Takes `name` as the zone's name when it is the same text: a map set document that keeps
    // its zones' names and the graph then hold each name once.
    void ShareZoneName(TZone *zone, const QString &name)
    {
        if (zone->m_name == name)
            zone->m_name = name;
    }

    // Called by a zone whose name changed.
    void ZoneRenamed() { ForgetNameIndex(); }
    // Something a zone shows changed (its data, its owner's colour); none means any zone.
    // The surface draws its next frame.
    virtual void ZoneChanged(TZone *) {}

Q_SIGNALS:
    // Emitted before the zones are freed, so that holders of zone references let go.
    void GraphClearing();

protected:
    // A zone was appended to Zones; the surface gives it its sprite here.
    virtual void ZoneAdded(TZone *zone);
    // A zone is about to leave Zones; the surface drops its sprite here.
    virtual void ZoneRemoving(TZone *) {}
    // A zone's outline changed; the surface follows it here.
    virtual void ZoneOutlineChanged(TZone *zone) { ZoneChanged(zone); }

private:
    std::vector<std::unique_ptr<TZone>> m_zones;
    std::vector<TLink> m_links;
    std::vector<TZone *> m_path;
    std::vector<TZone *> m_pathQueue;
    // The last search's labels by map position; empty before the first search and after the
    // zones changed.
    struct TPathLabel
    {
        int Cost = 2147483647;
        quint8 State = 0;
        int Previous = -1;
    };
    std::vector<TPathLabel> m_pathLabels;
    void ForgetNameIndex();
    // Writes each zone's position into it, after zones came or went.
    void Renumber();
    // Neighbour lists and links hold exactly their entries once a load or an edit made them.
    void SqueezeNeighbors();
    // The first zone of each name, made at the first lookup after the zones or a name changed:
    // a scenario's records name every zone.
    mutable QHash<QString, int> m_firstOfName;
    mutable bool m_namesIndexed = false;
    quint16 m_colorIndexLand = 62;
    quint16 m_colorIndexSea = 218;
};
