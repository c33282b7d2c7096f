#pragma once
// The four effects of the map with the parameters and techniques the map
// passes address by name: the borders, the terrain, the water and the terra
// incognita. A handle the effect lacks is null: an empty parameter name, a
// technique of -1.

#include <string>
#include <vector>

class CShaderEffect;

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

struct SMapEffect
{
    CShaderEffect* m_pEffect = nullptr;
    int m_EffectId = 0;
    // In the order of the entry's parameters and techniques; an empty
    // name or -1 where the effect lacks one.
    std::vector<std::string> m_Parameters;
    std::vector<int> m_Techniques;

    // The technique named so in the effect's entry; -1 when the effect lacks it.
    int GetTechnique(EMapEffect effect, const std::string& name) const;
    // Whether the effect declares the parameter named so in its entry.
    bool HasParameter(EMapEffect effect, const std::string& name) const;
};
