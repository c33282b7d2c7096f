// How units present themselves on a wide map whose provinces 1 and 2 lie at
// either end of the east-west seam: fighting and idle, arrows, counters, the
// stack tooltip and the order line.

#include "source/units/unit_fixture.h"

#include "institutions/leader.h"
#include "maths/mersenne_twister.h"
#include "units/unit_graphics.h"
#include "units/unit_owners.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

namespace
{
// Checks what a unit shows the player: the figures and symbol on its counter, its flags, its
// movement arrow, the tooltip of its stack and its order line. The fixture writes its own sub-unit
// types and texts to load, then installs a player's services and an owners object that decides
// fights by membership of two pointer sets. Tests build units through the fixture's helpers,
// change one condition at a time and read the result back. Views and owners are reached through
// raw pointers, so units must let go of them, or be cleared, before those objects end.
class CFightOwners : public CUnitOwners
{
public:
    bool IsInCombat(const CUnit& unit) const override { return m_Fighting.count(&unit) != 0; }
    bool IsOnAttackingSide(const CUnit& unit) const override { return m_Attacking.count(&unit) != 0; }

    // The sets are independent: a unit in m_Fighting but absent from m_Attacking is a defender.
    // They hold plain addresses, so an entry means something only while its unit lives.
    std::set<const CUnit*> m_Fighting;
    std::set<const CUnit*> m_Attacking;
};

// A view that counts what the units ask of it.
class CCountingGraphics : public CUnitGraphics
{
public:
    void RebuildMapGraphics(CUnit&) override { ++m_Rebuilds; }
    void RelabelCounters(CUnit&) override { ++m_Relabels; }

    // Running totals that nothing resets, so a test that hands one view from unit to unit has to
    // expect the sum so far.
    int m_Rebuilds = 0;
    int m_Relabels = 0;
};
} // namespace

class UnitPresentationTest : public UnitTest
{
protected:
    static constexpr int WIDTH = 512;

    SHandMap MakeMap() const override
    {
        // Centres on the map's first row or column would stand in for none.
        const std::string sea(WIDTH, '5');
        // The middle row must be as long as the sea rows: 5 + 506 + 1 = 512. Province 1 stands at
        // column 1 and province 2 at column 511, so the way across the seam is 2 columns and the
        // way inland 510.
        SHandMap map = SHandMap::FromRows({sea, "51334" + std::string(WIDTH - 6, '.') + "2", sea}, 6);
        map.m_Sea = {5};
        return map;
    }
    void SetUp() override
    {
        // The base class goes first, so that the services, types and texts set below are the ones
        // in force when the test body starts.
        UnitTest::SetUp();
        m_Player.m_Player = Tag("GER");
        SetUnitServices(&m_Player);
        SetUnitOwners(&m_Owners);
        // The counter, symbol and order line tests are worked out from these numbers, so changing
        // one changes their expected values. The file has to be written before the Load call that
        // follows.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 100 combat_width = 1 softness = 1 maximum_speed = 4\n"
                  "  soft_attack = 4 hard_attack = 1 defensiveness = 20 toughness = 4 supply_consumption = 1\n"
                  "  fuel_consumption = 1 priority = 3 }\n"
                  "armor_brigade = { type = land max_strength = 100 combat_width = 1 softness = 0.2 maximum_speed = 6\n"
                  "  priority = 8 }\n"
                  "hq_brigade = { type = land max_strength = 100 softness = 1 }\n"
                  "marine_brigade = { type = land max_strength = 100 combat_width = 1 softness = 1 }\n"
                  "engineer_brigade = { type = land max_strength = 100 combat_width = 0.5 softness = 1 }\n"
                  "destroyer = { type = naval max_strength = 100 sea_attack = 10 sea_defence = 40 }\n"
                  "interceptor = { type = air max_strength = 100 air_attack = 15 air_defence = 25 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        // $WHERE$ is filled in with a province name; the order line test compares the whole
        // finished sentence, so these texts and its expectations have to change together.
        CTextDatabase::SetInstance(CTextDatabase::Build(
            BuildLocalisationTable({{"RETREAT_TO_OI", "Retreating to $WHERE$"},
                                    {"ATTACKING_TO_OI", "Attacking $WHERE$"},
                                    {"DEFENDING_OI", "Defending $WHERE$"},
                                    {"MOVE_ORDER_D", "Moving to $WHERE$"},
                                    {"RECOVERING_OI", "Recovering"},
                                    {"NEED_FUEL_OI", "Out of fuel"},
                                    {"NEED_SUPPLIES_OI", "Out of supplies"}}),
            CTextFormat::LANGUAGE_ENGLISH));
    }
    void TearDown() override
    {
        // Units go while the owners object and the texts are still installed. The owners pointer
        // is then reset because it refers to a member that ends with this fixture.
        m_Units.Clear();
        CTextDatabase::SetInstance(nullptr);
        SetUnitOwners(nullptr);
        UnitTest::TearDown();
    }

    CUnit& Infantry(int location, int count, const char* owner = "GER")
    {
        return MakeWith(LEVEL_DIVISION, location, std::vector<const char*>(static_cast<std::size_t>(count), "infantry_brigade"), owner);
    }
    std::string OrderLine(const CUnit& unit) const
    {
        // The starting text makes a call that writes nothing show up as "unset" instead of passing
        // for an empty line.
        std::string text = "unset";
        unit.GetOrderInfoText(text);
        return text;
    }

    CPlayerServices m_Player;
    CFightOwners m_Owners;
};

// A fleet leaving its battle stays at sea for the same drawn time on every
// machine, whether a view shows it or not.
TEST_F(UnitPresentationTest, FleetLeavingBattleDrawsAlikeWithAndWithoutAView)
{
    CUnit& fleet = MakeWith(LEVEL_NAVY, 5, {"destroyer"});
    CUnitGraphics inert;
    // Each entry pairs the time at sea with the number of random draws made, so a view that caused
    // an extra draw would show even if the time came out equal.
    std::vector<std::pair<int, std::int32_t>> outcomes;
    // The cast gives both list elements one type; a bare nullptr beside a pointer would not let
    // the loop deduce it.
    for (CUnitGraphics* graphics : {static_cast<CUnitGraphics*>(nullptr), &inert})
    {
        // Both passes start the generator from the same seed and a count of 0. Without this the
        // second pass would go on from the first one's draw and could differ for that reason
        // alone.
        SetRandomSeed(1234);
        SetRandomCount(0);
        RestoreRandom();
        fleet.SetGraphicsOwner(graphics);
        // A value other than 0 is set first, so that the 0 expected below shows that starting an
        // attack cleared it.
        fleet.SetDisengage(4);
        fleet.StartAttacking(false);
        EXPECT_EQ(fleet.GetDisengage(), 0);
        EXPECT_EQ(fleet.StopAttacking(false), 0);
        outcomes.emplace_back(fleet.AsNavy()->GetAtSea(), GetRandomCount());
    }
    // The view goes before the fleet does.
    fleet.SetGraphicsOwner(nullptr);
    EXPECT_EQ(outcomes[0], outcomes[1]);
    EXPECT_GE(outcomes[0].first, 8);
    EXPECT_LE(outcomes[0].first, 15);
    EXPECT_EQ(outcomes[0].second, 1);
    // Staying in the naval fight draws nothing; an air unit answers its order.
    fleet.StopAttacking(true);
    // The count is still the 1 of the loop's second pass, since each pass began again at 0.
    EXPECT_EQ(GetRandomCount(), 1);
    EXPECT_EQ(MakeWith(LEVEL_AIR, 1, {"interceptor"}).StopAttacking(true), TOKEN_none);
}

TEST_F(UnitPresentationTest, CounterFiguresAndSymbol)
{
    const struct
    {
        int level;
        std::vector<const char*> types;
        int first;
        int second;
    } cases[] = {
        // (4 + 1) / 6 rounds to 1; (20 + 4) / 16 = 1.5 goes to the even 2.
        {LEVEL_DIVISION, {"infantry_brigade"}, 1, 2},
        // Eight brigades: 40 / 6 = 6.67 gives 7; 192 / 16 = 12 is held at 9.
        {LEVEL_DIVISION, std::vector<const char*>(8, "infantry_brigade"), 7, 9},
        {LEVEL_NAVY, {"destroyer"}, 0, 2},
        // 15 / 10 = 1.5 to 2, 25 / 10 = 2.5 to 2.
        {LEVEL_AIR, {"interceptor"}, 2, 2},
    };
    for (const auto& c : cases)
    {
        // The fleet is placed in the sea province 5, land and air units in province 1.
        CUnit& unit = MakeWith(c.level, c.level == LEVEL_NAVY ? 5 : 1, c.types);
        // Intelligence of 7 is the lowest level here that reveals the figures; one step lower both
        // become -1, which keeps "not known" apart from a true figure of 0 such as the destroyer's
        // first.
        unit.SetIntelLevel(7);
        EXPECT_EQ(unit.GetCounterFigure1(), c.first) << c.level << " " << c.types.size();
        EXPECT_EQ(unit.GetCounterFigure2(), c.second) << c.level << " " << c.types.size();
        unit.SetIntelLevel(6);
        EXPECT_EQ(unit.GetCounterFigure1(), -1);
        EXPECT_EQ(unit.GetCounterFigure2(), -1);
    }

    // One headquarters brigade among three is enough for symbol 0. The engineer goes by its share
    // instead: one of two gives 1, while one of three leaves the infantry's 2.
    const struct
    {
        std::vector<const char*> types;
        int symbol;
    } symbols[] = {
        {{}, 9},
        {{"armor_brigade", "marine_brigade", "hq_brigade"}, 0},
        {{"armor_brigade", "armor_brigade", "infantry_brigade"}, 3},
        {{"infantry_brigade", "marine_brigade"}, 7},
        {{"infantry_brigade", "engineer_brigade"}, 1},
        {{"infantry_brigade", "infantry_brigade", "engineer_brigade"}, 2},
    };
    for (const auto& s : symbols)
    {
        CArmy& army = *MakeWith(LEVEL_DIVISION, 1, s.types).AsArmy();
        army.UpdateDisplayType();
        EXPECT_EQ(army.GetDisplayType(), s.symbol) << s.types.size();
    }
}

// The symbol is kept between asks: it follows sub-units joining, leaving and
// changing type in place.
TEST_F(UnitPresentationTest, TheKeptSymbolFollowsTheSubUnits)
{
    CArmy& army = *MakeWith(LEVEL_DIVISION, 1, {"infantry_brigade"}).AsArmy();
    // The lookup is dereferenced unchecked, so a name passed here has to be one of the types
    // written by SetUp.
    const auto type = [](const char* name) -> const CSubUnitDefinition& {
        return *CSubUnitDataBase::GetInstance().FindByName(name);
    };
    EXPECT_EQ(army.ComputeDisplayType(), 2);
    std::unique_ptr<CSubUnit> joining = CSubUnit::Create(TOKEN_regiment);
    joining->SetDefinition(type("engineer_brigade"));
    // Ownership moves into the army on the next line; the reference stays good because the
    // sub-unit itself does not move in memory.
    CSubUnit& engineers = *joining;
    army.AddSubUnit(std::move(joining));
    EXPECT_EQ(army.ComputeDisplayType(), 1);
    // Nothing joins or leaves here, so the army's kept symbol can only be right if the change of
    // type reaches the army as well.
    engineers.ChangeType(type("marine_brigade"));
    EXPECT_EQ(army.ComputeDisplayType(), 7);
    // The result is held so that the sub-unit outlives its leaving and can be changed once more
    // below.
    std::unique_ptr<CSubUnit> left = army.RemoveSubUnit(engineers);
    EXPECT_EQ(army.ComputeDisplayType(), 2);
    // A sub-unit changed after it left no longer counts.
    left->ChangeType(type("hq_brigade"));
    // Had the departed headquarters brigade still counted, the answer would be 0.
    EXPECT_EQ(army.ComputeDisplayType(), 2);
    army.GetSubUnits().front()->ChangeType(type("hq_brigade"));
    EXPECT_EQ(army.ComputeDisplayType(), 0);
    army.RemoveSubUnit(*army.GetSubUnits().front());
    EXPECT_EQ(army.ComputeDisplayType(), 9);
}

TEST_F(UnitPresentationTest, CounterFlagsOfThePlayersUnits)
{
    CUnit& own = Infantry(1, 1);
    CUnit& other = Infantry(1, 1, "ENG");
    for (CUnit* unit : {&own, &other})
    {
        // Both units get the same delay and supplies of 0.049, just under the limit, so the
        // differing flags come from ownership alone.
        unit->SetAttackDelayValue(CFixedPoint(2));
        unit->SetSupplies(Fixed(49));
        unit->UpdateCounterFlags(3, 4);
    }
    EXPECT_EQ(own.GetCounterValue(0), 3);
    EXPECT_EQ(own.GetCounterValue(1), 4);
    EXPECT_TRUE(own.IsWaitingToAttack());
    EXPECT_TRUE(own.HasLowSupplyFlag());
    EXPECT_FALSE(other.IsWaitingToAttack());
    EXPECT_FALSE(other.HasLowSupplyFlag());
    // In a fight the unit no longer waits; supplies of 0.050 are enough.
    m_Owners.m_Fighting.insert(&own);
    own.SetSupplies(Fixed(50));
    // The attack delay is still 2, so it is the fight that ends the waiting when the flags are
    // worked out again.
    own.UpdateCounterFlags(3, 4);
    EXPECT_FALSE(own.IsWaitingToAttack());
    EXPECT_FALSE(own.HasLowSupplyFlag());
}

// A new name or leader relabels the counters (the leader kept too); a fleet
// that the player comes to know otherwise is built again by its view.
TEST_F(UnitPresentationTest, TheViewHearsOfNamesLeadersAndKnowledge)
{
    CUnit& division = Infantry(1, 1);
    CCountingGraphics view;
    division.SetGraphicsOwner(&view);
    division.SetName("2nd Division");
    EXPECT_EQ(view.m_Relabels, 1);
    division.SetLeader(CNullLeader::GetInstance());
    EXPECT_EQ(view.m_Relabels, 2);
    EXPECT_EQ(view.m_Rebuilds, 0);
    // The view is a local object and the division lives until TearDown, so the link has to be cut
    // here.
    division.SetGraphicsOwner(nullptr);

    CUnit& fleet = MakeWith(LEVEL_NAVY, 5, {"destroyer"}, "ENG");
    fleet.SetGraphicsOwner(&view);
    fleet.SetIntelLevel(7);
    // The first update replaces the level of 7 by 0 and asks for one rebuild; the second finds 0
    // already there and asks for none.
    fleet.UpdateCounterFlags(1, 2);
    EXPECT_EQ(fleet.GetIntelLevel(), 0);
    EXPECT_EQ(view.m_Rebuilds, 1);
    fleet.UpdateCounterFlags(1, 2);
    EXPECT_EQ(view.m_Rebuilds, 1);
    fleet.SetGraphicsOwner(nullptr);
}

TEST_F(UnitPresentationTest, HeadingAcrossTheSeamAndArrows)
{
    CUnit& army = Infantry(1, 1);
    float angle = 0;
    EXPECT_FALSE(army.GetNextProvinceHeading(angle));
    // Province 2 lies at the far east edge: across the seam it is one pixel
    // west of province 1, not the whole map east.
    army.SetPath({2}, true);
    ASSERT_TRUE(army.GetNextProvinceHeading(angle));
    // Angles are in radians: due west is plus a quarter turn and due east, in the next case, minus
    // a quarter turn.
    EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-5);
    army.SetPath({3}, true);
    ASSERT_TRUE(army.GetNextProvinceHeading(angle));
    EXPECT_NEAR(angle, -std::numbers::pi / 2, 1e-5);

    army.SetPath({3, 4}, true);
    EXPECT_EQ(army.GetArrowLength().GetRaw(), 2 * army.GetStepDistance().GetRaw());
    EXPECT_STREQ(army.GetArrowKind(), "moveArrow");
    army.SetRetreating(true);
    EXPECT_STREQ(army.GetArrowKind(), "retreatArrow");

    // Raw 7000 is 7.000, which becomes the arrow's length for a landing from sea province 5. The
    // setting is shared by all units and goes back to 0 at the end.
    SetMilitary(EMilitaryDefine::AMPHIBIOUS_INVADE_MOVEMENT_COST, 7000);
    CUnit& landing = Infantry(5, 1);
    landing.SetPath({1}, true);
    EXPECT_EQ(landing.GetArrowLength(), CFixedPoint(7));
    SetMilitary(EMilitaryDefine::AMPHIBIOUS_INVADE_MOVEMENT_COST, 0);
}

TEST_F(UnitPresentationTest, StackTooltipByIntelligence)
{
    CUnit& army = MakeWith(LEVEL_DIVISION, 1, std::vector<const char*>(6, "infantry_brigade"));
    MakeWith(LEVEL_DIVISION, 1, {"armor_brigade"}, "ENG");
    MakeWith(LEVEL_NAVY, 1, {"destroyer"}, "ENG");
    // Thousandths, against a maximum of 100: 99.0 shows as 10, 98.9 as 09 and 5.0 as 00 in the
    // full tooltip below, where a space follows the fifth mark.
    const int strengths[] = {99000, 98900, 5000, 100000, 100000, 100000};
    for (std::size_t i = 0; i < 6; ++i)
        army.GetSubUnits()[i]->SetStrength(Fixed(strengths[i]));

    army.SetIntelLevel(2);
    EXPECT_EQ(army.GetTooltip(), "@GER @ENG ?\n? \xA3unknown");
    // The fleet in port does not show under an army ashore.
    army.SetIntelLevel(4);
    // The literal is split after \xA3 because a hexadecimal escape takes in every hex digit that
    // follows, and the "a" of armor is one.
    EXPECT_EQ(army.GetTooltip(), "@GER @ENG ?\n? \xA3unknown\n? \xA3" "armor_brigade\n");
    army.SetIntelLevel(8);
    const std::string none = CNullLeader::GetInstance().GetName();
    EXPECT_EQ(army.GetTooltip(),
              "@GER @ENG " + none + "\n6 \xA3infantry_brigade {10{09{00{10{10 {10\n1 \xA3" "armor_brigade {10\n");

    // Twelve and nine brigades stand in provinces of their own, so each tooltip covers one unit.
    // The two-digit count is expected with a leading space, the single digit without.
    CUnit& many = MakeWith(LEVEL_DIVISION, 3, std::vector<const char*>(12, "infantry_brigade"));
    CUnit& nine = MakeWith(LEVEL_DIVISION, 4, std::vector<const char*>(9, "infantry_brigade"));
    many.SetIntelLevel(6);
    EXPECT_EQ(many.GetTooltip(), "@GER " + none + "\n 12 \xA3infantry_brigade\n");
    nine.SetIntelLevel(6);
    EXPECT_EQ(nine.GetTooltip(), "@GER " + none + "\n9 \xA3infantry_brigade\n");
}

TEST_F(UnitPresentationTest, OrderLine)
{
    const std::string home = Province(1)->GetName();
    const std::string next = Province(3)->GetName();
    CUnit& army = Infantry(1, 1);
    const std::string idle = army.GetOrder().GetStatusText();
    EXPECT_EQ(OrderLine(army), idle);
    army.SetPath({3}, true);
    EXPECT_EQ(OrderLine(army), "Moving to " + next);
    army.SetRetreating(true);
    EXPECT_EQ(OrderLine(army), "Retreating to " + next);
    army.SetRetreating(false);
    m_Owners.m_Fighting.insert(&army);
    // The army is not in the attacking set, yet with a path it is shown attacking the province it
    // heads for. Once the path is cancelled, that set decides between defending and attacking at
    // home.
    EXPECT_EQ(OrderLine(army), "Attacking " + next);
    army.CancelMovement(false);
    EXPECT_EQ(OrderLine(army), "Defending " + home);
    m_Owners.m_Attacking.insert(&army);
    EXPECT_EQ(OrderLine(army), "Attacking " + home);
    m_Owners.m_Fighting.clear();

    army.SetFuel(CFixedPoint());
    EXPECT_EQ(OrderLine(army), "Out of fuel");
    army.SetSupplies(CFixedPoint());
    // The smallest amount above zero, 0.001, is enough to end the fuel message and let the one for
    // supplies appear.
    army.SetFuel(Fixed(1));
    EXPECT_EQ(OrderLine(army), "Out of supplies");
    // Supplies are still at 0, so a strength of 10 out of 100 takes precedence over the shortage.
    army.GetSubUnits().front()->SetStrength(CFixedPoint(10));
    EXPECT_EQ(OrderLine(army), "Recovering");
    // A fleet always shows its order's own text.
    CUnit& fleet = MakeWith(LEVEL_NAVY, 5, {"destroyer"});
    fleet.SetPath({5}, true);
    EXPECT_EQ(OrderLine(fleet), idle);
}
