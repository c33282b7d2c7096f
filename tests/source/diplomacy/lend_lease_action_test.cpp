// Requesting, offering and ending lend-lease: the delivery test behind the
// buttons, what each answer starts or ends, the cost and the messages.

#include "diplomacy/diplomatic_action_registry.h"
#include "diplomacy/lend_lease_action.h"
#include "persistence/keywords.h"
#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

// Drives lend-lease requests and offers between a few countries and checks three things: whether
// the button is open and with what text, what an answer starts, and what the stop form ends. SetUp
// builds one shared situation, with ENG at war with FRA and bordering GER, and the cases bend it
// through neutrality, neighbours and influence. A case builds an action with Form to read its
// texts, or sends it with RunForm and replies with Answer. The results are then read from the
// countries and from the shell's message log, which shows what the local country is told, so the
// local tag has to be set before the step whose message is checked.
class LendLeaseActionTest : public CWarActionTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // The base rows stay in front, since cases here also expect texts that come from them,
        // such as "at war".
        std::vector<SLocalisationRow> texts = CWarActionTest::GetTexts();
        const std::vector<SLocalisationRow> more = {
            {"LEND_LEASE_DESC", "ask for lend-lease"},
            {"LEND_LEASE_CANCEL_DESC", "stop receiving"},
            {"OFFERLL_DESCRIPTION", "offer lend-lease"},
            {"STOPLL_DESCRIPTION", "stop giving"},
            {"ACT_LENDLEASE_NEUTRALITY", "they neutral $VAL$ over $LIMIT$"},
            {"ACT_LENDLEASE_OUR_NEUTRALITY", "we neutral $VAL$ over $LIMIT$"},
            {"ACT_LENDLEASE_ONLY_AT_WAR", "only at war"},
            {"ACT_LENDLEASE_THEM_ONLY_AT_WAR", "they only at war"},
            {"LEND_LEASE_ALLOWED_NEIGHBOUR", "across the border"},
            {"LEND_LEASE_NOT_ALLOWED", "cannot reach"},
        };
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    }
    void SetUp() override
    {
        // The base set-up comes first because the lines below change defines and countries that it
        // prepares.
        CWarActionTest::SetUp();
        // Raw values are thousandths: 60000 is a neutrality of 60, and the 1500 below is a cost of
        // 1.5 influence.
        SetDiplomacyDefine(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT, 60000);
        SetDiplomacyDefine(EDiplomacyDefine::ALLOW_DEBT_INFLUENCE_COST, 1500);
        // ENG fights FRA and borders GER, its giver in most cases.
        EXPECT_TRUE(Declare("ENG", "FRA"));
        AdvanceHours(200);
        // Adding the difference to 10000 sets ENG's influence to exactly 10 whatever the
        // declaration and the 200 hours did to it, so later cases can expect exact amounts. It has
        // to come after the wait.
        Country("ENG").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(10000) - Influence("ENG"));
        Country("ENG").SetNeighbour(Tag("GER").GetIndex(), true, true);
        // The declaration and the days after it may have logged messages; the cases compare the
        // whole log, so it starts empty.
        m_Shell.m_Logged.clear();
    }
    template <class T>
    static T Form(const char* actor, const char* recipient, bool value = true)
    {
        // A value of true asks for or offers lend-lease, false is the form that ends it. The actor
        // comes first in both classes, so a request names the receiver first and an offer the
        // giver.
        T action(Tag(actor), Tag(recipient));
        action.SetValue(value);
        return action;
    }
    template <class T>
    static bool RunForm(const char* actor, const char* recipient, bool value = true)
    {
        T action = Form<T>(actor, recipient, value);
        return Run(action);
    }
    static bool Gives(const char* giver, const char* receiver)
    {
        return Country(giver).IsGivingLendLeaseToTarget(Tag(receiver));
    }
    static void SetNeutrality(const char* tag, int raw) { Country(tag).SetNeutrality(CFixedPoint::FromRaw(raw)); }
};
} // namespace

TEST_F(LendLeaseActionTest, TheDeliveryTestBehindBothForms)
{
    using Request = CRequestLendLeaseAction;
    using Offer = COfferLendLeaseAction;
    // The limit itself still passes: 60000 is accepted, and 60001, one thousandth more, is
    // refused.
    SetNeutrality("GER", 60000);
    EXPECT_TRUE(Form<Request>("ENG", "GER").IsSelectable());
    EXPECT_EQ(Form<Request>("ENG", "GER").CanDo(), "ask for lend-lease\nacross the border");
    EXPECT_TRUE(Form<Offer>("GER", "ENG").IsSelectable());
    EXPECT_EQ(Form<Offer>("GER", "ENG").CanDo(), "offer lend-lease\nacross the border");
    SetNeutrality("GER", 60001);
    EXPECT_FALSE(Form<Request>("ENG", "GER").IsSelectable());
    // A refused request shows the reason alone, while a refused offer keeps its description as the
    // first line. The wording also turns round, because the neutrality tested is the giver's in
    // both forms: "they" for the asking ENG, "we" for the offering GER.
    EXPECT_EQ(Form<Request>("ENG", "GER").CanDo(), "they neutral 60.001 over 60");
    EXPECT_FALSE(Form<Offer>("GER", "ENG").IsSelectable());
    EXPECT_EQ(Form<Offer>("GER", "ENG").CanDo(), "offer lend-lease\nwe neutral 60.001 over 60");
    // Back under the limit, so that neutrality cannot be the reason for the refusals that follow.
    SetNeutrality("GER", 0);

    // A receiver at peace, or at war with the giver.
    EXPECT_FALSE(Form<Request>("ITA", "GER").IsSelectable());
    EXPECT_EQ(Form<Request>("ITA", "GER").CanDo(), "only at war");
    EXPECT_EQ(Form<Offer>("GER", "ITA").CanDo(), "offer lend-lease\nthey only at war");
    EXPECT_FALSE(Form<Request>("ENG", "FRA").IsSelectable());
    EXPECT_EQ(Form<Request>("ENG", "FRA").CanDo(), "at war");
    // No border, no continent, no naval bases.
    EXPECT_FALSE(Form<Request>("ENG", "SOV").IsSelectable());
    EXPECT_EQ(Form<Request>("ENG", "SOV").CanDo(), "cannot reach");
    // Oneself: no text at all.
    EXPECT_FALSE(Form<Request>("ENG", "ENG").IsSelectable());
    EXPECT_EQ(Form<Request>("ENG", "ENG").CanDo(), "");
    // The registry has to hand out the matching class for both tokens.
    EXPECT_EQ(CreateDiplomaticAction(TOKEN_request_lendlease)->GetActionType(), TOKEN_request_lendlease);
    EXPECT_EQ(CreateDiplomaticAction(TOKEN_offer_lendlease)->GetActionType(), TOKEN_offer_lendlease);
}

TEST_F(LendLeaseActionTest, ARequestPaysWhenSentAndStartsOnAcceptance)
{
    State().SetLocalTag(Tag("ENG"));
    ASSERT_TRUE(RunForm<CRequestLendLeaseAction>("ENG", "GER"));
    // 10000 less the cost of 1500. The decline below gives nothing back, so the same 8500 is
    // expected again.
    EXPECT_EQ(Influence("ENG").GetRaw(), 8500);
    ASSERT_TRUE(Answer("GER", CDiplomaticAction::DECLINE));
    EXPECT_FALSE(Gives("GER", "ENG"));
    EXPECT_EQ(Influence("ENG").GetRaw(), 8500);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"LENDDECLINE"}));

    AdvanceHours(200);
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(RunForm<CRequestLendLeaseAction>("ENG", "GER"));
    ASSERT_TRUE(Answer("GER", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(Gives("GER", "ENG"));
    EXPECT_TRUE(Country("ENG").HasActiveLendLeaseFrom(Tag("GER")));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"LENDACCEPT"}));
    // The stop form opens for the receiver once deliveries run.
    EXPECT_TRUE(Form<CRequestLendLeaseAction>("ENG", "GER", false).IsSelectable());

    // The influence ends at 0 when it does not cover the cost.
    Country("ENG").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-8000));
    // Without a border ITA would fail the delivery test and the request would not go out.
    Country("ENG").SetNeighbour(Tag("ITA").GetIndex(), true, true);
    ASSERT_TRUE(RunForm<CRequestLendLeaseAction>("ENG", "ITA"));
    EXPECT_EQ(Influence("ENG").GetRaw(), 0);

    // Stopping from the receiver's side tells the giver.
    State().SetLocalTag(Tag("GER"));
    m_Shell.m_Logged.clear();
    AdvanceHours(200);
    // Stopping takes effect at once: no Answer call follows, and both countries' records are
    // already clear.
    ASSERT_TRUE(RunForm<CRequestLendLeaseAction>("ENG", "GER", false));
    EXPECT_FALSE(Gives("GER", "ENG"));
    EXPECT_FALSE(Country("ENG").HasActiveLendLeaseFrom(Tag("GER")));
    // The giver gets the same message type as when an offer of its own is declined.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"LENDOFFERREFUSED"}));
}

TEST_F(LendLeaseActionTest, AnOfferCostsNothingAndItsEndNeedsNoDiplomat)
{
    State().SetLocalTag(Tag("GER"));
    ASSERT_TRUE(RunForm<COfferLendLeaseAction>("GER", "ENG"));
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::DECLINE));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"LENDOFFERREFUSED"}));
    EXPECT_FALSE(Gives("GER", "ENG"));

    AdvanceHours(200);
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(RunForm<COfferLendLeaseAction>("GER", "ENG"));
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(Gives("GER", "ENG"));
    // Two offers, one declined and one accepted, leave the giver's influence where it started.
    EXPECT_EQ(Influence("GER").GetRaw(), 10000);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"LENDOFFERACCEPT"}));
    EXPECT_FALSE(Form<COfferLendLeaseAction>("GER", "ENG").IsSelectable());

    // A diplomat is on its way (the offer just went out), yet the stop goes through at once.
    ASSERT_TRUE(Country("GER").HasDiplomatEnroute(Tag("ENG")));
    EXPECT_FALSE(Form<COfferLendLeaseAction>("GER", "ENG", false).NeedsDiplomat());
    EXPECT_TRUE(Form<COfferLendLeaseAction>("GER", "ENG", false).IsSelectable());
    EXPECT_EQ(Form<COfferLendLeaseAction>("GER", "ENG", false).CanDo(), "stop giving");
    State().SetLocalTag(Tag("ENG"));
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(RunForm<COfferLendLeaseAction>("GER", "ENG", false));
    EXPECT_FALSE(Gives("GER", "ENG"));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"LENDREVOKE"}));
    // With the lend-lease gone there is nothing left to stop, and the text is empty rather than a
    // reason.
    EXPECT_FALSE(Form<COfferLendLeaseAction>("GER", "ENG", false).IsSelectable());
    EXPECT_EQ(Form<COfferLendLeaseAction>("GER", "ENG", false).CanDo(), "");
}
