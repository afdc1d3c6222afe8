// Editing the map set on the Map page: the outline and link tools, zone properties and the
// map set's own save, each through the widgets, with the model after the action, after undo
// and after redo.
#include "EditorTestSupport.h"

#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/EditOutlineTool.h"
#include "editor/tools/LinkZonesTool.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/text/Errors.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// In the sample map Raath and Bridor lie side by side under two seas; the four meet here.
const QPoint kCorner(295, 87);
// The border of Raath and Bridor runs from kCorner down to here.
const QPoint kBorderEnd(310, 189);

class MapSetAuthoringTest : public TShownMapPageTest
{
protected:
    void SetUp() override
    {
        TShownMapPageTest::SetUp();
        ASSERT_NE(document->MapSet(), nullptr);
        fileBytes = MapSetBytes(*document->MapSet());
    }
    TBraskZone *Zone(const QString &name) { return document->Engine().ZoneByName(name); }
    const TMapSetZone &SetZone(const QString &name)
    {
        const int index = surface->IndexOf(Zone(name));
        EXPECT_GE(index, 0) << name.toStdString();
        return document->MapSet()->Zone(index);
    }
    bool Holds(const QString &zone, QPoint p)
    {
        const std::vector<QPoint> &points = SetZone(zone).Points;
        const bool inSet = std::find(points.begin(), points.end(), p) != points.end();
        const std::vector<QPoint> &shown = Zone(zone)->PointArray();
        EXPECT_EQ(inSet, std::find(shown.begin(), shown.end(), p) != shown.end())
            << "the surface's zone differs from the map set's: " << zone.toStdString();
        return inSet;
    }
    QPoint W(QPoint map) { return page->MapToWindow(map); }
    void Press(QPoint map, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(view, Qt::LeftButton, modifiers, W(map));
    }
    void Drag(QPoint map, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(W(map)), view->mapToGlobal(QPointF(W(map))), Qt::NoButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(view, &event);
    }
    void Release(QPoint map) { QTest::mouseRelease(view, Qt::LeftButton, {}, W(map)); }
    void Click(QPoint map)
    {
        Press(map);
        Release(map);
    }
    void Use(const QString &action) { Child<QAction>(page, action)->trigger(); }

    QByteArray fileBytes;
};

TEST_F(MapSetAuthoringTest, DraggingASharedVertexMovesItInEveryZoneAsOneCommand)
{
    Use(u"actEditOutline"_s);
    ASSERT_EQ(page->ActiveTool(), &page->EditOutlineTool());
    const QStringList zones{u"Bay of Galesse"_s, u"Sea of Dunheim"_s, u"Raath"_s, u"Bridor"_s};
    const QPoint to(300, 120);
    Press(kCorner);
    Drag(kCorner + QPoint(2, 10));
    Drag(to);
    Release(to);

    ASSERT_EQ(stack->count(), 1) << "the drag's steps merge";
    EXPECT_EQ(stack->text(0), u"Move vertex of Bay of Galesse, Sea of Dunheim, Raath and Bridor"_s);
    for (const QString &zone : zones) {
        EXPECT_TRUE(Holds(zone, to)) << zone.toStdString();
        EXPECT_FALSE(Holds(zone, kCorner)) << zone.toStdString();
    }
    // The hit test follows: a point that was Raath's lies in the bay above the moved corner.
    EXPECT_EQ(page->ZoneAt({290, 95}), Zone(u"Bay of Galesse"_s));
    EXPECT_TRUE(f.Frm().isWindowModified());
    EXPECT_TRUE(document->IsMapSetModified());
    EXPECT_FALSE(document->IsScenarioModified());

    stack->undo();
    for (const QString &zone : zones)
        EXPECT_TRUE(Holds(zone, kCorner)) << zone.toStdString();
    EXPECT_EQ(page->ZoneAt({290, 95}), Zone(u"Raath"_s));
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
    EXPECT_FALSE(f.Frm().isWindowModified());

    stack->redo();
    for (const QString &zone : zones)
        EXPECT_TRUE(Holds(zone, to)) << zone.toStdString();
}

TEST_F(MapSetAuthoringTest, SnappingDoubleClickInsertDeleteAndArrowKeys)
{
    Use(u"actEditOutline"_s);
    // With Shift the vertex goes where the mouse is; without, a few pixels from another
    // vertex (Raath's lower corner) it snaps onto it.
    const QPoint corner(409, 93); // Sea of Dunheim, Gulf of Senava, Bridor and the zone east of it
    Press(kCorner);
    Drag(kCorner + QPoint(0, 40), Qt::ShiftModifier);
    EXPECT_TRUE(Holds(u"Raath"_s, kCorner + QPoint(0, 40)));
    Drag(QPoint(312, 186));
    Release(QPoint(312, 186));
    EXPECT_FALSE(Holds(u"Raath"_s, QPoint(312, 186))) << "moved onto (310, 189) by snapping";
    EXPECT_FALSE(Holds(u"Raath"_s, kCorner + QPoint(0, 40)));
    stack->undo();
    ASSERT_EQ(MapSetBytes(*document->MapSet()), fileBytes);

    // A double click on the border of Raath and Bridor puts a vertex into both.
    const QPoint middle = (kCorner + kBorderEnd) / 2;
    QTest::mouseDClick(view, Qt::LeftButton, {}, W(middle));
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), u"Insert vertex in Raath and Bridor"_s);
    const std::vector<QPoint> &selected = page->EditOutlineTool().SelectedVertices();
    ASSERT_EQ(selected.size(), 1u);
    const QPoint inserted = selected.front();
    EXPECT_TRUE(Holds(u"Raath"_s, inserted));
    EXPECT_TRUE(Holds(u"Bridor"_s, inserted));
    EXPECT_EQ(SetZone(u"Raath"_s).Points.size(), 5u);

    // The arrow keys move it one pixel, in both zones.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_TRUE(Holds(u"Raath"_s, inserted + QPoint(1, 0)));
    EXPECT_TRUE(Holds(u"Bridor"_s, inserted + QPoint(1, 0)));

    // Delete takes it out of both again.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(SetZone(u"Raath"_s).Points.size(), 4u);
    EXPECT_EQ(SetZone(u"Bridor"_s).Points.size(), 4u);
    EXPECT_EQ(stack->count(), 3);
    stack->undo();
    EXPECT_TRUE(Holds(u"Bridor"_s, inserted + QPoint(1, 0)));
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);

    // Two corners of Bridor at once would leave it two points: refused, with a message.
    Click(kCorner);
    Press(corner, Qt::ControlModifier);
    Release(corner);
    ASSERT_EQ(page->EditOutlineTool().SelectedVertices().size(), 2u);
    f.Prompts().Messages.clear();
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"fewer than three points"_s)) << f.Prompts().Messages[0].toStdString();
    EXPECT_EQ(stack->index(), 0);
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
}

TEST_F(MapSetAuthoringTest, LinkZonesAddsAndRemovesALinkMadeByHandAndBorderEditsKeepIt)
{
    const TMapSetZoneId sea = SetZone(u"Sea of Valdor"_s).Id;
    const TMapSetZoneId raath = SetZone(u"Raath"_s).Id;
    ASSERT_LT(document->MapSet()->LinkLine(sea, raath), 0);
    Use(u"actLinkZones"_s);
    ASSERT_EQ(page->ActiveTool(), &page->LinkZonesTool());
    EXPECT_TRUE(Child<QAction>(page, u"actLinkZones"_s)->isChecked());
    // The sea's centre lies under the scroller: a point of it beside the scroller.
    const QPoint inSea(90, 30);
    ASSERT_EQ(page->ZoneAt(inSea), Zone(u"Sea of Valdor"_s));
    Click(inSea);
    Click(Zone(u"Raath"_s)->Center());
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), u"Link Sea of Valdor and Raath"_s);
    EXPECT_GE(document->MapSet()->LinkLine(sea, raath), 0);
    EXPECT_TRUE(Zone(u"Raath"_s)->IsNeighbor(Zone(u"Sea of Valdor"_s)));

    // A border edit of Raath keeps the link, which has no border to follow.
    Use(u"actEditOutline"_s);
    Press(kCorner);
    Drag(kCorner + QPoint(0, 5), Qt::ShiftModifier);
    Release(kCorner + QPoint(0, 5));
    EXPECT_GE(document->MapSet()->LinkLine(sea, raath), 0);
    stack->undo();

    stack->undo();
    EXPECT_LT(document->MapSet()->LinkLine(sea, raath), 0);
    EXPECT_FALSE(Zone(u"Raath"_s)->IsNeighbor(Zone(u"Sea of Valdor"_s)));
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
    stack->redo();
    EXPECT_TRUE(Zone(u"Raath"_s)->IsNeighbor(Zone(u"Sea of Valdor"_s)));

    // Clicking the two again removes the link.
    Use(u"actLinkZones"_s);
    Click(Zone(u"Raath"_s)->Center());
    Click(inSea);
    EXPECT_EQ(stack->text(stack->index() - 1), u"Unlink Sea of Valdor and Raath"_s);
    EXPECT_LT(document->MapSet()->LinkLine(sea, raath), 0);
}

// Show Links draws a link of zones that share an edge thin and cyan, and one made by hand (Raath
// and Lunar meet at a corner only) dashed and magenta.
TEST_F(MapSetAuthoringTest, ShowLinksDrawsLinksOfABorderAndLinksMadeByHandInTheirOwnStyles)
{
    ASSERT_TRUE(document->ToggleLink(surface->IndexOf(Zone(u"Raath"_s)), surface->IndexOf(Zone(u"Lunar"_s))));
    Child<QAction>(page, u"actShowLinks"_s)->setChecked(true);
    QWidget *overlay = Child<QWidget>(page, u"toolOverlay"_s);
    const QImage picture = overlay->grab().toImage();
    // The pixels of the line between two zones' centres, away from its ends.
    auto colours = [&](const QString &a, const QString &b) {
        const QPoint from = W(Zone(a)->Center()), to = W(Zone(b)->Center());
        QMap<QRgb, int> seen;
        for (int i = 10; i <= 90; ++i) {
            const QPoint p = from + (to - from) * i / 100;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (picture.rect().contains(p + QPoint(dx, dy)))
                        ++seen[picture.pixel(p + QPoint(dx, dy)) & 0xffffff];
        }
        return seen;
    };
    const QRgb cyan = 0x00ffff, magenta = 0xff00ff;
    const QMap<QRgb, int> border = colours(u"Raath"_s, u"Bridor"_s);
    EXPECT_GT(border.value(cyan), 0);
    EXPECT_EQ(border.value(magenta), 0);
    const QMap<QRgb, int> byHand = colours(u"Raath"_s, u"Lunar"_s);
    EXPECT_GT(byHand.value(magenta), 0);
    EXPECT_EQ(byHand.value(cyan), 0);
}

// Renaming a zone renames its zone record and every record that names it, in one command.
TEST_F(MapSetAuthoringTest, ARenameReachesTheScenarioRecordsAndUndoesAsOne)
{
    struct TCase
    {
        QString zone;
        std::function<QString()> named; // the name the record holds
    };
    const QList<TCase> cases{
        {u"Raath"_s, [&] { return document->Reinforcements[0]->ZoneName; }},
        {u"Bridor"_s, [&] { return document->RandomEvents[1]->LocationTarget; }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.zone.toStdString());
        ASSERT_EQ(c.named(), c.zone);
        TBraskZone *zone = Zone(c.zone);
        page->SelectZones({zone});
        f.Prompts().DialogAnswers.push_back([](QDialog *dialog) {
            Child<QLineEdit>(dialog, u"edtPropertiesName"_s)->setText(u"Norvale"_s);
            return true;
        });
        Use(u"actZoneProperties"_s);
        EXPECT_EQ(stack->text(stack->index() - 1), u"Rename %1 to Norvale"_s.arg(c.zone));
        EXPECT_EQ(zone->Name(), u"Norvale"_s);
        EXPECT_EQ(document->Engine().ZoneByName(u"Norvale"_s), zone);
        EXPECT_EQ(c.named(), u"Norvale"_s);
        EXPECT_EQ(SetZone(u"Norvale"_s).Name, u"Norvale"_s);
        stack->undo();
        EXPECT_EQ(zone->Name(), c.zone);
        EXPECT_EQ(c.named(), c.zone);
        stack->redo();
        EXPECT_EQ(c.named(), u"Norvale"_s);
        stack->undo();
    }
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);

    // A name another zone has is refused with a message, and nothing changes.
    page->SelectZones({Zone(u"Raath"_s)});
    f.Prompts().DialogAnswers.push_back([](QDialog *dialog) {
        Child<QLineEdit>(dialog, u"edtPropertiesName"_s)->setText(u"Bridor"_s);
        return true;
    });
    const int before = stack->index();
    f.Prompts().Messages.clear();
    Use(u"actZoneProperties"_s);
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"Bridor"_s));
    EXPECT_EQ(stack->index(), before);
    EXPECT_EQ(Zone(u"Raath"_s)->Name(), u"Raath"_s);

    // Sea or land alone is an edit of the map set only.
    page->SelectZones({Zone(u"Raath"_s)});
    f.Prompts().DialogAnswers.push_back([](QDialog *dialog) {
        Child<QCheckBox>(dialog, u"cbPropertiesSea"_s)->setChecked(true);
        return true;
    });
    Use(u"actZoneProperties"_s);
    EXPECT_EQ(Zone(u"Raath"_s)->IsSea(), 1);
    EXPECT_EQ(stack->text(stack->index() - 1), u"Make Raath sea"_s);
}

TEST_F(MapSetAuthoringTest, SaveScenarioSavesAChangedMapSetFirstAndBothCountAsModified)
{
    ASSERT_TRUE(document->MoveVertices({{kCorner, kCorner + QPoint(3, 3)}}));
    EXPECT_TRUE(f.Frm().isWindowModified());
    const QString mapSet = document->MapSetFileName();
    f.Prompts().ConfirmAnswers.push_back(true);
    f.Frm().mniSaveClick();
    ASSERT_EQ(f.Prompts().Confirmations.size(), 1);
    EXPECT_TRUE(f.Prompts().Confirmations[0].contains(mapSet));
    EXPECT_FALSE(document->IsMapSetModified());
    EXPECT_FALSE(f.Frm().isWindowModified());
    QFile written(f.Path(mapSet));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), MapSetBytes(*document->MapSet()));
    EXPECT_TRUE(QFile::exists(f.Path(mapSet + u".bak"_s)));

    // Undoing the saved edit changes the map set only; Save Map Set alone makes it clean.
    stack->undo();
    EXPECT_TRUE(document->IsMapSetModified());
    EXPECT_FALSE(document->IsScenarioModified());
    f.Frm().mniSaveMapSetClick();
    EXPECT_FALSE(f.Frm().isWindowModified());
    written.close();
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), fileBytes);

    // Save Map Set As names the new file in the scenario, which is then to be saved.
    f.Prompts().SaveAsAnswers.push_back(f.Path(u"Edited.mapset"_s));
    f.Frm().mniSaveMapSetAsClick();
    EXPECT_TRUE(QFile::exists(f.Path(u"Edited.mapset"_s)));
    EXPECT_EQ(document->MapSetFileName(), u"Edited.mapset"_s);
    EXPECT_TRUE(document->IsScenarioModified());
    EXPECT_TRUE(f.Frm().isWindowModified());
}

// Closing with a changed map set: Save saves the scenario, and a map set the designer chose
// not to save does not keep the window open.
TEST_F(MapSetAuthoringTest, ExitWithAMapSetTheSaveIsToldToLeave)
{
    ASSERT_TRUE(document->MoveVertices({{kCorner, kCorner + QPoint(3, 3)}}));
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Save);
    f.Prompts().ConfirmAnswers.push_back(false);
    EXPECT_TRUE(f.Frm().ConfirmDiscardChanges());
    EXPECT_EQ(f.Prompts().SaveQuestions, 1);
    EXPECT_TRUE(document->IsMapSetModified()) << "not written";
    QFile file(f.Path(document->MapSetFileName()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBytes);
}

} // namespace

namespace {

// Random map set edits through the document, with undo and redo through the history: at every
// point the map set gives back the bytes it had there, and the surface's zones hold the map
// set's outlines and the links' neighbours.
TEST_F(MapSetAuthoringTest, RandomEditsUndoneAndRedoneGiveBackTheBytesAndTheSurfaceFollows)
{
    const TMapSet &set = *document->MapSet();
    std::mt19937 random(7);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    std::vector<QByteArray> states{fileBytes};
    for (int step = 0; step < 150; ++step) {
        const int action = pick(6);
        if (action == 0 && stack->canUndo()) {
            stack->undo();
        } else if (action == 1 && stack->canRedo()) {
            stack->redo();
        } else {
            const int z = pick(set.ZoneCount());
            const std::vector<QPoint> points = set.Zone(z).Points;
            const size_t i = size_t(pick(int(points.size())));
            const QPoint p = points[i], q = points[(i + 1) % points.size()];
            const int before = stack->index();
            try {
                switch (pick(4)) {
                case 0: document->MoveVertices({{p, p + QPoint(pick(7) - 3, pick(7) - 3)}}); break;
                case 1: document->InsertVertex(p, q, (p + q) / 2 + QPoint(pick(3) - 1, 0)); break;
                case 2: document->DeleteVertices({p}); break;
                default: document->ToggleLink(z, pick(set.ZoneCount())); break;
                }
            } catch (const EBraskError &) {
            }
            if (stack->index() != before) {
                states.resize(size_t(stack->index()));
                states.push_back(MapSetBytes(set));
            }
        }
        ASSERT_EQ(MapSetBytes(set), states[size_t(stack->index())]) << "step " << step;
        for (int zone = 0; zone < set.ZoneCount(); ++zone)
            ASSERT_EQ(surface->Zones(zone)->PointArray(), set.Zone(zone).Points) << "zone " << zone;
        int links = 0;
        for (int line = 0; line < set.LineCount(); ++line)
            links += set.Line(line).Kind == TMapSetLineKind::Link ? 1 : 0;
        ASSERT_EQ(surface->LinkCount(), links);
        if (step % 10 == 0) {
            // The zone graph as a load of the bytes would build it.
            TZoneGraph read;
            for (int line = 0; line < set.LineCount(); ++line) {
                if (set.Line(line).Kind == TMapSetLineKind::Zone)
                    read.AddZoneLine(set.LineValue(line));
                else if (set.Line(line).Kind == TMapSetLineKind::Link)
                    read.AddLinkLine(set.LineValue(line));
            }
            read.ResolveNeighbors();
            for (int zone = 0; zone < set.ZoneCount(); ++zone) {
                std::vector<int> expected, shown;
                for (const TZone *n : read.Zones(zone)->NeighborList())
                    expected.push_back(read.IndexOf(n));
                for (const TZone *n : surface->Zones(zone)->NeighborList())
                    shown.push_back(surface->IndexOf(n));
                ASSERT_EQ(shown, expected) << "neighbours of zone " << zone << " at step " << step;
            }
        }
    }
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(MapSetBytes(set), fileBytes);
    EXPECT_FALSE(document->IsMapSetModified());
}

} // namespace
