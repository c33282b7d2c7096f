// The windows of the daily supply and money balance whose averages the AI
// scripts read.

#include "country/country.h"

#include "rules/goods_keys.h"

#include <cstdint>

namespace
{
void Widen(SBalanceStatistics& balance, int value)
{
    if (value > balance.m_Maximum)
        balance.m_Maximum = value;
    if (value < balance.m_Minimum)
        balance.m_Minimum = value;
}

void Average(SBalanceStatistics& balance)
{
    balance.m_Average = balance.m_Maximum > balance.m_Minimum
                            ? static_cast<int>((std::int64_t{balance.m_Minimum} + balance.m_Maximum) / 2)
                            : 0;
    balance.m_Minimum = SBalanceStatistics::START_MINIMUM;
    balance.m_Maximum = -SBalanceStatistics::START_MINIMUM;
}
} // namespace

void CCountry::TrackDailyBalanceExtremes()
{
    Widen(m_SupplyBalance, GetDailyBalance(GOODS_SUPPLIES).GetRaw());
    Widen(m_MoneyBalance, GetDailyBalance(GOODS_MONEY).GetRaw());
}

void CCountry::AverageDailyBalances()
{
    Average(m_SupplyBalance);
    Average(m_MoneyBalance);
}
