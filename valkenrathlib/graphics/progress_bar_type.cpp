// Interface progress bars: reading, the quad and the effect's draw.

#include "graphics/progress_bar_type.h"

#include "graphics/color_io.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "gui/progress_bar.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>

namespace progress_bar_type
{
// The smallest power of two at least n, from 1.
std::uint32_t PowerOfTwoAtLeast(std::uint32_t n)
{
    std::uint32_t power = 1;
    // The bound on power stops the doubling at 2 to the 31st; one more shift would turn it into 0
    // and a larger n would loop forever. 200 gives 256, 256 stays 256, and 0 gives 1.
    while (power < n && power < (1u << 31))
        power <<= 1;
    return power;
}
} // namespace

CProgressBarType::CProgressBarType(CGraphics* graphics) : m_Graphics(graphics) {}

// Gives the texture slots back through m_Graphics, so the graphics object has to outlive the type.
// After Uninitialise both slots are -1 and this does nothing.
CProgressBarType::~CProgressBarType() { ReleaseTextureSlots(); }

bool CProgressBarType::ReadMember(CReader& reader, int token)
{
    // Returning true marks the key as consumed. A key that is absent leaves the member at its
    // default, so a bar without the horizontal key is horizontal.
    switch (token)
    {
    case TOKEN_textureFile1: reader.ReadString(m_TextureFile1); return true;
    case TOKEN_textureFile2: reader.ReadString(m_TextureFile2); return true;
    case TOKEN_size: reader.ReadPoint(m_Width, m_Height); return true;
    case TOKEN_color: ReadColor(reader, m_Color); return true;
    case TOKEN_colortwo: ReadColor(reader, m_SecondColor); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_horizontal: reader.ReadBool(m_Horizontal); return true;
    case TOKEN_allwaystransparent: reader.ReadBool(m_AlwaysTransparent); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

// Can run again on the same type: the effect id, the slots and the scales are all reset before
// they are set anew. The quad comes last because its texture coordinates use the scales found
// here.
void CProgressBarType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_EffectId = 0;
    if (CDevice* device = graphics.GetDevice(); device != nullptr && !m_EffectFile.empty())
        m_EffectId = graphics.GetEffectHandler().LoadEffect(MakeForwardSlashPath(m_EffectFile), m_EffectFile, *device);
    if (graphics.GetEffectHandler().GetEffect(m_EffectId) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The progress bar " << GetName() << " has no effect (" << m_EffectFile
                                           << "); it draws nothing" << std::endl;
    // The old slots must go back before LoadTexture overwrites their numbers, or they could no
    // longer be released.
    ReleaseTextureSlots();
    m_ScaleU = 1.0f;
    m_ScaleV = 1.0f;
    CTextureHandler& textures = graphics.GetTextureHandler();
    if (!m_TextureFile1.empty())
        m_TextureSlot1 = textures.LoadTexture(m_TextureFile1, true);
    if (!m_TextureFile2.empty())
    {
        m_TextureSlot2 = textures.LoadTexture(m_TextureFile2, true);
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (m_TextureSlot2 >= 0)
            textures.GetTextureSize(m_TextureSlot2, width, height);
        // A missing texture or an unknown size leaves both scales at 1, which also avoids dividing
        // by zero values later on. A 200 by 30 texture padded to 256 by 32 gives 0.78125 and
        // 0.9375.
        if (width > 0 && height > 0)
        {
            m_ScaleU = static_cast<float>(width) / static_cast<float>(progress_bar_type::PowerOfTwoAtLeast(width));
            m_ScaleV = static_cast<float>(height) / static_cast<float>(progress_bar_type::PowerOfTwoAtLeast(height));
        }
    }
    BuildQuad();
}

// Setting the slots to -1 makes a second call harmless and makes Render take the plain technique
// until textures are loaded again.
void CProgressBarType::ReleaseTextureSlots()
{
    if (m_Graphics != nullptr)
    {
        if (m_TextureSlot1 >= 0)
            m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot1);
        if (m_TextureSlot2 >= 0)
            m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot2);
    }
    m_TextureSlot1 = -1;
    m_TextureSlot2 = -1;
}

void CProgressBarType::Uninitialise(CGraphics&) { ReleaseTextureSlots(); }

void CProgressBarType::BuildQuad()
{
    const float w = static_cast<float>(m_Width);
    const float h = static_cast<float>(m_Height);
    const float su = m_ScaleU;
    const float sv = m_ScaleV;
    // Without horizontal the texture's u axis runs along the bar's height.
    m_Quad[0] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    m_Quad[1] = m_Horizontal ? SVertex{0.0f, h, 0.0f, 0.0f, sv} : SVertex{0.0f, h, 0.0f, su, 0.0f};
    m_Quad[2] = m_Horizontal ? SVertex{w, 0.0f, 0.0f, su, 0.0f} : SVertex{w, 0.0f, 0.0f, 0.0f, sv};
    m_Quad[3] = {w, h, 0.0f, su, sv};
}

bool CProgressBarType::HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX,
                               std::int16_t positionY, float) const
{
    const auto width = static_cast<std::int16_t>(m_Width);
    const auto height = static_cast<std::int16_t>(m_Height);
    // The unsigned point is read as signed, so 65535 counts as -1 and can be compared with a
    // position left of or above the screen origin.
    const int x = static_cast<std::int16_t>(pointX);
    const int y = static_cast<std::int16_t>(pointY);
    // Both edges are excluded: a width of 100 at position 10 accepts 11 to 109. A size of 0 or 1
    // accepts no point. The sums are made in int and so do not wrap at 16 bits.
    return positionX < x && x < positionX + width && positionY < y && y < positionY + height;
}

C2dObject* CProgressBarType::CreateObject(CGraphics& graphics) { return new CProgressBar(*this, graphics); }

// Scales the share by m_ScaleU because the quad's u stops there and not at 1. With a scale of
// 0.78125 a value of 50 gives 0.390625, the middle of the quad; 150 is clamped to 100 and gives
// 0.78125. This holds for upright bars too, as their u also ends at m_ScaleU.
float CProgressBarType::GetCurrentState(int value) const
{
    return static_cast<float>(std::clamp(value, 0, 100)) / 100.0f * m_ScaleU;
}

void CProgressBarType::Render(CGraphics& graphics, const SMatrix& world, int value, const CColor& first,
                              const CColor& second)
{
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_EffectId);
    CDevice* device = graphics.GetDevice();
    if (effect == nullptr || device == nullptr)
        return;
    // One missing texture is enough for the plain technique, so tex0 and tex1 are set only when
    // both slots are valid.
    if (m_TextureSlot1 < 0 || m_TextureSlot2 < 0)
        effect->SetTechniqueByName("tec0");
    else
    {
        effect->SetTechniqueByName("ColorProgress");
        effect->SetTexture("tex0", graphics.GetTextureHandler().GetTexture(m_TextureSlot1));
        effect->SetTexture("tex1", graphics.GetTextureHandler().GetTexture(m_TextureSlot2));
    }
    // There is no view matrix: the world matrix places the quad directly in a projection as large
    // as the screen, one unit to a pixel.
    const SMatrix projection = MatrixOrthoRH(static_cast<float>(graphics.GetScreenWidth()),
                                             static_cast<float>(graphics.GetScreenHeight()), 0.0f, 1.0f);
    effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(world, projection));
    effect->SetVector("vFirstColor", {first.m_R, first.m_G, first.m_B, first.m_A});
    effect->SetVector("vSecondColor", {second.m_R, second.m_G, second.m_B, second.m_A});
    effect->SetFloat("CurrentState", GetCurrentState(value));
    effect->Begin();
    effect->BeginPass(0);
    effect->CommitChanges();
    device->SetFVF(FVF_XYZ | FVF_TEX1);
    // The four corners are passed straight from memory, so the type needs no vertex buffer;
    // SVertex must keep the layout the FVF names, three position floats and then two texture
    // floats.
    device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, m_Quad, sizeof(SVertex));
    effect->CommitChanges();
    effect->EndPass();
    effect->End();
}
