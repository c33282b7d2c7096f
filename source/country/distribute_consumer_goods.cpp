// The consumer-goods setting's money.

#include "country/distribute_consumer_goods.h"

#include "country/country.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"

#include <algorithm>

std::int64_t CDistributeConsumerGoods::GetMoneyIncome(std::int64_t rate, std::int64_t icAmount) const
{
    const std::int64_t share = std::max<std::int64_t>(0, rate * icAmount / 1000);
    const std::int64_t perIC = CDefines::GetInstance().Get(EEconomyDefine::IC_TO_MONEY).GetRaw();
    const CCountry* country = GetCountry();
    const std::int64_t bonus =
        country != nullptr ? country->GetCumulativeModifier().GetValue(MODIFIER_GLOBAL_MONEY).GetRaw() : 0;
    return share * perIC / 1000 * (1000 + bonus) / 1000;
}
