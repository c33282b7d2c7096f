// The multi-channel chat on three machines: each executes the same chat
// operations with the sender they came from, as the chat commands hand them
// on; typed lines and slash commands go out through a local session.

#include "lobby/channel_chat.h"

#include "net/chat_commands.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "support/local_session.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int HOST = 1;
constexpr int BERT = 2;
constexpr int CARL = 3;
const std::array<std::string, 4> FACTIONS = {"Axis", "Allies", "Comintern", "Neutral"};

// A chat of the machine whose user is the given one, with the chat
// commands known and a time stamp that stands still.
std::unique_ptr<CChannelChat> MakeChat(CSession* session, int ownId)
{
    CommandPrototypes::Register(std::make_unique<CChatMessageCommand>());
    CommandPrototypes::Register(std::make_unique<CChatNewChannelCommand>());
    CommandPrototypes::Register(std::make_unique<CChatUserJoinedChannelCommand>());
    CommandPrototypes::Register(std::make_unique<CChatUserLeftChannelCommand>());
    auto chat = std::make_unique<CChannelChat>(session, FACTIONS);
    chat->SetOwnId(ownId);
    chat->SetTimeStamp([] { return std::string("[12:00]"); });
    return chat;
}

class ChannelChatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const int id : {HOST, BERT, CARL})
            m_Chats.push_back(MakeChat(nullptr, id));
        Everywhere([](CChannelChat& chat) {
            chat.AddUser(HOST, HOST, "host");
            chat.AddUser(BERT, BERT, "bert");
            chat.AddUser(CARL, CARL, "carl");
        });
    }

    template <class TOperation>
    void Everywhere(TOperation operation)
    {
        for (auto& chat : m_Chats)
            operation(*chat);
    }
    CChannelChat& Of(int id) { return *m_Chats[static_cast<std::size_t>(id - 1)]; }
    std::vector<CLobbyChat::SState> States() const
    {
        std::vector<CLobbyChat::SState> states;
        for (const auto& chat : m_Chats)
            states.push_back(chat->GetState());
        return states;
    }
    static const std::string& LastLine(const CChannelChat& chat)
    {
        static const std::string none;
        const auto& lines = chat.GetCurrentChannel().m_Lines;
        return lines.empty() ? none : lines.back().m_Text;
    }

    std::vector<std::unique_ptr<CChannelChat>> m_Chats;
};

bool SameState(const CLobbyChat::SState& left, const CLobbyChat::SState& right)
{
    if (left.m_UserIds != right.m_UserIds || left.m_UserNames != right.m_UserNames || left.m_Counter != right.m_Counter ||
        left.m_Channels.size() != right.m_Channels.size())
        return false;
    for (std::size_t i = 0; i < left.m_Channels.size(); ++i)
        if (left.m_Channels[i].m_Id != right.m_Channels[i].m_Id ||
            left.m_Channels[i].m_Members != right.m_Channels[i].m_Members ||
            left.m_Channels[i].m_Name != right.m_Channels[i].m_Name)
            return false;
    return true;
}

// The one machine's chat with a session: what a typed line posts.
class TypedLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Session = MakeLocalSession();
        m_Session->GetEndpoint().Connect(false, 0);
        m_Own = m_Session->GetMachineId();
        m_Chat = MakeChat(m_Session.get(), m_Own);
        m_Chat->AddUser(m_Own, m_Own, "host");
        m_Chat->AddUser(HOST, 7, "bert");
    }
    // The commands the line posted, executed here as every machine does.
    int Send(const std::string& line)
    {
        m_Chat->SendLine(line);
        m_Session->GetEndpoint().Update(false);
        CCommandList& posted = m_Session->GetEndpoint().GetCommands();
        const int count = static_cast<int>(posted.size());
        for (auto& command : posted)
            command->Execute();
        posted.clear();
        return count;
    }

    std::unique_ptr<CSession> m_Session;
    std::unique_ptr<CChannelChat> m_Chat;
    int m_Own = 0;
};
} // namespace

// A line is shown in the sender's colours after the peer's own codes are
// gone; only a channel's members see it.
TEST_F(ChannelChatTest, ALineReachesTheChannelsMembersWithoutThePeersColourCodes)
{
    CChatMessageCommand line("\xA7Rhi\xA3 there", BERT, CChannelChat::GENERAL_CHANNEL, CChannelChat::LINE_TYPED, true,
                             -1);
    line.SetSender(BERT);
    CLobbyChat::SetInstance(&Of(CARL));
    line.Execute();
    EXPECT_EQ(LastLine(Of(CARL)), "\xA7W[12:00]\xA7Ybert:\xA7! hi there");
    EXPECT_EQ(Of(CARL).GetCurrentChannel().m_Lines.back().m_Sender, BERT) << "the line keeps its speaker";
    EXPECT_EQ(Of(CARL).GetCurrentChannel().m_Lines.front().m_Sender, CChannelChat::SYSTEM_USER)
        << "a join notice is the chat's own";
    EXPECT_EQ(Of(CARL).GetCurrentChannel().m_Unread, false);

    Everywhere([](CChannelChat& chat) { chat.ShowMessage(BERT, BERT, "axis only", 1, 0, false, -1); });
    for (const int id : {HOST, BERT, CARL})
        EXPECT_TRUE(Of(id).GetChannel(1).m_Lines.empty()) << "nobody is in the faction channel yet";
}

// What one machine may not do for another is refused on every machine
// alike: nothing changes anywhere.
TEST_F(ChannelChatTest, ForgedSendersChangeNothingAnywhere)
{
    Everywhere([](CChannelChat& chat) { chat.CreateChannel(BERT, "bert's", {BERT, CARL}); });
    const int bertsChannel = Of(HOST).GetChannels().back().m_Id;
    const std::vector<CLobbyChat::SState> before = States();
    const std::size_t generalLines = Of(HOST).GetChannel(0).m_Lines.size();
    const struct
    {
        const char* m_What;
        std::function<void(CChannelChat&)> m_Forgery;
    } cases[] = {
        {"a line in another's name", [](CChannelChat& c) { c.ShowMessage(CARL, BERT, "forged", 0, 0, true, -1); }},
        {"a whisper in another's name", [](CChannelChat& c) { c.ShowMessage(CARL, BERT, "forged", -1, 4, true, HOST); }},
        {"another's arrival", [](CChannelChat& c) { c.AddUser(CARL, 9, "ghost"); }},
        {"a removal by a client", [](CChannelChat& c) { c.RemoveUser(CARL, BERT); }},
        {"a join for another", [](CChannelChat& c) { c.AddUserToChannel(CARL, HOST, 1); }},
        {"a leave for another", [](CChannelChat& c) { c.RemoveUserFromChannel(CARL, BERT, 0, CARL); }},
        {"a kick by a member who is no operator", [=](CChannelChat& c) { c.RemoveUserFromChannel(CARL, BERT, bertsChannel, CARL); }},
        {"an operator named falsely", [](CChannelChat& c) { c.RemoveUserFromChannel(CARL, CARL, 0, BERT); }},
        {"a channel for another", [](CChannelChat& c) { c.CreateChannel(CARL, "theirs", {BERT}); }},
        {"a channel of nobody", [](CChannelChat& c) { c.CreateChannel(CARL, "nobody's", {}); }},
        {"a channel by a client's sync", [](CChannelChat& c) { c.AddChannel(CARL, {"synced", {CARL}, 40}); }},
    };
    for (const auto& forgery : cases)
    {
        Everywhere(forgery.m_Forgery);
        const std::vector<CLobbyChat::SState> after = States();
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE(SameState(after[i], before[i])) << forgery.m_What << " on machine " << i + 1;
        EXPECT_EQ(Of(HOST).GetChannel(0).m_Lines.size(), generalLines) << forgery.m_What;
        EXPECT_EQ(Of(HOST).GetLastWhisperSender(), -1) << forgery.m_What;
    }
}

// The operator kicks: the kicked user is told in every channel left to him
// and goes back to the general channel; a channel whose last member left
// is gone everywhere.
TEST_F(ChannelChatTest, AKickAndAnEmptiedChannel)
{
    Everywhere([](CChannelChat& chat) { chat.CreateChannel(BERT, "bert's", {BERT, CARL}); });
    const int channel = Of(BERT).GetChannels().back().m_Id;
    EXPECT_EQ(Of(BERT).GetCurrentChannelId(), channel) << "the maker's new channel becomes current";
    Of(CARL).SelectChannel(channel);
    ASSERT_EQ(Of(CARL).GetCurrentChannelId(), channel);

    Everywhere([=](CChannelChat& chat) { chat.RemoveUserFromChannel(BERT, CARL, channel, BERT); });
    EXPECT_EQ(Of(CARL).GetCurrentChannelId(), CChannelChat::GENERAL_CHANNEL);
    EXPECT_NE(LastLine(Of(CARL)).find("CHAT_YOUWEREBANNED"), std::string::npos) << LastLine(Of(CARL));
    EXPECT_EQ(Of(HOST).GetChannel(channel).m_Members, std::vector<int>{BERT});

    Everywhere([=](CChannelChat& chat) { chat.RemoveUserFromChannel(BERT, BERT, channel, BERT); });
    for (const int id : {HOST, BERT, CARL})
    {
        EXPECT_FALSE(Of(id).HasChannel(channel)) << id;
        EXPECT_EQ(Of(id).GetChannelCount(), CChannelChat::PERMANENT_CHANNELS) << id;
    }
    EXPECT_EQ(Of(BERT).GetCurrentChannelId(), CChannelChat::GENERAL_CHANNEL);
}

// Whispers go into every channel of the sender and the receiver and nowhere
// else; the receiver's Backspace fills in the reply once per line sent.
TEST_F(ChannelChatTest, WhispersBelongToTheirTwoUsers)
{
    Everywhere([](CChannelChat& chat) { chat.AddUserToChannel(BERT, BERT, 1); });
    Everywhere([](CChannelChat& chat) { chat.ShowMessage(BERT, BERT, "psst", -1, 4, true, HOST); });
    EXPECT_EQ(Of(HOST).GetChannel(0).m_Lines.back().m_Text, "\xA7Pbert[12:00]: psst");
    EXPECT_EQ(Of(BERT).GetChannel(0).m_Lines.back().m_Text, "\xA7PCHAT_WHISPER_TO[12:00]: psst");
    EXPECT_EQ(Of(BERT).GetChannel(1).m_Lines.back().m_Text, "\xA7PCHAT_WHISPER_TO[12:00]: psst");
    for (const int id : {HOST, BERT})
        EXPECT_EQ(Of(id).GetChannel(0).m_Lines.back().m_Sender, BERT) << "a whisper keeps its speaker: " << id;
    EXPECT_EQ(Of(HOST).GetChannel(1).m_Lines.back().m_Text.find("psst"), std::string::npos)
        << "the receiver is not in the faction channel";
    EXPECT_EQ(Of(CARL).GetChannel(0).m_Lines.back().m_Text.find("psst"), std::string::npos);

    EXPECT_EQ(Of(HOST).GetLastWhisperSender(), BERT);
    EXPECT_EQ(Of(HOST).TakeReplyPrefill(), "/reply ");
    EXPECT_EQ(Of(HOST).TakeReplyPrefill(), "") << "once";
    Of(HOST).SendLine("ok");
    EXPECT_EQ(Of(HOST).TakeReplyPrefill(), "/reply ") << "a line sent re-arms it";
    EXPECT_EQ(Of(CARL).TakeReplyPrefill(), "");
}

// A taken name gets a number; the host's removal takes the user out of
// every channel with a notice.
TEST_F(ChannelChatTest, NamesStayUniqueAndTheHostRemovesAUser)
{
    Everywhere([](CChannelChat& chat) { chat.AddUser(4, 4, "bert"); });
    EXPECT_EQ(Of(HOST).GetUserName(4), "bert1");
    EXPECT_EQ(Of(HOST).FindUser("BERT"), BERT) << "an exact name first, then ignoring case";

    Everywhere([](CChannelChat& chat) { chat.RemoveUser(HOST, 4); });
    EXPECT_EQ(Of(CARL).GetUserCount(), 3);
    EXPECT_EQ(Of(CARL).GetChannel(0).m_Members, (std::vector<int>{HOST, BERT, CARL}));
    EXPECT_NE(LastLine(Of(CARL)).find("CHAT_USERDISCONNECTED"), std::string::npos);
}

// No peer grows the chat without end: channels, a channel's lines and the
// typed history stop at their bounds, the oldest going first.
TEST_F(ChannelChatTest, ChannelsLinesAndHistoryAreBounded)
{
    for (int i = 0; i < 80; ++i)
        Everywhere([i](CChannelChat& chat) { chat.CreateChannel(BERT, "c" + std::to_string(i), {BERT}); });
    EXPECT_EQ(Of(HOST).GetChannelCount(), static_cast<int>(CChannelChat::MAX_CHANNELS));
    EXPECT_TRUE(SameState(Of(HOST).GetState(), Of(CARL).GetState()));

    for (int i = 0; i < 600; ++i)
        Of(CARL).ShowMessage(BERT, BERT, "line " + std::to_string(i), 0, 0, false, -1);
    const auto& lines = Of(CARL).GetChannel(0).m_Lines;
    ASSERT_EQ(lines.size(), CChannelChat::MAX_CHANNEL_LINES);
    EXPECT_EQ(lines.back().m_Text, "\xA7Wline 599");
    EXPECT_EQ(lines.front().m_Text, "\xA7Wline 100");

    for (int i = 0; i < 120; ++i)
        Of(CARL).SendLine("typed " + std::to_string(i));
    EXPECT_EQ(Of(CARL).StepHistory(1), "typed 119");
    EXPECT_EQ(Of(CARL).StepHistory(1000), "typed 20") << "clamped at the oldest kept";
    EXPECT_EQ(Of(CARL).StepHistory(-1000), "") << "clamped at the new line";
}

// The typed word picks the first command whose name begins with it; every
// wrong use is a local error line and sends nothing.
TEST_F(TypedLineTest, SlashCommands)
{
    const struct
    {
        const char* m_Line;
        int m_Posted;
        const char* m_Shown;
    } cases[] = {
        {"   ", 0, ""},
        {"/", 0, "CHAT_ERROR_SLAP_MISSINGARG"},
        {"/r hello", 0, "CHAT_ERROR_REPLY_MISSINGUSER"},
        {"/ro 6", 1, "\xA7GCHAT_ROLL"},
        {"/roll", 1, "\xA7GCHAT_ROLL"},
        {"/w bert hello", 0, "CHAT_ERROR_UNKNOWNUSER"},
        {"/w bert,x", 0, "CHAT_ERROR_WHISPER_MISSINGARG"},
        {"/w bert, hello", 1, "\xA7PCHAT_WHISPER_TO[12:00]: hello"},
        {"/me waves", 1, "\xA7Ghost waves"},
        {"/slap nobody", 0, "CHAT_ERROR_UNKNOWNUSER"},
        {"/kick bert", 0, "CHAT_ERROR_KICK_NOTOPERATOR"},
        {"/frobnicate", 0, "CHAT_ERROR_UNKNOWNSLASH"},
        {"hello all", 1, "\xA7W[12:00]\xA7Yhost:\xA7! hello all"},
    };
    for (const auto& line : cases)
    {
        EXPECT_EQ(Send(line.m_Line), line.m_Posted) << line.m_Line;
        const auto& lines = m_Chat->GetCurrentChannel().m_Lines;
        if (*line.m_Shown == '\0')
            continue;
        ASSERT_FALSE(lines.empty()) << line.m_Line;
        EXPECT_NE(lines.back().m_Text.find(line.m_Shown), std::string::npos)
            << line.m_Line << " showed " << lines.back().m_Text;
    }
}

// A new channel from /create is current for its maker, who then kicks;
// Tab completes commands and names.
TEST_F(TypedLineTest, CreateInviteKickAndCompletion)
{
    EXPECT_EQ(Send("/create war room"), 1);
    EXPECT_EQ(m_Chat->GetCurrentChannel().m_Name, "war room");
    EXPECT_EQ(m_Chat->GetCurrentChannel().m_Members, std::vector<int>{m_Own});
    EXPECT_EQ(Send("/kick bert"), 0) << "not there";
    EXPECT_NE(m_Chat->GetCurrentChannel().m_Lines.back().m_Text.find("CHAT_ERROR_KICK_NOTTHERE"), std::string::npos);

    EXPECT_EQ(m_Chat->Complete("/wh"), "/whisper ");
    EXPECT_EQ(m_Chat->Complete("hello BE"), "hello bert ");
    EXPECT_EQ(m_Chat->Complete("hello zed"), "hello zed");
}
