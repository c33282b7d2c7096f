#pragma once
// The supply setting: its IC becomes supplies for the capital's region and
// the national pool.

#include "country/distribution_setting.h"

class CDistributeSupply : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    // The day's supply demand that trade and puppets do not cover, in IC.
    CFixedPoint64 GetNeeded() const override;
    std::string GetColorCode(CFixedPoint64 share) const override { return GetColorByNeed(share); }
    std::string GetTooltip(CFixedPoint64 share) const override;
    std::string GetName() const override;

    // The supplies that the share of the IC amount makes; 100000 when the
    // amount is so large that the product leaves 64 bits.
    CFixedPoint64 GetSuppliesFromIC(CFixedPoint64 share, CFixedPoint64 ic) const;
};
