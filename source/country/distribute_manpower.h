#pragma once
// The reinforcement and upgrade settings: the IC that refills the sub-units
// and brings them to the researched levels.

#include "country/distribution_setting.h"

class CDistributeReinforcement : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // Refilling the sub-units is not done through the setting yet: its IC
    // buys nothing.
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    std::string GetColorCode(CFixedPoint64 share) const override { return GetColorByNeed(share); }
    std::string GetName() const override;
};

class CDistributeUpgrade : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // Upgrading the sub-units is not done through the setting yet: its IC
    // buys nothing.
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    std::string GetColorCode(CFixedPoint64 share) const override { return GetColorByNeed(share); }
    std::string GetName() const override;
};
