// Feeds arbitrary bytes as a scenario file and applies its zone records to a small fixed map.
// Whatever loads is saved: the save either refuses or writes lines that read back as the
// model they were made from.
#include "map/ZoneGraph.h"
#include "model/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSave.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioJson.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {
// An engine on the fixed map of 5 x 4 zones.
struct World
{
    World()
    {
        TMapSetParams params;
        params.Columns = 5;
        params.Rows = 4;
        params.Name = QStringLiteral("Fuzz");
        // Installed before the first zone line goes in, so that the zones come from the engine's
        // factory.
        graph.OnCreateZone = engine.ZoneFactory();
        engine.SetZoneSpriteSurface(&graph);
        engine.Loaded();
        engine.OnMessage = [](const QString &) {};
        // Both prefixes are five characters long, so mid(5) leaves just the record: "Zone=abc"
        // gives "abc". Lines with neither prefix are skipped.
        for (const QString &line : GenerateMapSetLines(params))
            if (line.startsWith(QLatin1String("Zone=")))
                graph.AddZoneLine(line.mid(5));
            else if (line.startsWith(QLatin1String("Link=")))
                graph.AddLinkLine(line.mid(5));
        graph.ResolveNeighbors();
    }
    // Declared before the engine and so destroyed after it: the engine is given a pointer to this
    // graph.
    TZoneGraph graph;
    TBraskEngine engine;
};

// Two separate worlds on the same map: one takes the raw input, the other the lines saved from it,
// so the second model owes nothing to the first.
struct Fixture
{
    Fixture() { file = dir.filePath(QStringLiteral("fuzz.brkscen")); }
    QTemporaryDir dir;
    QString file;
    World loaded;
    World reread;
};

// The events, conditions and reinforcements in the set are plain pointers to objects the engine
// still owns, so use the set before the engine loads again.
TScenarioSaveSet SaveSetOf(TBraskEngine &engine, const QString &file)
{
    TScenarioSaveSet set;
    set.ScenarioFile = file;
    set.MapSetFile = engine.MapSetName();
    set.Alliances = engine.Alliances();
    for (int i = 0; i < engine.NationCount(); ++i)
        set.Nations << engine.Nations(i);
    for (const auto &event : engine.RandomEvents)
        set.RandomEvents << event.get();
    for (const auto &condition : engine.VictoryConditions)
        set.VictoryConditions << condition.get();
    for (const auto &reinforcement : engine.Reinforcements)
        set.Reinforcements << reinforcement.get();
    for (int g = 0; g < ResearchGroupCount; ++g)
        set.ResearchCells[size_t(g)] = QString::number(ResearchThresholds()[size_t(g)]);
    set.WrapsHorizontally = engine.WrapsHorizontally();
    set.WrapsVertically = engine.WrapsVertically();
    return set;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built on the first call and kept, so each load starts from engines that the preceding input
    // has already used.
    static Fixture fixture;
    {
        // The inner block closes the file, which flushes it, before the engine opens it by path.
        // WriteOnly truncates, so a shorter input leaves no tail of a longer one.
        QFile f(fixture.file);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TBraskEngine &engine = fixture.loaded.engine;
    QStringList lines;
    try {
        engine.SetScenarioFile(fixture.file);
        engine.ApplyZoneRecords();
        engine.PrepareForPlay();
        lines = ScenarioSaveLines(engine, SaveSetOf(engine, fixture.file));
    } catch (const EBraskError &) {
        return 0; // not loaded, or refused with a message
    }
    const QJsonObject saved = ComparableScenarioJson(engine);
    TBraskEngine &reread = fixture.reread.engine;
    try {
        reread.ReadScenarioText(fixture.file, lines);
        reread.ApplyZoneRecords();
        reread.PrepareForPlay();
    } catch (const EBraskError &e) {
        // Unlike above, an exception is a failure here, because the save accepted this model. The
        // abort makes the fuzzer keep the input.
        std::fprintf(stderr, "saved lines do not load: %s\n", e.what());
        std::abort();
    }
    if (ComparableScenarioJson(reread) != saved) {
        std::fprintf(stderr, "saved lines read back differently:\n%s\n", qPrintable(lines.join(QLatin1Char('\n'))));
        std::abort();
    }
    return 0;
}
