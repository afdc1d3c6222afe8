// The keyboard on the record pages: Delete in a list, Enter in a field, the buttons'
// mnemonics, and a starting date typed as digits.

#include "EditorTestSupport.h"

#include "editor/GeneralInfoPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/RecordListBox.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"
#include "model/text/MyUtils.h"
#include "model/text/StringUtils.h"
#include "model/Nation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Shows the window with a page in front, so that focus and shortcuts work as for the designer.
void ShowPage(TEditorFixture &f, QWidget *page)
{
    // A widget can take the focus only when it is visible in an active window, so the form is
    // shown first, the page is brought to the front next, and the wait for activation comes last.
    // The page passed in must be a tab of PageControl1.
    f.Frm().show();
    Child<QTabWidget>(f.Frm(), u"PageControl1"_s)->setCurrentWidget(page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Frm()));
}

// Queues a Discard for both questions that closing can lead to, before close() runs, because the
// answers must be waiting when the questions come. The tests end in different states: one leaves
// "Atlantis" typed but not applied, another leaves an applied command on the undo stack, and this
// one helper serves them both.
void CloseDiscarding(TEditorFixture &f)
{
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    f.Frm().close();
}

// One list under test. The widgets are reached through functions and not held as pointers, because
// the table is built before any test runs, while the form they belong to exists only inside a test
// body.
struct DeleteCase
{
    const char *Name;
    std::function<QAbstractItemView *(TfrmMain &)> List;
    std::function<QWidget *(TfrmMain &)> Page;
    const char16_t *Kind; // what the question calls the entry
};

// GoogleTest finds this overload by the type of the parameter, so it must stay in the same
// namespace as the struct. Without it a failing case would be reported as the raw bytes of the
// struct instead of its name.
void PrintTo(const DeleteCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Three of the lists are record list boxes and two are plain list widgets, so the test body
// handles them only as QAbstractItemView. Kind must match the wording of the question exactly,
// since the test builds the expected text from it.
const DeleteCase DeleteCases[] = {
    {"RandomEvents",
     [](TfrmMain &frm) -> QAbstractItemView * {
         return Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s);
     },
     [](TfrmMain &frm) -> QWidget * { return &frm.EventsPage(); }, u"random event"},
    {"VictoryConditions",
     [](TfrmMain &frm) -> QAbstractItemView * {
         return Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s);
     },
     [](TfrmMain &frm) -> QWidget * { return &frm.GeneralPage(); }, u"victory condition"},
    {"Reinforcements",
     [](TfrmMain &frm) -> QAbstractItemView * {
         return Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s);
     },
     [](TfrmMain &frm) -> QWidget * { return &frm.ReinforcementsPage(); }, u"reinforcement"},
    {"Nations", [](TfrmMain &frm) { return Child<QListWidget>(frm.NationsPage(), u"lbNations"_s); },
     [](TfrmMain &frm) -> QWidget * { return &frm.NationsPage(); }, u"nation"},
    {"Alliances", [](TfrmMain &frm) { return Child<QListWidget>(frm.NationsPage(), u"lbAlliances"_s); },
     [](TfrmMain &frm) -> QWidget * { return &frm.NationsPage(); }, u"alliance"},
};

// Empty because TEST_P only needs a class that carries the parameter; the editor itself is made in
// the test body.
class DeleteKey : public testing::TestWithParam<DeleteCase>
{
};

// Runs once for each row of DeleteCases and goes through no selection, a refused question, an
// accepted one, a modified key and undo. The sample must give every list at least two entries,
// because row 1 is the one deleted and its text is read for the question.
TEST_P(DeleteKey, DeletesTheSelectedEntryAfterTheSameQuestionEverywhere)
{
    const DeleteCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, c.Page(frm));
    QAbstractItemView *list = c.List(frm);
    list->setFocus();
    // Taken before the first key press; later steps compare against it to show that nothing was
    // deleted and that undo brings back the same texts in the same order.
    const QStringList before = Texts(list);
    QUndoStack &stack = *frm.Document().UndoStack();

    // No entry selected: nothing to delete.
    SetCurrentRow(list, -1);
    // No answer is queued here, since without a current row the key should not get as far as
    // asking.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Texts(list), before);

    // Every list asks the one question, naming the entry; No keeps it.
    SetCurrentRow(list, 1);
    // The answer has to be in place before the key press, because the question is asked and
    // answered while the key is being handled.
    f.Prompts().ConfirmAnswers = {false};
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Texts(list), before) << "No keeps the entry";
    // The entry is named by its text in the list. For the alliances the expected question is the
    // words "Delete the alliance", then the text of row 1 in quotation marks, then a question
    // mark.
    const QString question = u"Delete the "_s + QString::fromUtf16(c.Kind) + u" \""_s + before[1] + u"\"?"_s;
    EXPECT_EQ(f.Prompts().Confirmations, QStringList{question});
    f.Prompts().ConfirmAnswers = {true};
    QTest::keyClick(list, Qt::Key_Delete);
    // Confirmations keeps growing over the test, so the same text twice shows that the second
    // Delete asked again and did not reuse the earlier No.
    EXPECT_EQ(f.Prompts().Confirmations, QStringList({question, question}));
    QStringList expected = before;
    expected.removeAt(1);
    EXPECT_EQ(Texts(list), expected);
    // The refused Delete must leave no command and the accepted one exactly one, which is also why
    // a single undo() further down is enough to restore the list.
    EXPECT_EQ(stack.count(), 1);

    // A modified Delete is no command of the list.
    if (list->model()->rowCount() > 0) {
        // An entry is selected on purpose: if the texts stay the same, it is the Shift that made
        // the difference and not a missing selection. The row count is checked first because row 0
        // needs an entry to stand on.
        SetCurrentRow(list, 0);
        QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(Texts(list), expected);
    }
    stack.undo();
    EXPECT_EQ(Texts(list), before);
    // Any message shown along the way fails the test, and the messages themselves are printed as
    // the reason.
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

// The last argument turns each case's Name into the end of the test name, as in
// EveryList/DeleteKey.<test>/Nations. GoogleTest wants these names unique and made of letters,
// digits and underscores, so a new case needs a Name of that kind.
INSTANTIATE_TEST_SUITE_P(EveryList, DeleteKey, testing::ValuesIn(DeleteCases),
                         [](const testing::TestParamInfo<DeleteCase> &param) { return std::string(param.param.Name); });

// Uses a plain TEditorPrompts in place of the fixture's prompts with their queued answers, so
// ConfirmDelete opens an actual message box. The call blocks until the box closes, so the code
// that reads and answers the box has to be scheduled before it.
TEST(DeleteQuestion, TheRealBoxOffersYesAndNoAndEnterKeepsTheEntry)
{
    // No editor fixture is made here, and widgets cannot be created without an application object.
    EnsureApplication();
    TEditorPrompts prompts;
    QWidget parent;
    QString text;
    QMessageBox::StandardButtons buttons;
    QString defaultButton;
    // Looked at and answered with Enter from inside the modal loop.
    QTimer::singleShot(0, [&] {
        // A zero timer fires once an event loop runs, which here is the loop of the box itself, so
        // the active modal widget is the question being asked.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The values are copied into locals of the test so that they can be checked after
        // ConfirmDelete has returned and the box is closed.
        text = box->text();
        buttons = box->standardButtons();
        if (box->defaultButton())
            defaultButton = box->defaultButton()->text();
        // Enter presses the default button. With No as the default this both ends the modal loop
        // and makes ConfirmDelete return false.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(ConfirmDelete(prompts, &parent, u"the alliance \"Northern Pact\""_s));
    // The caller passes only the words for the entry; ConfirmDelete puts "Delete " before them and
    // a question mark after.
    EXPECT_EQ(text, u"Delete the alliance \"Northern Pact\"?"_s);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    // The button text may carry a mnemonic mark, which is taken out so that only the word is
    // compared.
    EXPECT_EQ(defaultButton.remove(u'&'), u"No"_s);
}

// One field under test. Field has a side effect: it selects the record before it returns the
// widget, so it has to run after the page is shown and before anything is typed. Stored reads the
// value back from the scenario and not from the field, so a field that merely kept its text would
// not pass.
struct EnterCase
{
    const char *Name;
    std::function<QWidget *(TfrmMain &)> Page;
    // Selects the record and returns the field to type into.
    std::function<QWidget *(TfrmMain &)> Field;
    const char16_t *Typed; // replaces the field's text
    // What the scenario holds of it after Enter.
    std::function<QString(TfrmMain &)> Stored;
    // Kept apart from Typed because applying can change the text: "ostmark" is typed and "Ostmark"
    // is stored. Numbers are compared in their text form.
    const char16_t *Expected;
};

void PrintTo(const EnterCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Looks the nation up afresh on every call, so Stored sees the object the engine holds after
// Enter. This works only while no case changes the name Kestria itself.
TNation *Kestria(TfrmMain &frm)
{
    return frm.Document().Engine().NationByName(u"Kestria"_s);
}

// Covers each record page with line edits, spin boxes and one field that belongs to no record. A
// value in Typed must differ from what the sample already holds, because the test expects exactly
// one undo command and applying unchanged fields adds none.
const EnterCase EnterCases[] = {
    {"NationName", [](TfrmMain &frm) -> QWidget * { return &frm.NationsPage(); },
     [](TfrmMain &frm) -> QWidget * {
         // The row is found from the nation object, so the case does not depend on where Kestria
         // stands in the list.
         Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)
             ->setCurrentRow(NationLists::IndexOf(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s), Kestria(frm)));
         // This case edits the possessive form and leaves the name alone, so that Kestria() still
         // finds the nation afterwards.
         return Child<QLineEdit>(frm.NationsPage(), u"edtPossessiveName"_s);
     },
     u"Kestrine", [](TfrmMain &frm) { return Kestria(frm)->Possessive(); }, u"Kestrine"},
    {"NationStability", [](TfrmMain &frm) -> QWidget * { return &frm.NationsPage(); },
     [](TfrmMain &frm) -> QWidget * {
         Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)
             ->setCurrentRow(NationLists::IndexOf(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s), Kestria(frm)));
         return Child<QSpinBox>(frm.NationsPage(), u"spinStability"_s);
     },
     u"42", [](TfrmMain &frm) { return QString::number(Kestria(frm)->Stability()); }, u"42"},
    {"EventValue", [](TfrmMain &frm) -> QWidget * { return &frm.EventsPage(); },
     [](TfrmMain &frm) -> QWidget * {
         Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(1);
         return Child<QLineEdit>(frm.EventsPage(), u"edtValue"_s);
     },
     u"37",
     [](TfrmMain &frm) {
         // Reads row 1 again, the row that Field selected. Both lambdas must name the same row, or
         // the case would check a record that was never edited.
         return QString::number(
             Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Record(1)->Value);
     },
     u"37"},
    {"EventTarget", [](TfrmMain &frm) -> QWidget * { return &frm.EventsPage(); },
     [](TfrmMain &frm) -> QWidget * {
         Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(1);
         return Child<QLineEdit>(frm.EventsPage(), u"edtTarget1"_s);
     },
     u"ostmark",
     [](TfrmMain &frm) {
         // The name is typed in lower case and the record must hold "Ostmark", which shows that
         // the page stores the nation's own spelling and not the typed text.
         return Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Record(1)->AffectsTarget;
     },
     u"Ostmark"},
    {"ConditionValue", [](TfrmMain &frm) -> QWidget * { return &frm.GeneralPage(); },
     [](TfrmMain &frm) -> QWidget * {
         Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->setCurrentRow(2);
         return Child<QSpinBox>(frm.GeneralPage(), u"spinVCValue"_s);
     },
     u"77",
     [](TfrmMain &frm) {
         return QString::number(
             Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Record(2)->Value);
     },
     u"77"},
    {"ReinforcementForces", [](TfrmMain &frm) -> QWidget * { return &frm.ReinforcementsPage(); },
     [](TfrmMain &frm) -> QWidget * {
         Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->setCurrentRow(0);
         // The index must be the same as in Forces(3) below, since it ties the field to the number
         // it edits.
         return frm.ReinforcementsPage().ForceField(3);
     },
     u"12",
     [](TfrmMain &frm) {
         return QString::number(
             Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Record(0)->Forces(3));
     },
     u"12"},
    {"ImpulseRate", [](TfrmMain &frm) -> QWidget * { return &frm.GeneralPage(); },
     [](TfrmMain &frm) -> QWidget * { return Child<QLineEdit>(frm.GeneralPage(), u"edtRate"_s); }, u"3.5",
     [](TfrmMain &frm) { return FloatToStr(double(frm.Document().Engine().ImpulseRate())); }, u"3.5"},
};

class EnterKey : public testing::TestWithParam<EnterCase>
{
};

// Runs once for each row of EnterCases: replace the field's text, see that nothing is applied yet,
// press Enter, then compare the scenario with Expected. For the stability case, "42" is typed, the
// undo stack stays at 0, and after Enter it holds 1 and the nation's Stability() reads 42.
TEST_P(EnterKey, InAFieldAppliesThePage)
{
    const EnterCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, c.Page(frm));
    QWidget *field = c.Field(frm);
    field->setFocus();
    // Selects the old text so that the typing replaces it; without this the new characters would
    // be added to the old value.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromUtf16(c.Typed));
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0) << "typing alone applies nothing";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(c.Stored(frm), QString::fromUtf16(c.Expected));
    // Exactly one command, so that a single undo takes back the whole Enter.
    EXPECT_EQ(frm.Document().UndoStack()->count(), 1);
    // The keypad's Enter applies as well; nothing new to apply adds no command.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(frm.Document().UndoStack()->count(), 1);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, EnterKey, testing::ValuesIn(EnterCases),
                         [](const testing::TestParamInfo<EnterCase> &param) { return std::string(param.param.Name); });

// This plain test belongs to the suite EnterKey, while the parameterized ones belong to
// EveryPage/EnterKey, so the shared name causes no clash. A filter of EnterKey.* selects only the
// plain tests.
TEST(EnterKey, StartsANewLineInTheTextsAndAppliesNothingOnAButton)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, &frm.EventsPage());
    Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(1);
    QPlainTextEdit *memo = Child<QPlainTextEdit>(frm.EventsPage(), u"memoEventDesc"_s);
    memo->setFocus();
    // The new line and the text must land after the existing description, as the check looks only
    // at how the text ends.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"More"_s);
    EXPECT_TRUE(memo->toPlainText().endsWith(u"\nMore"_s));
    // The added text is still waiting to be applied. The check after the button depends on that:
    // if Enter on the button applied the page, this pending change would show up as a command.
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);

    // A button with the focus is no field of the event: Enter does not apply the page.
    Child<QPushButton>(frm.EventsPage(), u"btnRenameEvent"_s)->setFocus();
    QTest::keyClick(Child<QPushButton>(frm.EventsPage(), u"btnRenameEvent"_s), Qt::Key_Return);
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

// Enter with a zone name the scenario does not know. The refusal must leave everything as the user
// had it, so that the name can be corrected on the spot.
TEST(EnterKey, ARefusedNameKeepsTheFieldsAndTheFocus)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, &frm.ReinforcementsPage());
    Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->setCurrentRow(0);
    QLineEdit *zone = Child<QLineEdit>(frm.ReinforcementsPage(), u"edtReinZone"_s);
    zone->setFocus();
    zone->setText(u"Atlantis"_s);
    QTest::keyClick(zone, Qt::Key_Return);
    // Comparing the whole list shows that the message came once and that no other message came
    // with it.
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"The Zone could not be found: \"Atlantis\""_s});
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
    EXPECT_EQ(zone->text(), u"Atlantis"_s);
    // The focus must still be in the field after the message, or the next key typed would go
    // elsewhere.
    EXPECT_EQ(QApplication::focusWidget(), zone);
    CloseDiscarding(f);
}

// The caption of a button as the page shows it, and its mnemonic.
QString Caption(const QPushButton *button)
{
    // An ampersand marks the mnemonic letter and is not drawn as such. It is removed from a copy,
    // so the button keeps its text.
    return QString(button->text()).remove(u'&');
}

// Letters must be unique within a page and against the menu bar, but not between pages, since only
// one page is in front at a time. No scenario is loaded, as only the buttons' captions are looked
// at.
TEST(Mnemonics, EveryButtonOfTheRecordPagesHasOneOfItsOwnAndKeepsItsCaption)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    // The captions as they read, page by page.
    const struct
    {
        // Used both to search for buttons and, through its object name, to say in a failure
        // message which page was being checked.
        QWidget *Page;
        QList<std::pair<QPushButton *, QString>> Buttons;
    } pages[] = {
        {&frm.GeneralPage(),
         {{Child<QPushButton>(frm.GeneralPage(), u"btnApplyChangesDesc"_s), u"Apply Changes"_s},
          {Child<QPushButton>(frm.GeneralPage(), u"btnSaveVC"_s), u"Save as New Victory Condition"_s},
          {Child<QPushButton>(frm.GeneralPage(), u"btnApplyVC"_s), u"Apply Changes"_s},
          {Child<QPushButton>(frm.GeneralPage(), u"btnDeleteVC"_s), u"Delete Selected Victory Condition"_s},
          {Child<QPushButton>(frm.GeneralPage(), u"btnDuplicateVC"_s), u"Duplicate Selected Victory Condition"_s}}},
        {&frm.NationsPage(),
         {{Child<QPushButton>(frm.NationsPage(), u"btnDeleteNation"_s), u"Delete Selected Nation"_s},
          {Child<QPushButton>(frm.NationsPage(), u"btnDeleteAlliance"_s), u"Delete"_s},
          {Child<QPushButton>(frm.NationsPage(), u"btnNewAlliance"_s), u"Create New ..."_s},
          {Child<QPushButton>(frm.NationsPage(), u"btnApplyChanges"_s), u"Apply Changes"_s},
          {Child<QPushButton>(frm.NationsPage(), u"btnSaveAsNew"_s), u"Save as New"_s}}},
        {&frm.EventsPage(),
         {{Child<QPushButton>(frm.EventsPage(), u"btnAddEvent"_s), u"Add a Random Event"_s},
          {Child<QPushButton>(frm.EventsPage(), u"Button1"_s), u"Delete Selected Random Event"_s},
          {Child<QPushButton>(frm.EventsPage(), u"btnRenameEvent"_s), u"Rename Event"_s},
          {Child<QPushButton>(frm.EventsPage(), u"Button2"_s), u"Apply Changes to Random Event"_s},
          {Child<QPushButton>(frm.EventsPage(), u"btnDuplicateEvent"_s), u"Duplicate Selected Random Event"_s}}},
        {&frm.ReinforcementsPage(),
         {{Child<QPushButton>(frm.ReinforcementsPage(), u"btnApplyRein"_s), u"Apply Changes"_s},
          {Child<QPushButton>(frm.ReinforcementsPage(), u"btnSaveRein"_s), u"Save as New Reinforcement"_s},
          {Child<QPushButton>(frm.ReinforcementsPage(), u"btnDeleteRein"_s), u"Delete Selected Reinforcement"_s},
          {Child<QPushButton>(frm.ReinforcementsPage(), u"btnDuplicateRein"_s),
           u"Duplicate Selected Reinforcement"_s}}},
    };
    // The menu bar's titles take Alt and their letter whatever page is shown.
    QList<QKeySequence> taken;
    // QKeySequence::mnemonic() turns a title such as "&File" into Alt+F and gives an empty
    // sequence for a text without a mark.
    for (const QAction *menu : frm.menuBar()->actions())
        taken << QKeySequence::mnemonic(menu->text());
    for (const auto &page : pages) {
        SCOPED_TRACE(page.Page->objectName().toStdString());
        // findChildren() searches all levels below the page, so a button added anywhere on it
        // fails here until it is entered in the table with its caption.
        EXPECT_EQ(page.Page->findChildren<QPushButton *>().size(), page.Buttons.size()) << "every button is listed";
        // Starts again from the menu letters for each page, which is what allows two pages to use
        // the same letter.
        QList<QKeySequence> used = taken;
        for (const auto &[button, caption] : page.Buttons) {
            EXPECT_EQ(Caption(button), caption);
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << caption.toStdString();
            // Checked before the button's own mnemonic is added, as it would otherwise always find
            // itself. The second of two buttons with the same letter is the one reported.
            EXPECT_FALSE(used.contains(mnemonic)) << caption.toStdString() << " shares "
                                                  << mnemonic.toString().toStdString();
            used << mnemonic;
        }
    }
}

// Two pages use Alt+U, and only the one in front may answer. The sample holds four events and four
// reinforcements, so the counts show which page acted: the events go 4, 5, 4 while the
// reinforcements stay at 4.
TEST(Mnemonics, AltAndTheLetterPressTheButtonOfThePageInFront)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, &frm.EventsPage());
    Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(0);
    // With the focus in the list, no text field is there to take the keys.
    Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setFocus();
    // Alt+U duplicates the event; the Reinforcements page's Alt+U is hidden and does nothing.
    // A button pressed by its mnemonic shows itself pressed a moment before it clicks.
    QTest::keyClick(&frm, Qt::Key_U, Qt::AltModifier);
    // The click comes after the key press has returned, so the count is polled while events are
    // handled. Waiting for 5 also matters for the next step: Alt+D waits for 4, which would be
    // true at once if the copy had not been added yet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.Document().RandomEvents.Count() == 5; }));
    EXPECT_EQ(frm.Document().Reinforcements.Count(), 4);
    // Alt+D deletes the selected event, the copy, once the question is answered.
    f.Prompts().ConfirmAnswers.push_back(true);
    QTest::keyClick(&frm, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.Document().RandomEvents.Count() == 4; }));
    // One command for the copy and one for the deletion. The event count alone is back at its
    // starting value and could not show that both happened.
    EXPECT_EQ(frm.Document().UndoStack()->count(), 2);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

// One way of typing the starting date. Before stands for a key pressed ahead of the digits, such
// as Ctrl+A or Home, which changes where the typing begins.
struct DateCase
{
    const char *Name;
    Qt::FocusReason Reason; // how the field got the focus
    Qt::Key Before; // pressed after the field has the focus; 0: none
    Qt::KeyboardModifiers BeforeModifiers;
    const char16_t *Typed;
    QDate Expected;
};

void PrintTo(const DateCase &c, std::ostream *out)
{
    *out << c.Name;
}

// The test sets the field to 10 May 1950 first, and the dates read month, day, year. With
// "6/2/1941" the slash ends a part after one digit. After End only the year is typed, so "1944"
// gives 10 May 1944. "2/29/1940" passes through 1950, which has no 29 February, and the day must
// survive until the leap year is complete. "02291941" names a day that does not exist and ends on
// 28 February 1941.
const DateCase DateCases[] = {
    {"Digits", Qt::TabFocusReason, Qt::Key(0), {}, u"06221941", QDate(1941, 6, 22)},
    {"WithSlashes", Qt::TabFocusReason, Qt::Key(0), {}, u"06/22/1941", QDate(1941, 6, 22)},
    {"ShortParts", Qt::TabFocusReason, Qt::Key(0), {}, u"6/2/1941", QDate(1941, 6, 2)},
    {"TwoDigitMonthShortDay", Qt::TabFocusReason, Qt::Key(0), {}, u"12/7/1941", QDate(1941, 12, 7)},
    {"OneDigitMonthTwoDigitDay", Qt::TabFocusReason, Qt::Key(0), {}, u"1/15/1942", QDate(1942, 1, 15)},
    {"AllSelectedDigits", Qt::TabFocusReason, Qt::Key_A, Qt::ControlModifier, u"09011939", QDate(1939, 9, 1)},
    {"AllSelectedSlashes", Qt::TabFocusReason, Qt::Key_A, Qt::ControlModifier, u"9/1/1939", QDate(1939, 9, 1)},
    {"FromTheStart", Qt::TabFocusReason, Qt::Key_Home, {}, u"11111918", QDate(1918, 11, 11)},
    {"YearAtTheEnd", Qt::TabFocusReason, Qt::Key_End, {}, u"1944", QDate(1944, 5, 10)},
    {"LeapDayBeforeItsYear", Qt::TabFocusReason, Qt::Key(0), {}, u"2/29/1940", QDate(1940, 2, 29)},
    {"NoLeapDay", Qt::TabFocusReason, Qt::Key(0), {}, u"02291941", QDate(1941, 2, 28)},
    {"ComingBack", Qt::BacktabFocusReason, Qt::Key(0), {}, u"9/3/1939", QDate(1939, 9, 3)},
};

class DateDigits : public testing::TestWithParam<DateCase>
{
};

// Runs once for each row of DateCases and checks twice: the field's date right after typing, and
// the scenario's starting date after Enter.
TEST_P(DateDigits, TypedIntoTheStartingDateGiveTheDateTheyRead)
{
    const DateCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, &frm.GeneralPage());
    QDateEdit *date = Child<QDateEdit>(frm.GeneralPage(), u"dtStart"_s);
    // A fixed date makes the untouched parts predictable. 1950 is not a leap year, which the two
    // cases with 29 February rely on.
    date->setDate(QDate(1950, 5, 10));
    // The reason is passed on because a date edit chooses the part to select differently for Tab
    // and for Backtab, and that decides where the first digit goes.
    date->setFocus(c.Reason);
    ASSERT_EQ(QApplication::focusWidget(), date);
    // Key(0) means that the case presses nothing here, so the typing starts from the selection
    // that the focus alone has made.
    if (c.Before != Qt::Key(0))
        QTest::keyClick(date, c.Before, c.BeforeModifiers);
    QTest::keyClicks(date, QString::fromUtf16(c.Typed));
    // Checked before Enter, so a misread part is told apart from a failure to apply the page. The
    // field's text is printed with a failure.
    EXPECT_EQ(date->date(), c.Expected) << date->text().toStdString();
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(DateOf(frm.Document().Engine().StartDate()), c.Expected) << "Enter applies the page";
    CloseDiscarding(f);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, DateDigits, testing::ValuesIn(DateCases),
                         [](const testing::TestParamInfo<DateCase> &param) { return std::string(param.param.Name); });

} // namespace
