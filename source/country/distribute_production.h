#pragma once
// The production setting: its IC pays the construction list in order.

#include "country/distribution_setting.h"

#include <vector>

class CConstruction;

class CDistributeProduction : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // Funds the constructions in list order: each takes its daily IC, whole
    // or in part, until the setting's IC is spent (IC received through
    // lend-lease first, free of raw materials); later ones get a day of 0.
    // Invalid and finished ones leave the list after the walk and are
    // deleted. The start of play only counts the need.
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    // The daily IC of every construction, as last counted.
    CFixedPoint64 GetNeeded() const override { return m_Need; }
    std::string GetColorCode(CFixedPoint64 share) const override { return GetColorByNeed(share); }
    std::string GetTooltip(CFixedPoint64 share) const override;
    std::string GetName() const override;

    // Counts the need again: after each day and whenever the list changes.
    void CalculateNeed();
    CFixedPoint64 GetSpentToday() const { return m_SpentToday; }

private:
    // A day's progress (thousandths of a day) for one construction, given
    // what is left of the budget and of the lend-lease IC.
    std::int64_t FundConstruction(CConstruction& construction, CFixedPoint64& budget, CFixedPoint64& lent);
    // Raw materials for the IC when the pool holds them; false otherwise.
    bool PayRawMaterials(CFixedPoint64 ic);

    CFixedPoint64 m_Need;
    CFixedPoint64 m_SpentToday;
    // The constructions that leave the list after the day's walk.
    std::vector<CConstruction*> m_Leaving;
};
