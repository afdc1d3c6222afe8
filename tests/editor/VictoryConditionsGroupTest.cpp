/*
 * Drives the victory conditions group of the general page through its widgets: controls are found
 * by object name, filled in and clicked, and the result is read from the list box, the recorded
 * prompts and the save set. The parameterised test sends nation and alliance names through Save as
 * New, and the other two check which entry Save, Apply and Delete act on. Each test loads the
 * sample into its own fixture and relies on its five conditions, so a new one lands in row 5.
 * Recorded messages pile up until they are cleared, so the steps within a test depend on their
 * order.
 */
#include "EditorTestSupport.h"

#include "editor/GeneralInfoPage.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct NewConditionCase
{
    // Chooses the radio button to check, and is also the AppliesToNation expected of the added
    // condition.
    bool Nation;
    const char16_t *AppliesTo;
    // Index set in cmbVC, which decides what Target must name: a nation for 0, 2 and 4, an
    // alliance for 1 and 3. With -1 nothing is selected and the target goes unchecked, so the row
    // with "Nowhere" is accepted.
    int Kind;
    const char16_t *Target;
    const char16_t *Message; // empty: the condition is added
};

class SaveAsNewVictoryCondition : public testing::TestWithParam<NewConditionCase>
{
};

TEST_P(SaveAsNewVictoryCondition, TestsNamesInThePageListsIgnoringCase)
{
    const NewConditionCase c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TVictoryConditionsGroup &group = frm.GeneralPage().VictoryConditions();
    (c.Nation ? Child<QRadioButton>(group, u"rbVCNation"_s) : Child<QRadioButton>(group, u"rbVCAlliance"_s))
        ->setChecked(true);
    Child<QLineEdit>(group, u"edtVCAppliesTo"_s)->setText(QString::fromUtf16(c.AppliesTo));
    Child<QComboBox>(group, u"cmbVC"_s)->setCurrentIndex(c.Kind);
    Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(QString::fromUtf16(c.Target));
    Child<QSpinBox>(group, u"spinVCValue"_s)->setValue(40);
    Child<QPushButton>(group, u"btnSaveVC"_s)->click();
    const QString message = QString::fromUtf16(c.Message);
    if (message.isEmpty()) {
        EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u", "_s).toStdString();
        // Stops the test on a wrong count, because the next line reads row 5.
        ASSERT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 6);
        const TVictoryCondition *added = Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Record(5);
        EXPECT_EQ(added->AppliesToNation, c.Nation);
        EXPECT_EQ(added->Kind, quint8(c.Kind)); // no selection stores 255
        EXPECT_EQ(added->Value, 40);
        EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Text(5), added->Describe());
        // Only the engine's loaded list would hold it; the page's list does.
        EXPECT_TRUE(frm.Document().Engine().VictoryConditions.IsEmpty());
    } else {
        // Comparing the whole list also proves that the refusal gave one message and no more.
        EXPECT_EQ(f.Prompts().Messages, QStringList({message}));
        EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 5);
    }
}

// Each refused row has a single wrong name, so its message can only come from that field. Several
// use a real name of the other sort, such as an alliance where a nation belongs, to show that the
// two lists are kept apart. The tests are called Case0 to Case10 by position, so a row put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveAsNewVictoryCondition,
    testing::Values(NewConditionCase{true, u"valdoria", 0, u"KESTRIA", u""},
                    NewConditionCase{true, u"Atlantis", 0, u"Kestria", u"Nation not found: \"Atlantis\""},
                    NewConditionCase{true, u"Northern Pact", 0, u"Kestria", u"Nation not found: \"Northern Pact\""},
                    NewConditionCase{false, u"northern pact", 1, u"Southern League", u""},
                    NewConditionCase{false, u"Valdoria", 1, u"Southern League", u"Alliance not found: \"Valdoria\""},
                    NewConditionCase{true, u"Valdoria", 2, u"Southern League", u"Target Nation not found: \"Southern League\""},
                    NewConditionCase{true, u"Valdoria", 3, u"Kestria", u"Target Alliance not found: \"Kestria\""},
                    NewConditionCase{true, u"Valdoria", 1, u"Axis", u"Target Alliance not found: \"Axis\""},
                    NewConditionCase{true, u"Valdoria", 4, u"Nowhere", u"Target Nation not found: \"Nowhere\""},
                    NewConditionCase{true, u"Valdoria", 4, u"pelagia", u""},
                    NewConditionCase{true, u"Valdoria", -1, u"Nowhere", u""}),
    [](const testing::TestParamInfo<NewConditionCase> &param) { return "Case" + std::to_string(param.index); });

// One continuous session in which each step starts from the selection and the field contents that
// the step before it left behind.
TEST(VictoryConditions, SelectApplyAndDeleteWorkOnTheSelectedEntry)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TVictoryConditionsGroup &group = frm.GeneralPage().VictoryConditions();

    // An alliance condition clears the Nation button without checking Alliance.
    Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->setCurrentRow(1);
    EXPECT_FALSE(Child<QRadioButton>(group, u"rbVCNation"_s)->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(group, u"rbVCAlliance"_s)->isChecked());
    EXPECT_EQ(Child<QLineEdit>(group, u"edtVCAppliesTo"_s)->text(), u"Southern League"_s);
    EXPECT_EQ(Child<QComboBox>(group, u"cmbVC"_s)->currentIndex(), 1);
    EXPECT_EQ(Child<QSpinBox>(group, u"spinVCValue"_s)->value(), 17);

    // Apply refuses a name that names nothing, as Save as New does, and keeps it an alliance
    // condition.
    Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(u"Nobody"_s);
    Child<QPushButton>(group, u"btnApplyVC"_s)->click();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Target Alliance not found: \"Nobody\""_s});
    // Cleared so that the empty check after the second Apply sees only what that click produced.
    f.Prompts().Messages.clear();
    // The pointer is kept to the end of the test. The checks after the second Apply read through
    // it, so they hold only if Apply changes the record in place and does not replace it.
    const TVictoryCondition *condition = Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Record(1);
    EXPECT_EQ(condition->Target, u"Southern League"_s);
    Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(u"Northern Pact"_s);
    Child<QPushButton>(group, u"btnApplyVC"_s)->click();
    EXPECT_TRUE(f.Prompts().Messages.isEmpty());
    // Neither radio button is checked at this point, and the condition must still not turn into
    // one for a nation.
    EXPECT_FALSE(condition->AppliesToNation);
    EXPECT_EQ(condition->Target, u"Northern Pact"_s);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Text(1),
              u"Southern League:Northern Pact must Achieve 17% World Domination"_s);

    // A nation condition checks the Nation button again.
    Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->setCurrentRow(2);
    EXPECT_TRUE(Child<QRadioButton>(group, u"rbVCNation"_s)->isChecked());

    // Deleting a loaded condition and a new one takes both out of what Save writes.
    Child<QComboBox>(group, u"cmbVC"_s)->setCurrentIndex(4);
    Child<QPushButton>(group, u"btnSaveVC"_s)->click();
    ASSERT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 6);
    TVictoryCondition *created = Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Record(5);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->SelectedRow(), 5)
        << "Save as New selects the new condition";
    // One answer for each of the next three clicks on Delete: No keeps the new condition, the
    // first Yes removes it, and the second Yes removes row 0.
    f.Prompts().ConfirmAnswers = {false, true, true};
    Child<QPushButton>(group, u"btnDeleteVC"_s)->click();
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 6) << "No keeps it";
    // Read before the next click on Delete, while the list holds a single question and row 5 still
    // exists to supply its text.
    EXPECT_EQ(f.Prompts().Confirmations,
              QStringList{u"Delete the victory condition \""_s +
                          Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Text(5) + u"\"?"_s});
    Child<QPushButton>(group, u"btnDeleteVC"_s)->click();
    Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->setCurrentRow(0);
    Child<QPushButton>(group, u"btnDeleteVC"_s)->click();
    // Five loaded and one new, less the two deleted, leaves 4. The selection is empty afterwards,
    // which the last step of this test relies on.
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 4);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->SelectedRow(), -1);
    const TScenarioSaveSet set = frm.SaveSet();
    // The deleted condition is only looked up by its address here; the pointer must not be read
    // through any more.
    EXPECT_FALSE(set.VictoryConditions.contains(created));
    EXPECT_EQ(set.VictoryConditions.size(), 4);
    // With row 0 gone, the former row 1 moves to the front and is still the same object that Apply
    // edited.
    EXPECT_EQ(set.VictoryConditions[0], condition);

    // Without a selection the buttons change nothing; Apply says so.
    Child<QPushButton>(group, u"btnApplyVC"_s)->click();
    Child<QPushButton>(group, u"btnDeleteVC"_s)->click();
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 4);
    // Two clicks but one message, so Delete stayed silent; no message had been left over from the
    // steps before.
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"No victory condition is selected."_s});
}

// Names a condition cannot hold are refused by Save as New and Apply, naming the field and
// quoting the value; Save as New selects the new condition, so Apply edits it and not the
// one selected before.
TEST(VictoryConditions, TextsAreCheckedAndApplyAfterSaveAsNewEditsTheNewCondition)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TVictoryConditionsGroup &group = frm.GeneralPage().VictoryConditions();
    Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->setCurrentRow(0);
    // The encoded text serves as a copy of the whole condition, so a later comparison shows a
    // change in any encoded field and not just in the ones edited here.
    const QString first = Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Record(0)->Encode();
    Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(u"Kestria~"_s);
    Child<QPushButton>(group, u"btnApplyVC"_s)->click();
    Child<QPushButton>(group, u"btnSaveVC"_s)->click();
    // One message from Apply and one from Save as New. The loop pins only their beginning, the
    // field and the quoted value, and leaves the rest of the wording free.
    ASSERT_EQ(f.Prompts().Messages.size(), 2);
    for (const QString &message : f.Prompts().Messages)
        EXPECT_TRUE(message.startsWith(u"Target \"Kestria~\""_s)) << message.toStdString();
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Record(0)->Encode(), first);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 5);

    Child<QLineEdit>(group, u"edtVCTarget"_s)->setText(u"Kestria"_s);
    Child<QSpinBox>(group, u"spinVCValue"_s)->setValue(61);
    Child<QPushButton>(group, u"btnSaveVC"_s)->click();
    ASSERT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Count(), 6);
    // No row is selected by hand between the two clicks, and 62 differs from the 61 just saved. If
    // row 0 had stayed selected, 62 would go there: row 5 would still hold 61 and the comparison
    // with the first encoding would fail.
    Child<QSpinBox>(group, u"spinVCValue"_s)->setValue(62);
    Child<QPushButton>(group, u"btnApplyVC"_s)->click();
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Record(5)->Value, 62);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(group, u"lbVC"_s)->Record(0)->Encode(), first);
}

} // namespace
