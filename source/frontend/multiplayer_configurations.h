#pragma once
// The session configurations the multiplayer menu fills (a hosted game, a
// game joined by its address, the local network scan and the list's
// placeholder row), the offline session it rests on, and the cleaning of
// the texts a player types: they travel to every peer and into the
// settings file.

#include <memory>
#include <string>

class CSession;
class CSessionConfiguration;
class CVersion;

// The game type a hosted game announces; the scan lists only games of it.
inline constexpr int HOSTED_GAME_TYPE = 6;
inline constexpr int JOINED_GAME_TYPE = 7;
inline constexpr const char* MULTIPLAYER_SESSION_NAME = "LobbySession";

CSessionConfiguration MakeHostConfiguration(const std::string& gameName, const CVersion& version);
CSessionConfiguration MakeJoinConfiguration(const std::string& address);
CSessionConfiguration MakeScanConfiguration(const CVersion& version);
// Status 0: a row that cannot be joined.
CSessionConfiguration MakePlaceholderConfiguration();
// "InitialSession": no network, no peers.
std::unique_ptr<CSession> MakeOfflineSession();

// Two found games are one when their address text, port and address match;
// their names do not count.
bool IsSameGame(const CSessionConfiguration& a, const CSessionConfiguration& b);
// Without leading and trailing newlines, tabs, carriage returns and spaces.
std::string TrimBlanks(const std::string& text);
// Trimmed, without control and escape bytes, cut (on a character's start)
// to the longest player name a session carries, and trimmed again.
std::string CleanTypedText(const std::string& text);
// A cleaned name; an empty one is the localised "FE_PLAYER".
std::string CleanPlayerName(const std::string& text);
