// Editing the map set on the large generated map (5,000 zones) in the editor's own page: one
// step of a drag of a vertex that three zones or more share, through the Edit Outline tool,
// with the frame that shows it, the undo of such a drag, and a step of an Alt-drag of a
// background element. Each is reported against its budget (16 ms
// for the step and its frame, 5 ms for the undo) and beside a still frame of the same view.
#include "LargeMapPage.h"
#include "editor/ChildNamed.h"
#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/EditOutlineTool.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double kStepBudgetMs = 16.0;
constexpr double kUndoBudgetMs = 5.0;

// Made at first use, with the Edit Outline tool on.
std::unique_ptr<TLargeMapPage> g_map;

TLargeMapPage &Map()
{
    if (!g_map) {
        g_map = std::make_unique<TLargeMapPage>(TLargeMapPage::TView::Shown);
        ChildNamed<QAction>(g_map->page, u"actEditOutline"_s)->trigger();
    }
    return *g_map;
}

// The vertex nearest the middle of the view that three zones or more hold (the generated
// map's zones are a grid, whose inner corners four zones hold).
QPoint SharedVertex(TLargeMapPage &map)
{
    const TZoneSpriteSurface &surface = *map.page.Surface();
    const QPoint middle(surface.OffsetX() + surface.Width() / 2, surface.OffsetY() + surface.Height() / 2);
    const TMapSet &set = *map.document.MapSet();
    QPoint best;
    qint64 bestDistance = -1;
    for (int i = 0; i < set.ZoneCount(); ++i)
        for (const QPoint p : set.Zone(i).Points) {
            const qint64 distance = qint64(p.x() - middle.x()) * (p.x() - middle.x())
                                  + qint64(p.y() - middle.y()) * (p.y() - middle.y());
            if ((bestDistance < 0 || distance < bestDistance) && map.document.MapSetEditing()->ZonesAt(p).size() >= 3) {
                best = p;
                bestDistance = distance;
            }
        }
    if (bestDistance < 0)
        qFatal("no vertex of three zones or more");
    return best;
}

// One step of a drag: the mouse moves a pixel with the vertex held, and the frame is drawn.
void BM_SharedVertexDragStep(benchmark::State &state)
{
    TLargeMapPage &map = Map();
    TMapPage &page = map.page;
    TZoneSpriteSurface &surface = *page.Surface();
    QWidget *view = &page.SurfaceView();
    const QPoint vertex = SharedVertex(map);
    const QPoint at = page.MapToWindow(vertex);
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    const int commandsBefore = map.document.UndoStack()->count();
    double worstMs = 0, totalMs = 0;
    int step = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Back and forth along a few pixels, so that every step moves the vertex.
        const int along = step % 8 < 4 ? step % 8 + 1 : 8 - step % 8 - 1;
        ++step;
        timer.start();
        SendMouse(view, QEvent::MouseMove, at + QPoint(along, along / 2), Qt::LeftButton);
        surface.Render();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
    }
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    state.counters["zones_at_vertex"] = double(map.document.MapSetEditing()->ZonesAt(vertex).size());
    state.counters["commands_of_the_drag"] = double(map.document.UndoStack()->count() - commandsBefore);
    state.counters["step_ms"] = totalMs / double(state.iterations());
    state.counters["worst_step_ms"] = worstMs;
    state.counters["step_share_of_budget"] = totalMs / double(state.iterations()) / kStepBudgetMs;
    map.document.UndoStack()->undo();
}
BENCHMARK(BM_SharedVertexDragStep)->Unit(benchmark::kMillisecond)->Iterations(200);

// The undo of a drag of 20 steps, and the frame after it.
void BM_SharedVertexDragUndo(benchmark::State &state)
{
    TLargeMapPage &map = Map();
    TMapPage &page = map.page;
    TZoneSpriteSurface &surface = *page.Surface();
    QWidget *view = &page.SurfaceView();
    const QPoint at = page.MapToWindow(SharedVertex(map));
    QUndoStack &stack = *map.document.UndoStack();
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int i = 1; i <= 20; ++i)
        SendMouse(view, QEvent::MouseMove, at + QPoint(i % 5, i % 3), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    surface.Render();
    double undoMs = 0, frameMs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        stack.undo();
        undoMs += double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        surface.Render();
        frameMs += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        stack.redo();
        surface.Render();
        state.ResumeTiming();
    }
    stack.undo();
    state.counters["undo_ms"] = undoMs / double(state.iterations());
    state.counters["undo_share_of_budget"] = undoMs / double(state.iterations()) / kUndoBudgetMs;
    state.counters["frame_after_undo_ms"] = frameMs / double(state.iterations());
}
BENCHMARK(BM_SharedVertexDragUndo)->Unit(benchmark::kMillisecond)->Iterations(200);

// One step of an Alt-drag of the background element under the middle of the view, with the
// frame that shows it (the same budget as a vertex's step).
void BM_ElementDragStep(benchmark::State &state)
{
    TLargeMapPage &map = Map();
    TMapPage &page = map.page;
    TZoneSpriteSurface &surface = *page.Surface();
    QWidget *view = &page.SurfaceView();
    const QPoint middle(surface.OffsetX() + surface.Width() / 2, surface.OffsetY() + surface.Height() / 2);
    if (surface.ElementAt(middle.x(), middle.y()) < 0)
        qFatal("no background element in the middle of the view");
    const QPoint at = page.MapToWindow(middle);
    auto send = [view](QEvent::Type type, QPoint where, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(where), view->mapToGlobal(QPointF(where)), button, buttons, Qt::AltModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    const int commandsBefore = map.document.UndoStack()->index();
    double worstMs = 0, totalMs = 0;
    int step = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int along = step % 8 < 4 ? step % 8 + 1 : 8 - step % 8 - 1;
        ++step;
        timer.start();
        send(QEvent::MouseMove, at + QPoint(along, along / 2), Qt::LeftButton);
        surface.Render();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
    }
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    state.counters["elements"] = double(surface.BackgroundEngine().SpriteCount());
    state.counters["commands_of_the_drag"] = double(map.document.UndoStack()->index() - commandsBefore);
    state.counters["step_ms"] = totalMs / double(state.iterations());
    state.counters["worst_step_ms"] = worstMs;
    state.counters["step_share_of_budget"] = totalMs / double(state.iterations()) / kStepBudgetMs;
    map.document.UndoStack()->undo();
}
BENCHMARK(BM_ElementDragStep)->Unit(benchmark::kMillisecond)->Iterations(200);

// The floor: a frame of the same view with nothing changed, drawn in full.
void BM_StillFrame(benchmark::State &state)
{
    TLargeMapPage &map = Map();
    TZoneSpriteSurface &surface = *map.page.Surface();
    surface.SetSkipUnchangedFrames(false);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        surface.Render();
    state.counters["frame_ms"] = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    surface.SetSkipUnchangedFrames(true);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    return RunMapPageBenchmarks(argc, argv, g_map);
}
