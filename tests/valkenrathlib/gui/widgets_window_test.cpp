// Widgets in a real window: SDL's mouse and key events pushed into the
// window's queue reach a sprite button's glue and move the focus through the
// frame loop, and one small frame of buttons in their four states and a text
// box with a colour switch is compared with its golden picture. Needs a
// display (the CTest entry runs it under Xvfb with Mesa's software renderer)
// and skips without one. KORVANE_SCREENSHOT_DIR gets a copy of the frame;
// with KORVANE_WRITE_GOLDEN set the golden picture is written anew.

#include "graphics/2d_object.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "gui/gui_text_box.h"
#include "gui/sprite_button.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "persistence/persistent.h"
#include "platform/application.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "support/display_retry.h"
#include "support/golden_frame.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "widgets_fixture.h"
#include "worldgen/font_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

using namespace gui_test;

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// The generated interface, fonts and button effect under a folder mounted as
// the virtual file system, a text database with the default text box's text,
// and the log recorded, for the test's life.
class CGeneratedInterface
{
public:
    CGeneratedInterface() : m_Files("widgets_window", InterfaceFiles())
    {
        CTextDatabase::SetInstance(CTextDatabase::Build("GUI_DEFAULT_TEXT;Old \xA7Ygold\xA7! text\n",
                                                        CTextFormat::LANGUAGE_ENGLISH));
        SetLogger(new CRecordingLogger(&m_Log));
    }
    ~CGeneratedInterface()
    {
        ResetLogging();
        CTextDatabase::SetInstance(nullptr);
    }

    // The generated .gfx types into the graphics object and core.gui into the manager.
    static void Load(CGraphics& graphics, CGui& gui)
    {
        ASSERT_TRUE(graphics.GetTypes().ReadFile(CORE_GFX_PATH));
        ASSERT_TRUE(graphics.GetTypes().ReadFile(FONTS_GFX_PATH));
        graphics.GetTypes().LoadAllTypes();
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, gui));
        gui.ResolveTypes();
    }

    std::vector<SLoggedLine> m_Log;

private:
    // The generated interface files and the button effect.
    static std::vector<SGeneratedFile> InterfaceFiles()
    {
        std::vector<SGeneratedFile> files = BuildInterfaceFiles();
        for (SGeneratedFile& file : BuildFontFiles())
            files.push_back(std::move(file));
        const std::string effect = BuildButtonStateEffect();
        files.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
        return files;
    }

    golden_frame::CMountedFiles m_Files;
};

// The mode under test: each frame it hands the queued events to the GUI
// manager and draws the 2-D pass.
class CWidgetIdler : public CIdler
{
public:
    CWidgetIdler(CGraphics& graphics, CGui& gui) : m_Graphics(graphics), m_Gui(gui) {}
    void Init(CMouse* mouse, CKeyboard* keyboard) override
    {
        m_Mouse = mouse;
        m_Keyboard = keyboard;
    }
    void Enter() override {}
    void Leave() override {}
    void OnInput(const SInputEvent& event) override { m_Events.push_back(event); }
    void Update(bool) override
    {
        m_Keyboard->Update();
        m_Mouse->Update();
        m_Gui.DispatchInput(m_Mouse, m_Keyboard, m_Events);
        m_Events.clear();
        if (!m_Graphics.CheckDevice())
            return;
        CDevice& device = *m_Graphics.GetDevice();
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202838, 1.0f, 0);
        m_Graphics.RenderGui();
        device.EndScene();
        m_Graphics.Present();
        ++m_Frames;
    }
    int m_Frames = 0;

private:
    CGraphics& m_Graphics;
    CGui& m_Gui;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    std::vector<SInputEvent> m_Events;
};

// A controller that counts what its button's glue hands it.
class CButtonController
{
public:
    CButtonController() : m_Glue(this)
    {
        m_Glue.m_OnPress = &CButtonController::Pressed;
        m_Glue.m_OnClick = &CButtonController::Clicked;
        m_Glue.m_OnRelease = &CButtonController::Released;
        m_Glue.m_OnDoubleClicked = &CButtonController::DoubleClicked;
        m_Glue.m_OnRightClicked = &CButtonController::RightClicked;
    }
    void Pressed() { ++m_Presses; }
    void Clicked() { ++m_Clicks; }
    void Released() { ++m_Releases; }
    void DoubleClicked(CButton*) { ++m_DoubleClicks; }
    void RightClicked(CButton*) { ++m_RightClicks; }

    CButtonObserverGlue<CButtonController> m_Glue;
    int m_Presses = 0;
    int m_Clicks = 0;
    int m_Releases = 0;
    int m_DoubleClicks = 0;
    int m_RightClicks = 0;
};

void PushMotion(SDL_Window* window, int x, int y, std::uint32_t buttons)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = buttons;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushButton(SDL_Window* window, bool down, std::uint8_t button, std::uint8_t clicks, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushKey(SDL_Window* window, bool down, SDL_Keycode key, SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
} // namespace

TEST(WidgetsWindow, RealMouseAndKeyEventsReachTheGlueAndMoveTheFocus)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CGeneratedInterface files;
    CLinuxSystem system;
    SApplicationSettings settings;
    settings.m_Width = SCREEN_WIDTH;
    settings.m_Height = SCREEN_HEIGHT;
    std::unique_ptr<CApplication> app;
    try
    {
        app = display_retry::MakeWindowRetrying(
            [&] { return std::make_unique<CApplication>(system, settings, "widgets", "widgets 1.0"); });
    }
    catch (const CWindowException& e)
    {
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    SDL_Window* window = app->GetWindow()->GetSdlWindow();
    app->Init();
    CGraphicsSettings graphicsSettings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window, graphicsSettings);
    ASSERT_TRUE(graphics->HasDevice());
    auto gui = std::make_unique<CGui>(graphics.get());
    CGeneratedInterface::Load(*graphics, *gui);

    CSpriteButton* button = gui->CreateButton("okButton");
    ASSERT_NE(button, nullptr);
    button->MoveTo({200, 150});
    button->Show();
    CButtonController controller;
    button->AddObserver(&controller.m_Glue);
    std::vector<std::string> widgetLog;
    SWidgetSpec first{"first", true};
    SWidgetSpec second{"second", true};
    auto* a = new CTestWidget(*gui, *graphics, first, 400, 150, widgetLog, "GFX_standard_button");
    gui->AddElement(a);
    auto* b = new CTestWidget(*gui, *graphics, second, 480, 150, widgetLog, "GFX_standard_button");
    gui->AddElement(b);

    auto* idler = new CWidgetIdler(*graphics, *gui);
    app->RequestIdler(idler);
    const auto frames = [&app](int count) {
        for (int i = 0; i < count; ++i)
            app->RunFrame();
    };
    frames(2);
    ASSERT_EQ(app->GetCurrentIdler(), idler);

    const int x = 208;
    const int y = 156;
    PushMotion(window, x, y, 0);
    frames(2);
    EXPECT_TRUE(button->WasMouseOver());
    EXPECT_EQ(gui->GetObjectUnderMouse(), button);

    // Press, drag a little while held (a click of the drag handle), release.
    PushButton(window, true, SDL_BUTTON_LEFT, 1, x, y);
    frames(1);
    EXPECT_EQ(controller.m_Presses, 1);
    EXPECT_EQ(button->GetState(), CButton::STATE_HELD);
    PushMotion(window, x + 3, y + 1, SDL_BUTTON_LMASK);
    frames(1);
    EXPECT_EQ(controller.m_Clicks, 1);
    PushButton(window, false, SDL_BUTTON_LEFT, 1, x + 3, y + 1);
    frames(2);
    EXPECT_EQ(controller.m_Releases, 1);
    EXPECT_EQ(button->GetState(), CButton::STATE_IDLE);

    // The second click of a series arrives as a double click.
    PushButton(window, true, SDL_BUTTON_LEFT, 1, x + 3, y + 1);
    PushButton(window, false, SDL_BUTTON_LEFT, 1, x + 3, y + 1);
    PushButton(window, true, SDL_BUTTON_LEFT, 2, x + 3, y + 1);
    PushButton(window, false, SDL_BUTTON_LEFT, 2, x + 3, y + 1);
    frames(2);
    EXPECT_EQ(controller.m_DoubleClicks, 1);

    PushButton(window, true, SDL_BUTTON_RIGHT, 1, x + 3, y + 1);
    PushButton(window, false, SDL_BUTTON_RIGHT, 1, x + 3, y + 1);
    frames(1);
    EXPECT_EQ(controller.m_RightClicks, 1);

    // Tab takes the newest tab stop first, then walks towards the oldest.
    EXPECT_EQ(gui->GetFocus(), nullptr);
    PushKey(window, true, SDLK_TAB, SDL_SCANCODE_TAB);
    PushKey(window, false, SDLK_TAB, SDL_SCANCODE_TAB);
    frames(1);
    EXPECT_EQ(gui->GetFocus(), b);
    PushKey(window, true, SDLK_TAB, SDL_SCANCODE_TAB);
    PushKey(window, false, SDLK_TAB, SDL_SCANCODE_TAB);
    frames(1);
    EXPECT_EQ(gui->GetFocus(), a);
    EXPECT_GE(idler->m_Frames, 10);

    button->RemoveObserver(&controller.m_Glue);
    gui.reset();
    graphics.reset();
    app.reset();
}

// Sprite buttons of the generated interface in their four states and the
// default text box with a colour switch in the generated font, in the
// top-left corner.
TEST(WidgetsWindow, ButtonsInTheirStatesAndATextBoxMatchTheGoldenPicture)
{
    constexpr int WIDTH = 240;
    constexpr int HEIGHT = 96;
    CGeneratedInterface files;
    const golden_frame::CFrameWindow window("widgets", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    auto gui = std::make_unique<CGui>(graphics.get());
    CGeneratedInterface::Load(*graphics, *gui);

    const int states[] = {CButton::STATE_IDLE, CButton::STATE_PRESSED, CButton::STATE_HOVER, CButton::STATE_DISABLED};
    for (int i = 0; i < 4; ++i)
    {
        CSpriteButton* button = gui->CreateButton("standardButton");
        ASSERT_NE(button, nullptr);
        button->MoveTo({static_cast<std::int16_t>(8 + i * 40), 8});
        button->Show();
        button->SetState(states[i]);
        button->ApplyState(nullptr);
    }
    CGuiTextBox* box = gui->CreateTextBox("defaultTextBox");
    ASSERT_NE(box, nullptr);
    box->SetPosition({8, 40});
    box->Show();
    EXPECT_EQ(box->GetShownText(), "Old \xA7Ygold\xA7! text");
    for (const SLoggedLine& line : files.m_Log)
        EXPECT_NE(line.m_Category, LOG_CATEGORY_VALKENRATH_ERROR) << line.m_Text;

    CDevice& device = *graphics->GetDevice();
    // The first pass renders the box's text and places it by its size.
    device.BeginScene();
    graphics->RenderGui();
    device.EndScene();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202838, 1.0f, 0);
    graphics->RenderGui();
    device.EndScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));
    ASSERT_EQ(width, SCREEN_WIDTH);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    gui.reset();
    graphics.reset();

    const std::vector<std::uint8_t> corner = golden_frame::Crop(pixels, SCREEN_WIDTH, 0, 0, WIDTH, HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_WIDGETS_GOLDEN_DIR, "widgets_frame", corner, WIDTH, HEIGHT, glVersion);
}
