// The lobby server's chat channel record.

#include "lobby/metaserver_channel.h"

#include "lobby/lobby_values.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

CMetaserverChannel::CMetaserverChannel() { SetKeywordToken(TOKEN_channel); }

CMetaserverChannel::CMetaserverChannel(std::string name, int type, std::string password)
    : m_Name(std::move(name)), m_Type(type), m_Password(std::move(password))
{
    SetKeywordToken(TOKEN_channel);
}

void CMetaserverChannel::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteInt(TOKEN_type, m_Type);
    writer.WriteStringMember(TOKEN_password, m_Password);
}

bool CMetaserverChannel::ReadMember(CReader& reader, int token)
{
    bool kept = true;
    switch (token)
    {
    case TOKEN_name: kept = LobbyValues::ReadBoundedString(reader, m_Name, LobbyValues::MAX_NAME_BYTES); break;
    case TOKEN_type: reader.ReadInt(m_Type); break;
    case TOKEN_password:
        kept = LobbyValues::ReadBoundedString(reader, m_Password, LobbyValues::MAX_NAME_BYTES);
        break;
    default: return false;
    }
    m_OutOfBounds = m_OutOfBounds || !kept;
    return true;
}
