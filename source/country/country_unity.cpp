// National unity and dissent: their bounds, the day's move of unity under
// strategic warfare, and the top bar's tooltips of both.

#include "country/country.h"
#include "country/distribute_consumer_goods.h"

#include "gamestate/simulation_steps.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Named apart from the helpers of the files built in one batch with this one.
namespace unity_helpers
{
// Unity is held in thousandths of a percent, so these bounds are 1% and 100%; it never falls to
// zero.
constexpr std::int64_t LEAST_UNITY_RAW = 1000;
constexpr std::int64_t MOST_UNITY_RAW = 100000;
// Unity moves by this part of the pressure on it each day.
constexpr std::int64_t DAILY_UNITY_DIVISOR = 30;
// Between these two unity moves undamped; beyond them a move away from the
// middle is divided by the root of the points past 50.
constexpr std::int32_t LOW_DAMPING_RAW = 49000;
constexpr std::int32_t HIGH_DAMPING_RAW = 51000;
constexpr int MIDDLE_POINTS = 50;
// A tooltip part shorter than this holds nothing worth a heading.
constexpr std::size_t LEAST_SHOWN_LENGTH = 3;

// The hex escape ends where the letter begins, because G, R, Y and W are not hex digits. A code
// letter from A to F written this way would be read as part of the escape.
const char* const GOOD_PLUS = "\xA7G+";
const char* const GOOD = "\xA7G";
const char* const BAD = "\xA7R";
const char* const NEUTRAL = "\xA7Y";
const char* const WHITE = "\xA7W";

// 500 thousandths become 500 * 32768 / 1000 = 16384, one half. The division drops the remainder
// toward zero.
std::int64_t ThousandthsToFixed64(std::int64_t thousandths)
{
    return thousandths * CFixedPoint64::ONE / RAW_ONE;
}

// x * 1000 / 32768 toward minus infinity, without the product leaving 64 bits.
std::int64_t Fixed64ToThousandths(std::int64_t raw)
{
    // The shift rounds down and the mask leaves a fraction that is never negative, so negative
    // values come out right too: raw -1 gives whole -1 and fraction 32767, thus -1000 + 999 = -1.
    const std::int64_t whole = raw >> CFixedPoint64::FRACTION_BITS;
    const std::int64_t fraction = raw & (CFixedPoint64::ONE - 1);
    return whole * RAW_ONE + ((fraction * RAW_ONE) >> CFixedPoint64::FRACTION_BITS);
}

// Callers leave out a total of zero, which would take the red branch here.
std::string TotalLine(const char* key, CFixedPoint total)
{
    return GetLocalisedText(key) + (total.GetRaw() > 0 ? GOOD_PLUS : BAD) + ThousandthsToString(total.GetRaw(), 3) +
           WHITE + "\n";
}
} // namespace unity_helpers
} // namespace

// Dissent has a floor of zero but no ceiling here.
void CCountry::SetDissent(CFixedPoint value)
{
    m_Dissent = CFixedPoint::FromRaw(std::max(value.GetRaw(), 0));
}

// The delta is in thousandths and the sum is made in 64 bits. With dissent at 2000, a delta of
// -5000 gives -3000, which SetDissent raises to 0.
void CCountry::AddDissent(std::int64_t delta)
{
    SetDissent(SaturatedRaw(std::int64_t{m_Dissent.GetRaw()} + delta));
}

void CCountry::ChangeNationalUnity(CFixedPoint delta)
{
    const std::int64_t effect = m_CumulativeModifier.GetValue(MODIFIER_NATIONAL_UNITY_EFFECT).GetRaw();
    // The effect scales gains and losses alike: a delta of 1000 under an effect of 200 becomes
    // 1000 * 1200 / 1000 = 1200.
    const std::int64_t change = std::int64_t{delta.GetRaw()} * (RAW_ONE + effect) / RAW_ONE;
    const std::int64_t unity = std::clamp(std::int64_t{m_NationalUnity.GetRaw()} + change,
                                          unity_helpers::LEAST_UNITY_RAW, unity_helpers::MOST_UNITY_RAW);
    // The clamp above keeps the value within 1000 to 100000, so the narrowing cast loses nothing.
    m_NationalUnity = CFixedPoint::FromRaw(static_cast<std::int32_t>(unity));
}

void CCountry::UpdateNationalUnityDaily(const COrvDate& today)
{
    // The null country takes no part in the game, and no save holds it.
    if (m_Tag.GetIndex() == 0)
        return;
    // The order matters: old entries go first, then the totals are recalculated, and only then are
    // they read below.
    m_StrategicWarfare.PruneOld(today);
    m_StrategicWarfare.RecalculateTotals();

    const std::int64_t totals = std::int64_t{m_StrategicWarfare.GetConvoyImpact().GetRaw()} +
                                m_StrategicWarfare.GetAlliesImpact().GetRaw() +
                                m_StrategicWarfare.GetBombingImpact().GetRaw();
    // Only the modifier is held at -1.0 or above; the war totals are added to it without a limit.
    const std::int64_t modifier =
        std::max(unity_helpers::ThousandthsToFixed64(m_CumulativeModifier.GetValue(MODIFIER_NATIONAL_UNITY).GetRaw()),
                 -CFixedPoint64::ONE);
    // Totals of 600 and a modifier of 300 become 19660 + 9830 = 29490, and a thirtieth of that is
    // 983. Converted back below, it is 29 thousandths.
    std::int64_t drift =
        (unity_helpers::ThousandthsToFixed64(totals) + modifier) / unity_helpers::DAILY_UNITY_DIVISOR;

    const std::int32_t unity = m_NationalUnity.GetRaw();
    const int points = unity / CFixedPoint::ONE;
    // Below 49000 the whole points are at most 48, so the root is taken of 2 or more and the
    // divisor is never zero; above 51000 it is taken of 1 or more. At unity 34000 a fall is
    // divided by the root of 16, so it runs at a quarter of its speed.
    if (unity < unity_helpers::LOW_DAMPING_RAW && drift < 0)
        drift /= IntegerSquareRoot(unity_helpers::MIDDLE_POINTS - points);
    else if (unity > unity_helpers::HIGH_DAMPING_RAW && drift > 0)
        drift /= IntegerSquareRoot(points - unity_helpers::MIDDLE_POINTS);
    // Rounding down favours loss: a drift of raw -1 still costs one thousandth, while a gain below
    // raw 33 yields none.
    ChangeNationalUnity(SaturatedRaw(unity_helpers::Fixed64ToThousandths(drift)));
}

std::string CCountry::GetNationalUnityText() const
{
    std::string text = std::string(unity_helpers::NEUTRAL) + ThousandthsToString(m_NationalUnity.GetRaw(), 3) + "%" +
                       unity_helpers::WHITE + "\n";

    std::string causes;
    // The totals are shown as the last recalculation left them; nothing is pruned or summed anew
    // for the tooltip.
    if (m_StrategicWarfare.GetConvoyImpact().GetRaw() != 0)
        causes += unity_helpers::TotalLine("STW_CONV", m_StrategicWarfare.GetConvoyImpact());
    if (m_StrategicWarfare.GetAlliesImpact().GetRaw() != 0)
        causes += unity_helpers::TotalLine("STW_ALLIES", m_StrategicWarfare.GetAlliesImpact());
    if (m_StrategicWarfare.GetBombingImpact().GetRaw() != 0)
        causes += unity_helpers::TotalLine("STW_BOMB", m_StrategicWarfare.GetBombingImpact());
    causes += m_CumulativeModifier.GetBreakdownText(MODIFIER_NATIONAL_UNITY, CFixedPoint(1));
    if (causes.size() < unity_helpers::LEAST_SHOWN_LENGTH)
        text += GetLocalisedText("NO_CURR_EFFECTS_ON_NU");
    else
        text += GetLocalisedText("STRMONTHLY_CHANGE") + "\n" + causes;

    // Without an effect this section is left out entirely, whereas missing causes get a line of
    // their own above.
    const std::string effect = m_CumulativeModifier.GetBreakdownText(MODIFIER_NATIONAL_UNITY_EFFECT, CFixedPoint(1));
    if (effect.size() >= unity_helpers::LEAST_SHOWN_LENGTH)
        text += "\n" + GetLocalisedText("EFFECT_SIZE_MOD_NU") + "\n" + effect;
    return text;
}

std::string CCountry::GetDissentText() const
{
    // The cast is unchecked, so the consumer goods slot must hold a CDistributeConsumerGoods.
    const std::int64_t shortfall = static_cast<const CDistributeConsumerGoods&>(GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS))
            .GetShortfall(GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS).GetShare())
            .GetRaw();
    // A positive shortfall is the bad case, so the colours run opposite to those of the unity
    // totals. The sign is taken before rounding: raw 20 counts as positive although it converts to
    // 0 thousandths.
    const char* colour = shortfall > 0   ? unity_helpers::BAD
                         : shortfall < 0 ? unity_helpers::GOOD
                                         : unity_helpers::NEUTRAL;
    const std::int64_t thousandths = unity_helpers::Fixed64ToThousandths(shortfall);
    CLocalisedText change("DISSENTV_IRO");
    change.SetParameter("CHANGE", std::string(colour) + ThousandthsToString(SaturateToInt32(thousandths), 2) +
                                      unity_helpers::WHITE);
    std::string text = change.Format(GetCurrentTextFormat());

    const std::string modifier = m_CumulativeModifier.GetBreakdownText(MODIFIER_DISSENT, CFixedPoint(1));
    if (modifier.size() > 1)
        text += "\n" + GetLocalisedText("DISSENTV_IRO2") + modifier;
    // The modifier pointer may be empty, so it is tested before its tooltip is asked for.
    if (m_Dissent.GetRaw() != 0 && m_DissentModifier)
        text += "\n" + GetLocalisedText("DISSENTV_IRO3") + m_DissentModifier->GetTooltip();
    return text;
}
