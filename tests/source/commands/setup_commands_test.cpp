/*
 * Checks the commands that set up and steer a game: options, lobby, history date, chat, players,
 * speed and the chosen bookmark. A command is executed directly, sent through Run, whose result
 * tells whether it was accepted, or posted to the session, which holds it until Update. Validity
 * depends on the sender, so a sender is set before IsValid is asked. Results are read from the
 * shared game state, the calls recorded by m_View, the log lines and the session's synch list. The
 * bookmark tests also need a country database, which they load before and delete after each test.
 */
#include "commands/setup_commands.h"
#include "gamestate/history_database.h"

#include "command_fixture.h"
#include "commands/cancel_mission_command.h"
#include "commands/chat_buffer.h"
#include "commands/conquer_province_command.h"
#include "commands/lobby_interface.h"
#include "commands/player_commands.h"
#include "country/country_database.h"
#include "net/chat_commands.h"
#include "net/session_endpoint.h"
#include "persistence/keyword_table.h"
#include "support/command_streams.h"
#include "net/net_message.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <functional>

namespace
{
// Keeps the lines it is given in order of arrival. It registers itself under INGAME_ID on
// construction, so the place where a test declares it decides from when on chat lines have
// somewhere to go.
class CRecordingBuffer : public CChatBuffer
{
public:
    CRecordingBuffer() { RegisterId(INGAME_ID); }
    void AddLine(const std::string& line) override { m_Lines.push_back(line); }
    std::vector<std::string> m_Lines;
};

class SetupCommandsTest : public CommandFixture
{
};
} // namespace

// The list is read by position: the first value is the difficulty, the second the arcade setting,
// and a value left out keeps what was set. From 2 and 1, an empty list leaves 2, {4} gives 4 and
// still 1, and {0, 0} sets both to 0, so 0 counts as a value and not as absent.
TEST_F(SetupCommandsTest, OptionsSetWhatTheListHolds)
{
    State().GetGamePlaySettings().SetDifficulty(2);
    State().GetGamePlaySettings().SetArcade(1);
    CSetGamePlayOptions(std::vector<int>()).Execute();
    EXPECT_EQ(State().GetGamePlaySettings().GetDifficulty(), 2);
    CSetGamePlayOptions({4}).Execute();
    EXPECT_EQ(State().GetGamePlaySettings().GetDifficulty(), 4);
    EXPECT_EQ(State().GetGamePlaySettings().GetArcade(), 1);
    CSetGamePlayOptions({0, 0}).Execute();
    EXPECT_EQ(State().GetGamePlaySettings().GetDifficulty(), 0);
    EXPECT_EQ(State().GetGamePlaySettings().GetArcade(), 0);
}

// The values index the option boxes' texts on every machine.
TEST_F(SetupCommandsTest, OptionsOutsideTheirRangesAreRefused)
{
    const struct
    {
        // The first value may be 0 to 4 and the second 0 or 1. A shorter list is judged by what it
        // holds, so an empty one passes, and in {3, 0, 99} the third value is not looked at.
        std::vector<int> m_Options;
        bool m_Valid;
    } cases[] = {
        {{}, true},      {{0}, true},      {{4, 1}, true},  {{5}, false},
        {{-1, 0}, false}, {{2, 2}, false}, {{2, -1}, false}, {{3, 0, 99}, true},
    };
    for (const auto& test : cases)
    {
        CSetGamePlayOptions command(test.m_Options);
        command.SetSender(CCommand::HOST_MACHINE_ID);
        EXPECT_EQ(command.IsValid(), test.m_Valid) << test.m_Options.size();
    }
    // Both values are in range here, so the sender alone decides the refusal.
    CSetGamePlayOptions fromPeer(std::vector<int>{1, 0});
    fromPeer.SetSender(CCommand::HOST_MACHINE_ID + 1);
    EXPECT_FALSE(fromPeer.IsValid());
}

// On the host two runs give two "reopen" calls. On a client the first run opens the lobby and the
// second adds nothing, so a repeated command does not disturb a lobby that is already shown.
TEST_F(SetupCommandsTest, TheLobbyReopensOnceOnAClientAndEachTimeOnTheHost)
{
    CReopenLobby().Execute();
    CReopenLobby().Execute();
    EXPECT_EQ(m_View.m_Calls, (std::vector<std::string>{"reopen", "reopen"}));
    EXPECT_TRUE(m_Session->IsLobbyOpen());

    CSession client("client", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, 1638, 255, 0, 0, CVersion());
    // The view has to point at the client session for the command to act as on a client, and the
    // calls of the host's part are cleared so that only the client's are counted.
    m_View.SetSession(&client);
    m_View.m_Calls.clear();
    CReopenLobby().Execute();
    CReopenLobby().Execute();
    EXPECT_EQ(m_View.m_Calls, (std::vector<std::string>{"reopen"}));
    // The client session is a local object, so the view must go back to the fixture's session
    // before the test ends, or it would be left with a pointer to a destroyed one.
    m_View.SetSession(m_Session.get());
}

TEST_F(SetupCommandsTest, TheHistoryDateIsSetWithAnEmptyHistory)
{
    // The date has to be set without an error in the log although no history was loaded, and to
    // come back in full, with its fourth part.
    CSetHistoryDate(COrvDate("1939.9.1.5")).Execute();
    EXPECT_EQ(State().GetDate().ToString(), "1939.9.1.5");
    EXPECT_FALSE(WasLogged(m_Lines, LOG_CATEGORY_ERROR));
    // The history database is one shared instance, so it is cleared here to keep it from reaching
    // the next test.
    CHistoryDataBase::SetInstance(nullptr);
}

TEST_F(SetupCommandsTest, ChatLinesGoToARegisteredBufferOnly)
{
    // The same command object is run twice, first refused and then accepted, so only the buffer
    // declared in between can make the difference. An empty name still gets the mark, as in ">
    // hello"; a name goes before it, as in "Anna> hi".
    CChatBuffer::CWriteToChatBuffer line(CChatBuffer::INGAME_ID, "hello", "");
    EXPECT_FALSE(Run(line)) << "no buffer is registered";
    CRecordingBuffer buffer;
    EXPECT_TRUE(Run(line));
    CChatBuffer::CWriteToChatBuffer named(CChatBuffer::INGAME_ID, "hi", "Anna");
    EXPECT_TRUE(Run(named));
    EXPECT_EQ(buffer.m_Lines, (std::vector<std::string>{"> hello", "Anna> hi"}));
}

TEST_F(SetupCommandsTest, WhoMaySendWhat)
{
    // Machine 2 has a player, while 3 and 5 have none. The buffer must exist too, or the chat line
    // rows would fail for want of it and say nothing about their sender.
    State().AddHumanPlayer(CHumanPlayer("Anna", 2, false));
    CRecordingBuffer buffer;
    const CCountryTag ger = Tag("GER");
    // Commands that steer the game for everyone pass from machine 1 and fail from others. Commands
    // about one player pass from that player's machine: the controller command for 2 is accepted
    // from 2 and from 1 but not from 3. A chat message and a synch request pass even from machine
    // 5, which has no player. The last two rows are refused even from machine 1.
    const struct
    {
        // Each row holds a function, so its command is made only when its turn comes, with the
        // player and the buffer already in place.
        std::function<std::unique_ptr<CCommand>()> make;
        int sender;
        bool valid;
    } cases[] = {
        {[] { return std::make_unique<CHourlyTickCommand>(); }, 1, true},
        {[] { return std::make_unique<CHourlyTickCommand>(); }, 2, false},
        {[] { return std::make_unique<CSetRandomSeed>(1, 2); }, 2, false},
        {[] { return std::make_unique<CIncreaseGameSpeedCommand>(); }, 2, false},
        {[] { return std::make_unique<CDecreaseGameSpeedCommand>(); }, 3, false},
        {[] { return std::make_unique<CClearAllControllersCommand>(); }, 2, false},
        {[&] { return std::make_unique<CStartAICommand>(ger); }, 2, false},
        {[] { return std::make_unique<CStartGame>(); }, 2, false},
        {[] { return std::make_unique<CStartGame>(); }, 1, true},
        {[] { return std::make_unique<CQuit>(); }, 2, false},
        {[] { return std::make_unique<CAutosave>(true); }, 2, false},
        {[] { return std::make_unique<CSetGamePlayOptions>(std::vector<int>{1}); }, 3, false},
        {[] { return std::make_unique<CChatSyncCommand>(); }, 2, false},
        {[] { return std::make_unique<CChatBuffer::CWriteToChatBuffer>(CChatBuffer::INGAME_ID, "x", "y"); }, 2, false},
        {[] { return std::make_unique<CChatBuffer::CWriteToChatBuffer>(CChatBuffer::INGAME_ID, "x", "y"); }, 1, true},
        {[&] { return std::make_unique<CSetCountryControllerCommand>(ger, CCountryTag(), 2); }, 2, true},
        {[&] { return std::make_unique<CSetCountryControllerCommand>(ger, CCountryTag(), 2); }, 3, false},
        {[&] { return std::make_unique<CSetCountryControllerCommand>(ger, CCountryTag(), 2); }, 1, true},
        {[&] { return std::make_unique<CSetCountryControllerCommand>(CCountryTag(), CCountryTag(), 2); }, 1, false},
        {[] { return std::make_unique<CAddPlayer>("Bert", 3, true, false); }, 3, true},
        {[] { return std::make_unique<CAddPlayer>("Bert", 3, true, false); }, 2, false},
        {[] { return std::make_unique<CClientPingCommand>(COrvDate("1936.1.1").GetHours(), 2); }, 2, true},
        {[] { return std::make_unique<CClientPingCommand>(COrvDate("1936.1.1").GetHours(), 2); }, 3, false},
        {[] { return std::make_unique<CPauseGame>("Anna", false); }, 2, true},
        {[] { return std::make_unique<CPauseGame>("Anna", false); }, 3, false},
        {[] { return std::make_unique<CPauseGame>("Bert", false); }, 1, true},
        {[] { return std::make_unique<CChatMessageCommand>("x", 1, 1, 0, true, -1); }, 5, true},
        {[] { return std::make_unique<CChatRequestSyncCommand>(); }, 5, true},
        {[&] { return std::make_unique<CCancelMissionCommand>(ger); }, 1, false},
        {[&] { return std::make_unique<CConquerProvinceCommand>(5, ger); }, 1, false},
    };
    for (const auto& c : cases)
    {
        const auto command = c.make();
        command->SetSender(c.sender);
        // Validity is asked but nothing is executed, which is why quitting and starting a game can
        // stand in the table.
        EXPECT_EQ(command->IsValid(), c.valid) << GetTokenText(command->GetType()) << " from " << c.sender;
    }
}

TEST_F(SetupCommandsTest, ALocalGameRunsPostsThroughTheSession)
{
    // The order matters: the player has to exist before a country can be given to machine 1.
    m_Session->PostCommand(std::make_unique<CAddPlayer>("Anna", 1, true, false));
    m_Session->PostCommand(std::make_unique<CSetCountryControllerCommand>(Tag("GER"), CCountryTag(), 1));
    m_Session->PostCommand(std::make_unique<CIncreaseGameSpeedCommand>());
    m_Session->PostCommand(std::make_unique<CStartGame>());
    // Posting only queues. The player list stays empty until Update, which then runs all four
    // commands.
    EXPECT_TRUE(State().GetHumanPlayers().empty());
    m_Session->Update();
    EXPECT_EQ(State().FindHumanPlayer(1).GetCountry(), Tag("GER"));
    // Machine 1 is this machine, so the country counts as held by the local human and not by a
    // remote one.
    EXPECT_EQ(State().GetController(Tag("GER").GetIndex()), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    EXPECT_EQ(State().GetSpeed(), 1);
    EXPECT_EQ(m_View.m_Calls, (std::vector<std::string>{"start"}));
    // The speed command is not kept for joining machines; the other three are.
    EXPECT_EQ(m_Session->GetSynchList().size(), 3u);
}

namespace
{
// The bookmark commands check their countries against a real country
// database of three countries and the null country.
class SelectBookmarkTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // Countries are loaded from text into the shared database, so the checks on a bookmark's
        // countries have known tags to look up, and XYZ stays unknown.
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(
            "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } SOV = { color = { 3 3 3 } }"));
    }
    // The shared database is deleted so that its three countries don't stay behind for other
    // tests, and only then does the base fixture close down.
    void TearDown() override
    {
        CCountryDataBase::DeleteInstance();
        CommandFixture::TearDown();
    }

    // Turns a bookmark into the text of its members, so that two bookmarks can be compared whole
    // by comparing strings.
    static std::string Members(const CBookmark& bookmark)
    {
        return script_test::WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { bookmark.WriteMembers(writer); });
    }
    static CBookmark MakeBookmark()
    {
        CBookmark bookmark;
        bookmark.Read(*script_test::MakeTextReader("name = \"BM_ONE\" desc = \"BM_DESC\" icon = \"pic\" "
                                                   "date = 1939.9.1.5 country = SOV country = GER"));
        return bookmark;
    }
    // The command of the text, as a peer's bytes become one: null when dropped.
    static std::unique_ptr<CCommand> Decode(const std::string& bookmarkMembers)
    {
        const std::string text = "selectbookmark = { bookmark = { " + bookmarkMembers + " } }";
        std::unique_ptr<CCommand> command = ReadCommandBytes(text, CStream::TYPE_TEXT);
        // A dropped text stays null. Otherwise the host is made the sender, so that in the tests
        // IsValid depends on the bookmark's content alone.
        if (command)
            command->SetSender(CCommand::HOST_MACHINE_ID);
        return command;
    }
};
} // namespace

TEST_F(SelectBookmarkTest, TheBookmarkCrossesTheCodecWhole)
{
    const CSelectBookmark command(MakeBookmark());
    const CByteBuffer packet = WriteCommandPacket(command);
    const auto read = ReadCommandPacket(packet.GetBytes().data(), packet.GetBytes().size(), "peer");
    ASSERT_NE(read, nullptr);
    const auto* select = dynamic_cast<const CSelectBookmark*>(read.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(Members(select->GetBookmark()), Members(command.GetBookmark()));
    // MakeBookmark read an icon, yet the bookmark from the packet has none, while the members both
    // sides write are still equal: the icon is not part of what crosses.
    EXPECT_EQ(select->GetBookmark().GetIcon(), "");
    EXPECT_EQ(select->GetBookmark().GetCountries().size(), 2u);
    read->SetSender(CCommand::HOST_MACHINE_ID);
    EXPECT_TRUE(read->IsValid());
    // The same packet is valid from the host and not from machine 2, so choosing a bookmark is the
    // host's right.
    read->SetSender(2);
    EXPECT_FALSE(read->IsValid());
}

TEST_F(SelectBookmarkTest, ABookmarkAPeerCouldNotHaveReadIsRefused)
{
    // A folder has to be a relative path with forward slashes that does not climb. With the colour
    // codes taken out, the folder in the commented row reads "../../etc" and is refused. An
    // unknown tag passes on its own, but five countries are refused, known or unknown, where the
    // database holds four with the null country. Dates that can't be read and unknown members are
    // refused as well.
    const struct
    {
        const char* members;
        bool valid;
    } cases[] = {
        {"name = \"BM_ONE\" date = 1936.1.1 country = GER country = ENG country = SOV", true},
        {"name = \"BM_ONE\" is_cgm = yes cgm_folder = \"cgm/one\"", true},
        {"name = \"BM_ONE\" country = XYZ", true},
        {"name = \"BM_ONE\" is_cgm = yes cgm_folder = \"../../home\"", false},
        {"name = \"BM_ONE\" cgm_folder = \"/etc\"", false},
        {"name = \"BM_ONE\" cgm_folder = \"cgm\\\\one\"", false},
        // Only the colour codes between the dots keep them apart.
        {"name = \"BM_ONE\" is_cgm = yes cgm_folder = \".\xA7" "x./.\xA7" "x./etc\"", false},
        {"name = \"BM_ONE\" is_cgm = yes cgm_folder = \"cgm/\xA7" "Rone\"", true},
        {"name = \"BM_ONE\" date = \"tomorrow\"", false},
        {"name = \"BM_ONE\" date = 1936.13.40", false},
        {"name = \"BM_ONE\" speed = 3", false},
        {"country = GER country = GER country = GER country = GER country = GER", false},
        {"country = XYZ country = XYZ country = XYZ country = XYZ country = XYZ", false},
    };
    for (const auto& c : cases)
    {
        const auto command = Decode(c.members);
        // Every row has to decode into a command, even a bad one; the refusal is left to IsValid.
        // A null here would mean that the row never reached the check it is meant for.
        ASSERT_NE(command, nullptr) << c.members;
        EXPECT_EQ(command->IsValid(), c.valid) << c.members;
    }
    // A picture named by a peer is not taken: the bookmark comes without one.
    const auto withIcon = Decode("name = \"BM_ONE\" icon = \"pic\"");
    ASSERT_NE(withIcon, nullptr);
    EXPECT_EQ(dynamic_cast<const CSelectBookmark&>(*withIcon).GetBookmark().GetIcon(), "");
    // A number in place of the block still gives a command, but one that IsValid refuses.
    const auto noBlock = ReadCommandBytes("selectbookmark = { bookmark = 3 }", CStream::TYPE_TEXT);
    ASSERT_NE(noBlock, nullptr);
    noBlock->SetSender(CCommand::HOST_MACHINE_ID);
    EXPECT_FALSE(noBlock->IsValid());
}

TEST_F(SelectBookmarkTest, ALocalGameHandsTheBookmarkToTheView)
{
    const CBookmark bookmark = MakeBookmark();
    m_Session->PostCommand(std::make_unique<CSelectBookmark>(bookmark));
    m_Session->Update();
    // Fatal on purpose, since the next lines read the first element.
    ASSERT_EQ(m_View.m_Bookmarks.size(), 1u);
    EXPECT_EQ(Members(m_View.m_Bookmarks[0]), Members(bookmark));
    EXPECT_EQ(m_View.m_Bookmarks[0].GetName(), bookmark.GetName());
    // The chosen bookmark is kept for machines that join later, like the setup commands in the
    // local game test.
    EXPECT_EQ(m_Session->GetSynchList().size(), 1u);
}
