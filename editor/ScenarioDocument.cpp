#include "editor/ScenarioDocument.h"

#include "editor/MainPalette.h"
#include "map/MapSetFile.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/text/Errors.h"
#include "model/Nation.h"
#include "sprite/ColorPalette.h"

#include <QFileInfo>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

using namespace Qt::StringLiterals;

// One edit of the history: the difference of the scenario before and after it. The edit has
// been made when the command is pushed, so its first redo does nothing.
class TSnapshotCommand : public QUndoCommand
{
public:
    TSnapshotCommand(TScenarioDocument &document, const QString &text, const TScenarioSnapshot &before,
                     const TScenarioSnapshot &after, const QString &mergeKey)
        : QUndoCommand(text), m_document(document), m_delta(before, after), m_mergeKey(mergeKey)
    {
    }

    // Edits with the same merge key in a row (the keystrokes typed into one cell) are one.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : int(qHash(m_mergeKey) & 0x7fffffff); }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const TSnapshotCommand *>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        // The scenario stands as the later edit left it: go back through both to the start.
        const TScenarioSnapshot after = m_document.Capture();
        TScenarioSnapshot between;
        TScenarioSnapshot before;
        if (!next->m_delta.Before(after, between) || !m_delta.Before(between, before))
            return false;
        m_delta = TSnapshotDelta(before, after);
        setObsolete(before == after);
        return true;
    }

    void undo() override { Move(false); }
    void redo() override
    {
        if (m_done) {
            m_done = false;
            return;
        }
        Move(true);
    }

private:
    void Move(bool forward)
    {
        const TScenarioSnapshot now = m_document.Capture();
        TScenarioSnapshot target;
        const bool fits = forward ? m_delta.After(now, target) : m_delta.Before(now, target);
        // Every change goes through the history, so the scenario is always the state this
        // command left or started from; should it not be, nothing is changed.
        if (!fits)
            return;
        m_document.Restore(target);
    }

    TScenarioDocument &m_document;
    TSnapshotDelta m_delta;
    QString m_mergeKey;
    bool m_done = true;
};

TScenarioDocument::TScenarioDocument(QObject *parent) : QObject(parent)
{
    m_engine = new TBraskEngine(this);
    m_engine->setObjectName(u"brk"_s);
    m_palette = std::make_unique<TColorPalette>();
    m_palette->SetPaletteEntries(MainPaletteEntries());
    m_undoStack = new QUndoStack(this);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &TScenarioDocument::CleanChanged);
    for (int group = 0; group < ResearchGroupCount; ++group)
        m_researchCells[size_t(group)] = QString::number(ResearchThresholds()[size_t(group)]);
}

TScenarioDocument::~TScenarioDocument()
{
    // Commands refer to the document; they go first.
    m_undoStack->clear();
}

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
    return std::any_of(m_alliances.begin(), m_alliances.end(),
                       [&](const QString &alliance) { return alliance.compare(name, Qt::CaseInsensitive) == 0; });
}

QList<TNation *> TScenarioDocument::Nations() const
{
    QList<TNation *> nations;
    for (int i = 0; i < m_engine->NationCount(); ++i)
        nations << m_engine->Nations(i);
    return nations;
}

TNation *TScenarioDocument::NationByName(const QString &name) const
{
    for (int i = 0; i < m_engine->NationCount(); ++i)
        if (m_engine->Nations(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return m_engine->Nations(i);
    return nullptr;
}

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
    take(RandomEvents, m_engine->RandomEvents);
    take(VictoryConditions, m_engine->VictoryConditions);
    take(Reinforcements, m_engine->Reinforcements);
}

void TScenarioDocument::Load(const QString &fileName)
{
    m_selectedNation = nullptr;
    m_loadProblems.clear();
    Q_EMIT AboutToReplace();
    m_undoStack->clear();
    m_scenarioFileName = fileName;
    m_alliances.clear();
    m_sortedNations.clear();
    try {
        m_engine->SetScenarioFile(fileName);
        m_surface->SetMapSetFile(m_engine->MapSetName());
        m_engine->ApplyZoneRecords();
    } catch (...) {
        // Save must not write what is left over the file that could not be read: without a
        // name it asks for one.
        m_scenarioFileName.clear();
        m_alliances = m_engine->Alliances();
        SortNations();
        // What is left is not the file: there is something to save (under a new name).
        m_undoStack->resetClean();
        m_current = Capture();
        Q_EMIT Changed();
        Q_EMIT Replaced();
        throw;
    }
    m_alliances = m_engine->Alliances();
    SortNations();
    for (int group = 0; group < ResearchGroupCount; ++group)
        m_researchCells[size_t(group)] = QString::number(ResearchThresholds()[size_t(group)]);
    TakeRecordsFromEngine();
    m_engine->PrepareForPlay();
    // What the load changed or dropped shows only against the file's own lines.
    m_loadProblems = CheckScenario(*m_engine, SaveSet());
    // The records now live in the model, and the snapshot below holds them as text: the
    // file's own lines of them are not kept a second time. Without a map the zone lines are
    // all there is of the zones, and stay.
    if (m_engine->ZoneCount() > 0)
        m_engine->ReleaseRecordLines();
    m_undoStack->setClean();
    m_current = Capture();
    Q_EMIT Changed();
    Q_EMIT Replaced();
}

int TScenarioDocument::StartRecordsAnew(bool keepRecords)
{
    if (!keepRecords) {
        RandomEvents.Clear();
        VictoryConditions.Clear();
        Reinforcements.Clear();
    }
    // A reinforcement without its nation could not be saved.
    int dropped = 0;
    for (qsizetype i = Reinforcements.Count() - 1; i >= 0; --i) {
        if (!Reinforcements[i]->Nation()) {
            Reinforcements.Delete(i);
            ++dropped;
        }
    }
    return dropped;
}

int TScenarioDocument::NewScenario(const QString &mapSetFile, bool keepRecords)
{
    m_selectedNation = nullptr;
    m_loadProblems.clear();
    Q_EMIT AboutToReplace();
    m_undoStack->clear();
    m_alliances.clear();
    m_sortedNations.clear();
    try {
        m_surface->SetMapSetFile(mapSetFile);
    } catch (...) {
        m_engine->Reset();
        StartRecordsAnew(keepRecords);
        m_scenarioFileName.clear();
        m_current = Capture();
        Q_EMIT Changed();
        Q_EMIT Replaced();
        throw;
    }
    m_engine->Reset();
    const int dropped = StartRecordsAnew(keepRecords);
    // A new scenario has no file yet: Save asks for a name rather than writing over the
    // scenario loaded before.
    m_scenarioFileName.clear();
    m_undoStack->setClean();
    m_current = Capture();
    Q_EMIT Changed();
    Q_EMIT Replaced();
    return dropped;
}

QStringList TScenarioDocument::NamedFiles() const
{
    QStringList files;
    auto add = [&files](const QString &name) {
        if (!name.isEmpty() && !files.contains(name))
            files << name;
    };
    const QString mapSet = m_surface ? m_surface->MapSetFile() : QString();
    add(mapSet);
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
    return m_undoStack->isClean();
}

void TScenarioDocument::MarkClean()
{
    m_undoStack->setClean();
}

bool TScenarioDocument::Edit(const QString &text, const std::function<void()> &change, const QString &mergeKey)
{
    return EditNamed([&text] { return text; }, change, mergeKey);
}

bool TScenarioDocument::EditNamed(const std::function<QString()> &text, const std::function<void()> &change,
                                  const QString &mergeKey)
{
    // An operation made of others is one edit.
    if (m_editDepth > 0) {
        change();
        return true;
    }
    const TScenarioSnapshot before = Capture();
    ++m_editDepth;
    try {
        change();
    } catch (...) {
        // A command stops at its first error with what it wrote until then kept (an Apply
        // writes its fields in order): that part is the edit.
        --m_editDepth;
        Record(text(), before, mergeKey);
        throw;
    }
    --m_editDepth;
    return Record(text(), before, mergeKey);
}

bool TScenarioDocument::Record(const QString &text, const TScenarioSnapshot &before, const QString &mergeKey)
{
    const TScenarioSnapshot after = Capture();
    m_current = after;
    if (after == before)
        return false;
    m_undoStack->push(new TSnapshotCommand(*this, text, before, after, mergeKey));
    Q_EMIT Changed();
    return true;
}

TNation *TScenarioDocument::CreateNation(const std::function<void(TNation &)> &fill)
{
    TNation *created = nullptr;
    EditNamed([&] { return u"Create nation "_s + (created ? created->Name() : QString()); },
              [&] {
                  created = m_engine->CreateNation();
                  fill(*created);
                  InsertSorted(created);
              });
    return created;
}

void TScenarioDocument::DeleteNation(TNation *nation)
{
    if (nation == m_selectedNation)
        m_selectedNation = nullptr;
    Edit(u"Delete nation "_s + nation->Name(), [&] {
        m_sortedNations.removeAll(nation);
        for (int i = 0; i < m_engine->ZoneCount(); ++i)
            if (m_engine->Zones(i)->Owner() == nation)
                m_engine->Zones(i)->SetOwner(nullptr);
        // Reinforcements that name it stay and are shown marked.
        m_engine->RemoveNation(nation);
    });
}

void TScenarioDocument::AddAlliance(const QString &name)
{
    Edit(u"Create alliance "_s + name, [&] { m_alliances << name; });
}

void TScenarioDocument::DeleteAlliance(const QString &name)
{
    Edit(u"Delete alliance "_s + name, [&] {
        m_engine->RemoveAlliance(name);
        for (int i = 0; i < m_engine->NationCount(); ++i)
            if (m_engine->Nations(i)->Alliance() == name)
                m_engine->Nations(i)->SetAlliance(QString());
        m_alliances.removeOne(name);
    });
}

namespace {

template <class T>
T *InsertRecord(TObjectList<T> &list, std::unique_ptr<T> record, qsizetype position)
{
    T *added = record.get();
    if (position < 0 || position > list.Count())
        list.Add(std::move(record));
    else
        list.Insert(position, std::move(record));
    return added;
}

} // namespace

TRandomEvent *TScenarioDocument::AddRandomEvent(std::unique_ptr<TRandomEvent> event, qsizetype position)
{
    TRandomEvent *added = nullptr;
    const QString text = u"Add random event "_s + event->Title;
    Edit(text, [&] { added = InsertRecord(RandomEvents, std::move(event), position); });
    return added;
}

void TScenarioDocument::DeleteRandomEvent(qsizetype row)
{
    Edit(u"Delete random event "_s + RandomEvents[row]->Title, [&] { RandomEvents.Delete(row); });
}

TVictoryCondition *TScenarioDocument::AddVictoryCondition(std::unique_ptr<TVictoryCondition> condition,
                                                          qsizetype position)
{
    TVictoryCondition *added = nullptr;
    const QString text = u"Add victory condition "_s + condition->Describe();
    Edit(text, [&] { added = InsertRecord(VictoryConditions, std::move(condition), position); });
    return added;
}

void TScenarioDocument::DeleteVictoryCondition(qsizetype row)
{
    Edit(u"Delete victory condition "_s + VictoryConditions[row]->Describe(),
         [&] { VictoryConditions.Delete(row); });
}

TReinforcement *TScenarioDocument::AddReinforcement(std::unique_ptr<TReinforcement> reinforcement,
                                                    qsizetype position)
{
    TReinforcement *added = nullptr;
    const QString text = u"Add reinforcement "_s + ReinforcementText(reinforcement.get());
    Edit(text, [&] { added = InsertRecord(Reinforcements, std::move(reinforcement), position); });
    return added;
}

void TScenarioDocument::DeleteReinforcement(qsizetype row)
{
    Edit(u"Delete reinforcement "_s + ReinforcementText(Reinforcements[row]), [&] { Reinforcements.Delete(row); });
}

void TScenarioDocument::SetResearchCell(int group, const QString &text)
{
    Edit(u"Set research threshold of "_s + ResearchGroupNames()[size_t(group)],
         [&] { m_researchCells[size_t(group)] = text; }, u"research %1"_s.arg(group));
}

// ---- the sorted nation lists ----

void TScenarioDocument::SortNations()
{
    m_sortedNations = Nations();
    std::stable_sort(m_sortedNations.begin(), m_sortedNations.end(), [](const TNation *a, const TNation *b) {
        return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
    });
}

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
    for (int group = 0; group < ResearchGroupCount; ++group)
        set.ResearchCells[size_t(group)] = u"0"_s;
    snapshot.Lines = EncodeScenarioLines(*m_engine, set);
    TScenarioSnapshot::TExtras &extras = snapshot.Extras;
    extras.ResearchCells = m_researchCells;
    for (qsizetype i = 0; i < Reinforcements.Count(); ++i) {
        const TReinforcement *reinforcement = Reinforcements[i];
        TScenarioSnapshot::TReinforcementValues values;
        values.Nation = reinforcement->Nation() ? m_engine->IndexOfNation(reinforcement->Nation()) : -1;
        values.Impulse = reinforcement->Impulse;
        values.ZoneName = reinforcement->ZoneName;
        for (int t = 0; t < UnitTypeCount; ++t)
            values.Forces[size_t(t)] = reinforcement->Forces(t);
        extras.Reinforcements << values;
    }
    for (const TNation *nation : m_sortedNations)
        extras.SortedNations << m_engine->IndexOfNation(nation);
    for (int i = 0; i < m_engine->ZoneCount(); ++i) {
        const TBraskZone *zone = m_engine->Zones(i);
        if (zone->Capital() && !zone->Owner())
            extras.OwnerlessCapitals << i;
    }
    for (int i = 0; i < m_engine->NationCount(); ++i) {
        const TBraskZone *capital = m_engine->Nations(i)->Capital();
        extras.NationCapitals << (capital && m_surface ? m_surface->IndexOf(capital) : -1);
    }
    return snapshot;
}

void TScenarioDocument::RestoreWithoutSignals(const TScenarioSnapshot &snapshot)
{
    // The lines were written by the program itself: nothing in them is reported.
    const TBraskEngine::TMessageHandler onMessage = m_engine->OnMessage;
    m_engine->OnMessage = nullptr;
    const std::array<quint16, ResearchGroupCount> thresholds = ResearchThresholds();
    try {
        m_engine->ReadScenarioText(m_engine->ScenarioFile(), snapshot.Lines);
        m_engine->ApplyZoneRecords();
    } catch (...) {
        m_engine->OnMessage = onMessage;
        throw;
    }
    m_engine->OnMessage = onMessage;
    ResearchThresholds() = thresholds;
    m_alliances = m_engine->Alliances();
    TakeRecordsFromEngine();
    const TScenarioSnapshot::TExtras &extras = snapshot.Extras;
    ApplySnapshotExtras(extras, *m_engine, Reinforcements);
    m_researchCells = extras.ResearchCells;
    m_sortedNations.clear();
    for (const int position : extras.SortedNations)
        if (position >= 0 && position < m_engine->NationCount())
            m_sortedNations << m_engine->Nations(position);
    m_engine->PrepareForPlay();
}

void TScenarioDocument::Restore(const TScenarioSnapshot &snapshot)
{
    m_selectedNation = nullptr;
    Q_EMIT AboutToReplace();
    RestoreWithoutSignals(snapshot);
    m_current = snapshot;
    Q_EMIT Changed();
    Q_EMIT Replaced();
}
