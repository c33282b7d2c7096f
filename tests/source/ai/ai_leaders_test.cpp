// The computer's leaders: how it rates a leader for a unit, which free
// leader it hands a leaderless unit, which leader it promotes for an empty
// command and which ship it names the pride of the fleet. GER's units stand
// on the row of the land fixture; the posted commands are executed to see
// what they did.

#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "map/weather.h"
#include "net/command.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/upgrade_commands.h"
#include "units/subunit.h"
#include "units/traits.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ai_leaders_test
{
class AILeadersTest : public LandOrderTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 maximum_speed = 4 softness = 1 "
                  "supply_consumption = 2 fuel_consumption = 1 }\n"
                  "police_brigade = { type = land max_strength = 10 maximum_speed = 4 softness = 1 }\n"
                  "destroyer = { type = naval max_strength = 100 hull = 1 }\n"
                  "light_cruiser = { type = naval max_strength = 100 hull = 1.5 can_be_pride = yes }\n"
                  "battleship = { type = naval max_strength = 100 hull = 2 can_be_pride = yes }\n"
                  "super_battleship = { type = naval max_strength = 100 hull = 3 can_be_pride = yes }\n");
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        OpenCall(Ger());
    }
    void TearDown() override
    {
        CloseCall();
        // The units give their leaders back before the leaders go.
        Ger().GetCountry()->GetUnits().Clear();
        Ger().GetCountry()->ClearLeaders();
        m_Leaders.clear();
        Province(1).GetWeather().Reset();
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    // A unit of GER at province 1 holding sub-units of the types.
    CUnit& Unit(int level, const std::vector<const char*>& types = {})
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->RegisterId(CUnit::TakeNewId());
        made->SetOwner(Ger());
        CUnit& unit = Ger().GetCountry()->AddUnit(std::move(made));
        for (const char* type : types)
        {
            const int key = level == LEVEL_NAVY ? TOKEN_ship : TOKEN_regiment;
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->RegisterId(CUnit::TakeNewId());
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            unit.AddSubUnit(std::move(subUnit));
        }
        unit.RecalculateStats(true);
        unit.SetLocation(&Province(1));
        return unit;
    }
    CUnit& Division() { return Unit(LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade"}); }
    // A serving leader of GER.
    CLeader& Leader(int type, int rank, int maxSkill, const std::vector<CTrait*>& traits = {})
    {
        m_Leaders.push_back(std::make_unique<CLeader>());
        CLeader& leader = *m_Leaders.back();
        leader.AssignNewId();
        leader.SetCountry(Ger());
        leader.SetType(type);
        leader.SetRank(rank);
        leader.SetMaxSkill(maxSkill);
        for (CTrait* trait : traits)
            leader.AddTrait(*trait);
        Ger().GetCountry()->AddLeader(leader);
        return leader;
    }
    CTrait& Trait(const std::vector<int>& effects)
    {
        m_Traits.push_back(std::make_unique<CTrait>("test_trait_" + std::to_string(m_Traits.size()), 1));
        for (int kind : effects)
            m_Traits.back()->AddEffect(kind, CFixedPoint(1), "");
        return *m_Traits.back();
    }
    // One word a posted command, each executed after it was named.
    std::string Posted()
    {
        return TakePosted([](const CCommand& command) -> std::string {
            if (dynamic_cast<const CAssignLeaderCommand*>(&command) != nullptr)
                return "assign";
            if (dynamic_cast<const CPromoteLeaderCommand*>(&command) != nullptr)
                return "promote";
            if (dynamic_cast<const CMakePrideCommand*>(&command) != nullptr)
                return "pride";
            return "other";
        });
    }

    std::vector<std::unique_ptr<CTrait>> m_Traits;
    std::vector<std::unique_ptr<CLeader>> m_Leaders;
};

// A leader of maximum skill 3 (300 points) with one trait for a two-brigade
// division: each effect multiplies the rating by its own factor.
TEST_F(AILeadersTest, EachTraitEffectWeighsOnTheRating)
{
    const struct
    {
        std::vector<int> effects;
        const char* weather; // "clear" at -20, "wet" at -5 (not below), "cold snow" at -6
        int supplies;
        float rating;
    } cases[] = {
        {{}, "clear", 1000, 300.0F},
        {{TRAIT_SURPRISE_CHANCE}, "clear", 1000, 360.0F},
        {{TRAIT_ENVELOPMENT_BONUS}, "clear", 1000, 360.0F},
        {{TRAIT_XP_GAIN}, "clear", 1000, 330.0F},
        {{TRAIT_TERRAIN_DEFENCE}, "clear", 1000, 330.0F},
        {{TRAIT_SURPRISE_CHANCE, TRAIT_XP_GAIN}, "clear", 1000, 300.0F * 1.2F * 1.1F},
        // Supplies 4 and fuel 2 over two brigades: 0.5 × (2 + 1).
        {{TRAIT_SUPPLY_CONSUMPTION}, "clear", 1000, 450.0F},
        {{TRAIT_WINTER_ATTRITION}, "clear", 1000, 300.0F},
        {{TRAIT_WINTER_ATTRITION}, "wet", 1000, 300.0F},
        {{TRAIT_WINTER_ATTRITION}, "cold snow", 1000, 450.0F},
        {{TRAIT_OUT_OF_SUPPLY_MODIFIER}, "clear", 1000, 300.0F},
        {{TRAIT_OUT_OF_SUPPLY_MODIFIER}, "clear", 999, 450.0F},
    };
    CUnit& division = Division();
    ASSERT_EQ(division.GetSupplyConsumption(), CFixedPoint(4));
    ASSERT_EQ(division.GetFuelConsumption(), CFixedPoint(2));
    CWeather& weather = Province(1).GetWeather();
    for (const auto& c : cases)
    {
        const std::string label = std::string(c.weather) + " effects " + std::to_string(c.effects.size());
        weather.Reset();
        if (std::string(c.weather) != "clear")
        {
            weather.SetPrecipitation(CFixedPoint(1));
            weather.SetTemperature(CFixedPoint(std::string(c.weather) == "cold snow" ? -6 : -5));
        }
        else
            weather.SetTemperature(CFixedPoint(-20));
        division.SetSupplies(CFixedPoint::FromRaw(c.supplies));
        const CLeader& leader = Leader(CLeader::TYPE_LAND, 1, 3, {&Trait(c.effects)});
        EXPECT_FLOAT_EQ(m_AI->LeaderRating(leader, division), c.rating) << label;
    }
}

TEST_F(AILeadersTest, ALeaderTheUnitCannotTakeRatesNothing)
{
    CUnit& division = Division();
    CUnit& single = Unit(LEVEL_DIVISION, {"infantry_brigade"});
    CUnit& corps = Unit(LEVEL_CORPS);
    const CLeader& general = Leader(CLeader::TYPE_LAND, 1, 5);
    EXPECT_GT(m_AI->LeaderRating(general, division), 0.0F);
    EXPECT_EQ(m_AI->LeaderRating(general, single), 0.0F) << "a one-brigade division takes no leader";
    EXPECT_EQ(m_AI->LeaderRating(general, corps), 0.0F) << "a corps wants rank 2";
    EXPECT_EQ(m_AI->LeaderRating(Leader(CLeader::TYPE_SEA, 1, 5), division), 0.0F);
    EXPECT_EQ(m_AI->LeaderRating(Leader(CLeader::TYPE_LAND, 0, 5), division), 0.0F);
    EXPECT_EQ(m_AI->LeaderRating(CNullLeader::GetInstance(), division), 0.0F);
}

TEST_F(AILeadersTest, SecurityTroopsHalveTheRating)
{
    CUnit& police = Unit(LEVEL_DIVISION, {"police_brigade", "police_brigade"});
    ASSERT_EQ(police.AsArmy()->ComputeDisplayType(), 5);
    EXPECT_FLOAT_EQ(m_AI->LeaderRating(Leader(CLeader::TYPE_LAND, 1, 4), police), 200.0F);
}

// A headquarters holds no sub-units to share its consumption: the supply
// trait leaves the rating as it is rather than dividing by nothing.
TEST_F(AILeadersTest, AnEmptyHeadquartersRatesItsLeaderWithoutDividingByZero)
{
    CUnit& theatre = Unit(LEVEL_THEATRE);
    const CLeader& marshal = Leader(CLeader::TYPE_LAND, 4, 2, {&Trait({TRAIT_SUPPLY_CONSUMPTION})});
    const float rating = m_AI->LeaderRating(marshal, theatre);
    EXPECT_TRUE(std::isfinite(rating));
    EXPECT_FLOAT_EQ(rating, 200.0F);
}

TEST_F(AILeadersTest, UnitsAllLedGetNoLeaderButKeepTheirRatings)
{
    CUnit& division = Division();
    CLeader& own = Leader(CLeader::TYPE_LAND, 1, 2);
    division.SetLeader(own);
    Leader(CLeader::TYPE_LAND, 1, 9);
    m_AI->AssignLeaders();
    EXPECT_EQ(Posted(), "");
    EXPECT_FLOAT_EQ(division.GetAILeaderRating(), 200.0F);
    EXPECT_EQ(&division.GetLeader(), &own);
}

// Each candidate must lead a quarter better than the best so far, so the
// first unit takes B (500 against A's 400) though C leads better (600 is
// only 1.2 times B). A leader chosen once is not chosen again in the pass;
// rank 0 and a rating below 1.25 never lead.
TEST_F(AILeadersTest, FreeLeadersGoOnceEachToLeaderlessUnits)
{
    CUnit& first = Division();
    CUnit& second = Division();
    CUnit& third = Division();
    CUnit& fourth = Division();
    Leader(CLeader::TYPE_LAND, 0, 9);
    Leader(CLeader::TYPE_LAND, 1, 0);
    CLeader& a = Leader(CLeader::TYPE_LAND, 1, 4);
    CLeader& b = Leader(CLeader::TYPE_LAND, 1, 5);
    CLeader& c = Leader(CLeader::TYPE_LAND, 1, 6);
    m_AI->AssignLeaders();
    EXPECT_EQ(Posted(), "assign assign assign");
    EXPECT_EQ(&first.GetLeader(), &b);
    EXPECT_EQ(&second.GetLeader(), &c);
    EXPECT_EQ(&third.GetLeader(), &a);
    EXPECT_FALSE(fourth.GetLeader().IsValid());
    m_AI->AssignLeaders();
    EXPECT_EQ(Posted(), "") << "only leaders who cannot lead are left";
}

// A unit that changed hands but still stands in the list is the other
// country's: the pass neither writes its rating nor leads or names it.
TEST_F(AILeadersTest, AUnitAnotherCountryOwnsIsPassedOver)
{
    CUnit& division = Division();
    CUnit& fleet = Unit(LEVEL_NAVY, {"battleship"});
    division.SetOwner(Eng());
    fleet.SetOwner(Eng());
    division.SetAILeaderRating(-1.0F);
    Leader(CLeader::TYPE_LAND, 1, 5);
    Leader(CLeader::TYPE_LAND, 3, 5);
    Unit(LEVEL_CORPS).SetOwner(Eng());
    m_AI->AssignLeaders();
    m_AI->PromoteLeaders();
    m_AI->ChoosePrideOfFleet();
    EXPECT_EQ(Posted(), "");
    EXPECT_EQ(division.GetAILeaderRating(), -1.0F);
}

// One promotion per headquarters level, from the corps up, each of the first
// free land leader whose rank lies below the level's.
TEST_F(AILeadersTest, FreeLandLeadersArePromotedForEmptyCommands)
{
    const struct
    {
        const char* name;
        std::vector<int> levels;
        std::vector<std::vector<int>> leaders; // type, rank
        const char* posted;
        std::vector<int> ranks;
    } cases[] = {
        {"divisions", {LEVEL_DIVISION, LEVEL_NAVY}, {{CLeader::TYPE_LAND, 1}}, "", {1}},
        {"corps, rank 1", {LEVEL_CORPS}, {{CLeader::TYPE_LAND, 1}}, "promote", {2}},
        {"corps, rank 2", {LEVEL_CORPS}, {{CLeader::TYPE_LAND, 2}}, "", {2}},
        {"corps, rank 0", {LEVEL_CORPS}, {{CLeader::TYPE_LAND, 0}}, "", {0}},
        {"corps, sea and air", {LEVEL_CORPS}, {{CLeader::TYPE_SEA, 1}, {CLeader::TYPE_AIR, 1}}, "", {1, 1}},
        {"two corps", {LEVEL_CORPS, LEVEL_CORPS}, {{CLeader::TYPE_LAND, 1}, {CLeader::TYPE_LAND, 1}}, "promote",
         {2, 1}},
        {"theatre, army and corps",
         {LEVEL_THEATRE, LEVEL_ARMY, LEVEL_CORPS},
         {{CLeader::TYPE_LAND, 1}, {CLeader::TYPE_LAND, 1}, {CLeader::TYPE_LAND, 3}},
         "promote promote promote",
         {2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        for (int level : c.levels)
            Unit(level);
        std::vector<CLeader*> leaders;
        for (const std::vector<int>& leader : c.leaders)
            leaders.push_back(&Leader(leader[0], leader[1], 3));
        m_AI->PromoteLeaders();
        EXPECT_EQ(Posted(), c.posted) << c.name;
        for (std::size_t i = 0; i < leaders.size(); ++i)
            EXPECT_EQ(leaders[i]->GetRank(), c.ranks[i]) << c.name << " leader " << i;
        Ger().GetCountry()->GetUnits().Clear();
        Ger().GetCountry()->ClearLeaders();
    }
}

// The largest hull that may be pride wins, the first of equal ones; once
// the navy has its pride, a finer ship changes nothing.
TEST_F(AILeadersTest, ThePrideOfTheFleetIsNamedOnce)
{
    Unit(LEVEL_NAVY, {"destroyer", "light_cruiser"});
    CUnit& battleFleet = Unit(LEVEL_NAVY, {"battleship", "battleship"});
    m_AI->ChoosePrideOfFleet();
    EXPECT_EQ(Posted(), "pride");
    EXPECT_TRUE(battleFleet.GetSubUnits()[0]->IsPride());
    EXPECT_FALSE(battleFleet.GetSubUnits()[1]->IsPride());

    Unit(LEVEL_NAVY, {"super_battleship"});
    m_AI->ChoosePrideOfFleet();
    EXPECT_EQ(Posted(), "");
}

TEST_F(AILeadersTest, ShipsThatMayNotBePrideNeverAre)
{
    CUnit& fleet = Unit(LEVEL_NAVY, {"destroyer", "destroyer"});
    Unit(LEVEL_DIVISION, {"infantry_brigade"});
    m_AI->ChoosePrideOfFleet();
    EXPECT_EQ(Posted(), "");
    EXPECT_FALSE(fleet.GetSubUnits()[0]->IsPride());
}
} // namespace ai_leaders_test
