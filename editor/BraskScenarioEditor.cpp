#include "editor/BraskScenarioEditor.h"

#include "editor/CrashCopy.h"
#include "editor/RecoveryCopy.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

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
    if (frmMain.OfferRecovery(DefaultRecoveryFolder())) {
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
    frmMain.show();
    return QApplication::exec();
}
