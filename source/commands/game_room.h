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
//
// In a game the shell entered, the room is the in-game lobby too: it waits
// for every human player of the game (the missing names) and for the
// machines that asked to join (the joining names), hears the arrivals and
// departures that every machine executes alike, and its done mark, set on
// every machine by the host's start, lets the game run. Its notices (text
// keys) go to the hook that the lobby window sets.

#include "commands/lobby_interface.h"
#include "net/session.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
        // The game is read and waits for the program's shell to take it up
        // (see LeaveTakeUpToShell).
        RECEIVED,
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

    // Makes the room the lobby of the game just entered: every human player
    // is missing, and this machine announces its own player.
    void OpenLobby();
    bool IsLobbyOpen() const { return m_LobbyOpen; }
    // One frame of the lobby: a client whose arrival has not run yet after
    // ANNOUNCE_SECONDS announces it again (the host may have entered the game
    // after the first).
    void UpdateLobby();
    // The game may run: set on every machine when the host's start runs.
    bool IsDone() const { return m_Done; }
    void SetDone();
    // The host reopened the lobby for a machine on its way back.
    void Reenter();
    // The host may start: nobody is missing or joining.
    bool CanStart() const;
    // The host's start: a start command to every machine; afterwards the
    // host's lobby hears no lost players.
    void Start();
    // The host bans and drops the player's machine, removes the player from
    // the game and hands its country to the computer.
    void Kick(const std::string& name);
    bool IsMissing(const std::string& name) const;
    bool IsJoining(const std::string& name) const;
    const std::vector<std::string>& GetMissing() const { return m_Missing; }
    const std::vector<std::string>& GetJoiningNames() const { return m_JoiningNames; }
    // The notices, as text keys; the lobby window shows them in its log.
    void SetNoticeHook(std::function<void(const std::string&)> hook) { m_NoticeHook = std::move(hook); }

    // The host: a machine that asked to join (the session's hot-join event
    // adds it before the start or while the lobby stands reopened; in the
    // running game the multiplayer handler's accepted request does); served
    // in turn.
    void AddJoiningPlayer(const std::string& name, int machineId);
    // One frame of serving, right after the session update, while the
    // session's lobby stands open.
    void ServeJoiningPlayers();
    // A machine is being served, or its arrival has not run: no tick.
    bool IsHoldingClock() const { return m_Sender != nullptr || !m_AwaitingArrival.empty(); }
    std::size_t GetJoiningCount() const { return m_Joining.size(); }

    // The kept commands a joining machine received hold an arrival in a
    // game room: the host's game has been entered and is taken up whole.
    static bool HoldsEnteredGame(const CSession& session);
    // The joining machine: asks the host to join its running game under the
    // local player's name; false when the request could not be sent.
    bool AskToJoin();
    // The joining machine: one frame of the arrival. The hook runs once the
    // game is loaded, before the waiting commands and the arrival (the
    // machine posts its own player and country there).
    EArrival UpdateArrival();
    EArrival GetArrival() const { return m_Arrival; }
    // A program's shell takes the received game up itself, behind its
    // loading screen: the arrival stops once the game is read (RECEIVED)
    // and goes on with ArriveInTakenUpGame.
    void LeaveTakeUpToShell() { m_ShellTakesUp = true; }
    // The shell took the received game up: the waiting commands run and the
    // arrival is announced. Nothing unless the game was received.
    void ArriveInTakenUpGame();
    // Makes the room the lobby of a running game that this machine joins
    // while the host holds the lobby reopened: it waits for the players
    // whose machines are not in the game, this one's among them; its own
    // arrival comes once the game is taken up.
    void OpenJoinedLobby();
    void SetLoadedHook(std::function<void()> hook) { m_LoadedHook = std::move(hook); }
    // The joining machine's last look at the loaded game before its arrival:
    // a non-empty answer says why it may not arrive, and the arrival fails
    // with it (nothing is posted, the session still holds).
    // The joining machine's player name, until it asks to join.
    void SetLocalPlayerName(std::string name) { m_LocalPlayerName = std::move(name); }
    void SetArrivalCheck(std::function<std::string()> check) { m_ArrivalCheck = std::move(check); }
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

    static constexpr double ANNOUNCE_SECONDS = 5.0;

    bool IsMachinePresent(int machineId) const;
    void Notice(const std::string& key);
    void Announce();
    void OnPlayersLost();
    void BanAndDrop(int machineId);
    void ContinueSending();
    void Serve(const SJoiner& joiner);
    void Decline(const SJoiner& joiner, const std::string& reason);
    void ForgetJoiner(const std::string& name);
    void OnLobbyEvent(int event);
    void SendPlayers(int machineId);
    void Fail(const std::string& error);
    void TakeOverPlayer(const std::string& name, int playerId);
    bool LoadGame(const CByteBuffer& compressed);
    void ShowOwnCountry() const;
    void Arrive();

    CSession& m_Session;
    std::string m_LocalPlayerName;
    std::unique_ptr<CRoomTransferListener> m_Listener;
    std::deque<SJoiner> m_Joining;
    std::unique_ptr<CTcpLargefileHandler> m_Sender;
    int m_SenderTarget = 0;
    std::string m_SenderName;
    bool m_SenderDone = false;
    double m_SendStart = 0.0;
    std::set<int> m_AwaitingArrival;
    std::unique_ptr<CLargefileHandler> m_Receiver;
    double m_ReceiveStart = 0.0;
    std::function<std::string()> m_ArrivalCheck;
    std::function<void()> m_LoadedHook;
    EArrival m_Arrival = EArrival::WAITING;
    std::string m_Error;
    bool m_Declined = false;
    bool m_ShellTakesUp = false;
    int m_Arrived = 0;
    SJoinTimes m_Times;
    bool m_LobbyOpen = false;
    bool m_Done = false;
    bool m_Started = false;
    bool m_OwnArrivalRun = false;
    double m_AnnouncedAt = -1.0;
    std::vector<std::string> m_Missing;
    std::vector<std::string> m_JoiningNames;
    std::set<std::pair<std::string, int>> m_Present;
    std::function<void(const std::string&)> m_NoticeHook;
};
