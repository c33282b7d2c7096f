#pragma once
// What the graphics device makes: textures, vertex and index buffers, vertex
// declarations and shader programs. Each keeps a CPU copy of its contents
// (what Lock reads and writes); a back-end uploads it when it is changed.
// Counted references: Release drops one, the last deletes.

#include "graphics/device/device_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDevice;

class CDeviceResource
{
public:
    enum EKindOfResource
    {
        RESOURCE_TEXTURE,
        RESOURCE_VERTEX_BUFFER,
        RESOURCE_INDEX_BUFFER,
        RESOURCE_DECLARATION,
        RESOURCE_PROGRAM,
    };

    CDeviceResource(CDevice* device, EPool pool, EKindOfResource kind);
    CDeviceResource(const CDeviceResource&) = delete;
    CDeviceResource& operator=(const CDeviceResource&) = delete;

    void AddRef() { ++m_References; }
    // The count left; the resource is deleted at 0.
    int Release();
    EPool GetPool() const { return m_Pool; }
    // Known also while the resource is being destroyed.
    EKindOfResource GetResourceKind() const { return m_ResourceKind; }
    CDevice* GetDevice() const { return m_Device; }
    // A back-end's object for the resource (a GL name), 0 for none.
    std::uint32_t m_BackEndName = 0;
    // Set when the CPU copy changed since the back-end last took it.
    bool m_Dirty = true;

protected:
    virtual ~CDeviceResource();

private:
    CDevice* m_Device;
    EPool m_Pool;
    EKindOfResource m_ResourceKind;
    int m_References = 1;
};

struct SLockedRect
{
    int m_Pitch = 0;
    void* m_Bits = nullptr;
};

struct SLockedBox
{
    int m_RowPitch = 0;
    int m_SlicePitch = 0;
    void* m_Bits = nullptr;
};

struct SSurfaceDesc
{
    EFormat m_Format = FMT_UNKNOWN;
    std::uint32_t m_Usage = 0;
    EPool m_Pool = POOL_DEFAULT;
    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 1;
};

// A 2-D texture, or a volume texture (depth above 1 or made as one), with its
// mip chain. Compressed files are expanded when read, so every level holds
// whole texels of an uncompressed format.
class CBaseTexture : public CDeviceResource
{
public:
    enum EKind
    {
        TEXTURE_2D,
        TEXTURE_VOLUME,
    };

    CBaseTexture(CDevice* device, EKind kind, int width, int height, int depth, int levels, std::uint32_t usage,
                 EFormat format, EPool pool);

    EKind GetKind() const { return m_Kind; }
    bool IsVolume() const { return m_Kind == TEXTURE_VOLUME; }
    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    EFormat GetFormat() const { return m_Format; }
    std::uint32_t GetUsage() const { return m_Usage; }
    // False for a level the texture lacks.
    bool GetLevelDesc(int level, SSurfaceDesc& desc) const;
    int GetDevicePitch(int level) const;
    bool LockRect(int level, SLockedRect& locked, std::uint32_t flags);
    void UnlockRect(int level);
    bool LockBox(int level, SLockedBox& locked, std::uint32_t flags);
    void UnlockBox(int level) { UnlockRect(level); }
    const std::vector<std::uint8_t>& GetLevelData(int level) const { return m_Levels[level]; }
    std::vector<std::uint8_t>& GetLevelData(int level) { return m_Levels[level]; }
    // The format of the file the texture was read from (DXT files decode to
    // A8R8G8B8); unknown for a texture not made from a file.
    EFormat GetFileFormat() const { return m_FileFormat; }
    void SetFileFormat(EFormat format) { m_FileFormat = format; }

private:
    EFormat m_FileFormat = FMT_UNKNOWN;
    EKind m_Kind;
    int m_Width;
    int m_Height;
    int m_Depth;
    std::uint32_t m_Usage;
    EFormat m_Format;
    std::vector<std::vector<std::uint8_t>> m_Levels;
};

class CVertexBuffer : public CDeviceResource
{
public:
    CVertexBuffer(CDevice* device, int length, std::uint32_t usage, std::uint32_t fvf, EPool pool);
    // Offset and size 0 lock the whole buffer; null past its end.
    void* Lock(int offset, int size, std::uint32_t flags);
    void Unlock();
    int GetLength() const { return static_cast<int>(m_Data.size()); }
    std::uint32_t GetUsage() const { return m_Usage; }
    std::uint32_t GetFvf() const { return m_Fvf; }
    const std::vector<std::uint8_t>& GetData() const { return m_Data; }
    std::uint32_t m_LastLockFlags = 0;

private:
    std::vector<std::uint8_t> m_Data;
    std::uint32_t m_Usage;
    std::uint32_t m_Fvf;
};

class CIndexBuffer : public CDeviceResource
{
public:
    CIndexBuffer(CDevice* device, int length, std::uint32_t usage, EFormat format, EPool pool);
    void* Lock(int offset, int size, std::uint32_t flags);
    void Unlock();
    int GetLength() const { return static_cast<int>(m_Data.size()); }
    EFormat GetFormat() const { return m_Format; }
    const std::vector<std::uint8_t>& GetData() const { return m_Data; }

private:
    std::vector<std::uint8_t> m_Data;
    std::uint32_t m_Usage;
    EFormat m_Format;
};

class CVertexDeclaration : public CDeviceResource
{
public:
    CVertexDeclaration(CDevice* device, std::vector<SVertexElement> elements);
    const std::vector<SVertexElement>& GetElements() const { return m_Elements; }

private:
    std::vector<SVertexElement> m_Elements;
};

// A linked pair of shaders of an effect pass. Uniforms are found by name;
// setting one the program lacks does nothing.
class CShaderProgram : public CDeviceResource
{
public:
    CShaderProgram(CDevice* device) : CDeviceResource(device, POOL_MANAGED, RESOURCE_PROGRAM) {}
    // -1 when the program has no such uniform.
    virtual int FindUniform(const std::string& name) const = 0;
    // The names of the program's uniforms.
    virtual std::vector<std::string> GetUniformNames() const = 0;
    // Floats (count of them: 1 to 4 a vector, 16 a matrix, more an array).
    virtual void SetFloats(int location, const float* values, int count) = 0;
    virtual void SetInt(int location, int value) = 0;
};
