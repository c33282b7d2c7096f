// The position editor in a real window on the tiny generated world, asked
// for as "--nudge" asks for it: a province clicked on the map through SDL's
// queue is selected, three presses of "nudge_x_plus" move its name label,
// and "nudge_save" writes the positions file, which holds the moved label;
// leaving the editor quits the program with code 0.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "application/graphical_map.h"
#include "application/nudge_idler.h"
#include "application/orv_application.h"
#include "gui/window.h"
#include "input/window_message.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "platform/sdl_window.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int NUDGE_WINDOW_WIDTH = 1024;
constexpr int NUDGE_WINDOW_HEIGHT = 768;

class NudgeWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_World = std::make_unique<CTinyWorldApplication>("nudge_window_user", NUDGE_WINDOW_WIDTH,
                                                          NUDGE_WINDOW_HEIGHT, true, SFirstGameOptions());
    }
    static void TearDownTestSuite() { s_World.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_World->GetProblem().empty()) << s_World->GetProblem();
        m_App = s_World->Get();
        if (m_App == nullptr)
            GTEST_SKIP() << s_World->GetSkipReason();
        // What "--nudge" on the command line asks of the application.
        m_App->SetPositionEditorRequested(true);
        for (int frame = 0; frame < 20 && m_Editor == nullptr; ++frame)
        {
            m_App->RunFrame();
            m_Editor = dynamic_cast<CNudgeIdler*>(m_App->GetCurrentIdler());
        }
        ASSERT_NE(m_Editor, nullptr) << "the front end opens the editor";
        RunFrames(3);
    }

    void RunFrames(int count) const
    {
        for (int frame = 0; frame < count; ++frame)
            m_App->RunFrame();
    }

    SDL_Window* GetSdlWindow() const { return dynamic_cast<CSdlWindow*>(m_App->GetWindow())->GetSdlWindow(); }

    void ClickButton(const char* name) const
    {
        const CGuiObject* button = m_Editor->GetWindow()->FindButton(name);
        ASSERT_NE(button, nullptr) << name;
        const SGuiPoint at = RestPointerOnButton(GetSdlWindow(), *m_App->GetGraphics(), button, [this] { RunFrames(2); });
        ASSERT_TRUE(at.m_X != 0 || at.m_Y != 0) << name << " is not under the pointer anywhere";
        PushClick(GetSdlWindow(), at);
        RunFrames(2);
    }

    COrvApplication* m_App = nullptr;
    CNudgeIdler* m_Editor = nullptr;
    static std::unique_ptr<CTinyWorldApplication> s_World;
};

std::unique_ptr<CTinyWorldApplication> NudgeWindow::s_World;
} // namespace

TEST_F(NudgeWindow, AClickedProvincesLabelMovedThreeStepsIsSaved)
{
    CGraphicalMap* map = m_App->GetGraphicalMap();
    ASSERT_NE(map, nullptr);
    // A land province near the middle of the screen.
    SGuiPoint over;
    ASSERT_TRUE(FindCentralPickPoint(*map, [](CSelectable* picked, int) {
        const auto* province = dynamic_cast<const CProvince*>(picked);
        return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
    }, over));
    int wanted = 0;
    map->PickSelectable(static_cast<float>(over.m_X), static_cast<float>(over.m_Y), CSelection(), wanted);
    ASSERT_GT(wanted, 0);
    PushClick(GetSdlWindow(), over);
    RunFrames(3);
    CProvince* selected = m_Editor->GetSelectedProvince();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetProvinceID(), wanted);
    ASSERT_TRUE(m_Editor->GetWindow()->IsVisible());
    ASSERT_EQ(m_Editor->GetTarget(), CNudgeIdler::TARGET_TEXT);

    const float before = selected->GetTemplate()->GetTextPosition().GetX();
    for (int press = 0; press < 3; ++press)
        ClickButton("nudge_x_plus");
    const float moved = selected->GetTemplate()->GetTextPosition().GetX();
    EXPECT_NEAR(moved, before + 3 * CNudgeIdler::TEXT_STEP, 1e-3f);
    ClickButton("nudge_save");
    EXPECT_EQ(m_Editor->GetUnsavedCount(), 0);

    // The record of the province in the written file holds the label's new
    // place, kept with one decimal.
    std::string written = ReadFile(s_World->GetUserFolder() / CMap::GetInstance()->GetFilePath(CMap::FILE_POSITIONS));
    std::erase(written, '\r');
    const std::size_t record = written.find("\n" + std::to_string(wanted) + "=\n{");
    ASSERT_NE(record, std::string::npos) << written.substr(0, 300);
    const std::string block = written.substr(record, written.find("\n#", record) - record);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "text_position=\n\t{\n\t\tx=%f",
                  static_cast<double>(selected->GetTemplate()->GetTextPosition().GetX()));
    EXPECT_NE(block.find(expected), std::string::npos) << block;
    EXPECT_NEAR(selected->GetTemplate()->GetTextPosition().GetX(), moved, 0.051f);

    // Any switch away from the editor ends the program through the normal
    // quit, with exit code 0.
    m_App->RequestFrontEnd();
    RunFrames(2);
    EXPECT_TRUE(m_App->IsQuitting());
    EXPECT_EQ(m_App->GetLastMessage().m_Message, MESSAGE_QUIT);
    EXPECT_EQ(m_App->GetLastMessage().m_WParam, 0u);
}
