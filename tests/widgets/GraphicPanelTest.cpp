/*
 * Checks what TGraphicPanel paints and where it puts its caption, then the line helper
 * DrawLineExcludingEnd. Tests set bevel and border properties on a 40 by 20 panel, call Grab() to
 * render it into an image, and read pixels back through At(). Grab() has to come after the last
 * property change, because At() reads only the stored picture. Caption positions are asked from
 * the panel directly and need no picture.
 */
#include "WidgetTestApplication.h"
#include "sprite/widgets/GraphicPanel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The colours all differ, so the colour of a pixel tells which part of the panel drew it.
const QColor Face(10, 20, 30);
const QColor Light(250, 0, 0);
const QColor Shade(0, 0, 250);
const QColor Frame(1, 2, 3);
const QColor Window(200, 201, 202);

class GraphicPanelTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        QPalette pal = panel.palette();
        // The single border takes its left and top colour from WindowText and its right and bottom
        // colour from Base, so both are set to known values.
        pal.setColor(QPalette::WindowText, Frame);
        pal.setColor(QPalette::Base, Window);
        panel.setPalette(pal);
        panel.SetColor(Face);
        panel.SetColorHighlight(Light);
        panel.SetColorShadow(Shade);
        panel.resize(40, 20);
    }

    QColor At(int x, int y) { return QColor(image.pixel(x, y)); }
    void Grab() { image = panel.grab().toImage(); }

    // The colours of the four sides of the frame line at inset i.
    void ExpectFrameLine(int i, const QColor &leftTop, const QColor &rightBottom)
    {
        // With a 40 by 20 image and i = 1 the line runs from (1, 1) to (38, 18). The top side ends
        // at x = 37 because the right side owns (38, 1), and the bottom side starts at x = 2
        // because the left side owns (1, 18).
        const int w = image.width();
        const int h = image.height();
        SCOPED_TRACE(i);
        EXPECT_EQ(At(i, h - 1 - i), leftTop) << "bottom-left corner belongs to the left side";
        EXPECT_EQ(At(i, i), leftTop);
        EXPECT_EQ(At(w - 2 - i, i), leftTop);
        EXPECT_EQ(At(w - 1 - i, i), rightBottom) << "top-right corner belongs to the right side";
        EXPECT_EQ(At(w - 1 - i, h - 1 - i), rightBottom);
        EXPECT_EQ(At(i + 1, h - 1 - i), rightBottom);
        EXPECT_EQ(At(i, h / 2), leftTop);
        EXPECT_EQ(At(w - 1 - i, h / 2), rightBottom);
    }

    TGraphicPanel panel;
    QImage image;
};

} // namespace

TEST_F(GraphicPanelTest, Defaults)
{
    // A new panel is needed here, since SetUp has already changed the fixture's one.
    TGraphicPanel fresh;
    EXPECT_EQ(fresh.size(), QSize(185, 41));
    EXPECT_EQ(fresh.BevelOuter(), TPanelBevel::bvRaised);
    EXPECT_EQ(fresh.BevelInner(), TPanelBevel::bvNone);
    EXPECT_EQ(fresh.BevelWidth(), 1u);
    EXPECT_EQ(fresh.BorderWidth(), 0u);
    EXPECT_EQ(fresh.BorderStyle(), TPanelBorderStyle::bsNone);
    EXPECT_EQ(fresh.Alignment(), Qt::AlignLeft);
}

TEST_F(GraphicPanelTest, LoweredOuterBevelDrawsOneShadowedFrameAndCaptionAtTwo)
{
    panel.SetBevelOuter(TPanelBevel::bvLowered);
    panel.SetCaption(u"Ab"_s);
    Grab();
    ExpectFrameLine(0, Shade, Light);
    EXPECT_EQ(At(1, 1), Face);
    EXPECT_EQ(At(38, 18), Face);
    EXPECT_EQ(panel.FrameLineCount(), 1);
    // One frame line plus one pixel of space puts the caption at 2.
    EXPECT_EQ(panel.CaptionOrigin().x(), 2);
    EXPECT_EQ(panel.CaptionOrigin().y(), (20 - QFontMetrics(panel.font()).height()) / 2);
}

TEST_F(GraphicPanelTest, SpaceBevelDrawsNoFrameAndCaptionAtOne)
{
    panel.SetBevelOuter(TPanelBevel::bvSpace);
    panel.SetBevelWidth(3);
    Grab();
    // Insets 0 to 3 reach one pixel further than the bevel width of 3, so a frame line drawn
    // anywhere in the bevel would show.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(i, i), Face) << i;
        EXPECT_EQ(At(39 - i, 19 - i), Face) << i;
    }
    EXPECT_EQ(panel.CaptionOrigin().x(), 1);
}

TEST_F(GraphicPanelTest, BorderBevelsAndBorderWidthStackInOrder)
{
    panel.SetBorderStyle(TPanelBorderStyle::bsSingle);
    panel.SetBevelOuter(TPanelBevel::bvRaised);
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(1);
    panel.SetBevelInner(TPanelBevel::bvLowered);
    Grab();
    // From the outside in: one border line, two raised lines, one line of border width in the face
    // colour and two lowered lines. That makes 1 + 2 + 1 + 2 = 6 lines, and the caption starts one
    // pixel later, at 7.
    ExpectFrameLine(0, Frame, Window);
    ExpectFrameLine(1, Light, Shade);
    ExpectFrameLine(2, Light, Shade);
    ExpectFrameLine(3, Face, Face);
    ExpectFrameLine(4, Shade, Light);
    ExpectFrameLine(5, Shade, Light);
    EXPECT_EQ(At(6, 6), Face);
    EXPECT_EQ(panel.FrameLineCount(), 6);
    EXPECT_EQ(panel.CaptionOrigin().x(), 7);
}

TEST_F(GraphicPanelTest, CaptionAlignment)
{
    panel.resize(185, 41);
    panel.SetCaption(u"Land/Air/Sea"_s);
    // The width is measured at run time because it depends on the font of the machine.
    const int textWidth = QFontMetrics(panel.font()).horizontalAdvance(panel.Caption());
    // The default raised bevel of width 1 is in force, so left and right keep one frame line and
    // one pixel free. For a text 70 pixels wide the right-aligned origin is 113, and the centred
    // one is 115 / 2 = 57, rounded down.
    const struct {
        Qt::Alignment alignment;
        int x;
    } cases[] = {
        {Qt::AlignLeft, 2},
        {Qt::AlignRight, 185 - textWidth - 1 - 1},
        {Qt::AlignHCenter, (185 - textWidth) / 2},
    };
    for (const auto &c : cases) {
        panel.SetAlignment(c.alignment);
        EXPECT_EQ(panel.CaptionOrigin().x(), c.x) << int(c.alignment);
    }
}

TEST_F(GraphicPanelTest, CaptionIsDrawnInsideThePanel)
{
    panel.resize(185, 41);
    panel.SetBevelOuter(TPanelBevel::bvLowered);
    panel.SetCaption(u"MMMM"_s);
    Grab();
    const QPoint origin = panel.CaptionOrigin();
    const QFontMetrics fm(panel.font());
    int inked = 0;
    // The scan leaves out the outermost pixel on every side, where the frame line would count as
    // ink.
    for (int y = 1; y < 40; ++y)
        for (int x = 1; x < 184; ++x)
            if (At(x, y) != Face) {
                ++inked;
                EXPECT_GE(x, origin.x());
                EXPECT_LT(x, origin.x() + fm.horizontalAdvance(panel.Caption()));
            }
    // The checks in the loop run only for inked pixels, so without this one a panel that drew no
    // caption would pass.
    EXPECT_GT(inked, 0);
}

TEST(DrawLineExcludingEnd, StopsBeforeTheEndPointAndJoins)
{
    EnsureWidgetApplication();
    QImage img(5, 5, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter has its own block so that it has finished before the pixels are read.
        QPainter p(&img);
        DrawLineExcludingEnd(p, {0, 4}, {0, 0}, Qt::black);
        // This line starts where the first one stopped, so (0, 0) must be red. Its own end point
        // (4, 4) keeps the white background.
        DrawLineExcludingEnd(p, {0, 0}, {4, 4}, Qt::red);
    }
    EXPECT_EQ(QColor(img.pixel(0, 4)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(0, 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(3, 3)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(4, 4)), QColor(Qt::white));
}
