// The weather record of a province: its saved block, its reset and its limits.

#include "map/weather.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"

#include <algorithm>

namespace
{
// Set up once on the main thread before the weather first runs; read-only after.
CWeather::SLimits s_Limits;

constexpr CFixedPoint MAX_WIND_SPEED = CFixedPoint(200);
constexpr CFixedPoint MIN_TEMPERATURE = CFixedPoint(-50);
constexpr CFixedPoint MAX_TEMPERATURE = CFixedPoint(50);
constexpr CFixedPoint ONE = CFixedPoint(1);

void WriteNonZero(CWriter& writer, int key, CFixedPoint value)
{
    if (value != CFixedPoint())
        writer.WriteFixedPoint(value, key);
}

// The lower limit wins should the defines give limits the wrong way round.
CFixedPoint Limit(CFixedPoint value, CFixedPoint low, CFixedPoint high)
{
    return std::max(std::min(value, high), low);
}
} // namespace

void CWeather::SetUpLimits(const CDefines& defines)
{
    s_Limits.m_PressureDefault = defines.Get(EWeatherDefine::PRESSUREDEFAULT);
    s_Limits.m_PressureMin = defines.Get(EWeatherDefine::PRESSUREMIN);
    s_Limits.m_PressureMax = defines.Get(EWeatherDefine::PRESSUREMAX);
    s_Limits.m_MinHumidity = defines.Get(EWeatherDefine::MINHUMIDITY);
    s_Limits.m_MaxHumidity = defines.Get(EWeatherDefine::MAXHUMIDITY);
}

const CWeather::SLimits& CWeather::GetLimits()
{
    return s_Limits;
}

void CWeather::ResetLimits()
{
    s_Limits = SLimits();
}

void CWeather::WriteMembers(CWriter& writer) const
{
    WriteNonZero(writer, TOKEN_humidity, m_Humidity);
    if (m_Pressure != s_Limits.m_PressureDefault)
        writer.WriteFixedPoint(m_Pressure, TOKEN_pressure);
    WriteNonZero(writer, TOKEN_windspeed, m_WindSpeed);
    WriteNonZero(writer, TOKEN_temperature, m_Temperature);
    WriteNonZero(writer, TOKEN_precipitation, m_Precipitation);
    WriteNonZero(writer, TOKEN_muddyness, m_Muddyness);
    WriteNonZero(writer, TOKEN_frozen, m_Frozen);
    WriteNonZero(writer, TOKEN_cloud_coverage, m_CloudCoverage);
}

bool CWeather::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_humidity: reader.ReadFixedPoint(m_Humidity); return true;
    case TOKEN_pressure: reader.ReadFixedPoint(m_Pressure); return true;
    case TOKEN_windspeed: reader.ReadFixedPoint(m_WindSpeed); return true;
    case TOKEN_temperature: reader.ReadFixedPoint(m_Temperature); return true;
    case TOKEN_precipitation: reader.ReadFixedPoint(m_Precipitation); return true;
    case TOKEN_muddyness: reader.ReadFixedPoint(m_Muddyness); return true;
    case TOKEN_frozen: reader.ReadFixedPoint(m_Frozen); return true;
    case TOKEN_cloud_coverage: reader.ReadFixedPoint(m_CloudCoverage); return true;
    default: reader.SkipValue(); return true;
    }
}

void CWeather::Reset()
{
    m_Humidity = CFixedPoint();
    m_Pressure = s_Limits.m_PressureDefault;
    m_WindSpeed = CFixedPoint();
    m_Temperature = CFixedPoint();
    m_Precipitation = CFixedPoint();
    m_Muddyness = CFixedPoint();
    m_Frozen = CFixedPoint();
    m_CloudCoverage = CFixedPoint();
    m_Front = nullptr;
}

void CWeather::Clamp()
{
    m_Humidity = Limit(m_Humidity, s_Limits.m_MinHumidity, s_Limits.m_MaxHumidity);
    m_Pressure = Limit(m_Pressure, s_Limits.m_PressureMin, s_Limits.m_PressureMax);
    m_WindSpeed = Limit(m_WindSpeed, CFixedPoint(), MAX_WIND_SPEED);
    m_Temperature = Limit(m_Temperature, MIN_TEMPERATURE, MAX_TEMPERATURE);
    m_Precipitation = Limit(m_Precipitation, CFixedPoint(), ONE);
    m_Muddyness = Limit(m_Muddyness, CFixedPoint(), ONE);
    m_Frozen = Limit(m_Frozen, CFixedPoint(), ONE);
    m_CloudCoverage = Limit(m_CloudCoverage, CFixedPoint(), ONE);
}
