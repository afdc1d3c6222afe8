/*
 * Drives the nation editing page through its own widgets and compares the outcome with the
 * engine's nation and zone records and with the nation lists of other editor forms. Typed values
 * stay in the page's fields until Apply Changes or Save as New writes them to a record, so many
 * tests look at both sides, the field and the record. Dialogs are replaced by answer queues in the
 * fixture's prompts: a test fills the queue first, then triggers the action, then reads the
 * collected messages. The expected numbers rest on the sample scenario, which holds the five
 * nations Valdoria, Kestria, Ostmark, Lunesse and Pelagia.
 */
#include "EditorTestSupport.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/RecordListBox.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/ButtonEdit.h"
#include "sprite/widgets/ElasticPanel.h"
#include "sprite/widgets/GraphicPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a freshly loaded sample scenario with the page filled but no nation chosen. A
// test that needs a nation on display has to call Select first.
class NationsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scenario must be loaded before the page fills its lists. FormShow is called by hand
        // because most tests leave the window hidden.
        fx.LoadSample();
        page().FormShow();
    }

    TfrmMain &frm() { return fx.Frm(); }
    TNationsPage &page() { return frm().NationsPage(); }
    // Reached through the form's document on every call and not kept in a member, so a test that
    // loads a scenario halfway does not go on with a reference taken earlier.
    TBraskEngine &brk() { return frm().Document().Engine(); }
    // Returns null for an unknown name, which the tests use to prove that a nation was not created
    // or has been deleted.
    TNation *Nation(const QString &name) { return brk().NationByName(name); }
    TBraskZone *Zone(const QString &name) { return brk().ZoneByName(name); }
    // Returns the fixture's own list by reference, so a test can clear it between steps. Without
    // that, a whole-list comparison would also see the messages of earlier steps.
    QStringList &Messages() { return fx.Prompts().Messages; }
    // Changes the current row as a user moving through the list would, so it may raise the
    // question about unapplied fields and may end with the old nation still selected. The ASSERT
    // inside only leaves this helper: the calling test records a failure but runs on.
    void Select(const QString &name)
    {
        // The row is searched by nation record and not by its text, so it does not depend on the
        // order of the list.
        const int row = NationLists::IndexOf(Child<QListWidget>(page(), u"lbNations"_s), Nation(name));
        ASSERT_GE(row, 0) << name.toStdString();
        Child<QListWidget>(page(), u"lbNations"_s)->setCurrentRow(row);
    }

    TEditorFixture fx;
};

} // namespace

// Checks the page before a nation is selected: design size, tab titles, list contents, spin ranges
// and the empty-state defaults, then the scaling of the children.
TEST_F(NationsPageTest, LayoutOnTheElasticPanel)
{
    EXPECT_EQ(Child<TElasticPanel>(page(), u"ElasticPanel1"_s)->DTWidth(), 624);
    EXPECT_EQ(Child<TElasticPanel>(page(), u"ElasticPanel1"_s)->DTHeight(), 387);
    EXPECT_FALSE(Child<TElasticPanel>(page(), u"ElasticPanel1"_s)->ResizeEditHeights());
    EXPECT_TRUE(Child<TElasticPanel>(page(), u"ElasticPanel1"_s)->IsLoaded());
    EXPECT_EQ(Child<QTabWidget>(page(), u"PageControl2"_s)->tabText(0), u"Properties"_s);
    EXPECT_EQ(Child<QTabWidget>(page(), u"PageControl2"_s)->tabText(1), u"Diplomatic Stances"_s);
    EXPECT_EQ(Child<QTabWidget>(page(), u"PageControl2"_s)->currentIndex(), 0);
    EXPECT_EQ(Child<QLabel>(page(), u"Label32"_s)->text(), u"Make sure that all Major Powers are created first!"_s);
    // Seven entries, so the list can show colour indexes 0 to 6. A nation with a higher index has
    // no entry here and leaves the list without a selection.
    EXPECT_EQ(Texts(Child<QComboBox>(page(), u"cmbColorIndex"_s)),
              QStringList({u"Red"_s, u"Orange"_s, u"Pink"_s, u"Olive"_s, u"Cyan"_s, u"Green"_s, u"Blue"_s}));
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbUnitTypes"_s)->count(), 16);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbUnitTypes"_s)->currentIndex(), 0);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTechLevel"_s)->text(), u"1"_s);
    // The spin box admits negative stability although Apply Changes stores -50 as 0. Neutrality,
    // in contrast, is already limited to 0 and up in the field.
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinStability"_s)->minimum(), -100);
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinNeutrality"_s)->minimum(), 0);
    EXPECT_EQ(Child<TGraphicPanel>(page(), u"gpnlTotalZones"_s)->BevelOuter(), TPanelBevel::bvLowered);
    EXPECT_EQ(Child<TGraphicPanel>(page(), u"gpnlTotalForces"_s)->BevelInner(), TPanelBevel::bvNone);
    EXPECT_EQ(Child<QLabel>(page(), u"imFlag"_s)->size(), QSize(32, 19));

    // The page's children scale with the window; PageControl2 was designed at 208 x 409.
    Child<TElasticPanel>(page(), u"ElasticPanel1"_s)->resize(936, 387);
    Child<TElasticPanel>(page(), u"ElasticPanel1"_s)->Rescale(); // the window is hidden: no resize event arrives
    // The panel grew from its design width of 624 to 936, a factor of 1.5. The left edge moves
    // from 208 to 312, and the width of 409 becomes 613.5, shown as 614.
    EXPECT_EQ(Child<QTabWidget>(page(), u"PageControl2"_s)->x(), 312);
    EXPECT_EQ(Child<QTabWidget>(page(), u"PageControl2"_s)->width(), 614);
}

// Reads back each group of fields for a nation with many settings, then for Lunesse, which has no
// alliance, so that nothing of the first nation remains on display.
TEST_F(NationsPageTest, ShowsTheSelectedNation)
{
    Select(u"Valdoria"_s);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), u"Valdoria"_s);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtPossessiveName"_s)->text(), u"Valdorian"_s);
    EXPECT_TRUE(Child<QCheckBox>(page(), u"cbMajorPower"_s)->isChecked());
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbAlliance"_s)->currentText(), u"Northern Pact"_s);
    // One line for each nation with a stance, in engine order and including the nation itself.
    // Lunesse is missing from the text because a stance of 0 is not listed.
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->toPlainText(),
              u"Valdoria=100\nKestria=-100\nOstmark=100\nPelagia=100"_s);
    EXPECT_TRUE(Child<QCheckBox>(page(), u"cbImperial"_s)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(page(), u"cbFanatical"_s)->isChecked());
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtFlagFile"_s)->text(), u"flag1.bmp"_s);
    EXPECT_FALSE(Child<QLabel>(page(), u"imFlag"_s)->pixmap().isNull());
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinStability"_s)->value(), 60);
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinDiplomatic"_s)->value(), -100);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbColorIndex"_s)->currentIndex(), 0);
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtAI"_s)->text(), u"nation1.brkai"_s);

    Child<QComboBox>(page(), u"cmbUnitTypes"_s)->setCurrentIndex(utArmor);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTechLevel"_s)->text(), u"1.25"_s);
    // The tech level field serves the unit type chosen beside it. Changing the type reloads the
    // field from the record, so 3 typed for armor is dropped and the record keeps 1.25. Apply
    // Changes has to come before the change of type.
    Child<QLineEdit>(page(), u"edtTechLevel"_s)->setText(u"3"_s);
    Child<QComboBox>(page(), u"cmbUnitTypes"_s)->setCurrentIndex(utJetFighter);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTechLevel"_s)->text(), u"1.5"_s) << "the typed level is lost";
    EXPECT_EQ(Nation(u"Valdoria"_s)->TechLevel(utArmor), 1.25f);

    Select(u"Lunesse"_s);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbAlliance"_s)->currentText(), u"-None-"_s) << "no alliance";
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTechLevel"_s)->text(), u"1"_s);
}

// A major power has a force slot of its own, here slot 0 for Valdoria, which counts in whatever
// zone it stands. Slot 7 is shared by the other nations, so its forces can be credited only
// through the owner of the land zone they stand in.
TEST_F(NationsPageTest, TotalsCountOwnSlotsEverywhereAndSharedSlotsOnlyOnOwnLand)
{
    for (int i = 0; i < brk().ZoneCount(); ++i) {
        // Forces and values of the sample are wiped first, so the totals below come from nothing
        // but the entries made here.
        brk().Zones(i)->ClearForces();
        brk().Zones(i)->SetValue(0);
    }
    Zone(u"Raath"_s)->SetValue(10);
    Zone(u"Bridor"_s)->SetValue(5);
    Zone(u"Zanenn"_s)->SetValue(7);
    Zone(u"Raath"_s)->SetForceCount(0, utInfantry, 2);           // Valdoria's own land
    Zone(u"Lunar"_s)->SetForceCount(0, utFighter, 1);            // unowned zone
    Zone(u"Sea of Valdor"_s)->SetForceCount(0, utDestroyer, 3);
    Zone(u"Zanenn"_s)->SetForceCount(7, utInfantry, 4);          // Lunesse's zone, shared slot
    Zone(u"Zanenn"_s)->SetForceCount(7, utDiveBomber, 1);
    Zone(u"Nermark"_s)->SetForceCount(7, utArmor, 1);            // Pelagia's zone, shared slot
    Zone(u"Sea of Valdor"_s)->SetForceCount(7, utBattleship, 5); // shared slot at sea

    const struct {
        const char16_t *nation;
        // Valdoria's zone value is 10 + 5. Its land is 2 infantry at 15, its air 1 fighter at 30
        // and its sea 3 destroyers at 15. Lunesse gets 4 infantry at 15 for 60 and 1 dive bomber
        // at 40, and Pelagia 1 armor at 20. The 5 battleships in the shared slot at sea appear in
        // no total.
        qint64 value, land, air, sea;
    } cases[] = {
        {u"Valdoria", 15, 30, 30, 45},
        {u"Lunesse", 7, 60, 40, 0},
        {u"Pelagia", 0, 20, 0, 0},
        {u"Kestria", 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.nation);
        // The totals are computed from the engine alone, without the page, so nations can be
        // checked here without being selected. The captions are compared afterwards for the
        // selected nation.
        const TNationsPage::TTotals t = TNationsPage::NationTotals(brk(), *Nation(name));
        EXPECT_EQ((std::array{t.ZoneValue, t.Land, t.Air, t.Sea}), (std::array{c.value, c.land, c.air, c.sea}))
            << name.toStdString();
    }
    Select(u"Valdoria"_s);
    EXPECT_EQ(Child<TGraphicPanel>(page(), u"gpnlTotalZones"_s)->Caption(), u"15"_s);
    // The forces caption joins the three sums in the order land, air, sea.
    EXPECT_EQ(Child<TGraphicPanel>(page(), u"gpnlTotalForces"_s)->Caption(), u"30, 30, 45"_s);
}

// Changes nearly every field at once, applies them, and follows the new name into the other lists
// and through a save and a load. The record is edited and not replaced, so the pointer taken
// before the rename stays usable for the checks.
TEST_F(NationsPageTest, ApplyChangesWritesTheFieldsAndRenamesInPlace)
{
    Select(u"Kestria"_s);
    TNation *kestria = Nation(u"Kestria"_s);
    // The row is remembered before the rename so that the entry can be found again at the same
    // place afterwards.
    const int ownerRow = NationLists::IndexOf(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s), kestria);
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Zorland"_s);
    Child<QLineEdit>(page(), u"edtPossessiveName"_s)->setText(u"Zorlandic"_s);
    Child<QCheckBox>(page(), u"cbMajorPower"_s)->setChecked(false);
    // Row 0 is the -None- entry, which is stored as an empty alliance name.
    Child<QComboBox>(page(), u"cmbAlliance"_s)->setCurrentIndex(0);
    Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->setPlainText(
        u"Valdoria=abc\nOstmark\nPelagia=-30"_s);
    Child<QCheckBox>(page(), u"cbImperial"_s)->setChecked(true);
    Child<QCheckBox>(page(), u"cbFanatical"_s)->setChecked(false);
    Child<TButtonEdit>(page(), u"edtFlagFile"_s)->setText(u"flag4.bmp"_s);
    // The field accepts -50, but the nation ends up with a stability of 0, as checked below.
    Child<QSpinBox>(page(), u"spinStability"_s)->setValue(-50);
    Child<QSpinBox>(page(), u"spinDiplomatic"_s)->setValue(33);
    Child<QSpinBox>(page(), u"spinNeutrality"_s)->setValue(12);
    Child<QComboBox>(page(), u"cmbUnitTypes"_s)->setCurrentIndex(utArmor);
    Child<QLineEdit>(page(), u"edtTechLevel"_s)->setText(u"1.1"_s);
    Child<QComboBox>(page(), u"cmbColorIndex"_s)->setCurrentIndex(6);
    // Typed with a folder part, but only the bare file name zor.brkai reaches the record.
    Child<TButtonEdit>(page(), u"edtAI"_s)->setText(u"scripts/zor.brkai"_s);
    Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();

    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(kestria->Name(), u"Zorland"_s);
    EXPECT_EQ(kestria->Possessive(), u"Zorlandic"_s);
    EXPECT_FALSE(kestria->MajorPower());
    EXPECT_EQ(kestria->Alliance(), QString());
    EXPECT_EQ(kestria->Stance(Nation(u"Valdoria"_s)), 0) << "not a number: 0";
    EXPECT_EQ(kestria->Stance(Nation(u"Ostmark"_s)), 0) << "a name alone: 0";
    EXPECT_EQ(kestria->Stance(Nation(u"Lunesse"_s)), 0) << "not named: 0";
    EXPECT_EQ(kestria->Stance(kestria), 0);
    EXPECT_EQ(kestria->Stance(Nation(u"Pelagia"_s)), -30);
    EXPECT_EQ(Nation(u"Pelagia"_s)->Stance(kestria), -30) << "stances are symmetric";
    EXPECT_TRUE(kestria->Imperial());
    EXPECT_EQ(kestria->FlagFile(), u"flag4.bmp"_s);
    EXPECT_EQ(kestria->Stability(), 0);
    EXPECT_EQ(kestria->Diplomatic(), 33);
    EXPECT_EQ(kestria->Neutrality(), 12);
    // Compared with a float constant because the level is stored as a float. The text 1.1 has no
    // exact float value, which also explains the digits seen when the field is loaded again.
    EXPECT_EQ(kestria->TechLevel(utArmor), 1.1f);
    EXPECT_EQ(kestria->ColorIndex(), 6);
    EXPECT_EQ(kestria->AIScript(), u"zor.brkai"_s);

    // Renamed in place: the sorted lists keep the entry where it was. No longer a major power,
    // the nation follows the major powers in the nation list, as in the engine and the file.
    EXPECT_EQ(Texts(Child<QListWidget>(page(), u"lbNations"_s)),
              QStringList({u"Valdoria"_s, u"Ostmark"_s, u"Zorland"_s, u"Lunesse"_s, u"Pelagia"_s}));
    // In alphabetical order Kestria headed this list. Under the name Zorland it would belong at
    // the end, yet it keeps its row, so rows held by other controls still mean the same nation.
    EXPECT_EQ(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s)->itemText(ownerRow), u"Zorland"_s);
    // The three owner lists must agree entry by entry, since one change of name has to reach all
    // of them.
    EXPECT_EQ(Texts(Child<QComboBox>(frm().MapPage(), u"cmbOriginalOwner"_s)),
              Texts(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s)));
    EXPECT_EQ(Texts(Child<QListWidget>(frm().SpecifyForcesForm(), u"lbForcesNations"_s)),
              Texts(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s)));

    // Going to another nation and back forces the fields to be filled from the record again. The
    // unit type stays on armor meanwhile, so the level shown is the stored float written with 15
    // significant digits.
    Select(u"Valdoria"_s);
    Select(u"Zorland"_s);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTechLevel"_s)->text(), u"1.10000002384186"_s);
    // Text that is not a number is neither stored nor reported: the field goes back to the stored
    // level. The other fields have no such silent reset, as bad names or stances are answered with
    // a message.
    Child<QLineEdit>(page(), u"edtTechLevel"_s)->setText(u"fast"_s);
    page().btnApplyChangesClick();
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTechLevel"_s)->text(), u"1.10000002384186"_s) << "set back, silently";
    EXPECT_TRUE(Messages().isEmpty());

    // The change survives a save and a load.
    fx.Prompts().SaveAsAnswers.push_back(fx.Path(u"Renamed.brkscen"_s));
    frm().mniSaveAsClick();
    EXPECT_EQ(Messages(), QStringList{u"Scenario Renamed.brkscen saved"_s});
    fx.Prompts().OpenAnswers.push_back(fx.Path(u"Renamed.brkscen"_s));
    Child<QAction>(frm(), u"mniLoad"_s)->trigger();
    // The nation is looked up by name again, as the checks concern the record built from the file
    // and not the one edited before.
    TNation *loaded = Nation(u"Zorland"_s);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Stance(Nation(u"Pelagia"_s)), -30);
    EXPECT_EQ(loaded->ColorIndex(), 6);
}

// With no row current, Apply Changes must neither create a nation from the typed name nor alter
// one. It answers with a message, while Delete Nation in the same state stays silent.
TEST_F(NationsPageTest, ApplyWithoutASelectedNationDoesNothing)
{
    Child<QListWidget>(page(), u"lbNations"_s)->setCurrentRow(-1);
    Child<QListWidget>(page(), u"lbNations"_s)->clearSelection();
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Nobody"_s);
    Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();
    EXPECT_EQ(Nation(u"Nobody"_s), nullptr);
    EXPECT_EQ(Texts(Child<QListWidget>(page(), u"lbNations"_s)).size(), 5);
    EXPECT_EQ(Messages(), QStringList{u"No nation is selected."_s});
}

// Applying a nation whose stances were not edited does not set them anew: a stance of 100
// already held annexes nothing. A stance changed to 100 still annexes.
TEST_F(NationsPageTest, ApplyChangesSetsOnlyTheStancesThatChanged)
{
    TNation *valdoria = Nation(u"Valdoria"_s);
    TNation *pelagia = Nation(u"Pelagia"_s);
    TNation *lunesse = Nation(u"Lunesse"_s);
    // Counts the zones a nation owns, which is where an annexation shows: the annexed nation's
    // count drops to 0.
    auto owned = [this](const TNation *nation) {
        int count = 0;
        for (int i = 0; i < brk().ZoneCount(); ++i)
            count += brk().Zones(i)->Owner() == nation;
        return count;
    };
    // The sample already holds 100 between these two while Pelagia still owns zones. That state
    // tells the two behaviours apart, because setting the same 100 again would take those zones
    // away.
    ASSERT_EQ(valdoria->Stance(pelagia), 100);
    const int pelagian = owned(pelagia);
    const int lunessan = owned(lunesse);
    ASSERT_GT(pelagian, 0);
    ASSERT_GT(lunessan, 0);
    Select(u"Valdoria"_s);
    Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();
    EXPECT_EQ(owned(pelagia), pelagian);
    EXPECT_EQ(valdoria->Stance(pelagia), 100);

    // Lunesse stands at 0 and so had no line in the memo. The added line is the one difference
    // from the stored stances, and only Lunesse loses its zones.
    Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->appendPlainText(u"Lunesse=100"_s);
    Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();
    EXPECT_EQ(owned(lunesse), 0);
    EXPECT_EQ(owned(pelagia), pelagian);
    EXPECT_TRUE(Messages().isEmpty());
}

// Typed texts the nation record cannot hold, and stances outside a byte, are refused by Apply
// Changes, Save as New and Create New with a message that names the field and quotes the
// value; nothing is written then.
TEST_F(NationsPageTest, TypedTextsAndStancesAreCheckedWhereTheyAreTyped)
{
    // Pairs a field and the text typed into it with the start of the expected message. Only the
    // start is compared, so the reason given after the quoted value may vary.
    struct Case
    {
        QLineEdit *Field;
        QString Text;
        QString Message;
    };
    const Case cases[] = {
        {Child<QLineEdit>(page(), u"edtNationName"_s), u"Valdoria, Reich"_s, u"Name \"Valdoria, Reich\""_s},
        {Child<QLineEdit>(page(), u"edtPossessiveName"_s), u"Val\u2603"_s, u"Possessive \"Val\u2603\""_s},
        {Child<TButtonEdit>(page(), u"edtFlagFile"_s), u"flag,1.bmp"_s, u"Flag Image \"flag,1.bmp\""_s},
        {Child<TButtonEdit>(page(), u"edtAI"_s), u"ai,1.brkai"_s, u"Default AI \"ai,1.brkai\""_s},
    };
    Select(u"Valdoria"_s);
    // The encoded record stands for the whole nation: if it is equal before and after, a refused
    // action has written none of the fields, including those that were valid.
    const QString before = Nation(u"Valdoria"_s)->Encode();
    for (const Case &c : cases) {
        const QString kept = c.Field->text();
        c.Field->setText(c.Text);
        for (QPushButton *button :
             {Child<QPushButton>(page(), u"btnApplyChanges"_s), Child<QPushButton>(page(), u"btnSaveAsNew"_s)}) {
            Messages().clear();
            // Save as New refuses a name in use, so an unused name is typed unless the name itself
            // is the bad text. Otherwise the message would be about the name and not about the
            // field under test. Apply Changes sees the same new name but refuses before renaming.
            Child<QLineEdit>(page(), u"edtNationName"_s)
                ->setText(c.Field == Child<QLineEdit>(page(), u"edtNationName"_s) ? c.Text : u"Novaria"_s);
            button->click();
            ASSERT_EQ(Messages().size(), 1) << c.Text.toStdString();
            EXPECT_TRUE(Messages()[0].startsWith(c.Message)) << Messages()[0].toStdString();
        }
        // The old text is put back so that the next round has exactly one bad field.
        c.Field->setText(kept);
    }
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Valdoria"_s);
    EXPECT_EQ(Nation(u"Valdoria"_s)->Encode(), before);
    EXPECT_EQ(brk().NationCount(), 5);

    // A stance is a signed byte, so 150 is too high and -129 is one below the lowest value. The
    // last number does not even fit in 32 bits and must still be reported as typed, not cut down
    // to some other number.
    for (const QString &stance : {u"150"_s, u"-129"_s, u"99999999999"_s}) {
        Messages().clear();
        Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->setPlainText(u"Kestria="_s + stance);
        Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();
        EXPECT_EQ(Messages(), QStringList{u"Stance toward Kestria \""_s + stance + u"\" is outside -128 to 127"_s});
    }
    EXPECT_EQ(Nation(u"Valdoria"_s)->Encode(), before);

    Messages().clear();
    // The name check applies to alliances as well: the answer is refused with a message and the
    // list stays at the two alliances of the sample.
    fx.Prompts().InputAnswers.push_back(u"Axis~, East"_s);
    Child<QPushButton>(page(), u"btnNewAlliance"_s)->click();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(u"Alliance \"Axis~, East\""_s)) << Messages()[0].toStdString();
    EXPECT_EQ(Child<QListWidget>(page(), u"lbAlliances"_s)->count(), 2);
}

// A stance line must name a nation exactly: one naming an alliance, a nation spelt in another
// letter case or nothing known is refused with its line, by Apply Changes and Save as New.
TEST_F(NationsPageTest, StanceLinesThatNameNoNationAreRefusedWithTheirLine)
{
    const struct
    {
        QString Memo;
        QString Message;
    } cases[] = {
        {u"Northern Pact=-50"_s, u"Stance line 1 \"Northern Pact=-50\" names no nation"_s},
        {u"Kestria=20\nvaldoria=-60"_s, u"Stance line 2 \"valdoria=-60\" names no nation"_s},
        {u"Kestria=20\n\nAtlantis"_s, u"Stance line 3 \"Atlantis\" names no nation"_s},
    };
    Select(u"Ostmark"_s);
    const QString before = Nation(u"Ostmark"_s)->Encode();
    for (const auto &c : cases)
        for (QPushButton *button :
             {Child<QPushButton>(page(), u"btnApplyChanges"_s), Child<QPushButton>(page(), u"btnSaveAsNew"_s)}) {
            Messages().clear();
            // Save as New needs an unused name to get as far as the stances, while Apply Changes
            // runs with the nation's own name. Both must then give the same message.
            Child<QLineEdit>(page(), u"edtNationName"_s)
                ->setText(button == Child<QPushButton>(page(), u"btnSaveAsNew"_s) ? u"Novaria"_s : u"Ostmark"_s);
            Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->setPlainText(c.Memo);
            button->click();
            EXPECT_EQ(Messages(), QStringList{c.Message}) << button->text().toStdString();
        }
    EXPECT_EQ(Nation(u"Ostmark"_s)->Encode(), before);
    EXPECT_EQ(brk().NationCount(), 5);

    // Blank lines name nothing and are passed over.
    Messages().clear();
    // The last round left Novaria in the name field. Applying that would rename the nation, and
    // the lookup of Ostmark below would return null.
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Ostmark"_s);
    Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->setPlainText(u"\nKestria=20\n  \n"_s);
    Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(Nation(u"Ostmark"_s)->Stance(Nation(u"Kestria"_s)), 20);
}

// Save as New gives the new nation the stances typed for it; the memo still listing the
// nation shown before gives it none, and the memo then shows the new nation's own.
TEST_F(NationsPageTest, SaveAsNewStartsWithTheStancesEnteredForItElseNone)
{
    Select(u"Kestria"_s);
    // Guards the premise: the memo has to list Kestria's stances, or the zeros found below would
    // prove nothing about them being dropped.
    ASSERT_FALSE(Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->toPlainText().isEmpty());
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Dravia"_s);
    Child<QPushButton>(page(), u"btnSaveAsNew"_s)->click();
    TNation *dravia = Nation(u"Dravia"_s);
    ASSERT_NE(dravia, nullptr);
    for (int i = 0; i < brk().NationCount(); ++i)
        EXPECT_EQ(dravia->Stance(brk().Nations(i)), 0) << brk().Nations(i)->Name().toStdString();
    // Since stances of 0 are not listed, a nation without any shows an empty memo.
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->toPlainText(), QString());
    EXPECT_EQ(page().PendingRecord(), QString()) << "the fields show the new nation as stored";

    Select(u"Kestria"_s);
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Mirelia"_s);
    // Differs from the stances of the nation shown, so it counts as entered for the new one. Only
    // what is typed is taken over: Valdoria gets -60 and Kestria, which has no line, stays at 0.
    Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->setPlainText(u"Valdoria=-60"_s);
    Child<QPushButton>(page(), u"btnSaveAsNew"_s)->click();
    TNation *mirelia = Nation(u"Mirelia"_s);
    ASSERT_NE(mirelia, nullptr);
    EXPECT_EQ(mirelia->Stance(Nation(u"Valdoria"_s)), -60);
    EXPECT_EQ(mirelia->Stance(Nation(u"Kestria"_s)), 0);
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->toPlainText(), u"Valdoria=-60"_s);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
}

// Leaving a nation with fields typed and not applied asks; Cancel stays on it, Apply writes
// into it before the next nation is shown, and New Scenario asks too.
TEST_F(NationsPageTest, LeavingANationWithUnappliedFieldsAsks)
{
    Select(u"Valdoria"_s);
    Child<QSpinBox>(page(), u"spinStability"_s)->setValue(12);
    // Answers are used in order, one for each question: the first attempt to leave is cancelled,
    // the second applies.
    fx.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Cancel, TEditorPrompts::TApplyAnswer::Apply};
    Select(u"Kestria"_s);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), u"Valdoria"_s);
    EXPECT_EQ(page().SelectedNation(), Nation(u"Valdoria"_s));
    // The same move is repeated because Cancel put the selection back on Valdoria. This time the
    // 12 is written into Valdoria before Kestria's fields are loaded.
    Select(u"Kestria"_s);
    EXPECT_EQ(fx.Prompts().ApplyQuestions, QStringList(2, u"the nation \"Valdoria\""_s));
    EXPECT_EQ(Nation(u"Valdoria"_s)->Stability(), 12);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), u"Kestria"_s);

    Child<QLineEdit>(page(), u"edtPossessiveName"_s)->setText(u"Kestrish"_s);
    EXPECT_TRUE(frm().IsModified());
    // New Scenario would discard the typed text along with the nations. Cancel has to stop it
    // before either is touched, so the five nations and the typed possessive are both still there.
    fx.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Cancel};
    Child<QAction>(frm(), u"mniNew"_s)->trigger();
    EXPECT_EQ(brk().NationCount(), 5) << "New stopped";
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtPossessiveName"_s)->text(), u"Kestrish"_s);
}

// Two separate refusals of Save as New, neither of which may add a nation.
TEST_F(NationsPageTest, SaveAsNewChecksNameAndMajorPowerLimit)
{
    // Names are compared without regard to letter case here, so kestria collides with Kestria.
    // Stance lines are stricter and demand the exact spelling.
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"kestria"_s);
    Child<QPushButton>(page(), u"btnSaveAsNew"_s)->click();
    EXPECT_EQ(Messages(), QStringList{u"A Nation with this name already exists: \"kestria\"."_s});
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Mirelia"_s);
    Child<QCheckBox>(page(), u"cbMajorPower"_s)->setChecked(true);
    // Sets the engine's count directly to reach the limit without creating the missing major
    // powers. The name typed before is unused, so the limit is the one thing left to refuse.
    brk().SetMajorPowerCount(7);
    Messages().clear();
    Child<QPushButton>(page(), u"btnSaveAsNew"_s)->click();
    EXPECT_EQ(Messages(), QStringList{u"Maximum of 7 Major Powers in this release."_s});
    EXPECT_EQ(brk().NationCount(), 5);
}

// The new nation goes to the end of the engine and of the page's list, but into its alphabetical
// place in the owner lists: index 5 in the one, row 2 in the others.
TEST_F(NationsPageTest, SaveAsNewAppendsAndSortsIntoTheOwnerLists)
{
    // No nation has been shown: the colour list has no selection and the nation keeps its
    // default, the first colour.
    ASSERT_EQ(Child<QComboBox>(page(), u"cmbColorIndex"_s)->currentIndex(), -1);
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Mirelia"_s);
    Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->setPlainText(u"Kestria=55"_s);
    Child<QPushButton>(page(), u"btnSaveAsNew"_s)->click();
    EXPECT_TRUE(Messages().isEmpty());
    ASSERT_EQ(brk().NationCount(), 6);
    TNation *mirelia = brk().Nations(5);
    EXPECT_EQ(mirelia->Name(), u"Mirelia"_s);
    EXPECT_EQ(mirelia->Index(), 5);
    EXPECT_EQ(mirelia->ColorIndex(), 0);
    EXPECT_EQ(mirelia->Stance(Nation(u"Kestria"_s)), 55);
    // The stance table of an existing nation grows with the nation count, from five entries to
    // six, so that it can hold a stance toward the newcomer.
    EXPECT_EQ(Nation(u"Kestria"_s)->StanceCount(), 6);
    EXPECT_EQ(Child<QListWidget>(page(), u"lbNations"_s)->item(5)->text(), u"Mirelia"_s);
    EXPECT_EQ(page().SelectedNation(), mirelia) << "the new nation is the one Apply Changes edits next";
    EXPECT_EQ(Texts(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s)),
              QStringList({u"Kestria"_s, u"Lunesse"_s, u"Mirelia"_s, u"Ostmark"_s, u"Pelagia"_s, u"Valdoria"_s}));
    // Checks the nation attached to the row and not only its text, since a name in the right place
    // could still point to the wrong record.
    EXPECT_EQ(NationLists::NationAt(Child<QComboBox>(frm().MapPage(), u"cmbOriginalOwner"_s), 2), mirelia);
    EXPECT_EQ(NationLists::NationAt(Child<QListWidget>(frm().SpecifyForcesForm(), u"lbForcesNations"_s), 2), mirelia);
}

// Deletes a nation that is referred to by zones, stances, owner lists and a reinforcement, and
// checks what becomes of each reference. The pointer to the nation is not used after the deletion;
// the lookups by name and the null checks take its place.
TEST_F(NationsPageTest, DeletingANationUnownsItsZonesAndKeepsReinforcementsMarked)
{
    TNation *valdoria = Nation(u"Valdoria"_s);
    TBraskZone *raath = Zone(u"Raath"_s);
    ASSERT_EQ(raath->Owner(), valdoria);
    Select(u"Valdoria"_s);
    fx.Prompts().ConfirmAnswers = {true};
    Child<QPushButton>(page(), u"btnDeleteNation"_s)->click();

    EXPECT_EQ(brk().NationCount(), 4);
    EXPECT_EQ(Nation(u"Valdoria"_s), nullptr);
    EXPECT_EQ(raath->Owner(), nullptr);
    EXPECT_EQ(Texts(Child<QListWidget>(page(), u"lbNations"_s)),
              QStringList({u"Kestria"_s, u"Ostmark"_s, u"Lunesse"_s, u"Pelagia"_s}));
    EXPECT_EQ(Child<QListWidget>(page(), u"lbNations"_s)->currentRow(), 0);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), u"Kestria"_s) << "the first nation is shown";
    // Kestria had a stance of -100 toward Valdoria. That line disappears, and the remaining
    // stances must still belong to the right nations although the engine's indexes have moved down
    // by one.
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->toPlainText(),
              u"Kestria=100\nOstmark=-100\nPelagia=-100"_s)
        << "no stance toward the deleted nation";
    EXPECT_FALSE(Texts(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s)).contains(u"Valdoria"_s));
    EXPECT_EQ(Texts(Child<QComboBox>(frm().MapPage(), u"cmbOriginalOwner"_s)),
              Texts(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s)));
    EXPECT_EQ(Texts(Child<QListWidget>(frm().SpecifyForcesForm(), u"lbForcesNations"_s)),
              Texts(Child<QComboBox>(frm().MapPage(), u"cmbOwner"_s)));
    // The first reinforcement was Valdoria's: kept, and marked.
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm().ReinforcementsPage(), u"lbRein"_s)->Count(), 4);
    EXPECT_EQ(Child<TRecordListBox<TReinforcement>>(frm().ReinforcementsPage(), u"lbRein"_s)->Record(0)->Nation(),
              nullptr);
    EXPECT_TRUE(Child<TRecordListBox<TReinforcement>>(frm().ReinforcementsPage(), u"lbRein"_s)->Text(0).contains(u"deleted"_s));
    EXPECT_TRUE(Messages().isEmpty());

    // Deleting the rest leaves no field showing the last deleted nation.
    fx.Prompts().ConfirmAnswers = {true, true, true, true};
    for (int i = 0; i < 4; ++i)
        page().btnDeleteNationClick();
    EXPECT_EQ(brk().NationCount(), 0);
    EXPECT_EQ(Child<QListWidget>(page(), u"lbNations"_s)->count(), 0);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), QString());
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoNationStance"_s)->toPlainText(), QString());
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbAlliance"_s)->currentText(), u"-None-"_s);
    page().btnDeleteNationClick(); // nothing selected: nothing happens
    EXPECT_TRUE(Messages().isEmpty());
}

// A new alliance lives in the page's two lists at first, while a deletion reaches the engine and
// the member nations at once.
TEST_F(NationsPageTest, AlliancesAreCreatedAndDeleted)
{
    // A cancelled dialog and an empty name add nothing. The same name entered twice is accepted
    // twice, which gives the two equal entries below.
    fx.Prompts().InputAnswers = {std::nullopt, u""_s, u"Eastern Bloc"_s, u"Eastern Bloc"_s};
    for (int i = 0; i < 4; ++i)
        page().btnNewAllianceClick();
    EXPECT_EQ(Texts(Child<QListWidget>(page(), u"lbAlliances"_s)),
              QStringList({u"Northern Pact"_s, u"Southern League"_s, u"Eastern Bloc"_s, u"Eastern Bloc"_s}));
    EXPECT_EQ(
        Texts(Child<QComboBox>(page(), u"cmbAlliance"_s)),
        QStringList({u"-None-"_s, u"Northern Pact"_s, u"Southern League"_s, u"Eastern Bloc"_s, u"Eastern Bloc"_s}));
    EXPECT_EQ(brk().Alliances().size(), 2) << "the engine's alliances are not changed";

    Select(u"Ostmark"_s);
    ASSERT_EQ(Child<QComboBox>(page(), u"cmbAlliance"_s)->currentText(), u"Northern Pact"_s);
    // Row 0 is Northern Pact, the alliance the shown nation belongs to, so its deletion also has
    // to update the combo box on display.
    Child<QListWidget>(page(), u"lbAlliances"_s)->setCurrentRow(0);
    fx.Prompts().ConfirmAnswers = {true};
    Child<QPushButton>(page(), u"btnDeleteAlliance"_s)->click();
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbAlliance"_s)->currentText(), u"-None-"_s)
        << "the shown alliance is gone, no other takes its place";
    // Only the deleted alliance leaves the engine. The two entries created above stay in the
    // page's lists but are still unknown to the engine.
    EXPECT_EQ(brk().Alliances(), QStringList{u"Southern League"_s});
    EXPECT_EQ(Texts(Child<QComboBox>(page(), u"cmbAlliance"_s)),
              QStringList({u"-None-"_s, u"Southern League"_s, u"Eastern Bloc"_s, u"Eastern Bloc"_s}));
    EXPECT_EQ(Texts(Child<QListWidget>(page(), u"lbAlliances"_s)),
              QStringList({u"Southern League"_s, u"Eastern Bloc"_s, u"Eastern Bloc"_s}));
    for (const char16_t *member : {u"Valdoria", u"Ostmark", u"Pelagia"})
        EXPECT_EQ(Nation(QString::fromUtf16(member))->Alliance(), QString());
    EXPECT_EQ(Nation(u"Kestria"_s)->Alliance(), u"Southern League"_s);
    // Had the combo box moved on to the entry that took the deleted one's place, this would write
    // Southern League into Ostmark.
    Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();
    EXPECT_EQ(Nation(u"Ostmark"_s)->Alliance(), QString());
    Select(u"Valdoria"_s);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbAlliance"_s)->currentText(), u"-None-"_s);
}

// Covers choosing files with the buttons of the flag and script fields. Both accept a file only
// from the scenario folder, because just the bare name is kept.
TEST_F(NationsPageTest, FlagAndScriptChoices)
{
    Select(u"Valdoria"_s);
    QDir(fx.Folder()).mkdir(u"sub"_s);
    // Used in the order of the four calls below: a flag in a subfolder, a flag in the folder
    // itself, a script elsewhere and a script in the folder. A refused choice leaves the old text
    // in the field.
    fx.Prompts().OpenAnswers = {fx.Path(u"sub/flag2.bmp"_s), fx.Path(u"flag2.bmp"_s), u"/elsewhere/brain.brkai"_s,
                                fx.Path(u"brain.brkai"_s)};
    page().edtFlagFileButtonClick();
    EXPECT_EQ(Messages(), QStringList{u"Flag Bitmap must reside in same folder as Scenario Editor."_s});
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtFlagFile"_s)->text(), u"flag1.bmp"_s);
    Messages().clear();
    Child<TButtonEdit>(page(), u"edtFlagFile"_s)->Button()->Click();
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtFlagFile"_s)->text(), u"flag2.bmp"_s);
    EXPECT_TRUE(Messages().isEmpty());
    // A script outside the working folder could not be found by its bare name.
    Child<TButtonEdit>(page(), u"edtAI"_s)->Button()->Click();
    EXPECT_EQ(Messages(), QStringList{u"Default AI Script must reside in same folder as Scenario Editor."_s});
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtAI"_s)->text(), u"nation1.brkai"_s);
    Messages().clear();
    Child<TButtonEdit>(page(), u"edtAI"_s)->Button()->Click();
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtAI"_s)->text(), u"brain.brkai"_s);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Nation(u"Valdoria"_s)->FlagFile(), u"flag1.bmp"_s) << "changed only by Apply";
}

TEST_F(NationsPageTest, FlagFilesOpenOnlyAsBareNamesAndAMissingOneIsReported)
{
    // Set on the record directly, as a loaded file might contain it, and so without the checks the
    // page makes on a chosen file.
    Nation(u"Kestria"_s)->SetFlagFile(u"../flag2.bmp"_s);
    Select(u"Kestria"_s);
    EXPECT_TRUE(Child<QLabel>(page(), u"imFlag"_s)->pixmap().isNull()) << "a name with a folder part is never opened";
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtAI"_s)->text(), u"nation2.brkai"_s);
    // A name that is never opened is passed over in silence. Only a bare name whose file cannot be
    // found brings a message, as the next part shows.
    EXPECT_TRUE(Messages().isEmpty());

    // The message comes, and the fields after the flag still show Ostmark, not Kestria:
    // applying them must leave Ostmark as it was.
    Nation(u"Ostmark"_s)->SetFlagFile(u"gone.bmp"_s);
    Select(u"Ostmark"_s);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().constFirst().contains(u"gone.bmp"_s));
    EXPECT_TRUE(Child<QLabel>(page(), u"imFlag"_s)->pixmap().isNull());
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtAI"_s)->text(), u"nation3.brkai"_s);
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinStability"_s)->value(), 62);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbColorIndex"_s)->currentIndex(), 2);
    EXPECT_EQ(Child<TGraphicPanel>(page(), u"gpnlTotalZones"_s)->Caption(),
              QString::number(TNationsPage::NationTotals(brk(), *Nation(u"Ostmark"_s)).ZoneValue));
    page().btnApplyChangesClick();
    const TNation *ostmark = Nation(u"Ostmark"_s);
    // Apply Changes writes whatever the fields show. Unchanged values here therefore prove that
    // the fields after the flag were loaded in spite of the message.
    EXPECT_EQ(ostmark->Stability(), 62);
    EXPECT_EQ(ostmark->Diplomatic(), -26);
    EXPECT_EQ(ostmark->ColorIndex(), 2);
    EXPECT_EQ(ostmark->AIScript(), u"nation3.brkai"_s);
}

TEST_F(NationsPageTest, ColourWithoutAnEntryIsKeptByApplyUnlessOutOfRange)
{
    // Stored is the colour in the record, shown the row selected in the list, with -1 for none,
    // and applied the colour after Apply Changes. Index 7 lies just past the seven entries and is
    // kept, while 200 is out of range and becomes 0.
    const struct {
        int stored, shown, applied;
    } cases[] = {
        {3, 3, 3},
        {7, -1, 7}, // a valid colour that the list has no entry for
        {200, -1, 0},
    };
    for (const auto &c : cases) {
        Nation(u"Lunesse"_s)->SetColorIndex(quint8(c.stored));
        // Leaving and returning makes the page load Lunesse again. From the second round on it is
        // already selected, so choosing it alone would be no change of row.
        Select(u"Valdoria"_s);
        Select(u"Lunesse"_s);
        EXPECT_EQ(Child<QComboBox>(page(), u"cmbColorIndex"_s)->currentIndex(), c.shown) << c.stored;
        page().btnApplyChangesClick();
        EXPECT_EQ(Nation(u"Lunesse"_s)->ColorIndex(), c.applied) << c.stored;
    }
}

// Needs a visible window, since it sends real mouse clicks to the list and depends on the position
// of the row.
TEST_F(NationsPageTest, ClickingTheSelectedNationShowsItsStoredValuesAgain)
{
    frm().ShowPage(page());
    frm().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm()));
    QListWidget *list = Child<QListWidget>(page(), u"lbNations"_s);
    const QPoint kestria = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, kestria);
    ASSERT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), u"Kestria"_s);
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Typed"_s);
    Child<QSpinBox>(page(), u"spinStability"_s)->setValue(5);
    fx.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Discard};
    // The current row does not change with this click, so a reaction to row changes alone would
    // miss it; the reload has to come from the click itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, kestria);
    // The question uses the stored name, not the text Typed that stands in the name field.
    EXPECT_EQ(fx.Prompts().ApplyQuestions, QStringList{u"the nation \"Kestria\""_s});
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), u"Kestria"_s);
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinStability"_s)->value(), Nation(u"Kestria"_s)->Stability());
    EXPECT_TRUE(Messages().isEmpty());
}

// The window is shown so that widgets have their final sizes; before that, widths and visibility
// would say nothing about what a user sees.
TEST_F(NationsPageTest, FieldsAreWideEnoughForWhatTheyShow)
{
    frm().ShowPage(page());
    frm().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm()));
    Select(u"Valdoria"_s);
    Child<QComboBox>(page(), u"cmbUnitTypes"_s)->setCurrentIndex(utAtomicBomber);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbAlliance"_s)->currentText(), u"Northern Pact"_s);
    for (const QWidget *w : std::initializer_list<const QWidget *>{Child<QComboBox>(page(), u"cmbAlliance"_s),
                                                                   Child<QComboBox>(page(), u"cmbUnitTypes"_s),
                                                                   Child<QComboBox>(page(), u"cmbColorIndex"_s)})
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    // File names show from their start, clear of the ellipsis button.
    for (const TButtonEdit *edit :
         {Child<TButtonEdit>(page(), u"edtAI"_s), Child<TButtonEdit>(page(), u"edtFlagFile"_s)}) {
        // A line edit scrolls to keep its cursor in view, and setting a text leaves the cursor at
        // the end. It has to be moved back to 0, or a long file name would show its tail.
        EXPECT_EQ(edit->cursorPosition(), 0) << edit->objectName().toStdString();
        // The text must end at least 4 pixels before the button, which sits inside the field and
        // would cover it.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->Button()->x() - 4)
            << edit->objectName().toStdString();
    }
    for (const QLabel *label : page().findChildren<QLabel *>()) {
        // Limited to visible captions that end in a colon. Labels on the tab behind are not
        // visible, and labels without a colon, such as the flag image, are no field captions.
        if (label->isVisible() && label->text().endsWith(u':')) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
}
