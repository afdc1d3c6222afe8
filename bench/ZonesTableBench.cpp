// The Zones dock on the large generated scenario (5,000 zones): opening it (the table filled
// from the map and drawn) against its 300 ms budget, and sorting a column against 100 ms. A
// sort is measured on a text column, a number, a total of units per class (added up from the
// force table at each look) and the border defences, ascending and descending in turn; and a
// cell typed while its column is sorted.
#include "editor/ChildNamed.h"
#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "editor/ZoneTableColumns.h"
#include "editor/ZoneTableModel.h"
#include "editor/ZonesDock.h"
#include "model/BraskEngine.h"
#include "tools/generator/Generator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double kOpenBudgetMs = 300.0;
constexpr double kSortBudgetMs = 100.0;

struct EditorZones
{
    EditorZones() : prompts(nullptr), page(document, prompts)
    {
        const QString file = QFileInfo(WriteScenario(dir.path(), LargeScenarioParams())).fileName();
        QDir::setCurrent(dir.path());
        document.SetSurface(page.Surface());
        document.Load(file);
    }
    QTemporaryDir dir;
    TScenarioDocument document;
    TPromptService prompts;
    TMapPage page;
};

// Made at first use and freed before the application object, which its widgets need.
std::unique_ptr<EditorZones> g_zones;

EditorZones &Zones()
{
    if (!g_zones)
        g_zones = std::make_unique<EditorZones>();
    return *g_zones;
}

// A dock the size of a full-screen bottom panel, shown and drawn.
std::unique_ptr<TZonesDock> OpenDock(EditorZones &zones)
{
    auto dock = std::make_unique<TZonesDock>(zones.document, zones.page, zones.prompts);
    dock->resize(1600, 400);
    dock->show();
    QApplication::processEvents();
    dock->repaint();
    return dock;
}

void BM_OpenZonesDock(benchmark::State &state)
{
    EditorZones &zones = Zones();
    const int rows = zones.document.Engine().ZoneCount();
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TZonesDock> dock = OpenDock(zones);
        ms += double(timer.nsecsElapsed()) / 1e6;
        if (dock->Filter().rowCount() != rows)
            state.SkipWithError("the table does not list every zone");
        state.PauseTiming();
        dock.reset();
        state.ResumeTiming();
    }
    state.counters["zones"] = rows;
    state.counters["open_ms"] = ms / double(state.iterations());
    state.counters["share_of_budget"] = ms / double(state.iterations()) / kOpenBudgetMs;
}
BENCHMARK(BM_OpenZonesDock)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SortZonesColumn(benchmark::State &state)
{
    EditorZones &zones = Zones();
    std::unique_ptr<TZonesDock> dock = OpenDock(zones);
    auto *table = ChildNamed<QTableView>(*dock, u"tblZones"_s);
    const int column = int(state.range(0));
    bool descending = false;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        table->sortByColumn(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        table->viewport()->repaint();
        ms += double(timer.nsecsElapsed()) / 1e6;
        descending = !descending;
    }
    state.SetLabel(ZoneColumns::Header(column).toStdString());
    state.counters["sort_ms"] = ms / double(state.iterations());
    state.counters["share_of_budget"] = ms / double(state.iterations()) / kSortBudgetMs;
}
BENCHMARK(BM_SortZonesColumn)
    ->Arg(ZoneColumns::Name)
    ->Arg(ZoneColumns::Value)
    ->Arg(ZoneColumns::FirstUnitClass)
    ->Arg(ZoneColumns::BorderDefenses)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// One cell typed while the table is sorted by that column: the command, the table's notice and
// the row moving to its place. Reported beside the sort's budget.
void BM_EditCellOfSortedColumn(benchmark::State &state)
{
    EditorZones &zones = Zones();
    std::unique_ptr<TZonesDock> dock = OpenDock(zones);
    auto *table = ChildNamed<QTableView>(*dock, u"tblZones"_s);
    table->sortByColumn(ZoneColumns::Value, Qt::AscendingOrder);
    TBraskZone *zone = nullptr;
    for (int i = 0; i < zones.document.Engine().ZoneCount() && !zone; ++i)
        if (zones.document.Engine().Zones(i)->IsSea() != 1)
            zone = zones.document.Engine().Zones(i);
    int value = 0;
    double ms = 0;
    for (auto _ : state) {
        const QModelIndex cell = dock->Filter().mapFromSource(dock->Model().index(dock->Model().RowOf(zone), ZoneColumns::Value));
        QElapsedTimer timer;
        timer.start();
        table->model()->setData(cell, QString::number(value));
        table->viewport()->repaint();
        ms += double(timer.nsecsElapsed()) / 1e6;
        value = value == 0 ? 100 : 0;
    }
    state.counters["edit_ms"] = ms / double(state.iterations());
    state.counters["share_of_budget"] = ms / double(state.iterations()) / kSortBudgetMs;
}
BENCHMARK(BM_EditCellOfSortedColumn)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_zones.reset();
    return 0;
}
