/*
 * Converts the server's statistics between a record and one line of separated fields, with Decode
 * and Encode using the same field order.
 */
#include "net/TesselServerStats.h"

#include "model/text/StringUtils.h"
#include "net/TesselUtils.h"

void TTesselServerStats::Decode(const QString &record)
{
    QStringView rest(record);
    auto nextInt = [&rest] { return StrToInt(NextToken(rest, Tessel::ItemSeparator)); };
    TTesselServerStats s;
    // These calls follow the wire order, not the members' numbering: a text starting "7`9" sets
    // Count4 to 7 and Count6 to 9.
    s.Count4 = nextInt();
    s.Count6 = nextInt();
    s.Count1 = nextInt();
    s.Count5 = nextInt();
    s.Count3 = nextInt();
    s.Count2 = nextInt();
    s.Value1 = NextTokenFloat(rest, Tessel::ItemSeparator);
    s.Value2 = NextTokenFloat(rest, Tessel::ItemSeparator);
    *this = s;
}

QString TTesselServerStats::Encode() const
{
    const QChar sep = Tessel::ItemSeparator;
    return QString::number(Count4) + sep + QString::number(Count6) + sep + QString::number(Count1)
           + sep + QString::number(Count5) + sep + QString::number(Count3) + sep
           + QString::number(Count2) + sep + FloatToStr(Value1) + sep + FloatToStr(Value2);
}
