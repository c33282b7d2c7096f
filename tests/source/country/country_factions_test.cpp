// Faction membership: joining with the leader's wars, the relation lost to
// the new enemies, puppets that follow their overlord, the null faction,
// leaving, and the test and tooltip of the diplomacy screen.

#include "country/country.h"

#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "gamestate/country_history.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// The tests make countries of the shared diplomacy world join and leave factions, then read the
// outcome from wars, relations, history entries, log lines and tooltips. Wars and puppet ties are
// put into the state before the join under test, because a join acts on the wars it finds at that
// moment. Relations are compared as raw fixed-point numbers, where 1000 stands for 1.000. The
// second argument of JoinFaction asks for a history entry, the third for entry into the faction's
// wars.
class CountryFactionsTest : public CDiplomacyTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // This row fills in $COUNTRY$, so the test can see which overlord is named. The other
        // tooltip keys have no row here and come back as the key itself.
        return {{"CGM_TOOLTIP_LEAVE_FACTION_PUPPET", "held by $COUNTRY$"}};
    }
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        // A raw 10000 gives each new pair of enemies a relation of -10000 in the checks below.
        SetDiplomacyDefine(EDiplomacyDefine::WARDEC_WAR_DIPLOMACY_HIT, 10000);
    }
    static CWar& WarBetween(const char* attacker, const char* defender, bool limited = false)
    {
        // The pointer goes to the state and the helper does not delete it; callers get a reference
        // to the war that the state now lists.
        CWar* war = new CWar;
        State().AddActiveWar(war);
        war->AddAttacker(false, false, Tag(attacker));
        war->AddDefender(false, false, Tag(defender));
        war->SetLimited(limited);
        return *war;
    }
    static int Relation(const char* holder, const char* target) { return Status(holder, target).GetValue().GetRaw(); }
};
} // namespace

TEST_F(CountryFactionsTest, JoiningEntersTheLeadersWarsButNotALimitedAttack)
{
    // One combination keeps the newcomer out: a limited war in which the leader attacks.
    const struct
    {
        bool m_Limited;
        bool m_LeaderAttacks;
        bool m_Joins;
    } cases[] = {
        {false, true, true},
        {true, true, false},
        // As a defender the limit does not apply.
        {true, false, true},
        {false, false, true},
    };
    for (const auto& c : cases)
    {
        // Each case in a world of its own.
        TearDown();
        // The framework has already run SetUp before the body, so each pass first tears that world
        // down. The SetUp of the last pass is matched by the framework's own TearDown.
        SetUp();
        // The first country to join an empty faction becomes its leader, so Germany has to join
        // before Italy.
        Country("GER").JoinFaction(&Faction("axis"), false, false);
        CWar& war = c.m_LeaderAttacks ? WarBetween("GER", "FRA", c.m_Limited) : WarBetween("FRA", "GER", c.m_Limited);

        Country("ITA").JoinFaction(&Faction("axis"), false, true);

        EXPECT_EQ(war.IsPartOfWar(Tag("ITA")), c.m_Joins) << c.m_Limited << c.m_LeaderAttacks;
        // Italy takes the leader's side: when Germany defends, Italy is in the war and still no
        // attacker.
        EXPECT_EQ(war.IsAttacker(Tag("ITA")), c.m_Joins && c.m_LeaderAttacks);
        EXPECT_EQ(Relation("ITA", "FRA"), c.m_Joins ? -10000 : 0) << c.m_Limited << c.m_LeaderAttacks;
        EXPECT_EQ(Relation("FRA", "ITA"), Relation("ITA", "FRA"));
    }
}

TEST_F(CountryFactionsTest, APuppetJoinsOnlyItsOverlordsWars)
{
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    Add("SOV", "ITA", new CVassal);
    ASSERT_TRUE(Country("ITA").IsPuppet());
    CWar& withoutOverlord = WarBetween("GER", "FRA");
    CWar& withOverlord = WarBetween("GER", "ENG");
    // Germany, the faction's leader, fights in both wars, so the overlord's presence is the one
    // thing that separates them.
    withOverlord.AddAttacker(false, false, Tag("SOV"));

    Country("ITA").JoinFaction(&Faction("axis"), false, true);

    EXPECT_FALSE(withoutOverlord.IsPartOfWar(Tag("ITA")));
    EXPECT_TRUE(withOverlord.IsAttacker(Tag("ITA")));
    EXPECT_EQ(Relation("ITA", "ENG"), -10000);
    EXPECT_EQ(Relation("ITA", "FRA"), 0);
}

TEST_F(CountryFactionsTest, NullAndRepeatedJoinsAreLoggedAndChangeNothing)
{
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    ClearLog();
    // Italy is already a member; a second entry would raise the member count below to 2.
    Country("ITA").JoinFaction(&Faction("axis"), false, true);
    Country("FRA").JoinFaction(nullptr, false, true);
    EXPECT_EQ(&Country("ITA").GetFaction(), &Faction("axis"));
    EXPECT_EQ(Faction("axis").GetNumberOfMembers(), 1);
    EXPECT_FALSE(Country("FRA").GetFaction().IsValid());
    std::string log;
    for (const std::string& line : LogLines(LOG_CATEGORY_GAME))
        log += line;
    EXPECT_NE(log.find("CCountry: " + Country("ITA").GetName() + " failed to join faction " +
                       Faction("axis").GetName()),
              std::string::npos);
    // For a null pointer the message reads "0 faction" where the other one has the faction's name.
    EXPECT_NE(log.find("CCountry: " + Country("FRA").GetName() + " failed to join faction 0 faction"),
              std::string::npos);
}

TEST_F(CountryFactionsTest, JoiningAndLeavingAreRecordedWhenAsked)
{
    CCountryHistory& history = Country("ITA").GetHistory();
    const int before = history.GetEntryCount();
    Country("ITA").JoinFaction(&Faction("axis"), true, false);
    Country("ITA").LeaveFaction(true);
    // Leaving twice changes nothing and records nothing.
    Country("ITA").LeaveFaction(true);
    // One join and one leave make two entries. The ASSERT also guards the index used on the next
    // line.
    ASSERT_EQ(history.GetEntryCount(), before + 2);
    EXPECT_NE(dynamic_cast<const CFactionJoin*>(history.GetEntries()[static_cast<std::size_t>(before)].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CFactionLeave*>(history.GetEntries().back().get()), nullptr);
    EXPECT_EQ(history.GetEntries().back()->GetDate(), State().GetDate());
    EXPECT_FALSE(Country("ITA").GetFaction().IsValid());
    EXPECT_FALSE(Faction("axis").IsMember(Tag("ITA")));
}

TEST_F(CountryFactionsTest, WhoMayLeaveAndWhy)
{
    EXPECT_FALSE(Country("ITA").CanLeaveFaction());
    EXPECT_EQ(Country("ITA").GetLeaveFactionTooltip(), "CGM_TOOLTIP_LEAVE_FACTION_NON_FACTIONED");

    Country("GER").JoinFaction(&Faction("axis"), false, false);
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    EXPECT_TRUE(Country("GER").IsFactionLeader());
    EXPECT_FALSE(Country("GER").CanLeaveFaction());
    EXPECT_EQ(Country("GER").GetLeaveFactionTooltip(), "CGM_TOOLTIP_LEAVE_FACTION_LEADER");
    EXPECT_FALSE(Country("ITA").IsFactionLeader());
    EXPECT_TRUE(Country("ITA").CanLeaveFaction());
    EXPECT_EQ(Country("ITA").GetLeaveFactionTooltip(), "");

    // A puppet stays while its overlord is in a faction, any faction.
    Add("SOV", "ITA", new CVassal);
    // Being a puppet does not hold Italy by itself: its overlord has no faction yet.
    EXPECT_TRUE(Country("ITA").CanLeaveFaction());
    Country("SOV").JoinFaction(&Faction("allies"), false, false);
    EXPECT_FALSE(Country("ITA").CanLeaveFaction());
    EXPECT_EQ(Country("ITA").GetLeaveFactionTooltip(), "held by " + Country("SOV").GetName());
}
