/*
 * Checks how a zone turns a semicolon-separated record into state and back, and how its borders,
 * forces, units, terrain flags and owner behave around that. A fresh world of 18 zones and two
 * major nations is built before each test, so the zone and nation numbers in the records mean the
 * same thing throughout. Tests push a record through Decode and read the getters, or call the
 * setters and compare the text from Encode or the derived state. The links between zones give the
 * port checks a coastal and an inland zone.
 */
#include "ScenarioWorld.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class BraskZoneTest : public ::testing::Test
{
protected:
    // Zones 1 and 2 are sea, the others land. Zone 0 borders sea zone 1 and zone 3 borders land
    // zone 4, and neighbours are resolved once both links exist. Nation a gets index 0 and b index
    // 1, the numbers that the records use for owners.
    void SetUp() override
    {
        for (int i = 0; i < 18; ++i)
            zones[i] = world.AddZone(u"Z%1"_s.arg(i), i == 1 || i == 2 ? 1 : 0);
        world.Link(zones[0], zones[1]);
        world.Link(zones[3], zones[4]);
        world.graph->ResolveNeighbors();
        a = world.AddNation(u"A"_s, true);
        b = world.AddNation(u"B"_s, true);
    }
    ScenarioWorld world;
    TBraskZone *zones[18] = {};
    TNation *a = nullptr;
    TNation *b = nullptr;
};

TEST_F(BraskZoneTest, DecodeOfTwoFieldsFillsTheDefaults)
{
    TBraskZone *zone = zones[0];
    // Port and force count are set beforehand so that the checks below can tell a default written
    // by Decode from a value the zone never had. Missing resources fall back to the value field,
    // hence 10.0.
    zone->SetPort(true);
    zone->SetForceCount(3, 3, 9);
    zone->Decode(u"10;2"_s);
    EXPECT_EQ(zone->Value(), 10);
    EXPECT_EQ(zone->Factories(), 2);
    EXPECT_EQ(zone->Owner(), nullptr);
    EXPECT_EQ(zone->OriginalOwner(), nullptr);
    EXPECT_FALSE(zone->Capital());
    EXPECT_EQ(zone->Resources(), 10.0f);
    EXPECT_EQ(zone->PendingBorderCount, 0);
    EXPECT_EQ(zone->PendingBorderText, QString());
    EXPECT_FALSE(zone->Port());
    EXPECT_FALSE(zone->Airfield());
    EXPECT_EQ(zone->TerrainDefense(), 0);
    EXPECT_FALSE(zone->Rockets());
    for (int slot = 0; slot < 8; ++slot)
        for (int t = 0; t < 16; ++t)
            EXPECT_EQ(zone->ForceCount(slot, t), 0);
}

TEST_F(BraskZoneTest, DecodeReadsTheExampleRecord)
{
    TBraskZone *zone = zones[0];
    // Owner 1 in the sixth field is b. The forces follow as slot#type#count triples, so 1#3#10
    // puts 10 of type 3 into slot 1. Then come original owner, capital, resources, the border
    // count with its text 2#17#, port, airfield, terrain defence and rockets.
    zone->Decode(u"40;5;0;3;0;1;1#3#10#1#4#2#;1;1;40;1;2#17#;1;0;50;0;"_s);
    EXPECT_EQ(zone->Value(), 40);
    EXPECT_EQ(zone->Factories(), 5);
    EXPECT_EQ(zone->ResourceMultiple(), 3);
    EXPECT_EQ(zone->Owner(), b);
    EXPECT_EQ(zone->OriginalOwner(), b);
    EXPECT_EQ(zone->ForceCount(1, 3), 10);
    EXPECT_EQ(zone->ForceCount(1, 4), 2);
    EXPECT_TRUE(zone->Capital());
    // Decoding a capital also points the owning nation back at the zone, so both sides have to
    // stay in step.
    EXPECT_EQ(b->Capital(), zone);
    EXPECT_EQ(zone->Resources(), 40.0f);
    EXPECT_EQ(zone->PendingBorderCount, 1);
    EXPECT_EQ(zone->PendingBorderText, u"2#17#"_s);
    EXPECT_TRUE(zone->Port());
    EXPECT_FALSE(zone->Airfield());
    EXPECT_EQ(zone->TerrainDefense(), 50);
    EXPECT_FALSE(zone->Rockets());
    EXPECT_EQ(zone->BorderCount(), 0); // border entries wait for ApplyZoneRecords
}

TEST_F(BraskZoneTest, OwnersCapitalAndResourcesCornerCases)
{
    // An expected owner of -1 stands for a null nation. An empty resources field at the very end
    // of the record takes the value field, here 5, while 7 and 2.5 are used as given.
    const struct { QString record; int owner; int original; bool capital; float resources; } cases[] = {
        {u"5;0;0;0;0;-1;;-1;1;"_s, -1, -1, false, 5},   // a capital needs an owner
        {u"5;0;0;0;0;0;;;1;"_s, 0, 0, true, 5},         // empty original owner: the owner
        {u"5;0;0;0;0;1;;-1;0;7"_s, 1, -1, false, 7},    // -1: no original owner, whoever owns it
        {u"5;0;0;0;0;-1;;0;0;2.5;"_s, -1, 0, false, 2.5f},
        {u"5;0;0;0;0;-7;;;0;"_s, -1, -1, false, 5},     // any negative owner is none
        {u"5;0;0;0;0;x;;;0;"_s, 0, 0, false, 5},        // lenient owner: 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        // The same zone is decoded for each row, so anything left over from the row before would
        // show, such as the capital flag that the second row sets and the third expects to be
        // clear.
        TBraskZone *zone = zones[5];
        zone->Decode(c.record);
        EXPECT_EQ(zone->Owner(), c.owner < 0 ? nullptr : world.engine->Nations(c.owner));
        EXPECT_EQ(zone->OriginalOwner(), c.original < 0 ? nullptr : world.engine->Nations(c.original));
        EXPECT_EQ(zone->Capital(), c.capital);
        EXPECT_EQ(zone->Resources(), c.resources);
    }
}

TEST_F(BraskZoneTest, ForceTriplesOutsideTheTableAreIgnored)
{
    TBraskZone *zone = zones[0];
    // The first three triples name slot 8, type 16 and slot -1, each just outside the 8 x 16
    // table. 65537 keeps 65537 - 65536 = 1, and with the 3 in slot 7 the total is 4, so the sum
    // also proves that no ignored triple landed in some other cell.
    zone->Decode(u"0;0;0;0;0;-1;8#1#5#0#16#5#-1#0#5#0#15#65537#7#0#3#2#2;;"_s);
    EXPECT_EQ(zone->ForceCount(0, 15), 1); // low 16 bits
    EXPECT_EQ(zone->ForceCount(7, 0), 3);
    EXPECT_EQ(zone->ForceCount(2, 2), 0);  // a triple without its count reads count 0
    int total = 0;
    for (int slot = 0; slot < 8; ++slot)
        for (int t = 0; t < 16; ++t)
            total += zone->ForceCount(slot, t);
    EXPECT_EQ(total, 4);
}

TEST_F(BraskZoneTest, BadOwnersAndNumbersRaiseNamingTheField)
{
    // Only nations 0 and 1 exist, so 2 is the first index out of range. The original owner is read
    // more strictly than the owner: -1 means none, but -2 and x raise, where the owner field takes
    // any negative number as none and x as 0.
    const struct { QString record; QString field; } cases[] = {
        {u"1;0;0;0;0;2;;"_s, u"owner"_s},
        {u"1;0;0;0;0;-1;;2;"_s, u"original owner"_s},
        {u"1;0;0;0;0;-1;;-2;"_s, u"original owner"_s},
        {u"1;0;0;0;0;-1;;x;"_s, u"original owner"_s},
        {u"1;0;0;0;0;-1;;-1;0;abc;"_s, u"resources"_s},
        {u"1;0;0;0;0;-1;;-1;0;;0;"_s, u"resources"_s}, // empty, with more fields after it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        try {
            zones[0]->Decode(c.record);
            // This records the failure without leaving the test, so the remaining records are
            // still tried.
            ADD_FAILURE() << "no error raised";
        } catch (const EFieldError &e) {
            EXPECT_EQ(e.Field(), c.field);
        }
        EXPECT_EQ(zones[0]->Value(), 1); // fields before the error keep their new values
    }
}

TEST_F(BraskZoneTest, EncodeWritesTheExampleRecord)
{
    TBraskZone *zone = zones[0];
    zone->SetValue(40);
    zone->SetFactories(5);
    zone->SetResourceMultiple(3);
    zone->SetOwner(b);
    zone->SetOriginalOwner(b);
    zone->SetForceCount(1, 3, 10);
    zone->SetForceCount(1, 4, 2);
    zone->SetCapital(true);
    zone->SetResources(40);
    zone->SetBorderDefense(zones[17], 2);
    zone->SetPort(true);
    zone->SetTerrainDefense(50);
    EXPECT_EQ(zone->Encode(), u"40;5;0;3;0;1;1#3#10#1#4#2#;1;1;40;1;2#17#;1;0;50;0;"_s);

    // An untouched zone writes -1 for both owners. Its empty force and border texts keep their
    // separators, because fields are recognised by position alone.
    EXPECT_EQ(zones[4]->Encode(), u"0;0;0;0;0;-1;;-1;0;0;0;;0;0;0;0;"_s);
    // A float cannot hold 2.3 exactly; the nearest value is about 2.29999995231628, which the
    // record shows with 15 significant digits. 65535 is the largest count a 16-bit cell can hold.
    zones[4]->SetResources(2.3f);
    zones[4]->SetForceCount(7, 15, 65535);
    EXPECT_EQ(zones[4]->Encode(), u"0;0;0;0;0;-1;7#15#65535#;-1;0;2.29999995231628;0;;0;0;0;0;"_s);
}

TEST_F(BraskZoneTest, BorderEntriesAreWrittenInListOrder)
{
    TBraskZone *zone = zones[3];
    zone->SetBorderDefense(zones[4], 2);
    zone->SetBorderDefense(zones[9], 5);
    zone->SetBorderDefense(zones[0], 1);
    // After the count 3, each pair is a value and then a zone index: 2 for zone 4, 5 for zone 9, 1
    // for zone 0. The order is that of the calls, not of the indexes, and an entry may name a zone
    // that is not linked to this one.
    EXPECT_TRUE(zone->Encode().endsWith(u";3;2#4#5#9#1#0#;0;0;0;0;"_s)) << zone->Encode().toStdString();
}

TEST_F(BraskZoneTest, EncodeAndDecodeAgree)
{
    TBraskZone *zone = zones[6];
    // The record has no border entries, since Decode would only park them as pending text. 123.5
    // is exact in a float, so the resources come back as the same text.
    zone->Decode(u"17;3;0;2;0;0;0#0#4#7#14#1#;1;1;123.5;0;;0;1;99;1;"_s);
    const QString once = zone->Encode();
    zones[7]->Decode(once);
    EXPECT_EQ(zones[7]->Encode(), once);
    EXPECT_EQ(once, u"17;3;0;2;0;0;0#0#4#7#14#1#;1;1;123.5;0;;0;1;99;1;"_s);
}

TEST_F(BraskZoneTest, BorderDefenceEntries)
{
    TBraskZone *zone = zones[0];
    TBraskZone *n = zones[1];
    zone->SetBorderDefense(n, -2); // a new entry with a negative value is not added
    EXPECT_EQ(zone->BorderCount(), 0);
    zone->SetBorderDefense(n, 0);
    EXPECT_EQ(zone->BorderCount(), 0);
    zone->SetBorderDefense(n, 3);
    EXPECT_EQ(zone->BorderDefense(n), 3);
    // Zero deletes the entry. Reading the border afterwards gives 0, just as for a zone that never
    // had one, so only BorderCount tells that the entry is gone.
    zone->SetBorderDefense(n, 0);
    EXPECT_EQ(zone->BorderCount(), 0);
    EXPECT_EQ(zone->BorderDefense(n), 0);

    zone->SetBorderDefense(n, 3);
    zone->SetBorderDefense(zones[2], 4);
    zone->SetBorderDefense(n, 6);  // replaced in place, no second entry
    zone->SetBorderDefense(n, -1); // an existing entry may go negative
    ASSERT_EQ(zone->BorderCount(), 2);
    EXPECT_EQ(zone->BorderZone(0), n);
    EXPECT_EQ(zone->BorderValue(0), -1);
    EXPECT_EQ(zone->BorderText(0), u"-1"_s);
    EXPECT_EQ(zone->BorderZone(1), zones[2]);
    EXPECT_EQ(zone->BorderDefense(zones[9]), 0);
    // Two entries occupy indexes 0 and 1, so 2 is the first that raises. Asking by zone, as in the
    // line above, gives 0 instead of an error.
    EXPECT_THROW(zone->BorderZone(2), EListError);
    EXPECT_EQ(zones[5]->BorderDefense(n), 0);
}

TEST_F(BraskZoneTest, TerrainArcticPortsAndAirfieldsByKindAndOption)
{
    TBraskZone *land = zones[0];   // next to sea zone 1
    TBraskZone *inland = zones[3]; // only land neighbours
    TBraskZone *sea = zones[1];
    // Land does not count as arctic and sea reports no terrain defence, even after the setters
    // were called.
    land->SetArctic(true);
    EXPECT_FALSE(land->IsArctic());
    EXPECT_EQ(land->TerrainOrArctic(), 0);
    sea->SetTerrainDefense(60);
    EXPECT_EQ(sea->TerrainOrArctic(), 0);
    EXPECT_EQ(sea->TerrainDefense(), 0);
    // Terrain defence wraps at 256: 300 - 256 = 44.
    land->SetTerrainDefense(300);
    EXPECT_EQ(land->TerrainDefense(), 44);
    sea->SetArctic(true);
    EXPECT_TRUE(sea->IsArctic());

    EXPECT_FALSE(land->HasPort());
    // eoAllPorts is a bit position, hence the shift. While it is set, the coast decides instead of
    // the zone's own flag. SetOptions replaces the whole set, so passing 0 makes zone 3's flag
    // count again, and choosing only eoAllAirfields leaves zone 0 without a port. Unlike ports,
    // airfields given by the option reach sea zones too.
    world.engine->SetOptions(TEngineOptions(1u << eoAllPorts));
    EXPECT_TRUE(land->HasPort());
    EXPECT_FALSE(inland->HasPort());
    sea->SetPort(true);
    EXPECT_FALSE(sea->HasPort());
    inland->SetPort(true);
    EXPECT_FALSE(inland->HasPort()); // with the option only the coast counts
    world.engine->SetOptions(0);
    EXPECT_TRUE(inland->HasPort());

    EXPECT_FALSE(sea->HasAirfield());
    world.engine->SetOptions(TEngineOptions(1u << eoAllAirfields));
    EXPECT_TRUE(sea->HasAirfield());
    EXPECT_TRUE(land->HasAirfield());
    EXPECT_FALSE(land->HasPort());
}

TEST_F(BraskZoneTest, ColourIndexArcticFirstThenOwnerThenKind)
{
    TBraskZone *sea = zones[1];
    TBraskZone *land = zones[0];
    EXPECT_EQ(land->ColorIndex(), world.graph->ColorIndexLand());
    EXPECT_EQ(sea->ColorIndex(), world.graph->ColorIndexSea());
    a->SetColorIndex(3);
    land->SetOwner(a);
    EXPECT_EQ(land->ColorIndex(), 77);
    // The owner is set before the arctic flag so that the two compete: 106 instead of the owner's
    // 77 shows that arctic wins.
    sea->SetOwner(a);
    sea->SetArctic(true);
    EXPECT_EQ(sea->ColorIndex(), 106);
    TNation *minor = world.AddNation(u"Minor"_s);
    zones[2]->SetOwner(minor);
    EXPECT_EQ(zones[2]->ColorIndex(), 244);
}

TEST_F(BraskZoneTest, FriendlinessAndSight)
{
    TBraskZone *land = zones[0];
    TBraskZone *sea = zones[1];
    EXPECT_FALSE(land->IsFriendlyTo(a));
    land->SetOwner(a);
    sea->SetOwner(a);
    EXPECT_TRUE(land->IsFriendlyTo(a));
    EXPECT_FALSE(sea->IsFriendlyTo(a));
    EXPECT_FALSE(land->IsFriendlyTo(b));
    // The stance is read from the owner's side: a's entry for b opens a's land to b. Owning a sea
    // zone does not make it friendly, not even to its owner.
    a->SetStanceEntry(b->Index(), 100);
    EXPECT_TRUE(land->IsFriendlyTo(b));

    EXPECT_FALSE(land->IsSeen());
    // Bit n of the mask stands for the nation with index n, so 0x02 is b. The bit is not enough by
    // itself: the nation must also be a local viewer and have an index below the major power
    // count.
    land->SetSightMask(0x02);
    EXPECT_FALSE(land->IsSeen());
    b->SetLocalViewer(true);
    EXPECT_TRUE(land->IsSeen());
    world.engine->SetMajorPowerCount(1); // b is no longer among the major powers
    EXPECT_FALSE(land->IsSeen());
}

TEST_F(BraskZoneTest, ResetKeepsTheMapFlagsAndPendingBorders)
{
    TBraskZone *zone = zones[0];
    zone->Decode(u"40;5;0;3;0;1;1#3#10#;1;1;40;1;2#17#;1;1;50;1;"_s);
    // This entry is live, while the record's 2#17# is only pending. Reset has to drop the first
    // and keep the second.
    zone->SetBorderDefense(zones[3], 4);
    zone->SetZoneIndex(0);
    zone->Reset();
    EXPECT_EQ(zone->Owner(), nullptr);
    EXPECT_EQ(zone->OriginalOwner(), nullptr);
    EXPECT_EQ(zone->Value(), 0);
    EXPECT_EQ(zone->Factories(), 0);
    EXPECT_EQ(zone->ResourceMultiple(), 0);
    EXPECT_EQ(zone->Resources(), 0.0f);
    EXPECT_FALSE(zone->Capital());
    EXPECT_EQ(zone->ForceCount(1, 3), 0);
    EXPECT_EQ(zone->BorderCount(), 0);
    EXPECT_TRUE(zone->Port());
    EXPECT_TRUE(zone->Airfield());
    EXPECT_EQ(zone->TerrainDefense(), 50);
    EXPECT_TRUE(zone->Rockets());
    EXPECT_EQ(zone->PendingBorderCount, 1);
    EXPECT_EQ(zone->ZoneIndex(), 0);
}

TEST_F(BraskZoneTest, ChangeOwnerMovesCountsBetweenForceSlotsWithWrapAround)
{
    TNation *minor1 = world.AddNation(u"M1"_s);
    TNation *minor2 = world.AddNation(u"M2"_s);
    TBraskZone *zone = zones[0];
    std::array<quint16, UnitTypeCount> counts{};
    counts[3] = 10;
    counts[15] = 2;
    // Adding a unit also adds its counts to its owner's slot in the zone: slot 0 for a, 1 for b,
    // and 7 for both minor nations.
    TUnit *unit = world.engine->AddUnit(5, a, zone, counts);
    EXPECT_EQ(zone->ForceCount(0, 3), 10);
    unit->ChangeOwner(b);
    EXPECT_EQ(zone->ForceCount(0, 3), 0);
    EXPECT_EQ(zone->ForceCount(1, 3), 10);
    EXPECT_EQ(zone->ForceCount(1, 15), 2);
    EXPECT_EQ(unit->Owner(), b);

    unit->ChangeOwner(minor1);
    EXPECT_EQ(zone->ForceCount(7, 3), 10);
    unit->ChangeOwner(minor2); // both share slot 7: the cells do not change
    EXPECT_EQ(zone->ForceCount(7, 3), 10);
    EXPECT_EQ(unit->Owner(), minor2);

    // The cells are set by hand to their limits while the unit still carries 2 of type 15. The
    // move adds 2 to 65535, giving 65537 - 65536 = 1, and takes 2 from 0, giving 65534.
    zone->SetForceCount(0, 15, 65535);
    zone->SetForceCount(7, 15, 0);
    unit->ChangeOwner(a); // 16-bit wrap-around both ways
    EXPECT_EQ(zone->ForceCount(0, 15), 1);
    EXPECT_EQ(zone->ForceCount(7, 15), 65534);
}

TEST_F(BraskZoneTest, AFreedUnitLeavesTheEngineAndItsZone)
{
    QList<qint32> removed;
    world.engine->OnRemoveUnit = [&](TBraskEngine *, TUnit *unit) { removed << unit->ID; };
    TUnit *first = world.engine->AddUnit(3, a, zones[0], {});
    world.engine->AddUnit(8, b, zones[0], {});
    EXPECT_EQ(world.engine->UnitByID(3), first);
    EXPECT_EQ(world.engine->UnitByID(-1), nullptr);
    // Deleting the unit is enough to take it out of the engine and the zone's list and to call
    // OnRemoveUnit. Reset reaches the same callback for unit 8, so callers need not remove units
    // first.
    delete first;
    EXPECT_EQ(removed, QList<qint32>{3});
    EXPECT_EQ(world.engine->UnitCount(), 1);
    EXPECT_EQ(world.engine->UnitByID(3), nullptr);
    EXPECT_EQ(zones[0]->UnitList().size(), 1u);
    zones[0]->Reset(); // frees the zone's units
    EXPECT_EQ(removed, (QList<qint32>{3, 8}));
    EXPECT_EQ(world.engine->UnitCount(), 0);
    EXPECT_TRUE(zones[0]->UnitList().empty());
}

TEST_F(BraskZoneTest, ForceSlotsSetInAnyOrderAreWrittenInSlotOrder)
{
    TBraskZone *zone = zones[5];
    zone->SetForceCount(6, 2, 4);
    zone->SetForceCount(1, 0, 7);
    zone->SetForceCount(3, 15, 1);
    zone->SetForceCount(4, 1, 0); // a count of 0 in a slot without counts adds nothing
    zone->SetForceCount(1, 5, 2);
    EXPECT_EQ(zone->ForceCount(1, 0), 7);
    EXPECT_EQ(zone->ForceCount(4, 1), 0);
    EXPECT_EQ(zone->ForcesRow(6)[2], 4);
    EXPECT_EQ(zone->ForcesRow(0), (std::array<quint16, UnitTypeCount>{}));
    // Triples are sorted by slot and then by type: slots 1, 3 and 6, with type 0 before type 5 in
    // slot 1.
    EXPECT_EQ(zone->Encode(), u"0;0;0;0;0;-1;1#0#7#1#5#2#3#15#1#6#2#4#;-1;0;0;0;;0;0;0;0;"_s);
    zone->SetForceCount(3, 15, 0);
    EXPECT_EQ(zone->Encode(), u"0;0;0;0;0;-1;1#0#7#1#5#2#6#2#4#;-1;0;0;0;;0;0;0;0;"_s);

    // A later triple for the same count replaces it, also with 0.
    zones[6]->Decode(u"0;0;0;0;0;-1;5#1#7#2#0#3#5#1#0#0#9#1#;-1;0;0;0;;0;0;0;0;"_s);
    EXPECT_EQ(zones[6]->ForceCount(5, 1), 0);
    // The later 5#1#0 cancels 5#1#7, so slot 5 is not written at all, and slot 0 comes before slot
    // 2 although it was read last.
    EXPECT_EQ(zones[6]->Encode(), u"0;0;0;0;0;-1;0#9#1#2#0#3#;-1;0;0;0;;0;0;0;0;"_s);
    zones[6]->ClearForces();
    EXPECT_EQ(zones[6]->ForceCount(2, 0), 0);
    EXPECT_EQ(zones[6]->Encode(), u"0;0;0;0;0;-1;;-1;0;0;0;;0;0;0;0;"_s);
}

} // namespace
