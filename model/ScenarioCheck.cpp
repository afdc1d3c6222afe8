#include "model/ScenarioCheck.h"

#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/ScenarioFieldCheck.h"
#include "model/ScenarioSave.h"
#include "model/ScenarioSaveGuard.h"
#include "model/text/TextLines.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

QString TScenarioProblem::Text() const
{
    QString text = File;
    if (Line > 0)
        text += QLatin1Char(':') + QString::number(Line);
    text += QStringLiteral(": ");
    if (!Field.isEmpty())
        text += Field + QStringLiteral(": ");
    return text + Message;
}

namespace {

class Checker
{
public:
    Checker(TBraskEngine &engine, const TScenarioSaveSet &set) : m_engine(engine), m_set(set)
    {
        const QStringList &lines = engine.ScenarioLines();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
            m_lineOf[eq < 0 ? lines[i] : lines[i].left(eq)].append(int(i + 1));
            // The zone holds the last record of its name. The key is the zone's own name where
            // a zone has it, so that the names are not held a second time.
            if (eq == 4 && lines[i].startsWith(QLatin1String("Zone"))) {
                const QStringView record = QStringView(lines[i]).mid(5);
                const QString name = record.left(record.indexOf(QLatin1Char(';'))).toString();
                const TBraskZone *zone = engine.ZoneByName(name);
                m_zoneLineOf.insert(zone ? zone->Name() : name, int(i + 1));
            }
        }
    }

    QList<TScenarioProblem> Run(TCheckedLines keep)
    {
        // What reads the lines themselves comes first; the field texts' problems still come last.
        CheckLines();
        const QList<TScenarioProblem> fieldProblems = CheckFieldTexts(m_engine.ScenarioFile(), m_engine.ScenarioLines());
        if (keep == TCheckedLines::LetGo && m_engine.ZoneCount() > 0)
            m_engine.ReleaseRecordLines();
        CheckMapSet();
        CheckNames();
        CheckSave();
        m_problems << fieldProblems;
        return m_problems;
    }

private:
    int LineOf(const QString &key, int occurrence = 0) const
    {
        const QList<int> lines = m_lineOf.value(key);
        // Occurrences count from 0. An unknown key or too high an occurrence gives 0, so callers
        // can pass the result on without a test.
        return occurrence >= 0 && occurrence < lines.size() ? lines[occurrence] : 0;
    }

    void Add(int line, const QString &field, const QString &message, const char *severity, const QString &file = QString())
    {
        m_problems.append({file.isEmpty() ? m_engine.ScenarioFile() : file, line, field, message, QString::fromLatin1(severity),
                           QString(), -1, QString()});
    }
    // The last problem added means that a save would not write what the file says.
    void ChangesData() { m_problems.last().ChangesData = true; }
    // The last problem added is about this record.
    void About(const QString &kind, int index, const QString &name = QString())
    {
        m_problems.last().RecordKind = kind;
        m_problems.last().RecordIndex = index;
        m_problems.last().RecordName = name;
    }

    void CheckLines()
    {
        const QStringList &lines = m_engine.ScenarioLines();
        if (!lines.isEmpty() && lines.first().startsWith(QStringLiteral("\u00EF\u00BB\u00BF"))) {
            Add(1, QString(), QStringLiteral("the file starts with a UTF-8 byte-order mark; scenario files are Windows-1252 text"), "error");
            ChangesData();
        }
        const int nationCount = LineOf(QStringLiteral("NationCount"));
        const int firstNation = LineOf(QStringLiteral("Nation"));
        if (firstNation > 0 && (nationCount == 0 || firstNation < nationCount)) {
            Add(firstNation, QStringLiteral("Nation"),
                QStringLiteral("Nation lines stand before the NationCount line, which sizes their stance tables"), "error");
            ChangesData();
        }
        const QString mapSet = m_engine.MapSetName();
        if (!mapSet.isEmpty() && !IsBareFileName(mapSet)) {
            Add(FirstLineIgnoringCase(QStringLiteral("MapSet")), QStringLiteral("MapSet"),
                QStringLiteral("\"%1\" is not a bare file name; a save refuses it, since a scenario's map set must lie in "
                               "the scenario's folder").arg(mapSet), "error");
            ChangesData();
        }
    }

    // Read off the keys noted at the start rather than the lines, which may be gone by now.
    int FirstLineIgnoringCase(const QString &key) const
    {
        int first = 0;
        for (auto it = m_lineOf.cbegin(); it != m_lineOf.cend(); ++it)
            if (it.key().compare(key, Qt::CaseInsensitive) == 0 && (first == 0 || it->first() < first))
                first = it->first();
        return first;
    }

    void CheckMapSet()
    {
        const QString mapSet = m_engine.MapSetName();
        if (mapSet.isEmpty() || !QFileInfo(mapSet).isFile())
            return;
        QHash<QString, int> firstLine;
        try {
            ReadMapSetLines(mapSet, [&](QStringView keyword, const QString &value, int line) {
                if (keyword != QLatin1String("Zone"))
                    return;
                const QString name = value.section(QLatin1Char(';'), 1, 1);
                const auto it = firstLine.constFind(name);
                if (it == firstLine.constEnd())
                    firstLine.insert(name, line);
                else {
                    Add(line, QStringLiteral("Zone"), QStringLiteral("zone name %1 is used on line %2 already; records for it go to the first zone")
                        .arg(name).arg(*it), "error", mapSet);
                    ChangesData();
                    About(QStringLiteral("Zone"), -1, name);
                }
            });
        } catch (const EBraskError &) {
            // Reading the map set is the load's job; it has reported what went wrong.
        }
    }

    bool IsNation(const QString &name) const { return m_engine.NationByName(name) != nullptr; }
    bool IsAlliance(const QString &name) const { return m_engine.Alliances().contains(name); }
    bool IsZone(const QString &name) const { return m_engine.ZoneByName(name) != nullptr; }

    void Names(const QString &kind, int index, int line, const QString &field, const QString &name, bool nation,
               bool alliance, bool zone)
    {
        // An empty name passes, and so does a name that fits any one of the kinds the caller
        // allows. With nation and alliance allowed, the message ends in "names no nation or
        // alliance".
        if (name.isEmpty() || (nation && IsNation(name)) || (alliance && IsAlliance(name)) || (zone && IsZone(name)))
            return;
        QStringList kinds;
        if (nation)
            kinds << QStringLiteral("nation");
        if (alliance)
            kinds << QStringLiteral("alliance");
        if (zone)
            kinds << QStringLiteral("zone");
        Add(line, field, QStringLiteral("\"%1\" names no %2").arg(name, kinds.join(QStringLiteral(" or "))), "warning");
        About(kind, index);
    }

    // The records of the set: those a save would write.
    void CheckNames()
    {
        const QString event = QStringLiteral("RandomEvent");
        for (int i = 0; i < int(m_set.RandomEvents.size()); ++i) {
            const TRandomEvent *e = m_set.RandomEvents[i];
            const int line = LineOf(event, i);
            if (e->Affects == 1 || e->Affects == 2)
                Names(event, i, line, QStringLiteral("RandomEvent affects target"), e->AffectsTarget, e->Affects == 1,
                      e->Affects == 2, false);
            // The location code decides what the target must name: 1 a zone, 2 or 3 a nation, 4 an
            // alliance. Other codes are not checked.
            if (e->Location >= 1 && e->Location <= 4)
                Names(event, i, line, QStringLiteral("RandomEvent location target"), e->LocationTarget,
                      e->Location == 2 || e->Location == 3, e->Location == 4, e->Location == 1);
            if (e->Trigger >= 1 && e->Trigger <= 3)
                Names(event, i, line, QStringLiteral("RandomEvent trigger target"), e->TriggerName, true, true, true);
        }
        const QString condition = QStringLiteral("VictoryCondition");
        for (int i = 0; i < int(m_set.VictoryConditions.size()); ++i) {
            const TVictoryCondition *c = m_set.VictoryConditions[i];
            const int line = LineOf(condition, i);
            Names(condition, i, line, QStringLiteral("VictoryCondition applies to"), c->AppliesTo, c->AppliesToNation,
                  !c->AppliesToNation, false);
            // Kinds 0, 2 and 4 name a nation as their target, the rest an alliance.
            const bool aboutNation = c->Kind == 0 || c->Kind == 2 || c->Kind == 4;
            Names(condition, i, line, QStringLiteral("VictoryCondition target"), c->Target, aboutNation, !aboutNation, false);
        }
        const QString reinforcement = QStringLiteral("Reinforcement");
        for (int i = 0; i < int(m_set.Reinforcements.size()); ++i) {
            const int line = LineOf(reinforcement, i);
            // With no zones loaded every zone name would fail, so the check waits until there are
            // some.
            if (m_engine.ZoneCount() > 0)
                Names(reinforcement, i, line, QStringLiteral("Reinforcement zone"), m_set.Reinforcements[i]->ZoneName,
                      false, false, true);
        }
    }

    // What a save would refuse, at the line of the record in this file.
    void CheckSave()
    {
        // The whole text, as the code-page bytes a save would write where every line reads
        // back from them as itself (half the room of UTF-16 text), else in one UTF-16 buffer:
        // the check reads the lines, it keeps none of them.
        TAnsiLines bytes;
        TTextLines wide;
        bool isWide = false;
        try {
            bytes = EncodeScenarioAnsiLines(m_engine, m_set);
            isWide = !bytes.IsCompact();
            if (isWide) {
                bytes = TAnsiLines();
                wide = EncodeScenarioText(m_engine, m_set);
            }
        } catch (const EBraskError &e) {
            Add(0, QString(), e.Message(), "error");
            return;
        }
        const auto saveProblems = isWide ? FindSaveProblems(m_engine, m_set, wide) : FindSaveProblems(m_engine, m_set, bytes);
        if (saveProblems.isEmpty())
            return;
        const qsizetype count = isWide ? wide.Count() : bytes.Count();
        QString text;
        const auto lineAt = [&](qsizetype i) { return isWide ? wide.Line(i) : bytes.Line(i, text); };
        // The n-th record of a key in the written lines is the n-th of that key here. Made
        // once the read-back is over, and only when it found something, so that the two do
        // not take their room at the same time.
        QHash<QString, int> seen;
        std::vector<QPair<QString, int>> recordAt(size_t(count) + 1);
        for (qsizetype i = 0; i < count; ++i) {
            const QStringView line = lineAt(i);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // The key kept is the hash's own, shared by every line of that key.
            const QString key = (eq < 0 ? line : line.left(eq)).toString();
            auto it = seen.find(key);
            if (it == seen.end())
                it = seen.insert(key, 0);
            recordAt[size_t(i + 1)] = {it.key(), it.value()++};
        }
        for (const TSaveProblem &p : saveProblems) {
            int line = 0;
            QString kind;
            int occurrence = -1;
            QString name;
            if (p.Line > 0 && p.Line < int(recordAt.size())) {
                kind = recordAt[size_t(p.Line)].first;
                occurrence = recordAt[size_t(p.Line)].second;
                if (kind == QLatin1String("Zone")) {
                    // Zones are written in map order, which need not be the file's: the
                    // record's own line is found by its name.
                    name = lineAt(p.Line - 1).toString().section(QLatin1Char('='), 1).section(QLatin1Char(';'), 0, 0);
                    line = m_zoneLineOf.value(name, 0);
                } else {
                    line = LineOf(kind, occurrence);
                    if (line == 0)
                        line = FirstLineIgnoringCase(kind);
                }
            }
            Add(line, p.Record + (p.Field.isEmpty() ? QString() : QStringLiteral(", ") + p.Field),
                p.Message + QStringLiteral(" (a save would refuse this)"), "error");
            ChangesData();
            About(kind, occurrence, name);
        }
    }

    TBraskEngine &m_engine;
    const TScenarioSaveSet &m_set;
    QHash<QString, QList<int>> m_lineOf;
    QHash<QString, int> m_zoneLineOf;
    QList<TScenarioProblem> m_problems;
};

} // namespace

QList<TScenarioProblem> CheckScenario(TBraskEngine &engine, const TScenarioSaveSet &set, TCheckedLines lines)
{
    return Checker(engine, set).Run(lines);
}
