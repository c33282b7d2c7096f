// Relation values between two countries: the direct change, the monthly
// drift and the text that explains it.

#include "country/country.h"

#include "country/country_database.h"
#include "country/country_game_state.h"
#include "diplomacy/diplomacy_status.h"
#include "text/localised_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace
{
// Changes and explains how two countries regard each other, in raw thousandths, so the threshold
// of 100000 is a relation of 100. ChangeRelation adds a given amount, ApplyMonthlyRelationDrift
// adds half of what CalcRelationChange works out, and both clamp the sum and store it through
// SetRelationBothWays so that the two directions agree. The drift and its text both take their
// reasons from GetDriftReasons, so a reason added there reaches both.
constexpr int CAP_THRESHOLD = 100000;
constexpr int DEPENDENCY_DRIFT = 250;
constexpr int WAR_DRIFT = -100;
constexpr int NEIGHBOUR_PEACE_DRIFT = 50;
constexpr int GUARANTEE_DRIFT = 80;
constexpr int ACCESS_DRIFT = 25;
// Added in CalcRelationChange and not one of the listed reasons, so the text has no line for it.
constexpr int HIERARCHY_DRIFT = 2000;

// Takes 64 bits so that a sum of two values cannot overflow before it is cut to the limit on
// either side.
CFixedPoint ClampedRelation(std::int64_t value)
{
    const std::int64_t limit = CDiplomacyStatus::MAX_VALUE_RAW;
    return CFixedPoint::FromRaw(static_cast<int>(std::clamp(value, -limit, limit)));
}

// Both directions of the pair hold the value, flagged changed.
void SetRelationBothWays(const CCountry& country, const CCountryTag& tag, CFixedPoint value)
{
    // The value is absolute and replaces whatever the other side held. A side that has no relation
    // record is skipped.
    if (CDiplomacyStatus* ours = country.GetRelation(tag.GetIndex()))
        ours->SetValue(value);
    if (const CCountry* other = tag.GetCountry())
        if (CDiplomacyStatus* theirs = other->GetRelation(country.GetTag().GetIndex()))
            theirs->SetValue(value);
}

// The reasons of the drift in the order the text lists them; a reason that
// does not apply has amount 0.
struct SDriftReason
{
    const char* m_Key;
    int m_Amount;
};

std::array<SDriftReason, 5> GetDriftReasons(const CCountry& country, const CCountryTag& tag,
                                            const CDiplomacyStatus& status)
{
    const CCountry* other = tag.GetCountry();
    // A tag without a country counts as peaceful, but our own war alone is enough to rule the
    // reason out.
    const bool peacefulNeighbours = country.IsNeighbour(tag.GetIndex()) && !country.IsAtWar() &&
                                    (other == nullptr || !other->IsAtWar());
    return {{{"DIPRELCH_DEPENDENCY", status.GetDependency() != nullptr ? DEPENDENCY_DRIFT : 0},
             {"DIPRELCH_WAR", status.HasWar() ? WAR_DRIFT : 0},
             {"DIPRELCH_NBOR_PEACE", peacefulNeighbours ? NEIGHBOUR_PEACE_DRIFT : 0},
             {"DIPRELCH_GUARANTEE", status.GetGuarantee() != nullptr ? GUARANTEE_DRIFT : 0},
             {"DIPRELCH_HASACCESS", status.HasMilitaryAccess() ? ACCESS_DRIFT : 0}}};
}
} // namespace

std::string FormatRelationChangeLine(const std::string& key, CFixedPoint amount)
{
    // A plus sign is added only for gains, as the number prints its own minus.
    const char* colour = amount.GetRaw() > 0 ? "\xA7G+" : (amount.GetRaw() < 0 ? "\xA7R" : "\xA7Y");
    char number[32];
    // The monthly amount is shown for a whole year: raw 250 becomes 0.25 * 12, printed as +3.00.
    std::snprintf(number, sizeof(number), "%.2f", amount.GetRaw() / 1000.0 * 12);
    return std::string(colour) + number + "\xA7W: " + GetLocalisedText(key) + "\n";
}

void CCountry::ChangeRelation(const CCountryTag& tag, CFixedPoint delta)
{
    const CDiplomacyStatus* ours = GetRelation(tag.GetIndex());
    if (ours == nullptr)
        return;
    SetRelationBothWays(*this, tag, ClampedRelation(std::int64_t{ours->GetValue().GetRaw()} + delta.GetRaw()));
}

CFixedPoint CCountry::CalcRelationChange(const CCountryTag& tag) const
{
    const CDiplomacyStatus* status = GetRelation(tag.GetIndex());
    if (status == nullptr)
        return CFixedPoint();
    // Reasons add up and may cancel: a guarantee of 80, access of 25 and a war of -100 leave 5.
    int drift = 0;
    for (const SDriftReason& reason : GetDriftReasons(*this, tag, *status))
        drift += reason.m_Amount;
    // Past the threshold only growth stops; a negative drift still pulls the value down.
    if (status->GetValue().GetRaw() > CAP_THRESHOLD && drift > 0)
        drift = 0;
    // An overlord and its puppet keep growing closer past the cap, unless a
    // human plays either of them.
    const CCountry* other = tag.GetCountry();
    const CCountryGameState& players = GetCountryGameState();
    const bool hierarchy = (m_Overlord.IsValid() && m_Overlord.GetIndex() == tag.GetIndex()) ||
                           (other != nullptr && other->GetOverlord().IsValid() &&
                            other->GetOverlord().GetIndex() == m_Tag.GetIndex());
    // The larger of the two keeps the result at 2000 or more: a drift of 250 gives 2250, while
    // -100 gives 2000 and not 1900.
    if (hierarchy && !players.IsHuman(m_Tag.GetIndex()) && !players.IsHuman(tag.GetIndex()))
        drift = std::max(drift + HIERARCHY_DRIFT, HIERARCHY_DRIFT);
    return CFixedPoint::FromRaw(drift);
}

void CCountry::ApplyMonthlyRelationDrift()
{
    for (const CCountry* other : CCountryDataBase::GetInstance().GetCountries())
    {
        if (other == nullptr || other == this || !other->Exists())
            continue;
        const CDiplomacyStatus* ours = GetRelation(other->GetTag().GetIndex());
        if (ours == nullptr)
            continue;
        // The pair is handled once from each side if both countries run this, so each adds half.
        // Halves are cut towards zero: a drift of 25 gives 12 and 12, together 24. The second side
        // starts from the value the first has already changed.
        const std::int64_t half = CalcRelationChange(other->GetTag()).GetRaw() / 2;
        SetRelationBothWays(*this, other->GetTag(), ClampedRelation(ours->GetValue().GetRaw() + half));
    }
}

std::string CCountry::GetRelationChangeText(const CCountryTag& tag) const
{
    const CDiplomacyStatus* status = GetRelation(tag.GetIndex());
    if (status == nullptr)
        return std::string();
    // Growth past the threshold has been set to 0, so this catches it; a relation that is falling
    // from there still lists its reasons.
    if (status->GetValue().GetRaw() > CAP_THRESHOLD && CalcRelationChange(tag).GetRaw() >= 0)
        return GetLocalisedText("RELATION_CAPPED");
    std::string text;
    for (const SDriftReason& reason : GetDriftReasons(*this, tag, *status))
        if (reason.m_Amount != 0)
            text += FormatRelationChangeLine(reason.m_Key, CFixedPoint::FromRaw(reason.m_Amount));
    return text;
}

// Answers from the list of allies and is therefore only as current as that list.
bool CCountry::CalculateIsAllied(const CCountryTag& tag) const
{
    const std::vector<CCountryTag>& allies = GetAllies();
    return std::any_of(allies.begin(), allies.end(),
                       [&tag](const CCountryTag& ally) { return ally.GetIndex() == tag.GetIndex(); });
}
