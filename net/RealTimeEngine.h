#pragma once

#include "model/ChangeSink.h"
#include "net/TesselConnection.h"
#include "net/TesselUser.h"
#include "net/TesselUtils.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <memory>

class TRealTimeEngine;

// The worker of a real-time engine: paces the impulses. Every step that touches the engine
// runs on the main thread while this thread waits; this thread itself only sleeps and measures
// time.
class TActionThread : public TSyncThread
{
    Q_OBJECT
public:
    explicit TActionThread(TRealTimeEngine *engine);
    ~TActionThread() override { Stop(); }

    TRealTimeEngine *const Engine;
    QString OwnMessage; // this impulse's "ORDERS" message
    bool Done = false;
    bool OrdersAdded = false;
    bool OrdersSent = false;
    qint64 StartTime = 0; // millisecond tick at the start of the impulse
    qint64 SleepTime = 0; // milliseconds left of the impulse after processing

    // The steps of an impulse, each run on the main thread in this order (WaitStep until
    // Done). Public so that a driver (the fuzzing harness) can run impulses by hand on a
    // worker that was never started.
    void PrepareOwnMessage();
    // Also hands departed players to OnUserRemoved, so no one waits for a player that left.
    void WaitStep();
    void DropStaleOrders();
    void Process();
    void HandleDepartedPlayers();

protected:
    void run() override;

private:
    void ProcessAsHost();
    void ProcessAsPlayer();
};

// Runs a game in lock-step impulses among the users of a session subject, or for one local
// player without a connection. Each impulse every player sends its orders to the host (the
// subject's first user); the host hands each order to the application, which turns it into
// state changes (AddChange), and sends the impulse's changes to the others, who apply them.
//
// Wire messages, sent as session data: "ORDERS|" name "|" impulse "|" orders and
// "CHANGES|" impulse "|" changes, orders and changes each followed by OrderDelimiter.
class TRealTimeEngine : public TChangeSink
{
    Q_OBJECT
    friend class TActionThread;

public:
    using TUserList = QList<std::shared_ptr<TTesselUser>>;

    explicit TRealTimeEngine(QObject *parent = nullptr);
    ~TRealTimeEngine() override;

    // Current impulse; can be set only while inactive.
    qint32 Impulse() const { return m_impulse; }
    void SetImpulse(qint32 value);
    // Least length of an impulse in milliseconds.
    qint32 Interval() const { return m_interval; }
    void SetInterval(qint32 value) { m_interval = value; }
    QChar OrderDelimiter() const { return m_orderDelimiter; }
    void SetOrderDelimiter(QChar value) { m_orderDelimiter = value; }
    // The session connection; none for a solo game. The engine takes over the connection's
    // data messages and passes on those that are not its own to the handler that was installed
    // before (so install that one first).
    TTesselConnection *TesselConnection() const { return m_connection; }
    void SetTesselConnection(TTesselConnection *value);

    // Per-impulse events; Sender is the worker thread object, and they run on the main thread.
    TNotifyEvent AfterProcess;
    TNotifyEvent BeforeProcess;
    TStringFromEvent OnCollectOrders; // host only: one order and its player's name
    TNotifyEvent OnProcessOrders;     // host only: every order of the impulse was collected
    TStringEvent OnProcessStateChange; // others: one change received from the host
    TUserEvent OnUserRemoved;
    // Sender is the engine.
    TUserEvent OnSoloUserInfo; // a solo game starts: fill in the solo user
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    bool Active() const { return m_active; }
    void SetActive(bool value);
    bool Paused() const { return m_paused; }
    void SetPaused(bool value) { m_paused = value; }

    // The local player's orders of the current impulse, each followed by OrderDelimiter.
    const QString &Orders() const { return m_orders; }
    void SetOrders(const QString &value) { m_orders = value; }
    void AddOrder(const QString &order) { m_orders += order + m_orderDelimiter; }
    // On the host the current impulse's changes, elsewhere the last "CHANGES" message.
    const QString &Changes() const { return m_changes; }
    const QStringList &ReceivedOrders() const { return m_receivedOrders; }
    const TUserList &Players() const { return m_players; }
    // Players that left; the worker hands them to OnUserRemoved while it waits for orders or
    // changes and at the end of an impulse, and waits for them no longer.
    TUserList &RemovedUsers() { return m_removedUsers; }
    const std::shared_ptr<TTesselUser> &SoloUser() const { return m_soloUser; }
    TActionThread *Worker() const { return m_worker.get(); }

    bool IsHost() const;
    QString LocalPlayerName() const;

    // Host only: appends one change of this impulse. Elsewhere nothing.
    void AddChange(const QString &text) override;
    // Whether change reports are wanted: the active host.
    bool AcceptsChanges() const override { return m_active && IsHost(); }

    // Handles one data message of the connection (installed as its OnDataReceived).
    void HandleData(QObject *sender, const QString &text, const QString &id);

private:
    // Keeps an "ORDERS" message of player `id`, within the caps.
    void StoreOrders(const QString &text, const QString &id);
    bool EveryPlayerHasOrders() const;
    // The player name and the impulse of an "ORDERS" message.
    static QStringView OrdersPlayer(QStringView message);
    static bool OrdersImpulse(QStringView message, qint32 &impulse);
    void ReleaseConnection();

    qint32 m_impulse = 0;
    qint32 m_interval = 0;
    QChar m_orderDelimiter = u'~';
    QPointer<TTesselConnection> m_connection;
    TStringFromEvent m_previousDataHandler;
    bool m_active = false;
    std::atomic<bool> m_paused = false;
    QString m_orders;
    QString m_changes;
    QStringList m_receivedOrders;
    TUserList m_players;
    TUserList m_removedUsers;
    std::shared_ptr<TTesselUser> m_soloUser;
    std::unique_ptr<TActionThread> m_worker;
};
