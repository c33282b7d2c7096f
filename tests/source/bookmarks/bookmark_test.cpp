/*
 * Checks how bookmarks are read from script text, sorted into the list's normal and staged setup
 * halves, written back, and screened for bad folders, dates and bytes. The fixture starts a test
 * with an empty list and a small text database, so the expected names are the localised texts of
 * the keys. The load test writes two real files, mounts them, loads the list and compares both
 * halves and the logged lines. The other tests work on bookmarks read straight from memory.
 */
#include "bookmarks/bookmark.h"

#include "persistence/keywords.h"
#include "source/rules/country_lookup_fixture.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "valkenrathlib/vfs/vfs_fixture.h"
#include "vfs/stream.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr const char* COMMON_FILE = "common/bookmarks.txt";
constexpr const char* CGM_FILE = "cgm/bookmarks.txt";

// The list and the text database are process-wide singletons, so they are reset before and after a
// test; a bookmark left behind would show up in the next one.
class BookmarkTest : public VfsTest
{
protected:
    void SetUp() override
    {
        VfsTest::SetUp();
        CBookmarkList::SetInstance(nullptr);
        // GetName and GetDescription look their keys up here, so BM_ONE reads as First. The key
        // with quotes in it is for the round trip through the writer.
        CTextDatabase::SetInstance(CTextDatabase::Build(
            BuildLocalisationTable({{"BM_ONE", "First"}, {"BM_TWO", "Second"}, {"BM_THREE", "Third"},
                                    {"BM_DESC", "About it"}, {"BM_\"Q\"", "Quoted"}}),
            CTextFormat::LANGUAGE_ENGLISH));
    }
    void TearDown() override
    {
        CBookmarkList::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        VfsTest::TearDown();
    }

    // The names keep the list's order, so comparing them also checks the order of loading.
    static std::vector<std::string> Names(CBookmarkList::EHalf half)
    {
        std::vector<std::string> names;
        for (const CBookmark& bookmark : CBookmarkList::GetInstance().GetBookmarks(half))
            names.push_back(bookmark.GetName());
        return names;
    }
    std::vector<std::string> Lines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }
    // Takes the bare members, without a block name and braces, and bypasses the list, so Load's
    // own messages play no part.
    static CBookmark ReadBookmark(const std::string& text)
    {
        CBookmark bookmark;
        bookmark.Read(*script_test::MakeTextReader(text));
        return bookmark;
    }

    CTestCountries m_Countries;
};

// One row of the load test: the two files' text and what both halves and the log must hold
// afterwards.
struct SLoadCase
{
    const char* m_Name;
    const char* m_Common;  // null: no file
    // Must not be null, as this file is written for every row; an empty string gives an empty
    // file.
    const char* m_Cgm;
    int m_Loads;
    std::vector<std::string> m_Normal;
    std::vector<std::string> m_Staged;
    // The lines expected from one load; the test repeats them m_Loads times.
    std::vector<std::string> m_Errors;
    // A token the reader's own report of a bad block names; null when no block is bad.
    const char* m_BadToken;
};
} // namespace

TEST_F(BookmarkTest, LoadingFillsBothHalvesAndReportsWhatItDrops)
{
    const std::string failed = std::string("Failed to read bookmark in ") + COMMON_FILE + "\n";
    // A bad block is dropped whole and reading goes on after its closing brace, even when it holds
    // nested blocks. A bad tag costs just that tag: the bookmark stays, and the message shows an
    // empty name if the tag comes before the name. An unsafe folder is reported but its bookmark
    // also stays. Bookmarks with is_cgm = yes go to the staged half whichever file they come from,
    // the common file's first.
    const SLoadCase cases[] = {
        {"bad second block", "a = { name = \"BM_ONE\" date = 1936.1.1 } b = { name = \"BM_TWO\" speed = 3 }", "", 1,
         {"First"}, {}, {failed}, "speed"},
        {"bad middle block",
         "a = { name = \"BM_ONE\" } b = { name = \"BM_TWO\" date = 1939.14.1 } c = { name = \"BM_THREE\" }", "", 1,
         {"First", "Third"}, {}, {failed}, "1939.14.1"},
        {"nested block in a bad block",
         "a = { name = \"BM_ONE\" } b = { name = { x = { y = 1 } } country = GER } c = { name = \"BM_THREE\" }", "", 1,
         {"First", "Third"}, {}, {failed}, "{"},
        {"bad tag after the name", "a = { name = \"BM_ONE\" country = XYZ country = GER }", "", 1, {"First"}, {},
         {"Bad tag XYZ in bookmark First\n"}, nullptr},
        {"bad tag before the name", "a = { country = XYZ name = \"BM_ONE\" }", "", 1, {"First"}, {},
         {"Bad tag XYZ in bookmark \n"}, nullptr},
        {"staged setup half", "a = { name = \"BM_ONE\" is_cgm = yes cgm_folder = \"cgm/one\" } b = { name = \"BM_TWO\" }",
         "c = { name = \"BM_THREE\" is_cgm = yes }", 1, {"Second"}, {"First", "Third"}, {}, nullptr},
        {"missing and empty name", "a = { desc = \"BM_DESC\" } b = { name = \"\" }", "", 1, {"", ""}, {}, {}, nullptr},
        {"loading twice", "a = { name = \"BM_ONE\" }", "b = { name = \"BM_TWO\" is_cgm = yes }", 2, {"First"},
         {"Second"}, {}, nullptr},
        {"missing first file", nullptr, "b = { name = \"BM_TWO\" }", 1, {"Second"}, {},
         {std::string("Failed to open file ") + COMMON_FILE + "\n"}, nullptr},
        {"unsafe folder", "a = { name = \"BM_ONE\" is_cgm = yes cgm_folder = \"../../etc\" }", "", 1, {}, {"First"},
         {"Unsafe template folder \"../../etc\" in bookmark First\n"}, nullptr},
    };
    for (const SLoadCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Removes the previous row's file; without this the missing-file row would find one.
        std::filesystem::remove_all(m_Base / "common");
        if (c.m_Common != nullptr)
            WriteReal(m_Base / COMMON_FILE, c.m_Common);
        WriteReal(m_Base / CGM_FILE, c.m_Cgm);
        MountStandard();
        // Cleared after mounting, so that the lines compared below come from the loads.
        m_Log.clear();
        // The list is not reset between rows, so Load has to replace what it held. In the
        // loading-twice row the second load must still leave one First and one Second.
        for (int load = 0; load < c.m_Loads; ++load)
            CBookmarkList::GetInstance().Load(GetStartBookmarkPaths());

        EXPECT_EQ(Names(CBookmarkList::HALF_NORMAL), c.m_Normal);
        EXPECT_EQ(Names(CBookmarkList::HALF_STAGED_SETUP), c.m_Staged);
        std::vector<std::string> errors;
        for (int load = 0; load < c.m_Loads; ++load)
            errors.insert(errors.end(), c.m_Errors.begin(), c.m_Errors.end());
        EXPECT_EQ(Lines(LOG_CATEGORY_ERROR), errors);
        const std::vector<std::string> readerLines = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
        // A bad block yields exactly one line from the reader, naming both the token and the file;
        // the other rows must yield none.
        if (c.m_BadToken == nullptr)
            EXPECT_TRUE(readerLines.empty());
        else
        {
            ASSERT_EQ(readerLines.size(), 1u);
            EXPECT_NE(readerLines[0].find(c.m_BadToken), std::string::npos) << readerLines[0];
            EXPECT_NE(readerLines[0].find(COMMON_FILE), std::string::npos) << readerLines[0];
        }
        // Starts the next row with a fresh file system, without this row's mounts.
        CVirtualFileSystem::Shutdown();
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
    }
}

TEST_F(BookmarkTest, ABookmarkReadsEveryMember)
{
    // The date carries an hour as its fourth part, and the lower-case ger must come out as GER.
    // Repeated country entries add up in the order read.
    const CBookmark bookmark = ReadBookmark("name = \"BM_ONE\" desc = \"BM_DESC\" icon = \"pic\" date = 1939.9.1.5 "
                                            "country = ENG country = ger is_cgm = yes cgm_folder = \"cgm/poland\"");
    EXPECT_EQ(bookmark.GetName(), "First");
    EXPECT_EQ(bookmark.GetNameKey(), "BM_ONE");
    EXPECT_EQ(bookmark.GetDescription(), "About it");
    EXPECT_EQ(bookmark.GetDescriptionKey(), "BM_DESC");
    EXPECT_EQ(bookmark.GetIcon(), "pic");
    EXPECT_EQ(bookmark.GetDate(), COrvDate("1939.9.1.5"));
    ASSERT_EQ(bookmark.GetCountries().size(), 2u);
    EXPECT_EQ(bookmark.GetCountries()[0].ToString(), "ENG");
    EXPECT_EQ(bookmark.GetCountries()[1].ToString(), "GER");
    EXPECT_TRUE(bookmark.IsCgm());
    EXPECT_EQ(bookmark.GetCgmFolder(), "cgm/poland");
    EXPECT_FALSE(bookmark.HasReadErrors());
    // Nothing read: the start values.
    const CBookmark empty = ReadBookmark("");
    EXPECT_EQ(empty.GetDate(), COrvDate("1.1.1"));
    EXPECT_FALSE(empty.IsCgm());
    EXPECT_TRUE(empty.GetCountries().empty());
}

// Writes a bookmark as text and as binary and reads each result into a new object.
TEST_F(BookmarkTest, WrittenAndReadBackInBothForms)
{
    // A doubled quote inside a quoted string stands for one quote, so this name key is BM_"Q"; the
    // writer has to keep it readable.
    const CBookmark bookmark = ReadBookmark("name = \"BM_\"\"Q\"\"\" desc = \"BM_DESC\" icon = \"pic\" "
                                            "date = 1941.6.22.3 country = SOV country = GER is_cgm = yes "
                                            "cgm_folder = \"cgm/barbarossa\"");
    ASSERT_EQ(bookmark.GetNameKey(), "BM_\"Q\"");
    for (const int form : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        SCOPED_TRACE(form);
        const std::string written =
            script_test::WriteToMemory(form, [&](CWriter& writer) { bookmark.WriteMembers(writer); });
        CBookmark copy;
        copy.Read(*script_test::MakeReader(written, form));
        EXPECT_FALSE(copy.HasReadErrors());
        EXPECT_EQ(copy.GetNameKey(), "BM_\"Q\"");
        EXPECT_EQ(copy.GetName(), "Quoted");
        EXPECT_EQ(copy.GetDescriptionKey(), "BM_DESC");
        EXPECT_EQ(copy.GetDate(), bookmark.GetDate());
        ASSERT_EQ(copy.GetCountries().size(), 2u);
        EXPECT_EQ(copy.GetCountries()[0], bookmark.GetCountries()[0]);
        EXPECT_EQ(copy.GetCountries()[1], bookmark.GetCountries()[1]);
        EXPECT_TRUE(copy.IsCgm());
        EXPECT_EQ(copy.GetCgmFolder(), "cgm/barbarossa");
        // The icon is not among the written members, so the copy has none although the source had
        // pic.
        EXPECT_EQ(copy.GetIcon(), "");
    }
    // The text form, member by member.
    EXPECT_EQ(script_test::WriteToMemory(CStream::TYPE_TEXT, [](CWriter& writer) { CBookmark().WriteMembers(writer); }),
              "is_cgm=no\ncgm_folder=\"\"\nname=\"\"\ndesc=\"\"\ndate=\"1.1.1.0\"\n");
}

TEST_F(BookmarkTest, FoldersAndDatesOfOtherMachinesAreChecked)
{
    // A folder passes when it is relative, uses forward slashes and has no parent step.
    for (const char* folder : {"cgm/one", "templates", "cgm/poland/1939"})
        EXPECT_TRUE(CBookmark::IsSafeFolder(folder)) << folder;
    // Refused are the empty path, parent steps, a leading slash, backslashes, drive letters and
    // control bytes.
    for (const char* folder : {"", "..", "cgm/../..", "/etc", "cgm\\one", "C:/data", "c:cgm", "cgm/\x01"})
        EXPECT_FALSE(CBookmark::IsSafeFolder(folder)) << folder;
    // One to four parts pass: year, month, day and hour. The year may be negative.
    for (const char* date : {"1936", "1936.1.1", "1939.9.1.5", "-1.1.1", "1941.12.31.23"})
        EXPECT_TRUE(CBookmark::IsDateText(date)) << date;
    // Month 13, day 32 and hour 24 are each one past the limit; an empty part, a fifth part and a
    // letter fail too.
    for (const char* date : {"", "soon", "1936.13.1", "1936.1.32", "1936.1.1.24", "1936..1", "1936.1.1.1.1", "1936.1.x"})
        EXPECT_FALSE(CBookmark::IsDateText(date)) << date;

    // A bookmark of another machine keeps no escape bytes in its keys.
    CBookmark bookmark = ReadBookmark("name = \"BM_\xA7RONE\" desc = \"\x01\xA3" "BM_DESC\"");
    // The byte A7 goes together with the letter after it, so BM_, A7, RONE becomes BM_ONE, while
    // 01 and A3 go alone. The cleaned keys then find their texts again.
    bookmark.MakePlain();
    EXPECT_EQ(bookmark.GetNameKey(), "BM_ONE");
    EXPECT_EQ(bookmark.GetName(), "First");
    EXPECT_EQ(bookmark.GetDescriptionKey(), "BM_DESC");
    EXPECT_EQ(bookmark.GetDescription(), "About it");
}
