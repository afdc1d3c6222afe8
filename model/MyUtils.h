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

// Parses month/day/year; two-digit years are 19xx, years up to 1900 move on a century.
// Gives 0 when the text is not a valid date.
TDateTime ParseDate(QString text);

TDateTime EncodeDate(int year, int month, int day); // 0 when not a valid date
QDate DateOf(TDateTime date);
TDateTime DateTimeOf(const QDate &date);

// Formats a date with the tokens d, dd, m, mm, mmm, mmmm, yy and yyyy; "/" stands for itself.
QString FormatDateTime(const QString &format, TDateTime date);
QString ShortDateText(TDateTime date); // with the program's short date format

// The first child of `owner` (in creation order) whose integer property "Tag" equals `tag`
// and which is an instance of `cls` or a class derived from it; nullptr when none is.
QObject *FindComponentByTag(const QObject *owner, int tag, const QMetaObject &cls);
