/*
 * Checks the run-length compression of 8-bit images, the bytes it is stored as, and drawing
 * straight from the runs onto a canvas. Pictures are made from a function of x and y, compressed,
 * and then compared as a list of runs or pixel by pixel after expansion. Stored bytes are read
 * back, among them headers that contradict their runs. The drawing tests fill the canvas with 99,
 * an index their pictures do not use, so a missed pixel and an overdrawn one both show. The last
 * link is the factory, which hands bitmaps to sprites and loads them from files.
 */
#include "map/view/CompressedBitmapSprite.h"
#include "sprite/Bitmap8.h"
#include "sprite/SpriteEngine.h"
#include "sprite/SpriteSurface.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every colour table entry is black, so the pictures differ only in their indexes. Comparing
// colours would prove nothing; the tests must compare index bytes.
QImage Indexed(int w, int h, const std::function<int(int, int)> &pixel)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar(pixel(x, y));
    return image;
}

// Unpacks each 32-bit run into a pair of length and colour index, so that a failed comparison
// prints readable numbers.
std::vector<std::pair<int, int>> Runs(const TCompressedBitmap &b)
{
    std::vector<std::pair<int, int>> out;
    for (qint32 i = 0; i < b.RunCount; ++i)
        out.push_back({TCompressedBitmap::RunLength(b.Data()[i]), TCompressedBitmap::RunIndex(b.Data()[i])});
    return out;
}

// Compares only the first width bytes of each row. QImage pads rows to a multiple of 4 bytes, so a
// row 13 pixels wide has 3 more bytes whose content means nothing.
bool SamePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width())) != 0)
            return false;
    return true;
}

} // namespace

TEST(CompressedBitmap, RunsCrossRowsAndSizeIsFourBytesEach)
{
    // The rows are 5 5 7 and 7 7 7. Runs ignore row ends, so the single 7 joins the next row into
    // a run of 4.
    const QImage image = Indexed(3, 2, [](int x, int y) { return y == 0 && x < 2 ? 5 : 7; });
    TCompressedBitmapSpriteFactory factory;
    factory.SetBitmap(&image);
    const TCompressedBitmap &b = factory.CompressedBitmap();
    EXPECT_EQ(Runs(b), (std::vector<std::pair<int, int>>{{2, 5}, {4, 7}}));
    EXPECT_EQ(factory.Size(), 8);
    EXPECT_EQ(factory.Width(), 3);
    EXPECT_EQ(factory.Height(), 2);
    // Compression is pixels divided by run bytes: 6 / 8 = 0.75. A value below 1 means that the
    // runs take more room than the pixels.
    EXPECT_FLOAT_EQ(factory.Compression(), 0.75f);
    // The header holds width 3, height 2, size 8 and run count 2 as little-endian 32-bit numbers.
    // In each run the length comes first and the colour index after it, 16 bits each.
    const QByteArray expected = QByteArray::fromHex("03000000" "02000000" "08000000" "02000000"
                                                    "02000500" "04000700");
    EXPECT_EQ(factory.WriteBitmapData().toHex(), expected.toHex());
}

TEST(CompressedBitmap, LongRunsAreCutAt65535)
{
    // 700 x 100 gives 70000 pixels of one colour. The length has only 16 bits, so the run is split
    // into 65535 and 4465.
    const QImage one = Indexed(700, 100, [](int, int) { return 3; });
    TCompressedBitmap b(&one);
    EXPECT_EQ(Runs(b), (std::vector<std::pair<int, int>>{{65535, 3}, {4465, 3}}));

    // A colour change right after a cut starts a run of its own.
    const QImage edge = Indexed(65536, 1, [](int x, int) { return x < 65535 ? 1 : 2; });
    TCompressedBitmap e(&edge);
    // The cut and the colour change fall on the same pixel, which must not leave a run of length 0
    // between them.
    EXPECT_EQ(Runs(e), (std::vector<std::pair<int, int>>{{65535, 1}, {1, 2}}));
}

TEST(CompressedBitmap, CompressionRoundTripsOnAssortedPictures)
{
    struct Case
    {
        const char *name;
        int w, h;
        std::function<int(int, int)> pixel;
    };
    // The fixed seed makes the noise the same on every run of the test, so a failure can be
    // repeated.
    QRandomGenerator rng(7);
    std::vector<int> noise(200 * 37);
    for (int &v : noise)
        v = int(rng.bounded(3));
    const Case cases[] = {
        {"single pixel", 1, 1, [](int, int) { return 255; }},
        {"odd width stripes", 13, 9, [](int x, int) { return x / 3; }},
        {"rows alternate", 8, 8, [](int, int y) { return y % 2; }},
        {"noise", 200, 37, [&noise](int x, int y) { return noise[size_t(y * 200 + x)]; }},
        {"blocks", 301, 77, [](int x, int y) { return (x / 50 + y / 20) % 4 * 60; }},
        {"index zero", 16, 4, [](int, int) { return 0; }},
    };
    for (const Case &c : cases) {
        const QImage image = Indexed(c.w, c.h, c.pixel);
        TCompressedBitmap b(&image);
        EXPECT_TRUE(SamePixels(b.Decompress(), image)) << c.name;
        EXPECT_EQ(b.Size, b.RunCount * 4) << c.name;
        // The runs stay as long as the map is open: their block holds no room beyond them.
        EXPECT_EQ(b.RunBlockBytes(), b.Size) << c.name;
        // Maximal runs: neighbours differ unless the first was cut at the limit.
        for (qint32 i = 1; i < b.RunCount; ++i) {
            const quint32 prev = b.Data()[i - 1], cur = b.Data()[i];
            // Equal neighbours are allowed only after a run of full length. The largest picture
            // here has 301 x 77 = 23177 pixels, so none of these cases is cut; the condition is
            // there for larger ones.
            if (TCompressedBitmap::RunLength(prev) < 65535) {
                EXPECT_NE(TCompressedBitmap::RunIndex(prev), TCompressedBitmap::RunIndex(cur)) << c.name;
            }
        }
        // Reading the written bytes into an empty bitmap must restore the size as well as the
        // runs, since SamePixels compares dimensions first.
        TCompressedBitmap copy;
        copy.ReadBitmapData(b.WriteBitmapData());
        EXPECT_TRUE(SamePixels(copy.Decompress(), image)) << c.name;
    }
}

TEST(CompressedBitmap, RefusesWhatItCannotCompress)
{
    struct Case
    {
        QImage image;
        QString message;
    };
    const Case cases[] = {
        {QImage(4, 4, QImage::Format_RGB32), u"Only 256 color bitmaps are supported"_s},
        {QImage(4, 4, QImage::Format_Mono), u"Only 256 color bitmaps are supported"_s},
        {QImage(0, 4, QImage::Format_Indexed8), u"Only 256 color bitmaps are supported"_s},
    };
    for (const Case &c : cases) {
        TCompressedBitmapSpriteFactory factory;
        // A valid picture is loaded first, so the checks for 0 below prove that a refused one also
        // clears what the factory held before.
        const QImage good = Indexed(4, 4, [](int, int) { return 1; });
        factory.SetBitmap(&good);
        try {
            factory.SetBitmap(&c.image);
            ADD_FAILURE() << "no error";
        } catch (const EBraskError &e) {
            // An image of no pixels has no format at all in Qt.
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(factory.Size(), 0) << "left empty";
        EXPECT_EQ(factory.Width(), 0);
        EXPECT_FLOAT_EQ(factory.Compression(), 0);
    }
    // A null image is not an error; it means an empty bitmap, which is written as the 16-byte
    // header with no runs.
    TCompressedBitmapSpriteFactory none;
    none.SetBitmap(nullptr);
    EXPECT_EQ(none.Size(), 0);
    EXPECT_EQ(none.WriteBitmapData().size(), 16);
}

TEST(CompressedBitmap, BitmapDataThatDoesNotDescribeABitmapIsRefused)
{
    // Builds the 16 header bytes in the order that WriteBitmapData uses, without any checks, so
    // that the fields can contradict each other.
    auto header = [](qint32 w, qint32 h, qint32 size, qint32 count) {
        QByteArray out(16, '\0');
        auto *p = reinterpret_cast<uchar *>(out.data());
        qToLittleEndian(w, p);
        qToLittleEndian(h, p + 4);
        qToLittleEndian(size, p + 8);
        qToLittleEndian(count, p + 12);
        return out;
    };
    const QByteArray run4 = QByteArray::fromHex("04000100");
    const QByteArray run0 = QByteArray::fromHex("00000100");
    // Each entry breaks one rule. In the negative case -2 x -2 is 4, which matches the run of 4
    // pixels, so comparing the pixel total alone would accept it; the sign has to be checked
    // separately.
    const QByteArray cases[] = {
        QByteArray("short"),
        header(2, 2, 8, 1) + run4 + run4,   // size is not 4 x count
        header(2, 2, 4, 1),                 // runs missing
        header(2, 2, 8, 2) + run4 + run0,   // a run of length 0
        header(2, 3, 4, 1) + run4,          // covers 4 of 6 pixels
        header(-2, -2, 4, 1) + run4,        // negative size
        header(0, 5, 4, 1) + run4,          // runs on a bitmap of no pixels
    };
    for (const QByteArray &data : cases) {
        TCompressedBitmapSpriteFactory factory;
        const QImage good = Indexed(4, 4, [](int, int) { return 1; });
        factory.SetBitmap(&good);
        EXPECT_THROW(factory.ReadBitmapData(data), EBraskError) << data.toHex().toStdString();
        EXPECT_EQ(factory.Size(), 0);
        EXPECT_EQ(factory.Width(), 0);
    }
    TCompressedBitmapSpriteFactory factory;
    // Bytes after the last run are ignored, so a bitmap can be read from the front of a longer
    // block.
    factory.ReadBitmapData(header(2, 2, 4, 1) + run4 + QByteArray("trailing"));
    EXPECT_EQ(factory.Width(), 2);
    EXPECT_EQ(factory.Size(), 4);
}

namespace {
// sx and sy place the bitmap, ox and oy shift the view. The top left pixel lands at sx - ox, sy -
// oy, so 100, 50 with offsets 97, 49 draws from 3, 1.
struct RenderCase
{
    const char *name;
    int sx, sy, ox, oy;
};

class CompressedRender : public testing::TestWithParam<RenderCase>
{
};
} // namespace

TEST_P(CompressedRender, DrawsExactlyTheVisiblePart)
{
    const RenderCase &c = GetParam();
    // 10 x 3 bitmap with many short and row-crossing runs, on a 8 x 6 view.
    const QImage image = Indexed(10, 3, [](int x, int y) { return x < 7 && y == 1 ? 40 : (x + y) / 3 + 1; });
    TCompressedBitmap bitmap(&image);
    // The canvas draws into this vector, 8 bytes to a row. Pixels that the bitmap does not cover
    // must still be 99 afterwards.
    std::vector<uchar> memory(8 * 6, 99);
    TDIBCanvas canvas;
    canvas.SetWidth(8);
    canvas.SetHeight(6);
    canvas.SetBits(memory.data());
    TCompressedBitmapSprite::RenderRuns(bitmap, c.sx, c.sy, c.ox, c.oy, canvas);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const int bx = x - (c.sx - c.ox), by = y - (c.sy - c.oy);
            const int expected = bx >= 0 && bx < 10 && by >= 0 && by < 3 ? image.pixelIndex(bx, by) : 99;
            EXPECT_EQ(memory[size_t(y * 8 + x)], expected) << c.name << " at " << x << "," << y;
        }
}

// The last four cases sit just outside an edge. At x = -10 the 10 columns end at -1, and at y = 6
// the first row is one below the last canvas row, so being wrong by one would draw something.
INSTANTIATE_TEST_SUITE_P(Positions, CompressedRender,
                         testing::Values(RenderCase{"inside and wider than view", 0, 1, 0, 0},
                                         RenderCase{"partly left", -4, 2, 0, 0},
                                         RenderCase{"partly above", 1, -2, 0, 0},
                                         RenderCase{"by offsets", 100, 50, 97, 49},
                                         RenderCase{"right part only", 5, 0, 0, 0},
                                         RenderCase{"bottom row only", 0, 5, 0, 0},
                                         RenderCase{"left of view", -10, 0, 0, 0},
                                         RenderCase{"right of view", 8, 0, 0, 0},
                                         RenderCase{"above view", 0, -3, 0, 0},
                                         RenderCase{"below view", 0, 6, 0, 0}));

TEST(CompressedBitmapSprite, FactorySpritesDrawOnThe8BitSurface)
{
    TColorPalette palette;
    TSpriteSurface surface;
    surface.SetColorPalette(&palette);
    surface.SetBounds(0, 0, 8, 4);
    TSpriteEngine engine;
    engine.SetSpriteSurface(&surface);
    TCompressedBitmapSpriteFactory factory;
    factory.SetSpriteSurface(&surface);
    EXPECT_EQ(factory.SpriteSurface(), &surface);
    const QImage image = Indexed(4, 2, [](int x, int) { return x + 1; });
    factory.SetBitmap(&image);
    std::unique_ptr<TSprite> made = factory.CreateSprite();
    made->Factory = &factory;
    // The position is cut to whole pixels, 2.9 to 2. The right and bottom bounds are inclusive: 4
    // columns from 2 end at 5, and 2 rows from 1 end at 2.
    made->SetX(2.9f);
    made->SetY(1);
    TRect bounds;
    made->GetBounds(bounds);
    EXPECT_EQ(bounds, (TRect{2, 1, 5, 2}));
    engine.AddSprite(std::move(made));
    // A new bitmap does not change sprites made earlier.
    const QImage other = Indexed(4, 4, [](int, int) { return 9; });
    factory.SetBitmap(&other);
    surface.Render();
    QString row;
    for (int x = 0; x < 8; ++x)
        row += QString::number(surface.DibCanvas()->Pixel(x, 1));
    // Columns 2 to 5 show the first bitmap's indexes 1 to 4. If the sprite drew the factory's
    // current bitmap, the row would read 00999900.
    EXPECT_EQ(row, u"00123400"_s);
}

TEST(CompressedBitmapSprite, LoadsBmpFilesAndNamesBadOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage image = Indexed(6, 3, [](int x, int y) { return x * y; });
    const QString good = dir.filePath(u"good.bmp"_s);
    {
        // The inner block closes the file, which writes out its buffered bytes before the factory
        // opens the same path.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WriteBitmap8(image));
    }
    TCompressedBitmapSpriteFactory factory;
    factory.LoadBitmapFile(good);
    EXPECT_TRUE(SamePixels(factory.CompressedBitmap().Decompress(), image));

    const QString missing = dir.filePath(u"missing.bmp"_s);
    try {
        factory.LoadBitmapFile(missing);
        FAIL() << "no error";
    } catch (const EBraskError &e) {
        EXPECT_TRUE(e.Message().contains(missing));
    }
    // The good bitmap was still loaded when the missing file was tried, so a failed load empties
    // the factory.
    EXPECT_EQ(factory.Size(), 0);

    QImage rgb(4, 4, QImage::Format_RGB888);
    rgb.fill(Qt::red);
    QByteArray bmp24;
    {
        QBuffer buffer(&bmp24);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(rgb.save(&buffer, "BMP"));
    }
    try {
        // The name passed with the bytes only labels the error; no such file exists in the folder.
        factory.LoadBitmapBytes(bmp24, u"colour.bmp"_s);
        FAIL() << "no error";
    } catch (const EBraskError &e) {
        EXPECT_EQ(e.Message(), u"colour.bmp: Only 256 color bitmaps are supported"_s);
    }
}

namespace {

// The bitmap's rows and columns that fall on a W x H canvas, blitted from its pixels.
std::vector<uchar> ReferenceBlit(const QImage &pixels, int dx, int dy, int w, int h, uchar fill)
{
    std::vector<uchar> out(size_t(w * h), fill);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int bx = x - dx, by = y - dy;
            if (bx >= 0 && bx < pixels.width() && by >= 0 && by < pixels.height())
                out[size_t(y * w + x)] = uchar(pixels.pixelIndex(bx, by));
        }
    return out;
}

// Where each row starts, by walking all runs from the first.
TCompressedBitmap::RunPosition WalkedRowStart(const TCompressedBitmap &b, qint32 row)
{
    qint64 left = qint64(row) * b.Width;
    qint32 run = 0;
    // The comparison includes equality: a row that begins exactly where a run ends belongs to the
    // next run, at offset 0.
    while (left >= TCompressedBitmap::RunLength(b.Data()[run]))
        left -= TCompressedBitmap::RunLength(b.Data()[run++]);
    return {run, qint32(left)};
}

} // namespace

TEST(CompressedBitmap, DrawingStartsAtTheFirstRowInViewWithTheSamePixelsAsTheWholeWalk)
{
    // The pictures vary where rows start within runs. In the second, each run covers 7 rows of 10
    // pixels, so row 8 starts 10 pixels into run 1. In the last, the first cut at 65535 falls in
    // the middle of a row: 131 x 500 + 35.
    const struct
    {
        const char *name;
        QImage image;
    } bitmaps[] = {
        {"short runs", Indexed(37, 23, [](int x, int y) { return (x * 7 + y * 13) % 5 + (x % 3 == 0); })},
        {"runs over several rows", Indexed(10, 30, [](int, int y) { return y / 7; })},
        {"runs of 65535 over many rows", Indexed(3, 60000, [](int, int y) { return y < 45000 ? 2 : 9; })},
        {"one colour", Indexed(500, 500, [](int, int) { return 4; })},
    };
    constexpr int W = 16, H = 12;
    for (const auto &[name, image] : bitmaps) {
        const TCompressedBitmap built(&image);
        TCompressedBitmap read;
        read.ReadBitmapData(built.WriteBitmapData());
        // A bitmap read from bytes must find its row starts as well as one built from an image, so
        // both go through the same checks.
        for (const TCompressedBitmap *bitmap : {&built, &std::as_const(read)}) {
            // Every row up to 50 is checked, then the step grows, to 101 at row 5000. The
            // reference walks from the first run each time, which would be slow for all 60000
            // rows.
            for (qint32 row = 0; row < bitmap->Height; row += 1 + row / 50) {
                const auto at = bitmap->RowStart(row), walked = WalkedRowStart(*bitmap, row);
                ASSERT_EQ(std::pair(at.Run, at.Offset), std::pair(walked.Run, walked.Offset)) << name << " row " << row;
            }
            const int h = image.height(), w = image.width();
            // Views starting at the top, one row down, inside, with the last rows in view
            // and beyond; tiles cut on the left and on the right.
            for (const int dy : {0, -1, -5, 3, -(h - 3), -(h - 1), -h, H}) {
                for (const int dx : {0, -2, W - 4, -(w - 1), 5}) {
                    std::vector<uchar> memory(size_t(W * H), 99);
                    TDIBCanvas canvas;
                    canvas.SetWidth(W);
                    canvas.SetHeight(H);
                    canvas.SetBits(memory.data());
                    // Adding 40 and 30 to both position and offset leaves dx and dy as the place
                    // on the canvas, so the offsets must be subtracted for the result to match.
                    TCompressedBitmapSprite::RenderRuns(*bitmap, dx + 40, dy + 30, 40, 30, canvas);
                    EXPECT_EQ(memory, ReferenceBlit(image, dx, dy, W, H, 99))
                        << name << (bitmap == &read ? " (read)" : "") << " at " << dx << "," << dy;
                }
            }
        }
    }
}
