/*
 * Checks TSpriteSurfaceView, the widget that owns a TSpriteSurface and shows its frames. While the
 * surface is active a separate thread paces the frames, but they are rendered on the window
 * thread, so they arrive only while the test runs the event loop through SpinUntil(). The fixture
 * counts them in AfterRender. The remaining tests need no running frames and check resizing, the
 * placeholder, the scroll bar adapter and mouse coordinates.
 */
#include "sprite/KitMessages.h"
#include "sprite/SpriteEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QApplication keeps referring to argc and argv as long as it lives, so they must be static
    // too.
    static int argc = 1;
    static char name[] = "brask_widgets_tests";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// Runs the window thread's event loop until `done` or the time is up.
template <class Pred>
bool SpinUntil(Pred done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    // The condition is asked once more, so one that came true in the last round still counts.
    return done();
}

class ViewFixture : public testing::Test
{
protected:
    ViewFixture()
    {
        EnsureApplication();
        view = std::make_unique<TSpriteSurfaceView>(std::make_unique<TSpriteSurface>());
        // The view owns the surface, so this pointer is good only until the view is reset.
        surface = view->Surface();
        surface->SetColorPalette(&palette);
        surface->SetAnimationInterval(5);
        view->resize(64, 32);
        view->show(); // a hidden window gets its resize only when shown
        surface->AfterRender = [this](TSpriteSurface *) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            ++frames;
        };
    }
    // Declared before the view, so the palette outlives the surface that points to it.
    TColorPalette palette;
    std::unique_ptr<TSpriteSurfaceView> view;
    TSpriteSurface *surface = nullptr;
    int frames = 0;
};

} // namespace

TEST_F(ViewFixture, ResizeRoundsTheFrameWidth)
{
    view->resize(67, 30);
    // The width is cut from 67 to 64, while the height is taken as it is.
    EXPECT_EQ(surface->Width(), 64);
    EXPECT_EQ(surface->Height(), 30);
}

TEST_F(ViewFixture, ActiveSurfaceGetsPacedFramesOnTheWindowThread)
{
    surface->SetActive(true);
    ASSERT_TRUE(SpinUntil([this] { return frames >= 3; }));
    EXPECT_EQ(view->FramesShown(), frames);
    EXPECT_EQ(view->ShownFrame().size(), QSize(64, 32));

    surface->SetActive(false);
    // A condition that is never true turns SpinUntil into a plain wait that still handles events.
    SpinUntil([] { return false; }, 50); // let a frame already handed over finish
    const int stopped = frames;
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(frames, stopped) << "no frames while inactive";
    EXPECT_TRUE(view->AnimateThread()->Suspended());

    surface->SetActive(true);
    ASSERT_TRUE(SpinUntil([this, stopped] { return frames >= stopped + 2; }));
}

TEST_F(ViewFixture, IntervalPacesTheFrames)
{
    surface->SetAnimationInterval(40);
    surface->SetActive(true);
    QElapsedTimer t;
    t.start();
    SpinUntil([] { return false; }, 400);
    surface->SetActive(false);
    // About ten frames in 400 ms; far fewer than an unpaced loop would give.
    EXPECT_GE(frames, 4);
    // The fixture's interval of 5 ms would allow about 80 frames in the same time, so this bound
    // shows that the new interval is used.
    EXPECT_LE(frames, 14);
}

TEST_F(ViewFixture, DestroyingAnActiveSurfaceStopsTheThread)
{
    surface->SetActive(true);
    ASSERT_TRUE(SpinUntil([this] { return frames >= 1; }));
    // The handler holds its own share of the counter, so the number can still be read after the
    // surface and its handler are gone.
    auto counter = std::make_shared<int>(0);
    surface->AfterRender = [counter](TSpriteSurface *) { ++*counter; };
    view.reset();
    const int atDestroy = *counter;
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(*counter, atDestroy) << "no frame after the surface is gone";
}

TEST_F(ViewFixture, FrameWithoutPaletteDeactivatesAndReports)
{
    QStringList messages;
    const TKitMessageHook previous =
        SetKitMessageHook([&messages](const QString &m) { messages.append(m); });
    surface->SetColorPalette(nullptr);
    surface->SetActive(true);
    // EXPECT rather than ASSERT, so that a failure still reaches the last line, which puts the
    // previous hook back. The hook set here refers to a local list.
    EXPECT_TRUE(SpinUntil([this] { return !surface->Active(); }));
    // Exactly one message: the failed frame switches the surface off, so the failure does not
    // repeat.
    EXPECT_EQ(messages, QStringList{u"ColorPalette property must be assigned"_s});
    EXPECT_EQ(frames, 0);
    SetKitMessageHook(previous);
}

TEST_F(ViewFixture, InactiveSurfacePaintsThePlaceholder)
{
    view->resize(40, 20);
    // A fixed format makes the pixels comparable with qRgb values whatever format the grab has.
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(40, 20));
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(38, 18), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(20, 18), qRgb(0, 0, 0));
    // The black outline has its far corner at (38, 18), one pixel short of the widget's own
    // corner, which stays white.
    EXPECT_EQ(shot.pixel(39, 19), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(20, 10), qRgb(255, 255, 255));
}

TEST_F(ViewFixture, ScrollBarAdapterDrivesOffsets)
{
    QScrollBar bar(Qt::Horizontal);
    TScrollBarAdapter adapter(&bar);
    surface->SetUseVirtualSize(true);
    surface->SetScrollBarHorz(&adapter);
    surface->SetVirtualWidth(300);
    EXPECT_TRUE(bar.isEnabled());
    EXPECT_EQ(bar.maximum(), 300 - 64);
    bar.setSliderPosition(40);
    // triggerAction acts as a user's click on the bar would, so this tests the way from the bar to
    // the surface. The two lines below test the way back.
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(surface->OffsetX(), bar.value());
    surface->SetOffsetX(10);
    EXPECT_EQ(bar.value(), 10);
}

TEST_F(ViewFixture, MouseInputArrivesInVirtualCoordinates)
{
    surface->SetUseVirtualSize(true);
    surface->SetVirtualWidth(500);
    surface->SetVirtualHeight(500);
    surface->SetOffsetX(100);
    surface->SetOffsetY(50);
    QPoint up;
    surface->OnMouseUp = [&up](TSpriteSurface *, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                               int y) { up = {x, y}; };
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &release);
    // The offsets are added to the widget position: 10 + 100 and 10 + 50.
    EXPECT_EQ(up, QPoint(110, 60));
}
