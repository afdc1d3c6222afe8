#include "map/RegionTrace.h"

#include "map/BorderSimplify.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

constexpr int kOutside = -1;
constexpr int kUnlabelled = -2;

// Directions along the pixels' edges: east, south, west, north (y grows downwards).
const int kDx[4] = {1, 0, -1, 0};
const int kDy[4] = {0, 1, 0, -1};
int TurnLeft(int d) { return (d + 3) % 4; }
int TurnRight(int d) { return (d + 1) % 4; }
int Reverse(int d) { return (d + 2) % 4; }

QPoint Step(QPoint p, int d)
{
    return {p.x() + kDx[d], p.y() + kDy[d]};
}

bool Before(QPoint a, QPoint b)
{
    return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
}

// The area of every pixel, with a frame of the outside around the picture so that the pixels
// beside any edge of the picture can be read.
class TAreaLabels
{
public:
    explicit TAreaLabels(const QImage &picture) : m_width(picture.width()), m_height(picture.height())
    {
        m_labels.assign(size_t(m_width + 2) * size_t(m_height + 2), kUnlabelled);
        for (int x = -1; x <= m_width; ++x)
            Set(x, -1, kOutside), Set(x, m_height, kOutside);
        for (int y = 0; y < m_height; ++y)
            Set(-1, y, kOutside), Set(m_width, y, kOutside);
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        std::vector<QPoint> seeds;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y) == kUnlabelled)
                    Fill(rgb, {x, y}, seeds);
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int At(int x, int y) const { return m_labels[Index(x, y)]; }
    const std::vector<TTracedArea> &Areas() const { return m_areas; }
    std::vector<TTracedArea> &Areas() { return m_areas; }

    // The areas on the left and the right of the pixel edge from p in direction d.
    int LeftOf(QPoint p, int d) const
    {
        return At((2 * p.x() + kDx[d] + kDy[d] - 1) / 2, (2 * p.y() + kDy[d] - kDx[d] - 1) / 2);
    }
    int RightOf(QPoint p, int d) const
    {
        return At((2 * p.x() + kDx[d] - kDy[d] - 1) / 2, (2 * p.y() + kDy[d] + kDx[d] - 1) / 2);
    }
    bool IsBorder(QPoint p, int d) const { return LeftOf(p, d) != RightOf(p, d); }
    // Three or four border edges meet at a node; two run on through any other corner.
    bool IsNode(QPoint p) const
    {
        const int tl = At(p.x() - 1, p.y() - 1), tr = At(p.x(), p.y() - 1);
        const int bl = At(p.x() - 1, p.y()), br = At(p.x(), p.y());
        return int(tl != tr) + int(bl != br) + int(tl != bl) + int(tr != br) >= 3;
    }

private:
    size_t Index(int x, int y) const { return size_t(y + 1) * size_t(m_width + 2) + size_t(x + 1); }
    void Set(int x, int y, int label) { m_labels[Index(x, y)] = label; }

    // Labels the area of one colour joined to `start` through pixel sides, a row's run at a
    // time.
    void Fill(const QImage &rgb, QPoint start, std::vector<QPoint> &seeds)
    {
        const int label = int(m_areas.size());
        auto colour = [&rgb](int x, int y) {
            return reinterpret_cast<const QRgb *>(rgb.constScanLine(y))[x] & 0xffffffu;
        };
        const QRgb c = colour(start.x(), start.y());
        auto joins = [&](int x, int y) { return At(x, y) == kUnlabelled && colour(x, y) == c; };
        TTracedArea area;
        area.Color = c;
        area.FirstPixel = start;
        seeds.assign(1, start);
        while (!seeds.empty()) {
            const QPoint s = seeds.back();
            seeds.pop_back();
            if (At(s.x(), s.y()) != kUnlabelled)
                continue;
            int left = s.x();
            int right = s.x();
            while (left > 0 && joins(left - 1, s.y()))
                --left;
            while (right + 1 < m_width && joins(right + 1, s.y()))
                ++right;
            for (int x = left; x <= right; ++x)
                Set(x, s.y(), label);
            area.PixelCount += right - left + 1;
            for (int y : {s.y() - 1, s.y() + 1}) {
                if (y < 0 || y >= m_height)
                    continue;
                bool inRun = false;
                for (int x = left; x <= right; ++x) {
                    const bool j = joins(x, y);
                    if (j && !inRun)
                        seeds.push_back({x, y});
                    inRun = j;
                }
            }
        }
        m_areas.push_back(std::move(area));
    }

    int m_width;
    int m_height;
    std::vector<int> m_labels;
    std::vector<TTracedArea> m_areas;
};

// A border between two areas from node to node (or, round an island without nodes, from a
// point back to itself), with every lattice point it passes.
struct TArc
{
    std::vector<QPoint> Points;
    int Left = kOutside;  // the area on its left as it runs
    int Right = kOutside;
    int FirstDirection = 0;
    int LastDirection = 0;
    bool Loop = false;    // closed without a node
};

// One ring of an area: arcs in order, each run forwards or backwards, with the area on the left.
struct TRing
{
    int Area = 0;
    std::vector<std::pair<int, bool>> Arcs;
    QPoint Min; // its first point in reading order
};

class TBorderGraph
{
public:
    explicit TBorderGraph(const TAreaLabels &labels)
        : m_labels(labels), m_width(labels.Width()),
          m_horizontal(size_t(labels.Width()) * size_t(labels.Height() + 1), 0),
          m_vertical(size_t(labels.Width() + 1) * size_t(labels.Height()), 0)
    {
        for (int y = 0; y <= m_labels.Height(); ++y)
            for (int x = 0; x <= m_width; ++x) {
                const QPoint p(x, y);
                if (!m_labels.IsNode(p))
                    continue;
                for (int d = 0; d < 4; ++d)
                    if (m_labels.IsBorder(p, d) && !Visited(p, d))
                        Follow(p, d, false);
            }
        // What is left are closed borders without a node, each with a horizontal edge.
        for (int y = 0; y <= m_labels.Height(); ++y)
            for (int x = 0; x < m_width; ++x) {
                const QPoint p(x, y);
                if (m_labels.IsBorder(p, 0) && !Visited(p, 0))
                    Follow(p, 0, true);
            }
        BuildRings();
    }

    const std::vector<TArc> &Arcs() const { return m_arcs; }
    const std::vector<TRing> &Rings() const { return m_rings; }

private:
    unsigned char &Mark(QPoint p, int d)
    {
        switch (d) {
        case 0: return m_horizontal[size_t(p.y()) * size_t(m_width) + size_t(p.x())];
        case 2: return m_horizontal[size_t(p.y()) * size_t(m_width) + size_t(p.x() - 1)];
        case 1: return m_vertical[size_t(p.y()) * size_t(m_width + 1) + size_t(p.x())];
        default: return m_vertical[size_t(p.y() - 1) * size_t(m_width + 1) + size_t(p.x())];
        }
    }
    bool Visited(QPoint p, int d) { return Mark(p, d) != 0; }
    qint64 Key(QPoint p, int d) const { return (qint64(p.y()) * (m_width + 1) + p.x()) * 4 + d; }

    void Follow(QPoint start, int d, bool loop)
    {
        TArc arc;
        arc.Left = m_labels.LeftOf(start, d);
        arc.Right = m_labels.RightOf(start, d);
        arc.FirstDirection = d;
        arc.Loop = loop;
        arc.Points.push_back(start);
        QPoint p = start;
        for (;;) {
            Mark(p, d) = 1;
            p = Step(p, d);
            arc.Points.push_back(p);
            if (p == start || (!loop && m_labels.IsNode(p)))
                break;
            for (int next : {TurnLeft(d), d, TurnRight(d)})
                if (m_labels.IsBorder(p, next)) {
                    d = next;
                    break;
                }
        }
        arc.LastDirection = d;
        const int id = int(m_arcs.size());
        if (!loop) {
            m_ends.insert(Key(arc.Points.front(), arc.FirstDirection), {id, true});
            m_ends.insert(Key(arc.Points.back(), Reverse(arc.LastDirection)), {id, false});
        }
        m_arcs.push_back(std::move(arc));
    }

    // Each side of each arc that is an area lies on one ring of that area. At a node the ring
    // goes on by the edge that keeps the area's pixel on its left: it turns round a corner of
    // the area's own pixel first, so pixels of the area that meet only at a corner stay apart.
    void BuildRings()
    {
        std::vector<unsigned char> used(m_arcs.size() * 2, 0);
        for (size_t a = 0; a < m_arcs.size(); ++a)
            for (const bool forward : {true, false}) {
                const int area = forward ? m_arcs[a].Left : m_arcs[a].Right;
                if (area < 0 || used[a * 2 + (forward ? 0 : 1)])
                    continue;
                TRing ring;
                ring.Area = area;
                ring.Min = m_arcs[a].Points.front();
                std::pair<int, bool> at(int(a), forward);
                do {
                    used[size_t(at.first) * 2 + (at.second ? 0 : 1)] = 1;
                    ring.Arcs.push_back(at);
                    const TArc &arc = m_arcs[size_t(at.first)];
                    for (const QPoint p : arc.Points)
                        if (Before(p, ring.Min))
                            ring.Min = p;
                    if (arc.Loop)
                        break;
                    const QPoint q = at.second ? arc.Points.back() : arc.Points.front();
                    const int in = at.second ? arc.LastDirection : Reverse(arc.FirstDirection);
                    int out = TurnRight(in);
                    if (m_labels.LeftOf(q, in) != area)
                        out = TurnLeft(in);
                    else if (m_labels.RightOf(q, in) != area)
                        out = in;
                    at = m_ends.value(Key(q, out), {-1, true});
                } while (at.first >= 0 && at != ring.Arcs.front());
                m_rings.push_back(std::move(ring));
            }
    }

    const TAreaLabels &m_labels;
    int m_width;
    std::vector<unsigned char> m_horizontal; // edges from (x, y) to (x + 1, y) that are traced
    std::vector<unsigned char> m_vertical;   // edges from (x, y) to (x, y + 1)
    std::vector<TArc> m_arcs;
    QHash<qint64, std::pair<int, bool>> m_ends; // an arc's end, by its point and the way it leaves it
    std::vector<TRing> m_rings;
};

// Joins an area's rings into one outline: the outer ring from its first point, and at each
// point where a cut ends, the cut down to the hole, the hole's ring (and its own holes) and
// the way back.
class TOutlineWriter
{
public:
    TOutlineWriter(const std::vector<std::vector<QPoint>> &ringPoints, const std::vector<TRing> &rings,
                   const QHash<QPoint, std::vector<int>> &cutsAt)
        : m_ringPoints(ringPoints), m_rings(rings), m_cutsAt(cutsAt)
    {
    }

    void Write(int ring, QPoint start, bool hole, std::vector<QPoint> &out) const
    {
        const std::vector<QPoint> &points = m_ringPoints[size_t(ring)];
        const size_t first = size_t(std::find(points.begin(), points.end(), start) - points.begin());
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint v = points[(first + i) % points.size()];
            out.push_back(v);
            const auto it = m_cutsAt.constFind(v);
            if (it == m_cutsAt.constEnd())
                continue;
            for (int h : *it)
                if (m_rings[size_t(h)].Area == m_rings[size_t(ring)].Area) {
                    Write(h, m_rings[size_t(h)].Min, true, out);
                    out.push_back(v);
                }
        }
        if (hole)
            out.push_back(start);
    }

private:
    const std::vector<std::vector<QPoint>> &m_ringPoints;
    const std::vector<TRing> &m_rings;
    const QHash<QPoint, std::vector<int>> &m_cutsAt;
};

} // namespace

TTracedRegions TraceRegions(const QImage &picture, double tolerance)
{
    TAreaLabels labels(picture);
    const TBorderGraph graph(labels);
    const std::vector<TArc> &arcs = graph.Arcs();
    const std::vector<TRing> &rings = graph.Rings();
    std::vector<TTracedArea> &areas = labels.Areas();

    // The outer ring of an area holds the top left corner of its first pixel; every other
    // ring is a hole, joined by a cut from its first point straight up through the area to
    // the first border above it.
    std::vector<int> outer(areas.size(), -1);
    // The corners of the picture stay, so the map keeps its frame.
    QSet<QPoint> pinned{{0, 0}, {labels.Width(), 0}, {0, labels.Height()}, {labels.Width(), labels.Height()}};
    QHash<QPoint, std::vector<int>> cutsAt;
    std::vector<TFixedSegment> cuts;
    for (size_t r = 0; r < rings.size(); ++r) {
        const TRing &ring = rings[r];
        pinned.insert(ring.Min);
        if (ring.Min == areas[size_t(ring.Area)].FirstPixel) {
            outer[size_t(ring.Area)] = int(r);
            continue;
        }
        const int x = ring.Min.x();
        int y = ring.Min.y();
        while (labels.At(x - 1, y - 1) == ring.Area && labels.At(x, y - 1) == ring.Area)
            --y;
        const QPoint end(x, y);
        pinned.insert(end);
        cutsAt[end].push_back(int(r));
        cuts.push_back({end, ring.Min});
    }

    std::vector<TBorderChain> chains(arcs.size());
    for (size_t a = 0; a < arcs.size(); ++a) {
        chains[a].Points = arcs[a].Points;
        for (int i = 1; i + 1 < int(arcs[a].Points.size()); ++i)
            if (pinned.contains(arcs[a].Points[size_t(i)]))
                chains[a].Fixed.push_back(i);
    }
    const std::vector<std::vector<int>> kept =
        SimplifyBorders(chains, cuts, tolerance, QSize(labels.Width() + 1, labels.Height() + 1));

    std::vector<std::vector<QPoint>> ringPoints(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        std::vector<QPoint> &points = ringPoints[r];
        for (const auto &[a, forward] : rings[r].Arcs) {
            const std::vector<int> &k = kept[size_t(a)];
            const std::vector<QPoint> &p = arcs[size_t(a)].Points;
            for (size_t i = 0; i < k.size(); ++i) {
                const QPoint v = p[size_t(forward ? k[i] : k[k.size() - 1 - i])];
                if (points.empty() || points.back() != v)
                    points.push_back(v);
            }
        }
        if (points.size() > 1 && points.front() == points.back())
            points.pop_back();
    }

    const TOutlineWriter writer(ringPoints, rings, cutsAt);
    for (size_t i = 0; i < areas.size(); ++i)
        if (outer[i] >= 0)
            writer.Write(outer[i], areas[i].FirstPixel, false, areas[i].Outline);

    TTracedRegions result;
    for (const TArc &arc : arcs)
        if (arc.Left >= 0 && arc.Right >= 0)
            result.Neighbours.emplace_back(std::min(arc.Left, arc.Right), std::max(arc.Left, arc.Right));
    std::sort(result.Neighbours.begin(), result.Neighbours.end());
    result.Neighbours.erase(std::unique(result.Neighbours.begin(), result.Neighbours.end()), result.Neighbours.end());
    result.Areas = std::move(areas);
    return result;
}
