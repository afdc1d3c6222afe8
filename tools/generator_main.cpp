// brask-generate: writes the bundled sample or the large benchmark scenario into a folder.
#include "model/Errors.h"
#include "tools/generator/Generator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3 || (args[1] != QLatin1String("sample") && args[1] != QLatin1String("large"))) {
        err << "usage: brask-generate sample|large FOLDER\n";
        return 2;
    }
    try {
        const QString file = args[1] == QLatin1String("sample") ? WriteSample(args[2])
                                                                : WriteScenario(args[2], LargeScenarioParams());
        QTextStream(stdout) << file << '\n';
    } catch (const EBraskError &e) {
        err << e.Message() << '\n';
        return 1;
    }
    return 0;
}
