// The lobby server's configuration file.

#include "lobby/metaserver_configuration.h"

#include "lobby/lobby_store.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <filesystem>
#include <fstream>
#include <iterator>

// Reads the server's settings from a script file, writes them out as members and hands the
// database part on as one structure. ReadFile drives the parse: it gives the top-level keys to
// ReadMember, which passes those without a case of its own to ReadNamedMember. A number out of
// range or an unknown backend leaves its field unchanged and adds a line to m_Errors, so a true
// result from ReadFile does not mean the file was free of errors. GetSqlitePath depends on the
// folder ReadFile stores at its end.
CMetaserverConfiguration::CMetaserverConfiguration() : m_Game(CLobbyStore::DEFAULT_GAME) {}

void CMetaserverConfiguration::WriteMembers(CWriter& writer) const
{
    // With no channels the block is left out entirely rather than written empty.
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

void CMetaserverConfiguration::AddError(const CReader& reader, const std::string& what, std::string_view key)
{
    const std::string line = reader.GetPath() + " line " + std::to_string(reader.GetLine()) + ": " +
                             std::string(key.empty() ? reader.GetKeyText() : key) + ": " + what;
    m_Errors.push_back(line);
}

void CMetaserverConfiguration::ReadBounded(CReader& reader, int& value, int low, int high)
{
    // Copied before ReadInt takes the value, since both messages quote the text.
    const std::string text(reader.GetValueText());
    int read = 0;
    if (!reader.ReadInt(read))
        return AddError(reader, "\"" + text + "\" is no whole number");
    // Both ends are allowed: for login_timeout 1 and 3600 pass, while 0 and 3601 are errors and
    // the setting keeps the value it had.
    if (read < low || read > high)
        return AddError(reader, text + " is out of its range " + std::to_string(low) + " to " + std::to_string(high));
    value = read;
}

bool CMetaserverConfiguration::ReadNamedMember(CReader& reader)
{
    const std::string_view key = reader.GetKeyText();
    if (key == "conninfo")
        return reader.ReadString(m_ConnectionInfo), true;
    // The comma yields true even after a bad value: the key itself is known, so ReadFile must not
    // also report it as unexpected.
    if (key == "connections_per_address")
        return ReadBounded(reader, m_ConnectionsPerAddress, 1, 4095), true;
    if (key == "login_timeout")
        return ReadBounded(reader, m_LoginTimeoutSeconds, 1, 3600), true;
    return false;
}

bool CMetaserverConfiguration::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_channellist:
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "read channel list " << std::endl;
        // A plain value instead of a block returns false, which ReadFile reports as unexpected.
        if (!reader.IsValueBlock())
            return false;
        while (reader.NextMemberOfBlock())
        {
            // A fresh record for each block, so an out-of-bounds mark or a member left unset does
            // not carry over from the previous channel. Channels are appended, so a second
            // channellist adds to the first.
            CMetaserverChannel channel;
            if (!reader.ReadBlock(channel))
                continue;
            // A client refuses a channel list that holds a name or password over its bound.
            if (channel.IsOutOfBounds())
                AddError(reader, "a channel is left out: its name or password is too long", "channellist");
            else
                m_Channels.push_back(channel);
        }
        // The loop above stops at a closing brace or at the end of the input; only the latter is
        // an error.
        if (reader.Peek() == TOKEN_END_OF_INPUT)
            AddError(reader, "the block is not closed before the end of the file", "channellist");
        // Takes the closing brace. Left in place, it would end the member loop in ReadFile and be
        // reported there as closing no block.
        reader.Take();
        return true;
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_address: reader.ReadString(m_Address); return true;
    case TOKEN_game: reader.ReadString(m_Game); return true;
    case TOKEN_port: ReadBounded(reader, m_Port, 1, 65535); return true;
    case TOKEN_user:
        reader.ReadString(m_User);
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "read db username " << m_User << std::endl;
        return true;
    case TOKEN_password:
        reader.ReadString(m_Password);
        // Logs only that a password was read, not its text.
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "read db password set" << std::endl;
        return true;
    case TOKEN_version:
        // The written form is the version record; a bare text is its name.
        if (reader.IsValueBlock())
            reader.ReadBlock(m_Version);
        else
            reader.ReadString(m_VersionText);
        return true;
    case TOKEN_backend:
    {
        // Read into a local first, so an unknown name leaves m_Backend as it was. The comparison
        // is exact: "PostgreSQL" is refused.
        std::string backend;
        reader.ReadString(backend);
        if (backend != "sqlite" && backend != "postgresql")
            AddError(reader, "\"" + backend + "\" is neither \"sqlite\" nor \"postgresql\"");
        else
            m_Backend = backend;
        return true;
    }
    case TOKEN_database: reader.ReadString(m_Database); return true;
    case TOKEN_listen: reader.ReadString(m_Listen); return true;
    case TOKEN_idle_timeout: ReadBounded(reader, m_IdleTimeoutSeconds, 1, 86400); return true;
    case TOKEN_motd: reader.ReadString(m_MessageOfTheDay, true); return true;
    // Unlike the other bounded settings, 0 is accepted here.
    case TOKEN_channel_limit: ReadBounded(reader, m_ChannelLimit, 0, 10000); return true;
    default: return ReadNamedMember(reader);
    }
}

// False only when the file cannot be opened; errors in its content are collected and the result is
// still true.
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
    int members = 0;
    // The inner loop also stops at a stray closing brace. That brace is recorded and taken, and
    // reading resumes behind it; without the Take this loop would not get past it.
    while (true)
    {
        while (reader.NextMemberOfBlock())
        {
            // Counted before the key is looked at, so a file with nothing but unknown keys is not
            // reported as empty.
            ++members;
            if (!ReadMember(reader, reader.GetKey()))
                reader.ReportUnexpected();
        }
        if (reader.Peek() == TOKEN_END_OF_INPUT)
            break;
        reader.Take();
        m_Errors.push_back(path + " line " + std::to_string(reader.GetLine()) + ": a \"}\" that closes no block");
    }
    // The reader's own errors are added after those recorded during the parse, so m_Errors is not
    // in line order.
    for (const CReader::SError& error : reader.GetErrors())
    {
        m_Errors.push_back(path + " line " + std::to_string(error.m_Line) + ": " + error.m_Message +
                           " token: " + error.m_Token);
    }
    // Errors inside a block were logged there, with their line.
    if (reader.HasErrors() && m_Errors.empty())
        m_Errors.push_back(path + " line " + std::to_string(reader.GetLine()) + ": an error inside a block");
    if (members == 0 && m_Errors.empty())
        m_Errors.push_back(path + " line 1: the file holds no settings");
    // A bare file name has no parent path, which leaves the folder empty and the database path
    // relative to the working directory.
    m_Folder = std::filesystem::path(path).parent_path().string();
    return true;
}

std::string CMetaserverConfiguration::GetSqlitePath() const
{
    const std::filesystem::path database(m_Database);
    // For a configuration at /srv/lobby/meta.cfg, "lobby.db" becomes /srv/lobby/lobby.db, while an
    // absolute /data/lobby.db is returned unchanged.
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
    // Under SQLite the database setting is a file path, so it goes out through m_SqlitePath and
    // not as a database name.
    settings.m_Database = UsesPostgres() ? m_Database : std::string();
    settings.m_ConnectionInfo = UsesPostgres() ? m_ConnectionInfo : std::string();
    settings.m_SqlitePath = GetSqlitePath();
    return settings;
}
