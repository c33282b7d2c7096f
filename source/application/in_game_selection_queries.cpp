// What the multi-unit panel's buttons and tooltips ask of the selection: the
// selected units, their transports, their flags and the units a new
// headquarters or a detachment would take.

#include "application/in_game_idler.h"

#include "application/selected_unit_panels.h"
#include "country/country.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "unitcommands/upgrade_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>

namespace
{
// Both the type tag and the cast have to agree before a unit counts as an army. Null gives null,
// so callers test the result alone.
CArmy* AsArmy(CUnit* unit)
{
    return unit != nullptr && unit->GetSelectableType() == CSelectable::TYPE_ARMY ? dynamic_cast<CArmy*>(unit)
                                                                                  : nullptr;
}

// A province without the building passes null and counts as having no base. The size is
// fixed-point, so a base at 0.5 fails and one at exactly 1 passes.
bool HasBase(const CProvinceBuilding* base)
{
    return base != nullptr && base->GetSize() >= CFixedPoint(1);
}

int GetCarriedWeight(const CUnit& transport)
{
    // A unit that is no carrier fails the cast and weighs nothing aboard, which lets HasRoom be
    // asked of any unit in a province.
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&transport);
    std::int64_t load = 0;
    if (carrier != nullptr)
        for (const CArmy* aboard : carrier->GetCarriedUnits())
            load += aboard->GetTransportWeight();
    return static_cast<int>(std::min<std::int64_t>(load, INT32_MAX));
}

// The armies of a selection that could board together: more than one, all
// armies, in one land province, none fighting. Null otherwise.
CProvince* FindCommonBoardingProvince(const std::vector<CUnit*>& units, std::int64_t& weight)
{
    // The sum grows while the units are still being checked, so after a null return it may hold
    // part of the selection. Read it only when a province comes back.
    weight = 0;
    if (units.size() < 2)
        return nullptr;
    CProvince* province = units.front()->GetLocation();
    if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
        return nullptr;
    for (CUnit* unit : units)
    {
        if (AsArmy(unit) == nullptr || unit->GetLocation() != province || unit->IsInCombat())
            return nullptr;
        weight += unit->GetTransportWeight();
    }
    return province;
}

bool HasRoom(const CUnit& transport, std::int64_t weight)
{
    // The sum is done in 64 bits so that a large load cannot wrap. With a capability of 10 and 4
    // aboard, a weight of 6 fits exactly and 7 does not.
    return std::int64_t{transport.GetTransportCapability()} >= GetCarriedWeight(transport) + weight;
}
} // namespace

// Keeps the order of the selection and drops objects that are not units, so the result can be
// shorter than GetSelectionCount.
std::vector<CUnit*> CInGameIdler::GetSelectedUnits() const
{
    std::vector<CUnit*> units;
    for (CSelectable* object : m_Selection)
        if (CSelectable::IsUnitType(object->GetSelectableType()))
            if (auto* unit = dynamic_cast<CUnit*>(object))
                units.push_back(unit);
    return units;
}

// Found units are appended to the list, which is not emptied first. An army is counted once
// however many of the requested carriers it has.
int CInGameIdler::CountCarriedSelection(std::vector<CUnit*>* list, bool byAir, bool byFleet) const
{
    int count = 0;
    for (CUnit* unit : GetSelectedUnits())
    {
        const CArmy* army = AsArmy(unit);
        if (army == nullptr || !((byAir && army->GetCarryingAir() != nullptr) ||
                                 (byFleet && army->GetCarryingNavy() != nullptr)))
            continue;
        ++count;
        if (list != nullptr)
            list->push_back(unit);
    }
    return count;
}

// The first unit of the armies' province that passes the test and has room
// for all of them, when the province has a base of at least size 1.
CUnit* CInGameIdler::FindTransportForSelection(bool naval) const
{
    const std::vector<CUnit*> units = GetSelectedUnits();
    // A selection that also holds something other than units is refused here: two armies and one
    // other object give 2 against 3.
    if (units.size() != static_cast<std::size_t>(GetSelectionCount()))
        return nullptr;
    std::int64_t weight = 0;
    CProvince* province = FindCommonBoardingProvince(units, weight);
    if (province == nullptr || !HasBase(naval ? province->GetNavalBaseBuilding() : province->GetAirBaseBuilding()))
        return nullptr;
    // The dereference relies on the province found above: it is non-null only when there are at
    // least two units and each of them is an army.
    const CArmy& last = *AsArmy(units.back());
    for (CUnit* unit : province->GetUnits())
    {
        if (!HasRoom(*unit, weight))
            continue;
        if (const auto* fleet = dynamic_cast<const CNavy*>(unit); naval && fleet != nullptr && fleet->CanLoadArmy(last))
            return unit;
        // Aircraft must also stand at their base, a condition the fleet branch does not set.
        if (const auto* air = dynamic_cast<const CAir*>(unit);
            !naval && air != nullptr && air->IsAtBase() && air->CanParadropArmy(last))
            return unit;
    }
    return nullptr;
}

CUnit* CInGameIdler::FindFleetForSelection() const
{
    return FindTransportForSelection(true);
}

CUnit* CInGameIdler::FindAirTransportForSelection() const
{
    return FindTransportForSelection(false);
}

// Armies count wherever they stand, so the load can be shown even when no common transport exists.
// The sum is clamped at both ends of the int range.
int CInGameIdler::GetSelectedTransportWeight() const
{
    std::int64_t weight = 0;
    for (CUnit* unit : GetSelectedUnits())
        if (AsArmy(unit) != nullptr)
            weight += unit->GetTransportWeight();
    return static_cast<int>(std::clamp<std::int64_t>(weight, INT32_MIN, INT32_MAX));
}

// The counters are added to, not reset, so callers must start them at zero. A null counter is
// skipped, and one unit may raise several; the return value is the number of units looked at.
int CInGameIdler::CountSelectionFlags(int* prioritised, int* reinforced, int* upgraded) const
{
    int count = 0;
    for (const CUnit* unit : GetSelectedUnits())
    {
        ++count;
        if (prioritised != nullptr && unit->IsPrioritised())
            ++*prioritised;
        if (reinforced != nullptr && unit->CanReinforce())
            ++*reinforced;
        if (upgraded != nullptr && unit->CanUpgrade())
            ++*upgraded;
    }
    return count;
}

int CInGameIdler::CountDetachableSelection(std::vector<CUnit*>* list) const
{
    int count = 0;
    for (CUnit* unit : GetSelectedUnits())
        if (unit->GetLevel() > LEVEL_THEATRE)
        {
            ++count;
            if (list != nullptr)
                list->push_back(unit);
        }
    return count;
}

int CInGameIdler::CollectHigherCommandUnits(std::vector<CUnit*>* list) const
{
    // Gathered apart from the caller's list, so that a refusal further down leaves that list
    // untouched.
    std::vector<CUnit*> collected;
    const CUnit* lowest = nullptr;
    int lowestLevel = 8;
    for (CUnit* unit : GetSelectedUnits())
    {
        if (unit->GetLevel() <= LEVEL_THEATRE)
            continue;
        collected.push_back(unit);
        // The strict comparison keeps the first of equals: of accepted units at levels 5, 4 and 4,
        // the first 4 is the lowest.
        if (unit->GetLevel() < lowestLevel)
        {
            lowestLevel = unit->GetLevel();
            lowest = unit;
        }
    }
    // The lowest-level unit speaks for the whole group: if its parent's parent refuses it, nothing
    // is collected and 0 is returned. Without a parent or grandparent the question is not asked.
    if (lowest != nullptr && lowest->GetParent() != nullptr)
        if (const CUnit* upper = lowest->GetParent()->GetParent(); upper != nullptr && !upper->CanAttachChild(*lowest, false))
            collected.clear();
    if (list != nullptr)
        list->insert(list->end(), collected.begin(), collected.end());
    return static_cast<int>(collected.size());
}

int CInGameIdler::CountUpgradableRegiments(std::vector<int>* types) const
{
    const CCountry* player = GetPlayerTag().GetCountry();
    if (player == nullptr)
        return 0;
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    int marked = 0;
    for (const CUnit* unit : GetSelectedUnits())
        for (const std::unique_ptr<CSubUnit>& regiment : unit->GetSubUnits())
        {
            if (unit->GetOwner() != player->GetTag() ||
                !CUpgradeRegimentCommand::StandsWhereItMayUpgrade(*regiment, *player))
                continue;
            // Marks the regiment once however many targets it has, while the loop runs on to
            // gather further types. A regiment with two buildable targets adds 1 to the count and
            // up to two entries to the list.
            bool counted = false;
            for (int target : database.GetUpgradeTargets(regiment->GetType().GetIndex()))
            {
                // The range test must come first, as the index is then used to fetch the
                // definition.
                if (target < 0 || target >= database.GetTypeCount() ||
                    player->CountMaxUnitsStillBuildable(database.GetByIndex(target)) < 1)
                    continue;
                counted = true;
                if (types != nullptr && std::find(types->begin(), types->end(), target) == types->end())
                    types->push_back(target);
            }
            marked += counted;
        }
    return marked;
}

// Hidden views and a hidden single-unit panel are passed over, so an element of a closed panel
// finds no unit there.
CUnit* CInGameIdler::FindUnitOfElement(const CGuiObject* element) const
{
    if (element == nullptr || m_UnitPanels == nullptr)
        return nullptr;
    for (const auto& view : m_UnitPanels->GetViews())
        if (view->IsShown() && view->ContainsElement(element))
            return view->GetUnit();
    CSingleUnitPanel& single = m_UnitPanels->GetSingleUnitPanel();
    return single.IsShown() && single.OwnsElement(element) ? single.GetUnit() : nullptr;
}
