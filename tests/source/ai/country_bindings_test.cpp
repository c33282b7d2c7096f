// The script faces of countries, their records, relation records, wars, war
// goals and the trade action, on the five countries of the diplomacy fixture.

#include "ai/script_api.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "core/list.h"
#include "country/country.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "persistence/country_tag.h"
#include "persistence/lua_state.h"
#include "rules/flags.h"
#include "rules/modifier_key.h"
#include "rules/variables.h"
#include "source/diplomacy/war_action_fixture.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace war_action_test;

// Holds one Lua state per test. SetUp fills it with the script API and one global per country, so
// a chunk can start from GER or ENG. The tests change the countries through C++ and read them back
// through Run, which turns the chunk's answer into text, or the other way round.
class CountryBindingsTest : public CWarActionTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the tags pushed below name the countries it sets
        // up.
        CWarActionTest::SetUp();
        // The API is registered before the first value is pushed; the two-thread test keeps the
        // same order for its own states.
        RegisterScriptApi(m_State.Get());
        for (const char* letters : {"GER", "ENG", "SOV", "FRA", "ITA"})
        {
            // The pushed tag stays on the Lua stack until lua_setglobal pops it, so the stack has
            // the same height after every turn of the loop.
            PushScriptValue(m_State.Get(), Tag(letters));
            lua_setglobal(m_State.Get(), letters);
        }
    }

    // The chunk's result as text, or "error: " and the message.
    std::string Run(const std::string& chunk)
    {
        lua_State* state = m_State.Get();
        std::string result;
        // A chunk leaves either its results or an error message on the stack, and the top entry is
        // read in both cases. A chunk that succeeds must therefore return something, and one that
        // returns several values is judged by the last. luaL_tolstring also formats numbers,
        // booleans and objects, which is why the expected values are written as text.
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK)
            result = std::string("error: ") + lua_tostring(state, -1);
        else
            result = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        // Empties the stack, including the extra string luaL_tolstring pushed. It comes after the
        // text was copied into result, because Lua may free a string once it has left the stack.
        lua_settop(state, 0);
        return result;
    }

    // True when the result begins with the prefix Run puts before a message. A syntax error in the
    // chunk gives the same prefix as a rejected argument, so a chunk passed here has to be
    // well-formed Lua with correct method names, or the check proves nothing about the argument.
    bool IsError(const std::string& chunk) { return Run(chunk).rfind("error: ", 0) == 0; }

    // The country's neighbour list, as a saved game gives it.
    static void SetNeighbours(const char* letters, std::initializer_list<const char*> neighbours)
    {
        // Builds a list of tag indices with a space after each, since the saved form holds numbers
        // and not the three letters.
        std::string indices;
        for (const char* neighbour : neighbours)
            indices += std::to_string(Tag(neighbour).GetIndex()) + " ";
        std::unique_ptr<CReader> reader =
            script_test::MakeTextReader("derived_lists = { neighbour = { " + indices + "} }");
        // Reading a second list has to replace the first: the faction test narrows GER from ENG
        // and SOV to SOV alone and expects ENG to be gone.
        Country(letters).Read(*reader);
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_FALSE(reader->HasErrors());
    }

    // GoogleTest builds a new fixture object for each test, so globals a chunk leaves behind end
    // with that test.
    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
};

// One row of a table test: a chunk to run and the exact text Run must give for it, so the number 2
// is written "2" and a missing value "nil".
struct SScriptCase
{
    const char* m_Chunk;
    const char* m_Expected;
};
} // namespace

TEST_F(CountryBindingsTest, IdentityReadsFollowTheCountry)
{
    // The two values lie one apart to hold the limit in place: 101 has to read as a major country
    // and 100 must not.
    Country("GER").SetMaxIC(101);
    Country("ENG").SetMaxIC(100);
    // Raw values are thousandths, so this is 2.999 spies. The script must see 2, which shows that
    // the fraction is cut off; rounding would give 3.
    Country("GER").SetSpies(CFixedPoint::FromRaw(2999));
    Country("SOV").SetGovernmentInExile(true);
    // The loop over owned provinces adds up their ids and compares the sum with GER's tag index.
    // That works because GER owns a single province whose id equals that index. An unknown law
    // index, 99 or -1, answers nil, unlike the indices of the range test below, which raise an
    // error.
    const SScriptCase cases[] = {
        {"return GER:GetCountry():IsMajor()", "true"},
        {"return ENG:GetCountry():IsMajor()", "false"},
        {"return GER:GetCountry():GetNumberOfFreeSpies()", "2"},
        {"return GER:GetCountry():Exists()", "true"},
        {"return GER:GetCountry():GetNumberOfOwnedProvinces()", "1"},
        {"local n = 0 for id in GER:GetCountry():GetOwnedProvinces() do n = n + id end return n == GER:GetIndex()", "true"},
        {"return GER:GetCountry():GetCountryTag() == GER", "true"},
        {"return SOV:GetCountry():GetSurrenderLevel()", "0"},
        // ENG owns its province but controls none.
        {"return ENG:GetCountry():GetSurrenderLevel()", "1"},
        {"return GER:GetCountry():GetLawFromIndex(99)", "nil"},
        {"return GER:GetCountry():GetLawFromIndex(-1)", "nil"},
        {"return GER:GetCountry():GetNumberOfCurrentResearch()", "0"},
    };
    // EXPECT lets the remaining rows run after a failure, and the printed chunk tells which row it
    // was.
    for (const SScriptCase& entry : cases)
        EXPECT_EQ(Run(entry.m_Chunk), entry.m_Expected) << entry.m_Chunk;
}

TEST_F(CountryBindingsTest, EnemiesAndFriendsOfItselfAndTheRebels)
{
    // These rows describe peace, so they must run before the declaration below: IsEnemy(ENG) is
    // false here and true afterwards. Towards itself a country is a friend and not an enemy, and
    // the overlord of a free country prints as "---".
    const SScriptCase cases[] = {
        {"return GER:GetCountry():IsEnemy(GER)", "false"},
        {"return GER:GetCountry():IsEnemy(ENG)", "false"},
        {"return GER:GetCountry():IsFriend(GER, false)", "true"},
        {"return GER:GetCountry():IsFriend(ENG, true)", "false"},
        {"return tostring(GER:GetCountry():GetOverlord())", "---"},
        {"return GER:GetCountry():HasFaction()", "false"},
        {"return GER:GetCountry():IsSubject()", "false"},
    };
    for (const SScriptCase& entry : cases)
        EXPECT_EQ(Run(entry.m_Chunk), entry.m_Expected) << entry.m_Chunk;
    // An ASSERT, because every check after it presumes the war; without one
    // GetRelation(ENG):GetWar() would have no war to ask.
    ASSERT_TRUE(Declare("GER", "ENG"));
    EXPECT_EQ(Run("return GER:GetCountry():IsEnemy(ENG)"), "true");
    EXPECT_EQ(Run("return GER:GetCountry():IsAtWar()"), "true");
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):HasWar()"), "true");
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):GetWar():IsPartOfWar(ENG)"), "true");
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):GetWar():IsPartOfWar(ITA)"), "false");
}

TEST_F(CountryBindingsTest, ArgumentsOutsideTheirRangesAreScriptErrors)
{
    // Most of these pass an index just outside its range, below 0 or one past the end, and one
    // passes nil where an object is needed. Each has to come back as a Lua error the script can
    // catch, not as a value.
    const char* const chunks[] = {
        "return GER:GetCountry():GetDailyIncome(7)",
        "return GER:GetCountry():GetDailyExpense(-1)",
        "return GER:GetCountry():AICalculateExpense(7)",
        "return GER:GetCountry():GetProductionDistributionAt(6)",
        "return GER:GetCountry():GetLeadershipDistributionAt(4)",
        "return GER:GetCountry():GetICPart(-1)",
        "return GER:GetCountry():GetPool():Get(7)",
        "return GER:GetCountry():GetRules():GetValue(4)",
        "return GER:GetCountry():GetGlobalModifier():GetValue(107)",
        "return GER:GetCountry():GetAbility(nil)",
        "return CTradeAction(GER, ENG):SetTrading(CFixedPoint(5), 7)",
        "return CTradeAction(GER, ENG):GetTrading(7, GER)",
    };
    for (const char* chunk : chunks)
        EXPECT_TRUE(IsError(chunk)) << chunk;
    // The highest indices still allowed. With the rejected 6 and 4 above they fix both ends: 0 to
    // 5 for production and 0 to 3 for leadership.
    EXPECT_EQ(Run("return GER:GetCountry():GetProductionDistributionAt(5) ~= nil"), "true");
    EXPECT_EQ(Run("return GER:GetCountry():GetLeadershipDistributionAt(3) ~= nil"), "true");
}

TEST_F(CountryBindingsTest, ScratchListsBelongToEachCall)
{
    // A loop over one list keeps its entries while another list is asked for.
    EXPECT_EQ(Run("local n = 0\n"
                  "for tag in GER:GetCountry():GetPossibleLiberations() do\n"
                  "  for other in GER:GetCountry():GetPossiblePuppets() do end\n"
                  "  n = n + 1\n"
                  "end\n"
                  "return n"),
              "0");
    EXPECT_EQ(Run("local n = 0 for route in GER:GetCountry():AIGetTradeRoutes() do n = n + 1 end return n"), "0");
    // The C++ list behind AIGetTradeRoutes must agree with the count the script loop made: no
    // routes, so 0 there and empty here.
    EXPECT_TRUE(GetScriptTradeRoutes(Country("GER")).empty());
}

TEST_F(CountryBindingsTest, FactionQueriesWithoutMembersAnswerNo)
{
    // The faction exists but nobody has joined it, so each query has no member to look at and must
    // answer false. The functions are called directly, without a Lua chunk.
    CFaction& allies = Faction("allies");
    EXPECT_FALSE(IsScriptLandSafeToJoin(Country("GER"), allies));
    EXPECT_FALSE(IsScriptNeighbourToFactionHostile(Country("GER"), allies, false));
    EXPECT_FALSE(HasScriptNeighborInFaction(Country("GER"), allies));
}

TEST_F(CountryBindingsTest, ExpenseFloorsFollowTheMaximumIC)
{
    // With a maximum IC of 100 the estimates read as factors of it: 1 for metal, 2 for energy, a
    // half for rare materials and none for money.
    Country("GER").SetMaxIC(100);
    EXPECT_FLOAT_EQ(GetScriptExpenseEstimate(Country("GER"), GOODS_METAL), 100.0f);
    EXPECT_FLOAT_EQ(GetScriptExpenseEstimate(Country("GER"), GOODS_ENERGY), 200.0f);
    EXPECT_FLOAT_EQ(GetScriptExpenseEstimate(Country("GER"), GOODS_RAREMAT), 50.0f);
    EXPECT_FLOAT_EQ(GetScriptExpenseEstimate(Country("GER"), GOODS_MONEY), 0.0f);
    // Raw 1000 is a multiplier of 1.000, which leaves an amount unchanged.
    EXPECT_EQ(GetScriptReinforcementMultiplier(Country("GER")).GetRaw(), 1000);
    // The same energy estimate, now through the script record: 200 as the daily expense, while
    // income and pool are 0.
    EXPECT_EQ(Run("local r = CResourceValues() r:GetResourceValues(GER:GetCountry(), CGoodsPool._ENERGY_)\n"
                  "return r.vDailyExpense .. ' ' .. r.vDailyIncome .. ' ' .. r.vPool"),
              "200 0 0");
    EXPECT_TRUE(IsError("CResourceValues():GetResourceValues(GER:GetCountry(), 7)"));
}

TEST_F(CountryBindingsTest, FlagsIgnoreCaseAndVariablesAreNeverMadeByAScript)
{
    Country("GER").GetFlags().SetFlag("rearmed");
    EXPECT_EQ(Run("return GER:GetCountry():GetFlags():IsFlagSet('REARMED')"), "true");
    EXPECT_EQ(Run("return GER:GetCountry():GetFlags():IsFlagSet('never_set')"), "false");
    // Asking for a flag that was never set must not leave an entry behind; Find returning null
    // shows that the read above added nothing.
    EXPECT_EQ(Country("GER").GetFlags().Find("never_set"), nullptr);
    // A missing variable reads as 0 and is not created either. The two-thread test at the end
    // leans on this, since a read that inserted an entry would change a country both threads
    // share.
    EXPECT_EQ(Run("return GER:GetCountry():GetVariables():GetVariable(CString('absent')):Get()"), "0");
    EXPECT_EQ(Country("GER").GetVariables().Find("absent"), nullptr);
    Country("GER").GetVariables().SetVariable("present", CFixedPoint::FromRaw(2500));
    EXPECT_EQ(Run("return GER:GetCountry():GetVariables():GetVariable(CString('PRESENT')):Get()"), "2.5");
    // The constant is an index into the rules, one below the 4 that GetValue rejects in the range
    // test.
    EXPECT_EQ(Run("return CRule._RULE_FREE_RESOURCE_GIFTS_"), "3");
    EXPECT_EQ(Run("return GER:GetCountry():GetRules():GetValue(CRule._RULE_LIMITED_WAR_)"), "false");
}

TEST_F(CountryBindingsTest, ModifierConstantsMatchTheirTable)
{
    // The index and name pairs that scripts see as CModifier constants. Names are compared letter
    // by letter, so their spelling is part of what scripts depend on. The numbers jump from 56 to
    // 58, since 57 has no name.
    const std::pair<int, const char*> expected[] = {
    {0, "_MODIFIER_MINIMUM_REVOLT_RISK_"},
    {1, "_MODIFIER_LOCAL_REVOLT_RISK_"},
    {2, "_MODIFIER_GLOBAL_REVOLT_RISK_"},
    {3, "_MODIFIER_LOCAL_MANPOWER_"},
    {4, "_MODIFIER_GLOBAL_MANPOWER_"},
    {5, "_MODIFIER_LOCAL_MANPOWER_MODIFIER_"},
    {6, "_MODIFIER_GLOBAL_MANPOWER_MODIFIER_"},
    {7, "_MODIFIER_ATTRITION_"},
    {8, "_MODIFIER_WAR_EXHAUSTION_"},
    {9, "_MODIFIER_MAX_WAR_EXHAUSTION_"},
    {10, "_MODIFIER_FORT_LEVEL_"},
    {11, "_MODIFIER_COASTAL_FORT_LEVEL_"},
    {12, "_MODIFIER_INFRASTRUCTURE_"},
    {13, "_MODIFIER_LOCAL_INFRASTRUCTURE_"},
    {14, "_MODIFIER_GLOBAL_INFRASTRUCTURE_"},
    {15, "_MODIFIER_IC_"},
    {16, "_MODIFIER_LOCAL_IC_"},
    {17, "_MODIFIER_GLOBAL_IC_"},
    {18, "_MODIFIER_LOCAL_CRUDE_OIL_"},
    {19, "_MODIFIER_GLOBAL_CRUDE_OIL_"},
    {20, "_MODIFIER_LOCAL_ENERGY_"},
    {21, "_MODIFIER_GLOBAL_ENERGY_"},
    {22, "_MODIFIER_LOCAL_METAL_"},
    {23, "_MODIFIER_GLOBAL_METAL_"},
    {24, "_MODIFIER_LOCAL_RARE_MATERIALS_"},
    {25, "_MODIFIER_GLOBAL_RARE_MATERIALS_"},
    {26, "_MODIFIER_LOCAL_SUPPLIES_"},
    {27, "_MODIFIER_GLOBAL_SUPPLIES_"},
    {28, "_MODIFIER_LOCAL_FUEL_"},
    {29, "_MODIFIER_GLOBAL_FUEL_"},
    {30, "_MODIFIER_LOCAL_MONEY_"},
    {31, "_MODIFIER_GLOBAL_MONEY_"},
    {32, "_MODIFIER_LOCAL_LEADERSHIP_"},
    {33, "_MODIFIER_GLOBAL_LEADERSHIP_"},
    {34, "_MODIFIER_LOCAL_LEADERSHIP_MODIFIER_"},
    {35, "_MODIFIER_GLOBAL_LEADERSHIP_MODIFIER_"},
    {36, "_MODIFIER_DRIFT_SPEED_"},
    {37, "_MODIFIER_SUSEPTIBILITY_"},
    {38, "_MODIFIER_INCORPORATE_COST_"},
    {39, "_MODIFIER_TERRITORIAL_PRIDE_"},
    {40, "_MODIFIER_WAR_CONSUMER_GOODS_DEMAND_"},
    {41, "_MODIFIER_PEACE_CONSUMER_GOODS_DEMAND_"},
    {42, "_MODIFIER_ESPIONAGE_BONUS_"},
    {43, "_MODIFIER_DISSENT_"},
    {44, "_MODIFIER_NATIONAL_UNITY_"},
    {45, "_MODIFIER_NAVAL_CAPACITY_"},
    {46, "_MODIFIER_AIR_CAPACITY_"},
    {47, "_MODIFIER_ALIGN_TOWARDS_"},
    {48, "_MODIFIER_RADAR_LEVEL_"},
    {49, "_MODIFIER_SUPPLY_CONSUMPTION_"},
    {50, "_MODIFIER_PEACETIME_MANPOWER_ROTATION_"},
    {51, "_MODIFIER_UNIT_RECRUITMENT_TIME_"},
    {52, "_MODIFIER_UNIT_START_EXPERIENCE_"},
    {53, "_MODIFIER_UNIT_REPAIR_"},
    {54, "_MODIFIER_COUNTER_INTELLIGENCE_"},
    {55, "_MODIFIER_COUNTER_ESPIONAGE_"},
    {56, "_MODIFIER_THREAT_IMPACT_"},
    {58, "_MODIFIER_PEACE_OFFMAP_INTEL_"},
    {59, "_MODIFIER_OFFMAP_LAND_INTEL_"},
    {60, "_MODIFIER_OFFMAP_NAVAL_INTEL_"},
    {61, "_MODIFIER_OFFMAP_INDUSTRY_INTEL_"},
    {62, "_MODIFIER_OFFMAP_POLITICAL_INTEL_"},
    {63, "_MODIFIER_COMBAT_MOVEMENT_SPEED_"},
    {64, "_MODIFIER_ATTACK_REINFORCE_CHANCE_"},
    {65, "_MODIFIER_DEFEND_REINFORCE_CHANCE_"},
    {66, "_MODIFIER_COMBAT_WIDTH_"},
    {67, "_MODIFIER_ORG_REGAIN_"},
    {68, "_MODIFIER_NATIONAL_UNITY_EFFECT_"},
    {69, "_MODIFIER_RULING_PARTY_SUPPORT_"},
    {70, "_MODIFIER_LAND_ORGANISATION_"},
    {71, "_MODIFIER_AIR_ORGANISATION_"},
    {72, "_MODIFIER_NAVAL_ORGANISATION_"},
    {73, "_MODIFIER_RESEARCH_EFFICIENCY_"},
    {74, "_MODIFIER_INDUSTRIAL_EFFICIENCY_"},
    {75, "_MODIFIER_LOCAL_ANTI_AIR_"},
    {76, "_MODIFIER_LOCAL_PARTISAN_SUPPORT_"},
    {77, "_MODIFIER_RESERVES_PENALTY_SIZE_"},
    {78, "_MODIFIER_NEUTRALITY_CHANGE_"},
    {79, "_MODIFIER_PARTISAN_EFFICENCY_"},
    {80, "_MODIFIER_NAVAL_BASE_EFFICIENCY_"},
    {81, "_MODIFIER_SUPPLY_THROUGHPUT_"},
    {82, "_MODIFIER_OFFICER_RECRUITMENT_"},
    };
    // Indices 0 to 82 would be 83 entries; without 57 there are 82. The count catches a row
    // dropped from the table, which the loop alone would not notice.
    EXPECT_EQ(std::size(expected), 82u);
    for (const auto& [index, name] : expected)
    {
        // Both directions are checked: the index gives the name in C++, and the name gives the
        // index in Lua.
        EXPECT_EQ(GetScriptModifierConstantName(index), name);
        EXPECT_EQ(Run(std::string("return CModifier.") + name), std::to_string(index)) << name;
    }
    // The gap and the first index past the table both give an empty name instead of failing.
    EXPECT_EQ(GetScriptModifierConstantName(57), "");
    EXPECT_EQ(GetScriptModifierConstantName(83), "");
}

TEST_F(CountryBindingsTest, TruceRunsHundredDaysFromTheLastWar)
{
    CDiplomacyStatus& status = Status("GER", "ENG");
    status.SetLastWar(State().GetDate());
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):HasTruce()"), "true");
    // 2400 hours are exactly 100 days, and the truce is already over at that moment, so the limit
    // itself does not count.
    AdvanceHours(2400);
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):HasTruce()"), "false");
    // A last war dated one day ahead gives a negative span. That is below 100 days, yet it must
    // not pass for a truce.
    COrvDate later = State().GetDate();
    later.AddHours(24);
    status.SetLastWar(later);
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):HasTruce()"), "false");
}

TEST_F(CountryBindingsTest, AnAgreementThatIsOnlyAWar)
{
    ASSERT_TRUE(Declare("GER", "ENG"));
    // A war alone satisfies HasAnyAgreement but not HasFriendlyAgreement; the guarantee test shows
    // an agreement that satisfies the friendly query.
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):HasAnyAgreement()"), "true");
    EXPECT_EQ(Run("return GER:GetCountry():GetRelation(ENG):HasFriendlyAgreement()"), "false");
}

// Transport and escort prices come from the economy defines, never below
// 0.010; the transport figures are the maintenance pass's.
TEST_F(CountryBindingsTest, ConvoyPricesAndTransportFigures)
{
    // The span points into the shared defines, so writing through it changes the values the whole
    // process uses, hence the copy taken next.
    std::span<std::int32_t> economy = CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY);
    const std::vector<std::int32_t> saved(economy.begin(), economy.end());
    // Enum values serve as positions in the group and raw values are thousandths: 2500 reads as
    // 2.5 and 30000 as 30. The build time of 0 is the case that meets the floor and reads as 0.01.
    const auto set = [&economy](EEconomyDefine define, std::int32_t raw) { economy[static_cast<std::size_t>(define)] = raw; };
    set(EEconomyDefine::CONVOY_BUILD_COST, 2500);
    set(EEconomyDefine::CONVOY_BUILD_TIME, 0);
    set(EEconomyDefine::ESCORT_BUILD_COST, 4000);
    set(EEconomyDefine::ESCORT_BUILD_TIME, 30000);
    Country("GER").SetTransports(7);
    // Runs after the transports are set, because the total is worked out in this pass and has to
    // come out as the same 7.
    Country("GER").MaintainConvoys();
    const SScriptCase cases[] = {
        {"return GER:GetCountry():GetConvoyBuildCost()", "2.5"},
        {"return GER:GetCountry():GetConvoyBuildTime()", "0.01"},
        {"return GER:GetCountry():GetEscortBuildCost()", "4"},
        {"return GER:GetCountry():GetEscortBuildTime()", "30"},
        {"return GER:GetCountry():GetTransports()", "7"},
        {"return GER:GetCountry():GetTotalConvoyTransports()", "7"},
        {"return GER:GetCountry():GetTotalNeededConvoyTransports()", "0"},
        {"return GER:GetCountry():GetTotalNeededTransports()", "0"},
        {"return ENG:GetCountry():GetTotalConvoyTransports()", "0"},
    };
    for (const SScriptCase& entry : cases)
        EXPECT_EQ(Run(entry.m_Chunk), entry.m_Expected) << entry.m_Chunk;
    // Puts the defines back for later tests in the same process. The checks above are EXPECTs, so
    // a failing row still reaches this line; an ASSERT there would leave the test with the changed
    // prices in place.
    std::copy(saved.begin(), saved.end(), economy.begin());
}

// The averages are the midpoints of the last window of daily balances: 0
// for a window of one value and before any window closed.
TEST_F(CountryBindingsTest, BalanceAveragesReadTheLastWindow)
{
    CCountry& germany = Country("GER");
    const char* supplies = "return GER:GetCountry():GetSupplyBalanceAverage()";
    const char* money = "return GER:GetCountry():GetMoneyBalanceAverage()";
    EXPECT_EQ(Run(supplies), "0");
    // Plays one day: sets what the country produced at home, then lets the tracker take that day's
    // balance into the lowest and highest values of the open window.
    const auto day = [&germany](int suppliesRaw, int moneyRaw)
    {
        germany.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).Set(GOODS_SUPPLIES, CFixedPoint::FromRaw(suppliesRaw));
        germany.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).Set(GOODS_MONEY, CFixedPoint::FromRaw(moneyRaw));
        germany.TrackDailyBalanceExtremes();
    };
    // Starts from a balance of 0, so that the day's balance is just the amount set, as the next
    // ASSERT confirms with 1000.
    ASSERT_EQ(germany.GetDailyBalance(GOODS_SUPPLIES).GetRaw(), 0);
    day(1000, 500);
    ASSERT_EQ(germany.GetDailyBalance(GOODS_SUPPLIES).GetRaw(), 1000);
    day(4000, 500);
    day(2000, 500);
    // Closes the window. Supplies ran 1.0, 4.0, 2.0, so the midpoint of lowest and highest is (1.0
    // + 4.0) / 2 = 2.5, where a mean of the three days would be about 2.33. Money stayed at 0.5, a
    // window of one value, and reads 0.
    germany.AverageDailyBalances();
    EXPECT_EQ(Run(supplies), "2.5");
    EXPECT_EQ(Run(money), "0") << "the same every day";
    // Closing again with no day tracked in between must clear the old 2.5 and not keep it.
    germany.AverageDailyBalances();
    EXPECT_EQ(Run(supplies), "0") << "nothing recorded";
}

// Only the givers listed now count, not yesterday's deliveries.
TEST_F(CountryBindingsTest, LendLeaseFromAnyoneReadsTheGiversListed)
{
    const char* fromAnyone = "return GER:GetCountry():HasActiveLendLeaseFromAnyone()";
    EXPECT_EQ(Run(fromAnyone), "false");
    // A country that gives none may give nothing, whatever its IC.
    Country("GER").SetMaxIC(300);
    EXPECT_EQ(Run("return GER:GetCountry():GetMaxLendLease()"), "0");
    EXPECT_EQ(Run("return GER:GetCountry():GetMaxLendLeaseFraction()"), "0");
    Country("GER").AddLendLeaseGiver(Tag("ENG"));
    EXPECT_EQ(Run(fromAnyone), "true");
    // A delivery of 2.000 is on record before the giver is removed, and it must not keep the
    // answer at true.
    Country("GER").GetLendLeaseReceived(true).push_back({Tag("ENG"), CFixedPoint::FromRaw(2000)});
    Country("GER").RemoveLendLeaseFrom(Tag("ENG"));
    EXPECT_EQ(Run(fromAnyone), "false");
}

// Calendar months: the last day of January to the first of February is
// one, the first to the last of January none.
TEST_F(CountryBindingsTest, WarsRunCalendarMonths)
{
    const char* months = "return GER:GetCountry():GetRelation(ENG):GetWar():GetCurrentRunningTimeInMonths()";
    ASSERT_TRUE(Declare("GER", "ENG"));
    // Thirty days, yet no month has turned. Counting in blocks of 30 days would give 1 here and 0
    // for the single day tested below.
    AdvanceHours(30 * 24);
    EXPECT_EQ(Run(months), "0");
    // The date is set before the declaration, so the second war begins on the last day of January
    // and one day carries it into February. It needs another pair, since GER and ENG are already
    // at war from an earlier date.
    State().SetDate(COrvDate("1936.1.31.0"));
    ASSERT_TRUE(Declare("ITA", "SOV"));
    AdvanceHours(24);
    EXPECT_EQ(Run("return ITA:GetCountry():GetRelation(SOV):GetWar():GetCurrentRunningTimeInMonths()"), "1");
}

// The guarantor's record guarantees, the guaranteed one's is guaranteed.
TEST_F(CountryBindingsTest, GuaranteesReadBothWays)
{
    // A guarantee has a direction: ENG gives it and FRA receives it. The rows read both records to
    // make sure the two queries are not swapped, and that it counts as friendly from the
    // receiver's side too.
    Add<CGuarantee>("ENG", "FRA");
    const SScriptCase cases[] = {
        {"return ENG:GetCountry():GetRelation(FRA):IsGuaranting()", "true"},
        {"return ENG:GetCountry():GetRelation(FRA):IsGuaranteed()", "false"},
        {"return FRA:GetCountry():GetRelation(ENG):IsGuaranting()", "false"},
        {"return FRA:GetCountry():GetRelation(ENG):IsGuaranteed()", "true"},
        {"return FRA:GetCountry():GetRelation(ENG):HasFriendlyAgreement()", "true"},
        {"return ENG:GetCountry():GetRelation(GER):IsGuaranting()", "false"},
    };
    for (const SScriptCase& entry : cases)
        EXPECT_EQ(Run(entry.m_Chunk), entry.m_Expected) << entry.m_Chunk;
}

// GER borders ENG, which belongs to a faction; the allies' leader is FRA.
// Only a war between ENG and FRA counts, and with the flag only a limited
// one.
TEST_F(CountryBindingsTest, HostileNeighboursOfAFaction)
{
    Join("FRA", "allies");
    // Both possible opponents are neighbours from the start, so the answers below change through
    // wars and factions alone until the list is replaced at the end.
    SetNeighbours("GER", {"ENG", "SOV"});
    const char* any = "return GER:GetCountry():IsNeighbourToFactionHostile(FRA:GetCountry():GetFaction(), false)";
    const char* limited = "return GER:GetCountry():IsNeighbourToFactionHostile(FRA:GetCountry():GetFaction(), true)";

    // SOV fights the leader but is in no faction.
    ASSERT_TRUE(Declare("SOV", "FRA", true));
    EXPECT_EQ(Run(any), "false");
    Join("ENG", "axis");
    EXPECT_EQ(Run(any), "false") << "a faction but no war";

    ASSERT_TRUE(Declare("ENG", "FRA"));
    // Checked before the pointer is used, and the war must start out unlimited, or the false
    // answer with the flag would have no meaning.
    ASSERT_NE(WarOf("ENG", "FRA"), nullptr);
    ASSERT_FALSE(WarOf("ENG", "FRA")->IsLimited());
    EXPECT_EQ(Run(any), "true");
    EXPECT_EQ(Run(limited), "false");
    // Changes the same war in place, so the limit is the one thing that differs between the two
    // answers.
    WarOf("ENG", "FRA")->SetLimited(true);
    EXPECT_EQ(Run(limited), "true");

    // No longer a neighbour.
    SetNeighbours("GER", {"SOV"});
    // ENG is still in its faction and still at war with FRA; the neighbour list alone turns the
    // answer back to false. SOV remains a neighbour at war with FRA but does not count, being in
    // no faction.
    EXPECT_EQ(Run(any), "false");
}

TEST_F(CountryBindingsTest, WarGoalsCompareByTypeTagsAndRegion)
{
    // An unknown type still builds a goal, which reports itself as not valid instead of raising an
    // error. Two goals with the same tags and type are equal although they are separate objects,
    // and setting a further country on one of them breaks the equality. A region of nil is
    // accepted and reads back as nil.
    const SScriptCase cases[] = {
        {"local g = CWarGoal(GER, ENG, CString('no_such_type')) return g:IsValid()", "false"},
        {"local g = CWarGoal(GER, ENG, CString('no_such_type')) return g:GetCBTypeTag():GetString()", ""},
        {"local g = CWarGoal(GER, ENG, CString('no_such_type')) return g:IsCivilWar()", "false"},
        {"local g = CWarGoal(GER, ENG, CString('always_ok')) return g:IsValid()", "true"},
        {"return tostring(CWarGoal(GER, ENG, CString('always_ok')):GetActor())", "GER"},
        {"return tostring(CWarGoal(GER, ENG, CString('always_ok')):GetRecipient())", "ENG"},
        {"return CWarGoal(GER, ENG, CString('always_ok')) == CWarGoal(GER, ENG, CString('always_ok'))", "true"},
        {"local a = CWarGoal(GER, ENG, CString('always_ok')) local b = CWarGoal(GER, ENG, CString('always_ok'))\n"
         "b:SetCountry(ITA) return a == b",
         "false"},
        {"return CWarGoal():HasRegion()", "false"},
        {"local g = CWarGoal() g:SetRegion(nil) return g:GetRegion()", "nil"},
    };
    for (const SScriptCase& entry : cases)
        EXPECT_EQ(Run(entry.m_Chunk), entry.m_Expected) << entry.m_Chunk;
}

TEST_F(CountryBindingsTest, TradeActionMovesGoodsToOneSide)
{
    // The sign picks the side: -5 gives 5 under GER and 0 under ENG, and +5 the reverse. A later
    // call replaces the earlier one on both sides, so -5 followed by 5 reads "0 5" and not "5 5",
    // and 0 clears both. A trade of a country with itself can be built but not selected.
    const SScriptCase cases[] = {
        {"local t = CTradeAction(GER, ENG) return t:GetTrading(CGoodsPool._METAL_, GER):Get()", "0"},
        {"local t = CTradeAction(GER, ENG) t:SetTrading(CFixedPoint(-5), CGoodsPool._METAL_)\n"
         "return t:GetTrading(CGoodsPool._METAL_, GER):Get() .. ' ' .. t:GetTrading(CGoodsPool._METAL_, ENG):Get()",
         "5 0"},
        {"local t = CTradeAction(GER, ENG) t:SetTrading(CFixedPoint(-5), CGoodsPool._METAL_)\n"
         "t:SetTrading(CFixedPoint(5), CGoodsPool._METAL_)\n"
         "return t:GetTrading(CGoodsPool._METAL_, GER):Get() .. ' ' .. t:GetTrading(CGoodsPool._METAL_, ENG):Get()",
         "0 5"},
        {"local t = CTradeAction(GER, ENG) t:SetTrading(CFixedPoint(5), CGoodsPool._METAL_)\n"
         "t:SetTrading(CFixedPoint(0), CGoodsPool._METAL_)\n"
         "return t:GetTrading(CGoodsPool._METAL_, GER):Get() .. ' ' .. t:GetTrading(CGoodsPool._METAL_, ENG):Get()",
         "0 0"},
        {"local t = CTradeAction.Create(GER, ENG) return t:GetValue()", "true"},
        {"local t = CTradeAction.Create(GER, ENG) return t:GetType() == CDiplomaticAction.PROPOSE", "true"},
        {"return tostring(CTradeAction(GER, ENG):GetRoute():GetFrom())", "GER"},
        {"local t = CTradeAction(GER, GER) return t:IsSelectable()", "false"},
    };
    for (const SScriptCase& entry : cases)
        EXPECT_EQ(Run(entry.m_Chunk), entry.m_Expected) << entry.m_Chunk;
}

TEST_F(CountryBindingsTest, TagListEnemies)
{
    CList<CCountryTag> list;
    // The list holds the asking country itself, which must not count as its own enemy.
    list.AddTail(Tag("GER"));
    EXPECT_FALSE(IsScriptListEnemy(list, Tag("GER")));
    list.AddTail(Tag("ITA"));
    EXPECT_FALSE(IsScriptListEnemy(list, Tag("GER")));
    ASSERT_TRUE(Declare("ITA", "GER"));
    // One enemy in the list is enough, even with the country itself listed beside it.
    EXPECT_TRUE(IsScriptListEnemy(list, Tag("GER")));
}

TEST_F(CountryBindingsTest, TwoThreadsReadAThirdCountryAtOnce)
{
    // Written before the threads start, so that they find a variable store with an entry in it and
    // nothing in this test writes to it while they run.
    Country("SOV").GetVariables().SetVariable("kept", CFixedPoint::FromRaw(1000));
    auto read = [] {
        // Each thread makes its own state, because a Lua state must not be used from two threads
        // at once. What they share is the SOV country behind the tag.
        CLuaState state{script_test::FILLED_STATE_LIMIT};
        RegisterScriptApi(state.Get());
        PushScriptValue(state.Get(), Tag("SOV"));
        lua_setglobal(state.Get(), "SOV");
        for (int i = 0; i < 50; ++i)
        {
            // The calls are those that could write during a read: a lookup of a missing variable
            // and the lists built for each call. Were one of them kept in the country, the two
            // threads would collide there.
            const int status = luaL_dostring(state.Get(),
                                             "local c = SOV:GetCountry()\n"
                                             "c:GetVariables():GetVariable(CString('absent'))\n"
                                             "for t in c:GetPossiblePuppets() do end\n"
                                             "for r in c:AIGetTradeRoutes() do end\n"
                                             "return c:IsAtWar()");
            EXPECT_EQ(status, LUA_OK);
            // Drops the returned value, which would otherwise pile up on the stack with every
            // round.
            lua_settop(state.Get(), 0);
        }
    };
    std::thread first(read);
    std::thread second(read);
    // Both threads must be joined before the variables are read below, and a std::thread destroyed
    // while still joinable ends the program.
    first.join();
    second.join();
    // After a hundred lookups from two threads the missing variable still has no entry.
    EXPECT_EQ(Country("SOV").GetVariables().Find("absent"), nullptr);
}
