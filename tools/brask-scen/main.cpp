// brask-scen: the scenario editor's command-line tool.
#include "tools/brask-scen/BraskScenTool.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Only drawing needs fonts, and so an application of the GUI kind; it never needs a
    // display. Starting one looks for the user's runtime folder and complains on standard
    // error when the session has none, so such a run gets a private one for its lifetime.
    std::optional<QTemporaryDir> runtime;
    std::unique_ptr<QCoreApplication> app;
    if (TBraskScenTool::NeedsGui(arguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtime.emplace();
            if (runtime->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("brask-scen"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRASK_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    TBraskScenTool tool(out, err);
    const int code = tool.Run(arguments);
    out.flush();
    err.flush();
    return code;
}
