// The multiplayer menu on the generated interface, in a front end without
// an application: every element the menu and its rows look up is there with
// its kind, and every text it shows; the found-games list with no scan; the
// naming window's confirm button bound to one use at a time; the session's
// notifications while it connects; and a join of an address where no game
// listens.

#include "interface_world_fixture.h"

#include "frontend/front_end.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "frontend/game_name_member.h"
#include "frontend/multiplayer_configurations.h"
#include "frontend/multiplayer_menu_view.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "messagehandler/message_handler.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "rules/game_settings.h"
#include "support/free_port.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/sound_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives the multiplayer menu of a front end built on a generated interface by calling the view's
// handlers directly in place of clicks, then checks the windows, log keys and settings that
// result. Each test gets its own front end from SetUp and reaches the menu through m_Menu, a
// pointer fetched from that front end and not owned here. The network settings and the user
// settings are shared by the whole process, so SetUp copies the values the tests change and
// TearDown writes them back. Tests that need the live screen switch to SCREEN_MULTIPLAYER before
// calling a handler.
class MultiplayerMenuWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with objects that were never made.
        if (HasFatalFailure())
            return;
        ReadGuiFiles(CDirectorySettings::Get().ListFiles(DIRECTORY_INTERFACE, "", ".gui",
                                                         CDirectorySettings::LIST_BASE_FIRST));
        // The copies are taken before the first change, which is SetSimple(false) a few lines
        // down; read any later, the altered value would be what TearDown restores.
        m_SavedNetwork = SNetworkSettings::Get();
        m_SavedLastHost = CSettings::GetInstance().GetLastHost();
        m_SavedSimple = CSettings::GetInstance().IsSimple();
        CSettings::GetInstance().SetSimple(false);
        m_FrontEnd = std::make_unique<CFrontEnd>(m_Graphics.get(), m_Gui.get(), nullptr);
        m_FrontEnd->Reload();
        // The cast gives null both for a missing screen and for one of another type. The assertion
        // after it then keeps the test body from running, so the tests use m_Menu unchecked.
        m_Menu = dynamic_cast<CMultiplayerMenuView*>(m_FrontEnd->GetScreen(CFrontEnd::SCREEN_MULTIPLAYER));
        ASSERT_NE(m_Menu, nullptr);
    }
    void TearDown() override
    {
        // The front end goes first because it was given raw pointers to the graphics and the
        // interface, which belong to the fixture. From here on m_Menu dangles and must not be
        // used.
        m_FrontEnd.reset();
        // The handler is a singleton that outlives the test, so it is switched on whatever state
        // the test left it in.
        CMessageHandler::GetInstance().SetEnabled(true);
        SNetworkSettings::Get() = m_SavedNetwork;
        CSettings::GetInstance().SetLastHost(m_SavedLastHost);
        CSettings::GetInstance().SetSimple(m_SavedSimple);
        InterfaceWorldTest::TearDown();
    }

    CWindow& Naming() const { return *m_Menu->GetNamingWindow(); }
    // Null stands for a missing element as well as for one that is no CButton, so a single check
    // against null covers both the name and the kind.
    CButton* Button(const CWindow& window, const char* name) const
    {
        return dynamic_cast<CButton*>(window.FindButton(name));
    }
    // Matches are plain substrings with letter case counting, and they keep the order of the log,
    // which lets a caller compare them by position.
    std::vector<std::string> LogLinesWith(const std::string& part) const
    {
        std::vector<std::string> lines;
        for (const SWorldLogLine& line : m_Log)
            if (line.m_Text.find(part) != std::string::npos)
                lines.push_back(line.m_Text);
        return lines;
    }

    SNetworkSettings m_SavedNetwork;
    std::string m_SavedLastHost;
    bool m_SavedSimple = false;
    std::unique_ptr<CFrontEnd> m_FrontEnd;
    CMultiplayerMenuView* m_Menu = nullptr;
};

TEST_P(MultiplayerMenuWorldTest, TheWindowsHoldEveryElementAndText)
{
    // The fixture reads no sound definitions: the clicks' sound is missing
    // here alone. The connection's sound is one the world writes.
    std::vector<std::string> errors = WorldErrors();
    // Every line equal to this text is removed, newline included, so it does not matter how often
    // the sound was asked for. Any other error still fails the next check.
    std::erase(errors, "Sound click not found.\n");
    EXPECT_EQ(errors, std::vector<std::string>());
    const std::vector<SSoundEffect> sounds = GetSampleSoundEffects();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const SSoundEffect& sound) {
        return sound.m_Name == CMultiplayerMenuView::CONNECT_SOUND;
    }));
    const CWindow& main = m_Menu->GetMainWindow();
    for (const char* name : {"host", "join", "back", "metaserver", "scan", "join_direct"})
        EXPECT_NE(Button(main, name), nullptr) << name;
    EXPECT_NE(main.FindEditBox("playername"), nullptr);
    EXPECT_NE(main.FindListBox("games"), nullptr);
    EXPECT_NE(Button(m_Menu->GetConnectWindow(), "back"), nullptr);
    EXPECT_NE(m_Menu->GetConnectWindow().FindListBox("info_list"), nullptr);
    // Fatal, unlike its neighbours, because Naming() dereferences this pointer in the lines that
    // follow.
    ASSERT_NE(m_Menu->GetNamingWindow(), nullptr);
    EXPECT_NE(Naming().FindTextBox("Title"), nullptr);
    EXPECT_NE(Naming().FindEditBox("edit"), nullptr);
    EXPECT_NE(Button(Naming(), "ok_host_button"), nullptr);
    EXPECT_NE(Button(Naming(), "back_button"), nullptr);
    EXPECT_FALSE(Naming().IsVisible());

    const CGameNameMember row(m_Gui.get(), m_FrontEnd->GetObjectGroup(), MakeHostConfiguration("Autumn", CVersion()));
    ASSERT_NE(row.GetWindow(), nullptr);
    EXPECT_NE(row.GetCheckBox(), nullptr);
    EXPECT_EQ(ElementText(*row.GetWindow(), "game_label"), "Autumn");
    const CStandardlistboxItem line(m_Gui.get(), m_FrontEnd->GetObjectGroup(), CMultiplayerMenuView::LOG_LINE_TYPE);
    ASSERT_NE(line.GetWindow(), nullptr);
    EXPECT_NE(line.GetWindow()->FindTextBox(CMultiplayerMenuView::LOG_LINE_TEXT), nullptr);

    // A text that equals its own key counts as missing, so no entry may be worded exactly like its
    // key.
    for (const char* key : {"SCAN", "STOP_SCAN", "HOST_TITLE", "JOIN_IP_TITLE", "HOST_BUTTON", "JOIN_BUTTON",
                            "FE_NONE_FOUND", "FE_PLAYER", "CONNECTING", "GAME_NOT_FOUND", "BAD_VERSION", "BANNED",
                            "CONNECTION_FAILED", "NAME_TAKEN", "HOTJOIN_ACCEPTED", "HOTJOIN_DECLINED"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    EXPECT_EQ(ElementText(main, "scan_label"), GetLocalisedText("SCAN"));
    // The online lobby's screen is there: its button is on.
    EXPECT_FALSE(Button(main, "metaserver")->IsDisabled());
}

TEST_P(MultiplayerMenuWorldTest, WithoutAScanOnePlaceholderRowThatCannotBeJoined)
{
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
    // Several frames are run so that a placeholder added once per frame would show: the list would
    // then hold three rows instead of one.
    for (int frame = 0; frame < 3; ++frame)
        m_Menu->Update();
    CListBox* games = m_Menu->GetMainWindow().FindListBox("games");
    ASSERT_EQ(games->GetRowCount(), 1);
    auto* row = dynamic_cast<CGameNameMember*>(games->GetOptions().front());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ElementText(*row->GetWindow(), "game_label"), GetLocalisedText("FE_NONE_FOUND"));
    EXPECT_EQ(row->GetConfiguration().GetStatus(), 0);
    CButton* join = Button(m_Menu->GetMainWindow(), "join");
    EXPECT_TRUE(join->IsDisabled());
    // Even chosen, it is no game.
    row->GetCheckBox()->Check();
    // The frame lets the menu look at the button again now that the row is selected; the disabled
    // state seen before the choice would prove nothing.
    m_Menu->Update();
    EXPECT_TRUE(row->IsSelected());
    EXPECT_TRUE(join->IsDisabled());
    // Called directly, the handler is not shielded by the disabled button and has to refuse by
    // itself. An attempt to connect would have left a key such as CONNECTING in the log.
    m_Menu->OnJoin();
    EXPECT_TRUE(m_Menu->GetLogKeys().empty());
}

TEST_P(MultiplayerMenuWorldTest, TheNamingWindowServesOneUseAtATime)
{
    CSettings::GetInstance().SetLastHost("10.1.2.3");
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
    CButton* confirm = Button(Naming(), "ok_host_button");
    // The count before the first use is the baseline. Each opening has to replace the confirm
    // button's binding: if OnHost added its own and kept the one from OnJoinDirect, the count
    // would end at glues + 1 and one click would reach both.
    const std::size_t glues = confirm->GetObserverCount();

    m_Menu->OnJoinDirect();
    EXPECT_TRUE(Naming().IsVisible());
    EXPECT_FALSE(m_Menu->GetMainWindow().IsVisible());
    EXPECT_EQ(ElementText(Naming(), "Title"), GetLocalisedText("JOIN_IP_TITLE"));
    EXPECT_EQ(ElementText(Naming(), "ok_host_button_label"), GetLocalisedText("JOIN_BUTTON"));
    EXPECT_EQ(Naming().FindEditBox("edit")->GetText(), "10.1.2.3");
    EXPECT_EQ(confirm->GetObserverCount(), glues);

    m_Menu->OnNamingBack();
    EXPECT_FALSE(Naming().IsVisible());
    EXPECT_TRUE(m_Menu->GetMainWindow().IsVisible());
    m_Menu->OnHost();
    EXPECT_EQ(ElementText(Naming(), "Title"), GetLocalisedText("HOST_TITLE"));
    EXPECT_EQ(ElementText(Naming(), "ok_host_button_label"), GetLocalisedText("HOST_BUTTON"));
    EXPECT_EQ(confirm->GetObserverCount(), glues);
    EXPECT_EQ(m_Gui->GetFocus(), Naming().FindEditBox("edit"));
}

// Three attempts of growing patience, then the two lines; the typed
// address is stored and used without its blanks, and a second join adds to
// the log.
TEST_P(MultiplayerMenuWorldTest, AnAddressWhereNoGameListensIsTriedThreeTimes)
{
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    // Has to be set before the join, whose request takes its port from here, as the check of
    // GetPort() below shows.
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(port);
    SNetworkSettings::Get().m_JoinSeconds = 1.0;
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
    m_Menu->OnJoinDirect();
    Naming().FindEditBox("edit")->SetText(" \t127.0.0.1 \r\n");
    // The call returns only when all attempts are over: the checks below follow at once, with no
    // Update between.
    m_Menu->OnJoinAddressConfirm();

    EXPECT_EQ(CSettings::GetInstance().GetLastHost(), "127.0.0.1");
    EXPECT_EQ(m_FrontEnd->GetConnectRequest().m_Configuration.GetAddressText(), "127.0.0.1");
    EXPECT_EQ(m_FrontEnd->GetConnectRequest().m_Configuration.GetPort(), port);
    EXPECT_FALSE(m_FrontEnd->GetConnectRequest().m_Host);
    const std::vector<std::string> attempts = LogLinesWith("Connection attempt");
    // Fatal because the loop indexes limits, which has three entries, by the number of attempts
    // found. The limits rise by 1.5 s each time: 0.6, 2.1, 3.6.
    ASSERT_EQ(attempts.size(), 3u);
    const char* limits[] = {"within 0.6 s", "within 2.1 s", "within 3.6 s"};
    for (std::size_t i = 0; i < attempts.size(); ++i)
        EXPECT_NE(attempts[i].find(limits[i]), std::string::npos) << attempts[i];
    // The attempts are not logged one by one for the player: three of them give one opening line
    // and one closing line.
    EXPECT_EQ(m_Menu->GetLogKeys(), (std::vector<std::string>{"CONNECTING", "GAME_NOT_FOUND"}));
    CListBox* log = m_Menu->GetConnectWindow().FindListBox("info_list");
    ASSERT_EQ(log->GetRowCount(), 2);
    const auto* last = dynamic_cast<const CStandardlistboxItem*>(log->GetOptions().back());
    EXPECT_EQ(ElementText(*last->GetWindow(), "text"), GetLocalisedText("GAME_NOT_FOUND"));
    EXPECT_TRUE(m_Menu->GetConnectWindow().IsVisible());
    EXPECT_FALSE(m_Menu->GetMainWindow().IsVisible());

    // No address is typed again, so this join works from the request already stored. Its two lines
    // follow the first two, making four.
    m_Menu->Connect();
    EXPECT_EQ(log->GetRowCount(), 4);
    m_Menu->OnConnectionBack();
    EXPECT_TRUE(m_Menu->GetMainWindow().IsVisible());
    EXPECT_FALSE(m_Menu->GetConnectWindow().IsVisible());
}

// Ready for the setup, the name is compared with the players the host's
// game holds, letter case counting; a declined hot join leaves the session
// to the next frame.
TEST_P(MultiplayerMenuWorldTest, TheSessionsNotificationsWhileConnecting)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    // The game state outlives the test, so the players are copied here and put back in the last
    // line. The checks between are all EXPECT, which carry on after a failure; an ASSERT among
    // them could return early and leave the made-up players to later tests.
    const std::vector<CHumanPlayer> savedPlayers = state.GetHumanPlayers();
    state.GetHumanPlayers() = {CHumanPlayer("Host", 1, false), CHumanPlayer("Anna", 2, false)};
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
    struct SCase
    {
        const char* m_Name;
        bool m_Taken;
    };
    // "Anna" matches the second player exactly, so one line is logged and the screen stays. "anna"
    // differs in its first letter, so nothing is logged and the game setup opens.
    for (const SCase& entry : {SCase{"Anna", true}, SCase{"anna", false}})
    {
        SCOPED_TRACE(entry.m_Name);
        m_FrontEnd->SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
        m_FrontEnd->GetConnectRequest().m_PlayerName = entry.m_Name;
        // Counted afresh in each round, since lines from an earlier case may still be in the log;
        // only the difference tells what this notification added.
        const std::size_t lines = m_Menu->GetLogKeys().size();
        m_Menu->OnSessionChanged(CSession::EVENT_RUNNING);
        EXPECT_EQ(m_Menu->GetLogKeys().size(), lines + (entry.m_Taken ? 1 : 0));
        if (entry.m_Taken)
            EXPECT_EQ(m_Menu->GetLogKeys().back(), "NAME_TAKEN");
        EXPECT_EQ(m_FrontEnd->GetCurrentScreen(),
                  entry.m_Taken ? CFrontEnd::SCREEN_MULTIPLAYER : CFrontEnd::SCREEN_GAME_SETUP);
    }

    // The last case ended on the game setup screen, so the menu has to be brought back first.
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
    m_Menu->OnSessionChanged(CSession::EVENT_HOT_JOIN);
    EXPECT_EQ(m_Menu->GetLogKeys().back(), "HOTJOIN_DECLINED");
    // The notification only marks the reset as pending, and the Update below carries it out and
    // clears the mark.
    EXPECT_TRUE(m_Menu->IsResetPending());
    m_Menu->Update();
    EXPECT_FALSE(m_Menu->IsResetPending());
    const std::size_t lines = m_Menu->GetLogKeys().size();
    // This event is not one the player is told about: the log keeps its length.
    m_Menu->OnSessionChanged(CSession::EVENT_MACHINE_CONNECTED);
    EXPECT_EQ(m_Menu->GetLogKeys().size(), lines);
    state.GetHumanPlayers() = savedPlayers;
}

// With a single value in the list, each test runs once, on the tiny world.
INSTANTIATE_TEST_SUITE_P(Tiny, MultiplayerMenuWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
