// The inert unit owners and the installed ones.

#include "units/unit_owners.h"

#include "ai/ai_events.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit_reactions.h"
#include "country/country.h"
#include "units/unit.h"

#include <atomic>

namespace
{
const CUnitOwners s_InertOwners;
std::atomic<const CUnitOwners*> s_InstalledOwners{&s_InertOwners};
} // namespace

CUnitOwners::~CUnitOwners() = default;

// A game installs its owners as it is taken up (the program and the
// headless driver alike); without them (a bare test) the rules' commands,
// relocations and raids go nowhere and no loss is booked.
void CUnitOwners::PostMove(CUnit&, CProvince&) const {}

void CUnitOwners::PostDisband(CUnit&) const {}

void CUnitOwners::RelocateUnit(CUnit&) const {}

bool CUnitOwners::FightConvoyRaid(CUnit&, CConvoy&, CFixedPoint) const
{
    return false;
}

void CUnitOwners::RecordLoss(const CSubUnit&, int, int) const {}

void CUnitOwners::RecordCarriedLoss(const CSubUnit&, const CCombatant&) const {}

void CUnitOwners::RecordAttrition(const CSubUnit&, CFixedPoint) const {}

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

void CUnitOwners::DropOwnAIAgent(CUnit& unit) const
{
    DropOwnAIUnitAgent(unit);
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
