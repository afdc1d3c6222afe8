/*
 * Turns the engine's scenario into text lines and a flags bitmap and writes both to the disk.
 * SaveScenario refuses unsuitable names, encodes and checks the text, builds the bitmap in memory,
 * and only then hands the bytes over for writing. All text forms come from one template,
 * EncodeScenarioInto, which fills any line holder that has Reserve, Text and EndLine. Encoding
 * renumbers the nations of the save set, so it changes engine objects, and owners and
 * reinforcements are written with those numbers. Problems are raised as exceptions.
 */
#include "model/ScenarioSave.h"

#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSaveGuard.h"
#include "model/text/StagedFileWrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// Nations are compared by pointer with those in the save set: one outside it has no place in the
// file, so an index written for it would point at a wrong nation or none. Zones without an owner
// pass. Problems are gathered first, so that one error names them all.
void CheckReadableBack(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    const QSet<const TNation *> saved(set.Nations.cbegin(), set.Nations.cend());
    QStringList problems;
    for (const TReinforcement *r : set.Reinforcements)
        if (const TNation *nation = r->Nation(); !nation || !saved.contains(nation))
            problems << QStringLiteral("reinforcement at %1 on impulse %2 has no nation").arg(r->ZoneName).arg(r->Impulse);
    for (int i = 0; i < engine.ZoneCount(); ++i) {
        const TBraskZone *zone = engine.Zones(i);
        if ((zone->Owner() && !saved.contains(zone->Owner()))
            || (zone->OriginalOwner() && !saved.contains(zone->OriginalOwner())))
            problems << QStringLiteral("zone %1 names a nation that is not saved").arg(zone->Name());
    }
    if (!problems.isEmpty())
        throw EBraskError(QStringLiteral("The scenario cannot be saved: ") + problems.join(QStringLiteral("; ")));
}

// Used when the save set brings no loader of its own. A bare name is looked up in the current
// working directory, and a flag that cannot be loaded ends the save before a file is written.
QImage DefaultLoadFlag(const QString &fileName)
{
    QImage image;
    if (!QFileInfo(fileName).isFile() || !image.load(fileName))
        throw EFileError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    return image;
}

// Nearest palette entry by squared distance in red, green and blue.
class NearestColor
{
public:
    // The palette is held by reference and results are cached, so it must outlive this object and
    // stay unchanged.
    explicit NearestColor(const QList<QRgb> &palette) : m_palette(palette) {}
    uchar operator()(QRgb colour)
    {
        // Alpha is forced to opaque so that colours differing only in alpha share one cache entry.
        colour |= 0xFF000000u;
        const auto it = m_cache.constFind(colour);
        if (it != m_cache.constEnd())
            return *it;
        int best = 0;
        qint64 bestDistance = -1;
        for (int i = 0; i < m_palette.size(); ++i) {
            const qint64 dr = qRed(colour) - qRed(m_palette[i]);
            const qint64 dg = qGreen(colour) - qGreen(m_palette[i]);
            const qint64 db = qBlue(colour) - qBlue(m_palette[i]);
            const qint64 distance = dr * dr + dg * dg + db * db;
            // A negative distance means no entry was looked at yet. The strict comparison lets the
            // lowest index win a tie, so black entries padded onto the end never replace an
            // earlier black.
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        m_cache.insert(colour, uchar(best));
        return uchar(best);
    }

private:
    const QList<QRgb> &m_palette;
    QHash<QRgb, uchar> m_cache;
};

// Only the first problem is spelled out: with four, its text is followed by "(and 3 more
// problems)".
void RaiseSaveProblems(const QList<TSaveProblem> &problems)
{
    if (problems.isEmpty())
        return;
    QString message = QStringLiteral("The scenario cannot be saved: ") + problems.first().Text();
    if (problems.size() > 1)
        message += QStringLiteral(" (and %1 more problems)").arg(problems.size() - 1);
    throw EBraskError(message);
}
} // namespace

TTextLines ScenarioSaveText(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    TTextLines lines = EncodeScenarioText(engine, set);
    // The check gets the very lines that would be written, so encoding has to come first.
    RaiseSaveProblems(FindSaveProblems(engine, set, lines));
    return lines;
}

QStringList ScenarioSaveLines(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    return ScenarioSaveText(engine, set).ToStringList();
}

namespace {

// Lines written straight into a list of strings, one string each, so that the list is made
// without the whole text standing in one buffer beside it first.
class TStringListLines
{
public:
    // The character estimate is ignored, as each line becomes a string of its own.
    void Reserve(qsizetype, qsizetype lines) { m_lines.reserve(lines); }
    QString &Text() { return m_line; }
    // The line is copied at its own length; the buffer it was written in is kept for the next.
    void EndLine()
    {
        // Building from pointer and length makes a real copy. A plain QString copy would share the
        // buffer, and the next line could not reuse it.
        m_lines.append(QString(m_line.constData(), m_line.size()));
        m_line.resize(0);
    }
    // Moves the list out, so this must be the last call.
    QStringList Take() { return std::move(m_lines); }

private:
    QString m_line;
    QStringList m_lines;
};

template <class TLines>
void EncodeScenarioInto(TBraskEngine &engine, const TScenarioSaveSet &set, TLines &lines)
{
    // Owners are written as their nation's place in the file.
    for (qsizetype p = 0; p < set.Nations.size(); ++p)
        set.Nations[p]->SetIndex(int(p));
    // Runs before the first line is made: otherwise a reinforcement without a nation would raise
    // on its own in EncodeTo, and the other problems would go unnamed.
    CheckReadableBack(engine, set);

    const qsizetype records = set.RandomEvents.size() + set.VictoryConditions.size() + set.Reinforcements.size();
    // An estimate of characters and lines. With 2 alliances, 3 nations, 100 zones and 20 records
    // it is 768 + 9600 + 1280 + 1024 = 12672 characters and 135 lines; the 10 extra lines cover
    // the eight single ones such as Date and Wrapping.
    lines.Reserve(256 * set.Nations.size() + 96 * engine.ZoneCount() + 64 * records + 1024,
                  set.Alliances.size() + set.Nations.size() + engine.ZoneCount() + records + 10);
    const auto add = [&lines](QLatin1String key, QStringView value) {
        lines.Text() += key;
        lines.Text() += value;
        lines.EndLine();
    };
    add(QLatin1String("Description="), engine.Description());
    add(QLatin1String("Date="), FormatDateTime(QStringLiteral("mm/dd/yyyy"), engine.StartDate()));
    add(QLatin1String("ImpulseRate="), FloatToStr(double(engine.ImpulseRate())));
    // The folder is dropped here. SaveScenario has already refused a name that holds one, but the
    // Encode functions do not check that.
    add(QLatin1String("MapSet="), QFileInfo(set.MapSetFile).fileName());
    for (const QString &alliance : set.Alliances)
        add(QLatin1String("Alliance="), alliance);
    add(QLatin1String("NationCount="), QString::number(set.Nations.size()));
    const std::vector<int> offReadAlliance = engine.NationsOffTheirReadAlliance();
    // Nation lines must come before the reinforcements, whose nation index is resolved as soon as
    // the line is read.
    for (const TNation *nation : set.Nations)
        add(QLatin1String("Nation="), nation->Encode(offReadAlliance));
    for (int i = 0; i < engine.ZoneCount(); ++i) {
        const TBraskZone *zone = engine.Zones(i);
        lines.Text() += QLatin1String("Zone=");
        // The reader takes the name up to the first ";" and gives the rest to the zone's Decode.
        lines.Text() += zone->Name();
        lines.Text() += QLatin1Char(';');
        zone->EncodeTo(lines.Text());
        lines.EndLine();
    }
    // Works for all three lists because each record type has an EncodeTo that appends to the text.
    const auto addRecords = [&lines](QLatin1String key, const auto &list) {
        for (const auto *record : list) {
            lines.Text() += key;
            record->EncodeTo(lines.Text());
            lines.EndLine();
        }
    };
    addRecords(QLatin1String("RandomEvent="), set.RandomEvents);
    addRecords(QLatin1String("VictoryCondition="), set.VictoryConditions);
    addRecords(QLatin1String("Reinforcement="), set.Reinforcements);
    QString research;
    // A cell that is no number is saved as 100: "120" and "x" give "120#100#".
    for (const QString &cell : set.ResearchCells)
        research += QString::number(StrToIntDef(cell, 100)) + QLatin1Char('#');
    add(QLatin1String("ResearchGroups="), research);
    QString options;
    // The character at position k stands for option k, the order in which ReadScenarioLines sets
    // the bits.
    for (int bit = 0; bit < EngineOptionCount; ++bit)
        options += HasOption(engine.Options(), TEngineOption(bit)) ? QLatin1Char('1') : QLatin1Char('0');
    add(QLatin1String("EngineOptions="), options);
    add(QLatin1String("Wrapping="), Tokenize({set.WrapsHorizontally, set.WrapsVertically}, QStringLiteral(",")));
}

} // namespace

// Unlike ScenarioSaveLines, this does not run FindSaveProblems; only the nation references are
// checked. The nations are renumbered all the same.
QStringList EncodeScenarioLines(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    TStringListLines lines;
    EncodeScenarioInto(engine, set, lines);
    return lines.Take();
}

TTextLines EncodeScenarioText(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    TTextLines lines;
    EncodeScenarioInto(engine, set, lines);
    return lines;
}

TAnsiLines EncodeScenarioAnsiLines(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    TAnsiLines lines;
    EncodeScenarioInto(engine, set, lines);
    return lines;
}

// Cuts at the first dot of the file name, not the last: "maps/east.1940.brkscen" gives the stem
// "east" and so "maps/eastFlags.bmp". The folder is cut from the given text, so a relative path
// stays relative.
QString FlagsFileName(const QString &scenarioFile)
{
    const QFileInfo info(scenarioFile);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString folder = scenarioFile.left(scenarioFile.size() - name.size());
    return folder + stem + QStringLiteral("Flags.bmp");
}

// The full name is kept, so "east.1940.brkscen" and "east.brkscen" have separate backups even
// though they share a flags bitmap.
QString BackupFileName(const QString &scenarioFile)
{
    return scenarioFile + QStringLiteral(".bak");
}

// The bitmap is a strip of cells 32 wide and 19 high, with nation i's flag starting at column 32 *
// i: three nations give 96 by 19.
QImage BuildFlagsBitmap(const TBraskEngine &engine, const TScenarioSaveSet &set)
{
    QList<QRgb> palette = set.Palette;
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));
    const int nations = engine.NationCount();
    // An image needs a width; a scenario without nations gets one blank cell.
    QImage flags(std::max(1, 32 * nations), 19, QImage::Format_Indexed8);
    flags.setColorTable(palette);
    NearestColor nearest(palette);
    // White stays wherever no flag is drawn: for a nation without a flag file, and beside or below
    // a flag smaller than its cell.
    flags.fill(nearest(qRgb(255, 255, 255)));
    const auto load = set.LoadFlag ? set.LoadFlag : DefaultLoadFlag;
    for (int i = 0; i < nations; ++i) {
        const QString &flagFile = engine.Nations(i)->FlagFile();
        if (flagFile.isEmpty())
            continue;
        // A name with a folder only costs the nation its flag and raises a message; the save goes
        // on.
        if (!IsBareFileName(flagFile)) {
            if (set.OnMessage)
                set.OnMessage(QStringLiteral("Flag file %1 of %2 is not a bare file name and was not read")
                                  .arg(flagFile, engine.Nations(i)->Name()));
            continue;
        }
        // In this format each pixel is one QRgb, which the cast of the scan line below relies on.
        const QImage flag = load(flagFile).convertToFormat(QImage::Format_RGB32);
        // Flags are clipped, not scaled. The limit is the room left in the strip, so no write
        // passes the end of a row: for the last of three nations it is 96 - 64 = 32 columns.
        const int width = std::min(flag.width(), flags.width() - 32 * i);
        const int height = std::min(flag.height(), 19);
        for (int y = 0; y < height; ++y) {
            const QRgb *source = reinterpret_cast<const QRgb *>(flag.constScanLine(y));
            // An indexed image has one byte per pixel, so the column can be added directly to the
            // row pointer.
            uchar *target = flags.scanLine(y) + 32 * i;
            for (int x = 0; x < width; ++x)
                target[x] = nearest(source[x]);
        }
    }
    return flags;
}


namespace {

// Another extension stays on the name, so its dot counts as one within the name in
// RefuseUnsavableNames.
QString WithoutExtension(const QString &name)
{
    static const QLatin1String extension(".brkscen");
    return name.endsWith(extension, Qt::CaseInsensitive) ? name.left(name.size() - extension.size()) : name;
}

// Names that would make a save lose or break something, refused before anything is made.
void RefuseUnsavableNames(const TScenarioSaveSet &set)
{
    // The file names the map set by file name alone: one in another folder would not load.
    if (!set.MapSetFile.isEmpty() && !IsBareFileName(set.MapSetFile))
        throw EBraskError(QStringLiteral("The scenario cannot be saved: the map set name \"%1\" holds a folder, but a scenario "
                                         "names its map set by file name alone, so the map set must lie in the scenario's folder.")
                              .arg(set.MapSetFile));
    // The flags bitmap is named after the scenario up to the first ".": a dotted name may
    // share it with another scenario, whose flags the save would overwrite.
    const QFileInfo info(set.ScenarioFile);
    const QString name = info.fileName();
    const QString base = WithoutExtension(name);
    if (!base.contains(QLatin1Char('.')))
        return;
    // Made from the name without its folder, because the directory listing below also gives bare
    // names and the two results are compared.
    const QString flags = FlagsFileName(name);
    const QStringList others = info.absoluteDir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &other : others) {
        // The scenario's own file is passed over, or saving it a second time would be refused.
        if (other == name || !other.endsWith(QLatin1String(".brkscen"), Qt::CaseInsensitive) || FlagsFileName(other) != flags)
            continue;
        QString suggestion = base;
        suggestion.replace(QLatin1Char('.'), QLatin1Char('_'));
        throw EBraskError(QStringLiteral("The scenario cannot be saved as \"%1\": its flags bitmap \"%2\" is that of the scenario \"%3\" "
                                         "in the same folder, because a flags bitmap is named after the scenario's name up to its "
                                         "first \".\". Save it under a name without the dot, such as \"%4\".")
                              .arg(name, flags, other, suggestion + QStringLiteral(".brkscen")));
    }
}

// Whether the file holds exactly these bytes: an unchanged flags bitmap is not written again.
bool FileHoldsBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // Any failure here answers false, so the bitmap is simply written again. Comparing sizes first
    // avoids reading a file that cannot match.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    return file.readAll() == bytes;
}

} // namespace

QString SaveScenario(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    // Everything the save writes is made and checked first; the files then go to the disk
    // together, all or nothing.
    RefuseUnsavableNames(set);
    const TTextLines lines = ScenarioSaveText(engine, set);
    const QImage flags = BuildFlagsBitmap(engine, set);
    const QString flagsFile = FlagsFileName(set.ScenarioFile);
    QByteArray flagsBytes;
    QBuffer buffer(&flagsBytes);
    // Encoding into memory means that a failure here leaves the files on the disk untouched.
    if (!buffer.open(QIODevice::WriteOnly) || !flags.save(&buffer, "BMP"))
        throw EFileError(QStringLiteral("Cannot write file \"%1\": the bitmap could not be encoded").arg(flagsFile));
    QList<TFileToWrite> files{{set.ScenarioFile, lines.AnsiFileBytes(), BackupFileName(set.ScenarioFile)}};
    // The bitmap joins the list only when its bytes differ from those on the disk; the scenario
    // itself is always written.
    if (!FileHoldsBytes(flagsFile, flagsBytes))
        files.append({flagsFile, flagsBytes, QString()});
    const QString warning = WriteFilesSafely(files, set.WriteBytes);
    // A warning does not stop the save from being reported as done, and without a message handler
    // it is dropped.
    if (!warning.isEmpty() && set.OnMessage)
        set.OnMessage(warning);
    return QStringLiteral("Scenario ") + set.ScenarioFile + QStringLiteral(" saved");
}
