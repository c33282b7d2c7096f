// The 2-D text object.

#include "gui/text_object.h"

#include "graphics/device/device.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "gui/gui_text_box.h"
#include "gui/orientation.h"

C2dTextObject::C2dTextObject(CGraphics* graphics, const STextObjectDescription& description)
    : C2dObject(graphics != nullptr ? graphics->GetScreenWidth() : 0,
                graphics != nullptr ? graphics->GetScreenHeight() : 0),
      m_Graphics(graphics), m_X(description.m_X), m_Y(description.m_Y), m_InitialX(description.m_X),
      m_InitialY(description.m_Y), m_BorderWidth(description.m_BorderWidth),
      m_BorderHeight(description.m_BorderHeight), m_BoxWidth(description.m_BoxWidth),
      m_BoxHeight(description.m_BoxHeight), m_Orientation(description.m_Orientation), m_Format(description.m_Format),
      m_ReferenceWidth(description.m_ReferenceWidth), m_ReferenceHeight(description.m_ReferenceHeight),
      m_FixedSize(description.m_FixedSize), m_PassThrough(description.m_PassThrough)
{
    m_Font = FindGuiFont(graphics, description.m_Font);
    if (m_Font != nullptr)
        m_Colour = m_Font->GetColor();
    SetText(description.m_Text, false);
    if (m_BoxWidth == 0)
        m_BoxWidth = DEFAULT_BOX_SIZE;
    if (m_BoxHeight == 0)
        m_BoxHeight = DEFAULT_BOX_SIZE;
}

void C2dTextObject::SetText(const std::string& text, bool extended)
{
    m_Text = text;
    if (text.empty() || !m_FixedSize || m_Font == nullptr)
        return;
    std::string broken;
    m_Font->WrapText(text, broken, m_BoxWidth, m_BoxHeight, m_BorderWidth, m_BorderHeight, extended, true);
    m_Text = broken;
}

bool C2dTextObject::SetText(const std::string& text)
{
    SetText(text, false);
    return true;
}

void C2dTextObject::SetFontAndText(CFont* font, int format, const std::string& text)
{
    if (font != nullptr)
        m_Font = font;
    m_Format = format;
    SetText(text, false);
}

SScreenPoint C2dTextObject::GetAnchoredPosition() const
{
    const CPoint<int> point = GetOrientedPosition(m_X, m_Y, m_Orientation, m_Format == 2, m_ReferenceWidth,
                                                  m_ReferenceHeight, m_BoxWidth);
    return {point.m_X, point.m_Y};
}

SScreenPoint C2dTextObject::GetParentOffset() const
{
    // A text hung under a window's drawing object moves with the window: the
    // parent's world translation is the sum of its ancestors' offsets.
    const CGraphicalObject* parent = GetParent();
    if (parent == nullptr)
        return {};
    const SMatrix& world = parent->GetWorldMatrix();
    return {static_cast<int>(world.m[3][0]), static_cast<int>(-world.m[3][1])};
}

SScreenPoint C2dTextObject::GetDrawnPosition() const
{
    const SScreenPoint at = GetAnchoredPosition();
    const SScreenPoint offset = GetParentOffset();
    return {at.x + offset.x, at.y + offset.y};
}

void C2dTextObject::Render(CGraphics&, CDevice& device, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    if (m_Font == nullptr || m_Text.empty())
        return;
    // Screen text is placed in pixels in the 2-D pass's centred space.
    SMatrix world;
    world.m[3][2] = -1.0f;
    device.SetTransform(TS_WORLD, world);
    const SScreenPoint at = GetDrawnPosition();
    int drawnWidth = 0;
    int drawnHeight = 0;
    m_Font->PushColor(m_Colour);
    m_Font->DrawText(m_Text, m_Format, 0, at.x, at.y, m_BoxWidth, m_BoxHeight, m_BorderWidth, m_BorderHeight,
                     drawnWidth, drawnHeight);
    m_Font->PopColor();
}

float C2dTextObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    if (m_PassThrough)
        return 0.0f;
    const SScreenPoint at = GetDrawnPosition();
    const bool inside = screenX >= static_cast<float>(at.x) && screenX < static_cast<float>(at.x + m_BoxWidth) &&
                        screenY >= static_cast<float>(at.y) && screenY < static_cast<float>(at.y + m_BoxHeight);
    return inside ? 1.0f : 0.0f;
}

void C2dTextObject::SetPosition(const SScreenPoint& point)
{
    m_X = point.x;
    m_Y = point.y;
    C2dObject::SetPosition(point);
}

SVector2 C2dTextObject::GetScreenPosition() const
{
    const SScreenPoint at = GetDrawnPosition();
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

SScreenSize C2dTextObject::GetSize() const
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    if (m_Font != nullptr)
        m_Font->MeasureText(m_Text, m_BoxWidth, 0, m_BorderWidth, m_BorderHeight, width, height);
    if (width < m_BoxWidth)
        width = static_cast<std::int16_t>(m_BoxWidth);
    return {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
}
