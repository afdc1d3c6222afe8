/*
 * Drives the reinforcements page through its widgets as a designer would: fields are filled, a
 * button is clicked, and the outcome is read from the record list, the engine and the keyboard
 * focus. The fixture answers the prompts, so answers are queued before the click that needs them,
 * and messages pile up until a test clears them. The list hands out pointers to the records, so a
 * test can change a record directly or hold on to it across an Apply. The sample scenario has to
 * be loaded before nations, zones or its four reinforcements are used.
 */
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

// The number in a widget's name is not its unit type: type 5 is SpinEdit7 and type 7 is SpinEdit5.
// Code that needs a field has to ask ForceField for the type and not build a name from it.
TEST(ReinforcementsPage, ForceFieldsAreFoundByTagForTheirUnitTypes)
{
    TEditorFixture f;
    TReinforcementsPage &page = f.Frm().ReinforcementsPage();
    const struct
    {
        int Type;
        const char16_t *Name;
    } fields[] = {{1, u"SpinEdit1"}, {4, u"SpinEdit4"}, {5, u"SpinEdit7"}, {7, u"SpinEdit5"},
                  {9, u"SpinEdit11"}, {12, u"SpinEdit8"}, {14, u"SpinEdit13"}};
    for (const auto &field : fields) {
        // The assertion ends the test on a missing field, so the next two checks do not go through
        // a null pointer.
        ASSERT_NE(page.ForceField(field.Type), nullptr) << field.Type;
        EXPECT_EQ(page.ForceField(field.Type)->objectName(), QString::fromUtf16(field.Name));
        EXPECT_EQ(page.ForceField(field.Type)->maximum(), 1000);
    }
    // Types without a field give null, both outside the range 1 to 14 and inside it (8), so a loop
    // over unit types has to test the result.
    for (int type : {0, 8, 15})
        EXPECT_EQ(page.ForceField(type), nullptr) << type;
}

TEST(ReinforcementsPage, NamesMustMatchTheEnginesNationsAndZonesExactly)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TReinforcementsPage &page = frm.ReinforcementsPage();
    // Focus is reported for the active window, so the window is shown and activated and the page
    // brought forward before focus is compared.
    frm.show();
    frm.ShowPage(page);
    QApplication::setActiveWindow(&frm);
    const struct
    {
        const char16_t *Nation;
        const char16_t *Zone;
        const char16_t *Message;
        QLineEdit *Focus;
    } cases[] = {
        {u"valdoria", u"Raath", u"The Nation could not be found: \"valdoria\"",
         Child<QLineEdit>(page, u"edtReinNation"_s)},
        {u"Valdoria", u"raath ", u"The Zone could not be found: \"raath \"", Child<QLineEdit>(page, u"edtReinZone"_s)},
        {u"Northern Pact", u"Raath", u"The Nation could not be found: \"Northern Pact\"",
         Child<QLineEdit>(page, u"edtReinNation"_s)}};
    // Each case spoils one name and leaves the other valid, so the message tells which check
    // failed: letter case in the first, a trailing space in the second, an alliance's name in the
    // third.
    for (const auto &c : cases) {
        f.Prompts().Messages.clear();
        // Focus starts on the button, so finding it in the field at fault afterwards shows that
        // the refusal moved it there.
        Child<QPushButton>(page, u"btnSaveRein"_s)->setFocus();
        Child<QLineEdit>(page, u"edtReinNation"_s)->setText(QString::fromUtf16(c.Nation));
        Child<QLineEdit>(page, u"edtReinZone"_s)->setText(QString::fromUtf16(c.Zone));
        Child<QPushButton>(page, u"btnSaveRein"_s)->click();
        EXPECT_EQ(f.Prompts().Messages, QStringList({QString::fromUtf16(c.Message)}));
        EXPECT_EQ(QApplication::focusWidget(), c.Focus) << QString::fromUtf16(c.Message).toStdString();
        EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Count(), 4);
    }

    Child<QLineEdit>(page, u"edtReinNation"_s)->setText(u"Ostmark"_s);
    Child<QLineEdit>(page, u"edtReinZone"_s)->setText(u"Sea of Koria"_s);
    Child<QSpinBox>(page, u"spinReinImpulse"_s)->setValue(12);
    page.ForceField(utDestroyer)->setValue(3);
    Child<QPushButton>(page, u"btnSaveRein"_s)->click();
    ASSERT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Count(), 5);
    // Rows count from 0, so the fifth record, added at the end, is row 4.
    const TReinforcement *added = Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Record(4);
    // The typed name has been resolved: the record refers to the same nation object that the
    // engine finds for it.
    EXPECT_EQ(added->Nation(), frm.Document().Engine().NationByName(u"Ostmark"_s));
    EXPECT_EQ(added->Forces(utDestroyer), 3);
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Text(4),
              u"To Ostmark at Sea of Koria on Impulse 12"_s);
    // The new reinforcement is selected: Apply Changes edits it, not the one before.
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->SelectedRow(), 4);
    Child<QSpinBox>(page, u"spinReinImpulse"_s)->setValue(13);
    Child<QPushButton>(page, u"btnApplyRein"_s)->click();
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Record(4)->Impulse, 13);
    // Row 3 still names a zone the engine knows, and its impulse is checked next, so an Apply that
    // reached the neighbouring record would be noticed.
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Record(3)->ZoneName,
              frm.Document()
                  .Engine()
                  .ZoneByName(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Record(3)->ZoneName)
                  ->Name());
    EXPECT_NE(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Record(3)->Impulse, 13);
}

TEST(ReinforcementsPage, SelectShowsTheRecordAndApplyKeepsCountsTheFieldsCannotShow)
{
    TEditorFixture f;
    f.LoadSample();
    TReinforcementsPage &page = f.Frm().ReinforcementsPage();
    // The counts are set before the row is selected, because selecting copies them into the
    // fields. The pointer stays in use through the later Apply clicks, which change the record in
    // place.
    TReinforcement *first = Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Record(0);
    first->SetForces(utMerchantShip, 4);
    first->SetForces(utAtomicBomber, 1);
    first->SetForces(utJetFighter, 2);
    first->SetForces(utArmor, 1500);
    Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->setCurrentRow(0);
    EXPECT_EQ(Child<QLineEdit>(page, u"edtReinNation"_s)->text(), u"Valdoria"_s);
    EXPECT_EQ(Child<QLineEdit>(page, u"edtReinZone"_s)->text(), u"Raath"_s);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinReinImpulse"_s)->value(), 4);
    EXPECT_EQ(page.ForceField(utInfantry)->value(), 2);
    EXPECT_EQ(page.ForceField(utBomber)->value(), 1);
    // The field stops at its maximum of 1000 while the record holds 1500. Apply has to leave an
    // untouched count alone, or it would turn the 1500 into 1000.
    EXPECT_EQ(page.ForceField(utArmor)->value(), 1000);

    Child<QSpinBox>(page, u"spinReinImpulse"_s)->setValue(9);
    page.ForceField(utInfantry)->setValue(6);
    Child<QPushButton>(page, u"btnApplyRein"_s)->click();
    EXPECT_EQ(first->Impulse, 9);
    EXPECT_EQ(first->Forces(utInfantry), 6);
    EXPECT_EQ(first->Forces(utMerchantShip), 4);
    EXPECT_EQ(first->Forces(utAtomicBomber), 1);
    EXPECT_EQ(first->Forces(utJetFighter), 2);
    EXPECT_EQ(first->Forces(utArmor), 1500);
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Text(0),
              u"To Valdoria at Raath on Impulse 9"_s);
    // A count the designer does change is written.
    page.ForceField(utArmor)->setValue(999);
    // 999 differs from the 1000 on show, so this time the field counts as edited and its value
    // replaces 1500.
    Child<QPushButton>(page, u"btnApplyRein"_s)->click();
    EXPECT_EQ(first->Forces(utArmor), 999);

    // A failed test changes nothing.
    Child<QLineEdit>(page, u"edtReinZone"_s)->setText(u"Nowhere"_s);
    // The impulse is changed along with the bad zone: a record still at 9 shows that the zone is
    // checked before the impulse is written.
    Child<QSpinBox>(page, u"spinReinImpulse"_s)->setValue(1);
    Child<QPushButton>(page, u"btnApplyRein"_s)->click();
    EXPECT_EQ(first->Impulse, 9);
    EXPECT_EQ(first->ZoneName, u"Raath"_s);
    // A zone name the record cannot hold is refused before it is looked up.
    f.Prompts().Messages.clear();
    Child<QLineEdit>(page, u"edtReinZone"_s)->setText(u"Raath,"_s);
    Child<QPushButton>(page, u"btnApplyRein"_s)->click();
    // The text expected here differs from the one for an unknown zone, which begins with "The Zone
    // could not be found", and so tells the two refusals apart.
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].startsWith(u"Zone \"Raath,\""_s)) << f.Prompts().Messages[0].toStdString();
    // Apply with nothing selected says so.
    f.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Discard};
    // Zone "Raath," and impulse 1 are still in the fields unapplied, hence the Discard queued for
    // leaving the row. Current row and selection are separate in a list widget, so both are
    // cleared.
    Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->setCurrentRow(-1);
    Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->clearSelection();
    f.Prompts().Messages.clear();
    Child<QPushButton>(page, u"btnApplyRein"_s)->click();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"No reinforcement is selected."_s});
}

// Reinforcements can be deleted, after a question, and the scenario without them is saved.
TEST(ReinforcementsPage, DeleteAsksAndTheScenarioWithoutThemIsSaved)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TReinforcementsPage &page = frm.ReinforcementsPage();
    ASSERT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Count(), 4);

    Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->setCurrentRow(0);
    // Taken before the deletion, since row 0 holds a different record afterwards and the question
    // quotes this text.
    const QString text = Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Text(0);
    // Answers are used in order: the first click gets No and leaves four rows, the second gets Yes
    // and leaves three.
    f.Prompts().ConfirmAnswers = {false, true};
    Child<QPushButton>(page, u"btnDeleteRein"_s)->click();
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Count(), 4);
    Child<QPushButton>(page, u"btnDeleteRein"_s)->click();
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Count(), 3);
    EXPECT_EQ(f.Prompts().Confirmations, QStringList(2, u"Delete the reinforcement \""_s + text + u"\"?"_s));
    f.Prompts().ConfirmAnswers = {true, true, true};
    for (int i = 0; i < 3; ++i) {
        // The remaining rows move up after a deletion, so row 0 is selected anew in each round and
        // three rounds empty the list.
        Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->setCurrentRow(0);
        Child<QPushButton>(page, u"btnDeleteRein"_s)->click();
    }
    ASSERT_EQ(Child<TRecordListBox<TReinforcement>>(page, u"lbRein"_s)->Count(), 0);

    f.Prompts().SaveAsAnswers.push_back(f.Path(u"Fresh.brkscen"_s));
    Child<QAction>(frm, u"mniSaveAs"_s)->trigger();
    // value(0) gives an empty string when no message came, so the comparison fails instead of
    // reading past the list.
    EXPECT_EQ(f.Prompts().Messages.value(0), u"Scenario Fresh.brkscen saved"_s) << f.Prompts().Messages.join(u" | "_s).toStdString();
    EXPECT_TRUE(QFile::exists(f.Path(u"Fresh.brkscen"_s)));
}

} // namespace
