/*
 * Converts between calendar dates, their text and day-count doubles, and finds tagged child
 * objects. Encoding subtracts kDayZero from a Julian day; DateOf adds it back, and FormatDateTime
 * builds its text from that QDate. ShortDateText reads the shared format on each call, so a change
 * made through ProgramFormats shows in the next text.
 */
#include "model/text/MyUtils.h"

#include "model/text/StringUtils.h"

#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <cmath>

namespace {
const qint64 kDayZero = QDate(1899, 12, 30).toJulianDay();
}

TFormatSettings &ProgramFormats()
{
    static TFormatSettings settings;
    return settings;
}

TDateTime EncodeDate(int year, int month, int day)
{
    // The 0 for an invalid date is also the value of 30 December 1899; only TryParseDate's answer
    // tells the two apart.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return 0;
    return double(QDate(year, month, day).toJulianDay() - kDayZero);
}

QDate DateOf(TDateTime date)
{
    // Truncation drops the time of day towards zero: 2.75 becomes 2, which is 1 January 1900.
    return QDate::fromJulianDay(kDayZero + qint64(std::trunc(date)));
}

TDateTime DateTimeOf(const QDate &date)
{
    return double(date.toJulianDay() - kDayZero);
}

bool TryParseDate(QString text, TDateTime &date)
{
    // Text that is not a number gives 0 here, which the validity test below rejects as a month or
    // day.
    const qint32 month = NextTokenInt(text, QLatin1Char('/'));
    const qint32 day = NextTokenInt(text, QLatin1Char('/'));
    QString yearText = NextToken(text, QLatin1Char('/'));
    // Short years are read as the old two-digit convention; a year written out in full is
    // that year, so every date the writer's four digits give reads back the same.
    const bool shortYear = yearText.size() <= 2;
    if (yearText.size() == 2)
        yearText.prepend(QLatin1String("19"));
    int year = StrToIntDef(yearText, 1900);
    if (shortYear) {
        quint16 shifted = quint16(year);
        // "45" has become 1945 and stays; "00" has become 1900 and moves on to 2000, as does a
        // missing year through the fallback.
        if (shifted <= 1900)
            shifted = quint16(shifted + 100);
        year = shifted;
    }
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) {
        date = 0;
        return false;
    }
    date = EncodeDate(year, month, day);
    return true;
}

TDateTime ParseDate(QString text)
{
    TDateTime date = 0;
    TryParseDate(std::move(text), date);
    return date;
}

QString FormatDateTime(const QString &format, TDateTime date)
{
    const QDate d = DateOf(date);
    QString out;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        // Each pass handles one run of the same letter, ignoring case, so "m/d/yyyy" is read as
        // five runs: m, /, d, /, yyyy.
        const QChar c = format[i].toLower();
        qsizetype run = 1;
        while (i + run < n && format[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'))
                            : QString::number(d.day());
        } else if (c == QLatin1Char('m')) {
            if (run >= 4)
                out += QLocale(QLocale::English).monthName(d.month(), QLocale::LongFormat);
            else if (run == 3)
                out += QLocale(QLocale::English).monthName(d.month(), QLocale::ShortFormat);
            else if (run == 2)
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else
                out += QString::number(d.month());
        } else if (c == QLatin1Char('y')) {
            out += run >= 3 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                            : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString ShortDateText(TDateTime date)
{
    return FormatDateTime(ProgramFormats().ShortDateFormat, date);
}

QObject *FindComponentByTag(const QObject *owner, int tag, const QMetaObject &cls)
{
    if (!owner)
        return nullptr;
    for (QObject *child : owner->children()) {
        // A child without the property gives an invalid variant, whose toInt() is 0 and would
        // otherwise match tag 0.
        const QVariant value = child->property("Tag");
        if (value.isValid() && value.toInt() == tag && child->metaObject()->inherits(&cls))
            return child;
    }
    return nullptr;
}
