// The lobby server's answers: their members on the wire and their dispatch
// to the client's handlers.

#include "lobby/lobby_answers.h"

#include "gui/chat_message.h"
#include "lobby/lobby_handlers.h"
#include "lobby/lobby_record_io.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "platform/log.h"

using namespace LobbyValues;

namespace
{
// The message of the day may hold several lines.
constexpr std::size_t MAX_MOTD_BYTES = 4096;

// The registered handler of the identity when it is of class T; null, with
// one log line, otherwise.
template <class T>
T* FindLobbyHandler(const CID& id, int answerType)
{
    T* handler = CRef<T>::Resolve(id);
    if (handler == nullptr)
        LOG(LOG_CATEGORY_METASERVER) << "Lobby answer " << answerType << " dropped: no handler under {"
                                     << id.GetType() << ", " << id.GetId() << "}" << std::endl;
    return handler;
}

void LogKindDropped(int answerType, int kind)
{
    LOG(LOG_CATEGORY_METASERVER) << "Lobby answer " << answerType << " dropped: list kind " << kind << std::endl;
}

} // namespace

CLoginResponse::CLoginResponse(std::uint32_t address, std::uint16_t port, const CID& loginClient, int result,
                               std::uint32_t userId, int userType)
    : TLobbyCommand(address, port), m_LoginClient(loginClient), m_Result(result), m_UserId(userId),
      m_UserType(userType)
{
}

void CLoginResponse::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_loginclient);
    writer.WriteId(m_LoginClient);
    WriteDigit(writer, TOKEN_loginresult, m_Result);
    writer.WriteUnsigned(TOKEN_user, m_UserId);
    WriteDigit(writer, TOKEN_type, m_UserType);
}

bool CLoginResponse::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_loginclient: reader.ReadId(m_LoginClient); return true;
    case TOKEN_loginresult: KeepBound(ReadDigit(reader, m_Result)); return true;
    case TOKEN_user: reader.ReadUnsigned(m_UserId); return true;
    case TOKEN_type: KeepBound(ReadDigit(reader, m_UserType)); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CLoginResponse::Execute()
{
    if (TLoginInterface* handler = FindLobbyHandler<TLoginInterface>(m_LoginClient, GetType()))
        handler->OnLoginResult(m_Result, m_UserId, m_UserType);
}

CChannelListReply::CChannelListReply(std::uint32_t address, std::uint16_t port,
                                     std::vector<const CMetaserverChannel*> channels)
    : TLobbyCommand(address, port), m_Channels(std::move(channels))
{
}

void CChannelListReply::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    LobbyRecordIo::WriteList(writer, TOKEN_channellist, TOKEN_channel, m_Channels.Get());
}

bool CChannelListReply::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_channellist)
        return CCommand::ReadMember(reader, token);
    m_Channels = TLobbyRecords<CMetaserverChannel>();
    KeepBound(LobbyRecordIo::ReadList<CMetaserverChannel>(
        reader, TOKEN_channel, [this](std::unique_ptr<CMetaserverChannel> channel) { m_Channels.Add(std::move(channel)); }));
    return true;
}

void CChannelListReply::Execute()
{
    if (auto* handler = FindLobbyHandler<TChannelHandlerInterface>(LobbyIdentities::CHANNEL_HANDLER, GetType()))
        handler->OnChannelList(m_Channels.Get());
}

CDistributeChat::CDistributeChat() = default;

CDistributeChat::CDistributeChat(std::uint32_t address, std::uint16_t port, const CChatMessage& message, bool type)
    : TLobbyCommand(address, port), m_Message(message.Clone()), m_Type(type)
{
}

CDistributeChat::CDistributeChat(const CDistributeChat& other)
    : TLobbyCommand(other), m_Message(other.m_Message ? other.m_Message->Clone() : nullptr), m_Type(other.m_Type)
{
}

CDistributeChat::~CDistributeChat() = default;

void CDistributeChat::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    if (m_Message)
        writer.WriteObjectMember(TOKEN_standardchatmessage, *m_Message);
    writer.WriteBool(TOKEN_type, m_Type);
}

bool CDistributeChat::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_type)
    {
        reader.ReadBool(m_Type);
        return true;
    }
    std::unique_ptr<CChatMessage> message = CChatMessage::Create(token);
    if (!message || !reader.IsValueBlock())
        return CCommand::ReadMember(reader, token);
    reader.ReadBlock(*message);
    KeepBound(message->GetMessage().size() <= MAX_CHAT_BYTES && message->GetUser().size() <= MAX_NAME_BYTES);
    m_Message = std::move(message);
    return true;
}

void CDistributeChat::Execute()
{
    if (!m_Message)
        return;
    if (auto* handler = FindLobbyHandler<CMessageHandlerInterface>(LobbyIdentities::CHAT_HANDLER, GetType()))
        handler->OnChatMessage(*m_Message, m_Type);
}

CChannelUserList::CChannelUserList(std::uint32_t address, std::uint16_t port, const CID& handler,
                                   std::vector<std::string> users, std::string channel)
    : TLobbyCommand(address, port), m_Handler(handler), m_Users(std::move(users)), m_Channel(std::move(channel))
{
}

void CChannelUserList::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_handler);
    writer.WriteId(m_Handler);
    WriteNameList(writer, TOKEN_userslist, m_Users);
    writer.WriteStringMember(TOKEN_channel, m_Channel);
}

bool CChannelUserList::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_handler: reader.ReadId(m_Handler); return true;
    case TOKEN_userslist: KeepBound(ReadNameList(reader, m_Users)); return true;
    case TOKEN_channel: KeepBound(ReadBoundedString(reader, m_Channel, MAX_NAME_BYTES)); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChannelUserList::Execute()
{
    if (auto* handler = FindLobbyHandler<TChannelHandlerInterface>(m_Handler, GetType()))
        handler->OnChannelUserList(m_Users, m_Channel);
}

CChatUsersChange::CChatUsersChange(std::uint32_t address, std::uint16_t port, std::string user, bool joined,
                                   std::string channel)
    : TLobbyCommand(address, port), m_User(std::move(user)), m_Joined(joined), m_Channel(std::move(channel))
{
}

void CChatUsersChange::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_user, m_User);
    writer.WriteBool(TOKEN_type, m_Joined);
    writer.WriteStringMember(TOKEN_channel, m_Channel);
}

bool CChatUsersChange::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_user: KeepBound(ReadBoundedString(reader, m_User, MAX_NAME_BYTES)); return true;
    case TOKEN_type: reader.ReadBool(m_Joined); return true;
    case TOKEN_channel: KeepBound(ReadBoundedString(reader, m_Channel, MAX_NAME_BYTES)); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChatUsersChange::Execute()
{
    if (auto* handler = FindLobbyHandler<TChannelHandlerInterface>(LobbyIdentities::CHANNEL_HANDLER, GetType()))
        handler->OnUserJoinedOrLeft(m_User, m_Channel, m_Joined);
}

CGameListReply::CGameListReply(std::uint32_t address, std::uint16_t port, std::vector<const CLobbyGameInfo*> games,
                               int kind)
    : TLobbyCommand(address, port), m_Games(std::move(games)), m_Kind(kind)
{
}

void CGameListReply::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    LobbyRecordIo::WriteList(writer, TOKEN_gamelist, TOKEN_game, m_Games.Get());
    WriteDigit(writer, TOKEN_type, m_Kind);
}

bool CGameListReply::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_type)
    {
        KeepBound(ReadDigit(reader, m_Kind));
        return true;
    }
    if (token != TOKEN_gamelist)
        return CCommand::ReadMember(reader, token);
    m_Games = TLobbyRecords<CLobbyGameInfo>();
    KeepBound(LobbyRecordIo::ReadList<CLobbyGameInfo>(
        reader, TOKEN_game, [this](std::unique_ptr<CLobbyGameInfo> game) { m_Games.Add(std::move(game)); }));
    return true;
}

void CGameListReply::Execute()
{
    switch (m_Kind)
    {
    case 0:
        if (auto* handler = FindLobbyHandler<COwnGamesInterface>(LobbyIdentities::OWN_GAMES_VIEW, GetType()))
            handler->OnGameList(m_Games.Get());
        return;
    case 1:
        if (auto* handler = FindLobbyHandler<CGameHandlerInterface>(LobbyIdentities::GAME_LIST, GetType()))
            handler->OnGameList(m_Games.Get());
        return;
    case 2:
        if (auto* handler = FindLobbyHandler<CLadderInterface>(LobbyIdentities::LADDER_VIEW, GetType()))
            handler->OnGameList(m_Games.Get());
        return;
    default: LogKindDropped(GetType(), m_Kind);
    }
}

template <class TDerived, int TOKEN>
void TGameRecordAnswer<TDerived, TOKEN>::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteObjectMember(TOKEN_game, m_Game);
}

template <class TDerived, int TOKEN>
bool TGameRecordAnswer<TDerived, TOKEN>::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_game || !reader.IsValueBlock())
        return CCommand::ReadMember(reader, token);
    m_Game = CLobbyGameInfo();
    this->KeepBound(LobbyRecordIo::ReadRecord(reader, m_Game));
    return true;
}

template class TGameRecordAnswer<CAnnounceDone, TOKEN_announcedone>;
template class TGameRecordAnswer<CStartOwn, TOKEN_startown>;
template class TGameRecordAnswer<CSendGame, TOKEN_sendgame>;

void CAnnounceDone::Execute()
{
    if (auto* handler = FindLobbyHandler<CGameLaunchInterface>(LobbyIdentities::GAME_LAUNCHER, GetType()))
        handler->OnGameAnnounced(m_Game);
}

void CStartOwn::Execute()
{
    if (auto* handler = FindLobbyHandler<COwnGamesInterface>(LobbyIdentities::OWN_GAMES_VIEW, GetType()))
        handler->OnStartOwnGame(m_Game);
}

void CSendGame::Execute()
{
    if (auto* handler = FindLobbyHandler<CLadderInterface>(LobbyIdentities::LADDER_VIEW, GetType()))
        handler->OnSendGame(m_Game);
}

void CGameLaunched::Execute()
{
    if (auto* handler = FindLobbyHandler<CGameLaunchedInterface>(LobbyIdentities::GAME_SETUP, GetType()))
        handler->OnGameLaunched();
}

CAllUserList::CAllUserList(std::uint32_t address, std::uint16_t port, std::vector<CLobbyUserInfo> users, int kind)
    : TLobbyCommand(address, port), m_Users(std::move(users)), m_Kind(kind)
{
}

void CAllUserList::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    std::vector<const CLobbyUserInfo*> users;
    for (const CLobbyUserInfo& user : m_Users)
        users.push_back(&user);
    LobbyRecordIo::WriteList(writer, TOKEN_userslist, TOKEN_user, users);
    WriteDigit(writer, TOKEN_type, m_Kind);
}

bool CAllUserList::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_type)
    {
        KeepBound(ReadDigit(reader, m_Kind));
        return true;
    }
    if (token != TOKEN_userslist)
        return CCommand::ReadMember(reader, token);
    m_Users.clear();
    KeepBound(LobbyRecordIo::ReadList<CLobbyUserInfo>(
        reader, TOKEN_user, [this](std::unique_ptr<CLobbyUserInfo> user) { m_Users.push_back(*user); }));
    return true;
}

void CAllUserList::Execute()
{
    if (m_Kind == 0)
    {
        if (auto* handler = FindLobbyHandler<CUserListInterface>(LobbyIdentities::USER_LIST_VIEW, GetType()))
            handler->OnUserList(m_Users);
    }
    else if (m_Kind == 1)
    {
        if (auto* handler = FindLobbyHandler<CLadderInterface>(LobbyIdentities::LADDER_VIEW, GetType()))
            handler->OnUserList(m_Users);
    }
    else
        LogKindDropped(GetType(), m_Kind);
}

CFindUserResponse::CFindUserResponse(std::uint32_t address, std::uint16_t port, const CLobbyUserInfo& user, int kind)
    : TLobbyCommand(address, port), m_User(user), m_Kind(kind)
{
}

void CFindUserResponse::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteObjectMember(TOKEN_user, m_User);
    WriteDigit(writer, TOKEN_type, m_Kind);
}

bool CFindUserResponse::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_type)
        KeepBound(ReadDigit(reader, m_Kind));
    else if (token == TOKEN_user && reader.IsValueBlock())
    {
        m_User = CLobbyUserInfo();
        KeepBound(LobbyRecordIo::ReadRecord(reader, m_User));
    }
    else
        return CCommand::ReadMember(reader, token);
    return true;
}

void CFindUserResponse::Execute()
{
    if (m_Kind == 0)
    {
        if (auto* handler = FindLobbyHandler<CUserListInterface>(LobbyIdentities::USER_LIST_VIEW, GetType()))
            handler->OnFindUserAnswer(m_User);
    }
    else if (m_Kind == 1)
    {
        if (auto* handler = FindLobbyHandler<CLadderInterface>(LobbyIdentities::LADDER_VIEW, GetType()))
            handler->OnFindUserAnswer(m_User);
    }
    else
        LogKindDropped(GetType(), m_Kind);
}

void CNotConnected::Execute()
{
    if (auto* handler = FindLobbyHandler<CServerInterface>(LobbyIdentities::SERVER_MESSAGES, GetType()))
        handler->OnNotConnected();
}

CMessageOfTheDay::CMessageOfTheDay(std::uint32_t address, std::uint16_t port, std::string text)
    : TLobbyCommand(address, port), m_Text(std::move(text))
{
}

void CMessageOfTheDay::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_chattext, m_Text);
}

bool CMessageOfTheDay::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_chattext)
        return CCommand::ReadMember(reader, token);
    KeepBound(ReadBoundedString(reader, m_Text, MAX_MOTD_BYTES, true));
    return true;
}

void CMessageOfTheDay::Execute()
{
    if (auto* handler = FindLobbyHandler<CServerInterface>(LobbyIdentities::SERVER_MESSAGES, GetType()))
        handler->OnMessageOfTheDay(m_Text);
}
