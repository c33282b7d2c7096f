#include "vfs/folder_types.h"

#include <physfs.h>

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
std::vector<std::string> SearchPath()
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

bool IsPlainFolderAtRoot(const std::string& entry)
{
    const char* mountPoint = PHYSFS_getMountPoint(entry.c_str());
    if (mountPoint == nullptr || std::string(mountPoint) != "/")
        return false;
    struct stat status;
    return stat(entry.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string Resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// The folder of the entry that stands for the virtual directory; empty when
// the entry has none, or reaches it through a symbolic link.
std::string FolderBelow(const std::string& entry, const std::string& virtualDirectory)
{
    const std::string root = Resolved(entry);
    if (root.empty())
        return std::string();
    if (virtualDirectory.empty())
        return root;
    const std::string expected = root + "/" + virtualDirectory;
    return Resolved(expected) == expected ? expected : std::string();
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

std::unordered_map<std::string, bool> ReadFolderTypes(const std::string& virtualDirectory)
{
    std::unordered_map<std::string, bool> types;
    for (const std::string& entry : SearchPath())
    {
        if (!IsPlainFolderAtRoot(entry))
            break;
        const std::string folder = FolderBelow(entry, virtualDirectory);
        if (!folder.empty())
            AddNames(folder, types);
    }
    return types;
}
