/*
 * Drives the editor's real main window through its widgets, saves the scenario, loads the file
 * back and compares the result with what was entered. One test changes the sample scenario, the
 * other starts from New; both get the window, a temporary folder and scripted answers from
 * TEditorFixture. An answer has to be queued before the click or menu action that asks for it,
 * because the question comes up during that call. Messages doubles as the error check: it must be
 * empty before the save and hold exactly the saved message after it. Nations, zones and records
 * are looked up again after the load.
 */
#include "EditorTestSupport.h"

#include "editor/BorderDefensesForm.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/SelectMapSetForm.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/SpecifyForcesForm.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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
    // Becomes the name of the alliance that the next click creates.
    prompts.InputAnswers.push_back(u"Eastern Axis"_s);
    nations.btnNewAlliance->click();
    nations.lbNations->setCurrentRow(1);
    // The edits below go to whichever nation is selected, so the test stops here unless row 1 is
    // Kestria.
    ASSERT_EQ(nations.edtNationName->text(), u"Kestria"_s);
    nations.edtPossessiveName->setText(u"Kestrish"_s);
    nations.spinStability->setValue(70);
    // Searching by text keeps this step independent of where the new alliance lands in the combo
    // box.
    nations.cmbAlliance->setCurrentIndex(NationLists::IndexOfText(nations.cmbAlliance, u"Eastern Axis"_s));
    // Appending starts a new line in the memo, so stance lines already there are kept. The form is
    // nation=value; this one comes back as a stance of 55.
    nations.memoNationStance->appendPlainText(u"Lunesse=55"_s);
    nations.btnApplyChanges->click();

    // A zone's owner, its forces and its border defences.
    TMapPage &map = *frm.pageMap;
    TBraskZone *bridor = frm.brk->ZoneByName(u"Bridor"_s);
    ASSERT_NE(bridor, nullptr);
    ASSERT_GT(bridor->NeighborCount(), 0);
    // Kept as a name, not a pointer, because the zone has to be found again in the loaded
    // scenario.
    const QString neighbour = bridor->Neighbors(0)->Name();
    // Stands in for a mouse click on the map. The owner, forces and border steps below all act on
    // Bridor.
    map.surfaceZoneClick(bridor);
    map.cmbOwner->setCurrentIndex(NationLists::IndexOf(map.cmbOwner, frm.brk->NationByName(u"Lunesse"_s)));
    map.btnApplyZoneChange->click();
    // The answer runs while btnForces is being clicked, and returning true means OK. The
    // static_cast is unchecked, so each answer is queued right before the button that opens the
    // dialog it was written for.
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *forces = static_cast<TfrmSpecifyForces *>(dialog);
        // The row comes first: a count typed into a spin box goes to the nation selected at that
        // moment.
        forces->lbNations->setCurrentRow(NationLists::IndexOfText(forces->lbNations, u"Ostmark"_s));
        forces->SpinEdit(3)->setValue(9); // infantry
        return true;
    });
    map.btnForces->click();
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *borders = static_cast<TfrmBorderDefenses *>(dialog);
        // Row 0 is expected to be the border with Neighbors(0), whose name was kept above; the
        // check after the load looks for the 3 under that zone.
        borders->lbBorderDefense->setCurrentRow(0);
        borders->spinValue->setValue(3);
        return true;
    });
    map.btnBorders->click();

    // A random event.
    TRandomEventsPage &events = *frm.pageEvents;
    prompts.InputAnswers.push_back(u"Partisan Uprising"_s);
    events.btnAddEvent->click();
    // The combo box index is the stored type: index 2 comes back as EventType 2.
    events.cmbEventType->setCurrentIndex(2);
    events.memoEventDesc->setPlainText(u"Partisans strike"_s);
    events.edtMinDur->setText(u"3"_s);
    events.edtValue->setText(u"15"_s);
    events.Button2->click();

    // A victory condition and a reinforcement.
    TVictoryConditionsGroup &vc = *frm.pageGeneral->groupVC;
    vc.rbVCNation->setChecked(true);
    vc.edtVCAppliesTo->setText(u"Lunesse"_s);
    // As with the event type, the index is stored as it is: 4 comes back as Kind 4.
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
    // No Apply button is clicked from here on, so Save itself has to pick up the description,
    // rate, option and threshold.
    general.memoScenDesc->setPlainText(u"A new war"_s);
    general.edtRate->setText(u"3.5"_s);
    general.cbOptBuild->setChecked(true);
    frm.pageResearch->SetCell(1, 3, u"150"_s);

    // A refused change reports through a message, so one here means a step above did not take
    // effect. Its text is printed with the failure.
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(u" | "_s).toStdString();
    // Makes the IsModified check at the end meaningful: the flag has to be set here before it can
    // be seen cleared there.
    ASSERT_TRUE(frm.IsModified());
    // The scenario came from a file, so Save needs no name and no answer is queued for one.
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
    // Index 2 puts the new alliance third in the loaded list.
    EXPECT_EQ(NationLists::IndexOfText(frm.lbAlliances, u"Eastern Axis"_s), 2);

    // The old pointer belongs to the scenario from before the load, so the zone is fetched anew.
    bridor = frm.brk->ZoneByName(u"Bridor"_s);
    EXPECT_EQ(bridor->Owner(), frm.brk->NationByName(u"Lunesse"_s));
    // Forces are counted by the nation's force slot. It is read from the loaded Ostmark instead of
    // being written here as a number.
    EXPECT_EQ(bridor->ForceCount(frm.brk->NationByName(u"Ostmark"_s)->ForceSlot(), utInfantry), 9);
    EXPECT_EQ(bridor->BorderDefense(frm.brk->ZoneByName(neighbour)), 3);

    // The added event is the last of five. Asserting the count first keeps Record(4) from being
    // read when the list is shorter.
    ASSERT_EQ(frm.lbRandomEvent->Count(), 5);
    const TRandomEvent *event = frm.lbRandomEvent->Record(4);
    EXPECT_EQ(event->Title, u"Partisan Uprising"_s);
    EXPECT_EQ(event->EventType, 2);
    EXPECT_EQ(event->Description, u"Partisans strike"_s);
    EXPECT_EQ(event->Duration, 3);
    EXPECT_EQ(event->Value, 15);

    // Same pattern: the added condition is the sixth, at index 5.
    ASSERT_EQ(frm.lbVC()->Count(), 6);
    const TVictoryCondition *condition = frm.lbVC()->Record(5);
    EXPECT_TRUE(condition->AppliesToNation);
    EXPECT_EQ(condition->AppliesTo, u"Lunesse"_s);
    EXPECT_EQ(condition->Kind, 4);
    EXPECT_EQ(condition->Value, 30);

    ASSERT_EQ(frm.lbRein()->Count(), 5);
    // The list text is put together from the nation, zone and impulse entered above, so one
    // comparison covers all three.
    EXPECT_EQ(frm.lbRein()->item(4)->text(), u"To Ostmark at Galdor on Impulse 11"_s);
    EXPECT_EQ(frm.lbRein()->Record(4)->Forces(utArmor), 4);

    EXPECT_EQ(general.memoScenDesc->toPlainText(), u"A new war"_s);
    EXPECT_EQ(general.edtRate->text(), u"3.5"_s);
    EXPECT_TRUE(general.cbOptBuild->isChecked());
    EXPECT_EQ(frm.pageResearch->Cell(1, 3), u"150"_s);
    // Filling the pages during a load must not count as an edit.
    EXPECT_FALSE(frm.IsModified());
}

// The zones and the event, victory condition and reinforcement records of the working set
// as the file holds them, in list order. (Nations are compared field by field: a loaded
// nation holds a stance of 100 toward itself, which a nation made on the page does not.)
QStringList WorkingSetRecords(TfrmMain &frm)
{
    // Comparing Encode texts covers whatever Encode writes, without the tests naming each field.
    // The prefixes show which kind of record a differing line belongs to.
    QStringList records;
    for (int i = 0; i < frm.brk->ZoneCount(); ++i)
        records << u"Zone="_s + frm.brk->Zones(i)->Name() + u';' + frm.brk->Zones(i)->Encode();
    for (const TRandomEvent *event : frm.lbRandomEvent->Records())
        records << u"RandomEvent="_s + event->Encode();
    for (const TVictoryCondition *condition : frm.lbVC()->Records())
        records << u"VictoryCondition="_s + condition->Encode();
    for (const TReinforcement *reinforcement : frm.lbRein()->Records())
        records << u"Reinforcement="_s + reinforcement->Encode();
    return records;
}

// A scenario built from nothing through the pages: New on the map set, two major powers and a
// minor, forces in a zone, an event, a victory condition and a reinforcement. Save asks for a
// name, and loading the file gives back every value.
TEST(EndToEnd, AScenarioBuiltFromScratchComesBackWhole)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    frm.show();
    TScriptedPrompts &prompts = f.Prompts();
    // The map set is picked by its exact file name. If nothing matches, value(0) gives a null item
    // instead of reading past the end of the list.
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *select = static_cast<TfrmSelectMapSet *>(dialog);
        select->lbMapSets->setCurrentItem(select->lbMapSets->findItems(u"Aurelia.mapset"_s, Qt::MatchExactly).value(0));
        return true;
    });
    frm.mniNew->trigger();
    ASSERT_GT(frm.brk->ZoneCount(), 0);
    // With no file name yet, the save further down has to ask for one.
    ASSERT_EQ(frm.ScenarioFileName(), QString());

    TNationsPage &nations = *frm.pageNations;
    // The test never switches to this tab, so the page's show handler is called directly.
    nations.FormShow();
    prompts.InputAnswers.push_back(u"Grand Pact"_s);
    nations.btnNewAlliance->click();
    // One row of input for the nations page. Alliance and Colour are combo box indexes: alliance 0
    // comes back as no alliance and 1 as Grand Pact, while colour 5 comes back as ColorIndex 5.
    // Stances holds one nation=value pair per line.
    struct NewNation
    {
        QString Name, Possessive;
        bool Major;
        int Alliance, Stability, Colour;
        QString Stances;
    };
    // The order matters: a Stances text names only nations from earlier rows, which already exist
    // when it is saved. Suderia refers to Norland, and Minoria to both.
    const NewNation created[] = {
        {u"Norland"_s, u"Norlandic"_s, true, 1, 40, 1, QString()},
        {u"Suderia"_s, u"Suderian"_s, true, 0, -20, 2, u"Norland=-50"_s},
        {u"Minoria"_s, u"Minorian"_s, false, 1, 10, 5, u"Norland=20\nSuderia=-10"_s},
    };
    // All the fields are set in each round, so no nation takes over a value left from the one
    // before.
    for (const NewNation &n : created) {
        nations.edtNationName->setText(n.Name);
        nations.edtPossessiveName->setText(n.Possessive);
        nations.cbMajorPower->setChecked(n.Major);
        nations.cmbAlliance->setCurrentIndex(n.Alliance);
        nations.spinStability->setValue(n.Stability);
        nations.cmbColorIndex->setCurrentIndex(n.Colour);
        nations.memoNationStance->setPlainText(n.Stances);
        nations.btnSaveAsNew->click();
    }
    ASSERT_EQ(frm.brk->NationCount(), 3);
    // These pointers serve until the load below, after which both are looked up again.
    TNation *norland = frm.brk->NationByName(u"Norland"_s);
    TNation *suderia = frm.brk->NationByName(u"Suderia"_s);

    TMapPage &map = *frm.pageMap;
    TBraskZone *raath = frm.brk->ZoneByName(u"Raath"_s);
    map.surfaceZoneClick(raath);
    map.cmbOwner->setCurrentIndex(NationLists::IndexOf(map.cmbOwner, norland));
    // Qt emits activated when a user picks an entry, not for setCurrentIndex, so the test sends
    // the signal itself to run what is connected to it.
    Q_EMIT map.cmbOwner->activated(map.cmbOwner->currentIndex());
    map.spinValue->setValue(30);
    map.spinFactories->setValue(4);
    map.cbCapital->setChecked(true);
    map.btnApplyZoneChange->click();
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *forces = static_cast<TfrmSpecifyForces *>(dialog);
        // No row is chosen first: the dialog opens on Norland, the zone's owner, so 5 infantry and
        // 2 armor go to it. After the switch to Suderia the same infantry box takes 3, and
        // Norland's 5 must survive that.
        forces->SpinEdit(utInfantry)->setValue(5);
        forces->SpinEdit(utArmor)->setValue(2);
        forces->lbNations->setCurrentRow(NationLists::IndexOfText(forces->lbNations, u"Suderia"_s));
        forces->SpinEdit(utInfantry)->setValue(3);
        return true;
    });
    map.btnForces->click();

    TRandomEventsPage &events = *frm.pageEvents;
    events.FormShow();
    prompts.InputAnswers.push_back(u"Blizzard"_s);
    events.btnAddEvent->click();
    events.cmbEventType->setCurrentIndex(1);
    events.edtMinDur->setText(u"2"_s);
    events.edtValue->setText(u"10"_s);
    // edtTarget1 goes with the Affects choice and edtTarget2 with the location choice: Suderia
    // comes back as AffectsTarget and Raath as LocationTarget.
    events.cmbEventAffects->setCurrentIndex(1);
    events.edtTarget1->setText(u"Suderia"_s);
    events.cmbEventLocation->setCurrentIndex(1);
    events.edtTarget2->setText(u"Raath"_s);
    events.memoEventDesc->setPlainText(u"Snow everywhere"_s);
    events.Button2->click();

    TVictoryConditionsGroup &vc = *frm.pageGeneral->groupVC;
    vc.rbVCNation->setChecked(true);
    vc.edtVCAppliesTo->setText(u"Norland"_s);
    vc.cmbVC->setCurrentIndex(0);
    vc.edtVCTarget->setText(u"Norland"_s);
    vc.spinVCValue->setValue(60);
    vc.btnSaveVC->click();

    TReinforcementsPage &rein = *frm.pageRein;
    rein.edtReinNation->setText(u"Suderia"_s);
    rein.edtReinZone->setText(u"Raath"_s);
    rein.spinReinImpulse->setValue(5);
    rein.ForceField(utInfantry)->setValue(7);
    rein.ForceField(utBattleship)->setValue(1);
    rein.btnSaveRein->click();

    // Description and rate are again left for Save to pick up, without Apply Changes.
    frm.pageGeneral->memoScenDesc->setPlainText(u"From scratch"_s);
    frm.pageGeneral->edtRate->setText(u"2"_s);
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(u" | "_s).toStdString();

    // The full path keeps the file inside the fixture's temporary folder; the message afterwards
    // shows just the file name.
    prompts.SaveAsAnswers.push_back(f.Path(u"Scratch.brkscen"_s));
    frm.mniSave->trigger();
    ASSERT_EQ(prompts.Messages, QStringList({u"Scenario Scratch.brkscen saved"_s}));
    // Has to be taken before the load, which replaces the working set.
    const QStringList before = WorkingSetRecords(frm);
    prompts.Messages.clear();
    // No save answer is queued, so the test also fails if the editor still asks about unsaved
    // changes after the save.
    prompts.OpenAnswers.push_back(f.Path(u"Scratch.brkscen"_s));
    frm.mniLoad->trigger();
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(u" | "_s).toStdString();
    const QStringList after = WorkingSetRecords(frm);
    EXPECT_EQ(after.size(), before.size());
    // Comparing one record at a time points to the one that differs. Stopping at the shorter list
    // keeps the index inside both when the sizes are unequal.
    for (qsizetype i = 0; i < std::min(after.size(), before.size()); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());

    norland = frm.brk->NationByName(u"Norland"_s);
    suderia = frm.brk->NationByName(u"Suderia"_s);
    TNation *minoria = frm.brk->NationByName(u"Minoria"_s);
    // The pointers are dereferenced below, so a nation missing from the file ends the test here.
    ASSERT_TRUE(norland && suderia && minoria);
    EXPECT_EQ(frm.brk->MajorPowerCount(), 2);
    EXPECT_EQ(norland->Alliance(), u"Grand Pact"_s);
    // Suderia was saved with alliance index 0, which means none.
    EXPECT_EQ(suderia->Alliance(), QString());
    EXPECT_EQ(minoria->Possessive(), u"Minorian"_s);
    EXPECT_FALSE(minoria->MajorPower());
    EXPECT_EQ(suderia->Stance(norland), -50);
    EXPECT_EQ(minoria->Stance(suderia), -10);
    EXPECT_EQ(norland->Stability(), 40);
    EXPECT_EQ(minoria->ColorIndex(), 5);
    raath = frm.brk->ZoneByName(u"Raath"_s);
    EXPECT_EQ(raath->Owner(), norland);
    // The test set just the owner; in this new scenario the original owner follows it.
    EXPECT_EQ(raath->OriginalOwner(), norland);
    EXPECT_EQ(raath->Value(), 30);
    EXPECT_EQ(raath->Factories(), 4);
    EXPECT_TRUE(raath->Capital());
    EXPECT_EQ(raath->ForceCount(norland->ForceSlot(), utInfantry), 5);
    EXPECT_EQ(raath->ForceCount(norland->ForceSlot(), utArmor), 2);
    EXPECT_EQ(raath->ForceCount(suderia->ForceSlot(), utInfantry), 3);
    ASSERT_EQ(frm.lbRandomEvent->Count(), 1);
    const TRandomEvent *event = frm.lbRandomEvent->Record(0);
    EXPECT_EQ(event->Title, u"Blizzard"_s);
    EXPECT_EQ(event->EventType, 1);
    EXPECT_EQ(event->Duration, 2);
    EXPECT_EQ(event->Value, 10);
    // The classes were never set on the page, so 7 is what a newly added event ends up with, and
    // the file has to carry it.
    EXPECT_EQ(event->Classes, 7);
    EXPECT_EQ(event->AffectsTarget, u"Suderia"_s);
    EXPECT_EQ(event->LocationTarget, u"Raath"_s);
    EXPECT_EQ(event->Description, u"Snow everywhere"_s);
    ASSERT_EQ(frm.lbVC()->Count(), 1);
    EXPECT_EQ(frm.lbVC()->Record(0)->Target, u"Norland"_s);
    EXPECT_EQ(frm.lbVC()->Record(0)->Value, 60);
    ASSERT_EQ(frm.lbRein()->Count(), 1);
    EXPECT_EQ(frm.lbRein()->item(0)->text(), u"To Suderia at Raath on Impulse 5"_s);
    EXPECT_EQ(frm.lbRein()->Record(0)->Forces(utInfantry), 7);
    EXPECT_EQ(frm.lbRein()->Record(0)->Forces(utBattleship), 1);
    EXPECT_EQ(frm.pageGeneral->memoScenDesc->toPlainText(), u"From scratch"_s);
    EXPECT_EQ(frm.pageGeneral->edtRate->text(), u"2"_s);
    EXPECT_FALSE(frm.IsModified());
}

} // namespace
