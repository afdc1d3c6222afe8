#include "model/ScenarioSave.h"

#include "map/ZoneGraph.h"
#include "model/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSaveGuard.h"
#include "model/StagedFileWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <new>
#include <thread>
#include <vector>

namespace {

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
    explicit NearestColor(const QList<QRgb> &palette) : m_palette(palette) {}
    uchar operator()(QRgb colour)
    {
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
    RaiseSaveProblems(FindSaveProblems(engine, set, lines));
    return lines;
}

QStringList ScenarioSaveLines(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    return ScenarioSaveText(engine, set).ToStringList();
}

QStringList EncodeScenarioLines(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    return EncodeScenarioText(engine, set).ToStringList();
}

namespace {

// A scenario's lines in parts: those before the records, the records in chunks, those after;
// and when asked for, the bytes of its file in the same pieces.
struct TEncodedScenario
{
    TTextLines Head;
    std::vector<TTextLines> Parts;
    TTextLines Tail;
    QList<QByteArray> FileBytes;

    // Every line, in the file's order, viewing the parts.
    QList<QStringView> Lines() const
    {
        qsizetype count = Head.Count() + Tail.Count();
        for (const TTextLines &part : Parts)
            count += part.Count();
        QList<QStringView> lines;
        lines.reserve(count);
        const auto add = [&lines](const TTextLines &part) {
            for (qsizetype i = 0; i < part.Count(); ++i)
                lines.append(part.Line(i));
        };
        add(Head);
        for (const TTextLines &part : Parts)
            add(part);
        add(Tail);
        return lines;
    }

    TTextLines Joined() const
    {
        TTextLines lines;
        qsizetype characters = Head.Text().size() + Tail.Text().size(), count = Head.Count() + Tail.Count();
        for (const TTextLines &part : Parts) {
            characters += part.Text().size();
            count += part.Count();
        }
        lines.Reserve(characters, count);
        lines.AppendLines(Head);
        for (const TTextLines &part : Parts)
            lines.AppendLines(part);
        lines.AppendLines(Tail);
        return lines;
    }
};

// Each chunk of records is turned into file bytes on the thread that encoded it.
TEncodedScenario EncodeScenario(TBraskEngine &engine, const TScenarioSaveSet &set, bool withFileBytes)
{
    // Owners are written as their nation's place in the file.
    for (qsizetype p = 0; p < set.Nations.size(); ++p)
        set.Nations[p]->SetIndex(int(p));
    // The nations and the records are encoded in chunks, each into a text of its own, and put
    // together in the file's order at the end. On a large scenario a second thread takes
    // chunks too, from the start: the one checking the scenario joins in once it is done.
    constexpr qsizetype kChunk = 1000;
    std::vector<std::function<void(TTextLines &)>> chunks;
    const auto addChunks = [&](qsizetype count, qsizetype charactersEach, auto encodeOne) {
        for (qsizetype begin = 0; begin < count; begin += kChunk)
            chunks.push_back([=](TTextLines &out) {
                const qsizetype end = std::min(count, begin + kChunk);
                out.Reserve(charactersEach * (end - begin), end - begin);
                for (qsizetype i = begin; i < end; ++i) {
                    encodeOne(out.Text(), i);
                    out.EndLine();
                }
            });
    };
    const std::vector<int> offReadAlliance = engine.NationsOffTheirReadAlliance();
    addChunks(set.Nations.size(), 256, [&set, &offReadAlliance](QString &out, qsizetype i) {
        out += QLatin1String("Nation=");
        out += set.Nations[i]->Encode(offReadAlliance);
    });
    const size_t zonesBegin = chunks.size();
    addChunks(engine.ZoneCount(), 96, [&engine](QString &out, qsizetype i) {
        const TBraskZone *zone = engine.Zones(int(i));
        out += QLatin1String("Zone=");
        out += zone->Name();
        out += QLatin1Char(';');
        zone->EncodeTo(out);
    });
    const size_t zonesEnd = chunks.size();
    const auto addRecords = [&](QLatin1String key, const auto &records) {
        addChunks(records.size(), 64, [key, &records](QString &out, qsizetype i) {
            out += key;
            records[i]->EncodeTo(out);
        });
    };
    addRecords(QLatin1String("RandomEvent="), set.RandomEvents);
    addRecords(QLatin1String("VictoryCondition="), set.VictoryConditions);
    addRecords(QLatin1String("Reinforcement="), set.Reinforcements);

    TEncodedScenario encoded;
    std::vector<TTextLines> &parts = encoded.Parts;
    parts.resize(chunks.size());
    std::vector<QByteArray> partBytes(withFileBytes ? chunks.size() : 0);
    std::vector<std::exception_ptr> failures(chunks.size());
    // The calling thread starts with the zones, which it reads and writes again in every load,
    // and the second thread with the other records: each then shares what is left of the
    // other's. Zones encoded on the other core made the save and the next load slower.
    std::vector<size_t> zoneWork, otherWork;
    for (size_t c = 0; c < chunks.size(); ++c)
        (c >= zonesBegin && c < zonesEnd ? zoneWork : otherWork).push_back(c);
    std::atomic<size_t> nextZone{0}, nextOther{0};
    const auto encodeFrom = [&](const std::vector<size_t> &work, std::atomic<size_t> &next) {
        for (size_t k; (k = next.fetch_add(1)) < work.size();) {
            const size_t c = work[k];
            try {
                chunks[c](parts[c]);
                if (withFileBytes)
                    partBytes[c] = parts[c].AnsiFileBytes();
            } catch (...) {
                failures[c] = std::current_exception();
            }
        }
    };
    constexpr qsizetype kRecordsWorthAThread = 2000;
    const qsizetype records = set.Nations.size() + engine.ZoneCount() + set.RandomEvents.size()
                            + set.VictoryConditions.size() + set.Reinforcements.size();
    {
        std::jthread helper;
        if (records >= kRecordsWorthAThread)
            helper = std::jthread([&] {
                encodeFrom(otherWork, nextOther);
                encodeFrom(zoneWork, nextZone);
            });
        try {
            CheckReadableBack(engine, set);
        } catch (...) {
            nextZone = zoneWork.size(); // the helper takes no further chunk
            nextOther = otherWork.size();
            throw;
        }
        encodeFrom(zoneWork, nextZone);
        encodeFrom(otherWork, nextOther);
    }
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);

    const auto add = [](TTextLines &lines, QLatin1String key, QStringView value) {
        lines.Text() += key;
        lines.Text() += value;
        lines.EndLine();
    };
    TTextLines &head = encoded.Head;
    add(head, QLatin1String("Description="), engine.Description());
    add(head, QLatin1String("Date="), FormatDateTime(QStringLiteral("mm/dd/yyyy"), engine.StartDate()));
    add(head, QLatin1String("ImpulseRate="), FloatToStr(double(engine.ImpulseRate())));
    add(head, QLatin1String("MapSet="), QFileInfo(set.MapSetFile).fileName());
    for (const QString &alliance : set.Alliances)
        add(head, QLatin1String("Alliance="), alliance);
    add(head, QLatin1String("NationCount="), QString::number(set.Nations.size()));
    TTextLines &tail = encoded.Tail;
    QString research;
    for (const QString &cell : set.ResearchCells)
        research += QString::number(StrToIntDef(cell, 100)) + QLatin1Char('#');
    add(tail, QLatin1String("ResearchGroups="), research);
    QString options;
    for (int bit = 0; bit < EngineOptionCount; ++bit)
        options += HasOption(engine.Options(), TEngineOption(bit)) ? QLatin1Char('1') : QLatin1Char('0');
    add(tail, QLatin1String("EngineOptions="), options);
    add(tail, QLatin1String("Wrapping="), Tokenize({set.WrapsHorizontally, set.WrapsVertically}, QStringLiteral(",")));
    if (withFileBytes) {
        // The lines before and after the records are few: they are turned into bytes here.
        encoded.FileBytes.append(head.AnsiFileBytes());
        for (QByteArray &bytes : partBytes)
            encoded.FileBytes.append(std::move(bytes));
        encoded.FileBytes.append(tail.AnsiFileBytes());
    }
    return encoded;
}

} // namespace

TTextLines EncodeScenarioText(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    return EncodeScenario(engine, set, false).Joined();
}

QString FlagsFileName(const QString &scenarioFile)
{
    const QFileInfo info(scenarioFile);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString folder = scenarioFile.left(scenarioFile.size() - name.size());
    return folder + stem + QStringLiteral("Flags.bmp");
}

QString BackupFileName(const QString &scenarioFile)
{
    return scenarioFile + QStringLiteral(".bak");
}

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
    flags.fill(nearest(qRgb(255, 255, 255)));
    const auto load = set.LoadFlag ? set.LoadFlag : DefaultLoadFlag;
    for (int i = 0; i < nations; ++i) {
        const QString &flagFile = engine.Nations(i)->FlagFile();
        if (flagFile.isEmpty())
            continue;
        if (!IsBareFileName(flagFile)) {
            if (set.OnMessage)
                set.OnMessage(QStringLiteral("Flag file %1 of %2 is not a bare file name and was not read")
                                  .arg(flagFile, engine.Nations(i)->Name()));
            continue;
        }
        const QImage flag = load(flagFile).convertToFormat(QImage::Format_RGB32);
        const int width = std::min(flag.width(), flags.width() - 32 * i);
        const int height = std::min(flag.height(), 19);
        for (int y = 0; y < height; ++y) {
            const QRgb *source = reinterpret_cast<const QRgb *>(flag.constScanLine(y));
            uchar *target = flags.scanLine(y) + 32 * i;
            for (int x = 0; x < width; ++x)
                target[x] = nearest(source[x]);
        }
    }
    return flags;
}

namespace {
// Whether the file holds exactly these bytes: an unchanged flags bitmap is not written again,
// which spares a save the wait for a second file to reach the disk.
bool FileHoldsBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    return file.readAll() == bytes;
}
} // namespace

QString SaveScenario(TBraskEngine &engine, const TScenarioSaveSet &set)
{
    // The new file is written and synced to the disk while the lines are checked; it takes the
    // scenario's name only once they have passed, and is thrown away otherwise. The temporary
    // file is made while the scenario is encoded; the check reads the encoded parts where
    // they stand.
    TEncodedScenario encoded;
    TStagedFileWrite write(set.ScenarioFile);
    QString writeError;
    std::promise<void> encodedReady;
    // Declared after what it uses, so that it is joined before they go when the encoding or
    // the check throws; the uncommitted file is then thrown away with `write`.
    std::jthread writer([&, ready = encodedReady.get_future()]() mutable {
        try {
            writeError = write.Open();
            ready.get(); // raises what the encoding raised
            if (writeError.isEmpty())
                writeError = write.Stage(encoded.FileBytes);
        } catch (const std::bad_alloc &) {
            write.Cancel();
            writeError = QStringLiteral("Cannot write file \"%1\": out of memory").arg(set.ScenarioFile);
        } catch (...) {
            write.Cancel();
            writeError = QStringLiteral("Cannot write file \"%1\": the bytes could not be written").arg(set.ScenarioFile);
        }
    });
    try {
        encoded = EncodeScenario(engine, set, true);
    } catch (...) {
        encodedReady.set_exception(std::current_exception());
        throw;
    }
    encodedReady.set_value();
    const QList<TSaveProblem> problems = FindSaveProblems(engine, set, encoded.Lines());
    writer.join();
    if (!problems.isEmpty())
        write.Cancel();
    RaiseSaveProblems(problems);
    if (!writeError.isEmpty())
        throw EFileError(writeError);
    const QString warning = write.Commit(BackupFileName(set.ScenarioFile));
    if (!warning.isEmpty() && set.OnMessage)
        set.OnMessage(warning);
    const QImage flags = BuildFlagsBitmap(engine, set);
    const QString flagsFile = FlagsFileName(set.ScenarioFile);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !flags.save(&buffer, "BMP"))
        throw EFileError(QStringLiteral("Cannot write file \"%1\": the bitmap could not be encoded").arg(flagsFile));
    if (!FileHoldsBytes(flagsFile, bytes))
        WriteFileBytes(flagsFile, bytes);
    return QStringLiteral("Scenario ") + set.ScenarioFile + QStringLiteral(" saved");
}
