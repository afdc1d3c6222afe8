// brask-scen: the scenario editor's command-line tool.
#include "tools/brask-scen/BraskScenTool.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brask-scen"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    TBraskScenTool tool(out, err);
    return tool.Run(app.arguments().mid(1));
}
