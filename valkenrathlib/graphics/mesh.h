#pragma once
// CMesh: a static triangle mesh on the device, split into subsets by the
// attribute (material index) of its faces: a managed vertex buffer of
// position, normal and one texture coordinate pair, a 32-bit index buffer
// and the attribute table that tells each subset's faces and vertices.
// SXMaterial is one material of a mesh file: the material colours and the
// texture file it names.

#include "graphics/device/device_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDevice;
class CIndexBuffer;
class CVertexBuffer;

struct SXMaterial
{
    SMaterial m_Material;
    // Empty when the material names none.
    std::string m_TextureFile;
};

class CMesh
{
public:
    static constexpr std::uint32_t FVF = FVF_XYZ | FVF_NORMAL | FVF_TEX1;

    struct SVertex
    {
        SVector3 m_Position;
        SVector3 m_Normal;
        float u = 0.0f;
        float v = 0.0f;
    };
    struct SAttributeRange
    {
        std::uint32_t m_AttributeId = 0;
        std::uint32_t m_FaceStart = 0;
        std::uint32_t m_FaceCount = 0;
        std::uint32_t m_VertexStart = 0;
        std::uint32_t m_VertexCount = 0;
    };

    // The vertices and faces (three indices each) with the attribute table;
    // null when the buffers cannot be made.
    static std::unique_ptr<CMesh> Create(CDevice& device, const std::vector<SVertex>& vertices,
                                         const std::vector<std::uint32_t>& indices,
                                         const std::vector<SAttributeRange>& attributes);
    ~CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // Draws the faces of the attribute; nothing for an attribute the mesh lacks.
    void DrawSubset(CDevice& device, std::uint32_t attribute) const;
    int GetNumVertices() const { return m_VertexCount; }
    int GetNumFaces() const { return m_FaceCount; }
    std::uint32_t GetFVF() const { return FVF; }
    const std::vector<SAttributeRange>& GetAttributeTable() const { return m_Attributes; }
    CVertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    CIndexBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    // Every vertex position multiplied by the factor.
    void ScalePositions(float factor);
    // The positions of the vertex buffer.
    std::vector<SVector3> GetPositions() const;

private:
    CMesh() = default;

    CVertexBuffer* m_VertexBuffer = nullptr;
    CIndexBuffer* m_IndexBuffer = nullptr;
    int m_VertexCount = 0;
    int m_FaceCount = 0;
    std::vector<SAttributeRange> m_Attributes;
};
