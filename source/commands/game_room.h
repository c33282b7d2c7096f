#pragma once
// The network half of a running game's room, where players join the game on
// the host's machine: the functions that the in-game lobby calls each frame,
// and korvane-sim until the lobby exists.
//
// On the host it serves the machines that asked to join, one at a time: it
// writes the game whole as text right after its session update (it has then
// executed exactly what it broadcast), compresses it, accepts the machine,
// sends it the human players and their countries as targeted commands and
// the game as the large-file transfer "HotJoinData", whose start marks the
// game's place among the commands. The clock waits from the game's writing
// until the machine's arrival has run.
//
// On the joining machine, whose session holds (see CSession::
// SynchroniseHolding), it drops at the transfer's start the commands that
// waited before it (the game holds them), and once the game has arrived
// decompresses and loads it, lets the session run what waited since and
// announces the arrival.

#include "commands/lobby_interface.h"
#include "net/session.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

class CLargefileHandler;
class CTcpLargefileHandler;
class CRoomTransferListener;

class CGameRoom : public CIngameLobby, public CSessionInfoObserver
{
public:
    // The lobby's identity, the same on every machine: the arrivals address it.
    static constexpr CID FIXED_ID{0, 38};
    static constexpr const char* GAME_TRANSFER_NAME = "HotJoinData";

    enum class EArrival
    {
        WAITING,
        LOADED,
        FAILED,
    };

    // How long the steps of a join took, in seconds, and the size of the game.
    struct SJoinTimes
    {
        double m_Snapshot = 0.0;
        double m_Compression = 0.0;
        double m_Transfer = 0.0;
        double m_Load = 0.0;
        std::size_t m_GameBytes = 0;
        std::size_t m_CompressedBytes = 0;
    };

    // Registers the room under its identity and as the large-file listener,
    // and observes the session. The local player's name is the arrival's.
    CGameRoom(CSession& session, std::string localPlayerName);
    ~CGameRoom() override;
    CGameRoom(const CGameRoom&) = delete;
    CGameRoom& operator=(const CGameRoom&) = delete;

    // The host: a machine that asked to join (the session's hot-join event
    // adds it too); served in turn.
    void AddJoiningPlayer(const std::string& name, int machineId);
    // One frame of serving, right after the session update.
    void ServeJoiningPlayers();
    // A machine is being served, or its arrival has not run: no tick.
    bool IsHoldingClock() const { return m_Sender != nullptr || !m_AwaitingArrival.empty(); }
    std::size_t GetJoiningCount() const { return m_Joining.size(); }

    // The joining machine: one frame of the arrival. The hook runs once the
    // game is loaded, before the waiting commands and the arrival (the
    // machine posts its own player and country there).
    EArrival UpdateArrival();
    void SetLoadedHook(std::function<void()> hook) { m_LoadedHook = std::move(hook); }
    // Why the arrival failed.
    const std::string& GetError() const { return m_Error; }
    // The host refused to serve this machine.
    bool WasDeclined() const { return m_Declined; }

    // The arrivals run on this machine.
    int GetArrivedCount() const { return m_Arrived; }
    // The last join served (host) or made (joining machine).
    const SJoinTimes& GetJoinTimes() const { return m_Times; }

    void OnPlayerArrived(const std::string& name, int playerId) override;
    void OnPlayerLeft(const std::string& name, int playerId) override;
    void OnSessionChanged(int event) override;

    // The large-file listener's calls.
    void OnTransferProgress(int machineId, bool done);
    void OnTransferStarted(std::unique_ptr<CLargefileHandler> handler);
    CSession& GetSession() const { return m_Session; }

private:
    struct SJoiner
    {
        std::string m_Name;
        int m_MachineId = 0;
    };

    bool IsMachinePresent(int machineId) const;
    void ContinueSending();
    void Serve(const SJoiner& joiner);
    void Decline(int machineId, const std::string& reason);
    void SendPlayers(int machineId);
    void Fail(const std::string& error);
    bool LoadGame(const CByteBuffer& compressed);

    CSession& m_Session;
    std::string m_LocalPlayerName;
    std::unique_ptr<CRoomTransferListener> m_Listener;
    std::deque<SJoiner> m_Joining;
    std::unique_ptr<CTcpLargefileHandler> m_Sender;
    int m_SenderTarget = 0;
    bool m_SenderDone = false;
    double m_SendStart = 0.0;
    std::set<int> m_AwaitingArrival;
    std::unique_ptr<CLargefileHandler> m_Receiver;
    double m_ReceiveStart = 0.0;
    std::function<void()> m_LoadedHook;
    EArrival m_Arrival = EArrival::WAITING;
    std::string m_Error;
    bool m_Declined = false;
    int m_Arrived = 0;
    SJoinTimes m_Times;
};
