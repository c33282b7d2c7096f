// The helpers of the effects between two countries.

#include "script/country_pair.h"

#include "country/country.h"
#include "diplomacy/diplomacy_members.h"
#include "gamestate/current_game_state.h"
#include "script/effect_targets.h"
#include "script/effect_values.h"
#include "script/event_scope.h"

// Finds, tests and refreshes the countries that a two-country effect acts on. FindPairStatus
// relies on IsOtherCountry for its null checks, and RefreshEffectPair applies the single refresh
// to each side in turn.
bool IsOtherCountry(const CCountryTag& own, const CCountryTag& other)
{
    return own.GetIndex() != other.GetIndex() && FindEffectCountry(own) != nullptr &&
           FindEffectCountry(other) != nullptr;
}

CDiplomacyStatus* FindPairStatus(const CCountryTag& own, const CCountryTag& other)
{
    if (!IsOtherCountry(own, other))
        return nullptr;
    // The test above has already found this country, so the pointer needs no second check. The
    // status belongs to the own side; swapping the arguments asks for the opposite one.
    return FindEffectCountry(own)->GetRelation(other.GetIndex());
}

void RefreshEffectCountry(const CCountryTag& tag)
{
    if (CCountry* country = FindEffectCountry(tag))
    {
        country->UpdateRelationsAndLists();
        country->DailyPactAndStrategyCheck();
    }
}

void RefreshEffectPair(const CCountryTag& acting, const CCountryTag& other)
{
    RefreshEffectCountry(other);
    RefreshEffectCountry(acting);
}

CCountryTag GetEffectLocalPlayer()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLocalTag() : CCountryTag();
}

COrvDate GetEffectDate()
{
    return GetGameDate();
}

CCountryTag GetDiplomaticTarget(const CDiplomaticEffect& effect, const CEventScope& scope)
{
    // "this" wins over "from", and the tag counts only when neither flag is set.
    if (effect.IsThis())
        return scope.GetRootCountry();
    if (effect.IsFrom())
        return scope.GetFromCountry();
    return effect.GetTag();
}
