/*
 * Pins down the text form in which user and server statistics records travel. A user record is a
 * line of fields parted by ^, with backticks parting the values inside the item list and the
 * picture; a statistics record is parted by backticks alone. The tests decode literal lines,
 * compare each member, and encode again to see that both directions agree. Others feed values that
 * do not convert and check which ones fall back to a default and which raise and leave the record
 * as it was.
 */
#include "model/text/Errors.h"
#include "model/text/MyUtils.h"
#include "net/TesselServerStats.h"
#include "net/TesselUser.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TesselUser, DecodesEveryFieldFromItsWirePosition)
{
    TTesselUser u;
    // The order on the wire is not the order of the numbers: Info4 and Info5 come before Info1,
    // Info8 before Info7, and Date2 before Date1. The distinct values make a swap show. Dates are
    // month/day/year, so 01/02/1941 is 2 January.
    u.Decode(u"name^i4^i5^i1^i2^i3^i6^i8^i7^01/02/1941^03/04/1942^-7^a`b`^2`1`255`65280^extra"_s);
    EXPECT_EQ(u.Name, u"name");
    EXPECT_EQ(u.Info1, u"i1");
    EXPECT_EQ(u.Info2, u"i2");
    EXPECT_EQ(u.Info3, u"i3");
    EXPECT_EQ(u.Info4, u"i4");
    EXPECT_EQ(u.Info5, u"i5");
    EXPECT_EQ(u.Info6, u"i6");
    EXPECT_EQ(u.Info7, u"i7");
    EXPECT_EQ(u.Info8, u"i8");
    EXPECT_EQ(DateOf(u.Date2), QDate(1941, 1, 2));
    EXPECT_EQ(DateOf(u.Date1), QDate(1942, 3, 4));
    EXPECT_EQ(u.Number, -7);
    EXPECT_EQ(u.Items, (QStringList{u"a"_s, u"b"_s}));
    ASSERT_EQ(u.Picture.size(), QSize(2, 1));
    EXPECT_EQ(u.Picture.pixel(0, 0), qRgb(255, 0, 0)); // colours are 0x00BBGGRR
    EXPECT_EQ(u.Picture.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(u.Extra, u"extra");
}

TEST(TesselUser, PictureColoursRunColumnByColumn)
{
    TTesselUser u;
    // The colour of (x, y) is value number x * height + y after the two sizes: (1, 0) is 1 * 2 + 0
    // = 2, counted from zero, which is the 3.
    u.Decode(u"n^^^^^^^^^^^0^^2`2`1`2`3`4^"_s);
    ASSERT_EQ(u.Picture.size(), QSize(2, 2));
    EXPECT_EQ(qRed(u.Picture.pixel(0, 0)), 1);
    EXPECT_EQ(qRed(u.Picture.pixel(0, 1)), 2);
    EXPECT_EQ(qRed(u.Picture.pixel(1, 0)), 3);
    EXPECT_EQ(qRed(u.Picture.pixel(1, 1)), 4);
}

TEST(TesselUser, EncodeAndDecodeRoundTrip)
{
    TTesselUser a;
    a.Name = u"Rommel"_s;
    a.Info1 = u"1"_s;
    a.Info4 = u"4"_s;
    a.Info7 = u"7"_s;
    a.Info8 = u"8"_s;
    a.Items = {u"tank"_s, u"plane"_s};
    a.Number = 42;
    a.Date1 = DateTimeOf(QDate(1940, 5, 10));
    // This date is stored as 0.0, so encoding must not take zero for a missing date.
    a.Date2 = DateTimeOf(QDate(1899, 12, 30)); // day 0 survives too
    // Unequal sides make swapped axes show in the round trip.
    a.Picture = QImage(3, 2, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            a.Picture.setPixel(x, y, qRgb(x * 40, y * 90, 7));
    a.Extra = u"x"_s;
    TTesselUser b;
    b.Decode(a.Encode());
    EXPECT_EQ(b.Encode(), a.Encode());
    EXPECT_EQ(b.Picture, a.Picture);
    EXPECT_EQ(b.Date2, 0.0);
}

// A picture that does not convert becomes 0 x 0; the other fields stay.
struct TPictureCase
{
    const char16_t *Text;
    bool TooLarge; // over the size cap, which the decoder notes
};

class BadPicture : public testing::TestWithParam<TPictureCase>
{};

TEST_P(BadPicture, GivesEmptyPictureAndKeepsOtherFields)
{
    TTesselUser u;
    const TTesselUser::TDecodeNotes notes =
        u.Decode(u"bob^^^info1^^^^^^^^5^item^"_s + QString::fromUtf16(GetParam().Text) + u"^tail"_s);
    EXPECT_TRUE(u.Picture.isNull());
    EXPECT_EQ(u.Name, u"bob");
    EXPECT_EQ(u.Info1, u"info1");
    EXPECT_EQ(u.Number, 5);
    EXPECT_EQ(u.Items, QStringList{u"item"_s});
    EXPECT_EQ(u.Extra, u"tail");
    EXPECT_EQ(notes.PictureTooLarge, GetParam().TooLarge);
}

// A colour too few fails like a value that is no number. 4097 converts but exceeds the cap, so it
// is noted as too large; 99999999999 does not fit 32 bits and counts as not converting.
INSTANTIATE_TEST_SUITE_P(Pictures, BadPicture,
                         testing::Values(TPictureCase{u"", false}, TPictureCase{u"x`1`5", false},
                                         TPictureCase{u"2`1`255", false},
                                         TPictureCase{u"2`1`255`z", false},
                                         TPictureCase{u"-1`1", false}, TPictureCase{u"1`-1`3", false},
                                         TPictureCase{u"0`0", false},
                                         TPictureCase{u"4097`1`1", true},
                                         TPictureCase{u"1`99999`1", true},
                                         TPictureCase{u"99999999999`1`1", false}));

TEST(TesselUser, BadDateBecomesTodayAndBadNumberRaises)
{
    TTesselUser u;
    u.Decode(u"n^^^^^^^^^13/45/1941^^1^^^"_s);
    EXPECT_EQ(DateOf(u.Date2), QDate::currentDate());
    EXPECT_EQ(DateOf(u.Date1), QDate::currentDate());

    u.Decode(u"keep^^^^^^^^^^^3^^^"_s);
    // The name comes before the bad number on the wire, so keeping "keep" means that nothing is
    // stored until the number has converted.
    EXPECT_THROW(u.Decode(u"other^^^^^^^^^^^three^^^"_s), EConvertError);
    EXPECT_EQ(u.Name, u"keep");
    EXPECT_EQ(u.Number, 3);
}

TEST(TesselUser, PingHistoryKeepsTheLastFiveOldestFirst)
{
    TTesselUser u;
    for (int v = 1; v <= 7; ++v)
        u.PushPing(v);
    EXPECT_EQ(u.PingHistory, (std::array<qint32, 5>{3, 4, 5, 6, 7}));
    // Refreshing the record from the wire keeps the history.
    u.Decode(u"n^^^^^^^^^^^0^^^"_s);
    EXPECT_EQ(u.PingHistory, (std::array<qint32, 5>{3, 4, 5, 6, 7}));
}

TEST(TesselServerStats, DecodesInWireOrderAndRoundTrips)
{
    TTesselServerStats s;
    // The wire order again differs from the numbering, starting with Count4, Count6, Count1. The
    // last value decodes to 2.0 and must be encoded as 2, without a decimal point.
    s.Decode(u"1`2`3`4`5`6`0.5`2"_s);
    EXPECT_EQ(s.Count4, 1);
    EXPECT_EQ(s.Count6, 2);
    EXPECT_EQ(s.Count1, 3);
    EXPECT_EQ(s.Count5, 4);
    EXPECT_EQ(s.Count3, 5);
    EXPECT_EQ(s.Count2, 6);
    EXPECT_EQ(s.Value1, 0.5);
    EXPECT_EQ(s.Value2, 2.0);
    EXPECT_EQ(s.Encode(), u"1`2`3`4`5`6`0.5`2");
}

TEST(TesselServerStats, FieldThatDoesNotConvertRaisesAndKeepsTheRecord)
{
    TTesselServerStats s;
    s.Decode(u"1`2`3`4`5`6`0.5`2"_s);
    // A bad value in the middle and a missing last one both raise.
    for (const QString &bad : {u"1`2`x`4`5`6`0.5`2"_s, u"1`2`3`4`5`6`0.5"_s, u""_s})
        EXPECT_THROW(s.Decode(bad), EConvertError) << bad.toStdString();
    EXPECT_EQ(s.Encode(), u"1`2`3`4`5`6`0.5`2");
}
