// Bombings on the battle tests' map: the target side's screening and its
// silence without bombers, a ground bombing at peace, the strike passes of a
// wing's strategic power, the stockpile strike and its clamp, the tallies
// saved and read back, and the end of a bombing: its report, and the rockets
// used up with an emptied unit leaving the side.

#include "source/combat/combat_fixture.h"

#include "combat/battle_report.h"
#include "gamestate/current_game_state.h"
#include "combat/bombing.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "orders/order.h"
#include "text/localised_text.h"
#include "units/battle_modifier.h"
#include "units/unit_kinds.h"
#include "vfs/stream.h"
#include "worldgen/message_type_writer.h"

#include <set>

using namespace combat_test;

namespace
{
// Records the type and the values of each message in two lists that grow together, so the same
// index in both belongs to one message. On-actions are dropped.
class CBombingOutlet : public CBattleReportOutlet
{
public:
    void Show(CMessage message, bool, bool) const override
    {
        // A message without a type is kept as "?" so that it still shows up in the list.
        m_Types.push_back(message.GetType() != nullptr ? message.GetType()->GetName() : std::string("?"));
        m_Values.push_back(message.GetTextValues());
    }
    void FireOnAction(std::string_view, const CEventScope&) const override {}
    mutable std::vector<std::string> m_Types;
    mutable std::vector<CMessage::CTextValues> m_Values;
};

// Notes the units handed over for validation, so a test can tell whether an emptied unit was
// passed on.
class CQueueingServices : public CRecordingServices
{
public:
    void QueueUnitForValidation(CUnit& unit) const override { m_Queued.push_back(&unit); }
    mutable std::vector<CUnit*> m_Queued;
};

std::string Value(const CMessage::CTextValues& values, const std::string& key)
{
    for (const auto& [name, value] : values)
        if (name == key)
            return value;
    return "<none>";
}
} // namespace

class BombingTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The numbers are picked for the tests below: anti-air of 1.567 and 0.667 and strategic
        // attacks of 0.5 and 2.7 to show how fractions are treated, and gunboats and launches with
        // a strength of 1 that sink after few hits.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 softness = 1 }\n"
                  "flak_brigade = { type = land max_strength = 10 air_attack = 1.567 }\n"
                  "light_flak_brigade = { type = land max_strength = 10 air_attack = 0.667 }\n"
                  "destroyer = { type = naval max_strength = 100 hull = 1 }\n"
                  "battleship = { type = naval capital = yes max_strength = 100 hull = 2 }\n"
                  "bomber = { type = air is_bomber = yes max_strength = 100 strategic_attack = 0.5 }\n"
                  "heavy_bomber = { type = air is_bomber = yes max_strength = 100 strategic_attack = 2.7 }\n"
                  "flying_bomb = { type = air is_rocket = yes max_strength = 100 }\n"
                  "naval_bomber = { type = air is_bomber = yes max_strength = 100 sea_attack = 6 air_attack = 1 }\n"
                  "gunboat = { type = naval max_strength = 1 hull = 1 air_attack = 2 }\n"
                  "carrier = { type = naval max_strength = 100 hull = 3 carrier_size = 1 }\n"
                  "carrier_air_group = { type = air is_cag = yes max_strength = 100 sea_attack = 20 }\n"
                  "torpedo_bomber = { type = air is_bomber = yes max_strength = 100 sea_attack = 20 }\n"
                  "sea_fighter = { type = air max_strength = 100 sea_attack = 20 }\n"
                  "launch = { type = naval max_strength = 1 hull = 1 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        SetCombatServices(&m_Queueing);
        SetBattleReportOutlet(&m_Outlet);
        // Without the types read here the messages of the end of a bombing could not be told apart
        // by name.
        CMessageHandler::GetInstance().ReadMessageTypes(script_test::MakeTextReader(BuildMessageTypes()));
        DeclareWar();
    }
    void TearDown() override
    {
        // The outlet is a member of this test and must not stay registered after it.
        SetBattleReportOutlet(nullptr);
        CMessageHandler::SetInstance(nullptr);
        // Ships sunk in a test leave with the game state, before the next test reuses their ids.
        CCurrentGameState::SetInstance(nullptr);
        // These defines outlive a single test, so they go back to 0 for the next one. The ship
        // damage modifier is put back by the tests that set it.
        for (EMilitaryDefine define : {EMilitaryDefine::BOMB_STRATEGIC_RESOURCES_INFRA_FRACTION,
                                       EMilitaryDefine::BOMB_STRATEGIC_RESOURCES})
            SetMilitary(define, 0);
        CombatTest::TearDown();
    }
    // Makes a GER wing in province 2. An order of 0 leaves it without one, which the last part of
    // the bombing code treats differently; otherwise the order is aimed at the same province.
    CUnit& Bomber(const std::vector<const char*>& types, int order = 0)
    {
        CUnit& unit = Make(LEVEL_AIR, 2, "GER", types);
        if (order != 0)
            unit.SetOrder(COrder::Create(order, &unit, &Province(2)));
        return unit;
    }
    // A null target leaves the defending side without units, as in the ground bombings, where the
    // province itself is the target.
    CCombat& Bombing(int kind, CUnit& bomber, CUnit* target)
    {
        CCombat& battle = NewBattle(kind, 2);
        battle.JoinSide(bomber, true);
        if (target != nullptr)
            battle.JoinSide(*target, false);
        return battle;
    }
    // The cast holds only for battles of a bombing kind, whose attacking side is a
    // CBomberCombatant.
    static CBomberCombatant& Bombers(CCombat& battle) { return static_cast<CBomberCombatant&>(battle.GetAttacker()); }

    CQueueingServices m_Queueing;
    CBombingOutlet m_Outlet;
};

TEST_F(BombingTest, TargetSideFirstScreensItsCapitalShipsAndIsNeverBeaten)
{
    // Three capital ships behind one destroyer are too many to screen; the fleet added below has
    // one of each.
    CUnit& heavy = Make(LEVEL_NAVY, 2, "ENG", {"battleship", "battleship", "battleship", "destroyer"});
    CCombat& battle = Bombing(CCombat::KIND_NAVAL_BOMBING, Bomber({"bomber"}), &heavy);
    CUnit& even = Make(LEVEL_NAVY, 2, "ENG", {"battleship", "destroyer"});
    battle.JoinSide(even, false);
    // Preparing the round is what puts the screening penalty on the ships, so it has to come
    // before they are read.
    battle.GetDefender().PrepareRound(battle.GetAttacker());
    // Gives the raw value of the penalty, or 0 when the ship does not carry one.
    const auto screen = [](const CSubUnit& ship) {
        for (const SBattleModifier& modifier : ship.GetBattleModifiers())
            if (modifier.m_Reason == BM_POOR_SCREEN_PENALTY)
                return modifier.m_Second.GetRaw();
        return 0;
    };
    // The penalty is worked out for each fleet by itself and lands on capital ships: -0.222 for
    // the battleship of the first fleet, nothing for its destroyer or for the battleship of the
    // evenly screened fleet.
    EXPECT_EQ(screen(*heavy.GetSubUnits()[0]), -222);
    EXPECT_EQ(screen(*heavy.GetSubUnits()[3]), 0);
    EXPECT_EQ(screen(*even.GetSubUnits()[0]), 0);
    EXPECT_TRUE(battle.GetDefender().IsNavalTarget());
    // Takes all organisation from the leading battleship of both fleets; the target side must
    // still not count as defeated.
    for (CSubUnit* ship : {heavy.GetSubUnits()[0].get(), even.GetSubUnits()[0].get()})
        ship->SetOrganisation(CFixedPoint());
    EXPECT_FALSE(battle.GetDefender().IsDefeated());
}

// A ship sunk from the air is credited to a bomber wing itself, and to the
// carrier ship of a carrier's air group while that carrier sails in a fleet;
// an air group without a carrier is listed uncredited, and another wing's
// sinking is neither credited nor listed.
TEST_F(BombingTest, AShipSunkFromTheAirCreditsItsSinker)
{
    SetMilitary(EMilitaryDefine::BOMB_SHIP_DAMAGE_MODIFIER, 1000);
    enum ECredit
    {
        NONE,
        CARRIER,
        WING
    };
    // Credit and listing are separate results. The second row shows it: an air group with no
    // carrier set gets its sinking listed, yet the ship names no sinker.
    const struct
    {
        const char* wing;
        bool onCarrier;
        ECredit credit;
        bool listed;
    } cases[] = {
        {"carrier_air_group", true, CARRIER, true},
        {"carrier_air_group", false, NONE, true},
        {"torpedo_bomber", false, WING, true},
        {"sea_fighter", false, NONE, false},
    };
    for (const auto& c : cases)
    {
        // Made in all four cases, but the wing is tied to it only where onCarrier is set, so its
        // mere presence in the province must not earn it the credit.
        CUnit& carrierFleet = Make(LEVEL_NAVY, 2, "GER", {"carrier"});
        const auto& carrier = static_cast<const CShip&>(*carrierFleet.GetSubUnits()[0]);
        CUnit& group = Bomber({c.wing}, TOKEN_naval_strike);
        Lead(group, 3, 9);
        if (c.onCarrier)
            group.AsAir()->SetCarrierShip(&carrier);
        // A launch has a strength of 1, so a few hits are enough to sink it.
        CUnit& prey = Make(LEVEL_NAVY, 2, "ENG", {"launch"});
        const CSubUnit& ship = *prey.GetSubUnits()[0];
        CCombat& battle = Bombing(CCombat::KIND_NAVAL_BOMBING, group, &prey);
        // Rounds are run by hand, preparation before fight, until the losses are enough to sink
        // the ship. The limit of 20 keeps a wing that does no damage from looping for ever; the
        // assertion after the loop then names it.
        for (int round = 0; round < 20 && !ship.WouldBeDestroyed(); ++round)
        {
            battle.GetAttacker().PrepareRound(battle.GetDefender());
            battle.GetAttacker().Fight(battle.GetDefender());
        }
        ASSERT_TRUE(ship.WouldBeDestroyed()) << c.wing;
        // An empty CID stands for no sinker at all.
        const CID expected = c.credit == CARRIER ? carrier.GetId()
                             : c.credit == WING  ? group.GetSubUnits()[0]->GetId()
                                                 : CID();
        EXPECT_EQ(ship.GetSunkBy(), expected) << c.wing << " " << c.onCarrier;
        EXPECT_EQ(Bombers(battle).GetSunkShips().size(), c.listed ? 1U : 0U) << c.wing << " " << c.onCarrier;
        // Releases the battle before the next case sets up its own in the same province.
        battle.Detach();
    }
    SetMilitary(EMilitaryDefine::BOMB_SHIP_DAMAGE_MODIFIER, 0);
}

TEST_F(BombingTest, TargetWithoutBombersToShootAtFiresNothing)
{
    CUnit& bomber = Bomber({"bomber"});
    CCombat& battle = Bombing(CCombat::KIND_NAVAL_BOMBING, bomber, &Make(LEVEL_NAVY, 2, "ENG", {"destroyer"}));
    // Losses far above what the wing has are still pending, so the bomber remains in its unit but
    // is no longer a candidate to shoot at.
    bomber.GetSubUnits()[0]->AddPendingLosses(CFixedPoint(20000), CFixedPoint());
    const std::int32_t draws = GetRandomCount();
    battle.GetDefender().Fight(battle.GetAttacker());
    EXPECT_EQ(static_cast<CBombTargetCombatant&>(battle.GetDefender()).GetCandidateCount(), 0);
    // With no candidate the side must return before its first draw. A stray draw would shift all
    // random results that follow.
    EXPECT_EQ(GetRandomCount(), draws);
}

TEST_F(BombingTest, GroundBombingOutlastsPeaceAndEndsByItsTime)
{
    // Done before the battle is made, because the target side takes the province's controller at
    // that moment.
    Province(2).ChangeController(Tag("ENG"));
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, Bomber({"bomber"}, TOKEN_strategic_bomb), nullptr);
    EXPECT_TRUE(battle.IsBombing());
    ASSERT_EQ(battle.GetDefender().GetCountries().size(), 1U);
    EXPECT_EQ(battle.GetDefender().GetCountries().front(), Tag("ENG"));
    // War is ended in both directions, as each country has its own relation. The battle must go on
    // counting its sides as at war, or peace would break the bombing off.
    Tag("GER").GetCountry()->GetRelation(Tag("ENG").GetIndex())->SetWar(nullptr);
    Tag("ENG").GetCountry()->GetRelation(Tag("GER").GetIndex())->SetWar(nullptr);
    EXPECT_TRUE(battle.AreSidesAtWar());
    battle.Begin();
    // Starts at 1 because the loop counts the updates that return false: three of those and the
    // closing one that returns true make 4.
    int rounds = 1;
    while (!battle.Update())
        ++rounds;
    EXPECT_EQ(rounds, 4);
}

TEST_F(BombingTest, StrategicPowerGivesItsPassesAndTheStockpileStrikeIsClamped)
{
    // One draw a pass for an order that strikes nothing: 0.500 makes one, 2.700 two.
    CUnit& light = Bomber({"bomber", "heavy_bomber"}, TOKEN_strategic_bomb);
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, light, nullptr);
    CBomberCombatant& side = Bombers(battle);
    side.PrepareRound(battle.GetDefender());
    // The pairs are the brigade's index and its expected passes. A strength of 0.500 still makes
    // one pass, and 2.700 makes two, so the fraction is dropped and not rounded up to 3.
    for (const auto& [index, passes] : {std::pair{0, 1}, std::pair{1, 2}})
    {
        const std::int32_t draws = GetRandomCount();
        side.StrategicDamage(*light.GetSubUnits()[static_cast<std::size_t>(index)]);
        EXPECT_EQ(GetRandomCount() - draws, passes);
    }

    // Without an infrastructure type t = 10.000: SP = 10.000 × k for the supplies.
    SetMilitary(EMilitaryDefine::BOMB_STRATEGIC_RESOURCES_INFRA_FRACTION, 1000);
    // Raw thousandths, so both defines stand at 1.000 and leave the strike at 10.000 times the
    // drawn factor.
    SetMilitary(EMilitaryDefine::BOMB_STRATEGIC_RESOURCES, 1000);
    CUnit& logistics = Bomber({"bomber"}, TOKEN_logistical_strike);
    CCombat& strike = Bombing(CCombat::KIND_GROUND_BOMBING, logistics, nullptr);
    CBomberCombatant& strikers = Bombers(strike);
    CGoodsPool& stock = Province(2).GetPool();
    // Set in whole units and read back in thousandths below: 50 is 50000 raw, while 150000 lies
    // above the highest amount the strike leaves in a pool.
    stock.Set(0, CFixedPoint(50));
    stock.Set(1, CFixedPoint(150000));
    strikers.StrategicDamage(*logistics.GetSubUnits()[0]);
    const std::int64_t taken = strikers.GetPoolTally()[0].GetRaw();
    // The factor is drawn as 1, 2 or 3, so the test accepts all three and checks the rest against
    // the amount taken. With 2, 20.000 are taken and 30.000 stay, which again add up to 50.000.
    EXPECT_TRUE(taken == 10000 || taken == 20000 || taken == 30000) << taken;
    EXPECT_EQ(stock.Get(0).GetRaw() + taken, 50000);
    // A strike of 20 would leave 149980, which is then clamped to 99999. The fall is far greater
    // than the strike.
    EXPECT_EQ(stock.Get(1).GetRaw(), 99999000);
    // The tally holds the strength of the strike and not the fall of the stockpile, so it equals
    // that of the first goods despite the clamp.
    EXPECT_EQ(strikers.GetPoolTally()[1].GetRaw(), taken);
}

TEST_F(BombingTest, TalliesAreSavedAndReadBack)
{
    SetMilitary(EMilitaryDefine::BOMB_STRATEGIC_RESOURCES_INFRA_FRACTION, 1000);
    SetMilitary(EMilitaryDefine::BOMB_STRATEGIC_RESOURCES, 1000);
    CUnit& logistics = Bomber({"bomber"}, TOKEN_logistical_strike);
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, logistics, nullptr);
    Province(2).GetPool().Set(0, CFixedPoint(50));
    // One strike is needed to fill the tally, so that there is a pool to be found in the saved
    // text.
    Bombers(battle).StrategicDamage(*logistics.GetSubUnits()[0]);
    const std::string saved = WriteBattle(battle, CStream::TYPE_TEXT);
    EXPECT_NE(saved.find("pool"), std::string::npos);
    // Frees the bomber from the first battle before the loaded one takes it up. The old battle
    // keeps its tally, which is compared further down.
    battle.Detach();
    CCombat& loaded = NewBattle(CCombat::KIND_GROUND_BOMBING, 2);
    ReadBattle(loaded, saved, CStream::TYPE_TEXT);
    // Follows the reading and completes the battle, so the comparisons must wait for it.
    loaded.PostRead();
    EXPECT_EQ(Bombers(loaded).GetPoolTally(), Bombers(battle).GetPoolTally());
    // Writing the loaded battle again has to give the same text, which covers what the tally check
    // alone does not see.
    EXPECT_EQ(WriteBattle(loaded, CStream::TYPE_TEXT), saved);
}

// The target side lists the controller of the bombing's start, which a save
// keeps after the province has changed hands; a save that kept no countries
// of the side lists the controller found.
TEST_F(BombingTest, ReadBackTargetSideKeepsTheControllerOfTheStart)
{
    Province(2).ChangeController(Tag("ENG"));
    CUnit& bomber = Bomber({"bomber"}, TOKEN_strategic_bomb);
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, bomber, nullptr);
    // From here on the side's country and the province's controller differ, so a loaded side that
    // looked at the province would list GER and fail.
    Province(2).ChangeController(Tag("GER"));
    const std::vector<CCountryTag> english{Tag("ENG")};
    ASSERT_EQ(battle.GetDefender().GetCountries(), english);
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string saved = WriteBattle(battle, mode);
        // Made without a location or units, unlike NewBattle, since both come from the save. The
        // list owns the battle.
        CCombat& loaded = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_GROUND_BOMBING));
        ReadBattle(loaded, saved, mode);
        loaded.PostRead();
        EXPECT_EQ(loaded.GetDefender().GetCountries(), english) << mode;
        EXPECT_EQ(WriteBattle(loaded, mode), saved) << mode;
        loaded.Detach();
    }
    // A save written by hand with an attacking unit and no defender, so no countries are read for
    // the target side. The unit is named by the id of the existing bomber.
    const std::string older = "ground_bombing = { location = 2 day = 0 duration = 1 attacker = { unit = { id = " +
                              std::to_string(bomber.GetId().GetId()) +
                              " type = " + std::to_string(bomber.GetId().GetType()) + " } } }";
    CCombat& old = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_GROUND_BOMBING));
    ReadBattle(old, older, CStream::TYPE_TEXT);
    old.PostRead();
    // Tells a side whose countries came from the save from one that had to take them from the
    // province, which by now is controlled by GER.
    EXPECT_FALSE(old.GetDefender().HasReadCountries());
    EXPECT_EQ(old.GetDefender().GetCountries(), std::vector<CCountryTag>{Tag("GER")});
    old.Detach();
}

TEST_F(BombingTest, EndReportsNoneAndUsesUpRockets)
{
    // The report goes to the local player, so GER has to be the player for a message to be seen.
    m_Clock.m_Player = Tag("GER");
    CUnit& bombers = Bomber({"bomber"}, TOKEN_strategic_bomb);
    CUnit& rockets = Bomber({"flying_bomb"}, TOKEN_strategic_bomb);
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, bombers, nullptr);
    battle.JoinSide(rockets, true);
    // Called on the side directly, which runs the end of the bombing without fighting any hours.
    // Nothing has been struck, so the tallies are empty.
    battle.GetAttacker().DoStrategicBombing();
    // Two units took part, yet one message is sent for the bombing as a whole.
    ASSERT_EQ(m_Outlet.m_Types, (std::vector<std::string>{"BOMBENDTHEM"}));
    // Compared through the text lookup, so the check holds whatever the text for NONE is. The
    // short form stays empty instead.
    EXPECT_EQ(Value(m_Outlet.m_Values[0], "DAMAGE"), GetLocalisedText("NONE"));
    EXPECT_EQ(Value(m_Outlet.m_Values[0], "DAMAGE_SHORT"), "");
    // The rocket is used up, which empties its unit. The unit then leaves the side and is queued
    // for validation, but is not destroyed at once, as it is still read here. The bombers stay.
    EXPECT_TRUE(rockets.GetSubUnits().empty());
    EXPECT_FALSE(battle.GetAttacker().HasUnit(rockets));
    EXPECT_TRUE(battle.GetAttacker().HasUnit(bombers));
    EXPECT_EQ(m_Queueing.m_Queued, (std::vector<CUnit*>{&rockets}));
}

TEST_F(BombingTest, WithoutAnOrderTheEndShowsNoMessageButUsesUpRockets)
{
    m_Clock.m_Player = Tag("GER");
    // No order is given, and the unit mixes a rocket with a bomber.
    CUnit& rockets = Bomber({"flying_bomb", "bomber"});
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, rockets, nullptr);
    battle.GetAttacker().DoStrategicBombing();
    EXPECT_TRUE(m_Outlet.m_Types.empty());
    // The rocket goes and the bomber stays. As the unit is not empty, it is not queued.
    EXPECT_EQ(rockets.GetSubUnits().size(), 1U);
    EXPECT_TRUE(m_Queueing.m_Queued.empty());
}

TEST_F(BombingTest, ProvinceAntiAirFiresItsFractionalShots)
{
    Province(2).ChangeController(Tag("ENG"));
    // 1.567 of the units' anti-air × 1.500: 2.350, two shots and a third when the draw mod 100 < 35.
    Make(LEVEL_DIVISION, 2, "ENG", {"flak_brigade"});
    CUnit& bomber = Bomber({"bomber"}, TOKEN_strategic_bomb);
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, bomber, nullptr);
    // With no chance to avoid a hit, each shot hits and takes its full set of draws, which makes
    // the draw count predictable.
    SetMilitary(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF, 0);
    for (std::int32_t seed : {1, 2, 3, 4, 5, 6})
    {
        // Seed, count and generator are set back together, and this is done twice: once to look at
        // the coming draw, and again so that Fight meets that same draw as its first.
        SetRandomSeed(seed);
        SetRandomCount(0);
        RestoreRandom();
        const bool third = GetRandom() % 100 < 35;
        SetRandomSeed(seed);
        SetRandomCount(0);
        RestoreRandom();
        battle.GetDefender().Fight(battle.GetAttacker());
        // The shot count's draw, then six draws a hit: index, discarded, evasion, o, s, heavy.
        EXPECT_EQ(GetRandomCount(), 1 + 6 * (third ? 3 : 2)) << seed;
    }
}

TEST_F(BombingTest, ProvinceHeavyHitMultipliesStrengthDamageByFive)
{
    Province(2).ChangeController(Tag("ENG"));
    // 0.667 × 1.500: one shot whatever the draw.
    Make(LEVEL_DIVISION, 2, "ENG", {"light_flak_brigade"});
    CUnit& bomber = Bomber({"bomber"}, TOKEN_strategic_bomb);
    CCombat& battle = Bombing(CCombat::KIND_GROUND_BOMBING, bomber, nullptr);
    SetMilitary(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF, 0);
    // A set compared as a whole shows both that each expected damage turns up and that no other
    // does, not even the 0 of a miss.
    std::set<int> seen;
    CSubUnit& wing = *bomber.GetSubUnits()[0];
    // Many rounds are fought so that both ordinary amounts and the rarer heavy hits come up.
    for (int hour = 0; hour < 200; ++hour)
    {
        // Pending losses add up over the rounds, so a single hit is the difference before and
        // after one Fight.
        const int before = wing.GetRawPendingStrengthLoss().GetRaw();
        battle.GetDefender().Fight(battle.GetAttacker());
        seen.insert(wing.GetRawPendingStrengthLoss().GetRaw() - before);
    }
    // An ordinary hit costs 1.000 or 2.000 of strength, and a heavy one five times that, 5.000 or
    // 10.000.
    EXPECT_EQ(seen, (std::set<int>{1000, 2000, 5000, 10000}));
}

TEST_F(BombingTest, NavalBombingSavedMidFightFightsOnAlike)
{
    SetMilitary(EMilitaryDefine::BOMB_SHIP_DAMAGE_MODIFIER, 1000);
    // Plays the same fight from the start, with or without a save in the middle, and returns its
    // whole outcome as one string for comparison.
    const auto run = [this](bool reload) {
        CUnit& bombers = Bomber({"naval_bomber", "naval_bomber", "naval_bomber"}, TOKEN_naval_strike);
        Lead(bombers, 3, 9);
        CUnit& fleet = Make(LEVEL_NAVY, 2, "ENG", {"gunboat", "gunboat", "destroyer", "battleship"});
        CCombat& battle = Bombing(CCombat::KIND_NAVAL_BOMBING, bombers, &fleet);
        battle.Begin();
        // Two hours are fought first, so the save is taken with losses and tallies already
        // present.
        for (int hour = 0; hour < 2; ++hour)
            battle.Update();
        // Points at the battle that goes on, either the first one or its loaded copy, so the rest
        // of the run is the same for both.
        CCombat* fighting = &battle;
        if (reload)
        {
            const std::string saved = WriteBattle(battle, CStream::TYPE_TEXT);
            // The units remain in the game and are not made anew, so the first battle must let go
            // of them before the loaded one joins them.
            battle.Detach();
            CCombat& loaded = NewBattle(CCombat::KIND_NAVAL_BOMBING, 2);
            ReadBattle(loaded, saved, CStream::TYPE_TEXT);
            loaded.PostRead();
            fighting = &loaded;
        }
        for (int hour = 0; hour < 2 && !fighting->IsEnded(); ++hour)
            fighting->Update();
        // The battle's own text is followed by the raw strength and organisation of all brigades,
        // so a difference in the units is seen as well.
        std::string after = WriteBattle(*fighting, CStream::TYPE_TEXT);
        for (const CUnit* unit : {&bombers, &fleet})
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                after += std::to_string(subUnit->GetStrength().GetRaw()) + "/" +
                         std::to_string(subUnit->GetOrganisation().GetRaw()) + " ";
        // The count of draws reveals a run that used the generator differently even when the
        // results happen to agree.
        return after + std::to_string(GetRandomCount()) + " " +
               std::to_string(Bombers(*fighting).GetSunkShips().size());
    };
    constexpr std::int32_t seed = 99;
    // Also sets the unit counter back, because unit ids are written into the save and would
    // otherwise differ between the runs.
    const auto reset = [] {
        SetRandomSeed(seed);
        SetRandomCount(0);
        RestoreRandom();
        CUnit::SetCounter(1);
    };
    reset();
    const std::string straight = run(false);
    // The battles go first, as they refer to the units, then the record of units in battle and the
    // units themselves. With these gone, the second run can hand out the same ids again.
    m_Battles.clear();
    CUnitBattles::GetInstance().Clear();
    m_Units.Clear();
    reset();
    const std::string reloaded = run(true);
    EXPECT_EQ(straight, reloaded);
    // The bombers hit (their strength tally) and sank the gunboats.
    EXPECT_NE(straight.find("strength"), std::string::npos);
    // Two uneventful runs would also be equal, so this makes sure that the compared fight really
    // sank ships.
    EXPECT_NE(straight.find("sunk_ship"), std::string::npos);
    // Put back here because the fixture's TearDown does not reset this define.
    SetMilitary(EMilitaryDefine::BOMB_SHIP_DAMAGE_MODIFIER, 0);
}
