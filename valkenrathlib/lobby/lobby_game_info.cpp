// The lobby's game record and its store conversions.

#include "lobby/lobby_game_info.h"

#include "maths/md5.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"

#include <algorithm>
#include <array>

// Moves a game record between its three forms: the keyed members a writer sends and a reader
// fills, the text columns of a database row, and the object itself. ReadMember stores one value
// per call and gathers broken bounds in m_OutOfBounds, which the owner of the record asks for once
// the block is read. FromRow relies on the text conversions at the end, which turn state and type
// texts into numbers. The copy operations are written by hand because the record is the sole owner
// of its data buffer.
CLobbyGameInfo::CLobbyGameInfo() { SetKeywordToken(TOKEN_game); }

// The members start at their defaults and the assignment fills them, so a new member has to be
// added to operator= and not here as well.
CLobbyGameInfo::CLobbyGameInfo(const CLobbyGameInfo& other) : CPersistent(other)
{
    *this = other;
}

CLobbyGameInfo& CLobbyGameInfo::operator=(const CLobbyGameInfo& other)
{
    if (this == &other)
        return *this;
    CPersistent::operator=(other);
    m_Users = other.m_Users;
    // Copies the bytes into a new buffer, so later changes to one record do not show in the other.
    // No data stays null.
    m_Data = other.m_Data ? std::make_unique<CByteBuffer>(*other.m_Data) : nullptr;
    m_Status = other.m_Status;
    m_Type = other.m_Type;
    m_Address = other.m_Address;
    m_Port = other.m_Port;
    m_Name = other.m_Name;
    m_Creator = other.m_Creator;
    m_Identity = other.m_Identity;
    m_Ladder = other.m_Ladder;
    m_Password = other.m_Password;
    m_DateTime = other.m_DateTime;
    // The flag goes along, so copying a record that broke a bound does not clear the mark.
    m_OutOfBounds = other.m_OutOfBounds;
    return *this;
}

// Defined here because deleting m_Data needs the full CByteBuffer, which the header only declares.
CLobbyGameInfo::~CLobbyGameInfo() = default;

void CLobbyGameInfo::WriteMembers(CWriter& writer) const
{
    LobbyValues::WriteNameList(writer, TOKEN_userslist, m_Users);
    // Without data the key is left out, and a reader then leaves m_Data as it was.
    if (m_Data)
        LobbyValues::WriteData(writer, TOKEN_game, *m_Data);
    writer.WriteInt(TOKEN_status, m_Status);
    writer.WriteInt(TOKEN_type, m_Type);
    writer.WriteUnsigned(TOKEN_address, m_Address);
    writer.WriteInt(TOKEN_port, m_Port);
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteStringMember(TOKEN_creator, m_Creator);
    writer.WriteInt(TOKEN_identity, m_Identity);
    writer.WriteBool(TOKEN_ladder, m_Ladder);
    writer.WriteStringMember(TOKEN_password, m_Password);
    writer.WriteStringMember(TOKEN_datetime, LobbyValues::FormatDateTime(m_DateTime));
}

bool CLobbyGameInfo::ReadMember(CReader& reader, int token)
{
    using namespace LobbyValues;
    bool kept = true;
    switch (token)
    {
    case TOKEN_userslist: kept = ReadNameList(reader, m_Users); break;
    case TOKEN_game:
    {
        auto data = std::make_unique<CByteBuffer>();
        kept = ReadData(reader, *data);
        // The new buffer replaces the old one even when the bound was broken; the flag set below
        // is what tells the two cases apart.
        m_Data = std::move(data);
        break;
    }
    case TOKEN_status: reader.ReadInt(m_Status); break;
    case TOKEN_type: reader.ReadInt(m_Type); break;
    case TOKEN_address: reader.ReadUnsigned(m_Address); break;
    case TOKEN_port: reader.ReadInt(m_Port); break;
    case TOKEN_name: kept = ReadBoundedString(reader, m_Name, MAX_NAME_BYTES); break;
    case TOKEN_creator: kept = ReadBoundedString(reader, m_Creator, MAX_NAME_BYTES); break;
    case TOKEN_identity: reader.ReadInt(m_Identity); break;
    case TOKEN_ladder: reader.ReadBool(m_Ladder); break;
    case TOKEN_password: kept = ReadBoundedString(reader, m_Password, MAX_NAME_BYTES); break;
    case TOKEN_datetime:
    {
        std::string text;
        kept = ReadBoundedString(reader, text, MAX_NAME_BYTES);
        m_DateTime = ParseDateTime(text);
        break;
    }
    // Leaves the value unread and the flag untouched.
    default: return false;
    }
    // Once set, the flag stays: a good value read later does not clear it.
    m_OutOfBounds = m_OutOfBounds || !kept;
    return true;
}

std::unique_ptr<CLobbyGameInfo> CLobbyGameInfo::FromRow(const std::vector<std::string>& row)
{
    // A column past the end of the row reads as empty text. With a row of three columns, the
    // status becomes 0 and the type TYPE_NORMAL.
    const auto column = [&row](std::size_t at) { return at < row.size() ? row[at] : std::string(); };
    auto game = std::make_unique<CLobbyGameInfo>();
    // The positions must match the column order of the query. Users, data, address and port are
    // not in the row and keep their defaults.
    game->m_Identity = LobbyValues::ToInt(column(0));
    game->m_Name = column(1);
    game->m_Creator = column(2);
    game->m_Status = LobbyGameStatusFromText(column(3));
    game->m_Ladder = LobbyValues::ToInt(column(4)) != 0;
    game->m_Password = column(5);
    game->m_DateTime = LobbyValues::ParseDateTime(column(6));
    game->m_Type = LobbyGameTypeFromText(column(7));
    return game;
}

void CLobbyGameInfo::RemovePlayer(const std::string& name)
{
    const auto found = std::find(m_Users.begin(), m_Users.end(), name);
    if (found != m_Users.end())
        m_Users.erase(found);
}

bool CLobbyGameInfo::operator==(const CLobbyGameInfo& other) const
{
    // No data and an empty buffer count as different. The sizes are compared first because
    // std::equal takes only the start of the second range and would run past a shorter buffer.
    const bool sameData = (!m_Data && !other.m_Data) ||
                          (m_Data && other.m_Data && m_Data->GetSize() == other.m_Data->GetSize() &&
                           std::equal(m_Data->GetData(), m_Data->GetData() + m_Data->GetSize(), other.m_Data->GetData()));
    return sameData && m_Users == other.m_Users && m_Status == other.m_Status && m_Type == other.m_Type &&
           m_Address == other.m_Address && m_Port == other.m_Port && m_Name == other.m_Name &&
           m_Creator == other.m_Creator && m_Identity == other.m_Identity && m_Ladder == other.m_Ladder &&
           m_Password == other.m_Password && m_DateTime == other.m_DateTime;
}

namespace
{
// The position is the state number, so "RUNNING" is 1 and "PUBL_SAVED_LOBBY" is 5. Texts are
// matched letter for letter, so neither order nor spelling may change.
const std::array<const char*, 6> STATUS_TEXTS = {"NEW",   "RUNNING",     "FINNISHED",
                                                 "SAVED", "SAVED_LOBBY", "PUBL_SAVED_LOBBY"};
constexpr const char* TOURNAMENT_TEXT = "CONCLAVE_TOURNY";
constexpr const char* NORMAL_TEXT = "CONCLAVE_NORMAL";
} // namespace

std::string LobbyGameStatusText(int status)
{
    if (status < 0 || status >= static_cast<int>(STATUS_TEXTS.size()))
        return std::string();
    return STATUS_TEXTS[static_cast<std::size_t>(status)];
}

int LobbyGameStatusFromText(const std::string& text)
{
    // "NEW" and every unknown text, "created" among them, are state 0.
    for (std::size_t status = 1; status < STATUS_TEXTS.size(); ++status)
        if (text == STATUS_TEXTS[status])
            return static_cast<int>(status);
    return 0;
}

std::string LobbyGameTypeText(int type)
{
    // Type 0, the default of a new record, is written as the normal text and so comes back as 1.
    return type == CLobbyGameInfo::TYPE_TOURNAMENT ? TOURNAMENT_TEXT : NORMAL_TEXT;
}

int LobbyGameTypeFromText(const std::string& text)
{
    return text == TOURNAMENT_TEXT ? CLobbyGameInfo::TYPE_TOURNAMENT : CLobbyGameInfo::TYPE_NORMAL;
}

std::string LobbyGamePasswordVerifier(int gameId, const std::string& password)
{
    if (password.empty())
        return std::string();
    // The id makes equal passwords give different digests in different games: for game 12 and
    // password "abc" the text digested is "12:abc".
    return MD5::HexDigestOf(std::to_string(gameId) + ":" + password);
}
