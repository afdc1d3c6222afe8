/*
 * Turns random events, victory conditions and reinforcements into one-line text records and back.
 * Decode takes tokens off the front of a view in a fixed order and EncodeTo appends the same
 * fields in that order, so a change to one needs the same change in the other, or the fields of
 * saved records shift. Encode is EncodeTo into a fresh string. A reinforcement also needs the
 * engine, since its record holds a nation's index while the object refers to the nation itself.
 */
#include "model/ScenarioRecords.h"

#include "model/BraskEngine.h"
#include "model/text/Errors.h"
#include "model/text/MyUtils.h"
#include "model/text/StringUtils.h"
#include "model/text/TextWriter.h"

// Bit 0 becomes the first character, so classes 5 (bits 0 and 2) gives a text that starts with
// "101".
QString EncodeClasses(TUnitClasses classes)
{
    QString text;
    for (int k = 0; k < UnitClassCount; ++k)
        text += (classes >> k) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// A short text leaves the remaining bits clear, and a character other than "1" counts as unset:
// "01" gives 2.
TUnitClasses DecodeClasses(QStringView text)
{
    TUnitClasses classes = 0;
    for (int k = 0; k < UnitClassCount && k < text.size(); ++k)
        if (text[k] == QLatin1Char('1'))
            classes |= TUnitClasses(1u << k);
    return classes;
}

// ---- TRandomEvent ----

void TRandomEvent::Decode(QStringView record)
{
    // Index and Occurred are not in the record. The reader sets both after this call, as the
    // object may be a spare one from the scenario read before.
    const QChar tilde = QLatin1Char('~');
    QStringView rest = record;
    Affects = quint8(NextTokenInt(rest, tilde));
    Classes = DecodeClasses(NextToken(rest, tilde));
    AssignText(Description, NextToken(rest, tilde));
    Location = quint8(NextTokenInt(rest, tilde));
    EventType = quint8(NextTokenInt(rest, tilde));
    Duration = NextTokenInt(rest, tilde);
    Value = NextTokenInt(rest, tilde);
    // The token must be taken even though it is dropped, or the trigger name and all fields after
    // it would move by one.
    NextToken(rest, tilde); // reserved
    AssignText(TriggerName, NextToken(rest, tilde));
    AssignText(PictureFile, NextToken(rest, tilde));
    AssignText(AffectsTarget, NextToken(rest, tilde));
    AssignText(LocationTarget, NextToken(rest, tilde));
    AssignText(Title, NextToken(rest, tilde));
    Trigger = quint8(NextTokenInt(rest, tilde));
}

QString TRandomEvent::Encode() const
{
    QString text;
    EncodeTo(text);
    return text;
}

void TRandomEvent::EncodeTo(QString &out) const
{
    const char16_t tilde = u'~';
    TTextWriter w(out);
    w.IntField(Affects, tilde);
    // The same digits as EncodeClasses gives, written straight to the output without a string in
    // between.
    for (int k = 0; k < UnitClassCount; ++k)
        w.Char((Classes >> k) & 1 ? u'1' : u'0');
    w.Char(tilde);
    w.TextField(Description, tilde);
    w.IntField(Location, tilde);
    w.IntField(EventType, tilde);
    w.IntField(Duration, tilde);
    w.IntField(Value, tilde);
    w.Char(tilde); // reserved
    w.TextField(TriggerName, tilde);
    w.TextField(PictureFile, tilde);
    w.TextField(AffectsTarget, tilde);
    w.TextField(LocationTarget, tilde);
    w.TextField(Title, tilde);
    w.IntField(Trigger, tilde);
}

// ---- TVictoryCondition ----

void TVictoryCondition::Decode(QStringView record)
{
    const QChar tilde = QLatin1Char('~');
    QStringView rest = record;
    AssignText(AppliesTo, NextToken(rest, tilde));
    AppliesToNation = NextTokenBool(rest, tilde);
    Kind = quint8(NextTokenInt(rest, tilde));
    AssignText(Target, NextToken(rest, tilde));
    Value = NextTokenInt(rest, tilde);
}

QString TVictoryCondition::Encode() const
{
    QString text;
    EncodeTo(text);
    return text;
}

void TVictoryCondition::EncodeTo(QString &out) const
{
    const char16_t tilde = u'~';
    TTextWriter w(out);
    w.TextField(AppliesTo, tilde);
    w.IntField(AppliesToNation ? 1 : 0, tilde);
    w.IntField(Kind, tilde);
    w.TextField(Target, tilde);
    w.IntField(Value, tilde);
}

QString TVictoryCondition::Describe() const
{
    QString s = AppliesTo + QLatin1Char(':');
    switch (Kind) {
    case 0:
    case 1:
        s += Target != AppliesTo ? Target + QStringLiteral(" must Achieve") : QStringLiteral("Achieve");
        break;
    case 2:
    case 3:
        s += QStringLiteral("Reduce ") + Target + QStringLiteral(" to ");
        break;
    case 4: {
        s += Target != AppliesTo ? Target + QStringLiteral(" must Survive until ")
                                 : QStringLiteral("Survive until ");
        // Value counts impulses here: 10 at a rate of 7 adds 70 to the start date. The early
        // return keeps the percentage ending off this kind.
        const double start = Engine ? Engine->StartDate() : 0;
        const double rate = Engine ? double(Engine->ImpulseRate()) : 0;
        s += ShortDateText(start + double(Value) * rate);
        return s;
    }
    default:
        break;
    }
    s += QLatin1Char(' ') + QString::number(Value) + QStringLiteral("% World Domination");
    return s;
}

// ---- TReinforcement ----

void TReinforcement::Decode(QStringView record)
{
    const QChar comma = QLatin1Char(',');
    QStringView rest = record;
    // The forces are one comma field that is itself split at "#", so the impulse is found however
    // many counts the field holds.
    QStringView forces = NextToken(rest, comma);
    for (int t = 0; t < UnitTypeCount; ++t)
        m_forces[size_t(t)] = quint16(NextTokenInt(forces, QLatin1Char('#')));
    Impulse = NextTokenInt(rest, comma);
    const int nation = NextTokenInt(rest, comma);
    // The index is looked up at once, so the nation's own line has to be read before this record.
    InField("nation", [&] {
        if (!Engine)
            throw EListError(nation);
        SetNation(Engine->NationShared(nation));
    });
    AssignText(ZoneName, NextToken(rest, comma));
}

QString TReinforcement::Encode() const
{
    QString text;
    EncodeTo(text);
    return text;
}

void TReinforcement::EncodeTo(QString &out) const
{
    // Checked before the first append, so a missing nation leaves the output as it was.
    const TNation *nation = Nation();
    if (!nation)
        throw EBraskError(QStringLiteral("The reinforcement at %1 on impulse %2 has no nation")
                              .arg(ZoneName).arg(Impulse));
    TTextWriter w(out);
    for (quint16 count : m_forces)
        w.IntField(count, u'#');
    w.Char(u',');
    w.IntField(Impulse, u',');
    // This is the index the nation has now: a save must first number the nations by their place in
    // the file.
    w.IntField(nation->Index(), u',');
    w.TextField(ZoneName, u',');
}

QString TReinforcement::Describe() const
{
    // Unlike EncodeTo, this accepts a missing nation and leaves its name blank.
    const TNation *nation = Nation();
    return QStringLiteral("To ") + (nation ? nation->Name() : QString()) + QStringLiteral(" at ")
         + ZoneName + QStringLiteral(" on Impulse ") + QString::number(Impulse);
}
