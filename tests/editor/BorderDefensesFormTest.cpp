/*
 * Drives the border defenses dialog through the main form without a user: each test queues an
 * answer in the scripted prompts, and that answer works the list and the spin box while the form
 * waits for the dialog. The dialog's string list holds the edited values until OK writes them to
 * the zone, so tests look at that list during the dialog and at the zone afterwards. The expected
 * numbers rest on the sample scenario loaded before each test.
 */
#include "EditorTestSupport.h"
#include "editor/BorderDefensesForm.h"
#include "editor/StringHolder.h"
#include "model/BraskEngine.h"

#include <QApplication>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class BorderDefensesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.LoadSample();
        valovia = frm().brk->ZoneByName(u"Valovia"_s);
        // A failed ASSERT in SetUp keeps the test body from running, so tests may use `valovia`
        // without checking it.
        ASSERT_NE(valovia, nullptr);
    }

    TfrmMain &frm() { return fx.Frm(); }
    TfrmBorderDefenses &dlg() { return *frm().frmBorderDefenses; }
    TBraskZone *Zone(const QString &name) { return frm().brk->ZoneByName(name); }

    // Runs `whileOpen` inside the dialog and closes it with OK or Cancel according to `ok`. The
    // answer has to be queued before OpenBorderDefenses, which calls it before returning; that is
    // also why `whileOpen` can be captured by reference.
    void Open(TBraskZone *zone, bool ok, const std::function<void()> &whileOpen)
    {
        frm().SetSelectedZone(zone, nullptr);
        fx.Prompts().DialogAnswers.push_back([&, ok](QDialog *shown) {
            EXPECT_EQ(shown, &dlg());
            whileOpen();
            return ok;
        });
        frm().OpenBorderDefenses();
        EXPECT_TRUE(fx.Prompts().DialogAnswers.empty()) << "the dialog was shown";
    }

    // Answers -1 for a name that is not listed, which as a current row means no row at all.
    int RowOf(const QString &name)
    {
        const auto found = dlg().lbBorderDefense->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : dlg().lbBorderDefense->row(found.constFirst());
    }

    TEditorFixture fx;
    TBraskZone *valovia = nullptr;
};

} // namespace

TEST_F(BorderDefensesTest, ListsNeighboursWithTheirValuesAndWritesChangesOnOk)
{
    // Valovia holds 7 toward Pelmark and 5 toward Lunar.
    TBraskZone *pelmark = Zone(u"Pelmark"_s);
    TBraskZone *lunar = Zone(u"Lunar"_s);
    ASSERT_EQ(valovia->BorderDefense(pelmark), 7);
    Open(valovia, true, [&] {
        ASSERT_EQ(dlg().lbBorderDefense->count(), valovia->NeighborCount());
        for (int i = 0; i < valovia->NeighborCount(); ++i) {
            EXPECT_EQ(dlg().lbBorderDefense->item(i)->text(), valovia->Neighbors(i)->Name());
            EXPECT_EQ(dlg().NeighborAt(i), valovia->Neighbors(i));
            EXPECT_EQ(dlg().strValues->Strings().at(i),
                      QString::number(valovia->BorderDefense(valovia->BraskNeighbors(i))));
        }
        const int pelmarkRow = RowOf(u"Pelmark"_s);
        const int lunarRow = RowOf(u"Lunar"_s);
        ASSERT_GE(pelmarkRow, 0);
        ASSERT_GE(lunarRow, 0);

        dlg().lbBorderDefense->setCurrentRow(pelmarkRow);
        // Limiting 7 to 4 concerns the spin box alone. If showing a row counted as an edit, OK
        // would write 4 over the 7.
        EXPECT_EQ(dlg().spinValue->value(), 4) << "7 shows within 0 to 4";
        EXPECT_EQ(dlg().strValues->Strings().at(pelmarkRow), u"7"_s) << "showing records nothing";

        dlg().lbBorderDefense->setCurrentRow(lunarRow);
        EXPECT_EQ(dlg().spinValue->value(), 4);
        dlg().spinValue->setValue(2);
        EXPECT_EQ(dlg().strValues->Strings().at(lunarRow), u"2"_s);

        // Takes row 0, or row 1 if Lunar has row 0. It has to be a neighbour other than Pelmark,
        // whose 7 is expected to survive, and one without an entry so far.
        const int other = lunarRow == 0 ? 1 : 0;
        dlg().lbBorderDefense->setCurrentRow(other);
        dlg().spinValue->setValue(3);
    });
    EXPECT_EQ(valovia->BorderDefense(pelmark), 7) << "written back unchanged";
    EXPECT_EQ(valovia->BorderDefense(lunar), 2);
    // Pelmark and Lunar keep their entries, and the neighbour set to 3 adds the third.
    EXPECT_EQ(valovia->BorderCount(), 3);
}

TEST_F(BorderDefensesTest, CancelChangesNothingAndZeroDropsTheEntry)
{
    TBraskZone *lunar = Zone(u"Lunar"_s);
    Open(valovia, false, [&] {
        dlg().lbBorderDefense->setCurrentRow(RowOf(u"Lunar"_s));
        dlg().spinValue->setValue(0);
    });
    EXPECT_EQ(valovia->BorderDefense(lunar), 5);

    Open(valovia, true, [&] {
        dlg().lbBorderDefense->setCurrentRow(RowOf(u"Lunar"_s));
        dlg().spinValue->setValue(0);
    });
    EXPECT_EQ(valovia->BorderDefense(lunar), 0);
    // Of the two entries only Pelmark's is left: a 0 is not stored as an entry.
    EXPECT_EQ(valovia->BorderCount(), 1);
}

TEST_F(BorderDefensesTest, ValueChangedBeforeSelectingANeighbourRecordsNothing)
{
    Open(valovia, true, [&] {
        const QStringList before = dlg().strValues->Strings();
        // A QSpinBox signals only a real change of value, so the number is picked to differ from
        // the current one: 2 if it shows 1, otherwise 1.
        dlg().spinValue->setValue(dlg().spinValue->value() == 1 ? 2 : 1);
        EXPECT_EQ(dlg().strValues->Strings(), before);
    });
    EXPECT_EQ(valovia->BorderCount(), 2);
}

TEST_F(BorderDefensesTest, ListIsRebuiltForEachZone)
{
    TBraskZone *raath = Zone(u"Raath"_s);
    // Fills the list with Valovia's neighbours first, so that rows left over from them would show
    // up in Raath's count.
    Open(valovia, false, [] {});
    Open(raath, false, [&] {
        EXPECT_EQ(dlg().lbBorderDefense->count(), raath->NeighborCount());
        EXPECT_EQ(dlg().strValues->Strings().size(), raath->NeighborCount());
        EXPECT_EQ(dlg().lbBorderDefense->currentRow(), -1);
    });
}

TEST_F(BorderDefensesTest, ClickingTheFirstNeighbourAfterTheListTookTheFocusShowsItsValue)
{
    // Taking the keyboard focus makes the first entry current without selecting it; the
    // click that selects it must still show its value.
    TBraskZone *first = valovia->BraskNeighbors(0);
    valovia->SetBorderDefense(first, 2);
    Open(valovia, true, [&] {
        dlg().show();
        QApplication::setActiveWindow(&dlg());
        // Set to 3 so that the 2 seen after the click can only come from the neighbour's stored
        // value.
        dlg().spinValue->setValue(3);
        dlg().lbBorderDefense->setFocus(Qt::TabFocusReason);
        const QRect firstRect = dlg().lbBorderDefense->visualItemRect(dlg().lbBorderDefense->item(0));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list widget itself.
        QTest::mouseClick(dlg().lbBorderDefense->viewport(), Qt::LeftButton, {}, firstRect.center());
        EXPECT_EQ(dlg().spinValue->value(), 2);
        dlg().spinValue->setValue(1);
        dlg().hide();
    });
    EXPECT_EQ(valovia->BorderDefense(first), 1);
}
