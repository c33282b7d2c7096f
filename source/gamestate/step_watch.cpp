// The hourly state hashes of this machine and of the keeper of time.

#include "gamestate/step_watch.h"

#include <algorithm>

CStepWatch::CStepWatch() : m_Own(KEPT_HOURS), m_Keepers(KEPT_HOURS)
{
}

std::size_t CStepWatch::SlotOf(std::int32_t hour)
{
    // Hours are counted from far below 0 in no game, but the remainder is
    // taken of the unsigned word all the same.
    return static_cast<std::uint32_t>(hour) % static_cast<std::uint32_t>(KEPT_HOURS);
}

std::optional<std::uint64_t> CStepWatch::Find(const std::vector<SSlot>& slots, std::int32_t hour)
{
    const SSlot& slot = slots[SlotOf(hour)];
    if (!slot.m_Known || slot.m_Hour != hour)
        return std::nullopt;
    return slot.m_Hash;
}

void CStepWatch::Store(std::vector<SSlot>& slots, const SHourHash& hash)
{
    slots[SlotOf(hash.m_Hour)] = SSlot{true, hash.m_Hour, hash.m_Hash};
}

void CStepWatch::Compare(int machineId, const SHourHash& hash, std::uint64_t keepers, std::vector<SDesync>& found)
{
    if (hash.m_Hash != keepers)
        found.push_back(SDesync{machineId, hash.m_Hour, hash.m_Hash, keepers});
}

void CStepWatch::RecordOwn(const SHourHash& hash)
{
    Store(m_Own, hash);
    m_LatestOwn = hash;
}

void CStepWatch::RecordKeepers(const SHourHash& hash, std::vector<SDesync>& found)
{
    Store(m_Keepers, hash);
    if (!m_LatestKeepers || hash.m_Hour > *m_LatestKeepers)
        m_LatestKeepers = hash.m_Hour;
    // In the order they came; a ping too old for the keeper's ever to come
    // is forgotten.
    std::erase_if(m_WaitingPings, [&](const SWaitingPing& ping) {
        if (ping.m_Hash.m_Hour == hash.m_Hour)
        {
            Compare(ping.m_MachineId, ping.m_Hash, hash.m_Hash, found);
            return true;
        }
        return static_cast<std::int64_t>(ping.m_Hash.m_Hour) <= std::int64_t{*m_LatestKeepers} - KEPT_HOURS;
    });
}

std::optional<std::uint64_t> CStepWatch::FindOwn(std::int32_t hour) const
{
    return Find(m_Own, hour);
}

std::optional<std::uint64_t> CStepWatch::FindKeepers(std::int32_t hour) const
{
    return Find(m_Keepers, hour);
}

void CStepWatch::TakePingHash(int machineId, const SHourHash& hash, std::vector<SDesync>& found)
{
    if (const std::optional<std::uint64_t> keepers = FindKeepers(hash.m_Hour))
        return Compare(machineId, hash, *keepers, found);
    // The keeper's hash of an hour this machine has passed without it never
    // comes: only hours still to come are waited for.
    if (m_LatestKeepers && hash.m_Hour <= *m_LatestKeepers)
        return;
    if (m_WaitingPings.size() >= static_cast<std::size_t>(KEPT_HOURS))
        m_WaitingPings.erase(m_WaitingPings.begin());
    m_WaitingPings.push_back(SWaitingPing{machineId, hash});
}

bool CStepWatch::AddDesync(const SDesync& desync)
{
    if (std::ranges::any_of(m_Desyncs, [&](const SDesync& seen) { return seen.m_MachineId == desync.m_MachineId; }))
        return false;
    m_Desyncs.push_back(desync);
    return true;
}

bool CStepWatch::TakeDumpSlot(int machineId)
{
    if (m_DumpCount >= DUMP_LIMIT || !m_Dumped.insert(machineId).second)
        return false;
    ++m_DumpCount;
    return true;
}

void CStepWatch::Clear()
{
    std::fill(m_Own.begin(), m_Own.end(), SSlot());
    std::fill(m_Keepers.begin(), m_Keepers.end(), SSlot());
    m_LatestOwn.reset();
    m_LatestKeepers.reset();
    m_WaitingPings.clear();
    m_OutOfStep = false;
}
