/*
 * Builds a complete scenario in memory and saves it through the editor's own routine. The map set
 * is written first and loaded back into an engine; nations are then created, land and fleets
 * handed out, and events, victory conditions and reinforcements made that refer to those nations
 * and zones by name. Most values follow from an index by remainders, so small counts already give
 * varied records, and the rest come from one random state passed along the whole way. Adding,
 * removing or moving a draw therefore changes the values drawn after it. The sample and the large
 * scenario are just parameter sets for this path.
 */
#include "tools/generator/Generator.h"

#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSave.h"
#include "tools/generator/GeneratorPalette.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Entry k here goes with entry k of kPossessives. Both hold eight, the limit tested in NationName
// and Possessive; from k = 8 on the names are numbered, starting with "Nation 9".
const char *const kNationNames[] = {"Valdoria", "Kestria", "Ostmark", "Lunesse", "Pelagia",
                                    "Thalland", "Corvina", "Brisenia"};
const char *const kPossessives[] = {"Valdorian", "Kestrian", "Ostmarker", "Lunessan", "Pelagian",
                                    "Thallish", "Corvinan", "Brisenian"};

QString NationName(int k)
{
    return k < 8 ? QString::fromLatin1(kNationNames[k]) : QStringLiteral("Nation %1").arg(k + 1);
}

QString Possessive(int k)
{
    return k < 8 ? QString::fromLatin1(kPossessives[k]) : QStringLiteral("Nation %1's").arg(k + 1);
}

// Advances the caller's state in place and returns it. A state of 0 would stay 0 for good, since
// shifts and exclusive-ors cannot set a bit from nothing.
quint32 Next(quint32 &state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void WriteFlag(const QString &fileName, int k)
{
    // Three bands in two colours of the nation; real pictures are 24-bit like most flags.
    QImage flag(32, 19, QImage::Format_RGB32);
    // The remainders keep each channel within 0 to 255 for any k. Nation 0 gets (0, 80, 160) and
    // the paler (255, 229, 240).
    const QRgb a = qRgb((k * 97) % 256, (k * 53 + 80) % 256, (k * 31 + 160) % 256);
    const QRgb b = qRgb(255 - qRed(a) / 2, 255 - qGreen(a) / 3, 240);
    // Odd nations get upright bands of 11, 11 and 10 pixels, even ones level bands of 7, 7 and 5;
    // the middle band takes colour b.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 32; ++x)
            flag.setPixel(x, y, (k % 2 ? x / 11 : y / 7) % 2 ? b : a);
    if (!flag.save(fileName, "BMP"))
        throw EFileError(QStringLiteral("Cannot write file \"%1\"").arg(fileName));
}

void WriteText(const QString &fileName, const QString &text)
{
    WriteTextLines(fileName, {text});
}

} // namespace

// Needs at least one nation, because land owners, event targets, conditions and reinforcements are
// all looked up in the list of nations. More major powers than nations are cut down to the number
// of nations.
QString WriteScenario(const QString &folder, const TScenarioParams &params)
{
    QDir().mkpath(folder);
    // Made absolute now because the current folder changes before the save; a relative path would
    // then be looked up inside itself.
    const QDir dir(QDir(folder).absolutePath());
    const QString mapSet = WriteMapSet(folder, params.Map);

    // Declared before the engine so that it is destroyed after it: the engine is given a pointer
    // to this graph. The zone factory is set before the load, so the zones read from the file are
    // made by the engine.
    TZoneGraph graph;
    TBraskEngine engine;
    graph.OnCreateZone = engine.ZoneFactory();
    engine.SetZoneSpriteSurface(&graph);
    engine.Loaded();
    LoadMapSetGraph(graph, dir.filePath(mapSet));

    // The map's seed also drives the scenario, through its own state. For seed 1 it starts at
    // 2654435762.
    quint32 rng = params.Map.Seed * 2654435761u + 1;
    const int nationCount = params.Nations;
    const int majors = std::min(params.MajorPowers, nationCount);
    engine.SetDescription(QStringLiteral("The continent of %1 on the eve of war, generated.").arg(params.Map.Name));
    engine.SetStartDate(EncodeDate(1939, 9, 1));
    engine.SetImpulseRate(7);
    engine.SetOptions(TEngineOptions(0b01011011));

    const QStringList alliances = {QStringLiteral("Northern Pact"), QStringLiteral("Southern League")};
    QList<TNation *> nations;
    for (int k = 0; k < nationCount; ++k) {
        TNation *nation = engine.CreateNation();
        nation->SetName(NationName(k));
        nation->SetPossessive(Possessive(k));
        nation->SetMajorPower(k < majors);
        // Every major power and every other minor belongs to an alliance.
        if (k < majors || k % 2 == 0)
            nation->SetAlliance(alliances[k % 2]);
        nation->SetColorIndex(quint8(k % 7));
        // Major powers have 0 here and minors 20 to 79. The values below cycle with different
        // periods, so neighbouring nations differ in several fields at once.
        nation->SetNeutrality(k < majors ? 0 : 20 + k % 60);
        nation->SetStability(60 + k % 41);
        // Spreads nations over -100 to 100: nation 3 gets 111 - 100 = 11, nation 6 gets 222 % 201
        // - 100 = -79.
        nation->SetDiplomatic((k * 37) % 201 - 100);
        nation->SetImperial(k % 3 == 0);
        nation->SetFanatical(k % 4 == 1);
        nation->SetCarriedValue(k % 5);
        nation->SetTechLevel(utJetFighter, k < majors ? 1.5f : 1.0f);
        nation->SetTechLevel(utArmor, 1.25f);
        nation->SetAIScript(QStringLiteral("nation%1.brkai").arg(k + 1));
        // The script's name is recorded either way, whereas the flag's name is set only together
        // with its file.
        if (params.WriteSideFiles) {
            nation->SetFlagFile(QStringLiteral("flag%1.bmp").arg(k + 1));
            WriteFlag(dir.filePath(nation->FlagFile()), k);
            WriteText(dir.filePath(nation->AIScript()),
                      QStringLiteral("; default orders of %1").arg(nation->Name()));
        }
        nations << nation;
    }
    // Stances of nations outside the alliances, written directly (no annexation).
    for (int k = 0; k < nationCount; ++k)
        for (int j = 0; j < nationCount; ++j)
            if (j != k && nations[k]->Alliance().isEmpty())
                nations[k]->SetStanceEntry(j, int(Next(rng) % 121) - 60);
    // No draws here: 100 within an alliance and -100 across. A member's entry for itself is
    // included and becomes 100, while its entry for a nation outside the alliances is left as it
    // was.
    for (int k = 0; k < nationCount; ++k)
        for (int j = 0; j < nationCount; ++j)
            if (!nations[k]->Alliance().isEmpty() && !nations[j]->Alliance().isEmpty())
                nations[k]->SetStanceEntry(j, nations[k]->Alliance() == nations[j]->Alliance() ? 100 : -100);

    // Land zones go to the nations in bands; every seventh stays unowned.
    std::vector<TBraskZone *> land;
    // Gathers land in engine order. In the next loop i counts land zones only, whereas here it is
    // the zone's number in the engine.
    for (int i = 0; i < engine.ZoneCount(); ++i) {
        TBraskZone *zone = engine.Zones(i);
        if (zone->IsSea() == 0)
            land.push_back(zone);
        else
            zone->SetArctic(i % 11 == 0);
    }
    // With 24 land zones and 5 nations a band is 4 zones. Zones 20 to 23 would fall to a sixth
    // nation, so the index is limited and the last nation takes them too. The minimum of 1 avoids
    // dividing by zero when nations outnumber land zones.
    const size_t band = std::max<size_t>(1, land.size() / size_t(std::max(1, nationCount)));
    for (size_t i = 0; i < land.size(); ++i) {
        TBraskZone *zone = land[i];
        zone->SetTerrainDefense(int(Next(rng) % 60));
        zone->SetPort(zone->IsCoastal() && i % 3 == 0);
        zone->SetAirfield(i % 4 == 0);
        zone->SetRockets(i % 13 == 5);
        // An unowned zone keeps its terrain and installations but gets no value, forces or border
        // entries, and uses no further draws.
        if (i % 7 == 6)
            continue;
        TNation *owner = nations[int(std::min(i / band, size_t(nationCount - 1)))];
        zone->SetOwner(owner);
        // Some zones once belonged to the next nation. With bands of 4, zone 4 is owned by nation
        // 1 and was originally nation 2's; the remainder wraps the last nation round to the first.
        zone->SetOriginalOwner(i % 9 == 4 ? nations[int((i / band + 1) % size_t(nationCount))] : owner);
        zone->SetValue(int(Next(rng) % 40) + 5);
        zone->SetFactories(int(Next(rng) % 6));
        zone->SetResourceMultiple(int(Next(rng) % 4));
        // Every fifth zone gets a fraction, such as 12.5 for a value of 12, so that the file also
        // holds resources that are not whole numbers.
        zone->SetResources(float(zone->Value()) + (i % 5 == 0 ? 0.5f : 0.0f));
        const int slot = owner->ForceSlot();
        zone->SetForceCount(slot, utInfantry, quint16(Next(rng) % 12 + 1));
        if (i % 2 == 0)
            zone->SetForceCount(slot, utArmor, quint16(Next(rng) % 5));
        if (i % 5 == 0)
            zone->SetForceCount(slot, utFighter, quint16(Next(rng) % 4 + 1));
        // The first zone a nation receives becomes its capital. Zone and nation each record it, so
        // both must be set together.
        if (!owner->Capital()) {
            zone->SetCapital(true);
            owner->SetCapital(zone);
        }
        // Border entries are drawn neighbour by neighbour and listed last drawn first, the
        // order in which the generated files have always listed them.
        std::vector<std::pair<TBraskZone *, int>> borders;
        // Only every third land zone has entries, and only for land neighbours at even positions.
        // If neighbours 0 to 4 are all land, draws are made for 0, 2 and 4 and the entries are set
        // for 4, 2 and 0.
        for (int n = 0; n < zone->NeighborCount(); ++n) {
            TBraskZone *neighbor = zone->BraskNeighbors(n);
            if (neighbor->IsSea() == 0 && i % 3 == 1 && n % 2 == 0)
                borders.emplace_back(neighbor, int(Next(rng) % 9) + 1);
        }
        for (auto it = borders.rbegin(); it != borders.rend(); ++it)
            zone->SetBorderDefense(it->first, it->second);
    }
    // Fleets of the major powers in some seas.
    for (int i = 0, k = 0; i < engine.ZoneCount(); ++i) {
        TBraskZone *zone = engine.Zones(i);
        if (zone->IsSea() == 0 || i % 4 != 1 || majors == 0)
            continue;
        // k moves on only when a sea receives a fleet, so the powers take strict turns: with three
        // of them the slots run 0, 1, 2, 0. The test for no major powers above protects this
        // remainder.
        const int slot = (k++) % majors;
        zone->SetForceCount(slot, utDestroyer, quint16(Next(rng) % 4 + 1));
        zone->SetForceCount(slot, utSubmarine, quint16(Next(rng) % 3));
        zone->SetForceCount(slot, utMerchantShip, 2);
    }

    TScenarioSaveSet set;
    set.ScenarioFile = dir.filePath(params.ScenarioName + QStringLiteral(".brkscen"));
    set.MapSetFile = mapSet;
    set.Alliances = alliances;
    set.Nations = nations;

    // These vectors own the records, while the save set holds bare pointers to them, so they must
    // live until SaveScenario has returned. The same holds for the conditions and reinforcements
    // below.
    std::vector<std::unique_ptr<TRandomEvent>> events;
    for (int e = 0; e < params.RandomEvents; ++e) {
        auto event = std::make_unique<TRandomEvent>(&engine);
        const TNation *target = nations[e % nationCount];
        event->Title = QStringLiteral("Event %1").arg(e + 1);
        event->Description = QStringLiteral("Unrest spreads through %1.").arg(target->Name());
        event->Affects = quint8(e % 3);
        // Kind 2 names the target's alliance, which is empty for a nation outside both; the other
        // kinds name the nation itself.
        event->AffectsTarget = event->Affects == 2 ? target->Alliance() : target->Name();
        event->Classes = TUnitClasses(1 + e % 7);
        event->Location = quint8(e % 6);
        // Kind 1 names a land zone, or nothing on a map without land. The other kinds carry the
        // nation's name.
        event->LocationTarget = event->Location == 1 ? land.empty() ? QString() : land[size_t(e) % land.size()]->Name()
                                                     : target->Name();
        event->EventType = quint8(e % 7);
        event->Value = 5 + e % 30;
        event->Duration = e % 4;
        event->Trigger = quint8(e % 4);
        event->TriggerName = event->Trigger == 0 ? QString() : target->Name();
        // Only the first four events have pictures, which also keeps the red value in range: 90 +
        // 3 * 40 = 210.
        if (params.WriteSideFiles && e < 4) {
            event->PictureFile = QStringLiteral("event%1.bmp").arg(e + 1);
            QImage picture(64, 40, QImage::Format_RGB32);
            picture.fill(qRgb(90 + e * 40, 70, 50));
            picture.save(dir.filePath(event->PictureFile), "BMP");
        }
        // The pointer is taken before the move, which leaves `event` empty. The record itself
        // stays where it is when its owner changes.
        set.RandomEvents << event.get();
        events.push_back(std::move(event));
    }
    std::vector<std::unique_ptr<TVictoryCondition>> conditions;
    for (int v = 0; v < params.VictoryConditions; ++v) {
        auto condition = std::make_unique<TVictoryCondition>(&engine);
        condition->Kind = quint8(v % 5);
        // Kinds 0, 2 and 4 apply to a nation, 1 and 3 to an alliance. AppliesTo must hold a name
        // of the matching sort.
        condition->AppliesToNation = condition->Kind == 0 || condition->Kind == 2 || condition->Kind == 4;
        const TNation *nation = nations[v % nationCount];
        condition->AppliesTo = condition->AppliesToNation ? nation->Name() : alliances[v % 2];
        // Kind 2 aims at the next nation and kind 3 at the other alliance: condition 3 applies to
        // "Southern League" and targets "Northern Pact". The remaining kinds aim at their own
        // subject.
        condition->Target = condition->Kind == 2 ? nations[(v + 1) % nationCount]->Name()
                          : condition->Kind == 3 ? alliances[(v + 1) % 2]
                                                 : condition->AppliesTo;
        // Kind 4 runs from 52 to 101, so condition 4 gets 56; the others stay within 10 to 69.
        condition->Value = condition->Kind == 4 ? 52 + v % 50 : 10 + (v * 7) % 60;
        set.VictoryConditions << condition.get();
        conditions.push_back(std::move(condition));
    }
    std::vector<std::unique_ptr<TReinforcement>> reinforcements;
    for (int r = 0; r < params.Reinforcements; ++r) {
        auto reinforcement = std::make_unique<TReinforcement>(&engine);
        const int k = r % nationCount;
        reinforcement->SetNation(engine.NationShared(k));
        reinforcement->Impulse = 4 + r % 90;
        const TBraskZone *capital = nations[k]->Capital();
        // A nation whose band held no zone has no capital. Its reinforcements go to the first land
        // zone instead, or carry an empty name on a map without land.
        reinforcement->ZoneName = capital ? capital->Name() : (land.empty() ? QString() : land.front()->Name());
        reinforcement->SetForces(utInfantry, quint16(2 + r % 8));
        reinforcement->SetForces(utArtillery, quint16(r % 3));
        if (r % 4 == 0)
            reinforcement->SetForces(utBomber, 1);
        set.Reinforcements << reinforcement.get();
        reinforcements.push_back(std::move(reinforcement));
    }
    // The cells are text, as the save set wants them: the default threshold plus 0, 5 or 10 in
    // turn.
    for (int g = 0; g < ResearchGroupCount; ++g)
        set.ResearchCells[size_t(g)] = QString::number(DefaultResearchThresholds[size_t(g)] + (g % 3) * 5);
    set.WrapsHorizontally = true;
    set.WrapsVertically = false;
    set.Palette = GeneratorBackgroundPalette();
    // Flags are found by bare name in the current folder, as the editor finds them.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back both after a normal save
    // and when the save throws; the exception then travels on to the caller.
    QDir::setCurrent(dir.absolutePath());
    try {
        SaveScenario(engine, set);
    } catch (...) {
        QDir::setCurrent(previous);
        throw;
    }
    QDir::setCurrent(previous);
    return set.ScenarioFile;
}

QString WriteSample(const QString &folder)
{
    TScenarioParams params;
    params.Map.Name = QStringLiteral("Aurelia");
    params.Map.Columns = 8;
    params.Map.Rows = 6;
    params.Map.Seed = 1940;
    params.ScenarioName = QStringLiteral("Aurelia1940");
    params.Nations = 5;
    params.MajorPowers = 3;
    params.RandomEvents = 4;
    // Five conditions show each Kind from 0 to 4 once, and the four events above show each Trigger
    // from 0 to 3 once, each with its picture.
    params.VictoryConditions = 5;
    params.Reinforcements = 4;
    return WriteScenario(folder, params);
}

TScenarioParams LargeScenarioParams(int zones)
{
    // The 5,000-zone map is 100 x 50 cells of 40 x 60 pixels (4000 x 3000); other sizes keep
    // the cells and the map's shape, and the records grow with the zones.
    const int rows = std::max(1, int(std::lround(std::sqrt(std::max(zones, 1) / 2.0))));
    // Rounded up, so the grid never has fewer cells than asked. For 5,000 zones it is 50 rows of
    // 100; for 1,000 it is 22 rows of 46, which makes 1,012.
    const int columns = std::max(1, (std::max(zones, 1) + rows - 1) / rows);
    const QString size = zones == kLargeScenarioZones ? QString() : QString::number(zones);
    // The product is taken in 64 bits, as 4000 times more than about 536,000 zones would overflow
    // an int. For 1,000 zones this gives 800, 600 and 600 records, two per zone asked for.
    auto records = [zones](int at5000) { return int(qint64(at5000) * zones / kLargeScenarioZones); };
    TScenarioParams params;
    params.Map.Name = QStringLiteral("Grandmap") + size;
    params.Map.Columns = columns;
    params.Map.Rows = rows;
    params.Map.CellWidth = 40;
    params.Map.CellHeight = 60;
    params.Map.Seed = 5000;
    params.ScenarioName = QStringLiteral("Grand") + size;
    params.Nations = 64;
    params.MajorPowers = 7;
    params.RandomEvents = records(4000);
    params.VictoryConditions = records(3000);
    params.Reinforcements = records(3000);
    params.WriteSideFiles = false;
    return params;
}
