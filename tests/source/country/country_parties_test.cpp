// Party politics: the cabinet seats shared out by popularity, the monthly
// popularity step with its pull, ruling support, noise and crowding, and
// elections with their dates, draws, winners and message.

#include "country/country.h"

#include "country/country_game_state.h"
#include "gamestate/country_history.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology_data.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_type.h"
#include "persistence/id_registry.h"
#include "rules/modifier_key.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

struct SLocalGermany : CCountryGameState
{
    bool IsLocalPlayer(const CCountryTag& tag) const override { return tag.ToString() == "GER"; }
};

class CountryPartiesTest : public CDiplomacyTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"POL_PARTY_MINISTER_DISSENT", "crowding "}, {"POL_PARTY_DISTANCE_FROM_ORG", "pull "}};
    }
    // liberal 1, social 2, nazi 3; ten positions share the cabinet, the
    // eleventh is not changeable.
    void LoadDefinitions() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { faction = { tag = allies } liberal = { } social = { } }\n"
                   "fascism = { faction = { tag = axis } nazi = { } }\n"));
        std::string positions;
        for (int i = 1; i <= 10; ++i)
            positions += "post" + std::to_string(i) + " = { }\n";
        positions += "fixed = { changeable = no }\n";
        CGovernmentPositionDataBase::GetInstance().Load(Reader(positions));
        CMinisterTypeDataBase::GetInstance().Load(Reader("plain = { }"));
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { election = yes duration = 48 }\n"
                                                       "junta = { election = no duration = 0 }\n"));
    }
    std::string GetCountries() const override
    {
        return "GER = { color = { 1 2 3 } ministers = {\n"
               " 1 = { name = \"A\" ideology = social post1 = plain post2 = plain post3 = plain }\n"
               " 2 = { name = \"B\" ideology = social post1 = plain post2 = plain post3 = plain }\n"
               " 3 = { name = \"C\" ideology = liberal post1 = plain post2 = plain post3 = plain } } }\n"
               "ENG = { color = { 4 5 6 } }";
    }
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        Germany().SetGovernment(Government("republic"));
        Germany().SetRulingIdeology(Ideology("liberal"));
        SetPopularity({0, 0, 0});
    }
    void TearDown() override
    {
        SetCountryGameState(nullptr);
        CDiplomacyTest::TearDown();
    }

    static CCountry& Germany() { return Country("GER"); }
    static CIdeology& Ideology(const char* key) { return *CIdeologyDataBase::GetInstance().FindByName(key); }
    static CGovernment& Government(const char* key) { return *CGovernmentDataBase::GetInstance().FindByName(key); }
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    // Popularity of liberal, social and nazi, in thousandths.
    static void SetPopularity(const std::vector<int>& raw)
    {
        for (std::size_t i = 0; i < raw.size(); ++i)
            Germany().AccessIdeologyPopularity().SetValueAt(static_cast<int>(i) + 1, CFixedPoint::FromRaw(raw[i]), 0);
    }
    static void SetOrganisation(const std::vector<int>& raw)
    {
        for (std::size_t i = 0; i < raw.size(); ++i)
            Germany().AccessIdeologyOrganization().SetValueAt(static_cast<int>(i) + 1, CFixedPoint::FromRaw(raw[i]),
                                                              0);
    }
    // The seats of liberal, social and nazi.
    static std::vector<int> Seats()
    {
        const std::vector<int>& cabinet = Germany().GetCabinet();
        return {cabinet[1], cabinet[2], cabinet[3]};
    }
    static int LastChange(const char* ideology)
    {
        return Germany().GetIdeologyPopularity().GetLastChange(Ideology(ideology).GetIndex()).GetRaw();
    }
    static CMinister& Minister(int id)
    {
        return *dynamic_cast<CMinister*>(CIdRegistry::GetInstance().Find(CID(CMinister::ID_TYPE, id)));
    }
    static int Post(int n)
    {
        return CGovernmentPositionDataBase::GetInstance().FindByName("post" + std::to_string(n))->GetIndex();
    }
};
} // namespace

TEST_F(CountryPartiesTest, CabinetSeatsFollowPopularity)
{
    const struct
    {
        std::vector<int> m_Popularity;
        int m_Cutoff;
        std::vector<int> m_Seats;
    } cases[] = {
        // 4.5 and 3.5 both round to 4.
        {{45000, 35000, 20000}, 0, {4, 4, 2}},
        {{55000, 45000, 0}, 0, {6, 4, 0}},
        // A cutoff above every share leaves nobody a seat.
        {{45000, 35000, 20000}, 600, {0, 0, 0}},
        // A share below the cutoff goes to the others.
        {{45000, 45000, 10000}, 200, {5, 5, 0}},
        // 1.5, 1.5 and 7 promise eleven posts: the equal seats are served in
        // index order, the last gets what remains.
        {{15000, 15000, 70000}, 0, {2, 1, 7}},
        {{35000, 35000, 30000}, 0, {4, 4, 2}},
    };
    for (const auto& c : cases)
    {
        SetCountryDefine(ECountryDefine::PARTY_POPULARITY_CUTOFF, c.m_Cutoff);
        SetPopularity(c.m_Popularity);
        Germany().DistributeCabinetSeats();
        EXPECT_EQ(Seats(), c.m_Seats) << c.m_Popularity[0] << " " << c.m_Popularity[1] << " " << c.m_Cutoff;
    }
    EXPECT_EQ(Germany().GetCabinet()[0], 0);
}

TEST_F(CountryPartiesTest, MonthlyPopularityStep)
{
    SetCountryDefine(ECountryDefine::POPULARITIY_RANDOMNESS, 0);
    SetCountryDefine(ECountryDefine::PARTY_POP_CHANGE_RATE, 20000);
    SetCountryDefine(ECountryDefine::ELECTION_MINISTER_DISSENT_PENALTY, -100);
    SetPopularity({40000, 40000, 20000});
    SetOrganisation({60000, 20000, 20000});
    Germany().SetDissent(CFixedPoint::FromRaw(10000));
    ASSERT_TRUE(Germany().GetCumulativeModifier().SetValue(MODIFIER_RULING_PARTY_SUPPORT, CFixedPoint::FromRaw(500)));
    // One liberal minister crowds nobody; two social ones do.
    Germany().SetMinister(Post(1), Minister(1));
    Germany().SetMinister(Post(2), Minister(2));
    Germany().SetMinister(Post(3), Minister(3));
    const int draws = GetRandomCount();

    Germany().UpdatePartyPopularity();

    // One draw per ideology, the null one included.
    EXPECT_EQ(GetRandomCount() - draws, 4);
    // pull (60 - 40) / 20 = 1, plus the ruling support 0.5.
    EXPECT_EQ(LastChange("liberal"), 1500);
    // pull -1, crowding 2 x 10 x -0.1 = -2.
    EXPECT_EQ(LastChange("social"), -3000);
    EXPECT_EQ(LastChange("nazi"), 0);
    // 41.5 + 37 + 20 = 98.5 made percentages again, the seats with them.
    EXPECT_EQ(Germany().GetIdeologyPopularity().CalculateTotalSum().GetRaw() / 1000, 99);
    EXPECT_GT(Germany().GetIdeologyPopularity().GetValue(Ideology("liberal")).GetRaw(), 42000);
    EXPECT_EQ(Seats(), (std::vector<int>{4, 4, 2}));

    const std::string text = Germany().GetPartyPopularityText(Ideology("social"));
    EXPECT_NE(text.find("crowding -2.00"), std::string::npos) << text;
    EXPECT_NE(text.find("pull "), std::string::npos) << text;
}

TEST_F(CountryPartiesTest, PopularityEdgeCases)
{
    SetCountryDefine(ECountryDefine::POPULARITIY_RANDOMNESS, 0);
    // A rate of 0 pulls by -0.001, as the tooltip shows, and does not fault.
    SetCountryDefine(ECountryDefine::PARTY_POP_CHANGE_RATE, 0);
    SetPopularity({50000, 50000, 0});
    Germany().UpdatePartyPopularity();
    EXPECT_EQ(LastChange("liberal"), -1);
    EXPECT_EQ(LastChange("nazi"), -1);
    // The nazi value would fall below 0: it stays.
    EXPECT_EQ(Germany().GetIdeologyPopularity().GetValue(Ideology("nazi")).GetRaw(), 0);
    EXPECT_NE(Germany().GetPartyPopularityText(Ideology("nazi")).find("pull -0.00"), std::string::npos);

    // A pull below 0 that would take the value under 0 keeps the old value.
    SetCountryDefine(ECountryDefine::PARTY_POP_CHANGE_RATE, 500);
    SetPopularity({50000, 49500, 500});
    SetOrganisation({50000, 50000, 0});
    Germany().UpdatePartyPopularity();
    EXPECT_EQ(LastChange("nazi"), -1000);
    EXPECT_GT(Germany().GetIdeologyPopularity().GetValue(Ideology("nazi")).GetRaw(), 0);

    // The noise stays within half the randomness either way.
    SetCountryDefine(ECountryDefine::POPULARITIY_RANDOMNESS, 2000);
    SetCountryDefine(ECountryDefine::PARTY_POP_CHANGE_RATE, 20000);
    for (int month = 0; month < 20; ++month)
    {
        SetPopularity({40000, 40000, 20000});
        SetOrganisation({40000, 40000, 20000});
        Germany().UpdatePartyPopularity();
        EXPECT_GE(LastChange("nazi"), -1000);
        EXPECT_LT(LastChange("nazi"), 1000);
    }
}

TEST_F(CountryPartiesTest, ElectionDates)
{
    const COrvDate today("1936.1.1.0");
    // Never held: due at once.
    Germany().SetLastElection(DEFAULT_DATE);
    EXPECT_TRUE(Germany().IsElectionDue(today));
    // The government's 48 months.
    Germany().SetLastElection(COrvDate("1932.1.1.0"));
    EXPECT_TRUE(Germany().IsElectionDue(today));
    Germany().SetLastElection(COrvDate("1932.1.1.1"));
    EXPECT_FALSE(Germany().IsElectionDue(today));
    // The country's own term instead.
    Germany().SetDuration(12);
    Germany().SetLastElection(COrvDate("1935.1.1.0"));
    EXPECT_TRUE(Germany().IsElectionDue(today));
    Germany().SetLastElection(COrvDate("1935.2.1.0"));
    EXPECT_FALSE(Germany().IsElectionDue(today));
    // A government without elections holds none.
    Germany().SetGovernment(Government("junta"));
    Germany().SetLastElection(DEFAULT_DATE);
    EXPECT_FALSE(Germany().IsElectionDue(today));
}

TEST_F(CountryPartiesTest, ElectionWinners)
{
    const struct
    {
        int m_Randomness;
        std::vector<int> m_Popularity;
        const char* m_Winner;
    } cases[] = {
        // Below 1.000 every factor is 1.000: the most popular wins, a tie
        // goes to the lower index.
        {900, {30000, 40000, 30000}, "social"},
        {900, {40000, 20000, 40000}, "liberal"},
        // Nobody has votes: index 1 wins.
        {900, {0, 0, 0}, "liberal"},
        // Below 0.010 the spread is 0: still factor 1.000, no fault.
        {5, {10000, 20000, 70000}, "nazi"},
        {0, {10000, 20000, 70000}, "nazi"},
        {-3000, {10000, 20000, 70000}, "nazi"},
    };
    for (const auto& c : cases)
    {
        SetCountryDefine(ECountryDefine::ELECTION_RANDOMNESS, c.m_Randomness);
        SetPopularity(c.m_Popularity);
        Germany().SetRulingIdeology(Ideology("social"));
        const int draws = GetRandomCount();
        Germany().HoldElection(false);
        // One draw per valid ideology.
        EXPECT_EQ(GetRandomCount() - draws, 3) << c.m_Randomness;
        EXPECT_EQ(Germany().GetRulingIdeology().GetKey(), c.m_Winner) << c.m_Randomness;
    }
    EXPECT_EQ(Germany().GetLastElection(), State().GetDate());
}

TEST_F(CountryPartiesTest, WideRandomnessWeighsEachPartyByOneToFive)
{
    SetCountryDefine(ECountryDefine::ELECTION_RANDOMNESS, 5000);
    SetPopularity({40000, 35000, 25000});
    for (int election = 0; election < 10; ++election)
    {
        // Replay the generator's next three draws: factors 1 to 5 in whole steps.
        CMersenneTwister replay = GetGlobalRandomGenerator();
        std::vector<std::int64_t> votes;
        const int popularity[] = {40000, 35000, 25000};
        for (int i = 0; i < 3; ++i)
        {
            const std::int64_t factor = 1 + static_cast<std::uint32_t>(replay.Next()) % 500 / 100;
            ASSERT_GE(factor, 1);
            ASSERT_LE(factor, 5);
            votes.push_back(popularity[i] * factor);
        }
        std::size_t leader = 0;
        for (std::size_t i = 1; i < votes.size(); ++i)
            if (votes[i] > votes[leader])
                leader = i;
        Germany().HoldElection(false);
        EXPECT_EQ(Germany().GetRulingIdeology().GetIndex(), static_cast<int>(leader) + 1) << election;
    }
}

TEST_F(CountryPartiesTest, ElectionResultReachesTheLocalPlayer)
{
    const SLocalGermany local;
    SetCountryGameState(&local);
    State().SetLocalTag(Tag("GER"));
    SetCountryDefine(ECountryDefine::ELECTION_RANDOMNESS, 500);
    SetPopularity({20000, 80000, 0});
    Germany().SetLastElection(DEFAULT_DATE);
    const int entries = Germany().GetHistory().GetEntryCount();

    Germany().UpdatePoliticsDaily(State().GetDate());

    EXPECT_EQ(Germany().GetRulingIdeology().GetKey(), "social");
    EXPECT_EQ(Germany().GetLastElection(), State().GetDate());
    EXPECT_EQ(Germany().GetHistory().GetEntryCount(), entries + 1);
    EXPECT_EQ(Seats(), (std::vector<int>{2, 8, 0}));
    ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{MESSAGE_ELECTIONRESULTS});
    const CMessage& message = *m_Shell.m_Logged.front();
    EXPECT_EQ(message.GetType()->GetPopupStyle(), CMessageType::POPUP_STYLE_ELECTION);
    const CMessage::CTextValues expected = {{"PREVIOUS_PARTY", Ideology("liberal").GetSuffixedName("GER")},
                                            {"WINNING_PARTY", Ideology("social").GetSuffixedName("GER")},
                                            {"ELECTION_YEAR", "1936"}};
    EXPECT_EQ(message.GetTextValues(), expected);
    ASSERT_NE(message.GetPayload(), nullptr);
    EXPECT_EQ(message.GetPayload()->GetValue(Ideology("social")).GetRaw(), 80000);

    // Not due again the next day; another country's election is not shown.
    Germany().UpdatePoliticsDaily(State().GetDate());
    Country("ENG").SetGovernment(Government("republic"));
    Country("ENG").UpdatePoliticsDaily(State().GetDate());
    EXPECT_EQ(m_Shell.LoggedTypes().size(), 1u);
    EXPECT_EQ(Country("ENG").GetLastElection(), State().GetDate());
}

TEST_F(CountryPartiesTest, RulingPartyWithoutSeatsGetsThemBackDaily)
{
    Germany().SetGovernment(Government("junta"));
    SetPopularity({10000, 90000, 0});
    Germany().UpdatePoliticsDaily(State().GetDate());
    EXPECT_EQ(Seats(), (std::vector<int>{1, 9, 0}));
    // Seats of a ruling party that holds some are left as they are.
    SetPopularity({90000, 10000, 0});
    Germany().UpdatePoliticsDaily(State().GetDate());
    EXPECT_EQ(Seats(), (std::vector<int>{1, 9, 0}));
}

TEST_F(CountryPartiesTest, CabinetRoundTripAndLoad)
{
    SetPopularity({45000, 35000, 20000});
    Germany().DistributeCabinetSeats();
    ExpectObjectRoundTrip(Germany(), [] {
        auto country = std::make_unique<CCountry>("GER", Tag("GER").GetIndex());
        country->InitRelations();
        return country;
    });
    // A loaded country takes its seats from its popularity.
    auto loaded = std::make_unique<CCountry>("GER", Tag("GER").GetIndex());
    loaded->InitRelations();
    Read(*loaded, "popularity = { data = { 0 55 45 0 } } cabinet = { 0 1 1 1 }", CStream::TYPE_TEXT);
    loaded->OnLoaded();
    EXPECT_EQ(loaded->GetCabinet(), (std::vector<int>{0, 6, 4, 0}));
}
