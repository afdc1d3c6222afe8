// Drawing kept to a band of rows: every drawing call on a canvas with a band must leave the
// band's rows as the same call leaves the whole canvas, and every other row untouched, in
// each pixel size and row order, through both views of the frame.
#include "GuiApplication.h"
#include "SpriteTestSupport.h"
#include "sprite/Bitmap8.h"
#include "sprite/DIBCanvas.h"
#include "sprite/OffscreenCanvas.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 48, kHeight = 40;

// Red equals the index, so no two entries share a colour.
QList<QRgb> Palette()
{
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, (i * 3) % 256, 255 - i);
    return colours;
}

// The frames the drawings are made on.
struct Frame : TPatternedFrame
{
    // The comparisons rely on two frames built with the same arguments starting out with equal
    // pixels.
    Frame(TBitDepth depth, bool bottomUp) : TPatternedFrame(depth, kWidth, kHeight, bottomUp) {}
};

// A 12 x 6 source picture for the copies, its corner colour transparent.
struct Source
{
    // Every third diagonal is 0, the transparent value. The other pixels hold 100 + x * 6 + y,
    // which is different for each position and ends at 171 for x = 11, y = 5, so a copy shifted by
    // a row or column shows up.
    Source() : bitmap(12, 6)
    {
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                bitmap.Bits()[y * 12 + x] = uchar((x + y) % 3 == 0 ? 0 : 100 + x * 6 + y);
        canvas = TDIBCanvas(&bitmap);
    }
    // Declared before the canvas, which is set up on its address, so the bitmap exists first and
    // is destroyed last.
    TBitmap8 bitmap;
    TDIBCanvas canvas;
};

// Both views of one frame are handed to the callable, and each drawing uses the one it is about.
// The text goes into the failure trace.
struct Drawing
{
    const char *what;
    std::function<void(TDIBCanvas &, OffscreenCanvas &)> draw;
};

} // namespace

// Each drawing is made once on a full canvas and then again on a fresh frame for each band. Two
// depths, two row orders, seven drawings and eight bands give 224 banded runs.
TEST(CanvasRowBand, EachDrawingCallWritesTheWholeCanvasPixelsOfItsBandOnly)
{
    // Has to come before the text drawing, since Qt's fonts need a GUI application object.
    EnsureGuiApplication();
    const Source source;
    const Drawing drawings[] = {
        {"steep and flat lines, across the edges and far off", [](TDIBCanvas &c, OffscreenCanvas &) {
             // A band must not change which pixels a line picks, even if the line starts far
             // outside the frame and only a short piece of it is visible. The last entry is a line
             // of zero length.
             c.PenColor = 3;
             const int lines[][4] = {{-5, -7, 50, 44}, {2, 39, 45, 1}, {0, 20, 47, 21}, {10, -100, 12, 300},
                                     {-100000, 5, 100000, 30}, {30, 0, 30, 39}, {5, 17, 5, 17}};
             for (const auto &l : lines) {
                 c.MoveTo(l[0], l[1]);
                 c.LineTo(l[2], l[3]);
             }
         }},
        {"rectangles", [](TDIBCanvas &c, OffscreenCanvas &) {
             // The last rectangle starts at row 19 and runs on into row 20, so the bands that meet
             // at 20 each get a part of it.
             c.BrushColor = 4;
             c.FillRect({-3, 8, 20, 31});
             c.FillRect({30, -10, 60, 100});
             c.FillRect({5, 19, 9, 21});
         }},
        {"copies, plain and transparent, clipped on every side", [&source](TDIBCanvas &c, OffscreenCanvas &) {
             if (c.BitDepth() != TBitDepth::bd8)
                 return; // the source picture has 8-bit pixels
             // The copy at (-4, 17) loses its four left columns and covers rows 17 to 22, so the
             // bands meeting at row 20 cut through it. The one placed at row -2 loses its top two
             // rows.
             c.Draw(3, 2, source.canvas, false);
             c.Draw(-4, 17, source.canvas, true);
             c.CopyRect(40, 35, source.canvas, {2, 1, 12, 6}, true);
             c.CopyRect(20, -2, source.canvas, {0, 0, 12, 6}, false);
         }},
        {"single pixels", [](TDIBCanvas &c, OffscreenCanvas &) {
             // Rows 0, 3, 6 and so on up to 39 get one pixel each. The one-row bands at 0 and 39
             // therefore receive a pixel, while the band of row 13 must stay unchanged.
             for (int y = 0; y < kHeight; y += 3)
                 c.SetPixel(y, y, 5);
         }},
        {"clearing", [](TDIBCanvas &c, OffscreenCanvas &) { c.Clear(6); }},
        {"texts on a brush, plain and remembered, across the edges", [](TDIBCanvas &, OffscreenCanvas &o) {
             o.Brush.Style = Qt::SolidPattern;
             o.Brush.Color = Qt::black;
             o.FontColor = Qt::white;
             QFont font(QStringLiteral("DejaVu Sans Condensed"));
             font.setPixelSize(11);
             o.Font = font;
             o.TextOut(-6, 14, QStringLiteral(" Westmark 12 "));
             o.TextOut(20, 33, QStringLiteral("R-3"));
             // The memo is local to the drawing, so nothing remembered on the full canvas reaches
             // a banded one. Both calls share it: the first lies partly above the frame, and the
             // second must still draw the text in full at row 18.
             OffscreenCanvas::TTextMemo memo;
             const QString text = QStringLiteral(" 44  ");
             o.TextOut(8, -4, memo, false, [&text]() -> const QString & { return text; });
             o.TextOut(8, 18, memo, true, [&text]() -> const QString & { return text; });
         }},
        {"wide pen lines, shapes and outlined rectangles", [](TDIBCanvas &, OffscreenCanvas &o) {
             // A pen two pixels wide and filled shapes can touch rows next to their nominal edge,
             // which must not spill over the border of a band.
             o.Pen.Color = Qt::white;
             o.Pen.Width = 2;
             o.MoveTo(3, 1);
             o.LineTo(44, 37);
             o.LineTo(2, 30);
             o.Brush.Color = QColor(200, 0, 0);
             o.Ellipse(10, 5, 40, 35);
             o.Rectangle(-2, 12, 30, 26);
             o.Polygon(QPolygon({QPoint(0, 0), QPoint(47, 20), QPoint(5, 39)}));
         }},
    };
    const QList<QRgb> palette = Palette();
    // The first row is included and the last is not. The list has bands that meet, single rows,
    // bands reaching beyond the frame, and the empty band 25 to 25, where no pixel may change.
    const std::pair<int, int> bands[] = {{0, 20}, {20, 40}, {13, 14}, {0, 1}, {39, 40}, {-5, 7}, {33, 99}, {25, 25}};
    for (const TBitDepth depth : {TBitDepth::bd8, TBitDepth::bd16})
        for (const bool bottomUp : {false, true})
            for (const Drawing &drawing : drawings) {
                Frame whole(depth, bottomUp);
                OffscreenCanvas wholeView(&whole.canvas, palette);
                drawing.draw(whole.canvas, wholeView);
                for (const auto &[top, bottom] : bands) {
                    SCOPED_TRACE(std::string(drawing.what) + ", rows " + std::to_string(top) + " to "
                                 + std::to_string(bottom) + (depth == TBitDepth::bd8 ? ", 8 bits" : ", 16 bits")
                                 + (bottomUp ? ", bottom up" : ""));
                    const Frame untouched(depth, bottomUp);
                    Frame banded(depth, bottomUp);
                    // The band is set before the second view is made and before anything is drawn,
                    // so it applies to both views.
                    banded.canvas.SetRowBand(top, bottom);
                    OffscreenCanvas bandedView(&banded.canvas, palette, 1);
                    drawing.draw(banded.canvas, bandedView);
                    for (int y = 0; y < kHeight; ++y) {
                        // Rows inside the band are compared with the full drawing, the others with
                        // a frame on which nothing was drawn.
                        const TDIBCanvas &expected = y >= top && y < bottom ? whole.canvas : untouched.canvas;
                        for (int x = 0; x < kWidth; ++x)
                            ASSERT_EQ(banded.canvas.Pixel(x, y), expected.Pixel(x, y)) << "at " << x << "," << y;
                    }
                }
            }
}
