// The weather on a generated world taken up for play: a province's hour, its
// target temperature and texts, the fronts born at the low-pressure zones and
// their moves, the high-pressure walk, and the `weather` block of a save.

#include "area_world_fixture.h"

#include "map/terrain.h"
#include "map/weather.h"
#include "map/weather_front.h"
#include "map/weather_manager.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using EW = EWeatherDefine;

constexpr CFixedPoint Milli(int raw)
{
    return CFixedPoint::FromRaw(raw);
}

class WeatherWorldTest : public OwnerAreaWorldTest
{
protected:
    static CWeatherManager& Manager() { return State().GetWeatherManager(); }

    // Sets a weather define and copies the defines into the working constants.
    static void SetDefine(EW key, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_WEATHER)[static_cast<std::size_t>(key)] = raw;
        Manager().Init();
    }

    // A land province whose terrain rains little, and a sea province.
    static CProvince* FindProvince(bool land)
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand() == land && province->GetTemplate()->GetTerrain() != nullptr &&
                !province->GetTemplate()->GetAdjacencies().empty())
                return province;
        return nullptr;
    }

    // Calm weather: no front, default pressure, nothing else.
    static CWeather& Calm(CProvince& province)
    {
        province.SetWeatherFront(nullptr);
        province.GetWeather().Reset();
        return province.GetWeather();
    }

    // The weather manager's block, then every province's weather and front.
    static std::string WeatherDump()
    {
        std::string dump = Write(Manager(), CStream::TYPE_TEXT);
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr)
                dump += Write(province->GetWeather(), CStream::TYPE_TEXT) +
                        (province->GetWeatherFront() != nullptr ? "front\n" : "-\n");
        return dump;
    }

    // The weather block and every province's saved block.
    static std::string ProvinceBlocks()
    {
        std::string blocks = Write(Manager(), CStream::TYPE_TEXT);
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0)
                blocks += Write(*province, CStream::TYPE_TEXT);
        return blocks;
    }

    static std::string Write(const CPersistent& object, int mode)
    {
        return script_test::WriteToMemory(mode, [&object](CWriter& writer) { object.WriteMembers(writer); });
    }
    static void Read(CPersistent& object, const std::string& bytes, int mode)
    {
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes)
                                                                       : script_test::MakeTextReader(bytes);
        object.Read(*reader);
    }
};

TEST_P(WeatherWorldTest, CloudsRainAndTheCloudTest)
{
    CProvince* land = FindProvince(true);
    CProvince* sea = FindProvince(false);
    ASSERT_NE(land, nullptr);
    ASSERT_NE(sea, nullptr);

    // Without a front any cloud on land rains; at sea only clouds above 0.500.
    for (CProvince* province : {land, sea})
    {
        CWeather& weather = Calm(*province);
        weather.SetCloudCoverage(Milli(300));
        weather.Update();
        EXPECT_EQ(weather.GetPrecipitation(), province == land ? Milli(500) : CFixedPoint()) << province->GetProvinceID();
    }

    // At or below 0 degrees the cloud test compares the humidity itself.
    const CFixedPoint limit = CFixedPoint(20) - land->GetTemplate()->GetTerrain()->GetPrecipitation();
    CWeather& weather = Calm(*land);
    weather.SetTemperature(CFixedPoint(-1));
    weather.SetHumidity(std::max(limit, CFixedPoint()) + CFixedPoint(1));
    weather.Update();
    EXPECT_EQ(weather.GetCloudCoverage(), Milli(200) - weather.GetPrecipitation() * Milli(200));
    EXPECT_GT(weather.GetPrecipitation(), CFixedPoint());
}

TEST_P(WeatherWorldTest, FrostByTemperatureAndRain)
{
    CProvince* land = FindProvince(true);
    ASSERT_NE(land, nullptr);
    const CFixedPoint increase = CWeather::GetConstant(EW::HOURLYFROZENINCREASE);
    // Clouds of c fall by 0.050 and rain 2 x the rest on land without a front.
    const struct
    {
        int temperature;
        int clouds;
        int frozen;
        CFixedPoint expected;
    } cases[] = {
        {-6, 200, 0, increase},                        // rain 0.300, below -5: frost
        {-3, 200, 0, CFixedPoint()},                   // rain 0.300 above -5: nothing
        {-3, 100, 100, Milli(100) + Milli(100) * increase},  // rain 0.100: a tenth
        {-12, 0, 100, Milli(100) + Milli(200) * increase},   // dry and very cold: a fifth
        {5, 0, 100, Milli(100) - CWeather::GetConstant(EW::HOURLYTHAW)},
    };
    for (const auto& c : cases)
    {
        CWeather& weather = Calm(*land);
        weather.SetTemperature(CFixedPoint(c.temperature));
        weather.SetCloudCoverage(Milli(c.clouds));
        weather.SetFrozen(Milli(c.frozen));
        weather.Update();
        EXPECT_EQ(weather.GetFrozen(), c.expected) << c.temperature << " " << c.clouds;
    }
}

TEST_P(WeatherWorldTest, TargetTemperatureBySeasonLatitudeNightAndFrost)
{
    CProvince* land = FindProvince(true);
    ASSERT_NE(land, nullptr);
    const CFixedPoint base = land->GetTemplate()->GetClimateBase();
    const struct
    {
        int season;
        int latitude;
        bool night;
        int frozen;
        int wind;
        int change;
    } cases[] = {
        {1, 0, false, 0, 0, -1000},      {1, 700, false, 0, 0, -2000},   {1, 960, true, 0, 0, -5000},
        {2, 0, true, 0, 0, -1000},       {3, 0, false, 0, 0, 5000},      {4, 0, false, 0, 0, 1000},
        {5, 0, false, 0, 0, -4000},      {5, 700, false, 0, 0, -8000},   {5, 960, true, 0, 0, -15000},
        {5, 960, false, 1000, 8000, -16000},
    };
    for (const auto& c : cases)
    {
        CWeather& weather = Calm(*land);
        land->SetSeason(c.season);
        land->SetLatitude(Milli(c.latitude));
        land->SetNight(c.night);
        weather.SetFrozen(Milli(c.frozen));
        weather.SetWindSpeed(Milli(c.wind));
        CFixedPoint expected = base + Milli(c.change);
        // Below -3 with frost the winter wind adds its chill only with the frost.
        if (c.frozen > 0 && base + Milli(-10000) >= CFixedPoint(-3))
            expected = base + Milli(-10000);
        EXPECT_EQ(weather.GetTargetTemperature(), expected) << c.season << " " << c.latitude << " " << c.night;
    }
}

TEST_P(WeatherWorldTest, AttritionAndMovementByTheWeather)
{
    CProvince* land = FindProvince(true);
    ASSERT_NE(land, nullptr);
    const struct
    {
        int temperature;
        int wind;
        int attrition;
    } cases[] = {{35, 0, 1000}, {-20, 0, 1000}, {0, 25, 1000}, {0, 24, 0}, {34, 24, 0}, {-19, 0, 0}};
    for (const auto& c : cases)
    {
        CWeather& weather = Calm(*land);
        weather.SetTemperature(CFixedPoint(c.temperature));
        weather.SetWindSpeed(CFixedPoint(c.wind));
        EXPECT_EQ(weather.GetAttritionFactor(nullptr), Milli(c.attrition)) << c.temperature << " " << c.wind;
    }
    // Mud slows only unfrozen ground; cold adds its own slowing; never below -0.990.
    CWeather& weather = Calm(*land);
    weather.SetMuddyness(CFixedPoint(1));
    EXPECT_EQ(weather.GetMovementModifier(nullptr), CWeather::GetConstant(EW::MUDDYNESSMOVEMENTMODIFIER));
    weather.SetFrozen(Milli(1));
    EXPECT_EQ(weather.GetMovementModifier(nullptr), CFixedPoint());
    SetDefine(EW::MUDDYNESSMOVEMENTMODIFIER, -5000);
    weather.SetFrozen(CFixedPoint());
    EXPECT_EQ(weather.GetMovementModifier(nullptr), Milli(-990));
}

TEST_P(WeatherWorldTest, CompassTextsAndTheWindow)
{
    const struct
    {
        int direction;
        const char* key;
    } texts[] = {{63, "DIR_WEST"}, {64, "DIR_NORTHWEST"}, {939, "DIR_WEST"}, {500, "DIR_EAST"}, {813, "DIR_SOUTH"}};
    for (const auto& c : texts)
        EXPECT_STREQ(CWeather::GetDirectionKey(Milli(c.direction)), c.key) << c.direction;

    const struct
    {
        int angle;
        int direction;
        bool inside;
    } window[] = {{50, 0, true},      {50, 250, true},   {50, 251, false}, {50, 849, false},
                  {50, 850, true},    {50, 1000, true},  {950, 750, true}, {950, 749, false},
                  {950, 150, true},   {950, 151, false}, {950, 1100, true}, {500, 250, false}};
    for (const auto& c : window)
        EXPECT_EQ(CWeatherFront::IsWithinAngle(Milli(c.direction), c.angle, Milli(200)), c.inside)
            << c.angle << " " << c.direction;
}

TEST_P(WeatherWorldTest, FrontsAreBornAtTheLowPressureZones)
{
    const CMap& map = *CMap::GetInstance();
    ASSERT_FALSE(map.GetLowPressureZones().empty());
    const auto [id, seasons] = map.GetLowPressureZones().front();
    CProvince& home = *State().GetProvince(id);
    int season = 1;
    while (season <= 5 && (seasons & (1 << season)) == 0)
        ++season;
    ASSERT_LE(season, 5);
    // Only the first zone may be taken: the others wait.
    SetDefine(EW::MAXFROMEACHPRESSURE, 2000);
    for (int& timer : Manager().GetTimers())
        timer = 100;
    Manager().GetTimers()[0] = 0;
    Manager().GetFronts().clear();
    for (const auto& zone : map.GetLowPressureZones())
        State().GetProvince(zone.first)->SetSeason(season);
    // The direction turns by a half for two fronts a zone, and wraps.
    Manager().GetDirections()[0] = Milli(300);
    for (const int expected : {800, 300})
    {
        home.SetWeatherFront(nullptr);
        Manager().GetFronts().clear();
        Manager().GetTimers()[0] = 0;
        const std::int32_t draws = GetRandomCount();
        ASSERT_TRUE(Manager().SpawnFront());
        EXPECT_EQ(GetRandomCount() - draws, 2);
        const CWeatherFront& front = *Manager().GetFronts().back();
        EXPECT_EQ(front.GetDirection(), Milli(expected));
        EXPECT_EQ(Manager().GetDirections()[0], Milli(expected));
        EXPECT_EQ(front.GetHome(), &home);
        EXPECT_EQ(front.GetProvinces(), std::vector<CProvince*>{&home});
        EXPECT_EQ(front.GetRotation(), Milli(home.GetTemplate()->IsHighHalf() ? -10 : 10));
        EXPECT_GE(Manager().GetTimers()[0], 24);
        EXPECT_LE(Manager().GetTimers()[0], 71);
    }
    // A zone whose timer runs spawns nothing; an offset below 1.000 draws as 1.000 does.
    EXPECT_FALSE(Manager().SpawnFront());
    for (const int offset : {500, 1000})
    {
        SetDefine(EW::LOWPRESSUREOFFSET, offset);
        Manager().GetFronts().clear();
        Manager().GetTimers()[0] = 0;
        home.GetWeather().SetPressure(CFixedPoint(1040));
        const std::int32_t draws = GetRandomCount();
        ASSERT_TRUE(Manager().SpawnFront());
        EXPECT_EQ(GetRandomCount() - draws, 2) << offset;
        EXPECT_EQ(home.GetWeather().GetPressure(),
                  std::max(CFixedPoint(1040) - CWeather::GetConstant(EW::LOWPRESSUREBASE), CWeather::GetLimits().m_PressureMin));
    }
}

TEST_P(WeatherWorldTest, AFrontTakesTheNeighboursInItsDirection)
{
    CProvince* from = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr &&
            province->GetTemplate()->GetAdjacencies().size() >= 3)
        {
            from = province;
            break;
        }
    ASSERT_NE(from, nullptr);
    const std::vector<SAdjacency>& records = from->GetTemplate()->GetAdjacencies();
    const CMap& map = *CMap::GetInstance();
    for (const SAdjacency& record : records)
    {
        map.GetProvince(record.m_Neighbour)->SetWeatherFront(nullptr);
        map.GetProvince(record.m_Neighbour)->GetWeather().SetPressure(CFixedPoint(1000));
    }
    from->GetWeather().SetPressure(CFixedPoint(1000));
    const CFixedPoint direction = CFixedPoint::FromRaw(records.front().m_Angle);
    CWeatherFront front(*from, direction, CFixedPoint());
    from->GetWeather().SetPressure(CFixedPoint(1000));
    ASSERT_TRUE(front.Update());
    std::vector<CProvince*> expected;
    for (const SAdjacency& record : records)
        if (CWeatherFront::IsWithinAngle(direction, record.m_Angle, Milli(350)))
        {
            CProvince* neighbour = map.GetProvince(record.m_Neighbour);
            if (std::find(expected.begin(), expected.end(), neighbour) == expected.end())
                expected.push_back(neighbour);
        }
    EXPECT_EQ(front.GetProvinces(), expected);
    EXPECT_EQ(from->GetWeatherFront(), nullptr);
    for (CProvince* taken : expected)
        EXPECT_EQ(taken->GetWeatherFront(), &front);
    EXPECT_EQ(front.GetSpeed(), CWeather::GetConstant(EW::WEATHERMOVEMENTDELAY).GetRaw() / 1000);
}

TEST_P(WeatherWorldTest, ADeadFrontFreesItsHomeAndTheWalkLeavesSupplyAlone)
{
    const CMap& map = *CMap::GetInstance();
    ASSERT_FALSE(map.GetLowPressureZones().empty());
    ASSERT_FALSE(map.GetHighPressureZones().empty());
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr)
            province->SetSupplyDistance(7);
    CProvince& home = *State().GetProvince(map.GetLowPressureZones().front().first);
    for (int& timer : Manager().GetTimers())
        timer = 100;
    Manager().GetFronts().clear();
    // A front over high pressure takes nothing and dies.
    Manager().GetFronts().push_back(std::make_unique<CWeatherFront>(home, Milli(100), Milli(10)));
    home.GetWeather().SetPressure(CFixedPoint(1040));
    Manager().MoveFronts();
    for (std::size_t zone = 0; zone < map.GetLowPressureZones().size(); ++zone)
        EXPECT_EQ(Manager().GetTimers()[zone], map.GetLowPressureZones()[zone].first == home.GetProvinceID() ? 0 : 99)
            << zone;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr)
            ASSERT_EQ(province->GetSupplyDistance(), 7) << province->GetProvinceID();
    // The walk raised the pressure of the high-pressure zones to the top.
    const CProvince& high = *State().GetProvince(map.GetHighPressureZones().front());
    EXPECT_GT(high.GetWeather().GetPressure(), CWeather::GetLimits().m_PressureDefault);
}

// A front that moves after another has taken one of its provinces must not
// leave that province pointing at no front: a loaded game points every front's
// provinces again, so the running game has to agree with it.
TEST_P(WeatherWorldTest, AProvinceTakenFromALaterFrontPointsAtItsTaker)
{
    CProvince* from = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr &&
            !province->GetTemplate()->GetAdjacencies().empty())
        {
            from = province;
            break;
        }
    ASSERT_NE(from, nullptr);
    const SAdjacency& record = from->GetTemplate()->GetAdjacencies().front();
    CProvince& taken = *CMap::GetInstance()->GetProvince(record.m_Neighbour);
    SetDefine(EW::MAXFROMEACHPRESSURE, 0);
    SetDefine(EW::PRESSURETHRESHOLD, 500000);
    Manager().GetFronts().clear();
    Manager().GetFronts().push_back(
        std::make_unique<CWeatherFront>(*from, CFixedPoint::FromRaw(record.m_Angle), CFixedPoint()));
    Manager().GetFronts().push_back(std::make_unique<CWeatherFront>(taken, Milli(0), CFixedPoint()));
    const CWeatherFront* taker = Manager().GetFronts().front().get();
    for (CProvince* province : {from, &taken})
        province->GetWeather().SetPressure(CWeather::GetLimits().m_PressureMin);

    Manager().MoveFronts();
    const std::vector<CProvince*>& provinces = taker->GetProvinces();
    ASSERT_NE(std::find(provinces.begin(), provinces.end(), &taken), provinces.end());
    EXPECT_EQ(taken.GetWeatherFront(), taker);
    // Every province a front lists points at a front that lists it.
    for (const auto& front : Manager().GetFronts())
        for (const CProvince* province : front->GetProvinces())
        {
            const CWeatherFront* holder = province->GetWeatherFront();
            ASSERT_NE(holder, nullptr) << province->GetProvinceID();
            const std::vector<CProvince*>& listed = holder->GetProvinces();
            EXPECT_NE(std::find(listed.begin(), listed.end(), province), listed.end()) << province->GetProvinceID();
        }
}

// The hour takes the fronts off the provinces they covered, not off the whole
// map: a month of fronts goes as it goes with the whole map cleared every
// hour, and after every hour a province points at the last front in list
// order that lists it, at none when no front lists it; a list emptied from
// outside leaves no province pointing at a front that is gone.
TEST_P(WeatherWorldTest, EveryHourOnlyTheFrontsProvincesPointAtAFront)
{
    constexpr int HOURS = 30 * 24;
    const auto expectPointing = [](int hour) {
        std::vector<const CWeatherFront*> expected(State().GetProvinces().size(), nullptr);
        for (const auto& front : std::as_const(Manager()).GetFronts())
            for (const CProvince* province : front->GetProvinces())
                expected[static_cast<std::size_t>(province->GetProvinceID())] = front.get();
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr)
                ASSERT_EQ(province->GetWeatherFront(), expected[static_cast<std::size_t>(province->GetProvinceID())])
                    << "hour " << hour << " province " << province->GetProvinceID();
    };
    std::vector<std::string> dumps[2];
    std::size_t mostFronts = 0;
    for (int run = 0; run < 2; ++run)
    {
        SetRandomSeed(91);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().EnterGame();
        for (int hour = 0; hour < HOURS; ++hour)
        {
            // The list asked for as a caller that may change it: the hour
            // clears the whole map.
            if (run == 1)
                Manager().GetFronts();
            Manager().MoveFronts();
            mostFronts = std::max(mostFronts, std::as_const(Manager()).GetFronts().size());
            if (run == 0)
                expectPointing(hour);
            dumps[run].push_back(Write(Manager(), CStream::TYPE_TEXT));
        }
        dumps[run].push_back(WeatherDump());
    }
    ASSERT_GT(mostFronts, 0U);
    for (std::size_t hour = 0; hour < dumps[0].size(); ++hour)
        ASSERT_EQ(dumps[0][hour], dumps[1][hour]) << hour;

    Manager().GetFronts().clear();
    SetDefine(EW::MAXFROMEACHPRESSURE, 0);
    Manager().MoveFronts();
    ASSERT_TRUE(std::as_const(Manager()).GetFronts().empty());
    expectPointing(-1);
}

TEST_P(WeatherWorldTest, WeatherBlockRoundTripsAndALoadedGameGoesOnAlike)
{
    // The fronts are drawn: the game starts from a generator of its own,
    // whatever the tests before it drew.
    SetRandomSeed(91);
    SetRandomCount(0);
    RestoreRandom();
    NewGameFromHistory();
    State().EnterGame();
    for (int hour = 0; hour < 30; ++hour)
        State().HourlyUpdate();
    ASSERT_FALSE(Manager().GetFronts().empty());
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = Write(Manager(), mode);
        CWeatherManager copy;
        Read(copy, bytes, mode);
        EXPECT_FALSE(copy.HasBadProvince());
        EXPECT_EQ(copy.GetFronts().size(), Manager().GetFronts().size());
        EXPECT_EQ(copy.GetTimers(), Manager().GetTimers());
        EXPECT_EQ(Write(copy, mode), bytes) << mode;
    }
    // A front naming a province beyond the map fails.
    CWeatherManager bad;
    Read(bad, "front = { direction = 0.100 home = 99999 provinces = { 1 } }", CStream::TYPE_TEXT);
    EXPECT_TRUE(bad.HasBadProvince());

    const std::vector<std::uint8_t> saved = State().WriteSavedGame(true);
    State().HourlyUpdate();
    const std::string running = WeatherDump();
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(saved, "weather", error)) << error;
    State().EnterGame();
    State().HourlyUpdate();
    EXPECT_EQ(WeatherDump(), running);
}

// Sixty days of the tiny world: one worker thread and four give the same hash
// every hour and the same save; the save of day thirty, loaded and run thirty
// more days, gives the same hashes and the weather and provinces of day sixty.
TEST_P(WeatherWorldTest, SixtyDaysAlikeOnAnyThreadsAndAfterALoad)
{
    constexpr int HOURS = 60 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::vector<std::uint8_t> half;
    std::vector<std::uint8_t> full[2];
    std::string fullProvinces;
    const auto start = [] {
        SetRandomSeed(91);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().RefreshChecksums();
        State().EnterGame();
    };
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(run == 0 ? 1 : 4);
        start();
        for (int hour = 0; hour < HOURS; ++hour)
        {
            if (hour == HOURS / 2 && run == 0)
                half = State().WriteSavedGame(true);
            State().HourlyTick(State().GetChecksums());
            hashes[run].push_back(State().GetStateHash());
        }
        full[run] = State().WriteSavedGame(false);
        if (run == 0)
            fullProvinces = ProvinceBlocks();
    }
    CGameState::SetThreadSetting(0);
    for (int hour = 0; hour < HOURS; ++hour)
        ASSERT_EQ(hashes[0][static_cast<std::size_t>(hour)], hashes[1][static_cast<std::size_t>(hour)]) << hour;
    EXPECT_EQ(full[0], full[1]);
    EXPECT_FALSE(Errors().find("weather") != std::string::npos) << Errors();

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(half, "day thirty", error)) << error;
    State().EnterGame();
    for (int hour = HOURS / 2; hour < HOURS; ++hour)
    {
        State().HourlyTick(State().GetChecksums());
        ASSERT_EQ(State().GetStateHash(), hashes[0][static_cast<std::size_t>(hour)]) << hour;
    }
    EXPECT_EQ(ProvinceBlocks(), fullProvinces);
}

INSTANTIATE_TEST_SUITE_P(Tiny, WeatherWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
