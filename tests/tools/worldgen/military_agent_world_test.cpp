// Military agents on a generated world at war: every computer-run country's
// theatre headquarters gets an agent, and twenty days through the local
// session give the same game on one worker thread and on four, hour by
// hour and in the final save, with the agents' commands executed: the
// theatre plans' operations areas among them; and the computer's own hours
// load an airborne division onto transport planes and drop it on an enemy
// base.

#include "area_world_fixture.h"

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "gamestate/pass_outbox.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/unit_base_province.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "support/local_session.h"
#include "unitcommands/disband_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class MilitaryAgentWorldTest : public OwnerAreaWorldTest
{
protected:
    void BeforeLoad() override
    {
        OwnerAreaWorldTest::BeforeLoad();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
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
        State().Reset();
        COrvIdler::SetCurrent(nullptr);
        m_Session.reset();
        OwnerAreaWorldTest::TearDown();
    }

    // Two countries with theatres on either side of a land border.
    static bool FindNeighbours(CCountry*& a, CCountry*& b)
    {
        for (CProvince* province : LandInPlay())
        {
            CCountry* controller = province->GetController().GetCountry();
            if (controller == nullptr || controller->GetAIStrategy().GetTheatres().empty())
                continue;
            for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
            {
                const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
                CCountry* other = neighbour != nullptr ? neighbour->GetController().GetCountry() : nullptr;
                if (other != nullptr && other != controller && IsLandInPlay(*neighbour) &&
                    !other->GetTag().IsRebel() && !other->GetAIStrategy().GetTheatres().empty())
                {
                    a = controller;
                    b = other;
                    return true;
                }
            }
        }
        return false;
    }

    // Every computer-run country's theatre headquarters given an agent, in
    // the country's own call, its posts sent as a pass sends them.
    static int GiveTheatreAgents()
    {
        int made = 0;
        CMersenneTwister random;
        for (COrvAI* ai : State().GetAIs())
        {
            if (ai == nullptr || !ai->IsInControl() || ai->GetCountry() == nullptr)
                continue;
            CPassOutbox outbox;
            outbox.Reset(1);
            {
                CAIScriptContext context(ai, ai->GetIndex(), &random, CScriptCallContext::MODE_AI, outbox, 0);
                context.Push();
                for (const auto& theatre : ai->GetCountry()->GetAIStrategy().GetTheatres())
                    if (CUnit* headquarters = theatre->GetUnit())
                    {
                        CAIUnit::Create(*ai, *headquarters);
                        ++made;
                    }
            }
            outbox.Flush();
        }
        return made;
    }

    // A new game on the threads whose first two neighbours with theatres
    // are at war, every country run by the computer.
    void StartComputerWar(int threads)
    {
        CGameState::SetThreadSetting(threads);
        NewGameWithStartingForces();
        CCountry* a = nullptr;
        CCountry* b = nullptr;
        ASSERT_TRUE(FindNeighbours(a, b));
        MakeWar(*a, *b);
        a->SetAtWar(true);
        b->SetAtWar(true);
        CCurrentGameState& state = State();
        for (int index = 1; index < state.GetCountryCount(); ++index)
            state.SetController(index, CGameState::CONTROLLER_AI);
        state.SetLocalTag(CCountryTag());
        state.StartAI();
        ASSERT_GT(GiveTheatreAgents(), 0);
        state.SetSpeed(CGameState::FASTEST_SPEED);
    }

    void RunGame(int threads, int hours, std::vector<std::uint64_t>& hashes, std::vector<std::uint8_t>& save)
    {
        StartComputerWar(threads);
        ASSERT_FALSE(HasFatalFailure());
        CCurrentGameState& state = State();
        while (static_cast<int>(hashes.size()) < hours)
        {
            const std::int32_t before = state.GetDate().GetHours();
            state.AdvanceClock(0.016f);
            m_Session->Update();
            if (state.GetDate().GetHours() != before)
                hashes.push_back(state.GetStateHash());
        }
        save = state.WriteSavedGame(false);
        // The agents' plan commands ran: every theatre headquarters they hold
        // has its plan in force, with the operations area of the agent's last
        // theatre plan, each province once.
        std::size_t planned = 0;
        for (COrvAI* ai : state.GetAIs())
            if (ai != nullptr && ai->IsInControl())
                for (const CList<CAIAgent*>::CNode* node = ai->GetUnitAgents().GetHead(); node != nullptr;
                     node = node->GetNext())
                    if (const auto* agent = dynamic_cast<const CAIUnit*>(node->GetValue());
                        agent != nullptr && agent->GetUnit() != nullptr)
                    {
                        const CUnitPlan& plan = agent->GetUnit()->GetPlan();
                        EXPECT_TRUE(plan.IsActive()) << ai->GetTag().ToString();
                        if (agent->GetUnit()->GetLevel() != LEVEL_THEATRE || CAIUnit::GetTheatre(*agent) == nullptr)
                            continue;
                        std::vector<CProvince*> area;
                        for (CProvince* province : agent->m_OperationsArea)
                            if (std::find(area.begin(), area.end(), province) == area.end())
                                area.push_back(province);
                        EXPECT_EQ(plan.GetOpsArea(), area) << ai->GetTag().ToString();
                        planned += area.size();
                    }
        EXPECT_GT(planned, 0U);
    }

    // Hours of the game with the computer's passes, as the in-game view
    // runs them, until the check after an hour says stop.
    void RunHours(int hours, const std::function<bool()>& stop)
    {
        CCurrentGameState& state = State();
        for (int hour = 0; hour < hours;)
        {
            const std::int32_t before = state.GetDate().GetHours();
            state.RunAIPass();
            state.AdvanceClock(0.016f);
            m_Session->Update();
            if (state.GetDate().GetHours() == before)
                continue;
            ++hour;
            if (stop())
                return;
        }
    }

    // The country's air base nearest to the province.
    static CProvince* NearestAirBase(const CCountry& country, const CProvince& province)
    {
        CProvince* nearest = nullptr;
        int best = 0;
        for (CProvince* base : country.GetAirBases())
        {
            const int distance = CMap::GetInstance()->GetDistance(base->GetProvinceID(), province.GetProvinceID());
            if (nearest == nullptr || distance < best)
            {
                nearest = base;
                best = distance;
            }
        }
        return nearest;
    }

    static bool BordersAFoe(const CProvince& province, const CCountry& holder)
    {
        for (const CCountryTag& foe : holder.GetCurrentAtWarWith())
            if (province.HasNeighbourControlledBy(foe))
                return true;
        return false;
    }

    // A unit of the country of so many sub-units of the type, at full
    // strength and organisation, under the headquarters.
    static CUnit& AddRested(CCountry& country, CProvince& location, int level, const char* type, int count,
                            CUnit& headquarters)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        for (int n = 0; n < count; ++n)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&location);
        CUnit& added = country.GetUnits().Add(std::move(unit));
        added.AttachTo(headquarters);
        for (const std::unique_ptr<CSubUnit>& subUnit : added.GetSubUnits())
            subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
        return added;
    }

    std::unique_ptr<CSession> m_Session;
    COrvIdler m_View;
};
} // namespace

TEST_P(MilitaryAgentWorldTest, TwentyDaysAtWarGiveTheSameGameOnOneThreadAndFour)
{
    constexpr int HOURS = 20 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::vector<std::uint8_t> saves[2];
    const int settings[2] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        RunGame(settings[run], HOURS, hashes[run], saves[run]);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_TRUE(saves[0] == saves[1]);
    EXPECT_EQ(Errors(), "");
}

// The hash of an hour's end is taken on the workers beside the computer's
// next pass and its posting of the commands: neither may change what the hash
// reads, so the state's hash after them is the hash before.
TEST_P(MilitaryAgentWorldTest, TheComputersPassAndItsPostingLeaveTheStateHashAlone)
{
    constexpr int HOURS = 3 * 24;
    StartComputerWar(4);
    ASSERT_FALSE(HasFatalFailure());
    CCurrentGameState& state = State();
    int hours = 0;
    while (hours < HOURS)
    {
        const std::int32_t before = state.GetDate().GetHours();
        const std::uint64_t hash = state.GetStateHash();
        state.RunAIPass();
        ASSERT_EQ(state.GetStateHash(), hash) << hours;
        state.AdvanceClock(0.016f);
        m_Session->Update();
        if (state.GetDate().GetHours() != before)
            ++hours;
    }
    EXPECT_EQ(Errors(), "");
}

// The drop is watched in the default world: the tiny world's wars may be
// over before its planes are ready.
class MilitaryAgentDropTest : public MilitaryAgentWorldTest
{
};

// Weeks into the world's wars (the officers have come in, so planes can
// be ready to fly), a computer-run country with an emptied enemy base to
// drop on gets an airborne division and the transport planes to carry it, rested,
// at its air base nearest to that base, under its theatre headquarters; its
// agent loads the division and the planes drop it on the enemy.
TEST_P(MilitaryAgentDropTest, TheComputerLoadsAnAirborneDivisionAndDropsItOnTheEnemy)
{
    // Map distance a transport plane flies, with room to spare.
    constexpr int DROP_REACH = 600;
    CGameState::SetThreadSetting(2);
    NewGameWithStartingForces();
    CCurrentGameState& state = State();
    for (int index = 1; index < state.GetCountryCount(); ++index)
        state.SetController(index, CGameState::CONTROLLER_AI);
    state.SetLocalTag(CCountryTag());
    state.StartAI();
    state.SetSpeed(CGameState::FASTEST_SPEED);
    // Three weeks in, the first country with an enemy capital that keeps a
    // base within a transport plane's reach of one of the country's air
    // bases. The capital's garrison is disbanded: the computer drops only
    // on a base where no land forces stand.
    RunHours(21 * 24, [] { return false; });
    CCountry* country = nullptr;
    CUnit* headquarters = nullptr;
    CProvince* base = nullptr;
    CProvince* capital = nullptr;
    RunHours(40 * 24, [&] {
        for (COrvAI* ai : state.GetAIs())
        {
            if (ai == nullptr || !ai->IsInControl())
                continue;
            for (const CList<CAIAgent*>::CNode* node = ai->GetUnitAgents().GetHead(); node != nullptr;
                 node = node->GetNext())
                if (const auto* agent = dynamic_cast<const CAIUnit*>(node->GetValue());
                    agent != nullptr && agent->GetUnit() != nullptr && agent->GetParent() == nullptr)
                    headquarters = agent->GetUnit();
            if (headquarters == nullptr)
                continue;
            for (const CCountryTag& enemy : ai->GetCountry()->GetCurrentAtWarWith())
            {
                capital = enemy.GetCountry() != nullptr ? enemy.GetCountry()->GetCapitalLocation() : nullptr;
                // No army of the enemy's foes stands next door to walk into
                // the emptied capital before the drop.
                if (capital == nullptr || capital->GetController() != enemy ||
                    (capital->GetAirBaseBuilding() == nullptr && capital->GetNavalBaseBuilding() == nullptr) ||
                    BordersAFoe(*capital, *enemy.GetCountry()))
                    continue;
                base = NearestAirBase(*ai->GetCountry(), *capital);
                if (base != nullptr && CMap::GetInstance()->GetDistance(base->GetProvinceID(),
                                                                        capital->GetProvinceID()) < DROP_REACH)
                {
                    country = ai->GetCountry();
                    return true;
                }
            }
            headquarters = nullptr;
        }
        return false;
    });
    ASSERT_NE(country, nullptr);
    std::vector<CUnit*> garrison;
    for (const CList<CUnit*>::CNode* node = capital->GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue()->IsLand())
            garrison.push_back(node->GetValue());
    for (CUnit* unit : garrison)
        CDisbandCommand(*unit).Execute();
    CArmy& division = *AddRested(*country, *base, LEVEL_DIVISION, "paratrooper_brigade", 2, *headquarters).AsArmy();
    CAir& planes = *AddRested(*country, *base, LEVEL_AIR, "transport_plane", 4, *headquarters).AsAir();
    planes.SetBase(&base->GetAirBase());
    // One wing lifts the division, so the country's own transport planes
    // may carry it too. All are kept rested: a rebase to another staging
    // base costs half their organisation, and the air planner grounds a
    // plane that tired until it recovers, long after the enemy is back.
    const auto restTransportPlanes = [country] {
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (unit->AsAir() != nullptr && unit->GetTransportCapability() > 0)
                for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                {
                    subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
                    subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
                }
    };
    restTransportPlanes();

    // A flight to a staging base held by a friend is a paradrop mission too;
    // the drop watched is the one against an enemy-held province. The
    // division may first go into a land attack from its base beside the
    // allies there and then wait until its organisation is fit for a drop
    // again, so the watch lasts a fortnight and more.
    const CProvince* target = nullptr;
    bool dropped = false;
    RunHours(16 * 24, [&] {
        restTransportPlanes();
        const CAir* carrier = division.GetCarryingAir();
        if (carrier != nullptr && carrier->GetOrder().GetType() == TOKEN_paradrop_mission)
            if (const CProvince* aim = carrier->GetOrder().GetTargetProvince();
                aim != nullptr && country->IsAtWarWith(aim->GetController(), aim))
                target = aim;
        dropped = target != nullptr && !division.IsCarried() && division.GetLocation() == target;
        return dropped;
    });
    ASSERT_NE(target, nullptr) << "never flown against the enemy";
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Tiny, MilitaryAgentWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, MilitaryAgentDropTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
