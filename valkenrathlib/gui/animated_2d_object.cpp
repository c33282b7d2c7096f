// The animated 2-D object of the resizeable sprites and of the sprite types.

#include "gui/animated_2d_object.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/resizeable_sprite_type.h"
#include "graphics/sprite_type.h"
#include "graphics/texture_handler.h"
#include "platform/clock.h"

#include <algorithm>

// Draws either a box filled by a resizeable sprite type or a frame of a sprite type; whether
// m_SpriteType is null tells the two apart. Objects can share a type, so each draw first copies
// this object's settings into it. A sprite-type object deals with two textures: its own, loaded by
// name and given up while the device is lost, and the type's, acquired by Show and released by
// Hide. Those pairs must stay balanced, which is why Show, Hide and the destructor look at the
// visibility first.
CAnimated2dObject::CAnimated2dObject(CResizeableSpriteType* type, CGraphics& graphics, int boxWidth, int boxHeight)
    : C2dVisibleObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Type(type), m_Graphics(graphics),
      m_StartTime(graphics.GetClock().GetTime()), m_Width(static_cast<std::uint16_t>(boxWidth)),
      m_Height(static_cast<std::uint16_t>(boxHeight))
{
    SetName("animated");
}

CAnimated2dObject::CAnimated2dObject(CSpriteType* type, CGraphics& graphics, const std::string& textureName)
    : C2dVisibleObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_SpriteType(type),
      m_Graphics(graphics), m_StartTime(graphics.GetClock().GetTime()), m_TextureName(textureName)
{
    SetName("up");
    m_Graphics.RegisterLostDeviceInterface(this);
    LoadOwnTexture();
}

CAnimated2dObject::~CAnimated2dObject()
{
    if (m_SpriteType == nullptr)
        return;
    // Undoes the constructor's registration first, so that no device callback reaches a
    // half-destroyed object.
    m_Graphics.UnregisterLostDeviceInterface(this);
    ReleaseOwnTexture();
    // A visible object still holds the type's texture that Show acquired; a hidden one has already
    // given it back.
    if (IsVisible())
        m_SpriteType->ReleaseTexture();
}

void CAnimated2dObject::LoadOwnTexture()
{
    // Without a name the slot stays -1, and the object draws with what SetTexture gave it or with
    // the type's own texture.
    if (m_TextureName.empty())
        return;
    m_TextureSlot = m_Graphics.GetTextureHandler().LoadTexture(m_TextureName, true);
    m_Texture = m_TextureSlot >= 0 ? m_Graphics.GetTextureHandler().GetTexture(m_TextureSlot) : nullptr;
}

void CAnimated2dObject::ReleaseOwnTexture()
{
    if (m_TextureSlot >= 0)
        m_Graphics.GetTextureHandler().ReleaseTexture(m_TextureSlot);
    // The slot -1 marks that nothing is held, so destruction while the device is lost does not
    // release the texture a second time.
    m_TextureSlot = -1;
    m_Texture = nullptr;
}

void CAnimated2dObject::OnDeviceLost()
{
    if (m_SpriteType != nullptr)
        ReleaseOwnTexture();
}

void CAnimated2dObject::OnDeviceReset()
{
    if (m_SpriteType != nullptr)
        LoadOwnTexture();
}

int CAnimated2dObject::ChooseFrameOverride() const
{
    if (m_FrameNumber < 0)
        return -1;
    // With 4 frames, number 9 becomes 4 and 3 stays 3. The count is taken as at least 1, so a type
    // that reports 0 frames still yields 0 or 1.
    const int frames = m_SpriteType == nullptr ? 1 : static_cast<int>(std::max(1u, m_SpriteType->GetFrameCount()));
    // A frame past the strip draws the last one.
    return std::min(static_cast<int>(m_FrameNumber), frames);
}

void CAnimated2dObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                               std::int16_t, CBaseTexture* texture)
{
    Update();
    PrepareDraw();
    if (m_SpriteType != nullptr)
    {
        RenderSprite(graphics, device, world, value);
        return;
    }
    // A texture passed by the caller wins over the object's own here; the sprite branch above
    // ignores the argument and draws with m_Texture.
    m_Type->DrawBox(device, world, GetObjectTime(), m_Frame, texture ? texture : m_Texture, m_Width, m_Height);
}

void CAnimated2dObject::RenderSprite(CGraphics& graphics, CDevice& device, const SMatrix& world, float value)
{
    m_SpriteType->ApplyOrientation(m_Orientation);
    m_SpriteType->SetAlpha(m_Alpha);
    m_SpriteType->SetColor(GetColor());
    SMatrix scaled = world;
    // The scale goes into the last diagonal element and leaves the axes alone. StretchOverBox
    // counts the same scale into the frame size, so a box keeps its size whatever the scale.
    scaled.m[3][3] = GetScale();
    StretchOverBox(scaled);
    // The type draws frame (counter - 1) modulo its frames from it.
    const auto counter = static_cast<std::uint16_t>(graphics.GetFrameCounter());
    m_SpriteType->DrawSprite(graphics, device, scaled, value, counter, m_Texture, ChooseFrameOverride());
    // The next object of the type starts opaque.
    m_SpriteType->SetAlpha(1.0f);
}

// The type's quad is one frame of its own texture at the object's scale; the
// sides of the quad's local axes are stretched to the box.
void CAnimated2dObject::StretchOverBox(SMatrix& world) const
{
    if (!HasBox())
        return;
    int width = 0;
    int height = 0;
    // Measures the type's texture, not m_Texture, because the quad is built from the former. A 256
    // by 32 strip of 4 frames at scale 1 has frames of 64 by 32, so a box of 128 by 16 stretches
    // the first axis by 2 and the second by 0.5.
    m_SpriteType->GetTextureSize(width, height);
    const float frames = static_cast<float>(std::max(1u, m_SpriteType->GetFrameCount()));
    const float frameWidth = static_cast<float>(width) / frames * GetScale();
    const float frameHeight = static_cast<float>(height) * GetScale();
    // The negated tests also catch NaN; a frame without size leaves the matrix as it is instead of
    // dividing by zero.
    if (!(frameWidth > 0.0f) || !(frameHeight > 0.0f))
        return;
    const float across = static_cast<float>(m_Width) / frameWidth;
    const float up = static_cast<float>(m_Height) / frameHeight;
    // Touches three columns of the first two rows, so the translation and the scale in the last
    // row survive.
    for (int column = 0; column < 3; ++column)
    {
        world.m[0][column] *= across;
        world.m[1][column] *= up;
    }
}

SScreenSize CAnimated2dObject::GetSize() const
{
    if (m_SpriteType == nullptr || HasBox())
        return {m_Width, m_Height};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Here the object's own texture counts, unlike in StretchOverBox; without a loaded slot the
    // size comes out as 0 by 0.
    if (m_TextureSlot >= 0)
        m_Graphics.GetTextureHandler().GetTextureSize(m_TextureSlot, width, height);
    const std::uint32_t frames = std::max(1u, m_SpriteType->GetFrameCount());
    // Fractions are cut off: a strip 100 wide with 3 frames at scale 1 reports a width of 33.
    return {static_cast<std::uint16_t>(static_cast<int>(static_cast<float>(width) * GetScale() / frames)),
            static_cast<std::uint16_t>(static_cast<int>(static_cast<float>(height) * GetScale()))};
}

C2dObjectType* CAnimated2dObject::GetType() const
{
    return m_SpriteType != nullptr ? static_cast<C2dObjectType*>(m_SpriteType) : m_Type;
}

CObjectType* CAnimated2dObject::GetEffectSource() const { return m_SpriteType; }

void CAnimated2dObject::SetBoxSize(std::uint16_t width, std::uint16_t height)
{
    m_Width = width;
    m_Height = height;
    // Runs after both sides are stored, so that any placement that asks for the size gets the new
    // box.
    SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
}

void CAnimated2dObject::Show()
{
    // Showing an object that is already visible must not acquire the texture again, since a single
    // Hide would then leave one hold behind.
    if (!IsVisible())
    {
        // The type builds its frames' quad from its own texture's size.
        if (m_SpriteType != nullptr)
            m_SpriteType->AcquireTexture();
        SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
    }
    C2dVisibleObject::Show();
}

void CAnimated2dObject::Hide()
{
    // Has to come before the base class hides the object, while IsVisible still tells whether a
    // texture is held.
    if (IsVisible() && m_SpriteType != nullptr)
        m_SpriteType->ReleaseTexture();
    C2dVisibleObject::Hide();
}

void CAnimated2dObject::SetOrientation(int orientation) { m_Orientation = static_cast<float>(orientation); }

void CAnimated2dObject::CopyCropIntoType() const
{
    if (m_SpriteType != nullptr)
        m_SpriteType->SetCrop(m_Crop);
}

void CAnimated2dObject::SetCropRightBottom(std::uint16_t right, std::uint16_t bottom)
{
    m_Crop.SetRightBottom(right, bottom);
    CopyCropIntoType();
}

void CAnimated2dObject::SetCropLeftTop(std::uint16_t left, std::uint16_t top)
{
    m_Crop.SetLeftTop(left, top);
    CopyCropIntoType();
}

void CAnimated2dObject::PrepareDraw()
{
    if (m_SpriteType != nullptr)
        m_SpriteType->ApplyOrientation(m_Orientation);
    // The crop setters copy it at once, but another object of the same type may have put its own
    // crop there since.
    CopyCropIntoType();
    if (C2dObjectType* type = GetType())
        type->SetCurrentCell(std::max<std::int16_t>(m_CellColumn, 0), std::max<std::int16_t>(m_CellRow, 0));
}

std::uint32_t CAnimated2dObject::GetFrameCell() const
{
    // Column 3 and row 2 give 0x00020003. Passing through 16 unsigned bits keeps a negative column
    // from spreading its sign into the row: -1 fills just the low half.
    return static_cast<std::uint16_t>(m_CellColumn) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(m_CellRow))
                                                          << 16;
}

void CAnimated2dObject::SetFrameCell(std::uint32_t cell)
{
    m_CellColumn = static_cast<std::int16_t>(cell & 0xFFFF);
    m_CellRow = static_cast<std::int16_t>(cell >> 16);
}

float CAnimated2dObject::GetObjectTime() const
{
    // Subtracts in double and narrows afterwards, so a large clock value does not cost the
    // difference its precision.
    return static_cast<float>(m_Graphics.GetClock().GetTime() - m_StartTime);
}

bool CAnimated2dObject::SetTypeState(int state)
{
    return m_SpriteType != nullptr && m_SpriteType->SetState(state);
}

void CAnimated2dObject::MarkTypeChanged()
{
    if (m_SpriteType != nullptr)
        m_SpriteType->MarkChanged();
}
