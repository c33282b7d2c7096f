// The default answers of the battles' owners.

#include "combat/combat_services.h"

#include "combat/battle_report.h"
#include "gamestate/current_game_state.h"
#include "units/subunit.h"
#include "units/unit.h"

namespace
{
const CCombatServices DEFAULT_SERVICES;
const CCombatServices* g_Services = &DEFAULT_SERVICES;
} // namespace

CCombatServices::~CCombatServices() = default;

void CCombatServices::ReportStart(CCombat& battle) const
{
    ReportBattleStart(battle);
}

void CCombatServices::ReportEnd(CCombat& battle, bool attackerLost) const
{
    ReportBattleEnd(battle, attackerLost);
}

void CCombatServices::DestroyUnit(CUnit& unit) const
{
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->DestroyUnit(unit, false, true);
}

void CCombatServices::QueueUnitForValidation(CUnit& unit) const
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state != nullptr && unit.GetSubUnits().empty())
        state->QueueUnitForRemoval(unit);
}

void CCombatServices::RecordPrideSunk(const CSubUnit& pride, const CSubUnit& shooter) const
{
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->SetSunkPride(pride.GetName().GetString(), shooter.GetName().GetString());
}

const CCombatServices& GetCombatServices()
{
    return *g_Services;
}

void SetCombatServices(const CCombatServices* services)
{
    g_Services = services != nullptr ? services : &DEFAULT_SERVICES;
}
