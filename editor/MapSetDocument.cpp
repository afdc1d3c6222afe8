// The scenario document's map set: the TMapSet the surface read, its edits as commands of
// the history, its own modified state and its save.
#include "editor/ScenarioDocument.h"

#include "editor/commands/MapSetCommands.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "model/text/Errors.h"

#include <QFileInfo>
#include <QUndoStack>

using namespace Qt::StringLiterals;

// Empty until there is both a surface and a map set. The surface alone holds the name, which
// SaveMapSet and ForgetMapSetFile change through it.
QString TScenarioDocument::MapSetFileName() const
{
    return m_surface && m_mapSet ? m_surface->MapSetFile() : QString();
}

// Has three outcomes. With no surface or an empty file name the map set is dropped; a map set
// handed over replaces the current one and its edits; a null one leaves everything in place.
void TScenarioDocument::TakeMapSetFromSurface()
{
    if (!m_surface || m_surface->MapSetFile().isEmpty()) {
        // The editing object is built over *m_mapSet, so it goes before the map set does.
        m_mapSetEditing.reset();
        m_mapSet.reset();
        ForgetTakenZones();
    } else if (std::unique_ptr<TMapSet> read = m_surface->TakeMapSet()) {
        // A new map set: what was edited on the one before is gone with it.
        m_mapSetEditing.reset();
        m_mapSet = std::move(read);
        m_mapSetEditing = std::make_unique<TMapSetEditing>(*m_mapSet);
        ForgetTakenZones();
        // m_surfaceZoneIds holds the id of the zone at each surface position. FollowZoneLines
        // compares it with the map set to find which zones came or went.
        for (int i = 0; i < m_mapSet->ZoneCount(); ++i)
            m_surfaceZoneIds.push_back(m_mapSet->Zone(i).Id);
        // A fresh number makes the new map set count as saved: with m_lastMapSetState at 7, all
        // three become 8 and IsMapSetModified gives false.
        m_savedMapSetState = m_mapSetState = ++m_lastMapSetState;
        m_mapSetRenamed = false;
    }
    // The same map set stays as it is, with its edits, when the scenario loaded names it.
    UpdateClean();
}

// A holder keeps the content it was given: while it holds the pointer, MapSetForEdit makes the
// next edit on a copy.
std::shared_ptr<const TMapSet> TScenarioDocument::SharedMapSet() const
{
    // The count itself is discarded; the call is made for what it does inside the map set before
    // another holder gets the pointer.
    if (m_mapSet)
        (void)m_mapSet->ZoneCount();
    return m_mapSet;
}

// Copies the map set before an edit if anyone else holds it. Call it for each edit and don't keep
// the reference, since a later call may replace both the map set and the editing object.
// m_mapSetEditing must not be null, which the callers check first.
TMapSetEditing &TScenarioDocument::MapSetForEdit()
{
    // Holders are handed out on this thread alone: a count of one means no one else holds it.
    if (m_mapSet.use_count() > 1) {
        m_mapSet = std::make_shared<TMapSet>(std::as_const(*m_mapSet));
        // The new editing object is built over the copy and takes over the content of the old one,
        // which is destroyed only when the assignment is made.
        m_mapSetEditing = std::make_unique<TMapSetEditing>(*m_mapSet, std::move(*m_mapSetEditing));
    }
    return *m_mapSetEditing;
}

// States are compared by number, not by a flag, so undoing back to the state that was saved makes
// the map set unmodified again.
bool TScenarioDocument::IsMapSetModified() const
{
    return m_mapSet && m_mapSetState != m_savedMapSetState;
}

// Map set edits and scenario edits share one history, so its clean mark alone can't tell which of
// the two needs saving. This looks at the kind of each command in between.
bool TScenarioDocument::IsScenarioModified() const
{
    if (m_mapSetRenamed)
        return true;
    // The history is clean for the scenario when only map set edits lie between the state
    // saved and the state as it stands.
    const int clean = m_undoStack->cleanIndex();
    // QUndoStack gives -1 when no clean state can be reached any more, for example after the
    // commands leading to it were discarded.
    if (clean < 0)
        return true;
    const int index = m_undoStack->index();
    // The range works in both directions. Saved at 3 and now at 5, commands 3 and 4 were done
    // since; saved at 5 and undone to 3, the same two commands were taken back.
    for (int i = std::min(clean, index); i < std::max(clean, index); ++i)
        if (m_undoStack->command(i)->id() != TMapSetCommand::Id)
            return true;
    return false;
}

void TScenarioDocument::UpdateClean()
{
    const bool clean = IsClean();
    if (clean == m_lastClean)
        return;
    // Stored before the signal, so that a slot which leads back here finds the new value and does
    // not emit again.
    m_lastClean = clean;
    Q_EMIT CleanChanged(clean);
}

// The file is written first. If the write throws, the saved state and the name stay as they were
// and the map set still counts as modified. The warning of a write that succeeded goes back to the
// caller.
QString TScenarioDocument::SaveMapSet(const QString &fileName)
{
    if (!m_mapSet)
        throw EBraskError(u"There is no map set to save"_s);
    const QString warning = WriteMapSet(*m_mapSet, fileName);
    m_savedMapSetState = m_mapSetState;
    const QString name = QFileInfo(fileName).fileName();
    // Only the file names are compared, so saving under the same name in another folder is no
    // rename. A new name also marks the scenario modified, through m_mapSetRenamed.
    if (name != QFileInfo(m_surface->MapSetFile()).fileName()) {
        m_surface->RenameMapSetFile(name);
        m_mapSetRenamed = true;
    }
    UpdateClean();
    return warning;
}

// Clears only the name the surface holds; the map set and its edits stay. TakeMapSetFromSurface
// treats an empty name as having no map set.
void TScenarioDocument::ForgetMapSetFile()
{
    if (m_surface)
        m_surface->RenameMapSetFile(QString());
}

// Both containers are keyed to the zone ids of one map set, so they are emptied together whenever
// that map set goes.
void TScenarioDocument::ForgetTakenZones()
{
    m_surfaceZoneIds.clear();
    m_takenZones.clear();
}

// Brings the surface's zones in line with the map set after zones were added or removed, in either
// direction of the history. Zones that are gone are taken out, missing ones put in at their
// positions, then neighbours are renewed for all zones and outline, name and sea flag for those
// put in.
void TScenarioDocument::FollowZoneLines()
{
    // The ids must run parallel to the surface's zones. If the counts differ, a position would
    // name the wrong zone, so nothing is touched.
    if (!m_surface || int(m_surfaceZoneIds.size()) != m_surface->ZoneCount())
        return;
    // Checked before any zone is taken out, while IndexOf can still find the selected one.
    if (const int selected = m_selectedZone ? m_surface->IndexOf(m_selectedZone) : -1;
        selected >= 0 && m_mapSet->ZoneIndex(m_surfaceZoneIds[size_t(selected)]) < 0)
        ForgetSelectedZone();
    // Runs from the last position down, so that erasing one does not shift those still to be
    // looked at. With ids 4, 7, 9 and 7 gone, 9 stays, 7 is taken from position 1, and 4 is still
    // at 0.
    for (int i = int(m_surfaceZoneIds.size()) - 1; i >= 0; --i) {
        const TMapSetZoneId id = m_surfaceZoneIds[size_t(i)];
        if (m_mapSet->ZoneIndex(id) >= 0)
            continue;
        // The zone is kept with its record under its id, so that an undo can put the same one
        // back.
        m_takenZones[id] = m_surface->TakeZone(i);
        m_surfaceZoneIds.erase(m_surfaceZoneIds.begin() + i);
    }
    std::vector<TZone *> added;
    // Only zones that stay are left now, in map set order, so the first mismatch at a position is
    // a zone to insert. With 4, 9 shown and 4, 7, 9 wanted, 7 goes in at position 1 and 9 then
    // matches at 2.
    for (int i = 0; i < m_mapSet->ZoneCount(); ++i) {
        const TMapSetZoneId id = m_mapSet->Zone(i).Id;
        if (size_t(i) < m_surfaceZoneIds.size() && m_surfaceZoneIds[size_t(i)] == id)
            continue;
        // A zone that comes back (an undone delete, a redone split) is the one taken out,
        // its record with it; a new one gets an empty record.
        auto taken = m_takenZones.find(id);
        if (taken != m_takenZones.end()) {
            added.push_back(m_surface->InsertZone(i, std::move(taken->second)));
            m_takenZones.erase(taken);
        } else {
            added.push_back(m_surface->InsertZoneLine(i, m_mapSet->LineValue(m_mapSet->ZoneLine(i))));
        }
        m_surfaceZoneIds.insert(m_surfaceZoneIds.begin() + i, id);
    }
    // The neighbour fields name zones by position, which moved.
    for (int i = 0; i < m_mapSet->ZoneCount(); ++i) {
        // The neighbours are the fourth field of the zone's line; a line with fewer fields gives
        // an empty text.
        const QStringList fields = m_mapSet->LineValue(m_mapSet->ZoneLine(i)).split(u';');
        m_surface->SetZoneNeighborText(m_surface->Zones(i), fields.size() > 3 ? fields[3] : QString());
    }
    // A zone put back still has the outline, name and sea flag it was taken out with, so these are
    // set from the map set as it stands now.
    for (TZone *zone : added) {
        const TMapSetZone &read = m_mapSet->Zone(m_surface->IndexOf(zone));
        if (zone->PointArray() != read.Points)
            m_surface->SetZoneOutline(zone, read.Points);
        zone->SetName(read.Name);
        m_surface->SetZoneIsSea(zone, read.IsSea);
    }
    // Told last, when positions, neighbours and outlines all agree with the map set.
    m_surface->ZonesAddedOrRemoved(added);
}

// Shows an edit from the map set as it stands, not from the edit's own before and after values, so
// the same code serves do, undo and redo. The edit only tells which zones, links or pictures to
// look at.
void TScenarioDocument::ShowMapSetEdit(const TMapSetEdit &edit)
{
    QList<int> zones;
    // Must come first: the code below uses one index for both the map set and the surface.
    if (edit.ChangesZoneCount())
        FollowZoneLines();
    if (m_surface && m_mapSet && m_surface->ZoneCount() == m_mapSet->ZoneCount()) {
        for (const TMapSetZoneChange &change : edit.Zones) {
            // A zone the edit names may not exist in the current state, such as the new part once
            // a split is undone; it is skipped.
            const int index = m_mapSet->ZoneIndex(change.After.Zone().Id);
            if (index < 0)
                continue;
            const TMapSetZone &zone = m_mapSet->Zone(index);
            TZone *shown = m_surface->Zones(index);
            if (shown->PointArray() != zone.Points)
                m_surface->SetZoneOutline(shown, zone.Points);
            shown->SetName(zone.Name);
            m_surface->SetZoneIsSea(shown, zone.IsSea);
            zones << index;
        }
        if (!edit.Links.empty()) {
            // The whole list is built anew from the link lines, with ids turned into positions. A
            // link with an end that has no zone can't be given a position and is left out.
            std::vector<std::pair<int, int>> links;
            for (int i = 0; i < m_mapSet->LineCount(); ++i) {
                const TMapSetLine &line = m_mapSet->Line(i);
                if (line.Kind == TMapSetLineKind::Link && m_mapSet->ZoneIndex(line.A) >= 0
                    && m_mapSet->ZoneIndex(line.B) >= 0)
                    links.emplace_back(m_mapSet->ZoneIndex(line.A), m_mapSet->ZoneIndex(line.B));
            }
            m_surface->SetLinks(links);
        }
    }
    Q_EMIT MapSetChanged(zones, !edit.Links.empty());
    if (!edit.Pictures.IsEmpty())
        ShowBackgroundEdit(edit.Pictures);
    if (edit.ChangesZoneCount())
        Q_EMIT Changed();
}

// Moves the map set to the state on one side of an edit and shows it. A replay that is neither
// Redo nor Undo leaves the map set alone and only records the state and shows the edit, which fits
// an edit already applied when it was made.
void TScenarioDocument::ReplayMapSetEdit(const TMapSetEdit &edit, TMapSetReplay replay, int state)
{
    if (!m_mapSetEditing)
        return;
    if (replay == TMapSetReplay::Redo)
        MapSetForEdit().Redo(edit);
    else if (replay == TMapSetReplay::Undo)
        MapSetForEdit().Undo(edit);
    // Set before UpdateClean, which needs the number of the state just reached. An undo back to
    // the saved number makes the map set unmodified.
    m_mapSetState = state;
    ShowMapSetEdit(edit);
    UpdateClean();
}

QString TScenarioDocument::ZoneNames(const TMapSetEdit &edit) const
{
    return m_mapSetEditing->ZoneNames(edit.ZoneIds());
}

// The editing object works out the edit first. An empty edit means nothing changed, so no command
// is pushed and the history gets no step.
bool TScenarioDocument::MoveVertices(const std::vector<std::pair<QPoint, QPoint>> &moves, int drag)
{
    if (!m_mapSetEditing)
        return false;
    TMapSetEdit edit = MapSetForEdit().MovePoints(moves);
    if (edit.IsEmpty())
        return false;
    const QString text = (moves.size() == 1 ? u"Move vertex of "_s : u"Move vertices of "_s) + ZoneNames(edit);
    // A drag of 0 takes a fresh number from NextMapSetDrag; any other number is passed on, so the
    // steps of one drag can carry the same one.
    m_undoStack->push(new TMoveVerticesCommand(*this, text, std::move(edit), drag == 0 ? NextMapSetDrag() : drag));
    return true;
}

bool TScenarioDocument::InsertVertex(QPoint a, QPoint b, QPoint at)
{
    if (!m_mapSetEditing)
        return false;
    TMapSetEdit edit = MapSetForEdit().InsertPoint(a, b, at);
    if (edit.IsEmpty())
        return false;
    // The text is made before the push because it reads the edit, which is then moved into the
    // command.
    const QString text = u"Insert vertex in "_s + ZoneNames(edit);
    m_undoStack->push(new TInsertVertexCommand(*this, text, std::move(edit)));
    return true;
}

bool TScenarioDocument::DeleteVertices(const std::vector<QPoint> &points)
{
    if (!m_mapSetEditing)
        return false;
    TMapSetEdit edit = MapSetForEdit().DeletePoints(points);
    if (edit.IsEmpty())
        return false;
    const QString text = (points.size() == 1 ? u"Delete vertex of "_s : u"Delete vertices of "_s) + ZoneNames(edit);
    m_undoStack->push(new TDeleteVerticesCommand(*this, text, std::move(edit)));
    return true;
}

bool TScenarioDocument::ToggleLink(int a, int b)
{
    if (!m_mapSetEditing || a < 0 || b < 0 || a >= m_mapSet->ZoneCount() || b >= m_mapSet->ZoneCount())
        return false;
    // Positions are turned into ids at once, since a position changes its meaning when zones are
    // added or removed.
    const TMapSetZoneId ida = m_mapSet->Zone(a).Id, idb = m_mapSet->Zone(b).Id;
    // Read before the edit, which turns the link over; asked afterwards, the command would be
    // called Link where it unlinks.
    const bool linked = m_mapSet->LinkLine(ida, idb) >= 0;
    const QString names = m_mapSetEditing->ZoneNames({ida, idb});
    TMapSetEdit edit = MapSetForEdit().ToggleLink(ida, idb);
    if (edit.IsEmpty())
        return false;
    m_undoStack->push(new TLinkZonesCommand(*this, (linked ? u"Unlink "_s : u"Link "_s) + names, std::move(edit)));
    return true;
}

// Works in two ways. With a new name it fills `changes` with before and after copies of each
// record to rename; with an empty one it changes nothing and only lists the records in `named`,
// which may be null.
void TScenarioDocument::ZoneNamingRecords(const QStringList &names, const QString &newName,
                                          TZoneRecordChanges &changes, QStringList *named) const
{
    // A random event names a zone by its location (a zone location) and its trigger (which
    // names a zone, nation or alliance: not when a nation or alliance has that name); a
    // reinforcement by its zone.
    for (qsizetype i = 0; i < RandomEvents.Count(); ++i) {
        const TRandomEvent &event = *RandomEvents[i];
        TRandomEvent after = event;
        bool namesZone = false;
        if (event.Location == 1 && names.contains(event.LocationTarget)) {
            namesZone = true;
            if (!newName.isEmpty())
                after.LocationTarget = newName;
        }
        // Nations and alliances come before zones here: if a zone and a nation are both called
        // Valdoria, a trigger naming Valdoria is not counted and keeps its name when the zone is
        // renamed.
        if (event.Trigger >= 1 && event.Trigger <= 3 && names.contains(event.TriggerName)
            && !m_engine->NationByName(event.TriggerName) && !m_alliances.contains(event.TriggerName)) {
            namesZone = true;
            if (!newName.isEmpty())
                after.TriggerName = newName;
        }
        if (namesZone && named)
            *named << u"random event \"%1\""_s.arg(event.Title);
        // Compares the texts instead of using namesZone, so an empty new name, which leaves
        // `after` equal to `event`, adds no change.
        if (after.LocationTarget != event.LocationTarget || after.TriggerName != event.TriggerName)
            changes.Events.push_back({i, event, after});
    }
    for (qsizetype i = 0; i < Reinforcements.Count(); ++i) {
        const TReinforcement &reinforcement = *Reinforcements[i];
        if (!names.contains(reinforcement.ZoneName))
            continue;
        if (named)
            *named << u"reinforcement \"%1\""_s.arg(ReinforcementText(&reinforcement));
        if (newName.isEmpty())
            continue;
        TReinforcement after = reinforcement;
        after.ZoneName = newName;
        changes.Reinforcements.push_back({i, reinforcement, after});
    }
}

bool TScenarioDocument::SetZoneProperties(TBraskZone *zone, const QString &name, bool isSea)
{
    if (!m_mapSetEditing || !m_surface)
        return false;
    const int index = m_surface->IndexOf(zone);
    if (index < 0 || index >= m_mapSet->ZoneCount())
        return false;
    // The old name and sea flag are read before the edit overwrites them; the record changes and
    // the command's text need them.
    const QString oldName = m_mapSet->Zone(index).Name;
    const quint8 sea = isSea ? 1 : 0;
    const bool seaChanged = m_mapSet->Zone(index).IsSea != sea;
    // The scenario's records name zones: two zones of one name could not be told apart.
    if (name != oldName && m_surface->ZoneIndexByName(name) >= 0)
        throw EBraskError(u"There is a zone named %1 already: each zone needs a name of its own"_s.arg(name));
    TMapSetEdit edit = MapSetForEdit().SetZoneProperties(m_mapSet->Zone(index).Id, name, sea);
    if (edit.IsEmpty())
        return false;

    // The records that name the zone by its old name take the new one.
    TZoneRecordChanges changes;
    if (name != oldName)
        ZoneNamingRecords({oldName}, name, changes, nullptr);
    QString text;
    if (name != oldName)
        text = u"Rename %1 to %2"_s.arg(oldName, name);
    // A rename to Beta with a change to sea reads "Rename Alta to Beta and make it sea"; the
    // change alone reads "Make Alta sea".
    if (seaChanged)
        text += text.isEmpty() ? u"Make %1 %2"_s.arg(oldName, isSea ? u"sea"_s : u"land"_s)
                               : (isSea ? u" and make it sea"_s : u" and make it land"_s);
    m_undoStack->push(new TZonePropertiesCommand(*this, text, std::move(edit), std::move(changes.Events),
                                                 std::move(changes.Reinforcements)));
    return true;
}

namespace {

// Whether two outlines share an edge: a border is the same two points in both outlines.
bool ShareEdge(const std::vector<QPoint> &a, const std::vector<QPoint> &b)
{
    // Neighbours may run round in opposite directions, so the next point of a is looked for on
    // both sides in b. With a = P, Q, R and b = Q, P, S, P matches at j = 1 and Q is found at (1 +
    // 3 - 1) % 3 = 0. Adding m keeps the unsigned index from going below zero at j = 0. An empty
    // outline shares nothing.
    const size_t n = a.size(), m = b.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j)
            if (a[i] == b[j] && (a[(i + 1) % n] == b[(j + 1) % m] || a[(i + 1) % n] == b[(j + m - 1) % m]))
                return true;
    return false;
}

} // namespace

// The name is checked before the edit is made, so the exception leaves the map set as it was. What
// follows from the new border is worked out later by `follow`, which holds copies and does not
// depend on this call's locals.
bool TScenarioDocument::SplitZone(TBraskZone *zone, QPoint from, QPoint to, const QString &newName)
{
    if (!m_mapSetEditing || !m_surface)
        return false;
    const int index = m_surface->IndexOf(zone);
    if (index < 0 || index >= m_mapSet->ZoneCount())
        return false;
    if (m_surface->ZoneIndexByName(newName) >= 0)
        throw EBraskError(u"There is a zone named %1 already: each zone needs a name of its own"_s.arg(newName));
    const QString name = m_mapSet->Zone(index).Name;
    TMapSetEdit edit = MapSetForEdit().SplitZone(m_mapSet->Zone(index).Id, from, to, newName);
    if (edit.IsEmpty())
        return false;
    // Border defences follow the border they stand on: where only the new part borders a
    // neighbour now, the entries between the two are the new part's.
    auto follow = [this, zone, newName] {
        TZoneRecordChanges changes;
        // Looked up by name when the command runs, because the new part has no zone record before
        // the edit is shown.
        TBraskZone *part = m_engine->ZoneByName(newName);
        if (!part)
            return changes;
        const auto movesToPart = [&](const TBraskZone *neighbor) {
            // A neighbour that still touches the old zone stays with it, even if it touches the
            // new part too. Only one that lost the old zone and borders the part moves.
            return neighbor != part && !ShareEdge(zone->PointArray(), neighbor->PointArray())
                   && ShareEdge(part->PointArray(), neighbor->PointArray());
        };
        std::vector<TBorderDefense> kept, moved;
        // Each entry lands in exactly one list, so no defence is lost or doubled between the two
        // parts.
        for (const TBorderDefense &entry : zone->Borders())
            (movesToPart(entry.Zone) ? moved : kept).push_back(entry);
        if (!moved.empty()) {
            changes.Borders.push_back({zone, zone->Borders(), kept});
            changes.Borders.push_back({part, part->Borders(), moved});
        }
        // Now the other direction: neighbours that defended toward the old zone get the same entry
        // pointed at the part, its value unchanged.
        for (int i = 0; i < m_engine->ZoneCount(); ++i) {
            TBraskZone *other = m_engine->Zones(i);
            if (other == zone || other == part || other->BorderDefense(zone) == 0 || !movesToPart(other))
                continue;
            std::vector<TBorderDefense> after = other->Borders();
            for (TBorderDefense &entry : after)
                if (entry.Zone == zone)
                    entry.Zone = part;
            changes.Borders.push_back({other, other->Borders(), std::move(after)});
        }
        return changes;
    };
    m_undoStack->push(new TZoneLinesCommand(*this, u"Split "_s + name, std::move(edit), follow));
    return true;
}

namespace {

// What a zone record holds beyond an empty one, as "owner Valdoria, 3 factories, 12 units".
QString RecordText(const TBraskZone &zone)
{
    QStringList parts;
    if (zone.Owner())
        parts << u"owner %1"_s.arg(zone.Owner()->Name());
    // Told only when it differs from the owner, so that a zone still held by its first owner does
    // not name it twice.
    if (zone.OriginalOwner() && zone.OriginalOwner() != zone.Owner())
        parts << u"original owner %1"_s.arg(zone.OriginalOwner()->Name());
    if (zone.Value() != 0)
        parts << u"value %1"_s.arg(zone.Value());
    if (zone.Factories() != 0)
        parts << u"%1 factories"_s.arg(zone.Factories());
    if (zone.Resources() != 0)
        parts << u"resources %1"_s.arg(double(zone.Resources()));
    if (zone.Capital())
        parts << u"a capital"_s;
    // Sums the 16-bit counts of all force slots in 64 bits, so a large total does not wrap.
    qint64 units = 0;
    for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot)
        for (quint16 count : zone.ForcesRow(slot))
            units += count;
    if (units > 0)
        parts << u"%1 units"_s.arg(units);
    return parts.join(u", "_s);
}

} // namespace

// The first zone in the list stays and takes in the others, so the order of `zones` decides whose
// record survives. `dropped`, if given, receives what was lost or retargeted.
bool TScenarioDocument::MergeZones(const QList<TBraskZone *> &zones, QString *dropped)
{
    if (!m_mapSetEditing || !m_surface || zones.size() < 2)
        return false;
    std::vector<TMapSetZoneId> ids;
    for (TBraskZone *zone : zones) {
        const int index = m_surface->IndexOf(zone);
        if (index < 0 || index >= m_mapSet->ZoneCount())
            return false;
        ids.push_back(m_mapSet->Zone(index).Id);
    }
    // Names and records are gathered before the edit, while the map set still has all the zones.
    const QString names = m_mapSetEditing->ZoneNames(ids);
    TBraskZone *kept = zones.front();
    const QList<TBraskZone *> gone = zones.mid(1);
    QStringList lost, goneNames;
    for (TBraskZone *zone : gone) {
        goneNames << zone->Name();
        if (const QString text = RecordText(*zone); !text.isEmpty())
            lost << u"%1 (%2)"_s.arg(zone->Name(), text);
    }
    TMapSetEdit edit = MapSetForEdit().MergeZones(ids);
    if (edit.IsEmpty())
        return false;

    // Runs in the command's first redo, inside the push below, once the merged zone shows its
    // neighbours: what it drops and what it retargets are told afterwards.
    QStringList droppedBorders, named;
    // droppedBorders and named are locals held by reference, so this may run only while MergeZones
    // itself is running; the lists of zones and names are copies.
    auto follow = [this, kept, gone, goneNames, &droppedBorders, &named] {
        TZoneRecordChanges changes;
        ZoneNamingRecords(goneNames, kept->Name(), changes, &named);
        const auto entryText = [](const TBraskZone *from, const TBorderDefense &entry) {
            return u"%1 toward %2 (%3)"_s.arg(from->Name(), entry.Zone->Name(), entry.Value);
        };
        const auto has = [](const std::vector<TBorderDefense> &list, const TBraskZone *zone) {
            return std::any_of(list.begin(), list.end(), [zone](const TBorderDefense &e) { return e.Zone == zone; });
        };
        // The zone that stays: its entries toward the zones it took in go; theirs toward its
        // new neighbours join its own, which win where both defend the same neighbour.
        std::vector<TBorderDefense> keptAfter;
        for (const TBorderDefense &entry : kept->Borders()) {
            if (gone.contains(entry.Zone))
                droppedBorders << entryText(kept, entry);
            else
                keptAfter.push_back(entry);
        }
        for (const TBraskZone *zone : gone)
            for (const TBorderDefense &entry : zone->Borders()) {
                // Earlier entries win. If the zone that stays defends N with 2 and a merged one
                // defends it with 5, the 2 is kept and the 5 is reported as dropped. Among merged
                // zones the first in the list wins.
                if (entry.Zone == kept || gone.contains(entry.Zone) || has(keptAfter, entry.Zone)
                    || !kept->IsNeighbor(entry.Zone))
                    droppedBorders << entryText(zone, entry);
                else
                    keptAfter.push_back(entry);
            }
        if (keptAfter != kept->Borders())
            changes.Borders.push_back({kept, kept->Borders(), keptAfter});
        // The neighbours: entries toward a zone taken in point at the zone that stays, unless
        // they defend that one already.
        for (int i = 0; i < m_engine->ZoneCount(); ++i) {
            TBraskZone *other = m_engine->Zones(i);
            if (other == kept)
                continue;
            const std::vector<TBorderDefense> before = other->Borders();
            std::vector<TBorderDefense> after;
            // Entries toward other zones are collected first, so that one already toward the zone
            // that stays is found wherever it stood. With 4 toward a merged zone and then 2 toward
            // the kept one, the 2 remains and the 4 is dropped. With none toward it, the first
            // merged entry is retargeted and later ones are dropped.
            for (const TBorderDefense &entry : before)
                if (!gone.contains(entry.Zone))
                    after.push_back(entry);
            for (const TBorderDefense &entry : before) {
                if (!gone.contains(entry.Zone))
                    continue;
                if (has(after, kept))
                    droppedBorders << entryText(other, entry);
                else
                    after.push_back({entry.Value, kept});
            }
            if (after != before)
                changes.Borders.push_back({other, before, std::move(after)});
        }
        // A capital that went with its record: the nation has none (as a load of the file
        // would give).
        for (TNation *nation : Nations())
            if (gone.contains(nation->Capital()))
                changes.Capitals.push_back({nation, nation->Capital(), nullptr});
        return changes;
    };
    m_undoStack->push(new TZoneLinesCommand(*this, u"Merge "_s + names, std::move(edit), follow));
    if (dropped) {
        QStringList parts;
        if (!lost.isEmpty())
            parts << u"The records of the zones merged into %1 were dropped: %2"_s.arg(kept->Name(), lost.join(u"; "_s));
        if (!droppedBorders.isEmpty())
            parts << u"These border defences were dropped: %1"_s.arg(droppedBorders.join(u"; "_s));
        if (!named.isEmpty())
            parts << u"These records now name %1: %2"_s.arg(kept->Name(), named.join(u"; "_s));
        *dropped = parts.join(u"\n\n"_s);
    }
    return true;
}

bool TScenarioDocument::DeleteZone(TBraskZone *zone, QString *told)
{
    if (!m_mapSetEditing || !m_surface)
        return false;
    const int index = m_surface->IndexOf(zone);
    if (index < 0 || index >= m_mapSet->ZoneCount())
        return false;
    // Copied before the edit takes the zone's line away; the command's text and the report both
    // use it.
    const QString name = m_mapSet->Zone(index).Name;
    TMapSetEdit edit = MapSetForEdit().DeleteZone(m_mapSet->Zone(index).Id);
    if (edit.IsEmpty())
        return false;
    // Records that name the zone keep the name: no other zone is meant by it, and what they
    // hold stays for the designer to point at another zone (the problems check lists them).
    TZoneRecordChanges unchanged;
    QStringList named, droppedBorders;
    // The empty new name makes this only collect the records for the report, so `unchanged` stays
    // empty and is not handed to the command.
    ZoneNamingRecords({name}, QString(), unchanged, &named);
    // Fills droppedBorders by reference, so it may run only during the push below.
    auto follow = [this, zone, &droppedBorders] {
        TZoneRecordChanges changes;
        for (int i = 0; i < m_engine->ZoneCount(); ++i) {
            TBraskZone *other = m_engine->Zones(i);
            // A value of 0 counts as no defence, so such a zone gets no change and no line in the
            // report.
            if (const int value = other->BorderDefense(zone); value != 0) {
                droppedBorders << u"%1 toward %2 (%3)"_s.arg(other->Name(), zone->Name()).arg(value);
                std::vector<TBorderDefense> after = other->Borders();
                std::erase_if(after, [zone](const TBorderDefense &entry) { return entry.Zone == zone; });
                changes.Borders.push_back({other, other->Borders(), std::move(after)});
            }
        }
        for (TNation *nation : Nations())
            if (nation->Capital() == zone)
                changes.Capitals.push_back({nation, zone, nullptr});
        return changes;
    };
    m_undoStack->push(new TZoneLinesCommand(*this, u"Delete zone "_s + name, std::move(edit), follow));
    // Read after the push, since droppedBorders is filled while the command runs.
    if (told) {
        QStringList parts;
        if (!droppedBorders.isEmpty())
            parts << u"These border defences toward %1 were dropped: %2"_s.arg(name, droppedBorders.join(u"; "_s));
        if (!named.isEmpty())
            parts << u"These records still name %1, which no zone has now; the Problems list shows them until "
                     u"they name another zone: %2"_s.arg(name, named.join(u"; "_s));
        *told = parts.join(u"\n\n"_s);
    }
    return true;
}

bool TScenarioDocument::DrawZone(const std::vector<QPoint> &outline, const QString &name, bool isSea)
{
    if (!m_mapSetEditing || !m_surface)
        return false;
    if (m_surface->ZoneIndexByName(name) >= 0)
        throw EBraskError(u"There is a zone named %1 already: each zone needs a name of its own"_s.arg(name));
    TMapSetEdit edit = MapSetForEdit().DrawZone(outline, name, isSea ? 1 : 0);
    if (edit.IsEmpty())
        return false;
    // No follow-up is passed: a newly drawn zone starts with an empty record, and no border
    // defence has to be moved to it.
    m_undoStack->push(new TZoneLinesCommand(*this, u"Draw zone "_s + name, std::move(edit)));
    return true;
}
