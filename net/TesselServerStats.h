#pragma once

#include <QString>

// The session server's statistics. Wire form: one text of fields separated by '`': six
// integers for Count4, Count6, Count1, Count5, Count3, Count2, then Value1 and Value2.
class TTesselServerStats
{
public:
    double Value1 = 0;
    double Value2 = 0;
    qint32 Count1 = 0;
    qint32 Count2 = 0;
    qint32 Count3 = 0;
    qint32 Count4 = 0;
    qint32 Count5 = 0;
    qint32 Count6 = 0;

    // Raises EConvertError on a field that does not convert and then leaves the record as it was.
    void Decode(const QString &record);
    QString Encode() const;
};
