// The intelligence screen's estimates.

#include "screens/espionage/intel_estimates.h"

#include "commands/console_switch_cheats.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "maths/fixed_point.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr std::int64_t WHOLE_RAW = 1000;
constexpr std::int64_t THOUSANDS_SHOWN_ABOVE = 99999000;
constexpr float TWO_TO_31 = 2147483648.0f;

float IntelModifierFraction(const CCountry* country, int key)
{
    return country != nullptr ? static_cast<float>(country->GetCumulativeModifier().GetValue(key).GetRaw()) / 1000.0f
                              : 0.0f;
}
} // namespace

namespace espionage
{
std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t GetIntelSeed(const CCountryTag& player)
{
    return player.GetIndex() + CCurrentGameState::Get().GetDate().GetMonthOfYear();
}

float SpreadOf(float relative)
{
    const auto spread = static_cast<float>(1.0 - static_cast<double>(relative) + 0.1);
    if (spread < 0.1f)
        return 0.1f;
    return spread > 1.0f ? 1.0f : spread;
}

SIntelReach ReadIntelReach(const CCountry* player, const CCountryTag& target)
{
    SIntelReach reach;
    const CSpyPresence* presence =
        player != nullptr && target.GetIndex() != 0 ? player->GetSpyPresence(target.GetIndex()) : nullptr;
    const int level = presence != nullptr ? presence->GetLevel().GetRaw() : 0;
    const int relative = presence != nullptr ? presence->GetEffectiveLevel().GetRaw() : 0;
    const bool superior = IsSuperiorEspionage();
    reach.m_Relative = static_cast<float>(relative) / 1000.0f;
    reach.m_Hidden = level < WHOLE_RAW && !superior;
    reach.m_Spread = superior ? 0.0f : SpreadOf(reach.m_Relative);
    reach.m_OffmapIntel = IntelModifierFraction(player, MODIFIER_OFFMAP_INDUSTRY_INTEL);
    const float bonus =
        static_cast<float>(CDefines::GetInstance().Get(ECountryDefine::SPY_INTEL_MISSION_BONUS).GetRaw()) / 1000.0f;
    reach.m_ResourceSpread = std::clamp(reach.m_Spread - reach.m_OffmapIntel, 0.0f, 1.0f) * (1.0f - bonus);
    reach.m_DissentSpread = reach.m_Spread * (1.0f - bonus);
    return reach;
}

CIntelSource::CIntelSource(std::int32_t seed)
{
    m_Generator.Seed(seed);
}

float CIntelSource::NextFraction()
{
    const std::int32_t value = m_Generator.Next() & 0x7FFFFFFF;
    return static_cast<float>(value) / TWO_TO_31;
}

int CIntelSource::NextNoise(float spread)
{
    const float centred = NextFraction() - 0.5f;
    const float scaled = centred * spread;
    const float rounded = scaled + 0.0005f;
    const float thousandths = rounded * 1000.0f;
    return static_cast<int>(std::floor(thousandths));
}

std::int64_t CIntelSource::EstimateWithin(float spread, std::int64_t value, std::int64_t low, std::int64_t high)
{
    const std::int64_t estimate = value + high * NextNoise(spread) / 1000;
    return std::clamp(estimate, low, std::max(low, high));
}

std::int64_t CIntelSource::EstimateAtLeast(float spread, std::int64_t value, std::int64_t low, std::int64_t scale)
{
    const std::int64_t estimate = value + scale * NextNoise(spread) / 1000;
    return estimate > low ? estimate : low;
}

std::string FormatResourceEstimate(CIntelSource& source, std::int64_t stock, float spread)
{
    const std::int64_t estimate = source.EstimateAtLeast(spread, stock, 0, stock);
    if (estimate > THOUSANDS_SHOWN_ABOVE)
        return ThousandthsToString(Saturate(estimate * 1000 / 1000000), 0) + "K";
    return ThousandthsToString(Saturate(estimate), 0);
}

int GetDetectionThreshold(std::int64_t chance, std::int64_t relativeLevel)
{
    return Saturate(chance * 100000 / 1000 * relativeLevel / 1000 / 1000);
}

bool IsConstructionFound(std::uint32_t identity, std::int32_t seed, int threshold)
{
    const std::uint32_t x = identity + static_cast<std::uint32_t>(seed);
    const std::uint32_t x1 = x * 214013u + 2531011u;
    const std::uint32_t x2 = x1 * 214013u + 2531011u;
    const std::uint32_t a = (x1 >> 16) & 0x7FFFu;
    const std::uint32_t b = (x2 >> 16) & 0x7FFFu;
    return static_cast<std::int64_t>(a * b % 100u) < threshold;
}

int EstimateResearchPercent(std::int64_t progress, float draw, float spread)
{
    const double fraction = static_cast<double>(progress) / static_cast<double>(CFixedPoint64::ONE);
    const auto thousandths = static_cast<std::int64_t>(std::floor((fraction + 0.0005) * 1000.0));
    const std::int64_t percent = thousandths * 100000 / 1000 / 1000;
    const auto error = static_cast<std::int64_t>(
        std::trunc((static_cast<double>(draw) - 0.5) * static_cast<double>(spread) * -99.0));
    return static_cast<int>(std::clamp<std::int64_t>(percent - error, 0, 99));
}

std::vector<SPartySlice> GetPopularitySlices(const CCountry& country)
{
    const CIdeologyData& popularity = country.GetIdeologyPopularity();
    std::int64_t sum = 0;
    for (int index = 1; index < popularity.GetCount(); ++index)
        sum += popularity.GetValueAt(index).GetRaw();
    std::vector<SPartySlice> slices;
    if (sum <= 1000)
        return slices;
    const std::vector<CIdeology*>& ideologies = CIdeologyDataBase::GetInstance().GetIdeologies();
    for (std::size_t index = 1; index < ideologies.size(); ++index)
    {
        const std::int64_t value = popularity.GetValue(*ideologies[index]).GetRaw();
        const std::int64_t share = std::max<std::int64_t>(value * 100000 / 1000 * 1000 / sum, 0);
        slices.push_back({static_cast<int>(std::llround(static_cast<double>(share) / 1000.0)),
                          ideologies[index]->GetColor()});
    }
    return slices;
}
} // namespace espionage
