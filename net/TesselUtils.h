#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TTesselUser;
class TTesselServerStats;

// Event signatures of the session client and the real-time engine. Sender is the object that
// raises the event.
using TNotifyEvent = std::function<void(QObject *Sender)>;
using TStringEvent = std::function<void(QObject *Sender, const QString &Text)>;
using TStringFromEvent = std::function<void(QObject *Sender, const QString &Text, const QString &Id)>;
using TCustomMessageEvent =
    std::function<void(QObject *Sender, const QString &MessageType, const QString &MessageText)>;
using TEncryptEvent = std::function<void(QObject *Sender, QString &sMessage)>;
using TUserEvent = std::function<void(QObject *Sender, const std::shared_ptr<TTesselUser> &AUser)>;
using TStatusEvent = std::function<void(QObject *Sender, const TTesselServerStats &ServerStats)>;

namespace Tessel {
// Separates the fields of one "|" field: user records use '^', item lists and pictures '`'.
inline constexpr QChar FieldSeparator = u'|';
inline constexpr QChar UserSeparator = u'^';
inline constexpr QChar ItemSeparator = u'`';

// The longest line a server may send; longer lines are dropped and reported.
inline constexpr qsizetype MaxLineLength = 1024 * 1024;
// The largest user picture accepted, in pixels per side and in bytes of image memory.
inline constexpr int MaxPictureSide = 4096;
inline constexpr qint64 MaxPictureBytes = 1024 * 1024;
// Bytes queued in a socket beyond which a flush stops and keeps its lines for later.
inline constexpr qint64 MaxPendingBytes = 4 * 1024 * 1024;
// Characters the socket has not taken from the Outbox, even after a flush, beyond which the
// connection is given up: the server does not read what it is sent (a flood of pings would
// otherwise grow the queue forever).
inline constexpr qint64 MaxOutboxChars = 16 * 1024 * 1024;
// Milliseconds a socket closed by the application may go on sending what it was handed
// before it is aborted, so a server that does not read cannot keep it and its buffer.
inline constexpr int DisconnectGraceMs = 2000;
// The most guests of one subject and the most subjects kept, in count and in memory (guest
// records with their pictures, subject names); more are dropped and reported.
inline constexpr qsizetype MaxUsers = 1024;
inline constexpr qint64 MaxUserBytes = 64 * 1024 * 1024;
inline constexpr qsizetype MaxSubjects = 16384;
inline constexpr qint64 MaxSubjectBytes = 8 * 1024 * 1024;
// Orders of other players kept by a real-time engine: messages per player and characters in
// all. Orders beyond them are dropped.
inline constexpr qsizetype MaxStoredOrdersPerPlayer = 4;
inline constexpr qint64 MaxStoredOrderChars = 16 * 1024 * 1024;

// The platform's error number for a socket error (ECONNREFUSED for a refused connection).
int PlatformErrorNumber(QAbstractSocket::SocketError error);

// Shows a message box with `text`. The network code has no widgets: an application that
// has them installs a hook that shows a real message box (TesselMessageBox.h); without one
// the text goes to the warning log. Main thread only.
using TMessageBoxHook = std::function<void(const QString &text)>;
// Installs `hook` (none restores the warning log) and returns the previous one.
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);
void ShowMessage(const QString &text);

// Whether `host` is four decimal integers separated by "." (the parts' ranges do not matter).
bool IsDottedAddress(const QString &host);

// The system's millisecond tick: a monotonic clock in milliseconds.
qint64 MillisecondTick();
} // namespace Tessel

// Splits a received byte stream into lines ended by a line feed (byte 10). A carriage return
// stays part of its line. A line longer than the limit is dropped as a whole: the splitter
// reports it once and skips its bytes up to its line feed, so memory stays bounded.
class TLineSplitter
{
public:
    enum class TResult { None, Line, Overlong };

    explicit TLineSplitter(qsizetype maxLineLength = Tessel::MaxLineLength);

    void Append(QByteArrayView bytes);
    // Takes the next complete line off the front into `line` (without its line feed).
    TResult Next(QByteArray &line);
    void Clear();
    qsizetype Pending() const { return m_buffer.size() - m_start; }

private:
    QByteArray m_buffer;
    qsizetype m_start = 0; // first byte not yet taken
    qsizetype m_scan = 0;  // bytes from m_start known to hold no line feed
    qsizetype m_maxLine;
    bool m_skipping = false; // inside an overlong line that was already reported
};

// A pacing thread that runs its work on the main thread. Its steps are handed to the thread of
// a context object and the pacing thread blocks until each step has run; telling the thread
// to end releases it at once, and a step that has not started yet is then never run. So
// the main thread may end (and wait for) the thread at any time, even from inside one of its
// steps, without a deadlock.
//
// A derived class calls Stop() in its own destructor: a thread still starting when its object
// is destroyed must not run with a half-destroyed object.
class TSyncThread : public QThread
{
    Q_OBJECT
public:
    explicit TSyncThread(QObject *context);
    ~TSyncThread() override; // calls Stop()

    // Tells the thread to end; callable from any thread.
    void Terminate();
    bool Terminated() const;

    // Ends a thread that belongs to the caller: told to end, then deleted at once, or, when
    // the main thread is inside one of its steps, as soon as that step returns.
    static void Retire(std::unique_ptr<TSyncThread> thread);

protected:
    // Tells the thread to end and waits until it has.
    void Stop();
    // Runs `step` on the context's thread and waits for it; false once told to end.
    bool Synchronize(std::function<void()> step);
    // Sleeps `ms` milliseconds or until told to end; false once told to end.
    bool Pause(qint64 ms);

private:
    struct TState
    {
        std::mutex Mutex;
        std::condition_variable Wake;
        bool Terminated = false;
        int InStep = 0;                     // main thread only
        TSyncThread *RetiredThread = nullptr; // main thread only
    };
    std::shared_ptr<TState> m_state;
    QObject *m_context;
};
