#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TMapSet;

// The largest map: element positions and sizes stay within this many pixels of the origin,
// where the surface's float positions are exact.
constexpr qint32 kMaxMapSetExtent = 1 << 24;

// What a problem of a map set is about, for callers that treat some kinds apart.
enum class TMapSetProblemKind : quint8 {
    Refused,       // a line the load refuses as it stands (a byte-order mark, a neighbour field that does not read)
    Outline,       // fewer than three points, zero area, crossing itself; an unpaired coordinate
    Overlap,       // two zones that overlap by more than a pixel's area
    DuplicateName, // two zones of one name
    NoSuchZone,    // a link or neighbour index that names no zone
    Bitmap,        // a bitmap that cannot be read or is not 8-bit
    Element,       // an element before its bitmap or beyond the largest map
    Unlinked,      // two zones that share a border but are not neighbours
    NotTouching,   // two neighbours whose outlines do not touch
    NoNeighbours,  // a zone that nothing joins to another
    Gap,           // an area enclosed by zones that belongs to none
    TooSmall,      // under 16 pixels
    TooThin,       // nothing left when the outline is taken in by a pixel
    OneWay,        // a neighbour field that the other zone does not return
    DuplicateLink, // the same pair of zones joined twice
    Groups,        // zones that no path joins to the others
    CenterOutside, // the centre of the zone's bounds lies outside its outline
};

struct TMapSetProblem
{
    TMapSetProblemKind Kind = TMapSetProblemKind::Refused;
    int Line = 0;      // 1-based: the zone's, the link's or the picture line's; 0 for the whole map
    QString Field;     // "outline", "name", "neighbors", "Link", "Bitmap", "Element", or empty
    QString Message;   // names the zones by name
    QString Severity;  // "error": the editor's load refuses it or the game goes wrong;
                       // "warning": loads but is most likely a mistake; "info": worth knowing
    QStringList Zones; // the zones it is about, by name
};

// The parts of the check. The pictures part (each "Bitmap" line's file, read and decoded, and
// each "Element" line against the bitmap it places) reads files and so costs what the pictures
// cost; the rest reads only the lines. A caller that checks after every edit can check the
// pictures only when those lines change.
enum class TMapSetCheckParts : quint8 { All, Pictures, AllButPictures };

// Checks a map set as a whole: everything the editor's load would refuse, the outlines and how
// they lie to one another (with Clipper for areas, overlaps, offsets and the union whose holes
// are gaps), the links and neighbour fields against the borders the outlines share, and the
// bitmaps, which are read relative to `folder` as the load reads them in its own. Problems
// come in line order. The cost is in proportion to the size of the map: zones are paired by
// their shared borders and by a sweep over their bounding boxes, never all with all.
std::vector<TMapSetProblem> CheckMapSet(const TMapSet &set, const QString &folder,
                                        TMapSetCheckParts parts = TMapSetCheckParts::All);
