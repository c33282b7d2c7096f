// The 2-D line object.

#include "gui/line_object.h"

#include "graphics/graphics.h"
#include "graphics/line_drawer.h"
#include "platform/log.h"

#include <algorithm>

// Keeps a fixed array of points with a count, a colour and a width, and hands them to a line
// drawer at each render. The constructor and destructor pair the device-loss registration, so the
// drawer's device resources follow the device. Without a device there is no drawer, and the
// setters still store their values.
C2dLineObject::C2dLineObject(CGraphics& graphics)
    : C2dObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Graphics(graphics)
{
    m_Graphics.RegisterLostDeviceInterface(this);
    if (CDevice* device = graphics.GetDevice())
    {
        m_Drawer = std::make_unique<CLineDrawer>(*device);
        m_Drawer->SetWidth(m_Width);
    }
}

C2dLineObject::~C2dLineObject() { m_Graphics.UnregisterLostDeviceInterface(this); }

void C2dLineObject::TellClamped(int asked)
{
    if (!m_ToldClamped)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "A line was given point " << asked << " of at most " << MAX_POINTS
                                           << "; the line keeps " << MAX_POINTS << std::endl;
    m_ToldClamped = true;
}

void C2dLineObject::SetPointCount(int count)
{
    if (count > MAX_POINTS)
        TellClamped(count);
    // A count of 600 becomes 500 and -3 becomes 0; points past the count stay in the array.
    m_PointCount = std::clamp(count, 0, MAX_POINTS);
}

void C2dLineObject::SetPoint(int index, float x, float y)
{
    if (index < 0 || index >= MAX_POINTS)
    {
        // The message speaks in counts, so index 500 is reported as point 501.
        TellClamped(index + 1);
        return;
    }
    m_Points[static_cast<std::size_t>(index)] = {x, y};
}

const SVector2& C2dLineObject::GetPoint(int index) const
{
    return m_Points[static_cast<std::size_t>(std::clamp(index, 0, MAX_POINTS - 1))];
}

void C2dLineObject::SetWidth(float width)
{
    m_Width = width;
    if (m_Drawer)
        m_Drawer->SetWidth(width);
}

void C2dLineObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    Update();
    // An empty line never opens the drawer, so Begin and End stay paired around a real draw.
    if (m_PointCount == 0 || !m_Drawer)
        return;
    m_Drawer->Begin();
    m_Drawer->Draw(m_Points.data(), m_PointCount, m_Colour.ToARGB());
    m_Drawer->End();
}

void C2dLineObject::OnDeviceLost()
{
    if (m_Drawer)
        m_Drawer->OnLostDevice();
}

void C2dLineObject::OnDeviceReset()
{
    if (m_Drawer)
        m_Drawer->OnResetDevice();
}
