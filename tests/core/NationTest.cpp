/*
 * Tests nations inside a real engine: their comma-separated record, the stances between them and
 * the values worked out from them. SetStanceEntry writes one number in one nation's table, while
 * SetStance changes both sides and may declare an alliance or war or end a nation. Decode and
 * Encode are inverses for the fields of the record; index, capital and whether the nation is alive
 * lie outside it. The stance tests record the engine's callbacks and its reports separately, so
 * that both can be compared in order.
 */
#include "RecordingSink.h"
#include "ScenarioWorld.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a tech level field in which every level is the default 1; each level is closed by its own
// semicolon.
QString Ones(int count)
{
    return u"1;"_s.repeated(count);
}

TEST(NationTest, ANewNationHasTheDefaults)
{
    TBraskEngine engine;
    // The length of the stance table comes from the count declared on the engine, not from the
    // nations that exist.
    engine.SetDeclaredNationCount(4);
    TNation nation(&engine);
    EXPECT_EQ(nation.StanceCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nation.StanceEntry(i), 0);
    for (int t = 0; t < UnitTypeCount; ++t)
        EXPECT_EQ(nation.TechLevel(t), 1.0f);
    EXPECT_EQ(nation.Stability(), 100);
    EXPECT_TRUE(nation.Alive());
    EXPECT_EQ(nation.Capital(), nullptr);
    // This nation was not added to the engine's list, and its index is 0.
    EXPECT_EQ(nation.Index(), 0);
}

TEST(NationTest, DecodeOfANameAloneLeavesEverythingElseEmpty)
{
    TBraskEngine engine;
    TNation nation(&engine, u"Sweden"_s);
    EXPECT_EQ(nation.Name(), u"Sweden"_s);
    EXPECT_EQ(nation.Alliance(), QString());
    EXPECT_FALSE(nation.MajorPower());
    // A field missing from the record reads as 0 and replaces the 100 a new nation starts with.
    // Missing tech levels become 1 instead.
    EXPECT_EQ(nation.Stability(), 0);
    for (int t = 0; t < UnitTypeCount; ++t)
        EXPECT_EQ(nation.TechLevel(t), 1.0f);
    EXPECT_EQ(nation.ColorIndex(), 0);
    EXPECT_EQ(nation.AIScript(), QString());
    EXPECT_FALSE(nation.Fanatical());
}

TEST(NationTest, DecodeReadsEveryField)
{
    TBraskEngine engine;
    engine.SetDeclaredNationCount(4);
    TNation nation(&engine);
    // Set before decoding, to show that a position the record does not list is left alone and the
    // table is not cleared first.
    nation.SetStanceEntry(1, 77);
    // Stances are position=value pairs and need not be in order. The text after the script name is
    // beyond the last field and is ignored.
    nation.Decode(u"Germany,Axis,1,German,35,2=-100;0=50;9=20;,germany.bmp,1,12,150,-40,"
                  "1.5;2;0.25;,300,1,germany.brkai,extra"_s);
    EXPECT_EQ(nation.Name(), u"Germany"_s);
    EXPECT_EQ(nation.Alliance(), u"Axis"_s);
    EXPECT_TRUE(nation.MajorPower());
    EXPECT_EQ(nation.Possessive(), u"German"_s);
    EXPECT_EQ(nation.Neutrality(), 35);
    EXPECT_EQ(nation.StanceEntry(0), 50);
    EXPECT_EQ(nation.StanceEntry(1), 77); // not listed: kept
    EXPECT_EQ(nation.StanceEntry(2), -100);
    EXPECT_EQ(nation.StanceEntry(9), 0);  // beyond the table: ignored
    EXPECT_EQ(nation.StanceCount(), 4);
    EXPECT_EQ(nation.FlagFile(), u"germany.bmp"_s);
    EXPECT_TRUE(nation.Imperial());
    EXPECT_EQ(nation.CarriedValue(), 12);
    EXPECT_EQ(nation.Stability(), 150); // not clamped when read
    EXPECT_EQ(nation.Diplomatic(), -40);
    EXPECT_EQ(nation.TechLevel(0), 1.5f);
    EXPECT_EQ(nation.TechLevel(1), 2.0f);
    EXPECT_EQ(nation.TechLevel(2), 0.25f);
    EXPECT_EQ(nation.TechLevel(3), 1.0f); // fewer than 16 levels: the rest are 1
    EXPECT_EQ(nation.ColorIndex(), 44);   // low 8 bits of 300
    EXPECT_TRUE(nation.Fanatical());
    EXPECT_EQ(nation.AIScript(), u"germany.brkai"_s);
    // The setter limits stability to 0 to 100, unlike Decode, which kept 150 above.
    nation.SetStability(150);
    EXPECT_EQ(nation.Stability(), 100);
    nation.SetStability(-3);
    EXPECT_EQ(nation.Stability(), 0);
}

TEST(NationTest, DecodeNeverTouchesIndexAliveOrCapital)
{
    ScenarioWorld world;
    TBraskZone *zone = world.AddZone(u"Home"_s);
    TNation *nation = world.AddNation(u"A"_s);
    world.AddNation(u"B"_s);
    // Both values differ from those of a new nation, so a Decode that reset them would be noticed.
    nation->SetAlive(false);
    nation->SetCapital(zone);
    nation->Decode(u"Renamed,,0,,0,,,0,0,100,0,"_s);
    EXPECT_EQ(nation->Index(), 0);
    EXPECT_FALSE(nation->Alive());
    EXPECT_EQ(nation->Capital(), zone);
}

TEST(NationTest, BadNumbersInStancesOrTechLevelsRaiseNamingTheField)
{
    // Bad stance values are a word, nothing after the equals sign, and no equals sign. In the tech
    // levels an empty entry between two semicolons is an error too, although a wholly empty field
    // is accepted elsewhere.
    const struct { QString record; QString field; } cases[] = {
        {u"A,,0,,0,1=x;,"_s, u"stances"_s},
        {u"A,,0,,0,1=;,"_s, u"stances"_s},
        {u"A,,0,,0,1;,"_s, u"stances"_s}, // a pair without "=" has no value
        {u"A,,0,,0,,,0,0,100,0,1;abc;,"_s, u"tech levels"_s},
        {u"A,,0,,0,,,0,0,100,0,1;;1;,"_s, u"tech levels"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        TBraskEngine engine;
        engine.SetDeclaredNationCount(2);
        TNation nation(&engine);
        try {
            nation.Decode(c.record);
            ADD_FAILURE() << "no error raised";
        } catch (const EFieldError &e) {
            EXPECT_EQ(e.Field(), c.field);
        }
        EXPECT_EQ(nation.Name(), u"A"_s); // fields before the error keep their new values
    }
    // A position that is not a number reads as 0.
    TBraskEngine engine;
    engine.SetDeclaredNationCount(2);
    TNation nation(&engine, u"A,,0,,0,x=30;,"_s);
    EXPECT_EQ(nation.StanceEntry(0), 30);
}

TEST(NationTest, EncodeWritesEveryFieldWithAClosingComma)
{
    ScenarioWorld world;
    TNation *germany = world.AddNation(u"Germany"_s, true, u"Axis"_s);
    for (int i = 0; i < 3; ++i)
        world.AddNation(u"N%1"_s.arg(i));
    germany->SetPossessive(u"German"_s);
    // SetStance would not do here: at 100, a major power such as Germany would annex N0, and N0
    // would no longer be alive. Position 2 stays 0 and is therefore missing from the expected
    // text.
    germany->SetStanceEntry(1, 100);
    germany->SetStanceEntry(3, -100);
    germany->SetFlagFile(u"germany.bmp"_s);
    germany->SetImperial(true);
    germany->SetDiplomatic(50);
    germany->SetAIScript(u"germany.brkai"_s);
    // Its 0 toward itself is written out: reading would give a member of an alliance 100.
    const QString expected = u"Germany,Axis,1,German,0,0=0;1=100;3=-100;,germany.bmp,1,0,100,50,"_s
                           + Ones(16) + u",0,0,germany.brkai,"_s;
    EXPECT_EQ(germany->Encode(), expected);

    // This nation has no alliance, so its 0 toward itself is left out as well and the stance field
    // is empty.
    TNation *plain = world.engine->Nations(1);
    EXPECT_EQ(plain->Encode(), u"N0,,0,,0,,,0,0,100,0,"_s + Ones(16) + u",0,0,,"_s);

    // 2.3 has no exact float value; widened to double and written with 15 significant digits it
    // becomes 2.29999995231628. 0.5 is exact and stays short.
    plain->SetTechLevel(3, 2.3f);
    plain->SetTechLevel(15, 0.5f);
    EXPECT_TRUE(plain->Encode().contains(u",1;1;1;2.29999995231628;1;1;1;1;1;1;1;1;1;1;1;0.5;,"_s));
}

TEST(NationTest, EncodeAndDecodeAgree)
{
    ScenarioWorld world;
    TNation *a = world.AddNation(u"A"_s, true, u"Axis"_s);
    world.AddNation(u"B"_s);
    world.AddNation(u"C"_s);
    // The copy takes its table length from this count. With fewer than three positions the entry
    // for position 2 would be ignored when read.
    world.engine->SetDeclaredNationCount(3);
    a->SetStanceEntry(0, 100);
    a->SetStanceEntry(2, -37);
    a->SetNeutrality(20);
    a->SetStability(60);
    a->SetColorIndex(5);
    a->SetFanatical(true);
    a->SetCarriedValue(-9);
    a->SetTechLevel(7, 1.25f);
    TNation copy(world.engine.get(), a->Encode());
    // Comparing the two texts covers every field that is written, including those not checked one
    // by one.
    EXPECT_EQ(copy.Encode(), a->Encode());
    EXPECT_EQ(copy.StanceEntry(2), -37);
    EXPECT_EQ(copy.TechLevel(7), 1.25f);
}

// Turns the engine's callbacks into lines of text in `events`, with the names in the order they
// were passed, and collects its reports in `sink`. Tests can then check what was raised, in which
// order, and that nothing else was.
class StanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.engine->SetRealTimeEngine(&sink);
        world.engine->OnDeclareAllies = [this](TBraskEngine *, TNation *a, TNation *b) {
            events << u"allies %1 %2"_s.arg(a->Name(), b->Name());
        };
        world.engine->OnDeclareWar = [this](TBraskEngine *, TNation *a, TNation *b) {
            events << u"war %1 %2"_s.arg(a->Name(), b->Name());
        };
        world.engine->OnConquerNation = [this](TBraskEngine *, TNation *a, TNation *b) {
            events << u"conquer %1 %2"_s.arg(a->Name(), b->Name());
        };
    }
    ScenarioWorld world;
    RecordingSink sink;
    QStringList events;
};

TEST_F(StanceTest, TheSetterIsSymmetricAndReported)
{
    TNation *a = world.AddNation(u"A"_s);
    TNation *b = world.AddNation(u"B"_s);
    a->SetStance(b, 40);
    EXPECT_EQ(a->Stance(b), 40);
    EXPECT_EQ(b->Stance(a), 40);
    // After the leading 30 come the index of the nation whose setter was called, the index of the
    // other one and the new stance. One report covers both sides.
    EXPECT_EQ(sink.Changes, QStringList{u"30;0;1;40;"_s});
    a->SetStance(b, 40); // unchanged: nothing happens
    EXPECT_EQ(sink.Changes.size(), 1);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(a->Stance(nullptr), 0);
}

TEST_F(StanceTest, ThreeHundredKeepsItsLowEightBitsAndRaisesNothing)
{
    TNation *a = world.AddNation(u"A"_s, true);
    TNation *b = world.AddNation(u"B"_s);
    // 300 is 256 + 44, so 44 is stored. Though 300 is above 100, it does not count as reaching an
    // alliance.
    a->SetStance(b, 300);
    EXPECT_EQ(a->Stance(b), 44);
    EXPECT_EQ(b->Stance(a), 44);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(b->Alive());
    // -156 + 256 is 100, yet the minor nation is not annexed: the number passed in decides about
    // that, not the one stored.
    a->SetStance(b, -156); // the same low 8 bits as 100
    EXPECT_EQ(a->Stance(b), 100);
    EXPECT_TRUE(b->Alive());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(StanceTest, AMajorPowerAnnexesAMinorNationAtOneHundred)
{
    TNation *major = world.AddNation(u"Major"_s, true);
    TNation *minor = world.AddNation(u"Minor"_s);
    TBraskZone *zones[3] = {world.AddZone(u"Z0"_s), world.AddZone(u"Z1"_s), world.AddZone(u"Z2"_s)};
    TBraskZone *other = world.AddZone(u"Other"_s);
    for (TBraskZone *zone : zones) {
        // Both owners are set so that the test can show that annexing changes the present owner
        // and leaves the original one.
        zone->SetOwner(minor);
        zone->SetOriginalOwner(minor);
    }
    minor->SetStance(major, 100); // the minor side calling works the same
    EXPECT_FALSE(minor->Alive());
    EXPECT_TRUE(major->Alive());
    for (TBraskZone *zone : zones) {
        EXPECT_EQ(zone->Owner(), major);
        EXPECT_EQ(zone->OriginalOwner(), minor);
    }
    EXPECT_EQ(other->Owner(), nullptr);
    // The alliance is announced before the conquest, and both name the minor nation first, here
    // also the one whose setter was called.
    EXPECT_EQ(events, (QStringList{u"allies Minor Major"_s, u"conquer Minor Major"_s}));
    // The whole list is compared, so the zones that change hands must not send reports of their
    // own.
    EXPECT_EQ(sink.Changes, (QStringList{u"30;1;0;100;"_s, u"33;0;1;-1;1;;"_s}));

    // Nothing changes between the two any more.
    major->SetStance(minor, -100);
    EXPECT_EQ(major->Stance(minor), 100);
    EXPECT_EQ(events.size(), 2);
}

// Annexing needs one major power and one minor nation. Between equals a stance of 100 raises the
// alliance event and both live on.
TEST_F(StanceTest, TwoMajorPowersOrTwoMinorNationsAreSimplyAllies)
{
    TNation *a = world.AddNation(u"A"_s, true);
    TNation *b = world.AddNation(u"B"_s, true);
    TNation *c = world.AddNation(u"C"_s);
    TNation *d = world.AddNation(u"D"_s);
    a->SetStance(b, 100);
    c->SetStance(d, 100);
    EXPECT_TRUE(a->Alive() && b->Alive() && c->Alive() && d->Alive());
    EXPECT_EQ(events, (QStringList{u"allies A B"_s, u"allies C D"_s}));
    EXPECT_EQ(a->Stance(c), 0);
    a->SetStance(c, -100);
    EXPECT_EQ(events.last(), u"war A C"_s);
    EXPECT_EQ(c->Stance(a), -100);
}

TEST_F(StanceTest, NothingHappensWithANationThatIsNotAlive)
{
    TNation *a = world.AddNation(u"A"_s);
    TNation *b = world.AddNation(u"B"_s);
    // The calls below are made once from each side, because it must not matter whether the caller
    // or the other nation is the dead one.
    b->SetAlive(false);
    a->SetStance(b, -100);
    b->SetStance(a, 50);
    EXPECT_EQ(a->Stance(b), 0);
    EXPECT_EQ(b->Stance(a), 0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(sink.Changes.isEmpty());
}

TEST_F(StanceTest, ReportsStopWhenSuppressedOrTheReceiverIsNotHosting)
{
    // Reports are held back in three ways in turn: the receiver does not accept them, the engine
    // suppresses them, and there is no receiver. Each call uses a new value, since an unchanged
    // stance would send no report anyway. The stance itself still changes.
    TNation *a = world.AddNation(u"A"_s);
    TNation *b = world.AddNation(u"B"_s);
    sink.Accepts = false;
    a->SetStance(b, 10);
    sink.Accepts = true;
    world.engine->SuppressReports = true;
    a->SetStance(b, 20);
    world.engine->SuppressReports = false;
    world.engine->SetRealTimeEngine(nullptr);
    a->SetStance(b, 30);
    EXPECT_TRUE(sink.Changes.isEmpty());
    EXPECT_EQ(a->Stance(b), 30);
}

TEST(NationTest, AlliedToComparesAlliancesExactlyThenTheStance)
{
    // A shared alliance name outweighs even a stance of -100, but the case of its letters must
    // match. Two empty names are no shared alliance, so the stance decides there, and it has to
    // reach 100; 99 is not enough.
    const struct { QString allianceA, allianceB; int stance; bool allied; } cases[] = {
        {u"Axis"_s, u"Axis"_s, -100, true},
        {u"Axis"_s, u"axis"_s, 0, false},
        {u""_s, u""_s, 0, false},
        {u""_s, u""_s, 100, true},
        {u"Axis"_s, u"Allies"_s, 100, true},
        {u"Axis"_s, u"Allies"_s, 99, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.allianceA.toStdString() << "/" << c.allianceB.toStdString()
                                        << " " << c.stance);
        ScenarioWorld world;
        TNation *a = world.AddNation(u"A"_s, false, c.allianceA);
        TNation *b = world.AddNation(u"B"_s, false, c.allianceB);
        // Writes the entry of `a` directly, which sets the stance without the events and annexing
        // of SetStance.
        a->SetStanceEntry(b->Index(), c.stance);
        EXPECT_EQ(a->AlliedTo(b), c.allied);
    }
    ScenarioWorld world;
    TNation *a = world.AddNation(u"A"_s);
    EXPECT_TRUE(a->AlliedTo(a));
    EXPECT_FALSE(a->AlliedTo(nullptr));
}

TEST(NationTest, ForceSlotAndMapColourFollowTheMajorPowerCount)
{
    ScenarioWorld world;
    for (int i = 0; i < 6; ++i)
        world.AddNation(u"N%1"_s.arg(i));
    world.engine->SetMajorPowerCount(3);
    // With three major powers, indexes 0 to 2 have their own slot and a colour picked by colour
    // index, as in nation 2, where 6 gives 252. Later nations share slot 7 and colour 244,
    // whatever their colour index is.
    const struct { int index; int colour; int slot; int mapColor; } cases[] = {
        {0, 0, 0, 249}, {1, 1, 1, 16}, {2, 6, 2, 252}, {3, 2, 7, 244}, {5, 0, 7, 244},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        TNation *n = world.engine->Nations(c.index);
        n->SetColorIndex(quint8(c.colour));
        EXPECT_EQ(n->ForceSlot(), c.slot);
        EXPECT_EQ(n->MapColor(), c.mapColor);
    }
    const int palette[8] = {249, 16, 253, 77, 254, 2, 252, 144};
    TNation *first = world.engine->Nations(0);
    for (int colour = 0; colour < 8; ++colour) {
        first->SetColorIndex(quint8(colour));
        EXPECT_EQ(first->MapColor(), palette[colour]);
    }
    // The palette has eight entries, so index 200 must fall back to 244, the colour minor nations
    // get.
    first->SetColorIndex(200); // only a hand-edited file has this; it must not crash
    EXPECT_EQ(first->MapColor(), 244);
}

TEST(NationTest, TotalZoneValueCountsOwnedZonesWhileAlive)
{
    ScenarioWorld world;
    TNation *a = world.AddNation(u"A"_s);
    TNation *b = world.AddNation(u"B"_s);
    const int values[] = {10, 25, 7};
    TNation *owners[] = {a, b, a};
    for (int i = 0; i < 3; ++i) {
        TBraskZone *zone = world.AddZone(u"Z%1"_s.arg(i));
        zone->SetValue(values[i]);
        zone->SetOwner(owners[i]);
    }
    // Nation A owns the zones worth 10 and 7. Once it is not alive its total is 0, although no
    // zone is given to anyone else.
    EXPECT_EQ(a->NationTotalZoneValue(), 17);
    EXPECT_EQ(b->NationTotalZoneValue(), 25);
    a->SetAlive(false);
    EXPECT_EQ(a->NationTotalZoneValue(), 0);
}

} // namespace

namespace {

TEST(StanceTableTest, AHugeDeclaredCountCostsOnlyWhatIsWritten)
{
    TBraskEngine engine;
    // At even one byte for each position, fifty such tables would take 100 GB, so storage has to
    // grow with the entries written and not with the declared count. 1999999999 is the last valid
    // position.
    engine.SetDeclaredNationCount(2000000000);
    std::vector<std::unique_ptr<TNation>> nations;
    for (int i = 0; i < 50; ++i)
        nations.push_back(std::make_unique<TNation>(&engine, u"N,,0,,0,1999999999=5;3=-7;,"_s));
    EXPECT_EQ(nations[0]->StanceCount(), 2000000000);
    EXPECT_EQ(nations[49]->StanceEntry(1999999999), 5);
    EXPECT_EQ(nations[49]->StanceEntry(3), -7);
    EXPECT_EQ(nations[49]->StanceEntry(1999999998), 0);
    // Shortening to 4 drops the entry at the far end for good, while position 3 lies just inside
    // and survives both changes of length.
    nations[0]->SetStanceCount(4);
    EXPECT_EQ(nations[0]->StanceCount(), 4);
    nations[0]->SetStanceCount(2000000000);
    EXPECT_EQ(nations[0]->StanceEntry(1999999999), 0); // cut off, then grown with zeros
    EXPECT_EQ(nations[0]->StanceEntry(3), -7);
}

TEST(StanceTableTest, RemovingAnEntryMovesTheLaterOnesDown)
{
    TNation nation(nullptr);
    const int count = 3000; // longer than the part kept in an array
    nation.SetStanceCount(count);
    // The values run from -100 to 100 and start again, so neighbouring entries differ and a shift
    // by one too many or too few is seen.
    for (int p = 0; p < count; ++p)
        nation.SetStanceEntry(p, p % 201 - 100);
    // Tries the last entry, one in the middle, the two on either side of 1024, the first and one
    // near the start. Each removal works on the table the one before left, so a mistake would
    // carry on into later rounds.
    for (int removed : {2999, 1500, 1024, 1023, 0, 10}) {
        SCOPED_TRACE(removed);
        // The expected table is copied before the removal, since the entries have already moved
        // afterwards.
        std::vector<int> expected;
        for (int p = 0; p < nation.StanceCount(); ++p)
            if (p != removed)
                expected.push_back(nation.StanceEntry(p));
        nation.RemoveStanceEntry(removed);
        ASSERT_EQ(nation.StanceCount(), int(expected.size()));
        for (int p = 0; p < nation.StanceCount(); ++p)
            ASSERT_EQ(nation.StanceEntry(p), expected[size_t(p)]) << p;
    }
    // Positions just outside both ends are ignored, so only the six removals of the loop count and
    // 2994 entries remain.
    nation.RemoveStanceEntry(-1);
    nation.RemoveStanceEntry(nation.StanceCount());
    EXPECT_EQ(nation.StanceCount(), count - 6);
}

} // namespace
