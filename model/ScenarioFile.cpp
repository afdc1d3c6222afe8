// Reading a scenario file into the engine and applying its zone records to the map.
#include "model/BraskEngine.h"

#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct KeyValue
{
    QStringView key;
    QStringView value;
};

// Whether a line's key is `name`; the length is compared first, inline, as most keys differ in it.
bool KeyIs(QStringView key, QLatin1String name)
{
    return key.size() == name.size() && key == name;
}

KeyValue SplitKeyValue(const QString &line)
{
    // Keys are short: a plain scan finds the "=" sooner than the general search.
    const auto *data = reinterpret_cast<const char16_t *>(line.constData());
    const qsizetype n = line.size();
    for (qsizetype eq = 0; eq < n; ++eq)
        if (data[eq] == u'=')
            return {QStringView(data, eq), QStringView(data + eq + 1, n - eq - 1)};
    return {QStringView(line), QStringView()};
}

// The value of a line whose key is `key`, else a null view. The key is all before the
// first "=", or the whole line when it has none (its value is then empty).
QStringView ValueOfKey(const QString &line, QLatin1String key)
{
    const qsizetype n = key.size();
    if (line.size() < n)
        return QStringView();
    const QChar *data = line.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (data[i] != QLatin1Char(key[i]))
            return QStringView();
    if (line.size() == n)
        return QStringView(data + n, 0);
    if (data[n] != QLatin1Char('='))
        return QStringView();
    return QStringView(data + n + 1, line.size() - n - 1);
}

// The 1-based number of the first line whose key matches without regard to letter case; 0 when none.
int FirstLineOf(const QStringList &lines, QLatin1String key)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (SplitKeyValue(lines[i]).key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i + 1);
    return 0;
}

// Runs the handling of one line and turns its error into one that names file, line and field.
template <class F>
void AtLine(const QString &file, int line, QStringView key, F &&work)
{
    try {
        work();
    } catch (const EFieldError &e) {
        throw ELoadError(file, line, key.toString() + QStringLiteral(" ") + e.Field(), e.Message());
    } catch (const ELoadError &) {
        throw;
    } catch (const EBraskError &e) {
        throw ELoadError(file, line, key.toString(), e.Message());
    }
}

// Whether the key is one that reading takes in.
bool IsScenarioKey(QStringView key)
{
    for (const char *name : {"Description", "Date", "ImpulseRate", "MapSet"})
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *name : {"Alliance", "NationCount", "Nation", "Zone", "RandomEvent", "VictoryCondition",
                             "Reinforcement", "ResearchGroups", "EngineOptions", "Wrapping"})
        if (key == QLatin1String(name))
            return true;
    return false;
}

// A file of another kind (UTF-16 text, a picture) would read as an empty scenario, and a
// save would write one over it.
void RefuseOtherFiles(const QString &fileName, const QStringList &lines)
{
    bool known = false;
    for (const QString &line : lines) {
        if (line.contains(QChar(0)))
            throw EFileError(QStringLiteral("%1 is not a scenario file: it holds NUL bytes (UTF-16 text or a binary "
                                            "file?); scenario files are Windows-1252 text").arg(fileName));
        known = known || IsScenarioKey(SplitKeyValue(line).key);
    }
    if (!known)
        throw EFileError(QStringLiteral("%1 is not a scenario file: none of its lines is one a scenario has "
                                        "(Description=, MapSet=, Nation=, Zone= ...)").arg(fileName));
}

} // namespace

void TBraskEngine::SetScenarioFile(const QString &fileName)
{
    BeginRead(fileName);
    if (!QFileInfo(fileName).isFile())
        throw EFileError(QStringLiteral("File does not exist: ") + fileName);
    ReadTextLinesInto(fileName, m_scenarioLines);
    try {
        RefuseOtherFiles(fileName, m_scenarioLines);
    } catch (const EFileError &) {
        m_scenarioLines.clear();
        throw;
    }
    ReadScenarioLines();
}

void TBraskEngine::ReadScenarioText(const QString &fileName, const QStringList &lines)
{
    BeginRead(fileName);
    m_scenarioLines = lines;
    ReadScenarioLines();
}

template <class T>
void TBraskEngine::TSpareRecords<T>::Keep(TObjectList<T> &list)
{
    Items = list.TakeAll();
    std::reverse(Items.begin(), Items.end());
}

template <class T>
std::unique_ptr<T> TBraskEngine::TSpareRecords<T>::Take(TBraskEngine *engine)
{
    if (Items.empty())
        return std::make_unique<T>(engine);
    std::unique_ptr<T> item = std::move(Items.back());
    Items.pop_back();
    item->Engine = engine;
    return item;
}

// What every read starts with: an empty scenario of that file name.
void TBraskEngine::BeginRead(const QString &fileName)
{
    Reset();
    m_spareEvents.Keep(RandomEvents);
    m_spareConditions.Keep(VictoryConditions);
    m_spareReinforcements.Keep(Reinforcements);
    m_scenarioFile = fileName;
    m_majorPowerCount = 0;
}

void TBraskEngine::ReadScenarioLines()
{
    ZonesChanged();
    const QString &file = m_scenarioFile;
    // The first line of each of these keys, in any letter case, noted on the way.
    struct FirstOf
    {
        QLatin1String key;
        qsizetype line = -1;
    };
    FirstOf description{QLatin1String("Description")}, date{QLatin1String("Date")},
        rateLine{QLatin1String("ImpulseRate")};
    for (qsizetype i = 0; i < m_scenarioLines.size(); ++i) {
        const KeyValue kv = SplitKeyValue(m_scenarioLines[i]);
        const int lineNumber = int(i + 1);
        const QStringView key = kv.key;
        const QStringView value = kv.value;
        for (FirstOf *first : {&description, &date, &rateLine})
            if (first->line < 0 && key.size() == first->key.size() && key.compare(first->key, Qt::CaseInsensitive) == 0)
                first->line = i;
        if (KeyIs(key, QLatin1String("Alliance"))) {
            AddAlliance(value.toString());
        } else if (KeyIs(key, QLatin1String("NationCount"))) {
            AtLine(file, lineNumber, key, [&] { m_declaredNationCount = StrToInt(value); });
        } else if (KeyIs(key, QLatin1String("Nation"))) {
            AtLine(file, lineNumber, key, [&] {
                auto nation = std::make_shared<TNation>(this);
                nation->Decode(value);
                nation->SetIndex(NationCount());
                if (nation->MajorPower())
                    ++m_majorPowerCount;
                m_nations.push_back(std::move(nation));
            });
        } else if (KeyIs(key, QLatin1String("RandomEvent"))) {
            std::unique_ptr<TRandomEvent> event = m_spareEvents.Take(this);
            event->Decode(value);
            event->Index = int(RandomEvents.Count());
            event->Occurred = false;
            RandomEvents.Add(std::move(event));
        } else if (KeyIs(key, QLatin1String("VictoryCondition"))) {
            std::unique_ptr<TVictoryCondition> condition = m_spareConditions.Take(this);
            condition->Decode(value);
            VictoryConditions.Add(std::move(condition));
        } else if (KeyIs(key, QLatin1String("Reinforcement"))) {
            AtLine(file, lineNumber, key, [&] {
                std::unique_ptr<TReinforcement> reinforcement = m_spareReinforcements.Take(this);
                reinforcement->Decode(value);
                Reinforcements.Add(std::move(reinforcement));
            });
        } else if (KeyIs(key, QLatin1String("ResearchGroups"))) {
            QStringView rest = value;
            for (quint16 &threshold : ResearchThresholds())
                threshold = quint16(NextTokenInt(rest, QLatin1Char('#')));
        } else if (KeyIs(key, QLatin1String("EngineOptions"))) {
            m_options = 0;
            for (int k = 0; k < EngineOptionCount && k < value.size(); ++k)
                if (value[k] == QLatin1Char('1'))
                    m_options |= TEngineOptions(1u << k);
        } else if (KeyIs(key, QLatin1String("Wrapping"))) {
            QStringView rest = value;
            m_wrapsHorizontally = NextTokenBool(rest, QLatin1Char(','));
            m_wrapsVertically = NextTokenBool(rest, QLatin1Char(','));
        }
    }

    m_spareEvents.Items.clear();
    m_spareConditions.Items.clear();
    m_spareReinforcements.Items.clear();

    const auto valueOf = [this](const FirstOf &first) {
        return first.line < 0 ? QString() : SplitKeyValue(m_scenarioLines[first.line]).value.toString();
    };
    m_description = valueOf(description);

    // Blanks after the year would read it as no number, and the date as one in 1900.
    QString dateText = valueOf(date);
    while (dateText.endsWith(QLatin1Char(' ')))
        dateText.chop(1);
    if (!TryParseDate(dateText.isEmpty() ? QStringLiteral("11/1/1940") : dateText, m_startDate)) {
        m_messageLine = int(date.line + 1);
        if (OnMessage)
            OnMessage(QStringLiteral("Date \"%1\" is not a valid date").arg(dateText));
    }

    double rate = 1;
    if (rateLine.line < 0 || !TryStrToFloat(valueOf(rateLine), rate)
        || std::abs(rate) > double(std::numeric_limits<float>::max()))
        rate = 1;
    m_impulseRate = float(rate);

    // Members of one alliance are friends, of different alliances enemies. Entries a record
    // lists beyond the real nations are dropped, as if beyond the table.
    for (const std::shared_ptr<TNation> &a : m_nations) {
        a->DropStancesFrom(NationCount());
        a->TakeAllianceStances();
    }
}

void TBraskEngine::ReleaseRecordLines()
{
    m_scenarioLines.removeIf([](const QString &line) {
        const QStringView key = SplitKeyValue(line).key;
        return KeyIs(key, QLatin1String("Zone")) || KeyIs(key, QLatin1String("Nation"))
            || KeyIs(key, QLatin1String("RandomEvent")) || KeyIs(key, QLatin1String("VictoryCondition"))
            || KeyIs(key, QLatin1String("Reinforcement"));
    });
    m_scenarioLines.squeeze();
}

void TBraskEngine::ApplyZoneRecords()
{
    ZonesChanged();
    const QString &file = m_scenarioFile;
    std::vector<int> zoneLines(size_t(ZoneCount()), 0);
    // Whatever an earlier scenario left on the map is gone: zones this file does not name
    // keep the defaults.
    for (int j = 0; j < ZoneCount(); ++j)
        Zones(j)->ResetAll();
    // Without a map every zone record would be "not found": say once that the map is missing.
    const bool noMap = ZoneCount() == 0;
    bool mapReported = false;
    int nationLine = 0;
    for (qsizetype i = 0; i < m_scenarioLines.size(); ++i) {
        const QString &line = m_scenarioLines[i];
        const int lineNumber = int(i + 1);
        const QStringView zoneRecord = ValueOfKey(line, QLatin1String("Zone"));
        const QStringView nationRecord = zoneRecord.isNull() ? ValueOfKey(line, QLatin1String("Nation")) : QStringView();
        if (!zoneRecord.isNull() && noMap) {
            if (!mapReported) {
                mapReported = true;
                m_messageLine = FirstLineOf(m_scenarioLines, QLatin1String("MapSet"));
                if (OnMessage)
                    OnMessage(QStringLiteral("MapSet %1 is not loaded: the zone records were not applied").arg(MapSetName()));
            }
        } else if (!zoneRecord.isNull()) {
            QStringView record = zoneRecord;
            const QStringView name = NextToken(record, QLatin1Char(';'));
            const int position = m_surface->ZoneIndexByName(name.toString());
            if (position < 0) {
                m_messageLine = lineNumber;
                if (OnMessage)
                    OnMessage(QStringLiteral("Zone ") + name.toString() + QStringLiteral(" not found"));
                continue;
            }
            TBraskZone *zone = Zones(position);
            AtLine(file, lineNumber, u"Zone", [&] { zone->Decode(record); });
            zoneLines[size_t(position)] = lineNumber;
        } else if (!nationRecord.isNull()) {
            const int k = nationLine++;
            AtLine(file, lineNumber, u"Nation", [&] {
                Nations(k)->Decode(nationRecord);
                Nations(k)->DropStancesFrom(NationCount());
            });
        }
    }

    const int zones = ZoneCount();
    for (int j = 0; j < zones; ++j) {
        TBraskZone *zone = Zones(j);
        zone->SetZoneIndex(j);
        AtLine(file, zoneLines[size_t(j)], u"Zone border defenses", [&] {
            QStringView rest(zone->PendingBorderText);
            // Once the entries run out every further one reads as value 0 at position 0,
            // so one such pass stands for all that remain.
            bool passedEnd = false;
            for (int n = 0; n < zone->PendingBorderCount && !passedEnd; ++n) {
                passedEnd = rest.isEmpty();
                const int value = NextTokenInt(rest, QLatin1Char('#'));
                const int position = NextTokenInt(rest, QLatin1Char('#'));
                if (position >= 0)
                    zone->SetBorderDefense(Zones(position), value);
            }
            zone->PendingBorderCount = 0;
        });
    }

    for (const std::unique_ptr<TRandomEvent> &event : RandomEvents)
        event->Occurred = false;

    bool all = true;
    for (int i = 0; i < m_majorPowerCount && i < NationCount(); ++i)
        all = all && Nations(i)->RevealsAll();
    m_showAllDetails = all;
}
