// Undo and redo of one command of each kind, made with the real widgets: the scenario and what
// the pages show go back and forth with the history.

#include "EditorTestSupport.h"

#include "editor/BorderDefensesForm.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/SpecifyForcesForm.h"
#include "editor/StringHolder.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the table that the parameterized test runs. Prepare runs before the state is
// recorded, Act must push exactly one command, and Shown is called four times: before the edit,
// after it, after undo and after redo. Shown must therefore only read, and must return something
// that Act changes, or the test stops at its check that the shown texts differ.
struct CommandCase
{
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits and underscores only.
    const char *Name;
    // Left empty, the exact wording is not checked; the test still compares the Undo menu's text
    // with whatever name the stack gives.
    QString Text; // the command's name in the history
    // Selects what the edit works on (selecting is no edit).
    std::function<void(TfrmMain &)> Prepare;
    // Makes the edit through the widgets.
    std::function<void(TEditorFixture &)> Act;
    // What the pages show that the edit changes.
    std::function<QStringList(TfrmMain &)> Shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CommandCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Asks the engine again on each call, so the tests keep no nation pointer across an edit or an
// undo. Callers use the result without a null check, so the name must exist at that moment: after
// the ApplyNation case acts, for example, "Valdoria" has become "Valmark".
TNation *Nation(TfrmMain &frm, const QString &name)
{
    return frm.Document().Engine().NationByName(name);
}

// Looked up by name on each call like Nation, and likewise dereferenced by callers without a
// check.
TBraskZone *Zone(TfrmMain &frm, const QString &name)
{
    return frm.Document().Engine().ZoneByName(name);
}

// Finds the row from the nation itself instead of a fixed number, so the tests do not depend on
// how the list is ordered. Selecting must push no command; cases that select within Act would
// otherwise end with more than one.
void SelectNation(TfrmMain &frm, const QString &name)
{
    Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)
        ->setCurrentRow(NationLists::IndexOf(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s), Nation(frm, name)));
}

// Joins the texts of four widgets on different pages in a fixed order, so one comparison catches
// any of them left stale by an undo. The reinforcement list belongs here because its entries name
// the nation, as in "To Valdoria at Raath on Impulse 4".
QStringList NationListsShown(TfrmMain &frm)
{
    return Texts(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)) +
           Texts(Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)) +
           Texts(Child<QListWidget>(frm.SpecifyForcesForm(), u"lbForcesNations"_s)) +
           Texts(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s));
}

// Reads the count from the zone in the model, not from the dialog. The unit type comes from the
// "Tag" property of SpinEdit(1), the same box the SpecifyForces case sets to 37, so both speak of
// the same unit. A missing property would silently read as type 0.
QStringList ZoneForces(TfrmMain &frm)
{
    const TBraskZone *raath = Zone(frm, u"Raath"_s);
    const int unitType = frm.SpecifyForcesForm().SpinEdit(1)->property("Tag").toInt();
    return {QString::number(raath->ForceCount(Nation(frm, u"Valdoria"_s)->ForceSlot(), unitType))};
}

// Stands in for Prepare where no selection is needed beforehand or Act makes it. An empty
// std::function would throw when the test calls it.
void Nothing(TfrmMain &) {}

// Each row runs on its own fixture with the sample freshly loaded, so rows do not affect each
// other and their order does not matter. The names used, such as Valdoria, Raath and "Event 1",
// must exist in that sample, and so must a first victory condition and a first reinforcement.
const CommandCase Cases[] = {
    {"ApplyNation", u"Apply changes to Valdoria"_s, [](TfrmMain &frm) { SelectNation(frm, u"Valdoria"_s); },
     [](TEditorFixture &f) {
         // The name and the stability change together but must give one command, whose text keeps
         // the name from before the edit, Valdoria.
         Child<QLineEdit>(f.Frm().NationsPage(), u"edtNationName"_s)->setText(u"Valmark"_s);
         Child<QSpinBox>(f.Frm().NationsPage(), u"spinStability"_s)->setValue(12);
         Child<QPushButton>(f.Frm().NationsPage(), u"btnApplyChanges"_s)->click();
     },
     [](TfrmMain &frm) {
         // The fields and the current row are compared along with the lists, so undo must also
         // refresh the nation page and leave the same row selected.
         return NationListsShown(frm) << Child<QLineEdit>(frm.NationsPage(), u"edtNationName"_s)->text()
                                      << Child<QSpinBox>(frm.NationsPage(), u"spinStability"_s)->text()
                                      << QString::number(
                                             Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->currentRow());
     }},
    {"CreateNation", u"Create nation Mirelia"_s, Nothing,
     [](TEditorFixture &f) {
         // Starts from an existing nation's fields and overwrites two of them before saving under
         // the new name. The selection can sit in Act because NationListsShown reads only list
         // texts, not the current row.
         SelectNation(f.Frm(), u"Kestria"_s);
         Child<QLineEdit>(f.Frm().NationsPage(), u"edtNationName"_s)->setText(u"Mirelia"_s);
         Child<QCheckBox>(f.Frm().NationsPage(), u"cbMajorPower"_s)->setChecked(false);
         Child<QPushButton>(f.Frm().NationsPage(), u"btnSaveAsNew"_s)->click();
     },
     NationListsShown},
    {"DeleteNation", u"Delete nation Valdoria"_s, Nothing,
     [](TEditorFixture &f) {
         SelectNation(f.Frm(), u"Valdoria"_s);
         // The answer has to be queued before the click, since the question is asked and answered
         // while click() is still running.
         f.Prompts().ConfirmAnswers.push_back(true);
         Child<QPushButton>(f.Frm().NationsPage(), u"btnDeleteNation"_s)->click();
     },
     NationListsShown},
    {"CreateAlliance", u"Create alliance Entente"_s, Nothing,
     [](TEditorFixture &f) {
         f.Prompts().InputAnswers.push_back(u"Entente"_s);
         Child<QPushButton>(f.Frm().NationsPage(), u"btnNewAlliance"_s)->click();
     },
     [](TfrmMain &frm) {
         // An alliance is offered in two places, the list and the nation's combo box; both must
         // gain the entry and lose it again on undo.
         return Texts(Child<QListWidget>(frm.NationsPage(), u"lbAlliances"_s)) +
                Texts(Child<QComboBox>(frm.NationsPage(), u"cmbAlliance"_s));
     }},
    {"DeleteAlliance", u"Delete alliance Northern Pact"_s, Nothing,
     [](TEditorFixture &f) {
         // Uses the position in the document's alliances as the list row, so it relies on the list
         // showing them in the same order. A missing name would give -1 and select nothing.
         Child<QListWidget>(f.Frm().NationsPage(), u"lbAlliances"_s)
             ->setCurrentRow(f.Frm().Document().Alliances().indexOf(u"Northern Pact"_s));
         f.Prompts().ConfirmAnswers.push_back(true);
         Child<QPushButton>(f.Frm().NationsPage(), u"btnDeleteAlliance"_s)->click();
     },
     [](TfrmMain &frm) {
         return Texts(Child<QListWidget>(frm.NationsPage(), u"lbAlliances"_s)) +
                Texts(Child<QComboBox>(frm.NationsPage(), u"cmbAlliance"_s));
     }},
    {"ZoneSaveChanges", u"Change owner of Raath"_s,
     [](TfrmMain &frm) { frm.MapPage().surfaceZoneClick(Zone(frm, u"Raath"_s)); },
     [](TEditorFixture &f) {
         // Edits the zone chosen by the click in Prepare. That click comes before the recorded
         // state because Shown reads the zone's fields on the map page.
         TMapPage &map = f.Frm().MapPage();
         Child<QComboBox>(map, u"cmbOwner"_s)
             ->setCurrentIndex(
                 NationLists::IndexOf(Child<QComboBox>(map, u"cmbOwner"_s), Nation(f.Frm(), u"Ostmark"_s)));
         // Changes a second field in the same apply: owner and value must land in one command,
         // which is named after the owner change.
         Child<QSpinBox>(map, u"spinValue"_s)->setValue(21);
         Child<QPushButton>(map, u"btnApplyZoneChange"_s)->click();
     },
     [](TfrmMain &frm) {
         // The last entry comes from the model and the first two from the widgets, so an undo that
         // restores only one side is noticed.
         return QStringList{Child<QComboBox>(frm.MapPage(), u"cmbOwner"_s)->currentText(),
                            Child<QSpinBox>(frm.MapPage(), u"spinValue"_s)->text(),
                            Zone(frm, u"Raath"_s)->Owner()->Name()};
     }},
    {"SpecifyForces", u"Set forces of Raath"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().SetSelectedZone(Zone(f.Frm(), u"Raath"_s), nullptr);
         // Queues a function that fills in the dialog when OpenSpecifyForces shows it; returning
         // true accepts it. It must be queued before that call. Capturing the fixture by reference
         // is fine because the function is used up before Act returns.
         f.Prompts().DialogAnswers.push_back([&f](QDialog *) {
             TfrmSpecifyForces &dialog = f.Frm().SpecifyForcesForm();
             Child<QListWidget>(dialog, u"lbForcesNations"_s)
                 ->setCurrentRow(NationLists::IndexOf(Child<QListWidget>(dialog, u"lbForcesNations"_s),
                                                      Nation(f.Frm(), u"Valdoria"_s)));
             dialog.SpinEdit(1)->setValue(37);
             return true;
         });
         f.Frm().OpenSpecifyForces();
     },
     ZoneForces},
    {"BorderDefenses", u"Set border defenses of Raath"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().SetSelectedZone(Zone(f.Frm(), u"Raath"_s), nullptr);
         f.Prompts().DialogAnswers.push_back([&f](QDialog *) {
             TfrmBorderDefenses &dialog = f.Frm().BorderDefensesForm();
             // Row 0 is taken to be the border with the zone's first neighbor, which is the one
             // Shown reads through BraskNeighbors(0).
             Child<QListWidget>(dialog, u"lbBorderDefense"_s)->setCurrentRow(0);
             Child<QSpinBox>(dialog, u"spinValue"_s)->setValue(9);
             return true;
         });
         f.Frm().OpenBorderDefenses();
     },
     [](TfrmMain &frm) {
         const TBraskZone *raath = Zone(frm, u"Raath"_s);
         return QStringList{QString::number(raath->BorderDefense(raath->BraskNeighbors(0)))};
     }},
    {"AddRandomEvent", u"Add random event Coup"_s, Nothing,
     [](TEditorFixture &f) {
         f.Prompts().InputAnswers.push_back(u"Coup"_s);
         Child<QPushButton>(f.Frm().EventsPage(), u"btnAddEvent"_s)->click();
     },
     [](TfrmMain &frm) { return Texts(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)); }},
    {"ApplyRandomEvent", u"Apply changes to random event Event 1"_s,
     [](TfrmMain &frm) { Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(0); },
     [](TEditorFixture &f) {
         Child<QPlainTextEdit>(f.Frm().EventsPage(), u"memoEventDesc"_s)->setPlainText(u"Locusts"_s);
         Child<QPushButton>(f.Frm().EventsPage(), u"Button2"_s)->click();
     },
     [](TfrmMain &frm) {
         // The selected row is part of the comparison, so refilling the list on undo or redo must
         // not lose the selection made in Prepare.
         return Texts(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s))
                << Child<QPlainTextEdit>(frm.EventsPage(), u"memoEventDesc"_s)->toPlainText()
                << QString::number(
                       Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->SelectedRow());
     }},
    {"RenameRandomEvent", u"Rename random event Event 1"_s,
     [](TfrmMain &frm) { Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(0); },
     [](TEditorFixture &f) {
         // The new name comes from the input prompt, while the command's text carries the old one,
         // "Event 1".
         f.Prompts().InputAnswers.push_back(u"Famine"_s);
         Child<QPushButton>(f.Frm().EventsPage(), u"btnRenameEvent"_s)->click();
     },
     [](TfrmMain &frm) {
         return Texts(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)) << QString::number(
                    Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->SelectedRow());
     }},
    {"DeleteRandomEvent", u"Delete random event Event 1"_s, Nothing,
     [](TEditorFixture &f) {
         // Selected here and not in Prepare because the row goes away with the deletion; Shown
         // compares the texts only.
         Child<TRecordListBox<TRandomEvent>>(f.Frm().EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(0);
         f.Prompts().ConfirmAnswers.push_back(true);
         Child<QPushButton>(f.Frm().EventsPage(), u"Button1"_s)->click();
     },
     [](TfrmMain &frm) { return Texts(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)); }},
    {"AddVictoryCondition", QString(), Nothing,
     [](TEditorFixture &f) {
         TVictoryConditionsGroup &group = f.Frm().GeneralPage().VictoryConditions();
         Child<QRadioButton>(group, u"rbVCNation"_s)->setChecked(true);
         Child<QLineEdit>(group, u"edtVCAppliesTo"_s)->setText(u"Valdoria"_s);
         Child<QComboBox>(group, u"cmbVC"_s)->setCurrentIndex(0);
         Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(u"Kestria"_s);
         Child<QSpinBox>(group, u"spinVCValue"_s)->setValue(3);
         Child<QPushButton>(group, u"btnSaveVC"_s)->click();
     },
     [](TfrmMain &frm) { return Texts(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)); }},
    {"ApplyVictoryCondition", QString(),
     [](TfrmMain &frm) { Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->setCurrentRow(0); },
     [](TEditorFixture &f) {
         // The box sits in the victory conditions group but is found from the page, so Child looks
         // through nested widgets too.
         Child<QSpinBox>(f.Frm().GeneralPage(), u"spinVCValue"_s)->setValue(77);
         Child<QPushButton>(f.Frm().GeneralPage(), u"btnApplyVC"_s)->click();
     },
     [](TfrmMain &frm) {
         return Texts(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s))
                << Child<QSpinBox>(frm.GeneralPage(), u"spinVCValue"_s)->text()
                << QString::number(
                       Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->SelectedRow());
     }},
    {"DeleteVictoryCondition", QString(), Nothing,
     [](TEditorFixture &f) {
         Child<TRecordListBox<TVictoryCondition>>(f.Frm().GeneralPage(), u"lbVC"_s)->setCurrentRow(0);
         f.Prompts().ConfirmAnswers.push_back(true);
         Child<QPushButton>(f.Frm().GeneralPage(), u"btnDeleteVC"_s)->click();
     },
     [](TfrmMain &frm) { return Texts(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)); }},
    {"AddReinforcement", u"Add reinforcement To Kestria at Raath on Impulse 9"_s, Nothing,
     [](TEditorFixture &f) {
         // The command's text is put together from these three fields: nation Kestria, zone Raath
         // and impulse 9 give "To Kestria at Raath on Impulse 9".
         TReinforcementsPage &page = f.Frm().ReinforcementsPage();
         Child<QLineEdit>(page, u"edtReinNation"_s)->setText(u"Kestria"_s);
         Child<QLineEdit>(page, u"edtReinZone"_s)->setText(u"Raath"_s);
         Child<QSpinBox>(page, u"spinReinImpulse"_s)->setValue(9);
         Child<QPushButton>(page, u"btnSaveRein"_s)->click();
     },
     [](TfrmMain &frm) { return Texts(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)); }},
    {"ApplyReinforcement", u"Apply changes to reinforcement To Valdoria at Raath on Impulse 4"_s,
     [](TfrmMain &frm) {
         Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->setCurrentRow(0);
     },
     [](TEditorFixture &f) {
         // The history entry is named after the reinforcement as it was, with impulse 4, although
         // the list shows 11 once this is applied.
         Child<QSpinBox>(f.Frm().ReinforcementsPage(), u"spinReinImpulse"_s)->setValue(11);
         Child<QPushButton>(f.Frm().ReinforcementsPage(), u"btnApplyRein"_s)->click();
     },
     [](TfrmMain &frm) {
         return Texts(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s))
                << Child<QSpinBox>(frm.ReinforcementsPage(), u"spinReinImpulse"_s)->text()
                << QString::number(
                       Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->SelectedRow());
     }},
    {"DeleteReinforcement", u"Delete reinforcement To Valdoria at Raath on Impulse 4"_s, Nothing,
     [](TEditorFixture &f) {
         Child<TRecordListBox<TReinforcement>>(f.Frm().ReinforcementsPage(), u"lbRein"_s)->setCurrentRow(0);
         f.Prompts().ConfirmAnswers.push_back(true);
         Child<QPushButton>(f.Frm().ReinforcementsPage(), u"btnDeleteRein"_s)->click();
     },
     [](TfrmMain &frm) { return Texts(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)); }},
    {"ResearchThreshold", u"Set research threshold of "_s + ResearchGroupNames()[0], Nothing,
     [](TEditorFixture &f) { f.Frm().ResearchPage().SetCell(1, 1, u"99"_s); },
     [](TfrmMain &frm) { return QStringList{frm.ResearchPage().Cell(1, 1)}; }},
    {"GeneralInfo", u"Apply General Info"_s, Nothing,
     [](TEditorFixture &f) {
         Child<QPlainTextEdit>(f.Frm().GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"Winter war"_s);
         Child<QPushButton>(f.Frm().GeneralPage(), u"btnApplyChangesDesc"_s)->click();
     },
     [](TfrmMain &frm) {
         return QStringList{Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->toPlainText()};
     }},
    // The boxes are applied with the scenario's save.
    {"Wrapping", u"Set wrapping"_s, Nothing,
     [](TEditorFixture &f) {
         // click() flips the box from whatever the sample holds, so the edit is a change in either
         // case. Flipping alone does not reach the scenario; ApplyWrapping makes the command.
         Child<QCheckBox>(f.Frm().GeneralPage(), u"cbWrapHorz"_s)->click();
         f.Frm().GeneralPage().ApplyWrapping();
     },
     [](TfrmMain &frm) {
         // Pairs the box with the engine's own flag, each as "0" or "1", so the two must go back
         // and forth together.
         return QStringList{QString::number(Child<QCheckBox>(frm.GeneralPage(), u"cbWrapHorz"_s)->isChecked()),
                            QString::number(frm.Document().Engine().WrapsHorizontally())};
     }},
};

class UndoCommand : public testing::TestWithParam<CommandCase>
{
};

// Records the scenario and the shown texts before and after one edit, then compares undo with the
// first pair and redo with the second. Comparing both catches a command that restores the model
// but leaves the pages stale, or the reverse.
TEST_P(UndoCommand, UndoAndRedoMoveTheScenarioAndThePagesBackAndForth)
{
    const CommandCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // Runs before the recording so that the selection is part of the state undo has to return to.
    c.Prepare(frm);
    QUndoStack &stack = *frm.Document().UndoStack();
    const TScenarioSnapshot before = frm.Document().Capture();
    const QStringList shownBefore = c.Shown(frm);
    EXPECT_FALSE(Child<QAction>(frm, u"mniUndo"_s)->isEnabled());
    EXPECT_EQ(stack.count(), 0) << "selecting is no edit";

    c.Act(f);
    // An edit that was refused would have told the user so; the message text is printed to explain
    // the failure.
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    // Two commands for one action would leave a single undo halfway, and with none there is
    // nothing to undo, so the test stops here.
    ASSERT_EQ(stack.count(), 1);
    if (!c.Text.isEmpty()) {
        EXPECT_EQ(stack.undoText(), c.Text);
    }
    EXPECT_EQ(Child<QAction>(frm, u"mniUndo"_s)->text(), u"Undo "_s + stack.undoText());
    EXPECT_TRUE(Child<QAction>(frm, u"mniUndo"_s)->isEnabled());
    EXPECT_TRUE(frm.IsModified());
    EXPECT_TRUE(frm.isWindowModified());
    const TScenarioSnapshot after = frm.Document().Capture();
    const QStringList shownAfter = c.Shown(frm);
    // Both differences are required: with an edit that changed nothing, the undo and redo
    // comparisons below would pass without proving anything.
    ASSERT_FALSE(after == before);
    ASSERT_NE(shownAfter, shownBefore);

    // Goes through the menu action instead of calling the stack, so whatever the editor does
    // around an undo is tested as well. A disabled action ignores trigger(), which is why its
    // state was checked first.
    Child<QAction>(frm, u"mniUndo"_s)->trigger();
    EXPECT_TRUE(frm.Document().Capture() == before);
    EXPECT_EQ(c.Shown(frm), shownBefore);
    EXPECT_EQ(Child<QAction>(frm, u"mniRedo"_s)->text(), u"Redo "_s + stack.redoText());
    EXPECT_FALSE(Child<QAction>(frm, u"mniUndo"_s)->isEnabled());
    EXPECT_FALSE(frm.IsModified()) << "back at the state loaded: nothing to save";

    // Redo must reach the very state Act left, including shown rows and field values, not merely
    // some modified state.
    Child<QAction>(frm, u"mniRedo"_s)->trigger();
    EXPECT_TRUE(frm.Document().Capture() == after);
    EXPECT_EQ(c.Shown(frm), shownAfter);
    EXPECT_TRUE(frm.IsModified());
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
}

// Uses each row's Name in place of an index, so a failure says which kind of command broke.
INSTANTIATE_TEST_SUITE_P(EveryKind, UndoCommand, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<CommandCase> &param) { return std::string(param.param.Name); });

// Follows one history through two commands, undo, save and reload. The steps build on each other,
// so an added command or undo shifts the rows, counts and clean state expected further down.
TEST(UndoHistory, EditMenuShortcutsHistoryViewAndCleanState)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    EXPECT_EQ(Child<QAction>(frm, u"mniUndo"_s)->shortcut(), QKeySequence(QKeySequence::Undo));
    // The comparison includes the order; the first shortcut is the primary one, which a menu
    // displays.
    EXPECT_EQ(Child<QAction>(frm, u"mniRedo"_s)->shortcuts(),
              QList<QKeySequence>({QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)}));
    EXPECT_EQ(Child<QAction>(frm, u"mniUndo"_s)->text(), u"Undo"_s);
    EXPECT_FALSE(Child<QAction>(frm, u"mniUndo"_s)->isEnabled());
    EXPECT_FALSE(Child<QAction>(frm, u"mniRedo"_s)->isEnabled());

    // The history view lists the commands and shows on demand.
    EXPECT_FALSE(Child<QDockWidget>(frm, u"dockUndoHistory"_s)->isVisible());
    // A dock inside a hidden window reports itself as not visible, so the window has to be shown
    // before the dock's visibility means anything.
    frm.show();
    Child<QAction>(frm, u"mniUndoHistory"_s)->trigger();
    EXPECT_TRUE(Child<QDockWidget>(frm, u"dockUndoHistory"_s)->isVisible());
    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    Child<QPushButton>(frm.NationsPage(), u"btnNewAlliance"_s)->click();
    SelectNation(frm, u"Valdoria"_s);
    f.Prompts().ConfirmAnswers.push_back(true);
    Child<QPushButton>(frm.NationsPage(), u"btnDeleteNation"_s)->click();
    EXPECT_EQ(Child<QUndoView>(frm, u"undoView"_s)->model()->rowCount(), 3); // the opened scenario and two commands
    // Row 0 of the view is the state before any command, so command n is in row n; row 2 is the
    // second one, the deletion.
    EXPECT_EQ(Child<QUndoView>(frm, u"undoView"_s)->model()->index(2, 0).data().toString(),
              u"Delete nation Valdoria"_s);
    EXPECT_EQ(Child<QAction>(frm, u"mniUndo"_s)->text(), u"Undo Delete nation Valdoria"_s);

    // Undoing back to the saved state leaves nothing to save: closing asks nothing.
    Child<QAction>(frm, u"mniUndo"_s)->trigger();
    // The second undo brings the index from 1 to 0, the state loaded, which counts as clean.
    Child<QAction>(frm, u"mniUndo"_s)->trigger();
    EXPECT_FALSE(frm.IsModified());
    EXPECT_FALSE(frm.isWindowModified());
    // Leaves index 1, with one command done and one still to redo; the save below makes this the
    // clean position.
    Child<QAction>(frm, u"mniRedo"_s)->trigger();
    EXPECT_TRUE(frm.isWindowModified());

    // Save marks the history clean; undoing past it is a change again.
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Scenario Aurelia1940.brkscen saved"_s});
    f.Prompts().Messages.clear();
    EXPECT_FALSE(frm.IsModified());
    EXPECT_TRUE(Child<QAction>(frm, u"mniUndo"_s)->isEnabled()) << "the history survives a save";
    // Moves from the saved index 1 to 0. That was the clean state before the save but now differs
    // from the saved scenario.
    Child<QAction>(frm, u"mniUndo"_s)->trigger();
    EXPECT_TRUE(frm.IsModified());

    // Load starts a fresh history.
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    // The undo past the save left changes, so loading asks about them first; the queued Discard
    // lets it go on.
    f.LoadSample();
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
    EXPECT_FALSE(Child<QAction>(frm, u"mniUndo"_s)->isEnabled());
    EXPECT_FALSE(Child<QAction>(frm, u"mniRedo"_s)->isEnabled());
    frm.close();
}

// A click in the history moves to the edit clicked; one that goes back more than one edit
// asks first, No keeping every edit. Keys move the same way, and typed fields are settled first.
TEST(UndoHistory, AClickThatGoesBackMoreThanOneEditAsksFirst)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    Child<QAction>(frm, u"mniUndoHistory"_s)->trigger();
    // Clicks are aimed at row positions, which need a window that is really on screen and laid
    // out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    // Makes four commands, so the view has rows 0 to 4 and clicking row n asks for stack index n.
    for (const QString &name : {u"Entente"_s, u"Axis"_s, u"Comintern"_s, u"Pact"_s}) {
        f.Prompts().InputAnswers.push_back(name);
        Child<QPushButton>(frm.NationsPage(), u"btnNewAlliance"_s)->click();
    }
    QUndoStack *stack = frm.Document().UndoStack();
    ASSERT_EQ(stack->index(), 4);
    const auto *howTo = Child<QDockWidget>(frm, u"dockUndoHistory"_s)->findChild<QLabel *>(u"lblHowTo"_s);
    ASSERT_NE(howTo, nullptr);
    EXPECT_TRUE(howTo->text().contains(u"asks first"_s)) << howTo->text().toStdString();

    // Item views receive the mouse on their viewport, and visualRect gives positions in its
    // coordinates.
    QWidget *viewport = Child<QUndoView>(frm, u"undoView"_s)->viewport();
    auto click = [&](int row) {
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          Child<QUndoView>(frm, u"undoView"_s)
                              ->visualRect(Child<QUndoView>(frm, u"undoView"_s)->model()->index(row, 0))
                              .center());
    };
    // A reference to the prompts' own record, so clearing it limits the next check to questions
    // asked since.
    QStringList &asked = f.Prompts().Confirmations;
    f.Prompts().ConfirmAnswers = {false};
    click(0);
    EXPECT_EQ(asked, QStringList{u"Undo 4 edits back to the opened scenario?"_s});
    EXPECT_EQ(stack->index(), 4) << "No keeps every edit";

    // One edit back, and forward again, ask nothing.
    asked.clear();
    // From index 4, row 3 is one edit back, which is the most that goes without a question.
    click(3);
    EXPECT_EQ(stack->index(), 3);
    click(4);
    EXPECT_EQ(stack->index(), 4);
    EXPECT_TRUE(asked.isEmpty());

    f.Prompts().ConfirmAnswers = {true};
    click(2);
    // From 4 to 2 is two edits. The entry quoted is the one gone back to, row 2, the second
    // alliance made, and it stays applied.
    EXPECT_EQ(asked, QStringList{u"Undo 2 edits back to \"Create alliance Axis\""_s + u'?'});
    EXPECT_EQ(stack->index(), 2);
    // Back to index 4, so that Home below again means four edits back.
    click(4);
    EXPECT_EQ(stack->index(), 4);

    // The keys: Home asks as a click does; Up is one edit back.
    Child<QUndoView>(frm, u"undoView"_s)->setFocus();
    asked.clear();
    f.Prompts().ConfirmAnswers = {false};
    QTest::keyClick(Child<QUndoView>(frm, u"undoView"_s), Qt::Key_Home);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(stack->index(), 4);
    QTest::keyClick(Child<QUndoView>(frm, u"undoView"_s), Qt::Key_Up);
    EXPECT_EQ(stack->index(), 3);
    // The commands here all begin with "Create alliance", so an item view's usual search by typed
    // letter would find a match and move.
    QTest::keyClick(Child<QUndoView>(frm, u"undoView"_s), Qt::Key_C); // no jump to an entry by its letter
    EXPECT_EQ(stack->index(), 3);

    // Fields typed and not applied are settled before the history moves.
    SelectNation(frm, u"Kestria"_s);
    // Leaves the nation's fields differing from the scenario without a command; the stack stays at
    // index 3.
    Child<QSpinBox>(frm.NationsPage(), u"spinStability"_s)->setValue(3);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    // Goes back just one edit, from 3 to 2, so the only question is the one about the fields.
    click(2);
    EXPECT_EQ(f.Prompts().ApplyQuestions, QStringList{u"the nation \"Kestria\""_s});
    EXPECT_EQ(stack->index(), 2);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    // Index 2 is not the clean state, so closing will ask about saving.
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    frm.close();
}

// Covers both answers to the question that undo asks when fields are pending, one after the other
// on the same nation.
TEST(UndoHistory, UndoAsksAboutFieldsTypedAndNotApplied)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    Child<QPushButton>(frm.NationsPage(), u"btnNewAlliance"_s)->click();
    SelectNation(frm, u"Kestria"_s);
    Child<QSpinBox>(frm.NationsPage(), u"spinStability"_s)->setValue(3);

    // Applying them is the edit: nothing is undone this time.
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Apply);
    Child<QAction>(frm, u"mniUndo"_s)->trigger();
    EXPECT_EQ(f.Prompts().ApplyQuestions, QStringList{u"the nation \"Kestria\""_s});
    // The alliance and the nation change just applied; had the undo gone on, the stability checked
    // next would not be 3.
    EXPECT_EQ(frm.Document().UndoStack()->count(), 2);
    EXPECT_EQ(Nation(frm, u"Kestria"_s)->Stability(), 3);

    // Discarded, the fields show the nation again and the last command is undone.
    Child<QSpinBox>(frm.NationsPage(), u"spinStability"_s)->setValue(4);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    Child<QAction>(frm, u"mniUndo"_s)->trigger();
    // The index drops from 2 to 1: the discarded value 4 was never a command, so the one undone is
    // the earlier change to 3.
    EXPECT_EQ(frm.Document().UndoStack()->index(), 1);
    // Holds as long as the sample's own stability for Kestria is not 3.
    EXPECT_NE(Nation(frm, u"Kestria"_s)->Stability(), 3);
    EXPECT_EQ(Child<QSpinBox>(frm.NationsPage(), u"spinStability"_s)->value(), Nation(frm, u"Kestria"_s)->Stability());
}

// The field and the Undo action share a key, so the test makes a scenario command first: if the
// key went to the wrong place, the index would drop from 1 to 0.
TEST(UndoHistory, TextFieldsKeepTheirOwnUndoWhileTheyHaveTheFocus)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    Child<QPushButton>(frm.NationsPage(), u"btnNewAlliance"_s)->click();
    frm.show();
    // The field can take the focus only when its page is the one showing.
    frm.ShowPage(frm.NationsPage());
    SelectNation(frm, u"Kestria"_s);
    QLineEdit *name = Child<QLineEdit>(frm.NationsPage(), u"edtNationName"_s);
    name->setFocus();
    QTest::keyClicks(name, u"ia"_s);
    ASSERT_TRUE(name->text().endsWith(u"ia"_s));
    // One key press takes back both letters, since a line edit groups consecutive typing into a
    // single undo step.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), u"Kestria"_s) << "the typing was undone in the field";
    EXPECT_EQ(frm.Document().UndoStack()->index(), 1) << "the scenario's history is untouched";
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    frm.close();
}

TEST(UndoHistory, RepeatedTypingIntoOneResearchCellIsOneCommand)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const QString before = frm.ResearchPage().Cell(1, 2);
    // Three values for the same cell, as when typing "123" digit by digit; each is merged into the
    // command before it.
    for (const QString &text : {u"1"_s, u"12"_s, u"123"_s})
        frm.ResearchPage().SetCell(1, 2, text);
    QUndoStack &stack = *frm.Document().UndoStack();
    EXPECT_EQ(stack.count(), 1);
    // One undo returns to the value before the first digit, not to "12", so the merged command
    // must keep the oldest value.
    stack.undo();
    EXPECT_EQ(frm.ResearchPage().Cell(1, 2), before);
    // Pushing after the undo drops the command that could have been redone, so the count starts
    // again from this edit: one for cell (1, 3), then one for (1, 2).
    frm.ResearchPage().SetCell(1, 3, u"5"_s);
    frm.ResearchPage().SetCell(1, 2, u"6"_s);
    EXPECT_EQ(stack.count(), 2) << "another cell between is another command";
}

} // namespace
