// The multiplayer menu in a real window on the tiny world, driven by pushed
// SDL events: the menu with its placeholder row, the local network scan
// finding a hosted game (and not one of another type), keeping its row
// across fetches and dropping it when the host leaves, the scan stopped
// into an offline session, and the way back. Then machines that are
// programs of their own on the loopback network: this one hosts from the
// menu, and clients join it by a typed address: one of another version is
// refused, one reaches the setup, one whose name is taken joins again under
// another, and one the host has banned is refused. The first client, leader
// of its faction, chooses the victory conditions for every machine, and it
// and the host play three days from the setup in step. Last, a staged game
// of two such machines runs its stages and two days in step.

#include "ai/script_api.h"
#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "commands/clock_commands.h"
#include "country/country.h"
#include "frontend/front_end.h"
#include "frontend/game_name_member.h"
#include "frontend/metaserver_interface.h"
#include "frontend/multiplayer_configurations.h"
#include "frontend/multiplayer_menu_view.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/human_item.h"
#include "gamesetup/victory_conditions_view.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/step_watch.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/icon.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "institutions/victory_conditions.h"
#include "map/province.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "net/session_endpoint.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/golden_frame.h"
#include "support/in_game_lobby_start.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/shared_save.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "vfs/byte_buffer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <arpa/inet.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr const char* PEER_ROLE = "KORVANE_MP_PEER_ROLE";
constexpr const char* PEER_PORT = "KORVANE_MP_PEER_PORT";
constexpr const char* PEER_NAME = "KORVANE_MP_PEER_NAME";
constexpr const char* PEER_USER = "KORVANE_MP_PEER_USER";
constexpr const char* PEER_OUT = "KORVANE_MP_PEER_OUT";
constexpr const char* PEER_STOP = "KORVANE_MP_PEER_STOP";

std::uint32_t Loopback(int last)
{
    return htonl(0x7F000000u | static_cast<std::uint32_t>(last));
}

// The ids and names of the game's players, in the order the game holds them.
std::string PlayerOrder()
{
    std::string order;
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
        order += std::to_string(player.GetId()) + ":" + player.GetName() + " ";
    return order;
}

constexpr std::int32_t PLAYED_HOURS = 3 * 24;

// The victory conditions chosen, faction by faction.
std::string ChosenVictoryConditions()
{
    std::string text;
    for (const auto& [faction, choices] : CCurrentGameState::Get().GetVictoryConditions().GetChoices())
    {
        text += faction->GetTag() + ":";
        for (const auto& [name, date] : choices)
            text += " " + name + "@" + date;
        text += ";";
    }
    return text;
}

// The first of the countries that leads its faction; none when none does.
CCountryTag FactionLeaderOf(const std::vector<CCountryTag>& countries)
{
    for (const CCountryTag& tag : countries)
        if (const CCountry* country = tag.GetIndex() != 0 ? tag.GetCountry() : nullptr)
            if (country->GetFaction().IsValid() && country->GetFaction().GetFactionLeader() == tag)
                return tag;
    return CCountryTag();
}

// What a machine of the staged game below tells at its end: the hash of
// the last hour played, its country's faction after the diplomacy stage as
// this machine holds it for both countries, and the research changes it
// refused.
struct SStagedTale
{
    std::string m_Factions;
    int m_RefusedResearch = 0;
    // The countries whose level of a technology with a minimum fell below it.
    int m_BelowMinimum = 0;
    // The moves of rebuilt units refused, and the units' identities once
    // the mode ended.
    int m_RefusedTeleports = 0;
    std::string m_UnitIds;

    std::string ToString() const
    {
        return m_Factions + "\n" + std::to_string(m_RefusedResearch) + " " + std::to_string(m_BelowMinimum) + " " +
               std::to_string(m_RefusedTeleports) + "\n" + m_UnitIds;
    }
};

// The countries' factions, "TAG:faction" each, in the order given.
std::string FactionsOf(const std::vector<CCountryTag>& tags)
{
    std::string text;
    for (const CCountryTag& tag : tags)
        if (const CCountry* country = tag.GetCountry())
            text += tag.ToString() + ":" + (country->GetFaction().IsValid() ? country->GetFaction().GetTag() : "-") + " ";
    return text;
}

// The identities of the countries' units, "TAG: id id ..." a line each.
std::string UnitIdsOf(const std::vector<CCountryTag>& tags)
{
    std::string text;
    for (const CCountryTag& tag : tags)
        if (const CCountry* country = tag.GetCountry())
        {
            text += tag.ToString() + ":";
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                text += " " + std::to_string(unit->GetId().GetId());
            text += "\n";
        }
    return text;
}

// A technology of the country's entry with a minimum level above 0.
const CTechnology* TechnologyWithMinimum(const CCountryTag& tag, int& minimum)
{
    const CCgmTechnologyEntry* entry = CStagedSetupManager::GetInstance().GetTechnologyEntry(tag);
    if (entry == nullptr)
        return nullptr;
    for (std::size_t index = 0; index < entry->m_MinimumLevels.size(); ++index)
        if (entry->m_MinimumLevels[index] > 0)
        {
            minimum = entry->m_MinimumLevels[index];
            return GetTechnologies().GetTechnology(static_cast<int>(index));
        }
    return nullptr;
}

// A technology the country may raise one level, and that level.
const CTechnology* RaisableTechnology(const CCountryTag& tag, int& level)
{
    const CTechnologyDataBase& technologies = GetTechnologies();
    for (int index = 0; index < technologies.GetTechnologyCount(); ++index)
        if (const CTechnology* technology = technologies.GetTechnology(index))
        {
            level = tag.GetCountry()->GetTechnologyStatus().GetLevel(*technology) + 1;
            if (level <= technology->GetMaxLevel() && technology->CanResearch(tag, level))
                return technology;
        }
    return nullptr;
}

CIcon* ShieldOf(const CGameSetup& setup, const CCountryTag& tag)
{
    for (CIcon* shield : setup.GetShields())
        if (shield->GetCountryIndex() == tag.GetIndex())
            return shield;
    return nullptr;
}

class MultiplayerMenuWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedNetwork = SNetworkSettings::Get();
        CSettings::GetInstance().SetSimple(false);
    }
    void TearDown() override
    {
        m_World.reset();
        SetLuaStateInitialiser(nullptr);
        CGameState::SetThreadSetting(m_SavedThreads);
        SNetworkSettings::Get() = m_SavedNetwork;
        CSettings::GetInstance().SetSimple(true);
    }

    bool Start(const std::filesystem::path& userFolder = std::filesystem::path())
    {
        m_World = std::make_unique<CTinyWorldApplication>("multiplayer_menu_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                          SFirstGameOptions(), userFolder, true);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        return m_World->Get() != nullptr;
    }
    COrvApplication& App() const { return *m_World->Get(); }
    CFrontEnd& FrontEnd() const { return *dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    CMultiplayerMenuView& Menu() const
    {
        return *dynamic_cast<CMultiplayerMenuView*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_MULTIPLAYER));
    }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const
    {
        for (int frame = 0; frame < count; ++frame)
        {
            m_World->RunFrames(1);
            if (m_EachFrame)
                m_EachFrame();
        }
    }
    template <class TCondition>
    bool RunUntil(TCondition done, int seconds) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
        }
        return true;
    }

    bool ClickElement(const CGuiObject* element) const
    {
        const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrames(2); });
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        RunFrames(3);
        return true;
    }
    // The host's start in the in-game lobby, once the players are there.
    bool StartFromTheInGameLobby(CInGameIdler& shell, int players) const
    {
        return ::StartFromTheInGameLobby(
            shell, players, [this](auto done, int seconds) { return RunUntil(done, seconds); },
            [this](const CGuiObject* element) { return ClickElement(element); });
    }
    bool Click(const CWindow* window, const char* name) const
    {
        return window != nullptr && ClickElement(window->FindButton(name));
    }
    // Clicks into the edit box, wipes what it holds with backspaces and types.
    bool Type(const CWindow* window, const char* name, const char* text) const
    {
        return window != nullptr &&
               TypeIntoEditBox(Window(), window->FindEditBox(name), text, [this] { RunFrames(2); });
    }
    bool OpenMenu() const
    {
        return Click(FrontEnd().GetMainMenuWindow(), "multi_player_button") &&
               FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_MULTIPLAYER;
    }
    CGameSetup& Setup() const
    {
        return *dynamic_cast<CGameSetup*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
    }
    CListBox& Games() const { return *Menu().GetMainWindow().FindListBox("games"); }
    CButton& MenuButton(const char* name) const
    {
        return *dynamic_cast<CButton*>(Menu().GetMainWindow().FindButton(name));
    }
    bool Logged(const char* key) const
    {
        const std::vector<std::string>& keys = Menu().GetLogKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    void CompareFrame(const char* golden) const
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_MULTIPLAYER_GOLDEN_DIR, golden, frame, width, height, gl);
    }

    // The name typed, then the address typed into the naming window, and its
    // confirm.
    bool JoinByAddress(const char* name, const char* address) const
    {
        if (!Type(&Menu().GetMainWindow(), "playername", name) || !Click(&Menu().GetMainWindow(), "join_direct"))
            return false;
        return Type(Menu().GetNamingWindow(), "edit", address) && Click(Menu().GetNamingWindow(), "ok_host_button");
    }

    // This machine's part of a staged game of two. In the diplomacy stage
    // its country's neutrality moves; the machine that confirms last waits
    // for the other's confirmation and moves its alignment in the frame of
    // its own. In the technology stage it asks for a level below its
    // minimum (refused on every machine) and raises a level; in the
    // deployment stage it resets its army and moves a rebuilt unit. Returns
    // once the mode has ended, with the factions as the diplomacy stage left
    // them and the units' identities.
    void PlayTheStages(bool confirmsLast, const CCountryTag& other, SStagedTale& tale) const
    {
        CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
        ASSERT_TRUE(RunUntil([&] { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()) != nullptr; }, 120));
        CSession& session = *App().GetSession();
        // The stages run once the host's start let the game go.
        if (session.HasAuthority())
            ASSERT_TRUE(StartFromTheInGameLobby(*dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()), 2));
        ASSERT_TRUE(RunUntil([&] { return setup.IsStarted() && setup.IsActive(); }, 60));
        const CCountryTag own = CCurrentGameState::Get().GetLocalTag();
        std::vector<CCountryTag> both = {own, other};
        std::sort(both.begin(), both.end(),
                  [](const CCountryTag& a, const CCountryTag& b) { return a.GetIndex() < b.GetIndex(); });
        session.SetRefusedObserver([&tale](const CCommand& command) {
            tale.m_RefusedResearch += command.GetType() == TOKEN_cgm_research_change;
            tale.m_RefusedTeleports += command.GetType() == TOKEN_cgm_teleport_unit;
        });
        const CFixedPoint neutrality = own.GetCountry()->GetNeutrality();
        session.PostCommand(std::make_unique<CCgmNeutralityChangeCommand>(
            own, neutrality > CFixedPoint(50) ? neutrality - CFixedPoint(10) : neutrality + CFixedPoint(10)));
        if (confirmsLast)
        {
            const int self = session.GetMachineId();
            ASSERT_TRUE(RunUntil([&] {
                const std::vector<CCgmPlayerEntry>& players = setup.GetPlayers();
                return std::any_of(players.begin(), players.end(), [self](const CCgmPlayerEntry& player) {
                    return player.m_PlayerId != self && player.m_Confirmed;
                });
            }, 120));
            const CPoint<CFixedPoint> at = own.GetCountry()->GetAlignmentPosition();
            session.PostCommand(std::make_unique<CCgmAlignmentChangeCommand>(own, at.m_X + CFixedPoint(40), at.m_Y));
        }
        session.PostCommand(std::make_unique<CCgmSetStageCommand>(own, CStagedSetupManager::STAGE_TECHNOLOGY));
        ASSERT_TRUE(RunUntil([&] { return setup.GetStage() == CStagedSetupManager::STAGE_TECHNOLOGY; }, 120));
        tale.m_Factions = FactionsOf(both);

        int minimum = 0;
        const CTechnology* held = TechnologyWithMinimum(own, minimum);
        ASSERT_NE(held, nullptr) << "the template holds a minimum below the level held";
        session.PostCommand(std::make_unique<CCgmTechResearchChangeCommand>(own, held, minimum - 1));
        int level = 0;
        if (const CTechnology* raised = RaisableTechnology(own, level))
            session.PostCommand(std::make_unique<CCgmTechResearchChangeCommand>(own, raised, level));
        session.PostCommand(std::make_unique<CCgmSetStageCommand>(own, CStagedSetupManager::STAGE_DEPLOYMENT));
        ASSERT_TRUE(RunUntil([&] { return setup.GetStage() == CStagedSetupManager::STAGE_DEPLOYMENT; }, 120));
        for (const CCountryTag& tag : both)
        {
            int kept = 0;
            const CTechnology* technology = TechnologyWithMinimum(tag, kept);
            ASSERT_NE(technology, nullptr);
            tale.m_BelowMinimum += tag.GetCountry()->GetTechnologyStatus().GetLevel(*technology) < kept;
        }
        ResetAndMoveARebuiltUnit(own);
        if (HasFatalFailure())
            return;
        session.PostCommand(std::make_unique<CCgmSetStageCommand>(own, CStagedSetupManager::STAGE_NONE));
        ASSERT_TRUE(RunUntil([&] { return !setup.IsActive(); }, 120));
        tale.m_UnitIds = UnitIdsOf(both);
    }
    // The deployment reset rebuilds the country's army from its unit file
    // with the unit counter's next numbers; a move naming one of the new
    // units, posted once this machine ran the reset, must find that unit on
    // every machine.
    void ResetAndMoveARebuiltUnit(const CCountryTag& own) const
    {
        CSession& session = *App().GetSession();
        const int self = session.GetMachineId();
        int resets = 0;
        int teleports = 0;
        session.SetExecutedObserver([&](const CCommand& command) {
            resets += command.GetType() == TOKEN_cgm_reset_current_stage && command.GetSender() == self;
            teleports += command.GetType() == TOKEN_cgm_teleport_unit && command.GetSender() == self;
        });
        session.PostCommand(std::make_unique<CCgmResetCurrentStageCommand>(own));
        ASSERT_TRUE(RunUntil([&] { return resets > 0; }, 120));
        CUnit* rebuilt = nullptr;
        for (const std::unique_ptr<CUnit>& unit : own.GetCountry()->GetUnits().GetUnits())
            if (rebuilt == nullptr && unit->GetLevel() != LEVEL_THEATRE && unit->GetLocation() != nullptr)
                rebuilt = unit.get();
        ASSERT_NE(rebuilt, nullptr) << "the unit file gives the country an army";
        const CProvince* capital = own.GetCountry()->GetCapitalLocation();
        const int target = capital != nullptr ? capital->GetProvinceID() : rebuilt->GetLocation()->GetProvinceID();
        session.PostCommand(std::make_unique<CCgmTeleportUnitCommand>(*rebuilt, target));
        const bool moved = RunUntil([&] { return teleports > 0; }, 120);
        session.SetExecutedObserver(nullptr);
        ASSERT_TRUE(moved) << "the move of a rebuilt unit ran on this machine";
    }

    // The scripts and passes as the peers have them, the world started and
    // a free game port taken; false when no window can be made.
    bool StartLoopbackHost()
    {
        SetLuaStateInitialiser(RegisterScriptApi);
        CGameState::SetThreadSetting(1);
        if (!Start())
            return false;
        m_Port = FindFreeUdpPort();
        SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(m_Port);
        SNetworkSettings::Get().m_LargeFileTcpPort = 0;
        return true;
    }
    // The host's word for a peer's step, written whole under its name.
    static void GiveWord(const std::filesystem::path& folder, const std::string& step, const std::string& text)
    {
        WriteFileWhole(folder / ("word." + step), text);
    }

    int m_Port = 0;
    SNetworkSettings m_SavedNetwork;
    int m_SavedThreads = CGameState::GetThreadSetting();
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::function<void()> m_EachFrame;
};

// A host of this process that the scan probes: its configuration's type,
// address and name.
std::unique_ptr<CSession> MakeScannedHost(int type, int last, const char* name, int port)
{
    char address[32];
    std::snprintf(address, sizeof(address), "127.0.0.%d", last);
    auto host = std::make_unique<CSession>(CSessionConfiguration("ScannedHost", address, port, name, 0, type,
                                                                 CSessionConfiguration::MODE_HOST, 1, CVersion(),
                                                                 true));
    host->GetEndpoint().SetServiceTimeout(0);
    return host;
}

TEST_F(MultiplayerMenuWindow, TheScanListsHostedGamesAsTheyComeAndGo)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    SNetworkSettings& network = SNetworkSettings::Get();
    network.m_GamePort = static_cast<std::uint16_t>(port);
    network.m_LocalAddressOverride = Loopback(1);
    network.m_ScanFirstAddress = 1;
    network.m_ScanLastAddress = 2;
    network.m_ScanRetrySeconds = 0.2;
    ASSERT_TRUE(OpenMenu());
    RunFrames(3);
    ASSERT_EQ(Games().GetRowCount(), 1);
    const auto* placeholder = dynamic_cast<const CGameNameMember*>(Games().GetOptions().front());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetConfiguration().GetStatus(), 0);
    EXPECT_TRUE(MenuButton("join").IsDisabled());
    CompareFrame("multiplayer_menu");

    std::unique_ptr<CSession> hosted = MakeScannedHost(HOSTED_GAME_TYPE, 1, "Spring offensive", port);
    std::unique_ptr<CSession> other = MakeScannedHost(JOINED_GAME_TYPE, 2, "Not for the list", port);
    m_EachFrame = [&] {
        for (CSession* host : {hosted.get(), other.get()})
            if (host != nullptr)
                host->Update();
    };
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "scan"));
    ASSERT_TRUE(RunUntil([&] { return Menu().GetFoundGames().size() == 1; }, 30));
    RunFrames(2);
    ASSERT_EQ(Games().GetRowCount(), 1);
    auto* row = dynamic_cast<CGameNameMember*>(Games().GetOptions().front());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetConfiguration().GetGameName(), "Spring offensive");
    EXPECT_EQ(row->GetConfiguration().GetAddress(), Loopback(1));
    ASSERT_TRUE(ClickElement(row->GetCheckBox()));
    EXPECT_TRUE(row->IsSelected());
    EXPECT_FALSE(MenuButton("join").IsDisabled());
    // Fetch after fetch the row stays, its choice with it; the other type
    // never comes.
    RunFrames(40);
    ASSERT_EQ(Games().GetRowCount(), 1);
    EXPECT_EQ(Games().GetOptions().front(), row);
    EXPECT_TRUE(row->IsSelected());

    hosted->GetEndpoint().Disconnect(100);
    hosted.reset();
    ASSERT_TRUE(RunUntil([&] { return Menu().GetFoundGames().empty(); }, 30));
    RunFrames(2);
    ASSERT_EQ(Games().GetRowCount(), 1);
    EXPECT_EQ(dynamic_cast<const CGameNameMember*>(Games().GetOptions().front())->GetConfiguration().GetStatus(), 0);
    EXPECT_TRUE(MenuButton("join").IsDisabled());

    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "scan"));
    EXPECT_EQ(App().GetSession()->GetSessionName(), CSession::INITIAL_SESSION_NAME);
    EXPECT_FALSE(App().GetSession()->GetEndpoint().IsScanning());
    m_EachFrame = nullptr;
    other.reset();

    // The online lobby opens from its button, leaving the flag, and its
    // login window's Back returns to the menu.
    CSettings::GetInstance().SetSimple(true);
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "metaserver"));
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_LOBBY);
    auto* lobby = dynamic_cast<CMetaserverInterface*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_LOBBY));
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(Click(lobby->GetWindow(CMetaserverInterface::LOGIN_WINDOW), "BackButton"));
    EXPECT_TRUE(CSettings::GetInstance().IsSimple());
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MULTIPLAYER);
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "back"));
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_FALSE(CSettings::GetInstance().IsSimple());
}

// One client of the loopback test below, a program of its own. Its role
// says what it meets: "join" reaches the setup, picks the nation the host
// names, accepts its faction's victory conditions and plays three days;
// "taken" meets a name in use, joins again under the name "Cara" and tells
// the victory choice it executed; "version" and "banned" are refused. Each
// step's outcome goes to a file of its own, and each waits for the host's
// word before it begins, so that the programs start up side by side.
class MultiplayerMenuPeer : public MultiplayerMenuWindow
{
protected:
    // The outcome of the step, written whole under its name.
    static void Tell(const char* step, const std::string& text)
    {
        WriteFileWhole(std::getenv(PEER_OUT) + std::string(".") + step, text);
    }
    static std::filesystem::path WordPath(const char* step)
    {
        return std::filesystem::path(std::getenv(PEER_STOP)).parent_path() / ("word." + std::string(step));
    }
    // The host's word for the step, its text; frames run while it comes.
    std::string AwaitWord(const char* step) const
    {
        EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(WordPath(step)); }, 300)) << step;
        return ReadFile(WordPath(step));
    }
    // The word to join, before this machine is part of any game: the wait
    // leaves the processor to the machines already playing.
    static void AwaitWordToJoin(const char* step)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (!std::filesystem::exists(WordPath(step)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void ReachTheSetup(const std::string& role)
    {
        if (role == "taken")
        {
            ASSERT_TRUE(RunUntil([&] { return Logged("NAME_TAKEN"); }, 30));
            RunFrames(3);
            ASSERT_TRUE(Click(&Menu().GetConnectWindow(), "back"));
            EXPECT_EQ(App().GetSession()->GetSessionName(), CSession::INITIAL_SESSION_NAME);
            ASSERT_TRUE(JoinByAddress("Cara", "127.0.0.1"));
        }
        ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 30));
        const std::size_t players = static_cast<std::size_t>(role == "taken" ? 3 : 2);
        ASSERT_TRUE(RunUntil([&] { return CCurrentGameState::Get().GetHumanPlayers().size() >= players; }, 30));
        RunFrames(5);
        Tell("setup", std::string(role == "taken" ? "NAME_TAKEN " : "") + "setup " +
                          CSettings::GetInstance().GetLastHost() + " " + PlayerOrder() + "\n");
    }
    // The shield of the named country, clicked; then the victory window
    // opened from its button and accepted.
    void PickAndChooseVictory(const std::string& tagText)
    {
        CGameSetup& setup = Setup();
        const CCountryTag tag = CCountryTag::FromText(tagText);
        ASSERT_TRUE(RunUntil([&] { return ShieldOf(setup, tag) != nullptr; }, 60)) << tagText;
        ASSERT_TRUE(ClickElement(ShieldOf(setup, tag)));
        CCurrentGameState& state = CCurrentGameState::Get();
        ASSERT_TRUE(RunUntil([&] { return state.GetLocalTag() == tag; }, 30));
        CButton* button = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("victoryconditions_button"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !button->IsDisabled(); }, 30)) << "the country leads its faction";
        ASSERT_TRUE(ClickElement(button));
        CSelectVictoryConditionsView* view = setup.GetVictoryView();
        ASSERT_TRUE(view != nullptr && view->IsVisible());
        ASSERT_TRUE(Click(view->GetWindow(), "accept_button"));
        ASSERT_FALSE(view->IsVisible());
    }
    // Three days of the game the host started, and the state hash at their
    // end.
    void PlayThreeDays()
    {
        CInGameIdler* shell = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(App().GetCurrentIdler())) != nullptr; },
                             120))
            << "the client enters the host's game: " << Setup().GetPlayTooltip();
        const std::int32_t last = CCurrentGameState::Get().GetDate().GetHours() + PLAYED_HOURS - 1;
        const CStepWatch& watch = CCurrentGameState::Get().GetStepWatch();
        ASSERT_TRUE(RunUntil([&] { return watch.FindOwn(last).has_value(); }, 300));
        Tell("played", std::to_string(*watch.FindOwn(last)) + " " + CCurrentGameState::Get().GetLocalTag().ToString());
    }
};

TEST_F(MultiplayerMenuPeer, JoinsTheHostByItsAddress)
{
    const char* role = std::getenv(PEER_ROLE);
    if (role == nullptr)
        return;
    // The game's scripts get the game's classes, and the passes stay on
    // the main thread, as the host's.
    SetLuaStateInitialiser(RegisterScriptApi);
    CGameState::SetThreadSetting(1);
    if (!Start(std::getenv(PEER_USER)))
        GTEST_SKIP() << m_World->GetSkipReason();
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(std::atoi(std::getenv(PEER_PORT)));
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    const std::string wanted = role;
    AwaitWordToJoin(role);
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(JoinByAddress(std::getenv(PEER_NAME), "  127.0.0.1 "));
    if (wanted == "version" || wanted == "banned")
    {
        const char* key = wanted == "version" ? "BAD_VERSION" : "BANNED";
        ASSERT_TRUE(RunUntil([&] { return Logged(key); }, 30));
        Tell("setup", key + std::string(" ") + App().GetSession()->GetSessionName() + "\n");
        return;
    }
    ReachTheSetup(wanted);
    if (HasFatalFailure())
        return;
    App().GetSession()->SetExecutedObserver([](const CCommand& command) {
        if (command.GetType() == TOKEN_choose_victory_conditions)
            Tell("victory", std::to_string(command.GetSender()) + " " + ChosenVictoryConditions());
    });
    if (wanted == "join")
    {
        PickAndChooseVictory(AwaitWord("pick"));
        PlayThreeDays();
        EXPECT_TRUE(RunUntil([] { return std::filesystem::exists(std::getenv(PEER_STOP)); }, 300));
    }
    else
        AwaitWord("banned");
    if (CSession* session = App().GetSession())
        session->SetExecutedObserver(nullptr);
}

// The host of the menu and its clients, each a program of its own: all
// start up at once, and each client joins when the host gives it the word.
// The host and the first client then pick their nations, the client, leader
// of its faction, chooses its victory conditions, which every machine takes,
// and the two play three days from the setup in step.
TEST_F(MultiplayerMenuWindow, ClientsJoinTheMenusHostByATypedAddressAndPlayWithIt)
{
    if (!StartLoopbackHost())
        GTEST_SKIP() << m_World->GetSkipReason();
    const int port = m_Port;
    ASSERT_GT(port, 0);

    CTempFolder work("multiplayer_menu_loopback");
    ASSERT_TRUE(work.IsMade());
    const std::filesystem::path stop = work.GetPath() / "stop";
    const auto word = [&](const std::string& step, const std::string& text = "go") {
        GiveWord(work.GetPath(), step, text);
    };
    struct SPeer
    {
        const char* m_Role;
        const char* m_Name;
        std::unique_ptr<CChildProcess> m_Process;
    };
    SPeer peers[] = {{"version", "Vera", nullptr}, {"join", "Anna", nullptr}, {"taken", "Anna", nullptr},
                     {"banned", "Bodo", nullptr}};
    for (SPeer& peer : peers)
    {
        const std::string role = peer.m_Role;
        const std::filesystem::path user = work.GetPath() / role;
        std::filesystem::create_directories(user);
        const std::string command = "env " + std::string(PEER_ROLE) + "=" + role + " " + PEER_PORT + "=" +
                                    std::to_string(port) + " " + PEER_NAME + "=" + peer.m_Name + " " + PEER_USER +
                                    "='" + user.string() + "' " + PEER_OUT + "='" +
                                    (work.GetPath() / role).string() + ".out' " + PEER_STOP + "='" + stop.string() +
                                    "' '" + OwnProgram() + "' --gtest_filter=MultiplayerMenuPeer.*";
        peer.m_Process = std::make_unique<CChildProcess>(command, work.GetPath() / (role + ".log"));
    }
    // What the client of the role told of the step, once it is there.
    const auto told = [&](const std::string& role, const char* step) {
        const std::filesystem::path out = work.GetPath() / (role + ".out." + step);
        const bool met = RunUntil([&] { return std::filesystem::exists(out); }, 300);
        EXPECT_TRUE(met) << role << " " << step << "\n"
                         << ReadFile(work.GetPath() / (role + ".log")).substr(0, 6000);
        return met ? ReadFile(out) : std::string();
    };

    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(Type(&Menu().GetMainWindow(), "playername", "Host"));
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "host"));
    ASSERT_TRUE(Type(Menu().GetNamingWindow(), "edit", "Spring"));
    ASSERT_TRUE(Click(Menu().GetNamingWindow(), "ok_host_button"));
    ASSERT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
    CSession& session = *App().GetSession();
    EXPECT_EQ(session.GetMode(), CSessionConfiguration::MODE_HOST);
    EXPECT_EQ(session.GetConfiguration().GetGameName(), "Spring");
    EXPECT_TRUE(FrontEnd().GetConnectRequest().m_Host);
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 1; }, 10));

    const CVersion own = session.GetOwnVersion();
    CVersion other = own;
    other.SetData(own.GetData() + 1);
    session.SetOwnVersion(other);
    word("version");
    EXPECT_EQ(told("version", "setup"), "BAD_VERSION " + std::string(CSession::INITIAL_SESSION_NAME) + "\n");
    session.SetOwnVersion(own);

    word("join");
    const std::string joined = told("join", "setup");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 2; }, 30));
    word("taken");
    const std::string taken = told("taken", "setup");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 3; }, 30));
    RunFrames(10);
    // Every machine holds the players in the order of their ids.
    EXPECT_EQ(joined.rfind("setup 127.0.0.1 ", 0), 0u) << joined;
    EXPECT_EQ(taken, "NAME_TAKEN setup 127.0.0.1 " + PlayerOrder() + "\n");
    const std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
    EXPECT_TRUE(std::is_sorted(players.begin(), players.end(), [](const CHumanPlayer& a, const CHumanPlayer& b) {
        return a.GetId() < b.GetId();
    }));
    const auto idOf = [&](const char* name) {
        return std::find_if(players.begin(), players.end(),
                            [&](const CHumanPlayer& player) { return player.GetName() == name; })
            ->GetId();
    };
    const int anna = idOf("Anna");
    const int cara = idOf("Cara");

    // The host takes a nation of the start; the client the one leading a
    // faction, whose conditions it chooses for every machine.
    CGameSetup& setup = Setup();
    const CCountryTag leader = FactionLeaderOf(setup.GetStartCountries());
    ASSERT_TRUE(leader.IsValid()) << "a country of the start leads a faction";
    CIcon* hostShield = nullptr;
    for (CIcon* shield : setup.GetShields())
        if (shield->GetCountryIndex() != leader.GetIndex())
            hostShield = shield;
    ASSERT_NE(hostShield, nullptr);
    ASSERT_TRUE(ClickElement(hostShield));
    const CCountryTag hostCountry = CCurrentGameState::Get().GetLocalTag();
    ASSERT_EQ(hostCountry.GetIndex(), hostShield->GetCountryIndex());
    std::string hostVictory;
    session.SetExecutedObserver([&hostVictory](const CCommand& command) {
        if (command.GetType() == TOKEN_choose_victory_conditions)
            hostVictory = std::to_string(command.GetSender()) + " " + ChosenVictoryConditions();
    });
    word("pick", leader.ToString());
    const std::string joinedVictory = told("join", "victory");
    const std::string takenVictory = told("taken", "victory");
    ASSERT_TRUE(RunUntil([&] { return !hostVictory.empty(); }, 30));
    session.SetExecutedObserver(nullptr);
    EXPECT_EQ(hostVictory.rfind(std::to_string(anna) + " ", 0), 0u) << hostVictory;
    EXPECT_NE(hostVictory, std::to_string(anna) + " ") << "conditions were chosen";
    EXPECT_EQ(joinedVictory, hostVictory);
    EXPECT_EQ(takenVictory, hostVictory);

    // The clients all come from one address: banning one from its row bars
    // the next.
    CListBox* rows = setup.FindList("multiplayer", "multiplayer_list");
    ASSERT_NE(rows, nullptr);
    CHumanItem* caraRow = nullptr;
    for (CStandardlistboxItem* option : rows->GetOptions())
        if (auto* row = dynamic_cast<CHumanItem*>(option); row != nullptr && row->GetPlayer().GetId() == cara)
            caraRow = row;
    ASSERT_NE(caraRow, nullptr);
    ASSERT_TRUE(ClickElement(caraRow->FindButton("button_ban")));
    word("banned");
    EXPECT_EQ(told("banned", "setup"), "BANNED " + std::string(CSession::INITIAL_SESSION_NAME) + "\n");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 2; }, 30));

    CButton* play = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("play_button"));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !play->IsDisabled(); }, 30)) << setup.GetPlayTooltip();
    ASSERT_TRUE(ClickElement(play));
    CInGameIdler* shell = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(App().GetCurrentIdler())) != nullptr; }, 60));
    CCurrentGameState& state = CCurrentGameState::Get();
    EXPECT_EQ(state.GetLocalTag(), hostCountry);
    const std::int32_t last = state.GetDate().GetHours() + PLAYED_HOURS - 1;
    state.SetSpeed(CGameState::FASTEST_SPEED);
    ASSERT_TRUE(StartFromTheInGameLobby(*shell, 2));
    session.PostCommand(std::make_unique<CPauseGame>("Host", false));
    ASSERT_TRUE(RunUntil([&] { return state.GetStepWatch().FindOwn(last).has_value(); }, 300))
        << "the host's clock stands at " << state.GetDate().ToString();
    EXPECT_EQ(told("join", "played"), std::to_string(*state.GetStepWatch().FindOwn(last)) + " " + leader.ToString());
    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());

    std::ofstream(stop) << "done";
    for (SPeer& peer : peers)
        EXPECT_EQ(peer.m_Process->Wait(), 0) << ReadFile(work.GetPath() / (std::string(peer.m_Role) + ".log"));
}
} // namespace

namespace
{
constexpr std::int32_t STAGED_PLAYED_HOURS = 2 * 24;

// The client of the staged game below: it joins, takes the country the
// host names, plays the stages confirming last, plays two days and tells
// its last hour's hash, the factions, what it refused and its save at the
// host's pause.
TEST_F(MultiplayerMenuPeer, PlaysAStagedGameWithTheHost)
{
    const char* role = std::getenv(PEER_ROLE);
    if (role == nullptr || std::string(role) != "staged")
        return;
    SetLuaStateInitialiser(RegisterScriptApi);
    CGameState::SetThreadSetting(1);
    if (!Start(std::getenv(PEER_USER)))
        GTEST_SKIP() << m_World->GetSkipReason();
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(std::atoi(std::getenv(PEER_PORT)));
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    AwaitWordToJoin("staged");
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(JoinByAddress(std::getenv(PEER_NAME), "127.0.0.1"));
    ReachTheSetup("join");
    std::istringstream picks(AwaitWord("pick"));
    std::string ownText;
    std::string hostText;
    picks >> ownText >> hostText;
    const CCountryTag own = CCountryTag::FromText(ownText);
    CGameSetup& setup = Setup();
    ASSERT_TRUE(RunUntil([&] { return CCurrentGameState::Get().IsStagedSetup() && ShieldOf(setup, own) != nullptr; },
                         60));
    ASSERT_TRUE(ClickElement(ShieldOf(setup, own)));
    ASSERT_TRUE(RunUntil([&] { return CCurrentGameState::Get().GetLocalTag() == own; }, 30));

    SStagedTale tale;
    PlayTheStages(true, CCountryTag::FromText(hostText), tale);
    if (HasFatalFailure())
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    const std::int32_t last = state.GetDate().GetHours() + STAGED_PLAYED_HOURS - 1;
    std::string save;
    RecordSaveAtThePause(*App().GetSession(), last, save);
    ASSERT_TRUE(RunUntil([&] { return state.GetStepWatch().FindOwn(last).has_value() && !save.empty(); }, 300));
    App().GetSession()->SetExecutedObserver(nullptr);
    std::ofstream(std::getenv(PEER_OUT) + std::string(".save"), std::ios::binary) << save;
    Tell("played", std::to_string(*state.GetStepWatch().FindOwn(last)) + "\n" + tale.ToString());
    EXPECT_TRUE(RunUntil([] { return std::filesystem::exists(std::getenv(PEER_STOP)); }, 300));
}

// A staged game of two machines, each a program of its own on the loopback
// network, from the multiplayer setup's staged bookmark: each changes its
// neutrality, the client its alignment in the frame of the last
// confirmation, each asks for a level below its minimum and raises one,
// each resets its deployment and moves a unit the reset rebuilt; both
// refuse the same changes, hold the same factions after the diplomacy
// stage and the same unit identities after the reset, and play two days
// with the same hours and the same save.
TEST_F(MultiplayerMenuWindow, AStagedGameOfTwoMachinesRunsItsStagesInStep)
{
    if (!StartLoopbackHost())
        GTEST_SKIP() << m_World->GetSkipReason();
    const int port = m_Port;
    ASSERT_GT(port, 0);
    CTempFolder work("staged_setup_loopback");
    ASSERT_TRUE(work.IsMade());
    const std::filesystem::path stop = work.GetPath() / "stop";
    const std::filesystem::path out = work.GetPath() / "staged.out";
    const auto word = [&](const std::string& step, const std::string& text) {
        GiveWord(work.GetPath(), step, text);
    };
    const auto told = [&](const char* step) {
        const std::filesystem::path path = out.string() + "." + step;
        const bool met = RunUntil([&] { return std::filesystem::exists(path); }, 300);
        EXPECT_TRUE(met) << step << "\n" << ReadFile(work.GetPath() / "staged.log").substr(0, 6000);
        return met ? ReadFile(path) : std::string();
    };
    std::filesystem::create_directories(work.GetPath() / "staged");
    CChildProcess peer("env " + std::string(PEER_ROLE) + "=staged " + PEER_PORT + "=" + std::to_string(port) + " " +
                           PEER_NAME + "=Anna " + PEER_USER + "='" + (work.GetPath() / "staged").string() + "' " +
                           PEER_OUT + "='" + out.string() + "' " + PEER_STOP + "='" + stop.string() + "' '" +
                           OwnProgram() + "' --gtest_filter=MultiplayerMenuPeer.PlaysAStagedGameWithTheHost",
                       work.GetPath() / "staged.log");

    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(Type(&Menu().GetMainWindow(), "playername", "Host"));
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "host"));
    ASSERT_TRUE(Type(Menu().GetNamingWindow(), "edit", "Staged"));
    ASSERT_TRUE(Click(Menu().GetNamingWindow(), "ok_host_button"));
    ASSERT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
    word("staged", "go");
    ASSERT_FALSE(told("setup").empty());
    CCurrentGameState& state = CCurrentGameState::Get();
    ASSERT_TRUE(RunUntil([&] { return state.GetHumanPlayers().size() == 2; }, 30));

    CGameSetup& setup = Setup();
    ASSERT_TRUE(Click(setup.GetWindow(), "cgm_tab"));
    CListBox* bookmarks = setup.FindList("cgm_bookmarks", "bookmarks_list");
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_EQ(bookmarks->GetRowCount(), 1);
    ASSERT_TRUE(Click(bookmarks->GetOptions()[0]->GetWindow(), "bookmark"));
    ASSERT_TRUE(state.IsStagedSetup());
    ASSERT_GE(setup.GetShields().size(), 2u);
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    const CCountryTag hostCountry = state.GetLocalTag();
    CCountryTag clientCountry;
    for (const CCountryTag& tag : setup.GetStartCountries())
        if (tag.GetIndex() != hostCountry.GetIndex() && ShieldOf(setup, tag) != nullptr && !clientCountry.IsValid())
            clientCountry = tag;
    ASSERT_TRUE(clientCountry.IsValid());
    word("pick", clientCountry.ToString() + " " + hostCountry.ToString());

    CButton* play = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("play_button"));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(RunUntil([&] {
        const std::vector<CHumanPlayer>& players = state.GetHumanPlayers();
        return !play->IsDisabled() && std::any_of(players.begin(), players.end(), [&](const CHumanPlayer& player) {
                   return player.GetCountry() == clientCountry;
               });
    }, 60)) << setup.GetPlayTooltip();
    ASSERT_TRUE(ClickElement(play));
    SStagedTale tale;
    PlayTheStages(false, clientCountry, tale);
    if (HasFatalFailure())
        return;

    auto* shell = dynamic_cast<CInGameIdler*>(App().GetCurrentIdler());
    ASSERT_NE(shell, nullptr);
    const std::int32_t last = state.GetDate().GetHours() + STAGED_PLAYED_HOURS - 1;
    std::string save;
    RecordSaveAtThePause(*App().GetSession(), last, save);
    state.SetSpeed(CGameState::FASTEST_SPEED);
    ASSERT_TRUE(RunUntil([&] { return shell->IsSessionLive(); }, 60));
    CSession& session = *App().GetSession();
    session.PostCommand(std::make_unique<CPauseGame>("Host", false));
    ASSERT_TRUE(RunUntil([&] { return state.GetStepWatch().FindOwn(last).has_value(); }, 300))
        << "the host's clock stands at " << state.GetDate().ToString();
    session.PostCommand(std::make_unique<CPauseGame>("Host", true));
    ASSERT_TRUE(RunUntil([&] { return !save.empty(); }, 60));
    session.SetExecutedObserver(nullptr);

    const std::string played = told("played");
    EXPECT_EQ(played, std::to_string(*state.GetStepWatch().FindOwn(last)) + "\n" + tale.ToString());
    EXPECT_GE(tale.m_RefusedResearch, 1) << "a change below a minimum that reached the machines";
    EXPECT_EQ(tale.m_RefusedTeleports, 0) << "every rebuilt unit a move named was found";
    EXPECT_EQ(tale.m_BelowMinimum, 0) << "no level fell below its minimum on either machine";
    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());
    // The victory conditions too: nobody chose them here, and the host may
    // have played a game before in the program; the game plays for the
    // host's choice on both machines.
    EXPECT_TRUE(ReadFile(out.string() + ".save") == save) << "the saves differ";
    std::ofstream(stop) << "done";
    EXPECT_EQ(peer.Wait(), 0) << ReadFile(work.GetPath() / "staged.log").substr(0, 6000);
}
} // namespace
