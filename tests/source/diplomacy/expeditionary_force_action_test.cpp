// Lending units as expeditionary forces: the offer and its answers, the two
// return forms, the hand-over of a whole tree, and forms that name a unit
// they may not move.

#include "diplomacy/diplomatic_action_registry.h"
#include "diplomacy/expeditionary_force_action.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "war_action_fixture.h"

#include <algorithm>
#include <cstdint>

namespace
{
using namespace war_action_test;
using CExpedition = CSendExpeditionaryForceAction;

// Lends units from one country to another through the expeditionary force action and checks
// owners, lender, return date, influence and messages after each step. SetUp allies GER with ENG
// and ENG with SOV, Unit and Corps give a country units, and Form builds an offer or a return form
// without running it. An offer takes effect only through a later Answer, while a return form acts
// as soon as it is run. Holds reads a country's own units and Serves its list of borrowed ones.
class ExpeditionaryForceActionTest : public CWarActionTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // The base rows stay in front, since texts such as "not yourself" and "needs 1" are
        // expected here but not added below.
        std::vector<SLocalisationRow> texts = CWarActionTest::GetTexts();
        const std::vector<SLocalisationRow> more = {
            {"SENDEXPEDDESC", "send a force"},
            {"RESENDEXPEDDESC", "send it back"},
            {"RETRIEVEEXPEDDESC", "take it back"},
            {"SENDEXPEDTITLE", "Send"},
            {"RESENDEXPEDTITLE", "Resend"},
            {"RETRIEVEEXPEDTITLE", "Retrieve"},
        };
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    }
    void SetUp() override
    {
        CWarActionTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        // Raw values are thousandths: 1500 is 1.5 influence for an offer, and 2500 is 2.5 days for
        // a return.
        SetDiplomacyDefine(EDiplomacyDefine::EXPEDITION_INFLUENCE_COST, 1500);
        SetDiplomacyDefine(EDiplomacyDefine::EXPEDITION_RETURN_TIME, 2500);
        Add<CAlliance>("GER", "ENG");
        Add<CAlliance>("ENG", "SOV");
    }
    // The country takes over the unit and the caller keeps only a reference. Id and owner are set
    // before the unit is added, and the name comes last because it is made from the id.
    static CUnit& Unit(const char* owner, int level)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(Tag(owner));
        unit->SetKeepWhenEmpty(true);
        CUnit& added = Country(owner).AddUnit(std::move(unit));
        added.SetName("Unit " + std::to_string(added.GetId().GetId()));
        return added;
    }
    // A corps of two divisions.
    static std::vector<CUnit*> Corps(const char* owner)
    {
        // All three units join the country separately before the divisions are attached. The
        // result lists the corps first, so the tests use index 0 for the root and 1 and 2 for its
        // divisions.
        CUnit& corps = Unit(owner, LEVEL_CORPS);
        CUnit& first = Unit(owner, LEVEL_DIVISION);
        CUnit& second = Unit(owner, LEVEL_DIVISION);
        first.AttachTo(corps);
        second.AttachTo(corps);
        return {&corps, &first, &second};
    }
    // A true value makes an offer, a false one a return form. The claim then tells the two returns
    // apart: SEND is the holder giving the unit back, TAKE the lender calling it home.
    static CExpedition Form(const char* actor, const char* recipient, CUnit* unit, bool value = true,
                            int claim = CExpedition::SEND)
    {
        CExpedition action(Tag(actor), Tag(recipient));
        action.SetValue(value);
        action.SetClaimType(claim);
        action.SetUnit(unit);
        // The list of available actions makes the return forms as answered acts.
        if (!value)
            action.SetAnswer(CDiplomaticAction::ANSWERED_ACT);
        return action;
    }
    // The country a unit serves lists it among the units lent to it.
    static bool Serves(const char* tag, const CUnit& unit)
    {
        const auto& units = Country(tag).GetExpeditionaryUnits();
        // The search compares addresses, so it needs the hand-over to move the same unit object
        // and not a copy.
        return std::find(units.begin(), units.end(), &unit) != units.end();
    }
    static bool Holds(const char* tag, const CUnit& unit) { return Country(tag).GetUnits().Contains(unit); }
};
} // namespace

TEST_F(ExpeditionaryForceActionTest, ACorpsLentWithItsDivisions)
{
    const std::vector<CUnit*> tree = Corps("GER");
    // The local player is the recipient here, so the messages checked below are those ENG sees.
    State().SetLocalTag(Tag("ENG"));
    CExpedition offer = Form("GER", "ENG", tree[0]);
    ASSERT_TRUE(Run(offer));
    // The offer is paid when it is sent: 10000 - 1500 = 8500. The same figure after the answer
    // shows that acceptance charges nothing more.
    EXPECT_EQ(Influence("GER").GetRaw(), 8500);
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::ACCEPT));
    EXPECT_EQ(Influence("GER").GetRaw(), 8500);
    // The form named only the corps, so this loop proves that the attached divisions changed hands
    // with it.
    for (const CUnit* unit : tree)
    {
        EXPECT_EQ(unit->GetOwner(), Tag("ENG"));
        EXPECT_TRUE(Holds("ENG", *unit));
        EXPECT_FALSE(Holds("GER", *unit));
        EXPECT_EQ(unit->GetExpeditionaryOwner(), Tag("GER"));
        // The end date of the game stands for a loan with no return arranged. A return form
        // replaces it with a nearer date.
        EXPECT_EQ(unit->GetExpeditionaryEnd(), CDefines::GetInstance().GetEndDate());
        EXPECT_TRUE(Serves("ENG", *unit));
        EXPECT_FALSE(Serves("GER", *unit));
    }
    EXPECT_EQ(tree[1]->GetParent(), tree[0]);
    EXPECT_EQ(tree[2]->GetParent(), tree[0]);
    // The recipient's player is told as anybody else.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"EXPOTHER"}));

    // The holder sends it back: 2.5 days are two whole days, nothing paid.
    const CFixedPoint before = Influence("ENG");
    CExpedition resend = Form("ENG", "GER", tree[0], false, CExpedition::SEND);
    // No answer follows, because Form marked this one as an answered act. Running it only sets the
    // date of return; the units stay with ENG for now.
    ASSERT_TRUE(Run(resend));
    COrvDate home = State().GetDate();
    // The half day is dropped: 2500 raw is 2.5 days, cut to 2, and 2 * 24 = 48 hours.
    home.AddHours(48);
    EXPECT_EQ(tree[0]->GetExpeditionaryEnd(), home);
    EXPECT_EQ(Influence("ENG"), before);
    // The lender may take back the divisions too.
    CExpedition retrieve = Form("GER", "ENG", tree[1], false, CExpedition::TAKE);
    ASSERT_TRUE(Run(retrieve));
    // The clock has not moved since the corps was sent back, so the division gets the same date.
    EXPECT_EQ(tree[1]->GetExpeditionaryEnd(), home);
    EXPECT_EQ(Influence("GER").GetRaw(), 8500);

    // When the time is over the corps comes home with both divisions under it.
    CCountry::ReturnExpeditionaryForces(Country("GER"), *tree[0]);
    // The return was called directly for the corps alone, without advancing the clock, so the
    // divisions must have followed their parent.
    for (const CUnit* unit : tree)
    {
        EXPECT_EQ(unit->GetOwner(), Tag("GER"));
        EXPECT_TRUE(Holds("GER", *unit));
        // An invalid lender tag marks a unit that is no longer on loan.
        EXPECT_FALSE(unit->GetExpeditionaryOwner().IsValid());
    }
    EXPECT_EQ(tree[1]->GetParent(), tree[0]);
    EXPECT_EQ(tree[2]->GetParent(), tree[0]);
    EXPECT_TRUE(Country("ENG").GetExpeditionaryUnits().empty());
}

TEST_F(ExpeditionaryForceActionTest, DeclinedOffersCostAndLentUnitsKeepTheirFirstOwner)
{
    CUnit& division = Unit("GER", LEVEL_DIVISION);
    // This time the local player is the lender, who gets a message of its own for a refusal and
    // for an acceptance.
    State().SetLocalTag(Tag("GER"));
    CExpedition offer = Form("GER", "ENG", &division);
    ASSERT_TRUE(Run(offer));
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::DECLINE));
    // A refusal gives nothing back: the 1500 paid on sending stays spent although the division
    // never left.
    EXPECT_EQ(Influence("GER").GetRaw(), 8500);
    EXPECT_TRUE(Holds("GER", division));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"OUREXPDEC"}));

    AdvanceHours(200);
    // The same form can be run again because the division is still held by GER.
    ASSERT_TRUE(Run(offer));
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::ACCEPT));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"OUREXPACC"}));
    // ENG lends it on to its own ally; GER stays the lender.
    CExpedition onward = Form("ENG", "SOV", &division);
    // ENG may offer the division because it holds it, even though it is only borrowed.
    ASSERT_TRUE(Run(onward));
    ASSERT_TRUE(Answer("SOV", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(Holds("SOV", division));
    // Lending on moves the unit from ENG's borrowed list to SOV's but leaves the lender tag alone,
    // so the tag names the first owner and not the last holder.
    EXPECT_EQ(division.GetExpeditionaryOwner(), Tag("GER"));
    EXPECT_TRUE(Serves("SOV", division));
    EXPECT_FALSE(Serves("ENG", division));
}

TEST_F(ExpeditionaryForceActionTest, FormsTitlesAndConditions)
{
    CUnit& theatre = Unit("GER", LEVEL_THEATRE);
    CUnit& division = Unit("GER", LEVEL_DIVISION);
    // A theatre is too high a level to lend, and both checks refuse it. The division below passes
    // with the same two countries.
    EXPECT_FALSE(Form("GER", "ENG", &theatre).IsValid());
    EXPECT_FALSE(Form("GER", "ENG", &theatre).IsSelectable());
    EXPECT_TRUE(Form("GER", "ENG", &division).IsValid());
    // No unit chosen yet: selectable, never valid.
    EXPECT_TRUE(Form("GER", "ENG", nullptr).IsSelectable());
    EXPECT_FALSE(Form("GER", "ENG", nullptr).IsValid());
    // Two countries in no faction count as one faction; one in a faction and
    // one out, not allied, do not.
    EXPECT_TRUE(Form("GER", "FRA", &division).IsValid());
    // SetUp gives GER and FRA no alliance, so the faction comparison alone decides, and FRA's
    // entry turns the result around.
    Join("FRA", "axis");
    EXPECT_FALSE(Form("GER", "FRA", &division).IsValid());

    EXPECT_EQ(Form("GER", "ENG", &division).GetTitle(), "Send");
    EXPECT_EQ(Form("GER", "ENG", &division, false, CExpedition::SEND).GetTitle(), "Resend");
    EXPECT_EQ(Form("GER", "ENG", &division, false, CExpedition::TAKE).GetTitle(), "Retrieve");
    // When nothing stands in the way, CanDo returns the text of the action itself; otherwise it
    // returns the reason for the refusal.
    EXPECT_EQ(Form("GER", "ENG", &division, false, CExpedition::SEND).CanDo(), "send it back");
    EXPECT_EQ(Form("GER", "ENG", &division, false, CExpedition::TAKE).CanDo(), "take it back");
    EXPECT_EQ(Form("GER", "ENG", &division).CanDo(), "send a force");
    EXPECT_EQ(Form("GER", "GER", &division).CanDo(), "not yourself");
    // This leaves 10000 - 9000 = 1000, less than the 1500 an offer costs. The message shows the
    // cost of 1.5 without its fraction, as "needs 1".
    Country("GER").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-9000));
    EXPECT_EQ(Form("GER", "ENG", &division).CanDo(), "needs 1");
    EXPECT_FALSE(Form("GER", "ENG", &division).IsSelectable());
    // The return forms need no influence.
    EXPECT_TRUE(Form("GER", "ENG", &division, false, CExpedition::TAKE).IsSelectable());

    // The saved form: the unit and the claim after the base members.
    const CExpedition saved = Form("GER", "ENG", &division, false, CExpedition::TAKE);
    ExpectObjectRoundTrip(saved, [] { return std::make_unique<CExpedition>(); });
    // The form is also rebuilt the way a loader would do it, from its token and then its text. The
    // unit must resolve to the same object in memory, not merely to an equal one.
    std::unique_ptr<CDiplomaticAction> made = CreateDiplomaticAction(TOKEN_send_expedition);
    ASSERT_NE(made, nullptr);
    Read(*made, saved.ToText(), CStream::TYPE_TEXT);
    EXPECT_EQ(static_cast<CExpedition&>(*made).FindUnit(), &division);
    EXPECT_EQ(static_cast<CExpedition&>(*made).GetClaimType(), CExpedition::TAKE);
}

TEST_F(ExpeditionaryForceActionTest, FormsNamingAUnitTheyMayNotMoveAreRefused)
{
    // Three kinds of unit cover the cases: one GER never lent, one that belongs to SOV, and one
    // GER has lent to ENG.
    CUnit& own = Unit("GER", LEVEL_DIVISION);
    CUnit& foreign = Unit("SOV", LEVEL_DIVISION);
    CUnit& lent = Unit("GER", LEVEL_DIVISION);
    CExpedition lend = Form("GER", "ENG", &lent);
    ASSERT_TRUE(Run(lend));
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::ACCEPT));
    AdvanceHours(200);

    // Each form breaks a rule about holder, lender or claim. The last one has the right unit,
    // holder and lender for sending back, so only its claim number can get it refused.
    const struct
    {
        const char* m_Case;
        CExpedition m_Action;
    } cases[] = {
        {"another country's unit offered", Form("GER", "ENG", &foreign)},
        {"a unit held by the recipient offered", Form("GER", "ENG", &lent)},
        {"an own unit sent back", Form("GER", "ENG", &own, false, CExpedition::SEND)},
        {"a unit not lent by the recipient sent back", Form("ENG", "SOV", &lent, false, CExpedition::SEND)},
        {"a unit the actor did not lend taken back", Form("SOV", "ENG", &lent, false, CExpedition::TAKE)},
        {"the actor's own unit taken back", Form("GER", "ENG", &own, false, CExpedition::TAKE)},
        {"claim 5", Form("ENG", "GER", &lent, false, 5)},
    };
    for (const auto& c : cases)
    {
        // The hash is taken anew for each case, so a refused form that still charged influence or
        // set a date would show up.
        const std::uint64_t hash = State().GetStateHash();
        CExpedition action = c.m_Action;
        EXPECT_FALSE(action.IsValid()) << c.m_Case;
        EXPECT_FALSE(Run(action)) << c.m_Case;
        EXPECT_EQ(State().GetStateHash(), hash) << c.m_Case;
    }
    // None of the refused returns may have shortened the loan.
    EXPECT_EQ(lent.GetExpeditionaryEnd(), CDefines::GetInstance().GetEndDate());

    // A unit handed on between offer and acceptance: the acceptance does nothing.
    CExpedition offer = Form("GER", "SOV", &own);
    ASSERT_TRUE(Run(offer));
    // Ownership passes through the local pointer from GER to FRA with no diplomatic action, while
    // the offer to SOV is still open.
    std::unique_ptr<CUnit> gone = Country("GER").ReleaseUnit(own);
    CUnit& moved = Country("FRA").AddUnit(std::move(gone));
    // Taken after the move, so the comparison covers the answer alone. The unit's holder has to be
    // checked again on acceptance, since it was right when the offer was sent.
    const std::uint64_t hash = State().GetStateHash();
    EXPECT_FALSE(Answer("SOV", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(Holds("FRA", moved));
    EXPECT_EQ(State().GetStateHash(), hash);
}
