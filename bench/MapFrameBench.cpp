// One full frame of a 1,600 x 1,000 view of the large generated map (background, every zone
// with its label and markers) against a plain copy of a frame of that size, and the hit test
// on that map, whose cost must not grow with the number of zones; and a frame in which nothing
// changed, which must cost next to nothing.
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneIcons.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

struct LargeMap
{
    LargeMap()
    {
        TScenarioParams params = LargeScenarioParams();
        file = QFileInfo(WriteScenario(dir.path(), params)).fileName();
        QDir::setCurrent(dir.path());
        scenario = std::make_unique<TLoadedScenario>(true);
        scenario->Load(file);
        TBraskZoneSprite::RevealAll = true;
        InstallZoneIcons(MakeZoneIcons(scenario->Palette().ColorTable()));
        TZoneSpriteSurface &surface = *scenario->Surface();
        // Every frame is drawn in full: the view that skips unchanged frames would otherwise
        // skip them all here.
        surface.SetSkipUnchangedFrames(false);
        surface.SetBounds(0, 0, 1600, 1000);
        surface.SetOffsetX(1200);
        surface.SetOffsetY(1000);
        surface.RebuildAndRender();
    }
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TLoadedScenario> scenario;
};

LargeMap &Large()
{
    static LargeMap map;
    return map;
}

void BM_FrameMemcpyFloor(benchmark::State &state)
{
    std::vector<char> from(1600 * 1000, 1), to(1600 * 1000);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpyFloor)->Unit(benchmark::kMicrosecond);

void BM_FullFrame(benchmark::State &state)
{
    TZoneSpriteSurface &surface = *Large().scenario->Surface();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        surface.Render();
    const double msPerFrame = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["zones"] = surface.ZoneCount();
    // The editor draws a frame every 100 ms: the share of that interval one frame takes.
    state.counters["share_of_interval"] = msPerFrame / 100.0;
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed, as the idle editor asks for ten times a second: the
// engines update, nothing is drawn. Its share of the interval is what an idle map costs.
void BM_UnchangedFrame(benchmark::State &state)
{
    TZoneSpriteSurface &surface = *Large().scenario->Surface();
    surface.SetSkipUnchangedFrames(true);
    surface.Render();
    const qint64 skippedBefore = surface.SkippedFrames();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        surface.Render();
    const double msPerFrame = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    if (surface.SkippedFrames() - skippedBefore != qint64(state.iterations()))
        state.SkipWithError("an unchanged frame was drawn");
    surface.SetSkipUnchangedFrames(false);
    state.counters["share_of_interval"] = msPerFrame / 100.0;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State &state)
{
    TZoneSpriteSurface &surface = *Large().scenario->Surface();
    int x = 0;
    for (auto _ : state) {
        x = (x + 997) % surface.VirtualWidth();
        benchmark::DoNotOptimize(surface.ZoneAt(x, (x * 7) % surface.VirtualHeight()));
    }
    state.counters["zones"] = surface.ZoneCount();
}
BENCHMARK(BM_HitTest);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
