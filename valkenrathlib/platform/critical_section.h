#pragma once
// A lock that the thread holding it may take again (each Lock is matched by one
// Unlock). An Unlock from a thread that does not hold it is ignored rather than
// corrupting the lock.

#include <condition_variable>
#include <mutex>
#include <thread>

class CCriticalSection
{
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock();
    // True when the lock was taken without waiting.
    bool TryLock();
    void Unlock();
    // True when the calling thread holds the lock.
    bool IsHeldByCurrentThread() const;

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Released;
    std::thread::id m_Owner;
    int m_Depth = 0;
};
