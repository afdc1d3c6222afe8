/*
 * Edits a map set in place and hands back each edit as a record of the lines before and after, so
 * that it can be undone, redone or joined with the next step. Edits of outlines work out new point
 * lists first and pass them to one routine, which refuses crossing edges before it touches the
 * set, swaps the lines, and then adds or drops link lines by comparing the borders shared before
 * and after. An index from vertex to zones, made on first use, serves the lookups and has to
 * follow every outline change, undo and redo included. Link lines and added or removed zone lines
 * share one ordered list whose line numbers hold just at their own step, so undo runs it backwards
 * and redo forwards.
 */
#include "map/MapSetEditing.h"

#include "model/text/Errors.h"

#include <clipper.hpp>

#include <QPointF>
#include <QRect>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// ZonesAt returns a reference, so a point without zones needs an empty list that outlives the
// call.
const std::vector<TMapSetZoneId> kNoZones;

// An edge as a key, its two end points in (x, y) order.
using TEdgeKey = std::pair<quint64, quint64>;

// Packs a point into one number, x in the high half and y in the low: (1, 2) becomes
// 0x0000000100000002. Distinct points give distinct keys. Negative coordinates wrap and so sort
// after positive ones, which does no harm, as the keys need just some fixed order.
quint64 PointKey(QPoint p)
{
    // The inner casts to 32 bits matter: a negative y widened directly would fill the high half
    // with ones and wipe out x.
    return (quint64(quint32(p.x())) << 32) | quint32(p.y());
}

// The key does not depend on direction. Two zones often run along their common border in opposite
// directions, and a-b and b-a must meet in one hash entry.
TEdgeKey EdgeKey(QPoint a, QPoint b)
{
    const quint64 ka = PointKey(a), kb = PointKey(b);
    return ka < kb ? TEdgeKey{ka, kb} : TEdgeKey{kb, ka};
}

// Whether segments a-b and c-d cross at a point inside both. Segments that only touch, end
// on each other or run along each other (a shared border) do not cross.
bool Cross(QPoint a, QPoint b, QPoint c, QPoint d)
{
    // Tells on which side of the line p-q the point r lies, as 1, -1 or 0 for on the line. The
    // differences are taken in 64 bits so that large coordinates do not overflow.
    auto side = [](QPoint p, QPoint q, QPoint r) {
        const qint64 v = (qint64(q.x()) - p.x()) * (qint64(r.y()) - p.y()) - (qint64(q.y()) - p.y()) * (qint64(r.x()) - p.x());
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    // Each segment must have the other's ends strictly on opposite sides. For (0,0)-(10,0) and
    // (5,-5)-(5,5) both products are -1, a crossing. With the last point at (5,0) one side is 0,
    // the product is 0, and the segments merely touch.
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Gives a pair of zones one spelling, so that pairs found before and after an edit compare equal
// whatever order the zones were met in.
std::pair<TMapSetZoneId, TMapSetZoneId> Ordered(TMapSetZoneId a, TMapSetZoneId b)
{
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

} // namespace

// ---- TMapSetEdit ----

std::vector<TMapSetZoneId> TMapSetEdit::ZoneIds() const
{
    // Covers zones whose line was changed in place. Zones that were added or removed are recorded
    // among the links and do not appear here on that account.
    std::vector<TMapSetZoneId> ids;
    ids.reserve(Zones.size());
    for (const TMapSetZoneChange &change : Zones)
        ids.push_back(change.After.Zone().Id);
    return ids;
}

// Whole zone lines that come or go are kept in Links next to the link lines, because both shift
// the lines below them; the kind of the line tells them apart.
std::vector<TMapSetZoneId> TMapSetEdit::AddedZones() const
{
    std::vector<TMapSetZoneId> ids;
    for (const TMapSetLinkChange &change : Links)
        if (change.Added && change.Text.Kind == TMapSetLineKind::Zone)
            ids.push_back(change.Text.Zone().Id);
    return ids;
}

// After steps are joined, a zone that was added and later removed is in both this list and that of
// AddedZones.
std::vector<TMapSetZoneId> TMapSetEdit::RemovedZones() const
{
    std::vector<TMapSetZoneId> ids;
    for (const TMapSetLinkChange &change : Links)
        if (!change.Added && change.Text.Kind == TMapSetLineKind::Zone)
            ids.push_back(change.Text.Zone().Id);
    return ids;
}

// Also true when an addition and a removal leave the count as it was: it asks whether a zone line
// came or went.
bool TMapSetEdit::ChangesZoneCount() const
{
    return std::any_of(Links.begin(), Links.end(),
                       [](const TMapSetLinkChange &change) { return change.Text.Kind == TMapSetLineKind::Zone; });
}

// Joins a later step to this one so that both undo together. The next edit must have been made
// directly after this one, since its line numbers count from the state this one left.
void TMapSetEdit::Append(const TMapSetEdit &next)
{
    // A zone changed in both steps keeps its first Before and takes the last After: a point
    // dragged from 10 to 11 and then to 12 is recorded as 10 to 12.
    for (const TMapSetZoneChange &change : next.Zones) {
        auto it = std::find_if(Zones.begin(), Zones.end(), [&](const TMapSetZoneChange &mine) {
            return mine.After.Zone().Id == change.After.Zone().Id;
        });
        if (it == Zones.end())
            Zones.push_back(change);
        else
            it->After = change.After;
    }
    // These changes are strung together and not merged, as each line number is right just after
    // the changes ahead of it have been made.
    Links.insert(Links.end(), next.Links.begin(), next.Links.end());
    // Steps of an element's drag replace the same lines: the first step's lines before, the
    // last one's after.
    if (Pictures.IsEmpty())
        Pictures = next.Pictures;
    else if (!next.Pictures.IsEmpty())
        Pictures.After = next.Pictures.After;
}

// True when the lines pair up one to one: same line number, both elements, same Text(). One line
// more or less, or a bitmap line among them, makes it false. An empty change passes as well, since
// nothing in it differs.
bool TMapSetPictureChange::MovesElements() const
{
    if (Before.size() != After.size())
        return false;
    for (size_t i = 0; i < Before.size(); ++i) {
        const TMapSetLine &before = Before[i].second, &after = After[i].second;
        if (Before[i].first != After[i].first || before.Kind != TMapSetLineKind::Element
            || after.Kind != TMapSetLineKind::Element || before.Text() != after.Text())
            return false;
    }
    return true;
}

// ---- TMapSetEditing ----

TMapSetEditing::TMapSetEditing(TMapSet &set) : m_set(set) {}

// Takes over the point index of an earlier editor to spare building it again. The index is not
// compared with the set, so the set must hold the same outlines that the index describes.
TMapSetEditing::TMapSetEditing(TMapSet &set, TMapSetEditing &&before)
    : m_set(set), m_pointIndex(std::move(before.m_pointIndex)), m_pointsIndexed(before.m_pointsIndexed)
{
    // The index has been moved away, so the old editor must count it as not made; otherwise it
    // would look up points in what is left of the hash.
    before.m_pointsIndexed = false;
}

// Built on the first lookup, so an editor that looks up no points does not pay for it.
const QHash<QPoint, std::vector<TMapSetZoneId>> &TMapSetEditing::PointIndex() const
{
    if (!m_pointsIndexed) {
        // Set before the loop, because Index returns at once while the flag is false and the index
        // would stay empty.
        m_pointsIndexed = true;
        m_pointIndex.reserve(m_set.ZoneCount() * 4);
        for (int i = 0; i < m_set.ZoneCount(); ++i)
            Index(m_set.Zone(i));
    }
    return m_pointIndex;
}

// Index and Unindex keep the index in step with an edit; before the index is made they have
// nothing to do, as it will be made from the outlines as they then stand.
void TMapSetEditing::Index(const TMapSetZone &zone) const
{
    if (!m_pointsIndexed)
        return;
    for (const QPoint p : zone.Points) {
        std::vector<TMapSetZoneId> &zones = m_pointIndex[p];
        // An outline may visit a point twice; the zone is still listed once there, so callers
        // going through the list handle it once.
        if (std::find(zones.begin(), zones.end(), zone.Id) == zones.end())
            zones.push_back(zone.Id);
    }
}

// Needs the zone with the outline it was indexed by, so it has to run before the points are
// changed. Given the new points, it would leave the zone listed at the old ones.
void TMapSetEditing::Unindex(const TMapSetZone &zone) const
{
    if (!m_pointsIndexed)
        return;
    for (const QPoint p : zone.Points) {
        auto it = m_pointIndex.find(p);
        // Happens when an outline visits a point twice: the first visit may already have removed
        // the entry.
        if (it == m_pointIndex.end())
            continue;
        std::vector<TMapSetZoneId> &zones = it.value();
        zones.erase(std::remove(zones.begin(), zones.end(), zone.Id), zones.end());
        // Emptied entries are dropped because VertexNear takes the mere presence of a key to mean
        // that a vertex is there.
        if (zones.empty())
            m_pointIndex.erase(it);
    }
}

// The reference points into the index and holds until the index next changes, so a caller must be
// done with it before it edits an outline.
const std::vector<TMapSetZoneId> &TMapSetEditing::ZonesAt(QPoint point) const
{
    const QHash<QPoint, std::vector<TMapSetZoneId>> &index = PointIndex();
    auto it = index.constFind(point);
    return it == index.cend() ? kNoZones : it.value();
}

// Looks up every pixel of the square around the point, (2 * radius + 1) squared of them: 25 for a
// radius of 2. The corners count too, so a vertex at (2, 2) is found although it is farther away
// than the radius. A negative radius finds nothing.
std::optional<QPoint> TMapSetEditing::VertexNear(QPoint point, int radius, const std::vector<QPoint> &except) const
{
    std::optional<QPoint> best;
    int bestDistance = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (!PointIndex().contains(p) || std::find(except.begin(), except.end(), p) != except.end())
                continue;
            const int distance = dx * dx + dy * dy;
            // Squared distances are enough to compare. On a tie the one met first stays, that is
            // the one higher up, then the one farther left.
            if (!best || distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
    return best;
}

// Names the zones for a message, in the order of the map and not of the argument: "A", "A and B",
// "A, B and C". Ids that no longer name a zone are passed over.
QString TMapSetEditing::ZoneNames(const std::vector<TMapSetZoneId> &zones) const
{
    std::vector<int> indexes;
    for (TMapSetZoneId id : zones)
        if (const int index = m_set.ZoneIndex(id); index >= 0)
            indexes.push_back(index);
    std::sort(indexes.begin(), indexes.end());
    QStringList names;
    for (int index : indexes)
        names << m_set.Zone(index).Name;
    // Also keeps takeLast below from running on an empty list.
    if (names.size() <= 1)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Finds the pairs of zones that hold a common edge, where at least one of the two is in `zones`.
// Each candidate's edges go into a hash, so the cost follows the number of edges and not the
// number of zone pairs. The outlines come from outlineOf, which lets the caller ask about the
// state before or after an edit.
template <class Outline>
TMapSetEditing::TPairs TMapSetEditing::SharedPairs(const std::vector<TMapSetZoneId> &zones,
                                                   const std::vector<TMapSetZoneId> &candidates,
                                                   Outline &&outlineOf) const
{
    QHash<TEdgeKey, std::vector<TMapSetZoneId>> holders;
    for (TMapSetZoneId id : candidates) {
        const std::vector<QPoint> &points = outlineOf(id);
        for (size_t i = 0; i < points.size() && points.size() > 1; ++i) {
            // The index wraps, so the edge from the last point back to the first counts too.
            std::vector<TMapSetZoneId> &at = holders[EdgeKey(points[i], points[(i + 1) % points.size()])];
            // A two-point outline runs over its one edge twice. Listing the zone twice would pair
            // it with itself below.
            if (std::find(at.begin(), at.end(), id) == at.end())
                at.push_back(id);
        }
    }
    const QSet<TMapSetZoneId> changed(zones.begin(), zones.end());
    TPairs pairs;
    // With zones 1, 2 and 3 on one edge and just 2 changed, this gives (1,2) and (2,3) but not
    // (1,3), which the edit cannot have affected.
    for (const std::vector<TMapSetZoneId> &at : std::as_const(holders))
        for (size_t i = 0; i < at.size(); ++i)
            for (size_t j = i + 1; j < at.size(); ++j)
                if (changed.contains(at[i]) || changed.contains(at[j]))
                    pairs.push_back(Ordered(at[i], at[j]));
    // A long border yields its pair once per edge, hence the unique. The sorted order is also what
    // set_difference in ChangeZones requires.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

void TMapSetEditing::AddLinkLine(TMapSetEdit &edit, TMapSetZoneId a, TMapSetZoneId b)
{
    // Read before the line goes in: if the new line becomes the last one, the line before it may
    // get another end, and undo has to put the old one back.
    const TLineEnd lastEnd = m_set.LineCount() > 0 ? m_set.Line(m_set.LineCount() - 1).End : TLineEnd::CrLf;
    m_set.AddLink(a, b);
    // AddLink puts the line after the last link line: the one that joins a and b last.
    int line = -1;
    for (int i = m_set.LineCount() - 1; i >= 0 && line < 0; --i) {
        const TMapSetLine &l = m_set.Line(i);
        if (l.Kind == TMapSetLineKind::Link && l.A == a && l.B == b)
            line = i;
    }
    edit.Links.push_back(AddedLine(line, lastEnd));
}

// Looks the line up afresh after each removal, because the numbers below have shifted, and goes on
// until none is left, so a pair that was linked twice loses both lines.
void TMapSetEditing::RemoveLinkLines(TMapSetEdit &edit, TMapSetZoneId a, TMapSetZoneId b)
{
    for (int line = m_set.LinkLine(a, b); line >= 0; line = m_set.LinkLine(a, b))
        edit.Links.push_back(TakeLineOut(line));
}

// Describes a line that already stands in the set. lastEnd is the end the last line had before the
// insertion.
TMapSetLinkChange TMapSetEditing::AddedLine(int line, TLineEnd lastEnd) const
{
    TMapSetLinkChange change;
    change.Added = true;
    change.Line = line;
    change.Text = m_set.Line(line);
    if (line > 0) {
        change.EndAfter = m_set.Line(line - 1).End;
        // Just an insertion at the very end can have changed the end of the line before; elsewhere
        // that line is recorded with the same end twice.
        change.EndBefore = line == m_set.LineCount() - 1 ? lastEnd : change.EndAfter;
    }
    return change;
}

// Takes out one line and records what is needed to put it back, including the end of the line
// before it.
TMapSetLinkChange TMapSetEditing::TakeLineOut(int line)
{
    TMapSetLinkChange change;
    change.Added = false;
    change.Line = line;
    // Asked before the line is taken, since the count drops then. If the last line has no line
    // break and the one before has one, the line before loses its break, and the file still ends
    // without one.
    const bool last = line == m_set.LineCount() - 1;
    if (line > 0)
        change.EndBefore = m_set.Line(line - 1).End;
    change.Text = m_set.TakeLine(line);
    // The file keeps its end: a last line taken out leaves its end to the one before.
    change.EndAfter = last ? change.Text.End : change.EndBefore;
    if (line > 0)
        m_set.SetLineEnd(line - 1, change.EndAfter);
    return change;
}

TMapSetEdit TMapSetEditing::ChangeOutlines(const std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> &outlines)
{
    return ChangeZones(outlines, {}, {});
}

// All edits of outlines end here. The check for crossings comes before the first change, so when
// it throws the set is as it was. Each id in `outlines` and `removed` must name a zone, as they
// are looked up without a test. The ids given to new zones go to `added`, in the order of
// newZones.
TMapSetEdit TMapSetEditing::ChangeZones(const std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> &outlines,
                                        const std::vector<TMapSetZoneId> &removed,
                                        const std::vector<TMapSetZone> &newZones, std::vector<TMapSetZoneId> *added)
{
    TMapSetEdit edit;
    std::vector<TMapSetZoneId> changed;
    // The zones that may share an edge with a changed zone, before or after: those holding
    // one of its points.
    std::vector<TMapSetZoneId> candidates;
    QSet<TMapSetZoneId> seen;
    // Two zones share an edge just when both have its two end points as vertices, so the zones
    // listed at the points of an outline include each one it can share an edge with.
    auto addCandidates = [&](const std::vector<QPoint> &points) {
        for (const QPoint p : points)
            for (TMapSetZoneId id : ZonesAt(p))
                if (!seen.contains(id)) {
                    seen.insert(id);
                    candidates.push_back(id);
                }
    };
    const QSet<TMapSetZoneId> gone(removed.begin(), removed.end());
    QHash<TMapSetZoneId, std::vector<QPoint>> before;
    for (const auto &[id, points] : outlines) {
        const TMapSetZone &zone = m_set.Zone(m_set.ZoneIndex(id));
        // An outline given back unchanged makes no entry in the edit, and removal wins over a new
        // outline for the same zone.
        if (zone.Points == points || gone.contains(id))
            continue;
        changed.push_back(id);
        before.insert(id, zone.Points);
        addCandidates(zone.Points);
        addCandidates(points);
    }
    for (TMapSetZoneId id : removed) {
        changed.push_back(id);
        addCandidates(m_set.Zone(m_set.ZoneIndex(id)).Points);
    }
    for (const TMapSetZone &zone : newZones)
        addCandidates(zone.Points);
    if (changed.empty() && newZones.empty())
        return edit;
    // Reads the set at the time of the call, so the same function gives the old outlines to the
    // first SharedPairs and the new ones to the second.
    auto current = [this](TMapSetZoneId id) -> const std::vector<QPoint> & {
        return m_set.Zone(m_set.ZoneIndex(id)).Points;
    };
    // An edge an edit makes may not cross another edge of its outline or of a zone near it.
    auto outlineAfter = [&](TMapSetZoneId id) -> const std::vector<QPoint> & {
        for (const auto &entry : outlines)
            if (entry.first == id)
                return entry.second;
        return current(id);
    };
    for (TMapSetZoneId id : changed) {
        const std::vector<QPoint> &points = outlineAfter(id);
        const std::vector<QPoint> &old = before[id];
        QSet<TEdgeKey> oldEdges;
        for (size_t i = 0; i < old.size(); ++i)
            oldEdges.insert(EdgeKey(old[i], old[(i + 1) % old.size()]));
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint a = points[i], b = points[(i + 1) % points.size()];
            // Edges the zone already had are not tested, so a crossing that came with the map does
            // not block a change elsewhere on the same outline.
            if (oldEdges.contains(EdgeKey(a, b)))
                continue;
            // The zone itself is among the candidates, because its own points list it; that is how
            // a self-crossing is found. Neighbouring edges of one outline merely share an end and
            // do not count.
            for (TMapSetZoneId other : candidates) {
                const std::vector<QPoint> &theirs = outlineAfter(other);
                for (size_t j = 0; j < theirs.size(); ++j)
                    if (Cross(a, b, theirs[j], theirs[(j + 1) % theirs.size()])) {
                        const QString name = m_set.Zone(m_set.ZoneIndex(id)).Name;
                        throw EBraskError(other == id
                                              ? QStringLiteral("The outline of %1 would cross itself").arg(name)
                                              : QStringLiteral("The outline of %1 would cross that of %2")
                                                    .arg(name, m_set.Zone(m_set.ZoneIndex(other)).Name));
                    }
            }
        }
    }
    // Must be taken before the first line changes, as it reads the old outlines from the set.
    const TPairs sharedBefore = SharedPairs(changed, candidates, current);

    for (TMapSetZoneId id : removed)
        TakeZoneLine(edit, id);
    // The removed zones no longer have an index, so the second SharedPairs must not ask for their
    // outlines.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](TMapSetZoneId id) { return gone.contains(id); }),
                     candidates.end());
    for (const auto &[id, points] : outlines) {
        if (!before.contains(id))
            continue;
        TMapSetZoneChange change;
        change.Before = m_set.Line(m_set.ZoneLine(m_set.ZoneIndex(id)));
        // Out of the index by the old outline, then the change, then in by the new one. In another
        // order the old points would keep naming this zone.
        Unindex(change.Before.Zone());
        m_set.EditZone(id).Points = points;
        change.After = m_set.Line(m_set.ZoneLine(m_set.ZoneIndex(id)));
        Index(change.After.Zone());
        edit.Zones.push_back(std::move(change));
    }
    for (const TMapSetZone &zone : newZones) {
        const TMapSetZoneId id = PutZoneLine(edit, zone);
        changed.push_back(id);
        candidates.push_back(id);
        if (added)
            added->push_back(id);
    }
    const TPairs sharedAfter = SharedPairs(changed, candidates, current);

    // Borders that ended take their automatic links along (a deleted zone's links went with
    // it); new borders get links.
    TPairs ended, begun;
    // With (1,2) and (2,3) shared before, and (2,3) and (2,4) after, (1,2) has ended and (2,4) has
    // begun. A pair in both lists is left alone, so a link removed by hand on a lasting border
    // does not come back, and one between zones without a common border stays.
    std::set_difference(sharedBefore.begin(), sharedBefore.end(), sharedAfter.begin(), sharedAfter.end(),
                        std::back_inserter(ended));
    std::set_difference(sharedAfter.begin(), sharedAfter.end(), sharedBefore.begin(), sharedBefore.end(),
                        std::back_inserter(begun));
    for (const auto &[a, b] : ended)
        if (!gone.contains(a) && !gone.contains(b))
            RemoveLinkLines(edit, a, b);
    // The two may already be linked by hand from the time they did not touch; a second line would
    // join them twice.
    for (const auto &[a, b] : begun)
        if (m_set.LinkLine(a, b) < 0)
            AddLinkLine(edit, a, b);
    return edit;
}

// Removes a zone with all that refers to it: link lines first, then its id in the neighbour fields
// of other zones, then its own line. The zone has to exist until the end, because its line is
// found through its id.
void TMapSetEditing::TakeZoneLine(TMapSetEdit &edit, TMapSetZoneId id)
{
    for (int i = 0; i < m_set.LineCount(); ++i) {
        const TMapSetLine &line = m_set.Line(i);
        if (line.Kind == TMapSetLineKind::Link && (line.A == id || line.B == id)) {
            RemoveLinkLines(edit, line.A, line.B);
            // Taking lines out moves the ones below, so the search starts over. It ends because
            // each round removes at least the line it found.
            i = -1;
        }
    }
    for (int i = 0; i < m_set.ZoneCount(); ++i) {
        const std::vector<TMapSetZoneId> &n = m_set.Zone(i).Neighbors;
        // Tested before EditZone is called, so that zones without the id are neither touched nor
        // recorded.
        if (m_set.Zone(i).Id == id || std::find(n.begin(), n.end(), id) == n.end())
            continue;
        TMapSetZoneChange change;
        change.Before = m_set.Line(m_set.ZoneLine(i));
        std::vector<TMapSetZoneId> &edited = m_set.EditZone(m_set.Zone(i).Id).Neighbors;
        edited.erase(std::remove(edited.begin(), edited.end(), id), edited.end());
        change.After = m_set.Line(m_set.ZoneLine(i));
        edit.Zones.push_back(std::move(change));
    }
    const int line = m_set.ZoneLine(m_set.ZoneIndex(id));
    // The outline is read from the line, so it has to leave the index before the line is taken
    // out.
    Unindex(m_set.Line(line).Zone());
    edit.Links.push_back(TakeLineOut(line));
}

// Puts the zone after the existing ones, so their indexes stay as they are, and returns the id it
// has in the set.
TMapSetZoneId TMapSetEditing::PutZoneLine(TMapSetEdit &edit, const TMapSetZone &zone)
{
    const TLineEnd lastEnd = m_set.LineCount() > 0 ? m_set.Line(m_set.LineCount() - 1).End : TLineEnd::CrLf;
    const TMapSetZoneId id = m_set.InsertZone(m_set.ZoneCount(), zone);
    const int line = m_set.ZoneLine(m_set.ZoneIndex(id));
    // Indexes the zone as the set holds it, since the caller's copy need not carry the id.
    Index(m_set.Line(line).Zone());
    edit.Links.push_back(AddedLine(line, lastEnd));
    return id;
}

// Callers run this before they change anything, so a refused name leaves the set untouched. It
// does not test whether another zone has the name.
void TMapSetEditing::CheckZoneName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('\n'))
        || name.contains(QLatin1Char('\r')))
        throw EBraskError(QStringLiteral("A zone name is not empty and holds no \";\" and no line break"));
}

// Moves a vertex in each zone that holds it, so common borders stay common. Nothing is written
// until ChangeOutlines, hence ZonesAt keeps answering by the old places throughout the loop.
TMapSetEdit TMapSetEditing::MovePoints(const std::vector<std::pair<QPoint, QPoint>> &moves)
{
    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    // Copies an outline on first request and then returns that copy, so several moves add up in
    // it. A later request may grow the list and invalidate the reference.
    auto outlineOf = [&](TMapSetZoneId id) -> std::vector<QPoint> & {
        for (auto &entry : outlines)
            if (entry.first == id)
                return entry.second;
        outlines.emplace_back(id, m_set.Zone(m_set.ZoneIndex(id)).Points);
        return outlines.back().second;
    };
    // All points move at once: a point moved onto the place of another one that moves too
    // is not moved again.
    std::vector<std::pair<TMapSetZoneId, size_t>> moved;
    for (const auto &[from, to] : moves) {
        if (from == to)
            continue;
        for (TMapSetZoneId id : ZonesAt(from)) {
            std::vector<QPoint> &points = outlineOf(id);
            // With the moves A to B and B to C, an outline A, B first becomes B, B. The second
            // move skips position 0, which is noted as moved, and gives B, C. Without the note
            // both points would end up at C.
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i] == from && std::find(moved.begin(), moved.end(), std::pair{id, i}) == moved.end()) {
                    points[i] = to;
                    moved.emplace_back(id, i);
                }
        }
    }
    return ChangeOutlines(outlines);
}

// Puts the point into the edge a-b of each zone that has it, in either direction, so both sides of
// a border get the same vertex. If no zone has the edge, the edit comes back empty.
TMapSetEdit TMapSetEditing::InsertPoint(QPoint a, QPoint b, QPoint at)
{
    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    if (a == b || at == a || at == b)
        return {};
    const std::vector<TMapSetZoneId> &atA = ZonesAt(a);
    for (TMapSetZoneId id : atA) {
        const std::vector<TMapSetZoneId> &atB = ZonesAt(b);
        if (std::find(atB.begin(), atB.end(), id) == atB.end())
            continue;
        const std::vector<QPoint> &old = m_set.Zone(m_set.ZoneIndex(id)).Points;
        std::vector<QPoint> points;
        points.reserve(old.size() + 1);
        for (size_t i = 0; i < old.size(); ++i) {
            points.push_back(old[i]);
            const QPoint next = old[(i + 1) % old.size()];
            if ((old[i] == a && next == b) || (old[i] == b && next == a))
                points.push_back(at);
        }
        // Having both points is not enough: they may be vertices of the zone without being next to
        // each other, and then nothing was inserted.
        if (points.size() != old.size())
            outlines.emplace_back(id, std::move(points));
    }
    return ChangeOutlines(outlines);
}

// Takes the points out of each zone that holds them, which keeps common borders equal on both
// sides. If one of these zones would be left with fewer than three points, the whole deletion is
// refused before any zone changes.
TMapSetEdit TMapSetEditing::DeletePoints(const std::vector<QPoint> &points)
{
    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    std::vector<TMapSetZoneId> zones;
    for (const QPoint p : points)
        for (TMapSetZoneId id : ZonesAt(p))
            if (std::find(zones.begin(), zones.end(), id) == zones.end())
                zones.push_back(id);
    for (TMapSetZoneId id : zones) {
        const TMapSetZone &zone = m_set.Zone(m_set.ZoneIndex(id));
        std::vector<QPoint> kept;
        for (const QPoint p : zone.Points)
            if (std::find(points.begin(), points.end(), p) == points.end())
                kept.push_back(p);
        if (kept.size() < 3)
            throw EBraskError(QStringLiteral("The outline of %1 would keep fewer than three points").arg(zone.Name));
        outlines.emplace_back(id, std::move(kept));
    }
    return ChangeOutlines(outlines);
}

// Removes every line that links the two if there is one, and adds one otherwise. An unknown id, or
// a zone with itself, gives an empty edit.
TMapSetEdit TMapSetEditing::ToggleLink(TMapSetZoneId a, TMapSetZoneId b)
{
    TMapSetEdit edit;
    if (a == b || m_set.ZoneIndex(a) < 0 || m_set.ZoneIndex(b) < 0)
        return edit;
    if (m_set.LinkLine(a, b) >= 0)
        RemoveLinkLines(edit, a, b);
    else
        AddLinkLine(edit, a, b);
    return edit;
}

TMapSetEdit TMapSetEditing::SetZoneProperties(TMapSetZoneId id, const QString &name, quint8 isSea)
{
    TMapSetEdit edit;
    const int index = m_set.ZoneIndex(id);
    if (index < 0)
        return edit;
    const TMapSetZone &zone = m_set.Zone(index);
    // Comes before the test of the name, so setting the present values again gives an empty edit
    // and does not throw.
    if (zone.Name == name && zone.IsSea == isSea)
        return edit;
    CheckZoneName(name);
    TMapSetZoneChange change;
    change.Before = m_set.Line(m_set.ZoneLine(index));
    TMapSetZone &edited = m_set.EditZone(id);
    edited.Name = name;
    edited.IsSea = isSea;
    // The outline is the same as before, so the point index needs no update here.
    change.After = m_set.Line(m_set.ZoneLine(index));
    edit.Zones.push_back(std::move(change));
    return edit;
}

// Both lists must be in rising line order. Lines are taken from the bottom up, so that the numbers
// still to come hold: 7, then 4, then 3. The new ones go in from the top down, each at the number
// it will finally have.
void TMapSetEditing::ReplaceLines(const std::vector<std::pair<int, TMapSetLine>> &out,
                                  const std::vector<std::pair<int, TMapSetLine>> &in)
{
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        m_set.TakeLine(it->first);
    for (const auto &[line, text] : in)
        m_set.InsertLineAsIs(line, text);
}

// Replaces all bitmap and element lines, wherever they stand, by one unbroken run. A line of
// another kind throws before the set is touched.
TMapSetEdit TMapSetEditing::ReplacePictureLines(std::vector<TMapSetLine> lines)
{
    TMapSetEdit edit;
    for (int i = 0; i < m_set.LineCount(); ++i) {
        const TMapSetLineKind kind = m_set.Line(i).Kind;
        if (kind == TMapSetLineKind::Bitmap || kind == TMapSetLineKind::Element)
            edit.Pictures.Before.emplace_back(i, m_set.Line(i));
    }
    const int at = edit.Pictures.Before.empty() ? 0 : edit.Pictures.Before.front().first;
    const TLineEnd end = m_set.LineEndStyle();
    for (TMapSetLine &line : lines) {
        if (line.Kind != TMapSetLineKind::Bitmap && line.Kind != TMapSetLineKind::Element)
            throw EBraskError(u"Only \"Bitmap\" and \"Element\" lines make a background"_s);
        line.End = end;
        edit.Pictures.After.emplace_back(at + int(edit.Pictures.After.size()), std::move(line));
    }
    ReplaceLines(edit.Pictures.Before, edit.Pictures.After);
    return edit;
}

TMapSetEdit TMapSetEditing::MoveElement(int line, qint32 x, qint32 y)
{
    // Lines count from 0 here and from 1 in the message.
    if (line < 0 || line >= m_set.LineCount() || m_set.Line(line).Kind != TMapSetLineKind::Element)
        throw EBraskError(u"Line %1 places no element"_s.arg(line + 1));
    TMapSetEdit edit;
    const TMapSetLine &before = m_set.Line(line);
    // The element is already there: an empty edit, so a drag that ends where it began leaves
    // nothing to undo.
    if (before.X == x && before.Y == y)
        return edit;
    TMapSetLine after = before;
    after.X = x;
    after.Y = y;
    after.ClearOriginal(); // written afresh from its fields
    // Both lines are copied into the edit first, because `before` refers to the line in the set
    // that is about to be replaced.
    edit.Pictures.Before.emplace_back(line, before);
    edit.Pictures.After.emplace_back(line, std::move(after));
    ReplaceLines(edit.Pictures.Before, edit.Pictures.After);
    return edit;
}

// The set must stand just as the edit left it, as line numbers are used without a check. The parts
// are taken back in the reverse of Redo's order: pictures, links, zones.
void TMapSetEditing::Undo(const TMapSetEdit &edit)
{
    ReplaceLines(edit.Pictures.After, edit.Pictures.Before);
    // Backwards, since each number counts from the text that the earlier changes had left.
    for (auto it = edit.Links.rbegin(); it != edit.Links.rend(); ++it) {
        const bool zone = it->Text.Kind == TMapSetLineKind::Zone;
        if (it->Added) {
            // The zone's points are read from its line, so this has to come before the line is
            // taken.
            if (zone)
                Unindex(m_set.Line(it->Line).Zone());
            m_set.TakeLine(it->Line);
        } else {
            m_set.InsertLineAsIs(it->Line, it->Text);
            if (zone)
                Index(it->Text.Zone());
        }
        // Puts back the end of the line before, which differs if the line had been added to or
        // taken from the end of the file.
        if (it->Line > 0)
            m_set.SetLineEnd(it->Line - 1, it->EndBefore);
    }
    // After the links, because a zone whose neighbour field changed may itself have been removed
    // in the same edit, and its line must be back before it can be restored.
    for (auto it = edit.Zones.rbegin(); it != edit.Zones.rend(); ++it) {
        Unindex(it->After.Zone());
        m_set.RestoreZoneLine(it->Before);
        Index(it->Before.Zone());
    }
}

// Zones come first, while those that the links part removes still exist. ChangeZones mixes the two
// kinds, but a zone's change replaces its line by id and carries no line number, so it can be
// brought forward.
void TMapSetEditing::Redo(const TMapSetEdit &edit)
{
    for (const TMapSetZoneChange &change : edit.Zones) {
        Unindex(change.Before.Zone());
        m_set.RestoreZoneLine(change.After);
        Index(change.After.Zone());
    }
    for (const TMapSetLinkChange &change : edit.Links) {
        const bool zone = change.Text.Kind == TMapSetLineKind::Zone;
        if (change.Added) {
            m_set.InsertLineAsIs(change.Line, change.Text);
            if (zone)
                Index(change.Text.Zone());
        } else {
            if (zone)
                Unindex(m_set.Line(change.Line).Zone());
            // The number is right because all earlier link changes have been made again, in their
            // first order.
            m_set.TakeLine(change.Line);
        }
        if (change.Line > 0)
            m_set.SetLineEnd(change.Line - 1, change.EndAfter);
    }
    ReplaceLines(edit.Pictures.Before, edit.Pictures.After);
}

// Takes the outline as given, without cutting it to fit its neighbours as DrawZone does.
// ChangeZones then links it to the zones that have one of its edges.
TMapSetEdit TMapSetEditing::AddZone(const TMapSetZone &zone)
{
    CheckZoneName(zone.Name);
    if (zone.Points.size() < 3)
        throw EBraskError(QStringLiteral("The outline of %1 has fewer than three points").arg(zone.Name));
    return ChangeZones({}, {}, {zone});
}

TMapSetEdit TMapSetEditing::DeleteZone(TMapSetZoneId id)
{
    if (m_set.ZoneIndex(id) < 0)
        return {};
    return ChangeZones({}, {id}, {});
}

namespace {

// The cross product of two vectors, not to be confused with the test of two segments above. It is
// 0 when they are parallel.
double Cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The shoelace sum: 200 for a square of 10 by 10. The sign would show the direction of the outline
// and is dropped. The areas are just compared with each other, so halving them is not needed.
double TwiceArea(const std::vector<QPoint> &points)
{
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint a = points[i], b = points[(i + 1) % points.size()];
        sum += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    return std::abs(sum);
}

// Even-odd: whether the outline holds the point.
bool Holds(const std::vector<QPoint> &points, QPointF p)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const QPointF a = points[i], b = points[j];
        // Counts the edges that a ray to the right crosses. An end level with the point counts as
        // below it, so a vertex on the ray is not counted for both edges that run through it. The
        // first test also means that the two y differ, so the division is not by zero.
        if ((a.y() > p.y()) != (b.y() > p.y())
            && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

} // namespace

// Cuts a zone along the segment from-to. The larger part keeps the id, the name and the place in
// the map; the smaller becomes a new zone with newName and the same IsSea. An unknown zone or a
// cut without length gives an empty edit.
TMapSetEdit TMapSetEditing::SplitZone(TMapSetZoneId id, QPoint from, QPoint to, const QString &newName)
{
    const int index = m_set.ZoneIndex(id);
    if (index < 0 || from == to)
        return {};
    CheckZoneName(newName);
    const TMapSetZone &zone = m_set.Zone(index);
    const std::vector<QPoint> &points = zone.Points;
    const size_t n = points.size();

    // Where the cut crosses the outline: the edge and the point, rounded to the pixel (a
    // crossing at a vertex is that vertex).
    struct TCrossing
    {
        size_t Edge;
        QPoint At;
    };
    std::vector<TCrossing> crossings;
    const QPointF d = QPointF(to - from);
    for (size_t i = 0; i < n; ++i) {
        const QPoint a = points[i], b = points[(i + 1) % n];
        const QPointF e = QPointF(b - a), af = QPointF(a - from);
        const double denominator = Cross(d, e);
        // An edge parallel to the cut has no single crossing. If the cut runs along it, its ends
        // are found through the edges next to it.
        if (denominator == 0)
            continue;
        // Solves from + s * d = a + u * e. For a cut from (-5,5) to (15,5) and the edge
        // (10,0)-(10,10), the denominator is 200, s is 150 / 200 = 0.75 and u is 100 / 200 = 0.5,
        // so they meet at (10,5).
        const double s = Cross(af, e) / denominator, u = Cross(af, d) / denominator;
        if (s < 0 || s > 1 || u < 0 || u > 1)
            continue;
        QPoint at = (QPointF(from) + s * d).toPoint();
        // A crossing within a pixel of a vertex is moved onto it, which avoids an edge one pixel
        // long beside the vertex.
        if (u < 0.5 && (at - a).manhattanLength() <= 1)
            at = a;
        else if (u >= 0.5 && (at - b).manhattanLength() <= 1)
            at = b;
        // A cut through a vertex meets both of its edges, and both give the same point; it counts
        // as one crossing.
        if (std::none_of(crossings.begin(), crossings.end(), [&](const TCrossing &c) { return c.At == at; }))
            crossings.push_back({i, at});
    }
    // A zone with bays may be crossed four times and is refused: two crossings make two parts.
    if (crossings.size() != 2)
        throw EBraskError(QStringLiteral("The cut crosses the border of %1 %2 times: draw it across the zone, from "
                                         "border to border")
                              .arg(zone.Name)
                              .arg(crossings.size()));
    if (crossings[0].Edge == crossings[1].Edge && std::find(points.begin(), points.end(), crossings[0].At) == points.end()
        && std::find(points.begin(), points.end(), crossings[1].At) == points.end())
        throw EBraskError(QStringLiteral("The cut meets one edge of %1 twice").arg(zone.Name));

    // The crossings become vertices of every zone that holds their edges.
    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    auto outlineOf = [&](TMapSetZoneId zoneId) -> std::vector<QPoint> & {
        for (auto &entry : outlines)
            if (entry.first == zoneId)
                return entry.second;
        outlines.emplace_back(zoneId, m_set.Zone(m_set.ZoneIndex(zoneId)).Points);
        return outlines.back().second;
    };
    // Enters the zone even if both crossings are vertices and the loop inserts nothing, as its
    // outline is replaced further down in any case.
    outlineOf(id);
    for (const TCrossing &crossing : crossings) {
        const QPoint a = points[crossing.Edge], b = points[(crossing.Edge + 1) % n];
        if (crossing.At == a || crossing.At == b)
            continue;
        // A zone with the edge a-b also has the vertex a, so the zones listed there are enough.
        // The neighbour gets the new vertex too, or the border would no longer be made of equal
        // edges and its link would be dropped.
        for (TMapSetZoneId holder : ZonesAt(a)) {
            std::vector<QPoint> &outline = outlineOf(holder);
            for (size_t i = 0; i < outline.size(); ++i) {
                const QPoint next = outline[(i + 1) % outline.size()];
                if ((outline[i] == a && next == b) || (outline[i] == b && next == a)) {
                    outline.insert(outline.begin() + qsizetype(i) + 1, crossing.At);
                    // Steps over the vertex just inserted.
                    ++i;
                }
            }
        }
    }
    // Asked for again after the loop, because adding outlines to the list may have moved them in
    // memory.
    std::vector<QPoint> &cut = outlineOf(id);
    const auto first = std::find(cut.begin(), cut.end(), crossings[0].At);
    const auto second = std::find(cut.begin(), cut.end(), crossings[1].At);
    size_t i1 = size_t(first - cut.begin()), i2 = size_t(second - cut.begin());
    if (i1 > i2)
        std::swap(i1, i2);
    // The two points are next to each other in the outline, the last and the first included, so
    // the cut would lie on an existing edge and one part would have no area.
    if (i2 - i1 == 1 || (i1 == 0 && i2 == cut.size() - 1))
        throw EBraskError(QStringLiteral("The cut runs along the border of %1").arg(zone.Name));
    // The line between the two crossings meets the border nowhere else, so its middle tells
    // whether it runs inside. A cut across the mouth of a bay has its middle outside.
    const QPointF middle = (QPointF(cut[i1]) + QPointF(cut[i2])) / 2;
    if (!Holds(cut, middle))
        throw EBraskError(QStringLiteral("The cut runs outside %1").arg(zone.Name));
    // Both parts include both cut points. With six points and cuts at 1 and 4, one is 1, 2, 3, 4
    // and the other 4, 5, 0, 1. They share the edge between 1 and 4, which is why ChangeZones
    // links them.
    std::vector<QPoint> partA(cut.begin() + qsizetype(i1), cut.begin() + qsizetype(i2) + 1);
    std::vector<QPoint> partB(cut.begin() + qsizetype(i2), cut.end());
    partB.insert(partB.end(), cut.begin(), cut.begin() + qsizetype(i1) + 1);
    if (TwiceArea(partA) < TwiceArea(partB))
        std::swap(partA, partB);

    TMapSetZone part;
    part.Points = std::move(partB);
    part.Name = newName;
    part.IsSea = zone.IsSea;
    cut = std::move(partA);
    return ChangeZones(outlines, {}, {part});
}

// The first zone given takes the joined outline and keeps its id and name; the others are removed.
// Unknown and repeated ids are dropped, and fewer than two zones left gives an empty edit. Each
// refusal comes before the set is changed.
TMapSetEdit TMapSetEditing::MergeZones(const std::vector<TMapSetZoneId> &ids)
{
    std::vector<TMapSetZoneId> zones;
    for (TMapSetZoneId id : ids)
        if (m_set.ZoneIndex(id) >= 0 && std::find(zones.begin(), zones.end(), id) == zones.end())
            zones.push_back(id);
    if (zones.size() < 2)
        return {};
    const QString names = ZoneNames(zones);

    // The edges of each zone, and the zones among those joined that hold each edge.
    QHash<TEdgeKey, std::vector<size_t>> holders;
    QHash<TEdgeKey, std::pair<QPoint, QPoint>> ends;
    for (size_t z = 0; z < zones.size(); ++z) {
        const std::vector<QPoint> &points = m_set.Zone(m_set.ZoneIndex(zones[z])).Points;
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint a = points[i], b = points[(i + 1) % points.size()];
            const TEdgeKey key = EdgeKey(a, b);
            std::vector<size_t> &at = holders[key];
            // Counts a zone once per edge, since an edge listed twice for one zone would pass for
            // an inner border below.
            if (std::find(at.begin(), at.end(), z) == at.end())
                at.push_back(z);
            ends.insert(key, {a, b});
        }
    }
    // One piece: every zone reaches the first through shared edges.
    std::vector<size_t> piece(zones.size());
    for (size_t z = 0; z < zones.size(); ++z)
        piece[z] = z;
    // Finds the zone that stands for z's group, and shortens the path on the way so that later
    // lookups take fewer steps.
    auto root = [&](size_t z) {
        while (piece[z] != z)
            z = piece[z] = piece[piece[z]];
        return z;
    };
    QHash<QPoint, std::vector<QPoint>> next;
    size_t kept = 0;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        // An edge held by two or more of the zones lies inside the joined one: it puts them into
        // one group and drops out. An edge with one holder is part of the new border.
        if (it.value().size() > 1) {
            for (size_t k = 1; k < it.value().size(); ++k)
                piece[root(it.value()[k])] = root(it.value()[0]);
            continue;
        }
        const auto [a, b] = ends.value(it.key());
        // Entered in both directions, because the outlines need not all run the same way round.
        next[a].push_back(b);
        next[b].push_back(a);
        ++kept;
    }
    for (size_t z = 1; z < zones.size(); ++z)
        if (root(z) != root(0))
            throw EBraskError(QStringLiteral("%1 do not form one piece: only neighbouring zones merge").arg(names));
    // On a simple border each point has exactly two neighbours. Where two parts of it touch at a
    // corner the point has four, and the walk could not tell which way to go on.
    for (const std::vector<QPoint> &to : std::as_const(next))
        if (to.size() != 2)
            throw EBraskError(QStringLiteral("The border of %1 would meet itself at a point").arg(names));

    // Walk the border that is left, from the first zone's first point on it.
    const std::vector<QPoint> &firstPoints = m_set.Zone(m_set.ZoneIndex(zones[0])).Points;
    // The first zone's first point may have ended up inside the joined area, so the search goes on
    // to one that still lies on the border.
    const auto start = std::find_if(firstPoints.begin(), firstPoints.end(), [&](QPoint p) { return next.contains(p); });
    if (start == firstPoints.end())
        throw EBraskError(QStringLiteral("%1 would leave no border").arg(names));
    std::vector<QPoint> ring{*start};
    QPoint previous = *start, current = next.value(*start)[0];
    // Goes on from each point to the neighbour it did not come from. The limit on the size stops
    // the walk should it fail to return to the start.
    while (current != *start && ring.size() <= kept) {
        ring.push_back(current);
        const std::vector<QPoint> &to = next.value(current);
        const QPoint following = to[0] == previous ? to[1] : to[0];
        previous = current;
        current = following;
    }
    // A closed ring has as many points as edges. With 12 edges outside and 4 around a hole, `kept`
    // is 16 but the walk returns after 12.
    if (ring.size() != kept)
        throw EBraskError(QStringLiteral("%1 would hold a hole").arg(names));

    // The links the others had to zones outside pass to the first.
    std::vector<TMapSetZoneId> partners;
    // Collected before ChangeZones, which takes out the links of the removed zones. When 1 and 2
    // merge and 2 is linked to 5, the link becomes 1 to 5.
    for (int i = 0; i < m_set.LineCount(); ++i) {
        const TMapSetLine &line = m_set.Line(i);
        if (line.Kind != TMapSetLineKind::Link)
            continue;
        for (const auto &[mine, other] : {std::pair{line.A, line.B}, std::pair{line.B, line.A}})
            if (std::find(zones.begin() + 1, zones.end(), mine) != zones.end()
                && std::find(zones.begin(), zones.end(), other) == zones.end()
                && std::find(partners.begin(), partners.end(), other) == partners.end())
                partners.push_back(other);
    }
    TMapSetEdit edit = ChangeZones({{zones[0], ring}}, std::vector<TMapSetZoneId>(zones.begin() + 1, zones.end()), {});
    for (TMapSetZoneId other : partners)
        if (m_set.LinkLine(zones[0], other) < 0)
            AddLinkLine(edit, zones[0], other);
    return edit;
}

namespace {

// Whether p lies on segment a-b, strictly between its ends.
bool StrictlyOn(QPoint a, QPoint b, QPoint p)
{
    if (p == a || p == b)
        return false;
    // Computed in whole numbers, so "on the line" is exact and needs no tolerance.
    const qint64 cross = qint64(b.x() - a.x()) * (p.y() - a.y()) - qint64(b.y() - a.y()) * (p.x() - a.x());
    if (cross != 0)
        return false;
    // The point is known to be on the line, so lying within the box of the two ends places it
    // between them: on (0,0)-(10,0), (4,0) passes and (12,0) does not.
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= p.y()
           && p.y() <= std::max(a.y(), b.y());
}

// The squared distance from p to segment a-b.
double DistanceToSegment(QPoint a, QPoint b, QPoint p)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = dx * dx + dy * dy;
    // The place along the segment nearest to p, held to its ends; a segment without length counts
    // as the point a. For (0,0)-(10,0) and p (13,4), 1.3 becomes 1 and the result is 9 + 16 = 25.
    const double t = length == 0 ? 0 : std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length, 0.0, 1.0);
    const double x = a.x() + t * dx - p.x(), y = a.y() + t * dy - p.y();
    return x * x + y * y;
}

} // namespace

// Makes a zone from a drawn outline, less what other zones already cover, and matches its vertices
// with theirs so that the common borders are found as shared edges. Refusals come before the set
// is changed.
TMapSetEdit TMapSetEditing::DrawZone(const std::vector<QPoint> &outline, const QString &name, quint8 isSea)
{
    CheckZoneName(name);
    if (outline.size() < 3)
        throw EBraskError(QStringLiteral("The outline of %1 has fewer than three points").arg(name));
    QRect bounds;
    ClipperLib::Path drawn;
    for (const QPoint p : outline) {
        drawn.push_back({p.x(), p.y()});
        // A point is added as a rectangle of one pixel, because uniting with an empty rectangle
        // would leave the bounds as they are.
        bounds |= QRect(p, QSize(1, 1));
    }
    // The zones the drawn outline may overlap: those whose bounds meet its bounds.
    std::vector<int> near;
    ClipperLib::Paths covered;
    for (int i = 0; i < m_set.ZoneCount(); ++i) {
        const std::vector<QPoint> &points = m_set.Zone(i).Points;
        QRect zoneBounds;
        ClipperLib::Path path;
        for (const QPoint p : points) {
            zoneBounds |= QRect(p, QSize(1, 1));
            path.push_back({p.x(), p.y()});
        }
        if (points.size() < 3 || !zoneBounds.intersects(bounds))
            continue;
        near.push_back(i);
        covered.push_back(std::move(path));
    }
    ClipperLib::Clipper clipper;
    // Without this Clipper would drop vertices in the middle of a straight line, and those may be
    // the ones a neighbour has on the border.
    clipper.PreserveCollinear(true);
    clipper.AddPath(drawn, ClipperLib::ptSubject, true);
    clipper.AddPaths(covered, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    // The non-zero rule fills a simple outline whichever way round it runs, so the drawing
    // direction does not matter.
    clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::Paths rest;
    // Outer outlines and holes end up in one list, so the count below refuses a hole as well as
    // separate pieces.
    ClipperLib::PolyTreeToPaths(tree, rest);
    ClipperLib::CleanPolygons(rest, 0);
    rest.erase(std::remove_if(rest.begin(), rest.end(),
                              [](const ClipperLib::Path &path) { return path.size() < 3 || ClipperLib::Area(path) == 0; }),
               rest.end());
    if (rest.empty())
        throw EBraskError(QStringLiteral("Other zones cover all of %1").arg(name));
    if (rest.size() > 1)
        throw EBraskError(QStringLiteral("What other zones leave of %1 falls into %2 pieces or holds a hole: draw it "
                                         "again")
                              .arg(name)
                              .arg(rest.size()));
    std::vector<QPoint> points;
    for (const ClipperLib::IntPoint &p : rest.front())
        points.emplace_back(int(p.X), int(p.Y));

    // Where the new outline runs along a zone's border, both hold the same vertices: the
    // new outline takes the vertices of the zones near it that lie on its edges, and a new
    // vertex on (or, rounded to the pixel, next to) a zone's edge goes into that edge.
    std::vector<QPoint> vertices;
    for (int i : near)
        vertices.insert(vertices.end(), m_set.Zone(i).Points.begin(), m_set.Zone(i).Points.end());
    std::vector<QPoint> withVertices;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint a = points[i], b = points[(i + 1) % points.size()];
        withVertices.push_back(a);
        std::vector<QPoint> on;
        // A long drawn edge may pass several vertices of a neighbour. Unless it is divided at each
        // of them, its edge keys would not equal the neighbour's shorter ones.
        for (const QPoint v : vertices)
            if (StrictlyOn(a, b, v) && std::find(on.begin(), on.end(), v) == on.end())
                on.push_back(v);
        // The points lie on one straight line from a, where this distance grows along with the
        // true one, so they come out in walking order.
        std::sort(on.begin(), on.end(), [&](QPoint p, QPoint q) {
            return (p - a).manhattanLength() < (q - a).manhattanLength();
        });
        withVertices.insert(withVertices.end(), on.begin(), on.end());
    }
    points = std::move(withVertices);

    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    for (int i : near) {
        std::vector<QPoint> zone = m_set.Zone(i).Points;
        bool changed = false;
        for (const QPoint v : points) {
            // The set is still unchanged, so this asks about the old outlines: a point that is
            // already a vertex of a zone needs no inserting.
            if (!ZonesAt(v).empty())
                continue;
            for (size_t k = 0; k < zone.size(); ++k) {
                const QPoint a = zone[k], b = zone[(k + 1) % zone.size()];
                // Clipper rounds crossings to whole pixels, so the point may lie slightly beside
                // the edge; the limit is a squared distance, less than one pixel. Inserting it
                // bends the zone's edge to that point, and both outlines then run through it.
                if (v != a && v != b && DistanceToSegment(a, b, v) < 1.0) {
                    zone.insert(zone.begin() + qsizetype(k) + 1, v);
                    changed = true;
                    // The point goes into one edge per zone. Later points see the edges as already
                    // divided, because the copy is searched.
                    break;
                }
            }
        }
        if (changed)
            outlines.emplace_back(m_set.Zone(i).Id, std::move(zone));
    }
    TMapSetZone zone;
    zone.Points = std::move(points);
    zone.Name = name;
    zone.IsSea = isSea;
    // The neighbours' added vertices and the new zone form one edit, so a single undo takes back
    // both.
    return ChangeZones(outlines, {}, {zone});
}
