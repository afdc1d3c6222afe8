#include "sprite/widgets/AnimateThread.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QSemaphore>
#include <chrono>
#include <memory>

TAnimateThread::TAnimateThread(QObject *context, std::function<int()> frame)
    : m_context(context), m_frame(std::move(frame))
{
}

TAnimateThread::~TAnimateThread()
{
    Terminate();
}

void TAnimateThread::Resume()
{
    const std::lock_guard lock(m_mutex);
    m_running = true;
    m_wake.notify_all();
    if (!isRunning() && !m_terminated)
        start();
}

void TAnimateThread::Suspend()
{
    const std::lock_guard lock(m_mutex);
    m_running = false;
    m_wake.notify_all();
}

bool TAnimateThread::Suspended() const
{
    const std::lock_guard lock(m_mutex);
    return !m_running;
}

void TAnimateThread::Terminate()
{
    {
        const std::lock_guard lock(m_mutex);
        m_terminated = true;
        m_running = false;
        m_wake.notify_all();
    }
    wait();
}

bool TAnimateThread::WaitWhileSuspended()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_running || m_terminated; });
    return !m_terminated;
}

bool TAnimateThread::HandOverFrame()
{
    // The semaphore is shared with the queued call, which may outlive this wait when the
    // thread is told to end first.
    auto done = std::make_shared<QSemaphore>();
    QObject *context = m_context.data();
    if (!context)
        return false;
    QMetaObject::invokeMethod(
        context,
        [this, done] {
            {
                const std::lock_guard lock(m_mutex);
                if (m_terminated || !m_running) {
                    done->release();
                    return;
                }
            }
            m_interval.store(m_frame());
            done->release();
        },
        Qt::QueuedConnection);
    ++m_handedOver;
    // Wait for the frame, but notice when the surface is being destroyed: its window thread
    // then waits for this thread and will not run the frame.
    while (!done->tryAcquire(1, 10)) {
        const std::lock_guard lock(m_mutex);
        if (m_terminated)
            return false;
    }
    return true;
}

void TAnimateThread::run()
{
    QElapsedTimer clock;
    clock.start();
    while (WaitWhileSuspended()) {
        const qint64 t0 = clock.elapsed();
        if (!HandOverFrame())
            return;
        const qint64 t1 = clock.elapsed();
        const qint64 rest = qMax<qint64>(0, m_interval.load() - (t1 - t0));
        std::unique_lock lock(m_mutex);
        if (m_terminated)
            return;
        if (rest > 0)
            m_wake.wait_for(lock, std::chrono::milliseconds(rest));
    }
}
