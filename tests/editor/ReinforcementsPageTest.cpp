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
    } cases[] = {{u"valdoria", u"Raath", u"The Nation could not be found", page.edtReinNation},
                 {u"Valdoria", u"raath", u"The Zone could not be found", page.edtReinZone},
                 {u"Northern Pact", u"Raath", u"The Nation could not be found", page.edtReinNation}};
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
}

TEST(ReinforcementsPage, SelectShowsTheRecordAndApplyZeroesTypesWithoutAField)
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
    page.btnApplyRein->click();
    EXPECT_EQ(first->Impulse, 9);
    EXPECT_EQ(first->Forces(utMerchantShip), 0);
    EXPECT_EQ(first->Forces(utAtomicBomber), 0);
    EXPECT_EQ(first->Forces(utJetFighter), 0);
    EXPECT_EQ(first->Forces(utArmor), 1000);
    EXPECT_EQ(page.lbRein->item(0)->text(), u"To Valdoria at Raath on Impulse 9"_s);

    // A failed test changes nothing.
    page.edtReinZone->setText(u"Nowhere"_s);
    page.spinReinImpulse->setValue(1);
    page.btnApplyRein->click();
    EXPECT_EQ(first->Impulse, 9);
    EXPECT_EQ(first->ZoneName, u"Raath"_s);
}

} // namespace
