// The stance grid on the large generated scenario (5,000 zones, 64 nations) in the editor's own
// window, shown, with every page listening: one cell typed, its undo and redo (budget 1 ms
// each, as for every edit of one value), a block of all 64 x 64 stances pasted and undone
// (50 ms each), the grid laid out anew as after an edit of the nations (5 ms), and the grid's
// whole view drawn once (16 ms, one frame).
#include "editor/ChildNamed.h"
#include "editor/EditorFolder.h"
#include "editor/NationsPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "editor/StanceGrid.h"
#include "model/BraskEngine.h"
#include "model/Nation.h"
#include "tools/generator/Generator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double CellBudgetMs = 1;
constexpr double PasteBudgetMs = 50;
constexpr double RebuildBudgetMs = 5;
constexpr double PaintBudgetMs = 16;

struct EditorWindow
{
    EditorWindow()
    {
        const QString file = QFileInfo(WriteScenario(dir.path(), LargeScenarioParams())).fileName();
        QDir::setCurrent(dir.path());
        SetWorkingFolder(dir.path());
        frm = std::make_unique<TfrmMain>();
        frm->Document().Load(file);
        frm->resize(1280, 900);
        frm->show();
        frm->ShowPage(frm->NationsPage());
        ChildNamed<QTabWidget>(frm->NationsPage(), u"PageControl2"_s)->setCurrentIndex(2);
        grid = ChildNamed<TStanceGrid>(frm->NationsPage(), u"StanceGrid"_s);
        view = ChildNamed<QTableView>(*grid, u"gridStances"_s);
        QApplication::processEvents();
    }
    ~EditorWindow() { SetWorkingFolder(QString()); }
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> frm;
    TStanceGrid *grid = nullptr;
    QTableView *view = nullptr;
};

// Made at first use and freed before the application object, which its widgets need.
std::unique_ptr<EditorWindow> g_window;

EditorWindow &Window()
{
    if (!g_window)
        g_window = std::make_unique<EditorWindow>();
    return *g_window;
}

double Ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A cell of two major powers in the middle of the grid, whose stance is never 100 here.
QModelIndex MiddleCell(TStanceGridModel &model)
{
    return model.index(model.rowCount() / 2, model.columnCount() / 2 + 1);
}

void BM_StanceCellEditUndoRedo(benchmark::State &state)
{
    EditorWindow &window = Window();
    TStanceGridModel &model = window.grid->Model();
    QUndoStack &stack = *window.frm->Document().UndoStack();
    const QModelIndex cell = MiddleCell(model);
    double editing = 0, undoing = 0, redoing = 0;
    int value = 0;
    for (auto _ : state) {
        value = value % 90 + 1;
        QElapsedTimer timer;
        timer.start();
        if (!model.setData(cell, QString::number(-value)))
            state.SkipWithError("the cell was not set");
        editing += Ms(timer);
        timer.restart();
        stack.undo();
        undoing += Ms(timer);
        timer.restart();
        stack.redo();
        redoing += Ms(timer);
    }
    stack.clear();
    const double n = double(state.iterations());
    state.counters["edit_ms"] = editing / n;
    state.counters["undo_ms"] = undoing / n;
    state.counters["redo_ms"] = redoing / n;
    state.counters["x_budget"] = std::max({editing, undoing, redoing}) / n / CellBudgetMs;
}
BENCHMARK(BM_StanceCellEditUndoRedo)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_StanceBlockPasteUndo(benchmark::State &state)
{
    EditorWindow &window = Window();
    TStanceGridModel &model = window.grid->Model();
    QUndoStack &stack = *window.frm->Document().UndoStack();
    // Every stance of the grid, none of them 100 (which would hand nations over).
    QString block;
    for (int i = 0; i < model.rowCount(); ++i) {
        QStringList line;
        for (int j = 0; j < model.columnCount(); ++j)
            line << QString::number((i * 7 + j * 3) % 199 - 99);
        block += line.join(u'\t') + u'\n';
    }
    window.view->setCurrentIndex(model.index(0, 0));
    double pasting = 0, undoing = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!window.grid->PasteText(block))
            state.SkipWithError("the block was not pasted");
        pasting += Ms(timer);
        timer.restart();
        stack.undo();
        undoing += Ms(timer);
    }
    stack.clear();
    const double n = double(state.iterations());
    state.counters["paste_ms"] = pasting / n;
    state.counters["undo_ms"] = undoing / n;
    state.counters["cells"] = double(model.rowCount()) * model.columnCount();
    state.counters["x_budget"] = std::max(pasting, undoing) / n / PasteBudgetMs;
}
BENCHMARK(BM_StanceBlockPasteUndo)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StanceGridRebuild(benchmark::State &state)
{
    EditorWindow &window = Window();
    TStanceGridModel &model = window.grid->Model();
    const QString alliance = window.frm->Document().Alliances().value(0);
    double total = 0;
    bool filtered = false;
    for (auto _ : state) {
        filtered = !filtered;
        QElapsedTimer timer;
        timer.start();
        model.SetAllianceFilter(filtered ? std::optional(alliance) : std::nullopt);
        total += Ms(timer);
    }
    model.SetAllianceFilter(std::nullopt);
    state.counters["rebuild_ms"] = total / double(state.iterations());
    state.counters["x_budget"] = total / double(state.iterations()) / RebuildBudgetMs;
}
BENCHMARK(BM_StanceGridRebuild)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_StanceGridPaint(benchmark::State &state)
{
    EditorWindow &window = Window();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.view->viewport()->repaint();
        total += Ms(timer);
    }
    state.counters["paint_ms"] = total / double(state.iterations());
    state.counters["visible_cells"] =
        double(window.view->rowAt(window.view->viewport()->height() - 1) + 1)
        * (window.view->columnAt(window.view->viewport()->width() - 1) + 1);
    state.counters["x_budget"] = total / double(state.iterations()) / PaintBudgetMs;
}
BENCHMARK(BM_StanceGridPaint)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Window(); // generated, loaded and shown before timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
