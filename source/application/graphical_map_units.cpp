// The unit models of a province entry, once a frame: which of the units
// standing in the province show, and which stands in front of its stack;
// for an entry the frames left out, the stack's front as they would have
// moved it.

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
#include <cstdint>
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

// What one frame does with a unit of the stack: its model shown, hidden or
// left as it is, and whether the stack's current unit passes on from it.
enum class EModelStep
{
    KEEP,
    SHOW,
    HIDE
};
struct SStackStep
{
    EModelStep m_Model = EModelStep::KEEP;
    bool m_PassesOn = false;
};

// current: the unit is the stack's current one; behindFront: the walk has
// passed the unit it started from.
SStackStep StepStackUnit(const CUnit& unit, const CKvnAvatar* avatar, const CProvince& province, bool current,
                         bool behindFront)
{
    if (avatar == nullptr)
        return {EModelStep::KEEP, current};
    if (unit.GetIntelLevel() < SEEN_INTEL && !FightsThePlayer(unit, province))
        return {EModelStep::HIDE, false};
    if (unit.IsAtBase())
        return {EModelStep::HIDE, current};
    if (current)
    {
        if (behindFront && unit.IsCarried())
            return {EModelStep::HIDE, false};
        return {EModelStep::SHOW, unit.HasPath() || GetUnitOwners().IsOnAttackingSide(unit)};
    }
    return {unit.HasPath() ? EModelStep::SHOW : EModelStep::HIDE, false};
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
        const int index = (start + visited) % count;
        CUnit& unit = *units[static_cast<std::size_t>(index)];
        m_UnitGraphics->UpdateUnit(unit, zoomedOut, count - 1 - visited);
        CKvnAvatar* avatar = m_UnitGraphics->Find(unit);
        const SStackStep step = StepStackUnit(unit, avatar, *province, index == entry.m_CurrentUnit, visited != 0);
        if (step.m_Model == EModelStep::SHOW)
            avatar->Show();
        else if (step.m_Model == EModelStep::HIDE)
            avatar->Hide();
        if (step.m_PassesOn)
            ++entry.m_CurrentUnit;
        if (entry.m_CurrentUnit >= count)
            entry.m_CurrentUnit = 0;
    }
}

int CGraphicalMap::NextCurrentUnit(const std::vector<CUnit*>& units, int currentUnit, const CProvince& province) const
{
    const int count = static_cast<int>(units.size());
    int next = currentUnit < 0 || currentUnit >= count ? 0 : currentUnit;
    const int start = next;
    for (int visited = 0; visited < count; ++visited)
    {
        const int index = (start + visited) % count;
        const CUnit& unit = *units[static_cast<std::size_t>(index)];
        if (StepStackUnit(unit, m_UnitGraphics->Find(unit), province, index == next, visited != 0).m_PassesOn)
            ++next;
        if (next >= count)
            next = 0;
    }
    return next;
}

void CGraphicalMap::AdvanceStackUnit(CGraphicalProvince& entry, std::uint32_t frames)
{
    CProvince* province = entry.m_pProvince;
    if (m_UnitGraphics == nullptr || province == nullptr || frames == 0)
        return;
    const bool shown = entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
    const std::vector<CUnit*> units(province->GetUnits().begin(), province->GetUnits().end());
    if (!shown || units.empty())
    {
        entry.m_CurrentUnit = 0;
        return;
    }
    // The first of the frames would have made every unit's model.
    for (CUnit* unit : units)
        m_UnitGraphics->Require(*unit);
    // The current unit comes back to a value within at most one pass per
    // unit: the frames after that repeat the cycle.
    std::vector<std::uint32_t> seenAt(units.size(), UINT32_MAX);
    int current = entry.m_CurrentUnit;
    if (current < 0 || current >= static_cast<int>(units.size()))
        current = 0;
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        std::uint32_t& seen = seenAt[static_cast<std::size_t>(current)];
        if (seen != UINT32_MAX)
        {
            const std::uint32_t cycle = frame - seen;
            for (std::uint32_t rest = (frames - frame) % cycle; rest > 0; --rest)
                current = NextCurrentUnit(units, current, *province);
            break;
        }
        seen = frame;
        current = NextCurrentUnit(units, current, *province);
    }
    entry.m_CurrentUnit = current;
}

void CGraphicalMap::FindUnitsAwayFromModels(const std::vector<std::uint8_t>& marked, std::vector<int>& provinces) const
{
    if (m_UnitGraphics != nullptr)
        m_UnitGraphics->FindUnitsAwayFromModels(marked, provinces);
}
