// The rising, fading text over a province of the map.

#include "gui/animated_map_text.h"

#include "graphics/camera.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/device/device.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"

#include <cmath>

namespace
{
// Moves and fades a map text from one input, the progress. SetProgress turns it into a height, and
// the alpha, offset and scale are derived from that height when the text is drawn. Fixed mode
// swaps in the type's offset and scale and the text block's format, while the alpha still follows
// the height. Render takes the text's axes from the camera and puts back the device and font state
// it changed.
SVector3 Normalised(float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // The negated test also catches NaN; a direction without usable length becomes the zero vector
    // instead of a division by zero.
    if (!(length > 0.0f) || !std::isfinite(length))
        return {0.0f, 0.0f, 0.0f};
    return {x / length, y / length, z / length};
}
} // namespace

CAnimatedMapText::CAnimatedMapText(CGraphics& graphics, C3dObjectGroup* group, const CTextBlock& textBlock,
                                   CAnimatedMapTextType* type, float startHeight, float maximumHeight,
                                   bool fixedMode)
    : C3dVisibleObject(type), m_pGraphics(&graphics), m_pGroup(group), m_TextBlock(textBlock),
      m_Speed(type != nullptr ? type->GetSpeed() : 0.0f), m_MaximumHeight(maximumHeight), m_pType(type),
      m_FixedMode(fixedMode)
{
    // Inverts the formula in SetProgress: start 1, maximum 4 and speed 0.5 give 1 / 2 = 0.5, and
    // SetProgress(0.5) leads back to height 1. The constructor leaves m_Height at 0 until
    // SetProgress or Advance runs.
    const float scale = maximumHeight * m_Speed;
    // A type without speed or a text without room has risen at once.
    m_Progress = scale != 0.0f ? startHeight / scale : 0.0f;
    graphics.RegisterLostDeviceInterface(this);
    // Looked up once; if the name is not found or is not a CFont, the pointer is null and Render
    // draws nothing.
    m_pFont = dynamic_cast<CFont*>(graphics.GetTypes().FindFont(FONT_NAME));
}

CAnimatedMapText::~CAnimatedMapText() { m_pGraphics->UnregisterLostDeviceInterface(this); }

void CAnimatedMapText::SetProgress(float progress)
{
    m_Progress = progress;
    m_Height = m_Speed * m_MaximumHeight * m_Progress;
    // Reaching the maximum exactly does not finish the text, passing it does. A lower progress
    // later does not clear m_Finished.
    if (m_Height > m_MaximumHeight)
    {
        m_Height = m_MaximumHeight;
        m_Finished = true;
    }
}

float CAnimatedMapText::GetAlpha() const
{
    // With a maximum of 4 the text is opaque up to height 3, has alpha 0.5 at 3.5 and 0 at 4. A
    // maximum of 0 keeps the height at 0 and ends here, before the division.
    if (m_Height <= m_MaximumHeight * 0.75f)
        return 1.0f;
    return (m_MaximumHeight - m_Height) / (m_MaximumHeight * 0.25f);
}

SVector3 CAnimatedMapText::GetOffset() const
{
    if (m_FixedMode && m_pType != nullptr)
    {
        const float (&position)[3] = m_pType->GetPosition();
        return {position[0], position[1], position[2]};
    }
    return {0.0f, m_Height * RISE, 0.0f};
}

float CAnimatedMapText::GetTextScale() const
{
    if (m_FixedMode && m_pType != nullptr)
        return m_pType->GetScale();
    // Half the maximum while opaque, growing as the alpha falls: for a maximum of 4, the scale is
    // 2 at alpha 1, 3 at 0.5 and 4 at 0.
    return m_MaximumHeight - m_MaximumHeight * 0.5f * GetAlpha();
}

int CAnimatedMapText::GetTextFormat() const { return m_FixedMode ? m_TextBlock.GetFormat() : RISING_FORMAT; }

void CAnimatedMapText::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                              CBaseTexture*)
{
    if (m_pFont == nullptr)
        return;
    m_pFont->PushColor(m_TextBlock.GetColor());
    const SVector3 origin = GetOffset();
    device.SetTransform(TS_WORLD, world);
    // The text faces the viewer: the view's right and up directions.
    SMatrix view;
    if (const CCamera* camera = graphics.GetCurrentCamera())
        view = camera->Get3dCamera().GetViewMatrix();
    // The camera's axes stand in the columns of the view matrix, hence the fixed second index.
    const SVector3 right = Normalised(view.m[0][0], view.m[1][0], view.m[2][0]);
    const SVector3 up = Normalised(view.m[0][1], view.m[1][1], view.m[2][1]);
    // Render states belong to the whole device, so both are remembered and restored for whatever
    // draws next.
    const std::uint32_t depthTest = device.GetRenderState(RS_ZENABLE);
    const std::uint32_t depthWrite = device.GetRenderState(RS_ZWRITEENABLE);
    device.SetRenderState(RS_ZENABLE, 0);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    m_pFont->DrawText3d(m_TextBlock.GetText(), GetTextFormat(), WRAP_WIDTH, origin, up, right, GetTextScale(),
                        GetAlpha(), 0, 0);
    device.SetRenderState(RS_ZENABLE, depthTest);
    device.SetRenderState(RS_ZWRITEENABLE, depthWrite);
    m_pFont->PopColor();
}
