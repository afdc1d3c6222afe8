// Undo and redo over random sequences of edits of every kind: after each undo or redo the
// scenario is exactly the one that stood at that point of the history, made of the same
// objects, and undoing everything gives back the file that was loaded, byte for byte.

#include "EditorTestSupport.h"

#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"

#include <QUndoStack>
#include <gtest/gtest.h>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Makes the edits, drawing both the kind of edit and its arguments from one generator, so with the
// same standard library and starting document a seed repeats the same run. An extra Pick anywhere
// shifts every later choice of that run. The serial numbers the names and texts, so those made in
// one run differ from each other.
class TRandomEdits
{
public:
    TRandomEdits(TScenarioDocument &document, unsigned seed) : m_doc(document), m_engine(document.Engine()), m_rng(seed) {}

    // Makes one random edit through the document's operations, as the pages do.
    void EditOnce()
    {
        // Pick(16) gives 0 to 15, so default stands for 15 alone and each kind is equally likely.
        // A new kind needs the count raised together with its case. Some kinds return without an
        // edit when there is nothing to work on, so a call need not add a command.
        switch (Pick(16)) {
        case 0: return CreateNation();
        case 1: return ApplyNation();
        case 2: return DeleteNation();
        case 3: return m_doc.AddAlliance(u"Pact %1"_s.arg(++m_serial));
        case 4:
            if (!m_doc.Alliances().isEmpty())
                m_doc.DeleteAlliance(m_doc.Alliances().at(Pick(int(m_doc.Alliances().size()))));
            return;
        case 5: return ChangeZone();
        case 6: return SetForces();
        case 7: return SetBorders();
        case 8: return EditEvent();
        case 9: return EditCondition();
        case 10: return EditReinforcement();
        case 11: return m_doc.SetResearchCell(Pick(ResearchGroupCount), Pick(4) == 0 ? u"x"_s : QString::number(Pick(500)));
        case 12: return Paint();
        case 13: return FloodFill();
        case 14: return m_doc.SetWrapping(Pick(2) == 1, Pick(2) == 1);
        default: return ApplyGeneralInfo();
        }
    }

private:
    // The distribution includes both ends, hence count - 1: Pick(4) gives 0 to 3. The count must
    // be at least 1, since a range from 0 to -1 breaks the distribution's precondition; that is
    // why callers test for empty lists first.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_rng); }
    TNation *AnyNation() { return m_engine.NationCount() == 0 ? nullptr : m_engine.Nations(Pick(m_engine.NationCount())); }
    TBraskZone *AnyZone() { return m_engine.ZoneCount() == 0 ? nullptr : m_engine.Zones(Pick(m_engine.ZoneCount())); }
    QString AnyAlliance()
    {
        // The empty test comes first and keeps Pick away from an empty list. With alliances
        // present, one draw in three still gives the empty name.
        return m_doc.Alliances().isEmpty() || Pick(3) == 0 ? QString() : m_doc.Alliances().at(Pick(int(m_doc.Alliances().size())));
    }

    void CreateNation()
    {
        // No nation becomes a major power here once there are seven. The draw stands before the
        // limit, so the random sequence advances by the same amount whether or not the limit is
        // reached.
        const bool major = Pick(3) == 0 && m_engine.MajorPowerCount() < 7;
        m_doc.CreateNation([&](TNation &nation) {
            nation.SetName(u"Land %1"_s.arg(++m_serial));
            nation.SetPossessive(u"Landish"_s);
            nation.SetMajorPower(major);
            nation.SetAlliance(AnyAlliance());
            nation.SetColorIndex(quint8(Pick(7)));
        });
    }

    void ApplyNation()
    {
        TNation *nation = AnyNation();
        if (!nation)
            return;
        // The setters work on the live nation, so they belong inside the callback: it is the
        // document's operation around them that makes the change undoable.
        m_doc.ApplyNation(nation, [&] {
            switch (Pick(6)) {
            case 0: nation->SetName(u"Renamed %1"_s.arg(++m_serial)); break;
            case 1:
                // A nation drawn against itself is skipped, which leaves an ApplyNation whose
                // callback changes nothing, one of the edits that must keep the history intact.
                // Pick(201) - 100 gives a stance from -100 to 100.
                if (TNation *other = AnyNation(); other != nation)
                    nation->SetStance(other, Pick(201) - 100);
                break;
            // Levels run from 0 to 9.75 in quarters, which a float holds exactly.
            case 2: nation->SetTechLevel(Pick(UnitTypeCount), float(Pick(40)) / 4.0f); break;
            case 3:
                // Giving up the status is always possible; gaining it needs fewer than seven major
                // powers.
                if (nation->MajorPower() || m_engine.MajorPowerCount() < 7)
                    nation->SetMajorPower(!nation->MajorPower());
                break;
            case 4: nation->SetAlliance(AnyAlliance()); break;
            default: nation->SetStability(Pick(101)); break;
            }
        });
    }

    void DeleteNation()
    {
        if (TNation *nation = AnyNation())
            m_doc.DeleteNation(nation);
    }

    void ChangeZone()
    {
        TBraskZone *zone = AnyZone();
        if (!zone)
            return;
        // The owner is null in one draw of four, and also when there are no nations. Owner and
        // original owner get the same nation here; Paint is where the two can part, through its
        // setOriginal flag.
        m_doc.ChangeZones(u"Change owner of "_s + zone->Name(), {zone}, [&] {
            TNation *owner = Pick(4) == 0 ? nullptr : AnyNation();
            zone->SetOwner(owner);
            zone->SetOriginalOwner(owner);
            zone->SetValue(Pick(30));
            zone->SetCapital(Pick(5) == 0);
            zone->SetFactories(Pick(4));
        });
    }

    void SetForces()
    {
        TBraskZone *zone = AnyZone();
        TNation *nation = AnyNation();
        if (!zone || !nation)
            return;
        // The count goes into the slot of any nation, whether or not it owns the zone.
        m_doc.SetForces(zone, [&] { zone->SetForceCount(nation->ForceSlot(), Pick(UnitTypeCount), quint16(Pick(50))); });
    }

    void SetBorders()
    {
        TBraskZone *zone = AnyZone();
        if (!zone || zone->NeighborCount() == 0)
            return;
        // Changes one border at a time, to a defense of 0 to 9. The neighbor count tested above is
        // what makes the inner Pick valid.
        m_doc.SetBorderDefenses(zone, {{zone->BraskNeighbors(Pick(zone->NeighborCount())), Pick(10)}});
    }

    void EditEvent()
    {
        const int count = int(m_doc.RandomEvents.Count());
        // An empty list forces case 0, since the other cases need an existing row to pick.
        switch (count == 0 ? 0 : Pick(4)) {
        case 0: {
            auto event = std::make_unique<TRandomEvent>(&m_engine);
            event->Title = u"Event %1"_s.arg(++m_serial);
            event->Classes = 7;
            // With events present the row runs from 0 to count, so the new one may also go behind
            // the last: with 3 events, rows 0 to 3.
            m_doc.AddRandomEvent(std::move(event), count == 0 ? -1 : Pick(count + 1));
            return;
        }
        case 3: {
            const int row = Pick(count);
            // The copy goes right behind its source, so row + 1 is at most count. It is a separate
            // object, which the comparison by identity can tell from its source even where the
            // text cannot.
            m_doc.AddRandomEvent(std::make_unique<TRandomEvent>(*m_doc.RandomEvents[row]), row + 1,
                                 u"Duplicate random event"_s);
            return;
        }
        case 1: {
            TRandomEvent *event = m_doc.RandomEvents[Pick(count)];
            m_doc.ApplyRandomEvent(event, u"Apply changes to random event "_s + event->Title, [&] {
                event->Description = u"Described %1"_s.arg(++m_serial);
                event->Duration = Pick(9);
                event->Value = Pick(100) - 50;
                event->EventType = quint8(Pick(7));
            });
            return;
        }
        default: return m_doc.DeleteRandomEvent(Pick(count));
        }
    }

    void EditCondition()
    {
        const int count = int(m_doc.VictoryConditions.Count());
        TNation *nation = AnyNation();
        switch (count == 0 ? 0 : Pick(3)) {
        case 0: {
            if (!nation)
                return;
            auto condition = std::make_unique<TVictoryCondition>(&m_engine);
            condition->AppliesToNation = true;
            // Both sides are held as the name of the same nation, not as a pointer to it.
            condition->AppliesTo = nation->Name();
            condition->Kind = 0;
            condition->Target = nation->Name();
            condition->Value = Pick(20);
            m_doc.AddVictoryCondition(std::move(condition));
            return;
        }
        case 1: {
            TVictoryCondition *condition = m_doc.VictoryConditions[Pick(count)];
            m_doc.ApplyVictoryCondition(condition, u"Apply changes to victory condition"_s, [&] { condition->Value = Pick(50); });
            return;
        }
        default: return m_doc.DeleteVictoryCondition(Pick(count));
        }
    }

    void EditReinforcement()
    {
        const int count = int(m_doc.Reinforcements.Count());
        TNation *nation = AnyNation();
        TBraskZone *zone = AnyZone();
        switch (count == 0 ? 0 : Pick(3)) {
        case 0: {
            if (!nation || !zone)
                return;
            auto reinforcement = std::make_unique<TReinforcement>(&m_engine);
            // NationShared takes an index, so the pointer drawn above is first turned back into
            // one. The zone, in contrast, is stored by name.
            reinforcement->SetNation(m_engine.NationShared(m_engine.IndexOfNation(nation)));
            reinforcement->ZoneName = zone->Name();
            reinforcement->Impulse = Pick(20);
            // A new reinforcement gets 1 to 9 units, while the Apply case below draws 0 to 8 and
            // so can also empty a unit type.
            reinforcement->SetForces(Pick(UnitTypeCount), quint16(Pick(9) + 1));
            m_doc.AddReinforcement(std::move(reinforcement));
            return;
        }
        case 1: {
            TReinforcement *reinforcement = m_doc.Reinforcements[Pick(count)];
            m_doc.ApplyReinforcement(reinforcement, u"Apply changes to reinforcement"_s, [&] {
                reinforcement->Impulse = Pick(30);
                reinforcement->SetForces(Pick(UnitTypeCount), quint16(Pick(9)));
            });
            return;
        }
        default: return m_doc.DeleteReinforcement(Pick(count));
        }
    }

    void ApplyGeneralInfo()
    {
        m_doc.ApplyGeneralInfo([&] {
            m_engine.SetDescription(u"Scenario %1"_s.arg(++m_serial));
            // Rates run from 0.25 to 2.0 in quarters, and the options take every combination of
            // the low eight bits.
            m_engine.SetImpulseRate(float(Pick(8) + 1) / 4.0f);
            m_engine.SetOptions(TEngineOptions(Pick(256)));
        });
    }

    // A drag over a few zones: one command however many zones it paints.
    void Paint()
    {
        TNation *owner = Pick(4) == 0 ? nullptr : AnyNation();
        const bool setOriginal = Pick(2) == 1;
        // One stroke number is taken before the loop and shared by all its calls; a new number for
        // each zone would make them separate strokes.
        const int stroke = m_doc.NextPaintStroke();
        // The loop includes 0, so it paints one to four times, and the same zone may be drawn
        // again.
        for (int i = Pick(4); i >= 0; --i)
            m_doc.PaintZone(AnyZone(), owner, setOriginal, stroke);
    }

    void FloodFill()
    {
        TBraskZone *zone = AnyZone();
        if (!zone)
            return;
        // The area is the zone itself plus about half of its neighbors that are Brask zones. The
        // null test stands before Pick, so other neighbors use up no draw.
        QList<TBraskZone *> area{zone};
        for (TZone *next : zone->NeighborList())
            if (TBraskZone *land = next->AsBraskZone(); land && Pick(2) == 1)
                area << land;
        m_doc.FloodFill(area, Pick(4) == 0 ? nullptr : AnyNation(), Pick(2) == 1);
    }

    TScenarioDocument &m_doc;
    TBraskEngine &m_engine;
    std::mt19937 m_rng;
    int m_serial = 0;
};

// The objects of the scenario: nations, random events, victory conditions, reinforcements.
struct TIdentities
{
    // These pointers own nothing and serve only for comparison. The defaulted operator compares
    // them by address and in order, so an equal copy in place of the original, or the same objects
    // in another order, counts as a difference.
    QList<TNation *> Nations;
    QList<TRandomEvent *> Events;
    QList<TVictoryCondition *> Conditions;
    QList<TReinforcement *> Reinforcements;
    bool operator==(const TIdentities &) const = default;
};

TIdentities IdentitiesOf(const TScenarioDocument &doc)
{
    return {doc.Nations(), RecordsOf(doc.RandomEvents), RecordsOf(doc.VictoryConditions), RecordsOf(doc.Reinforcements)};
}

// The first difference of two snapshots, for a failure message.
std::string Difference(const TScenarioSnapshot &a, const TScenarioSnapshot &b)
{
    const QStringList linesA = a.Lines.ToStringList();
    const QStringList linesB = b.Lines.ToStringList();
    for (qsizetype i = 0; i < std::max(linesA.size(), linesB.size()); ++i)
        if (linesA.value(i) != linesB.value(i))
            return (u"line "_s + QString::number(i + 1) + u":\n  "_s + linesA.value(i) + u"\n  "_s + linesB.value(i)).toStdString();
    if (a.Extras.ResearchCells != b.Extras.ResearchCells)
        return "research cells";
    if (a.Extras.Reinforcements != b.Extras.Reinforcements)
        return "reinforcements";
    if (a.Extras.SortedNations != b.Extras.SortedNations)
        return "sorted nations";
    // The parts with a message of their own have been compared by now, so a mismatch still left is
    // put down to the zone or capital states.
    return a.Extras == b.Extras ? "none" : "zone or capital states";
}

TEST(UndoProperty, EveryUndoAndRedoGivesBackTheScenarioOfThatPointInTheHistory)
{
    TEditorFixture f;
    f.LoadSample();
    TScenarioDocument &doc = f.Frm().Document();
    QUndoStack &stack = *doc.UndoStack();
    // Taken once, before the first seed. All seeds work on the same document, so each must leave
    // it as loaded for the next.
    const QStringList loaded = ScenarioSaveLines(doc.Engine(), doc.SaveSet());

    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        TRandomEdits edits(doc, seed);
        // The choice between undo, redo and edit has its own generator, so it takes no draws from
        // the edits.
        std::mt19937 steps(seed * 7919u);
        // states[i] is the scenario after the first i commands of the history.
        std::vector<TScenarioSnapshot> states{doc.Capture()};
        // The same objects stand at the same point of the history: undo and redo change them
        // in place and put back the ones they took away.
        std::vector<TIdentities> objects{IdentitiesOf(doc)};
        // The vectors start with a single entry, for index 0. Loading gives that for the first
        // seed, and the clear at the end of the loop for the others.
        ASSERT_EQ(stack.index(), 0);
        for (int step = 0; step < 60; ++step) {
            // One value in ten asks for undo and one for redo; when that is not possible, the step
            // makes an edit instead.
            const int what = std::uniform_int_distribution<int>(0, 9)(steps);
            if (what == 0 && stack.canUndo()) {
                stack.undo();
            } else if (what == 1 && stack.canRedo()) {
                stack.redo();
            } else {
                // A command pushed drops the ones that could be redone; an edit that changes
                // nothing keeps them.
                edits.EditOnce();
                // The index runs from 0 to count, hence count + 1 entries. With 5 commands, 2 of
                // them undone, a new edit gives count 4 and index 4: the vector shrinks from 6 to
                // 5 and entry 4 is filled. If nothing changed, count 5 and index 3 stay, and the
                // entries for redo survive. This needs an edit to push at most one command, as an
                // entry skipped over would stay default constructed.
                states.resize(size_t(stack.count()) + 1);
                states[size_t(stack.index())] = doc.Capture();
                objects.resize(states.size());
                objects[size_t(stack.index())] = IdentitiesOf(doc);
            }
            ASSERT_LT(size_t(stack.index()), states.size());
            const TScenarioSnapshot now = doc.Capture();
            ASSERT_TRUE(now == states[size_t(stack.index())])
                << "step " << step << " (" << what << "): " << Difference(states[size_t(stack.index())], now);
            ASSERT_TRUE(IdentitiesOf(doc) == objects[size_t(stack.index())]) << "step " << step << ": other objects";
        }
        // Redo to the end, then undo everything: back to the file as loaded.
        while (stack.canRedo()) {
            stack.redo();
            const TScenarioSnapshot now = doc.Capture();
            ASSERT_TRUE(now == states[size_t(stack.index())])
                << "redo to " << stack.index() << ": " << Difference(states[size_t(stack.index())], now);
            ASSERT_TRUE(IdentitiesOf(doc) == objects[size_t(stack.index())]) << "redo to " << stack.index() << ": other objects";
        }
        while (stack.canUndo())
            stack.undo();
        // Compared with the file as first loaded, not with this seed's first snapshot, so a drift
        // carried from seed to seed would show.
        ASSERT_EQ(ScenarioSaveLines(doc.Engine(), doc.SaveSet()), loaded);
        EXPECT_TRUE(IdentitiesOf(doc) == objects.front());
        EXPECT_TRUE(doc.IsClean());
        // Must come after the check of IsClean and before the next seed: commands left here could
        // be redone there, where no state is recorded for them.
        stack.clear();
    }
}

} // namespace
