/*
 * Drives the dialog that edits a zone's unit counts, using the sample document. A test hands its
 * checks to the Open helper, which scripts one dialog answer and runs them while the dialog is
 * shown; the zone's counts are read again after it has closed. Counts live in the zone by force
 * slot and unit type, so the nation selected in the dialog decides which slot the numbered spin
 * boxes read and write.
 */
#include "EditorTestSupport.h"
#include "editor/NationLists.h"
#include "editor/SpecifyForcesForm.h"
#include "model/BraskEngine.h"

#include <QListWidget>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SpecifyForcesTest : public ::testing::Test
{
protected:
    void SetUp() override { fx.LoadSample(); }

    TBraskZone *Zone(const QString &name) { return frm().Document().Engine().ZoneByName(name); }
    TNation *Nation(const QString &name) { return frm().Document().Engine().NationByName(name); }
    TfrmMain &frm() { return fx.Frm(); }
    TfrmSpecifyForces &dlg() { return frm().SpecifyForcesForm(); }

    // Opens the dialog on `zone` through the Map page's command; `whileOpen` runs while it
    // is shown.
    void Open(TBraskZone *zone, const std::function<void()> &whileOpen)
    {
        // The command takes no zone and works on the selected one, so the selection has to come
        // first.
        frm().SetSelectedZone(zone, nullptr);
        fx.Prompts().DialogAnswers.push_back([&](QDialog *shown) {
            EXPECT_EQ(shown, &dlg());
            shown->show();
            whileOpen();
            shown->hide();
            return true;
        });
        frm().OpenSpecifyForces();
        // An answer left in the queue means the dialog never ran, and the checks in whileOpen were
        // skipped with it.
        EXPECT_TRUE(fx.Prompts().DialogAnswers.empty()) << "the dialog was shown";
    }

    void SelectNation(const QString &name)
    {
        // The ASSERT below leaves just this helper, not the calling test, which would go on with
        // the old selection.
        const int row = NationLists::IndexOf(Child<QListWidget>(dlg(), u"lbForcesNations"_s), Nation(name));
        ASSERT_GE(row, 0);
        Child<QListWidget>(dlg(), u"lbForcesNations"_s)->setCurrentRow(row);
    }

    TEditorFixture fx;
};

} // namespace

TEST_F(SpecifyForcesTest, EachFieldEditsItsUnitTypeForTheSelectedNation)
{
    const struct {
        int field;
        TUnitType type;
    } fields[] = {
        {1, utArtillery}, {2, utAAGun},      {3, utInfantry},  {4, utArmor},     {5, utBomber},
        {6, utDiveBomber}, {7, utFighter},   {8, utCruiser},   {9, utSubmarine}, {10, utDestroyer},
        {11, utTransport}, {12, utCarrier},  {13, utBattleship},
    };
    TBraskZone *moraska = Zone(u"Moraska"_s);
    const int slot = Nation(u"Kestria"_s)->ForceSlot();
    ASSERT_EQ(slot, 1);
    // Each type gets its own count, 100 plus its index, so a field tied to the wrong type shows a
    // wrong number.
    for (int t = 0; t < UnitTypeCount; ++t)
        moraska->SetForceCount(slot, t, quint16(100 + t));
    Open(moraska, [&] {
        EXPECT_EQ(dlg().SelectedNation(), Nation(u"Kestria"_s)) << "the zone's owner is selected";
        for (const auto &f : fields) {
            EXPECT_EQ(dlg().SpinEdit(f.field)->value(), 100 + f.type) << f.field;
            // The values written are 1 to 13, all below 100, so a count left from the setup cannot
            // pass for a written one.
            dlg().SpinEdit(f.field)->setValue(f.field);
        }
    });
    for (const auto &f : fields)
        EXPECT_EQ(moraska->ForceCount(slot, f.type), f.field) << f.field;
    // These three types have no field in the table above, so their counts must survive the dialog.
    for (TUnitType untouched : {utMerchantShip, utAtomicBomber, utJetFighter})
        EXPECT_EQ(moraska->ForceCount(slot, untouched), 100 + untouched);
}

TEST_F(SpecifyForcesTest, UnownedZoneSelectsTheFirstNationAndShowsItsUnits)
{
    TBraskZone *lunar = Zone(u"Lunar"_s);
    ASSERT_EQ(lunar->Owner(), nullptr);
    TNation *first = NationLists::NationAt(Child<QListWidget>(dlg(), u"lbForcesNations"_s), 0);
    // The nation does not own the zone; its units are found by slot alone.
    lunar->SetForceCount(first->ForceSlot(), utInfantry, 9);
    Open(lunar, [&] {
        EXPECT_EQ(dlg().SelectedNation(), first);
        EXPECT_EQ(dlg().SpinEdit(3)->value(), 9) << "the units that are there";
        dlg().SpinEdit(4)->setValue(6);
    });
    EXPECT_EQ(lunar->ForceCount(first->ForceSlot(), utArmor), 6);
    EXPECT_EQ(lunar->ForceCount(first->ForceSlot(), utInfantry), 9);
}

TEST_F(SpecifyForcesTest, NationsSharingSlotSevenSeeTheSameCounts)
{
    TBraskZone *zanenn = Zone(u"Zanenn"_s);
    // Precondition of the test: counts are stored by slot, so two nations on slot 7 share one set.
    ASSERT_EQ(Nation(u"Lunesse"_s)->ForceSlot(), 7);
    ASSERT_EQ(Nation(u"Pelagia"_s)->ForceSlot(), 7);
    Open(zanenn, [&] {
        EXPECT_EQ(dlg().SelectedNation(), Nation(u"Lunesse"_s));
        dlg().SpinEdit(3)->setValue(12);
        SelectNation(u"Pelagia"_s);
        EXPECT_EQ(dlg().SpinEdit(3)->value(), 12);
        dlg().SpinEdit(3)->setValue(13);
        SelectNation(u"Lunesse"_s);
        EXPECT_EQ(dlg().SpinEdit(3)->value(), 13);
    });
    EXPECT_EQ(zanenn->ForceCount(7, utInfantry), 13);
}

TEST_F(SpecifyForcesTest, CountsAboveTheRangeShowAsThousandAndStayUntilChanged)
{
    TBraskZone *raath = Zone(u"Raath"_s);
    // Both counts lie above 1000, the highest value the spin boxes show.
    raath->SetForceCount(0, utInfantry, 1500);
    raath->SetForceCount(0, utArmor, 2000);
    Open(raath, [&] {
        EXPECT_EQ(dlg().SpinEdit(3)->value(), 1000);
        EXPECT_EQ(raath->ForceCount(0, utInfantry), 1500) << "showing writes nothing";
        // Setting 999 is a change from the displayed 1000; a QSpinBox set to the value it already
        // has signals nothing.
        dlg().SpinEdit(4)->setValue(999);
    });
    EXPECT_EQ(raath->ForceCount(0, utInfantry), 1500);
    EXPECT_EQ(raath->ForceCount(0, utArmor), 999);
}

TEST_F(SpecifyForcesTest, TypedTextWritesEachIntermediateValue)
{
    TBraskZone *raath = Zone(u"Raath"_s);
    QList<int> seen;
    Open(raath, [&] {
        QSpinBox *field = dlg().SpinEdit(3);
        // Reads the zone at each text change, which proves the count is written while typing and
        // not just on closing.
        QObject::connect(field, &QSpinBox::textChanged, [&] { seen << raath->ForceCount(0, utInfantry); });
        auto *text = field->findChild<QLineEdit *>();
        ASSERT_NE(text, nullptr);
        text->setText(u"4"_s);
        text->setText(u"42"_s);
    });
    EXPECT_EQ(seen, (QList<int>{4, 42}));
}

TEST_F(SpecifyForcesTest, NothingOpensWithoutASelectedZone)
{
    frm().ForgetSelectedZone();
    frm().OpenSpecifyForces(); // a dialog would fail the test: none is scripted
    // The command returns silently, without a message about the missing zone.
    EXPECT_TRUE(fx.Prompts().Messages.isEmpty());
}
