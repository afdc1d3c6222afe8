/*
 * Checks how TElasticPanel moves and stretches its children when it is resized. The fixture shows
 * a 624 by 387 panel whose design size is the same, so ratios start at 1. A typical test adds
 * children, calls Loaded() to record their bounds, then resizes and compares geometry with the
 * recorded bounds times new size over design size, worked out separately for each direction. The
 * order matters: a resize before Loaded() moves nothing, and a child made after it is not scaled.
 */
#include "WidgetTestApplication.h"
#include "sprite/widgets/ElasticPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ElasticPanelTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        panel.resize(624, 387);
        panel.SetDTWidth(624);
        panel.SetDTHeight(387);
        panel.show(); // a hidden widget gets its resize events only when shown
    }

    // The panel is the Qt parent and deletes the widget, so tests keep the returned pointer
    // without owning it.
    template <class W>
    W *Child(const QString &name, QRect bounds)
    {
        auto *w = new W(&panel);
        w->setObjectName(name);
        w->setGeometry(bounds);
        return w;
    }

    TElasticPanel panel;
};

} // namespace

TEST_F(ElasticPanelTest, LoadedRecordsChildrenAndDesignSize)
{
    Child<QPushButton>(u"button"_s, QRect(208, 10, 409, 25));
    Child<QLabel>(u"label"_s, QRect(5, 6, 7, 8));
    EXPECT_FALSE(panel.IsLoaded());
    panel.Loaded();
    ASSERT_EQ(panel.DesignRects().size(), 2);
    EXPECT_EQ(panel.DesignRects()[0].Name, u"button"_s);
    const TRectHolder &r = panel.DesignRects()[0].Rect;
    // Right and Bottom are the edges just past the widget: 208 + 409 = 617 and 10 + 25 = 35, one
    // more than QRect::right() and bottom() would give.
    EXPECT_EQ((std::array{r.Left, r.Top, r.Right, r.Bottom}), (std::array{208, 10, 617, 35}));
    EXPECT_EQ(panel.ScaleWidth(), 624);
    EXPECT_EQ(panel.ScaleHeight(), 387);
}

TEST_F(ElasticPanelTest, WiderPanelScalesLeftAndWidthWithHalvesToEven)
{
    auto *button = Child<QPushButton>(u"button"_s, QRect(208, 10, 409, 25));
    panel.Loaded();
    panel.resize(936, 387);
    // 1.5 x 208 = 312; 1.5 x 409 = 613.5, which rounds to the even 614.
    EXPECT_EQ(button->geometry(), QRect(312, 10, 614, 25));
    // Back to the design size restores the design bounds.
    panel.resize(624, 387);
    EXPECT_EQ(button->geometry(), QRect(208, 10, 409, 25));
}

TEST_F(ElasticPanelTest, NothingMovesBeforeLoadingEnds)
{
    auto *button = Child<QPushButton>(u"button"_s, QRect(208, 10, 409, 25));
    panel.resize(936, 700);
    EXPECT_EQ(button->geometry(), QRect(208, 10, 409, 25));
}

TEST_F(ElasticPanelTest, HeightsKeptForTagMinusOneAndForEditsUnlessAsked)
{
    auto *tagged = Child<QPushButton>(u"tagged"_s, QRect(0, 100, 50, 20));
    tagged->setProperty("Tag", -1);
    auto *memo = Child<QPlainTextEdit>(u"memo"_s, QRect(0, 200, 50, 40));
    auto *spin = Child<QSpinBox>(u"spin"_s, QRect(60, 200, 50, 21));
    auto *plain = Child<QPushButton>(u"plain"_s, QRect(120, 200, 50, 20));
    panel.Loaded();

    panel.resize(624, 774); // twice as tall
    // Only the height is held: the top still follows the ratio 774 / 387 = 2, from 100 to 200.
    EXPECT_EQ(tagged->geometry(), QRect(0, 200, 50, 20));
    EXPECT_EQ(memo->geometry(), QRect(0, 400, 50, 40));
    EXPECT_EQ(spin->geometry(), QRect(60, 400, 50, 21));
    EXPECT_EQ(plain->geometry(), QRect(120, 400, 50, 40));

    panel.SetResizeEditHeights(true);
    panel.resize(624, 1161); // three times as tall
    EXPECT_EQ(tagged->height(), 20) << "Tag -1 keeps its height whatever the setting";
    // Scaling starts from the recorded height, 40 x 3 = 120. Starting from the current bounds
    // would give 40 x 1161 / 774 = 60.
    EXPECT_EQ(memo->geometry(), QRect(0, 600, 50, 120));
    EXPECT_EQ(spin->geometry(), QRect(60, 600, 50, 63));
}

TEST_F(ElasticPanelTest, ControlsAddedLaterAreLeftAlone)
{
    Child<QPushButton>(u"designed"_s, QRect(10, 10, 100, 20));
    panel.Loaded();
    auto *late = Child<QPushButton>(u"late"_s, QRect(10, 50, 100, 20));
    auto *unnamed = Child<QPushButton>(QString(), QRect(10, 80, 100, 20));
    panel.resize(1248, 774);
    EXPECT_EQ(late->geometry(), QRect(10, 50, 100, 20));
    EXPECT_EQ(unnamed->geometry(), QRect(10, 80, 100, 20));
}

TEST_F(ElasticPanelTest, DirectionsCanBeSwitchedOff)
{
    auto *button = Child<QPushButton>(u"button"_s, QRect(100, 100, 100, 100));
    panel.Loaded();
    panel.SetElasticHorizontal(false);
    panel.resize(1248, 774);
    // Both ratios are 2, but only top and height follow while the horizontal direction is off.
    EXPECT_EQ(button->geometry(), QRect(100, 200, 100, 200));
    panel.SetElasticHorizontal(true);
    panel.SetElasticVertical(false);
    panel.resize(1248, 387);
    // The vertical values stay at the 200 left by the previous resize. They do not return to the
    // design values of 100, although the panel is back at its design height.
    EXPECT_EQ(button->geometry(), QRect(200, 200, 200, 200)) << "tops and heights stay";
}

TEST_F(ElasticPanelTest, DesigningRecordsTheDesignSizeOnly)
{
    auto *button = Child<QPushButton>(u"button"_s, QRect(100, 100, 100, 100));
    panel.Loaded();
    panel.SetDesigning(true);
    // While designing, a resize sets a new design size instead of scaling the children.
    panel.resize(500, 300);
    EXPECT_EQ(panel.DTWidth(), 500);
    EXPECT_EQ(panel.DTHeight(), 300);
    EXPECT_EQ(button->geometry(), QRect(100, 100, 100, 100));
}

TEST_F(ElasticPanelTest, ZeroDesignSizeSkipsThatDirection)
{
    auto *button = Child<QPushButton>(u"button"_s, QRect(100, 100, 100, 100));
    // A design height of zero gives no usable ratio, so tops and heights stay while 1248 / 624 = 2
    // doubles left and width.
    panel.SetDTHeight(0);
    panel.Loaded();
    panel.resize(1248, 774);
    EXPECT_EQ(button->geometry(), QRect(200, 100, 200, 100));
}
