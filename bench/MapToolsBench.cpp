// The map page's tools on the large generated map (5,000 zones, 4,000 x 3,000 pixels) in the
// editor's own page: the frames of a paint drag across 100 zones, the release that records
// the drag as one edit, and a frame at 50% zoom, still and scrolling. Each is reported as a share of the 100 ms
// animation interval in which the editor draws a frame.
#include "LargeMapPage.h"
#include "editor/ChildNamed.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/ScenarioDocument.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneSpriteSurface.h"
#include "map/widgets/SpriteSurfaceScroller.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QUndoStack>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The child of `parent` with the object name `name` and the type W; the run stops when it is
// missing.
template <class W>
W *Child(const QObject &parent, const QString &name)
{
    W *child = ChildNamed<W>(parent, name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}
template <class W>
W *Child(const QObject *parent, const QString &name)
{
    return Child<W>(*parent, name);
}

constexpr double kIntervalMs = 100.0;

// Made at first use and freed before the application object, which its widgets need.
std::unique_ptr<TLargeMapPage> g_map;

TLargeMapPage &Map()
{
    if (!g_map)
        g_map = std::make_unique<TLargeMapPage>(TLargeMapPage::TView::Shown);
    return *g_map;
}

// Window points of 100 land zones in view, row by row.
QList<QPoint> StrokePoints(TMapPage &page)
{
    TZoneSpriteSurface &surface = *page.Surface();
    QList<std::pair<QPoint, TBraskZone *>> zones;
    const QRect view(surface.OffsetX(), surface.OffsetY(), surface.Width(), surface.Height());
    for (int i = 0; i < surface.ZoneCount(); ++i) {
        TZone *zone = surface.Zones(i);
        if (zone->IsSea() != 1 && view.contains(zone->Center()))
            zones.append({zone->Center() - view.topLeft(), zone->AsBraskZone()});
    }
    std::sort(zones.begin(), zones.end(), [](const auto &a, const auto &b) {
        return std::pair(a.first.y() / 60, a.first.x()) < std::pair(b.first.y() / 60, b.first.x());
    });
    QList<QPoint> points;
    // Not under the scroller over the view's top left corner, which takes presses there.
    const QRect scroller =
        Child<TSpriteSurfaceScroller>(page, u"SpriteSurfaceScroller1"_s)->geometry().adjusted(-4, -4, 4, 4);
    for (const auto &[at, zone] : zones)
        if (page.ZoneAtWindow(at) == zone && !scroller.contains(at) && points.size() < 100)
            points << at;
    return points;
}

void BM_PaintDragFrames(benchmark::State &state)
{
    TLargeMapPage &map = Map();
    TMapPage &page = map.page;
    TZoneSpriteSurface &surface = *page.Surface();
    surface.SetSkipUnchangedFrames(false);
    page.SetZoom(100);
    page.SetPaintMode(true);
    const QList<QPoint> points = StrokePoints(page);
    QWidget *view = &page.SurfaceView();
    double worstMs = 0, totalMs = 0, releaseMs = 0;
    qint64 frames = 0;
    int nation = 0;
    const int commandsBefore = map.document.UndoStack()->count();
    for (auto _ : state) {
        // A different nation each drag, so that every zone of it changes.
        Child<QComboBox>(page, u"cmbPaintOwner"_s)
            ->setCurrentIndex(nation++ % Child<QComboBox>(page, u"cmbPaintOwner"_s)->count());
        QElapsedTimer timer;
        for (qsizetype i = 0; i < points.size(); ++i) {
            timer.start();
            SendMouse(view, i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, points[i], Qt::LeftButton);
            surface.Render();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++frames;
        }
        timer.start();
        SendMouse(view, QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
        releaseMs += double(timer.nsecsElapsed()) / 1e6;
    }
    page.SetPaintMode(false);
    // Each drag must be exactly one command of the history.
    state.counters["commands_per_drag"] =
        double(map.document.UndoStack()->count() - commandsBefore) / double(state.iterations());
    state.counters["zones_painted"] = double(points.size());
    state.counters["frame_share_of_interval"] = totalMs / double(std::max<qint64>(1, frames)) / kIntervalMs;
    state.counters["worst_frame_share_of_interval"] = worstMs / kIntervalMs;
    state.counters["release_share_of_interval"] = releaseMs / double(state.iterations()) / kIntervalMs;
}
BENCHMARK(BM_PaintDragFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

void ZoomFrame(benchmark::State &state, int zoom)
{
    TLargeMapPage &map = Map();
    TZoneSpriteSurface &surface = *map.page.Surface();
    surface.SetSkipUnchangedFrames(false);
    map.page.SetZoom(zoom);
    const qint64 reusedBefore = surface.BackgroundEngine().ReusedFrames();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        surface.Render(); // draws the plane and hands the frame to the window, scaled
    const double ms = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    // Frames whose background was copied from the picture kept since the first.
    state.counters["background_kept_share"] =
        double(surface.BackgroundEngine().ReusedFrames() - reusedBefore) / double(state.iterations());
    state.counters["map_pixels_drawn"] = double(surface.Width()) * surface.Height();
    state.counters["share_of_interval"] = ms / kIntervalMs;
    map.page.SetZoom(100);
}

void BM_FrameAtZoom50(benchmark::State &state)
{
    ZoomFrame(state, 50);
}
BENCHMARK(BM_FrameAtZoom50)->Unit(benchmark::kMillisecond);

// Frames at 50% while the map scrolls by a few pixels each frame (right and down, then back),
// so that neither the background nor the zones are where the frame before drew them.
void BM_ScrollingFrameAtZoom50(benchmark::State &state)
{
    TLargeMapPage &map = Map();
    TZoneSpriteSurface &surface = *map.page.Surface();
    surface.SetSkipUnchangedFrames(false);
    map.page.SetZoom(50);
    const int startX = surface.OffsetX(), startY = surface.OffsetY();
    const qint64 reusedBefore = surface.BackgroundEngine().ReusedFrames();
    int step = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        // 3 pixels across and 2 down a frame for 40 frames, then as many back.
        const int along = step < 40 ? step : 80 - step;
        step = (step + 1) % 80;
        surface.SetOffsetX(startX + 3 * along);
        surface.SetOffsetY(startY + 2 * along);
        surface.Render();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["background_kept_share"] =
        double(surface.BackgroundEngine().ReusedFrames() - reusedBefore) / double(state.iterations());
    state.counters["share_of_interval"] = ms / kIntervalMs;
    surface.SetOffsetX(startX);
    surface.SetOffsetY(startY);
    map.page.SetZoom(100);
}
BENCHMARK(BM_ScrollingFrameAtZoom50)->Unit(benchmark::kMillisecond);

// The same window at 100%, the floor the 50% frames are read against.
void BM_FrameAtZoom100(benchmark::State &state)
{
    ZoomFrame(state, 100);
}
BENCHMARK(BM_FrameAtZoom100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunMapPageBenchmarks(argc, argv, g_map);
}
