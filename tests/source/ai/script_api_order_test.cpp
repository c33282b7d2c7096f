// The whole script API: every class is registered, each becoming a global at
// its place in the one fixed order, the war goal last.

#include "ai/script_api.h"

#include "persistence/lua_state.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The expected order doubles as the filter for the globals noted during registration. Count, names
// and sequence are all compared with it, so a class added to the API has to be entered here at the
// same place.
const char* const API_ORDER[] = {
    "CID", "CArrayFloat", "CArrayFix", "CArrayFix64", "CArrayInt", "CArrayCountryTag",
    "CList_CSubUnitConstructionEntry", "CResourceValues", "CGoodsValues", "CAI", "CFixedPoint", "CFixedPoint64",
    "CString", "COrvDate", "CCountryTag", "CNullTag", "CCountryDataBase", "CCountry", "CConstruction",
    "CMilitaryConstruction", "CBrigadeConstructionDefinition", "CVariables", "CFlags", "CLawGroup", "CLaw",
    "CIdeologyData", "CGovernment", "CModifier", "CRule", "CCountryTagList", "CCountryList", "CAIStrategy",
    "CSubUnitDataBase", "CSubUnitDefinition", "CUnit", "CContinent", "CProvince", "CDiplomacyStatus", "CWar",
    "CIdeologyGroup", "CIdeology", "CFaction", "CAlignment", "CGoodsPool", "CCurrentGameState", "CTradeRoute",
    "CDiplomaticAction", "CTradeAction", "CDeclareWarAction", "CGuaranteeAction", "CInfluenceNation",
    "CMilitaryAccessAction", "CAllianceAction", "COfferMilitaryAccessAction", "CCallAllyAction",
    "CRequestLendLeaseAction", "COfferLendLeaseAction", "CNapAction", "CInfluenceAllianceLeader", "CEmbargoAction",
    "CFactionAction", "CAISubscriber", "CAIAgent", "CAIForeignMinister", "CAIProductionMinister",
    "CAIEspionageMinister", "CAITechMinister", "CAIPoliticsMinister", "CEventScope", "CDecision", "CSimpleRandom",
    "CAIIntel", "CUnitList", "CDistributionSetting", "CCommand", "CConstructSingleUnitCommand",
    "CConstructUnitCommand", "CCancelUnitConstructionCommand", "CChangePriorityCommand", "CUpgradeRegimentCommand",
    "CChangeLendLeaseDistributionCommand", "SubUnitList", "CSetFlagCommand", "CSetVariableCommand",
    "CChangeInvestmentCommand", "CChangeLeadershipCommand", "CSubUnitConstructionEntry", "CBuilding",
    "CProvinceBuilding", "CConstructBuildingCommand", "CBuildingDataBase", "CStrategicWarfare", "CChangeSpyPriority",
    "CChangeSpyMission", "SpyMission", "CSpyPresence", "CTechnologyCategory", "CTechnologyStatus", "CResearchBonus",
    "CTechnologyFolder", "CTechnology", "CNullTechnology", "CTechnologyDataBase", "CStartResearchCommand",
    "CLawDataBase", "CChangeLawCommand", "CMinisterType", "CGovernmentPosition", "CGovernmentPositionDataBase",
    "CMinisterTypeDataBase", "CMinister", "CChangeMinisterCommand", "CLiberateCountryCommand",
    "CCreateVassalCommand", "CToggleMobilizationCommand", "CConstructConvoyCommand", "CChangeUndergroundMission",
    "CConvoy", "CPeaceAction", "CSendExpeditionaryForceAction", "CLicenceTechnologyAction", "CDebtAction",
    "CTheatre", "CRegion", "CWarGoal",
};

// Points at the vector of the running test only while the API registers; null at other times, when
// NoteGlobal records nothing.
std::vector<std::string>* g_GlobalsSet = nullptr;

// The globals table's __newindex: notes the name, then sets it.
int NoteGlobal(lua_State* state)
{
    // The arguments are table, key and value. The type is checked before lua_tostring, which would
    // turn a number key into a string in place and so change the key that is stored below.
    if (lua_type(state, 2) == LUA_TSTRING && g_GlobalsSet != nullptr)
        g_GlobalsSet->push_back(lua_tostring(state, 2));
    // A raw set goes past __newindex; a plain assignment would call this function again without
    // end.
    lua_rawset(state, 1);
    return 0;
}

// Puts the noting metatable on the globals table, or nil to take it off. Lua calls __newindex only
// for a key that is absent, so a global is noted when first set and not when overwritten.
void SetGlobalsMetatable(lua_State* state, bool noting)
{
    lua_pushglobaltable(state);
    if (noting)
    {
        lua_newtable(state);
        lua_pushcfunction(state, NoteGlobal);
        lua_setfield(state, -2, "__newindex");
    }
    else
        lua_pushnil(state);
    // Takes the metatable or the nil off the stack; the pop after it removes the globals table, so
    // the stack ends as it began.
    lua_setmetatable(state, -2);
    lua_pop(state, 1);
}
} // namespace

TEST(ScriptApiOrder, EveryClassBecomesAGlobalInTheApisOrderTheWarGoalLast)
{
    // A fatal check, since the loop uses the class count to index API_ORDER and a larger count
    // would read past its end.
    ASSERT_EQ(GetScriptClassCount(), static_cast<int>(std::size(API_ORDER)));
    for (int i = 0; i < GetScriptClassCount(); ++i)
    {
        EXPECT_STREQ(GetScriptClassName(i), API_ORDER[i]) << i;
        EXPECT_TRUE(IsScriptClassBound(i)) << API_ORDER[i];
    }

    CLuaState holder;
    lua_State* state = holder.Get();
    std::vector<std::string> set;
    g_GlobalsSet = &set;
    SetGlobalsMetatable(state, true);
    RegisterScriptApi(state);
    SetGlobalsMetatable(state, false);
    // set is destroyed before holder, being declared after it, so the pointer must not outlive the
    // registration.
    g_GlobalsSet = nullptr;

    std::vector<std::string> classes;
    // Other globals set during registration are dropped here; the class names keep the order in
    // which they arrived.
    for (const std::string& name : set)
        if (std::find(std::begin(API_ORDER), std::end(API_ORDER), name) != std::end(API_ORDER))
            classes.push_back(name);
    EXPECT_EQ(classes, std::vector<std::string>(std::begin(API_ORDER), std::end(API_ORDER)));
    for (const char* name : API_ORDER)
    {
        lua_getglobal(state, name);
        EXPECT_FALSE(lua_isnil(state, -1)) << name;
        lua_pop(state, 1);
    }
    EXPECT_EQ(lua_gettop(state), 0);
}
