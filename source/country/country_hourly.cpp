// The country's share of every game hour: which of its units the hour's unit
// pass processes and which leave the game, its lend-lease and strategy, its
// acting capital (also in exile), and the victory-point tally that the
// province pass refills. Also the country's link to the in-game shell.

#include "country/country.h"

#include "combat/unit_battles.h"
#include "country/country_database.h"
#include "gamestate/game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/simulation_steps.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_hour_intent.h"
#include "units/unit_kinds.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

void CCountry::HourlyStep(CGameState& game, std::vector<CUnit*>& unitPass)
{
    StepUnits(game, unitPass);
    CSimulationSteps& steps = GetSimulationSteps();
    UpdateLendLeaseConvoys();
    // The countries' own hours are spread over the day by tag index.
    const bool ownHour = game.GetDate().GetHour() == m_Tag.GetIndex() % COrvDate::HOURS_PER_DAY;
    steps.UpdateStrategyHourly(*this, ownHour);
    FollowLeaderInExile();
    if (Exists())
        UpdateActingCapital();
    m_ProvinceVictoryPoints = CFixedPoint();
}

// The walk goes by identity: a destruction also destroys the units carried,
// which may be later entries of the list. While no unit has left the list,
// every entry is still alive and held, and one that is surely found under its
// identity needs no look-up; the first departure sends the rest of the walk
// through the registry.
void CCountry::StepUnits(CGameState& game, std::vector<CUnit*>& unitPass)
{
    const int index = m_Tag.GetIndex();
    const bool orphaned = index != 0 && !Exists() && !m_Tag.IsRebel() && !IsGovernmentInExile();
    const bool computer = game.GetController(index) == CGameState::CONTROLLER_AI;
    const std::vector<std::unique_ptr<CUnit>>& units = m_Units->GetUnits();
    constexpr std::size_t ID_AHEAD = 8;
    std::vector<std::pair<CUnit*, CID>> entries;
    entries.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        if (i + ID_AHEAD < units.size())
            __builtin_prefetch(units[i + ID_AHEAD].get());
        entries.emplace_back(units[i].get(), units[i]->GetId());
    }
    const std::uint64_t leaveCount = m_Units->GetLeaveCount();
    // Most steps are short: each link of a unit's chain is asked for a few
    // steps before the next link needs it.
    constexpr std::size_t UNIT_AHEAD = 8;
    constexpr std::size_t LINKED_AHEAD = 4;
    constexpr std::size_t PLACE_AHEAD = 2;
    const CUnitBattles& battles = CUnitBattles::GetInstance();
    for (std::size_t i = 0; i < entries.size() && i < UNIT_AHEAD; ++i)
    {
        entries[i].first->PrefetchHeadForStep();
        battles.PrefetchFor(*entries[i].first);
    }
    for (std::size_t k = 0; k < entries.size(); ++k)
    {
        const auto& [held, id] = entries[k];
        // Only while every entry is alive are the units ahead asked for.
        if (m_Units->GetLeaveCount() == leaveCount)
        {
            if (k + UNIT_AHEAD < entries.size())
            {
                entries[k + UNIT_AHEAD].first->PrefetchHeadForStep();
                battles.PrefetchFor(*entries[k + UNIT_AHEAD].first);
            }
            if (k + LINKED_AHEAD < entries.size())
                entries[k + LINKED_AHEAD].first->PrefetchLinkedForStep();
            if (k + PLACE_AHEAD < entries.size())
                entries[k + PLACE_AHEAD].first->PrefetchPlaceForStep();
        }
        CUnit* unit = StillListedUnit(held, id, leaveCount);
        if (unit == nullptr || HandOverForeignUnit(*unit))
            continue;
        const std::uint64_t changes = CProvince::GetUnitFacingChangeCount();
        if (unit->IsQuietHour())
            CUnitHourIntents::CountPassedBy();
        else
            unit->HourlyUpdate();
        CUnitHourIntents::CountStep(CProvince::GetUnitFacingChangeCount() != changes);
        const bool empty = computer && unit->GetSubUnitCount() == 0 && unit->GetLevel() == LEVEL_DIVISION;
        if (empty || orphaned)
            game.DestroyUnit(*unit, false, true);
        else
            unitPass.push_back(unit);
    }
}

// A unit whose owner is another country does not belong in this list: no
// owner change should leave one here, and should one do so, the unit goes to
// its owner's list, alike on every machine, before anything else reads it.
bool CCountry::HandOverForeignUnit(CUnit& unit)
{
    if (unit.GetOwner() == m_Tag)
        return false;
    CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr || owner == this)
        return false;
    LOG(LOG_CATEGORY_GAME) << "The unit " << unit.GetName() << " of " << unit.GetOwner().ToString()
                           << " left the unit list of " << m_Tag.ToString();
    if (std::unique_ptr<CUnit> released = ReleaseUnit(unit))
        owner->AddUnit(std::move(released));
    return true;
}

// The unit of the identity when this country still holds it, or null. held
// was the list's unit of the identity when the list stood at leaveCount.
CUnit* CCountry::StillListedUnit(CUnit* held, const CID& id, std::uint64_t leaveCount) const
{
    if (m_Units->GetLeaveCount() == leaveCount && held->IsSurelyFoundUnder(id))
        return held;
    CUnit* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
    return unit != nullptr && m_Units->Contains(*unit) ? unit : nullptr;
}

// A government in exile whose seat an enemy took governs from its faction
// leader's acting capital.
void CCountry::FollowLeaderInExile()
{
    if (!IsGovernmentInExile() || !m_Faction->IsValid())
        return;
    const CProvince* seat = GetActingCapitalLocation();
    if (seat == nullptr || !IsEnemy(seat->GetController()))
        return;
    const CCountryTag leaderTag = m_Faction->GetFactionLeader();
    if (!leaderTag.IsValid() || leaderTag == m_Tag)
        return;
    if (const CCountry* leader = CCountryDataBase::GetInstance().GetCountryByIndex(leaderTag.GetIndex()))
        SetActingCapital(leader->GetActingCapital());
}

void CCountry::SetIdler(CPlayerScreen* idler)
{
    m_Idler = idler;
}

bool CCountry::GoToMessageCountryCapital(CMessage& message)
{
    const CCountryTag& subject = message.GetCountry();
    if (subject.GetIndex() == 0 || m_Idler == nullptr)
        return true;
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(subject.GetIndex());
    if (CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr)
        m_Idler->CenterMapOn(*capital);
    return true;
}
