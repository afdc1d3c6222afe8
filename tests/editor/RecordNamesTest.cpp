// Fields of the record pages that name a nation, an alliance or a zone offer the scenario's
// names, follow the scenario as it changes, and refuse a name that names nothing.

#include "EditorTestSupport.h"

#include "editor/GeneralInfoPage.h"
#include "editor/NamePicker.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/RecordListBox.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The pickers are compared with this list as a whole, so the names stand in the sorted order in
// which a picker offers them. A nation added to the sample has to go in at its sorted place.
const QStringList SampleNations = {u"Kestria"_s, u"Lunesse"_s, u"Ostmark"_s, u"Pelagia"_s, u"Valdoria"_s};
const QStringList SampleAlliances = {u"Northern Pact"_s, u"Southern League"_s};

// Read from the engine, so the tests don't depend on the sample's full list of zones. The names
// come in engine order, and a caller sorts them before comparing them with a picker.
QStringList ZoneNames(const TfrmMain &frm)
{
    QStringList names;
    for (int i = 0; i < frm.Document().Engine().ZoneCount(); ++i)
        names << frm.Document().Engine().Zones(i)->Name();
    return names;
}

// Takes the list by value, so the sort works on a copy. std::sort is not stable: two names that
// differ only in letter case may come out in either order.
QStringList SortedIgnoringCase(QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Everything means nations, alliances and zones merged into one sorted list, not three lists one
// after the other.
enum class Offered { Nothing, Nations, Alliances, Zones, Everything };

// One row of the table below. Choose is a function because the table is built before a window
// exists; the test calls it with its own window.
struct OfferCase
{
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only characters that GoogleTest accepts there.
    const char *Name;
    // Sets the drop-down choices and returns the field's picker.
    std::function<TNamePicker *(TfrmMain &)> Choose;
    Offered Expected;
};

// GoogleTest finds this through the namespace of its argument and prints the case by name in a
// failure. Without it the report would show the raw bytes of the struct.
void PrintTo(const OfferCase &c, std::ostream *out)
{
    *out << c.Name;
}

TRandomEventsPage &Events(TfrmMain &frm)
{
    return frm.EventsPage();
}

TVictoryConditionsGroup &Conditions(TfrmMain &frm)
{
    return frm.GeneralPage().VictoryConditions();
}

// Gives back a function that selects the entry and then returns the picker to look at. The strings
// are captured by copy, because the function runs long after the arguments given here are gone.
std::function<TNamePicker *(TfrmMain &)> EventChoice(const QString &combo, int entry, const QString &picker)
{
    return [=](TfrmMain &frm) {
        Child<QComboBox>(Events(frm), combo)->setCurrentIndex(entry);
        return Child<TNamePicker>(Events(frm), picker);
    };
}

// Sets the radio button first and the kind second, then returns the picker. A kind of -1 leaves
// the combo box with no entry selected. The returned picker may belong to either field, since the
// button decides what pickAppliesTo offers and the kind decides what pickTarget offers.
std::function<TNamePicker *(TfrmMain &)> ConditionChoice(bool nation, int kind, const QString &picker)
{
    return [=](TfrmMain &frm) {
        (nation ? Child<QRadioButton>(Conditions(frm), u"rbVCNation"_s)
                : Child<QRadioButton>(Conditions(frm), u"rbVCAlliance"_s))
            ->setChecked(true);
        Child<QComboBox>(Conditions(frm), u"cmbVC"_s)->setCurrentIndex(kind);
        return Child<TNamePicker>(Conditions(frm), picker);
    };
}

// The target cases cross the button with the kind, so a target list taken from the button by
// mistake would fail: TargetNationAchieves selects the alliance button with kind 0 and still
// expects nations, and TargetAllianceAchieves does the reverse. The two reinforcement cases set
// nothing, as their fields have a fixed offer.
const OfferCase OfferCases[] = {
    {"AffectsAllUnits", EventChoice(u"cmbEventAffects"_s, 0, u"pickTarget1"_s), Offered::Nothing},
    {"AffectsNation", EventChoice(u"cmbEventAffects"_s, 1, u"pickTarget1"_s), Offered::Nations},
    {"AffectsAlliance", EventChoice(u"cmbEventAffects"_s, 2, u"pickTarget1"_s), Offered::Alliances},
    {"Everywhere", EventChoice(u"cmbEventLocation"_s, 0, u"pickTarget2"_s), Offered::Nothing},
    {"InZone", EventChoice(u"cmbEventLocation"_s, 1, u"pickTarget2"_s), Offered::Zones},
    {"InZonesOwned", EventChoice(u"cmbEventLocation"_s, 2, u"pickTarget2"_s), Offered::Nations},
    {"InZonesOriginallyOwned", EventChoice(u"cmbEventLocation"_s, 3, u"pickTarget2"_s),
     Offered::Nations},
    {"InZonesOfAlliance", EventChoice(u"cmbEventLocation"_s, 4, u"pickTarget2"_s),
     Offered::Alliances},
    {"InRegion", EventChoice(u"cmbEventLocation"_s, 5, u"pickTarget2"_s), Offered::Nothing},
    {"RandomTrigger", EventChoice(u"cmbEventTrigger"_s, 0, u"pickTriggerName"_s),
     Offered::Nothing},
    {"CoupTrigger", EventChoice(u"cmbEventTrigger"_s, 1, u"pickTriggerName"_s),
     Offered::Everything},
    {"ConquestTrigger", EventChoice(u"cmbEventTrigger"_s, 2, u"pickTriggerName"_s),
     Offered::Everything},
    {"AppliesToNation", ConditionChoice(true, 0, u"pickAppliesTo"_s), Offered::Nations},
    {"AppliesToAlliance", ConditionChoice(false, 0, u"pickAppliesTo"_s), Offered::Alliances},
    {"TargetNationAchieves", ConditionChoice(false, 0, u"pickTarget"_s), Offered::Nations},
    {"TargetAllianceAchieves", ConditionChoice(true, 1, u"pickTarget"_s), Offered::Alliances},
    {"TargetAllianceReduced", ConditionChoice(true, 3, u"pickTarget"_s), Offered::Alliances},
    {"TargetNationSurvives", ConditionChoice(true, 4, u"pickTarget"_s), Offered::Nations},
    {"NoKind", ConditionChoice(true, -1, u"pickTarget"_s), Offered::Nothing},
    {"ReinforcementNation", [](TfrmMain &frm) { return Child<TNamePicker>(frm.ReinforcementsPage(), u"pickNation"_s); },
     Offered::Nations},
    {"ReinforcementZone", [](TfrmMain &frm) { return Child<TNamePicker>(frm.ReinforcementsPage(), u"pickZone"_s); },
     Offered::Zones},
};

// Only carries the parameter type. The window is made in the test body, so no case sees the
// choices of another.
class NameFieldOffers : public testing::TestWithParam<OfferCase>
{
};

// Puts the combo boxes into a known state, lets the case make its own choice, and then compares
// the picker's list and arrow with what that choice calls for.
TEST_P(NameFieldOffers, TheNamesItsChoicesCallFor)
{
    const OfferCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // From a choice that names something else, so that the change of choice is what counts.
    Child<QComboBox>(Events(frm), u"cmbEventAffects"_s)->setCurrentIndex(2);
    Child<QComboBox>(Events(frm), u"cmbEventLocation"_s)->setCurrentIndex(1);
    // Entry 3 here and kind 2 below occur in no row of the table. A case that sets either box
    // therefore makes a real change, which matters because a combo box signals nothing when it is
    // given the index it already has.
    Child<QComboBox>(Events(frm), u"cmbEventTrigger"_s)->setCurrentIndex(3);
    Child<QComboBox>(Conditions(frm), u"cmbVC"_s)->setCurrentIndex(2);
    const TNamePicker *picker = c.Choose(frm);
    // Stays empty for Offered::Nothing, and the last check then expects the arrow to be hidden.
    QStringList expected;
    switch (c.Expected) {
    case Offered::Nothing:
        break;
    case Offered::Nations:
        expected = SampleNations;
        break;
    case Offered::Alliances:
        expected = SampleAlliances;
        break;
    case Offered::Zones:
        expected = SortedIgnoringCase(ZoneNames(frm));
        break;
    case Offered::Everything:
        // Sorted after joining, so the three sorts of name mix: the zone Raath has its place
        // between the nation Pelagia and the alliance Southern League.
        expected = SortedIgnoringCase(SampleNations + SampleAlliances + ZoneNames(frm));
        break;
    }
    // Compares order as well as content, so a list with the right names in the wrong order fails.
    EXPECT_EQ(picker->Names(), expected);
    // An action's visibility is its own setting and doesn't depend on the window being on screen,
    // so this test has no need to show the window.
    EXPECT_EQ(picker->ListAction()->isVisible(), !expected.isEmpty()) << "the arrow shows only where names are offered";
}

// The last argument names each case after its row, as in
// EveryField/NameFieldOffers.TheNamesItsChoicesCallFor/InZone. Without it the cases would be
// numbered, and their names would shift whenever a row is added.
INSTANTIATE_TEST_SUITE_P(EveryField, NameFieldOffers, testing::ValuesIn(OfferCases),
                         [](const testing::TestParamInfo<OfferCase> &param) { return std::string(param.param.Name); });

// The completion list of a field: what it shows for what was typed.
QStringList Completions(QCompleter *completer)
{
    // The completion model is the completer's filtered view, so the rows are those that match its
    // current prefix. They can be read whether or not the popup is open.
    QStringList shown;
    QAbstractItemModel *model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    return shown;
}

// Works through the reinforcement fields with real key events: first filtering by typed text, then
// picking from the popup, then opening the whole list with the Down key and the arrow. The undo
// count is watched throughout, since none of this may change the scenario.
TEST(NameFields, CompleteTypedTextAnywhereInANameIgnoringCaseAndOpenTheWholeList)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TReinforcementsPage &page = frm.ReinforcementsPage();
    frm.show();
    frm.ShowPage(page);
    // A field has the keyboard focus only while its window is active, and the completer needs that
    // focus. The test stops here if the window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));

    // KES differs from Kestria in letter case, and ia stands at the end of three of the five
    // nations, so matching by beginning or by exact case would fail. No zone contains xyzzy, which
    // makes its popup stay shut.
    const struct
    {
        QLineEdit *Field;
        const char16_t *Typed;
        QStringList Shown;
    } cases[] = {
        {Child<QLineEdit>(page, u"edtReinNation"_s), u"KES", {u"Kestria"_s}},
        {Child<QLineEdit>(page, u"edtReinNation"_s), u"ia", {u"Kestria"_s, u"Pelagia"_s, u"Valdoria"_s}},
        {Child<QLineEdit>(page, u"edtReinZone"_s), u"raat", {u"Raath"_s}},
        {Child<QLineEdit>(page, u"edtReinZone"_s), u"xyzzy", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Typed).toStdString());
        // The first two cases share a field, and Escape closes only the popup. Without this the
        // second case would be typing ia after KES.
        c.Field->clear();
        c.Field->setFocus();
        // Typed key by key because a completer reacts to a user's editing; setText would not open
        // the popup.
        QTest::keyClicks(c.Field, QString::fromUtf16(c.Typed));
        QCompleter *completer = c.Field->completer();
        ASSERT_NE(completer, nullptr);
        EXPECT_EQ(Completions(completer), c.Shown);
        EXPECT_EQ(completer->popup()->isVisible(), !c.Shown.isEmpty());
        // Closes the popup before the next case, so that an open one there can only come from the
        // text typed there.
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
    }

    // Picking a name with the keyboard puts it into the field and applies nothing.
    const int commands = frm.Document().UndoStack()->count();
    Child<QLineEdit>(page, u"edtReinNation"_s)->clear();
    Child<QLineEdit>(page, u"edtReinNation"_s)->setFocus();
    // Only Ostmark contains this text, so the popup has a single row for the keys below to pick.
    QTest::keyClicks(Child<QLineEdit>(page, u"edtReinNation"_s), u"ostm"_s);
    // Kept for the loop below as well, which relies on the field holding on to the same completer
    // and popup.
    QAbstractItemView *popup = Child<QLineEdit>(page, u"edtReinNation"_s)->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    // The popup opens with no row selected. Down moves to the first row and Return takes it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);

    EXPECT_EQ(Child<QLineEdit>(page, u"edtReinNation"_s)->text(), u"Ostmark"_s);
    EXPECT_EQ(frm.Document().UndoStack()->count(), commands);

    // The Down key, and the field's arrow, open every name when the field is empty; a text
    // that no name contains is replaced from the whole list.
    for (const QString &text : {QString(), u"zzz"_s}) {
        // Set from code, not typed, so the text itself opens nothing and the popup checked below
        // is the work of the Down key.
        Child<QLineEdit>(page, u"edtReinNation"_s)->setText(text);
        Child<QLineEdit>(page, u"edtReinNation"_s)->setFocus();
        QTest::keyClick(Child<QLineEdit>(page, u"edtReinNation"_s), Qt::Key_Down);
        EXPECT_TRUE(popup->isVisible());
        // Filtering by zzz would leave no rows, so all five names show that the key dropped the
        // filter.
        EXPECT_EQ(Completions(Child<QLineEdit>(page, u"edtReinNation"_s)->completer()), SampleNations);
        QTest::keyClick(popup, Qt::Key_Escape);
    }
    // The zone field was last given xyzzy, so the arrow too has to open the whole list despite a
    // text that matches nothing.
    Child<TNamePicker>(page, u"pickZone"_s)->ListAction()->trigger();
    EXPECT_TRUE(Child<QLineEdit>(page, u"edtReinZone"_s)->completer()->popup()->isVisible());
    EXPECT_EQ(Completions(Child<QLineEdit>(page, u"edtReinZone"_s)->completer()).size(),
              frm.Document().Engine().ZoneCount());
    QTest::keyClick(Child<QLineEdit>(page, u"edtReinZone"_s)->completer()->popup(), Qt::Key_Escape);
    EXPECT_EQ(frm.Document().UndoStack()->count(), commands);
    // The answer is queued before the close, ready in case the window asks about saving.
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    frm.close();
}

// Holds on to two pickers and watches their lists while the scenario changes underneath. The same
// picker objects are used after the load, so a load must refresh them and not replace them.
TEST(NameFields, FollowTheScenarioThroughEditsUndoAndLoad)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TNamePicker &alliances = *Child<TNamePicker>(Conditions(frm), u"pickAppliesTo"_s);
    // Makes pickAppliesTo offer alliances; with the nation button it would offer nations and the
    // checks below would compare the wrong list.
    Child<QRadioButton>(Conditions(frm), u"rbVCAlliance"_s)->setChecked(true);
    TNamePicker &nations = *Child<TNamePicker>(frm.ReinforcementsPage(), u"pickNation"_s);

    // The click below asks for the name of the new alliance and gets this answer, so it has to be
    // queued first.
    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    Child<QPushButton>(frm.NationsPage(), u"btnNewAlliance"_s)->click();
    // The new name comes first because it sorts before Northern Pact; one added at the end of the
    // list would fail.
    EXPECT_EQ(alliances.Names(), QStringList({u"Entente"_s, u"Northern Pact"_s, u"Southern League"_s}));
    Child<QAction>(frm, u"mniUndo"_s)->trigger();
    EXPECT_EQ(alliances.Names(), SampleAlliances);
    Child<QAction>(frm, u"mniRedo"_s)->trigger();
    EXPECT_TRUE(alliances.Names().contains(u"Entente"_s));

    Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->setCurrentRow(0);
    // Read before the deletion, while row 0 still shows the nation that is about to go.
    const QString deleted = Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->item(0)->text();
    f.Prompts().ConfirmAnswers.push_back(true);
    Child<QPushButton>(frm.NationsPage(), u"btnDeleteNation"_s)->click();
    EXPECT_FALSE(nations.Names().contains(deleted));
    // With the check above, this shows that the deleted nation went and no other name went with
    // it.
    EXPECT_EQ(nations.Names().size(), SampleNations.size() - 1);

    // A load brings the file's names back.
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    // The new alliance and the deleted nation are unsaved, so the load has a question to ask, and
    // the answer queued above lets it go on.
    f.LoadSample();
    EXPECT_EQ(nations.Names(), SampleNations);
    EXPECT_EQ(alliances.Names(), SampleAlliances);
}

// One attempt to apply or save a record, with the message it must bring. An empty message turns
// the case round: the command must then succeed.
struct RefusalCase
{
    const char *Name;
    // Selects a record, fills the fields and presses the page's command.
    std::function<void(TfrmMain &)> Act;
    QString Message; // empty: accepted
    // Finds the field that must have the focus after a refusal. Accepted cases leave it null, as
    // the test calls it only where a message is expected; a refused case without it would throw.
    std::function<QWidget *(TfrmMain &)> Focus;
};

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Event 2 of the sample (affects a nation, in a zone, triggered by a coup) with one field changed.
std::function<void(TfrmMain &)> ApplyEvent(const QString &combo, int entry, const QString &field,
                                           const QString &text)
{
    return [=](TfrmMain &frm) {
        // The page must be the one on show, because a field on a hidden page can't take the focus
        // that the test checks.
        frm.ShowPage(frm.EventsPage());
        // Rows count from zero, so row 1 is event 2. It is selected first, so that the choice and
        // text set below are what the command works on.
        Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(1);
        Child<QComboBox>(Events(frm), combo)->setCurrentIndex(entry);
        Child<QLineEdit>(Events(frm), field)->setText(text);
        // Button2 is the command that writes the fields into the selected event.
        Child<QPushButton>(Events(frm), u"Button2"_s)->click();
    };
}

// Looks the field up when the test calls it, since the window doesn't exist yet when the table is
// built.
std::function<QWidget *(TfrmMain &)> EventField(const QString &field)
{
    return [=](TfrmMain &frm) { return Child<QLineEdit>(Events(frm), field); };
}

// Condition 1 of the sample (Valdoria achieves) with its names and kind changed.
std::function<void(TfrmMain &)> ApplyCondition(const QString &button, bool nation,
                                               const QString &appliesTo, int kind, const QString &target)
{
    return [=](TfrmMain &frm) {
        TVictoryConditionsGroup &group = Conditions(frm);
        frm.ShowPage(frm.GeneralPage());
        // Selected before the fields are filled, for the same reason as in ApplyEvent: the values
        // set afterwards are the ones the command must judge.
        Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->setCurrentRow(0);
        (nation ? Child<QRadioButton>(group, u"rbVCNation"_s) : Child<QRadioButton>(group, u"rbVCAlliance"_s))
            ->setChecked(true);
        Child<QLineEdit>(group, u"edtVCAppliesTo"_s)->setText(appliesTo);
        Child<QComboBox>(group, u"cmbVC"_s)->setCurrentIndex(kind);
        Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(target);
        // The button is a parameter because two commands check the names: btnApplyVC for the
        // selected condition and btnSaveVC, which adds a new one.
        Child<QPushButton>(group, button)->click();
    };
}

std::function<QWidget *(TfrmMain &)> ConditionField(const QString &field)
{
    return [=](TfrmMain &frm) { return Child<QLineEdit>(Conditions(frm), field); };
}

// Several refused names do exist, but as the wrong sort: Kestria is a nation, so it is refused as
// an alliance and as a zone. An empty name is refused too, where a nation is called for. The
// accepted rows cover choices whose text need not name anything (a region, all units, a condition
// without a kind) and one trigger with a real zone.
const RefusalCase RefusalCases[] = {
    {"EventNationTarget", ApplyEvent(u"cmbEventAffects"_s, 1, u"edtTarget1"_s, u"Atlantis"_s),
     u"Target \"Atlantis\" names no nation"_s, EventField(u"edtTarget1"_s)},
    {"EventAllianceTarget", ApplyEvent(u"cmbEventAffects"_s, 2, u"edtTarget1"_s, u"Kestria"_s),
     u"Target \"Kestria\" names no alliance"_s, EventField(u"edtTarget1"_s)},
    {"EventEmptyTarget", ApplyEvent(u"cmbEventAffects"_s, 1, u"edtTarget1"_s, QString()),
     u"Target \"\" names no nation"_s, EventField(u"edtTarget1"_s)},
    {"EventZone", ApplyEvent(u"cmbEventLocation"_s, 1, u"edtTarget2"_s, u"Kestria"_s),
     u"Location target \"Kestria\" names no zone"_s, EventField(u"edtTarget2"_s)},
    {"EventZonesOfAlliance", ApplyEvent(u"cmbEventLocation"_s, 4, u"edtTarget2"_s, u"Raath"_s),
     u"Location target \"Raath\" names no alliance"_s, EventField(u"edtTarget2"_s)},
    {"EventTrigger", ApplyEvent(u"cmbEventTrigger"_s, 2, u"edtTriggerZone"_s, u"Nowhere"_s),
     u"Trigger Name \"Nowhere\" names no nation, alliance or zone"_s, EventField(u"edtTriggerZone"_s)},
    {"EventRegionIsFreeText", ApplyEvent(u"cmbEventLocation"_s, 5, u"edtTarget2"_s, u"10 10 200 120"_s), QString(),
     nullptr},
    {"EventAllUnitsTakesAnyTarget", ApplyEvent(u"cmbEventAffects"_s, 0, u"edtTarget1"_s, u"Atlantis"_s), QString(),
     nullptr},
    {"EventTriggerZone", ApplyEvent(u"cmbEventTrigger"_s, 3, u"edtTriggerZone"_s, u"Raath"_s), QString(), nullptr},
    {"ApplyConditionNation", ApplyCondition(u"btnApplyVC"_s, true, u"Atlantis"_s, 0, u"Kestria"_s),
     u"Nation not found: \"Atlantis\""_s, ConditionField(u"edtVCAppliesTo"_s)},
    {"ApplyConditionAlliance", ApplyCondition(u"btnApplyVC"_s, false, u"Kestria"_s, 1, u"Northern Pact"_s),
     u"Alliance not found: \"Kestria\""_s, ConditionField(u"edtVCAppliesTo"_s)},
    {"ApplyConditionTargetAlliance", ApplyCondition(u"btnApplyVC"_s, true, u"Valdoria"_s, 3, u"Kestria"_s),
     u"Target Alliance not found: \"Kestria\""_s, ConditionField(u"edtVCTarget"_s)},
    {"ApplyConditionSurvivor", ApplyCondition(u"btnApplyVC"_s, true, u"Valdoria"_s, 4, u"Nobody"_s),
     u"Target Nation not found: \"Nobody\""_s, ConditionField(u"edtVCTarget"_s)},
    {"SaveConditionSurvivor", ApplyCondition(u"btnSaveVC"_s, true, u"Valdoria"_s, 4, u"Nobody"_s),
     u"Target Nation not found: \"Nobody\""_s, ConditionField(u"edtVCTarget"_s)},
    {"ApplyConditionWithoutKind", ApplyCondition(u"btnApplyVC"_s, true, u"Valdoria"_s, -1, u"Nobody"_s), QString(),
     nullptr},
};

class NameFieldRefuses : public testing::TestWithParam<RefusalCase>
{
};

// Runs the case's command in a visible window. A refusal must leave one message, an unchanged
// scenario and the focus in the field at fault; an accepted command must leave one undo step and
// no message.
TEST_P(NameFieldRefuses, ANameThatNamesNothingAndSaysWhichField)
{
    const RefusalCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    // Taken after the load and before the command, so it differs from the later capture only if
    // the command wrote something.
    const TScenarioSnapshot before = frm.Document().Capture();
    c.Act(frm);
    if (c.Message.isEmpty()) {
        EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
        // Choices and texts add no undo step by themselves, so the one counted here is the
        // button's.
        EXPECT_EQ(frm.Document().UndoStack()->count(), 1);
    } else {
        // Compares the whole list of messages, so a second complaint about the same record would
        // fail as well.
        EXPECT_EQ(f.Prompts().Messages, QStringList{c.Message});
        EXPECT_TRUE(frm.Document().Capture() == before) << "nothing is written";
        EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
        EXPECT_EQ(QApplication::focusWidget(), c.Focus(frm)) << "the field to correct has the focus";
    }
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    // An accepted case leaves an unsaved change and a refused one leaves fields not applied. Both
    // kinds of answer are queued, so either question finds one at the close.
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    frm.close();
}

INSTANTIATE_TEST_SUITE_P(EveryField, NameFieldRefuses, testing::ValuesIn(RefusalCases),
                         [](const testing::TestParamInfo<RefusalCase> &param) { return std::string(param.param.Name); });

// Types known names in the wrong letter case, first over an existing event and then into a new
// condition. What counts is the spelling in the stored records, not only that the names were
// accepted.
TEST(NameFields, ANameTypedInAnotherLetterCaseIsStoredAsTheScenarioSpellsIt)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();

    // Event 3: affects an alliance, in zones owned by a nation, triggered by a conquest.
    Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(2);
    // The three texts cover the three sorts of name: an alliance, a nation, and for the trigger a
    // zone.
    Child<QLineEdit>(Events(frm), u"edtTarget1"_s)->setText(u"southern league"_s);
    Child<QLineEdit>(Events(frm), u"edtTarget2"_s)->setText(u"KESTRIA"_s);
    Child<QLineEdit>(Events(frm), u"edtTriggerZone"_s)->setText(u"raath"_s);
    Child<QPushButton>(Events(frm), u"Button2"_s)->click();
    // Fetched after the command, so the checks read the record as the list holds it now.
    const TRandomEvent *event = Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Record(2);
    EXPECT_EQ(event->AffectsTarget, u"Southern League"_s);
    EXPECT_EQ(event->LocationTarget, u"Kestria"_s);
    EXPECT_EQ(event->TriggerName, u"Raath"_s);
    EXPECT_EQ(Child<QLineEdit>(Events(frm), u"edtTarget2"_s)->text(), u"Kestria"_s)
        << "the field shows what was stored";

    TVictoryConditionsGroup &group = Conditions(frm);
    Child<QRadioButton>(group, u"rbVCNation"_s)->setChecked(true);
    Child<QLineEdit>(group, u"edtVCAppliesTo"_s)->setText(u"valdoria"_s);
    Child<QComboBox>(group, u"cmbVC"_s)->setCurrentIndex(1);
    Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(u"NORTHERN PACT"_s);
    Child<QPushButton>(group, u"btnSaveVC"_s)->click();
    // The save adds its condition at the end of the list, so the new one is at Count() - 1.
    const TVictoryCondition *added =
        Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)
            ->Record(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Count() - 1);
    EXPECT_EQ(added->AppliesTo, u"Valdoria"_s);
    EXPECT_EQ(added->Target, u"Northern Pact"_s);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    EXPECT_TRUE(group.PendingRecord().isEmpty()) << "the fields are what the condition holds";
}

} // namespace
