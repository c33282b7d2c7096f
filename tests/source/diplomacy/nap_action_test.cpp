// Non-aggression pacts: offers, answers, the periods in which a pact may be
// broken and the balance each country sees.

#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

class NapActionTest : public CWarActionTest
{
protected:
    static CNapAction Cancel(const char* actor, const char* recipient)
    {
        CNapAction action(Tag(actor), Tag(recipient));
        action.SetValue(false);
        return action;
    }
    static void SetDate(const char* date) { State().SetDate(COrvDate(date)); }
};
} // namespace

TEST_F(NapActionTest, OfferAcceptAndASecondOffer)
{
    CNapAction offer(Tag("GER"), Tag("ENG"));
    ASSERT_TRUE(Run(offer));
    EXPECT_EQ(Influence("GER").GetRaw(), 7000);
    EXPECT_FALSE(Status("GER", "ENG").HasNap());
    AdvanceHours(48);
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::ACCEPT));
    const CNap* pact = Status("GER", "ENG").GetPact();
    ASSERT_NE(pact, nullptr);
    EXPECT_EQ(Status("ENG", "GER").GetPact(), pact);
    EXPECT_EQ(pact->GetFirst(), Tag("GER"));
    // The pact runs from the offer's day.
    EXPECT_EQ(pact->GetStartDate(), COrvDate("1936.1.1.0"));
    EXPECT_EQ(Status("GER", "ENG").GetValue().GetRaw(), 15000);
    // A second pact for the pair is refused, from either side.
    EXPECT_FALSE(CNapAction(Tag("GER"), Tag("ENG")).IsValid());
    EXPECT_FALSE(CNapAction(Tag("ENG"), Tag("GER")).IsValid());
}

TEST_F(NapActionTest, PuppetsAndDeclines)
{
    MakePuppet("GER", "ITA");
    EXPECT_TRUE(CNapAction(Tag("GER"), Tag("ITA")).IsValid());
    EXPECT_FALSE(CNapAction(Tag("SOV"), Tag("ITA")).IsValid());
    EXPECT_FALSE(CNapAction(Tag("ITA"), Tag("SOV")).IsValid());
    EXPECT_EQ(CNapAction(Tag("ITA"), Tag("SOV")).CanDo(), "a subject");

    CNapAction offer(Tag("SOV"), Tag("FRA"));
    ASSERT_TRUE(Run(offer));
    ASSERT_TRUE(Answer("FRA", CDiplomaticAction::DECLINE));
    EXPECT_FALSE(Status("SOV", "FRA").HasNap());
    // The offer stays paid.
    EXPECT_EQ(Influence("SOV").GetRaw(), 7000);
}

TEST_F(NapActionTest, UnbreakableUntilTheExactMonth)
{
    CNap* pact = Add<CNap>("GER", "ENG");
    pact->SetPowers(10, 1);
    SetDate("1936.12.31.23");
    EXPECT_FALSE(Cancel("GER", "ENG").KeepsStandingRules());
    EXPECT_EQ(Cancel("GER", "ENG").CanDo(), "too soon: 12");
    SetDate("1937.1.1.0");
    EXPECT_TRUE(Cancel("GER", "ENG").KeepsStandingRules());
    EXPECT_EQ(Cancel("GER", "ENG").CanDo(), "cancel the pact");
}

TEST_F(NapActionTest, BalanceLimitsByPeriod)
{
    CNap* pact = Add<CNap>("GER", "ENG");
    // A balance of 1800 (1.8 times as strong): below the first two limits,
    // above the third.
    pact->SetPowers(9, 5000);
    const struct
    {
        const char* m_Date;
        const char* m_Text;
    } cases[] = {
        {"1937.1.1.0", "180 below 300"},  // first period: all three limits apply
        {"1937.7.1.0", "180 below 200"},  // second period: the second and third
        {"1938.1.1.0", "cancel the pact"}, // third period: 1.8 is above 1.5
        {"1938.7.1.0", "cancel the pact"},
    };
    for (const auto& c : cases)
    {
        SetDate(c.m_Date);
        EXPECT_EQ(Cancel("GER", "ENG").CanDo(), c.m_Text) << c.m_Date;
    }
}

TEST_F(NapActionTest, TheSecondCountrySeesTheInverseBalance)
{
    CNap* pact = Add<CNap>("GER", "ENG");
    SetDate("1937.1.1.0");
    // A balance of 2000: the first country twice as strong.
    pact->SetPowers(1, 500);
    EXPECT_EQ(Cancel("ENG", "GER").CanDo(), "50 below 300");
    EXPECT_FALSE(Cancel("ENG", "GER").KeepsStandingRules());
    EXPECT_EQ(Cancel("GER", "ENG").CanDo(), "200 below 300");
    pact->SetPowers(0, 1);
    EXPECT_EQ(Cancel("ENG", "GER").CanDo(), "-0.1 below 300");
}

TEST_F(NapActionTest, CancellationEndsThePact)
{
    CNap* pact = Add<CNap>("GER", "ENG");
    pact->SetPowers(10, 1);
    const int relations = RelationCount();
    SetDate("1938.1.1.0");
    CNapAction cancel = Cancel("ENG", "GER");
    EXPECT_FALSE(Run(cancel));
    // A balance of 100: ENG is ten times as strong.
    pact->SetPowers(1, 10000);
    ASSERT_TRUE(Run(cancel));
    EXPECT_FALSE(Status("GER", "ENG").HasNap());
    EXPECT_EQ(RelationCount(), relations - 1);
    EXPECT_EQ(Influence("ENG").GetRaw(), 6000);
    // Without a pact a cancellation is dropped.
    EXPECT_FALSE(Run(cancel));
}
