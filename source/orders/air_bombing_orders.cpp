// The bombing missions: their targets, values and flight.

#include "orders/air_bombing_orders.h"

#include "country/country.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <cstdint>

namespace
{

// Gives five bombing missions their eligibility tests, target values and flight step. Start and
// Execute both run the base order's step and FlyStrike, while ChooseTarget walks the order's own
// target list and returns one province or null. Values are raw fixed-point numbers held in 64
// bits, so modifiers, stocks and scaled counts can be added and compared directly. Three of the
// choosers differ just in the value they hand to ChooseMostValuable alongside the port strike,
// while strategic bombing has its own loop because it also weighs how many wings already target a
// province.
std::int64_t ModifierValue(const CProvince& province, int modifier)
{
    return province.GetModifier().GetValue(modifier).GetRaw();
}

bool HasBuilding(const CProvinceBuilding* building)
{
    return building != nullptr && building->GetSize().GetRaw() > 0;
}

bool HasInfrastructureBuilding(const CProvince& province)
{
    // The building is looked up by name, and a database without an "infra" entry simply makes the
    // test false for the province instead of failing.
    const CBuilding* infrastructure = CBuildingDataBase::GetInstance().FindByName("infra");
    return infrastructure != nullptr && HasBuilding(province.GetBuilding(infrastructure->GetIndex()));
}
} // namespace

bool CBombingOrder::HasStrategicAttack() const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr && unit->GetStatistics().GetStatistic(STAT_STRATEGIC_ATTACK).GetRaw() > 0;
}

bool CBombingOrder::IsValid() const
{
    const CProvince* target = GetTargetProvince();
    // The province the order is given for must be enemy land, although IsValidTarget also lets sea
    // provinces through when the target list is searched.
    return target != nullptr && IsLandProvince(*target) && IsOwnerAtWarWith(*target) && HasStrategicAttack();
}

void CBombingOrder::Start()
{
    CAirOrder::Start();
    FlyStrike(*this);
}

bool CBombingOrder::Execute()
{
    const CUnit* unit = GetUnit();
    // Without a unit or a base there is nothing to fly from or return to, so this must come before
    // FlyStrike and the base step.
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    FlyStrike(*this);
    return CAirOrder::Execute();
}

std::string CBombingOrder::GetStatusText() const
{
    return GetStandardStatus(GetShortKey(), "TYPE");
}

bool CBombingOrder::BombsBuilding(int modifier) const
{
    // Anti-air counts as a target for each mission kind, whichever building modifier the subclass
    // names.
    return modifier == GetBuildingModifier() || modifier == MODIFIER_LOCAL_ANTI_AIR;
}

bool CBombingOrder::IsValidTarget(const CProvince& province) const
{
    return IsOwnerAtWarWith(province) || !IsLandProvince(province);
}

// IsValidTarget is virtual, so a subclass's stricter test applies here before its value is
// computed. Returns null when the list is empty or nothing on it qualifies.
template <class TValue>
CProvince* CBombingOrder::ChooseMostValuable(TValue value)
{
    CProvince* result = nullptr;
    std::int64_t best = 0;
    for (CProvince* province : GetTargets())
    {
        if (!IsValidTarget(*province))
            continue;
        const std::int64_t candidate = value(*province);
        // The null test lets the first valid province win even with a value of 0. Later ones must
        // be strictly better, so values 5, 9, 9 give the second province and list order settles
        // ties.
        if (result == nullptr || candidate > best)
        {
            result = province;
            best = candidate;
        }
    }
    return result;
}

int CStrategicBombOrder::GetType() const
{
    return TOKEN_strategic_bomb;
}

int CStrategicBombOrder::GetBuildingModifier() const
{
    return MODIFIER_IC;
}

// Industry and resources against the guns; a province that the enemies of
// its controller already crowd with wings is left to them.
CProvince* CStrategicBombOrder::ChooseTarget()
{
    // The unit is used without a null check, so a caller must have one before asking for a target.
    const int ownWings = GetUnit()->GetSubUnitCount();
    CProvince* result = nullptr;
    std::int64_t best = 0;
    for (CProvince* province : GetTargets())
    {
        if (!IsValidTarget(*province))
            continue;
        const CGoodsPool& output = province->GetCurrentProduction();
        std::int64_t value = ModifierValue(*province, MODIFIER_IC);
        // Goods 3 to 6 are the same range that CutsOutput reports for this mission; change the two
        // together, or targets are valued for output the mission does not cut.
        for (int goods = 3; goods <= 6; ++goods)
            value += output.Get(goods).GetRaw();
        value = DivideByAntiAir(value, *province);
        // Provinces that cannot beat the best so far leave here, before their wings are counted.
        // Equal values keep the earlier province.
        if (result != nullptr && best >= value)
            continue;
        const CCountry* controller = province->GetController().GetCountry();
        if (controller != nullptr && !controller->GetCurrentAtWarWith().empty())
        {
            const int wings = CountWingsTargeting(*province);
            // A province with no wings on it passes whatever the unit's size. Otherwise the total
            // may reach 3: 1 there plus 2 own is accepted, 2 plus 2 is skipped, and the previous
            // best stays.
            if (wings > 0 && wings + ownWings > 3)
                continue;
        }
        result = province;
        best = value;
    }
    return result;
}

int CBombLogisiticsOrder::GetType() const
{
    return TOKEN_logistical_strike;
}

int CBombLogisiticsOrder::GetBuildingModifier() const
{
    return MODIFIER_INFRASTRUCTURE;
}

bool CBombLogisiticsOrder::IsValidTarget(const CProvince& province) const
{
    if (!CBombingOrder::IsValidTarget(province))
        return false;
    const CGoodsPool& stock = province.GetPool();
    // Either of the stocks that DestroysStock names, or a standing infrastructure building, is
    // enough to make the province worth a strike.
    return stock.Get(0).GetRaw() != 0 || stock.Get(1).GetRaw() != 0 || HasInfrastructureBuilding(province);
}

CProvince* CBombLogisiticsOrder::ChooseTarget()
{
    return ChooseMostValuable([](const CProvince& province) {
        return DivideByAntiAir(std::int64_t{province.GetPool().Get(0).GetRaw()} +
                                   ModifierValue(province, MODIFIER_INFRASTRUCTURE),
                               province);
    });
}

int CBombRunwayOrder::GetType() const
{
    return TOKEN_runway_cratering;
}

int CBombRunwayOrder::GetBuildingModifier() const
{
    return MODIFIER_AIR_CAPACITY;
}

bool CBombRunwayOrder::IsValidForArea(std::vector<CProvince*> area) const
{
    if (!HasStrategicAttack())
        return false;
    // One enemy province with a built air base makes the whole area valid; null entries are passed
    // over and an empty area is refused.
    for (const CProvince* province : area)
        if (province != nullptr && HasBuilding(province->GetAirBaseBuilding()) && IsOwnerAtWarWith(*province))
            return true;
    return false;
}

bool CBombRunwayOrder::IsValidTarget(const CProvince& province) const
{
    return CBombingOrder::IsValidTarget(province) && HasBuilding(province.GetAirBaseBuilding());
}

CProvince* CBombRunwayOrder::ChooseTarget()
{
    return ChooseMostValuable([](const CProvince& province) {
        // The count of based units is scaled by RAW_ONE to put it on the raw scale before the
        // division. An air base with no units scores 0 but can still be chosen if it comes first.
        return DivideByAntiAir(std::int64_t{province.GetAirBase().GetUnits().GetSize()} * RAW_ONE, province);
    });
}

int CBombInstallationOrder::GetType() const
{
    return TOKEN_installation_strike;
}

int CBombInstallationOrder::GetBuildingModifier() const
{
    return MODIFIER_RADAR_LEVEL;
}

CProvince* CBombInstallationOrder::ChooseTarget()
{
    return ChooseMostValuable([](const CProvince& province) {
        return DivideByAntiAir(ModifierValue(province, MODIFIER_RADAR_LEVEL), province);
    });
}

int CPortStrikeOrder::GetType() const
{
    return TOKEN_port_strike;
}

int CPortStrikeOrder::GetBuildingModifier() const
{
    return MODIFIER_NAVAL_CAPACITY;
}

bool CPortStrikeOrder::IsValid() const
{
    const CProvince* target = GetTargetProvince();
    // Replaces the shared test and asks for neither war nor strategic attack; the war test is made
    // per province in IsValidTarget.
    return target != nullptr && IsLandProvince(*target);
}

bool CPortStrikeOrder::IsValidForArea(std::vector<CProvince*> area) const
{
    for (const CProvince* province : area)
        if (province != nullptr && HasBuilding(province->GetNavalBaseBuilding()) && IsOwnerAtWarWith(*province))
            return true;
    return false;
}

bool CPortStrikeOrder::IsValidTarget(const CProvince& province) const
{
    // Unlike the shared gate, this does not admit a sea province merely because it is sea.
    return IsOwnerAtWarWith(province);
}

bool CPortStrikeOrder::Execute()
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    // The list is searched just when no target is chosen yet. A strike under way therefore
    // continues even if the rest of the list has stopped qualifying, while an idle one with no
    // valid province, or an empty list, returns false.
    if (GetCurrentTarget() == nullptr)
    {
        bool any = false;
        for (const CProvince* province : GetTargets())
            any = any || IsValidTarget(*province);
        if (!any)
            return false;
    }
    return CBombingOrder::Execute();
}

// The fleets in port and the port's capacity, undivided by the guns.
CProvince* CPortStrikeOrder::ChooseTarget()
{
    return ChooseMostValuable([this](const CProvince& province) {
        if (!IsOwnerAtWarWith(province))
            return std::int64_t{0};
        std::int64_t value = ModifierValue(province, MODIFIER_NAVAL_CAPACITY);
        for (const CUnit* unit : province.GetUnits())
            if (unit->IsNaval())
                value += std::int64_t{unit->GetSubUnitCount()} * RAW_ONE;
        return value;
    });
}
