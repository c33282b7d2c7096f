#pragma once
// korvane-sim as the host of a game of several machines or as a machine that
// joins one, over the network session on this machine's loopback or any
// address. Every joining machine takes the host's game up (the hot-join road,
// in every run); the host's clock starts once the asked number of machines
// has arrived.

#include <cstdint>
#include <string>
#include <vector>

class CGameData;
class CVersion;
class CClock;

struct SNetSimOptions
{
    enum class ERole
    {
        NONE,
        HOST,
        CLIENT,
    };
    ERole m_Role = ERole::NONE;
    std::string m_Address = "127.0.0.1";
    int m_Port = 0;
    int m_Clients = 0;
    std::string m_Name;
    // --name was given; a joining machine without it is named "player" and
    // its machine id, so that machines without names never share one.
    bool m_NameGiven = false;
    std::string m_Country;
    int m_TcpPort = -1;
    double m_TimeoutSeconds = 600.0;
    bool m_ClientOrders = false;
    // At its first midday the machine locks its lend-lease slider and hands
    // its sliders to the computer at level 2, as the production screen posts
    // them.
    bool m_SliderOrders = false;
    // At its first midday the machine's player sends the diplomacy screen's
    // requests: a trade, a lent unit, a licence and a declaration of war
    // with a goal, each printed as "diplomacy request: KIND to TAG".
    bool m_DiplomacyRequests = false;
    // A line typed into this machine's console once the run reaches its
    // first midday; empty: none. The console's lines are printed at the end.
    std::string m_ConsoleLine;
    // A line a joining machine's player sends to everyone in the game's chat
    // once the run reaches its first midday; empty: none. Every chat line
    // that reaches the machine is printed as "chat: SENDER (COUNTRY INDEX): TEXT".
    std::string m_ChatLine;
    // A test switch of a client: its player, once seated, gives no order of
    // its own (no chance answers to its events, no rules' orders for its
    // units), so that nothing of this machine's lands in the host's stream
    // where the network lets it, and the game is the save's played by the
    // host alone.
    bool m_Passive = false;
    // A test switch: after this many hours run here, the machine changes one
    // shared value on its own (-1: never).
    int m_DesyncAfterHours = -1;
    // A test switch of a client: at the first midday of its run it posts this
    // many orders for its country in one tick (0: none).
    int m_FloodCommands = 0;
    // A test switch of the host: its clock waits at the start of this game
    // day of the run until one machine more than --clients has arrived (-1:
    // never), so that a test knows at which day a machine joins.
    int m_AwaitJoinDay = -1;
};

// Exit codes of a networked run.
constexpr int NET_EXIT_DONE = 0;
constexpr int NET_EXIT_ARGUMENTS = 2;
constexpr int NET_EXIT_OUT_OF_STEP = 3;
constexpr int NET_EXIT_REFUSED = 4;
constexpr int NET_EXIT_TIMED_OUT = 5;

// What the networked run shares with the run on one machine.
struct SNetSimRun
{
    int m_Days = 0;
    bool m_NoAI = false;
    bool m_Binary = false;
    std::string m_Load;
    std::string m_Save;
    std::string m_HashFile;
};

// "[ADDR:]PORT" (the address 127.0.0.1 when absent), the port 0 to 65535;
// false when it does not parse.
bool ParseNetAddress(const std::string& text, std::string& address, int& port);

// Runs the game with the loaded data as the options' role; the exit code.
int RunNetworkGame(const SNetSimOptions& options, const SNetSimRun& run, const CVersion& version, CClock& clock);

// Writes through a temporary file in the same folder renamed over the old
// one, so that a failed write never leaves half a file; false, with no
// temporary file left, when any step fails.
bool WriteHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Reads a whole regular file of at most MAX_HOST_FILE_BYTES; false for a
// missing file, a folder, a device or a larger file.
inline constexpr std::uintmax_t MAX_HOST_FILE_BYTES = std::uintmax_t{1} << 30;
bool ReadHostFile(const std::string& path, std::vector<std::uint8_t>& bytes);
