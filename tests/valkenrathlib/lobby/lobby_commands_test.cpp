/*
 * Lobby commands are written to bytes or text, read back, and checked for equal content, for
 * bounds on their values and for the side that may run them. ReadPacket and RoundTrip send a made
 * command through its packet form under a session name, while ReadText takes members written by
 * hand. The later tests register recording handlers under fixed IDs and call Execute, which
 * reaches its receiver through that ID. Validity depends on the session name given at reading and
 * on whether a server application is registered at that time.
 */
#include "lobby/lobby_commands.h"

#include "lobby_filled_commands.h"
#include "maths/md5.h"
#include "net/net_message.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "support/command_streams.h"
#include "vfs/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace
{
class LobbyCommandsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the command types are known to
    // CommandPrototypes::Find by the time a test looks one up.
    static void SetUpTestSuite() { RegisterLobbyCommandPrototypes(); }
};

std::unique_ptr<CCommand> ReadPacket(const CByteBuffer& packet, const std::string& session = LOBBY_CLIENT_SESSION_NAME)
{
    return ReadCommandPacket(packet.GetData(), packet.GetSize(), session);
}

// Gives null both when nothing could be read and when the command read is not a T, so a test
// asserts the result before it uses a member. T may be a base such as CLobbyCommand when only the
// shared checks matter.
template <class T>
std::unique_ptr<T> RoundTrip(const CCommand& command, const std::string& session = LOBBY_CLIENT_SESSION_NAME)
{
    std::unique_ptr<CCommand> read = ReadPacket(WriteCommandPacket(command), session);
    return std::unique_ptr<T>(dynamic_cast<T*>(read.release()));
}

// The command of a text, read in the binary form: the text written as a
// command of the token, with the members given.
std::unique_ptr<CCommand> ReadText(const std::string& keyword, const std::string& members)
{
    // The members must bring their own line end, because the closing brace follows them directly:
    // "a=1\n" gives keyword={, a=1 and } on three lines.
    return ReadCommandBytes(keyword + "={\n" + members + "}\n", CStream::TYPE_TEXT, LOBBY_CLIENT_SESSION_NAME);
}
} // namespace

TEST_F(LobbyCommandsTest, EveryCommandRoundTripsInTheBinaryForm)
{
    const std::vector<std::unique_ptr<CCommand>> commands = LobbyTestRecords::MakeFilledLobbyCommands();
    // Ties the table of filled commands to the registered types: a type without an entry in
    // MakeFilledLobbyCommands makes the counts differ and stops the test here.
    ASSERT_EQ(commands.size(), GetLobbyCommandTypeTokens().size());
    for (const auto& command : commands)
    {
        const std::string keyword = GetTokenText(command->GetType());
        const CByteBuffer packet = WriteCommandPacket(*command);
        const std::unique_ptr<CCommand> read = ReadPacket(packet);
        ASSERT_NE(read, nullptr) << keyword;
        const CCommand& readCommand = *read;
        const CCommand& madeCommand = *command;
        // On a reference to a polymorphic object typeid gives the real class, so a command that
        // comes back as its base or as a sibling is caught even if its bytes agree.
        EXPECT_EQ(typeid(readCommand), typeid(madeCommand)) << keyword;
        // Comparing the bytes of both commands covers all written members without naming them. A
        // member that the writer leaves out would not show here, which is why the next test
        // compares some members directly.
        EXPECT_EQ(WriteCommandBinary(*read), WriteCommandBinary(*command)) << keyword;
        // A clone is written from its own members, so this fails if Clone forgets one of those
        // that the binary form carries.
        EXPECT_EQ(WriteCommandBinary(*read->Clone("x")), WriteCommandBinary(*command)) << keyword;
        // These three are not taken from the made command; they are the state in which a lobby
        // command leaves the reader: not kept, with the tick stamp 0xFFFF, and asynchronous.
        EXPECT_FALSE(read->IsKeptForSynch()) << keyword;
        EXPECT_EQ(read->GetTickStamp(), 0xFFFF) << keyword;
        EXPECT_TRUE(read->IsTargetAsynchronous()) << keyword;
        EXPECT_EQ(CommandPrototypes::Find(command->GetType())->GetType(), command->GetType()) << keyword;
    }
}

TEST_F(LobbyCommandsTest, MembersComeBackAsTheyWereMade)
{
    const auto game = RoundTrip<CStartOwn>(CStartOwn(1, 2, LobbyTestRecords::MakeGame(true)));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->m_Game, LobbyTestRecords::MakeGame(true));
    EXPECT_EQ(game->m_Game.m_DateTime, (LobbyValues::SDateTime{2009, 7, 3, 9, 5}));

    // The second user is a default one, to show that NO_SCORE survives the trip as itself and does
    // not turn into a score.
    const auto users = RoundTrip<CAllUserList>(
        CAllUserList(1, 2, {LobbyTestRecords::MakeUser(), CLobbyUserInfo()}, 1));
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->m_Users.size(), 2u);
    EXPECT_EQ(users->m_Users[0], LobbyTestRecords::MakeUser());
    EXPECT_EQ(users->m_Users[1].m_Score, CLobbyUserInfo::NO_SCORE);

    const auto launch = RoundTrip<CLaunchGame>(CLaunchGame("Anna", "pw", nullptr, 17));
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->m_GameId, 17);
    // Missing data comes back as a null pointer, not as an empty buffer, so readers of m_Data have
    // to test for null.
    EXPECT_EQ(launch->m_Data, nullptr);
    EXPECT_EQ(launch->GetVerifiedUser(), "Anna");
    // The command was made with the plain "pw" but holds its MD5 hex digest, so comparing this
    // member with a typed password needs the digest of that password.
    EXPECT_EQ(launch->GetVerifiedPassword(), MD5::HexDigestOf("pw"));
}

// Looks at the written text itself for cases that a round trip would hide. The search for
// "gamelist" starts at position 1, so that a match at the very start of the text, where the
// keyword stands, does not count.
TEST_F(LobbyCommandsTest, EncodingEdges)
{
    // A digit keeps its first character only.
    const auto login = RoundTrip<CLoginResponse>(CLoginResponse(1, 2, LobbyIdentities::LOGIN_HANDLER, 12, 5, 7));
    ASSERT_NE(login, nullptr);
    // The result was made as 12 and is written as one digit, so '1' remains and reads as 1; the
    // user type 7 has one digit and comes back whole.
    EXPECT_EQ(login->m_Result, 1);
    EXPECT_EQ(login->m_UserType, 7);

    // Empty lists write no key, and a launch without data no game.
    EXPECT_EQ(WriteCommandText(CGameListReply(1, 2, {}, 1)).find("gamelist", 1), std::string::npos);
    EXPECT_EQ(WriteCommandText(CChannelListReply(1, 2, {})).find("channellist="), std::string::npos);
    EXPECT_EQ(WriteCommandText(CAllUserList(1, 2, {}, 0)).find("userslist"), std::string::npos);
    EXPECT_EQ(WriteCommandText(CChannelUserList(1, 2, {}, {}, "c")).find("userslist"), std::string::npos);
    EXPECT_EQ(WriteCommandText(CLaunchGame("a", "b", nullptr, 3)).find("game"), std::string::npos);
    EXPECT_NE(WriteCommandText(CUpdateGame("a", "b", nullptr, 3)).find("game"), std::string::npos);

    // 1,000 bytes are 1,336 characters: five pieces of 254 and one of 66.
    const std::string bytes(1000, 'x');
    const std::string text =
        WriteCommandText(CUpdateGame("a", "b", std::make_shared<CByteBuffer>(bytes.data(), bytes.size()), 3));
    std::vector<std::size_t> pieces;
    // The first line already contains "game=" as the end of "updategame=", so the search starts
    // after the first line break. The brace found from there closes the list of pieces and bounds
    // the loop.
    const std::size_t end = text.find('}', text.find("game=", text.find('\n')));
    // Quotes are taken in pairs. The body moves open to the closing quote, and the step then looks
    // for the next opening one; npos is larger than any position, so the loop also ends when no
    // quote is left.
    for (std::size_t open = text.find('"', text.find("game=", text.find('\n'))); open < end; open = text.find('"', open + 1))
    {
        const std::size_t close = text.find('"', open + 1);
        // Both quotes are left out of the length: an opening quote at 10 and a closing one at 265
        // give 265 - 10 - 1 = 254.
        pieces.push_back(close - open - 1);
        open = close;
    }
    EXPECT_EQ(pieces, (std::vector<std::size_t>{254, 254, 254, 254, 254, 66}));
}

// The text claims a user and password for two keywords whose requests do not carry them. The
// command must still be read, but the claimed name may neither be held nor be written out again.
TEST_F(LobbyCommandsTest, RequestsSentBeforeCredentialsDropThem)
{
    for (const std::string keyword : {"requestlogin", "banuser"})
    {
        const auto read = ReadText(keyword, "verifieduser=\"Mallory\"\nverifiedpass=\"x\"\nuser=\"Bert\"\n");
        ASSERT_NE(read, nullptr) << keyword;
        const auto& verified = dynamic_cast<const CVerifiedCommand&>(*read);
        EXPECT_NE(verified.GetVerifiedUser(), "Mallory") << keyword;
        EXPECT_EQ(WriteCommandText(*read).find("verifieduser"), std::string::npos) << keyword;
    }
}

TEST_F(LobbyCommandsTest, OnlyTheMessageOfTheDayReadsLineBreaks)
{
    const auto motd = RoundTrip<CMessageOfTheDay>(CMessageOfTheDay(1, 2, "Line one\nline two"));
    ASSERT_NE(motd, nullptr);
    EXPECT_EQ(motd->m_Text, "Line one\nline two");
    const auto chat = RoundTrip<CSendChatMessage>(CSendChatMessage("a", "b", "Line one\nline two", 3));
    ASSERT_NE(chat, nullptr);
    // The line break is written without complaint, but the reader of a chat message puts this
    // fixed text in place of the whole message. The command itself is still read and not null.
    EXPECT_EQ(chat->m_Text, "Unreadable String");
}

// A value over its bound does not make the read fail: the command comes back, marks itself out of
// bounds and is then not valid. Names are tried at 64 and 65 bytes and chat at 250 and 251, to fix
// the last accepted length.
TEST_F(LobbyCommandsTest, ValuesOverTheirBoundsRefuseTheCommand)
{
    const std::string longName(65, 'n');
    const std::string bytes(10, 'x');
    struct SCase
    {
        const char* m_What;
        std::unique_ptr<CCommand> m_Command;
        bool m_Refused;
    };
    std::vector<SCase> cases;
    cases.push_back({"64-byte name", std::make_unique<CChatUsersChange>(1, 2, std::string(64, 'n'), true, "c"), false});
    cases.push_back({"65-byte name", std::make_unique<CChatUsersChange>(1, 2, longName, true, "c"), true});
    cases.push_back({"long credentials", std::make_unique<CNotConnected>(1, 2), false});
    cases.push_back({"250-byte chat", std::make_unique<CDistributeChat>(1, 2, CStandardChatMessage(std::string(250, 'c'), "a"), false), false});
    cases.push_back({"251-byte chat", std::make_unique<CDistributeChat>(1, 2, CStandardChatMessage(std::string(251, 'c'), "a"), false), true});
    cases.push_back({"long user in a list", std::make_unique<CChannelUserList>(1, 2, CID(), std::vector<std::string>{longName}, "c"), true});
    cases.push_back({"too many users", std::make_unique<CChannelUserList>(1, 2, CID(), std::vector<std::string>(1001, "u"), "c"), true});
    // The bound must also hold for a name inside a nested record, so only the creator of an
    // otherwise normal game is made too long.
    CLobbyGameInfo longGame = LobbyTestRecords::MakeGame(false);
    longGame.m_Creator = longName;
    cases.push_back({"long name in a record", std::make_unique<CSendGame>(1, 2, longGame), true});
    for (const SCase& entry : cases)
    {
        // Read under the default lobby session with no server application, where answers are
        // valid, so the bounds alone decide what IsValid gives.
        const auto read = RoundTrip<CLobbyCommand>(*entry.m_Command);
        ASSERT_NE(read, nullptr) << entry.m_What;
        EXPECT_EQ(read->IsOutOfBounds(), entry.m_Refused) << entry.m_What;
        EXPECT_EQ(read->IsValid(), !entry.m_Refused) << entry.m_What;
    }
    // Base64 with a byte outside the alphabet.
    const auto damaged = ReadText("updategame", "game={ \"QUJD*A==\" }\nidentity=3\n");
    // The '*' is not a base64 character. The command is still made, and the failed decoding is
    // reported through the same out-of-bounds mark as a long value.
    ASSERT_NE(damaged, nullptr);
    EXPECT_TRUE(dynamic_cast<const CLobbyCommand&>(*damaged).IsOutOfBounds());
    // A date that does not parse reads as zeros.
    EXPECT_EQ(LobbyValues::ParseDateTime("2009-07-03"), LobbyValues::SDateTime());
    EXPECT_EQ(LobbyValues::ParseDateTime("2009-07-x3 09:05"), LobbyValues::SDateTime());
    // Month, day, hour and minute are padded to two digits, so 7, 3, 9 and 5 become 07, 03, 09 and
    // 05.
    EXPECT_EQ(LobbyValues::FormatDateTime({2009, 7, 3, 9, 5}), "2009-07-03 09:05");
}

namespace
{
// Keeps the arguments of each call in order as one row of ints, so a test can compare a whole call
// at once; the user ID is cast to fit the row.
class CRecordingLogin : public TLoginInterface
{
public:
    void OnLoginResult(int result, std::uint32_t userId, int userType) override
    {
        m_Calls.push_back({result, static_cast<int>(userId), userType});
    }
    std::vector<std::vector<int>> m_Calls;
};

// Only the number of games is kept, so none of the pointers passed in is held after the call.
class CRecordingGames : public CGameHandlerInterface
{
public:
    void OnGameList(const std::vector<const CLobbyGameInfo*>& games) override { m_Counts.push_back(games.size()); }
    std::vector<std::size_t> m_Counts;
};

class CRecordingServer : public CServerInterface
{
public:
    void OnNotConnected() override { ++m_NotConnected; }
    void OnMessageOfTheDay(const std::string& text) override { m_Texts.push_back(text); }
    int m_NotConnected = 0;
    std::vector<std::string> m_Texts;
};

// Stands for the lobby server's application, which requests need.
class CServerApplication : public CReferenceObject
{
};
} // namespace

// Handlers are registered step by step, because the test also needs the time before each one
// exists: a command whose receiver is missing or of the wrong class must do nothing.
TEST_F(LobbyCommandsTest, AnswersReachTheirRegisteredHandlerOnly)
{
    CRecordingLogin login;
    login.RegisterId(LobbyIdentities::LOGIN_HANDLER);
    CRecordingGames games;
    games.RegisterId(LobbyIdentities::GAME_LIST);

    const auto answer = RoundTrip<CLoginResponse>(CLoginResponse(1, 2, LobbyIdentities::LOGIN_HANDLER, 1, 12, 2));
    ASSERT_TRUE(answer->IsValid());
    answer->Execute();
    ASSERT_EQ(login.m_Calls.size(), 1u);
    EXPECT_EQ(login.m_Calls[0], (std::vector<int>{1, 12, 2}));

    // Missing, or of another class: ignored.
    CLoginResponse(1, 2, CID(44, 40), 1, 12, 2).Execute();
    // An object is registered under this ID, but it is a game handler and not a login handler, so
    // finding something is not enough; its class has to fit too.
    CLoginResponse(1, 2, LobbyIdentities::GAME_LIST, 1, 12, 2).Execute();
    CNotConnected().Execute();
    EXPECT_EQ(login.m_Calls.size(), 1u);

    for (const int kind : {1, 0, 2, 3, 9})
        CGameListReply(1, 2, {&LobbyTestRecords::KeptGame()}, kind).Execute();
    // Of the five kinds exactly one reaches the handler, with a list of one game. The braces make
    // a vector holding the single count 1.
    EXPECT_EQ(games.m_Counts, std::vector<std::size_t>{1});

    CRecordingServer server;
    server.RegisterId(LobbyIdentities::SERVER_MESSAGES);
    CMessageOfTheDay(1, 2, "Hello").Execute();
    CNotConnected().Execute();
    EXPECT_EQ(server.m_Texts, std::vector<std::string>{"Hello"});
    // The count is 1 although CNotConnected ran twice: the first run came before this server was
    // registered and was dropped, not saved up for it.
    EXPECT_EQ(server.m_NotConnected, 1);
}

// The same two commands are read again after the server application is registered, and the
// expected answers turn round. The client checks must therefore come before the registration.
TEST_F(LobbyCommandsTest, EachSideRunsOnlyItsOwnCommands)
{
    const CNotConnected notice(1, 2);
    const CKeepAlive keepAlive("Anna", "pw");
    // On a client: answers from the lobby session only, no requests.
    EXPECT_TRUE(RoundTrip<CLobbyCommand>(notice)->IsValid());
    // Only the session name differs from the check above, so it is the session that makes the
    // answer invalid here.
    EXPECT_FALSE(RoundTrip<CLobbyCommand>(notice, "ingame_session")->IsValid());
    EXPECT_FALSE(RoundTrip<CLobbyCommand>(keepAlive)->IsValid());
    // On the server: requests, never answers.
    CServerApplication application;
    application.RegisterId(LobbyIdentities::SERVER_APPLICATION);
    EXPECT_TRUE(RoundTrip<CLobbyCommand>(keepAlive, "METASERVER_SERVERSESSION")->IsValid());
    // The lobby client session is no help once a server application is registered: an answer is
    // refused there whatever made it valid on the client.
    EXPECT_FALSE(RoundTrip<CLobbyCommand>(notice)->IsValid());
}
