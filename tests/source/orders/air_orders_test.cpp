// The air missions on the land orders' row: the base's keys, readiness,
// time of day, areas and the sortie cycle; the bombing missions' targets and
// values; the tactical strikes' scores, rotation and the convoy raid's
// cadence.

#include "source/orders/air_fixture.h"

#include "map/province_template.h"
#include "orders/air_bombing_orders.h"
#include "orders/air_strike_orders.h"
#include "persistence/keyword_table.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "source/orders/order_streams.h"

#include <cmath>
#include <string>

using namespace order_test;

namespace
{
int CountOf(const std::string& text, const std::string& word)
{
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

int IdOf(const CProvince* province)
{
    return province != nullptr ? province->GetProvinceID() : 0;
}
} // namespace

TEST_F(AirOrderTest, TheMissionsKeysAndTheirRoundTrips)
{
    CUnit& unit = Air(1);
    std::unique_ptr<COrder> fresh = COrder::Create(TOKEN_strategic_bomb, &unit, &Province(3));
    ASSERT_NE(fresh, nullptr);
    const std::string text = WriteOrder(*fresh, CStream::TYPE_TEXT);
    EXPECT_EQ(CountOf(text, "return_to_base"), 2) << text;
    EXPECT_EQ(CountOf(text, "priority"), 2) << text;
    EXPECT_EQ(CountOf(text, "provinces"), 0) << text;
    EXPECT_EQ(CountOf(text, "current"), 0) << text;
    for (const char* air : {"\nbomber=0.000", "short_bomber=0.000", "fighter=0.000"})
        EXPECT_EQ(CountOf(text, air), 1) << air << "\n" << text;
    EXPECT_EQ(CountOf(text, "infantry"), 0) << text;
    EXPECT_EQ(CountOf(text, "transport_ship"), 0) << text;

    // The wing counts, the targets and the current target survive both
    // forms; the binary form reads back the count, not its thousandths.
    auto& order = static_cast<CAirOrder&>(*fresh);
    const int bomber = CSubUnitDataBase::GetInstance().FindByName("bomber")->GetIndex();
    order.SetRequestedWings(bomber, 3);
    order.Read(*script_test::MakeTextReader("provinces = 3 provinces = 2"));
    order.SetCurrentTarget(&Province(2));
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = WriteOrder(order, mode);
        std::unique_ptr<COrder> copy = COrder::Create(TOKEN_strategic_bomb, &unit, nullptr);
        const std::unique_ptr<CReader> reader = MakeReader(written, mode);
        copy->Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        const auto& read = static_cast<const CAirOrder&>(*copy);
        EXPECT_EQ(read.GetRequestedWings().Get(bomber), 3) << mode;
        EXPECT_EQ(Ids(read.GetTargets()), (std::vector<int>{3, 2})) << mode;
        EXPECT_EQ(IdOf(read.GetCurrentTarget()), 2) << mode;
        EXPECT_EQ(WriteOrder(*copy, mode), written) << mode;
    }

    // Saved target ids are read as listed, twice when twice; an id outside
    // the map refuses the order, as a save's bad id must.
    const struct
    {
        const char* text;
        std::vector<int> targets;
        bool refused;
    } cases[] = {
        {"provinces = 2 provinces = 2", {2, 2}, false},
        {"provinces = 4 provinces = 99", {4}, true},
        {"current = 0", {}, true},
        {"bomber = 2", {}, false},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<COrder> read = COrder::Create(TOKEN_strategic_bomb, &unit, nullptr);
        read->Read(*script_test::MakeTextReader(c.text));
        EXPECT_EQ(Ids(static_cast<CAirOrder&>(*read).GetTargets()), c.targets) << c.text;
        EXPECT_EQ(read->WasRefused(), c.refused) << c.text;
    }
}

TEST_F(AirOrderTest, TheTimeOfDayGroundsOrTurnsTheMission)
{
    // A night hour and a day hour of the base province.
    int night = -1;
    int day = -1;
    for (int hour = 0; hour < 24; ++hour)
    {
        COrvDate date("1940.6.10");
        date.AddHours(hour);
        (Province(1).IsNightAtDate(date) ? night : day) = hour;
    }
    ASSERT_GE(night, 0);
    ASSERT_GE(day, 0);
    const struct
    {
        int time;
        bool atNight;
        bool flies;
    } cases[] = {
        {0, false, true}, {0, true, false}, {1, false, false}, {1, true, true}, {2, false, true}, {2, true, true},
    };
    for (const auto& c : cases)
    {
        m_Clock.m_Date = COrvDate("1940.6.10");
        m_Clock.m_Date.AddHours(c.atNight ? night : day);
        // At its base the unit stops moving; away from it, it turns home.
        CUnit& home = Air(1);
        home.SetPath({2}, true);
        std::unique_ptr<COrder> grounded = COrder::Create(TOKEN_strategic_bomb, &home, &Province(3));
        EXPECT_EQ(CAirOrder::CheckMissionTime(static_cast<CAirOrder&>(*grounded), c.time, Province(1)), c.flies);
        EXPECT_EQ(home.HasPath(), c.flies) << c.time;
        EXPECT_FALSE(grounded->IsReturningToBase());

        CUnit& away = Air(3);
        std::unique_ptr<COrder> flying = COrder::Create(TOKEN_strategic_bomb, &away, &Province(3));
        EXPECT_EQ(CAirOrder::CheckMissionTime(static_cast<CAirOrder&>(*flying), c.time, Province(1)), c.flies);
        EXPECT_EQ(flying->IsReturningToBase(), !c.flies) << c.time;
        if (!c.flies)
        {
            ASSERT_TRUE(away.HasPath());
            EXPECT_EQ(away.GetPath().back(), 1);
        }
    }
}

TEST_F(AirOrderTest, ReadinessFollowsTheStanceLimits)
{
    SetMilitary(EMilitaryDefine::AGGRESSIVE_STRENGTH_LIMIT, 500);
    SetMilitary(EMilitaryDefine::DEFENSIVE_STRENGTH_LIMIT, 900);
    SetMilitary(EMilitaryDefine::PASSIVE_STRENGTH_LIMIT, 950);
    CUnit& unit = Air(1);
    unit.GetSubUnits().front()->SetStrength(CFixedPoint(80));
    std::unique_ptr<COrder> order = COrder::Create(TOKEN_strategic_bomb, &unit, &Province(3));
    const struct
    {
        int stance;
        bool ready;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& c : cases)
    {
        order->SetStance(c.stance);
        EXPECT_EQ(order->IsReady(), c.ready) << c.stance;
    }
    // Stance 3 takes the defensive limits, not the passive ones.
    SetMilitary(EMilitaryDefine::DEFENSIVE_STRENGTH_LIMIT, 800);
    order->SetStance(3);
    EXPECT_TRUE(order->IsReady());
    order->SetStance(2);
    EXPECT_FALSE(order->IsReady());

    // Organisation against the type's default, and the start date.
    order->SetStance(0);
    SetMilitary(EMilitaryDefine::AGGRESSIVE_ORGANISATION_LIMIT, 600);
    unit.GetSubUnits().front()->SetOrganisation(CFixedPoint(15));
    EXPECT_FALSE(order->IsReady()) << "0.500 of the default organisation";
    unit.GetSubUnits().front()->SetOrganisation(CFixedPoint(18));
    EXPECT_TRUE(order->IsReady());
    COrvDate later = m_Clock.m_Date;
    later.AddHours(1);
    order->SetDates(later, DEFAULT_DATE);
    EXPECT_FALSE(order->IsReady());
}

TEST(AirOrderAngles, TheSectorTestKeepsANegativeLowerEdge)
{
    // Direction 0.2, arc width pi/3: the lower edge 0.2 - 0.5236 stays
    // negative, so an angle just below a full turn is outside while the
    // same angle written as a negative one is inside.
    const float half = 1.0471976f / 2.0f;
    const struct
    {
        float angle;
        bool inside;
    } cases[] = {{0.0f, true}, {0.5f, true}, {0.8f, false}, {-0.1f, true}, {-0.4f, false}, {6.1f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CAirOrder::IsAngleInSector(c.angle, 0.2f, half), c.inside) << c.angle;
    // A sector across zero whose upper edge wraps below its lower one.
    EXPECT_TRUE(CAirOrder::IsAngleInSector(6.2f, 6.2f, half));
    EXPECT_TRUE(CAirOrder::IsAngleInSector(0.1f, 6.2f, half));
    EXPECT_FALSE(CAirOrder::IsAngleInSector(3.0f, 6.2f, half));
}

TEST_F(AirOrderTest, TogglingAndBuildingAreas)
{
    ASSERT_LE(Distance(1, 2), 10);
    ASSERT_GT(Distance(1, 3), 10);
    CUnit& unit = Air(1, 1, "short_bomber");
    std::unique_ptr<COrder> made = COrder::Create(TOKEN_strategic_bomb, &unit, &Province(1));
    auto& order = static_cast<CAirOrder&>(*made);
    order.SetAreaAnchor(&Province(1), true);
    EXPECT_TRUE(order.GetTargets().empty()) << "the order's own target does nothing";
    order.SetAreaAnchor(&Province(2), true);
    order.SetAreaAnchor(&Province(3), true);
    EXPECT_EQ(Ids(order.GetTargets()), (std::vector<int>{2})) << "out of range and unlisted: nothing";
    order.SetAreaAnchor(&Province(2), true);
    EXPECT_TRUE(order.GetTargets().empty());
    order.Read(*script_test::MakeTextReader("provinces = 3"));
    ASSERT_EQ(Ids(order.GetTargets()), (std::vector<int>{3}));
    order.SetAreaAnchor(&Province(3), true);
    EXPECT_TRUE(order.GetTargets().empty()) << "a listed province out of range is removed";

    // A new single-province area lists the order's target when in range.
    order.SetAreaAnchor(&Province(2), false);
    EXPECT_EQ(Ids(order.GetTargets()), (std::vector<int>{1}));
    EXPECT_EQ(order.GetAreaAnchor(), &Province(2));
    EXPECT_FLOAT_EQ(order.GetRadius(), static_cast<float>(Distance(1, 2)));

    // A circle reaching the third province: the fill takes what lies within
    // the radius, the marks go with the visited list.
    CUnit& bomber = Air(1);
    std::unique_ptr<COrder> circle = COrder::Create(TOKEN_strategic_bomb, &bomber, &Province(1));
    auto& area = static_cast<CAirOrder&>(*circle);
    area.SetTargetShape(CAirOrder::SHAPE_CIRCLE);
    area.SetAreaAnchor(&Province(3), false);
    std::vector<int> expected{1};
    for (int id = 2; id <= 5; ++id)
        if (Distance(1, id) <= Distance(1, 3))
            expected.push_back(id);
    std::vector<int> listed = Ids(area.GetTargets());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(area.IsMarked(Province(1)));
    EXPECT_FALSE(area.GetVisited().empty());
    area.SetRadius(0.0f);
    EXPECT_EQ(Ids(area.GetTargets()), (std::vector<int>{1})) << "a rebuilt area of radius 0";
    area.ClearVisited();
    EXPECT_FALSE(area.IsMarked(Province(1)));
    EXPECT_TRUE(area.GetVisited().empty());
}

TEST_F(AirOrderTest, TheBaseStepLandsTurnsAndEnds)
{
    CUnit& unit = Air(1);
    std::unique_ptr<COrder> order = COrder::Create(TOKEN_strategic_bomb, &unit, &Province(3));
    auto& mission = static_cast<CAirOrder&>(*order);
    // Landing after the end date ends the mission; a later end date waits.
    COrvDate past = m_Clock.m_Date;
    past.AddHours(-1);
    COrvDate future = m_Clock.m_Date;
    future.AddHours(48);
    mission.SetReturnToBase(true);
    mission.SetDates(DEFAULT_DATE, future);
    EXPECT_TRUE(mission.CAirOrder::Execute());
    EXPECT_FALSE(mission.IsReturningToBase());
    mission.SetReturnToBase(true);
    mission.SetDates(DEFAULT_DATE, past);
    EXPECT_FALSE(mission.CAirOrder::Execute());

    // Away and returning without a path: a new path home.
    unit.SetLocation(&Province(3));
    mission.SetReturnToBase(true);
    EXPECT_TRUE(mission.CAirOrder::Execute());
    ASSERT_TRUE(unit.HasPath());
    EXPECT_EQ(unit.GetPath().back(), 1);

    // Beyond the unit's range the mission turns home and ends.
    CUnit& near = Air(3, 1, "short_bomber");
    std::unique_ptr<COrder> shortOrder = COrder::Create(TOKEN_strategic_bomb, &near, &Province(3));
    EXPECT_FALSE(static_cast<CAirOrder&>(*shortOrder).CAirOrder::Execute());
    EXPECT_TRUE(shortOrder->IsReturningToBase());

    // Without a base every mission ends.
    CUnit& homeless = Air(1, 0);
    for (const int type : {TOKEN_strategic_bomb, TOKEN_port_strike, TOKEN_interdiction, TOKEN_air_convoy_raid})
        EXPECT_FALSE(COrder::Create(type, &homeless, &Province(3))->Execute()) << type;
}

TEST_F(AirOrderTest, StrategicBombingLeavesCrowdedTargets)
{
    War();
    Occupy(3);
    CUnit& escort = Air(1, 1, "bomber", Ger(), 2);
    Give(escort, TOKEN_strategic_bomb, 3).SetCurrentTarget(&Province(3));
    // 2 + 2 > 3 skips the province; 2 + 1 = 3 takes it.
    for (const int wings : {2, 1})
    {
        CUnit& unit = Air(1, 1, "bomber", Ger(), wings);
        std::unique_ptr<COrder> order = COrder::Create(TOKEN_strategic_bomb, &unit, &Province(3));
        auto& mission = static_cast<CAirOrder&>(*order);
        mission.AddTargetProvince(&Province(3));
        EXPECT_EQ(IdOf(mission.ChooseTarget()), wings == 2 ? 0 : 3) << wings;
    }
}

TEST_F(AirOrderTest, TheBombingValues)
{
    War();
    Occupy(3);
    Occupy(4);
    CUnit& unit = Air(1);
    const auto choose = [&unit](int type, std::vector<int> targets) {
        std::unique_ptr<COrder> order = COrder::Create(type, &unit, nullptr);
        auto& mission = static_cast<CAirOrder&>(*order);
        for (const int id : targets)
            mission.AddTargetProvince(CUnit::FindProvince(id));
        return IdOf(mission.ChooseTarget());
    };
    // Anti-air 2.000 halves the value; 0 leaves it whole.
    Province(3).GetCurrentProduction().Set(4, CFixedPoint(10));
    Province(4).GetCurrentProduction().Set(4, CFixedPoint(6));
    ASSERT_TRUE(Province(3).GetModifier().SetValue(MODIFIER_LOCAL_ANTI_AIR, CFixedPoint(2)));
    EXPECT_EQ(choose(TOKEN_strategic_bomb, {3, 4}), 4);
    Province(3).GetModifier().SetValue(MODIFIER_LOCAL_ANTI_AIR, CFixedPoint());
    EXPECT_EQ(choose(TOKEN_strategic_bomb, {3, 4}), 3);
    // The sea passes the war gate; a friendly province does not.
    EXPECT_EQ(choose(TOKEN_strategic_bomb, {5}), 5);
    EXPECT_EQ(choose(TOKEN_strategic_bomb, {2}), 0);

    // Logistics: equal values keep the earlier province; friendly stocks
    // fail the gate, an enemy's empty stocks the stock test.
    Province(2).GetPool().Set(0, CFixedPoint(50));
    EXPECT_EQ(choose(TOKEN_logistical_strike, {2, 3, 4}), 0);
    Province(3).GetPool().Set(0, CFixedPoint(5));
    Province(4).GetPool().Set(0, CFixedPoint(5));
    EXPECT_EQ(choose(TOKEN_logistical_strike, {4, 3}), 4);
    EXPECT_EQ(choose(TOKEN_logistical_strike, {3, 4}), 3);
    Province(4).GetPool().Set(1, CFixedPoint(1));
    Province(4).GetPool().Set(0, CFixedPoint(6));
    EXPECT_EQ(choose(TOKEN_logistical_strike, {3, 4}), 4);

    // Installations by radar, runways by the units based there, ports by
    // the fleets in them and the naval capacity.
    Province(4).GetModifier().SetValue(MODIFIER_RADAR_LEVEL, CFixedPoint(1));
    EXPECT_EQ(choose(TOKEN_installation_strike, {3, 4}), 4);
    Make(LEVEL_NAVY, 3, "transport_ship", Eng());
    EXPECT_EQ(choose(TOKEN_port_strike, {4, 3}), 3);
    Province(4).GetModifier().SetValue(MODIFIER_NAVAL_CAPACITY, CFixedPoint(2));
    EXPECT_EQ(choose(TOKEN_port_strike, {3, 4}), 4);
}

TEST_F(AirOrderTest, TheMissionsValidity)
{
    War();
    Occupy(3);
    CUnit& bomber = Air(1);
    CUnit& fighter = Air(1, 1, "fighter");
    const struct
    {
        CUnit* unit;
        int type;
        int target;
        bool valid;
    } cases[] = {
        {&bomber, TOKEN_strategic_bomb, 3, true},     {&bomber, TOKEN_strategic_bomb, 2, false},
        {&bomber, TOKEN_strategic_bomb, 5, false},    {&fighter, TOKEN_strategic_bomb, 3, false},
        {&fighter, TOKEN_port_strike, 2, true},       {&fighter, TOKEN_port_strike, 5, false},
        {&fighter, TOKEN_interdiction, 3, true},      {&fighter, TOKEN_ground_attack, 2, false},
        {&fighter, TOKEN_naval_strike, 5, true},      {&fighter, TOKEN_naval_strike, 3, false},
        {&fighter, TOKEN_air_convoy_raid, 5, true},   {&fighter, TOKEN_air_convoy_raid, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COrder::Create(c.type, c.unit, &Province(c.target))->IsValid(), c.valid)
            << GetTokenText(c.type) << " " << c.target;
}

TEST_F(AirOrderTest, APortStrikeWithNothingToStrikeEnds)
{
    CUnit& unit = Air(1);
    CAirOrder& order = Give(unit, TOKEN_port_strike, 3);
    EXPECT_TRUE(order.GetTargets().empty());
    unit.HourlyUpdate();
    EXPECT_EQ(unit.GetOrder().GetType(), TOKEN_none);
}

TEST_F(AirOrderTest, TacticalScoresAndRotation)
{
    War();
    for (const int id : {2, 3, 4})
        Occupy(id);
    // Three listed provinces: a moving army of 10, one of 2, and one the
    // owner cannot see.
    CUnit& big = Division(2, Eng());
    big.SetPath({1}, true);
    CUnit& small = Division(3, Eng());
    small.SetPath({2}, true);
    small.GetSubUnits().front()->SetStrength(CFixedPoint(2));
    Division(4, Eng());
    Province(4).SetIntelLevel(Ger(), 1);
    CUnit& unit = Air(1);
    const auto choose = [&unit](int type, CProvince* current) {
        std::unique_ptr<COrder> order = COrder::Create(type, &unit, nullptr);
        auto& mission = static_cast<CAirOrder&>(*order);
        for (const int id : {2, 3, 4})
            mission.AddTargetProvince(CUnit::FindProvince(id));
        mission.SetCurrentTarget(current);
        return IdOf(mission.ChooseTarget());
    };
    // Any score above -1000 replaces interdiction's best; ground attack
    // takes its rotation candidate while it has no current target.
    EXPECT_EQ(choose(TOKEN_interdiction, nullptr), 3);
    EXPECT_EQ(choose(TOKEN_ground_attack, nullptr), 2);

    // Just attacked: interdiction rotates on, ground attack goes home.
    unit.SetRecentAttackHours(2);
    EXPECT_EQ(choose(TOKEN_interdiction, &Province(2)), 3);
    EXPECT_EQ(choose(TOKEN_ground_attack, &Province(2)), 0);
    unit.SetRecentAttackHours(0);
    EXPECT_EQ(choose(TOKEN_interdiction, &Province(2)), 3) << "the current target scores -10000";
}

TEST_F(AirOrderTest, GroundAttackScoresAndCrowding)
{
    War();
    Occupy(3);
    Occupy(4);
    // Ground attack returns its best when the current target is unlisted
    // (the rotation candidate is then the current target itself).
    CUnit& unit = Air(1);
    const auto choose = [this, &unit]() {
        std::unique_ptr<COrder> order = COrder::Create(TOKEN_ground_attack, &unit, nullptr);
        auto& mission = static_cast<CAirOrder&>(*order);
        mission.AddTargetProvince(&Province(3));
        mission.AddTargetProvince(&Province(4));
        mission.SetCurrentTarget(&Province(1));
        return IdOf(mission.ChooseTarget());
    };
    // In 3: an army of 40 in active combat, then one of 20 out of it:
    // (40 + 20) / 100 = 0.600, between 4's 0.500 and 0.700.
    CUnit& first = Division(3, Eng());
    first.GetSubUnits().front()->SetStrength(CFixedPoint(40));
    m_AirOwners.m_Active.insert(&first);
    Division(3, Eng()).GetSubUnits().front()->SetStrength(CFixedPoint(20));
    CUnit& other = Division(4, Eng());
    other.GetSubUnits().front()->SetStrength(CFixedPoint(50));
    EXPECT_EQ(choose(), 3);
    other.GetSubUnits().front()->SetStrength(CFixedPoint(70));
    EXPECT_EQ(choose(), 4);

    // 3 wings of the controller's enemies over 4 crowd out a 1-wing unit
    // (3 + 1 = 4); 2 wings do not.
    CUnit& crowd = Air(1, 1, "bomber", Ger(), 3);
    Give(crowd, TOKEN_ground_attack, 4).SetCurrentTarget(&Province(4));
    EXPECT_EQ(choose(), 3);
    std::unique_ptr<CSubUnit> wing = crowd.RemoveSubUnit(*crowd.GetSubUnits().back());
    EXPECT_EQ(choose(), 4);
}

TEST_F(AirOrderTest, NavalStrikesAndConvoyRaids)
{
    CUnit& unit = Air(1);
    std::unique_ptr<COrder> naval = COrder::Create(TOKEN_naval_strike, &unit, &Province(5));
    auto& strike = static_cast<CAirOrder&>(*naval);
    strike.AddTargetProvince(&Province(5));
    strike.AddTargetProvince(&Province(3));
    EXPECT_EQ(Ids(strike.GetTargets()), (std::vector<int>{5}));
    EXPECT_EQ(IdOf(strike.ChooseTarget()), 5);
    Province(5).GetTemplate()->SetLake(true);
    std::unique_ptr<COrder> onLake = COrder::Create(TOKEN_naval_strike, &unit, &Province(5));
    auto& lake = static_cast<CAirOrder&>(*onLake);
    lake.AddTargetProvince(&Province(5));
    EXPECT_TRUE(lake.GetTargets().empty());
    EXPECT_EQ(lake.ChooseTarget(), nullptr) << "a lake is never a target";
    Province(5).GetTemplate()->SetLake(false);

    // The raid never picks its own location.
    CUnit& raider = Air(5);
    std::unique_ptr<COrder> made = COrder::Create(TOKEN_air_convoy_raid, &raider, &Province(5));
    auto& raid = static_cast<CAirConvoyRaid&>(*made);
    raid.AddTargetProvince(&Province(5));
    EXPECT_EQ(raid.ChooseTarget(), nullptr);
    raid.AddTargetProvince(&Province(2));
    EXPECT_EQ(IdOf(raid.ChooseTarget()), 2);

    // Over its target it raids at once, then every 12 hours; the countdown
    // is saved.
    raid.SetCurrentTarget(&Province(5));
    std::vector<int> raids;
    for (int hour = 0; hour < 30; ++hour)
    {
        raid.Execute();
        if (raid.GetCountdown() == CAirConvoyRaid::RAID_INTERVAL)
            raids.push_back(hour);
        raider.SetLocation(&Province(5));
        raider.CancelMovement(false);
        raid.SetReturnToBase(false);
    }
    EXPECT_EQ(raids, (std::vector<int>{0, 12, 24}));
    raid.Execute();
    const std::string text = WriteOrder(raid, CStream::TYPE_TEXT);
    EXPECT_EQ(CountOf(text, "raid_countdown=6"), 1) << text;
    std::unique_ptr<COrder> copy = COrder::Create(TOKEN_air_convoy_raid, &raider, nullptr);
    copy->Read(*script_test::MakeTextReader(text));
    EXPECT_EQ(static_cast<CAirConvoyRaid&>(*copy).GetCountdown(), 6);
}

TEST_F(AirOrderTest, ASortieFliesStrikesAndLands)
{
    War();
    Occupy(3);
    Province(3).GetCurrentProduction().Set(4, CFixedPoint(10));
    CUnit& unit = Air(1);
    CAirOrder& order = Give(unit, TOKEN_strategic_bomb, 3);
    order.AddTargetProvince(&Province(3));
    COrvDate end = m_Clock.m_Date;
    end.AddDays(10);
    order.SetDates(DEFAULT_DATE, end);
    // At the base it chooses the target, flies there, turns and lands.
    bool chosen = false;
    bool arrived = false;
    bool landed = false;
    for (int hour = 0; hour < 48 && !landed; ++hour)
    {
        NextHour();
        unit.HourlyUpdate();
        ASSERT_EQ(unit.GetOrder().GetType(), TOKEN_strategic_bomb) << hour;
        chosen = chosen || order.GetCurrentTarget() == &Province(3);
        arrived = arrived || unit.GetLocation() == &Province(3);
        landed = arrived && unit.GetLocation() == &Province(1) && !order.IsReturningToBase();
    }
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(landed);
}
