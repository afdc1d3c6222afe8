#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// The application object the socket and thread tests need; created on first use.
void EnsureApp();

// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 5000);
// Runs the event loop for `ms` milliseconds.
void Spin(int ms);

// A user record with the given name and empty other fields, in wire form.
QString UserRecord(const QString &name);

// A small session server on 127.0.0.1 with an ephemeral port, for the tests only. It records
// every line each client sends and lets a test send raw bytes to a client. It also speaks
// enough of the session protocol for games: "LOGIN|name" logs in, "JOIN|subject" enters a
// subject (JOINSUBJECT to the newcomer, ADDGUEST to the others) and "SEND|DATA|text" is
// relayed to the other members of the sender's subject as "SEND|name|DATA|text". A client
// that disconnects leaves its subject: the others get "REMOVEGUEST|name".
class TScriptedServer : public QObject
{
    Q_OBJECT
public:
    TScriptedServer();
    ~TScriptedServer() override;

    quint16 Port() const { return m_server.serverPort(); }
    qsizetype ClientCount() const { return m_clients.size(); }
    bool WaitForClients(qsizetype count);

    void SendRaw(qsizetype client, const QByteArray &bytes);
    void SendLine(qsizetype client, const QString &line) { SendRaw(client, line.toUtf8() + '\n'); }
    void CloseClient(qsizetype client);
    // The server stops reading from a client: what the client sends piles up in the system.
    void StopReading(qsizetype client);
    QStringList Received(qsizetype client) const { return m_clients.at(client)->Lines; }
    void StopListening() { m_server.close(); }

private:
    struct TClient
    {
        QPointer<QTcpSocket> Socket;
        QByteArray Buffer;
        QStringList Lines;
        QString Name;
        QString Subject;
        bool Reading = true;
    };
    void Accept();
    void Read(TClient *client);
    void Handle(TClient *client, const QString &line);
    void Leave(TClient *client);

    QTcpServer m_server;
    QList<std::shared_ptr<TClient>> m_clients;
};
