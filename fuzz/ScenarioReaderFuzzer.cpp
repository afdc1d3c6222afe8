// Feeds arbitrary bytes as a scenario file, applies its zone records to a small fixed map and
// writes the result back.
#include "map/ZoneGraph.h"
#include "model/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSave.h"
#include "tools/generator/Generator.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
struct Fixture
{
    Fixture()
    {
        TMapSetParams params;
        params.Columns = 5;
        params.Rows = 4;
        params.Name = QStringLiteral("Fuzz");
        graph.OnCreateZone = engine.ZoneFactory();
        engine.SetZoneSpriteSurface(&graph);
        engine.Loaded();
        engine.OnMessage = [](const QString &) {};
        for (const QString &line : GenerateMapSetLines(params))
            if (line.startsWith(QLatin1String("Zone=")))
                graph.AddZoneLine(line.mid(5));
            else if (line.startsWith(QLatin1String("Link=")))
                graph.AddLinkLine(line.mid(5));
        graph.ResolveNeighbors();
        file = dir.filePath(QStringLiteral("fuzz.brkscen"));
    }
    QTemporaryDir dir;
    QString file;
    TZoneGraph graph;
    TBraskEngine engine;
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
    TBraskEngine &engine = fixture.engine;
    try {
        engine.SetScenarioFile(fixture.file);
        engine.ApplyZoneRecords();
        engine.PrepareForPlay();
        TScenarioSaveSet set;
        for (int i = 0; i < engine.NationCount(); ++i)
            set.Nations << engine.Nations(i);
        for (const auto &event : engine.RandomEvents)
            set.RandomEvents << event.get();
        for (const auto &condition : engine.VictoryConditions)
            set.VictoryConditions << condition.get();
        for (const auto &reinforcement : engine.Reinforcements)
            set.Reinforcements << reinforcement.get();
        ScenarioSaveLines(engine, set);
    } catch (const EBraskError &) {
    }
    return 0;
}
