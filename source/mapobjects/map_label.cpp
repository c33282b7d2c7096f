// A text standing on the 3-D map.

#include "mapobjects/map_label.h"

#include "graphics/camera.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/device/device.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"

#include <cmath>

namespace
{
SVector3 Unit(float x, float y, float z)
{
    // A zero-length, NaN or infinite vector comes back as zero; the negated comparison is what
    // catches NaN, which a plain "length <= 0" would let through to the division.
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0f) || !std::isfinite(length))
        return {0.0f, 0.0f, 0.0f};
    return {x / length, y / length, z / length};
}

CFont* FindLabelFont(CGraphics& graphics, const std::string& name)
{
    // The cast yields null both for an unknown name and for a font of another class, so either
    // case moves on to the fallback. The result can still be null, and the label then keeps scale
    // 0.
    if (auto* font = dynamic_cast<CFont*>(graphics.GetTypes().FindFont(name)))
        return font;
    return dynamic_cast<CFont*>(graphics.GetTypes().FindFont(CMapLabel::FALLBACK_FONT));
}
} // namespace

CMapLabel::CMapLabel(CGraphics& graphics, C3dObjectType* type, const CTextBlock& textBlock, const std::string& text,
                     float size, float lines)
    : C3dVisibleObject(type), m_pFont(FindLabelFont(graphics, textBlock.GetFont())), m_TextBlock(textBlock),
      m_Text(text)
{
    // With size 4, two lines and a line height of 20 the scale is 4 / (2 x 20) = 0.1 map units per
    // pixel. A missing font, a zero line height or a non-positive line count leaves 0, which
    // Render takes as nothing to draw.
    const int lineHeight = m_pFont != nullptr ? m_pFont->GetLineHeight() : 0;
    if (lineHeight > 0 && lines > 0.0f)
        m_PixelScale = size / (lines * static_cast<float>(lineHeight));
}

void CMapLabel::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                       CBaseTexture*)
{
    // Leaving before PushColor keeps the font's colour stack balanced with the PopColor at the
    // end.
    if (m_pFont == nullptr || m_PixelScale <= 0.0f || m_Text.empty())
        return;
    m_pFont->PushColor(m_TextBlock.GetColor());
    device.SetTransform(TS_WORLD, world);
    // The text faces the viewer: the view's right and up directions.
    SMatrix view;
    if (const CCamera* camera = graphics.GetCurrentCamera())
        view = camera->Get3dCamera().GetViewMatrix();
    // The view matrix holds the camera's axes in its columns, so column 0 is right and column 1 is
    // up.
    const SVector3 right = Unit(view.m[0][0], view.m[1][0], view.m[2][0]);
    const SVector3 up = Unit(view.m[0][1], view.m[1][1], view.m[2][1]);
    // Both depth states are saved so that later drawing gets back whatever was set before the
    // label.
    const std::uint32_t depthTest = device.GetRenderState(RS_ZENABLE);
    const std::uint32_t depthWrite = device.GetRenderState(RS_ZWRITEENABLE);
    device.SetRenderState(RS_ZENABLE, 0);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    // The font draws WORLD_UNITS_PER_PIXEL x size map units per pixel.
    const float size = m_PixelScale / CFont::WORLD_UNITS_PER_PIXEL;
    m_pFont->DrawText3d(m_Text, CFont::ALIGN_CENTRE, WRAP_WIDTH, {0.0f, 0.0f, 0.0f}, up, right, size, 1.0f, 0, 0);
    device.SetRenderState(RS_ZENABLE, depthTest);
    device.SetRenderState(RS_ZWRITEENABLE, depthWrite);
    m_pFont->PopColor();
}
