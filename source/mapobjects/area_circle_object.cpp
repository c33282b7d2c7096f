// The area circle: its nine vertices and its one draw.

#include "mapobjects/area_circle_object.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "rules/directory_settings.h"

// Draws a flat square of two triangles per quadrant around a centre point, in one call, from nine
// vertices kept in memory. The constructor requests the texture and the effect, SetScale rewrites
// the vertices when the radius differs, and Render hands effect parameters, vertices and indices
// to the device. Vertex 0 is the centre and 1 to 8 run around the rim, so these indices hold only
// for the order in which SetScale lists the vertices.
const std::array<std::uint16_t, CAreaCircleObject::TRIANGLE_COUNT * 3> CAreaCircleObject::INDICES = {
    3, 2, 1, 3, 1, 0, 0, 1, 8, 0, 8, 7, 4, 3, 0, 4, 0, 5, 5, 0, 7, 5, 7, 6,
};

namespace
{
std::string CircleEffectPath()
{
    if (const CDirectorySettings* settings = CDirectorySettings::Peek())
        return settings->GetFilePath(DIRECTORY_GFX, CAreaCircleObject::EFFECT_FILE);
    // EFFECT_FILE begins with a slash, so without settings the result is the relative path
    // gfx/FX/circle.fx.
    return std::string("gfx") + CAreaCircleObject::EFFECT_FILE;
}
} // namespace

CAreaCircleObject::CAreaCircleObject(CGraphics& graphics) : C3dVisibleObject(nullptr), m_Graphics(&graphics)
{
    m_TextureSlot = graphics.GetTextureHandler().LoadTexture(SECTOR_TEXTURE, true);
    if (CDevice* device = graphics.GetDevice())
        m_EffectId = graphics.GetEffectHandler().LoadEffect(CircleEffectPath(), EFFECT_KEY, *device);
    SetScale(0.0f);
}

CAreaCircleObject::~CAreaCircleObject()
{
    if (m_TextureSlot >= 0)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
}

void CAreaCircleObject::SetScale(float radius)
{
    // The radius starts at zero, so a zero set on a new object leaves the vertices zeroed; Render
    // skips that radius.
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    const float r = radius;
    // Texture coordinates are (1, 1) at the centre and (0, 0) at all four corners, which mirrors
    // the picture across both axes. With radius 3 the square runs from -3 to 3.
    m_Vertices = {{
        {0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, r, 1.0f, 0.0f},
        {-r, 0.0f, r, 0.0f, 0.0f},
        {-r, 0.0f, 0.0f, 0.0f, 1.0f},
        {-r, 0.0f, -r, 0.0f, 0.0f},
        {0.0f, 0.0f, -r, 1.0f, 0.0f},
        {r, 0.0f, -r, 0.0f, 0.0f},
        {r, 0.0f, 0.0f, 0.0f, 1.0f},
        {r, 0.0f, r, 0.0f, 0.0f},
    }};
    ++m_VertexWrites;
}

void CAreaCircleObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                               CBaseTexture*)
{
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_EffectId);
    CCamera* camera = graphics.GetCurrentCamera();
    // A disc of no radius has no area to show.
    if (effect == nullptr || camera == nullptr || m_Radius == 0.0f)
        return;
    const C3dCamera& eye = camera->Get3dCamera();
    effect->SetMatrix("WorldMatrix", world);
    effect->SetMatrix("ViewMatrix", eye.GetViewMatrix());
    effect->SetMatrix("ProjectionMatrix", eye.GetProjectionMatrix());
    const CColor color = GetColor();
    const float strength[2] = {color.m_R, color.m_A};
    effect->SetFloatArray("vStrength", strength, 2);
    effect->SetTexture("SectorTex", graphics.GetTextureHandler().GetTexture(m_TextureSlot));
    effect->Begin();
    effect->BeginPass(0);
    // The format must match SVertex: three position floats, then one pair of texture coordinates.
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 0, VERTEX_COUNT, TRIANGLE_COUNT, INDICES.data(), FMT_INDEX16,
                                  m_Vertices.data(), sizeof(SVertex));
    effect->EndPass();
    effect->End();
}
