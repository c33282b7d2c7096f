#pragma once
// CPieChart: the interface's pie-chart widget as far as its type makes it: a
// 2-D object of a square size with a value, made by a PieChartType, taking
// part in device loss. Drawing its slices and the ledger's charts come with
// the windows that show charts; until then it draws nothing.

#include "graphics/2d_object.h"
#include "graphics/lost_device_interface.h"

#include <cstdint>

class CPieChartType;

class CPieChart : public C2dObject, public CLostDeviceInterface
{
public:
    // Registers with the graphics object for device loss.
    CPieChart(CGraphics& graphics, float value, CPieChartType* type);
    ~CPieChart() override;

    // The low 16 bits are the width, the high 16 bits the height.
    void SetParameter(int parameter) override;
    SScreenSize GetSize() const override { return {m_Width, m_Height}; }
    void SetValue(float value) override { m_Value = value; }
    float GetValue() const override { return m_Value; }
    void OnDeviceLost() override {}
    void OnDeviceReset() override {}

    CPieChartType* GetType() const { return m_Type; }

private:
    CGraphics& m_Graphics;
    float m_Value;
    CPieChartType* m_Type;
    std::uint16_t m_Width = 0;
    std::uint16_t m_Height = 0;
};
