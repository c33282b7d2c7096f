// The tutorial headless on the tiny world: chapter files read into pages
// (defaults, windows, args and their bounds), chapters started and run
// through their pages by Next and by trigger, task pages, the actions a page
// asks of the shell, and the tutorial screen's buttons.

#include "tutorial/tutorial.h"

#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "commands/tutorial_effect_command.h"
#include "frontend/front_end.h"
#include "frontend/front_end_view.h"
#include "frontend/tutorial_screen.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/window.h"
#include "rules/game_settings.h"
#include "tutorial/tutorial_chapter.h"
#include "tutorial/tutorial_page.h"
#include "tutorial/tutorial_shell.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/tutorial_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A shell that writes down what the pages ask of it.
class CRecordingTutorialShell : public CTutorialShell
{
public:
    explicit CRecordingTutorialShell(CGui* gui) : m_Gui(gui) {}
    CGui* GetTutorialGui() const override { return m_Gui; }
    C3dObjectGroup* GetTutorialRoot() const override { return nullptr; }
    void GotoProvince(int provinceId) override { m_Calls.push_back("goto " + std::to_string(provinceId)); }
    void DoTutorialAction(const std::string& name, const std::string& text, const std::string& extra,
                          int number) override
    {
        m_Calls.push_back(name + "|" + text + "|" + extra + "|" + std::to_string(number));
    }
    void PostTutorialEffect(int chapter, int page) override
    {
        m_Calls.push_back("effect " + std::to_string(chapter) + " " + std::to_string(page));
    }
    void ShowChapterErrors(int chapter, int errors) override
    {
        m_Calls.push_back("errors " + std::to_string(chapter) + " " + std::to_string(errors));
    }

    CGui* m_Gui;
    std::vector<std::string> m_Calls;
};

constexpr const char* FOLDER = "tutorial_test/";

// A front-end screen that does nothing, for the slots the back button goes to.
class CStillScreen : public CFrontEndView
{
public:
    void Enter() override {}
    void Show() override {}
    void Hide() override {}
    void Update() override {}
};

class TutorialTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {TUTORIAL_GUI_PATH, FRONT_END_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Shell = std::make_unique<CRecordingTutorialShell>(m_Gui.get());
        State().SetDate(COrvDate("1936.1.1"));
    }
    void TearDown() override
    {
        m_Tutorial.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // A chapter file of the test's folder in the write folder.
    void WriteChapter(const std::string& name, const std::string& text, const char* folder = FOLDER) const
    {
        const std::filesystem::path path = m_User / folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    CTutorial& Load()
    {
        m_Tutorial = std::make_unique<CTutorial>(m_Shell.get(), FOLDER);
        return *m_Tutorial;
    }
    CTutorialChapter& Chapter(int number = 1) const { return *m_Tutorial->GetChapter(number); }
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls = std::move(m_Shell->m_Calls);
        m_Shell->m_Calls.clear();
        return calls;
    }
    static CButton* ButtonOf(const CWindow* window, const char* name)
    {
        return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
    }

    std::unique_ptr<CRecordingTutorialShell> m_Shell;
    std::unique_ptr<CTutorial> m_Tutorial;
};

TEST_P(TutorialTest, ChapterFilesAreTheSortedTextFilesOfTheFolder)
{
    WriteChapter("b.txt", "title = B\n");
    WriteChapter("a.txt", "title = A\n");
    WriteChapter("notes.txt.old", "title = NOTES\n");
    WriteChapter("readme", "title = README\n");
    CTutorial& tutorial = Load();
    ASSERT_EQ(tutorial.GetChapterCount(), 2);
    EXPECT_EQ(Chapter(1).GetTitle(), "A");
    EXPECT_EQ(Chapter(2).GetTitle(), "B");
    EXPECT_EQ(tutorial.GetChapter(0), nullptr);
    EXPECT_EQ(tutorial.GetChapter(3), nullptr);
}

// The chapter's defaults as they stand at each page; ten window slots and
// ten args pairs, the eleventh and a window's value before the first
// window ignored; sizes clamped to 16 bits; an unknown country the null tag.
TEST_P(TutorialTest, PagesTakeTheChapterDefaultsAndKeepTheirBounds)
{
    std::string windows;
    for (int slot = 0; slot < 11; ++slot)
        windows += "window = w" + std::to_string(slot) + " text = T" + std::to_string(slot) + "\n";
    std::string args = "args = {";
    for (int pair = 0; pair < 11; ++pair)
        args += " P" + std::to_string(pair) + " = K" + std::to_string(pair);
    WriteChapter("one.txt", "country = ZZZ\ndate = 1937.2.3\ntutorial_window = first\n"
                            "page = { text = EARLY window_size = { 5 5 } text3 = THREE unknown_key = { a b } }\n"
                            "exclusive = yes\ninteractive = yes\ntutorial_window = second\n"
                            "page = { " + windows + args + " }\n window_position = { 70000 -70000 } }\n"
                            "page = { tutorial_window_position = { 70000 -70000 } exclusive = no }\n");
    Load();
    CTutorialChapter& chapter = Chapter();
    EXPECT_FALSE(chapter.GetCountry().IsValid());
    EXPECT_EQ(chapter.GetDate(), COrvDate("1937.2.3"));
    ASSERT_EQ(chapter.GetPageCount(), 3);
    const CTutorialPage& first = *chapter.GetPage(0);
    EXPECT_FALSE(first.IsExclusive());
    EXPECT_FALSE(first.IsInteractive());
    EXPECT_EQ(first.GetTutorialWindowType(), "first");
    EXPECT_EQ(first.GetWindowCount(), 0) << "a window's text before the first window is ignored";
    EXPECT_EQ(first.GetText(3), "THREE");
    const CTutorialPage& second = *chapter.GetPage(1);
    EXPECT_TRUE(second.IsExclusive());
    EXPECT_TRUE(second.IsInteractive());
    EXPECT_EQ(second.GetTutorialWindowType(), "second");
    ASSERT_EQ(second.GetWindowCount(), CTutorialPage::SLOT_COUNT);
    EXPECT_EQ(second.GetWindowSlot(9).m_Type, "w9");
    EXPECT_EQ(second.GetWindowSlot(9).m_Text, "T10") << "the eleventh window's text goes to the last slot";
    EXPECT_EQ(second.GetWindowSlot(9).m_X, 32767);
    EXPECT_EQ(second.GetWindowSlot(9).m_Y, -32768);
    ASSERT_EQ(second.GetArgumentCount(), CTutorialPage::SLOT_COUNT);
    EXPECT_EQ(second.GetArgument(9).m_Name, "P9");
    EXPECT_EQ(second.GetArgument(9).m_Key, "K9");
    const CTutorialPage& third = *chapter.GetPage(2);
    EXPECT_FALSE(third.IsExclusive());
    EXPECT_EQ(third.GetPositionX(), 32767);
    EXPECT_EQ(third.GetPositionY(), -32768);
}

// A chapter cut short or damaged is read as far as it goes, its errors
// counted (a stray "}" among them, with the keys after it read), and it says
// so when it starts; a sound chapter says nothing.
TEST_P(TutorialTest, TruncatedAndDamagedChaptersSaySoWhenTheyStart)
{
    WriteChapter("1.txt", "title = BAD\npage = { text1 = A bogus = 1 goto = { 3 } }\n}\ndesc = AFTER\n");
    WriteChapter("2.txt", "title = CUT\npage = { text1 = A }\npage = { text1 = B");
    WriteChapter("3.txt", "title = GOOD\npage = { text1 = A }\n");
    CTutorial& tutorial = Load();
    ASSERT_EQ(tutorial.GetChapterCount(), 3);
    EXPECT_EQ(Chapter(1).GetReadErrors(), 3);
    EXPECT_EQ(Chapter(1).GetDescription(), "AFTER");
    EXPECT_EQ(Chapter(2).GetReadErrors(), 1);
    EXPECT_EQ(Chapter(2).GetPageCount(), 2);
    EXPECT_EQ(Chapter(3).GetReadErrors(), 0);
    const std::vector<std::string> expected[] = {{"errors 1 3"}, {"errors 2 1"}, {}};
    for (int index = 0; index < 3; ++index)
    {
        TakeCalls();
        tutorial.StartChapter(index);
        std::vector<std::string> told;
        for (const std::string& call : TakeCalls())
            if (call.rfind("errors ", 0) == 0)
                told.push_back(call);
        EXPECT_EQ(told, expected[index]) << index;
    }
}

TEST_P(TutorialTest, ChapterNumbersAreClampedAndMissingPiecesDoNothing)
{
    WriteChapter("1.txt", "title = FIRST\npage = { }\n");
    WriteChapter("2.txt", "title = EMPTY\n");
    CTutorial& tutorial = Load();
    struct SCase
    {
        int m_Index;
        int m_Current;
    };
    for (const SCase& test : {SCase{-1, 0}, SCase{0, 0}, SCase{1, 1}, SCase{7, 1}})
    {
        tutorial.StartChapter(test.m_Index);
        EXPECT_EQ(tutorial.GetCurrentChapter(), test.m_Current) << test.m_Index;
        EXPECT_FALSE(tutorial.IsFinished());
    }
    // The chapter without pages ends at once.
    EXPECT_TRUE(Chapter(2).Update());
    // A folder without chapters starts nothing and is finished.
    CTutorial none(m_Shell.get(), "no_such_folder/");
    none.StartChapter(0);
    EXPECT_EQ(none.GetCurrentChapter(), -1);
    EXPECT_TRUE(none.IsFinished());
    EXPECT_TRUE(none.IsCurrentPageInteractive());
}

// A text page with an empty trigger ends only on Next, and a second Next on
// its button does nothing; a page whose trigger holds ends by itself; the
// last page ends the chapter.
TEST_P(TutorialTest, TextPagesEndOnNextOrByTheirTrigger)
{
    WriteChapter("1.txt", std::string("tutorial_window = ") + TUTORIAL_TEXT_WINDOW +
                              "\npage = { text1 = TUTORIAL_NEXT }\n"
                              "page = { trigger = { } }\n"
                              "page = { trigger = { date = 1900.1.1 } }\n");
    CTutorial& tutorial = Load();
    tutorial.StartChapter(0);
    CTutorialChapter& chapter = Chapter();
    CTutorialPage& first = *chapter.GetPage(0);
    ASSERT_NE(first.GetTutorialWindow(), nullptr);
    EXPECT_TRUE(first.GetTutorialWindow()->IsVisible());
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(chapter.Update());
    EXPECT_EQ(chapter.GetCurrentPage(), 0);
    CButton* next = ButtonOf(first.GetTutorialWindow(), "NextButton");
    ASSERT_NE(next, nullptr);
    ClickButton(*next);
    ClickButton(*next);
    EXPECT_FALSE(chapter.Update());
    EXPECT_EQ(chapter.GetCurrentPage(), 1) << "two presses move one page on";
    EXPECT_EQ(first.GetTutorialWindow(), nullptr) << "the closed page forgot its window";
    // An empty trigger block holds no condition: the page waits for Next.
    EXPECT_FALSE(chapter.Update());
    EXPECT_EQ(chapter.GetCurrentPage(), 1);
    chapter.GetPage(1)->OnNext();
    EXPECT_FALSE(chapter.Update());
    EXPECT_EQ(chapter.GetCurrentPage(), 2);
    EXPECT_TRUE(chapter.Update()) << "the holding trigger ends the last page and the chapter";
    EXPECT_TRUE(chapter.Update());
}

// Task windows from slots 0 to 2: the task shown, the hint toggled by Hint
// and Close, and a holding trigger swapping in the done window without
// ending the page, which waits for Next.
TEST_P(TutorialTest, ATaskPageSwapsItsWindowsAndWaitsForNext)
{
    WriteChapter("1.txt", std::string("interactive = yes\npage = { trigger = { date = 1900.1.1 }\n") +
                              " window = " + TUTORIAL_TASK_WINDOWS[0] + " text = TUTORIAL_4_1_TASK" +
                              " window = " + TUTORIAL_TASK_WINDOWS[1] + " window = " + TUTORIAL_TASK_WINDOWS[2] +
                              " args = { COUNTRY = TUTORIAL_ARG_COUNTRY DAYS = TUTORIAL_ARG_DAYS } }\n"
                              "page = { window = " + TUTORIAL_TASK_WINDOWS[0] + " }\n");
    CTutorial& tutorial = Load();
    tutorial.StartChapter(0);
    EXPECT_TRUE(tutorial.IsCurrentPageInteractive());
    CTutorialPage& page = *Chapter().GetPage(0);
    CWindow* task = page.GetWindow(0);
    CWindow* hint = page.GetWindow(1);
    CWindow* done = page.GetWindow(2);
    ASSERT_TRUE(task && hint && done);
    EXPECT_TRUE(task->IsVisible());
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_FALSE(done->IsVisible());
    ASSERT_NE(task->FindInstantTextBox("Text1"), nullptr);
    EXPECT_EQ(task->FindInstantTextBox("Text1")->GetShownText(), "Lead your country for a few days.");

    CButton* hintButton = ButtonOf(task, "HintButton");
    ASSERT_NE(hintButton, nullptr);
    ClickButton(*hintButton);
    EXPECT_TRUE(hint->IsVisible());
    EXPECT_TRUE(hintButton->IsStayDown());
    ClickButton(*ButtonOf(hint, "CloseButton"));
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_FALSE(hintButton->IsStayDown());

    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(Chapter().Update());
    EXPECT_FALSE(task->IsVisible());
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_TRUE(done->IsVisible());
    EXPECT_EQ(Chapter().GetCurrentPage(), 0);
    ClickButton(*ButtonOf(done, "NextButton"));
    EXPECT_FALSE(Chapter().Update());
    EXPECT_EQ(Chapter().GetCurrentPage(), 1);
    // Only one of the three windows exists: the missing ones are skipped.
    EXPECT_NE(Chapter().GetPage(1)->GetWindow(0), nullptr);
    EXPECT_EQ(Chapter().GetPage(1)->GetWindow(1), nullptr);
}

// What a page asks of the shell as it opens, in order: the effect, "all" of
// the windows to close, the camera, the province, zoom, map mode, units, the
// panels by name, and the exclusive setting last; a chapter's stop closes
// everything and ends the exclusive hold.
TEST_P(TutorialTest, APageTurnsItsKeysIntoShellActions)
{
    WriteChapter("1.txt", "page = { effect = { set_country_flag = seen } close_window = some close_window = all\n"
                          " goto = 7 select_province = 8 zoom = 900 mapmode = terrain select_units = 9\n"
                          " panel = ledger domestic_panel = build_army province_panel = nothing panel = diplomacy\n"
                          " exclusive = yes }\n");
    CTutorial& tutorial = Load();
    TakeCalls();
    tutorial.StartChapter(0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                               "effect 1 0", "close_all|||0", "goto 7", "goto 8", "province|open||8", "zoom|||900",
                               "mapmode|terrain||0", "units|||9", "ledger|||0", "province|tab|build_army|0",
                               "diplomacy|||0", "exclusive|yes||0"}));
    tutorial.GetChapter(1)->Stop();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"close_all|||0", "exclusive|no||0"}));
}

// The page's effect reaches the game only through the host's command: valid
// in a tutorial game of its chapter for a page with an effect, and run in
// the chapter's country on execution.
TEST_P(TutorialTest, TheEffectCommandChecksSenderChapterAndPage)
{
    CCurrentGameState& state = State();
    const std::string tag = state.GetCountries().at(1)->GetTag().ToString();
    const std::filesystem::path folder = m_User / "tutorial";
    WriteChapter("zz_last.txt", "country = " + tag + "\npage = { }\npage = { effect = { set_country_flag = seen } }\n",
                 "tutorial/");
    const int chapter = static_cast<int>(ListTutorialChapterFiles().size());
    constexpr int HOST = CCommand::HOST_MACHINE_ID;
    ASSERT_GE(chapter, 1);
    struct SCase
    {
        int m_Sender;
        bool m_Tutorial;
        int m_Number;
        int m_Page;
        bool m_Valid;
    };
    const SCase cases[] = {
        {HOST, true, chapter, 1, true},      {HOST + 1, true, chapter, 1, false}, {HOST, false, chapter, 1, false},
        {HOST, true, chapter - 1, 1, false}, {HOST, true, chapter, 0, false},     {HOST, true, chapter, 2, false},
    };
    for (const SCase& test : cases)
    {
        state.SetTutorial(test.m_Tutorial);
        state.SetTutorialNumber(test.m_Tutorial ? chapter : 0);
        CTutorialEffectCommand command(test.m_Number, test.m_Page);
        command.SetSender(test.m_Sender);
        EXPECT_EQ(command.IsValid(), test.m_Valid) << test.m_Sender << " " << test.m_Number << " " << test.m_Page;
    }
    CTutorialEffectCommand command(chapter, 1);
    command.Execute();
    EXPECT_TRUE(state.GetCountries().at(1)->GetFlags().IsFlagSet("seen"));
    state.SetTutorial(false);
}

// The screen's chapter buttons: four chapter files leave buttons 5 and 6
// inert; a chapter of a new game posts the date, "Mr Human" and the country
// and asks for the launch; a missing saved game or one outside the folder
// starts nothing; Back clears the flag and goes to the chosen menu.
TEST_P(TutorialTest, TheScreenStartsAChapterAndGoesBack)
{
    CCurrentGameState& state = State();
    const std::string tag = state.GetCountries().at(1)->GetTag().ToString();
    WriteChapter("1.txt", "country = " + tag + "\ndate = 1936.2.1\npage = { }\n");
    WriteChapter("2.txt", "country = " + tag + "\nsave_game = missing.kvnr\n");
    WriteChapter("3.txt", "country = " + tag + "\nsave_game = \"../elsewhere.kvnr\"\n");
    WriteChapter("4.txt", "country = " + tag + "\nsave_game = notasave.txt\n");
    CWindow* main = m_Gui->CreateWindowIn("country_selection_panel", nullptr);
    ASSERT_NE(main, nullptr);
    CWindow* panel = main->FindWindow(CTutorialScreen::WINDOW);
    ASSERT_NE(panel, nullptr);
    CFrontEnd frontEnd(nullptr, nullptr, nullptr);
    frontEnd.SetSession(m_Session.get());
    for (const int slot : {CFrontEnd::SCREEN_MAIN_MENU, CFrontEnd::SCREEN_QUICK_START})
        ASSERT_TRUE(frontEnd.InstallScreen(slot, std::make_unique<CStillScreen>()));
    auto owned = std::make_unique<CTutorialScreen>(*panel, frontEnd, FOLDER);
    CTutorialScreen& screen = *owned;
    ASSERT_TRUE(frontEnd.InstallScreen(CFrontEnd::SCREEN_TUTORIAL, std::move(owned)));
    ASSERT_EQ(screen.GetTutorial().GetChapterCount(), 4);

    CCommandList commands;
    for (const char* name : {"tutorial_button_5", "tutorial_button_6", "tutorial_button_2", "tutorial_button_3",
                             "tutorial_button_4"})
    {
        ClickButton(*ButtonOf(panel, name));
        EXPECT_FALSE(frontEnd.IsLaunchRequested()) << name;
        EXPECT_FALSE(state.IsTutorial()) << name;
        EXPECT_TRUE(WaitingCommands<CAddPlayer>(commands).empty()) << name;
    }
    ClickButton(*ButtonOf(panel, "tutorial_button_1"));
    EXPECT_TRUE(frontEnd.IsLaunchRequested());
    EXPECT_TRUE(state.IsTutorial());
    EXPECT_EQ(state.GetTutorialNumber(), 1);
    EXPECT_EQ(WaitingCommands<CSetHistoryDate>(commands).size(), 1u);
    EXPECT_EQ(WaitingCommands<CSetCountryControllerCommand>(commands).size(), 1u);
    EXPECT_EQ(WaitingCommands<CAddPlayer>(commands).size(), 1u);
    EXPECT_FALSE(screen.PrepareLaunch()) << "the new game waits for its date";
    m_Session->Update();
    EXPECT_EQ(state.GetDate(), COrvDate("1936.2.1"));
    ASSERT_EQ(state.GetHumanPlayers().size(), 1u);
    EXPECT_EQ(state.GetHumanPlayers().front().GetName(), "Mr Human");
    EXPECT_TRUE(screen.PrepareLaunch());
    EXPECT_TRUE(state.IsTutorial());
    EXPECT_EQ(state.GetTutorialNumber(), 1);

    CSettings& settings = CSettings::GetInstance();
    const bool simple = settings.IsSimple();
    for (const bool on : {true, false})
    {
        settings.SetSimple(on);
        state.SetTutorial(true);
        frontEnd.SetScreen(CFrontEnd::SCREEN_TUTORIAL);
        ClickButton(*ButtonOf(panel, "back_button"));
        EXPECT_FALSE(state.IsTutorial());
        EXPECT_EQ(state.GetTutorialNumber(), 0);
        EXPECT_EQ(frontEnd.GetCurrentScreen(), on ? CFrontEnd::SCREEN_QUICK_START : CFrontEnd::SCREEN_MAIN_MENU);
        EXPECT_EQ(settings.IsSimple(), on);
    }
    settings.SetSimple(simple);
}

INSTANTIATE_TEST_SUITE_P(Tiny, TutorialTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
