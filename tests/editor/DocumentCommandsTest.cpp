// What the commands change and what they leave: a nation deleted and undone comes back as the
// same object with everything its deletion changed, and an edit leaves the lists it does not
// fill anew as they were (same entries, same selection).

#include "EditorTestSupport.h"

#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/VictoryConditionsGroup.h"
#include "editor/commands/ZoneState.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Everything a nation's deletion may change, as the objects and their values.
struct TNationWorld
{
    // Compared as pointers in order, so a copy with equal values, or the same nation in another
    // place, counts as a difference.
    QList<TNation *> Nations;
    // Parallel to Nations: entry i holds the values of nation i.
    QList<TNation::TValues> Values;
    QList<TNation *> Sorted;
    QStringList Alliances;
    QList<TZoneState> Zones;
    // One entry per reinforcement in document order, null where a reinforcement has no nation.
    QList<TNation *> ReinforcementNations;
    // The texts the pages show, kept beside the model's data so that a page left stale after an
    // undo is noticed too.
    QStringList NationList;
    QStringList ReinforcementList;
    int MajorPowers = 0;
    // The defaulted comparison takes in each field, so a field added here is compared without
    // further work, but WorldOf must fill it or it proves nothing.
    bool operator==(const TNationWorld &) const = default;
};

// Reads the document, the engine and the shown lists in one go. It changes nothing, so it can be
// called before and after a command and the results compared.
TNationWorld WorldOf(TfrmMain &frm)
{
    TScenarioDocument &doc = frm.Document();
    TNationWorld world;
    world.Nations = doc.Nations();
    for (const TNation *nation : std::as_const(world.Nations))
        world.Values << nation->Values();
    world.Sorted = doc.SortedNations();
    world.Alliances = doc.Alliances();
    for (int i = 0; i < frm.Document().Engine().ZoneCount(); ++i)
        world.Zones << TZoneState::Of(*frm.Document().Engine().Zones(i));
    for (qsizetype i = 0; i < doc.Reinforcements.Count(); ++i)
        world.ReinforcementNations << doc.Reinforcements[i]->Nation();
    world.NationList = Texts(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s));
    world.ReinforcementList = Texts(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s));
    world.MajorPowers = frm.Document().Engine().MajorPowerCount();
    return world;
}

// For each nation the test takes the state before, deletes through the page's button, and takes
// the state after. Undo must then give the first state, redo the second, and another undo the
// first again.
TEST(NationDeletion, UndoPutsBackTheSameNationWithAllItsDeletionChanged)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    QUndoStack &stack = *frm.Document().UndoStack();
    // Major powers and minor nations, first and last: each deleted and undone in turn.
    for (int position = 0; position < frm.Document().Engine().NationCount(); ++position) {
        // Position stays meaningful across rounds because each round ends with the deletion undone
        // and the nation back in its place.
        TNation *nation = frm.Document().Engine().Nations(position);
        SCOPED_TRACE(nation->Name().toStdString());
        const TNationWorld before = WorldOf(frm);
        // A second, independent measure: the document's own snapshot also covers whatever it
        // captures beyond the fields of TNationWorld.
        const TScenarioSnapshot saved = frm.Document().Capture();
        int owned = 0;
        for (const TZoneState &zone : before.Zones)
            owned += zone.Owner == nation ? 1 : 0;
        // Without owned zones the owner checks below would pass without testing anything.
        ASSERT_GT(owned, 0) << "the sample gives every nation zones";

        // The row is looked up from the nation, so the test does not assume that the list follows
        // the engine's order.
        Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)
            ->setCurrentRow(NationLists::IndexOf(Child<QListWidget>(frm.NationsPage(), u"lbNations"_s), nation));
        // The confirmation is asked for during the click, so its answer has to be waiting by then;
        // with an empty queue Confirm fails the test and returns false.
        f.Prompts().ConfirmAnswers.push_back(true);
        Child<QPushButton>(frm.NationsPage(), u"btnDeleteNation"_s)->click();
        ASSERT_FALSE(frm.Document().Nations().contains(nation));
        for (int i = 0; i < frm.Document().Engine().ZoneCount(); ++i) {
            EXPECT_NE(frm.Document().Engine().Zones(i)->Owner(), nation);
            EXPECT_NE(frm.Document().Engine().Zones(i)->OriginalOwner(), nation);
        }
        for (qsizetype i = 0; i < frm.Document().Reinforcements.Count(); ++i) {
            const bool marked =
                Texts(Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s))[i].contains(
                    u"<deleted nation>"_s);
            // An entry is marked if its nation was the deleted one or if it had none to begin
            // with. Using i for both lists relies on the deletion keeping each reinforcement in
            // its place.
            EXPECT_EQ(marked, before.ReinforcementNations[i] == nation || !before.ReinforcementNations[i]) << i;
        }
        const TNationWorld deleted = WorldOf(frm);

        Child<QAction>(frm, u"mniUndo"_s)->trigger();
        EXPECT_TRUE(WorldOf(frm) == before) << "the nation, its stances, zones, forces and reinforcements";
        EXPECT_EQ(frm.Document().Engine().Nations(position), nation) << "the same object in the same place";
        EXPECT_TRUE(frm.Document().Capture() == saved);

        // Redo is compared with the state taken after the first deletion, so it must repeat the
        // same effects, and the undo after it shows that the command can be run back more than
        // once.
        Child<QAction>(frm, u"mniRedo"_s)->trigger();
        EXPECT_TRUE(WorldOf(frm) == deleted);
        Child<QAction>(frm, u"mniUndo"_s)->trigger();
        EXPECT_TRUE(WorldOf(frm) == before);
        // The last undo leaves the deletion waiting to be redone; clearing the stack drops it, so
        // the next nation starts with an empty history.
        stack.clear();
    }
}

// The lists the pages show, each by the name an edit's case gives it.
struct TListsShown
{
    // The names are the keys that Refills uses. A name in Refills that matches none of these
    // exempts no list, so the list it was meant for is still checked.
    QList<std::pair<QString, QAbstractItemView *>> Lists;
    explicit TListsShown(TfrmMain &frm)
        : Lists{{u"nations"_s, Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)},
                {u"alliances"_s, Child<QListWidget>(frm.NationsPage(), u"lbAlliances"_s)},
                {u"events"_s, Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)},
                {u"conditions"_s, Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)},
                {u"reinforcements"_s, Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)},
                {u"forces"_s, Child<QListWidget>(frm.SpecifyForcesForm(), u"lbForcesNations"_s)}}
    {
    }
};

struct UnrelatedCase
{
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char *Name;
    QStringList Refills; // the lists the edit may fill anew
    // Must push exactly one command and cause no message, as the test asserts both. It runs after
    // the second entry of each list has been selected, so an edit of the current record works on
    // that entry.
    std::function<void(TEditorFixture &)> Edit;
};

// googletest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the bytes of the struct.
void PrintTo(const UnrelatedCase &c, std::ostream *out)
{
    *out << c.Name;
}

const UnrelatedCase UnrelatedCases[] = {
    {"ZoneValue", {}, [](TEditorFixture &f) {
         TMapPage &map = f.Frm().MapPage();
         // The zone is clicked first, so the + 1 is added to the value the page shows after the
         // click, making the edit a real change unless the spin box is at its maximum.
         map.surfaceZoneClick(f.Frm().Document().Engine().ZoneByName(u"Raath"_s));
         Child<QSpinBox>(map, u"spinValue"_s)->setValue(Child<QSpinBox>(map, u"spinValue"_s)->value() + 1);
         Child<QPushButton>(map, u"btnApplyZoneChange"_s)->click();
     }},
    {"Research", {}, [](TEditorFixture &f) { f.Frm().ResearchPage().SetCell(1, 1, u"99"_s); }},
    {"GeneralInfo", {}, [](TEditorFixture &f) {
         Child<QPlainTextEdit>(f.Frm().GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"Winter war"_s);
         Child<QPushButton>(f.Frm().GeneralPage(), u"btnApplyChangesDesc"_s)->click();
     }},
    // A record's edit writes its own entry again in place.
    {"RandomEvent", {}, [](TEditorFixture &f) {
         Child<QPlainTextEdit>(f.Frm().EventsPage(), u"memoEventDesc"_s)->setPlainText(u"Locusts"_s);
         Child<QPushButton>(f.Frm().EventsPage(), u"Button2"_s)->click();
     }},
    {"VictoryCondition", {}, [](TEditorFixture &f) {
         Child<QSpinBox>(f.Frm().GeneralPage(), u"spinVCValue"_s)->setValue(77);
         Child<QPushButton>(f.Frm().GeneralPage(), u"btnApplyVC"_s)->click();
     }},
    {"Reinforcement", {}, [](TEditorFixture &f) {
         Child<QSpinBox>(f.Frm().ReinforcementsPage(), u"spinReinImpulse"_s)->setValue(11);
         Child<QPushButton>(f.Frm().ReinforcementsPage(), u"btnApplyRein"_s)->click();
     }},
    {"Alliance", {u"alliances"_s}, [](TEditorFixture &f) {
         // The name is queued before the click, since the button asks for it through InputQuery.
         f.Prompts().InputAnswers.push_back(u"Entente"_s);
         Child<QPushButton>(f.Frm().NationsPage(), u"btnNewAlliance"_s)->click();
     }},
    // A nation's edit fills the nation lists anew and writes the texts of its reinforcements
    // in place.
    {"Nation", {u"nations"_s, u"forces"_s}, [](TEditorFixture &f) {
         // The reinforcement list is left out of Refills on purpose of the check: its texts may
         // change, but its entries and selection must stay.
         Child<QSpinBox>(f.Frm().NationsPage(), u"spinStability"_s)->setValue(12);
         Child<QPushButton>(f.Frm().NationsPage(), u"btnApplyChanges"_s)->click();
     }},
};

class UnrelatedEdit : public testing::TestWithParam<UnrelatedCase>
{
};

TEST_P(UnrelatedEdit, LeavesTheListsItDoesNotTouchWithTheirEntriesAndSelection)
{
    const UnrelatedCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const TListsShown shown(frm);
    // Every list with its second entry selected (no edit) and its entries held by persistent
    // indexes: a list filled anew loses them, one with an entry added or taken away moves them.
    std::map<QString, QList<QPersistentModelIndex>> held;
    for (const auto &[name, list] : shown.Lists) {
        // Two rows are the least that lets row 1 be selected.
        ASSERT_GT(list->model()->rowCount(), 1) << name.toStdString();
        list->setCurrentIndex(list->model()->index(1, 0));
        for (int row = 0; row < list->model()->rowCount(); ++row)
            held[name] << QPersistentModelIndex(list->model()->index(row, 0));
    }
    QUndoStack &stack = *frm.Document().UndoStack();

    c.Edit(f);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    // One command in all also shows that selecting the entries above pushed nothing.
    ASSERT_EQ(stack.count(), 1);
    // Each pass checks first and moves afterwards: pass 0 checks the edit and undoes it, pass 1
    // checks the undo and redoes it, pass 2 checks the redo and leaves it.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step == 0 ? "done" : step == 1 ? "undone" : "redone");
        for (const auto &[name, list] : shown.Lists) {
            if (c.Refills.contains(name))
                continue;
            const QList<QPersistentModelIndex> &entries = held[name];
            // The count is compared as well because an entry added at the end moves none of the
            // held indexes. An entry added at row 0 would instead make the index held for row 1
            // report row 2.
            bool kept = list->model()->rowCount() == entries.size();
            for (int row = 0; row < entries.size(); ++row)
                kept = kept && entries[row].isValid() && entries[row].row() == row;
            EXPECT_TRUE(kept) << name.toStdString() << " was filled anew";
            EXPECT_EQ(list->currentIndex().row(), 1) << name.toStdString();
        }
        if (step == 0)
            stack.undo();
        else if (step == 1)
            stack.redo();
    }
}

// The generator appends the case's name in place of a number, giving test names that end in
// /ZoneValue or /Research.
INSTANTIATE_TEST_SUITE_P(EveryKind, UnrelatedEdit, testing::ValuesIn(UnrelatedCases),
                         [](const testing::TestParamInfo<UnrelatedCase> &param) { return std::string(param.param.Name); });

} // namespace
