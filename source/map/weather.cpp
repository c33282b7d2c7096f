// The weather record of a province: its saved block, its reset, its limits
// and working constants, its hourly step, its effects and its texts.

#include "map/weather.h"

#include "country/country.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"

#include <algorithm>
#include <array>

namespace
{
// Set up once on the main thread before the weather first runs; read-only after.
CWeather::SLimits s_Limits;
// Indexed by the numeric value of EWeatherDefine. Until SetUpConstants runs, and again after
// ResetConstants, each entry is 0.
std::array<CFixedPoint, static_cast<std::size_t>(EWeatherDefine::COUNT)> s_Constants{};

// These bounds are fixed in code, unlike those of humidity and pressure, which come from the
// defines. The constructor takes whole units, while FromRaw takes thousandths.
constexpr CFixedPoint MAX_WIND_SPEED = CFixedPoint(200);
constexpr CFixedPoint MIN_TEMPERATURE = CFixedPoint(-50);
constexpr CFixedPoint MAX_TEMPERATURE = CFixedPoint(50);
constexpr CFixedPoint WHOLE = CFixedPoint(1);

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

// Has to run before Reset or Update: Reset takes its pressure from the limits, and the hourly step
// reads its rates from the table. The defines are copied, so a later change to them needs another
// call.
void CWeather::SetUpConstants(const CDefines& defines)
{
    for (std::size_t key = 0; key < s_Constants.size(); ++key)
        s_Constants[key] = defines.Get(static_cast<EWeatherDefine>(key));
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

// The key is not range-checked; COUNT itself is already one past the end of the table.
CFixedPoint CWeather::GetConstant(EWeatherDefine key)
{
    return s_Constants[static_cast<std::size_t>(key)];
}

void CWeather::ResetConstants()
{
    s_Limits = SLimits();
    s_Constants.fill(CFixedPoint());
}

// Values at their reset state are left out, so a freshly reset record writes no members. Loading
// therefore has to start from a reset record, and a pressure left out comes back as the default in
// force at that time.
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

// Values are taken as the save gives them; they are brought into range at the end of the next
// Update, not here.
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
    // Pressure rests at the default from the defines, not at 0, and WriteMembers relies on the
    // same value when it decides what to omit.
    m_Pressure = s_Limits.m_PressureDefault;
    m_WindSpeed = CFixedPoint();
    m_Temperature = CFixedPoint();
    m_Precipitation = CFixedPoint();
    m_Muddyness = CFixedPoint();
    m_Frozen = CFixedPoint();
    m_CloudCoverage = CFixedPoint();
}

void CWeather::Clamp()
{
    m_Humidity = Limit(m_Humidity, s_Limits.m_MinHumidity, s_Limits.m_MaxHumidity);
    m_Pressure = Limit(m_Pressure, s_Limits.m_PressureMin, s_Limits.m_PressureMax);
    m_WindSpeed = Limit(m_WindSpeed, CFixedPoint(), MAX_WIND_SPEED);
    m_Temperature = Limit(m_Temperature, MIN_TEMPERATURE, MAX_TEMPERATURE);
    m_Precipitation = Limit(m_Precipitation, CFixedPoint(), WHOLE);
    m_Muddyness = Limit(m_Muddyness, CFixedPoint(), WHOLE);
    m_Frozen = Limit(m_Frozen, CFixedPoint(), WHOLE);
    m_CloudCoverage = Limit(m_CloudCoverage, CFixedPoint(), WHOLE);
}

namespace
{
using EW = EWeatherDefine;

// Reads the table filled by SetUpConstants, so it gives 0 for a key before that.
CFixedPoint K(EW key)
{
    return CWeather::GetConstant(key);
}

// Takes thousandths: Milli(750) is 0.750.
constexpr CFixedPoint Milli(int raw)
{
    return CFixedPoint::FromRaw(raw);
}

// A whole-number multiple, wrapping as the fixed-point sums do.
CFixedPoint Times(int factor, CFixedPoint value)
{
    // Signed overflow would be undefined, so the product is formed in unsigned arithmetic and
    // converted back. Negative values survive this: 10 times -0.5 is raw -500 turned into raw
    // -5000, which is -5.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.GetRaw()) *
                                                          static_cast<std::uint32_t>(factor)));
}

CFixedPoint ModifierOf(const CCountry* country, int key)
{
    // Without a country the modifier is 0, so callers that use 1 minus the modifier get the full,
    // unreduced effect.
    return country != nullptr ? country->GetCumulativeModifier().GetValue(key) : CFixedPoint();
}

// Null when the province, its template or the template's terrain is missing; callers have to test
// for it.
const CTerrain* TerrainOf(const CProvince* province)
{
    const CProvinceTemplate* definition = province != nullptr ? province->GetTemplate() : nullptr;
    return definition != nullptr ? definition->GetTerrain() : nullptr;
}

// The province's season, computed first while it is still 0.
int SeasonOf(CProvince* province)
{
    if (province == nullptr)
        return 0;
    // This writes to the province, even when reached from the const GetTargetTemperature.
    if (province->GetSeason() == 0)
        province->UpdateSeason();
    return province->GetSeason();
}

// Indexed by the numbers GetTypeKey returns, so the order has to follow the WEATHER_ constants.
const char* const TYPE_KEYS[WEATHER_TYPE_COUNT] = {
    "", "weather_partialcloud", "weather_cloud", "weather_rain", "weather_thunderstorm", "weather_snow",
    "weather_snow_storm",
};
} // namespace

bool CWeather::HasFront() const
{
    return m_Province != nullptr && m_Province->GetWeatherFront() != nullptr;
}

// One hour's step, in which each stage feeds the next: wind, humidity, clouds, precipitation,
// ground, temperature, pressure. Reordering changes the results, since later stages read what
// earlier ones have just written. Values are limited once, at the end, so stages in between may
// see a precipitation above 1.
void CWeather::Update()
{
    const bool front = HasFront();
    const bool land = IsLandProvince(m_Province);
    const CTerrain* terrain = TerrainOf(m_Province);
    // Without a front the wind loses a quarter each hour: 20 becomes 15, then 11.25.
    if (!front)
        m_WindSpeed = m_WindSpeed * Milli(750);

    // Evaporation.
    CFixedPoint t = m_Temperature < CFixedPoint() ? CFixedPoint() : m_Temperature;
    // At sea the evaporation factor stays 1 and ten degrees are added, so even freezing water
    // gives off moisture. On land the terrain's humidity is the factor, and a missing terrain
    // gives none.
    CFixedPoint e = CFixedPoint(1);
    if (land)
        e = terrain != nullptr ? terrain->GetHumidity() : CFixedPoint();
    else
        t += CFixedPoint(10);
    const CFixedPoint g = e * CFixedPoint(5);
    // Moist air takes up less. Dividing from 1 upwards keeps a humidity of 0 from being a divisor
    // and small values from boosting the gain.
    if (m_Humidity >= CFixedPoint(1))
        t = t / m_Humidity;
    // Pressure as a share of its range: 0 at the minimum gives full evaporation, 1 at the maximum
    // gives none. On land with temperature 20, terrain humidity 0.1, no moisture yet and a share
    // of 0.5, g is 0.5 and humidity rises by 0.5 * 20 * 0.5 = 5.
    const CFixedPoint p = (m_Pressure - s_Limits.m_PressureMin) / (s_Limits.m_PressureMax - s_Limits.m_PressureMin);
    m_Humidity += (CFixedPoint(1) - p) * t * g;

    // Clouds.
    const CFixedPoint r = m_Temperature > CFixedPoint() ? Times(10, m_Humidity) / m_Temperature : m_Humidity;
    // Warm air needs more moisture to form clouds. At temperature 20 and humidity 50, r is 500 /
    // 20 = 25: enough on land, where the limit is 20 less the terrain's precipitation, but not at
    // sea, where it is 50 less that value.
    CFixedPoint limit = CFixedPoint(50) - (terrain != nullptr ? terrain->GetPrecipitation() : CFixedPoint());
    if (land)
        limit -= CFixedPoint(30);
    // The humidity test matters where the terrain's precipitation pushes the limit to 0 or below;
    // dry air would otherwise form clouds.
    if (r >= limit && m_Humidity > CFixedPoint())
        m_CloudCoverage += front ? Milli(100) : Milli(200);
    else
        m_CloudCoverage -= Milli(50);

    // Precipitation.
    m_Precipitation = CFixedPoint();
    // Land without a front rains from the first cloud, under a front above 0.25, and the sea above
    // 0.5. Since no threshold is negative, a coverage that fell below 0 gives no precipitation.
    const CFixedPoint threshold = !land ? Milli(500) : (front ? Milli(250) : CFixedPoint());
    if (m_CloudCoverage > threshold)
        m_Precipitation = Times(2, m_CloudCoverage - threshold);
    // Without a front, rain uses up its source. On land a coverage of 0.5 gives precipitation 1,
    // which takes 0.2 off the clouds and 10 off the humidity. Under a front neither is used up.
    if (!front)
    {
        m_CloudCoverage -= m_Precipitation * Milli(200);
        m_Humidity -= m_Precipitation * CFixedPoint(10);
    }

    // The ground comes first, so mud and frost react to the temperature the hour began with, while
    // the target temperature below sees the new frost and precipitation.
    if (land)
        UpdateGround();
    UpdateTemperature(land);

    // Pressure recovery.
    if (m_Pressure < s_Limits.m_PressureDefault && (land || !front))
        m_Pressure += K(EW::PRESSURESTEP);
    // Kept last so that the limits hold after each of the steps above, the pressure step included.
    Clamp();
}

void CWeather::UpdateGround()
{
    // Without a province the infrastructure counts as full, which makes the mud gain below 0.
    const CFixedPoint i = m_Province != nullptr ? m_Province->GetInfrastructure() : CFixedPoint(1);
    // Heavy rain, or frozen ground at -5 or warmer, makes mud, and good infrastructure slows it:
    // 0.4 gives 0.6 * 0.05 = 0.03 an hour. Otherwise the ground dries by 0.005 times the
    // infrastructure, but by at least 0.002.
    if (m_Precipitation > Milli(500) || (m_Frozen > CFixedPoint() && m_Temperature >= CFixedPoint(-5)))
        m_Muddyness += (CFixedPoint(1) - i) * Milli(50);
    else
        m_Muddyness -= std::max(i * Milli(5), Milli(2));
    if (m_Temperature > CFixedPoint(15))
        m_Muddyness -= Milli(5);
    // Below -5 the mud is gone at once, whatever the lines above added.
    if (m_Temperature < CFixedPoint(-5))
        m_Muddyness = CFixedPoint();

    const CFixedPoint increase = K(EW::HOURLYFROZENINCREASE);
    // The first matching branch decides. A dry hour at -12 adds a fifth of the increase while
    // frost is under 0.5, and one at -4 adds a tenth while it is under 0.25. Above 0 the ground
    // thaws.
    if (m_Temperature < CFixedPoint() && m_Precipitation > Milli(250))
    {
        // Wet hours between -5 and 0 end in this branch without a change; the slower dry rates are
        // not tried for them.
        if (m_Temperature < CFixedPoint(-5))
            m_Frozen += increase;
    }
    else if (m_Temperature < CFixedPoint(-10) && m_Frozen < Milli(500))
        m_Frozen += Milli(200) * increase;
    else if (m_Temperature < CFixedPoint(-2) && m_Frozen < Milli(250))
        m_Frozen += Milli(100) * increase;
    else if (m_Temperature > CFixedPoint())
        m_Frozen -= K(EW::HOURLYTHAW);
}

void CWeather::UpdateTemperature(bool land)
{
    // k counts how many times the base speed is applied, and the factors multiply. On land at 5
    // with a target of 20, k is 2 * 10 = 20, and season 3 makes it 200 when the speed is positive.
    int k = land ? 2 : 1;
    const CFixedPoint target = GetTargetTemperature();
    if (target > m_Temperature + CFixedPoint(10))
        k *= 10;
    // Cooling has a middle tier that warming lacks: a gap above 5 gives five times the speed, one
    // above 10 ten times.
    if (target < m_Temperature - CFixedPoint(10))
        k *= 10;
    else if (target < m_Temperature - CFixedPoint(5))
        k *= 5;
    const CFixedPoint speed = K(EW::TEMPERATURECHANGESPEED);
    const int season = SeasonOf(m_Province);
    if (speed > CFixedPoint() && season == 3)
        k *= 10;
    if (speed < CFixedPoint() && season == 5)
        k *= 2;
    // The step is not cut to the remaining gap, so the temperature can pass the target and turn
    // back in a later hour.
    const CFixedPoint step = Times(k, speed);
    if (m_Temperature > target)
        m_Temperature -= step;
    else
        m_Temperature += step;
}

// Starts from the template's climate base and applies season, night, clouds and precipitation in
// that order. Base 4 in season 5 at latitude 0.7 gives -4; full frost and wind 20 take off 7.5,
// night 5 and precipitation 4, ending at -20.5.
CFixedPoint CWeather::GetTargetTemperature() const
{
    const CProvinceTemplate* definition = m_Province != nullptr ? m_Province->GetTemplate() : nullptr;
    CFixedPoint z = definition != nullptr ? definition->GetClimateBase() : CFixedPoint();
    const CFixedPoint latitude = m_Province != nullptr ? m_Province->GetLatitude() : CFixedPoint();
    const bool night = m_Province != nullptr && m_Province->IsNightNow();
    const int season = SeasonOf(m_Province);
    // A season outside 1 to 5 adds no offset, and the night drop below skips it as well.
    switch (season)
    {
    case 1:
        z -= latitude > Milli(950) ? CFixedPoint(3) : (latitude > Milli(650) ? CFixedPoint(2) : CFixedPoint(1));
        break;
    case 2:
    case 4: z += CFixedPoint(1); break;
    case 3: z += CFixedPoint(5); break;
    case 5:
        z -= latitude > Milli(950) ? CFixedPoint(10) : (latitude > Milli(650) ? CFixedPoint(8) : CFixedPoint(4));
        if (z < CFixedPoint(-3) && m_Frozen >= CFixedPoint(1))
            z -= Milli(125) * m_WindSpeed + CFixedPoint(5);
        break;
    default: break;
    }
    // Winter nights are colder than the nights of the other seasons.
    if (night && season >= 1 && season <= 5)
        z -= season == 5 ? CFixedPoint(5) : CFixedPoint(2);
    // Clouds cool the sea at all temperatures, but land only while the target is above 10.
    if (z > CFixedPoint(10) || !IsLandProvince(m_Province))
        z -= m_CloudCoverage * K(EW::CLOUDCOVERAGETEMPERATUREDROP);
    // Tested after the cloud drop, so cooling by clouds can bring the target under 3 and cause
    // this further drop.
    if (z < CFixedPoint(3) && m_Precipitation > CFixedPoint())
        z -= CFixedPoint(4);
    return z;
}

int CWeather::GetTypeKey() const
{
    // Reads the defines directly instead of the table, so the look does not depend on
    // SetUpConstants.
    const CDefines& defines = CDefines::GetInstance();
    // The order ranks the types: snow before rain, rain before cloud. The comparison is strict, so
    // precipitation at exactly -5 can count as rain but not as snow.
    if (m_Precipitation > defines.Get(EW::GFX_SNOW_LIMIT) && m_Temperature < CFixedPoint(-5))
        return m_WindSpeed > defines.Get(EW::GFX_SNOW_STORM_LIMIT) ? WEATHER_SNOW_STORM : WEATHER_SNOW;
    if (m_Precipitation > defines.Get(EW::GFX_RAIN_LIMIT))
        return m_WindSpeed > defines.Get(EW::GFX_STORM_LIMIT) ? WEATHER_THUNDERSTORM : WEATHER_RAIN;
    if (m_CloudCoverage > defines.Get(EW::GFX_CLOUD_LIMIT))
        return WEATHER_CLOUD;
    if (m_CloudCoverage > defines.Get(EW::GFX_PARTIAL_CLOUD_LIMIT))
        return WEATHER_PARTIAL_CLOUD;
    return WEATHER_CLEAR;
}

const char* CWeather::GetTypeKeyText(int type)
{
    return type >= 0 && type < WEATHER_TYPE_COUNT ? TYPE_KEYS[type] : "";
}

const char* CWeather::GetDirectionKey(CFixedPoint direction)
{
    // A full turn is 1000 thousandths, split into eight sectors about 125 wide and centred on
    // multiples of 125. West lies around 0 and so takes both ends: 63 is west, 64 northwest, 250
    // north and 939 west again. Values beyond a full turn are not wrapped.
    const std::int32_t x = direction.GetRaw();
    if (x <= 63 || x > 938)
        return "DIR_WEST";
    if (x <= 188)
        return "DIR_NORTHWEST";
    if (x <= 313)
        return "DIR_NORTH";
    if (x <= 438)
        return "DIR_NORTHEAST";
    if (x <= 563)
        return "DIR_EAST";
    if (x <= 688)
        return "DIR_SOUTHEAST";
    if (x <= 813)
        return "DIR_SOUTH";
    return "DIR_SOUTHWEST";
}

std::string CWeather::GetDirectionText(CFixedPoint direction)
{
    return GetLocalisedText(GetDirectionKey(direction));
}

std::string CWeather::GetTooltip() const
{
    const auto line = [](const char* key, CFixedPoint value, int decimals, const std::string& unit) {
        return GetLocalisedText(key) + ": " + ThousandthsToString(value.GetRaw(), decimals) + unit;
    };
    // For values held as fractions: 0.25 shows as 25.00%. Humidity is not such a fraction and goes
    // through line unscaled.
    const auto percent = [&line](const char* key, CFixedPoint value) {
        return line(key, Times(100, value), 2, "%\n");
    };
    return line("TEMPERATURE", m_Temperature, 1, "C\n") + line("PRESSURE", m_Pressure, 1, "mb\n") +
           line("WINDSPEED", m_WindSpeed, 1, GetLocalisedText("KPH") + "\n") + line("HUMIDITY", m_Humidity, 2, "%\n") +
           percent("OVERCAST", m_CloudCoverage) + percent("PRECIPITATION", m_Precipitation) +
           percent("MUDDY", m_Muddyness) + percent("FROZEN", m_Frozen);
}

CFixedPoint CWeather::GetAttritionFactor(const CCountry* country) const
{
    // Heat is tested first, then cold, then wind, and the first match returns, so causes do not
    // add up. In humid terrain a jungle modifier of 0.2 lowers the factor to 0.8; the wind case
    // has no reduction.
    if (m_Temperature >= K(EW::HIGHTEMPERATUREATTRITIONTHRESHOLD))
    {
        const CTerrain* terrain = TerrainOf(m_Province);
        if (terrain != nullptr && terrain->GetHumidity() > CFixedPoint())
            return CFixedPoint(1) - ModifierOf(country, MODIFIER_JUNGLE_EFFECTS);
        return CFixedPoint(1);
    }
    if (m_Temperature <= K(EW::LOWTEMPERATUREATTRITIONTHRESHOLD))
        return CFixedPoint(1) - ModifierOf(country, MODIFIER_WINTER_EFFECTS);
    return m_WindSpeed >= K(EW::WINDATTRITIONTHRESHOLD) ? CFixedPoint(1) : CFixedPoint();
}

CFixedPoint CWeather::GetLandCombatPenalty(const CCountry* country) const
{
    CFixedPoint v = m_Precipitation * (m_WindSpeed + CFixedPoint(5)) * K(EW::LANDRAINIMPACTMODIFIER);
    // The cap applies to the rain part alone; cold and heat are added afterwards and can take the
    // sum beyond it.
    v = std::min(v, K(EW::LANDRAINIMPACTCAP));
    const CFixedPoint low = K(EW::LANDLOWTEMPERATURETHRESHOLD);
    if (m_Temperature < low)
    {
        const CFixedPoint cold = CFixedPoint::FromRaw((-(m_Temperature + low)).GetRaw() / 20);
        v += cold * K(EW::LANDLOWTEMPERATUREIMPACT) * (CFixedPoint(1) - ModifierOf(country, MODIFIER_WINTER_EFFECTS));
    }
    if (m_Temperature > K(EW::LANDHIGHTEMPERATURETHRESHOLD))
    {
        // Heat is a flat amount, however far the threshold is passed, and the country's modifier
        // lowers it in humid terrain only.
        CFixedPoint heat = K(EW::LANDHIGHTEMPERATUREIMPACT);
        const CTerrain* terrain = TerrainOf(m_Province);
        if (terrain != nullptr && terrain->GetHumidity() > CFixedPoint())
            heat = heat * (CFixedPoint(1) - ModifierOf(country, MODIFIER_JUNGLE_EFFECTS));
        v += heat;
    }
    return v;
}

// Shared by air combat and bombing, which differ just in their keys. Wind, clouds and rain scale
// with their strength, while cold and heat add a fixed impact once the threshold is reached.
CFixedPoint CWeather::GetFlyingPenalty(const SFlyingKeys& keys) const
{
    CFixedPoint v = K(keys.m_Wind) * m_WindSpeed;
    if (m_Temperature <= K(keys.m_LowThreshold))
        v += K(keys.m_LowImpact);
    if (m_Temperature >= K(keys.m_HighThreshold))
        v += K(keys.m_HighImpact);
    return v + m_CloudCoverage * K(keys.m_Cloud) + m_Precipitation * K(keys.m_Rain);
}

CFixedPoint CWeather::GetAirPenalty() const
{
    // The braces fill SFlyingKeys by position and the keys share one type, so two swapped entries
    // would still compile.
    return GetFlyingPenalty({EW::AIRWINDSPEEDMODIFIER, EW::AIRLOWTEMPERATURETHRESHOLD, EW::AIRLOWTEMPERATUREIMPACT,
                             EW::AIRHIGHTEMPERATURETHRESHOLD, EW::AIRHIGHTEMPERATUREIMPACT, EW::AIRCLOUDMODIFIER,
                             EW::AIRRAINMODIFIER});
}

CFixedPoint CWeather::GetBombingPenalty() const
{
    return GetFlyingPenalty({EW::BOMBWINDSPEEDMODIFIER, EW::BOMBLOWTEMPERATURETHRESHOLD, EW::BOMBLOWTEMPERATUREIMPACT,
                             EW::BOMBHIGHTEMPERATURETHRESHOLD, EW::BOMBHIGHTEMPERATUREIMPACT, EW::BOMBCLOUDMODIFIER,
                             EW::BOMBRAINMODIFIER});
}

CFixedPoint CWeather::GetMovementModifier(const CCountry* country) const
{
    // Even a trace of frost cancels the mud part. With no frost, muddyness 0.5 and a modifier of
    // -0.8 give -0.4.
    CFixedPoint v = m_Frozen == CFixedPoint() ? m_Muddyness * K(EW::MUDDYNESSMOVEMENTMODIFIER) : CFixedPoint();
    if (m_Temperature < K(EW::LANDLOWTEMPERATURETHRESHOLD))
        v += K(EW::COLDMOVEMENTMODIFIER) * (CFixedPoint(1) - ModifierOf(country, MODIFIER_WINTER_EFFECTS));
    // The floor keeps 1 plus the result at 0.010 or more.
    return std::max(v, Milli(-990));
}
