#include "editor/BraskScenarioEditor.h"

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
    // A scenario named on the command line is loaded before the window first appears: its
    // first paint then shows the scenario, instead of the empty window being painted and then
    // painted again for every picture of the map as it loads.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!arguments.isEmpty()) {
        const QString path = QFileInfo(arguments.constFirst()).absoluteFilePath();
        frmMain.Run([&] { frmMain.LoadScenarioPath(path); });
    }
    frmMain.show();
    return QApplication::exec();
}
