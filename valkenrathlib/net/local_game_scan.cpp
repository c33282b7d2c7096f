// The local network scan: the probe table, the blocking pass and the
// incremental scan.

#include "net/local_game_scan.h"

#include "net/net_message.h"
#include "net/net_transport.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "platform/log.h"

#include <algorithm>
#include <arpa/inet.h>

namespace
{
// The message values a host sends in answer to a game-info request.
bool LocalGameScanReadAnswer(const CByteBuffer& packet, SControlMessage& message)
{
    // False does not mean a broken packet: both scans go on to treat a control-channel packet that
    // fails here as the host's game text. The size is checked before decoding, so a text shorter
    // than a header is never decoded.
    return packet.GetSize() >= CONTROL_HEADER_SIZE &&
           DecodeControlMessage(packet.GetData(), packet.GetSize(), message) &&
           (message.m_Type == MESSAGE_GAME_TYPE || message.m_Type == MESSAGE_GAME_STATUS);
}

// Only these two values may be stored in an entry's m_State as a status. A reported 3 would read
// as LISTED and a reported 0 as CONNECTED, so HandleEvent filters through this first.
bool LocalGameScanIsListable(int status)
{
    return status == 1 || status == 2;
}
} // namespace

CLocalGameScan::CLocalGameScan(const CSession& session, CNetTransport* transport, std::uint16_t port)
    : m_Session(session), m_Transport(transport), m_Port(port)
{
}

// Both ends are included and cut to 0 to 255: first -5 and last 3 give the four entries 0 to 3.
// When first lies above last the table is empty and the scan probes nothing.
std::vector<SProbeEntry> CLocalGameScan::MakeProbeTable(std::uint32_t localAddress, int first, int last)
{
    // Masked in host byte order, so that the low byte is the host number. Each entry's address is
    // turned back into network order, the form that Connect and every later comparison use.
    const std::uint32_t network = ntohl(localAddress) & 0xFFFFFF00u;
    std::string text = FormatNetAddress(localAddress);
    // Keeps the dot, so that the host number can simply be appended. Without any dot, rfind gives
    // npos, the sum wraps to 0 and the prefix is empty.
    const std::string prefix = text.substr(0, text.rfind('.') + 1);
    std::vector<SProbeEntry> table;
    for (int i = std::max(first, 0); i <= std::min(last, 255); ++i)
    {
        SProbeEntry entry;
        entry.m_Address = htonl(network | static_cast<std::uint32_t>(i));
        entry.m_Text = prefix + std::to_string(i);
        table.push_back(entry);
    }
    return table;
}

// Has an upper end of its own, because the blocking pass waits on the transport at least once for
// every address in the table.
std::vector<SProbeEntry> CLocalGameScan::MakeBlockingProbeTable()
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    return MakeProbeTable(FindLocalNetAddress(), settings.m_ScanFirstAddress, settings.m_ScanLastBlockingAddress);
}

std::vector<SProbeEntry> CLocalGameScan::MakeIncrementalProbeTable()
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    return MakeProbeTable(FindLocalNetAddress(), settings.m_ScanFirstAddress, settings.m_ScanLastAddress);
}

// The limit counts raw bytes before the filter runs, so the result can be shorter than the limit.
// Only the escape byte itself goes, not what follows it: A, 0xA7, c, B becomes AcB.
std::string CLocalGameScan::CleanGameText(const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t limit = SNetworkSettings::Get().m_MaxGameTextBytes;
    const std::uint8_t* end = std::find(bytes, bytes + size, std::uint8_t{0});
    end = bytes + std::min(static_cast<std::size_t>(end - bytes), limit);
    std::string text;
    for (const std::uint8_t* byte = bytes; byte != end; ++byte)
    {
        // Colour and icon escapes, and control bytes.
        if (*byte < 0x20 || *byte == 0x7F || *byte == 0xA7 || *byte == 0xA3)
            continue;
        text.push_back(static_cast<char>(*byte));
    }
    return text;
}

// The pointer leads into the table and dies when the table is replaced, as Start does. Null when
// the address is not in the table.
SProbeEntry* CLocalGameScan::FindEntry(std::vector<SProbeEntry>& table, std::uint32_t address)
{
    const auto found = std::find_if(table.begin(), table.end(),
                                    [address](const SProbeEntry& entry) { return entry.m_Address == address; });
    return found == table.end() ? nullptr : &*found;
}

// The answers carry no version, so the game gets a default one. The address word stored here is
// what IsListed and ForgetPeer later match on.
CSessionConfiguration CLocalGameScan::MakeFoundGame(const SProbeEntry& entry, const std::string& text, int type,
                                                    int status) const
{
    return CSessionConfiguration(m_Session.GetSessionName(), entry.m_Text, m_Port, text, entry.m_Address, type,
                                 CSessionConfiguration::MODE_CLIENT, status, CVersion(), false);
}

// Works on a table, peer map and result of its own and leaves the incremental scan's members
// alone. Both share the transport, though: events of peers this pass did not open are taken from
// it and dropped.
std::vector<CSessionConfiguration> CLocalGameScan::ScanAll()
{
    std::vector<CSessionConfiguration> result;
    if (!m_Transport)
        return result;
    const SNetworkSettings& settings = SNetworkSettings::Get();
    std::vector<SProbeEntry> table = MakeBlockingProbeTable();
    std::unordered_map<int, std::uint32_t> probes;
    SNetEvent event;
    for (const SProbeEntry& entry : table)
    {
        // A negative peer means that no connection could be begun; the address is then left out of
        // this pass.
        const int peer = m_Transport->Connect(entry.m_Address, m_Port);
        if (peer >= 0)
            probes[peer] = entry.m_Address;
        // Answers of hosts probed earlier are handled between two connects. The loop ends at the
        // first call that brings no event.
        while (m_Transport->Service(settings.m_ScanServiceWaitMs, event) > 0)
            HandleBlockingEvent(event, probes, table, result);
    }
    // The last hosts' answers are still on their way.
    const CClock::time_point drainEnd = CClock::now() + std::chrono::milliseconds(settings.m_ScanDrainMs);
    // The wait is at least 1 here: with a setting of 0 the loop would spin without pause until the
    // deadline.
    while (CClock::now() < drainEnd)
        if (m_Transport->Service(std::max(settings.m_ScanServiceWaitMs, 1), event) > 0)
            HandleBlockingEvent(event, probes, table, result);
    DropPeers(probes);
    return result;
}

void CLocalGameScan::HandleBlockingEvent(const SNetEvent& event, std::unordered_map<int, std::uint32_t>& probes,
                                         std::vector<SProbeEntry>& table, std::vector<CSessionConfiguration>& result)
{
    const auto probe = probes.find(event.m_Peer);
    if (probe == probes.end())
        return;
    SProbeEntry* entry = FindEntry(table, probe->second);
    if (entry == nullptr)
        return;
    if (event.m_Kind == SNetEvent::CONNECT)
    {
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Found server..." << std::endl;
        const CByteBuffer request = EncodeControlMessage(MESSAGE_GAME_INFO_REQUEST, 0);
        m_Transport->Send(event.m_Peer, CONTROL_CHANNEL, request.GetData(), request.GetSize());
        // Only the first step up is made here, so a repeated connect cannot turn a LISTED entry
        // back and list its game twice.
        if (entry->m_State == SProbeEntry::NOT_ANSWERING)
            entry->m_State = SProbeEntry::CONNECTED;
        return;
    }
    if (event.m_Kind == SNetEvent::DISCONNECT)
    {
        // Only the peer is forgotten. A game already in the result stays there, unlike in the
        // incremental scan, where ForgetPeer removes it.
        probes.erase(probe);
        return;
    }
    if (event.m_Kind != SNetEvent::RECEIVE || event.m_Channel != CONTROL_CHANNEL ||
        entry->m_State == SProbeEntry::LISTED)
        return;
    SControlMessage message;
    // Type and status are kept apart in the entry, so they may come in either order, but both must
    // come before the text. A status of 1 followed by the text alone lists the game with type 0.
    if (LocalGameScanReadAnswer(event.m_Packet, message))
    {
        LOG(LOG_CATEGORY_KERNEL_FINE) << (message.m_Type == MESSAGE_GAME_TYPE ? "Got gametype..." : "Got gamestatus...")
                                      << std::endl;
        (message.m_Type == MESSAGE_GAME_TYPE ? entry->m_Type : entry->m_Status) = message.m_Value;
        return;
    }
    // A text that comes before any status is dropped and not kept for later.
    if (entry->m_Status == 0)
        return;
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Added game..." << std::endl;
    result.push_back(MakeFoundGame(*entry, CleanGameText(event.m_Packet.GetData(), event.m_Packet.GetSize()),
                                   entry->m_Type, entry->m_Status));
    entry->m_State = SProbeEntry::LISTED;
}

// Old peers are dropped first, so that no event of an earlier scan is matched against the new
// table. Setting the probe time makes Retry count its pause from here even if no probe follows.
void CLocalGameScan::Start()
{
    DropPeers(m_ProbePeers);
    m_FoundGames.clear();
    m_ProbeTable = MakeIncrementalProbeTable();
    m_ProbeIndex = 0;
    m_Scanning = true;
    m_LastProbe = CClock::now();
}

// The reference is to the member list, so later steps change it and Start empties it. After Stop
// it still gives the games found last.
const std::vector<CSessionConfiguration>& CLocalGameScan::Step()
{
    if (!m_Scanning || !m_Transport)
        return m_FoundGames;
    // A step either probes or checks for a retry. When Retry rewinds the index, the first new
    // probe goes out in the next step.
    if (m_ProbeIndex >= m_ProbeTable.size())
        Retry();
    else
        ProbeNext();
    // A game type counts only with a text that arrives in the same step.
    int callType = 0;
    SNetEvent event;
    while (m_Transport->Service(SNetworkSettings::Get().m_ScanServiceWaitMs, event) > 0)
    {
        SControlMessage message;
        // Type answers of probed peers end here, so an answer that HandleEvent reads from such a
        // peer is always a status.
        if (event.m_Kind == SNetEvent::RECEIVE && m_ProbePeers.count(event.m_Peer) != 0 &&
            event.m_Channel == CONTROL_CHANNEL && LocalGameScanReadAnswer(event.m_Packet, message) &&
            message.m_Type == MESSAGE_GAME_TYPE)
        {
            LOG(LOG_CATEGORY_KERNEL_FINE) << "Got gametype..." << std::endl;
            callType = message.m_Value;
            continue;
        }
        HandleEvent(event, callType);
    }
    return m_FoundGames;
}

void CLocalGameScan::ProbeNext()
{
    // The index moves on before the state is looked at, so a host that is already known uses up a
    // step without a probe.
    const SProbeEntry& entry = m_ProbeTable[m_ProbeIndex++];
    if (entry.m_State >= 0)
        return;
    const int peer = m_Transport->Connect(entry.m_Address, m_Port);
    if (peer >= 0)
        m_ProbePeers[peer] = entry.m_Address;
    // Set even when Connect failed, but not for a skipped entry: the retry pause runs from the
    // last real attempt.
    m_LastProbe = CClock::now();
}

void CLocalGameScan::Retry()
{
    const double seconds = std::chrono::duration<double>(CClock::now() - m_LastProbe).count();
    if (seconds <= SNetworkSettings::Get().m_ScanRetrySeconds)
        return;
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Local games: Retry..." << std::endl;
    // Peers that never connected make way for fresh probes of the same addresses. Connected ones
    // stay, as ProbeNext skips their entries.
    for (auto probe = m_ProbePeers.begin(); probe != m_ProbePeers.end();)
    {
        if (m_Transport->IsPeerConnected(probe->first))
        {
            ++probe;
            continue;
        }
        m_Transport->DisconnectPeer(probe->first);
        m_Transport->ResetPeer(probe->first);
        probe = m_ProbePeers.erase(probe);
    }
    m_ProbeIndex = 0;
}

void CLocalGameScan::HandleEvent(const SNetEvent& event, int callType)
{
    const auto probe = m_ProbePeers.find(event.m_Peer);
    if (probe == m_ProbePeers.end())
        return;
    SProbeEntry* entry = FindEntry(m_ProbeTable, probe->second);
    if (entry == nullptr)
        return;
    if (event.m_Kind == SNetEvent::CONNECT)
    {
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Local games: Found server..." << std::endl;
        const CByteBuffer request = EncodeControlMessage(MESSAGE_GAME_INFO_REQUEST, 0);
        m_Transport->Send(event.m_Peer, CONTROL_CHANNEL, request.GetData(), request.GetSize());
        if (entry->m_State == SProbeEntry::NOT_ANSWERING)
            entry->m_State = SProbeEntry::CONNECTED;
        return;
    }
    if (event.m_Kind == SNetEvent::DISCONNECT)
        return ForgetPeer(event.m_Peer);
    if (event.m_Kind != SNetEvent::RECEIVE || event.m_Channel != CONTROL_CHANNEL)
        return;
    SControlMessage message;
    if (LocalGameScanReadAnswer(event.m_Packet, message))
    {
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Got gamestatus..." << std::endl;
        // A status of 2 becomes state 2 and lets the next text list the game; a status of 5 gives
        // CONNECTED, and the text is ignored until a listable status follows. Once LISTED, later
        // statuses change nothing.
        if (entry->m_State != SProbeEntry::LISTED)
            entry->m_State = LocalGameScanIsListable(message.m_Value) ? message.m_Value : SProbeEntry::CONNECTED;
        return;
    }
    if (!LocalGameScanIsListable(entry->m_State) || IsListed(entry->m_Address))
        return;
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Added game..." << std::endl;
    const std::string text = CleanGameText(event.m_Packet.GetData(), event.m_Packet.GetSize());
    // The state still holds the reported status here, so the game must be made before the state
    // becomes LISTED. The type is 0 when none came earlier in this step.
    m_FoundGames.push_back(MakeFoundGame(*entry, text, callType, entry->m_State));
    entry->m_State = SProbeEntry::LISTED;
}

bool CLocalGameScan::IsListed(std::uint32_t address) const
{
    return std::any_of(m_FoundGames.begin(), m_FoundGames.end(),
                       [address](const CSessionConfiguration& game) { return game.GetAddress() == address; });
}

void CLocalGameScan::ForgetPeer(int peer)
{
    const auto probe = m_ProbePeers.find(peer);
    if (probe == m_ProbePeers.end())
        return;
    // Copied out because erasing the peer invalidates the iterator.
    const std::uint32_t address = probe->second;
    m_ProbePeers.erase(probe);
    // The address may be probed again by a newer peer that still holds it.
    for (const auto& [other, otherAddress] : m_ProbePeers)
        if (otherAddress == address)
            return;
    m_FoundGames.erase(std::remove_if(m_FoundGames.begin(), m_FoundGames.end(),
                                      [address](const CSessionConfiguration& game) {
                                          return game.GetAddress() == address;
                                      }),
                       m_FoundGames.end());
    // Back at -1 the entry passes ProbeNext's check again, in this pass if the index has not
    // reached it yet, otherwise after the next retry.
    if (SProbeEntry* entry = FindEntry(m_ProbeTable, address))
        entry->m_State = SProbeEntry::NOT_ANSWERING;
}

// The found games and the table stay readable; only Start replaces them.
void CLocalGameScan::Stop()
{
    m_Scanning = false;
    DropPeers(m_ProbePeers);
}

void CLocalGameScan::DropPeers(std::unordered_map<int, std::uint32_t>& probes)
{
    if (!m_Transport)
        return;
    for (const auto& [peer, address] : probes)
    {
        m_Transport->DisconnectPeer(peer);
        m_Transport->ResetPeer(peer);
    }
    probes.clear();
    // Sends the disconnects out now, since after Stop no further step services the transport for
    // this scan.
    m_Transport->Flush();
}
