// The map set document on the map of the large scenario (5,000 zones): reading it, writing
// its bytes back, and finding its shared borders, against the floor of reading the file and
// splitting its lines.
#include "map/MapSet.h"
#include "map/MapSetFile.h"
#include "map/SharedBorders.h"
#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"
#include "tools/generator/Generator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct LargeMap
{
    LargeMap()
    {
        TMapSetParams params = LargeScenarioParams().Map;
        params.WriteBitmaps = false;
        file = dir.filePath(::WriteMapSet(dir.path(), params));
    }
    QTemporaryDir dir;
    QString file;
};

LargeMap &Large()
{
    static LargeMap large;
    return large;
}

void BM_ReadAndSplitLines(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTextLines(Large().file));
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

void BM_ReadMapSet(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadMapSet(Large().file));
}
BENCHMARK(BM_ReadMapSet)->Unit(benchmark::kMillisecond);

void BM_LoadGraph(benchmark::State &state)
{
    TZoneGraph graph;
    for (auto _ : state)
        LoadMapSetGraph(graph, Large().file);
}
BENCHMARK(BM_LoadGraph)->Unit(benchmark::kMillisecond);

void BM_MapSetBytes(benchmark::State &state)
{
    const TMapSet set = ReadMapSet(Large().file);
    for (auto _ : state)
        benchmark::DoNotOptimize(MapSetBytes(set));
}
BENCHMARK(BM_MapSetBytes)->Unit(benchmark::kMillisecond);

void BM_SharedBorders(benchmark::State &state)
{
    const TMapSet set = ReadMapSet(Large().file);
    for (auto _ : state)
        benchmark::DoNotOptimize(TSharedBorders::OfMapSet(set).Arcs().size());
}
BENCHMARK(BM_SharedBorders)->Unit(benchmark::kMillisecond);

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
