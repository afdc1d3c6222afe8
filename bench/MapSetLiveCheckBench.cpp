// The live map set check in the editor's window on the large generated map (5,000 zones):
// after one vertex move, the time until the map set check's problems are listed (budget
// 200 ms) and the longest single pass of the window's event loop meanwhile (budget 5 ms), with
// the scenario check of the same request beside them; and the window's part of a request.
#include "editor/ProblemsChecker.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "LargeEditorWindow.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/ZoneSpriteSurface.h"
#include "tools/generator/Generator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double kResultBudgetMs = 200;
constexpr double kHoldBudgetMs = 5;


// Made at first use and freed before the application object, which its widgets need.
std::unique_ptr<TLargeEditorWindow> g_window;

TfrmMain &Window()
{
    if (!g_window) {
        g_window = std::make_unique<TLargeEditorWindow>();
        g_window->frm->ProblemsChecker().WaitForIdle();
    }
    return *g_window->frm;
}

double Ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// A vertex that three zones or more hold, in the middle of the map.
QPoint SharedVertex(const TScenarioDocument &document)
{
    const TMapSet &set = *document.MapSet();
    for (int i = set.ZoneCount() / 2; i < set.ZoneCount(); ++i)
        for (const QPoint p : set.Zone(i).Points)
            if (document.MapSetEditing()->ZonesAt(p).size() >= 3)
                return p;
    qFatal("no vertex of three zones or more");
}

void BM_LiveCheckAfterAVertexMove(benchmark::State &state)
{
    TfrmMain &frm = Window();
    TScenarioDocument &document = frm.Document();
    TProblemsChecker &checker = frm.ProblemsChecker();
    QPoint vertex = SharedVertex(document);
    QElapsedTimer sinceEdit;
    qint64 mapSetListed = 0, scenarioListed = 0;
    QObject::connect(&checker, &TProblemsChecker::MapSetChecked, &frm, [&] { mapSetListed = sinceEdit.nsecsElapsed(); });
    QObject::connect(&checker, &TProblemsChecker::Checked, &frm, [&] { scenarioListed = sinceEdit.nsecsElapsed(); });
    double edit = 0, result = 0, scenario = 0, hold = 0, worstHold = 0, worstResult = 0;
    // The longest passes by what they did: sent the request, listed the map set's problems,
    // listed the scenario's.
    double worstRequest = 0, worstMapSetList = 0, worstScenarioList = 0, worstOther = 0;
    int step = 0;
    for (auto _ : state) {
        const QPoint to = vertex + QPoint(step++ % 2 == 0 ? 1 : -1, 0);
        QElapsedTimer timer;
        timer.start();
        if (!document.MoveVertices({{vertex, to}}, 0))
            qFatal("the vertex did not move");
        edit += Ms(timer.nsecsElapsed());
        vertex = to;
        sinceEdit.start();
        mapSetListed = scenarioListed = 0;
        double longest = 0;
        // Each pass of the event loop is a stretch the window thread is held.
        while (mapSetListed == 0 || scenarioListed == 0 || checker.Busy()) {
            const bool wasBusy = checker.Busy(), hadMapSet = mapSetListed != 0, hadScenario = scenarioListed != 0;
            timer.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const double pass = Ms(timer.nsecsElapsed());
            longest = std::max(longest, pass);
            if (!wasBusy && checker.Busy())
                worstRequest = std::max(worstRequest, pass);
            else if (!hadMapSet && mapSetListed != 0)
                worstMapSetList = std::max(worstMapSetList, pass);
            else if (!hadScenario && scenarioListed != 0)
                worstScenarioList = std::max(worstScenarioList, pass);
            else
                worstOther = std::max(worstOther, pass);
            if (sinceEdit.elapsed() > 30000)
                qFatal("no result");
        }
        result += Ms(mapSetListed);
        scenario += Ms(scenarioListed);
        hold += longest;
        worstHold = std::max(worstHold, longest);
        worstResult = std::max(worstResult, Ms(mapSetListed));
    }
    document.UndoStack()->clear();
    const double n = double(state.iterations());
    state.counters["edit_ms"] = edit / n;
    state.counters["map_set_listed_ms"] = result / n;
    state.counters["map_set_listed_worst_ms"] = worstResult;
    state.counters["x_result_budget"] = worstResult / kResultBudgetMs;
    state.counters["scenario_listed_ms"] = scenario / n;
    state.counters["longest_hold_ms"] = hold / n;
    state.counters["longest_hold_worst_ms"] = worstHold;
    state.counters["x_hold_budget"] = worstHold / kHoldBudgetMs;
    state.counters["request_pass_worst_ms"] = worstRequest;
    state.counters["map_set_list_pass_worst_ms"] = worstMapSetList;
    state.counters["scenario_list_pass_worst_ms"] = worstScenarioList;
    state.counters["other_pass_worst_ms"] = worstOther;
}
BENCHMARK(BM_LiveCheckAfterAVertexMove)->Unit(benchmark::kMillisecond)->Iterations(20);

// The window's part of a request: the map set handed over as it stands, with its picture
// lines compared; and the copy that an edit makes first when a check still holds it.
void BM_MapSetForTheCheck(benchmark::State &state)
{
    const TScenarioDocument &document = Window().Document();
    double copy = 0;
    for (auto _ : state) {
        TCheckedMapSet handed = TCheckedMapSet::Of(document.SharedMapSet(), u"large.mapset"_s, QString(), false);
        benchmark::DoNotOptimize(handed.Set.get());
        QElapsedTimer timer;
        timer.start();
        const auto detached = std::make_shared<TMapSet>(*handed.Set);
        copy += Ms(timer.nsecsElapsed());
        benchmark::DoNotOptimize(detached.get());
    }
    state.counters["copy_of_an_edit_during_a_check_ms"] = copy / double(state.iterations());
    state.counters["zones"] = document.MapSet()->ZoneCount();
}
BENCHMARK(BM_MapSetForTheCheck)->Unit(benchmark::kMillisecond)->Iterations(50);

// The rest of the window's part of a request: the scenario's snapshot and the description of
// the map that the scenario's check is built on.
void BM_ScenarioPartOfTheRequest(benchmark::State &state)
{
    TScenarioDocument &document = Window().Document();
    double snapshot = 0, map = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TScenarioSnapshot captured = document.Capture();
        snapshot += Ms(timer.nsecsElapsed());
        timer.start();
        std::shared_ptr<const TCheckedMap> described = TCheckedMap::Of(document.Surface(), document.MapSetFileName());
        map += Ms(timer.nsecsElapsed());
        benchmark::DoNotOptimize(captured.Lines.Count());
        benchmark::DoNotOptimize(described.get());
    }
    state.counters["snapshot_ms"] = snapshot / double(state.iterations());
    state.counters["map_description_ms"] = map / double(state.iterations());
}
BENCHMARK(BM_ScenarioPartOfTheRequest)->Unit(benchmark::kMillisecond)->Iterations(20);

// The map set check of the same map in its two parts, on this thread.
void BM_MapSetCheckParts(benchmark::State &state)
{
    const TMapSet &set = *Window().Document().MapSet();
    const auto parts = TMapSetCheckParts(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckMapSet(set, QDir::currentPath(), parts).size());
}
BENCHMARK(BM_MapSetCheckParts)
    ->Arg(int(TMapSetCheckParts::Pictures))
    ->Arg(int(TMapSetCheckParts::AllButPictures))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The scenario is generated and loaded before timing starts.
    return RunWindowBenchmarks(argc, argv, [] { Window(); }, g_window);
}
