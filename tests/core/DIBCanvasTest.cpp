/*
 * Checks drawing on a canvas laid over raw pixel memory: single pixels, lines, filled rectangles,
 * clearing and copying between canvases. Tests set up a canvas, draw on it and read the pixels
 * back, mostly through the canvas itself; a few look at the bytes to pin down row order and pixel
 * size. Many drawing cases run both top-down and bottom-up, since the picture must come out the
 * same in either layout. Two kinds of rectangle meet here: bounds include their right and bottom
 * edges, while rectangles passed for filling and copying leave them out.
 */
#include "sprite/Bitmap8.h"
#include "sprite/DIBCanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A canvas over memory it owns, top-down unless asked otherwise.
struct TestCanvas
{
    // Memory is sized at two bytes a pixel for any depth, so an 8-bit canvas uses only the first
    // half. The width must be a multiple of 4, or SetWidth throws.
    TestCanvas(int w, int h, TBitDepth depth = TBitDepth::bd8, bool bottomUp = false)
        : memory(size_t(w) * size_t(h) * 2, 0)
    {
        canvas.SetBitDepth(depth);
        canvas.SetWidth(w);
        canvas.SetHeight(h);
        canvas.SetBottomUp(bottomUp);
        // The canvas draws straight into the vector's buffer, so memory must not be resized after
        // this.
        canvas.SetBits(memory.data());
    }
    // Collects the points whose pixel differs from the background, in canvas coordinates, so the
    // result does not depend on row order.
    std::set<std::pair<int, int>> Set(quint16 background = 0) const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.Pixel(x, y) != background)
                    out.insert({x, y});
        return out;
    }
    std::vector<uchar> memory;
    TDIBCanvas canvas;
};

using Points = std::set<std::pair<int, int>>;

// Test names from the cases' descriptions.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case> &param)
{
    // GoogleTest does not accept spaces in the names of parameterised tests. Names must also stay
    // unique within a suite after the replacement.
    std::string n = param.param.name;
    for (char &ch : n)
        if (ch == ' ')
            ch = '_';
    return n;
}

} // namespace

TEST(DIBCanvas, WidthMustBeMultipleOfFour)
{
    TDIBCanvas c;
    EXPECT_EQ(c.BitDepth(), TBitDepth::bd8);
    EXPECT_THROW(c.SetWidth(187), EInvalidWidth);
    // A refused width leaves the old one in place.
    EXPECT_EQ(c.Width(), 0);
    c.SetWidth(188);
    c.SetHeight(10);
    EXPECT_EQ(c.Width(), 188);
    EXPECT_EQ(c.BufferSize(), 1880);
    // RowBytes counts two bytes a pixel even at 8 bits, 188 x 2 = 376, while BufferSize follows
    // the depth: 1880 here and twice that at 15 bits.
    EXPECT_EQ(c.RowBytes(), 376);
    EXPECT_EQ(c.BoundsRect(), (TRect{0, 0, 187, 9}));
    c.SetBitDepth(TBitDepth::bd15);
    EXPECT_EQ(c.BufferSize(), 3760);
    try {
        c.SetWidth(5);
    } catch (const EInvalidWidth &e) {
        EXPECT_EQ(e.Message(), u"Width must be a multiple of 4"_s);
    }
}

TEST(DIBCanvas, RowOrderAndPixelSizeMapping)
{
    // 4 x 2 bottom-up: (0,0) is byte 4, (0,1) byte 0.
    TestCanvas up(4, 2, TBitDepth::bd8, true);
    // An 8-bit canvas keeps only the low byte of a colour, so 0x1234 is stored as 0x34.
    up.canvas.SetPixel(0, 0, 0x1234);
    up.canvas.SetPixel(0, 1, 9);
    EXPECT_EQ(up.memory[4], 0x34);
    EXPECT_EQ(up.memory[0], 9);
    EXPECT_EQ(up.canvas.Pixel(0, 0), 0x34);

    TestCanvas down(4, 2, TBitDepth::bd16);
    down.canvas.SetPixel(1, 1, 0xABCD);
    EXPECT_EQ(down.memory[(4 + 1) * 2], 0xCD); // little-endian 16-bit pixels
    EXPECT_EQ(down.memory[(4 + 1) * 2 + 1], 0xAB);
    EXPECT_EQ(down.canvas.Pixel(1, 1), 0xABCD);

    TestCanvas up15(4, 2, TBitDepth::bd15, true);
    // In a bottom-up canvas of two rows, row 0 is the second one in memory, so pixel (3, 0) is the
    // eighth pixel and starts at byte 14.
    up15.canvas.SetPixel(3, 0, 0x7FFF);
    EXPECT_EQ(up15.memory[(4 + 3) * 2], 0xFF);
    EXPECT_EQ(up15.memory[(4 + 3) * 2 + 1], 0x7F);
}

struct LineCase
{
    const char *name;
    QPoint from, to;
    Points expected;
};

class DIBCanvasLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(DIBCanvasLine, PlotsExactPixelsInEveryLayout)
{
    const LineCase &c = GetParam();
    for (TBitDepth depth : {TBitDepth::bd8, TBitDepth::bd16})
        for (bool bottomUp : {false, true}) {
            TestCanvas t(8, 6, depth, bottomUp);
            // The two bytes differ, so the check below can tell that 8-bit drawing keeps 0x05 and
            // 16-bit drawing the whole 0x0105.
            t.canvas.PenColor = 0x0105;
            t.canvas.MoveTo(c.from.x(), c.from.y());
            t.canvas.LineTo(c.to.x(), c.to.y());
            EXPECT_EQ(t.Set(), c.expected) << c.name << " bottomUp " << bottomUp;
            // The pen ends at the requested point even if the line was clipped or not drawn at
            // all, so a following LineTo starts from there.
            EXPECT_EQ(t.canvas.PenPos(), c.to);
            // Lines wholly outside have no first point to look at.
            if (!c.expected.empty()) {
                const auto [x, y] = *c.expected.begin();
                EXPECT_EQ(t.canvas.Pixel(x, y), depth == TBitDepth::bd8 ? 0x05 : 0x0105);
            }
        }
}

// Both ends are drawn, and the points between are rounded to the nearest pixel: "shallow" climbs
// 0.4 a column, so column 2 at 0.8 goes to row 1 and column 4 at 1.6 to row 2. "outside crossing
// corner" has both ends off the canvas and still plots the one pixel it passes through.
INSTANTIATE_TEST_SUITE_P(
    Lines, DIBCanvasLine,
    testing::Values(
        LineCase{"shallow", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineCase{"reversed", {5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        LineCase{"steep", {1, 0}, {2, 5}, {{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}}},
        LineCase{"diagonal up", {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        LineCase{"single point", {4, 4}, {4, 4}, {{4, 4}}},
        LineCase{"both left", {-5, 1}, {-1, 4}, {}},
        LineCase{"both below", {0, 6}, {7, 9}, {}},
        LineCase{"clipped both ends", {-3, 2}, {12, 2},
                 {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}},
        LineCase{"clipped at bottom", {2, 3}, {2, 20}, {{2, 3}, {2, 4}, {2, 5}}},
        LineCase{"outside crossing corner", {-2, 2}, {2, -2}, {{0, 0}}}),
    CaseName<LineCase>);

TEST(DIBCanvas, LongClippedLineLeavesPenAtUnclippedEnd)
{
    TestCanvas t(100, 50);
    t.canvas.PenColor = 3;
    t.canvas.MoveTo(-10, 25);
    t.canvas.LineTo(110, 25);
    Points row;
    for (int x = 0; x < 100; ++x)
        row.insert({x, 25});
    EXPECT_EQ(t.Set(), row);
    EXPECT_EQ(t.canvas.PenPos(), QPoint(110, 25));
}

// The last four values are the expected ends after clipping and are read only for accepted lines.
struct ClipCase
{
    int x1, y1, x2, y2;
    bool accepted;
    int cx1, cy1, cx2, cy2;
};

class DIBCanvasClip : public testing::TestWithParam<ClipCase>
{
};

TEST_P(DIBCanvasClip, MovesEndsOntoBorder)
{
    const ClipCase &c = GetParam();
    TestCanvas t(100, 50); // bounds (0, 0, 99, 49)
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // ClipLine moves the ends in place, which is why the case's values are copied into variables
    // first.
    ASSERT_EQ(t.canvas.ClipLine(x1, y1, x2, y2), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(QPoint(x1, y1), QPoint(c.cx1, c.cy1));
        EXPECT_EQ(QPoint(x2, y2), QPoint(c.cx2, c.cy2));
    }
}

// In the last case the line reaches x = 99 at y = 99 x 4 / 200 = 1.98; adding a half and
// truncating gives 2, where truncating alone would give 1. For the line from (-20, 30) to (30,
// -40), the expected (0, 1) fits a second cut made on the segment that already ends at the rounded
// (1, 0): 30 - 20 x 30 / 21 = 1.43. The unrounded line would cross x = 0 at 2.
INSTANTIATE_TEST_SUITE_P(
    Segments, DIBCanvasClip,
    testing::Values(ClipCase{10, 10, 20, 20, true, 10, 10, 20, 20},
                    ClipCase{50, 25, 150, 25, true, 50, 25, 99, 25},
                    ClipCase{50, 25, 150, 75, true, 50, 25, 98, 49},
                    ClipCase{50, 10, 50, -40, true, 50, 10, 50, 0},
                    ClipCase{-50, 10, 50, 10, true, 0, 10, 50, 10},
                    ClipCase{-10, -10, -1, 200, false, 0, 0, 0, 0},
                    ClipCase{200, 60, 300, 80, false, 0, 0, 0, 0},
                    // Passes outside the corner: both ends stay off the rectangle.
                    ClipCase{-20, 10, 10, -20, false, 0, 0, 0, 0},
                    // Cuts through the corner region: both ends move.
                    ClipCase{-20, 30, 30, -40, true, 0, 1, 1, 0},
                    // Rounding adds a half before truncating.
                    ClipCase{0, 0, 200, 4, true, 0, 0, 99, 2}));

struct FillCase
{
    TRect rect;
    int count; // filled pixels on a 8 x 6 canvas
    QRect expected;
};

class DIBCanvasFill : public testing::TestWithParam<FillCase>
{
};

TEST_P(DIBCanvasFill, FillsHalfOpenClippedRectangle)
{
    const FillCase &c = GetParam();
    for (bool bottomUp : {false, true}) {
        TestCanvas t(8, 6, TBitDepth::bd8, bottomUp);
        t.canvas.BrushColor = 0x207;
        t.canvas.FillRect(c.rect);
        const Points got = t.Set();
        // The count equals the area of the expected rectangle, so together with the containment
        // check below it proves that exactly those pixels were filled.
        EXPECT_EQ(int(got.size()), c.count);
        for (auto [x, y] : got) {
            EXPECT_TRUE(c.expected.contains(x, y)) << x << "," << y;
            EXPECT_EQ(t.canvas.Pixel(x, y), 7);
        }
    }
}

// The right and bottom edges are not filled: {1, 1, 4, 3} covers columns 1 to 3 and rows 1 to 2,
// six pixels. A rectangle with equal left and right therefore fills nothing.
INSTANTIATE_TEST_SUITE_P(
    Rects, DIBCanvasFill,
    testing::Values(FillCase{{-2, -2, 2, 2}, 4, QRect(0, 0, 2, 2)},
                    FillCase{{1, 1, 4, 3}, 6, QRect(1, 1, 3, 2)},
                    FillCase{{6, 4, 20, 20}, 4, QRect(6, 4, 2, 2)},
                    FillCase{{-5, -5, 50, 50}, 48, QRect(0, 0, 8, 6)},
                    FillCase{{8, 0, 10, 6}, 0, QRect()},
                    FillCase{{3, 3, 3, 5}, 0, QRect()},
                    // Touches only the last column: the meet test against (0,0,7,5) fails.
                    FillCase{{7, 0, 9, 6}, 0, QRect()}));

TEST(DIBCanvas, ClearKeepsBrushColour)
{
    TestCanvas t(4, 3, TBitDepth::bd16);
    t.canvas.BrushColor = 0x1111;
    t.canvas.Clear(7);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(t.canvas.Pixel(x, y), 7);
    EXPECT_EQ(t.canvas.BrushColor, 0x1111);

    TestCanvas b(8, 2);
    // Only the low byte of 0x1FF reaches an 8-bit canvas, here on all 8 x 2 = 16 pixels.
    b.canvas.Clear(0x1FF);
    EXPECT_EQ(b.Set().size(), 16u);
    EXPECT_EQ(b.canvas.Pixel(7, 1), 0xFF);
}

namespace {
// A 4 x 3 bitmap whose bottom-left pixel is 5 (the transparent colour), rows:
// 1 5 2 5 / 5 3 5 4 / 5 6 7 8
TBitmap8 SourceBitmap()
{
    TBitmap8 bmp(4, 3);
    const uchar rows[3][4] = {{1, 5, 2, 5}, {5, 3, 5, 4}, {5, 6, 7, 8}};
    // ScanLine counts rows from the top of the picture, although they are stored bottom-up.
    for (int r = 0; r < 3; ++r)
        std::memcpy(bmp.ScanLine(r), rows[r], 4);
    return bmp;
}
} // namespace

TEST(DIBCanvas, CanvasOverBitmapIsBottomUpWithTransparentCorner)
{
    TBitmap8 bmp = SourceBitmap();
    TDIBCanvas src(&bmp);
    EXPECT_TRUE(src.BottomUp());
    EXPECT_EQ(src.Width(), 4);
    EXPECT_EQ(src.Height(), 3);
    EXPECT_EQ(src.TransparentColor, 5);
    // The canvas uses the bitmap's own memory and makes no copy, so the bitmap must outlive it.
    EXPECT_EQ(src.Bits(), bmp.Bits());
    EXPECT_EQ(src.Pixel(0, 0), 1);
    EXPECT_EQ(src.Pixel(3, 2), 8);

    TBitmap8 odd(6, 2);
    EXPECT_THROW(TDIBCanvas{&odd}, EInvalidWidth);
    // A null bitmap gives an empty canvas instead of an error.
    TDIBCanvas none(nullptr);
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Bits(), nullptr);
}

struct CopyCase
{
    const char *name;
    int x, y;
    TRect sourceRect;
    bool transparent;
    std::vector<const char *> rows; // expected 8 x 4 destination, '.' = 9 (untouched)
};

class DIBCanvasCopy : public testing::TestWithParam<CopyCase>
{
};

TEST_P(DIBCanvasCopy, CopiesClippedRowsWithOptionalTransparency)
{
    const CopyCase &c = GetParam();
    TBitmap8 bmp = SourceBitmap();
    TDIBCanvas src(&bmp);
    for (bool bottomUp : {false, true}) {
        TestCanvas dst(8, 4, TBitDepth::bd8, bottomUp);
        // The source holds only indices 1 to 8, so a 9 marks a destination pixel that was not
        // written. Single digits also let each pixel be shown as one character.
        dst.canvas.Clear(9);
        dst.canvas.CopyRect(c.x, c.y, src, c.sourceRect, c.transparent);
        for (int y = 0; y < 4; ++y) {
            std::string got;
            for (int x = 0; x < 8; ++x) {
                const quint16 p = dst.canvas.Pixel(x, y);
                got += p == 9 ? '.' : char('0' + p);
            }
            EXPECT_EQ(got, c.rows[size_t(y)]) << c.name << " row " << y << " bottomUp " << bottomUp;
        }
    }
}

// Clipping at the left or top skips source pixels as well: at (-2, -1) the first row and two
// columns are lost, so the first row shown is the "54" of 5354. A source rectangle one column wide
// copies nothing, because with inclusive edges it has no extent.
INSTANTIATE_TEST_SUITE_P(
    Copies, DIBCanvasCopy,
    testing::Values(
        CopyCase{"opaque", 1, 0, {0, 0, 4, 3}, false, {".1525...", ".5354...", ".5678...", "........"}},
        CopyCase{"transparent", 1, 0, {0, 0, 4, 3}, true, {".1.2....", "..3.4...", "..678...", "........"}},
        CopyCase{"clipped left and top", -2, -1, {0, 0, 4, 3}, false, {"54......", "78......", "........", "........"}},
        CopyCase{"clipped right and bottom", 6, 2, {0, 0, 4, 3}, false, {"........", "........", "......15", "......53"}},
        CopyCase{"sub rectangle", 0, 1, {1, 1, 3, 3}, false, {"........", "35......", "67......", "........"}},
        CopyCase{"width one copies nothing", 2, 2, {1, 0, 2, 3}, false, {"........", "........", "........", "........"}},
        CopyCase{"wholly outside", 8, 0, {0, 0, 4, 3}, false, {"........", "........", "........", "........"}}),
    CaseName<CopyCase>);

TEST(DIBCanvas, SixteenBitTransparentCopyAndDraw)
{
    // Copies need at least two rows and columns: the meet test uses inclusive edges.
    TestCanvas src(4, 2, TBitDepth::bd16);
    const quint16 px[4] = {0x1234, 0x0F0F, 0x1234, 0x7C00};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.canvas.SetPixel(x, y, px[x]);
    src.canvas.TransparentColor = 0x0F0F;
    TestCanvas dst(4, 3, TBitDepth::bd16, true);
    dst.canvas.Clear(0x5555);
    // The source is top-down and the destination bottom-up, so rows must be matched by picture
    // position and not by memory order. The two source rows land on rows 1 and 2, leaving row 0 as
    // cleared.
    dst.canvas.Draw(0, 1, src.canvas, true);
    EXPECT_EQ(dst.canvas.Pixel(0, 1), 0x1234);
    EXPECT_EQ(dst.canvas.Pixel(1, 1), 0x5555);
    EXPECT_EQ(dst.canvas.Pixel(3, 2), 0x7C00);
    EXPECT_EQ(dst.canvas.Pixel(3, 0), 0x5555);
    // The transparent colour is still set on the source, but with the flag off it is copied like
    // any other.
    dst.canvas.Draw(0, 0, src.canvas, false);
    EXPECT_EQ(dst.canvas.Pixel(1, 0), 0x0F0F);
}
