// The texture handler's slots, loads, reloads and report.

#include "graphics/texture_handler.h"

#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <sstream>

// Keeps textures in a fixed slot table and hands out slot indices. LoadTexture and RegisterTexture
// look the name up in m_NameMap first and call FindFreeSlot only for a new one; ReleaseTexture
// counts down and frees the slot with the last reference. File loads and reloads share one route:
// slashes are turned, a ".dds" twin is preferred, ReadIntoBuffer fills the shared buffer and the
// codec makes a texture from it. The map, the slot fields, the texture count and the memory
// estimate have to change together, and SetDevice must come before a load can yield a texture.
std::string MakeForwardSlashPath(const std::string& name)
{
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

namespace
{
// The path with its first ".tga" turned into ".dds", or empty when it has none.
std::string TextureDdsTwin(const std::string& path)
{
    // The search is case-sensitive and takes the first match anywhere in the path:
    // "gfx/oceanBump.tga" gives "gfx/oceanBump.dds", while "A.TGA" has no twin.
    const std::size_t at = path.find(".tga");
    if (at == std::string::npos)
        return {};
    std::string twin = path;
    twin.replace(at, 4, ".dds");
    return twin;
}

// The ".dds" twin when the file system holds it, else the path itself.
std::string TexturePreferredPath(const std::string& path)
{
    const std::string twin = TextureDdsTwin(path);
    // The twin is empty for a path without ".tga", so the file system is not asked about an empty
    // name.
    if (!twin.empty() && CFile::Exists(twin))
        return twin;
    return path;
}
} // namespace

// The table gets its full size here and is not resized later, so slot references taken by the
// other methods stay valid while they work.
CTextureHandler::CTextureHandler()
    : m_Slots(SLOT_COUNT), m_ReadBuffer(new std::uint8_t[static_cast<std::size_t>(READ_BUFFER_BYTES)])
{
}

// Gives back the handler's own reference on the textures still held, whatever the slot counts say.
CTextureHandler::~CTextureHandler()
{
    for (SSlot& slot : m_Slots)
        if (slot.m_Texture)
        {
            slot.m_Texture->Release();
            slot.m_Texture = nullptr;
        }
}

int CTextureHandler::FindFreeSlot()
{
    // The hint may equal SLOT_COUNT after the last slot was given out; the search then starts
    // again at 0.
    int index = m_FreeSlotHint >= SLOT_COUNT ? 0 : m_FreeSlotHint;
    for (int tested = 0; tested < SLOT_COUNT; ++tested)
    {
        // A slot is free when its reference count is 0, not when its texture is null: a failed
        // load keeps a slot without a texture.
        if (m_Slots[static_cast<std::size_t>(index)].m_References == 0)
        {
            // The next search starts behind this slot. After slot 9999 is given out the hint is
            // 10000, which the next call turns into 0. The slot itself stays free until the caller
            // sets its reference count.
            m_FreeSlotHint = index + 1;
            return index;
        }
        index = index + 1 == SLOT_COUNT ? 0 : index + 1;
    }
    return -1;
}

int CTextureHandler::LoadTexture(const std::string& name, bool reportMissing)
{
    // The name is compared as given, before slashes are turned, so two spellings of one path take
    // two slots.
    const auto found = m_NameMap.find(name);
    if (found != m_NameMap.end())
    {
        // A name whose file failed to load earlier also ends here: it gets its slot again and the
        // file is not tried a second time.
        ++m_Slots[static_cast<std::size_t>(found->second)].m_References;
        return found->second;
    }
    const int index = FindFreeSlot();
    if (index < 0)
    {
        // Nothing is read for a texture that could not be kept.
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "All " << SLOT_COUNT << " texture slots are taken; " << name
                                           << " is not loaded." << std::endl;
        return -1;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The sizes start at 0 because some failures return without writing them. A null texture is
    // stored all the same, so the holder gets a valid index and the report can list the name.
    CBaseTexture* texture = LoadTextureFile(name, &width, &height, reportMissing);
    SSlot& slot = m_Slots[static_cast<std::size_t>(index)];
    slot.m_Texture = texture;
    slot.m_Name = name;
    slot.m_Width = width;
    slot.m_Height = height;
    slot.m_References = 1;
    ++m_TextureCount;
    // Four bytes are counted per pixel whatever the format: 256 x 256 adds 262144. ReleaseTexture
    // subtracts the same product from the stored sizes.
    m_MemoryEstimate += static_cast<std::int32_t>(width * height * 4);
    m_NameMap[name] = index;
    return index;
}

int CTextureHandler::RegisterTexture(const std::string& name, CBaseTexture* texture, std::uint32_t width,
                                     std::uint32_t height)
{
    if (texture == nullptr)
        return -1;
    // A known name keeps its index, so holders of that slot see the new texture at their next
    // GetTexture.
    const auto found = m_NameMap.find(name);
    int index = found != m_NameMap.end() ? found->second : FindFreeSlot();
    if (index < 0)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "All " << SLOT_COUNT << " texture slots are taken; " << name
                                           << " is not kept." << std::endl;
        return -1;
    }
    SSlot& slot = m_Slots[static_cast<std::size_t>(index)];
    // The new reference is taken before the old texture is released below. If both are the same
    // object, its count cannot reach zero in between.
    texture->AddRef();
    if (found == m_NameMap.end())
    {
        slot.m_Name = name;
        slot.m_References = 1;
        m_NameMap[name] = index;
        ++m_TextureCount;
    }
    else
    {
        // The old size has to leave the estimate before the slot's width and height are
        // overwritten.
        m_MemoryEstimate -= static_cast<std::int32_t>(slot.m_Width * slot.m_Height * 4);
        if (slot.m_Texture)
            slot.m_Texture->Release();
    }
    slot.m_Texture = texture;
    slot.m_Width = width;
    slot.m_Height = height;
    m_MemoryEstimate += static_cast<std::int32_t>(width * height * 4);
    return index;
}

void CTextureHandler::ReleaseTexture(int index)
{
    // An index of -1 or a slot already free is ignored, so holders may release without testing
    // first.
    if (!IsSlot(index) || m_Slots[static_cast<std::size_t>(index)].m_References <= 0)
        return;
    SSlot& slot = m_Slots[static_cast<std::size_t>(index)];
    if (--slot.m_References != 0)
        return;
    --m_TextureCount;
    m_MemoryEstimate -= static_cast<std::int32_t>(slot.m_Width * slot.m_Height * 4);
    if (slot.m_Texture)
        slot.m_Texture->Release();
    slot.m_Texture = nullptr;
    // The map entry is erased through the slot's name, so this must come before the name is
    // cleared.
    m_NameMap.erase(slot.m_Name);
    slot.m_Name.clear();
}

void CTextureHandler::ReleaseTextureByName(const std::string& name)
{
    const auto found = m_NameMap.find(name);
    if (found != m_NameMap.end())
        ReleaseTexture(found->second);
}

std::int32_t CTextureHandler::ReadIntoBuffer(const std::string& path)
{
    // Opening or reading may throw CFileException; both callers catch it. The bytes stand in the
    // shared buffer only until the next read.
    CFile file(CStream::TYPE_BINARY, path, false);
    const std::int32_t length = file.GetLength();
    if (length < 0 || length >= READ_BUFFER_BYTES)
        return -1;
    if (length > 0)
        file.Read(m_ReadBuffer.get(), static_cast<std::size_t>(length));
    return length;
}

CBaseTexture* CTextureHandler::LoadTextureFile(const std::string& name, std::uint32_t* width, std::uint32_t* height,
                                               bool reportMissing)
{
    // Only the path used for the file is normalised and swapped for its twin; the caller's name
    // stays the key.
    const std::string path = TexturePreferredPath(MakeForwardSlashPath(name));
    if (path.empty() || !CFile::Exists(path))
    {
        if (reportMissing)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Couldn't find texture file: " << path << "." << std::endl;
            LOG(LOG_CATEGORY_APPLICATION_DEBUG) << "Couldn't find texture: " << path << std::endl;
        }
        return nullptr;
    }
    // Like the missing file above, this leaves width and height untouched, so callers set them
    // beforehand.
    if (m_Device == nullptr)
        return nullptr;
    std::int32_t length = -1;
    std::string reason;
    try
    {
        length = ReadIntoBuffer(path);
    }
    catch (const CFileException&)
    {
        // The file system has logged why; a file that cannot be read is a failed load.
        reason = "the file could not be read";
    }
    if (length < 0 && reason.empty())
        return nullptr;
    CBaseTexture* texture = nullptr;
    SImageInfo info;
    STextureLoadOptions options;
    // The marker is looked for in the name as given, in capitals.
    options.m_Volume = name.find("-VOLUME") != std::string::npos;
    if (reason.empty())
        CreateTextureFromFileInMemoryEx(*m_Device, m_ReadBuffer.get(), static_cast<std::size_t>(length), options,
                                        texture, &info, &reason);
    // Reached with a null texture both when reading threw and when the codec refused the bytes;
    // the reason tells which.
    if (texture == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "D3DXCreateTextureFromFileEx failed for file: " << path
                                           << " with error: " << reason << std::endl;
        LOG(LOG_CATEGORY_APPLICATION_DEBUG) << "Failed to load texture: " << path << std::endl;
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return nullptr;
    }
    if (width)
        *width = static_cast<std::uint32_t>(info.m_Width);
    if (height)
        *height = static_cast<std::uint32_t>(info.m_Height);
    return texture;
}

CBaseTexture* CTextureHandler::GetTexture(int slot) const
{
    return IsSlot(slot) ? m_Slots[static_cast<std::size_t>(slot)].m_Texture : nullptr;
}

// The pointer is lent without a new reference, so it holds only as long as the slot keeps that
// texture.
CBaseTexture* CTextureHandler::GetTextureByName(const std::string& name) const
{
    const auto found = m_NameMap.find(name);
    return found == m_NameMap.end() ? nullptr : GetTexture(found->second);
}

int CTextureHandler::GetTextureIndex(const std::string& name) const
{
    const auto found = m_NameMap.find(name);
    return found == m_NameMap.end() ? -1 : found->second;
}

void CTextureHandler::GetTextureSize(int slot, std::uint32_t& width, std::uint32_t& height) const
{
    // The cast folds both bounds into one test: -1 becomes 4294967295, which is above 9999.
    // GetTextureSizeByName relies on this for unknown names.
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(SLOT_COUNT))
    {
        width = height = 0;
        return;
    }
    width = m_Slots[static_cast<std::size_t>(slot)].m_Width;
    height = m_Slots[static_cast<std::size_t>(slot)].m_Height;
}

void CTextureHandler::GetTextureSizeByName(const std::string& name, std::uint32_t& width, std::uint32_t& height) const
{
    GetTextureSize(GetTextureIndex(name), width, height);
}

int CTextureHandler::GetReferenceCount(int slot) const
{
    return IsSlot(slot) ? m_Slots[static_cast<std::size_t>(slot)].m_References : 0;
}

bool CTextureHandler::ReloadTexture(int index)
{
    if (!IsSlot(index) || m_Slots[static_cast<std::size_t>(index)].m_References <= 0 || m_Device == nullptr)
        return false;
    SSlot& slot = m_Slots[static_cast<std::size_t>(index)];
    // The old texture stays until a new one is made: a failed reload keeps it.
    // The twin is looked for where every load looks: in the virtual file system.
    const std::string path = TexturePreferredPath(MakeForwardSlashPath(slot.m_Name));
    if (!CFile::Exists(path))
        return false;
    std::int32_t length = -1;
    try
    {
        length = ReadIntoBuffer(path);
    }
    catch (const CFileException&)
    {
        return false;
    }
    if (length < 0)
        return false;
    CBaseTexture* texture = nullptr;
    STextureLoadOptions options;
    CreateTextureFromFileInMemoryEx(*m_Device, m_ReadBuffer.get(), static_cast<std::size_t>(length), options, texture,
                                    nullptr);
    if (texture == nullptr)
        return false;
    // The slot index, name and reference count stay, so holders pick up the new texture through
    // GetTexture; a raw pointer kept from before is no longer covered by the slot's reference.
    if (slot.m_Texture)
        slot.m_Texture->Release();
    slot.m_Texture = texture;
    return true;
}

bool CTextureHandler::ReloadTextureByName(const std::string& name)
{
    auto found = m_NameMap.find(name);
    if (found == m_NameMap.end())
    {
        // Names are stored as they were given, so a name written with forward slashes may be held
        // with backslashes: "gfx/a.tga" is tried again as "gfx\a.tga".
        std::string backslashed = name;
        for (char& c : backslashed)
            if (c == '/')
                c = '\\';
        found = m_NameMap.find(backslashed);
        if (found == m_NameMap.end())
            return false;
    }
    return ReloadTexture(found->second);
}

void CTextureHandler::ReleaseAllTextures()
{
    for (SSlot& slot : m_Slots)
        if (slot.m_Texture)
        {
            slot.m_Texture->Release();
            slot.m_Texture = nullptr;
        }
    m_TextureCount = 0;
}

std::string CTextureHandler::MakeTextureReport() const
{
    std::ostringstream report;
    report << "Texture manager info:\n--------------------\n\nNumber of textures: " << m_TextureCount
           << "\n\nTextures:\n";
    for (const SSlot& slot : m_Slots)
    {
        // Occupied slots without a texture are listed too, as errors, which is how failed loads
        // show up.
        if (slot.m_References == 0)
            continue;
        if (slot.m_Texture)
            report << slot.m_Name << " (" << slot.m_References << ")  [" << slot.m_Width << "x" << slot.m_Height
                   << "]\n";
        else
            report << " *** ERROR *** " << slot.m_Name << " (" << slot.m_References
                   << ")  This texture wasn't loaded!\n";
    }
    report << "\nMemory (not very accurate): " << m_MemoryEstimate << "\n";
    return report.str();
}

void CTextureHandler::WriteTextureReport() const
{
    LOG(LOG_CATEGORY_APPLICATION_DEBUG) << MakeTextureReport() << std::flush;
}
