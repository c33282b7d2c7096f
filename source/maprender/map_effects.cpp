// The map's effects and the names of their handles.

#include "maprender/map_effects.h"

#include <algorithm>
#include <cstring>

// Looks a name up in the effect's entry and uses its position there as the index into the struct's
// own handles, so both lists must keep the same order.
int SMapEffect::GetTechnique(EMapEffect effect, const std::string& name) const
{
    const std::vector<const char*>& names = GetMapEffectEntries()[static_cast<std::size_t>(effect)].m_Techniques;
    const auto found = std::find_if(names.begin(), names.end(), [&name](const char* text) { return name == text; });
    const auto index = static_cast<std::size_t>(found - names.begin());
    // An unknown name yields the entry's size as index; the size check also covers a handle list
    // shorter than the entry.
    return found != names.end() && index < m_Techniques.size() ? m_Techniques[index] : -1;
}

bool SMapEffect::HasParameter(EMapEffect effect, const std::string& name) const
{
    const std::vector<const char*>& names = GetMapEffectEntries()[static_cast<std::size_t>(effect)].m_Parameters;
    const auto found = std::find_if(names.begin(), names.end(), [&name](const char* text) { return name == text; });
    const auto index = static_cast<std::size_t>(found - names.begin());
    return found != names.end() && index < m_Parameters.size() && !m_Parameters[index].empty();
}
