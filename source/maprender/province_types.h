#pragma once
// The object types of the province collision objects, "provinceType" for
// land and "provinceWaterType" for sea; the sea type draws a 20 x 20 square
// a little over the map plane.

#include "graphics/object_type.h"
#include "graphics/primitives_container.h"

class CProvinceType : public C3dObjectType
{
public:
    explicit CProvinceType(CGraphics* graphics) : C3dObjectType(graphics) {}
};

class CProvinceWaterType : public C3dObjectType
{
public:
    static constexpr float SQUARE_HALF_SIZE = 10.0f;
    static constexpr float SQUARE_HEIGHT = 0.52f;

    explicit CProvinceWaterType(CGraphics* graphics) : C3dObjectType(graphics) {}
    ~CProvinceWaterType() override;

    // Builds the square.
    void Initialise(CGraphics& graphics) override;
    // Releases the square's buffers and clears its counts.
    void Uninitialise(CGraphics& graphics) override;
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;

    const CPrimitivesContainer& GetShape() const { return m_Shape; }

private:
    CPrimitivesContainer m_Shape;
};
