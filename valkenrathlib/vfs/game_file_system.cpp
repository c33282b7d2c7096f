// The two-phase mounting of the game's file system at start-up.

#include "vfs/game_file_system.h"

#include "core/string_helpers.h"
#include "platform/log.h"
#include "vfs/dlc.h"
#include "vfs/virtual_file_system.h"

namespace
{
std::vector<std::string> TrimAll(const std::vector<std::string>& values)
{
    std::vector<std::string> trimmed;
    trimmed.reserve(values.size());
    for (const std::string& value : values)
        trimmed.push_back(TrimWhiteSpace(value));
    return trimmed;
}

SMountResult Fail(const std::string& error)
{
    CVirtualFileSystem::Shutdown();
    SMountResult result;
    result.m_Outcome = EMountOutcome::FAILED;
    result.m_Error = error;
    return result;
}

// Initialises the file system and mounts the edition folder in front of the
// base folder.
bool MountBase(const SMountOptions& options)
{
    if (!CVirtualFileSystem::Initialise())
        return false;
    const std::string base = options.m_BaseFolder.empty() ? CVirtualFileSystem::GetBaseFolder() : options.m_BaseFolder;
    const std::string edition =
        options.m_EditionFolder.empty() ? CVirtualFileSystem::GetEditionFolder() : options.m_EditionFolder;
    CVirtualFileSystem::MountBaseFolders(base, edition);
    return true;
}
} // namespace

SMountResult MountGameFileSystem(const SMountOptions& options)
{
    if (!MountBase(options))
        return Fail("Could not initialise the file system");

    std::string userFolder;
    if (!CVirtualFileSystem::FindUserFolder(options.m_HasUserFolder ? &options.m_UserFolder : nullptr, userFolder))
        return Fail(CVirtualFileSystem::GetUserFolderErrorText(userFolder));

    // Only the base and edition folders are on the path while scanning: the
    // user folder holds what the program writes and must not add packages.
    CDlcManager& manager = CDlcManager::Get();
    manager.Scan();
    if (options.m_ListPackages)
    {
        SMountResult result;
        result.m_Outcome = EMountOutcome::LISTED;
        manager.ListPackages(result.m_Listing);
        CVirtualFileSystem::Shutdown();
        return result;
    }

    CVirtualFileSystem::Shutdown();
    if (!MountBase(options))
        return Fail("Could not initialise the file system");
    manager.SetExclusions(TrimAll(options.m_ExcludedPackages));
    manager.SetSelectedMods(TrimAll(options.m_Mods));
    manager.Mount();

    SMountResult result;
    result.m_WriteFolder = userFolder;
    if (!manager.GetUserSubFolder().empty() &&
        !CVirtualFileSystem::CreateUserSubFolder(userFolder, manager.GetUserSubFolder(), result.m_WriteFolder))
        return Fail(CVirtualFileSystem::GetUserFolderErrorText(result.m_WriteFolder));
    // The search-path snapshot is not refreshed: listings never count the
    // user folder as a source of data.
    if (!CVirtualFileSystem::MountWriteFolder(result.m_WriteFolder))
        return Fail(CVirtualFileSystem::GetUserFolderErrorText(result.m_WriteFolder));
    result.m_Outcome = EMountOutcome::MOUNTED;
    return result;
}
