// The line helper: segments as quads.

#include "graphics/line_drawer.h"

#include "graphics/device/device.h"

#include <cmath>
#include <vector>

// Draws poly-lines as flat coloured quads between a Begin and an End. Begin saves five device
// states and sets its own, Draw works only inside that bracket, and End puts the saved values
// back. A second Begin is ignored, since it would otherwise save the drawing states over the
// caller's. The texture and vertex format that Draw sets are not among the saved states.
void CLineDrawer::Begin()
{
    if (m_Lost || m_Begun)
        return;
    m_Begun = true;
    m_SavedStates[0] = m_Device.GetTextureStageState(0, TSS_COLOROP);
    m_SavedStates[1] = m_Device.GetTextureStageState(0, TSS_COLORARG2);
    m_SavedStates[2] = m_Device.GetTextureStageState(0, TSS_ALPHAOP);
    m_SavedStates[3] = m_Device.GetTextureStageState(0, TSS_ALPHAARG2);
    m_SavedStates[4] = m_Device.GetRenderState(RS_ALPHABLENDENABLE);
    m_Device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    m_Device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    m_Device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    m_Device.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    m_Device.SetRenderState(RS_ALPHABLENDENABLE, 1);
}

void CLineDrawer::BuildSegment(const SVector2& from, const SVector2& to, std::uint32_t argb, SVertex* out) const
{
    // The direction turned by 90 degrees and scaled to length one gives the sideways step. From
    // (0,0) to (10,0) with width 2 it is (0,1), so the corners are (0,1), (0,-1), (10,1) and
    // (10,-1).
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment of no length still covers its width, across x.
    const float nx = length > 0.0f ? -dy / length : 0.0f;
    const float ny = length > 0.0f ? dx / length : 1.0f;
    const float half = m_Width / 2.0f;
    const SVertex a{from.x + nx * half, from.y + ny * half, 0.0f, 1.0f, argb};
    const SVertex b{from.x - nx * half, from.y - ny * half, 0.0f, 1.0f, argb};
    const SVertex c{to.x + nx * half, to.y + ny * half, 0.0f, 1.0f, argb};
    const SVertex d{to.x - nx * half, to.y - ny * half, 0.0f, 1.0f, argb};
    // The triangles a-b-c and c-b-d share the edge b-c and together fill the quad.
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = c;
    out[4] = b;
    out[5] = d;
}

void CLineDrawer::Draw(const SVector2* points, int count, std::uint32_t argb)
{
    if (!m_Begun || m_Lost || points == nullptr || count < 2)
        return;
    // Four points make three segments, so 18 vertices and 6 triangles. The check for two points
    // above keeps this size from being zero or negative.
    std::vector<SVertex> vertices(static_cast<std::size_t>(count - 1) * VERTICES_PER_SEGMENT);
    for (int i = 0; i + 1 < count; ++i)
        BuildSegment(points[i], points[i + 1], argb, &vertices[static_cast<std::size_t>(i) * VERTICES_PER_SEGMENT]);
    m_Device.SetTexture(0, nullptr);
    m_Device.SetFVF(FVF_XYZRHW | FVF_DIFFUSE);
    m_Device.DrawPrimitiveUP(PT_TRIANGLELIST, 2 * (count - 1), vertices.data(), sizeof(SVertex));
}

void CLineDrawer::End()
{
    // The lost flag is not tested, so a bracket opened before the device was lost can still be
    // closed.
    if (!m_Begun)
        return;
    m_Begun = false;
    m_Device.SetTextureStageState(0, TSS_COLOROP, m_SavedStates[0]);
    m_Device.SetTextureStageState(0, TSS_COLORARG2, m_SavedStates[1]);
    m_Device.SetTextureStageState(0, TSS_ALPHAOP, m_SavedStates[2]);
    m_Device.SetTextureStageState(0, TSS_ALPHAARG2, m_SavedStates[3]);
    m_Device.SetRenderState(RS_ALPHABLENDENABLE, m_SavedStates[4]);
}
