/*
 * Advances a multi-player game in numbered impulses that all players go through together. The
 * worker loop gathers the local orders into one message, waits, processes the impulse and sleeps
 * for what is left of the interval. On the host the wait ends once orders from all players are
 * stored; it then runs them and sends out the resulting changes. Another player sends its orders
 * and waits for that changes message instead. Incoming network data fills the same order and
 * change buffers that the worker's steps poll and empty.
 */
#include "net/RealTimeEngine.h"

#include "model/text/StringUtils.h"
#include "net/TesselConnection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 WaitPollInterval = 20;  // between checks for orders or changes
constexpr qint64 PausePollInterval = 100; // between checks while paused
} // namespace

TActionThread::TActionThread(TRealTimeEngine *engine) : TSyncThread(engine), Engine(engine) {}

// One pass is one impulse. A false result from Synchronize or Pause ends the thread at that point,
// so no later step runs on an engine that is being shut down.
void TActionThread::run()
{
    while (!Terminated()) {
        if (!Synchronize([this] {
                if (Engine->BeforeProcess)
                    Engine->BeforeProcess(this);
            }))
            return;
        // Taken before the wait, so time spent waiting for other players counts towards the
        // interval.
        StartTime = Tessel::MillisecondTick();
        if (!Synchronize([this] { PrepareOwnMessage(); }))
            return;
        // Reset before the wait loop, since WaitStep uses these flags to add or send the own
        // message once per impulse.
        Done = false;
        OrdersAdded = false;
        OrdersSent = false;
        while (!Done) {
            if (!Synchronize([this] { WaitStep(); }) || !Pause(WaitPollInterval))
                return;
        }
        // Dropping comes first because the host's processing hands out whatever messages are still
        // stored, without looking at their impulse.
        if (!Synchronize([this] { DropStaleOrders(); }) || !Synchronize([this] { Process(); }))
            return;
        // Processing that overran the interval leaves a negative rest; the next impulse then
        // starts without a delay.
        if (SleepTime < 0)
            SleepTime = 0;
        if (!Synchronize([this] { HandleDepartedPlayers(); }))
            return;
        if (!Synchronize([this] {
                if (Engine->AfterProcess)
                    Engine->AfterProcess(this);
            }))
            return;
        if (!Pause(SleepTime))
            return;
        while (Engine->m_paused)
            if (!Pause(PausePollInterval))
                return;
    }
}

// Builds "ORDERS|name|impulse|orders", for example "ORDERS|Ann|7|" followed by the orders.
// Emptying m_orders makes later orders part of the next impulse's message.
void TActionThread::PrepareOwnMessage()
{
    OwnMessage = u"ORDERS|"_s + Engine->LocalPlayerName() + u'|' + QString::number(Engine->m_impulse)
                 + u'|' + Engine->m_orders;
    Engine->m_orders.clear();
}

void TActionThread::WaitStep()
{
    TRealTimeEngine &e = *Engine;
    // Nobody waits for a player that has left: it may leave at any point of the impulse, and
    // its orders would never come.
    HandleDepartedPlayers();
    // Handling the departures may just have deactivated the engine, which empties the player list;
    // an empty list would count as everyone being ready.
    if (Terminated() || !e.m_active)
        return;
    // The role is asked again at each step, because the departure of the first player can make
    // this one the host in mid-wait. Separate flags let a message already sent still be added to
    // the own store.
    if (e.IsHost()) {
        if (!OrdersAdded) {
            e.m_receivedOrders.append(OwnMessage);
            OrdersAdded = true;
        }
        Done = e.EveryPlayerHasOrders();
    } else {
        if (!OrdersSent) {
            if (e.m_connection)
                e.m_connection->SendData(OwnMessage);
            OrdersSent = true;
        }
        // m_changes holds the whole message with its keyword, so an impulse without changes,
        // "CHANGES|7|", still ends the wait.
        Done = !e.m_changes.isEmpty();
    }
}

void TActionThread::DropStaleOrders()
{
    QStringList &orders = Engine->m_receivedOrders;
    // Runs backwards so that a removal does not shift entries still to be checked. Messages
    // without a readable impulse number go too.
    for (qsizetype i = orders.size() - 1; i >= 0; --i) {
        qint32 impulse;
        if (!TRealTimeEngine::OrdersImpulse(orders[i], impulse) || impulse != Engine->m_impulse)
            orders.removeAt(i);
    }
}

void TActionThread::Process()
{
    if (Engine->IsHost())
        ProcessAsHost();
    else
        ProcessAsPlayer();
    // A handler may have stopped the engine; the impulse number then stays as it is.
    if (Terminated())
        return;
    ++Engine->m_impulse;
    // With an interval of 1000, a start at 5000 and an end at 5300, 700 remain to sleep.
    SleepTime = Engine->m_interval + StartTime - Tessel::MillisecondTick();
}

void TActionThread::ProcessAsHost()
{
    TRealTimeEngine &e = *Engine;
    const QChar delimiter = e.m_orderDelimiter;
    if (e.OnCollectOrders) {
        // Iterates over its own list, as a handler that deactivates the engine clears
        // m_receivedOrders.
        const QStringList messages = e.m_receivedOrders;
        for (const QString &message : messages) {
            QStringView rest(message);
            NextToken(rest, u'|');
            const QString player = NextToken(rest, u'|').toString();
            NextToken(rest, u'|');
            // With ";" as delimiter, "a;b;" gives "a" and "b"; the closing delimiter leaves the
            // rest empty and adds no further order.
            while (!rest.isEmpty()) {
                e.OnCollectOrders(this, NextToken(rest, delimiter).toString(), player);
                if (Terminated())
                    return;
            }
        }
    }
    e.m_receivedOrders.clear();
    if (e.OnProcessOrders) {
        e.OnProcessOrders(this);
        if (Terminated())
            return;
    }
    // Sent after the handlers so that changes they added are included, and before Process raises
    // the impulse, so the message carries the number of the impulse just processed.
    if (e.m_players.size() > 1 && e.m_connection)
        e.m_connection->SendData(u"CHANGES|"_s + QString::number(e.m_impulse) + u'|' + e.m_changes);
    e.m_changes.clear();
}

void TActionThread::ProcessAsPlayer()
{
    TRealTimeEngine &e = *Engine;
    QString changes;
    // Emptying m_changes even without a handler is what makes the next impulse wait for a new
    // message. The views below point into the local string, so they outlast changes to the member.
    changes.swap(e.m_changes);
    if (!e.OnProcessStateChange)
        return;
    QStringView rest(changes);
    NextToken(rest, u'|');
    NextToken(rest, u'|');
    while (!rest.isEmpty()) {
        e.OnProcessStateChange(this, NextToken(rest, e.m_orderDelimiter).toString());
        if (Terminated())
            return;
    }
}

void TActionThread::HandleDepartedPlayers()
{
    TRealTimeEngine &e = *Engine;
    while (!e.m_removedUsers.isEmpty()) {
        // Holding a shared pointer keeps the user alive while the handler runs and the lists
        // change.
        const std::shared_ptr<TTesselUser> user = e.m_removedUsers.first();
        if (e.m_players.contains(user)) {
            if (e.OnUserRemoved) {
                e.OnUserRemoved(this, user);
                if (Terminated())
                    return;
            }
            // The local player itself has left: the game ends here, and SetActive has already
            // cleared m_players.
            if (user->Name == e.LocalPlayerName()) {
                e.SetActive(false);
                return;
            }
            e.m_players.removeOne(user);
        }
        e.m_removedUsers.removeOne(user);
    }
}

// ---------------------------------------------------------------------------------------------

TRealTimeEngine::TRealTimeEngine(QObject *parent) : TChangeSink(parent) {}

// The worker is retired while the engine is still whole; then the connection gets its old handler
// back, as the installed one captures this object.
TRealTimeEngine::~TRealTimeEngine()
{
    SetActive(false);
    ReleaseConnection();
}

// Ignored while active, because the worker counts the impulses and messages are matched against
// that number.
void TRealTimeEngine::SetImpulse(qint32 value)
{
    if (!m_active)
        m_impulse = value;
}

void TRealTimeEngine::SetTesselConnection(TTesselConnection *value)
{
    if (value == m_connection)
        return;
    ReleaseConnection();
    m_connection = value;
    if (!value)
        return;
    // The earlier handler is kept both to be restored on release and to receive messages with
    // other keywords.
    m_previousDataHandler = value->OnDataReceived;
    value->OnDataReceived = [this](QObject *sender, const QString &text, const QString &id) {
        HandleData(sender, text, id);
    };
}

// Gives the connection its own data handler back.
void TRealTimeEngine::ReleaseConnection()
{
    if (m_connection)
        m_connection->OnDataReceived = m_previousDataHandler;
    m_previousDataHandler = nullptr;
    m_connection = nullptr;
}

void TRealTimeEngine::SetActive(bool value)
{
    if (value == m_active)
        return;
    if (value) {
        // Received orders are deliberately not cleared here, since some may have arrived for the
        // first impulse.
        m_removedUsers.clear();
        if (m_connection) {
            m_players = m_connection->Users();
        } else {
            m_soloUser = std::make_shared<TTesselUser>();
            if (OnSoloUserInfo)
                OnSoloUserInfo(this, m_soloUser);
            m_players = {m_soloUser};
        }
        // Set before the worker starts, because WaitStep never finishes a wait on an inactive
        // engine.
        m_active = true;
        m_worker = std::make_unique<TActionThread>(this);
        m_worker->start();
        if (OnActivate)
            OnActivate(this);
    } else {
        // Cleared first, so a nested call to deactivate returns at once.
        m_active = false;
        if (m_worker) {
            TSyncThread::Retire(std::move(m_worker));
            m_orders.clear();
            m_changes.clear();
            m_receivedOrders.clear();
            m_players.clear();
        }
        m_soloUser.reset();
        if (OnDeactivate)
            OnDeactivate(this);
    }
}

// The host is the first player in the list, compared by name. Without a connection or without
// players this side acts as host.
bool TRealTimeEngine::IsHost() const
{
    if (m_players.isEmpty() || !m_connection)
        return true;
    const auto &own = m_connection->OwnUser();
    return own && own->Name == m_players.first()->Name;
}

QString TRealTimeEngine::LocalPlayerName() const
{
    if (m_connection)
        return m_connection->OwnUser() ? m_connection->OwnUser()->Name : QString();
    return m_soloUser ? m_soloUser->Name : u"User"_s;
}

void TRealTimeEngine::AddChange(const QString &text)
{
    // Elsewhere m_changes holds the message received from the host, and added text would end the
    // wait too early.
    if (IsHost())
        m_changes += text + m_orderDelimiter;
}

// The result is a view into the message's text and must not outlive it.
QStringView TRealTimeEngine::OrdersPlayer(QStringView message)
{
    NextToken(message, u'|');
    return NextToken(message, u'|');
}

bool TRealTimeEngine::OrdersImpulse(QStringView message, qint32 &impulse)
{
    NextToken(message, u'|');
    NextToken(message, u'|');
    return TryStrToInt(NextToken(message, u'|'), impulse);
}

bool TRealTimeEngine::EveryPlayerHasOrders() const
{
    for (const auto &player : m_players) {
        const bool has = std::any_of(m_receivedOrders.cbegin(), m_receivedOrders.cend(),
                                     [&](const QString &m) { return OrdersPlayer(m) == player->Name; });
        if (!has)
            return false;
    }
    return true;
}

void TRealTimeEngine::StoreOrders(const QString &text, const QString &id)
{
    // The sender must be a player: of the game, or, before the game starts, of the subject
    // (orders sent before this engine is activated are kept for the first impulse).
    const TUserList &players = m_active ? m_players : m_connection ? m_connection->Users() : m_players;
    if (!std::any_of(players.cbegin(), players.cend(), [&](const auto &p) { return p->Name == id; }))
        return;
    // Orders only in the sender's own name, and none of an impulse that is already over.
    qint32 impulse;
    // With m_impulse at 7, a message for 6 is refused, while those for 7 or 8 are stored.
    if (OrdersPlayer(text) != id || !OrdersImpulse(text, impulse) || impulse < m_impulse)
        return;
    // Bounded: a few messages per player and a cap on all of them.
    qsizetype fromSender = 0;
    // Starts with the new message's size, so the cap covers the total as it would be after
    // storing.
    qint64 chars = text.size();
    for (const QString &m : std::as_const(m_receivedOrders)) {
        chars += m.size();
        if (OrdersPlayer(m) == id)
            ++fromSender;
    }
    if (fromSender >= Tessel::MaxStoredOrdersPerPlayer || chars > Tessel::MaxStoredOrderChars)
        return;
    m_receivedOrders.append(text);
}

void TRealTimeEngine::HandleData(QObject *sender, const QString &text, const QString &id)
{
    Q_UNUSED(sender);
    QStringView rest(text);
    const QStringView keyword = NextToken(rest, u'|');
    if (keyword == u"ORDERS") {
        StoreOrders(text, id);
    } else if (keyword == u"CHANGES") {
        // The full text is stored, as ProcessAsPlayer takes the keyword and impulse off itself. A
        // host ignores such messages, since its own m_changes is still being collected.
        if (!IsHost())
            m_changes = text;
    } else if (m_previousDataHandler) {
        m_previousDataHandler(this, text, id);
    }
}
