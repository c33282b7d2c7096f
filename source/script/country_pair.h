#pragma once
// What the effects between two countries share: the test that the other side
// is a real country other than the scope's, the refresh of a country's lists
// after a change of standing diplomacy, the local player and today's date.

#include "persistence/country_tag.h"
#include "rules/date.h"

class CCountry;
class CDiplomacyStatus;
class CDiplomaticEffect;
class CEventScope;

// Both tags name existing countries (never the null country) and differ.
bool IsOtherCountry(const CCountryTag& own, const CCountryTag& other);
// The own country's status towards the other; null unless IsOtherCountry.
CDiplomacyStatus* FindPairStatus(const CCountryTag& own, const CCountryTag& other);
// The country's lists rebuilt, then its pacts and strategy checked; nothing
// for a tag of no country.
void RefreshEffectCountry(const CCountryTag& tag);
// The other country refreshed before the acting one.
void RefreshEffectPair(const CCountryTag& acting, const CCountryTag& other);
// The country the local player plays; the null tag without a game.
CCountryTag GetEffectLocalPlayer();
// The running game's date.
COrvDate GetEffectDate();
// The other country of a diplomatic effect's value: "this" the root's
// country, "from" the scope's own from country, else the tag read.
CCountryTag GetDiplomaticTarget(const CDiplomaticEffect& effect, const CEventScope& scope);
