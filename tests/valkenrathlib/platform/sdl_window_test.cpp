// A real window: needs a display (the CTest entry runs it under Xvfb with Mesa's
// software renderer) and skips without one.

#include "input/win_keyboard.h"
#include "input/win_mouse.h"
#include "platform/application.h"
#include "platform/idler.h"
#include "platform/linux_system.h"
#include "platform/sdl_window.h"
#include "support/display_retry.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <memory>

namespace
{
// Drives the application for five frames, then closes the window, and counts its calls for the
// test to check after Run. It holds references to the application and the window, so it must not
// use them once they are gone.
class CFrameCountingIdler : public CIdler
{
public:
    CFrameCountingIdler(CApplication& app, CSdlWindow& window) : m_App(app), m_Window(window) {}

    void Update(bool) override
    {
        // The swap comes before the close, since the fifth frame's close destroys the window.
        // Testing for exactly 5 sends the close once, even if more updates follow.
        m_Window.SwapBuffers();
        // Closing the window destroys it, which posts the quit message.
        if (++m_Frames == 5)
            m_Window.DefaultProcedure(m_App, {MESSAGE_CLOSE, 0, 0});
    }
    void Init(CMouse* mouse, CKeyboard* keyboard) override
    {
        m_Mouse = mouse;
        m_Keyboard = keyboard;
    }
    void Enter() override { ++m_Entered; }
    void Leave() override {}

    int m_Frames = 0;
    int m_Entered = 0;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;

private:
    CApplication& m_App;
    CSdlWindow& m_Window;
};

TEST(SdlWindowSmoke, RunsFramesInAnOpenGlCoreWindowAndQuits)
{
    CLinuxSystem system;
    SApplicationSettings settings;
    settings.m_Width = 320;
    settings.m_Height = 240;
    std::unique_ptr<CApplication> app;
    try
    {
        app = display_retry::MakeWindowRetrying(
            [&] { return std::make_unique<CApplication>(system, settings, "Kvnr", "Kvnr v4.02"); });
    }
    catch (const CWindowException& e)
    {
        // Only a window that cannot be made skips the test; any other exception still fails it.
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
    auto* window = dynamic_cast<CSdlWindow*>(app->GetWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetGlContext(), nullptr);
    int major = 0;
    int minor = 0;
    bool core = false;
    window->GetContextVersion(major, minor, core);
    // Version 3.3 becomes 33 and 4.0 becomes 40, so a newer major version with a lower minor one
    // passes.
    EXPECT_GE(major * 10 + minor, 33) << major << "." << minor;
    EXPECT_TRUE(core);

    app->Init();
    int width = 0;
    int height = 0;
    window->GetDrawableSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_NE(dynamic_cast<CWinMouse*>(app->GetMouse()), nullptr);
    EXPECT_NE(dynamic_cast<CWinKeyboard*>(app->GetKeyboard()), nullptr);

    // The test never deletes the idler and reads its counters after Run, so it relies on the
    // application to keep it alive until then.
    auto* idler = new CFrameCountingIdler(*app, *window);
    app->RequestIdler(idler);

    // Puts the thread's CPU affinity back after Run, so that a change made there does not reach
    // later tests. If it could not be read, there is nothing valid to restore.
    cpu_set_t affinity;
    const bool saved = pthread_getaffinity_np(pthread_self(), sizeof(affinity), &affinity) == 0;
    const int exitCode = app->Run();
    if (saved)
        pthread_setaffinity_np(pthread_self(), sizeof(affinity), &affinity);

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_EQ(idler->m_Entered, 1);
    EXPECT_EQ(idler->m_Frames, 5);
    // Init must have passed on the application's own devices.
    EXPECT_EQ(idler->m_Mouse, app->GetMouse());
    EXPECT_EQ(idler->m_Keyboard, app->GetKeyboard());
}
} // namespace
