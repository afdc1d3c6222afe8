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
#include "model/ScenarioCheck.h"
#include "model/ScenarioSave.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// In the sample map Raath (197,83 295,87 310,189 192,191) lies beside Bridor, whose border
// runs from (295,87) to (310,189); this line cuts Raath across from its west border to it.
const QPoint kCutFrom(180, 140);
const QPoint kCutTo(320, 140);

class ZoneAuthoringTest : public TShownMapPageTest
{
protected:
    void SetUp() override
    {
        TShownMapPageTest::SetUp();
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

// A zone edit and what the scenario's records hold after it. The sample's Raath is the
// capital of the first nation and has a reinforcement; Bridor defends its border with Raath
// (value 1) and the second random event strikes at Bridor.
struct TZoneEditCase
{
    const char *Name;
    // Border defences put in before the edit: the zone, its neighbour, the value.
    std::vector<std::tuple<const char16_t *, const char16_t *, int>> Borders;
    std::function<void(class ZoneRecordsFollowTest &)> Edit;
    // The records after the edit, looked up by name (also after a reload).
    std::function<void(class ZoneRecordsFollowTest &)> ExpectAfter;
    // Text the message shown after the edit holds; none when no message is expected.
    std::vector<const char16_t *> Told;
};

class ZoneRecordsFollowTest : public ZoneAuthoringTest, public testing::WithParamInterface<TZoneEditCase>
{
public:
    using ZoneAuthoringTest::document;
    using ZoneAuthoringTest::f;
    using ZoneAuthoringTest::page;
    using ZoneAuthoringTest::Use;
    using ZoneAuthoringTest::Zone;
    int Defense(const char16_t *zone, const char16_t *neighbor)
    {
        TBraskZone *a = Zone(QString::fromUtf16(zone)), *b = Zone(QString::fromUtf16(neighbor));
        return a && b ? a->BorderDefense(b) : -1;
    }
    // Every line a save would write: zone records (border entries by map position), nations,
    // events, victory conditions and reinforcements.
    QStringList Records() { return EncodeScenarioLines(document->Engine(), document->SaveSet()); }
    QStringList Problems()
    {
        QStringList texts;
        for (const TScenarioProblem &problem : CheckScenario(document->Engine(), document->SaveSet()))
            texts << problem.Field + u": "_s + problem.Message;
        return texts;
    }
    QStringList LoadProblems()
    {
        QStringList texts;
        for (const TScenarioProblem &problem : document->LoadProblems())
            texts << problem.Field + u": "_s + problem.Message;
        return texts;
    }
    TNation *FirstNation() { return document->Engine().Nations(0); }
    const TRandomEvent &Event(int i) { return *document->RandomEvents[i]; }
    const TReinforcement &Reinforcement(int i) { return *document->Reinforcements[i]; }
};

TEST_P(ZoneRecordsFollowTest, TheRecordsFollowTheEditItsUndoAndRedoAndASaveAndReloadGiveThemBack)
{
    const TZoneEditCase &c = GetParam();
    for (const auto &[zone, neighbor, value] : c.Borders)
        Zone(QString::fromUtf16(zone))->SetBorderDefense(Zone(QString::fromUtf16(neighbor)), value);
    const QStringList before = Records();
    const QStringList problemsBefore = Problems();
    ASSERT_TRUE(f.Prompts().Messages.isEmpty());

    c.Edit(*this);
    ASSERT_EQ(stack->count(), 1) << "one command";
    c.ExpectAfter(*this);
    const QStringList after = Records();
    const QStringList problemsAfter = Problems();
    if (c.Told.empty()) {
        EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u" | "_s).toStdString();
    } else {
        ASSERT_EQ(f.Prompts().Messages.size(), 1);
        for (const char16_t *text : c.Told)
            EXPECT_TRUE(f.Prompts().Messages.back().contains(QString::fromUtf16(text)))
                << f.Prompts().Messages.back().toStdString();
    }

    stack->undo();
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(Problems(), problemsBefore);
    EXPECT_EQ(FirstNation()->Capital(), Zone(u"Raath"_s));
    stack->redo();
    EXPECT_EQ(Records(), after);
    c.ExpectAfter(*this);

    // Saved (the map set first) and read afresh: the same records, and the load finds
    // nothing but what the Problems list showed before the save.
    f.Prompts().ConfirmAnswers.push_back(true);
    f.Frm().mniSaveClick();
    EXPECT_FALSE(document->IsMapSetModified());
    document->ForgetMapSetFile();
    document->Load(document->ScenarioFileName());
    EXPECT_EQ(document->Engine().ZoneCount(), surface->ZoneCount());
    EXPECT_EQ(Records(), after);
    EXPECT_EQ(LoadProblems(), problemsAfter);
    c.ExpectAfter(*this);
}

const TZoneEditCase kZoneEditCases[] = {
    {"Delete",
     {{u"Coreth", u"Raath", 4}},
     [](ZoneRecordsFollowTest &t) {
         t.page->SelectZones({t.Zone(u"Raath"_s)});
         t.f.Prompts().ConfirmAnswers.push_back(true);
         t.Use(u"actDeleteZone"_s);
     },
     [](ZoneRecordsFollowTest &t) {
         EXPECT_EQ(t.Zone(u"Raath"_s), nullptr);
         // No entry points at the zone that went; the capital went with it.
         EXPECT_EQ(t.Zone(u"Bridor"_s)->BorderCount(), 0);
         EXPECT_EQ(t.Zone(u"Coreth"_s)->BorderCount(), 0);
         EXPECT_EQ(t.FirstNation()->Capital(), nullptr);
         // The reinforcement keeps its zone's name, and the Problems list shows it.
         EXPECT_EQ(t.Reinforcement(0).ZoneName, u"Raath"_s);
         EXPECT_TRUE(t.Problems().contains(u"Reinforcement zone: \"Raath\" names no zone"_s))
             << t.Problems().join(u" | "_s).toStdString();
     },
     {u"Bridor toward Raath (1)", u"Coreth toward Raath (4)", u"reinforcement \"To ", u"at Raath on Impulse 4\""}},
    {"Merge",
     {{u"Lunar", u"Bridor", 2}, {u"Bridor", u"Pelmark", 3}, {u"Coreth", u"Raath", 5}, {u"Raath", u"Bridor", 6}},
     [](ZoneRecordsFollowTest &t) {
         t.page->SelectZones({t.Zone(u"Raath"_s), t.Zone(u"Bridor"_s)});
         t.Use(u"actMergeZones"_s);
     },
     [](ZoneRecordsFollowTest &t) {
         EXPECT_EQ(t.Zone(u"Bridor"_s), nullptr);
         // Raath defends what Bridor defended toward the outside; its border with Bridor is gone.
         TBraskZone *raath = t.Zone(u"Raath"_s);
         EXPECT_EQ(raath->BorderCount(), 1);
         EXPECT_EQ(t.Defense(u"Raath", u"Pelmark"), 3);
         EXPECT_EQ(t.Zone(u"Lunar"_s)->BorderCount(), 1);
         EXPECT_EQ(t.Defense(u"Lunar", u"Raath"), 2);
         EXPECT_EQ(t.Defense(u"Coreth", u"Raath"), 5);
         EXPECT_EQ(t.Event(1).LocationTarget, u"Raath"_s);
         EXPECT_EQ(t.FirstNation()->Capital(), raath);
         EXPECT_TRUE(t.Problems().isEmpty()) << t.Problems().join(u" | "_s).toStdString();
     },
     {u"Bridor (owner", u"Bridor toward Raath (1)", u"Raath toward Bridor (6)", u"now name Raath: random event \"Event 2\""}},
    {"MergeAwayACapital",
     {},
     [](ZoneRecordsFollowTest &t) {
         t.page->SelectZones({t.Zone(u"Bridor"_s), t.Zone(u"Raath"_s)});
         t.Use(u"actMergeZones"_s);
     },
     [](ZoneRecordsFollowTest &t) {
         EXPECT_EQ(t.Zone(u"Raath"_s), nullptr);
         // Raath's record went, its capital flag with it: the nation has no capital, as a
         // load of the saved file gives; the reinforcement arrives in the zone that stays.
         EXPECT_EQ(t.FirstNation()->Capital(), nullptr);
         EXPECT_EQ(t.Zone(u"Bridor"_s)->BorderCount(), 0);
         EXPECT_EQ(t.Reinforcement(0).ZoneName, u"Bridor"_s);
         EXPECT_EQ(t.Event(1).LocationTarget, u"Bridor"_s);
     },
     {u"Raath (owner", u"a capital", u"Bridor toward Raath (1)", u"now name Bridor: reinforcement \"To "}},
    {"Split",
     {{u"Coreth", u"Raath", 4}, {u"Raath", u"Coreth", 6}, {u"Raath", u"Bridor", 7}},
     [](ZoneRecordsFollowTest &t) {
         ASSERT_TRUE(t.document->SplitZone(t.Zone(u"Raath"_s), kCutFrom, kCutTo, u"Lower Raath"_s));
     },
     [](ZoneRecordsFollowTest &t) {
         // Coreth borders only the lower part now: the defences between them are its; Bridor
         // borders both, and the part that keeps the name keeps them.
         EXPECT_EQ(t.Defense(u"Coreth", u"Lower Raath"), 4);
         EXPECT_EQ(t.Defense(u"Coreth", u"Raath"), 0);
         EXPECT_EQ(t.Defense(u"Lower Raath", u"Coreth"), 6);
         EXPECT_EQ(t.Zone(u"Lower Raath"_s)->BorderCount(), 1);
         EXPECT_EQ(t.Zone(u"Raath"_s)->BorderCount(), 1);
         EXPECT_EQ(t.Defense(u"Raath", u"Bridor"), 7);
         EXPECT_EQ(t.Defense(u"Bridor", u"Raath"), 1);
         EXPECT_EQ(t.Reinforcement(0).ZoneName, u"Raath"_s);
         EXPECT_EQ(t.FirstNation()->Capital(), t.Zone(u"Raath"_s));
     },
     {}},
    {"Rename",
     {{u"Raath", u"Bridor", 7}},
     [](ZoneRecordsFollowTest &t) {
         ASSERT_TRUE(t.document->SetZoneProperties(t.Zone(u"Bridor"_s), u"Bridmark"_s, false));
     },
     [](ZoneRecordsFollowTest &t) {
         EXPECT_EQ(t.Zone(u"Bridor"_s), nullptr);
         EXPECT_EQ(t.Defense(u"Raath", u"Bridmark"), 7);
         EXPECT_EQ(t.Defense(u"Bridmark", u"Raath"), 1);
         EXPECT_EQ(t.Event(1).LocationTarget, u"Bridmark"_s);
         EXPECT_TRUE(t.Problems().isEmpty()) << t.Problems().join(u" | "_s).toStdString();
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(ZoneEdits, ZoneRecordsFollowTest, testing::ValuesIn(kZoneEditCases),
                         [](const testing::TestParamInfo<TZoneEditCase> &param) { return std::string(param.param.Name); });

} // namespace
