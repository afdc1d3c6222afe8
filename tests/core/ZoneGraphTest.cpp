/*
 * Tests the zone graph: zones parsed from text lines, joined as neighbours, searched for the
 * cheapest path, and renamed, removed or cleared. Links and neighbour fields name zones by
 * position, so a graph is built in order: the zone lines, then the links, then ResolveNeighbors
 * for the fields. FindPath returns its result through the graph, where the path, its total cost
 * and a label for a zone are read afterwards. Changing the zones discards those labels and shifts
 * positions, so the tests hold on to zone pointers where they must follow a zone.
 */
#include "map/ZoneGraph.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The value of a zone line for a 10 x 10 square at (x, y).
QString Square(int x, int y, const QString &name, int sea, const QString &neighbors = QString())
{
    // The corners run from top left through top right and bottom right to bottom left. Square(10,
    // 0, "B", 0) gives "10,0,20,0,20,10,10,10;B;0;". A repeated marker such as %2 is filled at
    // each place by the same arg call.
    return u"%1,%2,%3,%2,%3,%4,%1,%4;%5;%6;%7"_s.arg(x).arg(y).arg(x + 10).arg(y + 10)
        .arg(name).arg(sea).arg(neighbors);
}

// Zone names along the last path found, start first; empty when the search found none.
QStringList Names(const TZoneGraph &graph)
{
    QStringList names;
    for (int i = 0; i < graph.PathCount(); ++i)
        names << graph.Path(i)->Name();
    return names;
}

// Neighbours as positions, in the order the zone holds them and with duplicates kept, so that a
// test can check both.
QList<int> NeighborPositions(const TZoneGraph &graph, int zone)
{
    QList<int> positions;
    const TZone *z = graph.Zones(zone);
    for (int i = 0; i < z->NeighborCount(); ++i)
        positions << graph.IndexOf(z->Neighbors(i));
    return positions;
}

TEST(ZoneTest, ParsesOutlineNameSeaFlagAndNeighbourField)
{
    TZoneGraph graph;
    // Semicolons separate the fields, so the name may hold a comma. The text after the fourth
    // field is ignored.
    TZone *zone = graph.AddZoneLine(u"10,20,40,20,40,60,10,60;Bay of Biscay, south;1;3#4;ignored;more"_s);
    EXPECT_EQ(zone->Name(), u"Bay of Biscay, south"_s);
    EXPECT_EQ(zone->IsSea(), 1);
    EXPECT_EQ(zone->NeighborText(), u"3#4"_s);
    ASSERT_EQ(zone->PointCount(), 4);
    EXPECT_EQ(zone->Points(2), QPoint(40, 60));
    EXPECT_EQ(zone->Bounds().Left, 10);
    EXPECT_EQ(zone->Bounds().Top, 20);
    EXPECT_EQ(zone->Bounds().Right, 40);
    EXPECT_EQ(zone->Bounds().Bottom, 60);
    // Middle of the bounds: (10 + 40) / 2 = 25 and (20 + 60) / 2 = 40.
    EXPECT_EQ(zone->Center(), QPoint(25, 40));
    EXPECT_FALSE(zone->IsMalformed());
    // The region includes its left and top edge but not its right one: x = 40 is already outside.
    EXPECT_TRUE(zone->Region().Contains(10, 20));
    EXPECT_FALSE(zone->Region().Contains(40, 30));
    // The last edge closes the outline, from the last point back to the first.
    EXPECT_EQ(zone->Edge(3), std::make_pair(QPoint(10, 60), QPoint(10, 20)));
    EXPECT_EQ(zone->ColorIndex(), graph.ColorIndexSea());
    EXPECT_EQ(zone->GridPointCount(), 0);
}

TEST(ZoneTest, LenientFieldsAndMalformedOutlines)
{
    // A lone trailing coordinate is dropped, yet marks the outline malformed, as do fewer than
    // three points; a trailing comma does not. Letters read as 0, so "0,0,x,0,10,y" is (0,0),
    // (0,0), (10,0) with its centre at (5,0). Halves of the centre round down, also below zero:
    // from -9 to 0 the middle is -4.5 and gives -5, where plain integer division would give -4.
    const struct { QString line; int points; bool malformed; int sea; QPoint center; } cases[] = {
        {u"0,0,10,0,10,10,;Trailing comma;0;"_s, 3, false, 0, {5, 5}},
        {u"0,0,10,0,10,10,7;Odd count;0;"_s, 3, true, 0, {5, 5}},
        {u"0,0,10,0;Two points;0;"_s, 2, true, 0, {5, 0}},
        {u"0,0,x,0,10,y;Letters;abc;"_s, 3, false, 0, {5, 0}},
        {u"-5,-5,5,-5,5,6;Odd centre;257;"_s, 3, false, 1, {0, 0}},
        {u"-9,-9,0,-9,0,0;Negative;0;"_s, 3, false, 0, {-5, -5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A zone can be parsed on its own, without a graph.
        TZone zone(nullptr, c.line);
        EXPECT_EQ(zone.PointCount(), c.points);
        EXPECT_EQ(zone.IsMalformed(), c.malformed);
        EXPECT_EQ(zone.IsSea(), c.sea);
        EXPECT_EQ(zone.Center(), c.center);
    }
    // A zone line without any outline does not crash.
    TZone empty(nullptr, u";Nowhere;0;"_s);
    EXPECT_EQ(empty.PointCount(), 0);
    EXPECT_TRUE(empty.IsMalformed());
    EXPECT_FALSE(empty.Region().Contains(0, 0));
}

TEST(ZoneTest, SameEdgeComparesEndPointsEitherWay)
{
    // Two outlines drawn in the same direction run along a shared border in opposite directions:
    // the square at (0,0) has the edge (10,0) to (10,10), its right neighbour (10,10) to (10,0).
    const std::pair<QPoint, QPoint> e{{0, 0}, {5, 5}};
    EXPECT_TRUE(SameEdge(e, {{0, 0}, {5, 5}}));
    EXPECT_TRUE(SameEdge(e, {{5, 5}, {0, 0}}));
    EXPECT_FALSE(SameEdge(e, {{0, 0}, {5, 6}}));
    // Both ends of the second edge occur in the first, but the edges still differ; each end needs
    // its own partner.
    EXPECT_FALSE(SameEdge(e, {{0, 0}, {0, 0}}));
}

TEST(PointListTest, GetReturnsACopyAndClearOnEmptyDoesNothing)
{
    TPointList list;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add({1, 2});
    list.Add({3, 4});
    QPoint p = list.Get(0);
    p.setX(99);
    EXPECT_EQ(list.Get(0), QPoint(1, 2));
    // Later points move down, so the second point is now at 0 and index 1 is out of range.
    list.Delete(0);
    EXPECT_EQ(list.Get(0), QPoint(3, 4));
    EXPECT_THROW(list.Get(1), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ZoneGraphTest, LinksComeFirstThenTheOneWayNeighbourField)
{
    TZoneGraph graph;
    graph.AddZoneLine(Square(0, 0, u"A"_s, 0, u"1"_s));
    graph.AddZoneLine(Square(10, 0, u"B"_s, 0));
    graph.AddZoneLine(Square(20, 0, u"C"_s, 0, u"0#1#"_s));
    graph.AddLinkLine(u"0,1"_s);
    graph.AddLinkLine(u"2,0"_s);
    // The fields are read only now, when the zones they name exist; A's field names B, which was
    // added after it.
    graph.ResolveNeighbors();
    // A gets 1 and 2 from the two links, then 1 again from its field: duplicates are kept. A link
    // enters both zones, but a field only its own zone, so B does not list C although C names B. B
    // and C also share a border, which alone makes no neighbours.
    EXPECT_EQ(NeighborPositions(graph, 0), (QList<int>{1, 2, 1}));
    EXPECT_EQ(NeighborPositions(graph, 1), (QList<int>{0}));
    EXPECT_EQ(NeighborPositions(graph, 2), (QList<int>{0, 0, 1}));
    ASSERT_EQ(graph.LinkCount(), 2);
    // A link keeps its ends in the order written, "2,0".
    EXPECT_EQ(graph.Links(1).Zone1, graph.Zones(2));
    EXPECT_EQ(graph.Links(1).Zone2, graph.Zones(0));
    EXPECT_TRUE(graph.Zones(1)->IsNeighbor(graph.Zones(0)));
    EXPECT_FALSE(graph.Zones(1)->IsNeighbor(graph.Zones(2)));
}

TEST(ZoneGraphTest, BadNeighbourFieldsAndLinksRaise)
{
    // One '#' may end the list, but an empty entry before another '#' is an error, as is text that
    // is no whole number. With two zones the valid positions are 0 and 1, so 2 and -1 are refused.
    const struct { QString field; bool ok; int count; } fields[] = {
        {u""_s, true, 0}, {u"1"_s, true, 1}, {u"1#"_s, true, 1}, {u"1#0"_s, true, 2},
        {u"1##"_s, false, 0}, {u"1##0"_s, false, 0}, {u"#"_s, false, 0}, {u"x"_s, false, 0},
        {u"2"_s, false, 0}, {u"-1"_s, false, 0}, {u"1#1.5"_s, false, 0},
    };
    for (const auto &c : fields) {
        SCOPED_TRACE(c.field.toStdString());
        TZoneGraph graph;
        graph.AddZoneLine(Square(0, 0, u"A"_s, 0, c.field));
        graph.AddZoneLine(Square(10, 0, u"B"_s, 0));
        if (c.ok) {
            graph.ResolveNeighbors();
            EXPECT_EQ(graph.Zones(0)->NeighborCount(), c.count);
        } else {
            try {
                graph.ResolveNeighbors();
                ADD_FAILURE() << "no error raised";
            } catch (const EGraphError &e) {
                // The error carries the position of the zone whose field is bad.
                EXPECT_EQ(e.ZoneIndex(), 0);
            }
        }
    }
    TZoneGraph graph;
    graph.AddZoneLine(Square(0, 0, u"A"_s, 0));
    graph.AddZoneLine(Square(10, 0, u"B"_s, 0));
    // Unlike neighbour fields, links are checked as they are added, so both zones must already be
    // there.
    EXPECT_THROW(graph.AddLinkLine(u"0,2"_s), EBraskError);
    EXPECT_THROW(graph.AddLinkLine(u"-1,0"_s), EBraskError);
    graph.AddLinkLine(u"x,1"_s); // lenient: x reads as 0
    // The link works without ResolveNeighbors, and the two refused links have left nothing behind.
    EXPECT_EQ(NeighborPositions(graph, 0), QList<int>{1});
    EXPECT_EQ(graph.LinkCount(), 1);
}

// A small map: land L0 - L1 - L2 in a row, and L0 - S0 - S1 - L2 by sea.
class PathTest : public ::testing::Test
{
protected:
    // The links use the order of the zone lines: L0, L1 and L2 are 0 to 2, S0 and S1 are 3 and 4.
    // Island has no link and so cannot be reached. L1 is linked before S0, which fixes the order
    // in which the search meets them from L0.
    void SetUp() override
    {
        for (const QString &line : {Square(0, 0, u"L0"_s, 0), Square(10, 0, u"L1"_s, 0),
                                    Square(20, 0, u"L2"_s, 0), Square(0, 10, u"S0"_s, 1),
                                    Square(10, 10, u"S1"_s, 1), Square(30, 30, u"Island"_s, 0)})
            graph.AddZoneLine(line);
        for (const QString &link : {u"0,1"_s, u"1,2"_s, u"0,3"_s, u"3,4"_s, u"4,2"_s})
            graph.AddLinkLine(link);
        graph.ResolveNeighbors();
    }
    // The name must be one from SetUp: an unknown name gives position -1.
    TZone *Z(const QString &name) const { return graph.Zones(graph.ZoneIndexByName(name)); }
    TZoneGraph graph;
};

TEST_F(PathTest, DefaultStepCostsPreferLandAndChargeForChangingKind)
{
    graph.FindPath(Z(u"L0"_s), Z(u"L2"_s));
    EXPECT_EQ(Names(graph), (QStringList{u"L0"_s, u"L1"_s, u"L2"_s}));
    // Two land steps at 10 each; the way by sea would cost 1000 + 1 + 1000 = 2001.
    EXPECT_EQ(graph.PathTotalCost(), 20);

    graph.FindPath(Z(u"S0"_s), Z(u"L2"_s));
    EXPECT_EQ(Names(graph), (QStringList{u"S0"_s, u"S1"_s, u"L2"_s}));
    // One sea step and one landing: 1 + 1000. Going through L0 and L1 would cost 1000 + 10 + 10 =
    // 1020.
    EXPECT_EQ(graph.PathTotalCost(), 1001);

    const struct { const char16_t *a, *b; int cost; } steps[] = {
        {u"L0", u"L1", 10}, {u"S0", u"S1", 1}, {u"L0", u"S0", 1000}, {u"S0", u"L0", 1000}};
    for (const auto &s : steps)
        EXPECT_EQ(graph.StepCost(Z(QString::fromUtf16(s.a)), Z(QString::fromUtf16(s.b))), s.cost);
}

TEST_F(PathTest, LandThroughSeaBackToLandCostsTwoThousandPlusOnePerSeaStep)
{
    // Make the land route dear, so that the search takes the sea.
    graph.OnPathCost = [](TZoneGraph *, TZone *a, TZone *b, int &cost) {
        if (a->IsSea() != b->IsSea())
            cost = 1000;
        else
            cost = a->IsSea() ? 1 : 5000;
    };
    // By land the route now costs 2 * 5000 = 10000, by sea 1000 + 1 + 1000.
    graph.FindPath(Z(u"L0"_s), Z(u"L2"_s));
    EXPECT_EQ(Names(graph), (QStringList{u"L0"_s, u"S0"_s, u"S1"_s, u"L2"_s}));
    EXPECT_EQ(graph.PathTotalCost(), 2001);
    // Dropping the callback does not search again: the default costs would choose the land route
    // at 20, but the path found above stands.
    graph.OnPathCost = nullptr;
    EXPECT_EQ(graph.PathTotalCost(), 2001); // the default costs agree on this path
}

TEST_F(PathTest, StartEqualsGoalAndUnreachableGoal)
{
    // The path to the start itself is that one zone, with no step to pay for.
    graph.FindPath(Z(u"L1"_s), Z(u"L1"_s));
    EXPECT_EQ(Names(graph), QStringList{u"L1"_s});
    EXPECT_EQ(graph.PathTotalCost(), 0);

    graph.FindPath(Z(u"L0"_s), Z(u"Island"_s));
    EXPECT_EQ(graph.PathCount(), 0);
    // The total is 0 here as well as for start equal to goal, so only PathCount tells an
    // unreachable goal from a free path.
    EXPECT_EQ(graph.PathTotalCost(), 0);
    // The largest 32-bit int is the label of a zone the search has not reached.
    EXPECT_EQ(graph.PathCost(Z(u"Island"_s)), 2147483647);

    // A later search starts afresh.
    graph.FindPath(Z(u"L2"_s), Z(u"L0"_s));
    EXPECT_EQ(Names(graph), (QStringList{u"L2"_s, u"L1"_s, u"L0"_s}));
}

TEST_F(PathTest, ACheaperRouteFoundLaterRequeuesAnExpandedZone)
{
    // First in, first out: L2 is reached first through the dear step L0 > L1 and expanded,
    // then found cheaper by sea; it must be queued again and keep the cheaper label.
    graph.OnPathCost = [](TZoneGraph *, TZone *a, TZone *b, int &cost) {
        const QString step = a->Name() + u">"_s + b->Name();
        // L2 is first labelled 100 + 1 = 101 through L1, then 2 + 2 + 2 = 6 by sea. Without
        // queuing it again, zones behind it would keep costs built on 101.
        cost = step == u"L0>L1"_s ? 100 : step == u"L1>L2"_s ? 1 : 2;
    };
    graph.FindPath(Z(u"L0"_s), Z(u"L2"_s));
    EXPECT_EQ(Names(graph), (QStringList{u"L0"_s, u"S0"_s, u"S1"_s, u"L2"_s}));
    EXPECT_EQ(graph.PathTotalCost(), 6);
    EXPECT_EQ(graph.PathCost(Z(u"L2"_s)), 6);
    EXPECT_EQ(graph.PathState(Z(u"L0"_s)), 2);
}

TEST_F(PathTest, EqualTotalsKeepTheFirstPredecessor)
{
    // With every step at 1, a total is simply the number of steps.
    graph.OnPathCost = [](TZoneGraph *, TZone *, TZone *, int &cost) { cost = 1; };
    // L0 reaches L2 in two steps through L1 (linked first) and in three by sea.
    graph.FindPath(Z(u"L0"_s), Z(u"L2"_s));
    EXPECT_EQ(Names(graph), (QStringList{u"L0"_s, u"L1"_s, u"L2"_s}));
    // S0 reaches L1 through L0 or through S1 > L2: both two steps; L0 comes first.
    graph.FindPath(Z(u"S0"_s), Z(u"L1"_s));
    EXPECT_EQ(Names(graph), (QStringList{u"S0"_s, u"L0"_s, u"L1"_s}));
}

TEST_F(PathTest, ClearGraphFreesEverythingAndTellsHolders)
{
    int told = 0;
    QObject::connect(&graph, &TZoneGraph::GraphClearing, [&] { ++told; });
    // Leaves a path behind, so that clearing has one to drop along with the zones and links.
    graph.FindPath(Z(u"L0"_s), Z(u"L2"_s));
    graph.ClearGraph();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(graph.ZoneCount(), 0);
    EXPECT_EQ(graph.LinkCount(), 0);
    EXPECT_EQ(graph.PathCount(), 0);
    EXPECT_EQ(graph.ZoneIndexByName(u"L0"_s), -1);
    graph.ClearGraph(); // nothing to free: holders are not told again
    EXPECT_EQ(told, 1);
}

TEST(ZoneGraphTest, NameLookupFindsTheFirstZoneAndFollowsRenames)
{
    TZoneGraph graph;
    graph.AddZoneLine(Square(0, 0, u"Twin"_s, 0));
    graph.AddZoneLine(Square(10, 0, u"Twin"_s, 0));
    graph.AddZoneLine(Square(20, 0, u"Other"_s, 0));
    EXPECT_EQ(graph.ZoneIndexByName(u"Twin"_s), 0);
    // Lookup is case-sensitive.
    EXPECT_EQ(graph.ZoneIndexByName(u"twin"_s), -1);
    // The rename goes to the zone, not the graph, yet lookup must follow: the second zone becomes
    // the first "Twin".
    graph.Zones(0)->SetName(u"Renamed"_s);
    EXPECT_EQ(graph.ZoneIndexByName(u"Twin"_s), 1);
    EXPECT_EQ(graph.ZoneIndexByName(u"Renamed"_s), 0);
}

// The first zone of a name takes the scenario's record of that name; later ones are reported.
TEST(ZoneGraphTest, OnlyTheFirstZoneOfANameIsItsFirst)
{
    TZoneGraph graph;
    graph.AddZoneLine(Square(0, 0, u"A"_s, 0));
    graph.AddZoneLine(Square(10, 0, u"Twin"_s, 0));
    graph.AddZoneLine(Square(20, 0, u"Twin"_s, 0));
    graph.AddZoneLine(Square(30, 0, u"Ab"_s, 0));
    // Only the second "Twin" is not the first of its name. "Ab" merely begins like "A" and counts
    // as a name of its own.
    const bool first[] = {true, true, false, true};
    for (int i = 0; i < graph.ZoneCount(); ++i)
        EXPECT_EQ(graph.IsFirstOfName(i), first[i]) << i;
    EXPECT_EQ(graph.ZoneIndexByName(u"Ab"_s), 3);
    EXPECT_EQ(graph.ZoneIndexByName(QString()), -1);
    // A rename is seen by the next lookup.
    graph.Zones(1)->SetName(u"Single"_s);
    // With the earlier "Twin" renamed, the one at position 2 moves up to be the first.
    EXPECT_TRUE(graph.IsFirstOfName(2));
    EXPECT_EQ(graph.ZoneIndexByName(u"Twin"_s), 2);
}

TEST(ZoneGraphTest, TheZoneFactoryMakesTheZones)
{
    // Adds nothing to TZone; its type alone lets the cast below show who made the zone.
    struct Marked : TZone
    {
        using TZone::TZone;
    };
    TZoneGraph graph;
    QString seen;
    // The factory gets the graph and the unparsed line, and passes ownership of the new zone to
    // the graph, which hands out a plain pointer.
    graph.OnCreateZone = [&](TZoneGraph *sender, const QString &s) -> std::unique_ptr<TZone> {
        EXPECT_EQ(sender, &graph);
        seen = s;
        return std::make_unique<Marked>(sender, s);
    };
    TZone *zone = graph.AddZoneLine(Square(0, 0, u"A"_s, 0));
    EXPECT_EQ(seen, Square(0, 0, u"A"_s, 0));
    EXPECT_NE(dynamic_cast<Marked *>(zone), nullptr);
    EXPECT_EQ(zone->Surface(), &graph);
}

TEST(ZoneGraphTest, PositionsAndPathLabelsFollowZonesThatComeAndGo)
{
    TZoneGraph graph;
    for (int i = 0; i < 4; ++i)
        graph.AddZoneLine(Square(i * 10, 0, u"Z%1"_s.arg(i), 0));
    graph.SetLinks({{0, 1}, {1, 2}, {2, 3}});
    // Kept as pointers, because positions shift when a zone is taken out or put in.
    TZone *z0 = graph.Zones(0);
    TZone *z3 = graph.Zones(3);
    graph.FindPath(z0, z3);
    ASSERT_EQ(graph.PathCount(), 4);
    // Three land steps at the default cost of 10.
    EXPECT_EQ(graph.PathCost(z3), 30);
    EXPECT_EQ(graph.PathPrevious(z3), graph.Zones(2));
    EXPECT_EQ(graph.PathPrevious(z0), nullptr);

    // Ownership passes to the caller. The zones behind it close the gap, so z3 moves from position
    // 3 to 2, and the taken zone has none.
    std::unique_ptr<TZone> taken = graph.TakeZone(1);
    EXPECT_EQ(graph.IndexOf(taken.get()), -1);
    EXPECT_EQ(graph.IndexOf(z3), 2);
    // The labels were those of the zones as they stood.
    EXPECT_EQ(graph.PathCost(z3), 2147483647);
    // The cleared label is the unreached cost with state 0 and no predecessor.
    EXPECT_EQ(graph.PathState(z3), 0);
    EXPECT_EQ(graph.PathPrevious(z3), nullptr);

    // The graph owns the zone again, at the front, and the others move up by one.
    TZone *back = graph.InsertZone(0, std::move(taken));
    for (int i = 0; i < graph.ZoneCount(); ++i)
        EXPECT_EQ(graph.IndexOf(graph.Zones(i)), i);
    EXPECT_EQ(graph.IndexOf(back), 0);

    // A zone of another graph has no place in this one, whatever place it has in its own.
    TZoneGraph other;
    other.AddZoneLine(Square(0, 0, u"O0"_s, 0));
    other.AddZoneLine(Square(10, 0, u"O1"_s, 0));
    EXPECT_EQ(graph.IndexOf(other.Zones(1)), -1);
    EXPECT_EQ(graph.IndexOf(nullptr), -1);
    // A goal from another graph gives an empty path and no error.
    graph.FindPath(back, other.Zones(1));
    EXPECT_EQ(graph.PathCount(), 0);
}

} // namespace
