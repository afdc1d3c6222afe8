#pragma once

#include "net/SocketThread.h"
#include "net/TesselServerStats.h"
#include "net/TesselUser.h"
#include "net/TesselUtils.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QTcpSocket;

// Client of the game's session service: a line protocol over TCP, one message per line ended
// by a line feed, fields separated by "|". It connects, splits the received stream into
// lines, decodes each line into events, keeps the subjects and the current subject's users,
// answers the server's pings and queues outgoing lines on a sender thread.
//
// Everything (socket events, decoding, every event of this class) runs on the thread that
// owns the connection; the sender thread only paces the flushes.
class TTesselConnection : public QObject
{
    Q_OBJECT
public:
    using TUserList = QList<std::shared_ptr<TTesselUser>>;

    explicit TTesselConnection(QObject *parent = nullptr);
    ~TTesselConnection() override;

    // True only while connected. Setting true connects (Active reads true once the socket
    // reports the connection), setting false disconnects.
    bool Active() const { return m_active; }
    void SetActive(bool value);
    bool Connecting() const { return m_connecting; }

    // Server name or dotted IPv4 address; ignored while active or connecting.
    const QString &Host() const { return m_host; }
    void SetHost(const QString &value);
    qint32 Port() const { return m_port; }
    void SetPort(qint32 value);
    // Stored for the application; ignored while active or connecting.
    const QString &SubjectCode() const { return m_subjectCode; }
    void SetSubjectCode(const QString &value);
    bool LoggedIn() const { return m_loggedIn; }

    TStringEvent OnAddSubject;
    TUserEvent OnAddUser;
    TNotifyEvent OnBeginSubject;
    TStringFromEvent OnChatReceived;
    TNotifyEvent OnConnected;
    TCustomMessageEvent OnCustomMessage;
    TStringFromEvent OnDataReceived;
    TEncryptEvent OnDecryptString;
    TNotifyEvent OnDisconnected;
    TEncryptEvent OnEncryptString;
    TStringEvent OnJoinSubject;
    TStringEvent OnLoginFailed;
    TUserEvent OnLoginSuccess;
    TStringEvent OnRemoveSubject;
    TUserEvent OnRemoveUser;
    // Errors the server reports, and errors found here: socket errors ("Error Code " and the
    // system's error number, also shown with Tessel::ShowMessage), received lines over the
    // length cap, user pictures over the size cap, guests and subjects over their caps, an
    // outgoing queue the server does not take (the connection is then closed) and fields
    // that do not convert.
    TStringEvent OnServerError;
    TStatusEvent OnServerStatus;
    TStringEvent OnShout;
    TStringEvent OnStringRead;
    TUserEvent OnUserInfo;

    // Queues one line for the server; does nothing unless Active.
    void Send(const QString &line);
    // Sends "SEND|DATA|" + text.
    void SendData(const QString &text);

    const TUserList &Users() const { return m_users; }
    qsizetype UserCount() const { return m_users.size(); }
    std::shared_ptr<TTesselUser> User(qsizetype index) const { return m_users.at(index); }
    std::shared_ptr<TTesselUser> FindUser(const QString &name) const;
    const std::shared_ptr<TTesselUser> &OwnUser() const { return m_ownUser; }
    const QStringList &Subjects() const { return m_subjects; }
    const TTesselServerStats &ServerStats() const { return m_serverStats; }
    const QString &CurrentSubject() const { return m_currentSubject; }
    // Lines queued and not yet handed to the socket (empty while inactive).
    QStringList Outbox() const;

    // Decodes one received line, split into its keyword and the rest after the first "|".
    virtual void HandleMessage(QString Rest, const QString &Keyword);

protected:
    // Splits received bytes into lines and decodes each one. Stops when the connection
    // stops being active while lines are handled.
    void ProcessReceived(QByteArrayView data);
    void ReportError(const QString &text);

private:
    void Connect();
    void Disconnect();
    void SocketConnected();
    void SocketDisconnected();
    void SocketReadyRead();
    void SocketError(QAbstractSocket::SocketError error);
    void DropSocket();
    void ClearUsers();
    // Append and report, unless the list is full (then report the drop and return false).
    bool AddSubject(const QString &subject);
    bool AddUser(const std::shared_ptr<TTesselUser> &user);
    void ReportPictureDropped(const QString &userName, const TTesselUser::TDecodeNotes &notes);
    void ReportGuestsOverBytes(const QString &userName);
    // Memory taken by the guests' records and by one subject name.
    qint64 UsersBytes() const;
    static qint64 SubjectBytes(const QString &subject);
    // Flushes after a burst took the Outbox over its cap; closes the connection when the
    // socket takes nothing more.
    void FlushBurst();
    // The decoded user, or OwnUser itself when the names match.
    std::shared_ptr<TTesselUser> DecodeGuest(const QString &record);

    QTcpSocket *m_socket = nullptr; // the current connection's socket, a child of this
    TLineSplitter m_receiveBuffer;
    std::unique_ptr<TSocketThread> m_sendThread;
    std::shared_ptr<TTesselUser> m_ownUser;
    TUserList m_users;
    QStringList m_subjects;
    qint64 m_subjectBytes = 0;
    TTesselServerStats m_serverStats;
    QString m_currentSubject;
    QString m_host = QStringLiteral("localhost");
    qint32 m_port = 0;
    QString m_subjectCode;
    bool m_active = false;
    bool m_connecting = false;
    bool m_loggedIn = false;
    bool m_appDisconnect = false; // set while the application itself disconnects
    quint64 m_session = 0;        // counts disconnections, so loops notice one in a handler
};
