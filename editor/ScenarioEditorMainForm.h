#pragma once

#include "editor/EditorPrompts.h"
#include "editor/RecordListBox.h"
#include "model/ScenarioRecords.h"
#include "model/ScenarioSave.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class TBraskEngine;
class TBraskZone;
class TBraskZoneSprite;
class TColorPalette;
class TNation;
class TZoneSpriteSurface;
class TGeneralInfoPage;
class TMapPage;
class TResearchPage;
class TReinforcementsPage;
class TNationsPage;
class TRandomEventsPage;
class TfrmSelectMapSet;
class TfrmSpecifyForces;
class TfrmBorderDefenses;
class TPendingEdits;

// The editor's main window: File menu, status bar, the six pages, the scenario engine `brk`,
// the zone surface `surface` and the palette `palMain`.
//
// The lists that mirror the model are created here and laid out by the pages and dialogs
// that show them; pages keep them in step through the methods below. Pages and dialogs are
// built by their own classes, each taking the window:
//   TGeneralInfoPage, TNationsPage, TMapPage, TRandomEventsPage, TResearchPage,
//   TReinforcementsPage: constructor (TfrmMain &frm), a QWidget put on its tab;
//   TNationsPage::FormShow() and TRandomEventsPage::FormShow() run when the window is first
//   shown (they fill cmbUnitTypes and select the first entries of their drop-down lists);
//   TfrmSpecifyForces (TfrmMain &frm) adopts lbForcesNations; btnForcesClick() opens it on
//   SelectedZone(); TfrmBorderDefenses (TfrmMain &frm); btnBordersClick() opens it.
// Modal dialogs and message boxes go through Prompts(), which tests replace.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ---- owned components ----
    TBraskEngine *brk = nullptr;
    TZoneSpriteSurface *surface = nullptr; // owned by the Map page's view
    std::unique_ptr<TColorPalette> palMain;

    // ---- menu, status bar, pages ----
    QAction *mniNew = nullptr;
    QAction *mniLoad = nullptr;
    QAction *mniSave = nullptr;
    QAction *mniSaveAs = nullptr;
    QAction *mniExit = nullptr;
    // Status panels 0 to 3 (widths 100, 150, 150, 200).
    QLabel *statusPanels[4] = {};
    QTabWidget *PageControl1 = nullptr;
    TGeneralInfoPage *pageGeneral = nullptr;
    TNationsPage *pageNations = nullptr;
    TMapPage *pageMap = nullptr;
    TRandomEventsPage *pageEvents = nullptr;
    TResearchPage *pageResearch = nullptr;
    TReinforcementsPage *pageRein = nullptr;
    TfrmSelectMapSet *frmSelectMapSet = nullptr;
    TfrmSpecifyForces *frmSpecifyForces = nullptr;
    TfrmBorderDefenses *frmBorderDefenses = nullptr;

    // ---- the window's lists (the working copy of the scenario) ----
    // Nations page: every nation in engine order (item data: the TNation).
    QListWidget *lbNations = nullptr;
    // Nations page: alliance names; cmbAlliance holds "-None-" and then the same names.
    QListWidget *lbAlliances = nullptr;
    QComboBox *cmbAlliance = nullptr;
    QPlainTextEdit *memoNationStance = nullptr;
    // The Specify Forces dialog's nation list, sorted by name.
    QListWidget *lbForcesNations = nullptr;
    // Random Events page: owns the events of the working set.
    TRecordListBox<TRandomEvent> *lbRandomEvent = nullptr;
    // cmbOwner and cmbOriginalOwner are on the Map page, lbVC on the General Info page,
    // lbRein on the Reinforcements page and gridResearch on the Research page.
    QComboBox *cmbOwner() const;
    QComboBox *cmbOriginalOwner() const;
    TRecordListBox<TVictoryCondition> *lbVC() const;
    TRecordListBox<TReinforcement> *lbRein() const;

    // ---- keeping the nation and alliance lists in step ----
    // Empties lbAlliances, cmbAlliance (leaving "-None-"), lbNations, lbForcesNations,
    // memoNationStance, cmbOwner and cmbOriginalOwner.
    void ResetNationLists();
    // Appends to lbNations and adds, sorted, to lbForcesNations, cmbOwner, cmbOriginalOwner.
    void AddNationToLists(TNation *nation);
    // After a rename: the lbNations entry, the cmbOwner entry, and the cmbOriginalOwner entry
    // with the lbForcesNations entry at its position take the new name; nothing is re-sorted.
    void RenameNationInLists(TNation *nation);
    // Takes the nation out of the sorted lists (at its cmbOwner position) and out of
    // lbNations, and makes its zones unowned. Call ReleaseNation afterwards.
    void RemoveNationFromLists(TNation *nation);
    // Puts lbNations in the engine's order, which keeps the major powers first (a nation made
    // or unmade a major power moves); the selected nation stays selected.
    void SyncNationOrder();
    // Removes the nation from the engine, which frees it, and refreshes what showed it.
    void ReleaseNation(TNation *nation);
    void AddAlliance(const QString &name);
    // Deletes entry `row` of lbAlliances and the matching entry of cmbAlliance.
    void DeleteAllianceAt(int row);
    // The text lbRein shows for a reinforcement; one whose nation is gone is marked.
    static QString ReinforcementText(const TReinforcement *reinforcement);
    void RefreshReinforcementTexts();

    // ---- state ----
    // Bare file name of the scenario last loaded or saved under a new name.
    const QString &ScenarioFileName() const { return m_scenarioFileName; }
    // The zone last clicked on the map and its sprite; none before a click and after a map
    // load.
    TBraskZone *SelectedZone() const { return m_selectedZone; }
    TBraskZoneSprite *SelectedSprite() const { return m_selectedSprite; }
    void SetSelectedZone(TBraskZone *zone, TBraskZoneSprite *sprite);
    void ForgetSelectedZone();

    // ---- prompts and commands ----
    TEditorPrompts &Prompts() { return *m_prompts; }
    void SetPrompts(std::unique_ptr<TEditorPrompts> prompts);
    void ShowMessage(const QString &text);
    // Runs a command; an error it raises is shown in a message box and ends it.
    bool Run(const std::function<void()> &command);

    // ---- file commands ----
    void mniNewClick();
    void mniLoadClick();
    void mniSaveClick();
    void mniSaveAsClick();
    void mniExitClick();
    // Load with a path already chosen (the command line, tests); an empty path is a
    // cancelled dialog. Answers whether a scenario was loaded.
    bool LoadScenarioPath(const QString &path);
    // The save routine; false when it was refused or failed (the message has been shown).
    bool SaveScenarioRoutine();
    // The set the save routine writes, from the window's lists.
    TScenarioSaveSet SaveSet() const;

    // ---- unsaved changes ----
    // Whether the working set differs from what was last loaded or saved.
    bool IsModified() const;
    // Takes the working set as it is now as the unmodified state.
    void MarkUnmodified();
    // Asks "Save changes to the scenario?" when something changed; false to stop the command.
    // Pending edits of the pages are asked about first.
    bool ConfirmDiscardChanges();
    // The pages whose fields may hold edits not yet applied, in page order.
    QList<TPendingEdits *> PendingEditPages() const;
    bool HasPendingEdits() const;
    // Asks "Apply the changes to <record>?" for every page with pending edits; false when the
    // designer cancelled or an Apply was refused.
    bool ResolveAllPendingEdits();

    // ---- the working folder ----
    // Scenario, map set, flag, picture and AI files are opened and saved there. Makes the
    // folder the current one, the one dialogs must choose files from, and shows it in the
    // status bar.
    void SetWorkingFolder(const QString &folder);

    // Copies the surface's preview into the Map page's picture.
    void CopyPreview();
    // Writes status panel 0 to 3.
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;
    // "Specify Forces ..." and "Borders ..." of the Map page: open their dialogs on the
    // selected zone; nothing happens without one.
    void OpenSpecifyForces();
    void OpenBorderDefenses();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenu();
    void BuildStatusBar();
    void BuildPages();
    void FormCreate();
    void FormShow();
    void ShowOptionsFromEngine();
    void FinishLoad();
    // Raises EBraskError, naming the group and quoting the text, for a research threshold
    // cell that is not a whole number from 0 to 65535.
    void TestResearchThresholds() const;
    QStringList WorkingSetFingerprint() const;

    std::unique_ptr<TEditorPrompts> m_prompts;
    QString m_scenarioFileName;
    TBraskZone *m_selectedZone = nullptr;
    TBraskZoneSprite *m_selectedSprite = nullptr;
    QStringList m_savedFingerprint;
    bool m_shown = false;
};
