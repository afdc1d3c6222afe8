// brask-generate: writes the bundled sample, the large benchmark scenario or the map set of
// large backgrounds (100 million pixels, 20,000 zones) into a folder, or a region picture.
#include "model/text/Errors.h"
#include "tools/generator/Generator.h"
#include "tools/generator/RegionPicture.h"

#include <QImage>

#include <QCoreApplication>
#include <QHash>
#include <QTextStream>

// Tries the picture commands first, then the commands that write into a folder. The path written
// goes to stdout and errors to stderr; the exit code is 0 on success, 1 when generating or writing
// fails and 2 when the arguments are refused.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    // `regions` and `coast` write region pictures: FILE.png WIDTH HEIGHT REGIONS SEED;
    // `region-index` the picture of `regions` as 16-bit grey levels, the cells' numbers, for
    // tools that read one band.
    const QStringList pictures = {QStringLiteral("regions"), QStringLiteral("coast"), QStringLiteral("region-index")};
    // The program name is args[0], so seven entries mean six arguments. A picture command with
    // another count falls through to the usage text, since kinds does not hold it.
    if (args.size() == 7 && pictures.contains(args[1])) {
        bool ok[4] = {};
        const int width = args[3].toInt(&ok[0]), height = args[4].toInt(&ok[1]), regions = args[5].toInt(&ok[2]);
        const quint32 seed = args[6].toUInt(&ok[3]);
        // The size limits are tested before the product, which is then at most 400,000,000 and
        // fits an int.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || width < 1 || height < 1 || width > 20000 || height > 20000
            || regions < 1 || regions > width * height) {
            err << "brask-generate: " << args[1] << " FILE.png WIDTH HEIGHT REGIONS SEED needs positive numbers\n";
            return 2;
        }
        QImage picture = args[1] == QLatin1String("coast") ? GenerateCoastPicture({width, height}, regions, seed)
                                                           : GenerateRegionPicture({width, height}, regions, seed);
        if (args[1] == QLatin1String("region-index")) {
            if (regions >= 65535) {
                err << "brask-generate: region-index holds fewer than 65535 regions\n";
                return 2;
            }
            // Maps each region colour back to its number, from 0 to regions inclusive; the largest
            // count let through, 65534, still fits 16 bits.
            QHash<QRgb, quint16> number;
            for (int i = 0; i <= regions; ++i)
                number.insert(RegionColour(i), quint16(i));
            QImage index(picture.size(), QImage::Format_Grayscale16);
            // Each row is fetched by itself because QImage pads rows to four bytes: at width 3, a
            // 16-bit row takes 8 bytes, not 6.
            for (int y = 0; y < picture.height(); ++y) {
                const QRgb *from = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
                quint16 *to = reinterpret_cast<quint16 *>(index.scanLine(y));
                // The alpha bits are set so that the lookup compares opaque colours; a colour that
                // is not in the table gives 0.
                for (int x = 0; x < picture.width(); ++x)
                    to[x] = number.value(from[x] | 0xff000000u);
            }
            picture = index;
        }
        if (!picture.save(args[2])) {
            err << "brask-generate: cannot write " << args[2] << '\n';
            return 1;
        }
        QTextStream(stdout) << args[2] << '\n';
        return 0;
    }
    const QStringList kinds = {QStringLiteral("sample"), QStringLiteral("large"), QStringLiteral("bigmap")};
    // `large` takes --zones N: the benchmark scenario at another size.
    int zones = kLargeScenarioZones;
    // The count is tested first, so args[3] is read only when it exists, while value(1) gives an
    // empty string when there are no arguments.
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
        err << "usage: brask-generate sample|large|bigmap FOLDER, brask-generate large FOLDER --zones N,\n"
               "       or brask-generate regions|coast|region-index FILE.png WIDTH HEIGHT REGIONS SEED\n";
        return 2;
    }
    try {
        // The check above ensures that args[1] and args[2] exist and that the last branch can only
        // be bigmap.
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
