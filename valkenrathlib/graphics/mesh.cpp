// Static meshes and their subsets.

#include "graphics/mesh.h"

#include "graphics/device/device.h"

#include <cstring>

// Copies vertex and index lists into two device buffers and draws them subset by subset. Create
// fills the buffers and keeps the attribute table, which DrawSubset searches by id. ScalePositions
// changes the vertices in place, and the destructor releases both buffers.
std::unique_ptr<CMesh> CMesh::Create(CDevice& device, const std::vector<SVertex>& vertices,
                                     const std::vector<std::uint32_t>& indices,
                                     const std::vector<SAttributeRange>& attributes)
{
    // Three indices make a face: 12 give 4 faces, 13 are refused.
    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0)
        return nullptr;
    std::unique_ptr<CMesh> mesh(new CMesh);
    const int vertexBytes = static_cast<int>(vertices.size() * sizeof(SVertex));
    const int indexBytes = static_cast<int>(indices.size() * sizeof(std::uint32_t));
    // The first failure ends the chain; returning destroys the mesh, whose destructor releases a
    // buffer already made.
    if (device.CreateVertexBuffer(vertexBytes, 0, FVF, POOL_MANAGED, mesh->m_VertexBuffer) != DEVICE_OK ||
        device.CreateIndexBuffer(indexBytes, 0, FMT_INDEX32, POOL_MANAGED, mesh->m_IndexBuffer) != DEVICE_OK ||
        mesh->m_VertexBuffer == nullptr || mesh->m_IndexBuffer == nullptr)
        return nullptr;
    if (void* bits = mesh->m_VertexBuffer->Lock(0, 0, 0))
    {
        std::memcpy(bits, vertices.data(), static_cast<std::size_t>(vertexBytes));
        mesh->m_VertexBuffer->Unlock();
    }
    if (void* bits = mesh->m_IndexBuffer->Lock(0, 0, 0))
    {
        std::memcpy(bits, indices.data(), static_cast<std::size_t>(indexBytes));
        mesh->m_IndexBuffer->Unlock();
    }
    mesh->m_VertexCount = static_cast<int>(vertices.size());
    mesh->m_FaceCount = static_cast<int>(indices.size() / 3);
    mesh->m_Attributes = attributes;
    return mesh;
}

CMesh::~CMesh()
{
    if (m_VertexBuffer)
        m_VertexBuffer->Release();
    if (m_IndexBuffer)
        m_IndexBuffer->Release();
}

void CMesh::DrawSubset(CDevice& device, std::uint32_t attribute) const
{
    for (const SAttributeRange& range : m_Attributes)
    {
        // The loop goes on after a match, so several ranges with one id are all drawn.
        if (range.m_AttributeId != attribute || range.m_FaceCount == 0)
            continue;
        device.SetFVF(FVF);
        device.SetStreamSource(0, m_VertexBuffer, 0, sizeof(SVertex));
        device.SetIndices(m_IndexBuffer);
        // The start is given in indices but the count in faces: a range from face 4 starts at
        // index 12.
        device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, static_cast<int>(range.m_VertexStart),
                                    static_cast<int>(range.m_VertexCount), static_cast<int>(range.m_FaceStart * 3),
                                    static_cast<int>(range.m_FaceCount));
    }
}

// Factors add up by multiplication, so 2 and then 3 scale by 6; normals stay as they are. Without
// a lock nothing changes.
void CMesh::ScalePositions(float factor)
{
    auto* vertices = static_cast<SVertex*>(m_VertexBuffer->Lock(0, 0, 0));
    if (vertices == nullptr)
        return;
    for (int i = 0; i < m_VertexCount; ++i)
        vertices[i].m_Position = vertices[i].m_Position * factor;
    m_VertexBuffer->Unlock();
}

std::vector<SVector3> CMesh::GetPositions() const
{
    std::vector<SVector3> positions;
    // The raw bytes can be viewed as SVertex because Create copied them in that layout.
    const auto* vertices = reinterpret_cast<const SVertex*>(m_VertexBuffer->GetData().data());
    positions.reserve(static_cast<std::size_t>(m_VertexCount));
    for (int i = 0; i < m_VertexCount; ++i)
        positions.push_back(vertices[i].m_Position);
    return positions;
}
