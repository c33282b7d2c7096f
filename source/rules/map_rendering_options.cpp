// The map-rendering options of the settings file.

#include "rules/map_rendering_options.h"

#include "files/settings_values.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <atomic>

namespace
{
// Read by the counters while they are drawn.
std::atomic<float> g_CounterScale{CMapRenderingOptions::DEFAULT_COUNTER_SCALE};
} // namespace

float GetGlobalCounterScale()
{
    // Relaxed order is enough for a single number: a reader gets a whole value, but no order with
    // other data is promised.
    return g_CounterScale.load(std::memory_order_relaxed);
}

void SetGlobalCounterScale(float scale)
{
    g_CounterScale.store(scale, std::memory_order_relaxed);
}

CMapRenderingOptions::CMapRenderingOptions()
{
    // Runs for each object made, so one constructed after the settings were read puts the shared
    // scale back to 1.0, whatever scale the earlier object holds.
    SetGlobalCounterScale(DEFAULT_COUNTER_SCALE);
}

void CMapRenderingOptions::WriteMembers(CWriter& writer) const
{
    writer.WriteBool(TOKEN_renderTrees, m_RenderTrees);
    writer.WriteBool(TOKEN_onmap, m_UnitsOnMap);
    writer.WriteBool(TOKEN_simpleWater, m_SimpleWater);
    writer.WriteBool(TOKEN_alwaysCounters, m_AlwaysCounters);
    WriteFloatMember(writer, TOKEN_counter_distance, m_CounterDistance);
    writer.WriteBool(TOKEN_waves, m_Waves);
    WriteFloatMember(writer, TOKEN_counter_scale, m_CounterScale);
    writer.WriteBool(TOKEN_render_hierarchy, m_RenderHierarchy);
    writer.WriteBool(TOKEN_show_unit_names, m_ShowUnitNames);
}

bool CMapRenderingOptions::ReadMember(CReader& reader, int token)
{
    float value = 0.0f;
    switch (token)
    {
    case TOKEN_renderTrees: reader.ReadBool(m_RenderTrees); return true;
    case TOKEN_simpleWater: reader.ReadBool(m_SimpleWater); return true;
    case TOKEN_waves: reader.ReadBool(m_Waves); return true;
    case TOKEN_render_hierarchy: reader.ReadBool(m_RenderHierarchy); return true;
    case TOKEN_show_unit_names: reader.ReadBool(m_ShowUnitNames); return true;
    case TOKEN_onmap: reader.ReadBool(m_UnitsOnMap); return true;
    case TOKEN_alwaysCounters: reader.ReadBool(m_AlwaysCounters); return true;
    case TOKEN_counter_distance:
        // A value that does not read leaves the distance already held.
        if (reader.ReadFloat(value))
            m_CounterDistance = ClampSetting(value, 0.0f, MAX_COUNTER_DISTANCE, DEFAULT_COUNTER_DISTANCE);
        return true;
    case TOKEN_counter_scale:
        if (reader.ReadFloat(value))
        {
            m_CounterScale = ClampSetting(value, 0.0f, MAX_COUNTER_SCALE, DEFAULT_COUNTER_SCALE);
            // Shares the clamped value, not the text's own, so the counters and this object agree.
            SetGlobalCounterScale(m_CounterScale);
        }
        return true;
    default:
        // The unknown key's value has to be consumed too, or the reader would take it for the next
        // member.
        reader.SkipValue();
        return true;
    }
}

void CMapRenderingOptions::Read(CReader& reader)
{
    CPersistent::Read(reader);
    PostRead();
}

void CMapRenderingOptions::PostRead()
{
    // Each line changes one bit and leaves the others, so repeated calls give the same mask. From
    // 0xFFFF, trees off gives 0xFFFE, and units off as well gives 0xFFBE.
    m_LayerMask = m_RenderTrees ? (m_LayerMask | LAYER_TREES) : (m_LayerMask & ~LAYER_TREES);
    m_LayerMask = m_UnitsOnMap ? (m_LayerMask | LAYER_UNITS) : (m_LayerMask & ~LAYER_UNITS);
}
