#pragma once
// The operations of a country's day, in the order CCountry::DailyUpdate runs
// them. The update decides which run (the scenario, the rebels, a country
// without provinces, the dates that gate a step); each operation does the
// work of its step on the country. The default operations call the country;
// tests install their own to watch the order and the gates.

#include <vector>

class CCountry;
class COrvDate;
class CUnit;

class CCountryDayOperations
{
public:
    virtual ~CCountryDayOperations();

    virtual void CheckCapital(CCountry& country);
    virtual void UpdateTriggeredModifiers(CCountry& country);
    virtual void UpdateModifiers(CCountry& country);
    // Neutrality within its bounds, and what the threat leaves of it.
    virtual void UpdateNeutrality(CCountry& country);
    virtual void SwapGovernmentInExile(CCountry& country);
    virtual void UpdateNationalUnity(CCountry& country, const COrvDate& today);
    virtual void AddDailyManpower(CCountry& country, const COrvDate& today);
    virtual void TakeUpMinistersAndLeaders(CCountry& country, const COrvDate& today);
    virtual void UpdateConvoys(CCountry& country);
    virtual void DriftNeutrality(CCountry& country);
    virtual void UpdateSharingAndLeadership(CCountry& country);
    // The relation records' daily upkeep and the offers that lapsed.
    virtual void CheckDiplomaticStatuses(CCountry& country);
    virtual void DeleteStaleOffers(CCountry& country, const COrvDate& today);
    // The units' day; returns the units lent to the country whose loan ran
    // out before today, collected before their day.
    virtual std::vector<CUnit*> UpdateUnits(CCountry& country, const COrvDate& today);
    virtual void DrawDeploymentSupplies(CCountry& country);
    virtual void AddSupplyNeed(CCountry& country);
    virtual void ReturnExpeditionaryForces(CCountry& country, const std::vector<CUnit*>& units);
    virtual void RunEconomy(CCountry& country);
    virtual void ApplySliders(CCountry& country);
    virtual void ClearRebelDissent(CCountry& country);
    virtual void AutomateEverything(CCountry& country);
    virtual void ClampPool(CCountry& country);
    virtual void RunAutomaticConvoys(CCountry& country);
    virtual void CheckAIStrategy(CCountry& country);
    virtual void UpdateMissions(CCountry& country);
    virtual void UpdateAlignment(CCountry& country, const COrvDate& today);
    virtual void UpdateEspionage(CCountry& country);
    virtual void TrackBalances(CCountry& country, const COrvDate& today);
    virtual void UpdateUndergrounds(CCountry& country);
    virtual void CheckRevolts(CCountry& country);
    virtual void HoldElection(CCountry& country);
    virtual void DistributeCabinetSeats(CCountry& country);
    virtual void SurrenderOrLeaveExile(CCountry& country, const COrvDate& today);
    virtual void CapDailySupplies(CCountry& country);
    virtual void RecalculateFreeManpower(CCountry& country);
    virtual void BalanceSlidersByScript(CCountry& country);
};

// The operations that call the country.
CCountryDayOperations& GetDefaultCountryDayOperations();
