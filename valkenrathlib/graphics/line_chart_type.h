#pragma once
// Line charts: polylines whose points are spread evenly over a screen
// rectangle, each point with its colour and a height from 0 to 1 of the
// rectangle's. Every chart draws from one static buffer of 40 segments that
// all line chart types share; the effect "linechart" turns the segment
// corners and the uploaded points into screen positions, so a polyline is
// one draw. A list keeps at most 41 points (its last 41); fewer than two
// draw nothing.

#include "graphics/2d_object.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"
#include "maths/fixed_point.h"

#include <cstdint>
#include <string>
#include <vector>

class CVertexDeclaration;

class CLineChartType : public C2dObjectType
{
public:
    static constexpr int MAX_SEGMENTS = 40;
    static constexpr int MAX_POINTS = MAX_SEGMENTS + 1;
    static constexpr int VERTICES_PER_SEGMENT = 6;
    static constexpr const char* EFFECT_KEY = "linechart";
    // A segment corner: x the point index, y +1 at the segment's start and -1
    // at its end, z the side of the line, w a corner flag.
    struct SCornerVertex
    {
        std::int16_t x, y, z, w;
    };
    static_assert(sizeof(SCornerVertex) == 8);

    explicit CLineChartType(CGraphics* graphics);
    ~CLineChartType() override;

    bool ReadMember(CReader& reader, int token) override;
    // Loads the effect and makes the shared buffer when it is missing.
    void Initialise(CGraphics& graphics) override;
    // Releases the shared buffer; the next Initialise or draw makes it again.
    void Uninitialise(CGraphics& graphics) override;
    C2dObject* CreateObject(CGraphics& graphics) override;

    // The shared buffer and declaration, made when missing; false when they cannot be.
    static bool PrepareSharedSegments(CDevice& device);
    static void ReleaseSharedSegments();
    static const CPrimitivesContainer& GetSharedSegments();
    static CVertexDeclaration* GetSegmentDeclaration();
    // The 240 corners of the shared buffer.
    static std::vector<SCornerVertex> BuildSegmentCorners();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    int GetEffectId() const { return m_EffectId; }
    float GetHalfLineWidth() const { return m_HalfLineWidth; }
    bool IsAlwaysTransparent() const { return m_AlwaysTransparent; }
    bool IsOutline() const { return m_Outline; }

private:
    CGraphics* m_Graphics;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_EffectFile = "gfx\\FX\\linechart.fx";
    float m_HalfLineWidth = 0.5f;
    bool m_AlwaysTransparent = true;
    bool m_Outline = false;
    int m_EffectId = 0;
};

class CLineChart : public C2dVisibleObject
{
public:
    // A point as the windows hand it: the value and its colour.
    struct SPoint
    {
        CFixedPoint m_Value;
        float m_Red = 0.0f;
        float m_Green = 0.0f;
        float m_Blue = 0.0f;
    };
    // A point as drawn: red, green, blue and the height (0 to 1 of the chart's).
    using TPoints = std::vector<SVector4>;

    CLineChart(CLineChartType* type, CGraphics& graphics);

    // The series, or the point list when there is none.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The chart's rectangle, bounds included; never for an always transparent type.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    SScreenSize GetSize() const override { return {m_Width, m_Height}; }
    C2dObjectType* GetType() const override { return m_Type; }

    // Replaces the series; each value becomes a height of the maximum.
    void SetSeries(const std::vector<std::vector<SPoint>>& series);
    // The height of a value: value / maximum in thousandths; -0.001 for a maximum below 0.0005.
    static float MakeHeight(CFixedPoint value, float maximum);

    void SetPoints(TPoints points) { m_Points = std::move(points); }
    const TPoints& GetPoints() const { return m_Points; }
    const std::vector<TPoints>& GetSeries() const { return m_Series; }
    void SetSize(std::uint16_t width, std::uint16_t height);
    float GetMaximum() const { return m_Maximum; }
    void SetMaximum(float maximum) { m_Maximum = maximum; }

private:
    void DrawPoints(CGraphics& graphics, CDevice& device, const TPoints& points) const;

    TPoints m_Points;
    std::vector<TPoints> m_Series;
    CLineChartType* m_Type;
    float m_Maximum = 100.0f;
    std::uint16_t m_Width;
    std::uint16_t m_Height;
};
