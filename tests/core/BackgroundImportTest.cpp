// A map's background made from a picture: reduced to the palette's middle entries, cut into
// tiles, and written so that the map set load reads back the same pixels and colours.
#include "CurrentFolder.h"
#include "GuiApplication.h"
#include "map/BackgroundImport.h"
#include "map/MapSet.h"
#include "map/view/CompressedBitmapSprite.h"
#include "map/view/MapSetPictures.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/text/Errors.h"
#include "sprite/Bitmap8.h"
#include "sprite/ColorPalette.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A picture of `count` distinct colours, each in a band of columns; black and white among
// them, which are also fixed palette colours.
QImage FewColorPicture(int width, int height, int count)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels are numbered row by row and the colours repeat after `count` of them: at
            // width 40 and count 7, row 1 starts at colour 5 (40 % 7). All colours occur only if
            // the picture has at least `count` pixels.
            const int c = (x + y * width) % count;
            // From c = 2 on, red is c itself, so for the counts used here no two colours are alike
            // and none equals black or white. For example, c = 40 gives (40, 215, 24), the blue
            // being 280 % 256.
            image.setPixel(x, y, c == 0 ? qRgb(0, 0, 0) : c == 1 ? qRgb(255, 255, 255) : qRgb(c, 255 - c, (c * 7) % 256));
        }
    return image;
}

// A smooth picture of many thousand colours.
QImage GradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows from left to right and green from top to bottom, both up to 255, while blue stays
    // below 127. Dividing by width - 1 and height - 1 needs a picture of at least 2 pixels each
    // way.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), (x + y) * 127 / (width + height)));
    return image;
}

// Looks the colour up in the shared palette, not in the tile's own table; UsedIndexes checks that
// the two are equal. x and y count from the tile's corner, so callers add Origin to find the
// picture's pixel.
QRgb TileColor(const TReducedBackground &background, const TBackgroundTile &tile, int x, int y)
{
    return background.Palette[tile.Image.pixelIndex(x, y)];
}

void ExpectFixedEntries(const TReducedBackground &background)
{
    // Guards the indexing below. A failed ASSERT leaves this function only; the calling test goes
    // on.
    ASSERT_EQ(background.Palette.size(), 256);
    const TColorPalette defaults;
    // Samples from both fixed ranges, 0 to 9 and 246 to 255, at and near their ends.
    for (int i : {0, 1, 7, 9, 246, 248, 255}) {
        // A palette entry holds red in its lowest byte, then green, then blue, the reverse of
        // QRgb: 0x00C08040 is red 0x40, green 0x80, blue 0xC0. The entry is therefore taken apart,
        // not compared as a number.
        const quint32 e = defaults.GetEntry(i);
        EXPECT_EQ(background.Palette[i], qRgb(int(e & 0xff), int(e >> 8 & 0xff), int(e >> 16 & 0xff))) << i;
    }
}

// The indexes a reduced picture uses, over all tiles; fails on a fixed entry.
QSet<int> UsedIndexes(const TReducedBackground &background)
{
    QSet<int> used;
    for (const TBackgroundTile &tile : background.Tiles) {
        EXPECT_EQ(tile.Image.format(), QImage::Format_Indexed8);
        // Each tile carries the whole palette, so an index means the same colour in all of them.
        EXPECT_EQ(tile.Image.colorTable(), QList<QRgb>(background.Palette.begin(), background.Palette.end()));
        for (int y = 0; y < tile.Image.height(); ++y)
            for (int x = 0; x < tile.Image.width(); ++x)
                used.insert(tile.Image.pixelIndex(x, y));
    }
    // EXPECT records the failure and lets the set be returned; ASSERT does not compile in a
    // function that returns a value.
    for (int index : used)
        EXPECT_TRUE(index >= 10 && index <= 245) << "fixed entry " << index << " used";
    return used;
}

// The parameter is the dither flag; the limits below hold with and without it.
class ReduceManyColors : public ::testing::TestWithParam<bool>
{
};

TEST_P(ReduceManyColors, UsesOnlyMiddleEntriesAndStaysCloseToThePicture)
{
    const QImage picture = GradientPicture(320, 240);
    // Tiles of 100 cut 320 x 240 into 4 columns and 3 rows, the last ones 20 wide and 40 tall, so
    // the comparison below also crosses tile borders.
    const TReducedBackground background = ReduceBackground(picture, u"Europe"_s, 100, GetParam());
    ExpectFixedEntries(background);
    const QSet<int> used = UsedIndexes(background);
    // Entries 10 to 245 make 236.
    EXPECT_LE(used.size(), 236);
    EXPECT_GT(used.size(), 100) << "a smooth picture needs most of the entries";
    // Each colour lies near the picture's own (red, green and blue in their places), and
    // dithering keeps the average close too.
    qint64 error = 0;
    for (const TBackgroundTile &tile : background.Tiles)
        for (int y = 0; y < tile.Image.height(); ++y)
            for (int x = 0; x < tile.Image.width(); ++x) {
                const QRgb want = picture.pixel(tile.Origin.x() + x, tile.Origin.y() + y);
                const QRgb got = TileColor(background, tile, x, y);
                error += std::abs(qRed(want) - qRed(got)) + std::abs(qGreen(want) - qGreen(got))
                         + std::abs(qBlue(want) - qBlue(got));
            }
    // The mean difference per channel, over 230,400 channel values. Exact colours with red and
    // blue swapped would already give more than 40 here, so the limit catches a wrong channel
    // order.
    EXPECT_LT(double(error) / (320.0 * 240.0 * 3.0), 12.0);
}

INSTANTIATE_TEST_SUITE_P(Dither, ReduceManyColors, ::testing::Values(false, true));

TEST(ReduceBackground, DitheringSpreadsTheErrorOverThePixels)
{
    const QImage picture = GradientPicture(320, 240);
    // A tile size above both sides gives a single tile, so one image comparison covers the whole
    // picture.
    const TReducedBackground plain = ReduceBackground(picture, u"Europe"_s, 1024, false);
    const TReducedBackground dithered = ReduceBackground(picture, u"Europe"_s, 1024, true);
    ASSERT_EQ(plain.Tiles.size(), 1u);
    ASSERT_EQ(dithered.Tiles.size(), 1u);
    EXPECT_NE(plain.Tiles[0].Image, dithered.Tiles[0].Image);
}

// Up to 236 colours each get an entry of their own and come back unchanged, with or without
// dithering. The 1,200 pixels of the picture are enough for all 237 colours to occur.
TEST(ReduceBackground, KeepsAFewColorsExactly)
{
    // 237 colours are one too many to keep: they are reduced, still to middle entries.
    for (int count : {1, 2, 5, 236, 237}) {
        SCOPED_TRACE(count);
        const QImage picture = FewColorPicture(40, 30, count);
        for (bool dither : {false, true}) {
            const TReducedBackground background = ReduceBackground(picture, u"Few"_s, 16, dither);
            ExpectFixedEntries(background);
            // Black and white must sit in middle entries too, although the fixed ones hold them
            // already: UsedIndexes fails on any index outside 10 to 245.
            const QSet<int> used = UsedIndexes(background);
            // With 237 colours at least two must share an entry, so an exact comparison would
            // fail; only the limit is checked.
            if (count > 236) {
                EXPECT_LE(used.size(), 236);
                continue;
            }
            EXPECT_EQ(used.size(), count);
            for (const TBackgroundTile &tile : background.Tiles)
                for (int y = 0; y < tile.Image.height(); ++y)
                    for (int x = 0; x < tile.Image.width(); ++x)
                        ASSERT_EQ(TileColor(background, tile, x, y),
                                  picture.pixel(tile.Origin.x() + x, tile.Origin.y() + y) | 0xff000000u)
                            << x << "," << y << " of " << tile.FileName.toStdString();
        }
    }
}

// The same two colours come in as indexes, as 32-bit and as 24-bit pixels. Three pixels make rows
// of 3 or 9 bytes, which QImage pads to 4 and 12, so the pixel checked in row 1 also shows that
// the padding is skipped.
TEST(ReduceBackground, ReadsPicturesOfAnyFormat)
{
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
    indexed.fill(0);
    indexed.setPixel(2, 1, 1);
    QImage alpha(3, 2, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 255));
    alpha.setPixel(2, 1, qRgba(200, 100, 50, 255));
    for (const QImage &picture : {indexed, alpha, indexed.convertToFormat(QImage::Format_RGB888)}) {
        const TReducedBackground background = ReduceBackground(picture, u"F"_s, 8, false);
        ASSERT_EQ(background.Tiles.size(), 1u);
        EXPECT_EQ(TileColor(background, background.Tiles[0], 0, 0), qRgb(10, 20, 30));
        EXPECT_EQ(TileColor(background, background.Tiles[0], 2, 1), qRgb(200, 100, 50));
    }
}

// A picture's size in pixels and the side of its square tiles.
struct TilingCase
{
    int Width;
    int Height;
    int TileSize;
};

class BackgroundTiling : public ::testing::TestWithParam<TilingCase>
{
};

TEST_P(BackgroundTiling, TilesCoverThePictureExactly)
{
    const TilingCase c = GetParam();
    // Seven colours are few enough to be kept exactly, which lets the pixels be compared for
    // equality below.
    const QImage picture = FewColorPicture(c.Width, c.Height, 7);
    const TReducedBackground background = ReduceBackground(picture, u"Europe"_s, c.TileSize, false);
    // Rounds up, so that a remainder gets a tile of its own: 21 x 11 in tiles of 5 gives 25 / 5 =
    // 5 columns and 15 / 5 = 3 rows.
    const int columns = (c.Width + c.TileSize - 1) / c.TileSize;
    const int rows = (c.Height + c.TileSize - 1) / c.TileSize;
    ASSERT_EQ(int(background.Tiles.size()), columns * rows);
    std::vector<int> covered(size_t(c.Width) * size_t(c.Height), 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // Tiles stand row by row, but their names give the column first: with 5 columns, tile
            // 7 is column 2 of row 1, Europe_2_1.bmp.
            const TBackgroundTile &tile = background.Tiles[size_t(row * columns + column)];
            EXPECT_EQ(tile.FileName, u"Europe_%1_%2.bmp"_s.arg(column).arg(row));
            EXPECT_EQ(tile.Origin, QPoint(column * c.TileSize, row * c.TileSize));
            // Edge tiles are cut to the picture, not padded: at width 21 the tile from x = 20 is 1
            // pixel wide.
            EXPECT_EQ(tile.Image.width(), std::min(c.TileSize, c.Width - tile.Origin.x()));
            EXPECT_EQ(tile.Image.height(), std::min(c.TileSize, c.Height - tile.Origin.y()));
            for (int y = 0; y < tile.Image.height(); ++y)
                for (int x = 0; x < tile.Image.width(); ++x) {
                    const int px = tile.Origin.x() + x, py = tile.Origin.y() + y;
                    // Must come before the count, which would otherwise write outside `covered`.
                    ASSERT_TRUE(px < c.Width && py < c.Height);
                    ++covered[size_t(py) * size_t(c.Width) + size_t(px)];
                    ASSERT_EQ(TileColor(background, tile, x, y), picture.pixel(px, py));
                }
        }
    // A 0 would be a gap between tiles, a 2 an overlap.
    for (int n : covered)
        ASSERT_EQ(n, 1);
}

// Exact multiples, remainders in one or both directions, tiles larger than the picture, tiles of
// one pixel, and a picture one pixel wider than its tile.
INSTANTIATE_TEST_SUITE_P(Sizes, BackgroundTiling,
                         ::testing::Values(TilingCase{20, 10, 5}, TilingCase{21, 11, 5}, TilingCase{19, 4, 5},
                                           TilingCase{1, 1, 1}, TilingCase{1, 1, 1024}, TilingCase{7, 3, 1},
                                           TilingCase{1, 50, 8}, TilingCase{1025, 2, 1024}, TilingCase{6, 6, 6}));

TEST(BackgroundTileFiles, LoadBackWithTheSamePixelsAndPalette)
{
    // 33 x 17 in tiles of 16 leaves a last column 1 pixel wide and a last row 1 pixel tall, where
    // a BMP row needs 3 bytes of padding.
    const TReducedBackground background = ReduceBackground(GradientPicture(33, 17), u"Map"_s, 16, true);
    const auto files = BackgroundTileFiles(background);
    ASSERT_EQ(files.size(), background.Tiles.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const TBackgroundTile &tile = background.Tiles[i];
        EXPECT_EQ(files[i].first, tile.FileName);
        const QImage back = ReadBitmap8(files[i].second, files[i].first);
        ASSERT_EQ(back.size(), tile.Image.size());
        EXPECT_EQ(back.colorTable(), tile.Image.colorTable());
        // Indexes are compared, not colours, since two entries may hold the same colour.
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                ASSERT_EQ(back.pixelIndex(x, y), tile.Image.pixelIndex(x, y));
    }
}

// A map set with a background made from a picture, written beside its tiles, loads in the
// zone surface: one bitmap and one element per tile, the palette's middle entries from the
// tiles, and the runs of each bitmap the tile's pixels.
TEST(AddBackgroundLines, TheMapSetLoadReadsTheBackground)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Files are named without a folder from here on, as map set lines name them. `folder` is
    // declared after `dir` and so ends before the directory is removed.
    InFolder folder(dir.path());
    const TReducedBackground background = ReduceBackground(GradientPicture(50, 30), u"Europe"_s, 20, false);
    ASSERT_EQ(background.Tiles.size(), 6u);
    for (const auto &[name, bytes] : BackgroundTileFiles(background)) {
        // The file closes at the end of each turn, which puts its bytes on disk before the load
        // reads them.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    TMapSet set = TMapSet::Parse("Zone=0,0,50,0,50,30,0,30;Land;0;\r\n");
    AddBackgroundLines(set, background);
    // Six Bitmap lines, six Element lines and the zone that was there before.
    ASSERT_EQ(set.LineCount(), 13);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(set.LineText(i), u"Bitmap="_s + background.Tiles[size_t(i)].FileName);
        const TBackgroundTile &tile = background.Tiles[size_t(i)];
        EXPECT_EQ(set.LineText(6 + i),
                  u"Element=%1:%2,%3"_s.arg(tile.FileName).arg(tile.Origin.x()).arg(tile.Origin.y()));
    }
    EXPECT_EQ(set.Line(12).Kind, TMapSetLineKind::Zone);
    WriteMapSet(set, u"Europe.mapset"_s);
    EXPECT_NO_THROW(CheckMapSetPictures(u"Europe.mapset"_s));

    // The surface gets the palette's address and its load fills the entries compared below, so the
    // palette is declared first and outlives it.
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    ASSERT_NO_THROW(surface.SetMapSetFile(u"Europe.mapset"_s));
    EXPECT_EQ(surface.BitmapFactoryCount(), 6);
    EXPECT_EQ(surface.BackgroundEngine().SpriteCount(), 6);
    for (int i = 0; i < 256; ++i) {
        const quint32 e = palette.GetEntry(i);
        ASSERT_EQ(qRgb(int(e & 0xff), int(e >> 8 & 0xff), int(e >> 16 & 0xff)), background.Palette[i]) << i;
    }

    const TMapSet read = ReadMapSet(u"Europe.mapset"_s);
    std::vector<std::unique_ptr<TMapSetBitmap>> bitmaps;
    TMapSetPictureReader reader(u"Europe.mapset"_s, bitmaps);
    // The reader is given each line in order, since the Bitmap lines fill `bitmaps` before an
    // Element line refers to them.
    for (int i = 0; i < read.LineCount(); ++i) {
        TMapSetElement element;
        if (reader.HandleLine(read, i, element) != TMapSetPictureReader::TLine::Element)
            continue;
        const TBackgroundTile &tile = background.Tiles[size_t(i - 6)];
        ASSERT_EQ(element.Bitmap->FileName, tile.FileName);
        EXPECT_EQ(QPoint(element.X, element.Y), tile.Origin);
        const TCompressedBitmap &runs = element.Bitmap->SpriteFactory->CompressedBitmap();
        ASSERT_EQ(runs.Width, tile.Image.width());
        ASSERT_EQ(runs.Height, tile.Image.height());
        // Counts pixels across runs and rows; at width 20, pixel 45 is x = 5, y = 2. A run may
        // therefore go on into the next row.
        int pixel = 0;
        for (int r = 0; r < runs.RunCount; ++r)
            for (int n = 0; n < TCompressedBitmap::RunLength(runs.Data()[r]); ++n, ++pixel)
                ASSERT_EQ(TCompressedBitmap::RunIndex(runs.Data()[r]),
                          tile.Image.pixelIndex(pixel % runs.Width, pixel / runs.Width));
        EXPECT_EQ(pixel, runs.Width * runs.Height);
    }
    EXPECT_EQ(bitmaps.size(), 6u);
}

TEST(ReduceBackground, RefusesBadInputWithAClearMessage)
{
    const QImage picture = FewColorPicture(4, 4, 3);
    // Each case spoils one argument and leaves the others valid, so its message can come from that
    // argument alone. A colon is refused because it separates name and position in an Element
    // line.
    const struct
    {
        QImage Picture;
        QString BaseName;
        int TileSize;
        QString Message;
    } cases[] = {
        {QImage(), u"Europe"_s, 1024, u"The background picture is empty or could not be read"_s},
        {picture, u"Europe"_s, 0, u"The tile size must be at least 1 pixel, not 0"_s},
        {picture, u"Europe"_s, -5, u"The tile size must be at least 1 pixel, not -5"_s},
        {picture, QString(), 1024, u"The background tiles need the map set's name"_s},
        {picture, u"C:Europe"_s, 1024,
         u"The background tiles cannot be named after \"C:Europe\": a bitmap's name holds no \":\" or line break"_s},
    };
    for (const auto &c : cases) {
        try {
            ReduceBackground(c.Picture, c.BaseName, c.TileSize, false);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted: " << c.Message.toStdString();
        } catch (const EBraskError &e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

} // namespace
