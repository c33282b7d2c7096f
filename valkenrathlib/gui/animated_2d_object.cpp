// The animated 2-D object of the resizeable sprites.

#include "gui/animated_2d_object.h"

#include "graphics/graphics.h"
#include "graphics/resizeable_sprite_type.h"
#include "platform/clock.h"

CAnimated2dObject::CAnimated2dObject(CResizeableSpriteType* type, CGraphics& graphics, int boxWidth, int boxHeight)
    : C2dVisibleObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Type(type), m_Graphics(graphics),
      m_StartTime(graphics.GetClock().GetTime()), m_Width(static_cast<std::uint16_t>(boxWidth)),
      m_Height(static_cast<std::uint16_t>(boxHeight))
{
    SetName("animated");
}

void CAnimated2dObject::Render(CGraphics&, CDevice& device, const SMatrix& world, float, std::int16_t,
                               CBaseTexture* texture)
{
    Update();
    const float time = static_cast<float>(m_Graphics.GetClock().GetTime() - m_StartTime);
    m_Type->DrawBox(device, world, time, m_Frame, texture ? texture : m_Texture, m_Width, m_Height);
}

SScreenSize CAnimated2dObject::GetSize() const { return {m_Width, m_Height}; }

C2dObjectType* CAnimated2dObject::GetType() const { return m_Type; }

void CAnimated2dObject::SetBoxSize(std::uint16_t width, std::uint16_t height)
{
    m_Width = width;
    m_Height = height;
    SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
}
