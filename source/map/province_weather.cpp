// A province's part in the weather: the hour's pass over every province in
// play, and the spreading of high pressure from a high-pressure zone.

#include "map/province.h"

#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "map/weather_manager.h"
#include "rules/defines.h"

void CProvince::UpdateWeatherHour(int hour, int month)
{
    m_Night = IsNight(hour, month);
    // Season 0 means none has been worked out yet, so it is settled before the weather update.
    if (m_Season == 0)
        UpdateSeason();
    m_Weather.Update();
    const int type = m_Weather.GetTypeKey();
    if (type != m_WeatherType)
    {
        // The flag is only raised here, never lowered, so changes of several hours merge until a
        // reader resets it.
        m_WeatherType = type;
        m_WeatherChanged = true;
    }
}

// The walk keeps its own distances: the supply network's distances stay as
// the supply pass left them.
void CProvince::SpreadHighPressure(CPressureWalk& walk)
{
    CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    const CFixedPoint maximum = CWeather::GetLimits().m_PressureMax;
    const CFixedPoint reduction = CWeather::GetConstant(EWeatherDefine::PRESSUREREDUCTION);
    const CFixedPoint propagation = CWeather::GetConstant(EWeatherDefine::PRESSUREPROPAGATION);
    walk.Begin(*map);
    m_Weather.SetPressure(maximum);
    walk.SetDistance(m_Id, 0);
    std::vector<CProvince*>& queue = walk.GetQueue();
    queue.push_back(this);
    // Walks by index because the queue grows inside the loop. The reference taken from it points
    // at the province, not at the queue slot, so it survives a reallocation.
    for (std::size_t next = 0; next < queue.size(); ++next)
    {
        const CProvince& from = *queue[next];
        if (from.m_Template == nullptr || !walk.HasSteps(from.m_Id))
            continue;
        const int distance = walk.GetDistance(from.m_Id);
        for (const SPressureStep* step = walk.StepsBegin(from.m_Id); step != walk.StepsEnd(from.m_Id); ++step)
        {
            const int cost = distance + step->m_SizeClass;
            // A province is taken up again only over a strictly cheaper way.
            if (cost >= walk.GetDistance(step->m_Id))
                continue;
            CProvince* neighbour = step->m_Province;
            // Pressure the zone can still hold up at this cost: with a maximum of 100, a reduction
            // of 2 and a cost of 5 it is 90.
            const CFixedPoint reach = maximum - CFixedPoint::FromRaw(static_cast<std::int32_t>(
                                                   std::int64_t{reduction.GetRaw()} * cost));
            CWeather& weather = neighbour->m_Weather;
            if (weather.GetPressure() >= reach)
                continue;
            // One propagation step is added per visit, so the pressure climbs towards the reach
            // over repeated walks.
            weather.SetPressure(weather.GetPressure() + propagation);
            walk.SetDistance(neighbour->m_Id, cost);
            // The walk ends where the reach falls to zero.
            if (reach > CFixedPoint())
                queue.push_back(neighbour);
        }
    }
}
