// Loads of a generated world's game: a load that fails leaves the game as it
// stood (its history database and the way it is to be taken up included), a
// scenario game loads as one with its resource lists, and a unit counter
// edited below the units read stays above them.

#include "area_world_fixture.h"

#include "gamestate/new_game.h"
#include "maths/mersenne_twister.h"
#include "rules/scenario.h"
#include "rules/strategic_resource.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
class LoadWorldTest : public OwnerAreaWorldTest
{
protected:
    // A new game with the countries' starting forces, not yet taken up.
    static void NewGame(CScenario* scenario)
    {
        StartGameState();
        SetRandomSeed(31);
        SetRandomCount(0);
        EXPECT_TRUE(StartNewGame(scenario));
        State().RefreshChecksums();
    }

    static void RunHours(int hours)
    {
        for (int hour = 0; hour < hours; ++hour)
            State().HourlyTick(State().GetChecksums());
    }

    static bool Load(const std::string& text, std::string& error)
    {
        return State().LoadSavedGameBytes(std::vector<std::uint8_t>(text.begin(), text.end()), "edited", error);
    }

    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }

    // What the game reads of the history database: its containers, the
    // leaders it owns, the wars still to come and the scenario applied.
    static std::vector<const void*> HistoryFacts()
    {
        const CHistoryDataBase& history = CHistoryDataBase::GetInstance();
        std::vector<const void*> facts = {&history, history.GetAppliedScenario()};
        for (int id = 0; id < static_cast<int>(State().GetProvinces().size()); ++id)
            facts.push_back(history.GetProvinceHistory(id));
        for (int index = 0; index < State().GetCountryCount(); ++index)
            facts.push_back(history.GetCountryHistory(index));
        for (const auto* wars : {&history.GetActiveWars(), &history.GetInactiveWars()})
            for (const auto& war : *wars)
                facts.push_back(war.get());
        facts.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(history.GetLeaderCount())));
        return facts;
    }
};

using LoadTinyWorldTest = LoadWorldTest;
} // namespace

// A load that fails, on a new game before it is taken up and on a game that
// has run for a day, leaves the game as it stood: its save, the history
// database it was made from, whether it is new or loaded, and the clock.
TEST_P(LoadTinyWorldTest, AFailedLoadLeavesTheGameAsItStood)
{
    for (const bool running : {false, true})
    {
        NewGame(nullptr);
        if (running)
        {
            State().EnterGame();
            RunHours(24);
            State().SetSpeed(2);
        }
        const std::string before = Save();
        const std::vector<const void*> history = HistoryFacts();
        ASSERT_GT(history.size(), 2u + State().GetProvinces().size());
        std::string error;
        // Cut short in its countries: read far enough to have changed much.
        EXPECT_FALSE(Load(before.substr(0, before.size() * 2 / 3), error)) << running;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(Save() == before) << running;
        EXPECT_EQ(HistoryFacts(), history) << running;
        EXPECT_EQ(State().IsNewGame(), !running);
        EXPECT_FALSE(State().IsLoadedGame()) << running;
        EXPECT_FALSE(State().IsLoading()) << running;
        EXPECT_EQ(State().GetSpeed(), running ? 2 : 0);
    }
}

// The scenario named by the save is put in play with its provinces, and the
// strategic resource lists are built from the provinces read, before the
// game is taken up.
TEST_P(LoadTinyWorldTest, AScenarioGameLoadsAsOneWithItsResourceLists)
{
    ASSERT_GT(LoadScenarios(), 0);
    CScenario* scenario = nullptr;
    for (CScenario* candidate : CScenarioList::GetInstance().GetScenarios())
        if (scenario == nullptr && !candidate->GetProvinces().empty())
            scenario = candidate;
    ASSERT_NE(scenario, nullptr);
    ASSERT_GE(scenario->GetProvinces().size(), 2u);
    const auto listedProvince = [scenario](std::size_t n) { return scenario->GetProvinces()[n]; };
    NewGame(scenario);
    // Two provinces hold the first resource, whatever the history gave.
    const std::vector<CStrategicResource*>& resources = CStrategicResourceDataBase::GetInstance().GetEntries();
    ASSERT_GT(resources.size(), 1u);
    for (const int id : {listedProvince(0), listedProvince(1)})
        State().GetProvince(id)->SetStrategicResource(*resources[1]);
    State().EnterGame();
    RunHours(2);
    const std::string saved = Save();

    StartGameState();
    State().SetScenario(nullptr);
    std::string error;
    ASSERT_TRUE(Load(saved, error)) << error;
    EXPECT_EQ(State().GetScenario(), scenario);
    const std::vector<int>& listed = scenario->GetProvinces();
    int outside = 0;
    for (const CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr)
        {
            const bool inPlay =
                std::find(listed.begin(), listed.end(), province->GetProvinceID()) != listed.end();
            EXPECT_EQ(province->GetTemplate()->IsInPlay(), inPlay) << province->GetProvinceID();
            outside += inPlay ? 0 : 1;
        }
    EXPECT_GT(outside, 0);

    const CStrategicResourceAccess& access = State().GetStrategicResourceAccess();
    ASSERT_EQ(access.GetResourceCount(), CStrategicResourceDataBase::GetInstance().GetCount());
    int listedResources = 0;
    for (int resource = 1; resource < access.GetResourceCount(); ++resource)
    {
        std::vector<CProvince*> holding;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetStrategicResource().IsValid() &&
                province->GetStrategicResource().GetIndex() == resource)
                holding.push_back(province);
        EXPECT_EQ(access.GetResourceProvinces(resource), holding) << resource;
        listedResources += static_cast<int>(holding.size());
    }
    EXPECT_GT(listedResources, 0);
    EXPECT_TRUE(Save() == saved);
}

// A unit counter below the identities of the units read before it is raised
// above them, so that no new unit takes an identity in use.
TEST_P(LoadTinyWorldTest, AUnitCounterBelowTheUnitsReadStaysAboveThem)
{
    NewGame(nullptr);
    State().EnterGame();
    std::uint32_t highest = 0;
    for (CCountry* country : Countries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            highest = std::max(highest, unit->GetId().GetId());
    ASSERT_GT(highest, 2u);
    std::string error;
    ASSERT_TRUE(Load(Save() + "unit = 2\n", error)) << error;
    EXPECT_GT(CUnit::GetCounter(), static_cast<std::int32_t>(highest));
    EXPECT_GT(CUnit::TakeNewId().GetId(), highest);
}

INSTANTIATE_TEST_SUITE_P(Tiny, LoadTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
