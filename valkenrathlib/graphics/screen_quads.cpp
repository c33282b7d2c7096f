// Rectangles on the screen.

#include "graphics/screen_quads.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"

namespace
{
// The member order is the one Direct3D expects for position, diffuse colour and one texture
// coordinate pair. It must stay in step with the format flags set in DrawEffectQuad, as the
// vertices are handed over as raw memory.
struct SQuadEffectVertex
{
    float m_X, m_Y, m_Z;
    std::uint32_t m_Colour;
    float m_U, m_V;
};

// The fourth position value marks vertices that are already in screen space; the layout must match
// the XYZRHW format in DrawScreenQuad.
struct SQuadScreenVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    std::uint32_t m_Colour;
    float m_U, m_V;
};

// Direct3D's half-pixel: a rectangle from x - 0.5 covers its pixels exactly.
constexpr float QUAD_HALF_PIXEL = 0.5f;
} // namespace

bool DrawEffectQuad(CDevice& device, CShaderEffect& effect, const std::string& technique, CBaseTexture* texture,
                    const SScreenQuad& quad)
{
    // Tested first, so a missing technique leaves the effect's parameters and the device's vertex
    // format as they were.
    if (!effect.SetTechniqueByName(technique))
        return false;
    const float width = static_cast<float>(device.GetViewport().m_Width);
    const float height = static_cast<float>(device.GetViewport().m_Height);
    // A quad at x 10 with width 4 runs from 9.5 to 13.5 and so covers the pixels centred on 10,
    // 11, 12 and 13.
    const float left = quad.m_X - QUAD_HALF_PIXEL;
    const float top = quad.m_Y - QUAD_HALF_PIXEL;
    const float right = left + quad.m_Width;
    const float bottom = top + quad.m_Height;
    // The corners go top-left, top-right, bottom-left, bottom-right, the order in which a strip of
    // four vertices forms two triangles filling the rectangle.
    const SQuadEffectVertex vertices[4] = {
        {left, top, 0.0f, quad.m_Colour, 0.0f, 0.0f},
        {right, top, 0.0f, quad.m_Colour, quad.m_U, 0.0f},
        {left, bottom, 0.0f, quad.m_Colour, 0.0f, quad.m_V},
        {right, bottom, 0.0f, quad.m_Colour, quad.m_U, quad.m_V},
    };
    // Passing the height as the bottom and 0 as the top makes y grow downwards. The size is that
    // of the current viewport, so the viewport must be set before this call.
    effect.SetMatrix("WorldViewProjectionMatrix", MatrixOrthoOffCenterLH(0.0f, width, height, 0.0f, 0.0f, 1.0f));
    effect.SetTexture("tex0", texture);
    device.SetFVF(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1);
    const int passes = effect.Begin();
    for (int pass = 0; pass < passes; ++pass)
    {
        effect.BeginPass(pass);
        device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, vertices, sizeof(SQuadEffectVertex));
        effect.EndPass();
    }
    effect.End();
    return true;
}

void DrawScreenQuad(CDevice& device, CBaseTexture* texture, const SScreenQuad& quad)
{
    const float left = quad.m_X - QUAD_HALF_PIXEL;
    const float top = quad.m_Y - QUAD_HALF_PIXEL;
    const float right = left + quad.m_Width;
    const float bottom = top + quad.m_Height;
    // A reciprocal w of 1 makes the device take x and y as pixels, so neither a matrix nor the
    // viewport's size is needed here.
    const SQuadScreenVertex vertices[4] = {
        {left, top, 0.0f, 1.0f, quad.m_Colour, 0.0f, 0.0f},
        {right, top, 0.0f, 1.0f, quad.m_Colour, quad.m_U, 0.0f},
        {left, bottom, 0.0f, 1.0f, quad.m_Colour, 0.0f, quad.m_V},
        {right, bottom, 0.0f, 1.0f, quad.m_Colour, quad.m_U, quad.m_V},
    };
    // The texture and vertex format stay set after the draw; later drawing must set its own.
    device.SetTexture(0, texture);
    device.SetFVF(FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, vertices, sizeof(SQuadScreenVertex));
}
