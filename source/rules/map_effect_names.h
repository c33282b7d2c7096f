#pragma once
// The four effects of the map with the names of the parameters and
// techniques that the map passes address: the borders, the terrain, the water
// and the terra incognita. The world generator writes the effect files from
// this table and the map renderer reads them by it.

#include <vector>

enum EMapEffect
{
    MAP_EFFECT_BORDERS,
    MAP_EFFECT_TERRAIN,
    MAP_EFFECT_WATER,
    MAP_EFFECT_TERRA_INCOGNITA,
    MAP_EFFECT_COUNT,
};

struct SMapEffectEntry
{
    const char* m_File;
    const char* m_Name;
    std::vector<const char*> m_Parameters;
    std::vector<const char*> m_Techniques;
};

// In the order of EMapEffect, which is the order they are loaded in.
const std::vector<SMapEffectEntry>& GetMapEffectEntries();
