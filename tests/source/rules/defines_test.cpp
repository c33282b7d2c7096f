/*
 * Checks how the game's constants are filled from the Lua table "defines" or from a positional
 * text form. The values sit in eight groups of 32-bit integers, with a list of names beside each
 * group that supplies the Lua keys and an enum that supplies the positions, so the order of all
 * three must agree. Loading from Lua takes the dates and texts first and then the groups: a bad
 * text ends the load with an exception, while a bad number becomes 0. Further tests cover scripts
 * that raise errors or loop, the generated start-up script and the warnings about combat dice.
 */
#include "rules/defines.h"

#include "persistence/lua_state.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "valkenrathlib/persistence/lua_fixture.h"
#include "support/recording_logger.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "worldgen/defines_writer.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>

namespace
{
// The defines table around the given members.
std::string DefinesScript(const std::string& members)
{
    // Both dates and all five texts are supplied because a missing one would stop the load before
    // any group is read. The members come last, so a test can pass several groups joined by
    // commas.
    return "defines = {\n"
           "  start_date = '1936.1.1', end_date = '1948.12.31',\n"
           "  land_combat = 'land', naval_combat = 'naval', air_combat = 'air',\n"
           "  bombing = 'bomb', base_militia = 'militia',\n" +
           members + "\n}\n";
}

void RunLua(CLuaState& state, const std::string& script)
{
    // A failed ASSERT leaves only this helper and not the calling test, so the test goes on with
    // whatever state the script left behind. ASSERT also requires the function to return void.
    ASSERT_EQ(luaL_dostring(state.Get(), script.c_str()), LUA_OK) << lua_tostring(state.Get(), -1);
}

// The text of the exception LoadFromLua throws, or "" when it throws none.
std::string LoadFailure(CDefines& defines, CLuaState& state)
{
    try
    {
        CDefines::LoadFromLua(defines, state.Get());
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "";
}

void ReadText(CDefines& defines, const std::string& text)
{
    // The buffer is built from the pointer and length of the caller's string, which stays alive
    // until the read is over because the reader is local to this function.
    CReader reader("defines", new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()),
                                                               CStream::TYPE_TEXT, true),
                                             true));
    defines.Read(reader);
}

// Adds nothing to the fixture; it only gives the tests that need script files and captured log
// lines their own suite name.
class DefinesFileTest : public CLuaFixture
{
};
} // namespace

TEST(Defines, DefaultsAndGroupSizes)
{
    CDefines defines;
    EXPECT_EQ(defines.GetStartDate(), COrvDate("1.1.1"));
    EXPECT_EQ(defines.GetEndDate(), COrvDate("1.1.1"));
    EXPECT_EQ(defines.GetLandCombat(), "");
    // These sizes are fixed by the name lists. Adding a constant means changing the size here, the
    // list and the enum together.
    const struct
    {
        CDefines::EGroup group;
        const char* key;
        std::size_t size;
    } groups[] = {
        {CDefines::GROUP_COUNTRY, "country", 43},   {CDefines::GROUP_ECONOMY, "economy", 21},
        {CDefines::GROUP_MILITARY, "military", 178}, {CDefines::GROUP_DIPLOMACY, "diplomacy", 67},
        {CDefines::GROUP_ALIGNMENT, "alignment", 13}, {CDefines::GROUP_MAP, "map", 10},
        {CDefines::GROUP_WEATHER, "weather", 56},    {CDefines::GROUP_GOODS_COST, "goods_cost", 7},
    };
    for (const auto& g : groups)
    {
        EXPECT_STREQ(CDefines::GetGroupKey(g.group), g.key);
        EXPECT_EQ(CDefines::GetConstantNames(g.group).size(), g.size) << g.key;
        // The names and the values of a group must have the same length, since one index is used
        // for both.
        ASSERT_EQ(defines.GetGroup(g.group).size(), g.size) << g.key;
        for (std::int32_t value : defines.GetGroup(g.group))
            EXPECT_EQ(value, 0);
    }
}

TEST(Defines, NamesKeepTheirPositionsAndSpellings)
{
    // Each group's last entry is listed, for example index 42 of the 43 country names, so an
    // insertion or removal anywhere in a group shows up here. The odd spellings are the keys
    // looked up in the script: correcting one would make the constant read as 0 from scripts that
    // use the present spelling.
    const struct
    {
        CDefines::EGroup group;
        std::size_t index;
        const char* name;
    } cases[] = {
        {CDefines::GROUP_COUNTRY, 0, "CORE_LOSE"},
        {CDefines::GROUP_COUNTRY, 22, "POPULARITIY_RANDOMNESS"},
        {CDefines::GROUP_COUNTRY, 42, "SPY_MILITARY_INTEL_LOCAL_TIME_BASE"},
        {CDefines::GROUP_ECONOMY, 20, "LL_CONVOY_EFF_REGAIN"},
        {CDefines::GROUP_MILITARY, 64, "LAND_DOCTRINE_INCREASE"},
        {CDefines::GROUP_MILITARY, 135, "RADIO_THEATHRE_LEADER_DISTANCE"},
        {CDefines::GROUP_MILITARY, 149, "UNDERGOUND_INITIAL_STRENGTH"},
        {CDefines::GROUP_MILITARY, 168, "TACTIC_SWAP_FREQUENCEY"},
        {CDefines::GROUP_MILITARY, 170, "AGGRESSIVNESS_SELECTION_IMPACT"},
        {CDefines::GROUP_MILITARY, 177, "NEW_LEADER_ORG_HIT"},
        {CDefines::GROUP_DIPLOMACY, 0, "WARDEC_BELIGERENCY"},
        {CDefines::GROUP_DIPLOMACY, 33, "EMBARGO_NETRALITY"},
        {CDefines::GROUP_DIPLOMACY, 66, "LEND_LEASE_MAX_IC_HIGH"},
        {CDefines::GROUP_ALIGNMENT, 12, "REPULSION_IC_FACTOR"},
        {CDefines::GROUP_MAP, 9, "GIBRALTAR_BLOCKER"},
        {CDefines::GROUP_WEATHER, 55, "INITIAL_SIMULATION_HOURS_AHEAD"},
        {CDefines::GROUP_GOODS_COST, 6, "RARE_MATERIALS"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CDefines::GetConstantNames(c.group)[c.index], c.name);
    // The enum value is used directly as the index into the group, so it has to match the position
    // of the name.
    EXPECT_EQ(static_cast<int>(EMilitaryDefine::LAND_DOCTRINE_INCREASE), 64);
    EXPECT_EQ(static_cast<int>(ECountryDefine::POPULARITIY_RANDOMNESS), 22);
}

TEST(Defines, NumbersConvertByTheFloatRule)
{
    CLuaState state;
    // Covers each kind of value a script can hold: fractions, negatives, wrong types, values out
    // of range, not-a-number, a name that is not known and names that are absent. None of them may
    // stop the load.
    RunLua(state, DefinesScript("country = {\n"
                             "  CORE_LOSE = 0.25, CORE_GAIN = -1.5, YEARS_OF_NATIONALISM = -0.25,\n"
                             "  YEARS_UNTIL_BROKEN = 0.0015, REBEL_ACCEPTANCE_MONTHS = -0.0004,\n"
                             "  ELECTION_RANDOMNESS = 1.0005, ELECTION_MINISTER_DISSENT_PENALTY = '5',\n"
                             "  MAX_NUMBER_OF_SPIES = true, SPY_DETECTION_CHANCE = {},\n"
                             "  SPY_MISSION_CHANGE_DAYS = 1e300, SPY_CONNECTION_DETECTION_CHANCE = -1e300,\n"
                             "  SPY_BASE_CONNECTION_DETECTION_CHANCE = 0/0, UNKNOWN_NAME = 7,\n"
                             "  POPULARITIY_RANDOMNESS = 3 },\n"
                             "map = { SUEZ = 42, SUEZ_BLOCKER = 42.7, PANAMA = -3.9, PANAMA_BLOCKER = '12',\n"
                             "  BALTIC = 1e20, BALTIC_BLOCKER = -1e20, BLACKSEA = 0/0 },\n"
                             "goods_cost = { MONEY = 2.5 }"));
    CDefines defines;
    CDefines::LoadFromLua(defines, state.Get());

    // Fixed-point values hold thousandths, so 0.25 is 250. Rounding goes to the nearest: 0.0015
    // scales to 1.5 and gives 2, while -0.0004 gives 0. For 1.0005 the nearest 32-bit float is
    // about 1.00049996, which scales to just under 1000.5 and therefore gives 1000.
    const struct
    {
        ECountryDefine index;
        std::int32_t raw;
    } fixedCases[] = {
        {ECountryDefine::CORE_LOSE, 250},
        {ECountryDefine::CORE_GAIN, -1500},
        {ECountryDefine::YEARS_OF_NATIONALISM, -250},
        {ECountryDefine::YEARS_UNTIL_BROKEN, 2},
        {ECountryDefine::REBEL_ACCEPTANCE_MONTHS, 0},
        {ECountryDefine::ELECTION_RANDOMNESS, 1000},
        // A string that spells a number, a boolean and a table all give 0.
        {ECountryDefine::ELECTION_MINISTER_DISSENT_PENALTY, 0},
        {ECountryDefine::MAX_NUMBER_OF_SPIES, 0},
        {ECountryDefine::SPY_DETECTION_CHANCE, 0},
        // Out of range saturates; not a number gives 0.
        {ECountryDefine::SPY_MISSION_CHANGE_DAYS, INT32_MAX},
        {ECountryDefine::SPY_CONNECTION_DETECTION_CHANCE, INT32_MIN},
        {ECountryDefine::SPY_BASE_CONNECTION_DETECTION_CHANCE, 0},
        {ECountryDefine::SPY_UNIT_DETECTION_CHANCE, 0},  // absent
        {ECountryDefine::POPULARITIY_RANDOMNESS, 3000},
    };
    for (const auto& c : fixedCases)
        EXPECT_EQ(defines.Get(c.index).GetRaw(), c.raw) << static_cast<int>(c.index);

    // Map constants are whole numbers and are not scaled. The fraction is cut off toward zero, so
    // 42.7 gives 42 and -3.9 gives -3, and values too large for 32 bits stop at the nearest end.
    const struct
    {
        EMapDefine index;
        int value;
    } mapCases[] = {
        {EMapDefine::SUEZ, 42},
        {EMapDefine::SUEZ_BLOCKER, 42},
        {EMapDefine::PANAMA, -3},
        {EMapDefine::PANAMA_BLOCKER, 0},
        {EMapDefine::BALTIC, INT32_MAX},
        {EMapDefine::BALTIC_BLOCKER, INT32_MIN},
        {EMapDefine::BLACKSEA, 0},
        {EMapDefine::GIBRALTAR, 0},
    };
    for (const auto& c : mapCases)
        EXPECT_EQ(defines.Get(c.index), c.value) << static_cast<int>(c.index);

    // The group's other entries are absent from the script; one given constant is enough to fill
    // its own slot.
    EXPECT_EQ(defines.Get(EGoodsCostDefine::MONEY), CFixedPoint::FromRaw(2500));
    // A group missing from the table reads as zeros.
    for (std::int32_t value : defines.GetGroup(CDefines::GROUP_MILITARY))
        EXPECT_EQ(value, 0);
    EXPECT_EQ(defines.GetStartDate(), COrvDate("1936.1.1"));
    EXPECT_EQ(defines.GetEndDate(), COrvDate("1948.12.31"));
    EXPECT_EQ(defines.GetBombing(), "bomb");
    EXPECT_EQ(defines.GetBaseMilitia(), "militia");
    // The load has to leave the Lua stack as it found it, or repeated loads on one state would
    // pile up values.
    EXPECT_EQ(lua_gettop(state.Get()), 0);
}

TEST(Defines, TextsThatAreNoStringsStopTheLoading)
{
    // A number for the start date: nothing is taken.
    {
        CLuaState state;
        // Lua itself would turn the number 1936 into text on request, so the loader has to check
        // for a real string. The start date is read first, which is why even the valid end date
        // and land_combat stay untouched.
        RunLua(state, "defines = { start_date = 1936, end_date = '1948.1.1', land_combat = 'land',"
                   " country = { CORE_LOSE = 1 } }");
        CDefines defines;
        EXPECT_EQ(LoadFailure(defines, state), "unable to make cast");
        EXPECT_EQ(defines.GetStartDate(), COrvDate("1.1.1"));
        EXPECT_EQ(defines.GetEndDate(), COrvDate("1.1.1"));
        EXPECT_EQ(defines.GetLandCombat(), "");
        EXPECT_EQ(defines.Get(ECountryDefine::CORE_LOSE).GetRaw(), 0);
        EXPECT_EQ(lua_gettop(state.Get()), 0);
    }
    // A missing text half-way: what came before keeps its new value.
    {
        CLuaState state;
        // Only naval_combat is missing. The dates and land_combat come before it and are kept;
        // air_combat is present in the script but comes later and stays empty, as do the groups. A
        // caller that catches the exception therefore holds a partly filled object.
        RunLua(state, "defines = { start_date = '1936.1.1', end_date = '1948.1.1', land_combat = 'land',"
                   " air_combat = 'air', bombing = 'bomb', base_militia = 'militia',"
                   " country = { CORE_LOSE = 1 } }");
        CDefines defines;
        EXPECT_EQ(LoadFailure(defines, state), "unable to make cast");
        EXPECT_EQ(defines.GetStartDate(), COrvDate("1936.1.1"));
        EXPECT_EQ(defines.GetLandCombat(), "land");
        EXPECT_EQ(defines.GetNavalCombat(), "");
        EXPECT_EQ(defines.GetAirCombat(), "");
        EXPECT_EQ(defines.Get(ECountryDefine::CORE_LOSE).GetRaw(), 0);
    }
    // No table at all.
    {
        CLuaState state;
        CDefines defines;
        // A missing table gives the same message as a bad text, so the message does not tell the
        // two cases apart.
        EXPECT_EQ(LoadFailure(defines, state), "unable to make cast");
    }
}

TEST(Defines, MetamethodsThatRaiseErrorsNeverEscape)
{
    CLuaState state;
    // Lua calls __index only for keys the table lacks. CORE_GAIN is present and reads as 2000,
    // while CORE_LOSE triggers the error and falls back to 0 without disturbing its neighbours. A
    // group that is a string instead of a table reads as zeros.
    RunLua(state, DefinesScript("country = setmetatable({ CORE_GAIN = 2 },"
                             " { __index = function(t, k) error('no ' .. k) end }),"
                             "military = setmetatable({}, { __index = function(t, k) return 0.5 end }),"
                             "economy = 'not a table'"));
    // Reading an unknown global is an error in this state.
    RunLua(state, "setmetatable(_G, { __index = function(t, k) error('unknown global ' .. k) end })");
    // From here on, asking for a missing global raises a Lua error, which matters once defines
    // itself is removed below.
    CDefines defines;
    EXPECT_EQ(LoadFailure(defines, state), "");
    EXPECT_EQ(defines.Get(ECountryDefine::CORE_GAIN).GetRaw(), 2000);
    EXPECT_EQ(defines.Get(ECountryDefine::CORE_LOSE).GetRaw(), 0);
    // An ordinary index: __index supplies values.
    EXPECT_EQ(defines.Get(EMilitaryDefine::NEW_LEADER_ORG_HIT).GetRaw(), 500);
    EXPECT_EQ(defines.Get(EEconomyDefine::IC_TO_MONEY).GetRaw(), 0);

    // rawset removes the table without calling metamethods. The next lookup of defines then runs
    // the failing __index, and that error has to arrive as the ordinary C++ exception with the
    // stack still empty.
    RunLua(state, "rawset(_G, 'defines', nil)");
    EXPECT_EQ(LoadFailure(defines, state), "unable to make cast");
    EXPECT_EQ(lua_gettop(state.Get()), 0);
}

TEST(Defines, GeneratedAutoexecFillsEveryConstant)
{
    SAutoexecSettings settings;
    // Ten different, consecutive numbers make a swapped pair of map constants visible: position i
    // must hold 101 + i.
    settings.m_MapProvinces = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    // The quote and the backslash have to be escaped by the generator and come back unchanged
    // through the Lua parser.
    settings.m_BaseMilitia = "quote\" and back\\slash";
    CLuaState state;
    RunLua(state, BuildAutoexecLua(settings));
    CDefines defines;
    CDefines::LoadFromLua(defines, state.Get());

    EXPECT_EQ(defines.GetStartDate(), COrvDate("1936.1.1"));
    EXPECT_EQ(defines.GetEndDate(), COrvDate("1948.1.1"));
    EXPECT_EQ(defines.GetLandCombat(), settings.m_LandCombat);
    EXPECT_EQ(defines.GetNavalCombat(), settings.m_NavalCombat);
    EXPECT_EQ(defines.GetAirCombat(), settings.m_AirCombat);
    EXPECT_EQ(defines.GetBombing(), settings.m_Bombing);
    EXPECT_EQ(defines.GetBaseMilitia(), settings.m_BaseMilitia);
    // Every value the generator writes is non-zero, so a 0 is a constant the
    // game did not find under its name.
    for (int group = 0; group < CDefines::GROUP_COUNT; ++group)
    {
        const CDefines::EGroup id = static_cast<CDefines::EGroup>(group);
        const std::span<const std::int32_t> values = defines.GetGroup(id);
        // The message joins group key and constant name, so a failure points at the name that
        // differs between generator and game.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NE(values[i], 0) << CDefines::GetGroupKey(id) << "." << CDefines::GetConstantNames(id)[i];
    }
    for (int i = 0; i < CDefines::MAP_COUNT; ++i)
        EXPECT_EQ(defines.Get(static_cast<EMapDefine>(i)), 101 + i);
    // A whole number given to CFixedPoint stands for that many units, unlike FromRaw, which takes
    // thousandths.
    EXPECT_EQ(defines.Get(EMilitaryDefine::BASE_COMBAT_WIDTH), CFixedPoint(10));
}

TEST_F(DefinesFileTest, LoadsFromTheStartUpScriptOfTheThreadsState)
{
    // The script must be on disk before the load, because this overload is given no state and
    // reads the table through the start-up script.
    WriteFile("script/autoexec.lua", BuildAutoexecLua());
    CDefines defines;
    CDefines::LoadFromLua(defines);
    EXPECT_EQ(defines.GetStartDate(), COrvDate("1936.1.1"));
    EXPECT_EQ(defines.Get(EGoodsCostDefine::RARE_MATERIALS), CFixedPoint(1));
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_RELEASE).empty());
}

TEST_F(DefinesFileTest, LoopingMetamethodsEndAtTheBudgetWithOneErrorLine)
{
    // The table itself loops: nothing can be read, start-up fails quickly.
    {
        // The first read of a text already enters the endless loop. The load can end only because
        // the instruction limit breaks it off, after which the text counts as missing.
        WriteFile("script/autoexec.lua", "defines = setmetatable({}, {__index = function() while true do end end})\n");
        CDefines defines;
        const auto start = std::chrono::steady_clock::now();
        try
        {
            CDefines::LoadFromLua(defines);
            // Records a failure without leaving the block, in case the load returns normally.
            ADD_FAILURE() << "a defines table that yields nothing was read";
        }
        catch (const std::exception& error)
        {
            EXPECT_STREQ(error.what(), "unable to make cast");
        }
        // The bound is generous, so that slow machines pass; it tells a load that ends from one
        // where many reads each use up a full budget.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        const std::vector<std::string> errors = Logged(LOG_CATEGORY_KERNEL_RELEASE);
        // One line is expected although several reads could fail, so the log is not flooded.
        // ASSERT guards the access to errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("script instruction limit exceeded"), std::string::npos) << errors[0];
        // Drops the state that holds the looping table and clears the captured lines, so the
        // counts in the next block start from zero.
        ReleaseLuaState();
        m_Log.clear();
    }
    // One group loops: the texts before it are read, the rest stays unread,
    // and the state serves the next call.
    {
        CLuaState state;
        // Country is read before military, so its value arrives. Weather comes after the group
        // that uses up the budget and is not read, so its own error does not appear among the log
        // lines yet.
        RunLua(state, DefinesScript("country = { CORE_GAIN = 2 },"
                                    "military = setmetatable({}, {__index = function() while true do end end}),"
                                    "weather = setmetatable({}, {__index = function(t, k) error('no ' .. k) end})"));
        CDefines defines;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadFailure(defines, state), "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(defines.GetBaseMilitia(), "militia");
        EXPECT_EQ(defines.Get(ECountryDefine::CORE_GAIN).GetRaw(), 2000);
        const std::vector<std::string> errors = Logged(LOG_CATEGORY_KERNEL_RELEASE);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("script instruction limit exceeded"), std::string::npos) << errors[0];
        EXPECT_EQ(lua_gettop(state.Get()), 0);
        // The same state is used again with the loop removed, which shows that a used-up budget
        // does not carry over to the next load.
        RunLua(state, "defines.country.CORE_GAIN = 3");
        RunLua(state, "defines.military = {}");
        EXPECT_EQ(LoadFailure(defines, state), "");
        EXPECT_EQ(defines.Get(ECountryDefine::CORE_GAIN).GetRaw(), 3000);
        // Only the weather's first failing read is reported.
        EXPECT_EQ(Logged(LOG_CATEGORY_KERNEL_RELEASE).size(), 2u);
    }
}

TEST(Defines, PersistentForm)
{
    CDefines defines;
    // Groups are lists without names here, so position alone decides which constant a value goes
    // to. The unknown key with its nested block has to be skipped as a whole, or the keys after it
    // would be misread.
    ReadText(defines, "start_date = 1936.1.1\n"
                      "end_date = \"1940.6.1\"\n"
                      "unknown = { a b { c } }\n"
                      "country = { 0.25 -1.5 abc 3 0.0015 }\n"
                      "goods_cost = { 1 2 3 4 5 6 7 8 9 }\n"
                      "map = { 42 0x10 010 7 }\n"
                      "land_combat = land\n");
    EXPECT_EQ(defines.GetStartDate(), COrvDate("1936.1.1"));
    EXPECT_EQ(defines.GetEndDate(), COrvDate("1940.6.1"));
    const std::span<const std::int32_t> country = defines.GetGroup(CDefines::GROUP_COUNTRY);
    EXPECT_EQ(country[0], 250);
    EXPECT_EQ(country[1], -1500);
    // The word abc gives 0 but still takes its place, so the 3 after it stays at index 3.
    EXPECT_EQ(country[2], 0);
    EXPECT_EQ(country[3], 3000);
    // The Lua path turns the same 0.0015 into 2, so the two forms can differ by one thousandth.
    EXPECT_EQ(country[4], 1);  // the text keeps three decimals, no rounding
    const std::span<const std::int32_t> goods = defines.GetGroup(CDefines::GROUP_GOODS_COST);
    // Nine values are given for seven constants; the two extra ones are dropped and must not run
    // past the end of the group.
    for (std::size_t i = 0; i < goods.size(); ++i)
        EXPECT_EQ(goods[i], static_cast<std::int32_t>((i + 1) * 1000));
    EXPECT_EQ(defines.Get(EMapDefine::SUEZ), 42);
    // Whole numbers follow the C prefixes: 0x10 is hexadecimal 16 and 010 is octal 8.
    EXPECT_EQ(defines.Get(EMapDefine::SUEZ_BLOCKER), 16);
    EXPECT_EQ(defines.Get(EMapDefine::PANAMA), 8);
    EXPECT_EQ(defines.Get(EMapDefine::PANAMA_BLOCKER), 7);
    // The texts have no key in this form.
    EXPECT_EQ(defines.GetLandCombat(), "");
}

TEST(Defines, CombatDiceBelowOneAreReportedOncePerKind)
{
    std::vector<std::string> lines;
    SetLogger(new CRecordingLogger(&lines));
    CDefines defines;
    const auto set = [&defines](EMilitaryDefine define, std::int32_t raw) {
        // Writes the raw thousandths straight into the group, so 1000 stands for a die size of 1,
        // the smallest value that brings no report.
        defines.GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
    };
    // All eight sizes have to be raised first, because a fresh object holds zeros and would be
    // reported.
    for (EMilitaryDefine define : {EMilitaryDefine::LAND_COMBAT_ORG_DICE_SIZE, EMilitaryDefine::LAND_COMBAT_STR_DICE_SIZE,
                                   EMilitaryDefine::LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE,
                                   EMilitaryDefine::LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE,
                                   EMilitaryDefine::NAVAL_COMBAT_ORG_DICE_SIZE, EMilitaryDefine::NAVAL_COMBAT_STR_DICE_SIZE,
                                   EMilitaryDefine::AIR_COMBAT_ORG_DICE_SIZE, EMilitaryDefine::AIR_COMBAT_STR_DICE_SIZE})
        set(define, 1000);
    defines.CheckLandCombatDice();
    EXPECT_TRUE(lines.empty());
    set(EMilitaryDefine::LAND_COMBAT_STR_DICE_SIZE, 500);
    set(EMilitaryDefine::LAND_COMBAT_ORG_DICE_SIZE, 0);
    defines.CheckLandCombatDice();
    // Two land dice are below one, yet they share a single line.
    EXPECT_EQ(lines.size(), 1u);
    lines.clear();
    set(EMilitaryDefine::LAND_COMBAT_STR_DICE_SIZE, 1000);
    set(EMilitaryDefine::LAND_COMBAT_ORG_DICE_SIZE, 1000);
    set(EMilitaryDefine::NAVAL_COMBAT_STR_DICE_SIZE, 0);
    set(EMilitaryDefine::AIR_COMBAT_ORG_DICE_SIZE, 999);
    defines.CheckLandCombatDice();
    // A naval and an air die fail together and count as one kind. The raw value 999 is 0.999, just
    // below the limit, so the comparison must not round it up to 1.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("naval or air"), std::string::npos);
    // The logger writes into the local vector, so it is replaced here before that vector is
    // destroyed.
    ResetLogging();
}
