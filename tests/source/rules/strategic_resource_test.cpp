/*
 * Checks how strategic resources are loaded from script text into their database and looked up
 * again by name, index and token. The null resource takes index 0 in a loaded database and the
 * resources follow in file order. GetResource answers an unknown name with the null resource,
 * whereas FindByName and GetAt answer with a null pointer. The fixture installs a small text table
 * and drops the shared database before and after each test, so that no test sees another's
 * resources.
 */
#include "rules/strategic_resource.h"

#include "modifier_fixture.h"
#include "persistence/keyword_table.h"
#include "platform/log.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_test;

namespace
{
class StrategicResourceTest : public CModifierFixture
{
protected:
    void SetUp() override
    {
        CModifierFixture::SetUp();
        // Only srt_alpha has texts of its own. srt_beta is left out on purpose, which makes its
        // name and description fall back to their keys.
        CTextDatabase::SetInstance(
            CTextDatabase::Build(BuildLocalisationTable({{"noStrategicResource", "None"},
                                                         {"srt_alpha", "Alpha"},
                                                         {"srt_alpha_desc", "The first resource."}}),
                                 CTextFormat::LANGUAGE_ENGLISH));
        CStrategicResourceDataBase::SetInstance(nullptr);
    }
    void TearDown() override
    {
        // The database goes before the base fixture takes down what the resources were loaded
        // with.
        CStrategicResourceDataBase::SetInstance(nullptr);
        CModifierFixture::TearDown();
    }

    // Reads script text the way a file would be read; loading replaces what the database held.
    static void Load(CStrategicResourceDataBase& database, const std::string& text)
    {
        LoadStrategicResources(database, MakeTextReader(text));
    }
};
} // namespace

TEST_F(StrategicResourceTest, EmptyFileHoldsTheNullResourceAlone)
{
    CStrategicResourceDataBase& database = CStrategicResourceDataBase::GetInstance();
    Load(database, "");
    ASSERT_EQ(database.GetCount(), 1);
    CStrategicResource& null = *database.GetAt(0);
    // The entry is the shared null object itself, not a copy, so callers may compare addresses.
    EXPECT_EQ(&null, &CNullStrategicResource::GetInstance());
    EXPECT_EQ(null.GetTag(), "noStrategicResource");
    EXPECT_EQ(null.GetIndex(), 0);
    EXPECT_FALSE(null.IsValid());
    EXPECT_NE(null.GetToken(), 0);
    // Loading gives the tag a keyword token, and the keyword table finds the same one.
    EXPECT_EQ(FindKeyword("noStrategicResource"), null.GetToken());
    EXPECT_TRUE(null.IsZero());
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP),
              std::vector<std::string>{"StrategicResource #0 tag = noStrategicResource name = None\n"});

    // The null resource outlives every database.
    CStrategicResourceDataBase::SetInstance(nullptr);
    EXPECT_EQ(CNullStrategicResource::GetInstance().GetTag(), "noStrategicResource");
    EXPECT_EQ(&CStrategicResourceDataBase::GetInstance().GetResource("anything"), &CNullStrategicResource::GetInstance());
}

TEST_F(StrategicResourceTest, ResourcesInFileOrderAndLookUps)
{
    CStrategicResourceDataBase& database = CStrategicResourceDataBase::GetInstance();
    Load(database, "srt_alpha = { icon = 3 hard_attack = 0.05 }\n"
                   "srt_beta = { strange = { hard_attack = 9 } soft_attack = 0.1 }\n"
                   "srt_beta = { soft_attack = 0.2 }\n");
    // The null resource, srt_alpha and both definitions of srt_beta make four entries.
    ASSERT_EQ(database.GetCount(), 4);
    for (int index = 0; index < database.GetCount(); ++index)
        EXPECT_EQ(database.GetAt(index)->GetIndex(), index);

    CStrategicResource& alpha = database.GetResource("srt_alpha");
    EXPECT_TRUE(alpha.IsValid());
    EXPECT_EQ(alpha.GetIndex(), 1);
    EXPECT_EQ(alpha.GetIcon(), 3);
    // Raw values count thousandths, so 0.05 is 50.
    EXPECT_EQ(alpha.GetValue(MODIFIER_HARD_ATTACK).GetRaw(), 50);
    EXPECT_EQ(alpha.GetToken(), FindKeyword("srt_alpha"));
    EXPECT_EQ(alpha.GetName(), "Alpha");
    EXPECT_EQ(alpha.GetDescription(), "The first resource.");

    // A name defined twice has two entries; the later one is found. The
    // unknown block inside the first was skipped whole.
    CStrategicResource& beta = database.GetResource("srt_beta");
    EXPECT_EQ(beta.GetIndex(), 3);
    EXPECT_EQ(beta.GetValue(MODIFIER_SOFT_ATTACK).GetRaw(), 200);
    EXPECT_EQ(database.GetAt(2)->GetValue(MODIFIER_SOFT_ATTACK).GetRaw(), 100);
    // The 9 stood inside the unknown block and must not leak into the resource around it.
    EXPECT_EQ(database.GetAt(2)->GetValue(MODIFIER_HARD_ATTACK).GetRaw(), 0);
    EXPECT_EQ(beta.GetDescription(), "srt_beta_desc");

    // Names are compared with regard to case.
    EXPECT_EQ(&database.GetResource("SRT_ALPHA"), &CNullStrategicResource::GetInstance());
    EXPECT_EQ(database.FindByName("nothing"), nullptr);
    EXPECT_EQ(database.GetAt(-1), nullptr);
    EXPECT_EQ(database.GetAt(4), nullptr);

    // The listing has one line per entry, the null resource included, so line and index agree.
    const std::vector<std::string> listing = LogLines(LOG_CATEGORY_SETUP);
    ASSERT_EQ(listing.size(), 4u);
    EXPECT_EQ(listing[1], "StrategicResource #1 tag = srt_alpha name = Alpha\n");
    EXPECT_EQ(listing[3], "StrategicResource #3 tag = srt_beta name = srt_beta\n");

    // Loading again starts over: indices stay the positions in the list.
    m_Log.clear();
    Load(database, "srt_beta = { }\n");
    // Four old entries are gone: the null resource is put back first and the new srt_beta follows
    // at index 1.
    ASSERT_EQ(database.GetCount(), 2);
    EXPECT_EQ(database.GetResource("srt_beta").GetIndex(), 1);
    EXPECT_EQ(&database.GetResource("srt_alpha"), &CNullStrategicResource::GetInstance());
}

TEST_F(StrategicResourceTest, NameThatIsAKeywordIsLoadedAllTheSame)
{
    // A database of the test's own, apart from the shared instance.
    CStrategicResourceDataBase database;
    Load(database, "ic = { global_ic = 0.1 }\n");
    ASSERT_EQ(database.GetCount(), 2);
    // The resource shares the token the keyword already has. The clash is logged as an error but
    // does not stop the load.
    EXPECT_EQ(database.GetResource("ic").GetToken(), FindKeyword("ic"));
    EXPECT_EQ(LogLines(LOG_CATEGORY_VALKENRATH_ERROR),
              std::vector<std::string>{"Error on dynamic token: ic, Check if not already used elsewhere.\n"});
}
