// The country's day: its steps in their fixed order and the gates that
// decide which run, and the small steps that belong to no other file.
// Serial, on the main thread: steps read and write other countries.

#include "country/country.h"

#include "ai/orv_ai.h"
#include "country/country_day_operations.h"
#include "country/country_game_state.h"
#include "country/unit_prefetch.h"
#include "diplomacy/diplomatic_action.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "institutions/goods_pool.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "map/province.h"
#include "map/province_building.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{
constexpr std::int32_t MOST_NEUTRALITY_RAW = 100000;
// An offer the computer has not answered within four days is dropped.
constexpr int STALE_OFFER_HOURS = 96;
constexpr std::int32_t HOURS_PER_DAY = 24;
constexpr std::int32_t DAYS_PER_YEAR = 365;
constexpr std::array<int, 12> MONTH_LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The length of the month of the date, from the fixed 365-day calendar.
int MonthLength(const COrvDate& date)
{
    const std::int64_t day = (std::int64_t{date.GetHours()} - COrvDate::YEAR_ZERO_HOURS) / HOURS_PER_DAY;
    int rest = static_cast<int>(day - day / DAYS_PER_YEAR * DAYS_PER_YEAR);
    for (const int length : MONTH_LENGTHS)
    {
        rest -= length;
        if (rest < 0)
            return length;
    }
    return MONTH_LENGTHS.back();
}

bool IsCabinetEmptyForRulers(const CCountry& country)
{
    const CIdeology& ruling = country.GetRulingIdeology();
    const int index = ruling.GetIndex();
    const std::vector<int>& cabinet = country.GetCabinet();
    return ruling.IsValid() && index >= 0 && index < static_cast<int>(cabinet.size()) &&
           cabinet[static_cast<std::size_t>(index)] == 0;
}
} // namespace

void CCountry::DailyUpdate()
{
    DailyUpdate(GetDefaultCountryDayOperations());
}

void CCountry::DailyUpdate(CCountryDayOperations& day)
{
    // The null country takes no part in the game and no save holds it: it
    // stays as the reset left it, as a game taken up finds it.
    if (m_Tag.GetIndex() == 0)
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    const COrvDate today = state.GetDate();
    const bool scenario = state.GetScenario() != nullptr;
    const bool rebels = m_Tag.IsRebel();

    day.CheckCapital(*this);
    day.UpdateTriggeredModifiers(*this);
    day.UpdateModifiers(*this);
    day.UpdateNeutrality(*this);
    if (!scenario && MaySwapGovernmentInExile())
        day.SwapGovernmentInExile(*this);
    day.UpdateNationalUnity(*this, today);
    day.AddDailyManpower(*this, today);
    day.TakeUpMinistersAndLeaders(*this, today);
    day.UpdateConvoys(*this);
    day.DriftNeutrality(*this);
    day.UpdateSharingAndLeadership(*this);
    day.CheckDiplomaticStatuses(*this);
    if (MayDeleteStaleOffers())
        day.DeleteStaleOffers(*this, today);
    const std::vector<CUnit*> expiredLoans = day.UpdateUnits(*this, today);
    day.DrawDeploymentSupplies(*this);
    day.AddSupplyNeed(*this);
    if (!expiredLoans.empty() && expiredLoans.front()->GetOwner() == m_Tag)
        day.ReturnExpeditionaryForces(*this, expiredLoans);
    if (Exists() || IsGovernmentInExile())
        day.RunEconomy(*this);
    if (m_Tag.GetIndex() != 0 && !rebels)
        day.ApplySliders(*this);
    if (rebels)
        day.ClearRebelDissent(*this);
    if (!GetCountryGameState().IsHuman(m_Tag.GetIndex()))
        day.AutomateEverything(*this);
    day.ClampPool(*this);
    day.RunAutomaticConvoys(*this);
    day.CheckAIStrategy(*this);
    if (Exists() && !rebels)
        day.UpdateMissions(*this);
    if (today > m_Alignment.GetNextStepDate())
        day.UpdateAlignment(*this, today);
    if (Exists() || IsGovernmentInExile())
        day.UpdateEspionage(*this);
    day.TrackBalances(*this, today);
    day.UpdateUndergrounds(*this);
    if (Exists() && !rebels)
        day.CheckRevolts(*this);
    if (IsElectionDue(today))
        day.HoldElection(*this);
    if (IsCabinetEmptyForRulers(*this))
        day.DistributeCabinetSeats(*this);
    day.SurrenderOrLeaveExile(*this, today);
    if (!IsGovernmentInExile())
        day.CapDailySupplies(*this);
    day.RecalculateFreeManpower(*this);
    if (!rebels && Exists() && !scenario)
        day.BalanceSlidersByScript(*this);
}

void CCountry::ClampNeutrality()
{
    m_Neutrality = CFixedPoint::FromRaw(std::clamp(m_Neutrality.GetRaw(), 0, MOST_NEUTRALITY_RAW));
    UpdateEffectiveNeutrality();
}

void CCountry::DriftNeutrality()
{
    ChangeNeutrality(m_CumulativeModifier.GetValue(MODIFIER_NEUTRALITY_CHANGE), false);
}

void CCountry::AddDailyManpower(const COrvDate& today)
{
    const std::int64_t gain = GetMonthlyManpowerGain().GetRaw();
    const std::int64_t share = gain * CFixedPoint::ONE / (std::int64_t{MonthLength(today)} * CFixedPoint::ONE);
    if (share > 0)
        m_Manpower = SaturatedRaw(std::int64_t{m_Manpower.GetRaw()} + share);
}

void CCountry::TakeUpNewMinisters(const COrvDate& today)
{
    // An empty post holds the null minister, which is no one to appoint: in
    // the pool it would be saved as an id no save can name.
    for (CMinister* minister : m_Ministers)
        if (minister->IsValid() && minister->GetStartDate() == today && !m_PossibleMinisters.Contains(minister))
            m_PossibleMinisters.AddTail(minister);
}

// The computer answers the offers of the countries no human plays: on every
// machine alike, by the controller table. What a player handed to the
// computer is that player's machine's record alone (the others hold the
// defaults), so it decides nothing here; that machine's AI answers the
// player's offers by commands.
bool CCountry::MayDeleteStaleOffers() const
{
    return CCurrentGameState::Get().GetController(m_Tag.GetIndex()) == CGameState::CONTROLLER_AI;
}

void CCountry::DeleteStaleOffers(const COrvDate& today)
{
    std::erase_if(m_IncomingProposals, [&today](const std::unique_ptr<CDiplomaticAction>& action) {
        COrvDate lapse = action->GetDate();
        lapse.AddHours(STALE_OFFER_HOURS);
        return lapse < today;
    });
}

void CCountry::UpdateUnitsDaily()
{
    const std::vector<std::unique_ptr<CUnit>>& units = m_Units->GetUnits();
    // A step queues what must leave rather than destroying it, so the list holds.
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        PrefetchUnitChainsAhead(units, i, units.size());
        units[i]->DailyUpdate();
    }
}

void CCountry::DrawDeploymentSupplies()
{
    for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
        if (deployment->GetKeyword() == TOKEN_unit_deployment)
            if (CUnit* unit = static_cast<const CUnitDeployment&>(*deployment).GetUnit())
                unit->DrawSupplies();
}

// A loan whose unit left the country's list meanwhile (destroyed on its
// day) is passed over.
void CCountry::ReturnExpeditionaryForces(const std::vector<CUnit*>& units)
{
    for (CUnit* unit : units)
        if (m_Units->Contains(*unit))
            ReturnToLender(*unit);
}

void CCountry::AddDailySupplyNeed()
{
    std::int64_t need = m_DailySupplyNeed.GetRaw();
    for (const CProvince* province : m_ControlledProvinces)
    {
        const CProvinceBuilding* base = province->GetNavalBaseBuilding();
        const bool idleBase = base != nullptr && base->GetSize().GetRaw() > 0 &&
                              province->GetThroughput().GetRaw(GOODS_SUPPLIES) == 0;
        if (province->GetNumberOfUnits() > 0 || idleBase)
            need += std::int64_t{province->GetSupplyPassValue()} * province->GetSupplyTax().GetRaw();
    }
    m_DailySupplyNeed = SaturatedRaw(need);
}

void CCountry::CapDailySupplies()
{
    const CProvince* capital = GetActingCapitalLocation();
    if (capital == nullptr)
        return;
    CGoodsPool& drawn = GetGoods(COUNTRY_GOODS_USED_TROOPS);
    const CFixedPoint throughput = capital->GetSupplyThroughput();
    if (throughput < drawn.Get(GOODS_SUPPLIES))
        drawn.Set(GOODS_SUPPLIES, throughput);
}

void CCountry::StepAlignment(const COrvDate& today)
{
    m_Alignment.Update(*this);
    const std::int64_t days = CDefines::GetInstance().Get(EAlignmentDefine::ALIGNMENT_INTERVAL).GetRaw() / CFixedPoint::ONE;
    COrvDate next = today;
    next.AddHours(static_cast<int>(std::clamp<std::int64_t>(days * HOURS_PER_DAY, 0, INT32_MAX)));
    m_Alignment.SetNextStepDate(next);
}

void CCountry::TrackBalancesDaily(const COrvDate& today)
{
    // The null country is no country of the save: it keeps no windows.
    if (m_Tag.GetIndex() == 0)
        return;
    if (today.GetDayOfMonth() % 5 == 0)
        AverageDailyBalances();
    TrackDailyBalanceExtremes();
}

bool CCountry::IsCabinetEmpty() const
{
    return IsCabinetEmptyForRulers(*this);
}
