/*
 * Reads and writes the fields of separated text records. The NextToken family cuts one field at a
 * time off the front of the remaining text and passes it to the number parsers, so fields must be
 * taken in the order they were written. Tokenize goes the other way, turning a list of values into
 * one record through AppendInt and AppendFloat. The Try parsers answer false on bad text;
 * StrToInt, StrToFloat and StrToSingle raise EConvertError instead.
 */
#include "model/text/StringUtils.h"

#include "model/text/Errors.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <QVarLengthArray>

// The position of the first `sep` in `text`, or -1. Fields are short: a plain scan beats the
// general search, and every record of a load goes through here.
static qsizetype FindSeparator(QStringView text, QChar sep)
{
    const char16_t *data = text.utf16();
    const char16_t wanted = sep.unicode();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        if (data[i] == wanted)
            return i;
    return -1;
}

// Without a separator the whole remainder is the field and `rest` becomes null, so further calls
// keep giving empty fields. A caller cannot tell a missing field from an empty one.
QStringView NextToken(QStringView &rest, QChar sep)
{
    const qsizetype p = FindSeparator(rest, sep);
    if (p < 0) {
        const QStringView field = rest;
        rest = QStringView();
        return field;
    }
    const QStringView field = rest.left(p);
    rest = rest.mid(p + 1);
    return field;
}

QString NextToken(QString &rest, QChar sep)
{
    const qsizetype p = FindSeparator(rest, sep);
    if (p < 0) {
        QString field;
        field.swap(rest);
        return field;
    }
    QString field = rest.left(p);
    rest.remove(0, p + 1);
    return field;
}

// Accepts leading blanks and one sign, but no trailing blanks. `value` is left alone on failure.
bool TryStrToInt(QStringView text, qint32 &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        // Checked at each digit, so v cannot overflow 64 bits however long the text is. The limit
        // is one above the largest qint32 because -2147483648 is valid; without the minus sign
        // that magnitude is refused after the loop.
        if (v > qint64(2147483648LL))
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = qint32(v);
    return true;
}

qint32 StrToIntDef(QStringView text, qint32 fallback)
{
    qint32 v;
    return TryStrToInt(text, v) ? v : fallback;
}

qint32 StrToInt(QStringView text)
{
    qint32 v;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool TryStrToFloat(QStringView text, double &value)
{
    // [blanks] [sign] digits [. digits] [(E|e) [sign] digits] [blanks], at least one mantissa digit.
    qsizetype i = 0;
    const qsizetype n = text.size();
    {
        // Most numbers of a file are whole: up to 15 digits (and a minus sign) are read
        // here, exactly. "-0" gives the negative zero, as below.
        const char16_t *data = text.utf16();
        const bool negative = n > 0 && data[0] == u'-';
        qsizetype k = negative ? 1 : 0;
        // Any whole number of 15 digits is below 2^53, so its conversion to double is exact.
        if (n - k >= 1 && n - k <= 15) {
            qint64 whole = 0;
            while (k < n && data[k] >= u'0' && data[k] <= u'9')
                whole = whole * 10 + (data[k++] - u'0');
            if (k == n) {
                // The sign is applied after the conversion because an integer has no negative
                // zero.
                value = negative ? -double(whole) : double(whole);
                return true;
            }
        }
    }
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    qsizetype end = n;
    while (end > i && text[end - 1] == QLatin1Char(' '))
        --end;
    if (i == end)
        return false;
    QVarLengthArray<char, 128> buf;
    // Gives 0 past the end, which matches no digit, sign or point, so the scans below need no
    // bounds test.
    auto at = [&](qsizetype k) { return k < end ? text[k].unicode() : char16_t(0); };
    bool negative = false;
    // The sign stays out of `buf`, since from_chars does not accept a leading plus; it is applied
    // to the result at the end.
    if (at(i) == u'+' || at(i) == u'-') {
        negative = at(i) == u'-';
        ++i;
    }
    // The decimal magnitude of the first non-zero digit, to tell overflow from underflow.
    qint64 magnitude = 0;
    // For "250" the first non-zero digit has magnitude 2; for "0.004" it has -3.
    bool nonZero = false;
    int digits = 0;
    while (at(i) >= u'0' && at(i) <= u'9') {
        if (at(i) != u'0' || nonZero) {
            if (nonZero)
                ++magnitude;
            nonZero = true;
        }
        buf.append(char(at(i++)));
        ++digits;
    }
    if (at(i) == u'.') {
        buf.append('.');
        ++i;
        qint64 place = -1;
        while (at(i) >= u'0' && at(i) <= u'9') {
            if (at(i) != u'0' && !nonZero) {
                nonZero = true;
                magnitude = place;
            }
            --place;
            buf.append(char(at(i++)));
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    qint64 exponent = 0;
    if (at(i) == u'e' || at(i) == u'E') {
        buf.append('e');
        ++i;
        bool negativeExponent = false;
        if (at(i) == u'+' || at(i) == u'-') {
            negativeExponent = at(i) == u'-';
            buf.append(char(at(i++)));
        }
        int expDigits = 0;
        while (at(i) >= u'0' && at(i) <= u'9') {
            // The cap keeps an absurdly long exponent from overflowing while its digits are still
            // consumed; 2^40 is already far outside the range of a double.
            exponent = std::min<qint64>(exponent * 10 + (at(i) - u'0'), qint64(1) << 40);
            buf.append(char(at(i++)));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Anything left over makes the text invalid, such as the comma in "1,5" or a blank between
    // digits.
    if (i != end)
        return false;
    double v = 0;
    const auto result = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
    // from_chars reports the same error for both directions. "1E400" gives 0 + 400, above zero,
    // and is refused; "1E-400" gives -400 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is not a valid value.
        if (nonZero && magnitude + exponent > 0)
            return false;
        v = 0;
    } else if (result.ec != std::errc() || result.ptr != buf.data() + buf.size()) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

double StrToFloat(QStringView text)
{
    double v;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

float StrToSingle(QStringView text)
{
    const double v = StrToFloat(text);
    if (std::isinf(float(v))) // beyond the largest single value by more than its rounding
        throw EConvertError(QStringLiteral("'%1' is beyond the range of a single-precision value").arg(text));
    return float(v);
}

qint32 NextTokenInt(QStringView &rest, QChar sep)
{
    // Most fields are a plain number: read it while looking for the separator. Anything
    // else (blanks, a plus sign, ten digits or more, a field that is not a number) takes the
    // general way, which gives the same value.
    const char16_t *data = rest.utf16();
    const qsizetype n = rest.size();
    const char16_t wanted = sep.unicode();
    qsizetype i = 0;
    // When the separator is itself a minus sign, a leading one ends an empty field instead of
    // starting a negative number.
    const bool negative = n > 0 && data[0] == u'-' && wanted != u'-';
    if (negative)
        ++i;
    const qsizetype first = i;
    qint32 value = 0;
    // Nine digits reach at most 999999999, which fits a qint32 without an overflow test.
    while (i < n && i - first < 9 && data[i] >= u'0' && data[i] <= u'9' && data[i] != wanted) {
        value = value * 10 + qint32(data[i] - u'0');
        ++i;
    }
    // `rest` is moved only when the digits run right up to the separator or the end. With "12a,7"
    // the scan stops at "a" and the general way starts again from the untouched field, giving 0.
    if (i > first && (i == n || data[i] == wanted)) {
        rest = i == n ? QStringView() : rest.mid(i + 1);
        return negative ? -value : value;
    }
    return StrToIntDef(NextToken(rest, sep), 0);
}
// Only a field of exactly "1" is true; " 1", "01" and an empty field are all false.
bool NextTokenBool(QStringView &rest, QChar sep)
{
    const QStringView field = NextToken(rest, sep);
    return field.size() == 1 && field[0] == QLatin1Char('1');
}
// Unlike NextTokenInt, which turns bad text into 0, these raise EConvertError, also for an empty
// or missing field. By then `rest` has already moved past that field.
double NextTokenFloat(QStringView &rest, QChar sep) { return StrToFloat(NextToken(rest, sep)); }
float NextTokenSingle(QStringView &rest, QChar sep) { return StrToSingle(NextToken(rest, sep)); }

qint32 NextTokenInt(QString &rest, QChar sep) { return StrToIntDef(NextToken(rest, sep), 0); }
bool NextTokenBool(QString &rest, QChar sep) { return NextToken(rest, sep) == QLatin1String("1"); }
double NextTokenFloat(QString &rest, QChar sep) { return StrToFloat(NextToken(rest, sep)); }

// Reuses the string's own buffer when it is unshared and large enough, otherwise makes a new
// string. `text` must not be a view of `field` itself, as memcpy does not allow overlap.
void AssignText(QString &field, QStringView text)
{
    if (!field.isNull() && field.isDetached() && field.capacity() >= text.size()) {
        field.resize(text.size());
        // A missing field is a null view, whose data may not be handed to memcpy.
        if (!text.isEmpty())
            std::memcpy(field.data(), text.data(), size_t(text.size()) * sizeof(QChar));
    } else {
        field = text.toString();
    }
}

void AppendInt(QString &out, qint64 value)
{
    // The longest qint64 takes 20 characters, 19 digits and a minus sign, so the conversion cannot
    // run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(QLatin1StringView(buffer, result.ptr - buffer));
}

void AppendFloat(QString &out, double value)
{
    if (std::isnan(value)) {
        out += QLatin1String("NAN");
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? QLatin1String("-INF") : QLatin1String("INF");
        return;
    }
    // Catches negative zero as well, so both zeros are written as "0".
    if (value == 0) {
        out += QLatin1Char('0');
        return;
    }

    // 15 significant digits, rounded: d.dddddddddddddde±x
    char buf[64];
    // Precision 14 counts the digits after the point, which makes 15 with the one before it.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14);
    *res.ptr = '\0'; // to_chars does not end the text; the exponent is read up to here
    const char *p = buf;
    const char *end = res.ptr;
    if (*p == '-') {
        out += QLatin1Char('-');
        ++p;
    }
    char digits[16];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    const int exponent = std::atoi(p + 1);
    // Trailing zeros are dropped, but one digit is kept.
    while (count > 1 && digits[count - 1] == '0')
        --count;

    // Plain notation covers exponents -5 to 14. 0.00012 has digits 12 and exponent -4: "0.", three
    // zeros, then "12".
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += QLatin1String("0.");
            for (int k = -1; k > exponent; --k)
                out += QLatin1Char('0');
            out += QLatin1String(digits, count);
        } else {
            // Missing digits are filled with zeros: 1500 has digits 15 and exponent 3. For 1234.5
            // this writes "1234", and the digit left over follows the point.
            for (int k = 0; k <= exponent; ++k)
                out += QLatin1Char(k < count ? digits[k] : '0');
            if (count > exponent + 1) {
                out += QLatin1Char('.');
                out += QLatin1String(digits + exponent + 1, count - exponent - 1);
            }
        }
    } else {
        // Exponent notation without a plus sign or padding, as in "1.5E20" or "2E-7";
        // TryStrToFloat reads this form.
        out += QLatin1Char(digits[0]);
        if (count > 1) {
            out += QLatin1Char('.');
            out += QLatin1String(digits + 1, count - 1);
        }
        out += QLatin1Char('E');
        out += QString::number(exponent);
    }
}

QString FloatToStr(double value)
{
    QString out;
    AppendFloat(out, value);
    return out;
}

bool TVarRec::AppendText(QString &out) const
{
    switch (m_kind) {
    case Kind::Integer: AppendInt(out, m_int); return true;
    case Kind::Boolean: out += m_bool ? QLatin1Char('1') : QLatin1Char('0'); return true;
    case Kind::Char: out += m_char; return true;
    case Kind::Extended: AppendFloat(out, m_float); return true;
    case Kind::String: out += m_string; return true;
    default: return false;
    }
}

QString Tokenize(std::initializer_list<TVarRec> values, const QString &sep)
{
    QString out;
    out.reserve(qsizetype(values.size()) * 6);
    for (const TVarRec &v : values) {
        // A value of a kind that AppendText does not write raises an error, and the record built
        // so far is dropped.
        if (!v.AppendText(out))
            throw EBraskError(QStringLiteral("Illegal Type passed to tokenize function"));
        // The separator follows the last value too: integers 1 and 2 with "," give "1,2,".
        // NextToken reads this back as two fields with nothing left.
        out += sep;
    }
    return out;
}

bool SetBitOfChar(quint8 ch, int bit)
{
    if (bit > 7)
        throw EBraskError(QStringLiteral("Value of %1 in SetBitOfChar").arg(bit));
    if (bit < 0)
        return false; // no such bit; callers pass nation indices 0 to 7
    // Only tests the bit and changes nothing: for ch = 5, bits 0 and 2 answer true.
    return (ch & (1u << bit)) != 0;
}
