#include "sprite/widgets/AnimateThread.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QSemaphore>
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
    QMutexLocker lock(&m_mutex);
    m_running = true;
    m_wake.wakeAll();
    if (!isRunning() && !m_terminated)
        start();
}

void TAnimateThread::Suspend()
{
    QMutexLocker lock(&m_mutex);
    m_running = false;
    m_wake.wakeAll();
}

bool TAnimateThread::Suspended() const
{
    QMutexLocker lock(&m_mutex);
    return !m_running;
}

void TAnimateThread::Terminate()
{
    {
        QMutexLocker lock(&m_mutex);
        m_terminated = true;
        m_running = false;
        m_wake.wakeAll();
    }
    wait();
}

bool TAnimateThread::WaitWhileSuspended()
{
    QMutexLocker lock(&m_mutex);
    while (!m_running && !m_terminated)
        m_wake.wait(&m_mutex);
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
                QMutexLocker lock(&m_mutex);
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
        QMutexLocker lock(&m_mutex);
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
        QMutexLocker lock(&m_mutex);
        if (m_terminated)
            return;
        if (rest > 0)
            m_wake.wait(&m_mutex, QDeadlineTimer(rest));
    }
}
