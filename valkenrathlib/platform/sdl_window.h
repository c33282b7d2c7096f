#pragma once
// The application's window over SDL2: an OpenGL 3.3 core-profile window whose
// SDL events become the engine's window messages. Only sdl_window.cpp and the
// input layer's sdl_input.cpp include SDL.

#include "input/sdl_input.h"
#include "platform/application_window.h"

#include <string>

class CBitmap;

class CSdlWindow : public CApplicationWindow
{
public:
    // Starts SDL's video, makes the window (hidden until Show when windowed, its
    // client area at (30, 30); full screen at the settings' size) with an OpenGL
    // 3.3 core context made current, and gives it the sizes the handler answers.
    // Throws CWindowException when there is no display or no such context.
    CSdlWindow(const SWindowCreation& creation, CWindowMessageHandler& handler);
    CSdlWindow(const CSdlWindow&) = delete;
    CSdlWindow& operator=(const CSdlWindow&) = delete;
    // Deletes the context and the window and stops SDL's video.
    ~CSdlWindow() override;

    void Show() override;
    void Update() override;
    void PumpMessages(CWindowMessageHandler& handler, SWindowMessage& last) override;
    void PostQuitMessage(int exitCode) override;
    // MESSAGE_CLOSE destroys the window: it is hidden and the handler receives
    // MESSAGE_DESTROY. Every other message needs nothing here and answers 0.
    std::int64_t DefaultProcedure(CWindowMessageHandler& handler, const SWindowMessage& message) override;
    SDL_Window* GetSdlWindow() const override { return m_Window; }

    // Shows what was drawn into the back buffer.
    void SwapBuffers();
    // Fills the back buffer with the colour (each part 0 to 1); a scissor test
    // that is switched on limits it to the scissor box.
    void Clear(float red, float green, float blue);
    // Copies the back buffer into the bitmap as a 24-bit image of the drawable
    // size, top row first; call before SwapBuffers, which leaves the back
    // buffer undefined. False when the context lacks the calls or the size is
    // no bitmap's.
    bool ReadBackBuffer(CBitmap& bitmap);
    void SetTitle(const std::string& title);
    // The OpenGL context (an SDL_GLContext).
    void* GetGlContext() const { return m_Context; }
    // The version of the context that was made, and whether it has the core profile.
    void GetContextVersion(int& major, int& minor, bool& core) const;
    // The size of the drawable area in pixels.
    void GetDrawableSize(int& width, int& height) const;

private:
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    CSdlInputTranslator m_Translator;
    bool m_QuitPosted = false;
    int m_ExitCode = 0;
    bool m_Destroyed = false;
};
