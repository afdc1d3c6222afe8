#include "editor/ProblemsChecker.h"

#include "map/MapSetFile.h"
#include "map/ZoneGraph.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/text/Errors.h"
#include "model/Nation.h"
#include "model/ScenarioSave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <memory>
#include <optional>
#include <vector>

// Lives on the checker's thread: its own engine and zone graph, so that nothing it touches is
// shared with the window thread.
class TProblemsWorker : public QObject
{
    Q_OBJECT
public:
    ~TProblemsWorker() override
    {
        if (m_engine)
            m_engine->SetZoneSpriteSurface(nullptr);
        m_graph.reset();
    }

    void Request(const TScenarioSnapshot &snapshot, const QString &mapSetFile, const QString &scenarioFile)
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_next = TJob{snapshot, mapSetFile, scenarioFile};
        }
        QMetaObject::invokeMethod(this, &TProblemsWorker::RunLatest, Qt::QueuedConnection);
    }

Q_SIGNALS:
    void Done(const QList<TScenarioProblem> &problems, bool latest);

private:
    struct TJob
    {
        TScenarioSnapshot Snapshot;
        QString MapSetFile;
        QString ScenarioFile;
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
        QList<TScenarioProblem> problems;
        try {
            problems = CheckJob(*job);
        } catch (const EBraskError &error) {
            problems.append({job->ScenarioFile, 0, QString(), error.Message(), QStringLiteral("error"), QString(), -1, QString()});
        }
        Q_EMIT Done(problems, true);
    }

    QList<TScenarioProblem> CheckJob(const TJob &job)
    {
        if (!m_engine) {
            m_engine = std::make_unique<TBraskEngine>(TBraskEngine::TKeepProgramFormats());
            m_graph = std::make_unique<TZoneGraph>();
            m_graph->OnCreateZone = m_engine->ZoneFactory();
            m_engine->SetZoneSpriteSurface(m_graph.get());
            m_engine->Loaded();
        }
        const QString mapSet = QFileInfo(job.MapSetFile).fileName();
        if (mapSet != m_mapSet) {
            m_mapSet.clear();
            m_engine->Reset();
            m_graph->ClearGraph();
            if (!job.MapSetFile.isEmpty() && QFileInfo(job.MapSetFile).isFile())
                LoadMapSetGraph(*m_graph, job.MapSetFile);
            m_mapSet = mapSet;
        }
        // The research thresholds are the program's; the check does not look at them, and the
        // window thread owns them.
        QStringList lines = job.Snapshot.Lines;
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("ResearchGroups=")); });
        m_engine->ReadScenarioText(job.ScenarioFile.isEmpty() ? QStringLiteral("(new scenario)") : job.ScenarioFile, lines);
        m_engine->ApplyZoneRecords();

        const TScenarioSnapshot::TExtras &extras = job.Snapshot.Extras;
        ApplySnapshotExtras(extras, *m_engine, m_engine->Reinforcements);

        TScenarioSaveSet set;
        set.ScenarioFile = m_engine->ScenarioFile();
        set.MapSetFile = job.MapSetFile;
        set.Alliances = m_engine->Alliances();
        for (int i = 0; i < m_engine->NationCount(); ++i)
            set.Nations << m_engine->Nations(i);
        for (const std::unique_ptr<TRandomEvent> &event : m_engine->RandomEvents)
            set.RandomEvents << event.get();
        for (const std::unique_ptr<TVictoryCondition> &condition : m_engine->VictoryConditions)
            set.VictoryConditions << condition.get();
        // A reinforcement whose nation is gone has no text, and the check could not encode the
        // scenario at all: it is reported here, about its own record, and left out of the rest.
        QList<TScenarioProblem> problems;
        std::vector<int> positions;
        for (int i = 0; i < int(m_engine->Reinforcements.Count()); ++i) {
            TReinforcement *reinforcement = m_engine->Reinforcements[i];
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
        set.WrapsHorizontally = m_engine->WrapsHorizontally();
        set.WrapsVertically = m_engine->WrapsVertically();
        QList<TScenarioProblem> checked = CheckScenario(*m_engine, set);
        for (TScenarioProblem &problem : checked)
            if (problem.RecordKind == QLatin1String("Reinforcement") && problem.RecordIndex >= 0
                && problem.RecordIndex < int(positions.size()))
                problem.RecordIndex = positions[size_t(problem.RecordIndex)];
        return problems + checked;
    }

    QMutex m_mutex;
    std::optional<TJob> m_next;
    std::unique_ptr<TBraskEngine> m_engine;
    std::unique_ptr<TZoneGraph> m_graph;
    QString m_mapSet;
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
    m_thread.start(QThread::LowPriority);
}

TProblemsChecker::~TProblemsChecker()
{
    m_thread.quit();
    m_thread.wait();
}

void TProblemsChecker::Check(const TScenarioSnapshot &snapshot, const QString &mapSetFile, const QString &scenarioFile)
{
    ++m_pending;
    m_worker->Request(snapshot, mapSetFile, scenarioFile);
}

bool TProblemsChecker::WaitForIdle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // A request may still wait for the event loop to send it.
    QCoreApplication::processEvents();
    while (m_pending > 0 && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_pending == 0;
}

#include "ProblemsChecker.moc"
