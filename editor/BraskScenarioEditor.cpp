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
    frmMain.show();
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!arguments.isEmpty()) {
        const QString path = QFileInfo(arguments.constFirst()).absoluteFilePath();
        frmMain.Run([&] { frmMain.LoadScenarioPath(path); });
    }
    return QApplication::exec();
}
