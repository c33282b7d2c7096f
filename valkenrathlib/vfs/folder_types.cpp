#include "vfs/folder_types.h"

#include <physfs.h>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace
{
// Whether each entry of the search path is a folder on disc, asked once per
// entry: entries are mounted at start-up and stay what they are.
bool IsFolderOnDisc(const std::string& entry)
{
    static std::mutex lock;
    static std::unordered_map<std::string, bool> folders;
    std::lock_guard<std::mutex> guard(lock);
    const auto known = folders.find(entry);
    if (known != folders.end())
        return known->second;
    struct stat status;
    const bool folder = stat(entry.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    folders.emplace(entry, folder);
    return folder;
}

bool IsPlainFolderAtRoot(const std::string& entry)
{
    const char* mountPoint = PHYSFS_getMountPoint(entry.c_str());
    return mountPoint != nullptr && std::string_view(mountPoint) == "/" && IsFolderOnDisc(entry);
}

// The folder of the entry that stands for the virtual directory; empty when
// the entry has none, or reaches it through a symbolic link (the entry's own
// path may hold links, as the file system allows).
std::string FolderBelow(const std::string& entry, const std::string& virtualDirectory)
{
    std::string folder = entry;
    std::size_t start = 0;
    while (start < virtualDirectory.size())
    {
        std::size_t end = virtualDirectory.find('/', start);
        if (end == std::string::npos)
            end = virtualDirectory.size();
        folder.append("/").append(virtualDirectory, start, end - start);
        struct stat status;
        if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return std::string();
        start = end + 1;
    }
    return folder;
}

struct SDirCloser
{
    void operator()(DIR* directory) const { closedir(directory); }
};

void AddNames(const std::string& folder, std::unordered_map<std::string, bool>& types)
{
    std::unique_ptr<DIR, SDirCloser> directory(opendir(folder.c_str()));
    if (!directory)
        return;
    while (const dirent* item = readdir(directory.get()))
    {
        const std::string name = item->d_name;
        if (name == "." || name == ".." || types.count(name) != 0)
            continue;
        unsigned char type = item->d_type;
        if (type == DT_UNKNOWN)
        {
            struct stat status;
            if (lstat((folder + "/" + name).c_str(), &status) != 0)
                continue;
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
        }
        // A link is refused here; a later folder may still supply the name.
        if (type != DT_LNK)
            types.emplace(name, type == DT_DIR);
    }
}
} // namespace

SFolderTypes ReadFolderTypes(const std::vector<std::string>& searchPath, const std::string& virtualDirectory)
{
    SFolderTypes result;
    for (const std::string& entry : searchPath)
    {
        if (!IsPlainFolderAtRoot(entry))
        {
            result.m_Complete = false;
            break;
        }
        const std::string folder = FolderBelow(entry, virtualDirectory);
        if (!folder.empty())
            AddNames(folder, result.m_Types);
    }
    return result;
}
