// The virtual file system over PhysicsFS: mounting, the search-path snapshot,
// directory overrides, checked paths, listings and renames in the write folder.

#include "vfs/virtual_file_system.h"

#include "core/string_helpers.h"
#include "platform/log.h"
#include "platform/system.h"
#include "text/code_page.h"
#include "vfs/folder_types.h"

#include <physfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

namespace
{
// The snapshot and the overrides are written during start-up on the main
// thread; the lock keeps a listing from a worker thread from seeing half a change.
struct SVfsState
{
    std::mutex m_Lock;
    std::vector<std::string> m_SearchPath;
    std::vector<std::pair<std::string, std::string>> m_Overrides;
};

SVfsState& State()
{
    static SVfsState state;
    return state;
}

void ReplaceBackslashes(std::string& text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
}

// Path components; trailing separators do not make an empty last component,
// a leading one makes an empty first component (so "/a" never matches "a").
std::vector<std::string> SplitComponents(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::vector<std::string> components;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t slash = path.find('/', start);
        components.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return components;
}

// Whether the entry's components stand as one run among the real folder's:
// "mod/a" is within "/games/mod/a" but not within "/games/mod/ab".
bool ContainsComponents(const std::string& realFolder, const std::string& entry)
{
    const std::vector<std::string> haystack = SplitComponents(realFolder);
    const std::vector<std::string> needle = SplitComponents(entry);
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The game names files in Windows-1252, the disc in UTF-8: every path goes
// to PhysicsFS and to the system in its disc form.
std::string OnDisc(const std::string& virtualPath)
{
    return FileNameToUtf8(virtualPath);
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// A directory to list: the root is the empty path.
bool NormaliseDirectory(const std::string& directory, std::string& normalised)
{
    if (directory.empty())
    {
        normalised.clear();
        return true;
    }
    return CVirtualFileSystem::NormalisePath(directory, normalised);
}

std::string JoinVirtual(const std::string& directory, const std::string& name)
{
    return directory.empty() ? name : directory + "/" + name;
}

PHYSFS_EnumerateCallbackResult CollectName(void* data, const char*, const char* name)
{
    static_cast<std::vector<std::string>*>(data)->emplace_back(name);
    return PHYSFS_ENUM_OK;
}

// Every name of the directory once, sorted byte-wise, so that listings never
// depend on the order of the folders on disc.
std::vector<std::string> Enumerate(const std::string& directory)
{
    std::vector<std::string> names;
    PHYSFS_enumerate(directory.c_str(), CollectName, &names);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The file system's search path as it stands (the snapshot may lag behind it).
std::vector<std::string> CurrentSearchPath()
{
    std::vector<std::string> entries;
    if (char** list = PHYSFS_getSearchPath())
    {
        for (char** entry = list; *entry != nullptr; ++entry)
            entries.emplace_back(*entry);
        PHYSFS_freeList(list);
    }
    return entries;
}

// The directory's names as Enumerate gives them, from the folders' own
// listings when those are the whole of it.
std::vector<std::string> EnumerateWith(const SFolderTypes& folders, const std::string& directory)
{
    if (!folders.m_Complete)
        return Enumerate(directory);
    std::vector<std::string> names;
    names.reserve(folders.m_Types.size());
    for (const auto& [name, isDirectory] : folders.m_Types)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the name of the directory is a directory: as the folders on disc
// told, else as the file system answers.
bool IsDirectoryEntry(const SFolderTypes& folders, const std::string& directory, const std::string& name)
{
    const auto known = folders.m_Types.find(name);
    if (known != folders.m_Types.end())
        return known->second;
    PHYSFS_Stat stat;
    return PHYSFS_stat(JoinVirtual(directory, name).c_str(), &stat) != 0 &&
           stat.filetype == PHYSFS_FILETYPE_DIRECTORY;
}

bool StatPath(const std::string& path, PHYSFS_Stat& stat)
{
    std::string virtualPath;
    return CVirtualFileSystem::NormalisePath(path, virtualPath) && PHYSFS_stat(OnDisc(virtualPath).c_str(), &stat) != 0;
}
} // namespace

bool CVirtualFileSystem::Initialise()
{
    if (PHYSFS_isInit())
        return true;
    if (PHYSFS_init(nullptr) != 0)
        return true;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not initialise the file system, error: " << GetLastError()
                                       << std::endl;
    return false;
}

bool CVirtualFileSystem::IsInitialised()
{
    return PHYSFS_isInit() != 0;
}

bool CVirtualFileSystem::Shutdown()
{
    {
        SVfsState& state = State();
        std::lock_guard<std::mutex> guard(state.m_Lock);
        state.m_SearchPath.clear();
        state.m_Overrides.clear();
    }
    return PHYSFS_deinit() != 0;
}

std::string CVirtualFileSystem::GetBaseFolder()
{
    const char* base = PHYSFS_getBaseDir();
    return base != nullptr ? base : std::string();
}

std::string CVirtualFileSystem::GetEditionFolder()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return std::string();
    return (current / EDITION_FOLDER_NAME).string();
}

bool CVirtualFileSystem::Mount(const std::string& entry)
{
    // Prepended at the root: the entry mounted last is searched first.
    if (!entry.empty() && PHYSFS_mount(entry.c_str(), nullptr, 0) != 0)
        return true;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not mount: " << entry << ", error: " << GetLastError()
                                       << std::endl;
    return false;
}

void CVirtualFileSystem::MountBaseFolders(const std::string& baseFolder, const std::string& editionFolder)
{
    Mount(baseFolder);
    RefreshSearchPath();
    Mount(editionFolder);
    RefreshSearchPath();
}

bool CVirtualFileSystem::MountWriteFolder(const std::string& folder)
{
    if (folder.empty() || PHYSFS_setWriteDir(folder.c_str()) == 0)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not set the write folder: " << folder
                                           << ", error: " << GetLastError() << std::endl;
        return false;
    }
    return Mount(folder);
}

std::string CVirtualFileSystem::GetWriteFolder()
{
    const char* folder = PHYSFS_getWriteDir();
    return folder != nullptr ? folder : std::string();
}

void CVirtualFileSystem::RefreshSearchPath()
{
    std::vector<std::string> entries = CurrentSearchPath();
    SVfsState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    state.m_SearchPath = std::move(entries);
}

std::vector<std::string> CVirtualFileSystem::GetSearchPathList()
{
    SVfsState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    return state.m_SearchPath;
}

void CVirtualFileSystem::AddDirectoryOverride(const std::string& entry, const std::string& directory)
{
    std::string entryPath = entry;
    std::string directoryPath = directory;
    ReplaceBackslashes(entryPath);
    ReplaceBackslashes(directoryPath);
    SVfsState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    state.m_Overrides.emplace_back(std::move(entryPath), std::move(directoryPath));
}

bool CVirtualFileSystem::NormalisePath(const std::string& path, std::string& normalised)
{
    normalised.clear();
    if (path.empty() || path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    std::string copy = path;
    ReplaceBackslashes(copy);
    if (copy.front() == '/')
        return false;
    std::size_t start = 0;
    while (start <= copy.size())
    {
        std::size_t slash = copy.find('/', start);
        if (slash == std::string::npos)
            slash = copy.size();
        const std::string component = copy.substr(start, slash - start);
        if (component == "..")
        {
            normalised.clear();
            return false;
        }
        if (!component.empty() && component != ".")
        {
            if (!normalised.empty())
                normalised += '/';
            normalised += component;
        }
        start = slash + 1;
    }
    return !normalised.empty();
}

bool CVirtualFileSystem::IsPlainName(const std::string& name)
{
    std::string normalised;
    return NormalisePath(name, normalised) && normalised == name && normalised.find('/') == std::string::npos;
}

bool CVirtualFileSystem::MakeDirectories(const std::string& path)
{
    std::string virtualPath;
    if (!NormalisePath(path, virtualPath))
        return false;
    const std::size_t slash = virtualPath.rfind('/');
    if (slash == std::string::npos)
        return true;
    // The file system makes every missing folder on the way.
    return PHYSFS_mkdir(OnDisc(virtualPath.substr(0, slash)).c_str()) != 0;
}

bool CVirtualFileSystem::RenameFile(const std::string& oldPath, const std::string& newPath)
{
    std::string oldVirtual, newVirtual;
    if (!NormalisePath(oldPath, oldVirtual) || !NormalisePath(newPath, newVirtual))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not rename file: " << oldPath << " to " << newPath
                                           << ", error: invalid path" << std::endl;
        return false;
    }
    const std::string writeFolder = GetWriteFolder();
    if (writeFolder.empty())
        return false;

    // Only a file that the write folder itself holds is renamed; a file that
    // a mod or the base folder supplies is never touched.
    const std::filesystem::path realOld = std::filesystem::path(writeFolder) / OnDisc(oldVirtual);
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(realOld, error)))
        return false;

    // The new path names the last components of the old one: "oldautosave.kvnr"
    // renames "save games/autosave.kvnr" within "save games". It may replace
    // every component, never more, so the file stays in the write folder.
    std::vector<std::string> components = SplitString(oldVirtual, '/');
    const std::vector<std::string> replacements = SplitString(newVirtual, '/');
    if (replacements.size() > components.size())
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not rename file: " << oldPath << " to " << newPath
                                           << ", error: the new path is longer than the old one" << std::endl;
        return false;
    }
    std::copy(replacements.begin(), replacements.end(),
              components.end() - static_cast<std::ptrdiff_t>(replacements.size()));
    std::string targetVirtual;
    for (const std::string& component : components)
        targetVirtual += (targetVirtual.empty() ? "" : "/") + component;
    if (targetVirtual == oldVirtual)
        return true;

    MakeDirectories(targetVirtual);
    const std::filesystem::path realNew = std::filesystem::path(writeFolder) / OnDisc(targetVirtual);
    errno = 0;
    if (CSystem::GetInstance()->RenameFile(realOld.string(), realNew.string()) != 0)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not rename file: " << oldPath << " to " << newPath
                                           << ", error: " << (errno != 0 ? std::strerror(errno) : "not renamed")
                                           << std::endl;
        return false;
    }
    return true;
}

bool CVirtualFileSystem::DeleteFile(const std::string& path)
{
    std::string virtualPath;
    return NormalisePath(path, virtualPath) && PHYSFS_delete(OnDisc(virtualPath).c_str()) != 0;
}

bool CVirtualFileSystem::IsDirectory(const std::string& path)
{
    PHYSFS_Stat stat;
    return StatPath(path, stat) && stat.filetype == PHYSFS_FILETYPE_DIRECTORY;
}

std::int64_t CVirtualFileSystem::GetModificationTime(const std::string& path)
{
    PHYSFS_Stat stat;
    return StatPath(path, stat) ? stat.modtime : -1;
}

std::int64_t CVirtualFileSystem::GetFileLength(const std::string& path)
{
    PHYSFS_Stat stat;
    return StatPath(path, stat) ? stat.filesize : -1;
}

bool CVirtualFileSystem::GetFileFacts(const std::string& path, std::int64_t& length, std::int64_t& modificationTime)
{
    PHYSFS_Stat stat;
    const bool found = StatPath(path, stat);
    length = found ? stat.filesize : -1;
    modificationTime = found ? stat.modtime : -1;
    return found;
}

std::string CVirtualFileSystem::GetRealFolder(const std::string& path)
{
    std::string virtualPath;
    if (!NormalisePath(path, virtualPath))
        return std::string();
    const char* folder = PHYSFS_getRealDir(OnDisc(virtualPath).c_str());
    return folder != nullptr ? folder : std::string();
}

void CVirtualFileSystem::ListFiles(const std::string& directory, std::vector<std::string>& names, const char* suffix)
{
    names.clear();
    names.reserve(1024);
    std::string virtualDirectory;
    if (!NormaliseDirectory(directory, virtualDirectory))
        return;

    // The entries that may supply files of this directory: with an override,
    // the front of the search path up to the overriding entry.
    bool limited = false;
    std::vector<std::string> allowedEntries;
    {
        SVfsState& state = State();
        std::lock_guard<std::mutex> guard(state.m_Lock);
        std::size_t limit = std::numeric_limits<std::size_t>::max();
        for (const auto& [entry, overriddenDirectory] : state.m_Overrides)
        {
            std::string overridden;
            if (!NormaliseDirectory(overriddenDirectory, overridden) || overridden != virtualDirectory)
                continue;
            const auto found = std::find(state.m_SearchPath.begin(), state.m_SearchPath.end(), entry);
            if (found != state.m_SearchPath.end())
                limit = std::min(limit, static_cast<std::size_t>(found - state.m_SearchPath.begin()));
        }
        if (limit != std::numeric_limits<std::size_t>::max())
        {
            limited = true;
            allowedEntries.assign(state.m_SearchPath.begin(),
                                  state.m_SearchPath.begin() + static_cast<std::ptrdiff_t>(limit) + 1);
        }
    }

    const std::string discDirectory = OnDisc(virtualDirectory);
    const SFolderTypes types = ReadFolderTypes(CurrentSearchPath(), discDirectory);
    std::string listed;
    for (const std::string& name : EnumerateWith(types, discDirectory))
    {
        if (suffix != nullptr && !EndsWith(name, suffix))
            continue;
        if (!FileNameFromUtf8(name, listed))
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Invalid filename found: " << name << std::endl;
            continue;
        }
        if (IsDirectoryEntry(types, discDirectory, name))
            continue;
        if (limited)
        {
            const std::string path = JoinVirtual(discDirectory, name);
            const char* realFolder = PHYSFS_getRealDir(path.c_str());
            if (realFolder == nullptr)
                continue;
            const bool allowed = std::any_of(allowedEntries.begin(), allowedEntries.end(),
                                             [&](const std::string& entry) { return ContainsComponents(realFolder, entry); });
            if (!allowed)
                continue;
        }
        names.push_back(std::move(listed));
    }
    // Sorted by the names the game sees, not by their disc forms.
    std::sort(names.begin(), names.end());
}

void CVirtualFileSystem::ListDirectories(const std::string& directory, std::vector<std::string>& names)
{
    names.clear();
    names.reserve(1024);
    std::string virtualDirectory;
    if (!NormaliseDirectory(directory, virtualDirectory))
        return;
    const std::string discDirectory = OnDisc(virtualDirectory);
    const SFolderTypes types = ReadFolderTypes(CurrentSearchPath(), discDirectory);
    std::string listed;
    for (const std::string& name : EnumerateWith(types, discDirectory))
    {
        if (!IsDirectoryEntry(types, discDirectory, name))
            continue;
        if (!FileNameFromUtf8(name, listed))
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Invalid directoryname found: " << name << std::endl;
            continue;
        }
        names.push_back(std::move(listed));
    }
    std::sort(names.begin(), names.end());
}

std::string CVirtualFileSystem::GetLastError()
{
    const char* text = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return text != nullptr ? text : std::string();
}
