#pragma once
// What the leaf conditions share: the objects a scope reads (its country, its
// province, the current date) and the common shapes of their texts.

#include "rules/date.h"

#include <string>

class CCountry;
class CCountryTag;
class CDiplomacyStatus;
class CEventScope;
class CProvince;

// The country of the tag, the null country for the null tag; null only
// without a country database.
const CCountry* GetTriggerCountry(const CCountryTag& tag);
// The scope's country, as above.
const CCountry* GetScopeCountry(const CEventScope& scope);
// The scope's province; null for no province or an id outside the map.
const CProvince* GetScopeProvince(const CEventScope& scope);
// The scope country's status towards the country; null without one.
const CDiplomacyStatus* GetScopeStatus(const CEventScope& scope, const CCountryTag& country);
// The game's date; "1.1.1" while no game state exists.
COrvDate GetTriggerDate();
// Whether a human player leads the country of the index.
bool IsHumanCountry(int countryIndex);

// The negated key under an odd number of NOTs, else the positive one.
const char* ChooseTriggerKey(bool negated, const char* positive, const char* negative);
// For the yes/no leaves: the negated key when negated equals the value.
const char* ChooseYesNoKey(bool negated, bool value, const char* positive, const char* negative);
// The key's text and "\n".
std::string KeyOnlyText(const char* key);
// The key's text, then the value between "§Y" and "§W", and "\n".
std::string KeyAndValueText(const char* key, const std::string& value);
// The key's text, then the country's name between "§Y" and "§W", and "\n".
std::string CountryFormText(const char* key, const CCountryTag& country);
