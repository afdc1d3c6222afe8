#include "map/PolygonRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(PolygonRegionTest, LeftAndTopEdgesInsideRightAndBottomOutside)
{
    const TPolygonRegion square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const struct { int x, y; bool inside; } cases[] = {
        {0, 0, true}, {9, 9, true}, {5, 0, true}, {0, 5, true},
        {10, 5, false}, {5, 10, false}, {10, 10, false}, {-1, 5, false}, {5, -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(square.Contains(c.x, c.y), c.inside);
    }
    // The same outline walked the other way round is the same region.
    const TPolygonRegion reversed({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    for (const auto &c : cases)
        EXPECT_EQ(reversed.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(PolygonRegionTest, EvenOddRuleLeavesTheOverlapOfASelfCrossingOutlineOut)
{
    // A five-pointed star drawn in one stroke: its centre pentagon is crossed twice.
    const TPolygonRegion star({{50, 0}, {79, 90}, {2, 34}, {97, 34}, {20, 90}});
    EXPECT_FALSE(star.Contains(50, 50)); // centre
    EXPECT_TRUE(star.Contains(50, 10));  // top point
    EXPECT_TRUE(star.Contains(10, 36));  // left point
    EXPECT_FALSE(star.Contains(0, 0));

    // An outer ring and an inner ring joined by a seam: the hole is outside.
    const TPolygonRegion ring({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0},
                               {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}});
    EXPECT_TRUE(ring.Contains(5, 15));
    EXPECT_FALSE(ring.Contains(15, 15));
    EXPECT_TRUE(ring.Contains(25, 15));
}

TEST(PolygonRegionTest, OutlinesSpanningTheWholeIntegerRange)
{
    const int lo = -2147483647 - 1;
    const int hi = 2147483647;
    // The slanted edge runs from (0, lo) to (lo, hi): at row 0 it passes x = lo / 2.
    const TPolygonRegion triangle({{lo, lo}, {0, lo}, {lo, hi}});
    EXPECT_TRUE(triangle.Contains(lo, 0));
    EXPECT_TRUE(triangle.Contains(lo / 2 - 1000, 0));
    EXPECT_FALSE(triangle.Contains(-1000, 0));
    EXPECT_FALSE(triangle.Contains(hi, 0));
    EXPECT_TRUE(triangle.Contains(-1, lo));
    EXPECT_FALSE(triangle.Contains(lo, hi));
}

TEST(PolygonRegionTest, TooFewPointsMakeAnEmptyRegion)
{
    for (const std::vector<QPoint> &points : {std::vector<QPoint>{}, std::vector<QPoint>{{1, 1}},
                                              std::vector<QPoint>{{0, 0}, {10, 10}}}) {
        const TPolygonRegion region(points);
        EXPECT_TRUE(region.IsEmpty());
        EXPECT_FALSE(region.Contains(0, 0));
        EXPECT_FALSE(region.Contains(5, 5));
    }
}

TEST(PolygonRegionTest, RowSpansAgreeWithContains)
{
    const TPolygonRegion triangle({{0, 0}, {20, 0}, {0, 20}});
    for (int y = -1; y <= 21; ++y) {
        std::vector<bool> fromSpans(24, false);
        for (const auto &[first, last] : triangle.RowSpans(y))
            for (int x = first; x < last; ++x)
                fromSpans[size_t(x + 1)] = true;
        for (int x = -1; x <= 22; ++x)
            EXPECT_EQ(triangle.Contains(x, y), fromSpans[size_t(x + 1)]) << x << "," << y;
    }
}

TEST(PolygonRegionTest, AnOutlineRegionAnswersAsTheRegionMadeFromItsPoints)
{
    const int lo = -2147483647 - 1;
    const int hi = 2147483647;
    const std::vector<std::vector<QPoint>> outlines = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 10}, {10, 10}, {10, 0}, {0, 0}},
        {{50, 0}, {79, 90}, {2, 34}, {97, 34}, {20, 90}},
        {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}},
        {{3, 0}, {17, 5}, {9, 5}, {20, 40}, {0, 22}},     // a horizontal edge inside the outline
        {{0, 5}, {40, 5}, {20, 5}},                       // all edges horizontal
        {{0, 0}, {10, 10}},                               // too few points
        {{lo, lo}, {0, lo}, {lo, hi}},
    };
    for (const std::vector<QPoint> &points : outlines) {
        SCOPED_TRACE(testing::Message() << "outline of " << points.size() << " points from " << points.front().x()
                                        << "," << points.front().y());
        const TPolygonRegion made(points);
        const TOutlineRegion outline(points);
        EXPECT_EQ(outline.IsEmpty(), made.IsEmpty());
        // The rows of the vertices, those beside them and the ends of the range, where an
        // edge starts or stops counting.
        std::vector<int> rows = {lo, lo + 1, -1, 0, hi - 1, hi};
        for (const QPoint &p : points)
            for (int d = -1; d <= 1; ++d)
                rows.push_back(int(std::clamp<qint64>(qint64(p.y()) + d, lo, hi)));
        for (int y = -2; y <= 100; y += 3)
            rows.push_back(y);
        for (const int y : rows) {
            EXPECT_EQ(outline.RowSpans(y), made.RowSpans(y)) << "row " << y;
            for (const int x : {lo, -1, 0, 1, 2, 5, 9, 10, 15, 20, 25, 30, 49, 50, 79, 97, 100, hi})
                EXPECT_EQ(outline.Contains(x, y), made.Contains(x, y)) << x << "," << y;
        }
    }
}

} // namespace
