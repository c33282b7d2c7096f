// Folder listings and textures from files, for the start-up and the modes.

#include "application/startup_utilities.h"

#include "graphics/device/texture_codecs.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cstdint>
#include <utility>

void ListFolderFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& names,
                     bool newestFirst)
{
    names.clear();
    CVirtualFileSystem::ListFiles(folder, names, extension.c_str());
    if (!newestFirst)
        return;
    // Each time once, not once per comparison.
    std::vector<std::pair<std::int64_t, std::string>> dated;
    dated.reserve(names.size());
    for (std::string& name : names)
        dated.emplace_back(CVirtualFileSystem::GetModificationTime(folder + "/" + name), std::move(name));
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        return a.second < b.second;
    });
    names.clear();
    for (auto& entry : dated)
        names.push_back(std::move(entry.second));
}

CBaseTexture* LoadTextureFromFile(const std::string& path, CDevice& device)
{
    CByteBuffer bytes;
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        file.ReadAll(bytes);
    }
    if (bytes.GetSize() == 0)
        return nullptr;
    CBaseTexture* texture = nullptr;
    std::string error;
    const int result = CreateTextureFromFileInMemoryEx(device, bytes.GetData(), bytes.GetSize(), STextureLoadOptions(),
                                                       texture, nullptr, &error);
    if (result != DEVICE_OK)
    {
        LOG(LOG_CATEGORY_ERROR) << "The texture " << path << " could not be made: " << error << std::endl;
        return nullptr;
    }
    return texture;
}
