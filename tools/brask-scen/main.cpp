// brask-scen: the scenario editor's command-line tool.
#include "tools/brask-scen/BraskScenTool.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Drawing needs fonts, and so an application of the GUI kind, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brask-scen"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    TBraskScenTool tool(out, err);
    return tool.Run(app.arguments().mid(1));
}
