#pragma once
// Leaf conditions on single units, leaders and sub-units: units of the
// scope province in battle or under a leader, the province's days out of
// supply, a leader of the scope country by name, and a named sub-unit of
// the scope country that exists or fights.

#include "script/trigger.h"

#include <memory>
#include <string>

// "unit_in_battle": a unit of the province's owner in the province fights;
// the value is not read.
class CUnitInBattleTrigger final : public CTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "unit_has_leader": a unit in the province, whoever owns it, has a leader;
// the value is not read.
class CUnitHasLeaderTrigger final : public CTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "out_of_supply_days": the province has been cut off longer than the value.
class COutOfSupplyDaysTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "has_leader": the country has a leader of exactly that name.
class CHasLeaderTrigger final : public CStringTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "brigade_in_combat": the country's first sub-unit of the name fights.
class CBrigadeInCombatTrigger final : public CStringTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "brigade_exist": the country has a sub-unit of the name.
class CBrigadeExistsTrigger final : public CStringTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// The leaf of a unit, leader, brigade or supply keyword; null for another token.
std::unique_ptr<CTrigger> MakeUnitTrigger(int token);
