// The strategy's hostility tests, its war targets and the command that
// changes them, on the diplomacy fixture's five countries.

#include "ai/ai_strategy.h"
#include "commands/ai_war_target_command.h"
#include "commands/command_registry.h"
#include "diplomacy/relation.h"
#include "gamestate/human_player.h"
#include "map/owner_area.h"
#include "persistence/id_registry.h"
#include "rules/value_records.h"
#include "source/diplomacy/war_action_fixture.h"
#include "support/command_streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace war_action_test;

namespace
{
// The machine of the player who holds GER; the rest are the host's.
constexpr int PLAYER = 2;
constexpr int STRANGER = 3;
constexpr int HOST = CCommand::HOST_MACHINE_ID;

class AIHostilityTest : public CWarActionTest
{
protected:
    void SetUp() override
    {
        CWarActionTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
    }
    static CAIStrategy& Strategy(const char* tag) { return Country(tag).GetAIStrategy(); }
    static bool IsEnemy(const char* owner, const char* other) { return Strategy(owner).IsEnemy(Tag(other)); }
    static bool IsHostile(const char* owner, const char* other) { return Strategy(owner).IsHostile(Tag(other)); }
    static void Place(const char* tag, int x, int y)
    {
        Country(tag).SetAlignmentPosition(CFixedPoint(x), CFixedPoint(y));
    }
    static bool Send(const CAIWarTargetCommand& made, int sender)
    {
        const std::unique_ptr<CCommand> command =
            ReadCommandBytes(WriteCommandText(made), CStream::TYPE_TEXT, "peer");
        if (command == nullptr)
            return false;
        command->SetSender(sender);
        if (!command->IsValid())
            return false;
        command->Execute();
        return true;
    }
};
} // namespace

TEST_F(AIHostilityTest, WarPuppetsAndTheOverlordRule)
{
    EXPECT_FALSE(IsEnemy("GER", "GER"));
    EXPECT_FALSE(IsEnemy("GER", "ENG"));
    ASSERT_TRUE(Declare("GER", "ENG"));
    EXPECT_TRUE(IsHostile("GER", "ENG"));
    EXPECT_TRUE(IsEnemy("GER", "ENG"));
    // A puppet is judged by its overlord: ENG's puppet is GER's enemy, GER's
    // own puppet is judged as GER itself.
    MakePuppet("ENG", "ITA");
    MakePuppet("GER", "FRA");
    EXPECT_TRUE(IsEnemy("GER", "ITA"));
    EXPECT_FALSE(IsEnemy("GER", "FRA"));
    // The installed answers of the fronts are the strategy's.
    EXPECT_TRUE(GetFrontHostility().IsEnemy(Country("GER"), Tag("ITA")));
}

TEST_F(AIHostilityTest, ACycleOfOverlordsEndsAsNoEnemy)
{
    MakePuppet("GER", "ITA");
    MakePuppet("ITA", "SOV");
    MakePuppet("SOV", "GER");
    ASSERT_TRUE(Country("GER").IsPuppet());
    Place("ENG", 0, 0);
    Place("GER", 0, 250);
    EXPECT_FALSE(IsEnemy("ENG", "GER"));
    EXPECT_FALSE(IsEnemy("ENG", "SOV"));
}

TEST_F(AIHostilityTest, FactionsNamedPairsAndAlignmentDistance)
{
    // Countries of two factions are enemies without being hostile.
    Join("GER", "axis");
    Join("ENG", "allies");
    EXPECT_TRUE(IsEnemy("GER", "ENG"));
    EXPECT_FALSE(IsHostile("GER", "ENG"));
    // FRA in a faction without ITA counts ITA as an enemy.
    Join("FRA", "allies");
    EXPECT_TRUE(IsEnemy("FRA", "ITA"));
    EXPECT_FALSE(IsEnemy("FRA", "ENG"));

    // Outside factions the alignment distance decides: 200 apart in y is far
    // enough, 100 is not.
    Place("SOV", 0, 0);
    Place("ITA", 0, 100);
    // ITA, not a puppet, is one whatever the distance.
    EXPECT_TRUE(IsEnemy("SOV", "ITA"));
    Country("GER").LeaveFaction(false);
    Place("GER", 0, 200);
    EXPECT_TRUE(IsEnemy("SOV", "GER"));
    Place("GER", 0, 100);
    EXPECT_FALSE(IsEnemy("SOV", "GER"));
    // A country at war with a faction member counts no one as an enemy by
    // ideology, pairing or distance.
    Place("GER", 0, 200);
    ASSERT_TRUE(Declare("SOV", "FRA"));
    EXPECT_FALSE(IsEnemy("SOV", "GER"));
    EXPECT_TRUE(IsEnemy("SOV", "FRA"));
}

TEST_F(AIHostilityTest, WarTargetsAreMadeRescoredAndRefused)
{
    CAIStrategy& strategy = Strategy("GER");
    strategy.PrepareLimitedWar(Tag("SOV"), 2.0f);
    const COrvDate made = State().GetDate();
    AdvanceHours(48);
    strategy.PrepareWar(Tag("SOV"), 3.5f);
    ASSERT_EQ(strategy.GetWarTargets().size(), 1u);
    // The second call changes only the score.
    EXPECT_FLOAT_EQ(strategy.GetWarScoreWith(Tag("SOV").GetIndex()), 3.5f);
    EXPECT_TRUE(strategy.GetWarTarget(Tag("SOV").GetIndex())->m_Limited);
    EXPECT_EQ(strategy.GetWarTarget(Tag("SOV").GetIndex())->m_Date, made);
    EXPECT_TRUE(strategy.IsPreparingWar());
    EXPECT_TRUE(IsHostile("GER", "SOV"));
    // Not against our own vassal, a fellow faction member or the null country.
    MakePuppet("GER", "ITA");
    Join("GER", "axis");
    Join("FRA", "axis");
    strategy.PrepareWar(Tag("ITA"), 1.0f);
    strategy.PrepareWar(Tag("FRA"), 1.0f);
    strategy.PrepareWar(CCountryTag(), 1.0f);
    EXPECT_EQ(strategy.GetWarTargets().size(), 1u);
    // Once at war the preparation no longer counts.
    ASSERT_TRUE(Declare("GER", "SOV"));
    EXPECT_FALSE(strategy.IsPreparingWarWith(Tag("SOV")));
}

TEST_F(AIHostilityTest, TheWarTargetCommandBySenderAndItsChanges)
{
    CHumanPlayer anna("Anna", PLAYER, false);
    anna.SetCountry(Tag("GER"));
    State().AddHumanPlayer(anna);
    const struct
    {
        const char* country;
        const char* target;
        const char* decision;
        int sender;
        bool valid;
    } cases[] = {
        {"GER", "SOV", "", PLAYER, true},
        {"GER", "SOV", "", STRANGER, false},
        {"GER", "SOV", "", HOST, false},
        {"ENG", "SOV", "", HOST, true},
        {"ENG", "SOV", "", PLAYER, false},
        {"ENG", "---", "", HOST, false},
        {"ENG", "SOV", "no_such_decision", HOST, false},
    };
    for (const auto& c : cases)
    {
        const CAIWarTargetCommand command(Tag(c.country), Tag(c.target), 1.0f, c.decision, false, false);
        EXPECT_EQ(Send(command, c.sender), c.valid) << c.country << " " << c.target << " " << c.sender;
    }
    CAIStrategy& strategy = Strategy("ENG");
    ASSERT_EQ(strategy.GetWarTargets().size(), 1u);
    // Rescored, then cancelled.
    EXPECT_TRUE(Send(CAIWarTargetCommand(Tag("ENG"), Tag("SOV"), 4.25f, "", true, false), HOST));
    EXPECT_FLOAT_EQ(strategy.GetWarScoreWith(Tag("SOV").GetIndex()), 4.25f);
    EXPECT_FALSE(strategy.GetWarTarget(Tag("SOV").GetIndex())->m_Limited);
    EXPECT_TRUE(Send(CAIWarTargetCommand(Tag("ENG"), Tag("SOV"), 0.0f, "", false, true), HOST));
    EXPECT_TRUE(strategy.GetWarTargets().empty());
    // The score travels to the thousandth in both forms.
    const CAIWarTargetCommand fine(Tag("ENG"), Tag("SOV"), 0.7f, "", false, false);
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const auto read = ReadCommandBytes(WriteCommandBytes(fine, form), form, "peer");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(static_cast<const CAIWarTargetCommand&>(*read).GetScore(), fine.GetScore()) << form;
    }
}
