/*
 * Checks the text helpers that take separated fields off the front of a record, convert them to
 * numbers or flags, and write values back as text. The field readers consume their argument: a
 * call returns one field and leaves the remainder in the same variable, so most cases compare
 * both. Bad input is treated differently by type: integers and booleans fall back to zero or
 * false, while floating-point reading raises EConvertError. The later tests go the other way, from
 * values to text, and end with a bit test on a byte.
 */
#include "model/text/Errors.h"
#include "model/text/StringUtils.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct TokenCase
{
    // Input of a single NextToken call; field and rest are the text it must return and the text it
    // must leave behind.
    QString record;
    char16_t sep;
    QString field;
    QString rest;
    // GoogleTest finds this friend by argument-dependent lookup and prints the record in place of
    // a dump of the struct's bytes.
    friend void PrintTo(const TokenCase &c, std::ostream *os) { *os << '"' << c.record.toStdString() << '"'; }
};

class NextTokenTest : public ::testing::TestWithParam<TokenCase>
{
};

// Both overloads (on QString and on QStringView) must agree field for field.
TEST_P(NextTokenTest, TakesOneFieldAndOneSeparatorOffTheFront)
{
    const TokenCase &c = GetParam();
    // NextToken shortens the string it is given, so it works on a copy and the record stays whole
    // for the second overload.
    QString rest = c.record;
    EXPECT_EQ(NextToken(rest, QChar(c.sep)), c.field);
    EXPECT_EQ(rest, c.rest);

    // Here only the view narrows; the characters stay in c.record, which must outlive it.
    QStringView view(c.record);
    EXPECT_EQ(NextToken(view, QChar(c.sep)).toString(), c.field);
    EXPECT_EQ(view.toString(), c.rest);
}

// Without a separator the whole record is the field and nothing is left. Just one separator goes
// with the field, so ";;" leaves ";", and other punctuation is plain text: "1=50;2=-100;" split at
// '=' leaves "50;2=-100;".
INSTANTIATE_TEST_SUITE_P(Records, NextTokenTest, ::testing::Values(
    TokenCase{u"abc"_s, u';', u"abc"_s, u""_s},
    TokenCase{u";abc"_s, u';', u""_s, u"abc"_s},
    TokenCase{u""_s, u';', u""_s, u""_s},
    TokenCase{u"a;b;c;"_s, u';', u"a"_s, u"b;c;"_s},
    TokenCase{u";;"_s, u';', u""_s, u";"_s},
    TokenCase{u"x,y;z"_s, u';', u"x,y"_s, u"z"_s},
    TokenCase{u"1=50;2=-100;"_s, u'=', u"1"_s, u"50;2=-100;"_s}));

TEST(NextTokenTest, EveryCallAfterTheLastFieldGivesAnEmptyField)
{
    QString rest = u"a,b"_s;
    EXPECT_EQ(NextToken(rest, u','), u"a"_s);
    EXPECT_EQ(NextToken(rest, u','), u"b"_s);
    // An exhausted record stays empty however often it is asked, so a reader may request more
    // fields than the record holds.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(NextToken(rest, u','), QString());
        EXPECT_TRUE(rest.isEmpty());
    }
}

TEST(NextTokenIntTest, ConvertsOrGivesZeroWithoutRaising)
{
    // The field must be a whole number in full: "12abc" and "1.5" give 0, not 12 or 1. 2147483648
    // is one past the largest qint32 and also gives 0 instead of wrapping. The field is consumed
    // even when it does not convert. The smallest value is written as a subtraction because
    // 2147483648 does not fit a 32-bit int literal.
    const struct { QString record; qint32 value; QString rest; } cases[] = {
        {u"x;5"_s, 0, u"5"_s},
        {u"42;"_s, 42, u""_s},
        {u"-7;1"_s, -7, u"1"_s},
        {u";"_s, 0, u""_s},
        {u""_s, 0, u""_s},
        {u"2147483647;"_s, 2147483647, u""_s},
        {u"-2147483648;"_s, -2147483647 - 1, u""_s},
        {u"2147483648;"_s, 0, u""_s},
        {u"12abc;"_s, 0, u""_s},
        {u"1.5;"_s, 0, u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        QString rest = c.record;
        EXPECT_EQ(NextTokenInt(rest, u';'), c.value);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(NextTokenBoolTest, TrueOnlyForTheOneCharacterOne)
{
    // The field is compared as text, not as a number: "01", "11" and " 1" are all false. The
    // separator may be missing after the last field.
    const struct { QString record; bool value; } cases[] = {
        {u"1,"_s, true}, {u"1"_s, true}, {u"01,"_s, false}, {u"0,"_s, false},
        {u","_s, false}, {u"true,"_s, false}, {u"11,"_s, false}, {u" 1,"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        QString rest = c.record;
        EXPECT_EQ(NextTokenBool(rest, u','), c.value);
        QStringView view(c.record);
        EXPECT_EQ(NextTokenBool(view, u','), c.value);
    }
}

TEST(NextTokenFloatTest, ReadsDotDecimalsAndRaisesOnAnythingElse)
{
    // The last value is the single 2.3 written with fifteen digits, the form FloatToStr gives it
    // below.
    const struct { QString field; double value; } good[] = {
        {u"0.5"_s, 0.5}, {u"7"_s, 7}, {u"-2.25"_s, -2.25}, {u"1E3"_s, 1000}, {u"1.5e-2"_s, 0.015},
        {u"2.29999995231628"_s, 2.29999995231628},
    };
    for (const auto &c : good) {
        SCOPED_TRACE(c.field.toStdString());
        QString rest = c.field + u";next"_s;
        EXPECT_DOUBLE_EQ(NextTokenFloat(rest, u';'), c.value);
        EXPECT_EQ(rest, u"next"_s);
    }
    // An empty field raises here, whereas NextTokenInt reads it as 0. A decimal comma is refused
    // as well.
    for (const QString &bad : {u""_s, u"abc"_s, u"0,5"_s, u"1.2.3"_s, u"."_s, u"1e"_s, u"--1"_s}) {
        SCOPED_TRACE(bad.toStdString());
        QString rest = bad + u";"_s;
        EXPECT_THROW(NextTokenFloat(rest, u';'), EConvertError);
    }
}

// Whole numbers are read by a shortcut: each must give exactly what the general reading
// gives for the same number written with a decimal part, the sign of zero included.
TEST(StrToFloatTest, WholeNumbersReadAsTheSameNumberWithADecimalPart)
{
    // The lengths run from one digit to twenty, past what a 64-bit integer holds, so that both
    // short and overlong numbers are compared. A leading plus and blanks at either end are
    // accepted.
    for (const QString &whole : {u"0"_s, u"-0"_s, u"7"_s, u"-7"_s, u"00012"_s, u"-00"_s, u"999999999999999"_s,
                                 u"-999999999999999"_s, u"1234567890123456"_s, u"99999999999999999999"_s,
                                 u"+5"_s, u" 5"_s, u"5 "_s}) {
        SCOPED_TRACE(whole.toStdString());
        double shortcut = 0;
        double general = 0;
        ASSERT_TRUE(TryStrToFloat(whole, shortcut));
        // Trimmed first, since "5 " would otherwise become "5 .0", with the blank inside the
        // number.
        ASSERT_TRUE(TryStrToFloat(whole.trimmed() + u".0"_s, general));
        EXPECT_EQ(shortcut, general);
        // -0.0 == 0.0 holds, so the comparison above cannot tell the two zeros apart.
        EXPECT_EQ(std::signbit(shortcut), std::signbit(general));
        EXPECT_EQ(StrToSingle(whole), float(general));
    }
    // Texts that resemble whole numbers but must still be refused, with the text quoted in the
    // message.
    const struct { QString text; QString message; } bad[] = {
        {u"-"_s, u"'-' is not a valid floating point value"_s},
        {u"1-"_s, u"'1-' is not a valid floating point value"_s},
        {u"12a"_s, u"'12a' is not a valid floating point value"_s},
        {u"--1"_s, u"'--1' is not a valid floating point value"_s},
        {u"1\u0661"_s, u"'1\u0661' is not a valid floating point value"_s}, // a digit of another script
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            StrToSingle(c.text);
            ADD_FAILURE() << "no error raised";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(TokenizeTest, AppendsTheSeparatorAfterEveryValue)
{
    // A true flag is written as 1 and an empty string as an empty field, hence the two separators
    // at the end of "0.5;;".
    EXPECT_EQ(Tokenize({3, true, u"x"_s}, u","_s), u"3,1,x,"_s);
    EXPECT_EQ(Tokenize({}, u","_s), QString());
    EXPECT_EQ(Tokenize({-5, false, QChar(u'c'), 0.5, QString()}, u";"_s), u"-5;0;c;0.5;;"_s);
    EXPECT_EQ(Tokenize({u"a"_s, u"b"_s}, u"~"_s), u"a~b~"_s);
}

TEST(TokenizeTest, RefusesValueKindsWithoutText)
{
    const TVarRec::Kind refused[] = {TVarRec::Kind::Pointer, TVarRec::Kind::Object, TVarRec::Kind::Class,
                                     TVarRec::Kind::PChar, TVarRec::Kind::Int64, TVarRec::Kind::Currency,
                                     TVarRec::Kind::Variant, TVarRec::Kind::Interface};
    for (TVarRec::Kind kind : refused) {
        SCOPED_TRACE(int(kind));
        try {
            // The refused kind follows a valid value, so the call must raise and not return the
            // "1," gathered so far.
            Tokenize({1, TVarRec::OfKind(kind)}, u","_s);
            ADD_FAILURE() << "no error raised";
        } catch (const EBraskError &e) {
            EXPECT_EQ(e.Message(), u"Illegal Type passed to tokenize function"_s);
        }
    }
    EXPECT_THROW(Tokenize({qint64(1)}, u","_s), EBraskError);
}

TEST(FloatToStrTest, UsesTheGeneralFormatWithFifteenDigits)
{
    // Fifteen significant digits: 2/3 is rounded to end in 7, and the single 2.3 shows its true
    // value once widened. 123456789012345 still fits in plain digits, while 1e15 needs sixteen and
    // switches to an exponent, written without plus sign or padding.
    const struct { double value; QString text; } cases[] = {
        {1, u"1"_s},
        {0.5, u"0.5"_s},
        {double(2.3f), u"2.29999995231628"_s},
        {0, u"0"_s},
        {-0.25, u"-0.25"_s},
        {40, u"40"_s},
        {32000, u"32000"_s},
        {1.0 / 3.0, u"0.333333333333333"_s},
        {2.0 / 3.0, u"0.666666666666667"_s},
        {123456789012345.0, u"123456789012345"_s},
        {1e15, u"1E15"_s},
        {1.5e20, u"1.5E20"_s},
        {0.0001, u"0.0001"_s},
        {1e-7, u"1E-7"_s},
        {-1234.5678, u"-1234.5678"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

TEST(FloatToStrTest, ReadsBackToTheSameSinglePrecisionValue)
{
    for (float f : {2.3f, 0.1f, 1234.567f, 32000.0f, 7.0f, 0.001f, 1e-6f}) {
        SCOPED_TRACE(f);
        // Nine significant digits are enough to identify a single, so fifteen bring back the same
        // value, the exponent form of 1e-6 included.
        EXPECT_EQ(float(StrToFloat(FloatToStr(double(f)))), f);
    }
}

TEST(SetBitOfCharTest, TestsBitsZeroToSevenAndRefusesHigherOnes)
{
    // 0x05 is 101 in binary, so bits 0 and 2 are set and bit 1 is not; 0x7F has every bit but the
    // seventh.
    EXPECT_TRUE(SetBitOfChar(0x05, 2));
    EXPECT_FALSE(SetBitOfChar(0x05, 1));
    EXPECT_TRUE(SetBitOfChar(0x05, 0));
    EXPECT_TRUE(SetBitOfChar(0x80, 7));
    EXPECT_FALSE(SetBitOfChar(0x7F, 7));
    for (int bit : {8, 31, 1000}) {
        try {
            SetBitOfChar(0xFF, bit);
            ADD_FAILURE() << "no error for bit " << bit;
        } catch (const EBraskError &e) {
            EXPECT_EQ(e.Message(), u"Value of %1 in SetBitOfChar"_s.arg(bit));
        }
    }
}

} // namespace
