#pragma once

#include "editor/EditorPrompts.h"
#include "editor/ProblemsDock.h"
#include "editor/RecordListBox.h"
#include "editor/RecoveryCopy.h"
#include "map/MapSetCheck.h"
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
class QMenu;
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
class TfrmPasteSpecial;
enum class TPasteMode;
class TPendingEdits;
class TPromptService;
class TScenarioDocument;
class QDockWidget;
class QUndoView;
class TFindBox;
struct TCheckedMapSet;
struct TMapSetCheckResult;
class TProblemsChecker;
class TProblemsDock;
struct TScenarioProblem;
class TRecentScenariosMenu;
class TRecoveryCopy;
class TZonesDock;

// The editor's main window: File and Edit menus, status bar, the six pages and the dialogs,
// all wired to one scenario document (editor/ScenarioDocument.h) that holds the engine, the
// working set, the selection and the history of edits. Pages and dialogs take the document
// and the prompt service; the window only builds and connects them and runs the file commands.
// Modal dialogs and message boxes go through Prompts(), which tests replace.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    TScenarioDocument &Document() const { return *m_document; }
    TPromptService &PromptService() const { return *m_promptService; }

    // ---- the pages, dialogs and docks the window wires ----
    TGeneralInfoPage &GeneralPage() const { return *pageGeneral; }
    TNationsPage &NationsPage() const { return *pageNations; }
    TMapPage &MapPage() const { return *pageMap; }
    TRandomEventsPage &EventsPage() const { return *pageEvents; }
    TResearchPage &ResearchPage() const { return *pageResearch; }
    TReinforcementsPage &ReinforcementsPage() const { return *pageRein; }
    TfrmSelectMapSet &SelectMapSetForm() const { return *frmSelectMapSet; }
    TfrmSpecifyForces &SpecifyForcesForm() const { return *frmSpecifyForces; }
    TfrmBorderDefenses &BorderDefensesForm() const { return *frmBorderDefenses; }
    TfrmPasteSpecial &PasteSpecialForm() const { return *frmPasteSpecial; }
    TProblemsDock &ProblemsDock() const { return *dockProblems; }
    TProblemsChecker &ProblemsChecker() const { return *problemsChecker; }
    TFindBox &FindBox() const { return *frmFind; }
    TRecentScenariosMenu &RecentMenu() const { return *mnuRecent; }
    // "Zones": every zone in one table, toggled by View > Zones.
    TZonesDock &ZonesDock() const { return *dockZones; }
    // Brings one of the pages to the front.
    void ShowPage(QWidget &page);

    // ---- state ----
    const QString &ScenarioFileName() const;
    TBraskZone *SelectedZone() const;
    TBraskZoneSprite *SelectedSprite() const;
    void SetSelectedZone(TBraskZone *zone, TBraskZoneSprite *sprite);
    void ForgetSelectedZone();

    // ---- prompts and commands ----
    TEditorPrompts &Prompts();
    void SetPrompts(std::unique_ptr<TEditorPrompts> prompts);
    void ShowMessage(const QString &text);
    // Runs a command; an error it raises is shown in a message box and ends it.
    bool Run(const std::function<void()> &command);

    // ---- file commands ----
    void mniNewClick();
    void mniLoadClick();
    void mniSaveClick();
    // The save dialog's name with `suffix` added when it was typed without (asking first when
    // a file of that name exists); empty when the designer cancelled.
    QString AskSaveFileName(const QString &title, const QString &suffix, const QString &filter);
    void mniSaveAsClick();
    void mniExitClick();
    // "Save Map Set" and "Save Map Set As ..." (MapSetFileCommands.cpp): the map set the
    // scenario stands on, written through the safe write; false when refused or failed.
    void mniSaveMapSetClick();
    void mniSaveMapSetAsClick();
    bool SaveMapSetRoutine(const QString &fileName);
    void BuildMapSetMenu();
    // "New Map Set from Picture ..." and "Open Map Set ..." (MapSetFileCommands.cpp): a new
    // scenario on a map set traced from a picture, or on a map set file from any folder.
    void mniNewMapSetFromPictureClick();
    void mniOpenMapSetClick();
    // New Scenario's steps once the map set is chosen (a bare name in the working folder):
    // asks whether to keep the records, loads the map set, starts the scenario anew.
    void StartNewScenario(const QString &mapSetFile);
    // Load with a path already chosen (the command line, tests); an empty path is a
    // cancelled dialog. Answers whether a scenario was loaded.
    bool LoadScenarioPath(const QString &path);
    // The save routine; false when it was refused or failed (the message has been shown).
    bool SaveScenarioRoutine();
    // The set the save routine writes.
    TScenarioSaveSet SaveSet() const;
    // Opens a scenario as Load does with that file chosen (a recent one, one dropped on the
    // window): pending fields and unsaved changes are asked about first.
    void OpenScenario(const QString &path);
    // An entry of Recent Scenarios: a file that is gone is taken off the list with a message.
    void OpenRecentScenario(const QString &path);

    // ---- recovery of unsaved changes ----
    // Keeps a copy of the scenario while it has unsaved changes (editor/RecoveryCopy.h).
    TRecoveryCopy &Recovery() const { return *m_recovery; }
    // Asks "Recover unsaved changes to <name> from <time>?" for each copy in `folder` left by
    // an editor that did not exit cleanly, newest first, until one is recovered. A copy
    // discarded is removed; one put off (Not Now) stays until its scenario is saved or it is
    // discarded at a later start. Answers whether a scenario was recovered.
    bool OfferRecovery(const QString &folder);
    // Opens the copy as the scenario `name` of `folder` with unsaved changes: the working
    // folder is the original's, so Save writes the original.
    void RecoverScenario(const QString &copyPath, const QString &folder, const QString &name);

    // ---- edit commands ----
    // Undo and Redo first ask about fields typed and not applied; an Apply made then is the
    // edit, and nothing is undone.
    void mniUndoClick();
    void mniRedoClick();
    // Copy, Paste and "Paste Special ...": a text field with the focus copies and pastes its
    // text; the Map page, shown and with the focus, copies its selected zones to the clipboard
    // and pastes the copied zones onto them (properties and forces; Paste Special as its dialog
    // chooses, editor/ZoneClipboard.h); another widget with the focus gets the keys (a list
    // copies its current entry).
    void mniCopyClick();
    void mniPasteClick();
    void mniPasteSpecialClick();
    // Ctrl+F: the find box over zone and nation names.
    void mniFindClick();
    // Shows a zone on the Map page, selected and centred; a nation on the Nations page.
    void ShowZone(TBraskZone *zone);
    void ShowNation(TNation *nation);
    // Goes to what a problem is about (see TScenarioProblem).
    void GoToProblem(const QString &recordKind, int recordIndex, const QString &recordName);
    // Goes to the zones a map set problem names on the Map page: one zone selected and
    // centred; the two of a link or a pair both selected, the view centred between them.
    void GoToMapSetProblem(const QStringList &zones);

    // ---- unsaved changes ----
    // Whether the working set differs from what was last loaded or saved, fields typed and not
    // applied included.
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

    // ---- the window's layout ----
    // Size and place, docks and the page in front are kept in the user's settings when the
    // window closes and taken back when one opens; Reset Layout gives the defaults again
    // (640 x 480 or the least that the pages need, centred, the docks as built, General Info).
    void SaveLayout() const;
    void RestoreLayout();
    void ResetLayout();
    // Help > About: the program, its version and build, and the licences.
    static QString AboutText();

    // Writes status panel 0 to 3.
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;
    // "Specify Forces ..." and "Borders ..." of the Map page: open their dialogs on the
    // selected zone; nothing happens without one.
    void OpenSpecifyForces();
    void OpenBorderDefenses();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- the document's parts, for short ----
    TBraskEngine *brk = nullptr;
    TZoneSpriteSurface *surface = nullptr; // owned by the Map page's view
    TColorPalette *palMain = nullptr;

    // ---- menu, status bar, pages ----
    QAction *mniNew = nullptr;
    QAction *mniLoad = nullptr;
    QAction *mniSave = nullptr;
    QAction *mniSaveAs = nullptr;
    QAction *mniSaveMapSet = nullptr;
    QAction *mniSaveMapSetAs = nullptr;
    QAction *mniNewMapSetFromPicture = nullptr;
    QAction *mniOpenMapSet = nullptr;
    // The Map page's map set tools, in the "Map Set" menu.
    QMenu *mnuMapSet = nullptr;
    // The last Save Scenario was told not to save the changed map set.
    bool m_mapSetSaveDeclined = false;
    TRecentScenariosMenu *mnuRecent = nullptr;
    QAction *mniExit = nullptr;
    QAction *mniUndo = nullptr;
    QAction *mniRedo = nullptr;
    QAction *mniCopy = nullptr;
    QAction *mniPaste = nullptr;
    QAction *mniPasteSpecial = nullptr;
    QAction *mniUndoHistory = nullptr;
    QAction *mniFind = nullptr;
    QAction *mniProblems = nullptr;
    QAction *mniExportZones = nullptr;
    QAction *mniImportZones = nullptr;
    QMenu *mnuView = nullptr;
    QAction *mniZones = nullptr;
    TZonesDock *dockZones = nullptr;
    QAction *mniZoomIn = nullptr;
    QAction *mniZoomOut = nullptr;
    QAction *mniActualSize = nullptr;
    QAction *mniZoomToFit = nullptr;
    QAction *mniResetLayout = nullptr;
    QAction *mniAbout = nullptr;
    QDockWidget *dockUndoHistory = nullptr;
    // "Problems": what the scenario check finds, refreshed after every edit off the window
    // thread; the status bar shows the count.
    TProblemsDock *dockProblems = nullptr;
    TProblemsChecker *problemsChecker = nullptr;
    QLabel *statusProblems = nullptr;
    // Shown while the working folder cannot be written.
    QLabel *statusReadOnly = nullptr;
    // The zone under the mouse on the map.
    QLabel *statusHover = nullptr;
    TFindBox *frmFind = nullptr;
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
    TfrmPasteSpecial *frmPasteSpecial = nullptr;

    void BuildMenu();
    // Whether Copy and Paste act on zones: the Map page is shown and has the focus (or nothing has).
    bool MapHasFocus() const;
    // Pastes the clipboard's zones onto the Map page's selection.
    void PasteZonesOntoSelection(TPasteMode mode);
    // View (zoom, Reset Layout) and Help.
    void BuildViewMenu();
    void PlaceDefault();
    // The Edit menu's dock entries checked as their docks stand.
    void SyncDockActions();
    void BuildStatusBar();
    void BuildPages();
    void BuildUndoHistory();
    void BuildProblems();
    void BuildZones();
    void BuildFind();
    void CheckProblems();
    void WindowFirstPainted();
    void ShowProblems(const QList<TScenarioProblem> &problems);
    // ---- the map set's problems (MapSetProblems.cpp) ----
    // A map set edit, undo or redo: the map set goes with the next check, and its pictures
    // when its picture lines are no longer those last checked.
    void MapSetEdited();
    // The map set as the next check takes it; none when it has not changed since the last.
    TCheckedMapSet MapSetToCheck();
    void ShowMapSetProblems(const TMapSetCheckResult &result);
    QList<TProblemsDock::TEntry> MapSetEntries() const;
    TProblemsDock::TEntry ProblemEntry(const TScenarioProblem &problem) const;
    // Lists what the load found and the last check found in the Problems dock.
    void RefreshProblems();
    // Checks the scenario just read and opens the Problems dock when the check finds anything.
    void ShowLoadProblems();
    // Save As into another folder: copies the files the scenario names that the folder lacks,
    // after asking, and saves there; the folder becomes the working folder. On failure the
    // copies go again and the working folder and name stay.
    bool SaveInFolder(const QString &folder, const QString &name);
    QString ProblemRecordText(const TScenarioProblem &problem) const;
    void FormCreate();
    void FormShow();
    // Raises EBraskError, naming the group and quoting the text, for a research threshold
    // cell that is not a whole number from 0 to 65535.
    void TestResearchThresholds() const;
    void UpdateModifiedMark();
    // Reads the scenario file (bare name in the working folder, or a whole path); on failure
    // the working folder goes back to `previousFolder` and the error goes on.
    void ReadScenario(const QString &file, const QString &previousFolder);
    void RememberRecent();

    TScenarioDocument *m_document = nullptr;
    std::unique_ptr<TPromptService> m_promptService;
    TRecoveryCopy *m_recovery = nullptr;
    // Whether the working folder cannot be written.
    bool m_folderReadOnly = false;
    // The Problems dock: what the check found in the file as it was loaded, and in the
    // scenario as it stands.
    QList<TProblemsDock::TEntry> m_loadProblems;
    QList<TProblemsDock::TEntry> m_checkedProblems;
    // What the map set check found: in the picture lines, checked after a load and when those
    // lines change, and in the others, checked after every map set edit; the file they name.
    QList<TMapSetProblem> m_mapSetPictureProblems;
    QList<TMapSetProblem> m_mapSetLineProblems;
    QString m_mapSetProblemsFile;
    // Whether the next check takes the map set, and its pictures; the picture lines (bitmaps
    // and elements) as the last check of the pictures took them.
    bool m_mapSetToCheck = false;
    bool m_mapSetPicturesToCheck = false;
    QStringList m_checkedPictureLines;
    // Copies of earlier sessions put off at the recovery question.
    QList<TOrphanedCopy> m_keptCopies;
    // The docks as the window builds them, for Reset Layout.
    QByteArray m_defaultDocks;
    bool m_shown = false;
    // A shown window's first check of the problems waits for its first paint, which it would
    // otherwise slow down at start-up by competing for the processor.
    bool m_painted = false;
    bool m_checkAfterPaint = false;
};
