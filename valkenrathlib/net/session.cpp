// The session: its start, the update that executes commands, and the replay
// of the synchronisation data on a joining machine.

#include "net/session.h"

#include "net/game_client.h"
#include "net/game_server.h"
#include "net/local_endpoint.h"
#include "net/meta_server.h"
#include "net/network_settings.h"
#include "net/net_message.h"
#include "persistence/id_registry.h"
#include "persistence/keyword_table.h"
#include "platform/log.h"

#include <algorithm>
#include <atomic>

namespace
{
// Atomic, so the log can be switched while another thread reads the flag.
std::atomic<bool> s_RandomLog{false};
// Shared by all sessions of the process and not owned. Null means batches run without preparation.
CCommandBatchPreparer* s_BatchPreparer = nullptr;
CSession::FBeforeCommand s_BeforeCommand = nullptr;

void RunBeforeCommand()
{
    if (s_BeforeCommand != nullptr)
        s_BeforeCommand();
}

// Does not own the sessions: Start adds each one and its destructor takes it out. The static
// inside the function exists from the first call on, whatever the order in which other statics are
// built.
std::vector<CSession*>& GetSessionsByName()
{
    static std::vector<CSession*> sessions;
    return sessions;
}

// The endpoint of a mode that names none: it takes commands and drops them,
// so a session of such a mode does nothing.
class CUnavailableEndpoint : public CSessionEndpoint
{
public:
    using CSessionEndpoint::CSessionEndpoint;
    void PostCommand(std::unique_ptr<CCommand>) override {}
    void Update(bool) override {}
    int QueryServer(double) override { return 0; }
    void SendCommands() override {}
};

// A type without a keyword is logged by its number.
std::string TypeKeyword(const CCommand& command)
{
    const std::string text = GetTokenText(command.GetType());
    return text.empty() ? std::to_string(command.GetType()) : text;
}
} // namespace

CSessionInfoObserver::~CSessionInfoObserver() = default;

void CSessionInfoObserver::OnApplicationMessage()
{
}

CSession::CSession(const std::string& sessionName, const std::string& addressText, int mode, int port, int peerLimit,
                   int incomingBandwidth, int outgoingBandwidth, const CVersion& ownVersion)
    : m_AddressText(addressText),
      m_Port(port),
      m_PeerLimit(peerLimit),
      m_IncomingBandwidth(incomingBandwidth),
      m_OutgoingBandwidth(outgoingBandwidth),
      m_Configuration("", addressText, port, "Default Game", 0, 0, mode, 1, CVersion(), false),
      m_OwnVersion(ownVersion)
{
    // Named first: the endpoint's transport depends on what the session is for.
    m_SessionName = sessionName;
    MakeEndpoint(mode, 0);
    const int sessionType = mode == CSessionConfiguration::MODE_LOCAL        ? 5
                            : mode == CSessionConfiguration::MODE_HOST       ? 3
                            : mode == CSessionConfiguration::MODE_CLIENT     ? 2
                            : mode == CSessionConfiguration::MODE_META_SERVER ? 4
                                                                              : 5;
    Start(mode, sessionType);
}

// Takes the session type from the configuration instead of deriving it from the mode, and the peer
// limit and bandwidths from the settings as they are at this moment.
CSession::CSession(const CSessionConfiguration& configuration)
    : m_AddressText(configuration.GetAddressText()),
      m_Port(configuration.GetPort()),
      m_PeerLimit(SNetworkSettings::Get().m_HostPeerSlots),
      m_IncomingBandwidth(static_cast<int>(SNetworkSettings::Get().m_IncomingBandwidth)),
      m_OutgoingBandwidth(static_cast<int>(SNetworkSettings::Get().m_OutgoingBandwidth)),
      m_Configuration(configuration),
      m_OwnVersion(configuration.GetVersion())
{
    m_SessionName = configuration.GetSessionName();
    MakeEndpoint(configuration.GetBasicType(), configuration.GetAddress());
    Start(configuration.GetBasicType(), configuration.GetType());
}

CSession::CSession(const std::string& sessionName, int mode, const CVersion& ownVersion,
                   const FEndpointMaker& makeEndpoint)
    : m_Configuration("", "", 0, "Default Game", 0, 0, mode, 1, CVersion(), false), m_OwnVersion(ownVersion)
{
    // The maker runs before the name is set and before Start, so it must not rely on either. It
    // has to return an endpoint, since Start asks it at once whether it failed.
    m_Endpoint = makeEndpoint(*this);
    m_SessionName = sessionName;
    const int sessionType = mode == CSessionConfiguration::MODE_HOST          ? 3
                            : mode == CSessionConfiguration::MODE_CLIENT      ? 2
                            : mode == CSessionConfiguration::MODE_META_SERVER ? 4
                                                                              : 5;
    Start(mode, sessionType);
}

CSession::~CSession()
{
    // The endpoint refers back to this session, so it goes first, while the other members are
    // still alive.
    m_Endpoint.reset();
    auto& sessions = GetSessionsByName();
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

void CSession::MakeEndpoint(int mode, std::uint32_t addressWord)
{
    const auto port = static_cast<std::uint16_t>(m_Port);
    // A negative bandwidth becomes 0, which means no limit; cast as it is, -1 would be 4294967295.
    const auto incoming = static_cast<std::uint32_t>(std::max(0, m_IncomingBandwidth));
    const auto outgoing = static_cast<std::uint32_t>(std::max(0, m_OutgoingBandwidth));
    switch (mode)
    {
    case CSessionConfiguration::MODE_LOCAL: m_Endpoint = std::make_unique<CLocalEndpoint>(*this); return;
    case CSessionConfiguration::MODE_HOST:
        m_Endpoint =
            std::make_unique<CGameServer>(*this, m_AddressText, addressWord, port, m_PeerLimit, incoming, outgoing);
        return;
    case CSessionConfiguration::MODE_CLIENT:
        m_Endpoint = std::make_unique<CGameClient>(*this, m_AddressText, addressWord, port, incoming, outgoing);
        return;
    default: break;
    }
    // Modes above the lobby server's also get its endpoint. Only a lower mode that matched no case
    // above reaches the endpoint that does nothing.
    if (mode >= CSessionConfiguration::MODE_META_SERVER)
    {
        m_Endpoint = std::make_unique<CMetaServer>(*this, m_AddressText, port, META_SERVER_PEER_LIMIT);
        return;
    }
    LOG(LOG_CATEGORY_ERROR) << "Session mode " << mode << " names no endpoint: the session does nothing" << std::endl;
    m_Endpoint = std::make_unique<CUnavailableEndpoint>(*this);
}

// Runs after the endpoint was made, so it overwrites any of these fields that the endpoint's
// constructor set on the session. A failure in that constructor has to come through HasFailed.
void CSession::Start(int mode, int sessionType)
{
    m_Executing = false;
    m_NetworkTick = 0;
    m_SynchronisationData.reset();
    m_State = STATE_NOT_CONNECTED;
    m_Authority = mode == CSessionConfiguration::MODE_HOST || mode == CSessionConfiguration::MODE_LOCAL;
    m_SessionType = sessionType;
    // Every session begins as machine 1 and would number the next machine 2; a client gets its
    // real id later through SetMachineId. Only a host enters itself in the list of machines.
    m_MachineId = 1;
    m_NextMachineId = 2;
    m_HostLost = false;
    m_Mode = mode;
    if (mode == CSessionConfiguration::MODE_LOCAL)
        m_State = STATE_RUNNING;
    else if (mode == CSessionConfiguration::MODE_HOST)
    {
        m_State = STATE_RUNNING;
        m_MachineIds.push_back(m_MachineId);
    }
    // Tested after the mode's state was set, so that a host whose endpoint failed does not stay in
    // the running state. The next Update then raises EVENT_FAILED.
    if (m_Endpoint->HasFailed())
        m_State = STATE_FAILED;
    CIdRegistry& registry = CIdRegistry::GetInstance();
    // The registry is shared by the process: a later session must not reset ids that an earlier
    // one set up.
    if (!registry.IsInitialised())
        registry.SetMachineId(0, 0);
    GetSessionsByName().push_back(this);
}

// Names need not be unique; the session started first wins.
CSession* CSession::FindSession(const std::string& name)
{
    for (CSession* session : GetSessionsByName())
        if (session->m_SessionName == name)
            return session;
    return nullptr;
}

void CSession::SetBatchPreparer(CCommandBatchPreparer* preparer)
{
    s_BatchPreparer = preparer;
}

void CSession::SetBeforeCommand(FBeforeCommand hook)
{
    s_BeforeCommand = hook;
}

void CSession::SetRandomLog(bool on)
{
    s_RandomLog = on;
}

bool CSession::IsRandomLog()
{
    return s_RandomLog;
}

void CSession::PostCommand(std::unique_ptr<CCommand> command)
{
    // Counted before the move, which leaves the pointer empty. Commands with an asynchronous
    // target are left out of the count, and a null command is handed on uncounted.
    if (command && !command->IsTargetAsynchronous())
        ++m_PostedCommands;
    m_Endpoint->PostCommand(std::move(command));
}

bool CSession::CanPrepareCommands() const
{
    return m_Endpoint->CanPrepare();
}

// Changes nothing in the session: the count of posted commands rises only in PostPrepared.
SPreparedCommand CSession::PrepareCommand(CCommand& command) const
{
    return m_Endpoint->Prepare(command);
}

void CSession::PostPrepared(std::unique_ptr<CCommand> command, SPreparedCommand prepared)
{
    // Must count as PostCommand does, so that the total does not depend on which way a command was
    // posted.
    if (command && !command->IsTargetAsynchronous())
        ++m_PostedCommands;
    m_Endpoint->PostPrepared(std::move(command), std::move(prepared));
}

void CSession::TellExecuted(const CCommand& command) const
{
    if (m_ExecutedObserver)
        m_ExecutedObserver(command);
    TellListeners(command, &SCommandListener::m_Executed);
}

void CSession::TellRefused(const CCommand& command) const
{
    if (m_RefusedObserver)
        m_RefusedObserver(command);
    TellListeners(command, &SCommandListener::m_Refused);
}

// A listener may add another while it is told: the list is walked by index.
void CSession::TellListeners(const CCommand& command, FExecutedObserver SCommandListener::*member) const
{
    // The lock keeps a listener alive through its own call even if its owner lets go of it
    // meanwhile. A listener without the wanted callback is passed over.
    for (std::size_t i = 0; i < m_Listeners.size(); ++i)
        if (std::shared_ptr<SCommandListener> listener = m_Listeners[i].lock(); listener && (*listener).*member)
            ((*listener).*member)(command);
    // Expired entries go after the walk, as removing them during it would shift the indices and
    // skip a listener.
    std::erase_if(m_Listeners, [](const std::weak_ptr<SCommandListener>& listener) { return listener.expired(); });
}

void CSession::AddObserver(CSessionInfoObserver* observer)
{
    m_Observers.push_back(observer);
}

void CSession::RemoveObserver(CSessionInfoObserver* observer)
{
    // Takes out one registration: an observer added twice is still told once afterwards, and an
    // unknown one changes nothing.
    const auto it = std::find(m_Observers.begin(), m_Observers.end(), observer);
    if (it != m_Observers.end())
        m_Observers.erase(it);
}

void CSession::RaiseEvent(int event)
{
    // A copy: an observer may remove itself while it is told.
    const std::vector<CSessionInfoObserver*> observers = m_Observers;
    // An observer that another one removes during this event is still called from the copy, so it
    // must stay alive until the event is over.
    for (CSessionInfoObserver* observer : observers)
        observer->OnSessionChanged(event);
}

// The events go out before m_State changes, so an observer that asks still sees the old state, and
// a state it sets itself is overwritten at the end. Passing from hot join accepted to running
// raises EVENT_RUNNING at both steps.
void CSession::SetState(int state)
{
    if (state != m_State)
    {
        if (state == STATE_RUNNING || state == STATE_HOT_JOIN_ACCEPTED)
            RaiseEvent(EVENT_RUNNING);
        else if (state == STATE_SYNCH_DATA_RECEIVED)
            RaiseEvent(EVENT_SYNCH_DATA_RECEIVED);
        else if (state == STATE_HOT_JOIN_DECLINED)
            RaiseEvent(EVENT_HOT_JOIN_DECLINED);
    }
    // Outside the test for a change, so this event is raised even when the state is already
    // kicked.
    if (state == STATE_KICKED)
        RaiseEvent(EVENT_KICKED);
    m_State = state;
}

void CSession::SetMachineId(int machineId)
{
    m_MachineId = machineId;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Machine id " << machineId << " assigned" << std::endl;
}

void CSession::AddMachine(int machineId)
{
    m_MachineIds.push_back(machineId);
}

// Returns the first machine left, or 0 when none is. With machines 1, 2 and 3, removing 1 returns
// 2 and notes 1 as lost. An id that is not listed is not noted as lost.
int CSession::RemoveMachine(int machineId)
{
    const auto removed = std::count(m_MachineIds.begin(), m_MachineIds.end(), machineId);
    m_MachineIds.erase(std::remove(m_MachineIds.begin(), m_MachineIds.end(), machineId), m_MachineIds.end());
    m_LostMachines.insert(m_LostMachines.end(), static_cast<std::size_t>(removed), machineId);
    return m_MachineIds.empty() ? 0 : m_MachineIds.front();
}

std::vector<int> CSession::TakeLostMachines()
{
    std::vector<int> lost;
    // The swap empties the member, so each loss is handed out once.
    lost.swap(m_LostMachines);
    return lost;
}

void CSession::BanMachine(int machineId)
{
    const std::uint32_t address = m_Endpoint->GetMachineAddress(machineId);
    // All bits set stands for no known address; banning it would put a meaningless entry in the
    // list.
    if (address != 0xFFFFFFFFu)
        m_BannedAddresses.push_back(address);
}

bool CSession::IsBanned(std::uint32_t address) const
{
    return std::find(m_BannedAddresses.begin(), m_BannedAddresses.end(), address) != m_BannedAddresses.end();
}

void CSession::PostApplicationMessage(const CByteBuffer& payload)
{
    // Stored before the observers are told, so that they find the message when they look for it.
    m_ApplicationMessages.push_back(payload);
    const std::vector<CSessionInfoObserver*> observers = m_Observers;
    for (CSessionInfoObserver* observer : observers)
        observer->OnApplicationMessage();
}

void CSession::SendHotJoinAccepted(std::uint32_t address, std::uint16_t port)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Accepted hotjoin, sending message" << std::endl;
    const CByteBuffer message = EncodeControlMessage(MESSAGE_HOT_JOIN_ACCEPTED, 0);
    m_Endpoint->SendToPeer(message.GetData(), message.GetSize(), address, port);
}

std::vector<CSessionConfiguration> CSession::GetLocalGames()
{
    std::vector<CSessionConfiguration> games;
    // Each call also moves the endpoint's scan on, so the list fills over repeated calls. Games of
    // another type than the filter are left out.
    for (const CSessionConfiguration& game : m_Endpoint->UpdateLocalScan())
        if (game.GetType() == m_GameTypeFilter)
            games.push_back(game);
    return games;
}

int CSession::QueryServer(double timeoutFactor)
{
    return m_Endpoint->QueryServer(timeoutFactor);
}

// Keeps the newest identities up to the limit and forgets the oldest first, which also bounds the
// search in IsRecent. A double that comes after its identity was pushed out is no longer
// recognised.
void CSession::RecordIdentity(std::uint32_t identity)
{
    m_RecentIdentities.push_back(identity);
    while (static_cast<int>(m_RecentIdentities.size()) > RECENT_IDENTITY_LIMIT)
        m_RecentIdentities.pop_front();
}

bool CSession::IsRecent(std::uint32_t identity) const
{
    return std::find(m_RecentIdentities.begin(), m_RecentIdentities.end(), identity) != m_RecentIdentities.end();
}

void CSession::ReportHostLost()
{
    if (!m_HostLost)
        return;
    // Cleared before the events, so that an observer that calls Update does not report the same
    // loss again.
    m_HostLost = false;
    m_HostWasLost = true;
    RaiseEvent(EVENT_HOST_LOST);
    RaiseEvent(EVENT_HOST_LOST_FOLLOW_UP);
}

// Returns false for a refused or failed session, and raises the event again at each call in that
// state. In the other states it serves the endpoint, except after a declined hot join, and then
// runs what the state allows. A command may call this while it executes: the endpoint is still
// served, but no further command starts inside the running one.
bool CSession::Update()
{
    ReportHostLost();
    switch (m_State)
    {
    case STATE_REFUSED: RaiseEvent(EVENT_REFUSED); return false;
    case STATE_FAILED: RaiseEvent(EVENT_FAILED); return false;
    case STATE_RUNNING:
    case STATE_AWAITING_TICK:
    case STATE_HOT_JOIN_ACCEPTED:
    case STATE_HOT_JOINING:
        m_Endpoint->Update(false);
        if (m_Executing)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Update within execution. Skipping." << std::endl;
            return true;
        }
        ExecuteCommands();
        ExecuteEarlyList();
        return true;
    case STATE_HOLDING:
        m_Endpoint->Update(false);
        if (m_Executing)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Update within execution. Skipping." << std::endl;
            return true;
        }
        // While holding, the ordinary commands are set aside instead of run; those with an
        // asynchronous target and the early ones still run at once.
        SortHeldArrivals();
        ExecuteEarlyList();
        return true;
    case STATE_HOT_JOIN_DECLINED: return true;
    default:
        // This call may itself change the state. The test below reads m_State afresh, so early
        // commands can run in the same update that brought the synchronisation data.
        m_Endpoint->Update(false);
        if (m_Executing)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Update within execution. Skipping." << std::endl;
        else if (m_State == STATE_SYNCH_DATA_RECEIVED)
            ExecuteEarlyCommands();
        return true;
    }
}

// Runs the commands that the endpoint has put in order. The batch is moved out first, so that new
// arrivals do not disturb the walk and the preparer sees all of it before the first command runs.
void CSession::ExecuteCommands()
{
    m_ExecutionVector.clear();
    CCommandList& commands = m_Endpoint->GetCommands();
    for (auto& command : commands)
        m_ExecutionVector.push_back(std::move(command));
    commands.clear();
    // Read once, so that a whole batch goes through the same preparer even if a command sets
    // another.
    CCommandBatchPreparer* const preparer = s_BatchPreparer;
    if (preparer != nullptr)
        preparer->Prepare(m_ExecutionVector);
    for (std::size_t index = 0; index < m_ExecutionVector.size(); ++index)
    {
        CCommand* const command = m_ExecutionVector[index].get();
        // Checked right before its turn and not for the batch up front, because a command run
        // earlier in the batch can make a later one invalid. A refused command is neither recorded
        // nor kept for joining machines.
        if (!command->IsValid())
        {
            if (s_RandomLog)
                LOG(LOG_CATEGORY_RANDOM) << "Atempted to execute invalid order with token " << TypeKeyword(*command)
                                         << std::endl;
            TellRefused(*command);
            continue;
        }
        RunBeforeCommand();
        // While this is set, a nested Update returns before it reaches ExecuteCommands, which
        // would clear the vector being walked here.
        m_Executing = true;
        if (s_RandomLog)
            LOG(LOG_CATEGORY_RANDOM) << "Executing command " << TypeKeyword(*command) << " "
                                     << command->GetIdentity() << std::endl;
        command->Execute();
        m_Executing = false;
        // Lets ExecuteEarlyList recognise a second copy of this command that arrives by the early
        // way.
        RecordIdentity(command->GetIdentity());
        // A clone, because the original is destroyed with the batch. The list holds what
        // Synchronise replays.
        if (command->IsKeptForSynch())
            m_SynchList.push_back(command->Clone(m_SessionName));
        TellExecuted(*command);
        if (preparer != nullptr)
            preparer->Executed(m_ExecutionVector, index);
    }
    if (preparer != nullptr)
        preparer->Finish();
    // The endpoint's list is not cleared here: it was emptied above, and what
    // it holds now arrived during execution (a command that ran an update)
    // and runs at the next update.
    m_ExecutionVector.clear();
}

// The way for single commands outside the ordered batch. Unlike ExecuteCommands it keeps
// m_Executing set through the check and while observers are told, and it neither records the
// identity nor keeps the command: callers that need this do it on a true result.
bool CSession::ExecuteIfValid(CCommand& command)
{
    m_Executing = true;
    const bool valid = command.IsValid();
    if (valid)
    {
        RunBeforeCommand();
        command.Execute();
        TellExecuted(command);
    }
    else
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Atempted to execute invalid order with stamp " << command.GetTickStamp()
                                         << std::endl;
        TellRefused(command);
    }
    m_Executing = false;
    return valid;
}

void CSession::ExecuteEarlyList()
{
    CCommandList early;
    // Swapped out, so that early commands arriving during the run wait for the next call instead
    // of changing the list being walked.
    early.swap(m_Endpoint->GetEarlyCommands());
    for (auto& command : early)
    {
        // Identity 0 is not compared, so commands that carry it are not taken for doubles of each
        // other.
        if (command->GetIdentity() != 0 && IsRecent(command->GetIdentity()))
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Command double! Skipping." << std::endl;
            continue;
        }
        // A refused command is not recorded, so a later copy of it gets another check.
        if (ExecuteIfValid(*command))
            RecordIdentity(command->GetIdentity());
    }
}

void CSession::ExecuteEarlyCommands()
{
    ReportHostLost();
    ExecuteEarlyList();
}

// Rebuilds the game on a joining machine by replay: first the early commands, then the kept ones
// from the synchronisation data, then those that arrived during the join, and last whatever the
// endpoint has ready. This order matters, because later commands may need objects that earlier
// ones made.
void CSession::Synchronise()
{
    // A replay started from inside a command would run other commands in the middle of it.
    if (m_Executing)
        return;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "REQUESTING SYNCH" << std::endl;
    if (m_State != STATE_SYNCH_DATA_RECEIVED)
        return;
    // A game with no kept commands still has the commands that arrived while
    // this machine joined: they run below like those of any other game.
    if (!m_SynchronisationData)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connected with previously empty gamestate" << std::endl;
    else if (!ReadKeptCommandList(*m_SynchronisationData, m_SessionName, m_SynchList))
        LOG(LOG_CATEGORY_ERROR) << "The game state received could not be read" << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Executing " << m_SynchList.size() << " commands." << std::endl;
    // The state is still the one for received data, so this serves the endpoint and runs the early
    // commands, but not the ordered ones.
    Update();

    // Indexed, not iterated: the updates below may append to the list. Every
    // replayed command is checked first, as on the host: a kept command whose
    // objects this machine lacks must not run.
    for (std::size_t i = 0; i < m_SynchList.size(); ++i)
    {
        ExecuteIfValid(*m_SynchList[i]);
        // A long replay has to keep serving the endpoint. The index starts at 0, so the first
        // update comes after a full interval of commands.
        if ((i + 1) % SYNCHRONISE_UPDATE_INTERVAL == 0)
            Update();
    }

    CCommandList pending;
    pending.swap(m_Endpoint->GetPendingCommands());
    for (auto& command : pending)
    {
        // Refers to the command itself and not to its place in a list, so it stays good after the
        // pointer moves into m_SynchList and when that list grows.
        CCommand& executed = *command;
        m_SynchList.push_back(std::move(command));
        ExecuteIfValid(executed);
    }

    if (m_State != STATE_RUNNING)
        SetState(STATE_RUNNING);
    // Now that the state is running, this update also executes the ordered commands, which the
    // updates during the replay left waiting.
    Update();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "REQUESTING SYNCHED" << std::endl;
}

// The other way to join: the kept commands are read into the list but not run, because the game
// itself comes from the host. Ordinary commands then collect until EndHold.
void CSession::SynchroniseHolding()
{
    if (m_Executing || m_State != STATE_SYNCH_DATA_RECEIVED)
        return;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Synchronising to receive the game" << std::endl;
    // What arrived while this machine joined ran on the host before it
    // serves this machine: the game it sends holds all of it.
    std::erase_if(m_SynchList, [](const std::unique_ptr<CCommand>& command) { return !command->IsKeptForSynch(); });
    if (m_SynchronisationData && !ReadKeptCommandList(*m_SynchronisationData, m_SessionName, m_SynchList))
        LOG(LOG_CATEGORY_ERROR) << "The game state received could not be read" << std::endl;
    // Running these after the game was received would apply them twice.
    m_Endpoint->GetPendingCommands().clear();
    // No event belongs to this state; observers hear EVENT_RUNNING when EndHold leaves it.
    SetState(STATE_HOLDING);
    ExecuteEarlyList();
}

void CSession::SortHeldArrivals()
{
    CCommandList arrived;
    arrived.swap(m_Endpoint->GetCommands());
    for (auto& command : arrived)
    {
        if (!command->IsTargetAsynchronous())
        {
            // Held in the order of arrival, the order in which EndHold hands them back.
            m_HeldCommands.push_back(std::move(command));
            continue;
        }
        if (ExecuteIfValid(*command))
            RecordIdentity(command->GetIdentity());
    }
}

void CSession::DropHeldCommands()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Dropping " << m_HeldCommands.size() << " commands the game holds"
                                     << std::endl;
    // The state stays as it is, so commands that arrive after this are held as before.
    m_HeldCommands.clear();
}

void CSession::EndHold()
{
    if (m_State != STATE_HOLDING)
        return;
    CCommandList& commands = m_Endpoint->GetCommands();
    // What is still in the endpoint's list arrived last, so it goes behind the held commands. With
    // A and B held and C just arrived, the swap leaves A, B, C in the endpoint's list and nothing
    // held.
    for (auto& command : commands)
        m_HeldCommands.push_back(std::move(command));
    commands.clear();
    commands.swap(m_HeldCommands);
    // Nothing runs here: the next Update finds the running state and executes the list in order.
    SetState(STATE_RUNNING);
}
