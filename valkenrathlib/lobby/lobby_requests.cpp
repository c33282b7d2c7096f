// The lobby client's requests: their members on the wire.

#include "lobby/lobby_requests.h"

#include "lobby/lobby_record_io.h"
#include "maths/md5.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"

using namespace LobbyValues;

namespace
{
// One limit serves the short texts of all requests: names, channels, passwords and digests. False
// means the bound was broken, and the callers hand that to KeepBound.
bool ReadName(CReader& reader, std::string& name)
{
    return ReadBoundedString(reader, name, MAX_NAME_BYTES);
}

// Fills a buffer while it is still writable and then shares it as const. The old buffer is
// replaced even when the result is false.
bool ReadSharedData(CReader& reader, std::shared_ptr<const CByteBuffer>& data)
{
    auto read = std::make_shared<CByteBuffer>();
    const bool kept = ReadData(reader, *read);
    data = std::move(read);
    return kept;
}
} // namespace

// Nobody is logged in yet, so UNLOGGED stands in for both the user and the password of the base,
// and the real name travels as a member of its own. The typed password is digested here, so the
// object does not keep its plain text.
CRequestLogin::CRequestLogin(std::string name, const std::string& password, const CID& loginClient)
    : TLobbyCommand(UNLOGGED, UNLOGGED), m_Name(std::move(name)), m_Password(MD5::HexDigestOf(password)),
      m_LoginClient(loginClient)
{
}

// Like each WriteMembers below, writes the base's members first and then its own. Leaving out the
// base call would drop the members CVerifiedCommand writes. The reading side goes by token, so a
// new member needs a line in both methods.
void CRequestLogin::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteStringMember(TOKEN_password, m_Password);
    // WriteMemberName and WriteId together make one member, so nothing may be written between
    // them.
    writer.WriteMemberName(TOKEN_loginclient);
    writer.WriteId(m_LoginClient);
}

// The pattern of the readers below: a token of this class is read and answered with true, and
// other tokens go to the base. A broken bound still answers true, because the token was
// recognised; KeepBound takes note of it separately.
bool CRequestLogin::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: KeepBound(ReadName(reader, m_Name)); return true;
    // What arrives is already the digest, 32 hex digits, so it is stored as it is and not digested
    // again.
    case TOKEN_password: KeepBound(ReadName(reader, m_Password)); return true;
    case TOKEN_loginclient: reader.ReadId(m_LoginClient); return true;
    default: return CVerifiedCommand::ReadMember(reader, token);
    }
}

CLogout::CLogout(std::string user, const std::string& password, std::string name)
    : TLobbyCommand(std::move(user), password), m_Name(std::move(name))
{
}

void CLogout::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_Name);
}

bool CLogout::ReadMember(CReader& reader, int token)
{
    // The class has a single member, so everything else goes straight to the base.
    if (token != TOKEN_name)
        return CVerifiedCommand::ReadMember(reader, token);
    KeepBound(ReadName(reader, m_Name));
    return true;
}

CLobbyRequest::CLobbyRequest(std::string user, const std::string& password, int kind)
    : TLobbyCommand(std::move(user), password), m_Kind(kind)
{
}

void CLobbyRequest::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_type, m_Kind);
}

bool CLobbyRequest::ReadMember(CReader& reader, int token)
{
    // A handler some clients send is accepted and dropped.
    if (token == TOKEN_handler)
        reader.SkipValue();
    else if (token == TOKEN_type)
        reader.ReadInt(m_Kind);
    else
        return CVerifiedCommand::ReadMember(reader, token);
    // A dropped handler also answers true, since SkipValue has dealt with its value.
    return true;
}

// Two passwords meet here: the first goes to the base, while channelPassword is kept as given,
// without a digest.
CJoinChannel::CJoinChannel(std::string user, const std::string& password, std::uint32_t userId, std::string channel,
                           const CID& handler, std::string channelPassword)
    : TLobbyCommand(std::move(user), password), m_UserId(userId), m_Channel(std::move(channel)), m_Handler(handler),
      m_ChannelPassword(std::move(channelPassword))
{
}

void CJoinChannel::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    // TOKEN_user holds a number here, but a name in CFindUser, CBanUser and CRequestUsersGames. A
    // token's kind of value is settled by each class, so its reader must match its own writer.
    writer.WriteUnsigned(TOKEN_user, m_UserId);
    writer.WriteStringMember(TOKEN_channel, m_Channel);
    writer.WriteMemberName(TOKEN_handler);
    writer.WriteId(m_Handler);
    writer.WriteStringMember(TOKEN_password, m_ChannelPassword);
}

bool CJoinChannel::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_user: reader.ReadUnsigned(m_UserId); return true;
    case TOKEN_channel: KeepBound(ReadName(reader, m_Channel)); return true;
    case TOKEN_handler: reader.ReadId(m_Handler); return true;
    // This class takes TOKEN_password for the channel's password, so the base does not get to see
    // that token.
    case TOKEN_password: KeepBound(ReadName(reader, m_ChannelPassword)); return true;
    default: return CVerifiedCommand::ReadMember(reader, token);
    }
}

CSendChatMessage::CSendChatMessage(std::string user, const std::string& password, std::string text,
                                   std::uint32_t userId)
    : TLobbyCommand(std::move(user), password), m_Text(std::move(text)), m_UserId(userId)
{
}

void CSendChatMessage::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_chattext, m_Text);
    writer.WriteUnsigned(TOKEN_user, m_UserId);
}

bool CSendChatMessage::ReadMember(CReader& reader, int token)
{
    // Chat text has a limit of its own, MAX_CHAT_BYTES, in place of the one for names.
    if (token == TOKEN_chattext)
        KeepBound(ReadBoundedString(reader, m_Text, MAX_CHAT_BYTES));
    else if (token == TOKEN_user)
        reader.ReadUnsigned(m_UserId);
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

// A null game becomes an empty list rather than a list holding a null pointer.
CAnnounceGame::CAnnounceGame(std::string user, const std::string& password, const CLobbyGameInfo* game, bool store)
    : TLobbyCommand(std::move(user), password),
      m_Game(game ? std::vector<const CLobbyGameInfo*>{game} : std::vector<const CLobbyGameInfo*>{}), m_Store(store)
{
}

void CAnnounceGame::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    // Without a game the member is left out, and only the store flag follows the base's members.
    if (const CLobbyGameInfo* game = GetGame())
        writer.WriteObjectMember(TOKEN_game, *game);
    writer.WriteBool(TOKEN_type, m_Store);
}

bool CAnnounceGame::ReadMember(CReader& reader, int token)
{
    // A game that is not a block is not read here but passed to the base.
    if (token == TOKEN_game && reader.IsValueBlock())
    {
        auto game = std::make_unique<CLobbyGameInfo>();
        // A bound broken anywhere inside the record counts against the whole command.
        KeepBound(LobbyRecordIo::ReadRecord(reader, *game));
        // Starts a new list, so a second game member replaces the first and the command holds at
        // most one.
        m_Game = TLobbyRecords<CLobbyGameInfo>();
        m_Game.Add(std::move(game));
    }
    else if (token == TOKEN_type)
        reader.ReadBool(m_Store);
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

CRemoveGame::CRemoveGame(std::string user, const std::string& password, std::string creator)
    : TLobbyCommand(std::move(user), password), m_Creator(std::move(creator))
{
}

void CRemoveGame::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    // The game is named by its creator: TOKEN_game carries the text of m_Creator, not a record or
    // an id.
    writer.WriteStringMember(TOKEN_game, m_Creator);
}

bool CRemoveGame::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_game)
        return CVerifiedCommand::ReadMember(reader, token);
    KeepBound(ReadName(reader, m_Creator));
    return true;
}

// The base takes the sender's password; gamePassword is a separate value, sent as given under
// TOKEN_password.
CJoinGame::CJoinGame(std::string user, const std::string& password, std::string game, std::string gamePassword,
                     bool enter)
    : TLobbyCommand(std::move(user), password), m_Game(std::move(game)), m_GamePassword(std::move(gamePassword)),
      m_Enter(enter)
{
}

void CJoinGame::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_game, m_Game);
    writer.WriteStringMember(TOKEN_password, m_GamePassword);
    writer.WriteBool(TOKEN_type, m_Enter);
}

bool CJoinGame::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_game: KeepBound(ReadName(reader, m_Game)); return true;
    case TOKEN_password: KeepBound(ReadName(reader, m_GamePassword)); return true;
    case TOKEN_type: reader.ReadBool(m_Enter); return true;
    default: return CVerifiedCommand::ReadMember(reader, token);
    }
}

// Only the pointer is moved in, so the bytes are shared with whoever else holds them. They are
// const, so the command cannot change them.
CLaunchGame::CLaunchGame(std::string user, const std::string& password, std::shared_ptr<const CByteBuffer> data,
                         int gameId)
    : TLobbyCommand(std::move(user), password), m_Data(std::move(data)), m_GameId(gameId)
{
}

void CLaunchGame::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    // Null data leaves the member out, unlike CUpdateGame, which then writes an empty buffer.
    if (m_Data)
        WriteData(writer, TOKEN_game, *m_Data);
    writer.WriteInt(TOKEN_identity, m_GameId);
}

// A command whose game member did not arrive keeps the m_Data it had, so whoever uses it has to
// allow for null.
bool CLaunchGame::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_game)
        KeepBound(ReadSharedData(reader, m_Data));
    else if (token == TOKEN_identity)
        ReadGameId(reader, m_GameId);
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

// The password goes to the base as the sender's, while loginPassword is digested at once and kept
// only as its hex text.
CInGameLogin::CInGameLogin(std::string user, const std::string& password, std::string name,
                           const std::string& loginPassword)
    : TLobbyCommand(std::move(user), password), m_Name(std::move(name)), m_Password(MD5::HexDigestOf(loginPassword))
{
}

void CInGameLogin::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteStringMember(TOKEN_password, m_Password);
}

bool CInGameLogin::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_name)
        KeepBound(ReadName(reader, m_Name));
    else if (token == TOKEN_password)
        KeepBound(ReadName(reader, m_Password));
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

CKeepAlive::CKeepAlive(std::string user, const std::string& password) : TLobbyCommand(std::move(user), password)
{
}

CUpdateGame::CUpdateGame(std::string user, const std::string& password, std::shared_ptr<const CByteBuffer> data,
                         int gameId)
    : TLobbyCommand(std::move(user), password), m_Data(std::move(data)), m_GameId(gameId)
{
}

void CUpdateGame::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    // The member is written in every case. The two branches of the conditional differ in kind, so
    // its result is a temporary copy of the buffer, which lives until the call returns.
    WriteData(writer, TOKEN_game, m_Data ? *m_Data : CByteBuffer());
    writer.WriteInt(TOKEN_identity, m_GameId);
}

bool CUpdateGame::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_game)
        KeepBound(ReadSharedData(reader, m_Data));
    else if (token == TOKEN_identity)
        ReadGameId(reader, m_GameId);
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

CFindUser::CFindUser(std::string user, const std::string& password, std::string name, int kind)
    : TLobbyCommand(std::move(user), password), m_Name(std::move(name)), m_Kind(kind)
{
}

void CFindUser::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_user, m_Name);
    // The kind goes out through WriteDigit and has to be read back with ReadDigit, which can
    // report a broken bound. CLobbyRequest sends its kind as a plain integer without such a check.
    WriteDigit(writer, TOKEN_type, m_Kind);
}

bool CFindUser::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_user)
        KeepBound(ReadName(reader, m_Name));
    else if (token == TOKEN_type)
        KeepBound(ReadDigit(reader, m_Kind));
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

// Hands no user or password to the base, which is default-constructed; the name is the user to ban
// or unban, not the sender.
CBanUser::CBanUser(std::string name, bool ban) : m_Name(std::move(name)), m_Ban(ban) {}

void CBanUser::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_user, m_Name);
    writer.WriteBool(TOKEN_type, m_Ban);
}

bool CBanUser::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_user)
        KeepBound(ReadName(reader, m_Name));
    else if (token == TOKEN_type)
        reader.ReadBool(m_Ban);
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

CUpdateGameStatus::CUpdateGameStatus(std::string user, const std::string& password, int status, int gameId,
                                     std::string winner, std::vector<std::string> drawn)
    : TLobbyCommand(std::move(user), password), m_Status(status), m_GameId(gameId), m_Winner(std::move(winner)),
      m_Drawn(std::move(drawn))
{
}

void CUpdateGameStatus::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    // Status and game id are written in different ways, a digit and an integer, and the reader
    // below mirrors each of them.
    WriteDigit(writer, TOKEN_status, m_Status);
    writer.WriteInt(TOKEN_identity, m_GameId);
    writer.WriteStringMember(TOKEN_winner, m_Winner);
    // The drawn players travel under the general user list key, so that key means m_Drawn in this
    // command.
    WriteNameList(writer, TOKEN_userslist, m_Drawn);
}

bool CUpdateGameStatus::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_status: KeepBound(ReadDigit(reader, m_Status)); return true;
    case TOKEN_identity: ReadGameId(reader, m_GameId); return true;
    case TOKEN_winner: KeepBound(ReadName(reader, m_Winner)); return true;
    case TOKEN_userslist: KeepBound(ReadNameList(reader, m_Drawn)); return true;
    default: return CVerifiedCommand::ReadMember(reader, token);
    }
}

// One body serves both requests that carry a whole game record; they differ only in the derived
// class and the type token.
template <class TDerived, int TOKEN>
void TGameRecordRequest<TDerived, TOKEN>::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    // The record is held by value, so it is written even when nobody filled it, then with its
    // default values.
    writer.WriteObjectMember(TOKEN_game, m_Game);
}

template <class TDerived, int TOKEN>
bool TGameRecordRequest<TDerived, TOKEN>::ReadMember(CReader& reader, int token)
{
    // Both conditions are needed: ReadRecord expects a block, so a plain value under this key is
    // left to the base.
    if (token != TOKEN_game || !reader.IsValueBlock())
        return CVerifiedCommand::ReadMember(reader, token);
    // Starts from a fresh record, so members absent from the block have their defaults and not
    // values from an earlier game member. This also resets the record's own bound flag.
    m_Game = CLobbyGameInfo();
    // The explicit this-> puts off the lookup of KeepBound until the template is instantiated,
    // because it comes from a base that depends on the template's parameters.
    this->KeepBound(LobbyRecordIo::ReadRecord(reader, m_Game));
    return true;
}

// The member bodies are visible only in this .cpp, so both uses are instantiated here. A further
// request built on the template needs a line of its own, or linking fails.
template class TGameRecordRequest<CRequestStartOwn, TOKEN_requeststartown>;
template class TGameRecordRequest<CRequestGame, TOKEN_requestgame>;

CChangeOwner::CChangeOwner(std::string user, const std::string& password, std::string newOwner,
                           std::uint32_t gameId)
    : TLobbyCommand(std::move(user), password), m_NewOwner(std::move(newOwner)), m_GameId(gameId)
{
}

void CChangeOwner::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_newowner, m_NewOwner);
    // The game is given by its id, unsigned and under TOKEN_game, while CLaunchGame and
    // CUpdateGame send a signed id under TOKEN_identity.
    writer.WriteUnsigned(TOKEN_game, m_GameId);
}

bool CChangeOwner::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_newowner)
        KeepBound(ReadName(reader, m_NewOwner));
    else if (token == TOKEN_game)
        reader.ReadUnsigned(m_GameId);
    else
        return CVerifiedCommand::ReadMember(reader, token);
    return true;
}

// The user goes to the base as the sender; name is kept apart and says whose games are wanted, so
// the two may differ.
CRequestUsersGames::CRequestUsersGames(std::string user, const std::string& password, std::string name)
    : TLobbyCommand(std::move(user), password), m_Name(std::move(name))
{
}

void CRequestUsersGames::WriteMembers(CWriter& writer) const
{
    CVerifiedCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_user, m_Name);
}

bool CRequestUsersGames::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_user)
        return CVerifiedCommand::ReadMember(reader, token);
    // An overlong name is reported to KeepBound, and the token still counts as handled.
    KeepBound(ReadName(reader, m_Name));
    return true;
}
