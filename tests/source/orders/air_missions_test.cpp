// The hunting, carrying and basing air missions on the land orders' row:
// prey scores and choice, the patrol's rounds, carrier protection's limit,
// the nuke's stockpile and detonation, the paradrop's and supply flight's
// ends, rebase validity and arrival, the reserve's swaps and the join's
// refusals, and the saved chase.

#include "source/orders/air_fixture.h"

#include "orders/air_base_orders.h"
#include "orders/air_combat_orders.h"
#include "map/search_inputs.h"
#include "orders/air_special_orders.h"
#include "orders/path_find.h"
#include "orders/prepared_search.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/unit_kinds.h"
#include "source/orders/order_streams.h"

#include <functional>

using namespace order_test;

namespace
{
class CCombatOwners : public CAirBattleOwners
{
public:
    bool HasCombatIn(const CProvince& province) const override { return m_Combat.count(&province) > 0; }
    std::set<const CProvince*> m_Combat;
};
} // namespace

// The shared setup of the mission tests. A test that declares war has to call War() and then
// Reset(), in that order, before it builds units; the other helpers put units and orders into a
// known state without flying them there.
class AirMissionTest : public AirOrderTest
{
protected:
    void SetUp() override
    {
        AirOrderTest::SetUp();
        // The base setup installs m_AirOwners, so this has to come after it; otherwise the combats
        // inserted into m_CombatOwners would not be the ones the missions ask about.
        SetUnitOwners(&m_CombatOwners);
    }
    // War() ends by installing m_AirOwners again. Calling this afterwards puts the combat-aware
    // owners back, with the test's clock as the unit services.
    void Reset()
    {
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_CombatOwners);
    }
    // An enemy air unit based at 1, under an order, with the path.
    CUnit& Enemy(int location, std::vector<int> path = {}, int wings = 1)
    {
        // Based at 1, so at any other location the unit counts as away from its base, which prey
        // scoring depends on.
        CUnit& unit = Air(location, 1, "bomber", Eng(), wings);
        Give(unit, TOKEN_air_superiority, location);
        // Giving the order may already have started a movement. It is dropped so that the unit has
        // exactly the caller's path, or none when the path is empty.
        unit.CancelMovement(false);
        if (!path.empty())
            unit.SetPath(path, true);
        return unit;
    }
    // Needs at least one target, because the first one also creates the order.
    CAirInterceptOrder& Intercept(CUnit& unit, std::vector<int> targets)
    {
        auto& order = Give<CAirInterceptOrder>(unit, TOKEN_air_intercept, targets.front());
        for (const int id : targets)
            order.AddTargetProvince(&Province(id));
        // The watched provinces are derived from the targets, so they are rebuilt once all targets
        // are in and before a test calls PickPrey().
        order.RebuildWatched();
        return order;
    }
    // Lets the order run from a fixed early date to 720 hours past the test clock, so that it does
    // not run out while a test steps through its hours.
    void Month(COrder& order)
    {
        COrvDate end = m_Clock.m_Date;
        end.AddHours(24 * 30);
        order.SetDates(COrvDate("1940.1.1"), end);
    }
    // Unlike SetMilitary(), this does not note the define for TearDown(), which resets the noted
    // military ones. A test that uses it has to set the value back to 0 itself. Raw values are
    // thousandths: 2000 means 2.000.
    void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }

    CCombatOwners m_CombatOwners;
};

// Each refused unit differs from an acceptable one in one respect: standing at its base, not being
// at war, or already having enough hunters after it.
TEST_F(AirMissionTest, PreyScoresRefuseBasedPeacefulAndCrowdedUnits)
{
    War();
    Reset();
    CUnit& hunter = Air(1, 1, "fighter");
    auto& order = Intercept(hunter, {2});
    // Three wings make this the strongest candidate, so the refusal can't come from a low score.
    CUnit& based = Air(4, 4, "bomber", Eng(), 3);
    Give(based, TOKEN_air_superiority, 4);
    EXPECT_EQ(order.ScorePrey(based), CAirHuntOrder::REFUSED_SCORE) << "at its own base, however strong";
    CUnit& away = Enemy(2);
    // An accepted unit scores its own raw strength, which is why units of equal wings tie in the
    // choice of prey.
    EXPECT_EQ(order.ScorePrey(away), away.GetStrength().GetRaw());
    // Away from its base at 4 and under the same order as the enemy, so only the missing war is
    // left to refuse it.
    CUnit& french = Air(2, 4, "bomber", Fra());
    Give(french, TOKEN_air_superiority, 2);
    EXPECT_EQ(order.ScorePrey(french), CAirHuntOrder::REFUSED_SCORE) << "not at war";

    // Three wings of hunters already on it: a one-wing hunter leaves it.
    CUnit& pack = Air(1, 1, "fighter", Ger(), 3);
    auto& packOrder = Intercept(pack, {2});
    packOrder.SetPrey(&away);
    EXPECT_EQ(order.ScorePrey(away), CAirHuntOrder::REFUSED_SCORE);
    // Dropping the prey releases the claim: the same unit scores its full strength again, so the
    // refusal came from the pack's three wings and left nothing behind.
    packOrder.SetPrey(nullptr);
    EXPECT_EQ(order.ScorePrey(away), away.GetStrength().GetRaw());
}

// A unit in a watched province is prey if it stands in a target or if one of the next three steps
// of its path is a target. The interception point records which case applied.
TEST_F(AirMissionTest, InterceptSeesThreePathStepsAndKeepsTheFirstOfEquals)
{
    War();
    Reset();
    CUnit& hunter = Air(1, 1, "fighter");
    auto& order = Intercept(hunter, {4});
    // The targets' watched provinces are 4, 3, 2 and 5.
    CUnit& late = Enemy(2, {1, 3, 1, 4});
    // Province 2 is watched but is not a target, and the steps 1, 3, 1 miss target 4, so merely
    // standing in a watched province is not enough.
    EXPECT_EQ(order.PickPrey(), nullptr) << "the fourth step is not looked at";
    CUnit& third = Enemy(2, {1, 3, 4});
    EXPECT_EQ(order.PickPrey(), &third);
    // Here 4 is the third step, so it is reached within the limit and becomes the place to meet
    // the prey.
    EXPECT_EQ(order.GetInterceptionPoint(), &Province(4));
    // An equal one inside the targets, found later in the watched order.
    CUnit& inside = Enemy(4);
    EXPECT_EQ(order.GetWatched().GetProvinces().front(), &Province(4));
    // Both candidates have one wing and so the same score. Province 4 is scanned before 2, and a
    // later equal does not replace the one already held.
    EXPECT_EQ(order.PickPrey(), &inside) << "province 4 comes first in the watched set";
    // Prey standing in a target is attacked where it is, so the point left by the previous pick is
    // cleared.
    EXPECT_EQ(order.GetInterceptionPoint(), nullptr);
    (void)late;
}

// Another country's wing is weighed only where the hunter sees enough; its
// own country's wings there, listed first, are passed over either way.
TEST_F(AirMissionTest, InterceptWeighsPreyOnlyWhereItSeesEnough)
{
    War();
    Reset();
    CUnit& hunter = Air(1, 1, "fighter");
    auto& order = Intercept(hunter, {2});
    CUnit& own = Air(2, 1, "fighter");
    Give(own, TOKEN_air_superiority, 2);
    CUnit& enemy = Enemy(2);
    CProvince& watched = Province(2);
    // The level the fixture gave is kept as the last case of the loop. It has to be above 1, or no
    // case would show the enemy being picked.
    const int seen = watched.GetIntelLevel(hunter.GetOwner());
    ASSERT_GT(seen, 1);
    // Levels 0 and 1 hide the enemy and the fixture's level shows it. Nothing but the level
    // changes between the rounds, so the level alone decides.
    for (const int level : {0, 1, seen})
    {
        watched.SetIntelLevel(hunter.GetOwner(), level);
        EXPECT_EQ(order.PickPrey(), level > 1 ? &enemy : nullptr) << level;
    }
}

// Runs the patrol hour by hour and notes each new waypoint, until four have been seen.
TEST_F(AirMissionTest, PatrolGoesRoundItsWaypoints)
{
    War();
    Reset();
    CUnit& unit = Air(1, 1, "fighter");
    auto& order = Give<CAirPatrol>(unit, TOKEN_air_superiority, 2);
    // The patrol needs dates that cover the whole run, which may take up to 200 hours.
    Month(order);
    for (const int id : {2, 3, 4})
        order.AddTargetProvince(&Province(id));
    std::vector<int> visited;
    // The limit on hours makes a patrol that stops changing waypoints fail the comparison below
    // instead of looping for ever.
    for (int hour = 0; hour < 200 && visited.size() < 4; ++hour)
    {
        NextHour();
        // Read before Execute(), since the order may move on to its next waypoint during that
        // call; comparing afterwards catches the change in the hour it happens.
        const CProvince* before = order.GetWaypoint();
        ASSERT_TRUE(order.Execute());
        unit.UpdateMovement(true);
        if (order.GetWaypoint() != before && order.GetWaypoint() != nullptr)
            visited.push_back(order.GetWaypoint()->GetProvinceID());
    }
    // The fourth entry is the point of the test: after 4 the patrol starts again at 2.
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 2}));
}

TEST_F(AirMissionTest, CarrierProtectionSeeksCombatOnlyWhenOrganised)
{
    // A limit of 20.000 organisation. Air() makes wings with 30, so the unit starts above it and
    // falls below when set to 10.
    SetMilitary(EMilitaryDefine::CAG_DUTY_MINIMUM_ORG_LIMIT, 20000);
    CUnit& unit = Air(1, 1, "fighter");
    auto& order = Give<CCarrierProtection>(unit, TOKEN_carrier_protection, 1);
    // The unit's own province reports a battle throughout, so the two answers below differ only
    // through organisation.
    m_CombatOwners.m_Combat.insert(&Province(1));
    EXPECT_TRUE(order.SeeksAirCombat());
    unit.GetSubUnits().front()->SetOrganisation(CFixedPoint(10));
    EXPECT_FALSE(order.SeeksAirCombat());
    // Away from its carrier (here its base) below the limit: it flies back.
    unit.SetLocation(&Province(2));
    EXPECT_TRUE(order.Execute());
    EXPECT_TRUE(order.IsReturningToBase());
    EXPECT_TRUE(unit.HasPath());
    EXPECT_FALSE(order.SeeksAirCombat());
}

// The weapon leaves the stockpile when the order is given, not when it is dropped, and belongs to
// the order until it detonates. Whatever destroys the order before that has to return it.
TEST_F(AirMissionTest, NukeTakesOneWeaponFromTheStockpileAndGivesItBack)
{
    Occupy(3);
    War();
    Reset();
    CCountry& germany = *Ger().GetCountry();
    // 0.999 of a weapon is just short of a whole one, so nothing may be taken and the stock has to
    // stay at 999.
    germany.SetNukes(CFixedPoint::FromRaw(999));
    CUnit& poor = Air(1);
    auto& none = Give<CNukeMission>(poor, TOKEN_nuke_mission, 3);
    EXPECT_FALSE(none.IsCarryingNuke());
    EXPECT_FALSE(none.Execute()) << "no weapon: the order ends";
    EXPECT_EQ(germany.GetNukes().GetRaw(), 999);

    germany.SetNukes(CFixedPoint(2));
    CUnit& bomber = Air(1);
    auto& order = Give<CNukeMission>(bomber, TOKEN_nuke_mission, 3);
    EXPECT_TRUE(order.IsCarryingNuke());
    EXPECT_EQ(germany.GetNukes().GetRaw(), 1000);
    EXPECT_TRUE(bomber.HasPath());
    // Removing the order destroys it while the bomber still has a path: the stock goes from 1.000
    // back to 2.000.
    bomber.SetOrder(nullptr);
    EXPECT_EQ(germany.GetNukes().GetRaw(), 2000) << "a deleted order in flight gives its weapon back";
    Give<CNukeMission>(bomber, TOKEN_nuke_mission, 3);
    EXPECT_EQ(germany.GetNukes().GetRaw(), 1000);
    // Deleting the unit destroys its order too, which returns the weapon. The reference bomber is
    // dead from here on, so the reads below use the other unit.
    ASSERT_TRUE(germany.GetUnits().Delete(bomber));
    EXPECT_EQ(germany.GetNukes().GetRaw(), 2000) << "and so does a bomber lost with it";

    // A save may carry one weapon at most.
    for (const char* text : {"nukes = 2", "nukes = -1"})
    {
        std::unique_ptr<COrder> read = COrder::Create(TOKEN_nuke_mission, &poor, nullptr);
        read->Read(*script_test::MakeTextReader(text));
        EXPECT_TRUE(read->WasRefused()) << text;
        // A refused order carries nothing, so destroying it has no weapon to add to the stockpile.
        EXPECT_FALSE(read->IsCarryingNuke()) << text;
    }
}

TEST_F(AirMissionTest, NukeImpactAndDetonation)
{
    Occupy(3);
    War();
    Reset();
    SetCountryDefine(ECountryDefine::NUKE_UNITY_IMPACT, 2000);
    Province(3).AddCore(Eng());
    Eng().GetCountry()->SetActingCapital(3);
    ASSERT_TRUE(Province(3).GetModifier().SetValue(MODIFIER_IC, CFixedPoint(10)));
    // The three results fit (1 + industry) times the define, doubled by a core of the owner: 11 x
    // 2 x 2000 here, then 1 x 2 x 2000 without industry, then 2000 without the core.
    EXPECT_EQ(CNukeMission::GetImpact(Province(3)), 22 * 2000);
    Province(3).GetModifier().SetValue(MODIFIER_IC, CFixedPoint());
    EXPECT_EQ(CNukeMission::GetImpact(Province(3)), 2 * 2000);
    Province(3).RemoveCore(Eng());
    EXPECT_EQ(CNukeMission::GetImpact(Province(3)), 2000);

    // Industry and core stay removed for the detonation, so the expected loss of unity is the
    // plain 2.000, from 50 to 48.
    Ger().GetCountry()->SetNukes(CFixedPoint(1));
    Eng().GetCountry()->SetNationalUnity(CFixedPoint(50));
    CUnit& bomber = Air(1);
    auto& order = Give<CNukeMission>(bomber, TOKEN_nuke_mission, 3);
    CUnit& army = Division(3, Eng());
    // The two fighters stand in the same province and differ only in their base: this one is based
    // at 4 and counts as flying, the next is based at 3 and is hit on the ground.
    CUnit& flying = Air(3, 4, "fighter", Eng());
    CUnit& grounded = Air(3, 3, "fighter", Eng());
    Province(3).GetPool().Set(GOODS_SUPPLIES, CFixedPoint(40));
    // Sets the bomber on its target directly, so that the very next Execute() is the detonation.
    bomber.CancelMovement(false);
    bomber.SetLocation(&Province(3));
    const CFixedPoint flyingStrength = flying.GetStrength();
    const CFixedPoint bomberStrength = bomber.GetStrength();
    EXPECT_FALSE(order.Execute()) << "the detonation ends the order";
    EXPECT_FALSE(order.IsCarryingNuke());
    EXPECT_EQ(Eng().GetCountry()->GetNationalUnity().GetRaw(), 50000 - 2000);
    EXPECT_EQ(Province(3).GetPool().Get(GOODS_SUPPLIES).GetRaw(), 0);
    // The losses go through the sub-units' pending losses and their scale.
    EXPECT_LT(army.GetStrength().GetRaw(), army.GetMaxStrength().GetRaw());
    EXPECT_LT(grounded.GetStrength().GetRaw(), grounded.GetMaxStrength().GetRaw());
    EXPECT_EQ(flying.GetStrength(), flyingStrength) << "air units in flight are spared";
    EXPECT_EQ(bomber.GetStrength(), bomberStrength) << "and so is the bomber";
    SetCountryDefine(ECountryDefine::NUKE_UNITY_IMPACT, 0);
}

TEST_F(AirMissionTest, ParadropWithoutArmiesEndsAtItsBase)
{
    CUnit& unit = Air(1);
    auto& order = Give<CParadropMission>(unit, TOKEN_paradrop_mission, 3);
    // Without its movement the unit is still at its base, where a drop with no armies aboard has
    // nothing to do and ends.
    unit.CancelMovement(false);
    EXPECT_FALSE(order.Execute());
    // At the target the drop marks the message raised once and flies home.
    CUnit& other = Air(1);
    auto& drop = Give<CParadropMission>(other, TOKEN_paradrop_mission, 3);
    other.CancelMovement(false);
    other.SetLocation(&Province(3));
    // True, because the order is still needed for the flight home; it does not end at the target.
    EXPECT_TRUE(drop.Execute());
    EXPECT_TRUE(drop.WasMessageShown());
    EXPECT_TRUE(drop.IsReturningToBase());
    // Made without a target or any progress, so the flag checked below can only come from the
    // saved text.
    std::unique_ptr<COrder> copy = COrder::Create(TOKEN_paradrop_mission, &other, nullptr);
    copy->Read(*script_test::MakeTextReader(WriteOrder(drop, CStream::TYPE_TEXT)));
    EXPECT_TRUE(static_cast<CParadropMission&>(*copy).WasMessageShown());
}

TEST_F(AirMissionTest, SupplyFlightLoadsOnlyForAShortfall)
{
    WriteReal(m_Base / "units" / "types.txt",
              "transport_plane = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 300 "
              "range = 1000 transport_capability = 10 }\n");
    // The types are loaded again before the unit is made, because Air() looks its type up by name
    // in this database.
    CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    SetMilitary(EMilitaryDefine::AIR_SUPPLY_FACTOR, 2000);
    CUnit& unit = Air(1, 1, "transport_plane");
    auto& order = Give<CTransportSuppliesOrder>(unit, TOKEN_transport_supplies_mission, 3);
    order.AddTargetProvince(&Province(3));
    Month(order);
    Province(1).GetPool().Set(GOODS_SUPPLIES, CFixedPoint(100));
    order.SetCurrentTarget(&Province(3));
    // The target has drawn nothing beyond its throughput yet, so the order stays alive but leaves
    // the base's pool untouched.
    EXPECT_TRUE(order.Execute());
    EXPECT_EQ(order.GetSupplies().GetRaw(), 0) << "no shortfall, no load";
    EXPECT_EQ(Province(1).GetPool().Get(GOODS_SUPPLIES).GetRaw(), 100000);
    EXPECT_FALSE(unit.HasPath()) << "it waits at its base";

    // Drawn 50 less throughput 5 gives a shortfall of 45. The plane carries its capability 10
    // times the factor 2.000, so 20 are loaded and the base's pool falls from 100 to 80.
    Province(3).GetDrawn().Set(GOODS_SUPPLIES, CFixedPoint(50));
    Province(3).GetThroughput().Set(GOODS_SUPPLIES, CFixedPoint(5));
    EXPECT_TRUE(order.Execute());
    EXPECT_EQ(order.GetSupplies().GetRaw(), 20000) << "the shortfall of 45 limited to 10 x 2";
    EXPECT_EQ(Province(1).GetPool().Get(GOODS_SUPPLIES).GetRaw(), 80000);
    // The load also counts as drawn from the base province, not just as taken out of its pool.
    EXPECT_EQ(Province(1).GetDrawn().Get(GOODS_SUPPLIES).GetRaw(), 20000);
    unit.CancelMovement(false);
    unit.SetLocation(&Province(3));
    // Read just before the unloading, so the check measures what the flight delivers: its whole
    // load of 20.
    const std::int64_t before = Province(3).GetPool().Get(GOODS_SUPPLIES).GetRaw();
    order.Execute();
    EXPECT_EQ(Province(3).GetPool().Get(GOODS_SUPPLIES).GetRaw(), before + 20000);
    EXPECT_EQ(order.GetSupplies().GetRaw(), 0);
}

TEST_F(AirMissionTest, RebaseValidityAndHalfOrganisationOnArrival)
{
    // The row's provinces have no air base building: no rebase is valid.
    CUnit& unit = Air(1);
    // The order is only created, not given, so its validity is asked without starting a flight.
    std::unique_ptr<COrder> noBase = COrder::Create(TOKEN_rebase_air, &unit, &Province(2));
    ASSERT_NE(noBase, nullptr);
    EXPECT_FALSE(noBase->IsValid());
    EXPECT_FALSE(noBase->CanBeCancelled());

    // Already at 2 while based at 1, so the first Execute() is the arrival: the base changes to 2
    // and the organisation of 30 is halved to 15.
    CUnit& mover = Air(2, 1);
    auto& order = Give<CRebaseAirOrder>(mover, TOKEN_rebase_air, 2);
    EXPECT_FALSE(order.Execute()) << "already there: done";
    EXPECT_EQ(mover.GetBase(), &Province(2).GetAirBase());
    EXPECT_EQ(mover.GetSubUnits().front()->GetOrganisation().GetRaw(), 15000);
}

// A rebase flies the path its command searched ahead of the batch while
// that search holds: the same unit from the same place to the same goal,
// nothing it read changed since; else it searches as it starts, and flies
// alike either way.
TEST_F(AirMissionTest, ARebaseFliesTheSearchMadeAheadWhileItHolds)
{
    // With checking on, a search that is taken but differs from a fresh one is counted in
    // m_Differed. The counters run on across tests, so they are compared with values read
    // beforehand.
    CPreparedSearch::SetChecking(true);
    const auto taken = [] { return CPreparedSearch::GetCounts().m_Taken; };
    const std::uint64_t differed = CPreparedSearch::GetCounts().m_Differed;
    CUnit& unit = Air(1);
    const auto plain = [this, &unit](int from) {
        std::vector<int> path;
        CPathFind::FindPath(CPathFind(), &unit, &Province(from), &Province(4), path);
        return path;
    };
    const std::vector<int> fromOne = plain(1);
    // An empty path would make the path comparisons below pass without proving anything.
    ASSERT_FALSE(fromOne.empty());
    const struct
    {
        const char* m_Case;
        int m_SearchedFrom;
        int m_SearchedTo;
        // May be empty, which an empty std::function reports as false; the loop tests it before
        // the call.
        std::function<void()> m_Between;
        bool m_Taken;
    } cases[] = {
        {"nothing changed", 1, 4, nullptr, true},
        {"searched for another goal", 1, 3, nullptr, false},
        {"the unit was elsewhere", 2, 4, nullptr, false},
        {"a province on the way changed hands", 1, 4, [this] { Province(2).ChangeController(Eng()); }, false},
    };
    for (const auto& c : cases)
    {
        // The previous case left the unit with a path, so each round starts from a unit that is
        // not moving.
        unit.CancelMovement(false);
        // The watch has to be open before the search and stay open across m_Between, because it is
        // what tells whether something the search read has changed since.
        const std::uint64_t watch = CSearchInputs::OpenWatch(m_Map->GetProvinces().size());
        const bool elsewhere = c.m_SearchedFrom != 1;
        // The search is made with the unit really standing at the searched start. It is put back
        // to 1 afterwards, so the order itself starts from the same place in every case.
        if (elsewhere)
            unit.SetLocation(&Province(c.m_SearchedFrom));
        const std::shared_ptr<const CPreparedSearch> ahead = CPreparedSearch::Make(
            watch, CPreparedSearch::EFinder::PLAIN, unit, Province(c.m_SearchedFrom), Province(c.m_SearchedTo));
        if (elsewhere)
            unit.SetLocation(&Province(1));
        if (c.m_Between)
            c.m_Between();
        // Searched after the change, so it is the path for the map as the order finds it, whether
        // or not the prepared one is used.
        const std::vector<int> expected = plain(1);
        const std::uint64_t before = taken();
        {
            // The offer holds for this block only, so the order has to be given inside it. It is
            // built from a plain pointer, and ahead keeps the search alive meanwhile.
            const CPreparedSearchOffer offer(ahead.get());
            Give(unit, TOKEN_rebase_air, 4);
        }
        CSearchInputs::CloseWatch();
        EXPECT_EQ(unit.GetPath(), expected) << c.m_Case;
        EXPECT_EQ(taken() - before, c.m_Taken ? 1U : 0U) << c.m_Case;
        // Leaves province 2 under GER after every round, whichever case changed it.
        Province(2).ChangeController(Ger());
    }
    EXPECT_EQ(CPreparedSearch::GetCounts().m_Differed, differed);
    CPreparedSearch::SetChecking(false);
}

TEST_F(AirMissionTest, ReserveSwapsOnlyWornWingsForStrongerOnesOfTheirType)
{
    SetMilitary(EMilitaryDefine::DEFENSIVE_STRENGTH_LIMIT, 500);
    SetMilitary(EMilitaryDefine::AGGRESSIVE_STRENGTH_LIMIT, 300);
    CUnit& worn = Air(1, 1, "fighter", Ger(), 2);
    Give(worn, TOKEN_air_superiority, 1);
    worn.GetSubUnits()[0]->SetStrength(CFixedPoint(40));
    worn.GetSubUnits()[1]->SetStrength(CFixedPoint(90));
    // A swap moves the ownership but not the wing itself, so its address identifies it afterwards.
    CSubUnit* weak = worn.GetSubUnits()[0].get();
    CUnit& reserve = Air(1, 1, "fighter", Ger(), 1);
    auto& order = Give<CAirReserveOrder>(reserve, TOKEN_air_reserve, 1);
    // At 0.100 these are worn under either limit, so only their type can keep the reserve's
    // fighter away from them.
    CUnit& bombers = Air(1, 1, "bomber", Ger(), 1);
    bombers.GetSubUnits()[0]->SetStrength(CFixedPoint(10));
    Give(bombers, TOKEN_air_superiority, 1);

    worn.SetReinforcementMarked(true);
    order.DailyUpdate();
    EXPECT_EQ(reserve.GetSubUnits()[0]->GetStrength().GetRaw(), 100000) << "a marked unit is not reinforced";
    worn.SetReinforcementMarked(false);

    const_cast<COrder&>(worn.GetOrder()).SetStance(COrder::STANCE_AGGRESSIVE);
    EXPECT_EQ(order.Reinforce(worn), 0) << "0.400 is above the aggressive limit";
    const_cast<COrder&>(worn.GetOrder()).SetStance(COrder::STANCE_DEFENSIVE);
    order.DailyUpdate();
    // One for one: the reserve still has a single wing and the worn unit still has two.
    ASSERT_EQ(reserve.GetSubUnitCount(), 1);
    EXPECT_EQ(reserve.GetSubUnits()[0].get(), weak) << "the 0.400 wing went to the reserve";
    EXPECT_EQ(worn.GetSubUnitCount(), 2);
    for (const std::unique_ptr<CSubUnit>& wing : worn.GetSubUnits())
        EXPECT_GE(wing->GetStrength().GetRaw(), 90000);
    EXPECT_EQ(bombers.GetSubUnits()[0]->GetStrength().GetRaw(), 10000) << "no reserve wing of its type";
    // The wings are now at 1.000 and 0.900, and the reserve holds just the weak one, so a second
    // pass finds nothing to swap.
    EXPECT_EQ(order.Reinforce(worn), 0);
}

TEST_F(AirMissionTest, JoinMergesIntoItsTargetOrGoesHome)
{
    CUnit& target = Air(2, 2, "fighter", Ger(), 2);
    CUnit& joining = Air(2, 1, "fighter", Ger(), 1);
    auto& order = Give<CJoinAirOrder>(joining, TOKEN_join_air, 0);
    (void)order;
    // Through the order's target identity, as set_order gives it.
    std::unique_ptr<COrder> made = COrder::Create(TOKEN_join_air, &joining, nullptr);
    // The target's identity is set before the order is given to the unit, so the join already
    // knows its target when it starts.
    made->SetTargetId(target.GetId());
    joining.SetOrder(std::move(made));
    auto& join = static_cast<CJoinAirOrder&>(const_cast<COrder&>(joining.GetOrder()));
    EXPECT_EQ(join.GetJoinTargetId(), target.GetId());
    // False with the merge done: 2 + 1 wings in the target, and the joining unit left empty but
    // still existing.
    EXPECT_FALSE(join.Execute());
    EXPECT_EQ(target.GetSubUnitCount(), 3);
    EXPECT_EQ(joining.GetSubUnitCount(), 0);
    // The mark comes with the removal of the order, so it is checked only after this.
    joining.SetOrder(nullptr);
    EXPECT_TRUE(target.IsReinforcementMarked()) << "the join's end marks its target";

    // A target that itself joins, or a foreign one: home, and the end.
    CUnit& chain = Air(3, 3, "fighter", Ger(), 1);
    std::unique_ptr<COrder> chainJoin = COrder::Create(TOKEN_join_air, &chain, nullptr);
    chainJoin->SetTargetId(target.GetId());
    chain.SetOrder(std::move(chainJoin));
    CUnit& foreign = Air(3, 3, "fighter", Eng(), 1);
    for (CUnit* to : {&chain, &foreign})
    {
        // Stands in the same province as its target, so distance is not why the join is refused.
        // Each round uses a new unit, and the wing counts show that nothing was merged.
        CUnit& unit = Air(3, 1, "fighter", Ger(), 1);
        std::unique_ptr<COrder> next = COrder::Create(TOKEN_join_air, &unit, nullptr);
        next->SetTargetId(to->GetId());
        unit.SetOrder(std::move(next));
        EXPECT_FALSE(const_cast<COrder&>(unit.GetOrder()).Execute());
        EXPECT_TRUE(unit.GetOrder().IsReturningToBase());
        EXPECT_EQ(unit.GetSubUnitCount(), 1);
        EXPECT_EQ(to->GetSubUnitCount(), 1);
    }
}

// A join holds the target every order may hold and its own: both are written
// under one key, and a read gives each back, so the order saves again alike.
TEST_F(AirMissionTest, TheJoinIsSavedAndReadWithBothItsTargets)
{
    CUnit& target = Air(2, 2, "fighter", Ger(), 2);
    CUnit& joining = Air(2, 1, "fighter", Ger(), 1);
    std::unique_ptr<COrder> made = COrder::Create(TOKEN_join_air, &joining, nullptr);
    made->SetTargetId(target.GetId());
    joining.SetOrder(std::move(made));
    const COrder& order = joining.GetOrder();
    ASSERT_EQ(static_cast<const CJoinAirOrder&>(order).GetJoinTargetId(), target.GetId());
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = WriteOrder(order, mode);
        // Created without a target, so both identities checked below have to come from the reader.
        std::unique_ptr<COrder> copy = COrder::Create(TOKEN_join_air, &joining, nullptr);
        const std::unique_ptr<CReader> reader = MakeReader(written, mode);
        copy->Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        EXPECT_EQ(copy->GetTargetId(), target.GetId()) << mode;
        EXPECT_EQ(static_cast<const CJoinAirOrder&>(*copy).GetJoinTargetId(), target.GetId()) << mode;
        // Writing the copy again also catches a value the single checks don't name, in text and in
        // binary.
        EXPECT_EQ(WriteOrder(*copy, mode), written) << mode;
    }
    joining.SetOrder(nullptr);
}

TEST_F(AirMissionTest, TheChaseIsSavedAndRead)
{
    War();
    Reset();
    CUnit& hunter = Air(1, 1, "fighter");
    auto& order = Intercept(hunter, {4});
    CUnit& prey = Enemy(2, {1, 3, 4});
    // PickPrey() leaves the interception point in the order and SetPrey() the prey, so the saved
    // chase has both.
    order.SetPrey(order.PickPrey());
    ASSERT_EQ(order.GetInterceptionPoint(), &Province(4));
    CUnit& patroller = Air(1, 1, "fighter");
    auto& patrol = Give<CAirPatrol>(patroller, TOKEN_air_superiority, 3);
    patrol.AddTargetProvince(&Province(3));
    Month(patrol);
    // The first hour lands the return its start ordered; the second flies.
    patrol.Execute();
    patrol.Execute();
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = WriteOrder(order, mode);
        std::unique_ptr<COrder> copy = COrder::Create(TOKEN_air_intercept, &hunter, nullptr);
        const std::unique_ptr<CReader> reader = MakeReader(written, mode);
        copy->Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        auto& read = static_cast<CAirInterceptOrder&>(*copy);
        EXPECT_EQ(read.GetPreyId(), prey.GetId()) << mode;
        EXPECT_EQ(read.GetInterceptionPoint(), &Province(4)) << mode;
        // Only the counts are compared: the copy has to have its watched set again without a call
        // to RebuildWatched() from here.
        EXPECT_EQ(read.GetWatched().GetCount(), order.GetWatched().GetCount()) << "rebuilt after reading";
        EXPECT_EQ(WriteOrder(read, mode), written) << mode;

        const std::string patrolWritten = WriteOrder(patrol, mode);
        std::unique_ptr<COrder> patrolCopy = COrder::Create(TOKEN_air_superiority, &patroller, nullptr);
        patrolCopy->Read(*MakeReader(patrolWritten, mode));
        EXPECT_EQ(static_cast<CAirPatrol&>(*patrolCopy).GetWaypoint(), patrol.GetWaypoint()) << mode;
    }
    // Two missing waypoints would compare equal in the loop above; this shows that a real one was
    // saved.
    ASSERT_NE(patrol.GetWaypoint(), nullptr);
}
