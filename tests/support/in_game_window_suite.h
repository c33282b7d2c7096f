#pragma once
// A window test suite that shares one program on the tiny generated world,
// opened on a game: TSuite gives the user folder's prefix (USER_FOLDER) and
// whether the world's texts are read (READ_TEXTS). Where no window can be
// made the tests skip; a world that cannot be set up fails them.

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

template <class TSuite>
class TInGameWindowSuite : public ::testing::Test
{
protected:
    static constexpr int SCREEN_WIDTH = 1024;
    static constexpr int SCREEN_HEIGHT = 768;

    static void SetUpTestSuite()
    {
        s_World = std::make_unique<CTinyWorldApplication>(TSuite::USER_FOLDER, SCREEN_WIDTH, SCREEN_HEIGHT,
                                                          TSuite::READ_TEXTS);
        s_App = s_World->Get();
        s_Problem = s_World->GetProblem();
        s_SkipReason = s_World->GetSkipReason();
    }

    static void TearDownTestSuite()
    {
        s_App = nullptr;
        s_World.reset();
    }

    // A suite's own SetUp goes on only when this one neither failed nor
    // skipped (IsReady).
    void SetUp() override
    {
        ASSERT_TRUE(s_Problem.empty()) << s_Problem;
        if (s_App == nullptr)
            GTEST_SKIP() << s_SkipReason;
        m_InGame = dynamic_cast<CInGameIdler*>(s_App->GetCurrentIdler());
        ASSERT_NE(m_InGame, nullptr) << "the program opens on a game";
    }
    bool IsReady() const { return !HasFatalFailure() && !IsSkipped(); }
    void PauseGame() const
    {
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
    }

    static void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            s_App->RunFrame();
    }
    // The paused game runs at the top speed until the condition holds or
    // 600 frames went by, and is paused again at its old speed.
    void RunAtTopSpeedUntil(const std::function<bool()>& done) const
    {
        m_InGame->TogglePause();
        const int speed = CCurrentGameState::Get().GetSpeed();
        CCurrentGameState::Get().SetSpeed(CGameState::FASTEST_SPEED);
        for (int frame = 0; frame < 600 && !done(); ++frame)
            RunFrames(1);
        CCurrentGameState::Get().SetSpeed(speed);
        m_InGame->TogglePause();
    }
    static SDL_Window* GetSdlWindow() { return dynamic_cast<CSdlWindow*>(s_App->GetWindow())->GetSdlWindow(); }
    // The pointer at rest on the element; (0, 0) when it cannot reach it.
    static SGuiPoint RestOn(const CGuiObject* element)
    {
        return RestPointerOnButton(GetSdlWindow(), *s_App->GetGraphics(), element, [] { RunFrames(2); });
    }

    // A click on the element, two frames, the pointer moved away to the
    // point (the screen's left edge unless given) and two frames more.
    static void ClickAndMoveAway(const CGuiObject* element, const char* what,
                                 SGuiPoint away = {10, SCREEN_HEIGHT / 2})
    {
        const SGuiPoint at = RestOn(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(GetSdlWindow(), at);
        RunFrames(2);
        PushMotion(GetSdlWindow(), away);
        RunFrames(2);
    }
    // The bar's knob pressed where the pointer reaches it, dragged right by
    // the pixels in five steps and let go; false when the pointer cannot
    // reach it.
    static bool DragKnobRight(const CScrollbar& bar, int pixels)
    {
        if (bar.GetSlider() == nullptr)
            return false;
        const SGuiPoint corner = bar.GetSlider()->GetPosition();
        for (int down = 0; down < 2 * bar.GetHeight(); ++down)
        {
            const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + 4), static_cast<std::int16_t>(corner.m_Y + down)};
            if (TopElementAt(*s_App->GetGraphics(), at) != bar.GetSlider())
                continue;
            PushMotion(GetSdlWindow(), at);
            RunFrames(2);
            PushButton(GetSdlWindow(), SDL_MOUSEBUTTONDOWN, at);
            RunFrames(1);
            for (int step = 1; step <= 5; ++step)
            {
                PushMotion(GetSdlWindow(), {static_cast<std::int16_t>(at.m_X + pixels * step / 5), at.m_Y});
                RunFrames(1);
            }
            PushButton(GetSdlWindow(), SDL_MOUSEBUTTONUP, {static_cast<std::int16_t>(at.m_X + pixels), at.m_Y});
            RunFrames(3);
            return true;
        }
        return false;
    }
    // ClickAndMoveAway on an element that must be there.
    static void ClickElement(const CGuiObject* element, const char* what)
    {
        ASSERT_NE(element, nullptr) << what;
        ClickAndMoveAway(element, what);
    }
    // The game screen drawn, and its piece of the size at the corner against
    // the golden picture of the name in the folder.
    void CompareScreenPiece(const char* folder, const std::string& name, SGuiPoint corner, SGuiPoint size) const
    {
        m_InGame->DrawFrame();
        golden_frame::CompareFramePieceWithGolden(*s_App->GetGraphics()->GetDevice(), folder, name, corner.m_X,
                                                  corner.m_Y, size.m_X, size.m_Y,
                                                  reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    static inline std::unique_ptr<CTinyWorldApplication> s_World;
    static inline COrvApplication* s_App = nullptr;
    static inline std::string s_Problem;
    static inline std::string s_SkipReason;
    CInGameIdler* m_InGame = nullptr;
};
