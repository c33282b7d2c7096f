// The undergrounds of a computer-led country: one action for each owner area
// that holds some, chosen from how many there are, how strong they are and
// how hard the occupier presses on the area's fronts.

#include "ai/orv_ai.h"

#include "commands/rebel_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/area_border.h"
#include "map/map_lookups.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "rules/defines.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Values in thousandths unless named otherwise.
constexpr std::int64_t ONE = 1000;
// The spread threshold: 0.020 always, and up to 0.020 more without pressure.
constexpr std::int64_t SPREAD_THRESHOLD_BASE = 20;
constexpr std::int64_t SPREAD_THRESHOLD_CALM = 20;
// A front counts only when the occupier's side is at least 1.1 times as strong.
constexpr std::int64_t DOMINANCE_RATIO = 1100;
constexpr std::int64_t PRESSURE_PER_STRENGTH = 100;
constexpr std::int64_t OWN_AREA_PRESSURE_FACTOR = 1500;
// The share of the area the undergrounds hold, in 15 fraction bits, over at
// most this many provinces.
constexpr int SHARE_FRACTION_BITS = 15;
constexpr int SHARE_AREA_CAP = 200;

// The undergrounds of one owner area, in the order of the country's list.
struct SUndergroundGroup
{
    const COwnerArea* m_Area;
    std::vector<CProvince*> m_Provinces;
};

std::vector<SUndergroundGroup> GroupByArea(const std::vector<CProvince*>& undergrounds)
{
    std::vector<SUndergroundGroup> groups;
    for (CProvince* province : undergrounds)
    {
        const COwnerArea& area = province->GetOwnerArea();
        if (!area.IsValid())
            continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&area](const SUndergroundGroup& g) { return g.m_Area == &area; });
        if (group == groups.end())
            group = groups.insert(groups.end(), SUndergroundGroup{&area, {}});
        group->m_Provinces.push_back(province);
    }
    return groups;
}

bool IsOccupied(const CProvince& province)
{
    return province.GetController().GetIndex() != province.GetOwner().GetIndex();
}

const CProvince* FirstOccupied(const CAreaBorder& border)
{
    for (const CProvince* province : border.GetProvinces())
        if (IsOccupied(*province))
            return province;
    return nullptr;
}

// The owner of the first neighbour of the occupied province, in adjacency
// order, that its owner holds and that is at war with the occupier; null
// when there is none.
const CCountry* FindLiberator(const CProvince& occupied, const CCountry& occupier)
{
    if (occupied.GetTemplate() == nullptr)
        return nullptr;
    for (const SAdjacency& record : occupied.GetTemplate()->GetAdjacencies())
    {
        const CProvince* neighbour = FindMapProvince(record.m_Neighbour);
        if (neighbour == nullptr || IsOccupied(*neighbour) || !occupier.IsEnemy(neighbour->GetOwner()))
            continue;
        if (const CCountry* owner = neighbour->GetOwner().GetCountry())
            return owner;
    }
    return nullptr;
}

// The strength of the units in the border's provinces on the occupier's
// side and on the liberator's; a lent unit fights for its lender.
struct SFrontStrength
{
    std::int64_t m_Occupier = 0;
    std::int64_t m_Liberator = 0;
};

SFrontStrength MeasureFront(const CAreaBorder& border, const CCountryTag& occupier, const CCountryTag& liberator)
{
    SFrontStrength strength;
    for (const CProvince* province : border.GetProvinces())
    {
        for (const CUnit* unit : province->GetUnits())
        {
            const CCountryTag& side =
                unit->GetExpeditionaryOwner().IsValid() ? unit->GetExpeditionaryOwner() : unit->GetOwner();
            const CCountry* country = side.GetCountry();
            if (country == nullptr)
                continue;
            if (country->IsFriend(occupier, true))
                strength.m_Occupier += unit->GetStrength().GetRaw();
            else if (country->IsFriend(liberator, true))
                strength.m_Liberator += unit->GetStrength().GetRaw();
        }
    }
    return strength;
}

// How hard the occupiers press on the area's fronts against countries that
// are not the AI's enemies: 0 to 1.000. The scan ends at the first front
// with no liberator next to it.
std::int64_t FrontPressure(const COwnerArea& area, const CCountry& ai)
{
    if (!area.BordersEnemy())
        return 0;
    const bool ownArea = area.GetOwnerTag().GetIndex() == ai.GetTag().GetIndex();
    std::int64_t pressure = 0;
    for (const std::unique_ptr<CAreaBorder>& border : area.GetLandBorders())
    {
        const CProvince* occupied = FirstOccupied(*border);
        const CCountry* occupier = occupied != nullptr ? occupied->GetController().GetCountry() : nullptr;
        if (occupier == nullptr)
            continue;
        const CCountry* liberator = FindLiberator(*occupied, *occupier);
        if (liberator == nullptr)
            break;
        if (ai.IsEnemy(liberator->GetTag()))
            continue;
        const SFrontStrength front = MeasureFront(*border, occupier->GetTag(), liberator->GetTag());
        if (front.m_Liberator > 0 && front.m_Occupier * ONE / front.m_Liberator < DOMINANCE_RATIO)
            continue;
        std::int64_t added = (front.m_Occupier - front.m_Liberator) * PRESSURE_PER_STRENGTH / ONE;
        if (ownArea)
            added = added * OWN_AREA_PRESSURE_FACTOR / ONE;
        pressure += added;
    }
    return std::min(pressure, ONE);
}

// Fewer undergrounds than the threshold's share of the area, compared in 15
// fraction bits; an area counts at most 200 provinces and at least 1.
bool IsBelowSpreadShare(std::int64_t undergrounds, int areaProvinces, std::int64_t pressure)
{
    const std::int64_t provinces = std::clamp(areaProvinces, 1, SHARE_AREA_CAP);
    const std::int64_t threshold = SPREAD_THRESHOLD_BASE + SPREAD_THRESHOLD_CALM * (ONE - pressure) / ONE;
    const std::int64_t share = (undergrounds << SHARE_FRACTION_BITS) / provinces;
    return share < (threshold << SHARE_FRACTION_BITS) / ONE;
}

bool IsAlwaysPartisans()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetGamePlaySettings().IsAlwaysSpawnPartisans();
}

std::int64_t UndergroundStrength(const CProvince& province)
{
    const CProvinceBuilding* building = province.GetUndergroundBuilding();
    return building != nullptr ? building->GetCurrentSize().GetRaw() : 0;
}

int ChooseAction(const SUndergroundGroup& group, std::int64_t pressure)
{
    const auto count = static_cast<std::int64_t>(group.m_Provinces.size());
    if (IsBelowSpreadShare(count, group.m_Area->GetProvinceCount(), pressure))
        return UNDERGROUND_ACTION_SPREAD;
    std::int64_t ready = count;
    if (!IsAlwaysPartisans())
    {
        const std::int64_t limit = CDefines::GetInstance().Get(EMilitaryDefine::SPAWN_PARTISAN_LIMIT).GetRaw();
        ready = std::count_if(group.m_Provinces.begin(), group.m_Provinces.end(),
                              [limit](const CProvince* p) { return UndergroundStrength(*p) >= limit; });
    }
    const std::int64_t wanted = count * (ONE - pressure) / ONE;
    return ready < wanted ? UNDERGROUND_ACTION_NONE : UNDERGROUND_ACTION_PARTISAN;
}
} // namespace

void COrvAI::ManageUndergrounds()
{
    if (m_Country == nullptr || !m_Tag.IsValid() || m_Tag.IsRebel() || IsLocalCountry())
        return;
    const std::vector<CProvince*>& undergrounds = m_Country->GetUndergrounds();
    if (undergrounds.empty())
        return;
    for (const SUndergroundGroup& group : GroupByArea(undergrounds))
    {
        const int action = ChooseAction(group, FrontPressure(*group.m_Area, *m_Country));
        for (const CProvince* province : group.m_Provinces)
            if (province->GetUnderGroundAction() != action)
                PostUnitCommand(std::make_unique<CChangeUndergroundMission>(province->GetProvinceID(), action));
    }
}
