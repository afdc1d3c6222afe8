/*
 * Drives the main window through whole editing sessions and compares what a later load gives back
 * with what was entered. Input travels from the pages' widgets and the scripted dialogs into the
 * document's engine and the record lists, from there through the Save action to a file in the
 * fixture's folder, and back by loading. Answers must be queued before the click that asks for
 * them, and dialog answers in the order the dialogs open. Nations and zones are looked up again by
 * name after a load, and the added records are found by their position in the lists.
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
    TNationsPage &nations = frm.NationsPage();
    // The name is queued first because the click asks for it at once; with an empty queue the
    // question fails the test and counts as cancelled. The alliance must exist before the nation's
    // drop-down list can offer it.
    prompts.InputAnswers.push_back(u"Eastern Axis"_s);
    Child<QPushButton>(nations, u"btnNewAlliance"_s)->click();
    Child<QListWidget>(nations, u"lbNations"_s)->setCurrentRow(1);
    // Stops the test if row 1 is not Kestria, since the edits below would otherwise go to another
    // nation and the later checks would fail for a misleading reason.
    ASSERT_EQ(Child<QLineEdit>(nations, u"edtNationName"_s)->text(), u"Kestria"_s);
    Child<QLineEdit>(nations, u"edtPossessiveName"_s)->setText(u"Kestrish"_s);
    Child<QSpinBox>(nations, u"spinStability"_s)->setValue(70);
    Child<QComboBox>(nations, u"cmbAlliance"_s)
        ->setCurrentIndex(NationLists::IndexOfText(Child<QComboBox>(nations, u"cmbAlliance"_s), u"Eastern Axis"_s));
    // Appending keeps the stance lines already in the box and adds one of the form name=value; the
    // 55 is read back through Stance after the load.
    Child<QPlainTextEdit>(nations, u"memoNationStance"_s)->appendPlainText(u"Lunesse=55"_s);
    Child<QPushButton>(nations, u"btnApplyChanges"_s)->click();

    // A zone's owner, its forces and its border defences.
    TMapPage &map = frm.MapPage();
    TBraskZone *bridor = frm.Document().Engine().ZoneByName(u"Bridor"_s);
    ASSERT_NE(bridor, nullptr);
    ASSERT_GT(bridor->NeighborCount(), 0);
    // The name is kept, not the zone pointer, so that the same neighbour can be looked up again in
    // the engine after the scenario has been loaded back.
    const QString neighbour = bridor->Neighbors(0)->Name();
    map.surfaceZoneClick(bridor);
    // The owner list is searched by the nation object here, while the alliance list above is
    // searched by its text.
    Child<QComboBox>(map, u"cmbOwner"_s)
        ->setCurrentIndex(NationLists::IndexOf(Child<QComboBox>(map, u"cmbOwner"_s),
                                               frm.Document().Engine().NationByName(u"Lunesse"_s)));
    Child<QPushButton>(map, u"btnApplyZoneChange"_s)->click();
    // The function runs in place of the modal dialog, and returning true stands for OK. The cast
    // is unchecked, so the queued functions must match the order in which the buttons open their
    // dialogs: forces first, then borders.
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *forces = static_cast<TfrmSpecifyForces *>(dialog);
        // The nation is picked before the number is set, because the spin boxes hold the forces of
        // the nation currently selected. The 9 therefore belongs to Ostmark, not to Lunesse, which
        // has just become the owner.
        Child<QListWidget>(forces, u"lbForcesNations"_s)
            ->setCurrentRow(NationLists::IndexOfText(Child<QListWidget>(forces, u"lbForcesNations"_s), u"Ostmark"_s));
        forces->SpinEdit(3)->setValue(9); // infantry
        return true;
    });
    Child<QPushButton>(map, u"btnForces"_s)->click();
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *borders = static_cast<TfrmBorderDefenses *>(dialog);
        // Row 0 has to be the same zone as Neighbors(0), whose name was kept above; the check
        // after the load reads the defence of 3 toward that zone.
        Child<QListWidget>(borders, u"lbBorderDefense"_s)->setCurrentRow(0);
        Child<QSpinBox>(borders, u"spinValue"_s)->setValue(3);
        return true;
    });
    Child<QPushButton>(map, u"btnBorders"_s)->click();

    // A random event.
    TRandomEventsPage &events = frm.EventsPage();
    prompts.InputAnswers.push_back(u"Partisan Uprising"_s);
    Child<QPushButton>(events, u"btnAddEvent"_s)->click();
    // The index in the list is itself the stored type, so 2 here is expected as EventType 2 after
    // the load.
    Child<QComboBox>(events, u"cmbEventType"_s)->setCurrentIndex(2);
    Child<QPlainTextEdit>(events, u"memoEventDesc"_s)->setPlainText(u"Partisans strike"_s);
    Child<QLineEdit>(events, u"edtMinDur"_s)->setText(u"3"_s);
    Child<QLineEdit>(events, u"edtValue"_s)->setText(u"15"_s);
    Child<QPushButton>(events, u"Button2"_s)->click();

    // A victory condition and a reinforcement.
    TVictoryConditionsGroup &vc = frm.GeneralPage().VictoryConditions();
    // This button decides that the name typed next is a nation, which comes back as
    // AppliesToNation being true.
    Child<QRadioButton>(vc, u"rbVCNation"_s)->setChecked(true);
    Child<QLineEdit>(vc, u"edtVCAppliesTo"_s)->setText(u"Lunesse"_s);
    Child<QComboBox>(vc, u"cmbVC"_s)->setCurrentIndex(4);
    Child<QLineEdit>(vc, u"edtVCTarget"_s)->setText(u"Lunesse"_s);
    Child<QSpinBox>(vc, u"spinVCValue"_s)->setValue(30);
    Child<QPushButton>(vc, u"btnSaveVC"_s)->click();
    TReinforcementsPage &rein = frm.ReinforcementsPage();
    Child<QLineEdit>(rein, u"edtReinNation"_s)->setText(u"Ostmark"_s);
    Child<QLineEdit>(rein, u"edtReinZone"_s)->setText(u"Galdor"_s);
    Child<QSpinBox>(rein, u"spinReinImpulse"_s)->setValue(11);
    rein.ForceField(utArmor)->setValue(4);
    Child<QPushButton>(rein, u"btnSaveRein"_s)->click();

    // General information and a research threshold.
    TGeneralInfoPage &general = frm.GeneralPage();
    // No Apply Changes click follows these edits, so they reach the file only because saving takes
    // them from the page.
    Child<QPlainTextEdit>(general, u"memoScenDesc"_s)->setPlainText(u"A new war"_s);
    Child<QLineEdit>(general, u"edtRate"_s)->setText(u"3.5"_s);
    Child<QCheckBox>(general, u"cbOptBuild"_s)->setChecked(true);
    // The arguments are column, then row. Row 0 holds the headings, so this is the threshold of
    // the third research group.
    frm.ResearchPage().SetCell(1, 3, u"150"_s);

    // An empty list shows that none of the edits above was refused; otherwise the collected texts
    // are printed with the failure.
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(u" | "_s).toStdString();
    // Checked before saving so that the unmodified state expected at the end is known to be a real
    // change.
    ASSERT_TRUE(frm.IsModified());
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    ASSERT_EQ(prompts.Messages, QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    prompts.Messages.clear();
    f.LoadSample();

    const TNation *kestria = frm.Document().Engine().NationByName(u"Kestria"_s);
    ASSERT_NE(kestria, nullptr);
    EXPECT_EQ(kestria->Possessive(), u"Kestrish"_s);
    EXPECT_EQ(kestria->Stability(), 70);
    EXPECT_EQ(kestria->Alliance(), u"Eastern Axis"_s);
    EXPECT_EQ(kestria->Stance(frm.Document().Engine().NationByName(u"Lunesse"_s)), 55);
    // Index 2 is the third row: two alliances' rows from the sample stand before the new one.
    EXPECT_EQ(NationLists::IndexOfText(Child<QListWidget>(frm.NationsPage(), u"lbAlliances"_s), u"Eastern Axis"_s), 2);

    bridor = frm.Document().Engine().ZoneByName(u"Bridor"_s);
    EXPECT_EQ(bridor->Owner(), frm.Document().Engine().NationByName(u"Lunesse"_s));
    // Forces are counted by slot and unit type, so the nation has to be looked up first to learn
    // its slot in the loaded scenario.
    EXPECT_EQ(bridor->ForceCount(frm.Document().Engine().NationByName(u"Ostmark"_s)->ForceSlot(), utInfantry), 9);
    EXPECT_EQ(bridor->BorderDefense(frm.Document().Engine().ZoneByName(neighbour)), 3);

    // The sample brings four events, so the added one is the fifth, at index 4. A wrong count ends
    // the test here, before Record(4) is read.
    ASSERT_EQ(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Count(), 5);
    const TRandomEvent *event = Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Record(4);
    EXPECT_EQ(event->Title, u"Partisan Uprising"_s);
    EXPECT_EQ(event->EventType, 2);
    EXPECT_EQ(event->Description, u"Partisans strike"_s);
    EXPECT_EQ(event->Duration, 3);
    EXPECT_EQ(event->Value, 15);

    // Five conditions come from the sample, which puts the new one at index 5.
    ASSERT_EQ(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Count(), 6);
    const TVictoryCondition *condition =
        Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Record(5);
    EXPECT_TRUE(condition->AppliesToNation);
    EXPECT_EQ(condition->AppliesTo, u"Lunesse"_s);
    EXPECT_EQ(condition->Kind, 4);
    EXPECT_EQ(condition->Value, 30);

    ASSERT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Count(), 5);
    // The list text is made from the nation, the zone and the impulse, so one comparison covers
    // all three; the armor count is checked separately below.
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Text(4),
              u"To Ostmark at Galdor on Impulse 11"_s);
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Record(4)->Forces(utArmor),
              4);

    EXPECT_EQ(Child<QPlainTextEdit>(general, u"memoScenDesc"_s)->toPlainText(), u"A new war"_s);
    // 3.5 has an exact binary form, so it comes back as typed. A rate such as 0.1 would return
    // with the rounding of a float.
    EXPECT_EQ(Child<QLineEdit>(general, u"edtRate"_s)->text(), u"3.5"_s);
    EXPECT_TRUE(Child<QCheckBox>(general, u"cbOptBuild"_s)->isChecked());
    EXPECT_EQ(frm.ResearchPage().Cell(1, 3), u"150"_s);
    // Filling the pages during a load must not count as an edit.
    EXPECT_FALSE(frm.IsModified());
}

// The zones and the event, victory condition and reinforcement records of the working set
// as the file holds them, in list order. (Nations are compared field by field: a loaded
// nation holds a stance of 100 toward itself, which a nation made on the page does not.)
QStringList WorkingSetRecords(TfrmMain &frm)
{
    // The groups are added in a fixed order, so two results can be compared index by index. The
    // keyword in front, and the name for a zone, tell which record differs when a comparison
    // fails.
    QStringList records;
    for (int i = 0; i < frm.Document().Engine().ZoneCount(); ++i)
        records << u"Zone="_s + frm.Document().Engine().Zones(i)->Name() + u';' +
                       frm.Document().Engine().Zones(i)->Encode();
    for (const TRandomEvent *event :
         Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Records())
        records << u"RandomEvent="_s + event->Encode();
    for (const TVictoryCondition *condition :
         Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Records())
        records << u"VictoryCondition="_s + condition->Encode();
    for (const TReinforcement *reinforcement :
         Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Records())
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
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *select = static_cast<TfrmSelectMapSet *>(dialog);
        // value(0) yields a null pointer when no item matches, where indexing an empty list would
        // be invalid.
        Child<QListWidget>(select, u"lbMapSets"_s)
            ->setCurrentItem(
                Child<QListWidget>(select, u"lbMapSets"_s)->findItems(u"Aurelia.mapset"_s, Qt::MatchExactly).value(0));
        return true;
    });
    Child<QAction>(frm, u"mniNew"_s)->trigger();
    ASSERT_GT(frm.Document().Engine().ZoneCount(), 0);
    // The new scenario has no file name yet, which is why Save asks for one further down.
    ASSERT_EQ(frm.ScenarioFileName(), QString());

    TNationsPage &nations = frm.NationsPage();
    // The test does not bring this page to the front itself, so it calls the show handler directly
    // before using the widgets.
    nations.FormShow();
    prompts.InputAnswers.push_back(u"Grand Pact"_s);
    Child<QPushButton>(nations, u"btnNewAlliance"_s)->click();
    // Alliance and Colour are positions in the drop-down lists. Position 0 of the alliance list
    // means no alliance and position 1 is the Grand Pact created just above.
    struct NewNation
    {
        QString Name, Possessive;
        bool Major;
        int Alliance, Stability, Colour;
        QString Stances;
    };
    // The order matters: a stance line names a nation created earlier. Norland has none, Suderia
    // refers to Norland, and Minoria refers to both.
    const NewNation created[] = {
        {u"Norland"_s, u"Norlandic"_s, true, 1, 40, 1, QString()},
        {u"Suderia"_s, u"Suderian"_s, true, 0, -20, 2, u"Norland=-50"_s},
        {u"Minoria"_s, u"Minorian"_s, false, 1, 10, 5, u"Norland=20\nSuderia=-10"_s},
    };
    // Each pass overwrites every field, so nothing typed for the previous nation is carried into
    // the next; setPlainText also clears the old stance lines when the new text is empty.
    for (const NewNation &n : created) {
        Child<QLineEdit>(nations, u"edtNationName"_s)->setText(n.Name);
        Child<QLineEdit>(nations, u"edtPossessiveName"_s)->setText(n.Possessive);
        Child<QCheckBox>(nations, u"cbMajorPower"_s)->setChecked(n.Major);
        Child<QComboBox>(nations, u"cmbAlliance"_s)->setCurrentIndex(n.Alliance);
        Child<QSpinBox>(nations, u"spinStability"_s)->setValue(n.Stability);
        Child<QComboBox>(nations, u"cmbColorIndex"_s)->setCurrentIndex(n.Colour);
        Child<QPlainTextEdit>(nations, u"memoNationStance"_s)->setPlainText(n.Stances);
        Child<QPushButton>(nations, u"btnSaveAsNew"_s)->click();
    }
    ASSERT_EQ(frm.Document().Engine().NationCount(), 3);
    TNation *norland = frm.Document().Engine().NationByName(u"Norland"_s);
    TNation *suderia = frm.Document().Engine().NationByName(u"Suderia"_s);

    TMapPage &map = frm.MapPage();
    TBraskZone *raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
    map.surfaceZoneClick(raath);
    Child<QComboBox>(map, u"cmbOwner"_s)
        ->setCurrentIndex(NationLists::IndexOf(Child<QComboBox>(map, u"cmbOwner"_s), norland));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to run what the page connects to it. Later Norland is expected as the
    // original owner too, although only the owner is picked here.
    Q_EMIT Child<QComboBox>(map, u"cmbOwner"_s)->activated(Child<QComboBox>(map, u"cmbOwner"_s)->currentIndex());
    Child<QSpinBox>(map, u"spinValue"_s)->setValue(30);
    Child<QSpinBox>(map, u"spinFactories"_s)->setValue(4);
    Child<QCheckBox>(map, u"cbCapital"_s)->setChecked(true);
    Child<QPushButton>(map, u"btnApplyZoneChange"_s)->click();
    prompts.DialogAnswers.push_back([](QDialog *dialog) {
        auto *forces = static_cast<TfrmSpecifyForces *>(dialog);
        // These two values are set before any nation is picked and must land with Norland, the
        // zone's owner. Changing the row afterwards must keep them: the zone ends with 5 infantry
        // and 2 armor for Norland and 3 infantry for Suderia.
        forces->SpinEdit(utInfantry)->setValue(5);
        forces->SpinEdit(utArmor)->setValue(2);
        Child<QListWidget>(forces, u"lbForcesNations"_s)
            ->setCurrentRow(NationLists::IndexOfText(Child<QListWidget>(forces, u"lbForcesNations"_s), u"Suderia"_s));
        forces->SpinEdit(utInfantry)->setValue(3);
        return true;
    });
    Child<QPushButton>(map, u"btnForces"_s)->click();

    TRandomEventsPage &events = frm.EventsPage();
    events.FormShow();
    prompts.InputAnswers.push_back(u"Blizzard"_s);
    Child<QPushButton>(events, u"btnAddEvent"_s)->click();
    Child<QComboBox>(events, u"cmbEventType"_s)->setCurrentIndex(1);
    Child<QLineEdit>(events, u"edtMinDur"_s)->setText(u"2"_s);
    Child<QLineEdit>(events, u"edtValue"_s)->setText(u"10"_s);
    Child<QComboBox>(events, u"cmbEventAffects"_s)->setCurrentIndex(1);
    Child<QLineEdit>(events, u"edtTarget1"_s)->setText(u"Suderia"_s);
    Child<QComboBox>(events, u"cmbEventLocation"_s)->setCurrentIndex(1);
    Child<QLineEdit>(events, u"edtTarget2"_s)->setText(u"Raath"_s);
    Child<QPlainTextEdit>(events, u"memoEventDesc"_s)->setPlainText(u"Snow everywhere"_s);
    Child<QPushButton>(events, u"Button2"_s)->click();

    TVictoryConditionsGroup &vc = frm.GeneralPage().VictoryConditions();
    Child<QRadioButton>(vc, u"rbVCNation"_s)->setChecked(true);
    Child<QLineEdit>(vc, u"edtVCAppliesTo"_s)->setText(u"Norland"_s);
    Child<QComboBox>(vc, u"cmbVC"_s)->setCurrentIndex(0);
    Child<QLineEdit>(vc, u"edtVCTarget"_s)->setText(u"Norland"_s);
    Child<QSpinBox>(vc, u"spinVCValue"_s)->setValue(60);
    Child<QPushButton>(vc, u"btnSaveVC"_s)->click();

    TReinforcementsPage &rein = frm.ReinforcementsPage();
    Child<QLineEdit>(rein, u"edtReinNation"_s)->setText(u"Suderia"_s);
    Child<QLineEdit>(rein, u"edtReinZone"_s)->setText(u"Raath"_s);
    Child<QSpinBox>(rein, u"spinReinImpulse"_s)->setValue(5);
    rein.ForceField(utInfantry)->setValue(7);
    rein.ForceField(utBattleship)->setValue(1);
    Child<QPushButton>(rein, u"btnSaveRein"_s)->click();

    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"From scratch"_s);
    Child<QLineEdit>(frm.GeneralPage(), u"edtRate"_s)->setText(u"2"_s);
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(u" | "_s).toStdString();

    // The answer is a full path in the fixture's folder, while the message afterwards shows the
    // file name alone.
    prompts.SaveAsAnswers.push_back(f.Path(u"Scratch.brkscen"_s));
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    ASSERT_EQ(prompts.Messages, QStringList({u"Scenario Scratch.brkscen saved"_s}));
    // Taken after the save and before the load, so it describes the working set the file was
    // written from.
    const QStringList before = WorkingSetRecords(frm);
    prompts.Messages.clear();
    prompts.OpenAnswers.push_back(f.Path(u"Scratch.brkscen"_s));
    Child<QAction>(frm, u"mniLoad"_s)->trigger();
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(u" | "_s).toStdString();
    const QStringList after = WorkingSetRecords(frm);
    EXPECT_EQ(after.size(), before.size());
    // Stopping at the shorter list avoids reading past its end, and still shows which records
    // differ when the sizes already do.
    for (qsizetype i = 0; i < std::min(after.size(), before.size()); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());

    // The pointers from before the load belong to the nations of the old working set, so both are
    // fetched again.
    norland = frm.Document().Engine().NationByName(u"Norland"_s);
    suderia = frm.Document().Engine().NationByName(u"Suderia"_s);
    TNation *minoria = frm.Document().Engine().NationByName(u"Minoria"_s);
    ASSERT_TRUE(norland && suderia && minoria);
    EXPECT_EQ(frm.Document().Engine().MajorPowerCount(), 2);
    EXPECT_EQ(norland->Alliance(), u"Grand Pact"_s);
    // Suderia was created with alliance position 0, which comes back as an empty name.
    EXPECT_EQ(suderia->Alliance(), QString());
    EXPECT_EQ(minoria->Possessive(), u"Minorian"_s);
    EXPECT_FALSE(minoria->MajorPower());
    EXPECT_EQ(suderia->Stance(norland), -50);
    EXPECT_EQ(minoria->Stance(suderia), -10);
    EXPECT_EQ(norland->Stability(), 40);
    EXPECT_EQ(minoria->ColorIndex(), 5);
    raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
    EXPECT_EQ(raath->Owner(), norland);
    EXPECT_EQ(raath->OriginalOwner(), norland);
    EXPECT_EQ(raath->Value(), 30);
    EXPECT_EQ(raath->Factories(), 4);
    EXPECT_TRUE(raath->Capital());
    EXPECT_EQ(raath->ForceCount(norland->ForceSlot(), utInfantry), 5);
    EXPECT_EQ(raath->ForceCount(norland->ForceSlot(), utArmor), 2);
    EXPECT_EQ(raath->ForceCount(suderia->ForceSlot(), utInfantry), 3);
    // No sample was loaded, so the lists started empty and the single record added to each is at
    // index 0.
    ASSERT_EQ(Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Count(), 1);
    const TRandomEvent *event = Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Record(0);
    EXPECT_EQ(event->Title, u"Blizzard"_s);
    EXPECT_EQ(event->EventType, 1);
    EXPECT_EQ(event->Duration, 2);
    EXPECT_EQ(event->Value, 10);
    // The test sets nothing for the classes; 7 is what the page gives an event by itself.
    EXPECT_EQ(event->Classes, 7);
    EXPECT_EQ(event->AffectsTarget, u"Suderia"_s);
    EXPECT_EQ(event->LocationTarget, u"Raath"_s);
    EXPECT_EQ(event->Description, u"Snow everywhere"_s);
    ASSERT_EQ(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Count(), 1);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Record(0)->Target, u"Norland"_s);
    EXPECT_EQ(Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Record(0)->Value, 60);
    ASSERT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Count(), 1);
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Text(0),
              u"To Suderia at Raath on Impulse 5"_s);
    EXPECT_EQ(
        Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Record(0)->Forces(utInfantry), 7);
    EXPECT_EQ(
        Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Record(0)->Forces(utBattleship),
        1);
    EXPECT_EQ(Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->toPlainText(), u"From scratch"_s);
    EXPECT_EQ(Child<QLineEdit>(frm.GeneralPage(), u"edtRate"_s)->text(), u"2"_s);
    EXPECT_FALSE(frm.IsModified());
}

} // namespace
