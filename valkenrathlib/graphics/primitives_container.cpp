// Creating, filling and drawing one piece of geometry.

#include "graphics/primitives_container.h"

#include "graphics/device/device.h"
#include "platform/log.h"

namespace
{
// Owns the vertex and index buffers of one piece of geometry, fills them through lock and unlock,
// and draws them. The managed flag and primitive type must be set before the buffers are created,
// and the vertices created before the indices, because each step reads what the earlier one
// stored. A failed vertex creation leaves a vertex count of 0, which makes Draw do nothing.
EPool PrimitivesPool(bool managed) { return managed ? POOL_MANAGED : POOL_DEFAULT; }

EPrimitiveType PrimitivesDeviceType(std::int32_t type)
{
    switch (type)
    {
    case CPrimitivesContainer::TRIANGLE_STRIP: return PT_TRIANGLESTRIP;
    case CPrimitivesContainer::TRIANGLE_FAN: return PT_TRIANGLEFAN;
    default: return PT_TRIANGLELIST;
    }
}
} // namespace

void CPrimitivesContainer::CreateVertexBuffer(CDevice& device, int vertexCount, int stride, std::uint32_t fvf,
                                              bool dynamic)
{
    const std::uint32_t usage = dynamic ? (USAGE_WRITEONLY | USAGE_DYNAMIC) : USAGE_WRITEONLY;
    // The product is taken in 64 bits, so 70,000,000 vertices of 32 bytes come out as
    // 2,240,000,000 and are refused instead of wrapping to a negative length.
    const std::int64_t length = static_cast<std::int64_t>(vertexCount) * stride;
    int result = DEVICE_INVALID_CALL;
    // The pointer is overwritten without a release, so call Release before creating again.
    m_VertexBuffer = nullptr;
    if (vertexCount > 0 && stride > 0 && length <= 0x7FFFFFFF)
        result = device.CreateVertexBuffer(static_cast<int>(length), usage, fvf, PrimitivesPool(m_Managed),
                                           m_VertexBuffer);
    if (result == DEVICE_OK)
    {
        m_Dynamic = dynamic;
        m_NoDiscard = false;
        m_Stride = stride;
        m_VertexCount = vertexCount;
        m_Fvf = fvf;
        return;
    }
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error create vertices " << result << " " << usage << " " << vertexCount
                                       << " " << stride << " " << fvf << std::endl;
    if (m_Managed)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "managed" << std::endl;
    if (dynamic)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "dynamic" << result << usage << std::endl;
    m_Stride = 0;
    m_VertexCount = 0;
    m_VertexBuffer = nullptr;
}

void CPrimitivesContainer::CreateIndexBuffer(CDevice& device, int indexCount)
{
    m_SixteenBitIndices = true;
    // Three indices make a list triangle, while strips and fans gain one with each index after the
    // second: 12 indices are 4 or 10 triangles.
    switch (m_PrimitiveType)
    {
    case TRIANGLE_LIST: m_PrimitiveCount = indexCount / 3; break;
    case TRIANGLE_STRIP:
    case TRIANGLE_FAN: m_PrimitiveCount = indexCount - 2; break;
    default: break;
    }
    m_IndexBuffer = nullptr;
    if (m_VertexCount > MAX_INDEXED_VERTICES)
    {
        // A 16-bit index cannot name the vertices past 65,536: drawing them
        // through wrapped indices would draw the wrong ones.
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error create indices " << indexCount << ": " << m_VertexCount
                                           << " vertices are more than 16-bit indices reach" << std::endl;
        return;
    }
    int result = DEVICE_INVALID_CALL;
    // Each index takes two bytes.
    if (indexCount > 0)
        result = device.CreateIndexBuffer(indexCount * 2, USAGE_WRITEONLY, FMT_INDEX16, PrimitivesPool(m_Managed),
                                          m_IndexBuffer);
    if (m_IndexBuffer != nullptr)
        return;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "HRESULT: " << result << std::endl;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error create indices " << indexCount << std::endl;
    if (m_Managed)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "managed" << std::endl;
    if (m_SixteenBitIndices)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "shorts" << std::endl;
}

void* CPrimitivesContainer::LockVertices()
{
    if (m_VertexBuffer == nullptr)
        return nullptr;
    // Discarding is only for dynamic buffers and gives up the old contents, so the caller must
    // then write every vertex it will draw. Otherwise the contents are kept.
    return m_VertexBuffer->Lock(0, 0, m_Dynamic && !m_NoDiscard ? static_cast<std::uint32_t>(LOCK_DISCARD) : 0u);
}

void CPrimitivesContainer::UnlockVertices()
{
    if (m_VertexBuffer)
        m_VertexBuffer->Unlock();
}

std::uint16_t* CPrimitivesContainer::LockIndices()
{
    if (m_IndexBuffer == nullptr)
        return nullptr;
    // Index buffers are created without the dynamic usage, so this lock never discards.
    return static_cast<std::uint16_t*>(m_IndexBuffer->Lock(0, 0, 0));
}

void CPrimitivesContainer::UnlockIndices()
{
    if (m_IndexBuffer)
        m_IndexBuffer->Unlock();
}

void CPrimitivesContainer::Draw(CDevice& device)
{
    if (m_VertexCount == 0)
        return;
    if (m_Fvf != 0)
        device.SetFVF(m_Fvf);
    // The declaration is set after the FVF because the later of the two is the one the device
    // uses.
    if (m_Declaration)
        device.SetVertexDeclaration(m_Declaration);
    device.SetStreamSource(0, m_VertexBuffer, 0, m_Stride);
    device.SetIndices(m_IndexBuffer);
    // Any other primitive type binds the buffers but draws nothing.
    if (m_PrimitiveType < TRIANGLE_LIST || m_PrimitiveType > TRIANGLE_FAN)
        return;
    const EPrimitiveType type = PrimitivesDeviceType(m_PrimitiveType);
    // With indices the triangle count stored by CreateIndexBuffer is used. Without them it comes
    // from the vertices: a list of 6 and a strip of 4 both give 2.
    if (m_IndexBuffer)
        device.DrawIndexedPrimitive(type, 0, 0, m_VertexCount, 0, m_PrimitiveCount);
    else
        device.DrawPrimitive(type, 0, m_PrimitiveType == TRIANGLE_LIST ? m_VertexCount / 3 : m_VertexCount - 2);
}

// Draws this container's vertices through another container's indices, always as a triangle list.
// The start is counted in indices, not triangles. Neither buffer is tested here, so both must
// exist.
void CPrimitivesContainer::DrawIndexedRange(CDevice& device, int firstIndex, int indexCount,
                                            const CPrimitivesContainer& source)
{
    if (m_Fvf != 0)
        device.SetFVF(m_Fvf);
    device.SetStreamSource(0, m_VertexBuffer, 0, m_Stride);
    device.SetIndices(source.m_IndexBuffer);
    device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, m_VertexCount, firstIndex, indexCount / 3);
}

void CPrimitivesContainer::Release()
{
    if (m_VertexBuffer)
        m_VertexBuffer->Release();
    if (m_IndexBuffer)
        m_IndexBuffer->Release();
    if (m_Declaration)
        m_Declaration->Release();
    // Cleared pointers make a second Release harmless. The managed flag and primitive type are
    // kept for the next creation.
    m_VertexBuffer = nullptr;
    m_IndexBuffer = nullptr;
    m_Declaration = nullptr;
    m_VertexCount = 0;
    m_PrimitiveCount = 0;
    m_Fvf = 0;
}
