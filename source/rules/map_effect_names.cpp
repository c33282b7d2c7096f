// The table of the map's effects.

#include "rules/map_effect_names.h"

// Gives the one table of map effects, each row holding a file, a name, the parameters and the
// techniques. Rows are found by position: MAP_EFFECT_WATER is 2 and picks the third row, so a new
// effect needs its row and its enumerator at the same place.
const std::vector<SMapEffectEntry>& GetMapEffectEntries()
{
    // Built once, on the first call; later calls return the same object, so callers may keep the
    // reference while the program runs.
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
