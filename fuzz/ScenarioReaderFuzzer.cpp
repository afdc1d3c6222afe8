// Feeds arbitrary bytes as a scenario file and applies its zone records to a small fixed map.
// Whatever loads is saved: the save either refuses or writes lines that read back as the
// model they were made from. The check of the fields' texts runs on every file that reads.
#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioFieldCheck.h"
#include "model/ScenarioSave.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioJson.h"
#include "tools/generator/ScenarioLoader.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture fixture;
    {
        QFile f(fixture.file);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TBraskEngine &engine = fixture.loaded.engine;
    QStringList lines;
    try {
        engine.SetScenarioFile(fixture.file);
        CheckFieldTexts(fixture.file, engine.ScenarioLines());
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
        std::fprintf(stderr, "saved lines do not load: %s\n", e.what());
        std::abort();
    }
    if (ComparableScenarioJson(reread) != saved) {
        std::fprintf(stderr, "saved lines read back differently:\n%s\n", qPrintable(lines.join(QLatin1Char('\n'))));
        std::abort();
    }
    return 0;
}
