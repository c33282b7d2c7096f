// The defaults of the endpoint operations.

#include "net/session_endpoint.h"

#include "net/net_message.h"
#include "net/session.h"

// Gives the endpoint operations their behaviour without a transport: connecting fails, sends drop
// their bytes, scans find nothing and machine lookups return all-ones values. The working parts
// route commands: PostToEach and PostPrepared end in the derived class's PostCommand, and
// CopyWaitingCommands clones what m_CommandsToExecute holds. SendGameState builds its message here
// but sends it through the virtual SendMessage, so an endpoint that overrides only the latter also
// sends the game state.
CSessionEndpoint::CSessionEndpoint(CSession& session) : m_Session(session)
{
}

CSessionEndpoint::~CSessionEndpoint() = default;

bool CSessionEndpoint::Connect(bool, int)
{
    return false;
}

void CSessionEndpoint::Disconnect(int)
{
}

void CSessionEndpoint::SendToPeer(const std::uint8_t*, std::size_t, std::uint32_t, std::uint16_t)
{
}

int CSessionEndpoint::SendMessage(const std::uint8_t*, std::size_t, int, bool)
{
    return -1;
}

SPreparedCommand CSessionEndpoint::Prepare(CCommand&) const
{
    return SPreparedCommand();
}

void CSessionEndpoint::PostPrepared(std::unique_ptr<CCommand> command, SPreparedCommand)
{
    // Whatever was prepared is dropped; the command goes through the full posting path.
    PostCommand(std::move(command));
}

void CSessionEndpoint::PostToEach(std::unique_ptr<CCommand> command, const std::vector<STarget>& targets)
{
    if (!command)
        return;
    // The command is written once and read back for each target, so each post owns a separate
    // object with its own address. A copy that cannot be read is skipped and the remaining targets
    // are still served.
    const CByteBuffer packet = WriteCommandPacket(*command);
    for (const STarget& target : targets)
        if (std::unique_ptr<CCommand> copy = ReadCommandPacket(packet.GetData(), packet.GetSize(),
                                                               m_Session.GetSessionName()))
        {
            copy->SetTargetAddress(target.m_Address);
            copy->SetTargetPort(target.m_Port);
            PostCommand(std::move(copy));
        }
}

CCommandList& CSessionEndpoint::GetCommands()
{
    return m_CommandsToExecute;
}

std::vector<CSessionConfiguration> CSessionEndpoint::GetLocalGames()
{
    return {};
}

void CSessionEndpoint::StartLocalScan()
{
}

void CSessionEndpoint::StopLocalScan()
{
}

const std::vector<CSessionConfiguration>& CSessionEndpoint::UpdateLocalScan()
{
    return m_FoundGames;
}

bool CSessionEndpoint::IsScanning() const
{
    return false;
}

void CSessionEndpoint::ClearCommands()
{
    m_CommandsToExecute.clear();
}

void CSessionEndpoint::CopyWaitingCommands(CCommandList& commands)
{
    // Clones are appended behind whatever the given list already holds, and the queue itself keeps
    // its commands.
    for (const auto& command : m_CommandsToExecute)
        commands.push_back(command->Clone(command->GetSourceName()));
}

void CSessionEndpoint::KickMachine(int)
{
}

std::uint32_t CSessionEndpoint::GetMachineAddress(int) const
{
    return 0xFFFFFFFFu;
}

std::uint16_t CSessionEndpoint::GetMachinePort(int) const
{
    return 0xFFFF;
}

bool CSessionEndpoint::AllCommandsSent(int) const
{
    return true;
}

std::uint32_t CSessionEndpoint::GetLocalAddress() const
{
    return 0;
}

int CSessionEndpoint::SendGameState(int peerIndex)
{
    const CByteBuffer message = MakeGameStateMessage(m_Session.GetSynchList());
    return SendMessage(message.GetData(), message.GetSize(), peerIndex, true);
}
