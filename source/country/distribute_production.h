#pragma once
// The production setting: its IC pays the construction list in order.

#include "country/distribution_setting.h"

class CDistributeProduction : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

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
    CFixedPoint64 m_Need;
    CFixedPoint64 m_SpentToday;
};
