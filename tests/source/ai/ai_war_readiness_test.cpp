// Whether a country stands ready for a war on one of its targets, and how
// many sub-units an owner area calls for, on a map of two countries at war:
//
//     . 1 b y k .     GER holds 1 to 10 (one area, every province a front
//     . 2 b y l .     one facing ENG); ENG holds b to j, its capital in b,
//     . 3 c y . .     which lies next to both 1 and 2, and the island k and
//     . . . y . .     l across the sea y, with a naval base in k.
//     . a j y . .
//
// Infantry brigades of 10 strength and 30 organisation at most.

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province_building.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "rules/value_records.h"
#include "source/orders/land_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int FRONT_PROVINCES = 10;
constexpr int ENEMY_CAPITAL = 11;  // b, beside 1 and 2
constexpr int NEXT_ENEMY = 12;     // c, beside 3 only
constexpr int SEA = 34;            // y
constexpr int ISLAND_PORT = 20;    // k
constexpr int ISLAND = 21;         // l

class AIWarReadinessTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("naval_base = { naval_capacity = 1 onmap = yes }\n"));
        SHandMap map = SHandMap::FromRows({".1byk.", ".2byl.", ".3cy..", ".4dy..", ".5ey..", ".6fy..", ".7gy..",
                                           ".8hy..", ".9iy..", ".ajy.."},
                                          36);
        map.m_Sea = {SEA};
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } }"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        CCurrentGameState::SetInstance(nullptr);
        std::vector<CProvince*> byId(m_Map->GetProvinces().begin(), m_Map->GetProvinces().end());
        State().SetProvinces(byId);
        State().SetDate(COrvDate("1938.6.1"));
        SetUnitServices(&m_Clock);
        for (int id = 1; id <= FRONT_PROVINCES; ++id)
            Give(id, Ger());
        for (int id = ENEMY_CAPITAL; id <= 19; ++id)
            Give(id, Eng());
        for (int id : {ISLAND_PORT, ISLAND})
            Give(id, Eng());
        Province(ISLAND_PORT).SetPort(std::make_unique<CPort>(SEA));
        BuildOwnerAreas();
        Province(ISLAND_PORT).GetNavalBaseBuilding()->SetSizes(CFixedPoint(1), CFixedPoint(1));
        Province(ISLAND_PORT).GetOwnerArea().UpdateBaseLists();
        Eng().GetCountry()->SetActingCapital(ENEMY_CAPITAL);
        for (const auto& [from, to] : {std::pair{Ger(), Eng()}, std::pair{Eng(), Ger()}})
            from.GetCountry()->GetRelation(to.GetIndex())->SetWar(&m_War);
        m_Target.m_Country = Eng();
        m_Target.m_Date = State().GetDate();
    }
    void TearDown() override
    {
        m_Units.Clear();
        ClearOwnerAreas();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        CBuildingDataBase::SetInstance(nullptr);
        MapCoreTest::TearDown();
        DeleteModifierKeys();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static const CAIStrategy& Strategy() { return Ger().GetCountry()->GetAIStrategy(); }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    COwnerArea& AreaOf(int id) const { return Province(id).GetOwnerArea(); }
    void Give(int id, const CCountryTag& tag)
    {
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
    }

    // An army of full brigades; strength and organisation in thousandths of
    // their maximum.
    CUnit& Army(int location, const CCountryTag& owner, int brigades = 1, int strengthShare = 1000,
                int organisationShare = 1000)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(owner);
        for (int i = 0; i < brigades; ++i)
        {
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            brigade->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
            brigade->SetStrength(CFixedPoint::FromRaw(10 * strengthShare));
            unit->AddSubUnit(std::move(brigade));
        }
        unit->RecalculateStats(true);
        for (const std::unique_ptr<CSubUnit>& brigade : unit->GetSubUnits())
        {
            const std::int64_t most = brigade->GetMaxOrganisation(false, false).GetRaw();
            brigade->SetOrganisation(CFixedPoint::FromRaw(static_cast<int>(most * organisationShare / 1000)));
        }
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }
    // Fit armies of one brigade each in the first count front provinces.
    void Hold(int count)
    {
        for (int id = 1; id <= count; ++id)
            Army(id, Ger());
    }
    bool IsReady() const { return Strategy().IsReadyForWar(Eng(), m_Target); }

    CLandClock m_Clock;
    CWar m_War;
    COwnedUnits m_Units;
    CCountryWarTargetValue m_Target;
};
} // namespace

// 130 enemy strength against 100 of ours is too much until three months of
// preparation have passed, when the need falls to 0.660 of it (85.8); a war
// target without a date is eased from the start.
TEST_F(AIWarReadinessTest, TheNeedEasesAfterThreeMonthsOfPreparation)
{
    Army(ENEMY_CAPITAL, Eng(), 13);
    Hold(FRONT_PROVINCES);
    const struct
    {
        const char* m_Case;
        COrvDate m_Begun;
        bool m_Ready;
    } cases[] = {
        {"begun today", State().GetDate(), false},
        {"an hour short of three months", COrvDate("1938.3.1.1"), false},
        {"three months ago", COrvDate("1938.3.1"), true},
        {"no date", COrvDate::FromHours(COrvDate::YEAR_ZERO_HOURS), true},
    };
    for (const auto& c : cases)
    {
        m_Target.m_Date = c.m_Begun;
        EXPECT_EQ(IsReady(), c.m_Ready) << c.m_Case;
    }
}

// One enemy brigade only: what stands is enough, so the share of front
// provinces without a fit unit decides, ready up to 0.300.
TEST_F(AIWarReadinessTest, ThreeBareFrontProvincesOfTenPassAndFourFail)
{
    for (const auto& [held, ready] : {std::pair{7, true}, std::pair{6, false}})
    {
        m_Units.Clear();
        Army(NEXT_ENEMY, Eng());
        Hold(held);
        EXPECT_EQ(IsReady(), ready) << FRONT_PROVINCES - held << " bare";
    }
}

// b lies next to 1 and 2 but its 40 strength is needed once: with c's 30 the
// need is 70, as much as the seven fit brigades hold.
TEST_F(AIWarReadinessTest, AnEnemyProvinceBesideTwoFrontProvincesIsNeededOnce)
{
    Army(ENEMY_CAPITAL, Eng(), 4);
    Army(NEXT_ENEMY, Eng(), 3);
    Hold(7);
    EXPECT_TRUE(IsReady());
    Army(NEXT_ENEMY, Eng());
    EXPECT_FALSE(IsReady()) << "one brigade more than stands";
}

// Six fronts held leave four bare; a seventh unit decides while it is fit:
// at 99 % of its strength and organisation at least, and not delayed.
TEST_F(AIWarReadinessTest, OnlyAFitUnitHoldsAFrontProvince)
{
    const struct
    {
        const char* m_Case;
        int m_Strength;
        int m_Organisation;
        bool m_Delayed;
        bool m_Ready;
    } cases[] = {
        {"whole", 1000, 1000, false, true},
        {"at 99.0 %", 990, 990, false, true},
        {"organisation at 98.9 %", 1000, 989, false, false},
        {"strength at 98.9 %", 989, 1000, false, false},
        {"delayed", 1000, 1000, true, false},
    };
    for (const auto& c : cases)
    {
        m_Units.Clear();
        Army(NEXT_ENEMY, Eng());
        Hold(6);
        CUnit& seventh = Army(7, Ger(), 1, c.m_Strength, c.m_Organisation);
        if (c.m_Delayed)
            seventh.SetAttackDelayValue(CFixedPoint(5));
        EXPECT_EQ(IsReady(), c.m_Ready) << c.m_Case;
    }
}

// The sub-units an enemy area calls for: a third of the hostile ones able to
// fight, less a quarter of ours pressing on it (rounded half to even), at
// least 5 around the enemy's capital once 15 hostile ones stand there, twice
// the hostile third on a small island with one naval base, at most 10 unless
// uncapped.
TEST_F(AIWarReadinessTest, TheForceAnAreaCallsFor)
{
    const struct
    {
        const char* m_Case;
        int m_Area;
        int m_Hostile;
        int m_Shaken;
        int m_Pressing;
        int m_Behind;
        int m_Capped;
        int m_Uncapped;
    } cases[] = {
        {"none", NEXT_ENEMY, 0, 0, 0, 0, 0, 0},
        {"one hostile", NEXT_ENEMY, 1, 0, 0, 0, 1, 1},
        {"one hostile, two of ours", NEXT_ENEMY, 1, 0, 2, 0, 1, 1},
        {"one hostile, six of ours", NEXT_ENEMY, 1, 0, 6, 0, 0, 0},
        {"one hostile, six of ours behind the border", NEXT_ENEMY, 1, 0, 0, 6, 0, 0},
        {"five hostile and one unable to fight", NEXT_ENEMY, 5, 1, 0, 0, 1, 1},
        {"fifteen hostile, eight of ours", NEXT_ENEMY, 15, 0, 8, 0, 5, 5},
        {"forty hostile", NEXT_ENEMY, 40, 0, 0, 0, 10, 13},
        {"six hostile on the island, eight of ours", ISLAND, 6, 0, 8, 0, 4, 4},
    };
    for (const auto& c : cases)
    {
        m_Units.Clear();
        const int enemyAt = c.m_Area == ISLAND ? ISLAND : ENEMY_CAPITAL;
        if (c.m_Hostile > 0)
            Army(enemyAt, Eng(), c.m_Hostile);
        if (c.m_Shaken > 0)
            Army(enemyAt, Eng(), c.m_Shaken, 1000, 20);
        if (c.m_Pressing > 0)
            Army(enemyAt, Ger(), c.m_Pressing);
        // Behind the border even a unit that cannot fight presses.
        if (c.m_Behind > 0)
            Army(1, Ger(), c.m_Behind, 1000, 20);
        const COwnerArea& area = AreaOf(c.m_Area);
        EXPECT_EQ(Strategy().GetAreaForceRequirement(&area, false), c.m_Capped) << c.m_Case;
        EXPECT_EQ(Strategy().GetAreaForceRequirement(&area, true), c.m_Uncapped) << c.m_Case;
    }
    EXPECT_EQ(Strategy().GetAreaForceRequirement(nullptr, true), 0);
}
