/*
 * Turns an outline into sloped edges once, then answers point and row queries by walking them.
 * Both queries select a row's edges by the same half-open test and compute crossings the same way,
 * so spans and single-point answers agree.
 */
#include "map/PolygonRegion.h"

#include <algorithm>
#include <cmath>

TPolygonRegion::TPolygonRegion(const std::vector<QPoint> &points)
{
    if (points.size() < 3)
        return;
    m_edges.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        QPoint a = points[i];
        QPoint b = points[(i + 1) % points.size()];
        // A horizontal edge crosses no row under the half-open rule, and its slope would divide by
        // zero.
        if (a.y() == b.y())
            continue;
        if (a.y() > b.y())
            std::swap(a, b);
        // Differences in double: coordinates at the ends of the integer range would overflow.
        const double slope = (double(b.x()) - double(a.x())) / (double(b.y()) - double(a.y()));
        m_edges.push_back({a.y(), b.y(), double(a.x()), slope});
    }
}

bool TPolygonRegion::Contains(int x, int y) const
{
    bool inside = false;
    for (const Edge &e : m_edges) {
        if (y < e.yMin || y >= e.yMax)
            continue;
        const double cross = e.x0 + e.slope * (double(y) - double(e.yMin));
        if (cross <= double(x))
            inside = !inside;
    }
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
    spans.clear();
    starts.clear();
    for (const Edge &e : m_edges) {
        if (y < e.yMin || y >= e.yMax)
            continue;
        // Rounding up gives the first pixel at or right of the crossing, matching Contains: 4.3
        // starts at 5, 4.0 at 4.
        starts.push_back(int(std::ceil(e.x0 + e.slope * (double(y) - double(e.yMin)))));
    }
    std::sort(starts.begin(), starts.end());
    // Sorted crossings pair up as enter and leave; equal ones enclose no pixel.
    for (size_t i = 0; i + 1 < starts.size(); i += 2)
        if (starts[i] < starts[i + 1])
            spans.emplace_back(starts[i], starts[i + 1]);
}
