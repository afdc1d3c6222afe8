#include "NetTestSupport.h"

#include "net/RealTimeEngine.h"
#include "net/TesselConnection.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One player of a game over the scripted server: its connection, its engine, and the
// changes its game state went through.
struct TPlayer
{
    explicit TPlayer(const QString &name) : Name(name) {}

    QString Name;
    TTesselConnection Conn;
    TRealTimeEngine Engine;
    QStringList Applied;
    QStringList Removed; // OnUserRemoved

    void Leave()
    {
        Engine.SetActive(false);
        Conn.SetActive(false);
    }
};

void Join(TPlayer &player, TScriptedServer &server)
{
    player.Conn.SetHost(u"127.0.0.1"_s);
    player.Conn.SetPort(server.Port());
    player.Conn.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return player.Conn.Active(); }));
    player.Conn.Send(u"LOGIN|"_s + player.Name);
    player.Conn.Send(u"JOIN|game"_s);
    ASSERT_TRUE(WaitUntil([&] { return player.Conn.CurrentSubject() == u"game"; }));
}

// Three players "h" (the host), "a" and "b". Every impulse each sends one order; the host
// turns each into a change and the others apply the host's changes. The application hands
// guests that leave to its engine, as a game does.
class ThreePlayersTest : public testing::Test
{
protected:
    static constexpr qint32 LeaveAt = 2;
    static constexpr qint32 Impulses = 6;

    void SetUp() override
    {
        for (TPlayer *p : {&h, &a, &b})
            ASSERT_NO_FATAL_FAILURE(Join(*p, server));
        ASSERT_TRUE(WaitUntil([&] { return h.Conn.UserCount() == 3 && a.Conn.UserCount() == 3 && b.Conn.UserCount() == 3; }));
        for (TPlayer *p : {&h, &a, &b}) {
            TRealTimeEngine &engine = p->Engine;
            engine.SetTesselConnection(&p->Conn);
            engine.SetInterval(1);
            p->Conn.OnRemoveUser = [&engine](QObject *, const std::shared_ptr<TTesselUser> &u) {
                engine.RemovedUsers().append(u);
            };
            engine.OnUserRemoved = [p](QObject *, const std::shared_ptr<TTesselUser> &u) { p->Removed.append(u->Name); };
            engine.BeforeProcess = [p](QObject *) {
                p->Engine.AddOrder(p->Name + QString::number(p->Engine.Impulse()));
            };
            engine.OnProcessStateChange = [p](QObject *, const QString &change) { p->Applied.append(change); };
            engine.AfterProcess = [p](QObject *) {
                if (p->Engine.Impulse() >= Impulses)
                    p->Engine.SetActive(false);
            };
        }
        h.Engine.OnCollectOrders = [this](QObject *, const QString &order, const QString &id) {
            const QString change = QString::number(h.Engine.Impulse()) + u':' + id + u'=' + order;
            h.Applied.append(change);
            h.Engine.AddChange(change);
        };
    }

    // Runs the game, in which b leaves at the point a test chooses.
    void Play()
    {
        for (TPlayer *p : {&h, &a, &b})
            p->Engine.SetActive(true);
        ASSERT_TRUE(h.Engine.IsHost());
        ASSERT_TRUE(WaitUntil([&] { return !h.Engine.Active() && !a.Engine.Active(); }, 15000))
            << "host at " << h.Engine.Impulse() << ", a at " << a.Engine.Impulse() << ", b at "
            << b.Engine.Impulse();
        EXPECT_EQ(h.Engine.Impulse(), Impulses);
        EXPECT_EQ(a.Engine.Impulse(), Impulses);
        EXPECT_EQ(h.Removed, QStringList{u"b"_s});
        EXPECT_EQ(a.Removed, QStringList{u"b"_s});
        EXPECT_EQ(a.Applied, h.Applied); // still in lock-step
        // Every impulse has the orders of h and a; b's end about when it left.
        for (qint32 i = 0; i < Impulses; ++i) {
            EXPECT_TRUE(h.Applied.contains(u"%1:h=h%1"_s.arg(i))) << i;
            EXPECT_TRUE(h.Applied.contains(u"%1:a=a%1"_s.arg(i))) << i;
            if (i < LeaveAt || i > LeaveAt + 1) {
                EXPECT_EQ(h.Applied.contains(u"%1:b=b%1"_s.arg(i)), i < LeaveAt) << i;
            }
        }
    }

    TScriptedServer server;
    TPlayer h{u"h"_s}, a{u"a"_s}, b{u"b"_s};
};

// The points of an impulse at which b leaves, as seen from each engine's events.
TEST_F(ThreePlayersTest, BLeavesAtTheStartOfTheHostsImpulse)
{
    h.Engine.BeforeProcess = [this](QObject *) {
        h.Engine.AddOrder(u"h"_s + QString::number(h.Engine.Impulse()));
        if (h.Engine.Impulse() == LeaveAt + 1) // b already sent its orders of LeaveAt
            b.Leave();
    };
    Play();
}

TEST_F(ThreePlayersTest, BLeavesBeforeSendingItsOrders)
{
    b.Engine.BeforeProcess = [this](QObject *) {
        if (b.Engine.Impulse() == LeaveAt)
            b.Leave();
        else
            b.Engine.AddOrder(u"b"_s + QString::number(b.Engine.Impulse()));
    };
    Play();
}

TEST_F(ThreePlayersTest, BLeavesRightAfterSendingItsOrders)
{
    b.Conn.OnEncryptString = [this](QObject *, QString &line) {
        if (line.startsWith(u"SEND|DATA|ORDERS|b|%1|"_s.arg(LeaveAt)))
            QTimer::singleShot(0, &b.Conn, [this] { b.Leave(); });
    };
    Play();
}

TEST_F(ThreePlayersTest, BLeavesWhileTheHostCollectsOrders)
{
    const auto collect = h.Engine.OnCollectOrders;
    h.Engine.OnCollectOrders = [this, collect](QObject *sender, const QString &order, const QString &id) {
        collect(sender, order, id);
        if (h.Engine.Impulse() == LeaveAt && b.Engine.Active())
            b.Leave();
    };
    Play();
}

TEST_F(ThreePlayersTest, BLeavesWhileAnotherPlayerAppliesChanges)
{
    a.Engine.OnProcessStateChange = [this](QObject *, const QString &change) {
        a.Applied.append(change);
        if (a.Engine.Impulse() == LeaveAt && b.Engine.Active())
            b.Leave();
    };
    Play();
}

TEST_F(ThreePlayersTest, BLeavesBetweenImpulses)
{
    b.Engine.SetInterval(200); // b sleeps longest: it leaves while the others go on
    b.Engine.AfterProcess = [this](QObject *) {
        if (b.Engine.Impulse() == LeaveAt)
            QTimer::singleShot(50, &b.Conn, [this] { b.Leave(); });
    };
    Play();
}

TEST_F(ThreePlayersTest, BLeavesWhilePaused)
{
    b.Engine.AfterProcess = [this](QObject *) {
        if (b.Engine.Impulse() == LeaveAt) {
            b.Engine.SetPaused(true);
            QTimer::singleShot(150, &b.Conn, [this] { b.Leave(); });
        }
    };
    Play();
}

// Orders that reach the host before it activates its engine count for its first impulse,
// within the cap on stored orders.
TEST(RealTimeEngine, OrdersSentBeforeTheHostStartsAreKept)
{
    TScriptedServer server;
    TTesselConnection conn;
    conn.SetHost(u"127.0.0.1"_s);
    conn.SetPort(server.Port());
    conn.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return conn.Active(); }));
    QStringList passedOn;
    conn.OnDataReceived = [&](QObject *, const QString &text, const QString &) { passedOn.append(text); };
    TRealTimeEngine engine;
    engine.SetTesselConnection(&conn);
    engine.SetInterval(1);
    QStringList collected;
    engine.OnCollectOrders = [&](QObject *, const QString &order, const QString &id) {
        collected.append(QString::number(engine.Impulse()) + u':' + order + u':' + id);
    };
    server.SendLine(0, u"LOGIN|SUCCESS|"_s + UserRecord(u"host"_s));
    server.SendLine(0, u"JOINSUBJECT|room|"_s + UserRecord(u"host"_s) + u'|' + UserRecord(u"bob"_s));
    server.SendLine(0, u"SEND|bob|DATA|ORDERS|bob|0|early~"_s);
    server.SendLine(0, u"SEND|bob|DATA|ORDERS|host|0|in another's name~"_s);
    server.SendLine(0, u"SEND|eve|DATA|ORDERS|eve|0|not a guest~"_s);
    for (int i = 1; i <= 6; ++i) // more than a player may have waiting
        server.SendLine(0, u"SEND|bob|DATA|ORDERS|bob|%1|flood~"_s.arg(i));
    server.SendLine(0, u"SEND|bob|DATA|MARK"_s);
    ASSERT_TRUE(WaitUntil([&] { return passedOn.contains(u"MARK"_s); }));
    EXPECT_EQ(engine.ReceivedOrders().size(), Tessel::MaxStoredOrdersPerPlayer);

    engine.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return engine.Impulse() >= 1; }, 3000)) << "the first impulse never ended";
    engine.SetActive(false);
    EXPECT_EQ(collected, (QStringList{u"0:early:bob"_s}));
}

} // namespace
