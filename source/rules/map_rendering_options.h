#pragma once
// The player's options for drawing the map (trees, water, waves, the unit
// counters and names), kept as the "mapRenderingOptions" block of the settings
// file, and the layer masks that the map code tests while drawing.

#include "persistence/persistent.h"

#include <cstdint>

class CMapRenderingOptions : public CPersistent
{
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFF;
    // The layer bits that two options switch.
    static constexpr std::uint32_t LAYER_TREES = 0x1;
    static constexpr std::uint32_t LAYER_WEATHER = 0x20;
    static constexpr std::uint32_t LAYER_UNITS = 0x40;
    static constexpr std::uint32_t LAYER_COUNTERS = 0x800;
    static constexpr float DEFAULT_COUNTER_DISTANCE = 100.0f;
    static constexpr float MAX_COUNTER_DISTANCE = 500.0f;
    static constexpr float DEFAULT_COUNTER_SCALE = 1.0f;
    static constexpr float MAX_COUNTER_SCALE = 2.0f;

    // The defaults; also sets the process-wide counter scale to 1.0.
    CMapRenderingOptions();

    // renderTrees, onmap, simpleWater, alwaysCounters, counter_distance,
    // waves, counter_scale, render_hierarchy, show_unit_names.
    void WriteMembers(CWriter& writer) const override;
    // The saved options; the floats are brought into their ranges. Other keys
    // are ignored.
    bool ReadMember(CReader& reader, int token) override;
    // Rebuilds the layer mask from the options even when the block had errors,
    // so that the mask always agrees with what was read.
    void Read(CReader& reader) override;
    // Sets the trees bit and the units bit of the layer mask from their options.
    void PostRead() override;

    // The map draws a layer when its bit is set in both masks.
    bool IsLayerVisible(std::uint32_t layer) const { return (m_LayerMask & m_MapModeLayerMask & layer) != 0; }

    bool m_RenderTrees = true;
    bool m_SimpleWater = false;
    bool m_Waves = true;
    bool m_MapModeFlag = false;          // set by each map mode; not saved
    bool m_RenderHierarchy = true;
    bool m_ShowUnitNames = false;
    bool m_SettingsChanged = false;      // set by the settings screen, cleared by the map; not saved
    std::uint32_t m_LayerMask = ALL_LAYERS;
    std::uint32_t m_MapModeLayerMask = ALL_LAYERS;  // set by each map mode; not saved
    std::int32_t m_MapMode = 0;                     // set by each map mode; not saved
    bool m_UnitsOnMap = true;
    bool m_AlwaysCounters = false;
    float m_CounterDistance = DEFAULT_COUNTER_DISTANCE;
    float m_CounterScale = DEFAULT_COUNTER_SCALE;
};

// The counter scale that the unit counters read, one for the process; reading
// counter_scale sets it to the value read.
float GetGlobalCounterScale();
void SetGlobalCounterScale(float scale);
