// The saved game's own keys: identity entries on the machines of slots 0
// and 1, the local player's automation in single-player and multiplayer
// games, the counters, and the random generator's seed and draw count.

#include "gamestate/current_game_state.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/history_database.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "institutions/leader.h"
#include "map/building.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/scenario.h"
#include "source/institutions/institutions_fixture.h"
#include "support/local_session.h"
#include "support/temp_folder.h"
#include "support/test_screen.h"
#include "units/unit.h"
#include "valkenrathlib/net/probe_command.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
class SavedGameTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } }\n"));
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
    }
    void TearDown() override
    {
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        CCurrentGameState::SetInstance(nullptr);
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CInstitutionsTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    // This machine in a session of its own, with a human player of its id.
    void StartSession(int machine)
    {
        m_Session = MakeLocalSession();
        m_Session->SetMachineId(machine);
        m_View.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_View);
        State().AddHumanPlayer(CHumanPlayer("Anna", machine, false));
        CIdRegistry::GetInstance().SetMachineId(0, static_cast<std::uint16_t>(machine));
    }

    bool Load(const std::string& text)
    {
        std::string error;
        return State().ReadSavedGame(*Reader(text), error);
    }

    CTestScreen m_View;
    std::unique_ptr<CSession> m_Session;
};

// An identity entry of type 4713 sets the counter of the machine of slot 1
// only; on slot 0 the next identity is the first.
TEST_F(SavedGameTest, IdentityEntriesSetOnlyThisMachinesCounter)
{
    for (const int slot : {0, 1})
    {
        StartSession(slot);
        ASSERT_TRUE(Load("id = { id = 120 type = 4713 }\n")) << slot;
        const CID next = CIdRegistry::GetInstance().CreateId();
        EXPECT_EQ(next.GetType(), 4712u + static_cast<std::uint32_t>(slot)) << slot;
        EXPECT_EQ(next.GetId(), slot == 1 ? 121u : 1u) << slot;
        State().RemoveHumanPlayer(slot);
    }
}

// A loaded game numbers on from its save alone: identities an earlier game
// of this process handed out leave no gap before its next one.
TEST_F(SavedGameTest, ALoadedGameNumbersFromItsSaveNotFromAnEarlierGame)
{
    StartSession(1);
    CIdRegistry& registry = CIdRegistry::GetInstance();
    registry.ReserveIds(7);
    ASSERT_TRUE(Load("id = { id = 120 type = 4714 }\n"));
    EXPECT_EQ(registry.CreateId(), CID(4713, 1));
    registry.ReserveIds(7);
    ASSERT_TRUE(Load("id = { id = 120 type = 4713 }\n"));
    EXPECT_EQ(registry.CreateId(), CID(4713, 121));
    State().RemoveHumanPlayer(1);
}

// A game loaded before its session is made (the headless driver's) raises
// the counter of the machine the registry hands identities out for, and a
// game of one machine whose computer players run here saves the counter
// itself, above identities of objects gone since: a loaded game numbers on
// where the saving one stood. Every machine of a multiplayer game saves
// alike, so there it saves only the identities its objects hold.
TEST_F(SavedGameTest, TheMachinesCounterTravelsWithAGameOfOneMachine)
{
    CIdRegistry& registry = CIdRegistry::GetInstance();
    registry.SetMachineId(0, 1);
    ASSERT_TRUE(Load("id = { id = 120 type = 4713 }\ncomputer_player = { tag = \"GER\" }\n"));
    EXPECT_EQ(registry.CreateId(), CID(4713, 121));
    registry.ReserveIds(4);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("id=125\ntype=4713"), std::string::npos) << text.substr(0, 400);

    registry.SetMachineId(0, 1);
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(registry.CreateId(), CID(4713, 126));

    State().SetMultiplayer(true);
    const std::vector<std::uint8_t> shared = State().WriteSavedGame(false);
    EXPECT_EQ(std::string(shared.begin(), shared.end()).find("type=4713"), std::string::npos);
    State().SetMultiplayer(false);
}

// A program that played a game before loads a save as a fresh one does:
// its identities go on from the save's entry, or from the first without one.
TEST_F(SavedGameTest, ALoadedGameNumbersOnFromTheSaveNotFromTheGameBefore)
{
    CIdRegistry& registry = CIdRegistry::GetInstance();
    registry.SetMachineId(0, 1);
    const struct
    {
        const char* m_Save;
        CID m_Next;
    } cases[] = {
        {"computer_player = { tag = \"GER\" }\n", CID(4713, 1)},
        {"id = { id = 20 type = 4713 }\ncomputer_player = { tag = \"GER\" }\n", CID(4713, 21)},
    };
    for (const auto& c : cases)
    {
        registry.ReserveIds(300);
        ASSERT_TRUE(Load(c.m_Save)) << c.m_Save;
        EXPECT_EQ(registry.CreateId(), c.m_Next) << c.m_Save;
    }
}

// In a single-player game the list sets entries 0 to 4 and 6, and entry 5
// is the automation number; a multiplayer game leaves the player alone.
TEST_F(SavedGameTest, TheLocalPlayersAutomation)
{
    StartSession(1);
    State().FindHumanPlayer(1).SetAutomation(5, 1);
    ASSERT_TRUE(Load("ai = { 1 0 1 0 0 7 1 }\nautomate_sliders = 2\n"));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomation(), (std::array<int, 7>{1, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomationNumber(), 7);
    EXPECT_EQ(State().FindHumanPlayer(1).GetSliderAutomation(), 2);

    State().SetMultiplayer(true);
    ASSERT_TRUE(Load("ai = { 0 0 0 0 0 3 0 }\nautomate_sliders = 4\n"));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomationNumber(), 7);
    EXPECT_EQ(State().FindHumanPlayer(1).GetSliderAutomation(), 2);
    EXPECT_EQ(State().WriteSavedGame(false), State().WriteSavedGame(false));
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("automate_sliders"), std::string::npos);
}

// Counters the file does not name start at 1; the generator takes the
// stored seed and count, and a file with them loads like one without
// them when they are what the generator holds.
TEST_F(SavedGameTest, CountersAndTheRandomGenerator)
{
    ASSERT_TRUE(Load("unit = 40\nconvoy = 7\n"));
    EXPECT_EQ(CUnit::GetCounter(), 40);
    EXPECT_EQ(State().GetConvoyCounter(), 7);
    EXPECT_EQ(State().GetRebelCounter(), 1);
    EXPECT_EQ(State().GetTheatreCounter(), 1);

    ASSERT_TRUE(Load("seed = 99\ncount = 3\n"));
    EXPECT_EQ(GetRandomSeed(), 99);
    EXPECT_EQ(GetRandomCount(), 3);
    EXPECT_EQ(State().GetChecksums()[CGameState::CHECKSUM_RANDOM_SEED], 99);
    CMersenneTwister expected;
    expected.Seed(99);
    expected.Advance(3);
    EXPECT_EQ(GetGlobalRandomGenerator().Next(), expected.Next());
}

// The commands still waiting to run when the game is written (the
// computer's answers to the hour's events among them) travel with the save:
// written again before they are posted, then posted once, in order, by the
// machine that keeps time.
TEST_F(SavedGameTest, WaitingCommandsTravelWithTheSave)
{
    CProbePrototypes prototypes;
    SProbeLog::Runs().clear();
    StartSession(1);
    m_Session->PostCommand(std::make_unique<CProbeCommand>(4));
    m_Session->PostCommand(std::make_unique<CProbeTwinCommand>(5));
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> saved = State().WriteSavedGame(binary);
        // The loading machine's session is a new one.
        m_Session = MakeLocalSession();
        m_Session->SetMachineId(1);
        m_View.SetSession(m_Session.get());
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(saved, "waiting", error)) << error;
        ASSERT_EQ(State().GetSavedCommandCount(), 2u) << binary;
        EXPECT_EQ(State().WriteSavedGame(binary), saved) << binary;

        State().PostSavedCommands();
        State().PostSavedCommands();
        EXPECT_EQ(State().GetSavedCommandCount(), 0u);
        EXPECT_EQ(State().WriteSavedGame(binary), saved) << binary;
        m_Session->Update();
        ASSERT_EQ(SProbeLog::Runs().size(), 2u) << binary;
        EXPECT_EQ(SProbeLog::Runs()[0].m_Value, 4);
        EXPECT_EQ(SProbeLog::Runs()[1].m_Value, 5);
        SProbeLog::Runs().clear();
        // Run, they are no longer written.
        const std::vector<std::uint8_t> after = State().WriteSavedGame(false);
        EXPECT_EQ(std::string(after.begin(), after.end()).find("commandlist"), std::string::npos);
        if (!binary)
        {
            m_Session->PostCommand(std::make_unique<CProbeCommand>(4));
            m_Session->PostCommand(std::make_unique<CProbeTwinCommand>(5));
        }
    }
}

// A save carries the shared generator's words: the load takes them as they
// stood, whatever the draw count, without replaying the draws. A save with
// only the seed and a count too large to replay, or with words that are no
// whole state, fails, and the running game stays as it was.
TEST_F(SavedGameTest, TheRandomGeneratorsStateIsSavedWhole)
{
    SetRandomSeed(7);
    SetRandomCount(0);
    RestoreRandom();
    for (int i = 0; i < 1000; ++i)
        GetRandom();
    // A count that wrapped, as a long game's does, needs no replay either.
    SetRandomCount(-5);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 3; ++i)
        expected.push_back(GetRandom());

    SetRandomCount(0);
    RestoreRandom();
    ASSERT_TRUE(Load(std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(GetRandomCount(), -5);
    for (const std::int32_t value : expected)
        EXPECT_EQ(GetRandom(), value);

    const std::vector<std::uint8_t> running = State().WriteSavedGame(false);
    const std::vector<std::int32_t> next = {GetRandom(), GetRandom()};
    const struct
    {
        std::string m_Text;
        const char* m_Error;
    } bad[] = {
        {"seed = 5\ncount = 2147483647\n", "the random draw count 2147483647 is outside 0 to 268435456"},
        {"count = -1\n", "the random draw count -1 is outside"},
        {"random = { index = 3 data = { 1 2 3 } }\n", "the random generator's state is not 624 words"},
        {"random = 4\n", "the random generator's state is no block"},
    };
    for (const auto& c : bad)
    {
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(running, "running", error)) << error;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(c.m_Text.begin(), c.m_Text.end()), "bad",
                                                error))
            << c.m_Text;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.m_Text;
        EXPECT_NE(error.find(c.m_Error), std::string::npos) << error;
        // Restored, the game and its generator stand where they stood.
        EXPECT_EQ(State().WriteSavedGame(false), running) << c.m_Text;
        EXPECT_EQ(GetRandom(), next[0]) << c.m_Text;
        EXPECT_EQ(GetRandom(), next[1]) << c.m_Text;
    }
    // The index must name a word of the state.
    std::string outside = "random = { index = 624 data = {";
    for (int i = 0; i < CMersenneTwister::STATE_SIZE; ++i)
        outside += " 1";
    EXPECT_FALSE(Load(outside + " } }\n"));
}

// A saved scenario game loads as one: the scenario named is put in play, and
// a name the list lacks leaves none in play but is saved again. A failed
// load puts back the scenario, the history database and the state that a
// reset changes and no save carries.
TEST_F(SavedGameTest, TheScenarioAndWhatNoSaveCarriesSurviveAFailedLoad)
{
    auto* europe = new CScenario("europe");
    CScenarioList::GetInstance().AddScenario(europe);
    State().SetScenario(europe);
    const std::vector<std::uint8_t> scenarioGame = State().WriteSavedGame(false);
    State().SetScenario(nullptr);
    ASSERT_TRUE(Load(std::string(scenarioGame.begin(), scenarioGame.end())));
    EXPECT_EQ(State().GetScenario(), europe);
    ASSERT_TRUE(Load("scenario = \"pacific\"\n"));
    EXPECT_EQ(State().GetScenario(), nullptr);
    const std::vector<std::uint8_t> unknown = State().WriteSavedGame(false);
    EXPECT_NE(std::string(unknown.begin(), unknown.end()).find("scenario=\"pacific\""), std::string::npos);

    ASSERT_TRUE(Load(std::string(scenarioGame.begin(), scenarioGame.end())));
    State().SetSpeed(3);
    State().SetStagedSetup(true);
    State().QueueProvinceUpdate(CGameState::ALL_PROVINCES);
    State().SetLoading(false);
    CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    const CDiplomaticHistory* diplomaticHistory = &history.GetDiplomaticHistory();
    const std::vector<std::uint8_t> running = State().WriteSavedGame(false);
    std::string error;
    EXPECT_FALSE(State().LoadSavedGameBytes({'}'}, "bad", error));
    EXPECT_EQ(State().WriteSavedGame(false), running);
    EXPECT_EQ(State().GetScenario(), europe);
    EXPECT_EQ(State().GetSpeed(), 3);
    EXPECT_TRUE(State().IsStagedSetup());
    EXPECT_FALSE(State().IsLoading());
    EXPECT_EQ(State().GetProvinceUpdates(), std::vector<int>{CGameState::ALL_PROVINCES});
    EXPECT_EQ(&CHistoryDataBase::GetInstance(), &history);
    EXPECT_EQ(&history.GetDiplomaticHistory(), diplomaticHistory);
    // A load that succeeds empties it.
    ASSERT_TRUE(State().LoadSavedGameBytes(running, "running", error)) << error;
    EXPECT_EQ(&CHistoryDataBase::GetInstance(), &history);
    EXPECT_NE(&history.GetDiplomaticHistory(), diplomaticHistory);
    EXPECT_EQ(State().GetSpeed(), 0);
    CScenarioList::Delete();
}

// A scenario plays for the victory conditions of the file it names, with its
// own counts; one whose file cannot be read, or that names none, plays for
// the faction aims with the defines' counts. A saved game of the scenario
// loads the choices it saved among the scenario's conditions.
TEST_F(SavedGameTest, AScenarioPlaysForTheVictoryConditionsOfItsOwnFile)
{
    CTempFolder folder("scenario_victory_conditions");
    ASSERT_TRUE(folder.IsMade());
    const auto write = [&folder](const std::string& path, const std::string& text) {
        const std::filesystem::path file = folder.GetPath() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    const auto aims = [](const char* faction, const char* prefix, int count) {
        std::string text = std::string(faction) + " = {\n";
        for (int i = 0; i < count; ++i)
            text += std::string("\t") + prefix + std::to_string(i) + " = { " + (i == 0 ? "primary = yes " : "") +
                    "trigger = { year = 1950 } }\n";
        return text + "}\n";
    };
    write("common/faction_aims.txt", aims("allies", "aim", 5));
    write("common/victory_conditions/europe.txt", aims("allies", "europe", 3) + aims("axis", "rhine", 4));
    struct SMounted
    {
        ~SMounted() { CVirtualFileSystem::Shutdown(); }
    } mounted;
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount(folder.GetPath().string()));
    CIdeologyDataBase::GetInstance().Load(Reader("democracy = { faction = { tag = allies } }\n"
                                                 "fascism = { faction = { tag = axis } }\n"));
    const CDefines& defines = CDefines::GetInstance();
    const int definedChoose = defines.Get(ECountryDefine::NUMBER_OF_VICTORY_CONDITIONS).GetRaw() / 1000;
    const int definedWin = defines.Get(ECountryDefine::VICTORY_CONDITIONS_TO_WIN).GetRaw() / 1000;

    const struct
    {
        const char* m_Name;
        const char* m_Text;
        int m_Factions;
        const char* m_FirstCondition;
        int m_Choose;
        int m_Win;
        bool m_Logged;
    } cases[] = {
        {"europe",
         "victory_conditions = \"common/victory_conditions/europe.txt\"\n"
         "number_of_victory_conditions = 2\nvictory_conditions_to_win = 1\n",
         2, "europe0", 2, 1, false},
        {"counted", "number_of_victory_conditions = 3\n", 1, "aim0", 3, definedWin, false},
        {"missing", "victory_conditions = \"common/victory_conditions/pacific.txt\"\n", 1, "aim0", definedChoose,
         definedWin, true},
        {"outside", "victory_conditions = \"../europe.txt\"\n", 1, "aim0", definedChoose, definedWin, true},
    };
    const CVictoryConditionManager& manager = State().GetVictoryConditions();
    for (const auto& c : cases)
    {
        auto* scenario = new CScenario(c.m_Name);
        scenario->Read(*Reader(c.m_Text));
        CScenarioList::GetInstance().AddScenario(scenario);
        ClearLog();
        State().SetScenario(scenario);
        ASSERT_EQ(manager.GetFactionCount(), c.m_Factions) << c.m_Name;
        EXPECT_EQ(manager.GetConditions(0).front()->GetName(), c.m_FirstCondition) << c.m_Name;
        EXPECT_EQ(manager.GetNumberToChoose(), c.m_Choose) << c.m_Name;
        EXPECT_EQ(manager.GetNumberToWin(), c.m_Win) << c.m_Name;
        const std::vector<std::string> errors = ErrorLines();
        EXPECT_EQ(std::any_of(errors.begin(), errors.end(),
                              [&c](const std::string& line) {
                                  return line.find(std::string("of scenario ") + c.m_Name) != std::string::npos;
                              }),
                  c.m_Logged)
            << c.m_Name << ": " << ::testing::PrintToString(errors);
        if (!c.m_Logged)
            EXPECT_TRUE(errors.empty()) << c.m_Name << ": " << ::testing::PrintToString(errors);
    }

    CScenario* europe = CScenarioList::GetInstance().FindByName("europe");
    State().SetScenario(europe);
    State().ChooseVictoryConditions();
    const CFaction& axis = CIdeologyDataBase::GetInstance().GetFaction("axis");
    ASSERT_EQ(manager.GetChosenCount(axis), 2);
    ASSERT_EQ(manager.GetChoices().size(), 2u);
    const CVictoryConditionManager::CChoices saved = manager.GetChoices()[1].second;
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    State().SetScenario(nullptr);
    EXPECT_EQ(manager.GetConditions(0).front()->GetName(), "aim0");
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "europe", error)) << error;
    EXPECT_EQ(State().GetScenario(), europe);
    EXPECT_EQ(manager.GetChosenCount(axis), 2);
    ASSERT_EQ(manager.GetChoices().size(), 2u);
    EXPECT_EQ(manager.GetChoices()[1].second, saved);
    State().SetScenario(nullptr);
    CScenarioList::Delete();
}

// The number of the next leader and the seed of the computer's streams: a
// save keeps both in either form; a reset puts them where a fresh game
// state has them, so that a second game numbers and draws as the first.
TEST_F(SavedGameTest, TheLeaderCounterAndTheAISeedAreSavedAndReset)
{
    for (const bool binary : {false, true})
    {
        CLeader::SetNextId(57);
        State().SetAISeed(1234);
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(binary);
        State().Reset();
        EXPECT_EQ(CLeader::GetNextId(), 1u);
        EXPECT_EQ(State().GetAISeed(), 0);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "counters", error)) << error;
        EXPECT_EQ(CLeader::GetNextId(), 57u) << binary;
        EXPECT_EQ(State().GetAISeed(), 1234) << binary;
    }
    State().Reset();
}

// A save taken in the middle of an hour keeps the list that the next tick
// compares, the state at the start of the hour's update, so that a loaded or
// joining game agrees with the keeper's next tick and hashes as the running
// game. Without a list of two entries the generator's state stands in.
TEST_F(SavedGameTest, TheChecksumListOfTheHoursStartSurvivesALoad)
{
    SetRandomSeed(77);
    SetRandomCount(5);
    RestoreRandom();
    State().RefreshChecksums();
    GetRandom();
    GetRandom();
    const std::uint64_t hash = State().GetStateHash();
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    ASSERT_TRUE(Load(std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{5, 77}));
    EXPECT_EQ(GetRandomCount(), 7);
    EXPECT_EQ(State().GetStateHash(), hash);

    const struct
    {
        const char* m_List;
        std::vector<int> m_Checksums;
    } cases[] = {
        {"", {7, 77}},
        {"checksum = { 5 }\n", {7, 77}},
        {"checksum = { 5 77 3 }\n", {7, 77}},
        // A new game's list before its first tick.
        {"checksum = { 0 0 }\n", {0, 0}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Load(std::string("seed = 77\ncount = 7\n") + c.m_List)) << c.m_List;
        EXPECT_EQ(State().GetChecksums(), c.m_Checksums) << c.m_List;
    }
}

// The six last-battle losses read by the conditions: 0 in a new game, kept
// by a save and its load, 0 again after a reset.
TEST_F(SavedGameTest, LastBattleLossesStartAtZeroSurviveALoadAndAReset)
{
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        EXPECT_EQ(State().GetLastBattleFigure(figure), 0) << figure;
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        State().SetLastBattleFigure(figure, 500 + figure);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        State().SetLastBattleFigure(figure, 0);
    ASSERT_TRUE(Load(std::string(bytes.begin(), bytes.end())));
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        EXPECT_EQ(State().GetLastBattleFigure(figure), 500 + figure) << figure;
    State().Reset();
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        EXPECT_EQ(State().GetLastBattleFigure(figure), 0) << figure;
}
} // namespace

// Identities that constructions keep for their items are never handed out
// again after a load: the unit and deployment pairs of a half-built
// military construction of size 3 run to unit + 5, the building deployments
// of a capital building of size 2 with one made to id + 3. The written
// identity table carries the top of every range, and a load whose table
// stops short still raises the counter over them.
TEST_F(SavedGameTest, ConstructionsKeepTheirIdentitiesOverALoad)
{
    CBuildingDataBase::GetInstance().Load(Reader("radar_station = { capital = yes max_level = 10 }\n"));
    StartSession(1);
    const std::string save =
        "id = { id = 5 type = 4713 }\n"
        "GER = { military_construction = { id = { id = 5 type = 4713 } size = 3 progress = 1.500 "
        "unit = { id = 10 type = 4713 } }\n"
        "building_construction = { id = { id = 20 type = 4713 } size = 2 building = 1 count = 1 } }\n";
    ASSERT_TRUE(Load(save));
    ASSERT_EQ(State().GetCountry(1)->GetConstructions().size(), 2u);
    EXPECT_EQ(CIdRegistry::GetInstance().CreateId(), CID(4713, 24));

    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    const std::string written(bytes.begin(), bytes.end());
    const std::size_t top = written.find("id=23");
    ASSERT_NE(top, std::string::npos);
    EXPECT_LT(written.find("type=4713", top), written.find("GER", top));
    ASSERT_TRUE(Load(written));
    EXPECT_EQ(CIdRegistry::GetInstance().CreateId(), CID(4713, 24));
    CBuildingDataBase::SetInstance(nullptr);
}

// A construction whose identity another holds, or whose range reaches past
// the 31-bit numbers, fails the load.
TEST_F(SavedGameTest, ConstructionsWithBadIdentitiesFailTheLoad)
{
    StartSession(1);
    EXPECT_FALSE(Load("GER = { convoy_construction = { id = { id = 5 type = 4713 } } "
                      "convoy_construction = { id = { id = 5 type = 4713 } } }\n"));
    EXPECT_FALSE(Load("GER = { military_construction = { id = { id = 5 type = 4713 } size = 2 "
                      "unit = { id = 2147483647 type = 4713 } } }\n"));
    EXPECT_TRUE(Load("GER = { convoy_construction = { id = { id = 5 type = 4713 } } }\n"));
}
