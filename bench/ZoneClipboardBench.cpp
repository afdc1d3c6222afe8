// Copy and paste of zones on the large generated scenario (5,000 zones, 64 nations) in the
// editor's own window, with every page listening: copying N selected zones to the clipboard,
// pasting one copied zone onto N selected zones through Edit > Paste, and the paste's undo,
// for N = 1, 100 and every land zone. One zone is an edit like any other (budget 1 ms); the
// paste onto every land zone is measured against pasting onto one.
#include "editor/ChildNamed.h"
#include "LargeEditorWindow.h"
#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "editor/ZoneClipboard.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "tools/generator/Generator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double OneZoneBudgetMs = 1;


// Made at first use and freed before the application object, which its widgets need.
std::unique_ptr<TLargeEditorWindow> g_window;

TfrmMain &Window()
{
    if (!g_window) {
        g_window = std::make_unique<TLargeEditorWindow>();
        g_window->frm->ShowPage(g_window->frm->MapPage());
        QApplication::processEvents();
    }
    return *g_window->frm;
}

// The first `count` land zones after the first one (all of them for 0), which is the copied zone.
QList<TBraskZone *> LandZones(int count)
{
    TBraskEngine &engine = Window().Document().Engine();
    QList<TBraskZone *> zones;
    for (int i = 0; i < engine.ZoneCount() && (count == 0 || zones.size() <= count); ++i)
        if (engine.Zones(i)->IsSea() != 1)
            zones << engine.Zones(i);
    return zones;
}

double Ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_CopyZones(benchmark::State &state)
{
    TfrmMain &frm = Window();
    QList<TBraskZone *> zones = LandZones(int(state.range(0)));
    if (state.range(0) > 0)
        zones.resize(state.range(0));
    for (auto _ : state)
        QGuiApplication::clipboard()->setMimeData(ZonesMimeData(frm.Document(), zones));
    state.counters["zones"] = double(zones.size());
}
BENCHMARK(BM_CopyZones)->Arg(1)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PasteZoneAndUndo(benchmark::State &state)
{
    TfrmMain &frm = Window();
    QList<TBraskZone *> targets = LandZones(int(state.range(0)));
    TBraskZone *source = targets.takeFirst();
    QAction *paste = ChildNamed<QAction>(frm, u"mniPaste"_s);
    QUndoStack *stack = frm.Document().UndoStack();
    double pasting = 0;
    double undoing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A value each round that the targets do not have, so that every paste changes them.
        const int value = source->Value();
        frm.Document().ChangeZones(u"Change zone"_s, {source}, [&] { source->SetValue((value + 1) % 90); });
        frm.MapPage().SelectZones({source});
        ChildNamed<QAction>(frm, u"mniCopy"_s)->trigger();
        frm.MapPage().SelectZones(targets);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        paste->trigger();
        pasting += Ms(timer);
        timer.restart();
        stack->undo();
        undoing += Ms(timer);
        state.PauseTiming();
        stack->undo();
        state.ResumeTiming();
    }
    stack->clear();
    const double iterations = double(state.iterations());
    state.counters["zones"] = double(targets.size());
    state.counters["paste_ms"] = pasting / iterations;
    state.counters["undo_ms"] = undoing / iterations;
    if (targets.size() == 1)
        state.counters["x_budget"] = (pasting / iterations) / OneZoneBudgetMs;
}
BENCHMARK(BM_PasteZoneAndUndo)->Arg(1)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // The scenario is generated and loaded before timing starts.
    return RunWindowBenchmarks(argc, argv, [] { Window(); }, g_window);
}
