// The pie chart: its sectors, their fans and the sector under a point.

#include "gui/pie_chart.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Turns a list of whole-percent entries into coloured triangle fans and finds the entry under a
// screen point. SetEntries supplies the values, and SetRadius or FitRadiusToSize the extent.
// BuildFans and PickEntry then each walk m_Entries in order with the same cap at 100, so a change
// to the skipping or capping in one has to be made in the other. Fans are built around the origin
// with y up, while picking works in screen pixels with y down; GetScreenCentre links the two. The
// graphics object knows the chart from construction until the destructor unregisters it.
CPieChart::CPieChart(CGraphics& graphics, float value, CPieChartType* type)
    : C2dObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Graphics(graphics), m_Value(value),
      m_Type(type)
{
    m_Graphics.RegisterLostDeviceInterface(this);
}

CPieChart::~CPieChart() { m_Graphics.UnregisterLostDeviceInterface(this); }

void CPieChart::SetParameter(int parameter)
{
    // Unsigned, so the shift brings in no sign bits: 0x00C80064 gives a width of 100 and a height
    // of 200.
    const auto packed = static_cast<std::uint32_t>(parameter);
    m_Width = static_cast<std::uint16_t>(packed & 0xFFFF);
    m_Height = static_cast<std::uint16_t>(packed >> 16);
}

void CPieChart::SetEntries(const std::vector<SEntryValue>& values)
{
    m_Entries.clear();
    m_Entries.reserve(values.size());
    // The index is the place in the caller's list, so PickEntry still reports it correctly after
    // passing over entries without a sector.
    for (std::size_t k = 0; k < values.size(); ++k)
        m_Entries.push_back({values[k].m_Value, values[k].m_Colour, static_cast<int>(k)});
}

void CPieChart::FitRadiusToSize()
{
    // One non-zero radius is enough to count as given, so a second call does not follow a later
    // change of size.
    if (m_RadiusX != 0 || m_RadiusY != 0)
        return;
    const SScreenSize size = GetSize();
    // Half of a 16-bit size is at most 32767 and fits the signed radii. A box of 101 by 60 gives
    // radii 50 and 30.
    const auto packed = static_cast<std::uint32_t>(size.m_Width / 2) | static_cast<std::uint32_t>(size.m_Height / 2)
                                                                            << 16;
    SetRadius(static_cast<int>(packed));
}

void CPieChart::SetRadius(int packed)
{
    const auto word = static_cast<std::uint32_t>(packed);
    // Each half is read as signed, so 0x8000 and above turn negative, and HitTest then hits
    // nothing.
    m_RadiusX = static_cast<std::int16_t>(word & 0xFFFF);
    m_RadiusY = static_cast<std::int16_t>(word >> 16);
}

SVector2 CPieChart::GetScreenCentre() const
{
    const SMatrix& world = GetWorldMatrix();
    // World y is subtracted because it grows upwards: on an 800 by 600 screen a position of (100,
    // 50) lands at (500, 250).
    return {static_cast<float>(GetScreenWidth() / 2) + world.m[3][0],
            static_cast<float>(GetScreenHeight() / 2) - world.m[3][1]};
}

float CPieChart::HitTest(float screenX, float screenY) const
{
    const SVector2 centre = GetScreenCentre();
    const double dx = static_cast<double>(screenX) - centre.x;
    const double dy = static_cast<double>(screenY) - centre.y;
    // The comparison is strict: a point exactly at the radius misses, and a radius of 0 has no
    // hits at all.
    return std::sqrt(dx * dx + dy * dy) < static_cast<double>(m_RadiusX) ? 1.0f : 0.0f;
}

float CPieChart::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    // The hit record is not filled in; the answer is only the returned 1.0 or 0.0.
    return HitTest(screenX, screenY);
}

bool CPieChart::PickEntry(float screenX, float screenY, int& index, int& value) const
{
    // On false, index and value keep what the caller had in them.
    if (HitTest(screenX, screenY) == 0.0f)
        return false;
    const SVector2 centre = GetScreenCentre();
    const double dx = static_cast<double>(screenX) - centre.x;
    // Screen y grows downwards; the angle is taken with y up.
    const double dy = centre.y - static_cast<double>(screenY);
    constexpr double TURN = 2.0 * std::numbers::pi;
    // atan2 answers between minus and plus half a turn; adding a turn to negative angles makes the
    // range run counter-clockwise from 0. Straight below the centre is -90 degrees, thus 270, or
    // 75 percent.
    double angle = std::atan2(dy, dx);
    if (angle < 0.0)
        angle += TURN;
    // Level with the centre on its right is the end of the turn, not its start.
    if (dy == 0.0 && dx > 0.0)
        angle = TURN;
    const double percent = angle / TURN * FULL_TURN_PERCENT;
    // The end of the sectors passed so far, in percent. With values 30 and 50, straight up (25)
    // falls in the first, straight left (50) in the second, whose end is 80, and 90 percent in
    // none.
    int sum = 0;
    for (const SEntry& entry : m_Entries)
    {
        // An entry of zero or less takes no part of the turn, just as BuildFans draws no fan for
        // it.
        if (entry.m_Value <= 0)
            continue;
        // The fans stop at the full turn, and so do the sectors that can be picked.
        sum = std::min(FULL_TURN_PERCENT, sum + std::min(entry.m_Value, FULL_TURN_PERCENT));
        if (percent < sum)
        {
            index = entry.m_Index;
            value = entry.m_Value;
            return true;
        }
    }
    return false;
}

std::vector<std::vector<CPieChart::SVertex>> CPieChart::BuildFans() const
{
    std::vector<std::vector<SVertex>> fans;
    constexpr double STEP = 2.0 * std::numbers::pi / FULL_TURN_PERCENT;
    const auto rim = [this](int counter, std::uint32_t colour) {
        // The angle comes from the whole-number counter, not from a running sum, so adjoining
        // sectors compute the identical rim point and leave no gap.
        const double angle = counter * STEP;
        return SVertex{static_cast<float>(std::cos(angle) * m_RadiusX),
                       static_cast<float>(std::sin(angle) * m_RadiusY), 0.0f, colour};
    };
    int counter = 0;
    for (const SEntry& entry : m_Entries)
    {
        // Only what is left of the turn is drawn: values 70, 50 and 10 give 70, 30 and 0
        // triangles.
        const int triangles = std::min(entry.m_Value, FULL_TURN_PERCENT - counter);
        if (triangles <= 0)
            continue;
        const std::uint32_t colour = entry.m_Colour.ToARGB();
        std::vector<SVertex> fan;
        // The two extra vertices are the centre and the rim point where the fan starts.
        fan.reserve(static_cast<std::size_t>(triangles) + 2);
        fan.push_back({0.0f, 0.0f, 0.0f, colour});
        fan.push_back(rim(counter, colour));
        for (int i = 0; i < triangles; ++i)
            fan.push_back(rim(++counter, colour));
        fans.push_back(std::move(fan));
    }
    return fans;
}

void CPieChart::Render(CGraphics&, CDevice& device, const SMatrix& world, float, std::int16_t, CBaseTexture*)
{
    Update();
    if (m_Entries.empty())
        return;
    // In stage 0 the current colour is the vertex's diffuse colour, so selecting the second
    // argument draws plain entry colours without any texture.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
    device.SetTransform(TS_WORLD, world);
    device.SetFVF(FVF_XYZ | FVF_DIFFUSE);
    // A fan has two vertices more than triangles: an entry of 30 has 32 vertices and draws 30
    // triangles.
    for (const std::vector<SVertex>& fan : BuildFans())
        device.DrawPrimitiveUP(PT_TRIANGLEFAN, static_cast<int>(fan.size()) - 2, fan.data(), sizeof(SVertex));
    // Back to texture times current colour, so that later draws do not inherit the untextured
    // setting.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
}
