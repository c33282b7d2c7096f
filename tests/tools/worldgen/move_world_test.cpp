// Units moved through the local session on a generated world: twenty days
// with move commands for units of every country, run with one worker
// thread and with four (the same hours and saves), and a game saved at day
// 10 and taken up again (the same hours and units). With fleets on every
// naval mission besides (sorties given waypoints by move commands), and
// with transports that take armies aboard by load commands and invasion
// fleets that land theirs, the same across threads, a saved game written
// again exactly once loaded, and the units ending alike when it is taken up.

#include "area_world_fixture.h"

#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "maths/mersenne_twister.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "net/session.h"
#include "orders/order.h"
#include "support/local_session.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <map>
#include <random>
#include <set>

namespace
{
constexpr int DAYS = 20;
constexpr int SAVE_DAY = 10;
constexpr int MOVE_EVERY_DAYS = 3;

class MoveWorldTest : public OwnerAreaWorldTest
{
protected:
    void BeforeLoad() override
    {
        OwnerAreaWorldTest::BeforeLoad();
        RegisterCommandPrototypes();
    }
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
        COrvIdler::SetCurrent(&m_View);
    }
    void TearDown() override
    {
        CGameState::SetThreadSetting(0);
        COrvIdler::SetCurrent(nullptr);
        m_Session.reset();
        OwnerAreaWorldTest::TearDown();
    }

    // A new game as one starts: seeded generator, a division of two
    // brigades for every country in its first land province.
    void StartNewGame(int threads)
    {
        CGameState::SetThreadSetting(threads);
        SetRandomSeed(17);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().EnterGame();
        m_Cargo.clear();
        for (CCountry* country : Countries())
            for (CProvince* province : LandInPlay())
                if (province->GetController() == country->GetTag())
                {
                    AddDivision(*country, *province);
                    break;
                }
        if (m_WithFleets)
            AddFleets();
        State().RefreshChecksums();
        State().SetSpeed(CGameState::FASTEST_SPEED);
    }
    // Each country with a naval base gets a fleet there for every naval
    // mission; the joining fleet gets a fleet to join.
    void AddFleets()
    {
        static constexpr int MISSIONS[] = {TOKEN_patrol,     TOKEN_intercept, TOKEN_sortie, TOKEN_convoy_raid,
                                           TOKEN_join_fleet, TOKEN_reserves,  TOKEN_rebase, TOKEN_convoy_escort};
        for (CCountry* country : Countries())
        {
            country->UpdateRelationsAndLists();
            if (country->GetNavalBases().empty())
                continue;
            CProvince& port = *country->GetNavalBases().front();
            CProvince* sea = State().GetProvince(port.GetTemplate()->GetPortSeaZone());
            if (sea == nullptr)
                continue;
            for (const int mission : MISSIONS)
            {
                CUnit& fleet = AddFleet(*country, port);
                CProvince* target = sea;
                if (mission == TOKEN_reserves || mission == TOKEN_rebase)
                    target = country->GetNavalBases().back();
                std::unique_ptr<COrder> order = COrder::Create(mission, &fleet, target);
                if (mission == TOKEN_join_fleet)
                    order->SetTargetId(AddFleet(*country, port).GetId());
                fleet.SetOrder(std::move(order));
                ++m_Fleets;
            }
            AddCarriers(*country, port, *sea);
        }
    }
    // A transport in the port for the owner's last naval base, with an
    // army beside it that load commands put aboard; an invasion fleet with
    // an army aboard, bound for the owner's first coast beside the port's
    // sea other than the port (the port itself when there is none).
    void AddCarriers(CCountry& country, CProvince& port, CProvince& sea)
    {
        CUnit& transport = AddFleet(country, port, "transport_ship");
        transport.SetOrder(COrder::Create(TOKEN_transport, &transport, country.GetNavalBases().back()));
        m_Cargo.insert(AddDivision(country, port).GetId().GetId());
        CProvince* coast = &port;
        for (const SAdjacency& adjacency : sea.GetTemplate()->GetAdjacencies())
        {
            CProvince* land = State().GetProvince(adjacency.m_Neighbour);
            if (land != nullptr && land != &port && IsLandInPlay(*land) && land->GetController() == country.GetTag())
            {
                coast = land;
                break;
            }
        }
        CUnit& invasion = AddFleet(country, port, "transport_ship");
        CUnit& army = AddDivision(country, port);
        m_Cargo.insert(army.GetId().GetId());
        invasion.AsNavy()->LoadArmy(*army.AsArmy());
        invasion.SetOrder(COrder::Create(TOKEN_invasion, &invasion, coast));
        m_Carriers += 2;
    }
    static CUnit& AddFleet(CCountry& country, CProvince& port, const char* type = "destroyer")
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_NAVY);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        for (int i = 0; i < 2; ++i)
        {
            // Every ship the game makes has an identity, by which a battle
            // keeps its target from hour to hour.
            std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
            ship->RegisterId(CUnit::TakeNewId());
            ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            ship->SetStrength(ship->GetMaxStrength(false, false));
            unit->AddSubUnit(std::move(ship));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&port);
        unit->SetBase(&port.GetNavalBase());
        return country.GetUnits().Add(std::move(unit));
    }
    static CUnit& AddDivision(CCountry& country, CProvince& location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        for (int i = 0; i < 2; ++i)
        {
            auto regiment = std::make_unique<CRegiment>();
            regiment->RegisterId(CUnit::TakeNewId());
            regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
            regiment->SetStrength(regiment->GetMaxStrength(false, false));
            unit->AddSubUnit(std::move(regiment));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&location);
        return country.GetUnits().Add(std::move(unit));
    }

    // Every few days each unit draws, from a generator seeded by the day and
    // the unit, whether it moves, a walk of one to four land steps and the
    // flags; the move is posted to the session.
    void PostMoves(int day)
    {
        for (CCountry* country : Countries())
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            {
                std::mt19937 draw(static_cast<std::uint32_t>(day * 7919 + unit->GetId().GetId()));
                if (m_Cargo.count(unit->GetId().GetId()) > 0)
                {
                    PostCargo(*country, *unit);
                    continue;
                }
                if (unit->GetLocation() == nullptr || draw() % 3 == 0)
                    continue;
                if (unit->IsNaval())
                {
                    PostWaypoint(*unit, draw);
                    continue;
                }
                CProvince* target = unit->GetLocation();
                const int steps = 1 + static_cast<int>(draw() % 4);
                for (int step = 0; step < steps; ++step)
                {
                    std::vector<CProvince*> neighbours;
                    for (const SAdjacency& adjacency : target->GetTemplate()->GetAdjacencies())
                    {
                        CProvince* next = State().GetProvince(adjacency.m_Neighbour);
                        if (next != nullptr && IsLandInPlay(*next))
                            neighbours.push_back(next);
                    }
                    if (neighbours.empty())
                        break;
                    target = neighbours[draw() % neighbours.size()];
                }
                const std::uint32_t flags = draw();
                m_Session->PostCommand(std::make_unique<CMoveCommand>(*unit, target->GetProvinceID(), (flags & 1) != 0,
                                                                      (flags & 2) != 0, (flags & 12) == 0));
                ++m_Posted;
            }
    }
    // An army for the carriers goes aboard the owner's transport when it is
    // ashore (refused unless both stand in one province), and leaves its
    // fleet when it is aboard in a port.
    void PostCargo(CCountry& country, CUnit& unit)
    {
        CArmy* army = unit.AsArmy();
        if (army == nullptr)
            return;
        if (army->GetCarryingNavy() != nullptr)
        {
            if (army->GetCarryingNavy()->GetOrder().GetType() == TOKEN_transport)
                m_Session->PostCommand(std::make_unique<CUnloadArmyCommand>(*army));
            ++m_Loads;
            return;
        }
        for (const std::unique_ptr<CUnit>& other : country.GetUnits().GetUnits())
            if (other->AsNavy() != nullptr && other->GetOrder().GetType() == TOKEN_transport)
            {
                m_Session->PostCommand(std::make_unique<CLoadArmyCommand>(*army, *other->AsNavy()));
                ++m_Loads;
                return;
            }
    }
    // A fleet on a sortie is moved to a sea province beside it: the move
    // becomes the sortie's next waypoint.
    void PostWaypoint(CUnit& fleet, std::mt19937& draw)
    {
        if (fleet.GetOrder().GetType() != TOKEN_sortie)
            return;
        std::vector<CProvince*> seas;
        for (const SAdjacency& adjacency : fleet.GetLocation()->GetTemplate()->GetAdjacencies())
        {
            CProvince* next = State().GetProvince(adjacency.m_Neighbour);
            if (next != nullptr && next->GetTemplate() != nullptr && next->GetTemplate()->IsSea() &&
                next->GetTemplate()->IsInPlay())
                seas.push_back(next);
        }
        if (seas.empty())
            return;
        CProvince* target = seas[draw() % seas.size()];
        m_Session->PostCommand(std::make_unique<CMoveCommand>(fleet, target->GetProvinceID(), true, false, false));
        ++m_Posted;
    }
    // Runs to the end of the day through the session's ticks, posting the
    // moves of the days that have them; each hour's state hash is kept.
    void RunTo(int lastDay, const COrvDate& start, std::vector<std::uint64_t>& hashes)
    {
        for (;;)
        {
            const std::int32_t hours = State().GetDate().GetHours() - start.GetHours();
            const int day = hours / COrvDate::HOURS_PER_DAY;
            if (day >= lastDay)
                return;
            if (hours % COrvDate::HOURS_PER_DAY == 0 && day % MOVE_EVERY_DAYS == 1 && day != m_MovedDay)
            {
                m_MovedDay = day;
                PostMoves(day);
            }
            State().AdvanceClock(0.016f);
            m_Session->Update();
            if (State().GetDate().GetHours() - start.GetHours() != hours)
                hashes.push_back(State().GetStateHash());
        }
    }
    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }
    // Where each unit stands and goes, and how far along its step, by
    // identity.
    static std::string Units()
    {
        std::map<std::uint32_t, std::string> units;
        for (CCountry* country : Countries())
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            {
                std::string& text = units[unit->GetId().GetId()];
                text = std::to_string(unit->GetId().GetId()) + "@" +
                       std::to_string(unit->GetLocation() != nullptr ? unit->GetLocation()->GetProvinceID() : 0) + ":";
                for (const int step : unit->GetPath())
                    text += std::to_string(step) + ",";
                text += std::to_string(unit->GetMovementProgress().GetRaw()) + ";";
            }
        std::string text;
        for (const auto& [id, unit] : units)
            text += unit;
        return text;
    }
    // Each fleet's mission block, text form.
    static std::string Missions()
    {
        std::string text;
        for (CCountry* country : Countries())
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                if (unit->IsNaval() && unit->GetOrder().IsAssigned())
                {
                    const COrder& order = unit->GetOrder();
                    text += std::to_string(unit->GetId().GetId()) + ":" +
                            script_test::WriteToMemory(CStream::TYPE_TEXT,
                                                       [&order](CWriter& writer) { order.WriteMembers(writer); });
                }
        return text;
    }
    static std::int64_t CountMoving()
    {
        std::int64_t moving = 0;
        for (CCountry* country : Countries())
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                moving += unit->HasPath() || unit->GetPreviousLocation() != nullptr;
        return moving;
    }

    std::unique_ptr<CSession> m_Session;
    COrvIdler m_View;
    int m_MovedDay = -1;
    int m_Posted = 0;
    int m_Fleets = 0;
    int m_Carriers = 0;
    int m_Loads = 0;
    std::set<std::uint32_t> m_Cargo;
    bool m_WithFleets = false;
};
} // namespace

TEST_P(MoveWorldTest, MovesAgreeAcrossThreadsAndSaves)
{
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    std::string units[2];
    std::vector<std::uint8_t> halfway;
    COrvDate start;
    const int threads[] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        StartNewGame(threads[run]);
        start = State().GetDate();
        m_MovedDay = -1;
        RunTo(SAVE_DAY, start, hashes[run]);
        // Both runs save: writing gives unnamed sub-units their identities.
        const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
        if (run == 0)
            halfway = saved;
        RunTo(DAYS, start, hashes[run]);
        saves[run] = Save();
        units[run] = Units();
    }
    EXPECT_GT(m_Posted, 0);
    EXPECT_GT(CountMoving(), 0) << "the units did move";
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(halfway, "moves", error)) << error;
    State().EnterGame();
    State().SetSpeed(CGameState::FASTEST_SPEED);
    m_MovedDay = SAVE_DAY - 1;
    std::vector<std::uint64_t> resumed;
    RunTo(DAYS, start, resumed);
    // The taken-up game goes on hour by hour as the one that ran on, and its
    // units end as that game's did.
    ASSERT_EQ(resumed.size(), hashes[0].size() - SAVE_DAY * COrvDate::HOURS_PER_DAY);
    for (std::size_t hour = 0; hour < resumed.size(); ++hour)
        ASSERT_EQ(resumed[hour], hashes[0][hour + SAVE_DAY * COrvDate::HOURS_PER_DAY]) << hour;
    EXPECT_EQ(Units(), units[0]);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, MoveWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

// The game taken up goes on hour by hour as the one that ran on: the
// intelligence the fleets raise at sea after the day's pass, the requests
// for the next count and the order of the units (an army read aboard its
// fleet is read before the fleet) come back from the save.
TEST_P(MoveWorldTest, FleetsOnMissionsAgreeAcrossThreadsAndSaves)
{
    m_WithFleets = true;
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    std::string units[2];
    std::vector<std::uint8_t> halfway;
    std::string missions;
    COrvDate start;
    const int threads[] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        StartNewGame(threads[run]);
        start = State().GetDate();
        m_MovedDay = -1;
        RunTo(SAVE_DAY, start, hashes[run]);
        const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
        if (run == 0)
        {
            halfway = saved;
            missions = Missions();
        }
        RunTo(DAYS, start, hashes[run]);
        saves[run] = Save();
        units[run] = Units();
    }
    EXPECT_GE(m_Fleets, 8) << "every mission";
    EXPECT_GE(m_Carriers, 2) << "a transport and an invasion";
    EXPECT_GT(m_Loads, 0);
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(halfway, "fleets", error)) << error;
    EXPECT_EQ(Missions(), missions) << "the missions are kept exactly";
    State().EnterGame();
    State().SetSpeed(CGameState::FASTEST_SPEED);
    m_MovedDay = SAVE_DAY - 1;
    std::vector<std::uint64_t> resumed;
    RunTo(DAYS, start, resumed);
    ASSERT_EQ(resumed.size(), hashes[0].size() - SAVE_DAY * COrvDate::HOURS_PER_DAY);
    for (std::size_t hour = 0; hour < resumed.size(); ++hour)
        ASSERT_EQ(resumed[hour], hashes[0][hour + SAVE_DAY * COrvDate::HOURS_PER_DAY]) << hour;
    EXPECT_EQ(Units(), units[0]);
    EXPECT_EQ(Errors(), "");
}
