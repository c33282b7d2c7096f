#pragma once
// The sample world's AI scripts beside script/autoexec.lua: one module for
// the acceptance scores of diplomatic offers ("DiploScore_" functions), one
// for the calls the game makes for each country, and one per minister, each
// required by autoexec.lua, which so defines every function the game calls
// while it loads.

#include <string>
#include <vector>

// The module name require finds the scores under (script/<name>.lua).
inline constexpr const char* DIPLO_SCORE_MODULE = "ai_diplomacy";

// The module of the country's own calls: first relations, laws, sliders, trade.
inline constexpr const char* COUNTRY_CALLS_MODULE = "ai_country";

// The ministers' modules.
inline constexpr const char* FOREIGN_MINISTER_MODULE = "ai_foreign_minister";
inline constexpr const char* PRODUCTION_MINISTER_MODULE = "ai_production_minister";
inline constexpr const char* INTELLIGENCE_MINISTER_MODULE = "ai_intelligence_minister";
inline constexpr const char* TECH_MINISTER_MODULE = "ai_tech_minister";
inline constexpr const char* POLITICS_MINISTER_MODULE = "ai_politics_minister";

struct SAIScriptModule
{
    std::string m_Name;
    // The text of script/<name>.lua (LF line ends).
    std::string m_Text;
};

// The text of script/ai_diplomacy.lua.
std::string BuildDiploScoreLua();
// The text of script/ai_country.lua.
std::string BuildCountryCallsLua();
// Every module, in the order autoexec.lua requires them.
std::vector<SAIScriptModule> BuildAIScriptModules();
// The lines autoexec.lua ends with: one require per module.
std::string BuildAIScriptRequires();
