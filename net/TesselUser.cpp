/*
 * Turns one '^'-separated user record into a TTesselUser and back. Decode cuts the text field by
 * field into a temporary user and copies that over in one go at the end, so a record that raises
 * leaves the target as it was. Encode writes the same fields in the same order, so a change to one
 * needs the other. Ping values are not part of the record and survive a decode.
 */
#include "net/TesselUser.h"

#include "model/text/StringUtils.h"
#include "net/TesselUtils.h"

#include <QDate>

#include <vector>

namespace {

// month/day/year; a year of one or two digits lies in the current century. Anything that
// does not form a valid date gives today.
TDateTime DecodeWireDate(QStringView text)
{
    QStringView rest = text;
    qint32 month, day, year;
    if (!TryStrToInt(NextToken(rest, u'/'), month) || !TryStrToInt(NextToken(rest, u'/'), day))
        return DateTimeOf(QDate::currentDate());
    const QStringView y = NextToken(rest, u'/');
    if (!TryStrToInt(y, year) || !rest.isEmpty())
        return DateTimeOf(QDate::currentDate());
    // The length of the text decides, not the value: in 2025 "24" becomes 2000 + 24 = 2024, while
    // "0024" stays year 24. The sign test keeps "-5" from turning into 1995.
    if (y.trimmed().size() <= 2 && year >= 0)
        year += QDate::currentDate().year() / 100 * 100;
    if (!QDate::isValid(year, month, day))
        return DateTimeOf(QDate::currentDate());
    return DateTimeOf(QDate(year, month, day));
}

QString EncodeWireDate(TDateTime date) { return FormatDateTime(QStringLiteral("mm/dd/yyyy"), date); }

// A wire colour is 0x00BBGGRR.
QRgb FromWireColor(qint32 color)
{
    // Red is the lowest byte, so 255 is pure red and 16711680 (0xFF0000) pure blue. The top byte
    // is ignored.
    const auto c = quint32(color);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

qint32 ToWireColor(QRgb rgb) { return qint32(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16)); }

// Width, height and the colours column by column. Fails (a null image) on any field that does
// not convert, a negative size or too few colours; the notes tell a size over a cap.
QImage DecodePicture(QStringView text, TTesselUser::TDecodeNotes &notes)
{
    QStringView rest = text;
    qint32 width, height;
    if (!TryStrToInt(NextToken(rest, Tessel::ItemSeparator), width)
        || !TryStrToInt(NextToken(rest, Tessel::ItemSeparator), height) || width < 0 || height < 0)
        return QImage();
    if (width > Tessel::MaxPictureSide || height > Tessel::MaxPictureSide) {
        notes.PictureTooLarge = true;
        return QImage();
    }
    // 512 x 512 at 4 bytes a pixel is exactly the 1048576 allowed; 513 x 512 is dropped.
    if (qint64(width) * height * 4 > Tessel::MaxPictureBytes) {
        notes.PictureTooHeavy = true;
        return QImage();
    }
    // Comes after the caps, so a 5000 x 0 picture is still noted as too large.
    if (width == 0 || height == 0)
        return QImage();
    // Read the colours before allocating: a record that claims a large picture but carries
    // few colours fails here and costs no image memory.
    const qsizetype count = qsizetype(width) * height;
    std::vector<qint32> colors;
    // A colour takes at least a digit and a separator, so the text left bounds the reservation: 5
    // characters hold at most 5 / 2 + 1 = 3 colours.
    colors.reserve(size_t(std::min<qsizetype>(count, rest.size() / 2 + 1)));
    for (qsizetype i = 0; i < count; ++i) {
        qint32 color;
        if (!TryStrToInt(NextToken(rest, Tessel::ItemSeparator), color))
            return QImage();
        colors.push_back(color);
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    qsizetype i = 0;
    // Pixel (x, y) takes colour x * height + y: in a 2 x 3 picture, (1, 0) takes colour 3.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, FromWireColor(colors[size_t(i++)]));
    return image;
}

QString EncodePicture(const QImage &picture)
{
    // A null picture has both sides 0, so it is written as two zeros and decodes to null again.
    QString out = QString::number(picture.width()) + Tessel::ItemSeparator
                  + QString::number(picture.height());
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            out += Tessel::ItemSeparator + QString::number(ToWireColor(picture.pixel(x, y)));
    return out;
}

} // namespace

TTesselUser::TDecodeNotes TTesselUser::Decode(const QString &record)
{
    QStringView rest(record);
    auto next = [&rest] { return NextToken(rest, Tessel::UserSeparator); };
    TTesselUser u;
    u.Name = next().toString();
    u.Info4 = next().toString();
    u.Info5 = next().toString();
    u.Info1 = next().toString();
    u.Info2 = next().toString();
    u.Info3 = next().toString();
    u.Info6 = next().toString();
    u.Info8 = next().toString();
    u.Info7 = next().toString();
    u.Date2 = DecodeWireDate(next());
    u.Date1 = DecodeWireDate(next());
    u.Number = StrToInt(next());
    QStringView items = next();
    while (!items.isEmpty())
        u.Items.append(NextToken(items, Tessel::ItemSeparator).toString());
    TDecodeNotes notes;
    u.Picture = DecodePicture(next(), notes);
    u.Extra = next().toString();
    AssignWireFields(u);
    return notes;
}

qint64 TTesselUser::MemoryBytes() const
{
    constexpr qint64 PerText = 32; // bookkeeping of one string beside its characters
    qint64 chars = Name.size() + Info1.size() + Info2.size() + Info3.size() + Info4.size()
                   + Info5.size() + Info6.size() + Info7.size() + Info8.size() + Extra.size();
    for (const QString &item : Items)
        chars += item.size() + PerText / 2;
    // Characters are UTF-16, two bytes each, so a 4-character item counts (4 + 16) * 2 = 40 bytes.
    // The 10 is the number of single text fields summed above and must follow them.
    return qint64(sizeof(TTesselUser)) + chars * 2 + 10 * PerText + Picture.sizeInBytes();
}

QString TTesselUser::Encode() const
{
    const QChar sep = Tessel::UserSeparator;
    return Name + sep + Info4 + sep + Info5 + sep + Info1 + sep + Info2 + sep + Info3 + sep
           + Info6 + sep + Info8 + sep + Info7 + sep + EncodeWireDate(Date2) + sep
           + EncodeWireDate(Date1) + sep + QString::number(Number) + sep
           + Items.join(Tessel::ItemSeparator) + sep + EncodePicture(Picture) + sep + Extra;
}

void TTesselUser::AssignWireFields(const TTesselUser &other)
{
    // The whole object is copied and the pings put back, so a new field travels by default; one
    // that must stay local has to be saved here too.
    const std::array<qint32, 5> pings = PingHistory;
    *this = other;
    PingHistory = pings;
}

void TTesselUser::PushPing(qint32 value)
{
    // Shifts towards the front: 1 2 3 4 5 becomes 2 3 4 5 5, then the last slot takes the new
    // value.
    std::move(PingHistory.begin() + 1, PingHistory.end(), PingHistory.begin());
    PingHistory.back() = value;
}
