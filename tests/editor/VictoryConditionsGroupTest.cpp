/*
 * Drives the victory conditions group of the general info page through its own widgets: the tests
 * fill the fields, click Save as New, Apply or Delete, and then read the list and its records.
 * Refusals and questions are read from the fixture's prompts, which also supply the answers to
 * confirmations. The sample scenario brings five conditions, so a newly saved one is found at row
 * 5. The tests with several steps depend on their order, since the selection, the field contents
 * and the collected messages carry over from one click to the next.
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

// One filling of the fields and the outcome of Save as New.
struct NewConditionCase
{
    // Picks the radio button, and is also the expected AppliesToNation of the added condition.
    bool Nation;
    const char16_t *AppliesTo;
    // Index in the combo box; -1 leaves it without a selection.
    int Kind;
    const char16_t *Target;
    const char16_t *Message; // empty: the condition is added
};

class SaveAsNewVictoryCondition : public testing::TestWithParam<NewConditionCase>
{
};

// The expected message decides the branch: either the record is added without any prompt, or
// exactly one message appears and the list keeps its five entries.
TEST_P(SaveAsNewVictoryCondition, TestsNamesInThePageListsIgnoringCase)
{
    const NewConditionCase c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TVictoryConditionsGroup &group = *frm.pageGeneral->groupVC;
    (c.Nation ? group.rbVCNation : group.rbVCAlliance)->setChecked(true);
    group.edtVCAppliesTo->setText(QString::fromUtf16(c.AppliesTo));
    group.cmbVC->setCurrentIndex(c.Kind);
    group.edtVCTarget->setText(QString::fromUtf16(c.Target));
    group.spinVCValue->setValue(40);
    group.btnSaveVC->click();
    const QString message = QString::fromUtf16(c.Message);
    if (message.isEmpty()) {
        EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u", "_s).toStdString();
        ASSERT_EQ(group.lbVC->Count(), 6);
        // The sixth entry; the checks below compare the stored record with the fields and its list
        // text with the record's own description.
        const TVictoryCondition *added = group.lbVC->Record(5);
        EXPECT_EQ(added->AppliesToNation, c.Nation);
        EXPECT_EQ(added->Kind, quint8(c.Kind)); // no selection stores 255
        EXPECT_EQ(added->Value, 40);
        EXPECT_EQ(group.lbVC->item(5)->text(), added->Describe());
        // Only the engine's loaded list would hold it; the page's list does.
        EXPECT_TRUE(frm.brk->VictoryConditions.IsEmpty());
    } else {
        EXPECT_EQ(f.Prompts().Messages, QStringList({message}));
        EXPECT_EQ(group.lbVC->Count(), 5);
    }
}

// The kind decides where the target is looked up: kinds 1 and 3 want an alliance, 0, 2 and 4 a
// nation, and without a kind the target is not looked up, so "Nowhere" passes. The radio button
// does the same for the first name, which is why Valdoria is refused as an alliance.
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

TEST(VictoryConditions, SelectApplyAndDeleteWorkOnTheSelectedEntry)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TVictoryConditionsGroup &group = *frm.pageGeneral->groupVC;

    // An alliance condition clears the Nation button without checking Alliance.
    group.lbVC->setCurrentRow(1);
    EXPECT_FALSE(group.rbVCNation->isChecked());
    EXPECT_FALSE(group.rbVCAlliance->isChecked());
    EXPECT_EQ(group.edtVCAppliesTo->text(), u"Southern League"_s);
    EXPECT_EQ(group.cmbVC->currentIndex(), 1);
    EXPECT_EQ(group.spinVCValue->value(), 17);

    // Apply refuses a name that names nothing, as Save as New does, and keeps it an alliance
    // condition.
    group.edtVCTarget->setText(u"Nobody"_s);
    group.btnApplyVC->click();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Target Alliance not found: \"Nobody\""_s});
    // Emptied so that the check after the next Apply sees only new messages.
    f.Prompts().Messages.clear();
    // Kept through the following steps: Apply must change this very record, and the save set must
    // later still hold it.
    const TVictoryCondition *condition = group.lbVC->Record(1);
    EXPECT_EQ(condition->Target, u"Southern League"_s);
    group.edtVCTarget->setText(u"Northern Pact"_s);
    group.btnApplyVC->click();
    EXPECT_TRUE(f.Prompts().Messages.isEmpty());
    EXPECT_FALSE(condition->AppliesToNation);
    EXPECT_EQ(condition->Target, u"Northern Pact"_s);
    // The 17 comes from the spin box as the selection filled it; only the target was edited.
    EXPECT_EQ(group.lbVC->item(1)->text(), u"Southern League:Northern Pact must Achieve 17% World Domination"_s);

    // A nation condition checks the Nation button again.
    group.lbVC->setCurrentRow(2);
    EXPECT_TRUE(group.rbVCNation->isChecked());

    // Deleting a loaded condition and a new one takes both out of what Save writes.
    group.cmbVC->setCurrentIndex(4);
    group.btnSaveVC->click();
    ASSERT_EQ(group.lbVC->Count(), 6);
    TVictoryCondition *created = group.lbVC->Record(5);
    EXPECT_EQ(group.lbVC->SelectedRow(), 5) << "Save as New selects the new condition";
    // One answer for each of the three clicks on Delete with a selection: the first is refused,
    // the second removes row 5 and the third row 0, which leaves four of six.
    f.Prompts().ConfirmAnswers = {false, true, true};
    group.btnDeleteVC->click();
    EXPECT_EQ(group.lbVC->Count(), 6) << "No keeps it";
    EXPECT_EQ(f.Prompts().Confirmations,
              QStringList{u"Delete the victory condition \""_s + group.lbVC->item(5)->text() + u"\"?"_s});
    group.btnDeleteVC->click();
    group.lbVC->setCurrentRow(0);
    group.btnDeleteVC->click();
    EXPECT_EQ(group.lbVC->Count(), 4);
    EXPECT_EQ(group.lbVC->SelectedRow(), -1);
    // The created record was deleted above, so its pointer is only compared and must not be
    // followed.
    const TScenarioSaveSet set = frm.SaveSet();
    EXPECT_FALSE(set.VictoryConditions.contains(created));
    EXPECT_EQ(set.VictoryConditions.size(), 4);
    // The former row 1 has moved up to the front after row 0 was deleted.
    EXPECT_EQ(set.VictoryConditions[0], condition);

    // Without a selection the buttons change nothing; Apply says so.
    group.btnApplyVC->click();
    group.btnDeleteVC->click();
    EXPECT_EQ(group.lbVC->Count(), 4);
    // A single message means that Delete without a selection stayed silent.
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
    TVictoryConditionsGroup &group = *frm.pageGeneral->groupVC;
    group.lbVC->setCurrentRow(0);
    // The encoded text stands for the whole record, so later comparisons notice a change in any
    // field it encodes.
    const QString first = group.lbVC->Record(0)->Encode();
    group.edtVCTarget->setText(u"Kestria~"_s);
    group.btnApplyVC->click();
    group.btnSaveVC->click();
    // One message from each button; the loop then checks that both name the field and quote the
    // value.
    ASSERT_EQ(f.Prompts().Messages.size(), 2);
    for (const QString &message : f.Prompts().Messages)
        EXPECT_TRUE(message.startsWith(u"Target \"Kestria~\""_s)) << message.toStdString();
    EXPECT_EQ(group.lbVC->Record(0)->Encode(), first);
    EXPECT_EQ(group.lbVC->Count(), 5);

    group.edtVCTarget->setText(u"Kestria"_s);
    group.spinVCValue->setValue(61);
    group.btnSaveVC->click();
    ASSERT_EQ(group.lbVC->Count(), 6);
    // 61 was saved and 62 is applied, so the value tells which step wrote it, while row 0 must
    // still encode as at the start.
    group.spinVCValue->setValue(62);
    group.btnApplyVC->click();
    EXPECT_EQ(group.lbVC->Record(5)->Value, 62);
    EXPECT_EQ(group.lbVC->Record(0)->Encode(), first);
}

} // namespace
