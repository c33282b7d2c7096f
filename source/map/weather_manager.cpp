// The weather manager: the fronts, the low-pressure zones' timers and
// directions, the hourly step of the fronts, the priming of a new game and
// the `weather` block of a saved game.

#include "map/weather_manager.h"

#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "map/weather_front.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"

#include <algorithm>

namespace
{
using EW = EWeatherDefine;

// Fronts a zone may have at once, and the count of the whole map per zone.
int FrontsPerZone()
{
    return CWeather::GetConstant(EW::MAXFROMEACHPRESSURE).GetRaw() / 1000;
}
} // namespace

// Raising the generation makes every earlier stamp stale, which empties the distances without
// touching the array. Must run before the distances, queue or steps are used for a walk.
void CPressureWalk::Begin(const CMap& map)
{
    const std::size_t count = map.GetProvinces().size();
    if (m_Reach.size() != count)
    {
        // Stamp 0 means "never reached": the generation is raised to at least 1 before a walk
        // reads any entry.
        m_Reach.assign(count, SReach{CWeatherManager::UNREACHED, 0});
        m_Generation = 0;
    }
    if (++m_Generation == 0)
    {
        // After four billion walks the stamps start again from a clean slate.
        for (SReach& reach : m_Reach)
            reach.m_Stamp = 0;
        m_Generation = 1;
    }
    m_Queue.clear();
    // The steps outlast a single walk and are rebuilt just for another map, a new neighbour
    // revision, a changed province count or after ForgetSteps.
    if (m_StepsMap != &map || m_StepsRevision != map.GetNeighbourRevision() || m_StepStarts.size() != count + 1)
        TakeSteps(map);
}

// A province is the map's entry of its own id, so a walk finds the steps of
// the province it takes from the queue by the province's id.
void CPressureWalk::TakeSteps(const CMap& map)
{
    const std::size_t count = map.GetProvinces().size();
    // The steps of province id lie from m_StepStarts[id] up to, but not including, m_StepStarts[id
    // + 1]. With no steps for province 0 and three for province 1 the starts begin 0, 0, 3.
    m_StepStarts.assign(1, 0);
    m_Steps.clear();
    for (std::size_t id = 0; id < count; ++id)
    {
        const CProvince* province = map.GetProvince(static_cast<int>(id));
        const CProvinceTemplate* definition = province != nullptr ? province->GetTemplate() : nullptr;
        if (definition != nullptr)
            for (const SAdjacency& record : definition->GetAdjacencies())
            {
                CProvince* neighbour = map.GetProvince(record.m_Neighbour);
                if (neighbour != nullptr && neighbour->GetTemplate() != nullptr)
                    m_Steps.push_back(
                        {neighbour, neighbour->GetProvinceID(), neighbour->GetTemplate()->GetSizeClass()});
            }
        // Pushed for a missing province or template too. Without it the starts of all later ids
        // would slip by one.
        m_StepStarts.push_back(static_cast<std::uint32_t>(m_Steps.size()));
    }
    m_StepsMap = &map;
    m_StepsRevision = map.GetNeighbourRevision();
}

int CPressureWalk::GetDistance(int id) const
{
    // A negative id becomes a huge index in the cast, so the one size test catches both ends of
    // the range.
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_Reach.size() || m_Reach[index].m_Stamp != m_Generation)
        return CWeatherManager::UNREACHED;
    return m_Reach[index].m_Distance;
}

void CPressureWalk::SetDistance(int id, int distance)
{
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_Reach.size())
        return;
    m_Reach[index] = SReach{distance, m_Generation};
}

// Defined here because the header only declares CWeatherFront, and deleting the fronts through
// unique_ptr needs the whole class.
CWeatherManager::CWeatherManager() = default;
CWeatherManager::~CWeatherManager() = default;

void CWeatherManager::WriteMembers(CWriter& writer) const
{
    // List order is part of the state, since it decides which front takes a province first.
    for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
        writer.WriteObjectMember(TOKEN_front, *front);
    WriteIntVector(writer, TOKEN_time, m_Timers);
    std::vector<int> directions;
    directions.reserve(m_Directions.size());
    // Directions are saved as raw thousandths: 0.250 is written as 250, and ReadMember restores it
    // with FromRaw.
    for (const CFixedPoint direction : m_Directions)
        directions.push_back(direction.GetRaw());
    WriteIntVector(writer, TOKEN_heading, directions);
}

bool CWeatherManager::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_front:
    {
        m_SweepDue = true;
        auto front = std::make_unique<CWeatherFront>();
        reader.ReadBlock(*front);
        // A front with a bad province is dropped here and only the flag remains, for the loader to
        // ask through HasBadProvince.
        if (front->HasBadProvince())
            m_BadProvince = true;
        else
            m_Fronts.push_back(std::move(front));
        return true;
    }
    case TOKEN_time: ReadIntVector(reader, m_Timers); return true;
    case TOKEN_heading:
    {
        std::vector<int> directions;
        ReadIntVector(reader, directions);
        m_Directions.clear();
        for (const int raw : directions)
            m_Directions.push_back(CFixedPoint::FromRaw(raw));
        return true;
    }
    default: reader.SkipValue(); return true;
    }
}

void CWeatherManager::Init()
{
    const CDefines& defines = CDefines::GetInstance();
    CWeather::SetUpConstants(defines);
    const CMap* map = CMap::GetInstance();
    const std::size_t zones = map != nullptr ? map->GetLowPressureZones().size() : 0;
    // The resize adds zeros or cuts the tail, so timers and directions read from a save must
    // already be in place when this runs.
    m_Timers.resize(zones, 0);
    m_Directions.resize(zones, CFixedPoint());
    m_Walk.ForgetSteps();
    m_Initialised = true;
    m_SweepDue = true;

    static bool s_OffsetLogged = false;
    if (!s_OffsetLogged && defines.Get(EW::LOWPRESSUREOFFSET) < CFixedPoint(1))
    {
        s_OffsetLogged = true;
        LOG(LOG_CATEGORY_ERROR) << "LOWPRESSUREOFFSET below 1.000: fronts are born with an offset of 1" << std::endl;
    }
    static bool s_PressureLogged = false;
    if (!s_PressureLogged && defines.Get(EW::PRESSUREMAX) <= defines.Get(EW::PRESSUREMIN))
    {
        s_PressureLogged = true;
        LOG(LOG_CATEGORY_ERROR) << "PRESSUREMAX not above PRESSUREMIN: the weather's pressure share is -0.001"
                                << std::endl;
    }
}

void CWeatherManager::Reset()
{
    std::fill(m_Timers.begin(), m_Timers.end(), 0);
    std::fill(m_Directions.begin(), m_Directions.end(), CFixedPoint());
}

// Unlike Reset this also drops the sizes and the initialised mark, so the next MoveFronts or Prime
// runs Init first.
void CWeatherManager::Clear()
{
    m_Fronts.clear();
    m_Timers.clear();
    m_Directions.clear();
    m_Initialised = false;
    m_BadProvince = false;
    m_SweepDue = true;
}

void CWeatherManager::RefreshAfterLoad()
{
    Init();
    PointFronts();
}

void CWeatherManager::PointFronts()
{
    for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
        front->PointProvinces();
}

void CWeatherManager::MoveFronts()
{
    CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    if (!m_Initialised)
        Init();
    // A timer may run below 0. A zone is free as soon as its timer is under 1.
    for (int& timer : m_Timers)
        --timer;
    for (const int id : map->GetHighPressureZones())
        if (CProvince* province = map->GetProvince(id))
            province->SpreadHighPressure(m_Walk);

    // With 2 fronts per zone and 10 zones the map holds at most 20. The max keeps a negative
    // define from turning into a huge unsigned limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(FrontsPerZone(), 0)) * m_Timers.size();
    // Each birth sets its zone's timer anew, so the loop moves on to other zones until the limit
    // is reached or no zone is free.
    while (m_Fronts.size() < limit && SpawnFront())
    {
    }
    // Comes after the births, which read the front pointers left by the last hour, and before the
    // updates, in which each front marks its own provinces again.
    TakeFrontsOffProvinces(*map);

    // Fronts move in list order: an earlier front takes a province first.
    for (std::size_t index = 0; index < m_Fronts.size();)
    {
        if (m_Fronts[index]->Update())
        {
            ++index;
            continue;
        }
        // The home is read from the front, so this must come before the erase that destroys it.
        // The index stays put, as the next front slides into the gap.
        ClearTimersOf(m_Fronts[index]->GetHome());
        m_Fronts.erase(m_Fronts.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // A front that moves clears its old provinces, among them any an earlier
    // front has just taken from it; point every front again, as a load does,
    // so no covered province is left without its front.
    PointFronts();
    m_SweepDue = false;
}

void CWeatherManager::TakeFrontsOffProvinces(const CMap& map)
{
    // The full sweep is needed when provinces may still point at fronts that are no longer in the
    // list. Otherwise clearing the provinces of the listed fronts is enough.
    if (m_SweepDue)
    {
        for (CProvince* province : map.GetProvinces())
            if (province != nullptr)
                province->SetWeatherFront(nullptr);
        return;
    }
    for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
        for (CProvince* province : front->GetProvinces())
            province->SetWeatherFront(nullptr);
}

void CWeatherManager::ClearTimersOf(const CProvince* home)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || home == nullptr)
        return;
    const auto& zones = map->GetLowPressureZones();
    for (std::size_t zone = 0; zone < zones.size() && zone < m_Timers.size(); ++zone)
        if (zones[zone].first == home->GetProvinceID())
            m_Timers[zone] = 0;
}

int CWeatherManager::CountFrontsFrom(const CProvince& home) const
{
    return static_cast<int>(std::count_if(m_Fronts.begin(), m_Fronts.end(),
                                          [&home](const auto& front) { return front->GetHome() == &home; }));
}

// Makes at most one front per call and starts again from the first zone each time, so earlier
// zones in the map's list come first.
bool CWeatherManager::SpawnFront()
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return false;
    // i counts the zones of this season only: it indexes the timers and the
    // directions.
    std::size_t i = 0;
    for (const auto& [id, seasons] : map->GetLowPressureZones())
    {
        CProvince* province = map->GetProvince(id);
        if (province == nullptr)
            continue;
        // Season 0 stands for "not worked out yet", so it is brought up to date before the zone is
        // tested.
        if (province->GetSeason() == 0)
            province->UpdateSeason();
        const int season = province->GetSeason();
        // The zone's seasons are a bit mask: season 2 tests the bit of value 4. The range test
        // keeps the shift within a signed int.
        if (season < 0 || season > 30 || (seasons & (1 << season)) == 0)
            continue;
        // The entry is claimed before the tests below, so a busy zone still uses up its place and
        // the zones after it keep theirs.
        const std::size_t entry = i++;
        if (entry >= m_Timers.size() || province->GetWeatherFront() != nullptr || m_Timers[entry] >= 1)
            continue;
        m_Timers[entry] = 0;
        if (CountFrontsFrom(*province) >= FrontsPerZone())
            continue;

        CFixedPoint& direction = m_Directions[entry];
        // A direction of 0 means none has been drawn yet. Later births step on from the last one
        // by a turn divided by the fronts per zone: with 3.000 the step is 1000000 / 3000 = 333
        // thousandths, so 0.800 goes to 1.133 and wraps to 0.133. The reference stores the result
        // for the next birth.
        if (direction != CFixedPoint())
        {
            const std::int32_t most = CWeather::GetConstant(EW::MAXFROMEACHPRESSURE).GetRaw();
            direction += CFixedPoint::FromRaw(most != 0 ? 1000000 / most : 0);
            if (direction > CFixedPoint(1))
                direction -= CFixedPoint(1);
        }
        else
            direction = GetRandomFraction();
        // A random number of 100 gives 100 % 48 + 24 = 28 hours until the zone is free again. The
        // draws run in a fixed order, direction if needed, then timer, then the pressure drop in
        // the front's constructor; another order would change the outcome for the same random
        // state.
        m_Timers[entry] = GetRandom() % 48 + 24;
        const bool high = province->GetTemplate() != nullptr && province->GetTemplate()->IsHighHalf();
        // The two halves turn in opposite senses, by 0.010 of a circle at the first move. A
        // province without a template turns the positive way.
        const CFixedPoint rotation = CFixedPoint::FromRaw(high ? -10 : 10);
        m_Fronts.push_back(std::make_unique<CWeatherFront>(*province, direction, rotation));
        return true;
    }
    return false;
}

void CWeatherManager::Prime(bool runAhead)
{
    CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    // The hours ahead are read from the working constants, which are 0 until Init has copied the
    // defines.
    if (!m_Initialised)
        Init();
    // Province 0 is no province of the map and is never saved: it has no weather.
    const auto primed = [](const CProvince* province) { return province != nullptr && province->GetProvinceID() > 0; };
    for (CProvince* province : map->GetProvinces())
        if (primed(province))
            province->GetWeather().SetTemperature(province->GetWeather().GetTargetTemperature());
    const int hours = runAhead ? CWeather::GetConstant(EW::INITIAL_SIMULATION_HOURS_AHEAD).GetRaw() / 1000 : 0;
    for (int hour = 0; hour < hours; ++hour)
    {
        // Fronts move before the provinces update, so each province's weather works with the front
        // that covers it in this hour.
        MoveFronts();
        for (CProvince* province : map->GetProvinces())
            if (primed(province))
                province->GetWeather().Update();
    }
}
