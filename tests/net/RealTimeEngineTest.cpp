/*
 * Plays TRealTimeEngine as a solo game, as a host and as a guest, and checks what its events
 * report. A test installs its handlers, activates the engine and then runs the event loop until
 * the impulse counter or Active() shows the expected state. Orders enter through AddOrder, a host
 * turns them into changes in OnCollectOrders, and a guest gets those changes as CHANGES lines. In
 * the networked tests the login and the subject's member list must be in place before the engine
 * is activated, because they settle who is the host.
 */
#include "NetTestSupport.h"

#include "net/RealTimeEngine.h"
#include "net/TesselConnection.h"

#include <QElapsedTimer>
#include <QMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Connects to `server` and logs in as `name`.
void ConnectAs(TTesselConnection &conn, TScriptedServer &server, const QString &name)
{
    conn.SetHost(u"127.0.0.1"_s);
    conn.SetPort(server.Port());
    conn.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return conn.Active(); }));
    conn.Send(u"LOGIN|"_s + name);
    ASSERT_TRUE(WaitUntil([&] { return conn.LoggedIn(); }));
}

// Stops the engine once it has run `impulses` impulses.
void StopAfter(TRealTimeEngine &engine, qint32 impulses)
{
    // Takes the AfterProcess slot, so a test using this cannot have a handler of its own there.
    // The counter has already advanced when the event fires: with 3, impulses 0, 1 and 2 run and
    // the engine stops reading 3.
    engine.AfterProcess = [&engine, impulses](QObject *) {
        if (engine.Impulse() >= impulses)
            engine.SetActive(false);
    };
}

TEST(RealTimeEngine, SoloGameIsItsOwnHost)
{
    EnsureApp();
    TRealTimeEngine engine;
    engine.SetInterval(1);
    QStringList events;
    QStringList changesAtProcess;
    QObject *impulseSender = nullptr;
    engine.OnSoloUserInfo = [&](QObject *sender, const std::shared_ptr<TTesselUser> &u) {
        EXPECT_EQ(sender, &engine);
        // The name set here becomes the id that the solo player's orders carry in OnCollectOrders,
        // as in "0:o0:Solo".
        u->Name = u"Solo"_s;
    };
    engine.OnActivate = [&](QObject *sender) { events.append(sender == &engine ? u"activate"_s : u"?"_s); };
    engine.OnDeactivate = [&](QObject *sender) { events.append(sender == &engine ? u"deactivate"_s : u"?"_s); };
    engine.BeforeProcess = [&](QObject *sender) {
        impulseSender = sender;
        engine.AddOrder(u"o"_s + QString::number(engine.Impulse()));
        engine.AddOrder(u"p"_s);
    };
    // Changes are reported through the base interface, which is all that a reporter of changes
    // needs to know of the engine.
    TChangeSink &sink = engine;
    engine.OnCollectOrders = [&](QObject *, const QString &order, const QString &id) {
        events.append(QString::number(engine.Impulse()) + u':' + order + u':' + id);
        if (sink.AcceptsChanges())
            sink.AddChange(u"c"_s + order);
    };
    // Fires after both orders of the impulse were collected, so Changes() holds "co0~cp~", each
    // change closed by a tilde. The next impulse gives "co1~cp~" alone, which shows that the list
    // starts empty each time.
    engine.OnProcessOrders = [&](QObject *) { changesAtProcess.append(engine.Changes()); };
    StopAfter(engine, 3);

    engine.SetActive(true);
    EXPECT_TRUE(engine.IsHost());
    EXPECT_EQ(engine.Players().size(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !engine.Active(); }));
    EXPECT_EQ(events, (QStringList{u"activate"_s, u"0:o0:Solo"_s, u"0:p:Solo"_s, u"1:o1:Solo"_s,
                                   u"1:p:Solo"_s, u"2:o2:Solo"_s, u"2:p:Solo"_s, u"deactivate"_s}));
    EXPECT_EQ(changesAtProcess, (QStringList{u"co0~cp~"_s, u"co1~cp~"_s, u"co2~cp~"_s}));
    EXPECT_EQ(engine.Impulse(), 3);
    EXPECT_NE(impulseSender, nullptr);
    EXPECT_NE(impulseSender, &engine); // per-impulse events come from the worker
    // Once the game is over, the solo user and the player list are gone and changes are no longer
    // accepted.
    EXPECT_EQ(engine.SoloUser(), nullptr);
    EXPECT_TRUE(engine.Players().isEmpty());
    EXPECT_FALSE(sink.AcceptsChanges());
}

TEST(RealTimeEngine, ImpulseIsFixedWhileActiveAndAnImpulseLastsItsInterval)
{
    EnsureApp();
    TRealTimeEngine engine;
    // Starting at 10 and stopping at 13 runs three impulses: 10, 11 and 12.
    engine.SetImpulse(10);
    engine.SetInterval(60);
    StopAfter(engine, 13);
    QElapsedTimer timer;
    timer.start();
    engine.SetActive(true);
    // Has no effect while the engine is active; the counter must still read 10.
    engine.SetImpulse(0);
    EXPECT_EQ(engine.Impulse(), 10);
    ASSERT_TRUE(WaitUntil([&] { return !engine.Active(); }));
    EXPECT_EQ(engine.Impulse(), 13);
    EXPECT_GE(timer.elapsed(), 2 * 60); // the third impulse ends the game before its sleep
}

// A host whose subject has a second player that the test plays by hand.
class HostWithGuestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ConnectAs(conn, server, u"host"_s);
        // The line is written by hand because bob has no connection of his own. The host comes
        // first in the list, as it does in the other networked tests here.
        Deliver(u"JOINSUBJECT|room|"_s + UserRecord(u"host"_s) + u'|' + UserRecord(u"bob"_s));
        ASSERT_TRUE(WaitUntil([&] { return conn.UserCount() == 2; }));
        engine.SetTesselConnection(&conn);
        engine.SetInterval(1);
        engine.BeforeProcess = [this](QObject *) { engine.AddOrder(u"h"_s + QString::number(engine.Impulse())); };
        engine.OnCollectOrders = [this](QObject *, const QString &order, const QString &id) {
            collected.append(QString::number(engine.Impulse()) + u':' + order + u':' + id);
            engine.AddChange(order);
        };
    }

    void Deliver(const QString &line) { server.SendLine(0, line); }
    // One stored entry means that the host's own orders are in and bob's are still awaited.
    bool WaitingForOrders() { return engine.ReceivedOrders().size() == 1; }

    TScriptedServer server;
    TTesselConnection conn;
    TRealTimeEngine engine;
    QStringList collected;
};

TEST_F(HostWithGuestTest, StaleOrdersAndOrdersFromStrangersAreDropped)
{
    engine.SetActive(true);
    ASSERT_TRUE(engine.IsHost());
    ASSERT_TRUE(WaitUntil([&] { return WaitingForOrders(); }));
    Deliver(u"SEND|eve|DATA|ORDERS|eve|0|evil~"_s);
    // Far longer than the 1 ms interval, so the impulse would have ended by now if eve's orders
    // counted.
    Spin(80);
    EXPECT_EQ(engine.Impulse(), 0); // a stranger's orders do not count
    // Orders for the wrong impulse still answer for bob and let impulse 0 end, but their text is
    // dropped: "stale" is missing from `collected`.
    Deliver(u"SEND|bob|DATA|ORDERS|bob|7|stale~"_s);
    ASSERT_TRUE(WaitUntil([&] { return engine.Impulse() == 1 && WaitingForOrders(); }));
    // The last order needs no closing tilde: "good~more" gives two orders, and the host sends them
    // back as "good~more~" after its own.
    Deliver(u"SEND|bob|DATA|ORDERS|bob|1|good~more"_s);
    ASSERT_TRUE(WaitUntil([&] { return engine.Impulse() == 2; }));
    engine.SetActive(false);
    EXPECT_EQ(collected, (QStringList{u"0:h0:host"_s, u"1:h1:host"_s, u"1:good:bob"_s, u"1:more:bob"_s}));
    ASSERT_TRUE(WaitUntil([&] { return server.Received(0).size() >= 3; }));
    // The first received line is the login, so the CHANGES lines start at index 1.
    EXPECT_EQ(server.Received(0).mid(1),
              (QStringList{u"SEND|DATA|CHANGES|0|h0~"_s, u"SEND|DATA|CHANGES|1|h1~good~more~"_s}));
}

TEST_F(HostWithGuestTest, DepartedPlayersLeaveAndTheLocalPlayerLeavingEndsTheGame)
{
    // Hands departures to the engine, which works through RemovedUsers and raises OnUserRemoved
    // for each entry.
    conn.OnRemoveUser = [this](QObject *, const std::shared_ptr<TTesselUser> &u) { engine.RemovedUsers().append(u); };
    QStringList removed;
    engine.OnUserRemoved = [&](QObject *, const std::shared_ptr<TTesselUser> &u) { removed.append(u->Name); };
    bool deactivated = false;
    engine.OnDeactivate = [&](QObject *) { deactivated = true; };
    engine.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return WaitingForOrders(); }));
    // Bob's orders arrive ahead of his departure, so they must still be collected for impulse 0.
    Deliver(u"SEND|bob|DATA|ORDERS|bob|0|last~"_s);
    Deliver(u"REMOVEGUEST|bob"_s);
    // Without bob the host no longer waits for anyone.
    ASSERT_TRUE(WaitUntil([&] { return engine.Impulse() >= 4; }));
    EXPECT_EQ(removed, QStringList{u"bob"_s});
    ASSERT_EQ(engine.Players().size(), 1);
    EXPECT_EQ(engine.Players().first(), conn.OwnUser());
    EXPECT_TRUE(engine.RemovedUsers().isEmpty());
    EXPECT_TRUE(collected.contains(u"0:last:bob"_s));

    // Putting the own user on the list stands for the local player leaving: the engine reports it
    // like the others, then deactivates and gives up its worker.
    engine.RemovedUsers().append(conn.OwnUser());
    ASSERT_TRUE(WaitUntil([&] { return !engine.Active(); }));
    EXPECT_TRUE(deactivated);
    EXPECT_EQ(removed, (QStringList{u"bob"_s, u"host"_s}));
    EXPECT_EQ(engine.Worker(), nullptr);
}

TEST(RealTimeEngine, HostWithOnePlayerSendsNoChanges)
{
    TScriptedServer server;
    TTesselConnection conn;
    ConnectAs(conn, server, u"host"_s);
    conn.Send(u"JOIN|room"_s);
    ASSERT_TRUE(WaitUntil([&] { return conn.UserCount() == 1; }));
    TRealTimeEngine engine;
    engine.SetTesselConnection(&conn);
    engine.SetInterval(1);
    engine.BeforeProcess = [&](QObject *) { engine.AddOrder(u"go"_s); };
    int collected = 0;
    engine.OnCollectOrders = [&](QObject *, const QString &, const QString &id) {
        EXPECT_EQ(id, u"host");
        engine.AddChange(u"c"_s);
        ++collected;
    };
    StopAfter(engine, 3);
    engine.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return !engine.Active(); }));
    // One order in each of three impulses; the changes are made even though nobody is there to
    // receive them.
    EXPECT_EQ(collected, 3);
    Spin(120); // two flushes
    EXPECT_EQ(server.Received(0), (QStringList{u"LOGIN|host"_s, u"JOIN|room"_s}));
}

TEST(RealTimeEngine, NonHostSendsOrdersAndAppliesTheHostsChanges)
{
    TScriptedServer server;
    TTesselConnection conn;
    ConnectAs(conn, server, u"bob"_s);
    server.SendLine(0, u"JOINSUBJECT|room|"_s + UserRecord(u"host"_s) + u'|' + UserRecord(u"bob"_s));
    ASSERT_TRUE(WaitUntil([&] { return conn.UserCount() == 2; }));
    QStringList otherData;
    // Must be set before the engine gets the connection, since the engine puts its own handler in
    // this place and calls this one for data it does not use. The sender tells the two apart: the
    // engine while it is attached, the connection afterwards.
    conn.OnDataReceived = [&](QObject *sender, const QString &text, const QString &id) {
        otherData.append((sender == &conn ? u"conn:"_s : u"engine:"_s) + text + u':' + id);
    };
    auto engine = std::make_unique<TRealTimeEngine>();
    engine->SetTesselConnection(&conn);
    engine->SetInterval(1);
    engine->BeforeProcess = [&](QObject *) { engine->AddOrder(u"b"_s + QString::number(engine->Impulse())); };
    QStringList applied;
    engine->OnProcessStateChange = [&](QObject *, const QString &change) { applied.append(change); };
    bool collectedHere = false;
    engine->OnCollectOrders = [&](QObject *, const QString &, const QString &) { collectedHere = true; };
    engine->SetActive(true);
    EXPECT_FALSE(engine->IsHost());
    EXPECT_FALSE(engine->AcceptsChanges());
    // A guest does not produce changes, so this call must leave the list empty.
    engine->AddChange(u"ignored"_s);
    EXPECT_TRUE(engine->Changes().isEmpty());

    ASSERT_TRUE(WaitUntil([&] { return server.Received(0).contains(u"SEND|DATA|ORDERS|bob|0|b0~"_s); }));
    Spin(60);
    EXPECT_EQ(engine->Impulse(), 0); // waits for the host
    server.SendLine(0, u"SEND|host|DATA|CHANGES|0|c1~c2~"_s);
    // Neither orders nor changes, so it has to reach the handler that was there before.
    server.SendLine(0, u"SEND|host|DATA|HELLO|x"_s);
    ASSERT_TRUE(WaitUntil([&] { return engine->Impulse() == 1; }));
    EXPECT_EQ(applied, (QStringList{u"c1"_s, u"c2"_s}));
    EXPECT_FALSE(collectedHere);
    // Orders for impulse 1 show that the guest went on after applying the host's changes.
    ASSERT_TRUE(WaitUntil([&] { return server.Received(0).contains(u"SEND|DATA|ORDERS|bob|1|b1~"_s); }));
    ASSERT_TRUE(WaitUntil([&] { return !otherData.isEmpty(); }));
    EXPECT_EQ(otherData, QStringList{u"engine:HELLO|x:host"_s}); // passed on to the old handler

    // Destroying the active engine ends its worker and gives the connection its handler back.
    QElapsedTimer timer;
    timer.start();
    engine.reset();
    EXPECT_LT(timer.elapsed(), 500);
    server.SendLine(0, u"SEND|host|DATA|CHANGES|1|late~"_s);
    ASSERT_TRUE(WaitUntil([&] { return otherData.size() == 2; }));
    // With the engine gone, a CHANGES line is plain data like any other.
    EXPECT_EQ(otherData.last(), u"conn:CHANGES|1|late~:host");
}

TEST(RealTimeEngine, DestroyingAPausedOrSleepingEngineEndsItsWorker)
{
    EnsureApp();
    for (const bool paused : {false, true}) {
        auto engine = std::make_unique<TRealTimeEngine>();
        engine->SetInterval(10000);
        // Pausing before the start does not hold back the first impulse: the counter reaches 1 in
        // both rounds, and only then does the worker pause or sleep.
        engine->SetPaused(paused);
        engine->SetActive(true);
        ASSERT_TRUE(WaitUntil([&] { return engine->Impulse() == 1; }));
        QElapsedTimer timer;
        timer.start();
        engine.reset();
        // The interval is 10 seconds, so ending within half a second means that the worker was
        // woken and not waited out.
        EXPECT_LT(timer.elapsed(), 500) << paused;
    }
}

// Two players over the session server: each impulse both send orders, the host turns every
// order into a change, and the guest applies the host's changes. Both end in the same state.
TEST(RealTimeEngine, TwoPlayersStayInLockStepForAHundredImpulses)
{
    constexpr qint32 Impulses = 100;
    TScriptedServer server;
    TTesselConnection hostConn, guestConn;
    ConnectAs(hostConn, server, u"axis"_s);
    hostConn.Send(u"JOIN|game"_s);
    // The host's entry is confirmed before the guest connects, so the host stands first in the
    // member list.
    ASSERT_TRUE(WaitUntil([&] { return hostConn.CurrentSubject() == u"game"; }));
    ConnectAs(guestConn, server, u"allies"_s);
    guestConn.Send(u"JOIN|game"_s);
    ASSERT_TRUE(WaitUntil([&] { return hostConn.UserCount() == 2 && guestConn.UserCount() == 2; }));

    struct TSide
    {
        TRealTimeEngine Engine;
        QMap<QString, qint64> Strength; // the game state: a strength per player
        QStringList Applied;           // every change in the order it was applied
        void Apply(const QString &change)
        {
            // A change reads "player=amount": "axis=5" adds 5 to the strength of axis.
            const QString player = change.section(u'=', 0, 0);
            Strength[player] += change.section(u'=', 1).toLongLong();
            Applied.append(change);
        }
    };
    TSide host, guest;
    for (auto [side, conn] : {std::pair{&host, &hostConn}, std::pair{&guest, &guestConn}}) {
        TRealTimeEngine &engine = side->Engine;
        engine.SetTesselConnection(conn);
        engine.SetInterval(1);
        engine.BeforeProcess = [&engine, conn](QObject *) {
            const qint32 i = engine.Impulse();
            // The amount depends on the impulse and the length of the name, so the sides differ:
            // at impulse 8, axis orders "move 5" (1 + 4) and allies "move 7" (1 + 6).
            engine.AddOrder(u"move "_s + QString::number(i % 7 + conn->OwnUser()->Name.size()));
            if (i % 3 == 0)
                engine.AddOrder(u"build "_s + QString::number(i));
        };
        StopAfter(engine, Impulses);
    }
    TChangeSink &sink = host.Engine; // as the scenario engine reports its changes
    // The host applies each change as it makes it, while the guest applies it on arrival. The verb
    // is cut off: "build 9" from allies becomes "allies=9".
    host.Engine.OnCollectOrders = [&](QObject *, const QString &order, const QString &id) {
        const QString change = id + u'=' + order.section(u' ', 1);
        host.Apply(change);
        ASSERT_TRUE(sink.AcceptsChanges());
        sink.AddChange(change);
    };
    guest.Engine.OnProcessStateChange = [&](QObject *, const QString &change) { guest.Apply(change); };

    host.Engine.SetActive(true);
    guest.Engine.SetActive(true);
    ASSERT_TRUE(host.Engine.IsHost());
    ASSERT_FALSE(guest.Engine.IsHost());
    ASSERT_TRUE(WaitUntil([&] { return !host.Engine.Active() && !guest.Engine.Active(); }, 40000))
        << host.Engine.Impulse() << " " << guest.Engine.Impulse();
    EXPECT_EQ(host.Engine.Impulse(), Impulses);
    EXPECT_EQ(guest.Engine.Impulse(), Impulses);
    // Two moves and a build every third impulse.
    EXPECT_EQ(host.Applied.size(), 2 * Impulses + 2 * 34);
    // Comparing the lists also checks the order of the changes; the sums in Strength would be
    // equal even if some had changed places.
    EXPECT_EQ(guest.Applied, host.Applied);
    EXPECT_EQ(guest.Strength, host.Strength);
    // QMap sorts its keys, so allies comes before axis.
    EXPECT_EQ(host.Strength.keys(), (QList<QString>{u"allies"_s, u"axis"_s}));
}

} // namespace
