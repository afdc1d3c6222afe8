// brask-generate: writes the bundled sample, the large benchmark scenario or the map set of
// large backgrounds (100 million pixels, 20,000 zones) into a folder.
#include "model/text/Errors.h"
#include "tools/generator/Generator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    const QStringList kinds = {QStringLiteral("sample"), QStringLiteral("large"), QStringLiteral("bigmap")};
    // `large` takes --zones N: the benchmark scenario at another size.
    int zones = kLargeScenarioZones;
    const bool sized = args.size() == 5 && args.value(1) == QLatin1String("large") && args[3] == QLatin1String("--zones");
    if (sized) {
        bool ok = false;
        zones = args[4].toInt(&ok);
        if (!ok || zones < 1 || zones > 1000000) {
            err << "brask-generate: --zones must be a number of zones from 1 to 1000000, not \"" << args[4] << "\"\n";
            return 2;
        }
    }
    if ((args.size() != 3 && !sized) || !kinds.contains(args.value(1))) {
        err << "usage: brask-generate sample|large|bigmap FOLDER, or brask-generate large FOLDER --zones N\n";
        return 2;
    }
    try {
        const QString file = args[1] == QLatin1String("sample") ? WriteSample(args[2])
                             : args[1] == QLatin1String("large") ? WriteScenario(args[2], LargeScenarioParams(zones))
                                                                 : WriteLargeMapSet(args[2], TLargeMapParams());
        QTextStream(stdout) << file << '\n';
    } catch (const EBraskError &e) {
        err << e.Message() << '\n';
        return 1;
    }
    return 0;
}
