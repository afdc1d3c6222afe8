#pragma once

#include "model/BraskZone.h"
#include "model/UnitTables.h"

#include <QString>
#include <QVariant>
#include <vector>

class TNation;
class TScenarioDocument;

// The columns of the zones table, shared by the table, its tab-separated copy and paste and
// the CSV export and import: each column's header, the text of its value on a zone, and the
// reading of a text into a value with its range check and message.
//
// A cell's text is what the table edits and what the copies carry: numbers in decimal, flags
// as "1" or "0", owners by name (empty for none), border defences as "Neighbour=value"
// entries joined by "; " in the zone's order. A field that does not apply to the zone (the
// land fields of a sea zone, Arctic of a land zone) has an empty text.
namespace ZoneColumns {

enum : int {
    Name,
    LandOrSea,
    Owner,
    OriginalOwner,
    Value,
    Resources,
    Factories,
    ResourceMultiple,
    TerrainDefense,
    Capital,
    Port,
    Airfield,
    Rockets,
    Arctic,
    FirstUnitClass, // one column per unit class: the units of its types in the zone, all nations
    BorderDefenses = FirstUnitClass + UnitClassCount,
    Count
};

enum class TKind : quint8 { Text, Number, Flag };

QString Header(int column);
TKind Kind(int column);
// The column of a header (letter case ignored), or -1.
int ByHeader(const QString &header);
// Whether the table edits the column; the name, land or sea and the unit totals are derived.
bool Editable(int column);
// Whether the column is a field of this zone: land fields of land zones, Arctic of sea zones.
bool AppliesTo(int column, const TBraskZone &zone);

QString Text(int column, const TBraskZone &zone);
// The value the table sorts by: a number for numbers and flags, the text otherwise.
QVariant SortValue(int column, const TBraskZone &zone);

// A cell's text read for a zone: what to write, or nothing when the text is the zone's own.
struct TCellValue
{
    bool Same = true;
    int Number = 0;
    float Amount = 0; // resources, which the zone keeps as a fraction
    TNation *Nation = nullptr;
    std::vector<TBorderDefense> Borders;
};

// Reads `text` for `column` of `zone`. Answers the message when it is refused (a number out of
// the Map page's range, a nation or neighbour that does not exist, a field the zone lacks),
// empty otherwise. A text equal to the cell's own is the same value, even where the zone holds
// what the field could not take (a value above its range read from a file, resources of
// 2.5); a derived column's text is ignored.
QString Read(int column, const TBraskZone &zone, const QString &text, const TScenarioDocument &document,
             TCellValue &value);
// Writes a value Read answered.
void Write(int column, TBraskZone &zone, const TCellValue &value);

// One cell's new value.
struct TCellEdit
{
    TBraskZone *Zone = nullptr;
    int Column = 0;
    TCellValue Value;
};

} // namespace ZoneColumns
