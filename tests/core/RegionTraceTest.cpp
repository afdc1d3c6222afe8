// Outlines traced from small region pictures: every pixel in exactly its own area by the
// even-odd rule, neighbours' outlines holding the same edges, neighbours exactly the areas
// that share a pixel edge, and no outline crossing itself or another after simplifying.
#include "map/RegionTrace.h"
#include "map/SharedBorders.h"
#include "tools/generator/RegionPicture.h"

#include "QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <cstring>
#include <map>

void PrintTo(QPoint p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}

namespace {

std::string Text(QPoint p)
{
    return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
}

// A picture drawn in letters, one letter a colour.
QImage Picture(const std::vector<const char *> &rows)
{
    QImage picture(int(strlen(rows[0])), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, RegionColour(rows[size_t(y)][x]));
    return picture;
}

QImage Noise(QSize size, int colours, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, RegionColour(int(random.bounded(colours))));
    return picture;
}

// The areas as the test finds them on its own: pixels of one colour joined through their
// sides, numbered in reading order of their first pixels.
std::vector<int> Areas(const QImage &picture)
{
    const int w = picture.width();
    const int h = picture.height();
    std::vector<int> area(size_t(w * h), -1);
    int next = 0;
    for (int start = 0; start < w * h; ++start) {
        if (area[size_t(start)] >= 0)
            continue;
        std::vector<int> todo{start};
        area[size_t(start)] = next;
        while (!todo.empty()) {
            const int p = todo.back();
            todo.pop_back();
            const int x = p % w, y = p / w;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto &q : around)
                if (q[0] >= 0 && q[0] < w && q[1] >= 0 && q[1] < h && area[size_t(q[1] * w + q[0])] < 0
                    && picture.pixel(q[0], q[1]) == picture.pixel(x, y)) {
                    area[size_t(q[1] * w + q[0])] = next;
                    todo.push_back(q[1] * w + q[0]);
                }
        }
        ++next;
    }
    return area;
}

// Pairs of areas with a pixel edge between them, and how many such edges each pair has.
std::map<std::pair<int, int>, int> SharedEdges(const QImage &picture, const std::vector<int> &area)
{
    std::map<std::pair<int, int>, int> edges;
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const int a = area[size_t(y * w + x)];
            if (x + 1 < w && area[size_t(y * w + x + 1)] != a)
                ++edges[std::minmax(a, area[size_t(y * w + x + 1)])];
            if (y + 1 < picture.height() && area[size_t((y + 1) * w + x)] != a)
                ++edges[std::minmax(a, area[size_t((y + 1) * w + x)])];
        }
    return edges;
}

// Even-odd: whether the point lies inside the outline (no outline passes through a pixel centre).
bool Inside(const std::vector<QPoint> &outline, double px, double py)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const QPointF a = outline[i], b = outline[j];
        if ((a.y() > py) != (b.y() > py) && px < a.x() + (py - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
            inside = !inside;
    }
    return inside;
}

double SignedArea(const std::vector<QPoint> &outline)
{
    double twice = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const QPoint a = outline[i], b = outline[(i + 1) % outline.size()];
        twice += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    return twice / 2;
}

qint64 Cross(QPoint o, QPoint a, QPoint b)
{
    return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
}

// Every segment of every outline against every other: a crossing of their insides, or an end
// of one on the inside of the other, is a fault.
void ExpectNoCrossing(const TTracedRegions &traced)
{
    struct Segment { QPoint a, b; int zone; };
    std::vector<Segment> segments;
    for (size_t z = 0; z < traced.Areas.size(); ++z) {
        const std::vector<QPoint> &o = traced.Areas[z].Outline;
        for (size_t i = 0; i < o.size(); ++i)
            segments.push_back({o[i], o[(i + 1) % o.size()], int(z)});
    }
    auto onInside = [](QPoint a, QPoint b, QPoint p) {
        return p != a && p != b && Cross(a, b, p) == 0 && std::min(a.x(), b.x()) <= p.x()
            && p.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
    };
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const Segment &s = segments[i], &t = segments[j];
            const qint64 o1 = Cross(s.a, s.b, t.a), o2 = Cross(s.a, s.b, t.b);
            const qint64 o3 = Cross(t.a, t.b, s.a), o4 = Cross(t.a, t.b, s.b);
            const bool crossing = ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
            const bool touching = onInside(s.a, s.b, t.a) || onInside(s.a, s.b, t.b) || onInside(t.a, t.b, s.a)
                               || onInside(t.a, t.b, s.b);
            ASSERT_FALSE(crossing || touching) << "zone " << s.zone << " " << Text(s.a) << "-" << Text(s.b) << " and zone "
                                               << t.zone << " " << Text(t.a) << "-" << Text(t.b);
        }
}

struct TraceCase
{
    const char *Name;
    QImage Regions;
};

std::vector<TraceCase> Cases()
{
    return {
        {"TwoHalves", Picture({"aaabbb", "aaabbb", "aaabbb"})},
        {"ThreeMeet", Picture({"aaaabbbb", "aaaabbbb", "cccccccc", "cccccccc"})},
        {"Lake", Picture({"aaaaaa", "abbbba", "abbbba", "aaaaaa"})},
        {"LakeWithIsland", Picture({"aaaaaaaa", "abbbbbba", "abbccbba", "abbccbba", "abbbbbba", "aaaaaaaa"})},
        {"TwoLakesOneAboveTheOther", Picture({"aaaaaaa", "aabbbaa", "aaaaaaa", "aacccaa", "aaaaaaa"})},
        {"LakeTouchingTheCoastAtACorner", Picture({"aaaa.", "aaaa.", "ab.a.", "aaaa.", "....."})},
        {"OneColourInTwoPieces", Picture({"aabbaa", "aabbaa", "aabbaa"})},
        {"CornerOnly", Picture({"aab", "aab", "bba"})},
        {"Checkerboard", Picture({"abab", "baba", "abab"})},
        {"DiagonalPinch", Picture({"aaaa", "a..a", "a.ab", "aab."})},
        {"Spiral", Picture({"aaaaaaa", "a.....a", "a.aaa.a", "a.a.a.a", "a.a...a", "a.aaaaa", "a......"})},
        {"OnePixel", Picture({"a"})},
        {"Noise", Noise({14, 11}, 3, 7)},
        {"Provinces", GenerateRegionPicture({60, 40}, 12, 3)},
    };
}

class RegionTrace : public ::testing::TestWithParam<TraceCase>
{
};

// At tolerance 0 the outlines give back the picture: every pixel centre lies inside exactly
// the outline of its own area, each outline holds exactly its area's pixels, and the shared
// borders found from the outlines alone are exactly the picture's: every pair of areas with a
// pixel edge between them, over the whole length of those edges.
TEST_P(RegionTrace, OutlinesAtToleranceZeroGiveBackEveryPixel)
{
    const QImage &picture = GetParam().Regions;
    const std::vector<int> area = Areas(picture);
    const TTracedRegions traced = TraceRegions(picture, 0);
    ASSERT_EQ(traced.Areas.size(), size_t(*std::max_element(area.begin(), area.end()) + 1));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            std::vector<int> holders;
            for (size_t z = 0; z < traced.Areas.size(); ++z)
                if (Inside(traced.Areas[z].Outline, x + 0.5, y + 0.5))
                    holders.push_back(int(z));
            EXPECT_EQ(holders, std::vector<int>{area[size_t(y * picture.width() + x)]}) << "pixel " << x << "," << y;
        }
    std::vector<std::vector<QPoint>> outlines;
    for (const TTracedArea &a : traced.Areas) {
        EXPECT_EQ(std::abs(SignedArea(a.Outline)), double(a.PixelCount));
        EXPECT_EQ(a.Outline.front(), a.FirstPixel) << "the outline starts at the area's top left corner";
        outlines.push_back(a.Outline);
    }

    const std::map<std::pair<int, int>, int> shared = SharedEdges(picture, area);
    std::vector<std::pair<int, int>> pairs;
    for (const auto &[pair, count] : shared)
        pairs.push_back(pair);
    EXPECT_EQ(traced.Neighbours, pairs);
    const TSharedBorders borders(outlines);
    EXPECT_EQ(borders.NeighbourPairs(), pairs);
    for (const auto &[pair, count] : shared) {
        int length = 0;
        for (int arc : borders.SharedArcs(pair.first, pair.second)) {
            const std::vector<QPoint> p = borders.Arc(arc).Points;
            for (size_t i = 0; i + 1 < p.size(); ++i)
                length += (p[i + 1] - p[i]).manhattanLength();
        }
        EXPECT_EQ(length, count) << "border of " << pair.first << " and " << pair.second;
    }
}

// Simplified, the outlines still share their borders and cross nothing; shared arcs leave no
// gap and no overlap, so the areas still add up to the picture.
TEST_P(RegionTrace, SimplifiedOutlinesShareTheirBordersAndCrossNothing)
{
    const QImage &picture = GetParam().Regions;
    const std::vector<int> area = Areas(picture);
    for (const double tolerance : {1.0, 2.5, 100.0}) {
        SCOPED_TRACE(tolerance);
        const TTracedRegions traced = TraceRegions(picture, tolerance);
        std::vector<std::vector<QPoint>> outlines;
        double total = 0;
        for (const TTracedArea &a : traced.Areas) {
            ASSERT_GE(a.Outline.size(), 3u);
            EXPECT_GT(std::abs(SignedArea(a.Outline)), 0);
            EXPECT_EQ(a.Outline.front(), a.FirstPixel);
            total += SignedArea(a.Outline);
            outlines.push_back(a.Outline);
        }
        EXPECT_EQ(std::abs(total), double(picture.width() * picture.height()));
        std::vector<std::pair<int, int>> pairs;
        for (const auto &[pair, count] : SharedEdges(picture, area))
            pairs.push_back(pair);
        EXPECT_EQ(TSharedBorders(outlines).NeighbourPairs(), pairs);
        ExpectNoCrossing(traced);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, RegionTrace, ::testing::ValuesIn(Cases()),
                         [](const auto &param) { return std::string(param.param.Name); });

// Points where the area on the other side changes are vertices of both outlines, even where a
// border runs straight through them; a hole's cut runs straight up to the ring around it.
TEST(RegionTraceShapes, NodesStayOnStraightBordersAndAHoleHangsOnACut)
{
    // a over b and c side by side, in a sea: the point where the three meet lies on a's
    // straight bottom. Simplified, a's corner (5, 1) goes, while that node stays, and so does
    // (1, 1), where the outline starts.
    const QImage three = Picture({"......", ".aaaa.", ".aaaa.", ".bbcc.", ".bbcc.", "......"});
    EXPECT_EQ(TraceRegions(three, 0).Areas[1].Outline, (std::vector<QPoint>{{1, 1}, {1, 3}, {3, 3}, {5, 3}, {5, 1}}));
    EXPECT_EQ(TraceRegions(three, 5).Areas[1].Outline, (std::vector<QPoint>{{1, 1}, {1, 3}, {3, 3}, {5, 3}}));
    EXPECT_EQ(TraceRegions(three, 0).Areas[2].Outline, (std::vector<QPoint>{{1, 3}, {1, 5}, {3, 5}, {3, 3}}));

    const TTracedRegions lake = TraceRegions(Picture({"aaaaa", "aaaaa", "aabba", "aaaaa"}), 0);
    EXPECT_EQ(lake.Areas[0].Outline,
              (std::vector<QPoint>{{0, 0}, {0, 4}, {5, 4}, {5, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 3}, {2, 3}, {2, 2}, {2, 0}}));
    EXPECT_EQ(lake.Areas[1].Outline, (std::vector<QPoint>{{2, 2}, {2, 3}, {4, 3}, {4, 2}}));
}

} // namespace
