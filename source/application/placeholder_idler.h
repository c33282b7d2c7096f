#pragma once
// The first mode of the program while the front end does not exist: it keeps the
// window alive and says plainly that the game's start-up is not built. Each frame
// clears the window to one colour; Escape quits, as closing the window does.

#include "platform/idler.h"

#include <vector>

class CApplication;
class CSdlWindow;

class CPlaceholderIdler : public CIdler
{
public:
    // The colour of every frame, parts from 0 to 1.
    static constexpr float CLEAR_RED = 0.12f;
    static constexpr float CLEAR_GREEN = 0.20f;
    static constexpr float CLEAR_BLUE = 0.32f;
    // The window's title while this mode runs.
    static constexpr const char* TITLE = "Kvnr - the game's start-up is not built yet (Esc quits)";
    // Logged once, on the first Enter.
    static constexpr const char* NOTICE =
        "The game's start-up is not built yet: the window shows a placeholder until the front end exists";

    // Draws into the application's window when it is the SDL window; any other
    // window (tests) gets no drawing.
    explicit CPlaceholderIdler(CApplication& application);

    // Updates the keyboard and the mouse, acts on the queued input (Escape posts
    // the quit message), draws the frame and shows it.
    void Update(bool frame) override;
    // Draws the frame into the window's back buffer.
    void Draw();
    void Init(CMouse* mouse, CKeyboard* keyboard) override;
    // The first Enter logs the notice (LOG_CATEGORY_KERNEL_RELEASE) and sets the title.
    void Enter() override;
    void Leave() override;
    // Queued for the next frame.
    void OnInput(const SInputEvent& event) override;

    int GetFrameCount() const { return m_Frames; }

private:
    CApplication& m_Application;
    CSdlWindow* m_Window = nullptr;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    std::vector<SInputEvent> m_Events;
    bool m_Announced = false;
    int m_Frames = 0;
};
