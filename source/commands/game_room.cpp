// The network half of the game room: the host serving joining machines, the
// joining machine taking the host's game up.

#include "commands/game_room.h"

#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "gamestate/current_game_state.h"
#include "net/blob_compression.h"
#include "net/game_client.h"
#include "net/game_server.h"
#include "net/largefile_handler.h"
#include "net/net_message.h"
#include "net/session_endpoint.h"
#include "platform/log.h"
#include "stagedsetup/staged_setup_manager.h"
#include "vfs/byte_buffer.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace
{
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void EraseFirst(std::vector<std::string>& names, const std::string& name)
{
    if (const auto found = std::find(names.begin(), names.end(), name); found != names.end())
        names.erase(found);
}

void AddressTo(CCommand& command, const CSessionEndpoint& endpoint, int machineId)
{
    command.SetTargetAsynchronous(true);
    command.SetTargetAddress(endpoint.GetMachineAddress(machineId));
    command.SetTargetPort(endpoint.GetMachinePort(machineId));
}
} // namespace

// The transfer's listener, registered under its own fixed identity: the room
// holds it, since both are objects of the identity registry.
class CRoomTransferListener : public CLargefileHandlerInterface
{
public:
    explicit CRoomTransferListener(CGameRoom& room) : m_Room(room) { RegisterId(LISTENER_ID); }
    ~CRoomTransferListener() override { UnregisterId(); }
    void OnProgress(int machineId, float, bool done) override { m_Room.OnTransferProgress(machineId, done); }
    void OnTransferStarted(std::unique_ptr<CLargefileHandler> handler) override
    {
        m_Room.OnTransferStarted(std::move(handler));
    }
    CSession* GetSession() override { return &m_Room.GetSession(); }

private:
    CGameRoom& m_Room;
};

CGameRoom::CGameRoom(CSession& session, std::string localPlayerName)
    : m_Session(session), m_LocalPlayerName(std::move(localPlayerName)),
      m_Listener(std::make_unique<CRoomTransferListener>(*this))
{
    RegisterId(FIXED_ID);
    m_Session.AddObserver(this);
    // The host's large-file server stays between the joins.
    if (m_Session.HasAuthority())
        CTcpLargefileHandler::SetKeepSocket(true);
}

CGameRoom::~CGameRoom()
{
    m_Session.RemoveObserver(this);
    m_Sender.reset();
    m_Receiver.reset();
    UnregisterId();
}

bool CGameRoom::IsMachinePresent(int machineId) const
{
    const std::vector<int>& machines = m_Session.GetMachineIds();
    return std::find(machines.begin(), machines.end(), machineId) != machines.end();
}

void CGameRoom::AddJoiningPlayer(const std::string& name, int machineId)
{
    if (machineId <= CCommand::HOST_MACHINE_ID)
        return;
    // A machine that asked again before its first answer reached it (it
    // retries while it waits) is served once: a second serving would hold
    // the running game's clock for a game it already has.
    const bool asked = std::any_of(m_Joining.begin(), m_Joining.end(),
                                   [machineId](const SJoiner& joiner) { return joiner.m_MachineId == machineId; });
    if (asked || (m_Sender && m_SenderTarget == machineId) || m_AwaitingArrival.count(machineId) != 0)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Machine " << machineId << " asked to join again: its first request stands"
                                         << std::endl;
        return;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Machine " << machineId << " (" << name << ") asks to join the game"
                                     << std::endl;
    m_Joining.push_back(SJoiner{name, machineId});
    if (m_LobbyOpen)
        m_JoiningNames.push_back(name);
}

void CGameRoom::OnSessionChanged(int event)
{
    if (event != CSession::EVENT_HOT_JOIN)
        return OnLobbyEvent(event);
    // A request in the running game is the multiplayer handler's: its host
    // asks the player.
    if (m_Done && m_Session.HasAuthority())
        return;
    if (!m_Session.HasAuthority())
    {
        m_Declined = !m_Session.GetHotJoinAnswer();
        return;
    }
    const auto* server = dynamic_cast<const CGameServer*>(&m_Session.GetEndpoint());
    const int machineId = server != nullptr ? server->GetPeerMachineId(m_Session.GetJoiningPeer()) : 0;
    AddJoiningPlayer(m_Session.GetJoiningPlayerName(), machineId);
}

void CGameRoom::ServeJoiningPlayers()
{
    // A machine that left is served no more and awaited no longer.
    std::erase_if(m_AwaitingArrival, [this](int machineId) { return !IsMachinePresent(machineId); });
    if (m_Sender)
        return ContinueSending();
    // The machine takes its country through the session's lobby, which its
    // game must find open as the host wrote it: a machine asking in the
    // running game waits for the reopened lobby.
    if (!m_Session.IsLobbyOpen())
        return;
    while (!m_Joining.empty())
    {
        const SJoiner joiner = m_Joining.front();
        m_Joining.pop_front();
        if (!IsMachinePresent(joiner.m_MachineId))
        {
            ForgetJoiner(joiner.m_Name);
            continue;
        }
        Serve(joiner);
        return;
    }
}

void CGameRoom::ContinueSending()
{
    if (!IsMachinePresent(m_SenderTarget))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Machine " << m_SenderTarget << " left before it had the game"
                                         << std::endl;
        m_Sender.reset();
        return;
    }
    m_Sender->UpdateTransfer();
    if (!m_Sender->IsOk())
    {
        LOG(LOG_CATEGORY_ERROR) << "The game could not be sent to machine " << m_SenderTarget << ": "
                                << m_Sender->GetErrorText() << std::endl;
        m_Session.GetEndpoint().KickMachine(m_SenderTarget);
        m_AwaitingArrival.erase(m_SenderTarget);
        ForgetJoiner(m_SenderName);
        m_Sender.reset();
        return;
    }
    if (!m_SenderDone)
        return;
    m_Times.m_Transfer = Now() - m_SendStart;
    m_Sender.reset();
}

void CGameRoom::Decline(const SJoiner& joiner, const std::string& reason)
{
    ForgetJoiner(joiner.m_Name);
    const int machineId = joiner.m_MachineId;
    LOG(LOG_CATEGORY_ERROR) << "Machine " << machineId << " is not served: " << reason << std::endl;
    const CSessionEndpoint& endpoint = m_Session.GetEndpoint();
    const CByteBuffer message = EncodeControlMessage(MESSAGE_HOT_JOIN_DECLINED, 0);
    m_Session.GetEndpoint().SendToPeer(message.GetData(), message.GetSize(), endpoint.GetMachineAddress(machineId),
                                       endpoint.GetMachinePort(machineId));
}

void CGameRoom::Serve(const SJoiner& joiner)
{
    // The staged setup's state is not in the game a joiner receives.
    if (CStagedSetupManager::GetInstance().IsActive())
        return Decline(joiner, "the game is in its staged setup");
    SJoinTimes times;
    double start = Now();
    CByteBuffer game;
    CCurrentGameState::GetInstance().WriteSharedGameInto(game, false);
    times.m_Snapshot = Now() - start;
    times.m_GameBytes = game.GetSize();
    start = Now();
    CByteBuffer compressed;
    const bool fits = CompressBlob(game, compressed) && !compressed.IsEmpty();
    times.m_Compression = Now() - start;
    times.m_CompressedBytes = compressed.GetSize();
    if (!fits)
        return Decline(joiner, "the compressed game of " + std::to_string(game.GetSize()) +
                                               " bytes is over the limit of " +
                                               std::to_string(MAX_BLOB_COMPRESSION_OUTPUT) + " bytes");

    auto sender = std::make_unique<CTcpLargefileHandler>(joiner.m_MachineId, CID());
    sender->SetSession(m_Session);
    if (!sender->IsOk())
        return Decline(joiner, "no large-file server: " + sender->GetErrorText());
    const CSessionEndpoint& endpoint = m_Session.GetEndpoint();
    m_Session.SendHotJoinAccepted(endpoint.GetMachineAddress(joiner.m_MachineId),
                                  endpoint.GetMachinePort(joiner.m_MachineId));
    SendPlayers(joiner.m_MachineId);
    // The start goes out in this frame: on channel 0 it follows exactly the
    // commands that this game holds.
    sender->SetTransferName(GAME_TRANSFER_NAME);
    sender->SetData(0);
    sender->SendBlob(compressed);
    if (!sender->IsOk())
        return Decline(joiner, "the game could not be sent: " + sender->GetErrorText());
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Serving machine " << joiner.m_MachineId << " the game of "
                                     << game.GetSize() << " bytes, " << compressed.GetSize() << " compressed"
                                     << std::endl;
    m_Times = times;
    m_Sender = std::move(sender);
    m_SenderTarget = joiner.m_MachineId;
    m_SenderName = joiner.m_Name;
    m_SenderDone = false;
    m_SendStart = Now();
    m_AwaitingArrival.insert(joiner.m_MachineId);
}

// The players, other than the joiner, and their countries. The joiner puts
// each new player first, as every machine does: sent last first, they stand
// in the host's order.
void CGameRoom::SendPlayers(int machineId)
{
    const CSessionEndpoint& endpoint = m_Session.GetEndpoint();
    const std::vector<CHumanPlayer>& players = CCurrentGameState::GetInstance().GetHumanPlayers();
    for (auto player = players.rbegin(); player != players.rend(); ++player)
    {
        if (player->GetId() == machineId)
            continue;
        auto add = std::make_unique<CAddPlayer>(player->GetName(), player->GetId(), true, false);
        AddressTo(*add, endpoint, machineId);
        m_Session.PostCommand(std::move(add));
        if (player->GetCountry().GetIndex() == 0)
            continue;
        auto country = std::make_unique<CSetCountryControllerCommand>(player->GetCountry(), CCountryTag(),
                                                                      player->GetId());
        AddressTo(*country, endpoint, machineId);
        m_Session.PostCommand(std::move(country));
    }
}

void CGameRoom::OnTransferProgress(int machineId, bool done)
{
    if (done && m_Sender && machineId == m_SenderTarget)
        m_SenderDone = true;
}

void CGameRoom::OnTransferStarted(std::unique_ptr<CLargefileHandler> handler)
{
    const bool game = handler->GetTransferName() == GAME_TRANSFER_NAME &&
                      handler->GetTransferType() == CLargefileHandler::TYPE_TCP &&
                      handler->GetTargetMachine() == CCommand::HOST_MACHINE_ID;
    if (!game || m_Session.GetState() != CSession::STATE_HOLDING || m_Receiver)
    {
        CLargefileHandler::KeepUnclaimed(std::move(handler));
        return;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The host's game of " << handler->GetTotal() << " bytes is coming"
                                     << std::endl;
    m_Session.DropHeldCommands();
    m_Receiver = std::move(handler);
    m_ReceiveStart = Now();
}

void CGameRoom::Fail(const std::string& error)
{
    LOG(LOG_CATEGORY_ERROR) << "The join failed: " << error << std::endl;
    m_Error = error;
    m_Arrival = EArrival::FAILED;
    m_Receiver.reset();
}

CGameRoom::EArrival CGameRoom::UpdateArrival()
{
    if (m_Arrival != EArrival::WAITING || !m_Receiver)
        return m_Arrival;
    m_Receiver->UpdateTransfer();
    if (!m_Receiver->IsOk())
    {
        Fail("the host's game did not arrive: " + m_Receiver->GetErrorText());
        return m_Arrival;
    }
    auto* receiver = dynamic_cast<CTcpLargefileHandler*>(m_Receiver.get());
    if (receiver == nullptr || !receiver->IsComplete() || receiver->GetBlob() == nullptr)
        return m_Arrival;
    m_Times.m_Transfer = Now() - m_ReceiveStart;
    const CByteBuffer compressed = receiver->TakeReceivedBlob().value_or(CByteBuffer());
    m_Times.m_CompressedBytes = compressed.GetSize();
    // The transfer's objects go before the game is taken up.
    m_Receiver.reset();
    if (!LoadGame(compressed))
        return m_Arrival;
    if (m_ShellTakesUp)
    {
        m_Arrival = EArrival::RECEIVED;
        return m_Arrival;
    }
    Arrive();
    return m_Arrival;
}

void CGameRoom::ArriveInTakenUpGame()
{
    if (m_Arrival == EArrival::RECEIVED)
        Arrive();
}

void CGameRoom::Arrive()
{
    if (m_ArrivalCheck)
        if (const std::string refusal = m_ArrivalCheck(); !refusal.empty())
            return Fail(refusal);
    if (m_LoadedHook)
        m_LoadedHook();
    m_Session.EndHold();
    m_Session.PostCommand(
        std::make_unique<CPlayerConnected>(m_LocalPlayerName, m_Session.GetMachineId(), true, FIXED_ID));
    m_Arrival = EArrival::LOADED;
}

bool CGameRoom::HoldsEnteredGame(const CSession& session)
{
    const std::optional<CByteBuffer>& data = session.GetSynchronisationData();
    CCommandList kept;
    if (!data || !ReadKeptCommandList(*data, session.GetSessionName(), kept))
        return false;
    return std::any_of(kept.begin(), kept.end(), [](const std::unique_ptr<CCommand>& command) {
        return command->GetType() == CPlayerConnected::TYPE;
    });
}

bool CGameRoom::AskToJoin()
{
    const auto* client = dynamic_cast<const CGameClient*>(&m_Session.GetEndpoint());
    if (client == nullptr)
        return false;
    const CByteBuffer request =
        EncodeControlMessage(MESSAGE_HOT_JOIN_REQUEST, 0, WriteStringPayload(m_LocalPlayerName));
    return m_Session.GetEndpoint().SendMessage(request.GetData(), request.GetSize(), client->GetServerPeer(), true) >=
           0;
}

bool CGameRoom::LoadGame(const CByteBuffer& compressed)
{
    const double start = Now();
    CByteBuffer game;
    if (compressed.IsEmpty() || !DecompressBlob(compressed, game))
    {
        Fail("the host's game of " + std::to_string(compressed.GetSize()) + " bytes could not be decompressed");
        return false;
    }
    m_Times.m_GameBytes = game.GetSize();
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    std::string error;
    if (!state.LoadSavedGameBytes(game.TakeBytes(), GAME_TRANSFER_NAME, error))
    {
        Fail("the host's game could not be read: " + error);
        return false;
    }
    if (!m_ShellTakesUp)
        state.EnterGame();
    else
        ShowOwnCountry();
    m_Times.m_Load = Now() - start;
    return true;
}

// The shell takes the game up for the country that the player's record
// names; its arrival gives the record this machine and the country back.
void CGameRoom::ShowOwnCountry() const
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    for (const CHumanPlayer& player : state.GetHumanPlayers())
        if (player.GetName() == m_LocalPlayerName && player.GetCountry().GetIndex() != 0)
        {
            state.SetLocalTag(player.GetCountry());
            return;
        }
}

void CGameRoom::OnPlayerArrived(const std::string& name, int playerId)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Player " << name << " (machine " << playerId << ") has arrived"
                                     << std::endl;
    ++m_Arrived;
    m_AwaitingArrival.erase(playerId);
    if (!m_LobbyOpen)
        return TakeOverPlayer(name, playerId);
    const bool expected = IsMissing(name) || IsJoining(name);
    if (!expected)
    {
        // A client that announced again before its first arrival reached it.
        if (m_Present.count({name, playerId}) != 0)
            return;
        LOG(LOG_CATEGORY_ERROR) << "Player " << name << " (machine " << playerId << ") is not expected"
                                << std::endl;
        if (m_Session.HasAuthority() && playerId != m_Session.GetMachineId())
            BanAndDrop(playerId);
        return;
    }
    TakeOverPlayer(name, playerId);
    EraseFirst(m_Missing, name);
    EraseFirst(m_JoiningNames, name);
    m_Present.insert({name, playerId});
    if (playerId == m_Session.GetMachineId() && !m_OwnArrivalRun)
    {
        m_OwnArrivalRun = true;
        if (!m_Session.HasAuthority())
            Notice("CONNECTED");
    }
    if (m_Missing.empty() && m_JoiningNames.empty())
        Notice("ALL_PLAYERS_HERE");
}

// A player who comes back, on a machine of another id, keeps its record:
// the record takes the machine's id (a record that held that id loses it),
// and the player's country leaves the computer's hands, its player again the
// country's first when no other is. The multiplayer handler keeps the record
// of a player lost in the running game for this. The host's own record moves
// for no other machine.
void CGameRoom::TakeOverPlayer(const std::string& name, int playerId)
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    std::vector<CHumanPlayer>& players = state.GetHumanPlayers();
    const auto named =
        std::find_if(players.begin(), players.end(), [&name](const CHumanPlayer& human) { return human.GetName() == name; });
    if (named == players.end() || named->GetId() == playerId || named->GetId() == CCommand::HOST_MACHINE_ID ||
        playerId == CHumanPlayer::NO_PLAYER)
        return;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Player " << name << " comes back on machine " << playerId << " (was "
                                     << named->GetId() << ")" << std::endl;
    for (CHumanPlayer& other : players)
        if (other.GetId() == playerId)
            other.SetId(CHumanPlayer::NO_PLAYER);
    named->SetId(playerId);
    state.SetPlayersChanged(true);
    const CCountryTag country = named->GetCountry();
    if (country.GetIndex() == 0)
        return;
    const bool primaryTaken = std::any_of(players.begin(), players.end(), [&country](const CHumanPlayer& other) {
        return other.GetCountry() == country && other.IsPrimaryLocal();
    });
    if (!primaryTaken)
        named->SetPrimaryLocal(true);
    const bool local = playerId == m_Session.GetMachineId();
    if (local)
        state.SetLocalTag(country);
    state.TurnOffAI(local, country, country.GetIndex());
}

// The notice of everyone being here comes before the name goes back on the
// missing list, so a drop from a full room tells of the full room first.
void CGameRoom::OnPlayerLeft(const std::string& name, int playerId)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Player " << name << " (machine " << playerId << ") has left" << std::endl;
    m_AwaitingArrival.erase(playerId);
    if (!m_LobbyOpen)
        return;
    m_Present.erase({name, playerId});
    if (m_Missing.empty() && m_JoiningNames.empty())
        Notice("ALL_PLAYERS_HERE");
    const std::vector<CHumanPlayer>& players = CCurrentGameState::GetInstance().GetHumanPlayers();
    const bool player = std::any_of(players.begin(), players.end(),
                                    [&name](const CHumanPlayer& human) { return human.GetName() == name; });
    if (player && !IsMissing(name))
        m_Missing.push_back(name);
}

// The session's lobby stands open with the room's: a player who joins
// takes its country through it, alike on every machine.
void CGameRoom::OpenLobby()
{
    m_LobbyOpen = true;
    m_Session.SetLobbyOpen(true);
    m_Missing.clear();
    for (const CHumanPlayer& player : CCurrentGameState::GetInstance().GetHumanPlayers())
        m_Missing.push_back(player.GetName());
    if (m_Session.HasAuthority())
    {
        Announce();
        Notice("WAITING_FOR_PLAYERS");
        return;
    }
    Notice("CONNECTING");
    Announce();
}

// The machines in the game are there; the host's clock waits for the rest.
void CGameRoom::OpenJoinedLobby()
{
    m_LobbyOpen = true;
    m_Missing.clear();
    for (const CHumanPlayer& player : CCurrentGameState::GetInstance().GetHumanPlayers())
        if (player.GetId() == CHumanPlayer::NO_PLAYER || player.GetId() == m_Session.GetMachineId() ||
            !IsMachinePresent(player.GetId()) || player.GetName() == m_LocalPlayerName)
            m_Missing.push_back(player.GetName());
        else
            m_Present.insert({player.GetName(), player.GetId()});
    Notice("CONNECTING");
}

void CGameRoom::Announce()
{
    m_AnnouncedAt = Now();
    m_Session.PostCommand(
        std::make_unique<CPlayerConnected>(m_LocalPlayerName, m_Session.GetMachineId(), true, FIXED_ID));
}

void CGameRoom::UpdateLobby()
{
    const double now = Now();
    if (!m_LobbyOpen || m_Session.HasAuthority() || m_OwnArrivalRun || m_AnnouncedAt < 0.0)
        return;
    if (now - m_AnnouncedAt <= ANNOUNCE_SECONDS)
        return;
    Notice("LOOKING_FOR_HOST");
    Announce();
}

// A machine that asked while the host's start was on its way finds the
// session's lobby closed: the host reopens it for the machine.
void CGameRoom::SetDone()
{
    m_Done = true;
    if (m_Session.HasAuthority() && !m_Joining.empty())
        m_Session.PostCommand(std::make_unique<CReopenLobby>());
}

// Until the host's next start its lobby answers the losses again.
void CGameRoom::Reenter()
{
    m_Done = false;
    m_Started = false;
    Notice("HOTJOIN_LOBBY_REENTER");
    Notice("WAITING_FOR_PLAYERS");
}

bool CGameRoom::CanStart() const
{
    return m_LobbyOpen && m_Session.HasAuthority() && m_Missing.empty() && m_JoiningNames.empty();
}

void CGameRoom::Start()
{
    if (!CanStart())
        return;
    m_Session.PostCommand(std::make_unique<CStartGame>());
    m_Started = true;
}

void CGameRoom::Kick(const std::string& name)
{
    if (!m_LobbyOpen || !m_Session.HasAuthority() || name == m_LocalPlayerName)
        return;
    const std::vector<CHumanPlayer>& players = CCurrentGameState::GetInstance().GetHumanPlayers();
    const auto player = std::find_if(players.begin(), players.end(),
                                     [&name](const CHumanPlayer& human) { return human.GetName() == name; });
    if (player == players.end())
        return;
    const int playerId = player->GetId();
    const CCountryTag country = player->GetCountry();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Player " << name << " (machine " << playerId << ") is kicked" << std::endl;
    EraseFirst(m_Missing, name);
    ForgetJoiner(name);
    if (m_Missing.empty() && m_JoiningNames.empty())
        Notice("ALL_PLAYERS_HERE");
    BanAndDrop(playerId);
    m_Session.PostCommand(std::make_unique<CAddPlayer>(name, playerId, false, false));
    if (country.GetIndex() != 0)
        m_Session.PostCommand(std::make_unique<CStartAICommand>(country));
}

void CGameRoom::BanAndDrop(int machineId)
{
    m_Session.BanMachine(machineId);
    m_Session.GetEndpoint().KickMachine(machineId);
}

bool CGameRoom::IsMissing(const std::string& name) const
{
    return std::find(m_Missing.begin(), m_Missing.end(), name) != m_Missing.end();
}

bool CGameRoom::IsJoining(const std::string& name) const
{
    return std::find(m_JoiningNames.begin(), m_JoiningNames.end(), name) != m_JoiningNames.end();
}

void CGameRoom::ForgetJoiner(const std::string& name)
{
    EraseFirst(m_JoiningNames, name);
}

void CGameRoom::Notice(const std::string& key)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Lobby notice " << key << std::endl;
    if (m_NoticeHook)
        m_NoticeHook(key);
}

// The session's notices. Once the host's start ran on this machine its lobby
// hears no more losses: the multiplayer handler takes them.
void CGameRoom::OnLobbyEvent(int event)
{
    if (!m_LobbyOpen || m_Done || (m_Started && m_Session.HasAuthority()))
        return;
    switch (event)
    {
    case CSession::EVENT_MACHINES_LEFT: return OnPlayersLost();
    case CSession::EVENT_HOST_LOST:
        Notice("SERVER_LOST");
        m_Missing.clear();
        return;
    case CSession::EVENT_KICKED: Notice("BANNED"); return;
    default: return;
    }
}

// Every machine tells of the loss; only the host posts the departure and
// the computer's take-over, so that each runs once.
void CGameRoom::OnPlayersLost()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    for (const int machineId : m_Session.TakeLostMachines())
    {
        const CHumanPlayer& player = state.FindHumanPlayer(machineId);
        if (player.GetId() == -1)
            continue;
        Notice("LOST_PLAYER");
        if (!m_Session.HasAuthority())
            continue;
        m_Session.PostCommand(std::make_unique<CPlayerConnected>(player.GetName(), machineId, false, FIXED_ID));
        if (player.GetCountry().GetIndex() != 0)
            m_Session.PostCommand(std::make_unique<CStartAICommand>(player.GetCountry()));
    }
}
