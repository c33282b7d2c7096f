#pragma once
// The consumer-goods setting: the share of the day's IC that goes to the
// people, and the money that IC earns.

#include "country/distribution_setting.h"

#include <cstdint>

class CDistributeConsumerGoods : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // The money, in thousandths, that the IC amount earns at the rate (both
    // in thousandths): the rate's share of the amount, turned into money by
    // the economy's IC-to-money factor and raised by the country's global
    // money bonus. Never below 0.
    std::int64_t GetMoneyIncome(std::int64_t rate, std::int64_t icAmount) const;
};
