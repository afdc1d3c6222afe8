/*
 * Gives the network code its small helpers, cuts received bytes into lines, and lets a pacing
 * thread run steps on the thread of a context object. A line reader appends a chunk and then calls
 * Next until it returns None. The pacing thread and its queued steps share one TState through
 * shared_ptr, so a step still in the event queue finds its state even after the thread object is
 * gone. The mutex guards Terminated and each call's Done.
 */
#include "net/TesselUtils.h"

#include "model/text/StringUtils.h"

#include <QMetaObject>

#include <QtDebug>

#include <cerrno>
#include <chrono>

bool Tessel::IsDottedAddress(const QString &host)
{
    // Empty parts are kept, so "1.2.3.4." counts five parts and is refused.
    const QList<QStringView> parts = QStringView(host).split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QStringView part : parts) {
        qint32 value;
        if (!TryStrToInt(part, value))
            return false;
    }
    return true;
}

qint64 Tessel::MillisecondTick()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int Tessel::PlatformErrorNumber(QAbstractSocket::SocketError error)
{
    // The socket layer reports its own codes; these are the system errors behind them.
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::ConnectionRefusedError: return ECONNREFUSED;
    case E::RemoteHostClosedError: return ECONNRESET;
    case E::HostNotFoundError: return EHOSTUNREACH;
    case E::SocketAccessError: return EACCES;
    case E::SocketResourceError: return EMFILE;
    case E::SocketTimeoutError: return ETIMEDOUT;
    case E::DatagramTooLargeError: return EMSGSIZE;
    case E::NetworkError: return ENETUNREACH;
    case E::AddressInUseError: return EADDRINUSE;
    case E::SocketAddressNotAvailableError: return EADDRNOTAVAIL;
    case E::UnsupportedSocketOperationError: return EOPNOTSUPP;
    case E::UnfinishedSocketOperationError: return EINPROGRESS;
    case E::TemporaryError: return EAGAIN;
    case E::OperationError: return EINVAL;
    case E::ProxyAuthenticationRequiredError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyConnectionTimeoutError:
    case E::ProxyNotFoundError:
    case E::ProxyProtocolError:
        return ECONNABORTED;
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError:
        return EPROTO;
    case E::UnknownSocketError: break;
    }
    return EIO;
}

namespace {
Tessel::TMessageBoxHook &MessageBoxHook()
{
    static Tessel::TMessageBoxHook hook;
    return hook;
}
} // namespace

Tessel::TMessageBoxHook Tessel::SetMessageBoxHook(TMessageBoxHook hook)
{
    TMessageBoxHook previous = std::move(MessageBoxHook());
    MessageBoxHook() = std::move(hook);
    return previous;
}

void Tessel::ShowMessage(const QString &text)
{
    // A copy, so a hook that replaces itself while it runs stays alive.
    const TMessageBoxHook hook = MessageBoxHook();
    if (hook)
        hook(text);
    else
        qWarning().noquote() << text;
}

// ---------------------------------------------------------------------------------------------

TLineSplitter::TLineSplitter(qsizetype maxLineLength) : m_maxLine(maxLineLength) {}

void TLineSplitter::Append(QByteArrayView bytes)
{
    if (m_skipping) {
        const qsizetype lf = bytes.indexOf('\n');
        if (lf < 0)
            return;
        m_skipping = false;
        bytes = bytes.sliced(lf + 1);
    }
    // Drop what has been taken before growing, so the buffer holds at most one pending line
    // plus the newest chunk.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        // Removing only when at least half is taken means no more bytes move than were taken: with
        // 600 of 1000 taken, 400 move. m_scan counts from m_start and needs no change.
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(bytes.data(), bytes.size());
}

TLineSplitter::TResult TLineSplitter::Next(QByteArray &line)
{
    {
        const qsizetype from = m_start + m_scan;
        const qsizetype lf = m_buffer.indexOf('\n', from);
        if (lf < 0) {
            // Remembers what has been searched, so a long line arriving in small chunks is not
            // scanned again from its start.
            m_scan = m_buffer.size() - m_start;
            if (m_scan > m_maxLine) {
                // The rest of this line will be skipped as it arrives.
                Clear();
                // Set after Clear, which resets it; Append then discards bytes up to the line
                // feed.
                m_skipping = true;
                return TResult::Overlong;
            }
            return TResult::None;
        }
        // The length leaves out the line feed, so a line of exactly m_maxLine bytes still fits and
        // a bare line feed gives an empty Line. An overlong line whose end is already here is
        // stepped over, leaving the caller's line untouched.
        const qsizetype length = lf - m_start;
        const bool fits = length <= m_maxLine;
        if (fits)
            line = m_buffer.mid(m_start, length);
        m_start = lf + 1;
        m_scan = 0;
        if (m_start == m_buffer.size()) {
            m_buffer.clear();
            m_start = 0;
        }
        return fits ? TResult::Line : TResult::Overlong;
    }
}

void TLineSplitter::Clear()
{
    m_buffer.clear();
    m_start = 0;
    m_scan = 0;
    m_skipping = false;
}

// ---------------------------------------------------------------------------------------------

TSyncThread::TSyncThread(QObject *context)
    : m_state(std::make_shared<TState>()), m_context(context)
{
}

TSyncThread::~TSyncThread() { Stop(); }

void TSyncThread::Stop()
{
    // Must come before the wait: a thread blocked in Synchronize may be waiting for the very
    // thread that calls this.
    Terminate();
    wait();
}

void TSyncThread::Terminate()
{
    {
        std::lock_guard lock(m_state->Mutex);
        // Set under the mutex so a waiter cannot miss it between testing the flag and going to
        // sleep.
        m_state->Terminated = true;
    }
    m_state->Wake.notify_all();
}

bool TSyncThread::Terminated() const
{
    std::lock_guard lock(m_state->Mutex);
    return m_state->Terminated;
}

void TSyncThread::Retire(std::unique_ptr<TSyncThread> thread)
{
    if (!thread)
        return;
    thread->Terminate();
    // Inside a step, deleting now would destroy the object whose step is still on the call stack,
    // so ownership passes to the step guard.
    if (thread->m_state->InStep > 0) {
        TSyncThread *raw = thread.release();
        raw->m_state->RetiredThread = raw; // deleted when its step returns
    }
    // otherwise the unique_ptr deletes it here, after waiting for it
}

bool TSyncThread::Synchronize(std::function<void()> step)
{
    struct TCall
    {
        bool Done = false;
    };
    auto call = std::make_shared<TCall>();
    std::shared_ptr<TState> state = m_state;
    QMetaObject::invokeMethod(
        m_context,
        [state, call, step = std::move(step)] {
            {
                std::lock_guard lock(state->Mutex);
                if (state->Terminated) {
                    call->Done = true;
                    state->Wake.notify_all();
                    return;
                }
            }
            // A destructor does this work so that it also happens when the step throws. The mutex
            // is free while the step runs, which lets the step itself call Terminate or Retire.
            struct TStepGuard
            {
                TState &State;
                TCall &Call;
                ~TStepGuard()
                {
                    --State.InStep;
                    {
                        std::lock_guard lock(State.Mutex);
                        Call.Done = true;
                    }
                    State.Wake.notify_all();
                    if (State.InStep == 0 && State.RetiredThread) {
                        TSyncThread *retired = State.RetiredThread;
                        State.RetiredThread = nullptr;
                        // The mutex must not be held here, since the destructor calls Stop, which
                        // locks it. The captured state pointer keeps State alive through the
                        // delete.
                        delete retired;
                    }
                }
            };
            ++state->InStep;
            TStepGuard guard{*state, *call};
            step();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(m_state->Mutex);
    m_state->Wake.wait(lock, [&] { return call->Done || m_state->Terminated; });
    // False even if the step did run, when the end was asked for in the meantime.
    return !m_state->Terminated;
}

bool TSyncThread::Pause(qint64 ms)
{
    std::unique_lock lock(m_state->Mutex);
    // The condition sends the wait back to sleep on other wake-ups until the time is up; a zero or
    // negative ms only tests the flag.
    m_state->Wake.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0),
                           [&] { return m_state->Terminated; });
    return !m_state->Terminated;
}
