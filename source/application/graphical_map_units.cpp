// The unit models of a province entry, once a frame: which of the units
// standing in the province show, and which stands in front of its stack.

#include "application/graphical_map.h"

#include "application/graphical_province.h"
#include "application/unit_map_graphics.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/kvn_avatar.h"
#include "units/unit.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <vector>

namespace
{
// Below this the player knows too little of a stack to see it.
constexpr int SEEN_INTEL = 2;

bool HasCountry(const CCombatant& side, const CCountryTag& tag)
{
    const std::vector<CCountryTag>& countries = side.GetCountries();
    return std::find(countries.begin(), countries.end(), tag) != countries.end();
}

// The unit fights in a battle of its province or of the province it
// attacks, and the local player's country takes part on either side.
bool FightsThePlayer(const CUnit& unit, const CProvince& province)
{
    if (!unit.IsInCombat())
        return false;
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr)
        return false;
    const CCountryTag& player = state->GetLocalTag();
    const auto fightsHere = [&](const CProvince& place) {
        for (const CCombat* combat : place.GetBattles())
        {
            const bool inIt = combat->GetAttacker().HasUnit(unit) || combat->GetDefender().HasUnit(unit);
            if (inIt && (HasCountry(combat->GetAttacker(), player) || HasCountry(combat->GetDefender(), player)))
                return true;
        }
        return false;
    };
    if (fightsHere(province))
        return true;
    const CProvince* target = unit.HasPath() ? state->GetProvince(unit.GetPath().front()) : nullptr;
    return target != nullptr && fightsHere(*target);
}
} // namespace

void CGraphicalMap::UpdateUnitModels(CGraphicalProvince& entry, bool zoomedOut)
{
    CProvince* province = entry.m_pProvince;
    if (m_UnitGraphics == nullptr || province == nullptr)
        return;
    // Units resting at a base, in port or aboard are not drawn.
    for (CUnit* unit : province->GetHiddenUnits())
        if (CKvnAvatar* avatar = m_UnitGraphics->Find(*unit); avatar != nullptr && avatar->IsVisible())
        {
            m_UnitGraphics->UpdateUnit(*unit, zoomedOut, 0);
            avatar->Hide();
        }
    const bool shown = entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
    const std::vector<CUnit*> units(province->GetUnits().begin(), province->GetUnits().end());
    const int count = static_cast<int>(units.size());
    if (!shown || count == 0)
    {
        entry.m_CurrentUnit = 0;
        return;
    }
    // The list may have shrunk since the last frame.
    if (entry.m_CurrentUnit < 0 || entry.m_CurrentUnit >= count)
        entry.m_CurrentUnit = 0;
    const int start = entry.m_CurrentUnit;
    for (int visited = 0; visited < count; ++visited)
    {
        CUnit& unit = *units[static_cast<std::size_t>((start + visited) % count)];
        const bool current = (start + visited) % count == entry.m_CurrentUnit;
        m_UnitGraphics->UpdateUnit(unit, zoomedOut, count - 1 - visited);
        CKvnAvatar* avatar = m_UnitGraphics->Find(unit);
        if (avatar == nullptr)
        {
            if (current)
                ++entry.m_CurrentUnit;
        }
        else if (unit.GetIntelLevel() < SEEN_INTEL && !FightsThePlayer(unit, *province))
            avatar->Hide();
        else if (unit.IsAtBase())
        {
            avatar->Hide();
            if (current)
                ++entry.m_CurrentUnit;
        }
        else if (current)
        {
            if (visited != 0 && unit.IsCarried())
                avatar->Hide();
            else
            {
                avatar->Show();
                if (unit.HasPath() || GetUnitOwners().IsOnAttackingSide(unit))
                    ++entry.m_CurrentUnit;
            }
        }
        else if (unit.HasPath())
            avatar->Show();
        else
            avatar->Hide();
        if (entry.m_CurrentUnit >= count)
            entry.m_CurrentUnit = 0;
    }
}
