#include "editor/ProblemsChecker.h"

#include "map/MapSet.h"
#include "map/Zone.h"
#include "map/ZoneGraph.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/text/Errors.h"
#include "model/Nation.h"
#include "model/ScenarioSave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <memory>
#include <optional>
#include <vector>

std::shared_ptr<const TCheckedMap> TCheckedMap::Of(const TZoneGraph *graph, const QString &mapSetFile)
{
    auto map = std::make_shared<TCheckedMap>();
    map->MapSetFile = mapSetFile;
    if (!graph)
        return map;
    map->Zones.reserve(graph->ZoneCount());
    for (int i = 0; i < graph->ZoneCount(); ++i) {
        const TZone *zone = graph->Zones(i);
        map->Zones.append({zone->Name(), zone->IsSea(), zone->NeighborText()});
    }
    map->Links.reserve(graph->LinkCount());
    for (int i = 0; i < graph->LinkCount(); ++i)
        map->Links.append({graph->IndexOf(graph->Links(i).Zone1), graph->IndexOf(graph->Links(i).Zone2)});
    return map;
}

void TCheckedMap::BuildGraph(TZoneGraph &graph) const
{
    // Each zone is made from a line of its sea flag alone (";;sea;"), without an outline, and
    // then given the description's own name and neighbour text, which it shares rather than
    // copies.
    for (const TZoneBones &bones : Zones) {
        TZone *zone = graph.AddZoneLine(QStringLiteral(";;") + QString::number(bones.Sea) + QLatin1Char(';'));
        zone->SetName(bones.Name);
        graph.SetZoneNeighborText(zone, bones.NeighborText);
    }
    for (const auto &[a, b] : Links)
        graph.AddLink(a, b);
    graph.ResolveNeighbors();
}

TCheckedMapSet TCheckedMapSet::Of(std::shared_ptr<const TMapSet> set, const QString &file, const QString &folder,
                                  bool pictures)
{
    // The zone index is made here, on the window thread, so that the worker never fills in
    // what a const map set keeps for its look-ups.
    if (set)
        (void)set->ZoneCount();
    return {std::move(set), file, folder, pictures};
}

// Lives on the checker's thread. Each check builds its own engine and zone graph, so that
// nothing it touches is shared with the window thread, and frees them when it is done.
class TProblemsWorker : public QObject
{
    Q_OBJECT
public:
    void Request(TScenarioSnapshot snapshot, std::shared_ptr<const TCheckedMap> map, const QString &scenarioFile,
                 TCheckedMapSet mapSet)
    {
        std::optional<TJob> replaced;
        {
            const QMutexLocker lock(&m_mutex);
            // A map set the replaced request carried is the latest one handed over while this
            // request carries none; pictures asked for stay asked for.
            if (m_next && m_next->MapSet.Set) {
                if (!mapSet.Set)
                    mapSet = std::move(m_next->MapSet);
                else
                    mapSet.Pictures = mapSet.Pictures || m_next->MapSet.Pictures;
            }
            replaced.swap(m_next);
            m_next = TJob{std::move(snapshot), std::move(map), scenarioFile, std::move(mapSet)};
        }
        // The replaced request's copies go here, outside the lock.
        replaced.reset();
        QMetaObject::invokeMethod(this, &TProblemsWorker::RunLatest, Qt::QueuedConnection);
    }

Q_SIGNALS:
    void Done(const QList<TScenarioProblem> &problems, bool latest);
    void MapSetDone(const TMapSetCheckResult &result);

private:
    struct TJob
    {
        TScenarioSnapshot Snapshot;
        std::shared_ptr<const TCheckedMap> Map;
        QString ScenarioFile;
        TCheckedMapSet MapSet;
    };

    void RunLatest()
    {
        std::optional<TJob> job;
        {
            const QMutexLocker lock(&m_mutex);
            job.swap(m_next);
        }
        // An older request whose newer one has been run already.
        if (!job)
            return Q_EMIT Done({}, false);
        if (job->MapSet.Set) {
            Q_EMIT MapSetDone(CheckMapSetOf(job->MapSet));
            // The map set is let go before the scenario's model is built.
            job->MapSet.Set.reset();
        }
        QList<TScenarioProblem> problems;
        try {
            problems = CheckJob(*job);
        } catch (const EBraskError &error) {
            problems.append({job->ScenarioFile, 0, QString(), error.Message(), QStringLiteral("error"), QString(), -1, QString()});
        }
        // The snapshot goes with the job, before the result is handed over.
        job.reset();
        Q_EMIT Done(problems, true);
    }

    static TMapSetCheckResult CheckMapSetOf(const TCheckedMapSet &mapSet)
    {
        TMapSetCheckResult result{mapSet.File, mapSet.Pictures, {}};
        const TMapSetCheckParts parts = mapSet.Pictures ? TMapSetCheckParts::All : TMapSetCheckParts::AllButPictures;
        std::vector<TMapSetProblem> problems;
        try {
            problems = CheckMapSet(*mapSet.Set, mapSet.Folder, parts);
        } catch (const EBraskError &error) {
            problems.push_back({TMapSetProblemKind::Refused, 0, QString(), error.Message(), QStringLiteral("error"), {}});
        }
        result.Problems.reserve(qsizetype(problems.size()));
        for (TMapSetProblem &problem : problems)
            result.Problems.append(std::move(problem));
        return result;
    }

    QList<TScenarioProblem> CheckJob(TJob &job)
    {
        // The graph outlives the engine, whose zones it holds.
        TZoneGraph graph;
        TBraskEngine engine{TBraskEngine::TKeepProgramFormats()};
        graph.OnCreateZone = engine.ZoneFactory();
        engine.SetZoneSpriteSurface(&graph);
        engine.Loaded();
        const auto letGo = qScopeGuard([&engine] { engine.SetZoneSpriteSurface(nullptr); });
        job.Map->BuildGraph(graph);
        // The description has been built; its list goes unless the window still holds it.
        const QString mapSetFile = job.Map->MapSetFile;
        job.Map.reset();
        {
            // The research thresholds are the program's; the check does not look at them, and
            // the window thread owns them. The job's lines are read out of its bytes, which go
            // then; once the engine has them it holds the only list of them, which the check
            // lets go of when it has read them.
            QStringList lines = job.Snapshot.Lines.ToStringList();
            job.Snapshot.Lines = {};
            lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("ResearchGroups=")); });
            engine.ReadScenarioText(job.ScenarioFile.isEmpty() ? QStringLiteral("(new scenario)") : job.ScenarioFile,
                                    lines);
        }
        engine.ApplyZoneRecords();

        TScenarioSnapshot::TExtras &extras = job.Snapshot.Extras;
        ApplySnapshotExtras(extras, engine, engine.Reinforcements);
        // The engine holds the reinforcements now.
        extras.Reinforcements = {};

        TScenarioSaveSet set;
        set.ScenarioFile = engine.ScenarioFile();
        set.MapSetFile = mapSetFile;
        set.Alliances = engine.Alliances();
        for (int i = 0; i < engine.NationCount(); ++i)
            set.Nations << engine.Nations(i);
        for (const std::unique_ptr<TRandomEvent> &event : engine.RandomEvents)
            set.RandomEvents << event.get();
        for (const std::unique_ptr<TVictoryCondition> &condition : engine.VictoryConditions)
            set.VictoryConditions << condition.get();
        // A reinforcement whose nation is gone has no text, and the check could not encode the
        // scenario at all: it is reported here, about its own record, and left out of the rest.
        QList<TScenarioProblem> problems;
        std::vector<int> positions;
        for (int i = 0; i < int(engine.Reinforcements.Count()); ++i) {
            TReinforcement *reinforcement = engine.Reinforcements[i];
            if (reinforcement->Nation()) {
                set.Reinforcements << reinforcement;
                positions.push_back(i);
                continue;
            }
            problems.append({set.ScenarioFile, 0, QStringLiteral("Reinforcement nation"),
                             QStringLiteral("the reinforcement at %1 on impulse %2 has no nation (a save would refuse this)")
                                 .arg(reinforcement->ZoneName)
                                 .arg(reinforcement->Impulse),
                             QStringLiteral("error"), QStringLiteral("Reinforcement"), i, QString()});
        }
        set.ResearchCells = extras.ResearchCells;
        set.WrapsHorizontally = engine.WrapsHorizontally();
        set.WrapsVertically = engine.WrapsVertically();
        QList<TScenarioProblem> checked = CheckScenario(engine, set, TCheckedLines::LetGo);
        for (TScenarioProblem &problem : checked)
            if (problem.RecordKind == QLatin1String("Reinforcement") && problem.RecordIndex >= 0
                && problem.RecordIndex < int(positions.size()))
                problem.RecordIndex = positions[size_t(problem.RecordIndex)];
        return problems + checked;
    }

    QMutex m_mutex;
    std::optional<TJob> m_next;
};

TProblemsChecker::TProblemsChecker(QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("ProblemsChecker"));
    m_worker = new TProblemsWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &TProblemsWorker::Done, this, [this](const QList<TScenarioProblem> &problems, bool latest) {
        --m_pending;
        if (latest)
            Q_EMIT Checked(problems);
    });
    connect(m_worker, &TProblemsWorker::MapSetDone, this, &TProblemsChecker::MapSetChecked);
    m_thread.start(QThread::LowPriority);
}

TProblemsChecker::~TProblemsChecker()
{
    // A running check is not interrupted: quit takes effect once it returns, and wait holds the
    // destructor until then.
    m_thread.quit();
    m_thread.wait();
}

void TProblemsChecker::Check(TScenarioSnapshot snapshot, std::shared_ptr<const TCheckedMap> map,
                             const QString &scenarioFile, TCheckedMapSet mapSet)
{
    ++m_pending;
    m_worker->Request(std::move(snapshot), std::move(map), scenarioFile, std::move(mapSet));
}

bool TProblemsChecker::WaitForIdle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // A request may still wait for the event loop to send it.
    QCoreApplication::processEvents();
    // Done arrives through this thread's event loop, so waiting without processing events would
    // never see m_pending fall.
    while (m_pending > 0 && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_pending == 0;
}

#include "ProblemsChecker.moc"
