#pragma once
// How the intelligence screen turns the target's true figures into what the
// player's spies report: the monthly seed of the screen's own generator,
// the spreads that shrink as the spies grow stronger against the target's
// counter-intelligence, the noisy estimates, the monthly roll that finds a
// construction and the research percentages. Nothing here draws from the
// game's generators or changes the game.

#include "core/color.h"
#include "maths/mersenne_twister.h"

#include <cstdint>
#include <string>
#include <vector>

class CCountry;
class CCountryTag;

namespace espionage
{
// The resource figures of the target panel and the goods each estimates.
struct SResourceFigure
{
    const char* m_Element;
    int m_Goods;
};
inline constexpr SResourceFigure RESOURCE_FIGURES[] = {
    {"energy_number", 5}, {"metal_number", 4},    {"raremat_number", 6}, {"oil_number", 3},
    {"fuel_number", 1},   {"supplies_number", 0}, {"money_number", 2},
};

// The estimate as the 32-bit thousandths the texts print, saturated.
std::int32_t Saturate(std::int64_t value);

// The player's index plus the month of the current date (0 to 11): the
// estimates of a target stay the same for a whole month.
std::int32_t GetIntelSeed(const CCountryTag& player);

// What the player may see of the target.
struct SIntelReach
{
    // The relative spy level (thousandths of the highest level less the
    // target's counter-intelligence) as a fraction; may be negative.
    float m_Relative = 0.0f;
    // The error's size: 0.1 for the strongest spies, 1.0 for the weakest, 0
    // with superior espionage.
    float m_Spread = 1.0f;
    float m_ResourceSpread = 1.0f;
    float m_DissentSpread = 1.0f;
    // The player's "offmap_industry_intel" as a fraction.
    float m_OffmapIntel = 0.0f;
    // Fewer than one whole spy, and no superior espionage.
    bool m_Hidden = true;
};
SIntelReach ReadIntelReach(const CCountry* player, const CCountryTag& target);
// The spread of a relative level without superior espionage.
float SpreadOf(float relative);

// The screen's own generator, seeded anew for every redraw.
class CIntelSource
{
public:
    explicit CIntelSource(std::int32_t seed);

    // The next value as a fraction 0 to 1 (below 1).
    float NextFraction();
    // The relative error of one draw in thousandths: -500 x spread to
    // +500 x spread.
    int NextNoise(float spread);
    // value + high x noise / 1000, kept within low and high.
    std::int64_t EstimateWithin(float spread, std::int64_t value, std::int64_t low, std::int64_t high);
    // value + scale x noise / 1000, at least low.
    std::int64_t EstimateAtLeast(float spread, std::int64_t value, std::int64_t low, std::int64_t scale);

private:
    CMersenneTwister m_Generator;
};

// A stock (thousandths) estimated relative to itself: whole units, or
// thousands followed by "K" above 99,999 units.
std::string FormatResourceEstimate(CIntelSource& source, std::int64_t stock, float spread);

// The whole percent chance of finding a construction: the detection chance
// (thousandths) scaled by the relative spy level (thousandths); negative
// levels find nothing.
int GetDetectionThreshold(std::int64_t chance, std::int64_t relativeLevel);
// Whether the construction of the identity is found this month: two linear
// congruential steps from the identity plus the seed.
bool IsConstructionFound(std::uint32_t identity, std::int32_t seed, int threshold);

// One party's slice of the chart: whole percents and its ideology's colour.
struct SPartySlice
{
    int m_Value = 0;
    CColor m_Colour;
};
// One slice per ideology after the null one, in the database's order; none
// while the parties hold no more than 1.000 in all.
std::vector<SPartySlice> GetPopularitySlices(const CCountry& country);

// A research progress (15 fraction bits, 1.0 complete) as a whole percent
// with the error of one draw f (0 to 1) at the spread; 0 to 99.
int EstimateResearchPercent(std::int64_t progress, float draw, float spread);
} // namespace espionage
