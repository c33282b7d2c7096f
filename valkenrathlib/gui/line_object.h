#pragma once
// C2dLineObject: one open poly-line in screen pixels (y down) of up to 500
// points, drawn through the line helper in its colour and width. The minimap
// frames its view with one and charts draw their curves with them; owners
// write the points and the count. A count or point beyond 500 is clamped to
// the array, with one log line per object.

#include "core/color.h"
#include "graphics/2d_object.h"
#include "graphics/lost_device_interface.h"

#include <array>
#include <memory>

class CLineDrawer;

class C2dLineObject : public C2dObject, public CLostDeviceInterface
{
public:
    static constexpr int MAX_POINTS = 500;

    // Registers with the graphics object for device loss; the line helper is
    // made on its device (none without one: nothing is drawn).
    explicit C2dLineObject(CGraphics& graphics);
    ~C2dLineObject() override;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    void SetPointCount(int count);
    int GetPointCount() const { return m_PointCount; }
    void SetPoint(int index, float x, float y);
    const SVector2& GetPoint(int index) const;
    void SetLineColor(const CColor& colour) { m_Colour = colour; }
    const CColor& GetLineColor() const { return m_Colour; }
    // Hands the width to the line helper too.
    void SetWidth(float width);
    float GetWidth() const { return m_Width; }
    CLineDrawer* GetLineDrawer() const { return m_Drawer.get(); }

private:
    void TellClamped(int asked);

    std::unique_ptr<CLineDrawer> m_Drawer;
    CGraphics& m_Graphics;
    std::array<SVector2, MAX_POINTS> m_Points = {};
    int m_PointCount = 0;
    CColor m_Colour;
    float m_Width = 3.0f;
    bool m_ToldClamped = false;
};
