/*
 * Writes the command log one text line per entry and reads such lines back. Listen hooks a
 * listener into the session: for each command executed it writes an update line if the network
 * tick has moved since the last command, then the command itself with its packet in hex. In the
 * other direction Read turns lines into entries, and MakeCommand turns an entry's packet back into
 * a command. Open must come before Listen, and the Note methods do nothing while no file is open.
 */
#include "gamestate/command_log.h"

#include "gamestate/current_game_state.h"
#include "net/command.h"
#include "net/net_message.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
constexpr const char* HEX_DIGITS = "0123456789abcdef";

// Gives -1 for any other character, upper-case hex digits included, since the log is written in
// lower case.
int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// Two digits make one byte, the high half first: "1f" gives 1 * 16 + 15 = 31. Empty text or an odd
// length fails before bytes is touched; a bad digit fails with the bytes before it already stored.
bool ParseHex(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    if (text.empty() || text.size() % 2 != 0)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

bool ParseNumber(const std::string& text, long low, long high, long& value)
{
    // strtol reports overflow through errno alone and never clears it, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // The end checks refuse text without digits and text with a tail, such as "12x".
    return errno == 0 && end != text.c_str() && *end == '\0' && value >= low && value <= high;
}

// One line's entry; false for a line that is none.
bool ParseEntry(const std::string& line, CCommandLog::SEntry& entry)
{
    std::istringstream words(line);
    std::string kind;
    std::string hour;
    words >> kind >> hour;
    long number = 0;
    // A line with fewer than two words leaves hour empty and is refused here.
    if (!ParseNumber(hour, 0, INT32_MAX, number))
        return false;
    entry = CCommandLog::SEntry();
    entry.m_Hour = static_cast<std::int32_t>(number);
    std::string rest;
    if (kind == "ai" || kind == "update")
    {
        entry.m_Kind = kind == "ai" ? CCommandLog::EKind::AI_PASS : CCommandLog::EKind::UPDATE;
        return !(words >> rest);
    }
    std::string sender;
    std::string packet;
    if (kind != "command" || !(words >> sender >> packet) || (words >> rest))
        return false;
    if (!ParseNumber(sender, 0, 65535, number))
        return false;
    entry.m_Sender = static_cast<int>(number);
    return ParseHex(packet, entry.m_Packet);
}
} // namespace

CCommandLog::~CCommandLog()
{
    Close();
}

bool CCommandLog::Open(const std::string& path)
{
    // A log still open is closed first, and mode "w" empties a file that already exists.
    Close();
    m_File = std::fopen(path.c_str(), "w");
    return m_File != nullptr;
}

void CCommandLog::Close()
{
    m_Listener.reset();
    if (m_File != nullptr)
        std::fclose(m_File);
    // The Note methods test this pointer, so a call after closing writes nothing.
    m_File = nullptr;
}

void CCommandLog::Listen(CSession& session)
{
    if (m_File == nullptr)
        return;
    m_Listener = std::make_shared<CSession::SCommandListener>();
    // Commands still to run in the current tick get no update line; the first one after the tick
    // moves does.
    m_LastUpdate = session.GetNetworkTick();
    m_LastHour = CCurrentGameState::Get().GetDate().GetHours();
    // Every update advances the network tick before it runs its commands.
    m_Listener->m_Executed = [this, &session](const CCommand& command) {
        if (session.GetNetworkTick() != m_LastUpdate)
        {
            m_LastUpdate = session.GetNetworkTick();
            // The update line carries the hour of the entry before it: after a command at hour 40,
            // one at hour 41 in a new tick writes "update 40" and then "command 41".
            NoteUpdate(m_LastHour);
        }
        NoteCommand(CCurrentGameState::Get().GetDate().GetHours(), command);
    };
    session.AddCommandListener(m_Listener);
}

void CCommandLog::NoteCommand(std::int32_t hour, const CCommand& command)
{
    if (m_File == nullptr)
        return;
    const CByteBuffer packet = WriteCommandPacket(command);
    std::string hex;
    hex.reserve(packet.GetSize() * 2);
    for (std::size_t i = 0; i < packet.GetSize(); ++i)
    {
        hex += HEX_DIGITS[packet.GetData()[i] >> 4];
        hex += HEX_DIGITS[packet.GetData()[i] & 15];
    }
    std::fprintf(m_File, "command %d %d %s\n", hour, command.GetSender(), hex.c_str());
    // Flushed line by line, so that the entries so far are in the file even if the program ends
    // abruptly.
    std::fflush(m_File);
    m_LastHour = hour;
}

void CCommandLog::NoteAIPass(std::int32_t hour)
{
    NoteMark("ai", hour);
}

void CCommandLog::NoteUpdate(std::int32_t hour)
{
    NoteMark("update", hour);
}

void CCommandLog::NoteMark(const char* kind, std::int32_t hour)
{
    if (m_File == nullptr)
        return;
    std::fprintf(m_File, "%s %d\n", kind, hour);
    std::fflush(m_File);
    m_LastHour = hour;
}

// Adds to entries and errors without clearing them. A blank line also counts as no entry.
bool CCommandLog::Read(const std::string& path, std::vector<SEntry>& entries, std::string& errors)
{
    std::ifstream file(path);
    if (!file)
    {
        errors += path + ": cannot be read\n";
        return false;
    }
    bool whole = true;
    int number = 0;
    for (std::string line; std::getline(file, line);)
    {
        ++number;
        SEntry entry;
        if (ParseEntry(line, entry))
        {
            entries.push_back(std::move(entry));
            continue;
        }
        std::istringstream words(line);
        std::string first;
        words >> first;
        errors += path + ", line " + std::to_string(number) + ": no entry at \"" + first + "\"\n";
        whole = false;
    }
    return whole;
}

std::unique_ptr<CCommand> CCommandLog::MakeCommand(const SEntry& entry)
{
    std::unique_ptr<CCommand> command = ReadCommandPacket(entry.m_Packet.data(), entry.m_Packet.size(), "command log");
    if (command)
        command->SetSender(entry.m_Sender);
    return command;
}

CCommandLog& GetProgramCommandLog()
{
    static CCommandLog log;
    return log;
}
