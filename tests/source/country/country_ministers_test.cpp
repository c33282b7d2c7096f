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
        CGovernmentDataBase::GetInstance().Load(
            Reader("republic = { head_of_state = yes foreign_minister = yes chief_of_army = no }"));
        // 1 and 2 fascists, 3 and 4 of the democratic group, 5 of the ruling
        // ideology; 6 may hold the army post only.
        CCountryDataBase::GetInstance().Load(Reader(
            "GER = { color = { 1 1 1 } ministers = {\n"
            " 1 = { name = \"A\" ideology = nazi head_of_state = plain foreign_minister = plain }\n"
            " 2 = { name = \"B\" ideology = nazi chief_of_army = plain }\n"
            " 3 = { name = \"C\" ideology = social head_of_state = plain }\n"
            " 4 = { name = \"D\" ideology = social head_of_state = plain foreign_minister = plain }\n"
            " 5 = { name = \"E\" ideology = liberal foreign_minister = plain }\n"
            " 6 = { name = \"F\" ideology = liberal chief_of_army = plain } } }\n"));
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
