/*
 * Tests the editor's main window from menu command to file on disk: loading, saving, new
 * scenarios, the question about unsaved changes and the nation lists shared by several pages. A
 * test queues answers for the dialogs a command will open, triggers the action and then compares
 * widgets, messages and file bytes. The answers must be queued first, because the action runs to
 * its end inside trigger; one left in the queue shows that its dialog did not open. An empty path
 * stands for a cancelled file dialog. The working folder and the folder write check belong to the
 * whole program, not to one window.
 */
#include "EditorTestSupport.h"

#include "editor/EditorFolder.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "sprite/widgets/ButtonEdit.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/ScenarioDocument.h"
#include "model/BraskZone.h"
#include "editor/SelectMapSetForm.h"
#include "editor/VictoryConditionsGroup.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TSaveAnswer = TEditorPrompts::TSaveAnswer;

namespace {

// Chooses a map set in the Select MapSet dialog, or none when `name` is empty.
std::function<bool(QDialog *)> ChooseMapSet(const QString &name)
{
    // The name is captured by value because the function runs later, when the dialog opens, and
    // the caller's string may be gone by then. The cast needs a Select MapSet dialog, so queue
    // this for the New command.
    return [name](QDialog *dialog) {
        auto *select = static_cast<TfrmSelectMapSet *>(dialog);
        EXPECT_EQ(select->windowTitle(), u"Select MapSet File"_s);
        const QList<QListWidgetItem *> items =
            Child<QListWidget>(select, u"lbMapSets"_s)->findItems(name, Qt::MatchExactly);
        if (!name.isEmpty()) {
            // One row must match exactly. A failed EXPECT lets the function go on, so the guard
            // below keeps it from reading an empty list.
            EXPECT_EQ(items.size(), 1) << name.toStdString();
            if (!items.isEmpty())
                Child<QListWidget>(select, u"lbMapSets"_s)->setCurrentItem(items.constFirst());
        }
        // True closes the dialog as OK. With an empty name this means OK without a choice, which
        // is not the same as returning false to cancel.
        return true;
    };
}

TEST(MainWindow, HasItsCaptionMenuShortcutsStatusPanelsAndPagesInOrder)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    // "[*]" marks unsaved changes when the title is shown.
    EXPECT_EQ(frm.windowTitle(), u"Brask 4.0 Scenario Editor - Build 6[*]"_s);
    // The marker in the title stays hidden as long as the window is not modified, and a fresh
    // window is not.
    EXPECT_FALSE(frm.isWindowModified());
    const struct
    {
        QAction *Action;
        const char16_t *Text;
        const char16_t *Keys;
    } commands[] = {{Child<QAction>(frm, u"mniNew"_s), u"New Scenario ...", u"Ctrl+N"},
                    {Child<QAction>(frm, u"mniLoad"_s), u"Load Scenario ...", u"Ctrl+O"},
                    {Child<QAction>(frm, u"mniSave"_s), u"Save Scenario", u"Ctrl+S"},
                    {Child<QAction>(frm, u"mniSaveAs"_s), u"Save Scenario As ...", u"Ctrl+Shift+S"},
                    {Child<QAction>(frm, u"mniExit"_s), u"Exit", u"Ctrl+Q"}};
    for (const auto &command : commands) {
        EXPECT_EQ(command.Action->text(), QString::fromUtf16(command.Text));
        // Turning the expected text into a key sequence compares the keys themselves, not a
        // platform's way of writing them.
        EXPECT_EQ(command.Action->shortcut(), QKeySequence(QString::fromUtf16(command.Keys)))
            << QString::fromUtf16(command.Text).toStdString();
    }
    const int widths[] = {100, 150, 150, 200};
    // Panels are found by number from 0: statusPanel0 is 100 wide and statusPanel3 is 200.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Child<QLabel>(frm, u"statusPanel%1"_s.arg(i))->width(), widths[i]);
    QStringList tabs;
    for (int i = 0; i < Child<QTabWidget>(frm, u"PageControl1"_s)->count(); ++i)
        tabs << Child<QTabWidget>(frm, u"PageControl1"_s)->tabText(i);
    EXPECT_EQ(tabs, QStringList({u"General Info"_s, u"Nations/Alliances"_s, u"Map"_s, u"Random Events"_s,
                                 u"Research Levels"_s, u"Reinforcements"_s}));
    EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentIndex(), 0);
    EXPECT_EQ(ProgramFormats().ShortDateFormat, u"mm/dd/yyyy"_s);
    // The first index is the column and the second the row: (1, 0) is the second heading, while
    // (0, 4) is a name in the first column below the headings.
    EXPECT_EQ(frm.ResearchPage().Cell(0, 0), u"Research Group"_s);
    EXPECT_EQ(frm.ResearchPage().Cell(1, 0), u"Threshhold"_s);
    EXPECT_EQ(frm.ResearchPage().Cell(0, 4), u"Atomic"_s);
}

TEST(MainWindow, LoadFillsEveryListFromTheScenarioAndBecomesTheRecordsOwner)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // The nations page keeps the scenario's order, while the lists for choosing a nation are
    // sorted by name. A row number from one must not be used in the other: row 0 is Valdoria here
    // and Kestria there.
    EXPECT_EQ(Texts(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)),
              QStringList({u"Valdoria"_s, u"Kestria"_s, u"Ostmark"_s, u"Lunesse"_s, u"Pelagia"_s}));
    const QStringList sorted = {u"Kestria"_s, u"Lunesse"_s, u"Ostmark"_s, u"Pelagia"_s, u"Valdoria"_s};
    EXPECT_EQ(Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)), sorted);
    EXPECT_EQ(Texts(Child<QComboBox>(frm.MapPage(), u"cmbOriginalOwner"_s)), sorted);
    EXPECT_EQ(Texts(Child<QListWidget>(frm.SpecifyForcesForm(), u"lbForcesNations"_s)), sorted);
    // An entry leads to its nation object besides showing a name, so the pointer is compared with
    // the one the engine finds.
    EXPECT_EQ(NationLists::NationAt(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s), 0),
              frm.Document().Engine().NationByName(u"Kestria"_s));
    EXPECT_EQ(Texts(Child<QListWidget>(frm.NationsPage(), u"lbAlliances"_s)),
              QStringList({u"Northern Pact"_s, u"Southern League"_s}));
    // The first entry stands for no alliance, so rows are one further on than in the alliance
    // list: Northern Pact is row 0 there and row 1 here.
    EXPECT_EQ(Texts(Child<QComboBox>(frm.NationsPage(), u"cmbAlliance"_s)),
              QStringList({u"-None-"_s, u"Northern Pact"_s, u"Southern League"_s}));
    EXPECT_EQ(frm.ResearchPage().ThresholdCells()[2], u"30"_s);
    EXPECT_EQ(frm.ResearchPage().ThresholdCells()[7], u"65"_s);
    EXPECT_EQ(Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->toPlainText(),
              u"The continent of Aurelia on the eve of war, generated."_s);
    EXPECT_EQ(Child<QDateEdit>(frm.GeneralPage(), u"dtStart"_s)->date(), QDate(1939, 9, 1));
    EXPECT_EQ(Child<QLineEdit>(frm.GeneralPage(), u"edtRate"_s)->text(), u"7"_s);
    EXPECT_EQ(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Count(), 4);
    EXPECT_EQ(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Text(1), u"Event 2"_s);
    ASSERT_EQ(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Count(), 5);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Text(0),
              u"Valdoria:Achieve 10% World Domination"_s);
    ASSERT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Count(), 4);
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Text(0),
              u"To Valdoria at Raath on Impulse 4"_s);
    // EngineOptions=11011010, Wrapping=1,0
    QString boxes;
    // The option text counts its bits from the left, so bit 0 is its first character. Read in the
    // page order 0, 4, 3, 1, 2, 5, 6, 7, the text 11011010 yields 1, 1, 1, 1, 0, 0, 1, 0.
    // Wrapping=1,0 means horizontal on and vertical off.
    for (const QCheckBox *box : frm.GeneralPage().OptionBoxes())
        boxes += box->isChecked() ? u'1' : u'0';
    EXPECT_EQ(boxes, u"11110010"_s); // page order: bits 0, 4, 3, 1, 2, 5, 6, 7
    EXPECT_TRUE(Child<QCheckBox>(frm.GeneralPage(), u"cbWrapHorz"_s)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(frm.GeneralPage(), u"cbWrapVert"_s)->isChecked());
    EXPECT_EQ(frm.StatusText(1), QString());
    EXPECT_EQ(frm.Document().Surface()->MapSetFile(), u"Aurelia.mapset"_s);
    EXPECT_FALSE(Child<QLabel>(frm.MapPage(), u"imPreview"_s)->pixmap().isNull());
    // The window's lists are the only owners of the loaded records.
    EXPECT_TRUE(frm.Document().Engine().RandomEvents.IsEmpty());
    EXPECT_TRUE(frm.Document().Engine().VictoryConditions.IsEmpty());
    EXPECT_TRUE(frm.Document().Engine().Reinforcements.IsEmpty());
    // Filling the widgets must not count as an edit, or leaving right after a load would ask about
    // saving.
    EXPECT_FALSE(frm.IsModified());
}

TEST(MainWindow, CancelledLoadShowsTheEngineOptionsAgainAndClearsTheStatus)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // The three boxes are set against their loaded state, two from on to off and one from off to
    // on, so a box that is not put back will be noticed.
    Child<QCheckBox>(frm.GeneralPage(), u"cbOptDiplomacy"_s)->setChecked(false);
    Child<QCheckBox>(frm.GeneralPage(), u"cbOptBuild"_s)->setChecked(true);
    Child<QCheckBox>(frm.GeneralPage(), u"cbWrapHorz"_s)->setChecked(false);
    frm.SetStatusText(1, u"Loading MapSet File ..."_s);
    // Two dialogs follow each other: the changed boxes bring up the save question, answered with
    // Discard, and the empty path then cancels the Open dialog.
    f.Prompts().SaveAnswers.push_back(TSaveAnswer::Discard);
    f.Prompts().OpenAnswers.push_back(QString());
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    EXPECT_TRUE(Child<QCheckBox>(frm.GeneralPage(), u"cbOptDiplomacy"_s)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(frm.GeneralPage(), u"cbOptBuild"_s)->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(frm.GeneralPage(), u"cbWrapHorz"_s)->isChecked());
    EXPECT_EQ(frm.StatusText(1), QString());
    // The cancel came after Discard, yet the scenario is still there: Discard by itself clears
    // nothing.
    EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->count(), 5);
}

// A scenario loaded from another folder makes that folder the working folder: its map set is
// read there, the status bar shows it, Save writes there, and flag files chosen elsewhere are
// refused by the folder rule.
TEST(MainWindow, LoadFromAnotherFolderMakesItTheWorkingFolder)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // The canonical path is compared because the current directory is reported with symbolic links
    // resolved, and the fixture's folder may be reached through one.
    ASSERT_EQ(QDir::currentPath(), QDir(f.Folder()).canonicalPath());
    const QDir sub(f.Path(u"sub"_s));
    QDir(f.Folder()).mkdir(u"sub"_s);
    // The scenario gets another name in the copy, so the file name tells which of the two was
    // loaded. The other files keep theirs, since the scenario refers to them by name.
    for (const QString &name : QDir(f.Folder()).entryList(QDir::Files))
        QFile::copy(f.Path(name), sub.filePath(name == QString::fromLatin1(SampleScenario) ? u"Other.brkscen"_s : name));
    const QByteArray original = FileBytes(f.Path(QString::fromLatin1(SampleScenario)));
    f.Prompts().OpenAnswers.push_back(sub.filePath(u"Other.brkscen"_s));
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u" | "_s).toStdString();
    EXPECT_EQ(frm.ScenarioFileName(), u"Other.brkscen"_s);
    EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->count(), 5);
    // WorkingFolder ends in a slash, which QDir::path leaves out, so the test adds it.
    EXPECT_EQ(WorkingFolder(), sub.path() + u'/');
    EXPECT_EQ(QDir::currentPath(), sub.canonicalPath());
    EXPECT_TRUE(
        Child<QLabel>(frm, u"statusPanel%1"_s.arg(3))->toolTip().endsWith(QDir::toNativeSeparators(sub.path() + u'/')));

    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"Moved"_s);
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"Scenario Other.brkscen saved"_s}));
    EXPECT_TRUE(QString::fromLatin1(FileBytes(sub.filePath(u"Other.brkscen"_s))).contains(u"Description=Moved"_s));
    // The first folder still has its own scenario; equal bytes show that Save did not write there
    // as well.
    EXPECT_EQ(FileBytes(f.Path(QString::fromLatin1(SampleScenario))), original);

    f.Prompts().Messages.clear();
    // Both folders have a file of this name. The refusal shows that the chosen path counts, not
    // whether the name could be found in the working folder.
    f.Prompts().OpenAnswers.push_back(f.Path(u"flag1.bmp"_s));
    frm.NationsPage().edtFlagFileButtonClick();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"Flag Bitmap must reside in same folder as Scenario Editor."_s}));
    f.Prompts().Messages.clear();
    f.Prompts().OpenAnswers.push_back(f.Path(u"nation1.brkai"_s));
    frm.NationsPage().edtAIButtonClick();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"Default AI Script must reside in same folder as Scenario Editor."_s}));
    f.Prompts().Messages.clear();
    // A script from the working folder is accepted, and the field keeps the bare name without the
    // path.
    f.Prompts().OpenAnswers.push_back(sub.filePath(u"nation2.brkai"_s));
    frm.NationsPage().edtAIButtonClick();
    EXPECT_EQ(Child<TButtonEdit>(frm.NationsPage(), u"edtAI"_s)->text(), u"nation2.brkai"_s);

    // A scenario that cannot be read leaves the working folder where it was.
    f.Prompts().Messages.clear();
    // The missing file is looked for in the first folder, so an editor that changed folders before
    // reading would be caught here.
    f.Prompts().OpenAnswers.push_back(f.Path(u"Missing.brkscen"_s));
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"File does not exist: Missing.brkscen"_s}));
    EXPECT_EQ(WorkingFolder(), sub.path() + u'/');
}

TEST(MainWindow, LoadReportsUnreadableFiles)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // A folder written in capitals still is the editor's folder; a missing file is an error.
    f.Prompts().Messages.clear();
    f.Prompts().OpenAnswers.push_back(f.Folder().toUpper() + u"/Missing.brkscen"_s);
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"File does not exist: Missing.brkscen"_s}));
    // A failed load does not bring back the former scenario: the name is gone, and nations and
    // alliances are empty. The reinforcement rows remain, but without their nations.
    EXPECT_TRUE(frm.ScenarioFileName().isEmpty());
    EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->count(), 0);
    EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbAlliances"_s)->count(), 0);
    // The kept reinforcements lost their nations with the failed read.
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Text(0),
              u"To <deleted nation> at Raath on Impulse 4"_s);

    // A UTF-16 file is no empty scenario that a save could write over it.
    const QByteArray wide = QByteArrayLiteral("\xFF\xFE" "D\0e\0s\0c\0=\0x\0\r\0\n\0");
    {
        // The braces close the file, which writes out its buffer before the editor reads it.
        QFile file(f.Path(u"Wide.brkscen"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The literal is split after its second escape because D is a hexadecimal digit and would
        // be read as part of it. QByteArrayLiteral keeps the embedded zero bytes, at which a plain
        // C string would end.
        file.write(wide);
    }
    f.Prompts().Messages.clear();
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard); // what the failed read left
    f.Prompts().OpenAnswers.push_back(f.Path(u"Wide.brkscen"_s));
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].startsWith(u"Wide.brkscen is not a scenario file: it holds NUL bytes"_s))
        << f.Prompts().Messages[0].toStdString();
    EXPECT_TRUE(frm.ScenarioFileName().isEmpty());
    QFile file(f.Path(u"Wide.brkscen"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), wide);
}

TEST(MainWindow, SaveAfterAFailedLoadAsksForANameInsteadOfWritingOverTheUnreadFile)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // The nation count is not a number, so the file can be opened but not read as a scenario.
    const QByteArray broken = "MapSet=Aurelia.mapset\r\nNationCount=many\r\n";
    {
        QFile file(f.Path(u"Broken.brkscen"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    f.Prompts().OpenAnswers.push_back(f.Path(u"Broken.brkscen"_s));
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"Broken.brkscen"_s)) << f.Prompts().Messages[0].toStdString();

    // Cancelling is enough here: the test wants to know whether a name was asked for, and an
    // answer taken from the queue proves it.
    f.Prompts().SaveAsAnswers.push_back(QString());
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_TRUE(f.Prompts().SaveAsAnswers.empty()) << "Save did not ask for a name";
    QFile file(f.Path(u"Broken.brkscen"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Had the failed load left its name behind, Save would have replaced this file with what the
    // editor holds after the failure.
    EXPECT_EQ(file.readAll(), broken);
}

TEST(MainWindow, SaveWithoutANameRunsSaveAs)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    // Nothing has been loaded in this test, so there is no name to save under.
    f.Prompts().SaveAsAnswers.push_back(QString());
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_TRUE(f.Prompts().SaveAsAnswers.empty());
    // A cancelled Save As leaves the window without a name, so the next Save asks again.
    EXPECT_TRUE(frm.ScenarioFileName().isEmpty());

    f.Prompts().SaveAsAnswers.push_back(f.Path(u"New.brkscen"_s));
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"Scenario New.brkscen saved"_s}));
    EXPECT_EQ(frm.ScenarioFileName(), u"New.brkscen"_s);
    EXPECT_TRUE(QFile::exists(f.Path(u"New.brkscen"_s)));
    // A save writes two files: the scenario, and a bitmap named after it with Flags added. This
    // holds for a scenario without nations too.
    EXPECT_TRUE(QFile::exists(f.Path(u"NewFlags.bmp"_s)));
}

// The Open dialog lists *.brkscen only: Save As gives every name that ending, and asks before
// replacing a file under the name it made.
TEST(MainWindow, SaveAsGivesTheNameTypedTheScenarioExtension)
{
    // Typed is what the dialog returns, Written the scenario file made of it, Flags the bitmap
    // beside it. The ending is added unless the name has it in some letter case: Plain gets it,
    // Capitals.BRKSCEN does not. The bitmap's name is cut at the first dot, so the .v2 disappears
    // from it.
    const struct
    {
        QString Typed;
        QString Written;
        QString Flags;
    } cases[] = {
        {u"Probe 1941 ölé ü.v2"_s, u"Probe 1941 ölé ü.v2.brkscen"_s, u"Probe 1941 ölé üFlags.bmp"_s},
        {u"Plain"_s, u"Plain.brkscen"_s, u"PlainFlags.bmp"_s},
        {u"Capitals.BRKSCEN"_s, u"Capitals.BRKSCEN"_s, u"CapitalsFlags.bmp"_s},
    };
    for (const auto &c : cases) {
        // A fixture for each name keeps the files of one case from answering for the next or
        // calling for a replace question.
        TEditorFixture f;
        f.LoadSample();
        TfrmMain &frm = f.Frm();
        f.Prompts().SaveAsAnswers.push_back(f.Path(c.Typed));
        Child<QAction>(frm, u"mniSaveAs"_s)->trigger();
        EXPECT_EQ(f.Prompts().Messages, QStringList{u"Scenario "_s + c.Written + u" saved"_s}) << c.Typed.toStdString();
        EXPECT_EQ(frm.ScenarioFileName(), c.Written);
        EXPECT_TRUE(f.Prompts().Confirmations.isEmpty());
        // The folder listing gives the name as it stands on disk; an existence check would accept
        // other letter case on some file systems.
        EXPECT_TRUE(QDir(f.Folder()).entryList({u"*.brkscen"_s}, QDir::Files).contains(c.Written)) << c.Typed.toStdString();
        EXPECT_TRUE(QFile::exists(f.Path(c.Flags))) << c.Typed.toStdString();
        // A file under the typed name exists just when nothing had to be added, so no second file
        // without the ending is left behind.
        EXPECT_EQ(QFile::exists(f.Path(c.Typed)), c.Typed == c.Written) << c.Typed.toStdString();
    }

    // The name made names a file that exists: replaced only when the designer agrees.
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const QString typed = u"Probe 1941 ölé ü.v2"_s;
    // The file is put under the name with the ending, though the dialog will return the one
    // without it: the test for an existing file has to use the finished name.
    QFile::copy(f.Path(QString::fromLatin1(SampleScenario)), f.Path(typed + u".brkscen"_s));
    const QByteArray before = FileBytes(f.Path(typed + u".brkscen"_s));
    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"Replaced"_s);
    f.Prompts().SaveAsAnswers.push_back(f.Path(typed));
    // After No the file, the scenario's name and the message list are as before. The edited text
    // is still in the window, and the second attempt saves it.
    f.Prompts().ConfirmAnswers.push_back(false);
    Child<QAction>(frm, u"mniSaveAs"_s)->trigger();
    EXPECT_EQ(f.Prompts().Confirmations,
              QStringList{QDir::toNativeSeparators(f.Path(typed + u".brkscen"_s)) + u" already exists. Do you want to replace it?"_s});
    EXPECT_EQ(FileBytes(f.Path(typed + u".brkscen"_s)), before);
    EXPECT_EQ(frm.ScenarioFileName(), QString::fromLatin1(SampleScenario));
    EXPECT_TRUE(f.Prompts().Messages.isEmpty());
    f.Prompts().SaveAsAnswers.push_back(f.Path(typed));
    f.Prompts().ConfirmAnswers.push_back(true);
    Child<QAction>(frm, u"mniSaveAs"_s)->trigger();
    EXPECT_TRUE(FileBytes(f.Path(typed + u".brkscen"_s)).contains("Description=Replaced"));
}

// New asks whether the random events, victory conditions and reinforcements come along (No by
// default); kept reinforcements have lost their nations and are dropped with a note. Either
// way the new scenario saves.
TEST(MainWindow, NewScenarioKeepsTheMapAndTheRecordsAskedForAndCanBeSaved)
{
    // Both answers go through the same steps in a fixture of their own; where the results differ,
    // the expected value is taken from keep.
    for (const bool keep : {false, true}) {
        TEditorFixture f;
        f.LoadSample();
        TfrmMain &frm = f.Frm();
        // The pointer is kept to compare identity later: the same object after New means that the
        // zones were not rebuilt, although their owners were reset.
        TBraskZone *raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
        ASSERT_NE(raath, nullptr);
        ASSERT_NE(raath->Owner(), nullptr);

        // OK without a chosen map set.
        f.Prompts().DialogAnswers.push_back(ChooseMapSet(QString()));
        f.Prompts().ConfirmAnswers.push_back(keep);
        Child<QAction>(frm, u"mniNew"_s)->trigger();
        EXPECT_EQ(f.Prompts().Confirmations,
                  QStringList{u"Keep the random events, victory conditions and reinforcements of the current scenario "
                              u"in the new one?"_s});
        EXPECT_EQ(frm.Document().Engine().ZoneByName(u"Raath"_s), raath);
        EXPECT_EQ(raath->Owner(), nullptr);
        EXPECT_EQ(frm.Document().Engine().NationCount(), 0);
        EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->count(), 0);
        EXPECT_EQ(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)->count(), 0);
        EXPECT_EQ(Texts(Child<QComboBox>(frm.NationsPage(), u"cmbAlliance"_s)), QStringList({u"-None-"_s}));
        EXPECT_EQ(frm.StatusText(1), QString()) << "the map set is loaded";
        EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Count(), keep ? 5 : 0)
            << keep;
        EXPECT_EQ(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Count(), keep ? 4 : 0)
            << keep;
        // Reinforcements go even when the answer was Yes, because they need a nation and the new
        // scenario has none. The status bar counts the sample's four; after No there is no note.
        EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Count(), 0) << keep;
        EXPECT_EQ(frm.statusBar()->currentMessage(),
                  keep ? u"4 reinforcement(s) dropped: their nations are not in the new scenario"_s : QString());
        EXPECT_FALSE(frm.IsModified());

        // Choosing the loaded map set again does not reload it.
        f.Prompts().DialogAnswers.push_back(ChooseMapSet(u"Aurelia.mapset"_s));
        // The question comes up again when records were kept in the first round. After No the
        // three lists are empty and there is nothing to ask about, so no answer is queued.
        if (keep)
            f.Prompts().ConfirmAnswers.push_back(true);
        Child<QAction>(frm, u"mniNew"_s)->trigger();
        EXPECT_EQ(frm.Document().Engine().ZoneByName(u"Raath"_s), raath);

        // The new scenario has no file name: Save asks for one instead of writing over the
        // file last loaded, and writes it.
        EXPECT_EQ(frm.ScenarioFileName(), QString());
        // Read before the save, because the new scenario must not touch the file that was loaded
        // last.
        const QByteArray before = FileBytes(f.Path(QString::fromLatin1(SampleScenario)));
        f.Prompts().SaveAsAnswers.push_back(f.Path(u"Fresh.brkscen"_s));
        Child<QAction>(frm, u"mniSave"_s)->trigger();
        EXPECT_EQ(f.Prompts().Messages, QStringList({u"Scenario Fresh.brkscen saved"_s})) << keep;
        EXPECT_EQ(FileBytes(f.Path(QString::fromLatin1(SampleScenario))), before);
        const QString saved = QString::fromLatin1(FileBytes(f.Path(u"Fresh.brkscen"_s)));
        EXPECT_TRUE(saved.contains(u"NationCount=0"_s));
        // A kept victory condition is written with the nation's name, so it can still say Valdoria
        // although the new scenario has no nations.
        EXPECT_EQ(saved.contains(u"VictoryCondition=Valdoria~1~0~Valdoria~10~"_s), keep);
        EXPECT_FALSE(saved.contains(u"Reinforcement="_s));
    }
}

// The folder check of the editor, replaced for a test: the suite may run as a user whom
// permission bits do not stop.
class TReadOnlyFolder
{
public:
    // While the object lives, the folder check answers false for this one folder and true for
    // others, including folders below it. Separators and the closing slash are made alike on both
    // sides, so a path matches with or without the slash.
    explicit TReadOnlyFolder(const QString &folder) : m_folder(QDir::fromNativeSeparators(folder))
    {
        if (!m_folder.endsWith(u'/'))
            m_folder += u'/';
        // Installed after m_folder is complete. The function reaches the folder through this, so
        // it may be used as long as the object exists.
        SetFolderWriteCheck([this](const QString &path) {
            QString checked = QDir::fromNativeSeparators(path);
            if (!checked.endsWith(u'/'))
                checked += u'/';
            return checked != m_folder;
        });
    }
    // An empty function takes the replacement out again; without this, later tests would call a
    // check that refers to a destroyed object.
    ~TReadOnlyFolder() { SetFolderWriteCheck({}); }
    // A copy would remove the check when it is destroyed, while the first object still counts on
    // it.
    TReadOnlyFolder(const TReadOnlyFolder &) = delete;
    TReadOnlyFolder &operator=(const TReadOnlyFolder &) = delete;

private:
    QString m_folder;
};

// A scenario opened from a folder that cannot be written says so; Save takes a name in
// another folder, which gets the map set and the files the scenario names, after a question,
// and becomes the working folder.
TEST(MainWindow, AScenarioOfAReadOnlyFolderIsSavedInAnotherWithTheFilesItNames)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    QDir(f.Folder()).mkdir(u"locked"_s);
    QDir(f.Folder()).mkdir(u"mine"_s);
    const QString locked = f.Path(u"locked"_s) + u'/';
    const QString mine = f.Path(u"mine"_s) + u'/';
    // Listing files alone leaves out the two folders just made.
    for (const QString &name : QDir(f.Folder()).entryList(QDir::Files))
        QFile::copy(f.Path(name), locked + name);
    // A file of that name in the target stays as it is and is not copied.
    {
        QFile own(mine + u"nation2.brkai"_s);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("own script\n");
    }
    // The replacement has to stand before the load, which looks at the folder and warns. The
    // status label starts hidden, so its later appearance comes from that load.
    const TReadOnlyFolder readOnly(locked);
    ASSERT_TRUE(Child<QLabel>(frm, u"statusReadOnly"_s)->isHidden());

    f.Prompts().OpenAnswers.push_back(locked + QString::fromLatin1(SampleScenario));
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages,
              QStringList{u"The folder "_s + QDir::toNativeSeparators(locked)
                          + u" cannot be written: Save Scenario will not work there. Save Scenario As saves the "
                            u"scenario in another folder and copies the map set and the files the scenario names along."_s});
    // The load succeeds in spite of the warning: the locked folder becomes the working folder, and
    // the label is shown until the scenario moves to another one.
    EXPECT_FALSE(Child<QLabel>(frm, u"statusReadOnly"_s)->isHidden());
    EXPECT_EQ(WorkingFolder(), locked);
    f.Prompts().Messages.clear();

    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"Mine now"_s);
    // The order is that of the question: the map set with its bitmaps, then flag and script nation
    // by nation, then the event bitmaps. nation2.brkai is left out because the target folder
    // already has one.
    const QStringList copied{u"Aurelia.mapset"_s, u"AureliaA1.bmp"_s, u"AureliaA2.bmp"_s, u"AureliaB1.bmp"_s,
                             u"AureliaB2.bmp"_s,  u"flag1.bmp"_s,     u"nation1.brkai"_s, u"flag2.bmp"_s,
                             u"flag3.bmp"_s,      u"nation3.brkai"_s, u"flag4.bmp"_s,     u"nation4.brkai"_s,
                             u"flag5.bmp"_s,      u"nation5.brkai"_s, u"event1.bmp"_s,    u"event2.bmp"_s,
                             u"event3.bmp"_s,     u"event4.bmp"_s};
    const QString question = u"The scenario uses these files of "_s + QDir::toNativeSeparators(locked) + u", which are not in "_s
                           + QDir::toNativeSeparators(mine) + u":\n\n"_s + copied.join(u'\n')
                           + u"\n\nCopy them there and work in that folder?"_s;

    // No: nothing is copied or written, and the scenario stays where it was.
    f.Prompts().SaveAsAnswers.push_back(mine + u"Mine"_s);
    f.Prompts().ConfirmAnswers.push_back(false);
    // Save asks for a name although the scenario has one, since its own folder cannot be written.
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Confirmations, QStringList{question});
    EXPECT_EQ(QDir(mine).entryList(QDir::Files), QStringList{u"nation2.brkai"_s});
    EXPECT_EQ(WorkingFolder(), locked);
    EXPECT_TRUE(frm.IsModified());

    // A target that cannot be written either is refused before anything is asked.
    f.Prompts().Confirmations.clear();
    // No answer for the copy question is queued: the folder check has to stop the save before it
    // gets that far.
    f.Prompts().SaveAsAnswers.push_back(locked + u"Mine"_s);
    Child<QAction>(frm, u"mniSaveAs"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"The folder "_s + QDir::toNativeSeparators(locked)
                                                + u" cannot be written. Choose another folder to save the scenario in."_s});
    EXPECT_TRUE(f.Prompts().Confirmations.isEmpty());
    f.Prompts().Messages.clear();

    // Yes: the files are copied and the scenario is saved there, which is the folder from now on.
    const QByteArray lockedScenario = FileBytes(locked + QString::fromLatin1(SampleScenario));
    f.Prompts().SaveAsAnswers.push_back(mine + u"Mine"_s);
    f.Prompts().ConfirmAnswers.push_back(true);
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Scenario Mine.brkscen saved"_s});
    QStringList expected = copied;
    // Besides the 18 copied files the target holds its own script, the scenario and the flags
    // bitmap, 21 in all. Both lists are sorted before they are compared, so the order of listing
    // does not matter.
    expected << u"nation2.brkai"_s << u"Mine.brkscen"_s << u"MineFlags.bmp"_s;
    expected.sort();
    QStringList written = QDir(mine).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, expected);
    for (const QString &name : copied)
        EXPECT_EQ(FileBytes(mine + name), FileBytes(locked + name)) << name.toStdString();
    // The script that was there first still has the content written above, although the locked
    // folder has a file of the same name.
    EXPECT_EQ(FileBytes(mine + u"nation2.brkai"_s), QByteArray("own script\n"));
    EXPECT_EQ(FileBytes(locked + QString::fromLatin1(SampleScenario)), lockedScenario);
    // The move covers the editor's working folder and the current directory of the process, which
    // have to stay in step.
    EXPECT_EQ(WorkingFolder(), mine);
    EXPECT_EQ(QDir::currentPath(), QDir(mine).canonicalPath());
    EXPECT_TRUE(Child<QLabel>(frm, u"statusReadOnly"_s)->isHidden());
    EXPECT_FALSE(frm.IsModified());

    // Save writes there without a question, and the copy loads with its map set.
    f.Prompts().Messages.clear();
    // No answers are queued this time: scenario, map set and named files now lie together in a
    // folder that can be written.
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Scenario Mine.brkscen saved"_s});
    f.Prompts().Messages.clear();
    // Loading without a message, with five nations and with zones on the map, shows that the new
    // folder can do without the locked one.
    ASSERT_TRUE(frm.LoadScenarioPath(mine + u"Mine.brkscen"_s));
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u" | "_s).toStdString();
    EXPECT_EQ(frm.Document().Engine().Description(), u"Mine now"_s);
    EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->count(), 5);
    EXPECT_GT(frm.Document().Engine().ZoneCount(), 0);
}

// Deletes the sample's nation Valdoria as Delete Selected Nation does; the first
// reinforcement of the sample is Valdoria's.
void DeleteValdoria(TfrmMain &frm)
{
    // The deletion goes through the document and not straight to the engine, so the window's lists
    // follow. Call it once, with the sample loaded, as the nation is looked up by name.
    frm.Document().DeleteNation(frm.Document().Engine().NationByName(u"Valdoria"_s));
}

TEST(MainWindow, DeletedNationsReinforcementsAreMarkedAndRefusedBySave)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    DeleteValdoria(frm);
    EXPECT_EQ(Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)),
              QStringList({u"Kestria"_s, u"Lunesse"_s, u"Ostmark"_s, u"Pelagia"_s}));
    EXPECT_EQ(Texts(Child<QListWidget>(frm.SpecifyForcesForm(), u"lbForcesNations"_s)),
              Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)));
    // The reinforcement is not deleted with its nation. Its row stays, marked, while the row of
    // another nation is unchanged.
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Text(0),
              u"To <deleted nation> at Raath on Impulse 4"_s);
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Text(1),
              u"To Kestria at Moraska on Impulse 5"_s);

    const QByteArray before = FileBytes(f.Path(QString::fromLatin1(SampleScenario)));
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    // One reinforcement without a nation stops the whole save, and the message points to it by
    // zone and impulse. The file is compared next to show that the check came before any writing.
    EXPECT_EQ(f.Prompts().Messages[0], u"The scenario cannot be saved: reinforcement at Raath on impulse 4 has no nation"
                                       u"\n\nNothing was written."_s);
    EXPECT_EQ(FileBytes(f.Path(QString::fromLatin1(SampleScenario))), before);
    EXPECT_TRUE(frm.IsModified());
}

TEST(MainWindow, RenamedNationKeepsItsPlaceInTheSortedLists)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TNation *kestria = frm.Document().Engine().NationByName(u"Kestria"_s);
    // The change is handed over as a function, so the document makes it itself and the lists can
    // follow.
    frm.Document().ApplyNation(kestria, [&] { kestria->SetName(u"Zorland"_s); });
    // Zorland stays in front, where Kestria stood; sorting again would put it last.
    EXPECT_EQ(Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)),
              QStringList({u"Zorland"_s, u"Lunesse"_s, u"Ostmark"_s, u"Pelagia"_s, u"Valdoria"_s}));
    EXPECT_EQ(Texts(Child<QComboBox>(frm.MapPage(), u"cmbOriginalOwner"_s)),
              Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)));
    EXPECT_EQ(Texts(Child<QListWidget>(frm.SpecifyForcesForm(), u"lbForcesNations"_s)),
              Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)));
    EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->item(1)->text(), u"Zorland"_s);
    // A new nation goes where the sorted lists put it, at the same place in all three.
    TNation *added = frm.Document().CreateNation([](TNation &nation) { nation.SetName(u"Mirelia"_s); });
    // The place is looked up and not written down, because the rename has left the list out of
    // order and a sorted insert has no obvious place in it. What counts is that the three lists
    // agree.
    const int at = NationLists::IndexOf(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s), added);
    ASSERT_GE(at, 0);
    EXPECT_EQ(NationLists::NationAt(Child<QComboBox>(frm.MapPage(), u"cmbOriginalOwner"_s), at), added);
    EXPECT_EQ(NationLists::NationAt(Child<QListWidget>(frm.SpecifyForcesForm(), u"lbForcesNations"_s), at), added);
    EXPECT_EQ(Texts(Child<QComboBox>(frm.MapPage(), u"cmbOriginalOwner"_s)),
              Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)));
    EXPECT_EQ(Texts(Child<QListWidget>(frm.SpecifyForcesForm(), u"lbForcesNations"_s)),
              Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)));
    // The nations page is in scenario order, so the new nation comes last: row 5, after rows 0 to
    // 4.
    EXPECT_EQ(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->item(5)->text(), u"Mirelia"_s);
}

// The values serve as an index into the table of names below, so both have to keep the same order.
enum class Command { Exit, New, Load };

// One pairing of a command with an answer to the unsaved changes question. Proceeds tells whether
// the command then goes on.
struct UnsavedCase
{
    Command Which;
    TSaveAnswer Answer;
    bool Proceeds;
};

// Builds the test name from the two enum values: New and Discard give NewDiscard. The second table
// relies on TSaveAnswer counting Save, Discard, Cancel from 0. GoogleTest needs these names to be
// unique and free of spaces and punctuation.
std::string UnsavedCaseName(const testing::TestParamInfo<UnsavedCase> &param)
{
    static const char *const commands[] = {"Exit", "New", "Load"};
    static const char *const answers[] = {"Save", "Discard", "Cancel"};
    return std::string(commands[int(param.param.Which)]) + answers[int(param.param.Answer)];
}

// The class adds nothing of its own; it gives the parameterized tests their suite name and
// parameter type.
class UnsavedChanges : public testing::TestWithParam<UnsavedCase>
{
};

// Runs one command with unsaved text in the window. Whether it went on is measured in a way that
// suits the command: the window has closed, or the dialog behind the question has taken its queued
// answer.
TEST_P(UnsavedChanges, AreSavedDiscardedOrKeptAsAnswered)
{
    const UnsavedCase c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"Changed"_s);
    ASSERT_TRUE(frm.IsModified());
    f.Prompts().SaveAnswers.push_back(c.Answer);
    bool proceeded = false;
    switch (c.Which) {
    case Command::Exit:
        // A window that had not been shown would be invisible already and would pass for closed.
        frm.show();
        Child<QAction>(frm, u"mniExit"_s)->trigger();
        proceeded = !frm.isVisible();
        break;
    case Command::New:
        // These two answers are for dialogs behind the save question, so after Cancel they are
        // still queued. That is why the queue is read first and cleared afterwards.
        f.Prompts().DialogAnswers.push_back(ChooseMapSet(QString()));
        f.Prompts().ConfirmAnswers.push_back(false); // the records are not kept
        Child<QAction>(frm, u"mniNew"_s)->trigger();
        proceeded = f.Prompts().DialogAnswers.empty();
        f.Prompts().DialogAnswers.clear();
        f.Prompts().ConfirmAnswers.clear();
        break;
    case Command::Load:
        // The same file is loaded again: after Save it holds the changed text, after Discard the
        // former one.
        f.Prompts().OpenAnswers.push_back(f.Path(QString::fromLatin1(SampleScenario)));
        Child<QAction>(frm, u"mniLoad"_s)->trigger();
        proceeded = f.Prompts().OpenAnswers.empty();
        f.Prompts().OpenAnswers.clear();
        break;
    }
    EXPECT_EQ(f.Prompts().SaveQuestions, 1);
    EXPECT_EQ(proceeded, c.Proceeds);
    // The description is expected on the first line of the file. Both line endings are accepted,
    // so the check does not depend on which one the save uses.
    const bool savedToFile = QString::fromLatin1(FileBytes(f.Path(QString::fromLatin1(SampleScenario))))
                                 .startsWith(u"Description=Changed\r\n"_s)
                          || QString::fromLatin1(FileBytes(f.Path(QString::fromLatin1(SampleScenario))))
                                 .startsWith(u"Description=Changed\n"_s);
    // Discard goes on without writing and Cancel stops, so the file holds the new text after Save
    // alone.
    EXPECT_EQ(savedToFile, c.Answer == TSaveAnswer::Save);
    // Nothing is asked when nothing changed since then.
    if (c.Proceeds && c.Which != Command::Exit) {
        // The counter starts again at 0, and the New dialog is cancelled because the question
        // would have come before it. Exit is left out, as its window is closed.
        f.Prompts().SaveQuestions = 0;
        f.Prompts().DialogAnswers.push_back([](QDialog *) { return false; });
        Child<QAction>(frm, u"mniNew"_s)->trigger();
        EXPECT_EQ(f.Prompts().SaveQuestions, 0);
    }
}

// Three commands times three answers make nine tests; Cancel is the answer that stops a command.
// The first argument becomes a prefix, as in Commands/UnsavedChanges.
INSTANTIATE_TEST_SUITE_P(Commands, UnsavedChanges,
                         testing::Values(UnsavedCase{Command::Exit, TSaveAnswer::Save, true},
                                         UnsavedCase{Command::Exit, TSaveAnswer::Discard, true},
                                         UnsavedCase{Command::Exit, TSaveAnswer::Cancel, false},
                                         UnsavedCase{Command::New, TSaveAnswer::Save, true},
                                         UnsavedCase{Command::New, TSaveAnswer::Discard, true},
                                         UnsavedCase{Command::New, TSaveAnswer::Cancel, false},
                                         UnsavedCase{Command::Load, TSaveAnswer::Save, true},
                                         UnsavedCase{Command::Load, TSaveAnswer::Discard, true},
                                         UnsavedCase{Command::Load, TSaveAnswer::Cancel, false}),
                         UnsavedCaseName);

TEST(MainWindow, RefusedSaveKeepsTheWindowOpen)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // The deletion leaves a reinforcement without a nation, so the Save chosen at the question is
    // refused. The exit has to stop then, or the changes would be lost with the window.
    DeleteValdoria(frm);
    frm.show();
    f.Prompts().SaveAnswers.push_back(TSaveAnswer::Save);
    Child<QAction>(frm, u"mniExit"_s)->trigger();
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(f.Prompts().Messages.size(), 1);
}

} // namespace

namespace {

// Save keeps the version it replaces as <name>.brkscen.bak; a refused save touches neither.
TEST(MainWindow, SaveKeepsThePreviousVersionBesideTheScenario)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const QString scenario = f.Path(QString::fromLatin1(SampleScenario));
    const QString backup = scenario + u".bak"_s;
    // Read before the first save, because these are the bytes expected in the backup afterwards.
    const QByteArray original = FileBytes(scenario);
    TBraskZone *raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
    // Raising the value by 1 makes the new file differ from the old one; with equal bytes the
    // backup could not be told from the scenario.
    frm.Document().ChangeZones(u"Change zone Raath"_s, {raath}, [&] { raath->SetValue(raath->Value() + 1); });
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Scenario Aurelia1940.brkscen saved"_s});
    f.Prompts().Messages.clear();
    EXPECT_EQ(FileBytes(backup), original);
    const QByteArray saved = FileBytes(scenario);
    EXPECT_NE(saved, original);

    frm.Document().DeleteNation(
        frm.Document().Engine().NationByName(u"Valdoria"_s)); // its reinforcement cannot be written
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].endsWith(u"Nothing was written."_s));
    f.Prompts().Messages.clear();
    EXPECT_EQ(FileBytes(scenario), saved);
    // The backup still holds the first version. A refused save that made its backup before
    // checking would have put the second version there, and the first would be lost.
    EXPECT_EQ(FileBytes(backup), original);
}

} // namespace
