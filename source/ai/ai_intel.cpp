// The scripts' estimate of a country's military strength.

#include "ai/ai_intel.h"

#include "ai/ai_minister_support.h"
#include "country/country.h"
#include "institutions/spy_presence.h"
#include "map/province_kind.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <cmath>

namespace
{
// 2^31: a draw of 31 bits over it lies in [0, 1).
constexpr double DRAW_RANGE = 2147483648.0;

// Null both when our tag names no country and when we have no presence there; the callers take
// either as no intelligence.
const CSpyPresence* OurPresence(const CCountryTag& ours, const CCountryTag& theirs)
{
    const CCountry* country = ours.GetCountry();
    return country != nullptr ? country->GetSpyPresence(theirs.GetIndex()) : nullptr;
}

// A real as whole thousandths, rounded half up at the third decimal.
std::int64_t Thousandths(double value)
{
    return static_cast<std::int64_t>(std::floor((value + 0.0005) * 1000.0));
}

// A modifier in thousandths as whole percent, the scale of the 0 to 99 roll: 250 gives 25, and 255
// gives 25 too, since the division drops the rest.
std::int64_t PercentOf(std::int64_t raw)
{
    return raw * 100 / 1000;
}

std::int64_t StrengthRaw(const CUnit& unit)
{
    return unit.GetStrength().GetRaw();
}
} // namespace

CAIIntel::CAIIntel(const CCountryTag& ours, const CCountryTag& theirs) : m_Ours(ours), m_Theirs(theirs)
{
    if (const CSpyPresence* presence = OurPresence(m_Ours, m_Theirs))
        m_Factor = static_cast<float>(presence->GetEffectiveLevel().GetRaw()) / 1000.0f;
    // Without a presence the factor stays 0, and 1.2 is cut to the highest uncertainty, 1.0. A
    // factor of 0.5 gives 0.7, and a full factor of 1.0 gives the lowest, 0.2.
    m_Uncertainty = std::clamp(1.0f - m_Factor + 0.2f, LOWEST_UNCERTAINTY, HIGHEST_UNCERTAINTY);
}

float CAIIntel::GetTheirFactor() const
{
    const CCountry* country = m_Theirs.GetCountry();
    const CSpyPresence* presence = country != nullptr ? country->GetSpyPresence(m_Theirs.GetIndex()) : nullptr;
    if (presence == nullptr)
        return 0.0f;
    // Divided in 64-bit integers, so the share is cut to whole thousandths before it becomes a
    // float.
    const std::int64_t level =
        std::int64_t{presence->GetLevel().GetRaw()} * 1000 / (std::int64_t{CSpyPresence::MAX_SPY_LEVEL} * 1000);
    return static_cast<float>(level) / 1000.0f;
}

bool CAIIntel::HasNoIntel() const
{
    const CSpyPresence* presence = OurPresence(m_Ours, m_Theirs);
    // Levels are held in thousandths: 1000 is one whole spy, and 999 still counts as none.
    return presence == nullptr || presence->GetLevel().GetRaw() < 1000;
}

float CAIIntel::CalculateOurMilitaryStrength() const
{
    const CCountry* country = m_Ours.GetCountry();
    if (country == nullptr)
        return 0.0f;
    // Summed in thousandths and turned into units once at the end, so that no unit's fraction is
    // rounded away.
    std::int64_t strength = 0;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        strength += StrengthRaw(*unit);
    return static_cast<float>(static_cast<double>(strength) / 1000.0);
}

float CAIIntel::CalculateTheirPercievedMilitaryStrengh() const
{
    return CalculateTheirPercievedMilitaryStrengh(GetMinisterRandom(m_Ours.GetIndex()));
}

float CAIIntel::CalculateTheirPercievedMilitaryStrengh(CMersenneTwister& random) const
{
    const CCountry* ourCountry = m_Ours.GetCountry();
    const CCountry* theirCountry = m_Theirs.GetCountry();
    // Returns before the first draw, so a missing country leaves the random stream untouched.
    if (ourCountry == nullptr || theirCountry == nullptr)
        return 0.0f;
    const CDefines& defines = CDefines::GetInstance();
    const CSpyPresence* presence = OurPresence(m_Ours, m_Theirs);
    const std::int64_t military = presence != nullptr ? presence->GetMissionShare(SPYMISSION_MILITARY).GetRaw() : 0;
    const std::int64_t bonus = defines.Get(ECountryDefine::SPY_INTEL_MISSION_BONUS).GetRaw();
    const double factor = m_Factor + static_cast<double>(military * bonus / 1000) / 1000.0;
    const std::int64_t chance = defines.Get(ECountryDefine::SPY_UNIT_DETECTION_CHANCE).GetRaw();
    // The percent chance before modifiers: a define of 0.5 (500) and a factor of 0.5 (500) give
    // 500 * 100 * 500 / 1000 / 1000 = 25.
    const std::int64_t baseChance = chance * 100 * Thousandths(factor) / 1000 / 1000;
    const CModifier& modifiers = ourCountry->GetCumulativeModifier();
    const std::int64_t landChance = baseChance + PercentOf(modifiers.GetValue(MODIFIER_OFFMAP_LAND_INTEL).GetRaw());
    const std::int64_t navalChance = baseChance + PercentOf(modifiers.GetValue(MODIFIER_OFFMAP_NAVAL_INTEL).GetRaw());

    std::int64_t seen = 0;
    std::int64_t unseen = 0;
    for (const std::unique_ptr<CUnit>& unit : theirCountry->GetUnits().GetUnits())
    {
        // One draw for every unit, whether our intelligence sees it anyway.
        const std::int64_t roll = static_cast<std::uint32_t>(random.Next()) % 100u;
        const CProvince* location = unit->GetLocation();
        const bool known = location != nullptr && location->GetIntelLevel(m_Ours.GetIndex()) >= SEEN_INTEL_LEVEL;
        // The roll runs from 0 to 99, so a chance of 25 spots on 0 to 24, a chance of 0 or less
        // never spots, and 100 or more always does.
        const bool spotted = roll < (IsSeaProvince(location) ? navalChance : landChance);
        (known || spotted ? seen : unseen) += StrengthRaw(*unit);
    }
    const std::int64_t spread = Thousandths(1.0 + m_Uncertainty);
    const std::int64_t m = unseen * spread / 1000;
    const double draw = static_cast<double>(static_cast<std::uint32_t>(random.Next()) & 0x7fffffffu) / DRAW_RANGE;
    // The error is in thousandths, centred on zero, and at most half the uncertainty either way.
    // With uncertainty 1.0 and 10000 unseen, m is 20000 and the error runs from -500 to 500, so
    // the estimate lies between 0 and 20000; with 0.2 it stays between 8800 and 11200.
    const auto error = static_cast<std::int64_t>(std::floor(((draw - 0.5) * m_Uncertainty + 0.0005) * 1000.0));
    const std::int64_t estimate = std::max<std::int64_t>(0, unseen + error * m / 1000);
    return static_cast<float>(static_cast<double>(seen + estimate) / 1000.0);
}
