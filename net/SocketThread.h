#pragma once

#include "net/TesselUtils.h"

#include <QPointer>
#include <QStringList>
#include <QTcpSocket>

// The sender of a session connection: every 50 milliseconds it flushes the Outbox on the main
// thread. Outbox and Socket are only touched on the main thread.
class TSocketThread : public TSyncThread
{
    Q_OBJECT
public:
    static constexpr int FlushInterval = 50;

    // `context` is the object on whose thread flushes run (the connection).
    TSocketThread(QObject *context, QTcpSocket *socket);
    ~TSocketThread() override { Stop(); }

    QStringList Outbox;          // lines waiting to be sent, each ended by its line feed
    QPointer<QTcpSocket> Socket; // not owned

    // Appends a line to the Outbox. Main thread only.
    void Queue(const QString &line);
    // Characters waiting in the Outbox.
    qint64 OutboxChars() const { return m_outboxChars; }

    // Hands lines to the socket, first to last, while it is connected and accepts them; a
    // line the socket refuses stays first for the next flush. Main thread only.
    void Flush();

protected:
    void run() override;

private:
    qint64 m_outboxChars = 0;
};
