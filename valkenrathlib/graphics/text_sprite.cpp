// Text sprites: the text into a texture, the quad, the button states, the
// turned hit test and the textures' life.

#include "graphics/text_sprite.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/text_sprite_type.h"
#include "graphics/texture_handler.h"

#include <algorithm>
#include <cmath>

namespace
{
// Text and box settings enter through SetupTextEx, which stores them, brings the background up to
// date, has the font render into a texture and rebuilds the quad. Render then draws that quad,
// shifting its texture coordinates to the current frame. While the sprite is hidden SetupTextEx
// only stores, and Render makes the missing texture later from the stored fields. Hide, Show and
// the device callbacks rely on this, so those fields must stay enough to repeat the setup.
constexpr const char* BUTTON_EFFECT_FILE = "gfx/FX/buttonstate.fx";
constexpr const char* BUTTON_EFFECT_KEY = "ButtonEffect";

// Smallest power of two not below the value: 192 gives 256, and 0 or less gives 1. The cap at 1 <<
// 30 stops the shift from overflowing an int.
int TextSpritePowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}
} // namespace

CTextSprite::CTextSprite(CTextSpriteType* type, CGraphics& graphics)
    : C2dVisibleObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Type(type), m_Graphics(&graphics)
{
    m_Graphics->RegisterLostDeviceInterface(this);
    CShaderEffect* effect = type ? type->GetEffect() : nullptr;
    // Without an effect from the type, the sprite falls back to the common button effect, which
    // can only be loaded when there is a device.
    if (effect == nullptr && graphics.GetDevice() != nullptr)
    {
        const int id = graphics.GetEffectHandler().LoadEffect(BUTTON_EFFECT_FILE, BUTTON_EFFECT_KEY, *graphics.GetDevice());
        effect = graphics.GetEffectHandler().GetEffect(id);
    }
    SetEffect(effect);
    SetName("up");
    m_Quad.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_STRIP);
}

CTextSprite::~CTextSprite()
{
    m_Graphics->UnregisterLostDeviceInterface(this);
    if (m_TextTexture != nullptr)
        m_TextTexture->Release();
    m_Quad.Release();
    ReleaseBackground();
}

const std::string& CTextSprite::GetClickSound() const
{
    return m_Type ? m_Type->GetClickSound() : GetSharedEmptyString();
}

void CTextSprite::UpdateTechnique()
{
    // The state name follows m_Frame, not the clamped m_FrameIndex, so a sprite with a single
    // picture still changes state.
    switch (m_Frame)
    {
    case 2: SetName("down"); break;
    case 3: SetName("over"); break;
    case 4: SetName("disable"); break;
    default: SetName("up"); break;
    }
}

void CTextSprite::SetFrame(std::uint16_t frame)
{
    m_Frame = frame;
    ChooseFrameIndex();
}

void CTextSprite::ChooseFrameIndex()
{
    const int count = m_Type != nullptr ? static_cast<int>(m_Type->GetFrameCount()) : 1;
    // Frames count from 1 and the index from 0: with three frames, frame 4 gives index 2 and frame
    // 0 gives index 0. The inner max keeps the upper bound at 0 or more, since std::clamp needs
    // ordered bounds.
    m_FrameIndex = std::clamp(static_cast<int>(m_Frame) - 1, 0, std::max(count, 1) - 1);
}

C2dObjectType* CTextSprite::GetType() const { return m_Type; }

CFont* CTextSprite::FindFont(const std::string& name) const
{
    // The result is null when the object found under the name is not a CFont, so callers test it.
    return dynamic_cast<CFont*>(m_Graphics->GetTypes().FindFont(name));
}

// The texture goes back by name, so m_BackgroundName must still be the name it was loaded under:
// release first, rename afterwards. The name is kept here so that the background can be loaded
// again.
void CTextSprite::ReleaseBackground()
{
    if (m_Background != nullptr && !m_BackgroundName.empty())
        m_Graphics->GetTextureHandler().ReleaseTextureByName(m_BackgroundName);
    m_Background = nullptr;
}

void CTextSprite::BringBackgroundUpToDate(const std::string& given)
{
    // An empty name means the type's own texture file. This has to be a copy, because given may
    // refer to m_BackgroundName, which is assigned below.
    const std::string wanted = given.empty() ? (m_Type ? m_Type->GetTextureFile() : std::string()) : given;
    if (wanted != m_BackgroundName || m_Background == nullptr)
    {
        ReleaseBackground();
        m_BackgroundName = wanted;
        if (!wanted.empty())
        {
            CTextureHandler& textures = m_Graphics->GetTextureHandler();
            const int slot = textures.LoadTexture(wanted, true);
            m_Background = textures.GetTexture(slot);
            std::uint32_t width = 0;
            std::uint32_t height = 0;
            textures.GetTextureSize(slot, width, height);
            m_BackgroundWidth = static_cast<int>(width);
            m_BackgroundHeight = static_cast<int>(height);
        }
    }
    // With no background, the requested box stands in for its size.
    if (m_BackgroundName.empty())
    {
        m_BackgroundWidth = m_Width;
        m_BackgroundHeight = m_Height;
    }
}

void CTextSprite::SetupText(const std::string& text, CFont& font, int alignment)
{
    SetupTextEx(text, font.GetName(), m_BackgroundName, m_Width, m_Height, m_MarginX, m_MarginY, alignment, true);
}

void CTextSprite::SetupTextEx(const std::string& text, const std::string& fontName, const std::string& backgroundName,
                              int width, int height, int marginX, int marginY, int alignment, bool fixedBox)
{
    const bool visible = IsVisible();
    m_Text = text;
    m_Width = static_cast<std::uint16_t>(width);
    m_Height = static_cast<std::uint16_t>(height);
    m_MarginX = marginX;
    m_MarginY = marginY;
    m_Alignment = alignment;
    m_FixedBox = fixedBox;
    m_FrameCount = m_Type ? static_cast<int>(m_Type->GetFrameCount()) : 1;
    m_FontName = fontName;
    // A hidden sprite takes no textures: it keeps the settings and gives the background back, and
    // Render does the work once it finds no text texture.
    if (!visible)
    {
        ReleaseBackground();
        m_BackgroundName = backgroundName.empty() && m_Type ? m_Type->GetTextureFile() : backgroundName;
        return;
    }
    // Worked out before the call below, which changes both m_Background and m_BackgroundName.
    const bool reloaded = m_Background == nullptr || (!backgroundName.empty() && backgroundName != m_BackgroundName);
    BringBackgroundUpToDate(backgroundName);
    CFont* font = FindFont(fontName);
    // The settings are already stored, so while there is no text texture Render tries again as
    // soon as the font can be found.
    if (font == nullptr)
        return;

    STextTextureRequest request;
    request.m_Texture = m_TextTexture;
    request.m_Background = m_Background;
    request.m_MarginX = m_MarginX;
    request.m_MarginY = m_MarginY;
    request.m_Alignment = m_Alignment;
    if (m_FrameCount < 2)
    {
        // In a fixed box a zero side is taken from the background less one margin: a background 64
        // high with a margin of 4 gives a height of 60.
        if (m_FixedBox && !m_BackgroundName.empty())
        {
            if (m_Height == 0)
                m_Height = static_cast<std::uint16_t>(m_BackgroundHeight - m_MarginY);
            if (m_Width == 0)
                m_Width = static_cast<std::uint16_t>(m_BackgroundWidth - m_MarginX);
        }
        request.m_Text = m_Text;
        // Only a fixed box with a height shortens the text; otherwise the font gets it whole.
        if (m_FixedBox && m_Height != 0)
            font->FitText(m_Text, request.m_Text, m_Width, m_Height, m_MarginX, m_MarginY);
        request.m_BoxWidth = m_BackgroundWidth;
        request.m_BoxHeight = m_BackgroundHeight;
        request.m_Width = m_Width;
        request.m_Height = m_Height;
        request.m_FixedBox = m_FixedBox;
        request.m_RepeatCount = 1;
        request.m_NinePart = !m_FixedBox;
        m_TextTexture = font->RenderTextToTexture(request);
        // The request works both ways: after rendering, its box fields are read back as the size
        // of the finished picture and its texture fields as the size of the texture holding it.
        m_TextWidth = request.m_BoxWidth;
        m_TextHeight = request.m_BoxHeight;
        m_TextureWidth = request.m_TextureWidth;
        m_TextureHeight = request.m_TextureHeight;
    }
    else
    {
        // One frame is a quarter of the background's width, whatever the frame count. A background
        // 256 wide with three frames gives frames of 64, a picture 192 wide and a texture width of
        // 256.
        const int frameWidth = static_cast<std::uint16_t>(static_cast<int>(static_cast<float>(m_BackgroundWidth) * 0.25f));
        request.m_Text = m_Text;
        request.m_BoxWidth = m_BackgroundWidth;
        request.m_BoxHeight = m_BackgroundHeight;
        request.m_Width = frameWidth;
        request.m_Height = m_BackgroundHeight;
        request.m_FixedBox = true;
        request.m_RepeatCount = m_FrameCount;
        request.m_NinePart = false;
        m_TextTexture = font->RenderTextToTexture(request);
        m_TextWidth = m_FrameCount * frameWidth;
        m_TextHeight = m_BackgroundHeight;
        m_TextureWidth = TextSpritePowerOfTwo(m_TextWidth);
        m_TextureHeight = TextSpritePowerOfTwo(m_TextHeight);
    }
    if (reloaded)
        SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
    RebuildQuad();
}

void CTextSprite::SetAngle(float radians)
{
    m_Angle = radians;
    RebuildQuad();
}

// Builds the quad for one frame, with y upwards and the origin at the uncropped box's bottom-left
// corner, about which it turns. Must run again after any change of size, crop or angle.
void CTextSprite::RebuildQuad()
{
    const int w = m_TextWidth;
    const int h = m_TextHeight;
    const int n = std::max(m_FrameCount, 1);
    const float pw = static_cast<float>(std::max(m_TextureWidth, 1));
    const float ph = static_cast<float>(std::max(m_TextureHeight, 1));
    const int fw = w / n;
    const float uL = static_cast<float>(m_CropLeft) / pw;
    // The step along u from one frame to the next, which Render multiplies by the frame index.
    // Uncropped, 192 of 256 texels over three frames gives 0.25.
    m_FrameWidth = (static_cast<float>(w - m_CropRight) / pw - uL) / static_cast<float>(n);
    const float uR = uL + m_FrameWidth;
    const float vT = static_cast<float>(m_CropTop) / ph;
    const float vB = static_cast<float>(h - m_CropBottom) / ph;
    // When the crop leaves nothing of the frame, the corners and vertices stay as they were,
    // though m_FrameWidth has already changed.
    if (h - m_CropTop <= 0 || fw - m_CropRight <= 0 || fw <= m_CropLeft)
        return;
    const float left = m_CropLeft;
    const float bottom = m_CropBottom;
    const float right = static_cast<float>(fw - m_CropRight - 1);
    const float top = static_cast<float>(h - m_CropTop - 1);
    const float c = std::cos(m_Angle);
    const float s = std::sin(m_Angle);
    const auto corner = [&](float (&out)[5], float x, float y, float u, float v) {
        out[0] = x * c - y * s;
        out[1] = x * s + y * c;
        out[2] = 1.0f;
        out[3] = u;
        out[4] = v;
    };
    // The order is that of a triangle strip: bottom-left, top-left, bottom-right, top-right. v
    // grows downwards in the texture, so the bottom corners take vB.
    corner(m_Corners[0], left, bottom, uL, vB);
    corner(m_Corners[1], left, top, uL, vT);
    corner(m_Corners[2], right, bottom, uR, vB);
    corner(m_Corners[3], right, top, uR, vT);
    CDevice* device = m_Graphics->GetDevice();
    if (device == nullptr)
        return;
    // Created on demand, as the quad is released when the device is lost. A vertex is five floats,
    // 20 bytes: the position and one pair of texture coordinates.
    if (m_Quad.GetVertexBuffer() == nullptr)
        m_Quad.CreateVertexBuffer(*device, 4, 20, FVF_XYZ | FVF_TEX1, false);
    if (auto* vertices = static_cast<float*>(m_Quad.LockVertices()))
    {
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 5; ++k)
                vertices[i * 5 + k] = m_Corners[i][k];
        m_Quad.UnlockVertices();
    }
}

void CTextSprite::Render(CGraphics&, CDevice& device, const SMatrix& world, float, std::int16_t, CBaseTexture*)
{
    // A text set up while hidden is rendered now with the settings it was
    // given: its alignment and box stay what the caller asked for.
    if (m_TextTexture == nullptr && FindFont(m_FontName) != nullptr)
        SetupTextEx(m_Text, m_FontName, m_BackgroundName, m_Width, m_Height, m_MarginX, m_MarginY, m_Alignment,
                    m_FixedBox);
    Update();
    // With nothing to draw, the sprite takes the size of its requested box, so GetSize and Pick
    // still answer sensibly.
    if (m_TextTexture == nullptr)
    {
        m_TextWidth = m_Width;
        m_TextHeight = m_Height;
        RebuildQuad();
        return;
    }
    CShaderEffect* effect = GetEffect();
    if (effect == nullptr)
        return;
    effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(world, m_Graphics->GetScreenProjection()));
    effect->SetTexture("tex0", m_TextTexture);
    // The quad covers the first frame, and this offset moves it to the current one: index 2 with a
    // frame width of 0.25 gives 0.5. A change of frame therefore needs no new quad.
    effect->SetFloat("vXOffset", static_cast<float>(m_FrameIndex) * m_FrameWidth);
    effect->SetVector("Color", SVector4{1.0f, 1.0f, 1.0f, 1.0f});
    effect->CommitChanges();
    m_Quad.Draw(device);
}

void CTextSprite::Show()
{
    if (m_RenderOnShow && !IsVisible())
    {
        // A copy, because the member is cleared next and SetupTextEx takes the name by reference.
        // The base Show comes last, so this setup still counts as hidden and only stores; the next
        // Render makes the texture.
        const std::string background = m_BackgroundName;
        m_BackgroundName.clear();
        SetupTextEx(m_Text, m_FontName, background, m_Width, m_Height, m_MarginX, m_MarginY, m_Alignment, m_FixedBox);
        m_RenderOnShow = false;
    }
    C2dVisibleObject::Show();
}

void CTextSprite::Hide()
{
    C2dVisibleObject::Hide();
    ReleaseBackground();
    if (m_TextTexture != nullptr)
    {
        m_TextTexture->Release();
        m_TextTexture = nullptr;
        m_RenderOnShow = true;
    }
}

// Moves the point to the box's bottom-left corner and turns it back by the angle. Screen y grows
// downwards, so inside means y between -h and 0. For a 64 by 20 box at (100, 50), unturned, the
// point (110, 60) becomes (10, -10), a hit. The cast drops fractions, so a point less than a pixel
// inside the left or bottom edge misses.
float CTextSprite::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    const SVector2 corner = GetScreenPosition();
    const float h = static_cast<float>(m_TextHeight);
    const float w = static_cast<float>(m_TextWidth / std::max(m_FrameCount, 1));
    const float dx = screenX - corner.x;
    const float dy = screenY - (corner.y + h);
    const float c = std::cos(m_Angle);
    const float s = std::sin(m_Angle);
    const auto x = static_cast<std::int16_t>(c * dx - s * dy);
    const auto y = static_cast<std::int16_t>(c * dy + s * dx);
    return (x > 0 && x < w && y > -h && y < 0) ? 1.0f : 0.0f;
}

SScreenSize CTextSprite::GetSize() const
{
    return {static_cast<std::uint16_t>(m_TextWidth / std::max(m_FrameCount, 1)),
            static_cast<std::uint16_t>(m_TextHeight)};
}

// Measures the stored text afresh, so it needs no rendered texture and also works while hidden.
SScreenSize CTextSprite::GetExtent() const
{
    CFont* font = FindFont(m_FontName);
    if (font == nullptr)
        return {};
    std::int16_t width = 0;
    std::int16_t height = 0;
    font->MeasureText(m_Text, m_Width, m_Height, m_MarginX, m_MarginY, width, height);
    return {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
}

void CTextSprite::SetCropRightBottom(std::uint16_t right, std::uint16_t bottom)
{
    m_CropRight = right;
    m_CropBottom = bottom;
    RebuildQuad();
}

void CTextSprite::SetCropLeftTop(std::uint16_t left, std::uint16_t top)
{
    m_CropLeft = left;
    m_CropTop = top;
    RebuildQuad();
}

void CTextSprite::SetParameter(int parameter)
{
    m_Parameter = parameter;
    RebuildQuad();
}

void CTextSprite::OnDeviceLost()
{
    if (m_TextTexture != nullptr)
    {
        m_TextTexture->Release();
        m_TextTexture = nullptr;
        // Marks that a texture was given up, so that only such a sprite renders again after the
        // reset. The background is kept, unlike in Hide.
        m_RenderAfterReset = true;
    }
    m_Quad.Release();
}

void CTextSprite::OnDeviceReset()
{
    if (m_RenderAfterReset)
    {
        m_RenderAfterReset = false;
        SetupTextEx(m_Text, m_FontName, m_BackgroundName, m_Width, m_Height, m_MarginX, m_MarginY, m_Alignment,
                    m_FixedBox);
    }
    // Needed even when no text was rendered again, because the loss released the vertex buffer.
    RebuildQuad();
}
