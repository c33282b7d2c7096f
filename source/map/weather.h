#pragma once
// The weather of one province: eight values that the hourly weather step
// moves from the climate, the season and the neighbours' air, and that
// attrition, combat, movement and supply read. The province writes it as its
// `weather` block. The limits of pressure and humidity come from the weather
// defines, copied in once the weather is set up.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>

class CDefines;
class CProvince;
class CWeatherFront;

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
    // Copies PRESSUREDEFAULT, PRESSUREMIN, PRESSUREMAX, MINHUMIDITY and
    // MAXHUMIDITY of the weather defines into the program's limits.
    static void SetUpLimits(const CDefines& defines);
    static const SLimits& GetLimits();
    // Back to the limits before any set-up (tests).
    static void ResetLimits();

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
    CWeatherFront* GetFront() const { return m_Front; }
    void SetFront(CWeatherFront* front) { m_Front = front; }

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
    CFixedPoint m_Humidity;
    CFixedPoint m_Pressure;
    CFixedPoint m_WindSpeed;
    CFixedPoint m_Temperature;
    CFixedPoint m_Precipitation;
    CFixedPoint m_Muddyness;
    CFixedPoint m_Frozen;
    CFixedPoint m_CloudCoverage;
    CWeatherFront* m_Front = nullptr;
    CProvince* m_Province;
};
