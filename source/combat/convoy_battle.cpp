// The convoy raid's battle, fought on the spot, and the queue that holds the
// raids found during the units' hourly step until it is over.

#include "combat/convoy_battle.h"

#include "combat/combat.h"
#include "combat/combat_history.h"
#include "combat/combat_kinds.h"
#include "combat/combat_services.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "country/convoy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/strategic_warfare.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "persistence/id_registry.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <tuple>
#include <vector>

namespace
{
constexpr int ROUNDS = 5;
constexpr int EXPERIENCE_ROUNDS = 3;
// Two ships sunk per 100 strength points lost.
constexpr std::int64_t SHIPS_PER_LOSS = 2000;
constexpr std::int64_t LOSS_PER_SHIPS = 100000;
// A part of a transport above this counts as a whole one.
constexpr std::int64_t LEAST_TRANSPORT_SHARE = 300;

std::int64_t Sunk(std::int64_t lost)
{
    return std::max<std::int64_t>(lost, 0) * SHIPS_PER_LOSS / RAW_ONE * RAW_ONE / LOSS_PER_SHIPS;
}

int Nearest(std::int64_t raw)
{
    return static_cast<int>((raw + RAW_ONE / 2) / RAW_ONE);
}

// Every ship of the stand-in fleet leaves it and is deleted: the convoy's
// ships are counts, not ships of the game.
void DeleteShips(CUnit& fleet)
{
    while (!fleet.GetSubUnits().empty())
        fleet.RemoveSubUnit(*fleet.GetSubUnits().back());
}

// The stand-in fleet leaves the game through its owner's unit list and the
// game state's removal, the owner losing no officers; without an owner it
// only leaves its province.
void RemoveFleet(std::unique_ptr<CNavy> fleet, CCountry* owner)
{
    DeleteShips(*fleet);
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (owner != nullptr && state != nullptr)
    {
        CUnit& listed = owner->GetUnits().Add(std::move(fleet));
        state->DestroyUnit(listed, true, true);
        return;
    }
    if (CProvince* location = fleet->GetLocation())
        location->RemoveUnit(*fleet, false);
}
} // namespace

bool FightConvoyBattle(CUnit& raider, CConvoy& convoy, CFixedPoint damage, CCombatHistory& history)
{
    CProvince* province = raider.GetLocation();
    if (province == nullptr || raider.GetSubUnits().empty())
        return false;
    std::unique_ptr<CNavy> fleet = CNavy::CreateConvoyFleet(
        convoy.GetOwner(), static_cast<int>(convoy.GetRoute().size()), convoy.GetEscorts(), convoy.GetTransports());
    if (fleet->GetSubUnits().empty())
        return false;
    const COrvDate now = GetUnitServices().GetDate();

    // The strength the convoy's escorts and transports can lose: a ship sunk
    // in a round leaves the fleet, and its whole strength counts as lost.
    std::int64_t escortStrength = 0;
    std::int64_t transportStrength = 0;
    bool escorted = false;
    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    {
        const std::int64_t most = ship->GetMaxStrength(false, false).GetRaw();
        if (ship->GetType().IsTransport())
            transportStrength += most;
        else
        {
            escortStrength += most;
            escorted = true;
        }
    }

    fleet->SetLocation(province);
    CUnitBattles& lists = CUnitBattles::GetInstance();
    // An air raider's own bombing steps aside while the convoy battle is its bombing.
    CCombat* aside = lists.GetBombing(raider);
    if (aside != nullptr)
        lists.RemoveCombat(raider, *aside);

    std::unique_ptr<CCombat> battle = CreateCombat(raider.IsNaval() ? CCombat::KIND_NAVAL : CCombat::KIND_NAVAL_BOMBING);
    battle->SetResolvedAtOnce(true);
    battle->SetLocation(province);
    battle->GetAttacker().AddUnit(raider);
    battle->GetDefender().AddUnit(*fleet);
    battle->Begin();
    // Both sides start at the closest position a naval battle gives.
    for (CCombatant* side : {&battle->GetAttacker(), &battle->GetDefender()})
        for (CUnit* unit : side->GetUnits())
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                subUnit->SetCurrentDistance(CFixedPoint(1));
    lists.AddCombat(raider, *battle);
    for (int round = 0; round < ROUNDS; ++round)
    {
        if (round < EXPERIENCE_ROUNDS)
            raider.GainCombatExperience(true);
        // The battle is over only when the five rounds are: a side beaten
        // or fleets disengaging end nothing here.
        battle->Update();
    }
    lists.RemoveCombat(raider, *battle);

    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    {
        if (ship->GetType().IsTransport())
            transportStrength -= ship->GetStrength().GetRaw();
        else
            escortStrength -= ship->GetStrength().GetRaw();
    }
    const std::int64_t escortsSunk = Sunk(escortStrength);
    std::int64_t transportsSunk = Sunk(transportStrength);
    if (transportsSunk > LEAST_TRANSPORT_SHARE && transportsSunk < RAW_ONE)
        transportsSunk = RAW_ONE;

    CCountry* victim = convoy.GetOwnerCountry();
    if (escortsSunk >= RAW_ONE || transportsSunk >= RAW_ONE)
    {
        GetCombatServices().RecordConvoyAttack(raider.GetOwner(), convoy, Nearest(transportsSunk),
                                                &battle->GetAttacker());
        convoy.OnAttacked(Nearest(transportsSunk), Nearest(escortsSunk), *province, raider.GetOwner());
        std::int64_t impact = (transportsSunk + escortsSunk) * damage.GetRaw() / RAW_ONE;
        if (escorted)
            impact /= 2;
        if (victim != nullptr)
            victim->GetStrategicWarfare().AddConvoyImpact(now, SaturatedRaw(impact));
    }

    province->SetLastConvoyAttack(now);
    history.AddEntry(*battle, now);
    battle.reset();
    if (aside != nullptr)
        lists.AddCombat(raider, *aside);
    RemoveFleet(std::move(fleet), victim);
    return true;
}

struct CConvoyRaidQueue::SQueue
{
    struct SRaid
    {
        CID m_Raider;
        CConvoy* m_Convoy;
        CFixedPoint m_Damage;
    };
    mutable std::mutex m_Lock;
    std::vector<SRaid> m_Raids;
};

CConvoyRaidQueue::CConvoyRaidQueue() : m_Queue(std::make_unique<SQueue>()) {}

CConvoyRaidQueue::~CConvoyRaidQueue() = default;

void CConvoyRaidQueue::Queue(const CUnit& raider, CConvoy& convoy, CFixedPoint damage)
{
    const std::lock_guard<std::mutex> lock(m_Queue->m_Lock);
    m_Queue->m_Raids.push_back({raider.GetId(), &convoy, damage});
}

void CConvoyRaidQueue::FightQueued(CCombatHistory& history)
{
    std::vector<SQueue::SRaid> raids;
    {
        const std::lock_guard<std::mutex> lock(m_Queue->m_Lock);
        raids.swap(m_Queue->m_Raids);
    }
    const auto key = [](const SQueue::SRaid& raid) {
        return std::make_tuple(raid.m_Raider.GetType(), raid.m_Raider.GetId());
    };
    std::stable_sort(raids.begin(), raids.end(),
                     [&key](const SQueue::SRaid& a, const SQueue::SRaid& b) { return key(a) < key(b); });
    for (const SQueue::SRaid& raid : raids)
    {
        auto* raider = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(raid.m_Raider));
        if (raider == nullptr || raider->GetSubUnits().empty() || raider->GetLocation() == nullptr)
            continue;
        // A convoy is listed in the provinces it passes until it is deleted:
        // one still listed here is alive.
        const std::vector<CConvoy*>& passing = raider->GetLocation()->GetConvoys();
        if (std::find(passing.begin(), passing.end(), raid.m_Convoy) == passing.end() ||
            raid.m_Convoy->GetTransports() <= 0)
            continue;
        FightConvoyBattle(*raider, *raid.m_Convoy, raid.m_Damage, history);
    }
}

void CConvoyRaidQueue::Clear()
{
    const std::lock_guard<std::mutex> lock(m_Queue->m_Lock);
    m_Queue->m_Raids.clear();
}

bool CConvoyRaidQueue::IsEmpty() const
{
    const std::lock_guard<std::mutex> lock(m_Queue->m_Lock);
    return m_Queue->m_Raids.empty();
}
