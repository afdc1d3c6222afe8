#pragma once

#include "map/MapSet.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// A zone line before and after an edit, each a whole line (its text as read included), so
// that undo gives back the bytes the line had.
struct TMapSetZoneChange
{
    TMapSetLine Before;
    TMapSetLine After;
};

// A link line put in (Added) or taken out at line `Line`, with the end of the line before it
// as it stood before and after: a line added at the end of a file without a last line end
// gives the line before it an end.
struct TMapSetLinkChange
{
    bool Added = true;
    int Line = 0;
    TMapSetLine Text;
    TLineEnd EndBefore = TLineEnd::CrLf;
    TLineEnd EndAfter = TLineEnd::CrLf;
};

// Picture lines ("Bitmap" and "Element") replaced: those taken out, at their lines before the
// edit, and those put in, at their lines after it, each in line order and whole (text as read
// and line end included), so that undo gives back the bytes.
struct TMapSetPictureChange
{
    std::vector<std::pair<int, TMapSetLine>> Before;
    std::vector<std::pair<int, TMapSetLine>> After;

    bool IsEmpty() const { return Before.empty() && After.empty(); }
    // Every line put in is an "Element" line put back where one of the same key was: elements
    // moved, the bitmaps as they were.
    bool MovesElements() const;
};

// One edit of a map set as the lines it changed: what undo and redo put back. Links holds
// every line put in or taken out, in the order it happened: link lines, and the zone lines of
// zones added or deleted (Text.Kind is then Zone).
struct TMapSetEdit
{
    std::vector<TMapSetZoneChange> Zones;
    std::vector<TMapSetLinkChange> Links;
    TMapSetPictureChange Pictures;
    // The zones whose lines were put in (added) or taken out, in the order of Links.
    std::vector<TMapSetZoneId> AddedZones() const;
    std::vector<TMapSetZoneId> RemovedZones() const;
    // Whether a zone line was put in or taken out: the zones' positions changed.
    bool ChangesZoneCount() const;

    bool IsEmpty() const { return Zones.empty() && Links.empty() && Pictures.IsEmpty(); }
    // The zones whose lines changed, in the order of Zones.
    std::vector<TMapSetZoneId> ZoneIds() const;
    // Takes in the edit that followed this one (the next step of a drag): one edit from the
    // state before this to the state after `next`.
    void Append(const TMapSetEdit &next);
};

// The edits of the map set's outlines, zones and links, each answered as a TMapSetEdit that
// Undo and Redo replay. A border that zones share is the same points in each of them, so an
// edit of a point or an edge reaches every zone that holds it; a point index (the zones
// holding each vertex) keeps those lookups in proportion to the zones at the point.
//
// Links follow the borders: an edit that makes two zones share an edge they did not share
// adds a link line for them (unless they have one), and an edit that ends the last edge two
// zones shared removes their link lines. A link of two zones that share no edge was made by
// hand (a crossing over water), and no border edit removes it.
class TMapSetEditing
{
public:
    explicit TMapSetEditing(TMapSet &set);
    // The edits of `set`, a copy of the map set that `before` edited, with its lookups.
    TMapSetEditing(TMapSet &set, TMapSetEditing &&before);

    const TMapSet &Set() const { return m_set; }
    // The zones that hold the point as a vertex, in the order they were indexed.
    const std::vector<TMapSetZoneId> &ZonesAt(QPoint point) const;
    // The vertex nearest to `point` within `radius` pixels on each axis, but for those in
    // `except`; none when there is none.
    std::optional<QPoint> VertexNear(QPoint point, int radius, const std::vector<QPoint> &except = {}) const;
    // The names of the zones in map order, joined as "A", "A and B", "A, B and C".
    QString ZoneNames(const std::vector<TMapSetZoneId> &zones) const;

    // Each edit changes the map set and answers what it changed; an edit that changes nothing
    // answers an empty one. Those that are refused raise EBraskError with the reason and
    // change nothing. An edit of outlines is refused where an edge it makes would cross
    // another edge of the outline or of a zone that shares a point with it.

    // Moves each point (first) to its place (second) in every zone that holds it.
    TMapSetEdit MovePoints(const std::vector<std::pair<QPoint, QPoint>> &moves);
    // Inserts `at` into edge a-b (in either direction) of every zone that has that edge.
    TMapSetEdit InsertPoint(QPoint a, QPoint b, QPoint at);
    // Removes the points from every zone that holds them; refused where an outline would
    // keep fewer than three points.
    TMapSetEdit DeletePoints(const std::vector<QPoint> &points);
    // Adds a link of the two zones, or removes every link line joining them when there is one.
    TMapSetEdit ToggleLink(TMapSetZoneId a, TMapSetZoneId b);
    // The zone's name and land or sea flag.
    TMapSetEdit SetZoneProperties(TMapSetZoneId id, const QString &name, quint8 isSea);
    // Replaces every "Bitmap" and "Element" line by `lines` (bitmaps first, each before the
    // elements that name it), put where the first picture line stood (at the top when none
    // did), each ending as the file's lines do.
    TMapSetEdit ReplacePictureLines(std::vector<TMapSetLine> lines);
    // Places the element of "Element" line `line` at (x, y); refused for a line of another kind.
    TMapSetEdit MoveElement(int line, qint32 x, qint32 y);

    // Adds a zone line after the last zone line; the zone's identity is in AddedZones(). A
    // border it shares with other zones links it to them.
    TMapSetEdit AddZone(const TMapSetZone &zone);
    // Deletes the zone's line, every link line that names it and its place in every
    // neighbour field; the automatic links of zones it left follow.
    TMapSetEdit DeleteZone(TMapSetZoneId id);
    // Cuts the zone along the straight line from `from` to `to`, which crosses its outline
    // exactly twice: both crossings become vertices (in the neighbours that share the edges
    // too) and the zone becomes two that share the cut. The larger part keeps the zone (its
    // identity, name and links); the other one is a new zone named `newName`, after the last
    // zone line. Refused when the line does not cross the outline twice.
    TMapSetEdit SplitZone(TMapSetZoneId id, QPoint from, QPoint to, const QString &newName);
    // Joins zones (the first keeps its identity, name and land or sea flag) into one outline:
    // the edges two of them share vanish, every other vertex stays as it is. The others are
    // deleted; the links they had to other zones pass to the first. Refused when they do not
    // form one piece through shared edges or the joined outline would hold a hole.
    TMapSetEdit MergeZones(const std::vector<TMapSetZoneId> &ids);
    // Adds a zone of the outline drawn, less what other zones cover of it, so that it
    // overlaps none: where it runs along a zone's border, each holds the other's vertices
    // there, and the links follow. Refused when nothing is left, or the rest falls into
    // pieces or holds a hole.
    TMapSetEdit DrawZone(const std::vector<QPoint> &outline, const QString &name, quint8 isSea);

    void Undo(const TMapSetEdit &edit);
    void Redo(const TMapSetEdit &edit);

private:
    using TPairs = std::vector<std::pair<TMapSetZoneId, TMapSetZoneId>>;
    // Replaces the outlines of zones (already their new points in `after`), recording the
    // changes, and then makes the links follow.
    TMapSetEdit ChangeOutlines(const std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> &outlines);
    // ChangeOutlines with zones deleted first and zones added after the outlines changed
    // (their identities are put into `added`).
    TMapSetEdit ChangeZones(const std::vector<std::pair<TMapSetZoneId, std::vector<QPoint>>> &outlines,
                            const std::vector<TMapSetZoneId> &removed, const std::vector<TMapSetZone> &newZones,
                            std::vector<TMapSetZoneId> *added = nullptr);
    void TakeZoneLine(TMapSetEdit &edit, TMapSetZoneId id);
    TMapSetZoneId PutZoneLine(TMapSetEdit &edit, const TMapSetZone &zone);
    // Checks a name for a zone line.
    static void CheckZoneName(const QString &name);
    // Pairs of zones, one of them among `zones`, that share an edge, with the outlines that
    // `outlineOf` gives.
    template <class Outline>
    TPairs SharedPairs(const std::vector<TMapSetZoneId> &zones, const std::vector<TMapSetZoneId> &candidates,
                       Outline &&outlineOf) const;
    void ReplaceLines(const std::vector<std::pair<int, TMapSetLine>> &out,
                      const std::vector<std::pair<int, TMapSetLine>> &in);
    void AddLinkLine(TMapSetEdit &edit, TMapSetZoneId a, TMapSetZoneId b);
    void RemoveLinkLines(TMapSetEdit &edit, TMapSetZoneId a, TMapSetZoneId b);
    // What undo needs of `line`, just put in while the last line ended with `lastEnd`.
    TMapSetLinkChange AddedLine(int line, TLineEnd lastEnd) const;
    // Takes `line` out, the line before it keeping the file's end, and says what undo needs.
    TMapSetLinkChange TakeLineOut(int line);
    void Unindex(const TMapSetZone &zone) const;
    void Index(const TMapSetZone &zone) const;

    TMapSet &m_set;
    // The zones at each vertex, made at the first lookup or edit that needs it: a map that is
    // only looked at never pays its memory. Reached through PointIndex() alone.
    const QHash<QPoint, std::vector<TMapSetZoneId>> &PointIndex() const;
    mutable QHash<QPoint, std::vector<TMapSetZoneId>> m_pointIndex;
    mutable bool m_pointsIndexed = false;
};
