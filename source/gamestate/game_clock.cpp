// The game clock: the real seconds of the frames turned into hourly tick
// commands on the machine that keeps time, the tick that every machine runs,
// the check that the machines are still in step and the removal of queued
// units.

#include "gamestate/game_state.h"
#include "gamestate/phase_times.h"

#include "commands/clock_commands.h"
#include "country/country.h"
#include "gamestate/background_hour_hash.h"
#include "gamestate/chunked_pass.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "gamestate/strat_warfare_statistics.h"
#include "map/province.h"
#include "map/search_inputs.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/game_state_access.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_graphics.h"
#include "units/unit_kinds.h"
#include "vfs/byte_buffer.h"
#include "vfs/stream.h"
#include "vfs/virtual_file_system.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// A unit's intelligence level takes a few nanoseconds: a world of fewer
// units than this sets them all on the calling thread.
constexpr std::size_t UNIT_INTEL_LEAST_UNITS = 4096;

int s_ThreadSetting = 0;
std::unique_ptr<tbb::global_control> s_ThreadControl;

void Post(std::unique_ptr<CCommand> command)
{
    if (CSession* session = GetGameSession())
        session->PostCommand(std::move(command));
}

// The lists compare the state at the start of the previous hour's update.
// This machine has drawn since then, for that hour and the commands after
// it, and the keeper of time drew as many if only the generator went astray.
// So the generator goes on from the keeper's compared state advanced by the
// local draws since: where the keeper stands now. Taking the compared state
// itself would leave this machine an hour's draws behind, differing at every
// tick. A sum past the largest count stays at the compared state.
std::int32_t KeepersCountNow(std::int32_t received, std::int32_t localCompared)
{
    // The count wraps like the 32-bit word it is saved as.
    const std::uint32_t since =
        static_cast<std::uint32_t>(GetRandomCount()) - static_cast<std::uint32_t>(localCompared);
    const std::int64_t now = std::int64_t{received} + since;
    return now <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(now) : received;
}
// Into the write folder, through a temporary file; without one (a tool that
// mounted none) only logged.
void WriteDumpFile(const std::string& path, const CByteBuffer& save)
{
    if (!CVirtualFileSystem::IsInitialised() || CVirtualFileSystem::GetWriteFolder().empty())
    {
        LOG(LOG_CATEGORY_ERROR) << "No write folder for the desync dump " << path << std::endl;
        return;
    }
    try
    {
        CVirtualFileSystem::MakeDirectories(path);
        CWriter writer(path);
        writer.GetSink()->Write(save.GetData(), save.GetSize());
        if (!writer.Close())
            LOG(LOG_CATEGORY_ERROR) << "Cannot write the desync dump " << path << std::endl;
    }
    catch (const CException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot write the desync dump " << path << ": " << exception.GetText() << std::endl;
    }
}
} // namespace

void CGameState::SetThreadSetting(int threads)
{
    s_ThreadSetting = std::max(threads, 0);
    s_ThreadControl.reset();
    if (s_ThreadSetting > 0)
        s_ThreadControl = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                                static_cast<std::size_t>(s_ThreadSetting));
}

int CGameState::GetThreadSetting()
{
    return s_ThreadSetting;
}

bool CGameState::HasWorkerThreads()
{
    return s_ThreadSetting != 1 && tbb::this_task_arena::max_concurrency() > 1;
}

unsigned CGameState::GetPassGrain(unsigned count, unsigned parts)
{
    if (s_ThreadSetting == 1)
        return std::max(count, 1u);
    return std::max(count / std::max(parts, 1u), 1u);
}

void CGameState::AdvanceClock(float seconds)
{
    m_ClockAccumulator = static_cast<float>(static_cast<double>(m_ClockAccumulator) + static_cast<double>(seconds));
    if (m_InTick)
        return;
    const double threshold = SECONDS_PER_HOUR[static_cast<std::size_t>(std::clamp(m_Speed, SLOWEST_SPEED, FASTEST_SPEED))];
    if (static_cast<double>(m_ClockAccumulator) < threshold)
        return;
    CSession* session = GetGameSession();
    if (session == nullptr || !session->HasAuthority())
        return;
    // One tick per frame: the surplus goes with the reset.
    m_ClockAccumulator = 0.0f;
    SettleHourHash();
    session->PostCommand(std::make_unique<CHourlyTickCommand>(m_Checksums, m_StepWatch.GetLatestOwn()));
}

void CGameState::HourlyTick(const std::vector<int>& checksums)
{
    SettleHourHash();
    const CGamePhaseScope phase(EGamePhase::OTHER);
    // The hour changes everything a path search may read.
    CSearchInputs::CloseWatch();
    m_InTick = true;
    const SCalendarDate before = m_Date.GetCalendar();
    m_Date.AddHours(1);
    SetCurrentGameDate(m_Date);
    Post(std::make_unique<CClientPingCommand>(m_Date.GetHours(), GetLocalHumanPlayer().GetId(),
                                              m_StepWatch.GetLatestOwn()));
    CheckSynchronisation(checksums);
    // The list now holds the random state at the start of this hour's
    // update, which the keeper of time sends with its next tick.
    RefreshChecksums();
    // Who plays which country, as the commands executed since the last hour
    // left it, before the hour's battles record their losses.
    m_StratWarfare->CheckPlayer(*this);
    HourlyUpdate();

    CPlayerScreen& view = CPlayerScreen::GetCurrent();
    const SCalendarDate after = m_Date.GetCalendar();
    if (after.m_Day != before.m_Day)
    {
        DailyUpdate();
        view.OnDayPassed();
    }
    if (after.m_Month != before.m_Month)
    {
        MonthlyUpdate();
        view.OnMonthPassed();
    }
    if (after.m_Year != before.m_Year)
    {
        YearlyUpdate();
        view.OnYearPassed();
    }
    DrainRemovalQueue();
    SettleBaseLists();
    // The day's trade may have made or ended convoys since the hour listed
    // them; what follows the tick reads the lists of the convoys there are,
    // as a game loaded now builds them.
    RebuildConvoyLists();
    UpdateQueuedProvinceIntel();
    UpdateUnitIntelLevels();
    m_ProvinceUpdates.clear();
    SettleSupplyDistances();
    RecordHourHash();
    view.OnHourPassed();
    m_InTick = false;
}

void CGameState::RecordHourHash()
{
    const CGamePhaseScope phase(EGamePhase::HASH);
    // With no workers, hashing in the background would only hash later.
    if (m_HourHashInBackground && HasWorkerThreads() && m_Provinces.size() >= m_HourHashBackgroundLeastProvinces)
    {
        if (!m_BackgroundHourHash)
            m_BackgroundHourHash = std::make_unique<CBackgroundHourHash>();
        m_BackgroundHourHash->Start(*this, m_Date.GetHours());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const SHourHash hash{m_Date.GetHours(), GetStateHash()};
    m_StepWatch.AddHashSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    RecordOwnHash(hash);
}

void CGameState::SetHourHashInBackground(bool allowed, unsigned leastProvinces)
{
    if (!allowed)
        SettleHourHash();
    m_HourHashInBackground = allowed;
    m_HourHashBackgroundLeastProvinces = leastProvinces;
}

// The seconds counted are the main thread's wait alone.
void CGameState::SettleHourHash()
{
    if (!m_BackgroundHourHash || !m_BackgroundHourHash->IsRunning())
        return;
    const CGamePhaseScope phase(EGamePhase::HASH);
    const auto start = std::chrono::steady_clock::now();
    const SHourHash hash = m_BackgroundHourHash->Wait();
    m_StepWatch.AddHashSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    RecordOwnHash(hash);
}

void CGameState::RecordOwnHash(const SHourHash& hash)
{
    m_StepWatch.RecordOwn(hash);
    const CSession* session = GetGameSession();
    if (session == nullptr || !session->HasAuthority())
        return;
    std::vector<SDesync> found;
    m_StepWatch.RecordKeepers(hash, found);
    HandleDesyncs(found);
}

void CGameState::TakeKeepersHash(const std::optional<SHourHash>& hash)
{
    SettleHourHash();
    if (!hash)
        return;
    std::vector<SDesync> found;
    m_StepWatch.RecordKeepers(*hash, found);
    const std::optional<std::uint64_t> own = m_StepWatch.FindOwn(hash->m_Hour);
    if (own && *own != hash->m_Hash)
    {
        LOG(LOG_CATEGORY_ERROR) << "Out of step at hour " << hash->m_Hour << ": the state hash here is " << std::hex
                                << *own << ", the keeper of time's " << hash->m_Hash << std::dec << std::endl;
        m_StepWatch.SetOutOfStep();
        ShowOutOfSyncNotice();
    }
    HandleDesyncs(found);
}

void CGameState::TakePingHash(int machineId, const std::optional<SHourHash>& hash)
{
    SettleHourHash();
    if (!hash)
        return;
    std::vector<SDesync> found;
    m_StepWatch.TakePingHash(machineId, *hash, found);
    HandleDesyncs(found);
}

void CGameState::HandleDesyncs(const std::vector<SDesync>& desyncs)
{
    CSession* session = GetGameSession();
    for (const SDesync& desync : desyncs)
    {
        // A machine's later pings, on their way when it was found, tell
        // nothing new.
        if (m_StepWatch.AddDesync(desync))
            LOG(LOG_CATEGORY_ERROR) << "Machine " << desync.m_MachineId << " is out of step at hour " << desync.m_Hour
                                    << ": its state hash " << std::hex << desync.m_Hash << ", the keeper of time's "
                                    << desync.m_KeepersHash << std::dec << std::endl;
        if (session != nullptr && desync.m_MachineId == session->GetMachineId())
            m_StepWatch.SetOutOfStep();
        if (m_StepWatch.TakeDumpSlot(desync.m_MachineId))
            WriteDesyncDump(desync);
        // The keeper sends the machine away; it may come back and take the
        // keeper's game up again.
        if (session != nullptr && session->HasAuthority() && desync.m_MachineId != session->GetMachineId() &&
            desync.m_MachineId != CCommand::HOST_MACHINE_ID &&
            std::ranges::count(session->GetMachineIds(), desync.m_MachineId) > 0)
            session->GetEndpoint().KickMachine(desync.m_MachineId);
    }
}

void CGameState::WriteDesyncDump(const SDesync& desync)
{
    CByteBuffer save;
    WriteSharedGameInto(save, false);
    WriteDumpFile("save games/desync_" + std::to_string(desync.m_Hour) + "_m" + std::to_string(desync.m_MachineId) +
                      ".kvnr",
                  save);
    if (const CStepWatch::FDumpListener& listener = m_StepWatch.GetDumpListener())
        listener(desync, save);
}

void CGameState::ShowOutOfSyncNotice()
{
    if (!m_OutOfSyncNoticed)
    {
        CPlayerScreen::GetCurrent().ShowInfoDialog("DefaultInfoDialog", "OOS_TITLE", "OOS_DESC");
        Post(std::make_unique<CPauseGame>(GetLocalHumanPlayer().GetName(), false));
    }
    m_OutOfSyncNoticed = true;
}

// Differing lists are logged at every tick and the generator takes the
// received state; the dialog and the pause come once per game.
bool CGameState::CheckSynchronisation(const std::vector<int>& received)
{
    if (received == m_Checksums)
        return true;
    LOG(LOG_CATEGORY_ERROR) << "Games out of sync:" << std::endl;
    LOG(LOG_CATEGORY_RANDOM) << "Games out of sync:" << std::endl;
    const std::size_t common = std::min(received.size(), m_Checksums.size());
    for (std::size_t i = 0; i < common; ++i)
        LOG(LOG_CATEGORY_ERROR) << "Checksum: " << i << " " << m_Checksums[i] << " : " << received[i]
                                << (m_Checksums[i] != received[i] ? " *" : "") << std::endl;
    LOG(LOG_CATEGORY_ERROR) << "---" << std::endl;
    LOG(LOG_CATEGORY_RANDOM) << "---" << std::endl;

    // The list comes from a peer: only a list of exactly the draw count and
    // the seed, with a count that can be replayed, re-seeds the generator.
    if (received.size() == CHECKSUM_RANDOM_SEED + 1 && received[CHECKSUM_RANDOM_COUNT] >= 0)
    {
        SetRandomSeed(received[CHECKSUM_RANDOM_SEED]);
        const std::int32_t compared =
            m_Checksums.size() > CHECKSUM_RANDOM_COUNT ? m_Checksums[CHECKSUM_RANDOM_COUNT] : GetRandomCount();
        SetRandomCount(KeepersCountNow(received[CHECKSUM_RANDOM_COUNT], compared));
        RestoreRandom();
    }
    else
        LOG(LOG_CATEGORY_ERROR) << "The tick's checksum list of " << received.size()
                                << " entries holds no random state: the generator keeps its own" << std::endl;

    ShowOutOfSyncNotice();
    return false;
}

void CGameState::RefreshChecksums()
{
    m_Checksums.clear();
    m_Checksums.push_back(GetRandomCount());
    m_Checksums.push_back(GetRandomSeed());
}

void CGameState::SyncChecksumsWithRandom()
{
    SetRandomChecksums(GetRandomCount(), GetRandomSeed());
}

void CGameState::QueueUnitForRemoval(const CUnit& unit)
{
    m_RemovalQueue.Push(unit.GetId());
}

bool CGameState::IsUnitQueuedForRemoval(const CUnit& unit) const
{
    return m_RemovalQueue.Contains(unit.GetId());
}

// Identities in sorted order, each once; one that no longer names a unit
// (destroyed with its carrier, or queued twice) is passed over.
void CGameState::DrainRemovalQueue()
{
    for (const CID& id : m_RemovalQueue.TakeSorted())
        if (CUnit* unit = FindObjectById(id))
            DestroyUnit(*unit, false, true);
}

// Each country's units take the level of the local player's view of their
// province, or see whole for a country that shares that view. A country
// writes only its own units: a world of many units shares the countries out
// to the workers, heaviest first.
void CGameState::UpdateUnitIntelLevels()
{
    const CGamePhaseScope phase(EGamePhase::INTEL);
    const int local = GetLocalCountryIndex();
    const auto update = [this, local](unsigned index) {
        const CCountry* country = m_Countries[index];
        if (country == nullptr)
            return;
        const int owner = CountryIndexOf(country->GetTag());
        const bool friendly = local > 0 && SharesViewWithLocalPlayer(owner);
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            const CProvince* location = unit->GetLocation();
            const int level = friendly ? FULL_INTEL : (location != nullptr ? location->GetIntelLevel(local) : 0);
            if (level == unit->GetIntelLevel())
                continue;
            unit->SetIntelLevel(level);
            // The counters' picture and label follow what the player knows.
            if (CUnitGraphics* graphics = unit->GetGraphicsOwner())
                graphics->RebuildMapGraphics(*unit);
        }
    };
    m_PassWeights.resize(m_Countries.size());
    std::size_t units = 0;
    for (std::size_t i = 0; i < m_Countries.size(); ++i)
    {
        m_PassWeights[i] = m_Countries[i] != nullptr ? m_Countries[i]->GetUnits().GetUnits().size() : 0;
        units += m_PassWeights[i];
    }
    const auto countryCount = static_cast<unsigned>(m_Countries.size());
    if (units < UNIT_INTEL_LEAST_UNITS || GetThreadSetting() == 1)
    {
        for (unsigned i = 0; i < countryCount; ++i)
            update(i);
        return;
    }
    OrderHeaviestFirst(m_PassWeights, m_PassOrder);
    RunQueuedPass(m_PassOrder, update);
}

int CGameState::CountryIndexOf(const CCountryTag& tag) const
{
    const int index = tag.GetIndex();
    return index >= 0 && index < GetCountryCount() ? index : -1;
}

int CGameState::GetLocalCountryIndex() const
{
    return m_LocalTag.IsValid() ? CountryIndexOf(m_LocalTag) : -1;
}
