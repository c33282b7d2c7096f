// The province weather record: its saved block, its reset and its limits.

#include "map/weather.h"

#include "rules/defines.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class WeatherTest : public script_test::LoggedTest
{
protected:
    void TearDown() override
    {
        // SetUpConstants changes limits shared by all weather records. Without the reset, the
        // default pressure of 1010 set by the clamp test would reach tests that expect 1013.
        CWeather::ResetConstants();
        LoggedTest::TearDown();
    }

    static std::string Write(const CWeather& weather, int mode)
    {
        // Only the members are written, without a surrounding name or braces, which is the form
        // Read below takes back.
        return script_test::WriteToMemory(mode, [&weather](CWriter& writer) { weather.WriteMembers(writer); });
    }
    static void Read(CWeather& weather, const std::string& bytes, int mode)
    {
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes)
                                                                       : script_test::MakeTextReader(bytes);
        weather.Read(*reader);
    }
};
} // namespace

TEST_F(WeatherTest, DefaultRecordIsAnEmptyBlockAndKeepsItsPressureWhenReadWithoutOne)
{
    CWeather weather;
    EXPECT_EQ(weather.GetPressure(), CFixedPoint(1013));
    // Values at their default are left out, even the nonzero pressure of 1013. A reader therefore
    // has to start from the same defaults, or an omitted value would come back different.
    EXPECT_EQ(Write(weather, CStream::TYPE_TEXT), "");

    // The unknown colour block sits before frozen, so frozen arriving as 0.25 shows that the whole
    // block was skipped. Pressure is not mentioned and must stay as it was.
    Read(weather, "humidity = 40 windspeed = 12.5 colour = { 1 2 } frozen = 0.25", CStream::TYPE_TEXT);
    EXPECT_TRUE(m_Log.empty()) << "other keys are passed over silently";
    EXPECT_EQ(weather.GetPressure(), CFixedPoint(1013));
    EXPECT_EQ(weather.GetWindSpeed(), CFixedPoint::FromRaw(12500));
    EXPECT_EQ(Write(weather, CStream::TYPE_TEXT), "humidity=40.000\nwindspeed=12.500\nfrozen=0.250\n");

    weather.Reset();
    EXPECT_EQ(Write(weather, CStream::TYPE_TEXT), "");
}

TEST_F(WeatherTest, EveryValueRoundTripsInOrderInBothForms)
{
    CWeather weather;
    // The keys stand in exactly the reverse of the order in which they are written, so the
    // expected text below cannot come from echoing the input.
    Read(weather,
         "cloud_coverage = 0.9 frozen = 0.2 muddyness = 0.3 precipitation = 0.4 temperature = -12.5 "
         "windspeed = 30 pressure = 990 humidity = 55",
         CStream::TYPE_TEXT);
    EXPECT_EQ(Write(weather, CStream::TYPE_TEXT),
              "humidity=55.000\npressure=990.000\nwindspeed=30.000\ntemperature=-12.500\nprecipitation=0.400\n"
              "muddyness=0.300\nfrozen=0.200\ncloud_coverage=0.900\n");
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(weather, mode);
        CWeather copy;
        Read(copy, first, mode);
        EXPECT_EQ(Write(copy, mode), first) << mode;
        // Comparing two writes would miss a value that the writer drops both times; reading the
        // temperature from the copy catches that, and checks the sign as well.
        EXPECT_EQ(copy.GetTemperature(), CFixedPoint::FromRaw(-12500)) << mode;
    }
}

TEST_F(WeatherTest, ClampKeepsEveryValueInsideItsLimits)
{
    CDefines defines;
    const struct
    {
        EWeatherDefine m_Key;
        int m_Raw;
    } limits[] = {
        {EWeatherDefine::PRESSUREMIN, 960000}, {EWeatherDefine::PRESSUREMAX, 1040000},
        {EWeatherDefine::PRESSUREDEFAULT, 1010000}, {EWeatherDefine::MINHUMIDITY, 10000},
        {EWeatherDefine::MAXHUMIDITY, 100000},
    };
    // Limits are stored as raw thousandths, so 960000 is a pressure of 960. The table has to be
    // filled before SetUpConstants takes the values from it.
    for (const auto& limit : limits)
        defines.GetGroup(CDefines::GROUP_WEATHER)[static_cast<std::size_t>(limit.m_Key)] = limit.m_Raw;
    CWeather::SetUpConstants(defines);

    // Constructed after the constants are set, because the starting pressure is taken from them at
    // that moment.
    CWeather weather;
    EXPECT_EQ(weather.GetPressure(), CFixedPoint(1010)) << "a reset takes the default pressure of the defines";
    weather.SetWindSpeed(CFixedPoint(250));
    weather.SetTemperature(CFixedPoint(-60));
    weather.SetFrozen(CFixedPoint::FromRaw(-100));
    weather.SetPrecipitation(CFixedPoint(2));
    weather.SetMuddyness(CFixedPoint::FromRaw(500));
    weather.SetCloudCoverage(CFixedPoint::FromRaw(-1));
    weather.SetHumidity(CFixedPoint(5));
    weather.SetPressure(CFixedPoint(1100));
    // This round pushes most values past one end: wind 250 to 200, temperature -60 to -50,
    // humidity 5 to 10, pressure 1100 to 1040. Frozen and cloud coverage rise to 0, precipitation
    // falls to 1, and muddyness at 0.5 is inside its range and stays.
    weather.Clamp();
    EXPECT_EQ(weather.GetWindSpeed(), CFixedPoint(200));
    EXPECT_EQ(weather.GetTemperature(), CFixedPoint(-50));
    EXPECT_EQ(weather.GetFrozen(), CFixedPoint());
    EXPECT_EQ(weather.GetPrecipitation(), CFixedPoint(1));
    EXPECT_EQ(weather.GetMuddyness(), CFixedPoint::FromRaw(500));
    EXPECT_EQ(weather.GetCloudCoverage(), CFixedPoint());
    EXPECT_EQ(weather.GetHumidity(), CFixedPoint(10));
    EXPECT_EQ(weather.GetPressure(), CFixedPoint(1040));
    // The second round takes the opposite ends of the two-sided limits: 70 comes down to 50 and
    // 900 goes up to 960.
    weather.SetTemperature(CFixedPoint(70));
    weather.SetPressure(CFixedPoint(900));
    weather.Clamp();
    EXPECT_EQ(weather.GetTemperature(), CFixedPoint(50));
    EXPECT_EQ(weather.GetPressure(), CFixedPoint(960));
}
