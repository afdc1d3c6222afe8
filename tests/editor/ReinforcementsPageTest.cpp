#include "EditorTestSupport.h"

#include "editor/ReinforcementsPage.h"
#include "model/BraskEngine.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ReinforcementsPage, ForceFieldsAreFoundByTagForTheirUnitTypes)
{
    TEditorFixture f;
    TReinforcementsPage &page = *f.Frm().pageRein;
    const struct
    {
        int Type;
        const char16_t *Name;
    } fields[] = {{1, u"SpinEdit1"}, {4, u"SpinEdit4"}, {5, u"SpinEdit7"}, {7, u"SpinEdit5"},
                  {9, u"SpinEdit11"}, {12, u"SpinEdit8"}, {14, u"SpinEdit13"}};
    for (const auto &field : fields) {
        ASSERT_NE(page.ForceField(field.Type), nullptr) << field.Type;
        EXPECT_EQ(page.ForceField(field.Type)->objectName(), QString::fromUtf16(field.Name));
        EXPECT_EQ(page.ForceField(field.Type)->maximum(), 1000);
    }
    for (int type : {0, 8, 15})
        EXPECT_EQ(page.ForceField(type), nullptr) << type;
}

TEST(ReinforcementsPage, NamesMustMatchTheEnginesNationsAndZonesExactly)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TReinforcementsPage &page = *frm.pageRein;
    frm.show();
    frm.PageControl1->setCurrentWidget(&page);
    QApplication::setActiveWindow(&frm);
    const struct
    {
        const char16_t *Nation;
        const char16_t *Zone;
        const char16_t *Message;
        QLineEdit *Focus;
    } cases[] = {{u"valdoria", u"Raath", u"The Nation could not be found: \"valdoria\"", page.edtReinNation},
                 {u"Valdoria", u"raath ", u"The Zone could not be found: \"raath \"", page.edtReinZone},
                 {u"Northern Pact", u"Raath", u"The Nation could not be found: \"Northern Pact\"", page.edtReinNation}};
    for (const auto &c : cases) {
        f.Prompts().Messages.clear();
        page.btnSaveRein->setFocus();
        page.edtReinNation->setText(QString::fromUtf16(c.Nation));
        page.edtReinZone->setText(QString::fromUtf16(c.Zone));
        page.btnSaveRein->click();
        EXPECT_EQ(f.Prompts().Messages, QStringList({QString::fromUtf16(c.Message)}));
        EXPECT_EQ(QApplication::focusWidget(), c.Focus) << QString::fromUtf16(c.Message).toStdString();
        EXPECT_EQ(page.lbRein->Count(), 4);
    }

    page.edtReinNation->setText(u"Ostmark"_s);
    page.edtReinZone->setText(u"Sea of Koria"_s);
    page.spinReinImpulse->setValue(12);
    page.ForceField(utDestroyer)->setValue(3);
    page.btnSaveRein->click();
    ASSERT_EQ(page.lbRein->Count(), 5);
    const TReinforcement *added = page.lbRein->Record(4);
    EXPECT_EQ(added->Nation(), frm.brk->NationByName(u"Ostmark"_s));
    EXPECT_EQ(added->Forces(utDestroyer), 3);
    EXPECT_EQ(page.lbRein->item(4)->text(), u"To Ostmark at Sea of Koria on Impulse 12"_s);
    // The new reinforcement is selected: Apply Changes edits it, not the one before.
    EXPECT_EQ(page.lbRein->SelectedRow(), 4);
    page.spinReinImpulse->setValue(13);
    page.btnApplyRein->click();
    EXPECT_EQ(page.lbRein->Record(4)->Impulse, 13);
    EXPECT_EQ(page.lbRein->Record(3)->ZoneName, frm.brk->ZoneByName(page.lbRein->Record(3)->ZoneName)->Name());
    EXPECT_NE(page.lbRein->Record(3)->Impulse, 13);
}

TEST(ReinforcementsPage, SelectShowsTheRecordAndApplyKeepsCountsTheFieldsCannotShow)
{
    TEditorFixture f;
    f.LoadSample();
    TReinforcementsPage &page = *f.Frm().pageRein;
    TReinforcement *first = page.lbRein->Record(0);
    first->SetForces(utMerchantShip, 4);
    first->SetForces(utAtomicBomber, 1);
    first->SetForces(utJetFighter, 2);
    first->SetForces(utArmor, 1500);
    page.lbRein->setCurrentRow(0);
    EXPECT_EQ(page.edtReinNation->text(), u"Valdoria"_s);
    EXPECT_EQ(page.edtReinZone->text(), u"Raath"_s);
    EXPECT_EQ(page.spinReinImpulse->value(), 4);
    EXPECT_EQ(page.ForceField(utInfantry)->value(), 2);
    EXPECT_EQ(page.ForceField(utBomber)->value(), 1);
    EXPECT_EQ(page.ForceField(utArmor)->value(), 1000);

    page.spinReinImpulse->setValue(9);
    page.ForceField(utInfantry)->setValue(6);
    page.btnApplyRein->click();
    EXPECT_EQ(first->Impulse, 9);
    EXPECT_EQ(first->Forces(utInfantry), 6);
    EXPECT_EQ(first->Forces(utMerchantShip), 4);
    EXPECT_EQ(first->Forces(utAtomicBomber), 1);
    EXPECT_EQ(first->Forces(utJetFighter), 2);
    EXPECT_EQ(first->Forces(utArmor), 1500);
    EXPECT_EQ(page.lbRein->item(0)->text(), u"To Valdoria at Raath on Impulse 9"_s);
    // A count the designer does change is written.
    page.ForceField(utArmor)->setValue(999);
    page.btnApplyRein->click();
    EXPECT_EQ(first->Forces(utArmor), 999);

    // A failed test changes nothing.
    page.edtReinZone->setText(u"Nowhere"_s);
    page.spinReinImpulse->setValue(1);
    page.btnApplyRein->click();
    EXPECT_EQ(first->Impulse, 9);
    EXPECT_EQ(first->ZoneName, u"Raath"_s);
    // A zone name the record cannot hold is refused before it is looked up.
    f.Prompts().Messages.clear();
    page.edtReinZone->setText(u"Raath,"_s);
    page.btnApplyRein->click();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].startsWith(u"Zone \"Raath,\""_s)) << f.Prompts().Messages[0].toStdString();
    // Apply with nothing selected says so.
    f.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Discard};
    page.lbRein->setCurrentRow(-1);
    page.lbRein->clearSelection();
    f.Prompts().Messages.clear();
    page.btnApplyRein->click();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"No reinforcement is selected."_s});
}

// Reinforcements can be deleted, after a question, and the scenario without them is saved.
TEST(ReinforcementsPage, DeleteAsksAndTheScenarioWithoutThemIsSaved)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TReinforcementsPage &page = *frm.pageRein;
    ASSERT_EQ(page.lbRein->Count(), 4);

    page.lbRein->setCurrentRow(0);
    const QString text = page.lbRein->item(0)->text();
    f.Prompts().ConfirmAnswers = {false, true};
    page.btnDeleteRein->click();
    EXPECT_EQ(page.lbRein->Count(), 4);
    page.btnDeleteRein->click();
    EXPECT_EQ(page.lbRein->Count(), 3);
    EXPECT_EQ(f.Prompts().Confirmations, QStringList(2, u"Delete the reinforcement \""_s + text + u"\"?"_s));
    f.Prompts().ConfirmAnswers = {true, true, true};
    for (int i = 0; i < 3; ++i) {
        page.lbRein->setCurrentRow(0);
        page.btnDeleteRein->click();
    }
    ASSERT_EQ(page.lbRein->Count(), 0);

    f.Prompts().SaveAsAnswers.push_back(f.Path(u"Fresh.brkscen"_s));
    frm.mniSaveAs->trigger();
    EXPECT_EQ(f.Prompts().Messages.value(0), u"Scenario Fresh.brkscen saved"_s) << f.Prompts().Messages.join(u" | "_s).toStdString();
    EXPECT_TRUE(QFile::exists(f.Path(u"Fresh.brkscen"_s)));
}

} // namespace
