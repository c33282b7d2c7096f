// Continents, regions and coastlines.
//
// continents: one member per continent, its key the continent's key and its
// value a block of province ids; every land province in exactly one, lakes in
// the continent `lake`.
// regions: one member per region, its block holding the keywords `peace` and
// `ai_prio` where they apply and then its province ids; sea provinces have
// regions of their own, lakes join a neighbouring land region.
// coastlines: `strategic_resource_coastlines` = a block of region keys.

#include "worldgen/map_area_writer.h"

namespace
{
void AddIds(std::string& text, const std::vector<int>& ids)
{
    for (std::size_t i = 0; i < ids.size(); ++i)
        text += (i % 20 == 0 ? "\n\t" : " ") + std::to_string(ids[i]);
    text += "\n";
}
} // namespace

std::string BuildContinents(const SWorldMap& map)
{
    std::string text;
    for (const SWorldArea& continent : map.m_Continents)
    {
        text += continent.m_Key + " = {";
        AddIds(text, continent.m_Provinces);
        text += "}\n";
    }
    return text;
}

std::string BuildRegions(const SWorldMap& map)
{
    std::string text;
    for (const SWorldArea& region : map.m_Regions)
    {
        text += region.m_Key + " = {";
        if (region.m_Peace || region.m_AiPriority)
        {
            text += "\n\t";
            if (region.m_Peace)
                text += region.m_AiPriority ? "peace ai_prio" : "peace";
            else
                text += "ai_prio";
        }
        AddIds(text, region.m_Provinces);
        text += "}\n";
    }
    return text;
}

std::string BuildCoastlines(const SWorldMap& map)
{
    std::string text = "strategic_resource_coastlines = {";
    for (std::size_t i = 0; i < map.m_CoastlineRegions.size(); ++i)
        text += (i % 6 == 0 ? "\n\t" : " ") + map.m_CoastlineRegions[i];
    text += "\n}\n";
    return text;
}
