// The day's income, expense and balance of a goods: plain sums over the
// country's goods statistics blocks.

#include "country/country.h"

#include <cstdint>
#include <initializer_list>

namespace
{
std::int64_t Sum(const CCountry& country, int good, std::initializer_list<int> blocks)
{
    std::int64_t sum = 0;
    for (const int block : blocks)
        sum += country.GetGoods(block).Get(good).GetRaw();
    return sum;
}
} // namespace

CFixedPoint CCountry::GetDailyIncome(int good) const
{
    std::int64_t income = Sum(*this, good,
                              {COUNTRY_GOODS_HOME_PRODUCED, COUNTRY_GOODS_PUPPET_FROM, COUNTRY_GOODS_TRADED_FOR,
                               COUNTRY_GOODS_FROM_EXILES, COUNTRY_GOODS_CONVERTED_TO, COUNTRY_GOODS_INCOMING_DEBT,
                               COUNTRY_GOODS_BACK_TO_STOCKPILE});
    // Convoyed supplies and fuel feed the network, not the stock.
    if (good != GOODS_SUPPLIES && good != GOODS_FUEL)
        income += GetGoods(COUNTRY_GOODS_CONVOYED_IN).Get(good).GetRaw();
    return SaturatedRaw(income);
}

CFixedPoint CCountry::GetDailyExpense(int good) const
{
    // What went to the overlord is stored negative.
    return SaturatedRaw(Sum(*this, good,
                            {COUNTRY_GOODS_TRADED_AWAY, COUNTRY_GOODS_REPAID_DEBT, COUNTRY_GOODS_CONVOYED_OUT,
                             COUNTRY_GOODS_CONVERTED_FROM, COUNTRY_GOODS_USED_TROOPS, COUNTRY_GOODS_INTO_NETWORK}) -
                        GetGoods(COUNTRY_GOODS_PUPPET_TO).Get(good).GetRaw());
}

CFixedPoint CCountry::GetDailyBalance(int good) const
{
    return SaturatedRaw(std::int64_t{GetDailyIncome(good).GetRaw()} - GetDailyExpense(good).GetRaw());
}
