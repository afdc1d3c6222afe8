// brask-generate: writes the bundled sample, the large benchmark scenario or the map set of
// large backgrounds (100 million pixels, 20,000 zones) into a folder.
#include "model/Errors.h"
#include "tools/generator/Generator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    const QStringList kinds = {QStringLiteral("sample"), QStringLiteral("large"), QStringLiteral("bigmap")};
    if (args.size() != 3 || !kinds.contains(args[1])) {
        err << "usage: brask-generate sample|large|bigmap FOLDER\n";
        return 2;
    }
    try {
        const QString file = args[1] == QLatin1String("sample") ? WriteSample(args[2])
                             : args[1] == QLatin1String("large") ? WriteScenario(args[2], LargeScenarioParams())
                                                                 : WriteLargeMapSet(args[2], TLargeMapParams());
        QTextStream(stdout) << file << '\n';
    } catch (const EBraskError &e) {
        err << e.Message() << '\n';
        return 1;
    }
    return 0;
}
