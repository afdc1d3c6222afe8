/*
 * Drives the border defence dialog through the main form and checks two things: what its list,
 * spin box and string list hold while it is open, and what the zone holds once it has closed. A
 * test passes Open a zone, the dialog's answer and a lambda. The scripted prompts run that lambda
 * in place of a modal loop, so its checks fall after the dialog is filled and before an accepted
 * answer is written to the zone. The string list keeps one value per neighbour row as text, while
 * the spin box edits the value of the current row.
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
    // A failed fatal assertion in SetUp makes googletest skip the test body, so the tests use
    // valovia without checking it for null.
    void SetUp() override
    {
        fx.LoadSample();
        valovia = frm().Document().Engine().ZoneByName(u"Valovia"_s);
        ASSERT_NE(valovia, nullptr);
    }

    TfrmMain &frm() { return fx.Frm(); }
    TfrmBorderDefenses &dlg() { return frm().BorderDefensesForm(); }
    TBraskZone *Zone(const QString &name) { return frm().Document().Engine().ZoneByName(name); }

    // The answer is queued before the dialog is opened, because ExecDialog takes the front of the
    // queue and fails on an empty one. A failed ASSERT inside whileOpen leaves just that lambda,
    // so the dialog still returns ok. The empty queue afterwards proves that the dialog was asked
    // for.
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

    // Gives -1 when no entry has exactly this text, so callers that index with the row check it
    // first.
    int RowOf(const QString &name)
    {
        const auto found = Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->row(found.constFirst());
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
        ASSERT_EQ(Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->count(), valovia->NeighborCount());
        for (int i = 0; i < valovia->NeighborCount(); ++i) {
            EXPECT_EQ(Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->item(i)->text(), valovia->Neighbors(i)->Name());
            EXPECT_EQ(dlg().NeighborAt(i), valovia->Neighbors(i));
            EXPECT_EQ(Child<TStringHolder>(dlg(), u"strValues"_s)->Strings().at(i),
                      QString::number(valovia->BorderDefense(valovia->BraskNeighbors(i))));
        }
        const int pelmarkRow = RowOf(u"Pelmark"_s);
        const int lunarRow = RowOf(u"Lunar"_s);
        ASSERT_GE(pelmarkRow, 0);
        ASSERT_GE(lunarRow, 0);

        Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->setCurrentRow(pelmarkRow);
        EXPECT_EQ(Child<QSpinBox>(dlg(), u"spinValue"_s)->value(), 4) << "7 shows within 0 to 4";
        EXPECT_EQ(Child<TStringHolder>(dlg(), u"strValues"_s)->Strings().at(pelmarkRow), u"7"_s)
            << "showing records nothing";

        // Lunar's 5 is also shown as 4, but setting 2 is a real change, and it replaces the text
        // of this row.
        Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->setCurrentRow(lunarRow);
        EXPECT_EQ(Child<QSpinBox>(dlg(), u"spinValue"_s)->value(), 4);
        Child<QSpinBox>(dlg(), u"spinValue"_s)->setValue(2);
        EXPECT_EQ(Child<TStringHolder>(dlg(), u"strValues"_s)->Strings().at(lunarRow), u"2"_s);

        // Picks a neighbour that has no value yet: row 1 if Lunar is in row 0, otherwise row 0.
        // Pelmark must not be in that row, since its 7 is expected to survive.
        const int other = lunarRow == 0 ? 1 : 0;
        Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->setCurrentRow(other);
        Child<QSpinBox>(dlg(), u"spinValue"_s)->setValue(3);
    });
    EXPECT_EQ(valovia->BorderDefense(pelmark), 7) << "written back unchanged";
    EXPECT_EQ(valovia->BorderDefense(lunar), 2);
    // Pelmark 7, Lunar 2 and the new 3 make three entries, where the sample had two.
    EXPECT_EQ(valovia->BorderCount(), 3);
}

TEST_F(BorderDefensesTest, CancelChangesNothingAndZeroDropsTheEntry)
{
    TBraskZone *lunar = Zone(u"Lunar"_s);
    // The cancelled round comes first, so the second one still starts from Lunar's 5.
    Open(valovia, false, [&] {
        Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->setCurrentRow(RowOf(u"Lunar"_s));
        Child<QSpinBox>(dlg(), u"spinValue"_s)->setValue(0);
    });
    EXPECT_EQ(valovia->BorderDefense(lunar), 5);

    Open(valovia, true, [&] {
        Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->setCurrentRow(RowOf(u"Lunar"_s));
        Child<QSpinBox>(dlg(), u"spinValue"_s)->setValue(0);
    });
    EXPECT_EQ(valovia->BorderDefense(lunar), 0);
    // Lunar's entry is gone instead of being stored as 0, which leaves Pelmark's.
    EXPECT_EQ(valovia->BorderCount(), 1);
}

TEST_F(BorderDefensesTest, ValueChangedBeforeSelectingANeighbourRecordsNothing)
{
    Open(valovia, true, [&] {
        const QStringList before = Child<TStringHolder>(dlg(), u"strValues"_s)->Strings();
        // Chooses a value that differs from the one shown (1 becomes 2, anything else becomes 1),
        // because a spin box emits no change signal when it is set to its present value.
        Child<QSpinBox>(dlg(), u"spinValue"_s)->setValue(Child<QSpinBox>(dlg(), u"spinValue"_s)->value() == 1 ? 2 : 1);
        EXPECT_EQ(Child<TStringHolder>(dlg(), u"strValues"_s)->Strings(), before);
    });
    EXPECT_EQ(valovia->BorderCount(), 2);
}

TEST_F(BorderDefensesTest, ListIsRebuiltForEachZone)
{
    TBraskZone *raath = Zone(u"Raath"_s);
    // The same dialog object serves both zones, so rows left over from Valovia would show up in
    // Raath's counts.
    Open(valovia, false, [] {});
    Open(raath, false, [&] {
        EXPECT_EQ(Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->count(), raath->NeighborCount());
        EXPECT_EQ(Child<TStringHolder>(dlg(), u"strValues"_s)->Strings().size(), raath->NeighborCount());
        EXPECT_EQ(Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->currentRow(), -1);
    });
}

TEST_F(BorderDefensesTest, ClickingTheFirstNeighbourAfterTheListTookTheFocusShowsItsValue)
{
    // Taking the keyboard focus makes the first entry current without selecting it; the
    // click that selects it must still show its value.
    TBraskZone *first = valovia->BraskNeighbors(0);
    // 2 lies within the spin box's range, so it is shown unclamped and can be told apart from the
    // 3 set below.
    valovia->SetBorderDefense(first, 2);
    Open(valovia, true, [&] {
        // The scripted prompt does not show the dialog, yet focus and a click at an item's
        // position need a visible, laid out window.
        dlg().show();
        QApplication::setActiveWindow(&dlg());
        Child<QSpinBox>(dlg(), u"spinValue"_s)->setValue(3);
        Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->setFocus(Qt::TabFocusReason);
        const QRect firstRect = Child<QListWidget>(dlg(), u"lbBorderDefense"_s)
                                    ->visualItemRect(Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->item(0));
        // The click goes to the viewport because visualItemRect gives viewport coordinates.
        QTest::mouseClick(Child<QListWidget>(dlg(), u"lbBorderDefense"_s)->viewport(), Qt::LeftButton, {},
                          firstRect.center());
        EXPECT_EQ(Child<QSpinBox>(dlg(), u"spinValue"_s)->value(), 2);
        // The 1 reaches the zone on OK only if the click also made this row the one that records
        // changes.
        Child<QSpinBox>(dlg(), u"spinValue"_s)->setValue(1);
        dlg().hide();
    });
    EXPECT_EQ(valovia->BorderDefense(first), 1);
}
