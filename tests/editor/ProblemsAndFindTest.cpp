// The Problems dock (what the scenario check finds in the open scenario, after every edit) and
// the find box over zone and nation names.

#include "EditorTestSupport.h"

#include "editor/FindBox.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/ProblemsChecker.h"
#include "editor/ProblemsDock.h"
#include "editor/GeneralInfoPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/VictoryConditionsGroup.h"
#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/ScenarioCheck.h"
#include "model/text/MyUtils.h"
#include "model/Nation.h"
#include "tools/generator/ScenarioLoader.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs the editor window against a sample scenario and checks that each edit's problems reach the
// dock and that entries and found names lead to the right page. An edit goes through the document,
// the checker looks at the result, and the dock and the status label show what it found. The
// fixture class records the entries present after loading, so a test can ask for just what its own
// edits added. A test must wait for the checker after editing and before reading entries. Other
// tests build their own window or a dock alone, where state must start fresh or the window must be
// shown.
class ProblemsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        f.LoadSample();
        // The check that the load starts has to finish first, or the baseline below could be taken
        // before its entries arrive, and Added would then count them as the test's own.
        Settle();
        before = Entries();
    }
    TfrmMain &frm() { return f.Frm(); }
    TScenarioDocument &doc() { return f.Frm().Document(); }
    // Every read of the entries after an edit relies on this wait. It returns void because
    // ASSERT_TRUE leaves its function without a value.
    void Settle() { ASSERT_TRUE(frm().ProblemsChecker().WaitForIdle()); }
    // Keeps the order of the dock's entries, since RowOf turns a position in this list into a row
    // of the dock's list view.
    QStringList Entries()
    {
        QStringList texts;
        for (const TProblemsDock::TEntry &entry : f.Frm().ProblemsDock().Entries())
            texts << entry.Text;
        return texts;
    }
    // Subtracts the baseline one occurrence at a time, so a second copy of an old entry still
    // counts as new: a baseline of A against A, A, B leaves A, B. What remains keeps the dock's
    // order, which lets tests check it by index.
    QStringList Added()
    {
        QStringList added = Entries();
        for (const QString &text : before)
            added.removeOne(text);
        return added;
    }
    // Gives the first entry that begins with the text, or -1 when there is none. Callers check for
    // -1 before they build a model index from it.
    int RowOf(const QString &start)
    {
        const QStringList texts = Entries();
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].startsWith(start))
                return i;
        return -1;
    }

    // googletest makes a new fixture object for each test, so each gets its own window and
    // document, and no edit carries over.
    TEditorFixture f;
    // The entries as they stood after the load, filled once in SetUp and subtracted by Added.
    QStringList before;
};

TEST_F(ProblemsTest, EachEditIsCheckedAndUndoTakesItsProblemAway)
{
    // The sample has to be free of problems here, because the label counts everything listed and
    // not only what the edits add.
    EXPECT_TRUE(before.isEmpty()) << before.join(u'\n').toStdString();
    EXPECT_EQ(Child<QLabel>(frm(), u"statusProblems"_s)->text(), u"No problems"_s);

    TVictoryCondition *condition = doc().VictoryConditions[0];
    // The change is made inside the callback handed to the document, which makes it one step on
    // the undo stack. The two undo calls below depend on there being one step for each edit.
    doc().ApplyVictoryCondition(condition, u"Apply changes to victory condition"_s, [&] { condition->AppliesTo = u"Nowhere"_s; });
    TBraskZone *raath = frm().Document().Engine().ZoneByName(u"Raath"_s);
    doc().ChangeZones(u"Change zone Raath"_s, {raath}, [&] { raath->SetOwner(nullptr); });
    // One wait after both edits is enough: the entries read next come from a check that saw the
    // two changes together.
    Settle();
    const QStringList added = Added();
    ASSERT_EQ(added.size(), 2) << added.join(u'\n').toStdString();
    // The entries are compared by position, so this also fixes the order: the victory condition
    // comes before the zone although both were found by the same check.
    EXPECT_TRUE(added[0].startsWith(u"Victory condition "_s)) << added[0].toStdString();
    EXPECT_TRUE(added[0].contains(u"\"Nowhere\" names no nation"_s)) << added[0].toStdString();
    EXPECT_EQ(added[1], u"Zone Raath: Zone Raath, Capital: a zone without an owner cannot be a capital"
                        u" (a save would refuse this)"_s);
    // Both entries count as problems but only the zone without an owner is an error; the unknown
    // nation name is a warning. That gives 2 and 1.
    EXPECT_EQ(Child<QLabel>(frm(), u"statusProblems"_s)->text(), u"2 problem(s), 1 error(s)"_s);

    // Undo runs backwards, so the zone gets its owner back first and the victory condition its
    // nation second.
    doc().UndoStack()->undo();
    doc().UndoStack()->undo();
    Settle();
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Child<QLabel>(frm(), u"statusProblems"_s)->text(), u"No problems"_s);
}

TEST_F(ProblemsTest, ADoubleClickGoesToTheRecordOrTheZone)
{
    // The event at index 2 is used so that the row selected later, also 2, cannot be mistaken for
    // a list that simply starts at its first row.
    TRandomEvent *event = doc().RandomEvents[2];
    doc().ApplyRandomEvent(event, u"Apply changes to random event"_s, [&] {
        event->Affects = 1;
        event->AffectsTarget = u"Atlantis"_s;
    });
    TBraskZone *raath = frm().Document().Engine().ZoneByName(u"Raath"_s);
    doc().ChangeZones(u"Change zone Raath"_s, {raath}, [&] { raath->SetOwner(nullptr); });
    Settle();

    QAbstractItemView *list = Child<QAbstractItemView>(frm().ProblemsDock(), u"lbProblems"_s);
    const int eventRow = RowOf(u"Random event "_s + event->Title);
    ASSERT_GE(eventRow, 0) << Entries().join(u'\n').toStdString();
    // Emits the view's signal directly, which tests what the window does with an activated entry.
    // Real mouse and key input is covered by the test of the dock on its own.
    Q_EMIT list->activated(list->model()->index(eventRow, 0));
    EXPECT_EQ(Child<QTabWidget>(frm(), u"PageControl1"_s)->currentWidget(), &frm().EventsPage());
    EXPECT_EQ(Child<TRecordListBox<TRandomEvent>>(frm().EventsPage(), u"lbRandomEvent"_s)->SelectedRow(), 2);
    EXPECT_EQ(Child<QLineEdit>(frm().EventsPage(), u"edtTarget1"_s)->text(), u"Atlantis"_s) << "the event is shown";

    const int zoneRow = RowOf(u"Zone Raath"_s);
    ASSERT_GE(zoneRow, 0);
    Q_EMIT list->activated(list->model()->index(zoneRow, 0));
    EXPECT_EQ(Child<QTabWidget>(frm(), u"PageControl1"_s)->currentWidget(), &frm().MapPage());
    EXPECT_EQ(frm().SelectedZone(), raath);
    // Going from one page to another must not have asked or told the user anything.
    EXPECT_TRUE(f.Prompts().Messages.isEmpty());
}

// A double-click on any entry goes to the record it is about, whatever its kind.
TEST_F(ProblemsTest, ADoubleClickOnEveryKindOfEntryGoesToItsRecord)
{
    const struct
    {
        // Names the case in failure messages, as all cases share the same expectations.
        const char *Kind;
        // Takes the window as a parameter because the table is built before any window exists, and
        // each case is run on a new one.
        std::function<void(TfrmMain &)> Make; // makes the problem
        // An empty string means the entry is searched for by other marks, as the general case
        // needs.
        QString Entry;                        // the start of its entry
        std::function<QWidget *(TfrmMain &)> Page;
        // For a page with a list this is its selected row; a case without one returns a number of
        // its own to compare with ExpectedRow.
        std::function<int(TfrmMain &)> Row;   // the row selected there
        int ExpectedRow;
    } cases[] = {
        {"nation",
         [](TfrmMain &frm) {
             // A character that a Windows-1252 file cannot hold.
             TNation *pelagia = frm.Document().Engine().NationByName(u"Pelagia"_s);
             // The escape takes exactly four hex digits, so the n after it is a letter of its own:
             // the text is Pelagi, the one foreign character, then n.
             frm.Document().ApplyNation(pelagia, [&] { pelagia->SetPossessive(u"Pelagi\u4E2Dn"_s); });
         },
         u"Nation Pelagia: "_s, [](TfrmMain &frm) -> QWidget * { return &frm.NationsPage(); },
         [](TfrmMain &frm) { return Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->currentRow(); }, 4},
        {"zone",
         [](TfrmMain &frm) {
             // The map has no list row to read, so this case's Row turns the selection into a
             // number: 1 when Raath is the selected zone, 0 otherwise, with 1 expected.
             TBraskZone *raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
             frm.Document().ChangeZones(u"Change zone Raath"_s, {raath}, [&] { raath->SetOwner(nullptr); });
         },
         u"Zone Raath: "_s, [](TfrmMain &frm) -> QWidget * { return &frm.MapPage(); },
         [](TfrmMain &frm) { return frm.SelectedZone() == frm.Document().Engine().ZoneByName(u"Raath"_s) ? 1 : 0; }, 1},
        {"random event",
         [](TfrmMain &frm) {
             // Index 2 is the event titled Event 3, so the entry's text counts from one while the
             // expected row counts from zero.
             TRandomEvent *event = frm.Document().RandomEvents[2];
             frm.Document().ApplyRandomEvent(event, u"Event"_s, [&] {
                 event->Affects = 1;
                 event->AffectsTarget = u"Atlantis"_s;
             });
         },
         u"Random event Event 3: "_s, [](TfrmMain &frm) -> QWidget * { return &frm.EventsPage(); },
         [](TfrmMain &frm) {
             return Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->SelectedRow();
         },
         2},
        {"victory condition",
         [](TfrmMain &frm) {
             // Breaks Target, where the undo test breaks AppliesTo, so both name fields of a
             // victory condition are seen to lead to an entry.
             TVictoryCondition *condition = frm.Document().VictoryConditions[1];
             frm.Document().ApplyVictoryCondition(condition, u"Condition"_s, [&] { condition->Target = u"Nowhere"_s; });
         },
         u"Victory condition "_s, [](TfrmMain &frm) -> QWidget * { return &frm.GeneralPage(); },
         [](TfrmMain &frm) {
             return Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->SelectedRow();
         },
         1},
        {"reinforcement of a deleted nation",
         [](TfrmMain &frm) { frm.Document().DeleteNation(frm.Document().Engine().NationByName(u"Valdoria"_s)); },
         u"Reinforcement To <deleted nation> at Raath on Impulse 4: "_s,
         [](TfrmMain &frm) -> QWidget * { return &frm.ReinforcementsPage(); },
         [](TfrmMain &frm) {
             // The entry can no longer name the nation, so the record has to be found without it.
             // Row 0 is the first reinforcement, the one at Raath.
             return Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->SelectedRow();
         },
         0},
        {"reinforcement in no zone",
         [](TfrmMain &frm) {
             // The start looked for names no nation or zone, so the first reinforcement entry is
             // taken; it must lead to row 2, the record changed here.
             TReinforcement *reinforcement = frm.Document().Reinforcements[2];
             frm.Document().ApplyReinforcement(reinforcement, u"Reinforcement"_s, [&] { reinforcement->ZoneName = u"Atlantis"_s; });
         },
         u"Reinforcement To "_s, [](TfrmMain &frm) -> QWidget * { return &frm.ReinforcementsPage(); },
         [](TfrmMain &frm) {
             return Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->SelectedRow();
         },
         2},
        {"general",
         [](TfrmMain &frm) {
             // A line break in the description makes the problem. There is no record to select, so
             // Row and ExpectedRow are both 0 and the page is what this case really checks.
             frm.Document().ApplyGeneralInfo([&] { frm.Document().Engine().SetDescription(u"two\nlines"_s); });
         },
         QString(), [](TfrmMain &frm) -> QWidget * { return &frm.GeneralPage(); }, [](TfrmMain &) { return 0; }, 0},
    };
    // A new window for each case keeps the problem made by one from being listed, and perhaps
    // matched, in the next.
    for (const auto &c : cases) {
        TEditorFixture fx;
        fx.LoadSample();
        TfrmMain &window = fx.Frm();
        // The check of the load must be over before the problem is made, so that the second wait
        // is for the check of the edit.
        ASSERT_TRUE(window.ProblemsChecker().WaitForIdle());
        c.Make(window);
        ASSERT_TRUE(window.ProblemsChecker().WaitForIdle());
        const QList<TProblemsDock::TEntry> &entries = window.ProblemsDock().Entries();
        int row = -1;
        // Stops at the first match, since row is no longer negative then. The conditional binds
        // looser than the && inside it: without an Entry, the text must mention Description and
        // the record must not be a zone.
        for (int i = 0; i < entries.size() && row < 0; ++i)
            if (c.Entry.isEmpty() ? entries[i].RecordKind != u"Zone"_s && entries[i].Text.contains(u"Description"_s)
                                  : entries[i].Text.startsWith(c.Entry))
                row = i;
        QStringList texts;
        for (const TProblemsDock::TEntry &entry : entries)
            texts << entry.Text;
        // An expectation followed by continue, not an assertion, so one missing entry is reported
        // with the full list and the remaining cases still run.
        EXPECT_GE(row, 0) << c.Kind << ":\n" << texts.join(u'\n').toStdString();
        if (row < 0)
            continue;
        // Start from a page that is none of theirs.
        window.ShowPage(window.ResearchPage());
        QAbstractItemView *list = Child<QAbstractItemView>(window.ProblemsDock(), u"lbProblems"_s);
        Q_EMIT list->activated(list->model()->index(row, 0));
        EXPECT_EQ(Child<QTabWidget>(window, u"PageControl1"_s)->currentWidget(), c.Page(window)) << c.Kind;
        EXPECT_EQ(c.Row(window), c.ExpectedRow) << c.Kind;
        EXPECT_TRUE(fx.Prompts().Messages.isEmpty()) << c.Kind;
    }
}

// The check of the file as loaded finds what the load changed; the dock opens with it once,
// keeps it listed (once) while the scenario is edited, and drops it when the scenario is saved.
// The dock on its own, as a user works it: a double-click on an entry, or Return on the
// current one, asks to go to what the entry is about, a map set entry to its zones.
TEST(ProblemsDock, ADoubleClickOrReturnOnAnEntryAsksToGoToIt)
{
    // No editor fixture is made here, and Qt needs an application object before the first widget
    // is constructed.
    EnsureApplication();
    TProblemsDock dock;
    QStringList asked;
    QObject::connect(&dock, &TProblemsDock::GoTo, &dock, [&](const QString &kind, int index, const QString &name) {
        asked << kind + u' ' + QString::number(index) + u' ' + name;
    });
    // Entries of the map set kind go out by this second signal, which carries a list of zones
    // where GoTo carries one kind, index and name. Both write to the same list, so the order
    // between them can be checked.
    QObject::connect(&dock, &TProblemsDock::GoToMapSet, &dock,
                     [&](const QStringList &zones) { asked << u"MapSet "_s + zones.join(u','); });
    // The index and name of an entry come back unchanged in GoTo: the first gives "Zone -1 Raath",
    // where -1 stands for having no index, and the second "RandomEvent 2 Plague".
    dock.ShowEntries({{u"Zone Raath: Owner: no nation"_s, true, u"Zone"_s, -1, u"Raath"_s, {}},
                      {u"Random event Plague: a warning"_s, false, u"RandomEvent"_s, 2, u"Plague"_s, {}},
                      {u"Map set: Raath and Armont cross"_s, true, TProblemsDock::MapSetKind.toString(), -1, QString(),
                       {u"Raath"_s, u"Armont"_s}}});
    dock.resize(400, 200);
    dock.show();
    // The rows need a laid-out, visible view before their rectangles can be clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    auto *list = Child<QAbstractItemView>(dock, u"lbProblems"_s);
    // A double-click as the window system delivers it: a click, then the second press.
    const auto doubleClick = [&](int row) {
        // visualRect gives viewport coordinates, so the mouse events below go to the viewport and
        // not to the list widget itself.
        const QPoint centre = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    };
    doubleClick(1);
    doubleClick(2);
    list->setFocus();
    // Return acts on the current entry, which the clicks above left elsewhere, so row 0 is made
    // current first.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // Rows 1, 2 and 0 in the order they were worked. Exactly three requests also shows that the
    // single click before each double-click asked for nothing.
    EXPECT_EQ(asked, QStringList({u"RandomEvent 2 Plague"_s, u"MapSet Raath,Armont"_s, u"Zone -1 Raath"_s}));

    // Entries shown anew replace the old ones; a double-click goes by the new ones.
    asked.clear();
    dock.ShowEntries({{u"Victory condition 1: a warning"_s, false, u"VictoryCondition"_s, 0, QString(), {}}});
    ASSERT_EQ(list->model()->rowCount(), 1);
    doubleClick(0);
    // The entry has no name, so the text ends in the space that the handler puts after the index.
    EXPECT_EQ(asked, QStringList({u"VictoryCondition 0 "_s}));
}

TEST(ProblemsOfTheLoad, AreShownOnceAfterTheLoadAndListedUntilTheSave)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    // The Nation lines before NationCount: the stance tables they get are too short.
    QStringList lines = QString::fromLatin1(FileBytes(f.Path(QString::fromLatin1(SampleScenario)))).split(u"\r\n"_s);
    const qsizetype count = lines.indexOf(QRegularExpression(u"^NationCount=.*"_s));
    ASSERT_GE(count, 0);
    // Taking the line out shortens the list before the last Nation line is looked up. With the
    // count at 5 and nations at 6 to 9, they move to 5 to 8, and the insert goes to 8 + 1 = 9,
    // right after the last.
    const QString countLine = lines.takeAt(count);
    lines.insert(lines.lastIndexOf(QRegularExpression(u"^Nation=.*"_s)) + 1, countLine);
    {
        // The file lives in a block of its own so that it is closed, and its buffer written out,
        // before the window loads it.
        QFile file(f.Path(u"Early.brkscen"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Latin-1 maps each byte to one character and back, so the file differs from the sample
        // only in where the moved line stands.
        file.write(lines.join(u"\r\n"_s).toLatin1());
    }
    // Hidden first, so that finding the dock open afterwards can only be the work of the load.
    frm.ProblemsDock().hide();
    ASSERT_TRUE(frm.LoadScenarioPath(f.Path(u"Early.brkscen"_s)));
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u" | "_s).toStdString();
    EXPECT_FALSE(frm.ProblemsDock().isHidden());
    const QString loaded = u"Nation lines stand before the NationCount line"_s;
    // Counts matches instead of stopping at one, because an entry listed twice would be as wrong
    // as one lost. The ending tells entries of the load from those of later checks.
    const auto listed = [&] {
        int n = 0;
        for (const TProblemsDock::TEntry &entry : frm.ProblemsDock().Entries())
            n += entry.Text.contains(loaded) && entry.Text.endsWith(u" (as loaded)"_s) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(listed(), 1);
    EXPECT_TRUE(frm.statusBar()->currentMessage().startsWith(u"Loading Early.brkscen found "_s))
        << frm.statusBar()->currentMessage().toStdString();
    ASSERT_TRUE(frm.ProblemsChecker().WaitForIdle());
    EXPECT_EQ(listed(), 1) << "the check of the scenario as it stands keeps it";

    // An edit is checked; the dock is not opened again.
    frm.ProblemsDock().hide();
    TBraskZone *raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
    // Raising the value by one is a harmless edit: it sets off a new check without touching what
    // the load reported.
    frm.Document().ChangeZones(u"Change zone Raath"_s, {raath}, [&] { raath->SetValue(raath->Value() + 1); });
    ASSERT_TRUE(frm.ProblemsChecker().WaitForIdle());
    EXPECT_TRUE(frm.ProblemsDock().isHidden());
    EXPECT_EQ(listed(), 1);

    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Scenario Early.brkscen saved"_s});
    ASSERT_TRUE(frm.ProblemsChecker().WaitForIdle());
    // The saved file no longer has the misplaced lines, so the entry about the load has nothing
    // left to describe.
    EXPECT_EQ(listed(), 0);
    EXPECT_TRUE(frm.ProblemsDock().isHidden());

    // The sample loads without problems and opens nothing.
    ASSERT_TRUE(frm.LoadScenarioPath(f.Path(QString::fromLatin1(SampleScenario))));
    // The dock was hidden before the edit and has stayed so, which means this would fail if a load
    // without problems opened it.
    EXPECT_TRUE(frm.ProblemsDock().isHidden());
}

// The dock runs the check `brask-scen check` runs: a saved file checked without the editor
// reports the same problem.
TEST_F(ProblemsTest, ReportsWhatTheCheckOfTheSavedFileReports)
{
    TVictoryCondition *condition = doc().VictoryConditions[1];
    doc().ApplyVictoryCondition(condition, u"Apply changes to victory condition"_s, [&] { condition->Target = u"Nowhere"_s; });
    Settle();
    const QStringList added = Added();
    ASSERT_EQ(added.size(), 1);

    // The answer is queued before the action is triggered, because the save asks for its path
    // while trigger is still running.
    f.Prompts().SaveAsAnswers.push_back(f.Path(u"Checked.brkscen"_s));
    Child<QAction>(frm(), u"mniSaveAs"_s)->trigger();
    f.Prompts().Messages.clear();
    TLoadedScenario loaded;
    loaded.Load(u"Checked.brkscen"_s);
    const QList<TScenarioProblem> problems = CheckScenario(loaded.Engine, loaded.SaveSet(u"Checked.brkscen"_s, false));
    // The sample has no problems of its own, so the one found in the saved file must be the
    // changed condition.
    ASSERT_EQ(problems.size(), 1);
    // Only the end is compared: the dock puts a description of the record in front, while the
    // check gives the field and message apart from it.
    EXPECT_TRUE(added[0].endsWith(problems[0].Field + u": "_s + problems[0].Message)) << added[0].toStdString();
    EXPECT_EQ(problems[0].RecordKind, u"VictoryCondition"_s);
    EXPECT_EQ(problems[0].RecordIndex, 1);
}

// The check and a save's read-back make engines of their own; the window's date format, which
// the victory conditions are shown in, stays as the window set it.
TEST_F(ProblemsTest, ChecksAndSavesLeaveTheWindowsDateFormatAlone)
{
    // The date is in the order month, day, year, so a format changed by another engine would show
    // up in this text.
    const QString survive = u"Pelagia:Survive until 09/27/1940"_s;
    ASSERT_TRUE(Texts(Child<TRecordListBox<TVictoryCondition>>(frm().GeneralPage(), u"lbVC"_s)).contains(survive))
        << Texts(Child<TRecordListBox<TVictoryCondition>>(frm().GeneralPage(), u"lbVC"_s)).join(u", "_s).toStdString();
    Child<QAction>(frm(), u"mniSave"_s)->trigger();
    f.Prompts().Messages.clear();
    TVictoryCondition *condition = doc().VictoryConditions[0];
    // The edit starts a check, which builds another engine. It changes the first condition's
    // value, while the text looked for must come through unaltered.
    doc().ApplyVictoryCondition(condition, u"Apply changes to victory condition"_s, [&] { condition->Value = 11; });
    Settle();
    // The setting is read directly here and through the list below, since a list that was not
    // refilled could still show the old text.
    EXPECT_EQ(ProgramFormats().ShortDateFormat, u"mm/dd/yyyy"_s);
    EXPECT_TRUE(Texts(Child<TRecordListBox<TVictoryCondition>>(frm().GeneralPage(), u"lbVC"_s)).contains(survive))
        << Texts(Child<TRecordListBox<TVictoryCondition>>(frm().GeneralPage(), u"lbVC"_s)).join(u", "_s).toStdString();
}

// A shown window checks once it has been painted, and from then on after every edit as before.
TEST(ProblemsOfAShownWindow, AreCheckedAfterItsFirstPaintAndAfterEachEdit)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    frm.show();
    f.LoadSample();
    TBraskZone *raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
    frm.Document().ChangeZones(u"Change zone Raath"_s, {raath}, [&] { raath->SetOwner(nullptr); });
    // The result of the wait is ignored on purpose: before the first paint the checker may be idle
    // because nothing was asked of it yet. Only the label's text tells that the check has run.
    auto listed = [&frm] {
        frm.ProblemsChecker().WaitForIdle();
        return Child<QLabel>(frm, u"statusProblems"_s)->text() == u"1 problem(s), 1 error(s)"_s;
    };
    // qWaitFor handles events between its tries, which lets the window paint and the check begin.
    // It gives up after five seconds.
    EXPECT_TRUE(QTest::qWaitFor(listed, 5000)) << Child<QLabel>(frm, u"statusProblems"_s)->text().toStdString();

    frm.Document().UndoStack()->undo();
    // Pending events are run before the wait, so a check that is started from the event loop is
    // not missed by finding the checker still idle.
    QCoreApplication::processEvents();
    ASSERT_TRUE(frm.ProblemsChecker().WaitForIdle());
    EXPECT_EQ(Child<QLabel>(frm, u"statusProblems"_s)->text(), u"No problems"_s);
    frm.close();
}

TEST(FindBox, CompletesZoneAndNationNamesAndShowsTheOneChosen)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    Child<QAction>(frm, u"mniFind"_s)->trigger();
    ASSERT_TRUE(frm.FindBox().isVisible());
    QCompleter *completer = frm.FindBox().Completer();
    // Capitals on purpose: the names offered are written Valdoria and Valovia, so matching has to
    // ignore case.
    completer->setCompletionPrefix(u"VAL"_s);
    QStringList offered;
    // setCurrentRow returns false past the last completion, which is what ends the loop.
    for (int i = 0; completer->setCurrentRow(i); ++i)
        offered << completer->currentCompletion();
    // Nations are offered with a suffix and zones by their bare name, so the two can be told apart
    // in one list.
    EXPECT_TRUE(offered.contains(u"Valdoria (nation)"_s)) << offered.join(u", "_s).toStdString();
    EXPECT_TRUE(offered.contains(u"Valovia"_s)) << offered.join(u", "_s).toStdString();

    // A zone: the Map page with the zone selected.
    Child<QLineEdit>(frm.FindBox(), u"edtFind"_s)->setText(u"raath"_s);
    // setText does not send returnPressed, so the signal is emitted by hand. The name was typed in
    // small letters and must still find Raath.
    Q_EMIT Child<QLineEdit>(frm.FindBox(), u"edtFind"_s)->returnPressed();
    EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentWidget(), &frm.MapPage());
    EXPECT_EQ(frm.SelectedZone(), frm.Document().Engine().ZoneByName(u"Raath"_s));
    EXPECT_EQ(Child<QLineEdit>(frm.MapPage(), u"edtZoneName"_s)->text(), u"Raath"_s);

    // A nation: the Nations page with the nation shown.
    EXPECT_TRUE(frm.FindBox().Choose(u"Valdoria (nation)"_s));
    EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentWidget(), &frm.NationsPage());
    // The chosen nation is read from the document, while the selected zone above is read from the
    // window.
    EXPECT_EQ(frm.Document().SelectedNation(), frm.Document().Engine().NationByName(u"Valdoria"_s));

    // A name that names nothing says so.
    Child<QAction>(frm, u"mniFind"_s)->trigger();
    Child<QLineEdit>(frm.FindBox(), u"edtFind"_s)->setText(u"Atlantis"_s);
    Q_EMIT Child<QLineEdit>(frm.FindBox(), u"edtFind"_s)->returnPressed();
    // The whole list is compared, so this also shows that the two successful searches before it
    // gave no message.
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"No zone or nation is named \"Atlantis\"."_s});
    f.Prompts().Messages.clear();
    // Selecting a zone or nation must leave the undo stack empty, or undo would step through
    // searches.
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0) << "finding is no edit";
    frm.close();
}

} // namespace
