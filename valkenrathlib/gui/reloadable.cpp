// The process-wide table of reloadable objects by file name. Compiled on its
// own, apart from the interface code (the dispatch of a changed file is in
// reload_dispatch.cpp): the simulation registers its map here and links
// without the interface.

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

namespace
{
// Reloads every object registered under the name, in order, from a copy of
// the registry: a reload may register or unregister objects, and an object
// destroyed by an earlier reload of the walk is passed over. False when none
// is registered.
bool ReloadRegistered(const std::string& name, bool& anyRegistered)
{
    std::vector<SRegistration> walk;
    {
        std::lock_guard<std::mutex> lock(GetRegistryMutex());
        for (const SRegistration& registration : GetRegistry())
            if (registration.m_Name == name)
                walk.push_back(registration);
    }
    anyRegistered = !walk.empty();
    bool ok = true;
    for (const SRegistration& entry : walk)
    {
        bool stillRegistered = false;
        {
            std::lock_guard<std::mutex> lock(GetRegistryMutex());
            for (const SRegistration& registration : GetRegistry())
                if (registration.m_Dispatcher == entry.m_Dispatcher && registration.m_Object == entry.m_Object &&
                    registration.m_Name == name)
                    stillRegistered = true;
        }
        if (stillRegistered)
            ok = entry.m_Object->Reload() && ok;
    }
    return ok;
}

} // namespace

bool CReloadDispatcher::ReloadFile(const std::string& name)
{
    bool anyRegistered = false;
    const bool ok = ReloadRegistered(name, anyRegistered);
    return anyRegistered && ok;
}

bool CReloadDispatcher::ReloadEvery(const std::string& name)
{
    bool anyRegistered = false;
    return ReloadRegistered(name, anyRegistered);
}

bool CReloadDispatcher::IsRegistered(const std::string& name)
{
    std::lock_guard<std::mutex> lock(GetRegistryMutex());
    const auto& registry = GetRegistry();
    return std::any_of(registry.begin(), registry.end(),
                       [&name](const SRegistration& r) { return r.m_Name == name; });
}
