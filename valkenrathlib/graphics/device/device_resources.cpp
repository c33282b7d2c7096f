// The graphics device's resources with their CPU copies.

#include "graphics/device/device_resources.h"

#include "graphics/device/device.h"

#include <algorithm>

// Registers with the device before the derived part is built, so OnResourceCreated can rely only
// on base fields such as pool and kind. The reference count starts at 1, so whoever made the
// resource owes one Release.
CDeviceResource::CDeviceResource(CDevice* device, EPool pool, EKindOfResource kind)
    : m_Device(device), m_Pool(pool), m_ResourceKind(kind)
{
    if (m_Device)
        m_Device->OnResourceCreated(*this);
}

// By now the derived part is already destroyed; the device can still read the stored kind and
// back-end name, but not texture levels or buffer data.
CDeviceResource::~CDeviceResource()
{
    if (m_Device)
        m_Device->OnResourceDestroyed(*this);
}

int CDeviceResource::Release()
{
    // The count goes into a local because m_References can't be read once the object has deleted
    // itself.
    const int left = --m_References;
    if (left <= 0)
        delete this;
    return left < 0 ? 0 : left;
}

namespace
{
// Each mip level halves the size, rounding down, and never drops below 1: a size of 5 gives 5, 2,
// 1, 1 for levels 0 to 3.
int DeviceLevelSize(int size, int level)
{
    const int shifted = size >> level;
    return shifted < 1 ? 1 : shifted;
}
} // namespace

CBaseTexture::CBaseTexture(CDevice* device, EKind kind, int width, int height, int depth, int levels,
                           std::uint32_t usage, EFormat format, EPool pool)
    : CDeviceResource(device, pool, RESOURCE_TEXTURE), m_Kind(kind), m_Width(width), m_Height(height), m_Depth(depth < 1 ? 1 : depth),
      m_Usage(usage), m_Format(format)
{
    const int texel = GetFormatBytes(format);
    m_Levels.resize(static_cast<std::size_t>(levels < 1 ? 1 : levels));
    for (std::size_t level = 0; level < m_Levels.size(); ++level)
    {
        const int l = static_cast<int>(level);
        // An 8x2 texture with 4-byte texels gets 64, 16 and 8 bytes for levels 0 to 2. A format
        // whose texel size is 0 leaves every level empty.
        const std::size_t bytes = static_cast<std::size_t>(DeviceLevelSize(m_Width, l)) *
                                  static_cast<std::size_t>(DeviceLevelSize(m_Height, l)) *
                                  static_cast<std::size_t>(m_Kind == TEXTURE_VOLUME ? DeviceLevelSize(m_Depth, l) : 1) *
                                  static_cast<std::size_t>(texel);
        m_Levels[level].assign(bytes, 0);
    }
}

bool CBaseTexture::GetLevelDesc(int level, SSurfaceDesc& desc) const
{
    if (level < 0 || level >= GetLevelCount())
        return false;
    desc.m_Format = m_Format;
    desc.m_Usage = m_Usage;
    desc.m_Pool = GetPool();
    desc.m_Width = DeviceLevelSize(m_Width, level);
    desc.m_Height = DeviceLevelSize(m_Height, level);
    desc.m_Depth = m_Kind == TEXTURE_VOLUME ? DeviceLevelSize(m_Depth, level) : 1;
    return true;
}

int CBaseTexture::GetDevicePitch(int level) const { return DeviceLevelSize(m_Width, level) * GetFormatBytes(m_Format); }

// Points straight into the CPU copy of the whole level, so writes land there at once. On a bad
// level, locked keeps its old contents.
bool CBaseTexture::LockRect(int level, SLockedRect& locked, std::uint32_t)
{
    if (level < 0 || level >= GetLevelCount())
        return false;
    locked.m_Pitch = GetDevicePitch(level);
    locked.m_Bits = m_Levels[static_cast<std::size_t>(level)].data();
    return true;
}

// One flag covers all levels, so the level number is not needed.
void CBaseTexture::UnlockRect(int) { m_Dirty = true; }

bool CBaseTexture::LockBox(int level, SLockedBox& locked, std::uint32_t)
{
    if (level < 0 || level >= GetLevelCount())
        return false;
    locked.m_RowPitch = GetDevicePitch(level);
    // Slices lie one after another: a 16x8 level of 4-byte texels has a row pitch of 64 and a
    // slice pitch of 512.
    locked.m_SlicePitch = locked.m_RowPitch * DeviceLevelSize(m_Height, level);
    locked.m_Bits = m_Levels[static_cast<std::size_t>(level)].data();
    return true;
}

namespace
{
void* LockDeviceBytes(std::vector<std::uint8_t>& data, int offset, int size)
{
    // Subtracting the offset, already known to fit, avoids the overflow that offset + size could
    // cause. In a 100-byte buffer, offset 60 with size 40 passes and size 41 gives null.
    if (offset < 0 || size < 0 || static_cast<std::size_t>(offset) > data.size() ||
        static_cast<std::size_t>(size) > data.size() - static_cast<std::size_t>(offset) || data.empty())
        return nullptr;
    return data.data() + offset;
}
} // namespace

CVertexBuffer::CVertexBuffer(CDevice* device, int length, std::uint32_t usage, std::uint32_t fvf, EPool pool)
    : CDeviceResource(device, pool, RESOURCE_VERTEX_BUFFER), m_Data(static_cast<std::size_t>(std::max(length, 0)), 0),
      m_Usage(usage), m_Fvf(fvf)
{
}

void* CVertexBuffer::Lock(int offset, int size, std::uint32_t flags)
{
    m_LastLockFlags = flags;
    return LockDeviceBytes(m_Data, offset, size);
}

void CVertexBuffer::Unlock() { m_Dirty = true; }

CIndexBuffer::CIndexBuffer(CDevice* device, int length, std::uint32_t usage, EFormat format, EPool pool)
    : CDeviceResource(device, pool, RESOURCE_INDEX_BUFFER), m_Data(static_cast<std::size_t>(std::max(length, 0)), 0),
      m_Usage(usage), m_Format(format)
{
}

void* CIndexBuffer::Lock(int offset, int size, std::uint32_t) { return LockDeviceBytes(m_Data, offset, size); }

void CIndexBuffer::Unlock() { m_Dirty = true; }

CVertexDeclaration::CVertexDeclaration(CDevice* device, std::vector<SVertexElement> elements)
    : CDeviceResource(device, POOL_MANAGED, RESOURCE_DECLARATION), m_Elements(std::move(elements))
{
}
