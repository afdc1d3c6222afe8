// The Zones dock on the large generated scenario (5,000 zones): opening it (the table filled
// from the map and drawn) against its 300 ms budget, and sorting a column against 100 ms. A
// sort is measured on a text column, a number, a total of units per class (added up from the
// force table at each look) and the border defences, ascending and descending in turn; and a
// cell typed while its column is sorted.
#include "LargeMapPage.h"
#include "editor/ChildNamed.h"
#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/ZoneTableColumns.h"
#include "editor/ZoneTableModel.h"
#include "editor/ZonesDock.h"
#include "model/BraskEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double kOpenBudgetMs = 300.0;
constexpr double kSortBudgetMs = 100.0;

// Made at first use and freed before the application object, which its widgets need.
std::unique_ptr<TLargeMapPage> g_zones;

TLargeMapPage &Zones()
{
    if (!g_zones)
        g_zones = std::make_unique<TLargeMapPage>(TLargeMapPage::TView::Hidden);
    return *g_zones;
}

// A dock the size of a full-screen bottom panel, shown and drawn.
std::unique_ptr<TZonesDock> OpenDock(TLargeMapPage &zones)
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
    TLargeMapPage &zones = Zones();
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
    TLargeMapPage &zones = Zones();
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
    TLargeMapPage &zones = Zones();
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
    return RunMapPageBenchmarks(argc, argv, g_zones);
}
