#pragma once

#include "editor/ScenarioSnapshot.h"
#include "model/ScenarioCheck.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>
#include <utility>

class TProblemsWorker;
class TZoneGraph;

// What the check reads of a map: each zone's name, sea flag and neighbour text, and the links,
// in map order; no outlines or pictures. Made on the window thread from its zone graph and
// never changed after, so the checker's thread reads it without a lock. The texts are shared
// with the graph's zones rather than copied.
struct TCheckedMap
{
    struct TZoneBones
    {
        QString Name;
        quint8 Sea = 0;
        QString NeighborText;
    };

    QString MapSetFile; // as the document names it
    QList<TZoneBones> Zones;
    QList<std::pair<int, int>> Links;

    // `graph` may be null: a map without zones.
    static std::shared_ptr<const TCheckedMap> Of(const TZoneGraph *graph, const QString &mapSetFile);
    // Builds the zones of `graph` (which must be empty) from the description.
    void BuildGraph(TZoneGraph &graph) const;
};

// Runs the scenario check on the scenario as a snapshot holds it, on a thread of its own: the
// window thread only hands the snapshot and the map's description over. For each check the
// worker rebuilds the scenario from the snapshot on zones made from that description, runs the
// same check `brask-scen check` runs and lets its model go again. Requests made while a check
// runs are coalesced: the latest one is checked next.
class TProblemsChecker : public QObject
{
    Q_OBJECT
public:
    explicit TProblemsChecker(QObject *parent = nullptr);
    ~TProblemsChecker() override;

    // `scenarioFile` as the document names it (the working folder is the current folder). The
    // snapshot is handed over: the check reads its lines without copying them.
    void Check(TScenarioSnapshot snapshot, std::shared_ptr<const TCheckedMap> map, const QString &scenarioFile);
    // Lets requests waiting in the event loop go out, then waits until the last one has been
    // checked and its result delivered (for tests).
    bool WaitForIdle(int milliseconds = 30000);
    bool Busy() const { return m_pending > 0; }

Q_SIGNALS:
    void Checked(const QList<TScenarioProblem> &problems);

private:
    QThread m_thread;
    TProblemsWorker *m_worker = nullptr;
    int m_pending = 0;
};
