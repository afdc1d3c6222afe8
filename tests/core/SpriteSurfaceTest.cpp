/*
 * Checks the surface that engines draw on: its size and scroll offsets, scroll bars, mouse input,
 * and the frame buffer with its two drawing views. Tests of plain state use a bare surface with a
 * fake scroll bar or a recording host. Tests of pixels use a fixture with a palette and two
 * engines, render, and read palette indices back from the buffer. The frame and its views come
 * from a render, so those tests call Render before they fetch a canvas or read a pixel. The last
 * test checks which changes make a surface draw again when it may skip unchanged frames.
 */
#include "GuiApplication.h"
#include "SpriteTestSupport.h"
#include "sprite/OffscreenCanvas.h"
#include "sprite/SpriteEngine.h"
#include "sprite/SpriteSurface.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FakeScrollBar : public TScrollBarLink
{
public:
    int Position() const override { return position; }
    // Stores the value without calling OnScroll, so a position set by the surface does not come
    // back to it as a scroll.
    void SetPosition(int p) override { position = p; }
    void SetEnabled(bool e) override { enabled = e; }
    void SetMax(int m) override { maximum = m; }
    // Acts as a user's scroll: the position is changed first, because the surface reads it from
    // the bar when OnScroll runs.
    void Scroll(int to)
    {
        position = to;
        int pos = to;
        if (OnScroll)
            OnScroll(this, 0, pos);
    }
    int position = 0;
    bool enabled = true;
    // Stays at -1 until the surface sets a range.
    int maximum = -1;
};

// Counts the frames handed over and keeps the sequence of activations, so a test can see a surface
// switch itself off.
class RecordingHost : public TSurfaceHost
{
public:
    void PresentFrame(TSpriteSurface *) override { ++presented; }
    void ActiveChanged(TSpriteSurface *, bool a) override { changes.append(a); }
    void ProcessMessages() override {}
    int presented = 0;
    QList<bool> changes;
};

} // namespace

// SetBounds rounds the width down to a multiple of four: 187 becomes 184, and 3 becomes 0. The
// height is not rounded. The default virtual width of 185 has not been through SetBounds and so
// differs from the width until the first call.
TEST(SpriteSurface, DefaultsAndBoundsRounding)
{
    TSpriteSurface s;
    EXPECT_EQ(s.Width(), 184);
    EXPECT_EQ(s.Height(), 41);
    EXPECT_EQ(s.VirtualWidth(), 185);
    EXPECT_EQ(s.VirtualHeight(), 41);
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(s.BitDepth(), TBitDepth::bd8);
    EXPECT_EQ(s.AnimationInterval(), 0);

    const std::pair<int, int> widths[] = {{187, 184}, {188, 188}, {0, 0}, {3, 0}, {4, 4}};
    for (auto [in, out] : widths) {
        s.SetBounds(0, 0, in, 10);
        EXPECT_EQ(s.Width(), out) << in;
        EXPECT_EQ(s.VirtualWidth(), out) << "virtual size follows the control";
    }
}

// With the plane not in use, offsets stay 0 and the change event does not run.
TEST(SpriteSurface, OffsetsNeedTheVirtualPlane)
{
    TSpriteSurface s;
    int changes = 0;
    s.OnOffsetChange = [&changes](TSpriteSurface *) { ++changes; };
    s.SetOffsetX(50);
    s.SetOffsetY(50);
    EXPECT_EQ(s.OffsetX(), 0);
    EXPECT_EQ(changes, 0);
    s.SetVirtualWidth(1000); // only stored while the plane is in use
    EXPECT_EQ(s.VirtualWidth(), 185);

    s.SetUseVirtualSize(true);
    s.SetVirtualWidth(1000);
    s.SetOffsetX(-7); // no range check
    EXPECT_EQ(s.OffsetX(), -7);
    EXPECT_EQ(changes, 1);
    // Leaving the plane puts the offset back to 0 and the virtual size to the control's own, 184
    // instead of the earlier 185. This reset does not run the change event, so the count stays at
    // 1.
    s.SetUseVirtualSize(false);
    EXPECT_EQ(s.OffsetX(), 0);
    EXPECT_EQ(s.VirtualWidth(), 184);
    EXPECT_EQ(changes, 1);
}

// The offset is the point minus half the view, held between 0 and plane minus view. For (900, 100)
// that is 900 - 200 = 700, cut to 1000 - 400 = 600, and 100 - 150 = -50, raised to 0. The point
// (201, 151) is one past the middle of the view and gives (1, 1).
TEST(SpriteSurface, CenterOnKeepsTheViewOnThePlane)
{
    struct Case
    {
        int vx, vy, ox, oy;
    };
    const Case cases[] = {{900, 100, 600, 0}, {500, 400, 300, 250}, {0, 0, 0, 0},
                          {1000, 800, 600, 500}, {201, 151, 1, 1}};
    TSpriteSurface s;
    // Has to come before the virtual sizes, which are ignored while the plane is not in use.
    s.SetUseVirtualSize(true);
    s.SetBounds(0, 0, 400, 300);
    s.SetVirtualWidth(1000);
    s.SetVirtualHeight(800);
    for (const Case &c : cases) {
        s.CenterOn(c.vx, c.vy);
        EXPECT_EQ(s.OffsetX(), c.ox) << c.vx;
        EXPECT_EQ(s.OffsetY(), c.oy) << c.vy;
    }
    // The plane is now smaller than the view, so plane minus view is negative; the offset must end
    // at 0, not below it.
    s.SetVirtualWidth(100);
    s.SetVirtualHeight(100);
    s.CenterOn(50, 50);
    EXPECT_EQ(s.OffsetX(), 0);
    EXPECT_EQ(s.OffsetY(), 0);
}

// The range of a bar is plane minus view, 1000 - 400 = 600, and a bar with nothing to scroll is
// disabled. Offsets go to the bars when set in code and are read from the bars when one of them
// scrolls.
TEST(SpriteSurface, ScrollBarsFollowAndDriveOffsets)
{
    TSpriteSurface s;
    FakeScrollBar horz, vert;
    s.SetUseVirtualSize(true);
    s.SetScrollBarHorz(&horz);
    s.SetScrollBarVert(&vert);
    s.SetBounds(0, 0, 400, 300);
    s.SetVirtualWidth(1000);
    s.SetVirtualHeight(300);
    EXPECT_TRUE(horz.enabled);
    EXPECT_EQ(horz.maximum, 600);
    EXPECT_FALSE(vert.enabled); // Height >= VirtualHeight

    s.SetOffsetX(120);
    EXPECT_EQ(horz.position, 120);
    // Set behind the surface's back, without a scroll event, so that the 7 can reach the offset
    // only when the other bar scrolls.
    vert.position = 7;
    horz.Scroll(250); // both bars are read, whichever scrolled
    EXPECT_EQ(s.OffsetX(), 250);
    EXPECT_EQ(s.OffsetY(), 7);

    {
        // Replaces the horizontal bar and is destroyed at the end of the block, which must clear
        // the surface's pointer to it.
        FakeScrollBar temporary;
        s.SetScrollBarHorz(&temporary);
    }
    EXPECT_EQ(s.ScrollBarHorz(), nullptr);
    s.SetOffsetX(3); // must not touch the destroyed bar
    EXPECT_EQ(s.OffsetX(), 3);
}

// Mouse points are reported on the virtual plane: (10, 10) plus the offset (100, 50) is (110, 60).
// A click goes to the first sprite in the live order that holds the point, and engines with
// ClickSprites off are passed over.
TEST(SpriteSurface, MouseReportsVirtualPointsAndClicksFirstLiveSprite)
{
    TSpriteSurface s;
    s.SetUseVirtualSize(true);
    s.SetBounds(0, 0, 200, 100);
    s.SetVirtualWidth(1000);
    s.SetVirtualHeight(1000);
    s.SetOffsetX(100);
    s.SetOffsetY(50);
    QStringList log; // outlives the engines, whose sprites write to it when freed
    TSpriteEngine hidden, engine;
    hidden.SetPriority(5);
    hidden.ClickSprites = false;
    hidden.SetSpriteSurface(&s);
    engine.SetSpriteSurface(&s);
    auto add = [&log](TSpriteEngine &e, const QString &name, float x, float y) {
        auto sp = std::make_unique<TBoxSprite>(name, 20, 20, &log);
        sp->SetX(x);
        sp->SetY(y);
        return static_cast<TBoxSprite *>(e.AddSprite(std::move(sp)));
    };
    add(hidden, u"unclickable"_s, 100, 50);
    add(engine, u"first"_s, 100, 50);  // drawn last: live order second, first
    add(engine, u"second"_s, 105, 55); // overlaps first, drawn underneath
    QPoint up, down, move;
    s.OnMouseUp = [&up](TSpriteSurface *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        up = {x, y};
    };
    s.OnMouseDown = [&down](TSpriteSurface *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        down = {x, y};
    };
    s.OnMouseMove = [&move](TSpriteSurface *, Qt::KeyboardModifiers, int x, int y) { move = {x, y}; };
    QStringList clicked;
    s.OnSpriteClick = [&clicked](TComponent *, TSprite *sp) {
        clicked.append(static_cast<TBoxSprite *>(sp)->Name);
    };

    // No Update has run yet, so the sprites are still pending. The mouse event itself is reported
    // all the same.
    s.MouseUp(Qt::LeftButton, {}, 10, 10);
    EXPECT_EQ(up, QPoint(110, 60));
    EXPECT_TRUE(clicked.isEmpty()) << "sprites not yet live are not tested";

    hidden.Update();
    engine.Update();
    s.MouseDown(Qt::RightButton, {}, 10, 10);
    s.MouseMove({}, 1, 2);
    EXPECT_EQ(down, QPoint(110, 60));
    EXPECT_EQ(move, QPoint(101, 52));
    s.MouseUp(Qt::LeftButton, {}, 10, 10);
    // The point lies in both boxes of the second engine. The live order decides, so the click goes
    // to the sprite drawn underneath. The press and the move before it clicked nothing.
    EXPECT_EQ(clicked, QStringList{u"second"_s});
    // The bounds are tested half-open, although their right edge is inclusive.
    clicked.clear();
    s.MouseUp(Qt::LeftButton, {}, 24, 5); // virtual (124, 55): right edge of second
    EXPECT_TRUE(clicked.isEmpty());
    // One pixel further left is virtual x 123, inside second, which covers 105 to 124, and past
    // the end of first at 119.
    s.MouseUp(Qt::LeftButton, {}, 23, 5);
    EXPECT_EQ(clicked, QStringList{u"second"_s});
}

// A surface starts at 8 bits, where pixels are palette indices and a frame cannot be made without
// a palette. The error must also leave the surface switched off, or an active surface would run
// into it again at each frame. The host hears of both changes and is given no frame.
TEST(SpriteSurface, RenderWithoutPaletteStopsTheSurface)
{
    TSpriteSurface s;
    RecordingHost host;
    s.SetHost(&host);
    s.SetActive(true);
    try {
        s.Render();
        FAIL() << "no error";
    } catch (const EKitesprite &e) {
        EXPECT_EQ(e.Message(), u"ColorPalette property must be assigned"_s);
    }
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(host.changes, (QList<bool>{true, false}));
    EXPECT_EQ(host.presented, 0);
    EXPECT_FALSE(s.DIBCreated());
    // The host is declared after the surface and is destroyed before it, so the surface must not
    // keep the pointer.
    s.SetHost(nullptr);
}

namespace {
// An 8-bit surface of 16 x 8 with a palette and two engines.
class FrameFixture : public testing::Test, private WithGuiApplication
{
protected:
    FrameFixture()
    {
        QStringList lines = palette.PaletteEntries();
        // Entries 20 and 21 become pure red and pure blue, which the drawing tests find again as
        // indices after painting with those colours.
        lines[20] = u"255,0,0"_s;
        lines[21] = u"0,0,255"_s;
        palette.SetPaletteEntries(lines);
        surface.SetColorPalette(&palette);
        surface.SetBounds(0, 0, 16, 8);
        // The engine with the higher priority is drawn first and so ends up behind. Linking front
        // before back shows that the priority decides, not the order of joining.
        back.SetPriority(101);
        front.SetPriority(100);
        front.SetSpriteSurface(&surface);
        back.SetSpriteSurface(&surface);
    }
    // The colour is a palette index on this 8-bit surface. These boxes get no log.
    TBoxSprite *Add(TSpriteEngine &e, int x, int y, int w, int h, quint16 color)
    {
        auto sp = std::make_unique<TBoxSprite>(u"box"_s, w, h, nullptr, color);
        sp->SetX(float(x));
        sp->SetY(float(y));
        return static_cast<TBoxSprite *>(e.AddSprite(std::move(sp)));
    }
    // One character for each pixel of a row: a dot for index 0, otherwise a letter, so 1 is 'b'
    // and 4 is 'e'. The letters repeat after 26 indices, so 1 and 27 look alike. Needs a rendered
    // frame.
    QString Row(int y) const
    {
        QString out;
        for (int x = 0; x < surface.Width(); ++x) {
            const int p = surface.DibCanvas()->Pixel(x, y);
            out += p == 0 ? u'.' : QChar(u'a' + (p % 26));
        }
        return out;
    }
    // Members are destroyed in reverse order: the engines first, then the surface, and last the
    // palette that it uses.
    TColorPalette palette;
    TSpriteSurface surface;
    TSpriteEngine back, front;
};
} // namespace

TEST_F(FrameFixture, HigherPriorityEngineIsDrawnFirst)
{
    // Covers columns 2 to 5 of rows 1 and 2. It is added first, yet must lie on top of the box
    // from the back engine.
    Add(front, 2, 1, 4, 2, 2);  // 'c'
    Add(back, 0, 0, 4, 4, 1);   // 'b'
    surface.Render();
    ASSERT_TRUE(surface.DIBCreated());
    EXPECT_EQ(surface.DibCanvas()->Width(), 16);
    EXPECT_EQ(surface.DibCanvas()->Height(), 8);
    EXPECT_FALSE(surface.DibCanvas()->BottomUp());
    EXPECT_EQ(Row(0), u"bbbb............"_s);
    EXPECT_EQ(Row(1), u"bbcccc.........."_s);
    EXPECT_EQ(Row(2), u"bbcccc.........."_s);
    EXPECT_EQ(Row(3), u"bbbb............"_s);
    const QImage frame = surface.FrameImage();
    EXPECT_EQ(frame.format(), QImage::Format_Indexed8);
    EXPECT_EQ(frame.pixel(0, 0), qRgb(128, 0, 0)); // the static colours 1 and 2
    EXPECT_EQ(frame.pixel(2, 1), qRgb(0, 128, 0));
}

// The box at (10, 3) appears at (2, 0) once the offset is (8, 3). Without blanking, the buffer
// still holds the last frame, so its old picture remains in row 3. With blanking, the whole frame
// is filled with index 4 first, and the box at 20 - 8 = 12 is all that is drawn over it.
TEST_F(FrameFixture, OffsetsMoveSpritesAndUncoveredPixelsKeepTheLastFrame)
{
    surface.SetUseVirtualSize(true);
    surface.SetVirtualWidth(100);
    surface.SetVirtualHeight(100);
    TBoxSprite *box = Add(front, 10, 3, 2, 2, 3);
    surface.Render();
    EXPECT_EQ(Row(3), u"..........dd...."_s);
    surface.SetOffsetX(8);
    surface.SetOffsetY(3);
    surface.Render(); // no AutoBlank: the old pixels stay
    EXPECT_EQ(Row(0), u"..dd............"_s);
    EXPECT_EQ(Row(3), u"..........dd...."_s);
    surface.SetAutoBlank(true);
    surface.SetAutoBlankColorIndex(4);
    box->SetX(20);
    surface.Render();
    EXPECT_EQ(Row(0), u"eeeeeeeeeeeeddee"_s);
    EXPECT_EQ(Row(3), u"eeeeeeeeeeeeeeee"_s);
}

TEST_F(FrameFixture, EventsRunInFrameOrderAndFrameFollowsResize)
{
    QStringList order;
    surface.BeforeRender = [&order](TSpriteSurface *) { order.append(u"before"_s); };
    surface.BeforeSpriteRender = [&order](TSpriteSurface *, OffscreenCanvas *c, TDIBCanvas *d) {
        order.append(u"beforeSprites"_s);
        // Both arguments are views of the same frame, so a handler may draw with either.
        EXPECT_EQ(c->DibCanvas(), d);
    };
    surface.AfterSpriteRender = [&order](TSpriteSurface *, OffscreenCanvas *, TDIBCanvas *) {
        order.append(u"afterSprites"_s);
    };
    surface.AfterRender = [&order](TSpriteSurface *) { order.append(u"after"_s); };
    // A sprite of one pixel would never be drawn: its inclusive bounds do not meet the frame.
    auto *box = Add(front, 0, 0, 2, 2, 1);
    box->Log = &order;
    surface.Render();
    EXPECT_EQ(order, (QStringList{u"before"_s, u"beforeSprites"_s, u"draw box"_s,
                                  u"afterSprites"_s, u"after"_s}));
    // The width 22 is rounded down to 20, and the next frame has the new size.
    surface.SetBounds(0, 0, 22, 5);
    surface.Render();
    EXPECT_EQ(surface.DibCanvas()->Width(), 20);
    EXPECT_EQ(surface.DibCanvas()->Height(), 5);
    EXPECT_EQ(surface.FrameView().size(), QSize(20, 5));
    box->Log = nullptr; // the log goes before the fixture frees the sprite
}

// The frame has its own copy of the colour table, taken from the palette when the buffer is made.
// Loading new colours into the palette does not reach an existing buffer through Render;
// RebuildAndRender makes a new one and so takes them.
TEST_F(FrameFixture, RebuildTakesThePalettesNewColours)
{
    surface.Render();
    EXPECT_EQ(surface.FrameView().color(20), qRgb(255, 0, 0));
    QList<QRgb> table(256, qRgb(9, 9, 9));
    palette.LoadFromColorTable(table);
    surface.Render();
    EXPECT_EQ(surface.FrameView().color(20), qRgb(255, 0, 0)) << "same buffer, old table";
    surface.RebuildAndRender();
    EXPECT_EQ(surface.FrameView().color(20), qRgb(9, 9, 9));
}

TEST_F(FrameFixture, BothViewsShareThePixelsInCallOrder)
{
    surface.SetBounds(0, 0, 64, 32);
    surface.Render();
    // Both views are fetched after the render, which makes the frame at its new size.
    OffscreenCanvas *canvas = surface.Offscreen();
    TDIBCanvas *dib = surface.DibCanvas();

    canvas->Brush.Color = QColor(255, 0, 0);
    // The right and bottom edges are outside the filled area: columns 2 to 5 and rows 2 to 3 are
    // painted, and (6, 3) is not.
    canvas->FillRect({2, 2, 6, 4});
    EXPECT_EQ(dib->Pixel(2, 2), 20); // nearest palette entry of pure red is 249 or 20
    EXPECT_EQ(dib->Pixel(5, 3), 20);
    EXPECT_EQ(dib->Pixel(6, 3), 0);

    dib->BrushColor = 21;
    // Writes the single pixel (3, 2) straight into the buffer, on top of the red. If the red fill
    // of the other view were still waiting to be carried out, it would later cover this pixel.
    dib->FillRect({3, 2, 4, 3});
    canvas->Pen.Color = QColor(0, 0, 255);
    canvas->MoveTo(0, 10);
    canvas->LineTo(10, 10);
    // Read after more drawing on the canvas, so the blue pixel must have survived the switch back
    // to the other view.
    EXPECT_EQ(dib->Pixel(3, 2), 21);
    // Stops at 9, so the test does not fix whether the end point (10, 10) belongs to the line. The
    // rows above and below must stay empty: the line is one pixel thick.
    for (int x = 0; x <= 9; ++x)
        EXPECT_EQ(dib->Pixel(x, 10), 21) << x;
    EXPECT_EQ(dib->Pixel(0, 9), 0);
    EXPECT_EQ(dib->Pixel(0, 11), 0);
}

// Smoothed text would need blends of the two colours, which an indexed frame cannot hold in
// general. So inside the text cell there may be just the font colour (21) and the brush colour
// (20), and outside it nothing may change.
TEST_F(FrameFixture, TextIsWrittenAsPaletteIndicesWithoutAntialiasing)
{
    surface.SetBounds(0, 0, 96, 32);
    surface.Render();
    OffscreenCanvas *canvas = surface.Offscreen();
    TDIBCanvas *dib = surface.DibCanvas();
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    canvas->Font = font;
    canvas->FontColor = QColor(0, 0, 255);
    canvas->Brush.Color = QColor(255, 0, 0);
    canvas->Brush.Style = Qt::SolidPattern;
    const int w = canvas->TextWidth(u"W1"_s);
    const int h = canvas->TextHeight(u"W1"_s);
    ASSERT_GT(w, 4);
    ASSERT_GT(h, 4);
    canvas->TextOut(2, 3, u"W1"_s);
    int glyph = 0, background = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 96; ++x) {
            const int p = dib->Pixel(x, y);
            // The cell starts at the point given to TextOut and has the measured width and height,
            // so this also checks that the measurements match what is painted.
            const bool inCell = x >= 2 && x < 2 + w && y >= 3 && y < 3 + h;
            if (!inCell) {
                EXPECT_EQ(p, 0) << x << "," << y;
                continue;
            }
            EXPECT_TRUE(p == 20 || p == 21) << "only the two colours: " << p;
            (p == 21 ? glyph : background)++;
        }
    EXPECT_GT(glyph, 10);
    EXPECT_GT(background, glyph);

    canvas->Brush.Style = Qt::NoBrush;
    // Wipes the first text, whose pixels would otherwise be counted again.
    dib->Clear(0);
    canvas->TextOut(2, 3, u"W1"_s);
    int covered = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 96; ++x)
            covered += dib->Pixel(x, y) == 21;
    EXPECT_EQ(covered, glyph) << "a clear brush leaves the background";
}

TEST_F(FrameFixture, TextsKeepTheirOwnFontWhenFontsAlternate)
{
    surface.SetBounds(0, 0, 96, 32);
    surface.Render();
    OffscreenCanvas *canvas = surface.Offscreen();
    TDIBCanvas *dib = surface.DibCanvas();
    canvas->FontColor = QColor(0, 0, 255);
    canvas->Brush.Style = Qt::NoBrush;
    QFont small(u"DejaVu Sans"_s), large(u"DejaVu Sans"_s), bold(u"DejaVu Sans"_s);
    small.setPixelSize(9);
    large.setPixelSize(18);
    bold.setPixelSize(9);
    bold.setBold(true);
    // Draws the text alone on an empty frame and returns its width with a picture of the pixels,
    // so a wrong measurement and a wrong glyph both show up in a comparison.
    auto picture = [&](const QFont &font) {
        canvas->Font = font;
        dib->Clear(0);
        canvas->TextOut(1, 1, u"Wm"_s);
        QString pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 96; ++x)
                pixels += dib->Pixel(x, y) == 0 ? u'.' : u'#';
        return std::pair(canvas->TextWidth(u"Wm"_s), pixels);
    };
    // The same text in each font, alone, then with the fonts switching back and forth.
    const std::vector<std::pair<int, QString>> first{picture(small), picture(large), picture(bold)};
    // The comparisons below prove something only if the fonts look different to begin with.
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[2]);
    // Each picture follows one in another font, so glyphs or sizes kept from the font before would
    // show. The last one compares a copy of the small font right after the bold one.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(picture(large), first[1]) << round;
        EXPECT_EQ(picture(small), first[0]) << round;
        EXPECT_EQ(picture(bold), first[2]) << round;
        // A copy of a font is the same font.
        EXPECT_EQ(picture(QFont(small)), first[0]) << round;
    }
}

TEST_F(FrameFixture, ShowPerformanceSamplesOncePerSecond)
{
    quint32 now = 5000;
    // Replaces the clock, so the test decides how much time passes between frames.
    surface.TickSource = [&now] { return now; };
    surface.SetShowPerformance(true);
    surface.SetBounds(0, 0, 64, 32);
    surface.Render();
    // The first frame is sampled at once and counts itself.
    EXPECT_EQ(surface.FramesPerSecond(), 1);
    bool drawn = false;
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            drawn |= surface.DibCanvas()->Pixel(x, y) != 0;
    EXPECT_TRUE(drawn) << "the rate is written at (4, 4)";
    // These four frames run up to tick 5400, within a second of the sample at 5000, so they are
    // counted but the shown rate stays at 1.
    for (int i = 0; i < 4; ++i) {
        now += 100;
        surface.Render();
    }
    EXPECT_EQ(surface.FramesPerSecond(), 1);
    now += 700; // past the sample time
    surface.Render();
    // At tick 6100 more than a second has passed, and the new rate is the four frames since the
    // last sample plus this one.
    EXPECT_EQ(surface.FramesPerSecond(), 5);
}

// At 15 bits a pixel holds its colour directly, and the blank colour is such a pixel value: 0x7C00
// sets all five red bits, which read back as red 255. The buffer takes 8 x 4 pixels of two bytes,
// 64 in all.
TEST(SpriteSurface, SixteenBitFrameNeedsNoPalette)
{
    TSpriteSurface s;
    s.SetBitDepth(TBitDepth::bd15);
    s.SetBounds(0, 0, 8, 4);
    s.SetAutoBlank(true);
    s.SetAutoBlankColorIndex(0x7C00);
    s.Render();
    EXPECT_EQ(s.DibCanvas()->BufferSize(), 64);
    const QImage frame = s.FrameImage();
    EXPECT_EQ(frame.format(), QImage::Format_RGB555);
    EXPECT_EQ(frame.pixel(7, 3), qRgb(255, 0, 0));
}

TEST(SpriteSurface, FrameBufferTooLargeIsRefusedAndASmallerOneStillWorks)
{
    // 60000 x 40000 needs 2.4e9 bytes at 8 bits and 4.8e9 at 16: sizes that wrap in 32 bits.
    TSpriteSurface s;
    s.SetBitDepth(TBitDepth::bd16);
    RecordingHost host;
    s.SetHost(&host);
    s.SetActive(true);
    // The size must be worked out in 64 bits. In 32 bits 4800000000 wraps to 505032704, which is
    // below the limit of 1073741824 and would be let through with far too small a buffer.
    s.SetBounds(0, 0, 60000, 40000);
    try {
        s.Render();
        FAIL() << "no error";
    } catch (const EKitesprite &e) {
        EXPECT_EQ(e.Message(), u"Cannot make a frame buffer of 60000 x 40000 pixels (4800000000 bytes): "
                               u"more than 1073741824 bytes"_s);
    }
    EXPECT_FALSE(s.Active());
    EXPECT_FALSE(s.DIBCreated());
    EXPECT_EQ(host.presented, 0);
    // The refusal must leave nothing behind that stops a later frame. Render also works while the
    // surface is inactive, as it is here since the error.
    s.SetBounds(0, 0, 8, 4);
    s.Render();
    EXPECT_EQ(s.DibCanvas()->BufferSize(), 64);
    EXPECT_EQ(s.FrameImage().size(), QSize(8, 4));
    s.SetHost(nullptr);
}

namespace {
// A box whose every change goes through the sprite's setters, which report it.
class TReportingBox : public TBoxSprite
{
public:
    using TBoxSprite::TBoxSprite;
    bool ReportsChanges() const override { return true; }
};
} // namespace

// A frame may be skipped only if nothing that shows in it has changed, so each kind of change has
// to be reported by whoever makes it. The changes run in sequence on one scene: "shown" needs
// "hidden" before it, and "engine left" needs "engine joined".
TEST_F(FrameFixture, UnchangedFramesAreNotDrawnAndEveryReportedChangeShowsAtTheNext)
{
    surface.SetSkipUnchangedFrames(true);
    surface.SetUseVirtualSize(true);
    surface.SetVirtualWidth(100);
    surface.SetVirtualHeight(100);
    surface.SetAutoBlank(true); // a moved box leaves nothing behind: a frame is its sprites
    RecordingHost host;
    surface.SetHost(&host);
    // Used instead of the fixture's Add, whose plain boxes do not report changes: one of those in
    // view would have every frame drawn.
    auto add = [](TSpriteEngine &e, int x, int y, quint16 color) {
        auto sp = std::make_unique<TReportingBox>(u"box"_s, 3, 2, nullptr, color);
        sp->SetX(float(x));
        sp->SetY(float(y));
        return static_cast<TBoxSprite *>(e.AddSprite(std::move(sp)));
    };
    TBoxSprite *box = add(front, 2, 1, 2);
    TBoxSprite *under = add(back, 3, 2, 3);
    TBoxSprite *doomed = add(back, 10, 4, 4);
    // Holds no sprites, so joining and leaving count as changes even when the picture stays the
    // same.
    TSpriteEngine extra;
    QStringList entries = palette.PaletteEntries();
    struct Change
    {
        const char *what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"moved across", [&] { box->SetX(5); }},
        {"moved down", [&] { box->SetY(3); }},
        {"turned", [&] { box->SetDirection(90); }},
        {"hidden", [&] { box->Visible = false; }},
        {"shown", [&] { box->Visible = true; }},
        {"added", [&] { add(front, 12, 0, 5); }},
        {"killed", [&] { doomed->Kill(); }},
        {"lifetime ended", [&] { under->Lifetime = 1; }},
        {"engine hidden", [&] { front.Visible = false; }},
        {"engine shown", [&] { front.Visible = true; }},
        {"engine order", [&] { back.SetPriority(99); }},
        {"engine joined", [&] { extra.SetSpriteSurface(&surface); }},
        {"engine left", [&] { extra.SetSpriteSurface(nullptr); }},
        {"scrolled across", [&] { surface.SetOffsetX(1); }},
        {"scrolled down", [&] { surface.SetOffsetY(1); }},
        {"resized", [&] { surface.SetBounds(0, 0, 12, 8); }},
        {"blank colour", [&] { surface.SetAutoBlankColorIndex(6); }},
        {"palette", [&] {
             // No sprite here has colour 30. A changed palette calls for a new frame whether or
             // not the entry is in use.
             entries[30] = u"1,2,3"_s;
             palette.SetPaletteEntries(entries);
         }},
        {"drawing state of a sprite class", [] { SharedDrawing().Changed(); }},
    };
    // The first render draws and hands over a frame; the second finds nothing changed and is
    // skipped.
    surface.Render();
    surface.Render();
    EXPECT_EQ(surface.SkippedFrames(), 1) << "a frame like the last one is not drawn";
    EXPECT_EQ(host.presented, 1) << "nor handed to the window";
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        ExpectDrawnOnceAfter(surface, c.apply);
    }

    // Frames that show what no report tells are drawn every time: a turning sprite, and a
    // sprite that does not report its changes while it is in view.
    const qint64 skipped = surface.SkippedFrames();
    box->Spin = 5;
    surface.Render();
    surface.Render();
    EXPECT_EQ(surface.SkippedFrames(), skipped) << "a turning sprite";
    // Has to stop turning, or the frames below would be drawn because of this box and say nothing
    // about the silent one.
    box->Spin = 0;
    auto silent = std::make_unique<TBoxSprite>(u"silent"_s, 2, 2, nullptr, 7);
    silent->SetX(4);
    // With the offset at (1, 1) the sprite appears at (3, 3), inside the frame of 12 x 8.
    silent->SetY(4);
    front.AddSprite(std::move(silent));
    surface.Render();
    surface.Render();
    EXPECT_EQ(surface.SkippedFrames(), skipped) << "an unreporting sprite in view";
    // Puts the silent sprite at 4 - 50 = -46, left of the frame. The first render is drawn because
    // of the scrolling, and the second is the one skipped.
    surface.SetOffsetX(50);
    surface.Render();
    surface.Render();
    EXPECT_EQ(surface.SkippedFrames(), skipped + 1) << "an unreporting sprite out of view";
    // The host is local to the test and goes before the fixture's surface, which must not keep the
    // pointer.
    surface.SetHost(nullptr);
}
