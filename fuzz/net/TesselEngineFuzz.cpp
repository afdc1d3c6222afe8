// Drives a live session connection (to a local server on 127.0.0.1) and an active real-time
// engine with hostile input: received lines (decoded by the connection, its data messages by
// the engine's handler: ORDERS and CHANGES), outgoing lines through Send and the Outbox, and
// the impulse steps of the engine run by hand. The application may delete the connection in
// one of its events.
//
// Input: one byte of flags (bit 0: the local player is the host; bits 1-3: the event that
// deletes the connection, 0 for none), then lines. A line starting with
//   '>' is sent with Send, '}' with SendData,
//   '+' is added to the engine's orders, '*' to its changes,
//   '-' names a player that leaves (appended to RemovedUsers),
//   '#' runs one wait step, '$' ends the impulse and starts the next,
// and any other line is received from the server. (A burst over the Outbox cap takes 16 MiB
// and a second under the sanitizers: the session tests cover it instead.)
#include "net/RealTimeEngine.h"
#include "net/TesselConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

class TFuzzConnection : public TTesselConnection
{
public:
    using TTesselConnection::ProcessReceived;
};

qsizetype g_sink = 0;

// The application and a local server that reads and drops what it is sent.
QTcpServer &Server()
{
    static int argc = 1;
    static char name[] = "fuzz_tessel_engine";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    static QTcpServer *server = [] {
        auto *s = new QTcpServer;
        s->listen(QHostAddress::LocalHost, 0);
        QObject::connect(s, &QTcpServer::newConnection, s, [s] {
            while (QTcpSocket *socket = s->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { g_sink += socket->readAll().size(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return s;
    }();
    Q_UNUSED(app);
    return *server;
}

bool WaitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QString Record(const QString &name)
{
    TTesselUser user;
    user.Name = name;
    return user.Encode();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QTcpServer &server = Server();
    const bool host = data[0] & 1;
    const int deleteIn = (data[0] >> 1) & 7;
    const QString own = host ? u"h"_s : u"bob"_s;

    QPointer<TFuzzConnection> conn = new TFuzzConnection;
    conn->SetHost(u"127.0.0.1"_s);
    conn->SetPort(server.serverPort());
    conn->SetActive(true);
    if (!WaitFor([&] { return conn->Active(); })) {
        delete conn;
        return 0;
    }
    auto receive = [&](const QString &line) {
        if (conn)
            conn->ProcessReceived((line + u'\n').toUtf8());
    };
    receive(u"LOGIN|SUCCESS|"_s + Record(own));
    receive(u"JOINSUBJECT|room|"_s + Record(u"h"_s) + u'|' + Record(u"bob"_s) + u'|' + Record(u"carol"_s));

    auto maybeDelete = [&](int event) {
        if (event == deleteIn && conn)
            delete conn; // QPointer: conn is none from here on
    };
    conn->OnAddSubject = [&](QObject *, const QString &t) { g_sink += t.size(); maybeDelete(1); };
    conn->OnJoinSubject = [&](QObject *, const QString &t) { g_sink += t.size(); maybeDelete(2); };
    conn->OnAddUser = [&](QObject *, const std::shared_ptr<TTesselUser> &u) { g_sink += u->Name.size(); maybeDelete(3); };
    conn->OnRemoveUser = [&](QObject *, const std::shared_ptr<TTesselUser> &u) { g_sink += u->Name.size(); maybeDelete(4); };
    conn->OnServerError = [&](QObject *, const QString &t) { g_sink += t.size(); maybeDelete(5); };
    conn->OnUserInfo = [&](QObject *, const std::shared_ptr<TTesselUser> &u) { g_sink += u->Picture.width(); maybeDelete(6); };
    conn->OnDataReceived = [&](QObject *, const QString &t, const QString &id) { g_sink += t.size() + id.size(); maybeDelete(7); };

    auto engine = std::make_unique<TRealTimeEngine>();
    engine->SetTesselConnection(conn);
    engine->OnCollectOrders = [&](QObject *, const QString &order, const QString &id) {
        g_sink += order.size() + id.size();
        engine->AddChange(order);
    };
    engine->OnProcessStateChange = [](QObject *, const QString &change) { g_sink += change.size(); };
    engine->OnUserRemoved = [](QObject *, const std::shared_ptr<TTesselUser> &u) { g_sink += u->Name.size(); };
    // The engine's own worker starts, but its steps wait for an event loop that no longer
    // runs: this driver runs them instead, in the worker's order.
    engine->SetActive(true);
    TActionThread driver(engine.get());
    driver.PrepareOwnMessage();

    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    for (const QByteArray &raw : input.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QChar command = line.isEmpty() ? QChar() : line.front();
        const QString rest = line.mid(1);
        const bool active = engine->Active();
        if (command == u'>') {
            if (conn)
                conn->Send(rest);
        } else if (command == u'}') {
            if (conn)
                conn->SendData(rest);
        } else if (command == u'+') {
            engine->AddOrder(rest);
        } else if (command == u'*') {
            engine->AddChange(rest);
        } else if (command == u'-') {
            for (const auto &player : engine->Players())
                if (player->Name == rest)
                    engine->RemovedUsers().append(player);
        } else if (command == u'#') {
            if (active)
                driver.WaitStep();
        } else if (command == u'$') {
            if (active) {
                driver.DropStaleOrders();
                driver.Process();
                driver.HandleDepartedPlayers();
                if (engine->Active())
                    driver.PrepareOwnMessage();
            }
        } else {
            receive(line);
        }
    }
    g_sink += engine->ReceivedOrders().size() + engine->Changes().size() + engine->Players().size();
    engine.reset();
    delete conn;
    return 0;
}
