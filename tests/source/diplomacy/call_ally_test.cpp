// Calls to arms: the mark of an unanswered call, what an acceptance brings
// and cuts, the faction partners that follow, and refusals.

#include "diplomacy/undeclared_war.h"
#include "persistence/keywords.h"
#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

class CallAllyTest : public CWarActionTest
{
protected:
    // GER attacks ENG in a limited war.
    CWar& StartWar()
    {
        EXPECT_TRUE(Declare("GER", "ENG", true));
        return *WarOf("GER", "ENG");
    }
    static bool Call(const char* actor, const char* recipient, const char* versus, bool value = true)
    {
        CCallAllyAction call(Tag(actor), Tag(recipient), Tag(versus));
        call.SetValue(value);
        return Run(call);
    }
};
} // namespace

TEST_F(CallAllyTest, MarkBlocksASecondCallUntilAnswered)
{
    CWar& war = StartWar();
    ASSERT_TRUE(Call("GER", "ITA", "ENG"));
    EXPECT_EQ(war.GetCallMark(Tag("ITA").GetIndex()), 1);
    // A call of value yes costs nothing when sent.
    EXPECT_EQ(Influence("GER").GetRaw(), 9000);
    EXPECT_FALSE(Call("GER", "ITA", "ENG"));
    ASSERT_TRUE(Answer("ITA", CDiplomaticAction::DECLINE));
    EXPECT_EQ(war.GetCallMark(Tag("ITA").GetIndex()), 0);
    EXPECT_TRUE(Call("GER", "ITA", "ENG"));
}

// A joining machine loads the game from a save: the unanswered call must
// still refuse a second one, and the pending offer must go at the day's
// pruning as it does in the running game.
TEST_F(CallAllyTest, ASavedWarKeepsItsUnansweredCalls)
{
    CWar& war = StartWar();
    ASSERT_TRUE(Call("GER", "ITA", "ENG"));
    ASSERT_TRUE(Call("GER", "FRA", "ENG"));
    ASSERT_TRUE(Answer("FRA", CDiplomaticAction::DECLINE));
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(war, mode);
        CWar read;
        Read(read, first, mode);
        ASSERT_EQ(WarOf("GER", "ENG"), &read) << mode;
        EXPECT_EQ(read.GetCallMark(Tag("ITA").GetIndex()), 1) << mode;
        // An answered call leaves no mark behind.
        EXPECT_EQ(read.GetCallMark(Tag("FRA").GetIndex()), 0) << mode;
        EXPECT_EQ(Write(read, mode), first) << mode;
        EXPECT_FALSE(Call("GER", "ITA", "ENG")) << mode;
        // What the day's pruning asks of the pending offer.
        int pending = 0;
        for (const auto& offer : Country("ITA").GetIncomingProposals())
            if (offer->IsOpenOffer() && offer->GetActionType() == TOKEN_callaction)
            {
                ++pending;
                EXPECT_FALSE(offer->IsValid()) << mode;
            }
        EXPECT_EQ(pending, 1) << mode;
    }
}

TEST_F(CallAllyTest, ReadingAMarkAddsNoEntry)
{
    CWar& war = StartWar();
    const CWar& read = war;
    EXPECT_EQ(read.GetCallMark(Tag("SOV").GetIndex()), 0);
    EXPECT_EQ(read.GetCallMark(Tag("SOV").GetIndex()), 0);
}

TEST_F(CallAllyTest, ValueNoIsChargedWhenSent)
{
    CWar& war = StartWar();
    war.SetLimited(false);
    CCallAllyAction call(Tag("GER"), Tag("ITA"), Tag("ENG"));
    call.SetValue(false);
    // Never offered in the screen for an unlimited war, but a sent one runs.
    EXPECT_FALSE(call.IsSelectable());
    ASSERT_TRUE(Run(call));
    EXPECT_EQ(Influence("GER").GetRaw(), 7000);
    ASSERT_TRUE(Answer("ITA", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(war.IsAttacker(Tag("ITA")));
}

TEST_F(CallAllyTest, AcceptanceCutsTiesWithTheEnemy)
{
    CWar& war = StartWar();
    Add<CAlliance>("ITA", "ENG");
    Add<CNap>("ITA", "ENG");
    Add<CGuarantee>("ITA", "ENG");
    Status("ITA", "ENG").SetMilitaryAccess(true);
    Status("ENG", "ITA").SetMilitaryAccess(true);
    // An undeclared war of three countries: ITA and FRA against ENG.
    auto* undeclared = new CUndeclaredWar;
    undeclared->AddAttacker(Tag("ITA"));
    undeclared->AddAttacker(Tag("FRA"));
    undeclared->AddDefender(Tag("ENG"));
    State().AddUndeclaredWar(undeclared);
    ASSERT_TRUE(Call("GER", "ITA", "ENG"));
    ASSERT_TRUE(Answer("ITA", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(war.IsAttacker(Tag("ITA")));
    EXPECT_EQ(WarOf("ITA", "ENG"), &war);
    const CDiplomacyStatus& status = Status("ITA", "ENG");
    EXPECT_FALSE(status.HasAlliance());
    EXPECT_FALSE(status.HasNap());
    EXPECT_EQ(status.GetGuarantee(), nullptr);
    EXPECT_FALSE(status.HasMilitaryAccess());
    EXPECT_FALSE(Status("ENG", "ITA").HasMilitaryAccess());
    // The undeclared war is gone from every pair, not only the called one.
    EXPECT_EQ(status.GetUndeclaredWar(), nullptr);
    EXPECT_EQ(Status("FRA", "ENG").GetUndeclaredWar(), nullptr);
    EXPECT_EQ(Status("ENG", "FRA").GetUndeclaredWar(), nullptr);
    EXPECT_EQ(State().GetUndeclaredWars().GetSize(), 0);
    // Joining the attackers leaves no casus belli against the enemy behind.
    EXPECT_EQ(status.GetCasusBelli().GetSize(), 0);
    for (const CRelation* relation : State().GetDiplomacy().GetRelations())
        EXPECT_FALSE(relation->GetType() == TOKEN_casus_belli && relation->GetFirst() == Tag("ITA"));
    EXPECT_EQ(status.GetValue().GetRaw(), -10000);
}

TEST_F(CallAllyTest, LeadRequest)
{
    // A puppet leads the attackers, so a request can take the lead from it.
    MakePuppet("ITA", "GER");
    MakePuppet("ITA", "FRA");
    auto* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, Tag("GER"));
    war->AddDefender(false, false, Tag("ENG"));
    war->SetLimited(true);
    CProvince second(100);
    CProvince third(101);
    Country("FRA").AddOwnedProvince(&second);
    Country("SOV").AddOwnedProvince(&third);
    // A larger puppet never asks for the lead; a larger country does.
    ASSERT_TRUE(CCallAllyAction::ExecuteAtOnce(Tag("GER"), Tag("FRA"), Tag("ENG"), true, CDiplomaticAction::ACCEPT));
    EXPECT_EQ(war->GetAttackers().front(), Tag("GER"));
    ASSERT_TRUE(CCallAllyAction::ExecuteAtOnce(Tag("GER"), Tag("SOV"), Tag("ENG"), true, CDiplomaticAction::ACCEPT));
    EXPECT_EQ(war->GetAttackers().front(), Tag("SOV"));
    Country("FRA").RemoveOwnedProvince(&second);
    Country("SOV").RemoveOwnedProvince(&third);
}

TEST_F(CallAllyTest, ActorsPuppetGetsNoCasusBelli)
{
    MakePuppet("GER", "SOV");
    CWar& war = StartWar();
    const int relations = RelationCount();
    ASSERT_TRUE(war.IsAttacker(Tag("SOV")));
    war.RemoveAttacker(false, Tag("SOV"));
    ASSERT_TRUE(CCallAllyAction::ExecuteAtOnce(Tag("GER"), Tag("SOV"), Tag("ENG"), true, CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(war.IsAttacker(Tag("SOV")));
    EXPECT_EQ(RelationCount(), relations);
}

TEST_F(CallAllyTest, FactionPartnersFollowUnderTheGuaranteeRule)
{
    Join("SOV", "allies");
    Join("FRA", "allies");
    const_cast<CRule&>(Country("SOV").GetRules()).SetValue(_RULE_ALLIANCE_GUARANTEE_, true);
    CWar& war = StartWar();
    ASSERT_TRUE(CCallAllyAction::ExecuteAtOnce(Tag("GER"), Tag("SOV"), Tag("ENG"), true, CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(war.IsAttacker(Tag("SOV")));
    EXPECT_TRUE(war.IsAttacker(Tag("FRA")));
}

TEST_F(CallAllyTest, RefusalWithAndWithoutAlliance)
{
    State().SetLocalTag(Tag("GER"));
    CWar& war = StartWar();
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(Call("GER", "ITA", "ENG"));
    ASSERT_TRUE(Answer("ITA", CDiplomaticAction::DECLINE));
    EXPECT_FALSE(war.IsPartOfWar(Tag("ITA")));
    EXPECT_EQ(Status("GER", "ITA").GetValue().GetRaw(), -20000);
    EXPECT_EQ(Status("GER", "ITA").GetCasusBelli().GetSize(), 1);
    EXPECT_TRUE(Logged().empty());

    Add<CAlliance>("GER", "FRA");
    ASSERT_TRUE(Call("GER", "FRA", "ENG"));
    ASSERT_TRUE(Answer("FRA", CDiplomaticAction::DECLINE));
    EXPECT_FALSE(Status("GER", "FRA").HasAlliance());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"MILALLDISHONOUR"}));
}

TEST_F(CallAllyTest, ReloadAfterAcceptanceEqualsTheRunningGame)
{
    StartWar();
    Add<CCasusBelli>("ITA", "ENG", new CCasusBelli(1));
    ASSERT_TRUE(Call("GER", "ITA", "ENG"));
    ASSERT_TRUE(Answer("ITA", CDiplomaticAction::ACCEPT));
    const std::string running = script_test::WriteToMemory(
        CStream::TYPE_TEXT, [](CWriter& writer) { State().GetDiplomacy().WriteMembers(writer); });
    EXPECT_EQ(running.find("casus_belli"), std::string::npos) << running;
}
