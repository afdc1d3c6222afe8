#pragma once

#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneIcons.h"
#include "map/view/ZoneSpriteSurface.h"
#include "tools/generator/Generator.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// The editor's map page alone on the large generated scenario, written into a folder of its
// own that is the current folder. Shown, its map view is about 1,600 x 1,000 pixels, scrolled
// into the map, with every zone's markers drawn; hidden, it only holds the loaded scenario.
struct TLargeMapPage
{
    enum class TView { Hidden, Shown };

    explicit TLargeMapPage(TView view) : prompts(nullptr), page(document, prompts)
    {
        const QString file = QFileInfo(WriteScenario(dir.path(), LargeScenarioParams())).fileName();
        QDir::setCurrent(dir.path());
        document.SetSurface(page.Surface());
        if (view == TView::Shown) {
            page.resize(1600 + 178, 1000);
            page.show();
            QApplication::processEvents();
        }
        document.Load(file);
        if (view == TView::Shown) {
            TBraskZoneSprite::RevealAll = true;
            InstallZoneIcons(MakeZoneIcons(document.Palette().ColorTable()));
            page.Surface()->SetOffsetX(1200);
            page.Surface()->SetOffsetY(1000);
            page.Surface()->RebuildAndRender();
        }
    }

    QTemporaryDir dir;
    TScenarioDocument document;
    TPromptService prompts;
    TMapPage page;
};

// A mouse event of the left button (none for a move) at `at` in `view`, sent at once.
inline void SendMouse(QWidget *view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// Runs the program's benchmarks in an application of their own (offscreen unless a platform
// is set); `page`, made at first use, is freed before the application object, which its
// widgets need.
inline int RunMapPageBenchmarks(int argc, char **argv, std::unique_ptr<TLargeMapPage> &page)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    page.reset();
    return 0;
}
