/*
 * Checks TSpriteSurfaceScroller, a control that moves the offsets of a TSpriteSurface according to
 * where the pointer is relative to the control's centre. Loaded() hooks the scroller into the
 * surface's BeforeRender, in front of any handler already there, so a test presses the button and
 * then calls Frame() to get one scrolling step. Double clicks act without a frame and use the last
 * stored pointer position. Further tests cover the signals, the link when either side is
 * destroyed, and the painting.
 */
#include "WidgetTestApplication.h"
#include "map/widgets/SpriteSurfaceScroller.h"
#include "sprite/SpriteSurface.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class ScrollerTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        surface.SetUseVirtualSize(true);
        // A 200 by 100 view on a 1000 by 800 map lets the offsets run up to 800 and 700.
        surface.SetBounds(0, 0, 200, 100);
        surface.SetVirtualWidth(1000);
        surface.SetVirtualHeight(800);
        // This handler must be in place before Loaded(), so that the scroller finds it and goes on
        // calling it.
        surface.BeforeRender = [this](TSpriteSurface *sender) {
            ++earlierHandlerCalls;
            EXPECT_EQ(sender, &surface);
        };
        // An odd size has an exact middle pixel: 32 is the centre, with 32 pixels to either edge.
        scroller.resize(65, 65);
        // The surface has to be assigned before Loaded(); one assigned later is not hooked.
        scroller.SetSpriteSurface(&surface);
        scroller.Loaded();
    }

    void Place(int x, int y)
    {
        surface.SetOffsetX(x);
        surface.SetOffsetY(y);
    }
    QPoint Offset() const { return {surface.OffsetX(), surface.OffsetY()}; }
    // Calls the handler as a frame would, without rendering anything.
    void Frame() { surface.BeforeRender(&surface); }

    // Declared before the scroller and so destroyed after it, which leaves the scroller a living
    // surface to unhook from.
    TSpriteSurface surface;
    TSpriteSurfaceScroller scroller;
    int earlierHandlerCalls = 0;
};

} // namespace

TEST_F(ScrollerTest, Defaults)
{
    TSpriteSurfaceScroller fresh;
    EXPECT_EQ(fresh.MaxScroll(), 100);
    EXPECT_EQ(fresh.cursor().shape(), Qt::CrossCursor);
    // With an empty glyph the control paints its own frame, diamond and cross.
    EXPECT_EQ(fresh.Glyph().width(), 0);
    EXPECT_EQ(fresh.ColorHighlight(), QColor(Qt::black));
    EXPECT_EQ(fresh.ColorShadow(), QColor(Qt::black));
    EXPECT_EQ(fresh.SpriteSurface(), nullptr);
}

TEST_F(ScrollerTest, HeldButtonScrollsTowardThePointerEachFrame)
{
    // The step is the distance from the centre times MaxScroll over 32, so x = 48 gives 16 x 100 /
    // 32 = 50. Truncation goes toward zero on both sides: one pixel left or up gives -3, not -4.
    const struct {
        QPoint pointer;
        QPoint step;
    } cases[] = {
        {{32, 32}, {0, 0}},         // the centre
        {{0, 32}, {-100, 0}},       // left edge: a full step
        {{64, 32}, {100, 0}},       // right edge
        {{48, 16}, {50, -50}},      // half way
        {{33, 31}, {3, -3}},        // 100 / 32 = 3.125, truncated
        {{-300, 500}, {-100, 100}}, // beyond the control: limited to MaxScroll
    };
    for (const auto &c : cases) {
        Place(500, 400);
        scroller.MouseDown(c.pointer);
        Frame();
        EXPECT_EQ(Offset(), QPoint(500, 400) + c.step) << c.pointer.x() << "," << c.pointer.y();
        scroller.MouseUp(c.pointer);
    }
    Place(500, 400);
    Frame();
    EXPECT_EQ(Offset(), QPoint(500, 400)) << "no scrolling after the button went up";
    // One frame for each case and one more after the last release.
    EXPECT_EQ(earlierHandlerCalls, int(std::size(cases)) + 1) << "the earlier handler runs every frame";
}

TEST_F(ScrollerTest, MovingThePointerChangesDirectionAndMaxScrollScales)
{
    Place(500, 400);
    scroller.SetMaxScroll(10);
    scroller.MouseDown({64, 64});
    Frame();
    // The button is still down, so moving is enough to turn the direction. The offsets go from
    // 500, 400 to 510, 410 and back.
    scroller.MouseMove({0, 0});
    Frame();
    EXPECT_EQ(Offset(), QPoint(500, 400));
}

TEST_F(ScrollerTest, OffsetsAreClampedToTheMap)
{
    Place(0, 0);
    scroller.MouseDown({0, 0});
    Frame();
    EXPECT_EQ(Offset(), QPoint(0, 0));
    Place(750, 680);
    // The press at the start of the test still holds. A full step would lead to 850 and 780, past
    // the limits.
    scroller.MouseMove({64, 64});
    Frame();
    EXPECT_EQ(Offset(), QPoint(800, 700)) << "VirtualWidth - width, VirtualHeight - height";

    // A map smaller than the view ends with a negative offset: the upper bound wins.
    surface.SetVirtualWidth(120);
    Place(0, 0);
    Frame();
    // The limit is 120 - 200 = -80. Zero has to be applied as the lower bound first and this one
    // after it, or the result would be 0.
    EXPECT_EQ(surface.OffsetX(), -80);
}

TEST_F(ScrollerTest, DoubleClickJumpsToEdgesOrCallsOnCenter)
{
    int centers = 0;
    QObject::connect(&scroller, &TSpriteSurfaceScroller::OnCenter,
                     [&](TSpriteSurfaceScroller *sender) {
                         EXPECT_EQ(sender, &scroller);
                         ++centers;
                     });
    // Each axis is judged alone: below 16 it jumps to 0, above 49 to the far end, and in between
    // it stays. OnCenter is emitted only when neither axis jumps.
    const struct {
        QPoint pointer;
        QPoint offset;
        int centers;
    } cases[] = {
        {{2, 2}, {0, 0}, 0},      // top-left corner
        {{60, 60}, {800, 700}, 0}, // bottom-right corner
        {{2, 32}, {0, 300}, 0},   // left middle: only x moves
        {{32, 60}, {500, 700}, 0},
        {{32, 32}, {500, 300}, 1}, // the middle
        {{16, 16}, {500, 300}, 1}, // 16 is not below 65 div 4 = 16
        {{15, 49}, {0, 300}, 0},   // 49 is not above 65 - 16 = 49
    };
    for (const auto &c : cases) {
        centers = 0;
        Place(500, 300);
        // DoubleClick() takes no position, so the pointer has to be stored first. No button needs
        // to be down for that.
        scroller.MouseMove(c.pointer);
        scroller.DoubleClick();
        EXPECT_EQ(Offset(), c.offset) << c.pointer.x() << "," << c.pointer.y();
        EXPECT_EQ(centers, c.centers) << c.pointer.x() << "," << c.pointer.y();
    }
}

TEST_F(ScrollerTest, MouseEventsDriveThePressedStateAndSignals)
{
    QStringList log;
    QObject::connect(&scroller, &TSpriteSurfaceScroller::OnScrollStart,
                     [&](TSpriteSurfaceScroller *) { log.append(QStringLiteral("start")); });
    QObject::connect(&scroller, &TSpriteSurfaceScroller::OnScrollEnd,
                     [&](TSpriteSurfaceScroller *) { log.append(QStringLiteral("end")); });
    // sendEvent delivers at once, so state and log can be checked straight after each call.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, scroller.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&scroller, &e);
    };
    send(QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(scroller.IsPressed());
    EXPECT_EQ(scroller.PointerPosition(), QPoint(10, 20));
    // The position lies outside the 65 pixel control and is stored unchanged; limiting happens
    // only when a step is worked out.
    send(QEvent::MouseMove, {70, 80}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(scroller.PointerPosition(), QPoint(70, 80));
    send(QEvent::MouseButtonRelease, {1, 2}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(scroller.IsPressed());
    EXPECT_EQ(scroller.PointerPosition(), QPoint(1, 2));

    // A double click acts on the stored position (top-left here), then presses again.
    Place(500, 300);
    send(QEvent::MouseButtonDblClick, {1, 2}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Offset(), QPoint(0, 0));
    EXPECT_TRUE(scroller.IsPressed());
    // The second "start" comes from the double click, which presses again after its jump.
    EXPECT_EQ(log, (QStringList{QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("start")}));
}

TEST_F(ScrollerTest, ForgetsASurfaceThatGoesAndUnchainsWhenDestroyed)
{
    auto other = std::make_unique<TSpriteSurface>();
    int calls = 0;
    other->BeforeRender = [&](TSpriteSurface *) { ++calls; };
    {
        TSpriteSurfaceScroller temporary;
        temporary.SetSpriteSurface(other.get());
        temporary.Loaded();
        other->BeforeRender(other.get());
        // The scroller's hook passed the call on to the handler that was set before Loaded().
        EXPECT_EQ(calls, 1);
    }
    // The scroller is gone: the surface calls its own handler again, not the scroller.
    other->BeforeRender(other.get());
    EXPECT_EQ(calls, 2);

    TSpriteSurfaceScroller survivor;
    survivor.SetSpriteSurface(other.get());
    survivor.Loaded();
    // This time the surface goes first. The scroller must clear its pointer, or the double click
    // below would reach a deleted object.
    other.reset();
    EXPECT_EQ(survivor.SpriteSurface(), nullptr);
    survivor.DoubleClick(); // nothing to scroll
}

TEST_F(ScrollerTest, SurfaceAssignedAfterLoadingIsNotChained)
{
    TSpriteSurface later;
    later.SetUseVirtualSize(true);
    later.SetVirtualWidth(1000);
    TSpriteSurfaceScroller s;
    s.resize(65, 65);
    s.Loaded();
    s.SetSpriteSurface(&later);
    // Loaded() ran while there was no surface, and the later assignment does not hook in.
    EXPECT_FALSE(later.BeforeRender);
    // At x = 60 the pointer is above 49, which asks for the right edge, while y = 30 is in the
    // middle band.
    s.MouseMove({60, 30});
    later.SetOffsetX(10);
    s.DoubleClick();
    EXPECT_EQ(later.OffsetX(), 1000 - later.Width()) << "double clicks still work";
}

TEST_F(ScrollerTest, PaintsFrameDiamondAndCross)
{
    const QColor face(50, 60, 70), light(255, 0, 0), shade(0, 0, 255);
    scroller.SetColor(face);
    scroller.SetColorHighlight(light);
    scroller.SetColorShadow(shade);
    const QImage img = scroller.grab().toImage();
    auto at = [&](int x, int y) { return QColor(img.pixel(x, y)); };
    // Here the highlight covers the top and right sides and the shadow the bottom and left. The
    // diamond joins the middles of the sides, so (16, 16) lies on its edge x + y = 32. Both (10,
    // 10) outside it and (40, 20) inside it show the face colour, as the diamond is not filled.
    const struct {
        QPoint p;
        QColor c;
    } expected[] = {
        {{0, 0}, light},   {{63, 0}, light},  {{64, 63}, light}, // top, then right
        {{64, 64}, shade}, {{1, 64}, shade},  {{0, 64}, shade},  // bottom, then left
        {{0, 1}, shade},
        {{16, 16}, light}, {{48, 16}, light},                     // upper diamond edges
        {{48, 48}, shade}, {{16, 48}, shade},                     // lower diamond edges
        {{10, 32}, shade}, {{32, 10}, shade}, {{32, 32}, shade},  // the cross
        {{10, 10}, face},  {{40, 20}, face},
    };
    for (const auto &e : expected)
        EXPECT_EQ(at(e.p.x(), e.p.y()), e.c) << e.p.x() << "," << e.p.y();

    QImage glyph(2, 2, QImage::Format_RGB32);
    glyph.fill(QColor(9, 99, 199));
    scroller.SetGlyph(glyph);
    const QImage stretched = scroller.grab().toImage();
    // A glyph is stretched over the whole control, covering the frame as well as the cross.
    EXPECT_EQ(QColor(stretched.pixel(0, 0)), QColor(9, 99, 199));
    EXPECT_EQ(QColor(stretched.pixel(32, 32)), QColor(9, 99, 199));
    EXPECT_EQ(QColor(stretched.pixel(64, 64)), QColor(9, 99, 199));
}

TEST(ScrollerGlyph, IsAnEightyPixelSquarePicture)
{
    EnsureWidgetApplication();
    const QImage g = TSpriteSurfaceScroller::DefaultGlyph();
    EXPECT_EQ(g.size(), QSize(80, 80));
    // Centre and corner must differ, which a picture of one flat colour would fail.
    EXPECT_NE(g.pixel(40, 40), g.pixel(0, 0));
}
