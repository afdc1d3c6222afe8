// An edit, its undo and its redo on the large generated scenario (5,000 zones, 64 nations) in
// the editor's own window, with every page listening: the value of one zone through its
// command (budget 1 ms each), a nation owning 100 zones deleted and undone (5 ms), and the
// memory a history of 1,000 zone edits holds (5 MB). Beside them, what the Problems panel's
// copy of the scenario costs once the window is idle after an edit.
#include "LargeEditorWindow.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "tools/generator/Generator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double ZoneEditBudgetMs = 1;
constexpr double DeleteNationBudgetMs = 5;
constexpr double HistoryBudgetBytes = 5.0 * 1024 * 1024;


// Made at first use and freed before the application object, which its widgets need.
std::unique_ptr<TLargeEditorWindow> g_window;

TScenarioDocument &Document()
{
    if (!g_window)
        g_window = std::make_unique<TLargeEditorWindow>();
    return g_window->frm->Document();
}

// A land zone somewhere in the middle of the map.
TBraskZone *LandZone(TScenarioDocument &document, int from)
{
    TBraskEngine &engine = document.Engine();
    for (int i = from; i < engine.ZoneCount(); ++i)
        if (engine.Zones(i)->IsSea() != 1)
            return engine.Zones(i);
    return engine.Zones(0);
}

void EditValue(TScenarioDocument &document, TBraskZone *zone, int value)
{
    document.ChangeZones(u"Change zone "_s + zone->Name(), {zone}, [&] { zone->SetValue(value); });
}

double Ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ZoneEdit(benchmark::State &state)
{
    TScenarioDocument &document = Document();
    TBraskZone *zone = LandZone(document, 2500);
    int value = zone->Value();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        EditValue(document, zone, ++value % 90);
        total += Ms(timer);
    }
    document.UndoStack()->clear();
    state.counters["edit_ms"] = total / double(state.iterations());
    state.counters["x_budget"] = total / double(state.iterations()) / ZoneEditBudgetMs;
}
BENCHMARK(BM_ZoneEdit)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ZoneEditUndo(benchmark::State &state)
{
    TScenarioDocument &document = Document();
    TBraskZone *zone = LandZone(document, 2500);
    int value = zone->Value();
    double total = 0;
    for (auto _ : state) {
        EditValue(document, zone, ++value % 90);
        QElapsedTimer timer;
        timer.start();
        document.UndoStack()->undo();
        total += Ms(timer);
    }
    document.UndoStack()->clear();
    state.counters["undo_ms"] = total / double(state.iterations());
    state.counters["x_budget"] = total / double(state.iterations()) / ZoneEditBudgetMs;
}
BENCHMARK(BM_ZoneEditUndo)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ZoneEditRedo(benchmark::State &state)
{
    TScenarioDocument &document = Document();
    TBraskZone *zone = LandZone(document, 2500);
    int value = zone->Value();
    double total = 0;
    for (auto _ : state) {
        EditValue(document, zone, ++value % 90);
        document.UndoStack()->undo();
        QElapsedTimer timer;
        timer.start();
        document.UndoStack()->redo();
        total += Ms(timer);
    }
    document.UndoStack()->clear();
    state.counters["redo_ms"] = total / double(state.iterations());
    state.counters["x_budget"] = total / double(state.iterations()) / ZoneEditBudgetMs;
}
BENCHMARK(BM_ZoneEditRedo)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DeleteNationUndo(benchmark::State &state)
{
    TScenarioDocument &document = Document();
    TBraskEngine &engine = document.Engine();
    // The last nation, given 100 land zones (none of it timed).
    TNation *nation = engine.Nations(engine.NationCount() - 1);
    QList<TBraskZone *> zones;
    for (int i = 0; i < engine.ZoneCount() && zones.size() < 100; ++i)
        if (TBraskZone *zone = engine.Zones(i); zone->IsSea() != 1 && zone->Owner() != nation)
            zones << zone;
    document.ChangeZones(u"Give zones"_s, zones, [&] {
        for (TBraskZone *zone : std::as_const(zones))
            zone->SetOwner(nation);
    });
    document.UndoStack()->clear();
    double deleting = 0;
    double undoing = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        document.DeleteNation(nation);
        deleting += Ms(timer);
        timer.restart();
        document.UndoStack()->undo();
        undoing += Ms(timer);
    }
    document.UndoStack()->clear();
    const double iterations = double(state.iterations());
    state.counters["delete_ms"] = deleting / iterations;
    state.counters["undo_ms"] = undoing / iterations;
    state.counters["x_budget"] = (deleting + undoing) / iterations / DeleteNationBudgetMs;
    state.counters["owned_zones"] = double(zones.size());
}
BENCHMARK(BM_DeleteNationUndo)->Unit(benchmark::kMillisecond)->Iterations(20);

// The heap the history holds after 1,000 edits of zone values, spread over the map.
void BM_HistoryOfZoneEdits(benchmark::State &state)
{
    TScenarioDocument &document = Document();
    TBraskEngine &engine = document.Engine();
    double bytes = 0;
    for (auto _ : state) {
        document.UndoStack()->clear();
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i) {
            TBraskZone *zone = LandZone(document, (i * 37) % engine.ZoneCount());
            EditValue(document, zone, (zone->Value() + 1) % 90);
        }
        bytes = double(mallinfo2().uordblks) - double(before);
        state.PauseTiming();
        while (document.UndoStack()->canUndo())
            document.UndoStack()->undo();
        document.UndoStack()->clear();
        state.ResumeTiming();
    }
    state.counters["history_MB"] = bytes / 1024 / 1024;
    state.counters["x_budget"] = bytes / HistoryBudgetBytes;
}
BENCHMARK(BM_HistoryOfZoneEdits)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the Problems panel takes on the window thread once the window is idle after an edit:
// a copy of the whole scenario as values for the check on its own thread.
void BM_ProblemsCopyAfterAnEdit(benchmark::State &state)
{
    TScenarioDocument &document = Document();
    for (auto _ : state) {
        const TScenarioSnapshot snapshot = document.Capture();
        benchmark::DoNotOptimize(snapshot.Lines.Count());
    }
}
BENCHMARK(BM_ProblemsCopyAfterAnEdit)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // The scenario is generated and loaded before timing starts.
    return RunWindowBenchmarks(argc, argv, [] { Document(); }, g_window);
}
