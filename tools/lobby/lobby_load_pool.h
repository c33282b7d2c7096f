#pragma once
// The load tool's polling threads: each pass hands every index of a range to
// one of the threads, in slices, and returns once all are done, so that the
// caller reads the clients' state only between passes.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CLoadPool
{
public:
    // No threads for 0 or 1: the caller's thread runs every pass itself.
    explicit CLoadPool(int threads);
    ~CLoadPool();
    CLoadPool(const CLoadPool&) = delete;
    CLoadPool& operator=(const CLoadPool&) = delete;

    // Calls the step for every index below the count and waits for all.
    void RunPass(std::size_t count, const std::function<void(std::size_t)>& step);

private:
    void Work(std::size_t slice);

    const std::size_t m_ThreadCount;
    std::vector<std::thread> m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Started;
    std::condition_variable m_Finished;
    const std::function<void(std::size_t)>* m_Step = nullptr;
    std::size_t m_Count = 0;
    std::size_t m_Pass = 0;
    std::size_t m_Busy = 0;
    bool m_Stopping = false;
};
