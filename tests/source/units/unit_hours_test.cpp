// Units by the clock on a row of four land provinces above one sea: the
// combined statistics and values, the daily supply draw, organisation and
// attrition, the hourly pass and step, the daily step and movement.

#include "source/units/unit_fixture.h"

#include "gamestate/pass_outbox.h"
#include "map/owner_area.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "units/unit_owners.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// The owners' calls the tests watch.
class CWatchingOwners : public CUnitOwners
{
public:
    void PostDisband(CUnit& unit) const override { m_Disbanded.push_back(&unit); }
    void HandleUnitArrival(CUnit&, CProvince& province) const override { m_Arrivals.push_back(province.GetProvinceID()); }

    mutable std::vector<const CUnit*> m_Disbanded;
    mutable std::vector<int> m_Arrivals;
};

class CClockServices : public CPlayerServices
{
public:
    COrvDate GetDate() const override { return m_Date; }
    bool IsArcade() const override { return m_Arcade; }
    bool KeepsTime() const override { return true; }
    bool IsComputerControlled(const CCountry&) const override { return false; }
    void QueueForRemoval(const CUnit& unit) const override { m_Removed.push_back(&unit); }

    COrvDate m_Date = COrvDate("1936.1.1");
    bool m_Arcade = false;
    mutable std::vector<const CUnit*> m_Removed;
};
} // namespace

class UnitHoursTest : public UnitTest
{
protected:
    SHandMap MakeMap() const override { return RowMap(); }
    void SetUp() override
    {
        UnitTest::SetUp();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 100 default_organisation = 30 default_morale = 0.5\n"
                  "  supply_consumption = 1 fuel_consumption = 0.5 maximum_speed = 6 soft_attack = 2 softness = 1\n"
                  "  combat_width = 1 transport_weight = 2 unit_group = infantry }\n"
                  "artillery_brigade = { type = land max_strength = 100 default_organisation = 30 maximum_speed = 4\n"
                  "  softness = 0.4 soft_attack = 3 combat_width = 0 unit_group = artillery }\n"
                  "transport_ship = { type = naval max_strength = 100 transport_capability = 5 supply_consumption = 2\n"
                  "  maximum_speed = 10 }\n"
                  "horse_brigade = { type = land max_strength = 100 supply_consumption = 0.5 maximum_speed = 5 }\n"
                  "tankette_brigade = { type = land max_strength = 100 fuel_consumption = 0.5 maximum_speed = 8 }\n");
        CSubUnitDataBase::GetInstance().Load(
            nullptr, script_test::MakeTextReader("combined_arms = { none = { } infantry = { value = 0.1 }\n"
                                                 "  artillery = { value = 0.2 base = yes } }"));
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id = 1; id <= 4; ++id)
        {
            Province(id)->ChangeOwner(Tag("GER"));
            Province(id)->ChangeController(Tag("GER"));
        }
    }
    void TearDown() override
    {
        SetUnitOwners(nullptr);
        UnitTest::TearDown();
    }

    CUnit& Division(int location, std::vector<const char*> types, const char* owner = "GER")
    {
        CUnit& unit = Make(LEVEL_DIVISION, location, 0, owner);
        for (const char* type : types)
        {
            auto regiment = std::make_unique<CRegiment>();
            regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            unit.AddSubUnit(std::move(regiment));
        }
        unit.RecalculateStats(true);
        return unit;
    }
    void Stock(int id, int supplies, int demand, int source)
    {
        Province(id)->GetPool().Set(GOODS_SUPPLIES, Fixed(supplies));
        Province(id)->GetSupplyRequirement().Set(GOODS_SUPPLIES, Fixed(demand));
        Province(id)->SetSupplySource(source);
    }

    CClockServices m_Clock;
    CWatchingOwners m_Owners;
};

TEST_F(UnitHoursTest, CombinedStatisticsAndCombinedArms)
{
    CUnit& division = Division(1, {"infantry_brigade", "artillery_brigade"});
    const CSubUnitDefinition& stats = division.GetStatistics();
    // Both ready: everything adds, speed the least, softness the average.
    EXPECT_EQ(stats.GetStatistic(STAT_SOFT_ATTACK), CFixedPoint(5));
    EXPECT_EQ(stats.GetStatistic(STAT_MAXIMUM_SPEED), CFixedPoint(4));
    EXPECT_EQ(stats.GetStatistic(STAT_SOFTNESS), Fixed(700));
    // Artillery is a base group: both groups' values.
    EXPECT_EQ(division.GetCombinedArmsBase(), Fixed(300));
    std::string text;
    EXPECT_EQ(division.GetCombinedArmsBonus(&text), Fixed(300));
    EXPECT_NE(text.find("CA_BONUS_DETAILS_TOTAL"), std::string::npos);
    EXPECT_EQ(text.find("CA_BONUS_DETAILS_TECH"), std::string::npos);

    // A support brigade at 0.050 strength adds only its softness.
    division.GetSubUnits()[1]->SetStrength(Fixed(50));
    division.RecalculateStats(true);
    EXPECT_EQ(division.GetStatistics().GetStatistic(STAT_SOFT_ATTACK), CFixedPoint(2));
    EXPECT_EQ(division.GetStatistics().GetStatistic(STAT_SOFTNESS), Fixed(700));

    // One group without the base flag gives no base.
    EXPECT_EQ(Division(1, {"infantry_brigade"}).GetCombinedArmsBase(), CFixedPoint());
}

TEST_F(UnitHoursTest, ValuesOverSubUnits)
{
    CUnit& division = Division(1, {"infantry_brigade", "infantry_brigade"});
    division.GetSubUnits()[0]->SetOrganisation(CFixedPoint(10));
    division.GetSubUnits()[1]->SetOrganisation(CFixedPoint(20));
    division.GetSubUnits()[1]->SetStrength(CFixedPoint(50));
    EXPECT_EQ(division.GetStrength(), CFixedPoint(150));
    EXPECT_EQ(division.GetAverageOrganisation(), CFixedPoint(15));
    EXPECT_EQ(division.GetAverageStrength(), CFixedPoint(75));
    EXPECT_EQ(division.GetMaxStrength(), CFixedPoint(200));
    EXPECT_TRUE(division.HasReadySubUnit());
    // (2 + 2) soft attack x 0.150 organisation x 1.500 strength.
    EXPECT_EQ(division.GetBattleValue(), 900);
    // Officer ratio 0.600: 1 - 0.300 is capped at 0.500.
    m_Clock.m_OfficerRatio = Fixed(600);
    EXPECT_EQ(division.GetRequiredOrganisationRatio(), Fixed(500));
    m_Clock.m_OfficerRatio = CFixedPoint(1);
    EXPECT_EQ(division.GetRequiredOrganisationRatio(), Fixed(500));

    // The battle value saturates rather than overflow.
    for (const std::unique_ptr<CSubUnit>& subUnit : division.GetSubUnits())
    {
        subUnit->SetStrength(Fixed(INT32_MAX));
        subUnit->SetOrganisation(Fixed(INT32_MAX));
    }
    EXPECT_EQ(division.GetBattleValue(), INT32_MAX);

    const auto index = [](const char* name) {
        return static_cast<std::size_t>(CSubUnitDataBase::GetInstance().FindByName(name)->GetIndex());
    };
    std::vector<int> counts;
    division.CountSubUnitsByType(counts);
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()));
    EXPECT_EQ(counts[index("infantry_brigade")], 2);
    CUnit& corps = Make(LEVEL_CORPS, 1);
    division.AttachTo(corps);
    Division(1, {"artillery_brigade"}).AttachTo(corps);
    counts.clear();
    corps.AddSubUnitsByTypeInTree(counts);
    EXPECT_EQ(counts[index("infantry_brigade")], 2);
    EXPECT_EQ(counts[index("artillery_brigade")], 1);
}

// A division under an army group whose leader saves supplies: each of its
// sub-units spends by its own upgrade levels and the division's share, and
// the division spends their sum.
TEST_F(UnitHoursTest, AUnitSpendsWhatItsSubUnitsSpend)
{
    CUnit& group = Make(LEVEL_ARMYGROUP, 2);
    const auto leader = MakeLeader(CLeader::TYPE_LAND, 4);
    leader->SetSkill(3);
    group.SetLeader(*leader, false, false);
    CUnit& alone = Division(2, {"infantry_brigade", "infantry_brigade"});
    CUnit& division = Division(2, {"infantry_brigade", "infantry_brigade"});
    division.AttachTo(group);
    CSubUnit& upgraded = *division.GetSubUnits()[1];
    const CFixedPoint plain = upgraded.GetSupplyConsumption();
    upgraded.GetUpgrades().push_back(SSubUnitUpgrade{nullptr, 3, CFixedPoint()});
    upgraded.RecalculateStats(true);
    ASSERT_EQ(upgraded.GetUpgradeLevelSum(), 3);

    const auto sum = [](const CUnit& unit, CFixedPoint (CSubUnit::*spent)() const) {
        std::int64_t total = 0;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            total += ((*subUnit).*spent)().GetRaw();
        return CFixedPoint::FromRaw(static_cast<std::int32_t>(total));
    };
    // Artillery burns no fuel: alone it spends none, beside infantry the
    // infantry's.
    CUnit& guns = Division(2, {"artillery_brigade"});
    CUnit& mixed = Division(2, {"artillery_brigade", "infantry_brigade"});
    mixed.AttachTo(group);
    // Horses eat but burn no fuel, tankettes burn fuel but eat nothing.
    CUnit& apart = Division(2, {"horse_brigade", "artillery_brigade", "tankette_brigade", "horse_brigade"});
    apart.AttachTo(group);
    for (const CUnit* unit : {&alone, &division, &guns, &mixed, &apart})
    {
        EXPECT_EQ(unit->GetSupplyConsumption(), sum(*unit, &CSubUnit::GetSupplyConsumption));
        EXPECT_EQ(unit->GetFuelConsumption(), sum(*unit, &CSubUnit::GetFuelConsumption));
        // Asked for together, each use is the one asked for alone.
        CFixedPoint supplies;
        CFixedPoint fuel;
        unit->GetConsumptions(true, true, supplies, fuel);
        EXPECT_EQ(supplies, unit->GetSupplyConsumption());
        EXPECT_EQ(fuel, unit->GetFuelConsumption());
        unit->GetConsumptions(false, true, supplies, fuel);
        EXPECT_EQ(supplies, CFixedPoint());
        EXPECT_EQ(fuel, unit->GetFuelConsumption());
    }
    EXPECT_EQ(guns.GetFuelConsumption(), CFixedPoint());
    EXPECT_GT(mixed.GetFuelConsumption(), CFixedPoint());
    EXPECT_GT(apart.GetSupplyConsumption(), CFixedPoint());
    EXPECT_GT(apart.GetFuelConsumption(), CFixedPoint());
    // The leader's saving reaches the division, and the upgrades the one sub-unit.
    EXPECT_LT(division.GetSubUnits()[0]->GetSupplyConsumption(), alone.GetSubUnits()[0]->GetSupplyConsumption());
    EXPECT_GT(upgraded.GetSupplyConsumption(), plain);
    // The units go before their leader.
    m_Units.Clear();
}

TEST_F(UnitHoursTest, SuppliesFromTheStore)
{
    CUnit& division = Division(2, {"infantry_brigade", "infantry_brigade"});
    ASSERT_EQ(division.GetSupplyConsumption(), CFixedPoint(2));
    // The store holds half the day's demand of 8: the unit gets its share
    // (2 of 8) of the 4 there.
    Stock(2, 4000, 8000, 1);
    division.DrawSupplies();
    EXPECT_EQ(division.GetSupplyRatio(), Fixed(500));
    EXPECT_EQ(Province(2)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(3));
    // A full store covers the need; no fuel drawn without a path.
    Stock(2, 100000, 8000, 1);
    Province(2)->GetPool().Set(GOODS_FUEL, CFixedPoint(10));
    division.DrawSupplies();
    EXPECT_EQ(division.GetSupplyRatio(), CFixedPoint(1));
    EXPECT_EQ(Province(2)->GetPool().Get(GOODS_FUEL), CFixedPoint(10));

    // A land unit at half strength uses half; a fleet ignores its ships' strength.
    division.GetSubUnits()[0]->SetStrength(CFixedPoint(50));
    division.GetSubUnits()[1]->SetStrength(CFixedPoint(50));
    EXPECT_EQ(division.GetSupplyConsumption(), CFixedPoint(1));
    CUnit& fleet = Make(LEVEL_NAVY, 5);
    auto ship = std::make_unique<CShip>();
    ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("transport_ship"));
    ship->SetStrength(CFixedPoint(10));
    fleet.AddSubUnit(std::move(ship));
    EXPECT_EQ(fleet.GetSupplyConsumption(), CFixedPoint(2));

    // Cut off: the source is held by a country that is no friend.
    Province(1)->ChangeController(Tag("ENG"));
    division.DrawSupplies();
    EXPECT_EQ(division.GetSupplyRatio(), CFixedPoint());
    EXPECT_EQ(division.GetFuel(), CFixedPoint());
}

TEST_F(UnitHoursTest, ArcadeDrawsFromThePool)
{
    m_Clock.m_Arcade = true;
    CUnit& division = Division(2, {"infantry_brigade", "infantry_brigade"});
    CCountry& germany = *Tag("GER").GetCountry();
    germany.GetPool().Set(GOODS_SUPPLIES, CFixedPoint(1));
    division.DrawSupplies();
    EXPECT_EQ(division.GetSupplyRatio(), Fixed(500));
    EXPECT_EQ(germany.GetPool().Get(GOODS_SUPPLIES), CFixedPoint());
}

TEST_F(UnitHoursTest, RegainAndAttrition)
{
    m_Services.m_Running = true;
    m_Clock.m_Running = true;
    CUnit& division = Division(2, {"infantry_brigade"});
    CSubUnit& regiment = *division.GetSubUnits()[0];
    regiment.SetOrganisation(CFixedPoint(10));
    // Without supply every hour takes organisation away.
    Stock(2, 0, 8000, 1);
    division.DrawSupplies();
    ASSERT_EQ(division.GetSupplyRatio(), CFixedPoint());
    division.RegainOrganisation();
    EXPECT_LT(regiment.GetOrganisation(), CFixedPoint(10));
    EXPECT_EQ(division.GetOrganisationRegainText().substr(0, 3), "+\xA7Y");

    // A day's attrition in a hostile province: a x 0.010 x 100 / 30.
    Province(2)->ChangeController(Tag("ENG"));
    Province(2)->GetModifier().SetValue(MODIFIER_ATTRITION, CFixedPoint(3));
    CFixedPoint total;
    const std::int64_t rate = Province(2)->GetAttrition(division).GetRaw();
    ASSERT_GT(rate, 0);
    regiment.SetStrength(CFixedPoint(100));
    division.ApplyAttrition(total);
    EXPECT_EQ(total.GetRaw(), rate * 10 / 1000 * 100000 / 1000 * 1000 / 30000);
    EXPECT_EQ(regiment.GetStrength().GetRaw(), 100000 - total.GetRaw());

    CFixedPoint strength;
    CFixedPoint organisation;
    division.GetAverageRatios(strength, organisation);
    EXPECT_EQ(strength.GetRaw(), regiment.GetStrength().GetRaw() * 1000 / 100000);
}

// A unit whose last regain changed nothing skips the next one: after each
// change below, its sub-units must stand where a unit that always regains
// in full has them.
TEST_F(UnitHoursTest, SettledRegainFollowsEveryChange)
{
    m_Services.m_Running = true;
    m_Clock.m_Running = true;
    CUnit& settling = Division(2, {"infantry_brigade", "infantry_brigade"});
    CUnit& full = Division(2, {"infantry_brigade", "infantry_brigade"});
    Stock(2, 100000, 8000, 1);
    auto hour = [&]() {
        settling.RegainOrganisation();
        full.ForgetSettledOrganisation();
        full.RegainOrganisation();
        for (std::size_t i = 0; i < 2; ++i)
            ASSERT_EQ(settling.GetSubUnits()[i]->GetOrganisation(), full.GetSubUnits()[i]->GetOrganisation()) << i;
    };
    auto both = [&](const std::function<void(CUnit&)>& change) {
        change(settling);
        change(full);
    };
    auto lowered = [](CUnit& unit) { unit.GetSubUnits()[1]->SetOrganisation(CFixedPoint(5)); };
    auto hit = [](CUnit& unit) {
        unit.GetSubUnits()[0]->AddPendingLosses(CFixedPoint(), CFixedPoint(2000));
        unit.GetSubUnits()[0]->ApplyPendingLosses();
    };
    auto reserve = [](CUnit& unit) { unit.GetSubUnits()[0]->SetReserve(true); };
    auto unsupplied = [&](CUnit& unit) {
        Stock(2, 0, 8000, 1);
        unit.DrawSupplies();
    };
    auto resupplied = [&](CUnit& unit) {
        Stock(2, 100000, 8000, 1);
        unit.DrawSupplies();
    };
    both(resupplied);
    for (const std::function<void(CUnit&)>& change : std::vector<std::function<void(CUnit&)>>{
             [](CUnit&) {}, lowered, hit, reserve, unsupplied, resupplied, lowered})
    {
        both(change);
        // Enough hours to settle at the maximum (or at nothing).
        for (int i = 0; i < 400; ++i)
            hour();
    }
    EXPECT_GT(settling.GetSubUnits()[1]->GetOrganisation(), CFixedPoint(5));
}

TEST_F(UnitHoursTest, AttackDelayAfterCombatHours)
{
    CUnit& division = Division(2, {"infantry_brigade"});
    SetMilitary(EMilitaryDefine::UNIT_ATTACK_DELAY_PERIOD, 24000);
    std::unique_ptr<CReader> reader = script_test::MakeTextReader("combat_hours = 6");
    while (reader->NextMember())
        division.ReadMember(*reader, reader->GetKey());
    // 31 hours less the hour gone, then 30 x 6 / 24.
    division.SetAttackDelayValue(CFixedPoint(31));
    division.HourlyUpdate();
    EXPECT_EQ(division.GetAttackDelay(), Fixed(7500));
    EXPECT_EQ(division.GetCombatHours(), 0);

    // Drawn: at least 12 hours; the officers' share adds up to 72.
    SetMilitary(EMilitaryDefine::UNIT_ATTACK_DELAY, 0);
    SetMilitary(EMilitaryDefine::UNIT_ATTACK_DELAY_MODIFY, 0);
    division.SetAttackDelay();
    EXPECT_EQ(division.GetAttackDelay(), CFixedPoint(12));
    m_Clock.m_OfficerRatio = Fixed(500);
    division.SetAttackDelay();
    EXPECT_EQ(division.GetAttackDelay(), CFixedPoint(36));
    SetMilitary(EMilitaryDefine::UNIT_ATTACK_DELAY_PERIOD, 0);
}

TEST_F(UnitHoursTest, HourlyPassAndStep)
{
    m_Clock.m_Player = Tag("GER");
    SetMilitary(EMilitaryDefine::PARATROOP_DROP_ORG_MULT, 500);
    CUnit& division = Division(2, {"infantry_brigade"});
    division.GetSubUnits()[0]->SetOrganisation(CFixedPoint(10));
    division.SetParadropped(true);
    division.SetDigIn(CFixedPoint(3));
    CUnit& empty = Make(LEVEL_DIVISION, 2);
    CPassOutbox outbox;
    outbox.Reset(2);
    division.ProcessHourly(outbox, 0);
    empty.ProcessHourly(outbox, 1);
    // The drop costs organisation once, after the hour's regain.
    const CFixedPoint dropped = division.GetSubUnits()[0]->GetOrganisation();
    EXPECT_LE(dropped, CFixedPoint(6));
    EXPECT_FALSE(division.WasParadropped());
    division.ProcessHourly(outbox, 0);
    EXPECT_GE(division.GetSubUnits()[0]->GetOrganisation(), dropped);
    // The empty unit of the local player is disbanded after the pass.
    EXPECT_TRUE(m_Owners.m_Disbanded.empty());
    outbox.Flush();
    EXPECT_EQ(m_Owners.m_Disbanded, (std::vector<const CUnit*>{&empty}));

    // A country at peace loses its dig-in at the next hour.
    division.HourlyUpdate();
    EXPECT_EQ(division.GetDigIn(), CFixedPoint());
}

TEST_F(UnitHoursTest, RotationAtHalfSupply)
{
    CUnit& division = Division(2, {"infantry_brigade"});
    CCountry& germany = *Tag("GER").GetCountry();
    RegisterModifierKeys();
    germany.GetCumulativeModifier().GrowToKeyCount();
    ASSERT_TRUE(germany.GetCumulativeModifier().SetValue(MODIFIER_PEACETIME_MANPOWER_ROTATION, Fixed(365)));
    CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(
        ECountryDefine::PEACETIME_MANPOWER_ROTATION_LOW_SUPPLY_FACTOR)] = 2000;
    // Full supply: 100 x 0.365 / 365; then the store covers half the need.
    Stock(2, 1000, 2000, 1);
    division.DailyUpdate();
    EXPECT_EQ(division.GetSubUnits()[0]->GetStrength(), Fixed(99900));
    ASSERT_EQ(division.GetSupplyRatio(), Fixed(499));
    // At half supply twice as fast with a factor of 2 (0.365 x 2.002).
    Stock(2, 1000, 2000, 1);
    division.DailyUpdate();
    EXPECT_EQ(division.GetSubUnits()[0]->GetStrength(), Fixed(99700));
    CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(
        ECountryDefine::PEACETIME_MANPOWER_ROTATION_LOW_SUPPLY_FACTOR)] = 0;
    germany.GetCumulativeModifier().SetValue(MODIFIER_PEACETIME_MANPOWER_ROTATION, CFixedPoint());
    DeleteModifierKeys();
}

TEST_F(UnitHoursTest, MovementAlongAPath)
{
    // Armies enter land only within a real owner area.
    COwnerArea area;
    for (int id = 1; id <= 4; ++id)
        Province(id)->SetOwnerArea(area);
    for (int id = 1; id <= 4; ++id)
        for (SAdjacency& adjacency : Province(id)->GetTemplate()->GetAdjacencies())
            adjacency.m_Cost = 1000;
    CUnit& division = Division(1, {"infantry_brigade"});
    EXPECT_EQ(division.GetStepProgress(), CFixedPoint());
    // A path whose first entry is the location loses it and starts again.
    division.SetPath({1, 2, 3}, true);
    EXPECT_FALSE(division.UpdateMovement(true));
    EXPECT_EQ(division.GetPath(), (std::vector<int>{2, 3}));
    ASSERT_EQ(division.GetStepDistance(), CFixedPoint(1));
    // Progress worth several steps carries the unit through them in one hour.
    division.SetStepProgress(Fixed(2500));
    division.HourlyUpdate();
    EXPECT_EQ(division.GetLocation(), Province(3));
    EXPECT_FALSE(division.HasPath());
    EXPECT_EQ(division.GetWalkPercentage(), 0);
    EXPECT_EQ(m_Owners.m_Arrivals, (std::vector<int>{2, 3, 3}));

    // A unit held before its order's end date keeps its progress at the
    // step's length.
    division.SetPath({4}, true);
    division.SetOrderDates(DEFAULT_DATE, COrvDate("1937.1.1"));
    division.SetStepProgress(Fixed(1500));
    EXPECT_FALSE(division.UpdateMovement(false));
    EXPECT_EQ(division.GetMovementProgress(), CFixedPoint(1));
    EXPECT_EQ(division.GetLocation(), Province(3));
    // A step of length 0 is walked whole rather than divided by.
    for (SAdjacency& adjacency : Province(3)->GetTemplate()->GetAdjacencies())
        adjacency.m_Cost = 0;
    EXPECT_EQ(division.GetStepProgress(), Fixed(-1));
    division.UpdateMovement(true);
    EXPECT_EQ(division.GetWalkPercentage(), 100);

    // Cancelling clears the path, the progress and the dates.
    division.CancelMovement(true);
    EXPECT_FALSE(division.HasPath());
    EXPECT_EQ(division.GetMovementProgress(), CFixedPoint());
    EXPECT_EQ(division.GetEndDate(), DEFAULT_DATE);
    for (int id = 1; id <= 4; ++id)
        Province(id)->SetOwnerArea(GetNullOwnerArea());
}

// An army marching on carries its days of use of each good from the province
// it left into the one it enters, as much as the one left holds.
TEST_F(UnitHoursTest, AMarchCarriesDaysOfUseFromTheProvinceLeft)
{
    COwnerArea area;
    for (int id = 1; id <= 4; ++id)
    {
        Province(id)->SetOwnerArea(area);
        for (SAdjacency& adjacency : Province(id)->GetTemplate()->GetAdjacencies())
            adjacency.m_Cost = 1000;
    }
    SetMilitary(EMilitaryDefine::SUPPLYPOOL_DAYS, 3000);
    CUnit& division = Division(1, {"infantry_brigade", "infantry_brigade"});
    ASSERT_EQ(division.GetSupplyConsumption(), CFixedPoint(2));
    ASSERT_EQ(division.GetFuelConsumption(), CFixedPoint(1));
    CGoodsPool& left = Province(1)->GetPool();
    left.Set(GOODS_SUPPLIES, CFixedPoint(10));
    left.Set(GOODS_FUEL, Fixed(2000));
    const auto march = [this, &division](int to) {
        division.SetPath({to}, true);
        division.SetStepProgress(Fixed(1000));
        division.HourlyUpdate();
        ASSERT_EQ(division.GetLocation(), Province(to));
    };
    march(2);
    EXPECT_EQ(Province(2)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(6));
    EXPECT_EQ(Province(2)->GetPool().Get(GOODS_FUEL), CFixedPoint(2));
    EXPECT_EQ(left.Get(GOODS_SUPPLIES), CFixedPoint(4));
    EXPECT_EQ(left.Get(GOODS_FUEL), CFixedPoint());
    // Out of a province that holds no fuel only supplies come along.
    Province(2)->GetPool().Set(GOODS_FUEL, CFixedPoint());
    march(3);
    EXPECT_EQ(Province(3)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(6));
    EXPECT_EQ(Province(3)->GetPool().Get(GOODS_FUEL), CFixedPoint());
    EXPECT_EQ(Province(2)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint());
    SetMilitary(EMilitaryDefine::SUPPLYPOOL_DAYS, 0);
    for (int id = 1; id <= 4; ++id)
        Province(id)->SetOwnerArea(GetNullOwnerArea());
}
