#include "editor/BraskScenarioEditor.h"

#include "editor/CrashCopy.h"
#include "editor/MapPage.h"
#include "editor/RecoveryCopy.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "editor/StartupMemory.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Start-up timing (scripts/startup-time.sh) runs the editor itself with BRASK_STARTUP_PROBE
// set: it opens on the Map page, prints when the map's first frame reached the window, and
// quits without asking anything.
void ReportFirstFrameAndQuit(TfrmMain &frmMain)
{
    frmMain.PageControl1->setCurrentWidget(frmMain.pageMap);
    auto *poll = new QTimer(&frmMain);
    QObject::connect(poll, &QTimer::timeout, &frmMain, [&frmMain, poll] {
        if (frmMain.pageMap->surfaceView->FramesPainted() == 0)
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

// Without a session bus named in the environment, the D-Bus library would start one itself by
// forking the editor and running dbus-launch. A bus started that way offers none of the
// services the toolkit asks it for (a global menu, accessibility, which finds its own bus
// through the display), and the fork makes every page of the editor's memory copy-on-write,
// so that each page written afterwards faults once more. Where no bus is named and the usual
// per-user bus is absent, the editor says there is none.
void NoSessionBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"_s))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

int RunScenarioEditor(int argc, char **argv)
{
    // The editor draws everything into images of its own and needs no OpenGL; on X11, loading
    // the OpenGL libraries for windows that never use them is a good part of the start-up.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    NoSessionBusAutolaunch();
    // Memory for the window and the scenario is made ready on a second core while the toolkit
    // connects to the display.
    TStartupMemory memory(16 << 20);
    QApplication app(argc, argv);
    memory.Finish();
    // The font database is filled on a second thread while the window is built: the window's
    // first text then waits only for what is left of it.
    std::jthread fontDatabase([] { (void)QFontDatabase::families(); });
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
