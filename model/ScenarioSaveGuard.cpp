#include "model/ScenarioSaveGuard.h"

#include "map/ZoneGraph.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/text/FieldText.h"
#include "model/ScenarioRecords.h"
#include "model/ScenarioSave.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

QString TSaveProblem::Text() const
{
    QString text = Record;
    if (!Field.isEmpty())
        text += QStringLiteral(", ") + Field;
    return text + QStringLiteral(": ") + Message;
}

namespace {

bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || a == b; // 0 and -0 read back alike
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Records from Begin to before End of one kind, and what comparing them found.
struct TCompareChunk
{
    enum TKind { Zones, Events, Conditions, Reinforcements };
    TCompareChunk(TKind kind, int begin, int end) : Kind(kind), Begin(begin), End(end) {}
    TKind Kind;
    int Begin;
    int End;
    QList<TSaveProblem> Problems;
    QList<TSaveProblem> Texts; // texts the records' fields cannot hold
    std::optional<TSaveProblem> Unreadable; // a line the loader would refuse
};

// One record of each kind that lines are read into.
struct TScratchRecords
{
    explicit TScratchRecords(TBraskEngine &engine)
        : Zone(&engine, QString(), nullptr), Event(&engine), Condition(&engine), Reinforcement(&engine)
    {
    }
    TBraskZone Zone;
    TRandomEvent Event;
    TVictoryCondition Condition;
    TReinforcement Reinforcement;
};

// Line i (0-based) of the lines about to be written; a line that is not kept as UTF-16 text
// is read into the string given, which the view then shows until it is used again.
using TLineAt = std::function<QStringView(qsizetype i, QString &text)>;

class Guard
{
public:
    Guard(TBraskEngine &engine, const TScenarioSaveSet &set, qsizetype lineCount, TLineAt lineAt)
        : m_engine(engine), m_set(set), m_line(std::move(lineAt))
    {
        // Records of one kind stand together: the list of a key is looked up once per run.
        QList<int> *current = nullptr;
        QStringView currentKey;
        QString text;
        for (qsizetype i = 0; i < lineCount; ++i) {
            const QStringView line = m_line(i, text);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QStringView key = eq < 0 ? line : line.left(eq);
            if (!current || key != currentKey) {
                auto it = m_lineOf.find(key);
                if (it == m_lineOf.end()) {
                    m_keys.append(key.toString());
                    it = m_lineOf.insert(m_keys.last(), {});
                }
                current = &*it;
                currentKey = it.key();
            }
            current->append(int(i + 1));
        }
    }

    QList<TSaveProblem> Run()
    {
        CheckMap();
        QList<TSaveProblem> first = std::exchange(m_problems, {});
        CheckMajorPowers();
        CheckNumbers();
        QList<TSaveProblem> numbers = std::exchange(m_problems, {});
        // The reading back counts only when nothing before it found a problem. It checks the
        // records' texts beside comparing them, while each record is at hand; when it does not
        // get through every record without a problem, the texts are checked here instead.
        QList<TSaveProblem> texts;
        bool textsChecked = false;
        std::exception_ptr readBackFailure;
        if (first.isEmpty() && numbers.isEmpty()) {
            try {
                textsChecked = ReadBack(texts);
            } catch (...) {
                readBackFailure = std::current_exception();
            }
        }
        if (!textsChecked) {
            texts.clear();
            CheckTexts(texts);
        }
        // A text that splits its record's fields may make the reading back fail: that failure
        // counts only when the texts are all right.
        first += texts;
        first += numbers;
        if (!first.isEmpty())
            return first;
        if (readBackFailure)
            std::rethrow_exception(readBackFailure);
        return m_problems;
    }

private:
    int LineOf(const QString &key, int occurrence = 0) const
    {
        const auto it = m_lineOf.constFind(QStringView(key));
        return it != m_lineOf.constEnd() && occurrence < it->size() ? (*it)[occurrence] : 0;
    }

    void Add(const QString &record, const QString &field, const QString &message, int line)
    {
        m_problems.append({record, field, message, line});
    }

    // `record` names the record; it is only called when there is a problem, since names such
    // as a victory condition's description cost more to build than the check itself.
    template <class RecordName>
    static void Text(QList<TSaveProblem> &out, const RecordName &record, const char *field, const QString &text,
                     QStringView separators, int line)
    {
        if (!HasForbiddenCharacter(text, separators))
            return;
        const QString fieldName = QString::fromLatin1(field);
        const QString problem = FieldTextProblem(fieldName, text, separators);
        out.append({RecordText(record), fieldName, problem.mid(fieldName.size() + 1), line});
    }
    static QString RecordText(const QString &record) { return record; }
    template <class F>
    static QString RecordText(const F &record) { return record(); }

    // A quick look for any character that may not stand in the field; FieldTextProblem,
    // which names the character, has the last word. Every separator is one character, and
    // printable ASCII characters that are not it, the most of every text, pass. The loop has
    // no early exit, so that the compiler runs it on many characters at once.
    static bool HasForbiddenCharacter(const QString &text, QStringView separators)
    {
        Q_ASSERT(separators.size() <= 1);
        const char16_t separator = separators.isEmpty() ? u'\0' : separators.front().unicode();
        const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
        bool suspect = false;
        for (qsizetype i = 0, n = text.size(); i < n; ++i) {
            const char16_t u = data[i];
            // Below a blank, the control characters 127 to 159, beyond Latin-1, the separator.
            suspect |= ((char16_t(u - 0x20) >= 0x5F) & ((u < 0xA0) | (u > 0xFF))) | (u == separator);
        }
        return suspect && !FieldTextProblem(QString(), text, separators).isEmpty();
    }

    static QString NationRecord(const TNation *n) { return QStringLiteral("Nation ") + n->Name(); }
    static QString EventRecord(const TRandomEvent *e) { return QStringLiteral("Random event ") + e->Title; }
    static QString ConditionRecord(const TVictoryCondition *c) { return QStringLiteral("Victory condition ") + c->Describe(); }
    static QString ReinforcementRecord(const TReinforcement *r) { return QStringLiteral("Reinforcement ") + r->Describe(); }

    void CheckMap()
    {
        if (m_engine.ZoneCount() > 0)
            return;
        for (const QString &line : m_engine.ScenarioLines())
            if (line.startsWith(QLatin1String("Zone="))) {
                Add(QStringLiteral("MapSet ") + m_engine.MapSetName(), QString(),
                    QStringLiteral("the map set is not loaded, so saving would drop every zone record"), LineOf(QStringLiteral("MapSet")));
                return;
            }
    }

    // Every text, in the file's order.
    void CheckTexts(QList<TSaveProblem> &out) const
    {
        CheckGeneralTexts(out);
        const QList<int> zoneLines = m_lineOf.value(u"Zone");
        for (int j = 0; j < m_engine.ZoneCount(); ++j)
            CheckZoneText(j, zoneLines.value(j), out);
        const QList<int> eventLines = m_lineOf.value(u"RandomEvent");
        for (qsizetype i = 0; i < m_set.RandomEvents.size(); ++i)
            CheckEventTexts(i, eventLines.value(i), out);
        const QList<int> conditionLines = m_lineOf.value(u"VictoryCondition");
        for (qsizetype i = 0; i < m_set.VictoryConditions.size(); ++i)
            CheckConditionTexts(i, conditionLines.value(i), out);
        const QList<int> reinforcementLines = m_lineOf.value(u"Reinforcement");
        for (qsizetype i = 0; i < m_set.Reinforcements.size(); ++i)
            CheckReinforcementText(i, reinforcementLines.value(i), out);
    }

    // The texts of the general lines, the alliances and the nations.
    void CheckGeneralTexts(QList<TSaveProblem> &out) const
    {
        using namespace RecordSeparators;
        const QString general = QStringLiteral("General");
        Text(out, general, "Description", m_engine.Description(), Line, LineOf(QStringLiteral("Description")));
        Text(out, general, "MapSet", m_set.MapSetFile, Line, LineOf(QStringLiteral("MapSet")));
        for (qsizetype i = 0; i < m_set.Alliances.size(); ++i) {
            const QString &name = m_set.Alliances[i];
            Text(out, [&] { return QStringLiteral("Alliance ") + name; }, "Name", name, Nation, LineOf(QStringLiteral("Alliance"), int(i)));
        }
        for (qsizetype i = 0; i < m_set.Nations.size(); ++i) {
            const TNation *n = m_set.Nations[i];
            const int line = LineOf(QStringLiteral("Nation"), int(i));
            const auto record = [n] { return NationRecord(n); };
            Text(out, record, "Name", n->Name(), Nation, line);
            Text(out, record, "Alliance", n->Alliance(), Nation, line);
            Text(out, record, "Possessive", n->Possessive(), Nation, line);
            Text(out, record, "Flag file", n->FlagFile(), Nation, line);
            Text(out, record, "Default AI", n->AIScript(), Nation, line);
        }
    }

    // The texts of one record each, which stands on `line`. They read the engine and the
    // records, and write only `out`.
    void CheckZoneText(int j, int line, QList<TSaveProblem> &out) const
    {
        const QString &name = m_engine.Zones(j)->Name();
        Text(out, [&] { return QStringLiteral("Zone ") + name; }, "Name", name, RecordSeparators::Zone, line);
    }

    void CheckEventTexts(qsizetype i, int line, QList<TSaveProblem> &out) const
    {
        using RecordSeparators::RandomEvent;
        const TRandomEvent *e = m_set.RandomEvents[i];
        const auto record = [e] { return EventRecord(e); };
        Text(out, record, "Title", e->Title, RandomEvent, line);
        Text(out, record, "Description", e->Description, RandomEvent, line);
        Text(out, record, "Picture", e->PictureFile, RandomEvent, line);
        Text(out, record, "Trigger target", e->TriggerName, RandomEvent, line);
        Text(out, record, "Affects target", e->AffectsTarget, RandomEvent, line);
        Text(out, record, "Location target", e->LocationTarget, RandomEvent, line);
    }

    void CheckConditionTexts(qsizetype i, int line, QList<TSaveProblem> &out) const
    {
        using RecordSeparators::VictoryCondition;
        const TVictoryCondition *c = m_set.VictoryConditions[i];
        const auto record = [c] { return ConditionRecord(c); };
        Text(out, record, "Applies to", c->AppliesTo, VictoryCondition, line);
        Text(out, record, "Target", c->Target, VictoryCondition, line);
    }

    void CheckReinforcementText(qsizetype i, int line, QList<TSaveProblem> &out) const
    {
        const TReinforcement *r = m_set.Reinforcements[i];
        Text(out, [r] { return ReinforcementRecord(r); }, "Zone", r->ZoneName, RecordSeparators::Reinforcement, line);
    }

    // Values a single-precision field cannot be written as: the file has no text for them.
    void CheckNumbers()
    {
        auto bad = [](float v) { return !std::isfinite(v); };
        if (bad(m_engine.ImpulseRate()))
            Add(QStringLiteral("General"), QStringLiteral("Impulse Rate"),
                QStringLiteral("%1 is not a number that can be saved").arg(FloatToStr(double(m_engine.ImpulseRate()))), LineOf(QStringLiteral("ImpulseRate")));
        for (qsizetype i = 0; i < m_set.Nations.size(); ++i)
            for (int t = 0; t < UnitTypeCount; ++t)
                if (bad(m_set.Nations[i]->TechLevel(t)))
                    Add(NationRecord(m_set.Nations[i]), QStringLiteral("Tech level of ") + UnitTypeNames()[size_t(t)],
                        QStringLiteral("%1 is not a number that can be saved").arg(FloatToStr(double(m_set.Nations[i]->TechLevel(t)))),
                        LineOf(QStringLiteral("Nation"), int(i)));
        for (int j = 0; j < m_engine.ZoneCount(); ++j)
            if (bad(m_engine.Zones(j)->Resources()))
                Add(QStringLiteral("Zone ") + m_engine.Zones(j)->Name(), QStringLiteral("Resources"),
                    QStringLiteral("%1 is not a number that can be saved").arg(FloatToStr(double(m_engine.Zones(j)->Resources()))),
                    LineOf(QStringLiteral("Zone"), j));
    }

    void CheckMajorPowers()
    {
        const int sharedRow = TBraskZone::ForceSlotCount - 1;
        int majors = 0;
        const TNation *firstMinor = nullptr;
        for (qsizetype i = 0; i < m_set.Nations.size(); ++i) {
            const TNation *n = m_set.Nations[i];
            if (!n->MajorPower()) {
                firstMinor = firstMinor ? firstMinor : n;
                continue;
            }
            ++majors;
            const int line = LineOf(QStringLiteral("Nation"), int(i));
            if (firstMinor)
                Add(NationRecord(n), QStringLiteral("Major Power"),
                    QStringLiteral("major powers must stand before every other nation, and it stands after %1").arg(firstMinor->Name()), line);
            else if (majors > sharedRow)
                Add(NationRecord(n), QStringLiteral("Major Power"),
                    QStringLiteral("the force table holds %1 major powers; this is major power %2").arg(sharedRow).arg(majors), line);
        }
        // The save numbers nations by their place in the list; force rows are the engine's.
        bool sameOrder = m_set.Nations.size() == m_engine.NationCount();
        for (int i = 0; sameOrder && i < m_engine.NationCount(); ++i)
            sameOrder = m_set.Nations[i] == m_engine.Nations(i);
        if (!sameOrder)
            Add(QStringLiteral("Nations"), QString(), QStringLiteral("the list of nations to save differs from the scenario's nations"), 0);
        else if (m_engine.MajorPowerCount() != majors)
            Add(QStringLiteral("Nations"), QStringLiteral("Major Power"),
                QStringLiteral("%1 nations are major powers but the force rows are laid out for %2").arg(majors).arg(m_engine.MajorPowerCount()), 0);
    }

    // Answers whether every record was compared and read back the same; `texts` then holds
    // what checking their texts found.
    bool ReadBack(QList<TSaveProblem> &texts)
    {
        // The scratch engine keeps the program's date formats, and is not given the research
        // thresholds, which reading would set for the whole program (CompareGeneral checks
        // them): the check changes nothing outside itself, so the Problems panel may run it on
        // its worker while the window works.
        TBraskEngine scratch{TBraskEngine::TKeepProgramFormats()};
        // The scratch engine reads everything but the records of zones, events, victory
        // conditions and reinforcements, whose lines are read below one at a time into one
        // record of each kind: thousands of records need no objects of their own (and the
        // scratch engine, which has no map, could not apply zone records). It is given the
        // other lines alone, in the file's order; `generalLines` maps their places back to
        // the file's line numbers.
        std::vector<int> generalLines;
        for (auto it = m_lineOf.cbegin(); it != m_lineOf.cend(); ++it) {
            const QStringView key = it.key();
            if (key == u"Zone" || key == u"RandomEvent" || key == u"VictoryCondition" || key == u"Reinforcement"
                || key == u"ResearchGroups")
                continue;
            generalLines.insert(generalLines.end(), it.value().cbegin(), it.value().cend());
        }
        std::sort(generalLines.begin(), generalLines.end());
        QStringList general;
        general.reserve(qsizetype(generalLines.size()));
        QString text;
        for (const int line : generalLines)
            general.append(m_line(line - 1, text).toString());
        const auto fileLine = [&generalLines](int line) {
            return line >= 1 && size_t(line) <= generalLines.size() ? generalLines[size_t(line) - 1] : line;
        };
        try {
            scratch.ReadScenarioText(m_set.ScenarioFile, general);
            scratch.ApplyZoneRecords();
        } catch (const ELoadError &e) {
            Add(QStringLiteral("Line %1").arg(fileLine(e.Line())), e.Field(), e.Reason(), fileLine(e.Line()));
            return false;
        } catch (const EBraskError &e) {
            Add(QStringLiteral("General"), QString(), e.Message(), 0);
            return false;
        }
        // The zone records and each other kind of record are compared as one chunk each, with
        // its own list of problems, so that the problems keep the file's order.
        const QList<int> zoneLines = m_lineOf.value(u"Zone");
        const int zones = int(std::min<qsizetype>(m_engine.ZoneCount(), zoneLines.size()));
        std::vector<TCompareChunk> chunks;
        chunks.emplace_back(TCompareChunk::Zones, 0, zones);
        QList<TSaveProblem> recordCount;
        if (!RecordCountsReadBack()) {
            recordCount.append({QStringLiteral("Records"), QString(), QStringLiteral("the number of records would not read back"), 0});
        } else {
            const auto addRecords = [&chunks](TCompareChunk::TKind kind, qsizetype count) {
                if (count > 0)
                    chunks.emplace_back(kind, 0, int(count));
            };
            addRecords(TCompareChunk::Events, m_set.RandomEvents.size());
            addRecords(TCompareChunk::Conditions, m_set.VictoryConditions.size());
            addRecords(TCompareChunk::Reinforcements, m_set.Reinforcements.size());
        }
        // One record of each kind that the lines are read into; a zone refers to its engine
        // through a guarded pointer, which is set up when the first one is made.
        TScratchRecords records(scratch);
        CompareGeneral(scratch);
        CompareNations(scratch);
        for (TCompareChunk &chunk : chunks)
            Compare(chunk, records, zoneLines);
        // A record line that cannot be read is the one problem reported, as when a whole file
        // is read.
        for (const TCompareChunk &chunk : chunks)
            if (chunk.Unreadable) {
                m_problems = {*chunk.Unreadable};
                return false;
            }
        for (const TCompareChunk &chunk : chunks)
            if (chunk.Kind == TCompareChunk::Zones)
                m_problems += chunk.Problems;
        m_problems += recordCount;
        for (const TCompareChunk &chunk : chunks)
            if (chunk.Kind != TCompareChunk::Zones)
                m_problems += chunk.Problems;
        if (!m_problems.isEmpty() || zones != m_engine.ZoneCount())
            return false;
        CheckGeneralTexts(texts);
        for (const TCompareChunk &chunk : chunks)
            texts += chunk.Texts;
        return true;
    }

    static QString ReadsBackAs(const QString &saved, const QString &read)
    {
        return QStringLiteral("%1 would read back as %2").arg(saved, read);
    }

    void Differs(const QString &record, const QString &field, const QString &saved, const QString &read, int line)
    {
        Add(record, field, ReadsBackAs(saved, read), line);
    }

    void CompareGeneral(const TBraskEngine &read)
    {
        const QString general = QStringLiteral("General");
        if (read.Description() != m_engine.Description())
            Differs(general, QStringLiteral("Description"), Quoted(m_engine.Description()), Quoted(read.Description()), LineOf(QStringLiteral("Description")));
        if (read.StartDate() != m_engine.StartDate())
            Add(general, QStringLiteral("Date"),
                QStringLiteral("%1 cannot be written as a date that reads back the same (whole days from 1/1/0001 to 12/31/9999)")
                    .arg(m_engine.StartDate(), 0, 'g', 17), LineOf(QStringLiteral("Date")));
        if (!SameFloat(read.ImpulseRate(), m_engine.ImpulseRate()))
            Add(general, QStringLiteral("Impulse Rate"),
                QStringLiteral("%1 is not a number that can be saved").arg(FloatToStr(double(m_engine.ImpulseRate()))), LineOf(QStringLiteral("ImpulseRate")));
        if (read.Options() != m_engine.Options())
            Differs(general, QStringLiteral("Engine options"), QString::number(m_engine.Options()), QString::number(read.Options()), LineOf(QStringLiteral("EngineOptions")));
        if (read.WrapsHorizontally() != m_set.WrapsHorizontally || read.WrapsVertically() != m_set.WrapsVertically)
            Add(general, QStringLiteral("Wrapping"), QStringLiteral("the wrap flags would not read back"), LineOf(QStringLiteral("Wrapping")));
        if (read.Alliances() != m_set.Alliances)
            Add(QStringLiteral("Alliances"), QString(), QStringLiteral("the alliance names would not read back"), LineOf(QStringLiteral("Alliance")));
        // A threshold is read back as 16 bits: exactly the values from 0 to 65535 read back.
        for (int g = 0; g < ResearchGroupCount; ++g) {
            const int wanted = StrToIntDef(m_set.ResearchCells[size_t(g)], 100);
            if (wanted < 0 || wanted > 65535)
                Add(QStringLiteral("Research Levels"), ResearchGroupNames()[size_t(g)],
                    QStringLiteral("%1 is outside 0 to 65535").arg(Quoted(m_set.ResearchCells[size_t(g)])), LineOf(QStringLiteral("ResearchGroups")));
        }
    }

    void CompareNations(const TBraskEngine &read)
    {
        if (read.NationCount() != m_set.Nations.size()) {
            Add(QStringLiteral("Nations"), QString(), QStringLiteral("%1 nations would read back as %2")
                .arg(m_set.Nations.size()).arg(read.NationCount()), LineOf(QStringLiteral("NationCount")));
            return;
        }
        // Positions at which the two engines hold nations read with different alliances: there
        // the entries the alliance rule gives may differ.
        std::vector<int> unlike;
        for (int q = 0; q < read.NationCount(); ++q) {
            const QString held = q < m_engine.NationCount() ? m_engine.Nations(q)->AllianceAsRead() : QString();
            if (held != read.Nations(q)->AllianceAsRead())
                unlike.push_back(q);
        }
        for (int p = 0; p < read.NationCount(); ++p) {
            const TNation *n = m_set.Nations[p];
            const TNation *r = read.Nations(p);
            const QString record = NationRecord(n);
            const int line = LineOf(QStringLiteral("Nation"), p);
            auto text = [&](const char *field, const QString &a, const QString &b) {
                if (a != b)
                    Differs(record, QString::fromLatin1(field), Quoted(a), Quoted(b), line);
            };
            auto number = [&](const char *field, qint64 a, qint64 b) {
                if (a != b)
                    Differs(record, QString::fromLatin1(field), QString::number(a), QString::number(b), line);
            };
            text("Name", n->Name(), r->Name());
            text("Alliance", n->Alliance(), r->Alliance());
            text("Possessive", n->Possessive(), r->Possessive());
            text("Flag file", n->FlagFile(), r->FlagFile());
            text("Default AI", n->AIScript(), r->AIScript());
            number("Major Power", n->MajorPower(), r->MajorPower());
            number("Imperial", n->Imperial(), r->Imperial());
            number("Fanatical", n->Fanatical(), r->Fanatical());
            number("Neutrality", n->Neutrality(), r->Neutrality());
            number("Stability", n->Stability(), r->Stability());
            number("Diplomatic", n->Diplomatic(), r->Diplomatic());
            number("Carried value", n->CarriedValue(), r->CarriedValue());
            number("Colour", n->ColorIndex(), r->ColorIndex());
            for (int t = 0; t < UnitTypeCount; ++t)
                if (!SameFloat(n->TechLevel(t), r->TechLevel(t)))
                    Add(record, QStringLiteral("Tech level of ") + UnitTypeNames()[size_t(t)],
                        QStringLiteral("%1 is not a number that can be saved").arg(FloatToStr(double(n->TechLevel(t)))), line);
            TNation::ForEachStanceDifference(*n, *r, read.NationCount(), unlike, [&](int q) {
                Differs(record, QStringLiteral("Stance toward ") + m_set.Nations[q]->Name(),
                        QString::number(n->StanceEntry(q)), QString::number(r->StanceEntry(q)), line);
            });
        }
    }

    // Compares the zone records of a chunk, each read into `scratch`, and checks the zones'
    // names. It reads the engines and the lines, and writes only the chunk and `scratch`.
    void CompareZones(TBraskZone &scratch, const QList<int> &zoneLines, TCompareChunk &chunk) const
    {
        QList<TSaveProblem> &out = chunk.Problems;
        const auto Add = [&out](const QString &record, const QString &field, const QString &message, int line) {
            out.append({record, field, message, line});
        };
        const auto Differs = [&Add](const QString &record, const QString &field, const QString &saved, const QString &readBack, int line) {
            Add(record, field, ReadsBackAs(saved, readBack), line);
        };
        TBorderSets borders;
        QString text;
        for (int j = chunk.Begin; j < chunk.End; ++j) {
            const TBraskZone *zone = m_engine.Zones(j);
            // The record's name is made only for a problem.
            const auto record = [zone] { return QStringLiteral("Zone ") + zone->Name(); };
            const int line = zoneLines[j];
            CheckZoneText(j, line, chunk.Texts);
            if (!m_engine.ZoneSpriteSurface()->IsFirstOfName(j)) {
                Add(record(), QStringLiteral("Name"), QStringLiteral("the map set has an earlier zone of this name, which would take this zone's record"), line);
                continue;
            }
            QStringView rest = m_line(zoneLines[j] - 1, text).mid(5);
            NextToken(rest, QLatin1Char(';'));
            scratch.ResetAll();
            try {
                scratch.Decode(rest);
            } catch (const EBraskError &e) {
                Add(record(), QString(), e.Message(), line);
                continue;
            }
            auto number = [&](const char *field, qint64 a, qint64 b) {
                if (a != b)
                    Differs(record(), QString::fromLatin1(field), QString::number(a), QString::number(b), line);
            };
            auto index = [](const TNation *n) { return n ? n->Index() : -1; };
            number("Value", zone->Value(), scratch.Value());
            number("Factories", zone->Factories(), scratch.Factories());
            number("Resource Multiple", zone->ResourceMultiple(), scratch.ResourceMultiple());
            number("Owner", index(zone->Owner()), index(scratch.Owner()));
            number("Original Owner", index(zone->OriginalOwner()), index(scratch.OriginalOwner()));
            if (zone->Capital() && !scratch.Capital())
                Add(record(), QStringLiteral("Capital"), QStringLiteral("a zone without an owner cannot be a capital"), line);
            if (!SameFloat(zone->Resources(), scratch.Resources()))
                Add(record(), QStringLiteral("Resources"),
                    QStringLiteral("%1 is not a number that can be saved").arg(FloatToStr(double(zone->Resources()))), line);
            number("Port", zone->Port(), scratch.Port());
            number("Airfield", zone->Airfield(), scratch.Airfield());
            number("Terrain", zone->TerrainOrArctic(), scratch.TerrainOrArctic());
            number("Rockets", zone->Rockets(), scratch.Rockets());
            for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot)
                if (zone->ForcesRow(slot) != scratch.ForcesRow(slot))
                    Add(record(), QStringLiteral("Forces"), QStringLiteral("the forces of row %1 would not read back").arg(slot), line);
            if (!SameBorders(*zone, scratch, borders))
                Add(record(), QStringLiteral("Border Defenses"),
                    QStringLiteral("only borders of a zone on the map with a value above 0 can be saved"), line);
        }
    }

    // Border entries as sets of (position, value), in vectors kept from zone to zone.
    struct TBorderSets
    {
        std::vector<std::pair<int, int>> Read, Held;
    };

    bool SameBorders(const TBraskZone &zone, TBraskZone &scratch, TBorderSets &sets) const
    {
        if (zone.BorderCount() == 0 && (scratch.PendingBorderCount <= 0 || scratch.PendingBorderText.isEmpty()))
            return true; // neither holds an entry
        sets.Read.clear();
        QStringView rest(scratch.PendingBorderText);
        for (int n = 0; n < scratch.PendingBorderCount && !rest.isEmpty(); ++n) {
            const int value = NextTokenInt(rest, QLatin1Char('#'));
            const int position = NextTokenInt(rest, QLatin1Char('#'));
            if (position >= 0 && position < m_engine.ZoneCount() && value > 0)
                sets.Read.emplace_back(position, value);
        }
        sets.Held.clear();
        for (int i = 0; i < zone.BorderCount(); ++i)
            sets.Held.emplace_back(m_engine.ZoneSpriteSurface()->IndexOf(zone.BorderZone(i)), zone.BorderValue(i));
        for (auto *set : {&sets.Read, &sets.Held}) {
            std::sort(set->begin(), set->end());
            set->erase(std::unique(set->begin(), set->end()), set->end());
        }
        return sets.Read == sets.Held;
    }

    // The record on `line` of the written file, its key and "=" taken off.
    QStringView RecordLine(int line, QStringView key, QString &text) const { return m_line(line - 1, text).mid(key.size() + 1); }

    bool RecordCountsReadBack() const
    {
        return m_lineOf.value(u"RandomEvent").size() == m_set.RandomEvents.size()
            && m_lineOf.value(u"VictoryCondition").size() == m_set.VictoryConditions.size()
            && m_lineOf.value(u"Reinforcement").size() == m_set.Reinforcements.size();
    }

    void Compare(TCompareChunk &chunk, TScratchRecords &scratch, const QList<int> &zoneLines) const
    {
        switch (chunk.Kind) {
        case TCompareChunk::Zones:
            CompareZones(scratch.Zone, zoneLines, chunk);
            break;
        case TCompareChunk::Events:
            CompareEvents(scratch.Event, chunk);
            break;
        case TCompareChunk::Conditions:
            CompareConditions(scratch.Condition, chunk);
            break;
        case TCompareChunk::Reinforcements:
            CompareReinforcements(scratch.Reinforcement, chunk);
            break;
        }
    }

    static void NotTheSame(TCompareChunk &chunk, const QString &record, int line)
    {
        chunk.Problems.append({record, QString(), QStringLiteral("the record would not read back the same"), line});
    }

    void CompareEvents(TRandomEvent &event, TCompareChunk &chunk) const
    {
        const QList<int> &lines = *m_lineOf.constFind(u"RandomEvent");
        QString text;
        for (int i = chunk.Begin; i < chunk.End; ++i) {
            event.Decode(RecordLine(lines[i], u"RandomEvent", text));
            const TRandomEvent *e = m_set.RandomEvents[i];
            const bool same = e->Affects == event.Affects && e->Classes == event.Classes && e->Description == event.Description
                           && e->Location == event.Location && e->EventType == event.EventType && e->Duration == event.Duration
                           && e->Value == event.Value && e->TriggerName == event.TriggerName && e->PictureFile == event.PictureFile
                           && e->AffectsTarget == event.AffectsTarget && e->LocationTarget == event.LocationTarget
                           && e->Title == event.Title && e->Trigger == event.Trigger;
            if (!same)
                NotTheSame(chunk, EventRecord(e), lines[i]);
            CheckEventTexts(i, lines[i], chunk.Texts);
        }
    }

    void CompareConditions(TVictoryCondition &condition, TCompareChunk &chunk) const
    {
        const QList<int> &lines = *m_lineOf.constFind(u"VictoryCondition");
        QString text;
        for (int i = chunk.Begin; i < chunk.End; ++i) {
            condition.Decode(RecordLine(lines[i], u"VictoryCondition", text));
            const TVictoryCondition *c = m_set.VictoryConditions[i];
            if (c->AppliesTo != condition.AppliesTo || c->AppliesToNation != condition.AppliesToNation || c->Kind != condition.Kind
                || c->Target != condition.Target || c->Value != condition.Value)
                NotTheSame(chunk, ConditionRecord(c), lines[i]);
            CheckConditionTexts(i, lines[i], chunk.Texts);
        }
    }

    void CompareReinforcements(TReinforcement &reinforcement, TCompareChunk &chunk) const
    {
        const QList<int> &lines = *m_lineOf.constFind(u"Reinforcement");
        QString text;
        for (int i = chunk.Begin; i < chunk.End; ++i) {
            const int line = lines[i];
            // Read as the loader reads the line, and refused as it refuses it: that problem
            // stands alone.
            try {
                reinforcement.Decode(RecordLine(line, u"Reinforcement", text));
            } catch (const EFieldError &e) {
                chunk.Unreadable = TSaveProblem{QStringLiteral("Line %1").arg(line), QStringLiteral("Reinforcement ") + e.Field(), e.Message(), line};
                return;
            } catch (const EBraskError &e) {
                chunk.Unreadable = TSaveProblem{QStringLiteral("Line %1").arg(line), QStringLiteral("Reinforcement"), e.Message(), line};
                return;
            }
            const TReinforcement *c = m_set.Reinforcements[i];
            const TReinforcement &r = reinforcement;
            const TNation *savedNation = c->Nation();
            const TNation *readNation = r.Nation();
            bool same = c->Impulse == r.Impulse && c->ZoneName == r.ZoneName && readNation && savedNation
                     && readNation->Index() == savedNation->Index();
            for (int t = 0; same && t < UnitTypeCount; ++t)
                same = c->Forces(t) == r.Forces(t);
            if (!same)
                NotTheSame(chunk, ReinforcementRecord(c), line);
            CheckReinforcementText(i, line, chunk.Texts);
        }
    }

    TBraskEngine &m_engine;
    const TScenarioSaveSet &m_set;
    const TLineAt m_line;
    QStringList m_keys; // each key of the lines once, which m_lineOf views
    QHash<QStringView, QList<int>> m_lineOf; // key -> 1-based lines
    QList<TSaveProblem> m_problems;
};

} // namespace

QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, const QStringList &lines)
{
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString &line : lines)
        views.append(line);
    return FindSaveProblems(engine, set, std::move(views));
}

QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, const TTextLines &lines)
{
    QList<QStringView> views;
    views.reserve(lines.Count());
    for (qsizetype i = 0; i < lines.Count(); ++i)
        views.append(lines.Line(i));
    return FindSaveProblems(engine, set, std::move(views));
}

QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, QList<QStringView> lines)
{
    return Guard(engine, set, lines.size(), [&lines](qsizetype i, QString &) { return lines[i]; }).Run();
}

QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, const TAnsiLines &lines)
{
    return Guard(engine, set, lines.Count(), [&lines](qsizetype i, QString &text) { return lines.Line(i, text); }).Run();
}
