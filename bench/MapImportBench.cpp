// A map set made from a region picture of 4000 x 3000 pixels and 5,000 regions: tracing the
// outlines (without and with simplifying), the import with its map set, and with its
// background, against the floor of one pass over the picture's pixels (its conversion to
// 32-bit colour).
#include "map/MapImport.h"
#include "map/RegionTrace.h"
#include "tools/generator/RegionPicture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const QImage &Regions()
{
    static const QImage picture = GenerateRegionPicture({4000, 3000}, 5000, 26);
    return picture;
}

void BM_ConvertPicture(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Regions().convertToFormat(QImage::Format_ARGB32).constBits());
}
BENCHMARK(BM_ConvertPicture)->Unit(benchmark::kMillisecond);

void BM_TraceRegions(benchmark::State &state)
{
    const double tolerance = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(TraceRegions(Regions(), tolerance).Areas.size());
}
BENCHMARK(BM_TraceRegions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportMap(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportMap(Regions(), {}, 1).Set.ZoneCount());
}
BENCHMARK(BM_ImportMap)->Unit(benchmark::kMillisecond);

// As the command does it: the map set, the background reduced and cut into tiles, and the
// tiles' bytes.
void BM_ImportMapWithBackground(benchmark::State &state)
{
    for (auto _ : state) {
        TImportedMap map = ImportMap(Regions(), {}, 1);
        AddBackground(map, Regions(), Regions().size(), QStringLiteral("Provinces"), 1024, false);
        benchmark::DoNotOptimize(map.Tiles.size());
    }
}
BENCHMARK(BM_ImportMapWithBackground)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Regions(); // generated before timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
