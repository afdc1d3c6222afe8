// The map page's working tools through the widgets: the ownership brush, selecting many
// zones, the zone under the mouse, zoom and the keyboard.
#include "EditorTestSupport.h"

#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/FloodFillTool.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class MapToolsTest : public TShownMapPageTest
{
protected:
    TBraskZone *Zone(const QString &name) { return f.Frm().Document().Engine().ZoneByName(name); }
    TNation *Nation(const QString &name) { return f.Frm().Document().Engine().NationByName(name); }
    // A window point inside the zone at the current zoom and scroll position.
    QPoint At(TBraskZone *zone)
    {
        const QPoint p = view->ToWindow(zone->Center() - QPoint(surface->OffsetX(), surface->OffsetY()));
        EXPECT_EQ(page->ZoneAtWindow(p), zone) << zone->Name().toStdString();
        return p;
    }
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = {}) { QTest::mousePress(view, Qt::LeftButton, modifiers, at); }
    void Move(QPoint at, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                          modifiers);
        QApplication::sendEvent(view, &event);
    }
    void Release(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, at);
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        Press(at, modifiers);
        Release(at, modifiers);
    }
    // The brush's nation, in its own chooser.
    void ChooseOwner(const QString &name)
    {
        Child<QComboBox>(page, u"cmbPaintOwner"_s)
            ->setCurrentIndex(NationLists::IndexOf(Child<QComboBox>(page, u"cmbPaintOwner"_s), Nation(name)));
    }
};

// ---- the ownership brush ----

TEST_F(MapToolsTest, APaintDragShowsLiveAndIsOneCommandThatUndoesWhole)
{
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s);
    raath->SetOwner(Nation(u"Ostmark"_s));
    bridor->SetOwner(Nation(u"Pelagia"_s));
    Zone(u"Pelmark"_s)->SetOwner(Nation(u"Kestria"_s));
    TNation *valdoria = Nation(u"Valdoria"_s);
    QTest::keyClick(view, Qt::Key_P);
    ASSERT_TRUE(page->PaintMode());
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbPaint"_s)->isChecked());
    ChooseOwner(u"Valdoria"_s);
    const int commands = stack->count();

    // The drag paints as it goes, but the history takes it only at release.
    Press(At(raath));
    EXPECT_EQ(raath->Owner(), valdoria);
    Move(At(bridor));
    EXPECT_EQ(bridor->Owner(), valdoria);
    EXPECT_EQ(stack->count(), commands);
    Release(At(bridor));
    EXPECT_EQ(stack->count(), commands + 1);
    EXPECT_EQ(stack->undoText(), u"Paint 2 zones with Valdoria"_s);
    // Painting does not select: the panel keeps what it showed.
    EXPECT_EQ(f.Frm().SelectedZone(), nullptr);

    stack->undo();
    // Undo and redo give the zones back the same nation objects.
    EXPECT_EQ(Zone(u"Raath"_s)->Owner(), Nation(u"Ostmark"_s));
    EXPECT_EQ(Zone(u"Bridor"_s)->Owner(), Nation(u"Pelagia"_s));
    stack->redo();
    EXPECT_EQ(Zone(u"Raath"_s)->Owner(), valdoria);
    EXPECT_EQ(Zone(u"Bridor"_s)->Owner(), valdoria);

    // A drag over zones that already have the nation adds nothing.
    ChooseOwner(u"Valdoria"_s);
    Press(At(raath));
    Release(At(raath));
    EXPECT_EQ(stack->count(), commands + 1);

    // Escape leaves paint mode; a click then selects again.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(page->PaintMode());
    EXPECT_FALSE(Child<QCheckBox>(page, u"cbPaint"_s)->isChecked());
    Click(At(Zone(u"Pelmark"_s)));
    EXPECT_EQ(f.Frm().SelectedZone(), Zone(u"Pelmark"_s));
    EXPECT_EQ(Zone(u"Pelmark"_s)->Owner(), Nation(u"Kestria"_s));
}

// The brush's nation is chosen apart from the zone fields: choosing it leaves the zone shown
// in the panel as it was, with no edit pending, and the status bar names the nation painted.
TEST_F(MapToolsTest, ThePaintNationHasItsOwnChooserThatEditsNoZone)
{
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s), *pelmark = Zone(u"Pelmark"_s);
    TNation *raathOwner = raath->Owner();
    ASSERT_NE(raathOwner, Nation(u"Kestria"_s));
    Click(At(raath));
    ASSERT_EQ(f.Frm().SelectedZone(), raath);
    const QString ownerShown = Child<QComboBox>(page, u"cmbOwner"_s)->currentText();
    EXPECT_EQ(Child<QComboBox>(page, u"cmbPaintOwner"_s)->itemText(0), u"no owner"_s);
    EXPECT_EQ(Child<QComboBox>(page, u"cmbPaintOwner"_s)->count(), f.Frm().Document().Engine().NationCount() + 1);

    QTest::keyClick(view, Qt::Key_P);
    EXPECT_EQ(f.Frm().StatusText(1), u"Paint: no owner"_s);
    const int commands = stack->count();
    ChooseOwner(u"Kestria"_s);
    EXPECT_EQ(f.Frm().StatusText(1), u"Paint: Kestria"_s);
    EXPECT_EQ(Child<QComboBox>(page, u"cmbOwner"_s)->currentText(), ownerShown);
    EXPECT_EQ(page->PendingRecord(), QString());
    EXPECT_EQ(stack->count(), commands);

    Click(At(bridor));
    EXPECT_EQ(bridor->Owner(), Nation(u"Kestria"_s));
    // Out of paint mode a click selects another zone without asking, and the zone shown
    // before keeps its owner.
    QTest::keyClick(view, Qt::Key_P);
    Click(At(pelmark));
    EXPECT_EQ(f.Frm().SelectedZone(), pelmark);
    EXPECT_TRUE(f.Prompts().ApplyQuestions.isEmpty()) << f.Prompts().ApplyQuestions.join(u'\n').toStdString();
    EXPECT_EQ(raath->Owner(), raathOwner);

    // "no owner" paints zones unowned.
    page->SetPaintMode(true);
    Child<QComboBox>(page, u"cmbPaintOwner"_s)->setCurrentIndex(0);
    EXPECT_EQ(f.Frm().StatusText(1), u"Paint: no owner"_s);
    Click(At(bridor));
    EXPECT_EQ(bridor->Owner(), nullptr);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty());
}

TEST_F(MapToolsTest, AFastDragPaintsTheZonesBetweenItsPoints)
{
    // Raath and Pelmark have Bridor between them on the sample map.
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s), *pelmark = Zone(u"Pelmark"_s);
    ASSERT_LT(raath->Center().x(), bridor->Center().x());
    ASSERT_LT(bridor->Center().x(), pelmark->Center().x());
    page->SetPaintMode(true);
    ChooseOwner(u"Kestria"_s);
    const QPoint from = At(raath), to = At(pelmark);
    // The straight line between the two points crosses Bridor.
    bool crossesBridor = false;
    for (int i = 0; i <= 100; ++i)
        crossesBridor |= page->ZoneAtWindow(from + (to - from) * i / 100) == bridor;
    ASSERT_TRUE(crossesBridor);
    Press(from);
    Move(to);
    Release(to);
    for (TBraskZone *zone : {raath, bridor, pelmark})
        EXPECT_EQ(zone->Owner(), Nation(u"Kestria"_s)) << zone->Name().toStdString();
}

TEST_F(MapToolsTest, ConnectedAreaIsTheClosedLandRegionOfTheOwner)
{
    // Every land zone: the area holds it, only land zones of its owner, reached over land
    // links, and no land neighbour of the area with that owner is left out.
    int checked = 0;
    for (int i = 0; i < surface->ZoneCount(); ++i) {
        TBraskZone *start = surface->Zones(i)->AsBraskZone();
        const QList<TBraskZone *> area = TFloodFillTool::ConnectedArea(start);
        if (start->IsSea() == 1) {
            EXPECT_TRUE(area.isEmpty()) << start->Name().toStdString();
            continue;
        }
        ++checked;
        ASSERT_FALSE(area.isEmpty());
        EXPECT_EQ(area.first(), start);
        const QSet<TBraskZone *> members(area.begin(), area.end());
        EXPECT_EQ(members.size(), area.size()) << "a zone listed twice";
        for (TBraskZone *zone : area) {
            EXPECT_NE(zone->IsSea(), 1);
            EXPECT_EQ(zone->Owner(), start->Owner()) << zone->Name().toStdString();
            bool linked = zone == start;
            for (TZone *next : zone->NeighborList()) {
                TBraskZone *land = next->AsBraskZone();
                linked |= members.contains(land);
                if (land->IsSea() != 1 && land->Owner() == start->Owner()) {
                    EXPECT_TRUE(members.contains(land)) << land->Name().toStdString() << " left out";
                }
            }
            EXPECT_TRUE(linked) << zone->Name().toStdString() << " not linked to the area";
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(MapToolsTest, ShiftClickPaintsTheConnectedAreaAsOneCommand)
{
    TBraskZone *raath = Zone(u"Raath"_s);
    // Give a run of linked land zones one owner, so the area is larger than one zone.
    TNation *ostmark = Nation(u"Ostmark"_s);
    for (TZone *next : raath->NeighborList())
        if (next->IsSea() != 1)
            next->AsBraskZone()->SetOwner(raath->Owner());
    const QList<TBraskZone *> area = TFloodFillTool::ConnectedArea(raath);
    ASSERT_GT(area.size(), 1);
    QList<TBraskZone *> others;
    for (int i = 0; i < surface->ZoneCount(); ++i)
        if (!area.contains(surface->Zones(i)->AsBraskZone()))
            others << surface->Zones(i)->AsBraskZone();
    QHash<TBraskZone *, TNation *> otherOwners;
    for (TBraskZone *zone : others)
        otherOwners[zone] = zone->Owner();

    QHash<TBraskZone *, std::pair<TNation *, TNation *>> areaOwners;
    for (TBraskZone *zone : area)
        areaOwners[zone] = {zone->Owner(), zone->OriginalOwner()};

    page->SetPaintMode(true);
    ChooseOwner(u"Ostmark"_s);
    Child<QCheckBox>(page, u"cbPaintOriginal"_s)->setChecked(true);
    const int commands = stack->count();
    Click(At(raath), Qt::ShiftModifier);
    EXPECT_EQ(stack->count(), commands + 1);
    for (TBraskZone *zone : area) {
        EXPECT_EQ(zone->Owner(), ostmark) << zone->Name().toStdString();
        EXPECT_EQ(zone->OriginalOwner(), ostmark) << zone->Name().toStdString();
    }
    for (TBraskZone *zone : others)
        EXPECT_EQ(zone->Owner(), otherOwners[zone]) << zone->Name().toStdString();
    // A Shift-click on a sea zone paints nothing.
    Click(At(Zone(u"Sea of Koria"_s)), Qt::ShiftModifier);
    EXPECT_EQ(stack->count(), commands + 1);

    // Undo gives every zone of the area its owners back, redo the brush's nation again.
    stack->undo();
    for (TBraskZone *zone : area)
        EXPECT_EQ(std::pair(zone->Owner(), zone->OriginalOwner()), areaOwners[zone]) << zone->Name().toStdString();
    stack->redo();
    for (TBraskZone *zone : area)
        EXPECT_EQ(std::pair(zone->Owner(), zone->OriginalOwner()), std::pair(ostmark, ostmark)) << zone->Name().toStdString();
}

// ---- selecting many ----

TEST_F(MapToolsTest, CtrlClickSelectsManyAndThePanelEditsThemTogether)
{
    TBraskZone *raath = Zone(u"Raath"_s), *korgard = Zone(u"Korgard"_s), *sea = Zone(u"Sea of Koria"_s);
    raath->SetOwner(Nation(u"Valdoria"_s));
    korgard->SetOwner(Nation(u"Valdoria"_s));
    raath->SetValue(9);
    korgard->SetValue(34);
    raath->SetFactories(3);
    korgard->SetFactories(3);
    raath->SetCapital(true);
    korgard->SetCapital(false);
    raath->SetTerrainDefense(15);
    korgard->SetTerrainDefense(59);

    Click(At(raath));
    Click(At(korgard), Qt::ControlModifier);
    Click(At(sea), Qt::ControlModifier);
    ASSERT_EQ(page->Selection(), (QList<TBraskZone *>{raath, korgard, sea}));
    for (TBraskZone *zone : {raath, korgard, sea})
        EXPECT_TRUE(zone->Sprite()->Selected) << zone->Name().toStdString();
    EXPECT_EQ(Child<QLineEdit>(page, u"edtZoneName"_s)->text(), u"3 zones"_s);

    // Shared values show; values that differ show blank until changed.
    EXPECT_EQ(Child<QComboBox>(page, u"cmbOwner"_s)->currentText(), u"Valdoria"_s);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinFactories"_s)->text(), u"3"_s);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinValue"_s)->text().trimmed(), QString());
    EXPECT_EQ(Child<QSpinBox>(page, u"spinTerrain"_s)->text().trimmed(), QString());
    EXPECT_EQ(Child<QCheckBox>(page, u"cbCapital"_s)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(page->PendingRecord().isEmpty());

    // One changed field goes to every selected land zone; blank fields stay as they were.
    const int commands = stack->count();
    Child<QSpinBox>(page, u"spinFactories"_s)->setValue(7);
    EXPECT_EQ(page->PendingRecord(), u"the 3 selected zones"_s);
    QTest::keyClick(Child<QSpinBox>(page, u"spinFactories"_s), Qt::Key_Return); // Enter applies the panel
    EXPECT_EQ(stack->count(), commands + 1);
    EXPECT_EQ(stack->undoText(), u"Change 3 zones"_s);
    EXPECT_EQ(raath->Factories(), 7);
    EXPECT_EQ(korgard->Factories(), 7);
    EXPECT_EQ(raath->Value(), 9);
    EXPECT_EQ(korgard->Value(), 34);
    EXPECT_EQ(raath->TerrainDefense(), 15);
    EXPECT_EQ(korgard->TerrainDefense(), 59);
    EXPECT_TRUE(raath->Capital());
    EXPECT_FALSE(korgard->Capital());
    EXPECT_EQ(sea->Factories(), 0);

    // A partly checked box, clicked, sets both; a blank spin given a value sets both.
    Child<QCheckBox>(page, u"cbCapital"_s)->click();
    EXPECT_EQ(Child<QCheckBox>(page, u"cbCapital"_s)->checkState(), Qt::Checked);
    Child<QSpinBox>(page, u"spinValue"_s)->setValue(50);
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    EXPECT_TRUE(raath->Capital());
    EXPECT_TRUE(korgard->Capital());
    EXPECT_EQ(raath->Value(), 50);
    EXPECT_EQ(korgard->Value(), 50);
    EXPECT_EQ(stack->count(), commands + 2);

    stack->undo();
    stack->undo();
    EXPECT_EQ(Zone(u"Raath"_s)->Factories(), 3);
    EXPECT_EQ(Zone(u"Korgard"_s)->Factories(), 3);
    EXPECT_EQ(Zone(u"Korgard"_s)->Value(), 34);
    EXPECT_FALSE(Zone(u"Korgard"_s)->Capital());

    // Ctrl-click takes a zone out again; a plain click selects one zone and its fields show
    // with their own ranges.
    Click(At(korgard), Qt::ControlModifier);
    EXPECT_EQ(page->Selection(), (QList<TBraskZone *>{raath, sea}));
    EXPECT_FALSE(korgard->Sprite()->Selected);
    Click(At(korgard));
    EXPECT_EQ(page->Selection(), QList<TBraskZone *>{korgard});
    EXPECT_FALSE(raath->Sprite()->Selected);
    EXPECT_FALSE(sea->Sprite()->Selected);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinValue"_s)->minimum(), 0);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinValue"_s)->value(), 34);
    EXPECT_FALSE(Child<QCheckBox>(page, u"cbCapital"_s)->isTristate());
}

TEST_F(MapToolsTest, SeaZonesSelectedTogetherShareTheArcticBox)
{
    TBraskZone *koria = Zone(u"Sea of Koria"_s), *valdor = Zone(u"Sea of Valdor"_s);
    koria->SetArctic(true);
    valdor->SetArctic(false);
    page->SelectZones({koria, valdor});
    EXPECT_TRUE(Child<QFrame>(page, u"pnlLandOnly"_s)->isHidden());
    EXPECT_FALSE(Child<QCheckBox>(page, u"cbArctic"_s)->isHidden());
    EXPECT_EQ(Child<QCheckBox>(page, u"cbArctic"_s)->checkState(), Qt::PartiallyChecked);
    const int commands = stack->count();
    Child<QCheckBox>(page, u"cbArctic"_s)->click();
    EXPECT_TRUE(koria->IsArctic());
    EXPECT_TRUE(valdor->IsArctic());
    EXPECT_EQ(stack->count(), commands + 1);
}

TEST_F(MapToolsTest, ShiftDragSelectsTheZonesWhoseCentresTheBandHolds)
{
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s);
    const QPoint a = At(raath), b = At(bridor);
    const QRect band = QRect(a, b).normalized().adjusted(-2, -2, 2, 2);
    Press(band.topLeft(), Qt::ShiftModifier);
    Move(band.bottomRight(), Qt::LeftButton, Qt::ShiftModifier);
    Release(band.bottomRight(), Qt::ShiftModifier);
    QList<TBraskZone *> expected;
    const QPoint offset(surface->OffsetX(), surface->OffsetY());
    for (int i = 0; i < surface->ZoneCount(); ++i) {
        TZone *zone = surface->Zones(i);
        if (band.contains(view->ToWindow(zone->Center() - offset)))
            expected << zone->AsBraskZone();
    }
    EXPECT_TRUE(expected.contains(raath));
    EXPECT_TRUE(expected.contains(bridor));
    EXPECT_EQ(page->Selection(), expected);
    for (TBraskZone *zone : expected)
        EXPECT_TRUE(zone->Sprite()->Selected);
}

// ---- hover ----

TEST_F(MapToolsTest, TheZoneUnderTheMouseShowsInTheStatusBarAndTooltip)
{
    TBraskZone *raath = Zone(u"Raath"_s);
    raath->SetOwner(Nation(u"Valdoria"_s));
    raath->SetValue(9);
    raath->SetTerrainDefense(15);
    Zone(u"Sea of Koria"_s)->SetOwner(nullptr);
    const struct
    {
        QString zone;
        QString text;
    } cases[] = {
        {u"Raath"_s, u"Raath: Valdoria, value 9, terrain defense 15"_s},
        {u"Sea of Koria"_s, u"Sea of Koria (sea): Unowned"_s},
    };
    for (const auto &c : cases) {
        Move(At(Zone(c.zone)), Qt::NoButton);
        EXPECT_EQ(Child<QLabel>(f.Frm(), u"statusHover"_s)->text(), c.text);
        EXPECT_EQ(view->toolTip(), c.text);
    }
    // Hovering selects nothing.
    EXPECT_EQ(f.Frm().SelectedZone(), nullptr);
}

// ---- zoom and keys ----

TEST_F(MapToolsTest, ZoomKeysScaleTheViewAndHitTestsAndThePreviewFollow)
{
    const QSize window = view->size();
    ASSERT_GT(window.width(), 100);
    const struct
    {
        Qt::Key key;
        int zoom;
    } steps[] = {{Qt::Key_Minus, 50}, {Qt::Key_Minus, 50}, {Qt::Key_0, 100}, {Qt::Key_Plus, 200},
                 {Qt::Key_Plus, 200}, {Qt::Key_Minus, 100}, {Qt::Key_Equal, 200}, {Qt::Key_0, 100}};
    TBraskZone *bridor = Zone(u"Bridor"_s);
    for (const auto &step : steps) {
        const int zoom = page->Zoom();
        const QPoint centre(surface->OffsetX() + surface->Width() / 2, surface->OffsetY() + surface->Height() / 2);
        QTest::keyClick(view, step.key, Qt::ControlModifier);
        // Zooming in keeps the map point at the centre of the view (at 50% this small map
        // is wholly in view, and the view's centre lies off the map).
        if (zoom == 100 && step.zoom == 200) {
            EXPECT_NEAR(surface->OffsetX() + surface->Width() / 2, centre.x(), 2);
            EXPECT_NEAR(surface->OffsetY() + surface->Height() / 2, centre.y(), 2);
        }
        ASSERT_EQ(page->Zoom(), step.zoom);
        // The surface draws the part of the map the window shows at that scale.
        EXPECT_NEAR(surface->Width(), window.width() * 100 / step.zoom, 4);
        EXPECT_EQ(surface->Height(), window.height() * 100 / step.zoom);
        const QRect rect = page->PreviewViewRect();
        EXPECT_NEAR(rect.width(), std::min(surface->PreviewWidth, int(surface->Width() * surface->PreviewWidth / surface->VirtualWidth())), 2);
        // A click hits the zone drawn under the mouse.
        Click(At(bridor));
        EXPECT_EQ(f.Frm().SelectedZone(), bridor) << step.zoom;
        Click(At(Zone(u"Raath"_s)));
    }

    // Ctrl with the wheel zooms too; the wheel alone does not.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(100, 100);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(page->Zoom(), 50);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(page->Zoom(), 50);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(page->Zoom(), 100);
}

TEST_F(MapToolsTest, ZoomingOutAndBackLeavesTheSameFrame)
{
    // Scrolled away from the map's corner, where the view at 50% cannot stay.
    ASSERT_GT(surface->VirtualWidth(), surface->Width());
    surface->SetOffsetX(surface->VirtualWidth() - surface->Width());
    const QPoint offsets(surface->OffsetX(), surface->OffsetY());
    surface->Render();
    const QImage before = view->ShownFrame().copy();
    ASSERT_FALSE(before.isNull());
    page->SetZoom(50);
    surface->Render();
    // Twice the map, shrunk onto the same window.
    EXPECT_NEAR(view->ShownFrame().width(), before.width(), 4);
    EXPECT_EQ(view->ShownFrame().height(), before.height());
    EXPECT_NE(view->ShownFrame(), before);
    page->SetZoom(100);
    EXPECT_EQ(QPoint(surface->OffsetX(), surface->OffsetY()), offsets);
    surface->Render();
    EXPECT_EQ(view->ShownFrame(), before);
}

TEST_F(MapToolsTest, ArrowKeysScrollTheMapWithinItsEdges)
{
    page->SetZoom(200); // the map is larger than the view only when enlarged
    ASSERT_GT(surface->VirtualWidth(), surface->Width());
    ASSERT_GT(surface->VirtualHeight(), surface->Height());
    surface->SetOffsetX(0);
    surface->SetOffsetY(0);
    const struct
    {
        Qt::Key key;
        int dx, dy;
    } moves[] = {{Qt::Key_Right, 64, 0}, {Qt::Key_Down, 0, 64}, {Qt::Key_Left, -64, 0}, {Qt::Key_Up, 0, -64}};
    for (const auto &move : moves) {
        const int x = surface->OffsetX(), y = surface->OffsetY();
        QTest::keyClick(view, move.key);
        EXPECT_EQ(surface->OffsetX(), x + move.dx);
        EXPECT_EQ(surface->OffsetY(), y + move.dy);
    }
    // At the edges the view stays inside the map.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(surface->OffsetX(), 0);
    EXPECT_EQ(surface->OffsetY(), 0);
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(surface->OffsetX() + surface->Width(), surface->VirtualWidth());
    // The preview's rectangle reaches the preview's right edge.
    const QRect rect = page->PreviewViewRect();
    EXPECT_NEAR(rect.right() + 1, surface->PreviewWidth, 1);
}

} // namespace
