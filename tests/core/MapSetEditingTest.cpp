// Editing a map set's outlines and links: a shared vertex or edge is edited in every zone that
// holds it, links follow the borders while links made by hand stay, and undo and redo give
// back the file's bytes at every point of a history.
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "model/text/Errors.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

using TPoints = std::vector<QPoint>;

// Raath and Bridor side by side over Coreth, the three meeting at (10, 10); the sea of Valdor
// apart from them, linked to Raath by hand (they share no border). The file has notes and
// spaces the writer would not make, and no end on its last line.
const char *const kMap = "; a note\r\n"
                         "Zone=0,0,10,0,10,10,0,10;Raath;0;\r\n"
                         "Zone=10,0,20,0,20,10,10,10;Bridor;0;\r\n"
                         "Zone=0,10,10,10,20,10,20,20,0,20;Coreth;0;\r\n"
                         "Zone=40,0,60,0,60,20,40,20;Sea of Valdor;1;\r\n"
                         "Link=0,1\r\n"
                         "Link=0,2\r\n"
                         "Link=1,2\r\n"
                         "Link=0, 3";

const TPoints &Outline(const TMapSet &set, int zone)
{
    return set.Zone(zone).Points;
}

bool Linked(const TMapSet &set, int a, int b)
{
    return set.LinkLine(set.Zone(a).Id, set.Zone(b).Id) >= 0;
}

struct MapSetEditingTest : ::testing::Test
{
    TMapSet set = TMapSet::Parse(kMap);
    TMapSetEditing editing{set};
    const QByteArray original = MapSetBytes(set);
};

TEST_F(MapSetEditingTest, MovingASharedVertexMovesItInEveryZoneAndUndoGivesBackTheBytes)
{
    ASSERT_EQ(original, QByteArray(kMap));
    EXPECT_EQ(editing.ZonesAt({10, 10}).size(), 3u);
    const TMapSetEdit edit = editing.MovePoints({{{10, 10}, {12, 11}}});
    EXPECT_EQ(edit.Zones.size(), 3u);
    EXPECT_EQ(Outline(set, 0)[2], QPoint(12, 11));
    EXPECT_EQ(Outline(set, 1)[3], QPoint(12, 11));
    EXPECT_EQ(Outline(set, 2)[1], QPoint(12, 11));
    EXPECT_TRUE(editing.ZonesAt({10, 10}).empty());
    EXPECT_EQ(editing.ZonesAt({12, 11}).size(), 3u);
    // The borders still hold the same points on both sides: no link comes or goes.
    EXPECT_TRUE(edit.Links.empty());
    EXPECT_EQ(editing.ZoneNames(edit.ZoneIds()), u"Raath, Bridor and Coreth"_s);

    const QByteArray moved = MapSetBytes(set);
    editing.Undo(edit);
    EXPECT_EQ(MapSetBytes(set), original);
    EXPECT_EQ(editing.ZonesAt({10, 10}).size(), 3u);
    editing.Redo(edit);
    EXPECT_EQ(MapSetBytes(set), moved);
}

TEST_F(MapSetEditingTest, InsertingOnASharedEdgeReachesBothZonesInEitherDirection)
{
    // Raath runs (10, 0) -> (10, 10), Bridor (10, 10) -> (10, 0).
    const TMapSetEdit edit = editing.InsertPoint({10, 10}, {10, 0}, {10, 5});
    EXPECT_EQ(edit.Zones.size(), 2u);
    EXPECT_EQ(Outline(set, 0), (TPoints{{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}));
    EXPECT_EQ(Outline(set, 1), (TPoints{{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 5}}));
    // Moving the new point keeps the two sides one border.
    editing.MovePoints({{{10, 5}, {13, 5}}});
    EXPECT_TRUE(Linked(set, 0, 1));
    EXPECT_EQ(editing.ZonesAt({13, 5}).size(), 2u);
}

TEST_F(MapSetEditingTest, DeletingIsRefusedWhereAnOutlineWouldKeepFewerThanThreePoints)
{
    const QByteArray before = MapSetBytes(set);
    try {
        editing.DeletePoints({{40, 0}, {60, 0}});
        FAIL() << "deleting two of four points was accepted";
    } catch (const EBraskError &error) {
        EXPECT_TRUE(error.Message().contains(u"Sea of Valdor"_s)) << error.Message().toStdString();
    }
    EXPECT_EQ(MapSetBytes(set), before);

    const TMapSetEdit edit = editing.DeletePoints({{20, 10}});
    EXPECT_EQ(edit.Zones.size(), 2u); // Bridor and Coreth
    EXPECT_EQ(Outline(set, 1), (TPoints{{10, 0}, {20, 0}, {10, 10}}));
    editing.Undo(edit);
    EXPECT_EQ(MapSetBytes(set), before);
}

TEST_F(MapSetEditingTest, AMoveThatMakesOutlinesCrossIsRefused)
{
    // Raath's lower left corner (Coreth's upper left) pulled across their border edges.
    for (const auto &[from, to] : std::vector<std::pair<QPoint, QPoint>>{{{0, 10}, {12, 5}}, {{10, 0}, {-2, 12}}}) {
        EXPECT_THROW(
            {
                try {
                    editing.MovePoints({{from, to}});
                } catch (const EBraskError &error) {
                    EXPECT_TRUE(error.Message().contains(u"would cross"_s)) << error.Message().toStdString();
                    throw;
                }
            },
            EBraskError);
        EXPECT_EQ(MapSetBytes(set), original);
        EXPECT_FALSE(editing.ZonesAt(from).empty());
        EXPECT_TRUE(editing.ZonesAt(to).empty());
    }
    // Moving along the shared border crosses nothing.
    EXPECT_FALSE(editing.MovePoints({{{10, 0}, {10, 2}}}).IsEmpty());
}

TEST_F(MapSetEditingTest, LinksFollowBordersAndLinksMadeByHandStay)
{
    // Bridor's corner moved off the shared edge ends the border of Bridor and Coreth: their
    // automatic link goes, the others stay.
    TMapSetEdit edit = editing.MovePoints({{{10, 10}, {10, 9}}, {{20, 10}, {20, 9}}});
    // All three hold both points: everything moves together and the borders stay.
    EXPECT_TRUE(Linked(set, 1, 2));
    editing.Undo(edit);

    edit = editing.DeletePoints({{0, 10}});
    // Raath (0,0)(10,0)(10,10) no longer shares an edge with Coreth.
    EXPECT_FALSE(Linked(set, 0, 2));
    EXPECT_TRUE(Linked(set, 0, 1));
    EXPECT_TRUE(Linked(set, 0, 3)) << "a link made by hand stays";
    ASSERT_EQ(edit.Links.size(), 1u);
    EXPECT_FALSE(edit.Links[0].Added);
    editing.Undo(edit);
    EXPECT_EQ(MapSetBytes(set), original);

    // A border that begins brings its link: the sea's corner onto Bridor's edge points.
    const TMapSetEdit join = editing.MovePoints({{{40, 0}, {20, 0}}, {{40, 20}, {20, 10}}});
    EXPECT_TRUE(Linked(set, 1, 3));
    ASSERT_EQ(join.Links.size(), 1u);
    EXPECT_TRUE(join.Links[0].Added);
    editing.Undo(join);
    EXPECT_EQ(MapSetBytes(set), original);
    editing.Redo(join);
    EXPECT_TRUE(Linked(set, 1, 3));
}

TEST_F(MapSetEditingTest, ToggleLinkAddsAndRemovesAndUndoGivesBackTheBytes)
{
    const TMapSetEdit add = editing.ToggleLink(set.Zone(1).Id, set.Zone(3).Id);
    EXPECT_TRUE(Linked(set, 1, 3));
    // The file had no last line end: the new last line is written after one, without one.
    EXPECT_TRUE(MapSetBytes(set).endsWith("Link=0, 3\r\nLink=1,3"));
    editing.Undo(add);
    EXPECT_EQ(MapSetBytes(set), original);

    const TMapSetEdit remove = editing.ToggleLink(set.Zone(3).Id, set.Zone(0).Id);
    EXPECT_FALSE(Linked(set, 0, 3));
    EXPECT_FALSE(MapSetBytes(set).endsWith("\r\n"));
    editing.Undo(remove);
    EXPECT_EQ(MapSetBytes(set), original);
}

TEST_F(MapSetEditingTest, PropertiesRefuseANameTheFormatCannotHold)
{
    for (const QString &name : {QString(), u"a;b"_s, u"a\nb"_s})
        EXPECT_THROW(editing.SetZoneProperties(set.Zone(0).Id, name, 0), EBraskError) << name.toStdString();
    EXPECT_EQ(MapSetBytes(set), original);
    const TMapSetEdit edit = editing.SetZoneProperties(set.Zone(0).Id, u"Morora"_s, 1);
    EXPECT_EQ(set.Zone(0).Name, u"Morora"_s);
    EXPECT_EQ(set.Zone(0).IsSea, 1);
    editing.Undo(edit);
    EXPECT_EQ(MapSetBytes(set), original);
}

// Random moves, inserts, deletes and links, undone and redone at random: every point of the
// history gives back the bytes it had when it was first reached.
TEST_F(MapSetEditingTest, PictureLinesAreReplacedWhereTheyStoodAndElementDragsMerge)
{
    TMapSet pictured = TMapSet::Parse("; tiles\r\nBitmap=old.bmp\r\nElement=old.bmp:0,0\r\n"
                                      "Zone=0,0,10,0,10,10,0,10;Raath;0;\r\nBitmap=late.bmp\r\n"
                                      "Element=late.bmp:5,5");
    TMapSetEditing pictures(pictured);
    const QByteArray before = MapSetBytes(pictured);
    TMapSet fresh;
    fresh.InsertBitmapLine(0, u"new.bmp"_s);
    fresh.InsertElementLine(1, u"new.bmp"_s, 3, 4);
    const TMapSetEdit replaced = pictures.ReplacePictureLines({fresh.Line(0), fresh.Line(1)});
    // Every picture line goes, the new ones stand where the first did, ending as the file's
    // lines do; the zone and the note stay.
    EXPECT_EQ(MapSetBytes(pictured), QByteArray("; tiles\r\nBitmap=new.bmp\r\nElement=new.bmp:3,4\r\n"
                                                "Zone=0,0,10,0,10,10,0,10;Raath;0;\r\n"));
    EXPECT_FALSE(replaced.Pictures.MovesElements());
    EXPECT_EQ(pictured.Zone(0).Name, u"Raath"_s);

    // Two steps of one drag: one edit from the first position to the last.
    TMapSetEdit drag = pictures.MoveElement(2, 8, 9);
    EXPECT_TRUE(drag.Pictures.MovesElements());
    drag.Append(pictures.MoveElement(2, 20, 1));
    EXPECT_EQ(pictured.LineText(2), u"Element=new.bmp:20,1"_s);
    const QByteArray dragged = MapSetBytes(pictured);
    pictures.Undo(drag);
    EXPECT_EQ(pictured.LineText(2), u"Element=new.bmp:3,4"_s);
    pictures.Redo(drag);
    EXPECT_EQ(MapSetBytes(pictured), dragged);
    pictures.Undo(drag);
    pictures.Undo(replaced);
    EXPECT_EQ(MapSetBytes(pictured), before);
    EXPECT_THROW(pictures.MoveElement(3, 0, 0), EBraskError) << "line 4 is a zone";
    EXPECT_EQ(MapSetBytes(pictured), before);
}

TEST(MapSetEditingProperty, UndoAndRedoGiveBackTheBytesAtEveryPointOfTheHistory)
{
    // A grid of 4 x 4 square zones, every inner point shared by four, over one background
    // element.
    QByteArray file = "Bitmap=a.bmp\nElement=a.bmp:0,0\n";
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const int x = column * 10, y = row * 10;
            file += QStringLiteral("Zone=%1,%2,%3,%2,%3,%4,%1,%4;Z%5;0;\n")
                        .arg(x).arg(y).arg(x + 10).arg(y + 10).arg(row * 4 + column).toLatin1();
        }
    file += "Link=0,1\nLink=0,4\n";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        TMapSet set = TMapSet::Parse(file);
        TMapSetEditing editing(set);
        std::vector<TMapSetEdit> history;
        std::vector<QByteArray> states{MapSetBytes(set)};
        size_t at = 0; // edits applied
        for (int step = 0; step < 60; ++step) {
            const int action = pick(6);
            if (action == 0 && at > 0) {
                editing.Undo(history[--at]);
            } else if (action == 1 && at < history.size()) {
                editing.Redo(history[at++]);
            } else {
                const TMapSetZone &zone = set.Zone(pick(set.ZoneCount()));
                const size_t i = size_t(pick(int(zone.Points.size())));
                const QPoint p = zone.Points[i];
                const QPoint q = zone.Points[(i + 1) % zone.Points.size()];
                TMapSetEdit edit;
                try {
                    switch (pick(6)) {
                    case 0: edit = editing.MovePoints({{p, p + QPoint(pick(5) - 2, pick(5) - 2)}}); break;
                    case 1: edit = editing.InsertPoint(p, q, (p + q) / 2 + QPoint(0, pick(2))); break;
                    case 2: edit = editing.DeletePoints({p}); break;
                    case 3: edit = editing.ToggleLink(zone.Id, set.Zone(pick(set.ZoneCount())).Id); break;
                    case 4: {
                        // Picture lines move the lines after them, which link edits recorded.
                        std::vector<int> elements;
                        for (int line = 0; line < set.LineCount(); ++line)
                            if (set.Line(line).Kind == TMapSetLineKind::Element)
                                elements.push_back(line);
                        edit = editing.MoveElement(elements[size_t(pick(int(elements.size())))], pick(40), pick(40));
                        break;
                    }
                    default: {
                        TMapSet pictures;
                        const int tiles = 1 + pick(3);
                        for (int t = 0; t < tiles; ++t)
                            pictures.InsertBitmapLine(t, u"b%1.bmp"_s.arg(t));
                        for (int t = 0; t < tiles; ++t)
                            pictures.InsertElementLine(tiles + t, u"b%1.bmp"_s.arg(t), t * 10, pick(5));
                        std::vector<TMapSetLine> lines;
                        for (int line = 0; line < pictures.LineCount(); ++line)
                            lines.push_back(pictures.Line(line));
                        edit = editing.ReplacePictureLines(std::move(lines));
                        break;
                    }
                    }
                } catch (const EBraskError &) {
                    ASSERT_EQ(MapSetBytes(set), states[at]) << "a refused edit changed the map set";
                    continue;
                }
                if (edit.IsEmpty())
                    continue;
                history.resize(at);
                states.resize(at + 1);
                history.push_back(edit);
                ++at;
                states.push_back(MapSetBytes(set));
            }
            ASSERT_EQ(MapSetBytes(set), states[at]) << "seed " << seed << " step " << step;
            // The point index answers what the outlines hold.
            for (int z = 0; z < set.ZoneCount(); ++z)
                for (const QPoint p : set.Zone(z).Points) {
                    const std::vector<TMapSetZoneId> &zones = editing.ZonesAt(p);
                    ASSERT_NE(std::find(zones.begin(), zones.end(), set.Zone(z).Id), zones.end());
                }
        }
        while (at > 0)
            editing.Undo(history[--at]);
        EXPECT_EQ(MapSetBytes(set), file);
    }
}

} // namespace
