#pragma once

#include "editor/ScenarioSnapshot.h"
#include "model/text/ObjectList.h"
#include "model/ScenarioCheck.h"
#include "model/ScenarioRecords.h"
#include "model/ScenarioSave.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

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
class TBraskZoneSprite;
class TColorPalette;
class TNation;
class TZoneSpriteSurface;

// The scenario being edited: the engine with its map, the working set that Save writes
// (alliances, nations, random events, victory conditions, reinforcements, research cells),
// the file name, the selected zone, and the history of edits.
//
// Every change of the working set goes through Edit (or an operation built on it) and becomes
// one command of the undo stack. A command keeps the difference of the scenario's snapshots
// before and after it; undo and redo put the model back from them. Pages read the document,
// change it through its operations, and refresh on its signals.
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

    // ---- selection (not part of the history) ----
    TBraskZone *SelectedZone() const { return m_selectedZone; }
    TBraskZoneSprite *SelectedSprite() const { return m_selectedSprite; }
    void SetSelectedZone(TBraskZone *zone, TBraskZoneSprite *sprite);
    void ForgetSelectedZone();
    // The nation the Nations page shows; none after nations are replaced or it is deleted.
    TNation *SelectedNation() const { return m_selectedNation; }
    void SetSelectedNation(TNation *nation) { m_selectedNation = nation; }

    // ---- edits ----
    QUndoStack *UndoStack() const { return m_undoStack; }
    // Runs `change` on the model and records it as one command named `text`. A change that
    // raises is recorded as far as it went before the error goes on. Answers whether anything changed
    // (an edit that changes nothing adds nothing to the history). Edits in a row with the same
    // non-empty merge key become one command.
    bool Edit(const QString &text, const std::function<void()> &change, const QString &mergeKey = QString());
    // Whether the working set is as last loaded, created or saved.
    bool IsClean() const;
    void MarkClean();

    // Operations on the working set, each one command.
    TNation *CreateNation(const std::function<void(TNation &)> &fill);
    void DeleteNation(TNation *nation);
    void AddAlliance(const QString &name);
    void DeleteAlliance(const QString &name);
    TRandomEvent *AddRandomEvent(std::unique_ptr<TRandomEvent> event, qsizetype position = -1);
    void DeleteRandomEvent(qsizetype row);
    TVictoryCondition *AddVictoryCondition(std::unique_ptr<TVictoryCondition> condition, qsizetype position = -1);
    void DeleteVictoryCondition(qsizetype row);
    TReinforcement *AddReinforcement(std::unique_ptr<TReinforcement> reinforcement, qsizetype position = -1);
    void DeleteReinforcement(qsizetype row);
    void SetResearchCell(int group, const QString &text);

    // ---- snapshots ----
    TScenarioSnapshot Capture() const;
    // The snapshot of the scenario as the last edit, undo, redo, load or new scenario left it,
    // without encoding it again.
    const TScenarioSnapshot &Current() const { return m_current; }
    // Puts the model back as the snapshot holds it. Pages are told first (AboutToReplace) and
    // after (Changed, then Replaced): nations and records are new objects then.
    void Restore(const TScenarioSnapshot &snapshot);

Q_SIGNALS:
    // The working set changed: an edit, undo or redo, a load or a new scenario.
    void Changed();
    // Nations and records are about to be replaced: forget every pointer to them.
    void AboutToReplace();
    // Nations and records were replaced (load, new scenario, undo, redo); Changed came first.
    void Replaced();
    // The clean state of the history changed (for the window's modified mark).
    void CleanChanged(bool clean);

private:
    friend class TSnapshotCommand;
    // Reading the snapshot's lines and taking the records over from the engine.
    void RestoreWithoutSignals(const TScenarioSnapshot &snapshot);
    bool EditNamed(const std::function<QString()> &text, const std::function<void()> &change,
                   const QString &mergeKey = QString());
    // Pushes the command from `before` to the scenario as it stands, if anything changed.
    bool Record(const QString &text, const TScenarioSnapshot &before, const QString &mergeKey);
    void TakeRecordsFromEngine();
    int StartRecordsAnew(bool keepRecords);
    void SortNations();
    void InsertSorted(TNation *nation);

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
    TScenarioSnapshot m_current;
    QList<TScenarioProblem> m_loadProblems;
    int m_editDepth = 0;
};
