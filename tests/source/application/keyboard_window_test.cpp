// The keyboard of the game screen in a real window, with key events pushed
// through SDL's queue: the arrow keys move the map once the console has been
// opened and closed again, Escape closes the console without touching the
// selection, the open in-game menu keeps the keys of the map from the game,
// and "help" typed into the console shows a line wider than the console
// whole over several rows. Needs a display (the CTest entry runs it under Xvfb)
// and skips without one.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/map_camera.h"
#include "console/console.h"
#include "console/console_command_table.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/text_object.h"
#include "gui/window.h"
#include "map/province.h"
#include "platform/clock.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/in_game_window_suite.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
class KeyboardWindow : public TInGameWindowSuite<KeyboardWindow>
{
public:
    static constexpr const char* USER_FOLDER = "keyboard_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        ASSERT_NE(m_InGame->GetCamera(), nullptr);
        ASSERT_NE(m_InGame->GetScreen(), nullptr);
        m_Window = dynamic_cast<CSdlWindow*>(s_App->GetWindow())->GetSdlWindow();
    }

    // Frames with real time between them, as the camera moves by the frame
    // time (hides the suite's plain frames).
    static void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s_App->RunFrame();
        }
    }

    void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode) const
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(m_Window);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    SDL_Window* m_Window = nullptr;
};

// The text without its colour codes and blanks.
std::string Letters(const std::string& text)
{
    std::string letters;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == CConsole::SECTION_SIGN)
            ++i;
        else if (text[i] != ' ')
            letters.push_back(text[i]);
    return letters;
}
} // namespace

// The console opened and closed with the grave accent leaves no focus behind
// on its hidden line: the held arrow key scrolls the map.
TEST_F(KeyboardWindow, TheArrowKeysMoveTheMapAfterTheConsoleWasOpenedAndClosed)
{
    CConsole* console = m_InGame->GetScreen()->GetConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_NE(console->GetWindow(), nullptr);
    CMapCamera* camera = m_InGame->GetCamera();
    camera->SetLocked(false);
    PushText(m_Window, "`");
    RunFrames(2);
    ASSERT_TRUE(console->IsOpen());
    PushText(m_Window, "`");
    RunFrames(2);
    ASSERT_FALSE(console->IsOpen());
    EXPECT_FALSE(m_InGame->GetGui()->HasVisibleFocus());

    const float x = camera->GetTargetX();
    PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    RunFrames(6);
    const bool scrolled = camera->IsKeyScrolling();
    const float moved = std::fabs(camera->GetTargetX() - x);
    PushKey(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT);
    RunFrames(2);
    EXPECT_TRUE(scrolled) << "the held arrow scrolled the map";
    EXPECT_GT(moved, 0.0f);
}

// Escape in the open console closes the console and leaves the selection.
TEST_F(KeyboardWindow, EscapeInTheConsoleClosesItAndKeepsTheSelection)
{
    CConsole* console = m_InGame->GetScreen()->GetConsole();
    ASSERT_NE(console, nullptr);
    m_InGame->ClearSelection();
    CProvince* owned = nullptr;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (owned == nullptr && province != nullptr && province->GetProvinceID() > 0 &&
            province->GetOwner() == m_InGame->GetPlayerTag())
            owned = province;
    ASSERT_NE(owned, nullptr);
    m_InGame->AddToSelection(*owned);
    PushText(m_Window, "`");
    RunFrames(2);
    ASSERT_TRUE(console->IsOpen());
    PushKeyPress(m_Window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    EXPECT_FALSE(console->IsOpen());
    EXPECT_EQ(m_InGame->GetSelectionCount(), 1);
    EXPECT_FALSE(m_InGame->IsMenuOpen());
    m_InGame->ClearSelection();
}

// Escape opens the menu and pauses the game; space, plus and the grave
// accent pushed then reach neither the pause, the speed nor the console, and
// a held arrow scrolls nothing. Escape closes the menu and the game runs
// again.
TEST_F(KeyboardWindow, TheOpenMenuKeepsTheGamePausedAgainstSpace)
{
    m_InGame->ClearSelection();
    if (m_InGame->IsPaused())
        m_InGame->TogglePause();
    RunFrames(1);
    ASSERT_FALSE(m_InGame->IsPaused());
    ASSERT_FALSE(m_InGame->IsMenuOpen());

    PushKeyPress(m_Window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    ASSERT_TRUE(m_InGame->IsMenuOpen());
    ASSERT_TRUE(m_InGame->IsPaused());
    const int speed = CCurrentGameState::Get().GetSpeed();
    PushKeyPress(m_Window, SDLK_SPACE, SDL_SCANCODE_SPACE);
    PushText(m_Window, " ");
    PushText(m_Window, "+");
    PushText(m_Window, "`");
    RunFrames(3);
    EXPECT_TRUE(m_InGame->IsPaused()) << "space reached the pause behind the menu";
    EXPECT_EQ(CCurrentGameState::Get().GetSpeed(), speed);
    EXPECT_FALSE(m_InGame->GetScreen()->GetConsole()->IsOpen());
    EXPECT_TRUE(m_InGame->IsMenuOpen());
    PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    RunFrames(2);
    EXPECT_FALSE(m_InGame->GetCamera()->IsKeyScrolling());
    PushKey(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT);
    RunFrames(1);

    PushKeyPress(m_Window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    EXPECT_FALSE(m_InGame->IsMenuOpen());
    EXPECT_FALSE(m_InGame->IsPaused());
    m_InGame->TogglePause();
    RunFrames(1);
}

// "help" typed and confirmed with real key events: the debug command's usage,
// wider than the console, goes on over the rows below it, every row drawn
// whole within the row's box and no character of the usage lost.
TEST_F(KeyboardWindow, AHelpLineWiderThanTheConsoleIsShownWholeOverSeveralRows)
{
    CConsole* console = m_InGame->GetScreen()->GetConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_NE(console->GetWindow(), nullptr);
    // A caret that stands still, for the picture.
    console->GetEditBox()->SetBlinkTimer(std::make_unique<CNullClock>());
    PushText(m_Window, "`");
    RunFrames(2);
    ASSERT_TRUE(console->IsOpen());
    for (const char* letter : {"h", "e", "l", "p"})
        PushText(m_Window, letter);
    PushKeyPress(m_Window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(3);

    const SConsoleCommand* debug = FindConsoleCommand(console->GetCommandList(), "debug");
    ASSERT_NE(debug, nullptr);
    const std::string usage = FormatConsoleCommandUsage(*debug);
    const auto& lines = console->GetLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const CConsole::SLine& line) { return line.m_Text == usage; }),
              lines.end())
        << "the console keeps the line whole";
    std::vector<std::string> rows;
    for (const CStandardlistboxItem* row : console->GetOutputList()->GetOptions())
    {
        const CInstantTextBox* text = row->GetWindow()->FindInstantTextBox(CConsole::ROW_TEXT);
        ASSERT_NE(text, nullptr);
        const C2dTextObject* drawn = text->GetTextObject();
        ASSERT_NE(drawn->GetFont(), nullptr);
        EXPECT_LT(drawn->GetFont()->GetTextWidth(text->GetShownText()), drawn->GetBoxWidth()) << text->GetShownText();
        EXPECT_EQ(drawn->GetText(), text->GetShownText()) << "the row's box cut nothing";
        rows.push_back(Letters(text->GetShownText()));
    }
    const std::string whole = Letters(usage);
    const auto first = std::find_if(rows.begin(), rows.end(),
                                    [&](const std::string& row) { return !row.empty() && whole.rfind(row, 0) == 0; });
    std::string joined;
    int usageRows = 0;
    for (auto row = first; row != rows.end() && joined.size() < whole.size(); ++row, ++usageRows)
        joined += *row;
    EXPECT_EQ(joined, whole);
    EXPECT_GE(usageRows, 2) << "the usage is wider than the console";

    // The map shows through the console: the camera where it started, for
    // the picture.
    CMapCamera* camera = m_InGame->GetCamera();
    camera->SetLocked(false);
    camera->JumpTo(CMapCamera::START_X, CMapCamera::START_Z);
    camera->SetHeight(CMapCamera::START_HEIGHT);
    RunFrames(2);
    const SGuiPoint corner = console->GetWindow()->GetLayoutPosition();
    const SGuiPoint size = console->GetWindow()->GetSize();
    m_InGame->DrawFrame();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(pixels, width, height));
    ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + size.m_X <= width && corner.m_Y + size.m_Y <= height);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The units' models on the map behind move with the real clock.
    constexpr int ANIMATED_CHANNELS = 2000;
    golden_frame::CompareWithGolden(KORVANE_KEYBOARD_GOLDEN_DIR, "console_help_rows",
                                    golden_frame::Crop(pixels, width, corner.m_X, corner.m_Y, size.m_X, size.m_Y),
                                    size.m_X, size.m_Y, glVersion, ANIMATED_CHANNELS);

    PushText(m_Window, "`");
    RunFrames(2);
    EXPECT_FALSE(console->IsOpen());
}
