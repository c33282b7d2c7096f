// The officer and manpower tooltips of a country.

#include "screens/manpower_tooltips.h"

#include "country/country.h"
#include "country/distribute_manpower.h"
#include "country/distribution_setting.h"
#include "institutions/technology_status.h"
#include "persistence/country_tag.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace
{
// From this need (raw) on the manpower figures show one decimal, else two.
constexpr std::int64_t MANPOWER_ONE_DECIMAL_FROM = 10'000;
// A modifier line shorter than this says nothing.
constexpr std::size_t SHORTEST_MODIFIER_LINE = 3;

// Builds the two tooltips from a country's fixed-point figures, which are handled as raw
// thousandths (1.000 is 1000) until they are turned into text. Each public function resolves the
// tag first and returns an empty tooltip when there is no country. It then fills a localised
// template with formatted numbers and appends the modifier lines behind them. The helpers in the
// unnamed namespace only read the country, so calling order does not matter and nothing is kept
// between calls.
std::string ModifierLine(const CCountry& country, int modifier)
{
    return country.GetCumulativeModifier().GetBreakdownText(modifier, CFixedPoint(1));
}

// The officers the day's leadership trains.
std::int64_t DailyOfficers(const CCountry& country)
{
    // The product is worked out from left to right, and each division by 1000 takes it back to
    // thousandths, cutting off any remainder. A share of 250, leadership of 20000, a define of
    // 3000 and recruitment of 100 give 5000, then 15000, then 16500, which is 16.5 officers.
    // Recruitment is added to 1000 because it is a bonus on top of the whole.
    const std::int64_t share = distribution::ToThousandths(country.GetLeadershipSlider(LEADERSHIP_SLIDER_NCO).GetShare());
    const std::int64_t perLeadership = CDefines::GetInstance().Get(EEconomyDefine::LEADERSHIP_TO_OFFICERS).GetRaw();
    const std::int64_t recruitment = country.GetCumulativeModifier().GetValue(MODIFIER_OFFICER_RECRUITMENT).GetRaw();
    return share * country.GetTotalLeadership().GetRaw() / 1000 * perLeadership / 1000 * (1000 + recruitment) / 1000;
}

// The month's gain before the modifiers and technology that raise it: half
// the daily increase over their factor; "0.000" when the factor is not
// above 0.
std::string BaseManpowerText(const CCountry& country)
{
    const float increase = static_cast<float>(country.GetMaxManpower().GetRaw()) / 1000.0f * 0.5f;
    // The modifier and the technology bonus add up before they divide; they do not multiply. A
    // maximum of 40000 raw makes an increase of 20, and with 150 and 100 raw the factor is 1.25,
    // so the base reads "16.000".
    const float factor =
        1.0f +
        static_cast<float>(country.GetCumulativeModifier().GetValue(MODIFIER_GLOBAL_MANPOWER_MODIFIER).GetRaw()) /
            1000.0f +
        static_cast<float>(country.GetTechnologyStatus().GetValue(TECH_MANPOWER_GAIN).GetRaw()) / 1000.0f;
    const float base = factor > 0.0f ? increase / factor : 0.0f;
    char text[64];
    // The text is always a finite number with three decimals, even if the division overflows.
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(base) ? base : 0.0f);
    return text;
}

struct SManpowerUse
{
    std::int64_t m_Need = 0;
    std::int64_t m_Used = 0;
};

// A slider of another type than CDistributeReinforcement yields zero for both figures, so the
// tooltip still renders.
SManpowerUse GetManpowerUse(const CCountry& country)
{
    const auto* reinforcement =
        dynamic_cast<const CDistributeReinforcement*>(&country.GetProductionSlider(PRODUCTION_SLIDER_REINFORCEMENT));
    if (reinforcement == nullptr)
        return {};
    return {reinforcement->GetManpowerNeed(), reinforcement->GetManpowerUsed()};
}
} // namespace

STooltip GetOfficerTooltip(const CCountryTag& tag)
{
    STooltip tooltip;
    const CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return tooltip;
    CLocalisedText text("OFFICER_NUMBER2_IRO");
    text.SetParameter("OFFICERS", ThousandthsToString(country->GetOfficers().GetRaw(), 0));
    text.SetParameter("DIVISIONS", ThousandthsToString(country->GetBrigadeTotal().GetRaw(), 0));
    text.SetParameter("NEED", ThousandthsToString(country->GetOfficerNeed().GetRaw(), 0));
    // DailyOfficers works in 64 bits, so its result passes through SaturatedInt32 before it is
    // formatted, unlike the raw values above.
    text.SetParameter("DAILY", ThousandthsToString(top_bar_figures::SaturatedInt32(DailyOfficers(*country)), 1));
    tooltip.m_Texts[0] = top_bar_figures::RenderText(text);
    const std::string recruitment = ModifierLine(*country, MODIFIER_OFFICER_RECRUITMENT);
    if (recruitment.size() >= SHORTEST_MODIFIER_LINE)
        tooltip.m_Texts[0] += "\n" + recruitment;
    return tooltip;
}

STooltip GetManpowerTooltip(const CCountryTag& tag)
{
    STooltip tooltip;
    const CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return tooltip;
    const SManpowerUse use = GetManpowerUse(*country);
    // The need alone picks the precision for both figures, so they read alike: a need of 9999 raw
    // shows two decimals, 10000 shows one.
    const int decimals = use.m_Need >= MANPOWER_ONE_DECIMAL_FROM ? 1 : 2;
    CLocalisedText instant("MANPOWER_DETAILS_IRO");
    instant.SetParameter("USED", ThousandthsToString(top_bar_figures::SaturatedInt32(use.m_Used), decimals));
    instant.SetParameter("NEED", ThousandthsToString(top_bar_figures::SaturatedInt32(use.m_Need), decimals));
    tooltip.m_Texts[0] = top_bar_figures::RenderText(instant);

    CLocalisedText delayed("MANPOWER_DETAILS_DRO");
    delayed.SetParameter("MONTHLY", ThousandthsToString(country->GetMonthlyManpowerGain().GetRaw(), 1));
    delayed.SetParameter("BASE", BaseManpowerText(*country));
    std::string extra = ModifierLine(*country, MODIFIER_GLOBAL_MANPOWER);
    const std::int64_t bonus = country->GetTechnologyStatus().GetValue(TECH_MANPOWER_GAIN).GetRaw();
    // A technology value of zero adds neither a line nor the line break before it.
    if (bonus != 0)
    {
        // The break is added only after a manpower line of more than one character, so the
        // technology line does not start with a blank one.
        if (extra.size() > 1)
            extra += "\n";
        extra += top_bar_figures::TechnologyBonusLine(bonus);
    }
    extra += ModifierLine(*country, MODIFIER_GLOBAL_MANPOWER_MODIFIER);
    // The modifier lines are joined after rendering, so their text never passes through the
    // template's parameters.
    tooltip.m_Texts[1] = top_bar_figures::RenderText(delayed) + extra;
    return tooltip;
}
