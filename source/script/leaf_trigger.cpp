// The scope's objects and the text shapes of the leaf conditions.

#include "script/leaf_trigger.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/country_tag.h"
#include "script/event_scope.h"
#include "text/localised_text.h"

// Gives the leaf conditions one way to reach scope objects and to build their text lines. The
// lookups turn a scope or tag into pointers and answer a missing object with null, a default date
// or false, so a condition must test what it gets before using it. The key choosers pick a text
// key first; the text builders then localise it, and the country form goes through the value form.
const CCountry* GetTriggerCountry(const CCountryTag& tag)
{
    return tag.GetCountry();
}

const CCountry* GetScopeCountry(const CEventScope& scope)
{
    return scope.GetCountry().GetCountry();
}

const CProvince* GetScopeProvince(const CEventScope& scope)
{
    const CMap* map = CMap::GetInstance();
    // Province id 0 stands for no province and is never passed to the map.
    return map != nullptr && scope.GetProvince() != 0 ? map->GetProvince(scope.GetProvince()) : nullptr;
}

const CDiplomacyStatus* GetScopeStatus(const CEventScope& scope, const CCountryTag& country)
{
    const CCountry* owner = GetScopeCountry(scope);
    return owner != nullptr ? owner->GetRelation(country.GetIndex()) : nullptr;
}

COrvDate GetTriggerDate()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : COrvDate();
}

bool IsHumanCountry(int countryIndex)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // Every controller value other than the AI one counts as human; without a game state the
    // answer is false.
    return state != nullptr && state->GetController(countryIndex) != CGameState::CONTROLLER_AI;
}

const char* ChooseTriggerKey(bool negated, const char* positive, const char* negative)
{
    return negated ? negative : positive;
}

const char* ChooseYesNoKey(bool negated, bool value, const char* positive, const char* negative)
{
    // Two noes cancel out: negated with value false gives the positive key, as does a plain yes,
    // while negated with value true gives the negative one.
    return negated == value ? negative : positive;
}

std::string KeyOnlyText(const char* key)
{
    return GetLocalisedText(key) + "\n";
}

std::string KeyAndValueText(const char* key, const std::string& value)
{
    return GetLocalisedText(key) + "\xA7Y" + value + "\xA7W\n";
}

std::string CountryFormText(const char* key, const CCountryTag& country)
{
    return KeyAndValueText(key, country.GetName());
}
