#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// Paces the frames of a surface. The thread only measures time and sleeps; each frame runs
// on the window thread, handed over as a queued call that the thread waits for. The window
// thread's context object receives the call, so a frame is never run after it is gone.
class TAnimateThread : public QThread
{
public:
    // `frame` runs on the thread of `context`; it returns the interval to keep in ms.
    TAnimateThread(QObject *context, std::function<int()> frame);
    ~TAnimateThread() override;

    // Resume and suspend: a suspended thread hands over no frames.
    void Resume();
    void Suspend();
    bool Suspended() const;
    // Ends the thread and waits for it. Called from the window thread.
    void Terminate();

    // Frames handed over so far (for tests).
    int FramesHandedOver() const { return m_handedOver.load(); }

protected:
    void run() override;

private:
    bool WaitWhileSuspended();
    bool HandOverFrame();

    QPointer<QObject> m_context;
    std::function<int()> m_frame;
    // The standard mutex and condition, which thread checkers see through, guard the flags.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    bool m_terminated = false;
    std::atomic<int> m_interval{0};
    std::atomic<int> m_handedOver{0};
};
