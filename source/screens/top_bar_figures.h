#pragma once
// The figures of the top bar that both its refresh and its tooltips form:
// the colour codes of a balance, a goods number, the influence the day
// produces, and whether the game's scenario limits play to its countries.

#include <cstdint>
#include <string>

class CCountry;
class CLocalisedText;

namespace top_bar_figures
{
inline constexpr const char* RED = "\xA7R";
inline constexpr const char* GREEN = "\xA7G";
inline constexpr const char* YELLOW = "\xA7Y";
inline constexpr const char* WHITE = "\xA7W";
// Stocks above this (raw) are shown in thousands of units.
inline constexpr std::int64_t LARGEST_PLAIN_STOCK = 99'999'000;

// The value held to the 32-bit range.
std::int32_t SaturatedInt32(std::int64_t value);
// The text rendered for the current text format.
std::string RenderText(const CLocalisedText& text);
// Green above zero, red below, yellow at zero.
const char* BalanceColour(std::int64_t value);
// The colour of the day's balance of the goods, then the stock of the pool
// the country uses: whole units, or thousands of units followed by "K".
std::string FormatGoodsNumber(const CCountry& country, int goods);
// The diplomatic influence (thousandths) the diplomacy share of today's
// leadership produces.
std::int64_t GetDailyInfluenceProduced(const CCountry& country);
// "From technology: +12.50%" in green and the line break that ends it, for a
// bonus in thousandths.
std::string TechnologyBonusLine(std::int64_t bonus);
// A game started from a scenario that lists the countries in play.
bool HasScenarioCountryList();
} // namespace top_bar_figures
