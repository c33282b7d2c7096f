#pragma once
// The handles of the map's effects, found by the names of their table
// (rules/map_effect_names.h). A handle the effect lacks is null: an empty
// parameter name, a technique of -1.

#include "rules/map_effect_names.h"

#include <string>
#include <vector>

class CShaderEffect;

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
