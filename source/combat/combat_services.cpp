// The default answers of the battles' owners.

#include "combat/combat_services.h"

#include "combat/battle_report.h"
#include "gamestate/current_game_state.h"
#include "gamestate/strat_warfare_recorder.h"
#include "platform/waiting_step.h"
#include "units/subunit.h"
#include "units/unit.h"

namespace
{
// Gives battles a replaceable object to call for reports, unit removal, map display and war
// statistics. Battles reach it through GetCombatServices, which returns whatever SetCombatServices
// installed last, or the stateless default object below. The default methods pass each call on to
// the battle reports, the current game state or the strategic-warfare recorder. The game state and
// the statistics are looked up afresh on each call, and when the look-up finds nothing the call
// has no effect.
const CCombatServices DEFAULT_SERVICES;
// Never null: it starts at the default object and SetCombatServices replaces null with that
// object, so GetCombatServices can dereference it without a test.
const CCombatServices* g_Services = &DEFAULT_SERVICES;

CWaitingStep s_MarkerStep("battles: the land battle's status marker", "the battle status marker on the map",
                          EWaitingStepOwner::MAP);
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
    // Only a unit with no sub-units left is queued. One that still has some is ignored, so the
    // emptiness test is made here and not by the caller.
    if (state != nullptr && unit.GetSubUnits().empty())
        state->QueueUnitForRemoval(unit);
}

void CCombatServices::RecordPrideSunk(const CSubUnit& pride, const CSubUnit& shooter) const
{
    // The game state is given the two ships' names as text, not the ships themselves.
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->SetSunkPride(pride.GetName().GetString(), shooter.GetName().GetString());
}

void CCombatServices::UpdateStatusMarker(CCombat&) const
{
    s_MarkerStep.Reach();
}

// Without the in-game shell no battle is selected: there is no battle window
// to open, and no one orders a battle's units.
void CCombatServices::ShowCombatView(CCombat*) const {}

void CCombatServices::OrderUnit(CUnit&, CProvince&, int) const {}

void CCombatServices::RecordLandRound(const CCombat& battle) const
{
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordLandRound(battle);
}

void CCombatServices::RecordNavalEnd(const CCombat& battle) const
{
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordNavalBattle(battle);
}

void CCombatServices::RecordAirEnd(const CCombat& battle) const
{
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordAirBattle(battle);
}

void CCombatServices::RecordUnitLost(const CUnit& unit, const CCountryTag& enemy) const
{
    CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics();
    if (statistics == nullptr)
        return;
    const CStratWarfareRecorder recorder(*statistics);
    // Losses are booked per sub-unit, with the unit's owner as loser and the enemy as winner. The
    // call must come while the unit still holds its sub-units; an empty unit books nothing.
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        recorder.RecordUnitLoss(*subUnit, unit.GetOwner().GetIndex(), enemy.GetIndex());
}

void CCombatServices::RecordBombingEnd(const CCombatant& bombers) const
{
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordBombing(bombers);
}

void CCombatServices::RecordConvoyAttack(const CCountryTag& attacker, const CConvoy& convoy, int transportsSunk,
                                         const CCombatant* raid) const
{
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordConvoyAttack(attacker, convoy, transportsSunk, raid);
}

const CCombatServices& GetCombatServices()
{
    return *g_Services;
}

void SetCombatServices(const CCombatServices* services)
{
    // Only the address is kept. Whoever installs an object must install another, or null, before
    // destroying it, or the next GetCombatServices returns a dangling reference.
    g_Services = services != nullptr ? services : &DEFAULT_SERVICES;
}
