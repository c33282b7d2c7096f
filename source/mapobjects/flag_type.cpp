// The flag cloth type: reading its size and building the cloth's buffers.

#include "mapobjects/flag_type.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <cstring>

// Reads a cloth size from the type's definition and turns it into one vertex buffer and one index
// buffer holding a flat grid of two rows. A size read by ReadMember reaches the mesh at the next
// Initialise, which has BuildCloth fill arrays on the stack and then copies them into the buffers.
// ReleaseBuffers gives the buffers up, and it runs before a rebuild, on Uninitialise and on
// destruction.
CFlagType::CFlagType(CGraphics* graphics) : C3dObjectType(graphics) {}

CFlagType::~CFlagType() { ReleaseBuffers(); }

bool CFlagType::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_size)
    {
        reader.ReadPointFloat(m_Width, m_Height);
        return true;
    }
    return C3dObjectType::ReadMember(reader, token);
}

// The caller provides room for VERTEX_COUNT vertices and INDEX_COUNT indices. The width must not
// be zero, since the aspect divides by it.
void CFlagType::BuildCloth(float width, float height, SClothVertex* vertices, std::uint16_t* indices)
{
    for (int i = 0; i < COLUMNS - 1; ++i)
    {
        const auto at = static_cast<std::uint16_t>(i);
        // The two triangles share the diagonal from at + 1 to at + COLUMNS: the first quad is 40,
        // 0, 1 and 1, 41, 40.
        const std::uint16_t quad[6] = {static_cast<std::uint16_t>(at + COLUMNS), at, static_cast<std::uint16_t>(at + 1),
                                       static_cast<std::uint16_t>(at + 1),
                                       static_cast<std::uint16_t>(at + COLUMNS + 1),
                                       static_cast<std::uint16_t>(at + COLUMNS)};
        std::memcpy(indices + 6 * i, quad, sizeof quad);
    }
    // The cloth is as high as the square of its height over its width, and
    // centred on the height of the given size.
    const float aspect = height / width;
    const float offset = (1.0f - aspect) / 2.0f;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < COLUMNS; ++column)
        {
            const float t = static_cast<float>(column) / static_cast<float>(COLUMNS - 1);
            SClothVertex& vertex = vertices[row * COLUMNS + column];
            vertex = {};
            vertex.x = t * width;
            // At the default size of 4 by 3 the aspect is 0.75 and the offset 0.125, which puts
            // row 0 at y = 1.625 and row 1 at 3.875.
            vertex.y = (static_cast<float>(row) * aspect + 1.0f - offset) * height + 2.0f - height;
            vertex.z = 0.01f;
            // The square is cut to a whole number that fits the lowest byte: column 20 gives 67.
            vertex.colour = static_cast<std::uint32_t>(255.0f * t * t);
            vertex.u = t;
            vertex.v = 1.0f - static_cast<float>(row);
        }
}

void CFlagType::Initialise(CGraphics& graphics)
{
    ReleaseBuffers();
    m_Graphics = &graphics;
    CDevice* device = graphics.GetDevice();
    // The counts are set before the device check, so they hold even when no buffers are made.
    m_VertexCount = VERTEX_COUNT;
    m_TriangleCount = TRIANGLE_COUNT;
    if (device == nullptr)
        return;
    device->CreateVertexBuffer(VERTEX_COUNT * static_cast<int>(sizeof(SClothVertex)), USAGE_WRITEONLY,
                               FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1, POOL_MANAGED, m_VertexBuffer);
    device->CreateIndexBuffer(INDEX_COUNT * 2, USAGE_WRITEONLY, FMT_INDEX16, POOL_MANAGED, m_IndexBuffer);
    SClothVertex vertices[VERTEX_COUNT];
    std::uint16_t indices[INDEX_COUNT];
    BuildCloth(m_Width, m_Height, vertices, indices);
    if (m_IndexBuffer != nullptr)
        if (void* target = m_IndexBuffer->Lock(0, 0, 0))
        {
            std::memcpy(target, indices, sizeof indices);
            m_IndexBuffer->Unlock();
        }
    if (m_VertexBuffer != nullptr)
        if (void* target = m_VertexBuffer->Lock(0, 0, 0))
        {
            std::memcpy(target, vertices, sizeof vertices);
            m_VertexBuffer->Unlock();
        }
}

void CFlagType::Uninitialise(CGraphics&) { ReleaseBuffers(); }

void CFlagType::ReleaseBuffers()
{
    m_VertexCount = 0;
    m_TriangleCount = 0;
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Release();
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->Release();
    // Clearing the pointers makes a repeated call harmless and stops Initialise from taking an old
    // buffer for a new one.
    m_IndexBuffer = nullptr;
    m_VertexBuffer = nullptr;
}

C3dVisibleObject* CFlagType::CreateObject() { return nullptr; }
