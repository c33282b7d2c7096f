#pragma once
// What the declaration of war, the call to arms and the non-aggression pact
// share: their defines, the pair's statuses, the ending of a pair's treaties
// and the force balance of a pact seen from one of its countries.

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "rules/defines.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

inline int WarActionDefine(EDiplomacyDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

// A month define as whole months.
inline int WarActionMonths(EDiplomacyDefine define)
{
    return WarActionDefine(define) / 1000;
}

// The holder's status towards the target; null when either is missing.
inline CDiplomacyStatus* WarActionStatus(const CCountryTag& holder, const CCountryTag& target)
{
    const CCountry* country = holder.GetCountry();
    return country != nullptr ? country->GetRelation(target.GetIndex()) : nullptr;
}

inline bool WarActionAtWar(const CCountryTag& first, const CCountryTag& second)
{
    const CDiplomacyStatus* status = WarActionStatus(first, second);
    return status != nullptr && status->HasWar();
}

// Ends the relation for good: out of the diplomacy, detached, deleted.
inline void EndWarActionRelation(CRelation* relation)
{
    if (relation != nullptr)
        CCurrentGameState::Get().GetDiplomacy().EndRelation(relation);
}

// Takes the cost from the actor's influence; it never goes below 0.
inline void PayWarActionInfluence(const CCountryTag& actor, EDiplomacyDefine cost)
{
    if (CCountry* country = actor.GetCountry())
        country->ChangeDiplomaticInfluence(-CFixedPoint::FromRaw(WarActionDefine(cost)));
}

inline bool HasWarActionInfluence(const CCountryTag& actor, EDiplomacyDefine cost)
{
    const CCountry* country = actor.GetCountry();
    return country != nullptr && country->GetDiplomaticInfluence().GetRaw() >= WarActionDefine(cost);
}

// The force balance of the pact as the country sees it: the stored balance
// for its first country, 1,000,000 / balance for the second (-1 for 0).
inline std::int64_t GetPactBalanceOf(const CNap& pact, const CCountryTag& country)
{
    const std::int64_t balance = pact.GetBalance().GetRaw();
    if (pact.GetSecond().GetIndex() != country.GetIndex())
        return balance;
    return balance == 0 ? -1 : 1000000 / balance;
}

// A balance in thousandths as a percentage with up to three decimals.
inline std::string PactBalancePercent(std::int64_t balance)
{
    const std::int64_t percent = balance * 100000 / 1000;
    const std::int64_t clamped = std::clamp<std::int64_t>(percent, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max());
    return FixedToStringTrimmed(static_cast<std::int32_t>(clamped));
}

// The three balance periods after the unbreakable months: whether the
// country's balance falls below the limit of a period that has not ended
// yet, with the first such limit. The caller tests the unbreakable months
// first.
inline bool FindPactBalanceLimit(const CNap& pact, const CCountryTag& country, const COrvDate& now, int& found)
{
    COrvDate end = pact.GetStartDate();
    end.AddMonths(WarActionMonths(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS));
    const std::int64_t balance = GetPactBalanceOf(pact, country);
    const EDiplomacyDefine limits[] = {EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_1,
                                       EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_2,
                                       EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_3};
    for (const EDiplomacyDefine limit : limits)
    {
        end.AddMonths(WarActionMonths(EDiplomacyDefine::NAP_FORCE_BALANCE_RULE_MONTHS));
        if (now < end && balance < WarActionDefine(limit))
        {
            found = WarActionDefine(limit);
            return true;
        }
    }
    return false;
}

// The names joined by ", ".
inline std::string JoinWarActionNames(const std::vector<CCountryTag>& tags)
{
    std::string names;
    for (const CCountryTag& tag : tags)
    {
        if (!names.empty())
            names += ", ";
        names += tag.GetName();
    }
    return names;
}

// Ends every casus belli of the status for good, without telling the
// holder: off its list, out of the diplomacy, deleted. A reloaded game then
// holds none of them either.
void EndAllCasusBelli(CDiplomacyStatus& status);
// Ends the first casus belli of the status of the type, the same way; false
// when it holds none.
bool EndCasusBelliOfType(CDiplomacyStatus& status, int typeIndex);
