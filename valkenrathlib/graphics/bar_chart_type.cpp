// Bar charts: the shared bars and the one-call draw.

#include "graphics/bar_chart_type.h"

#include "graphics/shared_triangle_list.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>

namespace
{
// The bars every chart draws from.
CSharedTriangleList& SharedBars()
{
    // Made on the first call and shared by every chart type and object, so releasing it affects
    // them all.
    static CSharedTriangleList bars;
    return bars;
}
} // namespace

std::vector<CBarChartType::SBarVertex> CBarChartType::BuildBarVertices()
{
    std::vector<SBarVertex> vertices;
    vertices.reserve(MAX_BARS * VERTICES_PER_BAR);
    for (int i = 0; i < MAX_BARS; ++i)
    {
        // Twenty bars of width 0.05 cover x from 0 to 1; bar 3 runs from 0.15 to 0.20. The heights
        // are all 0 to 1 here, because the real height and colour of a bar arrive with each draw
        // in vColorBarheight.
        const float x0 = 0.05f * static_cast<float>(i);
        const float x1 = 0.05f * static_cast<float>(i + 1);
        const auto bar = static_cast<std::int16_t>(i);
        // Two triangles make one bar. The buffer is drawn without indices, so the two corners on
        // the diagonal are stored twice.
        vertices.push_back({x0, 0.0f, bar, 0});
        vertices.push_back({x0, 1.0f, bar, 0});
        vertices.push_back({x1, 1.0f, bar, 0});
        vertices.push_back({x1, 1.0f, bar, 0});
        vertices.push_back({x1, 0.0f, bar, 0});
        vertices.push_back({x0, 0.0f, bar, 0});
    }
    return vertices;
}

bool CBarChartType::PrepareSharedBars(CDevice& device)
{
    // The offsets must match SBarVertex: two floats fill bytes 0 to 7, and the bar index and the
    // zero start at byte 8.
    const std::vector<SVertexElement> elements = {
        {0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0},
        {0, 8, DECLTYPE_SHORT2, DECLUSAGE_TEXCOORD, 0},
    };
    const std::vector<SBarVertex> vertices = BuildBarVertices();
    return SharedBars().Prepare(device, elements, vertices.data(), static_cast<int>(vertices.size()),
                                sizeof(SBarVertex));
}

void CBarChartType::ReleaseSharedBars() { SharedBars().Release(); }

const CPrimitivesContainer& CBarChartType::GetSharedBars() { return SharedBars().GetContainer(); }

CVertexDeclaration* CBarChartType::GetBarDeclaration() { return SharedBars().GetDeclaration(); }

namespace
{
// Counts the living types: the constructor adds one and the destructor takes one away, and at zero
// the shared bars are released.
int g_LiveBarChartTypes = 0;
}

CBarChartType::CBarChartType(CGraphics* graphics) : m_Graphics(graphics) { ++g_LiveBarChartTypes; }

CBarChartType::~CBarChartType()
{
    // The last type gives the shared bars back before its device goes.
    if (--g_LiveBarChartTypes == 0)
        ReleaseSharedBars();
}

bool CBarChartType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_size: reader.ReadPoint(m_Width, m_Height); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CBarChartType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    // The default path is written with backslashes, so it is converted before loading. The id is
    // kept even when loading fails; Render looks the effect up on each draw and draws nothing
    // without it.
    m_EffectId = graphics.GetEffectHandler().LoadEffect(MakeForwardSlashPath(m_EffectFile), EFFECT_KEY, *device);
    if (graphics.GetEffectHandler().GetEffect(m_EffectId) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The bar chart " << GetName() << " has no effect (" << m_EffectFile
                                           << "); it draws nothing" << std::endl;
    // The result can be ignored here, since Render prepares the bars again and gives up when that
    // fails.
    PrepareSharedBars(*device);
}

// This takes the bars away from the other chart types too; their next Render makes them again.
void CBarChartType::Uninitialise(CGraphics&) { ReleaseSharedBars(); }

C2dObject* CBarChartType::CreateObject(CGraphics& graphics) { return new CBarChartObject(this, graphics); }

// The size is copied from the type once, cut to 16 bits; afterwards SetSize changes this object
// alone.
CBarChartObject::CBarChartObject(CBarChartType* type, CGraphics& graphics)
    : C2dVisibleObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Graphics(graphics), m_Type(type),
      m_Width(static_cast<std::uint16_t>(type->GetWidth())), m_Height(static_cast<std::uint16_t>(type->GetHeight()))
{
}

void CBarChartObject::SetSize(std::uint16_t width, std::uint16_t height)
{
    m_Width = width;
    m_Height = height;
    SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
}

float CBarChartObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    const SVector2 corner = GetScreenPosition();
    // The fraction is dropped before comparing, so 99.9 counts as pixel 99. With both edges
    // included, a chart at x 100 that is 50 wide is hit from 100 to 150.
    const int x = static_cast<std::int16_t>(static_cast<int>(screenX));
    const int y = static_cast<std::int16_t>(static_cast<int>(screenY));
    const int left = static_cast<int>(corner.x);
    const int top = static_cast<int>(corner.y);
    return left <= x && x <= left + m_Width && top <= y && y <= top + m_Height ? 1.0f : 0.0f;
}

void CBarChartObject::Render(CGraphics& graphics, CDevice& device, const SMatrix&, float, std::int16_t,
                             CBaseTexture*)
{
    Update();
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_Type->GetEffectId());
    // No bars would divide the width by nothing.
    if (effect == nullptr || m_Bars.empty() || !CBarChartType::PrepareSharedBars(device))
        return;
    int count = static_cast<int>(m_Bars.size());
    if (count > CBarChartType::MAX_BARS)
    {
        if (!m_ToldTooMany)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "A bar chart of " << m_Type->GetName() << " has " << count
                                               << " bars; the first " << CBarChartType::MAX_BARS << " are drawn"
                                               << std::endl;
        // Stays set for the life of the object, so a chart that has too many bars in every frame
        // logs a single line.
        m_ToldTooMany = true;
        count = CBarChartType::MAX_BARS;
    }
    device.SetVertexDeclaration(CBarChartType::GetBarDeclaration());
    const float W = static_cast<float>(graphics.GetScreenWidth());
    const float H = static_cast<float>(graphics.GetScreenHeight());
    // Maps screen pixels to clip space: on a screen 800 wide, x 0 becomes -1, 400 becomes 0 and
    // 800 becomes 1. The y scale is negative because pixel rows count downwards while clip space
    // points up.
    SMatrix toClip = SMatrix::Identity();
    toClip.m[0][0] = 2.0f / W;
    toClip.m[1][1] = -2.0f / H;
    toClip.m[3][0] = -1.0f;
    toClip.m[3][1] = 1.0f;
    effect->SetMatrix("InverseView", toClip);
    // SBar is four floats in a row, so the bars are passed as one float array starting at the
    // first r. The cut above keeps this to 80 floats at most.
    effect->SetFloatArray("vColorBarheight", &m_Bars[0].r, count * 4);
    const SVector2 corner = GetScreenPosition();
    // The width is stretched so that the drawn bars alone fill the chart. With 5 bars and a width
    // of 200 it becomes 800; a bar of 0.05 is then 40 pixels wide, and five of them make 200.
    effect->SetVector("vScreenPosWidthHeight",
                      {corner.x, corner.y, static_cast<float>(m_Width) * CBarChartType::MAX_BARS / count,
                       static_cast<float>(m_Height)});
    effect->Begin();
    effect->BeginPass(0);
    const CPrimitivesContainer& bars = CBarChartType::GetSharedBars();
    device.SetStreamSource(0, bars.GetVertexBuffer(), 0, sizeof(CBarChartType::SBarVertex));
    // Two triangles a bar, taken from the front of the buffer, so the bar indices drawn are 0 to
    // count - 1.
    device.DrawPrimitive(PT_TRIANGLELIST, 0, 2 * count);
    effect->EndPass();
    effect->End();
}
