// Load, apply and save of the large generated scenario (5,000 zones, 64 nations, 10,000
// records), with the two steps any load and save of it must take for a comparison: reading
// the file and splitting its lines, and writing the same number of bytes safely (a synced
// temporary file renamed over the old one).
#include "model/text/AnsiText.h"
#include "model/ScenarioSave.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

struct LargeScenario
{
    LargeScenario()
    {
        file = QFileInfo(WriteScenario(dir.path(), LargeScenarioParams())).fileName();
        QDir::setCurrent(dir.path());
    }
    QTemporaryDir dir;
    QString file;
};

LargeScenario &Large()
{
    static LargeScenario large;
    return large;
}

QString SavedFile()
{
    return Large().dir.filePath(QStringLiteral("Saved.brkscen"));
}

void BM_ReadAndSplitLines(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTextLines(Large().file));
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

// What any save of the same number of bytes costs at least: written through a temporary file
// that is synced and renamed over the old one.
void BM_SafeWriteOfSameSize(benchmark::State &state)
{
    const QByteArray bytes(QFileInfo(Large().file).size(), 'x');
    for (auto _ : state)
        WriteFileBytes(SavedFile(), bytes);
}
BENCHMARK(BM_SafeWriteOfSameSize)->Unit(benchmark::kMillisecond);

// The editor's Load and Save on the map it has open: the scenario is read and applied to the
// zones in place (a map set of the same name is not read again), then saved with its flags.
void BM_LoadApplySave(benchmark::State &state)
{
    TLoadedScenario scenario;
    scenario.Load(Large().file);
    // The two halves' shares, taken inside the timed loop: a load right after a save takes
    // longer here than the load timed alone below.
    qint64 loadNs = 0, saveNs = 0, runs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        scenario.Load(Large().file);
        loadNs += timer.nsecsElapsed();
        timer.restart();
        SaveScenario(scenario.Engine, scenario.SaveSet(SavedFile()));
        saveNs += timer.nsecsElapsed();
        ++runs;
    }
    state.counters["load_ms"] = double(loadNs) / 1e6 / double(std::max<qint64>(runs, 1));
    state.counters["save_ms"] = double(saveNs) / 1e6 / double(std::max<qint64>(runs, 1));
}
BENCHMARK(BM_LoadApplySave)->Unit(benchmark::kMillisecond);

// The parts of it: where the time of a load and save goes.
void BM_LoadApply(benchmark::State &state)
{
    TLoadedScenario scenario;
    scenario.Load(Large().file);
    for (auto _ : state)
        scenario.Load(Large().file);
}
BENCHMARK(BM_LoadApply)->Unit(benchmark::kMillisecond);

// The load's two steps: reading the file into the engine, and applying its zone records to
// the map that is loaded.
void BM_ReadScenario(benchmark::State &state)
{
    TLoadedScenario scenario;
    scenario.Load(Large().file);
    for (auto _ : state)
        scenario.Engine.SetScenarioFile(Large().file);
}
BENCHMARK(BM_ReadScenario)->Unit(benchmark::kMillisecond);

void BM_ApplyZoneRecords(benchmark::State &state)
{
    TLoadedScenario scenario;
    scenario.Load(Large().file);
    for (auto _ : state)
        scenario.Engine.ApplyZoneRecords();
}
BENCHMARK(BM_ApplyZoneRecords)->Unit(benchmark::kMillisecond);

void BM_EncodeLines(benchmark::State &state)
{
    TLoadedScenario scenario;
    scenario.Load(Large().file);
    const TScenarioSaveSet set = scenario.SaveSet(SavedFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeScenarioText(scenario.Engine, set));
}
BENCHMARK(BM_EncodeLines)->Unit(benchmark::kMillisecond);

void BM_EncodeAndGuardLines(benchmark::State &state)
{
    TLoadedScenario scenario;
    scenario.Load(Large().file);
    const TScenarioSaveSet set = scenario.SaveSet(SavedFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(ScenarioSaveText(scenario.Engine, set));
}
BENCHMARK(BM_EncodeAndGuardLines)->Unit(benchmark::kMillisecond);

// The same from a cold start, as the command-line tool does it: the map set's graph is read
// (its own file, about as large again) and everything is freed afterwards.
void BM_LoadApplySaveWithMapSet(benchmark::State &state)
{
    for (auto _ : state) {
        TLoadedScenario scenario;
        scenario.Load(Large().file);
        SaveScenario(scenario.Engine, scenario.SaveSet(SavedFile()));
    }
}
BENCHMARK(BM_LoadApplySaveWithMapSet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Large(); // generated before timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
