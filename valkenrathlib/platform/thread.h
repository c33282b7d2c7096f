#pragma once
// A thread object that runs a task on a new operating-system thread. The object
// is bound to the thread that made it; destroying it waits for the task to end,
// so a task never runs against freed state.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The body of a thread.
class CTask
{
public:
    virtual ~CTask();
    virtual void Run() = 0;
};

// Priority settings for Start: 1 normal, 2 above normal, any other value below
// normal. SetPriority takes an operating-system level instead (0 normal,
// positive higher, negative lower).
enum EThreadPriority
{
    THREAD_PRIORITY_SETTING_NORMAL = 1,
    THREAD_PRIORITY_SETTING_ABOVE_NORMAL = 2,
};

class CThread
{
public:
    // Binds the object to the calling thread as its creator.
    CThread();
    // Waits for the thread to end: for the wait time, with a log line when it has
    // not ended by then, and then for as long as it takes.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts the thread once; later calls do nothing. Throws CThreadException
    // when the thread cannot be created.
    void Start();
    // The task is not owned; it must outlive the thread.
    void SetTask(CTask* task);
    // Waits without a time limit for the thread to end (at once when it was never
    // started, or when called from the thread itself).
    void Wait();
    // Gives the level to the operating system as the thread's priority (when the
    // thread runs) and stores it as the priority setting.
    void SetPriority(int level);
    // True from Start until the task has returned.
    bool IsRunning() const;
    // Runs the task on the calling thread, unless that is the creator (false) or
    // there is no task (false).
    bool RunTask();

    int GetPriority() const { return m_Priority; }
    // The priority level the running thread was given, as the operating system
    // reports it (0 normal, positive higher, negative lower); 0 before Start.
    int GetOsPriorityLevel() const;
    // How long the destructor waits before it logs that the thread is still running.
    int GetWaitTimeMs() const { return m_WaitTimeMs; }
    void SetWaitTimeMs(int waitTimeMs) { m_WaitTimeMs = waitTimeMs; }

private:
    void Body();
    void Finish();

    std::thread m_Thread;
    int m_ThreadId = 0;
    std::thread::id m_RunId;
    std::thread::id m_CreatorId;
    int m_WaitTimeMs = 2000;
    CTask* m_Task = nullptr;
    int m_Priority = THREAD_PRIORITY_SETTING_NORMAL;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Started = false;
    bool m_IdKnown = false;
    bool m_Running = false;
};
