// The multi-channel chat of three machines on the loopback network: a host
// and two clients, each with its own chat, joined as a game's machines join.
// What one machine types goes out as chat commands and reaches the others
// through the host, which names the machine each came from.

#include "lobby/channel_chat.h"

#include "net/chat_commands.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "support/free_port.h"
#include "support/loopback_sessions.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Runs a host and two clients in one process over real sessions on the loopback address and checks
// which chat lines, speakers and memberships each of them ends up with. The fixture keeps each
// session paired with its chat, and a pump updates them in turn on the test's own thread, so
// nothing travels unless the test pumps. Because the machines share one process, the current chat
// instance and the network settings are shared too: the pump switches the instance for each
// machine, and the settings are put back at the end. Tests post or type first, pump until the
// expected state shows, then compare.
const std::array<std::string, 4> LOOPBACK_FACTIONS = {"Axis", "Allies", "Comintern", "Neutral"};
constexpr int LOOPBACK_AXIS_CHANNEL = 1;

struct SChatMachine
{
    // Declared before the chat because members are destroyed in reverse order: the chat holds a
    // raw pointer to this session, so it has to go first.
    std::unique_ptr<CSession> m_Session;
    std::unique_ptr<CChannelChat> m_Chat;
    std::string m_Name;
};

class ChannelChatLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CommandPrototypes::Register(std::make_unique<CChatMessageCommand>());
        CommandPrototypes::Register(std::make_unique<CChatUserJoinedCommand>());
        CommandPrototypes::Register(std::make_unique<CChatUserJoinedChannelCommand>());
        CommandPrototypes::Register(std::make_unique<CChatUserLeftChannelCommand>());
        // Copied before the first change below, so that TearDown can undo the shortened timeouts
        // and the bind address for later tests in the process.
        m_Saved = SNetworkSettings::Get();
        SNetworkSettings::Get().m_ConnectSeconds = 2.0;
        SNetworkSettings::Get().m_JoinSeconds = 3.0;
        m_Port = static_cast<std::uint16_t>(FindFreeUdpPort());
        ASSERT_NE(m_Port, 0);
        // The host is added first: the clients need it to join, and its place in m_Machines has to
        // match HOST.
        AddMachine("host", std::make_unique<CSession>("host", "127.0.0.1", CSessionConfiguration::MODE_HOST, m_Port,
                                                      32, 0, 0, loopback_sessions::GameVersion()));
        for (const int last : {2, 3})
            ASSERT_TRUE(JoinClient(last, last == 2 ? "bert" : "carl"));
        // Each machine registers its own user, as the game's shell does.
        for (SChatMachine& machine : m_Machines)
        {
            // Read after the joins, so the chat's own id and the posted user carry the id the
            // running session reports.
            const int id = machine.m_Session->GetMachineId();
            machine.m_Chat->SetOwnId(id);
            machine.m_Session->PostCommand(std::make_unique<CChatUserJoinedCommand>(machine.m_Name, id));
        }
        // The posted arrivals still have to travel. Waiting for three users everywhere keeps a
        // test from addressing a user some machine has not heard of.
        ASSERT_TRUE(PumpUntil(
            [&] { return Everyone([](const CChannelChat& chat) { return chat.GetUserCount() == 3; }); }));
    }
    void TearDown() override
    {
        // All chats go while their sessions still exist; clearing the vector then destroys the
        // sessions.
        for (SChatMachine& machine : m_Machines)
            machine.m_Chat.reset();
        m_Machines.clear();
        CLobbyChat::SetInstance(nullptr);
        SNetworkSettings::Get() = m_Saved;
    }

    void AddMachine(const std::string& name, std::unique_ptr<CSession> session)
    {
        SChatMachine machine;
        // The raw pointer stays valid after the move below, since moving a unique_ptr hands over
        // ownership and leaves the session where it is.
        machine.m_Chat = std::make_unique<CChannelChat>(session.get(), LOOPBACK_FACTIONS);
        // A fixed stamp keeps line texts independent of the clock.
        machine.m_Chat->SetTimeStamp([] { return std::string("[12:00]"); });
        machine.m_Session = std::move(session);
        machine.m_Name = name;
        m_Machines.push_back(std::move(machine));
    }
    // A client from 127.0.0.<last>, joined and synchronised.
    bool JoinClient(int last, const std::string& name)
    {
        // One setting serves the whole process, so it is set for each client before its session is
        // built.
        SNetworkSettings::Get().m_ClientBindAddress = loopback_sessions::Address(last);
        auto session = std::make_unique<CSession>(name, "127.0.0.1", CSessionConfiguration::MODE_CLIENT, m_Port, 32, 0,
                                                  0, loopback_sessions::GameVersion());
        CSession& client = *session;
        // Added before joining, because the join is pumped through UpdateAll, which reaches just
        // the machines in m_Machines; the new client and the host must both be there to answer
        // each other.
        AddMachine(name, std::move(session));
        loopback_sessions::Join(client, [this] { UpdateAll(); });
        return client.GetState() == CSession::STATE_RUNNING;
    }
    // Every machine runs what reached it against its own chat.
    void UpdateAll()
    {
        for (SChatMachine& machine : m_Machines)
        {
            // Chat commands act on the current instance. Without this switch before each update,
            // all three machines would write into the same chat.
            CLobbyChat::SetInstance(machine.m_Chat.get());
            machine.m_Session->Update();
        }
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        return loopback_sessions::PumpUntil(done, [this] { UpdateAll(); });
    }
    // A few more rounds: what should not arrive has had its time.
    void Settle()
    {
        // Twenty rounds with 2 ms sleeps give at least 40 ms.
        for (int round = 0; round < 20; ++round)
        {
            UpdateAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool Everyone(const std::function<bool(const CChannelChat&)>& holds) const
    {
        for (const SChatMachine& machine : m_Machines)
            if (!holds(*machine.m_Chat))
                return false;
        return true;
    }
    // Takes an index into m_Machines such as BERT, not a network id; Id() turns the index into the
    // id that commands and lines carry.
    CChannelChat& Chat(int machine) { return *m_Machines[static_cast<std::size_t>(machine)].m_Chat; }
    int Id(int machine) const { return m_Machines[static_cast<std::size_t>(machine)].m_Session->GetMachineId(); }
    // The lines of the channel that hold the text, with their speakers.
    static std::vector<int> SpeakersOf(const CChannelChat& chat, int channel, const std::string& text)
    {
        std::vector<int> speakers;
        // A missing channel gives the same empty result as one without a match, so "nothing
        // arrived" covers both.
        if (!chat.HasChannel(channel))
            return speakers;
        // One entry per matching line: a line delivered twice gives its speaker twice and fails
        // against a list of one.
        for (const CChannelChat::SChatLine& line : chat.GetChannel(channel).m_Lines)
            if (line.m_Text.find(text) != std::string::npos)
                speakers.push_back(line.m_Sender);
        return speakers;
    }

    static constexpr int HOST = 0;
    static constexpr int BERT = 1;
    static constexpr int CARL = 2;
    SNetworkSettings m_Saved;
    std::uint16_t m_Port = 0;
    std::vector<SChatMachine> m_Machines;
};
} // namespace

// A line in the general channel reaches all three; a channel's line only its
// members; a whisper only its two users, in each of their channels; a line
// one machine sends in another's name is refused on every machine, which
// all end with the same users and channels.
TEST_F(ChannelChatLoopback, LinesWhispersAndChannelsReachTheirOwnOnly)
{
    ASSERT_TRUE(Everyone([](const CChannelChat& chat) { return chat.FindUser("carl") != -1; }));
    for (const int machine : {HOST, BERT})
        m_Machines[static_cast<std::size_t>(machine)].m_Session->PostCommand(
            std::make_unique<CChatUserJoinedChannelCommand>(Id(machine), LOOPBACK_AXIS_CHANNEL));
    // Carl's chat must know both members as well, though he stays outside. Lines to the channel
    // are sent once membership agrees everywhere, so their delivery does not depend on which
    // command arrives first.
    ASSERT_TRUE(PumpUntil([&] {
        return Everyone([&](const CChannelChat& chat) { return chat.GetChannel(LOOPBACK_AXIS_CHANNEL).m_Members.size() == 2; });
    }));

    Chat(HOST).SendLine("hello all");
    // SendLine writes to the selected channel, so this choice sends "axis only" to the faction
    // channel instead of the general one.
    Chat(BERT).SelectChannel(LOOPBACK_AXIS_CHANNEL);
    Chat(BERT).SendLine("axis only");
    Chat(CARL).SendLine("/w bert, psst");
    // Posted straight to carl's session, bypassing SendLine, so that the command can claim bert's
    // id while coming from carl's machine.
    m_Machines[CARL].m_Session->PostCommand(std::make_unique<CChatMessageCommand>(
        "forged", Id(BERT), CChannelChat::GENERAL_CHANNEL, CChannelChat::LINE_TYPED, true, -1));
    ASSERT_TRUE(PumpUntil([&] {
        return Everyone([](const CChannelChat& chat) {
            return !SpeakersOf(chat, CChannelChat::GENERAL_CHANNEL, "hello all").empty();
        });
    }));
    ASSERT_TRUE(PumpUntil([&] { return !SpeakersOf(Chat(BERT), CChannelChat::GENERAL_CHANNEL, "psst").empty(); }));
    // The waits above prove arrivals only; the rows expecting no speaker mean something once stray
    // lines have had time to show up.
    Settle();

    const std::vector<int> none;
    const std::vector<int> host{Id(HOST)};
    const std::vector<int> bert{Id(BERT)};
    const std::vector<int> carl{Id(CARL)};
    const struct
    {
        int m_Machine;
        int m_Channel;
        const char* m_Text;
        // A reference, so the four lists above are named variables that outlive the table.
        const std::vector<int>& m_Speakers;
    } cases[] = {
        {HOST, CChannelChat::GENERAL_CHANNEL, "hello all", host},
        {BERT, CChannelChat::GENERAL_CHANNEL, "hello all", host},
        {CARL, CChannelChat::GENERAL_CHANNEL, "hello all", host},
        {HOST, LOOPBACK_AXIS_CHANNEL, "axis only", bert},
        {BERT, LOOPBACK_AXIS_CHANNEL, "axis only", bert},
        {CARL, LOOPBACK_AXIS_CHANNEL, "axis only", none},
        {CARL, CChannelChat::GENERAL_CHANNEL, "axis only", none},
        {BERT, CChannelChat::GENERAL_CHANNEL, "psst", carl},
        {BERT, LOOPBACK_AXIS_CHANNEL, "psst", carl},
        {CARL, CChannelChat::GENERAL_CHANNEL, "psst", carl},
        {HOST, CChannelChat::GENERAL_CHANNEL, "psst", none},
        {HOST, LOOPBACK_AXIS_CHANNEL, "psst", none},
        {HOST, CChannelChat::GENERAL_CHANNEL, "forged", none},
        {BERT, CChannelChat::GENERAL_CHANNEL, "forged", none},
        {CARL, CChannelChat::GENERAL_CHANNEL, "forged", none},
    };
    // Whole lists are compared, which checks arrival, speaker and number of copies at once. Carl's
    // whisper, for example, must give exactly {Id(CARL)} in both of bert's channels and an empty
    // list on the host.
    for (const auto& line : cases)
        EXPECT_EQ(SpeakersOf(Chat(line.m_Machine), line.m_Channel, line.m_Text), line.m_Speakers)
            << m_Machines[static_cast<std::size_t>(line.m_Machine)].m_Name << " in channel " << line.m_Channel << ": "
            << line.m_Text;

    const CLobbyChat::SState hostState = Chat(HOST).GetState();
    for (const int machine : {BERT, CARL})
    {
        const CLobbyChat::SState state = Chat(machine).GetState();
        EXPECT_EQ(state.m_UserIds, hostState.m_UserIds) << machine;
        EXPECT_EQ(state.m_UserNames, hostState.m_UserNames) << machine;
        // Fatal on a mismatch, because the loop below uses the client's channel count to index the
        // host's list.
        ASSERT_EQ(state.m_Channels.size(), hostState.m_Channels.size()) << machine;
        for (std::size_t channel = 0; channel < state.m_Channels.size(); ++channel)
            EXPECT_EQ(state.m_Channels[channel].m_Members, hostState.m_Channels[channel].m_Members) << machine;
    }
}
