// The top bar's shared figures.

#include "screens/top_bar_figures.h"

#include "country/country.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "rules/defines.h"
#include "rules/scenario.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <limits>

namespace top_bar_figures
{
// Turns a country's raw amounts, counted in thousandths, into the colour-coded text and the daily
// influence that the bar and its tooltips share. Sums are done in 64 bits, and SaturatedInt32
// holds a result to the 32-bit range just before it is formatted, so an oversized value shows as
// the limit and does not wrap to a wrong sign.
std::int32_t SaturatedInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string RenderText(const CLocalisedText& text)
{
    return text.Format(GetCurrentTextFormat());
}

const char* BalanceColour(std::int64_t value)
{
    return value > 0 ? GREEN : value < 0 ? RED : YELLOW;
}

std::string FormatGoodsNumber(const CCountry& country, int goods)
{
    const std::string colour = BalanceColour(country.GetDailyBalance(goods).GetRaw());
    const std::int64_t stock = country.GetPool().GetRaw(goods);
    // The raw limit is 99,999 units. A raw stock of 123'456'000 becomes 123'456 here and prints as
    // "123K".
    if (stock > LARGEST_PLAIN_STOCK)
        return colour + ThousandthsToString(SaturatedInt32(stock * 1000 / 1'000'000), 0) + "K";
    return colour + ThousandthsToString(SaturatedInt32(stock), 0);
}

std::int64_t GetDailyInfluenceProduced(const CCountry& country)
{
    const std::int64_t share = distribution::ToThousandths(country.GetLeadershipSlider(LEADERSHIP_SLIDER_DIPLOMACY).GetShare());
    const std::int64_t perDay = CDefines::GetInstance().Get(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY).GetRaw();
    // Each product of two thousandths is divided by 1000 at once to stay in thousandths: 250 *
    // 20'000 / 1000 * 1'500 / 1000 gives 7'500.
    return share * country.GetTotalLeadership().GetRaw() / 1000 * perDay / 1000;
}

std::string TechnologyBonusLine(std::int64_t bonus)
{
    return GetLocalisedText("FROM_TECHNOLOGY") + ": " + GREEN + "+" + ThousandthsToString(SaturatedInt32(bonus * 100), 2) +
           "%" + WHITE + "\n";
}

bool HasScenarioCountryList()
{
    const CScenario* scenario = CCurrentGameState::Get().GetScenario();
    return scenario != nullptr && !scenario->GetCountries().IsEmpty();
}
} // namespace top_bar_figures
