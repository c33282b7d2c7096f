// The 3-D progress bar: its quads and its two-step draw.

#include "graphics/progressbar_3d_type.h"

#include "graphics/color_io.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

CProgressbar3dType::CProgressbar3dType(CGraphics* graphics) : C3dObjectType(graphics) {}

// Keys left out keep the defaults, a border of 3 and an upright bar. The values read here reach
// the screen only once BuildQuads has run.
bool CProgressbar3dType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_size: reader.ReadPointFloat(m_Width, m_Length); return true;
    case TOKEN_color: ReadColor(reader, m_Color); return true;
    case TOKEN_colortwo: ReadColor(reader, m_SecondColor); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_borderSize: reader.ReadFloat(m_BorderSize); return true;
    case TOKEN_vertical: reader.ReadBool(m_Vertical); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CProgressbar3dType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    // Reset first, so that a second initialisation without a device or an effect name does not
    // keep the earlier effect.
    m_EffectId = 0;
    if (CDevice* device = graphics.GetDevice(); device != nullptr && !m_EffectFile.empty())
    {
        const std::string path = MakeForwardSlashPath(m_EffectFile);
        m_EffectId = graphics.GetEffectHandler().LoadEffect(path, m_EffectFile, *device);
    }
    // A missing effect is only logged; DrawBar looks the effect up again on each call and returns
    // without it.
    if (graphics.GetEffectHandler().GetEffect(m_EffectId) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The 3-D progress bar " << GetName() << " has no effect ("
                                           << m_EffectFile << "); it draws nothing" << std::endl;
    BuildQuads();
}

// Builds both quads centred on the origin, so the world matrix places the bar by its middle. It
// has to run again after a change to the size, the border or the orientation.
void CProgressbar3dType::BuildQuads()
{
    // These are half extents: half the size divided by 50 is the size divided by 100. A width of
    // 100 with a border of 3 gives 1.0 for the bar and 53 / 50 = 1.06 for the frame.
    const float barX = m_Width / 100.0f;
    const float barY = m_Length / 100.0f;
    const float frameX = (m_Width / 2.0f + m_BorderSize) / 50.0f;
    const float frameY = (m_Length / 2.0f + m_BorderSize) / 50.0f;
    // The signs and the texture coordinates share one strip order, so u runs from 0 at the
    // negative x side to 1 at the positive one in both orientations.
    const float signs[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
    const float uvs[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        const float sx = signs[i][0];
        const float sy = signs[i][1];
        const float u = uvs[i][0];
        const float v = uvs[i][1];
        // The upright quads lie in the xy plane, the flat ones in the xz plane. The frame and the
        // bar are kept slightly apart, by 0.01 in z or 0.03 in y, because two quads in the same
        // plane would flicker against each other in the depth test.
        if (m_Vertical)
        {
            m_BarQuad[i] = {sx * barX, sy * barY, 0.0f, u, v};
            m_FrameQuad[i] = {sx * frameX, sy * frameY, 0.01f, u, v};
        }
        else
        {
            m_BarQuad[i] = {sx * barX, 0.03f, sy * barY, u, v};
            m_FrameQuad[i] = {sx * frameX, 0.0f, sy * frameY, u, v};
        }
    }
}

C3dVisibleObject* CProgressbar3dType::CreateObject() { return new CProgressbar3dObject(this); }

// Draws both quads within one effect pass, changing only the colours between them. The progress is
// not clamped here; CProgressbar3dObject keeps it at 100 or less.
void CProgressbar3dType::DrawBar(CGraphics& graphics, const SMatrix& world, std::uint16_t progress)
{
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_EffectId);
    CDevice* device = graphics.GetDevice();
    if (effect == nullptr || device == nullptr)
        return;
    // The camera comes from the device's own transforms, so the caller must have set the view and
    // the projection before the bar is drawn.
    const SMatrix& view = device->GetTransform(TS_VIEW);
    const SMatrix& projection = device->GetTransform(TS_PROJECTION);
    effect->SetTechniqueByName("tec0");
    effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(MatrixMultiply(world, view), projection));
    effect->SetFloat("CurrentState", static_cast<float>(progress) / 100.0f);
    effect->Begin();
    effect->BeginPass(0);
    device->SetFVF(FVF_XYZ | FVF_TEX1);
    // Both colours are black for the frame, so the border between filled and empty does not show
    // in it.
    const SVector4 black{0.0f, 0.0f, 0.0f, 1.0f};
    effect->SetVector("vFirstColor", black);
    effect->SetVector("vSecondColor", black);
    effect->CommitChanges();
    device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, m_FrameQuad, sizeof(SVertex));
    effect->SetVector("vFirstColor", {m_Color.m_R, m_Color.m_G, m_Color.m_B, m_Color.m_A});
    effect->SetVector("vSecondColor", {m_SecondColor.m_R, m_SecondColor.m_G, m_SecondColor.m_B, m_SecondColor.m_A});
    // The colours change inside an open pass, so they must be committed before the draw; otherwise
    // the bar would be drawn with the frame's black.
    effect->CommitChanges();
    device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, m_BarQuad, sizeof(SVertex));
    effect->CommitChanges();
    effect->EndPass();
    effect->End();
}

// Keeps the type a second time under its own class, so that Render can call DrawBar without a
// cast. The type is not owned and has to outlive the object.
CProgressbar3dObject::CProgressbar3dObject(CProgressbar3dType* type) : C3dVisibleObject(type), m_BarType(type) {}

void CProgressbar3dObject::Render(CGraphics& graphics, CDevice&, const SMatrix& world, float, std::int16_t,
                                  CBaseTexture*)
{
    Update();
    m_BarType->DrawBar(graphics, world, m_Progress);
}
