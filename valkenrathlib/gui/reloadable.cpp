// The process-wide table of reloadable objects by file name.

#include "gui/reloadable.h"

#include "gui/gui.h"
#include "persistence/persistent.h"
#include "platform/log.h"
#include "vfs/file.h"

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

// One relative path inside the search path: no absolute name, no "..".
bool IsSafeReloadName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size())
    {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

bool CReloadDispatcher::ReloadFile(const std::string& name)
{
    bool anyRegistered = false;
    const bool ok = ReloadRegistered(name, anyRegistered);
    return anyRegistered && ok;
}

bool CReloadDispatcher::Dispatch(const std::string& requested)
{
    std::string name = requested;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!IsSafeReloadName(name))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Reload of " << requested
                                           << " refused: not a relative path inside the search path" << std::endl;
        return false;
    }
    if (name.find(".gui") != std::string::npos)
    {
        if (!CFile::Exists(name))
            name = INTERFACE_PREFIX + name;
        CGui* gui = CGui::GetCurrent();
        if (gui != nullptr && CFile::Exists(name))
        {
            ReadPersistentFile(name, *gui);
            gui->ResolveTypes();
        }
    }
    else if (name.find(".lua") != std::string::npos && !CFile::Exists(name))
        name = SCRIPT_PREFIX + name;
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
