/*
 * Decides which pixels lie inside a polygon by counting edge crossings, either from edges prepared
 * once or from an outline walked again at each question. Both ways build their edges with MakeEdge
 * and share the same crossing test and span pairing, which keeps their answers equal.
 */
#include "map/PolygonRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// The row range is half-open, so a corner where the outline runs on downwards counts once, not
// twice. An edge from (0, 0) to (10, 4) has slope 2.5 and crosses row 1 at 2.5: x = 3 counts it, x
// = 2 does not.
bool CrossesLeftOf(const TPolygonRegion::Edge &e, int x, int y)
{
    if (y < e.yMin || y >= e.yMax)
        return false;
    const double cross = e.x0 + e.slope * (double(y) - double(e.yMin));
    return cross <= double(x);
}

// The starts of the edges that row y crosses, sorted, paired into the spans between them.
template <class ForEach>
void SpansOfRow(int y, const ForEach &forEach, std::vector<std::pair<int, int>> &spans, std::vector<int> &starts)
{
    spans.clear();
    starts.clear();
    forEach([&](const TPolygonRegion::Edge &e) {
        if (y < e.yMin || y >= e.yMax)
            return;
        // Rounding up gives the first pixel for which CrossesLeftOf holds (2.5 becomes 3), so
        // spans and Contains agree.
        starts.push_back(int(std::ceil(e.x0 + e.slope * (double(y) - double(e.yMin)))));
    });
    std::sort(starts.begin(), starts.end());
    // A closed outline crosses a row an even number of times, so the starts pair up. Crossings at
    // 2.2 and 2.8 both start at 3 and hold no pixel, so that pair is dropped. Touching spans are
    // not merged: 1, 3, 3, 5 gives [1, 3) and [3, 5).
    for (size_t i = 0; i + 1 < starts.size(); i += 2)
        if (starts[i] < starts[i + 1])
            spans.emplace_back(starts[i], starts[i + 1]);
}

} // namespace

bool TPolygonRegion::MakeEdge(QPoint a, QPoint b, Edge &edge)
{
    if (a.y() == b.y())
        return false;
    // Edges run from top to bottom whichever way the outline goes, so yMin is below yMax and the
    // divisor is positive.
    if (a.y() > b.y())
        std::swap(a, b);
    // Differences in double: coordinates at the ends of the integer range would overflow.
    const double slope = (double(b.x()) - double(a.x())) / (double(b.y()) - double(a.y()));
    edge = {a.y(), b.y(), double(a.x()), slope};
    return true;
}

TPolygonRegion::TPolygonRegion(const std::vector<QPoint> &points)
{
    if (points.size() < 3)
        return;
    m_edges.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Edge e;
        // The index wraps round, joining the last point to the first.
        if (MakeEdge(points[i], points[(i + 1) % points.size()], e))
            m_edges.push_back(e);
    }
}

bool TPolygonRegion::Contains(int x, int y) const
{
    bool inside = false;
    for (const Edge &e : m_edges)
        if (CrossesLeftOf(e, x, y))
            inside = !inside;
    return inside;
}

std::vector<std::pair<int, int>> TPolygonRegion::RowSpans(int y) const
{
    std::vector<std::pair<int, int>> spans;
    std::vector<int> starts;
    RowSpans(y, spans, starts);
    return spans;
}

void TPolygonRegion::RowSpans(int y, std::vector<std::pair<int, int>> &spans, std::vector<int> &starts) const
{
    SpansOfRow(
        y,
        [this](const auto &edge) {
            for (const Edge &e : m_edges)
                edge(e);
        },
        spans, starts);
}

template <class F>
void TOutlineRegion::ForEachEdgeOfRow(int y, F &&edge) const
{
    const std::vector<QPoint> &points = *m_points;
    if (points.size() < 3)
        return;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint a = points[i];
        const QPoint b = points[(i + 1) % points.size()];
        // Edges that miss the row are passed over before their slope is worked out.
        if ((y < a.y() && y < b.y()) || (y >= a.y() && y >= b.y()))
            continue;
        TPolygonRegion::Edge e;
        if (TPolygonRegion::MakeEdge(a, b, e))
            edge(e);
    }
}

bool TOutlineRegion::Contains(int x, int y) const
{
    bool inside = false;
    ForEachEdgeOfRow(y, [&](const TPolygonRegion::Edge &e) {
        if (CrossesLeftOf(e, x, y))
            inside = !inside;
    });
    return inside;
}

// Compares rows only: an outline whose edges are all horizontal has no crossings, just as a
// TPolygonRegion made from it would keep no edges.
bool TOutlineRegion::IsEmpty() const
{
    const std::vector<QPoint> &points = *m_points;
    if (points.size() < 3)
        return true;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].y() != points[(i + 1) % points.size()].y())
            return false;
    return true;
}

std::vector<std::pair<int, int>> TOutlineRegion::RowSpans(int y) const
{
    std::vector<std::pair<int, int>> spans;
    std::vector<int> starts;
    RowSpans(y, spans, starts);
    return spans;
}

void TOutlineRegion::RowSpans(int y, std::vector<std::pair<int, int>> &spans, std::vector<int> &starts) const
{
    SpansOfRow(
        y, [&](const auto &edge) { ForEachEdgeOfRow(y, edge); }, spans, starts);
}
