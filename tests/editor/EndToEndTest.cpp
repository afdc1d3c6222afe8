#include "EditorTestSupport.h"

#include "editor/BorderDefensesForm.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/SpecifyForcesForm.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One session with the real pages and dialogs: every kind of change is made, saved, and
// found again after the scenario is loaded back.
TEST(EndToEnd, EveryChangeSurvivesSaveAndLoad)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    frm.show();
    f.LoadSample();
    TScriptedPrompts &prompts = f.Prompts();

    // A nation, its stance toward another and a new alliance it joins.
    TNationsPage &nations = *frm.pageNations;
    prompts.InputAnswers.push_back(u"Eastern Axis"_s);
    nations.btnNewAlliance->click();
    nations.lbNations->setCurrentRow(1);
    ASSERT_EQ(nations.edtNationName->text(), u"Kestria"_s);
    nations.edtPossessiveName->setText(u"Kestrish"_s);
    nations.spinStability->setValue(70);
    nations.cmbAlliance->setCurrentIndex(NationLists::IndexOfText(nations.cmbAlliance, u"Eastern Axis"_s));
    nations.memoNationStance->appendPlainText(u"Lunesse=55"_s);
    nations.btnApplyChanges->click();

    // A zone's owner, its forces and its border defences.
    TMapPage &map = *frm.pageMap;
    TBraskZone *bridor = frm.brk->ZoneByName(u"Bridor"_s);
    ASSERT_NE(bridor, nullptr);
    ASSERT_GT(bridor->NeighborCount(), 0);
    const QString neighbour = bridor->Neighbors(0)->Name();
    map.surfaceZoneClick(bridor);
    map.cmbOwner->setCurrentIndex(NationLists::IndexOf(map.cmbOwner, frm.brk->NationByName(u"Lunesse"_s)));
    map.btnApplyZoneChange->click();
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *forces = static_cast<TfrmSpecifyForces *>(dialog);
        forces->lbNations->setCurrentRow(NationLists::IndexOfText(forces->lbNations, u"Ostmark"_s));
        forces->SpinEdit(3)->setValue(9); // infantry
        return true;
    });
    map.btnForces->click();
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *borders = static_cast<TfrmBorderDefenses *>(dialog);
        borders->lbBorderDefense->setCurrentRow(0);
        borders->spinValue->setValue(3);
        return true;
    });
    map.btnBorders->click();

    // A random event.
    TRandomEventsPage &events = *frm.pageEvents;
    prompts.InputAnswers.push_back(u"Partisan Uprising"_s);
    events.btnAddEvent->click();
    events.cmbEventType->setCurrentIndex(2);
    events.memoEventDesc->setPlainText(u"Partisans strike"_s);
    events.edtMinDur->setText(u"3"_s);
    events.edtValue->setText(u"15"_s);
    events.Button2->click();

    // A victory condition and a reinforcement.
    TVictoryConditionsGroup &vc = *frm.pageGeneral->groupVC;
    vc.rbVCNation->setChecked(true);
    vc.edtVCAppliesTo->setText(u"Lunesse"_s);
    vc.cmbVC->setCurrentIndex(4);
    vc.edtVCTarget->setText(u"Lunesse"_s);
    vc.spinVCValue->setValue(30);
    vc.btnSaveVC->click();
    TReinforcementsPage &rein = *frm.pageRein;
    rein.edtReinNation->setText(u"Ostmark"_s);
    rein.edtReinZone->setText(u"Galdor"_s);
    rein.spinReinImpulse->setValue(11);
    rein.ForceField(utArmor)->setValue(4);
    rein.btnSaveRein->click();

    // General information and a research threshold.
    TGeneralInfoPage &general = *frm.pageGeneral;
    general.memoScenDesc->setPlainText(u"A new war"_s);
    general.edtRate->setText(u"3.5"_s);
    general.cbOptBuild->setChecked(true);
    frm.pageResearch->SetCell(1, 3, u"150"_s);

    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(u" | "_s).toStdString();
    ASSERT_TRUE(frm.IsModified());
    frm.mniSave->trigger();
    ASSERT_EQ(prompts.Messages, QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    prompts.Messages.clear();
    f.LoadSample();

    const TNation *kestria = frm.brk->NationByName(u"Kestria"_s);
    ASSERT_NE(kestria, nullptr);
    EXPECT_EQ(kestria->Possessive(), u"Kestrish"_s);
    EXPECT_EQ(kestria->Stability(), 70);
    EXPECT_EQ(kestria->Alliance(), u"Eastern Axis"_s);
    EXPECT_EQ(kestria->Stance(frm.brk->NationByName(u"Lunesse"_s)), 55);
    EXPECT_EQ(NationLists::IndexOfText(frm.lbAlliances, u"Eastern Axis"_s), 2);

    bridor = frm.brk->ZoneByName(u"Bridor"_s);
    EXPECT_EQ(bridor->Owner(), frm.brk->NationByName(u"Lunesse"_s));
    EXPECT_EQ(bridor->ForceCount(frm.brk->NationByName(u"Ostmark"_s)->ForceSlot(), utInfantry), 9);
    EXPECT_EQ(bridor->BorderDefense(frm.brk->ZoneByName(neighbour)), 3);

    ASSERT_EQ(frm.lbRandomEvent->Count(), 5);
    const TRandomEvent *event = frm.lbRandomEvent->Record(4);
    EXPECT_EQ(event->Title, u"Partisan Uprising"_s);
    EXPECT_EQ(event->EventType, 2);
    EXPECT_EQ(event->Description, u"Partisans strike"_s);
    EXPECT_EQ(event->Duration, 3);
    EXPECT_EQ(event->Value, 15);

    ASSERT_EQ(frm.lbVC()->Count(), 6);
    const TVictoryCondition *condition = frm.lbVC()->Record(5);
    EXPECT_TRUE(condition->AppliesToNation);
    EXPECT_EQ(condition->AppliesTo, u"Lunesse"_s);
    EXPECT_EQ(condition->Kind, 4);
    EXPECT_EQ(condition->Value, 30);

    ASSERT_EQ(frm.lbRein()->Count(), 5);
    EXPECT_EQ(frm.lbRein()->item(4)->text(), u"To Ostmark at Galdor on Impulse 11"_s);
    EXPECT_EQ(frm.lbRein()->Record(4)->Forces(utArmor), 4);

    EXPECT_EQ(general.memoScenDesc->toPlainText(), u"A new war"_s);
    EXPECT_EQ(general.edtRate->text(), u"3.5"_s);
    EXPECT_TRUE(general.cbOptBuild->isChecked());
    EXPECT_EQ(frm.pageResearch->Cell(1, 3), u"150"_s);
    EXPECT_FALSE(frm.IsModified());
}

} // namespace
