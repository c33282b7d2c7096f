// Sprites: button states, texture holding and drawing through the type.

#include "graphics/sprite.h"

#include "graphics/sprite_type.h"

// Keeps each sprite's own frame, crop, orientation and alpha, and lends them to a sprite type that
// other sprites may share. Render pushes that state into the type just before the type draws, with
// the scale carried inside the world matrix. Show and Hide take and give back the type's texture,
// on which GetSize also depends. A null type is allowed throughout.
CSprite::CSprite(CSpriteType* type, int screenWidth, int screenHeight)
    : C2dVisibleObject(screenWidth, screenHeight), m_Type(type)
{
    // The effect comes from the type when the sprite is drawn, so that a
    // reloaded effect or a type initialised later is always the one used.
    SetEffectSource(type);
    SetName("up");
}

const std::string& CSprite::GetClickSound() const
{
    // The result is a reference, so the typeless case needs a string that outlives the call.
    return m_Type ? m_Type->GetClickSound() : GetSharedEmptyString();
}

void CSprite::SetAlpha(float alpha) { m_Alpha = alpha; }

// Acts on the type, so it changes the hit test of every sprite sharing it; the type ignores it
// once its own file has set the check.
void CSprite::SetTransparencyCheck(bool check)
{
    if (m_Type)
        m_Type->SetTransparencyCheck(check);
}

void CSprite::UpdateTechnique()
{
    switch (m_Frame)
    {
    case FRAME_DOWN: SetName("down"); break;
    case FRAME_OVER: SetName("over"); break;
    case FRAME_DISABLE: SetName("disable"); break;
    default: SetName("up"); break;
    }
}

void CSprite::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                     CBaseTexture* texture)
{
    Update();
    if (m_Type == nullptr)
        return;
    m_Type->ApplyOrientation(m_Orientation);
    m_Type->SetAlpha(m_Alpha);
    m_Type->SetColor(GetColor());
    SMatrix scaled = world;
    // DrawSprite reads the scale from this element and puts 1 back before it multiplies the
    // matrix.
    scaled.m[3][3] = GetScale();
    m_Type->DrawSprite(graphics, device, scaled, value, static_cast<std::uint16_t>(frame), texture,
                       GetFrameOverride());
    // The type is shared, so the alpha is put back to opaque; otherwise the next object drawn
    // through it could inherit this one.
    m_Type->SetAlpha(1.0f);
}

void CSprite::Show()
{
    // Only a hidden sprite takes a reference, so repeated Show calls still match a single release
    // in Hide.
    if (!IsVisible())
    {
        if (m_Type)
            m_Type->AcquireTexture();
        SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
    }
    C2dVisibleObject::Show();
}

void CSprite::Hide()
{
    if (IsVisible() && m_Type)
        m_Type->ReleaseTexture();
    C2dVisibleObject::Hide();
}

void CSprite::SetValue(float value) { m_Value = value; }
float CSprite::GetValue() const { return m_Value; }
void CSprite::SetFrame(std::uint16_t frame) { m_Frame = frame; }
std::uint16_t CSprite::GetFrame() const { return m_Frame; }
void CSprite::SetOrientation(int orientation) { m_Orientation = static_cast<float>(orientation); }

SScreenSize CSprite::GetSize() const
{
    if (m_Type == nullptr)
        return {};
    int width = 0;
    int height = 0;
    m_Type->GetTextureSize(width, height);
    // A frame count of 0 counts as 1. A 256 x 64 texture with 4 frames at scale 0.5 gives 32 x 32;
    // fractions are cut off.
    const float frames = static_cast<float>(m_Type->GetFrameCount() == 0 ? 1 : m_Type->GetFrameCount());
    return {static_cast<std::uint16_t>(static_cast<int>(static_cast<float>(width) * GetScale() / frames)),
            static_cast<std::uint16_t>(static_cast<int>(static_cast<float>(height) * GetScale()))};
}

void CSprite::CopyCropIntoType() const
{
    if (m_Type)
        m_Type->SetCrop(m_Crop);
}

void CSprite::SetCropRightBottom(std::uint16_t right, std::uint16_t bottom)
{
    m_Crop.SetRightBottom(right, bottom);
    CopyCropIntoType();
}

void CSprite::SetCropLeftTop(std::uint16_t left, std::uint16_t top)
{
    m_Crop.SetLeftTop(left, top);
    CopyCropIntoType();
}

void CSprite::PrepareDraw()
{
    if (m_Type == nullptr)
        return;
    m_Type->ApplyOrientation(m_Orientation);
    // The type has one set of margins for all its sprites, so this sprite's own are copied in
    // again.
    CopyCropIntoType();
}

void CSprite::MakeAlwaysTransparent()
{
    if (m_Type)
        m_Type->SetAlwaysTransparent();
}

C2dObjectType* CSprite::GetType() const { return m_Type; }
