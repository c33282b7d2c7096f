// The names of the saved games: what a typed name becomes or why it is
// refused, the proposed name, the rows' names and the order of the listing.

#include "application/save_game_names.h"

#include "rules/date.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Names are bytes of the code page, as the name box holds them.
TEST(SaveGameNames, TypedNamesBecomeFileNamesOrAreRefused)
{
    using P = ESaveNameProblem;
    const std::string longest(MAX_SAVE_NAME_LENGTH, 'x');
    const struct
    {
        std::string typed;
        std::string file; // empty: refused
        ESaveNameProblem problem;
        char character;
    } cases[] = {
        {"a", "a.kvnr", P::NONE, 0},
        {"a.KVNR", "a.KVNR.kvnr", P::NONE, 0},
        {"a.kvnr", "a.kvnr", P::NONE, 0},
        {"a.kvnr.bak", "a.kvnr.bak.kvnr", P::NONE, 0},
        {"Reich 1939", "Reich 1939.kvnr", P::NONE, 0},
        {"\xD6sterreich", "\xD6sterreich.kvnr", P::NONE, 0},
        {"\xDC" "bung_\xE9t\xE9", "\xDC" "bung_\xE9t\xE9.kvnr", P::NONE, 0},
        {"\x80 \x8A\x9C\xFF", "\x80 \x8A\x9C\xFF.kvnr", P::NONE, 0},
        {longest, longest + ".kvnr", P::NONE, 0},
        {"", "", P::EMPTY, 0},
        {longest + "x", "", P::TOO_LONG, 0},
        {".kvnr", "", P::NOT_A_FILE_NAME, 0},
        {".hidden", "", P::NOT_A_FILE_NAME, 0},
        {"..", "", P::NOT_A_FILE_NAME, 0},
        {"../a", "", P::FORBIDDEN_CHARACTER, '/'},
        {"a/b", "", P::FORBIDDEN_CHARACTER, '/'},
        {"a\\b", "", P::FORBIDDEN_CHARACTER, '\\'},
        {"/a", "", P::FORBIDDEN_CHARACTER, '/'},
        {"C:a", "", P::FORBIDDEN_CHARACTER, ':'},
        {"a<b>", "", P::FORBIDDEN_CHARACTER, '<'},
        {"say \"hi\"", "", P::FORBIDDEN_CHARACTER, '"'},
        {"a|b*", "", P::FORBIDDEN_CHARACTER, '|'},
        // A typed character outside the code page arrives as "?".
        {"\xDC" "bung ?", "", P::FORBIDDEN_CHARACTER, '?'},
        {"a\x1F" "b", "", P::FORBIDDEN_CHARACTER, '\x1F'},
        {"tab\there", "", P::FORBIDDEN_CHARACTER, '\t'},
    };
    for (const auto& c : cases)
    {
        std::string file = "stale";
        EXPECT_EQ(MakeSaveFileName(c.typed, file), !c.file.empty()) << c.typed;
        EXPECT_EQ(file, c.file) << c.typed;
        const SSaveNameCheck check = CheckSaveName(c.typed);
        EXPECT_EQ(check.m_Problem, c.problem) << c.typed;
        EXPECT_EQ(check.m_Character, c.character) << c.typed;
    }
}

TEST(SaveGameNames, TheProposalJoinsTheCountryAndTheDate)
{
    const COrvDate date("1940.5.1.7");
    EXPECT_EQ(ProposeSaveName("United Kingdom of Arlen", date, false), "United_Kingdom of Arlen1940_05_01_07");
    EXPECT_EQ(ProposeSaveName("Varsonia", date, true), "mp_Varsonia1940_05_01_07");
    EXPECT_EQ(ProposeSaveName("", date, false), "1940_05_01_07");
}

TEST(SaveGameNames, RowsShowTheNameUpToTheFirstExtension)
{
    EXPECT_EQ(GetSaveDisplayName("a.kvnr"), "a");
    EXPECT_EQ(GetSaveDisplayName("a.kvnr.kvnr"), "a");
    EXPECT_EQ(GetSaveDisplayName("a.KVNR.kvnr"), "a.KVNR");
    EXPECT_EQ(GetSaveDisplayName("plain"), "plain");
}

// Newest first; the files of one second by name, whatever the listing's order.
TEST(SaveGameNames, TheListingIsNewestFirstAndEqualTimesByName)
{
    CTempFolder folder("save_game_names");
    ASSERT_TRUE(folder.IsMade());
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(folder.GetPath().string()));
    const std::filesystem::path saves = folder.GetPath() / "save games";
    std::filesystem::create_directories(saves);
    const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const struct
    {
        const char* name;
        int minutes;
    } files[] = {{"old.kvnr", 0},       {"b.kvnr", 30},    {"newest.kvnr", 50},
                 {"a.kvnr", 30},         {"notes.txt", 55}, {"\xC3\x9C" "bung_\xC3\xA9t\xC3\xA9.kvnr", 40},
                 {"\xDC" "bung.kvnr", 45}};
    for (const auto& file : files)
    {
        std::ofstream(saves / file.name) << "x";
        std::filesystem::last_write_time(saves / file.name, base + std::chrono::minutes(file.minutes));
    }
    std::vector<std::string> names;
    for (const SSavedGameFile& file : ListSavedGames("save games/"))
        names.push_back(file.m_Name);
    // The UTF-8 name on disc is listed in the code page; a name in the code
    // page's own bytes is no UTF-8 and is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"newest.kvnr", "\xDC" "bung_\xE9t\xE9.kvnr", "a.kvnr", "b.kvnr",
                                               "old.kvnr"}));
    EXPECT_EQ(GetSaveDisplayName(names[1]), "\xDC" "bung_\xE9t\xE9");
    CVirtualFileSystem::Shutdown();

    std::vector<SSavedGameFile> unsorted = {{"z", 5}, {"y", 5}, {"x", 9}};
    SortSavedGames(unsorted);
    EXPECT_EQ(unsorted[0].m_Name, "x");
    EXPECT_EQ(unsorted[1].m_Name, "y");
    EXPECT_EQ(unsorted[2].m_Name, "z");
}
} // namespace
