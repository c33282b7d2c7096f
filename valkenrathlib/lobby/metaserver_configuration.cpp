// The lobby server's configuration file.

#include "lobby/metaserver_configuration.h"

#include "lobby/lobby_store.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <filesystem>
#include <fstream>
#include <iterator>

CMetaserverConfiguration::CMetaserverConfiguration() : m_Game(CLobbyStore::DEFAULT_GAME) {}

void CMetaserverConfiguration::WriteMembers(CWriter& writer) const
{
    if (!m_Channels.empty())
    {
        writer.WriteMemberName(TOKEN_channellist);
        writer.BeginBlock();
        for (const CMetaserverChannel& channel : m_Channels)
            writer.WriteObjectMember(TOKEN_channel, channel);
        writer.EndBlock();
    }
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteStringMember(TOKEN_address, m_Address);
    writer.WriteStringMember(TOKEN_game, m_Game);
    writer.WriteInt(TOKEN_port, m_Port);
    writer.WriteObjectMember(TOKEN_version, m_Version);
    writer.WriteStringMember(TOKEN_backend, m_Backend);
    writer.WriteStringMember(TOKEN_database, m_Database);
    writer.WriteStringMember(TOKEN_listen, m_Listen);
    writer.WriteInt(TOKEN_idle_timeout, m_IdleTimeoutSeconds);
    writer.WriteStringMember(TOKEN_motd, m_MessageOfTheDay);
    writer.WriteInt(TOKEN_channel_limit, m_ChannelLimit);
}

bool CMetaserverConfiguration::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_channellist:
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "read channel list " << std::endl;
        if (!reader.IsValueBlock())
            return false;
        while (reader.NextMemberOfBlock())
        {
            CMetaserverChannel channel;
            if (!reader.ReadBlock(channel))
                continue;
            // A client refuses a channel list that holds a name or password over its bound.
            if (channel.IsOutOfBounds())
                LOG(LOG_CATEGORY_KERNEL_RELEASE) << "A channel of " << reader.GetPath() << " line " << reader.GetLine()
                                                 << " is left out: its name or password is too long" << std::endl;
            else
                m_Channels.push_back(channel);
        }
        reader.Take();
        return true;
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_address: reader.ReadString(m_Address); return true;
    case TOKEN_game: reader.ReadString(m_Game); return true;
    case TOKEN_port: reader.ReadInt(m_Port); return true;
    case TOKEN_user:
        reader.ReadString(m_User);
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "read db username " << m_User << std::endl;
        return true;
    case TOKEN_password:
        reader.ReadString(m_Password);
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "read db password set" << std::endl;
        return true;
    case TOKEN_version:
        // The written form is the version record; a bare text is its name.
        if (reader.IsValueBlock())
            reader.ReadBlock(m_Version);
        else
            reader.ReadString(m_VersionText);
        return true;
    case TOKEN_backend: reader.ReadString(m_Backend); return true;
    case TOKEN_database: reader.ReadString(m_Database); return true;
    case TOKEN_listen: reader.ReadString(m_Listen); return true;
    case TOKEN_idle_timeout: reader.ReadInt(m_IdleTimeoutSeconds); return true;
    case TOKEN_motd: reader.ReadString(m_MessageOfTheDay, true); return true;
    case TOKEN_channel_limit: reader.ReadInt(m_ChannelLimit); return true;
    default: return false;
    }
}

bool CMetaserverConfiguration::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto* buffer = new CByteBuffer(text.data(), text.size());
    auto* stream = new CMemoryStream(buffer, CStream::TYPE_TEXT, true);
    stream->SetPath(path);
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
    Read(reader);
    m_Folder = std::filesystem::path(path).parent_path().string();
    return true;
}

std::string CMetaserverConfiguration::GetSqlitePath() const
{
    const std::filesystem::path database(m_Database);
    if (database.is_absolute() || m_Folder.empty())
        return m_Database;
    return (std::filesystem::path(m_Folder) / database).string();
}

SLobbyDatabaseSettings CMetaserverConfiguration::GetDatabaseSettings() const
{
    SLobbyDatabaseSettings settings;
    settings.m_Postgres = UsesPostgres();
    settings.m_Address = m_Address;
    settings.m_User = m_User;
    settings.m_Password = m_Password;
    settings.m_Database = UsesPostgres() ? m_Database : std::string();
    settings.m_SqlitePath = GetSqlitePath();
    return settings;
}
