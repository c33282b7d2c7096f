// Declarations of war: the war they start or join, the countries they bring
// in, their tooltips and the goals a sender may hand in.

#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "persistence/keywords.h"
#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

class DeclareWarTest : public CWarActionTest
{
};
} // namespace

TEST_F(DeclareWarTest, NewWarWithItsGoalCostAndRelation)
{
    ASSERT_TRUE(Declare("GER", "ENG"));
    CWar* war = WarOf("GER", "ENG");
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(WarOf("ENG", "GER"), war);
    EXPECT_EQ(Letters(war->GetAttackers()), (std::vector<std::string>{"GER"}));
    EXPECT_EQ(Letters(war->GetDefenders()), (std::vector<std::string>{"ENG"}));
    EXPECT_FALSE(war->IsLimited());
    EXPECT_FALSE(war->GetName().empty());
    ASSERT_EQ(war->GetWarGoals(Tag("GER")).size(), 1u);
    EXPECT_EQ(war->GetWarGoals(Tag("GER")).front().GetCBTypeTag(), "always_ok");
    EXPECT_EQ(Influence("GER").GetRaw(), 9000);
    EXPECT_EQ(Status("GER", "ENG").GetValue().GetRaw(), -10000);
    EXPECT_EQ(Status("ENG", "GER").GetValue().GetRaw(), -10000);
    // At war now: a second declaration is not valid.
    EXPECT_FALSE(Declare("GER", "ENG"));
}

TEST_F(DeclareWarTest, LimitedWarAndUsedCasusBelli)
{
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    Add<CCasusBelli>("GER", "ENG", new CCasusBelli(types.GetByName("always_ok").GetIndex()));
    Add<CCasusBelli>("GER", "ENG", new CCasusBelli(types.GetByName("conquer").GetIndex()));
    const int relations = RelationCount();
    ASSERT_TRUE(Declare("GER", "ENG", true, "conquer"));
    EXPECT_TRUE(WarOf("GER", "ENG")->IsLimited());
    // The conquest's casus belli is used up, the other stays.
    EXPECT_EQ(RelationCount(), relations - 1);
    ASSERT_EQ(Status("GER", "ENG").GetCasusBelli().GetSize(), 1);
}

TEST_F(DeclareWarTest, FactionlessTargetJoinsTheFactionWar)
{
    Join("GER", "axis");
    Join("ITA", "axis");
    Join("SOV", "allies");
    ASSERT_TRUE(Declare("SOV", "GER"));
    CWar* war = WarOf("GER", "SOV");
    ASSERT_NE(war, nullptr);
    const int wars = State().GetActiveWars().GetSize();
    const std::string name = war->GetName();
    // GER defends in the faction war: FRA, without a faction, enters it as
    // an attacker and joins the allies.
    ASSERT_TRUE(Declare("GER", "FRA"));
    EXPECT_EQ(WarOf("GER", "FRA"), war);
    EXPECT_EQ(State().GetActiveWars().GetSize(), wars);
    EXPECT_EQ(war->GetName(), name);
    EXPECT_TRUE(war->IsAttacker(Tag("FRA")));
    EXPECT_EQ(&Country("FRA").GetFaction(), &Faction("allies"));
    // ITA, GER's faction partner, fights FRA too.
    EXPECT_TRUE(war->IsDefender(Tag("ITA")));
}

TEST_F(DeclareWarTest, PuppetsAndFactionsTakeTheirSides)
{
    MakePuppet("GER", "ITA");
    MakePuppet("ENG", "FRA");
    Join("ENG", "allies");
    Join("SOV", "allies");
    ASSERT_TRUE(Declare("GER", "ENG"));
    CWar* war = WarOf("GER", "ENG");
    ASSERT_NE(war, nullptr);
    EXPECT_TRUE(war->IsAttacker(Tag("ITA")));
    EXPECT_TRUE(war->IsDefender(Tag("FRA")));
    EXPECT_TRUE(war->IsDefender(Tag("SOV")));
}

TEST_F(DeclareWarTest, LimitedWarCallsOnlyTheDefendersFriends)
{
    Add<CAlliance>("GER", "ITA");
    Add<CAlliance>("ENG", "FRA");
    Join("GER", "axis");
    Join("SOV", "axis");
    ASSERT_TRUE(Declare("GER", "ENG", true));
    CWar* war = WarOf("GER", "ENG");
    ASSERT_NE(war, nullptr);
    // No faction partner and no ally of the actor is called into a limited war.
    EXPECT_FALSE(war->IsPartOfWar(Tag("SOV")));
    EXPECT_EQ(war->GetCallMark(Tag("ITA").GetIndex()), 0);
    // The defender's ally is called, asked for its answer (value = limited).
    EXPECT_EQ(war->GetCallMark(Tag("FRA").GetIndex()), 1);
    bool asked = false;
    for (const auto& pending : Country("FRA").GetIncomingProposals())
        asked = asked || (pending->GetActionType() == TOKEN_callaction && pending->GetValue());
    EXPECT_TRUE(asked);
}

TEST_F(DeclareWarTest, GuarantorsAreCalledUnlessByTheFactionRule)
{
    CGuarantee* guarantee = Add<CGuarantee>("FRA", "ENG");
    Add<CGuarantee>("SOV", "ENG", new CGuarantee(true));
    ASSERT_TRUE(Declare("GER", "ENG"));
    CWar* war = WarOf("GER", "ENG");
    ASSERT_NE(war, nullptr);
    EXPECT_TRUE(war->IsDefender(Tag("FRA")));
    EXPECT_FALSE(war->IsPartOfWar(Tag("SOV")));
    // Joining the war ended FRA's bond with the aggressor, not its guarantee of ENG.
    EXPECT_EQ(Status("ENG", "FRA").GetGuarantee(), guarantee);
}

TEST_F(DeclareWarTest, TreatiesOfThePairEndForGood)
{
    Add<CNap>("GER", "ENG")->SetStartDate(COrvDate("1930.1.1.0"));
    Add<CGuarantee>("GER", "ENG");
    Status("GER", "ENG").SetMilitaryAccess(true);
    Status("ENG", "GER").SetAllowDebts(true);
    ASSERT_TRUE(Country("GER").CanBreakNAPWith(Tag("ENG")));
    ASSERT_TRUE(Declare("GER", "ENG"));
    EXPECT_FALSE(Status("GER", "ENG").HasNap());
    EXPECT_EQ(Status("GER", "ENG").GetGuarantee(), nullptr);
    EXPECT_FALSE(Status("GER", "ENG").HasMilitaryAccess());
    EXPECT_FALSE(Status("ENG", "GER").AllowDebts());
    // Nothing of them stays in the diplomacy to come back on a reload.
    for (const CRelation* relation : State().GetDiplomacy().GetRelations())
        EXPECT_TRUE(relation->GetType() != TOKEN_nap && relation->GetType() != TOKEN_guarantee);
}

TEST_F(DeclareWarTest, StandingRulesBindEverySender)
{
    MakePuppet("SOV", "ITA");
    Status("GER", "FRA").SetLastWar(State().GetDate());
    Add<CNap>("GER", "ENG");
    const struct
    {
        const char* m_Actor;
        const char* m_Recipient;
        bool m_Allowed;
    } cases[] = {
        {"GER", "FRA", false}, // truce
        {"GER", "ENG", false}, // the pact is young
        {"GER", "ITA", false}, // a puppet while not at war with its overlord
        {"ITA", "GER", false}, // a puppet on another than its overlord
        {"SOV", "ITA", false}, // on one's own puppet
        {"ITA", "SOV", true},  // a puppet on its overlord
    };
    for (const auto& c : cases)
    {
        CDeclareWarAction action(Tag(c.m_Actor), Tag(c.m_Recipient));
        action.SetWarGoal(Goal("always_ok", c.m_Actor, c.m_Recipient));
        EXPECT_EQ(action.KeepsStandingRules(), c.m_Allowed) << c.m_Actor << " on " << c.m_Recipient;
    }
}

TEST_F(DeclareWarTest, ForgedGoalsAreRefused)
{
    State().SetController(Tag("GER").GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    const struct
    {
        const char* m_Name;
        CWarGoal m_Goal;
        bool m_Allowed;
    } cases[] = {
        {"usable", Goal("always_ok", "GER", "ENG"), true},
        {"another actor", Goal("always_ok", "FRA", "ENG"), false},
        {"another receiver", Goal("always_ok", "GER", "FRA"), false},
        {"type not held", Goal("conquer", "GER", "ENG"), false},
        {"type not valid", Goal("never_ok", "GER", "ENG"), false},
        {"third country missing", Goal("pick_country", "GER", "ENG"), false},
    };
    for (const auto& c : cases)
    {
        CDeclareWarAction action(Tag("GER"), Tag("ENG"));
        action.SetWarGoal(c.m_Goal);
        EXPECT_EQ(action.MakeCommand()->IsValidAtOnce(), c.m_Allowed) << c.m_Name;
    }
    // The computer opponent declares on the goal's validity alone.
    State().SetController(Tag("GER").GetIndex(), CGameState::CONTROLLER_AI);
    CDeclareWarAction action(Tag("GER"), Tag("ENG"));
    action.SetWarGoal(Goal("conquer", "GER", "ENG"));
    EXPECT_TRUE(action.MakeCommand()->IsValidAtOnce());
}

TEST_F(DeclareWarTest, Tooltips)
{
    CDeclareWarAction onFrance(Tag("GER"), Tag("FRA"));
    Status("GER", "FRA").SetLastWar(State().GetDate());
    EXPECT_EQ(onFrance.CanDo(), "truce with \xA7YFRA\xA7W");
    onFrance.SetValue(false);
    EXPECT_EQ(onFrance.CanDo(), "truce with \xA7YFRA\xA7W\nlimited");

    // A breakable pact: the button is enabled, the tooltip names the pact only.
    CNap* pact = Add<CNap>("GER", "ENG");
    pact->SetStartDate(COrvDate("1930.1.1.0"));
    Status("GER", "ENG").SetMilitaryAccess(true);
    CDeclareWarAction onEngland(Tag("GER"), Tag("ENG"));
    Country("GER").ChangeNeutrality(-Country("GER").GetNeutrality(), false);
    EXPECT_EQ(onEngland.CanDo(), "breaks the pact");
    EXPECT_TRUE(onEngland.IsSelectable());
    pact->SetStartDate(State().GetDate());
    EXPECT_EQ(onEngland.CanDo().rfind("pact until ", 0), 0u);
    EXPECT_FALSE(onEngland.IsSelectable());

    // The insult depends on the actor's index alone.
    for (const char* actor : {"GER", "ENG", "SOV", "FRA", "ITA"})
    {
        CDeclareWarAction action(Tag(actor), Tag("GER"));
        EXPECT_EQ(action.GetBadWord(), "bad" + std::to_string(Tag(actor).GetIndex() % 4 + 1)) << actor;
    }
}

TEST_F(DeclareWarTest, MessagesByViewpoint)
{
    State().SetLocalTag(Tag("ENG"));
    ASSERT_TRUE(Declare("GER", "ENG"));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"DECLWAR"}));
}

TEST_F(DeclareWarTest, CommandsRoundTripTextAndBinary)
{
    for (const bool limited : {false, true})
        for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            CDeclareWarAction action(Tag("GER"), Tag("ENG"));
            action.SetValue(!limited);
            action.SetWarGoal(Goal("pick_country", "GER", "ENG"));
            CWarGoal goal = action.GetWarGoal();
            goal.SetCountry(Tag("FRA"));
            action.SetWarGoal(goal);
            std::unique_ptr<CDiplomaticActionCommand> command = action.MakeCommand();
            const std::string bytes =
                script_test::WriteToMemory(mode, [&command](CWriter& writer) { command->WriteMembers(writer); });
            std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes)
                                                                           : script_test::MakeTextReader(bytes);
            CDiplomaticActionCommand received;
            received.Read(*reader);
            ASSERT_NE(received.GetAction(), nullptr);
            EXPECT_EQ(received.GetAction()->ToText(), action.ToText()) << limited << " " << mode;
            const auto* read = dynamic_cast<const CDeclareWarAction*>(received.GetAction());
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(read->GetWarGoal() == action.GetWarGoal());
        }
}
