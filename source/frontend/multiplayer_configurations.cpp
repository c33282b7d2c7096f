// The multiplayer menu's configurations and typed texts.

#include "frontend/multiplayer_configurations.h"

#include "files/version.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
// Builds the configurations the multiplayer menu hands to a session and cleans typed text before
// it goes into them. The host, join and scan makers share one session name and the port from the
// network settings, and differ in address, game type, mode and version. Typed text passes through
// TrimBlanks, loses its control bytes and is cut to a byte limit; CleanPlayerName then supplies a
// name if nothing is left.
bool IsBlank(char c)
{
    return c == '\n' || c == '\t' || c == '\r' || c == ' ';
}

bool IsControlByte(char c)
{
    // Where char is signed, a byte of 0x80 or above is negative and would pass the test below
    // 0x20; the cast keeps accented letters from being erased.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

CSessionConfiguration MakeHostConfiguration(const std::string& gameName, const CVersion& version)
{
    return CSessionConfiguration(MULTIPLAYER_SESSION_NAME, "localhost", SNetworkSettings::Get().m_GamePort, gameName, 0,
                                 HOSTED_GAME_TYPE, CSessionConfiguration::MODE_HOST, 1, version, true);
}

CSessionConfiguration MakeJoinConfiguration(const std::string& address)
{
    // The address doubles as the game's name, since no host has announced one yet. The version
    // stays default here; AttemptConnections sets the session's own version.
    return CSessionConfiguration(MULTIPLAYER_SESSION_NAME, address, SNetworkSettings::Get().m_GamePort, address, 0,
                                 JOINED_GAME_TYPE, CSessionConfiguration::MODE_CLIENT, 1, CVersion(), false);
}

// No address text: the scanning client looks no host up.
CSessionConfiguration MakeScanConfiguration(const CVersion& version)
{
    return CSessionConfiguration(MULTIPLAYER_SESSION_NAME, "", SNetworkSettings::Get().m_GamePort, "scaning_session",
                                 0, JOINED_GAME_TYPE, CSessionConfiguration::MODE_CLIENT, 1, version, true);
}

CSessionConfiguration MakePlaceholderConfiguration()
{
    return CSessionConfiguration("", "", 0, GetLocalisedText("FE_NONE_FOUND"), 0, 0,
                                 CSessionConfiguration::MODE_LOCAL, 0, CVersion(), false);
}

std::unique_ptr<CSession> MakeOfflineSession()
{
    // ResetSession recognises this session by INITIAL_SESSION_NAME and then leaves it in place.
    return std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                                      CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT,
                                      CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
}

bool IsSameGame(const CSessionConfiguration& a, const CSessionConfiguration& b)
{
    return a.GetAddressText() == b.GetAddressText() && a.GetPort() == b.GetPort() && a.GetAddress() == b.GetAddress();
}

std::string TrimBlanks(const std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    // For text of blanks alone, first is the end and last the beginning, so the comparison below
    // yields an empty string.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string CleanTypedText(const std::string& text)
{
    std::string clean = TrimBlanks(text);
    std::erase_if(clean, IsControlByte);
    const std::size_t limit = SNetworkSettings::Get().m_MaxPlayerNameBytes;
    if (clean.size() > limit)
    {
        // With a limit of 5, "abcd" followed by a two-byte letter has 6 bytes; byte 5 is a
        // continuation byte, so the cut moves back to 4 and the whole letter goes.
        std::size_t cut = limit;
        while (cut > 0 && IsContinuationByte(clean[cut]))
            --cut;
        clean.resize(cut);
    }
    // Erasing a control byte or cutting can leave a blank at either end, so a second trim is
    // needed.
    return TrimBlanks(clean);
}

std::string CleanPlayerName(const std::string& text)
{
    std::string name = CleanTypedText(text);
    return name.empty() ? GetLocalisedText("FE_PLAYER") : name;
}
