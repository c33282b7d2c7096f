#pragma once
// The weather of one province: eight values that the hourly weather step
// moves from the climate, the season and the neighbours' air, and that
// attrition, combat, movement and supply read. The province writes it as its
// `weather` block. The limits of pressure and humidity and the working
// constants come from the weather defines, copied in once the weather is set
// up (the weather manager's Init).

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>

class CCountry;
class CDefines;
class CProvince;
enum class EWeatherDefine : int;

// The weather drawn on the map, as the province stores it: an index of the
// type keys, clear sky first.
enum EWeatherType : int
{
    WEATHER_CLEAR = 0,
    WEATHER_PARTIAL_CLOUD,
    WEATHER_CLOUD,
    WEATHER_RAIN,
    WEATHER_THUNDERSTORM,
    WEATHER_SNOW,
    WEATHER_SNOW_STORM,
    WEATHER_TYPE_COUNT,
};

class CWeather : public CPersistent
{
public:
    // The pressure of a reset, and the limits of pressure and humidity, as
    // the program uses them: a pressure of 1013.000 and no limits until the
    // defines are copied in.
    struct SLimits
    {
        CFixedPoint m_PressureDefault = CFixedPoint(1013);
        CFixedPoint m_PressureMin = CFixedPoint::FromRaw(INT32_MIN);
        CFixedPoint m_PressureMax = CFixedPoint::FromRaw(INT32_MAX);
        CFixedPoint m_MinHumidity = CFixedPoint::FromRaw(INT32_MIN);
        CFixedPoint m_MaxHumidity = CFixedPoint::FromRaw(INT32_MAX);
    };
    // Copies the weather defines into the working constants, and
    // PRESSUREDEFAULT, PRESSUREMIN, PRESSUREMAX, MINHUMIDITY and MAXHUMIDITY
    // into the program's limits. Runs on the main thread before any hour.
    static void SetUpConstants(const CDefines& defines);
    static const SLimits& GetLimits();
    // The working copy of a weather define (0 before the set-up).
    static CFixedPoint GetConstant(EWeatherDefine key);
    // Back to the limits and constants before any set-up (tests).
    static void ResetConstants();

    // The type key's text: "weather_rain" and the like, empty for clear sky.
    static const char* GetTypeKeyText(int type);
    // The compass text key of a heading in thousandths of a turn ("DIR_WEST").
    static const char* GetDirectionKey(CFixedPoint direction);
    // Its localised text.
    static std::string GetDirectionText(CFixedPoint direction);

    explicit CWeather(CProvince* province = nullptr) : m_Province(province) { Reset(); }

    // Each value only away from its default: 0, for the pressure the default pressure.
    void WriteMembers(CWriter& writer) const override;
    // The eight keys as decimals; other keys are passed over without a report.
    bool ReadMember(CReader& reader, int token) override;

    // Pressure the default pressure, every other value 0, no front.
    void Reset();
    // Brings every value inside its limits: humidity and pressure those of
    // the defines, wind speed 0 to 200, temperature -50 to 50, the rest 0 to 1.
    void Clamp();

    CProvince* GetProvince() const { return m_Province; }
    // A front covers the province (read through the province, so no pointer
    // outlives a front that died).
    bool HasFront() const;

    // One hour of the weather; reads the province's front, template,
    // terrain, infrastructure, season and night flag, writes only itself
    // (and the province's season while it is still 0).
    void Update();
    CFixedPoint GetTargetTemperature() const;
    // An EWeatherType, by the drawing thresholds of the defines.
    int GetTypeKey() const;
    // Eight lines: temperature, pressure, wind, humidity, clouds, rain, mud, frost.
    std::string GetTooltip() const;
    // The effects, for a country's winter and jungle modifiers (null: none).
    CFixedPoint GetAttritionFactor(const CCountry* country) const;
    CFixedPoint GetLandCombatPenalty(const CCountry* country) const;
    CFixedPoint GetAirPenalty() const;
    CFixedPoint GetBombingPenalty() const;
    CFixedPoint GetMovementModifier(const CCountry* country) const;

    CFixedPoint GetHumidity() const { return m_Humidity; }
    void SetHumidity(CFixedPoint value) { m_Humidity = value; }
    CFixedPoint GetPressure() const { return m_Pressure; }
    void SetPressure(CFixedPoint value) { m_Pressure = value; }
    CFixedPoint GetWindSpeed() const { return m_WindSpeed; }
    void SetWindSpeed(CFixedPoint value) { m_WindSpeed = value; }
    CFixedPoint GetTemperature() const { return m_Temperature; }
    void SetTemperature(CFixedPoint value) { m_Temperature = value; }
    CFixedPoint GetPrecipitation() const { return m_Precipitation; }
    void SetPrecipitation(CFixedPoint value) { m_Precipitation = value; }
    CFixedPoint GetMuddyness() const { return m_Muddyness; }
    void SetMuddyness(CFixedPoint value) { m_Muddyness = value; }
    CFixedPoint GetFrozen() const { return m_Frozen; }
    void SetFrozen(CFixedPoint value) { m_Frozen = value; }
    CFixedPoint GetCloudCoverage() const { return m_CloudCoverage; }
    void SetCloudCoverage(CFixedPoint value) { m_CloudCoverage = value; }

private:
    // The keys of one kind of flying's penalty.
    struct SFlyingKeys
    {
        EWeatherDefine m_Wind;
        EWeatherDefine m_LowThreshold;
        EWeatherDefine m_LowImpact;
        EWeatherDefine m_HighThreshold;
        EWeatherDefine m_HighImpact;
        EWeatherDefine m_Cloud;
        EWeatherDefine m_Rain;
    };
    // Mud and frost of a land province.
    void UpdateGround();
    void UpdateTemperature(bool land);
    CFixedPoint GetFlyingPenalty(const SFlyingKeys& keys) const;

    CFixedPoint m_Humidity;
    CFixedPoint m_Pressure;
    CFixedPoint m_WindSpeed;
    CFixedPoint m_Temperature;
    CFixedPoint m_Precipitation;
    CFixedPoint m_Muddyness;
    CFixedPoint m_Frozen;
    CFixedPoint m_CloudCoverage;
    CProvince* m_Province;
};
