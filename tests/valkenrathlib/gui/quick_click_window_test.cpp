// A click that comes with the pointer's arrival, in a real window: SDL's
// motion, button-down and button-up events pushed into the window's queue
// together reach the button through the frame loop in the one frame, and
// its click runs. Needs a display (the CTest entry runs it under Xvfb) and
// skips without one.

#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "gui/labelled_button.h"
#include "gui/observers.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "persistence/persistent.h"
#include "platform/application.h"
#include "platform/linux_system.h"
#include "platform/sdl_window.h"
#include "support/display_retry.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/font_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int QUICK_SCREEN_WIDTH = 1024;
constexpr int QUICK_SCREEN_HEIGHT = 768;

// The generated interface, fonts and button effect mounted as the virtual
// file system, and a text database, for the test's life.
class CQuickClickInterface
{
public:
    CQuickClickInterface() : m_Files("quick_click_window", Files())
    {
        CTextDatabase::SetInstance(CTextDatabase::Build("GUI_OK;OK\n", CTextFormat::LANGUAGE_ENGLISH));
    }
    ~CQuickClickInterface() { CTextDatabase::SetInstance(nullptr); }

    static void Load(CGraphics& graphics, CGui& gui)
    {
        ASSERT_TRUE(graphics.GetTypes().ReadFile(CORE_GFX_PATH));
        ASSERT_TRUE(graphics.GetTypes().ReadFile(FONTS_GFX_PATH));
        graphics.GetTypes().LoadAllTypes();
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, gui));
        gui.ResolveTypes();
    }

private:
    static std::vector<SGeneratedFile> Files()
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

// Each frame, as the game's modes do: the queued events to the GUI manager
// first, then the 2-D pass drawn.
class CQuickClickIdler : public CIdler
{
public:
    CQuickClickIdler(CGraphics& graphics, CGui& gui) : m_Graphics(graphics), m_Gui(gui) {}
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
    }

private:
    CGraphics& m_Graphics;
    CGui& m_Gui;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    std::vector<SInputEvent> m_Events;
};

class CQuickClickCounter : public CButtonObserver
{
public:
    void OnClick() override { ++m_Clicks; }
    void OnRepeat() override {}
    void OnPress() override {}
    void OnRelease() override {}
    void OnMouseOver() override {}

    int m_Clicks = 0;
};
} // namespace

// The pointer rests away from the button, then the move onto it and the
// press come in one frame, the release in the same frame or after the
// button was held: one click each time.
TEST(QuickClickWindow, APressInTheFrameThePointerArrivesClicksTheButton)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CQuickClickInterface files;
    CLinuxSystem system;
    SApplicationSettings settings;
    settings.m_Width = QUICK_SCREEN_WIDTH;
    settings.m_Height = QUICK_SCREEN_HEIGHT;
    std::unique_ptr<CApplication> app;
    try
    {
        app = display_retry::MakeWindowRetrying(
            [&] { return std::make_unique<CApplication>(system, settings, "quick click", "quick click 1.0"); });
    }
    catch (const CWindowException& e)
    {
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    SDL_Window* window = app->GetWindow()->GetSdlWindow();
    app->Init();
    CGraphicsSettings graphicsSettings = golden_frame::WindowedSettings(QUICK_SCREEN_WIDTH, QUICK_SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window, graphicsSettings);
    ASSERT_TRUE(graphics->HasDevice());
    auto gui = std::make_unique<CGui>(graphics.get());
    CQuickClickInterface::Load(*graphics, *gui);

    CTooltipButton* button = gui->CreateButtonVariant("okButton");
    ASSERT_NE(button, nullptr);
    button->Show();
    CQuickClickCounter counter;
    button->AddObserver(&counter);
    auto* idler = new CQuickClickIdler(*graphics, *gui);
    app->RequestIdler(idler);
    const auto frames = [&app](int count) {
        for (int i = 0; i < count; ++i)
            app->RunFrame();
    };
    frames(2);
    ASSERT_EQ(app->GetCurrentIdler(), idler);
    const SGuiPoint on = RestPointerOnButton(window, *graphics, button, [&frames] { frames(2); });
    ASSERT_TRUE(on.m_X != 0 || on.m_Y != 0) << "no point of the window reaches the button";
    const SGuiPoint away{700, 600};

    for (const int heldFrames : {0, 5})
    {
        SCOPED_TRACE(heldFrames == 0 ? "down and up in the frame of the move" : "down in the frame of the move, held");
        PushMotion(window, away);
        frames(2);
        ASSERT_FALSE(button->WasMouseOver());
        counter.m_Clicks = 0;

        PushMotion(window, on);
        PushButton(window, SDL_MOUSEBUTTONDOWN, on);
        if (heldFrames == 0)
            PushButton(window, SDL_MOUSEBUTTONUP, on);
        frames(1);
        if (heldFrames > 0)
        {
            frames(heldFrames);
            PushButton(window, SDL_MOUSEBUTTONUP, on);
            frames(1);
        }
        frames(1);
        EXPECT_EQ(counter.m_Clicks, 1);
    }

    button->RemoveObserver(&counter);
    gui.reset();
    graphics.reset();
    app.reset();
}
