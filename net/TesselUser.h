#pragma once

#include "model/text/MyUtils.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

// One user of the session service. Users are told apart by their Name alone (exact,
// case-sensitive comparison).
//
// Wire form: one text of fields separated by '^', in this order: Name, Info4, Info5, Info1,
// Info2, Info3, Info6, Info8, Info7, Date2, Date1, Number, Items, Picture, Extra. Dates are
// month/day/year, Items are separated by '`', and the picture is width, height and then the
// colours column by column (all rows of column 0 from the top, then column 1, ...), all
// separated by '`'. A colour is a decimal 0x00BBGGRR value.
class TTesselUser
{
public:
    // What decoding a record noticed without failing.
    struct TDecodeNotes
    {
        bool PictureTooLarge = false; // the picture exceeded the side cap and was dropped
        bool PictureTooHeavy = false; // the picture exceeded the byte cap and was dropped
    };

    // Memory this record takes, roughly: its texts and its picture.
    qint64 MemoryBytes() const;

    TTesselUser() = default;

    QString Name;
    QString Info1;
    QString Info2;
    QString Info3;
    QString Info4;
    QString Info5;
    QString Info6;
    QStringList Items;
    QString Info7;
    QString Info8;
    QImage Picture;                         // null for a 0 x 0 picture
    std::array<qint32, 5> PingHistory{};     // last five reported ping values, oldest first
    qint32 Number = 0;
    TDateTime Date1 = 0;
    TDateTime Date2 = 0;
    QString Extra;

    // Reads every wire field from `record`. A date that does not parse becomes today; a
    // picture that does not convert, or exceeds MaxPictureSide or MaxPictureBytes, becomes 0 x 0. A Number that
    // is not an integer raises EConvertError and leaves this user unchanged.
    TDecodeNotes Decode(const QString &record);
    QString Encode() const;

    // Copies the fields that travel on the wire (everything but PingHistory).
    void AssignWireFields(const TTesselUser &other);

    // Adds a ping value as the newest of PingHistory; the oldest drops out.
    void PushPing(qint32 value);
};
