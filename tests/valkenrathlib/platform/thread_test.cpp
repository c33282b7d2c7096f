/*
 * These tests run CThread with small tasks that count, sleep, wait at a gate or throw. A test
 * hands the thread a pointer to its task and then watches how the thread starts, waits and ends.
 * Each test declares the task before the thread, so the thread is destroyed first and the task
 * outlives it.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace
{
class CCountingTask : public CTask
{
public:
    void Run() override { ++m_Runs; }
    std::atomic<int> m_Runs{0};
};

class CSleepingTask : public CTask
{
public:
    explicit CSleepingTask(int ms) : m_Ms(ms) {}
    void Run() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_Ms));
        m_Done = true;
    }
    int m_Ms;
    std::atomic<bool> m_Done{false};
};

// Runs until the test releases it.
class CGateTask : public CTask
{
public:
    void Run() override
    {
        std::unique_lock<std::mutex> guard(m_Mutex);
        // The condition is tested before waiting, so a Release that comes before the thread gets
        // here is not lost.
        m_Open.wait(guard, [this] { return m_Released; });
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            m_Released = true;
        }
        m_Open.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Open;
    bool m_Released = false;
};

class CThrowingTask : public CTask
{
public:
    void Run() override { throw std::runtime_error("task failed"); }
};
} // namespace

TEST(Thread, DestructorWaitsForTheTaskToEnd)
{
    // Within the wait time, and well beyond it.
    for (int waitMs : {2000, 20})
    {
        // The task sleeps 200 ms, so a wait time of 2000 covers it and one of 20 runs out first;
        // the destructor must hold on in both cases.
        CSleepingTask task(200);
        {
            CThread thread;
            thread.SetWaitTimeMs(waitMs);
            thread.SetTask(&task);
            thread.Start();
        }
        EXPECT_TRUE(task.m_Done) << waitMs;
    }
}

TEST(Thread, StartsOnceAndRunsTheTaskOnlyAwayFromItsCreator)
{
    CCountingTask task;
    CThread thread;
    thread.SetTask(&task);
    EXPECT_FALSE(thread.IsRunning());
    // Called on the creating thread, RunTask must refuse; the final count of 1 also shows that it
    // did not run the task.
    EXPECT_FALSE(thread.RunTask());

    thread.Start();
    thread.Start();
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning());
    // A start after the task has ended must not run it a second time.
    thread.Start();
    thread.Wait();
    EXPECT_EQ(task.m_Runs, 1);
}

TEST(Thread, IsRunningUntilTheTaskReturns)
{
    CGateTask task;
    CThread thread;
    thread.SetTask(&task);
    thread.Start();
    EXPECT_TRUE(thread.IsRunning());
    task.Release();
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, SettingsOtherThanNormalAndAboveStartBelowNormal)
{
    for (int setting : {0, 3})
    {
        CGateTask task;
        CThread thread;
        thread.SetTask(&task);
        thread.SetPriority(setting);
        thread.Start();
        EXPECT_EQ(thread.GetOsPriorityLevel(), -1) << setting;
        // The gate has to open before the scope ends, because the thread's destructor waits for
        // the task.
        task.Release();
    }
}

TEST(Thread, ExceptionFromTheTaskEndsOnlyTheThread)
{
    CThrowingTask task;
    CThread thread;
    thread.SetTask(&task);
    thread.Start();
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning());
}
