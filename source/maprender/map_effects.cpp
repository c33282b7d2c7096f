// The map's effects and the names of their handles.

#include "maprender/map_effects.h"

#include <algorithm>
#include <cstring>

const std::vector<SMapEffectEntry>& GetMapEffectEntries()
{
    static const std::vector<SMapEffectEntry> entries = {
        {"/FX/borders_2_0.fx", "Borders", {"WorldViewProjectionMatrix"}, {"WaterBorderShader"}},
        {"/FX/terrain_2_0.fx",
         "TerrainShader",
         {"tex0", "tex1", "tex2", "tex3", "WorldViewProjectionMatrix", "WorldMatrix", "ViewMatrix",
          "ProjectionMatrix", "LightDirection", "ColorMapHeight", "ColorMapWidth", "ColorMapTextureHeight",
          "ColorMapTextureWidth", "MapWidth", "MapHeight", "BorderWidth", "BorderHeight"},
         {"TerrainShader_Graphical", "TerrainShader_General", "TerrainShader_General_Low", "TerrainShader_Border",
          "BeachShader_Graphical", "BeachShader_General", "BeachShader_General_Low", "PTIShader", "TreeShader"}},
        {"/FX/water.fx",
         "WaterShader",
         {"tex0", "tex1", "Time", "WorldViewProjectionMatrix", "WorldMatrix", "CameraPosition", "LightPosition",
          "LightDirection", "MapWidth", "MapHeight", "BorderWidth", "BorderHeight", "ColorMapHeight", "ColorMapWidth",
          "ColorMapTextureHeight", "ColorMapTextureWidth"},
         {"WaterFar", "WaterFarColor", "WaterSimple", "WaterSimpleColor", "WaterNear", "WaterNearColor"}},
        {"/FX/terraincognita.fx", "TerraIncognitaShader", {}, {"TerraIncognitaFar", "TerraIncognitaNear"}},
    };
    return entries;
}

int SMapEffect::GetTechnique(EMapEffect effect, const std::string& name) const
{
    const std::vector<const char*>& names = GetMapEffectEntries()[static_cast<std::size_t>(effect)].m_Techniques;
    const auto found = std::find_if(names.begin(), names.end(), [&name](const char* text) { return name == text; });
    const auto index = static_cast<std::size_t>(found - names.begin());
    return found != names.end() && index < m_Techniques.size() ? m_Techniques[index] : -1;
}

bool SMapEffect::HasParameter(EMapEffect effect, const std::string& name) const
{
    const std::vector<const char*>& names = GetMapEffectEntries()[static_cast<std::size_t>(effect)].m_Parameters;
    const auto found = std::find_if(names.begin(), names.end(), [&name](const char* text) { return name == text; });
    const auto index = static_cast<std::size_t>(found - names.begin());
    return found != names.end() && index < m_Parameters.size() && !m_Parameters[index].empty();
}
