#pragma once
// The password checks of logins, on a few worker threads of their own, so
// that the lobby server's loop never waits on a hash: the loop hands a check
// in with a ticket and later takes the finished ones.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CLoginChecker
{
public:
    struct SResult
    {
        std::uint64_t m_Ticket = 0;
        bool m_Passed = false;
    };

    explicit CLoginChecker(int workers);
    // Waits for the checks under way; the waiting ones are dropped.
    ~CLoginChecker();
    CLoginChecker(const CLoginChecker&) = delete;
    CLoginChecker& operator=(const CLoginChecker&) = delete;

    // Whether the digest matches the stored hash.
    void Submit(std::uint64_t ticket, std::string digest, std::string hash);
    std::vector<SResult> TakeFinished();

private:
    struct SJob
    {
        std::uint64_t m_Ticket = 0;
        std::string m_Digest;
        std::string m_Hash;
    };

    void Work();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<SJob> m_Jobs;
    std::vector<SResult> m_Finished;
    bool m_Stopping = false;
    std::vector<std::thread> m_Workers;
};
