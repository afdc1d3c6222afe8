#include "editor/BraskScenarioEditor.h"

#include "editor/CrashCopy.h"
#include "editor/MapPage.h"
#include "editor/RecoveryCopy.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Start-up timing (scripts/startup-time.sh) runs the editor itself with BRASK_STARTUP_PROBE
// set: it opens on the Map page, prints when the map's first frame reached the window, and
// quits without asking anything.
void ReportFirstFrameAndQuit(TfrmMain &frmMain)
{
    frmMain.ShowPage(frmMain.MapPage());
    auto *poll = new QTimer(&frmMain);
    QObject::connect(poll, &QTimer::timeout, &frmMain, [&frmMain, poll] {
        if (frmMain.MapPage().SurfaceView().FramesPainted() == 0)
            return;
        poll->stop();
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("First frame at %lld ns since the epoch\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        frmMain.MarkUnmodified();
        QCoreApplication::exit(0);
    });
    poll->start(1);
}

} // namespace

int RunScenarioEditor(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Brask 4 Scenario Editor"_s);
    TfrmMain frmMain;
    // Unsaved changes are copied every interval and when the editor is killed or crashes;
    // copies an editor left behind are offered before anything else is opened.
    frmMain.Recovery().SetInterval(DefaultRecoveryInterval());
    InstallCrashCopyHandlers();
    // The editor works in the folder of the scenario named on the command line, or else in
    // the folder current at start. The scenario is loaded before the window first appears:
    // its first paint then shows the scenario, instead of the empty window being painted and
    // then painted again for every picture of the map as it loads.
    const QStringList arguments = QApplication::arguments().mid(1);
    const bool probe = qEnvironmentVariableIsSet("BRASK_STARTUP_PROBE");
    if (!probe && frmMain.OfferRecovery(DefaultRecoveryFolder())) {
        // The recovered scenario is the one to work on; a scenario named too is not opened.
    } else if (arguments.isEmpty()) {
        frmMain.SetWorkingFolder(QDir::currentPath());
    } else if (QFileInfo(arguments.constFirst()).suffix().compare(u"mapset"_s, Qt::CaseInsensitive) == 0) {
        // A map set opened from the desktop starts a new scenario on it, in its folder.
        const QFileInfo mapSet(arguments.constFirst());
        frmMain.SetWorkingFolder(mapSet.absolutePath());
        frmMain.Run([&] {
            frmMain.Document().NewScenario(mapSet.fileName());
            frmMain.MarkUnmodified();
        });
    } else {
        const QFileInfo scenario(arguments.constFirst());
        frmMain.SetWorkingFolder(scenario.absolutePath());
        frmMain.Run([&] { frmMain.LoadScenarioPath(scenario.absoluteFilePath()); });
    }
    if (probe)
        ReportFirstFrameAndQuit(frmMain);
    frmMain.show();
    return QApplication::exec();
}
