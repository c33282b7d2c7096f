// What the rules order of the units in a running game, on a generated world
// played through the local session: an empty division of the player's is
// disbanded by its command, a posted move sends a division on its way, a
// shattered division goes home at a tenth of its strength, and a division
// entering a province brings supplies and asks for the province's view.

#include "gamestate/game_unit_owners.h"

#include "country/country.h"
#include "gamestate/new_game.h"
#include "map/province.h"
#include "map/province_template.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Plays a generated world through the local session with one country handed to the local human.
// SetUp picks that country, the tests place its units with AddUnit or AddDivision, and then either
// let the session run or call the installed unit owners directly.
class GameUnitOwnersWorldTest : public LocalSessionWorldTest
{
protected:
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        // A fatal failure in the base ends only the base's SetUp, so it has to be asked for here
        // before a game is started on a world that was not set up.
        if (HasFatalFailure())
            return;
        StartGameState();
        ASSERT_TRUE(StartNewGame(nullptr));
        State().EnterGame();
        // The country with the most provinces, so that its capital has
        // neighbours of its own.
        int most = 0;
        // Null entries and countries without a usable capital are passed over. The comparison is
        // strict, so the first of equals wins and a country without provinces is not chosen:
        // counts of 3, 5 and 5 pick the second.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && country->IsInPlay() &&
                !country->GetTag().IsRebel() && country->GetActingCapitalLocation() != nullptr &&
                country->GetActingCapitalLocation()->GetProvinceID() > 0 && OwnedProvinceCount(*country) > most)
            {
                m_Player = country;
                most = OwnedProvinceCount(*country);
            }
        // The tests dereference m_Player unchecked; a fatal failure here keeps their bodies from
        // running.
        ASSERT_NE(m_Player, nullptr);
        State().SetLocalTag(m_Player->GetTag());
        State().SetController(m_Player->GetTag().GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    }

    static int OwnedProvinceCount(const CCountry& country)
    {
        int count = 0;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && province->GetOwner() == country.GetTag())
                ++count;
        return count;
    }
    void TearDown() override
    {
        // Comes before the base's teardown, so that the owners the game installed are replaced
        // while its world still stands.
        SetUnitOwners(nullptr);
        LocalSessionWorldTest::TearDown();
    }

    // The unit has its id, owner and location before the player's unit list takes it over. The
    // returned reference is to the unit held there and must not be used once the unit is
    // disbanded.
    CUnit& AddUnit(int level, CProvince& location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(m_Player->GetTag());
        unit->SetLocation(&location);
        return m_Player->GetUnits().Add(std::move(unit));
    }
    // The hours through the session, its commands executed between them.
    void PlayHours(int hours)
    {
        CCurrentGameState& state = State();
        state.SetSpeed(CGameState::FASTEST_SPEED);
        const std::int32_t end = state.GetDate().GetHours() + hours;
        // The frame count bounds the loop should the clock stand still: 3 hours allow 150 frames
        // of 0.016 seconds. Running out of frames is no failure here, so a caller that needs the
        // hours must check the date.
        for (int frame = 0; frame < hours * 50 && state.GetDate().GetHours() < end; ++frame)
        {
            state.AdvanceClock(0.016f);
            m_Session->Update();
        }
        // The clock no longer advances, but commands still waiting after the last frame get one
        // more update.
        m_Session->Update();
    }
    // A division of the player's with a brigade at full strength.
    CUnit& AddDivision(CProvince& location)
    {
        CUnit& unit = AddUnit(LEVEL_DIVISION, location);
        auto regiment = std::make_unique<CRegiment>();
        regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        regiment->SetStrength(regiment->GetMaxStrength(false, false));
        unit.AddSubUnit(std::move(regiment));
        // The brigade was added after the unit was made, so the stats are worked out again with it
        // included.
        unit.RecalculateStats(true);
        return unit;
    }

    // Not owned; the game state's country that SetUp chose.
    CCountry* m_Player = nullptr;
};
} // namespace

TEST_P(GameUnitOwnersWorldTest, TheRunningGameInstallsTheOwnersThatCarryOutTheRulesOrders)
{
    // Compares addresses, so an equal but separate owners object would fail.
    EXPECT_EQ(&GetUnitOwners(), &GetGameUnitOwners());
}

TEST_P(GameUnitOwnersWorldTest, AnEmptyDivisionOfThePlayerIsDisbandedByItsCommand)
{
    CUnit& empty = AddUnit(LEVEL_DIVISION, *m_Player->GetActingCapitalLocation());
    // The id is copied because the reference may no longer be used once the hours have been
    // played.
    const CID id = empty.GetId();
    // Without this check the last expectation would also pass for a unit that was never
    // registered.
    ASSERT_NE(CIdRegistry::GetInstance().FindById(id), nullptr);
    const std::int32_t start = State().GetDate().GetHours();
    PlayHours(3);
    // Shows that the hours really passed and PlayHours did not just run out of frames.
    EXPECT_GE(State().GetDate().GetHours(), start + 3);
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(id), nullptr);
}

TEST_P(GameUnitOwnersWorldTest, APostedMoveSendsTheUnitOnItsWay)
{
    CProvince* from = m_Player->GetActingCapitalLocation();
    CUnit* division = &AddDivision(*from);
    CProvince* to = nullptr;
    for (const SAdjacency& adjacency : from->GetTemplate()->GetAdjacencies())
    {
        // The first land neighbour this division can reach will do; the order of the adjacencies
        // decides which.
        CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
        if (neighbour != nullptr && neighbour->GetTemplate()->IsLand() &&
            neighbour->CanBeReachedBy(*division, false, false))
        {
            to = neighbour;
            break;
        }
    }
    ASSERT_NE(to, nullptr);
    GetUnitOwners().PostMove(*division, *to);
    // Posting does not move the division by itself; the session's update executes the command.
    m_Session->Update();
    // Fatal, because back() on an empty path is undefined.
    ASSERT_TRUE(division->HasPath());
    EXPECT_EQ(division->GetPath().back(), to->GetProvinceID());
}

TEST_P(GameUnitOwnersWorldTest, AShatteredDivisionGoesHomeAtATenthOfItsStrength)
{
    CUnit* division = &AddDivision(*m_Player->GetActingCapitalLocation());
    CProvince* capital = m_Player->GetActingCapitalLocation();
    CProvince* away = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province != capital && province->GetProvinceID() > 0 &&
            province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
            province->GetTemplate()->IsInPlay() && province->GetOwner() == m_Player->GetTag())
        {
            away = province;
            break;
        }
    ASSERT_NE(away, nullptr);
    // AddDivision put it in the capital, so it is moved off first to give the relocation a
    // province to leave.
    division->SetLocation(away);
    const CFixedPoint strength = division->GetSubUnits().front()->GetStrength();
    ASSERT_GT(strength.GetRaw(), 0);
    GetUnitOwners().RelocateUnit(*division);
    EXPECT_NE(division->GetLocation(), away);
    // Raw values are whole numbers and the division drops the remainder, so one raw unit is
    // allowed for rounding: from 3005 the limit is 300 + 1.
    EXPECT_LE(division->GetSubUnits().front()->GetStrength().GetRaw(), strength.GetRaw() / 10 + 1);
}

// A division that enters a province of its owner's brings the supply pool's
// days of its use from the owner's stockpile, and the province's view is
// brought up to date.
TEST_P(GameUnitOwnersWorldTest, ADivisionEnteringAProvinceBringsSuppliesAndAsksForItsView)
{
    CProvince& capital = *m_Player->GetActingCapitalLocation();
    CUnit& division = AddDivision(capital);
    CProvince* next = nullptr;
    for (const SAdjacency& adjacency : capital.GetTemplate()->GetAdjacencies())
    {
        CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
        if (neighbour != nullptr && neighbour->GetTemplate()->IsLand() && neighbour->GetOwner() == m_Player->GetTag())
        {
            next = neighbour;
            break;
        }
    }
    ASSERT_NE(next, nullptr);
    // At least one day, so a define that truncates to 0 still leaves an amount to test.
    const std::int64_t days =
        std::max<std::int64_t>(CDefines::GetInstance().Get(EMilitaryDefine::SUPPLYPOOL_DAYS).GetTruncated(), 1);
    // Whole days times a raw value stay raw: 30 days at raw 500 want raw 15000.
    const std::int64_t wanted = days * division.GetSupplyConsumption().GetRaw();
    ASSERT_GT(wanted, 0);
    // Overwrites whatever placing the division did to the stockpile. Three times the need is
    // stocked, so exactly two thirds must remain.
    m_Player->GetPool().Set(0, CFixedPoint::FromRaw(static_cast<std::int32_t>(wanted * 3)));
    // The province may hold supplies already, so only the difference is compared.
    const std::int64_t stored = next->GetPool().Get(0).GetRaw();
    State().QueueProvinceUpdate(0);
    // Taken after the entry queued above, so it is the index of the first update the move adds.
    const std::size_t queued = State().GetProvinceUpdates().size();

    division.SetLocation(next);
    EXPECT_EQ(next->GetPool().Get(0).GetRaw() - stored, wanted);
    EXPECT_EQ(m_Player->GetPool().Get(0).GetRaw(), wanted * 2);
    const std::vector<int>& updates = State().GetProvinceUpdates();
    // Fatal, since the two entries read next must exist. The province entered comes before the one
    // left.
    ASSERT_GE(updates.size(), queued + 2);
    EXPECT_EQ(updates[queued], next->GetProvinceID());
    EXPECT_EQ(updates[queued + 1], capital.GetProvinceID());

    // A stockpile short of the days' use gives what it holds and no more.
    CProvince* third = nullptr;
    // Need not border on the division's province, as SetLocation places it there directly.
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province != &capital && province != next && province->GetProvinceID() > 0 &&
            province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
            province->GetOwner() == m_Player->GetTag())
        {
            third = province;
            break;
        }
    ASSERT_NE(third, nullptr);
    // Half the need: with 15000 wanted, 7500 are stocked, the province gains 7500 and the
    // stockpile ends at 0 rather than below.
    m_Player->GetPool().Set(0, CFixedPoint::FromRaw(static_cast<std::int32_t>(wanted / 2)));
    const std::int64_t atThird = third->GetPool().Get(0).GetRaw();
    division.SetLocation(third);
    EXPECT_EQ(third->GetPool().Get(0).GetRaw() - atThird, wanted / 2);
    EXPECT_EQ(m_Player->GetPool().Get(0).GetRaw(), 0);
}

// The TEST_P bodies run only through this list; another world size is one more value here.
INSTANTIATE_TEST_SUITE_P(Worlds, GameUnitOwnersWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
