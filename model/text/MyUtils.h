#pragma once

#include <QDate>
#include <QString>

class QObject;
struct QMetaObject;

// Dates are doubles counting days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// The program-wide date formats (set by the scenario engine, and the short one again by the
// editor's main window).
struct TFormatSettings
{
    QString ShortDateFormat = QStringLiteral("m/d/yyyy");
    QString LongDateFormat = QStringLiteral("mmmm d, yyyy");
};
TFormatSettings &ProgramFormats();

// Parses month/day/year. Two-digit years are 19xx, and a year of at most two digits that
// comes to 1900 or less moves on a century ("00" is 2000); a year of three or more digits is
// taken as written. Gives 0 when the text is not a valid date.
TDateTime ParseDate(QString text);
// The same, answering whether the text was a valid date.
bool TryParseDate(QString text, TDateTime &date);

TDateTime EncodeDate(int year, int month, int day); // 0 when not a valid date
QDate DateOf(TDateTime date);
TDateTime DateTimeOf(const QDate &date);

// Formats a date with the tokens d, dd, m, mm, mmm, mmmm, yy and yyyy; "/" stands for itself.
QString FormatDateTime(const QString &format, TDateTime date);
QString ShortDateText(TDateTime date); // with the program's short date format

// The first child of `owner` (in creation order) whose integer property "Tag" equals `tag`
// and which is an instance of `cls` or a class derived from it; nullptr when none is.
QObject *FindComponentByTag(const QObject *owner, int tag, const QMetaObject &cls);
