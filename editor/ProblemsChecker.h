#pragma once

#include "editor/ScenarioSnapshot.h"
#include "model/ScenarioCheck.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

class TProblemsWorker;

// Runs the scenario check on the scenario as a snapshot holds it, on a thread of its own: the
// window thread only hands the snapshot over. The worker rebuilds the scenario from the
// snapshot on its own copy of the map's zone graph and runs the same check `brask-scen check`
// runs. Requests made while a check runs are coalesced: the latest one is checked next.
class TProblemsChecker : public QObject
{
    Q_OBJECT
public:
    explicit TProblemsChecker(QObject *parent = nullptr);
    ~TProblemsChecker() override;

    // `mapSetFile` and `scenarioFile` as the document names them (the working folder is the
    // current folder).
    void Check(const TScenarioSnapshot &snapshot, const QString &mapSetFile, const QString &scenarioFile);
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
