// Alliances, guarantees, influence and alignment, military access and
// embargoes: what each form may do, what it costs and what it leaves.

#include "diplomacy/align_action.h"
#include "diplomacy/alliance_action.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "diplomacy/embargo_action.h"
#include "diplomacy/guarantee_action.h"
#include "diplomacy/influence_nation_action.h"
#include "diplomacy/military_access_action.h"
#include "diplomacy/trade_route.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

// Fixes the costs, limits and texts that the tests below count on, and builds forms from two
// country tags. A test sends a form with RunForm, lets the recipient reply through Answer where
// the form is a proposal, then reads the pair's status, its relation value, the number of
// relations and the sender's influence. Influence starts at 10000 raw thousandths, which is 10.
class AllianceActionsTest : public CWarActionTest
{
protected:
    // Each condition gets a text of its own, so the string CanDo returns tells which condition
    // stopped the form. The placeholders bring the formatted numbers and names into the
    // comparison.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        std::vector<SLocalisationRow> texts = CWarActionTest::GetTexts();
        const std::vector<SLocalisationRow> more = {
            {"DIP_INFLUENCECOST", "costs $COST$"},
            {"DIP_TO_NEUTR_THREAT", "neutral $VAL$ over $LIM$"},
            {"DIP_THEY_TO_NEUTR_THREAT", "they neutral $VAL$ over $LIM$"},
            {"DIP_TO_NEUTR", "guarantor neutral $VAL$ over $LIM$"},
            {"OFFERALLIANCEDESC", "offer an alliance"},
            {"CANCELALLIANCEDESC", "cancel the alliance"},
            {"ALLIANCENEWDESC", "ally with $COUNTRY$"},
            {"THEYGUARANT", "they guarantee us"},
            {"HASGUARANT", "we guarantee them"},
            {"GUARANTDESC", "guarantee them"},
            {"GUARANTNEWDESC", "guarantee $COUNTRY$"},
            {"ALLIES_GUARANT", "with the faction"},
            {"MILACCDESC", "ask access"},
            {"CANCELMILACCDESC", "give access up"},
            {"CANCELMILACCDESC_NOPES_TROOPS", "troops inside"},
            {"ISATWAR", "is at war"},
            {"OFFERMILACCDESC", "offer access"},
            {"REVOKEMILACCTITLE", "revoke access"},
            {"UNLIMITED", "for ever"},
            {"INFLDESC", "influence them"},
            {"STOPNFLDESC", "stop influencing"},
            {"INFLNEWDESC", "$RECIPIENT$ towards $FACTION$ by $VAL$ for $TIME$"},
            {"THEY_AT_WAR_WITH_FACTION", "at war with the faction"},
            {"DIP_ALLREADY_INF", "$NATION$ influences $RECIPIENT$"},
            {"ALIGNDESC", "align"},
            {"ALIGNNEWDESC", "align with $FACTION$ by $VAL$ for $TIME$"},
            {"ALIGN_NO_FACTION", "no faction"},
            {"ALIGN_NOT_LEADER", "ask $LEADER$ of $FACTION$"},
            {"ALIGN_ALLREADY_ALL", "aligned with $FACTION$"},
            {"AT_WAR_WITH_FACTION", "we fight the faction"},
            {"EMBARGODESC", "embargo them"},
            {"CANCELEMBARGODESC", "lift it"},
        };
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    }
    void SetUp() override
    {
        // The base setup has to come first: the defines, factions and modifiers set below build on
        // the game it prepares.
        CWarActionTest::SetUp();
        // Defines are raw thousandths: 3000 is a cost of 3, and 60000 a neutrality of 60.
        SetDiplomacyDefine(EDiplomacyDefine::JOIN_ALLIANCE_INFLUENCE_COST, 3000);
        SetDiplomacyDefine(EDiplomacyDefine::LEAVE_ALLIANCE_INFLUENCE_COST, 1500);
        SetDiplomacyDefine(EDiplomacyDefine::ALLIANCE_NEUTRALITY_LIMIT, 60000);
        SetDiplomacyDefine(EDiplomacyDefine::ALLIANCE_RELATION_CHANGE, 20000);
        SetDiplomacyDefine(EDiplomacyDefine::GUARANTEE_INFLUENCE_COST, 2500);
        SetDiplomacyDefine(EDiplomacyDefine::GUARANTEE_NEUTRALITY_LIMIT, 80000);
        SetDiplomacyDefine(EDiplomacyDefine::MILACCESS_INFLUENCE_COST, 1500);
        SetDiplomacyDefine(EDiplomacyDefine::MILACC_ACCEPT_RELATION_CHANGE, 10000);
        SetDiplomacyDefine(EDiplomacyDefine::MILACC_DECLINE_RELATION_CHANGE, -5000);
        SetDiplomacyDefine(EDiplomacyDefine::INFLUENCE_INFLUENCE_COST, 2000);
        // Days are thousandths as well, so 30000 appears as 30 in the texts.
        SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE, 30000);
        SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE, 60000);
        SetDiplomacyDefine(EDiplomacyDefine::ALIGN_INFLUENCE_COST, 1000);
        SetDiplomacyDefine(EDiplomacyDefine::EMBARGO_INFLUENCE_COST, 3000);
        SetDiplomacyDefine(EDiplomacyDefine::EMBARGO_NETRALITY, 70000);
        SetDiplomacyDefine(EDiplomacyDefine::EMBARGO_RELATION_CHANGE, -20000);
        SetDiplomacyDefine(EDiplomacyDefine::EMBARGO_THREAT_COST, 2000);
        // The allies name their alignment modifier and guarantee as one.
        Faction("allies").Read(*Reader("influence = \"align_towards_allies\" rule = { allience_wide_guarantee = yes }"));
        // The axis gets no guarantee rule, only its modifier's name. Both modifiers are then set
        // to raw 500, which the descriptions show as 0.50.
        Faction("axis").Read(*Reader("influence = \"align_towards_axis\""));
        for (const char* name : {"align_towards_allies", "align_towards_axis"})
            CStaticModifierDataBase::GetInstance().FindByName(name)->SetValue(MODIFIER_ALIGN_TOWARDS,
                                                                               CFixedPoint::FromRaw(500));
    }
    // The value comes back in raw thousandths, so -20000 is a fall of 20 from a relation that
    // starts at 0.
    static int Relation(const char* a, const char* b) { return Status(a, b).GetValue().GetRaw(); }
    template <class T>
    static T Form(const char* actor, const char* recipient, bool value = true)
    {
        // Builds the form without sending it, so that its validity, selectability and texts can be
        // asked with nothing changed. A false value makes it the form that ends, lifts or revokes.
        T action(Tag(actor), Tag(recipient));
        action.SetValue(value);
        return action;
    }
    template <class T>
    static bool RunForm(const char* actor, const char* recipient, bool value = true)
    {
        // False means the form was refused. True does not prove that something changed: a second
        // influence from the same faction returns true and adds no relation.
        T action = Form<T>(actor, recipient, value);
        return Run(action);
    }
    static void SetNeutrality(const char* tag, int raw) { Country(tag).SetEffectiveNeutrality(CFixedPoint::FromRaw(raw)); }
};
} // namespace

TEST_F(AllianceActionsTest, AllianceProposalsAndTheirAnswers)
{
    // The price is taken when the proposal is sent, before ENG has answered: 10000 - 3000 = 7000.
    ASSERT_TRUE(RunForm<CAllianceAction>("GER", "ENG"));
    EXPECT_EQ(Influence("GER").GetRaw(), 7000);
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::DECLINE));
    // A declined proposal stays paid and leaves no alliance.
    EXPECT_FALSE(Status("GER", "ENG").HasAlliance());
    EXPECT_EQ(Influence("GER").GetRaw(), 7000);
    EXPECT_EQ(Relation("GER", "ENG"), 0);

    ASSERT_TRUE(RunForm<CAllianceAction>("SOV", "FRA"));
    ASSERT_TRUE(Answer("FRA", CDiplomaticAction::ACCEPT));
    // Both directions of the pair hold the same alliance object, hence the comparison of pointers.
    // The proposer is its first country, although FRA's answer is what created it.
    const CAlliance* alliance = Status("SOV", "FRA").GetAlliance();
    ASSERT_NE(alliance, nullptr);
    EXPECT_EQ(Status("FRA", "SOV").GetAlliance(), alliance);
    EXPECT_EQ(alliance->GetFirst(), Tag("SOV"));
    EXPECT_EQ(Relation("FRA", "SOV"), 20000);
    EXPECT_EQ(Influence("SOV").GetRaw(), 7000);
    // The standing alliance blocks a new proposal from the other side too.
    EXPECT_FALSE(Form<CAllianceAction>("FRA", "SOV").IsValid());
}

TEST_F(AllianceActionsTest, CancellingAnAllianceHurtsTwice)
{
    // The alliance is added directly, not through a form, so neither influence nor relation has
    // moved before the cancellation. ENG, the second country, is the one that cancels.
    Add<CAlliance>("GER", "ENG");
    const int relations = RelationCount();
    ASSERT_TRUE(RunForm<CAllianceAction>("ENG", "GER", false));
    EXPECT_FALSE(Status("GER", "ENG").HasAlliance());
    EXPECT_EQ(RelationCount(), relations - 1);
    // The define's -20, then a further -30.
    EXPECT_EQ(Relation("GER", "ENG"), -50000);
    // The canceller pays the leaving cost, not the joining one: 10000 - 1500 = 8500.
    EXPECT_EQ(Influence("ENG").GetRaw(), 8500);
    // With the alliance gone there is nothing left to cancel, so the same form is refused.
    EXPECT_FALSE(RunForm<CAllianceAction>("ENG", "GER", false));
}

TEST_F(AllianceActionsTest, AllianceConditions)
{
    MakePuppet("GER", "ITA");
    Join("SOV", "axis");
    Join("FRA", "axis");
    // The limit itself is still allowed: 60000 passes here and 60001 fails further down.
    SetNeutrality("ENG", 60000);
    const struct
    {
        const char* m_Actor;
        const char* m_Recipient;
        bool m_Valid;
        bool m_Selectable;
    } cases[] = {
        {"GER", "ITA", true, true},    // one's own puppet
        {"SOV", "ITA", false, false},  // another's puppet
        {"ITA", "SOV", false, false},  // a puppet asks
        {"SOV", "FRA", false, true},   // one faction: never valid, yet selectable
        {"GER", "ENG", true, true},    // neutrality at the limit
    };
    // Validity and selectability are asked separately because neither implies the other. Partners
    // in one faction are selectable but not valid, and the cancellation tested after this loop is
    // valid but not selectable.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Form<CAllianceAction>(c.m_Actor, c.m_Recipient).IsValid(), c.m_Valid) << c.m_Actor << c.m_Recipient;
        EXPECT_EQ(Form<CAllianceAction>(c.m_Actor, c.m_Recipient).IsSelectable(), c.m_Selectable)
            << c.m_Actor << c.m_Recipient;
    }
    Add<CAlliance>("GER", "ITA");
    // An alliance with one's own puppet can be cancelled by a form that is sent, yet it is not
    // offered for selection.
    EXPECT_TRUE(Form<CAllianceAction>("GER", "ITA", false).IsValid());
    EXPECT_FALSE(Form<CAllianceAction>("GER", "ITA", false).IsSelectable());

    SetNeutrality("ENG", 60001);
    EXPECT_FALSE(Form<CAllianceAction>("GER", "ENG").IsSelectable());
    // It is the recipient's neutrality that counts. One thousandth too many is lost in the two
    // decimals, so the text reads 60.00 over 60.
    EXPECT_EQ(Form<CAllianceAction>("GER", "ENG").CanDo(), "they neutral 60.00 over 60");
    // A government in exile can be asked even with its neutrality over the limit, but it cannot
    // propose an alliance itself.
    Country("ENG").SetGovernmentInExile(true);
    EXPECT_TRUE(Form<CAllianceAction>("GER", "ENG").IsValid());
    EXPECT_FALSE(Form<CAllianceAction>("ENG", "GER").IsValid());

    // SOV is left with 1000 and cannot pay 3000. Towards ENG both conditions fail and the
    // neutrality is named first; towards GER only the influence is short. CanDo shows the cost as
    // 3, the description as 3.00.
    Country("SOV").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-9000));
    EXPECT_EQ(Form<CAllianceAction>("SOV", "ENG").CanDo(), "they neutral 60.00 over 60");
    EXPECT_EQ(Form<CAllianceAction>("SOV", "GER").CanDo(), "needs 3");
    EXPECT_EQ(Form<CAllianceAction>("SOV", "GER").GetDescription(), "ally with " + Tag("GER").GetName() + "\ncosts 3.00");
}

TEST_F(AllianceActionsTest, GuaranteeByTheWholeFaction)
{
    Join("GER", "allies");
    Join("SOV", "allies");
    Join("ITA", "allies");
    // GER takes over the faction's guarantee rule, so this must follow its joining. The test makes
    // the call only for the sender, and SOV still guarantees along with it.
    Country("GER").UpdateRulesFromFaction();
    // ITA's pair with FRA is bound already.
    Add<CGuarantee>("FRA", "ITA");
    // Counted after ITA's guarantee was added, so the difference below holds only what GER's form
    // creates.
    const int relations = RelationCount();
    ASSERT_TRUE(RunForm<CGuaranteeAction>("GER", "FRA"));
    const CGuarantee* own = Status("GER", "FRA").GetGuarantee();
    ASSERT_NE(own, nullptr);
    // The sender's own guarantee is an ordinary one; the one made for its partner is marked as the
    // faction's. Both start on the same date.
    EXPECT_FALSE(own->IsFaction());
    const CGuarantee* partner = Status("SOV", "FRA").GetGuarantee();
    ASSERT_NE(partner, nullptr);
    EXPECT_TRUE(partner->IsFaction());
    EXPECT_EQ(partner->GetStartDate(), own->GetStartDate());
    // ITA's pair keeps its earlier guarantee, with FRA still as the first country, instead of
    // getting a new one.
    EXPECT_EQ(Status("ITA", "FRA").GetGuarantee()->GetFirst(), Tag("FRA"));
    // Two new relations, GER's and SOV's. The sender alone pays: GER falls to 7500 while SOV keeps
    // 10000.
    EXPECT_EQ(RelationCount(), relations + 2);
    EXPECT_EQ(Influence("GER").GetRaw(), 7500);
    EXPECT_EQ(Influence("SOV").GetRaw(), 10000);

    // A member that is the recipient guarantees no one: GER's and SOV's only.
    AdvanceHours(200);
    const int before = RelationCount();
    ASSERT_TRUE(RunForm<CGuaranteeAction>("GER", "ITA"));
    // A guarantee within the faction is allowed. Of the three members ITA is the recipient, which
    // leaves GER and SOV.
    EXPECT_EQ(RelationCount(), before + 2);
    EXPECT_NE(Status("SOV", "ITA").GetGuarantee(), nullptr);
}

TEST_F(AllianceActionsTest, GuaranteeTooltips)
{
    // ENG is the guarantor. One guarantee blocks the form in both directions, and the text differs
    // with the side that asks.
    Add<CGuarantee>("ENG", "GER");
    EXPECT_EQ(Form<CGuaranteeAction>("GER", "ENG").CanDo(), "they guarantee us");
    EXPECT_EQ(Form<CGuaranteeAction>("ENG", "GER").CanDo(), "we guarantee them");
    EXPECT_FALSE(Form<CGuaranteeAction>("GER", "ENG").IsSelectable());
    EXPECT_FALSE(Form<CGuaranteeAction>("GER", "ENG").IsValid());
    // The influence comes before the neutrality, with two decimals.
    Country("SOV").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-9000));
    // SOV now fails both conditions, with 1000 influence against 2500 and a neutrality of 90
    // against 80. Giving the influence back leaves just the neutrality to report, and here it is
    // the sender's own, not the recipient's as with an alliance.
    SetNeutrality("SOV", 90000);
    EXPECT_EQ(Form<CGuaranteeAction>("SOV", "FRA").CanDo(), "needs 2.50");
    Country("SOV").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(9000));
    EXPECT_EQ(Form<CGuaranteeAction>("SOV", "FRA").CanDo(), "guarantor neutral 90.00 over 80");
    // The form that would revoke is never valid.
    EXPECT_FALSE(Form<CGuaranteeAction>("FRA", "ITA", false).IsValid());
}

TEST_F(AllianceActionsTest, MilitaryAccessRequests)
{
    ASSERT_TRUE(RunForm<CMilitaryAccessAction>("GER", "ENG"));
    // The request is paid on sending: 10000 - 1500 = 8500, before ENG replies.
    EXPECT_EQ(Influence("GER").GetRaw(), 8500);
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::DECLINE));
    // The cost comes back; two computer countries keep their relation.
    EXPECT_EQ(Influence("GER").GetRaw(), 10000);
    EXPECT_EQ(Relation("GER", "ENG"), 0);

    // With a human on one side, here the one who asks, a refusal does lower the relation by the
    // define's 5.
    State().SetController(Tag("FRA").GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    ASSERT_TRUE(RunForm<CMilitaryAccessAction>("FRA", "SOV"));
    ASSERT_TRUE(Answer("SOV", CDiplomaticAction::DECLINE));
    EXPECT_EQ(Relation("FRA", "SOV"), -5000);

    ASSERT_TRUE(RunForm<CMilitaryAccessAction>("ITA", "SOV"));
    ASSERT_TRUE(Answer("SOV", CDiplomaticAction::ACCEPT));
    // Access runs one way: ITA may enter SOV, but SOV gains nothing in ITA.
    EXPECT_TRUE(Status("ITA", "SOV").HasMilitaryAccess());
    EXPECT_FALSE(Status("SOV", "ITA").HasMilitaryAccess());
    // An accepted request is not refunded, unlike the declined one above.
    EXPECT_EQ(Influence("ITA").GetRaw(), 8500);
    EXPECT_EQ(Relation("ITA", "SOV"), 10000);
    AdvanceHours(200);
    EXPECT_EQ(Form<CMilitaryAccessAction>("ITA", "SOV", false).CanDo(), "give access up");

    // Giving access up needs no answer and costs no influence. It takes 5 off the relation, from
    // 10000 to 5000, although no human plays either country.
    ASSERT_TRUE(RunForm<CMilitaryAccessAction>("ITA", "SOV", false));
    EXPECT_FALSE(Status("ITA", "SOV").HasMilitaryAccess());
    EXPECT_EQ(Relation("ITA", "SOV"), 5000);
    EXPECT_EQ(Influence("ITA").GetRaw(), 8500);
}

TEST_F(AllianceActionsTest, MilitaryAccessOffersAndRevocation)
{
    Join("GER", "axis");
    Join("ITA", "axis");
    // Faction members may offer, not request.
    EXPECT_FALSE(Form<CMilitaryAccessAction>("GER", "ITA").IsValid());
    EXPECT_TRUE(Form<COfferMilitaryAccessAction>("GER", "ITA").IsValid());
    ASSERT_TRUE(RunForm<COfferMilitaryAccessAction>("GER", "ITA"));
    // The offer itself is free, both now and once it is accepted.
    EXPECT_EQ(Influence("GER").GetRaw(), 10000);
    ASSERT_TRUE(Answer("ITA", CDiplomaticAction::ACCEPT));
    // The recipient of an offer is the one who gets access, so the status is read from ITA towards
    // GER, the reverse of a request.
    EXPECT_TRUE(Status("ITA", "GER").HasMilitaryAccess());
    EXPECT_EQ(Relation("GER", "ITA"), 10000);

    // Access the other way is set by hand, so that the revocation has both directions to end.
    Status("GER", "ITA").SetMilitaryAccess(true);
    AdvanceHours(200);
    ASSERT_TRUE(RunForm<COfferMilitaryAccessAction>("GER", "ITA", false));
    // Both directions end; no human plays either, so the relation stays.
    EXPECT_FALSE(Status("ITA", "GER").HasMilitaryAccess());
    EXPECT_FALSE(Status("GER", "ITA").HasMilitaryAccess());
    EXPECT_EQ(Relation("GER", "ITA"), 10000);
    // A second revocation finds no access in either direction and is refused.
    EXPECT_FALSE(RunForm<COfferMilitaryAccessAction>("GER", "ITA", false));

    // Selectable only with the influence, yet free.
    Country("SOV").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-9000));
    // 1000 influence is below the 1500 that a request would cost, and that is enough to bar the
    // offer.
    EXPECT_FALSE(Form<COfferMilitaryAccessAction>("SOV", "FRA").IsSelectable());
    EXPECT_EQ(Form<COfferMilitaryAccessAction>("SOV", "FRA").CanDo(), "needs 1.50");
}

TEST_F(AllianceActionsTest, InfluenceOnACountry)
{
    Join("GER", "allies");
    Join("ENG", "allies");
    // The two values stand on either side of the boundary for a minor: 101 may influence, 100 may
    // not.
    Country("GER").SetMaxIC(101);
    Country("ENG").SetMaxIC(100);
    EXPECT_TRUE(Form<CInfluenceNation>("GER", "FRA").IsValid());
    // A minor can neither select nor execute it.
    EXPECT_FALSE(Form<CInfluenceNation>("ENG", "FRA").IsValid());
    EXPECT_FALSE(Form<CInfluenceNation>("ENG", "FRA").IsSelectable());
    // The 0.50 comes from the modifier's raw 500 and the 30 from the define's 30000.
    EXPECT_EQ(Form<CInfluenceNation>("GER", "FRA").GetDescription(),
              Tag("FRA").GetName() + " towards " + Faction("allies").GetName() + " by 0.50 for 30");

    ASSERT_TRUE(RunForm<CInfluenceNation>("GER", "FRA"));
    // The modifier belongs to the faction, not to GER. This is why a partner's later attempt finds
    // it on FRA already.
    const CStaticModifier* modifier = Faction("allies").GetModifier();
    EXPECT_TRUE(Country("FRA").HasTimedModifier(modifier));
    // The influence takes effect at once, with no answer from FRA, and is read from the influenced
    // country's side.
    EXPECT_TRUE(Status("FRA", "GER").IsBeingInfluenced());
    EXPECT_EQ(Influence("GER").GetRaw(), 8000);
    AdvanceHours(200);
    // The same form, asked again, names the country that already exerts the influence.
    EXPECT_EQ(Form<CInfluenceNation>("GER", "FRA").CanDo(), Tag("GER").GetName() + " influences " + Tag("FRA").GetName());

    // A second member of the faction changes nothing and pays nothing.
    Country("ENG").SetMaxIC(101);
    const int relations = RelationCount();
    EXPECT_TRUE(RunForm<CInfluenceNation>("ENG", "FRA"));
    EXPECT_EQ(RelationCount(), relations);
    EXPECT_EQ(Influence("ENG").GetRaw(), 10000);

    // Stopping is free and keeps the relation values.
    ASSERT_TRUE(RunForm<CInfluenceNation>("GER", "FRA", false));
    EXPECT_FALSE(Status("FRA", "GER").IsBeingInfluenced());
    EXPECT_FALSE(Country("FRA").HasTimedModifier(modifier));
    EXPECT_EQ(Influence("GER").GetRaw(), 8000);
    EXPECT_EQ(Relation("GER", "FRA"), 0);
    // Once the influence has ended there is nothing to stop, and the form is refused.
    EXPECT_FALSE(RunForm<CInfluenceNation>("GER", "FRA", false));
}

TEST_F(AllianceActionsTest, InfluenceTexts)
{
    Join("GER", "allies");
    Join("ENG", "allies");
    Country("GER").SetMaxIC(101);
    // Both directions of the status point at this local war. They are reset below, before it goes
    // out of scope.
    CWar war;
    Status("ENG", "ITA").SetWar(&war);
    Status("ITA", "ENG").SetWar(&war);
    Country("ITA").SetAtWar(true);
    // GER itself is not at war with ITA; the war of its partner ENG is enough to bar the form.
    EXPECT_FALSE(Form<CInfluenceNation>("GER", "ITA").IsSelectable());
    EXPECT_EQ(Form<CInfluenceNation>("GER", "ITA").CanDo(), "at war with the faction");
    Status("ENG", "ITA").SetWar(nullptr);
    Status("ITA", "ENG").SetWar(nullptr);
    // A negative number of days means no end: the text for UNLIMITED takes the number's place,
    // which gives "for for ever" with this wording.
    SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE, -1000);
    EXPECT_EQ(Form<CInfluenceNation>("GER", "FRA").GetDescription(),
              Tag("FRA").GetName() + " towards " + Faction("allies").GetName() + " by 0.50 for for ever");
    // A factory-made action finds its actor's faction once it has one.
    std::unique_ptr<CDiplomaticAction> made = CreateDiplomaticAction(TOKEN_influence);
    made->SetActor(Tag("GER"));
    made->SetRecipient(Tag("FRA"));
    EXPECT_EQ(made->GetDescription(), Form<CInfluenceNation>("GER", "FRA").GetDescription());
}

TEST_F(AllianceActionsTest, AlignmentTowardsALeader)
{
    // GER joins first and counts as the faction's leader in the cases below; ITA is an ordinary
    // member.
    Join("GER", "axis");
    Join("ITA", "axis");
    const struct
    {
        // A null text skips the comparison in the loop. ITA's text holds names known only at run
        // time and is checked after it.
        const char* m_Actor;
        const char* m_Recipient;
        bool m_Valid;
        const char* m_CanDo;
    } cases[] = {
        {"FRA", "GER", true, "align"},
        {"FRA", "ITA", false, nullptr},  // not the leader
        {"FRA", "ENG", false, "no faction"},
        {"ITA", "GER", false, "align"},  // already in a real faction
    };
    for (const auto& c : cases)
    {
        // CanDo alone does not tell whether a form is valid: ITA towards GER gets the ordinary
        // "align" and is still refused.
        EXPECT_EQ(Form<CInfluenceAllianceLeader>(c.m_Actor, c.m_Recipient).IsValid(), c.m_Valid) << c.m_Recipient;
        if (c.m_CanDo != nullptr)
            EXPECT_EQ(Form<CInfluenceAllianceLeader>(c.m_Actor, c.m_Recipient).CanDo(), c.m_CanDo) << c.m_Recipient;
    }
    EXPECT_EQ(Form<CInfluenceAllianceLeader>("FRA", "ITA").CanDo(),
              "ask " + Tag("GER").GetName() + " of " + Faction("axis").GetName());
    // The description's time is the influence's, the message's the alignment's.
    EXPECT_EQ(Form<CInfluenceAllianceLeader>("FRA", "GER").GetDescription(),
              "align with " + Faction("axis").GetName() + " by 0.50 for 30");

    ASSERT_TRUE(RunForm<CInfluenceAllianceLeader>("FRA", "GER"));
    // Alignment is kept on the side of the country that aligns, while the leader's faction
    // supplies the modifier it receives.
    EXPECT_TRUE(Status("FRA", "GER").IsAligning());
    EXPECT_TRUE(Country("FRA").HasTimedModifier(Faction("axis").GetModifier()));
    EXPECT_EQ(Influence("FRA").GetRaw(), 9000);

    // The modifier can run out before the alignment: still no second one.
    Country("FRA").RemoveTimedModifier(*Faction("axis").GetModifier());
    const int relations = RelationCount();
    AdvanceHours(200);
    EXPECT_TRUE(RunForm<CInfluenceAllianceLeader>("FRA", "GER"));
    EXPECT_EQ(RelationCount(), relations);
    EXPECT_EQ(Influence("FRA").GetRaw(), 9000);

    // Ending needs the cost but pays nothing.
    Country("FRA").AddTimedModifier("align_towards_axis", 30);
    // From 9000 this leaves 500, below the cost of 1000. The next change brings it to exactly
    // 1000, which is enough, and those 1000 are still there after the ending.
    Country("FRA").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-8500));
    EXPECT_FALSE(Form<CInfluenceAllianceLeader>("FRA", "GER", false).IsSelectable());
    Country("FRA").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(500));
    EXPECT_TRUE(Form<CInfluenceAllianceLeader>("FRA", "GER", false).IsSelectable());
    AdvanceHours(200);
    ASSERT_TRUE(RunForm<CInfluenceAllianceLeader>("FRA", "GER", false));
    EXPECT_FALSE(Status("FRA", "GER").IsAligning());
    EXPECT_EQ(Influence("FRA").GetRaw(), 1000);
}

TEST_F(AllianceActionsTest, EmbargoEndsTradeAfterItsMessages)
{
    // GER is the local country, so the message logged below is the one written from the sender's
    // point of view.
    State().SetLocalTag(Tag("GER"));
    for (int i = 0; i < 3; ++i)
        Add("GER", "ENG", new CTradeRoute(Tag("GER"), Tag("ENG")));
    EXPECT_EQ(Status("GER", "ENG").GetTradeRoutes().GetSize(), 3);
    // Counted with the three routes in place: the embargo adds one relation and removes those
    // three.
    const int relations = RelationCount();
    ASSERT_TRUE(RunForm<CEmbargoAction>("GER", "ENG"));
    // The embargo is read from the side of the country that suffers it, ENG towards GER.
    EXPECT_TRUE(Status("ENG", "GER").HasEmbargo());
    EXPECT_EQ(Status("GER", "ENG").GetTradeRoutes().GetSize(), 0);
    EXPECT_EQ(RelationCount(), relations + 1 - 3);
    EXPECT_EQ(Relation("GER", "ENG"), -20000);
    EXPECT_EQ(Influence("GER").GetRaw(), 7000);
    // Only the embargo's own message is logged; the three routes end without any.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"WEEMBARGO"}));

    // A second embargo and a lift by the embargoed country are refused.
    AdvanceHours(200);
    EXPECT_FALSE(RunForm<CEmbargoAction>("GER", "ENG"));
    // While GER's embargo stands, ENG can neither answer with one of its own nor lift it.
    EXPECT_FALSE(RunForm<CEmbargoAction>("ENG", "GER"));
    EXPECT_FALSE(RunForm<CEmbargoAction>("ENG", "GER", false));
    EXPECT_TRUE(Status("ENG", "GER").HasEmbargo());
    ASSERT_TRUE(RunForm<CEmbargoAction>("GER", "ENG", false));
    EXPECT_FALSE(Status("ENG", "GER").HasEmbargo());
    // Lifting the embargo does not bring the routes back, and it is free: the influence stays at
    // 7000.
    EXPECT_EQ(Status("GER", "ENG").GetTradeRoutes().GetSize(), 0);
    EXPECT_EQ(Influence("GER").GetRaw(), 7000);
}

TEST_F(AllianceActionsTest, EmbargoConditions)
{
    MakePuppet("GER", "ITA");
    Join("SOV", "axis");
    Join("FRA", "axis");
    // The sender's own neutrality is tested here, and the limit of 70000 is itself still allowed.
    SetNeutrality("ENG", 70000);
    EXPECT_TRUE(Form<CEmbargoAction>("ENG", "GER").IsSelectable());
    SetNeutrality("ENG", 70001);
    EXPECT_FALSE(Form<CEmbargoAction>("ENG", "GER").IsSelectable());
    EXPECT_EQ(Form<CEmbargoAction>("ENG", "GER").CanDo(), "neutral 70.00 over 70");
    // Not on one's own faction partner, nor one's own puppet, whoever sends.
    EXPECT_FALSE(RunForm<CEmbargoAction>("SOV", "FRA"));
    EXPECT_FALSE(RunForm<CEmbargoAction>("GER", "ITA"));
    EXPECT_FALSE(RunForm<CEmbargoAction>("SOV", "ITA"));
    // Lifting where there is none: selectable, never executed.
    EXPECT_TRUE(Form<CEmbargoAction>("SOV", "ENG", false).IsSelectable());
    EXPECT_FALSE(Form<CEmbargoAction>("SOV", "ENG", false).IsValid());
    // Leaves exactly 3000, the full price, which is enough; a single thousandth less is refused
    // with "needs 3".
    Country("SOV").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-7000));
    EXPECT_TRUE(Form<CEmbargoAction>("SOV", "ENG").IsSelectable());
    Country("SOV").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-1));
    EXPECT_EQ(Form<CEmbargoAction>("SOV", "ENG").CanDo(), "needs 3");
}

TEST_F(AllianceActionsTest, EveryActionRoundTripsInACommand)
{
    // Runs each form the tests above use through the factory, by the token that names it in a
    // stream.
    for (const int token : {TOKEN_allianceaction, TOKEN_guaranteeaction, TOKEN_influence, TOKEN_influence_leaders,
                            TOKEN_milaccess, TOKEN_offermilaccess, TOKEN_embargo_action})
    {
        std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(token);
        ASSERT_NE(action, nullptr) << token;
        EXPECT_EQ(action->GetActionType(), token);
        action->SetActor(Tag("GER"));
        action->SetRecipient(Tag("ENG"));
        // A false value and a declining answer travel along, so the trip covers more than a plain
        // proposal.
        action->SetValue(false);
        action->SetAnswer(CDiplomaticAction::DECLINE);
        std::unique_ptr<CDiplomaticActionCommand> command = action->MakeCommand();
        for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            // Only the members are written, with no name or block around them, and Read takes them
            // from the start of the stream.
            const std::string bytes =
                script_test::WriteToMemory(mode, [&command](CWriter& writer) { command->WriteMembers(writer); });
            std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes)
                                                                           : script_test::MakeTextReader(bytes);
            // The receiving command starts without an action, so the one checked below must have
            // been made from the type that was read.
            CDiplomaticActionCommand received;
            received.Read(*reader);
            ASSERT_NE(received.GetAction(), nullptr) << token;
            EXPECT_EQ(received.GetAction()->GetActionType(), token);
            EXPECT_EQ(received.GetAction()->ToText(), command->GetAction()->ToText()) << token << " " << mode;
        }
    }
}

TEST_F(AllianceActionsTest, ASaveOfEveryRelationMadeHereReadsBackEqual)
{
    Join("GER", "allies");
    // Lifts GER over the boundary for a minor; otherwise its influence on FRA below would be
    // refused.
    Country("GER").SetMaxIC(101);
    Join("ITA", "axis");
    // Each of the six forms concerns a different pair of countries, so none stands in the way of
    // another and no hours need to pass between them.
    ASSERT_TRUE(RunForm<CGuaranteeAction>("GER", "SOV"));
    ASSERT_TRUE(RunForm<CInfluenceNation>("GER", "FRA"));
    // ITA is the axis's sole member here and so its leader, which alignment requires.
    ASSERT_TRUE(RunForm<CInfluenceAllianceLeader>("ENG", "ITA"));
    ASSERT_TRUE(RunForm<CEmbargoAction>("SOV", "ENG"));
    ASSERT_TRUE(RunForm<CAllianceAction>("FRA", "SOV"));
    ASSERT_TRUE(Answer("SOV", CDiplomaticAction::ACCEPT));
    ASSERT_TRUE(RunForm<CMilitaryAccessAction>("ENG", "FRA"));
    ASSERT_TRUE(Answer("FRA", CDiplomaticAction::ACCEPT));
    // The game state is fetched inside the lambda at each call, so the same lambda also serves
    // after the reset.
    const auto write = [](int mode)
    {
        return script_test::WriteToMemory(mode,
                                          [](CWriter& writer) { CCurrentGameState::Get().WriteDiplomacy(writer); });
    };
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        // The save is taken before the reset wipes the relations. The second pass writes what the
        // first one read back, so the binary save also depends on the text one having restored
        // everything.
        const std::string first = write(mode);
        ResetGame();
        Read(State(), first, mode);
        EXPECT_EQ(write(mode), first) << mode;
        // Equal saves alone could hide a relation missing from both, so these are looked up by
        // pair after the reading.
        EXPECT_NE(Status("GER", "SOV").GetGuarantee(), nullptr) << mode;
        EXPECT_TRUE(Status("FRA", "GER").IsBeingInfluenced()) << mode;
        EXPECT_TRUE(Status("ENG", "ITA").IsAligning()) << mode;
        EXPECT_TRUE(Status("ENG", "SOV").HasEmbargo()) << mode;
        EXPECT_TRUE(Status("SOV", "FRA").HasAlliance()) << mode;
    }
    // Covers both passes: neither the reading of the text nor of the binary save may log an error.
    EXPECT_TRUE(ErrorLines().empty());
}
