/*
 * Turns a cell of the zones table into text and back, one column at a time. A constant table gives
 * each column's header, kind, editability and highest number, and Text makes the text of a cell
 * from the zone. Read compares a given text with what Text answers, checks it and fills a
 * TCellValue, which Write later hands to the matching setter of the zone. Only Write changes a
 * zone, so a caller can read many cells and refuse them all before the first one is written.
 */
#include "editor/ZoneTableColumns.h"

#include "editor/ScenarioDocument.h"
#include "model/Nation.h"

#include <array>

using namespace Qt::StringLiterals;

namespace ZoneColumns {

namespace {

// What is fixed about a column, whatever the zone. Maximum is used for the editable numbers only;
// the unit totals, flags and texts carry 0 there.
struct TColumn
{
    QString Header;
    TKind Kind;
    bool Editable;
    int Maximum; // numbers: the Map page's range is 0 to this
};

// Built on the first call and kept. Header, Kind and Editable index it without a range check, so a
// column must lie from 0 to Count - 1.
const std::array<TColumn, Count> &Columns()
{
    // The rows must stand in the order of the enum, because the column number is the index. The
    // three unit rows match a UnitClassCount of 3; with another count Border Defenses would no
    // longer stand at its own number.
    static const std::array<TColumn, Count> columns = {{
        {u"Name"_s, TKind::Text, false, 0},
        {u"Land or Sea"_s, TKind::Text, false, 0},
        {u"Owner"_s, TKind::Text, true, 0},
        {u"Original Owner"_s, TKind::Text, true, 0},
        {u"Value"_s, TKind::Number, true, 100},
        {u"Resources"_s, TKind::Number, true, 32000},
        {u"Factories"_s, TKind::Number, true, 20},
        {u"Resource Multiple"_s, TKind::Number, true, 10},
        {u"Terrain Defense"_s, TKind::Number, true, 100},
        {u"Capital"_s, TKind::Flag, true, 0},
        {u"Port"_s, TKind::Flag, true, 0},
        {u"Airfield"_s, TKind::Flag, true, 0},
        {u"Rockets"_s, TKind::Flag, true, 0},
        {u"Arctic"_s, TKind::Flag, true, 0},
        {UnitClassNames()[0], TKind::Number, false, 0},
        {UnitClassNames()[1], TKind::Number, false, 0},
        {UnitClassNames()[2], TKind::Number, false, 0},
        {u"Border Defenses"_s, TKind::Text, true, 0},
    }};
    return columns;
}

// The highest border defence the Border Defenses dialog takes.
constexpr int kMaximumBorderDefense = 4;

// Adds up every force slot, whichever nation it belongs to, and takes a unit type in when
// UnitTypeClass puts it in the class asked for.
int UnitsOfClass(const TBraskZone &zone, int unitClass)
{
    int units = 0;
    for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot)
        for (int type = 0; type < UnitTypeCount; ++type)
            if (UnitTypeClass[size_t(type)] == unitClass)
                units += zone.ForceCount(slot, type);
    return units;
}

// Resources has no case here because it is a fraction; Text and SortValue deal with it before they
// call this. Whatever has no case counts as a unit class, so FirstUnitClass + 1 asks for class 1,
// and a new number column needs its own case.
int NumberOf(int column, const TBraskZone &zone)
{
    switch (column) {
    case Value:
        return zone.Value();
    case Factories:
        return zone.Factories();
    case ResourceMultiple:
        return zone.ResourceMultiple();
    case TerrainDefense:
        return zone.TerrainDefense();
    default:
        return UnitsOfClass(zone, column - FirstUnitClass);
    }
}

// Arctic is the default, so a new flag column without a case of its own would show the Arctic
// flag.
bool FlagOf(int column, const TBraskZone &zone)
{
    switch (column) {
    case Capital:
        return zone.Capital();
    case Port:
        return zone.Port();
    case Airfield:
        return zone.Airfield();
    case Rockets:
        return zone.Rockets();
    default:
        return zone.IsArctic();
    }
}

// Two entries read as "North=3; South=1". Read compares against this whole text, so the same
// entries in another order count as a change and are parsed.
QString BordersText(const TBraskZone &zone)
{
    QStringList entries;
    for (int i = 0; i < zone.BorderCount(); ++i)
        entries << zone.BorderZone(i)->Name() + u'=' + zone.BorderText(i);
    return entries.join(u"; "_s);
}

// The text of the zone's entry toward `neighbor`, as it stands.
QString BorderTextToward(const TBraskZone &zone, const TBraskZone *neighbor)
{
    for (int i = 0; i < zone.BorderCount(); ++i)
        if (zone.BorderZone(i) == neighbor)
            return zone.BorderText(i);
    return QString();
}

// The name must match exactly, letter case included. Null neighbours are passed over, and the
// first of two with the same name is taken.
TBraskZone *NeighborNamed(const TBraskZone &zone, const QString &name)
{
    for (int i = 0; i < zone.NeighborCount(); ++i)
        if (TBraskZone *neighbor = zone.BraskNeighbors(i); neighbor && neighbor->Name() == name)
            return neighbor;
    return nullptr;
}

// Stops at the first entry it refuses and leaves the earlier ones in `borders`, so the value must
// be dropped when a message comes back. Empty parts are skipped: a closing ";" does no harm, and
// an empty text gives an empty list.
QString ReadBorders(const TBraskZone &zone, const QString &text, std::vector<TBorderDefense> &borders)
{
    const QString header = Header(BorderDefenses);
    for (const QString &part : text.split(u';')) {
        const QString entry = part.trimmed();
        if (entry.isEmpty())
            continue;
        // Splitting at the last equals sign lets a name hold one itself: "A=B=2" is the neighbour
        // "A=B" with the value 2.
        const qsizetype equals = entry.lastIndexOf(u'=');
        if (equals < 0)
            return header + u": \""_s + entry + u"\" is not a neighbour and a value (Neighbour=value)."_s;
        const QString name = entry.left(equals).trimmed();
        TBraskZone *neighbor = NeighborNamed(zone, name);
        if (!neighbor)
            return header + u": \""_s + name + u"\" is not a neighbour of "_s + zone.Name() + u'.';
        bool ok = false;
        const QString number = entry.mid(equals + 1).trimmed();
        const int value = number.toInt(&ok);
        // A value the zone holds already stays, even above the dialog's range.
        const bool kept = ok && value == zone.BorderDefense(neighbor);
        // If the zone holds 7 toward North, "North=7" is accepted although the limit is 4, while
        // "North=6" is refused.
        if (!ok || ((value < 0 || value > kMaximumBorderDefense) && !kept))
            return header + u" toward "_s + name + u" must be a whole number from 0 to "_s
                 + QString::number(kMaximumBorderDefense) + u'.';
        for (const TBorderDefense &listed : borders)
            if (listed.Zone == neighbor)
                return header + u": "_s + name + u" is given twice."_s;
        // A zero means no entry. A kept value passes on the zone's own text, so it stays as it was
        // written there; a new one is put in plain decimal.
        if (value != 0)
            borders.push_back({kept ? BorderTextToward(zone, neighbor) : QString::number(value), neighbor});
    }
    return QString();
}

} // namespace

QString Header(int column)
{
    return Columns()[size_t(column)].Header;
}

TKind Kind(int column)
{
    return Columns()[size_t(column)].Kind;
}

int ByHeader(const QString &header)
{
    const QString wanted = header.trimmed();
    for (int column = 0; column < Count; ++column)
        if (Header(column).compare(wanted, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

bool Editable(int column)
{
    return Columns()[size_t(column)].Editable;
}

// Only an IsSea of 1 counts as sea; any other value is land. The name, land or sea and the unit
// totals fall to the default and apply to both kinds.
bool AppliesTo(int column, const TBraskZone &zone)
{
    const bool sea = zone.IsSea() == 1;
    switch (column) {
    case Owner:
    case OriginalOwner:
    case Value:
    case Resources:
    case Factories:
    case ResourceMultiple:
    case TerrainDefense:
    case Capital:
    case Port:
    case Airfield:
    case Rockets:
    case BorderDefenses:
        return !sea;
    case Arctic:
        return sea;
    default:
        return true;
    }
}

// Read takes a text equal to this one as unchanged, so a new format here must still be one that
// Read can parse.
QString Text(int column, const TBraskZone &zone)
{
    if (!AppliesTo(column, zone))
        return QString();
    switch (column) {
    case Name:
        return zone.Name();
    case LandOrSea:
        return zone.IsSea() == 1 ? u"Sea"_s : u"Land"_s;
    case Owner:
        return zone.Owner() ? zone.Owner()->Name() : QString();
    case OriginalOwner:
        return zone.OriginalOwner() ? zone.OriginalOwner()->Name() : QString();
    case Resources:
        // Nine significant digits are enough to bring any float back to the same value.
        return QString::number(double(zone.Resources()), 'g', 9);
    case BorderDefenses:
        return BordersText(zone);
    default:
        break;
    }
    if (Kind(column) == TKind::Flag)
        return FlagOf(column, zone) ? u"1"_s : u"0"_s;
    return QString::number(NumberOf(column, zone));
}

// Numbers and flags come out as doubles, so 9 sorts before 10, which their texts would reverse. A
// number or flag the zone lacks gets -1 and sorts below a real 0.
QVariant SortValue(int column, const TBraskZone &zone)
{
    if (Kind(column) == TKind::Text)
        return Text(column, zone);
    if (!AppliesTo(column, zone))
        return -1.0;
    if (column == Resources)
        return double(zone.Resources());
    if (Kind(column) == TKind::Flag)
        return FlagOf(column, zone) ? 1.0 : 0.0;
    return double(NumberOf(column, zone));
}

// The order of the tests matters. The comparison with the zone's own text comes before the range
// check, so a stored Value of 150 passes as Same, while 150 typed over 20 is refused at the limit
// of 100. After a message `value` may be half filled with Same already false, so it must not go to
// Write.
QString Read(int column, const TBraskZone &zone, const QString &text, const TScenarioDocument &document,
             TCellValue &value)
{
    value = TCellValue();
    const QString given = text.trimmed();
    if (!Editable(column) || given == Text(column, zone))
        return QString();
    const QString header = Header(column);
    if (!AppliesTo(column, zone)) {
        if (given.isEmpty())
            return QString();
        return header + (column == Arctic ? u" applies to sea zones only."_s : u" applies to land zones only."_s);
    }
    // From here on the value is written even if it comes out equal, as with "07" over 7 or "yes"
    // over 1.
    value.Same = false;
    switch (Kind(column)) {
    case TKind::Number: {
        bool ok = false;
        if (column == Resources) {
            // An amount with a fraction, as the zone keeps it: a copy from another zone stays whole.
            const double amount = given.toDouble(&ok);
            // Written as a negated test so that NaN, for which both comparisons are false, is
            // refused too.
            if (!ok || !(amount >= 0 && amount <= Columns()[size_t(column)].Maximum))
                return header + u" must be a number from 0 to "_s + QString::number(Columns()[size_t(column)].Maximum) + u'.';
            value.Amount = float(amount);
            return QString();
        }
        value.Number = given.toInt(&ok);
        const int maximum = Columns()[size_t(column)].Maximum;
        if (!ok || value.Number < 0 || value.Number > maximum)
            return header + u" must be a whole number from 0 to "_s + QString::number(maximum) + u'.';
        return QString();
    }
    case TKind::Flag: {
        // An empty text turns the flag off, so a blank cell clears a port that was set.
        const QString flag = given.toLower();
        if (flag == u"1"_s || flag == u"yes"_s || flag == u"true"_s)
            value.Number = 1;
        else if (flag == u"0"_s || flag == u"no"_s || flag == u"false"_s || flag.isEmpty())
            value.Number = 0;
        else
            return header + u" must be 1 or 0."_s;
        return QString();
    }
    case TKind::Text:
        break;
    }
    // The other text columns are not editable and have left above; what remains is the border
    // defences and the two owners.
    if (column == BorderDefenses)
        return ReadBorders(zone, given, value.Borders);
    // An owner: empty for none, otherwise a nation's name.
    if (given.isEmpty())
        return QString();
    value.Nation = document.NationByName(given);
    if (!value.Nation)
        return header + u": no nation is named \""_s + given + u"\"."_s;
    return QString();
}

// Checks neither range nor kind, so the value must come from a Read of the same column and zone
// that gave no message. The nation and neighbours in it are plain pointers and must still exist.
void Write(int column, TBraskZone &zone, const TCellValue &value)
{
    if (value.Same)
        return;
    switch (column) {
    case Owner:
        return zone.SetOwner(value.Nation);
    case OriginalOwner:
        return zone.SetOriginalOwner(value.Nation);
    case Value:
        return zone.SetValue(value.Number);
    case Resources:
        return zone.SetResources(value.Amount);
    case Factories:
        return zone.SetFactories(value.Number);
    case ResourceMultiple:
        return zone.SetResourceMultiple(value.Number);
    case TerrainDefense:
        return zone.SetTerrainDefense(value.Number);
    case Capital:
        return zone.SetCapital(value.Number != 0);
    case Port:
        return zone.SetPort(value.Number != 0);
    case Airfield:
        return zone.SetAirfield(value.Number != 0);
    case Rockets:
        return zone.SetRockets(value.Number != 0);
    case Arctic:
        return zone.SetArctic(value.Number != 0);
    case BorderDefenses:
        return zone.SetBorders(value.Borders);
    default:
        return;
    }
}

} // namespace ZoneColumns
