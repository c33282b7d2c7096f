// Weather fronts: their saved block, their hourly move over the map and the
// spreading of their air into the provinces they enter.

#include "map/weather_front.h"

#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
constexpr int CIRCLE = 1000;

// C++'s % keeps the sign of its left operand, so one modulo could give a negative heading. Adding
// a full turn and reducing again brings -150 to 850, while 1200 becomes 200.
int Remainder(std::int64_t value)
{
    return static_cast<int>(((value % CIRCLE) + CIRCLE) % CIRCLE);
}

CFixedPoint LowPressureDrop()
{
    // An offset below 1.000 would be a modulo by zero: 1 stands in, and the
    // draw is made all the same so that the draws stay in step.
    const int offset = std::max(CWeather::GetConstant(EWeatherDefine::LOWPRESSUREOFFSET).GetRaw() / 1000, 1);
    return CFixedPoint(GetRandom() % offset) + CWeather::GetConstant(EWeatherDefine::LOWPRESSUREBASE);
}
} // namespace

CWeatherFront::CWeatherFront(CProvince& home, CFixedPoint direction, CFixedPoint rotation)
    : m_Direction(direction), m_Provinces{&home}, m_Home(&home), m_Rotation(rotation)
{
    CWeather& weather = home.GetWeather();
    // The drop can carry the pressure below the defines' minimum, so the clamp has to follow it.
    weather.SetPressure(weather.GetPressure() - LowPressureDrop());
    weather.Clamp();
}

void CWeatherFront::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPoint(m_Direction, TOKEN_direction);
    writer.WriteFixedPoint(m_Rotation, TOKEN_rotation);
    writer.WriteInt(TOKEN_speed, m_Speed);
    writer.WriteInt(TOKEN_home, m_Home != nullptr ? m_Home->GetProvinceID() : 0);
    std::vector<int> ids;
    ids.reserve(m_Provinces.size());
    for (const CProvince* province : m_Provinces)
        ids.push_back(province->GetProvinceID());
    WriteIntVector(writer, TOKEN_provinces, ids);
}

bool CWeatherFront::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_direction: reader.ReadFixedPoint(m_Direction); return true;
    case TOKEN_rotation: reader.ReadFixedPoint(m_Rotation); return true;
    case TOKEN_speed: reader.ReadInt(m_Speed); return true;
    case TOKEN_home: m_Home = ReadProvince(reader.ReadInt()); return true;
    case TOKEN_provinces:
    {
        std::vector<int> ids;
        ReadIntVector(reader, ids);
        // Ids that name no province are left out of the list, so it never holds a null pointer.
        m_Provinces.clear();
        for (const int id : ids)
            if (CProvince* province = ReadProvince(id))
                m_Provinces.push_back(province);
        return true;
    }
    default: reader.SkipValue(); return true;
    }
}

// Needs the map to be in place before the front is read: without it, or for an id of 0 or less,
// the result is null and the flag is set. Nothing here clears the flag again.
CProvince* CWeatherFront::ReadProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    CProvince* province = map != nullptr && id > 0 ? map->GetProvince(id) : nullptr;
    if (province == nullptr)
        m_BadProvince = true;
    return province;
}

std::string CWeatherFront::GetTooltip() const
{
    return GetLocalisedTextWithParameter("DIR", "WEATHER_FRONT", CWeather::GetDirectionText(m_Direction));
}

void CWeatherFront::PointProvinces()
{
    for (CProvince* province : m_Provinces)
        province->SetWeatherFront(this);
}

// When the window crosses 0 its low end comes out above its high end, and the test turns from
// "between" to "outside the gap". Angle 950 with half-width 200 gives 750 to 150, so heading 50 is
// inside and 400 is not. Equal ends, as at half-width 500, take in the whole circle.
bool CWeatherFront::IsWithinAngle(CFixedPoint x, int angle, CFixedPoint halfWidth)
{
    const int heading = Remainder(x.GetRaw());
    const int lo = Remainder(std::int64_t{angle} - halfWidth.GetRaw());
    const int hi = Remainder(std::int64_t{angle} + halfWidth.GetRaw());
    if (lo >= hi)
        return heading >= lo || heading <= hi;
    return lo <= heading && heading <= hi;
}

void CWeatherFront::SpreadTo(CWeather& source, const std::vector<CWeather*>& targets)
{
    // This share is worked out once, and each target gains it in full while the source loses a
    // fifth of it, however many targets there are. A source at 0.500 gives 0.490 to each target
    // and falls to 0.402. Nothing is clamped here.
    const CFixedPoint d = source.GetHumidity() * CFixedPoint::FromRaw(980);
    source.SetHumidity(source.GetHumidity() - CFixedPoint::FromRaw(d.GetRaw() / 5));
    for (CWeather* target : targets)
    {
        target->SetHumidity(target->GetHumidity() + d);
        CFixedPoint wind = (source.GetWindSpeed() - target->GetWindSpeed()) * CFixedPoint::FromRaw(970);
        // Only a target with the higher pressure is pulled down. From 1020 against a source at
        // 1000 it falls by 19.6 to 1000.4, and its wind gains at least 5.
        const CFixedPoint t = target->GetPressure() - source.GetPressure();
        if (t > CFixedPoint())
        {
            target->SetPressure(target->GetPressure() - t * CFixedPoint::FromRaw(980));
            wind = std::max(wind, t * CFixedPoint::FromRaw(250));
        }
        target->SetWindSpeed(target->GetWindSpeed() + wind);
        const CFixedPoint warmth = (source.GetTemperature() - target->GetTemperature()) * CFixedPoint::FromRaw(950);
        // One move shifts the temperature by at most 10 degrees: a source at 30 and a target at 0
        // would give 28.5, cut to 10.
        target->SetTemperature(target->GetTemperature() + std::clamp(warmth, CFixedPoint(-10), CFixedPoint(10)));
    }
}

bool CWeatherFront::IsTooFarFromHome() const
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || m_Home == nullptr || m_Provinces.size() >= 4)
        return false;
    // The first listed province stands for the whole front. The list must not be empty here, which
    // Update checks before it calls.
    return map->GetDistance(m_Provinces.front()->GetProvinceID(), m_Home->GetProvinceID()) > MAX_DRIFT;
}

bool CWeatherFront::Update()
{
    --m_Speed;
    if (m_Speed > 0)
    {
        // The manager takes the fronts off the provinces before this step, so a waiting front has
        // to point its provinces at itself again.
        PointProvinces();
        return true;
    }
    // A delay of 6.000 gives 6: five updates wait and the sixth moves. A delay of 1 or less moves
    // at every update.
    m_Speed = CWeather::GetConstant(EWeatherDefine::WEATHERMOVEMENTDELAY).GetRaw() / 1000;
    // The window narrows as the front grows: 350 to either side below 3 provinces, 200 up to 30,
    // 100 up to 100, and 50 beyond that.
    CFixedPoint halfWidth = CFixedPoint::FromRaw(m_Provinces.size() < 3 ? 350 : 200);
    if (m_Provinces.size() > 30)
        halfWidth = CFixedPoint::FromRaw(halfWidth.GetRaw() / 2);
    if (m_Provinces.size() > 100)
        halfWidth = CFixedPoint::FromRaw(halfWidth.GetRaw() / 2);
    // The turn applies before this move's window is tested, and then shrinks to four fifths, so a
    // front curves less with each move. The direction may leave 0 to 1 here, since IsWithinAngle
    // reduces it.
    m_Direction += m_Rotation;
    m_Rotation = m_Rotation * CFixedPoint::FromRaw(800);
    if (m_Provinces.empty() || IsTooFarFromHome())
        return false;

    m_Old.swap(m_Provinces);
    m_Provinces.clear();
    // The old provinces point at the front meanwhile, so none is taken again.
    for (CProvince* province : m_Old)
        province->SetWeatherFront(this);
    // Taken before the move, because m_Provinces grows while the neighbours are collected.
    const std::size_t held = m_Old.size();
    for (CProvince* from : m_Old)
        if (from->GetWeather().GetPressure() < CWeather::GetLimits().m_PressureDefault)
            TakeNeighbours(*from, halfWidth, held);
    // The front leaves everything it held and keeps just the newly taken provinces. If it took
    // none, it dies.
    for (CProvince* province : m_Old)
        province->SetWeatherFront(nullptr);
    return !m_Provinces.empty();
}

void CWeatherFront::TakeNeighbours(CProvince& from, CFixedPoint halfWidth, std::size_t heldBefore)
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* definition = from.GetTemplate();
    if (map == nullptr || definition == nullptr)
        return;
    const CFixedPoint threshold = CWeather::GetConstant(EWeatherDefine::PRESSURETHRESHOLD);
    const CFixedPoint pressure = from.GetWeather().GetPressure();
    m_Taken.clear();
    for (const SAdjacency& record : definition->GetAdjacencies())
    {
        CProvince* neighbour = map->GetProvince(record.m_Neighbour);
        // This passes over provinces of other fronts, this front's old ones and those already
        // taken in this move, so no province is listed twice.
        if (neighbour == nullptr || neighbour->GetWeatherFront() != nullptr)
            continue;
        if (pressure < neighbour->GetWeather().GetPressure() - threshold)
            continue;
        // A front that held more than 100 provinces takes at most one neighbour from each old
        // province, which curbs its growth.
        if (heldBefore > 100 && !m_Taken.empty())
            continue;
        if (!IsWithinAngle(m_Direction, record.m_Angle, halfWidth))
            continue;
        // Marked at once, so that the next old province of the same move finds it taken.
        neighbour->SetWeatherFront(this);
        m_Provinces.push_back(neighbour);
        m_Taken.push_back(&neighbour->GetWeather());
    }
    SpreadTo(from.GetWeather(), m_Taken);
}
