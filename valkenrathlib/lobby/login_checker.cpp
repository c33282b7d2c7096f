// The worker threads of the login checks.

#include "lobby/login_checker.h"

#include "lobby/lobby_password.h"

#include <algorithm>

CLoginChecker::CLoginChecker(int workers)
{
    for (int i = 0; i < std::max(1, workers); ++i)
        m_Workers.emplace_back([this] { Work(); });
}

CLoginChecker::~CLoginChecker()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        m_Jobs.clear();
    }
    m_Wake.notify_all();
    for (std::thread& worker : m_Workers)
        worker.join();
}

void CLoginChecker::Submit(std::uint64_t ticket, std::string digest, std::string hash)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Jobs.push_back({ticket, std::move(digest), std::move(hash)});
    }
    m_Wake.notify_one();
}

std::vector<CLoginChecker::SResult> CLoginChecker::TakeFinished()
{
    const std::lock_guard lock(m_Mutex);
    std::vector<SResult> finished;
    finished.swap(m_Finished);
    return finished;
}

void CLoginChecker::Work()
{
    std::unique_lock lock(m_Mutex);
    while (true)
    {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
        if (m_Stopping)
            return;
        SJob job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        lock.unlock();
        const bool passed = LobbyPassword::Verify(job.m_Digest, job.m_Hash);
        lock.lock();
        m_Finished.push_back({job.m_Ticket, passed});
    }
}
