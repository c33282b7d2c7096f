#pragma once
// The texts of events, decisions and missions: a localisation key filled
// with the parameters of an event scope.

#include <string>

class CCountryTag;
class CEventScope;

// The localised text of the key in the current text format, with the
// scope's parameters: THISCOUNTRY (the root's country), FROMCOUNTRY and
// FROMCOUNTRY_ADJ, COUNTRY, COUNTRYNAME, MONARCHTITLE, COUNTRY_ADJ and
// CAPITAL of the scope's country (or of the controller of its province),
// the battle loss and pride figures (empty until combat records them),
// YEAR, and PROVINCENAME, REGIONNAME, CONTINENTNAME and OWNERNAME of its
// province. OWNERNAME names the owner argument when its index is not 0.
std::string FormatEventText(const std::string& key, const CEventScope& scope, const CCountryTag& owner);

// The text without leading and trailing newlines, tabs, carriage returns and
// spaces.
std::string TrimScriptText(const std::string& text);
