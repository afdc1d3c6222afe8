/*
 * Exercises the scenario engine together with the zone graph: nations and their stance tables,
 * forces and units, conquest, step costs and the lifetime of the links between them. Most tests
 * build a small ScenarioWorld, change it through the engine and then read both sides of each link,
 * since nations, zones and units point at one another. Results that depend on chance are fixed by
 * FixDraws, which replaces the engine's random source, so the number and order of draws are part
 * of what is tested. Nation indexes shift when a nation is removed, so tests keep pointers to the
 * nations they follow.
 */
#include "RecordingSink.h"
#include "ScenarioWorld.h"

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

// Hands the engine a fixed sequence of draws.
void FixDraws(TBraskEngine &engine, std::initializer_list<double> draws)
{
    // The queue is held by a shared pointer because it must outlive this call, and because copies
    // of the function object must go on taking from the same sequence.
    auto queue = std::make_shared<std::deque<double>>(draws);
    // One draw too many fails the test and yields 0, so the engine code can still finish. Draws
    // left over are not reported; an empty list therefore states that no draw may happen.
    engine.Random = [queue] {
        if (queue->empty()) {
            ADD_FAILURE() << "more draws than expected";
            return 0.0;
        }
        const double r = queue->front();
        queue->pop_front();
        return r;
    };
}

TEST(BraskEngineTest, ANewEngineIsEmpty)
{
    TBraskEngine engine;
    EXPECT_EQ(engine.Options(), 0);
    EXPECT_EQ(engine.ImpulseRate(), 0.0f);
    EXPECT_EQ(engine.NationCount(), 0);
    EXPECT_EQ(engine.ZoneCount(), 0);
    EXPECT_EQ(engine.UnitCount(), 0);
    EXPECT_FALSE(engine.UniformPathCost);
    EXPECT_FALSE(engine.SuppressReports);
    EXPECT_EQ(engine.ZoneByName(u"Paris"_s), nullptr);
    EXPECT_EQ(engine.NationByName(u"France"_s), nullptr);
    // Access by index throws, while the lookups by name above return null for what they do not
    // find.
    EXPECT_THROW(engine.Nations(0), EListError);
    EXPECT_THROW(engine.Zones(0), EListError);
    engine.Reset(); // without a surface the zones are skipped
    engine.ReportChange(30, {1, 2, 3}); // no receiver: nothing
}

TEST(BraskEngineTest, AddNationResizesEveryStanceTable)
{
    ScenarioWorld world;
    TNation *first = world.AddNation(u"A"_s);
    TNation *second = world.AddNation(u"B"_s);
    // As nations read from a file with NationCount=5 have them.
    first->SetStanceCount(5);
    second->SetStanceCount(5);
    first->SetStanceEntry(1, 60);
    first->SetStanceEntry(4, 30);
    // Adding a nation sets each table to the new nation count, here 3, which shortens the two
    // tables of 5 as well as making room for the new nation.
    TNation *third = world.engine->CreateNation();
    EXPECT_EQ(third->Index(), 2);
    EXPECT_EQ(second->Index(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(world.engine->Nations(i)->StanceCount(), 3);
    EXPECT_EQ(first->StanceEntry(1), 60); // existing entries kept
    // Reading past the table gives 0 instead of failing, so the 30 stored at index 4 is gone
    // without an error.
    EXPECT_EQ(first->StanceEntry(4), 0);  // beyond the table now
    EXPECT_EQ(third->StanceEntry(0), 0);
}

TEST(BraskEngineTest, NationsAndZonesAreFoundByExactName)
{
    ScenarioWorld world;
    world.AddNation(u"France"_s);
    TNation *twin = world.AddNation(u"Twin"_s);
    world.AddNation(u"Twin"_s);
    TBraskZone *paris = world.AddZone(u"Paris"_s);
    // Of two nations with the same name, the one added first is found.
    EXPECT_EQ(world.engine->NationByName(u"Twin"_s), twin);
    EXPECT_EQ(world.engine->NationByName(u"france"_s), nullptr);
    EXPECT_EQ(world.engine->ZoneByName(u"Paris"_s), paris);
    EXPECT_EQ(world.engine->ZoneByName(u"paris"_s), nullptr);
}

TEST(BraskEngineTest, AlliancesAreRemovedWithoutRegardToCase)
{
    TBraskEngine engine;
    for (const QString &name : {u"Axis"_s, u"Allies"_s, u"Axis"_s})
        engine.AddAlliance(name);
    // One call removes one entry, the first that matches, so the second "Axis" stays behind
    // "Allies".
    engine.RemoveAlliance(u"axis"_s);
    EXPECT_EQ(engine.Alliances(), (QStringList{u"Allies"_s, u"Axis"_s}));
    engine.RemoveAlliance(u"Comintern"_s);
    EXPECT_EQ(engine.Alliances().size(), 2);
}

TEST(BraskEngineTest, AZoneThatIsNotAScenarioZoneIsAnInvalidCast)
{
    // Declared before the engine so that it is destroyed after it; the engine is linked to this
    // graph until its end.
    TZoneGraph graph;
    TBraskEngine engine;
    engine.SetZoneSpriteSurface(&graph);
    graph.AddZoneLine(u"0,0,1,0,1,1;Plain;0;"_s);
    EXPECT_EQ(engine.ZoneCount(), 1);
    // Counting works on any kind of zone; only access through Zones requires the scenario kind and
    // throws for this plain one.
    EXPECT_THROW(engine.Zones(0), EInvalidCast);
}

TEST(BraskEngineTest, ResetClearsNationsZonesAndMajorPowersButKeepsTheSettings)
{
    ScenarioWorld world;
    TBraskEngine &engine = *world.engine;
    TNation *nation = world.AddNation(u"A"_s, true, u"Axis"_s);
    engine.AddAlliance(u"Axis"_s);
    TBraskZone *zone = world.AddZone(u"Z"_s);
    zone->Decode(u"40;5;0;3;0;0;0#3#10#;0;1;40;0;;1;1;50;0;"_s);
    engine.AddUnit(1, nation, zone, {});
    engine.SetDescription(u"kept"_s);
    engine.SetStartDate(15000);
    engine.SetImpulseRate(7);
    auto event = std::make_unique<TRandomEvent>(&engine);
    // Set before the event is handed over, because the move below leaves this pointer empty.
    event->Occurred = true;
    engine.RandomEvents.Add(std::move(event));
    engine.VictoryConditions.Add(std::make_unique<TVictoryCondition>(&engine));

    // The zones stay in the graph and are only emptied, so the pointer to the zone remains valid
    // below. Random events and victory conditions also stay in their lists, but the mark that an
    // event has occurred is taken back.
    engine.Reset();
    EXPECT_EQ(engine.NationCount(), 0);
    EXPECT_TRUE(engine.Alliances().isEmpty());
    EXPECT_EQ(engine.UnitCount(), 0);
    EXPECT_EQ(zone->Owner(), nullptr);
    EXPECT_EQ(zone->ForceCount(0, 3), 0);
    EXPECT_TRUE(zone->UnitList().empty());
    EXPECT_EQ(engine.Description(), u"kept"_s);
    EXPECT_EQ(engine.StartDate(), 15000);
    EXPECT_EQ(engine.ImpulseRate(), 7.0f);
    EXPECT_EQ(engine.MajorPowerCount(), 0); // it counts the nations
    ASSERT_EQ(engine.RandomEvents.Count(), 1);
    EXPECT_FALSE(engine.RandomEvents[0]->Occurred);
    EXPECT_EQ(engine.VictoryConditions.Count(), 1);
}

// Three major powers and two minor nations, with stances, forces and zones.
class RemoveNationTest : public ::testing::Test
{
protected:
    // Each value names where it came from. The stance of nation i toward nation j is 10 * i + j,
    // so 23 is nation 2 toward nation 3, and force row n holds 100 + n, so a moved row or column
    // can be traced after a removal.
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            world.AddNation(u"Major%1"_s.arg(i), true);
        for (int i = 0; i < 2; ++i)
            world.AddNation(u"Minor%1"_s.arg(i));
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                Nation(i)->SetStanceEntry(j, 10 * i + j);
        zone = world.AddZone(u"Z"_s);
        for (int slot = 0; slot < 8; ++slot)
            zone->SetForceCount(slot, 3, quint16(100 + slot));
        zone->SetOwner(Nation(1));
        zone->SetOriginalOwner(Nation(1));
        zone->SetCapital(true);
        Nation(1)->SetCapital(zone);
        // Owned by one nation and originally by another, so that a removal can be seen to clear
        // one link and keep the other.
        other = world.AddZone(u"Other"_s);
        other->SetOwner(Nation(4));
        other->SetOriginalOwner(Nation(1));
    }
    // Looks up by the present index: after nation 1 is removed, Nation(1) is the former nation 2.
    // Pointers that must follow a nation have to be fetched before the removal.
    TNation *Nation(int i) const { return world.engine->Nations(i); }
    ScenarioWorld world;
    TBraskZone *zone = nullptr;
    TBraskZone *other = nullptr;
};

TEST_F(RemoveNationTest, RemovingAMajorPowerKeepsTheOthersStancesAndForces)
{
    TNation *major2 = Nation(2);
    TNation *minor0 = Nation(3);
    // Takes out one row and one column of the stances, closes the gap in the force rows of the
    // major powers and clears the links to the nation. The checks below cover each of these.
    world.engine->RemoveNation(Nation(1));
    ASSERT_EQ(world.engine->NationCount(), 4);
    EXPECT_EQ(world.engine->MajorPowerCount(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Nation(i)->Index(), i);
        EXPECT_EQ(Nation(i)->StanceCount(), 4);
    }
    // Stances between the remaining nations are unchanged.
    EXPECT_EQ(major2->Stance(minor0), 23);
    EXPECT_EQ(minor0->Stance(major2), 32);
    EXPECT_EQ(Nation(0)->Stance(major2), 2);
    EXPECT_EQ(major2->Stance(Nation(0)), 20);
    // Forces follow their nations: Major2's row moves up, the row no one uses is cleared,
    // the shared row of the minor nations stays.
    EXPECT_EQ(major2->ForceSlot(), 1);
    EXPECT_EQ(zone->ForceCount(0, 3), 100);
    // 102 was stored in row 2 for Major2; finding it in row 1 shows that the counts moved along
    // with the slot.
    EXPECT_EQ(zone->ForceCount(1, 3), 102);
    EXPECT_EQ(zone->ForceCount(2, 3), 0);
    EXPECT_EQ(zone->ForceCount(7, 3), 107);
    // Its zones lose their owner, capital and original owner.
    EXPECT_EQ(zone->Owner(), nullptr);
    EXPECT_FALSE(zone->Capital());
    EXPECT_EQ(zone->OriginalOwner(), nullptr);
    // Nation(3) is the former nation 4, so the owner is unchanged and only its index has dropped.
    EXPECT_EQ(other->Owner(), Nation(3));
    EXPECT_EQ(other->OriginalOwner(), nullptr);
    // Minor nations share row 7 whatever their index is, so the shift from index 3 to 2 does not
    // touch their slot.
    EXPECT_EQ(minor0->ForceSlot(), 7);
}

TEST_F(RemoveNationTest, RemovingAMinorNationLeavesTheForceRows)
{
    TNation *minor1 = Nation(4);
    // A minor nation has no force row of its own, so only the stance tables and the indexes close
    // up.
    world.engine->RemoveNation(Nation(3));
    EXPECT_EQ(world.engine->MajorPowerCount(), 3);
    EXPECT_EQ(minor1->Index(), 3);
    EXPECT_EQ(minor1->Stance(Nation(2)), 42);
    EXPECT_EQ(Nation(2)->Stance(minor1), 24);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(zone->ForceCount(slot, 3), 100 + slot) << slot;
    EXPECT_EQ(other->Owner(), minor1);
}

TEST_F(RemoveNationTest, RemovingTheFirstMajorPowerAndNationsNotInTheList)
{
    world.engine->RemoveNation(Nation(0));
    EXPECT_EQ(world.engine->MajorPowerCount(), 2);
    // Both remaining major powers move up by one: 101 goes from row 1 to row 0 and 102 from row 2
    // to row 1, which leaves row 2 empty.
    EXPECT_EQ(zone->ForceCount(0, 3), 101);
    EXPECT_EQ(zone->ForceCount(1, 3), 102);
    EXPECT_EQ(zone->ForceCount(2, 3), 0);
    EXPECT_EQ(Nation(0)->Name(), u"Major1"_s);
    EXPECT_EQ(zone->Owner(), Nation(0)); // its zones keep their owner

    // Belongs to the same engine but was never added to its list. It lives on the stack, so
    // RemoveNation must neither free it nor shift the other nations.
    TNation stranger(world.engine.get());
    world.engine->RemoveNation(&stranger);
    world.engine->RemoveNation(nullptr);
    EXPECT_EQ(world.engine->NationCount(), 4);
}

TEST_F(RemoveNationTest, ItsUnitsGoWithIt)
{
    std::array<quint16, UnitTypeCount> counts{};
    counts[4] = 3;
    world.engine->AddUnit(1, Nation(1), other, counts);
    world.engine->AddUnit(2, Nation(2), other, counts);
    world.engine->RemoveNation(Nation(1));
    EXPECT_EQ(world.engine->UnitCount(), 1);
    EXPECT_EQ(world.engine->UnitByID(1), nullptr);
    // Unit 2 still belongs to the former nation 2, which now has index 1.
    EXPECT_EQ(world.engine->UnitByID(2)->Owner(), Nation(1));
    EXPECT_EQ(other->UnitList().size(), 1u);
}

// The change is worked out in two rounded steps: the amount is first damped by the neutrality of
// the second nation, then multiplied by the draw. For start 10, amount -30 and draw 0.5 this gives
// t = -30 and d = -15, so the result is -5. Both steps round halves to the even number, which is
// why 9.5 becomes 10 but 8.5 becomes 8.
TEST(AdjustStanceTest, RoundsHalvesToEvenAndClamps)
{
    const struct { int start, neutrality, amount; double r; int result; } cases[] = {
        {0, 50, 5, 0.75, 2},      // t = round(2.5) = 2, d = round(1.5) = 2
        {0, 50, 5, 0.25, 0},      // d = round(0.5) = 0: no change
        {0, 0, 10, 0.95, 10},     // d = round(9.5) = 10
        {0, 0, 10, 0.85, 8},      // d = round(8.5) = 8
        {95, 0, 10, 0.99, 100},   // clamped
        {-95, 0, -10, 0.99, -100},
        {10, 0, -30, 0.5, -5},
        {10, 100, 50, 0.99, 10},  // full neutrality damps everything
        {-100, 0, 100, 0.99, -100},
        {100, 0, -100, 0.99, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.neutrality << " " << c.amount << " " << c.r);
        ScenarioWorld world;
        TNation *a = world.AddNation(u"A"_s);
        TNation *b = world.AddNation(u"B"_s);
        // Both directions start equal and must end equal, as one call changes the stance of each
        // nation toward the other.
        a->SetStanceEntry(1, c.start);
        b->SetStanceEntry(0, c.start);
        b->SetNeutrality(c.neutrality);
        FixDraws(*world.engine, {c.r});
        // A stance already at either end is fixed, even for an amount that points back toward 0.
        // The empty list replaces the one just set, so taking a draw here fails the test.
        if (c.start == 100 || c.start == -100)
            FixDraws(*world.engine, {});
        world.engine->AdjustStance(a, b, c.amount);
        EXPECT_EQ(a->Stance(b), c.result);
        EXPECT_EQ(b->Stance(a), c.result);
    }
    ScenarioWorld world;
    TNation *a = world.AddNation(u"A"_s);
    FixDraws(*world.engine, {});
    // A nation has no stance toward itself to adjust: nothing changes and no draw is taken.
    world.engine->AdjustStance(a, a, 50);
    EXPECT_EQ(a->Stance(a), 0);
}

// A winner that is a major power, with force row 0, against a loser and its friend, both minor and
// so sharing row 7. The three zones form a chain, which puts Middle one step and Far two steps
// from the capital.
class ConquestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        winner = world.AddNation(u"Winner"_s, true);
        loser = world.AddNation(u"Loser"_s);
        friendOfLoser = world.AddNation(u"Friend"_s);
        capital = world.AddZone(u"Capital"_s);
        middle = world.AddZone(u"Middle"_s);
        far = world.AddZone(u"Far"_s);
        world.Link(capital, middle);
        world.Link(middle, far);
        // Needed after the links are made and before any path is searched, since it turns them
        // into neighbours.
        world.graph->ResolveNeighbors();
        for (TBraskZone *zone : {capital, middle, far})
            zone->SetOwner(loser);
        capital->SetCapital(true);
        loser->SetCapital(capital);
        world.engine->SetRealTimeEngine(&sink);
        // Both callbacks name the defeated nation first. They write to one list, so the order of
        // the two events can be checked as well.
        world.engine->OnConquerNation = [this](TBraskEngine *, TNation *a, TNation *b) {
            events << u"conquer %1 %2"_s.arg(a->Name(), b->Name());
        };
        world.engine->OnExileGovt = [this](TBraskEngine *, TNation *a, TNation *b) {
            events << u"exile %1 %2"_s.arg(a->Name(), b->Name());
        };
    }
    ScenarioWorld world;
    RecordingSink sink;
    QStringList events;
    TNation *winner = nullptr, *loser = nullptr, *friendOfLoser = nullptr;
    TBraskZone *capital = nullptr, *middle = nullptr, *far = nullptr;
};

TEST_F(ConquestTest, PeacefulAnnexationTakesZonesAndUnitsWithoutExile)
{
    capital->SetCapital(false);
    loser->SetCapital(nullptr);
    world.engine->ConquerNation(winner, loser, true);
    EXPECT_FALSE(loser->Alive());
    for (TBraskZone *zone : {capital, middle, far})
        EXPECT_EQ(zone->Owner(), winner);
    EXPECT_EQ(events, QStringList{u"conquer Loser Winner"_s});
    // Compared with the other conquests below, the fields after 33 are the winner, the loser, the
    // host of the exile or -1, the peaceful flag and the captured units.
    EXPECT_EQ(sink.Changes, QStringList{u"33;0;1;-1;1;;"_s});

    world.engine->ConquerNation(winner, loser, true); // no longer alive: nothing
    EXPECT_EQ(events.size(), 1);
}

TEST_F(ConquestTest, MilitaryConquestWithAGovernmentInExile)
{
    // Good relations in both directions and a stable host make the friend a candidate for the
    // exile.
    loser->SetStanceEntry(friendOfLoser->Index(), 80);
    friendOfLoser->SetStanceEntry(loser->Index(), 80);
    friendOfLoser->SetStability(50);
    std::array<quint16, UnitTypeCount> counts{};
    counts[3] = 4;
    world.engine->AddUnit(1, loser, capital, counts);
    world.engine->AddUnit(2, loser, far, counts);
    // A unit's counts are added to the zone's row for its owner, here the shared row 7 of the
    // minor nations.
    EXPECT_EQ(capital->ForceCount(7, 3), 4);
    // Exile scores for Winner, Loser, Friend; then one draw per unit of the loser; then
    // the friend's change of heart toward the winner.
    FixDraws(*world.engine, {0.0, 0.0, 0.25, 0.5, 0.1, 0.5});
    // The draw 0.5 counts as 5 and 0.1 as 1. A unit is captured when its path cost to the capital
    // is below its own number: 0 < 5 holds for unit 1, while 2 < 1 fails for unit 2.
    world.engine->ConquerNation(winner, loser, false);

    EXPECT_FALSE(loser->Alive());
    EXPECT_EQ(events, (QStringList{u"exile Loser Friend"_s, u"conquer Loser Winner"_s}));
    for (TBraskZone *zone : {capital, middle, far})
        EXPECT_EQ(zone->Owner(), friendOfLoser);
    // The unit in the capital (cost 0 < 5) is captured; the far one (cost 2, draw 1) goes
    // into exile.
    EXPECT_EQ(world.engine->UnitByID(1)->Owner(), winner);
    // The captured forces change rows together with their owner, from the shared row 7 to row 0 of
    // the winner.
    EXPECT_EQ(capital->ForceCount(0, 3), 4);
    EXPECT_EQ(capital->ForceCount(7, 3), 0);
    EXPECT_EQ(world.engine->UnitByID(2)->Owner(), friendOfLoser);
    ASSERT_EQ(sink.Changes.size(), 2);
    // The host is nation 2, the conquest is not peaceful and unit 1 is listed as captured. This
    // report comes before the one about the changed stance.
    EXPECT_EQ(sink.Changes[0], u"33;0;1;2;0;1#;"_s);
    EXPECT_EQ(sink.Changes[1], u"30;2;0;-80;"_s);
    EXPECT_EQ(friendOfLoser->Stance(winner), -80);
    // Uniform step costs are off in a new engine but remain switched on after a conquest, so later
    // path searches count steps.
    EXPECT_TRUE(world.engine->UniformPathCost);
}

TEST_F(ConquestTest, WithoutAnExileHostEverythingGoesToTheWinner)
{
    std::array<quint16, UnitTypeCount> counts{};
    counts[1] = 2;
    world.engine->AddUnit(7, loser, far, counts);
    // Three scores that yield no host, then one draw for the unit. With a draw of 0 a path cost of
    // 2 would not mean capture; the unit goes to the winner because there is no host to take it.
    FixDraws(*world.engine, {0.9, 0.9, 0.9, 0.0});
    world.engine->ConquerNation(winner, loser, false);
    EXPECT_EQ(events, QStringList{u"conquer Loser Winner"_s});
    for (TBraskZone *zone : {capital, middle, far})
        EXPECT_EQ(zone->Owner(), winner);
    EXPECT_EQ(world.engine->UnitByID(7)->Owner(), winner);
    EXPECT_EQ(far->ForceCount(0, 1), 2);
    EXPECT_EQ(sink.Changes, QStringList{u"33;0;1;-1;0;;"_s});
}

TEST_F(ConquestTest, HandOverSkipsCapturedIdentitiesThatNameNoUnit)
{
    world.engine->AddUnit(4, loser, middle, {});
    world.engine->AddUnit(5, loser, middle, {});
    // In the list of identities, -1 and 99 match no unit and x is not a number. They are passed
    // over without stopping the list, so unit 5 after them is still captured.
    world.engine->HandOverNation(winner, loser, u"-1#99#5#x#"_s, false, friendOfLoser);
    EXPECT_EQ(world.engine->UnitByID(5)->Owner(), winner);
    // Not listed as captured, so it follows the zones to the host.
    EXPECT_EQ(world.engine->UnitByID(4)->Owner(), friendOfLoser);
    EXPECT_EQ(middle->Owner(), friendOfLoser);
    world.engine->TransferZones(friendOfLoser, nullptr); // to none: nothing
    EXPECT_EQ(middle->Owner(), friendOfLoser);
}

// Land zones A - B - C and sea zones S - T, with A next to S.
class PathCostRuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = world.AddZone(u"A"_s);
        b = world.AddZone(u"B"_s);
        c = world.AddZone(u"C"_s);
        s = world.AddZone(u"S"_s, 1);
        t = world.AddZone(u"T"_s, 1);
        world.Link(a, b);
        world.Link(b, c);
        world.Link(a, s);
        world.Link(s, t);
        world.graph->ResolveNeighbors();
        red = world.AddNation(u"Red"_s);
        blue = world.AddNation(u"Blue"_s);
    }
    // Asks the graph, which in turn applies the engine's rule while the two are linked.
    int Cost(TBraskZone *from, TBraskZone *to) { return world.graph->StepCost(from, to); }
    ScenarioWorld world;
    TBraskZone *a = nullptr, *b = nullptr, *c = nullptr, *s = nullptr, *t = nullptr;
    TNation *red = nullptr, *blue = nullptr;
};

TEST_F(PathCostRuleTest, StepCostsByKindAndOwner)
{
    // Crossing between land and sea costs 1000 whoever owns the zones, while a step within the sea
    // costs 1.
    EXPECT_EQ(Cost(a, s), 1000);
    EXPECT_EQ(Cost(s, t), 1);
    EXPECT_EQ(Cost(a, b), 1); // no owners
    a->SetOwner(red);
    EXPECT_EQ(Cost(a, b), 1); // the next zone has no owner
    b->SetOwner(blue);
    // The owners differ and Blue's stance toward Red is still 0, so the border counts as closed.
    EXPECT_EQ(Cost(a, b), 1000);
    red->SetStanceEntry(blue->Index(), 100); // the owner of the next zone decides
    EXPECT_EQ(Cost(a, b), 1000);
    blue->SetStanceEntry(red->Index(), 100);
    EXPECT_EQ(Cost(a, b), 1);
    blue->SetStanceEntry(red->Index(), 0);
    b->SetOwner(red);
    EXPECT_EQ(Cost(a, b), 1);
    // Without a mover the owner of the zone being left is the one judged. Here there is none, so
    // the step stays cheap although the next zone is owned.
    a->SetOwner(nullptr);
    EXPECT_EQ(Cost(a, b), 1); // no judge

    world.engine->NavalPathMode = true;
    EXPECT_EQ(Cost(s, t), 1);
    // In naval mode land steps become expensive as well, even between zones that nobody contests.
    EXPECT_EQ(Cost(a, b), 1000);
    EXPECT_EQ(Cost(a, s), 1000);
}

TEST_F(PathCostRuleTest, TheMoversOwnerJudgesWhenThereIsOne)
{
    a->SetOwner(red);
    b->SetOwner(blue);
    // The unit stands in C, away from the step measured below, because only its owner matters.
    // Blue enters its own zone B for 1, where Red as the owner of A would pay 1000.
    TUnit *unit = world.engine->AddUnit(1, blue, c, {});
    world.engine->PathMover = unit;
    EXPECT_EQ(Cost(a, b), 1);
    world.engine->PathMover = nullptr;
    EXPECT_EQ(Cost(a, b), 1000);
}

TEST_F(PathCostRuleTest, AfterPathCostBetweenEveryStepCostsOne)
{
    a->SetOwner(red);
    b->SetOwner(blue);
    c->SetOwner(blue);
    world.graph->FindPath(a, c);
    // The step from Red's A into Blue's B costs 1000 and the step on to C, also Blue's, costs 1.
    EXPECT_EQ(world.graph->PathTotalCost(), 1001);
    TUnit *unit = world.engine->AddUnit(1, red, a, {});
    world.engine->PathMover = unit;
    // Four steps, T to S to A to B to C, each counted as 1 despite the coast and the border. The
    // call also drops the mover set just before.
    EXPECT_EQ(world.engine->PathCostBetween(t, c), 4);
    EXPECT_EQ(world.engine->PathMover, nullptr);
    EXPECT_EQ(Cost(a, b), 1);
    EXPECT_EQ(Cost(a, s), 1);
    world.graph->FindPath(a, c);
    // The same path cost 1001 above: the uniform cost outlasts the call and affects later searches
    // by others.
    EXPECT_EQ(world.graph->PathTotalCost(), 2);
}

TEST_F(PathCostRuleTest, AFreedMoverIsNoLongerThePathMover)
{
    world.engine->PathMover = world.engine->AddUnit(1, blue, c, {});
    // The engine must forget the mover as soon as its unit is freed, or the next step cost would
    // read the owner of a freed unit.
    c->Reset(); // frees the units standing in the zone
    EXPECT_EQ(world.engine->PathMover, nullptr);

    world.engine->PathMover = world.engine->AddUnit(2, blue, c, {});
    world.engine->RemoveNation(blue); // its units go with it
    EXPECT_EQ(world.engine->PathMover, nullptr);
    a->SetOwner(red);
    b->SetOwner(red);
    // Asks for a cost once more after both mover units are gone, so the rule has to work from the
    // zone owners alone.
    EXPECT_EQ(Cost(a, b), 1);
}

TEST(BraskEngineTest, PrepareForPlayTotalsTheZoneValues)
{
    ScenarioWorld world;
    const int values[] = {40, 0, 17, -2};
    for (int i = 0; i < 4; ++i) {
        TBraskZone *zone = world.AddZone(u"Z%1"_s.arg(i));
        zone->SetValue(values[i]);
        zone->ImpulseCounters = {3, 4};
    }
    world.engine->PrepareForPlay();
    // 40 + 0 + 17 - 2 = 55: a negative value lowers the total and is not skipped.
    EXPECT_EQ(world.engine->TotalZoneValue(), 55);
    EXPECT_EQ(world.engine->Zones(0)->ImpulseCounters, (std::array<qint32, 2>{0, 0}));
}

TEST(BraskEngineTest, NothingDanglesWhicheverGoesFirst)
{
    // Builds the same linked world twice and destroys either the engine or the graph first.
    // Whichever part survives must have let go of the other, because its pointers are read and
    // used afterwards.
    for (bool engineFirst : {true, false}) {
        SCOPED_TRACE(engineFirst);
        ScenarioWorld world;
        TNation *n = world.AddNation(u"N"_s, true);
        TBraskZone *zone = world.AddZone(u"Z"_s);
        TBraskZone *sea = world.AddZone(u"S"_s, 1);
        world.Link(zone, sea);
        zone->SetOwner(n);
        zone->SetCapital(true);
        n->SetCapital(zone);
        world.engine->AddUnit(1, n, zone, {});
        auto reinforcement = std::make_unique<TReinforcement>(world.engine.get());
        // Takes the nation by its shared handle, so that a further holder of the nation exists
        // while the parts are torn down.
        reinforcement->SetNation(world.engine->NationShared(0));
        world.engine->Reinforcements.Add(std::move(reinforcement));
        if (engineFirst) {
            // From here on only the zone and the graph are examined; n belonged to the engine and
            // is not used again in this branch.
            world.engine.reset();
            EXPECT_EQ(zone->Owner(), nullptr);
            EXPECT_TRUE(zone->UnitList().empty());
            // With its owner gone the zone falls back to the plain land colour.
            EXPECT_EQ(zone->ColorIndex(), world.graph->ColorIndexLand());
            EXPECT_FALSE(zone->HasAirfield());
            // The graph no longer asks the engine for step costs: the defaults apply.
            world.graph->FindPath(zone, sea);
            EXPECT_EQ(world.graph->PathTotalCost(), 1000);
        } else {
            world.graph.reset();
            EXPECT_EQ(world.engine->ZoneCount(), 0);
            EXPECT_EQ(n->Capital(), nullptr);
            EXPECT_EQ(world.engine->UnitCount(), 0);
            // A reset must also work once the graph is gone and there are no zones to empty.
            world.engine->Reset();
        }
    }
}

TEST(BraskEngineTest, ANewMapLetsGoOfTheOldZones)
{
    ScenarioWorld world;
    TNation *n = world.AddNation(u"N"_s, true);
    TBraskZone *zone = world.AddZone(u"Z"_s);
    n->SetCapital(zone);
    world.engine->AddUnit(1, n, zone, {});
    // Frees the zones while the engine lives on, so zone may not be used after this. The engine
    // loses the units standing in them and the nation loses its capital.
    world.graph->ClearGraph();
    EXPECT_EQ(n->Capital(), nullptr);
    EXPECT_EQ(world.engine->UnitCount(), 0);
    EXPECT_EQ(world.engine->ZoneCount(), 0);
}

} // namespace

TEST(EngineLinks, AZoneThatCannotBeReachedIsAsFarAsCanBe)
{
    ScenarioWorld world;
    TBraskZone *a = world.AddZone(u"A"_s);
    TBraskZone *island = world.AddZone(u"Island"_s);
    world.graph->ResolveNeighbors();
    EXPECT_EQ(world.engine->PathCostBetween(a, a), 0);
    // The largest 32-bit signed value stands for no path. Callers should compare with it and not
    // add to it, since any sum would overflow.
    EXPECT_EQ(world.engine->PathCostBetween(a, island), 2147483647);
}

TEST(EngineLinks, ZonesOfAnUnlinkedSurfaceLetGoOfTheNations)
{
    ScenarioWorld world;
    TBraskZone *zone = world.AddZone(u"A"_s);
    TNation *nation = world.AddNation(u"Red"_s, true);
    zone->SetOwner(nation);
    zone->SetOriginalOwner(nation);
    zone->SetCapital(true);
    nation->SetCapital(zone);
    world.engine->AddUnit(3, nation, zone, {});

    // Declared after world and so destroyed before the engine in it; the engine has to cope with
    // its surface going first.
    TZoneGraph other;
    // The old graph still owns the zone, so the zone can be read below. Changing the surface must
    // clear links in both directions, because later the engine can no longer reach the old zones
    // to do it.
    world.engine->SetZoneSpriteSurface(&other);
    EXPECT_EQ(zone->Owner(), nullptr);
    EXPECT_EQ(zone->OriginalOwner(), nullptr);
    EXPECT_TRUE(zone->UnitList().empty());
    EXPECT_EQ(world.engine->UnitCount(), 0);
    EXPECT_EQ(nation->Capital(), nullptr);
    world.engine->Reset(); // frees the nation; the old zone points at nothing
    EXPECT_EQ(world.engine->NationCount(), 0);
}
