// Shared borders found from outlines: nodes where three zones meet, an island's closed coast,
// a zone that holds a hole (and an empty lake) through cuts.
#include "map/MapSet.h"
#include "map/SharedBorders.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using TPoints = std::vector<QPoint>;

// A and B side by side over C, which holds the point where the three meet; apart from them a
// sea S around the island I, joined to the island's hole and to an empty lake by cuts.
std::vector<TPoints> Fixture()
{
    return {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},                                  // 0 A
        {{10, 0}, {20, 0}, {20, 10}, {10, 10}},                                // 1 B
        {{0, 10}, {10, 10}, {20, 10}, {20, 20}, {0, 20}},                      // 2 C
        {{30, 0}, {60, 0}, {60, 30}, {30, 30}, {30, 0},                        // 3 S: outer ring,
         {40, 10}, {50, 10}, {50, 20}, {40, 20}, {40, 10},                     //   the island's hole,
         {30, 0}, {32, 22}, {36, 22}, {36, 26}, {32, 26}, {32, 22}},           //   the lake
        {{50, 20}, {40, 20}, {40, 10}, {50, 10}},                              // 4 I
    };
}

std::optional<TSharedBorders::TArc> OnlyArc(const TSharedBorders &borders, int a, int b)
{
    const std::vector<int> arcs = borders.SharedArcs(a, b);
    EXPECT_EQ(arcs.size(), 1u) << a << " " << b;
    return arcs.empty() ? std::nullopt : std::optional(borders.Arc(arcs[0]));
}

TEST(SharedBorders, ThreeZonesMeetAtANodeAndEachPairSharesOneArc)
{
    const std::vector<TPoints> outlines = Fixture();
    const TSharedBorders borders(outlines);
    EXPECT_EQ(borders.NeighbourPairs(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}, {3, 4}}));
    // Each arc runs the way its first zone's outline does, whichever order the pair is asked in.
    const struct { int a, b; TPoints points; } shared[] = {
        {1, 0, {{10, 0}, {10, 10}}},
        {0, 2, {{10, 10}, {0, 10}}},
        {2, 1, {{20, 10}, {10, 10}}}, // B and C hold the edge in opposite directions
    };
    for (const auto &c : shared) {
        SCOPED_TRACE(testing::Message() << c.a << "-" << c.b);
        const std::optional<TSharedBorders::TArc> arc = OnlyArc(borders, c.a, c.b);
        ASSERT_TRUE(arc);
        EXPECT_EQ(arc->Points, c.points);
        EXPECT_FALSE(arc->Closed);
        EXPECT_EQ(arc->Zones, (std::vector<int>{std::min(c.a, c.b), std::max(c.a, c.b)}));
    }
    EXPECT_TRUE(borders.SharedArcs(0, 3).empty());
    EXPECT_TRUE(borders.SharedArcs(2, 2).empty());

    // Where three meet (the outside counts) is a node; a corner with the outside on one side
    // only is not: A's coast runs round its corner from node to node.
    for (const QPoint node : {QPoint(10, 10), QPoint(10, 0), QPoint(0, 10), QPoint(20, 10)})
        EXPECT_TRUE(borders.IsNode(node)) << node.x() << "," << node.y();
    for (const QPoint plain : {QPoint(0, 0), QPoint(20, 20), QPoint(99, 99)})
        EXPECT_FALSE(borders.IsNode(plain)) << plain.x() << "," << plain.y();
    bool coastFound = false;
    for (const TSharedBorders::TArc &arc : borders.Arcs())
        if (arc.Zones == std::vector<int>{TSharedBorders::kOutside, 0}) {
            EXPECT_EQ(arc.Points, (TPoints{{0, 10}, {0, 0}, {10, 0}}));
            coastFound = true;
        }
    EXPECT_TRUE(coastFound);

    EXPECT_EQ(borders.ZonesAt({10, 10}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(borders.ZonesAt({20, 0}), (std::vector<int>{1}));
    EXPECT_TRUE(borders.ZonesAt({5, 5}).empty());
}

TEST(SharedBorders, AnIslandIsOneClosedArcAndAHolesCutIsNoBorder)
{
    const std::vector<TPoints> outlines = Fixture();
    const TSharedBorders borders(outlines);
    const std::optional<TSharedBorders::TArc> coast = OnlyArc(borders, 4, 3);
    ASSERT_TRUE(coast);
    EXPECT_TRUE(coast->Closed);
    // From its smallest point, the way the sea's outline goes round the hole.
    EXPECT_EQ(coast->Points, (TPoints{{40, 10}, {50, 10}, {50, 20}, {40, 20}, {40, 10}}));
    EXPECT_FALSE(borders.IsNode({40, 10}));
    EXPECT_EQ(borders.ZonesAt({40, 10}), (std::vector<int>{3, 4}));

    // The sea's outer ring and the empty lake are closed arcs against the outside; the cuts,
    // which the sea walks twice, belong to no arc.
    std::vector<TPoints> outside;
    for (const TSharedBorders::TArc &arc : borders.Arcs())
        if (arc.Zones == std::vector<int>{TSharedBorders::kOutside, 3}) {
            EXPECT_TRUE(arc.Closed);
            outside.push_back(arc.Points);
        }
    EXPECT_EQ(outside, (std::vector<TPoints>{{{30, 0}, {60, 0}, {60, 30}, {30, 30}, {30, 0}},
                                             {{32, 22}, {36, 22}, {36, 26}, {32, 26}, {32, 22}}}));
    EXPECT_FALSE(borders.IsNode({30, 0}));
    for (const TSharedBorders::TArc &arc : borders.Arcs())
        for (size_t i = 0; i + 1 < arc.Points.size(); ++i) {
            const std::pair<QPoint, QPoint> edge{arc.Points[i], arc.Points[i + 1]};
            EXPECT_FALSE(edge == std::pair(QPoint(30, 0), QPoint(40, 10)) || edge == std::pair(QPoint(40, 10), QPoint(30, 0)));
        }

    // Every border edge lies in exactly one arc: A, B and C have 10 edges among them, the sea
    // 12 besides its cuts, and the island's 4 are the sea's.
    size_t edges = 0;
    for (const TSharedBorders::TArc &arc : borders.Arcs())
        edges += arc.Points.size() - 1;
    EXPECT_EQ(edges, 22u);
}

TEST(SharedBorders, AMapSetsZonesAreNumberedInMapOrder)
{
    const TMapSet set = TMapSet::Parse("Note\r\nZone=0,0,4,0,4,4;A;0;\r\nBitmap=x.bmp\r\nZone=4,4,4,0,8,0;B;0;\r\n");
    const TSharedBorders borders = TSharedBorders::OfMapSet(set);
    EXPECT_EQ(borders.NeighbourPairs(), (std::vector<std::pair<int, int>>{{0, 1}}));
    const std::vector<int> arcs = borders.SharedArcs(0, 1);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(borders.Arcs()[size_t(arcs[0])].Points, (TPoints{{4, 0}, {4, 4}}));
}

// The pairs found from the edges alone are those of the arcs: on the fixture (nodes, an
// island, a hole and a lake joined by cuts), and with zones that overlap, so that an edge
// has three zones on its sides, and one that holds a cut twice over.
TEST(SharedBorders, ThePairsOfTheEdgesAloneAreThoseOfTheArcs)
{
    std::vector<std::vector<TPoints>> maps{Fixture()};
    maps.push_back({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 5}}, {{10, 0}, {0, 0}, {5, -5}}});
    maps.push_back({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 5}, {0, 0}, {5, 5}}, {{0, 0}, {0, 10}, {-5, 5}}});
    for (const std::vector<TPoints> &outlines : maps) {
        QByteArray text;
        for (size_t z = 0; z < outlines.size(); ++z) {
            QByteArrayList coordinates;
            for (const QPoint p : outlines[z])
                coordinates << QByteArray::number(p.x()) << QByteArray::number(p.y());
            text += "Zone=" + coordinates.join(',') + ";Z" + QByteArray::number(qulonglong(z)) + ";0;\r\n";
        }
        const TMapSet set = TMapSet::Parse(text);
        const std::vector<std::pair<int, int>> pairs = TSharedBorders::OfMapSet(set).NeighbourPairs();
        EXPECT_FALSE(pairs.empty());
        EXPECT_EQ(TSharedBorders::NeighbourPairsOf(set), pairs) << text.toStdString();
    }
}

} // namespace
