// The officers, diplomacy and espionage settings.

#include "country/distribute_leadership.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <climits>

using namespace distribution;

namespace
{
CFixedPoint64 EconomyDefine64(EEconomyDefine define)
{
    return FromThousandths(CDefines::GetInstance().Get(define).GetRaw());
}

// An amount in thousandths added to a pool that never goes below 0.
CFixedPoint AddNotBelowZero(CFixedPoint pool, std::int64_t thousandths)
{
    // The sum is formed in 64 bits before the floor is applied, so a large loss cannot wrap round.
    // A pool of 2000 with -5000 added becomes 0.
    return SaturatedRaw(std::max<std::int64_t>(std::int64_t{pool.GetRaw()} + thousandths, 0));
}

// The priority a record is served at: one lower once its spies reach the
// high mark, within 0 to 3.
int EffectivePriority(const CSpyPresence& presence, int highMark)
{
    // A record of priority 1 at the high mark drops to 0 and is no longer served; one already at 0
    // would become -1, which the clamp lifts back.
    int priority = presence.GetPriority();
    if (std::int64_t{presence.GetLevel().GetRaw()} >= std::int64_t{highMark} * ONE_WHOLE)
        --priority;
    return std::clamp(priority, 0, CSpyPresence::MAX_SPY_PRIORITY);
}

CFixedPoint64 TotalLeadership64(const CCountry& country)
{
    return FromThousandths(country.GetTotalLeadership().GetRaw());
}

// Thousandths with two decimals, held to the 32-bit range.
std::string ThousandthsText(std::int64_t thousandths)
{
    // The clamp has to come before the cast, which would otherwise change the value of an amount
    // outside 32 bits.
    return ThousandthsToString(static_cast<std::int32_t>(std::clamp<std::int64_t>(thousandths, INT32_MIN, INT32_MAX)),
                               2);
}

bool HasRoom(const CSpyPresence& presence, int maxSpies)
{
    return std::int64_t{presence.GetLevel().GetRaw()} < std::int64_t{maxSpies} * ONE_WHOLE;
}
} // namespace

CFixedPoint64 CDistributeNCO::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    // The start of play must add nothing, or starting would hand out an extra day of officers.
    if (startOfPlay)
        return CFixedPoint64();
    CCountry& country = *GetCountry();
    CFixedPoint64 officers = Multiply(EconomyDefine64(EEconomyDefine::LEADERSHIP_TO_OFFICERS), GetPartOf(budget));
    const CFixedPoint64 recruitment =
        FromThousandths(country.GetCumulativeModifier().GetValue(MODIFIER_OFFICER_RECRUITMENT).GetRaw());
    // The modifier is a fraction added to one: 20 officers with a modifier of 0.25 become 25.
    // Below -1 the result turns negative and drains the pool, which AddNotBelowZero stops at 0.
    officers = Multiply(officers, CFixedPoint64::FromRaw(CFixedPoint64::ONE) + recruitment);
    country.SetOfficers(AddNotBelowZero(country.GetOfficers(), ToThousandths(officers)));
    return CFixedPoint64();
}

std::string CDistributeNCO::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_NCO");
}

std::string CDistributeNCO::GetTooltip(CFixedPoint64 share) const
{
    const CCountry& country = *GetCountry();
    // Repeats the formula of ApplyDaily on the total leadership times the previewed share, without
    // touching the pool. A change to either formula belongs in both.
    CFixedPoint64 officers = Multiply(EconomyDefine64(EEconomyDefine::LEADERSHIP_TO_OFFICERS),
                                      Multiply(TotalLeadership64(country), share));
    const CFixedPoint64 recruitment =
        FromThousandths(country.GetCumulativeModifier().GetValue(MODIFIER_OFFICER_RECRUITMENT).GetRaw());
    officers = Multiply(officers, CFixedPoint64::FromRaw(CFixedPoint64::ONE) + recruitment);
    CLocalisedText text("DCG_OFFICERS");
    text.SetParameter("VAL", Fixed64ToString(1, officers.GetRaw()));
    std::string tooltip = text.Format(GetCurrentTextFormat());
    const std::string sources = country.GetCumulativeModifier().GetBreakdownText(
        MODIFIER_OFFICER_RECRUITMENT, CFixedPoint::FromRaw(CFixedPoint::ONE));
    // A breakdown of two characters or fewer is treated as empty, so no blank section is added.
    if (sources.size() > 2)
        tooltip += "\n" + sources;
    return tooltip;
}

CFixedPoint64 CDistributeDiplomacy::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    if (startOfPlay)
        return CFixedPoint64();
    const CFixedPoint64 points = Multiply(EconomyDefine64(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY), GetPartOf(budget));
    // The influence never goes below 0; the upkeep is paid after the settings.
    GetCountry()->ChangeDiplomaticInfluence(SaturatedRaw(ToThousandths(points)));
    return CFixedPoint64();
}

std::string CDistributeDiplomacy::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_DIPLOMACY");
}

std::int64_t CDistributeDiplomacy::NeededThousandths() const
{
    // Divides the upkeep by the influence one point of leadership yields: an upkeep of 1.500 at
    // 3.000 per point needs 0.500 leadership. GetNeeded and GetNeedText both build on this value,
    // so they agree.
    return ThousandthsQuotient(GetCountry()->GetInfluenceUpkeep().GetRaw(),
                               CDefines::GetInstance().Get(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY).GetRaw());
}

CFixedPoint64 CDistributeDiplomacy::GetNeeded() const
{
    return FromThousandths(NeededThousandths());
}

std::string CDistributeDiplomacy::GetNeedText() const
{
    return GetLocalisedText("SLIDER_NEED") + ThousandthsText(NeededThousandths());
}

// Compared at full precision, with a tolerance of 0.0075.
std::string CDistributeDiplomacy::GetColorCode(CFixedPoint64 share) const
{
    // Counted in raw steps of CFixedPoint64, so it has to change if that type's scale does. It
    // keeps a share that misses the upkeep by a rounding remainder from showing red.
    constexpr std::int64_t TOLERANCE = 246;
    const CCountry& country = *GetCountry();
    const CFixedPoint64 points =
        Multiply(Multiply(TotalLeadership64(country), share), EconomyDefine64(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY));
    const bool covered = points.GetRaw() + TOLERANCE >= FromThousandths(country.GetInfluenceUpkeep().GetRaw()).GetRaw();
    return covered ? WHITE : RED;
}

std::string CDistributeDiplomacy::GetTooltip(CFixedPoint64 share) const
{
    const CCountry& country = *GetCountry();
    const CFixedPoint64 points =
        Multiply(Multiply(TotalLeadership64(country), share), EconomyDefine64(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY));
    CLocalisedText text("DCG_DIPLOMACY");
    text.SetParameter("VAL", ToText(points));
    text.SetParameter("UPKEEP", ThousandthsText(country.GetInfluenceUpkeep().GetRaw()));
    return text.Format(GetCurrentTextFormat());
}

// The start of play places nothing: a loaded game starts from the spies the
// running game had placed.
CFixedPoint64 CDistributeEspionage::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    if (startOfPlay)
        return CFixedPoint64();
    CCountry& country = *GetCountry();
    // The high mark is taken from the define itself, not from the lower of define and record
    // limit. A define of 10 gives (7000 + 10) / 1000 = 7 spies.
    const int definedMax = CDefines::GetInstance().Get(ECountryDefine::MAX_NUMBER_OF_SPIES).GetRaw() / 1000;
    // 70 % of the most spies, plus 0.01, whole.
    const int highMark = static_cast<int>((std::int64_t{definedMax} * 700 + 10) / 1000);
    // A record holds at most ten spies whatever the define allows: a full
    // record has no room, so that no spy leaves the pool for a record that
    // cannot take it.
    const int maxSpies = std::min(definedMax, CSpyPresence::MAX_SPY_LEVEL);

    // Recruits join the pool before any are placed, so today's can be sent out today. The pool
    // keeps thousandths, and a fraction of a spy waits there until later days complete it.
    const std::int64_t recruited =
        ThousandthsProduct(ToThousandths(GetPartOf(budget)),
                           CDefines::GetInstance().Get(EEconomyDefine::LEADERSHIP_TO_SPIES).GetRaw());
    country.SetSpies(SaturatedRaw(std::int64_t{country.GetSpies().GetRaw()} + recruited));

    // Indexed by effective priority and filled before any placement. A record that the pass for
    // priority 3 lifts to the high mark is judged as priority 2 by the next pass, though it was
    // not counted there.
    std::array<int, PRIORITY_COUNT> counts{};
    const int countryCount = CCurrentGameState::Get().GetCountryCount();
    // Index 0 is left out, as it is in the walks, whose cursors start at 1.
    for (int index = 1; index < countryCount; ++index)
    {
        const CSpyPresence* presence = country.GetSpyPresence(index);
        if (presence != nullptr && HasRoom(*presence, maxSpies))
            ++counts[static_cast<std::size_t>(EffectivePriority(*presence, highMark))];
    }
    // Priority 0 is never served.
    for (int priority = CSpyPresence::MAX_SPY_PRIORITY; priority >= 1; --priority)
        PlacePriority(priority, counts[static_cast<std::size_t>(priority)], maxSpies, highMark);
    return CFixedPoint64();
}

// Each served country gets an equal whole part of the pool; the walk starts
// after the country served last, so that over the days every country of the
// priority is reached.
void CDistributeEspionage::PlacePriority(int priority, int countOfPriority, int maxSpies, int highMark)
{
    CCountry& country = *GetCountry();
    // Only whole spies are handed out. Higher priorities are served first, so a lower one sees
    // just what they left in the pool.
    const int available = country.GetSpies().GetRaw() / 1000;
    if (available < 1 || countOfPriority == 0)
        return;
    // Seven spies for three countries make 2 each, with one left over. Two spies for five
    // countries would make 0, so the part is raised to 1 and the pool runs out after two of them.
    const int perCountry = std::max(available / countOfPriority, 1);
    // A reference, so that moving it updates the stored cursor that the next day starts from.
    int& cursor = m_Cursors[static_cast<std::size_t>(priority)];
    const CCurrentGameState& state = CCurrentGameState::Get();
    const int countryCount = state.GetCountryCount();
    bool placed = false;
    // The walk does not wrap round within a day: countries before the cursor wait until it has
    // gone back to 1.
    for (int index = cursor; index < countryCount; ++index)
    {
        CCountry* target = state.GetCountry(index);
        if (target == nullptr || target->GetOwnedProvinces().GetSize() == 0)
            continue;
        CSpyPresence* presence = country.GetSpyPresence(index);
        if (presence == nullptr || EffectivePriority(*presence, highMark) != priority || !HasRoom(*presence, maxSpies))
            continue;
        // The pool is read again for each country because every placement shrinks it. Stopping
        // here leaves the cursor just after the last country served.
        if (country.GetSpies().GetRaw() < ONE_WHOLE)
            break;
        // Limited by the room left: with a maximum of 10, a level of 8 and a part of 3, only 2 are
        // placed and the third stays in the pool.
        const int spies = std::min(maxSpies - presence->GetLevel().GetRaw() / 1000, perCountry);
        if (spies <= 0)
            continue;
        // Moves only for a country that really gets spies, so skipped ones do not push the cursor
        // on.
        cursor = index + 1;
        const int thousandths = spies * static_cast<int>(ONE_WHOLE);
        presence->SetLevel(SaturatedRaw(std::int64_t{presence->GetLevel().GetRaw()} + thousandths));
        country.SetSpies(SaturatedRaw(std::int64_t{country.GetSpies().GetRaw()} - thousandths));
        // Comes after the level is set, so the target's modifiers are worked out with the new
        // number of spies.
        target->UpdateModifiers();
        placed = true;
    }
    // A walk that placed nothing or served the last index starts over from the first country next
    // time.
    if (!placed || cursor >= countryCount)
        cursor = 1;
}

std::string CDistributeEspionage::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_ESPIONAGE");
}

std::string CDistributeEspionage::GetTooltip(CFixedPoint64 share) const
{
    const CFixedPoint64 spies = Multiply(Multiply(TotalLeadership64(*GetCountry()), share),
                                         EconomyDefine64(EEconomyDefine::LEADERSHIP_TO_SPIES));
    CLocalisedText text("DCG_ESPIONAGE");
    text.SetParameter("VAL", ToText(spies));
    return text.Format(GetCurrentTextFormat());
}

void CDistributeEspionage::SetCursors(const Cursors& cursors)
{
    // Index 0 is not a valid start for the walk, so lower values are raised to 1.
    for (std::size_t i = 0; i < cursors.size(); ++i)
        m_Cursors[i] = std::max(cursors[i], 1);
}

bool CDistributeEspionage::HasInitialCursors() const
{
    // Cursors also return to 1 at the end of a round, so true does not prove that no spy was ever
    // placed.
    return std::all_of(m_Cursors.begin(), m_Cursors.end(), [](int cursor) { return cursor == 1; });
}
