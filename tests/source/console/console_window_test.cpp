// The console's window and history: lines typed into its edit box and
// confirmed with Enter run and print their replies in the success or failure
// colour, every confirmed line is kept in the history and appended to the
// history file, and the arrow keys browse the history, on a recording device.

#include "console/console.h"
#include "console/console_history.h"
#include "gui/edit_box.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/text_object.h"
#include "gui/window.h"
#include "input/window_message.h"
#include "valkenrathlib/gui/widgets_fixture.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Checks the history on its own first, then the whole console on the widgets fixture. The fixture
// mounts a user folder for the history file and reads the font, sprite and window types below,
// which must happen before a console is built from them. Lines go in as character events on the
// edit box. What they did is read back in four places: the list box rows, the console's own lines,
// the history and the file on disk. Rows and lines are compared separately because one line may
// fill several rows.
constexpr const char* CONSOLE_TYPES = R"(
windowType = {
    name = "console_wnd"
    position = { x = 8 y = 8 }
    size = { x = 400 y = 200 }
    listBoxType = { name = "console_list" position = { x = 4 y = 4 } size = { x = 392 y = 160 } }
    editBoxType = { name = "console_edit" position = { x = 4 y = 170 } size = { x = 392 y = 24 } font = "test_font" text = "" }
}
windowType = {
    name = "console_entry_wnd"
    size = { x = 380 y = 20 }
    instantTextBoxType = { name = "console_text" font = "test_font" text = "" maxWidth = 380 maxHeight = 20 }
}
)";

// Index 0 is the newest entry, so the expected lists in the tests read from the latest line back
// to the oldest.
std::vector<std::string> Entries(const CConsoleHistory& history)
{
    std::vector<std::string> entries;
    for (int index = 0; index < history.Count(); ++index)
        entries.push_back(history.At(index));
    return entries;
}

TEST(ConsoleHistory, ReadsTheFileNewestFirstKeepingBlankLinesAsEmptyEntries)
{
    CConsoleHistory history;
    // Entries are trimmed of blanks and of the carriage return. The line of blanks between "money
    // 5" and "help weather" survives as an empty entry, while the line of no characters at all
    // before "event 1 GER" gives none, so five lines make four entries.
    history.LoadText("money 5\n  \t\r\nhelp weather \r\n\nevent 1 GER\n");
    EXPECT_EQ(Entries(history), (std::vector<std::string>{"event 1 GER", "help weather", "", "money 5"}));
    EXPECT_EQ(history.GetCursor(), CConsoleHistory::NOT_BROWSING);

    CConsoleHistory none;
    none.LoadText("");
    EXPECT_EQ(none.Count(), 0);
}

TEST(ConsoleHistory, KeepsTheLastHundredAndAFileLongerStaysItsLength)
{
    CConsoleHistory history;
    for (int line = 1; line <= CConsoleHistory::MAX_ENTRIES + 1; ++line)
        history.Add("line " + std::to_string(line));
    ASSERT_EQ(history.Count(), CConsoleHistory::MAX_ENTRIES);
    EXPECT_EQ(history.At(0), "line 101");
    EXPECT_EQ(history.At(CConsoleHistory::MAX_ENTRIES - 1), "line 2");

    // Loading does not apply the limit that Add keeps. Adding to the 150 loaded entries does not
    // cut them down to 100 either: "new" takes index 0, "old 1" leaves, and "old 2" ends up at
    // index 149.
    std::string longer;
    for (int line = 1; line <= 150; ++line)
        longer += "old " + std::to_string(line) + "\n";
    CConsoleHistory loaded;
    loaded.LoadText(longer);
    ASSERT_EQ(loaded.Count(), 150) << "the file is read whole";
    loaded.Add("new");
    EXPECT_EQ(loaded.Count(), 150) << "one entry leaves for each that comes";
    EXPECT_EQ(loaded.At(0), "new");
    EXPECT_EQ(loaded.At(149), "old 2");
}

TEST(ConsoleHistory, BrowsesOlderAndNewerWithinItsEnds)
{
    CConsoleHistory history;
    history.LoadText("first\nsecond\n");
    std::string shown = "unchanged";
    EXPECT_FALSE(history.ShowNewer(shown)) << "not browsing";
    EXPECT_EQ(shown, "unchanged");
    // The steps run in order on one history, and each starts from the cursor and text the previous
    // one left. A refused step at the oldest entry returns false and keeps both "first" and cursor
    // 1. Going newer from entry 0 still counts as a move: it empties the text and sets the cursor
    // to -1, after which a further step is refused.
    const struct
    {
        bool m_Older;
        bool m_Moves;
        const char* m_Shown;
        int m_Cursor;
    } steps[] = {
        {true, true, "second", 0}, {true, true, "first", 1},  {true, false, "first", 1},
        {false, true, "second", 0}, {false, true, "", -1},    {false, false, "", -1},
    };
    for (const auto& step : steps)
    {
        EXPECT_EQ(step.m_Older ? history.ShowOlder(shown) : history.ShowNewer(shown), step.m_Moves);
        EXPECT_EQ(shown, step.m_Shown);
        EXPECT_EQ(history.GetCursor(), step.m_Cursor);
    }
    // Browsing has to be under way again here, as the steps above ended at -1 and the reset by Add
    // would not show.
    history.ShowOlder(shown);
    history.Add("third");
    EXPECT_EQ(history.GetCursor(), CConsoleHistory::NOT_BROWSING) << "a new line ends browsing";
}

class ConsoleWindow : public gui_test::WidgetsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since its folder, graphics and gui are used by the steps
        // after it.
        WidgetsTest::SetUp();
        m_UserFolder = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(m_UserFolder);
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_UserFolder.string()));
        ReadTestFont();
        ReadSprites("spriteType = { name = \"cursor\" texturefile = \"gfx/button.tga\" }\n");
        ReadGui(CONSOLE_TYPES);
    }

    void WriteHistoryFile(const std::string& text) const
    {
        // Binary mode keeps line ends exactly as given. The temporary stream is closed at the end
        // of the statement, so the text is on disk before a console is built.
        std::ofstream(m_UserFolder / CConsoleHistory::FILE_NAME, std::ios::binary) << text;
    }
    std::string ReadHistoryFile() const
    {
        // Binary mode again, so that a carriage return written by the console would show in the
        // comparison. A file that does not exist reads as an empty string.
        std::ifstream file(m_UserFolder / CConsoleHistory::FILE_NAME, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The text typed into the console's edit box as characters, then Enter.
    static void TypeLine(CConsole& console, const std::string& line)
    {
        CEditBox& edit = *console.GetEditBox();
        for (const char c : line)
        {
            // The cast keeps bytes above 127 positive: where char is signed, 0xA7 would otherwise
            // arrive as a negative number instead of 167.
            SInputEvent event = gui_test::KeyEvent(static_cast<unsigned char>(c), CTextBuffer::MESSAGE_CHARACTER);
            edit.HandleInput(event, nullptr);
        }
        SInputEvent enter = gui_test::KeyEvent(VK_RETURN, CTextBuffer::MESSAGE_CHARACTER);
        edit.HandleInput(enter, nullptr);
    }

    static std::vector<std::string> ShownRows(const CConsole& console)
    {
        std::vector<std::string> rows;
        for (const CStandardlistboxItem* row : console.GetOutputList()->GetOptions())
        {
            const CInstantTextBox* text =
                row->GetWindow() != nullptr ? row->GetWindow()->FindInstantTextBox(CConsole::ROW_TEXT) : nullptr;
            // A row lacking its window or text still adds a placeholder, so the result has as many
            // elements as the list box has rows.
            rows.push_back(text != nullptr ? text->GetShownText() : "<no text>");
        }
        return rows;
    }

    std::filesystem::path m_UserFolder;
};

TEST_F(ConsoleWindow, StartsHiddenWithTheHistoryOfTheFile)
{
    // The file must exist before the constructor runs, because no separate call loads the history.
    WriteHistoryFile("help\nmoney 5\n");
    CConsole console(*m_Gui, m_Gui->GetRootGroup());
    ASSERT_NE(console.GetWindow(), nullptr);
    ASSERT_NE(console.GetEditBox(), nullptr);
    ASSERT_NE(console.GetOutputList(), nullptr);
    EXPECT_FALSE(console.IsOpen());
    EXPECT_FALSE(console.GetWindow()->IsVisible());
    EXPECT_EQ(Entries(console.GetHistory()), (std::vector<std::string>{"money 5", "help"}));

    console.Toggle();
    EXPECT_TRUE(console.IsOpen());
    EXPECT_TRUE(console.GetWindow()->IsVisible());
    EXPECT_EQ(m_Gui->GetFocus(), console.GetEditBox()) << "the line takes the keys at once";
    console.ShowOlder();
    EXPECT_EQ(console.GetEditBox()->GetText(), "money 5");
    console.ShowOlder();
    EXPECT_EQ(console.GetEditBox()->GetText(), "help");
    // From "help", the first step returns to "money 5" and the second leaves the history, which
    // empties the edit box.
    console.ShowNewer();
    console.ShowNewer();
    EXPECT_EQ(console.GetEditBox()->GetText(), "") << "past the newest the line empties";
    console.Toggle();
    EXPECT_FALSE(console.IsOpen());
    EXPECT_FALSE(console.GetWindow()->IsVisible());
}

// The keys that toggle the console never type into it.
TEST_F(ConsoleWindow, EnterRunsTheTypedLineAndRecordsItEvenWhenRefused)
{
    CConsole console(*m_Gui, m_Gui->GetRootGroup());
    console.Toggle();
    // The section sign, the backquote and the outer blanks are all gone from the recorded line, so
    // this one and the third are both kept as "help weather". Duplicates are not merged.
    TypeLine(console, "  help\xA7 weather`  ");
    EXPECT_EQ(console.GetEditBox()->GetText(), "") << "Enter takes the line out of the box";
    TypeLine(console, "");
    TypeLine(console, "help weather");

    EXPECT_EQ(Entries(console.GetHistory()), (std::vector<std::string>{"help weather", "", "help weather"}));
    EXPECT_EQ(ReadHistoryFile(), "help weather\n\nhelp weather\n") << "every confirmed line, the empty one too";
    const std::vector<std::string> rows = ShownRows(console);
    // Equal counts mean that no reply here was wrapped, which the row checks below rely on.
    ASSERT_EQ(rows.size(), console.GetLines().size());
    ASSERT_GE(rows.size(), 3u);
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix that begins a success row.
    EXPECT_EQ(rows[0].rfind("\xA7W", 0), 0u) << rows[0];
    EXPECT_EQ(console.GetLines()[0].m_Error, false);
    // The empty line names no command.
    const auto unknown = std::find(rows.begin(), rows.end(), "\xA7RUnknown command\xA7!");
    EXPECT_NE(unknown, rows.end());
    // The refused empty line answers with one row, so the row after it opens the reply to the
    // third line, which repeats the first.
    EXPECT_EQ(rows.front(), rows[static_cast<std::size_t>(unknown - rows.begin()) + 1])
        << "the same line gives the same reply";
    for (const std::string& row : rows)
        EXPECT_EQ(row.substr(row.size() - 2), "\xA7!") << row;
}

TEST_F(ConsoleWindow, TheOutputKeepsTheLastHundredRowsAndTheFileEveryLine)
{
    CConsole console(*m_Gui, m_Gui->GetRootGroup());
    console.Toggle();
    // The limit is 100, so 101 unknown commands run with one reply row each. The output and the
    // history both lose their oldest entry, while the file still begins with "unknown1" and holds
    // 101 line ends.
    for (int line = 1; line <= CConsole::OUTPUT_LIMIT + 1; ++line)
        TypeLine(console, "unknown" + std::to_string(line));
    EXPECT_EQ(console.GetOutputList()->GetRowCount(), CConsole::OUTPUT_LIMIT);
    EXPECT_EQ(static_cast<int>(console.GetLines().size()), CConsole::OUTPUT_LIMIT);
    EXPECT_EQ(console.GetHistory().Count(), CConsoleHistory::MAX_ENTRIES);
    EXPECT_EQ(console.GetHistory().At(0), "unknown101");
    const std::string file = ReadHistoryFile();
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), CConsole::OUTPUT_LIMIT + 1);
    EXPECT_EQ(file.rfind("unknown1\nunknown2\n", 0), 0u);
}

// A console without its window types still runs lines and keeps the replies.
TEST_F(ConsoleWindow, WithoutItsWindowTypesTheConsoleStillRunsLines)
{
    // This gui has never read the window types, so the console finds no window to create and
    // Toggle leaves it closed. It is declared before the console and therefore outlives it.
    auto gui = std::make_unique<CGui>(m_Graphics.get());
    CConsole console(*gui, gui->GetRootGroup());
    EXPECT_EQ(console.GetWindow(), nullptr);
    console.Toggle();
    EXPECT_FALSE(console.IsOpen());
    EXPECT_FALSE(console.RunLine("nosuchcommand").m_Success);
    // The reply is read here without the colour codes that the list box rows carry.
    EXPECT_EQ(console.GetText(), "Unknown command");
}
// A reply line wider than a row goes on in the rows below it, broken at a
// blank or after a '/', each row in the line's colour and narrower than the
// row's box; the console keeps the line whole.
TEST_F(ConsoleWindow, ALineWiderThanARowGoesOnInTheRowsBelowIt)
{
    CConsole console(*m_Gui, m_Gui->GetRootGroup());
    console.Toggle();
    TypeLine(console, "help debug");
    const std::string usage = "debug [Arguments: info/profile/tooltips/assert/log_profile/textures/fow/spy/yesmen/"
                              "wireframe/minzoom/render/color/save/nopopup]";
    ASSERT_FALSE(console.GetLines().empty());
    EXPECT_EQ(console.GetLines().front().m_Text, usage);
    const std::vector<std::string> rows = ShownRows(console);
    // Six rows are needed for the five taken below and for the look at rows[5].
    ASSERT_GE(rows.size(), 6u);
    // The rows hold 37 glyphs of the test font.
    const std::vector<std::string> usageRows(rows.begin(), rows.begin() + 5);
    // A blank is preferred to a slash: "debug [Arguments: info/profile/" has 31 glyphs and would
    // fit, yet the first row ends at the blank, which is dropped. The second row has 29 glyphs,
    // and "log_profile/" would make 41. The third and fourth have 36 each, so the colour code in
    // front does not count towards the 37. The closing code stands on the last row alone.
    EXPECT_EQ(usageRows, (std::vector<std::string>{"\xA7Wdebug [Arguments:", "\xA7Winfo/profile/tooltips/assert/",
                                                   "\xA7Wlog_profile/textures/fow/spy/yesmen/",
                                                   "\xA7Wwireframe/minzoom/render/color/save/",
                                                   "\xA7Wnopopup]\xA7!"}));
    EXPECT_EQ(rows[5].rfind("\xA7W - ", 0), 0u) << "the next line starts a row of its own: " << rows[5];
    for (const CStandardlistboxItem* row : console.GetOutputList()->GetOptions())
    {
        const CInstantTextBox* text = row->GetWindow()->FindInstantTextBox(CConsole::ROW_TEXT);
        EXPECT_EQ(text->GetTextObject()->GetText(), text->GetShownText()) << "the row's box cuts nothing";
    }
}
} // namespace
