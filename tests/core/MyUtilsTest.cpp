/*
 * Checks date reading, date writing and the search for a child object by tag. Dates are day
 * numbers counted from 12/30/1899, and the expected ones come from Day, which counts with QDate
 * instead of the functions under test. ParseDate answers 0 for a text that is no date, which is
 * also the number of 12/30/1899; TryParseDate tells the two apart by its bool result.
 */
#include "model/text/MyUtils.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Day 0 is 12/30/1899, so 1/1/1900 gives 2 and 12/29/1899 gives -1. Pass a real date: daysTo
// answers 0 for an invalid one.
TDateTime Day(int year, int month, int day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

TEST(ParseDateTest, ReadsMonthDayYearWithTheCenturyRules)
{
    // The length of the year text matters: 01 gives 1901, 1 gives 101 and 0005 gives year 5, while
    // 00 gives 2000.
    const struct { QString text; TDateTime date; } cases[] = {
        {u"11/1/1940"_s, Day(1940, 11, 1)},
        {u"11/01/1940"_s, Day(1940, 11, 1)},
        {u"11/1/40"_s, Day(1940, 11, 1)},
        {u"2/28/1941"_s, Day(1941, 2, 28)},
        {u"1/1/00"_s, Day(2000, 1, 1)},
        {u"1/1/1900"_s, Day(1900, 1, 1)},   // a year written out in full is that year
        {u"1/1/1899"_s, Day(1899, 1, 1)},
        {u"12/30/1899"_s, 0},
        {u"3/4/0005"_s, Day(5, 3, 4)},
        {u"1/1/01"_s, Day(1901, 1, 1)},
        {u"1/1"_s, Day(2000, 1, 1)},        // missing year: 1900 + 100
        {u"1/1/x"_s, Day(2000, 1, 1)},      // year that is not a number: the same
        {u"12/31/9999"_s, Day(9999, 12, 31)},
        {u"2/29/1940"_s, Day(1940, 2, 29)}, // leap year
        {u"1/1/1"_s, Day(101, 1, 1)},       // one digit is not a two-digit year
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Exact comparison works on these doubles because whole day counts have no rounding.
        EXPECT_EQ(ParseDate(c.text), c.date);
    }
}

TEST(ParseDateTest, GivesZeroForTextsThatAreNoDate)
{
    // 2/29/1941 fails since 1941 is no leap year, and 1/1/10000 is one day past the last date that
    // is read.
    for (const QString &text : {u"2/30/1941"_s, u""_s, u"0/1/1940"_s, u"13/1/1940"_s, u"4/31/1940"_s,
                                u"1/1/10000"_s, u"x/1/1940"_s, u"2/29/1941"_s, u"1/0/1940"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ParseDate(text), 0);
    }
}

TEST(FormatDateTimeTest, WritesTheDateTokens)
{
    const TDateTime date = Day(1940, 11, 1);
    EXPECT_EQ(FormatDateTime(u"mm/dd/yyyy"_s, date), u"11/01/1940"_s);
    EXPECT_EQ(FormatDateTime(u"m/d/yyyy"_s, Day(1941, 3, 5)), u"3/5/1941"_s);
    EXPECT_EQ(FormatDateTime(u"mm/dd/yyyy"_s, Day(1941, 3, 5)), u"03/05/1941"_s);
    EXPECT_EQ(FormatDateTime(u"mmmm d, yyyy"_s, date), u"November 1, 1940"_s);
    // The fraction of a day is the time and does not move the date.
    EXPECT_EQ(FormatDateTime(u"mm/dd/yyyy"_s, date + 0.75), u"11/01/1940"_s);
    EXPECT_EQ(ParseDate(FormatDateTime(u"mm/dd/yyyy"_s, Day(2003, 7, 9))), Day(2003, 7, 9));
}

// The scenario file writes dates as mm/dd/yyyy: every whole day from year 1 to 9999 must read back.
TEST(ParseDateTest, EveryWrittenDateReadsBackTheSame)
{
    // The dates lie on both sides of day 0, so negative numbers must survive the round trip too.
    for (const TDateTime date : {Day(1, 1, 1), Day(99, 12, 31), Day(1000, 6, 15), Day(1899, 12, 29), 0.0,
                                 Day(1900, 1, 1), Day(1900, 12, 31), Day(1901, 1, 1), Day(1940, 11, 1),
                                 Day(2000, 2, 29), Day(9999, 12, 31)}) {
        const QString text = FormatDateTime(u"mm/dd/yyyy"_s, date);
        SCOPED_TRACE(text.toStdString());
        TDateTime read = -1;
        EXPECT_TRUE(TryParseDate(text, read));
        EXPECT_EQ(read, date);
    }
    TDateTime read = -1;
    EXPECT_FALSE(TryParseDate(u"2/30/1941"_s, read));
    EXPECT_FALSE(TryParseDate(u"13/1/1940"_s, read));
}

TEST(FindComponentByTagTest, FindsTheFirstChildWithTheTagAndClass)
{
    QObject owner;
    auto *plain = new QObject(&owner);
    // Tag is a dynamic property; a child without it yields an invalid QVariant, which converts to
    // 0.
    plain->setProperty("Tag", 13);
    auto *timer = new QTimer(&owner);
    timer->setProperty("Tag", 13);
    auto *second = new QTimer(&owner);
    second->setProperty("Tag", 13);
    auto *untagged = new QTimer(&owner);
    Q_UNUSED(untagged);

    EXPECT_EQ(FindComponentByTag(&owner, 13, QObject::staticMetaObject), plain);
    // The plain object comes first with the same tag, so only the class can rule it out here.
    EXPECT_EQ(FindComponentByTag(&owner, 13, QTimer::staticMetaObject), timer);
    EXPECT_EQ(FindComponentByTag(&owner, 12, QObject::staticMetaObject), nullptr);
    // An untagged child does not answer to tag 0.
    EXPECT_EQ(FindComponentByTag(&owner, 0, QTimer::staticMetaObject), nullptr);
    EXPECT_EQ(FindComponentByTag(nullptr, 13, QObject::staticMetaObject), nullptr);
}

} // namespace
