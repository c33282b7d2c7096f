// The pie-chart widget's size and device-loss registration.

#include "gui/pie_chart.h"

#include "graphics/graphics.h"

CPieChart::CPieChart(CGraphics& graphics, float value, CPieChartType* type)
    : C2dObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Graphics(graphics), m_Value(value),
      m_Type(type)
{
    m_Graphics.RegisterLostDeviceInterface(this);
}

CPieChart::~CPieChart() { m_Graphics.UnregisterLostDeviceInterface(this); }

void CPieChart::SetParameter(int parameter)
{
    const auto packed = static_cast<std::uint32_t>(parameter);
    m_Width = static_cast<std::uint16_t>(packed & 0xFFFF);
    m_Height = static_cast<std::uint16_t>(packed >> 16);
}
