#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

// Field helpers shared by every reader and writer of the scenario and map set records.
// A record is a text of fields each ended by a one-character separator; readers take
// fields off the front of the rest of the record.

// Takes the next field off the front of `rest`: the text before the first `sep`, dropping
// that one separator. Without a separator the field is all of `rest` and `rest` becomes empty.
QString NextToken(QString &rest, QChar sep);
QStringView NextToken(QStringView &rest, QChar sep);

// The next field as a 32-bit integer; a field that is not one (empty included) gives 0.
qint32 NextTokenInt(QString &rest, QChar sep);
qint32 NextTokenInt(QStringView &rest, QChar sep);

// The next field as a flag: true exactly when it is the one character "1".
bool NextTokenBool(QString &rest, QChar sep);
bool NextTokenBool(QStringView &rest, QChar sep);

// The next field as a float with "." as decimal separator; raises EConvertError otherwise.
double NextTokenFloat(QString &rest, QChar sep);
double NextTokenFloat(QStringView &rest, QChar sep);
// The same for a single-precision field: a value beyond its range raises EConvertError too.
float NextTokenSingle(QStringView &rest, QChar sep);

// Conversions of one field.
bool TryStrToInt(QStringView text, qint32 &value);
qint32 StrToIntDef(QStringView text, qint32 fallback);
qint32 StrToInt(QStringView text);   // raises EConvertError
bool TryStrToFloat(QStringView text, double &value);
double StrToFloat(QStringView text); // raises EConvertError
float StrToSingle(QStringView text);  // raises EConvertError, also beyond single range

// Sets a text field from a view; a field whose own buffer is large enough and not shared is
// written over in place, so a record read again and again makes no new strings.
void AssignText(QString &field, QStringView text);

// Appends an integer in decimal without making a temporary string.
void AppendInt(QString &out, qint64 value);

// The general number format: up to 15 significant digits, "." as decimal separator, no
// decimal point for integral values, exponent notation only for very large or small values.
QString FloatToStr(double value);
void AppendFloat(QString &out, double value); // the same, appended without a temporary string

// One value handed to Tokenize. Only integers, flags, characters, floats and strings have a
// text; every other kind is refused.
class TVarRec
{
public:
    enum class Kind { Integer, Boolean, Char, Extended, String,
                      Pointer, Object, Class, PChar, Int64, Currency, Variant, Interface };

    TVarRec(int v) : m_kind(Kind::Integer), m_int(v) {}
    TVarRec(bool v) : m_kind(Kind::Boolean), m_bool(v) {}
    TVarRec(QChar v) : m_kind(Kind::Char), m_char(v) {}
    TVarRec(double v) : m_kind(Kind::Extended), m_float(v) {}
    TVarRec(const QString &v) : m_kind(Kind::String), m_string(v) {}
    TVarRec(const char *) : m_kind(Kind::PChar) {}
    TVarRec(const void *) : m_kind(Kind::Pointer) {}
    TVarRec(qint64) : m_kind(Kind::Int64) {}
    static TVarRec OfKind(Kind kind) { TVarRec r(0); r.m_kind = kind; return r; }

    Kind kind() const { return m_kind; }
    bool AppendText(QString &out) const; // false for a kind without a text

private:
    Kind m_kind;
    qint32 m_int = 0;
    bool m_bool = false;
    QChar m_char;
    double m_float = 0;
    QString m_string;
};

// Joins the values' texts, each followed by `sep`. Raises EBraskError with
// "Illegal Type passed to tokenize function" for a value kind without a text.
QString Tokenize(std::initializer_list<TVarRec> values, const QString &sep);

// Whether bit `bit` (0 = least significant) of `ch` is set; raises for a bit above 7.
bool SetBitOfChar(quint8 ch, int bit);
