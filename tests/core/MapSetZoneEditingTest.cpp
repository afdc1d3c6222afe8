// Zones added, deleted, split and merged as map set edits: the outlines share their borders,
// the links follow them, every map set in between passes its check's errors, and undo and
// redo give back the file's bytes at every point of a history.
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "map/MapSetEditing.h"
#include "model/text/Errors.h"

#include "QtPrinters.h"

#include <QRect>
#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

using TPoints = std::vector<QPoint>;

// Raath and Bridor side by side over Coreth, the three meeting at (10, 10); the sea of Valdor
// apart, linked to Raath by hand. No end on the last line.
const char *const kMap = "; a note\r\n"
                         "Zone=0,0,10,0,10,10,0,10;Raath;0;\r\n"
                         "Zone=10,0,20,0,20,10,10,10;Bridor;0;\r\n"
                         "Zone=0,10,10,10,20,10,20,20,0,20;Coreth;0;\r\n"
                         "Zone=40,0,60,0,60,20,40,20;Sea of Valdor;1;\r\n"
                         "Link=0,1\r\n"
                         "Link=0,2\r\n"
                         "Link=1,2\r\n"
                         "Link=0, 3";

int IndexOf(const TMapSet &set, const QString &name)
{
    for (int i = 0; i < set.ZoneCount(); ++i)
        if (set.Zone(i).Name == name)
            return i;
    return -1;
}

bool Linked(const TMapSet &set, const QString &a, const QString &b)
{
    const int ia = IndexOf(set, a), ib = IndexOf(set, b);
    return ia >= 0 && ib >= 0 && set.LinkLine(set.Zone(ia).Id, set.Zone(ib).Id) >= 0;
}

// The names of the zones linked to `name`, sorted.
QStringList LinksOf(const TMapSet &set, const QString &name)
{
    QStringList linked;
    for (int i = 0; i < set.ZoneCount(); ++i)
        if (set.Zone(i).Name != name && Linked(set, name, set.Zone(i).Name))
            linked << set.Zone(i).Name;
    linked.sort();
    return linked;
}

QStringList CheckErrors(const TMapSet &set)
{
    QStringList errors;
    for (const TMapSetProblem &problem : CheckMapSet(set, QString()))
        if (problem.Severity == u"error"_s)
            errors << problem.Message;
    return errors;
}

bool HasEdge(const TPoints &points, QPoint a, QPoint b)
{
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint p = points[i], q = points[(i + 1) % points.size()];
        if ((p == a && q == b) || (p == b && q == a))
            return true;
    }
    return false;
}

struct MapSetZoneEditingTest : ::testing::Test
{
    TMapSet set = TMapSet::Parse(kMap);
    TMapSetEditing editing{set};
    const QByteArray original = MapSetBytes(set);

    // Undo gives back the bytes before, redo those after.
    void ExpectUndoAndRedo(const TMapSetEdit &edit)
    {
        const QByteArray after = MapSetBytes(set);
        editing.Undo(edit);
        EXPECT_EQ(MapSetBytes(set), original);
        editing.Redo(edit);
        EXPECT_EQ(MapSetBytes(set), after);
    }
};

TEST_F(MapSetZoneEditingTest, AnAddedZoneIsLinkedToTheZonesItSharesABorderWithAndADeletedOneTakesItsLinks)
{
    TMapSetZone zone;
    zone.Name = u"Morora"_s;
    zone.Points = {{20, 0}, {30, 0}, {30, 10}, {20, 10}};
    const TMapSetEdit added = editing.AddZone(zone);
    ASSERT_EQ(added.AddedZones().size(), 1u);
    EXPECT_EQ(set.ZoneCount(), 5);
    EXPECT_EQ(set.Zone(4).Name, u"Morora"_s);
    EXPECT_EQ(LinksOf(set, u"Morora"_s), QStringList{u"Bridor"_s});
    EXPECT_EQ(editing.ZonesAt({20, 0}).size(), 2u);
    EXPECT_TRUE(CheckErrors(set).isEmpty()) << CheckErrors(set).join(u'\n').toStdString();
    ExpectUndoAndRedo(added);
    editing.Undo(added);
    EXPECT_EQ(editing.ZonesAt({20, 0}).size(), 1u);

    const TMapSetEdit deleted = editing.DeleteZone(set.Zone(0).Id);
    EXPECT_EQ(deleted.RemovedZones(), std::vector<TMapSetZoneId>{0});
    EXPECT_EQ(set.ZoneCount(), 3);
    EXPECT_EQ(LinksOf(set, u"Sea of Valdor"_s), QStringList());
    EXPECT_EQ(LinksOf(set, u"Bridor"_s), QStringList{u"Coreth"_s});
    EXPECT_TRUE(editing.ZonesAt({0, 0}).empty());
    ExpectUndoAndRedo(deleted);
}

TEST_F(MapSetZoneEditingTest, AZoneWithoutThreePointsOrANameIsNotAdded)
{
    TMapSetZone line;
    line.Name = u"Morora"_s;
    line.Points = {{20, 0}, {30, 0}};
    EXPECT_THROW(editing.AddZone(line), EBraskError);
    line.Points.push_back({30, 10});
    line.Name = u"Mor;ora"_s;
    EXPECT_THROW(editing.AddZone(line), EBraskError);
    EXPECT_EQ(MapSetBytes(set), original);
}

struct TSplitCase
{
    const char *Zone;
    QPoint From, To;
    // The part that keeps the zone, the new part, and the zones each is linked to after.
    TPoints Kept, Part;
    QStringList KeptLinks, PartLinks;
    // A neighbour that takes a crossing into its shared edge, and the edge's new vertex.
    const char *Neighbour;
    QPoint Vertex;
};

TEST_F(MapSetZoneEditingTest, ASplitZoneBecomesTwoThatShareTheCutAndAreLinkedToTheNeighboursTheyTouch)
{
    const TSplitCase cases[] = {
        // Through the vertex Coreth shares with Raath and Bridor, down to its bottom edge.
        {"Coreth", {10, 5}, {10, 25}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {{10, 20}, {0, 20}, {0, 10}, {10, 10}},
         {u"Bridor"_s, u"New"_s}, {u"Coreth"_s, u"Raath"_s}, nullptr, {}},
        // Across Raath and through the edge it shares with Bridor, which gains the crossing;
        // the larger part keeps the name and the link made by hand.
        {"Raath", {-5, 4}, {15, 4}, {{10, 4}, {10, 10}, {0, 10}, {0, 4}}, {{0, 4}, {0, 0}, {10, 0}, {10, 4}},
         {u"Bridor"_s, u"Coreth"_s, u"New"_s, u"Sea of Valdor"_s}, {u"Bridor"_s, u"Raath"_s}, "Bridor", {10, 4}},
    };
    for (const TSplitCase &c : cases) {
        SCOPED_TRACE(c.Zone);
        TMapSet fresh = TMapSet::Parse(kMap);
        TMapSetEditing edits(fresh);
        const int index = IndexOf(fresh, QString::fromLatin1(c.Zone));
        const TMapSetEdit edit = edits.SplitZone(fresh.Zone(index).Id, c.From, c.To, u"New"_s);
        ASSERT_EQ(fresh.ZoneCount(), 5);
        EXPECT_EQ(fresh.Zone(index).Points, c.Kept);
        EXPECT_EQ(fresh.Zone(4).Name, u"New"_s);
        EXPECT_EQ(fresh.Zone(4).Points, c.Part);
        EXPECT_EQ(LinksOf(fresh, QString::fromLatin1(c.Zone)), c.KeptLinks);
        EXPECT_EQ(LinksOf(fresh, u"New"_s), c.PartLinks);
        if (c.Neighbour) {
            const TPoints &neighbour = fresh.Zone(IndexOf(fresh, QString::fromLatin1(c.Neighbour))).Points;
            EXPECT_NE(std::find(neighbour.begin(), neighbour.end(), c.Vertex), neighbour.end());
        }
        EXPECT_TRUE(CheckErrors(fresh).isEmpty()) << CheckErrors(fresh).join(u'\n').toStdString();
        const QByteArray after = MapSetBytes(fresh);
        edits.Undo(edit);
        EXPECT_EQ(MapSetBytes(fresh), original);
        edits.Redo(edit);
        EXPECT_EQ(MapSetBytes(fresh), after);
    }
}

TEST_F(MapSetZoneEditingTest, ACutThatDoesNotCrossTheZoneFromBorderToBorderIsRefused)
{
    const TMapSetZoneId raath = set.Zone(0).Id;
    // From inside to outside (one crossing), inside only, along an edge, outside the zone.
    const std::pair<QPoint, QPoint> cuts[] = {{{5, 5}, {15, 5}}, {{2, 2}, {8, 8}}, {{0, -5}, {0, 15}}, {{30, 0}, {30, 30}}};
    for (const auto &[from, to] : cuts) {
        EXPECT_THROW(editing.SplitZone(raath, from, to, u"New"_s), EBraskError) << from.x() << "," << from.y();
        EXPECT_EQ(MapSetBytes(set), original);
    }
}

TEST_F(MapSetZoneEditingTest, MergedZonesLoseTheBordersTheySharedAndKeepEveryOtherVertex)
{
    const TMapSetEdit edit = editing.MergeZones({set.Zone(1).Id, set.Zone(0).Id});
    ASSERT_EQ(set.ZoneCount(), 3);
    const TMapSetZone &merged = set.Zone(0);
    EXPECT_EQ(merged.Name, u"Bridor"_s);
    EXPECT_EQ(merged.Id, 1);
    EXPECT_EQ(merged.Points.size(), 6u);
    EXPECT_FALSE(HasEdge(merged.Points, {10, 0}, {10, 10}));
    // Coreth still shares both halves of its top edge with the merged zone.
    EXPECT_TRUE(HasEdge(merged.Points, {0, 10}, {10, 10}));
    EXPECT_TRUE(HasEdge(merged.Points, {10, 10}, {20, 10}));
    // Raath's link made by hand passes to Bridor.
    EXPECT_EQ(LinksOf(set, u"Bridor"_s), (QStringList{u"Coreth"_s, u"Sea of Valdor"_s}));
    EXPECT_TRUE(CheckErrors(set).isEmpty()) << CheckErrors(set).join(u'\n').toStdString();
    ExpectUndoAndRedo(edit);
}

TEST_F(MapSetZoneEditingTest, ThreeZonesMeetingAtAPointMergeIntoOneOutlineWithoutIt)
{
    const TMapSetEdit edit = editing.MergeZones({set.Zone(2).Id, set.Zone(0).Id, set.Zone(1).Id});
    ASSERT_EQ(set.ZoneCount(), 2);
    EXPECT_EQ(set.Zone(0).Name, u"Coreth"_s);
    const TPoints &points = set.Zone(0).Points;
    EXPECT_EQ(std::find(points.begin(), points.end(), QPoint(10, 10)), points.end());
    EXPECT_EQ(LinksOf(set, u"Coreth"_s), QStringList{u"Sea of Valdor"_s});
    EXPECT_TRUE(CheckErrors(set).isEmpty()) << CheckErrors(set).join(u'\n').toStdString();
    ExpectUndoAndRedo(edit);
}

TEST_F(MapSetZoneEditingTest, ZonesThatShareNoBorderOrWouldEncloseAHoleDoNotMerge)
{
    EXPECT_THROW(editing.MergeZones({set.Zone(0).Id, set.Zone(3).Id}), EBraskError);
    EXPECT_EQ(MapSetBytes(set), original);

    // A ring of four zones around a fifth: the ring would hold a hole.
    TMapSet ring = TMapSet::Parse("Zone=0,0,30,0,30,10,20,10,10,10,0,10;North;0;\r\n"
                                  "Zone=0,10,10,10,10,20,0,20;West;0;\r\n"
                                  "Zone=20,10,30,10,30,20,20,20;East;0;\r\n"
                                  "Zone=0,20,10,20,20,20,30,20,30,30,0,30;South;0;\r\n"
                                  "Zone=10,10,20,10,20,20,10,20;Middle;0;\r\n");
    TMapSetEditing edits(ring);
    const QByteArray before = MapSetBytes(ring);
    EXPECT_THROW(edits.MergeZones({ring.Zone(0).Id, ring.Zone(1).Id, ring.Zone(2).Id, ring.Zone(3).Id}), EBraskError);
    EXPECT_EQ(MapSetBytes(ring), before);
}

struct TDrawCase
{
    const char *What;
    TPoints Drawn;
    // The zones the new one is linked to, and a vertex each of them holds after.
    QStringList Links;
    QPoint Shared;
};

TEST_F(MapSetZoneEditingTest, ADrawnZoneIsCutAgainstTheZonesItWouldOverlapAndSharesTheBordersItFollows)
{
    const TDrawCase cases[] = {
        // Over Bridor's east half and beyond: what Bridor covers is cut off, and the cut's
        // ends become vertices of Bridor's east edge.
        {"over Bridor", {{15, 2}, {30, 2}, {30, 8}, {15, 8}}, {u"Bridor"_s}, {20, 8}},
        // Along the top of Raath and Bridor: the new outline takes their shared vertex.
        {"above Raath and Bridor", {{0, -10}, {20, -10}, {20, 0}, {0, 0}}, {u"Bridor"_s, u"Raath"_s}, {10, 0}},
    };
    for (const TDrawCase &c : cases) {
        SCOPED_TRACE(c.What);
        TMapSet fresh = TMapSet::Parse(kMap);
        TMapSetEditing edits(fresh);
        const TMapSetEdit edit = edits.DrawZone(c.Drawn, u"Morora"_s, 0);
        ASSERT_EQ(fresh.ZoneCount(), 5);
        const TMapSetZone &drawn = fresh.Zone(4);
        EXPECT_EQ(drawn.Name, u"Morora"_s);
        EXPECT_EQ(LinksOf(fresh, u"Morora"_s), c.Links);
        for (const QString &linked : c.Links) {
            const TPoints &points = fresh.Zone(IndexOf(fresh, linked)).Points;
            EXPECT_NE(std::find(points.begin(), points.end(), c.Shared), points.end()) << linked.toStdString();
        }
        EXPECT_NE(std::find(drawn.Points.begin(), drawn.Points.end(), c.Shared), drawn.Points.end());
        EXPECT_TRUE(CheckErrors(fresh).isEmpty()) << CheckErrors(fresh).join(u'\n').toStdString();
        const QByteArray after = MapSetBytes(fresh);
        edits.Undo(edit);
        EXPECT_EQ(MapSetBytes(fresh), original);
        edits.Redo(edit);
        EXPECT_EQ(MapSetBytes(fresh), after);
    }
}

TEST_F(MapSetZoneEditingTest, ADrawnZoneThatOtherZonesCoverOrCutInPiecesIsRefused)
{
    // Within Raath; across the sea, which would leave a piece on each side.
    const TPoints drawings[] = {{{2, 2}, {8, 2}, {8, 8}, {2, 8}}, {{30, 5}, {70, 5}, {70, 8}, {30, 8}}};
    for (const TPoints &drawing : drawings) {
        EXPECT_THROW(editing.DrawZone(drawing, u"Morora"_s, 0), EBraskError);
        EXPECT_EQ(MapSetBytes(set), original);
    }
}

// Splits, merges, adds and deletes one after another: every map set in between passes its
// check's errors, and undoing and redoing the whole history gives back each one's bytes.
TEST_F(MapSetZoneEditingTest, AHistoryOfZoneEditsUndoesAndRedoesToTheBytesOfEveryStep)
{
    std::vector<TMapSetEdit> history;
    std::vector<QByteArray> states{original};
    auto step = [&](TMapSetEdit edit) {
        ASSERT_FALSE(edit.IsEmpty());
        EXPECT_TRUE(CheckErrors(set).isEmpty()) << CheckErrors(set).join(u'\n').toStdString();
        history.push_back(std::move(edit));
        states.push_back(MapSetBytes(set));
    };
    auto id = [&](const char *name) { return set.Zone(IndexOf(set, QString::fromLatin1(name))).Id; };
    step(editing.SplitZone(id("Coreth"), {10, 5}, {10, 25}, u"Lower Coreth"_s));
    step(editing.SplitZone(id("Raath"), {-5, 4}, {15, 4}, u"North Raath"_s));
    step(editing.MergeZones({id("Lower Coreth"), id("Raath")}));
    step(editing.MovePoints({{{10, 4}, {11, 5}}}));
    step(editing.DeleteZone(id("Bridor")));
    TMapSetZone zone;
    zone.Name = u"Morora"_s;
    zone.Points = {{20, 20}, {10, 20}, {10, 30}, {20, 30}};
    step(editing.AddZone(zone));
    step(editing.MergeZones({id("Coreth"), id("Morora")}));

    for (size_t i = history.size(); i-- > 0;) {
        editing.Undo(history[i]);
        EXPECT_EQ(MapSetBytes(set), states[i]) << "undo of step " << i;
    }
    for (size_t i = 0; i < history.size(); ++i) {
        editing.Redo(history[i]);
        EXPECT_EQ(MapSetBytes(set), states[i + 1]) << "redo of step " << i;
    }
}

// Random zone edits on a grid of zones (splits through a zone's middle, merges with a
// neighbour, deletes, drawn zones, moved vertices), each either refused without a change or
// leaving a map set that passes its check's errors; undo and redo of the whole history give
// back the bytes at every point.
TEST(MapSetZoneEditingProperty, RandomZoneEditsUndoAndRedoToTheBytesOfEveryStep)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QString text;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                const int x = column * 40, y = row * 40;
                text += u"Zone=%1,%2,%3,%2,%3,%4,%1,%4;Z%5;0;\r\n"_s.arg(x).arg(y).arg(x + 40).arg(y + 40).arg(row * 4 + column);
            }
        TMapSet set = TMapSet::Parse(text.toLatin1());
        TMapSetEditing editing(set);
        std::vector<TMapSetEdit> history;
        std::vector<QByteArray> states{MapSetBytes(set)};
        int named = 100;
        auto pick = [&](int count) { return int(random() % unsigned(count)); };
        for (int step = 0; step < 25; ++step) {
            const TMapSetZone &zone = set.Zone(pick(set.ZoneCount()));
            const TMapSetZoneId id = zone.Id;
            QRect bounds;
            for (const QPoint p : zone.Points)
                bounds |= QRect(p, QSize(1, 1));
            const QPoint middle = bounds.center();
            const QString name = u"Z%1"_s.arg(named++);
            TMapSetEdit edit;
            try {
                switch (pick(5)) {
                case 0:
                    edit = pick(2) ? editing.SplitZone(id, {bounds.left() - 5, middle.y()}, {bounds.right() + 5, middle.y()}, name)
                                   : editing.SplitZone(id, {middle.x(), bounds.top() - 5}, {middle.x(), bounds.bottom() + 5}, name);
                    break;
                case 1: {
                    const QPoint corner = zone.Points[size_t(pick(int(zone.Points.size())))];
                    const std::vector<TMapSetZoneId> &at = editing.ZonesAt(corner);
                    edit = editing.MergeZones({id, at[size_t(pick(int(at.size())))]});
                    break;
                }
                case 2:
                    if (set.ZoneCount() > 3)
                        edit = editing.DeleteZone(id);
                    break;
                case 3: {
                    const int x = pick(160), y = pick(160), w = 5 + pick(40), h = 5 + pick(40);
                    edit = editing.DrawZone({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, name, 0);
                    break;
                }
                default: {
                    const QPoint from = zone.Points[size_t(pick(int(zone.Points.size())))];
                    edit = editing.MovePoints({{from, from + QPoint(pick(3) - 1, pick(3) - 1)}});
                    break;
                }
                }
            } catch (const EBraskError &) {
                EXPECT_EQ(MapSetBytes(set), states.back()) << "a refused edit changes nothing, step " << step;
                continue;
            }
            if (edit.IsEmpty())
                continue;
            EXPECT_TRUE(CheckErrors(set).isEmpty()) << "step " << step << ": " << CheckErrors(set).join(u'\n').toStdString();
            history.push_back(std::move(edit));
            states.push_back(MapSetBytes(set));
        }
        for (size_t i = history.size(); i-- > 0;) {
            editing.Undo(history[i]);
            ASSERT_EQ(MapSetBytes(set), states[i]) << "undo of step " << i;
        }
        for (size_t i = 0; i < history.size(); ++i) {
            editing.Redo(history[i]);
            ASSERT_EQ(MapSetBytes(set), states[i + 1]) << "redo of step " << i;
        }
    }
}

} // namespace
