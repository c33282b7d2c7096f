#pragma once
// CFlagType: the map object type of the .gfx keyword flagType. It owns the
// mesh of a waving flag cloth: a strip of 39 quads in two rows whose vertex
// colours carry how far each vertex lies from the pole (0 at the pole, 255
// at the free edge), for an effect that waves the cloth by it. It makes no
// objects and draws nothing itself.

#include "graphics/object_type.h"

#include <cstdint>

class CIndexBuffer;
class CVertexBuffer;

class CFlagType : public C3dObjectType
{
public:
    static constexpr int COLUMNS = 40;
    static constexpr int VERTEX_COUNT = 2 * COLUMNS;
    static constexpr int TRIANGLE_COUNT = 2 * (COLUMNS - 1);
    static constexpr int INDEX_COUNT = 3 * TRIANGLE_COUNT;

    // One vertex: position, normal (left zero), ARGB colour, u, v.
    struct SClothVertex
    {
        float x, y, z;
        float nx, ny, nz;
        std::uint32_t colour;
        float u, v;
    };
    static_assert(sizeof(SClothVertex) == 36, "cloth vertices are 36 bytes");

    explicit CFlagType(CGraphics* graphics = nullptr);
    ~CFlagType() override;

    // size = { x = width y = height }; every other key is the base's.
    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    C3dVisibleObject* CreateObject() override;

    // The cloth of a size, as Initialise writes it.
    static void BuildCloth(float width, float height, SClothVertex* vertices, std::uint16_t* indices);

    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    CVertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    CIndexBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    int GetVertexCount() const { return m_VertexCount; }
    int GetTriangleCount() const { return m_TriangleCount; }

private:
    void ReleaseBuffers();

    CVertexBuffer* m_VertexBuffer = nullptr;
    CIndexBuffer* m_IndexBuffer = nullptr;
    int m_VertexCount = 0;
    int m_TriangleCount = 0;
    float m_Width = 4.0f;
    float m_Height = 3.0f;
};
