// The country's calls into the AI scripts on a generated world, with test
// scripts defined over the world's own: the first relations and spies, the
// day's slider balancing, the hour's trade step; and the balance windows and
// the unit order the scripts read.

#include "country/country.h"

#include "ai/script_api.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "net/session.h"
#include "persistence/lua_state.h"
#include "support/local_session.h"
#include "support/test_screen.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// Gives each test a fresh game from history and the list of countries that take part. A test
// replaces global Lua functions through Define, calls the country's own methods, and reads what
// the scripts recorded through Global or the state of the world. Tests that need computer
// opponents call StartComputers, and PlayAs may come only after it, because it takes the machine's
// id from the session made there.
class CountryScriptCallsWorldTest : public LoadedWorldTest
{
protected:
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before the world is used.
        if (HasFatalFailure())
            return;
        // The initialiser is set outside this object and would outlast it, so TearDown puts it
        // back to null.
        SetLuaStateInitialiser(RegisterScriptApi);
        NewGameFromHistory();
        // The rebels and countries that do not exist are left out. The tests index this list
        // directly, up to m_Real[2], hence the demand for three entries.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && !country->GetTag().IsRebel() && country->Exists())
                m_Real.push_back(country);
        ASSERT_GE(m_Real.size(), 3u);
    }
    void TearDown() override
    {
        // The current screen is a plain pointer to m_View, a member of this fixture, so it is
        // cleared before the world is taken down and before the member goes away. The session is
        // released only after the base class has finished.
        CTestScreen::SetCurrent(nullptr);
        LoadedWorldTest::TearDown();
        m_Session.reset();
        SetLuaStateInitialiser(nullptr);
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    // Runs the chunk in the main thread's state, over the world's scripts.
    static void Define(const std::string& chunk)
    {
        lua_State* state = GetLuaState();
        // The chunk runs at once, and a function it defines replaces the global of the same name
        // until the next Define. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_EQ(luaL_dostring(state, chunk.c_str()), LUA_OK) << lua_tostring(state, -1);
    }
    static std::string Global(const char* expression)
    {
        lua_State* state = GetLuaState();
        // The expression is wrapped in tostring, so a missing value comes back as the text "nil"
        // and a count as its digits: "#calls" runs as "return tostring(#calls)". A chunk that
        // fails gives "error".
        const std::string chunk = std::string("return tostring(") + expression + ")";
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK)
            return "error";
        // The text is copied before the pop, since Lua may collect the string once it is off the
        // stack.
        std::string text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }
    int CountLuaErrors() const
    {
        // The count covers the whole log so far. A test that runs several scripts must therefore
        // compare it with an earlier count.
        return static_cast<int>(std::count_if(m_Log.begin(), m_Log.end(), [](const SWorldLogLine& line) {
            return line.m_Text.find("LUA Error") != std::string::npos;
        }));
    }
    static void ClearRelations(CCountry& country)
    {
        // The script's number is taken only where the relation is still zero, so a test must clear
        // the values before it runs the set-up again. Entries without a relation are passed over.
        for (int index = 0; index < State().GetCountryCount(); ++index)
            if (CDiplomacyStatus* status = country.GetRelation(index))
                status->SetValue(CFixedPoint());
    }
    static int Spies(const CCountry& country, const CCountry& other)
    {
        // Raw values are in thousandths: a level of two points reads as 2000. Neither this helper
        // nor Relation checks for null, so both need a pair of countries that has the record.
        return country.GetSpyPresence(other.GetTag().GetIndex())->GetLevel().GetRaw();
    }
    static int Relation(const CCountry& country, const CCountry& other)
    {
        return country.GetRelation(other.GetTag().GetIndex())->GetValue().GetRaw();
    }
    // This machine keeps time, and every country runs with a computer opponent.
    void StartComputers()
    {
        // The view is given the session before it becomes the current screen. The countries are
        // handed to the computer last, without the one at index 0.
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_View);
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() != 0)
                State().AITakeOver(country->GetTag(), country->GetTag().GetIndex());
    }

    // The local player plays the country, with production in hand.
    void PlayAs(const CCountry& country, int sliderMode)
    {
        // The session's machine id ties the player to this machine, and the tests then change its
        // settings through GetLocalHumanPlayer.
        CHumanPlayer player("Ann", m_Session->GetMachineId(), false);
        player.SetCountry(country.GetTag());
        player.SetSliderAutomation(sliderMode);
        State().AddHumanPlayer(player);
    }

    std::vector<CCountry*> m_Real;
    CTestScreen m_View;
    std::unique_ptr<CSession> m_Session;
};

TEST_P(CountryScriptCallsWorldTest, StartRelationsTakeTheScriptsNumberClampedAndCountSpies)
{
    CCountry& country = *m_Real[0];
    CCountry& hated = *m_Real[1];
    CCountry& loved = *m_Real[2];
    const std::string hatedTag = hated.GetTag().ToString();
    const std::string lovedTag = loved.GetTag().ToString();
    // The function reads the global answer at the time of each call, so a later Define can change
    // the number for the hated country without defining the function again.
    Define("answer = 0\n"
           "function AI_GenerateNonHistoricalRelation(country, other)\n"
           "  local t = tostring(other)\n"
           "  if t == '" + hatedTag + "' then return answer end\n"
           "  if t == '" + lovedTag + "' then return 500 end\n"
           "  return 0\n"
           "end\n");
    ClearRelations(country);
    country.SetUpStartRelationsByScript();
    // The spies present with a neutral answer are the base. Subtracting them below leaves just
    // what the number -150 adds.
    const int spiesAtZero = Spies(country, hated);

    Define("answer = -150");
    ClearRelations(country);
    country.SetUpStartRelationsByScript();
    // -150 lies within the limits and is stored as -150000, while 500 is cut to 200 and stored as
    // 200000.
    EXPECT_EQ(Relation(country, hated), -150000);
    EXPECT_EQ(Relation(country, loved), 200000);
    EXPECT_TRUE(country.GetRelation(hated.GetTag().GetIndex())->IsChanged());
    // Below -100 and below 0: two points, halved for a minor country.
    EXPECT_EQ(Spies(country, hated) - spiesAtZero, country.IsMajor() ? 2000 : 1000);

    // A value history set stands.
    Define("answer = 80");
    // The relations are not cleared this time. The hated country still stands at -150, so the
    // answer of 80 is not taken.
    country.SetUpStartRelationsByScript();
    EXPECT_EQ(Relation(country, hated), -150000);
    EXPECT_EQ(CountLuaErrors(), 0);
}

TEST_P(CountryScriptCallsWorldTest, ACountrysOwnSpiesCountItselfAndSpiesStayWithinTen)
{
    // The number is far below the lower limit and must end at exactly -200, without wrapping round
    // on its way into the fixed-point value.
    Define("function AI_GenerateNonHistoricalRelation(country, other) return -1000000000000 end");
    for (CCountry* country : m_Real)
    {
        ClearRelations(*country);
        country->SetUpStartRelationsByScript();
        // For a major country 3 and 2 points make 5000. Half of that is 2500, and the bound of
        // 2000 for a minor country lies just under it.
        const int own = Spies(*country, *country);
        // Itself (3) and the number below -100 (2) at least, halved for a minor.
        EXPECT_GE(own, country->IsMajor() ? 5000 : 2000) << country->GetTag().ToString();
        for (CCountry* other : m_Real)
        {
            // The inner loop also meets the country itself, so the limit of ten points and the
            // relation of -200 are checked for its own entry too.
            EXPECT_LE(Spies(*country, *other), 10000);
            EXPECT_EQ(Relation(*country, *other), -200000);
        }
    }
}

TEST_P(CountryScriptCallsWorldTest, AFailingOrWrongRelationScriptCountsAsTwentyFive)
{
    CCountry& country = *m_Real[0];
    CCountry& other = *m_Real[1];
    // The three scripts fail in different ways: one raises an error, one returns text instead of a
    // number, and one never returns. The last can end only if the caller cuts it off; otherwise
    // the test would hang here.
    for (const char* script : {"function AI_GenerateNonHistoricalRelation() error('broken') end",
                               "function AI_GenerateNonHistoricalRelation() return 'friends' end",
                               "function AI_GenerateNonHistoricalRelation() while true do end end"})
    {
        Define(script);
        const int errorsBefore = CountLuaErrors();
        ClearRelations(country);
        country.SetUpStartRelationsByScript();
        // The fallback of 25 is stored as 25000, whichever way the script failed.
        EXPECT_EQ(Relation(country, other), 25000) << script;
        // One report for each call, and the setup went on with the next.
        EXPECT_EQ(CountLuaErrors() - errorsBefore, static_cast<int>(m_Real.size())) << script;
    }
}

TEST_P(CountryScriptCallsWorldTest, LawsRunForEveryCountryAndNoRelationsForTheRebels)
{
    // The counters live in the Lua state, so they record calls that really reached a script and
    // not what the C++ side reports.
    Define("laws = 0 relations = 0\n"
           "function Laws(country) laws = laws + 1 end\n"
           "function AI_GenerateNonHistoricalRelation() relations = relations + 1 return 0 end\n");
    int countries = 0;
    for (CCountry* country : State().GetCountries())
        if (country != nullptr)
        {
            ++countries;
            country->CallLawsScript();
            // The set-up is called just for the countries that should refuse it. The relation
            // count must stay at zero, while the laws script has run for these countries as well.
            if (country->GetTag().IsRebel() || !country->Exists())
                country->SetUpStartRelationsByScript();
        }
    EXPECT_EQ(Global("laws"), std::to_string(countries));
    EXPECT_EQ(Global("relations"), "0");
}

// Each call adds one line of text to calls, so both the number and the order of calls can be read
// back. A production line holds the tag, the mode, whether an AI object was passed, and whether
// the first two shares are not negative. Defining these scripts again also empties the list.
const char* const SLIDER_SCRIPTS = "calls = {}\n"
                                   "function BalanceProductionSliders(ai, country, mode, ll, cg, pr, su, re, up, bonus)\n"
                                   "  calls[#calls + 1] = 'production ' .. tostring(country:GetCountryTag()) .. ' ' .. mode\n"
                                   "    .. ' ' .. tostring(ai ~= nil) .. ' ' .. tostring(ll >= 0 and cg >= 0)\n"
                                   "end\n"
                                   "function BalanceLendLeaseSliders(ai, country, recipients, weights)\n"
                                   "  calls[#calls + 1] = 'lendlease ' .. recipients:GetSize() .. ' '\n"
                                   "    .. tostring(recipients:GetAt(0)) .. ' ' .. tostring(weights:GetAt(0))\n"
                                   "end\n";

TEST_P(CountryScriptCallsWorldTest, SlidersBalanceForComputerCountriesAndLendLeaseOnlyWithEntries)
{
    CCountry& country = *m_Real[0];
    const std::string tag = country.GetTag().ToString();
    Define(SLIDER_SCRIPTS);
    // Entries left from history would bring a lend-lease call of their own and upset the counts
    // below.
    country.GetLendLeaseGiven().clear();

    // No computer opponent has been started yet, so even the production script is not called.
    country.BalanceSlidersByScript();
    EXPECT_EQ(Global("#calls"), "0");

    StartComputers();
    country.BalanceSlidersByScript();
    EXPECT_EQ(Global("#calls"), "1");
    EXPECT_EQ(Global("calls[1]"), "production " + tag + " 0 true true");

    SLendLeaseGiven given;
    given.m_Target = m_Real[1]->GetTag();
    // Raw 250 is a quarter, and the script must see it as 0.25.
    given.m_Share = CFixedPoint::FromRaw(250);
    country.GetLendLeaseGiven().push_back(given);
    country.BalanceSlidersByScript();
    // One call came from the step before. This one adds a production call and then a lend-lease
    // call, which makes three and puts lend-lease last.
    EXPECT_EQ(Global("#calls"), "3");
    EXPECT_EQ(Global("calls[3]"), "lendlease 1 " + m_Real[1]->GetTag().ToString() + " 0.25");
    EXPECT_EQ(CountLuaErrors(), 0);
}

TEST_P(CountryScriptCallsWorldTest, ThePlayersCountryBalancesOnlyAtItsAutomationMode)
{
    CCountry& country = *m_Real[0];
    StartComputers();
    Define(SLIDER_SCRIPTS);
    // With slider automation at 0 the player keeps the sliders, although a computer opponent was
    // started for the country as well.
    PlayAs(country, 0);
    country.BalanceSlidersByScript();
    EXPECT_EQ(Global("#calls"), "0");

    State().GetLocalHumanPlayer().SetSliderAutomation(2);
    // The player's automation mode is handed on to the script, so the recorded line carries 2
    // where a computer country has 0.
    country.BalanceSlidersByScript();
    EXPECT_EQ(Global("calls[1]"), "production " + country.GetTag().ToString() + " 2 true true");

    // Production handed to the computer: the country balances as a computer's.
    State().GetLocalHumanPlayer().SetAutomation(1, 1);
    // Slider automation is still 2 from above, yet the script gets mode 0: production handed over
    // takes precedence over the slider mode.
    country.BalanceSlidersByScript();
    EXPECT_EQ(Global("calls[2]"), "production " + country.GetTag().ToString() + " 0 true true");
}

TEST_P(CountryScriptCallsWorldTest, AFailedProductionCallEndsTheBalancingOnly)
{
    CCountry& country = *m_Real[0];
    StartComputers();
    Define(SLIDER_SCRIPTS);
    // Only the production function is replaced. The lend-lease recorder and the calls list remain,
    // so a lend-lease call made after the error would show in the count.
    Define("function BalanceProductionSliders() error('no sliders today') end");
    SLendLeaseGiven given;
    given.m_Target = m_Real[1]->GetTag();
    // Without this entry there would be no lend-lease call in any case, and the count of zero
    // would prove nothing.
    country.GetLendLeaseGiven().push_back(given);
    country.BalanceSlidersByScript();
    EXPECT_EQ(Global("#calls"), "0");
    EXPECT_EQ(CountLuaErrors(), 1);

    // The next country still balances.
    Define(SLIDER_SCRIPTS);
    m_Real[1]->BalanceSlidersByScript();
    EXPECT_EQ(Global("#calls"), "1");
}

TEST_P(CountryScriptCallsWorldTest, TradeStepsDrawFromTheCountrysStreamInAnyOrder)
{
    StartComputers();
    State().SetGameRunning(true);
    // Each country gets its own string, with P for a proposal and E for an evaluation in the order
    // they came. That makes the sequence comparable, not just the number of calls.
    Define("trades = {}\n"
           "function ProposeTrades(ai, tag) trades[tostring(tag)] = (trades[tostring(tag)] or '') .. 'P' end\n"
           "function EvalutateExistingTrades(ai, tag) trades[tostring(tag)] = (trades[tostring(tag)] or '') .. 'E' end\n");
    const auto run = [this](bool reverse) {
        Define("trades = {}");
        std::vector<CCountry*> order = m_Real;
        if (reverse)
            std::reverse(order.begin(), order.end());
        CPassOutbox outbox;
        // There is one slot for each country. A slot follows the place in the order, so in the
        // reversed run a country writes to a different slot, and the result must not depend on
        // that.
        outbox.Reset(order.size());
        const COrvDate start = State().GetDate();
        // One step of each country an hour, as the hourly slices give them.
        for (int hour = 0; hour < 12; ++hour)
        {
            COrvDate now = start;
            now.AddHours(hour);
            State().SetDate(now);
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i]->CallTradeScripts(outbox, static_cast<unsigned>(i));
        }
        // The date goes back to the start so that the second run passes through the same twelve
        // hours as the first.
        State().SetDate(start);
        outbox.Flush();
        std::map<std::string, std::string> result;
        for (CCountry* country : m_Real)
            result[country->GetTag().ToString()] =
                Global(("trades['" + country->GetTag().ToString() + "']").c_str());
        return result;
    };
    const std::map<std::string, std::string> forward = run(false);
    // The maps are keyed by tag, so the order in which the countries were stepped does not show in
    // them. A difference would mean that one country's steps had changed another's draws.
    EXPECT_EQ(run(true), forward);
    // Two runs without any call would also compare equal, so at least one country must have
    // reached a script.
    bool anyCall = false;
    for (const auto& entry : forward)
        anyCall = anyCall || entry.second != "nil";
    EXPECT_TRUE(anyCall);

    State().SetGameRunning(false);
    Define("trades = {}");
    CPassOutbox outbox;
    outbox.Reset(1);
    for (int round = 0; round < 12; ++round)
        m_Real[0]->CallTradeScripts(outbox, 0);
    // In Lua, next on an empty table gives nil, which shows that no country has an entry while the
    // game is stopped.
    EXPECT_EQ(Global("next(trades)"), "nil");
}

TEST_P(CountryScriptCallsWorldTest, ThePlayersCountryTradesByScriptOnlyWhenHandedOver)
{
    CCountry& country = *m_Real[0];
    StartComputers();
    State().SetGameRunning(true);
    State().SetLocalTag(country.GetTag());
    PlayAs(country, 0);
    Define("trades = 0\n"
           "function ProposeTrades() trades = trades + 1 end\n"
           "function EvalutateExistingTrades() trades = trades + 1 end\n");
    // Counts the script calls over 48 hourly steps and restores the date, so that the three runs
    // cover the same hours. The checks ask only for zero or not zero, not for a fixed number of
    // calls.
    const auto run = [&country] {
        Define("trades = 0");
        CPassOutbox outbox;
        outbox.Reset(1);
        const COrvDate start = State().GetDate();
        for (int hour = 0; hour < 48; ++hour)
        {
            COrvDate now = start;
            now.AddHours(hour);
            State().SetDate(now);
            country.CallTradeScripts(outbox, 0);
        }
        State().SetDate(start);
        return Global("trades");
    };
    EXPECT_EQ(run(), "0");
    State().GetLocalHumanPlayer().SetTradeAutomation(true);
    EXPECT_NE(run(), "0");
    // The first switch is turned off again, so the last run can succeed only through
    // SetAutomation.
    State().GetLocalHumanPlayer().SetTradeAutomation(false);
    State().GetLocalHumanPlayer().SetAutomation(0, 1);
    EXPECT_NE(run(), "0");
}

// Taking up a new game runs the first relations and spies for every country
// and puts every country's units in the order of their identities.
TEST_P(CountryScriptCallsWorldTest, ANewGameTakenUpStartsWithTheScriptsRelationsAndSortedUnits)
{
    // The country is there to ask in every call.
    Define("function AI_GenerateNonHistoricalRelation(country, other)\n"
           "  if tostring(country:GetCountryTag()) == '' then return 0 end\n"
           "  return -120\n"
           "end\n");
    CCountry& country = *m_Real[0];
    CCountry& other = *m_Real[1];
    // A relation that is not zero would keep its value, and the script's -120 would not be taken.
    ClearRelations(country);
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        country.GetUnits().Add(std::move(unit));
    }
    // The order is turned round before the game is entered, so the units cannot pass the check
    // below merely because they were added with rising ids.
    std::vector<CID> reversed = country.GetUnits().GetOrder();
    std::reverse(reversed.begin(), reversed.end());
    country.GetUnits().Reorder(reversed);

    // Neither the relation set-up nor the sorting is called directly here; entering the game has
    // to run both.
    State().EnterGame();
    // The start-up day that entering runs lets the relation drift one day's step.
    EXPECT_NEAR(Relation(country, other), -120000, 100);
    // Below -100 and below 0, and itself for its own presence.
    const int half = country.IsMajor() ? 1 : 2;
    EXPECT_GE(Spies(country, other), 2000 / half);
    EXPECT_GE(Spies(country, country), 5000 / half);
    for (const CCountry* each : m_Real)
    {
        const std::vector<CID> order = each->GetUnits().GetOrder();
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [](const CID& a, const CID& b) {
            return a.GetId() < b.GetId() || (a.GetId() == b.GetId() && a.GetType() < b.GetType());
        })) << each->GetTag().ToString();
    }
    // The script calls a method on the country it is given. A missing country would raise an error
    // and be counted here.
    EXPECT_EQ(CountLuaErrors(), 0);
}

TEST_P(CountryScriptCallsWorldTest, UnitsSortByIdThenType)
{
    CCountry& country = *m_Real[0];
    for (int i = 0; i < 4; ++i)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        country.GetUnits().Add(std::move(unit));
    }
    // The id decides before the type: id 5 of type 9 before id 6 of type 1.
    for (const CID id : {CID(1, 6), CID(9, 5)})
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(id);
        unit->SetOwner(country.GetTag());
        country.GetUnits().Add(std::move(unit));
    }
    std::vector<CID> order = country.GetUnits().GetOrder();
    std::reverse(order.begin(), order.end());
    country.GetUnits().Reorder(order);
    country.SortUnits();
    const std::vector<CID> sorted = country.GetUnits().GetOrder();
    // Sorting must not lose or add a unit. The test stops here if it does, since the order of a
    // different set would say nothing.
    ASSERT_EQ(sorted.size(), order.size());
    for (std::size_t i = 1; i < sorted.size(); ++i)
    {
        // Neighbours are compared by id, and by type only where the ids are equal.
        const bool ascending = sorted[i - 1].GetId() < sorted[i].GetId() ||
                               (sorted[i - 1].GetId() == sorted[i].GetId() && sorted[i - 1].GetType() <= sorted[i].GetType());
        EXPECT_TRUE(ascending) << i;
    }
    const auto position = [&sorted](const CID& id) { return std::find(sorted.begin(), sorted.end(), id) - sorted.begin(); };
    EXPECT_LT(position(CID(9, 5)), position(CID(1, 6)));
}

TEST_P(CountryScriptCallsWorldTest, BalanceWindowsAverageOnlyAWidenedRange)
{
    CCountry& country = *m_Real[0];
    // Closes the window that is open after the set-up, so the days tracked below start from the
    // reset extremes.
    country.AverageDailyBalances();
    // The same balance every day of the window: the high is not above the low.
    for (int day = 0; day < 5; ++day)
        country.TrackDailyBalanceExtremes();
    const int flat = country.GetSupplyBalance().m_Maximum;
    EXPECT_EQ(country.GetSupplyBalance().m_Minimum, flat);
    country.AverageDailyBalances();
    // The high and the low are both equal to flat, so no average is taken and it stays 0, whatever
    // the balance itself is.
    EXPECT_EQ(country.GetSupplyBalance().m_Average, 0);
    EXPECT_EQ(country.GetMoneyBalance().m_Average, 0);
    // Closing the window also resets it, even when no average was taken. The extremes start at
    // opposite ends, so the first balance tracked becomes both the minimum and the maximum.
    EXPECT_EQ(country.GetSupplyBalance().m_Minimum, SBalanceStatistics::START_MINIMUM);
    EXPECT_EQ(country.GetSupplyBalance().m_Maximum, -SBalanceStatistics::START_MINIMUM);
}

// The tests take the world size as their parameter, and with this single value each of them runs
// once, on the tiny world.
INSTANTIATE_TEST_SUITE_P(Tiny, CountryScriptCallsWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
