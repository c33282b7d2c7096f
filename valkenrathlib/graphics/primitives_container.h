#pragma once
// CPrimitivesContainer: one piece of geometry drawn in one call: a vertex
// buffer, an optional 16-bit index buffer and an optional vertex declaration,
// with the counts and the primitive type. Holders embed it by value, set the
// managed flag, the primitive type and the declaration, create the buffers,
// fill them and draw. Creation failures are logged, never thrown: the
// container then draws nothing (no vertices) or without indices.

#include <cstdint>

class CDevice;
class CIndexBuffer;
class CVertexBuffer;
class CVertexDeclaration;

class CPrimitivesContainer
{
public:
    enum EPrimitive : std::int32_t
    {
        TRIANGLE_LIST = 0,
        TRIANGLE_STRIP = 1,
        TRIANGLE_FAN = 2,
    };
    // 16-bit indices reach this many vertices.
    static constexpr int MAX_INDEXED_VERTICES = 65536;

    void CreateVertexBuffer(CDevice& device, int vertexCount, int stride, std::uint32_t fvf, bool dynamic);
    void CreateIndexBuffer(CDevice& device, int indexCount);
    // The whole buffer for writing, or null without one; the holder unlocks it.
    void* LockVertices();
    void UnlockVertices();
    // The index buffer for writing, or null.
    std::uint16_t* LockIndices();
    void UnlockIndices();
    void Draw(CDevice& device);
    // Part of this container's vertices as a triangle list through another
    // container's indices.
    void DrawIndexedRange(CDevice& device, int firstIndex, int indexCount, const CPrimitivesContainer& source);
    // Releases the three interfaces and zeroes the counts and the format; the
    // flags, the stride and the primitive type stay.
    void Release();

    // The holder owns the declaration it sets; Release releases it.
    void SetVertexDeclaration(CVertexDeclaration* declaration) { m_Declaration = declaration; }
    void SetManaged(bool managed) { m_Managed = managed; }
    void SetPrimitiveType(std::int32_t type) { m_PrimitiveType = type; }
    void SetNoDiscard(bool noDiscard) { m_NoDiscard = noDiscard; }

    CVertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    CIndexBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    CVertexDeclaration* GetVertexDeclaration() const { return m_Declaration; }
    int GetVertexCount() const { return m_VertexCount; }
    int GetPrimitiveCount() const { return m_PrimitiveCount; }
    int GetStride() const { return m_Stride; }
    std::uint32_t GetFvf() const { return m_Fvf; }
    bool IsDynamic() const { return m_Dynamic; }
    bool IsManaged() const { return m_Managed; }
    std::int32_t GetPrimitiveType() const { return m_PrimitiveType; }

private:
    CVertexBuffer* m_VertexBuffer = nullptr;
    CIndexBuffer* m_IndexBuffer = nullptr;
    CVertexDeclaration* m_Declaration = nullptr;
    std::int32_t m_VertexCount = 0;
    std::int32_t m_PrimitiveCount = 0;
    bool m_Managed = false;
    bool m_Dynamic = false;
    bool m_NoDiscard = false;
    bool m_SixteenBitIndices = false;
    std::int32_t m_Stride = 0;
    std::uint32_t m_Fvf = 0;
    std::int32_t m_PrimitiveType = TRIANGLE_LIST;
};
