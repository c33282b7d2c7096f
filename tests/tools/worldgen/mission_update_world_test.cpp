// A country's daily mission step on a generated world: the draw, the
// completion a day later, the failure, the countries that never take a
// mission, the five years a cancelled mission stays out of the draw (also
// in a loaded game), the saved cancellation, and the pride of the fleet.

#include "decision_world_fixture.h"
#include "gamestate/simulation_steps.h"
#include "messagehandler/message_type_names.h"
#include "script/active_mission.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using EOutcome = CCountry::EMissionOutcome;

// Counts the strategy recomputations the mission step asks for.
class CStrategyCounter : public CSimulationSteps
{
public:
    // The override counts and does nothing else, so while it is installed no strategy is
    // recomputed and the count is that of the requests.
    void RecalculateStrategy(CCountry&) override { ++m_Count; }
    int m_Count = 0;
};

// The mission database is one shared instance, so a test that swaps in its own missions changes
// them for all code that asks for the instance. Install makes the swap and TearDown undoes it.
class MissionUpdateTinyWorldTest : public DecisionWorldTest
{
protected:
    void TearDown() override
    {
        // The test's database is dropped first, so that the load on the next line fills a new
        // instance and not the one with the test's missions. Both come before the base class takes
        // the world down.
        CMissionDataBase::SetInstance(nullptr);
        CMissionDataBase::GetInstance().LoadMissions();
        DecisionWorldTest::TearDown();
    }
    // The game's missions become those of the text.
    void Install(const std::string& text)
    {
        // The loader takes a path and not a string, so the text goes through a user file. Each
        // Install overwrites the one before.
        WriteUserFile("mission_tests/update.txt", text);
        auto database = std::make_unique<CMissionDataBase>();
        // A failed load ends Install before the swap, and the missions installed earlier stay in
        // place.
        ASSERT_TRUE(database->LoadMissionFile("mission_tests/update.txt"));
        // The release hands the database over to the instance; the test keeps no pointer that
        // would delete it a second time.
        CMissionDataBase::SetInstance(database.release());
    }
    static CFixedPoint Variable(CCountry& country, const char* name)
    {
        return country.GetVariables().GetVariable(name);
    }
    static void SetDateHours(std::int64_t hours)
    {
        State().SetDate(COrvDate::FromHours(static_cast<std::int32_t>(hours)));
    }
};

// Each case has a database of one mission, so the random draw can have one result. The first
// update draws, the second judges the mission, and a third draws again if it ended.
TEST_P(MissionUpdateTinyWorldTest, DrawnOneDayCompletedOrFailedTheNextAndNoneLeftThatDay)
{
    CCountry& country = *Existing().front();
    CStrategyCounter counter;
    CSimulationSteps& previous = GetSimulationSteps();
    // The earlier steps are kept above so that they can be put back after the cases; the counter
    // is a local of this test.
    SetSimulationSteps(&counter);
    const struct
    {
        const char* name;
        const char* missions;
        // "second" is the outcome of the second update. "done" is the raw value of the variable in
        // thousandths, so an effect that ran once with value = 1 leaves 1000.
        EOutcome second;
        int done;
    } cases[] = {
        // An empty success block completes the day after the draw; the effect runs then.
        {"empty success", "quick = { effect = { change_variable = { which = done value = 1 } } }", EOutcome::COMPLETED,
         1000},
        // Success and abort on the same day: completed.
        {"both hold", "both = { abort = { always = yes } effect = { change_variable = { which = done value = 1 } } }",
         EOutcome::COMPLETED, 1000},
        {"aborted", "doomed = { success = { always = no } abort = { always = yes } effect = { change_variable = { which = done value = 1 } } }",
         EOutcome::FAILED, 0},
        {"running", "pending = { success = { always = no } }", EOutcome::NONE, 0},
    };
    for (const auto& c : cases)
    {
        Install(c.missions);
        // Each case ends with a mission drawn or still running. Clearing the mission, the variable
        // and the count keeps one case from deciding the next.
        country.GetActiveMission() = CActiveMission();
        country.GetVariables().SetVariable("done", CFixedPoint());
        counter.m_Count = 0;
        EXPECT_EQ(country.UpdateMissions(), EOutcome::DRAWN) << c.name;
        ASSERT_TRUE(country.GetActiveMission().IsOrdinary()) << c.name;
        // The name is copied now, because the next update may end the mission and the country
        // would then hold another one.
        const std::string drawn = country.GetActiveMission().GetMission().GetName();
        EXPECT_EQ(Variable(country, "done").GetRaw(), 0) << c.name;
        EXPECT_EQ(country.UpdateMissions(), c.second) << c.name;
        EXPECT_EQ(Variable(country, "done").GetRaw(), c.done) << c.name;
        // A mission neither completed nor failed stays, and the single recomputation counted is
        // that of its draw.
        if (c.second == EOutcome::NONE)
        {
            EXPECT_TRUE(country.GetActiveMission().IsOrdinary()) << c.name;
            EXPECT_EQ(counter.m_Count, 1) << c.name;
            continue;
        }
        // The update that ends a mission does not draw a new one as well; the country is left
        // without one until the next update. The end asks for a second recomputation, and a failed
        // mission is recorded as the last one just as a completed one is.
        EXPECT_FALSE(country.GetActiveMission().IsOrdinary()) << c.name;
        EXPECT_EQ(country.GetLastMission(), drawn) << c.name;
        EXPECT_EQ(counter.m_Count, 2) << c.name;
        // A mission that ended may be drawn again at once.
        EXPECT_EQ(country.UpdateMissions(), EOutcome::DRAWN) << c.name;
        EXPECT_EQ(country.GetActiveMission().GetMission().GetName(), drawn) << c.name;
    }
    SetSimulationSteps(&previous);

    // Nothing allowed: no mission, no strategy recomputation.
    Install("never = { allow = { always = no } }");
    // The last case left its mission running. Starting from none makes the outcome below that of
    // the draw alone.
    country.GetActiveMission() = CActiveMission();
    EXPECT_EQ(country.UpdateMissions(), EOutcome::NONE);
    EXPECT_FALSE(country.GetActiveMission().IsOrdinary());
}

// The mission has no condition, so a country that gets none was refused for what it is and not by
// the mission's "allow".
TEST_P(MissionUpdateTinyWorldTest, LandlessAndRebelCountriesNeverTakeMissionsAndTheDayDrawsForTheRest)
{
    Install("quick = { }");
    int skipped = 0;
    for (CCountry* country : State().GetCountries())
    {
        // The list of countries may hold null entries, and index 0 is the tag that stands for no
        // country.
        if (country == nullptr || country->GetTag().GetIndex() == 0)
            continue;
        // The mission is cleared before the filter, so the countries that may take one also start
        // the daily update below without one.
        country->GetActiveMission() = CActiveMission();
        if (country->Exists() && !country->GetTag().IsRebel())
            continue;
        ++skipped;
        EXPECT_EQ(country->UpdateMissions(), EOutcome::NONE) << country->GetTag().GetLetters();
        EXPECT_FALSE(country->GetActiveMission().IsOrdinary()) << country->GetTag().GetLetters();
    }
    // Without a landless or rebel country in the world the loop would have checked nothing and
    // still passed.
    EXPECT_GT(skipped, 0);

    // The daily update draws for every country that may take a mission.
    for (int hour = 0; hour < 24; ++hour)
        State().HourlyTick(State().GetChecksums());
    // Twenty-four hourly ticks hold one change of day at whatever hour they start. These countries
    // have thus drawn but not yet had the second step, which would complete the mission and leave
    // them with none.
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().GetIndex() != 0)
            EXPECT_EQ(country->GetActiveMission().IsOrdinary(), country->Exists() && !country->GetTag().IsRebel())
                << country->GetTag().GetLetters();
}

TEST_P(MissionUpdateTinyWorldTest, MessagesByOutcomeAndLocalPlayer)
{
    const struct
    {
        EOutcome outcome;
        bool local;
        // A null type stands for no message: another country's failure or draw is not announced,
        // while its completion is.
        const char* type;
    } cases[] = {
        {EOutcome::COMPLETED, true, MESSAGE_MISSIONDONEUS}, {EOutcome::COMPLETED, false, MESSAGE_MISSIONDONEOTHER},
        {EOutcome::FAILED, true, MESSAGE_MISSIONFAILEDUS},  {EOutcome::FAILED, false, nullptr},
        {EOutcome::DRAWN, true, MESSAGE_NEWMISSIONUS},      {EOutcome::DRAWN, false, nullptr},
        {EOutcome::NONE, true, nullptr},
    };
    for (const auto& c : cases)
    {
        const char* type = CCountry::GetMissionMessageType(c.outcome, c.local);
        // A null on either side becomes the word "none", so that two missing types compare equal
        // and a mismatch prints readably.
        EXPECT_STREQ(type != nullptr ? type : "none", c.type != nullptr ? c.type : "none")
            << static_cast<int>(c.outcome) << " " << c.local;
    }
    // The local player's country hears of each step without a fault.
    CCountry& country = *Existing().front();
    // With the local tag set, the two updates below take the path of the local player's own
    // messages. A fault there would show as a line in the data errors.
    State().SetLocalTag(country.GetTag());
    Install("quick = { } doomed = { allow = { always = no } }");
    country.GetActiveMission() = CActiveMission();
    EXPECT_EQ(country.UpdateMissions(), EOutcome::DRAWN);
    EXPECT_EQ(country.UpdateMissions(), EOutcome::COMPLETED);
    const std::vector<std::string> errors = DataErrorLines();
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Five years are 5 x 365 x 24 = 43800 hours from the cancellation, with no leap days.
TEST_P(MissionUpdateTinyWorldTest, ACancelledMissionStaysOutOfTheDrawForFiveYears)
{
    CCountry& country = *Existing().front();
    const CCountryTag tag = country.GetTag();
    const std::int64_t start = State().GetDate().GetHours();
    Install("solo = { }");
    // The first argument names a mission to leave out of the draw; an empty one leaves out none.
    country.GetActiveMission().Start("", tag);
    ASSERT_TRUE(country.GetActiveMission().IsOrdinary());
    // Cancelling clears the mission and records three things: the last mission, the last cancelled
    // one and the date. The draw needs the last two to keep the mission out.
    country.CancelMission();
    EXPECT_FALSE(country.GetActiveMission().IsOrdinary());
    EXPECT_EQ(country.GetLastMission(), "solo");
    EXPECT_EQ(country.GetLastCancelledMission(), "solo");
    EXPECT_EQ(country.GetLastMissionCancel().GetHours(), start);

    // The limit belongs to the free side: after 43799 hours the mission is still kept out, after
    // 43800 it is drawn.
    const struct
    {
        std::int64_t after;
        EOutcome outcome;
    } cases[] = {{0, EOutcome::NONE}, {43799, EOutcome::NONE}, {43800, EOutcome::DRAWN}, {43801, EOutcome::DRAWN}};
    for (const auto& c : cases)
    {
        SetDateHours(start + c.after);
        // The later cases draw a mission, and a country that already holds one would judge it and
        // not draw.
        country.GetActiveMission() = CActiveMission();
        EXPECT_EQ(country.UpdateMissions(), c.outcome) << c.after;
    }
    // Meanwhile another mission is drawn.
    Install("solo = { } other = { }");
    // The clock goes back to one hour after the cancellation. The draws above did not erase the
    // record, so "solo" is out again and "other" is the one candidate, whatever the random draw.
    SetDateHours(start + 1);
    country.GetActiveMission() = CActiveMission();
    EXPECT_EQ(country.UpdateMissions(), EOutcome::DRAWN);
    EXPECT_EQ(country.GetActiveMission().GetMission().GetName(), "other");

    // Cancelling without a mission records the null mission and the date.
    SetDateHours(start + 5);
    country.GetActiveMission() = CActiveMission();
    country.CancelMission();
    // One cancellation is remembered at a time: the null mission takes the place of "solo" in the
    // record.
    EXPECT_EQ(country.GetLastCancelledMission(), CNullMission::NAME);
    EXPECT_EQ(country.GetLastMissionCancel().GetHours(), start + 5);
    SetDateHours(start);
}

TEST_P(MissionUpdateTinyWorldTest, ASavedCancellationRoundTripsAndStillExcludesItsMission)
{
    CCountry& country = *Existing().front();
    // After each load the country is fetched again by this index and not through the reference
    // above.
    const int index = country.GetTag().GetIndex();
    Install("solo = { }");
    // Without a cancellation the key is not written.
    const std::vector<std::uint8_t> plain = State().WriteSavedGame(false);
    EXPECT_EQ(std::string(plain.begin(), plain.end()).find("last_cancelled_mission"), std::string::npos);

    country.GetActiveMission().Start("", country.GetTag());
    country.CancelMission();
    const COrvDate cancelled = country.GetLastMissionCancel();
    for (const bool binary : {false, true})
    {
        // The first pass saves and loads text, the second binary. The second saves the state that
        // the first has loaded, so by its end the record has gone through both forms.
        const std::vector<std::uint8_t> saved = State().WriteSavedGame(binary);
        if (!binary)
            EXPECT_NE(std::string(saved.begin(), saved.end()).find("last_cancelled_mission=\"solo\""),
                      std::string::npos);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(saved, "cancelled.sav", error)) << error;
        // Writing the loaded state again must give the same bytes, which also catches a value that
        // is read but not kept.
        EXPECT_EQ(State().WriteSavedGame(binary), saved) << binary;
        CCountry& loaded = *State().GetCountry(index);
        EXPECT_EQ(loaded.GetLastCancelledMission(), "solo");
        EXPECT_EQ(loaded.GetLastMission(), "solo");
        EXPECT_EQ(loaded.GetLastMissionCancel(), cancelled);
        // The date has not moved, so the only mission is still kept out. The update draws nothing
        // and the next pass starts from an equal record.
        EXPECT_EQ(loaded.UpdateMissions(), EOutcome::NONE) << binary;
        EXPECT_FALSE(loaded.GetActiveMission().IsOrdinary()) << binary;
    }

    // The hash covers the cancelled name: a cancellation of no mission on
    // the same day draws nothing and changes only the names.
    CCountry& loaded = *State().GetCountry(index);
    const std::uint64_t hash = State().GetStateHash();
    loaded.CancelMission();
    EXPECT_EQ(loaded.GetLastCancelledMission(), CNullMission::NAME);
    EXPECT_NE(State().GetStateHash(), hash);
}

// Missions read again (or replaced) leave no country holding a deleted one:
// an active mission, and a copy of it, find theirs again by name, or hold
// the null mission when the new missions have none of that name.
TEST_P(MissionUpdateTinyWorldTest, AHeldMissionOutlivesTheMissionsBeingReplaced)
{
    CCountry& country = *Existing().front();
    Install("solo = { }");
    country.GetActiveMission().Start("", country.GetTag());
    ASSERT_EQ(country.GetActiveMission().GetMission().GetName(), "solo");
    // The copy belongs to no country, so it can follow the new missions only by what it holds
    // itself.
    const CActiveMission copy = country.GetActiveMission();

    // "other" comes first this time, which moves "solo" to another place: a lookup by position
    // would find the wrong mission.
    Install("other = { } solo = { }");
    EXPECT_EQ(&country.GetActiveMission().GetMission(), CMissionDataBase::GetInstance().FindMission("solo"));
    EXPECT_EQ(&copy.GetMission(), CMissionDataBase::GetInstance().FindMission("solo"));
    EXPECT_TRUE(country.GetActiveMission().IsOrdinary());

    Install("other = { }");
    EXPECT_FALSE(country.GetActiveMission().IsOrdinary());
    EXPECT_FALSE(copy.IsOrdinary());
    // Read again with the mission back, it is found once more; the save
    // writes the mission held now.
    Install("solo = { }");
    // The name must therefore be kept while the null mission stands in for it, or the return of
    // the mission could not be noticed.
    EXPECT_TRUE(country.GetActiveMission().IsOrdinary());
    const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
    EXPECT_NE(std::string(saved.begin(), saved.end()).find("type=\"solo\""), std::string::npos);
}

TEST_P(MissionUpdateTinyWorldTest, PrideOfTheFleetAndItsRedesignationDissent)
{
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    const CSubUnitDefinition* small = types.FindByName("destroyer");
    const CSubUnitDefinition* large = types.FindByName("battleship");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // The table below calls one type the larger. This holds the test to data in which that is true
    // of the hulls.
    ASSERT_LT(small->GetStatistic(STAT_HULL).GetRaw(), large->GetStatistic(STAT_HULL).GetRaw());
    // The definition and the upgrade levels are set before the statistics are recomputed, since
    // the hull compared later is read from them. Ships of one type differ here by their levels
    // alone.
    const auto ship = [](const CSubUnitDefinition& type, int levels) {
        auto made = std::make_unique<CShip>();
        made->SetDefinition(type);
        made->GetUpgrades().push_back({nullptr, levels, CFixedPoint()});
        made->RecalculateStats(true);
        return made;
    };
    const std::int64_t base =
        CDefines::GetInstance().Get(EMilitaryDefine::PRIDE_BASE_REDESIGNATION_DISSENT).GetRaw();
    // With a base of 0 each expected dissent would be 0, and the cases could not be told apart.
    ASSERT_GT(base, 0);
    const struct
    {
        const char* name;
        const CSubUnitDefinition* current;
        int currentLevels;
        const CSubUnitDefinition* chosen;
        int chosenLevels;
        // Being n levels ahead divides the base by 1 + n, and a larger hull halves it; a worse
        // ship costs the plain base and no more. From a base of 1000, two levels ahead and larger
        // gives 1000 x 1000 / 3000 = 333, then 333 x 1000 / 2000 = 166.
        std::int64_t dissent;
    } cases[] = {
        {"two levels ahead and larger", small, 1, large, 3, base * 1000 / 3000 * 1000 / 2000},
        {"behind and smaller", large, 3, small, 1, base},
        {"one level ahead, same hull", small, 0, small, 1, base * 1000 / 2000},
        {"larger only", small, 2, large, 2, base * 1000 / 2000},
        {"alike", large, 0, large, 0, base},
    };
    for (const auto& c : cases)
    {
        const auto current = ship(*c.current, c.currentLevels);
        const auto chosen = ship(*c.chosen, c.chosenLevels);
        EXPECT_EQ(CCountry::CalcPrideRedesignationDissent(current.get(), chosen.get()).GetRaw(), c.dissent) << c.name;
        EXPECT_EQ(CCountry::CalcPrideRedesignationDissent(nullptr, chosen.get()).GetRaw(), 0) << c.name;
        EXPECT_EQ(CCountry::CalcPrideRedesignationDissent(current.get(), nullptr).GetRaw(), 0) << c.name;
    }

    // A country's ships in unit order: the first pride costs nothing, a second
    // takes the mark and costs its dissent.
    CCountry* navy = nullptr;
    std::vector<CSubUnit*> ships;
    for (CCountry* country : Existing())
    {
        // Ships of a country already passed over must not count towards the two that are needed.
        ships.clear();
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (unit->IsNaval())
                for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
                    ships.push_back(sub.get());
        if (ships.size() >= 2)
        {
            navy = country;
            break;
        }
    }
    ASSERT_NE(navy, nullptr);
    // The world may come with a pride already marked, which would make the first designation a
    // redesignation with a cost.
    for (CSubUnit* each : ships)
        each->SetPride(false);
    EXPECT_EQ(navy->FindPrideOfTheFleet(), nullptr);
    navy->SetDissent(CFixedPoint());
    // The first pride is the last ship in unit order and the second is the first one, so a search
    // that merely returned the first ship would fail. Two ships at least make them different
    // objects.
    CSubUnit& first = *ships.back();
    CSubUnit& second = *ships.front();
    navy->MakePrideOfTheFleet(first);
    EXPECT_EQ(navy->FindPrideOfTheFleet(), &first);
    EXPECT_EQ(navy->GetDissent().GetRaw(), 0);
    const CFixedPoint cost = CCountry::CalcPrideRedesignationDissent(&first, &second);
    navy->MakePrideOfTheFleet(second);
    // The new pride stands before the old one in unit order, so finding it would not show that the
    // old mark was removed. That is checked apart.
    EXPECT_FALSE(first.IsPride());
    EXPECT_EQ(navy->FindPrideOfTheFleet(), &second);
    // The dissent was set to 0 above, so it now equals the cost of this one change.
    EXPECT_EQ(navy->GetDissent(), cost);
    // Marking the pride again changes nothing.
    navy->MakePrideOfTheFleet(second);
    EXPECT_EQ(navy->GetDissent(), cost);
}

INSTANTIATE_TEST_SUITE_P(Tiny, MissionUpdateTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
