// The air missions on the tiny generated world: the area fill against a
// recursive fill over the same map, and twenty days of war with every air
// unit on a strike mission, which give the same game with one worker thread
// and with four, and the same save when the game is saved after ten days,
// loaded and run on.

#include "commands/command_registry.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "orders/air_order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "source/orders/order_streams.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "unitcommands/order_commands.h"
#include "units/owned_units.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace order_test;

namespace
{
constexpr int MISSIONS[] = {TOKEN_strategic_bomb, TOKEN_logistical_strike, TOKEN_runway_cratering,
                            TOKEN_installation_strike, TOKEN_port_strike,   TOKEN_interdiction,
                            TOKEN_ground_attack,       TOKEN_naval_strike,  TOKEN_air_convoy_raid};

// The flood fill as the plain recursion it replaces.
struct SReferenceFill
{
    const CAirOrder& m_Order;
    const CUnit& m_Unit;
    std::int64_t m_Limit;
    std::vector<char> m_Marks;
    std::vector<int> m_Targets;
    std::vector<int> m_Visited;

    void Fill(CProvince& province)
    {
        m_Marks[static_cast<std::size_t>(province.GetProvinceID())] = 1;
        if (m_Order.IsInRange(province))
            m_Targets.push_back(province.GetProvinceID());
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
        {
            CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            if (neighbour == nullptr || m_Marks[static_cast<std::size_t>(neighbour->GetProvinceID())] != 0)
                continue;
            m_Marks[static_cast<std::size_t>(neighbour->GetProvinceID())] = 1;
            m_Visited.push_back(neighbour->GetProvinceID());
            const std::int64_t distance =
                CMap::GetInstance()->GetDistance(m_Order.GetTargetProvince()->GetProvinceID(),
                                                 neighbour->GetProvinceID());
            if (!m_Unit.CanEnter(*neighbour) || !m_Order.IsInRange(*neighbour) || m_Limit < 1000 * distance)
                continue;
            if (m_Order.GetTargetShape() == CAirOrder::SHAPE_SECTOR &&
                !CAirOrder::IsAngleInSector(m_Order.GetAngleFromTarget(*neighbour), m_Order.GetDirection(),
                                            m_Order.GetArcWidth() / 2.0f))
                continue;
            Fill(*neighbour);
        }
    }
};

class AirWorldTest : public LocalSessionWorldTest
{
protected:
    // The cases set their own war, of odd against even countries.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The local session takes its authority (keeping time, running the
        // computer) at its first update, before any game hour.
        m_Session->Update();
    }

    static bool IsLand(const CProvince* province)
    {
        return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
    }
    static bool IsSea(const CProvince* province)
    {
        return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea();
    }
    // Every air unit of the countries, based at its location when it has no base.
    static std::vector<CUnit*> AirUnits()
    {
        std::vector<CUnit*> units;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                    if (unit->IsAir() && unit->GetLocation() != nullptr)
                    {
                        if (unit->GetBase() == nullptr)
                            unit->SetBase(&unit->GetLocation()->GetAirBase());
                        units.push_back(unit.get());
                    }
        return units;
    }

    // A fresh game at war: the countries of odd and of even index fight each
    // other, and every air unit flies one of the nine missions against the
    // other side, given by the set-order command as a player would.
    void StartWarGame(bool hunting = false)
    {
        CCurrentGameState::SetInstance(nullptr);
        ASSERT_TRUE(State().SetUpAtStart(""));
        CUnit::SetCounter(1);
        NewGameFromHistory();
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                ASSERT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
        SetRandomSeed(91);
        SetRandomCount(0);
        RestoreRandom();
        State().RefreshChecksums();
        State().SetDate(COrvDate("1936.1.1"));
        std::vector<CCountry*> countries;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetUnits().GetCount() > 0)
                countries.push_back(country);
        ASSERT_GE(countries.size(), 2u);
        State().SetLocalTag(countries[0]->GetTag());
        auto* war = new CWar;
        State().AddActiveWar(war);
        for (std::size_t i = 0; i < countries.size(); ++i)
        {
            if (i % 2 == 0)
                war->AddAttacker(false, false, countries[i]->GetTag());
            else
                war->AddDefender(false, false, countries[i]->GetTag());
        }
        for (CCountry* country : countries)
            country->UpdateWarStatus(false, false);
        COrvDate end = State().GetDate();
        end.AddDays(40);
        if (hunting)
        {
            // The generated start holds no nuclear weapons: the first
            // country gets two for the nuke mission.
            countries[0]->SetNukes(CFixedPoint(2));
            GiveHuntingMissions(countries, end);
            State().SetSpeed(CGameState::FASTEST_SPEED);
            return;
        }
        int next = 0;
        for (CUnit* unit : AirUnits())
        {
            const CCountry* owner = unit->GetOwner().GetCountry();
            const int mission = MISSIONS[next++ % std::size(MISSIONS)];
            const bool naval = mission == TOKEN_naval_strike || mission == TOKEN_air_convoy_raid;
            std::vector<std::int32_t> objectives;
            for (const CProvince* province : State().GetProvinces())
                if (naval ? IsSea(province)
                          : IsLand(province) && owner->IsAtWarWith(province->GetController(), province))
                    objectives.push_back(province->GetProvinceID());
            if (objectives.empty())
                continue;
            CSetOrderCommand command(CID(), *unit, mission, objectives.front(), DEFAULT_DATE, DEFAULT_DATE);
            command.SetObjectives(objectives);
            command.SetOrderDates(DEFAULT_DATE, end);
            command.SetStance(COrder::STANCE_AGGRESSIVE);
            command.SetSender(CCommand::HOST_MACHINE_ID);
            ASSERT_TRUE(command.IsValid()) << unit->GetName();
            command.Execute();
            ASSERT_EQ(unit->GetOrder().GetType(), mission);
            ++m_Missions;
        }
        State().SetSpeed(CGameState::FASTEST_SPEED);
    }
    // The hunting, carrying and basing missions, by unit type and country:
    // fighters intercept over their own ground or patrol the enemy's;
    // the first country's bombers carry its nuke, others join the fighters,
    // stay in reserve or patrol; transport planes fly supplies or a drop.
    void GiveHuntingMissions(const std::vector<CCountry*>& countries, const COrvDate& end)
    {
        for (std::size_t index = 0; index < countries.size(); ++index)
        {
            CCountry& country = *countries[index];
            std::vector<std::int32_t> own;
            std::vector<std::int32_t> enemy;
            for (const CProvince* province : State().GetProvinces())
            {
                if (!IsLand(province))
                    continue;
                if (province->GetController() == country.GetTag())
                    own.push_back(province->GetProvinceID());
                else if (country.IsAtWarWith(province->GetController(), province))
                    enemy.push_back(province->GetProvinceID());
            }
            CUnit* fighter = nullptr;
            for (const std::unique_ptr<CUnit>& held : country.GetUnits().GetUnits())
                if (held->IsAir() && held->GetStatistics().GetStatistic(STAT_STRATEGIC_ATTACK).GetRaw() == 0 &&
                    held->GetStatistics().GetStatistic(STAT_TRANSPORT_CAPABILITY).GetRaw() == 0)
                    fighter = fighter == nullptr ? held.get() : fighter;
            for (const std::unique_ptr<CUnit>& held : country.GetUnits().GetUnits())
            {
                CUnit& unit = *held;
                if (!unit.IsAir() || unit.GetBase() == nullptr || own.empty() || enemy.empty())
                    continue;
                const bool bomber = unit.GetStatistics().GetStatistic(STAT_STRATEGIC_ATTACK).GetRaw() > 0;
                const bool transport = unit.GetStatistics().GetStatistic(STAT_TRANSPORT_CAPABILITY).GetRaw() > 0;
                int mission = index % 2 == 0 ? TOKEN_air_intercept : TOKEN_air_superiority;
                std::vector<std::int32_t> objectives = index % 2 == 0 ? own : enemy;
                CID target;
                if (transport)
                {
                    mission = index % 2 == 0 ? TOKEN_transport_supplies_mission : TOKEN_paradrop_mission;
                    objectives = index % 2 == 0 ? own : std::vector<std::int32_t>{enemy.front()};
                }
                else if (bomber && country.GetNukes().GetRaw() >= 1000)
                {
                    // The last enemy province, away from the first hour's front.
                    mission = TOKEN_nuke_mission;
                    objectives = {enemy.back()};
                }
                else if (bomber && index % 3 == 1 && fighter != nullptr)
                {
                    mission = TOKEN_join_air;
                    target = fighter->GetId();
                    objectives = {fighter->GetLocation()->GetProvinceID()};
                }
                else if (bomber && index % 3 == 2)
                {
                    mission = TOKEN_air_reserve;
                    objectives = {unit.GetBase()->GetProvince()->GetProvinceID()};
                }
                CSetOrderCommand command(target, unit, mission, objectives.front(), DEFAULT_DATE, DEFAULT_DATE);
                command.SetObjectives(objectives);
                command.SetOrderDates(DEFAULT_DATE, end);
                command.SetStance(COrder::STANCE_AGGRESSIVE);
                command.SetSender(CCommand::HOST_MACHINE_ID);
                ASSERT_TRUE(command.IsValid()) << unit.GetName();
                command.Execute();
                ++m_Missions;
                m_Given.insert(mission);
            }
        }
    }
    // Runs the clock for the days; the state hash of every hour is added to
    // the list. Notes whether a mission flew away from its base.
    void Run(int days, std::vector<std::uint64_t>& hashes)
    {
        const std::size_t wanted = hashes.size() + static_cast<std::size_t>(days) * 24;
        const std::vector<CUnit*> units = AirUnits();
        while (hashes.size() < wanted)
        {
            const std::int32_t before = State().GetDate().GetHours();
            State().AdvanceClock(0.016f);
            m_Session->Update();
            if (State().GetDate().GetHours() == before)
                continue;
            hashes.push_back(State().GetStateHash());


            for (const CUnit* unit : AirUnits())
                if (unit->GetOrder().IsAirOrder() && unit->GetBase() != nullptr &&
                    unit->GetLocation() != unit->GetBase()->GetProvince())
                    m_Flown = true;
        }
    }
    // Carries out in the game being left what its last hour posted (laws
    // the day changed, pings): a game read afterwards starts with no command
    // of another game waiting, as a machine joining it does.
    void SettleCommands() { m_Session->Update(); }
    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }

    int m_Missions = 0;
    bool m_Flown = false;
    std::set<int> m_Given;
};
} // namespace

TEST_P(AirWorldTest, TheAreaFillEqualsTheRecursiveFill)
{
    StartWarGame();
    const std::vector<CUnit*> units = AirUnits();
    ASSERT_FALSE(units.empty());
    // A bomber and a fighter at air bases in every world.
    bool bomber = false;
    bool fighter = false;
    for (const CUnit* unit : units)
    {
        const bool strikes = unit->GetStatistics().GetStatistic(STAT_STRATEGIC_ATTACK).GetRaw() > 0;
        bomber = bomber || strikes;
        fighter = fighter || !strikes;
        EXPECT_GT(unit->GetBase()->GetProvince()->GetAirBaseBuilding()->GetSize().GetRaw(), 0) << unit->GetName();
    }
    EXPECT_TRUE(bomber);
    EXPECT_TRUE(fighter);

    CUnit& unit = *units.front();
    CProvince* home = unit.GetBase()->GetProvince();
    const std::int64_t reach = unit.GetStatistics().GetStatistic(STAT_RANGE).GetRaw() / 1000;
    // The anchor: the farthest province within the unit's reach.
    CProvince* anchor = nullptr;
    int farthest = -1;
    for (CProvince* province : State().GetProvinces())
    {
        if (province == nullptr || province->GetTemplate() == nullptr)
            continue;
        const int distance = m_Map->GetDistance(home->GetProvinceID(), province->GetProvinceID());
        if (distance <= reach && distance > farthest)
        {
            anchor = province;
            farthest = distance;
        }
    }
    ASSERT_NE(anchor, nullptr);
    for (const int shape : {CAirOrder::SHAPE_CIRCLE, CAirOrder::SHAPE_SECTOR})
    {
        std::unique_ptr<COrder> made = COrder::Create(TOKEN_interdiction, &unit, home);
        auto& order = static_cast<CAirOrder&>(*made);
        order.SetTargetShape(shape);
        order.SetAreaAnchor(anchor, false);
        SReferenceFill reference{order, unit, static_cast<std::int64_t>(std::floor((order.GetRadius() + 0.0005f) * 1000.0f)),
                                 std::vector<char>(m_Map->GetProvinces().size() + 1, 0), {}, {home->GetProvinceID()}};
        reference.Fill(*home);
        EXPECT_EQ(Ids(order.GetTargets()), reference.m_Targets) << shape;
        EXPECT_EQ(Ids(order.GetVisited()), reference.m_Visited) << shape;
        EXPECT_GT(order.GetTargets().size(), 1u) << shape;
    }
}

// The serial hourly step runs every mission in a fixed order: the thread
// count changes nothing, and a save taken mid-sortie carries the current
// targets and countdowns, so the loaded game goes on exactly alike.
TEST_P(AirWorldTest, MissionsGiveTheSameGameAtAnyThreadCountAndAfterAReload)
{
    // Every run starts from the same saved start, read as a joining machine
    // would read it.
    StartWarGame();
    ASSERT_GT(m_Missions, 0);
    const std::string start = Save();
    const auto load = [this](const std::string& bytes, const char* name) {
        SettleCommands();
        std::string error;
        const bool loaded =
            State().LoadSavedGameBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), name, error);
        EXPECT_TRUE(loaded) << error;
        State().SetSpeed(CGameState::FASTEST_SPEED);
        return loaded;
    };
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    std::string halfway;
    const int settings[2] = {1, 4};
    // The first game hour a process runs handles a port captured in that
    // hour apart from every later first hour (its fleet is sunk, not sent
    // out): a fault outside the air missions, kept out of the comparison by
    // one hour played before the compared runs.
    {
        ASSERT_TRUE(load(start, "warm-up"));
        std::vector<std::uint64_t> warmUp;
        Run(1, warmUp);
    }
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(settings[run]);
        ASSERT_TRUE(load(start, "start"));
        Run(10, hashes[run]);
        if (run == 0)
            halfway = Save();
        Run(10, hashes[run]);
        saves[run] = Save();
    }
    EXPECT_TRUE(m_Flown) << "some mission left its base";
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);

    // Mid-sortie the save carries the missions and their current targets.
    EXPECT_NE(halfway.find("current="), std::string::npos);
    EXPECT_NE(halfway.find("provinces="), std::string::npos);
    ASSERT_TRUE(load(halfway, "halfway"));
    EXPECT_EQ(Save(), halfway) << "the save reads back as written";
    std::vector<std::uint64_t> reloaded;
    Run(10, reloaded);
    EXPECT_EQ(Save(), saves[0]);
}

// The missions that reach beyond their own unit (a nuke's draws, supply
// deliveries, wing swaps, merges) run in the serial step too: the thread
// count changes nothing, and a reload mid-chase goes on alike.
TEST_P(AirWorldTest, HuntingAndCarryingMissionsGiveTheSameGameAndReload)
{
    // Every run starts from the same saved start, read as a joining machine
    // would read it.
    StartWarGame(true);
    ASSERT_GT(m_Missions, 0);
    // The nuke left the stockpile when its order started. (Read here: a
    // country may surrender during the runs, which calls the mission off and
    // gives the nuke back.)
    std::int64_t stock = 0;
    for (CCountry* country : State().GetCountries())
        if (country != nullptr)
            stock += country->GetNukes().GetRaw();
    EXPECT_EQ(stock, 1000);
    for (const int mission : {TOKEN_air_intercept, TOKEN_air_superiority, TOKEN_nuke_mission,
                              TOKEN_transport_supplies_mission, TOKEN_paradrop_mission})
        EXPECT_EQ(m_Given.count(mission), 1u) << mission;
    const std::string start = Save();
    const auto load = [this](const std::string& bytes, const char* name) {
        SettleCommands();
        std::string error;
        const bool loaded =
            State().LoadSavedGameBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), name, error);
        EXPECT_TRUE(loaded) << error;
        State().SetSpeed(CGameState::FASTEST_SPEED);
        return loaded;
    };
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    std::string halfway;
    const int settings[2] = {1, 4};
    // The first game hour a process runs handles a port captured in that
    // hour apart from every later first hour (its fleet is sunk, not sent
    // out): a fault outside the air missions, kept out of the comparison by
    // one hour played before the compared runs.
    {
        ASSERT_TRUE(load(start, "warm-up"));
        std::vector<std::uint64_t> warmUp;
        Run(1, warmUp);
    }
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(settings[run]);
        ASSERT_TRUE(load(start, "start"));
        Run(10, hashes[run]);
        if (run == 0)
            halfway = Save();
        Run(10, hashes[run]);
        saves[run] = Save();
    }
    EXPECT_TRUE(m_Flown) << "some mission left its base";
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);

    EXPECT_NE(halfway.find("air_intercept"), std::string::npos);
    ASSERT_TRUE(load(halfway, "halfway"));
    EXPECT_EQ(Save(), halfway) << "the save reads back as written";
    std::vector<std::uint64_t> reloaded;
    Run(10, reloaded);
    EXPECT_EQ(Save(), saves[0]);
}

INSTANTIATE_TEST_SUITE_P(Worlds, AirWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
