#pragma once

#include "editor/ScenarioSnapshot.h"
#include "map/MapSetCheck.h"
#include "model/ScenarioCheck.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>
#include <utility>

class TMapSet;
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

// The map set to check beside the scenario: the document's own, shared and never changed
// while it is held (an edit meanwhile goes to a copy of the document's), the folder its
// pictures are read from and the file name its problems name. `Pictures` asks for the bitmap
// and element lines to be checked too, which reads the picture files; without it only the
// other lines are.
struct TCheckedMapSet
{
    std::shared_ptr<const TMapSet> Set;
    QString File;
    QString Folder;
    bool Pictures = false;

    // Holds `set` as it stands, its zone index made: the check reads every line of it.
    static TCheckedMapSet Of(std::shared_ptr<const TMapSet> set, const QString &file, const QString &folder,
                             bool pictures);
};

// What a map set check found: the problems of the lines it checked, and whether the pictures
// were among them (when not, the pictures' problems found before still stand).
struct TMapSetCheckResult
{
    QString File;
    bool Pictures = false;
    QList<TMapSetProblem> Problems;
};

// Runs the scenario check on the scenario as a snapshot holds it, on a thread of its own: the
// window thread only hands the snapshot and the map's description over. For each check the
// worker rebuilds the scenario from the snapshot on zones made from that description, runs the
// same check `brask-scen check` runs and lets its model go again. A request may carry a map
// set, which is checked first and reported on its own. Requests made while a check runs are
// coalesced: the latest one is checked next, with the latest map set handed over until then
// (and its pictures, when any request between asked for them).
class TProblemsChecker : public QObject
{
    Q_OBJECT
public:
    explicit TProblemsChecker(QObject *parent = nullptr);
    ~TProblemsChecker() override;

    // `scenarioFile` as the document names it (the working folder is the current folder). The
    // snapshot is handed over: the check reads its lines out of it and lets it go.
    void Check(TScenarioSnapshot snapshot, std::shared_ptr<const TCheckedMap> map, const QString &scenarioFile,
               TCheckedMapSet mapSet = {});
    // Lets requests waiting in the event loop go out, then waits until the last one has been
    // checked and its result delivered (for tests).
    bool WaitForIdle(int milliseconds = 30000);
    bool Busy() const { return m_pending > 0; }

Q_SIGNALS:
    void Checked(const QList<TScenarioProblem> &problems);
    // The map set of a request was checked (before its scenario).
    void MapSetChecked(const TMapSetCheckResult &result);

private:
    QThread m_thread;
    TProblemsWorker *m_worker = nullptr;
    int m_pending = 0;
};
