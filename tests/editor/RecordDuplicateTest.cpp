// Duplicate on the lists of random events, victory conditions and reinforcements: a copy
// inserted after the selected record and selected, as one command that undo and redo move.

#include "EditorTestSupport.h"

#include "editor/GeneralInfoPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/RecordListBox.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/ScenarioRecords.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What differs between the three lists, so that one set of tests serves them all. The members are
// functions taking the window because the table is built before any editor exists; each call finds
// the widget in the window of the running test.
struct DuplicateCase
{
    const char *Name;
    std::function<QAbstractItemView *(TfrmMain &)> List;
    std::function<QPushButton *(TfrmMain &)> Button;
    // The records of the list as the file writes them.
    std::function<QStringList(TfrmMain &)> Records;
    // What the command is called, for the record at a row.
    std::function<QString(TfrmMain &, int)> CommandText;
    // A field of the page and a value to type into it, to leave an edit pending.
    std::function<void(TfrmMain &)> TypeIntoField;
    // What the fields show of the record shown.
    std::function<QString(TfrmMain &)> Shown;
};

// gtest finds this by its argument type and prints the case's name on failure; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const DuplicateCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Turns records into strings so that they compare by content: a copy has to be equal to its
// original although it is another object.
template <class T>
QStringList Encoded(const TObjectList<T> &list)
{
    QStringList records;
    for (const T *record : RecordsOf(list))
        records << record->Encode();
    return records;
}

// A new list needs one more entry here, with its functions in the order of the struct.
// TypeIntoField must enter a value that no sample record under test already has, or there would be
// no edit pending.
const DuplicateCase Cases[] = {
    {"RandomEvent",
     [](TfrmMain &frm) -> QAbstractItemView * {
         return Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s);
     },
     [](TfrmMain &frm) { return Child<QPushButton>(frm.EventsPage(), u"btnDuplicateEvent"_s); },
     [](TfrmMain &frm) { return Encoded(frm.Document().RandomEvents); },
     [](TfrmMain &frm, int row) {
         return u"Duplicate random event "_s +
                Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Record(row)->Title;
     },
     [](TfrmMain &frm) { Child<QLineEdit>(frm.EventsPage(), u"edtValue"_s)->setText(u"93"_s); },
     [](TfrmMain &frm) {
         // Two fields joined by "|": the one that TypeIntoField changes and one it leaves alone,
         // so a page showing another record or only half refreshed can be noticed.
         return Child<QLineEdit>(frm.EventsPage(), u"edtValue"_s)->text() + u'|' +
                Child<QLineEdit>(frm.EventsPage(), u"edtTarget2"_s)->text();
     }},
    {"VictoryCondition",
     [](TfrmMain &frm) -> QAbstractItemView * {
         return Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s);
     },
     [](TfrmMain &frm) { return Child<QPushButton>(frm.GeneralPage(), u"btnDuplicateVC"_s); },
     [](TfrmMain &frm) { return Encoded(frm.Document().VictoryConditions); },
     [](TfrmMain &frm, int row) {
         return u"Duplicate victory condition "_s +
                Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Record(row)->Describe();
     },
     [](TfrmMain &frm) { Child<QSpinBox>(frm.GeneralPage(), u"spinVCValue"_s)->setValue(93); },
     [](TfrmMain &frm) {
         // For a spin box, text() is what the field displays, so the comparison covers what the
         // designer sees.
         return Child<QSpinBox>(frm.GeneralPage(), u"spinVCValue"_s)->text() + u'|' +
                Child<QLineEdit>(frm.GeneralPage(), u"edtVCTarget"_s)->text();
     }},
    {"Reinforcement",
     [](TfrmMain &frm) -> QAbstractItemView * {
         return Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s);
     },
     [](TfrmMain &frm) { return Child<QPushButton>(frm.ReinforcementsPage(), u"btnDuplicateRein"_s); },
     [](TfrmMain &frm) { return Encoded(frm.Document().Reinforcements); },
     [](TfrmMain &frm, int row) {
         return u"Duplicate reinforcement "_s +
                TScenarioDocument::ReinforcementText(
                    Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Record(row));
     },
     [](TfrmMain &frm) { Child<QSpinBox>(frm.ReinforcementsPage(), u"spinReinImpulse"_s)->setValue(93); },
     [](TfrmMain &frm) {
         return Child<QSpinBox>(frm.ReinforcementsPage(), u"spinReinImpulse"_s)->text() + u'|' +
                Child<QLineEdit>(frm.ReinforcementsPage(), u"edtReinZone"_s)->text();
     }},
};

class DuplicateRecord : public testing::TestWithParam<DuplicateCase>
{
};

TEST_P(DuplicateRecord, InsertsACopyAfterTheSelectedOneAndSelectsIt)
{
    const DuplicateCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    QAbstractItemView *list = c.List(frm);
    QUndoStack &stack = *frm.Document().UndoStack();

    // Nothing selected: nothing to copy.
    c.Button(frm)->click();
    // With no selection the button must not even leave an empty command on the stack, or undo
    // would have a step that does nothing.
    EXPECT_EQ(stack.count(), 0);

    // A row in the middle, so that "after the selected one" (row 2) differs from both the start
    // and the end of the list.
    const int row = 1;
    SetCurrentRow(list, row);
    const QStringList before = c.Records(frm);
    const QStringList textsBefore = Texts(list);
    // Asked for before the click, while the row still holds the original whose name the command
    // has to carry.
    const QString expectedText = c.CommandText(frm, row);
    c.Button(frm)->click();
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();

    QStringList expected = before;
    // Records A B C with row 1 selected become A B B C: the copy stands at row 2 and the later
    // ones move down by one.
    expected.insert(row + 1, before[row]);
    const QStringList after = c.Records(frm);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(list->model()->rowCount(), textsBefore.size() + 1);
    EXPECT_EQ(Texts(list)[row + 1], textsBefore[row]);
    EXPECT_EQ(list->currentIndex().row(), row + 1);
    // Being current does not imply being selected, so both are checked.
    EXPECT_TRUE(list->selectionModel()->isSelected(list->model()->index(row + 1, 0)));
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), expectedText);
    const QString shownCopy = c.Shown(frm);

    // The copy is a record of its own: editing it leaves the original alone.
    c.TypeIntoField(frm);
    // Queued before the row changes, because leaving the copy with a typed value raises the
    // question. Apply then puts a second command on the stack.
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Apply);
    SetCurrentRow(list, row);
    EXPECT_EQ(c.Records(frm)[row], before[row]);
    EXPECT_NE(c.Records(frm)[row + 1], before[row]);
    // Takes back that edit, so the duplicate is again the top command and the copy equals its
    // original for the steps below.
    stack.undo();
    ASSERT_EQ(stack.undoText(), expectedText);

    // Undo takes the copy away, redo brings it back selected.
    SetCurrentRow(list, row + 1);
    // The copy is selected when it is taken away, so the page has to let go of a record it is
    // showing.
    stack.undo();
    EXPECT_EQ(c.Records(frm), before);
    EXPECT_EQ(Texts(list), textsBefore);
    stack.redo();
    EXPECT_EQ(c.Records(frm), after);
    EXPECT_EQ(list->currentIndex().row(), row + 1);
    // The fields have to be filled again from the restored copy, not just the row selected.
    EXPECT_EQ(c.Shown(frm), shownCopy);

    // The last record's copy goes to the end.
    const int last = list->model()->rowCount() - 1;
    SetCurrentRow(list, last);
    c.Button(frm)->click();
    // One more than in "after", as the redone copy is still in the list.
    EXPECT_EQ(c.Records(frm).size(), after.size() + 1);
    EXPECT_EQ(c.Records(frm).constLast(), after.constLast());
    EXPECT_EQ(list->currentIndex().row(), last + 1);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
}

TEST_P(DuplicateRecord, AsksAboutFieldsTypedAndNotAppliedFirst)
{
    const DuplicateCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    QAbstractItemView *list = c.List(frm);
    QUndoStack &stack = *frm.Document().UndoStack();
    SetCurrentRow(list, 0);
    // The records as they were before any typing; the typed value is still only in the field when
    // the button is clicked.
    const QStringList before = c.Records(frm);

    // Cancel: nothing is copied and the fields keep what was typed.
    c.TypeIntoField(frm);
    const QString typed = c.Shown(frm);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Cancel);
    c.Button(frm)->click();
    EXPECT_EQ(c.Records(frm), before);
    EXPECT_EQ(c.Shown(frm), typed);
    // The selection must not move either, or the typed text would stand beside another record.
    EXPECT_EQ(list->currentIndex().row(), 0);

    // Apply: the edit and then the copy of the edited record, two commands.
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Apply);
    c.Button(frm)->click();
    EXPECT_EQ(f.Prompts().ApplyQuestions.size(), 2);
    // Two commands, so a first undo removes the copy and keeps the edit. The cancelled attempt has
    // added none.
    ASSERT_EQ(stack.count(), 2);
    const QStringList records = c.Records(frm);
    ASSERT_EQ(records.size(), before.size() + 1);
    EXPECT_NE(records[0], before[0]);
    // The copy is made after the edit is stored: a copy taken first would equal before[0] instead.
    EXPECT_EQ(records[1], records[0]);
    EXPECT_EQ(c.Shown(frm), typed) << "the copy shows the applied values";
}

// The case name becomes part of the test's name, so gtest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryList, DuplicateRecord, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<DuplicateCase> &param) { return std::string(param.param.Name); });

} // namespace
