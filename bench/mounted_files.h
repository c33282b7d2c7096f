#pragma once
// A benchmark's own data folder: generated files written under folder/base
// and the folder mounted as the game's base and user folders.

#include "vfs/virtual_file_system.h"
#include "worldgen/sound_writer.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace bench
{
// Mounts folder/base and folder/user (made when missing).
inline void MountBenchFolders(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "user");
    CVirtualFileSystem::Initialise();
    CVirtualFileSystem::MountBaseFolders((folder / "base").string(), (folder / "user").string());
}

// Writes the files under folder/base, then mounts the folder.
inline void MountGeneratedFiles(const std::filesystem::path& folder, const std::vector<SGeneratedFile>& files)
{
    for (const SGeneratedFile& file : files)
    {
        const std::filesystem::path path = folder / "base" / file.m_Path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.m_Bytes.data()),
                   static_cast<std::streamsize>(file.m_Bytes.size()));
    }
    MountBenchFolders(folder);
}
} // namespace bench
