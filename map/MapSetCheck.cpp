#include "map/MapSetCheck.h"

#include "map/MapSet.h"
#include "map/PolygonRegion.h"
#include "map/SharedBorders.h"
#include "model/text/Errors.h"
#include "sprite/Bitmap8.h"

#include <clipper.hpp>

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <span>
#include <utility>

namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

// --- Outlines crossing themselves ---------------------------------------------------------

int Sign(__int128 v)
{
    return (v > 0) - (v < 0);
}

// The side of line o-a on which b lies; exact for every 32-bit coordinate.
int Turn(QPoint o, QPoint a, QPoint b)
{
    const qint64 ax = qint64(a.x()) - o.x(), ay = qint64(a.y()) - o.y();
    const qint64 bx = qint64(b.x()) - o.x(), by = qint64(b.y()) - o.y();
    return Sign(__int128(ax) * by - __int128(ay) * bx);
}

// Whether p, known to lie on the line through a and b, lies strictly between them.
bool InsideSegment(QPoint p, QPoint a, QPoint b)
{
    if (p == a || p == b)
        return false;
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x())
        && std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

// Whether edges a-b and c-d of one outline cross or run along each other. Edges that meet at
// an end of both do not (consecutive edges, and the rings that a cut joins meet so); an edge
// run there and back (the cut that joins a hole to its outer ring) does not either.
bool EdgesCross(QPoint a, QPoint b, QPoint c, QPoint d)
{
    if (a == d && b == c)
        return false;
    if (a == c && b == d)
        return true;
    const int o1 = Turn(a, b, c), o2 = Turn(a, b, d), o3 = Turn(c, d, a), o4 = Turn(c, d, b);
    if (o1 == 0 && o2 == 0) {
        // On one line: they run along each other when their spans overlap.
        const bool byX = a.x() != b.x();
        const qint64 a0 = byX ? a.x() : a.y(), a1 = byX ? b.x() : b.y();
        const qint64 c0 = byX ? c.x() : c.y(), c1 = byX ? d.x() : d.y();
        return std::min(std::max(a0, a1), std::max(c0, c1)) - std::max(std::min(a0, a1), std::min(c0, c1)) > 0;
    }
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && InsideSegment(c, a, b)) || (o2 == 0 && InsideSegment(d, a, b))
        || (o3 == 0 && InsideSegment(a, c, d)) || (o4 == 0 && InsideSegment(b, c, d));
}

// Directions from a vertex, compared by their angle: the upper half-plane first, then by turn.
bool AngleBefore(QPoint a, QPoint b)
{
    const auto upper = [](QPoint d) { return d.y() > 0 || (d.y() == 0 && d.x() > 0); };
    if (upper(a) != upper(b))
        return upper(a);
    return Turn(QPoint(0, 0), a, b) > 0;
}

// Whether the outline passes through a vertex it visits more than once, crossing itself
// there: two visits cross when their four directions alternate around the vertex. Visits
// that share a direction (the cut to a hole leaves and comes back along one line) or merely
// touch do not cross.
bool CrossesAtAVertex(const std::vector<QPoint> &points)
{
    const size_t n = points.size();
    QHash<QPoint, std::vector<size_t>> visits;
    for (size_t i = 0; i < n; ++i)
        visits[points[i]].push_back(i);
    for (auto it = visits.cbegin(); it != visits.cend(); ++it) {
        const std::vector<size_t> &at = it.value();
        if (at.size() < 2)
            continue;
        const QPoint v = it.key();
        // The directions in and out of each visit, skipping points repeated in a row.
        std::vector<std::pair<QPoint, QPoint>> ways;
        for (size_t i : at) {
            size_t before = (i + n - 1) % n, after = (i + 1) % n;
            while (points[before] == v && before != i)
                before = (before + n - 1) % n;
            while (points[after] == v && after != i)
                after = (after + 1) % n;
            if (points[before] != v && points[after] != v)
                ways.emplace_back(points[before] - v, points[after] - v);
        }
        for (size_t a = 0; a < ways.size(); ++a)
            for (size_t b = a + 1; b < ways.size(); ++b) {
                struct TRay
                {
                    QPoint Direction;
                    int Visit;
                };
                TRay rays[4] = {{ways[a].first, 0}, {ways[a].second, 0}, {ways[b].first, 1}, {ways[b].second, 1}};
                bool distinct = true;
                for (int i = 0; i < 4 && distinct; ++i)
                    for (int j = i + 1; j < 4 && distinct; ++j)
                        distinct = Turn(QPoint(0, 0), rays[i].Direction, rays[j].Direction) != 0
                                || qint64(rays[i].Direction.x()) * rays[j].Direction.x()
                                           + qint64(rays[i].Direction.y()) * rays[j].Direction.y() < 0;
                if (!distinct)
                    continue;
                std::sort(std::begin(rays), std::end(rays),
                          [](const TRay &l, const TRay &r) { return AngleBefore(l.Direction, r.Direction); });
                if (rays[0].Visit != rays[1].Visit && rays[1].Visit != rays[2].Visit && rays[2].Visit != rays[3].Visit)
                    return true;
            }
    }
    return false;
}

// Whether any two edges of the outline cross: the edges are swept from left to right, each
// tested against those whose x range it meets; where the outline comes back to a vertex, the
// visits are compared there.
bool CrossesItself(const std::vector<QPoint> &points)
{
    if (CrossesAtAVertex(points))
        return true;
    struct TEdge
    {
        QPoint A, B;
        int MinX, MaxX, MinY, MaxY;
    };
    std::vector<TEdge> edges;
    edges.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint a = points[i], b = points[(i + 1) % points.size()];
        if (a != b)
            edges.push_back({a, b, std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()),
                             std::max(a.y(), b.y())});
    }
    std::sort(edges.begin(), edges.end(), [](const TEdge &l, const TEdge &r) { return l.MinX < r.MinX; });
    std::vector<const TEdge *> active;
    for (const TEdge &e : edges) {
        std::erase_if(active, [&e](const TEdge *f) { return f->MaxX < e.MinX; });
        for (const TEdge *f : active)
            if (f->MaxY >= e.MinY && f->MinY <= e.MaxY && EdgesCross(f->A, f->B, e.A, e.B))
                return true;
        active.push_back(&e);
    }
    return false;
}

// --- Areas with Clipper ---------------------------------------------------------------------

// The area of paths as Clipper gives them back: outer rings count, holes take away.
double NetArea(const Paths &paths)
{
    double area = 0;
    for (const Path &p : paths)
        area += ClipperLib::Area(p);
    return std::fabs(area);
}

Paths Intersection(const Paths &a, const Paths &b)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

Paths Offset(const Paths &paths, double delta)
{
    ClipperLib::ClipperOffset offset;
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths out;
    offset.Execute(out, delta);
    return out;
}

QString Pixels(double area)
{
    return QString::number(qint64(std::llround(area)));
}

// --- The check ------------------------------------------------------------------------------

// Lists of zones by zone, flat: the entries of zone z lie from Start[z] to Start[z + 1].
struct TZoneLists
{
    std::vector<int> Start, Values;

    // Each zone's list of the zones that a (zone, other) pair joins it to, either way: in order,
    // once each.
    static TZoneLists BothWays(int zones, const std::vector<std::pair<int, int>> &pairs)
    {
        std::vector<int> start(size_t(zones) + 1, 0);
        for (const auto &[a, b] : pairs) {
            ++start[size_t(a)];
            ++start[size_t(b)];
        }
        int sum = 0;
        for (int &count : start)
            sum += std::exchange(count, sum);
        std::vector<int> values(static_cast<size_t>(sum));
        std::vector<int> next(start.begin(), start.end() - 1);
        for (const auto &[a, b] : pairs) {
            values[size_t(next[size_t(a)]++)] = b;
            values[size_t(next[size_t(b)]++)] = a;
        }
        // Sorted and made unique in place, each list moved down to where the one before ended.
        TZoneLists lists;
        lists.Start.reserve(size_t(zones) + 1);
        size_t end = 0;
        for (int z = 0; z < zones; ++z) {
            const auto first = values.begin() + start[size_t(z)], last = values.begin() + start[size_t(z) + 1];
            std::sort(first, last);
            const size_t listStart = end;
            lists.Start.push_back(int(listStart));
            for (auto it = first; it != last; ++it)
                if (end == listStart || values[end - 1] != *it)
                    values[end++] = *it;
        }
        lists.Start.push_back(int(end));
        values.resize(end);
        values.shrink_to_fit();
        lists.Values = std::move(values);
        return lists;
    }
    int Count() const { return Start.empty() ? 0 : int(Start.size()) - 1; }
    std::span<const int> operator[](int z) const
    {
        return {Values.data() + Start[size_t(z)], size_t(Start[size_t(z) + 1] - Start[size_t(z)])};
    }
};

// The outline by the even-odd rule, as Clipper simplifies it.
Paths Simplified(const std::vector<QPoint> &points)
{
    Path path;
    path.reserve(points.size());
    for (const QPoint &p : points)
        path.emplace_back(p.x(), p.y());
    Paths shape;
    ClipperLib::SimplifyPolygon(path, shape, ClipperLib::pftEvenOdd);
    return shape;
}

struct TZoneShape
{
    // The outline has an area, and so takes part in the tests of how zones lie.
    bool Usable = false;
    qint64 Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What the overlaps and gaps are found from, by zone: Simplified(outline) and its area.
struct TZoneAreas
{
    std::vector<Paths> Shape;
    std::vector<double> Area;
};

class TMapSetChecker
{
public:
    TMapSetChecker(const TMapSet &set, const QString &folder) : m_set(set), m_folder(folder) {}

    std::vector<TMapSetProblem> Run(TMapSetCheckParts parts)
    {
        if (parts != TMapSetCheckParts::AllButPictures)
            CheckPictureLines();
        if (parts != TMapSetCheckParts::Pictures)
            CheckLines();
        // In line order, errors first within a line; problems of no line last.
        const auto rank = [](const TMapSetProblem &p) {
            return std::pair(p.Line == 0 ? INT_MAX : p.Line,
                             p.Severity == QLatin1String("error") ? 0 : p.Severity == QLatin1String("warning") ? 1 : 2);
        };
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [&rank](const TMapSetProblem &a, const TMapSetProblem &b) { return rank(a) < rank(b); });
        return std::move(m_problems);
    }

private:
    const TMapSetZone &Zone(int z) const { return m_set.Zone(z); }
    QString Name(int z) const { return Zone(z).Name; }
    int ZoneLine(int z) const { return m_set.ZoneLine(z) + 1; }
    bool IsSea(int z) const { return Zone(z).IsSea != 0; }

    void Add(TMapSetProblemKind kind, const char *severity, int line, const QString &field, const QString &message,
             std::initializer_list<int> zones = {})
    {
        TMapSetProblem problem{kind, line, field, message, QString::fromLatin1(severity), {}};
        for (int z : zones)
            problem.Zones << Name(z);
        m_problems.push_back(std::move(problem));
    }

    // Everything but the pictures.
    void CheckLines()
    {
        CheckByteOrderMark();
        CheckReferences();
        CheckNames();
        CheckOutlines();
        // The gaps are told once the zones' shapes are let go, with the zones whose outlines
        // hold a point of their rings, so that no table of every point is made for them.
        std::vector<std::pair<Path, double>> gaps = CheckOverlapsAndGaps();
        m_areas = {};
        {
            QHash<QPoint, std::vector<int>> atGaps;
            for (const auto &gap : gaps)
                for (const ClipperLib::IntPoint &p : gap.first)
                    atGaps.insert(QPoint(int(p.X), int(p.Y)), {});
            for (int z = 0; z < m_set.ZoneCount() && !atGaps.isEmpty(); ++z)
                for (const QPoint &p : Zone(z).Points)
                    if (const auto it = atGaps.find(p); it != atGaps.end() && (it->empty() || it->back() != z))
                        it->push_back(z);
            for (const auto &[ring, area] : gaps)
                ReportGap(ring, area, atGaps);
        }
        std::vector<std::pair<Path, double>>().swap(gaps);
        m_borderPairs = TSharedBorders::NeighbourPairsOf(m_set);
        CheckGraph();
    }

    void CheckByteOrderMark()
    {
        if (m_set.LineCount() == 0)
            return;
        const QString text = m_set.LineText(0);
        if (text.startsWith(QStringView(u"\u00EF\u00BB\u00BF")))
            Add(TMapSetProblemKind::Refused, "error", 1, text.section(QLatin1Char('='), 0, 0),
                QStringLiteral("the file starts with a UTF-8 byte-order mark; map set files are "
                               "Windows-1252 text"));
    }

    // What the surface's load refuses among the picture lines, each line for itself.
    void CheckPictureLines()
    {
        struct TBitmap
        {
            QString FileName;
            bool Read = false;
            qint64 Width = 0, Height = 0;
        };
        std::vector<TBitmap> bitmaps;
        const QDir folder(m_folder);
        for (int i = 0; i < m_set.LineCount(); ++i) {
            const TMapSetLine &line = m_set.Line(i);
            if (line.Kind == TMapSetLineKind::Bitmap) {
                TBitmap bitmap{line.Text()};
                QFile file(folder.filePath(line.Text()));
                if (!file.open(QIODevice::ReadOnly)) {
                    Add(TMapSetProblemKind::Bitmap, "error", i + 1, QStringLiteral("Bitmap"),
                        QStringLiteral("File does not exist: ") + line.Text());
                } else {
                    try {
                        // Every row is decoded, as the load does, so a truncated file shows.
                        TBitmap8Reader reader(file, line.Text());
                        reader.ReadRows([](int, const uchar *) {});
                        bitmap = {line.Text(), true, reader.Width(), reader.Height()};
                    } catch (const EBraskError &e) {
                        Add(TMapSetProblemKind::Bitmap, "error", i + 1, QStringLiteral("Bitmap"), e.Message());
                    }
                }
                bitmaps.push_back(bitmap);
            } else if (line.Kind == TMapSetLineKind::Element) {
                const auto found = std::find_if(bitmaps.begin(), bitmaps.end(), [&line](const TBitmap &b) {
                    return line.Text().compare(b.FileName, Qt::CaseInsensitive) == 0;
                });
                if (found == bitmaps.end()) {
                    Add(TMapSetProblemKind::Element, "error", i + 1, QStringLiteral("Element"),
                        QStringLiteral("No \"Bitmap\" line before this element names %1").arg(line.Text()));
                } else if (found->Read
                           && (line.X + found->Width > kMaxMapSetExtent || line.Y + found->Height > kMaxMapSetExtent
                               || line.X < -kMaxMapSetExtent || line.Y < -kMaxMapSetExtent)) {
                    Add(TMapSetProblemKind::Element, "error", i + 1, QStringLiteral("Element"),
                        QStringLiteral("Element %1 at %2,%3 lies beyond the largest map of %4 pixels a side")
                            .arg(line.Text()).arg(line.X).arg(line.Y).arg(kMaxMapSetExtent));
                }
            }
        }
    }

    // Links and neighbour fields that name no zone, and neighbour fields that do not read.
    void CheckReferences()
    {
        const int zones = m_set.ZoneCount();
        int zonesSoFar = 0;
        for (int i = 0; i < m_set.LineCount(); ++i) {
            const TMapSetLine &line = m_set.Line(i);
            if (line.Kind == TMapSetLineKind::Zone)
                ++zonesSoFar;
            if (line.Kind != TMapSetLineKind::Link || (line.A != kNoZone && line.B != kNoZone))
                continue;
            const qint32 bad = line.A == kNoZone ? line.ReadA : line.ReadB;
            const int other = m_set.ZoneIndex(line.A == kNoZone ? line.B : line.A);
            const QString names = other >= 0 ? QStringLiteral(" from zone %1").arg(Name(other)) : QString();
            TMapSetProblem problem{TMapSetProblemKind::NoSuchZone, i + 1, QStringLiteral("Link"),
                                   QStringLiteral("the link%1 names zone index %2, but the %3 zone lines before it "
                                                  "hold indexes 0 to %4 (the map set has %5 zones)")
                                       .arg(names).arg(bad).arg(zonesSoFar).arg(zonesSoFar - 1).arg(zones),
                                   QStringLiteral("error"), {}};
            if (other >= 0)
                problem.Zones << Name(other);
            m_problems.push_back(std::move(problem));
        }
        for (int z = 0; z < zones; ++z) {
            const TMapSetLine &line = m_set.Line(m_set.ZoneLine(z));
            bool named = false;
            for (size_t k = 0; k < line.Zone().Neighbors.size(); ++k)
                if (line.Zone().Neighbors[k] == kNoZone) {
                    named = true;
                    Add(TMapSetProblemKind::NoSuchZone, "error", ZoneLine(z), QStringLiteral("neighbors"),
                        QStringLiteral("zone %1 lists neighbour index %2, but the map set has zones 0 to %3")
                            .arg(Name(z)).arg(line.ReadNeighbor(k)).arg(zones - 1),
                        {z});
                }
            if (!named && !line.NeighborError().isEmpty())
                Add(TMapSetProblemKind::Refused, "error", ZoneLine(z), QStringLiteral("neighbors"),
                    QStringLiteral("zone %1: the neighbour field does not read: %2").arg(Name(z), line.NeighborError()), {z});
        }
    }

    void CheckNames()
    {
        QHash<QString, int> first;
        for (int z = 0; z < m_set.ZoneCount(); ++z) {
            const auto it = first.constFind(Name(z));
            if (it == first.constEnd()) {
                first.insert(Name(z), z);
                continue;
            }
            Add(TMapSetProblemKind::DuplicateName, "error", ZoneLine(z), QStringLiteral("name"),
                QStringLiteral("zone name %1 is used on line %2 already; scenarios find zones by name")
                    .arg(Name(z)).arg(ZoneLine(*it)),
                {*it, z});
        }
    }

    void CheckOutlines()
    {
        m_shapes.resize(size_t(m_set.ZoneCount()));
        m_areas.Shape.resize(size_t(m_set.ZoneCount()));
        m_areas.Area.resize(size_t(m_set.ZoneCount()));
        for (int z = 0; z < m_set.ZoneCount(); ++z) {
            const TMapSetZone &zone = Zone(z);
            TZoneShape &shape = m_shapes[size_t(z)];
            const int line = ZoneLine(z);
            if (zone.Points.size() < 3) {
                Add(TMapSetProblemKind::Outline, "error", line, QStringLiteral("outline"),
                    QStringLiteral("zone %1 has an outline of %2 points; a zone needs at least three")
                        .arg(Name(z)).arg(zone.Points.size()),
                    {z});
                continue;
            }
            if (zone.Malformed)
                Add(TMapSetProblemKind::Outline, "warning", line, QStringLiteral("outline"),
                    QStringLiteral("zone %1: the outline has an odd number of coordinates; the unpaired last one is "
                                   "dropped").arg(Name(z)),
                    {z});
            shape.Left = shape.Right = zone.Points[0].x();
            shape.Top = shape.Bottom = zone.Points[0].y();
            for (const QPoint &p : zone.Points) {
                shape.Left = std::min<qint64>(shape.Left, p.x());
                shape.Right = std::max<qint64>(shape.Right, p.x());
                shape.Top = std::min<qint64>(shape.Top, p.y());
                shape.Bottom = std::max<qint64>(shape.Bottom, p.y());
            }
            const Paths &simplified = m_areas.Shape[size_t(z)] = Simplified(zone.Points);
            const double area = m_areas.Area[size_t(z)] = NetArea(simplified);
            if (area <= 0) {
                Add(TMapSetProblemKind::Outline, "error", line, QStringLiteral("outline"),
                    QStringLiteral("zone %1 has an outline of zero area").arg(Name(z)), {z});
                continue;
            }
            shape.Usable = true;
            if (CrossesItself(zone.Points))
                Add(TMapSetProblemKind::Outline, "error", line, QStringLiteral("outline"),
                    QStringLiteral("the outline of zone %1 crosses itself").arg(Name(z)), {z});
            if (area < 16)
                Add(TMapSetProblemKind::TooSmall, "warning", line, QStringLiteral("outline"),
                    QStringLiteral("zone %1 covers %2 pixels, too small to click (under 16)")
                        .arg(Name(z), Pixels(area)),
                    {z});
            else if (Offset(simplified, -1.0).empty())
                Add(TMapSetProblemKind::TooThin, "warning", line, QStringLiteral("outline"),
                    QStringLiteral("zone %1 is too thin to click: nowhere 2 pixels wide").arg(Name(z)), {z});
            // The centre of the bounds, as the zone computes it.
            const qint64 cx = shape.Left + (shape.Right - shape.Left) / 2;
            const qint64 cy = shape.Top + (shape.Bottom - shape.Top) / 2;
            if (!TPolygonRegion(zone.Points).Contains(int(cx), int(cy)))
                Add(TMapSetProblemKind::CenterOutside, "info", line, QStringLiteral("outline"),
                    QStringLiteral("the centre %1,%2 of zone %3's bounds lies outside its outline; its labels "
                                   "will stand elsewhere")
                        .arg(cx).arg(cy).arg(Name(z)),
                    {z});
        }
    }

    // One union of every zone: its holes are the gaps, and the area it lacks from the sum of
    // the zones' areas is what they overlap; only when that is more than a pixel are pairs
    // of zones whose bounds meet compared.
    std::vector<std::pair<Path, double>> CheckOverlapsAndGaps()
    {
        // The union is built a strip of zones at a time, left to right, and the strips' outlines
        // are then joined: Clipper keeps a large record for every edge it is given, and a strip's
        // outline has far fewer edges than its zones, so that the memory the union takes at
        // once is that of one strip's zones and not that of the whole map's.
        std::vector<int> order;
        for (int z = 0; z < int(m_shapes.size()); ++z)
            if (m_shapes[size_t(z)].Usable)
                order.push_back(z);
        std::sort(order.begin(), order.end(), [this](int a, int b) { return m_shapes[size_t(a)].Left < m_shapes[size_t(b)].Left; });
        constexpr size_t kStripZones = 1024;
        double sum = 0;
        Paths strips;
        for (size_t first = 0; first < order.size(); first += kStripZones) {
            ClipperLib::Clipper strip;
            for (size_t i = first; i < std::min(order.size(), first + kStripZones); ++i) {
                strip.AddPaths(m_areas.Shape[size_t(order[i])], ClipperLib::ptSubject, true);
                sum += m_areas.Area[size_t(order[i])];
            }
            Paths outline;
            strip.Execute(ClipperLib::ctUnion, outline, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            strips.insert(strips.end(), std::make_move_iterator(outline.begin()), std::make_move_iterator(outline.end()));
        }
        // Rings come back as paths, outer rings turning one way and holes the other (so that a
        // strip's holes stay holes in the join): a tree of them would cost Clipper a search over
        // every ring per joined edge.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(strips, ClipperLib::ptSubject, true);
        Paths().swap(strips);
        Paths rings;
        clipper.Execute(ClipperLib::ctUnion, rings, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double covered = 0;
        std::vector<std::pair<Path, double>> gaps;
        for (Path &ring : rings) {
            const double area = ClipperLib::Area(ring);
            covered += area;
            if (area <= -1)
                gaps.emplace_back(std::move(ring), -area);
        }
        if (sum - covered > 1)
            CheckOverlappingPairs();
        return gaps;
    }

    // `zonesAt`: the zones whose outlines hold each point of the ring.
    void ReportGap(const Path &ring, double area, const QHash<QPoint, std::vector<int>> &zonesAt)
    {
        std::vector<int> around;
        for (const ClipperLib::IntPoint &p : ring)
            for (int z : zonesAt.value(QPoint(int(p.X), int(p.Y))))
                if (std::find(around.begin(), around.end(), z) == around.end())
                    around.push_back(z);
        std::sort(around.begin(), around.end());
        QStringList names;
        for (int z : around)
            names << Name(z);
        const ClipperLib::IntPoint at = *std::min_element(ring.begin(), ring.end(), [](auto &a, auto &b) {
            return a.Y < b.Y || (a.Y == b.Y && a.X < b.X);
        });
        TMapSetProblem problem{TMapSetProblemKind::Gap, around.empty() ? 0 : ZoneLine(around.front()), QString(),
                               QStringLiteral("a gap of %1 pixels at %2,%3 belongs to no zone%4")
                                   .arg(Pixels(area)).arg(at.X).arg(at.Y)
                                   .arg(names.isEmpty() ? QString() : QStringLiteral(" (between zones %1)").arg(names.join(QStringLiteral(", ")))),
                               QStringLiteral("warning"), names};
        m_problems.push_back(std::move(problem));
    }

    void CheckOverlappingPairs()
    {
        std::vector<int> order;
        for (int z = 0; z < int(m_shapes.size()); ++z)
            if (m_shapes[size_t(z)].Usable)
                order.push_back(z);
        std::sort(order.begin(), order.end(), [this](int a, int b) { return m_shapes[size_t(a)].Left < m_shapes[size_t(b)].Left; });
        std::vector<int> active;
        std::vector<std::pair<int, int>> overlapping;
        for (int z : order) {
            const TZoneShape &s = m_shapes[size_t(z)];
            std::erase_if(active, [&](int w) { return m_shapes[size_t(w)].Right <= s.Left; });
            for (int w : active) {
                const TZoneShape &t = m_shapes[size_t(w)];
                if (t.Bottom <= s.Top || t.Top >= s.Bottom)
                    continue;
                const double area = NetArea(Intersection(m_areas.Shape[size_t(w)], m_areas.Shape[size_t(z)]));
                if (area > 1) {
                    overlapping.emplace_back(std::min(w, z), std::max(w, z));
                    m_overlapArea.insert(PairKey(w, z), area);
                }
            }
            active.push_back(z);
        }
        std::sort(overlapping.begin(), overlapping.end());
        for (const auto &[a, b] : overlapping)
            Add(TMapSetProblemKind::Overlap, "error", ZoneLine(b), QStringLiteral("outline"),
                QStringLiteral("zones %1 and %2 overlap by %3 pixels").arg(Name(a), Name(b), Pixels(m_overlapArea.value(PairKey(a, b)))),
                {a, b});
    }

    static quint64 PairKey(int a, int b)
    {
        if (a > b)
            std::swap(a, b);
        return (quint64(quint32(a)) << 32) | quint32(b);
    }

    // Whether the outlines of two zones touch: they share a border or a corner, or lie within
    // a pixel of each other.
    bool Touch(int a, int b) const
    {
        if (std::binary_search(m_borderPairs.begin(), m_borderPairs.end(), std::pair(std::min(a, b), std::max(a, b))))
            return true;
        const int fewer = Zone(a).Points.size() <= Zone(b).Points.size() ? a : b;
        const int other = fewer == a ? b : a;
        const auto before = [](QPoint l, QPoint r) { return l.x() < r.x() || (l.x() == r.x() && l.y() < r.y()); };
        std::vector<QPoint> corners(Zone(other).Points.begin(), Zone(other).Points.end());
        std::sort(corners.begin(), corners.end(), before);
        for (const QPoint &p : Zone(fewer).Points)
            if (std::binary_search(corners.begin(), corners.end(), p, before))
                return true;
        const TZoneShape &s = m_shapes[size_t(a)], &t = m_shapes[size_t(b)];
        if (!s.Usable || !t.Usable || s.Right + 1 < t.Left || t.Right + 1 < s.Left || s.Bottom + 1 < t.Top
            || t.Bottom + 1 < s.Top)
            return false;
        return NetArea(Intersection(Offset(Simplified(Zone(a).Points), 1.0), Simplified(Zone(b).Points))) > 0;
    }

    void CheckGraph()
    {
        const int n = m_set.ZoneCount();
        // Each zone's neighbours as the graph makes them (link partners, then its own field), as
        // (zone, neighbour) entries; and for each pair joined either way the line that first
        // joins it and the line of its first link (0 when none).
        struct TPairLines
        {
            int First = 0;
            int Link = 0;
        };
        QHash<quint64, TPairLines> pairLines;
        std::vector<std::pair<int, int>> neighbours;
        {
            size_t entries = 0;
            for (int i = 0; i < m_set.LineCount(); ++i)
                entries += m_set.Line(i).Kind == TMapSetLineKind::Link ? 2 : 0;
            for (int z = 0; z < n; ++z)
                entries += Zone(z).Neighbors.size();
            neighbours.reserve(entries);
        }
        for (int i = 0; i < m_set.LineCount(); ++i) {
            const TMapSetLine &line = m_set.Line(i);
            if (line.Kind != TMapSetLineKind::Link || line.A == kNoZone || line.B == kNoZone)
                continue;
            const int a = m_set.ZoneIndex(line.A), b = m_set.ZoneIndex(line.B);
            const quint64 key = PairKey(a, b);
            if (const auto it = pairLines.constFind(key); it != pairLines.constEnd()) {
                Add(TMapSetProblemKind::DuplicateLink, "warning", i + 1, QStringLiteral("Link"),
                    QStringLiteral("zones %1 and %2 are linked on line %3 already").arg(Name(a), Name(b)).arg(it->Link),
                    {a, b});
                continue;
            }
            pairLines.insert(key, {i + 1, i + 1});
            neighbours.emplace_back(a, b);
            neighbours.emplace_back(b, a);
        }
        std::vector<int> listed;
        for (int z = 0; z < n; ++z) {
            listed.clear();
            for (TMapSetZoneId id : Zone(z).Neighbors) {
                const int w = m_set.ZoneIndex(id);
                if (w < 0)
                    continue;
                const quint64 key = PairKey(z, w);
                const auto it = pairLines.constFind(key);
                if (std::find(listed.begin(), listed.end(), w) != listed.end())
                    Add(TMapSetProblemKind::DuplicateLink, "warning", ZoneLine(z), QStringLiteral("neighbors"),
                        QStringLiteral("zone %1 lists %2 as a neighbour twice").arg(Name(z), Name(w)), {z, w});
                else if (it != pairLines.constEnd() && it->Link != 0)
                    Add(TMapSetProblemKind::DuplicateLink, "warning", ZoneLine(z), QStringLiteral("neighbors"),
                        QStringLiteral("zone %1 lists %2 as a neighbour, which the link on line %3 makes it already")
                            .arg(Name(z), Name(w)).arg(it->Link),
                        {z, w});
                listed.push_back(w);
                neighbours.emplace_back(z, w);
                if (it == pairLines.constEnd())
                    pairLines.insert(key, {ZoneLine(z), 0});
            }
        }
        std::sort(neighbours.begin(), neighbours.end());
        // The zones joined to each either way, once each.
        const TZoneLists joined = TZoneLists::BothWays(n, neighbours);
        const auto isNeighbour = [&neighbours](int a, int b) {
            return std::binary_search(neighbours.begin(), neighbours.end(), std::pair(a, b));
        };

        for (int z = 0; z < n; ++z) {
            for (TMapSetZoneId id : Zone(z).Neighbors) {
                const int w = m_set.ZoneIndex(id);
                if (w >= 0 && w != z && !isNeighbour(w, z))
                    Add(TMapSetProblemKind::OneWay, "warning", ZoneLine(z), QStringLiteral("neighbors"),
                        QStringLiteral("zone %1 lists %2 as a neighbour, but %2 does not list %1 and no link joins "
                                       "them: paths lead only from %1 to %2")
                            .arg(Name(z), Name(w)),
                        {z, w});
            }
            const std::span<const int> others = joined[z];
            if (others.empty() || (others.size() == 1 && others[0] == z))
                Add(TMapSetProblemKind::NoNeighbours, "warning", ZoneLine(z), QStringLiteral("neighbors"),
                    QStringLiteral("zone %1 has no neighbours: no link or neighbour field joins it to another zone")
                        .arg(Name(z)),
                    {z});
        }
        std::vector<std::pair<int, int>>().swap(neighbours);

        // Neighbours whose outlines do not touch, in the order of the lines that join them.
        struct TJoinedPair
        {
            int Line;
            quint64 Key;
            bool ByLink;
            bool operator<(const TJoinedPair &other) const { return std::pair(Line, Key) < std::pair(other.Line, other.Key); }
        };
        std::vector<TJoinedPair> pairs;
        pairs.reserve(size_t(pairLines.size()));
        for (auto it = pairLines.constBegin(); it != pairLines.constEnd(); ++it)
            pairs.push_back({it->First, it.key(), it->Link != 0});
        QHash<quint64, TPairLines>().swap(pairLines);
        std::sort(pairs.begin(), pairs.end());
        for (const auto &[line, key, byLink] : pairs) {
            const int a = int(key >> 32), b = int(key & 0xFFFFFFFFu);
            if (a == b || Touch(a, b))
                continue;
            const bool sea = IsSea(a) || IsSea(b);
            Add(TMapSetProblemKind::NotTouching, sea ? "info" : "warning", line,
                byLink ? QStringLiteral("Link") : QStringLiteral("neighbors"),
                QStringLiteral("zones %1 and %2 are neighbours but their outlines do not touch%3")
                    .arg(Name(a), Name(b), sea ? QStringLiteral(" (a crossing by sea)") : QString()),
                {a, b});
        }
        std::vector<TJoinedPair>().swap(pairs);

        // Borders that no link or neighbour field follows.
        for (const auto &[a, b] : m_borderPairs) {
            if (const std::span<const int> others = joined[a]; std::binary_search(others.begin(), others.end(), b))
                continue;
            Add(TMapSetProblemKind::Unlinked, "warning", ZoneLine(b), QStringLiteral("neighbors"),
                QStringLiteral("zones %1 and %2 share a border but are not neighbours").arg(Name(a), Name(b)), {a, b});
        }
        std::vector<std::pair<int, int>>().swap(m_borderPairs);

        CheckGroups(joined);
    }

    // Zones that no path joins: the groups the links and neighbour fields make.
    void CheckGroups(const TZoneLists &joined)
    {
        const int n = joined.Count();
        std::vector<int> group(size_t(n), -1);
        std::vector<int> sizes, firsts;
        for (int start = 0; start < n; ++start) {
            if (group[size_t(start)] >= 0)
                continue;
            const int g = int(sizes.size());
            sizes.push_back(0);
            firsts.push_back(start);
            std::vector<int> stack{start};
            group[size_t(start)] = g;
            while (!stack.empty()) {
                const int z = stack.back();
                stack.pop_back();
                ++sizes.back();
                for (int w : joined[z])
                    if (group[size_t(w)] < 0) {
                        group[size_t(w)] = g;
                        stack.push_back(w);
                    }
            }
        }
        if (sizes.size() < 2)
            return;
        std::vector<int> order(sizes.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&sizes](int a, int b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
        QStringList sizeTexts, starts;
        // At the first zone of the smallest group, which is most likely the one cut off.
        TMapSetProblem problem{TMapSetProblemKind::Groups, ZoneLine(firsts[size_t(order.back())]), QString(), QString(), QStringLiteral("info"), {}};
        // The message names the largest groups; a map of many islands lists the rest by count.
        constexpr size_t kNamed = 10;
        int restZones = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const int g = order[i];
            problem.Zones << Name(firsts[size_t(g)]);
            if (i < kNamed) {
                sizeTexts << QString::number(sizes[size_t(g)]);
                starts << Name(firsts[size_t(g)]);
            } else {
                restZones += sizes[size_t(g)];
            }
        }
        const QString rest = order.size() > kNamed
                                 ? QStringLiteral(", and %1 more groups of %2 zones in all").arg(order.size() - kNamed).arg(restZones)
                                 : QString();
        problem.Message = QStringLiteral("the zones fall into %1 groups that no path joins, of %2 zones%3; the groups "
                                         "hold zones %4 and those joined to them")
                              .arg(sizes.size())
                              .arg(sizeTexts.join(QStringLiteral(", ")), rest, starts.join(QStringLiteral(", ")));
        m_problems.push_back(std::move(problem));
    }

    const TMapSet &m_set;
    QString m_folder;
    std::vector<TMapSetProblem> m_problems;
    std::vector<TZoneShape> m_shapes;
    TZoneAreas m_areas;
    // The pairs of zones that share a border, the smaller first, in order.
    std::vector<std::pair<int, int>> m_borderPairs;
    QHash<quint64, double> m_overlapArea;
};

} // namespace

std::vector<TMapSetProblem> CheckMapSet(const TMapSet &set, const QString &folder, TMapSetCheckParts parts)
{
    return TMapSetChecker(set, folder).Run(parts);
}
