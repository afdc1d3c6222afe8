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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Everything a nation's deletion may change, as the objects and their values.
struct TNationWorld
{
    QList<TNation *> Nations;
    QList<TNation::TValues> Values;
    QList<TNation *> Sorted;
    QStringList Alliances;
    QList<TZoneState> Zones;
    QList<TNation *> ReinforcementNations;
    QStringList NationList;
    QStringList ReinforcementList;
    int MajorPowers = 0;
    bool operator==(const TNationWorld &) const = default;
};

TNationWorld WorldOf(TfrmMain &frm)
{
    TScenarioDocument &doc = frm.Document();
    TNationWorld world;
    world.Nations = doc.Nations();
    for (const TNation *nation : std::as_const(world.Nations))
        world.Values << nation->Values();
    world.Sorted = doc.SortedNations();
    world.Alliances = doc.Alliances();
    for (int i = 0; i < frm.brk->ZoneCount(); ++i)
        world.Zones << TZoneState::Of(*frm.brk->Zones(i));
    for (qsizetype i = 0; i < doc.Reinforcements.Count(); ++i)
        world.ReinforcementNations << doc.Reinforcements[i]->Nation();
    world.NationList = Texts(frm.lbNations);
    world.ReinforcementList = Texts(frm.lbRein());
    world.MajorPowers = frm.brk->MajorPowerCount();
    return world;
}

TEST(NationDeletion, UndoPutsBackTheSameNationWithAllItsDeletionChanged)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    QUndoStack &stack = *frm.Document().UndoStack();
    // Major powers and minor nations, first and last: each deleted and undone in turn.
    for (int position = 0; position < frm.brk->NationCount(); ++position) {
        TNation *nation = frm.brk->Nations(position);
        SCOPED_TRACE(nation->Name().toStdString());
        const TNationWorld before = WorldOf(frm);
        const TScenarioSnapshot saved = frm.Document().Capture();
        int owned = 0;
        for (const TZoneState &zone : before.Zones)
            owned += zone.Owner == nation ? 1 : 0;
        ASSERT_GT(owned, 0) << "the sample gives every nation zones";

        frm.lbNations->setCurrentRow(NationLists::IndexOf(frm.lbNations, nation));
        f.Prompts().ConfirmAnswers.push_back(true);
        frm.pageNations->btnDeleteNation->click();
        ASSERT_FALSE(frm.Document().Nations().contains(nation));
        for (int i = 0; i < frm.brk->ZoneCount(); ++i) {
            EXPECT_NE(frm.brk->Zones(i)->Owner(), nation);
            EXPECT_NE(frm.brk->Zones(i)->OriginalOwner(), nation);
        }
        for (qsizetype i = 0; i < frm.Document().Reinforcements.Count(); ++i) {
            const bool marked = Texts(frm.lbRein())[i].contains(u"<deleted nation>"_s);
            EXPECT_EQ(marked, before.ReinforcementNations[i] == nation || !before.ReinforcementNations[i]) << i;
        }
        const TNationWorld deleted = WorldOf(frm);

        frm.mniUndo->trigger();
        EXPECT_TRUE(WorldOf(frm) == before) << "the nation, its stances, zones, forces and reinforcements";
        EXPECT_EQ(frm.brk->Nations(position), nation) << "the same object in the same place";
        EXPECT_TRUE(frm.Document().Capture() == saved);

        frm.mniRedo->trigger();
        EXPECT_TRUE(WorldOf(frm) == deleted);
        frm.mniUndo->trigger();
        EXPECT_TRUE(WorldOf(frm) == before);
        stack.clear();
    }
}

// The lists the pages show, each by the name an edit's case gives it.
struct TListsShown
{
    QList<std::pair<QString, QListWidget *>> Lists;
    explicit TListsShown(TfrmMain &frm)
        : Lists{{u"nations"_s, frm.lbNations},         {u"alliances"_s, frm.lbAlliances},
                {u"events"_s, frm.lbRandomEvent},      {u"conditions"_s, frm.lbVC()},
                {u"reinforcements"_s, frm.lbRein()},   {u"forces"_s, frm.lbForcesNations}}
    {
    }
};

constexpr int Marked = Qt::UserRole + 77;

struct UnrelatedCase
{
    const char *Name;
    QStringList Refills; // the lists the edit may fill anew
    std::function<void(TEditorFixture &)> Edit;
};

void PrintTo(const UnrelatedCase &c, std::ostream *out)
{
    *out << c.Name;
}

const UnrelatedCase UnrelatedCases[] = {
    {"ZoneValue", {}, [](TEditorFixture &f) {
         TMapPage &map = *f.Frm().pageMap;
         map.surfaceZoneClick(f.Frm().brk->ZoneByName(u"Raath"_s));
         map.spinValue->setValue(map.spinValue->value() + 1);
         map.btnApplyZoneChange->click();
     }},
    {"Research", {}, [](TEditorFixture &f) { f.Frm().pageResearch->SetCell(1, 1, u"99"_s); }},
    {"GeneralInfo", {}, [](TEditorFixture &f) {
         f.Frm().pageGeneral->memoScenDesc->setPlainText(u"Winter war"_s);
         f.Frm().pageGeneral->btnApplyChangesDesc->click();
     }},
    // A record's edit writes its own entry again in place.
    {"RandomEvent", {}, [](TEditorFixture &f) {
         f.Frm().pageEvents->memoEventDesc->setPlainText(u"Locusts"_s);
         f.Frm().pageEvents->Button2->click();
     }},
    {"VictoryCondition", {}, [](TEditorFixture &f) {
         f.Frm().pageGeneral->groupVC->spinVCValue->setValue(77);
         f.Frm().pageGeneral->groupVC->btnApplyVC->click();
     }},
    {"Reinforcement", {}, [](TEditorFixture &f) {
         f.Frm().pageRein->spinReinImpulse->setValue(11);
         f.Frm().pageRein->btnApplyRein->click();
     }},
    {"Alliance", {u"alliances"_s}, [](TEditorFixture &f) {
         f.Prompts().InputAnswers.push_back(u"Entente"_s);
         f.Frm().pageNations->btnNewAlliance->click();
     }},
    // A nation's edit fills the nation lists anew and writes the texts of its reinforcements
    // in place.
    {"Nation", {u"nations"_s, u"forces"_s}, [](TEditorFixture &f) {
         f.Frm().pageNations->spinStability->setValue(12);
         f.Frm().pageNations->btnApplyChanges->click();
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
    // Every list with its second entry selected (no edit) and its entries marked: a list
    // filled anew has entries without the mark.
    for (const auto &[name, list] : shown.Lists) {
        ASSERT_GT(list->count(), 1) << name.toStdString();
        list->setCurrentRow(1);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setData(Marked, true);
    }
    QUndoStack &stack = *frm.Document().UndoStack();

    c.Edit(f);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    ASSERT_EQ(stack.count(), 1);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step == 0 ? "done" : step == 1 ? "undone" : "redone");
        for (const auto &[name, list] : shown.Lists) {
            if (c.Refills.contains(name))
                continue;
            bool kept = true;
            for (int row = 0; row < list->count(); ++row)
                kept = kept && list->item(row)->data(Marked).toBool();
            EXPECT_TRUE(kept) << name.toStdString() << " was filled anew";
            EXPECT_EQ(list->currentRow(), 1) << name.toStdString();
        }
        if (step == 0)
            stack.undo();
        else if (step == 1)
            stack.redo();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UnrelatedEdit, testing::ValuesIn(UnrelatedCases),
                         [](const testing::TestParamInfo<UnrelatedCase> &param) { return std::string(param.param.Name); });

} // namespace
