// The country's own operations for each step of its day.

#include "country/country_day_operations.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "country/country_game_state.h"

// Carries out the steps of CCountry::DailyUpdate by passing each to the country it is given.
// DailyUpdate decides the order and most of the gates; a few steps add a condition of their own,
// such as UpdateUnits and CheckAIStrategy. Results are kept in the country, and only the expired
// loans travel back through DailyUpdate, from UpdateUnits to ReturnExpeditionaryForces.
// GetDefaultCountryDayOperations supplies the object used when DailyUpdate is called without one.
CCountryDayOperations::~CCountryDayOperations() = default;

void CCountryDayOperations::CheckCapital(CCountry& country)
{
    country.CheckCapital();
}

void CCountryDayOperations::UpdateTriggeredModifiers(CCountry& country)
{
    country.UpdateTriggeredModifiers();
}

void CCountryDayOperations::UpdateModifiers(CCountry& country)
{
    country.UpdateModifiers();
}

// Clamps the raw value to 0 to 100000, so 100500 becomes 100000, and then refreshes the effective
// neutrality that depends on it.
void CCountryDayOperations::UpdateNeutrality(CCountry& country)
{
    country.ClampNeutrality();
}

void CCountryDayOperations::SwapGovernmentInExile(CCountry& country)
{
    country.SwapGovernmentInExile();
}

void CCountryDayOperations::UpdateNationalUnity(CCountry& country, const COrvDate& today)
{
    country.UpdateNationalUnityDaily(today);
}

// Adds the monthly gain divided by the length of the current month: a raw gain of 31000 adds 1000
// on each day of January. A share of zero or less adds nothing.
void CCountryDayOperations::AddDailyManpower(CCountry& country, const COrvDate& today)
{
    country.AddDailyManpower(today);
}

// On every machine alike: the ministers and leaders a day brings belong to
// the shared state.
void CCountryDayOperations::TakeUpMinistersAndLeaders(CCountry& country, const COrvDate& today)
{
    // Takes only ministers whose start date is exactly today and who are not in the pool yet, so a
    // day that is not run is not made up for later.
    country.TakeUpNewMinisters(today);
    country.ActivateLeadersOn(today);
}

void CCountryDayOperations::UpdateConvoys(CCountry& country)
{
    country.UpdateConvoysDaily();
}

void CCountryDayOperations::DriftNeutrality(CCountry& country)
{
    country.DriftNeutrality();
}

void CCountryDayOperations::UpdateSharingAndLeadership(CCountry& country)
{
    country.UpdateAbilitySharing();
    country.RecalculateLeadership();
}

void CCountryDayOperations::CheckDiplomaticStatuses(CCountry& country)
{
    country.UpdateDiplomaticRelations();
    country.PruneIncomingProposals();
}

// An offer lapses once more than 96 hours have passed since its date; at exactly 96 hours it still
// stands.
void CCountryDayOperations::DeleteStaleOffers(CCountry& country, const COrvDate& today)
{
    country.DeleteStaleOffers(today);
}

// Only a country that holds land gives its units their day: the rebels'
// risings march by their faction's own day.
std::vector<CUnit*> CCountryDayOperations::UpdateUnits(CCountry& country, const COrvDate& today)
{
    // Loans are collected even for a country without land, and before the units take their day.
    // DailyUpdate holds the list until the supply steps are done.
    std::vector<CUnit*> expired = country.CollectExpiredLoans(today);
    if (country.Exists())
        country.UpdateUnitsDaily();
    return expired;
}

void CCountryDayOperations::DrawDeploymentSupplies(CCountry& country)
{
    country.DrawDeploymentSupplies();
}

// Counts controlled provinces that hold units or an idle naval base, each once even when both
// apply. A pass value of 20 at a raw tax of 50 adds 1000 to the raw need.
void CCountryDayOperations::AddSupplyNeed(CCountry& country)
{
    country.AddDailySupplyNeed();
}

void CCountryDayOperations::ReturnExpeditionaryForces(CCountry& country, const std::vector<CUnit*>& units)
{
    country.ReturnExpeditionaryForces(units);
}

// The day's production (after the convoys' deliveries), trade, the IC
// figures and the refining; an exile hands its supplies to its host.
void CCountryDayOperations::RunEconomy(CCountry& country)
{
    country.CollectDailyProduction();
    country.UpdateTrade();
    country.UpdateIndustrialCapacity(true);
    country.RefineFuel();
    country.HandExileSuppliesToHost();
}

void CCountryDayOperations::ApplySliders(CCountry& country)
{
    country.DistributeDailyBudgets();
    country.PayInfluenceUpkeep();
}

void CCountryDayOperations::ClearRebelDissent(CCountry& country)
{
    country.SetDissent(CFixedPoint());
}

// Runs daily for a country no human plays, so an automation switched off in between is on again
// the next day, before the automatic convoys run.
void CCountryDayOperations::AutomateEverything(CCountry& country)
{
    for (int automation = 0; automation < CCountry::AUTOMATION_COUNT; ++automation)
        country.SetAutomation(automation, true);
}

void CCountryDayOperations::ClampPool(CCountry& country)
{
    country.ClampPool();
}

void CCountryDayOperations::RunAutomaticConvoys(CCountry& country)
{
    country.UpdateAutomaticConvoys();
}

// A strategy never computed, and not being computed, is computed now; its
// aged check runs with the pact check.
void CCountryDayOperations::CheckAIStrategy(CCountry& country)
{
    CAIStrategy& strategy = country.GetAIStrategy();
    if (!strategy.IsInitialised() && !strategy.IsBeingComputed())
        strategy.Recalculate();
}

void CCountryDayOperations::UpdateMissions(CCountry& country)
{
    country.UpdateMissions();
}

// Each step also sets the date of the next one, and DailyUpdate waits for a day later than that
// date. Without the new date the step would run daily.
void CCountryDayOperations::UpdateAlignment(CCountry& country, const COrvDate& today)
{
    country.StepAlignment(today);
}

void CCountryDayOperations::UpdateEspionage(CCountry& country)
{
    country.UpdateEspionage();
}

// The extremes are tracked daily, the averages only on days of the month divisible by 5, and then
// before the extremes.
void CCountryDayOperations::TrackBalances(CCountry& country, const COrvDate& today)
{
    country.TrackBalancesDaily(today);
}

void CCountryDayOperations::UpdateUndergrounds(CCountry& country)
{
    country.UpdateUndergrounds();
}

void CCountryDayOperations::CheckRevolts(CCountry& country)
{
    country.CheckRevolts();
}

void CCountryDayOperations::HoldElection(CCountry& country)
{
    country.HoldElection(GetCountryGameState().IsLocalPlayer(country.GetTag()));
}

void CCountryDayOperations::DistributeCabinetSeats(CCountry& country)
{
    country.DistributeCabinetSeats();
}

void CCountryDayOperations::SurrenderOrLeaveExile(CCountry& country, const COrvDate& today)
{
    country.RunDailySurrenderStep(today);
}

// Limits the supplies drawn for troops to the capital's throughput: 55 drawn against 40 becomes
// 40, while 30 stays. Without an acting capital nothing changes. It comes late in the day, after
// the steps that draw supplies.
void CCountryDayOperations::CapDailySupplies(CCountry& country)
{
    country.CapDailySupplies();
}

void CCountryDayOperations::RecalculateFreeManpower(CCountry& country)
{
    country.RecalculateFreeManpower();
}

void CCountryDayOperations::BalanceSlidersByScript(CCountry& country)
{
    country.BalanceSlidersByScript();
}

CCountryDayOperations& GetDefaultCountryDayOperations()
{
    // Built at the first call and shared by every country, so nothing about a single country may
    // be stored in it.
    static CCountryDayOperations operations;
    return operations;
}
