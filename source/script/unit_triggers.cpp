// Unit, leader, brigade and supply conditions.

#include "script/unit_triggers.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_list.h"

namespace
{
// The province of the scope's id; id 0 (no province) is examined as it
// stands, which the map holds no province under.
const CProvince* ScopeProvinceAsIs(const CEventScope& scope)
{
    // Without a loaded map the result is null, and both callers turn null into false, so
    // conditions asked before the map exists simply fail.
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(scope.GetProvince()) : nullptr;
}

// The country's first sub-unit of the name, in the order of its unit list;
// null without one, and for a scope without a country.
const CSubUnit* FindNamedSubUnit(const CEventScope& scope, const std::string& name)
{
    // Index 0 is the null country. It is turned away before GetScopeCountry is asked, so a scope
    // without a country finds no sub-unit whatever that lookup would return.
    if (scope.GetCountry().GetIndex() == 0)
        return nullptr;
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr)
        return nullptr;
    // Units come in list order, then sub-units within each unit, and the first match ends the
    // search. With two sub-units of one name, the later one is never looked at.
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // The unit goes on owning the sub-unit through its unique_ptr. The raw pointer handed
            // back is borrowed, good for the check at hand and not for keeping.
            if (subUnit->GetName() == name)
                return subUnit.get();
        }
    }
    return nullptr;
}
} // namespace

bool CUnitInBattleTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = ScopeProvinceAsIs(scope);
    if (province == nullptr)
        return false;
    // The owner counts here, not whoever controls the province.
    const int owner = province->GetOwner().GetIndex();
    for (const CUnit* unit : province->GetUnits())
    {
        // Both tests must hold for the same unit. With owner 5, a fighting unit of country 7
        // beside an idle unit of country 5 gives false.
        if (unit->IsInCombat() && unit->GetOwner().GetIndex() == owner)
            return true;
    }
    return false;
}

std::string CUnitInBattleTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // IsTrue knows nothing of negation. The flag picks between the two texts here, the plain key
    // first and the negated one second.
    return KeyOnlyText(ChooseTriggerKey(negated, "HAVE_UNITS_IN_BATTLE", "HAVE_NO_UNITS_IN_BATTLE"));
}

bool CUnitHasLeaderTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = ScopeProvinceAsIs(scope);
    if (province == nullptr)
        return false;
    for (const CUnit* unit : province->GetUnits())
    {
        // One led unit is enough. No owner is compared, unlike in CUnitInBattleTrigger, so a
        // foreign unit's leader counts too.
        if (unit->GetLeader().IsValid())
            return true;
    }
    return false;
}

std::string CUnitHasLeaderTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseTriggerKey(negated, "HAVE_A_UNITS_WITH_A_LEADER", "HAVE_NO_UNITS_WITH_A_LEADER"));
}

bool COutOfSupplyDaysTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeProvince(scope);
    // The comparison is strict: with a value of 5, five days out of supply give false and six give
    // true. A scope without a province is false as well.
    return province != nullptr && province->GetOutOfSupplyDays() > GetValue();
}

std::string COutOfSupplyDaysTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // The value stands between two colour codes. The hex escape in each stops at its letter
    // because Y and W are not hex digits; a letter from A to F there would be read as part of the
    // escape.
    return GetLocalisedText(ChooseTriggerKey(negated, "OUT_OF_SUPPLY_DAYS_MORE", "OUT_OF_SUPPLY_DAYS_LESS")) +
           "\xA7Y" + std::to_string(GetValue()) + "\xA7W " + GetLocalisedText("DAYS") + "\n";
}

bool CHasLeaderTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr)
        return false;
    // The list may hold null entries, so the pointer is tested before the name is read. Leaders
    // sharing a name make no difference, as one match settles it.
    for (const CLeader* leader : country->GetLeaders())
    {
        if (leader != nullptr && leader->GetName() == GetValue())
            return true;
    }
    return false;
}

std::string CHasLeaderTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_THE_LEADER", "HAVE_NOT_THE_LEADER"), GetValue());
}

bool CBrigadeInCombatTrigger::IsTrue(const CEventScope& scope) const
{
    const CSubUnit* subUnit = FindNamedSubUnit(scope, GetValue());
    // The sub-unit is asked for its unit, which may be null, and combat is a state of that unit.
    // If the first bearer of the name is idle, the answer is false even while a namesake fights.
    return subUnit != nullptr && subUnit->GetUnit() != nullptr && subUnit->GetUnit()->IsInCombat();
}

std::string CBrigadeInCombatTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "BRIGADE_IN_COMBAT", "BRIGADE_NOT_IN_COMBAT"), GetValue());
}

bool CBrigadeExistsTrigger::IsTrue(const CEventScope& scope) const
{
    // This is the same lookup as in CBrigadeInCombatTrigger, so whenever that condition is true
    // for a name and scope, this one is true too.
    return FindNamedSubUnit(scope, GetValue()) != nullptr;
}

std::string CBrigadeExistsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "BRIGADE_EXISTS", "BRIGADE_NOT_EXISTS"), GetValue());
}

std::unique_ptr<CTrigger> MakeUnitTrigger(int token)
{
    // The token alone picks the class. The leaf comes back without its value, which has to be read
    // into it before IsTrue or GetDescription means anything for the kinds that use one.
    switch (token)
    {
    case TOKEN_unit_in_battle: return std::make_unique<CUnitInBattleTrigger>();
    case TOKEN_unit_has_leader: return std::make_unique<CUnitHasLeaderTrigger>();
    case TOKEN_out_of_supply_days: return std::make_unique<COutOfSupplyDaysTrigger>();
    case TOKEN_has_leader: return std::make_unique<CHasLeaderTrigger>();
    case TOKEN_brigade_in_combat: return std::make_unique<CBrigadeInCombatTrigger>();
    case TOKEN_brigade_exist: return std::make_unique<CBrigadeExistsTrigger>();
    default: return nullptr;
    }
}
