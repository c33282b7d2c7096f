#pragma once
// The sample world's AI scripts beside script/autoexec.lua: the acceptance
// scores of diplomatic offers ("DiploScore_" functions), which autoexec.lua
// requires.

#include <string>

// The module name require finds the scores under (script/<name>.lua).
inline constexpr const char* DIPLO_SCORE_MODULE = "ai_diplomacy";

// The module of the country's own calls: first relations, laws, sliders, trade.
inline constexpr const char* COUNTRY_CALLS_MODULE = "ai_country";

// The module of the ministers' calls.
inline constexpr const char* MINISTER_CALLS_MODULE = "ai_ministers";

// The text of script/ai_diplomacy.lua (LF line ends).
std::string BuildDiploScoreLua();
// The text of script/ai_country.lua (LF line ends).
std::string BuildCountryCallsLua();
// The text of script/ai_ministers.lua (LF line ends).
std::string BuildMinisterLua();
// The lines autoexec.lua ends with: one require per module above.
std::string BuildAIScriptRequires();
