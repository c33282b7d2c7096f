// The script face of the AI strategy record: the scripts read the live
// strategy and change it only for their own country, the war targets by the
// command every machine runs, the wanted sub-units directly.

#include "ai/script_binding.h"
#include "ai/ai_script_context.h"
#include "ai/script_values.h"

#include "ai/ai_strategy.h"
#include "commands/ai_war_target_command.h"
#include "country/country.h"
#include "country/country_database.h"
#include "rules/value_records.h"
#include "script/decision.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"

#include <stdexcept>
#include <string>

namespace
{
CCountry* StrategyCountry(const CAIStrategy& strategy)
{
    return strategy.GetOwnerCountry();
}

// The tag is handed over on the Lua stack: the function returns void, so what it pushes is the
// script's result.
void StrategyTag(lua_State* state, const CAIStrategy& strategy)
{
    PushSharedCountryTag(state, strategy.GetCountry());
}

// Behind the four personality tests below. A strategy whose personality is still AI_UNDEFINED
// answers false to all four, so a script can't take "none of the other three" to mean balanced.
bool IsPersonality(const CAIStrategy& strategy, int personality)
{
    return strategy.GetPersonality() == personality;
}

bool IsMilitarist(const CAIStrategy& strategy)
{
    return IsPersonality(strategy, CAIGoals::AI_MILITARIST);
}

bool IsIndustrialist(const CAIStrategy& strategy)
{
    return IsPersonality(strategy, CAIGoals::AI_INDUSTRIALIST);
}

bool IsDiplomat(const CAIStrategy& strategy)
{
    return IsPersonality(strategy, CAIGoals::AI_DIPLOMAT);
}

bool IsBalanced(const CAIStrategy& strategy)
{
    return IsPersonality(strategy, CAIGoals::AI_BALANCED);
}

int Threat(const CAIStrategy& strategy, const CCountryTag& tag)
{
    return strategy.GetThreat(tag);
}

int Antagonism(const CAIStrategy& strategy, const CCountryTag& tag)
{
    return strategy.GetAntagonism(tag);
}

int Friendliness(const CAIStrategy& strategy, const CCountryTag& tag)
{
    return strategy.GetFriendliness(tag);
}

int Protectionism(const CAIStrategy& strategy, const CCountryTag& tag)
{
    return strategy.GetProtectionism(tag);
}

int AccessScore(const CAIStrategy& strategy, const CCountryTag& tag)
{
    return strategy.GetAccessScore(tag);
}

int WantedSubUnits(const CAIStrategy& strategy, const CSubUnitDefinition& type)
{
    return strategy.GetWantedSubUnits(type);
}

void AddSubUnit(CAIStrategy& strategy, const CSubUnitDefinition& type, int amount)
{
    // Stands before the change: asked afterwards, the check could no longer keep another country's
    // record from being altered. The name passed along is the one the script called.
    RequireScriptWrite(strategy.GetCountry().GetIndex(), "AddSubUnit");
    strategy.AddSubUnit(type, amount);
}

// A table of the theatres, in their order.
void Theatres(lua_State* state, const CAIStrategy& strategy)
{
    // The size only reserves array slots. A strategy without theatres still gives the script an
    // empty table, not nil, so a loop over the result needs no test.
    lua_createtable(state, static_cast<int>(strategy.GetTheatres().size()), 0);
    int position = 0;
    for (const std::unique_ptr<CTheatre>& theatre : strategy.GetTheatres())
    {
        // The strategy keeps ownership through its unique_ptr; only the raw pointer goes to the
        // script.
        PushScriptReference(state, theatre.get());
        // With the new value on top of the stack the table lies at -2, and lua_rawseti pops the
        // value again, so the table is back on top for the next round. The increment comes first
        // because Lua arrays count from 1: three theatres land at 1, 2 and 3.
        lua_rawseti(state, -2, ++position);
    }
}

// A table of the war-target records, in their order.
void WarTargets(lua_State* state, const CAIStrategy& strategy)
{
    lua_createtable(state, static_cast<int>(strategy.GetWarTargets().size()), 0);
    int position = 0;
    for (const std::unique_ptr<CCountryWarTargetValue>& target : strategy.GetWarTargets())
    {
        // The records also stay the strategy's own. ValidateWarTargets can remove one during a
        // recalculation, so a script should fetch the table anew rather than keep entries from it.
        PushScriptReference(state, target.get());
        lua_rawseti(state, -2, ++position);
    }
}

// Takes a country index where the goal scores above take a tag. The result is null for a country
// that is no war target, which luabind hands to the script as nil.
const CCountryWarTargetValue* WarTarget(const CAIStrategy& strategy, int countryIndex)
{
    return strategy.GetWarTarget(countryIndex);
}

float WarScoreWith(const CAIStrategy& strategy, int countryIndex)
{
    return strategy.GetWarScoreWith(countryIndex);
}

// The change reaches the record once the command has run.
void PostWarTarget(const CAIStrategy& strategy, const CCountryTag& target, float score, const CDecision* decision,
                   bool limited, bool cancel)
{
    // The command carries the decision by name, not by pointer, since a pointer means nothing on
    // another machine. Without a decision the name is left default-constructed.
    const std::string name = decision != nullptr ? decision->GetName() : std::string();
    // The acting country is always the strategy's own; the script supplies only the target. The
    // two flags at the end are limited and cancel, in that order.
    const CAIWarTargetCommand command(strategy.GetCountry(), target, score, name, limited, cancel);
    // The command is a local object, so the address passed here is good only until this function
    // returns.
    PostScriptCommand(&command);
}

void PrepareWar(const CAIStrategy& strategy, const CCountryTag& target, float score)
{
    PostWarTarget(strategy, target, score, nullptr, false, false);
}

void PrepareLimitedWar(const CAIStrategy& strategy, const CCountryTag& target, float score)
{
    PostWarTarget(strategy, target, score, nullptr, true, false);
}

// The general form of the two calls above. A null decision with limited set posts the same command
// as PrepareLimitedWar, and with limited clear the same as PrepareWar.
void PrepareWarDecision(const CAIStrategy& strategy, const CCountryTag& target, float score,
                        const CDecision* decision, bool limited)
{
    PostWarTarget(strategy, target, score, decision, limited, false);
}

void CancelPrepareWar(const CAIStrategy& strategy, int countryIndex)
{
    // Cancelling takes an index while preparing takes a tag, so the country is looked up first:
    // the command wants a tag.
    const CCountry* target = CCountryDataBase::GetInstance().GetCountryByIndex(countryIndex);
    // An unknown index ends in a script error that names it, and no command is posted.
    if (target == nullptr)
        throw std::runtime_error("CancelPrepareWar: no country of index " + std::to_string(countryIndex));
    // With cancel set, the zero score, the null decision and the cleared limited flag merely fill
    // the parameters.
    PostWarTarget(strategy, target->GetTag(), 0.0f, nullptr, false, true);
}

bool IsPreparingWarWith(const CAIStrategy& strategy, const CCountryTag& tag)
{
    return strategy.IsPreparingWarWith(tag);
}

void TargetTag(lua_State* state, const CCountryWarTargetValue& target)
{
    PushSharedCountryTag(state, target.m_Country);
}

float TargetScore(const CCountryWarTargetValue& target)
{
    return target.m_Value;
}

bool TargetLimited(const CCountryWarTargetValue& target)
{
    return target.m_Limited;
}

// Null for a target prepared without a decision; the script must test for nil before using it.
const CDecision* TargetDecision(const CCountryWarTargetValue& target)
{
    return target.m_Decision;
}

COrvDate TargetDate(const CCountryWarTargetValue& target)
{
    return target.m_Date;
}
} // namespace

// Describes the two classes and returns them joined by luabind's comma operator; nothing reaches
// Lua until the caller registers the returned scope in a module.
luabind::scope BindAIStrategy()
{
    using namespace luabind;
    // The extra parentheses around the enum values make the commas build one list, as the index
    // operator takes a single argument. Member functions are bound directly where the script can
    // use their signature as it is; the others go through the free functions above.
    return class_<CAIStrategy>("CAIStrategy")
               .enum_("Personality")[(value("_AI_UNDEFINED_", CAIGoals::AI_UNDEFINED),
                                      value("_AI_MILITARIST_", CAIGoals::AI_MILITARIST),
                                      value("_AI_INDUSTRIALIST_", CAIGoals::AI_INDUSTRIALIST),
                                      value("_AI_DIPLOMAT_", CAIGoals::AI_DIPLOMAT),
                                      value("_AI_BALANCED_", CAIGoals::AI_BALANCED))]
               .def("GetCountry", &StrategyCountry)
               .def("GetCountryTag", &StrategyTag)
               .def("GetPersonality", &CAIStrategy::GetPersonality)
               .def("IsMilitarist", &IsMilitarist)
               .def("IsIndustrialist", &IsIndustrialist)
               .def("IsDiplomat", &IsDiplomat)
               .def("IsBalanced", &IsBalanced)
               .def("GetThreat", &Threat)
               .def("GetAntagonism", &Antagonism)
               .def("GetFriendliness", &Friendliness)
               .def("GetProtectionism", &Protectionism)
               .def("GetAccessScore", &AccessScore)
               .def("GetWantedSubUnits", &WantedSubUnits)
               .def("AddSubUnit", &AddSubUnit)
               .def("GetTheatres", &Theatres)
               .def("GetWarTargets", &WarTargets)
               .def("GetWarTarget", &WarTarget)
               .def("GetWarScoreWith", &WarScoreWith)
               .def("PrepareWar", &PrepareWar)
               .def("PrepareLimitedWar", &PrepareLimitedWar)
               .def("PrepareWarDecision", &PrepareWarDecision)
               .def("CancelPrepareWar", &CancelPrepareWar)
               .def("IsPreparingWar", &CAIStrategy::IsPreparingWar)
               .def("IsPreparingWarWith", &IsPreparingWarWith),
           class_<CCountryWarTargetValue>("CCountryWarTargetValue")
               .def("GetCountryTag", &TargetTag)
               .def("GetScore", &TargetScore)
               .def("IsLimited", &TargetLimited)
               .def("GetDecision", &TargetDecision)
               .def("GetDate", &TargetDate);
}
