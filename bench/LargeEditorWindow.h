#pragma once

#include "editor/EditorFolder.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "tools/generator/Generator.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

// The editor's main window on the large generated scenario, written into a folder of its own
// that is the working folder while the window lives: what the benchmarks of the window's work
// time their edits in.
struct TLargeEditorWindow
{
    TLargeEditorWindow()
    {
        const QString file = QFileInfo(WriteScenario(dir.path(), LargeScenarioParams())).fileName();
        QDir::setCurrent(dir.path());
        SetWorkingFolder(dir.path());
        frm = std::make_unique<TfrmMain>();
        frm->Document().Load(file);
        QApplication::processEvents();
    }
    ~TLargeEditorWindow() { SetWorkingFolder(QString()); }

    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> frm;
};

// Runs the program's benchmarks in an application of their own (offscreen unless a platform
// is set): `prepare` makes the window before timing starts, and `window` is freed before the
// application object, which its widgets need.
inline int RunWindowBenchmarks(int argc, char **argv, const std::function<void()> &prepare,
                               std::unique_ptr<TLargeEditorWindow> &window)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    window.reset();
    benchmark::Shutdown();
    return 0;
}
