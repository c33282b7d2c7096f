// The script faces of the AI object (CAI, with its class functions), of the
// game state's class functions, of the country database's tag look-up and of
// the command base. Scripts read through them and act only through the
// running country's AI object: every write and post is checked against the
// call's context (ai_script_context.h).

#include "ai/script_binding.h"

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "ai/subunit_construction_entry.h"
#include "core/string.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/trade_route.h"
#include "gamestate/current_game_state.h"
#include "gamestate/session_door.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "net/command.h"
#include "net/session.h"
#include "rules/directory_settings.h"
#include "rules/goods_keys.h"
#include "units/subunit_definition.h"

#include <lua.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// ---- Arguments

const CCountryTag& AICheckTag(const CCountryTag& tag)
{
    // Index 0 and below count as no country. The exception ends the call before the AI is asked,
    // so code behind this check can rely on a tag that leads to a country.
    if (tag.GetIndex() <= 0 || tag.GetCountry() == nullptr)
        throw std::out_of_range("country tag " + std::string(tag.GetLetters()) + " names no country");
    return tag;
}

int AICheckGoods(int goods)
{
    // Hands back the checked index, so the check can be wrapped around an argument in place.
    return CheckScriptIndex(goods, GOODS_TRADED_COUNT, "goods");
}

// ---- The AI object's own data: only for the running country's AI

COrvAI& AIOwn(COrvAI& ai, const char* what)
{
    // The check runs before the object is handed back, so wrapping the AI in this call guards
    // whatever is chained after it. Functions that look like plain reads use it too, because
    // several of them give out pointers into the AI's own data. The text is the function name as
    // scripts know it.
    RequireScriptWrite(ai.GetIndex(), what);
    return ai;
}

CList<CSubUnitConstructionEntry>* AIReqProdQueue(COrvAI& ai)
{
    // Points at the AI's live list, not a copy: what a script changes through it changes the
    // requests themselves, and the pointer is good only as long as the AI object.
    return &AIOwn(ai, "GetReqProdQueue").GetRequestedSubUnits();
}

const CList<CSubUnitConstructionEntry>& AIReqProdQueueIter(COrvAI& ai)
{
    // The same list as GetReqProdQueue returns, here by const reference for the iterator policy
    // given in BindAI.
    return AIOwn(ai, "GetReqProdQueueIter").GetRequestedSubUnits();
}

void AIRequestSubUnit(COrvAI& ai, const CSubUnitDefinition& unit, int priority, int sequence)
{
    AIOwn(ai, "RequestSubUnit").RequestSubUnit(unit, priority, sequence);
}

bool AIHasFilledProdQueue(COrvAI& ai)
{
    return AIOwn(ai, "HasFilledProdQueue").HasFilledProdQueue();
}

CArray<int>* AIDeployedCounts(COrvAI& ai)
{
    // As with the two functions after it, the script gets the AI's own array and writes straight
    // into it.
    return &AIOwn(ai, "GetDeployedSubUnitCounts").GetDeployedSubUnitCounts();
}

CArray<int>* AIProductionCounts(COrvAI& ai)
{
    return &AIOwn(ai, "GetProductionSubUnitCounts").GetProductionSubUnitCounts();
}

CArray<int>* AITheatreNeedCounts(COrvAI& ai)
{
    return &AIOwn(ai, "GetTheatreSubUnitNeedCounts").GetTheatreSubUnitNeedCounts();
}

// The agent is not used; any value is taken for it.
void AIMoveUnit(COrvAI& ai, CUnit* unit, int province, int recordOnly, bool strategic, bool second,
                const luabind::object&)
{
    // The unnamed last parameter has to stay: luabind matches a call by its arguments, so scripts
    // that pass an agent would no longer match without it.
    ai.MoveUnit(unit, province, recordOnly, strategic, second);
}

float AIEvaluateCancelTrades(COrvAI& ai, float amount, int goods)
{
    // Only the goods index is checked; the amount goes through as the script gave it.
    return AIOwn(ai, "EvaluateCancelTrades").EvaluateCancelTrades(amount, AICheckGoods(goods));
}

void AIPost(COrvAI& ai, const CCommand* command)
{
    ai.Post(command);
}

void AIPostAction(COrvAI& ai, CDiplomaticAction* action)
{
    ai.PostAction(action);
}

void AIPrintConsole(const COrvAI& ai, const std::string& text)
{
    ai.PrintConsole(text);
}

// ---- Questions

CCountry* AIGetCountry(const COrvAI& ai)
{
    return ai.GetCountry();
}

// The AI argument is there so that the function can be bound as a method; the date comes from the
// game state, or is a default date when there is none.
COrvDate AICurrentDate(const COrvAI&)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : COrvDate();
}

CDiplomacyStatus* AIRelation(const COrvAI&, const CCountryTag& a, const CCountryTag& b)
{
    // This wrapper and several below call class functions of COrvAI, so the AI object does not
    // affect the answer. Their work is to check the tags first.
    return COrvAI::GetRelation(AICheckTag(a), AICheckTag(b));
}

int AIOwnedProvinces(const COrvAI&, const CCountryTag& country)
{
    return COrvAI::GetNumberOfOwnedProvinces(AICheckTag(country));
}

CFixedPoint AINormalizedDistance(const COrvAI&, const CCountry& country, const CFaction& faction)
{
    return COrvAI::GetNormalizedAlignmentDistance(country, faction);
}

bool AIFriendOfFaction(const COrvAI&, const CCountry& country, const CFaction& faction)
{
    return COrvAI::CalculateFriendOfFaction(country, faction);
}

CFixedPoint AICountryDistance(const COrvAI&, const CCountry& first, const CCountry& second)
{
    return COrvAI::GetCountryAlignmentDistance(first, second);
}

bool AICanDeclareWar(const COrvAI&, CCountryTag actor, CCountryTag target)
{
    return COrvAI::CanDeclareWar(AICheckTag(actor), AICheckTag(target));
}

CFixedPoint AITradedFrom(const COrvAI&, int goods, const CCountryTag& a, const CCountryTag& b)
{
    // The goods index and both tags are checked, and any one of them out of range stops the call.
    return COrvAI::GetAmountTradedFrom(AICheckGoods(goods), AICheckTag(a), AICheckTag(b));
}

bool AITradingOtherWay(const COrvAI& ai, const CTradeRoute& route)
{
    return ai.AlreadyTradingResourceOtherWay(route);
}

bool AITradingDisabled(const COrvAI&, const CTradeRoute& route)
{
    return COrvAI::AlreadyTradingDisabledResource(route);
}

bool AITradingAwayNeeded(const COrvAI& ai, const CTradeRoute& route)
{
    return ai.IsTradeingAwayNeededResource(route);
}

float AISpamPenalty(const COrvAI& ai, const CCountryTag& country)
{
    return ai.GetSpamPenalty(AICheckTag(country));
}

bool AITradeStale(const COrvAI&, const CTradeRoute& route)
{
    return COrvAI::HasTradeGoneStale(route);
}

bool AIFreeResources(const COrvAI&, const CCountryTag& a, const CCountryTag& b)
{
    return COrvAI::CanTradeFreeResources(AICheckTag(a), AICheckTag(b));
}

bool AIInfluencing(const COrvAI&, const CCountryTag& a, const CCountryTag& b)
{
    return COrvAI::IsInfluencing(AICheckTag(a), AICheckTag(b));
}

// ---- Class functions of CAI

// Made at start-up; never made here (a worker thread may ask).
const CDirectorySettings& AIDirectories()
{
    // A function-local static is set up once even if several threads arrive together, and it lives
    // on to the end of the program, so the reference returned stays good.
    static const CDirectorySettings defaults;
    const CDirectorySettings* settings = CDirectorySettings::Peek();
    return settings != nullptr ? *settings : defaults;
}

bool AIHasUserExtension()
{
    // Only the extend mode counts here, whereas AIHasCommonExtension accepts every mode other than
    // the default.
    return AIDirectories().GetMode(DIRECTORY_SCRIPT) == DIRECTORY_MODE_EXTEND;
}

std::string AIModDirectory()
{
    return AIDirectories().GetModPath(DIRECTORY_SCRIPT);
}

std::string AICommonModDirectory()
{
    return AIDirectories().GetModPath(DIRECTORY_COMMON);
}

bool AIHasCommonExtension()
{
    return AIDirectories().GetMode(DIRECTORY_COMMON) != DIRECTORY_MODE_DEFAULT;
}

// The local machine's player, read without changing the game state.
const CHumanPlayer* AILocalPlayer(const CGameState& state)
{
    const CSession* session = GetGameSession();
    if (session == nullptr)
        return nullptr;
    // Null entries are skipped before the id is compared. Without a session there is no machine id
    // to compare, hence the early null above.
    for (const CHumanPlayer& player : state.GetHumanPlayers())
        if (!player.IsNull() && player.GetId() == session->GetMachineId())
            return &player;
    return nullptr;
}

bool AIIsAIControlledForPlayer(int type)
{
    // The type is checked before the state is looked up, so a wrong index is caught even when no
    // game is running.
    CheckScriptIndex(type, CHumanPlayer::AUTOMATION_COUNT, "automation type");
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const CHumanPlayer* player = state != nullptr ? AILocalPlayer(*state) : nullptr;
    // Only the value 1 means the computer runs this field; a missing player or any other value
    // gives false.
    return player != nullptr && player->GetAutomation(type) == 1;
}

// The order in which the six slider positions are served, by automation level.
constexpr int AI_SLIDER_LEVELS = 5;
constexpr int AI_SLIDER_COUNT = 6;
// Each row must name every position from 0 to 5 once. A position left out would keep its raw
// share, and one named twice would be taken from the rest twice. Those served last bear the
// shortage: at level 2 that is position 2.
constexpr int AI_SLIDER_ORDER[AI_SLIDER_LEVELS][AI_SLIDER_COUNT] = {
    {1, 0, 3, 4, 2, 5}, {0, 1, 3, 2, 4, 5}, {0, 1, 3, 5, 4, 2}, {0, 1, 3, 4, 2, 5}, {0, 4, 1, 3, 2, 5},
};
// Returned after the shares and the rest.
constexpr int AI_SLIDER_RESULT_MARK = 7;

// Eight results, so written against Lua itself: a raw function raises its
// errors with luaL_error and keeps no C++ object alive across them.
int AIFastNormalizeByPriority(lua_State* state)
{
    const lua_Number levelNumber = luaL_checknumber(state, 1);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. It
    // must come before the cast, since converting a number outside the int range is undefined. A
    // level of 4.9 passes and becomes 4.
    if (!(levelNumber >= 0.0 && levelNumber < static_cast<lua_Number>(AI_SLIDER_LEVELS)))
        return luaL_error(state, "FastNormalizeByPriority: level %f out of range (0 to 4)", levelNumber);
    const int level = static_cast<int>(levelNumber);
    float shares[AI_SLIDER_COUNT];
    // Argument 1 is the level, so position 0 is read from argument 2 and position 5 from argument
    // 7.
    for (int i = 0; i < AI_SLIDER_COUNT; ++i)
        shares[i] = static_cast<float>(luaL_checknumber(state, i + 2));
    float rest = 1.0f;
    // Each position takes its share from what the earlier ones left. With level 0 and six shares
    // of 0.3, positions 1, 0 and 3 get about 0.30005 each, position 4 gets the remaining 0.09985,
    // and positions 2 and 5 get 0.
    for (const int position : AI_SLIDER_ORDER[level])
    {
        // The small addition is made in double and rounded to float once. It also lifts a share of
        // 0 to 0.00005 as long as enough is left.
        float share = static_cast<float>(static_cast<double>(shares[position]) + static_cast<double>(0.00005f));
        if (share >= rest)
            share = rest;
        shares[position] = share;
        rest = rest - share;
        if (rest <= 0.0f)
            rest = 0.0f;
    }
    // Pushed by position, 0 to 5, not in the order served, so the results line up with the
    // script's arguments.
    for (const float share : shares)
        lua_pushnumber(state, share);
    lua_pushnumber(state, rest);
    lua_pushinteger(state, AI_SLIDER_RESULT_MARK);
    // Must equal the number of values pushed: six shares, the rest and the mark make 8. That fits
    // the 20 free stack slots Lua guarantees a C function.
    return AI_SLIDER_COUNT + 2;
}

// ---- Class functions of CCurrentGameState

const CCurrentGameState* GameInstance()
{
    return CCurrentGameState::Peek();
}

COrvDate GameCurrentDate()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : COrvDate();
}

const std::vector<CCountry*>& GameCountries()
{
    // The function returns a reference, so the empty answer has to be a static object; a local one
    // would be gone before the script walks it.
    static const std::vector<CCountry*> none;
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetCountries() : none;
}

const std::vector<CFaction*>& GameFactions()
{
    static const std::vector<CFaction*> none;
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetFactions() : none;
}

CFaction* GameFaction(const std::string& name)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // Without a game state the script gets the null faction object, not a null pointer, so it can
    // still call methods on the answer.
    return state != nullptr ? &state->FindFactionByName(name) : &CNullFaction::GetInstance();
}

int GameAIRand(lua_State* state)
{
    // Luabind supplies the Lua state itself; it is not an argument the script passes.
    return DrawScriptRandom(state);
}

CProvince* GameProvince(int id)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetProvince(id) : nullptr;
}

CCountryTag GamePlayer()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLocalTag() : CCountryTag();
}

bool GameGlobalFlagSet(const CString& name)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetGlobalFlags().IsFlagSet(std::string_view(name));
}

void GamePost(const CCommand* command)
{
    PostScriptCommand(command);
}

bool GameIsPlayer(const CCountryTag& tag)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // The index is tested against the controller count before it is used to look up the
    // controller. A tag outside that range is no player, and any controller other than the AI one
    // counts as a player.
    return state != nullptr && tag.GetIndex() > 0 && tag.GetIndex() < state->GetControllerCount() &&
           state->GetController(tag.GetIndex()) != CGameState::CONTROLLER_AI;
}

// ---- The country database's look-up

CCountryTag DataBaseTag(const std::string& name)
{
    // Unlike AICheckTag this raises no error when the look-up is missing: the script receives a
    // default tag.
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    return lookup != nullptr ? lookup->GetTag(name) : CCountryTag();
}

bool CommandIsValid(const CCommand& command)
{
    return command.IsValid();
}

void PushScoreAI(lua_State* state, const COrvAI& ai)
{
    // The const is cast away because the bound CAI methods include non-const ones; those that go
    // through AIOwn still check the context at each call.
    PushScriptReference(state, const_cast<COrvAI*>(&ai));
}
} // namespace

luabind::scope BindAI()
{
    using namespace luabind;
    // The quoted names are what scripts call, so their spelling, "IsTradeingAwayNeededResource"
    // included, must stay as it is. Functions added with def take the AI object as their first
    // parameter; those in the scope block are called on the class and take none.
    return class_<COrvAI>("CAI")
        .def("GetCountry", &AIGetCountry)
        .def("MoveUnit", &AIMoveUnit)
        .def("GetReqProdQueue", &AIReqProdQueue)
        .def("GetReqProdQueueIter", &AIReqProdQueueIter, valkenrath_iterator_policy)
        .def("RequestSubUnit", &AIRequestSubUnit)
        .def("GetCurrentDate", &AICurrentDate)
        .def("GetRelation", &AIRelation)
        .def("GetNumberOfOwnedProvinces", &AIOwnedProvinces)
        .def("GetNormalizedAlignmentDistance", &AINormalizedDistance)
        .def("CalculateFriendOfFaction", &AIFriendOfFaction)
        .def("GetCountryAlignmentDistance", &AICountryDistance)
        .def("PrintConsole", &AIPrintConsole)
        .def("Post", &AIPost)
        .def("PostAction", &AIPostAction)
        .def("CanDeclareWar", &AICanDeclareWar)
        .def("GetAmountTradedFrom", &AITradedFrom)
        .def("AlreadyTradingResourceOtherWay", &AITradingOtherWay)
        .def("AlreadyTradingDisabledResource", &AITradingDisabled)
        .def("IsTradeingAwayNeededResource", &AITradingAwayNeeded)
        .def("GetSpamPenalty", &AISpamPenalty)
        .def("HasTradeGoneStale", &AITradeStale)
        .def("CanTradeFreeResources", &AIFreeResources)
        .def("IsInfluencing", &AIInfluencing)
        .def("HasFilledProdQueue", &AIHasFilledProdQueue)
        .def("GetDeployedSubUnitCounts", &AIDeployedCounts)
        .def("GetProductionSubUnitCounts", &AIProductionCounts)
        .def("GetTheatreSubUnitNeedCounts", &AITheatreNeedCounts)
        .def("EvaluateCancelTrades", &AIEvaluateCancelTrades)
        .enum_("AUTOMATIONTYPE")[(value("_DIPLOMACY_", COrvAI::AUTOMATION_DIPLOMACY),
                                  value("_PRODUCTION_", COrvAI::AUTOMATION_PRODUCTION),
                                  value("_TECHNOLOGY_", COrvAI::AUTOMATION_TECHNOLOGY),
                                  value("_POLITICS_", COrvAI::AUTOMATION_POLITICS),
                                  value("_INTELLIGENCE_", COrvAI::AUTOMATION_INTELLIGENCE))]
        .scope[(def("HasUserExtension", &AIHasUserExtension), def("GetModDirectory", &AIModDirectory),
                def("GetCommonModDirectory", &AICommonModDirectory),
                def("HasCommonExtension", &AIHasCommonExtension),
                def("IsAIControlledForPlayer", &AIIsAIControlledForPlayer))];
}

void AddAIClassFunctions(lua_State* state)
{
    // BindAI's class must already be registered in this Lua state. If it is not, the function
    // leaves without setting the pushers either, and the pop keeps the stack level.
    lua_getglobal(state, "CAI");
    if (lua_isnil(state, -1))
    {
        lua_pop(state, 1);
        return;
    }
    // The class's own __newindex files the function among its class functions.
    lua_pushcfunction(state, AIFastNormalizeByPriority);
    // Index -2 is the class, which lies below the function just pushed. lua_setfield honours
    // __newindex, which a raw set would bypass, and it pops the function, leaving only the class
    // for the final pop.
    lua_setfield(state, -2, "FastNormalizeByPriority");
    lua_pop(state, 1);
    SetScoreAIPusher(PushScoreAI);
    InstallCreditActionPushers();
}

luabind::scope BindCurrentGameState()
{
    using namespace luabind;
    // Everything here sits in the scope block, so scripts call it on the class without first
    // fetching the instance. The two list functions carry the iterator policy.
    return class_<CCurrentGameState>("CCurrentGameState")
        .scope[(def("GetInstance", &GameInstance), def("GetCurrentDate", &GameCurrentDate),
                def("GetCountries", &GameCountries, valkenrath_iterator_policy),
                def("GetFactions", &GameFactions, valkenrath_iterator_policy), def("GetFaction", &GameFaction),
                def("GetAIRand", &GameAIRand), def("GetProvince", &GameProvince), def("GetPlayer", &GamePlayer),
                def("IsGlobalFlagSet", &GameGlobalFlagSet), def("Post", &GamePost),
                def("IsPlayer", &GameIsPlayer))];
}

luabind::scope BindCountryDataBase()
{
    using namespace luabind;
    return class_<CCountryDataBase>("CCountryDataBase").scope[def("GetTag", &DataBaseTag)];
}

luabind::scope BindCommand()
{
    using namespace luabind;
    return class_<CCommand>("CCommand").def("IsValid", &CommandIsValid);
}
