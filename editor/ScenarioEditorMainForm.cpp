#include "editor/ScenarioEditorMainForm.h"

#include "editor/BorderDefensesForm.h"
#include "editor/EditorFolder.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/SelectMapSetForm.h"
#include "editor/SpecifyForcesForm.h"
#include "editor/VictoryConditionsGroup.h"
#include "editor/WindowIcon.h"
#include "map/BraskZoneSprite.h"
#include "map/ZoneIcons.h"
#include "map/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/StringUtils.h"
#include "sprite/ColorPalette.h"
#include "sprite/KitMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The 256 entries of the main palette: the display's static colours at both ends and, until
// a map set brings its own, a colour cube with a grey ramp in between.
QStringList MainPaletteEntries()
{
    QStringList entries;
    entries << u"0,0,0"_s << u"128,0,0"_s << u"0,128,0"_s << u"128,128,0"_s << u"0,0,128"_s
            << u"128,0,128"_s << u"0,128,128"_s << u"192,192,192"_s << u"192,220,192"_s << u"166,202,240"_s;
    for (int i = 10; i < 246; ++i) {
        const int k = i - 10;
        if (k < 216)
            entries << u"%1,%2,%3"_s.arg(k / 36 * 51).arg(k / 6 % 6 * 51).arg(k % 6 * 51);
        else
            entries << u"%1,%1,%1"_s.arg((k - 216) * 12 + 8);
    }
    entries << u"255,251,240"_s << u"160,160,164"_s << u"128,128,128"_s << u"255,0,0"_s << u"0,255,0"_s
            << u"255,255,0"_s << u"0,0,255"_s << u"255,0,255"_s << u"0,255,255"_s << u"255,255,255"_s;
    return entries;
}

// Shows the wait cursor while it lives.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent), m_prompts(std::make_unique<TEditorPrompts>())
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"Brask 4.0 Scenario Editor - Build 6"_s);
    setWindowIcon(EditorWindowIcon());
    resize(640, 480);

    // Components first: the engine, the palette, then the controls that use them.
    brk = new TBraskEngine(this);
    brk->setObjectName(u"brk"_s);
    palMain = std::make_unique<TColorPalette>();
    palMain->SetPaletteEntries(MainPaletteEntries());

    lbNations = new QListWidget(this);
    lbNations->setObjectName(u"lbNations"_s);
    lbAlliances = new QListWidget(this);
    lbAlliances->setObjectName(u"lbAlliances"_s);
    cmbAlliance = new QComboBox(this);
    cmbAlliance->setObjectName(u"cmbAlliance"_s);
    cmbAlliance->addItem(u"-None-"_s);
    memoNationStance = new QPlainTextEdit(this);
    memoNationStance->setObjectName(u"memoNationStance"_s);
    memoNationStance->setLineWrapMode(QPlainTextEdit::NoWrap);
    lbForcesNations = new QListWidget(this);
    lbForcesNations->setObjectName(u"lbForcesNations"_s);
    lbRandomEvent = new TRecordListBox<TRandomEvent>(this);
    lbRandomEvent->setObjectName(u"lbRandomEvent"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{lbNations, lbAlliances, cmbAlliance, memoNationStance,
                                                      lbForcesNations, lbRandomEvent})
        w->hide();

    BuildMenu();
    BuildStatusBar();
    BuildPages();

    surface = pageMap->Surface();
    brk->SetZoneSpriteSurface(surface);
    brk->Loaded();
    brk->OnMessage = [this](const QString &message) { ShowMessage(message); };
    SetKitMessageHook([this](const QString &message) { ShowMessage(message); });
    connect(surface, &TZoneGraph::GraphClearing, this, &TfrmMain::ForgetSelectedZone);

    FormCreate();
    SetWorkingFolder(WorkingFolder());

    // The dialogs, in the order the program creates them.
    frmSpecifyForces = new TfrmSpecifyForces(*this);
    frmSelectMapSet = new TfrmSelectMapSet(this);
    frmBorderDefenses = new TfrmBorderDefenses(*this);

    // The pages may need more room than the first size gives; centred at the size shown.
    resize(size().expandedTo(minimumSizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    MarkUnmodified();
}

TfrmMain::~TfrmMain()
{
    SetKitMessageHook({});
    if (surface)
        surface->SetActive(false);
    // Zones refer to the engine's nations: the map goes before the engine.
    delete pageMap;
    pageMap = nullptr;
    surface = nullptr;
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
    mniExit = file->addAction(u"Exit"_s, QKeySequence(u"Ctrl+Q"_s), this, [this] { Run([this] { mniExitClick(); }); });
    mniNew->setObjectName(u"mniNew"_s);
    mniLoad->setObjectName(u"mniLoad"_s);
    mniSave->setObjectName(u"mniSave"_s);
    mniSaveAs->setObjectName(u"mniSaveAs"_s);
    mniExit->setObjectName(u"mniExit"_s);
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
}

void TfrmMain::BuildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    setCentralWidget(PageControl1);
    pageGeneral = new TGeneralInfoPage(*this);
    pageNations = new TNationsPage(*this);
    pageMap = new TMapPage(*this);
    pageEvents = new TRandomEventsPage(*this);
    pageResearch = new TResearchPage(*this);
    pageRein = new TReinforcementsPage(*this);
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
    ProgramFormats().ShortDateFormat = u"mm/dd/yyyy"_s;
    pageGeneral->ApplyDateFormat();
    pageResearch->FillGrid();
    TBraskZoneSprite::RevealAll = true;
}

void TfrmMain::FormShow()
{
    InstallZoneIcons(MakeZoneIcons(palMain->ColorTable()));
    surface->SetActive(true);
    static_cast<TNationsPage *>(pageNations)->FormShow();
    static_cast<TRandomEventsPage *>(pageEvents)->FormShow();
    pageGeneral->groupVC->cmbVC->setCurrentIndex(0);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        Run([this] { FormShow(); });
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!ConfirmDiscardChanges()) {
        event->ignore();
        return;
    }
    surface->SetActive(false);
    event->accept();
}

QComboBox *TfrmMain::cmbOwner() const
{
    return pageMap->cmbOwner;
}

QComboBox *TfrmMain::cmbOriginalOwner() const
{
    return pageMap->cmbOriginalOwner;
}

TRecordListBox<TVictoryCondition> *TfrmMain::lbVC() const
{
    return pageGeneral->groupVC->lbVC;
}

TRecordListBox<TReinforcement> *TfrmMain::lbRein() const
{
    return pageRein->lbRein;
}

// ---- the nation and alliance lists ----

void TfrmMain::ResetNationLists()
{
    pageNations->ForgetShown();
    lbAlliances->clear();
    cmbAlliance->clear();
    cmbAlliance->addItem(u"-None-"_s);
    lbNations->clear();
    lbForcesNations->clear();
    memoNationStance->clear();
    cmbOwner()->clear();
    cmbOriginalOwner()->clear();
}

void TfrmMain::AddNationToLists(TNation *nation)
{
    NationLists::Append(lbNations, nation->Name(), nation);
    NationLists::InsertSorted(lbForcesNations, nation->Name(), nation);
    NationLists::InsertSorted(cmbOwner(), nation->Name(), nation);
    NationLists::InsertSorted(cmbOriginalOwner(), nation->Name(), nation);
}

void TfrmMain::RenameNationInLists(TNation *nation)
{
    const int row = NationLists::IndexOf(lbNations, nation);
    if (row >= 0)
        lbNations->item(row)->setText(nation->Name());
    const int owner = NationLists::IndexOf(cmbOwner(), nation);
    if (owner >= 0)
        cmbOwner()->setItemText(owner, nation->Name());
    const int original = NationLists::IndexOf(cmbOriginalOwner(), nation);
    if (original >= 0) {
        cmbOriginalOwner()->setItemText(original, nation->Name());
        if (original < lbForcesNations->count())
            lbForcesNations->item(original)->setText(nation->Name());
    }
}

void TfrmMain::RemoveNationFromLists(TNation *nation)
{
    const int position = NationLists::IndexOf(cmbOwner(), nation);
    if (position >= 0) {
        cmbOwner()->removeItem(position);
        cmbOriginalOwner()->removeItem(position);
        if (position < lbForcesNations->count())
            delete lbForcesNations->takeItem(position);
    }
    for (int i = 0; i < brk->ZoneCount(); ++i)
        if (brk->Zones(i)->Owner() == nation)
            brk->Zones(i)->SetOwner(nullptr);
    const int row = NationLists::IndexOf(lbNations, nation);
    if (row >= 0)
        delete lbNations->takeItem(row);
}

void TfrmMain::SyncNationOrder()
{
    const QSignalBlocker quiet(lbNations);
    const int selectedRow = lbNations->currentRow();
    TNation *selected = selectedRow >= 0 && lbNations->item(selectedRow)->isSelected()
                            ? NationLists::NationAt(lbNations, selectedRow)
                            : nullptr;
    for (int position = 0; position < brk->NationCount(); ++position) {
        const int row = NationLists::IndexOf(lbNations, brk->Nations(position));
        if (row >= 0 && row != position)
            lbNations->insertItem(position, lbNations->takeItem(row));
    }
    if (selected)
        lbNations->setCurrentRow(NationLists::IndexOf(lbNations, selected));
}

void TfrmMain::ReleaseNation(TNation *nation)
{
    brk->RemoveNation(nation);
    RefreshReinforcementTexts();
}

void TfrmMain::AddAlliance(const QString &name)
{
    lbAlliances->addItem(name);
    cmbAlliance->addItem(name);
}

void TfrmMain::DeleteAllianceAt(int row)
{
    if (row < 0 || row >= lbAlliances->count())
        return;
    if (row + 1 < cmbAlliance->count()) {
        const bool shown = cmbAlliance->currentIndex() == row + 1;
        cmbAlliance->removeItem(row + 1);
        // The list would move on to a neighbouring alliance, which Apply Changes would then
        // give the nation shown: it shows no alliance instead.
        if (shown)
            cmbAlliance->setCurrentIndex(-1);
    }
    delete lbAlliances->takeItem(row);
}

QString TfrmMain::ReinforcementText(const TReinforcement *reinforcement)
{
    if (reinforcement->Nation())
        return reinforcement->Describe();
    return u"To <deleted nation> at "_s + reinforcement->ZoneName + u" on Impulse "_s
         + QString::number(reinforcement->Impulse);
}

void TfrmMain::RefreshReinforcementTexts()
{
    TRecordListBox<TReinforcement> *list = lbRein();
    for (int row = 0; row < list->Count(); ++row)
        list->SetText(row, ReinforcementText(list->Record(row)));
}

// ---- state ----

void TfrmMain::SetSelectedZone(TBraskZone *zone, TBraskZoneSprite *sprite)
{
    m_selectedZone = zone;
    m_selectedSprite = sprite;
}

void TfrmMain::ForgetSelectedZone()
{
    m_selectedZone = nullptr;
    m_selectedSprite = nullptr;
}

// ---- prompts ----

void TfrmMain::SetPrompts(std::unique_ptr<TEditorPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void TfrmMain::ShowMessage(const QString &text)
{
    m_prompts->ShowMessage(this, text);
}

bool TfrmMain::Run(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const EBraskError &error) {
        ShowMessage(error.Message());
    } catch (const std::exception &error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }
    return false;
}

void TfrmMain::SetStatusText(int panel, const QString &text)
{
    statusPanels[panel]->setText(text);
}

QString TfrmMain::StatusText(int panel) const
{
    return statusPanels[panel]->text();
}

void TfrmMain::CopyPreview()
{
    pageMap->imPreview->setPixmap(QPixmap::fromImage(surface->Preview()));
}

void TfrmMain::OpenSpecifyForces()
{
    if (!m_selectedZone)
        return;
    frmSpecifyForces->btnForcesClick();
}

void TfrmMain::OpenBorderDefenses()
{
    if (!m_selectedZone)
        return;
    frmBorderDefenses->btnBordersClick();
}

// ---- file commands ----

void TfrmMain::mniNewClick()
{
    if (!ConfirmDiscardChanges())
        return;
    frmSelectMapSet->RefreshFiles();
    if (!m_prompts->ExecDialog(frmSelectMapSet))
        return;
    ResetNationLists();
    {
        TWaitCursor wait;
        SetStatusText(1, u"Loading MapSet File ..."_s);
        statusBar()->repaint();
        surface->SetMapSetFile(frmSelectMapSet->SelectedFile());
        CopyPreview();
        brk->Reset();
        RefreshReinforcementTexts();
    }
    pageMap->ShowSelectedZoneAgain();
    // A new scenario has no file yet: Save asks for a name rather than writing over the
    // scenario loaded before.
    m_scenarioFileName.clear();
    MarkUnmodified();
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
    LoadScenarioPath(m_prompts->OpenFileName(this, settings));
}

bool TfrmMain::LoadScenarioPath(const QString &path)
{
    if (!path.isEmpty()) {
        // A scenario chosen in another folder makes that folder the working folder: its map
        // set, flags, pictures and AI scripts are found beside it, and Save writes there.
        const QString previousFolder = WorkingFolder();
        if (!PassesFolderRule(path))
            SetWorkingFolder(FolderOfPath(path));
        m_scenarioFileName = BareFileName(path);
        TWaitCursor wait;
        SetStatusText(1, u"Loading Scenario File ..."_s);
        statusBar()->repaint();
        ResetNationLists();
        try {
            brk->SetScenarioFile(m_scenarioFileName);
            surface->SetMapSetFile(brk->MapSetName());
            CopyPreview();
            brk->ApplyZoneRecords();
        } catch (...) {
            // The kept records may refer to nations the failed read released.
            RefreshReinforcementTexts();
            SetWorkingFolder(previousFolder);
            // Save must not write what is left over the file that could not be read: without
            // a name it asks for one.
            m_scenarioFileName.clear();
            throw;
        }
        for (const QString &alliance : brk->Alliances())
            AddAlliance(alliance);
        for (int i = 0; i < brk->NationCount(); ++i)
            AddNationToLists(brk->Nations(i));
        pageResearch->FillGrid();
        pageGeneral->ShowGeneralValues();
        // The lists take the loaded records over from the engine and become their only
        // owner; records created on the pages and not loaded are released here.
        pageEvents->ForgetShown();
        pageGeneral->groupVC->ForgetShown();
        pageRein->ForgetShown();
        lbRandomEvent->Clear();
        while (!brk->RandomEvents.IsEmpty()) {
            std::unique_ptr<TRandomEvent> event = brk->RandomEvents.Extract(0);
            const QString title = event->Title;
            lbRandomEvent->Add(title, std::move(event));
        }
        lbVC()->Clear();
        while (!brk->VictoryConditions.IsEmpty()) {
            std::unique_ptr<TVictoryCondition> condition = brk->VictoryConditions.Extract(0);
            const QString text = condition->Describe();
            lbVC()->Add(text, std::move(condition));
        }
        lbRein()->Clear();
        while (!brk->Reinforcements.IsEmpty()) {
            std::unique_ptr<TReinforcement> reinforcement = brk->Reinforcements.Extract(0);
            const QString text = ReinforcementText(reinforcement.get());
            lbRein()->Add(text, std::move(reinforcement));
        }
        pageMap->ShowSelectedZoneAgain();
    }
    pageGeneral->ShowOptions();
    SetStatusText(1, QString());
    brk->PrepareForPlay();
    if (path.isEmpty())
        return false;
    MarkUnmodified();
    return true;
}

void TfrmMain::mniSaveClick()
{
    if (!ResolveAllPendingEdits())
        return;
    if (m_scenarioFileName.isEmpty())
        mniSaveAsClick();
    else
        SaveScenarioRoutine();
}

void TfrmMain::mniSaveAsClick()
{
    if (!ResolveAllPendingEdits())
        return;
    TFileDialogSettings settings;
    settings.Title = u"Save Scenario As"_s;
    settings.DefaultSuffix = u"brkscen"_s;
    settings.Filter = u"Brask Scenarios (*.brkscen)"_s;
    settings.OverwritePrompt = true;
    const QString path = m_prompts->SaveFileName(this, settings);
    if (path.isEmpty())
        return;
    if (!PassesFolderRule(path)) {
        ShowMessage(u"Scenario File must be saved in the same folder as the MapSet and the Editor."_s);
        return;
    }
    m_scenarioFileName = BareFileName(path);
    SaveScenarioRoutine();
}

void TfrmMain::mniExitClick()
{
    close();
}

TScenarioSaveSet TfrmMain::SaveSet() const
{
    TScenarioSaveSet set;
    set.ScenarioFile = m_scenarioFileName;
    set.MapSetFile = surface->MapSetFile();
    for (int i = 0; i < lbAlliances->count(); ++i)
        set.Alliances << lbAlliances->item(i)->text();
    for (int i = 0; i < lbNations->count(); ++i)
        set.Nations << NationLists::NationAt(lbNations, i);
    set.RandomEvents = lbRandomEvent->Records();
    set.VictoryConditions = lbVC()->Records();
    set.Reinforcements = lbRein()->Records();
    set.ResearchCells = pageResearch->ThresholdCells();
    set.WrapsHorizontally = pageGeneral->cbWrapHorz->isChecked();
    set.WrapsVertically = pageGeneral->cbWrapVert->isChecked();
    set.Palette = palMain->ColorTable();
    return set;
}

void TfrmMain::TestResearchThresholds() const
{
    const std::array<QString, ResearchGroupCount> cells = pageResearch->ThresholdCells();
    for (int group = 0; group < ResearchGroupCount; ++group) {
        qint32 threshold = 0;
        if (!TryStrToInt(cells[size_t(group)], threshold) || threshold < 0 || threshold > 65535)
            throw EBraskError(u"Threshhold of "_s + ResearchGroupNames()[size_t(group)] + u" \""_s
                              + cells[size_t(group)] + u"\" is not a whole number from 0 to 65535"_s);
    }
}

bool TfrmMain::SaveScenarioRoutine()
{
    QString done;
    QString failure;
    try {
        TWaitCursor wait;
        pageGeneral->btnApplyChangesDescClick();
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
    ShowMessage(done);
    return true;
}

// ---- unsaved changes ----

QStringList TfrmMain::WorkingSetFingerprint() const
{
    QStringList print;
    print << pageGeneral->memoScenDesc->toPlainText() << pageGeneral->dtStart->date().toString(Qt::ISODate)
          << pageGeneral->edtRate->text();
    QString boxes;
    for (const QCheckBox *box : pageGeneral->OptionBoxes())
        boxes += box->isChecked() ? u'1' : u'0';
    boxes += pageGeneral->cbWrapHorz->isChecked() ? u'1' : u'0';
    boxes += pageGeneral->cbWrapVert->isChecked() ? u'1' : u'0';
    print << boxes << surface->MapSetFile();
    const TScenarioSaveSet set = SaveSet();
    for (const QString &alliance : set.Alliances)
        print << u"Alliance="_s + alliance;
    for (const TNation *nation : set.Nations)
        print << u"Nation="_s + nation->Encode();
    for (int i = 0; i < brk->ZoneCount(); ++i)
        print << u"Zone="_s + brk->Zones(i)->Name() + u';' + brk->Zones(i)->Encode();
    for (const TRandomEvent *event : set.RandomEvents)
        print << u"RandomEvent="_s + event->Encode();
    for (const TVictoryCondition *condition : set.VictoryConditions)
        print << u"VictoryCondition="_s + condition->Encode();
    for (const TReinforcement *reinforcement : set.Reinforcements) {
        QString forces;
        for (int t = 0; t < UnitTypeCount; ++t)
            forces += QString::number(reinforcement->Forces(t)) + u'#';
        print << u"Reinforcement="_s + ReinforcementText(reinforcement) + u';' + forces;
    }
    for (const QString &cell : set.ResearchCells)
        print << cell;
    return print;
}

bool TfrmMain::IsModified() const
{
    return HasPendingEdits() || WorkingSetFingerprint() != m_savedFingerprint;
}

QList<TPendingEdits *> TfrmMain::PendingEditPages() const
{
    return {pageNations, pageMap, pageEvents, pageGeneral->groupVC, pageRein};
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
    for (TPendingEdits *page : PendingEditPages())
        if (!ResolvePendingEdits(*this, *page))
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
}

void TfrmMain::MarkUnmodified()
{
    m_savedFingerprint = WorkingSetFingerprint();
}

bool TfrmMain::ConfirmDiscardChanges()
{
    if (!ResolveAllPendingEdits())
        return false;
    if (!IsModified())
        return true;
    switch (m_prompts->AskSaveChanges(this)) {
    case TEditorPrompts::TSaveAnswer::Save:
        mniSaveClick();
        // A refused, failed or cancelled save keeps the work and stops the command.
        return !IsModified();
    case TEditorPrompts::TSaveAnswer::Discard:
        return true;
    case TEditorPrompts::TSaveAnswer::Cancel:
        break;
    }
    return false;
}
