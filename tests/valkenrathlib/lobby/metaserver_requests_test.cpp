// What the lobby server answers to channel, chat, list and search requests,
// over loopback with a store in a temporary SQLite file.

#include "gui/chat_message.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_user_info.h"
#include "metaserver_harness.h"

namespace
{
// One byte that starts a colour code; the letter after it belongs to the code. The cast is there
// because 0xA7 does not fit a signed char.
const std::string CHAT_COLOUR(1, static_cast<char>(0xA7));

class MetaserverRequestsTest : public ::testing::Test, protected CLobbyServerFixture
{
protected:
    // Goes through Start so that a test can call it again with other settings or another game.
    void SetUp() override { Start({}, CLobbyStore::DEFAULT_GAME); }
    void TearDown() override
    {
        StopServer();
        std::filesystem::remove_all(m_Folder);
    }

    // Replaces a server that is already running, along with its folder, so a second call begins
    // with an empty store. The users are added in a fixed order, and tests count on the ids that
    // follow from it: Alice 1, Bob 2, Carol 3.
    void Start(CMetaserverApplication::SSettings settings, const std::string& game)
    {
        if (m_Server)
            StopServer();
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
        char pattern[] = "/tmp/lobbyrequests.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        StartServer(std::make_unique<CSqliteDatabase>(m_Folder + "/lobby.db"), settings, game);
        for (const char* name : {"Alice", "Bob", "Carol"})
            m_Server->AddUser(name, "pw");
        m_Server->Application().AddChannel(std::make_unique<CMetaserverChannel>("General", 1, ""));
        // The one channel with a password; joining it takes "key".
        m_Server->Application().AddChannel(std::make_unique<CMetaserverChannel>("Locked", 1, "key"));
    }

    // Name, password and id are those Login stored in the client, so the client has to be logged
    // in for the line to count. Join works the same way.
    void Say(CLobbyTestClient& client, const std::string& line)
    {
        client.Send(CSendChatMessage(client.m_Name, client.m_Password, line, client.m_UserId));
    }
    void Join(CLobbyTestClient& client, const std::string& channel, const std::string& password = "")
    {
        client.Send(CJoinChannel(client.m_Name, client.m_Password, client.m_UserId, channel,
                                 LobbyIdentities::CHANNEL_HANDLER, password));
    }
    // The texts of the chat the client received, in order.
    static std::vector<std::string> ChatOf(const CLobbyTestClient& client)
    {
        std::vector<std::string> texts;
        // The server's own lines, such as "Illegal Command!", come as the same command and are
        // listed here too.
        for (const CDistributeChat* chat : client.Answers<CDistributeChat>())
            texts.push_back(chat->m_Message->GetMessage());
        return texts;
    }
    // "+user@channel" and "-user@channel" for the client's membership notices.
    static std::vector<std::string> NoticesOf(const CLobbyTestClient& client)
    {
        std::vector<std::string> notices;
        for (const CChatUsersChange* change : client.Answers<CChatUsersChange>())
            notices.push_back((change->m_Joined ? "+" : "-") + change->m_User + "@" + change->m_Channel);
        return notices;
    }
    // Gives the first answer of the type since the last ClearAnswers, so an old one satisfies it
    // at once: clear before asking for the same type again. Null when none came in time, which
    // callers check before use.
    template <class T>
    const T* AwaitOne(CLobbyTestClient& client)
    {
        EXPECT_TRUE(PumpUntil([&] { return !client.Answers<T>().empty(); }));
        return client.Answers<T>().empty() ? nullptr : client.Answers<T>().front();
    }
    // Just the user and the score vary; every row has 5 games started, 4 finished, 3 won and 1
    // lost. The column names have to match the schema as spelled.
    void AddLadderRow(int user, double score)
    {
        m_Server->Query("INSERT INTO \"conclave_ladder\" (\"user\", started, finnished, won, lost, draw, score) VALUES (" +
                        std::to_string(user) + ", 5, 4, 3, 1, 0, " + std::to_string(score) + ")");
    }

    std::string m_Folder;
};
} // namespace

TEST_F(MetaserverRequestsTest, JoiningAChannelTellsItsMembersAndAWrongPasswordOnlyTheJoiner)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    Join(alice, "General");
    // Alice has to be in before Bob asks, or the order of the list and the notices checked below
    // would be open.
    ASSERT_NE(AwaitOne<CChannelUserList>(alice), nullptr);
    Join(bob, "General");
    const CChannelUserList* list = AwaitOne<CChannelUserList>(bob);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_Users, (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(list->m_Handler, LobbyIdentities::CHANNEL_HANDLER);
    // A joiner is notified of its own arrival too, hence two notices for Alice.
    ASSERT_TRUE(PumpUntil([&] { return NoticesOf(alice).size() == 2; }));
    EXPECT_EQ(NoticesOf(alice), (std::vector<std::string>{"+Alice@General", "+Bob@General"}));

    // The exact name only; a stray password on a channel without one.
    alice.ClearAnswers();
    // The differing case gets no answer at all. It is sent ahead of the stray password, so an
    // answer to it would show up in the chat compared below.
    Join(alice, "general");
    Say(alice, "/join General stray");
    ASSERT_TRUE(PumpUntil([&] { return !ChatOf(alice).empty(); }));
    // Gives a second line to Alice, or one wrongly sent to Bob, time to arrive.
    PumpFor(0.1);
    EXPECT_EQ(ChatOf(alice), (std::vector<std::string>{"Bad password, very bad."}));
    EXPECT_TRUE(alice.Answers<CDistributeChat>().front()->m_Type);
    EXPECT_TRUE(bob.Answers<CDistributeChat>().empty());
    Join(alice, "Locked", "key");
    // Alice never leaves General by a request of her own; joining Locked moves her.
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Application().FindUser("Alice")->GetChannel()->m_Name == "Locked"; }));
}

TEST_F(MetaserverRequestsTest, ChatLinesReachTheChannelAndCommandsOtherThanJoinAreRefused)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    // Outside a channel, text and commands go nowhere.
    Say(alice, "hello?");
    Say(alice, "/who");
    Join(alice, "General");
    Join(bob, "General");
    ASSERT_TRUE(PumpUntil([&] { return !bob.Answers<CChannelUserList>().empty(); }));
    Say(alice, "  hi there \t");
    // A blank line is not dropped: it goes out as the speaker's name with nothing after it.
    Say(alice, "   ");
    // Commands are matched by case, so this is refused and no channel is made.
    Say(alice, "/JOIN Elsewhere");
    Say(alice, CHAT_COLOUR + "Rfake" + std::string(240, 'x'));
    // Alice gets three chat lines and the refusal, Bob just the three lines. Nothing from before
    // the joins is among them.
    ASSERT_TRUE(PumpUntil([&] { return ChatOf(alice).size() == 4 && ChatOf(bob).size() == 3; }));
    // This prefix takes 11 bytes for Alice: two colour codes of 2 bytes each, the 5 of her name,
    // and the colon and space.
    const std::string name = CHAT_COLOUR + "YAlice" + CHAT_COLOUR + "W: ";
    EXPECT_EQ(ChatOf(bob)[0], name + "hi there");
    EXPECT_EQ(ChatOf(bob)[1], name);
    EXPECT_EQ(ChatOf(alice)[2], "Illegal Command!");
    EXPECT_EQ(m_Server->Application().FindChannel("Elsewhere"), nullptr);
    // The speaker's colour codes go with their letters, and the whole text
    // keeps to 250 bytes.
    const std::string bounded = ChatOf(bob)[2];
    // With the colour code and its R gone, 244 bytes of text remain. The prefix makes that 255, so
    // the last 5 are cut and 235 of the 240 x's are left.
    EXPECT_EQ(bounded.size(), 250u);
    EXPECT_EQ(bounded.substr(0, name.size() + 5), name + "fakex");
    // The search starts after the prefix, whose own colour codes stay.
    EXPECT_EQ(bounded.find(CHAT_COLOUR, name.size()), std::string::npos);
}

TEST_F(MetaserverRequestsTest, AJoinLineMakesAChannelThatGoesWithItsLastMember)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    Join(bob, "General");
    Join(alice, "General");
    // Both are in General once Bob has seen his own arrival and Alice's; clearing earlier would
    // let those notices into the lists checked below.
    ASSERT_TRUE(PumpUntil([&] { return NoticesOf(bob).size() == 2; }));
    alice.ClearAnswers();
    bob.ClearAnswers();

    Say(alice, "/join Den secret");
    // Alice hears of both channels, Bob only of the one he shares with her.
    ASSERT_TRUE(PumpUntil([&] { return NoticesOf(alice).size() == 2 && NoticesOf(bob).size() == 1; }));
    // The new channel's notices come before those of leaving the old one.
    EXPECT_EQ(NoticesOf(alice), (std::vector<std::string>{"+Alice@Den", "-Alice@General"}));
    EXPECT_EQ(NoticesOf(bob), (std::vector<std::string>{"-Alice@General"}));
    const CMetaserverChannel* den = m_Server->Application().FindChannel("Den");
    ASSERT_NE(den, nullptr);
    // Type 0 marks a channel made by a user, which is removed with its last member.
    EXPECT_EQ(den->m_Type, 0);
    EXPECT_EQ(den->m_Password, "");
    // Made without the line's password: another's stray password is refused.
    Say(bob, "/j Den other");
    // "/j" works like "/join". The refusal of the line before does not stop this one from letting
    // Bob in.
    Say(bob, "/j Den");
    ASSERT_TRUE(PumpUntil([&] { return den->GetMembers().size() == 2 && !ChatOf(bob).empty(); }));
    EXPECT_EQ(ChatOf(bob), (std::vector<std::string>{"Bad password, very bad."}));

    // Each join moves its user out of Den, and the second leaves it empty. The pointer den must
    // not be used from here on.
    Join(alice, "General");
    Join(bob, "General");
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Application().FindChannel("Den") == nullptr; }));

    // A name keeps to 32 bytes without colour codes and their letters.
    Say(alice, "/join " + CHAT_COLOUR + "G" + std::string(40, 'n'));
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Application().FindChannel(std::string(32, 'n')) != nullptr; }));
}

TEST_F(MetaserverRequestsTest, UsersMakeNoMoreChannelsThanTheLimit)
{
    CMetaserverApplication::SSettings settings;
    // The limit counts channels made by users: the two from Start already exceed 1, and "First"
    // can still be made.
    settings.m_ChannelLimit = 1;
    Start(settings, CLobbyStore::DEFAULT_GAME);
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    Say(alice, "/join First");
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Application().FindChannel("First") != nullptr; }));
    // Bob asks, so that Alice stays in "First" and the limit is still reached.
    Say(bob, "/join Second");
    ASSERT_TRUE(PumpUntil([&] { return !ChatOf(bob).empty(); }));
    EXPECT_EQ(ChatOf(bob), (std::vector<std::string>{"Too many channels."}));
    EXPECT_EQ(m_Server->Application().FindChannel("Second"), nullptr);
    // General, Locked and First.
    EXPECT_EQ(m_Server->Application().GetChannels().size(), 3u);
}

TEST_F(MetaserverRequestsTest, TheLadderListsTheTwentyBestWithTheirScoresCutToIntegers)
{
    for (int i = 0; i < 25; ++i)
        m_Server->AddUser("Player" + std::to_string(i), "pw");
    // Read back from the store because the ladder refers to users by id, which AddUser does not
    // hand out here.
    const CQueryResult users = m_Server->Store().GetAllUsers();
    // Rows 0 to 2 are Alice, Bob and Carol, who get no ladder entry. Player0 in row 3 gets 1034.6,
    // and the others fall from 996 in row 4 to 973 in row 27, so no two scores are equal.
    for (std::size_t row = 3; row < users.GetRowCount(); ++row)
        AddLadderRow(LobbyValues::ToInt(users.GetField(row, 0)), row == 3 ? 1034.6 : 1000.0 - static_cast<double>(row));
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    alice.Send(CLobbyRequest("Alice", "pw", CLobbyRequest::LADDER));
    const CAllUserList* ladder = AwaitOne<CAllUserList>(alice);
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->m_Kind, 1);
    // 25 players have an entry, so five are left out.
    ASSERT_EQ(ladder->m_Users.size(), 20u);
    EXPECT_EQ(ladder->m_Users[0].m_Name, "Player0");
    // Cut, not rounded: 1034.6 would round to 1035.
    EXPECT_EQ(ladder->m_Users[0].m_Score, 1034);
    EXPECT_EQ(ladder->m_Users[0].m_Started, 5);
    EXPECT_EQ(ladder->m_Users[0].m_Won, 3);
    // With all scores different the ranks run from 1 to 20 without gaps; equal scores would share
    // one, as the search test shows.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(ladder->m_Users[i].m_Rank, static_cast<int>(i) + 1);
}

TEST_F(MetaserverRequestsTest, ListsNeedASessionAndAnUnknownKindAnswersNothing)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& stranger = Connect();
    // The name and password are right; what is missing is a session on this connection.
    stranger.Send(CLobbyRequest("Alice", "pw", CLobbyRequest::CHANNELS));
    // 7 is no known kind of list. It is sent before the valid requests, so its silence also shows
    // that it does not stop those after it.
    alice.Send(CLobbyRequest("Alice", "pw", 7));
    alice.Send(CLobbyRequest("Alice", "pw", CLobbyRequest::CHANNELS));
    alice.Send(CLobbyRequest("Alice", "pw", CLobbyRequest::USERS));
    ASSERT_TRUE(PumpUntil([&] { return alice.AllAnswers().size() == 2; }));
    // Time for a third answer to Alice, or any to the stranger, to show itself.
    PumpFor(0.1);
    EXPECT_TRUE(stranger.AllAnswers().empty());
    ASSERT_EQ(alice.AllAnswers().size(), 2u);
    const CChannelListReply* channels = alice.Answers<CChannelListReply>().front();
    ASSERT_EQ(channels->m_Channels.GetCount(), 2u);
    EXPECT_EQ(channels->m_Channels.Get()[1]->m_Password, "key");
    const CAllUserList* users = alice.Answers<CAllUserList>().front();
    ASSERT_EQ(users->m_Users.size(), 3u);
    EXPECT_EQ(users->m_Users[0].m_Name, "Alice");
    EXPECT_TRUE(users->m_Users[0].m_LoggedIn);
    // Users without a session are listed as well, and one without a ladder entry has score 0.
    EXPECT_FALSE(users->m_Users[1].m_LoggedIn);
    EXPECT_EQ(users->m_Users[2].m_Score, 0);
}

TEST_F(MetaserverRequestsTest, GameListsShowOthersOnlyAPasswordVerifierAndTheGamesPlayedIn)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    // With identity -1 the game is stored and takes the store's id; with another it is announced
    // to the application alone, under that id.
    const auto announce = [this](const std::string& creator, int identity, const std::string& password) {
        CLobbyGameInfo game;
        game.m_Creator = creator;
        game.m_Name = creator + "'s game";
        game.m_Password = password;
        game.m_Identity = identity >= 0 ? identity : m_Server->Store().AddCreatedGame(game, "2026-12-30 19:00");
        m_Server->Application().AddGame(std::make_unique<CLobbyGameInfo>(game));
        return game.m_Identity;
    };
    const int bobs = announce("Bob", -1, "secret");
    const int carols = announce("Carol", -1, "");
    // Stored but never announced, so no running game has this id.
    const int daves = m_Server->Store().AddCreatedGame(CLobbyGameInfo(), "2026-12-30 19:00");
    // Carol's second game takes the place of her first, under an id the store does not know. That
    // leaves two running games, and the id in carols no longer belongs to one.
    announce("Carol", carols + 100, "");
    // Alice is entered in all three stored games, but just Bob's is still running under its stored
    // id.
    for (const int game : {bobs, carols, daves})
        m_Server->Store().AddGameUser(static_cast<int>(alice.m_UserId), game);

    alice.Send(CLobbyRequest("Alice", "pw", CLobbyRequest::GAMES));
    bob.Send(CLobbyRequest("Bob", "pw", CLobbyRequest::GAMES));
    const CGameListReply* seenByAlice = AwaitOne<CGameListReply>(alice);
    const CGameListReply* seenByBob = AwaitOne<CGameListReply>(bob);
    ASSERT_TRUE(seenByAlice && seenByBob);
    ASSERT_EQ(seenByAlice->m_Games.GetCount(), 2u);
    EXPECT_EQ(seenByAlice->m_Kind, 1);
    // Alice sees a value derived from the game's id and password, while Bob, who made the game,
    // gets the password itself.
    EXPECT_EQ(seenByAlice->m_Games.Get()[0]->m_Password, LobbyGamePasswordVerifier(bobs, "secret"));
    EXPECT_EQ(seenByBob->m_Games.Get()[0]->m_Password, "secret");

    // Needed because the next reply has the same type. It also frees the reply behind seenByAlice.
    alice.ClearAnswers();
    alice.Send(CLobbyRequest("Alice", "pw", CLobbyRequest::JOINED_GAMES));
    const CGameListReply* joined = AwaitOne<CGameListReply>(alice);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->m_Kind, 0);
    // A joined game is listed when the store has Alice in it and the application still runs it,
    // which leaves Bob's.
    ASSERT_EQ(joined->m_Games.GetCount(), 1u);
    EXPECT_EQ(joined->m_Games.Get()[0]->m_Creator, "Bob");
}

TEST_F(MetaserverRequestsTest, ASearchFindsTheUserWithItsStandingOrTheEmptyRecord)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    AddLadderRow(1, 1200);
    AddLadderRow(2, 1100);
    AddLadderRow(3, 1200);
    // Dana has no ladder entry, so her search finds the user with rank and score 0.
    m_Server->AddUser("Dana", "pw");
    struct SCase
    {
        const char* m_Name;
        int m_Kind;
        const char* m_Found;
        int m_Rank;
        int m_Score;
    };
    // A rank is one more than the number of better scores: Alice and Carol share 1 with 1200, and
    // Bob, with two above him, is 3. Kind 0 leaves the standing at 0 even for Bob, who has one. An
    // unknown name and an unknown kind both give the empty record, with -1 for rank and score.
    const SCase cases[] = {
        {"Alice", 1, "Alice", 1, 1200}, {"Carol", 1, "Carol", 1, 1200}, {"Bob", 1, "Bob", 3, 1100},
        {"Dana", 1, "Dana", 0, 0},      {"Bob", 0, "Bob", 0, 0},        {"Nobody", 1, "", -1, -1},
        {"Bob", 5, "", -1, -1},
    };
    for (const SCase& entry : cases)
    {
        // Every case awaits the same type, so without this each would read the first case's
        // answer.
        alice.ClearAnswers();
        alice.Send(CFindUser("Alice", "pw", entry.m_Name, entry.m_Kind));
        const CFindUserResponse* answer = AwaitOne<CFindUserResponse>(alice);
        ASSERT_NE(answer, nullptr) << entry.m_Name;
        EXPECT_EQ(answer->m_Kind, entry.m_Kind) << entry.m_Name;
        EXPECT_EQ(answer->m_User.m_Name, entry.m_Found) << entry.m_Name;
        EXPECT_EQ(answer->m_User.m_Rank, entry.m_Rank) << entry.m_Name;
        EXPECT_EQ(answer->m_User.m_Score, entry.m_Score) << entry.m_Name;
    }
}

TEST_F(MetaserverRequestsTest, AnotherGamesUsersLogInAndAreListedByThatLayoutsColumns)
{
    // Any game but the default selects the store's other table layout, which IdleTimeOf then reads
    // at its own column.
    Start({}, "other");
    // A type that is neither "normal" nor "admin"; the list and the search below both report it as
    // 1.
    m_Server->AddUser("Eve", "pw", "quorvex");
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    EXPECT_EQ(m_Server->IdleTimeOf("Alice"), "1");
    // Result 2, not 3: the name was found in this layout and the password compared.
    EXPECT_EQ(Login(Connect(), "Eve", "nope"), 2);
    alice.Send(CLobbyRequest("Alice", "pw", CLobbyRequest::USERS));
    const CAllUserList* users = AwaitOne<CAllUserList>(alice);
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->m_Users.size(), 4u);
    EXPECT_EQ(users->m_Users[0].m_Name, "Alice");
    EXPECT_TRUE(users->m_Users[0].m_LoggedIn);
    EXPECT_EQ(users->m_Users[3].m_Name, "Eve");
    EXPECT_EQ(users->m_Users[3].m_Type, 1);
    // A search with the ladder standing reads this layout's row, without one.
    alice.Send(CFindUser("Alice", "pw", "Eve", 1));
    const CFindUserResponse* found = AwaitOne<CFindUserResponse>(alice);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_User.m_Name, "Eve");
    EXPECT_EQ(found->m_User.m_Type, 1);
    EXPECT_EQ(found->m_User.m_Score, 0);
    alice.Send(CLogout("Alice", "pw", "Alice"));
    // The session's end and the idle time are checked in turn, as the logout has to reach this
    // layout's column as well.
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Application().FindUser("Alice") == nullptr; }));
    EXPECT_EQ(m_Server->IdleTimeOf("Alice"), "0");
}
