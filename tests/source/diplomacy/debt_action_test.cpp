// Asking for and withdrawing the permission to run debts: who may deal with
// whom, both influence costs, the answers and who is told.

#include "diplomacy/debt_action.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "persistence/keywords.h"
#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

// Both costs are raw fixed-point values in thousandths: 1500 is one and a half points, and the
// tooltips cut it to "1". The two values differ so that a test can tell which one was charged or
// named.
constexpr int DEBT_ALLOW_COST = 1500;
constexpr int DEBT_REVOKE_COST = 2500;

class DebtActionTest : public CWarActionTest
{
protected:
    // Adds the debt texts to the fixture's own table, since the expected tooltips are built from
    // both.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        std::vector<SLocalisationRow> texts = CWarActionTest::GetTexts();
        const std::vector<SLocalisationRow> more = {
            {"ALLOWDEBTDESC", "ask for credit"},
            {"REVOKEDEBTDESC", "withdraw credit"},
            {"ALLOWDEBTNEWDESC", "credit from $NAME$ over $YEAR$ years for $COST$"},
            {"REVOKEDEBTNEWDESC", "no credit for $NAME$ for $COST$"},
            {"NO_FACTION", "no faction"},
            {"allies", "the Allies"},
        };
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    }
    void SetUp() override
    {
        // The base set-up has to run first, because the defines below are laid over the state it
        // prepares.
        CWarActionTest::SetUp();
        SetDiplomacyDefine(EDiplomacyDefine::ALLOW_DEBT_INFLUENCE_COST, DEBT_ALLOW_COST);
        SetDiplomacyDefine(EDiplomacyDefine::REVOKE_DEBT_INFLUENCE_COST, DEBT_REVOKE_COST);
        // Raw value again: 5000 appears as "5 years" in the description.
        SetDiplomacyDefine(EDiplomacyDefine::YEARS_TO_REPAY_DEBT, 5000);
        m_Shell.m_Logged.clear();
    }
    // Builds the action without running it. The flag becomes the action's value: true asks the
    // recipient for permission, false withdraws the permission the actor gave the recipient.
    static CDebtAction Form(const char* actor, const char* recipient, bool allow = true)
    {
        CDebtAction action(Tag(actor), Tag(recipient));
        action.SetValue(allow);
        return action;
    }
    static bool RunForm(const char* actor, const char* recipient, bool allow = true)
    {
        CDebtAction action = Form(actor, recipient, allow);
        return Run(action);
    }
    // The permission has a direction and is read from the debtor's side. GER asking ENG sets
    // Allows("GER", "ENG"), and ENG revoking towards GER clears that same entry.
    static bool Allows(const char* debtor, const char* creditor) { return Status(debtor, creditor).AllowDebts(); }
    // Sets an absolute raw amount through a relative change: going from 10000 to 2499 applies
    // -7501.
    static void SetInfluence(const char* tag, int raw)
    {
        Country(tag).ChangeDiplomaticInfluence(CFixedPoint::FromRaw(raw) - Influence(tag));
    }
};
} // namespace

TEST_F(DebtActionTest, AnAllowProposalCostsAtOnceAndGrantsOnAcceptance)
{
    // The answer is logged for the local player, so GER, the asking side, has to be local for the
    // messages below.
    State().SetLocalTag(Tag("GER"));
    EXPECT_TRUE(Form("GER", "ENG").IsOffer());
    EXPECT_FALSE(Form("GER", "ENG", false).IsOffer());
    EXPECT_EQ(Form("GER", "ENG").CanDo(), "ask for credit");

    ASSERT_TRUE(RunForm("GER", "ENG"));
    EXPECT_EQ(Influence("GER").GetRaw(), 10000 - DEBT_ALLOW_COST);
    EXPECT_FALSE(Allows("GER", "ENG"));
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::DECLINE));
    // A declined proposal keeps its cost.
    EXPECT_EQ(Influence("GER").GetRaw(), 10000 - DEBT_ALLOW_COST);
    EXPECT_FALSE(Allows("GER", "ENG"));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"DEBTALLOWDECLINE"}));

    AdvanceHours(200);
    // Drops the decline entry, as the check after the acceptance compares the whole log.
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(RunForm("GER", "ENG"));
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(Allows("GER", "ENG"));
    // Acceptance grants one direction: ENG may not run debts with GER.
    EXPECT_FALSE(Allows("ENG", "GER"));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"DEBTALLOWACCEPT"}));

    // Asking again while allowed is not selectable.
    AdvanceHours(200);
    EXPECT_FALSE(Form("GER", "ENG").IsSelectable());
}

TEST_F(DebtActionTest, ARevocationTakesEffectAtOnceAndTellsTheDebtor)
{
    // Set directly, without a proposal: GER is the debtor and ENG the creditor, so no influence
    // has been spent before the revocation.
    Status("GER", "ENG").SetAllowDebts(true);
    // Only a permission the actor gave can be withdrawn.
    EXPECT_FALSE(Form("SOV", "GER", false).IsSelectable());
    // GER holds this permission but did not give it, so it has nothing to withdraw.
    EXPECT_FALSE(Form("GER", "ENG", false).IsSelectable());
    EXPECT_TRUE(Form("ENG", "GER", false).IsSelectable());
    EXPECT_EQ(Form("ENG", "GER", false).CanDo(), "withdraw credit");

    State().SetLocalTag(Tag("GER"));
    ASSERT_TRUE(RunForm("ENG", "GER", false));
    EXPECT_FALSE(Allows("GER", "ENG"));
    EXPECT_EQ(Influence("ENG").GetRaw(), 10000 - DEBT_REVOKE_COST);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"DEBTREVOKE"}));
    // No offer waits on the debtor.
    for (const auto& pending : Country("GER").GetIncomingProposals())
        EXPECT_FALSE(pending->IsOpenOffer());

    // The actor's own player hears nothing of its revocation.
    Status("GER", "ENG").SetAllowDebts(true);
    AdvanceHours(200);
    State().SetLocalTag(Tag("ENG"));
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(RunForm("ENG", "GER", false));
    EXPECT_TRUE(Logged().empty());
}

TEST_F(DebtActionTest, PuppetsDealOnlyWithTheirOverlord)
{
    // ENG becomes the overlord and FRA its puppet.
    MakePuppet("ENG", "FRA");
    const struct
    {
        const char* m_Actor;
        const char* m_Recipient;
        bool m_Selectable;
    } cases[] = {
        {"ENG", "FRA", true},  // the overlord with its puppet
        {"GER", "FRA", false}, // another country's puppet
        {"FRA", "ENG", false}, // a puppet asks
        {"FRA", "GER", false},
        {"GER", "ITA", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Form(c.m_Actor, c.m_Recipient).IsSelectable(), c.m_Selectable) << c.m_Actor << c.m_Recipient;
}

// Either form needs the dearer of the two costs in hand, although asking charges the cheaper one.
// With 2500 both can be selected; with 2499 neither can, and 1500 is too little even for asking.
TEST_F(DebtActionTest, BothCostsAndWarBlockBothForms)
{
    // ENG is GER's debtor, so GER has a permission to withdraw. The opposite direction stays
    // unset, so GER can also ask ENG, and influence alone decides the cases below.
    Status("ENG", "GER").SetAllowDebts(true);
    const struct
    {
        int m_Influence;
        bool m_Selectable;
    } cases[] = {{DEBT_REVOKE_COST, true}, {DEBT_REVOKE_COST - 1, false}, {DEBT_ALLOW_COST, false}, {DEBT_ALLOW_COST - 1, false}};
    for (const auto& c : cases)
    {
        SetInfluence("GER", c.m_Influence);
        EXPECT_EQ(Form("GER", "ENG").IsSelectable(), c.m_Selectable) << c.m_Influence;
        EXPECT_EQ(Form("GER", "ENG", false).IsSelectable(), c.m_Selectable) << c.m_Influence;
    }
    SetInfluence("GER", DEBT_ALLOW_COST - 1);
    // Each tooltip names its own form's cost in whole points: 1500 gives "1" and 2500 gives "2".
    EXPECT_EQ(Form("GER", "SOV").CanDo(), "needs 1");
    EXPECT_EQ(Form("GER", "ENG", false).CanDo(), "needs 2");

    // Refills the influence so that a shortage cannot explain the refusal. The declaration costs
    // 1000, which leaves 9000, well above the 2500 needed.
    SetInfluence("GER", 10000);
    ASSERT_TRUE(Declare("GER", "SOV"));
    EXPECT_FALSE(Form("GER", "SOV").IsSelectable());
    EXPECT_EQ(Form("GER", "SOV").CanDo(), "at war");
    EXPECT_EQ(Form("GER", "GER").CanDo(), "not yourself");

    // A government in exile takes no part.
    Country("ITA").SetGovernmentInExileFlag(true);
    EXPECT_FALSE(Form("GER", "ITA").IsValid());
    EXPECT_FALSE(Form("ITA", "GER").IsValid());
    EXPECT_FALSE(Form("GER", "ITA").IsSelectable());
}

TEST_F(DebtActionTest, TheDescriptionsNameTheFactionTheYearsAndTheCost)
{
    // The asking form puts the recipient's faction in $NAME$, while the withdrawing form puts the
    // country there. ENG gets a faction and SOV stays without one to cover both texts.
    Join("ENG", "allies");
    EXPECT_EQ(Form("GER", "ENG").GetDescription(), "credit from the Allies over 5 years for 1");
    EXPECT_EQ(Form("GER", "SOV").GetDescription(), "credit from no faction over 5 years for 1");
    EXPECT_EQ(Form("ENG", "GER", false).GetDescription(), "no credit for GER for 2");
    EXPECT_EQ(CreateDiplomaticAction(TOKEN_debtaction_action)->GetActionType(), TOKEN_debtaction_action);
}

// The diplomacy screen's rules bind a human's commands; the computer's and
// a command the screen would allow pass.
TEST_F(DebtActionTest, AHumansCommandPassesTheScreensTest)
{
    // Checks the command without executing it, so no case spends influence or changes a permission
    // for the next.
    const auto Valid = [](const char* actor, const char* recipient, bool allow) {
        CDebtAction action = Form(actor, recipient, allow);
        std::unique_ptr<CDiplomaticActionCommand> command = action.MakeCommand();
        command->SetSender(CCommand::HOST_MACHINE_ID);
        return command->IsValid();
    };
    MakePuppet("ENG", "FRA");
    SetInfluence("ITA", 0);
    // ITA is GER's debtor. This makes a further request from ITA to GER a repeat and gives GER
    // something to withdraw.
    Status("ITA", "GER").SetAllowDebts(true);
    // The computer's proposals go through whatever the screen says.
    EXPECT_TRUE(Valid("ITA", "GER", true));
    EXPECT_TRUE(Valid("FRA", "GER", true));
    // From here the same kinds of command are judged by the screen's rules, as their actors are
    // now played by humans.
    for (const char* human : {"ITA", "FRA", "GER"})
        State().SetController(Tag(human).GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    EXPECT_FALSE(Valid("ITA", "SOV", true)); // too little influence
    EXPECT_FALSE(Valid("FRA", "GER", true)); // a puppet asks
    EXPECT_FALSE(Valid("GER", "FRA", true)); // another's puppet
    // With influence restored, the next refusal comes from the standing permission; the same
    // request to SOV passes.
    SetInfluence("ITA", 10000);
    EXPECT_FALSE(Valid("ITA", "GER", true)); // asked twice
    EXPECT_TRUE(Valid("ITA", "SOV", true));
    EXPECT_TRUE(Valid("GER", "ITA", false)); // GER withdraws what it gave ITA
    // ITA is the debtor here and gave GER no permission, so it cannot withdraw one.
    EXPECT_FALSE(Valid("ITA", "GER", false));
}
