// The military agent's fleets on the naval missions' coast (source/orders/
// naval_fixture.h): GER's ports 1 and 3 above the sea 4 to 9, at war with
// ENG, whose fleets sail the same sea. The agent commands a corps at 2 whose
// theatre is the coast; what it posts is named in a word each:
// "create", "transfer(ship)", "order(fleet,type,province)", "move(fleet,province)",
// "load(army,fleet)", "unload(army)", "merge".

#include "ai/ai_fleet_reach.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_naval.h"
#include "ai/ai_unit_rules.h"
#include "commands/create_unit_command.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/naval_fixture.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "map/region.h"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ai_unit_naval_test
{
class CHumans : public CCountryGameState
{
public:
    bool IsHuman(int countryIndex) const override { return m_Humans.count(countryIndex) > 0; }
    std::set<int> m_Humans;
};

class AINavalTest : public NavalOrderTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        NavalOrderTest::SetUp();
        // The naval types again, transports carrying 10, and armies of
        // weight 1, one of them unable to move.
        CSubUnitDataBase::DeleteInstance();
        WriteReal(m_Base / "units" / "types.txt",
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 30 range = 30 sea_attack = 2 }\n"
                  "battleship = { type = naval capital = yes max_strength = 100 maximum_speed = 20 range = 30 "
                  "sea_attack = 8 }\n"
                  "submarine = { type = naval is_sub = yes max_strength = 100 maximum_speed = 15 range = 30 }\n"
                  "transport_ship = { type = naval transport = yes max_strength = 100 maximum_speed = 10 range = 30 "
                  "transport_capability = 10 }\n"
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 "
                  "transport_weight = 1 }\n"
                  "fortress_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 0 "
                  "transport_weight = 1 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCurrentGameState::SetInstance(nullptr);
        CCurrentGameState::Get().SetDate(COrvDate("1940.5.10.6"));
        RegisterCommandPrototypes();
        DeclareWar(Ger(), Eng());
        for (const CCountryTag& tag : {Ger(), Eng(), Fra(), Ita()})
        {
            tag.GetCountry()->UpdateWarStatus(false, true);
            tag.GetCountry()->UpdateRelationsAndLists();
        }
        OpenCall(Ger());
        std::unique_ptr<CUnit> corps = CUnit::Create(LEVEL_CORPS);
        corps->SetOwner(Ger());
        corps->SetLocation(&Province(2));
        corps->RegisterId(CUnit::TakeNewId());
        m_Headquarters = &m_Units.Add(std::move(corps));
        m_Headquarters->GetPlan().SetNavalStance(2);
        m_Agent = std::make_unique<CAIUnit>(*m_AI, Ger());
        m_Agent->AttachUnit(*m_Headquarters);
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, 1));
        for (const int province : {1, 2, 3})
            theatre->AddProvince(Province(province));
        theatre->SetUnitId(m_Headquarters->GetId());
        m_Agent->SetTheatreId(Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre)).GetId());
        m_Agent->m_Navies.clear();
        m_Agent->m_TransportFleets.clear();
        m_Agent->m_Armies.clear();
        Take();
    }
    void TearDown() override
    {
        SetCountryGameState(nullptr);
        m_Agent.reset();
        CloseCall();
        m_Units.Clear();
        CCurrentGameState::SetInstance(nullptr);
        NavalOrderTest::TearDown();
    }

    // A fleet of the agent of the ships (type name and strength), based at
    // the port, known in the words by the label.
    using SShips = std::vector<std::pair<const char*, int>>;
    CNavy& Navy(const std::string& label, int location, const SShips& ships, int base = 1)
    {
        CNavy& fleet = *Fleet(location, {}, Ger(), base).AsNavy();
        for (const auto& [type, strength] : ships)
        {
            std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
            ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            ship->SetStrength(CFixedPoint(strength));
            ship->SetOrganisation(CFixedPoint(30));
            fleet.AddSubUnit(std::move(ship));
        }
        fleet.RecalculateStats(true);
        m_Labels[fleet.GetId().GetId()] = label;
        m_Agent->m_Navies.push_back(&fleet);
        return fleet;
    }
    // An ENG fleet of destroyers of the strengths, listed with ENG's units.
    CNavy& Enemy(const std::string& label, int location, const std::vector<int>& strengths)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_NAVY);
        unit->SetOwner(Eng());
        for (const int strength : strengths)
        {
            std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
            ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("destroyer"));
            ship->SetStrength(CFixedPoint(strength));
            unit->AddSubUnit(std::move(ship));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        m_Labels[unit->GetId().GetId()] = label;
        return *Eng().GetCountry()->GetUnits().Add(std::move(unit)).AsNavy();
    }

    // A division of one brigade of the type, known by the label.
    CArmy& Division(const std::string& label, int location, int target, const char* type = "infantry_brigade",
                    const CCountryTag& owner = Ger())
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(owner);
        std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
        brigade->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        brigade->SetStrength(CFixedPoint(10));
        brigade->SetOrganisation(CFixedPoint(30));
        unit->AddSubUnit(std::move(brigade));
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        m_Labels[unit->GetId().GetId()] = label;
        CArmy& army = *m_Units.Add(std::move(unit)).AsArmy();
        army.SetTargetProvince(target);
        return army;
    }
    // A transport fleet of the agent at 1, under its corps.
    CNavy& Lift(const std::string& label)
    {
        CNavy& fleet = Navy(label, 1, {{"transport_ship", 100}});
        fleet.AttachTo(*m_Headquarters);
        m_Agent->m_TransportFleets.push_back(&fleet);
        return fleet;
    }
    void Landing(int embark, int debark)
    {
        m_Headquarters->GetPlan().SetEmbark(embark);
        m_Headquarters->GetPlan().SetDebark(debark);
    }

    std::string Take()
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
            text += (text.empty() ? "" : " ") + Word(*command);
        m_Tokens.clear();
        for (const auto& command : posted)
            m_Tokens.push_back(command->GetIdToken());
        return text;
    }
    std::string Label(const CUnit* unit)
    {
        return unit != nullptr ? m_Labels[unit->GetId().GetId()] : std::string("?");
    }
    std::string Word(const CCommand& command)
    {
        if (const auto* move = dynamic_cast<const CMoveCommand*>(&command))
            return "move(" + Label(move->GetUnit().GetCached()) + "," + std::to_string(move->GetProvince()) + ")";
        if (const auto* order = dynamic_cast<const CSetOrderCommand*>(&command))
        {
            std::string text = "order(" + Label(order->GetUnit().GetCached()) + "," + OrderName(order->GetWhich()) +
                                "," + std::to_string(order->GetProvince());
            if (!order->GetTarget().IsNull())
                text += "," + Label(FindObjectById(order->GetTarget()));
            return text + ")";
        }
        if (const auto* transfer = dynamic_cast<const CTransferSubUnitCommand*>(&command))
        {
            const CSubUnit* ship = transfer->GetSubUnit().GetCached();
            return "transfer(" + (ship != nullptr ? ship->GetType().GetName() : std::string("?")) + ")";
        }
        if (dynamic_cast<const CCreateUnitCommand*>(&command) != nullptr)
            return "create";
        if (const auto* load = dynamic_cast<const CLoadArmyCommand*>(&command))
            return "load(" + Label(load->GetUnit().GetCached()) + "," + Label(load->GetNavy().GetCached()) + ")";
        if (const auto* unload = dynamic_cast<const CUnloadArmyCommand*>(&command))
            return "unload(" + Label(unload->GetUnit().GetCached()) + ")";
        if (dynamic_cast<const CMergeCommand*>(&command) != nullptr)
            return "merge";
        return "other";
    }
    static std::string OrderName(int type)
    {
        switch (type)
        {
        case TOKEN_none: return "none";
        case TOKEN_rebase: return "rebase";
        case TOKEN_patrol: return "patrol";
        case TOKEN_convoy_raid: return "raid";
        case TOKEN_intercept: return "intercept";
        case TOKEN_join_fleet: return "join";
        case TOKEN_transport: return "transport";
        case TOKEN_invasion: return "invasion";
        default: return std::to_string(type);
        }
    }

    CUnit* m_Headquarters = nullptr;
    std::unique_ptr<CAIUnit> m_Agent;
    std::map<std::int32_t, std::string> m_Labels;
    std::vector<std::uint32_t> m_Tokens;
    CHumans m_Humans;
};

// A naval battle counts from its fourth hour; below half of both sides'
// combat values the fleet pulls out, half or more holds.
TEST(NavalRulesTest, AFleetPullsOutOfABattleItHoldsLessThanHalfOf)
{
    struct SCase
    {
        const char* m_Name;
        bool m_Naval;
        int m_Hours;
        std::int64_t m_Own;
        std::int64_t m_Enemy;
        bool m_Losing;
    };
    const std::vector<SCase> cases = {
        {"half of the value holds", true, 4, 5000, 5000, false},
        {"just below half pulls out", true, 4, 4990, 5010, true},
        {"a naval battle's third hour counts for nothing", true, 3, 1000, 9000, false},
        {"any other battle counts at once", false, 0, 1000, 9000, true},
        {"two sides of nothing count as one each", true, 4, 0, 0, false},
        {"values beyond 32 bits", true, 9, std::int64_t{1} << 40, std::int64_t{3} << 40, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(naval_rules::IsLosingBattle(c.m_Naval, c.m_Hours, c.m_Own, c.m_Enemy), c.m_Losing) << c.m_Name;
}

// The entries weigh the convoy's need times their distance from the
// middle, an odd route's middle nothing; large needs stay exact in 64 bits.
// Provinces 10535 to 10538 are never raided; the ports beside them are.
TEST(NavalRulesTest, RaidWeightsAndTheProvincesNoRaiderEnters)
{
    EXPECT_EQ(naval_rules::RaidWeight(3, 2, 5), 0);
    EXPECT_EQ(naval_rules::RaidWeight(3, 1, 5), 3);
    EXPECT_EQ(naval_rules::RaidWeight(3, 3, 5), 3);
    EXPECT_EQ(naval_rules::RaidWeight(3, 1, 6), 6);
    const std::int64_t need = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(naval_rules::RaidWeight(need, 0, 100000), need * 50000);
    for (int id = 10535; id <= 10538; ++id)
        EXPECT_FALSE(naval_rules::MayRaidIn(id)) << id;
    EXPECT_TRUE(naval_rules::MayRaidIn(10534));
    EXPECT_TRUE(naval_rules::MayRaidIn(10539));
}

// A port of size 4 takes 6 ships before it is full.
TEST(NavalRulesTest, APortIsFullBeyondItsSizeAndTwo)
{
    EXPECT_FALSE(naval_rules::IsPortFull(6, 4000));
    EXPECT_TRUE(naval_rules::IsPortFull(7, 4000));
    EXPECT_TRUE(naval_rules::IsPortFull(3, 0));
    EXPECT_FALSE(naval_rules::IsPortFull(2, 999));
}

// At its base, a fleet whose every ship is damaged stays whole; one with a
// sound ship sends the damaged one into one new fleet that the create
// command and the transfer name by one token.
TEST_F(AINavalTest, DamagedShipsLeaveASoundFleetForANewOne)
{
    Navy("lone", 1, {{"destroyer", 50}});
    m_Agent->PlanNavalOperations(false);
    EXPECT_EQ(Take(), "");

    m_Agent->m_Navies.clear();
    Navy("pair", 1, {{"destroyer", 100}, {"battleship", 50}});
    EXPECT_TRUE(m_Agent->PlanNavalOperations(false));
    EXPECT_EQ(Take(), "create transfer(battleship)");
    ASSERT_EQ(m_Tokens.size(), 2U);
    EXPECT_NE(m_Tokens[0], 0U);
    EXPECT_EQ(m_Tokens[0], m_Tokens[1]);
}

// Away from its base, a fleet needing repair goes to the nearest port, its
// own base counted at three quarters of its distance: from 6, port 3 (on 6)
// wins over base 1.
TEST_F(AINavalTest, AFleetNeedingRepairSailsToTheNearestPort)
{
    Navy("hurt", 6, {{"destroyer", 40}});
    m_Agent->PlanNavalOperations(false);
    EXPECT_EQ(Take(), "move(hurt,1) order(hurt,rebase,3)") << "sent home as idle, then rebased for repair";

    m_Agent->m_Navies.clear();
    Navy("near home", 4, {{"destroyer", 40}});
    m_Agent->PlanNavalOperations(false);
    EXPECT_EQ(Take(), "move(near home,1)");
}

// Too many of a class, or ships that do not sail together, leave one by one
// in list order: the first of five battleships, one of four submarines, and
// a submarine sailing with a destroyer.
TEST_F(AINavalTest, MixedAndOversizedFleetsSplitOneShipAtATime)
{
    struct SCase
    {
        const char* m_Name;
        SShips m_Ships;
        std::string m_Posted;
    };
    const std::vector<SCase> cases = {
        {"five capital ships and two screens",
         {{"destroyer", 100}, {"battleship", 100}, {"battleship", 100}, {"battleship", 100}, {"battleship", 100},
          {"battleship", 100}, {"destroyer", 100}},
         "create transfer(battleship)"},
        {"four submarines",
         {{"submarine", 100}, {"submarine", 100}, {"submarine", 100}, {"submarine", 100}},
         "create transfer(submarine)"},
        {"a submarine with a screen", {{"submarine", 100}, {"destroyer", 100}}, "create transfer(submarine)"},
        {"four capital ships", {{"battleship", 100}, {"battleship", 100}, {"battleship", 100}, {"battleship", 100}},
         ""},
        {"three submarines", {{"submarine", 100}, {"submarine", 100}, {"submarine", 100}}, ""},
    };
    for (const SCase& c : cases)
    {
        m_Agent->m_Navies.clear();
        Navy("fleet", 1, c.m_Ships);
        m_Agent->PlanNavalOperations(false);
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Name;
    }
}

// Without the controller's full control or the plan's leave the agent
// reorganises nothing.
TEST_F(AINavalTest, AnAgentWithoutLeaveToReorganiseSplitsNothing)
{
    m_AI->SetInControl(false);
    Navy("fleet", 1, {{"destroyer", 100}, {"battleship", 50}});
    Navy("boats", 1, {{"submarine", 100}, {"submarine", 100}, {"submarine", 100}, {"submarine", 100}});
    EXPECT_FALSE(m_Agent->PlanNavalOperations(false));
    EXPECT_EQ(Take(), "");
}

// A small fleet joins another it may sail with: a destroyer the battleship
// (screens need a heavy ship), submarines only submarines of their base.
TEST_F(AINavalTest, SmallFleetsJoinFleetsTheyMaySailWith)
{
    Navy("screen", 1, {{"destroyer", 100}});
    Navy("heavy", 1, {{"battleship", 100}});
    EXPECT_TRUE(m_Agent->PlanNavalOperations(false));
    EXPECT_EQ(Take(), "order(screen,join,1,heavy)");

    m_Agent->m_Navies.clear();
    Navy("boat", 1, {{"submarine", 100}});
    Navy("other base", 3, {{"submarine", 100}}, 3);
    Navy("destroyers", 1, {{"destroyer", 100}, {"destroyer", 100}});
    m_Agent->PlanNavalOperations(false);
    EXPECT_EQ(Take(), "");
}

// A submarine fleet raids the watched convoy on the route 1 4 5 6 3: 4
// weighs the need, 5 (the middle) nothing, 6 lies beyond its range; every
// draw sends it to 4.
TEST_F(AINavalTest, RaidersAreSentToWeightedRouteZonesInRange)
{
    const CConvoy& convoy = Convoy(501, {1, 4, 5, 6, 3}, Eng());
    for (int run = 0; run < 8; ++run)
    {
        m_Agent->m_Navies.clear();
        m_Agent->m_EnemyUnits.Clear();
        m_Agent->m_EnemyUnits.AddTail(convoy.GetId());
        Navy("boats", 1, {{"submarine", 100}, {"submarine", 100}});
        m_Random.Seed(run + 1);
        m_Agent->PlanNavalOperations(true);
        EXPECT_EQ(Take(), "order(boats,raid,4)") << run;
    }
}

// Port 1 (size 4) holds ten ships: raiders with no convoy to hunt leave it
// for port 3, where no traffic is either but there is room, and the fleet
// whose base is full moves there too, counting the raiders already sent.
TEST_F(AINavalTest, FleetsLeaveAFullPortForOneWithRoom)
{
    Navy("boats", 1, {{"submarine", 100}, {"submarine", 100}});
    Navy("crowd", 1,
         {{"battleship", 100}, {"battleship", 100}, {"battleship", 100}, {"battleship", 100}, {"destroyer", 100},
          {"destroyer", 100}, {"destroyer", 100}, {"destroyer", 100}});
    m_Agent->PlanNavalOperations(true);
    EXPECT_EQ(Take(), "order(boats,rebase,3) order(crowd,rebase,3)");
}

// With naval stance 0 no raid, patrol or interception is ordered.
TEST_F(AINavalTest, NavalStanceZeroOrdersNoRaidPatrolOrInterception)
{
    const CConvoy& convoy = Convoy(502, {1, 4, 5, 6, 3}, Eng());
    m_Agent->m_EnemyUnits.AddTail(convoy.GetId());
    Navy("boats", 1, {{"submarine", 100}, {"submarine", 100}});
    Navy("screens", 1, {{"battleship", 100}, {"destroyer", 100}});
    Enemy("raider", 5, {100});
    m_Headquarters->GetPlan().SetNavalStance(0);
    m_Agent->PlanNavalOperations(true);
    EXPECT_EQ(Take(), "");

    m_Headquarters->GetPlan().SetNavalStance(2);
    m_Agent->PlanNavalOperations(true);
    EXPECT_EQ(Take(), "order(boats,raid,4) order(screens,patrol,4)");
}

// An empty enemy of 603 is not met while it outweighs 1.5 times the agent's
// 400; loaded, it is intercepted all the same, by fleets of two thirds of
// its strength.
TEST_F(AINavalTest, ALoadedEnemyIsInterceptedEvenWhenMuchStronger)
{
    Navy("strike", 1, {{"battleship", 100}, {"battleship", 100}, {"battleship", 100}, {"battleship", 100}});
    CNavy& enemy = Enemy("armada", 5, {100, 100, 100, 100, 100, 100, 3});
    m_Agent->PlanNavalOperations(true);
    EXPECT_EQ(Take(), "");
    EXPECT_FLOAT_EQ(m_Agent->m_EnemyNavalStrength, 603.0F);
    EXPECT_FLOAT_EQ(m_Agent->m_NavalStrength, 400.0F);

    std::unique_ptr<CUnit> army = CUnit::Create(LEVEL_DIVISION);
    army->SetOwner(Eng());
    army->RegisterId(CUnit::TakeNewId());
    CArmy& aboard = *m_Units.Add(std::move(army)).AsArmy();
    aboard.SetLocation(&Province(5));
    enemy.LoadArmy(aboard);
    ASSERT_EQ(enemy.GetCarriedUnits().size(), 1U);
    m_Agent->PlanNavalOperations(true);
    EXPECT_EQ(Take(), "order(strike,intercept,5)");
    EXPECT_FLOAT_EQ(m_Agent->m_NavalStrength, 0.0F);
}

// The lower sea row 7 8 9 is the Baltic.
class AINavalBalticTest : public AINavalTest
{
protected:
    SHandMap FixtureMap() const override
    {
        SHandMap map = AINavalTest::FixtureMap();
        map.m_Regions = "baltic_sea_region = { 7 8 9 }\nnorth_sea_region = { 4 5 6 }\n";
        return map;
    }
};

// The Baltic rule holds only for a computer-run country of ENG's faction,
// in the region, while the blocker is in other hands.
TEST_F(AINavalBalticTest, TheBalticIsClosedOnlyToTheGuardsFactionInTheRegion)
{
    CIdeologyDataBase::GetInstance().Load(
        script_test::MakeTextReader("democracy = { faction = { tag = allies } liberal = { } }\n"));
    CFaction& allies = CIdeologyDataBase::GetInstance().GetFaction("allies");
    Eng().GetCountry()->JoinFaction(&allies, false, false);
    Fra().GetCountry()->JoinFaction(&allies, false, false);
    std::int32_t& blocker =
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MAP)[static_cast<std::size_t>(EMapDefine::BALTIC_BLOCKER)];
    const std::int32_t savedBlocker = blocker;
    blocker = 2;
    SetCountryGameState(&m_Humans);
    CAIUnit french(*m_AI, Fra());
    CAIUnit italian(*m_AI, Ita());
    ASSERT_FALSE(Province(7).GetRegions().IsEmpty());
    EXPECT_TRUE(french.IsBalticClosed(Province(7)));
    EXPECT_FALSE(french.IsBalticClosed(Province(5))) << "outside the region";
    EXPECT_FALSE(italian.IsBalticClosed(Province(7))) << "outside the faction";
    m_Humans.m_Humans.insert(Fra().GetIndex());
    EXPECT_FALSE(french.IsBalticClosed(Province(7))) << "played by a human";
    m_Humans.m_Humans.clear();
    blocker = 0;
    EXPECT_FALSE(french.IsBalticClosed(Province(7))) << "no blocker";
    blocker = savedBlocker;
    CIdeologyDataBase::GetInstance().Clear();
}
// A loaded transport waits for a fitting army near the port, but never for
// one that cannot move: it gives no time to wait for.
TEST_F(AINavalTest, ALoadedTransportWaitsOnlyForArmiesOnTheirWay)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Waiting;
        bool m_Sails;
        std::string m_Posted;
    };
    const std::vector<SCase> cases = {
        {"an army marching in", "infantry_brigade", false, ""},
        {"an army that cannot move", "fortress_brigade", true, "order(lift,transport,3)"},
        {"no army left", nullptr, true, "order(lift,transport,3)"},
    };
    SetMilitary(EMilitaryDefine::LAND_SPEED_MODIFIER, 1000);
    Landing(1, 3);
    for (const SCase& c : cases)
    {
        m_Agent->m_Navies.clear();
        m_Agent->m_TransportFleets.clear();
        m_Agent->m_Armies.clear();
        CNavy& lift = Lift("lift");
        CArmy& first = Division("first", 1, 3);
        lift.LoadArmy(first);
        m_Agent->m_Armies.push_back(&first);
        if (c.m_Waiting != nullptr)
            m_Agent->m_Armies.push_back(&Division("waiting", 2, 3, c.m_Waiting));
        EXPECT_EQ(m_Agent->DispatchTransport(lift), c.m_Sails) << c.m_Name;
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Name;
    }
}

// An army at the embarkation port boards the agent's transport there, which
// is marked as assigned; elsewhere, or without a landing, nothing loads.
TEST_F(AINavalTest, AnArmyAtThePortBoardsTheAgentsTransport)
{
    CNavy& lift = Lift("lift");
    CArmy& ashore = Division("ashore", 2, 3);
    CArmy& army = Division("army", 1, 3);
    EXPECT_FALSE(m_Agent->LoadArmyOnTransport(army)) << "no landing planned";
    Landing(1, 3);
    EXPECT_FALSE(m_Agent->LoadArmyOnTransport(ashore));
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(m_Agent->LoadArmyOnTransport(army));
    EXPECT_EQ(Take(), "load(army,lift)");
    EXPECT_TRUE(lift.IsAILoadAssigned());
}

// The transports at the port put ashore the armies bound elsewhere and are
// merged into one.
TEST_F(AINavalTest, TransportsAtThePortMergeAndLandArmiesBoundElsewhere)
{
    Landing(1, 3);
    CNavy& lift = Lift("lift");
    Lift("second");
    CArmy& stray = Division("stray", 1, 2);
    CArmy& bound = Division("bound", 1, 3);
    lift.LoadArmy(stray);
    lift.LoadArmy(bound);
    EXPECT_TRUE(m_Agent->PrepareEmbarkation());
    EXPECT_EQ(Take(), "unload(stray) merge");
}

// A loaded foreign fleet next to the agent's coast, or heading there, asks
// for a full naval pass; out at sea away from any coast it does not.
TEST_F(AINavalTest, ALoadedFleetOffTheCoastAsksForAFullPass)
{
    CNavy& enemy = Enemy("armada", 9, {100});
    m_Agent->m_NavalReplan = false;
    m_Agent->CheckNavalThreat(enemy);
    EXPECT_FALSE(m_Agent->m_NavalReplan);
    enemy.SetPath({8, 7, 4}, true);
    m_Agent->CheckNavalThreat(enemy);
    EXPECT_TRUE(m_Agent->m_NavalReplan);
}
// Idle fleets away from their bases sail home in the fleets' order, with
// the searches of their ways run side by side.
TEST_F(AINavalTest, IdleFleetsSailHomeInTheirOrder)
{
    Navy("east", 8, {{"destroyer", 100}}, 3);
    Navy("west", 5, {{"destroyer", 100}}, 1);
    Navy("home", 1, {{"destroyer", 100}}, 1);
    m_Agent->PlanNavalOperations(false);
    EXPECT_EQ(Take(), "move(east,3) move(west,1)");
}

// The first target the fleet reaches, in the targets' order, whatever the
// number of threads that search: land 2 is out of a fleet's reach, so the
// batches of one and two fail before port 3 is found ahead of port 1.
TEST_F(AINavalTest, TheFirstReachedTargetIsAlikeOnEveryThreadCount)
{
    CNavy& fleet = Navy("fleet", 5, {{"destroyer", 100}});
    const std::vector<CProvince*> targets = {&Province(2), &Province(2), &Province(2), &Province(3), &Province(1)};
    for (const int threads : {1, 4})
    {
        CFleetReach reach;
        CProvince* first = nullptr;
        tbb::task_arena(threads).execute([&] { first = reach.FindFirstReached(fleet, targets); });
        EXPECT_EQ(first, &Province(3)) << threads << " threads";
        EXPECT_FALSE(reach.Reaches(fleet, Province(2)));
        EXPECT_TRUE(reach.Reaches(fleet, Province(1)));
        EXPECT_EQ(reach.FindFirstReached(fleet, {&Province(2)}), nullptr);
    }
}
} // namespace ai_unit_naval_test
