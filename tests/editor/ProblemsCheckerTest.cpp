// The Problems checker's worker: the description of the map it is handed, and checks made one
// after another, each on a model of its own.

#include "EditorTestSupport.h"

#include "editor/ProblemsChecker.h"
#include "editor/ScenarioDocument.h"
#include "map/MapSet.h"
#include "map/Zone.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::vector<int> NeighborPositions(const TZoneGraph &graph, const TZone *zone)
{
    std::vector<int> positions;
    for (const TZone *neighbor : zone->NeighborList())
        positions.push_back(graph.IndexOf(neighbor));
    std::sort(positions.begin(), positions.end());
    return positions;
}

// The warnings about reinforcement zones among what a check found.
QStringList ZoneWarnings(const QList<TScenarioProblem> &problems)
{
    QStringList found;
    for (const TScenarioProblem &problem : problems)
        if (problem.Field == u"Reinforcement zone"_s)
            found << problem.Text();
    return found;
}

TEST(CheckedMap, GivesTheCheckTheZonesNamesSeaFlagsNeighboursAndLinks)
{
    TEditorFixture f;
    f.LoadSample();
    const TZoneSpriteSurface &surface = *f.Frm().Document().Surface();
    ASSERT_GT(surface.ZoneCount(), 10);
    ASSERT_GT(surface.LinkCount(), 0);
    const std::shared_ptr<const TCheckedMap> map = TCheckedMap::Of(&surface, surface.MapSetFile());
    EXPECT_EQ(map->MapSetFile, surface.MapSetFile());

    TZoneGraph graph;
    map->BuildGraph(graph);
    ASSERT_EQ(graph.ZoneCount(), surface.ZoneCount());
    bool seaSeen = false;
    bool coastSeen = false;
    for (int i = 0; i < surface.ZoneCount(); ++i) {
        const TZone *from = surface.Zones(i);
        const TZone *built = graph.Zones(i);
        SCOPED_TRACE(from->Name().toStdString());
        EXPECT_EQ(built->Name(), from->Name());
        EXPECT_EQ(built->IsSea(), from->IsSea());
        EXPECT_EQ(NeighborPositions(graph, built), NeighborPositions(surface, from));
        EXPECT_EQ(built->IsCoastal(), from->IsCoastal());
        EXPECT_EQ(graph.ZoneIndexByName(from->Name()), surface.ZoneIndexByName(from->Name()));
        // Nothing of the outline is carried over.
        EXPECT_EQ(built->PointCount(), 0);
        seaSeen = seaSeen || from->IsSea() != 0;
        coastSeen = coastSeen || (from->IsSea() == 0 && from->IsCoastal());
    }
    EXPECT_TRUE(seaSeen && coastSeen) << "the sample map should have sea and coastal zones";
    ASSERT_EQ(graph.LinkCount(), surface.LinkCount());
    for (int i = 0; i < surface.LinkCount(); ++i) {
        EXPECT_EQ(graph.IndexOf(graph.Links(i).Zone1), surface.IndexOf(surface.Links(i).Zone1));
        EXPECT_EQ(graph.IndexOf(graph.Links(i).Zone2), surface.IndexOf(surface.Links(i).Zone2));
    }

    // A scenario without a map: no zones.
    EXPECT_TRUE(TCheckedMap::Of(nullptr, QString())->Zones.isEmpty());
}

TEST(ProblemsChecker, ChecksEachRequestOnTheMapItIsHandedAndNothingLeftFromTheOneBefore)
{
    TEditorFixture f;
    f.LoadSample();
    TScenarioDocument &doc = f.Frm().Document();
    ASSERT_GT(doc.Reinforcements.Count(), 0);
    doc.Reinforcements[0]->ZoneName = u"Atlantis"_s;
    const TZoneSpriteSurface *surface = f.Frm().Document().Surface();
    const std::shared_ptr<const TCheckedMap> map = TCheckedMap::Of(surface, surface->MapSetFile());
    const std::shared_ptr<const TCheckedMap> noMap = TCheckedMap::Of(nullptr, surface->MapSetFile());

    TProblemsChecker checker;
    QList<QList<TScenarioProblem>> results;
    QObject::connect(&checker, &TProblemsChecker::Checked,
                     [&](const QList<TScenarioProblem> &problems) { results << problems; });
    // On a map without zones a reinforcement's zone is not looked up; on the map it is, every time.
    const std::shared_ptr<const TCheckedMap> order[] = {map, noMap, map, map};
    for (const std::shared_ptr<const TCheckedMap> &each : order) {
        checker.Check(doc.Capture(), each, doc.ScenarioFileName());
        ASSERT_TRUE(checker.WaitForIdle());
    }
    ASSERT_EQ(results.size(), 4);
    const QStringList warned = ZoneWarnings(results[0]);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].contains(u"\"Atlantis\" names no zone"_s)) << warned[0].toStdString();
    EXPECT_TRUE(ZoneWarnings(results[1]).isEmpty());
    EXPECT_EQ(ZoneWarnings(results[2]), warned);
    // The same request on the same map gives the same problems.
    ASSERT_EQ(results[3].size(), results[2].size());
    for (qsizetype i = 0; i < results[2].size(); ++i)
        EXPECT_EQ(results[3][i].Text(), results[2][i].Text());
}

// A map set handed with a request is checked once whatever the requests after it carry: a later
// request without one checks the one handed last, and pictures asked for by a request that a
// later one replaced are still read.
TEST(ProblemsChecker, ChecksTheLastMapSetHandedOverAndItsPicturesWhenAnyRequestAskedForThem)
{
    TEditorFixture f;
    f.LoadSample();
    TScenarioDocument &doc = f.Frm().Document();
    const TZoneSpriteSurface *surface = doc.Surface();
    const std::shared_ptr<const TCheckedMap> map = TCheckedMap::Of(surface, surface->MapSetFile());
    QFile file(f.Path(u"Aurelia.mapset"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const TMapSet before = TMapSet::Parse(bytes);
    // The set handed last has lost the link of the first two zones, and both name a picture
    // that is not there.
    TMapSet withMissing = TMapSet::Parse(QByteArray(bytes).replace("AureliaB2.bmp", "Missing.bmp"));
    TMapSet last = TMapSet::Parse(QByteArray(bytes).replace("AureliaB2.bmp", "Missing.bmp").replace("Link=0,1\r\n", ""));
    ASSERT_NE(MapSetBytes(last), MapSetBytes(withMissing));

    TProblemsChecker checker;
    std::vector<TMapSetCheckResult> results;
    QObject::connect(&checker, &TProblemsChecker::MapSetChecked,
                     [&](const TMapSetCheckResult &result) { results.push_back(result); });
    for (int round = 0; round < 5; ++round) {
        results.clear();
        checker.Check(doc.Capture(), map, doc.ScenarioFileName(),
                      TCheckedMapSet::Of(std::make_shared<const TMapSet>(withMissing), u"Aurelia.mapset"_s, f.Folder(), true));
        checker.Check(doc.Capture(), map, doc.ScenarioFileName(),
                      TCheckedMapSet::Of(std::make_shared<const TMapSet>(last), u"Aurelia.mapset"_s, f.Folder(), false));
        checker.Check(doc.Capture(), map, doc.ScenarioFileName());
        ASSERT_TRUE(checker.WaitForIdle());
        ASSERT_FALSE(results.empty());
        ASSERT_LE(results.size(), 2u);
        // The last result is of the last map set: its unlinked pair.
        const QList<TMapSetProblem> &problems = results.back().Problems;
        EXPECT_TRUE(std::any_of(problems.cbegin(), problems.cend(), [](const TMapSetProblem &p) {
            return p.Kind == TMapSetProblemKind::Unlinked;
        }));
        // The pictures were read by one of the checks, and found the missing one.
        const auto pictures = std::find_if(results.cbegin(), results.cend(),
                                           [](const TMapSetCheckResult &r) { return r.Pictures; });
        ASSERT_NE(pictures, results.cend());
        EXPECT_TRUE(std::any_of(pictures->Problems.cbegin(), pictures->Problems.cend(), [](const TMapSetProblem &p) {
            return p.Kind == TMapSetProblemKind::Bitmap && p.Message.contains(u"Missing.bmp"_s);
        }));
    }
    // The map set as read: nothing.
    results.clear();
    checker.Check(doc.Capture(), map, doc.ScenarioFileName(), TCheckedMapSet::Of(std::make_shared<const TMapSet>(before), u"Aurelia.mapset"_s, f.Folder(), true));
    ASSERT_TRUE(checker.WaitForIdle());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Problems.isEmpty());
}

} // namespace
