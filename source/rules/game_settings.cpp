// The game's settings: its keys in the settings file and the one instance.

#include "rules/game_settings.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const INTERVAL_TEXTS[CSettings::INTERVAL_COUNT] = {
    "NEVER", "WEEKLY", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR",
};

// The outliner sections that are open before the player changes anything.
const int DEFAULT_OUTLINER[] = {10, 4, 5, 6};

// The leading digits of a text as a number (white space and a sign first);
// 0 without digits, the ends of the range for numbers beyond it.
std::int32_t ParseLeadingInt(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// "host" or "host:port": the host and, when a port follows its one colon, the
// port from 1 to 65535. False for a text that ends in a colon or in anything
// but such a port.
bool SplitServerAddress(const std::string& text, std::string& host, std::uint16_t& port)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
    {
        host = text;
        return true;
    }
    const std::string digits = text.substr(colon + 1);
    if (colon == 0 || digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    if (value < 1 || value > 65535)
        return false;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

// The owner of the one instance; its destruction at exit deletes it.
std::unique_ptr<CSettings>& GetHolder()
{
    static std::unique_ptr<CSettings> holder;
    return holder;
}
} // namespace

CSettings& CSettings::GetInstance()
{
    std::unique_ptr<CSettings>& holder = GetHolder();
    if (!holder)
    {
        holder = std::make_unique<CSettings>();
        holder->InstallTextSettings();
    }
    return *holder;
}

CSettings::CSettings()
{
    for (const int section : DEFAULT_OUTLINER)
        m_Outliner.AddTail(section);
}

CSettings::CSettings(int desktopWidth, int desktopHeight) : CSystemSettings(desktopWidth, desktopHeight)
{
    for (const int section : DEFAULT_OUTLINER)
        m_Outliner.AddTail(section);
}

CSettings::~CSettings() = default;

const char* CSettings::IntervalToString(std::int32_t interval)
{
    if (interval < 0 || interval >= INTERVAL_COUNT)
        return "";
    return INTERVAL_TEXTS[interval];
}

std::int32_t CSettings::StringToInterval(const std::string& text)
{
    for (std::int32_t interval = 0; interval < INTERVAL_COUNT; ++interval)
        if (text == INTERVAL_TEXTS[interval])
            return interval;
    return -1;
}

bool CSettings::SetAutosave(std::int32_t interval)
{
    if (interval < 0 || interval >= INTERVAL_COUNT)
        return false;
    m_Autosave = interval;
    return true;
}

void CSettings::WriteMembers(CWriter& writer) const
{
    CSystemSettings::WriteMembers(writer);
    writer.WriteObjectMember(TOKEN_mapRenderingOptions, m_MapRenderingOptions);
    writer.WriteStringMember(TOKEN_lastplayer, m_LastPlayer);
    writer.WriteStringMember(TOKEN_lasthost, m_LastHost);
    writer.WriteStringMember(TOKEN_serveradress, m_LobbyPort == DEFAULT_LOBBY_PORT
                                                     ? m_ServerAddress
                                                     : m_ServerAddress + ":" + std::to_string(m_LobbyPort));
    writer.WriteInt(TOKEN_debug_saves, m_DebugSaves);
    writer.WriteStringMember(TOKEN_autosave, IntervalToString(m_Autosave));
    writer.WriteBool(TOKEN_simple, m_Simple);
    writer.WriteBool(TOKEN_use_legacy_camera, m_UseLegacyCamera);
    WriteIntVector(writer, TOKEN_categories, std::vector<int>(m_Categories.begin(), m_Categories.end()));
    WriteIntList(writer, TOKEN_outliner, m_Outliner);
}

bool CSettings::ReadMember(CReader& reader, int token)
{
    std::string text;
    switch (token)
    {
    case TOKEN_mapRenderingOptions: reader.ReadBlock(m_MapRenderingOptions); return true;
    case TOKEN_lastplayer: reader.ReadString(m_LastPlayer); return true;
    case TOKEN_lasthost: reader.ReadString(m_LastHost); return true;
    case TOKEN_serveradress:
    {
        std::string host;
        std::uint16_t port = DEFAULT_LOBBY_PORT;
        if (!reader.ReadString(text))
            return true;
        // An address whose port is no port keeps the address and port held.
        if (!SplitServerAddress(text, host, port))
        {
            reader.ReportMalformed(text);
            return true;
        }
        m_LobbyPort = port;
        if (host != LOCAL_HOST)
            m_ServerAddress = host;
        return true;
    }
    case TOKEN_debug_saves:
        if (reader.ReadString(text) && !text.empty())
            SetDebugSaves(ParseLeadingInt(text));
        return true;
    case TOKEN_autosave:
        if (reader.ReadString(text) && !text.empty())
        {
            // A text that names no interval gives the default.
            const std::int32_t interval = StringToInterval(text);
            m_Autosave = interval >= 0 ? interval : INTERVAL_YEARLY;
            if (interval < 0)
                NoteReadProblem(reader, "Unknown interval", text);
        }
        return true;
    case TOKEN_simple: reader.ReadBool(m_Simple); return true;
    case TOKEN_use_legacy_camera: reader.ReadBool(m_UseLegacyCamera); return true;
    case TOKEN_categories:
    {
        // The i-th number goes into entry i; numbers past the last entry are dropped.
        std::vector<int> values;
        ReadIntVector(reader, values);
        for (std::size_t i = 0; i < values.size() && i < m_Categories.size(); ++i)
            m_Categories[i] = values[i];
        return true;
    }
    case TOKEN_outliner:
        m_Outliner.RemoveAll();
        ReadIntList(reader, m_Outliner);
        return true;
    default: return CSystemSettings::ReadMember(reader, token);
    }
}
