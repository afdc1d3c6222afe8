// The editor's everyday work on the large generated scenario (5,000 zones, 64 nations), against
// the budgets a designer notices: what the window thread spends on the Problems panel after
// an edit (5% of the 100 ms animation interval; the check itself runs on its own thread and is
// reported beside it), the check of a file once after its load, and the find box's completion
// list after a keystroke (10 ms).
#include "editor/FindBox.h"
#include "editor/ProblemsChecker.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/ScenarioCheck.h"
#include "model/ScenarioSave.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioLoader.h"

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr double AnimationIntervalMs = 100;
constexpr double KeystrokeBudgetMs = 10;

struct LargeScenario
{
    LargeScenario()
    {
        file = QFileInfo(WriteScenario(dir.path(), LargeScenarioParams())).fileName();
        QDir::setCurrent(dir.path());
        scenario.Load(file);
    }
    QTemporaryDir dir;
    QString file;
    TLoadedScenario scenario;
};

LargeScenario &Large()
{
    static LargeScenario large;
    return large;
}

// The snapshot the document hands over after an edit: the scenario's lines as a save writes them.
TScenarioSnapshot SnapshotOf(TLoadedScenario &scenario)
{
    TScenarioSnapshot snapshot;
    TScenarioSaveSet set = scenario.SaveSet(Large().file, false);
    set.Reinforcements.clear();
    snapshot.Lines = EncodeScenarioAnsiLines(scenario.Engine, set);
    return snapshot;
}

void BM_ProblemsRefreshAfterAnEdit(benchmark::State &state)
{
    TLoadedScenario &scenario = Large().scenario;
    TProblemsChecker checker;
    const std::shared_ptr<const TCheckedMap> mapSet =
        TCheckedMap::Of(scenario.Engine.ZoneSpriteSurface(), scenario.Engine.MapSetName());
    TScenarioSnapshot snapshot = SnapshotOf(scenario);
    checker.Check(snapshot, mapSet, Large().file);
    checker.WaitForIdle();
    TBraskZone *zone = scenario.Engine.Zones(17);
    double windowThread = 0;
    double checkDone = 0;
    int value = 0;
    for (auto _ : state) {
        zone->SetValue(++value % 50);
        snapshot = SnapshotOf(scenario); // the window's copy (BM_ProblemsCopyAfterAnEdit), not the panel's
        QElapsedTimer timer;
        timer.start();
        checker.Check(snapshot, mapSet, Large().file);
        windowThread += double(timer.nsecsElapsed()) / 1e6;
        checker.WaitForIdle();
        checkDone += double(timer.nsecsElapsed()) / 1e6;
    }
    const double iterations = double(state.iterations());
    state.counters["window_thread_ms"] = windowThread / iterations;
    state.counters["x_interval"] = windowThread / iterations / AnimationIntervalMs;
    state.counters["result_after_ms"] = checkDone / iterations;
}
BENCHMARK(BM_ProblemsRefreshAfterAnEdit)->Unit(benchmark::kMillisecond)->Iterations(10);

// What a load adds on the window thread: the check of the file as it was read, run once so
// that the Problems panel shows what the load changed or dropped.
void BM_CheckOfTheLoadedFile(benchmark::State &state)
{
    TLoadedScenario &scenario = Large().scenario;
    const TScenarioSaveSet set = scenario.SaveSet(Large().file, false);
    for (auto _ : state) {
        const QList<TScenarioProblem> problems = CheckScenario(scenario.Engine, set);
        benchmark::DoNotOptimize(problems.size());
    }
}
BENCHMARK(BM_CheckOfTheLoadedFile)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FindCompletionPerKeystroke(benchmark::State &state)
{
    TBraskEngine &engine = Large().scenario.Engine;
    QStringList zones;
    for (int i = 0; i < engine.ZoneCount(); ++i)
        zones << engine.Zones(i)->Name();
    QStringList nations;
    for (int i = 0; i < engine.NationCount(); ++i)
        nations << engine.Nations(i)->Name();
    TFindBox box;
    box.SetNames(zones, nations);
    QCompleter *completer = box.Completer();
    double total = 0;
    qint64 keystrokes = 0;
    int offered = 0;
    qsizetype next = 0;
    for (auto _ : state) {
        // A name typed letter by letter, as the designer does; another name each time, so
        // that no list the completer kept from an earlier keystroke answers.
        next = (next + 997) % zones.size();
        const QString typed = zones[next].left(6).toLower();
        completer->setCompletionPrefix(QString());
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            completer->setCompletionPrefix(typed.left(n));
            offered = completer->completionCount();
            total += double(timer.nsecsElapsed()) / 1e6;
            ++keystrokes;
        }
    }
    state.counters["keystroke_ms"] = total / double(keystrokes);
    state.counters["x_budget"] = total / double(keystrokes) / KeystrokeBudgetMs;
    state.counters["offered_last"] = offered;
}
BENCHMARK(BM_FindCompletionPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Large(); // generated before timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
