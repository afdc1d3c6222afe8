/*
 * Keeps the scenario being edited: an engine with nations and zones, the document's own lists of
 * records, alliances and research texts, and the undo history over them. Some edits, such as those
 * of nations, forces and records, change the live model first, compare it with a state taken
 * before and push a command only if something differs. Others, such as painting, wrapping and
 * research cells, work out the new values and leave the change to the command. Methods that take
 * ready values, such as SetZoneStates and SetNationsState, write the model first and then emit the
 * signals, without touching the history. Load and NewScenario clear the selection and the history
 * before the old scenario is replaced.
 */
#include "editor/ScenarioDocument.h"

#include "editor/MainPalette.h"
#include "editor/commands/AllianceCommands.h"
#include "editor/commands/GeneralInfoCommands.h"
#include "editor/commands/NationCommands.h"
#include "editor/commands/RecordCommands.h"
#include "editor/commands/ResearchCommand.h"
#include "editor/commands/StanceCommands.h"
#include "editor/commands/ZoneCommands.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/MapSetFile.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/text/Errors.h"
#include "model/Nation.h"
#include "sprite/ColorPalette.h"

#include <QFileInfo>
#include <QUndoStack>
#include <algorithm>

using namespace Qt::StringLiterals;

TScenarioDocument::TScenarioDocument(QObject *parent) : QObject(parent)
{
    m_engine = new TBraskEngine(this);
    m_engine->setObjectName(u"brk"_s);
    m_palette = std::make_unique<TColorPalette>();
    m_palette->SetPaletteEntries(MainPaletteEntries());
    m_undoStack = new QUndoStack(this);
    // The window's modified mark counts the scenario and the map set: the history's clean
    // state alone does not say it once map set edits lie in it.
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &TScenarioDocument::UpdateClean);
    // Going from one unclean step to another emits no cleanChanged, so the index is followed as
    // well.
    connect(m_undoStack, &QUndoStack::indexChanged, this, &TScenarioDocument::UpdateClean);
    // Cells are kept as text, so that what is typed stays as typed, number or not; they start from
    // the current thresholds.
    for (int group = 0; group < ResearchGroupCount; ++group)
        m_researchCells[size_t(group)] = QString::number(ResearchThresholds()[size_t(group)]);
}

// The history is a child object, which QObject's destructor deletes only after this class's own
// members are gone. Clearing it here destroys the commands while the records and lists still
// exist.
TScenarioDocument::~TScenarioDocument()
{
    // Commands refer to the document; they go first.
    m_undoStack->clear();
}

// A null surface is accepted here, and SaveSet, NamedFiles and Capture manage without one; Load
// and NewScenario need a surface to be set. The selected zone is held as a plain pointer, so it
// has to be dropped when the surface's graph is cleared.
void TScenarioDocument::SetSurface(TZoneSpriteSurface *surface)
{
    m_surface = surface;
    m_engine->SetZoneSpriteSurface(surface);
    if (surface)
        connect(surface, &TZoneGraph::GraphClearing, this, &TScenarioDocument::ForgetSelectedZone);
}

// ---- the working set ----

bool TScenarioDocument::HasAlliance(const QString &name) const
{
    // Case does not count: with "Axis" in the list, "AXIS" is found too.
    return std::any_of(m_alliances.begin(), m_alliances.end(),
                       [&](const QString &alliance) { return alliance.compare(name, Qt::CaseInsensitive) == 0; });
}

// In the engine's order, where the first MajorPowerCount() nations are the major powers.
// m_sortedNations holds the order by name.
QList<TNation *> TScenarioDocument::Nations() const
{
    QList<TNation *> nations;
    for (int i = 0; i < m_engine->NationCount(); ++i)
        nations << m_engine->Nations(i);
    return nations;
}

// The first match in the engine's order, whatever its case, or null when no nation has the name.
TNation *TScenarioDocument::NationByName(const QString &name) const
{
    for (int i = 0; i < m_engine->NationCount(); ++i)
        if (m_engine->Nations(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return m_engine->Nations(i);
    return nullptr;
}

// The records come from the document's lists, not the engine's, and the research cells go in as
// typed. Without a surface the map set name is empty.
TScenarioSaveSet TScenarioDocument::SaveSet() const
{
    TScenarioSaveSet set;
    set.ScenarioFile = m_scenarioFileName;
    set.MapSetFile = m_surface ? m_surface->MapSetFile() : QString();
    set.Alliances = m_alliances;
    set.Nations = Nations();
    for (qsizetype i = 0; i < RandomEvents.Count(); ++i)
        set.RandomEvents << RandomEvents[i];
    for (qsizetype i = 0; i < VictoryConditions.Count(); ++i)
        set.VictoryConditions << VictoryConditions[i];
    for (qsizetype i = 0; i < Reinforcements.Count(); ++i)
        set.Reinforcements << Reinforcements[i];
    set.ResearchCells = m_researchCells;
    set.WrapsHorizontally = m_engine->WrapsHorizontally();
    set.WrapsVertically = m_engine->WrapsVertically();
    set.Palette = m_palette->ColorTable();
    return set;
}

// Describe() is used only while the reinforcement has its nation; a deleted one is replaced by a
// marker here. For zone "Kiev" and impulse 3 the text then ends with "at Kiev on Impulse 3".
QString TScenarioDocument::ReinforcementText(const TReinforcement *reinforcement)
{
    if (reinforcement->Nation())
        return reinforcement->Describe();
    return u"To <deleted nation> at "_s + reinforcement->ZoneName + u" on Impulse "_s
         + QString::number(reinforcement->Impulse);
}

// ---- file ----

void TScenarioDocument::TakeRecordsFromEngine()
{
    // The engine's lists are handed over whole, in their order.
    auto take = [](auto &to, auto &from) {
        to.Clear();
        for (auto &record : from.TakeAll())
            to.Add(std::move(record));
    };
    // From here on the document's lists are the ones that count: edits, SaveSet and NamedFiles
    // work on these.
    take(RandomEvents, m_engine->RandomEvents);
    take(VictoryConditions, m_engine->VictoryConditions);
    take(Reinforcements, m_engine->Reinforcements);
}

// ScenarioClosing goes out while the old scenario still stands, so that its listeners can let go
// of it. If reading fails, the document is brought into a state the pages can show, loses its file
// name, and the exception goes on to the caller.
void TScenarioDocument::Load(const QString &fileName)
{
    m_selectedNation = nullptr;
    m_loadProblems.clear();
    Q_EMIT ScenarioClosing();
    m_undoStack->clear();
    m_scenarioFileName = fileName;
    m_alliances.clear();
    m_sortedNations.clear();
    try {
        // The scenario file is read first because it names the map set; the zone records are
        // applied only when the map set is in.
        m_engine->SetScenarioFile(fileName);
        try {
            m_surface->SetMapSetFile(m_engine->MapSetName());
        } catch (...) {
            // The surface may have changed before it failed, so its state is taken over here too,
            // before the outer handler tells the pages.
            TakeMapSetFromSurface();
            throw;
        }
        TakeMapSetFromSurface();
        m_engine->ApplyZoneRecords();
    } catch (...) {
        // Save must not write what is left over the file that could not be read: without a
        // name it asks for one.
        m_scenarioFileName.clear();
        m_alliances = m_engine->Alliances();
        SortNations();
        // What is left is not the file: there is something to save (under a new name).
        m_undoStack->resetClean();
        // The pages are refilled before the exception leaves, so that they do not go on showing
        // nations and alliances that have been replaced.
        FinishLoad();
        throw;
    }
    m_alliances = m_engine->Alliances();
    SortNations();
    for (int group = 0; group < ResearchGroupCount; ++group)
        m_researchCells[size_t(group)] = QString::number(ResearchThresholds()[size_t(group)]);
    // This and the research cells above must come before SaveSet() below, which reads the
    // document's own lists and cells and would otherwise give the check those of the scenario
    // before.
    TakeRecordsFromEngine();
    m_engine->PrepareForPlay();
    // What the load changed or dropped shows only against the file's own lines. The records
    // now live in the model: the file's own lines of them are not kept a second time, and the
    // check lets them go before it makes the save's text. Without a map the zone lines are all
    // there is of the zones, and stay.
    m_loadProblems = CheckScenario(*m_engine, SaveSet(), TCheckedLines::LetGo);
    m_undoStack->setClean();
    FinishLoad();
}

// The common end of Load and NewScenario, whether they succeed or fail. It has to come after the
// fields are set, since slots such as TResearchPage::FillGrid read them back.
void TScenarioDocument::FinishLoad()
{
    Q_EMIT Changed();
    Q_EMIT ScenarioLoaded();
}

// Returns how many reinforcements were dropped for want of a nation; that can only be above 0 when
// the records are kept.
int TScenarioDocument::StartRecordsAnew(bool keepRecords)
{
    if (!keepRecords) {
        RandomEvents.Clear();
        VictoryConditions.Clear();
        Reinforcements.Clear();
    }
    // A reinforcement without its nation could not be saved.
    int dropped = 0;
    // Runs from the end so that a deletion does not shift rows still to be looked at. With rows 0
    // to 3 and no nation at 1 and 2, row 2 goes, then row 1, and the result is 2.
    for (qsizetype i = Reinforcements.Count() - 1; i >= 0; --i) {
        if (!Reinforcements[i]->Nation()) {
            Reinforcements.Delete(i);
            ++dropped;
        }
    }
    return dropped;
}

// Returns the number of kept reinforcements that had to be dropped. If the map set fails to load,
// the engine and records are started anew all the same and the document is left without a name,
// but the caller gets the exception instead of the count.
int TScenarioDocument::NewScenario(const QString &mapSetFile, bool keepRecords)
{
    m_selectedNation = nullptr;
    m_loadProblems.clear();
    Q_EMIT ScenarioClosing();
    m_undoStack->clear();
    m_alliances.clear();
    m_sortedNations.clear();
    try {
        m_surface->SetMapSetFile(mapSetFile);
        TakeMapSetFromSurface();
    } catch (...) {
        TakeMapSetFromSurface();
        m_engine->Reset();
        StartRecordsAnew(keepRecords);
        m_scenarioFileName.clear();
        FinishLoad();
        throw;
    }
    m_engine->Reset();
    const int dropped = StartRecordsAnew(keepRecords);
    // A new scenario has no file yet: Save asks for a name rather than writing over the
    // scenario loaded before.
    m_scenarioFileName.clear();
    m_undoStack->setClean();
    FinishLoad();
    return dropped;
}

QStringList TScenarioDocument::NamedFiles() const
{
    QStringList files;
    // Skips empty names and exact repeats, so a flag shared by two nations is listed once. Case
    // counts: "Flag.bmp" and "flag.bmp" are two entries. The names are listed as the scenario
    // gives them, without a look at whether the files exist.
    auto add = [&files](const QString &name) {
        if (!name.isEmpty() && !files.contains(name))
            files << name;
    };
    const QString mapSet = m_surface ? m_surface->MapSetFile() : QString();
    add(mapSet);
    // The map set is opened for its bitmap names only if it is an existing file; its own name is
    // listed either way.
    if (!mapSet.isEmpty() && QFileInfo(mapSet).isFile()) {
        try {
            ReadMapSetLines(mapSet, [&](QStringView keyword, const QString &value, int) {
                if (keyword == QLatin1String("Bitmap"))
                    add(value);
            });
        } catch (const EBraskError &) {
            // A map set that cannot be read names no bitmaps; the map set itself is listed.
        }
    }
    for (const TNation *nation : Nations()) {
        add(nation->FlagFile());
        add(nation->AIScript());
    }
    for (qsizetype i = 0; i < RandomEvents.Count(); ++i)
        add(RandomEvents[i]->PictureFile);
    return files;
}

// ---- selection ----

void TScenarioDocument::SetSelectedZone(TBraskZone *zone, TBraskZoneSprite *sprite)
{
    // Both are plain pointers that the document does not own, and no signal tells of the change.
    m_selectedZone = zone;
    m_selectedSprite = sprite;
}

void TScenarioDocument::ForgetSelectedZone()
{
    m_selectedZone = nullptr;
    m_selectedSprite = nullptr;
}

// ---- edits ----

bool TScenarioDocument::IsClean() const
{
    // Scenario and map set each have to be unmodified; changes to either one make the document
    // unclean.
    return !IsScenarioModified() && !IsMapSetModified();
}

// setClean emits nothing if the history was clean already, and when it does emit, the renamed flag
// is still set. UpdateClean is therefore called again once both are settled.
void TScenarioDocument::MarkClean()
{
    m_undoStack->setClean();
    m_mapSetRenamed = false;
    UpdateClean();
}

TGeneralInfo TScenarioDocument::GeneralInfo() const
{
    // The values are matched to the fields of TGeneralInfo by position, so the order here must
    // follow that of the struct.
    return {m_engine->Description(), m_engine->StartDate(), m_engine->ImpulseRate(), m_engine->Options()};
}

// Runs `change` and then `record`, also when `change` throws. A change that stops halfway has
// already altered the model; recording what it did lets it be undone, and the exception still
// reaches the caller.
void TScenarioDocument::Recorded(const std::function<void()> &change, const std::function<void()> &record)
{
    try {
        change();
    } catch (...) {
        record();
        throw;
    }
    record();
}

// ---- nations and alliances ----

QList<TBraskZone *> TScenarioDocument::AllZones() const
{
    QList<TBraskZone *> zones;
    zones.reserve(m_engine->ZoneCount());
    for (int i = 0; i < m_engine->ZoneCount(); ++i)
        zones << m_engine->Zones(i);
    return zones;
}

// `zones` are those the edit may change; all of them when none are given.
template <class TCommand>
bool TScenarioDocument::EditNations(const QString &text, const std::function<void()> &change,
                                    const std::function<QString()> &textAfter, const QList<TBraskZone *> *zones)
{
    // The state before must be taken ahead of `change`, which works on the live nations and zones.
    // A zone that `change` alters but that is not among `zones` would be missing from the undo
    // step.
    const TNationsState before = TNationsState::Of(*this);
    const TZoneChange zonesBefore = ZoneStates(zones ? *zones : AllZones());
    bool changed = false;
    Recorded(change, [&] {
        // Runs after the change, complete or broken off. If neither nations nor zones differ, no
        // step is made and the result is false.
        TNationsState after = TNationsState::Of(*this, before.Nations);
        TZoneChange zoneChange = ZoneDifferences(zonesBefore);
        if (after == before && zoneChange.Zones.isEmpty())
            return;
        changed = true;
        // textAfter serves names that are known only after the change, such as that of a nation
        // just created. push runs the command's redo() at once, on a model that already holds the
        // new values.
        m_undoStack->push(new TCommand(*this, textAfter ? textAfter() : text, before, std::move(after),
                                       std::move(zoneChange)));
    });
    return changed;
}

TNation *TScenarioDocument::CreateNation(const std::function<void(TNation &)> &fill)
{
    TNation *created = nullptr;
    EditNations<TCreateNationCommand>(
        QString(),
        [&] {
            // `fill` has to come before InsertSorted, which places the nation by the name it has
            // at that moment.
            created = m_engine->CreateNation();
            fill(*created);
            InsertSorted(created);
        },
        [&] { return u"Create nation "_s + (created ? created->Name() : QString()); });
    return created;
}

// The step's text is made before the change runs, so it carries the old name: renaming "Prussia"
// to "Germany" gives "Apply changes to Prussia".
bool TScenarioDocument::ApplyNation(TNation *nation, const std::function<void()> &change)
{
    return EditNations<TApplyNationCommand>(u"Apply changes to "_s + nation->Name(), change);
}

void TScenarioDocument::DeleteNation(TNation *nation)
{
    if (nation == m_selectedNation)
        m_selectedNation = nullptr;
    // A minor nation's deletion changes its own zones and the capitals left without an owner;
    // a major power's moves the force rows of every zone.
    QList<TBraskZone *> zones;
    // Major powers come first in the engine's list: with 7 of them, index 6 is a major power and
    // index 7 a minor nation.
    const bool major = m_engine->IndexOfNation(nation) < m_engine->MajorPowerCount();
    for (int i = 0; i < m_engine->ZoneCount(); ++i)
        if (TBraskZone *zone = m_engine->Zones(i); major || zone->Owner() == nation
            || zone->OriginalOwner() == nation || (!zone->Owner() && zone->Capital()))
            zones << zone;
    // The empty braces leave out textAfter, so the text given here is used. It is made while the
    // nation is still part of the scenario.
    EditNations<TDeleteNationCommand>(u"Delete nation "_s + nation->Name(), [&] {
        m_sortedNations.removeAll(nation);
        // Reinforcements that name it stay and are shown marked.
        for (qsizetype i = 0; i < Reinforcements.Count(); ++i)
            if (Reinforcements[i]->Nation() == nation)
                Reinforcements[i]->SetNation(nullptr);
        // The sorted list and the reinforcements have let go of the nation by now. The state taken
        // before the edit shares ownership of it, so undo brings back the same object and pointers
        // to it held in older steps stay good.
        m_engine->RemoveNation(nation);
    }, {}, &zones);
}

// Nothing is altered before the push, so the command itself has to make the change. There is no
// check for a name already in use; HasAlliance answers that.
void TScenarioDocument::AddAlliance(const QString &name)
{
    m_undoStack->push(new TCreateAllianceCommand(*this, name));
}

// Names are compared exactly here, unlike in HasAlliance, so `name` must be spelled as in the
// list. The alliance and the membership of its nations change in one step, and one undo restores
// both.
void TScenarioDocument::DeleteAlliance(const QString &name)
{
    EditNations<TDeleteAllianceCommand>(u"Delete alliance "_s + name, [&] {
        m_engine->RemoveAlliance(name);
        for (int i = 0; i < m_engine->NationCount(); ++i)
            if (m_engine->Nations(i)->Alliance() == name)
                m_engine->Nations(i)->SetAlliance(QString());
        m_alliances.removeOne(name);
    });
}

// Leaves out changes without both nations, with a nation not alive, or asking for the value
// already set. With a stance of 40, a change to 40 is dropped and one to 60 is kept. The
// comparison is with the present stances, not with earlier entries, so the same change to 60
// listed twice is kept twice.
QList<TStanceChange> TScenarioDocument::EffectiveStanceChanges(const QList<TStanceChange> &changes)
{
    QList<TStanceChange> effective;
    for (const TStanceChange &change : changes)
        if (change.Nation && change.Other && change.Nation->Alive() && change.Other->Alive()
            && change.Nation->Stance(change.Other) != change.Value)
            effective << change;
    return effective;
}

bool TScenarioDocument::SetStances(const QString &text, const QList<TStanceChange> &changes)
{
    // The nations the list names, held as the engine holds them.
    const std::vector<std::shared_ptr<TNation>> all = m_engine->NationList();
    std::vector<std::shared_ptr<TNation>> touched;
    QList<const TNation *> handing; // nations of a stance set to 100: their zones may change hands
    // Adds a nation to `touched` once, however many changes name it, and as a shared pointer, so
    // that the states built from the list keep it alive.
    auto touch = [&](const TNation *nation) {
        for (const std::shared_ptr<TNation> &each : touched)
            if (each.get() == nation)
                return;
        for (const std::shared_ptr<TNation> &each : all)
            if (each.get() == nation)
                touched.push_back(each);
    };
    auto listed = [&all](const TNation *nation) {
        return nation && std::any_of(all.begin(), all.end(), [nation](const auto &each) { return each.get() == nation; });
    };
    // Only nations of the scenario: one deleted lives on in the history, out of the lists.
    QList<TStanceChange> known;
    for (const TStanceChange &change : changes) {
        if (!listed(change.Nation) || !listed(change.Other))
            continue;
        touch(change.Nation);
        touch(change.Other);
        known << change;
        if (change.Value == 100)
            handing << change.Nation << change.Other;
    }
    // A hand-over moves the zones of the nation taken over, and that nation is one of those set
    // to 100 (or took over one before it in the list): only their zones are looked at.
    QList<TBraskZone *> zones;
    // Owners are read before any stance is set, because setting one may already move zones. If no
    // stance goes to 100, no zones are compared.
    if (!handing.isEmpty())
        for (int i = 0; i < m_engine->ZoneCount(); ++i)
            if (TBraskZone *zone = m_engine->Zones(i); zone->Owner() && handing.contains(zone->Owner()))
                zones << zone;
    TStanceState before = TStanceState::Of(touched);
    const TZoneChange zonesBefore = ZoneStates(zones);
    // In the order of the list, since a change to 100 can alter what later ones find.
    for (const TStanceChange &change : known)
        change.Nation->SetStance(change.Other, change.Value);
    TStanceState after = TStanceState::Of(touched);
    TZoneChange zoneChange = ZoneDifferences(zonesBefore);
    // Compares results, not requests: changes that leave stances and zones as they were make no
    // step.
    if (after.Nations == before.Nations && zoneChange.Zones.isEmpty())
        return false;
    // Both states name the same zones in the same order, each with its own values beside them, so
    // SetStanceState can apply either one by index.
    before.Zones = after.Zones = zoneChange.Zones;
    before.ZoneStates = std::move(zoneChange.Before);
    after.ZoneStates = std::move(zoneChange.After);
    m_undoStack->push(new TSetStancesCommand(*this, text, std::move(before), std::move(after)));
    return true;
}

// The steps pushed by `edits` become one entry of the history. The macro must be closed on an
// exception too, or the stack would stay inside it and could not undo; what was done until then
// remains as one step.
void TScenarioDocument::AsOneStep(const QString &text, const std::function<void()> &edits)
{
    m_undoStack->beginMacro(text);
    try {
        edits();
    } catch (...) {
        m_undoStack->endMacro();
        throw;
    }
    m_undoStack->endMacro();
}

// Nations and zones are all written before the first signal, so that a slot never reads a
// half-changed state. `from` serves only to find what to announce.
void TScenarioDocument::SetStanceState(const TStanceState &from, const TStanceState &to)
{
    QList<TNation *> outOfStep; // nations whose place in play changed, not only their stances
    for (size_t i = 0; i < to.Nations.size(); ++i) {
        const auto &[nation, values] = to.Nations[i];
        // The two states are compared by index, so they must list the same nations in the same
        // order. A nation whose Alive flips is also announced by NationChanged, as more than its
        // stances is out of date.
        if (i < from.Nations.size() && from.Nations[i].second.Alive != values.Alive)
            outOfStep << nation.get();
        nation->SetValues(values);
    }
    for (qsizetype i = 0; i < to.Zones.size(); ++i)
        to.ZoneStates[i].ApplyTo(*to.Zones[i]);
    Q_EMIT StancesChanged(to.NationList());
    if (!to.Zones.isEmpty())
        Q_EMIT ZonesChanged(to.Zones);
    for (TNation *nation : outOfStep)
        Q_EMIT NationChanged(nation);
    if (!outOfStep.isEmpty())
        Q_EMIT NationsChanged();
    Q_EMIT Changed();
}

// Puts the model into the state `to`, then works out from the differences to `from` which signals
// to send. It serves both directions, with the two states exchanged for undo.
void TScenarioDocument::SetNationsState(const TNationsState &from, const TNationsState &to)
{
    m_engine->SetNationList(to.Nations, to.MajorPowers);
    for (const auto &[nation, values] : to.Values)
        nation->SetValues(values);
    m_sortedNations = to.Sorted;
    m_alliances = to.Alliances;
    m_engine->SetAlliances(to.EngineAlliances);
    for (const auto &[reinforcement, nation] : to.ReinforcementNations)
        reinforcement->SetNation(nation);

    // Nations are compared as objects, not by name, so a renamed nation counts as changed rather
    // than as one removed and one added.
    auto contains = [](const std::vector<std::shared_ptr<TNation>> &list, const std::shared_ptr<TNation> &nation) {
        return std::find(list.begin(), list.end(), nation) != list.end();
    };
    auto valuesOf = [](const TNationsState &state, const TNation *nation) -> const TNation::TValues * {
        for (const auto &[each, values] : state.Values)
            if (each.get() == nation)
                return &values;
        return nullptr;
    };
    bool nationsChanged = false;
    for (const std::shared_ptr<TNation> &nation : from.Nations)
        if (!contains(to.Nations, nation)) {
            // The selection is dropped before the signal, so that no slot finds the removed nation
            // still selected. `from` shares ownership of the nation, which keeps the pointer sent
            // valid.
            if (m_selectedNation == nation.get())
                m_selectedNation = nullptr;
            nationsChanged = true;
            Q_EMIT NationRemoved(nation.get());
        }
    for (size_t i = 0; i < to.Nations.size(); ++i) {
        const std::shared_ptr<TNation> &nation = to.Nations[i];
        if (!contains(from.Nations, nation)) {
            nationsChanged = true;
            Q_EMIT NationAdded(nation.get());
            continue;
        }
        const TNation::TValues *before = valuesOf(from, nation.get());
        // The place in the list matters, as it decides who is a major power. Going from A, B, C to
        // A, C leaves C's values alone but moves it from index 2 to 1, so NationChanged is sent
        // for C.
        const bool moved = i >= from.Nations.size() || from.Nations[i] != nation;
        // to.Values must begin with the values of to.Nations in the same order, as they are read
        // by index here; those of `from` are looked up by nation.
        if (moved || !before || !(*before == to.Values[i].second)) {
            nationsChanged = true;
            Q_EMIT NationChanged(nation.get());
            if (!before || before->Name != to.Values[i].second.Name)
                Q_EMIT NationRenamed(nation.get());
        }
    }
    // The sorted list can differ although no nation was announced above, so it is compared on its
    // own.
    if (nationsChanged || from.Sorted != to.Sorted)
        Q_EMIT NationsChanged();
    for (const QString &alliance : from.Alliances)
        if (!to.Alliances.contains(alliance))
            Q_EMIT AllianceRemoved(alliance);
    for (const QString &alliance : to.Alliances)
        if (!from.Alliances.contains(alliance))
            Q_EMIT AllianceAdded(alliance);
    Q_EMIT Changed();
}

void TScenarioDocument::InsertAlliance(qsizetype position, const QString &name)
{
    m_alliances.insert(position, name);
    Q_EMIT AllianceAdded(name);
    Q_EMIT Changed();
}

void TScenarioDocument::RemoveAllianceAt(qsizetype position)
{
    // The name is copied out before the entry goes, because the signal still needs it.
    const QString name = m_alliances.takeAt(position);
    Q_EMIT AllianceRemoved(name);
    Q_EMIT Changed();
}

// ---- zones ----

bool TScenarioDocument::ChangeZones(const QString &text, const QList<TBraskZone *> &zones,
                                    const std::function<void()> &change)
{
    // The caller must list every zone that `change` touches, and no null among them. Zones left
    // unchanged stay in the step too, unlike in OwnerChange; the three lists run in parallel.
    TZoneChange zoneChange;
    zoneChange.Zones = zones;
    for (const TBraskZone *zone : zones)
        zoneChange.Before << TZoneState::Of(*zone);
    bool changed = false;
    Recorded(change, [&] {
        for (const TBraskZone *zone : zones)
            zoneChange.After << TZoneState::Of(*zone);
        if (zoneChange.After == zoneChange.Before)
            return;
        changed = true;
        m_undoStack->push(new TZoneChangeCommand(*this, text, std::move(zoneChange)));
    });
    return changed;
}

namespace {

// The land zones among `zones` whose owner (and original owner) painting would change.
TZoneChange OwnerChange(const QList<TBraskZone *> &zones, TNation *owner, bool setOriginal)
{
    // Only works out the new states; the zones themselves are not touched. Null zones, sea zones
    // and zones that would stay the same are left out.
    TZoneChange change;
    for (TBraskZone *zone : zones) {
        if (!zone || zone->IsSea() == 1)
            continue;
        const TZoneState before = TZoneState::Of(*zone);
        TZoneState after = before;
        after.Owner = owner;
        // For a zone that A owns now and owned originally, painting with B gives owner B and
        // original owner A, or B for both with setOriginal. Painting it with A changes nothing,
        // and the zone is left out.
        if (setOriginal)
            after.OriginalOwner = owner;
        if (after == before)
            continue;
        change.Zones << zone;
        change.Before << before;
        change.After << after;
    }
    return change;
}

} // namespace

void TScenarioDocument::PaintZone(TBraskZone *zone, TNation *owner, bool setOriginal, int stroke)
{
    // Passing again over a zone already painted yields an empty change and so no further step.
    TZoneChange change = OwnerChange({zone}, owner, setOriginal);
    if (!change.Zones.isEmpty())
        m_undoStack->push(new TPaintCommand(*this, std::move(change), owner, stroke));
}

// However many zones are filled, they make one step, holding only those whose owner really
// changes.
void TScenarioDocument::FloodFill(const QList<TBraskZone *> &zones, TNation *owner, bool setOriginal)
{
    TZoneChange change = OwnerChange(zones, owner, setOriginal);
    if (!change.Zones.isEmpty())
        m_undoStack->push(new TFloodFillCommand(*this, std::move(change), owner));
}

// Works as ChangeZones does, for a single zone; `change` must not alter any other, as only this
// one is compared.
bool TScenarioDocument::SetForces(TBraskZone *zone, const std::function<void()> &change)
{
    TZoneChange zoneChange;
    zoneChange.Zones << zone;
    zoneChange.Before << TZoneState::Of(*zone);
    bool changed = false;
    Recorded(change, [&] {
        zoneChange.After << TZoneState::Of(*zone);
        if (zoneChange.After == zoneChange.Before)
            return;
        changed = true;
        m_undoStack->push(new TForcesCommand(*this, u"Set forces of "_s + zone->Name(), std::move(zoneChange)));
    });
    return changed;
}

bool TScenarioDocument::SetBorderDefenses(TBraskZone *zone, const QList<QPair<TBraskZone *, int>> &values)
{
    // Copied before the values go in, so that the step has the whole list from before and after,
    // and SetBorders can put back either.
    std::vector<TBorderDefense> before = zone->Borders();
    for (const auto &[neighbor, value] : values)
        zone->SetBorderDefense(neighbor, value);
    std::vector<TBorderDefense> after = zone->Borders();
    if (after == before)
        return false;
    m_undoStack->push(new TBorderDefensesCommand(*this, zone, std::move(before), std::move(after)));
    return true;
}

// `states` runs parallel to `zones` and must be at least as long. All zones are written before the
// one signal that names them.
void TScenarioDocument::SetZoneStates(const QList<TBraskZone *> &zones, const QList<TZoneState> &states)
{
    for (qsizetype i = 0; i < zones.size(); ++i)
        states[i].ApplyTo(*zones[i]);
    Q_EMIT ZonesChanged(zones);
    Q_EMIT Changed();
}

void TScenarioDocument::SetBorders(TBraskZone *zone, const std::vector<TBorderDefense> &borders)
{
    zone->SetBorders(borders);
    Q_EMIT ZonesChanged({zone});
    Q_EMIT Changed();
}

// ---- records ----

namespace {

// Has no body of its own, so a record type without a specialization below cannot be used with
// these templates.
template <class T>
constexpr TRecordKind KindOf();
template <>
constexpr TRecordKind KindOf<TRandomEvent>() { return TRecordKind::RandomEvent; }
template <>
constexpr TRecordKind KindOf<TVictoryCondition>() { return TRecordKind::VictoryCondition; }
template <>
constexpr TRecordKind KindOf<TReinforcement>() { return TRecordKind::Reinforcement; }

} // namespace

// The specializations must be declared before the templates below first use them.
template <>
TObjectList<TRandomEvent> &TScenarioDocument::RecordList<TRandomEvent>()
{
    return RandomEvents;
}

template <>
TObjectList<TVictoryCondition> &TScenarioDocument::RecordList<TVictoryCondition>()
{
    return VictoryConditions;
}

template <>
TObjectList<TReinforcement> &TScenarioDocument::RecordList<TReinforcement>()
{
    return Reinforcements;
}

// The signal follows the insertion, so the record can already be read at `position`.
template <class T>
void TScenarioDocument::InsertRecord(qsizetype position, std::unique_ptr<T> record)
{
    RecordList<T>().Insert(position, std::move(record));
    Q_EMIT RecordAdded(KindOf<T>(), position);
    Q_EMIT Changed();
}

// Takes the record out without destroying it and hands its ownership to the caller. The object
// keeps its address, so inserting it again makes older pointers to it valid members of the list
// once more.
template <class T>
std::unique_ptr<T> TScenarioDocument::TakeRecord(qsizetype position)
{
    std::unique_ptr<T> record = RecordList<T>().Extract(position);
    Q_EMIT RecordRemoved(KindOf<T>(), position);
    Q_EMIT Changed();
    return record;
}

// Assigns into the record already in the list instead of replacing it, so pointers to the record
// stay good.
template <class T>
void TScenarioDocument::SetRecordValues(qsizetype position, const T &values)
{
    *RecordList<T>()[position] = values;
    Q_EMIT RecordChanged(KindOf<T>(), position);
    Q_EMIT Changed();
}

// The template bodies are visible only in this file, so they are instantiated here for the three
// record types, for use from other files.
template void TScenarioDocument::InsertRecord(qsizetype, std::unique_ptr<TRandomEvent>);
template void TScenarioDocument::InsertRecord(qsizetype, std::unique_ptr<TVictoryCondition>);
template void TScenarioDocument::InsertRecord(qsizetype, std::unique_ptr<TReinforcement>);
template std::unique_ptr<TRandomEvent> TScenarioDocument::TakeRecord(qsizetype);
template std::unique_ptr<TVictoryCondition> TScenarioDocument::TakeRecord(qsizetype);
template std::unique_ptr<TReinforcement> TScenarioDocument::TakeRecord(qsizetype);
template void TScenarioDocument::SetRecordValues(qsizetype, const TRandomEvent &);
template void TScenarioDocument::SetRecordValues(qsizetype, const TVictoryCondition &);
template void TScenarioDocument::SetRecordValues(qsizetype, const TReinforcement &);

template <class T>
T *TScenarioDocument::AddRecord(std::unique_ptr<T> record, qsizetype position, const QString &text)
{
    TObjectList<T> &list = RecordList<T>();
    // A position outside the list means the end: with 3 records, -1 and 7 both become 3, while 0
    // to 3 are kept.
    if (position < 0 || position > list.Count())
        position = list.Count();
    // Read before the move below empties `record`; the object itself stays where it is.
    T *added = record.get();
    m_undoStack->push(new TAddRecordCommand<T>(*this, text, std::move(record), position));
    return added;
}

template <class T>
bool TScenarioDocument::ApplyRecord(T *record, const QString &text, const std::function<void()> &change)
{
    // A record that is not in the list is still changed, but no step is made and the result is
    // false.
    const qsizetype position = RecordList<T>().IndexOf(record);
    // A copy of the values, since `change` writes into the record itself.
    const T before(*record);
    bool changed = false;
    Recorded(change, [&] {
        if (position < 0 || SameRecord(before, *record))
            return;
        changed = true;
        m_undoStack->push(new TApplyRecordCommand<T>(*this, text, position, before, *record));
    });
    return changed;
}

template <class T>
void TScenarioDocument::DeleteRecord(qsizetype row, const QString &text)
{
    m_undoStack->push(new TDeleteRecordCommand<T>(*this, text, row));
}

TRandomEvent *TScenarioDocument::AddRandomEvent(std::unique_ptr<TRandomEvent> event, qsizetype position,
                                                const QString &text)
{
    // The text has to be made before the record is moved away on the next line.
    const QString name = text.isEmpty() ? u"Add random event "_s + event->Title : text;
    return AddRecord(std::move(event), position, name);
}

bool TScenarioDocument::ApplyRandomEvent(TRandomEvent *event, const QString &text, const std::function<void()> &change)
{
    return ApplyRecord(event, text, change);
}

void TScenarioDocument::DeleteRandomEvent(qsizetype row)
{
    // The title is read while the record is still in the list, so `row` must be an existing row;
    // it is not adjusted as AddRecord does with positions.
    DeleteRecord<TRandomEvent>(row, u"Delete random event "_s + RandomEvents[row]->Title);
}

TVictoryCondition *TScenarioDocument::AddVictoryCondition(std::unique_ptr<TVictoryCondition> condition,
                                                          qsizetype position, const QString &text)
{
    const QString name = text.isEmpty() ? u"Add victory condition "_s + condition->Describe() : text;
    return AddRecord(std::move(condition), position, name);
}

bool TScenarioDocument::ApplyVictoryCondition(TVictoryCondition *condition, const QString &text,
                                              const std::function<void()> &change)
{
    return ApplyRecord(condition, text, change);
}

void TScenarioDocument::DeleteVictoryCondition(qsizetype row)
{
    DeleteRecord<TVictoryCondition>(row, u"Delete victory condition "_s + VictoryConditions[row]->Describe());
}

TReinforcement *TScenarioDocument::AddReinforcement(std::unique_ptr<TReinforcement> reinforcement,
                                                    qsizetype position, const QString &text)
{
    // ReinforcementText also copes with a reinforcement whose nation was deleted, which Describe()
    // is not asked to do.
    const QString name = text.isEmpty() ? u"Add reinforcement "_s + ReinforcementText(reinforcement.get()) : text;
    return AddRecord(std::move(reinforcement), position, name);
}

bool TScenarioDocument::ApplyReinforcement(TReinforcement *reinforcement, const QString &text,
                                           const std::function<void()> &change)
{
    return ApplyRecord(reinforcement, text, change);
}

void TScenarioDocument::DeleteReinforcement(qsizetype row)
{
    DeleteRecord<TReinforcement>(row, u"Delete reinforcement "_s + ReinforcementText(Reinforcements[row]));
}

// ---- research and general settings ----

void TScenarioDocument::SetResearchCell(int group, const QString &text)
{
    // `group` counts from 0, one less than its row in the grid. The text is not checked for being
    // a number. A report of a cell whose text is the same ends here without a step.
    const QString before = m_researchCells[size_t(group)];
    if (before == text)
        return;
    m_undoStack->push(new TResearchThresholdCommand(*this, group, before, text));
}

// Writes the cell without a step of its own; ResearchChanged makes the research page fill its grid
// again.
void TScenarioDocument::SetResearchCellText(int group, const QString &text)
{
    m_researchCells[size_t(group)] = text;
    Q_EMIT ResearchChanged(group);
    Q_EMIT Changed();
}

bool TScenarioDocument::ApplyGeneralInfo(const std::function<void()> &change)
{
    // `change` writes into the engine, so the values are read from there before and after it.
    // Wrapping is not among them and has its own step.
    const TGeneralInfo before = GeneralInfo();
    bool changed = false;
    Recorded(change, [&] {
        const TGeneralInfo after = GeneralInfo();
        if (after == before)
            return;
        changed = true;
        m_undoStack->push(new TGeneralInfoCommand(*this, before, after));
    });
    return changed;
}

void TScenarioDocument::SetGeneralInfo(const TGeneralInfo &info)
{
    m_engine->SetDescription(info.Description);
    m_engine->SetStartDate(info.StartDate);
    m_engine->SetImpulseRate(info.ImpulseRate);
    m_engine->SetOptions(info.Options);
    Q_EMIT GeneralInfoChanged();
    Q_EMIT Changed();
}

void TScenarioDocument::SetWrapping(bool horizontally, bool vertically)
{
    // Nothing is written here; the pair before and the pair wanted go to the command, and equal
    // pairs make no step.
    const std::pair<bool, bool> before{m_engine->WrapsHorizontally(), m_engine->WrapsVertically()};
    if (before == std::pair(horizontally, vertically))
        return;
    m_undoStack->push(new TWrappingCommand(*this, before, {horizontally, vertically}));
}

void TScenarioDocument::SetWrappingValues(bool horizontally, bool vertically)
{
    m_engine->SetWrapsHorizontally(horizontally);
    m_engine->SetWrapsVertically(vertically);
    Q_EMIT GeneralInfoChanged();
    Q_EMIT Changed();
}

// ---- the sorted nation lists ----

void TScenarioDocument::SortNations()
{
    m_sortedNations = Nations();
    // The sort is stable, so nations whose names differ only in case stay in the engine's order.
    std::stable_sort(m_sortedNations.begin(), m_sortedNations.end(), [](const TNation *a, const TNation *b) {
        return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
    });
}

// Needs a list already sorted by name. The new nation goes after equal names: "france" put into
// Austria, France, Poland passes the first two and lands at index 2.
void TScenarioDocument::InsertSorted(TNation *nation)
{
    qsizetype at = 0;
    while (at < m_sortedNations.size()
           && m_sortedNations[at]->Name().compare(nation->Name(), Qt::CaseInsensitive) <= 0)
        ++at;
    m_sortedNations.insert(at, nation);
}

// ---- snapshots ----

TScenarioSnapshot TScenarioDocument::Capture() const
{
    TScenarioSnapshot snapshot;
    TScenarioSaveSet set = SaveSet();
    // Reinforcements and research cells are kept as values: a file cannot hold a reinforcement
    // of a deleted nation, nor a cell that is no number.
    set.Reinforcements.clear();
    // The lines get "0" for each threshold; the texts as typed travel in the extras below.
    for (int group = 0; group < ResearchGroupCount; ++group)
        set.ResearchCells[size_t(group)] = u"0"_s;
    snapshot.Lines = EncodeScenarioAnsiLines(*m_engine, set);
    TScenarioSnapshot::TExtras &extras = snapshot.Extras;
    extras.ResearchCells = m_researchCells;
    for (qsizetype i = 0; i < Reinforcements.Count(); ++i) {
        const TReinforcement *reinforcement = Reinforcements[i];
        TScenarioSnapshot::TReinforcementValues values;
        // Nations are noted by their index in the engine's list instead of by pointer, with -1 for
        // a reinforcement whose nation was deleted.
        values.Nation = reinforcement->Nation() ? m_engine->IndexOfNation(reinforcement->Nation()) : -1;
        values.Impulse = reinforcement->Impulse;
        values.ZoneName = reinforcement->ZoneName;
        for (int t = 0; t < UnitTypeCount; ++t)
            values.Forces[size_t(t)] = reinforcement->Forces(t);
        extras.Reinforcements << values;
    }
    // The order is kept as it stands rather than sorted again later, since the place of equal
    // names depends on when they were inserted.
    for (const TNation *nation : m_sortedNations)
        extras.SortedNations << m_engine->IndexOfNation(nation);
    for (int i = 0; i < m_engine->ZoneCount(); ++i) {
        const TBraskZone *zone = m_engine->Zones(i);
        // Only capitals without an owner are noted, by their index in the engine's zone list.
        if (zone->Capital() && !zone->Owner())
            extras.OwnerlessCapitals << i;
    }
    for (int i = 0; i < m_engine->NationCount(); ++i) {
        const TBraskZone *capital = m_engine->Nations(i)->Capital();
        // One entry per nation, in the engine's order, taken from the surface's numbering; -1
        // stands for a nation without a capital and for a document without a surface.
        extras.NationCapitals << (capital && m_surface ? m_surface->IndexOf(capital) : -1);
    }
    return snapshot;
}
