#pragma once
// Bar charts: up to 20 vertical bars in a screen rectangle, each with its
// colour and height, drawn in one call from one static vertex buffer that
// every bar chart shares, through the effect "barchart". More bars than 20
// draw the first 20 (said once); a type whose effect did not load draws
// nothing (said once, at load).

#include "graphics/2d_object.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"

#include <cstdint>
#include <string>
#include <vector>

class CVertexDeclaration;

class CBarChartType : public C2dObjectType
{
public:
    static constexpr int MAX_BARS = 20;
    static constexpr int VERTICES_PER_BAR = 6;
    static constexpr const char* EFFECT_KEY = "barchart";
    // The bar vertex: x, y as floats, then the bar index and 0 as 16-bit integers.
    struct SBarVertex
    {
        float x, y;
        std::int16_t bar, zero;
    };
    static_assert(sizeof(SBarVertex) == 12);

    explicit CBarChartType(CGraphics* graphics);
    ~CBarChartType() override;

    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    // Releases the shared buffer; the next Initialise or draw makes it again.
    void Uninitialise(CGraphics& graphics) override;
    C2dObject* CreateObject(CGraphics& graphics) override;

    // The shared buffer and declaration, made when missing; false when they cannot be.
    static bool PrepareSharedBars(CDevice& device);
    static void ReleaseSharedBars();
    static const CPrimitivesContainer& GetSharedBars();
    static CVertexDeclaration* GetBarDeclaration();
    // The 120 vertices of the shared buffer.
    static std::vector<SBarVertex> BuildBarVertices();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    int GetEffectId() const { return m_EffectId; }

private:
    CGraphics* m_Graphics;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_EffectFile = "gfx\\FX\\barchart.fx";
    int m_EffectId = 0;
};

class CBarChartObject : public C2dVisibleObject
{
public:
    // One bar: its colour (r, g, b) and its height (0 to 1 of the chart's).
    struct SBar
    {
        float r, g, b, height;
    };

    CBarChartObject(CBarChartType* type, CGraphics& graphics);

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The chart's rectangle, bounds included.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    SScreenSize GetSize() const override { return {m_Width, m_Height}; }
    C2dObjectType* GetType() const override { return m_Type; }

    void SetSize(std::uint16_t width, std::uint16_t height);
    void SetBars(std::vector<SBar> bars) { m_Bars = std::move(bars); }
    const std::vector<SBar>& GetBars() const { return m_Bars; }
    float GetMaximum() const { return m_Maximum; }
    void SetMaximum(float maximum) { m_Maximum = maximum; }

private:
    std::vector<SBar> m_Bars;
    CGraphics& m_Graphics;
    CBarChartType* m_Type;
    float m_Maximum = 100.0f;
    std::uint16_t m_Width;
    std::uint16_t m_Height;
    bool m_ToldTooMany = false;
};
