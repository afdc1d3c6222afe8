#include "editor/ScenarioEditorMainForm.h"

#include "editor/BorderDefensesForm.h"
#include "editor/EditorFolder.h"
#include "editor/FindBox.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/PasteSpecialForm.h"
#include "editor/ProblemsChecker.h"
#include "editor/ProblemsDock.h"
#include "editor/RandomEventsPage.h"
#include "editor/RecentScenarios.h"
#include "editor/RecoveryCopy.h"
#include "editor/ReinforcementsPage.h"
#include "editor/PromptService.h"
#include "editor/ResearchPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioDrop.h"
#include "editor/SelectMapSetForm.h"
#include "editor/SpecifyForcesForm.h"
#include "editor/UndoHistoryDock.h"
#include "editor/ZonesDock.h"
#include "editor/VictoryConditionsGroup.h"
#include "editor/WindowIcon.h"
#include "editor/ZoneClipboard.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneIcons.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "model/ScenarioCheck.h"
#include "model/text/StringUtils.h"
#include "sprite/ColorPalette.h"
#include "sprite/KitMessages.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUndoStack>
#include <QUndoView>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Shows the wait cursor while it lives.
class TWaitCursor
{
public:
    // Override cursors form a stack, so each set needs exactly one restore. The destructor also
    // runs when an exception leaves the block, so a failed load or save does not leave the wait
    // cursor on.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take off an override that something else
    // had set.
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

const QString Caption = u"Brask 4.0 Scenario Editor - Build 6"_s;

} // namespace


TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(Caption + u"[*]"_s);
    setWindowIcon(EditorWindowIcon());
    resize(640, 480);

    // The document first: the engine and the palette, then the controls that use them.
    m_document = new TScenarioDocument(this);
    m_promptService = std::make_unique<TPromptService>(this);
    brk = &m_document->Engine();
    palMain = &m_document->Palette();

    BuildMenu();
    BuildStatusBar();
    BuildPages();
    BuildMapSetMenu();
    BuildUndoHistory();
    BuildProblems();
    BuildFind();

    surface = pageMap->Surface();
    m_document->SetSurface(surface);
    BuildZones();
    brk->Loaded();
    brk->OnMessage = [this](const QString &message) { ShowMessage(message); };
    SetKitMessageHook([this](const QString &message) { ShowMessage(message); });
    connect(m_document, &TScenarioDocument::CleanChanged, this, &TfrmMain::UpdateModifiedMark);
    connect(m_document, &TScenarioDocument::Changed, this, &TfrmMain::UpdateModifiedMark);

    // A copy of unsaved changes in the user's application-data folder, and scenario files
    // dropped anywhere on the window (the window accepts drops so that drags over any of its
    // controls reach the filter).
    m_recovery = new TRecoveryCopy(DefaultRecoveryFolder(),
                                   [this] { return RecoveryContentOf(*m_document, WorkingFolder()); }, this);
    connect(m_document, &TScenarioDocument::Changed, m_recovery, &TRecoveryCopy::ScenarioChanged);
    connect(m_recovery, &TRecoveryCopy::WriteFailed, this,
            [this](const QString &message) { statusBar()->showMessage(message, 30000); });
    setAcceptDrops(true);
    auto *drops = new TScenarioDropFilter(this);
    connect(drops, &TScenarioDropFilter::ScenarioDropped, this,
            [this](const QString &path) { Run([this, path] { OpenScenario(path); }); });

    FormCreate();
    SetWorkingFolder(WorkingFolder());

    // The dialogs, in the order the program creates them.
    frmSpecifyForces = new TfrmSpecifyForces(*m_document, *m_promptService, this);
    frmSelectMapSet = new TfrmSelectMapSet(this);
    frmBorderDefenses = new TfrmBorderDefenses(*m_document, *m_promptService, this);
    frmPasteSpecial = new TfrmPasteSpecial(this);
    connect(pageMap, &TMapPage::SpecifyForcesRequested, this, &TfrmMain::OpenSpecifyForces);
    connect(pageMap, &TMapPage::BordersRequested, this, &TfrmMain::OpenBorderDefenses);
    connect(pageMap, &TMapPage::StatusTextRequested, this, &TfrmMain::SetStatusText);
    connect(pageMap, &TMapPage::HoverTextChanged, statusHover, &QLabel::setText);

    // The size, place, docks and page the window was left with, or the defaults.
    PlaceDefault();
    m_defaultDocks = saveState();
    RestoreLayout();
    MarkUnmodified();
}

TfrmMain::~TfrmMain()
{
    // The docks are hidden while the window is taken apart: their signals must not reach it.
    dockProblems->disconnect();
    dockZones->disconnect();
    dockUndoHistory->disconnect();
    SetKitMessageHook({});
    if (surface)
        surface->SetActive(false);
    // The history's commands and the pages refer to the document; zones refer to the engine's
    // nations: the history goes first, then the map, before the engine.
    m_document->UndoStack()->clear();
    delete pageMap;
    pageMap = nullptr;
    surface = nullptr;
    m_document->SetSurface(nullptr);
}

void TfrmMain::BuildMenu()
{
    QMenu *file = menuBar()->addMenu(u"&File"_s);
    mniNew = file->addAction(u"New Scenario ..."_s, QKeySequence::New, this, [this] { Run([this] { mniNewClick(); }); });
    mniLoad = file->addAction(u"Load Scenario ..."_s, QKeySequence::Open, this, [this] { Run([this] { mniLoadClick(); }); });
    mniSave = file->addAction(u"Save Scenario"_s, QKeySequence::Save, this, [this] { Run([this] { mniSaveClick(); }); });
    mniSaveAs = file->addAction(u"Save Scenario As ..."_s, QKeySequence(u"Ctrl+Shift+S"_s), this,
                                [this] { Run([this] { mniSaveAsClick(); }); });
    file->addSeparator();
    mniNewMapSetFromPicture = file->addAction(u"New Map Set from Picture ..."_s, this,
                                              [this] { Run([this] { mniNewMapSetFromPictureClick(); }); });
    mniNewMapSetFromPicture->setObjectName(u"mniNewMapSetFromPicture"_s);
    mniOpenMapSet = file->addAction(u"Open Map Set ..."_s, this, [this] { Run([this] { mniOpenMapSetClick(); }); });
    mniOpenMapSet->setObjectName(u"mniOpenMapSet"_s);
    mniSaveMapSet = file->addAction(u"Save Map Set"_s, this, [this] { Run([this] { mniSaveMapSetClick(); }); });
    mniSaveMapSetAs = file->addAction(u"Save Map Set As ..."_s, this, [this] { Run([this] { mniSaveMapSetAsClick(); }); });
    mniSaveMapSet->setObjectName(u"mniSaveMapSet"_s);
    mniSaveMapSetAs->setObjectName(u"mniSaveMapSetAs"_s);
    file->addSeparator();
    // The zones table as a CSV file, for a spreadsheet.
    mniExportZones = file->addAction(u"Export Zones ..."_s, this, [this] { Run([this] { dockZones->ExportZones(); }); });
    mniExportZones->setObjectName(u"mniExportZones"_s);
    mniImportZones = file->addAction(u"Import Zones ..."_s, this, [this] { Run([this] { dockZones->ImportZones(); }); });
    mniImportZones->setObjectName(u"mniImportZones"_s);
    file->addSeparator();
    mnuRecent = new TRecentScenariosMenu(this);
    file->addMenu(mnuRecent);
    connect(mnuRecent, &TRecentScenariosMenu::OpenRequested, this,
            [this](const QString &path) { Run([this, path] { OpenRecentScenario(path); }); });
    file->addSeparator();
    mniExit = file->addAction(u"Exit"_s, QKeySequence(u"Ctrl+Q"_s), this, [this] { Run([this] { mniExitClick(); }); });
    mniNew->setObjectName(u"mniNew"_s);
    mniLoad->setObjectName(u"mniLoad"_s);
    mniSave->setObjectName(u"mniSave"_s);
    mniSaveAs->setObjectName(u"mniSaveAs"_s);
    mniExit->setObjectName(u"mniExit"_s);

    QMenu *edit = menuBar()->addMenu(u"&Edit"_s);

    mniUndo = edit->addAction(u"Undo"_s, this, [this] { Run([this] { mniUndoClick(); }); });
    mniUndo->setObjectName(u"mniUndo"_s);
    mniUndo->setShortcut(QKeySequence::Undo);
    mniRedo = edit->addAction(u"Redo"_s, this, [this] { Run([this] { mniRedoClick(); }); });
    mniRedo->setObjectName(u"mniRedo"_s);
    mniRedo->setShortcuts({QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)});
    edit->addSeparator();
    mniCopy = edit->addAction(u"Copy"_s, QKeySequence::Copy, this, [this] { Run([this] { mniCopyClick(); }); });
    mniCopy->setObjectName(u"mniCopy"_s);
    mniPaste = edit->addAction(u"Paste"_s, QKeySequence::Paste, this, [this] { Run([this] { mniPasteClick(); }); });
    mniPaste->setObjectName(u"mniPaste"_s);
    mniPasteSpecial = edit->addAction(u"Paste Special ..."_s, QKeySequence(u"Ctrl+Shift+V"_s), this,
                                      [this] { Run([this] { mniPasteSpecialClick(); }); });
    mniPasteSpecial->setObjectName(u"mniPasteSpecial"_s);
    edit->addSeparator();
    mniUndoHistory = edit->addAction(u"Undo History"_s);
    mniUndoHistory->setObjectName(u"mniUndoHistory"_s);
    mniUndoHistory->setCheckable(true);
    mniProblems = edit->addAction(u"Problems"_s);
    mniProblems->setObjectName(u"mniProblems"_s);
    mniProblems->setCheckable(true);
    edit->addSeparator();
    mniFind = edit->addAction(u"Find ..."_s, QKeySequence::Find, this, [this] { Run([this] { mniFindClick(); }); });
    mniFind->setObjectName(u"mniFind"_s);
    BuildViewMenu();

    QUndoStack *stack = m_document->UndoStack();
    auto updateUndo = [this, stack] {
        mniUndo->setEnabled(stack->canUndo());
        mniUndo->setText(stack->canUndo() ? u"Undo "_s + stack->undoText() : u"Undo"_s);
        mniRedo->setEnabled(stack->canRedo());
        mniRedo->setText(stack->canRedo() ? u"Redo "_s + stack->redoText() : u"Redo"_s);
    };
    connect(stack, &QUndoStack::indexChanged, this, updateUndo);
    connect(stack, &QUndoStack::canUndoChanged, this, updateUndo);
    connect(stack, &QUndoStack::canRedoChanged, this, updateUndo);
    updateUndo();
}

void TfrmMain::BuildViewMenu()
{
    // The map's zoom, from any page: the map is brought to the front. The keys are the map's
    // own, which work there when it has the keyboard.
    mnuView = menuBar()->addMenu(u"&View"_s);
    mnuView->setObjectName(u"mnuView"_s);
    QMenu *view = mnuView;
    auto zoom = [this, view](const QString &text, const QString &name, const QList<QKeySequence> &keys,
                             const std::function<void(TMapPage &)> &command) {
        QAction *action = view->addAction(text, this, [this, command] {
            Run([this, command] {
                PageControl1->setCurrentWidget(pageMap);
                command(*pageMap);
            });
        });
        action->setObjectName(name);
        action->setShortcuts(keys);
        return action;
    };
    mniZoomIn = zoom(u"Zoom In"_s, u"mniZoomIn"_s, {QKeySequence(u"Ctrl++"_s), QKeySequence(u"Ctrl+="_s)},
                     [](TMapPage &page) { page.ZoomIn(); });
    mniZoomOut = zoom(u"Zoom Out"_s, u"mniZoomOut"_s, {QKeySequence(u"Ctrl+-"_s)}, [](TMapPage &page) { page.ZoomOut(); });
    mniActualSize = zoom(u"Actual Size"_s, u"mniActualSize"_s, {QKeySequence(u"Ctrl+0"_s)},
                         [](TMapPage &page) { page.SetZoom(100); });
    mniZoomToFit = zoom(u"Zoom to Fit"_s, u"mniZoomToFit"_s, {QKeySequence(u"Ctrl+9"_s)},
                        [](TMapPage &page) { page.ZoomToFit(); });
    view->addSeparator();
    mniZones = view->addAction(u"Zones"_s);
    mniZones->setObjectName(u"mniZones"_s);
    mniZones->setCheckable(true);
    view->addSeparator();
    mniResetLayout = view->addAction(u"Reset Layout"_s, this, [this] { ResetLayout(); });
    mniResetLayout->setObjectName(u"mniResetLayout"_s);

    QMenu *help = menuBar()->addMenu(u"Hel&p"_s);
    mniAbout = help->addAction(u"About ..."_s, this,
                               [this] { QMessageBox::about(this, u"About Brask 4 Scenario Editor"_s, AboutText()); });
    mniAbout->setObjectName(u"mniAbout"_s);
}

QString TfrmMain::AboutText()
{
    return u"<p><b>%1</b><br>Version %2</p>"
           u"<p>Copyright 2027 the Brask 4 Scenario Editor developers.<br>"
           u"The editor is free software under the MIT licence.</p>"
           u"<p>It uses Qt %3, under the GNU Lesser General Public License version 3, "
           u"libjpeg-turbo, under the Independent JPEG Group's licence and the modified (3-clause) "
           u"BSD licence, Clipper, under the Boost Software License 1.0, and Leptonica, under the "
           u"2-clause BSD licence.</p>"_s.arg(Caption, QStringLiteral(BRASK_VERSION), QString::fromLatin1(qVersion()));
}

// ---- the window's layout ----

namespace {

QSettings LayoutSettings()
{
    return QSettings(u"Brask"_s, u"Brask 4 Scenario Editor"_s);
}

const QString GeometryKey = u"Window/Geometry"_s;
const QString DocksKey = u"Window/Docks"_s;
const QString PageKey = u"Window/Page"_s;

} // namespace

void TfrmMain::SaveLayout() const
{
    QSettings settings = LayoutSettings();
    settings.setValue(GeometryKey, saveGeometry());
    settings.setValue(DocksKey, saveState());
    settings.setValue(PageKey, PageControl1->currentIndex());
}

void TfrmMain::RestoreLayout()
{
    QSettings settings = LayoutSettings();
    if (const QByteArray geometry = settings.value(GeometryKey).toByteArray(); !geometry.isEmpty())
        restoreGeometry(geometry);
    if (const QByteArray docks = settings.value(DocksKey).toByteArray(); !docks.isEmpty())
        restoreState(docks);
    SyncDockActions();
    const int page = settings.value(PageKey, 0).toInt();
    if (page >= 0 && page < PageControl1->count())
        PageControl1->setCurrentIndex(page);
}

void TfrmMain::ResetLayout()
{
    QSettings settings = LayoutSettings();
    settings.remove(GeometryKey);
    settings.remove(DocksKey);
    settings.remove(PageKey);
    if (isMaximized() || isFullScreen())
        showNormal();
    restoreState(m_defaultDocks);
    SyncDockActions();
    PageControl1->setCurrentIndex(0);
    PlaceDefault();
}

void TfrmMain::SyncDockActions()
{
    // A dock hidden or shown while the window is not shown says nothing to its menu entry.
    mniUndoHistory->setChecked(!dockUndoHistory->isHidden());
    mniProblems->setChecked(!dockProblems->isHidden());
}

void TfrmMain::PlaceDefault()
{
    // The pages may need more room than the first size gives; centred at the size shown.
    resize(QSize(640, 480).expandedTo(minimumSizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::BuildUndoHistory()
{
    auto *history = new TUndoHistoryDock(m_document->UndoStack(), *m_promptService,
                                         [this] { return ResolveAllPendingEdits(); }, this);
    dockUndoHistory = history;
    addDockWidget(Qt::RightDockWidgetArea, dockUndoHistory);
    dockUndoHistory->hide();
    connect(mniUndoHistory, &QAction::toggled, dockUndoHistory, &QDockWidget::setVisible);
    connect(dockUndoHistory, &QDockWidget::visibilityChanged, mniUndoHistory, [this](bool visible) {
        if (!isMinimized())
            mniUndoHistory->setChecked(visible);
    });
}

void TfrmMain::BuildProblems()
{
    dockProblems = new TProblemsDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, dockProblems);
    connect(mniProblems, &QAction::toggled, dockProblems, &QDockWidget::setVisible);
    connect(dockProblems, &QDockWidget::visibilityChanged, mniProblems, [this](bool visible) {
        if (!isMinimized())
            mniProblems->setChecked(visible);
    });
    mniProblems->setChecked(true);
    connect(dockProblems, &TProblemsDock::GoTo, this, [this](const QString &kind, int index, const QString &name) {
        Run([&] { GoToProblem(kind, index, name); });
    });
    connect(dockProblems, &TProblemsDock::GoToMapSet, this,
            [this](const QStringList &zones) { Run([&] { GoToMapSetProblem(zones); }); });
    problemsChecker = new TProblemsChecker(this);
    connect(problemsChecker, &TProblemsChecker::Checked, this, &TfrmMain::ShowProblems);
    connect(problemsChecker, &TProblemsChecker::MapSetChecked, this, &TfrmMain::ShowMapSetProblems);
    // Every change asks for a check; the changes of one pass of the event loop are one request.
    auto *pending = new QTimer(this);
    pending->setSingleShot(true);
    pending->setInterval(0);
    connect(pending, &QTimer::timeout, this, &TfrmMain::CheckProblems);
    connect(m_document, &TScenarioDocument::Changed, pending, qOverload<>(&QTimer::start));
    // A load checks the map set it stands on whole, pictures and all; an edit of it checks it
    // again, its pictures only when their lines changed.
    connect(m_document, &TScenarioDocument::ScenarioLoaded, this, [this] {
        m_mapSetToCheck = true;
        m_mapSetPicturesToCheck = true;
    });
    connect(m_document, &TScenarioDocument::MapSetChanged, this, &TfrmMain::MapSetEdited);
    connect(m_document, &TScenarioDocument::MapSetChanged, pending, qOverload<>(&QTimer::start));
}

void TfrmMain::BuildZones()
{
    dockZones = new TZonesDock(*m_document, *pageMap, *m_promptService, this);
    // Above the Problems panel, as wide as the window.
    addDockWidget(Qt::BottomDockWidgetArea, dockZones);
    splitDockWidget(dockZones, dockProblems, Qt::Vertical);
    dockZones->hide();
    // Whole rows copied in the table are zones, as on the map: their records go with the
    // text, and a paste of copied zones onto the selected rows is the map's paste.
    dockZones->OnCopy = [this](QMimeData &mime, const QList<TBraskZone *> &zones) {
        const std::unique_ptr<QMimeData> copied(ZonesMimeData(*m_document, zones));
        const QString format = QString::fromLatin1(ZonesMimeType);
        mime.setData(format, copied->data(format));
    };
    dockZones->OnPaste = [this](const QMimeData &mime, const QList<TBraskZone *> &zones) {
        if (!HasZones(&mime))
            return false;
        if (zones.isEmpty()) {
            ShowMessage(u"No zone is selected."_s);
            return true;
        }
        try {
            if (ResolvePendingEdits(*m_promptService, *pageMap)
                && PasteZones(*m_document, ReadZones(&mime), zones, TPasteMode::PropertiesAndForces))
                SetStatusText(1, m_document->UndoStack()->undoText());
        } catch (const EBraskError &error) {
            ShowMessage(error.Message());
        }
        return true;
    };
    connect(mniZones, &QAction::toggled, dockZones, &QDockWidget::setVisible);
    connect(dockZones, &QDockWidget::visibilityChanged, mniZones, [this](bool visible) {
        if (!isMinimized())
            mniZones->setChecked(visible);
    });
}

void TfrmMain::CheckProblems()
{
    if (isVisible() && !m_painted) {
        m_checkAfterPaint = true;
        return;
    }
    problemsChecker->Check(m_document->Capture(), TCheckedMap::Of(surface, surface->MapSetFile()),
                           m_document->ScenarioFileName(), MapSetToCheck());
}

// Names the record a problem belongs to. The index is tested against the present model, so a
// number that does not fit it falls through to the file name instead of reading past the end of a
// list.
QString TfrmMain::ProblemRecordText(const TScenarioProblem &problem) const
{
    const TScenarioDocument &doc = *m_document;
    const int i = problem.RecordIndex;
    const QString &kind = problem.RecordKind;
    if (kind == u"Zone"_s && !problem.RecordName.isEmpty())
        return u"Zone "_s + problem.RecordName;
    if (kind == u"Nation"_s && i >= 0 && i < brk->NationCount())
        return u"Nation "_s + brk->Nations(i)->Name();
    if (kind == u"Alliance"_s && i >= 0 && i < doc.Alliances().size())
        return u"Alliance "_s + doc.Alliances().at(i);
    if (kind == u"RandomEvent"_s && i >= 0 && i < doc.RandomEvents.Count())
        return u"Random event "_s + doc.RandomEvents[i]->Title;
    if (kind == u"VictoryCondition"_s && i >= 0 && i < doc.VictoryConditions.Count())
        return u"Victory condition "_s + doc.VictoryConditions[i]->Describe();
    if (kind == u"Reinforcement"_s && i >= 0 && i < doc.Reinforcements.Count())
        return u"Reinforcement "_s + TScenarioDocument::ReinforcementText(doc.Reinforcements[i]);
    return problem.File;
}

TProblemsDock::TEntry TfrmMain::ProblemEntry(const TScenarioProblem &problem) const
{
    TProblemsDock::TEntry entry;
    entry.Error = problem.Severity == u"error"_s;
    entry.Text = ProblemRecordText(problem) + u": "_s + (problem.Field.isEmpty() ? QString() : problem.Field + u": "_s)
               + problem.Message;
    entry.RecordKind = problem.RecordKind;
    entry.RecordIndex = problem.RecordIndex;
    entry.RecordName = problem.RecordName;
    return entry;
}

void TfrmMain::ShowProblems(const QList<TScenarioProblem> &problems)
{
    m_checkedProblems.clear();
    for (const TScenarioProblem &problem : problems)
        m_checkedProblems << ProblemEntry(problem);
    RefreshProblems();
}

void TfrmMain::RefreshProblems()
{
    // What the load found and the check of the scenario as it stands no longer sees (the file
    // was read with it, the edited scenario is written without it) is listed first, once.
    QList<TProblemsDock::TEntry> entries;
    for (const TProblemsDock::TEntry &loaded : std::as_const(m_loadProblems)) {
        const bool checked = std::any_of(m_checkedProblems.cbegin(), m_checkedProblems.cend(),
                                         [&](const TProblemsDock::TEntry &entry) { return entry.Text == loaded.Text; });
        if (checked)
            continue;
        entries << loaded;
        entries.last().Text += u" (as loaded)"_s;
    }
    entries << m_checkedProblems;
    entries << MapSetEntries();
    int errors = 0;
    for (const TProblemsDock::TEntry &entry : std::as_const(entries))
        errors += entry.Error ? 1 : 0;
    dockProblems->ShowEntries(entries);
    if (entries.isEmpty())
        statusProblems->setText(u"No problems"_s);
    else
        statusProblems->setText(u"%1 problem(s), %2 error(s)"_s.arg(entries.size()).arg(errors));
}

void TfrmMain::ShowLoadProblems()
{
    // The scenario as read, with the file's own lines: what the load changed or dropped shows
    // here and no more once the scenario has been encoded again.
    m_loadProblems.clear();
    for (const TScenarioProblem &problem : m_document->LoadProblems())
        m_loadProblems << ProblemEntry(problem);
    RefreshProblems();
    if (m_loadProblems.isEmpty())
        return;
    dockProblems->show();
    dockProblems->raise();
    statusBar()->showMessage(u"Loading %1 found %2 problem(s): see Problems"_s.arg(ScenarioFileName()).arg(m_loadProblems.size()));
}

void TfrmMain::GoToProblem(const QString &kind, int index, const QString &name)
{
    auto select = [&](QWidget *page, const std::function<void(int)> &selectRow) {
        PageControl1->setCurrentWidget(page);
        selectRow(index);
    };
    if (kind == u"Zone"_s) {
        if (TBraskZone *zone = brk->ZoneByName(name))
            ShowZone(zone);
    } else if (kind == u"Nation"_s) {
        select(pageNations, [this](int row) { pageNations->SelectNationRow(row); });
    } else if (kind == u"Alliance"_s) {
        select(pageNations, [this](int row) { pageNations->SelectAllianceRow(row); });
    } else if (kind == u"RandomEvent"_s) {
        select(pageEvents, [this](int row) { pageEvents->SelectRow(row); });
    } else if (kind == u"VictoryCondition"_s) {
        select(pageGeneral, [this](int row) { pageGeneral->VictoryConditions().SelectRow(row); });
    } else if (kind == u"Reinforcement"_s) {
        select(pageRein, [this](int row) { pageRein->SelectRow(row); });
    } else if (kind == u"ResearchGroups"_s) {
        PageControl1->setCurrentWidget(pageResearch);
    } else {
        // The general values, the map set, the file as a whole.
        PageControl1->setCurrentWidget(pageGeneral);
    }
}

// The find box answers with names, not pointers. They are looked up again when chosen, so a record
// that has gone in the meantime gives null and nothing happens.
void TfrmMain::BuildFind()
{
    frmFind = new TFindBox(this);
    connect(frmFind, &TFindBox::ZoneChosen, this, [this](const QString &name) {
        Run([&] {
            if (TBraskZone *zone = brk->ZoneByName(name))
                ShowZone(zone);
        });
    });
    connect(frmFind, &TFindBox::NationChosen, this, [this](const QString &name) {
        Run([&] {
            if (TNation *nation = m_document->NationByName(name))
                ShowNation(nation);
        });
    });
    connect(frmFind, &TFindBox::NotFound, this, [this](const QString &text) {
        ShowMessage(u"No zone or nation is named \""_s + text + u"\"."_s);
    });
}

// Collects the names afresh each time the box opens, because edits, undo and loads may have
// changed them since.
void TfrmMain::mniFindClick()
{
    QStringList zones;
    zones.reserve(brk->ZoneCount());
    for (int i = 0; i < brk->ZoneCount(); ++i)
        zones << brk->Zones(i)->Name();
    QStringList nations;
    for (const TNation *nation : m_document->Nations())
        nations << nation->Name();
    frmFind->SetNames(zones, nations);
    frmFind->Open();
}

// Turns to the map first, then selects the zone the way a click on the map does, and scrolls it
// into the middle.
void TfrmMain::ShowZone(TBraskZone *zone)
{
    PageControl1->setCurrentWidget(pageMap);
    pageMap->surfaceZoneClick(zone);
    surface->CenterOn(zone->Center().x(), zone->Center().y());
}

void TfrmMain::ShowPage(QWidget &page)
{
    PageControl1->setCurrentWidget(&page);
}

void TfrmMain::ShowNation(TNation *nation)
{
    PageControl1->setCurrentWidget(pageNations);
    pageNations->SelectNation(nation);
}

void TfrmMain::BuildStatusBar()
{
    static const int widths[4] = {100, 150, 150, 200};
    for (int i = 0; i < 4; ++i) {
        statusPanels[i] = new QLabel(this);
        statusPanels[i]->setObjectName(u"statusPanel%1"_s.arg(i));
        statusPanels[i]->setFixedWidth(widths[i]);
        statusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(statusPanels[i]);
    }
    statusHover = new QLabel(this);
    statusHover->setObjectName(u"statusHover"_s);
    // The zone under the mouse takes what room is left and is cut to it, so that a long name
    // never runs over the panels beside it.
    statusHover->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(statusHover, 1);
    statusProblems = new QLabel(this);
    statusProblems->setObjectName(u"statusProblems"_s);
    statusBar()->addPermanentWidget(statusProblems);
    statusReadOnly = new QLabel(u"Read-only folder"_s, this);
    statusReadOnly->setObjectName(u"statusReadOnly"_s);
    statusReadOnly->setStyleSheet(u"QLabel { color: #a00000; font-weight: bold; }"_s);
    statusReadOnly->hide();
    statusBar()->addPermanentWidget(statusReadOnly);
}

void TfrmMain::BuildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    setCentralWidget(PageControl1);
    TScenarioDocument &document = *m_document;
    TPromptService &prompts = *m_promptService;
    pageGeneral = new TGeneralInfoPage(document, prompts);
    pageNations = new TNationsPage(document, prompts);
    pageMap = new TMapPage(document, prompts);
    pageEvents = new TRandomEventsPage(document, prompts);
    pageResearch = new TResearchPage(document, prompts);
    pageRein = new TReinforcementsPage(document, prompts);
    PageControl1->addTab(pageGeneral, u"General Info"_s);
    PageControl1->addTab(pageNations, u"Nations/Alliances"_s);
    PageControl1->addTab(pageMap, u"Map"_s);
    PageControl1->addTab(pageEvents, u"Random Events"_s);
    PageControl1->addTab(pageResearch, u"Research Levels"_s);
    PageControl1->addTab(pageRein, u"Reinforcements"_s);
    PageControl1->setCurrentIndex(0);
}

void TfrmMain::FormCreate()
{
    // The format has to be set before ApplyDateFormat, which brings the date fields of the general
    // page in line.
    ProgramFormats().ShortDateFormat = u"mm/dd/yyyy"_s;
    pageGeneral->ApplyDateFormat();
    pageResearch->FillGrid();
    // A static switch, so it holds for the sprites of the whole program and not just for this
    // window's map.
    TBraskZoneSprite::RevealAll = true;
}

void TfrmMain::FormShow()
{
    InstallZoneIcons(MakeZoneIcons(palMain->ColorTable()));
    surface->SetActive(true);
    pageNations->FormShow();
    pageEvents->FormShow();
    pageGeneral->VictoryConditions().FormShow();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, so the flag keeps FormShow
    // to the first one.
    if (!m_shown) {
        m_shown = true;
        Run([this] { FormShow(); });
        // A window the display never paints (started minimised, say) still gets its check.
        QTimer::singleShot(1000, this, &TfrmMain::WindowFirstPainted);
    }
}

void TfrmMain::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // Queued rather than called, so the paint event finishes before a check starts. Several paints
    // may queue several calls; WindowFirstPainted lets just the first one through.
    if (!m_painted)
        QTimer::singleShot(0, this, &TfrmMain::WindowFirstPainted);
}

// Reached from the first paint or from the one-second timer of showEvent, whichever comes first.
// It carries out a check that CheckProblems put off.
void TfrmMain::WindowFirstPainted()
{
    if (m_painted)
        return;
    m_painted = true;
    if (m_checkAfterPaint) {
        m_checkAfterPaint = false;
        CheckProblems();
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!ConfirmDiscardChanges()) {
        event->ignore();
        return;
    }
    surface->SetActive(false);
    // A clean exit leaves no copy to recover, whatever became of the changes.
    m_recovery->Discard();
    SaveLayout();
    event->accept();
}

// ---- state ----

const QString &TfrmMain::ScenarioFileName() const
{
    return m_document->ScenarioFileName();
}

TBraskZone *TfrmMain::SelectedZone() const
{
    return m_document->SelectedZone();
}

TBraskZoneSprite *TfrmMain::SelectedSprite() const
{
    return m_document->SelectedSprite();
}

void TfrmMain::SetSelectedZone(TBraskZone *zone, TBraskZoneSprite *sprite)
{
    m_document->SetSelectedZone(zone, sprite);
}

void TfrmMain::ForgetSelectedZone()
{
    m_document->ForgetSelectedZone();
}

// ---- prompts ----

TEditorPrompts &TfrmMain::Prompts()
{
    return m_promptService->Prompts();
}

// Takes over the given prompts, so that the questions of the window are answered by another object
// from then on.
void TfrmMain::SetPrompts(std::unique_ptr<TEditorPrompts> prompts)
{
    m_promptService->SetPrompts(std::move(prompts));
}

void TfrmMain::ShowMessage(const QString &text)
{
    m_promptService->ShowMessage(text);
}

bool TfrmMain::Run(const std::function<void()> &command)
{
    return m_promptService->Run(command);
}

void TfrmMain::SetStatusText(int panel, const QString &text)
{
    static const int widths[3] = {100, 150, 150};
    QLabel *label = statusPanels[panel];
    label->setText(text);
    // The working folder is cut to its panel; the other panels widen to show their text whole
    // ("12 zones selected", an owner's long name) and narrow again to their own width.
    if (panel < 3)
        label->setFixedWidth(std::max(widths[panel], label->sizeHint().width()));
}

QString TfrmMain::StatusText(int panel) const
{
    return statusPanels[panel]->text();
}

void TfrmMain::OpenSpecifyForces()
{
    // Both dialogs work on the selected zone, so without one the request is dropped in silence.
    if (!SelectedZone())
        return;
    Run([this] { frmSpecifyForces->btnForcesClick(); });
}

void TfrmMain::OpenBorderDefenses()
{
    if (!SelectedZone())
        return;
    Run([this] { frmBorderDefenses->btnBordersClick(); });
}

// ---- file commands ----

void TfrmMain::mniNewClick()
{
    if (!ConfirmDiscardChanges())
        return;
    frmSelectMapSet->RefreshFiles();
    if (!Prompts().ExecDialog(frmSelectMapSet))
        return;
    StartNewScenario(frmSelectMapSet->SelectedFile());
}

void TfrmMain::StartNewScenario(const QString &mapSetFile)
{
    // The records belong to the scenario before; they come along only when asked for.
    const TScenarioDocument &doc = *m_document;
    bool keepRecords = false;
    if (!doc.RandomEvents.IsEmpty() || !doc.VictoryConditions.IsEmpty() || !doc.Reinforcements.IsEmpty())
        keepRecords = Prompts().Confirm(this, u"Keep the random events, victory conditions and reinforcements of the "
                                              u"current scenario in the new one?"_s);
    int dropped = 0;
    m_loadProblems.clear();
    {
        TWaitCursor wait;
        SetStatusText(1, u"Loading MapSet File ..."_s);
        statusBar()->repaint();
        // Loaded or not, the map set is no longer being loaded.
        const auto loaded = qScopeGuard([this] { SetStatusText(1, QString()); });
        dropped = m_document->NewScenario(mapSetFile, keepRecords);
    }
    MarkUnmodified();
    if (dropped > 0)
        statusBar()->showMessage(u"%1 reinforcement(s) dropped: their nations are not in the new scenario"_s.arg(dropped));
}

void TfrmMain::mniLoadClick()
{
    if (!ConfirmDiscardChanges())
        return;
    TFileDialogSettings settings;
    settings.Title = u"Open Scenario File"_s;
    settings.DefaultSuffix = u"brkscen"_s;
    settings.Filter = u"Brask Scenarios (*.brkscen)"_s;
    settings.FileMustExist = true;
    // A cancelled dialog gives an empty path, which LoadScenarioPath accepts.
    LoadScenarioPath(Prompts().OpenFileName(this, settings));
}

bool TfrmMain::LoadScenarioPath(const QString &path)
{
    if (!path.isEmpty()) {
        // A scenario chosen in another folder makes that folder the working folder: its map
        // set, flags, pictures and AI scripts are found beside it, and Save writes there.
        const QString previousFolder = WorkingFolder();
        if (!PassesFolderRule(path))
            SetWorkingFolder(FolderOfPath(path));
        ReadScenario(BareFileName(path), previousFolder);
    }
    pageGeneral->ShowOptions();
    SetStatusText(1, QString());
    if (path.isEmpty())
        return false;
    MarkUnmodified();
    RememberRecent();
    ShowLoadProblems();
    if (m_folderReadOnly)
        ShowMessage(u"The folder "_s + QDir::toNativeSeparators(WorkingFolder())
                    + u" cannot be written: Save Scenario will not work there. Save Scenario As saves the scenario "
                      u"in another folder and copies the map set and the files the scenario names along."_s);
    return true;
}

void TfrmMain::ReadScenario(const QString &file, const QString &previousFolder)
{
    TWaitCursor wait;
    m_loadProblems.clear();
    SetStatusText(1, u"Loading Scenario File ..."_s);
    statusBar()->repaint();
    try {
        m_document->Load(file);
    } catch (...) {
        SetWorkingFolder(previousFolder);
        throw;
    }
    pageResearch->FillGrid();
    pageGeneral->ShowGeneralValues();
}

void TfrmMain::OpenScenario(const QString &path)
{
    if (!ConfirmDiscardChanges())
        return;
    // Made absolute now, because LoadScenarioPath takes the folder out of the path and changes the
    // current folder, against which a relative path would be read.
    LoadScenarioPath(QFileInfo(path).absoluteFilePath());
}

void TfrmMain::OpenRecentScenario(const QString &path)
{
    // Tested before the question about unsaved changes, so a dead entry costs the user nothing but
    // a message.
    if (!QFileInfo(path).isFile()) {
        RecentScenarios::Remove(path);
        mnuRecent->Refresh();
        ShowMessage(u"The scenario "_s + QDir::toNativeSeparators(path)
                    + u" no longer exists. It has been removed from Recent Scenarios."_s);
        return;
    }
    OpenScenario(path);
}

void TfrmMain::RememberRecent()
{
    if (ScenarioFileName().isEmpty())
        return;
    // The two texts are joined as they are, so the working folder must end with a separator.
    RecentScenarios::Add(WorkingFolder() + ScenarioFileName());
    mnuRecent->Refresh();
}

// ---- recovery of unsaved changes ----

bool TfrmMain::OfferRecovery(const QString &folder)
{
    for (TOrphanedCopy &copy : FindOrphanedCopies(folder)) {
        const TEditorPrompts::TRecoverAnswer answer = Prompts().AskRecover(this, RecoveryQuestion(copy));
        if (answer == TEditorPrompts::TRecoverAnswer::Discard) {
            RemoveOrphanedCopy(copy);
            continue;
        }
        if (answer == TEditorPrompts::TRecoverAnswer::Keep) {
            // Held (with its lock) until its scenario is saved; offered again at the next start.
            m_keptCopies << copy;
            continue;
        }
        // Until the scenario reads, the copy stays where it is for another try.
        if (!Run([&] { RecoverScenario(copy.CopyPath, copy.OriginalFolder, copy.OriginalName); }))
            return false;
        RemoveOrphanedCopy(copy);
        return true;
    }
    return false;
}

void TfrmMain::RecoverScenario(const QString &copyPath, const QString &folder, const QString &name)
{
    const QString previousFolder = WorkingFolder();
    // The map set and pictures lie beside the original scenario and not beside the copy, so the
    // original folder must be current before the read.
    SetWorkingFolder(folder);
    // The copy lies outside the working folder, so it is named by its full path instead of a bare
    // name.
    ReadScenario(QFileInfo(copyPath).absoluteFilePath(), previousFolder);
    pageGeneral->ShowOptions();
    SetStatusText(1, QString());
    // The load took its name from the copy. Setting the original name makes Save write to the
    // scenario the work came from.
    m_document->SetScenarioFileName(name);
    // Not the file on disk: there is something to save, and the copy is kept at once.
    m_document->UndoStack()->resetClean();
    UpdateModifiedMark();
    m_recovery->ScenarioChanged();
    m_recovery->WriteNow();
}

void TfrmMain::mniSaveClick()
{
    if (!ResolveAllPendingEdits())
        return;
    // A folder that cannot be written takes a name in another one.
    if (ScenarioFileName().isEmpty() || m_folderReadOnly)
        mniSaveAsClick();
    else
        SaveScenarioRoutine();
}

QString TfrmMain::AskSaveFileName(const QString &title, const QString &suffix, const QString &filter)
{
    TFileDialogSettings settings;
    settings.Title = title;
    settings.DefaultSuffix = suffix;
    settings.Filter = filter;
    settings.OverwritePrompt = true;
    QString path = Prompts().SaveFileName(this, settings);
    if (path.isEmpty())
        return path;
    // The Open dialogs list files of the ending only: a name typed without it (or with a dot of
    // its own, which the dialog takes for an extension) gets it, after asking when a file of
    // that name is there.
    const QString ending = u'.' + suffix;
    if (!path.endsWith(ending, Qt::CaseInsensitive)) {
        path += ending;
        if (QFileInfo::exists(path)
            && !Prompts().Confirm(this, QDir::toNativeSeparators(path) + u" already exists. Do you want to replace it?"_s))
            return QString();
    }
    return path;
}

void TfrmMain::mniSaveAsClick()
{
    if (!ResolveAllPendingEdits())
        return;
    const QString path = AskSaveFileName(u"Save Scenario As"_s, u"brkscen"_s, u"Brask Scenarios (*.brkscen)"_s);
    if (path.isEmpty())
        return;
    const QString folder = FolderOfPath(path).isEmpty() ? WorkingFolder() : FolderOfPath(path);
    if (!IsFolderWritable(folder)) {
        ShowMessage(u"The folder "_s + QDir::toNativeSeparators(folder)
                    + u" cannot be written. Choose another folder to save the scenario in."_s);
        return;
    }
    if (FolderOfPath(path).isEmpty() || PassesFolderRule(path)) {
        m_document->SetScenarioFileName(BareFileName(path));
        SaveScenarioRoutine();
        return;
    }
    SaveInFolder(folder, BareFileName(path));
}

bool TfrmMain::SaveInFolder(const QString &folder, const QString &name)
{
    const QString from = WorkingFolder();
    const QString to = folder.endsWith(u'/') ? folder : folder + u'/';
    QStringList copies;
    for (const QString &file : m_document->NamedFiles())
        if (QFileInfo(from + file).isFile() && !QFileInfo::exists(to + file))
            copies << file;
    if (!copies.isEmpty()
        && !Prompts().Confirm(this, u"The scenario uses these files of "_s + QDir::toNativeSeparators(from)
                                        + u", which are not in "_s + QDir::toNativeSeparators(to) + u":\n\n"_s
                                        + copies.join(u'\n') + u"\n\nCopy them there and work in that folder?"_s))
        return false;
    QStringList copied;
    const auto removeCopies = [&] {
        for (const QString &file : std::as_const(copied))
            QFile::remove(to + file);
    };
    for (const QString &file : std::as_const(copies)) {
        QFile source(from + file);
        if (!source.copy(to + file)) {
            const QString reason = source.errorString();
            removeCopies();
            ShowMessage(u"Cannot copy "_s + QDir::toNativeSeparators(from + file) + u" to "_s
                        + QDir::toNativeSeparators(to) + u": "_s + reason + u"\n\nNothing was written."_s);
            return false;
        }
        // A copy from a read-only folder may come read-only; the designer's copy is his to change.
        QFile::setPermissions(to + file, QFile::permissions(to + file) | QFileDevice::WriteOwner);
        copied << file;
    }
    const QString previousName = ScenarioFileName();
    SetWorkingFolder(to);
    m_document->SetScenarioFileName(name);
    if (SaveScenarioRoutine())
        return true;
    // The scenario stays where it was, as it was named.
    removeCopies();
    SetWorkingFolder(from);
    m_document->SetScenarioFileName(previousName);
    return false;
}

void TfrmMain::mniExitClick()
{
    close();
}

TScenarioSaveSet TfrmMain::SaveSet() const
{
    return m_document->SaveSet();
}

// Raises an error naming the first research group whose cell does not hold a number from 0 to
// 65535: "65535" passes, "-1" and "70000" do not. SaveScenarioRoutine calls it before anything is
// written.
void TfrmMain::TestResearchThresholds() const
{
    const std::array<QString, ResearchGroupCount> &cells = m_document->ResearchCells();
    for (int group = 0; group < ResearchGroupCount; ++group) {
        qint32 threshold = 0;
        if (!TryStrToInt(cells[size_t(group)], threshold) || threshold < 0 || threshold > 65535)
            throw EBraskError(u"Threshhold of "_s + ResearchGroupNames()[size_t(group)] + u" \""_s
                              + cells[size_t(group)] + u"\" is not a whole number from 0 to 65535"_s);
    }
}

bool TfrmMain::SaveScenarioRoutine()
{
    // A changed map set is offered first: the scenario names it, and each file is written
    // whole or not at all.
    if (m_document->IsMapSetModified()) {
        m_mapSetSaveDeclined = !Prompts().Confirm(this, u"The map set "_s + m_document->MapSetFileName()
                                                           + u" has changes that are not saved. Save the map set first?"_s);
        if (!m_mapSetSaveDeclined && !SaveMapSetRoutine(m_document->MapSetFileName()))
            return false;
    }
    QString done;
    QString failure;
    try {
        TWaitCursor wait;
        pageGeneral->btnApplyChangesDescClick();
        pageGeneral->ApplyWrapping();
        TestResearchThresholds();
        TScenarioSaveSet set = SaveSet();
        set.OnMessage = [this](const QString &message) { ShowMessage(message); };
        done = SaveScenario(*brk, set);
    } catch (const EBraskError &error) {
        failure = error.Message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        // The save routine writes through a temporary file: a failed save leaves the file
        // as it was.
        ShowMessage(failure + u"\n\nNothing was written."_s);
        return false;
    }
    MarkUnmodified();
    RememberRecent();
    // The file is now as written: what its load found is history.
    m_loadProblems.clear();
    RefreshProblems();
    // A copy put off at the recovery question gives way to this save of its scenario.
    const QString saved = WorkingFolder() + ScenarioFileName();
    for (qsizetype i = m_keptCopies.size() - 1; i >= 0; --i) {
        if (m_keptCopies[i].OriginalFolder + m_keptCopies[i].OriginalName == saved) {
            RemoveOrphanedCopy(m_keptCopies[i]);
            m_keptCopies.removeAt(i);
        }
    }
    ShowMessage(done);
    return true;
}

// ---- edit commands ----

void TfrmMain::mniUndoClick()
{
    QUndoStack *stack = m_document->UndoStack();
    const int index = stack->index();
    // Settling a page edit may push a command of its own. With the index going from 5 to 6, an
    // undo would take back just what the user applied, so the command stops there.
    if (!ResolveAllPendingEdits() || stack->index() != index)
        return;
    stack->undo();
}

void TfrmMain::mniRedoClick()
{
    QUndoStack *stack = m_document->UndoStack();
    const int index = stack->index();
    // A command pushed while settling page edits also throws away the commands that could be
    // redone, so there is nothing left to go on with.
    if (!ResolveAllPendingEdits() || stack->index() != index)
        return;
    stack->redo();
}

namespace {

// The text field with the focus, as the object whose copy and paste slots act on its text
// (a spin field's or an editable drop-down's line); none when the focus is elsewhere.
QObject *FocusedTextField()
{
    // A field of a window closed since (the find box) keeps the focus until another window
    // takes it, and holds no text to copy.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible())
        return nullptr;
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
        return focus;
    if (qobject_cast<QAbstractSpinBox *>(focus))
        return focus->findChild<QLineEdit *>();
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        return combo->lineEdit();
    return nullptr;
}

// The key of Copy or Paste handed to the widget with the focus, from which the window's
// shortcut `action` took it: a list copies its current entry, a table pastes its cells. The
// action is off meanwhile, or the key would come back to it.
void ForwardKey(QAction *action, QKeySequence::StandardKey key)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible() || !action->isEnabled())
        return;
    const QKeyCombination combination = QKeySequence(key)[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    action->setEnabled(false);
    QApplication::sendEvent(focus, &press);
    action->setEnabled(true);
}

} // namespace

bool TfrmMain::MapHasFocus() const
{
    if (PageControl1->currentWidget() != pageMap)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    return !focus || !focus->isVisible() || pageMap->isAncestorOf(focus);
}

void TfrmMain::mniCopyClick()
{
    // The keys reach a text field with the focus first; the menu entry comes here.
    if (QObject *field = FocusedTextField()) {
        QMetaObject::invokeMethod(field, "copy");
        return;
    }
    if (!MapHasFocus())
        return ForwardKey(mniCopy, QKeySequence::Copy);
    const QList<TBraskZone *> &zones = pageMap->Selection();
    if (zones.isEmpty())
        return ShowMessage(u"No zone is selected."_s);
    QGuiApplication::clipboard()->setMimeData(ZonesMimeData(*m_document, zones));
    SetStatusText(1, zones.size() == 1 ? u"Copied "_s + zones.first()->Name() : u"Copied %1 zones"_s.arg(zones.size()));
}

void TfrmMain::mniPasteClick()
{
    if (QObject *field = FocusedTextField()) {
        QMetaObject::invokeMethod(field, "paste");
        return;
    }
    if (!MapHasFocus())
        return ForwardKey(mniPaste, QKeySequence::Paste);
    PasteZonesOntoSelection(TPasteMode::PropertiesAndForces);
}

void TfrmMain::mniPasteSpecialClick()
{
    if (!MapHasFocus())
        return;
    // The clipboard is read before the dialog opens, so that data it cannot take is said first.
    if (pageMap->Selection().isEmpty())
        return ShowMessage(u"No zone is selected."_s);
    ReadZones(QGuiApplication::clipboard()->mimeData());
    if (!Prompts().ExecDialog(frmPasteSpecial))
        return;
    PasteZonesOntoSelection(frmPasteSpecial->Mode());
}

void TfrmMain::PasteZonesOntoSelection(TPasteMode mode)
{
    // Fields typed on the map and a paint drag under way are settled first.
    pageMap->FinishTools();
    if (!ResolvePendingEdits(*m_promptService, *pageMap))
        return;
    const QList<TBraskZone *> targets = pageMap->Selection();
    if (targets.isEmpty())
        return ShowMessage(u"No zone is selected."_s);
    const QList<TCopiedZone> copied = ReadZones(QGuiApplication::clipboard()->mimeData());
    if (PasteZones(*m_document, copied, targets, mode))
        SetStatusText(1, m_document->UndoStack()->undoText());
}

// ---- unsaved changes ----

bool TfrmMain::IsModified() const
{
    // Counts three kinds of unsaved work: commands in the history, page fields not yet applied,
    // and text waiting on the general page.
    return !m_document->IsClean() || HasPendingEdits() || pageGeneral->HasUnappliedChanges();
}

void TfrmMain::UpdateModifiedMark()
{
    // The file's name first, so that it shows where the title is cut short; a scenario
    // without a file has the caption alone.
    const QString name = ScenarioFileName();
    setWindowTitle(name.isEmpty() ? Caption + u"[*]"_s : name + u"[*] - "_s + Caption);
    setWindowModified(!m_document->IsClean());
}

QList<TPendingEdits *> TfrmMain::PendingEditPages() const
{
    return {pageNations, pageMap, pageEvents, &pageGeneral->VictoryConditions(), pageRein};
}

bool TfrmMain::HasPendingEdits() const
{
    for (const TPendingEdits *page : PendingEditPages())
        if (!page->PendingRecord().isEmpty())
            return true;
    return false;
}

bool TfrmMain::ResolveAllPendingEdits()
{
    // A paint drag under way is an edit too: it is recorded before the history moves.
    pageMap->FinishTools();
    for (TPendingEdits *page : PendingEditPages())
        if (!ResolvePendingEdits(*m_promptService, *page))
            return false;
    return true;
}

void TfrmMain::SetWorkingFolder(const QString &folder)
{
    ::SetWorkingFolder(folder);
    QDir::setCurrent(WorkingFolder());
    const QString shown = QDir::toNativeSeparators(WorkingFolder());
    QLabel *panel = statusPanels[3];
    panel->setText(panel->fontMetrics().elidedText(shown, Qt::ElideMiddle, panel->width() - 6));
    panel->setToolTip(u"Working folder: "_s + shown);
    m_folderReadOnly = !IsFolderWritable(WorkingFolder());
    statusReadOnly->setVisible(m_folderReadOnly);
    statusReadOnly->setToolTip(u"Files cannot be written in "_s + shown + u": use Save Scenario As to save in another folder"_s);
}

void TfrmMain::MarkUnmodified()
{
    m_document->MarkClean();
    UpdateModifiedMark();
    // Saved, loaded or new: nothing to recover any more.
    m_recovery->Discard();
}

bool TfrmMain::ConfirmDiscardChanges()
{
    if (!ResolveAllPendingEdits())
        return false;
    if (!IsModified())
        return true;
    switch (Prompts().AskSaveChanges(this)) {
    case TEditorPrompts::TSaveAnswer::Save:
        m_mapSetSaveDeclined = false;
        mniSaveClick();
        // A refused, failed or cancelled save keeps the work and stops the command; map set
        // changes that the save was told to leave are let go.
        return !IsModified()
            || (m_mapSetSaveDeclined && !m_document->IsScenarioModified() && !HasPendingEdits()
                && !pageGeneral->HasUnappliedChanges());
    case TEditorPrompts::TSaveAnswer::Discard:
        return true;
    case TEditorPrompts::TSaveAnswer::Cancel:
        break;
    }
    return false;
}
