// Line charts: the shared segment corners and the one-call draw of a polyline.

#include "graphics/line_chart_type.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/shared_triangle_list.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace
{
// The segments every chart draws from.
CSharedTriangleList& SharedSegments()
{
    // A function-local static is made on first use, so it does not depend on the order in which
    // other files' globals are constructed.
    static CSharedTriangleList segments;
    return segments;
}

// Counts the constructed types. The constructor adds one, the destructor takes one away, and the
// step to zero releases the segments.
int g_LiveLineChartTypes = 0;
} // namespace

// Segment i joins points i and i + 1, so the 40 segments refer to indices 0 to 40, which are the
// MAX_POINTS points DrawPoints can upload. The corners hold indices rather than positions, so the
// buffer never changes with a chart's data.
std::vector<CLineChartType::SCornerVertex> CLineChartType::BuildSegmentCorners()
{
    std::vector<SCornerVertex> corners;
    corners.reserve(MAX_SEGMENTS * VERTICES_PER_SEGMENT);
    for (int i = 0; i < MAX_SEGMENTS; ++i)
    {
        const auto start = static_cast<std::int16_t>(i);
        const auto end = static_cast<std::int16_t>(i + 1);
        corners.push_back({start, 1, 1, 1});
        corners.push_back({end, -1, 1, 0});
        corners.push_back({start, 1, -1, 0});
        corners.push_back({end, -1, 1, 0});
        corners.push_back({end, -1, -1, 1});
        corners.push_back({start, 1, 1, 1});
    }
    return corners;
}

bool CLineChartType::PrepareSharedSegments(CDevice& device)
{
    // One element of four shorts at offset 0 describes the whole 8-byte SCornerVertex. A change to
    // the struct needs the same change here.
    const std::vector<SVertexElement> elements = {{0, 0, DECLTYPE_SHORT4, DECLUSAGE_POSITION, 0}};
    const std::vector<SCornerVertex> corners = BuildSegmentCorners();
    return SharedSegments().Prepare(device, elements, corners.data(), static_cast<int>(corners.size()),
                                    sizeof(SCornerVertex));
}

void CLineChartType::ReleaseSharedSegments() { SharedSegments().Release(); }

const CPrimitivesContainer& CLineChartType::GetSharedSegments() { return SharedSegments().GetContainer(); }

CVertexDeclaration* CLineChartType::GetSegmentDeclaration() { return SharedSegments().GetDeclaration(); }

CLineChartType::CLineChartType(CGraphics* graphics) : m_Graphics(graphics) { ++g_LiveLineChartTypes; }

CLineChartType::~CLineChartType()
{
    // The last type gives the shared segments back before its device goes.
    if (--g_LiveLineChartTypes == 0)
        ReleaseSharedSegments();
}

bool CLineChartType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_size: reader.ReadPoint(m_Width, m_Height); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_linewidth:
    {
        // The raw value counts thousandths, and half the width is stored: a linewidth of 3 has the
        // raw value 3000, becomes 3.0 and is kept as 1.5. If the read fails, the earlier half
        // width stays.
        CFixedPoint width;
        if (reader.ReadFixedPoint(width))
            m_HalfLineWidth = static_cast<float>(width.GetRaw()) / 1000.0f * 0.5f;
        return true;
    }
    case TOKEN_allwaystransparent: reader.ReadBool(m_AlwaysTransparent); return true;
    case TOKEN_outline: reader.ReadBool(m_Outline); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

// Without a device it returns before loading anything, and the effect id keeps its old value. A
// missing effect is only logged, because DrawPoints looks the effect up again and returns when
// there is none.
void CLineChartType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    m_EffectId = graphics.GetEffectHandler().LoadEffect(MakeForwardSlashPath(m_EffectFile), EFFECT_KEY, *device);
    if (graphics.GetEffectHandler().GetEffect(m_EffectId) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The line chart " << GetName() << " has no effect (" << m_EffectFile
                                           << "); it draws nothing" << std::endl;
    // The result can be ignored here, as DrawPoints prepares the segments again before each draw
    // and stops if that fails.
    PrepareSharedSegments(*device);
}

// This drops the buffer for the charts of all line chart types, not just this one's.
void CLineChartType::Uninitialise(CGraphics&) { ReleaseSharedSegments(); }

C2dObject* CLineChartType::CreateObject(CGraphics& graphics) { return new CLineChart(this, graphics); }

// The size starts as the type's, narrowed to 16 bits; SetSize can change it for this chart alone.
CLineChart::CLineChart(CLineChartType* type, CGraphics& graphics)
    : C2dVisibleObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Type(type),
      m_Width(static_cast<std::uint16_t>(type->GetWidth())), m_Height(static_cast<std::uint16_t>(type->GetHeight()))
{
}

void CLineChart::SetSize(std::uint16_t width, std::uint16_t height)
{
    m_Width = width;
    m_Height = height;
    // The stored position is set again once the new size is in place, cut to whole pixels.
    SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
}

// With a maximum of 100, a value of 25 gives the raw quotient 250 and so 0.25. Nothing is clamped:
// a value of 150 gives 1.5, above the chart's top.
float CLineChart::MakeHeight(CFixedPoint value, float maximum)
{
    // Adding half a thousandth before the floor rounds the maximum to the nearest thousandth: 2.5
    // becomes 2500.5 and then the raw value 2500.
    const auto divisor = CFixedPoint::FromRaw(static_cast<std::int32_t>(std::floor((static_cast<double>(maximum) + 0.0005) * 1000.0)));
    return static_cast<float>((value / divisor).GetRaw()) / 1000.0f;
}

// Heights are worked out here with the current maximum, so SetMaximum has to come first; a later
// change does not rescale stored series. An empty inner list keeps its place and draws nothing.
void CLineChart::SetSeries(const std::vector<std::vector<SPoint>>& series)
{
    m_Series.assign(series.size(), TPoints());
    for (std::size_t i = 0; i < series.size(); ++i)
    {
        m_Series[i].reserve(series[i].size());
        for (const SPoint& point : series[i])
            m_Series[i].push_back({point.m_Red, point.m_Green, point.m_Blue, MakeHeight(point.m_Value, m_Maximum)});
    }
}

// Gives 1 for a hit and 0 for a miss. Both edges count, so a chart at x 10 with width 100 is hit
// from 10 to 110. Coordinates are cut to whole pixels and narrowed to 16 bits before the test.
float CLineChart::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    if (m_Type->IsAlwaysTransparent())
        return 0.0f;
    const SVector2 corner = GetScreenPosition();
    const int x = static_cast<std::int16_t>(static_cast<int>(screenX));
    const int y = static_cast<std::int16_t>(static_cast<int>(screenY));
    const int left = static_cast<std::int16_t>(static_cast<int>(corner.x));
    const int top = static_cast<std::int16_t>(static_cast<int>(corner.y));
    return left <= x && x <= left + m_Width && top <= y && y <= top + m_Height ? 1.0f : 0.0f;
}

void CLineChart::Render(CGraphics& graphics, CDevice& device, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    Update();
    // Any series, even one holding only empty lists, takes the place of the point list.
    if (m_Series.empty())
    {
        DrawPoints(graphics, device, m_Points);
        return;
    }
    for (const TPoints& points : m_Series)
        DrawPoints(graphics, device, points);
}

void CLineChart::DrawPoints(CGraphics& graphics, CDevice& device, const TPoints& points) const
{
    // One point has no segment, and the shared buffer holds 40: a longer
    // list shows its newest 41 points.
    if (points.size() < 2)
        return;
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_Type->GetEffectId());
    if (effect == nullptr || !CLineChartType::PrepareSharedSegments(device))
        return;
    // For 50 points count is 41 and first skips the oldest 9, so the list's end is what stays
    // visible.
    const int count = std::min(static_cast<int>(points.size()), CLineChartType::MAX_POINTS);
    const SVector4* first = points.data() + (points.size() - static_cast<std::size_t>(count));

    device.SetVertexDeclaration(CLineChartType::GetSegmentDeclaration());
    const float W = static_cast<float>(graphics.GetScreenWidth());
    const float H = static_cast<float>(graphics.GetScreenHeight());
    // Maps pixels to clip space for row vectors: x from 0 to W becomes -1 to 1, and y from 0 to H
    // becomes 1 to -1, since screen y runs down. With W at 1280, x 640 lands on 0.
    SMatrix toClip = SMatrix::Identity();
    toClip.m[0][0] = 2.0f / W;
    toClip.m[1][1] = -2.0f / H;
    toClip.m[3][0] = -1.0f;
    toClip.m[3][1] = 1.0f;
    effect->SetMatrix("InverseView", toClip);
    // The points are contiguous groups of four floats, so they upload as one array; 41 points are
    // 164 floats.
    effect->SetFloatArray("vColorHeight", &first->x, count * 4);
    // The outline switch is optional in the effect file, so it is set only where the effect
    // declares it.
    if (effect->HasParameter("bIsOutline"))
        effect->SetFloat("bIsOutline", m_Type->IsOutline() ? 1.0f : 0.0f);
    const SVector2 corner = GetScreenPosition();
    const float width = static_cast<float>(m_Width);
    const float height = static_cast<float>(m_Height);
    effect->SetVector("vScreenPosWidthHeight", {corner.x, corner.y, width, height});
    // The second component is the chart's width divided by the points sent: 200 pixels and 4
    // points give 50.
    effect->SetVector("vHalfLineWidthScale",
                      {m_Type->GetHalfLineWidth(), width / static_cast<float>(count), width, height});
    effect->Begin();
    effect->BeginPass(0);
    device.SetStreamSource(0, CLineChartType::GetSharedSegments().GetVertexBuffer(), 0,
                           sizeof(CLineChartType::SCornerVertex));
    // Each of the count - 1 segments is two triangles. 41 points give 80 triangles, or 240
    // vertices, which is exactly the shared buffer; more would read past its end.
    device.DrawPrimitive(PT_TRIANGLELIST, 0, 2 * count - 2);
    effect->EndPass();
    effect->End();
}
