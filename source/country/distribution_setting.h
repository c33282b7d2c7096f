#pragma once
// The sliders of the production and technology screens: each setting holds
// its share of a daily budget (the IC of the day for the six production
// settings, the leadership for the four leadership settings). The country
// makes the ten, saves their shares as two lists, and writes every share
// through SetShare.

#include "maths/fixed_point.h"

#include <cstdint>
#include <string>

class CCountry;

// The settings in the order of the country's two vectors.
enum EProductionSlider : int
{
    PRODUCTION_SLIDER_LENDLEASE,
    PRODUCTION_SLIDER_CONSUMER_GOODS,
    PRODUCTION_SLIDER_PRODUCTION,
    PRODUCTION_SLIDER_SUPPLY,
    PRODUCTION_SLIDER_REINFORCEMENT,
    PRODUCTION_SLIDER_UPGRADE,
    PRODUCTION_SLIDER_COUNT
};

enum ELeadershipSlider : int
{
    LEADERSHIP_SLIDER_NCO,
    LEADERSHIP_SLIDER_DIPLOMACY,
    LEADERSHIP_SLIDER_ESPIONAGE,
    LEADERSHIP_SLIDER_RESEARCH,
    LEADERSHIP_SLIDER_COUNT
};

namespace distribution
{
// The colour codes of the slider texts.
inline constexpr const char* RED = "\xA7R";
inline constexpr const char* GREEN = "\xA7G";
inline constexpr const char* WHITE = "\xA7W";

// a x b of two 64-bit fixed-point values, shifted back by the 15 fraction
// bits (towards minus infinity) and held to the 64-bit range.
CFixedPoint64 Multiply(CFixedPoint64 a, CFixedPoint64 b);
// a / b with 15 fraction bits, held to the 64-bit range; 0 when b is 0.
CFixedPoint64 Divide(CFixedPoint64 a, CFixedPoint64 b);
// a x b shifted back by the fraction bits; false when the product leaves
// the 64-bit range.
bool CheckedMultiply(CFixedPoint64 a, CFixedPoint64 b, CFixedPoint64& product);
// x in thousandths: x x 1000 / 32768, towards minus infinity.
std::int64_t ToThousandths(CFixedPoint64 x);
// Thousandths as a 64-bit fixed-point value, truncated towards zero.
CFixedPoint64 FromThousandths(std::int64_t thousandths);
// A whole number of IC (or leadership) as a 64-bit fixed-point value.
CFixedPoint64 FromWhole(std::int64_t whole);
// x with two decimals.
std::string ToText(CFixedPoint64 x);
// Amounts in thousandths: a x b / 1000 and a x 1000 / b, truncated towards
// zero and held to the 64-bit range. A divisor of 0 gives -1 (-0.001).
// One whole in thousandths.
inline constexpr std::int64_t ONE_WHOLE = 1000;
std::int64_t ThousandthsProduct(std::int64_t a, std::int64_t b);
std::int64_t ThousandthsQuotient(std::int64_t a, std::int64_t b);
} // namespace distribution

// The settings' own daily work, needs and texts derive from this base.
class CDistributionSetting
{
public:
    // Share and factor 1.0.
    explicit CDistributionSetting(CCountry* country);
    CDistributionSetting(const CDistributionSetting&) = delete;
    CDistributionSetting& operator=(const CDistributionSetting&) = delete;
    virtual ~CDistributionSetting();

    // Stores the share; only a different share runs OnShareChanged. Shares
    // are not normalised: a group may hand out more or less than its budget.
    void SetShare(CFixedPoint64 share);
    CFixedPoint64 GetShare() const { return m_Share; }
    // Every amount the setting receives is multiplied by it; not saved.
    CFixedPoint64 GetFactor() const { return m_Factor; }
    CCountry* GetCountry() const { return m_Country; }

    // The day's work, given the whole budget of the setting's group; the
    // setting takes its own share of it. The start of play runs it once with
    // a budget of 0 and startOfPlay set. Always answers 0.
    virtual CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) = 0;
    // The text of the slider's need button: "SLIDER_NEED" and the need.
    virtual std::string GetNeedText() const;
    // "§R" when the share falls short of the need, else "§W".
    virtual std::string GetColorCode(CFixedPoint64 share) const;
    // What the setting needs today, in its group's unit.
    virtual CFixedPoint64 GetNeeded() const;
    virtual std::string GetTooltip(CFixedPoint64 share) const;
    virtual std::string GetName() const = 0;
    // True when the need button runs RunNeedAction instead of moving the
    // slider to the need.
    virtual bool HasOwnNeedAction() const { return false; }
    virtual void RunNeedAction() {}
    virtual std::string GetExtraText() const { return std::string(); }
    // The highest value the slider may show in the group's unit; -1 for none.
    virtual float GetLimit() const { return -1.0f; }

protected:
    // The setting's work that follows a new share.
    virtual void OnShareChanged();
    // The setting's part of a budget: budget x share x factor.
    CFixedPoint64 GetPartOf(CFixedPoint64 budget) const;
    // The colour rule of the IC settings with a need: red when the need, in
    // hundredths of IC, is above the share of today's IC plus a tolerance of
    // 0.0075 IC. The factor plays no part.
    std::string GetColorByNeed(CFixedPoint64 share) const;

private:
    CFixedPoint64 m_Share;
    CFixedPoint64 m_Factor;
    CCountry* m_Country;
};
