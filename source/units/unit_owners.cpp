// The inert unit owners and the installed ones.

#include "units/unit_owners.h"

#include "ai/ai_events.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit_reactions.h"
#include "country/country.h"
#include "platform/log.h"
#include "units/unit.h"

#include <atomic>

namespace
{
const CUnitOwners s_InertOwners;
std::atomic<const CUnitOwners*> s_InstalledOwners{&s_InertOwners};
std::atomic<bool> s_CommandsLogged{false};
std::atomic<bool> s_RelocationLogged{false};
std::atomic<bool> s_RaidLogged{false};

// The move and disband commands are not registered yet: the first post says
// so once, the rest are dropped quietly.
void LogMissingCommand(const char* name)
{
    if (!s_CommandsLogged.exchange(true))
        LOG(LOG_CATEGORY_GAME) << "Unit commands are not registered: the rules' " << name
                               << " and any later ones are dropped" << std::endl;
}
} // namespace

CUnitOwners::~CUnitOwners() = default;

void CUnitOwners::PostMove(CUnit&, CProvince&) const
{
    LogMissingCommand("move");
}

void CUnitOwners::PostDisband(CUnit&) const
{
    LogMissingCommand("disband");
}

void CUnitOwners::RelocateUnit(CUnit&) const
{
    if (!s_RelocationLogged.exchange(true))
        LOG(LOG_CATEGORY_GAME) << "Shattered units are not relocated yet: they stay where they stand" << std::endl;
}

bool CUnitOwners::FightConvoyRaid(CUnit&, CConvoy&, CFixedPoint) const
{
    if (!s_RaidLogged.exchange(true))
        LOG(LOG_CATEGORY_GAME) << "Convoy raids are not fought yet: a raid that beats its convoy does nothing"
                               << std::endl;
    return false;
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
