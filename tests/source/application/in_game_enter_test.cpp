// Entering a game through the in-game shell: the take-up's timing lines for a
// new and a loaded game, the same game as the tools' take-up gives, the
// unit list's layout from the interface's position types, and the full
// province refresh it leaves pending.

#include "application/in_game_idler.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "country/country_database.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "gui/gui.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_handler.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/persistent.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "screens/top_bar.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> TimingTexts(const std::vector<SLoggedLine>& lines)
{
    std::vector<std::string> texts;
    for (const SLoggedLine& line : lines)
        if (line.m_Category == LOG_CATEGORY_TIMING)
            texts.push_back(line.m_Text.substr(0, line.m_Text.rfind('<') + 1));
    return texts;
}

bool HasLine(const std::vector<SLoggedLine>& lines, unsigned category, const std::string& text)
{
    for (const SLoggedLine& line : lines)
        if (line.m_Category == category && line.m_Text.find(text) != std::string::npos)
            return true;
    return false;
}

const std::vector<std::string> NEW_GAME_PHASES = {
    "Countries initialized<",   "provinces initialised<", "information caches setup<",
    "supply logic defined<",    " processed weather <",   " processed intel setup <",
    "graphics objects setup<", " intel update<",         "skin loading<",
    "AI Started<"};

// The tiny world's game, new from its history or read from a save, entered
// by a full shell on a GUI without types and without graphics.
class InGameEnterWorldTest : public LocalSessionWorldTest
{
protected:
    void BeforeLoad() override
    {
        LocalSessionWorldTest::BeforeLoad();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void TearDown() override
    {
        COrvIdler::SetCurrent(nullptr);
        m_Shell.reset();
        ResetLogging();
        LocalSessionWorldTest::TearDown();
    }

    // The program's new game from history, the same every time.
    void NewGame()
    {
        SetRandomSeed(77);
        SetRandomCount(0);
        ASSERT_TRUE(StartNewGame(nullptr));
        CCurrentGameState& state = CCurrentGameState::Get();
        state.SetLocalTag(state.GetCountries().at(1)->GetTag());
    }

    // A full shell made and entered, every log line of its entry kept.
    void EnterWithShell()
    {
        m_Shell = std::make_unique<CInGameIdler>(nullptr, &m_Gui, nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
        COrvIdler::SetCurrent(m_Shell.get());
        m_Lines.clear();
        SetLogger(new CRecordingLogger(&m_Lines));
        m_Shell->Enter();
        ResetLogging();
    }

    CGui m_Gui{nullptr};
    std::unique_ptr<CInGameIdler> m_Shell;
    std::vector<SLoggedLine> m_Lines;
};

TEST_P(InGameEnterWorldTest, ANewGameLogsEveryPhaseAndLeavesAFullRefreshPending)
{
    NewGame();
    EnterWithShell();
    EXPECT_EQ(TimingTexts(m_Lines), NEW_GAME_PHASES);
    EXPECT_TRUE(m_Shell->IsPaused());
    // The top bar stands for the entered game, even on a GUI without its type.
    ASSERT_NE(m_Shell->GetTopBar(), nullptr);
    EXPECT_EQ(m_Shell->GetTopBar()->GetWindow(), nullptr);
    EXPECT_TRUE(m_Shell->IsGameRunning());
    EXPECT_TRUE(CMessageHandler::GetInstance().IsEnabled());
    ASSERT_FALSE(m_Shell->GetRefreshQueue().empty());
    EXPECT_EQ(m_Shell->GetRefreshQueue().front(), COrvIdler::REFRESH_ALL);
    EXPECT_EQ(m_Shell->GetRefreshFlags(), std::uint32_t{11});
    // A GUI without the position types: one row at (0, 0), and the error log says so.
    EXPECT_EQ(m_Shell->GetUnitListLayout().m_Rows, 1);
    EXPECT_EQ(m_Shell->GetUnitListLayout().m_StartY, 0);
    EXPECT_TRUE(HasLine(m_Lines, LOG_CATEGORY_ERROR, "Missing unitlist_start or unitlist_offset gui type."));
    // The take-up runs once: entering again builds only the screen.
    m_Shell->Leave();
    EXPECT_EQ(m_Shell->GetTopBar(), nullptr);
    EXPECT_FALSE(m_Shell->IsGameRunning());
    m_Lines.clear();
    SetLogger(new CRecordingLogger(&m_Lines));
    m_Shell->Enter();
    ResetLogging();
    EXPECT_EQ(TimingTexts(m_Lines), (std::vector<std::string>{"graphics objects setup<", "skin loading<"}));
}

TEST_P(InGameEnterWorldTest, ALoadedGameRunsNoWeatherOrIntelligenceSetUp)
{
    NewGame();
    CCurrentGameState::Get().EnterGame();
    const std::vector<std::uint8_t> save = CCurrentGameState::Get().WriteSavedGame(false);
    std::string error;
    ASSERT_TRUE(CCurrentGameState::Get().LoadSavedGameBytes(save, "entered.eug", error)) << error;
    EnterWithShell();
    EXPECT_EQ(TimingTexts(m_Lines),
              (std::vector<std::string>{"Countries initialized<", "provinces initialised<", "information caches setup<",
                                        "supply logic defined<", "graphics objects setup<", " intel update<",
                                        "skin loading<", "AI Started<"}));
}

// The shell's take-up is the tools' take-up: the same new game entered both
// ways is the same game.
TEST_P(InGameEnterWorldTest, TheShellAndTheToolsTakeTheGameUpAlike)
{
    NewGame();
    EnterWithShell();
    const std::uint64_t shown = CCurrentGameState::Get().GetStateHash();
    COrvIdler::SetCurrent(nullptr);
    m_Shell.reset();

    StartGameState();
    NewGame();
    CTestScreen::SetCurrent(&m_View);
    CCurrentGameState::Get().EnterGame();
    CCurrentGameState::Get().StartAI();
    EXPECT_EQ(CCurrentGameState::Get().GetStateHash(), shown);
}

// The leave test ends the game of a player whose country has lost every
// province, unless the test is suppressed; the rebels' tag never does.
TEST_P(InGameEnterWorldTest, APlayerWithoutProvincesIsSentToTheEndScreenButTheRebelsNever)
{
    NewGame();
    EnterWithShell();
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag rebels = CCountryDataBase::GetInstance().GetTag("REB");
    ASSERT_TRUE(rebels.IsValid());
    ASSERT_NE(rebels.GetCountry(), nullptr);
    ASSERT_EQ(rebels.GetCountry()->GetNumberOfOwnedProvinces(), 0);
    state.SetLocalTag(rebels);
    m_Shell->TestLeave();
    EXPECT_FALSE(m_Shell->IsEndOfGameScreenRequested()) << "the rebels own nothing and play on";

    CCountry* loser = nullptr;
    CCountry* taker = nullptr;
    for (CCountry* country : state.GetCountries())
        if (country != nullptr && country->GetTag() != rebels && country->GetNumberOfOwnedProvinces() > 0)
        {
            if (loser == nullptr)
                loser = country;
            else if (taker == nullptr)
                taker = country;
        }
    ASSERT_NE(loser, nullptr);
    ASSERT_NE(taker, nullptr);
    state.SetLocalTag(CCountryTag());
    m_Shell->TestLeave();
    EXPECT_FALSE(m_Shell->IsEndOfGameScreenRequested()) << "a machine with no country yet has lost nothing";
    state.SetLocalTag(loser->GetTag());
    m_Shell->TestLeave();
    EXPECT_FALSE(m_Shell->IsEndOfGameScreenRequested()) << "a country with provinces plays on";
    std::vector<CProvince*> owned(loser->GetOwnedProvinces().begin(), loser->GetOwnedProvinces().end());
    for (CProvince* province : owned)
        province->ChangeOwner(taker->GetTag());
    ASSERT_EQ(loser->GetNumberOfOwnedProvinces(), 0);
    m_Shell->SuppressDefeatTest(true);
    m_Shell->TestLeave();
    EXPECT_FALSE(m_Shell->IsEndOfGameScreenRequested()) << "while the test is suppressed";
    m_Shell->SuppressDefeatTest(false);
    m_Shell->TestLeave();
    EXPECT_TRUE(m_Shell->IsEndOfGameScreenRequested());
}

INSTANTIATE_TEST_SUITE_P(Worlds, InGameEnterWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

// The unit list's rows from "unitlist_start" and "unitlist_offset" on a
// screen 768 pixels high.
class InGameUnitListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "interface");
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_Folder.GetPath().string()));
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        CCurrentGameState::SetInstance(nullptr);
    }
    void TearDown() override
    {
        COrvIdler::SetCurrent(nullptr);
        CCurrentGameState::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
    }

    // A GUI of the screen's size with only these types.
    std::unique_ptr<CGui> LoadTypes(const std::string& types)
    {
        auto gui = std::make_unique<CGui>(nullptr);
        gui->SetScreenSize(1024, 768);
        std::ofstream(m_Folder.GetPath() / "interface/unitlist.gui") << "guiTypes = {\n" << types << "}\n";
        EXPECT_TRUE(ReadPersistentFile("interface/unitlist.gui", *gui));
        gui->ResolveTypes();
        return gui;
    }

    CTempFolder m_Folder{"in_game_unit_list"};
};

TEST_F(InGameUnitListTest, RowsFollowTheStartAndTheRowStep)
{
    struct SCase
    {
        const char* m_Types;
        int m_Rows;
        int m_OffsetY;
    };
    const SCase cases[] = {
        {"positionType = { name = \"unitlist_start\" position = { x = 8 y = 212 } }\n"
         "positionType = { name = \"unitlist_offset\" position = { x = 0 y = 34 } }\n",
         (768 - 212) / 34 - 1, 34},
        // A row step of 0 counts as 1.
        {"positionType = { name = \"unitlist_start\" position = { x = 8 y = 700 } }\n"
         "positionType = { name = \"unitlist_offset\" position = { x = 0 y = 0 } }\n",
         768 - 700 - 1, 1},
        {"positionType = { name = \"unitlist_start\" position = { x = 8 y = 212 } }\n", 1, 0},
    };
    for (const SCase& c : cases)
    {
        const std::unique_ptr<CGui> gui = LoadTypes(c.m_Types);
        CInGameIdler shell(nullptr, gui.get(), nullptr, false, SConnectRequest());
        shell.Enter();
        EXPECT_EQ(shell.GetUnitListLayout().m_Rows, c.m_Rows) << c.m_Types;
        EXPECT_EQ(shell.GetUnitListLayout().m_OffsetY, c.m_OffsetY) << c.m_Types;
        shell.Leave();
    }
}
} // namespace

namespace
{
// The tiny world read as the window tests' program reads it: no identity is
// set up before the databases, which set the registry up themselves part of
// the way through. The check runs in a process of its own, the only way to
// have a registry that nothing has set up yet.
class InGameEnterUnsetRegistryTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        m_UnsetAtLoad = !CIdRegistry::GetInstance().IsInitialised();
        RegisterCommandPrototypes();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void TearDown() override
    {
        COrvIdler::SetCurrent(nullptr);
        ResetLogging();
        LoadedWorldTest::TearDown();
    }

    // A new game taken up by the shell, saved, run a day on, and loaded again
    // in the same process as the tools take a loaded game up, to run the same
    // day; every difference from the running game is written out. Ends the process: 0 when the loaded game
    // is the running one.
    [[noreturn]] void TakeUpSaveAndLoad()
    {
        std::unique_ptr<CSession> session = MakeLocalSession();
        COrvIdler view;
        view.SetSession(session.get());
        SetRandomSeed(77);
        SetRandomCount(0);
        StartNewGame(nullptr);
        CCurrentGameState& state = CCurrentGameState::Get();
        state.SetLocalTag(state.GetCountries().at(1)->GetTag());
        CGui gui{nullptr};
        {
            CInGameIdler shell(nullptr, &gui, nullptr, false, SConnectRequest());
            shell.SetSession(session.get());
            COrvIdler::SetCurrent(&shell);
            shell.Enter();
            COrvIdler::SetCurrent(&view);
        }
        const std::uint64_t running = state.GetStateHash();
        const std::vector<std::uint8_t> save = state.WriteSavedGame(false);
        const std::vector<std::uint64_t> ran = RunHours();
        std::vector<SLoggedLine> lines;
        SetLogger(new CRecordingLogger(&lines));
        std::string error;
        const bool loaded = state.LoadSavedGameBytes(save, "unset_registry.eug", error);
        if (loaded)
            state.EnterGame();
        ResetLogging();
        int unknown = 0;
        for (const SLoggedLine& line : lines)
            unknown += line.m_Text.find("Unknown minister") != std::string::npos ? 1 : 0;
        const std::uint64_t taken = state.GetStateHash();
        const bool goesOn = RunHours() == ran;
        const bool same = m_UnsetAtLoad && loaded && unknown == 0 && taken == running && goesOn;
        if (!same)
            std::fprintf(stderr,
                         "unset at load %d, loaded %d (%s), unknown ministers %d, hash %llu against %llu, "
                         "the hours after alike %d\n",
                         m_UnsetAtLoad ? 1 : 0, loaded ? 1 : 0, error.c_str(), unknown,
                         static_cast<unsigned long long>(taken), static_cast<unsigned long long>(running),
                         goesOn ? 1 : 0);
        std::fflush(stderr);
        // Without the exit handlers: the sanitizers' leak report of a
        // process cut short would change the code.
        std::_Exit(same ? 0 : 1);
    }

    // The hash after each of a day's hours.
    static std::vector<std::uint64_t> RunHours()
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        std::vector<std::uint64_t> hashes;
        for (int hour = 0; hour < 24; ++hour)
        {
            state.HourlyTick(state.GetChecksums());
            hashes.push_back(state.GetStateHash());
        }
        return hashes;
    }

    bool m_UnsetAtLoad = false;
};

// The ministers a saved game names are found when it is loaded in the
// process that ran it, whenever that process set its identities up.
TEST_P(InGameEnterUnsetRegistryTest, AGameSavedAndLoadedInOneProcessGoesOnAsItRan)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TakeUpSaveAndLoad(), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, InGameEnterUnsetRegistryTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
