#include "map/ZoneGraph.h"
#include "map/ZoneHitIndex.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The hit test as the map defines it: the first zone in map order whose bounds (right and
// bottom exclusive) and region hold the point.
const TZone *FirstZoneByWalk(const TZoneGraph &graph, int x, int y)
{
    for (int i = 0; i < graph.ZoneCount(); ++i) {
        const TZone *zone = graph.Zones(i);
        const TBounds &b = zone->Bounds();
        if (x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom && zone->Region().Contains(x, y))
            return zone;
    }
    return nullptr;
}

QString NameAt(const TZoneHitIndex &index, const TZoneGraph &graph, int x, int y)
{
    const TZone *zone = index.ZoneAt(graph, x, y);
    return zone ? zone->Name() : QString();
}

// A small map whose zones overlap, nest, cross themselves, lie left of and above the origin,
// and include outlines that no point can hit (a line, a single point).
struct SmallMap
{
    SmallMap()
    {
        for (const QString &line : {
                 u"0,0,100,0,100,80,0,80;Alpha;0;"_s,              // 0..100 x 0..80
                 u"100,0,200,0,200,80,100,80;Beta;0;"_s,           // shares Alpha's right edge
                 u"50,0,150,0,150,80,50,80;Gamma;0;"_s,            // under Alpha and Beta
                 u"20,20,40,20,40,40,20,40;Inner;0;"_s,            // inside Alpha, later in order
                 u"0,100,60,160,0,160;Wedge;1;"_s,                 // a triangle below Alpha
                 u"120,100,180,160,120,160,180,100;Bowtie;0;"_s,   // crosses itself
                 u"-50,-40,-10,-40,-10,-5,-50,-5;Northwest;0;"_s,  // left of and above the origin
                 u"10,200,90,200;Line;0;"_s,                       // no rows
                 u"70,170;Point;0;"_s,                             // no columns, no rows
                 u"-20,90,220,90,220,95,-20,95;Strip;0;"_s,        // across the whole map
             })
            graph.AddZoneLine(line);
        index.Build(graph);
    }
    TZoneGraph graph;
    TZoneHitIndex index;
};

TEST(ZoneHitIndex, FindsTheFirstZoneInMapOrderAtEdgesOverlapsAndOutside)
{
    const SmallMap map;
    const struct
    {
        int x, y;
        const char *zone;
    } cases[] = {
        {0, 0, "Alpha"},       {99, 79, "Alpha"},     {60, 10, "Alpha"},    // Gamma lies under Alpha
        {100, 0, "Beta"},      {149, 40, "Beta"},     {199, 79, "Beta"},    // Alpha's right edge is outside it
        {200, 40, nullptr},    {120, 80, nullptr},    {100, 80, nullptr},   // right and bottom edges
        {30, 30, "Alpha"},     {-1, 10, nullptr},     {10, -1, nullptr},    // Inner comes after Alpha
        {1, 158, "Wedge"},     {58, 159, "Wedge"},    {50, 110, nullptr},   // above the wedge's slope
        {130, 105, "Bowtie"},  {150, 155, "Bowtie"},  {122, 115, nullptr},  // beside the crossing
        {-50, -40, "Northwest"}, {-11, -6, "Northwest"}, {-10, -20, nullptr},
        {50, 200, nullptr},    {70, 170, nullptr},                          // outlines without area
        {-20, 90, "Strip"},    {219, 94, "Strip"},    {219, 95, nullptr},   {-21, 92, nullptr},
        {0, INT_MIN, nullptr}, {INT_MAX, INT_MAX, nullptr}, {100, 1000000, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(NameAt(map.index, map.graph, c.x, c.y), c.zone ? QString::fromLatin1(c.zone) : QString());
    }
}

TEST(ZoneHitIndex, AgreesWithAWalkOverEveryZoneAtEveryPointOfTheMap)
{
    const SmallMap map;
    for (int y = -45; y < 215; ++y)
        for (int x = -55; x < 225; ++x)
            ASSERT_EQ(map.index.ZoneAt(map.graph, x, y), FirstZoneByWalk(map.graph, x, y)) << x << "," << y;
}

TEST(ZoneHitIndex, ZonesAddedAfterTheIndexAndAGraphEmptiedSinceAreStillWalked)
{
    SmallMap map;
    // A zone added later, under Alpha and over empty ground.
    map.graph.AddZoneLine(u"90,60,130,60,130,99,90,99;Late;0;"_s);
    EXPECT_EQ(NameAt(map.index, map.graph, 95, 70), u"Alpha"_s);
    EXPECT_EQ(NameAt(map.index, map.graph, 110, 96), u"Late"_s);
    // An emptied graph refilled with fewer zones than were indexed.
    map.graph.ClearGraph();
    map.graph.AddZoneLine(u"0,0,10,0,10,10,0,10;Small;0;"_s);
    EXPECT_EQ(NameAt(map.index, map.graph, 5, 5), u"Small"_s);
    EXPECT_EQ(NameAt(map.index, map.graph, 50, 50), QString());

    TZoneHitIndex empty;
    empty.Build(map.graph);
    empty.Clear();
    EXPECT_EQ(empty.EntryCount(), 0);
    EXPECT_EQ(NameAt(empty, map.graph, 5, 5), u"Small"_s);
}

TEST(ZoneHitIndex, SizeFollowsTheZonesNotTheirCoordinates)
{
    // The same staggered columns, from a few hundred rows tall to nearly the whole 32-bit
    // range: the index is the same, with a few entries per zone.
    const int zones = 2000;
    qsizetype entries = -1, bytes = -1;
    for (const int scale : {1, 40000, 5000000}) {
        SCOPED_TRACE(scale);
        // Tops at 2 k and bottoms at 400 - j times the scale keep their order at every scale.
        auto top = [scale](int i) { return 2 * (i % 97) * scale; };
        auto bottom = [scale](int i) { return (400 - i % 89) * scale; };
        TZoneGraph graph;
        for (int i = 0; i < zones; ++i) {
            const int x = 6 * i;
            graph.AddZoneLine(u"%1,%3,%2,%3,%2,%4,%1,%4;Z%5;0;"_s.arg(x).arg(x + 4).arg(top(i)).arg(bottom(i)).arg(i));
        }
        TZoneHitIndex index;
        index.Build(graph);
        if (entries < 0) {
            entries = index.EntryCount();
            bytes = index.MemoryBytes();
        }
        EXPECT_EQ(index.EntryCount(), entries);
        EXPECT_EQ(index.MemoryBytes(), bytes);
        EXPECT_LE(index.EntryCount(), 24 * zones);
        EXPECT_LE(index.MemoryBytes(), 200 * zones);
        for (const int i : {0, 96, 97, 1999}) {
            const int x = 6 * i + 2;
            EXPECT_EQ(index.ZoneAt(graph, x, top(i)), graph.Zones(i)) << i;
            EXPECT_EQ(index.ZoneAt(graph, x, bottom(i) - 1), graph.Zones(i)) << i;
            EXPECT_EQ(index.ZoneAt(graph, x, bottom(i)), nullptr) << i;
            EXPECT_EQ(index.ZoneAt(graph, x + 3, top(i)), nullptr) << i; // between two columns
        }
    }
}

} // namespace

namespace {

// Outlines edited after the index was built: a zone that grows into rows and columns its old
// bounds did not reach is found there, one that shrank is no longer found where it was, and
// the first zone in map order still wins, as a walk of the edited zones finds them.
TEST(ZoneHitIndexEdits, AnEditedOutlineIsFoundWhereItIsNow)
{
    TZoneGraph graph;
    graph.AddZoneLine(u"0,0,10,0,10,10,0,10;A;0;"_s);
    graph.AddZoneLine(u"10,0,20,0,20,10,10,10;B;0;"_s);
    graph.AddZoneLine(u"0,10,20,10,20,20,0,20;C;0;"_s);
    TZoneHitIndex index;
    index.Build(graph);
    // A's lower corners move down into C: A comes first in map order there.
    graph.SetZoneOutline(graph.Zones(0), {{0, 0}, {10, 0}, {10, 15}, {0, 15}});
    index.ZoneMoved(0);
    // B shrinks to its top half.
    graph.SetZoneOutline(graph.Zones(1), {{10, 0}, {20, 0}, {20, 5}, {10, 5}});
    index.ZoneMoved(1);
    EXPECT_EQ(index.MovedCount(), 2);
    const struct
    {
        int x, y;
        const char *zone;
    } cases[] = {{5, 12, "A"}, {5, 5, "A"}, {15, 2, "B"}, {15, 7, ""}, {15, 12, "C"}, {5, 17, "C"}};
    for (const auto &c : cases) {
        EXPECT_EQ(NameAt(index, graph, c.x, c.y), QString::fromLatin1(c.zone)) << c.x << "," << c.y;
        const TZone *walked = FirstZoneByWalk(graph, c.x, c.y);
        EXPECT_EQ(walked ? walked->Name() : QString(), QString::fromLatin1(c.zone));
    }
    index.Build(graph);
    EXPECT_EQ(index.MovedCount(), 0);
    EXPECT_EQ(NameAt(index, graph, 5, 12), u"A"_s);
}

} // namespace
