#include "net/SocketThread.h"

TSocketThread::TSocketThread(QObject *context, QTcpSocket *socket)
    : TSyncThread(context), Socket(socket)
{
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
