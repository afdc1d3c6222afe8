#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPoint>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <vector>

// A zone's identity in a map set: it stays with the zone while zones are inserted and
// deleted around it, where its index (its position among the zone lines) changes.
using TMapSetZoneId = qint32;
constexpr TMapSetZoneId kNoZone = -1;

// How a line of a map set file ends; the last line may have no end.
enum class TLineEnd : quint8 { None, CrLf, Lf, Cr };

enum class TMapSetLineKind : quint8 { Bitmap, Element, Zone, Link, Other };

// The fields of a "Zone" line, as the zone graph reads them.
struct TMapSetZone
{
    TMapSetZoneId Id = kNoZone;
    quint8 IsSea = 0; // the low byte of the sea field, as the graph keeps it
    // The outline had an odd number of coordinates or fewer than three points.
    bool Malformed = false;
    std::vector<QPoint> Points; // an unpaired last coordinate is dropped
    QString Name;
    // The neighbour field, in field order; kNoZone where an index names no zone.
    std::vector<TMapSetZoneId> Neighbors;
    // Text after a fourth ";", which the graph ignores.
    QString Rest;
};

// A zone line's fields, kept apart from the line so that the other lines stay small, and
// shared between copies of the line until one of them is edited.
struct TMapSetZoneFields : QSharedData
{
    TMapSetZone Zone;
};

// The texts of a line: those of a bitmap, an element or another line, and what a line holds
// as read where its fields do not say it (the text of a line that its fields would not encode
// as it was read, what a zone's neighbour field held that names no zone). Zone and link lines
// mostly have none of them.
struct TMapSetLineTexts : QSharedData
{
    QString Text;
    QString Original;
    // The indexes the neighbour field wrote, kept only where one of them names no zone:
    // otherwise each is the identity it names (zones are numbered in file order as read).
    std::vector<qint32> ReadNeighbors;
    QString NeighborError;
};

// One line of a map set, of one kind: a bitmap (file name in Text), an element (key in
// Text, X, Y), a zone, a link (A, B) or any other line (Text as read). What only some kinds
// hold is kept apart, so that a line is a few dozen bytes (a zone line its fields besides).
struct TMapSetLine
{
    TMapSetLineKind Kind = TMapSetLineKind::Other;
    TLineEnd End = TLineEnd::CrLf;
    qint32 X = 0;
    qint32 Y = 0;
    TMapSetZoneId A = kNoZone;
    TMapSetZoneId B = kNoZone;
    // The indexes a link line wrote, for the writer to see whether a zone's index changed.
    qint32 ReadA = 0;
    qint32 ReadB = 0;

    // A bitmap's file name, an element's key, or another line's text.
    const QString &Text() const { return m_texts ? m_texts->Text : NoText(); }
    // The fields of a zone line; those of no zone for a line of another kind.
    const TMapSetZone &Zone() const { return m_zone ? m_zone->Zone : NoZoneFields(); }
    // The line as read (without its end); null once an edit touched the line, which is then
    // written afresh from its fields, and for a line its fields encode exactly as it was read.
    const QString &Original() const { return m_texts ? m_texts->Original : NoText(); }
    void ClearOriginal();
    // The index the neighbour field wrote for neighbour k of a zone line.
    qint32 ReadNeighbor(size_t k) const
    {
        return m_texts && !m_texts->ReadNeighbors.empty() ? m_texts->ReadNeighbors[k] : Zone().Neighbors[k];
    }
    // What the neighbour field held that names no zone: the message of the graph's error.
    const QString &NeighborError() const { return m_texts ? m_texts->NeighborError : NoText(); }

private:
    friend class TMapSet;
    static const TMapSetZone &NoZoneFields();
    static const QString &NoText();
    // The fields to change, this line's own once it shares them with no copy.
    TMapSetZone &EditableZone();
    TMapSetLineTexts &EditableTexts();
    void SetText(const QString &text) { EditableTexts().Text = text; }
    void ClearNeighborError();
    // Drops the texts once none is left.
    void DropEmptyTexts();

    QSharedDataPointer<TMapSetZoneFields> m_zone;
    QSharedDataPointer<TMapSetLineTexts> m_texts;
};

// A map set file as a document: its lines in file order, each with its own line end, and the
// text of every line that no edit touched, so that a map set read and written unchanged gives
// back its bytes. Links and neighbour fields refer to zones by identity; the writer renumbers
// them by the zones' positions when it encodes.
class TMapSet
{
public:
    // Splits and decodes a whole file's bytes (Windows-1252). Never fails: a link or neighbour
    // index that names no zone is kept as kNoZone, for the reader or the graph to report.
    static TMapSet Parse(QByteArrayView bytes);

    int LineCount() const { return int(Lines().size()); }
    const TMapSetLine &Line(int index) const { return Lines()[size_t(index)]; }
    // The style of lines the document adds: the end of its first line (CR LF when none).
    TLineEnd LineEndStyle() const;

    int ZoneCount() const;
    const TMapSetZone &Zone(int index) const { return Lines()[size_t(ZoneLines()[size_t(index)])].Zone(); }
    // The line (0-based) of zone `index`.
    int ZoneLine(int index) const { return ZoneLines()[size_t(index)]; }
    // The position of the zone among the zone lines, -1 when no zone has that identity.
    int ZoneIndex(TMapSetZoneId id) const;

    // The value of line `index` (after its keyword and "="), as read or as it will be written.
    QString LineValue(int index) const;
    // The text of line `index` without its end, as it will be written.
    QString LineText(int index) const;

    // Edits. Each marks the lines it changes, which are then written afresh.
    // The fields of zone `id`, to change; the zone's line counts as edited. The reference holds
    // until the next insert or delete, and until the map set or the line is next copied (a
    // copy shares the fields it was taken with).
    TMapSetZone &EditZone(TMapSetZoneId id);
    // Inserts a zone line before the line of zone `index` (after the last zone line, or at the
    // end of the file, when `index` is ZoneCount()); answers the new zone's identity.
    TMapSetZoneId InsertZone(int index, TMapSetZone zone);
    // Deletes the zone's line, every link line that names it, and the zone from every
    // neighbour field.
    void DeleteZone(TMapSetZoneId id);
    // Appends a link line after the last link line (at the end of the file when none).
    void AddLink(TMapSetZoneId a, TMapSetZoneId b);
    // Inserts a line of another kind (a note, a blank line) before line `index`.
    void InsertOtherLine(int index, const QString &text);
    // Inserts a "Bitmap" line naming `fileName` before line `index`.
    void InsertBitmapLine(int index, const QString &fileName);
    // Inserts an "Element" line placing bitmap `key` at (x, y) before line `index`.
    void InsertElementLine(int index, const QString &key, qint32 x, qint32 y);

    // The first link line joining zones a and b (in either order), -1 when none does.
    int LinkLine(TMapSetZoneId a, TMapSetZoneId b) const;
    // Puts back a zone's line as it stood (a copy taken from Line), its text as read
    // included, so that an undone edit gives back the bytes; the line keeps its end.
    void RestoreZoneLine(const TMapSetLine &line);
    // Line operations that undo and redo replay exactly: a line put in or taken out as it is,
    // with no other line changed but for the end the caller gives.
    void InsertLineAsIs(int index, TMapSetLine line);
    TMapSetLine TakeLine(int index);
    void SetLineEnd(int index, TLineEnd end) { EditableLines()[size_t(index)].End = end; }

private:
    const std::vector<int> &ZoneLines() const;
    void LinesMoved();
    void InsertLine(int index, TMapSetLine line);

    // The lines, shared between copies of the document (the Problems check's) until one of
    // them is edited.
    struct TLines : QSharedData
    {
        std::vector<TMapSetLine> Lines;
    };
    const std::vector<TMapSetLine> &Lines() const { return m_lines ? m_lines->Lines : NoLines(); }
    // This document's own lines, once it shares them with no copy.
    std::vector<TMapSetLine> &EditableLines();
    static const std::vector<TMapSetLine> &NoLines();

    QSharedDataPointer<TLines> m_lines;
    TMapSetZoneId m_nextId = 0;
    mutable std::vector<int> m_zoneLines;
    // Zone identities are handed out in sequence: the index of each, by identity (-1 when gone).
    mutable std::vector<int> m_zoneIndexes;
    mutable bool m_indexed = false;
};

// Reads a map set file as the zone graph's load reads it, and refuses what that load refuses:
// raises EFileError when the file cannot be read, and ELoadError naming the file, the line
// and the field for a link that names no zone ("Link") or a neighbour field that does not
// read ("neighbors", at the zone's line).
TMapSet ReadMapSet(const QString &fileName);
// The first line that ReadMapSet would refuse in a parsed map set, as ReadMapSet raises it.
void CheckMapSetReferences(const TMapSet &set, const QString &fileName);

// The bytes of the map set: every line as read, or encoded afresh where an edit touched it
// or where a zone it names has moved; each with its own line end.
QByteArray MapSetBytes(const TMapSet &set);
// The bytes of the map set once they are read back and found to say what the document holds,
// line for line: raises EBraskError as WriteMapSet does otherwise.
QByteArray CheckedMapSetBytes(const TMapSet &set, const QString &fileName);
// Writes the map set through the safe write, keeping the file it replaces as fileName + ".bak".
// The bytes are read back first: a field the format cannot hold (a name with ";" or a line
// break, a character outside Windows-1252, a reference to a deleted zone) raises EBraskError
// naming the file, the line and the field, and nothing is written. Answers a warning (empty
// when none) when the file was written but its backup could not take its name.
QString WriteMapSet(const TMapSet &set, const QString &fileName);
