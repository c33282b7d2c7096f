#pragma once
// The lend-lease setting: its share of the day's IC goes to the countries
// the country supplies, by their weights, as IC they can use the next day.

#include "country/distribution_setting.h"

class CDistributeLendLease : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // Each recipient's part arrives at its effectiveness when the raw
    // materials can feed it; otherwise that recipient gets nothing today.
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    std::string GetNeedText() const override;
    std::string GetName() const override;
    // The need button opens the lend-lease choice.
    bool HasOwnNeedAction() const override { return true; }
    void RunNeedAction() override;
    // The most the country may lend, in IC; 0 while it lends to no one.
    float GetLimit() const override;
};
