/*
 * Loads graphical cultures from short texts and checks the ids, names and keyword tokens they get,
 * with the null culture ahead of the words read.
 */
#include "country/graphical_culture_type.h"

#include "persistence/keyword_table.h"
#include "persistence/token.h"
#include "source/institutions/institutions_fixture.h"

namespace
{
class GraphicalCultureTypeTest : public CInstitutionsTest
{
protected:
    void TearDown() override
    {
        // The cultures go first, while what the base fixture set up still stands.
        CGraphicalCultureDataBase::DeleteInstance();
        CInstitutionsTest::TearDown();
    }

    // Every call fills and returns the one shared database, so a later load also changes what a
    // reference from an earlier call shows.
    static CGraphicalCultureDataBase& Load(const std::string& text)
    {
        CGraphicalCultureDataBase& database = GetGraphicalCultureDataBase();
        LoadGraphicalCultures(database, Reader(text).get());
        return database;
    }
};
} // namespace

TEST_F(GraphicalCultureTypeTest, WordsInFileOrderAfterTheNullCulture)
{
    // A text with no words still leaves one entry, the null culture at id 0, which reports itself
    // as not valid.
    const CGraphicalCultureDataBase& empty = Load("");
    ASSERT_EQ(empty.GetCount(), 1);
    EXPECT_EQ(empty.GetAt(0)->GetName(), "noCultureType");
    EXPECT_EQ(empty.GetAt(0)->GetId(), 0);
    EXPECT_FALSE(empty.GetAt(0)->IsValid());

    // Quoted and bare words count alike, and line breaks don't matter: three words after the null
    // culture give ids 1 to 3 and a count of 4.
    const CGraphicalCultureDataBase& database = Load("Generic\nWestern \"Eastern\"\n");
    ASSERT_EQ(database.GetCount(), 4);
    const char* const names[] = {"noCultureType", "Generic", "Western", "Eastern"};
    for (int id = 0; id < 4; ++id)
    {
        const CGraphicalCultureType* culture = database.FindByName(names[id]);
        ASSERT_NE(culture, nullptr) << names[id];
        EXPECT_EQ(culture->GetId(), id);
        EXPECT_EQ(culture, database.GetAt(id));
        // The null culture's name must be a keyword too, with a token from the dynamic range.
        EXPECT_EQ(FindKeyword(names[id]), culture->GetToken()) << names[id];
        EXPECT_GE(culture->GetToken(), TOKEN_FIRST_DYNAMIC_KEYWORD);
    }
    EXPECT_EQ(database.FindByName("Northern"), nullptr);
    EXPECT_TRUE(ErrorLines().empty());

    // Loading again starts over, and the null culture survives it.
    EXPECT_EQ(Load("Generic").GetCount(), 2);
    EXPECT_EQ(&CNullGraphicalCultureType::GetInstance(), GetGraphicalCultureDataBase().GetAt(0));
}

TEST_F(GraphicalCultureTypeTest, PunctuationNamesNoCulture)
{
    // The three punctuation marks use up no id, so Western follows Generic as 2, and together they
    // log a single error line.
    const CGraphicalCultureDataBase& database = Load("Generic = { Western }");
    ASSERT_EQ(database.GetCount(), 3);
    EXPECT_EQ(database.GetAt(2)->GetName(), "Western");
    EXPECT_EQ(database.GetAt(2)->GetId(), 2);
    EXPECT_EQ(ErrorLines().size(), 1u);
}
