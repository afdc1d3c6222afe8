/*
 * Checks an edit control with a button inside it: where the button sits, when a click is reported
 * and what gets painted. The fixture shows the edit with a known palette and records each click
 * signal. Mouse tests send events straight to the button, and painting tests grab it into an image
 * and compare single pixels, so their coordinates depend on the size set in the fixture.
 */
#include "WidgetTestApplication.h"
#include "sprite/widgets/ButtonEdit.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Four different greys let one pixel tell which part of the frame was drawn, and none can be
// mistaken for the red, green or blue of the glyph test.
const QColor FaceColor(200, 200, 200);
const QColor LightColor(255, 255, 255);
const QColor DarkColor(128, 128, 128);
const QColor ShadowColor(0, 0, 0);

class ButtonEditTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        QPalette pal = edit.palette();
        pal.setColor(QPalette::Button, FaceColor);
        pal.setColor(QPalette::Light, LightColor);
        pal.setColor(QPalette::Dark, DarkColor);
        pal.setColor(QPalette::Shadow, ShadowColor);
        edit.setPalette(pal);
        // The other tests' numbers follow from this size: a 2 pixel frame on each side leaves 125
        // x 17, and a button 16 wide then starts at 125 - 16 = 109.
        edit.resize(129, 21);
        edit.show();
        QObject::connect(&edit, &TButtonEdit::OnButtonClick, [this](TButtonEdit *sender) {
            clicks.append(sender);
            // Focus is sampled inside the handler because a check after the click could not tell
            // whether focus moved before or after the signal. Asking the window for its focus
            // widget also works when the window is not active.
            focusedAtClick = edit.window()->focusWidget() == &edit;
        });
    }

    // A mouse event at button coordinates, with `held` buttons down after it.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        TButtonEditButton *b = edit.Button();
        QMouseEvent e(type, at, b->mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent delivers before it returns, so the caller can check the result at once. Going
        // straight to the button also lets it receive positions outside itself, as during a real
        // drag.
        QApplication::sendEvent(b, &e);
    }

    QImage ButtonPicture() { return edit.Button()->grab().toImage(); }

    TButtonEdit edit;
    QList<TButtonEdit *> clicks;
    bool focusedAtClick = false;
};

} // namespace

TEST_F(ButtonEditTest, ButtonSitsAtTheRightEndInsideTheFrame)
{
    EXPECT_EQ(edit.ButtonClientRect(), QRect(109, 0, 16, 17));
    // The same rectangle as above, moved by the 2 pixel frame: 109 + 2 = 111.
    EXPECT_EQ(edit.Button()->geometry(), QRect(111, 2, 16, 17));
    EXPECT_EQ(edit.textMargins(), QMargins()) << "the text area is not narrowed";
    edit.resize(200, 30);
    EXPECT_EQ(edit.ButtonClientRect(), QRect(180, 0, 16, 26));
}

TEST_F(ButtonEditTest, ClickFocusesTheEditThenFiresWithTheEditAsSender)
{
    // Without this the edit might already hold focus, and the check below would prove nothing.
    edit.clearFocus();
    Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0], &edit);
    EXPECT_TRUE(focusedAtClick);
}

TEST_F(ButtonEditTest, ReadOnlyEditFiresNothing)
{
    edit.setReadOnly(true);
    // Both routes are tried, the direct call and the mouse events.
    edit.Button()->Click();
    Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(ButtonEditTest, DraggingOffAndBackShowsReleasedThenPressed)
{
    TButtonEditButton *b = edit.Button();
    Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(b->Pressed());
    // A move reports no changed button, only the left one still held. x = 40 lies beyond the 16
    // pixel width.
    Send(QEvent::MouseMove, {40, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(b->Pressed());
    EXPECT_TRUE(b->PressedOutside());
    // Pixel (0, 0) has the face colour when released and the dark colour when pressed, which makes
    // it a probe for the drawn state.
    EXPECT_EQ(QColor(ButtonPicture().pixel(0, 0)), FaceColor) << "drawn released while outside";
    Send(QEvent::MouseMove, {6, 6}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(b->Pressed());
    EXPECT_FALSE(b->PressedOutside());
    EXPECT_EQ(QColor(ButtonPicture().pixel(0, 0)), DarkColor) << "drawn pressed again inside";
    // Released outside: no click, and the button is released.
    Send(QEvent::MouseMove, {40, 5}, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {40, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(b->Pressed());
    EXPECT_FALSE(b->PressedOutside());
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(ButtonEditTest, ReleasedButtonHasARaisedFrame)
{
    const QImage img = ButtonPicture();
    ASSERT_EQ(img.size(), QSize(16, 17));
    auto at = [&](int x, int y) { return QColor(img.pixel(x, y)); };
    // The points sit at line ends to fix which line owns each corner. For example, the light left
    // line reaches down to (1, 15), so the dark bottom line starts at x = 2.
    const struct {
        QPoint p;
        QColor c;
    } expected[] = {
        {{0, 0}, FaceColor},    {{0, 16}, FaceColor},  {{14, 0}, FaceColor},
        {{15, 0}, ShadowColor}, {{15, 16}, ShadowColor}, {{1, 16}, ShadowColor},
        {{1, 1}, LightColor},   {{1, 15}, LightColor}, {{13, 1}, LightColor},
        {{14, 1}, DarkColor},   {{14, 15}, DarkColor}, {{2, 15}, DarkColor},
        {{2, 2}, FaceColor},
    };
    for (const auto &e : expected)
        EXPECT_EQ(at(e.p.x(), e.p.y()), e.c) << e.p.x() << "," << e.p.y();
}

TEST_F(ButtonEditTest, GlyphFrameFollowsEnabledStateAndPressOffset)
{
    // Two 3 x 3 frames side by side: red for the enabled button, green for the disabled one.
    QImage glyph(6, 3, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x)
            glyph.setPixel(x, y, qRgb(0, 255, 0));
    edit.SetGlyph(glyph);
    glyph.fill(Qt::blue);
    EXPECT_EQ(QColor(edit.Glyph().pixel(0, 0)), QColor(Qt::red)) << "assigning copies";

    // (16 - 3) / 2 = 6 and (17 - 3) / 2 = 7.
    EXPECT_EQ(QColor(ButtonPicture().pixel(6, 7)), QColor(Qt::red));
    EXPECT_EQ(QColor(ButtonPicture().pixel(5, 7)), FaceColor);
    edit.Button()->MouseDown();
    // Pressing moves the glyph one pixel right and down, from (6, 7) to (7, 8), and uncovers the
    // face at its old corner.
    EXPECT_EQ(QColor(ButtonPicture().pixel(7, 8)), QColor(Qt::red));
    EXPECT_EQ(QColor(ButtonPicture().pixel(6, 7)), FaceColor);
    edit.Button()->MouseUp();
    edit.setEnabled(false);
    EXPECT_FALSE(edit.Button()->isEnabled());
    EXPECT_EQ(QColor(ButtonPicture().pixel(6, 7)), QColor(0, 255, 0));

    // A glyph no wider than high is not drawn.
    QImage square(3, 3, QImage::Format_RGB32);
    square.fill(Qt::red);
    edit.SetGlyph(square);
    // A 3 x 3 glyph drawn from (6, 7) would cover this pixel.
    EXPECT_EQ(QColor(ButtonPicture().pixel(7, 8)), FaceColor);
}

TEST_F(ButtonEditTest, ButtonVisibleShowsAndHides)
{
    edit.SetButtonVisible(false);
    EXPECT_FALSE(edit.Button()->isVisible());
    edit.SetButtonVisible(true);
    // isVisible is true only while the parent is shown too, so this relies on the show call in
    // SetUp.
    EXPECT_TRUE(edit.Button()->isVisible());
}
