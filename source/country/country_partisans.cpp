// What a country's undergrounds do with their strength: raise partisans, one
// by one or, for a government in exile, all at home at once.

#include "country/country.h"

#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/rebel_type.h"
#include "maths/mersenne_twister.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Decides when an underground is strong enough to act and turns its strength into revolts. The
// checks read the province's underground building and compare it with defines, both in
// thousandths; SpawnPartisans then starts the revolt in a province picked near by and takes the
// cost from the building where the underground sits. The mass rising selects the ready home
// provinces and sends each through the same check and spawn. SpawnPartisans tests neither
// membership nor strength itself, so callers must do that first.
std::int64_t PartisanDefineRaw(EMilitaryDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

// A province without an underground building counts as strength 0, so callers need no null check.
std::int64_t UndergroundStrengthRaw(const CProvince& province)
{
    const CProvinceBuilding* building = province.GetUndergroundBuilding();
    return building != nullptr ? building->GetCurrentSize().GetRaw() : 0;
}

bool IsUndergroundOf(const std::vector<CProvince*>& list, const CProvince& province)
{
    return std::find(list.begin(), list.end(), &province) != list.end();
}

// Without a running game state the setting counts as off.
bool IsAlwaysSpawn()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetGamePlaySettings().IsAlwaysSpawnPartisans();
}

bool IsLandOf(const CProvince& province, const CCountryTag& owner)
{
    return province.GetOwnerArea().IsValid() && province.GetOwner() == owner;
}

// A random neighbour of the same owner, else the first one in list order,
// else the province itself. A province without neighbours makes no draw.
CProvince& ChoosePartisanTarget(CProvince& province)
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* at = province.GetTemplate();
    if (map == nullptr || at == nullptr || at->GetAdjacencies().empty())
        return province;
    const std::vector<SAdjacency>& adjacencies = at->GetAdjacencies();
    // The unsigned cast keeps the index within the list even when the generator returns a negative
    // number.
    const std::uint32_t entry = static_cast<std::uint32_t>(GetRandom()) % adjacencies.size();
    CProvince* drawn = map->GetProvince(adjacencies[entry].m_Neighbour);
    // The draw covers all neighbours, suitable or not, so a miss falls through to the ordered
    // search instead of drawing again; one call thus uses at most one random number.
    if (drawn != nullptr && IsLandOf(*drawn, province.GetOwner()))
        return *drawn;
    for (const SAdjacency& adjacency : adjacencies)
        if (CProvince* neighbour = map->GetProvince(adjacency.m_Neighbour);
            neighbour != nullptr && IsLandOf(*neighbour, province.GetOwner()))
            return *neighbour;
    return province;
}

// The underground's home provinces whose strength is above the limit.
std::vector<CProvince*> ReadyAtHome(const std::vector<CProvince*>& list, const CCountryTag& tag, int& atHome)
{
    const std::int64_t limit = PartisanDefineRaw(EMilitaryDefine::SPAWN_PARTISAN_LIMIT);
    std::vector<CProvince*> ready;
    atHome = 0;
    for (CProvince* province : list)
        if (province->GetOwner() == tag)
        {
            // Counts every home underground, weak ones included, for the tooltip's total. With a
            // limit of 1.000, strengths of 1.000 and 1.500 give a total of 2 but one ready, as the
            // limit itself is not enough here.
            ++atHome;
            if (UndergroundStrengthRaw(*province) > limit)
                ready.push_back(province);
        }
    return ready;
}
} // namespace

// The always-spawn setting waives the strength but not the membership: the province must still be
// in this country's list. Strength equal to the limit is accepted.
bool CCountry::CanSpawnPartisans(const CProvince& province) const
{
    return IsUndergroundOf(GetUndergrounds(), province) &&
           (IsAlwaysSpawn() || UndergroundStrengthRaw(province) >= PartisanDefineRaw(EMilitaryDefine::SPAWN_PARTISAN_LIMIT));
}

// Uses its own limit, and the always-spawn setting has no say here.
bool CCountry::CanSpreadUnderground(const CProvince& province) const
{
    return IsUndergroundOf(GetUndergrounds(), province) &&
           UndergroundStrengthRaw(province) >= PartisanDefineRaw(EMilitaryDefine::SPAWN_UNDERGROUND_LIMIT);
}

void CCountry::SpawnPartisans(CProvince& province)
{
    CProvince& target = ChoosePartisanTarget(province);
    // Leaving before the revolt starts also means that the underground pays nothing.
    if (!target.GetOwnerArea().IsValid())
    {
        LOG(LOG_CATEGORY_GAME) << "Failed to spawn partisant from underground at location " << province.GetName()
                                  << std::endl;
        return;
    }
    const CRebelType* type = ChooseRebelType(CRebelTypeDataBase::GetInstance(), target, true, m_Tag);
    // The define is in thousandths and the fraction is dropped, so 3500 raises 3 units.
    const auto units =
        static_cast<int>(std::min<std::int64_t>(PartisanDefineRaw(EMilitaryDefine::UNDERGROUND_SPAWN_STRENGTH) / 1000,
                                                INT32_MAX));
    target.StartRevolt(type, units, true, m_Tag);
    // The cost falls on the province the underground sits in, not on the target, which may be a
    // neighbour.
    CProvinceBuilding* building = province.GetUndergroundBuilding();
    if (building == nullptr)
        return;
    const std::int64_t before = building->GetCurrentSize().GetRaw();
    // Always-spawn lets a weak underground through, so the cost can exceed what is there: 300 less
    // a limit of 1000 ends at 0, not -700.
    const std::int64_t after =
        std::max<std::int64_t>(before - PartisanDefineRaw(EMilitaryDefine::SPAWN_PARTISAN_LIMIT), 0);
    // Only the current size drops; the full size is passed back unchanged.
    building->SetSizes(SaturatedRaw(after), building->GetSize());
    building->SetChanged(after != before);
}

bool CCountry::CanRiseUndergrounds() const
{
    int atHome = 0;
    return IsGovernmentInExile() && !ReadyAtHome(GetUndergrounds(), m_Tag, atHome).empty();
}

std::string CCountry::GetUndergroundRiseTooltip() const
{
    if (!IsGovernmentInExile())
        return GetLocalisedText("WE_NOT_GOVERNMENT_IN_EXILE");
    int atHome = 0;
    // Uses the same selection as CanRiseUndergrounds, so the "not prepared" text appears exactly
    // when an exiled government cannot rise.
    const std::size_t ready = ReadyAtHome(GetUndergrounds(), m_Tag, atHome).size();
    if (ready == 0)
        return GetLocalisedTextWithParameter("TOTAL", "UNDERGROUNDS_NOT_PREPARED", std::to_string(atHome));
    return LocalizeWithTwoParams("UNDERGROUNDS_READY_TO_RISE", "TOTAL", std::to_string(atHome), "VAL",
                                 std::to_string(ready));
}

// The full-revolt command checks its sender; each underground is tested as
// the spawn command would test it.
void CCountry::RiseUndergrounds()
{
    int atHome = 0;
    // The loop runs over a separate list made beforehand, so changes to the undergrounds during a
    // revolt do not disturb it.
    for (CProvince* province : ReadyAtHome(GetUndergrounds(), m_Tag, atHome))
        if (CanSpawnPartisans(*province))
            SpawnPartisans(*province);
}
