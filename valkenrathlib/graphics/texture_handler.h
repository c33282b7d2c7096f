#pragma once
// CTextureHandler: the one owner of every texture loaded from a file by name.
// Holders keep a slot index (-1 for none) into a fixed table of 10000 slots; a
// name asked for again shares its slot through a reference count, and the last
// release frees it. A file that cannot be loaded still takes a slot, holding
// no texture. Files are read through the virtual file system into one 16 MiB
// buffer; a ".tga" name loads the ".dds" file of the same name when there is one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBaseTexture;
class CDevice;

class CTextureHandler
{
public:
    static constexpr int SLOT_COUNT = 10000;
    // Files of this many bytes or more are refused.
    static constexpr std::int32_t READ_BUFFER_BYTES = 16 * 1024 * 1024;

    CTextureHandler();
    CTextureHandler(const CTextureHandler&) = delete;
    CTextureHandler& operator=(const CTextureHandler&) = delete;
    ~CTextureHandler();

    // Set by the graphics object once its device exists; no texture loads before.
    void SetDevice(CDevice* device) { m_Device = device; }

    // The slot of the name, loading it on first use; every call counts one
    // reference. -1, with a log line, only when all 10000 slots are taken.
    int LoadTexture(const std::string& name, bool reportMissing);
    void ReleaseTexture(int slot);
    // Keeps a texture made elsewhere under the name (one reference of its
    // own on it): a new name takes a slot with one reference, a name held
    // already swaps its texture and keeps its references. The slot, or -1
    // for a null texture or a full table.
    int RegisterTexture(const std::string& name, CBaseTexture* texture, std::uint32_t width, std::uint32_t height);
    void ReleaseTextureByName(const std::string& name);
    // A texture of the caller's own (the caller releases it), or null. The
    // sizes are the file's.
    CBaseTexture* LoadTextureFile(const std::string& name, std::uint32_t* width, std::uint32_t* height,
                                  bool reportMissing);
    CBaseTexture* GetTexture(int slot) const;
    CBaseTexture* GetTextureByName(const std::string& name) const;
    // -1 when the name is not loaded.
    int GetTextureIndex(const std::string& name) const;
    // (0, 0) for a slot outside the table.
    void GetTextureSize(int slot, std::uint32_t& width, std::uint32_t& height) const;
    void GetTextureSizeByName(const std::string& name, std::uint32_t& width, std::uint32_t& height) const;
    // Reads the slot's file again into a 2-D texture; false, keeping the
    // texture loaded before, when that fails or the slot is free.
    bool ReloadTexture(int slot);
    bool ReloadTextureByName(const std::string& name);
    // Releases every texture object; names, sizes and counts stay.
    void ReleaseAllTextures();
    // The report of every occupied slot as one log entry.
    void WriteTextureReport() const;
    std::string MakeTextureReport() const;

    int GetTextureCount() const { return m_TextureCount; }
    std::int32_t GetMemoryEstimate() const { return m_MemoryEstimate; }
    int GetReferenceCount(int slot) const;
    // Where the next free-slot search starts.
    int GetFreeSlotHint() const { return m_FreeSlotHint; }

private:
    struct SSlot
    {
        CBaseTexture* m_Texture = nullptr;
        std::string m_Name;
        std::uint32_t m_Width = 0;
        std::uint32_t m_Height = 0;
        std::int32_t m_References = 0;
    };

    // The slot the search finds from the hint, or -1 for a full table.
    int FindFreeSlot();
    // The file's bytes into the read buffer; its length, or -1 for a file
    // that cannot be read or is too long.
    std::int32_t ReadIntoBuffer(const std::string& path);
    bool IsSlot(int slot) const { return slot >= 0 && slot < SLOT_COUNT; }

    std::vector<SSlot> m_Slots;
    std::map<std::string, int> m_NameMap;
    CDevice* m_Device = nullptr;
    int m_TextureCount = 0;
    std::int32_t m_MemoryEstimate = 0;
    std::unique_ptr<std::uint8_t[]> m_ReadBuffer;
    int m_FreeSlotHint = 0;
};

// The name with every backslash turned into a forward slash.
std::string MakeForwardSlashPath(const std::string& name);
