// The online lobby's screens on the generated interface, in a front end
// without an application: every element the screen and its handlers look
// up is there with its kind, and every text they show; the offline login;
// the chat's and the game list's rows; and, against a real lobby server on
// loopback with two users, the login, the chat, the channels, hosting,
// joining with a password, the launch, the keep-alives and the lost
// connection.

#include "interface_world_fixture.h"

#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "frontend/lobby_channels.h"
#include "frontend/lobby_game_list.h"
#include "frontend/metaserver_interface.h"
#include "frontend/multiplayer_menu_view.h"
#include "gamesetup/game_setup.h"
#include "gui/button.h"
#include "gui/chat_message.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_game_info.h"
#include "messagehandler/message_handler.h"
#include "net/network_settings.h"
#include "rules/game_settings.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/lobby_server_child.h"
#include "support/stepped_clock.h"
#include "text/localised_text.h"
#include "valkenrathlib/lobby/metaserver_harness.h"
#include "worldgen/sound_writer.h"

#include <gtest/gtest.h>


namespace
{
// Drives the lobby screen by calling its handlers directly and reads back what its windows show.
// The fixture builds a front end, gives the screen a clock that tests move by hand, and restores
// the process-wide settings afterwards. A test that needs the network calls StartServer first,
// because that sets the port and address the login uses, then Login, then PumpUntil for each
// answer it expects. Pump carries data one frame further: session, then screen, then the raw
// connections of the other users. Offline tests skip the server and log in with the local
// credential. The element check has a suite of its own.
constexpr char COLOUR = '\xA7';

// The fixture owns the front end, the server process and the peers. The screen belongs to the
// front end and the clock to the screen, so both raw pointers are good only as long as m_FrontEnd
// lives.
class MetaserverWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A failed ASSERT in the base's SetUp returns from that function alone. Without this check
        // the code below would go on with a world that may not be built.
        if (HasFatalFailure())
            return;
        RegisterLobbyCommandPrototypes();
        // The window definitions are read before the front end is made and reloaded, since its
        // screens find their windows by the names given in these files.
        ReadGuiFiles(CDirectorySettings::Get().ListFiles(DIRECTORY_INTERFACE, "", ".gui",
                                                         CDirectorySettings::LIST_BASE_FIRST));
        // Copies of process-wide settings, taken before a test changes them: the tests set ports
        // and addresses, shorten timeouts, and a login stores the player's name.
        m_SavedNetwork = SNetworkSettings::Get();
        m_SavedLastPlayer = CSettings::GetInstance().GetLastPlayer();
        m_SavedServer = CSettings::GetInstance().GetServerAddress();
        m_SavedLobbyPort = CSettings::GetInstance().GetLobbyPort();
        m_FrontEnd = std::make_unique<CFrontEnd>(m_Graphics.get(), m_Gui.get(), nullptr);
        m_FrontEnd->Reload();
        // The cast gives null for a screen of another class as well as for none, so the one
        // assertion below covers both.
        m_Screen = dynamic_cast<CMetaserverInterface*>(m_FrontEnd->GetScreen(CFrontEnd::SCREEN_LOBBY));
        ASSERT_NE(m_Screen, nullptr);
        auto clock = std::make_unique<CSteppedClock>();
        // The plain pointer is taken before the move, after which the local owner is empty. It is
        // the tests' way to set the time the screen reads.
        m_Clock = clock.get();
        m_Screen->SetClock(std::move(clock));
    }
    void TearDown() override
    {
        // The order matters: the front end goes while the base's graphics and interface still
        // exist, then the peers, and the server process they talk to last. The base is torn down
        // at the very end.
        m_FrontEnd.reset();
        m_Peers.clear();
        m_Server.reset();
        // The message handler is one shared instance, so it is left switched on for the tests that
        // follow in the same process.
        CMessageHandler::GetInstance().SetEnabled(true);
        SNetworkSettings::Get() = m_SavedNetwork;
        CSettings::GetInstance().SetLastPlayer(m_SavedLastPlayer);
        CSettings::GetInstance().SetServerAddress(m_SavedServer);
        CSettings::GetInstance().SetLobbyPort(m_SavedLobbyPort);
        // Joining leaves the mode at SETUP_CLIENT and hosting leaves it at SETUP_HOST, so it is
        // put back for the next test.
        SetMultiplayerMode(SETUP_SINGLE_PLAYER);
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // TearDown. The folder name is empty in tests that started no server.
        std::error_code error;
        if (!m_ServerFolder.empty())
            std::filesystem::remove_all(m_ServerFolder, error);
        InterfaceWorldTest::TearDown();
    }

    // A server on a free port with alice and bob; the screen's settings
    // point at it.
    void StartServer(const std::string& extra = "")
    {
        m_ServerFolder = MakeTemporaryFolder("metaserver_world_server");
        m_Port = FindFreeUdpPort();
        ASSERT_GT(m_Port, 0);
        m_Server = std::make_unique<CLobbyServerChild>(m_ServerFolder, m_Port);
        // The extra text goes into the server's configuration as it stands, for example a motd
        // line or a version block. Configuration and users are both written before the process
        // starts.
        m_Server->WriteConfiguration(extra);
        ASSERT_TRUE(m_Server->AddUser("alice", "apple"));
        ASSERT_TRUE(m_Server->AddUser("bob", "banana"));
        ASSERT_TRUE(m_Server->Start()) << m_Server->Output();
        // Set once the server runs. Login takes no address or port of its own, so a test calls
        // StartServer before it, and a port set earlier in the test is replaced here.
        CSettings::GetInstance().SetLobbyPort(static_cast<std::uint16_t>(m_Port));
        CSettings::GetInstance().SetServerAddress("127.0.0.1");
    }

    // Dereferences what the screen returns, so the name must be that of a window the screen holds
    // at the moment.
    CWindow& Window(const char* name) const { return *m_Screen->GetWindow(name); }
    void Type(const char* window, const char* edit, const std::string& text) const
    {
        CEditBox* box = Window(window).FindEditBox(edit);
        // A missing box is reported by name and the helper returns, instead of writing through a
        // null pointer.
        ASSERT_NE(box, nullptr) << edit;
        box->SetText(text);
    }
    // One frame of the front end's work on the lobby: the session, then the
    // screen; and the other users' connections.
    void Pump() const
    {
        // There is no session before the first login, after Back or after a failed connection. The
        // screen must still run its frame then.
        if (CSession* session = m_Screen->GetLobbySession())
            session->Update();
        m_Screen->Update();
        // Peers are polled in the same loop, so a wait on the screen also moves their traffic, and
        // a wait on a peer keeps the screen running.
        for (const auto& peer : m_Peers)
            peer->Poll();
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds = 20.0) const
    {
        // Gives false when the time runs out, so callers wrap it in ASSERT_TRUE or EXPECT_TRUE.
        // Pump does not move m_Clock, so a long wait brings no keep-alive nearer.
        return TestPumpUntil([this] { Pump(); }, done, seconds);
    }
    // Returns when the outcome is known, whatever it is, and the caller checks which. While
    // connecting it waits; once connected the handler's result is RESULT_NONE until the server
    // answers, so a wrong password ends the wait just as a good one does.
    void Login(const std::string& name, const std::string& password)
    {
        m_FrontEnd->SetScreen(CFrontEnd::SCREEN_LOBBY);
        Type(CMetaserverInterface::LOGIN_WINDOW, "LoginNameEditbox", name);
        Type(CMetaserverInterface::LOGIN_WINDOW, "LoginPassEditbox", password);
        m_Screen->OnLogin();
        // A connection that failed leaves no handler.
        ASSERT_TRUE(PumpUntil([this] {
            return !m_Screen->IsConnecting() && (m_Screen->GetLoginHandler() == nullptr ||
                                                 m_Screen->GetLoginHandler()->GetResult() != CLoginHandler::RESULT_NONE);
        }));
    }
    // A second user on a raw connection of its own.
    CLobbyTestClient& LogInPeer(const std::string& name, const std::string& password)
    {
        // The peer joins the list before the first wait, because Pump polls just the listed peers.
        // Its number is worked out before it is added: the first peer gets 3, the second 4.
        m_Peers.push_back(std::make_unique<CLobbyTestClient>(3 + static_cast<int>(m_Peers.size()),
                                                             static_cast<std::uint16_t>(m_Port), CVersion()));
        CLobbyTestClient& peer = *m_Peers.back();
        EXPECT_TRUE(PumpUntil([&] { return peer.IsConnected(); }));
        // Each step waits for the one before: the connection, then the identity, then the login. A
        // request sent earlier would go out on a connection not yet ready for it.
        peer.RequestId();
        EXPECT_TRUE(PumpUntil([&] { return peer.IsJoined(); }));
        peer.Send(CRequestLogin(name, password, LobbyIdentities::LOGIN_HANDLER));
        EXPECT_TRUE(PumpUntil([&] { return !peer.Answers<CLoginResponse>().empty(); }));
        peer.m_Name = name;
        peer.m_Password = password;
        // The expectation above does not stop the helper, so a missing answer is allowed for here
        // and gives the user id 0.
        peer.m_UserId = peer.Answers<CLoginResponse>().empty() ? 0 : peer.Answers<CLoginResponse>().front()->m_UserId;
        // Later waits ask whether an answer of some type has come, so they must start with none
        // left over from the login.
        peer.ClearAnswers();
        return peer;
    }
    // The rows' texts from oldest to newest, with their colour codes still in them. It needs a
    // channel handler, which exists after a login and is gone after Back or a lost connection.
    std::vector<std::string> ChatRows() const
    {
        std::vector<std::string> rows;
        CListBox* chat = m_Screen->GetChannelHandler()->GetChat().GetChatList();
        for (CStandardlistboxItem* row : chat->GetOptions())
            rows.push_back(ElementText(*row->GetWindow(), CChatMessagehandler::ROW_TEXT));
        return rows;
    }
    // Looks within single rows. A text that the chat has laid out over two rows is not found as a
    // whole, so search for short parts.
    bool ChatHas(const std::string& part) const
    {
        const std::vector<std::string> rows = ChatRows();
        return std::any_of(rows.begin(), rows.end(),
                           [&part](const std::string& row) { return row.find(part) != std::string::npos; });
    }
    std::vector<std::string> UserNames() const
    {
        std::vector<std::string> names;
        for (CStandardlistboxItem* row : m_Screen->GetChannelHandler()->GetUserList()->GetOptions())
            names.push_back(dynamic_cast<CUserSelectionOption*>(row)->GetUserName());
        return names;
    }

    SNetworkSettings m_SavedNetwork;
    std::string m_SavedLastPlayer;
    std::string m_SavedServer;
    std::uint16_t m_SavedLobbyPort = 0;
    std::unique_ptr<CFrontEnd> m_FrontEnd;
    CMetaserverInterface* m_Screen = nullptr;
    CSteppedClock* m_Clock = nullptr;
    std::filesystem::path m_ServerFolder;
    // Zero until StartServer has found a free port; LogInPeer connects to it.
    int m_Port = 0;
    std::unique_ptr<CLobbyServerChild> m_Server;
    // Held by pointer, so the reference LogInPeer returns stays good when another peer is added
    // and the vector moves its elements.
    std::vector<std::unique_ptr<CLobbyTestClient>> m_Peers;
};

// Adds nothing to the fixture. Parameterised tests are instantiated by the name of their suite,
// and a name of its own lets the element check run on more world sizes than the server tests.
class MetaserverContractTest : public MetaserverWorldTest
{
};

TEST_P(MetaserverContractTest, EveryElementTheScreenLooksUpIsThereWithItsKindAndEveryText)
{
    std::vector<std::string> errors = WorldErrors();
    // Taken out by exact text, newline included, so a message about another sound still fails the
    // comparison below.
    std::erase(errors, "Sound click not found.\n");
    EXPECT_EQ(errors, std::vector<std::string>());
    const std::vector<SSoundEffect> sounds = GetSampleSoundEffects();
    // The sound for a lost connection is looked up by name, so it has to be among the sample
    // effects the world generator writes.
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const SSoundEffect& sound) {
        return sound.m_Name == CMetaserverInterface::LOST_SOUND;
    }));
    // One row for each window type, its elements grouped by kind because each kind has its own
    // lookup. The last list has a default, so rows without such texts can leave it out.
    struct SElements
    {
        const char* m_Window;
        std::vector<const char*> m_Buttons;
        std::vector<const char*> m_Edits;
        std::vector<const char*> m_TextBoxes;
        std::vector<const char*> m_Lists;
        std::vector<const char*> m_CheckBoxes;
        // The texts the mouse goes through.
        std::vector<const char*> m_InstantTexts = {};
    };
    const SElements windows[] = {
        {CMetaserverInterface::MAIN_LOGIN_WINDOW, {"BackButton"}, {}, {}, {}, {}},
        {CMetaserverInterface::LOGIN_WINDOW,
         {"LoginButton", "BackButton"},
         {"LoginNameEditbox", "LoginPassEditbox"},
         {"LoginResultText", CMetaserverInterface::VERSION_TEXT},
         {},
         {}},
        {CMetaserverInterface::MAIN_WINDOW, {"Backbutton", "CreateGame"}, {}, {}, {}, {}},
        {CMetaserverInterface::CREATE_GAME_WINDOW,
         {"StartGameButton", "BackButton"},
         {"HostEditBox", "HostPassEditBox"},
         {},
         {},
         {"UsePasswordCheckBox"}},
        {CMetaserverInterface::JOIN_PASSWORD_WINDOW, {"BackButton", "JoinGameButton"}, {"HostEditBox"}, {}, {}, {}},
        {CMetaserverInterface::CONNECTION_FAILED_WINDOW, {"OK_Button"}, {}, {}, {}, {}},
        {CMetaserverInterface::NETWORK_INFO_WINDOW, {"OK_Button"}, {}, {}, {}, {}},
        {CChannelHandler::WINDOW_TYPE,
         {"RefreshButton", "JoinButton"},
         {},
         {},
         {"ChannelListing", "ChannelUserListing"},
         {}},
        {CChatMessagehandler::WINDOW_TYPE,
         {"ChatSendButton"},
         {"ChatWindowEditBox"},
         {"ChatListTextBox", "MetaChatWindowTextBox"},
         {"MetaChat"},
         {}},
        {CGameList::WINDOW_TYPE, {"RefreshButton", "JoinButton"}, {}, {}, {"ChannelListing"}, {}},
        {CGameList::INFO_WINDOW_TYPE, {}, {}, {CGameList::INFO_BOX}, {}, {}},
        {CChannelSelectionOption::WINDOW_TYPE,
         {CChannelSelectionOption::NAME_BUTTON},
         {},
         {},
         {},
         {"ChannelSelectionButton"},
         {CChannelSelectionOption::TEXT}},
        {CUserSelectionOption::WINDOW_TYPE, {CUserSelectionOption::BUTTON}, {}, {}, {}, {}, {"button_text"}},
        {CChatMessagehandler::ROW_TYPE, {}, {}, {CChatMessagehandler::ROW_TEXT}, {}, {}},
    };
    for (const SElements& entry : windows)
    {
        SCOPED_TRACE(entry.m_Window);
        // A fresh window of the type is made in the front end's object group and destroyed at the
        // end of the round, which leaves the screen's own windows untouched.
        CWindow* window = m_Gui->CreateWindowIn(entry.m_Window, m_FrontEnd->GetObjectGroup());
        ASSERT_NE(window, nullptr);
        for (const char* name : entry.m_Buttons)
            EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(name)), nullptr) << name;
        for (const char* name : entry.m_Edits)
            EXPECT_NE(window->FindEditBox(name), nullptr) << name;
        for (const char* name : entry.m_TextBoxes)
            EXPECT_NE(window->FindTextBox(name), nullptr) << name;
        for (const char* name : entry.m_Lists)
            EXPECT_NE(window->FindListBox(name), nullptr) << name;
        for (const char* name : entry.m_CheckBoxes)
            EXPECT_NE(window->FindCheckBox(name), nullptr) << name;
        for (const char* name : entry.m_InstantTexts)
            EXPECT_NE(window->FindInstantTextBox(name), nullptr) << name;
        window->Destroy();
    }
    for (const char* key :
         {"MS_CONNECTION_FAILED", "MS_BAD_VERSION", "MS_CONNECTION_LOST", "Login Successfull", "Bad password!",
          "Bad username!", "You have been banned!", "User allready logged in.", "Channel Users", "JOINED_CHANNEL",
          "USER_JOINED_CHANNEL", "USER_LEFT_CHANNEL", "You are not in a channel.", "METASERVER_GAME_INFO",
          "BAD PASSWORD", "MS_LAUNCH_WITHOUT_LOBBY", "MS_OWN_VERSION"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // The screen is there: the multiplayer menu's button to it is on.
    auto* menu = dynamic_cast<CMultiplayerMenuView*>(m_FrontEnd->GetScreen(CFrontEnd::SCREEN_MULTIPLAYER));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(dynamic_cast<CButton*>(menu->GetMainWindow().FindButton("metaserver"))->IsDisabled());
}

INSTANTIATE_TEST_SUITE_P(Sizes, MetaserverContractTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);

// Offline: the fixed credential alone, exactly as typed (but for blanks
// around it); its lobby shows test rows the same at every visit and sends
// nothing, not even keep-alives.
TEST_P(MetaserverWorldTest, TheLocalCredentialOpensTheLobbyOfflineWithTheSameRowsAtEveryVisit)
{
    CSettings::GetInstance().SetServerAddress("");
    // The password differs from the local one by a single capital. That is enough to take the road
    // to a server, and none is running in this test.
    Login("tuvo", "Tuvo");
    EXPECT_FALSE(m_Screen->IsLocal()) << "another password goes to the server";
    EXPECT_EQ(m_Screen->GetResultText(), GetLocalisedText("MS_CONNECTION_FAILED"));

    // The blanks, the tab and the line end around both entries are cut before the comparison, and
    // the name is stored in its trimmed form.
    Login(" tuvo\t", "tuvo\r\n");
    EXPECT_TRUE(m_Screen->IsLocal());
    EXPECT_EQ(CSettings::GetInstance().GetLastPlayer(), "tuvo");
    EXPECT_EQ(m_Screen->GetUserName(), "TUVO");
    EXPECT_TRUE(Window(CMetaserverInterface::MAIN_WINDOW).IsVisible());
    EXPECT_FALSE(Window(CMetaserverInterface::LOGIN_WINDOW).IsVisible());
    CChannelHandler* channels = m_Screen->GetChannelHandler();
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->GetChannelList()->GetRowCount(), 0);
    EXPECT_EQ(UserNames(), std::vector<std::string>(CChannelHandler::LOCAL_USER_ROWS, "TestUser"));
    // Showing the channel window again must replace the test rows. If it appended them, the count
    // would be twice LOCAL_USER_ROWS.
    channels->Show();
    EXPECT_EQ(channels->GetUserList()->GetRowCount(), CChannelHandler::LOCAL_USER_ROWS);

    m_Screen->OnCreateGame();
    EXPECT_EQ(Window(CMetaserverInterface::CREATE_GAME_WINDOW).FindEditBox("HostEditBox")->GetText(),
              "TUVO's Game");
    // Far past the ten seconds after which a session logged in to a server would have sent its
    // first keep-alive.
    m_Clock->m_Seconds = 100.0;
    m_Screen->Update();
    EXPECT_EQ(m_Screen->GetKeepAliveCount(), 0);
    // Back leaves for the multiplayer menu and takes the lobby's handlers.
    m_Screen->OnBack();
    EXPECT_EQ(m_FrontEnd->GetCurrentScreen(), CFrontEnd::SCREEN_MULTIPLAYER);
    EXPECT_EQ(m_Screen->GetLobbySession(), nullptr);
    EXPECT_EQ(m_Screen->GetChannelHandler(), nullptr);
}

// Rows as the server's answers make them, and the local lines.
TEST_P(MetaserverWorldTest, ChatRowsKeepTheirColoursAndTheListItsBound)
{
    Login("tuvo", "tuvo");
    CChatMessagehandler& chat = m_Screen->GetChannelHandler()->GetChat();
    CListBox* list = chat.GetChatList();
    // The login may have put lines of its own in the chat, so the list is emptied to make the
    // counts below exact.
    list->DeleteAllRows();
    const std::string word = "lorem ipsum dolor sit amet ";
    std::string longText;
    // The word group is 27 characters long: five of them make 135, still under 150, so the loop
    // ends at six, with 162 characters. That is enough for the three rows the check below asks
    // for.
    while (longText.size() < 150)
        longText += word;
    struct SCase
    {
        const char* m_Name;
        std::string m_Text;
        bool m_Notice;
        std::string m_FirstStart;
    };
    const SCase cases[] = {
        {"a line of a user", "hello", false, std::string(1, COLOUR) + "G"},
        {"a notice", "the server says", true, "the server says"},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.m_Name);
        list->DeleteAllRows();
        chat.OnChatMessage(CMessageString(entry.m_Text), entry.m_Notice);
        ASSERT_EQ(ChatRows().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        // A user's line gets the green code and more before its text, while a notice begins with
        // the text itself.
        EXPECT_EQ(ChatRows().front().rfind(entry.m_FirstStart, 0), 0u) << ChatRows().front();
    }
    // A line laid out on several rows: only the first opens green, the
    // others start white.
    list->DeleteAllRows();
    chat.OnChatMessage(CMessageString(longText), false);
    const std::vector<std::string> rows = ChatRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 2), std::string(1, COLOUR) + "G");
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].substr(0, 2), std::string(1, COLOUR) + "W") << rows[i];

    // The oldest rows go beyond 500.
    list->DeleteAllRows();
    for (int line = 0; line < CChatMessagehandler::ROW_LIMIT + 5; ++line)
        chat.AddLocalLine("line " + std::to_string(line));
    EXPECT_EQ(list->GetRowCount(), CChatMessagehandler::ROW_LIMIT);
    EXPECT_EQ(ChatRows().front(), "line 5");

    // Before a channel took the player in, a typed line is answered here; a
    // blank one is not taken at all.
    CEditBox* edit = chat.GetWindow()->FindEditBox("ChatWindowEditBox");
    list->DeleteAllRows();
    edit->SetText(" \t ");
    chat.Send();
    EXPECT_EQ(edit->GetText(), " \t ");
    EXPECT_EQ(list->GetRowCount(), 0);
    edit->SetText("anyone?");
    chat.Send();
    EXPECT_EQ(edit->GetText(), "");
    // The box is emptied although the line went nowhere, and the reply is the sole row: the typed
    // text itself is not shown.
    EXPECT_EQ(ChatRows(), std::vector<std::string>{GetLocalisedText("You are not in a channel.")});
}

TEST_P(MetaserverWorldTest, TheGameListShowsOpenGamesAndTheSelectedOnesCreator)
{
    Login("tuvo", "tuvo");
    CGameList* games = m_Screen->GetGameList();
    ASSERT_NE(games, nullptr);
    // With no row selected the info box already shows its text, with creator and date left blank.
    EXPECT_EQ(ElementText(*games->GetInfoWindow(), CGameList::INFO_BOX),
              LocalizeWithTwoParams("METASERVER_GAME_INFO", "CREATOR", "", "DATE", ""));
    // Six games with the states 0 to 5, of which the first and the last are listed. The last has
    // no name and its row shows three dots instead.
    std::vector<CLobbyGameInfo> records(6);
    const char* names[] = {"new", "one", "two", "three", "four", ""};
    const int states[] = {0, 1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        records[i].m_Name = names[i];
        records[i].m_Status = states[i];
        records[i].m_Creator = "creator" + std::to_string(i);
        // The minute is the record's index, so the last record reads 08:05. This shows that the
        // right record was picked and that single digits are padded.
        records[i].m_DateTime = {2026, 12, 31, 8, static_cast<int>(i)};
    }
    // The pointers are taken once the records are complete, since a vector that grows may move its
    // elements.
    std::vector<const CLobbyGameInfo*> list;
    for (const CLobbyGameInfo& record : records)
        list.push_back(&record);
    games->OnGameList(list);
    CListBox* rows = games->GetList();
    ASSERT_EQ(rows->GetRowCount(), 2) << "states 1 to 4 are not listed";
    EXPECT_EQ(ElementText(*rows->GetOptions()[0]->GetWindow(), CChannelSelectionOption::TEXT), "new");
    EXPECT_EQ(ElementText(*rows->GetOptions()[1]->GetWindow(), CChannelSelectionOption::TEXT), "...");

    // The second row stands for record 5, not record 1, because four records were left out in
    // between. Checking its box is what fills the info box.
    dynamic_cast<CGameSelectionOption*>(rows->GetOptions()[1])->GetCheckBox()->Check();
    EXPECT_EQ(ElementText(*games->GetInfoWindow(), CGameList::INFO_BOX),
              LocalizeWithTwoParams("METASERVER_GAME_INFO", "CREATOR", "creator5", "DATE", "2026-12-31 08:05"));
    // One row at a time: the other's check goes.
    auto* first = dynamic_cast<CGameSelectionOption*>(rows->GetOptions()[0]);
    first->GetCheckBox()->Check();
    EXPECT_FALSE(dynamic_cast<CGameSelectionOption*>(rows->GetOptions()[1])->GetCheckBox()->IsChecked());
    EXPECT_EQ(rows->GetSelected().size(), 1u);
}

// The connection is made from the frames: the screen keeps running while it
// waits, then names what went wrong.
TEST_P(MetaserverWorldTest, ConnectionFailuresAreNamedWhileFramesGoOn)
{
    // Half a second keeps the expected failure short. The limit also holds for the second login in
    // this test and is restored in TearDown.
    SNetworkSettings::Get().m_ConnectSeconds = 0.5;
    // A port that was just found free and on which this test starts nothing, so no answer comes.
    const int silentPort = FindFreeUdpPort();
    ASSERT_GT(silentPort, 0);
    CSettings::GetInstance().SetLobbyPort(static_cast<std::uint16_t>(silentPort));
    CSettings::GetInstance().SetServerAddress("127.0.0.1");
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_LOBBY);
    Type(CMetaserverInterface::LOGIN_WINDOW, "LoginNameEditbox", "alice");
    Type(CMetaserverInterface::LOGIN_WINDOW, "LoginPassEditbox", "apple");
    // Pressed directly and not through Login, which would wait for the outcome and hide the frames
    // in between.
    m_Screen->OnLogin();
    EXPECT_TRUE(m_Screen->IsConnecting()) << "the click returns at once";
    int frames = 0;
    ASSERT_TRUE(TestPumpUntil([&] { Pump(); ++frames; }, [this] { return !m_Screen->IsConnecting(); }));
    // Several frames must pass before the attempt ends. A connect that blocked inside a frame
    // would end it within the first one or two.
    EXPECT_GT(frames, 3);
    EXPECT_EQ(m_Screen->GetResultText(), GetLocalisedText("MS_CONNECTION_FAILED"));
    EXPECT_EQ(m_Screen->GetLobbySession(), nullptr);

    StartServer("version = { name = \"Kvnr 9.9\" executable = 7 data = 3 }");
    Login("alice", "apple");
    // Compares the start of the text only: the translated message, a line break and the name of
    // the server's version. What follows is left open.
    EXPECT_EQ(m_Screen->GetResultText().rfind(GetLocalisedText("MS_BAD_VERSION") + "\nKvnr 9.9", 0), 0u)
        << m_Screen->GetResultText();
    EXPECT_NE(m_Screen->GetLobbySession(), nullptr) << "the session stays until the next login";
}

TEST_P(MetaserverWorldTest, TheLobbyServersRoadFromLoginToLaunch)
{
    StartServer("motd = \"Welcome to the lobby\"");
    // The boxes start empty; the passwords show only the mask.
    for (const char* edit : {"LoginNameEditbox", "LoginPassEditbox"})
        EXPECT_EQ(Window(CMetaserverInterface::LOGIN_WINDOW).FindEditBox(edit)->GetText(), "") << edit;
    Login("alice", "wrong");
    EXPECT_EQ(m_Screen->GetResultText(), GetLocalisedText("Bad password!"));
    EXPECT_TRUE(Window(CMetaserverInterface::LOGIN_WINDOW).IsVisible());
    CEditBox& typedPassword = *Window(CMetaserverInterface::LOGIN_WINDOW).FindEditBox("LoginPassEditbox");
    // A refused password stays in its box, unlike after a lost connection, where the box is
    // emptied.
    EXPECT_EQ(typedPassword.GetText(), "wrong");
    // The shown text is derived from the typed one, so it is brought up to date before it is
    // checked for the password.
    typedPassword.UpdateDisplayedText();
    EXPECT_EQ(typedPassword.GetShownText().find("wrong"), std::string::npos) << typedPassword.GetShownText();
    // A session that is not logged in sends no keep-alive.
    m_Clock->m_Seconds = 11.0;
    m_Screen->Update();
    EXPECT_EQ(m_Screen->GetKeepAliveCount(), 0);
    m_Clock->m_Seconds = 0.0;

    CLobbyTestClient& bob = LogInPeer("bob", "banana");
    // Bob's answer is not awaited here. The wait for two user names after alice's login covers it.
    bob.Send(CJoinChannel("bob", "banana", bob.m_UserId, "GENERAL", LobbyIdentities::CHANNEL_HANDLER, ""));
    Login("alice", "apple");
    ASSERT_EQ(m_Screen->GetLoginHandler()->GetResult(), CLoginHandler::RESULT_LOGGED_IN);
    EXPECT_TRUE(Window(CMetaserverInterface::MAIN_WINDOW).IsVisible());
    CChannelHandler* channels = m_Screen->GetChannelHandler();
    // The server's first channel, the message of the day in the chat.
    ASSERT_TRUE(PumpUntil([&] { return channels->GetCurrentChannel() == "GENERAL" && UserNames().size() == 2; }));
    EXPECT_TRUE(ChatHas(GetLocalisedTextWithParameter("CHAN", "JOINED_CHANNEL", "GENERAL")));
    EXPECT_TRUE(ChatHas("Welcome to the lobby"));
    ASSERT_TRUE(PumpUntil([&] { return channels->GetChannelList()->GetRowCount() == 2; }));

    // A chat line comes back from the server in green, under the speaker's
    // name, without the colour codes the user typed or a letter of them; a
    // "/" line is a command for the server, not a line of chat.
    CEditBox* edit = channels->GetChat().GetWindow()->FindEditBox("ChatWindowEditBox");
    EXPECT_EQ(edit->GetText(), "");
    // Each code byte takes the character after it along: the first removes the R, the second the
    // exclamation mark, and what remains reads "good morning".
    edit->SetText("good \xA7Rmor\xA7!ning");
    channels->GetChat().Send();
    ASSERT_TRUE(PumpUntil([&] { return ChatHas("good morning"); }));
    const std::vector<std::string> rows = ChatRows();
    // The expected row opens green, has the speaker's name in yellow and turns white for the colon
    // and the text.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "\xA7G\xA7Yalice\xA7W: good morning"), rows.end())
        << ::testing::PrintToString(rows);
    edit->SetText("/join Other");
    channels->GetChat().Send();
    ASSERT_TRUE(PumpUntil([&] { return channels->GetCurrentChannel() == "Other"; }));
    EXPECT_FALSE(ChatHas("/join"));
    // A click on a listed channel's name joins it.
    channels->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return channels->GetChannelList()->GetRowCount() == 2; }));
    auto* general = dynamic_cast<CChannelSelectionOption*>(channels->GetChannelList()->GetOptions().front());
    ASSERT_EQ(general->GetChannelName(), "GENERAL");
    ASSERT_NE(general->GetNameButton(), nullptr);
    // A click on the name must also check the row's box, so the list shows the same choice as the
    // channel that is joined.
    general->OnNameClicked();
    EXPECT_TRUE(general->GetCheckBox()->IsChecked());
    ASSERT_TRUE(PumpUntil([&] { return channels->GetCurrentChannel() == "GENERAL"; }));
    edit->SetText("/join Other");
    channels->GetChat().Send();
    ASSERT_TRUE(PumpUntil([&] { return channels->GetCurrentChannel() == "Other"; }));

    // Keep-alives: the first more than ten seconds after the login, then
    // whenever more than ten seconds have passed since the last.
    struct SStep
    {
        double m_Seconds;
        int m_Sent;
    };
    // Counted from the login at 0: 10.0 is not more than ten, 10.5 sends. From there 20.5 is
    // exactly ten later and sends nothing, 20.6 sends, and 25.0 is just 4.4 after that.
    for (const SStep step : {SStep{10.0, 0}, SStep{10.5, 1}, SStep{20.5, 0}, SStep{20.6, 1}, SStep{25.0, 0}})
    {
        SCOPED_TRACE(step.m_Seconds);
        m_Clock->m_Seconds = step.m_Seconds;
        // The count only grows over the steps, so each step compares it with its value just before
        // the update.
        const int before = m_Screen->GetKeepAliveCount();
        m_Screen->Update();
        EXPECT_EQ(m_Screen->GetKeepAliveCount() - before, step.m_Sent);
    }

    // Bob's game with a password: the list shows others its verifier only,
    // and the typed text must match it exactly.
    CLobbyGameInfo announced;
    announced.m_Name = "Bob's Game";
    announced.m_Password = "secret";
    bob.Send(CAnnounceGame("bob", "banana", &announced, true));
    // Alice's refresh travels on another connection and could overtake the announcement, so bob's
    // confirmation is awaited first.
    ASSERT_TRUE(PumpUntil([&] { return !bob.Answers<CAnnounceDone>().empty(); }));
    CGameList* games = m_Screen->GetGameList();
    games->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return games->GetList()->GetRowCount() == 1; }));
    auto* row = dynamic_cast<CGameSelectionOption*>(games->GetList()->GetOptions().front());
    EXPECT_NE(row->GetGame().m_Password, "secret");
    row->GetCheckBox()->Check();
    // A game with a password is not joined at once: Join opens the password window, and the join
    // goes on from OnJoinWithPassword.
    games->Join();
    CWindow& password = Window(CMetaserverInterface::JOIN_PASSWORD_WINDOW);
    EXPECT_TRUE(password.IsVisible());
    // Wrong by one capital letter. The box is emptied, the title names the mistake and the screen
    // stays, so the player can try again in the same window.
    password.FindEditBox("HostEditBox")->SetText("Secret");
    m_Screen->OnJoinWithPassword();
    EXPECT_EQ(password.FindEditBox("HostEditBox")->GetText(), "");
    EXPECT_EQ(ElementText(password, CMetaserverInterface::JOIN_PASSWORD_TITLE), GetLocalisedText("BAD PASSWORD"));
    EXPECT_EQ(m_FrontEnd->GetCurrentScreen(), CFrontEnd::SCREEN_LOBBY);
    password.FindEditBox("HostEditBox")->SetText("secret");
    m_Screen->OnJoinWithPassword();
    EXPECT_EQ(m_FrontEnd->GetCurrentScreen(), CFrontEnd::SCREEN_MULTIPLAYER);
    EXPECT_EQ(GetSetupMode(), SETUP_CLIENT);
    const SConnectRequest& joined = m_FrontEnd->GetConnectRequest();
    EXPECT_FALSE(joined.m_Host);
    EXPECT_EQ(joined.m_PlayerName, "alice");
    // The client connects to the address the server's list gave for the game; the player types
    // none.
    EXPECT_EQ(joined.m_Configuration.GetAddress(), row->GetGame().m_Address);
    ASSERT_NE(m_Screen->GetCurrentGame(), nullptr);
    // The current game keeps the password as typed, while the listed row holds the verifier.
    EXPECT_EQ(m_Screen->GetCurrentGame()->m_Password, "secret");

    // The setup of the joined game enters it on the server, by its creator,
    // and its Back leaves it and returns to the lobby.
    auto* setup = dynamic_cast<CGameSetup*>(m_FrontEnd->GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
    ASSERT_NE(setup, nullptr);
    // Alice's requests and bob's travel apart: bob asks until the list
    // shows the players.
    const auto bobsGameHolds = [&](const std::vector<std::string>& users) {
        // Each round drops the old answers, asks for the list and compares the new reply. A list
        // without the expected players starts another round until the outer wait runs out.
        return PumpUntil([&] {
            bob.ClearAnswers();
            bob.Send(CLobbyRequest("bob", "banana", CLobbyRequest::GAMES));
            if (!PumpUntil([&] { return !bob.Answers<CGameListReply>().empty(); }))
                return false;
            const CGameListReply& reply = *bob.Answers<CGameListReply>().front();
            // The count is checked before the first game is read, which an empty list does not
            // have. The users are compared in order, with the creator first.
            return reply.m_Games.GetCount() == 1 && reply.m_Games.Get().front()->m_Users == users;
        });
    };
    setup->Reset();
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    EXPECT_EQ(setup->GetLobbyClient(), m_Screen);
    EXPECT_TRUE(bobsGameHolds({"bob", "alice"}));
    setup->OnBack();
    EXPECT_EQ(m_FrontEnd->GetCurrentScreen(), CFrontEnd::SCREEN_LOBBY);
    EXPECT_TRUE(bobsGameHolds({"bob"}));

    // Back in the lobby, alice hosts a game of her own; bob enters it by
    // its creator and the host's play launches it on the server.
    EXPECT_EQ(m_Screen->GetCurrentGame(), nullptr);
    m_Screen->OnCreateGame();
    CWindow& create = Window(CMetaserverInterface::CREATE_GAME_WINDOW);
    EXPECT_EQ(create.FindEditBox("HostEditBox")->GetText(), "alice's Game");
    // A password is typed while the box that turns it on stays unchecked, so the hosted game must
    // come out without one.
    create.FindEditBox("HostPassEditBox")->SetText("unused");
    m_Screen->OnStartGame();
    // Unlike joining, hosting is awaited over several frames before the setup screen is expected.
    ASSERT_TRUE(PumpUntil([&] { return m_FrontEnd->GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }));
    EXPECT_TRUE(m_FrontEnd->GetConnectRequest().m_Host);
    EXPECT_EQ(GetSetupMode(), SETUP_HOST);
    ASSERT_NE(m_Screen->GetCurrentGame(), nullptr);
    EXPECT_EQ(m_Screen->GetCurrentGame()->m_Password, "") << "the box was not checked";
    EXPECT_EQ(setup->GetLobbyClient(), m_Screen);
    // The game's number on the server, kept for the database queries that follow the launch.
    const int gameId = m_Screen->GetCurrentGame()->m_Identity;
    // The server answers in order: bob's list comes after his entry.
    bob.ClearAnswers();
    // Bob's own game is removed before he enters alice's. The list request comes last, so its
    // reply shows that the server has handled the other two.
    bob.Send(CRemoveGame("bob", "banana", "bob"));
    bob.Send(CJoinGame("bob", "banana", "alice", "", true));
    bob.Send(CLobbyRequest("bob", "banana", CLobbyRequest::GAMES));
    ASSERT_TRUE(PumpUntil([&] { return !bob.Answers<CGameListReply>().empty(); })) << m_Server->Output();
    setup->OnPlay();
    ASSERT_TRUE(PumpUntil([&] {
        // Reads the state from the server's own database, first row and first column, and asks
        // again each frame until the launch has arrived there.
        return m_Server->Query("SELECT status FROM \"created_conclave_games\" WHERE id = " +
                               std::to_string(gameId))[0][0] == "RUNNING_LOBBY";
    })) << m_Server->Output();
    // The server writes the launched state before it records the players.
    EXPECT_TRUE(PumpUntil([&] {
        // Two players are expected for the game: alice, who hosts it, and bob, who entered.
        return m_Server->Query("SELECT COUNT(*) FROM \"users_in_conclavegames\" WHERE game = " +
                               std::to_string(gameId))[0][0] == "2";
    }));
}

// A lost server, and the server's notice that this connection is not
// logged in, both lead back to the login window; the next login builds the
// lobby's handlers anew.
TEST_P(MetaserverWorldTest, ALostConnectionLeadsBackToTheLoginWindow)
{
    StartServer();
    Login("alice", "apple");
    ASSERT_NE(m_Screen->GetChannelHandler(), nullptr);
    CNotConnected notice;
    // Executed on the spot, as if the notice had just come from the server, while the server
    // itself is still running.
    notice.Execute();
    EXPECT_EQ(m_Screen->GetResultText(), GetLocalisedText("MS_CONNECTION_LOST"));
    EXPECT_EQ(Window(CMetaserverInterface::LOGIN_WINDOW).FindEditBox("LoginPassEditbox")->GetText(), "")
        << "the password is typed anew";
    EXPECT_TRUE(Window(CMetaserverInterface::LOGIN_WINDOW).IsVisible());
    EXPECT_EQ(m_Screen->GetChannelHandler(), nullptr);
    EXPECT_NE(m_Screen->GetGameList(), nullptr) << "the game list stays";
    // A frame directly after the handlers were dropped: the screen must run without them before
    // anyone logs in again.
    Pump();

    Login("alice", "apple");
    ASSERT_EQ(m_Screen->GetLoginHandler()->GetResult(), CLoginHandler::RESULT_LOGGED_IN);
    ASSERT_NE(m_Screen->GetChannelHandler(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return m_Screen->GetChannelHandler()->GetCurrentChannel() == "GENERAL"; }));

    // Shortened before the kill: a killed process says no goodbye, so the loss is noticed by its
    // silence. The wait below still gets 30 seconds in place of the usual 20.
    SNetworkSettings::Get().m_PeerSilenceSeconds = 0.5;
    m_Server->Kill();
    ASSERT_TRUE(PumpUntil([&] { return m_Screen->GetChannelHandler() == nullptr; }, 30.0));
    EXPECT_EQ(m_Screen->GetResultText(), GetLocalisedText("MS_CONNECTION_LOST"));
    EXPECT_TRUE(Window(CMetaserverInterface::LOGIN_WINDOW).IsVisible());
    // Here the game list is gone too, unlike after the notice above, which left it in place.
    EXPECT_EQ(m_Screen->GetGameList(), nullptr);
}

// These tests run on the smallest world alone; the contract suite covers the screen's elements on
// all three sizes.
INSTANTIATE_TEST_SUITE_P(Tiny, MetaserverWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
