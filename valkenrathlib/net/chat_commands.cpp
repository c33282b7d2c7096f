// The lobby chat's commands.

#include "net/chat_commands.h"

#include "net/session.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "text/player_text.h"

#include <utility>

namespace
{
// One channel of a synchronisation: name, members, id.
class CChannelRecord : public CPersistent
{
public:
    // The empty record is the one reading starts from; the other constructor wraps a channel for
    // writing.
    CChannelRecord() = default;
    explicit CChannelRecord(CLobbyChat::SChannel channel) : m_Channel(std::move(channel)) {}

    // Each token written here needs its case in ReadMember with the same type. Reading goes by
    // token, so the order of these lines is not relied on there.
    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteStringMember(TOKEN_name, m_Channel.m_Name);
        WriteIntVector(writer, TOKEN_userslist, m_Channel.m_Members);
        writer.WriteInt(TOKEN_id, m_Channel.m_Id);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_name: reader.ReadString(m_Channel.m_Name); return true;
        case TOKEN_userslist: ReadIntVector(reader, m_Channel.m_Members); return true;
        case TOKEN_id: reader.ReadInt(m_Channel.m_Id); return true;
        // A bare record has no command members beneath it, so an unknown token is refused here
        // instead of being passed to CCommand as the commands do.
        default: return false;
        }
    }
    // The reference points into the record and ends with it; CChatSyncCommand::ReadMember copies
    // the channel out before its local record goes.
    const CLobbyChat::SChannel& GetChannel() const { return m_Channel; }

private:
    CLobbyChat::SChannel m_Channel;
};
} // namespace

CChatMessageCommand::CChatMessageCommand(std::string message, int user, int channel, int color, bool timeStamp,
                                         int receiver)
    : m_Message(std::move(message)),
      m_User(user),
      m_Channel(channel),
      m_Color(color),
      m_TimeStamp(timeStamp),
      m_Receiver(receiver)
{
}

// The text is written as it was given to the constructor. Cleaning waits for Execute, so it also
// covers text that arrived through ReadMember.
void CChatMessageCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_message, m_Message);
    writer.WriteInt(TOKEN_user, m_User);
    writer.WriteInt(TOKEN_channel, m_Channel);
    writer.WriteInt(TOKEN_color, m_Color);
    writer.WriteBool(TOKEN_datetime, m_TimeStamp);
    writer.WriteInt(TOKEN_receiver, m_Receiver);
    // The base class adds its own members after these, and ReadMember hands it the tokens not
    // matched here; both calls are needed for the base members to survive the trip.
    CCommand::WriteMembers(writer);
}

bool CChatMessageCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_message: reader.ReadString(m_Message); return true;
    case TOKEN_user: reader.ReadInt(m_User); return true;
    case TOKEN_channel: reader.ReadInt(m_Channel); return true;
    case TOKEN_color: reader.ReadInt(m_Color); return true;
    case TOKEN_datetime: reader.ReadBool(m_TimeStamp); return true;
    case TOKEN_receiver: reader.ReadInt(m_Receiver); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChatMessageCommand::Execute()
{
    // Without a lobby chat the command does nothing. The sender comes from the command itself and
    // is passed beside m_User, which is only a value carried in the message.
    if (CLobbyChat* chat = CLobbyChat::GetInstance())
        chat->ShowMessage(GetSender(), m_User, CleanPlayerText(m_Message), m_Channel, m_Color, m_TimeStamp, m_Receiver);
}

CChatUserJoinedCommand::CChatUserJoinedCommand(std::string name, int user) : m_Name(std::move(name)), m_User(user)
{
}

void CChatUserJoinedCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_name, m_Name);
    // The user travels under TOKEN_id here but under TOKEN_user in CChatMessageCommand. Tokens
    // have meaning only within their own class, so a case copied from one command to another may
    // read the wrong field.
    writer.WriteInt(TOKEN_id, m_User);
    CCommand::WriteMembers(writer);
}

bool CChatUserJoinedCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_id: reader.ReadInt(m_User); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChatUserJoinedCommand::Execute()
{
    if (CLobbyChat* chat = CLobbyChat::GetInstance())
        chat->AddUser(GetSender(), m_User, CleanPlayerText(m_Name));
}

CChatUserLeftCommand::CChatUserLeftCommand(int user) : m_User(user)
{
}

void CChatUserLeftCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_id, m_User);
    CCommand::WriteMembers(writer);
}

bool CChatUserLeftCommand::ReadMember(CReader& reader, int token)
{
    // With a single member of its own, the command tests for its token and leaves the others to
    // the base class.
    if (token != TOKEN_id)
        return CCommand::ReadMember(reader, token);
    reader.ReadInt(m_User);
    return true;
}

void CChatUserLeftCommand::Execute()
{
    if (CLobbyChat* chat = CLobbyChat::GetInstance())
        chat->RemoveUser(GetSender(), m_User);
}

CChatUserJoinedChannelCommand::CChatUserJoinedChannelCommand(int user, int channel) : m_User(user), m_Channel(channel)
{
}

void CChatUserJoinedChannelCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_id, m_User);
    writer.WriteInt(TOKEN_channel, m_Channel);
    CCommand::WriteMembers(writer);
}

bool CChatUserJoinedChannelCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadInt(m_User); return true;
    case TOKEN_channel: reader.ReadInt(m_Channel); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChatUserJoinedChannelCommand::Execute()
{
    CLobbyChat* chat = CLobbyChat::GetInstance();
    // A join to a channel this chat does not have is dropped here, before AddUserToChannel is
    // called.
    if (chat != nullptr && chat->HasChannel(m_Channel))
        chat->AddUserToChannel(GetSender(), m_User, m_Channel);
}

CChatUserLeftChannelCommand::CChatUserLeftChannelCommand(int user, int channel, int banUser)
    : m_User(user), m_Channel(channel), m_BanUser(banUser)
{
}

void CChatUserLeftChannelCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_id, m_User);
    writer.WriteInt(TOKEN_channel, m_Channel);
    // The third id is carried and handed to RemoveUserFromChannel unchanged; no value of it is
    // treated specially in this class.
    writer.WriteInt(TOKEN_banuser, m_BanUser);
    CCommand::WriteMembers(writer);
}

bool CChatUserLeftChannelCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadInt(m_User); return true;
    case TOKEN_channel: reader.ReadInt(m_Channel); return true;
    case TOKEN_banuser: reader.ReadInt(m_BanUser); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChatUserLeftChannelCommand::Execute()
{
    if (CLobbyChat* chat = CLobbyChat::GetInstance())
        chat->RemoveUserFromChannel(GetSender(), m_User, m_Channel, m_BanUser);
}

CChatNewChannelCommand::CChatNewChannelCommand(std::string name, std::vector<int> members)
    : m_Name(std::move(name)), m_Members(std::move(members))
{
}

// Only the name and the members travel: the command holds no channel id, unlike the records of a
// synchronisation, which bring theirs along.
void CChatNewChannelCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_name, m_Name);
    WriteIntVector(writer, TOKEN_userslist, m_Members);
    CCommand::WriteMembers(writer);
}

bool CChatNewChannelCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_userslist: ReadIntVector(reader, m_Members); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChatNewChannelCommand::Execute()
{
    // The member list is passed on as read, while the name is cleaned first.
    if (CLobbyChat* chat = CLobbyChat::GetInstance())
        chat->CreateChannel(GetSender(), CleanPlayerText(m_Name), m_Members);
}

// The command owns its copy of the state, so changes to the chat after this point do not reach it.
CChatSyncCommand::CChatSyncCommand(CLobbyChat::SState state) : m_State(std::move(state))
{
}

void CChatSyncCommand::WriteMembers(CWriter& writer) const
{
    // Users go out as two parallel lists, paired again by index in Execute: name 3 belongs to id
    // 3. Both must keep the same order.
    WriteStringVector(writer, TOKEN_user, m_State.m_UserNames);
    WriteIntVector(writer, TOKEN_userslist, m_State.m_UserIds);
    // Each channel is an object of its own under the same repeated token, and ReadMember appends
    // one channel per occurrence. Three channels give three TOKEN_channel members, kept in the
    // order written.
    for (const CLobbyChat::SChannel& channel : m_State.m_Channels)
        writer.WriteObjectMember(TOKEN_channel, CChannelRecord(channel));
    // TOKEN_id holds the counter at this level; inside a channel's block the same token is the
    // channel's id.
    writer.WriteInt(TOKEN_id, m_State.m_Counter);
    CCommand::WriteMembers(writer);
}

bool CChatSyncCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_user: ReadStringVector(reader, m_State.m_UserNames); return true;
    case TOKEN_userslist: ReadIntVector(reader, m_State.m_UserIds); return true;
    case TOKEN_channel:
    {
        // A new record for each block, so a member absent from one channel cannot keep the value
        // of the channel before it.
        CChannelRecord record;
        // A block that fails to read adds no channel, but the token still counts as handled.
        if (reader.ReadBlock(record))
            m_State.m_Channels.push_back(record.GetChannel());
        return true;
    }
    case TOKEN_id: reader.ReadInt(m_State.m_Counter); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// Fills the chat up from the state by position: the entries it already holds are taken to be the
// first ones of the lists, and only those past them are added. A chat that has as many users and
// channels as the state gains none, so running the command where the state came from adds no
// duplicates.
void CChatSyncCommand::Execute()
{
    CLobbyChat* chat = CLobbyChat::GetInstance();
    if (chat == nullptr)
        return;
    // Names and ids come from separate lists; a user is added only when both have it.
    const std::size_t users = std::min(m_State.m_UserNames.size(), m_State.m_UserIds.size());
    // The start is read once, before AddUser can raise the count: with 2 users present and 5 in
    // the state, indexes 2 to 4 are added. The max keeps a negative count from becoming a huge
    // unsigned index.
    for (std::size_t i = static_cast<std::size_t>(std::max(chat->GetUserCount(), 0)); i < users; ++i)
        chat->AddUser(GetSender(), m_State.m_UserIds[i], CleanPlayerText(m_State.m_UserNames[i]));
    // Channels follow the users and the same rule: those below the present count are skipped, not
    // compared or updated.
    for (std::size_t i = static_cast<std::size_t>(std::max(chat->GetChannelCount(), 0)); i < m_State.m_Channels.size();
         ++i)
    {
        // The names came from the players, whoever relays them.
        CLobbyChat::SChannel channel = m_State.m_Channels[i];
        // The cleaning is done on a copy, leaving the command's own state as it was received.
        channel.m_Name = CleanPlayerText(channel.m_Name);
        chat->AddChannel(GetSender(), channel);
    }
    // Runs last, once the users and channels are in, and also when both loops had nothing to add,
    // so the counter is passed on either way.
    chat->SetSynchronised(GetSender(), m_State.m_Counter);
}

// The request has no members of its own here; its arrival is the whole message. It runs to the end
// only where the session has authority, so the other machines that execute it post no answer.
void CChatRequestSyncCommand::Execute()
{
    CLobbyChat* chat = CLobbyChat::GetInstance();
    if (chat == nullptr)
        return;
    CSession* session = chat->GetSession();
    if (session == nullptr || !session->HasAuthority())
        return;
    // The answer is the full state at this moment, not just what the asker lacks. It goes out as a
    // command, and CChatSyncCommand::Execute then skips what each chat already holds.
    session->PostCommand(std::make_unique<CChatSyncCommand>(chat->GetState()));
}
