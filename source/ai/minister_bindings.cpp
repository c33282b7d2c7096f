// The script faces of the five ministers and of the intelligence estimate.
// Scripts receive ministers as the first argument of their own functions
// and never own one; a CAIIntel is made and owned by the script.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "ai/ai_espionage_minister.h"
#include "ai/ai_foreign_minister.h"
#include "ai/ai_intel.h"
#include "ai/ai_politics_minister.h"
#include "ai/ai_production_minister.h"
#include "ai/ai_tech_minister.h"
#include "ai/orv_ai.h"
#include "diplomacy/diplomatic_action.h"
#include "institutions/technology.h"
#include "persistence/country_tag.h"
#include "persistence/lua_stack_guard.h"
#include "script/decision.h"
#include "script/event_scope.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace
{
constexpr const char* EVALUATE_FUNCTION = "ForeignMinister_EvaluateDecision";

// Instantiated once for each minister class below, so every binding gets a free function whose
// first argument is exactly its own class.
template <class Minister>
COrvAI* OwnerAI(const Minister& minister)
{
    return minister.GetOwner();
}

// The script's score of the decision in the scope, called in the calling
// script's state. Its failure travels as an exception, which the binding
// hands back to the calling script as its error.
int EvaluateDecision(lua_State* state, CAIForeignMinister& minister, const CDecision& decision, CEventScope& scope)
{
    // Nothing below pops the function, its arguments or the result, neither on the returns nor on
    // the throws, so the height of the calling script's stack rests on this guard.
    const CLuaStackGuard guard(state);
    // The function is looked up by name at every call, so a script that redefines it takes effect
    // at the next decision. A missing global arrives as nil and fails the test below.
    lua_getglobal(state, EVALUATE_FUNCTION);
    if (!lua_isfunction(state, -1))
        throw std::runtime_error(std::string(EVALUATE_FUNCTION) + " is not a function");
    // The minister goes over as its base type CAIAgent. The order of the three pushes is the order
    // of the script's parameters, and their number must match the 3 given to lua_pcall.
    PushScriptValue(state, static_cast<CAIAgent*>(&minister));
    PushScriptValue(state, &decision);
    PushScriptValue(state, &scope);
    // The protected call turns a script error into a return code instead of letting it jump out of
    // this frame. Function and arguments are consumed, and one value is left on top: the result,
    // or the error object.
    if (lua_pcall(state, 3, 1, 0) != LUA_OK)
    {
        // An error object that is neither string nor number, such as a table, gives null here,
        // hence the fallback text. The characters belong to Lua, so they are copied into the
        // exception before the stack is unwound.
        const char* message = lua_tostring(state, -1);
        throw std::runtime_error(std::string(EVALUATE_FUNCTION) + ": " + (message != nullptr ? message : "error"));
    }
    // The type itself is tested because lua_isnumber would also accept a numeric string such as
    // "12".
    if (lua_type(state, -1) != LUA_TNUMBER)
        throw std::runtime_error(std::string(EVALUATE_FUNCTION) + " returned no number");
    const lua_Number score = lua_tonumber(state, -1);
    // NaN would fail both range tests below and reach the cast, where converting it to int is
    // undefined.
    if (!std::isfinite(score))
        throw std::runtime_error(std::string(EVALUATE_FUNCTION) + " returned no finite number");
    // Scores beyond the range of int are clamped, so 3e9 becomes INT32_MAX instead of overflowing
    // the cast.
    if (score >= 2147483647.0)
        return INT32_MAX;
    if (score <= -2147483648.0)
        return INT32_MIN;
    // The cast drops the fraction towards zero: 7.9 gives 7 and -7.9 gives -7.
    return static_cast<int>(score);
}

// luabind fills in the lua_State argument itself, so a script calls this on the minister with no
// arguments.
void ExecuteDiploDecisions(CAIForeignMinister& minister, lua_State* state)
{
    // The callback leads each decision back to EvaluateDecision in the state that made this call.
    // It holds the minister by reference and the raw state, so it must not be kept beyond the
    // call.
    minister.ExecuteDiploDecisions([state, &minister](const CDecision& decision, CEventScope& scope) {
        return EvaluateDecision(state, minister, decision, scope);
    });
}

void Propose(CAIForeignMinister& minister, const CDiplomaticAction& action, float score)
{
    minister.Propose(action, score);
}

CCountryTag ProposedWarTarget(const CAIForeignMinister& minister)
{
    return minister.GetProposedWarTarget();
}

// The figure depends on the country alone. The unnamed minister is there only so that scripts can
// call the static function as a method.
int PercOccupied(const CAIForeignMinister&, const CCountryTag& country)
{
    return CAIForeignMinister::PercOccupied(country);
}

bool TechMinisterCanResearch(const CAITechMinister& minister, const CTechnology* technology)
{
    return minister.CanResearch(technology);
}

// Each call gets its own list: the iterator owns the copy.
void TechMinisterResearchCandidates(lua_State* state, const CAITechMinister& minister)
{
    PushOwnedScriptIterator(state, minister.ListResearchCandidates());
}

// Passes on a reference to the minister's own array without copying it, so it is valid only as
// long as the minister, which COrvAI::ApplyAutomation may delete.
CArray<float>& TechModifers(CAITechMinister& minister)
{
    return minister.GetTechModifers();
}

CArray<float>& FolderModifers(CAITechMinister& minister)
{
    return minister.GetFolderModifers();
}

float PerceivedStrength(const CAIIntel& intel)
{
    return intel.CalculateTheirPercievedMilitaryStrengh();
}
} // namespace

// Only builds the registration; the class appears in Lua once the caller installs the returned
// scope in a module. The base CAIAgent has to be registered as well, before the classes derived
// from it.
luabind::scope BindForeignMinister()
{
    using namespace luabind;
    return class_<CAIForeignMinister, CAIAgent>("CAIForeignMinister")
        .def("Propose", &Propose)
        .def("ProposeWar", &CAIForeignMinister::ProposeWar)
        .def("ClearWarProposal", &CAIForeignMinister::ClearWarProposal)
        .def("GetProposedWarTarget", &ProposedWarTarget)
        .def("ExecuteDiploDecisions", &ExecuteDiploDecisions)
        .def("PercOccupied", &PercOccupied)
        .def("GetOwnerAI", &OwnerAI<CAIForeignMinister>);
}

luabind::scope BindProductionMinister()
{
    using namespace luabind;
    return class_<CAIProductionMinister, CAIAgent>("CAIProductionMinister")
        .def("GetOwnerAI", &OwnerAI<CAIProductionMinister>)
        .def("CountTransportsUnderConstruction", &CAIProductionMinister::CountTransportsUnderConstruction)
        .def("CountEscortsUnderConstruction", &CAIProductionMinister::CountEscortsUnderConstruction)
        .def("CountTotalDesiredEscorts", &CAIProductionMinister::CountTotalDesiredEscorts)
        .def("GetDesperation", &CAIProductionMinister::GetDesperation)
        .def("PrioritizeBuildQueue", &CAIProductionMinister::PrioritizeBuildQueue);
}

luabind::scope BindEspionageMinister()
{
    using namespace luabind;
    return class_<CAIEspionageMinister, CAIAgent>("CAIEspionageMinister")
        .def("IsAligningToFaction", &CAIEspionageMinister::IsAligningToFaction)
        .def("GetOwnerAI", &OwnerAI<CAIEspionageMinister>);
}

luabind::scope BindTechMinister()
{
    using namespace luabind;
    // The quoted names are what scripts call, matched letter by letter, so changing one breaks
    // every script that uses it.
    return class_<CAITechMinister, CAIAgent>("CAITechMinister")
        .def("GetOwnerAI", &OwnerAI<CAITechMinister>)
        .def("CanResearch", &TechMinisterCanResearch)
        .def("GetResearchCandidates", &TechMinisterResearchCandidates)
        .def("GetTechModifers", &TechModifers)
        .def("GetFolderModifers", &FolderModifers);
}

luabind::scope BindPoliticsMinister()
{
    using namespace luabind;
    return class_<CAIPoliticsMinister, CAIAgent>("CAIPoliticsMinister")
        .def("GetOwnerAI", &OwnerAI<CAIPoliticsMinister>)
        .def("IsCapitalSafeToLiberate", &CAIPoliticsMinister::IsCapitalSafeToLiberate);
}

luabind::scope BindAIIntel()
{
    using namespace luabind;
    // Unlike the ministers, this class has a bound constructor and no base: a script makes one
    // from two country tags, Lua's collector destroys it, and no agent methods are available on
    // it.
    return class_<CAIIntel>("CAIIntel")
        .def(constructor<const CCountryTag&, const CCountryTag&>())
        .def("GetFactor", &CAIIntel::GetFactor)
        .def("GetUncertaintyFactor", &CAIIntel::GetUncertaintyFactor)
        .def("GetTheirFactor", &CAIIntel::GetTheirFactor)
        .def("HasNoIntel", &CAIIntel::HasNoIntel)
        .def("CalculateOurMilitaryStrength", &CAIIntel::CalculateOurMilitaryStrength)
        .def("CalculateTheirPercievedMilitaryStrengh", &PerceivedStrength);
}
