// The registration of the script API: the classes in their fixed order, each
// bound by the function of its binding file.

#include "ai/script_api.h"

#include "ai/script_binding.h"

#include "maths/fixed_point.h"
#include "persistence/point.h"

namespace
{
// Builds the whole script API of a Lua state from one table that pairs class names with bind
// functions. Registration walks the table, chains the scopes the functions return and hands the
// chain to luabind in a single step, then runs the additions that follow it and hides the point
// class. The query functions at the end read the same table, so their indices are the table's row
// numbers, and the point class, which has no row, is not counted by them.
struct SScriptClass
{
    // Used to answer name queries only; the name that scripts see is the one the bind function
    // gives to luabind, so the two have to be kept equal by hand.
    const char* m_Name;
    // May be null: registration then skips the row, while the row keeps its index and its name.
    luabind::scope (*m_Bind)();
};

// A base class comes before the classes derived from it (luabind copies a
// base's members into a derived class when that is registered).
const SScriptClass SCRIPT_CLASSES[] = {
    {"CID", BindID},
    {"CArrayFloat", BindArrayFloat},
    {"CArrayFix", BindArrayFix},
    {"CArrayFix64", BindArrayFix64},
    {"CArrayInt", BindArrayInt},
    {"CArrayCountryTag", BindArrayCountryTag},
    {"CList_CSubUnitConstructionEntry", BindConstructionEntryList},
    {"CResourceValues", BindResourceValues},
    {"CGoodsValues", BindGoodsValues},
    {"CAI", BindAI},
    {"CFixedPoint", BindFixedPoint},
    {"CFixedPoint64", BindFixedPoint64},
    {"CString", BindString},
    {"COrvDate", BindDate},
    {"CCountryTag", BindCountryTag},
    {"CNullTag", BindNullTag},
    {"CCountryDataBase", BindCountryDataBase},
    {"CCountry", BindCountry},
    {"CConstruction", BindConstruction},
    {"CMilitaryConstruction", BindMilitaryConstruction},
    {"CBrigadeConstructionDefinition", BindBrigadeConstructionDefinition},
    {"CVariables", BindVariables},
    {"CFlags", BindFlags},
    {"CLawGroup", BindLawGroup},
    {"CLaw", BindLaw},
    {"CIdeologyData", BindIdeologyData},
    {"CGovernment", BindGovernment},
    {"CModifier", BindModifier},
    {"CRule", BindRule},
    {"CCountryTagList", BindCountryTagList},
    {"CCountryList", BindCountryList},
    {"CAIStrategy", BindAIStrategy},
    {"CSubUnitDataBase", BindSubUnitDataBase},
    {"CSubUnitDefinition", BindSubUnitDefinition},
    {"CUnit", BindUnit},
    {"CContinent", BindContinent},
    {"CProvince", BindProvince},
    {"CDiplomacyStatus", BindDiplomacyStatus},
    {"CWar", BindWar},
    {"CIdeologyGroup", BindIdeologyGroup},
    {"CIdeology", BindIdeology},
    {"CFaction", BindFaction},
    {"CAlignment", BindAlignment},
    {"CGoodsPool", BindGoodsPool},
    {"CCurrentGameState", BindCurrentGameState},
    {"CTradeRoute", BindTradeRoute},
    {"CDiplomaticAction", BindDiplomaticAction},
    {"CTradeAction", BindTradeAction},
    {"CDeclareWarAction", BindDeclareWarAction},
    {"CGuaranteeAction", BindGuaranteeAction},
    {"CInfluenceNation", BindInfluenceNation},
    {"CMilitaryAccessAction", BindMilitaryAccessAction},
    {"CAllianceAction", BindAllianceAction},
    {"COfferMilitaryAccessAction", BindOfferMilitaryAccessAction},
    {"CCallAllyAction", BindCallAllyAction},
    {"CRequestLendLeaseAction", BindRequestLendLeaseAction},
    {"COfferLendLeaseAction", BindOfferLendLeaseAction},
    {"CNapAction", BindNapAction},
    {"CInfluenceAllianceLeader", BindInfluenceAllianceLeader},
    {"CEmbargoAction", BindEmbargoAction},
    {"CFactionAction", BindFactionAction},
    {"CAISubscriber", BindAISubscriber},
    {"CAIAgent", BindAIAgent},
    {"CAIForeignMinister", BindForeignMinister},
    {"CAIProductionMinister", BindProductionMinister},
    {"CAIEspionageMinister", BindEspionageMinister},
    {"CAITechMinister", BindTechMinister},
    {"CAIPoliticsMinister", BindPoliticsMinister},
    {"CEventScope", BindEventScope},
    {"CDecision", BindDecision},
    {"CSimpleRandom", BindSimpleRandom},
    {"CAIIntel", BindAIIntel},
    {"CUnitList", BindUnitList},
    {"CDistributionSetting", BindDistributionSetting},
    {"CCommand", BindCommand},
    {"CConstructSingleUnitCommand", BindConstructSingleUnitCommand},
    {"CConstructUnitCommand", BindConstructUnitCommand},
    {"CCancelUnitConstructionCommand", BindCancelUnitConstructionCommand},
    {"CChangePriorityCommand", BindChangePriorityCommand},
    {"CUpgradeRegimentCommand", BindUpgradeRegimentCommand},
    {"CChangeLendLeaseDistributionCommand", BindChangeLendLeaseDistributionCommand},
    {"SubUnitList", BindSubUnitList},
    {"CSetFlagCommand", BindSetFlagCommand},
    {"CSetVariableCommand", BindSetVariableCommand},
    {"CChangeInvestmentCommand", BindChangeInvestmentCommand},
    {"CChangeLeadershipCommand", BindChangeLeadershipCommand},
    {"CSubUnitConstructionEntry", BindConstructionEntry},
    {"CBuilding", BindBuilding},
    {"CProvinceBuilding", BindProvinceBuilding},
    {"CConstructBuildingCommand", BindConstructBuildingCommand},
    {"CBuildingDataBase", BindBuildingDataBase},
    {"CStrategicWarfare", BindStrategicWarfare},
    {"CChangeSpyPriority", BindChangeSpyPriority},
    {"CChangeSpyMission", BindChangeSpyMission},
    {"SpyMission", BindSpyMission},
    {"CSpyPresence", BindSpyPresence},
    {"CTechnologyCategory", BindTechnologyCategory},
    {"CTechnologyStatus", BindTechnologyStatus},
    {"CResearchBonus", BindResearchBonus},
    {"CTechnologyFolder", BindTechnologyFolder},
    {"CTechnology", BindTechnology},
    {"CNullTechnology", BindNullTechnology},
    {"CTechnologyDataBase", BindTechnologyDataBase},
    {"CStartResearchCommand", BindStartResearchCommand},
    {"CLawDataBase", BindLawDataBase},
    {"CChangeLawCommand", BindChangeLawCommand},
    {"CMinisterType", BindMinisterType},
    {"CGovernmentPosition", BindGovernmentPosition},
    {"CGovernmentPositionDataBase", BindGovernmentPositionDataBase},
    {"CMinisterTypeDataBase", BindMinisterTypeDataBase},
    {"CMinister", BindMinister},
    {"CChangeMinisterCommand", BindChangeMinisterCommand},
    {"CLiberateCountryCommand", BindLiberateCountryCommand},
    {"CCreateVassalCommand", BindCreateVassalCommand},
    {"CToggleMobilizationCommand", BindToggleMobilizationCommand},
    {"CConstructConvoyCommand", BindConstructConvoyCommand},
    {"CChangeUndergroundMission", BindChangeUndergroundMission},
    {"CConvoy", BindConvoy},
    {"CPeaceAction", BindPeaceAction},
    {"CSendExpeditionaryForceAction", BindSendExpeditionaryForceAction},
    {"CLicenceTechnologyAction", BindLicenceTechnologyAction},
    {"CDebtAction", BindDebtAction},
    {"CTheatre", BindTheatre},
    {"CRegion", BindRegion},
    {"CWarGoal", BindWarGoal},
};

// Taken from the table itself, so loops and range checks follow it when a row is added.
constexpr int SCRIPT_CLASS_COUNT = static_cast<int>(sizeof(SCRIPT_CLASSES) / sizeof(SCRIPT_CLASSES[0]));
// Stops the build when a row is added or lost without this number being changed too.
static_assert(SCRIPT_CLASS_COUNT == 125);

// The key in the registry that keeps the classes bound without a global.
const char* const HIDDEN_CLASSES_KEY = "valkenrath.hidden_classes";

// The points that game members hand out (an alignment position, a corner of
// an ideology group) have no global of their own; their class is registered
// under this name and then moved out of the globals into the registry. Scripts
// read their coordinates and cannot change them.
const char* const POINT_CLASS_NAME = "CPoint";

std::string PointText(const CPoint<CFixedPoint>& point)
{
    return "(" + ToDisplayString(point.m_X) + ", " + ToDisplayString(point.m_Y) + ")";
}

// Without a constructor scripts cannot make points, and the read-only fields make an assignment to
// x or y an error.
luabind::scope BindPoint()
{
    using namespace luabind;
    return class_<CPoint<CFixedPoint>>(POINT_CLASS_NAME)
        .def(const_self == const_self)
        .def("__tostring", &PointText)
        .def_readonly("x", &CPoint<CFixedPoint>::m_X)
        .def_readonly("y", &CPoint<CFixedPoint>::m_Y);
}

// Moves one global into the registry table under the same name and leaves the Lua stack as high as
// it found it. The global has to exist already, or nil is stored and nothing is kept.
void HideGlobalClass(lua_State* state, const char* name)
{
    lua_getfield(state, LUA_REGISTRYINDEX, HIDDEN_CLASSES_KEY);
    if (!lua_istable(state, -1))
    {
        // The lookup pushed a value even when there was no table, nil on the first call, and it
        // must go before the new table takes its place.
        lua_pop(state, 1);
        lua_newtable(state);
        // Setting the field pops the value it stores, so a second reference is pushed and the
        // first stays on the stack for the code below.
        lua_pushvalue(state, -1);
        lua_setfield(state, LUA_REGISTRYINDEX, HIDDEN_CLASSES_KEY);
    }
    lua_getglobal(state, name);
    // The class is on top and the table just under it, hence -2; the call pops the class and
    // leaves the table on top.
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
    // Assigning nil removes the global name. The class itself stays alive, since the registry
    // table now refers to it.
    lua_pushnil(state);
    lua_setglobal(state, name);
}
} // namespace

// The order matters: the classes must be registered before the point class can be found as a
// global and hidden.
void RegisterScriptApi(lua_State* state)
{
    // Remembered so that the last line can drop whatever the steps between leave on the caller's
    // stack.
    const int top = lua_gettop(state);
    // Only collects descriptions; Lua is not touched until the chain is given to the module.
    luabind::scope chain;
    for (const SScriptClass& scriptClass : SCRIPT_CLASSES)
    {
        // The comma operator of the scope, called by name, appends at the end, so the classes are
        // registered in table order and bases stay ahead of their derived classes.
        if (scriptClass.m_Bind != nullptr)
            chain.operator,(scriptClass.m_Bind());
    }
    chain.operator,(BindPoint());
    // A module without a name puts the classes into the globals, which is why the point class
    // needs moving afterwards.
    luabind::module(state)[chain];
    AddAIClassFunctions(state);
    InstallActionScorePushers();
    HideGlobalClass(state, POINT_CLASS_NAME);
    lua_settop(state, top);
}

// Counts every row, also one whose bind function is null, so it is the upper bound for an index
// and not the number of bound classes.
int GetScriptClassCount()
{
    return SCRIPT_CLASS_COUNT;
}

// Valid indices run from 0 to 124: 0 gives CID and 124 gives CWarGoal, while -1 or 125 gives an
// empty text, never null. The range test comes first, so the table is not read outside its rows.
const char* GetScriptClassName(int index)
{
    return index >= 0 && index < SCRIPT_CLASS_COUNT ? SCRIPT_CLASSES[index].m_Name : "";
}

// Uses the same null test as registration, so a true answer means that the row's class is part of
// the chain. An index outside the table gives false.
bool IsScriptClassBound(int index)
{
    return index >= 0 && index < SCRIPT_CLASS_COUNT && SCRIPT_CLASSES[index].m_Bind != nullptr;
}
