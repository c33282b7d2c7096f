// Fuzzes the lobby chat as the commands of other machines drive it: a run of
// command packets, each read, stamped with the sender the input names and
// run when valid, against a chat that keeps its users and channels. Shown
// lines, user and channel names carry no escape bytes, and a
// synchronisation only adds.

#include "commands/command_registry.h"
#include "fuzz_input.h"
#include "net/chat_commands.h"
#include "net/lobby_chat.h"
#include "net/net_message.h"
#include "persistence/keywords.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

namespace
{
// Both bytes are looked for anywhere in the text, not just at its start, and one of them is
// enough. The checks on shown lines, user names and channel names all go through here, so a change
// to what counts as an escape byte is made in this one place.
bool HasEscapeBytes(const std::string& text)
{
    return text.find('\xA7') != std::string::npos || text.find('\xA3') != std::string::npos;
}

// A chat that keeps what it is told, within the bounds a run can reach.
class CKeepingChat : public CLobbyChat
{
public:
    // Execute takes no chat as an argument, so the chat under test publishes itself as the shared
    // instance for as long as it lives.
    CKeepingChat() { SetInstance(this); }
    // The chat is a local of each run. Clearing the instance keeps a pointer to the dead object
    // from reaching the next input.
    ~CKeepingChat() override { SetInstance(nullptr); }

    CSession* GetSession() const override { return nullptr; }
    void ShowMessage(int, int, const std::string& text, int, int, bool, int) override
    {
        fuzz::Require(!HasEscapeBytes(text), "A shown line has no escape bytes");
    }
    void AddUser(int, int user, const std::string& name) override
    {
        fuzz::Require(!HasEscapeBytes(name), "A user's name has no escape bytes");
        // Ids and names are parallel lists: entry i of one belongs to entry i of the other. Only
        // this method and RemoveUser change them, both lists at a time, which keeps their lengths
        // equal. A user id that is already known is added again.
        m_State.m_UserIds.push_back(user);
        m_State.m_UserNames.push_back(name);
    }
    void RemoveUser(int, int user) override
    {
        const auto found = std::find(m_State.m_UserIds.begin(), m_State.m_UserIds.end(), user);
        // An unknown user is ignored, since the packets may name someone who never joined.
        if (found == m_State.m_UserIds.end())
            return;
        // The name goes first because its index is computed from the iterator into the ids, which
        // erasing the id would invalidate. With ids 2 and 3, user 3 is found at index 1, so the
        // second name goes.
        m_State.m_UserNames.erase(m_State.m_UserNames.begin() + (found - m_State.m_UserIds.begin()));
        m_State.m_UserIds.erase(found);
    }
    bool HasChannel(int channel) const override { return FindChannel(channel) != nullptr; }
    void AddUserToChannel(int, int user, int channel) override
    {
        // FindChannel is shared with the const HasChannel and so returns a const pointer. Casting
        // that away is sound because m_State is not const in this method. An unknown channel
        // changes nothing, and a user may be added twice.
        if (SChannel* found = const_cast<SChannel*>(FindChannel(channel)))
            found->m_Members.push_back(user);
    }
    void RemoveUserFromChannel(int, int user, int channel, int) override
    {
        // Erases every entry of the user, so one who was added twice is gone after a single leave.
        if (SChannel* found = const_cast<SChannel*>(FindChannel(channel)))
            found->m_Members.erase(std::remove(found->m_Members.begin(), found->m_Members.end(), user),
                                   found->m_Members.end());
    }
    int CreateChannel(int, const std::string& name, const std::vector<int>& members) override
    {
        fuzz::Require(!HasEscapeBytes(name), "A channel's name has no escape bytes");
        // The counter is raised before it is used, so the new channel's id equals the counter
        // afterwards: from 4, the channel gets 5 and 5 is returned.
        m_State.m_Channels.push_back(SChannel{name, members, ++m_State.m_Counter});
        return m_State.m_Counter;
    }
    int GetUserCount() const override { return static_cast<int>(m_State.m_UserIds.size()); }
    int GetChannelCount() const override { return static_cast<int>(m_State.m_Channels.size()); }
    // Unlike CreateChannel, this keeps the id the channel brings and leaves the counter alone.
    void AddChannel(int, const SChannel& channel) override
    {
        fuzz::Require(!HasEscapeBytes(channel.m_Name), "A channel's name has no escape bytes");
        m_State.m_Channels.push_back(channel);
    }
    void SetSynchronised(int, int counter) override { m_State.m_Counter = counter; }
    SState GetState() const override { return m_State; }

private:
    // Returns the first channel with the id, or null. The pointer goes into the vector, so it must
    // not be kept across a call that adds a channel.
    const SChannel* FindChannel(int channel) const
    {
        for (const SChannel& known : m_State.m_Channels)
            if (known.m_Id == channel)
                return &known;
        return nullptr;
    }

    SState m_State;
};

// The registry also holds commands that have nothing to do with the chat. This filter drops them
// before they are stamped or run.
bool IsChatCommand(int type)
{
    static const std::set<int> types{TOKEN_chat_message,          TOKEN_chat_user_joined,
                                     TOKEN_chat_user_left,        TOKEN_chat_user_joined_channel,
                                     TOKEN_chat_user_left_channel, TOKEN_chat_new_channel,
                                     TOKEN_chat_sync,             TOKEN_chat_request_sync};
    return types.count(type) > 0;
}

// Each packet: a sender byte (machine 1, the host, to 4), a two-byte
// little-endian length and that many bytes.
void AppendPacket(std::string& input, int sender, const CCommand& command)
{
    const CByteBuffer packet = WriteCommandPacket(command);
    input.push_back(static_cast<char>(sender));
    // The length is split low byte first, as the target puts it together: 300 bytes become 0x2C,
    // 0x01. Two bytes hold at most 65535, so a seed packet must not be longer.
    input.push_back(static_cast<char>(packet.GetSize() & 0xFF));
    input.push_back(static_cast<char>(packet.GetSize() >> 8));
    input.append(reinterpret_cast<const char*>(packet.GetData()), packet.GetSize());
}

void WriteChatSeeds(const std::filesystem::path& folder)
{
    std::string talk;
    // The sender byte is not the machine id: the target takes it modulo 4 and adds 1, so 1 here
    // means machine 2. The name carries an escape byte, so this seed exercises the check in
    // AddUser.
    AppendPacket(talk, 1, CChatUserJoinedCommand("Anna\xA7R", 2));
    AppendPacket(talk, 1, CChatUserJoinedCommand("Bert", 3));
    for (const int token : {TOKEN_chat_new_channel, TOKEN_chat_user_joined_channel, TOKEN_chat_message,
                            TOKEN_chat_user_left_channel, TOKEN_chat_user_left, TOKEN_chat_request_sync})
        if (const CCommand* prototype = CommandPrototypes::Find(token))
            AppendPacket(talk, 1, *prototype);
    std::ofstream(folder / "talk.packets", std::ios::binary) << talk;
    CLobbyChat::SState state;
    // Three names against two ids, so the synchronisation meets lists of unequal length.
    state.m_UserNames = {"Anna", "Bert", "Cleo"};
    state.m_UserIds = {2, 3};
    state.m_Channels = {CLobbyChat::SChannel{"Lobby", {2, 3}, 1}};
    state.m_Counter = 4;
    std::string sync;
    // The same state is sent twice, by the host (byte 0, machine 1) and then by machine 2.
    AppendPacket(sync, 0, CChatSyncCommand(state));
    AppendPacket(sync, 1, CChatSyncCommand(state));
    std::ofstream(folder / "sync.packets", std::ios::binary) << sync;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Must come before the seeds are written, as WriteChatSeeds looks prototypes up and skips
    // those it does not find.
    RegisterCommandPrototypes();
    fuzz::WriteSeedsWhenAsked(WriteChatSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh chat for each input, so no users or channels carry over and a failing input can be
    // replayed alone.
    CKeepingChat chat;
    std::size_t at = 0;
    while (at + 3 <= size)
    {
        const int sender = 1 + data[at] % 4;
        const std::size_t length = data[at + 1] | static_cast<std::size_t>(data[at + 2]) << 8;
        at += 3;
        // A length that runs past the input ends the run, as there is no later point at which a
        // packet is known to start.
        if (at + length > size)
            break;
        std::unique_ptr<CCommand> command = ReadCommandPacket(data + at, length, "fuzz");
        // Moves on before the packet is judged, so that each continue below goes to the next
        // packet.
        at += length;
        if (!command || !IsChatCommand(command->GetType()))
            continue;
        command->SetSender(sender);
        const int usersBefore = chat.GetUserCount();
        const bool sync = command->GetType() == TOKEN_chat_sync;
        if (!command->IsValid())
            continue;
        command->Execute();
        // Only a synchronisation is held to this, as a user-left command may rightly lower the
        // count.
        if (sync)
            fuzz::Require(chat.GetUserCount() >= usersBefore, "A synchronisation removes nobody");
    }
    return 0;
}
