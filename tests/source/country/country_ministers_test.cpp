// The appointment of ministers from a country's pool: the ruling ideology
// first, then the last of its group, then the first who may hold the post;
// filled and disallowed posts as the caller asks.

#include "country/country.h"

#include "country/country_database.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "maths/state_hash.h"
#include "persistence/id_registry.h"
#include "source/institutions/institutions_fixture.h"

#include <string>

namespace
{
class CountryMinistersTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { liberal = { } social = { } } fascism = { nazi = { } }"));
        CGovernmentPositionDataBase::GetInstance().Load(
            Reader("head_of_state = { } foreign_minister = { } chief_of_army = { }"));
        CMinisterTypeDataBase::GetInstance().Load(Reader("plain = { }"));
        // The junta names no post: every position lies past its allowed set.
        CGovernmentDataBase::GetInstance().Load(
            Reader("republic = { head_of_state = yes foreign_minister = yes chief_of_army = no } junta = { }"));
        // 1 and 2 fascists, 3 and 4 of the democratic group, 5 of the ruling
        // ideology; 6 may hold the army post only; 7, a fascist outside the
        // pool.
        CCountryDataBase::GetInstance().Load(Reader(
            "GER = { color = { 1 1 1 } ministers = {\n"
            " 1 = { name = \"A\" ideology = nazi head_of_state = plain foreign_minister = plain }\n"
            " 2 = { name = \"B\" ideology = nazi chief_of_army = plain }\n"
            " 3 = { name = \"C\" ideology = social head_of_state = plain }\n"
            " 4 = { name = \"D\" ideology = social head_of_state = plain foreign_minister = plain }\n"
            " 5 = { name = \"E\" ideology = liberal foreign_minister = plain }\n"
            " 6 = { name = \"F\" ideology = liberal chief_of_army = plain }\n"
            " 7 = { name = \"G\" ideology = nazi head_of_state = plain } } }\n"
            " ENG = { color = { 2 2 2 } }\n"));
        Germany().Read(*Reader("ministers = { 1 2 3 4 5 6 }"));
        Germany().SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("republic"));
        Germany().SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName("liberal"));
        ClearLog();
    }
    void TearDown() override
    {
        CCountryDataBase::DeleteInstance();
        CInstitutionsTest::TearDown();
    }

    static CCountry& Germany() { return *CCountryDataBase::GetInstance().GetTag("GER").GetCountry(); }
    static int Post(const char* key) { return CGovernmentPositionDataBase::GetInstance().FindByName(key)->GetIndex(); }
    static std::string Holder(const char* key) { return Germany().GetMinister(Post(key)).GetMinisterName(); }
    static CMinister& Minister(int id)
    {
        return *dynamic_cast<CMinister*>(CIdRegistry::GetInstance().Find(CID(CMinister::ID_TYPE, id)));
    }
};
} // namespace

TEST_F(CountryMinistersTest, RulingIdeologyThenLastOfTheGroupThenFirstWhoMay)
{
    ASSERT_EQ(Germany().GetPossibleMinisters().GetSize(), 6);
    Germany().FillMinisterPositions(true, false);
    // Head of state: no liberal may hold it; the last social one does.
    EXPECT_EQ(Holder("head_of_state"), "D");
    // Foreign minister: the liberal wins over the earlier others.
    EXPECT_EQ(Holder("foreign_minister"), "E");
    // Chief of army, though the government does not allow the post: the
    // liberal F, found after the first who may, B.
    EXPECT_EQ(Holder("chief_of_army"), "F");
    EXPECT_EQ(ErrorLines().size(), 0u);
}

TEST_F(CountryMinistersTest, FilledAndDisallowedPostsAsAsked)
{
    Germany().SetMinister(Post("head_of_state"), Minister(1));
    Germany().FillMinisterPositions(false, true);
    EXPECT_EQ(Holder("head_of_state"), "A");
    EXPECT_EQ(Holder("foreign_minister"), "E");
    EXPECT_FALSE(Germany().GetMinister(Post("chief_of_army")).IsValid());

    Germany().FillMinisterPositions(true, true);
    EXPECT_EQ(Holder("head_of_state"), "D");
    EXPECT_FALSE(Germany().GetMinister(Post("chief_of_army")).IsValid());

    // A fascist ruler takes the fascists first.
    Germany().SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName("nazi"));
    Germany().FillMinisterPositions(true, false);
    EXPECT_EQ(Holder("head_of_state"), "A");
    EXPECT_EQ(Holder("chief_of_army"), "B");
}

// What a fill never does: replace a filled post when not asked, give a post
// to nobody who may hold it, let a later minister of any ideology displace
// an earlier one of the ruling group, or fill a post the government's
// allowed set does not reach.
TEST_F(CountryMinistersTest, PostsKeepTheirHoldersWhereTheRuleFindsNoOne)
{
    // A filled post stays, though the ruling liberal E may hold it.
    Germany().SetMinister(Post("foreign_minister"), Minister(1));
    Germany().FillMinisterPositions(false, false);
    EXPECT_EQ(Holder("foreign_minister"), "A");

    // Nobody of the pool may be chief of the army: the post keeps its holder,
    // the null minister included.
    CCountry& england = *CCountryDataBase::GetInstance().GetTag("ENG").GetCountry();
    england.Read(*Reader("ministers = { 1 3 }"));
    england.SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("republic"));
    england.SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName("liberal"));
    england.FillMinisterPositions(true, false);
    EXPECT_FALSE(england.GetMinister(Post("chief_of_army")).IsValid());
    england.SetMinister(Post("chief_of_army"), Minister(2));
    england.FillMinisterPositions(true, false);
    EXPECT_EQ(england.GetMinister(Post("chief_of_army")).GetMinisterName(), "B");
    // Head of state: C of the ruling group, though A (any ideology) came first.
    EXPECT_EQ(england.GetMinister(Post("head_of_state")).GetMinisterName(), "C");

    // Same group first, any ideology after: the any-ideology one never
    // displaces the candidate.
    england.Read(*Reader("ministers = { 7 }"));
    england.FillMinisterPositions(true, false);
    EXPECT_EQ(england.GetMinister(Post("head_of_state")).GetMinisterName(), "C");

    // A government that names no post allows none of them.
    CCountry& junta = Germany();
    junta.SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("junta"));
    junta.SetMinister(Post("head_of_state"), CNullMinister::GetInstance());
    junta.FillMinisterPositions(true, true);
    EXPECT_FALSE(junta.GetMinister(Post("head_of_state")).IsValid());
    EXPECT_EQ(Holder("foreign_minister"), "A");
    EXPECT_EQ(ErrorLines().size(), 0u);
}

// A country that owns ministers reads a later `ministers` list as ids for
// its pool; an id no minister bears is skipped without a word.
TEST_F(CountryMinistersTest, ALaterListAddsToThePoolAndSkipsUnknownIds)
{
    ASSERT_EQ(Germany().GetHistoricalMinisters().GetSize(), 7);
    CStateHash before;
    Germany().Hash(before);
    Germany().Read(*Reader("ministers = { 99 3 }"));
    // The pool the next appointment draws from is part of the state.
    CStateHash after;
    Germany().Hash(after);
    EXPECT_NE(after.Get(), before.Get());
    EXPECT_EQ(Germany().GetHistoricalMinisters().GetSize(), 7);
    ASSERT_EQ(Germany().GetPossibleMinisters().GetSize(), 7);
    EXPECT_EQ(Germany().GetPossibleMinisters().GetTail()->GetValue(), &Minister(3));
    EXPECT_TRUE(ErrorLines().empty());
}
