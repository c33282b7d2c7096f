// The value of a province to a unit's plan: its threat from hostile
// neighbours, forts, bases, victory points, capital, resources, supply,
// industry under unrest, the navies based there, the plan's objectives and
// what the AI defends. The parts are summed in single precision, which the
// compile flags keep alike on every machine, and truncated at the end.

#include "orders/unit_plan.h"

#include "ai/military_ai_view.h"
#include "country/country.h"
#include "country/country_database.h"
#include "institutions/faction.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Scores how much a unit's plan should care about holding one province. GetProvinceValue rejects
// unusable input, then adds up independent parts, each worked out by a helper that returns 0 when
// its subject is absent. The threat part runs first because it alone can veto the whole score
// through its worthless flag. The helpers keep no state of their own and read the country, the map
// and the shared military AI view. Since the sum is in floating point, changing the order of the
// additions can change the truncated result.
const CCountryTag& FixedTag(int slot)
{
    return CCountryDataBase::GetInstance().GetFixedTag(slot);
}

// A depot is a province that is its own supply source.
bool IsSupplyDepot(const CProvince& province)
{
    return province.GetSupplySource() == province.GetProvinceID();
}

// The first unit up the chain with an AI control object has it subscribed.
bool IsAgentSubscribed(const CUnit& unit)
{
    const CMilitaryAIView& ai = GetMilitaryAIView();
    // The search starts at the unit itself and stops at the first agent found, even an
    // unsubscribed one, so a subscribed headquarters further up does not count.
    for (const CUnit* current = &unit; current != nullptr; current = current->GetParent())
        if (ai.HasAgent(*current))
            return ai.IsSubscribed(*current);
    return false;
}

// France guards the Low Countries' border while Germany, outside France's
// faction and at peace with the neighbour, holds land.
bool IsFixedBorder(const CCountry& owner, const CCountryTag& neighbour)
{
    const CCountryTag& tag = owner.GetTag();
    // The pairs work in one direction only. Belgium facing Luxembourg counts as well, but
    // Luxembourg facing either of the others does not.
    const bool lowCountry = (tag == FixedTag(SLOT_FRA) && (neighbour == FixedTag(SLOT_BEL) ||
                                                          neighbour == FixedTag(SLOT_LUX))) ||
                            (tag == FixedTag(SLOT_BEL) && neighbour == FixedTag(SLOT_LUX));
    if (!lowCountry || !tag.IsValid() || !neighbour.IsValid())
        return false;
    // A neighbour that is the owner's own puppet needs no guarding.
    const CCountry* held = neighbour.GetCountry();
    if (held != nullptr && held->IsPuppet() && held->GetOverlord() == tag)
        return false;
    const CCountry* germany = FixedTag(SLOT_GER).GetCountry();
    return germany != nullptr && germany->GetNumberOfControlledProvinces() > 0 &&
           &germany->GetFaction() != &owner.GetFaction() && !germany->IsAtWarWith(neighbour, nullptr);
}

// The result is the average threat of the counted neighbours divided by 20, plus their number. One
// fixed border (4000) and one neighbour with threat 200 give 4200 / 2 / 20 + 2 = 107.
float GetThreatPart(const CMap& map, const CCountry& owner, const CUnit& unit, const CProvince& province,
                    bool& worthless)
{
    const CMilitaryAIView& ai = GetMilitaryAIView();
    const bool exposed = province.GetVictoryPoints() == 0 && !IsSupplyDepot(province);
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
    {
        const CProvince* neighbour = CUnitPlan::GetPlanNeighbour(map, adjacency);
        if (neighbour == nullptr)
            continue;
        const CCountryTag& controller = neighbour->GetController();
        // One hostile neighbour voids a province without victory points or a depot, whatever was
        // summed before it. The flag is needed because 0 is also the ordinary result for a
        // province with no threat.
        if (exposed && ai.IsHostile(owner, controller))
        {
            worthless = true;
            return 0.0f;
        }
        // This comes before the friend test, which would otherwise skip a friendly neighbour on
        // such a border. The 4000 stands in for its threat, so a lone fixed border yields 201.
        if (IsFixedBorder(owner, controller))
        {
            sum += 4000;
            ++count;
            continue;
        }
        if (owner.IsFriend(controller, true))
            continue;
        std::int64_t threat = ai.GetThreat(owner, controller.GetIndex());
        // Antagonism counts only in peacetime and for subscribed units. It is added before the
        // threshold, so threat 60 with antagonism 50 makes 110 and qualifies.
        if (!owner.IsAtWar() && IsAgentSubscribed(unit))
            threat += ai.GetAntagonism(owner, controller.GetIndex());
        // Neighbours below 100 stay out of both sum and count, so they do not dilute the average.
        if (threat >= 100)
        {
            sum += threat;
            ++count;
        }
    }
    if (count == 0)
        return 0.0f;
    return static_cast<float>(sum) / static_cast<float>(count) / 20.0f + static_cast<float>(count);
}

// Forts count only facing the first neighbour the plan counts as a front.
float GetFrontPart(const CMap& map, const CCountry& owner, const CProvince& province)
{
    const CMilitaryAIView& ai = GetMilitaryAIView();
    for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
    {
        const CProvince* neighbour = CUnitPlan::GetPlanNeighbour(map, adjacency);
        if (neighbour == nullptr)
            continue;
        const CCountryTag& controller = neighbour->GetController();
        // An enemy is a front at any threat. Antagonism is left out here, so a neighbour that
        // reaches 100 only through it in GetThreatPart gives the forts no value. Further fronts
        // add nothing: fort level 4 is worth 12 with one front or with three.
        if (!owner.IsFriend(controller, true) &&
            (ai.GetThreat(owner, controller.GetIndex()) >= 100 || ai.IsEnemy(owner, controller)))
            return static_cast<float>(3 * province.GetFortLevel());
    }
    return 0.0f;
}

// A missing building is level 0, and a fractional size is cut down, so 2.7 counts as 2.
int GetBuildingLevel(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetSize().GetTruncated() : 0;
}

float GetBasesPart(const CCountry& owner, const CProvince& province)
{
    std::int64_t bases = GetBuildingLevel(province.GetAirBaseBuilding());
    const std::int64_t naval = GetBuildingLevel(province.GetNavalBaseBuilding());
    if (naval > 0)
    {
        if (owner.GetTag() == FixedTag(SLOT_GER) || owner.GetTag() == FixedTag(SLOT_ITA))
        {
            // Up to 100 the value counts in full, and beyond that only a fifth of the excess is
            // added to 90. Level 5 gives 80; level 10 gives 130, which becomes 30 / 5 + 90 = 96.
            const std::int64_t value = 10 * naval + 30;
            bases += value <= 100 ? value : (value - 100) / 5 + 90;
        }
        else
            bases += naval;
    }
    // Bases of a small area cut off from the holder's capital count twice.
    const CCountry* controller = province.GetController().GetCountry();
    const CProvince* capital = controller != nullptr ? controller->GetActingCapitalLocation() : nullptr;
    const COwnerArea& area = province.GetOwnerArea();
    // A controller without a country or acting capital counts as cut off. Areas are compared by
    // identity, and 14 provinces still double while 15 do not. The doubling covers the naval bonus
    // above too, so 80 becomes 160.
    if ((capital == nullptr || &capital->GetOwnerArea() != &area) && area.GetProvinceCount() < 15)
        bases *= 2;
    return static_cast<float>(bases);
}

float GetVictoryPart(const CCountry& owner, const CProvince& province)
{
    const std::int64_t points = province.GetVictoryPoints();
    if (points <= 0)
        return 0.0f;
    const bool owned = province.GetOwner() == owner.GetTag();
    std::int64_t share = 0;
    const std::int64_t total = owner.GetProvinceVictoryPoints().GetRaw();
    // The total is a raw fixed-point number, so ONE cancels its scale and leaves a whole
    // percentage. Multiplying first keeps the integer division from losing it.
    if (owned && total > 0)
        share = points * 100 * CFixedPoint::ONE / total;
    const CCountry* provinceOwner = province.GetOwner().GetCountry();
    // Ownership is enough even under foreign control. A province held but not owned counts only if
    // its owner's government is not in exile.
    const bool held = province.GetController() == owner.GetTag() &&
                      (provinceOwner == nullptr || !provinceOwner->IsGovernmentInExile());
    if (!owned && !held)
        return 0.0f;
    // The percentage wins only for owners with few points: 5 of 10 points give max(20, 50) = 50,
    // while 10 of 50 give max(30, 20) = 30.
    return static_cast<float>(std::max(2 * points + 10, share));
}

float GetSupplyAndIndustryPart(const CProvince& province)
{
    float value = IsSupplyDepot(province) ? 100.0f : 0.0f;
    const CProvinceModifier& modifier = province.GetModifier();
    // The inner maximum keeps unrest from going below zero. With no unrest the industry term
    // vanishes, and raw values of 2000 industry and 5000 unrest give 2 * 5 = 10.
    const std::int32_t unrest = std::max(province.GetRevoltRisk().GetRaw(),
                                         std::max(0, modifier.GetValue(MODIFIER_MINIMUM_REVOLT_RISK).GetRaw()));
    value += static_cast<float>(modifier.GetValue(MODIFIER_IC).GetRaw()) / 1000.0f * static_cast<float>(unrest) /
             1000.0f;
    return value;
}

// A working naval base is worth 30 even when empty; naval units with five subunits in total raise
// that to 40. Other units based there are ignored.
float GetNavyPart(const CProvince& province)
{
    if (GetBuildingLevel(province.GetNavalBaseBuilding()) <= 0)
        return 0.0f;
    std::int64_t ships = 0;
    for (const CUnit* unit : province.GetNavalBase().GetUnits())
        if (unit->IsNaval())
            ships += unit->GetSubUnitCount();
    return static_cast<float>(30 + 2 * ships);
}
} // namespace

int CUnitPlan::GetProvinceValue(const CUnit& unit, const CProvince& province) const
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    const CMap* map = CMap::GetInstance();
    // The helpers dereference the template and take owner and map by reference, so these checks
    // must come first.
    if (owner == nullptr || map == nullptr || province.GetTemplate() == nullptr ||
        province.GetInfrastructure().GetRaw() < 200)
        return 0;
    bool worthless = false;
    float value = GetThreatPart(*map, *owner, unit, province, worthless);
    if (worthless)
        return 0;
    value += GetFrontPart(*map, *owner, province);
    if (const int coastal = province.GetCoastalFortLevel(); coastal > 0)
        value += static_cast<float>(5 * coastal + 5);
    value += GetBasesPart(*owner, province);
    value += GetVictoryPart(*owner, province);
    // The capital that counts is that of the unit's owner, whoever controls the province.
    if (province.GetProvinceID() == owner->GetActingCapital())
        value += 100.0f;
    if (province.GetStrategicResource().IsValid())
        value += 60.0f;
    value += GetSupplyAndIndustryPart(province);
    value += GetNavyPart(province);
    // Only the first objective naming the province counts, and a priority of 100 adds 25.
    const auto objective = std::find_if(m_Objectives.begin(), m_Objectives.end(), [&](const CObjective& entry) {
        return entry.GetProvince() == province.GetProvinceID();
    });
    if (objective != m_Objectives.end())
        value += static_cast<float>(objective->GetPriority()) * 0.25f;
    if (IsAgentSubscribed(unit))
        value += static_cast<float>(GetMilitaryAIView().GetDefendValue(province.GetController(), province));
    return static_cast<int>(value);
}
