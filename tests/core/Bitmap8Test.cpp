/*
 * Checks reading and writing of 256-colour BMP files and the bottom-up pixel memory behind them.
 * Most tests start from a small generated image, write it with WriteBitmap8, patch header fields
 * or pixel data at fixed byte positions and read the result with ReadBitmap8. Pixel values encode
 * their own position, so a swapped row or a shifted column shows up as a wrong number. Refused
 * files must raise an error that carries the given name and the exact reason.
 */
#include "sprite/Bitmap8.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds an image whose pixel at (x, y) holds x * 16 + y, so (1, 0) is 16 and (1, 1) is 17. Values
// stay distinct up to 16 by 16; beyond that the cast to uchar wraps.
QImage Sample(int w, int h)
{
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, i / 2));
    image.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar(x * 16 + y);
    return image;
}

void Put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray &b, int at, qint32 v) { qToLittleEndian(v, b.data() + at); }

} // namespace

TEST(Bitmap8, WrittenFilesReadBackWithTheirColours)
{
    // Rows in the file are padded to a multiple of 4 bytes: these widths take 4, 4, 4, 8 and 8
    // bytes, which covers padding of 3, 1 and 0 bytes.
    for (int w : {1, 3, 4, 5, 8}) {
        const QImage image = Sample(w, 3);
        const QImage back = ReadBitmap8(WriteBitmap8(image), u"x.bmp"_s);
        ASSERT_EQ(back.format(), QImage::Format_Indexed8);
        ASSERT_EQ(back.size(), image.size());
        EXPECT_EQ(back.colorTable(), image.colorTable());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(back.pixelIndex(x, y), image.pixelIndex(x, y)) << w;
    }
}

TEST(Bitmap8, TopDownAndShortColourTable)
{
    QByteArray bmp = WriteBitmap8(Sample(4, 2));
    // Flip to top-down by negating the height and swapping the two rows.
    Put32(bmp, 22, -2);
    // The header holds the start of the pixel data at byte 10; reading it there spares the test
    // from assuming the size of the headers and the table.
    const int offset = qFromLittleEndian<quint32>(bmp.constData() + 10);
    QByteArray rows = bmp.mid(offset);
    // At width 4 a row has no padding, so the two rows are exactly 8 bytes and swapping the halves
    // swaps the rows.
    bmp.replace(offset, 8, rows.mid(4, 4) + rows.mid(0, 4));
    const QImage image = ReadBitmap8(bmp, u"t.bmp"_s);
    // If the sign of the height were ignored, the rows would come out reversed and this pixel
    // would be 17.
    EXPECT_EQ(image.pixelIndex(1, 0), 16);
    EXPECT_EQ(image.pixelIndex(1, 1), 17);

    // Only 2 colours stated: the rest of the table is black.
    QByteArray small = WriteBitmap8(Sample(4, 1));
    Put32(small, 46, 2);
    // The file still holds all 256 entries and entry 2 is not black there, so black at index 2
    // shows that the stated count decides.
    const QImage s = ReadBitmap8(small, u"s.bmp"_s);
    EXPECT_EQ(s.color(1), qRgb(1, 254, 0));
    EXPECT_EQ(s.color(2), qRgb(0, 0, 0));
}

TEST(Bitmap8, DecodesRle8)
{
    QByteArray bmp = WriteBitmap8(Sample(4, 2));
    const int offset = qFromLittleEndian<quint32>(bmp.constData() + 10);
    bmp.truncate(offset);
    Put32(bmp, 30, 1); // RLE8
    // Bottom row: 4 x index 7; end of line; top row: absolute 3 pixels 1 2 3 (+pad), 1 x 9.
    bmp += QByteArray::fromHex("0407" "0000" "0003010203" "00" "0109" "0001");
    const QImage image = ReadBitmap8(bmp, u"r.bmp"_s);
    EXPECT_EQ(image.pixelIndex(0, 1), 7);
    EXPECT_EQ(image.pixelIndex(3, 1), 7);
    EXPECT_EQ(image.pixelIndex(0, 0), 1);
    EXPECT_EQ(image.pixelIndex(2, 0), 3);
    // Reaching this 9 depends on skipping the pad byte after the three absolute pixels. Taken as
    // data, the pad 00 and the following 01 would read as the end of the bitmap.
    EXPECT_EQ(image.pixelIndex(3, 0), 9);
}

TEST(Bitmap8, Rle8MoveEscapesLeaveSkippedPixelsAtZero)
{
    QByteArray bmp = WriteBitmap8(Sample(4, 4));
    const int offset = qFromLittleEndian<quint32>(bmp.constData() + 10);
    bmp.truncate(offset);
    Put32(bmp, 30, 1); // RLE8
    // Bottom row 4 x 7; end of line; move 2 right and 1 up (over the third row), 2 x 5;
    // end of line; top row 4 x 9; end of bitmap.
    bmp += QByteArray::fromHex("0407" "0000" "00020201" "0205" "0000" "0409" "0001");
    const QImage image = ReadBitmap8(bmp, u"m.bmp"_s);
    // Listed from the top row down, while the data runs from the bottom up. After the 7s the
    // position is the start of row 2; the move goes to column 2 of row 1, so row 2 and the left
    // half of row 1 are never written.
    const char *const rows[] = {"9999", "0055", "0000", "7777"};
    for (int y = 0; y < 4; ++y) {
        QByteArray row;
        for (int x = 0; x < 4; ++x)
            row += char('0' + image.pixelIndex(x, y));
        EXPECT_EQ(row, QByteArray(rows[y])) << "row " << y;
    }
    // Data that ends before its end-of-bitmap mark is refused.
    bmp.chop(4);
    // The four bytes dropped are the top row's run 04 09 and the end mark 00 01, so the data stops
    // right after an end of line.
    EXPECT_THROW(ReadBitmap8(bmp, u"m.bmp"_s), EBitmapFile);
}

TEST(Bitmap8, BadFilesAreRefusedWithTheirName)
{
    // Shared by the cases below; each one patches its own copy, so no case sees the changes of
    // another.
    const QByteArray good = WriteBitmap8(Sample(8, 4));
    struct Case
    {
        const char *name;
        std::function<QByteArray()> make;
        QString reason;
    };
    // The "huge" case changes only the sizes and leaves the pixels short, so the size limit must
    // be checked before the length of the data. "table cut" keeps 100 bytes of the table, which is
    // 25 of its 256 entries.
    const Case cases[] = {
        {"empty", [] { return QByteArray(); }, u"not a BMP file"_s},
        {"text", [] { return QByteArray("Bitmap=land.bmp\nZone=1;2;3\n"); }, u"not a BMP file"_s},
        {"header cut", [&] { return good.left(20); }, u"not a BMP file"_s},
        {"4-bit", [&] { QByteArray b = good; Put16(b, 28, 4); return b; },
         u"Only 256 color bitmaps are supported"_s},
        {"24-bit", [&] { QByteArray b = good; Put16(b, 28, 24); return b; },
         u"Only 256 color bitmaps are supported"_s},
        {"zero width", [&] { QByteArray b = good; Put32(b, 18, 0); return b; },
         u"Bitmap must have size > 0"_s},
        {"pixels cut", [&] { return good.left(good.size() - 1); }, u"truncated pixel data"_s},
        {"table cut", [&] { return good.left(14 + 40 + 100); }, u"truncated colour table"_s},
        {"huge", [&] { QByteArray b = good; Put32(b, 18, 1 << 20); Put32(b, 22, 1 << 20); return b; },
         u"bitmap of 1048576 x 1048576 pixels is too large"_s},
        {"bitfields", [&] { QByteArray b = good; Put32(b, 30, 3); return b; },
         u"unsupported compression 3"_s},
        {"rle cut", [&] { QByteArray b = good.left(14 + 40 + 1024); Put32(b, 30, 1);
                          // One run of four pixels and no end mark: the headers and the full table
                          // are present, so only the pixel data is short.
                          return b + QByteArray::fromHex("0407"); }, u"truncated pixel data"_s},
    };
    for (const Case &c : cases) {
        try {
            ReadBitmap8(c.make(), u"map/land.bmp"_s);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EBitmapFile &e) {
            EXPECT_EQ(e.Message(), u"map/land.bmp: "_s + c.reason) << c.name;
        }
    }
}

TEST(Bitmap8, BottomUpMemoryMatchesTheImage)
{
    const QImage image = Sample(5, 3);
    TBitmap8 bmp = TBitmap8::FromImage(image);
    EXPECT_EQ(bmp.Stride(), 8);
    EXPECT_EQ(bmp.Bits()[0], image.pixelIndex(0, 2)); // bottom row first
    // Row 2 counted from the bottom is the top row of three, so byte 8 * 2 + 4 = 20 is column 4 of
    // image row 0.
    EXPECT_EQ(bmp.Bits()[8 * 2 + 4], image.pixelIndex(4, 0));
    const QImage back = bmp.ToImage();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back.pixelIndex(x, y), image.pixelIndex(x, y));
    // The pixels of this image were never set; it has to be refused for its format alone.
    EXPECT_THROW(TBitmap8::FromImage(QImage(4, 4, QImage::Format_RGB32)), EBraskError);
}
