#include "map/BorderSimplify.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

qint64 Cross(QPoint o, QPoint a, QPoint b)
{
    return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
}

int Sign(qint64 v)
{
    return (v > 0) - (v < 0);
}

// Whether p, known to lie on the line through a and b, lies within the segment.
bool Within(QPoint a, QPoint b, QPoint p)
{
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x())
        && std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

// Whether two segments meet other than at one end they share: a crossing, a touch of an end
// on the other's inside, or a stretch in common.
bool Conflict(QPoint a, QPoint b, QPoint c, QPoint d)
{
    if (std::max(a.x(), b.x()) < std::min(c.x(), d.x()) || std::max(c.x(), d.x()) < std::min(a.x(), b.x())
        || std::max(a.y(), b.y()) < std::min(c.y(), d.y()) || std::max(c.y(), d.y()) < std::min(a.y(), b.y()))
        return false;
    const int o1 = Sign(Cross(a, b, c));
    const int o2 = Sign(Cross(a, b, d));
    const int o3 = Sign(Cross(c, d, a));
    const int o4 = Sign(Cross(c, d, b));
    if (o1 == 0 && o2 == 0) {
        // On one line: they conflict when they overlap by more than a point.
        const bool alongX = a.x() != b.x();
        auto at = [alongX](QPoint p) { return alongX ? p.x() : p.y(); };
        const int lo = std::max(std::min(at(a), at(b)), std::min(at(c), at(d)));
        const int hi = std::min(std::max(at(a), at(b)), std::max(at(c), at(d)));
        return hi > lo;
    }
    // Segments on different lines meet at most once; at a shared end that is all.
    if (a == c || a == d || b == c || b == d)
        return false;
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && Within(a, b, c)) || (o2 == 0 && Within(a, b, d)) || (o3 == 0 && Within(c, d, a))
        || (o4 == 0 && Within(c, d, b));
}

double DistanceToSegment(QPoint p, QPoint a, QPoint b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double px = p.x() - a.x();
    const double py = p.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? (px * dx + py * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

// The segments that stand, in a grid of square cells so that a segment is compared only with
// those that pass through the cells it passes through. Removed segments stay in their cells,
// marked dead.
class TSegmentGrid
{
public:
    struct TSegment
    {
        QPoint A, B;
        int Chain; // -1 for a fixed segment
        int From, To; // positions in the chain
        bool Alive;
    };

    TSegmentGrid(QSize bounds, int cell)
        : m_cell(cell), m_columns(std::max(1, (bounds.width() + cell) / cell)),
          m_rows(std::max(1, (bounds.height() + cell) / cell)), m_cells(size_t(m_columns) * size_t(m_rows))
    {
    }

    int Add(QPoint a, QPoint b, int chain, int from, int to)
    {
        const int id = int(m_segments.size());
        m_segments.push_back({a, b, chain, from, to, true});
        VisitCells(a, b, [id](std::vector<int> &cell) { cell.push_back(id); });
        return id;
    }
    void Kill(int id) { m_segments[size_t(id)].Alive = false; }
    const TSegment &Segment(int id) const { return m_segments[size_t(id)]; }

    // A standing segment that segment `id` conflicts with, or -1.
    int FirstConflict(int id)
    {
        const TSegment s = m_segments[size_t(id)];
        int found = -1;
        VisitCells(s.A, s.B, [&](std::vector<int> &cell) {
            for (size_t k = 0; k < cell.size() && found < 0; ++k) {
                const int other = cell[k];
                const TSegment &t = m_segments[size_t(other)];
                if (other != id && t.Alive && Conflict(s.A, s.B, t.A, t.B))
                    found = other;
            }
        });
        return found;
    }

private:
    int Clamp(int v, int count) const { return std::clamp(v, 0, count - 1); }

    // Every cell that a point of the segment lies in (and perhaps a neighbour of one).
    template <class F>
    void VisitCells(QPoint a, QPoint b, F &&visit)
    {
        if (a.x() > b.x())
            std::swap(a, b);
        const int c0 = Clamp(a.x() / m_cell, m_columns);
        const int c1 = Clamp(b.x() / m_cell, m_columns);
        for (int c = c0; c <= c1; ++c) {
            double y0 = a.y();
            double y1 = b.y();
            if (a.x() != b.x()) {
                const double slope = double(b.y() - a.y()) / double(b.x() - a.x());
                const double x0 = std::max<double>(a.x(), double(c) * m_cell);
                const double x1 = std::min<double>(b.x(), double(c + 1) * m_cell);
                y0 = a.y() + (x0 - a.x()) * slope;
                y1 = a.y() + (x1 - a.x()) * slope;
            }
            if (y0 > y1)
                std::swap(y0, y1);
            const int r0 = Clamp(int(std::floor((y0 - 1e-9) / m_cell)), m_rows);
            const int r1 = Clamp(int(std::floor((y1 + 1e-9) / m_cell)), m_rows);
            for (int r = r0; r <= r1; ++r)
                visit(m_cells[size_t(r) * size_t(m_columns) + size_t(c)]);
        }
    }

    int m_cell;
    int m_columns;
    int m_rows;
    std::vector<std::vector<int>> m_cells;
    std::vector<TSegment> m_segments;
};

// The positions where the chain turns, with its ends and fixed points: the chain as it is,
// without the points where it runs straight on.
std::vector<int> Corners(const TBorderChain &chain)
{
    const std::vector<QPoint> &p = chain.Points;
    std::vector<int> kept;
    size_t fixed = 0;
    for (int i = 0; i < int(p.size()); ++i) {
        while (fixed < chain.Fixed.size() && chain.Fixed[fixed] < i)
            ++fixed;
        const bool isFixed = fixed < chain.Fixed.size() && chain.Fixed[fixed] == i;
        if (i == 0 || i + 1 == int(p.size()) || isFixed
            || Cross(p[size_t(i - 1)], p[size_t(i)], p[size_t(i + 1)]) != 0
            || (p[size_t(i)] - p[size_t(i - 1)]).x() * (p[size_t(i + 1)] - p[size_t(i)]).x()
                       + (p[size_t(i)] - p[size_t(i - 1)]).y() * (p[size_t(i + 1)] - p[size_t(i)]).y() < 0)
            kept.push_back(i);
    }
    return kept;
}

// The corner (a position in `corners`, strictly between positions `from` and `to` of the
// chain) farthest from the segment between those two points, and its distance; -1 when none
// lies between.
std::pair<int, double> Farthest(const std::vector<QPoint> &p, const std::vector<int> &corners, int from, int to)
{
    auto first = std::upper_bound(corners.begin(), corners.end(), from);
    int best = -1;
    double distance = -1;
    for (auto it = first; it != corners.end() && *it < to; ++it) {
        const double d = DistanceToSegment(p[size_t(*it)], p[size_t(from)], p[size_t(to)]);
        if (d > distance) {
            distance = d;
            best = *it;
        }
    }
    return {best, distance};
}

// Douglas-Peucker over the corners of each stretch between stops.
std::vector<int> Simplified(const TBorderChain &chain, const std::vector<int> &corners, double tolerance)
{
    const std::vector<QPoint> &p = chain.Points;
    std::vector<int> stops = chain.Fixed;
    stops.push_back(0);
    stops.push_back(int(p.size()) - 1);
    if (p.size() > 3 && p.front() == p.back()) {
        // A closed chain keeps two points besides its ends, so it stays a ring with an area.
        const int last = int(p.size()) - 1;
        int far = -1;
        double farDistance = -1;
        for (int c : corners)
            if (c > 0 && c < last) {
                const QPoint d = p[size_t(c)] - p[0];
                const double distance = std::hypot(double(d.x()), double(d.y()));
                if (distance > farDistance) {
                    farDistance = distance;
                    far = c;
                }
            }
        if (far > 0) {
            stops.push_back(far);
            const auto [before, d1] = Farthest(p, corners, 0, far);
            const auto [after, d2] = Farthest(p, corners, far, last);
            const int third = d1 >= d2 ? before : after;
            if (third > 0)
                stops.push_back(third);
        }
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());

    std::vector<int> kept = stops;
    std::vector<std::pair<int, int>> work;
    for (size_t s = 0; s + 1 < stops.size(); ++s)
        work.emplace_back(stops[s], stops[s + 1]);
    while (!work.empty()) {
        const auto [from, to] = work.back();
        work.pop_back();
        const auto [far, distance] = Farthest(p, corners, from, to);
        if (far < 0 || distance <= tolerance)
            continue;
        kept.push_back(far);
        work.emplace_back(from, far);
        work.emplace_back(far, to);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace

std::vector<std::vector<int>> SimplifyBorders(const std::vector<TBorderChain> &chains,
                                              const std::vector<TFixedSegment> &fixedSegments, double tolerance,
                                              QSize bounds)
{
    std::vector<std::vector<int>> corners;
    corners.reserve(chains.size());
    for (const TBorderChain &chain : chains)
        corners.push_back(Corners(chain));
    if (!(tolerance > 0))
        return corners;

    // The borders as they stand, chain by chain: at first every chain with all its corners,
    // which cross nothing since they follow the pixels' edges. Each chain in turn is replaced
    // by its simplified form, checked against what stands; so what stands never crosses.
    // Cells of about four segments each, however dense the borders are.
    size_t segments = fixedSegments.size();
    for (const std::vector<int> &k : corners)
        segments += k.size();
    const double area = double(bounds.width()) * double(bounds.height());
    const int cell = std::clamp(int(std::sqrt(4 * area / double(std::max<size_t>(segments, 1)))), 4, 64);
    TSegmentGrid grid(bounds, cell);
    for (const TFixedSegment &s : fixedSegments)
        grid.Add(s.A, s.B, -1, 0, 0);
    std::vector<std::vector<int>> standing(chains.size());
    for (size_t c = 0; c < chains.size(); ++c) {
        const std::vector<int> &k = corners[c];
        for (size_t i = 0; i + 1 < k.size(); ++i)
            standing[c].push_back(grid.Add(chains[c].Points[size_t(k[i])], chains[c].Points[size_t(k[i + 1])],
                                           int(c), k[i], k[i + 1]));
    }

    std::vector<std::vector<int>> result(chains.size());
    for (size_t c = 0; c < chains.size(); ++c) {
        const TBorderChain &chain = chains[c];
        const std::vector<int> candidate = Simplified(chain, corners[c], tolerance);
        if (candidate.size() == corners[c].size()) {
            result[c] = corners[c];
            continue;
        }
        for (int id : standing[c])
            grid.Kill(id);
        std::deque<int> queue;
        for (size_t i = 0; i + 1 < candidate.size(); ++i)
            queue.push_back(grid.Add(chain.Points[size_t(candidate[i])], chain.Points[size_t(candidate[i + 1])],
                                     int(c), candidate[i], candidate[i + 1]));
        std::vector<int> placed(queue.begin(), queue.end());
        // A segment that conflicts takes back its farthest corner; a segment that has none
        // left between its ends is an edge of the pixels, which only this chain's own
        // shortened segments can conflict with: then that one is split instead.
        auto split = [&](int id) {
            const TSegmentGrid::TSegment s = grid.Segment(id);
            const int far = Farthest(chain.Points, corners[c], s.From, s.To).first;
            if (far < 0)
                return false;
            grid.Kill(id);
            const int first = grid.Add(s.A, chain.Points[size_t(far)], int(c), s.From, far);
            const int second = grid.Add(chain.Points[size_t(far)], s.B, int(c), far, s.To);
            placed.push_back(first);
            placed.push_back(second);
            queue.push_back(first);
            queue.push_back(second);
            return true;
        };
        while (!queue.empty()) {
            const int id = queue.front();
            queue.pop_front();
            if (!grid.Segment(id).Alive)
                continue;
            const int other = grid.FirstConflict(id);
            if (other < 0)
                continue;
            if (split(id))
                continue;
            if (grid.Segment(other).Chain == int(c) && split(other))
                queue.push_back(id);
        }
        std::vector<int> kept;
        standing[c].clear();
        for (int id : placed) {
            const TSegmentGrid::TSegment &s = grid.Segment(id);
            if (!s.Alive)
                continue;
            standing[c].push_back(id);
            kept.push_back(s.From);
            kept.push_back(s.To);
        }
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        result[c] = std::move(kept);
    }
    return result;
}
