// The Map page's tools through the page's events: what the active tool is handed, its
// preview on the overlay, switching tools in the middle of a drag, and the hover tool.
#include "EditorTestSupport.h"

#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/MapTool.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A tool that writes down what it is handed and takes it or not as told.
class TRecordingTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    struct TEntry
    {
        QString what;
        TMapToolEvent event;
    };
    QList<TEntry> log;
    QList<int> keys;
    bool take = true;
    int activated = 0;
    int deactivated = 0;
    // Where PaintOverlay fills red, in window pixels.
    QRect preview;

    void Activate() override { ++activated; }
    void Deactivate() override { ++deactivated; }
    bool Press(const TMapToolEvent &event) override { return Note(u"press"_s, event); }
    bool DoubleClick(const TMapToolEvent &event) override { return Note(u"double-click"_s, event); }
    bool Move(const TMapToolEvent &event) override { return Note(u"move"_s, event); }
    bool Release(const TMapToolEvent &event) override { return Note(u"release"_s, event); }
    void Leave() override { Note(u"leave"_s, {}); }
    bool KeyPress(const QKeyEvent &event) override
    {
        keys << event.key();
        return take;
    }
    void PaintOverlay(QPainter &painter) const override
    {
        if (preview.isValid())
            painter.fillRect(preview, Qt::red);
    }
    Qt::CursorShape Cursor() const override { return Qt::PointingHandCursor; }
    void ShowPreview(QRect rect)
    {
        preview = rect;
        UpdateOverlay();
    }

private:
    bool Note(const QString &what, const TMapToolEvent &event)
    {
        log.append({what, event});
        return take;
    }
};

class MapToolTest : public TShownMapPageTest
{
protected:
    void SetUp() override
    {
        TShownMapPageTest::SetUp();
        overlay = view->findChild<QWidget *>(u"toolOverlay"_s);
        recorder = std::make_unique<TRecordingTool>(*page);
    }
    void TearDown() override { page->SetTool(nullptr); }

    TBraskZone *Zone(const QString &name) { return f.Frm().Document().Engine().ZoneByName(name); }
    TNation *Nation(const QString &name) { return f.Frm().Document().Engine().NationByName(name); }
    QPoint At(TBraskZone *zone)
    {
        const QPoint p = page->MapToWindow(zone->Center());
        EXPECT_EQ(page->ZoneAtWindow(p), zone) << zone->Name().toStdString();
        return p;
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, modifiers);
        QApplication::sendEvent(view, &event);
    }
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void Move(QPoint at, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        Send(QEvent::MouseMove, at, Qt::NoButton, buttons, modifiers);
    }
    void Release(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
    }
    // The overlay's own pixels (transparent where it draws nothing).
    QImage OverlayPicture() { return overlay->grab().toImage(); }
    static int DrawnPixels(const QImage &picture)
    {
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) != 0;
        return drawn;
    }
    QString HoverShown() { return Child<QLabel>(f.Frm(), u"statusHover"_s)->text(); }

    QWidget *overlay = nullptr;
    std::unique_ptr<TRecordingTool> recorder;
};

// The active tool gets every mouse event of the window in map coordinates with the window
// point, the buttons and the modifiers; what it takes does not reach the surface, what it
// leaves makes the surface's zone click.
TEST_F(MapToolTest, TheActiveToolIsHandedTheMouseInMapCoordinates)
{
    // Enlarged and scrolled, so that map and window coordinates differ by scale and offset.
    page->SetZoom(200);
    surface->SetOffsetX(40);
    surface->SetOffsetY(30);
    TBraskZone *bridor = Zone(u"Bridor"_s);
    const QPoint at = At(bridor);
    const QPoint map(at.x() / 2 + 40, at.y() / 2 + 30);
    ASSERT_EQ(page->WindowToMap(at), map);

    page->SetTool(recorder.get());
    EXPECT_EQ(page->ActiveTool(), recorder.get());
    EXPECT_EQ(recorder->activated, 1);
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);

    const struct
    {
        bool take;
        TBraskZone *selected; // after the press
    } cases[] = {{true, nullptr}, {false, bridor}};
    for (const auto &c : cases) {
        recorder->log.clear();
        recorder->take = c.take;
        page->SelectZones({});
        Press(at, Qt::ControlModifier);
        EXPECT_EQ(f.Frm().SelectedZone(), c.selected) << c.take;
        Move(at + QPoint(2, 0), Qt::LeftButton, Qt::ControlModifier);
        Release(at + QPoint(2, 0));
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        Leave();
        ASSERT_EQ(recorder->log.size(), 5);
        const QStringList what = {u"press"_s, u"move"_s, u"release"_s, u"double-click"_s, u"leave"_s};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(recorder->log[i].what, what[i]);
        const TMapToolEvent &press = recorder->log[0].event;
        EXPECT_EQ(press.map, map);
        EXPECT_EQ(press.window, at);
        EXPECT_EQ(press.button, Qt::LeftButton);
        EXPECT_EQ(press.modifiers, Qt::ControlModifier);
        const TMapToolEvent &move = recorder->log[1].event;
        EXPECT_EQ(move.map, map + QPoint(1, 0));
        EXPECT_EQ(move.button, Qt::NoButton);
        EXPECT_EQ(move.buttons, Qt::LeftButton);
        EXPECT_EQ(recorder->log[3].event.modifiers, Qt::ShiftModifier);
    }

    // Keys reach the tool before the page: an arrow the tool takes does not scroll.
    for (const bool take : {true, false}) {
        recorder->take = take;
        const int x = surface->OffsetX();
        QTest::keyClick(view, Qt::Key_Right);
        EXPECT_EQ(recorder->keys.last(), int(Qt::Key_Right));
        EXPECT_EQ(surface->OffsetX(), take ? x : x + 64) << take;
    }

    // No tool gives back the select tool, which the recorder hands over to cleanly.
    page->SetTool(nullptr);
    EXPECT_EQ(recorder->deactivated, 1);
    EXPECT_NE(page->ActiveTool(), recorder.get());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    recorder->log.clear();
    Press(At(bridor)); // scrolled by the arrow key
    Release(At(bridor));
    EXPECT_TRUE(recorder->log.isEmpty());
    EXPECT_EQ(f.Frm().SelectedZone(), bridor);
}

// The tool's preview is drawn on a layer over the map and only while the tool is active; the
// rubber band is drawn there while it is dragged.
TEST_F(MapToolTest, TheOverlayShowsTheActiveToolsPreview)
{
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->size(), view->size());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(DrawnPixels(OverlayPicture()), 0);

    page->SetTool(recorder.get());
    const QRect preview(100, 120, 30, 20);
    recorder->ShowPreview(preview);
    QImage picture = OverlayPicture();
    EXPECT_EQ(DrawnPixels(picture), preview.width() * preview.height());
    EXPECT_EQ(picture.pixel(preview.center()), QColor(Qt::red).rgb());
    page->SetTool(nullptr);
    EXPECT_EQ(DrawnPixels(OverlayPicture()), 0);

    // The select tool's band, from a Shift-press to the release.
    const QPoint from = At(Zone(u"Raath"_s)), to = At(Zone(u"Bridor"_s));
    const QRect band = QRect(from, to).normalized();
    Press(from, Qt::ShiftModifier);
    Move(to, Qt::LeftButton, Qt::ShiftModifier);
    picture = OverlayPicture();
    EXPECT_GT(DrawnPixels(picture), 0);
    EXPECT_NE(qAlpha(picture.pixel(band.topLeft())), 0);
    EXPECT_EQ(qAlpha(picture.pixel(band.bottomRight() + QPoint(3, 3))), 0);
    Release(to, Qt::ShiftModifier);
    EXPECT_EQ(DrawnPixels(OverlayPicture()), 0);
    EXPECT_GE(page->Selection().size(), 2);

    // The overlay follows the window's size.
    f.Frm().resize(1000, 760);
    QApplication::processEvents();
    EXPECT_EQ(overlay->size(), view->size());
}

// Changing the tool in the middle of a drag ends the drag: a band is dropped without
// selecting, a paint stroke becomes its one edit, and neither goes on afterwards.
TEST_F(MapToolTest, SwitchingToolsInTheMiddleOfADragEndsItCleanly)
{
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s), *pelmark = Zone(u"Pelmark"_s);
    for (TBraskZone *zone : {raath, bridor, pelmark})
        zone->SetOwner(Nation(u"Ostmark"_s));
    page->SelectZones({pelmark});
    const int commands = stack->count();

    // A band, and the brush taken up by its key while the band is dragged.
    Press(At(raath) - QPoint(4, 4), Qt::ShiftModifier);
    Move(At(bridor), Qt::LeftButton, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_P);
    ASSERT_TRUE(page->PaintMode());
    EXPECT_EQ(DrawnPixels(OverlayPicture()), 0);
    Move(At(bridor) + QPoint(2, 2), Qt::LeftButton, Qt::ShiftModifier);
    Release(At(bridor) + QPoint(2, 2), Qt::ShiftModifier);
    EXPECT_EQ(page->Selection(), QList<TBraskZone *>{pelmark});
    EXPECT_EQ(stack->count(), commands);
    EXPECT_EQ(bridor->Owner(), Nation(u"Ostmark"_s));

    // A stroke over Raath, ended by each way of leaving the brush.
    Child<QComboBox>(page, u"cmbPaintOwner"_s)
        ->setCurrentIndex(NationLists::IndexOf(Child<QComboBox>(page, u"cmbPaintOwner"_s), Nation(u"Kestria"_s)));
    const struct
    {
        const char *how;
        std::function<void()> leave;
    } ways[] = {
        {"Escape", [&] { QTest::keyClick(view, Qt::Key_Escape); }},
        {"the Paint box", [&] { Child<QCheckBox>(page, u"cbPaint"_s)->click(); }},
        {"another tool", [&] { page->SetTool(recorder.get()); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        raath->SetOwner(Nation(u"Ostmark"_s));
        page->SetPaintMode(true);
        const int before = stack->count();
        Press(At(raath));
        EXPECT_EQ(raath->Owner(), Nation(u"Kestria"_s)); // shown at once
        way.leave();
        EXPECT_FALSE(page->PaintMode());
        EXPECT_FALSE(Child<QCheckBox>(page, u"cbPaint"_s)->isChecked());
        EXPECT_EQ(f.Frm().StatusText(1), QString());
        EXPECT_EQ(stack->count(), before + 1);
        EXPECT_EQ(stack->undoText(), u"Paint Raath with Kestria"_s);
        // The drag goes on over Bridor and ends there: nothing more is painted.
        Move(At(bridor));
        Release(At(bridor));
        EXPECT_EQ(bridor->Owner(), Nation(u"Ostmark"_s));
        EXPECT_EQ(stack->count(), before + 1);
        page->SetTool(nullptr);
    }
    EXPECT_EQ(recorder->activated, 1);
    EXPECT_EQ(recorder->deactivated, 1);
}

// Undo in the middle of a paint drag first records the drag, as it settles typed fields: the
// zones painted so far are one edit, which the next undo takes back; nothing stays painted
// outside the history.
TEST_F(MapToolTest, UndoInTheMiddleOfAPaintDragRecordsTheDragFirst)
{
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s), *pelmark = Zone(u"Pelmark"_s);
    for (TBraskZone *zone : {raath, bridor, pelmark})
        zone->SetOwner(Nation(u"Ostmark"_s));
    QComboBox *brush = Child<QComboBox>(page, u"cmbPaintOwner"_s);
    brush->setCurrentIndex(NationLists::IndexOf(brush, Nation(u"Kestria"_s)));
    page->SetPaintMode(true);
    // An edit before, so that there is something to undo.
    Press(At(pelmark));
    Release(At(pelmark));
    const int before = stack->count();
    ASSERT_GT(before, 0);
    Press(At(raath));
    Move(At(bridor));
    QAction *undo = f.Frm().findChild<QAction *>(u"mniUndo"_s);
    ASSERT_TRUE(undo);
    undo->trigger();
    EXPECT_EQ(stack->count(), before + 1);
    EXPECT_EQ(stack->index(), before + 1);
    EXPECT_EQ(raath->Owner(), Nation(u"Kestria"_s));
    EXPECT_EQ(bridor->Owner(), Nation(u"Kestria"_s));
    // The drag goes on and ends: nothing more is painted or recorded.
    Release(At(bridor));
    EXPECT_EQ(stack->count(), before + 1);
    undo->trigger();
    EXPECT_EQ(stack->index(), before);
    EXPECT_EQ(raath->Owner(), Nation(u"Ostmark"_s));
    EXPECT_EQ(bridor->Owner(), Nation(u"Ostmark"_s));
    EXPECT_EQ(pelmark->Owner(), Nation(u"Kestria"_s));
    page->SetPaintMode(false);
}

// The hover tool reports the zone under the mouse whatever tool is active, and selects and
// paints nothing.
TEST_F(MapToolTest, HoverReportsUnderEveryToolWithoutSelecting)
{
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s);
    raath->SetOwner(Nation(u"Valdoria"_s));
    raath->SetValue(9);
    raath->SetTerrainDefense(15);
    const QString raathText = u"Raath: Valdoria, value 9, terrain defense 15"_s;
    const int commands = stack->count();
    const std::function<void()> tools[] = {
        [&] { page->SetPaintMode(true); },
        [&] { page->SetTool(recorder.get()); },
        [&] { page->SetTool(nullptr); },
    };
    for (const auto &use : tools) {
        use();
        Move(At(bridor), Qt::NoButton);
        Move(At(raath), Qt::NoButton);
        EXPECT_EQ(HoverShown(), raathText);
        EXPECT_EQ(view->toolTip(), raathText);
        EXPECT_EQ(f.Frm().SelectedZone(), nullptr);
    }
    EXPECT_EQ(stack->count(), commands);
    EXPECT_EQ(raath->Owner(), Nation(u"Valdoria"_s));

    // A zoom forgets the zone: the next move over it reports it again.
    Child<QLabel>(f.Frm(), u"statusHover"_s)->clear();
    page->SetZoom(200);
    Move(At(raath), Qt::NoButton);
    EXPECT_EQ(HoverShown(), raathText);
}

// Leaving the window clears the report, also when the view is scrolled so that a zone lies
// at the window's corner, where the leave is placed.
TEST_F(MapToolTest, LeavingTheWindowReportsNoZone)
{
    page->SetZoom(200);
    const int maxX = surface->VirtualWidth() - surface->Width(), maxY = surface->VirtualHeight() - surface->Height();
    // Scrolled so that the point just above and left of the window lies in a zone.
    TBraskZone *corner = nullptr;
    for (int i = 0; i < surface->ZoneCount() && !corner; ++i) {
        const QPoint c = surface->Zones(i)->Center();
        if (c.x() >= 0 && c.y() >= 0 && c.x() + 1 <= maxX && c.y() + 1 <= maxY
            && page->ZoneAt(c) == surface->Zones(i)->AsBraskZone())
            corner = surface->Zones(i)->AsBraskZone();
    }
    ASSERT_NE(corner, nullptr);
    surface->SetOffsetX(corner->Center().x() + 1);
    surface->SetOffsetY(corner->Center().y() + 1);
    ASSERT_EQ(page->ZoneAtWindow(QPoint(-1, -1)), corner);
    QPoint inside;
    for (int y = 80; y < view->height() && inside.isNull(); y += 8)
        for (int x = 80; x < view->width() && inside.isNull(); x += 8)
            if (TBraskZone *zone = page->ZoneAtWindow(QPoint(x, y)); zone && zone != corner)
                inside = QPoint(x, y);
    ASSERT_FALSE(inside.isNull());
    Move(inside, Qt::NoButton);
    ASSERT_FALSE(HoverShown().isEmpty());
    Leave();
    EXPECT_EQ(HoverShown(), QString());
    EXPECT_EQ(view->toolTip(), QString());
}

} // namespace
