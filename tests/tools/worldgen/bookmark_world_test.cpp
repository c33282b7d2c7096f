// The generated worlds' start bookmarks: the start-up's bookmark files read
// without an error line into three normal bookmarks of known countries.

#include "generated_world_fixture.h"

#include "bookmarks/bookmark.h"
#include "country/country_database.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/bookmark_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The text, country and bookmark databases are process-wide instances, so what one world size
// loads would otherwise still be there when the next size runs in the same process.
class BookmarkWorldTest : public GeneratedWorldTest
{
protected:
    void TearDown() override
    {
        CBookmarkList::SetInstance(nullptr);
        CCountryDataBase::DeleteInstance();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
    }
};
} // namespace

TEST_P(BookmarkWorldTest, TheStartUpReadsThreeNormalBookmarksAndAStagedOne)
{
    // The texts must be in place for the name and description checks below, which compare each
    // shown text with its key.
    ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    CCountryDataBase::GetInstance().Load(OpenDataFileReader(DIRECTORY_COMMON, "countries.txt"));
    // Lines logged while the texts and countries were loading are dropped here, so ErrorLines()
    // below reports only what reading the bookmarks logs.
    m_Log.clear();

    const std::vector<std::string> paths = GetStartBookmarkPaths();
    // The comparison covers order as well as content: the common file first, then the staged one.
    EXPECT_EQ(paths, (std::vector<std::string>{COMMON_BOOKMARK_PATH, CGM_BOOKMARK_PATH}));
    CBookmarkList::GetInstance().Load(paths);
    for (const std::string& line : ErrorLines())
        ADD_FAILURE() << line;

    // The staged setup's one bookmark names its templates' folder and four countries.
    const CList<CBookmark>& staged = CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_STAGED_SETUP);
    // Fatal on a mismatch, because the lines below dereference begin(), which an empty list does
    // not allow.
    ASSERT_EQ(staged.GetSize(), 1);
    EXPECT_TRUE(staged.begin()->IsCgm());
    EXPECT_EQ(staged.begin()->GetCgmFolder(), "standard");
    EXPECT_LE(staged.begin()->GetCountries().size(), 4u);
    EXPECT_FALSE(staged.begin()->GetCountries().empty());
    const CList<CBookmark>& bookmarks = CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_NORMAL);
    ASSERT_EQ(bookmarks.GetSize(), 3);
    std::vector<std::string> dates;
    for (const CBookmark& bookmark : bookmarks)
    {
        dates.push_back(bookmark.GetDate().ToString());
        // A text missing from the table shows as its own key, so a name equal to its key means an
        // untranslated bookmark.
        EXPECT_NE(bookmark.GetName(), bookmark.GetNameKey());
        EXPECT_NE(bookmark.GetDescription(), bookmark.GetDescriptionKey());
        EXPECT_FALSE(bookmark.GetIcon().empty());
        EXPECT_FALSE(bookmark.GetCountries().empty()) << bookmark.GetNameKey();
        EXPECT_LE(bookmark.GetCountries().size(), 7u);
        // A tag that names no loaded country yields null here.
        for (const CCountryTag& tag : bookmark.GetCountries())
            EXPECT_NE(tag.GetCountry(), nullptr);
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"1936.1.1.0", "1939.1.1.0", "1941.1.1.0"}));
    // The tiny world is held only to the loop's range of 1 to 7 countries; the larger sizes need 4
    // to 7 in the first bookmark, the one dated 1936.
    if (GetParam() != EWorldSize::TINY)
        EXPECT_GE(bookmarks.GetHead()->GetValue().GetCountries().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BookmarkWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
