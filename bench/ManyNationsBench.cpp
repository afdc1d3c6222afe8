// Check and save of scenarios of many nations in two alliances whose records list no stances,
// so that reading gives every pair of them a stance through the alliances. Their cost should
// grow with the nations, not with the pairs of them: the time per nation is reported.
#include "model/text/AnsiText.h"
#include "model/ScenarioCheck.h"
#include "model/ScenarioSave.h"
#include "tools/generator/ScenarioLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Writes the file both benchmarks load and returns its path. It lies inside `dir`, so it is
// deleted with `dir`, which the caller must keep alive while loading.
QString WriteManyNations(const QTemporaryDir &dir, int nations)
{
    QStringList lines{QStringLiteral("Description=Many nations"), QStringLiteral("Alliance=North"),
                      QStringLiteral("Alliance=South"), QStringLiteral("NationCount=%1").arg(nations)};
    // Even numbers join North and odd ones South, so N0 is in North and N1 in South. The first
    // `arg` fills both `%1` places with the number, the second fills `%2`.
    for (int i = 0; i < nations; ++i)
        lines << QStringLiteral("Nation=N%1,%2,0,N%1,0,,,0,0,100,0,,0,0,,").arg(i).arg(i % 2 ? QStringLiteral("South") : QStringLiteral("North"));
    const QString file = dir.filePath(QStringLiteral("Many%1.brkscen").arg(nations));
    WriteTextLines(file, lines);
    return file;
}

void BM_CheckManyNations(benchmark::State &state)
{
    QTemporaryDir dir;
    const int nations = int(state.range(0));
    const QString file = WriteManyNations(dir, nations);
    for (auto _ : state) {
        // A fresh scenario is loaded in each iteration, so the measured time covers reading the
        // file as well as checking it.
        TLoadedScenario scenario;
        scenario.Load(file);
        benchmark::DoNotOptimize(CheckScenario(scenario.Engine, scenario.SaveSet(file, false)));
    }
    // The inverted rate is time divided by nations: 50 ms for 10,000 nations shows as 5 us each.
    state.counters["ns_per_nation"] = benchmark::Counter(double(nations), benchmark::Counter::kIsIterationInvariantRate
                                                                              | benchmark::Counter::kInvert);
}

void BM_SaveManyNations(benchmark::State &state)
{
    QTemporaryDir dir;
    const int nations = int(state.range(0));
    const QString file = WriteManyNations(dir, nations);
    // Saving under another name leaves the input file unchanged for the next load.
    const QString saved = dir.filePath(QStringLiteral("Saved.brkscen"));
    for (auto _ : state) {
        TLoadedScenario scenario;
        scenario.Load(file);
        benchmark::DoNotOptimize(SaveScenario(scenario.Engine, scenario.SaveSet(saved)));
    }
    state.counters["ns_per_nation"] = benchmark::Counter(double(nations), benchmark::Counter::kIsIterationInvariantRate
                                                                              | benchmark::Counter::kInvert);
}

} // namespace

// With linear cost the time per nation stays about level between the two sizes. Work on every
// pair, about 50 million against 5 billion, would raise it tenfold.
BENCHMARK(BM_CheckManyNations)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveManyNations)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
