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
    f.Frm().show();
    f.Frm().PageControl1->setCurrentWidget(page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Frm()));
}

void CloseDiscarding(TEditorFixture &f)
{
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    f.Frm().close();
}

struct DeleteCase
{
    const char *Name;
    std::function<QListWidget *(TfrmMain &)> List;
    std::function<QWidget *(TfrmMain &)> Page;
    const char16_t *Kind; // what the question calls the entry
};

void PrintTo(const DeleteCase &c, std::ostream *out)
{
    *out << c.Name;
}

const DeleteCase DeleteCases[] = {
    {"RandomEvents", [](TfrmMain &frm) -> QListWidget * { return frm.lbRandomEvent; },
     [](TfrmMain &frm) -> QWidget * { return frm.pageEvents; }, u"random event"},
    {"VictoryConditions", [](TfrmMain &frm) -> QListWidget * { return frm.lbVC(); },
     [](TfrmMain &frm) -> QWidget * { return frm.pageGeneral; }, u"victory condition"},
    {"Reinforcements", [](TfrmMain &frm) -> QListWidget * { return frm.lbRein(); },
     [](TfrmMain &frm) -> QWidget * { return frm.pageRein; }, u"reinforcement"},
    {"Nations", [](TfrmMain &frm) { return frm.lbNations; }, [](TfrmMain &frm) -> QWidget * { return frm.pageNations; },
     u"nation"},
    {"Alliances", [](TfrmMain &frm) { return frm.lbAlliances; },
     [](TfrmMain &frm) -> QWidget * { return frm.pageNations; }, u"alliance"},
};

class DeleteKey : public testing::TestWithParam<DeleteCase>
{
};

TEST_P(DeleteKey, DeletesTheSelectedEntryAfterTheSameQuestionEverywhere)
{
    const DeleteCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, c.Page(frm));
    QListWidget *list = c.List(frm);
    list->setFocus();
    const QStringList before = Texts(list);
    QUndoStack &stack = *frm.Document().UndoStack();

    // No entry selected: nothing to delete.
    list->setCurrentRow(-1);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Texts(list), before);

    // Every list asks the one question, naming the entry; No keeps it.
    list->setCurrentRow(1);
    f.Prompts().ConfirmAnswers = {false};
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Texts(list), before) << "No keeps the entry";
    const QString question = u"Delete the "_s + QString::fromUtf16(c.Kind) + u" \""_s + before[1] + u"\"?"_s;
    EXPECT_EQ(f.Prompts().Confirmations, QStringList{question});
    f.Prompts().ConfirmAnswers = {true};
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(f.Prompts().Confirmations, QStringList({question, question}));
    QStringList expected = before;
    expected.removeAt(1);
    EXPECT_EQ(Texts(list), expected);
    EXPECT_EQ(stack.count(), 1);

    // A modified Delete is no command of the list.
    if (list->count() > 0) {
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(Texts(list), expected);
    }
    stack.undo();
    EXPECT_EQ(Texts(list), before);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

INSTANTIATE_TEST_SUITE_P(EveryList, DeleteKey, testing::ValuesIn(DeleteCases),
                         [](const testing::TestParamInfo<DeleteCase> &param) { return std::string(param.param.Name); });

TEST(DeleteQuestion, TheRealBoxOffersYesAndNoAndEnterKeepsTheEntry)
{
    EnsureApplication();
    TEditorPrompts prompts;
    QWidget parent;
    QString text;
    QMessageBox::StandardButtons buttons;
    QString defaultButton;
    // Looked at and answered with Enter from inside the modal loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        buttons = box->standardButtons();
        if (box->defaultButton())
            defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(ConfirmDelete(prompts, &parent, u"the alliance \"Northern Pact\""_s));
    EXPECT_EQ(text, u"Delete the alliance \"Northern Pact\"?"_s);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(defaultButton.remove(u'&'), u"No"_s);
}

struct EnterCase
{
    const char *Name;
    std::function<QWidget *(TfrmMain &)> Page;
    // Selects the record and returns the field to type into.
    std::function<QWidget *(TfrmMain &)> Field;
    const char16_t *Typed; // replaces the field's text
    // What the scenario holds of it after Enter.
    std::function<QString(TfrmMain &)> Stored;
    const char16_t *Expected;
};

void PrintTo(const EnterCase &c, std::ostream *out)
{
    *out << c.Name;
}

TNation *Kestria(TfrmMain &frm)
{
    return frm.brk->NationByName(u"Kestria"_s);
}

const EnterCase EnterCases[] = {
    {"NationName", [](TfrmMain &frm) -> QWidget * { return frm.pageNations; },
     [](TfrmMain &frm) -> QWidget * {
         frm.lbNations->setCurrentRow(NationLists::IndexOf(frm.lbNations, Kestria(frm)));
         return frm.pageNations->edtPossessiveName;
     },
     u"Kestrine", [](TfrmMain &frm) { return Kestria(frm)->Possessive(); }, u"Kestrine"},
    {"NationStability", [](TfrmMain &frm) -> QWidget * { return frm.pageNations; },
     [](TfrmMain &frm) -> QWidget * {
         frm.lbNations->setCurrentRow(NationLists::IndexOf(frm.lbNations, Kestria(frm)));
         return frm.pageNations->spinStability;
     },
     u"42", [](TfrmMain &frm) { return QString::number(Kestria(frm)->Stability()); }, u"42"},
    {"EventValue", [](TfrmMain &frm) -> QWidget * { return frm.pageEvents; },
     [](TfrmMain &frm) -> QWidget * {
         frm.lbRandomEvent->setCurrentRow(1);
         return frm.pageEvents->edtValue;
     },
     u"37", [](TfrmMain &frm) { return QString::number(frm.lbRandomEvent->Record(1)->Value); }, u"37"},
    {"EventTarget", [](TfrmMain &frm) -> QWidget * { return frm.pageEvents; },
     [](TfrmMain &frm) -> QWidget * {
         frm.lbRandomEvent->setCurrentRow(1);
         return frm.pageEvents->edtTarget1;
     },
     u"ostmark", [](TfrmMain &frm) { return frm.lbRandomEvent->Record(1)->AffectsTarget; }, u"Ostmark"},
    {"ConditionValue", [](TfrmMain &frm) -> QWidget * { return frm.pageGeneral; },
     [](TfrmMain &frm) -> QWidget * {
         frm.lbVC()->setCurrentRow(2);
         return frm.pageGeneral->groupVC->spinVCValue;
     },
     u"77", [](TfrmMain &frm) { return QString::number(frm.lbVC()->Record(2)->Value); }, u"77"},
    {"ReinforcementForces", [](TfrmMain &frm) -> QWidget * { return frm.pageRein; },
     [](TfrmMain &frm) -> QWidget * {
         frm.lbRein()->setCurrentRow(0);
         return frm.pageRein->ForceField(3);
     },
     u"12", [](TfrmMain &frm) { return QString::number(frm.lbRein()->Record(0)->Forces(3)); }, u"12"},
    {"ImpulseRate", [](TfrmMain &frm) -> QWidget * { return frm.pageGeneral; },
     [](TfrmMain &frm) -> QWidget * { return frm.pageGeneral->edtRate; }, u"3.5",
     [](TfrmMain &frm) { return FloatToStr(double(frm.brk->ImpulseRate())); }, u"3.5"},
};

class EnterKey : public testing::TestWithParam<EnterCase>
{
};

TEST_P(EnterKey, InAFieldAppliesThePage)
{
    const EnterCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, c.Page(frm));
    QWidget *field = c.Field(frm);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromUtf16(c.Typed));
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0) << "typing alone applies nothing";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(c.Stored(frm), QString::fromUtf16(c.Expected));
    EXPECT_EQ(frm.Document().UndoStack()->count(), 1);
    // The keypad's Enter applies as well; nothing new to apply adds no command.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(frm.Document().UndoStack()->count(), 1);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, EnterKey, testing::ValuesIn(EnterCases),
                         [](const testing::TestParamInfo<EnterCase> &param) { return std::string(param.param.Name); });

TEST(EnterKey, StartsANewLineInTheTextsAndAppliesNothingOnAButton)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, frm.pageEvents);
    frm.lbRandomEvent->setCurrentRow(1);
    QPlainTextEdit *memo = frm.pageEvents->memoEventDesc;
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"More"_s);
    EXPECT_TRUE(memo->toPlainText().endsWith(u"\nMore"_s));
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);

    // A button with the focus is no field of the event: Enter does not apply the page.
    frm.pageEvents->btnRenameEvent->setFocus();
    QTest::keyClick(frm.pageEvents->btnRenameEvent, Qt::Key_Return);
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

TEST(EnterKey, ARefusedNameKeepsTheFieldsAndTheFocus)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, frm.pageRein);
    frm.lbRein()->setCurrentRow(0);
    QLineEdit *zone = frm.pageRein->edtReinZone;
    zone->setFocus();
    zone->setText(u"Atlantis"_s);
    QTest::keyClick(zone, Qt::Key_Return);
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"The Zone could not be found: \"Atlantis\""_s});
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
    EXPECT_EQ(zone->text(), u"Atlantis"_s);
    EXPECT_EQ(QApplication::focusWidget(), zone);
    CloseDiscarding(f);
}

// The caption of a button as the page shows it, and its mnemonic.
QString Caption(const QPushButton *button)
{
    return QString(button->text()).remove(u'&');
}

TEST(Mnemonics, EveryButtonOfTheRecordPagesHasOneOfItsOwnAndKeepsItsCaption)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    // The captions as they read, page by page.
    const struct
    {
        QWidget *Page;
        QList<std::pair<QPushButton *, QString>> Buttons;
    } pages[] = {
        {frm.pageGeneral,
         {{frm.pageGeneral->btnApplyChangesDesc, u"Apply Changes"_s},
          {frm.pageGeneral->groupVC->btnSaveVC, u"Save as New Victory Condition"_s},
          {frm.pageGeneral->groupVC->btnApplyVC, u"Apply Changes"_s},
          {frm.pageGeneral->groupVC->btnDeleteVC, u"Delete Selected Victory Condition"_s},
          {frm.pageGeneral->groupVC->btnDuplicateVC, u"Duplicate Selected Victory Condition"_s}}},
        {frm.pageNations,
         {{frm.pageNations->btnDeleteNation, u"Delete Selected Nation"_s},
          {frm.pageNations->btnDeleteAlliance, u"Delete"_s},
          {frm.pageNations->btnNewAlliance, u"Create New ..."_s},
          {frm.pageNations->btnApplyChanges, u"Apply Changes"_s},
          {frm.pageNations->btnSaveAsNew, u"Save as New"_s}}},
        {frm.pageEvents,
         {{frm.pageEvents->btnAddEvent, u"Add a Random Event"_s},
          {frm.pageEvents->Button1, u"Delete Selected Random Event"_s},
          {frm.pageEvents->btnRenameEvent, u"Rename Event"_s},
          {frm.pageEvents->Button2, u"Apply Changes to Random Event"_s},
          {frm.pageEvents->btnDuplicateEvent, u"Duplicate Selected Random Event"_s}}},
        {frm.pageRein,
         {{frm.pageRein->btnApplyRein, u"Apply Changes"_s},
          {frm.pageRein->btnSaveRein, u"Save as New Reinforcement"_s},
          {frm.pageRein->btnDeleteRein, u"Delete Selected Reinforcement"_s},
          {frm.pageRein->btnDuplicateRein, u"Duplicate Selected Reinforcement"_s}}},
    };
    // The menu bar's titles take Alt and their letter whatever page is shown.
    QList<QKeySequence> taken;
    for (const QAction *menu : frm.menuBar()->actions())
        taken << QKeySequence::mnemonic(menu->text());
    for (const auto &page : pages) {
        SCOPED_TRACE(page.Page->objectName().toStdString());
        EXPECT_EQ(page.Page->findChildren<QPushButton *>().size(), page.Buttons.size()) << "every button is listed";
        QList<QKeySequence> used = taken;
        for (const auto &[button, caption] : page.Buttons) {
            EXPECT_EQ(Caption(button), caption);
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << caption.toStdString();
            EXPECT_FALSE(used.contains(mnemonic)) << caption.toStdString() << " shares "
                                                  << mnemonic.toString().toStdString();
            used << mnemonic;
        }
    }
}

TEST(Mnemonics, AltAndTheLetterPressTheButtonOfThePageInFront)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, frm.pageEvents);
    frm.lbRandomEvent->setCurrentRow(0);
    frm.lbRandomEvent->setFocus();
    // Alt+U duplicates the event; the Reinforcements page's Alt+U is hidden and does nothing.
    // A button pressed by its mnemonic shows itself pressed a moment before it clicks.
    QTest::keyClick(&frm, Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.Document().RandomEvents.Count() == 5; }));
    EXPECT_EQ(frm.Document().Reinforcements.Count(), 4);
    // Alt+D deletes the selected event, the copy, once the question is answered.
    f.Prompts().ConfirmAnswers.push_back(true);
    QTest::keyClick(&frm, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.Document().RandomEvents.Count() == 4; }));
    EXPECT_EQ(frm.Document().UndoStack()->count(), 2);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    CloseDiscarding(f);
}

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

TEST_P(DateDigits, TypedIntoTheStartingDateGiveTheDateTheyRead)
{
    const DateCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    ShowPage(f, frm.pageGeneral);
    QDateEdit *date = frm.pageGeneral->dtStart;
    date->setDate(QDate(1950, 5, 10));
    date->setFocus(c.Reason);
    ASSERT_EQ(QApplication::focusWidget(), date);
    if (c.Before != Qt::Key(0))
        QTest::keyClick(date, c.Before, c.BeforeModifiers);
    QTest::keyClicks(date, QString::fromUtf16(c.Typed));
    EXPECT_EQ(date->date(), c.Expected) << date->text().toStdString();
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(DateOf(frm.brk->StartDate()), c.Expected) << "Enter applies the page";
    CloseDiscarding(f);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, DateDigits, testing::ValuesIn(DateCases),
                         [](const testing::TestParamInfo<DateCase> &param) { return std::string(param.param.Name); });

} // namespace
