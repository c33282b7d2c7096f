// The game's start-up in a real window on the tiny world: the loading texts
// in their order, the loading screen while the interface files are read and
// the first mode's frame against their golden pictures, and a click on the
// first mode's quit button that ends the frame loop. Needs a display (the
// CTest entry runs it under Xvfb with Mesa's software renderer) and skips
// without one. KORVANE_SCREENSHOT_DIR gets the frames; with
// KORVANE_WRITE_GOLDEN set the golden pictures are written anew.

#include "application/orv_application.h"
#include "application/orv_gui.h"
#include "application/no_map_idler.h"
#include "application/startup_window_controller.h"
#include "graphics/3d_object.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphical_object.h"
#include "gui/3d_button.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/overlapping_elements_box.h"
#include "gui/scrollbar.h"
#include "gui/scrollbar_group.h"
#include "gui/scrolling_area.h"
#include "gui/radio_button_group.h"
#include "gui/reloadable.h"
#include "gui/sprite_button.h"
#include "mapobjects/orv_graphics.h"
#include "persistence/lua_state.h"
#include "platform/clock.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "support/display_retry.h"
#include "support/golden_frame.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <pthread.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// A part of a frame that a golden picture keeps: every step-th pixel of
// every step-th row of the rectangle.
struct SGoldenArea
{
    int m_X, m_Y, m_Width, m_Height, m_Step;
};
// The loading screen's text box at full size (the picture behind it is
// plain), and the first mode's whole frame at half size.
constexpr SGoldenArea LOADING_TEXT_AREA{200, 648, 624, 120, 1};
constexpr SGoldenArea HALF_FRAME{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 2};
// The start-up window where it first stands, centred, at full size.
constexpr SGoldenArea STARTUP_WINDOW_AREA{232, 174, 560, 420, 1};

// Keeps the lines, and the frame on the screen when the first interface
// file has been read: the loading screen of the interface phase.
class CLoadingScreenLogger : public CLogger
{
public:
    void Log(unsigned, const std::string&, int, const std::string& text) override
    {
        m_Lines.push_back(text.substr(0, text.find_last_not_of("\r\n") + 1));
        if (m_LoadingFrame.empty() && text.rfind("Loaded GUI Definition File: ", 0) == 0)
            if (COrvGraphics* graphics = COrvGraphics::Get())
                graphics->GetDevice()->ReadFrame(m_LoadingFrame, m_Width, m_Height);
    }

    std::vector<std::string> m_Lines;
    std::vector<std::uint8_t> m_LoadingFrame;
    int m_Width = 0;
    int m_Height = 0;
};

std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& frame, const SGoldenArea& area)
{
    std::vector<std::uint8_t> thin;
    for (int y = area.m_Y; y < area.m_Y + area.m_Height; y += area.m_Step)
        for (int x = area.m_X; x < area.m_X + area.m_Width; x += area.m_Step)
        {
            const std::size_t at = (static_cast<std::size_t>(y) * SCREEN_WIDTH + x) * 4;
            thin.insert(thin.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                        frame.begin() + static_cast<std::ptrdiff_t>(at + 4));
        }
    return thin;
}

// The area of the frame against its golden picture; the screenshots get the
// whole frame too.
void CompareWithGolden(const std::vector<std::uint8_t>& frame, const SGoldenArea& area, const std::string& name,
                       const std::string& glVersion)
{
    golden_frame::SaveScreenshot(name + "_full.png", frame, SCREEN_WIDTH, SCREEN_HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_STARTUP_GOLDEN_DIR, name, Cut(frame, area), area.m_Width / area.m_Step,
                                    area.m_Height / area.m_Step, glVersion);
}

void PushMouse(SDL_Window* window, Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushText(SDL_Window* window, const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window);
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A key pressed or released, with the modifiers held.
void PushKey(SDL_Window* window, bool down, SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void RunFrames(COrvApplication& app, int count);

// A wheel notch where the pointer rests (the wheel event carries the pointer's
// place, which the input road takes).
void PushWheel(SDL_Window* window, int notches, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(window);
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
#else
    (void)x;
    (void)y;
#endif
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The country list, the slider pair and the flag row under pushed SDL input:
// the wheel over the list scrolls it to its end, a click on a row selects it
// (and the row stays down), and dragging the first slider's thumb moves the
// second the other way, the pair keeping its total.
void CheckListsAndSliders(COrvApplication& app, CStartupWindowController& controller, SDL_Window* window)
{
    CListBox* list = controller.GetCountryList();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetRowCount(), 4) << "the tiny world's countries";
    ASSERT_NE(list->GetScrollbar(), nullptr);
    EXPECT_EQ(list->GetVisibleRowCount(), 3);
    ASSERT_NE(controller.GetFlagRow(), nullptr);
    EXPECT_EQ(controller.GetFlagRow()->Count(), std::min(list->GetRowCount(), 10));
    ASSERT_NE(controller.GetArea(), nullptr);
    EXPECT_TRUE(controller.GetArea()->GetVerticalScrollbar()->IsVisible());

    const SGuiPoint listAt = list->GetLayoutPosition();
    const auto* startup = controller.GetWindow();
    const SGuiPoint windowAt = startup->GetLayoutPosition();
    const int overListX = windowAt.m_X + listAt.m_X + 100;
    const int overListY = windowAt.m_Y + listAt.m_Y + 30;
    PushMouse(window, SDL_MOUSEMOTION, overListX, overListY);
    RunFrames(app, 2);
    PushWheel(window, -1, overListX, overListY);
    RunFrames(app, 2);
    const int last = list->GetRowCount() - 3;
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), static_cast<float>(last));
    EXPECT_FALSE(list->GetOptions()[0]->IsShown());
    EXPECT_TRUE(list->GetOptions()[static_cast<std::size_t>(last)]->IsShown());

    // The second row shown is clicked.
    CStandardlistboxItem* row = list->GetOptions()[static_cast<std::size_t>(last + 1)];
    auto* button = dynamic_cast<CLabelledButton*>(row->GetWindow()->FindButton("rowSelect"));
    ASSERT_NE(button, nullptr);
    const SGuiPoint rowAt = button->GetPosition();
    PushMouse(window, SDL_MOUSEMOTION, rowAt.m_X + 150, rowAt.m_Y + 10);
    RunFrames(app, 2);
    PushMouse(window, SDL_MOUSEBUTTONDOWN, rowAt.m_X + 150, rowAt.m_Y + 10);
    PushMouse(window, SDL_MOUSEBUTTONUP, rowAt.m_X + 150, rowAt.m_Y + 10);
    RunFrames(app, 2);
    EXPECT_EQ(list->GetSelected(), (std::vector<CStandardlistboxItem*>{row}));
    EXPECT_FALSE(controller.GetSelectedCountry().empty());

    CScrollbarGroup* sliders = controller.GetSliders();
    ASSERT_NE(sliders, nullptr);
    CScrollbar* first = sliders->FindBar(CStartupWindowController::SLIDERS[0]);
    CScrollbar* second = sliders->FindBar(CStartupWindowController::SLIDERS[1]);
    ASSERT_TRUE(first != nullptr && second != nullptr && first->GetSlider() != nullptr);
    const float total = first->GetScrollValue() + second->GetScrollValue();
    const float before = first->GetScrollValue();
    const SGuiPoint thumb = first->GetSlider()->GetPosition();
    PushMouse(window, SDL_MOUSEMOTION, thumb.m_X + 8, thumb.m_Y + 8);
    RunFrames(app, 2);
    PushMouse(window, SDL_MOUSEBUTTONDOWN, thumb.m_X + 8, thumb.m_Y + 8);
    RunFrames(app, 1);
    for (int step = 1; step <= 4; ++step)
    {
        PushMouse(window, SDL_MOUSEMOTION, thumb.m_X + 8 + 10 * step, thumb.m_Y + 8);
        RunFrames(app, 1);
    }
    PushMouse(window, SDL_MOUSEBUTTONUP, thumb.m_X + 48, thumb.m_Y + 8);
    RunFrames(app, 2);
    EXPECT_GT(first->GetScrollValue(), before);
    EXPECT_LT(second->GetScrollValue(), total - before);
    EXPECT_FLOAT_EQ(first->GetScrollValue() + second->GetScrollValue(), total);
}

// A key pressed and released while a modifier key is held, each in a frame
// of its own: the keyboard's state follows every message of a frame before
// the widgets see its events, as a held key does.
void PushChord(COrvApplication& app, SDL_Window* window, SDL_Keycode modifierKey, SDL_Scancode modifierScan,
               Uint16 modifier, SDL_Keycode key, SDL_Scancode scancode)
{
    PushKey(window, true, modifierKey, modifierScan, modifier);
    RunFrames(app, 1);
    PushKey(window, true, key, scancode, modifier);
    PushKey(window, false, key, scancode, modifier);
    RunFrames(app, 1);
    PushKey(window, false, modifierKey, modifierScan, 0);
    RunFrames(app, 1);
}

// Frames until the mouse's position has reached the widgets.
void RunFrames(COrvApplication& app, int count)
{
    for (int frame = 0; frame < count; ++frame)
        app.RunFrame();
}

// The name field under pushed SDL input: a click gives it the keyboard, SDL
// text events type into it (before the OK button's shortcut sees them),
// Shift+Left selects, Ctrl+Insert copies and Shift+Insert pastes; its looks
// with a selection and the caret, and masked, in golden frames.
void CheckNameField(COrvApplication& app, CNoMapIdler& placeholder, CStartupWindowController& controller,
                    SDL_Window* window, const std::string& glVersion)
{
    CEditBox* field = controller.GetNameField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "Commander");
    // A clock that stands still: the caret does not blink while frames are compared.
    field->SetBlinkTimer(std::make_unique<CNullClock>());
    const SGuiPoint at = field->GetPosition();
    PushMouse(window, SDL_MOUSEMOTION, at.m_X + 20, at.m_Y + 8);
    RunFrames(app, 2);
    PushMouse(window, SDL_MOUSEBUTTONDOWN, at.m_X + 20, at.m_Y + 8);
    PushMouse(window, SDL_MOUSEBUTTONUP, at.m_X + 20, at.m_Y + 8);
    RunFrames(app, 2);
    ASSERT_TRUE(field->IsActive());

    const int clicks = controller.GetOkClicks();
    PushText(window, " Bo");
    RunFrames(app, 2);
    EXPECT_EQ(field->GetText(), "Commander Bo");
    EXPECT_EQ(controller.GetOkClicks(), clicks) << "the field took the o";

    PushChord(app, window, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, SDLK_LEFT, SDL_SCANCODE_LEFT);
    PushChord(app, window, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, SDLK_LEFT, SDL_SCANCODE_LEFT);
    RunFrames(app, 3);
    EXPECT_EQ(field->GetSelectedText(), "Bo");
    EXPECT_TRUE(field->IsCaretShown());
    CDevice& device = *placeholder.GetGraphics()->GetDevice();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    const SGoldenArea area{at.m_X - 8, at.m_Y - 6, 216, 36, 1};
    placeholder.Draw();
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    CompareWithGolden(frame, area, "startup_name_selection", glVersion);

    PushChord(app, window, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDLK_INSERT, SDL_SCANCODE_INSERT);
    RunFrames(app, 2);
    EXPECT_EQ(app.GetGui()->GetClipboardText(), "Bo");
    PushKey(window, true, SDLK_END, SDL_SCANCODE_END, 0);
    PushKey(window, false, SDLK_END, SDL_SCANCODE_END, 0);
    PushChord(app, window, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, SDLK_INSERT, SDL_SCANCODE_INSERT);
    RunFrames(app, 2);
    EXPECT_EQ(field->GetText(), "Commander BoBo");

    field->SetMask("*");
    RunFrames(app, 2);
    EXPECT_EQ(field->GetShownText(), std::string(14, '*'));
    placeholder.Draw();
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    CompareWithGolden(frame, area, "startup_name_masked", glVersion);
    field->SetMask("");
    app.GetGui()->SetFocus(nullptr);
    RunFrames(app, 1);
}

// The start-up window under pushed SDL input: its looks in a golden frame,
// the delayed tooltip in a second one, then a drag by the background, a
// click on a round box of the radio group and the OK button's shortcut key.
void CheckStartupWindow(COrvApplication& app, CNoMapIdler& placeholder, SDL_Window* window,
                        const std::string& glVersion)
{
    CStartupWindowController* controller = placeholder.GetStartupWindow();
    ASSERT_NE(controller, nullptr);
    auto* startup = dynamic_cast<CFixedWindow*>(controller->GetWindow());
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->GetLayoutPosition(), (SGuiPoint{232, 174}));
    auto* ok = dynamic_cast<CLabelledButton*>(startup->FindButton(CStartupWindowController::OK_BUTTON));
    auto* help = dynamic_cast<CLabelledButton*>(startup->FindButton(CStartupWindowController::HELP_BUTTON));
    CTooltipButton* tooltipButton = controller->GetTooltipButton();
    CCheckBox* choiceB = startup->FindCheckBox(CStartupWindowController::CHOICES[1]);
    ASSERT_TRUE(ok != nullptr && help != nullptr && tooltipButton != nullptr && choiceB != nullptr);
    EXPECT_EQ(startup->FindIcon("startupIconTwo")->GetDrawingObject()->GetFrame(), 2);
    EXPECT_EQ(controller->GetChoices()->GetMemberCount(), 3);
    const auto centre = [](SGuiPoint at, int dx, int dy) { return std::make_pair(at.m_X + dx, at.m_Y + dy); };

    // A round box clicked: checked, chosen, told in the label.
    const auto [boxX, boxY] = centre(choiceB->GetPosition(), 8, 8);
    PushMouse(window, SDL_MOUSEMOTION, boxX, boxY);
    RunFrames(app, 2);
    PushMouse(window, SDL_MOUSEBUTTONDOWN, boxX, boxY);
    PushMouse(window, SDL_MOUSEBUTTONUP, boxX, boxY);
    RunFrames(app, 2);
    EXPECT_TRUE(choiceB->IsChecked());
    EXPECT_EQ(controller->GetChoice(), CStartupWindowController::CHOICES[1]);
    EXPECT_EQ(controller->GetLabelText(), "OK 0x, choice B");

    CheckListsAndSliders(app, *controller, window);

    // Every look at once: OK under the mouse, Help held down, the tooltip
    // button disabled; the checked box, both icons and the label.
    help->SetStayDown(true);
    help->SetState(CButton::STATE_PRESSED);
    tooltipButton->Disable();
    const auto [okX, okY] = centre(ok->GetPosition(), 20, 8);
    PushMouse(window, SDL_MOUSEMOTION, okX, okY);
    RunFrames(app, 3);
    EXPECT_EQ(ok->GetLook(), 3);
    EXPECT_EQ(help->GetLook(), 2);
    // Under load the frames can outlast the half second after which OK's
    // tooltip appears; the looks frame is taken without it.
    if (ok->GetTooltipBox() != nullptr)
        ok->GetTooltipBox()->Hide();
    CDevice& device = *placeholder.GetGraphics()->GetDevice();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    placeholder.Draw();
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    CompareWithGolden(frame, STARTUP_WINDOW_AREA, "startup_window_looks", glVersion);
    help->SetStayDown(false);
    help->SetState(CButton::STATE_IDLE);
    tooltipButton->Enable();

    // The mouse resting on Help: the tooltip after half a second, the
    // delayed text after two.
    const auto [helpX, helpY] = centre(help->GetPosition(), 20, 8);
    PushMouse(window, SDL_MOUSEMOTION, helpX, helpY);
    RunFrames(app, 2);
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 2300)
    {
        app.RunFrame();
        SDL_Delay(20);
    }
    app.RunFrame();
    ASSERT_NE(help->GetTooltipBox(), nullptr);
    EXPECT_TRUE(help->GetTooltipBox()->IsFirstShown());
    EXPECT_EQ(help->GetTooltipBox()->GetShownText(),
              "Drag the window by its background, and pick one of the three round boxes.");
    placeholder.Draw();
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    CompareWithGolden(frame, STARTUP_WINDOW_AREA, "startup_window_tooltip", glVersion);

    // The OK button's shortcut key.
    PushText(window, "o");
    RunFrames(app, 2);
    EXPECT_EQ(controller->GetOkClicks(), 1);
    EXPECT_EQ(controller->GetLabelText(), "OK 1x, choice B");
    CheckNameField(app, placeholder, *controller, window, glVersion);

    // Dragged by the background: pressed at an empty spot, moved, released.
    const int dragX = 232 + 200;
    const int dragY = 174 + 300;
    PushMouse(window, SDL_MOUSEMOTION, dragX, dragY);
    RunFrames(app, 2);
    PushMouse(window, SDL_MOUSEBUTTONDOWN, dragX, dragY);
    RunFrames(app, 2);
    for (int step = 1; step <= 4; ++step)
    {
        PushMouse(window, SDL_MOUSEMOTION, dragX + 10 * step, dragY + 5 * step);
        RunFrames(app, 1);
    }
    PushMouse(window, SDL_MOUSEBUTTONUP, dragX + 40, dragY + 20);
    RunFrames(app, 2);
    EXPECT_EQ(startup->GetLayoutPosition(), (SGuiPoint{272, 194}));
    EXPECT_EQ(ok->GetPosition(), (SGuiPoint{272 + 440, 194 + 370}));

    // The 3-D button shows its label; its view follows the window, and the
    // pointer in the view, away from the screen's corner, finds its mesh.
    C3dButton* globe = controller->GetGlobeButton();
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(globe->GetMesh()->GetText(), "World");
    const SViewport view = controller->GetGlobeCamera()->GetViewport();
    EXPECT_EQ(std::make_pair(view.m_X, view.m_Y), std::make_pair(272u + 400u, 194u + 40u));
    const int viewX = static_cast<int>(view.m_X + view.m_Width / 2);
    const int viewY = static_cast<int>(view.m_Y + view.m_Height / 2);
    PushMouse(window, SDL_MOUSEMOTION, viewX, viewY);
    RunFrames(app, 2);
    EXPECT_EQ(globe->GetShownState(), CButton::STATE_HOVER);
    EXPECT_EQ(globe->GetMesh()->GetFrame(), 3);
    PushMouse(window, SDL_MOUSEMOTION, viewX, viewY + static_cast<int>(view.m_Height));
    RunFrames(app, 2);
    EXPECT_EQ(globe->GetShownState(), CButton::STATE_IDLE);

    // The window's file read again while the game runs: the controller
    // registered under it builds a new window; the old one goes at the next frame.
    const CWindow* before = controller->GetWindow();
    EXPECT_TRUE(CReloadDispatcher::Dispatch(controller->GetFileName()));
    ASSERT_NE(controller->GetWindow(), nullptr);
    EXPECT_NE(controller->GetWindow(), before);
    EXPECT_EQ(controller->GetChoices()->GetMemberCount(), 3);
    RunFrames(app, 2);
}

TEST(StartupWindow, LoadingScreenFirstModeAndItsQuitButton)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
    ASSERT_TRUE(world.m_Written) << world.m_Error;
    const std::filesystem::path user = MakeTemporaryFolder("startup_window_user");
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount((world.m_Folder / "data").string()));
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
    // The entry reads the texts before it makes the application.
    ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    auto* logger = new CLoadingScreenLogger;
    SetLogger(logger);
    // The program installs its system object: the widgets' hover clocks come from it.
    CSystem::SetInstance(std::make_unique<CLinuxSystem>());
    CSystem& system = *CSystem::GetInstance();
    CSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
    settings.GetGraphics().SetFullScreen(false);
    settings.GetGraphics().SetVerticalSync(false);
    std::unique_ptr<COrvApplication> app;
    try
    {
        app = display_retry::MakeWindowRetrying([&] { return std::make_unique<COrvApplication>(system, settings); });
    }
    catch (const CWindowException& e)
    {
        ResetLogging();
        CSystem::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(user, error);
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
    SDL_Window* window = app->GetWindow()->GetSdlWindow();
    app->Init();
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));

    // The phases' texts, in order, with the database phase's between them.
    const char* const texts[] = {"Load text  Loading the map's sprites...", "Load text  Loading the interface...",
                                 "Load text  Loading databases...", "Load text  Loading the events...",
                                 "Load text  Loading the sounds..."};
    auto at = logger->m_Lines.begin();
    for (const char* text : texts)
    {
        at = std::find(at, logger->m_Lines.end(), text);
        ASSERT_NE(at, logger->m_Lines.end()) << "missing or out of order: " << text;
    }
    ASSERT_EQ(logger->m_Width, SCREEN_WIDTH);
    ASSERT_EQ(logger->m_Height, SCREEN_HEIGHT);
    CompareWithGolden(logger->m_LoadingFrame, LOADING_TEXT_AREA, "loading_gui_def", glVersion);

    // With a map the first mode is the in-game shell; the placeholder is asked
    // for in its place. The first frame enters it; a few more draw it.
    auto* requested = new CNoMapIdler(*app, app->GetGraphics(), app->GetGui());
    requested->SetSession(app->GetSession());
    app->RequestIdler(requested);
    for (int frame = 0; frame < 4; ++frame)
        app->RunFrame();
    auto* placeholder = dynamic_cast<CNoMapIdler*>(app->GetCurrentIdler());
    ASSERT_NE(placeholder, nullptr);
    CDevice& device = *placeholder->GetGraphics()->GetDevice();
    placeholder->Draw();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    CompareWithGolden(frame, HALF_FRAME, "placeholder_startup", glVersion);
    CheckStartupWindow(*app, *placeholder, window, glVersion);

    // A click on the quit button, through SDL's queue, ends the loop.
    CSpriteButton* quit = placeholder->GetQuitButton();
    ASSERT_NE(quit, nullptr);
    const int x = quit->GetPosition().m_X + 8;
    const int y = quit->GetPosition().m_Y + 8;
    PushMouse(window, SDL_MOUSEMOTION, x, y);
    app->RunFrame();
    app->RunFrame();
    PushMouse(window, SDL_MOUSEBUTTONDOWN, x, y);
    app->RunFrame();
    EXPECT_FALSE(app->IsQuitting());
    PushMouse(window, SDL_MOUSEBUTTONUP, x, y);
    cpu_set_t affinity;
    const bool saved = pthread_getaffinity_np(pthread_self(), sizeof(affinity), &affinity) == 0;
    for (int step = 0; step < 10 && !app->IsQuitting(); ++step)
        app->RunFrame();
    ASSERT_TRUE(app->IsQuitting());
    EXPECT_EQ(app->Run(), 0);
    if (saved)
        pthread_setaffinity_np(pthread_self(), sizeof(affinity), &affinity);

    app.reset();
    CSystem::SetInstance(nullptr);
    CSound::SetInstance(nullptr);
    CMusic::SetInstance(nullptr);
    ReleaseLuaState();
    CTextDatabase::SetInstance(nullptr);
    CVirtualFileSystem::Shutdown();
    ResetLogging();
    std::error_code error;
    std::filesystem::remove_all(user, error);
}
} // namespace
