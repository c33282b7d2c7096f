/*
 * Builds a re-entrant lock from an owner id and a depth, both guarded by a mutex that is held only
 * while they are looked at or changed. Waiting threads sleep on m_Released until the depth is back
 * at 0.
 */
#include "platform/critical_section.h"

void CCriticalSection::Lock()
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_Mutex);
    if (m_Depth > 0 && m_Owner == self)
    {
        ++m_Depth;
        return;
    }
    // The wait gives up the mutex while it sleeps; otherwise the owner could not get into Unlock
    // to bring the depth down.
    m_Released.wait(guard, [this] { return m_Depth == 0; });
    m_Owner = self;
    m_Depth = 1;
}

bool CCriticalSection::TryLock()
{
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(m_Mutex);
    if (m_Depth > 0 && m_Owner != self)
        return false;
    m_Owner = self;
    ++m_Depth;
    return true;
}

void CCriticalSection::Unlock()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        if (m_Depth == 0 || m_Owner != std::this_thread::get_id())
            return;
        if (--m_Depth > 0)
            return;
        m_Owner = std::thread::id();
    }
    m_Released.notify_one();
}

bool CCriticalSection::IsHeldByCurrentThread() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Depth > 0 && m_Owner == std::this_thread::get_id();
}
