/*
 * Builds a small scenario in memory and hands it to the save routine, so that its text can serve
 * as example records. The constructor writes a few map set lines to a temporary folder, loads them
 * into a zone graph and then fills the engine with nations, owners and forces. Events, victory
 * conditions, reinforcements and research cells stay in this object, beside the engine. SaveSet
 * gathers both halves and ScenarioLines encodes them. The map set must be loaded first, since the
 * scenario looks its zones up by name.
 */
#include "tools/formats/FormatsExample.h"

#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "model/text/MyUtils.h"

#include <QDir>

// Zones are numbered from 0 in the order of their lines, and the neighbour fields and the Link
// line use those numbers: "0#1#3#" joins the Narrow Sea, number 2, to Westmark, Eastmark and
// Southholm. Inserting a zone before others shifts the numbers, so these references must follow.
TFormatsExample::TFormatsExample() : m_graph(std::make_unique<TZoneGraph>())
{
    // Two land zones joined by a link line, a sea that lists its neighbours in its own field,
    // and an island that only the sea reaches.
    m_mapSetLines = {
        QStringLiteral("Bitmap=TinyLand.bmp"),
        QStringLiteral("Element=tinyland.bmp:0,0"),
        QStringLiteral("Zone=0,0,100,0,100,80,0,80;Westmark;0;2#"),
        QStringLiteral("Zone=100,0,200,0,200,80,100,80;Eastmark;0;2#"),
        QStringLiteral("Zone=0,80,200,80,200,140,0,140;Narrow Sea;1;0#1#3#"),
        QStringLiteral("Zone=40,140,160,140,140,200,60,200;Southholm;0;2#"),
        QStringLiteral("Link=0,1"),
    };
    if (!m_dir.isValid())
        throw EFileError(QStringLiteral("Cannot make a temporary folder: ") + m_dir.errorString());
    // QTemporaryDir deletes its folder when this object is destroyed, so the path that MapSetFile
    // returns is good only while the object lives.
    const QString mapSet = m_dir.filePath(QString::fromLatin1(MapSetName));
    WriteTextLines(mapSet, m_mapSetLines);
    // Set before the load, because the reader makes its zones through this factory; BuildScenario
    // then asks the engine for them.
    m_graph->OnCreateZone = m_engine.ZoneFactory();
    m_engine.SetZoneSpriteSurface(m_graph.get());
    m_engine.Loaded();
    LoadMapSetGraph(*m_graph, mapSet);
    BuildScenario();
}

TFormatsExample::~TFormatsExample() = default;

// Runs once, from the constructor: a second call would create the nations again and append the
// events, conditions and reinforcements twice.
void TFormatsExample::BuildScenario()
{
    TBraskEngine &e = m_engine;
    e.SetDescription(QStringLiteral("Two marks and an island, autumn 1940"));
    e.SetStartDate(EncodeDate(1940, 11, 1));
    e.SetImpulseRate(3.5f);
    e.SetOptions(TEngineOptions((1u << eoDiplomacy) | (1u << eoResearch) | (1u << eoAllPorts)));
    e.SetWrapsHorizontally(true);
    e.SetWrapsVertically(false);

    TNation *westria = e.CreateNation();
    westria->SetName(QStringLiteral("Westria"));
    westria->SetAlliance(QStringLiteral("Iron Pact"));
    westria->SetMajorPower(true);
    westria->SetPossessive(QStringLiteral("Westrian"));
    westria->SetFlagFile(QStringLiteral("westria.bmp"));
    westria->SetImperial(true);
    westria->SetStability(90);
    westria->SetDiplomatic(20);
    westria->SetTechLevel(utArmor, 1.25f);
    westria->SetColorIndex(0);
    westria->SetAIScript(QStringLiteral("westria.brkai"));

    TNation *eastria = e.CreateNation();
    eastria->SetName(QStringLiteral("Eastria"));
    eastria->SetAlliance(QStringLiteral("Sea League"));
    eastria->SetMajorPower(true);
    eastria->SetPossessive(QStringLiteral("Eastrian"));
    eastria->SetFlagFile(QStringLiteral("eastria.bmp"));
    eastria->SetStability(75);
    eastria->SetDiplomatic(-10);
    eastria->SetTechLevel(utDestroyer, 1.5f);
    eastria->SetColorIndex(6);
    eastria->SetFanatical(true);
    eastria->SetAIScript(QStringLiteral("eastria.brkai"));

    TNation *southia = e.CreateNation();
    southia->SetName(QStringLiteral("Southia"));
    southia->SetPossessive(QStringLiteral("Southian"));
    southia->SetNeutrality(40);
    southia->SetStability(60);
    southia->SetCarriedValue(2);
    southia->SetColorIndex(3);

    // Members of one alliance are friends, of the other enemies; Southia stands apart.
    const QList<TNation *> nations = {westria, eastria, southia};
    // Here j is both the place in the list and the stance entry, so the list must keep the order
    // in which the nations were created. Westria gets 100 for itself and -100 for Eastria.
    for (TNation *a : nations)
        for (int j = 0; j < nations.size(); ++j)
            if (!a->Alliance().isEmpty() && !nations[j]->Alliance().isEmpty())
                a->SetStanceEntry(j, a->Alliance() == nations[j]->Alliance() ? 100 : -100);
    // The loop passes over Southia, which is given no alliance, so its stances are entered by hand
    // in both directions: entry 0 is Westria, 1 Eastria, 2 Southia.
    southia->SetStanceEntry(0, -20);
    southia->SetStanceEntry(1, 30);
    westria->SetStanceEntry(2, -20);
    eastria->SetStanceEntry(2, 30);

    TBraskZone *westmark = e.ZoneByName(QStringLiteral("Westmark"));
    TBraskZone *eastmark = e.ZoneByName(QStringLiteral("Eastmark"));
    TBraskZone *sea = e.ZoneByName(QStringLiteral("Narrow Sea"));
    TBraskZone *southholm = e.ZoneByName(QStringLiteral("Southholm"));
    // The names repeat those in the constructor's Zone lines; a zone renamed in one place only
    // ends here with an error instead of a null pointer used below.
    if (!westmark || !eastmark || !sea || !southholm)
        throw EBraskError(QStringLiteral("The example map set lacks a zone of the example scenario"));

    westmark->SetOwner(westria);
    westmark->SetOriginalOwner(westria);
    westmark->SetValue(40);
    westmark->SetFactories(5);
    westmark->SetResourceMultiple(3);
    westmark->SetResources(40.5f);
    westmark->SetCapital(true);
    westria->SetCapital(westmark);
    westmark->SetForceCount(westria->ForceSlot(), utInfantry, 10);
    westmark->SetForceCount(westria->ForceSlot(), utArmor, 2);
    // Border defence is held per direction: Westmark has 3 against Eastmark, while Eastmark gets
    // its own 2 against Westmark below.
    westmark->SetBorderDefense(eastmark, 3);
    westmark->SetPort(true);
    westmark->SetAirfield(true);
    westmark->SetTerrainDefense(50);

    eastmark->SetOwner(eastria);
    eastmark->SetOriginalOwner(westria);
    eastmark->SetValue(35);
    eastmark->SetFactories(4);
    eastmark->SetResourceMultiple(2);
    eastmark->SetResources(35);
    eastmark->SetCapital(true);
    eastria->SetCapital(eastmark);
    eastmark->SetForceCount(eastria->ForceSlot(), utInfantry, 8);
    eastmark->SetBorderDefense(westmark, 2);
    eastmark->SetTerrainDefense(20);

    sea->SetForceCount(eastria->ForceSlot(), utDestroyer, 2);
    sea->SetArctic(true);

    southholm->SetOwner(southia);
    southholm->SetOriginalOwner(southia);
    southholm->SetValue(10);
    southholm->SetResources(12);
    southholm->SetForceCount(southia->ForceSlot(), utInfantry, 3);
    southholm->SetRockets(true);

    // The records made from here on are given the engine's address. They are kept in members
    // declared after m_engine, so they are destroyed before it.
    auto storm = std::make_unique<TRandomEvent>(&e);
    storm->Title = QStringLiteral("Autumn gale");
    storm->Description = QStringLiteral("A gale sinks ships in the Narrow Sea.");
    storm->Affects = 0;
    storm->Classes = TUnitClasses(1u << 2);
    storm->Location = 1;
    storm->LocationTarget = QStringLiteral("Narrow Sea");
    storm->EventType = 0;
    storm->Value = 10;
    storm->Duration = 0;
    storm->PictureFile = QStringLiteral("gale.jpg");
    storm->Trigger = 0;
    m_events.push_back(std::move(storm));

    auto domination = std::make_unique<TVictoryCondition>(&e);
    domination->AppliesToNation = false;
    domination->AppliesTo = QStringLiteral("Iron Pact");
    domination->Kind = 1;
    domination->Target = QStringLiteral("Iron Pact");
    domination->Value = 60;
    m_conditions.push_back(std::move(domination));
    auto survival = std::make_unique<TVictoryCondition>(&e);
    survival->AppliesToNation = true;
    survival->AppliesTo = QStringLiteral("Southia");
    survival->Kind = 4;
    survival->Target = QStringLiteral("Southia");
    survival->Value = 52;
    m_conditions.push_back(std::move(survival));

    auto reinforcement = std::make_unique<TReinforcement>(&e);
    // Nation 0 is the first one created, Westria, so reordering the CreateNation calls would give
    // the reinforcement to another nation.
    reinforcement->SetNation(e.NationShared(0));
    reinforcement->Impulse = 12;
    reinforcement->ZoneName = QStringLiteral("Westmark");
    reinforcement->SetForces(utInfantry, 4);
    reinforcement->SetForces(utArtillery, 1);
    m_reinforcements.push_back(std::move(reinforcement));

    for (int g = 0; g < ResearchGroupCount; ++g)
        m_research[size_t(g)] = QString::number(DefaultResearchThresholds[size_t(g)]);
    m_research[rgAtomic] = QStringLiteral("150");
}

TScenarioSaveSet TFormatsExample::SaveSet() const
{
    TScenarioSaveSet set;
    set.ScenarioFile = QString::fromLatin1(ScenarioName);
    set.MapSetFile = QString::fromLatin1(MapSetName);
    set.Alliances = {QStringLiteral("Iron Pact"), QStringLiteral("Sea League")};
    for (int i = 0; i < m_engine.NationCount(); ++i)
        set.Nations << m_engine.Nations(i);
    // The set borrows events, conditions and reinforcements as raw pointers; this object keeps
    // ownership, so a set must not be used after it is gone.
    for (const auto &event : m_events)
        set.RandomEvents << event.get();
    for (const auto &condition : m_conditions)
        set.VictoryConditions << condition.get();
    for (const auto &reinforcement : m_reinforcements)
        set.Reinforcements << reinforcement.get();
    set.ResearchCells = m_research;
    set.WrapsHorizontally = m_engine.WrapsHorizontally();
    set.WrapsVertically = m_engine.WrapsVertically();
    // Grey levels stand in for the map set's colours.
    for (int i = 0; i < 256; ++i)
        set.Palette << qRgb(i, i, i);
    // The file name is ignored and a plain picture returned, so the flag files named by the
    // nations need not exist.
    set.LoadFlag = [](const QString &) {
        QImage flag(32, 19, QImage::Format_RGB32);
        flag.fill(qRgb(200, 30, 30));
        return flag;
    };
    return set;
}

QStringList TFormatsExample::ScenarioLines()
{
    return ScenarioSaveLines(m_engine, SaveSet());
}
