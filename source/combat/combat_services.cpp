// The default answers of the battles' owners.

#include "combat/combat_services.h"

#include "combat/battle_report.h"
#include "gamestate/current_game_state.h"
#include "platform/waiting_step.h"
#include "units/subunit.h"
#include "units/unit.h"

namespace
{
const CCombatServices DEFAULT_SERVICES;
const CCombatServices* g_Services = &DEFAULT_SERVICES;

CWaitingStep s_MarkerStep("battles: the land battle's status marker", "the battle status marker on the map");
CWaitingStep s_ViewStep("battles: the battle window", "the battle window");
CWaitingStep s_OrderStep("battles: the battle window's orders to the player's units", "the battle window");
CWaitingStep s_LandRoundStep("battles: record a land round", "the war-loss statistics");
CWaitingStep s_NavalEndStep("battles: record a naval battle's end", "the war-loss statistics");
CWaitingStep s_AirEndStep("battles: record an air battle's end", "the war-loss statistics");
CWaitingStep s_UnitLostStep("battles: record a unit lost in a retreat", "the war-loss statistics");
CWaitingStep s_BombingEndStep("battles: record a bombing's end", "the war-loss statistics");
CWaitingStep s_ConvoyAttackStep("battles: record a convoy attack", "the war-loss statistics");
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

void CCombatServices::UpdateStatusMarker(CCombat&) const
{
    s_MarkerStep.Reach();
}

void CCombatServices::ShowCombatView(CCombat*) const
{
    s_ViewStep.Reach();
}

void CCombatServices::OrderUnit(CUnit&, CProvince&, int) const
{
    s_OrderStep.Reach();
}

void CCombatServices::RecordLandRound(const CCombat&) const
{
    s_LandRoundStep.Reach();
}

void CCombatServices::RecordNavalEnd(const CCombat&) const
{
    s_NavalEndStep.Reach();
}

void CCombatServices::RecordAirEnd(const CCombat&) const
{
    s_AirEndStep.Reach();
}

void CCombatServices::RecordUnitLost(const CUnit&, const CCountryTag&) const
{
    s_UnitLostStep.Reach();
}

void CCombatServices::RecordBombingEnd(const CCombatant&) const
{
    s_BombingEndStep.Reach();
}

void CCombatServices::RecordConvoyAttack(const CCountryTag&, const CConvoy&, int) const
{
    s_ConvoyAttackStep.Reach();
}

const CCombatServices& GetCombatServices()
{
    return *g_Services;
}

void SetCombatServices(const CCombatServices* services)
{
    g_Services = services != nullptr ? services : &DEFAULT_SERVICES;
}
