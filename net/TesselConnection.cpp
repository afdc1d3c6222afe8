/*
 * Turns a TCP byte stream into session events, and outgoing lines into socket writes. Socket
 * signals drive the incoming path: ProcessReceived cuts the bytes into lines, passes them through
 * the decryption hook and hands them to HandleMessage, which updates users and subjects and raises
 * events. Send puts lines through the encryption hook into the sender's Outbox, which is flushed
 * periodically, or at once when it grows over its cap. A handler may close or delete the
 * connection from inside an event, so code that goes on afterwards checks a QPointer, the
 * m_session count or both.
 */
#include "net/TesselConnection.h"

#include "model/text/Errors.h"
#include "model/text/StringUtils.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

TTesselConnection::TTesselConnection(QObject *parent) : QObject(parent) {}

TTesselConnection::~TTesselConnection()
{
    // No events from here on: end the sender, drop the socket without a word.
    m_sendThread.reset();
    DropSocket();
    m_users.clear();
}

void TTesselConnection::SetActive(bool value)
{
    // Setting true during an attempt changes nothing. Setting false during one drops the socket
    // without OnDisconnected, since the connection was never up.
    if (value && !m_active && !m_connecting)
        Connect();
    else if (!value && m_active)
        Disconnect();
    else if (!value && m_connecting) {
        DropSocket();
        m_connecting = false;
    }
}

void TTesselConnection::SetHost(const QString &value)
{
    if (!m_active && !m_connecting)
        m_host = value;
}

void TTesselConnection::SetPort(qint32 value)
{
    if (!m_active && !m_connecting)
        m_port = value;
}

void TTesselConnection::SetSubjectCode(const QString &value)
{
    if (!m_active && !m_connecting)
        m_subjectCode = value;
}

void TTesselConnection::Connect()
{
    DropSocket();
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &TTesselConnection::SocketConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &TTesselConnection::SocketDisconnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TTesselConnection::SocketReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TTesselConnection::SocketError);
    m_loggedIn = false;
    // Set before connectToHost, because SocketError ends a failed attempt only while this flag is
    // set.
    m_connecting = true;
    const auto port = quint16(m_port);
    const QHostAddress address(m_host);
    // Only a text that passes both checks is used as an address; "localhost", for instance, goes
    // to Qt as a name to look up.
    if (Tessel::IsDottedAddress(m_host) && !address.isNull())
        m_socket->connectToHost(address, port);
    else
        m_socket->connectToHost(m_host, port);
}

void TTesselConnection::Disconnect()
{
    // Lines queued since the sender's last flush would otherwise be lost with its Outbox.
    if (m_sendThread)
        m_sendThread->Flush();
    // Keeps SocketDisconnected from raising OnDisconnected for a close the application asked for.
    m_appDisconnect = true;
    m_loggedIn = false;
    // The socket goes on writing what the flush handed it and then closes; this connection
    // is inactive from here on.
    QTcpSocket *socket = m_socket;
    // Detached before SocketDisconnected runs, which would otherwise schedule the socket's
    // deletion while it still has bytes to write.
    m_socket = nullptr;
    if (!socket) {
        SocketDisconnected();
        m_appDisconnect = false;
        return;
    }
    // The late disconnected signal must not reach this object, which may have a new connection by
    // then.
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // With nothing left to write the socket can be closed already, and then no further signal
    // would delete it. The timer below has the socket as its context, so it dies with the socket
    // if that closes sooner.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    } else {
        // A server that does not read would keep the socket and its buffer forever.
        QTimer::singleShot(Tessel::DisconnectGraceMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
    SocketDisconnected();
    m_appDisconnect = false;
}

// Clears m_socket and cuts the signals before abort, which can emit disconnected at once and would
// lead back into SocketDisconnected. Deletion is deferred because the call may come from one of
// the socket's own signals.
void TTesselConnection::DropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void TTesselConnection::SocketConnected()
{
    m_connecting = false;
    m_active = true;
    // Half a line left from an earlier connection would otherwise be joined to the first line of
    // this one.
    m_receiveBuffer.Clear();
    m_sendThread = std::make_unique<TSocketThread>(this, m_socket);
    m_sendThread->start();
    // Raised last: the handler can already Send, and nothing here touches the object after it.
    if (OnConnected)
        OnConnected(this);
}

// Common end of a connection, whether the peer closed it, Disconnect was called or FlushBurst gave
// up. The state is fully reset before OnDisconnected, so its handler may connect again or delete
// this object. Subjects and the own user are kept.
void TTesselConnection::SocketDisconnected()
{
    const bool wasConnected = m_active || m_connecting;
    TSyncThread::Retire(std::move(m_sendThread));
    if (m_socket) { // the peer closed: this socket is done
        QTcpSocket *socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->deleteLater();
    }
    m_active = false;
    m_connecting = false;
    m_loggedIn = false;
    // Loops further up the call stack compare this count, so they stop even if a handler has
    // already started a new connection.
    ++m_session;
    ClearUsers();
    if (wasConnected && !m_appDisconnect && OnDisconnected)
        OnDisconnected(this);
}

void TTesselConnection::SocketReadyRead()
{
    if (!m_socket || !m_active)
        return;
    // Read in bounded pieces: the splitter drops overlong lines as they arrive.
    QPointer<TTesselConnection> self(this);
    // The conditions are tested again after each piece, as a handler may have closed or deleted
    // the connection. With 150000 bytes waiting and no more arriving, the reads take 65536, 65536
    // and 18928.
    while (self && m_socket && m_active && m_socket->bytesAvailable() > 0)
        ProcessReceived(m_socket->read(64 * 1024));
}

void TTesselConnection::SocketError(QAbstractSocket::SocketError error)
{
    // A peer that closes shows as a disconnection, not as an error.
    if (error != QAbstractSocket::RemoteHostClosedError) {
        const QString text = u"Error Code "_s + QString::number(Tessel::PlatformErrorNumber(error));
        QPointer<TTesselConnection> self(this);
        Tessel::ShowMessage(text);
        if (!self)
            return;
        ReportError(text);
        if (!self)
            return;
    }
    // Ends a failed attempt; if m_connecting stayed set, SetActive(true) and the host and port
    // setters would go on being ignored. An established connection ends through the disconnected
    // signal instead.
    if (m_connecting && m_socket && m_socket->state() == QAbstractSocket::UnconnectedState) {
        DropSocket();
        m_connecting = false;
    }
}

// Runs application code, so a caller that goes on to use members must first check that the object
// still exists.
void TTesselConnection::ReportError(const QString &text)
{
    if (OnServerError)
        OnServerError(this, text);
}

void TTesselConnection::ProcessReceived(QByteArrayView data)
{
    QPointer<TTesselConnection> self(this);
    const quint64 session = m_session;
    m_receiveBuffer.Append(data);
    QByteArray bytes;
    for (;;) {
        const TLineSplitter::TResult result = m_receiveBuffer.Next(bytes);
        if (result == TLineSplitter::TResult::None)
            return;
        if (result == TLineSplitter::TResult::Overlong) {
            ReportError(u"Received line longer than %1 bytes dropped"_s.arg(Tessel::MaxLineLength));
        } else {
            QString line = QString::fromUtf8(bytes);
            if (OnDecryptString)
                OnDecryptString(this, line);
            // Comes after OnDecryptString, so the application sees the line as the decoder will.
            if (OnStringRead)
                OnStringRead(this, line);
            if (!self || session != m_session)
                return;
            // "CUSTOM|x|y" gives the keyword "CUSTOM" and leaves "x|y" in line.
            const QString keyword = NextToken(line, Tessel::FieldSeparator);
            try {
                // A field that does not convert ends only this message, and what it changed before
                // stays: "PING|ann|5|bob|x" still records 5 for ann, then reports the error, and
                // the next line is handled as usual.
                HandleMessage(line, keyword);
            } catch (const EConvertError &e) {
                if (self)
                    ReportError(u"Bad %1 message: "_s.arg(keyword) + e.Message());
            }
        }
        // Nothing more is taken in once the connection has closed in a handler.
        if (!self || session != m_session)
            return;
    }
}

void TTesselConnection::Send(const QString &line)
{
    if (!m_active || !m_sendThread)
        return;
    QString text = line;
    if (OnEncryptString) {
        QPointer<TTesselConnection> self(this);
        OnEncryptString(this, text);
        if (!self)
            return;
    }
    if (!m_active || !m_sendThread) // closed by the hook
        return;
    // The line feed is added after the hook has run, so encryption does not alter the mark that
    // ends the line.
    m_sendThread->Queue(text + u'\n');
    if (m_sendThread->OutboxChars() > Tessel::MaxOutboxChars)
        FlushBurst();
}

void TTesselConnection::FlushBurst()
{
    // What counts is what the socket does not take: hand it lines and push its buffer to
    // the system for as long as that makes room, and give up only when it makes none.
    QPointer<TTesselConnection> self(this);
    const quint64 session = m_session;
    for (;;) {
        const qint64 before = m_sendThread->OutboxChars();
        m_sendThread->Flush();
        if (m_socket)
            m_socket->flush(); // may report an error or the end of the connection
        if (!self || session != m_session || !m_sendThread)
            return;
        const qint64 after = m_sendThread->OutboxChars();
        if (after <= Tessel::MaxOutboxChars)
            return;
        // Each further round must have shrunk the Outbox, which keeps the loop from spinning on a
        // socket that takes nothing.
        if (after >= before)
            break;
    }
    ReportError(u"Outgoing lines are not taken: connection closed"_s);
    if (!self || session != m_session)
        return;
    // The socket goes first, so SocketDisconnected finds none to handle; it then discards the
    // unsent lines with the sender and raises OnDisconnected.
    DropSocket();
    SocketDisconnected();
}

void TTesselConnection::SendData(const QString &text) { Send(u"SEND|DATA|"_s + text); }

// Compares names exactly, including case. Returns null for an unknown name and the first match if
// a name occurs twice.
std::shared_ptr<TTesselUser> TTesselConnection::FindUser(const QString &name) const
{
    for (const auto &user : m_users)
        if (user->Name == name)
            return user;
    return nullptr;
}

QStringList TTesselConnection::Outbox() const
{
    return m_sendThread ? m_sendThread->Outbox : QStringList();
}

// Both caps are tested before anything changes, so a refused subject leaves list and byte total as
// they were. True means it was added, not that the connection survived OnAddSubject; a caller with
// more to do checks that itself.
bool TTesselConnection::AddSubject(const QString &subject)
{
    if (m_subjects.size() >= Tessel::MaxSubjects) {
        ReportError(u"More than %1 subjects: %2 dropped"_s.arg(QString::number(Tessel::MaxSubjects), subject));
        return false;
    }
    const qint64 bytes = SubjectBytes(subject);
    if (m_subjectBytes + bytes > Tessel::MaxSubjectBytes) {
        ReportError(u"Subjects over %1 bytes: %2 dropped"_s.arg(QString::number(Tessel::MaxSubjectBytes),
                                                               subject.left(64)));
        return false;
    }
    m_subjectBytes += bytes;
    m_subjects.append(subject);
    if (OnAddSubject)
        OnAddSubject(this, subject);
    return true;
}

bool TTesselConnection::AddUser(const std::shared_ptr<TTesselUser> &user)
{
    if (m_users.size() >= Tessel::MaxUsers) {
        ReportError(u"More than %1 guests: %2 dropped"_s.arg(QString::number(Tessel::MaxUsers), user->Name));
        return false;
    }
    if (UsersBytes() + user->MemoryBytes() > Tessel::MaxUserBytes) {
        ReportGuestsOverBytes(user->Name);
        return false;
    }
    m_users.append(user);
    if (OnAddUser)
        OnAddUser(this, user);
    return true;
}

// Summed afresh on each call, since USERINFO can change the size of a record already in the list.
qint64 TTesselConnection::UsersBytes() const
{
    qint64 bytes = 0;
    for (const auto &user : m_users)
        bytes += user->MemoryBytes();
    return bytes;
}

qint64 TTesselConnection::SubjectBytes(const QString &subject)
{
    // Two bytes for each UTF-16 unit plus a flat 32 for the entry: a name of 10 characters counts
    // as 52.
    return 2 * subject.size() + 32;
}

void TTesselConnection::ReportGuestsOverBytes(const QString &userName)
{
    ReportError(u"Guests over %1 bytes: %2 dropped"_s.arg(QString::number(Tessel::MaxUserBytes), userName.left(64)));
}

void TTesselConnection::ReportPictureDropped(const QString &userName, const TTesselUser::TDecodeNotes &notes)
{
    if (notes.PictureTooLarge)
        ReportError(u"Picture of user %1 larger than %2 x %2 pixels dropped"_s.arg(
            userName, QString::number(Tessel::MaxPictureSide)));
    else if (notes.PictureTooHeavy)
        ReportError(u"Picture of user %1 larger than %2 bytes dropped"_s.arg(
            userName, QString::number(Tessel::MaxPictureBytes)));
}

// Raises no OnRemoveUser. Users also held elsewhere live on through their shared pointers.
void TTesselConnection::ClearUsers() { m_users.clear(); }

std::shared_ptr<TTesselUser> TTesselConnection::DecodeGuest(const QString &record)
{
    auto user = std::make_shared<TTesselUser>();
    const TTesselUser::TDecodeNotes notes = user->Decode(record);
    QPointer<TTesselConnection> self(this);
    ReportPictureDropped(user->Name, notes);
    if (!self) // deleted by the error handler
        return user;
    // Using the same object in the guest list lets PING and USERINFO updates, which look users up
    // there, show in OwnUser too. The freshly decoded record is then discarded.
    if (m_ownUser && m_ownUser->Name == user->Name)
        return m_ownUser;
    return user;
}

// Rest is a copy because NextToken consumes it field by field. An unknown keyword is ignored.
void TTesselConnection::HandleMessage(QString Rest, const QString &Keyword)
{
    const QChar sep = Tessel::FieldSeparator;
    // Any event may close or even delete this connection; after one, `closed` tells whether
    // the message's work must stop here, without touching a deleted object.
    const QPointer<TTesselConnection> self(this);
    const quint64 session = m_session;
    auto closed = [this, &self, session] { return !self || session != m_session; };

    if (Keyword == u"LOGIN") {
        const QString status = NextToken(Rest, sep);
        if (status == u"SUCCESS") {
            auto user = std::make_shared<TTesselUser>();
            const TTesselUser::TDecodeNotes notes = user->Decode(Rest);
            // State is set before any event, so handlers already see LoggedIn and OwnUser.
            m_loggedIn = true;
            m_ownUser = user;
            ReportPictureDropped(user->Name, notes);
            if (!closed() && OnLoginSuccess)
                OnLoginSuccess(this, user);
        } else if (OnLoginFailed) {
            OnLoginFailed(this, Rest);
        }
    } else if (Keyword == u"SEND") {
        const QString sender = NextToken(Rest, sep);
        // What follows the kind is passed on whole, separators included:
        // "SEND|bob|DATA|ORDERS|bob|3|x~" gives sender "bob" and text "ORDERS|bob|3|x~".
        const QString kind = NextToken(Rest, sep);
        if (kind == u"CHAT") {
            if (OnChatReceived)
                OnChatReceived(this, Rest, sender);
        } else if (kind == u"DATA") {
            if (OnDataReceived)
                OnDataReceived(this, Rest, sender);
        }
    } else if (Keyword == u"PING") {
        // Answered before the list is read, so a bad number in it cannot hold back the reply.
        Send(u"PING|"_s);
        for (;;) {
            if (closed())
                return;
            const QString name = NextToken(Rest, sep);
            if (name.isEmpty())
                break;
            // Read before the lookup, so an unknown name still uses up its number and the pairs
            // stay aligned.
            const qint32 value = StrToInt(NextToken(Rest, sep));
            if (const auto user = FindUser(name))
                user->PushPing(value);
        }
    } else if (Keyword == u"SUBJECTS") {
        m_subjects.clear();
        m_subjectBytes = 0;
        for (;;) {
            const QString subject = NextToken(Rest, sep);
            if (subject.isEmpty())
                break;
            // Stops at the first subject over a cap, giving one report instead of one for each
            // remaining name.
            if (!AddSubject(subject) || closed())
                return;
        }
    } else if (Keyword == u"ADDSUBJECT") {
        AddSubject(NextToken(Rest, sep));
    } else if (Keyword == u"REMOVESUBJECT") {
        const QString subject = NextToken(Rest, sep);
        if (OnRemoveSubject) {
            OnRemoveSubject(this, subject);
            // Only deletion matters here: a disconnection leaves the subject list in place, so the
            // removal still applies.
            if (!self)
                return;
        }
        for (qsizetype i = 0; i < m_subjects.size(); ++i) {
            if (m_subjects[i].compare(subject, Qt::CaseInsensitive) == 0) {
                // Subtracts the size of the stored name, the one AddSubject counted, and must come
                // before removeAt.
                m_subjectBytes -= SubjectBytes(m_subjects[i]);
                m_subjects.removeAt(i);
                break;
            }
        }
    } else if (Keyword == u"JOINSUBJECT") {
        m_currentSubject = NextToken(Rest, sep);
        // The old guests go before OnJoinSubject, and the new ones follow in message order, which
        // matters because the real-time engine takes the first user as host.
        ClearUsers();
        if (OnJoinSubject)
            OnJoinSubject(this, m_currentSubject);
        for (;;) {
            if (closed())
                return;
            const QString record = NextToken(Rest, sep);
            if (record.isEmpty())
                break;
            const std::shared_ptr<TTesselUser> user = DecodeGuest(record);
            if (closed() || !AddUser(user))
                break;
        }
    } else if (Keyword == u"ADDGUEST") {
        NextToken(Rest, sep);
        const std::shared_ptr<TTesselUser> user = DecodeGuest(Rest);
        if (!closed())
            AddUser(user);
    } else if (Keyword == u"REMOVEGUEST") {
        const QString name = NextToken(Rest, sep);
        for (qsizetype i = 0; i < m_users.size(); ++i) {
            if (m_users[i]->Name != name)
                continue;
            const std::shared_ptr<TTesselUser> user = m_users[i];
            if (OnRemoveUser)
                OnRemoveUser(this, user);
            // Removed by pointer, not by index, as the handler may have changed the list.
            if (!closed())
                m_users.removeOne(user);
            break;
        }
    } else if (Keyword == u"BEGINSUBJECT") {
        if (OnBeginSubject)
            OnBeginSubject(this);
    } else if (Keyword == u"SERVERSTATS") {
        // If a field does not convert, the exception skips the event and the previous figures
        // remain.
        m_serverStats.Decode(NextToken(Rest, sep));
        if (OnServerStatus)
            OnServerStatus(this, m_serverStats);
    } else if (Keyword == u"USERINFO") {
        TTesselUser record;
        const TTesselUser::TDecodeNotes notes = record.Decode(Rest);
        if (const auto user = FindUser(record.Name)) {
            ReportPictureDropped(record.Name, notes);
            if (closed())
                return;
            // The refreshed record must fit where the old one was.
            if (UsersBytes() - user->MemoryBytes() + record.MemoryBytes() > Tessel::MaxUserBytes) {
                ReportGuestsOverBytes(record.Name);
                return;
            }
            // Updates the existing object, so everyone who shares it sees the new fields.
            user->AssignWireFields(record);
            if (OnUserInfo)
                OnUserInfo(this, user);
        }
    } else if (Keyword == u"SHOUT") {
        if (OnShout)
            OnShout(this, NextToken(Rest, sep));
    } else if (Keyword == u"ERROR") {
        ReportError(Rest);
    } else if (Keyword == u"CUSTOM") {
        const QString type = NextToken(Rest, sep);
        if (OnCustomMessage)
            OnCustomMessage(this, type, Rest);
    }
}
