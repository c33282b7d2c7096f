// The named-lock registry: one critical section per name, shared by the live
// locks of that name. The registry itself is guarded by a mutex of its own, so
// locks may be made and destroyed from several threads at once.

#include "platform/named_lock.h"

#include "platform/critical_section.h"
#include "platform/log.h"

#include <map>
#include <mutex>
#include <utility>

namespace
{
struct SEntry
{
    std::shared_ptr<CCriticalSection> m_Section;
    int m_Count = 0;
};

struct SRegistry
{
    std::mutex m_Mutex;
    std::map<std::string, SEntry> m_Entries;
    bool m_Created = false;
};

// Never destroyed, so that locks released by static destructors at exit still
// find it.
SRegistry& Registry()
{
    static SRegistry* registry = new SRegistry;
    return *registry;
}
} // namespace

CNamedLock::CNamedLock(std::string name) : m_Name(std::move(name))
{
    SRegistry& registry = Registry();
    bool warn = false;
    {
        std::lock_guard<std::mutex> guard(registry.m_Mutex);
        if (!registry.m_Created)
        {
            registry.m_Created = true;
            warn = true;
        }
        SEntry& entry = registry.m_Entries[m_Name];
        if (entry.m_Count == 0)
            entry.m_Section = std::make_shared<CCriticalSection>();
        ++entry.m_Count;
        m_Section = entry.m_Section;
    }
    if (warn)
        LOG(LOG_CATEGORY_KERNEL_DEBUG) << "Warning: Critical section created before system initialized. Memory may leak. " << std::endl;
}

CNamedLock::~CNamedLock()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Mutex);
    auto entry = registry.m_Entries.find(m_Name);
    if (entry != registry.m_Entries.end() && --entry->second.m_Count == 0)
        registry.m_Entries.erase(entry);
}

bool CNamedLock::TryLock()
{
    return m_Section->TryLock();
}

void CNamedLock::Lock()
{
    m_Section->Lock();
}

void CNamedLock::Unlock()
{
    m_Section->Unlock();
}

void CreateNamedLockRegistry()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Mutex);
    registry.m_Created = true;
}

void DeleteNamedLockRegistry()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Mutex);
    registry.m_Created = false;
}

bool NamedLockRegistryExists()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Mutex);
    return registry.m_Created;
}

int GetNamedLockCount(const std::string& name)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Mutex);
    auto entry = registry.m_Entries.find(name);
    return entry != registry.m_Entries.end() ? entry->second.m_Count : 0;
}
