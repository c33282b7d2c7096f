// The shared triangle list of fixed vertices.

#include "graphics/shared_triangle_list.h"

#include "graphics/device/device.h"

#include <cstring>

// Copies the given vertices into one managed vertex buffer and keeps it with its device, so later
// calls on that device return at once and ignore the vertices passed.
bool CSharedTriangleList::Prepare(CDevice& device, const std::vector<SVertexElement>& elements, const void* vertices,
                                  int count, int stride)
{
    if (m_Container.GetVertexBuffer() != nullptr && m_Device == &device)
        return true;
    Release();
    if (device.CreateVertexDeclaration(elements, m_Declaration) != DEVICE_OK)
        return false;
    m_Container.SetManaged(true);
    m_Container.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    m_Container.SetVertexDeclaration(m_Declaration);
    m_Container.CreateVertexBuffer(device, count, stride, 0, false);
    void* target = m_Container.LockVertices();
    // Also catches a buffer that could not be made; Release then drops the declaration too.
    if (target == nullptr)
    {
        Release();
        return false;
    }
    std::memcpy(target, vertices, static_cast<std::size_t>(count) * static_cast<std::size_t>(stride));
    m_Container.UnlockVertices();
    // Noted only after the copy, so a failed attempt is never taken as ready.
    m_Device = &device;
    return true;
}

void CSharedTriangleList::Release()
{
    // The container owns the declaration set on it.
    m_Container.Release();
    m_Declaration = nullptr;
    m_Device = nullptr;
}
