// The game clock: the real seconds of the frames turned into hourly tick
// commands on the machine that keeps time, the tick that every machine runs,
// the check that the machines are still in step, the removal of queued
// units and the state hash of an hour.

#include "gamestate/game_state.h"

#include "application/orv_idler.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combat_tactic.h"
#include "combat/combatant.h"
#include "commands/clock_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "map/weather_front.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "rules/game_state_access.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
int s_ThreadSetting = 0;
std::unique_ptr<tbb::global_control> s_ThreadControl;

void Post(std::unique_ptr<CCommand> command)
{
    if (CSession* session = COrvIdler::GetCurrent().GetSession())
        session->PostCommand(std::move(command));
}

// A step of a 64-bit hash: every input bit reaches every output bit.
std::uint64_t HashStep(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 29);
}

std::uint64_t HashRaw(std::uint64_t hash, CFixedPoint value)
{
    return HashStep(hash, static_cast<std::uint32_t>(value.GetRaw()));
}

// What the units' hours and days change: place, path and progress, delays,
// dig-in, supplies and the sub-units' condition.
std::uint64_t HashUnit(std::uint64_t hash, const CUnit& unit)
{
    hash = HashStep(hash, unit.GetId().GetId());
    hash = HashStep(hash, static_cast<std::uint32_t>(unit.GetIntelLevel()));
    const CProvince* location = unit.GetLocation();
    hash = HashStep(hash, static_cast<std::uint32_t>(location != nullptr ? location->GetProvinceID() : -1));
    for (const int step : unit.GetPath())
        hash = HashStep(hash, static_cast<std::uint32_t>(step));
    for (const CFixedPoint value : {unit.GetMovementProgress(), unit.GetAttackDelay(), unit.GetDigIn(),
                                    unit.GetSupplyRatio(), unit.GetFuel()})
        hash = HashRaw(hash, value);
    hash = HashStep(hash, static_cast<std::uint32_t>(unit.GetCombatHours()));
    hash = HashStep(hash, static_cast<std::uint32_t>(unit.GetUnreachableProvince()));
    hash = HashStep(hash, static_cast<std::uint32_t>(unit.GetUnreachableDate().GetHours()));
    hash = HashStep(hash, (unit.IsRetreating() ? 1u : 0u) | (unit.IsOutsideAccess() ? 2u : 0u) |
                              (unit.WasParadropped() ? 4u : 0u));
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        for (const CFixedPoint value : {subUnit->GetStrength(), subUnit->GetOrganisation(), subUnit->GetHighest()})
            hash = HashRaw(hash, value);
    return hash;
}

// Every province's eight weather values, then the fronts, timers and directions.
std::uint64_t HashWeather(std::uint64_t hash, const std::vector<CProvince*>& provinces, const CWeatherManager& manager)
{
    for (const CProvince* province : provinces)
    {
        if (province == nullptr)
            continue;
        const CWeather& weather = province->GetWeather();
        for (const CFixedPoint value : {weather.GetHumidity(), weather.GetPressure(), weather.GetWindSpeed(),
                                        weather.GetTemperature(), weather.GetPrecipitation(), weather.GetMuddyness(),
                                        weather.GetFrozen(), weather.GetCloudCoverage()})
            hash = HashRaw(hash, value);
    }
    for (const std::unique_ptr<CWeatherFront>& front : manager.GetFronts())
    {
        hash = HashRaw(HashRaw(hash, front->GetDirection()), front->GetRotation());
        hash = HashStep(hash, static_cast<std::uint32_t>(front->GetSpeed()));
        hash = HashStep(hash, static_cast<std::uint32_t>(front->GetHome() != nullptr ? front->GetHome()->GetProvinceID() : 0));
        for (const CProvince* province : front->GetProvinces())
            hash = HashStep(hash, static_cast<std::uint32_t>(province->GetProvinceID()));
    }
    for (const int timer : manager.GetTimers())
        hash = HashStep(hash, static_cast<std::uint32_t>(timer));
    for (const CFixedPoint direction : manager.GetDirections())
        hash = HashRaw(hash, direction);
    return hash;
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
    CSession* session = COrvIdler::GetCurrent().GetSession();
    if (session == nullptr || !session->HasAuthority())
        return;
    // One tick per frame: the surplus goes with the reset.
    m_ClockAccumulator = 0.0f;
    session->PostCommand(std::make_unique<CHourlyTickCommand>(m_Checksums));
}

void CGameState::HourlyTick(const std::vector<int>& checksums)
{
    m_InTick = true;
    const SCalendarDate before = m_Date.GetCalendar();
    m_Date.AddHours(1);
    SetCurrentGameDate(m_Date);
    Post(std::make_unique<CClientPingCommand>(m_Date.GetHours(), GetLocalHumanPlayer().GetId()));
    CheckSynchronisation(checksums);
    // The list now holds the random state at the start of this hour's
    // update, which the keeper of time sends with its next tick.
    RefreshChecksums();
    HourlyUpdate();

    COrvIdler& view = COrvIdler::GetCurrent();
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
    UpdateQueuedProvinceIntel();
    UpdateUnitIntelLevels();
    m_ProvinceUpdates.clear();
    view.OnHourPassed();
    m_InTick = false;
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
        SetRandomCount(received[CHECKSUM_RANDOM_COUNT]);
        RestoreRandom();
    }
    else
        LOG(LOG_CATEGORY_ERROR) << "The tick's checksum list of " << received.size()
                                << " entries holds no random state: the generator keeps its own" << std::endl;

    if (!m_OutOfSyncNoticed)
    {
        COrvIdler::GetCurrent().ShowInfoDialog("DefaultInfoDialog", "OOS_TITLE", "OOS_DESC");
        Post(std::make_unique<CPauseGame>(GetLocalHumanPlayer().GetName(), false));
    }
    m_OutOfSyncNoticed = true;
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

// Identities in sorted order, each once; one that no longer names a unit
// (destroyed with its carrier, or queued twice) is passed over.
void CGameState::DrainRemovalQueue()
{
    for (const CID& id : m_RemovalQueue.TakeSorted())
        if (CUnit* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id)))
            DestroyUnit(*unit, false, true);
}

void CGameState::UpdateUnitIntelLevels()
{
    const int local = GetLocalCountryIndex();
    for (CCountry* country : m_Countries)
    {
        if (country == nullptr)
            continue;
        const int owner = CountryIndexOf(country->GetTag());
        const bool friendly = local > 0 && SharesViewWithLocalPlayer(owner);
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            const CProvince* location = unit->GetLocation();
            const int level = friendly ? FULL_INTEL : (location != nullptr ? location->GetIntelLevel(local) : 0);
            // The counter's redraw on a change comes with the unit graphics.
            if (level != unit->GetIntelLevel())
                unit->SetIntelLevel(level);
        }
    }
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

// The date, the random state and what the hours change in provinces,
// countries and units so far: intel tables, nationalism, the nation-size
// series, unit intel levels and locations.
std::uint64_t CGameState::GetStateHash() const
{
    std::uint64_t hash = HashStep(0, static_cast<std::uint32_t>(m_Date.GetHours()));
    for (const int checksum : m_Checksums)
        hash = HashStep(hash, static_cast<std::uint32_t>(checksum));
    hash = HashStep(hash, static_cast<std::uint32_t>(GetRandomCount()));
    for (const CProvince* province : m_Provinces)
    {
        if (province == nullptr)
            continue;
        hash = HashStep(hash, static_cast<std::uint32_t>(province->GetNationalism().GetRaw()));
        for (const CGoodsPool* pool : {&province->GetPool(), &province->GetDrawn(), &province->GetLastDrawn(),
                                       &province->GetThroughput(), &province->GetLastThroughput(),
                                       &province->GetPoolCopy()})
            for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
                hash = HashStep(hash, static_cast<std::uint32_t>(pool->Get(good).GetRaw()));
        for (int country = 0; country < province->GetIntelLevelCount(); ++country)
            hash = HashStep(hash, static_cast<std::uint32_t>(province->GetIntelLevel(country)));
    }
    for (const CCountry* country : m_Countries)
    {
        if (country == nullptr)
            continue;
        for (const std::unique_ptr<CDiplomacyStatus>& status : country->GetDiplomacy())
        {
            hash = HashStep(hash, static_cast<std::uint32_t>(status->GetValue().GetRaw()));
            hash = HashStep(hash, static_cast<std::uint32_t>(status->GetThreat().GetRaw()));
        }
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            hash = HashUnit(hash, *unit);
    }
    hash = HashWeather(hash, m_Provinces, m_WeatherManager);
    // The factions by what they hold, not by their identities (the counters
    // run on across games as the units' do).
    for (const std::unique_ptr<CRebelFaction>& faction : m_RebelFactions)
    {
        hash = HashStep(hash, static_cast<std::uint32_t>(faction->GetCountryTag().GetIndex()));
        for (const CCountryTag& target : faction->GetTargets())
            hash = HashStep(hash, static_cast<std::uint32_t>(target.GetIndex()));
        hash = HashStep(hash, static_cast<std::uint32_t>(faction->GetArmies().size()));
        for (const int province : faction->GetProvinces())
            hash = HashStep(hash, static_cast<std::uint32_t>(province));
    }
    for (const SGraphStatisticsItem& series : m_NationSizeStatistics->GetSeries())
        for (const int value : series.m_Y)
            hash = HashStep(hash, static_cast<std::uint32_t>(value));
    // The battles in list order and the history's length; the status
    // markers are a view and stay out.
    for (const CCombat* battle : m_Combat->GetBattles())
    {
        hash = HashStep(hash, static_cast<std::uint32_t>(battle->GetKind()));
        hash = HashStep(hash, static_cast<std::uint32_t>(battle->GetLocation() != nullptr ? battle->GetLocation()->GetProvinceID() : 0));
        hash = HashStep(hash, static_cast<std::uint32_t>(battle->GetDay()));
        hash = HashStep(hash, static_cast<std::uint32_t>(battle->GetDuration()));
        for (const CCombatant* side : {&battle->GetAttacker(), &battle->GetDefender()})
        {
            hash = HashStep(hash, static_cast<std::uint32_t>(side->GetUnits().GetSize()));
            hash = HashStep(hash, static_cast<std::uint32_t>(side->GetLosses().GetRaw()));
            hash = HashStep(hash, static_cast<std::uint32_t>(side->GetTactic() != nullptr ? side->GetTactic()->GetIndex() : -1));
        }
    }
    hash = HashStep(hash, static_cast<std::uint32_t>(m_Combat->GetHistory().GetEntries().GetSize()));
    return m_EventRecords.Hash(hash, &HashStep);
}
