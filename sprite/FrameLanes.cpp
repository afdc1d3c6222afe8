#include "sprite/FrameLanes.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> g_enabled{QThread::idealThreadCount() >= 2};
// The lane a thread is running, or -1: a call from inside a lane runs its parts itself, in
// the same lane, as the helper is taken.
thread_local int t_lane = -1;

// One call's parts, handed out in order to whichever lane asks first.
struct Job
{
    const std::function<void(int, int)> *Work = nullptr;
    int Parts = 0;
    std::atomic<int> Next{0};

    // Runs parts in `lane` until none is left; returns the exception of a part, after which
    // no further part is handed out.
    std::exception_ptr Run(int lane)
    {
        const int outer = t_lane;
        t_lane = lane;
        std::exception_ptr error;
        for (int part; (part = Next.fetch_add(1)) < Parts;) {
            try {
                (*Work)(lane, part);
            } catch (...) {
                error = std::current_exception();
                Next.store(Parts);
                break;
            }
        }
        t_lane = outer;
        return error;
    }
};

// The helper thread: waits for a job, runs its lane and reports it done. It is started at
// the first call and lives as long as the program, as do the caches its drawing fills (the
// font engines of its thread among them): it waits for work until the program ends.
class LaneHelper
{
public:
    // Offers `job` to the helper; false when the helper is taken by another caller.
    bool TryStart(Job *job)
    {
        std::unique_lock taken(m_taken, std::try_to_lock);
        if (!taken.owns_lock())
            return false;
        m_takenLock = std::move(taken);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
        {
            const std::lock_guard lock(m_mutex);
            m_job = job;
            m_begun = false;
            m_done = false;
            m_error = nullptr;
        }
        m_wake.notify_one();
        return true;
    }

    // Once the caller has no part left: withdraws the job if the helper has not begun it,
    // or waits for the helper's last part. Frees the helper; returns its exception.
    std::exception_ptr Finish()
    {
        std::exception_ptr error;
        {
            std::unique_lock lock(m_mutex);
            if (m_begun)
                m_finished.wait(lock, [this] { return m_done; });
            error = m_error;
            m_job = nullptr;
        }
        m_takenLock.unlock();
        return error;
    }

private:
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_job && !m_begun; });
            Job *job = m_job;
            m_begun = true;
            lock.unlock();
            const std::exception_ptr error = job->Run(1);
            lock.lock();
            m_error = error;
            m_done = true;
            m_finished.notify_one();
        }
    }

    std::mutex m_taken; // held by the caller whose job the helper shares
    std::unique_lock<std::mutex> m_takenLock;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    Job *m_job = nullptr;
    bool m_begun = false;
    bool m_done = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

LaneHelper &Helper()
{
    static LaneHelper *helper = new LaneHelper; // never freed: its thread waits to the end
    return *helper;
}

} // namespace

void RunInTwoLanes(int parts, const std::function<void(int lane, int part)> &work)
{
    Job job;
    job.Work = &work;
    job.Parts = parts;
    if (parts <= 0)
        return;
    if (t_lane >= 0 || parts == 1 || !g_enabled.load(std::memory_order_relaxed) || !Helper().TryStart(&job)) {
        const std::exception_ptr error = job.Run(std::max(t_lane, 0));
        if (error)
            std::rethrow_exception(error);
        return;
    }
    std::exception_ptr error = job.Run(0);
    const std::exception_ptr helperError = Helper().Finish();
    if (!error)
        error = helperError;
    if (error)
        std::rethrow_exception(error);
}

bool InTwoLanes()
{
    return t_lane >= 0;
}

bool TwoLanesEnabled()
{
    return g_enabled.load(std::memory_order_relaxed);
}

void SetTwoLanesEnabled(bool enabled)
{
    g_enabled.store(enabled, std::memory_order_relaxed);
}
