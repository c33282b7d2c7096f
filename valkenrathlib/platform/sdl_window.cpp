// The application's SDL2 window with its OpenGL 3.3 core context, and its
// message queue over SDL's events.

#include "platform/sdl_window.h"

#include "platform/log.h"
#include "vfs/bitmap.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The few OpenGL queries the window makes itself, reached through SDL so that
// this file needs no OpenGL header.
constexpr unsigned GL_VERSION_NAME = 0x1F02;
constexpr unsigned GL_RENDERER_NAME = 0x1F01;
constexpr unsigned GL_MAJOR_VERSION_NUMBER = 0x821B;
constexpr unsigned GL_MINOR_VERSION_NUMBER = 0x821C;
constexpr unsigned GL_CONTEXT_PROFILE_MASK_VALUE = 0x9126;
constexpr int GL_CONTEXT_CORE_PROFILE_BIT_VALUE = 0x1;

constexpr unsigned GL_COLOR_BUFFER_BIT_VALUE = 0x4000;
constexpr unsigned GL_BACK_BUFFER = 0x0405;
constexpr unsigned GL_PACK_ALIGNMENT_NAME = 0x0D05;
constexpr unsigned GL_BGR_FORMAT = 0x80E0;
constexpr unsigned GL_UNSIGNED_BYTE_TYPE = 0x1401;
constexpr unsigned GL_FRAMEBUFFER_TARGET = 0x8D40;

using GetIntegerFunction = void (*)(unsigned, int*);
using GetStringFunction = const unsigned char* (*)(unsigned);
using ClearColorFunction = void (*)(float, float, float, float);
using ClearFunction = void (*)(unsigned);
using ViewportFunction = void (*)(int, int, int, int);
using BindFramebufferFunction = void (*)(unsigned, unsigned);
using ReadBufferFunction = void (*)(unsigned);
using PixelStoreFunction = void (*)(unsigned, int);
using ReadPixelsFunction = void (*)(int, int, int, int, unsigned, unsigned, void*);

template <typename TFunction>
TFunction GetGlFunction(const char* name)
{
    return reinterpret_cast<TFunction>(SDL_GL_GetProcAddress(name));
}

int GetGlInteger(unsigned name)
{
    int value = 0;
    if (auto get = reinterpret_cast<GetIntegerFunction>(SDL_GL_GetProcAddress("glGetIntegerv")))
        get(name, &value);
    return value;
}

std::string GetGlString(unsigned name)
{
    auto get = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool IsSet(const char* variable)
{
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// SDL falls back to drivers that draw nowhere (offscreen, dummy); the game
// takes them only when SDL_VIDEODRIVER asks for them.
bool DrawsNowhere(const char* driver)
{
    return driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
           SDL_strcmp(driver, "evdev") == 0;
}

const char* const NO_DISPLAY = "There is no display for the game's window: set DISPLAY (X11) or WAYLAND_DISPLAY";

// A display server that is busy can refuse a connection for a moment: the
// video is tried a few times before the window gives up.
constexpr int VIDEO_INIT_ATTEMPTS = 4;
constexpr Uint32 VIDEO_INIT_PAUSE_MS = 250;

bool InitialiseVideo()
{
    for (int attempt = 1; attempt <= VIDEO_INIT_ATTEMPTS; ++attempt)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        if (attempt < VIDEO_INIT_ATTEMPTS)
            SDL_Delay(VIDEO_INIT_PAUSE_MS);
    }
    return false;
}
} // namespace

CSdlWindow::CSdlWindow(const SWindowCreation& creation, CWindowMessageHandler& handler)
{
    // Without a display named, SDL would probe every driver only to end with one
    // that shows nothing.
    const bool driverChosen = IsSet("SDL_VIDEODRIVER");
    if (!driverChosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        throw CWindowException(__FILE__, __LINE__, NO_DISPLAY);
    // The display named is the one to use; no other is tried when it fails.
    if (!driverChosen && IsSet("DISPLAY") != IsSet("WAYLAND_DISPLAY"))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "wayland", SDL_HINT_DEFAULT);
    if (!InitialiseVideo())
    {
        const char* display = SDL_getenv(IsSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
        throw CWindowException(__FILE__, __LINE__,
                               std::string("Cannot open the display \"") + (display ? display : "") +
                                   "\" for the game's window: " + SDL_GetError());
    }
    if (!driverChosen && DrawsNowhere(SDL_GetCurrentVideoDriver()))
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw CWindowException(__FILE__, __LINE__, NO_DISPLAY);
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // Full screen is visible at once; a window waits for Show.
    Uint32 flags = SDL_WINDOW_OPENGL;
    int x = 30;
    int y = 30;
    if (creation.m_FullScreen)
    {
        flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_SHOWN;
        x = SDL_WINDOWPOS_UNDEFINED;
        y = SDL_WINDOWPOS_UNDEFINED;
    }
    else
        flags |= SDL_WINDOW_HIDDEN;
    const int width = creation.m_Width > 0 ? creation.m_Width : 1;
    const int height = creation.m_Height > 0 ? creation.m_Height : 1;
    m_Window = SDL_CreateWindow(creation.m_Name.c_str(), x, y, width, height, flags);
    if (!m_Window)
    {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw CWindowException(__FILE__, __LINE__, "Cannot create the game's window: " + error);
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context)
    {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw CWindowException(__FILE__, __LINE__, "Cannot create an OpenGL 3.3 core context: " + error);
    }

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "OpenGL " << GetGlString(GL_VERSION_NAME) << " on "
                                     << GetGlString(GL_RENDERER_NAME) << std::endl;

    SMinMaxInfo info;
    handler.OnGetMinMaxInfo(&info);
    if (info.m_MinTrackWidth > 0 && info.m_MinTrackHeight > 0)
        SDL_SetWindowMinimumSize(m_Window, info.m_MinTrackWidth, info.m_MinTrackHeight);
    if (info.m_MaxTrackWidth > 0 && info.m_MaxTrackHeight > 0)
        SDL_SetWindowMaximumSize(m_Window, info.m_MaxTrackWidth, info.m_MaxTrackHeight);

    SDL_StartTextInput();
}

CSdlWindow::~CSdlWindow()
{
    SDL_GL_DeleteContext(m_Context);
    SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CSdlWindow::Show()
{
    if (!m_Destroyed)
        SDL_ShowWindow(m_Window);
}

void CSdlWindow::Update()
{
    // SDL draws nothing of its own into the window; the graphics device presents
    // its frames through SwapBuffers.
}

void CSdlWindow::PumpMessages(CWindowMessageHandler& handler, SWindowMessage& last)
{
    SDL_Event event;
    std::vector<SWindowMessage> messages;
    while (SDL_PollEvent(&event))
    {
        messages.clear();
        m_Translator.Translate(event, messages);
        for (const SWindowMessage& message : messages)
        {
            last = message;
            handler.HandleWindowMessage(message);
            // Windows tells the application of its activation as well as the window.
            if (message.m_Message == MESSAGE_ACTIVATE)
            {
                const SWindowMessage application{MESSAGE_ACTIVATE_APPLICATION, message.m_WParam, 0};
                last = application;
                handler.HandleWindowMessage(application);
            }
        }
    }
    // The quit message waits until the queue holds nothing else.
    if (m_QuitPosted)
    {
        m_QuitPosted = false;
        last = {MESSAGE_QUIT, static_cast<std::uint32_t>(m_ExitCode), 0};
    }
}

void CSdlWindow::PostQuitMessage(int exitCode)
{
    m_QuitPosted = true;
    m_ExitCode = exitCode;
}

std::int64_t CSdlWindow::DefaultProcedure(CWindowMessageHandler& handler, const SWindowMessage& message)
{
    if (message.m_Message == MESSAGE_CLOSE && !m_Destroyed)
    {
        m_Destroyed = true;
        SDL_HideWindow(m_Window);
        handler.HandleWindowMessage({MESSAGE_DESTROY, 0, 0});
    }
    return 0;
}

void CSdlWindow::SwapBuffers() { SDL_GL_SwapWindow(m_Window); }

void CSdlWindow::Clear(float red, float green, float blue)
{
    SDL_GL_MakeCurrent(m_Window, m_Context);
    const auto bindFramebuffer = GetGlFunction<BindFramebufferFunction>("glBindFramebuffer");
    const auto viewport = GetGlFunction<ViewportFunction>("glViewport");
    const auto clearColor = GetGlFunction<ClearColorFunction>("glClearColor");
    const auto clear = GetGlFunction<ClearFunction>("glClear");
    if (!bindFramebuffer || !viewport || !clearColor || !clear)
        return;
    int width = 0;
    int height = 0;
    GetDrawableSize(width, height);
    // The window's own framebuffer, whatever a renderer left bound.
    bindFramebuffer(GL_FRAMEBUFFER_TARGET, 0);
    viewport(0, 0, width, height);
    clearColor(red, green, blue, 1.0f);
    clear(GL_COLOR_BUFFER_BIT_VALUE);
}

bool CSdlWindow::ReadBackBuffer(CBitmap& bitmap)
{
    SDL_GL_MakeCurrent(m_Window, m_Context);
    const auto bindFramebuffer = GetGlFunction<BindFramebufferFunction>("glBindFramebuffer");
    const auto readBuffer = GetGlFunction<ReadBufferFunction>("glReadBuffer");
    const auto pixelStore = GetGlFunction<PixelStoreFunction>("glPixelStorei");
    const auto readPixels = GetGlFunction<ReadPixelsFunction>("glReadPixels");
    int width = 0;
    int height = 0;
    GetDrawableSize(width, height);
    if (!bindFramebuffer || !readBuffer || !pixelStore || !readPixels || !bitmap.Create(width, height, 24))
        return false;
    bindFramebuffer(GL_FRAMEBUFFER_TARGET, 0);
    readBuffer(GL_BACK_BUFFER);
    // Rows packed as the bitmap keeps them, in the bitmap's byte order (blue first).
    pixelStore(GL_PACK_ALIGNMENT_NAME, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.GetRowBytes());
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    readPixels(0, 0, width, height, GL_BGR_FORMAT, GL_UNSIGNED_BYTE_TYPE, rows.data());
    // OpenGL gives the bottom row first.
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap.GetPixels() + static_cast<std::size_t>(y) * rowBytes,
                    rows.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes);
    bitmap.SetTopDown(true);
    return true;
}

void CSdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(m_Window, title.c_str()); }

void CSdlWindow::GetContextVersion(int& major, int& minor, bool& core) const
{
    // Asked of the context itself: SDL's attributes only tell what was requested.
    SDL_GL_MakeCurrent(m_Window, m_Context);
    major = GetGlInteger(GL_MAJOR_VERSION_NUMBER);
    minor = GetGlInteger(GL_MINOR_VERSION_NUMBER);
    core = (GetGlInteger(GL_CONTEXT_PROFILE_MASK_VALUE) & GL_CONTEXT_CORE_PROFILE_BIT_VALUE) != 0;
}

void CSdlWindow::GetDrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
}
