#pragma once
// The figures of the production screen that its texts show: a goods with
// its stock and the day's balance, and the transports and escorts of the
// pool with those on order.

#include <cstdint>
#include <string>

class CCountry;

namespace production_figures
{
// "stock (colour amount§W)": the stock in whole units; a shortfall of the
// day in red, a gain in green with a plus, no change in yellow as 0. Both
// in thousandths, divided with truncation.
std::string FormatGoods(std::int64_t stock, std::int64_t dailyChange);
// The pool's count, followed by " (+n)" while n are on order.
std::string FormatShips(std::int64_t pool, std::int64_t onOrder);

struct SShipsOnOrder
{
    std::int64_t m_Transports = 0;
    std::int64_t m_Escorts = 0;
};
// Every convoy order of the queue: its size times the ships one order makes.
SShipsOnOrder CountShipsOnOrder(const CCountry& country);
} // namespace production_figures
