/*
 * Keeps outgoing lines in order on the main thread while a paced worker hands them to the socket,
 * so queuing a line never writes to the network by itself.
 */
#include "net/SocketThread.h"

TSocketThread::TSocketThread(QObject *context, QTcpSocket *socket)
    : TSyncThread(context), Socket(socket)
{
}

void TSocketThread::Queue(const QString &line)
{
    Outbox.append(line);
    m_outboxChars += line.size();
}

void TSocketThread::Flush()
{
    while (!Outbox.isEmpty() && Socket && Socket->state() == QAbstractSocket::ConnectedState) {
        // A peer that does not read fills the socket's buffer; hold the lines back then.
        if (Socket->bytesToWrite() > Tessel::MaxPendingBytes)
            return;
        const QByteArray bytes = Outbox.first().toUtf8();
        if (Socket->write(bytes) != bytes.size())
            return;
        // Takes off the same size that Queue added, and only after the socket accepted the line.
        m_outboxChars -= Outbox.first().size();
        Outbox.removeFirst();
    }
}

void TSocketThread::run()
{
    while (Pause(FlushInterval)) {
        if (!Synchronize([this] { Flush(); }))
            return;
    }
}
