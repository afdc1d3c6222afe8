/*
 * Turns the bytes of a map set into a list of lines, lets callers edit that list, and turns it
 * back into bytes. In memory, links and neighbours name zones by an identity that stays the same
 * when lines move; the file names them by index, the zone's place among the zone lines. ZoneIndex
 * translates from one to the other through a cache that has to be dropped whenever lines move. A
 * line keeps its text as read only where its fields could not reproduce it, and an edit to the
 * line drops that text. Before a save the encoded bytes are parsed again and compared with the
 * document.
 */
#include "map/MapSet.h"

#include "model/text/AnsiText.h"
#include "model/text/Errors.h"
#include "model/text/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls add(start, end, lineEnd) for each line of the bytes, as the text readers split them:
// at CR LF, LF or CR; a line end at the very end adds no line.
template <class Add>
void ForEachLine(QByteArrayView bytes, Add &&add)
{
    const char *data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        // The nearer of the next CR and the next LF ends the line. For "a\r\nb" CR is at 1 and LF
        // at 2, so end is 1; the byte after it is LF, so the line ends with CrLf and the next
        // starts at 3. From there neither is found, end stays at n = 4, and "b" is added with no
        // line end.
        const void *cr = std::memchr(data + start, '\r', size_t(n - start));
        const void *lf = std::memchr(data + start, '\n', size_t(n - start));
        qsizetype end = n;
        if (cr)
            end = static_cast<const char *>(cr) - data;
        if (lf)
            end = std::min(end, qsizetype(static_cast<const char *>(lf) - data));
        if (end == n) {
            add(start, n, TLineEnd::None);
            return;
        }
        if (data[end] == '\n') {
            add(start, end, TLineEnd::Lf);
            start = end + 1;
        } else if (end + 1 < n && data[end + 1] == '\n') {
            add(start, end, TLineEnd::CrLf);
            start = end + 2;
        } else {
            add(start, end, TLineEnd::Cr);
            start = end + 1;
        }
    }
}

const char *EndBytes(TLineEnd end)
{
    switch (end) {
    case TLineEnd::CrLf: return "\r\n";
    case TLineEnd::Lf: return "\n";
    case TLineEnd::Cr: return "\r";
    case TLineEnd::None: break;
    }
    return "";
}

// The zone line's fields, read as the zone graph reads them; the neighbours as the indexes
// the field wrote. Answers the error of a neighbour field text that is no number (empty when
// none), where the field's reading stops.
QString ParseZone(QStringView value, TMapSetZone &zone)
{
    QStringView rest = value;
    // Each NextToken cuts its piece off the front of `rest`, so the fields have to be taken in
    // file order: outline, name, sea, neighbours.
    QStringView outline = NextToken(rest, QLatin1Char(';'));
    // One comma fewer than coordinates: "1,2,3,4" has 3 commas, so (3 + 1) / 2 reserves 2 points.
    zone.Points.reserve(size_t(outline.count(QLatin1Char(',')) + 1) / 2);
    size_t coordinates = 0;
    while (!outline.isEmpty()) {
        const int x = NextTokenInt(outline, QLatin1Char(','));
        ++coordinates;
        if (outline.isEmpty())
            break; // an unpaired last coordinate
        zone.Points.emplace_back(x, NextTokenInt(outline, QLatin1Char(',')));
        ++coordinates;
    }
    // An outline needs whole pairs and at least three points. "1,2,3" gives the point (1,2) and a
    // lone 3, so coordinates is 3 and the zone is malformed; its points are kept all the same.
    zone.Malformed = coordinates % 2 != 0 || coordinates < 6;
    zone.Name = NextToken(rest, QLatin1Char(';')).toString();
    // The number is cut to 8 bits: 256 becomes 0. Such a line encodes differently from what was
    // read, so Parse keeps its text and an unedited zone is still written with 256.
    zone.IsSea = quint8(NextTokenInt(rest, QLatin1Char(';')));
    QStringView neighbors = NextToken(rest, QLatin1Char(';'));
    // Whatever follows the neighbours is kept as it stands, so that EncodeValue can put it back
    // after an edit of the other fields.
    zone.Rest = rest.toString();
    // One index before each "#", and one after the last when the field does not end with it.
    zone.Neighbors.reserve(size_t(neighbors.count(QLatin1Char('#')))
                           + (neighbors.isEmpty() || neighbors.endsWith(QLatin1Char('#')) ? 0 : 1));
    while (!neighbors.isEmpty()) {
        const QStringView field = NextToken(neighbors, QLatin1Char('#'));
        qint32 index;
        if (!TryStrToInt(field, index)) {
            // The indexes before the bad text stay in the zone: "3#x#5" leaves only 3 and the
            // error for "x". The room reserved for the others is given back.
            zone.Neighbors.shrink_to_fit();
            return QStringLiteral("'%1' is not a valid integer value").arg(field);
        }
        zone.Neighbors.push_back(index);
    }
    return QString();
}

// Builds the part after "=" from the fields alone, with zone identities turned into the indexes
// they have now. An identity that no zone has comes out as -1, which is why Parse and
// CheckedMapSetBytes treat such lines apart.
QString EncodeValue(const TMapSet &set, const TMapSetLine &line)
{
    QString out;
    switch (line.Kind) {
    case TMapSetLineKind::Bitmap:
        return line.Text();
    case TMapSetLineKind::Element:
        out = line.Text() + QLatin1Char(':');
        AppendInt(out, line.X);
        out += QLatin1Char(',');
        AppendInt(out, line.Y);
        return out;
    case TMapSetLineKind::Link:
        AppendInt(out, set.ZoneIndex(line.A));
        out += QLatin1Char(',');
        AppendInt(out, set.ZoneIndex(line.B));
        return out;
    case TMapSetLineKind::Zone: {
        const TMapSetZone &zone = line.Zone();
        for (size_t i = 0; i < zone.Points.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            AppendInt(out, zone.Points[i].x());
            out += QLatin1Char(',');
            AppendInt(out, zone.Points[i].y());
        }
        out += QLatin1Char(';') + zone.Name + QLatin1Char(';');
        AppendInt(out, zone.IsSea);
        out += QLatin1Char(';');
        // Every index gets its "#", the last one too: neighbours 1 and 2 give "1#2#". A field read
        // as "1#2" therefore does not encode the same, and Parse keeps its text.
        for (TMapSetZoneId id : zone.Neighbors) {
            AppendInt(out, set.ZoneIndex(id));
            out += QLatin1Char('#');
        }
        // The separator is written only with a rest to follow, so a zone without one ends at its
        // neighbours.
        if (!zone.Rest.isEmpty())
            out += QLatin1Char(';') + zone.Rest;
        return out;
    }
    case TMapSetLineKind::Other:
        break;
    }
    return line.Text();
}

// Gives the word before "=". Other has none: LineText returns before asking for it, and Parse
// rules that kind out first.
const char *Keyword(TMapSetLineKind kind)
{
    switch (kind) {
    case TMapSetLineKind::Bitmap: return "Bitmap";
    case TMapSetLineKind::Element: return "Element";
    case TMapSetLineKind::Zone: return "Zone";
    case TMapSetLineKind::Link: return "Link";
    case TMapSetLineKind::Other: break;
    }
    return "";
}

// Whether the line's text as read still says what the line holds: nothing edited it and the
// zones it names by index are still at those indexes.
bool KeepsOriginal(const TMapSet &set, const TMapSetLine &line)
{
    // A null text means that none was kept, either because the fields encode it exactly or because
    // an edit cleared it.
    if (line.Original().isNull())
        return false;
    // A link to no zone keeps its text, since the fields no longer hold the index it named.
    // Otherwise both indexes must be unchanged: "Link=02,3" keeps its text until, say, zone 0 is
    // deleted; its zones are then at 1 and 2, and the line is written as "Link=1,2".
    if (line.Kind == TMapSetLineKind::Link)
        return line.A == kNoZone || line.B == kNoZone
            || (set.ZoneIndex(line.A) == line.ReadA && set.ZoneIndex(line.B) == line.ReadB);
    // A zone with a neighbour error skips the index test: its neighbours cannot be encoded in full
    // from the fields, so the text stays until an edit clears it.
    if (line.Kind == TMapSetLineKind::Zone && line.NeighborError().isEmpty()) {
        const std::vector<TMapSetZoneId> &ids = line.Zone().Neighbors;
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] != kNoZone && set.ZoneIndex(ids[i]) != line.ReadNeighbor(i))
                return false;
    }
    return true;
}

} // namespace

const TMapSetZone &TMapSetLine::NoZoneFields()
{
    static const TMapSetZone none;
    return none;
}

const QString &TMapSetLine::NoText()
{
    static const QString none;
    return none;
}

// The zone fields are made on first use, so lines of other kinds carry none. Changing them through
// this reference does not clear the text as read; a caller that edits must do that as well, as
// EditZone does.
TMapSetZone &TMapSetLine::EditableZone()
{
    if (!m_zone)
        m_zone = new TMapSetZoneFields;
    return m_zone->Zone;
}

TMapSetLineTexts &TMapSetLine::EditableTexts()
{
    if (!m_texts)
        m_texts = new TMapSetLineTexts;
    return *m_texts;
}

// Frees the texts once nothing is left in them. A member added to TMapSetLineTexts has to be
// tested here too, or its value would be lost with the reset.
void TMapSetLine::DropEmptyTexts()
{
    if (m_texts && m_texts->Text.isEmpty() && m_texts->Original.isNull() && m_texts->ReadNeighbors.empty()
        && m_texts->NeighborError.isEmpty())
        m_texts.reset();
}

// To be called when a line's fields change; otherwise KeepsOriginal could still answer true and
// the old text would be written in place of the edit. The text is set to null, not just emptied,
// because null is what KeepsOriginal tests.
void TMapSetLine::ClearOriginal()
{
    if (m_texts && !m_texts->Original.isNull()) {
        m_texts->Original = QString();
        DropEmptyTexts();
    }
}

void TMapSetLine::ClearNeighborError()
{
    if (m_texts && !m_texts->NeighborError.isEmpty()) {
        m_texts->NeighborError.clear();
        DropEmptyTexts();
    }
}

// Works in three passes: each line is split into fields, then the neighbour indexes are checked
// against the full number of zones, then the texts the fields can reproduce are let go. References
// to zones that do not exist raise nothing here; they are recorded in the lines for
// CheckMapSetReferences to report.
TMapSet TMapSet::Parse(QByteArrayView bytes)
{
    TMapSet set;
    const char *data = bytes.data();
    std::vector<TMapSetLine> &lines = set.EditableLines();
    // An estimate of the line count that counts CR LF once: "a\r\nb\r\nc" has 2 of each, giving 3.
    // With mixed line ends it may be too low, and the vectors then simply grow.
    const size_t expected = size_t(std::max(bytes.count('\n'), bytes.count('\r'))) + 1;
    lines.reserve(expected);
    // The text of each line as read, until it is known which lines need it.
    std::vector<QString> originals;
    originals.reserve(expected);
    // Zones get their identities in file order from 0, so that an index the file wrote that
    // names a zone is that zone's identity.
    ForEachLine(bytes, [&](qsizetype start, qsizetype end, TLineEnd lineEnd) {
        TMapSetLine line;
        line.End = lineEnd;
        QString original = AnsiToString(QByteArrayView(data + start, end - start));
        const QStringView text(original);
        // Only the first "=" separates, so "Bitmap=a=b.bmp" has the value "a=b.bmp". A line
        // without "=" can still match a keyword and then has an empty value.
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        const QStringView keyword = eq < 0 ? text : text.left(eq);
        const QStringView value = eq < 0 ? QStringView() : text.mid(eq + 1);
        if (keyword == QLatin1String("Bitmap")) {
            line.Kind = TMapSetLineKind::Bitmap;
            line.SetText(value.toString());
        } else if (keyword == QLatin1String("Element")) {
            line.Kind = TMapSetLineKind::Element;
            QStringView rest = value;
            // "tile:10,20" gives the text "tile", X 10 and Y 20.
            line.SetText(NextToken(rest, QLatin1Char(':')).toString());
            line.X = NextTokenInt(rest, QLatin1Char(','));
            line.Y = NextTokenInt(rest, QLatin1Char(','));
        } else if (keyword == QLatin1String("Zone")) {
            line.Kind = TMapSetLineKind::Zone;
            TMapSetZone &zone = line.EditableZone();
            const QString notANumber = ParseZone(value, zone);
            if (!notANumber.isEmpty())
                line.EditableTexts().NeighborError = notANumber;
            zone.Id = set.m_nextId++;
        } else if (keyword == QLatin1String("Link")) {
            line.Kind = TMapSetLineKind::Link;
            QStringView rest = value;
            line.ReadA = NextTokenInt(rest, QLatin1Char(','));
            line.ReadB = NextTokenInt(rest, QLatin1Char(','));
            // A link names zones of earlier lines.
            const auto at = [&set](qint32 index) { return index >= 0 && index < set.m_nextId ? index : kNoZone; };
            // The zones read so far have the identities 0 to m_nextId - 1. After two zones,
            // "Link=0,2" gives A = 0 and B = kNoZone even if a third zone follows further down;
            // ReadB keeps the 2 for the error message.
            line.A = at(line.ReadA);
            line.B = at(line.ReadB);
        } else {
            line.SetText(original);
        }
        lines.push_back(std::move(line));
        // Kept in step with `lines`: the last pass pairs the two by position.
        originals.push_back(std::move(original));
    });
    // Neighbour fields name any zone of the file.
    const TMapSetZoneId zones = set.m_nextId;
    // This needs a pass of its own, since a zone may name a neighbour that stands further down the
    // file.
    for (TMapSetLine &line : lines) {
        if (line.Kind != TMapSetLineKind::Zone)
            continue;
        // The graph takes the field's indexes in order: one that names no zone before a text
        // that is no number is the error it reports.
        std::vector<TMapSetZoneId> &neighbors = line.EditableZone().Neighbors;
        std::vector<qint32> read;
        QString error;
        for (size_t k = 0; k < neighbors.size(); ++k) {
            const qint32 index = neighbors[k];
            if (index >= 0 && index < zones)
                continue;
            // The copy is taken before the first index is replaced, so it holds them all as read.
            // With 3 zones, "1#7#9#" leaves the neighbours 1, kNoZone, kNoZone, the copy 1, 7, 9,
            // and an error for 7 alone.
            if (read.empty())
                read = neighbors;
            neighbors[k] = kNoZone;
            if (error.isEmpty())
                error = EListError(index).Message();
        }
        if (!read.empty()) {
            TMapSetLineTexts &asRead = line.EditableTexts();
            asRead.ReadNeighbors = std::move(read);
            // This replaces an error ParseZone may have left: in "7#x" with 3 zones, the 7 comes
            // first and is the one reported.
            asRead.NeighborError = error;
        }
    }
    // A line that its fields encode exactly as it was read needs no copy of its text: it is
    // written afresh and gives back the same bytes. Most lines are such (every line this
    // program writes is), and the text is most of a map set's memory.
    for (size_t i = 0; i < lines.size(); ++i) {
        TMapSetLine &line = lines[i];
        const QString &original = originals[i];
        // These lines keep their text whatever they encode to, because an index that names no zone
        // is gone from the fields. CheckedMapSetBytes relies on it: a link to no zone may be
        // written only while its text as read is there.
        bool exact = line.Kind != TMapSetLineKind::Other && line.NeighborError().isEmpty()
                  && !(line.Kind == TMapSetLineKind::Link && (line.A == kNoZone || line.B == kNoZone));
        if (exact) {
            const QStringView text(original);
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            // A bare keyword such as "Bitmap" fails on eq, as writing it afresh would add a "=".
            exact = eq >= 0 && text.left(eq) == QLatin1String(Keyword(line.Kind))
                 && text.mid(eq + 1) == EncodeValue(set, line);
        }
        if (!exact)
            line.EditableTexts().Original = original;
    }
    return set;
}

const std::vector<TMapSetLine> &TMapSet::NoLines()
{
    static const std::vector<TMapSetLine> none;
    return none;
}

std::vector<TMapSetLine> &TMapSet::EditableLines()
{
    if (!m_lines)
        m_lines = new TLines;
    return m_lines->Lines;
}

// The first line sets the style for inserted lines. An empty set, or one whose first line has no
// end, uses CR LF.
TLineEnd TMapSet::LineEndStyle() const
{
    return Lines().empty() || Lines().front().End == TLineEnd::None ? TLineEnd::CrLf : Lines().front().End;
}

const std::vector<int> &TMapSet::ZoneLines() const
{
    if (!m_indexed) {
        m_zoneLines.clear();
        m_zoneIndexes.assign(size_t(m_nextId), -1);
        for (size_t i = 0; i < Lines().size(); ++i)
            if (Lines()[i].Kind == TMapSetLineKind::Zone) {
                m_zoneIndexes[size_t(Lines()[i].Zone().Id)] = int(m_zoneLines.size());
                m_zoneLines.push_back(int(i));
            }
        m_indexed = true;
    }
    return m_zoneLines;
}

int TMapSet::ZoneCount() const
{
    return int(ZoneLines().size());
}

int TMapSet::ZoneIndex(TMapSetZoneId id) const
{
    // Called for its effect: it refills m_zoneIndexes if lines have moved.
    ZoneLines();
    return id >= 0 && size_t(id) < m_zoneIndexes.size() ? m_zoneIndexes[size_t(id)] : -1;
}

// Has to follow every insertion or removal of a line, or ZoneLine and ZoneIndex would go on
// answering with old positions.
void TMapSet::LinesMoved()
{
    m_indexed = false;
}

QString TMapSet::LineValue(int index) const
{
    const TMapSetLine &line = Lines()[size_t(index)];
    if (KeepsOriginal(*this, line)) {
        const qsizetype eq = line.Original().indexOf(QLatin1Char('='));
        return eq < 0 ? QString() : line.Original().mid(eq + 1);
    }
    return EncodeValue(*this, line);
}

QString TMapSet::LineText(int index) const
{
    const TMapSetLine &line = Lines()[size_t(index)];
    if (KeepsOriginal(*this, line))
        return line.Original();
    if (line.Kind == TMapSetLineKind::Other)
        return line.Text();
    return QLatin1String(Keyword(line.Kind)) + QLatin1Char('=') + EncodeValue(*this, line);
}

// The line counts as edited from here on, even if the caller changes nothing: its text as read and
// its neighbour error are dropped and it will be encoded from its fields. Use the reference before
// lines are next inserted or removed.
TMapSetZone &TMapSet::EditZone(TMapSetZoneId id)
{
    const int index = ZoneIndex(id);
    if (index < 0)
        throw EBraskError(QStringLiteral("The map set has no zone of identity %1").arg(id));
    TMapSetLine &line = EditableLines()[size_t(ZoneLine(index))];
    line.ClearOriginal();
    line.ClearNeighborError();
    return line.EditableZone();
}

// Places the line at `index`, held within 0 to LineCount(), and sets its line end itself, whatever
// the caller put there.
void TMapSet::InsertLine(int index, TMapSetLine line)
{
    std::vector<TMapSetLine> &lines = EditableLines();
    index = std::clamp(index, 0, LineCount());
    line.End = LineEndStyle();
    // A last line without an end gets one when a line follows it.
    if (index == LineCount() && index > 0 && lines.back().End == TLineEnd::None) {
        // The new last line takes over the missing end: after "a" with CR LF and "b" with none,
        // inserting "c" at 2 gives "b" the CR LF and leaves "c" without, so the file still stops
        // without a line end.
        lines.back().End = line.End;
        line.End = TLineEnd::None;
    }
    lines.insert(lines.begin() + index, std::move(line));
    LinesMoved();
}

// `index` counts zones, not lines. One outside the present zones puts the new zone after the last,
// or at the end of the file when there are none. The identity in `zone` is replaced by a new one.
// Later zones move up by one index, and links and neighbours follow because they hold identities.
TMapSetZoneId TMapSet::InsertZone(int index, TMapSetZone zone)
{
    int at = LineCount();
    if (index >= 0 && index < ZoneCount())
        at = ZoneLine(index);
    else if (ZoneCount() > 0)
        at = ZoneLine(ZoneCount() - 1) + 1;
    TMapSetLine line;
    line.Kind = TMapSetLineKind::Zone;
    zone.Id = m_nextId++;
    const TMapSetZoneId id = zone.Id;
    line.EditableZone() = std::move(zone);
    InsertLine(at, std::move(line));
    return id;
}

// Takes out the zone's line, each link to it and its mention in other zones' neighbours, so no
// reference to the identity remains. The zones behind it drop by one index; KeepsOriginal notices
// this for lines that still have their text.
void TMapSet::DeleteZone(TMapSetZoneId id)
{
    if (ZoneIndex(id) < 0)
        throw EBraskError(QStringLiteral("The map set has no zone of identity %1").arg(id));
    std::vector<TMapSetLine> &lines = EditableLines();
    // Noted now, because the loop moves the lines away and may leave out the last one.
    const bool lastEnded = !lines.empty() && lines.back().End != TLineEnd::None;
    std::vector<TMapSetLine> kept;
    kept.reserve(lines.size());
    for (TMapSetLine &line : lines) {
        if (line.Kind == TMapSetLineKind::Zone && line.Zone().Id == id)
            continue;
        if (line.Kind == TMapSetLineKind::Link && (line.A == id || line.B == id))
            continue;
        if (line.Kind == TMapSetLineKind::Zone) {
            const std::vector<TMapSetZoneId> &n = line.Zone().Neighbors;
            // Looked up through the read-only fields first, so that zones without this neighbour
            // keep their text and error.
            if (std::find(n.begin(), n.end(), id) != n.end()) {
                std::erase(line.EditableZone().Neighbors, id);
                line.ClearOriginal();
                line.ClearNeighborError();
            }
        }
        kept.push_back(std::move(line));
    }
    lines = std::move(kept);
    // The file keeps its end: a deleted last line leaves its end style to the new last one.
    if (!lines.empty() && !lastEnded)
        lines.back().End = TLineEnd::None;
    else if (!lines.empty() && lines.back().End == TLineEnd::None)
        lines.back().End = LineEndStyle();
    LinesMoved();
}

void TMapSet::AddLink(TMapSetZoneId a, TMapSetZoneId b)
{
    if (ZoneIndex(a) < 0 || ZoneIndex(b) < 0)
        throw EBraskError(QStringLiteral("A link joins two zones of the map set"));
    int at = LineCount();
    for (int i = LineCount() - 1; i >= 0; --i)
        if (Lines()[size_t(i)].Kind == TMapSetLineKind::Link) {
            at = i + 1;
            break;
        }
    // A link names zones of earlier lines.
    at = std::max(at, std::max(ZoneLine(ZoneIndex(a)), ZoneLine(ZoneIndex(b))) + 1);
    TMapSetLine line;
    line.Kind = TMapSetLineKind::Link;
    line.A = a;
    line.B = b;
    InsertLine(at, std::move(line));
}

// The text is not examined here. One that starts with "Zone=" would read back as another kind of
// line, and CheckedMapSetBytes refuses it when the set is saved.
void TMapSet::InsertOtherLine(int index, const QString &text)
{
    TMapSetLine line;
    line.SetText(text);
    InsertLine(index, std::move(line));
}

void TMapSet::InsertBitmapLine(int index, const QString &fileName)
{
    TMapSetLine line;
    line.Kind = TMapSetLineKind::Bitmap;
    line.SetText(fileName);
    InsertLine(index, std::move(line));
}

void TMapSet::InsertElementLine(int index, const QString &key, qint32 x, qint32 y)
{
    TMapSetLine line;
    line.Kind = TMapSetLineKind::Element;
    // A ":" in the key would end it early on reading: "a:b" comes back as "a", which
    // CheckedMapSetBytes reports as a differing key.
    line.SetText(key);
    line.X = x;
    line.Y = y;
    InsertLine(index, std::move(line));
}

// Finds the first link between the two zones, in either order, or answers -1.
int TMapSet::LinkLine(TMapSetZoneId a, TMapSetZoneId b) const
{
    for (int i = 0; i < LineCount(); ++i) {
        const TMapSetLine &line = Lines()[size_t(i)];
        if (line.Kind == TMapSetLineKind::Link && ((line.A == a && line.B == b) || (line.A == b && line.B == a)))
            return i;
    }
    return -1;
}

// Puts an earlier copy of a zone's line back in place of the present one, along with its text as
// read and its error. The line end stays that of the place in the file. The identity and position
// do not change, so the lookups remain valid.
void TMapSet::RestoreZoneLine(const TMapSetLine &line)
{
    const int index = ZoneIndex(line.Zone().Id);
    if (index < 0)
        throw EBraskError(QStringLiteral("The map set has no zone of identity %1").arg(line.Zone().Id));
    TMapSetLine &target = EditableLines()[size_t(ZoneLine(index))];
    const TLineEnd end = target.End;
    target = line;
    target.End = end;
}

// Unlike InsertLine, this leaves the line's end and the ends of its neighbours as they are, so a
// line from TakeLine can go back unchanged.
void TMapSet::InsertLineAsIs(int index, TMapSetLine line)
{
    std::vector<TMapSetLine> &lines = EditableLines();
    if (line.Kind == TMapSetLineKind::Zone)
        m_nextId = std::max(m_nextId, line.Zone().Id + 1);
    lines.insert(lines.begin() + std::clamp(index, 0, LineCount()), std::move(line));
    LinesMoved();
}

// `index` must be that of an existing line; it is not clamped. Links and neighbours naming a zone
// taken out this way stay, and ZoneIndex answers -1 for it until the line is put back.
TMapSetLine TMapSet::TakeLine(int index)
{
    std::vector<TMapSetLine> &lines = EditableLines();
    TMapSetLine line = std::move(lines[size_t(index)]);
    lines.erase(lines.begin() + index);
    LinesMoved();
    return line;
}

void CheckMapSetReferences(const TMapSet &set, const QString &fileName)
{
    // A link is refused at its line as it is read; neighbour fields once every line is read.
    for (int i = 0; i < set.LineCount(); ++i) {
        const TMapSetLine &line = set.Line(i);
        if (line.Kind != TMapSetLineKind::Link || (line.A != kNoZone && line.B != kNoZone))
            continue;
        // When both ends name no zone, the first is the one reported.
        const qint32 bad = line.A == kNoZone ? line.ReadA : line.ReadB;
        throw ELoadError(fileName, i + 1, QStringLiteral("Link"), EListError(bad).Message());
    }
    for (int z = 0; z < set.ZoneCount(); ++z) {
        const TMapSetLine &line = set.Line(set.ZoneLine(z));
        if (!line.NeighborError().isEmpty())
            throw ELoadError(fileName, set.ZoneLine(z) + 1, QStringLiteral("neighbors"), line.NeighborError());
    }
}

TMapSet ReadMapSet(const QString &fileName)
{
    TMapSet set = TMapSet::Parse(ReadFileBytes(fileName));
    // Parse accepts bad references so that it can also read back a set being saved; a file being
    // opened is refused here.
    CheckMapSetReferences(set, fileName);
    return set;
}

namespace {

void Encode(const TMapSet &set, QByteArray &bytes)
{
    // Each line is encoded as it is written, with a look at the next one.
    const int count = set.LineCount();
    // Only the last line may go without an end, and only when it holds text: an empty last
    // line without an end would be no line at all.
    const auto endOf = [&set, count](int i, const QString &text) {
        const TLineEnd end = set.Line(i).End;
        // A missing end in the middle would join two lines into one, so it is replaced with the
        // set's style.
        return end == TLineEnd::None && (i + 1 < count || text.isEmpty()) ? set.LineEndStyle() : end;
    };
    QString text = count > 0 ? set.LineText(0) : QString();
    for (int i = 0; i < count; ++i) {
        QString next = i + 1 < count ? set.LineText(i + 1) : QString();
        TLineEnd end = endOf(i, text);
        // A file as read never holds a CR end followed by an empty line ended by LF (that would
        // be one CR LF); after an edit that brings them together, the CR end becomes CR LF.
        if (end == TLineEnd::Cr && i + 1 < count && next.isEmpty() && endOf(i + 1, next) == TLineEnd::Lf)
            end = TLineEnd::CrLf;
        bytes += StringToAnsi(text);
        bytes += EndBytes(end);
        text = std::move(next);
    }
}

// Where a re-read line differs from what the document holds, the field that did not come back.
QString DifferingField(const TMapSet &set, const TMapSetLine &line, const TMapSet &back, const TMapSetLine &read)
{
    if (line.Kind != read.Kind)
        return QStringLiteral("keyword");
    switch (line.Kind) {
    case TMapSetLineKind::Bitmap:
        return line.Text() == read.Text() ? QString() : QStringLiteral("Bitmap");
    case TMapSetLineKind::Element:
        if (line.Text() != read.Text())
            return QStringLiteral("key");
        return line.X == read.X && line.Y == read.Y ? QString() : QStringLiteral("position");
    case TMapSetLineKind::Link:
        // Compared by index, since the identities need not match: Parse numbers the zones afresh
        // from 0. Zones 0 and 2 of an edited set come back as 0 and 1, and both sides give the
        // second one index 1.
        return set.ZoneIndex(line.A) == back.ZoneIndex(read.A) && set.ZoneIndex(line.B) == back.ZoneIndex(read.B)
                   ? QString() : QStringLiteral("Link");
    case TMapSetLineKind::Zone: {
        const TMapSetZone &a = line.Zone();
        const TMapSetZone &b = read.Zone();
        if (a.Points != b.Points)
            return QStringLiteral("outline");
        if (a.Name != b.Name)
            return QStringLiteral("name");
        if (a.IsSea != b.IsSea)
            return QStringLiteral("sea");
        if (a.Rest != b.Rest)
            return QStringLiteral("rest");
        // The sizes must agree before the loop below indexes both lists with one counter.
        if (a.Neighbors.size() != b.Neighbors.size() || line.NeighborError() != read.NeighborError())
            return QStringLiteral("neighbors");
        for (size_t i = 0; i < a.Neighbors.size(); ++i)
            if (set.ZoneIndex(a.Neighbors[i]) != back.ZoneIndex(b.Neighbors[i]))
                return QStringLiteral("neighbors");
        return QString();
    }
    case TMapSetLineKind::Other:
        break;
    }
    return line.Text() == read.Text() ? QString() : QStringLiteral("text");
}

} // namespace

QByteArray MapSetBytes(const TMapSet &set)
{
    QByteArray bytes;
    Encode(set, bytes);
    return bytes;
}

QByteArray CheckedMapSetBytes(const TMapSet &set, const QString &fileName)
{
    for (int i = 0; i < set.LineCount(); ++i) {
        const TMapSetLine &line = set.Line(i);
        // A line naming no zone can be written only as the text it was read with. Once that text
        // is dropped the fields would put -1 in the file, so the save is refused.
        const bool gone = (line.Kind == TMapSetLineKind::Link && (line.A == kNoZone || line.B == kNoZone))
                       || (line.Kind == TMapSetLineKind::Zone
                           && std::find(line.Zone().Neighbors.begin(), line.Zone().Neighbors.end(), kNoZone)
                                  != line.Zone().Neighbors.end());
        if (gone && line.Original().isNull())
            throw ELoadError(fileName, i + 1, QString::fromLatin1(Keyword(line.Kind)),
                             QStringLiteral("names a zone the map set does not have; nothing was written"));
    }
    const QByteArray bytes = MapSetBytes(set);
    // The file is read back before it is written: every line must say what the document holds.
    const TMapSet back = TMapSet::Parse(bytes);
    // Tested first because the loop below pairs the lines by position. A zone name holding a line
    // break, for instance, comes back as one line more. No single line can be named at this point,
    // hence the 0.
    if (back.LineCount() != set.LineCount())
        throw ELoadError(fileName, 0, QString(),
                         QStringLiteral("a text holds a line break, so the file would not read back as %1 lines; "
                                        "nothing was written").arg(set.LineCount()));
    for (int i = 0; i < set.LineCount(); ++i) {
        // A zone named "A;B" comes back as "A", so the error names the field "name".
        const QString field = DifferingField(set, set.Line(i), back, back.Line(i));
        if (!field.isEmpty())
            throw ELoadError(fileName, i + 1, field,
                             QStringLiteral("the line would not read back as it stands (a separator, a line break "
                                            "or a character outside Windows-1252 in a text); nothing was written"));
    }
    return bytes;
}

QString WriteMapSet(const TMapSet &set, const QString &fileName)
{
    // The bytes are checked in full before the write is called, so a set that is refused leaves
    // the file and its backup untouched.
    return WriteFileBytesKeepingBackup(fileName, CheckedMapSetBytes(set, fileName), fileName + QStringLiteral(".bak"));
}
