/*
 * Builds a map set from a picture of coloured regions and a list naming the colours. The list is
 * parsed strictly and its first bad line ends the import with an exception, while mismatches
 * between list and picture only add warnings to the result. ImportMap traces the areas, names
 * them, writes them out as map set text and parses that text into the document. A background can
 * then be added, and WriteImportedMap passes the set and its tiles on for writing in one call;
 * until then the result is held in memory.
 */
#include "map/MapImport.h"

#include "map/BackgroundImport.h"
#include "map/RegionTrace.h"
#include "model/text/AnsiText.h"
#include "model/text/Errors.h"
#include "model/text/StagedFileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>

namespace {

QString ColourText(QRgb colour)
{
    // The mask drops the alpha byte and the padding keeps leading zeros: 0xFF00FF00 becomes
    // "00FF00".
    return QStringLiteral("%1").arg(colour & 0xffffffu, 6, 16, QLatin1Char('0')).toUpper();
}

// A names file is read as UTF-8 when it is that, else as Windows-1252 like the map set.
QString DecodeNames(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end of the data an error, not something held back
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // Asked only after the assignment above, since the decoding takes place when the result is
    // converted to a QString.
    if (utf8.hasError())
        text = AnsiToString(bytes);
    return text;
}

} // namespace

TZoneNames ParseZoneNames(QByteArrayView bytes, const QString &fileName)
{
    TZoneNames names;
    const QStringList lines = SplitLines(DecodeNames(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Blank lines are skipped but still counted, so the numbers in messages match the file.
        const int lineNumber = int(i) + 1;
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        auto refuse = [&](const char *field, const QString &reason) {
            return ELoadError(fileName, lineNumber, QString::fromLatin1(field),
                              reason + QStringLiteral("; nothing was written"));
        };
        const QString colourText = fields[0].trimmed();
        // The length is tested separately because toUInt would also accept shorter text such as
        // "FF".
        bool ok = colourText.size() == 6;
        const uint colour = ok ? colourText.toUInt(&ok, 16) : 0;
        // Checked before the colour result is used, so a line without enough separators is
        // reported as a malformed line and not as a bad colour.
        if (fields.size() < 3)
            throw refuse("line", QStringLiteral("'%1' is not RRGGBB;Name;Sea").arg(line));
        if (!ok)
            throw refuse("colour", QStringLiteral("'%1' is not a colour of six hexadecimal digits (RRGGBB)").arg(fields[0]));
        const QString sea = fields.back().trimmed();
        // A last field of 0 or 1 suggests a whole line whose name was split:
        // "FF0000;North;South;1" has four fields, and the message names "North;South". Other
        // surplus fields get the general message below.
        if (fields.size() > 3 && (sea == QLatin1String("0") || sea == QLatin1String("1")))
            throw refuse("name", QStringLiteral("the name '%1' holds \";\", which separates the fields of a zone")
                                     .arg(fields.mid(1, fields.size() - 2).join(QLatin1Char(';'))));
        if (fields.size() > 3)
            throw refuse("line", QStringLiteral("'%1' is not RRGGBB;Name;Sea").arg(line));
        if (sea != QLatin1String("0") && sea != QLatin1String("1"))
            throw refuse("sea", QStringLiteral("'%1' is neither 1 (sea) nor 0 (land)").arg(fields[2]));
        // The name is kept as written, outer spaces included; trimming serves only the test for
        // emptiness.
        const QString name = fields[1];
        if (name.trimmed().isEmpty())
            throw refuse("name", QStringLiteral("the name is empty"));
        // A character the encoding cannot hold does not survive the round trip, so the two strings
        // differ.
        if (AnsiToString(StringToAnsi(name)) != name)
            throw refuse("name", QStringLiteral("the name '%1' holds a character outside Windows-1252, which the map "
                                                "set file cannot hold").arg(name));
        const auto known = names.constFind(colour);
        if (known != names.constEnd())
            throw refuse("colour", QStringLiteral("the colour %1 is listed twice (first on line %2)")
                                       .arg(ColourText(colour)).arg(known->Line));
        // The key is the bare RRGGBB value without alpha bits, and ImportMap finds a name only
        // under an equal key.
        names.insert(colour, {name, sea == QLatin1String("1"), lineNumber});
    }
    return names;
}

TZoneNames ReadZoneNames(const QString &fileName)
{
    return ParseZoneNames(ReadFileBytes(fileName), fileName);
}

QImage ReadRegionsPicture(const QString &fileName)
{
    // This also refuses the path of a folder.
    if (!QFileInfo(fileName).isFile())
        throw EFileError(QStringLiteral("%1: the picture does not exist; nothing was written").arg(fileName));
    QImageReader reader(fileName);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw EFileError(QStringLiteral("%1: the picture cannot be read (%2); nothing was written")
                             .arg(fileName, reader.errorString()));
    return picture;
}

TImportedMap ImportMap(const QImage &regions, const TZoneNames &names, double tolerance)
{
    const TTracedRegions traced = TraceRegions(regions, tolerance);
    TImportedMap result;

    // Zone names: a colour's areas after its first are numbered on.
    QHash<QRgb, std::vector<int>> areasOf;
    // An area's index in traced.Areas ties everything together: it selects the name and sea flag
    // here and sets the order of the Zone lines below.
    std::vector<QString> zoneNames(traced.Areas.size());
    std::vector<bool> sea(traced.Areas.size(), false);
    for (size_t i = 0; i < traced.Areas.size(); ++i) {
        const QRgb colour = traced.Areas[i].Color;
        std::vector<int> &same = areasOf[colour];
        same.push_back(int(i));
        const auto named = names.constFind(colour);
        if (named == names.constEnd()) {
            // The number is the area's place among all areas, not among the unnamed ones: an
            // unnamed third area is "Zone 3" even if the first two have names. Unnamed areas stay
            // land.
            zoneNames[i] = QStringLiteral("Zone %1").arg(i + 1);
        } else {
            // The list already includes this area, so a size of 1 means the first; the second area
            // of "North" becomes "North 2".
            zoneNames[i] = same.size() == 1 ? named->Name : QStringLiteral("%1 %2").arg(named->Name).arg(same.size());
            sea[i] = named->IsSea;
        }
    }
    // A warning per colour in several areas, in the order of their first areas, naming a few.
    constexpr size_t kNamed = 5;
    // A second pass is needed because the number of areas of a colour is known only once all have
    // been grouped.
    for (size_t i = 0; i < traced.Areas.size(); ++i) {
        const std::vector<int> &same = areasOf[traced.Areas[i].Color];
        if (same.size() < 2 || same.front() != int(i))
            continue;
        QStringList pieces;
        for (size_t k = 0; k < std::min(same.size(), kNamed); ++k)
            pieces << QStringLiteral("\"%1\" at %2,%3").arg(zoneNames[size_t(same[k])])
                          .arg(traced.Areas[size_t(same[k])].FirstPixel.x()).arg(traced.Areas[size_t(same[k])].FirstPixel.y());
        // Seven areas list five by name and then "2 more".
        if (same.size() > kNamed)
            pieces << QStringLiteral("%1 more").arg(same.size() - kNamed);
        result.Warnings << QStringLiteral("The colour %1 forms %2 separate areas, which became the zones %3")
                               .arg(ColourText(traced.Areas[i].Color)).arg(same.size()).arg(pieces.join(QStringLiteral(", ")));
    }
    std::vector<std::pair<int, QRgb>> unused;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        if (!areasOf.contains(it.key()))
            unused.emplace_back(it->Line, it.key());
    // Hash order is arbitrary; sorting by line number gives the warnings in the order of the names
    // list.
    std::sort(unused.begin(), unused.end());
    for (const auto &[line, colour] : unused)
        result.Warnings << QStringLiteral("The colour %1 of \"%2\" (line %3 of the names) is not in the picture")
                               .arg(ColourText(colour), names.value(colour).Name).arg(line);

    // The lines as the map set file holds them, read back into the document at once.
    QString text;
    // A triangular sea zone reads "Zone=0,0,10,0,10,5;North;1;". Semicolons separate the fields,
    // which is why ParseZoneNames refuses names that contain one.
    for (size_t i = 0; i < traced.Areas.size(); ++i) {
        text += QStringLiteral("Zone=");
        const std::vector<QPoint> &outline = traced.Areas[i].Outline;
        for (size_t p = 0; p < outline.size(); ++p) {
            if (p > 0)
                text += QLatin1Char(',');
            text += QString::number(outline[p].x()) + QLatin1Char(',') + QString::number(outline[p].y());
        }
        text += QLatin1Char(';') + zoneNames[i] + QLatin1Char(';') + QLatin1Char(sea[i] ? '1' : '0')
              + QStringLiteral(";\r\n");
    }
    for (const auto &[a, b] : traced.Neighbours)
        text += QStringLiteral("Link=%1,%2\r\n").arg(a).arg(b);
    // Names from ParseZoneNames have passed the Windows-1252 round trip, so this conversion loses
    // none of their characters.
    result.Set = TMapSet::Parse(StringToAnsi(text));
    return result;
}

void AddBackground(TImportedMap &map, const QImage &picture, QSize mapSize, const QString &baseName, int tileSize,
                   bool dither)
{
    // A size mismatch is only a warning; the background is neither scaled nor refused here.
    if (picture.size() != mapSize)
        map.Warnings << QStringLiteral("The background is %1 x %2 pixels, the regions %3 x %4: the zones will not lie "
                                       "over the places they stand for")
                            .arg(picture.width()).arg(picture.height()).arg(mapSize.width()).arg(mapSize.height());
    // The lines added to the set and the tile files both come from this one reduction, so they
    // must be produced together.
    const TReducedBackground background = ReduceBackground(picture, baseName, tileSize, dither);
    AddBackgroundLines(map.Set, background);
    map.Tiles = BackgroundTileFiles(background);
}

QString WriteImportedMap(const TImportedMap &map, const QString &fileName)
{
    // The bytes of the set are made before WriteFilesSafely is called, so an exception here comes
    // before any file is written.
    QList<TFileToWrite> files{{fileName, CheckedMapSetBytes(map.Set, fileName), fileName + QStringLiteral(".bak")}};
    const QDir folder = QFileInfo(fileName).dir();
    // Tile names are resolved against the folder of the map set file, not the working directory.
    for (const auto &[name, bytes] : map.Tiles)
        files.append({folder.filePath(name), bytes, QString()});
    return WriteFilesSafely(files);
}
