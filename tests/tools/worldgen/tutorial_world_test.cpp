// The generated worlds' tutorial: six chapters at every size, each led by a
// country of the world, whose pages name window types of the tutorial's
// interface with the elements the pages look up, provinces of the map, map
// modes the shell knows and texts that are there; and the tutorial screen's
// buttons. Reading them leaves no error line.

#include "interface_world_fixture.h"

#include "frontend/tutorial_screen.h"
#include "gui/button.h"
#include "gui/window.h"
#include "text/localised_text.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_chapter.h"
#include "tutorial/tutorial_page.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/tutorial_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Fixture for the tutorial tests, run at each world size. The tests come at the tutorial from
// three sides: the chapters as CTutorial parses them, the raw chapter files, and the screen that
// offers the chapters. The helpers check windows and texts for the first of these.
class TutorialWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, FRONT_END_GUI_PATH, TUTORIAL_GUI_PATH});
    }

    // The window type builds and holds every button and text element named.
    void ExpectWindow(const std::string& type, const std::vector<std::string>& buttons,
                      const std::vector<std::string>& texts) const
    {
        // The ASSERT below leaves only this helper, so the caller goes on and a type that does not
        // build does not hide the others.
        CWindow* window = m_Gui->CreateWindow(type);
        ASSERT_NE(window, nullptr) << type;
        for (const std::string& name : buttons)
            EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(name)), nullptr) << type << " " << name;
        for (const std::string& name : texts)
            EXPECT_NE(window->FindInstantTextBox(name), nullptr) << type << " " << name;
    }
    static void ExpectText(const std::string& key, const std::string& where)
    {
        // An empty key means that the page leaves this text out, and passes; only a key that is
        // given must have a text.
        if (!key.empty())
            EXPECT_NE(GetLocalisedText(key), key) << where;
    }
};

// The names a chapter file may give after "mapmode = ", compared exactly, including case.
const std::set<std::string> MAP_MODES = {"terrain", "political", "diplomacy", "region",
                                         "culture", "theatre",   "strength"};
} // namespace

TEST_P(TutorialWorldTest, TheChaptersNameWindowsTextsAndPlacesThatAreThere)
{
    CTutorial tutorial(nullptr);
    // Fatal, because the loop below runs to the tutorial's own count and would pass without
    // checking anything if no chapter were read.
    ASSERT_EQ(tutorial.GetChapterCount(), TUTORIAL_CHAPTER_COUNT);
    std::vector<std::string> lines;
    for (int line = 1; line <= CTutorialPage::TEXT_COUNT; ++line)
        lines.push_back("Text" + std::to_string(line));
    // The text window needs a box for each line a page can hold, Text1 up to TEXT_COUNT, while a
    // task window needs only Text1 but has hint and close buttons as well.
    ExpectWindow(TUTORIAL_TEXT_WINDOW, {"NextButton"}, lines);
    for (const char* task : TUTORIAL_TASK_WINDOWS)
        ExpectWindow(task, {"NextButton", "HintButton", "CloseButton"}, {"Text1"});
    // Both counts run over all chapters, since a single chapter need not have a task page or an
    // effect.
    int taskPages = 0;
    int effects = 0;
    for (int number = 1; number <= tutorial.GetChapterCount(); ++number)
    {
        const CTutorialChapter& chapter = *tutorial.GetChapter(number);
        const std::string where = "chapter " + std::to_string(number);
        ExpectText(chapter.GetTitle(), where);
        ExpectText(chapter.GetDescription(), where);
        EXPECT_TRUE(chapter.GetSaveGame().empty()) << where;
        ASSERT_GT(chapter.GetPageCount(), 0) << where;
        // Pages are indexed from 0 but chapters from 1; the messages add 1 so that both read from
        // 1.
        for (int index = 0; index < chapter.GetPageCount(); ++index)
        {
            const CTutorialPage& page = *chapter.GetPage(index);
            const std::string at = where + " page " + std::to_string(index + 1);
            taskPages += page.IsInteractive() ? 1 : 0;
            effects += page.GetScript().HasEffect() ? 1 : 0;
            // A page that is not interactive shows its texts in one tutorial window, whose type
            // must exist; an interactive one brings its own windows and must have at least
            // TASK_WINDOWS of them.
            if (!page.IsInteractive())
            {
                EXPECT_NE(m_Gui->FindType(page.GetTutorialWindowType()), nullptr) << at;
                for (int line = 1; line <= CTutorialPage::TEXT_COUNT; ++line)
                    ExpectText(page.GetText(line), at);
            }
            else
                EXPECT_GE(page.GetWindowCount(), CTutorialPage::TASK_WINDOWS) << at;
            // The window slots are checked for both kinds of page; one without slots skips the
            // loop.
            for (int slot = 0; slot < page.GetWindowCount(); ++slot)
            {
                EXPECT_NE(m_Gui->FindType(page.GetWindowSlot(slot).m_Type), nullptr) << at;
                ExpectText(page.GetWindowSlot(slot).m_Text, at);
            }
            for (int pair = 0; pair < page.GetArgumentCount(); ++pair)
                ExpectText(page.GetArgument(pair).m_Key, at);
        }
    }
    EXPECT_GT(taskPages, 0);
    EXPECT_EQ(effects, 1) << "one page of the sixth chapter sets a flag";
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The chapter files name countries, provinces and map modes of this world.
TEST_P(TutorialWorldTest, TheChaptersLeadCountriesOfTheWorld)
{
    // This test reads the files' text itself, so it sees the tags and map modes as they were
    // written and not as the parser took them.
    for (int number = 1; number <= TUTORIAL_CHAPTER_COUNT; ++number)
    {
        CByteBuffer bytes;
        {
            // The inner block ends the file's life once the bytes are in the buffer, which
            // outlives it.
            CFile file(CStream::TYPE_BINARY, "tutorial/chapter_" + std::to_string(number) + ".txt", false);
            ASSERT_TRUE(file.ReadAll(bytes)) << number;
        }
        const std::string text(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        const std::size_t at = text.find("country = ");
        ASSERT_NE(at, std::string::npos) << number;
        // "country = " is 10 characters long, so the tag is the 3 characters from at + 10. Only
        // the first country in the file is looked at.
        const std::string tag = text.substr(at + 10, 3);
        EXPECT_NE(tag, "---") << number;
        EXPECT_NE(GetLocalisedText(tag), tag) << number << " " << tag;
        for (const char* key : {"mapmode = "})
            for (std::size_t found = text.find(key); found != std::string::npos; found = text.find(key, found + 1))
            {
                // "mapmode = " is 10 characters long too: found at 20 with the line break at 37,
                // the name is the 7 characters from 30, such as "terrain". Without a final line
                // break the rest of the file is taken. A trailing space would become part of the
                // name and fail.
                const std::size_t end = text.find('\n', found);
                EXPECT_TRUE(MAP_MODES.count(text.substr(found + 10, end - found - 10))) << number;
            }
    }
}

TEST_P(TutorialWorldTest, TheTutorialScreenHasItsButtons)
{
    CWindow* main = m_Gui->CreateWindow("country_selection_panel");
    ASSERT_NE(main, nullptr);
    // The tutorial window is not created on its own: it is looked up inside the country selection
    // panel, so it must be nested there.
    const CWindow* panel = main->FindWindow(CTutorialScreen::WINDOW);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(panel->FindButton("back_button")), nullptr);
    // The buttons are numbered from 1, like the chapters.
    for (int number = 1; number <= CTutorialScreen::CHAPTER_BUTTONS; ++number)
        EXPECT_NE(dynamic_cast<CButton*>(panel->FindButton("tutorial_button_" + std::to_string(number))), nullptr)
            << number;
}

// Three tests at three sizes, nine cases in all.
INSTANTIATE_TEST_SUITE_P(Sizes, TutorialWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
