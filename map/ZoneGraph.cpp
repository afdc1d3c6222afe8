/*
 * Owns a map's zones and keeps what refers to them in step: positions, links, neighbour lists, the
 * name index and the last path search. Links and neighbour fields name zones by position, so the
 * zones must be added before either is resolved. Inserting or taking a zone shifts positions,
 * which is why both renumber and drop the path and its labels. FindPath leaves its labels behind
 * for PathCost, PathState and PathPrevious to read.
 */
#include "map/ZoneGraph.h"

#include "model/text/StringUtils.h"

#include <algorithm>

TZoneGraph::TZoneGraph(QObject *parent) : QObject(parent) {}

TZoneGraph::~TZoneGraph()
{
    ClearGraph();
}

void TZoneGraph::ZoneAdded(TZone *) {}

TZone *TZoneGraph::AddZoneLine(const QString &value)
{
    std::unique_ptr<TZone> zone = OnCreateZone ? OnCreateZone(this, value)
                                               : std::make_unique<TZone>(this, value);
    if (!zone)
        throw EBraskError(QStringLiteral("The zone factory created no zone"));
    TZone *added = zone.get();
    // Appending moves no other zone, so only the new one needs a position.
    added->m_position = int(m_zones.size());
    m_zones.push_back(std::move(zone));
    ForgetNameIndex();
    ZoneAdded(added);
    return added;
}

TZone *TZoneGraph::InsertZoneLine(int index, const QString &value)
{
    std::unique_ptr<TZone> zone = OnCreateZone ? OnCreateZone(this, value)
                                               : std::make_unique<TZone>(this, value);
    if (!zone)
        throw EBraskError(QStringLiteral("The zone factory created no zone"));
    return InsertZone(index, std::move(zone));
}

TZone *TZoneGraph::InsertZone(int index, std::unique_ptr<TZone> zone)
{
    // An index out of range is moved to the nearest end: -5 inserts at the front, one past the
    // count appends.
    index = std::clamp(index, 0, ZoneCount());
    TZone *added = zone.get();
    m_zones.insert(m_zones.begin() + index, std::move(zone));
    // Later zones have moved up by one. This also drops the path labels, which refer to zones by
    // position.
    Renumber();
    m_path.clear();
    ForgetNameIndex();
    ZoneAdded(added);
    return added;
}

// Hands the zone to the caller without links or neighbours. A bad index throws before anything
// changes.
std::unique_ptr<TZone> TZoneGraph::TakeZone(int index)
{
    TZone *zone = Zones(index);
    // Called while the zone still has its place, links and neighbours.
    ZoneRemoving(zone);
    m_links.erase(std::remove_if(m_links.begin(), m_links.end(),
                                 [&](const TLink &link) { return link.Zone1 == zone || link.Zone2 == zone; }),
                  m_links.end());
    // Neighbour fields can be one-sided, so the zone's own list does not tell who points at it;
    // every zone is searched.
    for (const std::unique_ptr<TZone> &other : m_zones) {
        std::vector<TZone *> &n = other->m_neighbors;
        n.erase(std::remove(n.begin(), n.end(), zone), n.end());
    }
    zone->m_neighbors.clear();
    // Moved out before the erase, which would otherwise destroy the zone.
    std::unique_ptr<TZone> taken = std::move(m_zones[size_t(index)]);
    m_zones.erase(m_zones.begin() + index);
    taken->m_position = -1;
    Renumber();
    m_path.clear();
    ForgetNameIndex();
    return taken;
}

void TZoneGraph::AddLinkLine(const QString &value)
{
    QStringView rest(value);
    const int a = NextTokenInt(rest, QLatin1Char(','));
    const int b = NextTokenInt(rest, QLatin1Char(','));
    AddLink(a, b);
}

void TZoneGraph::AddLink(int a, int b)
{
    // Both indices are checked before any list grows, so a bad one throws and leaves the graph as
    // it was. A link given twice is entered twice.
    TZone *za = Zones(a);
    TZone *zb = Zones(b);
    za->m_neighbors.push_back(zb);
    zb->m_neighbors.push_back(za);
    m_links.push_back({za, zb});
}

void TZoneGraph::SetZoneOutline(TZone *zone, std::vector<QPoint> points)
{
    zone->SetOutline(std::move(points));
    ZoneOutlineChanged(zone);
}

void TZoneGraph::SetZoneIsSea(TZone *zone, quint8 isSea)
{
    if (zone->m_isSea == isSea)
        return;
    zone->m_isSea = isSea;
    ZoneChanged(zone);
}

void TZoneGraph::SetLinks(const std::vector<std::pair<int, int>> &links)
{
    m_links.clear();
    // The lists mix entries from links and from neighbour fields, so they are emptied and rebuilt
    // from both.
    for (const std::unique_ptr<TZone> &zone : m_zones)
        zone->m_neighbors.clear();
    m_links.reserve(links.size());
    for (const auto &[a, b] : links)
        AddLink(a, b);
    // The neighbour fields were read at the load and named zones then; a field that named
    // no zone failed the load, so each resolves.
    ResolveNeighbors();
}

// Adds entries one way only: "3#7" on zone 0 makes 3 and 7 its neighbours but not zone 0 theirs.
// It appends, so the lists must not already hold the fields' entries. A bad field throws with the
// zone's position, and entries made before it stay.
void TZoneGraph::ResolveNeighbors()
{
    for (size_t i = 0; i < m_zones.size(); ++i) {
        TZone *zone = m_zones[i].get();
        QStringView rest(zone->m_neighborText);
        while (!rest.isEmpty()) {
            const QStringView field = NextToken(rest, QLatin1Char('#'));
            qint32 index;
            if (!TryStrToInt(field, index))
                throw EGraphError(int(i), QStringLiteral("'%1' is not a valid integer value").arg(field));
            if (index < 0 || index >= ZoneCount())
                throw EGraphError(int(i), EListError(index).Message());
            zone->m_neighbors.push_back(m_zones[size_t(index)].get());
        }
    }
    SqueezeNeighbors();
}

void TZoneGraph::SqueezeNeighbors()
{
    // Lists grown an entry at a time hold up to twice their entries; a load of a large map
    // would keep that room for good.
    for (const std::unique_ptr<TZone> &zone : m_zones)
        zone->m_neighbors.shrink_to_fit();
    m_links.shrink_to_fit();
    m_zones.shrink_to_fit();
}

void TZoneGraph::Renumber()
{
    for (size_t i = 0; i < m_zones.size(); ++i)
        m_zones[i]->m_position = int(i);
    m_pathLabels.clear();
}

void TZoneGraph::ClearGraph()
{
    // Sent while the zones still exist, so listeners can let go of their pointers. An empty graph
    // sends nothing.
    if (!m_zones.empty())
        Q_EMIT GraphClearing();
    // The path, queue and links hold plain pointers to the zones, so they are emptied before the
    // zones are destroyed.
    m_path.clear();
    m_pathQueue.clear();
    m_links.clear();
    m_pathLabels.clear();
    ForgetNameIndex();
    m_zones.clear();
}

TZone *TZoneGraph::Zones(int index) const
{
    if (index < 0 || index >= ZoneCount())
        throw EListError(index);
    return m_zones[size_t(index)].get();
}

// Takes constant time: the stored position counts only if that slot holds this very zone, so a
// zone of another graph gives -1.
int TZoneGraph::IndexOf(const TZone *zone) const
{
    if (!zone)
        return -1;
    const int position = zone->m_position;
    return position >= 0 && position < ZoneCount() && m_zones[size_t(position)].get() == zone ? position : -1;
}

const TLink &TZoneGraph::Links(int index) const
{
    if (index < 0 || index >= LinkCount())
        throw EListError(index);
    return m_links[size_t(index)];
}

int TZoneGraph::ZoneIndexByName(const QString &name) const
{
    // Built on the first question after ForgetNameIndex, then reused. For names A, B, A, position
    // 2 is entered first and then overwritten by 0.
    if (!m_namesIndexed) {
        m_firstOfName.clear();
        m_firstOfName.reserve(qsizetype(m_zones.size()));
        for (int i = ZoneCount() - 1; i >= 0; --i) // the first zone of a name is inserted last
            m_firstOfName.insert(m_zones[size_t(i)]->Name(), i);
        m_namesIndexed = true;
    }
    return m_firstOfName.value(name, -1);
}

bool TZoneGraph::IsFirstOfName(int position) const
{
    return ZoneIndexByName(Zones(position)->Name()) == position;
}

void TZoneGraph::ForgetNameIndex()
{
    m_namesIndexed = false;
    m_firstOfName.clear();
}

TZone *TZoneGraph::Path(int index) const
{
    if (index < 0 || index >= PathCount())
        throw EListError(index);
    return m_path[size_t(index)];
}

int TZoneGraph::StepCost(TZone *from, TZone *to)
{
    if (OnPathCost) {
        int cost = 0;
        OnPathCost(this, from, to, cost);
        return cost;
    }
    // Without a handler, a step between land and sea costs as much as 100 steps on land, and a
    // step at sea a tenth of one on land.
    if (from->IsSea() != to->IsSea())
        return 1000;
    return from->IsSea() != 0 ? 1 : 10;
}

// Lowers costs until none can be lowered, so a zone may be queued again after its turn. Say the
// goal is reached over land for 2000 and has had its turn; when a sea route of three steps then
// offers 3, its label drops to 3 and it goes back in the queue. State 1 means waiting in the
// queue, 2 means taken from it.
void TZoneGraph::FindPath(TZone *start, TZone *goal)
{
    m_path.clear();
    if (!start || !goal)
        return;
    if (start == goal) {
        m_path.push_back(start);
        return;
    }
    const int startAt = IndexOf(start);
    const int goalAt = IndexOf(goal);
    if (startAt < 0 || goalAt < 0)
        return; // not zones of this graph
    m_pathLabels.assign(m_zones.size(), TPathLabel());
    m_pathQueue.clear();
    m_pathQueue.push_back(start);
    m_pathLabels[size_t(startAt)].Cost = 0;
    m_pathLabels[size_t(startAt)].State = 1;
    // First in, first out: `head` walks the queue instead of erasing its front.
    for (size_t head = 0; head < m_pathQueue.size(); ++head) {
        TZone *z = m_pathQueue[head];
        TPathLabel &from = m_pathLabels[size_t(z->m_position)];
        from.State = 2;
        for (TZone *n : z->m_neighbors) {
            // A negative step would let the search run forever; it counts as free.
            const qint64 d = qint64(from.Cost) + std::max(0, StepCost(z, n));
            TPathLabel &to = m_pathLabels[size_t(n->m_position)];
            if (d < to.Cost) {
                // The sum is made in 64 bits and stored only when below the cost already held, so
                // the cast loses nothing.
                to.Cost = int(d);
                to.Previous = z->m_position;
                // A zone still waiting is not queued twice; it will use the lower cost when its
                // turn comes.
                if (to.State != 1) {
                    m_pathQueue.push_back(n);
                    to.State = 1;
                }
            }
        }
        // Drops the entries already taken once they are many and over half the queue: at head 5000
        // of 9000, 5001 go and 3999 stay. This keeps long searches from holding every visit.
        if (head > 4096 && head * 2 > m_pathQueue.size()) {
            m_pathQueue.erase(m_pathQueue.begin(), m_pathQueue.begin() + qsizetype(head) + 1);
            // The loop's increment wraps this round to 0, the first entry left.
            head = size_t(-1);
        }
    }
    m_pathQueue.clear();
    m_pathQueue.shrink_to_fit();
    // Only a zone reached from another has a previous one. The start never gets one, as no step
    // can bring its cost below 0, but start and goal differ here.
    if (m_pathLabels[size_t(goalAt)].Previous < 0)
        return; // not reachable
    // Walks back from the goal, so the path is turned round afterwards. The size limit ends the
    // walk even if the chain never met the start.
    for (TZone *z = goal; z && m_path.size() <= m_zones.size(); z = PathPrevious(z)) {
        m_path.push_back(z);
        if (z == start)
            break;
    }
    std::reverse(m_path.begin(), m_path.end());
}

// Answers from the last search's labels. A zone outside the graph, or one without a label, gets
// the largest int.
int TZoneGraph::PathCost(const TZone *zone) const
{
    const int position = IndexOf(zone);
    return position >= 0 && size_t(position) < m_pathLabels.size() ? m_pathLabels[size_t(position)].Cost
                                                                    : 2147483647;
}

quint8 TZoneGraph::PathState(const TZone *zone) const
{
    const int position = IndexOf(zone);
    return position >= 0 && size_t(position) < m_pathLabels.size() ? m_pathLabels[size_t(position)].State : 0;
}

TZone *TZoneGraph::PathPrevious(const TZone *zone) const
{
    const int position = IndexOf(zone);
    if (position < 0 || size_t(position) >= m_pathLabels.size() || m_pathLabels[size_t(position)].Previous < 0)
        return nullptr;
    return m_zones[size_t(m_pathLabels[size_t(position)].Previous)].get();
}

// Asks StepCost again for each step instead of reading the labels, so it follows the present flags
// and handler. A path of fewer than two zones costs 0.
int TZoneGraph::PathTotalCost()
{
    qint64 total = 0;
    for (size_t i = 1; i < m_path.size(); ++i)
        total += StepCost(m_path[i - 1], m_path[i]);
    return int(total);
}
