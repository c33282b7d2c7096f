// The lobby's user record.

#include "lobby/lobby_user_info.h"

#include "lobby/lobby_values.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

CLobbyUserInfo::CLobbyUserInfo() { SetKeywordToken(TOKEN_user); }

CLobbyUserInfo::CLobbyUserInfo(std::string name, int id, int type, bool loggedIn, int status)
    : m_Name(std::move(name)), m_Id(id), m_Type(type), m_LoggedIn(loggedIn), m_Status(status), m_Started(0),
      m_Finished(0), m_Won(0), m_Lost(0), m_Drawn(0), m_Score(0), m_Rank(0)
{
    SetKeywordToken(TOKEN_user);
}

void CLobbyUserInfo::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_name, m_Name);
    LobbyValues::WriteDigit(writer, TOKEN_type, m_Type);
    writer.WriteBool(TOKEN_loggedin, m_LoggedIn);
    LobbyValues::WriteDigit(writer, TOKEN_status, m_Status);
    if (m_Score == NO_SCORE)
        return;
    writer.WriteInt(TOKEN_started, m_Started);
    writer.WriteInt(TOKEN_finish, m_Finished);
    writer.WriteInt(TOKEN_win, m_Won);
    writer.WriteInt(TOKEN_loss, m_Lost);
    writer.WriteInt(TOKEN_draw, m_Drawn);
    writer.WriteInt(TOKEN_score, m_Score);
    writer.WriteInt(TOKEN_rank, m_Rank);
}

bool CLobbyUserInfo::ReadMember(CReader& reader, int token)
{
    bool kept = true;
    switch (token)
    {
    case TOKEN_name: kept = LobbyValues::ReadBoundedString(reader, m_Name, LobbyValues::MAX_NAME_BYTES); break;
    case TOKEN_type: kept = LobbyValues::ReadDigit(reader, m_Type); break;
    case TOKEN_loggedin: reader.ReadBool(m_LoggedIn); break;
    case TOKEN_status: kept = LobbyValues::ReadDigit(reader, m_Status); break;
    case TOKEN_started: reader.ReadInt(m_Started); break;
    case TOKEN_finish: reader.ReadInt(m_Finished); break;
    case TOKEN_win: reader.ReadInt(m_Won); break;
    case TOKEN_loss: reader.ReadInt(m_Lost); break;
    case TOKEN_draw: reader.ReadInt(m_Drawn); break;
    case TOKEN_score: reader.ReadInt(m_Score); break;
    case TOKEN_rank: reader.ReadInt(m_Rank); break;
    default: return false;
    }
    m_OutOfBounds = m_OutOfBounds || !kept;
    return true;
}

bool CLobbyUserInfo::operator==(const CLobbyUserInfo& other) const
{
    return m_Name == other.m_Name && m_Type == other.m_Type && m_LoggedIn == other.m_LoggedIn &&
           m_Status == other.m_Status && m_Started == other.m_Started && m_Finished == other.m_Finished &&
           m_Won == other.m_Won && m_Lost == other.m_Lost && m_Drawn == other.m_Drawn && m_Score == other.m_Score &&
           m_Rank == other.m_Rank;
}
