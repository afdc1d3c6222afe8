#include "map/MapSetEditing.h"

#include "model/text/Errors.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const std::vector<TMapSetZoneId> kNoZones;

// An edge as a key, its two end points in (x, y) order.
using TEdgeKey = std::pair<quint64, quint64>;

quint64 PointKey(QPoint p)
{
    return (quint64(quint32(p.x())) << 32) | quint32(p.y());
}

TEdgeKey EdgeKey(QPoint a, QPoint b)
{
    const quint64 ka = PointKey(a), kb = PointKey(b);
    return ka < kb ? TEdgeKey{ka, kb} : TEdgeKey{kb, ka};
}

// Whether segments a-b and c-d cross at a point inside both. Segments that only touch, end
// on each other or run along each other (a shared border) do not cross.
bool Cross(QPoint a, QPoint b, QPoint c, QPoint d)
{
    auto side = [](QPoint p, QPoint q, QPoint r) {
        const qint64 v = (qint64(q.x()) - p.x()) * (qint64(r.y()) - p.y()) - (qint64(q.y()) - p.y()) * (qint64(r.x()) - p.x());
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

std::pair<TMapSetZoneId, TMapSetZoneId> Ordered(TMapSetZoneId a, TMapSetZoneId b)
{
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

} // namespace

// ---- TMapSetEdit ----

std::vector<TMapSetZoneId> TMapSetEdit::ZoneIds() const
{
    std::vector<TMapSetZoneId> ids;
    ids.reserve(Zones.size());
    for (const TMapSetZoneChange &change : Zones)
        ids.push_back(change.After.Zone.Id);
    return ids;
}

void TMapSetEdit::Append(const TMapSetEdit &next)
{
    for (const TMapSetZoneChange &change : next.Zones) {
        auto it = std::find_if(Zones.begin(), Zones.end(), [&](const TMapSetZoneChange &mine) {
            return mine.After.Zone.Id == change.After.Zone.Id;
        });
        if (it == Zones.end())
            Zones.push_back(change);
        else
            it->After = change.After;
    }
    Links.insert(Links.end(), next.Links.begin(), next.Links.end());
    // Steps of an element's drag replace the same lines: the first step's lines before, the
    // last one's after.
    if (Pictures.IsEmpty())
        Pictures = next.Pictures;
    else if (!next.Pictures.IsEmpty())
        Pictures.After = next.Pictures.After;
}

bool TMapSetPictureChange::MovesElements() const
{
    if (Before.size() != After.size())
        return false;
    for (size_t i = 0; i < Before.size(); ++i) {
        const TMapSetLine &before = Before[i].second, &after = After[i].second;
        if (Before[i].first != After[i].first || before.Kind != TMapSetLineKind::Element
            || after.Kind != TMapSetLineKind::Element || before.Text != after.Text)
            return false;
    }
    return true;
}

// ---- TMapSetEditing ----

TMapSetEditing::TMapSetEditing(TMapSet &set) : m_set(set) {}

const QHash<QPoint, std::vector<TMapSetZoneId>> &TMapSetEditing::PointIndex() const
{
    if (!m_pointsIndexed) {
        m_pointsIndexed = true;
        m_pointIndex.reserve(m_set.ZoneCount() * 4);
        for (int i = 0; i < m_set.ZoneCount(); ++i)
            Index(m_set.Zone(i));
    }
    return m_pointIndex;
}

// Index and Unindex keep the index in step with an edit; before the index is made they have
// nothing to do, as it will be made from the outlines as they then stand.
void TMapSetEditing::Index(const TMapSetZone &zone) const
{
    if (!m_pointsIndexed)
        return;
    for (const QPoint p : zone.Points) {
        std::vector<TMapSetZoneId> &zones = m_pointIndex[p];
        if (std::find(zones.begin(), zones.end(), zone.Id) == zones.end())
            zones.push_back(zone.Id);
    }
}

void TMapSetEditing::Unindex(const TMapSetZone &zone) const
{
    if (!m_pointsIndexed)
        return;
    for (const QPoint p : zone.Points) {
        auto it = m_pointIndex.find(p);
        if (it == m_pointIndex.end())
            continue;
        std::vector<TMapSetZoneId> &zones = it.value();
        zones.erase(std::remove(zones.begin(), zones.end(), zone.Id), zones.end());
        if (zones.empty())
            m_pointIndex.erase(it);
    }
}

const std::vector<TMapSetZoneId> &TMapSetEditing::ZonesAt(QPoint point) const
{
    const QHash<QPoint, std::vector<TMapSetZoneId>> &index = PointIndex();
    auto it = index.constFind(point);
    return it == index.cend() ? kNoZones : it.value();
}

std::optional<QPoint> TMapSetEditing::VertexNear(QPoint point, int radius, const std::vector<QPoint> &except) const
{
    std::optional<QPoint> best;
    int bestDistance = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (!PointIndex().contains(p) || std::find(except.begin(), except.end(), p) != except.end())
                continue;
            const int distance = dx * dx + dy * dy;
            if (!best || distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
    return best;
}

QString TMapSetEditing::ZoneNames(const std::vector<TMapSetZoneId> &zones) const
{
    std::vector<int> indexes;
    for (TMapSetZoneId id : zones)
        if (const int index = m_set.ZoneIndex(id); index >= 0)
            indexes.push_back(index);
    std::sort(indexes.begin(), indexes.end());
    QStringList names;
    for (int index : indexes)
        names << m_set.Zone(index).Name;
    if (names.size() <= 1)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

template <class Outline>
TMapSetEditing::TPairs TMapSetEditing::SharedPairs(const std::vector<TMapSetZoneId> &zones,
                                                   const std::vector<TMapSetZoneId> &candidates,
                                                   Outline &&outlineOf) const
{
    QHash<TEdgeKey, std::vector<TMapSetZoneId>> holders;
    for (TMapSetZoneId id : candidates) {
        const std::vector<QPoint> &points = outlineOf(id);
        for (size_t i = 0; i < points.size() && points.size() > 1; ++i) {
            std::vector<TMapSetZoneId> &at = holders[EdgeKey(points[i], points[(i + 1) % points.size()])];
            if (std::find(at.begin(), at.end(), id) == at.end())
                at.push_back(id);
        }
    }
    const QSet<TMapSetZoneId> changed(zones.begin(), zones.end());
    TPairs pairs;
    for (const std::vector<TMapSetZoneId> &at : std::as_const(holders))
        for (size_t i = 0; i < at.size(); ++i)
            for (size_t j = i + 1; j < at.size(); ++j)
                if (changed.contains(at[i]) || changed.contains(at[j]))
                    pairs.push_back(Ordered(at[i], at[j]));
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

void TMapSetEditing::AddLinkLine(TMapSetEdit &edit, TMapSetZoneId a, TMapSetZoneId b)
{
    const TLineEnd lastEnd = m_set.LineCount() > 0 ? m_set.Line(m_set.LineCount() - 1).End : TLineEnd::CrLf;
    m_set.AddLink(a, b);
    // AddLink puts the line after the last link line: the one that joins a and b last.
    int line = -1;
    for (int i = m_set.LineCount() - 1; i >= 0 && line < 0; --i) {
        const TMapSetLine &l = m_set.Line(i);
        if (l.Kind == TMapSetLineKind::Link && l.A == a && l.B == b)
            line = i;
    }
    TMapSetLinkChange change;
    change.Added = true;
    change.Line = line;
    change.Text = m_set.Line(line);
    if (line > 0) {
        change.EndAfter = m_set.Line(line - 1).End;
        change.EndBefore = line == m_set.LineCount() - 1 ? lastEnd : change.EndAfter;
    }
    edit.Links.push_back(std::move(change));
}

void TMapSetEditing::RemoveLinkLines(TMapSetEdit &edit, TMapSetZoneId a, TMapSetZoneId b)
{
    for (int line = m_set.LinkLine(a, b); line >= 0; line = m_set.LinkLine(a, b)) {
        TMapSetLinkChange change;
        change.Added = false;
        change.Line = line;
        const bool last = line == m_set.LineCount() - 1;
        if (line > 0)
            change.EndBefore = m_set.Line(line - 1).End;
        change.Text = m_set.TakeLine(line);
        // The file keeps its end: a last line taken out leaves its end to the one before.
        change.EndAfter = last ? change.Text.End : change.EndBefore;
        if (line > 0)
            m_set.SetLineEnd(line - 1, change.EndAfter);
        edit.Links.push_back(std::move(change));
    }
}

TMapSetEdit TMapSetEditing::ChangeOutlines(const std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> &outlines)
{
    TMapSetEdit edit;
    std::vector<TMapSetZoneId> changed;
    // The zones that may share an edge with a changed zone, before or after: those holding
    // one of its points.
    std::vector<TMapSetZoneId> candidates;
    QSet<TMapSetZoneId> seen;
    auto addCandidates = [&](const std::vector<QPoint> &points) {
        for (const QPoint p : points)
            for (TMapSetZoneId id : ZonesAt(p))
                if (!seen.contains(id)) {
                    seen.insert(id);
                    candidates.push_back(id);
                }
    };
    QHash<TMapSetZoneId, std::vector<QPoint>> before;
    for (const auto &[id, points] : outlines) {
        const TMapSetZone &zone = m_set.Zone(m_set.ZoneIndex(id));
        if (zone.Points == points)
            continue;
        changed.push_back(id);
        before.insert(id, zone.Points);
        addCandidates(zone.Points);
        addCandidates(points);
    }
    if (changed.empty())
        return edit;
    auto current = [this](TMapSetZoneId id) -> const std::vector<QPoint> & {
        return m_set.Zone(m_set.ZoneIndex(id)).Points;
    };
    // An edge an edit makes may not cross another edge of its outline or of a zone near it.
    auto outlineAfter = [&](TMapSetZoneId id) -> const std::vector<QPoint> & {
        for (const auto &entry : outlines)
            if (entry.first == id)
                return entry.second;
        return current(id);
    };
    for (TMapSetZoneId id : changed) {
        const std::vector<QPoint> &points = outlineAfter(id);
        const std::vector<QPoint> &old = before[id];
        QSet<TEdgeKey> oldEdges;
        for (size_t i = 0; i < old.size(); ++i)
            oldEdges.insert(EdgeKey(old[i], old[(i + 1) % old.size()]));
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint a = points[i], b = points[(i + 1) % points.size()];
            if (oldEdges.contains(EdgeKey(a, b)))
                continue;
            for (TMapSetZoneId other : candidates) {
                const std::vector<QPoint> &theirs = outlineAfter(other);
                for (size_t j = 0; j < theirs.size(); ++j)
                    if (Cross(a, b, theirs[j], theirs[(j + 1) % theirs.size()])) {
                        const QString name = m_set.Zone(m_set.ZoneIndex(id)).Name;
                        throw EBraskError(other == id
                                              ? QStringLiteral("The outline of %1 would cross itself").arg(name)
                                              : QStringLiteral("The outline of %1 would cross that of %2")
                                                    .arg(name, m_set.Zone(m_set.ZoneIndex(other)).Name));
                    }
            }
        }
    }
    const TPairs sharedBefore = SharedPairs(changed, candidates, current);

    for (const auto &[id, points] : outlines) {
        if (!before.contains(id))
            continue;
        TMapSetZoneChange change;
        change.Before = m_set.Line(m_set.ZoneLine(m_set.ZoneIndex(id)));
        Unindex(change.Before.Zone);
        m_set.EditZone(id).Points = points;
        change.After = m_set.Line(m_set.ZoneLine(m_set.ZoneIndex(id)));
        Index(change.After.Zone);
        edit.Zones.push_back(std::move(change));
    }
    const TPairs sharedAfter = SharedPairs(changed, candidates, current);

    // Borders that ended take their automatic links along; new borders get links.
    TPairs ended, begun;
    std::set_difference(sharedBefore.begin(), sharedBefore.end(), sharedAfter.begin(), sharedAfter.end(),
                        std::back_inserter(ended));
    std::set_difference(sharedAfter.begin(), sharedAfter.end(), sharedBefore.begin(), sharedBefore.end(),
                        std::back_inserter(begun));
    for (const auto &[a, b] : ended)
        RemoveLinkLines(edit, a, b);
    for (const auto &[a, b] : begun)
        if (m_set.LinkLine(a, b) < 0)
            AddLinkLine(edit, a, b);
    return edit;
}

TMapSetEdit TMapSetEditing::MovePoints(const std::vector<std::pair<QPoint, QPoint>> &moves)
{
    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    auto outlineOf = [&](TMapSetZoneId id) -> std::vector<QPoint> & {
        for (auto &entry : outlines)
            if (entry.first == id)
                return entry.second;
        outlines.emplace_back(id, m_set.Zone(m_set.ZoneIndex(id)).Points);
        return outlines.back().second;
    };
    // All points move at once: a point moved onto the place of another one that moves too
    // is not moved again.
    std::vector<std::pair<TMapSetZoneId, size_t>> moved;
    for (const auto &[from, to] : moves) {
        if (from == to)
            continue;
        for (TMapSetZoneId id : ZonesAt(from)) {
            std::vector<QPoint> &points = outlineOf(id);
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i] == from && std::find(moved.begin(), moved.end(), std::pair{id, i}) == moved.end()) {
                    points[i] = to;
                    moved.emplace_back(id, i);
                }
        }
    }
    return ChangeOutlines(outlines);
}

TMapSetEdit TMapSetEditing::InsertPoint(QPoint a, QPoint b, QPoint at)
{
    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    if (a == b || at == a || at == b)
        return {};
    const std::vector<TMapSetZoneId> &atA = ZonesAt(a);
    for (TMapSetZoneId id : atA) {
        const std::vector<TMapSetZoneId> &atB = ZonesAt(b);
        if (std::find(atB.begin(), atB.end(), id) == atB.end())
            continue;
        const std::vector<QPoint> &old = m_set.Zone(m_set.ZoneIndex(id)).Points;
        std::vector<QPoint> points;
        points.reserve(old.size() + 1);
        for (size_t i = 0; i < old.size(); ++i) {
            points.push_back(old[i]);
            const QPoint next = old[(i + 1) % old.size()];
            if ((old[i] == a && next == b) || (old[i] == b && next == a))
                points.push_back(at);
        }
        if (points.size() != old.size())
            outlines.emplace_back(id, std::move(points));
    }
    return ChangeOutlines(outlines);
}

TMapSetEdit TMapSetEditing::DeletePoints(const std::vector<QPoint> &points)
{
    std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> outlines;
    std::vector<TMapSetZoneId> zones;
    for (const QPoint p : points)
        for (TMapSetZoneId id : ZonesAt(p))
            if (std::find(zones.begin(), zones.end(), id) == zones.end())
                zones.push_back(id);
    for (TMapSetZoneId id : zones) {
        const TMapSetZone &zone = m_set.Zone(m_set.ZoneIndex(id));
        std::vector<QPoint> kept;
        for (const QPoint p : zone.Points)
            if (std::find(points.begin(), points.end(), p) == points.end())
                kept.push_back(p);
        if (kept.size() < 3)
            throw EBraskError(QStringLiteral("The outline of %1 would keep fewer than three points").arg(zone.Name));
        outlines.emplace_back(id, std::move(kept));
    }
    return ChangeOutlines(outlines);
}

TMapSetEdit TMapSetEditing::ToggleLink(TMapSetZoneId a, TMapSetZoneId b)
{
    TMapSetEdit edit;
    if (a == b || m_set.ZoneIndex(a) < 0 || m_set.ZoneIndex(b) < 0)
        return edit;
    if (m_set.LinkLine(a, b) >= 0)
        RemoveLinkLines(edit, a, b);
    else
        AddLinkLine(edit, a, b);
    return edit;
}

TMapSetEdit TMapSetEditing::SetZoneProperties(TMapSetZoneId id, const QString &name, quint8 isSea)
{
    TMapSetEdit edit;
    const int index = m_set.ZoneIndex(id);
    if (index < 0)
        return edit;
    const TMapSetZone &zone = m_set.Zone(index);
    if (zone.Name == name && zone.IsSea == isSea)
        return edit;
    if (name.isEmpty() || name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('\n'))
        || name.contains(QLatin1Char('\r')))
        throw EBraskError(QStringLiteral("A zone name is not empty and holds no \";\" and no line break"));
    TMapSetZoneChange change;
    change.Before = m_set.Line(m_set.ZoneLine(index));
    TMapSetZone &edited = m_set.EditZone(id);
    edited.Name = name;
    edited.IsSea = isSea;
    change.After = m_set.Line(m_set.ZoneLine(index));
    edit.Zones.push_back(std::move(change));
    return edit;
}

void TMapSetEditing::ReplaceLines(const std::vector<std::pair<int, TMapSetLine>> &out,
                                  const std::vector<std::pair<int, TMapSetLine>> &in)
{
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        m_set.TakeLine(it->first);
    for (const auto &[line, text] : in)
        m_set.InsertLineAsIs(line, text);
}

TMapSetEdit TMapSetEditing::ReplacePictureLines(std::vector<TMapSetLine> lines)
{
    TMapSetEdit edit;
    for (int i = 0; i < m_set.LineCount(); ++i) {
        const TMapSetLineKind kind = m_set.Line(i).Kind;
        if (kind == TMapSetLineKind::Bitmap || kind == TMapSetLineKind::Element)
            edit.Pictures.Before.emplace_back(i, m_set.Line(i));
    }
    const int at = edit.Pictures.Before.empty() ? 0 : edit.Pictures.Before.front().first;
    const TLineEnd end = m_set.LineEndStyle();
    for (TMapSetLine &line : lines) {
        if (line.Kind != TMapSetLineKind::Bitmap && line.Kind != TMapSetLineKind::Element)
            throw EBraskError(u"Only \"Bitmap\" and \"Element\" lines make a background"_s);
        line.End = end;
        edit.Pictures.After.emplace_back(at + int(edit.Pictures.After.size()), std::move(line));
    }
    ReplaceLines(edit.Pictures.Before, edit.Pictures.After);
    return edit;
}

TMapSetEdit TMapSetEditing::MoveElement(int line, qint32 x, qint32 y)
{
    if (line < 0 || line >= m_set.LineCount() || m_set.Line(line).Kind != TMapSetLineKind::Element)
        throw EBraskError(u"Line %1 places no element"_s.arg(line + 1));
    TMapSetEdit edit;
    const TMapSetLine &before = m_set.Line(line);
    if (before.X == x && before.Y == y)
        return edit;
    TMapSetLine after = before;
    after.X = x;
    after.Y = y;
    after.Original = QString(); // written afresh from its fields
    edit.Pictures.Before.emplace_back(line, before);
    edit.Pictures.After.emplace_back(line, std::move(after));
    ReplaceLines(edit.Pictures.Before, edit.Pictures.After);
    return edit;
}

void TMapSetEditing::Undo(const TMapSetEdit &edit)
{
    ReplaceLines(edit.Pictures.After, edit.Pictures.Before);
    for (auto it = edit.Links.rbegin(); it != edit.Links.rend(); ++it) {
        if (it->Added)
            m_set.TakeLine(it->Line);
        else
            m_set.InsertLineAsIs(it->Line, it->Text);
        if (it->Line > 0)
            m_set.SetLineEnd(it->Line - 1, it->EndBefore);
    }
    for (auto it = edit.Zones.rbegin(); it != edit.Zones.rend(); ++it) {
        Unindex(it->After.Zone);
        m_set.RestoreZoneLine(it->Before);
        Index(it->Before.Zone);
    }
}

void TMapSetEditing::Redo(const TMapSetEdit &edit)
{
    for (const TMapSetZoneChange &change : edit.Zones) {
        Unindex(change.Before.Zone);
        m_set.RestoreZoneLine(change.After);
        Index(change.After.Zone);
    }
    for (const TMapSetLinkChange &change : edit.Links) {
        if (change.Added)
            m_set.InsertLineAsIs(change.Line, change.Text);
        else
            m_set.TakeLine(change.Line);
        if (change.Line > 0)
            m_set.SetLineEnd(change.Line - 1, change.EndAfter);
    }
    ReplaceLines(edit.Pictures.Before, edit.Pictures.After);
}
