// The inert unit owners and the installed ones.

#include "units/unit_owners.h"

#include "ai/ai_events.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit_reactions.h"
#include "country/country.h"
#include "platform/waiting_step.h"
#include "units/unit.h"

#include <atomic>

namespace
{
const CUnitOwners s_InertOwners;
std::atomic<const CUnitOwners*> s_InstalledOwners{&s_InertOwners};

// Without the game's owners installed (a bare test) the rules' commands,
// relocations and raids go nowhere.
CWaitingStep s_MoveStep("unit owners: the rules' move command", "the game's unit owners");
CWaitingStep s_DisbandStep("unit owners: the rules' disband command", "the game's unit owners");
CWaitingStep s_RelocationStep("unit owners: relocation of a shattered unit", "the game's unit owners");
CWaitingStep s_RaidStep("unit owners: convoy raid battle", "the combat manager");
// The war-loss statistics are not kept yet.
CWaitingStep s_LossStep("unit owners: record a sub-unit's loss", "the war-loss statistics");
CWaitingStep s_CarriedLossStep("unit owners: record a carried sub-unit's loss", "the war-loss statistics");
CWaitingStep s_AttritionStep("unit owners: record attrition", "the war-loss statistics");
} // namespace

CUnitOwners::~CUnitOwners() = default;

void CUnitOwners::PostMove(CUnit&, CProvince&) const
{
    s_MoveStep.Reach();
}

void CUnitOwners::PostDisband(CUnit&) const
{
    s_DisbandStep.Reach();
}

void CUnitOwners::RelocateUnit(CUnit&) const
{
    s_RelocationStep.Reach();
}

bool CUnitOwners::FightConvoyRaid(CUnit&, CConvoy&, CFixedPoint) const
{
    s_RaidStep.Reach();
    return false;
}

void CUnitOwners::RecordLoss(const CSubUnit&, int, int) const
{
    s_LossStep.Reach();
}

void CUnitOwners::RecordCarriedLoss(const CSubUnit&, const CCombatant&) const
{
    s_CarriedLossStep.Reach();
}

void CUnitOwners::RecordAttrition(const CSubUnit&, CFixedPoint) const
{
    s_AttritionStep.Reach();
}

void CUnitOwners::RefreshTheatres(CCountry& country) const
{
    // An edit is kept as made: the theatres are marked and their fronts and
    // headquarters follow, but no province moves.
    country.GetAIStrategy().RefreshTheatres(false);
}

bool CUnitOwners::HasAIAgent(const CUnit& unit) const
{
    return unit.GetAIAgent() != nullptr;
}

void CUnitOwners::ReleaseAIAgent(CUnit& unit) const
{
    ReleaseAIUnit(unit);
}

void CUnitOwners::ReplanUnit(CUnit& unit, bool theatreStep) const
{
    ReplanAIUnitPlan(unit, theatreStep);
}

void CUnitOwners::NotifyUnitCreated(CUnit& unit) const
{
    RaiseAIUnitCreated(unit);
}

void CUnitOwners::NotifyUnitDestroyed(CUnit& unit) const
{
    RaiseAIUnitRemoved(unit);
}

void CUnitOwners::NotifyArmyArrived(CUnit& unit, CProvince&) const
{
    RaiseAIArmyArrived(unit);
}

void CUnitOwners::NotifyFleetArrived(CUnit& unit, CProvince&) const
{
    RaiseAIFleetArrived(unit);
}

void CUnitOwners::AlertInvasion(CProvince& province) const
{
    RaiseAIInvasionAlert(province);
}

void CUnitOwners::NotifyArmyEmbarked(CArmy& army) const
{
    RaiseAIArmyEmbarked(army);
}

void CUnitOwners::NotifyArmyDisembarking(CArmy& army, CProvince& province) const
{
    RaiseAIArmyDisembarking(army, province);
}

const CUnitOwners& GetUnitOwners()
{
    return *s_InstalledOwners.load();
}

bool AreUnitOwnersInert()
{
    return s_InstalledOwners.load() == &s_InertOwners;
}

void SetUnitOwners(const CUnitOwners* owners)
{
    s_InstalledOwners.store(owners != nullptr ? owners : &s_InertOwners);
}

bool CUnitOwners::HasUpgradeConstructions(const CUnit& unit) const
{
    return unit.HasUpgradeConstructions();
}
