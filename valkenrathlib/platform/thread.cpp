// Threads over std::thread. The thread's kernel id is published to Start, which
// sets the thread's priority from it; priorities are nice values per thread.

#include "platform/thread.h"

#include "platform/exception.h"
#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
// An operating-system priority level (0 normal, 1 above normal, -1 below normal,
// 2 highest, ...) as a nice value, five nice steps per level.
int LevelToNice(int level)
{
    // Computed in long long so that an extreme level cannot overflow. Level 1 gives -5 and -1
    // gives 5; level 5 gives -25, clamped to -20, and -4 gives 20, clamped to 19.
    const long long nice = -5LL * level;
    return static_cast<int>(std::clamp<long long>(nice, -20, 19));
}

// Raising a thread's priority needs privileges; a refusal leaves it as it is.
void ApplyLevel(int threadId, int level)
{
    // 0 stands for no known thread; setpriority would take it to mean the caller and change the
    // wrong thread.
    if (threadId != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), LevelToNice(level));
}

int SettingToLevel(int setting)
{
    switch (setting)
    {
    case THREAD_PRIORITY_SETTING_NORMAL:
        return 0;
    case THREAD_PRIORITY_SETTING_ABOVE_NORMAL:
        return 1;
    default:
        return -1;
    }
}
} // namespace

CTask::~CTask() = default;

CThread::CThread() : m_CreatorId(std::this_thread::get_id())
{
}

CThread::~CThread()
{
    if (!m_Thread.joinable())
        return;
    if (m_Thread.get_id() == std::this_thread::get_id())
    {
        // A task that destroys its own thread object cannot wait for itself.
        m_Thread.detach();
        return;
    }
    {
        // The timed wait only decides whether to log; the join below waits in either case.
        std::unique_lock<std::mutex> guard(m_Mutex);
        const bool ended = m_Changed.wait_for(guard, std::chrono::milliseconds(m_WaitTimeMs), [this] { return !m_Running; });
        if (!ended)
        {
            // Released before logging, since the ending thread needs this mutex in Finish.
            guard.unlock();
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Thread still running after " << m_WaitTimeMs
                                             << " ms; waiting for it to end" << std::endl;
        }
    }
    m_Thread.join();
}

void CThread::Start()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        if (m_Started)
            return;
        // Set before the thread exists, so a second Start returns at once and IsRunning is already
        // true when the first one returns, unless the task has ended by then.
        m_Started = true;
        m_Running = true;
    }
    try
    {
        m_Thread = std::thread([this] { Body(); });
    }
    catch (const std::system_error&)
    {
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            // Taken back so that Wait does not block on a thread that never ran and Start can be
            // tried again.
            m_Started = false;
            m_Running = false;
        }
        throw CThreadException(__FILE__, __LINE__, "Thread Creation failed!");
    }
    int threadId = 0;
    {
        std::unique_lock<std::mutex> guard(m_Mutex);
        // Body publishes the kernel id before it runs the task, so this wait is short and does not
        // last as long as the task. The predicate also covers a notification sent before the wait
        // began.
        m_Changed.wait(guard, [this] { return m_IdKnown; });
        threadId = m_ThreadId;
    }
    ApplyLevel(threadId, SettingToLevel(m_Priority));
}

void CThread::SetTask(CTask* task)
{
    // Set it before Start: the new thread reads the pointer without the lock, and with no task it
    // ends at once.
    m_Task = task;
}

void CThread::Wait()
{
    std::unique_lock<std::mutex> guard(m_Mutex);
    // A thread waiting for its own end would never return.
    if (!m_Started || (m_IdKnown && m_RunId == std::this_thread::get_id()))
        return;
    m_Changed.wait(guard, [this] { return !m_Running; });
}

void CThread::SetPriority(int level)
{
    int threadId = 0;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Priority = level;
        // The id is used only while the thread runs, because the kernel may give an ended thread's
        // id to another.
        if (m_Running && m_IdKnown)
            threadId = m_ThreadId;
    }
    ApplyLevel(threadId, level);
}

bool CThread::IsRunning() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Running;
}

bool CThread::RunTask()
{
    if (std::this_thread::get_id() == m_CreatorId || m_Task == nullptr)
        return false;
    m_Task->Run();
    return true;
}

int CThread::GetOsPriorityLevel() const
{
    int threadId = 0;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        if (!m_IdKnown)
            return 0;
        threadId = m_ThreadId;
    }
    // Cleared first because -1 is also a valid nice value; only errno tells it from a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
    if (errno != 0)
        return 0;
    // Undoes LevelToNice: nice -5 gives 1 and 10 gives -2. Clamped levels do not come back whole:
    // -4 was stored as 19, which gives -3.
    return -nice / 5;
}

void CThread::Body()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_ThreadId = static_cast<int>(gettid());
        m_RunId = std::this_thread::get_id();
        m_IdKnown = true;
    }
    m_Changed.notify_all();
    // An exception leaving a std::thread's function ends the whole program. Catching everything
    // also ensures that Finish runs and releases those waiting.
    try
    {
        RunTask();
    }
    catch (const CException& e)
    {
        LOG(LOG_CATEGORY_ERROR) << "Thread ended by an exception: " << e.GetText() << std::endl;
    }
    catch (const std::exception& e)
    {
        LOG(LOG_CATEGORY_ERROR) << "Thread ended by an exception: " << e.what() << std::endl;
    }
    catch (...)
    {
        LOG(LOG_CATEGORY_ERROR) << "Thread ended by an exception" << std::endl;
    }
    Finish();
}

void CThread::Finish()
{
    {
        // Changed under the mutex, so a waiter cannot test the flag, miss the notification and
        // then sleep on.
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Running = false;
    }
    m_Changed.notify_all();
}
