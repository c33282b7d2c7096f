// The load tool's polling threads.

#include "lobby_load_pool.h"

CLoadPool::CLoadPool(int threads) : m_ThreadCount(threads < 2 ? 0 : static_cast<std::size_t>(threads))
{
    for (std::size_t slice = 0; slice < m_ThreadCount; ++slice)
        m_Threads.emplace_back([this, slice] { Work(slice); });
}

CLoadPool::~CLoadPool()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Started.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void CLoadPool::RunPass(std::size_t count, const std::function<void(std::size_t)>& step)
{
    if (m_Threads.empty())
    {
        for (std::size_t at = 0; at < count; ++at)
            step(at);
        return;
    }
    std::unique_lock lock(m_Mutex);
    m_Step = &step;
    m_Count = count;
    m_Busy = m_ThreadCount;
    ++m_Pass;
    m_Started.notify_all();
    m_Finished.wait(lock, [this] { return m_Busy == 0; });
    m_Step = nullptr;
}

void CLoadPool::Work(std::size_t slice)
{
    std::size_t seenPass = 0;
    while (true)
    {
        std::unique_lock lock(m_Mutex);
        m_Started.wait(lock, [&] { return m_Stopping || m_Pass != seenPass; });
        if (m_Stopping)
            return;
        seenPass = m_Pass;
        const std::function<void(std::size_t)>& step = *m_Step;
        const std::size_t count = m_Count;
        lock.unlock();
        for (std::size_t at = slice; at < count; at += m_ThreadCount)
            step(at);
        lock.lock();
        if (--m_Busy == 0)
            m_Finished.notify_one();
    }
}
