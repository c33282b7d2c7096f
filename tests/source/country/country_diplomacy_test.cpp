// Friend and foe between countries: war follow-up, friendship and hierarchy,
// pacts, puppets and desperation, relation values and their drift,
// neutrality, threat and the war-entry limit.

#include "country/country.h"
#include "country/country_game_state.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "gamestate/simulation_steps.h"
#include "rules/modifier_key.h"
#include "source/diplomacy/diplomacy_fixture.h"

namespace
{
using namespace diplomacy_test;

// Stands in for the game's knowledge of who is human. At most one country is.
struct SHumans : CCountryGameState
{
    bool IsHuman(int index) const override { return index == m_Human; }
    // The default of -1 matches no country index, so everyone counts as a computer until a test
    // sets it.
    int m_Human = -1;
};

// A small world without a map, in which countries are named by their letters. Tests hang their own
// local objects into global hooks, and those hooks are cleared here.
class CountryDiplomacyTest : public CDiplomacyTest
{
protected:
    // Short texts let the tests compare whole strings. The bar at the end of the tooltip texts
    // marks where one line stops and the next begins.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"RELATION_CAPPED", "capped"},       {"DIPRELCH_WAR", "war"},
                {"DIPRELCH_GUARANTEE", "guarantee"}, {"CAN_NOT_ADD_WARGOAL_UNTIL", "not before $DATE$"},
                {"WARNE_THREAT", "threat $VAL$|"},   {"WARNE_FACTION", "$NAME$ $VAL$|"},
                {"WARNE_CONTINENT", "continent $VAL$|"}};
    }
    void TearDown() override
    {
        // By now the test's local objects are gone and the hooks still hold their addresses, so
        // they are cleared before the base class takes the world down.
        SetCountryGameState(nullptr);
        SetSimulationSteps(nullptr);
        CDiplomacyTest::TearDown();
    }
    // Registers the war with the state first and then adds one country to each side. The reference
    // lets a test take a side out again or ask about war goals.
    static CWar& WarBetween(const char* attacker, const char* defender)
    {
        CWar* war = new CWar;
        State().AddActiveWar(war);
        war->AddAttacker(false, false, Tag(attacker));
        war->AddDefender(false, false, Tag(defender));
        return *war;
    }
    // Writes straight into the live table of rules, in raw thousandths: 1000 means 1.000.
    static void SetAlignmentDefine(EAlignmentDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ALIGNMENT)[static_cast<std::size_t>(define)] = raw;
    }
    static void SetModifier(const char* letters, int key, int raw)
    {
        // A failure here leaves only this helper. The calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(Country(letters).GetCumulativeModifier().SetValue(key, CFixedPoint::FromRaw(raw)));
    }
    // The first country is the one that feels threatened, the second the one that causes it. Each
    // direction has its own record.
    static int Threat(const char* feeling, const char* from) { return Status(feeling, from).GetThreat().GetRaw(); }
};
} // namespace

TEST_F(CountryDiplomacyTest, ComputerCountryDemobilisesAtPeace)
{
    SHumans humans;
    // Makes France the human side, so that one war shows both treatments.
    humans.m_Human = Tag("FRA").GetIndex();
    SetCountryGameState(&humans);
    CWar& war = WarBetween("GER", "FRA");
    ASSERT_TRUE(Country("GER").IsMobilized());
    // Leaving its only war puts Germany at peace, which must undo the mobilisation at once.
    war.RemoveAttacker(false, Tag("GER"));
    EXPECT_FALSE(Country("GER").IsMobilized());
    EXPECT_TRUE(Country("GER").GetTimedModifiers().IsEmpty());
    war.RemoveDefender(false, Tag("FRA"));
    // A human's country stays mobilised after the war, as the decision is left to the player.
    EXPECT_TRUE(Country("FRA").IsMobilized());
}

TEST_F(CountryDiplomacyTest, FollowUpOfAWarChange)
{
    struct SSteps : CSimulationSteps
    {
        void ReplaceDisallowedLaws(CCountry&) override { m_Calls += "laws"; }
        std::string m_Calls;
    } steps;
    SetSimulationSteps(&steps);
    // At peace, so the law step is called exactly once.
    Country("GER").OnWarStatusChanged();
    EXPECT_EQ(steps.m_Calls, "laws");
    // At war the laws are not tested again.
    WarBetween("GER", "FRA");
    // Starting the war may itself have called the follow-up, so the record is emptied before the
    // call that is tested.
    steps.m_Calls.clear();
    Country("GER").OnWarStatusChanged();
    EXPECT_EQ(steps.m_Calls, "");
}

TEST_F(CountryDiplomacyTest, WarGoalWaitsUntilTheDateHasPassed)
{
    CWar& war = WarBetween("GER", "FRA");
    // The next date is the present hour. The date has to lie in the past, so waiting is still
    // required here and one hour later it is not.
    Status("GER", "FRA").SetNextWargoalDate(State().GetDate());
    EXPECT_FALSE(Country("GER").CanAddWarGoal(Tag("FRA"), &war));
    const std::string text = Country("GER").GetWarGoalWaitText(Tag("FRA"));
    // Finding the text at position 0 means that it starts with it. The rest of the date is left
    // open.
    EXPECT_EQ(text.rfind("not before 1936", 0), 0u) << text;
    AdvanceHours(1);
    EXPECT_TRUE(Country("GER").CanAddWarGoal(Tag("FRA"), &war));
    // Without a war there is nothing to add a goal to, even though the date has passed.
    EXPECT_FALSE(Country("GER").CanAddWarGoal(Tag("FRA"), nullptr));
    EXPECT_EQ(Country("GER").GetWarGoalWaitText(Tag("FRA")), "");
}

TEST_F(CountryDiplomacyTest, FriendshipRules)
{
    // Clears the two flags in both directions for all pairs. Relations, factions and wars are not
    // touched, so the hierarchy and the war made in the test stay.
    const auto reset = [] {
        for (const char* letters : {"GER", "ENG", "SOV", "FRA", "ITA"})
            for (const char* other : {"GER", "ENG", "SOV", "FRA", "ITA"})
            {
                Status(letters, other).SetFightingTogether(false);
                Status(letters, other).SetMilitaryAccess(false);
            }
    };
    // 1: the own tag.
    EXPECT_TRUE(Country("GER").IsFriend(Tag("GER"), false));
    // 2 to 4: the hierarchy of ITA and SOV under GER.
    Add("GER", "ITA", new CVassal);
    Add("GER", "SOV", new CVassal);
    EXPECT_TRUE(Country("GER").IsFriend(Tag("ITA"), false));
    EXPECT_TRUE(Country("ITA").IsFriend(Tag("GER"), false));
    // Neither rules the other; they are friends because they share Germany as overlord.
    EXPECT_TRUE(Country("ITA").IsFriend(Tag("SOV"), false));
    // Two countries without an overlord are not friends by rule 4.
    EXPECT_FALSE(Country("ENG").IsFriend(Tag("FRA"), false));
    // 5: one real faction; the null faction makes no friends.
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    Country("FRA").JoinFaction(&Faction("allies"), false, false);
    EXPECT_TRUE(Country("ENG").IsFriend(Tag("FRA"), false));
    // Joining the null faction is how a country leaves its own. Both then have the same null
    // faction, which must not count as a common one.
    Country("ENG").JoinFaction(&CNullFaction::GetInstance(), false, false);
    Country("FRA").JoinFaction(&CNullFaction::GetInstance(), false, false);
    EXPECT_FALSE(Country("ENG").IsFriend(Tag("FRA"), false));
    // 6: an alliance.
    CAlliance* alliance = Add("ENG", "FRA", new CAlliance);
    EXPECT_TRUE(Country("ENG").IsFriend(Tag("FRA"), false));
    State().GetDiplomacy().EndRelation(alliance);
    EXPECT_FALSE(Country("ENG").IsFriend(Tag("FRA"), false));
    // 7: co-belligerents, unless at war with each other since.
    Status("FRA", "ENG").SetFightingTogether(true);
    Status("ENG", "FRA").SetFightingTogether(true);
    EXPECT_TRUE(Country("ENG").IsFriend(Tag("FRA"), false));
    EXPECT_TRUE(Country("ENG").IsWarPartnerOf(Tag("FRA")));
    // The flags are still set, so the war alone ends the friendship and the partnership.
    WarBetween("ENG", "FRA");
    EXPECT_FALSE(Country("ENG").IsFriend(Tag("FRA"), false));
    EXPECT_FALSE(Country("ENG").IsWarPartnerOf(Tag("FRA")));
    // Without this the flags of rule 7 would still be set while rule 8 is tested.
    reset();
    // 8: military access only when asked for.
    Status("GER", "ENG").SetMilitaryAccess(true);
    EXPECT_FALSE(Country("GER").IsFriend(Tag("ENG"), false));
    // The second argument decides whether access counts. The record is the same in both calls.
    EXPECT_TRUE(Country("GER").IsFriend(Tag("ENG"), true));
}

TEST_F(CountryDiplomacyTest, HierarchyOfTwoPuppets)
{
    Add("GER", "ITA", new CVassal);
    Add("GER", "SOV", new CVassal);
    // Two vassal bonds of one country: the overlord of the higher index wins.
    Add("FRA", "ITA", new CVassal);
    EXPECT_EQ(Country("ITA").GetOverlord().ToString(), "FRA");
    EXPECT_TRUE(Country("ITA").IsPuppet());
    EXPECT_TRUE(Country("SOV").IsMasterOrPuppetOf(Tag("GER")));
    EXPECT_TRUE(Country("GER").IsMasterOrPuppetOf(Tag("SOV")));
    EXPECT_FALSE(Country("GER").IsMasterOrPuppetOf(Tag("ENG")));
    // The null tag is nobody's master or puppet, and asking about it must not fail.
    EXPECT_FALSE(Country("GER").IsMasterOrPuppetOf(CCountryTag()));
    Add("GER", "ENG", new CVassal);
    // Two vassals of Germany belong to one hierarchy, although there is no bond between them.
    EXPECT_TRUE(Country("SOV").IsMasterOrPuppetOf(Tag("ENG")));
    // Friendly countries: the hierarchy in database order.
    std::vector<std::string> friends;
    for (const CCountryTag& tag : Country("SOV").GetFriendlyCountries())
        friends.push_back(tag.ToString());
    // Italy is missing, since France is its overlord by now. The asking country itself is in the
    // list.
    EXPECT_EQ(friends, (std::vector<std::string>{"GER", "ENG", "SOV"}));
}

TEST_F(CountryDiplomacyTest, BreakingAPactByPeriod)
{
    // Months are in thousandths too. Up to month 12 nothing breaks the pact. The rule months of 24
    // then give three periods, from 12, 36 and 60, with thresholds of 10, 5 and 3. From month 84
    // the balance no longer counts.
    SetDiplomacyDefine(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS, 12000);
    SetDiplomacyDefine(EDiplomacyDefine::NAP_FORCE_BALANCE_RULE_MONTHS, 24000);
    SetDiplomacyDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_1, 10000);
    SetDiplomacyDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_2, 5000);
    SetDiplomacyDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_3, 3000);
    const COrvDate start = State().GetDate();
    CNap* pact = Add("GER", "FRA", new CNap);
    EXPECT_FALSE(Country("GER").CanBreakNAPWith(Tag("ENG")));
    // GER's balance is 4.000.
    pact->SetPowers(4, 1);
    const CFixedPoint four = pact->GetBalance();
    ASSERT_EQ(four.GetRaw(), 4000);
    // A balance of 4 misses the thresholds of 10 and 5 and passes 3, so the answer turns at month
    // 60. The months 35, 36 and 59 lie at the edges of the periods.
    const struct { int months; bool first; } cases[] = {
        {11, false}, {12, false}, {35, false}, {36, false}, {59, false}, {60, true}, {84, true},
    };
    for (const auto& c : cases)
    {
        // Each case counts from the start, so the months do not add up from one case to the next.
        COrvDate date = start;
        date.AddMonths(c.months);
        State().SetDate(date);
        EXPECT_EQ(Country("GER").CanBreakNAPWith(Tag("FRA")), c.first) << c.months;
    }
    // A balance of 0 is -1 from the second party's side, below every threshold.
    pact->SetPowers(0, 4);
    ASSERT_EQ(pact->GetBalance().GetRaw(), 0);
    // Shows the end of the last period: at 83 months the balance still forbids it, at 84 it is no
    // longer asked.
    const struct { int months; bool second; } inverted[] = {{60, false}, {83, false}, {84, true}};
    for (const auto& c : inverted)
    {
        COrvDate date = start;
        date.AddMonths(c.months);
        State().SetDate(date);
        EXPECT_EQ(Country("FRA").CanBreakNAPWith(Tag("GER")), c.second) << c.months;
    }
}

TEST_F(CountryDiplomacyTest, DesperationWithoutWeighedLand)
{
    CCountry& germany = Country("GER");
    // At peace there is no desperation, whatever the country holds.
    EXPECT_EQ(germany.CalcDesperation().GetRaw(), 0);
    WarBetween("GER", "FRA");
    // No core province in an owner area: nothing is held of nothing.
    EXPECT_EQ(germany.CalcDesperation().GetRaw(), 1000);
}

TEST_F(CountryDiplomacyTest, RelationValues)
{
    // The two directions start apart, 150.000 and -50.000, to show that one change leaves both
    // with the same value.
    Status("GER", "FRA").SetValue(CFixedPoint::FromRaw(150000));
    Status("FRA", "GER").SetValue(CFixedPoint::FromRaw(-50000));
    // Far more than the range allows, so the result stops at 200.000.
    Country("GER").ChangeRelation(Tag("FRA"), CFixedPoint::FromRaw(2000000000));
    EXPECT_EQ(Status("GER", "FRA").GetValue().GetRaw(), 200000);
    EXPECT_EQ(Status("FRA", "GER").GetValue().GetRaw(), 200000);
    Country("GER").ChangeRelation(Tag("FRA"), CFixedPoint::FromRaw(-2000000000));
    EXPECT_EQ(Status("FRA", "GER").GetValue().GetRaw(), -200000);

    // A war drifts down past the cap.
    Country("GER").ChangeRelation(Tag("FRA"), CFixedPoint::FromRaw(350000));
    WarBetween("GER", "FRA");
    EXPECT_EQ(Country("GER").CalcRelationChange(Tag("FRA")).GetRaw(), -100);
    // The text shows twelve times the value of CalcRelationChange: -0.100 becomes -1.20.
    EXPECT_EQ(Country("GER").GetRelationChangeText(Tag("FRA")), "\xA7R-1.20\xA7W: war\n");

    // A guarantee: capped above 100.000, counted at exactly 100.000.
    Add("ENG", "SOV", new CGuarantee);
    Country("ENG").ChangeRelation(Tag("SOV"), CFixedPoint::FromRaw(150000));
    EXPECT_EQ(Country("ENG").CalcRelationChange(Tag("SOV")).GetRaw(), 0);
    EXPECT_EQ(Country("ENG").GetRelationChangeText(Tag("SOV")), "capped");
    // Brings the value to exactly 100.000, where the guarantee still counts. Its 0.080 is shown as
    // 0.96, again twelve times as much.
    Country("ENG").ChangeRelation(Tag("SOV"), CFixedPoint::FromRaw(-50000));
    EXPECT_EQ(Country("ENG").CalcRelationChange(Tag("SOV")).GetRaw(), 80);
    EXPECT_EQ(Country("ENG").GetRelationChangeText(Tag("SOV")), "\xA7G+0.96\xA7W: guarantee\n");
    EXPECT_EQ(Country("ENG").GetRelationChangeText(Tag("ITA")), "");

    // Overlord and puppet grow closer past the cap, unless a human plays one.
    Add("ITA", "ENG", new CVassal);
    EXPECT_EQ(Country("ENG").CalcRelationChange(Tag("ITA")).GetRaw(), 2250);
    EXPECT_EQ(Country("ITA").CalcRelationChange(Tag("ENG")).GetRaw(), 2250);
    SHumans humans;
    humans.m_Human = Tag("ITA").GetIndex();
    SetCountryGameState(&humans);
    // With a human on either side 2.000 of the 2.250 falls away. Here Italy is the human one, seen
    // from its vassal.
    EXPECT_EQ(Country("ENG").CalcRelationChange(Tag("ITA")).GetRaw(), 250);
    SetCountryGameState(nullptr);

    // The month's drift: half of it, the same value both ways.
    Status("SOV", "ENG").SetValue(CFixedPoint::FromRaw(7));
    Country("ENG").ApplyMonthlyRelationDrift();
    // Half of 80 is 40, added to England's own 100000 and written to both records.
    EXPECT_EQ(Status("ENG", "SOV").GetValue().GetRaw(), 100040);
    EXPECT_EQ(Status("SOV", "ENG").GetValue().GetRaw(), 100040);
}

TEST_F(CountryDiplomacyTest, Neutrality)
{
    CCountry& germany = Country("GER");
    germany.SetEffectiveNeutrality(CFixedPoint::FromRaw(12000));
    germany.SetNeutrality(CFixedPoint::FromRaw(-5000));
    // The stored value stops at 0, and setting it leaves the effective value alone.
    EXPECT_EQ(germany.GetNeutrality().GetRaw(), 0);
    EXPECT_EQ(germany.GetEffectiveNeutrality().GetRaw(), 12000);

    germany.ChangeNeutrality(CFixedPoint::FromRaw(120000), false);
    EXPECT_EQ(germany.GetNeutrality().GetRaw(), 120000);
    // 12000 and 120000 would make 132000, but the effective value stops at 100.000. The stored one
    // has no such limit here and goes to 120.000.
    EXPECT_EQ(germany.GetEffectiveNeutrality().GetRaw(), 100000);
    germany.ChangeNeutrality(CFixedPoint::FromRaw(-2000000000), false);
    // Both values of the second argument are tried, and the floor of 0 holds with each.
    germany.ChangeNeutrality(CFixedPoint::FromRaw(-2000000000), true);
    EXPECT_EQ(germany.GetNeutrality().GetRaw(), 0);
    EXPECT_EQ(germany.GetEffectiveNeutrality().GetRaw(), 0);
    germany.ChangeNeutrality(CFixedPoint::FromRaw(2000000000), true);
    // The two additions make 4000000000, more than 32 bits with a sign can hold. The value must
    // stop at the largest number and not turn negative.
    germany.ChangeNeutrality(CFixedPoint::FromRaw(2000000000), true);
    EXPECT_EQ(germany.GetNeutrality().GetRaw(), INT32_MAX);

    germany.JoinFaction(&Faction("axis"), false, false);
    Faction("axis").GetRule().SetValue(_RULE_LIMITED_WAR_, true);
    germany.UpdateRulesFromFaction();
    EXPECT_TRUE(germany.GetRules().GetValue(_RULE_LIMITED_WAR_));
    // The faction is noted as the one source of the rules. After leaving it, both the rule and the
    // source have to be gone.
    EXPECT_EQ(germany.GetRules().GetSources().GetSize(), 1);
    germany.JoinFaction(&CNullFaction::GetInstance(), false, false);
    germany.UpdateRulesFromFaction();
    EXPECT_FALSE(germany.GetRules().GetValue(_RULE_LIMITED_WAR_));
    EXPECT_EQ(germany.GetRules().GetSources().GetSize(), 0);
}

TEST_F(CountryDiplomacyTest, ThreatProximity)
{
    // GER stands one unit from the democratic corner, which is the nearest
    // to every country outside a faction: the alignment factor is 1.000.
    SetAlignmentDefine(EAlignmentDefine::FACTION_THREAT_DIST, 1000);
    Country("GER").GetAlignment().SetPosition(CFixedPoint::FromRaw(1000), CFixedPoint());
    // With an amount of 1.000 the result can be read as the factor itself.
    const CFixedPoint amount = CFixedPoint::FromRaw(1000);
    // The null tag gives no proximity at all.
    EXPECT_EQ(Country("GER").GetThreatProximityFactor(CCountryTag(), amount).GetRaw(), 0);
    // Without a map the capitals lie at distance 0: a full proximity.
    EXPECT_EQ(Country("GER").GetThreatProximityFactor(Tag("FRA"), amount).GetRaw(), 1000);
    // A country without provinces has no range: 1.001.
    Country("ITA").RemoveOwnedProvince(m_Provinces[static_cast<std::size_t>(Tag("ITA").GetIndex() - 1)].get());
    EXPECT_EQ(Country("GER").GetThreatProximityFactor(Tag("ITA"), amount).GetRaw(), 1001);
    Country("GER").SetNeighbour(Tag("ITA").GetIndex(), true, true);
    // Being a neighbour gives the full 1.000 and replaces the 1.001 of a country without range.
    EXPECT_EQ(Country("GER").GetThreatProximityFactor(Tag("ITA"), amount).GetRaw(), 1000);
    // A modder's distance of 50: its square passes 32 bits.
    SetAlignmentDefine(EAlignmentDefine::FACTION_THREAT_DIST, 50000);
    // 50000 squared is 2500000000, above the 2147483647 of a signed 32-bit number.
    Country("GER").GetAlignment().SetPosition(CFixedPoint::FromRaw(50000), CFixedPoint());
    EXPECT_EQ(Country("GER").GetThreatProximityFactor(Tag("FRA"), amount).GetRaw(), 1000);
    // A zero distance makes the factor -0.001.
    SetAlignmentDefine(EAlignmentDefine::FACTION_THREAT_DIST, 0);
    // 10.000 times -0.001 is -0.010. The larger amount keeps the small factor from vanishing in
    // the rounding.
    EXPECT_EQ(Country("GER").GetThreatProximityFactor(Tag("FRA"), CFixedPoint::FromRaw(10000)).GetRaw(), -10);
}

TEST_F(CountryDiplomacyTest, ThreatTowardsTheWorld)
{
    SetAlignmentDefine(EAlignmentDefine::FACTION_THREAT_DIST, 1000);
    Country("GER").GetAlignment().SetPosition(CFixedPoint::FromRaw(1000), CFixedPoint());
    Country("GER").UpdateModifiers();
    Country("FRA").UpdateModifiers();
    // Outside a faction GER causes half the threat.
    Country("GER").IncreaseThreat(CFixedPoint::FromRaw(10000), CFixedPoint::FromRaw(1000));
    // 10.000 at full proximity, halved because Germany stands outside a faction.
    EXPECT_EQ(Threat("FRA", "GER"), 5000);
    // A country is no threat to itself.
    EXPECT_EQ(Threat("GER", "GER"), 0);
    // The floor, 5 %, holds after a full resistance.
    SetModifier("FRA", MODIFIER_THREAT_RESISTANCE, 1000);
    Country("GER").IncreaseThreat(CFixedPoint::FromRaw(10000), CFixedPoint::FromRaw(1000));
    // Full resistance would leave nothing of the 5000, but 5 % of it, 250, still comes through on
    // top of the earlier 5000.
    EXPECT_EQ(Threat("FRA", "GER"), 5250);
    // Never below 0.
    SetModifier("FRA", MODIFIER_THREAT_RESISTANCE, 0);
    Country("GER").IncreaseThreat(CFixedPoint::FromRaw(-1000000), CFixedPoint::FromRaw(1000));
    EXPECT_EQ(Threat("FRA", "GER"), 0);
    EXPECT_EQ(Threat("ENG", "GER"), 0);
}

TEST_F(CountryDiplomacyTest, WarEntryLimit)
{
    CCountry& germany = Country("GER");
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(Tag("FRA")).GetRaw(), 0);
    // The tooltip starts with the threat line, even at 0; no faction line.
    EXPECT_EQ(germany.GetMaxNeutralityForWarWithTooltip(Tag("FRA")), "threat 0|");
    Status("FRA", "GER").SetThreat(CFixedPoint::FromRaw(30000));
    Status("GER", "FRA").SetThreat(CFixedPoint::FromRaw(10000));
    // The higher of the two threats counts, 30.000 and not 10.000, so the limit is the same from
    // either side.
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(Tag("FRA")).GetRaw(), 30000);
    EXPECT_EQ(Country("FRA").GetMaxNeutralityForWarWith(Tag("GER")).GetRaw(), 30000);
    // There is no "aquire_all_cores": the null type never gives claims.
    SetDiplomacyDefine(EDiplomacyDefine::NEUT_REDUCTION_AT_CLAIMS, 5000);
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(Tag("FRA")).GetRaw(), 30000);
    // A faction's neutrality counts.
    Faction("axis").Read(*Reader("neutrality = 15"));
    germany.JoinFaction(&Faction("axis"), false, false);
    // The faction's 15.000 is added to the threat's 30.000.
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(Tag("FRA")).GetRaw(), 45000);
    EXPECT_EQ(germany.GetMaxNeutralityForWarWithTooltip(Tag("FRA")), "threat 30|" + Faction("axis").GetName() +
                                                                        " \xA7G+15|");
    // A negative threat is shown as it is, but the limit is never below 0.
    germany.JoinFaction(&CNullFaction::GetInstance(), false, false);
    Status("FRA", "GER").SetThreat(CFixedPoint::FromRaw(-5000));
    // Of -5.000 and -7.000 the higher is -5.000, which the tooltip shows while the limit itself
    // stops at 0.
    Status("GER", "FRA").SetThreat(CFixedPoint::FromRaw(-7000));
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(Tag("FRA")).GetRaw(), 0);
    EXPECT_EQ(germany.GetMaxNeutralityForWarWithTooltip(Tag("FRA")), "threat -5|");
    EXPECT_FALSE(germany.GetAreActingCapitalsOnSameContinent(&Country("FRA")));
    // A null country gives a plain no.
    EXPECT_FALSE(germany.GetAreActingCapitalsOnSameContinent(nullptr));
}
