#pragma once
// The consumer-goods setting: the share of the day's IC that goes to the
// people, the money that IC earns, and the dissent its shortfall breeds.

#include "country/distribution_setting.h"

#include <cstdint>

class CDistributeConsumerGoods : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // Books the day's money, pays the raw materials of the share not covered
    // by lend-lease IC and moves dissent by the shortfall (not in a scenario
    // nor at the start of play).
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    // The demand and the dissent modifier, never below 0, of today's IC.
    CFixedPoint64 GetNeeded() const override;
    std::string GetColorCode(CFixedPoint64 share) const override { return GetColorByNeed(share); }
    std::string GetTooltip(CFixedPoint64 share) const override;
    std::string GetName() const override;

    // What the share (with the factor) falls short of the demand and the
    // dissent modifier; negative for a surplus.
    CFixedPoint64 GetShortfall(CFixedPoint64 share) const;
    // The money, in thousandths, that the IC amount earns at the rate (both
    // in thousandths): the rate's share of the amount, turned into money by
    // the economy's IC-to-money factor and raised by the country's global
    // money bonus. Never below 0.
    std::int64_t GetMoneyIncome(std::int64_t rate, std::int64_t icAmount) const;

private:
    // The demand fraction and the dissent modifier.
    CFixedPoint64 GetDemand() const;
};
