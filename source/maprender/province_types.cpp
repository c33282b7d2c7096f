// The province object types.

#include "maprender/province_types.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "persistence/keywords.h"

#include <algorithm>

// Builds a flat, level square of two triangles once in Initialise, then draws it from its own
// buffers at whatever world transform DrawObject is given. Uninitialise and the destructor both
// release the shape, so Release can run on a shape that is already released.
CProvinceWaterType::~CProvinceWaterType() { m_Shape.Release(); }

void CProvinceWaterType::Initialise(CGraphics& graphics)
{
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    const float h = SQUARE_HALF_SIZE;
    // The four corners share one height and go round the square's edge, so neighbours in the list
    // are neighbours on the outline.
    const SVector3 corners[] = {{-h, SQUARE_HEIGHT, -h}, {-h, SQUARE_HEIGHT, h}, {h, SQUARE_HEIGHT, h},
                                {h, SQUARE_HEIGHT, -h}};
    // Corners 0, 1, 2 and 2, 3, 0 split the square along the diagonal from corner 2 to corner 0.
    const std::uint16_t indices[] = {0, 1, 2, 2, 3, 0};
    m_Shape.SetManaged(true);
    m_Shape.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    m_Shape.CreateVertexBuffer(*device, 4, sizeof(SVector3), FVF_XYZ, false);
    if (void* bytes = m_Shape.LockVertices())
    {
        std::copy(std::begin(corners), std::end(corners), static_cast<SVector3*>(bytes));
        m_Shape.UnlockVertices();
    }
    m_Shape.CreateIndexBuffer(*device, 6);
    if (std::uint16_t* target = m_Shape.LockIndices())
    {
        std::copy(std::begin(indices), std::end(indices), target);
        m_Shape.UnlockIndices();
    }
}

void CProvinceWaterType::Uninitialise(CGraphics&) { m_Shape.Release(); }

void CProvinceWaterType::DrawObject(CGraphics&, CDevice& device, const SMatrix& world, float, std::int16_t,
                                    CBaseTexture*)
{
    device.SetTransform(TS_WORLD, world);
    m_Shape.Draw(device);
}
