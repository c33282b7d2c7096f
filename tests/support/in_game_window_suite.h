#pragma once
// A window test suite that shares one program on the tiny generated world,
// opened on a game: TSuite gives the user folder's prefix (USER_FOLDER) and
// whether the world's texts are read (READ_TEXTS). Where no window can be
// made the tests skip; a world that cannot be set up fails them.

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "platform/sdl_window.h"
#include "support/pushed_mouse.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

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

    static void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            s_App->RunFrame();
    }
    static SDL_Window* GetSdlWindow() { return dynamic_cast<CSdlWindow*>(s_App->GetWindow())->GetSdlWindow(); }
    // The pointer at rest on the element; (0, 0) when it cannot reach it.
    static SGuiPoint RestOn(const CGuiObject* element)
    {
        return RestPointerOnButton(GetSdlWindow(), *s_App->GetGraphics(), element, [] { RunFrames(2); });
    }

    // A click on the element, then the pointer moved off to the screen's
    // left edge, so that nothing stays under it.
    static void ClickAndMoveAway(const CGuiObject* element, const char* what)
    {
        const SGuiPoint at = RestOn(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(GetSdlWindow(), at);
        RunFrames(2);
        PushMotion(GetSdlWindow(), {10, SCREEN_HEIGHT / 2});
        RunFrames(2);
    }

    static inline std::unique_ptr<CTinyWorldApplication> s_World;
    static inline COrvApplication* s_App = nullptr;
    static inline std::string s_Problem;
    static inline std::string s_SkipReason;
    CInGameIdler* m_InGame = nullptr;
};
