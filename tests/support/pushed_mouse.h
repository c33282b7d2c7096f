#pragma once
// Mouse and keyboard input for the window tests, pushed into SDL's queue as
// the window would receive it from a player: the frame loop's next drain
// hands it on.

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui_object.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>

inline void PushMotion(SDL_Window* window, SGuiPoint at)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = at.m_X;
    event.motion.y = at.m_Y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

inline void PushButton(SDL_Window* window, Uint32 type, SGuiPoint at, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.m_X;
    event.button.y = at.m_Y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A left click as a player makes it: the pointer moves there, the button
// goes down and comes up again.
inline void PushClick(SDL_Window* window, SGuiPoint at)
{
    PushMotion(window, at);
    PushButton(window, SDL_MOUSEBUTTONDOWN, at);
    PushButton(window, SDL_MOUSEBUTTONUP, at);
}

inline void PushRightClick(SDL_Window* window, SGuiPoint at)
{
    PushMotion(window, at);
    PushButton(window, SDL_MOUSEBUTTONDOWN, at, SDL_BUTTON_RIGHT);
    PushButton(window, SDL_MOUSEBUTTONUP, at, SDL_BUTTON_RIGHT);
}

// Notches of the wheel (positive away from the player) with the pointer at
// the point.
inline void PushWheel(SDL_Window* window, int notches, SGuiPoint at)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(window);
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    event.wheel.mouseX = at.m_X;
    event.wheel.mouseY = at.m_Y;
#endif
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A key pressed and let go.
inline void PushKeyPress(SDL_Window* window, SDL_Keycode key, SDL_Scancode scancode)
{
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(window);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
}

// The left Control key held down or let go.
inline void PushControlKey(SDL_Window* window, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_LCTRL;
    event.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    event.key.keysym.mod = down ? KMOD_LCTRL : KMOD_NONE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Text typed, as the window's text input hands it on.
inline void PushText(SDL_Window* window, const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window);
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The first GUI element the pointer would reach at the point.
inline const CGuiObject* TopElementAt(CGraphics& graphics, SGuiPoint at)
{
    graphics.ProcessMouse(static_cast<float>(at.m_X), static_cast<float>(at.m_Y));
    for (CMouseListener* listener : graphics.GetHitList())
        if (const auto* element = dynamic_cast<const CGuiObject*>(listener))
            return element;
    return nullptr;
}

// A point where the pointer would reach the labelled button or the check box
// as the screen stands, without a frame run; (0, 0) when there is none. A
// dialog's button is hit one sprite height below the corner it reports.
inline SGuiPoint FindPointOnButton(CGraphics& graphics, const CGuiObject* element)
{
    const C2dObject* drawn = nullptr;
    if (const auto* labelled = dynamic_cast<const CLabelledButton*>(element))
        drawn = labelled->GetDrawingObject();
    else if (const auto* box = dynamic_cast<const CCheckBox*>(element))
        drawn = box->GetSprite();
    if (drawn == nullptr)
        return {};
    const SScreenSize size = drawn->GetSize();
    const SGuiPoint corner = element->GetPosition();
    for (const int down : {size.m_Height / 2, size.m_Height + size.m_Height / 2})
    {
        const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + size.m_Width / 2),
                           static_cast<std::int16_t>(corner.m_Y + down)};
        if (TopElementAt(graphics, at) == element)
            return at;
    }
    return {};
}

// A point where the pointer reaches the button (labelled or a sprite's) or
// the check box, the pointer left resting there after the frames; (0, 0)
// when there is none. A dialog's button is hit one sprite height below the
// corner it reports, a window's at its corner.
// What draws the button, the icon or the check box; null for another element.
inline const C2dObject* FindDrawnObject(const CGuiObject* element)
{
    if (const auto* labelled = dynamic_cast<const CLabelledButton*>(element))
        return labelled->GetDrawingObject();
    if (const auto* plain = dynamic_cast<const CTooltipButton*>(element))
        return plain->GetDrawingObject();
    if (const auto* icon = dynamic_cast<const CIcon*>(element))
        return dynamic_cast<const C2dObject*>(icon->GetDrawingObject());
    if (const auto* box = dynamic_cast<const CCheckBox*>(element))
        return box->GetSprite();
    return nullptr;
}

// The first point of a grid over the element's drawn box where the pointer
// reaches the element itself, past the texts laid over it; (0, 0) when
// there is none.
inline SGuiPoint FindUncoveredPoint(CGraphics& graphics, const CGuiObject* element)
{
    constexpr int STEP = 3;
    const C2dObject* drawn = FindDrawnObject(element);
    if (drawn == nullptr)
        return {};
    const SScreenSize size = drawn->GetSize();
    const SGuiPoint corner = element->GetPosition();
    for (int y = 1; y < size.m_Height; y += STEP)
        for (int x = 1; x < size.m_Width; x += STEP)
        {
            const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + x), static_cast<std::int16_t>(corner.m_Y + y)};
            if (TopElementAt(graphics, at) == element)
                return at;
        }
    return {};
}

inline SGuiPoint RestPointerOnButton(SDL_Window* window, CGraphics& graphics, const CGuiObject* element,
                                     const std::function<void()>& frames)
{
    const C2dObject* drawn = FindDrawnObject(element);
    if (drawn == nullptr)
        return {};
    const SScreenSize size = drawn->GetSize();
    const SGuiPoint corner = element->GetPosition();
    for (const int down : {size.m_Height / 2, size.m_Height + size.m_Height / 2})
    {
        const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + size.m_Width / 2),
                           static_cast<std::int16_t>(corner.m_Y + down)};
        PushMotion(window, at);
        frames();
        if (TopElementAt(graphics, at) == element)
            return at;
    }
    return {};
}

// Clicks into the edit box, wipes what it holds with End and Backspace
// presses and types the text; whether the box then holds the text.
inline bool TypeIntoEditBox(SDL_Window* window, CEditBox* edit, const char* text, const std::function<void()>& frames)
{
    if (edit == nullptr)
        return false;
    const SGuiPoint corner = edit->GetPosition();
    const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + 12), static_cast<std::int16_t>(corner.m_Y + 8)};
    PushMotion(window, at);
    frames();
    PushClick(window, at);
    frames();
    for (std::size_t i = edit->GetText().size(); i > 0; --i)
        PushKeyPress(window, SDLK_END, SDL_SCANCODE_END);
    for (std::size_t i = edit->GetText().size(); i > 0; --i)
        PushKeyPress(window, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    frames();
    PushText(window, text);
    frames();
    return edit->GetText() == text;
}
