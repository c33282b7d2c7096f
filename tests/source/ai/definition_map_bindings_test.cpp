// The script faces of the definitions, the map and the forces: the databases'
// counts, look-ups and walks (and their answers when a database is missing),
// hostile positions and nil arguments, spy missions, a province's reads, the
// scripts' own unit-type lists, and the arithmetic of distances and convoy
// efficiency.

#include "ai/script_api.h"
#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "institutions/faction.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/minister_type.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "map/continent.h"
#include "map/province.h"
#include "map/region.h"
#include "persistence/country_tag.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "rules/modifier_key.h"
#include "source/institutions/institutions_fixture.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Lua chunks run against the bound definitions, provinces, regions and factions, and their answers
// are compared with expected values, mostly as text. SetUp prepares the base fixture and registers
// the script API in m_State; a test that needs the sample definitions then calls LoadDefinitions
// itself. Plain chunks go through Run, which turns errors into text, while objects made in C++ are
// handed to Lua functions through CScriptCall, whose Get takes the answer for a failed call as its
// first argument. The raw distance and convoy arithmetic is tested without a Lua state.
class DefinitionMapBindingsTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        RegisterScriptApi(m_State.Get());
    }

    // The chunk's result as text, or "error: " and the message.
    std::string Run(const std::string& chunk)
    {
        lua_State* state = m_State.Get();
        std::string result;
        // A failed load or run leaves its message on top of the stack, a finished chunk its last
        // returned value. luaL_tolstring also turns booleans, numbers and objects with a text form
        // into strings, so the tables of cases can hold plain text.
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK)
            result = std::string("error: ") + lua_tostring(state, -1);
        else
            result = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        // Lua's string pointers are good only while their values stay on the stack, so the stack
        // is cleared after the text has been copied into result. The next Run then starts from an
        // empty stack.
        lua_settop(state, 0);
        return result;
    }

    // The tests count on these numbers, with a null entry at 0 in each list. The laws are numbered
    // across their groups: civilian 1, mobilised 2, war 3, free 4, censored 5, state 6, which
    // makes 7 laws in 3 groups. There are 4 positions and 3 minister types. Adding an entry here
    // shifts the expected counts, the out-of-range positions and the sum in the threading test.
    void LoadDefinitions()
    {
        // The practical and theoretical lists share one numbering of categories after the null
        // entry: industry_practical is 1, infantry_practical 2 and physics_theory 3. The decay
        // keys of the minister types below name these categories.
        GetTechnologies().LoadStructure(Reader("folders = { land_folder sea_folder }\n"
                                               "practical = { industry_practical infantry_practical }\n"
                                               "theoretical = { physics_theory }\n"));
        CMinisterTypeDataBase::GetInstance().Load(
            Reader("tinkerer = { decay = { industry_practical = 0.050 physics_theory = -0.100 } }\n"
                   "plodder = { dissent = 0.01 }\n"));
        CGovernmentPositionDataBase::GetInstance().Load(
            Reader("head_of_state = { changeable = no } foreign_minister = { } chief_of_army = { }"));
        CLawDataBase::GetInstance().Load(Reader("economy = { civilian = { cost = 5 } mobilised = { } war = { } }\n"
                                                "press = { free = { } censored = { } state = { } }\n"));
    }

    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
};

// Positions a script may pass: below the range, at the count and beyond 32 bits.
const char* const HOSTILE_POSITIONS[] = {"-1", "count", "2^32 + 1"};
} // namespace

TEST_F(DefinitionMapBindingsTest, DefinitionDatabasesCountTheNullEntryAndFindByExactKey)
{
    LoadDefinitions();
    // Walks start at the null entry, so a loop that returns in its first round shows index 0 or a
    // decay of 0. Look-ups by name match case exactly: 'Foreign_minister' and 'Tinkerer' give nil,
    // as does the empty name, which does not find the null entry. An unknown folder gives -1
    // instead of nil, because the answer there is a number.
    const struct
    {
        const char* m_Chunk;
        const char* m_Expected;
    } cases[] = {
        {"return CLawDataBase.GetNumberOfLaws()", "7"},
        {"return CLawDataBase.GetLaw(0):IsValid()", "false"},
        {"return tostring(CLawDataBase.GetLaw(4):GetKey())", "free"},
        {"return CLawDataBase.GetNumberOfLawGroups()", "3"},
        {"return CLawDataBase.GetLawGroup(0):IsValid()", "false"},
        // Every law's group is one of the groups walked.
        {"local seen = {} for g in CLawDataBase.GetGroups() do seen[g:GetIndex()] = tostring(g:GetKey()) end "
         "local n = 0 for l in CLawDataBase.GetLawList() do "
         "  if seen[l:GetGroup():GetIndex()] ~= tostring(l:GetGroup():GetKey()) then return 'stray' end n = n + 1 end "
         "return n",
         "7"},
        {"return CGovernmentPositionDataBase.GetNumberOfGovernmentPositions()", "4"},
        {"for p in CGovernmentPositionDataBase.GetGovernmentPositionList() do return p:GetIndex() end", "0"},
        {"for p in CGovernmentPositionDataBase.GetGovernmentPositionList() do "
         "  local back = CGovernmentPositionDataBase.GetGovernmentPositionByIndex(p:GetIndex()) "
         "  if back:GetIndex() ~= p:GetIndex() then return 'lost' end end return 'kept'",
         "kept"},
        {"return CGovernmentPositionDataBase.GetGovernmentPosition('head_of_state'):IsChangeable()", "false"},
        {"return CGovernmentPositionDataBase.GetGovernmentPosition('Foreign_minister')", "nil"},
        {"return CGovernmentPositionDataBase.GetGovernmentPosition('')", "nil"},
        {"return CMinisterTypeDataBase.GetNumberOfMinisterTypes()", "3"},
        {"return CMinisterTypeDataBase.GetMinisterType('')", "nil"},
        {"return CMinisterTypeDataBase.GetMinisterType('Tinkerer')", "nil"},
        {"return tostring(CMinisterTypeDataBase.GetMinisterType('tinkerer'):GetDecay(1))", "0.05"},
        {"return tostring(CMinisterTypeDataBase.GetMinisterType('tinkerer'):GetDecay(3))", "-0.1"},
        {"for t in CMinisterTypeDataBase.GetMinisterTypeList() do return tostring(t:GetDecay(1)) end", "0"},
        {"return CTechnologyDataBase.GetFolderIndex('sea_folder')", "2"},
        {"return CTechnologyDataBase.GetFolderIndex('Sea_folder')", "-1"},
        {"for c in CTechnologyDataBase.GetCategories() do return c:GetIndex() end", "0"},
    };
    for (const auto& check : cases)
        EXPECT_EQ(Run(check.m_Chunk), check.m_Expected) << check.m_Chunk;

    // A position outside the list is nil; a category outside the decays is a script error.
    for (const char* position : HOSTILE_POSITIONS)
    {
        // "count" stands for the size of the list being asked, which is one past its last
        // position: 7 for laws 0 to 6. The text "2^32 + 1" is worked out by Lua; cut down to 32
        // bits it would be 1, a valid position, so nil shows that the range is checked on the
        // whole number.
        const std::string law = std::string(position) == "count" ? "7" : position;
        const std::string group = std::string(position) == "count" ? "3" : position;
        const std::string seat = std::string(position) == "count" ? "4" : position;
        EXPECT_EQ(Run("return CLawDataBase.GetLaw(" + law + ")"), "nil") << position;
        EXPECT_EQ(Run("return CLawDataBase.GetLawGroup(" + group + ")"), "nil") << position;
        EXPECT_EQ(Run("return CGovernmentPositionDataBase.GetGovernmentPositionByIndex(" + seat + ")"), "nil")
            << position;
        // The decays cover categories 0 to 3, the null one included, so 4 is the first number
        // outside.
        const std::string category = std::string(position) == "count" ? "4" : position;
        // The message is searched for within the result, since Run puts "error: " in front and Lua
        // may add the place in the chunk.
        EXPECT_NE(Run("return CMinisterTypeDataBase.GetMinisterType('tinkerer'):GetDecay(" + category + ")")
                      .find("technology category out of range"),
                  std::string::npos)
            << position;
    }
    // nil for an object argument matches no member.
    EXPECT_EQ(Run("return CLawDataBase.GetLaw(1):ValidFor(nil)").rfind("error: ", 0), 0u);
}

// A missing database gives the same kinds of answer as an empty one: counts and the latest year
// are 0, look-ups are nil, a folder index is -1 and a walk ends before its first round. None of
// these is a script error, so a chunk that raised one would show up as "error: " text.
TEST_F(DefinitionMapBindingsTest, MissingDatabasesAnswerEmptyAndAreNeverMade)
{
    CLawDataBase::DeleteInstance();
    CGovernmentPositionDataBase::DeleteInstance();
    CMinisterTypeDataBase::DeleteInstance();
    CTechnologyDataBase::DeleteInstance();
    CSubUnitDataBase::DeleteInstance();
    CBuildingDataBase::SetInstance(nullptr);
    const struct
    {
        const char* m_Chunk;
        const char* m_Expected;
    } cases[] = {
        {"return CLawDataBase.GetNumberOfLaws()", "0"},
        {"return CLawDataBase.GetLaw(0)", "nil"},
        {"for l in CLawDataBase.GetLawList() do return 'some' end return 'none'", "none"},
        {"for g in CLawDataBase.GetGroups() do return 'some' end return 'none'", "none"},
        {"return CGovernmentPositionDataBase.GetGovernmentPosition('head_of_state')", "nil"},
        {"return CMinisterTypeDataBase.GetNumberOfMinisterTypes()", "0"},
        {"return CTechnologyDataBase.GetTechnology('notech')", "nil"},
        {"return CTechnologyDataBase.GetFolderIndex('land_folder')", "-1"},
        {"return CTechnologyDataBase.GetLatestTechYear()", "0"},
        {"for t in CTechnologyDataBase.GetTechnologies() do return 'some' end return 'none'", "none"},
        {"return CSubUnitDataBase.GetNumberOfSubUnits()", "0"},
        {"return CSubUnitDataBase.GetSubUnitByIndex(0)", "nil"},
        {"return CSubUnitDataBase.GetSubUnit('---')", "nil"},
        {"return CBuildingDataBase.GetBuilding('nobuilding')", "nil"},
        {"return CBuildingDataBase.GetBuildingFromIndex(0)", "nil"},
    };
    for (const auto& check : cases)
        EXPECT_EQ(Run(check.m_Chunk), check.m_Expected) << check.m_Chunk;
    // Checked after the chunks have run, because a binding that made its database on first use
    // would have left an instance behind. HasInstance and Peek are used since they ask without
    // making one.
    EXPECT_FALSE(CLawDataBase::HasInstance());
    EXPECT_FALSE(CGovernmentPositionDataBase::HasInstance());
    EXPECT_FALSE(CMinisterTypeDataBase::HasInstance());
    EXPECT_FALSE(CTechnologyDataBase::HasInstance());
    EXPECT_EQ(CSubUnitDataBase::Peek(), nullptr);
    EXPECT_EQ(CBuildingDataBase::Peek(), nullptr);
}

TEST_F(DefinitionMapBindingsTest, SpyMissionsFollowPriorityAndTheTwoCountries)
{
    ASSERT_EQ(luaL_dostring(m_State.Get(), "function primary(p) return p:GetPrimaryMission() end\n"
                                           "function priority(p, m) return p:GetMissionPriority(m) end\n"),
              LUA_OK);
    // The primary mission is the slot with the highest priority above 0, and the first of equals
    // wins: with 3 in slots 2 and 5 the answer is 2. When no slot is above 0, as with all zeros or
    // with -5 and -1, the answer is 9, one past the last slot.
    const struct
    {
        std::array<int, SPYMISSION_MAX> m_Priorities;
        int m_Primary;
    } cases[] = {
        {{}, 9},
        {{0, 1, 3, 0, 0, 3, 2, 0, 0}, 2},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{-5, -1, 0, 0, 0, 0, 0, 0, 0}, 9},
    };
    for (const auto& check : cases)
    {
        CSpyPresence presence;
        presence.SetMissionPriorities(check.m_Priorities);
        CScriptCall primary(m_State.Get(), "primary");
        // The fallback -1 is neither a slot nor the 9 for no mission, so a failed call cannot pass
        // for an answer.
        EXPECT_EQ(primary.Get(-1, static_cast<const CSpyPresence*>(&presence)), check.m_Primary);
    }
    CSpyPresence presence;
    presence.SetMissionPriorities({0, 0, 0, 0, 0, 0, 0, 0, 3});
    CScriptCall priority(m_State.Get(), "priority");
    // Slot 8 is the last valid one. The numbers tried below are doubles so that 4294967297 reaches
    // the script whole; reduced to 32 bits it would be slot 1 and would be answered instead of
    // refused.
    EXPECT_EQ(priority.Get(-1, static_cast<const CSpyPresence*>(&presence), 8), 3);
    // A slot outside the nine missions is a script error, whatever the number.
    for (const double mission : {-1.0, 9.0, 4294967297.0})
        EXPECT_EQ(priority.Get(-100, static_cast<const CSpyPresence*>(&presence), mission), -100) << mission;

    ASSERT_EQ(luaL_dostring(m_State.Get(), "function allowed(m, a, b) return CSpyPresence.MissionAllowed(m, a, b) end"),
              LUA_OK);
    CScriptCall allowed(m_State.Get(), "allowed");
    // Each row gives the answer for one country on both sides and then for two countries. Raising
    // national unity is allowed only at home, technology only abroad and boosting the ruling party
    // in both cases. SPYMISSION_MAX is no mission of its own, yet the binding answers true for it
    // both times.
    const struct
    {
        int m_Mission;
        bool m_Same;
        bool m_Different;
    } missions[] = {
        {SPYMISSION_RAISE_NATIONAL_UNITY, true, false},
        {SPYMISSION_TECH, false, true},
        {SPYMISSION_BOOST_RULING_PARTY, true, true},
        {SPYMISSION_MAX, true, true},
    };
    for (const auto& check : missions)
    {
        // Two tags with other letters but one index are one country.
        EXPECT_EQ(allowed.Get(false, check.m_Mission, CCountryTag("AAA", 3), CCountryTag("BBB", 3)), check.m_Same)
            << check.m_Mission;
        // The letters are the same here but the indexes 3 and 4 differ, so these are two
        // countries: the index decides, not the text.
        EXPECT_EQ(allowed.Get(false, check.m_Mission, CCountryTag("AAA", 3), CCountryTag("AAA", 4)), check.m_Different)
            << check.m_Mission;
    }
    // The three constants are read in one sum, so a missing one would spoil the result.
    EXPECT_EQ(Run("return SpyMission.SPYMISSION_MAX + CSpyPresence.MAX_SPY_LEVEL + CSpyPresence.MAX_SPY_PRIORITY"),
              "22");
}

TEST(ScriptReadsTest, SquaredDistancesAndConvoyEfficiency)
{
    EXPECT_EQ(GetScriptSquaredDistanceRaw(300, -200, 300, -200), 0);
    // Raw values hold thousandths. A distance of 1000 is 1.0, whose square 1.0 is 1000 again,
    // while 2000 is 2.0 and its square 4.0 gives 4000; squaring the raw numbers without scaling
    // back would give 4000000.
    EXPECT_EQ(GetScriptSquaredDistanceRaw(1000, 0, 0, 0), 1000);
    EXPECT_EQ(GetScriptSquaredDistanceRaw(0, 2000, 0, 0), 4000);
    // The difference on each axis is 2^32 - 1, which does not fit in 32 bits even before squaring.
    // The result stops at INT32_MAX instead of wrapping round.
    EXPECT_EQ(GetScriptSquaredDistanceRaw(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN), INT32_MAX);

    // Efficiency is assigned over needed in thousandths, and it may pass 1000: 6 of 4 gives 1500.
    // With nothing needed it is 1000, whatever is assigned, which also avoids a division by zero.
    // Under lend-lease the factor scales the result: 3 of 4 is 750, and 750 * 800 / 1000 is 600. A
    // quotient too large for an int stops at INT32_MAX.
    const struct
    {
        int m_Assigned;
        int m_Needed;
        bool m_LendLease;
        int m_Factor;
        int m_Expected;
    } convoys[] = {
        {6, 4, false, 1000, 1500}, {2, 4, false, 1000, 500}, {7, 0, false, 1000, 1000},
        {3, 4, true, 800, 600},    {INT32_MAX, 1, false, 1000, INT32_MAX},
    };
    for (const auto& check : convoys)
        EXPECT_EQ(GetScriptConvoyEfficiencyRaw(check.m_Assigned, check.m_Needed, check.m_LendLease, check.m_Factor),
                  check.m_Expected)
            << check.m_Assigned << "/" << check.m_Needed;
}

TEST_F(DefinitionMapBindingsTest, ProvincesReadTheirModifierAndRefuseNilBuildings)
{
    // read compiles the chunk it is given with p bound to the province, so each check can be a
    // short expression. A chunk that does not compile makes load return nil, and calling that nil
    // is an error, which ends in the fallback "failed" just like an error raised by a binding.
    ASSERT_EQ(luaL_dostring(m_State.Get(), "function read(p, chunk) return load('local p = ...; ' .. chunk)(p) end\n"
                                           "function intel(p, tag) return p:GetIntelLevel(tag) end"),
              LUA_OK);
    CProvince province(5);
    CProvinceModifier& modifier = province.GetModifier();
    CScriptCall read(m_State.Get(), "read");
    const auto Read = [&](const std::string& chunk) {
        return read.Get(std::string("failed"), static_cast<const CProvince*>(&province), chunk);
    };
    // The local and global values are added up and raise the base by that share: 0.5 * (1 + 0.2 +
    // 0.1) is 0.65. The result is then held between 0.01 and 1, so a base of 0.005 reads 0.01 and
    // a base of 3 reads 1.
    const struct
    {
        int m_Base;
        int m_Local;
        int m_Global;
        const char* m_Expected;
    } infrastructure[] = {
        {500, 200, 100, "0.65"},
        {5, 0, 0, "0.01"},
        {3000, 0, 0, "1"},
    };
    // One province serves all the rows, so each row sets all three values, zeros included, to
    // leave nothing over from the row before.
    for (const auto& check : infrastructure)
    {
        modifier.SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(check.m_Base));
        modifier.SetValue(MODIFIER_LOCAL_INFRASTRUCTURE, CFixedPoint::FromRaw(check.m_Local));
        modifier.SetValue(MODIFIER_GLOBAL_INFRASTRUCTURE, CFixedPoint::FromRaw(check.m_Global));
        EXPECT_EQ(Read("return tostring(p:GetInfrastructure())"), check.m_Expected);
    }
    // Fort levels are whole numbers with the fraction dropped: 2.999 reads 2, not 3, and -0.5
    // reads 0, not -1.
    modifier.SetValue(MODIFIER_FORT_LEVEL, CFixedPoint::FromRaw(2999));
    modifier.SetValue(MODIFIER_COASTAL_FORT_LEVEL, CFixedPoint::FromRaw(-500));
    EXPECT_EQ(Read("return p:GetFortLevel() .. ' ' .. p:GetCoastalFortLevel()"), "2 0");
    EXPECT_EQ(Read("return p:GetProvinceID() .. ' ' .. p:GetNumberOfUnits()"), "5 0");
    EXPECT_EQ(Read("for u in p:GetUnits() do return 'unit' end return 'none'"), "none");
    EXPECT_EQ(Read("return tostring(p:IsFrontProvince(false)) .. ' ' .. tostring(p:IsFrontProvince(true))"),
              "false false");
    EXPECT_EQ(Read("return tostring(p:GetUnderGroundAction() == CProvince.UNDERGROUND_ACTION_NONE)"), "true");
    CScriptCall intel(m_State.Get(), "intel");
    // A country index of 300 on a province without any intelligence set reads 0. The fallback is
    // -1, so this 0 comes from the binding.
    EXPECT_EQ(intel.Get(-1, static_cast<const CProvince*>(&province), CCountryTag("ZZZ", 300)), 0);
    EXPECT_EQ(Read("return tostring(p:GetContinent())"), "nil");
    // nil is accepted as a building here and reads as level 0. The three calls after it refuse nil
    // with an error, so they give "failed" and not the "false" or "nil" that a quiet refusal would
    // return.
    EXPECT_EQ(Read("return tostring(p:GetCurrentConstructionLevel(nil))"), "0");
    EXPECT_EQ(Read("return tostring(p:HasBuilding(nil))"), "failed");
    EXPECT_EQ(Read("return tostring(p:GetBuilding(nil))"), "failed");
    EXPECT_EQ(Read("return tostring(p:HasAdjacentEnemyOrCB(nil))"), "failed");
}

TEST_F(DefinitionMapBindingsTest, ScriptUnitTypeListsRefuseNilAndGrowNoFurtherThanAThousand)
{
    // The null definition is a real object, unlike nil, so the list takes it, and no unit types
    // have to be loaded. The global set below lets the chunks reach it as unit_type.
    const CSubUnitDefinition* type = &CNullSubUnitDefinition::GetInstance();
    luabind::globals(m_State.Get())["unit_type"] = type;
    // The list keeps duplicates, so appending one type twice gives size 2, and it can be filled
    // again after RemoveAll. Appending nil or a type beyond the 1000th raises an error and leaves
    // the size unchanged, at 0 and 1000. pcall catches that error so that the chunk can still read
    // the size afterwards.
    const struct
    {
        const char* m_Chunk;
        const char* m_Expected;
    } cases[] = {
        {"local l = SubUnitList() return l:GetSize() .. ' ' .. tostring(l:IsEmpty())", "0 true"},
        {"local l = SubUnitList() SubUnitList.Append(l, unit_type) SubUnitList.Append(l, unit_type) "
         "local two = l:GetSize() SubUnitList.RemoveAll(l) local none = l:GetSize() .. ' ' .. tostring(l:IsEmpty()) "
         "SubUnitList.Append(l, unit_type) return two .. ' ' .. none .. ' ' .. l:GetSize()",
         "2 0 true 1"},
        {"local l = SubUnitList() local ok = pcall(SubUnitList.Append, l, nil) return tostring(ok) .. ' ' .. l:GetSize()",
         "false 0"},
        {"local l = SubUnitList() for i = 1, 1000 do SubUnitList.Append(l, unit_type) end "
         "local ok = pcall(SubUnitList.Append, l, unit_type) return tostring(ok) .. ' ' .. l:GetSize()",
         "false 1000"},
    };
    for (const auto& check : cases)
        EXPECT_EQ(Run(check.m_Chunk), check.m_Expected) << check.m_Chunk;
}

TEST_F(DefinitionMapBindingsTest, TheClassesStandAtTheirPlacesInTheOrder)
{
    // These are fixed positions in the order of script classes, so inserting or removing a class
    // before one of them moves it and fails the test.
    const struct
    {
        int m_Index;
        const char* m_Name;
    } places[] = {
        {18, "CConstruction"},     {19, "CMilitaryConstruction"}, {23, "CLawGroup"},  {24, "CLaw"},
        {34, "CUnit"},             {36, "CProvince"},             {41, "CFaction"},   {72, "CUnitList"},
        {81, "SubUnitList"},       {94, "SpyMission"},            {100, "CTechnology"}, {101, "CNullTechnology"},
        {110, "CMinister"},        {117, "CConvoy"},              {122, "CTheatre"},  {123, "CRegion"},
    };
    for (const auto& place : places)
    {
        EXPECT_STREQ(GetScriptClassName(place.m_Index), place.m_Name);
        // The name and the binding are asked separately, since a name at the right place does not
        // by itself show that the class was bound.
        EXPECT_TRUE(IsScriptClassBound(place.m_Index)) << place.m_Name;
    }
    EXPECT_EQ(Run("return CProvince.MAX_UNDERGROUND_ACTION"), "3");
}

// Eight states on four threads read the same definitions and province at once.
TEST_F(DefinitionMapBindingsTest, StatesOnSeveralThreadsReadTheSameGameAtOnce)
{
    // The definitions and the province are finished before any thread starts, and from then on the
    // threads only read them.
    LoadDefinitions();
    CProvince province(9);
    province.GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(400));
    // The function adds up the indexes of three walks, then the infrastructure of 0.4 times 1000,
    // which is 400, and the number of units, which is 0. A walk that lost or repeated an entry
    // other than the null one would change the sum.
    const char* const chunk =
        "function walk(p) local n = 0 "
        "  for l in CLawDataBase.GetLawList() do n = n + l:GetIndex() end "
        "  for s in CGovernmentPositionDataBase.GetGovernmentPositionList() do n = n + s:GetIndex() end "
        "  for t in CMinisterTypeDataBase.GetMinisterTypeList() do n = n + t:GetIndex() end "
        "  return n + p:GetInfrastructure():Get() * 1000 + p:GetNumberOfUnits() end";
    constexpr int THREADS = 4;
    constexpr int STATES_PER_THREAD = 2;
    // Every state has a slot of its own at t * STATES_PER_THREAD + s, from 0 for the first
    // thread's first state to 7 for the last thread's second. No two threads write the same
    // element, so the array needs no lock.
    std::array<int, THREADS * STATES_PER_THREAD> sums{};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            // A Lua state must not be used by two threads at once, so each thread makes, uses and
            // destroys its own pair. Registration of the script API therefore also runs on several
            // threads at the same time.
            std::array<std::unique_ptr<CLuaState>, STATES_PER_THREAD> states;
            for (auto& state : states)
            {
                state = std::make_unique<CLuaState>(script_test::FILLED_STATE_LIMIT);
                RegisterScriptApi(state->Get());
                luaL_dostring(state->Get(), chunk);
            }
            for (int round = 0; round < 50; ++round)
                for (int s = 0; s < STATES_PER_THREAD; ++s)
                {
                    // The call is made anew in each of the 50 rounds, switching between the
                    // thread's two states. A slot keeps only the last round's sum, or -1 if that
                    // call failed.
                    CScriptCall walk(states[static_cast<std::size_t>(s)]->Get(), "walk");
                    sums[static_cast<std::size_t>(t * STATES_PER_THREAD + s)] =
                        walk.Get(-1, static_cast<const CProvince*>(&province));
                }
        });
    // Joining has to come before sums is read, and before this scope ends, because the threads
    // refer to its local variables.
    for (std::thread& thread : threads)
        thread.join();
    // Laws 0..6, positions 0..3, minister types 0..2, and 400 of infrastructure.
    for (const int sum : sums)
        EXPECT_EQ(sum, 21 + 6 + 3 + 400);
}

TEST_F(DefinitionMapBindingsTest, RegionsContinentsAndFactionsAnswerByKey)
{
    ASSERT_EQ(luaL_dostring(m_State.Get(),
                            "function provinces(r) local t = { tostring(r:GetKey()), tostring(r:UseForPeace()) } "
                            "  for id in r:GetProvinceIter() do t[#t + 1] = id end return table.concat(t, ' ') end\n"
                            "function same(a, b) return a == b end\n"
                            "function faction(f, g) return tostring(f:IsValid()) .. ' ' .. f:GetNumberOfMembers() .. ' ' .. "
                            "  tostring(f:GetFactionLeader()) .. ' ' .. tostring(f:GetFactionLeader():IsValid()) .. ' ' .. "
                            "  tostring(f:GetNormalizedProgress()) .. ' ' .. tostring(f == g) end\n"),
              LUA_OK);
    CRegion empty("empty_region", 100);
    CRegion north("north", 100);
    // 7 goes in before 3 to show that the walk keeps the order of insertion and does not sort.
    north.push_back(7);
    north.push_back(3);
    CScriptCall provinces(m_State.Get(), "provinces");
    EXPECT_EQ(provinces.Get(std::string(), static_cast<const CRegion*>(&empty)), "empty_region false");
    EXPECT_EQ(provinces.Get(std::string(), static_cast<const CRegion*>(&north)), "north false 7 3");

    CContinent europe("europe", 100);
    CContinent again("europe", 100);
    CContinent capital("Europe", 100);
    CScriptCall same(m_State.Get(), "same");
    // Equality goes by the key and not by the object: two separate continents named "europe" are
    // equal, while "Europe" differs by its capital. Each fallback is the opposite of what is
    // expected, so a failed call cannot pass.
    EXPECT_TRUE(same.Get(false, static_cast<const CContinent*>(&europe), static_cast<const CContinent*>(&again)));
    EXPECT_FALSE(same.Get(true, static_cast<const CContinent*>(&europe), static_cast<const CContinent*>(&capital)));

    // A faction without members or a game state to lead in.
    CFaction alone(nullptr);
    // A progress of 5.0 is set, yet the normalized progress reads 0 for a faction with neither
    // members nor a game state. The faction itself is still valid; its leader is the tag written
    // "---", which is not.
    alone.SetProgress(CFixedPoint::FromRaw(5000));
    CScriptCall faction(m_State.Get(), "faction");
    EXPECT_EQ(faction.Get(std::string(), &alone, &alone), "true 0 --- false 0 true");
}
