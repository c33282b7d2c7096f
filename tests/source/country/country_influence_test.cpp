// The daily upkeep of a country's influences and the end of an influence
// with its message.

#include "country/country.h"

#include "diplomacy/relation.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"

#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

class CountryInfluenceTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        SetDiplomacyDefine(EDiplomacyDefine::INFLUENCE_UPKEEP, 1000);
        SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE, 30000);
        Country("ENG").JoinFaction(&Faction("allies"), false, false);
    }

    static void Influence(const char* influencer, const char* influenced)
    {
        auto* influence = new CInfluence;
        influence->SetFirst(Tag(influencer));
        influence->SetSecond(Tag(influenced));
        influence->SetStartDate(State().GetDate());
        State().GetDiplomacy().AddRelation(influence);
    }
    static bool Influences(const char* influencer, const char* influenced)
    {
        return Status(influenced, influencer).IsBeingInfluenced();
    }
    static void SetInfluencePoints(CCountry& country, int raw)
    {
        country.ChangeDiplomaticInfluence(Fixed(-1000000000));
        country.ChangeDiplomaticInfluence(Fixed(raw));
    }
    // The value of the first message under the name, or "-" when it has none.
    std::string Value(std::size_t message, const std::string& name) const
    {
        std::string found = "-";
        for (const auto& [key, value] : m_Shell.m_Logged.at(message)->GetTextValues())
            if (key == name)
                found = value;
        return found;
    }
    std::vector<std::string> Types() const
    {
        std::vector<std::string> types;
        for (const auto& message : m_Shell.m_Logged)
            types.push_back(message->GetType()->GetName());
        return types;
    }
};
} // namespace

// 1.500 points pay the first of three influences; the second drives them
// below 0, so it ends and so does the third.
TEST_F(CountryInfluenceTest, UnpaidInfluencesEndInDatabaseOrder)
{
    CCountry& england = Country("ENG");
    EXPECT_EQ(england.GetInfluenceUpkeep(), Fixed(0));
    england.PayInfluenceUpkeep();
    for (const char* target : {"SOV", "FRA", "ITA"})
        Influence("ENG", target);
    EXPECT_EQ(england.CalculateNumberOfActiveInfluences(), 3);
    EXPECT_EQ(england.GetInfluenceUpkeep(), Fixed(3000));
    SetInfluencePoints(england, 1500);
    const int relations = State().GetDiplomacy().GetRelations().GetSize();
    england.PayInfluenceUpkeep();
    EXPECT_EQ(england.GetDiplomaticInfluence(), Fixed(0));
    EXPECT_TRUE(Influences("ENG", "SOV"));
    EXPECT_FALSE(Influences("ENG", "FRA"));
    EXPECT_FALSE(Influences("ENG", "ITA"));
    EXPECT_FALSE(Country("FRA").IsInfluenced());
    EXPECT_EQ(State().GetDiplomacy().GetRelations().GetSize(), relations - 2);
    EXPECT_EQ(Types(), (std::vector<std::string>{"OTHERINFLUENCESTOP", "OTHERINFLUENCESTOP"}));
}

TEST_F(CountryInfluenceTest, PointsThatReachExactlyZeroKeepTheInfluence)
{
    Influence("ENG", "FRA");
    SetInfluencePoints(Country("ENG"), 1000);
    Country("ENG").PayInfluenceUpkeep();
    EXPECT_EQ(Country("ENG").GetDiplomaticInfluence(), Fixed(0));
    EXPECT_TRUE(Influences("ENG", "FRA"));
    EXPECT_TRUE(m_Shell.m_Logged.empty());
}

// The message type and the days by the local player and the define; the
// days are truncated before the sign test.
TEST_F(CountryInfluenceTest, EndMessageFollowsTheLocalPlayerAndTheDays)
{
    const struct
    {
        const char* local;
        int days;
        const char* type;
        std::string time;
    } cases[] = {
        {"ENG", -1000, "WEINFLUENCESTOP", "UNLIMITED"},
        {"FRA", -500, "THEYINFLUENCESTOP", "0"},
        {"GER", 2500, "OTHERINFLUENCESTOP", "2"},
    };
    for (const auto& c : cases)
    {
        m_Shell.m_Logged.clear();
        State().SetLocalTag(Tag(c.local));
        SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE, c.days);
        Influence("ENG", "FRA");
        Country("ENG").EndInfluence(Country("FRA"));
        EXPECT_FALSE(Influences("ENG", "FRA")) << c.local;
        ASSERT_EQ(Types(), std::vector<std::string>{c.type}) << c.local;
        EXPECT_EQ(Value(0, "TIME"), c.time) << c.local;
        EXPECT_EQ(Value(0, "ACTOR"), Country("ENG").GetName());
        EXPECT_EQ(Value(0, "RECIPIENT"), Country("FRA").GetName());
        // The fixture's align-towards modifier is there, with no value set.
        EXPECT_EQ(Value(0, "VAL"), "0.00");
    }
    State().SetLocalTag(CCountryTag());
}

// Without a faction the influence ends silently; an influence that no
// longer exists still tells the players.
TEST_F(CountryInfluenceTest, FactionDecidesTheMessage)
{
    Influence("ENG", "FRA");
    Country("ENG").EndInfluence(Country("FRA"));
    EXPECT_EQ(Types().size(), 1u);
    Country("ENG").EndInfluence(Country("FRA"));
    EXPECT_EQ(Types().size(), 2u);

    m_Shell.m_Logged.clear();
    Country("GER").EndInfluence(Country("SOV"));
    EXPECT_TRUE(m_Shell.m_Logged.empty());
}

// An alignment ends through the relation list and tells the players by the
// local player's side, naming the aligning country's title; an alignment
// towards a country without a valid faction ends silently.
TEST_F(CountryInfluenceTest, AlignmentEndsWithItsOwnMessages)
{
    const struct
    {
        const char* local;
        const char* type;
    } cases[] = {
        {"FRA", "WEALIGNSTOP"},
        {"ENG", "THEYALIGNSTOP"},
        {"GER", "OTHERALIGNSTOP"},
    };
    for (const auto& c : cases)
    {
        m_Shell.m_Logged.clear();
        State().SetLocalTag(Tag(c.local));
        auto* alignment = new CAlign;
        alignment->SetFirst(Tag("FRA"));
        alignment->SetSecond(Tag("ENG"));
        alignment->SetStartDate(State().GetDate());
        State().GetDiplomacy().AddRelation(alignment);
        ASSERT_TRUE(Status("FRA", "ENG").IsAligning()) << c.local;
        Country("FRA").EndAlignment(Country("ENG"));
        EXPECT_FALSE(Status("FRA", "ENG").IsAligning()) << c.local;
        ASSERT_EQ(Types(), std::vector<std::string>{c.type}) << c.local;
        EXPECT_EQ(Value(0, "ACTOR"), Country("FRA").GetName());
        EXPECT_EQ(Value(0, "RECIPIENT"), Country("ENG").GetName());
        EXPECT_EQ(Value(0, "FACTION"), Faction("allies").GetName());
        EXPECT_EQ(Value(0, "TIME"), "30");
        // The last of the two titles is the aligning country's.
        EXPECT_EQ(Value(0, "MONARCHTITLE"), Country("FRA").GetGovernmentTitle());
    }
    State().SetLocalTag(CCountryTag());

    m_Shell.m_Logged.clear();
    Country("ENG").EndAlignment(Country("SOV"));
    EXPECT_TRUE(m_Shell.m_Logged.empty());
}
