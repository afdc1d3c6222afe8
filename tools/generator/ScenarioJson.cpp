/*
 * Turns a loaded engine into a JSON tree, either complete or reduced to what should count when two
 * scenarios are compared. Small functions each convert one kind of record, and ScenarioToJson
 * gathers their results in the engine's own order. Links between objects are written as indices or
 * names instead of nested objects, which keeps the tree finite although nations and zones point at
 * each other. The comparable form starts from the full dump and edits it, so a new field takes
 * part in comparisons unless it is removed there as well.
 */
#include "tools/generator/ScenarioJson.h"

#include "model/BraskEngine.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QVariantList>
#include <algorithm>

namespace {

// No nation becomes JSON null, which cannot be mistaken for nation 0.
QJsonValue NationRef(const TNation *nation)
{
    return nation ? QJsonValue(nation->Index()) : QJsonValue(QJsonValue::Null);
}

// The capital is given by zone name and is null when there is none. The tech levels are an array
// in unit type order, so a position in it is the type's number.
QJsonObject NationToJson(const TNation &n)
{
    // Entries toward the real nations only: a file may declare a table of any length.
    QJsonArray stances;
    // With 5 nations a table of 70 entries is cut to 5, and one of 3 stays at 3. A nation without
    // an engine has no count to compare with, so its whole table is written.
    const int real = n.Engine() ? std::min(n.StanceCount(), n.Engine()->NationCount()) : n.StanceCount();
    for (int i = 0; i < real; ++i)
        stances.append(n.StanceEntry(i));
    QJsonArray tech;
    for (int t = 0; t < UnitTypeCount; ++t)
        tech.append(double(n.TechLevel(t)));
    return QJsonObject{
        {QStringLiteral("Index"), n.Index()},
        {QStringLiteral("Name"), n.Name()},
        {QStringLiteral("Possessive"), n.Possessive()},
        {QStringLiteral("Alliance"), n.Alliance()},
        {QStringLiteral("MajorPower"), n.MajorPower()},
        {QStringLiteral("FlagFile"), n.FlagFile()},
        {QStringLiteral("Imperial"), n.Imperial()},
        {QStringLiteral("LocalViewer"), n.LocalViewer()},
        {QStringLiteral("TechLevel"), tech},
        {QStringLiteral("RevealsAll"), n.RevealsAll()},
        {QStringLiteral("Capital"), n.Capital() ? QJsonValue(n.Capital()->Name()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("Stability"), n.Stability()},
        {QStringLiteral("CarriedValue"), n.CarriedValue()},
        {QStringLiteral("Alive"), n.Alive()},
        {QStringLiteral("Diplomatic"), n.Diplomatic()},
        {QStringLiteral("Stances"), stances},
        {QStringLiteral("Neutrality"), n.Neutrality()},
        {QStringLiteral("ColorIndex"), int(n.ColorIndex())},
        {QStringLiteral("AIScript"), n.AIScript()},
        {QStringLiteral("Fanatical"), n.Fanatical()},
        {QStringLiteral("MapColor"), n.MapColor()},
        {QStringLiteral("ForceSlot"), n.ForceSlot()},
    };
}

// Neighbours are written as indices into the engine's zone surface, which must therefore be set.
// Border entries use zone names, paired with their values, in the order in which the zone lists
// them.
QJsonObject ZoneToJson(const TBraskEngine &engine, const TBraskZone &z)
{
    QJsonArray neighbors;
    for (int i = 0; i < z.NeighborCount(); ++i)
        neighbors.append(engine.ZoneSpriteSurface()->IndexOf(z.Neighbors(i)));
    QJsonArray borders;
    for (int i = 0; i < z.BorderCount(); ++i)
        borders.append(QJsonArray{z.BorderZone(i)->Name(), z.BorderValue(i)});
    QJsonArray forces;
    // Only counts other than zero are listed, as slot, type and count: [2, 0, 7] means seven units
    // of type 0 in slot 2. A missing triple stands for 0, which keeps dumps of large maps short.
    for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot)
        for (int type = 0; type < UnitTypeCount; ++type)
            if (const int count = z.ForceCount(slot, type))
                forces.append(QJsonArray{slot, type, count});
    return QJsonObject{
        {QStringLiteral("Name"), z.Name()},
        {QStringLiteral("IsSea"), int(z.IsSea())},
        {QStringLiteral("Neighbors"), neighbors},
        {QStringLiteral("Owner"), NationRef(z.Owner())},
        {QStringLiteral("OriginalOwner"), NationRef(z.OriginalOwner())},
        {QStringLiteral("Value"), z.Value()},
        {QStringLiteral("Factories"), z.Factories()},
        {QStringLiteral("ResourceMultiple"), z.ResourceMultiple()},
        {QStringLiteral("Capital"), z.Capital()},
        {QStringLiteral("ZoneIndex"), z.ZoneIndex()},
        {QStringLiteral("Resources"), double(z.Resources())},
        {QStringLiteral("PendingBorderCount"), z.PendingBorderCount},
        {QStringLiteral("SightMask"), int(z.SightMask())},
        {QStringLiteral("Port"), z.Port()},
        {QStringLiteral("Airfield"), z.Airfield()},
        {QStringLiteral("TerrainOrArctic"), int(z.TerrainOrArctic())},
        {QStringLiteral("Rockets"), z.Rockets()},
        {QStringLiteral("HasPort"), z.HasPort()},
        {QStringLiteral("HasAirfield"), z.HasAirfield()},
        {QStringLiteral("IsArctic"), z.IsArctic()},
        {QStringLiteral("TerrainDefense"), z.TerrainDefense()},
        {QStringLiteral("ColorIndex"), z.ColorIndex()},
        {QStringLiteral("BorderDefenses"), borders},
        {QStringLiteral("Forces"), forces},
    };
}

// Choices such as Affects, Location and Trigger appear as their stored numbers, so a value without
// a name still shows up unchanged.
QJsonObject EventToJson(const TRandomEvent &e)
{
    return QJsonObject{
        {QStringLiteral("Index"), e.Index},
        {QStringLiteral("Affects"), int(e.Affects)},
        {QStringLiteral("Description"), e.Description},
        {QStringLiteral("EventType"), int(e.EventType)},
        {QStringLiteral("Location"), int(e.Location)},
        {QStringLiteral("Value"), e.Value},
        {QStringLiteral("Duration"), e.Duration},
        {QStringLiteral("PictureFile"), e.PictureFile},
        {QStringLiteral("AffectsTarget"), e.AffectsTarget},
        {QStringLiteral("LocationTarget"), e.LocationTarget},
        {QStringLiteral("Title"), e.Title},
        {QStringLiteral("Classes"), EncodeClasses(e.Classes)},
        {QStringLiteral("Occurred"), e.Occurred},
        {QStringLiteral("TriggerName"), e.TriggerName},
        {QStringLiteral("Trigger"), int(e.Trigger)},
    };
}

// Beside the stored fields the dump holds the sentence from Describe(), so a change in its wording
// shows up as a difference too.
QJsonObject ConditionToJson(const TVictoryCondition &c)
{
    return QJsonObject{
        {QStringLiteral("AppliesToNation"), c.AppliesToNation},
        {QStringLiteral("AppliesTo"), c.AppliesTo},
        {QStringLiteral("Kind"), int(c.Kind)},
        {QStringLiteral("Target"), c.Target},
        {QStringLiteral("Value"), c.Value},
        {QStringLiteral("Describe"), c.Describe()},
    };
}

// Forces has one entry for every unit type, zeros included, unlike the sparse triples of a zone;
// the position alone tells the type.
QJsonObject ReinforcementToJson(const TReinforcement &r)
{
    QJsonArray forces;
    for (int t = 0; t < UnitTypeCount; ++t)
        forces.append(int(r.Forces(t)));
    return QJsonObject{
        {QStringLiteral("Impulse"), r.Impulse},
        {QStringLiteral("Nation"), NationRef(r.Nation())},
        {QStringLiteral("Forces"), forces},
        {QStringLiteral("ZoneName"), r.ZoneName},
        {QStringLiteral("Describe"), r.Describe()},
    };
}

} // namespace

QJsonObject ScenarioToJson(const TBraskEngine &engine)
{
    QString options;
    // The character at position n is option n, so the string reads the other way round from a
    // binary literal: options 0 and 1 on and 2 off begin "110".
    for (int bit = 0; bit < EngineOptionCount; ++bit)
        options += HasOption(engine.Options(), TEngineOption(bit)) ? QLatin1Char('1') : QLatin1Char('0');
    QJsonArray thresholds;
    // The thresholds come from a free function and not from `engine`, so the dump shows the values
    // in force at the time of the call.
    for (quint16 t : ResearchThresholds())
        thresholds.append(int(t));
    QJsonArray nations;
    for (int i = 0; i < engine.NationCount(); ++i)
        nations.append(NationToJson(*engine.Nations(i)));
    QJsonArray zones;
    for (int i = 0; i < engine.ZoneCount(); ++i)
        zones.append(ZoneToJson(engine, *engine.Zones(i)));
    QJsonArray events;
    for (const std::unique_ptr<TRandomEvent> &e : engine.RandomEvents)
        events.append(EventToJson(*e));
    QJsonArray conditions;
    for (const std::unique_ptr<TVictoryCondition> &c : engine.VictoryConditions)
        conditions.append(ConditionToJson(*c));
    QJsonArray reinforcements;
    for (const std::unique_ptr<TReinforcement> &r : engine.Reinforcements)
        reinforcements.append(ReinforcementToJson(*r));
    // QJsonObject keeps its keys sorted, so the order of the entries here has no effect on the
    // output.
    return QJsonObject{
        {QStringLiteral("Description"), engine.Description()},
        {QStringLiteral("StartDate"), DateOf(engine.StartDate()).toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("ImpulseRate"), double(engine.ImpulseRate())},
        {QStringLiteral("Options"), options},
        {QStringLiteral("WrapsHorizontally"), engine.WrapsHorizontally()},
        {QStringLiteral("WrapsVertically"), engine.WrapsVertically()},
        {QStringLiteral("MapSet"), engine.MapSetName()},
        {QStringLiteral("Alliances"), QJsonArray::fromStringList(engine.Alliances())},
        {QStringLiteral("DeclaredNationCount"), engine.DeclaredNationCount()},
        {QStringLiteral("MajorPowerCount"), engine.MajorPowerCount()},
        {QStringLiteral("ResearchThresholds"), thresholds},
        {QStringLiteral("ShowAllDetails"), engine.ShowAllDetails()},
        {QStringLiteral("TotalZoneValue"), engine.TotalZoneValue()},
        {QStringLiteral("Nations"), nations},
        {QStringLiteral("Zones"), zones},
        {QStringLiteral("RandomEvents"), events},
        {QStringLiteral("VictoryConditions"), conditions},
        {QStringLiteral("Reinforcements"), reinforcements},
    };
}

// Two engines holding the same scenario can differ in details that do not matter, such as list
// order or a value left implicit. This removes or evens out those details, so that the results can
// be compared with plain equality.
QJsonObject ComparableScenarioJson(const TBraskEngine &engine)
{
    QJsonObject dump = ScenarioToJson(engine);
    for (const QString &key : {QStringLiteral("TotalZoneValue"), QStringLiteral("DeclaredNationCount"), QStringLiteral("ShowAllDetails")})
        dump.remove(key);
    // toArray() and toObject() return copies. Every changed element has to be stored back into its
    // array, and the array into the dump, or the edits below would be lost.
    QJsonArray nations = dump[QStringLiteral("Nations")].toArray();
    for (qsizetype i = 0; i < nations.size(); ++i) {
        QJsonObject n = nations[i].toObject();
        // The nation's link to its capital is dropped, but each zone keeps its own Capital flag,
        // so a moved capital still shows as a difference.
        n.remove(QStringLiteral("Capital"));
        n.remove(QStringLiteral("Alive"));
        // Brings every table to one entry per nation. With 5 nations, a table of 3 entries gains
        // two zeros and equals one in which those zeros were written out.
        QJsonArray stances = n[QStringLiteral("Stances")].toArray();
        while (stances.size() > nations.size())
            stances.removeLast();
        while (stances.size() < nations.size()) // an entry outside the table reads as 0
            stances.append(0);
        n[QStringLiteral("Stances")] = stances;
        nations[i] = n;
    }
    dump[QStringLiteral("Nations")] = nations;
    QJsonArray zones = dump[QStringLiteral("Zones")].toArray();
    for (qsizetype i = 0; i < zones.size(); ++i) {
        QJsonObject z = zones[i].toObject();
        // Sorts the pairs by zone name so that the order of listing does not count:
        // [["B",3],["A",5]] becomes [["A",5],["B",3]]. Pairs with the same name have no fixed
        // order between them, as std::sort is not stable.
        QVariantList borders = z[QStringLiteral("BorderDefenses")].toArray().toVariantList();
        std::sort(borders.begin(), borders.end(), [](const QVariant &a, const QVariant &b) {
            return a.toList()[0].toString() < b.toList()[0].toString();
        });
        z[QStringLiteral("BorderDefenses")] = QJsonArray::fromVariantList(borders);
        z.remove(QStringLiteral("PendingBorderCount"));
        // A missing original owner is taken to be the present owner. A zone of nation 2 without
        // one thus equals a zone that names 2 in both places; an unowned zone simply stays null.
        if (z[QStringLiteral("OriginalOwner")].isNull())
            z[QStringLiteral("OriginalOwner")] = z[QStringLiteral("Owner")];
        zones[i] = z;
    }
    dump[QStringLiteral("Zones")] = zones;
    // A save writes the map set's file name without its folder.
    dump[QStringLiteral("MapSet")] = QFileInfo(dump[QStringLiteral("MapSet")].toString()).fileName();
    return dump;
}
