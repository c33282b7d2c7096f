// The process-wide table of reloadable objects by file name.

#include "gui/reloadable.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct SRegistration
{
    std::string m_Name;
    CReloadDispatcher* m_Dispatcher;
    CReloadableInterface* m_Object;
};

std::mutex& GetRegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<SRegistration>& GetRegistry()
{
    static std::vector<SRegistration> registry;
    return registry;
}

void RemoveDispatcher(CReloadDispatcher* dispatcher)
{
    auto& registry = GetRegistry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [dispatcher](const SRegistration& r) { return r.m_Dispatcher == dispatcher; }),
                   registry.end());
}
} // namespace

CReloadableInterface::~CReloadableInterface() = default;

CReloadDispatcher::CReloadDispatcher() = default;

CReloadDispatcher::~CReloadDispatcher()
{
    UnregisterForReload();
}

void CReloadDispatcher::RegisterForReload(const std::string& name, CReloadableInterface* object)
{
    std::lock_guard<std::mutex> lock(GetRegistryMutex());
    RemoveDispatcher(this);
    m_Name = name;
    m_Object = object;
    if (object != nullptr)
        GetRegistry().push_back({name, this, object});
}

void CReloadDispatcher::UnregisterForReload()
{
    std::lock_guard<std::mutex> lock(GetRegistryMutex());
    RemoveDispatcher(this);
    m_Object = nullptr;
}

bool CReloadDispatcher::ReloadFile(const std::string& name)
{
    // Reloads run without the lock, so that an object may register again
    // while it reloads; a copy of the matching entries keeps the walk valid.
    std::vector<CReloadableInterface*> objects;
    {
        std::lock_guard<std::mutex> lock(GetRegistryMutex());
        for (const SRegistration& registration : GetRegistry())
            if (registration.m_Name == name)
                objects.push_back(registration.m_Object);
    }
    bool ok = !objects.empty();
    for (CReloadableInterface* object : objects)
        ok = object->Reload() && ok;
    return ok;
}

bool CReloadDispatcher::IsRegistered(const std::string& name)
{
    std::lock_guard<std::mutex> lock(GetRegistryMutex());
    const auto& registry = GetRegistry();
    return std::any_of(registry.begin(), registry.end(),
                       [&name](const SRegistration& r) { return r.m_Name == name; });
}
