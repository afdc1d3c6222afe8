// The picture lines of a map set: what the zone surface's load refuses, a check refuses too.
#include "GuiApplication.h"
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "map/view/MapSetPictures.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/text/AnsiText.h"
#include "sprite/Bitmap8.h"
#include "sprite/ColorPalette.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An 8 by 4 bitmap that loads. The cases damage copies of it, and their limits are worked out from
// its size.
QByteArray GoodBitmap()
{
    QImage image(8, 4, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Fills all 256 entries, so the colour table takes its full 1024 bytes in the file.
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, i / 2));
    image.setColorTable(table);
    // On an indexed image this is a table index, not a colour: every pixel shows entry 7, which is
    // (7, 248, 3).
    image.fill(7);
    return WriteBitmap8(image);
}

// Overwrites a little-endian header field in a copy: the array comes by value, so the caller's
// bitmap stays whole for the next case. The offset is not checked and must lie inside the array.
// In a BMP file the bit count is at 28 and the compression at 30.
QByteArray With16(QByteArray b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); return b; }
QByteArray With32(QByteArray b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); return b; }

const QString kZone = u"Zone=0,0,8,0,8,4;Alpha;0;"_s;

// One map set that must be refused, and where. The reason is only a fragment because the full
// message holds the temporary directory's path, known only at run time.
struct MapCase
{
    const char *name;
    QByteArray bitmap;   // written as land.bmp; empty for none
    QStringList lines;   // the map set
    int line;            // where the load stops
    QString field;
    QString reason;      // within the message
};

} // namespace

// Each case goes through CheckMapSetPictures, CheckMapSet and the surface's own load. All three
// must stop at the same line, and the first and last must give the very same message.
TEST(MapSetPictures, ACheckRefusesWhatTheSurfacesLoadRefusesAtTheSameLine)
{
    EnsureGuiApplication();
    const QByteArray good = GoodBitmap();
    const QStringList plain{u"Bitmap=land.bmp"_s, u"Element=land.bmp:0,0"_s, kZone};
    // Three characters, not U+FEFF: written one byte each they become EF BB BF. Read back, they
    // stick to the first keyword, so the expected field carries them too.
    const QString bom = u"\u00EF\u00BB\u00BF"_s;
    // The colour table cut leaves 100 bytes after the 14 and 40 byte headers, 25 of 256 entries.
    // The limit counts the bitmap's far edge: 16777210 + 8 is 16777218, two too many, and 16777213
    // + 4 is 16777217, one too many. To the left, -16777217 is one past the limit.
    const MapCase cases[] = {
        {"missing bitmap", {}, plain, 1, u"Bitmap"_s, u"File does not exist: "_s},
        {"1-bit", With16(good, 28, 1), plain, 1, u"Bitmap"_s, u"Only 256 color bitmaps are supported"_s},
        {"4-bit", With16(good, 28, 4), plain, 1, u"Bitmap"_s, u"Only 256 color bitmaps are supported"_s},
        {"24-bit", With16(good, 28, 24), plain, 1, u"Bitmap"_s, u"Only 256 color bitmaps are supported"_s},
        {"RLE4", With32(With16(good, 28, 4), 30, 2), plain, 1, u"Bitmap"_s, u"Only 256 color bitmaps are supported"_s},
        {"pixels cut", good.left(good.size() - 3), plain, 1, u"Bitmap"_s, u"truncated pixel data"_s},
        {"colour table cut", good.left(14 + 40 + 100), plain, 1, u"Bitmap"_s, u"truncated colour table"_s},
        {"not a BMP", QByteArray("\x89PNG\r\n\x1a\n not really"), plain, 1, u"Bitmap"_s, u"not a BMP file"_s},
        {"a text file", QByteArray("Bitmap=land.bmp\n"), plain, 1, u"Bitmap"_s, u"not a BMP file"_s},
        {"element right of the limit", good, {u"Bitmap=land.bmp"_s, u"Element=land.bmp:16777210,0"_s, kZone}, 2,
         u"Element"_s, u"lies beyond the largest map of 16777216 pixels a side"_s},
        {"element below the limit", good, {u"Bitmap=land.bmp"_s, u"Element=land.bmp:0,16777213"_s, kZone}, 2,
         u"Element"_s, u"lies beyond the largest map"_s},
        {"element left of the limit", good, {u"Bitmap=land.bmp"_s, u"Element=land.bmp:-16777217,0"_s, kZone}, 2,
         u"Element"_s, u"lies beyond the largest map"_s},
        {"element before its bitmap", good, {u"Element=land.bmp:0,0"_s, u"Bitmap=land.bmp"_s, kZone}, 1,
         u"Element"_s, u"No \"Bitmap\" line before this element names"_s},
        {"element of another name", good, {u"Bitmap=land.bmp"_s, u"Element=sea.bmp:0,0"_s, kZone}, 2,
         u"Element"_s, u"No \"Bitmap\" line before this element names sea.bmp"_s},
        {"byte-order mark", good, {bom + plain[0], plain[1], kZone}, 1, bom + u"Bitmap"_s,
         u"the file starts with a UTF-8 byte-order mark"_s},
        {"byte-order mark before a zone", good, {bom + kZone, plain[0], plain[1]}, 1, bom + u"Zone"_s,
         u"the file starts with a UTF-8 byte-order mark"_s},
    };
    for (const MapCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString mapSet = dir.filePath(u"test.mapset"_s);
        QStringList lines = c.lines;
        // The order matters. The first replacement handles element lines, whose name ends in a
        // colon, and leaves no "=land.bmp" in them for the second, which handles bitmap lines.
        // Swapped, an element would get the directory twice. sea.bmp matches neither and stays as
        // it is.
        for (QString &line : lines)
            line.replace(u"land.bmp:"_s, dir.filePath(u"land.bmp:"_s)).replace(u"=land.bmp"_s, u"="_s + dir.filePath(u"land.bmp"_s));
        WriteTextLines(mapSet, lines);
        if (!c.bitmap.isEmpty()) {
            // The file closes at the end of this block, so its bytes are on disk before the checks
            // read them.
            QFile file(dir.filePath(u"land.bmp"_s));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bitmap);
        }
        // Kept for the comparison with the surface's message below.
        QString checked;
        try {
            CheckMapSetPictures(mapSet);
            ADD_FAILURE() << "the check let it pass";
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.File(), mapSet);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_TRUE(e.Reason().contains(c.reason)) << e.Reason().toStdString();
            checked = e.Message();
        }
        // The map set check reports it as its first error, at the same line and field.
        const std::vector<TMapSetProblem> problems = CheckMapSet(TMapSet::Parse(ReadFileBytes(mapSet)), dir.path());
        // Problems of other severities may come first, so the search is for the first error.
        const auto error = std::find_if(problems.begin(), problems.end(),
                                        [](const TMapSetProblem &p) { return p.Severity == u"error"_s; });
        // Guards the dereferences below; a failure here ends the whole test, not just this case.
        ASSERT_NE(error, problems.end());
        EXPECT_EQ(error->Line, c.line);
        EXPECT_EQ(error->Field, c.field);
        EXPECT_TRUE(error->Message.contains(c.reason)) << error->Message.toStdString();
        // Declared before the surface, which is given a pointer to it, so that it is destroyed
        // after it.
        TColorPalette palette;
        TZoneSpriteSurface surface;
        surface.SetColorPalette(&palette);
        try {
            surface.SetMapSetFile(mapSet);
            ADD_FAILURE() << "the surface loaded it";
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.Message(), checked);
        }
    }
}

TEST(MapSetPictures, AMapTheSurfaceLoadsPassesTheCheck)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const QString bitmap = dir.filePath(u"land.bmp"_s);
    QFile file(bitmap);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GoodBitmap());
    // This file object lives until the test ends, so it must be closed by hand before the load.
    file.close();
    const QString mapSet = dir.filePath(u"test.mapset"_s);
    // The element's key matches its bitmap in any letter case, and may end at the limit.
    WriteTextLines(mapSet, {u"Bitmap="_s + bitmap, u"Element="_s + bitmap.toUpper() + u":16777208,16777212"_s, kZone});
    // At 16777208,16777212 the 8 by 4 bitmap ends at exactly 16777216 both ways, the last position
    // accepted. The upper-case path need not exist on disk: the element is matched against the
    // Bitmap line's name.
    EXPECT_NO_THROW(CheckMapSetPictures(mapSet));
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    ASSERT_NO_THROW(surface.SetMapSetFile(mapSet));
    // One Bitmap line gives one factory and one Element line one background sprite; the zone adds
    // to neither.
    EXPECT_EQ(surface.BitmapFactoryCount(), 1);
    EXPECT_EQ(surface.BackgroundEngine().SpriteCount(), 1);
}
