/*
 * Carries zones through the clipboard, within a scenario or from one to another. CopyZones turns
 * zones into plain values that refer to nations and neighbours by name, and ZonesMimeData offers
 * them as JSON for the editor and as a tab-separated table for other programs. ReadZones checks
 * the JSON strictly on its way back, and PasteZones works out a before and an after state for each
 * target and pushes the changes as one undo step. Problems are raised as EBraskError before that
 * push, so a refused paste leaves the scenario untouched.
 */
#include "editor/ZoneClipboard.h"

#include "editor/ScenarioDocument.h"
#include "editor/commands/PasteZonesCommand.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "model/text/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMimeData>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The version of the JSON form; data of another version is refused.
constexpr int kFormatVersion = 1;

// A zone without an owner is copied with an empty name, which FindNation turns back into no
// nation.
QString NationName(const TNation *nation)
{
    return nation ? nation->Name() : QString();
}

// ---- reading ----

// Reads one zone's object, raising an error that names the zone and the field.
class TZoneReader
{
public:
    // The position counts from 0; messages show it plus 1.
    TZoneReader(const QJsonObject &object, qsizetype position) : m_object(object), m_position(position) {}

    [[noreturn]] void Fail(const QString &field, const QString &what) const
    {
        // Read without a check, because the name may itself be the field at fault; a missing or
        // wrong one gives an empty text and the message falls back to the number. The third zone
        // reads as: zone 3 ("Name").
        const QString name = m_object.value(u"name"_s).toString();
        const QString zone = name.isEmpty() ? u"zone %1"_s.arg(m_position + 1)
                                            : u"zone %1 (\"%2\")"_s.arg(m_position + 1).arg(name);
        throw EBraskError(u"The copied zones cannot be read: %1, field \"%2\" %3."_s.arg(zone, field, what));
    }
    QString Text(const QString &field) const
    {
        // A missing field gives an undefined value, which is not a string and fails as well. The
        // other readers work the same way, so no field is optional.
        const QJsonValue value = m_object.value(field);
        if (!value.isString())
            Fail(field, u"is not a text"_s);
        return value.toString();
    }
    bool Flag(const QString &field) const
    {
        const QJsonValue value = m_object.value(field);
        if (!value.isBool())
            Fail(field, u"is not true or false"_s);
        return value.toBool();
    }
    qint64 Whole(const QJsonValue &value, const QString &field, qint64 low, qint64 high) const
    {
        // JSON numbers are doubles, so 3.0 passes as 3 while 2.5 fails the comparison with its
        // floor.
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value.isDouble() || !std::isfinite(number) || number != std::floor(number))
            Fail(field, u"is not a whole number"_s);
        // The range is tested on the double, before the conversion: converting a double that does
        // not fit the integer type is undefined.
        if (number < double(low) || number > double(high))
            Fail(field, u"is outside %1 to %2"_s.arg(low).arg(high));
        return qint64(number);
    }
    // For fields of the zone itself; the other form takes values out of the nested force and
    // border entries.
    qint64 Whole(const QString &field, qint64 low, qint64 high) const { return Whole(m_object.value(field), field, low, high); }
    float Amount(const QString &field) const
    {
        const QJsonValue value = m_object.value(field);
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        // The limit is that of float, the type stored: 1e39 is a valid double but is refused, as
        // the largest float is about 3.4e38.
        if (!value.isDouble() || !std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
            Fail(field, u"is not a number"_s);
        return float(number);
    }
    QJsonArray List(const QString &field) const
    {
        const QJsonValue value = m_object.value(field);
        if (!value.isArray())
            Fail(field, u"is not a list"_s);
        return value.toArray();
    }
    QJsonObject Entry(const QString &field, const QJsonValue &value) const
    {
        if (!value.isObject())
            Fail(field, u"holds an entry that is not an object"_s);
        return value.toObject();
    }

    // Reads the fields in a fixed order and throws at the first bad one, so a zone that is
    // returned is complete. The field names must match those written by ZonesData.
    TCopiedZone Read() const
    {
        constexpr qint64 low = std::numeric_limits<qint32>::min();
        constexpr qint64 high = std::numeric_limits<qint32>::max();
        TCopiedZone zone;
        zone.Name = Text(u"name"_s);
        zone.Sea = Flag(u"sea"_s);
        zone.Owner = Text(u"owner"_s);
        zone.OriginalOwner = Text(u"originalOwner"_s);
        zone.Value = qint32(Whole(u"value"_s, low, high));
        zone.Factories = qint32(Whole(u"factories"_s, low, high));
        zone.ResourceMultiple = qint32(Whole(u"resourceMultiple"_s, low, high));
        zone.Resources = Amount(u"resources"_s);
        zone.Capital = Flag(u"capital"_s);
        zone.Port = Flag(u"port"_s);
        zone.Airfield = Flag(u"airfield"_s);
        zone.Rockets = Flag(u"rockets"_s);
        zone.TerrainOrArctic = quint8(Whole(u"terrainOrArctic"_s, 0, 255));
        for (const QJsonValue &each : List(u"forces"_s)) {
            const QJsonObject entry = Entry(u"forces"_s, each);
            TCopiedZone::TSlot slot;
            // PasteOnto uses this number as an index into the forces when the slot names no
            // nation, so it must lie within the slots a zone has.
            slot.Slot = int(Whole(entry.value(u"slot"_s), u"slot"_s, 0, TBraskZone::ForceSlotCount - 1));
            const QJsonValue nation = entry.value(u"nation"_s);
            if (!nation.isString())
                Fail(u"nation"_s, u"is not a text"_s);
            slot.Nation = nation.toString();
            const QJsonValue counts = entry.value(u"counts"_s);
            // The exact length is required, so that the loop below finds a count for each unit
            // type.
            if (!counts.isArray() || counts.toArray().size() != UnitTypeCount)
                Fail(u"counts"_s, u"is not a list of %1 counts"_s.arg(UnitTypeCount));
            const QJsonArray list = counts.toArray();
            for (int type = 0; type < UnitTypeCount; ++type)
                slot.Counts[size_t(type)] = quint16(Whole(list.at(type), u"counts"_s, 0, 65535));
            zone.Forces << slot;
        }
        for (const QJsonValue &each : List(u"borders"_s)) {
            const QJsonObject entry = Entry(u"borders"_s, each);
            const QJsonValue neighbor = entry.value(u"zone"_s);
            if (!neighbor.isString())
                Fail(u"zone"_s, u"is not a text"_s);
            // Zero and negative values are accepted here; PasteOnto leaves them out.
            zone.Borders << qMakePair(neighbor.toString(), int(Whole(entry.value(u"value"_s), u"value"_s, low, high)));
        }
        return zone;
    }

private:
    // Only a reference: the object must live as long as the reader. ReadZonesData keeps it in a
    // local variable for that reason.
    const QJsonObject &m_object;
    qsizetype m_position;
};

// ---- pasting ----

// The nation of this scenario with the copied name, letter case ignored; none for no name.
TNation *FindNation(const TScenarioDocument &document, const TCopiedZone &zone, const QString &name,
                    const QString &what)
{
    if (name.isEmpty())
        return nullptr;
    if (TNation *nation = document.NationByName(name))
        return nation;
    // Passing the three texts in one call fills the places in a single pass, so a name that
    // contains "%2" is not itself filled in.
    throw EBraskError(u"The zone \"%1\" was copied with %2 \"%3\", a nation this scenario does not have. Nothing was pasted."_s
                          .arg(zone.Name, what, name));
}

// The target's state and border defences with the copied zone pasted onto it.
void PasteOnto(const TScenarioDocument &document, const TCopiedZone &from, const TBraskZone &target, TPasteMode mode,
               TZoneState &state, std::vector<TBorderDefense> &borders)
{
    // Properties pass between two land zones in full and between two sea zones only as the arctic
    // mark; between land and sea none do.
    const bool sea = target.IsSea() == 1;
    if (!sea && !from.Sea) {
        state.Owner = FindNation(document, from, from.Owner, u"the owner"_s);
        state.OriginalOwner = FindNation(document, from, from.OriginalOwner, u"the original owner"_s);
        state.Value = from.Value;
        state.Factories = from.Factories;
        state.ResourceMultiple = from.ResourceMultiple;
        state.Resources = from.Resources;
        state.Capital = from.Capital;
        state.Port = from.Port;
        state.Airfield = from.Airfield;
        state.Rockets = from.Rockets;
        state.TerrainOrArctic = from.TerrainOrArctic;
    } else if (sea && from.Sea) {
        // On a sea zone the number serves as a yes or no, so a copied 3 is stored as 1.
        state.TerrainOrArctic = from.TerrainOrArctic != 0 ? 1 : 0;
    }
    if (mode != TPasteMode::PropertiesAndForces)
        return;

    // A slot goes to the slot its nation has here; two that meet add up, to the most a cell holds.
    for (auto &row : state.Forces)
        row.fill(0);
    // Forces are replaced, not added to what the target had, and they pass between land and sea
    // too. A slot with forces of a nation unknown here stops the whole paste.
    for (const TCopiedZone::TSlot &slot : from.Forces) {
        const TNation *nation = FindNation(document, from, slot.Nation, u"forces of"_s);
        // Slot numbers differ between scenarios: a nation copied from slot 2 that has slot 4 here
        // lands in slot 4. A slot copied without a nation keeps its number.
        const int to = nation ? nation->ForceSlot() : slot.Slot;
        for (int type = 0; type < UnitTypeCount; ++type) {
            quint16 &cell = state.Forces[size_t(to)][size_t(type)];
            // Added as int and then capped: 40000 and 30000 give 65535, where a plain quint16 sum
            // would wrap round to 4464.
            cell = quint16(std::min(65535, int(cell) + int(slot.Counts[size_t(type)])));
        }
    }

    if (sea || from.Sea)
        return;
    // Each defence goes to the border toward the neighbour of the same name; as in the
    // Border Defenses dialog, a neighbour takes one entry and a value of 0 or less none.
    borders.clear();
    // A defence whose neighbour name does not exist around the target is dropped without an error,
    // unlike a missing nation. The names must match exactly, letter case included.
    for (const auto &[name, value] : from.Borders) {
        if (value <= 0)
            continue;
        for (TZone *each : target.NeighborList()) {
            TBraskZone *neighbor = each ? each->AsBraskZone() : nullptr;
            if (!neighbor || neighbor->Name() != name)
                continue;
            // The first positive value for a neighbour wins: entries of 3 and then 5 for the same
            // name leave 3.
            const bool taken = std::any_of(borders.begin(), borders.end(),
                                           [&](const TBorderDefense &b) { return b.Zone == neighbor; });
            if (!taken)
                borders.push_back({QString::number(value), neighbor});
            break;
        }
    }
}

} // namespace

// The result holds values and names but no pointers, so it stays usable when the zones change
// later or their scenario is closed.
QList<TCopiedZone> CopyZones(const TScenarioDocument &document, const QList<TBraskZone *> &zones)
{
    const TBraskEngine &engine = document.Engine();
    QList<TCopiedZone> copied;
    for (const TBraskZone *zone : zones) {
        TCopiedZone c;
        c.Name = zone->Name();
        c.Sea = zone->IsSea() == 1;
        c.Owner = NationName(zone->Owner());
        c.OriginalOwner = NationName(zone->OriginalOwner());
        c.Value = zone->Value();
        c.Factories = zone->Factories();
        c.ResourceMultiple = zone->ResourceMultiple();
        c.Resources = zone->Resources();
        c.Capital = zone->Capital();
        c.Port = zone->Port();
        c.Airfield = zone->Airfield();
        c.Rockets = zone->Rockets();
        c.TerrainOrArctic = zone->TerrainOrArctic();
        for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot) {
            const auto &row = zone->ForcesRow(slot);
            // Empty slots can be left out, since a paste with forces first sets each slot to zero.
            if (std::all_of(row.begin(), row.end(), [](quint16 count) { return count == 0; }))
                continue;
            TCopiedZone::TSlot s;
            s.Slot = slot;
            // The slots below the major powers' count are theirs; the last is shared.
            if (slot < TBraskZone::ForceSlotCount - 1 && slot < engine.MajorPowerCount() && slot < engine.NationCount())
                s.Nation = engine.Nations(slot)->Name();
            s.Counts = row;
            c.Forces << s;
        }
        // Borders are kept by the neighbour's name, which is what PasteOnto looks for around the
        // target.
        for (int i = 0; i < zone->BorderCount(); ++i)
            if (const TBraskZone *neighbor = zone->BorderZone(i))
                c.Borders << qMakePair(neighbor->Name(), zone->BorderValue(i));
        copied << c;
    }
    return copied;
}

// The writing side of TZoneReader: a field renamed, added or dropped here needs the same change
// there, and kFormatVersion tells data of the two forms apart.
QByteArray ZonesData(const QList<TCopiedZone> &zones)
{
    QJsonArray list;
    for (const TCopiedZone &zone : zones) {
        QJsonArray forces;
        for (const TCopiedZone::TSlot &slot : zone.Forces) {
            QJsonArray counts;
            for (quint16 count : slot.Counts)
                counts << int(count);
            forces << QJsonObject{{u"slot"_s, slot.Slot}, {u"nation"_s, slot.Nation}, {u"counts"_s, counts}};
        }
        QJsonArray borders;
        for (const auto &[name, value] : zone.Borders)
            borders << QJsonObject{{u"zone"_s, name}, {u"value"_s, value}};
        list << QJsonObject{{u"name"_s, zone.Name},
                            {u"sea"_s, zone.Sea},
                            {u"owner"_s, zone.Owner},
                            {u"originalOwner"_s, zone.OriginalOwner},
                            {u"value"_s, zone.Value},
                            {u"factories"_s, zone.Factories},
                            {u"resourceMultiple"_s, zone.ResourceMultiple},
                            {u"resources"_s, double(zone.Resources)},
                            {u"capital"_s, zone.Capital},
                            {u"port"_s, zone.Port},
                            {u"airfield"_s, zone.Airfield},
                            {u"rockets"_s, zone.Rockets},
                            {u"terrainOrArctic"_s, int(zone.TerrainOrArctic)},
                            {u"forces"_s, forces},
                            {u"borders"_s, borders}};
    }
    const QJsonObject root{{u"version"_s, kFormatVersion}, {u"zones"_s, list}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Builds one header line and one line for each zone. The cells of a row follow the header by
// position only, so a column must be added to both at the same place.
QString ZonesText(const QList<TCopiedZone> &zones)
{
    QStringList header = {u"Name"_s, u"Land or Sea"_s, u"Owner"_s, u"Original Owner"_s, u"Value"_s, u"Resources"_s,
                          u"Factories"_s, u"Resource Multiple"_s, u"Terrain Defense"_s, u"Capital"_s, u"Port"_s,
                          u"Airfield"_s, u"Rockets"_s, u"Arctic"_s};
    for (const QString &name : UnitClassNames())
        header << name;
    header << u"Border Defenses"_s;
    QString text = header.join(u'\t') + u'\n';
    auto flag = [](bool on) { return on ? u"1"_s : u"0"_s; };
    for (const TCopiedZone &zone : zones) {
        std::array<int, UnitClassCount> units{};
        // Sums over the nations and over the unit types of a class, so the table shows the zone's
        // total for each class. The totals are int, as several quint16 counts can exceed 65535.
        for (const TCopiedZone::TSlot &slot : zone.Forces)
            for (int type = 0; type < UnitTypeCount; ++type)
                units[UnitTypeClass[size_t(type)]] += slot.Counts[size_t(type)];
        QStringList borders;
        for (const auto &[name, value] : zone.Borders)
            borders << u"%1=%2"_s.arg(name).arg(value);
        // TerrainOrArctic feeds two columns: a land zone with 2 shows Terrain Defense 2 and Arctic
        // 0, a sea zone with 1 shows 0 and 1.
        QStringList row = {zone.Name, zone.Sea ? u"Sea"_s : u"Land"_s, zone.Owner, zone.OriginalOwner,
                           QString::number(zone.Value), QString::number(double(zone.Resources)),
                           QString::number(zone.Factories), QString::number(zone.ResourceMultiple),
                           zone.Sea ? u"0"_s : QString::number(zone.TerrainOrArctic), flag(zone.Capital),
                           flag(zone.Port), flag(zone.Airfield), flag(zone.Rockets),
                           flag(zone.Sea && zone.TerrainOrArctic != 0)};
        for (int count : units)
            row << QString::number(count);
        row << borders.join(u", "_s);
        text += row.join(u'\t') + u'\n';
    }
    return text;
}

// Both forms come from one copy and therefore agree. The object has no parent; the caller takes it
// over, or passes it to the clipboard, which then owns it.
QMimeData *ZonesMimeData(const TScenarioDocument &document, const QList<TBraskZone *> &zones)
{
    const QList<TCopiedZone> copied = CopyZones(document, zones);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(ZonesMimeType), ZonesData(copied));
    data->setText(ZonesText(copied));
    return data;
}

// Looks only at the type offered, and accepts null. Reading the contents can still fail in
// ReadZonesData.
bool HasZones(const QMimeData *data)
{
    return data && data->hasFormat(QString::fromLatin1(ZonesMimeType));
}

QList<TCopiedZone> ReadZonesData(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw EBraskError(u"The copied zones cannot be read: %1 at character %2."_s.arg(error.errorString())
                              .arg(error.offset));
    const QJsonObject root = json.object();
    // A version that is missing or not a number reads as -1 and is refused like a different one.
    // The version is tested before the zones are read, so that a different form is not reported as
    // a bad field.
    if (!json.isObject() || root.value(u"version"_s).toInt(-1) != kFormatVersion || !root.value(u"zones"_s).isArray())
        throw EBraskError(u"The copied zones cannot be read: they are not zones of this editor's version."_s);
    QList<TCopiedZone> zones;
    const QJsonArray list = root.value(u"zones"_s).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            throw EBraskError(u"The copied zones cannot be read: zone %1 is not an object."_s.arg(i + 1));
        const QJsonObject object = list.at(i).toObject();
        // One bad zone fails the whole read; no partial list is returned.
        zones << TZoneReader(object, i).Read();
    }
    return zones;
}

QList<TCopiedZone> ReadZones(const QMimeData *data)
{
    if (!HasZones(data))
        throw EBraskError(u"The clipboard holds no copied zones."_s);
    return ReadZonesData(data->data(QString::fromLatin1(ZonesMimeType)));
}

// True when something changed and an undo step was pushed, false when the targets already held the
// pasted contents. Cases that cannot be pasted throw.
bool PasteZones(TScenarioDocument &document, const QList<TCopiedZone> &copied, const QList<TBraskZone *> &targets,
                TPasteMode mode)
{
    if (targets.isEmpty())
        throw EBraskError(u"No zone is selected."_s);
    if (copied.isEmpty())
        throw EBraskError(u"The clipboard holds no copied zones."_s);
    // A single copied zone goes onto each target; several are paired with the targets by position.
    // Three copied zones therefore need exactly three selected, and two selected are refused.
    if (copied.size() > 1 && copied.size() != targets.size())
        throw EBraskError(u"%1 zones were copied and %2 are selected: select one zone for each copied zone, in the "
                          "order they were copied."_s.arg(copied.size()).arg(targets.size()));

    TZoneChange change;
    QList<std::vector<TBorderDefense>> bordersBefore;
    QList<std::vector<TBorderDefense>> bordersAfter;
    bool anyTaken = false;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        TBraskZone *target = targets[i];
        const TCopiedZone &from = copied.size() == 1 ? copied.first() : copied[i];
        // Records whether a target could take anything, not whether it changed. A land zone pasted
        // onto a sea zone counts only when forces are pasted too.
        anyTaken = anyTaken || (target->IsSea() == 1) == from.Sea || mode == TPasteMode::PropertiesAndForces;
        const TZoneState before = TZoneState::Of(*target);
        TZoneState after = before;
        std::vector<TBorderDefense> borders = target->Borders();
        // Works on the copies made above. If it throws at the third target, the first two have not
        // been altered either.
        PasteOnto(document, from, *target, mode, after, borders);
        if (after == before && borders == target->Borders())
            continue;
        // The five lists run in parallel, one entry for each zone changed; unchanged targets were
        // skipped above in all of them.
        change.Zones << target;
        change.Before << before;
        change.After << after;
        bordersBefore << target->Borders();
        bordersAfter << borders;
    }
    if (!anyTaken)
        throw EBraskError(targets.size() == 1 && targets.first()->IsSea() == 1
                              ? u"A sea zone cannot take the properties of a land zone. Nothing was pasted."_s
                          : targets.size() == 1
                              ? u"A land zone cannot take the properties of a sea zone. Nothing was pasted."_s
                              : u"The selected zones cannot take the properties of the copied zones (land and sea "
                                "differ). Nothing was pasted."_s);
    // The targets could take the contents but already had them, so no empty undo step is made.
    if (change.Zones.isEmpty())
        return false;
    // The stack takes ownership of the command and runs its redo at once, which is what first
    // changes the zones.
    document.UndoStack()->push(
        new TPasteZonesCommand(document, std::move(change), std::move(bordersBefore), std::move(bordersAfter)));
    return true;
}
