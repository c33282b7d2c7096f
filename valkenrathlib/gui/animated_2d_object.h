#pragma once
// CAnimated2dObject: the 2-D object of a resizeable sprite type, named
// "animated": a box of its own size that the type fills with copies of an
// animation frame. Its frame number picks the frame (0 animates by the time
// since the object was made, on the graphics object's clock). The GUI's
// windows place and size it; its drawing is the type's.

#include "graphics/2d_object.h"

#include <cstdint>

class CResizeableSpriteType;

class CAnimated2dObject : public C2dVisibleObject
{
public:
    CAnimated2dObject(CResizeableSpriteType* type, CGraphics& graphics, int boxWidth, int boxHeight);

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    void SetFrame(std::uint16_t frame) override { m_Frame = frame; }
    std::uint16_t GetFrame() const override { return m_Frame; }
    // The box.
    SScreenSize GetSize() const override;
    C2dObjectType* GetType() const override;

    void SetBoxSize(std::uint16_t width, std::uint16_t height);
    // A texture drawn in place of the type's (null for the type's own).
    void SetTexture(CBaseTexture* texture) { m_Texture = texture; }

private:
    CResizeableSpriteType* m_Type;
    CGraphics& m_Graphics;
    double m_StartTime;
    std::uint16_t m_Frame = 0;
    std::uint16_t m_Width;
    std::uint16_t m_Height;
    CBaseTexture* m_Texture = nullptr;
};
