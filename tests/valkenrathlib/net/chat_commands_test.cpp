/*
 * Runs the lobby chat commands against a fake chat and checks what they leave in it. Commands find
 * the chat through the instance set by SetInstance, so a test builds the fake before the Execute
 * calls it wants to observe, then compares the users, channels and messages the fake holds. Some
 * commands first go through a binary write and read, which needs their prototypes registered. The
 * request for a synchronisation also depends on the chat's session, and its answer is looked for
 * in the host's endpoint.
 */
#include "net/chat_commands.h"

#include "net/session.h"
#include "net/session_endpoint.h"
#include "support/command_streams.h"

#include <gtest/gtest.h>

namespace
{
// A chat that keeps what it is told.
class CFakeChat : public CLobbyChat
{
public:
    // The destructor clears the instance, so a test that starts without a chat really has none.
    // Two fakes must not overlap: the later one replaces the first, and the end of either clears
    // the instance.
    CFakeChat() { SetInstance(this); }
    ~CFakeChat() override { SetInstance(nullptr); }

    CSession* GetSession() const override { return m_Session; }
    void ShowMessage(int, int user, const std::string& text, int channel, int, bool, int receiver) override
    {
        // A line reads user>receiver@channel:text, so user 3 writing hello to receiver 9 on
        // channel -1 is kept as 3>9@-1:hello.
        m_Shown.push_back(std::to_string(user) + ">" + std::to_string(receiver) + "@" + std::to_string(channel) + ":" +
                          text);
    }
    void AddUser(int, int user, const std::string& name) override
    {
        m_State.m_UserIds.push_back(user);
        m_State.m_UserNames.push_back(name);
    }
    void RemoveUser(int, int) override {}
    bool HasChannel(int channel) const override
    {
        for (const SChannel& known : m_State.m_Channels)
            if (known.m_Id == channel)
                return true;
        return false;
    }
    void AddUserToChannel(int, int user, int channel) override
    {
        for (SChannel& known : m_State.m_Channels)
            if (known.m_Id == channel)
                known.m_Members.push_back(user);
    }
    void RemoveUserFromChannel(int, int, int, int) override {}
    int CreateChannel(int, const std::string& name, const std::vector<int>& members) override
    {
        m_State.m_Channels.push_back({name, members, m_State.m_Counter});
        return m_State.m_Counter++;
    }
    int GetUserCount() const override { return static_cast<int>(m_State.m_UserIds.size()); }
    int GetChannelCount() const override { return static_cast<int>(m_State.m_Channels.size()); }
    void AddChannel(int, const SChannel& channel) override { m_State.m_Channels.push_back(channel); }
    void SetSynchronised(int, int counter) override
    {
        m_State.m_Counter = counter;
        m_Synchronised = true;
    }
    SState GetState() const override { return m_State; }

    CSession* m_Session = nullptr;
    SState m_State;
    std::vector<std::string> m_Shown;
    bool m_Synchronised = false;
};

// User ids start at 100 and channel ids at 10; each channel lists 100 and 101 as members, however
// many users are asked for.
CLobbyChat::SState MakeState(int users, int channels, int counter)
{
    CLobbyChat::SState state;
    for (int i = 0; i < users; ++i)
    {
        state.m_UserNames.push_back("user" + std::to_string(i));
        state.m_UserIds.push_back(100 + i);
    }
    for (int i = 0; i < channels; ++i)
        state.m_Channels.push_back({"channel" + std::to_string(i), {100, 101}, 10 + i});
    state.m_Counter = counter;
    return state;
}

// Writes a command in binary and reads it back as a new object, so a field lost on the way shows
// in what Execute does. The type must be registered as a prototype first.
std::unique_ptr<CCommand> RoundTrip(const CCommand& command)
{
    return ReadCommandBytes(WriteCommandBinary(command), CStream::TYPE_BINARY);
}

class ChatCommandsTest : public ::testing::Test
{
protected:
    // Runs before each test. Register returns false for a token it already has, and that result is
    // ignored here.
    void SetUp() override
    {
        CommandPrototypes::Register(std::make_unique<CChatSyncCommand>());
        CommandPrototypes::Register(std::make_unique<CChatMessageCommand>());
    }
};
} // namespace

TEST_F(ChatCommandsTest, ASyncAddsOnlyWhatTheChatLacks)
{
    CFakeChat chat;
    const CLobbyChat::SState known = MakeState(3, 1, 0);
    chat.m_State = known;
    // The sync calls user 100 "user0", so the changed name shows whether a known user is left
    // alone.
    chat.m_State.m_UserNames[0] = "renamed";

    const auto sync = RoundTrip(CChatSyncCommand(MakeState(5, 2, 42)));
    ASSERT_NE(sync, nullptr);
    sync->Execute();
    EXPECT_EQ(chat.m_State.m_UserNames,
              (std::vector<std::string>{"renamed", "user1", "user2", "user3", "user4"}));
    EXPECT_EQ(chat.m_State.m_UserIds, (std::vector<int>{100, 101, 102, 103, 104}));
    ASSERT_EQ(chat.m_State.m_Channels.size(), 2u);
    EXPECT_EQ(chat.m_State.m_Channels[1].m_Name, "channel1");
    EXPECT_EQ(chat.m_State.m_Channels[1].m_Id, 11);
    EXPECT_EQ(chat.m_State.m_Channels[1].m_Members, (std::vector<int>{100, 101}));
    EXPECT_EQ(chat.m_State.m_Counter, 42);
    EXPECT_TRUE(chat.m_Synchronised);
}

TEST_F(ChatCommandsTest, MessagesAndChannelsReachTheChat)
{
    CFakeChat chat;
    chat.CreateChannel(1, "general", {});
    // Channel 99 does not exist, so the join must change nothing; the channel just created has id
    // 0, which the next join uses.
    CChatUserJoinedChannelCommand(7, 99).Execute();
    EXPECT_TRUE(chat.m_State.m_Channels[0].m_Members.empty());
    CChatUserJoinedChannelCommand(7, 0).Execute();
    EXPECT_EQ(chat.m_State.m_Channels[0].m_Members, (std::vector<int>{7}));

    RoundTrip(CChatMessageCommand("hello", 3, -1, 2, false, 9))->Execute();
    // The prototype's receiver is -1 until read.
    RoundTrip(CChatMessageCommand())->Execute();
    EXPECT_EQ(chat.m_Shown, (std::vector<std::string>{"3>9@-1:hello", "-1>-1@-1:"}));
}

TEST_F(ChatCommandsTest, OnlyTheHostAnswersARequestAndWithoutAChatNothingHappens)
{
    // No chat is set yet: these calls have no expectation and pass by returning.
    CChatRequestSyncCommand().Execute();
    CChatSyncCommand(MakeState(1, 1, 1)).Execute();
    CChatNewChannelCommand("x", {1}).Execute();

    CFakeChat chat;
    chat.m_State = MakeState(2, 0, 5);
    CSession host("chat-host", "NoAdress", CSessionConfiguration::MODE_LOCAL, 666, 32, 0, 0, CVersion());
    // A client has no authority; its posts would reach every local endpoint.
    CSession client("chat-client", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, 1638, 255, 0, 0, CVersion());
    chat.m_Session = &client;
    CChatRequestSyncCommand().Execute();
    // The endpoint is updated before the check, so that an answer posted by mistake would have
    // arrived by then.
    host.GetEndpoint().Update(false);
    EXPECT_TRUE(host.GetEndpoint().GetCommands().empty());

    chat.m_Session = &host;
    CChatRequestSyncCommand().Execute();
    host.GetEndpoint().Update(false);
    ASSERT_EQ(host.GetEndpoint().GetCommands().size(), 1u);
    const CCommand& answer = *host.GetEndpoint().GetCommands().front();
    EXPECT_EQ(answer.GetType(), TOKEN_chat_sync);
    EXPECT_TRUE(answer.IsValid());
    host.GetEndpoint().ClearCommands();

    // A sync from any other machine is refused.
    CChatSyncCommand other(MakeState(1, 0, 0));
    other.SetSender(2);
    EXPECT_FALSE(other.IsValid());
}

TEST(LobbyChatChannel, TheCurrentChannelIsTheFirstOfItsIdElseTheFirst)
{
    const std::vector<CLobbyChat::SChannel> channels = {{"a", {}, 7}, {"b", {}, 3}, {"c", {}, 3}};
    // The result points into the vector passed, so the vector must outlive it. Id 3 occurs twice
    // and the earlier one wins; id 9 is absent and falls back to the first channel.
    EXPECT_EQ(CLobbyChat::GetCurrentChannel(channels, 3), &channels[1]);
    EXPECT_EQ(CLobbyChat::GetCurrentChannel(channels, 9), &channels[0]);
    EXPECT_EQ(CLobbyChat::GetCurrentChannel({}, 3), nullptr) << "no channel reported yet";
}

TEST(LobbyChatText, MessagesAndNamesLoseTheirEscapeBytes)
{
    CFakeChat chat;
    // The byte \xA7 goes together with the letter after it, while \xA3 and the line break go
    // alone. In the source a hex escape ends at the first character that is no hex digit, such as
    // R or L.
    CChatMessageCommand("\xA7Rred\xA3\n", 4, 2, 3, false, -1).Execute();
    CChatUserJoinedCommand("An\xA7Yna", 6).Execute();
    CChatNewChannelCommand("\xA3Lob\xA7Rby", {6}).Execute();
    ASSERT_EQ(chat.m_Shown.size(), 1u);
    EXPECT_EQ(chat.m_Shown[0], "4>-1@2:red");
    // A synchronisation carries names that the players wrote, too.
    CLobbyChat::SState state = chat.m_State;
    state.m_UserNames.push_back("Be\xA7Grt");
    state.m_UserIds.push_back(7);
    state.m_Channels.push_back({"Wa\xA3r", {7}, 9});
    CChatSyncCommand sync(state);
    sync.SetSender(CCommand::HOST_MACHINE_ID);
    sync.Execute();
    EXPECT_EQ(chat.m_State.m_UserNames, (std::vector<std::string>{"Anna", "Bert"}));
    ASSERT_EQ(chat.m_State.m_Channels.size(), 2u);
    EXPECT_EQ(chat.m_State.m_Channels[0].m_Name, "Lobby");
    EXPECT_EQ(chat.m_State.m_Channels[1].m_Name, "War");
}
