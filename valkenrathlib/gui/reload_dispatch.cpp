// The reload of a changed file, which reads interface files into the GUI.

#include "gui/gui.h"
#include "gui/reloadable.h"
#include "persistence/persistent.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <algorithm>
#include <string>

namespace
{
// One relative path inside the search path: no absolute name, no "..".
bool IsSafeReloadName(const std::string& name)
{
    // A colon anywhere is refused, which covers drive names such as "c:/x".
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // Checks each piece between slashes as a whole: "a/../b" is refused, "a..b" is not. The last
    // piece ends at size(), which puts start past it and ends the loop.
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

bool CReloadDispatcher::Dispatch(const std::string& requested)
{
    std::string name = requested;
    // Must come before the check, which splits at forward slashes only and would miss the ".." in
    // "..\\x".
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
            // Types are resolved only after the whole file is read, so they may refer to ones that
            // come later in it.
            ReadPersistentFile(name, *gui);
            gui->ResolveTypes();
        }
    }
    else if (name.find(".lua") != std::string::npos && !CFile::Exists(name))
        name = SCRIPT_PREFIX + name;
    // Registrations are matched by exact name, so "menu.gui" found under the prefix reloads the
    // objects registered as "interface/menu.gui".
    return ReloadEvery(name);
}
