#pragma once
// The search for games hosted on the local network: every address of this
// machine's /24 network is tried on the game port, and each host that answers
// is asked for its game type, status and game text. Either one blocking pass
// over the whole range, or an incremental scan that probes one address per
// step and keeps the games found so far.
//
// Answers are untrusted: only peers that the scan itself probed count, each
// probed address lists at most one game, and a game text is cut and cleaned.
// A found game is known by its host's address word, so a host that leaves
// takes exactly its own game out of the list.

#include "net/session_configuration.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CNetTransport;
class CSession;
struct SNetEvent;

struct SProbeEntry
{
    enum EState : int
    {
        NOT_ANSWERING = -1,
        CONNECTED = 0,
        // 1 and 2: the status the host reported, a game that may be listed.
        LISTED = 3,
    };
    std::uint32_t m_Address = 0;
    std::string m_Text;
    int m_State = NOT_ANSWERING;
    // What the blocking pass has heard from the host so far.
    int m_Type = 0;
    int m_Status = 0;
};

class CLocalGameScan
{
public:
    // The transport belongs to the caller and outlives the scan; null: the
    // scan finds nothing.
    CLocalGameScan(const CSession& session, CNetTransport* transport, std::uint16_t port);

    // The addresses <prefix>.first to <prefix>.last of the local address's
    // /24 network.
    static std::vector<SProbeEntry> MakeProbeTable(std::uint32_t localAddress, int first, int last);
    // The addresses the blocking pass and the incremental scan probe, from
    // the settings and this machine's address.
    static std::vector<SProbeEntry> MakeBlockingProbeTable();
    static std::vector<SProbeEntry> MakeIncrementalProbeTable();
    // The game text as it is listed: up to the first zero byte, at most the
    // settings' length, without escape and control bytes.
    static std::string CleanGameText(const std::uint8_t* bytes, std::size_t size);

    // One pass over the whole range; blocks. Lists every status but 0.
    std::vector<CSessionConfiguration> ScanAll();

    void Start();
    // One step of the incremental scan; lists the statuses 1 and 2.
    const std::vector<CSessionConfiguration>& Step();
    // Ends the scan and drops every peer it opened (a server the client
    // joined is left alone).
    void Stop();
    bool IsScanning() const { return m_Scanning; }
    const std::vector<SProbeEntry>& GetProbeTable() const { return m_ProbeTable; }
    const std::vector<CSessionConfiguration>& GetFoundGames() const { return m_FoundGames; }

private:
    using CClock = std::chrono::steady_clock;

    void ProbeNext();
    void Retry();
    void HandleEvent(const SNetEvent& event, int callType);
    void HandleBlockingEvent(const SNetEvent& event, std::unordered_map<int, std::uint32_t>& probes,
                             std::vector<SProbeEntry>& table, std::vector<CSessionConfiguration>& result);
    // A probe's host went away: its game leaves the list and its address is
    // probed again.
    void ForgetPeer(int peer);
    bool IsListed(std::uint32_t address) const;
    void DropPeers(std::unordered_map<int, std::uint32_t>& probes);
    SProbeEntry* FindEntry(std::vector<SProbeEntry>& table, std::uint32_t address);
    CSessionConfiguration MakeFoundGame(const SProbeEntry& entry, const std::string& text, int type,
                                        int status) const;

    const CSession& m_Session;
    CNetTransport* m_Transport;
    std::uint16_t m_Port;
    std::vector<SProbeEntry> m_ProbeTable;
    std::vector<CSessionConfiguration> m_FoundGames;
    // The peers this scan opened, with the address each one probes.
    std::unordered_map<int, std::uint32_t> m_ProbePeers;
    bool m_Scanning = false;
    std::size_t m_ProbeIndex = 0;
    CClock::time_point m_LastProbe{};
};
