/*
 * Goes through the scenario's raw lines and warns of numbers that the reader takes other than as
 * written. CheckFieldTexts splits each line at its key and hands the value to the function for
 * that kind of record, which consumes the fields from left to right. They all report through one
 * FieldChecker, whose Line must be set before a record is checked, since every warning carries it.
 * Findings that need more than one line, such as repeated zones and the nation count, are kept in
 * CheckFieldTexts itself.
 */
#include "model/ScenarioFieldCheck.h"

#include "model/text/StringUtils.h"
#include "model/UnitTables.h"

#include <QHash>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Turns field texts into numbers and appends a warning for each that the reader would change. It
// holds references to the file name and the problem list, so both must outlive it.
class FieldChecker
{
public:
    FieldChecker(const QString &file, QList<TScenarioProblem> &problems) : m_file(file), m_problems(problems) {}

    // The 1-based line that Warn puts on each problem; the caller moves it on.
    int Line = 0;

    void Warn(const QString &field, const QString &message)
    {
        TScenarioProblem problem{m_file, Line, field, message, QStringLiteral("warning")};
        problem.ChangesData = true;
        m_problems.append(problem);
    }

    // The field as the reader's integer conversion takes it: none when it is no number (the
    // reader then takes 0), which is reported. An empty field is a missing one and reads as 0.
    std::optional<qint64> Int(const QString &field, QStringView text)
    {
        qint32 value = 0;
        // This stands before the conversion so that a missing field passes without a warning.
        if (text.isEmpty())
            return 0;
        if (TryStrToInt(text, value))
            return value;
        // The conversion has failed, so this scan only picks the message: leading spaces, one
        // sign, then nothing but digits means the number was too big. "99999999999" is reported as
        // beyond 32 bits, while "12x" or a lone "-" is no number.
        qsizetype i = 0;
        while (i < text.size() && text[i] == QLatin1Char(' '))
            ++i;
        if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        bool digits = i < text.size();
        for (; digits && i < text.size(); ++i)
            digits = text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
        Warn(field, digits ? QStringLiteral("%1 is beyond 32 bits; the reader takes it as 0").arg(text)
                           : QStringLiteral("\"%1\" is no number; the reader takes it as 0").arg(text));
        return std::nullopt;
    }

    // An integer field that the reader stores in fewer bits: a value outside low..high keeps
    // only its low bits.
    void Ranged(const QString &field, QStringView text, qint64 low, qint64 high, const QString &what = QString())
    {
        // Int has already warned when there is no value, so a field gets one warning at most.
        const std::optional<qint64> value = Int(field, text);
        if (!value || (*value >= low && *value <= high))
            return;
        // Wraps the value as a cut to fewer bits does. For 0..255 the span is 256 and 300 keeps
        // 44; for -128..127, 200 gives (200 + 128) % 256 - 128 = -56. The second "+ span" is
        // needed because % keeps the sign of a negative left side: -1 in 0..255 must become 255,
        // not -1.
        const qint64 span = high - low + 1;
        const qint64 kept = ((*value - low) % span + span) % span + low;
        Warn(field, QStringLiteral("%1%2 is outside %3..%4; the reader keeps %5")
                        .arg(*value).arg(what).arg(low).arg(high).arg(kept));
    }

private:
    const QString &m_file;
    QList<TScenarioProblem> &m_problems;
};

constexpr qint64 kByteHigh = 255;
constexpr qint64 kCountHigh = 65535;

// Each NextToken call moves `rest` past one field, so the calls must follow the record's field
// order, and a field that is not checked still needs its call.
void CheckNation(FieldChecker &c, QStringView rest)
{
    const QChar comma = QLatin1Char(',');
    for (int f = 0; f < 4; ++f)
        NextToken(rest, comma);
    c.Int(QStringLiteral("Nation neutrality"), NextToken(rest, comma));
    QStringView stances = NextToken(rest, comma);
    // Stances are "position=value" pairs parted by semicolons. Once the position is taken, `pair`
    // holds just the value: "3=200" warns that the stance toward nation 3 is kept as -56.
    while (!stances.isEmpty()) {
        QStringView pair = NextToken(stances, QLatin1Char(';'));
        const std::optional<qint64> position = c.Int(QStringLiteral("Nation stances"), NextToken(pair, QLatin1Char('=')));
        // A stance that is no number stops the load; only its range is left to look at.
        qint32 value = 0;
        if (position && TryStrToInt(pair, value))
            c.Ranged(QStringLiteral("Nation stances"), pair, -128, 127,
                     QStringLiteral(" (the stance toward nation %1)").arg(*position));
    }
    NextToken(rest, comma); // flag file
    NextToken(rest, comma); // imperial
    c.Int(QStringLiteral("Nation carried value"), NextToken(rest, comma));
    c.Int(QStringLiteral("Nation stability"), NextToken(rest, comma));
    c.Int(QStringLiteral("Nation diplomatic"), NextToken(rest, comma));
    NextToken(rest, comma); // tech levels
    c.Ranged(QStringLiteral("Nation colour"), NextToken(rest, comma), 0, kByteHigh);
}

// `rest` starts after the zone's name, which the caller has already taken off.
void CheckZone(FieldChecker &c, QStringView rest)
{
    const QChar semi = QLatin1Char(';');
    c.Int(QStringLiteral("Zone value"), NextToken(rest, semi));
    c.Int(QStringLiteral("Zone factories"), NextToken(rest, semi));
    NextToken(rest, semi); // reserved
    c.Int(QStringLiteral("Zone resource multiple"), NextToken(rest, semi));
    NextToken(rest, semi); // reserved
    c.Int(QStringLiteral("Zone owner"), NextToken(rest, semi));
    QStringView forces = NextToken(rest, semi);
    // Forces are a flat run of slot#type#count triples, so three tokens are taken per turn. An
    // unreadable slot or type shows as 0 in the count's message, as the reader takes it.
    while (!forces.isEmpty()) {
        const std::optional<qint64> slot = c.Int(QStringLiteral("Zone forces"), NextToken(forces, QLatin1Char('#')));
        const std::optional<qint64> type = c.Int(QStringLiteral("Zone forces"), NextToken(forces, QLatin1Char('#')));
        c.Ranged(QStringLiteral("Zone forces"), NextToken(forces, QLatin1Char('#')), 0, kCountHigh,
                 QStringLiteral(" (unit type %1 in slot %2)").arg(type.value_or(0)).arg(slot.value_or(0)));
    }
    NextToken(rest, semi); // original owner
    NextToken(rest, semi); // capital
    NextToken(rest, semi); // resources
    const std::optional<qint64> count = c.Int(QStringLiteral("Zone border count"), NextToken(rest, semi));
    QStringView borders = NextToken(rest, semi);
    qint64 entries = 0;
    // Two numbers make one border entry; an entry cut short after its first number is still
    // counted.
    while (!borders.isEmpty()) {
        c.Int(QStringLiteral("Zone border entries"), NextToken(borders, QLatin1Char('#')));
        c.Int(QStringLiteral("Zone border entries"), NextToken(borders, QLatin1Char('#')));
        ++entries;
    }
    // A negative count leaves room for no entries, hence the max with 0. With an unreadable count
    // there is nothing to compare, and Int has already reported it.
    if (count && entries > std::max<qint64>(*count, 0))
        c.Warn(QStringLiteral("Zone border entries"),
               QStringLiteral("%1 entries stand after a count of %2; the reader drops the rest").arg(entries).arg(*count));
    NextToken(rest, semi); // port
    NextToken(rest, semi); // airfield
    c.Ranged(QStringLiteral("Zone terrain"), NextToken(rest, semi), 0, kByteHigh);
}

void CheckRandomEvent(FieldChecker &c, QStringView rest)
{
    const QChar tilde = QLatin1Char('~');
    c.Ranged(QStringLiteral("RandomEvent affects"), NextToken(rest, tilde), 0, kByteHigh);
    NextToken(rest, tilde); // classes
    NextToken(rest, tilde); // description
    c.Ranged(QStringLiteral("RandomEvent location"), NextToken(rest, tilde), 0, kByteHigh);
    c.Ranged(QStringLiteral("RandomEvent type"), NextToken(rest, tilde), 0, kByteHigh);
    c.Int(QStringLiteral("RandomEvent duration"), NextToken(rest, tilde));
    c.Int(QStringLiteral("RandomEvent value"), NextToken(rest, tilde));
    for (int f = 0; f < 6; ++f)
        NextToken(rest, tilde); // reserved and texts
    c.Ranged(QStringLiteral("RandomEvent trigger"), NextToken(rest, tilde), 0, kByteHigh);
}

void CheckVictoryCondition(FieldChecker &c, QStringView rest)
{
    const QChar tilde = QLatin1Char('~');
    NextToken(rest, tilde); // applies to
    NextToken(rest, tilde); // applies to a nation
    c.Ranged(QStringLiteral("VictoryCondition kind"), NextToken(rest, tilde), 0, kByteHigh);
    NextToken(rest, tilde); // target
    c.Int(QStringLiteral("VictoryCondition value"), NextToken(rest, tilde));
}

void CheckReinforcement(FieldChecker &c, QStringView rest)
{
    const QChar comma = QLatin1Char(',');
    QStringView forces = NextToken(rest, comma);
    // Takes a fixed number of counts, one per unit type: a shorter list leaves empty fields, which
    // pass as 0, and entries past the last type are not looked at.
    for (int t = 0; t < UnitTypeCount; ++t)
        c.Ranged(QStringLiteral("Reinforcement forces"), NextToken(forces, QLatin1Char('#')), 0, kCountHigh,
                 QStringLiteral(" (unit type %1)").arg(t));
    c.Int(QStringLiteral("Reinforcement impulse"), NextToken(rest, comma));
    c.Int(QStringLiteral("Reinforcement nation"), NextToken(rest, comma));
}

void CheckResearchGroups(FieldChecker &c, QStringView rest)
{
    // The message numbers the groups from 1, though the loop counts from 0.
    for (int g = 0; g < ResearchGroupCount; ++g)
        c.Ranged(QStringLiteral("ResearchGroups"), NextToken(rest, QLatin1Char('#')), 0, kCountHigh,
                 QStringLiteral(" (group %1)").arg(g + 1));
}

} // namespace

// Problems come back in line order, except that the NationCount one is last. They hold their own
// strings, so the caller may let go of `lines` afterwards.
QList<TScenarioProblem> CheckFieldTexts(const QString &file, const QStringList &lines)
{
    QList<TScenarioProblem> problems;
    FieldChecker c(file, problems);
    // The keys are views into `lines`, which must stay unchanged while this table is in use.
    QHash<QStringView, int> zoneLines; // names as the lines hold them
    int nationCountLine = 0;
    qint64 nationCount = 0;
    int nations = 0;
    bool rateSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        c.Line = int(i + 1);
        const QString &line = lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QStringView key = QStringView(line).left(eq);
        // Only the first '=' splits the line; the value may hold more of them, as stance pairs do.
        const QStringView value = QStringView(line).mid(eq + 1);
        if (key == QLatin1String("Nation")) {
            ++nations;
            CheckNation(c, value);
        } else if (key == QLatin1String("Zone")) {
            QStringView record = value;
            const QStringView name = NextToken(record, QLatin1Char(';'));
            // The first line of a name stays in the table, so a third record also points to the
            // first one. A repeated record still has its fields checked.
            const auto first = zoneLines.constFind(name);
            if (first != zoneLines.constEnd())
                c.Warn(QStringLiteral("Zone"), QStringLiteral("zone %1 has a record on line %2 already; this one replaces it")
                                                   .arg(name).arg(*first));
            else
                zoneLines.insert(name, c.Line);
            CheckZone(c, record);
        } else if (key == QLatin1String("RandomEvent")) {
            CheckRandomEvent(c, value);
        } else if (key == QLatin1String("VictoryCondition")) {
            CheckVictoryCondition(c, value);
        } else if (key == QLatin1String("Reinforcement")) {
            CheckReinforcement(c, value);
        } else if (key == QLatin1String("ResearchGroups")) {
            CheckResearchGroups(c, value);
        } else if (key == QLatin1String("NationCount")) {
            qint32 count = 0;
            // The last readable NationCount wins; an unreadable one leaves the earlier count and
            // line as they were.
            if (TryStrToInt(value, count)) {
                nationCount = count;
                nationCountLine = c.Line;
            }
        } else if (!rateSeen && key.compare(QLatin1String("ImpulseRate"), Qt::CaseInsensitive) == 0) {
            // Only the first ImpulseRate line is looked at, whatever the case of its key.
            rateSeen = true;
            double rate = 0;
            // The text is parsed as a double but must fit a float: 1e39 parses, yet is above the
            // float limit of about 3.4e38 and is reported.
            if (!value.isEmpty()
                && (!TryStrToFloat(value, rate) || std::abs(rate) > double(std::numeric_limits<float>::max())))
                c.Warn(QStringLiteral("ImpulseRate"),
                       QStringLiteral("\"%1\" is not a finite number of days; the reader takes 1").arg(value));
        }
    }
    // This waits for the end of the loop, when all Nation lines have been counted. The loop left
    // Line at the last line, so it is set back to the NationCount line before warning. A count of
    // 5 with 7 nations is reported; without a readable count nothing is compared.
    if (nationCountLine > 0 && nationCount < nations) {
        c.Line = nationCountLine;
        c.Warn(QStringLiteral("NationCount"),
               QStringLiteral("%1 is smaller than the %2 nations; their stances toward the nations after the first %1 are "
                              "dropped").arg(nationCount).arg(nations));
    }
    return problems;
}
