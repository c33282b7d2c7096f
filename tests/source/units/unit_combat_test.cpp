// Units against the enemy on the row of land provinces beside one sea: whom
// they engage, the losses of a round, destroyed sub-units, experience, the
// leader choice and the combat figures.

#include "source/units/unit_fixture.h"

#include "country/convoy.h"
#include "gamestate/current_game_state.h"
#include "institutions/strategic_warfare.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "rules/modifier_key.h"
#include "units/traits.h"
#include "units/unit_list.h"
#include "units/unit_owners.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
// An order whose answers the test sets.
class CTestOrder final : public COrder
{
public:
    // The four answers are fixed when the order is made, so a case that needs other answers gives
    // the unit a new order.
    CTestOrder(CUnit* unit, bool interception, bool ready, bool basedAircraft, bool shipsInPort)
        : COrder(unit, nullptr), m_Interception(interception), m_Ready(ready), m_BasedAircraft(basedAircraft),
          m_ShipsInPort(shipsInPort)
    {
    }
    int GetType() const override { return TOKEN_none; }
    bool IsValid() const override { return true; }
    void Start() override {}
    bool Execute() override { return true; }
    std::string GetStatusText() const override { return std::string(); }
    bool IsAssigned() const override { return false; }
    bool IsInterception() const override { return m_Interception; }
    bool IsReady() const override { return m_Ready; }
    bool AttacksBasedAircraft() const override { return m_BasedAircraft; }
    // Answers alike for any province: a strike order for based aircraft covers wherever the unit
    // stands, and the cases need not name a target province.
    bool ActsOnProvince(const CProvince&) const override { return m_BasedAircraft; }
    bool StrikesShipsInPort() const override { return m_ShipsInPort; }

private:
    bool m_Interception;
    bool m_Ready;
    bool m_BasedAircraft;
    bool m_ShipsInPort;
};

// The combat manager's answers and the calls the units make of it.
class CBattleOwners : public CUnitOwners
{
public:
    // Looks the unit up by address; a test puts a unit into combat by inserting its pointer in
    // m_Fighting.
    bool IsInCombat(const CUnit& unit) const override { return m_Fighting.count(&unit) != 0; }
    // The same list is handed to any unit that asks. While m_Enemy is null nothing is appended, so
    // the caller finds no enemy side at all, which is a different case from a side whose units
    // have no sub-units.
    void GetEnemySides(const CUnit&, std::vector<const CUnitList*>& sides) const override
    {
        if (m_Enemy != nullptr)
            sides.push_back(m_Enemy);
    }
    // Keeps the address alone and takes no ownership; the tests compare it and do not read the
    // ship through it.
    void AddLostShip(CUnit&, CSubUnit& ship) const override { m_Lost.push_back(&ship); }
    void RelocateUnit(CUnit& unit) const override { m_Relocated.push_back(&unit); }
    // Reports success without touching the convoy, so a raid's target and damage are read from
    // m_Raids, and an empty m_Raids shows that no raid got as far as a fight.
    bool FightConvoyRaid(CUnit&, CConvoy& convoy, CFixedPoint damage) const override
    {
        m_Raids.emplace_back(&convoy, damage);
        return true;
    }

    std::set<const CUnit*> m_Fighting;
    // Borrowed from the test, which must keep the list alive while units ask for their enemies.
    const CUnitList* m_Enemy = nullptr;
    // The recorders are mutable because the overrides that fill them are const. They add up over a
    // whole test, so a test that checks two steps clears them in between.
    mutable std::vector<const CSubUnit*> m_Lost;
    mutable std::vector<const CUnit*> m_Relocated;
    mutable std::vector<std::pair<const CConvoy*, CFixedPoint>> m_Raids;
};
class CDatedServices : public subunit_test::CTestServices
{
public:
    // Reads the member at each call, so a test can move the date after the services are installed.
    COrvDate GetDate() const override { return m_Date; }
    COrvDate m_Date = COrvDate("1936.1.1");
};
} // namespace

class UnitCombatTest : public UnitTest
{
protected:
    // The tests treat provinces 1 to 4 of this row as land and province 5 as the sea; the province
    // numbers in the cases rely on that.
    SHandMap MakeMap() const override { return RowMap(); }
    void SetUp() override
    {
        UnitTest::SetUp();
        // The live state installs its own services when first made.
        CCurrentGameState::Get();
        // Has to follow the call to Get(): installed earlier, m_Dated would be replaced and a date
        // set by a test would have no effect.
        SetUnitServices(&m_Dated);
        SetUnitOwners(&m_Owners);
        // The expected figures below are worked out from this table. The manpower cost of 3 and
        // the 0.2 officers give the returns in the loss test, a convoy attack of 10 gives 5.000 at
        // half organisation, and a detection of 0.999 lies just under one whole. Changing a value
        // here means working those figures out again.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 100 default_organisation = 30 combat_width = 1\n"
                  "  build_cost_manpower = 3 officers = 0.2 softness = 1 soft_attack = 4 hard_attack = 1 radio_strength = 1 }\n"
                  "transport_ship = { type = naval max_strength = 100 transport = yes transport_capability = 50 }\n"
                  "destroyer = { type = naval max_strength = 100 sea_attack = 10 sea_defence = 40 }\n"
                  "interceptor = { type = air max_strength = 100 air_attack = 15 air_defence = 5 }\n"
                  "raider = { type = naval max_strength = 100 convoy_attack = 10 surface_detection = 50 }\n"
                  "blind_raider = { type = naval max_strength = 100 convoy_attack = 10 surface_detection = 0.999 }\n"
                  "naval_bomber = { type = air max_strength = 100 sea_attack = 10 surface_detection = 50 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        for (int id = 1; id <= 4; ++id)
            Province(id)->ChangeController(Tag("GER"));
        // The keys are registered before the countries' modifiers grow, since the modifiers are
        // sized by the keys known at that moment. The tests then set values under these keys.
        RegisterModifierKeys();
        for (const char* tag : {"GER", "ENG", "REB"})
            Tag(tag).GetCountry()->GetCumulativeModifier().GrowToKeyCount();
    }
    void TearDown() override
    {
        // Links are undone before the things they point to go away: the province drops its plain
        // convoy pointers, the units go next, and then the countries drop their leaders. The
        // leaders themselves live on in m_Leaders until the fixture is destroyed.
        Province(5)->ClearConvoys();
        m_Units.Clear();
        for (const char* tag : {"GER", "ENG", "REB"})
            Tag(tag).GetCountry()->ClearLeaders();
        CCurrentGameState::SetInstance(nullptr);
        // m_Owners is a member of the fixture and is destroyed with it, so the pointer installed
        // in SetUp is withdrawn here.
        SetUnitOwners(nullptr);
        DeleteModifierKeys();
        UnitTest::TearDown();
    }

    // With 0 regiments the unit has no sub-units. The tests use that for corps that only command,
    // and for the cases about empty armies.
    CUnit& Army(int location, const char* owner, int regiments = 1)
    {
        return MakeWith(LEVEL_DIVISION, location, std::vector<const char*>(static_cast<std::size_t>(regiments), "infantry_brigade"), owner);
    }
    CUnit& Air(int location, const char* owner) { return MakeWith(LEVEL_AIR, location, {"interceptor"}, owner); }
    CUnit& Fleet(int location, const char* owner, const std::vector<const char*>& ships)
    {
        return MakeWith(LEVEL_NAVY, location, ships, owner);
    }
    static void GiveOrder(CUnit& unit, bool interception, bool ready, bool basedAircraft = false, bool shipsInPort = false)
    {
        unit.SetOrder(std::make_unique<CTestOrder>(&unit, interception, ready, basedAircraft, shipsInPort));
    }
    // The leader joins Germany whatever the test is about, in the order of the calls, which
    // decides between equal scores. The returned reference stays valid when m_Leaders grows,
    // because the vector moves the pointers and not the leaders.
    CLeader& Leader(int type, int rank, int skill)
    {
        m_Leaders.push_back(MakeLeader(type, rank));
        m_Leaders.back()->SetSkill(skill);
        m_Leaders.back()->SetMaxSkill(skill);
        Tag("GER").GetCountry()->AddLeader(*m_Leaders.back());
        return *m_Leaders.back();
    }

    CDatedServices m_Dated;
    CBattleOwners m_Owners;
    // Owns the leaders; the countries and units are given references to them.
    std::vector<std::unique_ptr<CLeader>> m_Leaders;
};

// Each case asks the unit of the list (first) about the other, through the
// unit's test and through the list's.
TEST_F(UnitCombatTest, EngagementByUnitAndByList)
{
    struct SCase
    {
        const char* m_Name;
        // A function rather than two ready units: the units are made when the case runs, so the
        // clearing at the end of one case cannot remove those of the next, and no units of later
        // cases stand in the provinces.
        std::function<std::pair<CUnit*, CUnit*>()> m_Make;
        bool m_Strike;
        // One value for both questions: the unit's own test and the list's must agree.
        bool m_Expected;
    };
    const SCase cases[] = {
        {"same owner", [&] { return std::pair{&Army(1, "GER"), &Army(1, "GER")}; }, false, false},
        {"itself", [&] { CUnit* a = &Army(1, "GER"); return std::pair{a, a}; }, false, false},
        {"retreating", [&] { CUnit& b = Army(1, "REB"); b.SetRetreating(true); return std::pair{&Army(1, "GER"), &b}; }, false, false},
        {"rebels at peace", [&] { return std::pair{&Army(1, "GER"), &Army(1, "REB")}; }, false, true},
        {"at peace", [&] { return std::pair{&Army(1, "GER"), &Army(1, "ENG")}; }, false, false},
        {"army against fleet", [&] { return std::pair{&Army(1, "GER"), &Fleet(1, "REB", {"destroyer"})}; }, false, false},
        {"army aboard without a path",
         [&] {
             CUnit& b = Army(1, "REB");
             // The fleet is at sea in province 5 while the army was made in province 1. Being
             // aboard without a path is what rules the fight out here, as rebels on land are
             // engaged even at peace.
             Fleet(5, "REB", {"transport_ship"}).AsNavy()->LoadArmy(*b.AsArmy());
             return std::pair{&Army(1, "GER"), &b};
         },
         false, false},
        {"army aboard with a path",
         [&] {
             CUnit& b = Army(1, "REB");
             Fleet(5, "REB", {"transport_ship"}).AsNavy()->LoadArmy(*b.AsArmy());
             // The path is the one difference from the case before, and it turns the answer round.
             b.SetPath({2}, true);
             return std::pair{&Army(1, "GER"), &b};
         },
         false, true},
        {"air at base off interception",
         [&] {
             CUnit& a = Air(1, "GER");
             // Being at its base keeps the aircraft out of the fight, although its opponent
             // belongs to the rebels.
             a.SetBase(&Province(1)->GetAirBase());
             return std::pair{&a, &Air(1, "REB")};
         },
         false, false},
        {"air at base on a ready interception",
         [&] {
             CUnit& a = Air(1, "GER");
             a.SetBase(&Province(1)->GetAirBase());
             // Both flags are set: the order is an interception and it is ready. This lifts the
             // bar that the base put on the aircraft in the case before.
             GiveOrder(a, true, true);
             return std::pair{&a, &Air(1, "REB")};
         },
         false, true},
        {"strike on based aircraft",
         [&] {
             CUnit& a = Air(1, "GER");
             // Neither an interception nor ready: the strike rests on the based-aircraft answer
             // alone.
             GiveOrder(a, false, false, true);
             CUnit& b = Air(1, "REB");
             // The target must be at a base for this strike; the next case leaves this line out
             // and expects a refusal.
             b.SetBase(&Province(1)->GetAirBase());
             return std::pair{&a, &b};
         },
         true, true},
        {"strike on aircraft away from base",
         [&] {
             CUnit& a = Air(1, "GER");
             GiveOrder(a, false, false, true);
             return std::pair{&a, &Air(1, "REB")};
         },
         true, false},
        {"strike by an army on aircraft", [&] { return std::pair{&Army(1, "GER"), &Air(1, "REB")}; }, true, true},
        {"army against army at sea", [&] { return std::pair{&Army(5, "GER"), &Army(5, "REB")}; }, false, false},
        {"fleet in port, no port strike",
         [&] { return std::pair{&Fleet(1, "GER", {"destroyer"}), &Fleet(1, "REB", {"destroyer"})}; }, false, false},
    };
    for (const SCase& c : cases)
    {
        const auto [self, other] = c.m_Make();
        // The province asked about is where the first unit stands, so each case has to give that
        // unit a location.
        EXPECT_EQ(self->CanEngage(*other, c.m_Strike, *self->GetLocation()), c.m_Expected) << c.m_Name;
        // With a single unit in the list, the list's answer has to be that unit's answer.
        CUnitList list;
        list.AddTail(self);
        EXPECT_EQ(list.CanEngageAll(other, c.m_Strike), c.m_Expected) << c.m_Name;
        // Empties the provinces between cases, so that leftover units cannot influence the next
        // answer.
        m_Units.Clear();
    }
    // An empty list engages nobody, although a test over all of no units could be expected to
    // hold.
    EXPECT_FALSE(CUnitList().CanEngageAll(&Army(1, "GER"), false));
}

TEST_F(UnitCombatTest, TransportLossesPassToTheArmiesAboard)
{
    // The losses are put on the ship alone; what the regiments lose reaches them through the
    // fleet's ApplyLosses.
    CUnit& fleet = Fleet(5, "GER", {"transport_ship"});
    CUnit& first = Army(5, "GER", 2);
    CUnit& second = Army(5, "GER", 1);
    fleet.AsNavy()->LoadArmy(*first.AsArmy());
    fleet.AsNavy()->LoadArmy(*second.AsArmy());
    fleet.GetSubUnits().front()->AddPendingLosses(CFixedPoint(6), CFixedPoint(12));
    // Read before the losses are applied, because the expected value below is this one less the
    // share.
    const CFixedPoint organisation = first.GetSubUnits().front()->GetOrganisation();

    // Three regiments aboard: each takes 6 / 3 of strength and 12 / 6 of
    // organisation, counted at one hundredth.
    EXPECT_EQ(fleet.ApplyLosses(nullptr), CFixedPoint(6));
    // The armies hold two regiments and one, and all three lose the same: the split goes by
    // regiment, not by army.
    for (const CUnit* army : {&first, &second})
        for (const std::unique_ptr<CSubUnit>& regiment : army->GetSubUnits())
        {
            // Fixed takes thousandths. The share of 2 counted at one hundredth is 0.020, so
            // 100.000 becomes 99.980.
            EXPECT_EQ(regiment->GetStrength(), Fixed(99980));
            EXPECT_EQ(regiment->GetOrganisation(), organisation - Fixed(20));
            // The shares have been applied within the fleet's own call; nothing is left waiting
            // for the armies' next round.
            EXPECT_EQ(regiment->GetRawPendingStrengthLoss(), CFixedPoint());
        }
    // The ship loses its 6 in full, not at one hundredth as the regiments do: 100 - 6 = 94.
    EXPECT_EQ(fleet.GetSubUnits().front()->GetStrength(), CFixedPoint(94));
}

TEST_F(UnitCombatTest, ArmyLossesReturnManpowerCostOfficersAndShatter)
{
    CCountry& germany = *Tag("GER").GetCountry();
    // In thousandths: 0.100, the tenth of the manpower that comes back.
    germany.GetCumulativeModifier().SetValue(MODIFIER_CASUALTY_TRICKLEBACK, Fixed(100));
    germany.SetOfficers(CFixedPoint(1));
    // Also in thousandths: 20 is the factor 0.02 in the sum below.
    SetMilitary(EMilitaryDefine::OFFICER_COMBAT_LOSS, 20);

    CUnit& army = Army(1, "GER");
    army.GetSubUnits().front()->AddPendingLosses(CFixedPoint(1000), CFixedPoint());
    // 10.000 strength lost is 1000.000 casualties; 3 manpower per 100
    // strength, 10 % back: 0.030. Officers: 1000 × 0.2 / 100 × 0.02 = 0.040.
    EXPECT_EQ(army.ApplyLosses(nullptr), CFixedPoint(1000));
    EXPECT_EQ(germany.GetManpower(), Fixed(30));
    // 1.000 held less 0.040 lost leaves 0.960.
    EXPECT_EQ(germany.GetOfficers(), Fixed(960));
    // At 90 of 100 strength the army holds its ground, so no relocation is asked for.
    EXPECT_TRUE(m_Owners.m_Relocated.empty());

    // Officers never drop below 0; a strength share of -0.001 (no highest
    // total) shatters the army that takes losses.
    germany.SetOfficers(Fixed(3));
    army.GetSubUnits().front()->SetHighest(CFixedPoint());
    // 100 pending is 1.000 strength or 100 casualties, which cost 100 × 0.2 / 100 × 0.02 = 0.004
    // officers. That is more than the 0.003 held, so the result stops at 0 instead of turning
    // negative.
    army.GetSubUnits().front()->AddPendingLosses(CFixedPoint(100), CFixedPoint());
    army.ApplyLosses(nullptr);
    EXPECT_EQ(germany.GetOfficers(), CFixedPoint());
    EXPECT_EQ(m_Owners.m_Relocated, std::vector<const CUnit*>{&army});

    // Without losses nothing happens, and an army without sub-units loses no officers.
    germany.SetOfficers(CFixedPoint(1));
    // Cleared so that the shattering above is not counted again in the last check.
    m_Owners.m_Relocated.clear();
    // The highest total is still 0, so this army would shatter if it took any loss; having none
    // pending is what keeps it in place.
    EXPECT_EQ(army.ApplyLosses(nullptr), CFixedPoint());
    EXPECT_EQ(Army(2, "GER", 0).ApplyLosses(nullptr), CFixedPoint());
    EXPECT_EQ(germany.GetOfficers(), CFixedPoint(1));
    EXPECT_TRUE(m_Owners.m_Relocated.empty());
}

TEST_F(UnitCombatTest, DestroyedSubUnitsLeave)
{
    CUnit& army = Army(1, "GER", 3);
    // The three strengths stand around the limit: 0.099 and 0.050 count as destroyed, while
    // exactly 0.100 survives.
    army.GetSubUnits()[0]->SetStrength(Fixed(99));
    army.GetSubUnits()[1]->SetStrength(Fixed(100));
    army.GetSubUnits()[2]->SetStrength(Fixed(50));
    CUnit& fleet = Fleet(5, "GER", {"destroyer", "destroyer"});
    fleet.GetSubUnits()[1]->SetStrength(Fixed(50));
    // Makes IsInCombat answer true for the fleet, which gives the wreck a battle side to be
    // recorded with.
    m_Owners.m_Fighting.insert(&fleet);
    // The address is taken now because the ship leaves the fleet's list during the removal and
    // could not be found by index afterwards.
    const CSubUnit* sunk = fleet.GetSubUnits()[1].get();
    CUnitList list;
    list.AddTail(&army);
    list.AddTail(&fleet);

    // With navalOnly only the fleet loses its wreck, which joins its side's
    // lost ships and the sunk ships.
    list.RemoveDestroyedSubUnits(true);
    // Two of the three regiments are already wrecks, yet they stay until a pass that is not
    // limited to ships.
    EXPECT_EQ(army.GetSubUnitCount(), 3);
    EXPECT_EQ(fleet.GetSubUnitCount(), 1);
    EXPECT_EQ(m_Owners.m_Lost, std::vector<const CSubUnit*>{sunk});
    ASSERT_EQ(CCurrentGameState::Get().GetSunkShips().size(), 1u);

    // The wrecks are the first and the last regiment, so the removal has to cope with both ends of
    // the list and keep the middle one.
    list.RemoveDestroyedSubUnits(false);
    ASSERT_EQ(army.GetSubUnitCount(), 1);
    EXPECT_EQ(army.GetSubUnits().front()->GetStrength(), Fixed(100));
    // Destroyed regiments do not join the sunk ships: the count stays at the one destroyer.
    EXPECT_EQ(CCurrentGameState::Get().GetSunkShips().size(), 1u);
}

TEST_F(UnitCombatTest, CombatExperience)
{
    SetMilitary(EMilitaryDefine::EXP_GAIN_NAVAL, 400);
    SetMilitary(EMilitaryDefine::EXP_GAIN_LAND, 500);
    SetMilitary(EMilitaryDefine::EXP_GAIN_DIV, 50000);
    SetMilitary(EMilitaryDefine::EXP_GAIN_LEADER, 20000);
    SetMilitary(EMilitaryDefine::EXP_GAIN_CONVOY_MODIFIER, 500);
    CUnit& enemy = Army(2, "REB", 4);
    CUnit& empty = Army(3, "REB", 0);
    CUnitList side;
    side.AddTail(&empty);
    // The test holds on to the same list and adds to it later, so the enemy side changes without
    // being set again.
    m_Owners.m_Enemy = &side;

    CUnit& fleet = Fleet(5, "GER", {"destroyer", "destroyer"});
    // Of the two ships only this one gets a target; the other shows that a ship without one learns
    // nothing.
    fleet.GetSubUnits()[1]->SetCombatTarget(CID(41, 999));
    // An enemy side without sub-units gives nothing, and draws nothing.
    const std::int32_t draws = GetRandomCount();
    fleet.GainCombatExperience(false);
    EXPECT_EQ(GetRandomCount(), draws);
    EXPECT_EQ(fleet.GetSubUnits()[1]->GetExperience(), CFixedPoint());

    // The empty army stays in the side. One unit with sub-units beside it is enough for experience
    // to be gained.
    side.AddTail(&enemy);
    fleet.GainCombatExperience(true);
    EXPECT_EQ(fleet.GetSubUnits()[0]->GetExperience(), CFixedPoint()) << "a ship that had no target";
    EXPECT_GT(fleet.GetSubUnits()[1]->GetExperience(), CFixedPoint());

    // A brigade gains, never above 100; the leaders up the chain share:
    // half under a corps of one division, a fifth under one of eight.
    CUnit& corps = Army(1, "GER", 0);
    corps.SetLevel(LEVEL_CORPS);
    CUnit& division = Army(1, "GER", 2);
    division.AttachTo(corps);
    // One thousandth below the limit, so the smallest gain has to be cut to reach exactly 100.
    division.GetSubUnits()[0]->SetExperience(Fixed(99999));
    // Both leaders get the same rank and skill, so that the difference in what they gain comes
    // from their place in the chain.
    CLeader& own = Leader(CLeader::TYPE_LAND, 1, 3);
    CLeader& above = Leader(CLeader::TYPE_LAND, 1, 3);
    division.SetLeader(own, false, false);
    corps.SetLeader(above, false, false);
    division.GainCombatExperience(false);
    EXPECT_EQ(division.GetSubUnits()[0]->GetExperience(), CFixedPoint(100));
    EXPECT_GT(division.GetSubUnits()[1]->GetExperience(), CFixedPoint());
    const std::int64_t ownGain = own.GetCurrentExperience().GetRaw();
    ASSERT_GT(ownGain, 0);
    // Compared in thousandths, with a margin of 2 for what is lost in rounding. The same margin
    // serves for the fifth below.
    EXPECT_NEAR(above.GetCurrentExperience().GetRaw(), ownGain / 2, 2);

    // Seven more divisions make eight under the corps, which lowers the share of its leader from a
    // half to a fifth.
    for (int i = 0; i < 7; ++i)
        Army(1, "GER", 1).AttachTo(corps);
    // Experience adds up over the calls, so the gain of the second round is measured from these
    // readings and not from zero.
    const std::int64_t ownBefore = own.GetCurrentExperience().GetRaw();
    const std::int64_t aboveBefore = above.GetCurrentExperience().GetRaw();
    division.GainCombatExperience(false);
    const std::int64_t gain = own.GetCurrentExperience().GetRaw() - ownBefore;
    EXPECT_NEAR(above.GetCurrentExperience().GetRaw() - aboveBefore, gain / 5, 2);
}

TEST_F(UnitCombatTest, BestFreeLeader)
{
    // A skill-0 leader with a defence trait (slow unit) scores 11000, as
    // many as a skill-10 leader: the first of them is chosen.
    CTrait defensive("defensive_doctrine", 1);
    defensive.AddEffect(TRAIT_DEFENCE_MODIFIER, Fixed(100), "");
    CUnit& division = Army(1, "GER", 2);
    CLeader& first = Leader(CLeader::TYPE_LAND, 1, 0);
    first.AddTrait(defensive);
    Leader(CLeader::TYPE_LAND, 1, 10);
    // He has the highest skill of the three and is still not chosen: his rank of 2 keeps him from
    // leading a division.
    Leader(CLeader::TYPE_LAND, 2, 11);
    division.ChooseBestFreeLeader();
    EXPECT_EQ(&division.GetLeader(), &first);

    // A fleet too large for a leader's command scores him 10 instead of 1000.
    SetMilitary(EMilitaryDefine::NAVAL_RANK_1, 2000);
    // In thousandths, rank 1 reaches to 2 and rank 2 to 5. Three destroyers are too many for the
    // first sea leader, who scores 10, but not for the second, who scores 1000.
    SetMilitary(EMilitaryDefine::NAVAL_RANK_2, 5000);
    CUnit& fleet = Fleet(5, "GER", {"destroyer", "destroyer", "destroyer"});
    // Added before the admiral, so he would win if the two scored alike; the admiral can be chosen
    // only by a better score.
    Leader(CLeader::TYPE_SEA, 1, 0);
    CLeader& admiral = Leader(CLeader::TYPE_SEA, 2, 0);
    fleet.ChooseBestFreeLeader();
    EXPECT_EQ(&fleet.GetLeader(), &admiral);
    SetMilitary(EMilitaryDefine::NAVAL_RANK_1, 0);
    SetMilitary(EMilitaryDefine::NAVAL_RANK_2, 0);
}

TEST_F(UnitCombatTest, HitAvoidanceByDefence)
{
    // 100000 thousandths is 100 %, and the next define is 0 %. This makes the outcome certain
    // wherever the defence is whole or used up, and leaves chance to the half point alone.
    SetMilitary(EMilitaryDefine::BASE_CHANCE_TO_AVOID_HIT, 100000);
    SetMilitary(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF, 0);
    CUnit& army = Army(1, "GER");
    // A defence of 2.500: the first two hits of the round are defended, the
    // third by a 50 % draw; with none left (a chance of 0) every hit lands.
    // Each hit draws twice.
    const std::int32_t draws = GetRandomCount();
    for (int hit = 0; hit < 3; ++hit)
        army.TakesHit(Fixed(2500));
    EXPECT_GE(army.GetDefendedHits(), 2);
    // 3 is reached only if the draw on the remaining 0.500 succeeds, so both results have to be
    // accepted.
    EXPECT_LE(army.GetDefendedHits(), 3);
    for (int hit = 0; hit < 3; ++hit)
        EXPECT_TRUE(army.TakesHit(Fixed(2500)));
    // Six hits at two draws each make 12. The draws are made even when the outcome is certain, so
    // the position in the random sequence does not depend on how a hit ended.
    EXPECT_EQ(GetRandomCount(), draws + 12);
    // The three hits that landed must not have raised the count.
    const int defended = army.GetDefendedHits();
    EXPECT_TRUE(defended == 2 || defended == 3);
    army.ResetDefendedHits();
    EXPECT_EQ(army.GetDefendedHits(), 0);
    SetMilitary(EMilitaryDefine::BASE_CHANCE_TO_AVOID_HIT, 0);
}

TEST_F(UnitCombatTest, StrengthFactorDamageWidthAndDestruction)
{
    CUnit& army = Army(1, "GER", 2);
    // The share of full strength is cut down to a whole tenth and never falls below 0.100. So
    // 19.000 of 100 gives 0.100 rather than 0.190, 20.000 gives 0.200, and 4.000 is lifted from
    // 0.040 to 0.100.
    const struct { int strength; int factor; } factors[] = {{4000, 100}, {19000, 100}, {20000, 200}, {100000, 1000}};
    for (const auto& f : factors)
    {
        for (const std::unique_ptr<CSubUnit>& regiment : army.GetSubUnits())
            regiment->SetStrength(Fixed(f.strength));
        EXPECT_EQ(army.GetStrengthFactor(), Fixed(f.factor)) << f.strength;
    }

    // Split evenly over the two regiments: 300 / 2 = 150 strength and 10 / 2 = 5 organisation. The
    // losses are only noted as pending.
    army.DistributeDamage(CFixedPoint(300), CFixedPoint(10));
    for (const std::unique_ptr<CSubUnit>& regiment : army.GetSubUnits())
    {
        EXPECT_EQ(regiment->GetRawPendingStrengthLoss(), CFixedPoint(150));
        EXPECT_EQ(regiment->GetRawPendingOrganisationLoss(), CFixedPoint(5));
    }
    // 150 pending counts 1.500 against 100 strength.
    EXPECT_FALSE(army.WouldBeDestroyed());
    // At 1.000 this regiment would fall to the 1.500 pending, but the other still has 100: one
    // survivor is enough to keep the army.
    army.GetSubUnits()[0]->SetStrength(Fixed(1000));
    EXPECT_FALSE(army.WouldBeDestroyed());
    // One thousandth below the 1.500 pending, now for both regiments, so none survives.
    army.GetSubUnits()[1]->SetStrength(Fixed(1499));
    army.GetSubUnits()[0]->SetStrength(Fixed(1499));
    EXPECT_TRUE(army.WouldBeDestroyed());

    Tag("GER").GetCountry()->GetCumulativeModifier().SetValue(MODIFIER_COMBAT_WIDTH, Fixed(500));
    // Two regiments of width 1 with 0.500 added: 2 × 1.5 = 3.
    EXPECT_EQ(army.GetCombatWidth(), CFixedPoint(3));
    // Without regiments the width is 1, and the modifier, still in force, does not raise it.
    EXPECT_EQ(Army(2, "GER", 0).GetCombatWidth(), CFixedPoint(1));
}

TEST_F(UnitCombatTest, ReinforcementChanceWithAdjacentCorps)
{
    CCountry& germany = *Tag("GER").GetCountry();
    germany.GetCumulativeModifier().SetValue(MODIFIER_ATTACK_REINFORCE_CHANCE, Fixed(40));
    CUnit& division = Army(1, "GER", 2);
    // 0.010 + 0.040 when attacking, 0.010 defending, times the average
    // organisation / 100.
    const std::int64_t organisation = std::int64_t{division.GetAverageOrganisation().GetRaw()} * 1000 / 100000;
    // An organisation of 0 would make the expected chances 0 as well, and the comparisons would
    // prove nothing.
    ASSERT_GT(organisation, 0);
    // Reckoned in whole thousandths, cut off at each division as the unit does it. An average
    // organisation of 30.000, for example, gives a share of 300, so 50 × 300 / 1000 = 15, a chance
    // of 0.015 in attack and 0.003 in defence.
    EXPECT_EQ(division.GetReinforceChance(true), Fixed(static_cast<int>(50 * organisation / 1000)));
    EXPECT_EQ(division.GetReinforceChance(false), Fixed(static_cast<int>(10 * organisation / 1000)));

    // Province 2 lies beside the division's province 1, which is close enough for the corps leader
    // to help.
    CUnit& corps = Army(2, "GER", 1);
    corps.SetLevel(LEVEL_CORPS);
    division.AttachTo(corps);
    CLeader& general = Leader(CLeader::TYPE_LAND, 2, 5);
    corps.SetLeader(general, false, false);
    // Ten thousandths for each of the leader's 5 skill points, scaled by the command efficiency:
    // at an efficiency of 1.000 this is 50, or 0.050. It is added to the base before the
    // organisation share is applied.
    const std::int64_t bonus = 5 * 10 * std::int64_t{division.GetCommandEfficiency(LEVEL_CORPS).GetRaw()} / 1000;
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(division.GetReinforceChance(true), Fixed(static_cast<int>((50 + bonus) * organisation / 1000)));
    // Two provinces from the corps: the bonus goes, though the division is still attached and the
    // leader is still in place.
    division.SetLocation(Province(4));
    EXPECT_EQ(division.GetReinforceChance(true), Fixed(static_cast<int>(50 * organisation / 1000))) << "out of reach";
}

TEST_F(UnitCombatTest, AggressionStancesAndMarkers)
{
    CUnit& corps = Army(1, "GER", 0);
    corps.SetLevel(LEVEL_CORPS);
    CUnit& division = Army(1, "GER", 1);
    division.AttachTo(corps);
    // With nothing set on either unit the answer is 0.
    EXPECT_EQ(division.GetAggression(), CFixedPoint());
    // Set on the corps and read through the division, which has no setting of its own yet.
    corps.SetAggression(true, Fixed(300));
    EXPECT_EQ(division.GetAggression(), Fixed(300));
    const int stances[] = {-1000, -500, 0, 500, 1000};
    // Once the plan is active its stance takes the place of the 0.300 set above.
    corps.GetPlan().SetActive(true);
    for (int stance = 0; stance <= 4; ++stance)
    {
        corps.GetPlan().SetStance(stance);
        EXPECT_EQ(division.GetAggression(), Fixed(stances[stance])) << stance;
    }
    // A stance beyond the five ends the search for a plan.
    corps.GetPlan().SetStance(5);
    // The answer falls back to the corps' own setting, not to 0 and not to the last valid stance.
    EXPECT_EQ(division.GetAggression(), Fixed(300));

    // The colour changes only beyond 0.100 on either side; exactly 0.100 still shows the middle
    // one. The last literal is split because B is a hexadecimal digit and would otherwise be read
    // as part of the escape before it.
    const struct { int setting; const char* marker; } markers[] = {
        {101, "\xA7R*\xA7!"}, {100, "\xA7g*\xA7!"}, {-100, "\xA7g*\xA7!"}, {-101, "\xA7" "B*\xA7!"}};
    for (const auto& m : markers)
    {
        // The division's own setting now counts, although the corps above it still has 0.300 and
        // an active plan.
        division.SetAggression(false, Fixed(m.setting));
        EXPECT_EQ(division.GetAggressionMarker(), m.marker) << m.setting;
    }
}

// The stand-in fleet of a convoy: a ship for every five provinces of route.
TEST_F(UnitCombatTest, ConvoyFleetMakeUp)
{
    const struct
    {
        // The last two are the expected ships. Escorts and transports are divided by a fifth of
        // the route and cut to whole ships: for a route of 12, 3 / 2.400 gives one destroyer and
        // 10 / 2.400 gives four transports. A result between 0 and 1 is raised to one ship, while
        // 0 stays 0.
        int route, escorts, transports, destroyers, transportShips;
    } cases[] = {
        // m = 2.400, e = 1.250, t = 4.166: five ships.
        {12, 3, 10, 1, 4},
        // m = 8.000: an eighth of a destroyer and a quarter of a transport make one each.
        {40, 1, 2, 1, 1},
        // A short route counts as five provinces.
        {2, 0, 3, 0, 3},
        {12, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CNavy> fleet = CNavy::CreateConvoyFleet(Tag("ENG"), c.route, c.escorts, c.transports);
        int destroyers = 0;
        // Takes in any ship that is not a destroyer, so a ship of a wrong type would show up as a
        // wrong number of transports.
        int transports = 0;
        for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        {
            EXPECT_TRUE(ship->IsShip());
            EXPECT_EQ(ship->GetOwner(), Tag("ENG"));
            (ship->GetType().GetKey() == "destroyer" ? destroyers : transports) += 1;
        }
        EXPECT_EQ(destroyers, c.destroyers) << c.route << " " << c.escorts << " " << c.transports;
        EXPECT_EQ(transports, c.transportShips) << c.route << " " << c.escorts << " " << c.transports;
        EXPECT_EQ(fleet->GetOwner(), Tag("ENG"));
        // The fleet stands in no province; it belongs to the caller through the returned pointer.
        EXPECT_EQ(fleet->GetLocation(), nullptr);
    }
}

namespace
{
// A raider at sea whose sub-units fight at half organisation: an attack of 5.000.
CUnit& HalfOrganised(CUnit& raider)
{
    for (const std::unique_ptr<CSubUnit>& subUnit : raider.GetSubUnits())
        subUnit->SetOrganisation(CFixedPoint(50));
    // Hands back the same unit, so that the call can be wrapped around the making of a raider.
    return raider;
}
} // namespace

class ConvoyRaidTest : public UnitCombatTest
{
protected:
    // A convoy passing through the sea province; an empty route leaves its
    // escort strength at 5.000 per escort.
    CConvoy& Convoy(const char* owner, int escorts, int transports)
    {
        // The country owns the convoy and the province is given only a pointer, which is why
        // TearDown clears the province's list.
        CConvoy& convoy = Tag(owner).GetCountry()->AddConvoy(std::make_unique<CConvoy>(Tag(owner)));
        convoy.SetEscorts(escorts);
        convoy.SetTransports(transports);
        Province(5)->AddConvoy(&convoy);
        return convoy;
    }
};

TEST_F(ConvoyRaidTest, TheLastSpottedConvoyTheAttackBeats)
{
    CUnit& raider = HalfOrganised(Fleet(5, "GER", {"raider"}));
    Convoy("GER", 0, 5);
    Convoy("ENG", 0, 5);
    Convoy("REB", 9, 0);
    Convoy("REB", 0, 1);
    // Its escort strength of 5.000 equals the attack, and that is enough to be beaten. It is
    // preferred to the unescorted convoy before it; the next one, at 15.000, is too strong.
    const CConvoy& beaten = Convoy("REB", 1, 1);
    Convoy("REB", 3, 1);
    // 0.060 in all. The rebels have four convoys, the one without transports included, so the raid
    // brings 0.060 / 4 = 0.015.
    SetMilitary(EMilitaryDefine::STRAT_CONVOY_DAMAGE, 60);
    // Own, peaceful and empty convoys are passed over without a draw; the
    // others are all spotted; 5.000 beats the escort of one but not of three.
    const std::int32_t draws = GetRandomCount();
    EXPECT_TRUE(raider.RaidConvoys());
    EXPECT_EQ(GetRandomCount(), draws + 3);
    // Two convoys could be beaten, but one call fights one raid.
    ASSERT_EQ(m_Owners.m_Raids.size(), 1u);
    EXPECT_EQ(m_Owners.m_Raids[0].first, &beaten);
    // The damage shared by the owner's four convoys.
    EXPECT_EQ(m_Owners.m_Raids[0].second, Fixed(15));
    SetMilitary(EMilitaryDefine::STRAT_CONVOY_DAMAGE, 0);
}

TEST_F(ConvoyRaidTest, SpottingAndStrength)
{
    SetMilitary(EMilitaryDefine::STRAT_CONVOY_DAMAGE, 20);
    // Differs from the date the services start with, so the check on the impact's date cannot pass
    // by accident.
    m_Dated.m_Date = COrvDate("1939.9.3");
    // At 100 IC an impact counts as given.
    Tag("REB").GetCountry()->SetTotalIC(100);
    // Two escorts at 5.000 each give the 10.000 that the raiders below have to beat.
    const CConvoy& strong = Convoy("REB", 2, 1);
    Convoy("REB", 2, 1);
    // Held by reference, so the checks below see what the raids add.
    CStrategicImpactList& impacts = Tag("REB").GetCountry()->GetStrategicWarfare().GetConvoyImpacts();

    // A best detection of 0.999 is below one whole: nothing is ever spotted.
    const std::int32_t draws = GetRandomCount();
    EXPECT_FALSE(HalfOrganised(Fleet(5, "GER", {"blind_raider"})).RaidConvoys());
    // One draw for each of the two convoys, made even though the detection can spot neither.
    EXPECT_EQ(GetRandomCount(), draws + 2);
    EXPECT_TRUE(impacts.GetImpacts().empty());

    // A fleet's 5.000 against an escort of 10.000 fails, and a tenth of the
    // damage (0.020 over two convoys) goes back to the convoy's owner.
    EXPECT_FALSE(HalfOrganised(Fleet(5, "GER", {"raider"})).RaidConvoys());
    EXPECT_TRUE(m_Owners.m_Raids.empty());
    ASSERT_EQ(impacts.GetImpacts().size(), 1u);
    // 0.020 / 2 = 0.010 for a convoy, and a tenth of that is 0.001. It is entered as a negative
    // value.
    EXPECT_EQ(impacts.GetImpacts()[0].m_Value, Fixed(-1));
    EXPECT_EQ(impacts.GetImpacts()[0].m_Date, m_Dated.m_Date);
    // The country's convoy total follows the list at once, as after a battle.
    EXPECT_EQ(Tag("REB").GetCountry()->GetStrategicWarfare().GetConvoyImpact(), Fixed(-1));

    // The same attack from the air counts five times.
    EXPECT_TRUE(HalfOrganised(MakeWith(LEVEL_AIR, 5, {"naval_bomber"})).RaidConvoys());
    ASSERT_EQ(m_Owners.m_Raids.size(), 1u);
    // 5.000 × 5 = 25.000 beats 10.000. Both convoys have the same escort, and the first one added
    // is the one raided.
    EXPECT_EQ(m_Owners.m_Raids[0].first, &strong);
    SetMilitary(EMilitaryDefine::STRAT_CONVOY_DAMAGE, 0);
}
