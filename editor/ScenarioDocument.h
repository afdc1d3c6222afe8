#pragma once

#include "editor/ScenarioSnapshot.h"
#include "editor/commands/ZoneState.h"
#include "model/text/MyUtils.h"
#include "model/text/ObjectList.h"
#include "model/Nation.h"
#include "model/ScenarioCheck.h"
#include "model/ScenarioRecords.h"
#include "model/ScenarioSave.h"

#include <QList>
#include <QPoint>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QUndoStack;

// The records of a list, in order.
template <class T>
QList<T *> RecordsOf(const TObjectList<T> &list)
{
    QList<T *> records;
    for (qsizetype i = 0; i < list.Count(); ++i)
        records << list[i];
    return records;
}

class TBraskEngine;
class TBraskZone;
class TMapSet;
class TMapSetEditing;
struct TMapSetEdit;
struct TMapSetPictureChange;
struct TZoneRecordChanges;
class TBraskZoneSprite;
class TColorPalette;
class TNation;
class TZoneSpriteSurface;
struct TNationsState;
struct TStanceChange;
struct TStanceState;

// The three kinds of record the pages list.
enum class TRecordKind { RandomEvent, VictoryCondition, Reinforcement };

// The general settings the General Info page applies at once.
struct TGeneralInfo
{
    QString Description;
    TDateTime StartDate = 0;
    float ImpulseRate = 0;
    TEngineOptions Options = 0;
    bool operator==(const TGeneralInfo &) const = default;
};

// The scenario being edited: the engine with its map, the working set that Save writes
// (alliances, nations, random events, victory conditions, reinforcements, research cells),
// the file name, the selected zone, and the history of edits.
//
// Every change of the working set is a command of the undo stack (editor/commands/). A
// command's redo and undo call the document's operations below, which change the objects in
// place and say what they changed through the typed signals; nations and records keep their
// identity across undo and redo. Pages read the document, change it through its edits, and
// refresh what a signal names.
class TScenarioDocument : public QObject
{
    Q_OBJECT
public:
    explicit TScenarioDocument(QObject *parent = nullptr);
    ~TScenarioDocument() override;

    TBraskEngine &Engine() const { return *m_engine; }
    TColorPalette &Palette() const { return *m_palette; }
    // The zone surface of the map page, which owns it; null before the page is built.
    TZoneSpriteSurface *Surface() const { return m_surface; }
    void SetSurface(TZoneSpriteSurface *surface);

    // ---- the working set ----
    const QStringList &Alliances() const { return m_alliances; }
    bool HasAlliance(const QString &name) const; // letter case ignored
    // Every nation in engine order (major powers first).
    QList<TNation *> Nations() const;
    TNation *NationByName(const QString &name) const; // letter case ignored
    // The nations in the order of the name-sorted lists: sorted when the scenario is read,
    // a new nation inserted by name, a renamed one left where it stands.
    const QList<TNation *> &SortedNations() const { return m_sortedNations; }
    TObjectList<TRandomEvent> RandomEvents;
    TObjectList<TVictoryCondition> VictoryConditions;
    TObjectList<TReinforcement> Reinforcements;
    const std::array<QString, ResearchGroupCount> &ResearchCells() const { return m_researchCells; }
    TGeneralInfo GeneralInfo() const;
    // The set the save routine writes.
    TScenarioSaveSet SaveSet() const;
    // The text the reinforcement list shows; one whose nation is gone is marked.
    static QString ReinforcementText(const TReinforcement *reinforcement);

    // ---- file ----
    // Bare file name of the scenario last loaded or saved under a new name; empty for a new one.
    const QString &ScenarioFileName() const { return m_scenarioFileName; }
    void SetScenarioFileName(const QString &name) { m_scenarioFileName = name; }
    // Reads the scenario file (bare name, working folder) with its map set. The working set
    // and the history start anew; on failure the records left are kept, the name is cleared
    // and the error is raised.
    void Load(const QString &fileName);
    // What the check found in the file as the last Load read it: what the load changed or
    // dropped. Empty after a new scenario.
    const QList<TScenarioProblem> &LoadProblems() const { return m_loadProblems; }
    // Starts an empty scenario on the map set file. The random events, victory conditions and
    // reinforcements go, unless `keepRecords`; kept reinforcements whose nation is gone (all
    // of them, as the new scenario has no nations) are dropped, and their number is answered.
    int NewScenario(const QString &mapSetFile, bool keepRecords = false);
    // The files the scenario names by bare name, each once: the map set, the bitmaps the map
    // set names, the nations' flags and AI scripts, the random events' pictures.
    QStringList NamedFiles() const;

    // ---- the map set the scenario stands on (MapSetDocument.cpp) ----
    // The map set as the surface last read it, with the edits made since; none without a map.
    const TMapSet *MapSet() const { return m_mapSet.get(); }
    // The same map set, for a reader on another thread (the Problems check) to hold as it
    // stands: an edit made while it is held goes to a copy, and the one held stays unchanged.
    // Its zone index is made before it is handed out, so that no reader fills it in.
    std::shared_ptr<const TMapSet> SharedMapSet() const;
    // Its lookups (the zones at a vertex); none without a map. Edits go through the document.
    const TMapSetEditing *MapSetEditing() const { return m_mapSetEditing.get(); }
    // The file it was read from or last saved as (bare name, working folder).
    QString MapSetFileName() const;
    // Whether the map set or the scenario has changes that are not saved: each has its own
    // state, and the history holds the edits of both.
    bool IsMapSetModified() const;
    bool IsScenarioModified() const;
    // Writes the map set through the safe write (the file it replaces kept as ".bak"); raises
    // EBraskError naming the file, line and field when a line cannot be written, and writes
    // nothing then. A new name becomes the map set the scenario names, which is then to be
    // saved as well. Answers a warning when the backup could not be kept.
    QString SaveMapSet(const QString &fileName);
    // The loaded map set's file was written anew from outside the document: the next new
    // scenario on that name reads it again rather than keep the map as loaded.
    void ForgetMapSetFile();

    // Map set edits, each one command of the history named for what it did; an edit that
    // changes nothing adds nothing, and one that is refused raises EBraskError with the
    // reason. `drag` numbers the steps of one drag, which merge into one command (0: none).
    bool MoveVertices(const std::vector<std::pair<QPoint, QPoint>> &moves, int drag = 0);
    bool InsertVertex(QPoint a, QPoint b, QPoint at);
    bool DeleteVertices(const std::vector<QPoint> &points);
    // Adds a link of the two zones (map indexes), or removes it when they have one.
    bool ToggleLink(int a, int b);
    // The zone's name and land or sea flag; a new name reaches every record that names the
    // zone (its zone record, random events, victory conditions, reinforcements).
    bool SetZoneProperties(TBraskZone *zone, const QString &name, bool isSea);
    // "Import Background": the picture reduced to the palette's middle entries and cut into
    // tiles of at most `tileSize` pixels a side, which are written at once into the working
    // folder (all or nothing) under names no file there has, so that undo, which gives back
    // the old picture lines, finds the old tiles as they were; the map set's "Bitmap" and
    // "Element" lines are replaced by the tiles' as one command. Raises EBraskError naming the
    // picture, and nothing is written or changed then.
    bool ImportBackground(const QString &pictureFile, int tileSize = 1024, bool dither = false);
    // Places the element of "Element" line number `element` (counting the element lines
    // from 0) at `to`; the steps of one drag (`drag`, as MoveVertices) merge.
    bool MoveElement(int element, QPoint to, int drag = 0);
    // Cuts the zone along the line from `from` to `to` (map points) into two zones that share
    // the cut: the larger part keeps the zone and its record, the other is a new zone named
    // `newName` with an empty record. Border defences along a border that only the new part
    // has now (the neighbours' toward the zone and the zone's own) move to the new part.
    bool SplitZone(TBraskZone *zone, QPoint from, QPoint to, const QString &newName);
    // Joins neighbouring zones into the first, which keeps its record; the others' records
    // go. Records that named the others name the first; border defences toward them point at
    // the first, theirs toward outside neighbours join the first's, and those between the
    // zones go. Answers what went (owners, forces, flags, border defences) and which records
    // now name the first, empty when nothing did.
    bool MergeZones(const QList<TBraskZone *> &zones, QString *dropped = nullptr);
    // Deletes the zone and its record, the neighbours' border defences toward it and the
    // capital of a nation that had it. Records that name it keep the name, which no zone has
    // then: `told` answers which they are and which border defences went, empty when none.
    bool DeleteZone(TBraskZone *zone, QString *told = nullptr);
    // Adds a zone of the outline drawn (map points), cut against the zones it would
    // overlap, with an empty record.
    bool DrawZone(const std::vector<QPoint> &outline, const QString &name, bool isSea);
    // A new drag number for MoveVertices.
    int NextMapSetDrag() { return ++m_mapSetDrag; }

    // What the map set commands call: the edit made again (Redo) or taken back (Undo), or
    // as made (Show), is shown on the surface, and the map set's state becomes `state`.
    enum class TMapSetReplay { Show, Redo, Undo };
    void ReplayMapSetEdit(const TMapSetEdit &edit, TMapSetReplay replay, int state);
    // A new state number for a command's after state, and the state as it stands.
    int NextMapSetState() { return ++m_lastMapSetState; }
    int MapSetState() const { return m_mapSetState; }

    // ---- selection (not part of the history) ----
    TBraskZone *SelectedZone() const { return m_selectedZone; }
    TBraskZoneSprite *SelectedSprite() const { return m_selectedSprite; }
    void SetSelectedZone(TBraskZone *zone, TBraskZoneSprite *sprite);
    void ForgetSelectedZone();
    // The nation the Nations page shows; none after a load or once it is deleted.
    TNation *SelectedNation() const { return m_selectedNation; }
    void SetSelectedNation(TNation *nation) { m_selectedNation = nation; }

    // ---- edits: each one command of the history ----
    QUndoStack *UndoStack() const { return m_undoStack; }
    // Whether the working set is as last loaded, created or saved.
    bool IsClean() const;
    void MarkClean();

    // An edit that raises is recorded as far as it went before the error goes on (a page's
    // Apply writes its fields in order). An edit that changes nothing adds nothing.

    // Nations and alliances.
    TNation *CreateNation(const std::function<void(TNation &)> &fill);
    // `change` writes the nation's fields (and stances, which the others share).
    bool ApplyNation(TNation *nation, const std::function<void()> &change);
    void DeleteNation(TNation *nation);
    void AddAlliance(const QString &name);
    void DeleteAlliance(const QString &name);
    // Sets the stances in order through the stance setter, as one command named `text`; what
    // the setter does beside the two entries (a stance of 100 between a major power and a minor
    // nation hands the minor over) is part of it. False when nothing changed.
    bool SetStances(const QString &text, const QList<TStanceChange> &changes);
    // Those of `changes` that the setter would carry out now: both nations in play and the
    // stance not already the value.
    static QList<TStanceChange> EffectiveStanceChanges(const QList<TStanceChange> &changes);
    // Runs `edits` as one step of the history named `text`: the commands they push are undone
    // and redone together. `edits` must push at least one command.
    void AsOneStep(const QString &text, const std::function<void()> &edits);

    // Zones: `change` writes the listed zones (their states before and after make the command).
    bool ChangeZones(const QString &text, const QList<TBraskZone *> &zones, const std::function<void()> &change);
    // Paints one zone during a drag: the zones of one stroke are one command.
    void PaintZone(TBraskZone *zone, TNation *owner, bool setOriginal, int stroke);
    // A new stroke number for PaintZone.
    int NextPaintStroke() { return ++m_paintStroke; }
    void FloodFill(const QList<TBraskZone *> &zones, TNation *owner, bool setOriginal);
    // The visit of the forces dialog (`change`, which writes the zone's forces as they are typed).
    bool SetForces(TBraskZone *zone, const std::function<void()> &change);
    // `values` by neighbour, as the border defences dialog lists them.
    bool SetBorderDefenses(TBraskZone *zone, const QList<QPair<TBraskZone *, int>> &values);

    // Records. A position of -1 adds at the end; `text` names the command (an Add by default).
    TRandomEvent *AddRandomEvent(std::unique_ptr<TRandomEvent> event, qsizetype position = -1,
                                 const QString &text = QString());
    bool ApplyRandomEvent(TRandomEvent *event, const QString &text, const std::function<void()> &change);
    void DeleteRandomEvent(qsizetype row);
    TVictoryCondition *AddVictoryCondition(std::unique_ptr<TVictoryCondition> condition, qsizetype position = -1,
                                           const QString &text = QString());
    bool ApplyVictoryCondition(TVictoryCondition *condition, const QString &text, const std::function<void()> &change);
    void DeleteVictoryCondition(qsizetype row);
    TReinforcement *AddReinforcement(std::unique_ptr<TReinforcement> reinforcement, qsizetype position = -1,
                                     const QString &text = QString());
    bool ApplyReinforcement(TReinforcement *reinforcement, const QString &text, const std::function<void()> &change);
    void DeleteReinforcement(qsizetype row);

    // Research and general settings.
    void SetResearchCell(int group, const QString &text);
    // `change` writes the engine's general settings (description, date, rate, options).
    bool ApplyGeneralInfo(const std::function<void()> &change);
    void SetWrapping(bool horizontally, bool vertically);

    // ---- operations the commands call: each changes the model and says what changed ----
    void SetZoneStates(const QList<TBraskZone *> &zones, const QList<TZoneState> &states);
    void SetBorders(TBraskZone *zone, const std::vector<TBorderDefense> &borders);
    // Puts the nations, alliances and sorted lists as `to` holds them, from `from` as they stand.
    void SetNationsState(const TNationsState &from, const TNationsState &to);
    // Puts the nations and zones of a stance edit as `to` holds them, from `from`.
    void SetStanceState(const TStanceState &from, const TStanceState &to);
    void InsertAlliance(qsizetype position, const QString &name);
    void RemoveAllianceAt(qsizetype position);
    template <class T>
    TObjectList<T> &RecordList();
    template <class T>
    void InsertRecord(qsizetype position, std::unique_ptr<T> record);
    template <class T>
    std::unique_ptr<T> TakeRecord(qsizetype position);
    template <class T>
    void SetRecordValues(qsizetype position, const T &values);
    void SetResearchCellText(int group, const QString &text);
    void SetGeneralInfo(const TGeneralInfo &info);
    void SetWrappingValues(bool horizontally, bool vertically);

    // ---- snapshots ----
    // The whole working set as values (for the Problems check and the recovery copy).
    TScenarioSnapshot Capture() const;

Q_SIGNALS:
    // Something of the working set changed: any edit, undo or redo, a load or a new scenario.
    void Changed();
    // What changed, named.
    void ZonesChanged(const QList<TBraskZone *> &zones);
    void NationAdded(TNation *nation);
    void NationRemoved(TNation *nation); // out of the lists; the object lives on in the history
    void NationChanged(TNation *nation);
    void NationRenamed(TNation *nation); // after its NationChanged
    // Once after an edit that added, removed or changed nations, for lists of them all (and
    // of the reinforcements, whose texts name them).
    void NationsChanged();
    // Stance entries of these nations changed (set by a stance edit, its undo or redo). Edits of
    // whole nations say so through NationChanged and NationsChanged instead.
    void StancesChanged(const QList<TNation *> &nations);
    void AllianceAdded(const QString &name);
    void AllianceRemoved(const QString &name);
    void RecordAdded(TRecordKind kind, qsizetype position);
    void RecordRemoved(TRecordKind kind, qsizetype position);
    void RecordChanged(TRecordKind kind, qsizetype position);
    void GeneralInfoChanged();
    void ResearchChanged(int group);
    // A load or a new scenario: before it, every pointer to nations and records is to be
    // forgotten; after it, everything is to be shown anew (Changed comes first).
    void ScenarioClosing();
    void ScenarioLoaded();
    // The clean state of the history changed (for the window's modified mark).
    void CleanChanged(bool clean);
    // A map set edit, its undo or redo changed these zones (map indexes) or the links; the
    // surface has followed.
    void MapSetChanged(const QList<int> &zones, bool links);
    // A map set edit, its undo or redo changed the background's lines; the surface has read
    // them again, or, where it could not (`problem` says why), keeps what it showed.
    void MapSetBackgroundChanged(const QString &problem);

private:
    // Runs `change`, then `record`, also when `change` raises (the error goes on after it).
    static void Recorded(const std::function<void()> &change, const std::function<void()> &record);
    template <class T>
    T *AddRecord(std::unique_ptr<T> record, qsizetype position, const QString &text);
    template <class T>
    bool ApplyRecord(T *record, const QString &text, const std::function<void()> &change);
    template <class T>
    void DeleteRecord(qsizetype row, const QString &text);
    template <class TCommand>
    bool EditNations(const QString &text, const std::function<void()> &change,
                     const std::function<QString()> &textAfter = {}, const QList<TBraskZone *> *zones = nullptr);
    QList<TBraskZone *> AllZones() const;
    void TakeRecordsFromEngine();
    int StartRecordsAnew(bool keepRecords);
    void SortNations();
    void InsertSorted(TNation *nation);
    void FinishLoad();
    // Takes the map set the surface read, when it read one; drops it when the surface has none.
    void TakeMapSetFromSurface();
    // The map set's edits, on a map set of the document's own: when a reader holds the map
    // set, it is copied first, and the edits follow the copy. Every edit goes through here.
    TMapSetEditing &MapSetForEdit();
    void ShowMapSetEdit(const TMapSetEdit &edit);
    // The surface follows the picture lines as they now stand (MapSetBackground.cpp).
    void ShowBackgroundEdit(const TMapSetPictureChange &change);
    // Zones came or went: the surface takes out the zones the map set lost (kept here with
    // their records while the history may bring them back) and puts in those it gained.
    void FollowZoneLines();
    void ForgetTakenZones();
    void UpdateClean();
    QString ZoneNames(const TMapSetEdit &edit) const;
    // The random events and reinforcements that name a zone of `names`: into `changes` with
    // that name replaced by `newName` (unless it is empty), and described in `named`.
    void ZoneNamingRecords(const QStringList &names, const QString &newName, TZoneRecordChanges &changes,
                           QStringList *named) const;

    TBraskEngine *m_engine = nullptr;
    std::unique_ptr<TColorPalette> m_palette;
    TZoneSpriteSurface *m_surface = nullptr;
    QUndoStack *m_undoStack = nullptr;
    QStringList m_alliances;
    QList<TNation *> m_sortedNations;
    std::array<QString, ResearchGroupCount> m_researchCells;
    QString m_scenarioFileName;
    TBraskZone *m_selectedZone = nullptr;
    TBraskZoneSprite *m_selectedSprite = nullptr;
    TNation *m_selectedNation = nullptr;
    QList<TScenarioProblem> m_loadProblems;
    int m_paintStroke = 0;
    std::shared_ptr<TMapSet> m_mapSet;
    std::unique_ptr<TMapSetEditing> m_mapSetEditing;
    // The map set identity of each surface zone, in map order.
    std::vector<qint32> m_surfaceZoneIds;
    // Zones taken out of the surface by an edit, with their records, by identity.
    std::map<qint32, std::unique_ptr<TZone>> m_takenZones;
    // The map set's state: the number of the last edit applied, and that of the state saved.
    int m_mapSetState = 0;
    int m_savedMapSetState = 0;
    int m_lastMapSetState = 0;
    int m_mapSetDrag = 0;
    // The map set was saved under a name the scenario does not name yet.
    bool m_mapSetRenamed = false;
    bool m_lastClean = true;
};
