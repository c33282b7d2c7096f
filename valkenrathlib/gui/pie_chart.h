#pragma once
// CPieChart: a filled ellipse cut into coloured sectors, one per entry, each
// as many whole percents of the turn as its value, counter-clockwise from the
// positive x axis. Its centre is the object's position in the centred 2-D
// space (y up). Screens fill it and ask which sector lies under the mouse.
// Values summing past 100 stop at the full turn; a shorter sum leaves the
// rest of the ellipse empty.

#include "core/color.h"
#include "graphics/2d_object.h"
#include "graphics/lost_device_interface.h"

#include <cstdint>
#include <vector>

class CPieChartType;

class CPieChart : public C2dObject, public CLostDeviceInterface
{
public:
    static constexpr int FULL_TURN_PERCENT = 100;

    struct SEntryValue
    {
        int m_Value = 0;
        CColor m_Colour;
    };
    struct SEntry
    {
        int m_Value = 0;
        CColor m_Colour;
        int m_Index = 0;
    };
    // The fan vertex: position and diffuse colour.
    struct SVertex
    {
        float x, y, z;
        std::uint32_t colour;
    };
    static_assert(sizeof(SVertex) == 16);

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
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The ellipse test of HitTest.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;

    // Replaces the entries; entry k gets the index k.
    void SetEntries(const std::vector<SEntryValue>& values);
    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    // The low 16 bits are radius_x, the high 16 bits radius_y.
    void SetRadius(int packed);
    // A chart given no radius takes half its box's width and height.
    void FitRadiusToSize();
    std::int16_t GetRadiusX() const { return m_RadiusX; }
    std::int16_t GetRadiusY() const { return m_RadiusY; }
    // 1.0 when the screen point is nearer the centre than radius_x, else 0.0.
    float HitTest(float screenX, float screenY) const;
    // The entry whose sector holds the screen point; false outside radius_x
    // or in the empty rest of the turn.
    bool PickEntry(float screenX, float screenY, int& index, int& value) const;
    // The fans' vertices: per drawn entry, the centre, the rim where the
    // previous entry ended and one rim point per percent.
    std::vector<std::vector<SVertex>> BuildFans() const;
    // The centre in screen pixels (y down).
    SVector2 GetScreenCentre() const;

    CPieChartType* GetType() const { return m_Type; }

private:
    CGraphics& m_Graphics;
    float m_Value;
    CPieChartType* m_Type;
    std::uint16_t m_Width = 0;
    std::uint16_t m_Height = 0;
    std::vector<SEntry> m_Entries;
    std::int16_t m_RadiusX = 0;
    std::int16_t m_RadiusY = 0;
};
