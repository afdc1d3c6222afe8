// The map set check of the large scenario's map (5,000 zones, with its background bitmaps, as
// brask-generate large writes it): the whole check, whose budget is 1 s, against the floor of
// reading the map set and against finding its shared borders, which the check does once.
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "map/SharedBorders.h"
#include "tools/generator/Generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct LargeMap
{
    LargeMap() { file = dir.filePath(::WriteMapSet(dir.path(), LargeScenarioParams().Map)); }
    QTemporaryDir dir;
    QString file;
};

LargeMap &Large()
{
    static LargeMap large;
    return large;
}

void BM_ReadMapSet(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadMapSet(Large().file));
}
BENCHMARK(BM_ReadMapSet)->Unit(benchmark::kMillisecond);

void BM_SharedBorders(benchmark::State &state)
{
    const TMapSet set = ReadMapSet(Large().file);
    for (auto _ : state)
        benchmark::DoNotOptimize(TSharedBorders::OfMapSet(set).Arcs().size());
}
BENCHMARK(BM_SharedBorders)->Unit(benchmark::kMillisecond);

void BM_CheckMapSet(benchmark::State &state)
{
    const TMapSet set = ReadMapSet(Large().file);
    size_t problems = 0;
    for (auto _ : state)
        problems = CheckMapSet(set, Large().dir.path()).size();
    state.counters["zones"] = double(set.ZoneCount());
    state.counters["problems"] = double(problems);
}
BENCHMARK(BM_CheckMapSet)->Unit(benchmark::kMillisecond);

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
