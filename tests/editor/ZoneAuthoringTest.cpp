// Zones split, merged and deleted on the Map page: the map set, the surface (zones, links,
// hit test, marker spots) and the scenario's zone records after the action, after undo and
// after redo.
#include "EditorTestSupport.h"

#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/DrawZoneTool.h"
#include "editor/tools/SplitZoneTool.h"
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "map/ZoneGraph.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// In the sample map Raath (197,83 295,87 310,189 192,191) lies beside Bridor, whose border
// runs from (295,87) to (310,189); this line cuts Raath across from its west border to it.
const QPoint kCutFrom(180, 140);
const QPoint kCutTo(320, 140);

class ZoneAuthoringTest : public testing::Test
{
protected:
    void SetUp() override
    {
        f.LoadSample();
        TfrmMain &frm = f.Frm();
        frm.resize(900, 700);
        frm.show();
        frm.ShowPage(frm.MapPage());
        QApplication::processEvents();
        page = &frm.MapPage();
        view = Child<TSpriteSurfaceView>(page, u"surfaceView"_s);
        document = &frm.Document();
        surface = document->Surface();
        stack = document->UndoStack();
        ASSERT_NE(document->MapSet(), nullptr);
        fileBytes = MapSetBytes(*document->MapSet());
        errorsBefore = Errors();
        zonesBefore = surface->ZoneCount();
    }
    TBraskZone *Zone(const QString &name) { return document->Engine().ZoneByName(name); }
    QPoint W(QPoint map) { return page->MapToWindow(map); }
    void Click(QPoint map) { QTest::mouseClick(view, Qt::LeftButton, {}, W(map)); }
    void Use(const QString &action) { Child<QAction>(page, action)->trigger(); }
    QStringList Errors() const
    {
        QStringList errors;
        for (const TMapSetProblem &problem : CheckMapSet(*document->MapSet(), f.Folder()))
            if (problem.Severity == u"error"_s)
                errors << problem.Message;
        return errors;
    }
    // The surface shows the map set as a load of its bytes would: the same zones in the same
    // order, outlines, and the neighbours the links and neighbour fields give.
    void ExpectSurfaceFollowsMapSet()
    {
        const TMapSet &set = *document->MapSet();
        TZoneGraph loaded;
        for (int i = 0; i < set.LineCount(); ++i) {
            if (set.Line(i).Kind == TMapSetLineKind::Zone)
                loaded.AddZoneLine(set.LineValue(i));
            else if (set.Line(i).Kind == TMapSetLineKind::Link)
                loaded.AddLinkLine(set.LineValue(i));
        }
        loaded.ResolveNeighbors();
        ASSERT_EQ(surface->ZoneCount(), loaded.ZoneCount());
        ASSERT_EQ(document->Engine().ZoneCount(), loaded.ZoneCount());
        for (int i = 0; i < loaded.ZoneCount(); ++i) {
            const TZone *shown = surface->Zones(i), *read = loaded.Zones(i);
            EXPECT_EQ(shown->Name(), read->Name());
            EXPECT_EQ(shown->PointArray(), read->PointArray()) << read->Name().toStdString();
            QStringList a, b;
            for (const TZone *n : shown->NeighborList())
                a << n->Name();
            for (const TZone *n : read->NeighborList())
                b << n->Name();
            a.sort();
            b.sort();
            EXPECT_EQ(a, b) << read->Name().toStdString();
            EXPECT_NE(shown->Sprite(), nullptr) << read->Name().toStdString();
        }
    }

    TEditorFixture f;
    TMapPage *page = nullptr;
    TSpriteSurfaceView *view = nullptr;
    TScenarioDocument *document = nullptr;
    TZoneSpriteSurface *surface = nullptr;
    QUndoStack *stack = nullptr;
    QByteArray fileBytes;
    QStringList errorsBefore;
    int zonesBefore = 0;
};

TEST_F(ZoneAuthoringTest, SplitZoneCutsAZoneInTwoThatShareTheCutAndTheNewPartGetsAnEmptyRecord)
{
    TBraskZone *raath = Zone(u"Raath"_s);
    TNation *owner = raath->Owner();
    const qint32 value = raath->Value();
    ASSERT_NE(owner, nullptr);
    Use(u"actSplitZone"_s);
    ASSERT_EQ(page->ActiveTool(), &page->SplitZoneTool());
    f.Prompts().InputAnswers.push_back(u"Lower Raath"_s);
    Click(kCutFrom);
    EXPECT_TRUE(page->SplitZoneTool().From().has_value());
    Click(kCutTo);

    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), u"Split Raath"_s);
    EXPECT_TRUE(f.Prompts().InputAnswers.empty());
    ASSERT_EQ(surface->ZoneCount(), zonesBefore + 1);
    TBraskZone *lower = Zone(u"Lower Raath"_s);
    ASSERT_NE(lower, nullptr);
    // The part that keeps the name keeps the record; the new part's is empty.
    EXPECT_EQ(Zone(u"Raath"_s), raath);
    EXPECT_EQ(raath->Owner(), owner);
    EXPECT_EQ(raath->Value(), value);
    EXPECT_EQ(lower->Owner(), nullptr);
    EXPECT_EQ(lower->Value(), 0);
    EXPECT_TRUE(raath->IsNeighbor(lower));
    EXPECT_TRUE(lower->IsNeighbor(Zone(u"Bridor"_s)));
    // The hit test and the marker spots follow.
    EXPECT_EQ(page->ZoneAt({250, 110}), raath);
    EXPECT_EQ(page->ZoneAt({250, 170}), lower);
    EXPECT_GT(lower->GridPointCount(), 0);
    EXPECT_EQ(Errors(), errorsBefore);
    ExpectSurfaceFollowsMapSet();
    EXPECT_TRUE(document->IsScenarioModified());

    stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
    EXPECT_EQ(surface->ZoneCount(), zonesBefore);
    EXPECT_EQ(Zone(u"Lower Raath"_s), nullptr);
    EXPECT_EQ(page->ZoneAt({250, 170}), raath);
    ExpectSurfaceFollowsMapSet();

    stack->redo();
    EXPECT_EQ(Zone(u"Lower Raath"_s), lower) << "the same zone comes back";
    EXPECT_EQ(page->ZoneAt({250, 170}), lower);
    ExpectSurfaceFollowsMapSet();
}

TEST_F(ZoneAuthoringTest, ACutThatMissesTheZoneOrANameCancelledChangesNothing)
{
    Use(u"actSplitZone"_s);
    f.Prompts().InputAnswers.push_back(std::nullopt);
    Click(kCutFrom);
    Click(kCutTo);
    EXPECT_EQ(stack->count(), 0);
    // From inside Raath to beyond its border: the cut does not cross it twice.
    f.Prompts().InputAnswers.push_back(u"Lower Raath"_s);
    Click({250, 140});
    Click(kCutTo);
    EXPECT_EQ(stack->count(), 0);
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages.front().contains(u"Raath"_s)) << f.Prompts().Messages.front().toStdString();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
    EXPECT_EQ(surface->ZoneCount(), zonesBefore);
}

TEST_F(ZoneAuthoringTest, MergeZonesKeepsTheFirstZoneAndItsRecordAndTellsWhatWasDropped)
{
    TBraskZone *raath = Zone(u"Raath"_s), *bridor = Zone(u"Bridor"_s);
    TNation *raathOwner = raath->Owner(), *bridorOwner = bridor->Owner();
    ASSERT_NE(bridorOwner, nullptr);
    const qint32 bridorValue = bridor->Value();
    page->SelectZones({raath, bridor});
    Use(u"actMergeZones"_s);

    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), u"Merge Raath and Bridor"_s);
    EXPECT_EQ(surface->ZoneCount(), zonesBefore - 1);
    EXPECT_EQ(Zone(u"Bridor"_s), nullptr);
    EXPECT_EQ(Zone(u"Raath"_s), raath);
    EXPECT_EQ(raath->Owner(), raathOwner);
    // The border they shared is gone: what was Bridor's is Raath's.
    EXPECT_EQ(page->ZoneAt({380, 150}), raath);
    const std::vector<QPoint> &points = raath->PointArray();
    EXPECT_EQ(std::find(points.begin(), points.end(), QPoint(310, 189)) != points.end(), true)
        << "a vertex of the outer border stays";
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages.front().contains(u"Bridor (owner %1"_s.arg(bridorOwner->Name())))
        << f.Prompts().Messages.front().toStdString();
    EXPECT_EQ(page->Selection(), QList<TBraskZone *>{raath});
    EXPECT_EQ(Errors(), errorsBefore);
    ExpectSurfaceFollowsMapSet();

    stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
    EXPECT_EQ(Zone(u"Bridor"_s), bridor) << "the zone and its record come back";
    EXPECT_EQ(bridor->Owner(), bridorOwner);
    EXPECT_EQ(bridor->Value(), bridorValue);
    EXPECT_EQ(page->ZoneAt({380, 150}), bridor);
    ExpectSurfaceFollowsMapSet();

    stack->redo();
    EXPECT_EQ(Zone(u"Bridor"_s), nullptr);
    EXPECT_EQ(page->ZoneAt({380, 150}), raath);
    ExpectSurfaceFollowsMapSet();
}

TEST_F(ZoneAuthoringTest, ZonesThatAreNotNeighboursOrOneZoneDoNotMerge)
{
    page->SelectZones({Zone(u"Raath"_s)});
    Use(u"actMergeZones"_s);
    page->SelectZones({Zone(u"Raath"_s), Zone(u"Sea of Valdor"_s)});
    Use(u"actMergeZones"_s);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(f.Prompts().Messages.size(), 2);
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
}

TEST_F(ZoneAuthoringTest, DeleteZoneDeletesTheZoneWithItsRecordAndUndoBringsBothBack)
{
    TBraskZone *bridor = Zone(u"Bridor"_s);
    TNation *owner = bridor->Owner();
    page->SelectZones({bridor});
    f.Prompts().ConfirmAnswers.push_back(true);
    Use(u"actDeleteZone"_s);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), u"Delete zone Bridor"_s);
    EXPECT_EQ(Zone(u"Bridor"_s), nullptr);
    EXPECT_TRUE(page->Selection().isEmpty());
    ExpectSurfaceFollowsMapSet();
    stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
    EXPECT_EQ(Zone(u"Bridor"_s), bridor);
    EXPECT_EQ(bridor->Owner(), owner);
    ExpectSurfaceFollowsMapSet();
}

TEST_F(ZoneAuthoringTest, DrawZoneFillsTheGapADeletedZoneLeftSharingEveryBorderAroundIt)
{
    const std::vector<QPoint> bridorOutline = Zone(u"Bridor"_s)->PointArray();
    page->SelectZones({Zone(u"Bridor"_s)});
    f.Prompts().ConfirmAnswers.push_back(true);
    Use(u"actDeleteZone"_s);
    ASSERT_EQ(stack->count(), 1);
    const QByteArray deletedBytes = MapSetBytes(*document->MapSet());

    Use(u"actDrawZone"_s);
    ASSERT_EQ(page->ActiveTool(), &page->DrawZoneTool());
    f.Prompts().DialogAnswers.push_back([](QDialog *dialog) {
        Child<QLineEdit>(dialog, u"edtNewZoneName"_s)->setText(u"Norvale"_s);
        Child<QCheckBox>(dialog, u"cbNewZoneSea"_s)->setChecked(false);
        return true;
    });
    // Wider than the gap all round: the neighbours cut it back to the gap. The last corner
    // is a double click.
    for (const QPoint p : {QPoint(285, 75), QPoint(420, 75), QPoint(420, 200)})
        Click(p);
    QTest::mouseClick(view, Qt::LeftButton, {}, W({285, 200}));
    QTest::mouseDClick(view, Qt::LeftButton, {}, W({285, 200}));

    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->text(1), u"Draw zone Norvale"_s);
    EXPECT_TRUE(page->DrawZoneTool().Points().empty());
    TBraskZone *norvale = Zone(u"Norvale"_s);
    ASSERT_NE(norvale, nullptr);
    EXPECT_EQ(norvale->IsSea(), 0);
    EXPECT_EQ(norvale->Owner(), nullptr);
    for (const QPoint p : bridorOutline)
        EXPECT_NE(std::find(norvale->PointArray().begin(), norvale->PointArray().end(), p), norvale->PointArray().end())
            << p.x() << "," << p.y();
    EXPECT_TRUE(norvale->IsNeighbor(Zone(u"Raath"_s)));
    EXPECT_EQ(page->ZoneAt({350, 140}), norvale);
    EXPECT_EQ(page->ZoneAt({250, 140}), Zone(u"Raath"_s));
    EXPECT_EQ(Errors(), errorsBefore);
    ExpectSurfaceFollowsMapSet();

    stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), deletedBytes);
    EXPECT_EQ(Zone(u"Norvale"_s), nullptr);
    ExpectSurfaceFollowsMapSet();
    stack->redo();
    EXPECT_EQ(Zone(u"Norvale"_s), norvale);
    ExpectSurfaceFollowsMapSet();
}

TEST_F(ZoneAuthoringTest, ADrawnZoneThatOtherZonesCoverIsRefusedWithAMessage)
{
    Use(u"actDrawZone"_s);
    f.Prompts().DialogAnswers.push_back([](QDialog *dialog) {
        Child<QLineEdit>(dialog, u"edtNewZoneName"_s)->setText(u"Norvale"_s);
        return true;
    });
    for (const QPoint p : {QPoint(220, 110), QPoint(260, 110), QPoint(260, 150)})
        Click(p);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(stack->count(), 0);
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages.front().contains(u"Norvale"_s)) << f.Prompts().Messages.front().toStdString();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), fileBytes);
}

} // namespace
