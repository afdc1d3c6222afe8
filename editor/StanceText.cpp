/*
 * Sorts a typed stance into one of three outcomes (a usable value, a number out of range, no
 * number) and words the message for the two failures. StanceTextProblem joins the two halves and
 * answers an empty string for a usable value.
 */
#include "editor/StanceText.h"

#include "model/text/StringUtils.h"

using namespace Qt::StringLiterals;

TStanceReading ReadStance(const QString &text)
{
    TStanceReading reading;
    qint32 value = 0;
    if (TryStrToInt(text, value)) {
        // Number and OutOfRange are never both true: "200" gives OutOfRange with Value 0, "-128"
        // gives Number with Value -128.
        reading.OutOfRange = value < -128 || value > 127;
        reading.Number = !reading.OutOfRange;
        reading.Value = reading.Number ? value : 0;
        return reading;
    }
    // A number too large for 32 bits is still a number out of range, not a text.
    bool ok = false;
    text.toLongLong(&ok);
    reading.OutOfRange = ok;
    return reading;
}

QString StanceOutOfRangeMessage(const QString &toward, const QString &text)
{
    return u"Stance toward "_s + toward + u" \""_s + text + u"\" is outside -128 to 127"_s;
}

QString StanceNotANumberMessage(const QString &toward, const QString &text)
{
    return u"Stance toward "_s + toward + u" \""_s + text + u"\" is not a number"_s;
}

QString StanceTextProblem(const QString &toward, const QString &text)
{
    const TStanceReading reading = ReadStance(text);
    // Range comes first, because Number is false for an out-of-range value too.
    if (reading.OutOfRange)
        return StanceOutOfRangeMessage(toward, text);
    if (!reading.Number)
        return StanceNotANumberMessage(toward, text);
    return QString();
}
