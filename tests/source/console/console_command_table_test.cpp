// The console's command table: look-up by exact name or alias, the refusal
// of developer-only commands, the usage lines and the two help commands.

#include "console/console.h"
#include "console/console_command_table.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds the command list anew for a test and sends typed lines through the steps the console
// uses: split the line into words, find the command by its first word, run it or refuse it. What
// comes back is a success flag and a reply text, and the tables of cases pin both. The help tests
// also read the two listings, one returned as text and one written to the log. The last two tests
// leave the fixture aside and check the splitting and the lines a console shows.
class ConsoleCommandTable : public ::testing::Test
{
protected:
    // Empty words survive the split, so Run("") looks up one empty word and Run(" money 5") looks
    // up the empty word before the blank.
    SConsoleResult Run(const std::string& line) { return ExecuteConsoleCommand(m_List, CConsole::SplitLine(line)); }

    CConsoleCommandList m_List = BuildConsoleCommandList();
};

TEST_F(ConsoleCommandTable, HoldsTheCommandsInTableOrder)
{
    // Asserted, not expected: the indexes 35 and 51 below would read past the end of a shorter
    // list.
    ASSERT_EQ(m_List.size(), 54u);
    EXPECT_STREQ(m_List.front()->m_Name, "detailedlog");
    EXPECT_STREQ(m_List[35]->m_Name, "instantconstruction");
    EXPECT_STREQ(m_List[51]->m_Name, "lostdevice");
    EXPECT_STREQ(m_List.back()->m_Name, "help");
}

TEST_F(ConsoleCommandTable, FindsExactNamesAndAliasesOnly)
{
    // A nullptr in found means the word must find nothing. Case counts, a beginning such as "mon"
    // is not enough, and a trailing blank makes a different word.
    const struct
    {
        const char* word;
        const char* found;
    } cases[] = {
        {"money", "money"},         {"MONEY", nullptr},        {"mon", nullptr},
        {"crude", "crudeoil"},      {"inc", "instantconstruction"}, {"instantproduction", "instantconstruction"},
        {"teleport", "teleportselectionto"}, {"", nullptr},     {"money ", nullptr},
    };
    for (const auto& c : cases)
    {
        const SConsoleCommand* command = FindConsoleCommand(m_List, c.word);
        // EXPECT_STREQ takes two null pointers as equal and one null as a mismatch, so this one
        // check covers hits and misses.
        EXPECT_STREQ(command != nullptr ? command->m_Name : nullptr, c.found) << c.word;
    }
}

TEST_F(ConsoleCommandTable, DispatchRefusesUnknownAndDeveloperCommands)
{
    // The two help rows show the limits on arguments: help refuses two words, helplog refuses one.
    const struct
    {
        const char* line;
        const char* reply;
    } cases[] = {
        {"MONEY 5", "Unknown command"},
        {"mon 5", "Unknown command"},
        {"", "Unknown command"},
        {" money 5", "Unknown command"},
        {"weather 3", "Command available only for developers."},
        {"crash", "Command available only for developers."},
        {"help a b", "Invalid arguments count."},
        {"helplog x", "Invalid arguments count."},
    };
    for (const auto& c : cases)
    {
        const SConsoleResult result = Run(c.line);
        EXPECT_FALSE(result.m_Success) << c.line;
        EXPECT_EQ(result.m_Text, c.reply) << c.line;
    }
}

TEST_F(ConsoleCommandTable, UsageLines)
{
    // Aliases follow the name in brackets, joined by commas without blanks, then the arguments
    // after a blank. A command with neither, such as helplog, is just its name.
    const struct
    {
        const char* name;
        const char* usage;
    } cases[] = {
        {"crudeoil", "crudeoil(crude) [amount]"},
        {"instantconstruction", "instantconstruction(instantproduction,inc)"},
        {"helplog", "helplog"},
        {"setnationalunity", "setnationalunity [country tag] [new national unity]"},
        {"conquerall", "conquerall [country tag]"},
    };
    // The look-up is dereferenced unchecked, so a name in this table must exist in the list.
    for (const auto& c : cases)
        EXPECT_EQ(FormatConsoleCommandUsage(*FindConsoleCommand(m_List, c.name)), c.usage);
}

TEST_F(ConsoleCommandTable, HelpDescribesAnyCommandButListsOnlyAvailableOnes)
{
    // Describing a command is allowed even where running it is refused, as "weather 3" is above.
    SConsoleResult result = Run("help weather");
    EXPECT_TRUE(result.m_Success);
    EXPECT_EQ(result.m_Text, "weather [num]\n - Runs weather test");

    // A name that isn't found still counts as success; only the text tells the difference.
    result = Run("help nosuchthing");
    EXPECT_TRUE(result.m_Success);
    EXPECT_EQ(result.m_Text, "Command not found");

    result = Run("help");
    EXPECT_TRUE(result.m_Success);
    EXPECT_EQ(result.m_Text.find("weather"), std::string::npos);
    EXPECT_EQ(result.m_Text.find("crash"), std::string::npos);
    // rfind from position 0 can match only at the start, so a result of 0 means the text begins
    // with this line.
    EXPECT_EQ(result.m_Text.rfind("detailedlog(dl) [FilePathAndName]\n", 0), 0u);
    EXPECT_NE(result.m_Text.find("\nhelplog\nhelp [command name]"), std::string::npos);
    // Line breaks stand between the entries, not after the last one.
    EXPECT_NE(result.m_Text.back(), '\n');

    const std::string withHelp = ListConsoleCommandsWithHelp(m_List);
    EXPECT_NE(withHelp.find("helplog\n - Print out all console commands to game.log file.\n"), std::string::npos);
    EXPECT_EQ(withHelp.find("weather"), std::string::npos);
}

TEST_F(ConsoleCommandTable, HelpLogWritesTheListToTheGameLog)
{
    std::vector<SLoggedLine> lines;
    // The logger writes through the address of lines, so it is taken out again by ResetLogging
    // before lines is read and goes out of scope.
    SetLogger(new CRecordingLogger(&lines));
    const SConsoleResult result = Run("helplog");
    ResetLogging();
    EXPECT_TRUE(result.m_Success);
    EXPECT_EQ(result.m_Text, "See game.log for full help details.");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().m_Text.rfind("== HELP LOG ==\ndetailedlog(dl) [FilePathAndName]\n - Prints", 0), 0u);
    EXPECT_EQ(lines.back().m_Category, LOG_CATEGORY_GAME);
}

// "debug minzoom 2" and "lostdevice 3" carry usable values, so the refusal comes from the missing
// window and not from the argument checks.
TEST_F(ConsoleCommandTable, CommandsOfTheWindowSaySoWithoutOne)
{
    // No graphics object, no in-game shell.
    for (const char* line : {"nextsong", "debug minzoom 2", "debug wireframe", "lostdevice 3", "fullscreen"})
    {
        const SConsoleResult result = Run(line);
        EXPECT_FALSE(result.m_Success) << line;
        EXPECT_EQ(result.m_Text, "Not available without the game's window") << line;
    }
}

TEST(Console, SplitsAtEveryBlank)
{
    // A line with n blanks gives n + 1 words: none gives one empty word, and the three blanks of "
    // tag  GER" give four words, two of them empty.
    EXPECT_EQ(CConsole::SplitLine(""), (CConsoleWords{""}));
    EXPECT_EQ(CConsole::SplitLine("money 250"), (CConsoleWords{"money", "250"}));
    EXPECT_EQ(CConsole::SplitLine(" tag  GER"), (CConsoleWords{"", "tag", "", "GER"}));
}

TEST(Console, ShowsEveryReplyLineWithItsFlag)
{
    CConsole console;
    // Two typed lines give three shown lines: the help reply is cut at its line break and both
    // halves carry its flag. The typed text itself is not among them.
    console.RunLine("help help");
    console.RunLine("MONEY");
    ASSERT_EQ(console.GetLines().size(), 3u);
    EXPECT_EQ(console.GetLines()[0].m_Text, "help [command name]");
    EXPECT_FALSE(console.GetLines()[0].m_Error);
    EXPECT_EQ(console.GetLines()[1].m_Text, " - Print out all console commands or a specific command description.");
    EXPECT_EQ(console.GetLines()[2].m_Text, "Unknown command");
    EXPECT_TRUE(console.GetLines()[2].m_Error);
}
} // namespace
