// Asking to join a faction and inviting into one: conditions, the entry with
// puppets and alliances, the cost, and who is told what.

#include "diplomacy/diplomatic_action_registry.h"
#include "diplomacy/faction_action.h"
#include "persistence/keywords.h"
#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

// Sends join requests and invitations between countries, answers them, and checks membership,
// influence, alliances and messages. SetUp puts GER and ITA in one faction and SOV in another,
// leaving ENG and FRA outside as the countries that may enter. Form and RunForm use one action for
// both directions, and nothing changes hands until Answer accepts it. The limits are tried on
// unsent forms through IsValid, IsSelectable and CanDo.
class FactionActionTest : public CWarActionTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        std::vector<SLocalisationRow> texts = CWarActionTest::GetTexts();
        // The names between dollar signs are filled in by the action, so the tests can compare
        // whole sentences with their values.
        const std::vector<SLocalisationRow> more = {
            {"DIP_INFLUENCECOST", "costs $COST$"},
            {"DIP_TO_NEUTR_THREAT", "neutral $VAL$ over $LIM$"},
            {"DIP_THEY_TO_NEUTR_THREAT", "they neutral $VAL$ over $LIM$"},
            {"DIP_THEY_PUPPET", "puppet of $OVERLORD$"},
            {"FACTION_DISTANCE", "$VALC$ from $FACTION$, limit $VAL$"},
            {"FACTION_DISTANCE_2", "they $VALC$ from $FACTION$, limit $VAL$"},
            {"JOINFACTIONDESC", "ask to join"},
            {"INVITEFACTIONDESC", "invite them"},
            {"JOINFACTIONNEWDESC", "join $FACTION$"},
            {"INVITEFACTIONNEWDESC", "invite $COUNTRY$ into $FACTION$"},
        };
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    }
    void SetUp() override
    {
        CWarActionTest::SetUp();
        // All these values are thousandths: joining costs 2 and inviting 3, the neutrality limits
        // are 40 and 50, and the distance limit is 20.
        SetDiplomacyDefine(EDiplomacyDefine::JOIN_FACTION_INFLUENCE_COST, 2000);
        SetDiplomacyDefine(EDiplomacyDefine::INVITE_FACTION_INFLUENCE_COST, 3000);
        SetDiplomacyDefine(EDiplomacyDefine::JOIN_FACTION_NEUTRALITY, 40000);
        SetDiplomacyDefine(EDiplomacyDefine::INVITE_FACTION_NEUTRALITY, 50000);
        // The distance limit belongs to the alignment group, not the diplomacy one, so it is
        // written straight into that group by its index.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ALIGNMENT)[static_cast<std::size_t>(
            EAlignmentDefine::FACTION_JOIN_DIST)] = 20000;
        // GER leads the allies with ITA; SOV leads the axis.
        Join("GER", "allies");
        // ITA joins after GER and serves as the member that does not lead.
        Join("ITA", "allies");
        Join("SOV", "axis");
    }
    // A true value is a request by the actor to enter the recipient's faction; false is an
    // invitation by the actor. The country that would enter is thus the actor in the first case
    // and the recipient in the second.
    static CFactionAction Form(const char* actor, const char* recipient, bool value = true)
    {
        CFactionAction action(Tag(actor), Tag(recipient));
        action.SetValue(value);
        return action;
    }
    static bool RunForm(const char* actor, const char* recipient, bool value = true)
    {
        CFactionAction action = Form(actor, recipient, value);
        return Run(action);
    }
    // Factions are compared by address, so a country outside them, which refers to the null
    // faction, does not match.
    static bool InFaction(const char* tag, const char* faction) { return &Country(tag).GetFaction() == &Faction(faction); }
    static void SetNeutrality(const char* tag, int raw) { Country(tag).SetEffectiveNeutrality(CFixedPoint::FromRaw(raw)); }
};
} // namespace

TEST_F(FactionActionTest, TheActorPaysOnlyOnAcceptance)
{
    // A join request, declined: nothing paid, nothing changed.
    ASSERT_TRUE(RunForm("ENG", "GER"));
    // Sending a request is free, so the full 10000 is still there both before and after the
    // refusal.
    EXPECT_EQ(Influence("ENG").GetRaw(), 10000);
    ASSERT_TRUE(Answer("GER", CDiplomaticAction::DECLINE));
    EXPECT_EQ(Influence("ENG").GetRaw(), 10000);
    EXPECT_FALSE(Country("ENG").GetFaction().IsValid());

    // An invitation, accepted: the inviting leader pays, the invited country enters.
    AdvanceHours(200);
    ASSERT_TRUE(RunForm("GER", "ENG", false));
    ASSERT_TRUE(Answer("ENG", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(InFaction("ENG", "allies"));
    // The inviting side pays the invitation cost: 10000 - 3000 = 7000. ENG enters for nothing.
    EXPECT_EQ(Influence("GER").GetRaw(), 7000);
    EXPECT_EQ(Influence("ENG").GetRaw(), 10000);

    // A join request, accepted: the asking country pays, never below 0.
    Country("FRA").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-9000));
    // FRA has 1000 left and joining costs 2000, yet the request can be run. The charge on
    // acceptance stops at 0 instead of leaving -1000.
    ASSERT_TRUE(RunForm("FRA", "SOV"));
    ASSERT_TRUE(Answer("SOV", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(InFaction("FRA", "axis"));
    EXPECT_EQ(Influence("FRA").GetRaw(), 0);
}

TEST_F(FactionActionTest, PuppetsFollowAndKeepTheirAlliances)
{
    // ENG is the overlord and FRA its puppet. Both get an alliance with ITA, a member of the
    // faction ENG is about to enter.
    MakePuppet("ENG", "FRA");
    Add<CAlliance>("ENG", "ITA");
    Add<CAlliance>("FRA", "ITA");
    ASSERT_TRUE(RunForm("ENG", "GER"));
    ASSERT_TRUE(Answer("GER", CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(InFaction("ENG", "allies"));
    // FRA sent no request of its own; it enters because its overlord does.
    EXPECT_TRUE(InFaction("FRA", "allies"));
    // Entry ends ENG's own alliance with its new fellow member, but the puppet brought along keeps
    // the same kind of alliance.
    EXPECT_FALSE(Status("ENG", "ITA").HasAlliance());
    EXPECT_TRUE(Status("FRA", "ITA").HasAlliance());
}

TEST_F(FactionActionTest, WhoIsToldWhat)
{
    // Each row gives the local player, the direction and the messages expected on acceptance. An
    // invited country hears nothing of its own acceptance. ITA gets the outsider's message for an
    // invitation but the participants' message for a join request.
    const struct
    {
        const char* m_Local;
        bool m_Invitation;
        std::vector<std::string> m_Logged;
    } cases[] = {
        {"GER", true, {"FACTIONINVITEACCEPT"}},
        {"ENG", true, {}},
        {"ITA", true, {"FACTIONJOINACCEPTOTHER"}},
        {"FRA", true, {"FACTIONJOINACCEPTOTHER"}},
        {"ENG", false, {"FACTIONJOINACCEPT"}},
        {"GER", false, {"FACTIONJOINACCEPT"}},
        {"ITA", false, {"FACTIONJOINACCEPT"}},
        {"FRA", false, {"FACTIONJOINACCEPTOTHER"}},
    };
    for (const auto& c : cases)
    {
        // ENG is taken out of the faction left over from the previous round, since a member can
        // neither ask nor be invited again.
        Country("ENG").JoinFaction(&CNullFaction::GetInstance(), false, false);
        // Each round adds 3000 to both countries, which covers the dearer of the two costs
        // whichever of them pays.
        for (const char* tag : {"GER", "ENG"})
            Country(tag).ChangeDiplomaticInfluence(CFixedPoint::FromRaw(3000));
        AdvanceHours(200);
        State().SetLocalTag(Tag(c.m_Local));
        const char* actor = c.m_Invitation ? "GER" : "ENG";
        const char* recipient = c.m_Invitation ? "ENG" : "GER";
        // The flag is turned around because the form uses false for an invitation.
        ASSERT_TRUE(RunForm(actor, recipient, !c.m_Invitation));
        // Messages from sending the form are dropped, so only those caused by the answer are
        // compared.
        m_Shell.m_Logged.clear();
        ASSERT_TRUE(Answer(recipient, CDiplomaticAction::ACCEPT)) << c.m_Local;
        EXPECT_TRUE(InFaction("ENG", "allies"));
        EXPECT_EQ(Logged(), c.m_Logged) << c.m_Local << c.m_Invitation;
    }

    // A refusal is told to the actor alone.
    Country("ENG").JoinFaction(&CNullFaction::GetInstance(), false, false);
    AdvanceHours(200);
    // The local player is now the country that asked, so the log shows what the refused side is
    // told.
    State().SetLocalTag(Tag("ENG"));
    ASSERT_TRUE(RunForm("ENG", "GER"));
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(Answer("GER", CDiplomaticAction::DECLINE));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"FACTIONJOINDECLINCE"}));
}

TEST_F(FactionActionTest, NeutralityAndDistanceLimits)
{
    // The neutrality limit is inclusive: exactly 40000 may still ask, and one thousandth more may
    // not.
    SetNeutrality("ENG", 40000);
    EXPECT_TRUE(Form("ENG", "GER").IsSelectable());
    SetNeutrality("ENG", 40001);
    EXPECT_FALSE(Form("ENG", "GER").IsSelectable());
    // The value 40.001 is shown with two decimals as 40.00 and the limit as a whole number, so the
    // text can look as if the limit had not been passed.
    EXPECT_EQ(Form("ENG", "GER").CanDo(), "neutral 40.00 over 40");
    // An invitation has its own limit of 50, measured on the invited country and not on the leader
    // who sends it.
    SetNeutrality("ENG", 50000);
    EXPECT_TRUE(Form("GER", "ENG", false).IsSelectable());
    SetNeutrality("ENG", 50001);
    EXPECT_FALSE(Form("GER", "ENG", false).IsSelectable());
    EXPECT_EQ(Form("GER", "ENG", false).CanDo(), "they neutral 50.00 over 50");
    // Neutrality is put back to zero so that the distance alone decides the checks below.
    SetNeutrality("ENG", 0);

    // The corners lie at (0, 0): a distance equal to the limit is too far.
    Country("ENG").GetAlignment().SetPosition(CFixedPoint::FromRaw(19999), CFixedPoint());
    EXPECT_TRUE(Form("ENG", "GER").IsSelectable());
    // Only one coordinate is moved, so the distance from the corner is that coordinate itself:
    // 19.999 passes and 20.000 does not. Unlike neutrality, this limit is the same for both
    // directions.
    Country("ENG").GetAlignment().SetPosition(CFixedPoint::FromRaw(20000), CFixedPoint());
    EXPECT_FALSE(Form("ENG", "GER").IsSelectable());
    EXPECT_FALSE(Form("GER", "ENG", false).IsSelectable());
    EXPECT_EQ(Form("ENG", "GER").CanDo(), "20.00 from " + Faction("allies").GetName() + ", limit 20.00");
    EXPECT_EQ(Form("GER", "ENG", false).CanDo(), "they 20.00 from " + Faction("allies").GetName() + ", limit 20.00");
}

TEST_F(FactionActionTest, ConditionsAndTexts)
{
    MakePuppet("ENG", "FRA");
    // A request is valid only from an outsider to the leader, and an invitation only from the
    // leader to a country in no faction.
    const struct
    {
        const char* m_Actor;
        const char* m_Recipient;
        bool m_Value;
        bool m_Valid;
    } cases[] = {
        {"ENG", "GER", true, true},   // asks the leader
        {"ENG", "ITA", true, false},  // asks a member that does not lead
        {"ITA", "GER", true, false},  // a member asks again
        {"GER", "ENG", false, true},  // the leader invites
        {"ITA", "ENG", false, false}, // a member invites
        {"GER", "SOV", false, false}, // invites a country of another faction
    };
    for (const auto& c : cases)
        EXPECT_EQ(Form(c.m_Actor, c.m_Recipient, c.m_Value).IsValid(), c.m_Valid) << c.m_Actor << c.m_Recipient;
    // A government in exile can neither ask nor be invited. The flag is cleared afterwards because
    // ENG is used again below.
    Country("ENG").SetGovernmentInExile(true);
    EXPECT_FALSE(Form("ENG", "GER").IsValid());
    EXPECT_FALSE(Form("GER", "ENG", false).IsValid());
    Country("ENG").SetGovernmentInExile(false);

    // A puppet cannot be invited by itself, and the reason names its overlord.
    EXPECT_FALSE(Form("GER", "FRA", false).IsSelectable());
    EXPECT_EQ(Form("GER", "FRA", false).CanDo(), "puppet of " + Tag("ENG").GetName());
    // This leaves ENG 10000 - 8500 = 1500, short of the 2000 for joining. The description still
    // names the cost on its second line, whether or not it can be paid.
    Country("ENG").ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-8500));
    EXPECT_FALSE(Form("ENG", "GER").IsSelectable());
    EXPECT_EQ(Form("ENG", "GER").CanDo(), "needs 2");
    EXPECT_EQ(Form("ENG", "GER").GetDescription(), "join " + Faction("allies").GetName() + "\ncosts 2.00");
    EXPECT_EQ(Form("GER", "ENG", false).GetDescription(),
              "invite " + Tag("ENG").GetName() + " into " + Faction("allies").GetName() + "\ncosts 3.00");
    // ENG's lack of influence does not matter here: the leader would pay, and GER still has its
    // full 10000.
    EXPECT_EQ(Form("GER", "ENG", false).CanDo(), "invite them");
    EXPECT_EQ(Form("GER", "ENG", false).GetTitle(), Form("GER", "ENG", false).GetTitle());
    EXPECT_EQ(CreateDiplomaticAction(TOKEN_faction_action)->GetActionType(), TOKEN_faction_action);
}

TEST_F(FactionActionTest, WarsWithTheFactionDecideTheEntry)
{
    // At war, but with nobody of the faction: the request goes through.
    ASSERT_TRUE(Declare("ENG", "FRA"));
    // The war with FRA does not count against ENG in either direction, since FRA is in no faction.
    EXPECT_TRUE(Form("ENG", "GER").IsSelectable());
    EXPECT_TRUE(Form("GER", "ENG", false).IsSelectable());
    // The request is left unanswered, so the next war begins while it is still open.
    ASSERT_TRUE(RunForm("ENG", "GER"));

    // Before the answer the asking country goes to war with a member: the
    // acceptance changes nothing and costs nothing, and the leader cannot
    // invite it either.
    ASSERT_TRUE(Declare("ENG", "ITA"));
    // Read after the declaration of war, so that only a charge made by the answer could change it.
    const int influence = Influence("ENG").GetRaw();
    Answer("GER", CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(Country("ENG").GetFaction().IsValid());
    EXPECT_EQ(Influence("ENG").GetRaw(), influence);
    // The same war blocks the other direction, so an invitation is no way around the failed
    // request.
    EXPECT_FALSE(Form("GER", "ENG", false).IsSelectable());
}
