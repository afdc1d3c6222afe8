/*
 * Runs the Qt event loop from test code and hosts a scripted TCP server on it, so the server
 * reacts to its sockets only while an event loop runs, as in WaitUntil and Spin. Accept makes a
 * record for each socket and ties its signals to Read and Leave; Read cuts the bytes into lines
 * and passes them to Handle, which answers the sender and relays to its subject. The client index
 * tests use is the position in m_clients, in order of acceptance; records stay after a disconnect,
 * so an index keeps its meaning.
 */
#include "NetTestSupport.h"

#include "net/TesselUser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "brask_net_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals may already be gone.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true even with a
    // timeout of 0.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void Spin(int ms)
{
    WaitUntil([] { return false; }, ms);
}

QString UserRecord(const QString &name)
{
    TTesselUser user;
    user.Name = name;
    return user.Encode();
}

TScriptedServer::TScriptedServer()
{
    EnsureApp();
    connect(&m_server, &QTcpServer::newConnection, this, &TScriptedServer::Accept);
    m_server.listen(QHostAddress::LocalHost, 0);
}

TScriptedServer::~TScriptedServer()
{
    // The sockets outlive the client records: they must not report to them any more.
    for (const auto &client : std::as_const(m_clients))
        if (client->Socket)
            client->Socket->disconnect(this);
}

bool TScriptedServer::WaitForClients(qsizetype count)
{
    return WaitUntil([&] { return m_clients.size() >= count; });
}

void TScriptedServer::Accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto client = std::make_shared<TClient>();
        client->Socket = socket;
        // The slots keep a plain pointer; the shared pointer in m_clients holds the record at a
        // fixed address even when the list grows.
        TClient *raw = client.get();
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { Read(raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] { Leave(raw); });
        m_clients.append(client);
    }
}

void TScriptedServer::Leave(TClient *client)
{
    // The subject is cleared first, so a second call for the same client announces nothing.
    const QString subject = client->Subject;
    client->Subject.clear();
    if (subject.isEmpty())
        return;
    for (const auto &other : std::as_const(m_clients))
        if (other.get() != client && other->Socket && other->Subject == subject)
            other->Socket->write((u"REMOVEGUEST|"_s + client->Name + u'\n').toUtf8());
}

void TScriptedServer::StopReading(qsizetype client)
{
    TClient &c = *m_clients.at(client);
    // Read now returns without draining, and the one-byte buffer limit below stops Qt from taking
    // the data in by itself.
    c.Reading = false;
    if (c.Socket)
        c.Socket->setReadBufferSize(1);
}

void TScriptedServer::Read(TClient *client)
{
    if (!client->Reading)
        return;
    client->Buffer += client->Socket->readAll();
    // Text after the last line feed stays in Buffer: "A\nB" handles "A" and keeps "B" for the next
    // read.
    for (qsizetype lf; (lf = client->Buffer.indexOf('\n')) >= 0;) {
        const QString line = QString::fromUtf8(client->Buffer.left(lf));
        client->Buffer.remove(0, lf + 1);
        client->Lines.append(line);
        Handle(client, line);
    }
}

void TScriptedServer::Handle(TClient *client, const QString &line)
{
    const QString keyword = line.section(u'|', 0, 0);
    const QString rest = line.section(u'|', 1);
    if (keyword == u"LOGIN") {
        client->Name = rest;
        client->Socket->write((u"LOGIN|SUCCESS|"_s + UserRecord(rest) + u'\n').toUtf8());
    } else if (keyword == u"JOIN") {
        client->Subject = rest;
        QString members;
        // The newcomer's Subject is already set, so its own record is in the list too, in order of
        // acceptance.
        for (const auto &other : std::as_const(m_clients)) {
            if (other->Subject != rest)
                continue;
            members += u'|' + UserRecord(other->Name);
            if (other.get() != client && other->Socket)
                other->Socket->write((u"ADDGUEST|"_s + rest + u'|' + UserRecord(client->Name) + u'\n').toUtf8());
        }
        client->Socket->write((u"JOINSUBJECT|"_s + rest + members + u'\n').toUtf8());
    } else if (keyword == u"SEND" && line.startsWith(u"SEND|DATA|")) {
        // Skips the ten characters of "SEND|DATA|" and keeps any later bars in the text.
        const QString text = line.mid(10);
        for (const auto &other : std::as_const(m_clients))
            if (other.get() != client && other->Socket && !other->Subject.isEmpty()
                && other->Subject == client->Subject)
                other->Socket->write((u"SEND|"_s + client->Name + u"|DATA|"_s + text + u'\n').toUtf8());
    }
}

void TScriptedServer::SendRaw(qsizetype client, const QByteArray &bytes)
{
    // Socket turns null once the socket is deleted, but the index itself must exist.
    if (QTcpSocket *socket = m_clients.at(client)->Socket)
        socket->write(bytes);
}

void TScriptedServer::CloseClient(qsizetype client)
{
    if (QTcpSocket *socket = m_clients.at(client)->Socket)
        socket->disconnectFromHost();
}
