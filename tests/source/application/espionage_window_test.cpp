// The intelligence screen in a real window on the tiny generated world,
// pressed with the mouse through SDL's queue: the top bar's button opens it,
// its home panel drawn as its golden picture; a click on a country row's
// flag makes that country the target, whose panel is drawn as its golden
// picture, the industry estimate giving its tooltip under the pointer, the
// ministers button showing the cabinet as its golden picture; a click on a
// mission's priority posts one command, which runs and raises the priority.
// Needs a display (the CTest entry runs it under Xvfb with Mesa's software
// renderer) and skips without one. With KORVANE_WRITE_GOLDEN set the golden
// pictures are written anew.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/spy_presence.h"
#include "platform/sdl_window.h"
#include "screens/espionage/espionage_country_item.h"
#include "screens/espionage/espionage_view.h"
#include "screens/espionage/spy_mission_entry.h"
#include "screens/top_bar.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/in_game_window_suite.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class EspionageWindow : public TInGameWindowSuite<EspionageWindow>
{
public:
    static constexpr const char* USER_FOLDER = "espionage_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
        CCurrentGameState::Get().SetDate(COrvDate("1936.1.1.12"));
    }

    static void Click(const CGuiObject* element, const char* what) { ClickAndMoveAway(element, what); }

    // The frame's piece at the window's place against its golden picture.
    void CompareWindow(const CWindow& window, const std::string& name) const
    {
        m_InGame->DrawFrame();
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(pixels, width, height));
        const CWindow* screen = m_InGame->GetCountryView(CInGameIdler::INTELLIGENCE_SCREEN)->GetWindow();
        const SGuiPoint outer = &window == screen ? SGuiPoint{} : screen->GetLayoutPosition();
        const SGuiPoint inner = window.GetLayoutPosition();
        const SGuiPoint corner{static_cast<std::int16_t>(outer.m_X + inner.m_X),
                               static_cast<std::int16_t>(outer.m_Y + inner.m_Y)};
        const SGuiPoint size = window.GetSize();
        ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + size.m_X <= width &&
                    corner.m_Y + size.m_Y <= height)
            << corner.m_X << " " << corner.m_Y;
        golden_frame::CompareWithGolden(KORVANE_ESPIONAGE_GOLDEN_DIR, name,
                                        golden_frame::Crop(pixels, width, corner.m_X, corner.m_Y, size.m_X, size.m_Y),
                                        size.m_X, size.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

};
} // namespace

TEST_F(EspionageWindow, TheIntelligenceButtonOpensTheScreenWhoseRowsAndMissionsWorkByMouse)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    auto* view = dynamic_cast<CEspionageView*>(m_InGame->GetCountryView(CInGameIdler::INTELLIGENCE_SCREEN));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsOpen());
    RunFrames(1);
    Click(topBar->GetWindow()->FindButton("topbarbutton_intelligence"), "the intelligence button");
    ASSERT_TRUE(view->IsOpen());
    CompareWindow(*view->GetOwnInfo(), "espionage_home");

    // A row of another country than the target.
    CListBox* list = view->GetCountryListBox();
    ASSERT_NE(list, nullptr);
    CEspionageCountryItem* row = nullptr;
    for (CStandardlistboxItem* option : list->GetOptions())
        if (auto* item = dynamic_cast<CEspionageCountryItem*>(option);
            item != nullptr && item->IsShown() && item->GetCountry() != view->GetTarget())
            row = item;
    ASSERT_NE(row, nullptr);
    const CCountryTag chosen = row->GetCountry();
    Click(row->GetWindow()->FindIcon(CEspionageCountryItem::FLAG), "the country row's flag");
    EXPECT_EQ(view->GetTarget(), chosen);
    EXPECT_TRUE(row->GetCheckBox()->IsChecked());
    EXPECT_TRUE(view->GetTargetInfo()->IsVisible());
    CompareWindow(*view->GetTargetInfo(), "espionage_target");

    // The industry estimate explains itself under the pointer.
    const CGuiObject* industry = view->GetTargetInfo()->FindInstantTextBox("ic_number");
    ASSERT_NE(industry, nullptr);
    const SGuiPoint corner = industry->GetPosition();
    const SGuiPoint over{static_cast<std::int16_t>(corner.m_X + 6), static_cast<std::int16_t>(corner.m_Y + 6)};
    PushMotion(GetSdlWindow(), over);
    RunFrames(2);
    ASSERT_EQ(TopElementAt(*s_App->GetGraphics(), over), industry);
    const STooltip hovered = m_InGame->GetTooltip();
    EXPECT_FALSE(hovered.m_Texts[0].empty());
    EXPECT_EQ(hovered.m_Texts[0], view->GetTooltip(industry).m_Texts[0]);
    PushMotion(GetSdlWindow(), {10, SCREEN_HEIGHT / 2});

    // The cabinet in place of the constructions found.
    Click(view->GetTargetInfo()->FindWindow(CEspionageView::SECTIONS)->FindIcon("button_viewministers"),
          "the ministers button");
    EXPECT_TRUE(view->IsShowingMinisters());
    EXPECT_FALSE(view->GetTargetInfo()->FindListBox(CEspionageView::MINISTER_LISTS[0])->GetOptions().empty());
    CompareWindow(*view->GetTargetInfo(), "espionage_ministers");

    // The military mission's priority, one step up by the command run.
    CListBox* missions = view->GetTargetInfo()->FindListBox(CEspionageView::TARGET_MISSIONS);
    ASSERT_NE(missions, nullptr);
    CSpyMissionEntry* military = nullptr;
    for (CStandardlistboxItem* option : missions->GetOptions())
        if (auto* entry = dynamic_cast<CSpyMissionEntry*>(option);
            entry != nullptr && entry->GetMission() == SPYMISSION_MILITARY)
            military = entry;
    ASSERT_NE(military, nullptr);
    const CSpyPresence* presence = m_InGame->GetPlayerTag().GetCountry()->GetSpyPresence(chosen.GetIndex());
    ASSERT_NE(presence, nullptr);
    const int before = presence->GetMissionPriority(SPYMISSION_MILITARY);
    Click(military->GetPriorityButton(), "the mission's priority");
    m_InGame->TogglePause();
    const int speed = CCurrentGameState::Get().GetSpeed();
    CCurrentGameState::Get().SetSpeed(CGameState::FASTEST_SPEED);
    for (int frame = 0; frame < 600 && presence->GetMissionPriority(SPYMISSION_MILITARY) == before; ++frame)
        RunFrames(1);
    CCurrentGameState::Get().SetSpeed(speed);
    m_InGame->TogglePause();
    EXPECT_EQ(presence->GetMissionPriority(SPYMISSION_MILITARY), before == 3 ? 0 : before + 1);
    EXPECT_EQ(military->GetPriorityButton()->GetObjectParameter(),
              presence->GetMissionPriority(SPYMISSION_MILITARY) + 1);

    Click(topBar->GetWindow()->FindButton("topbarbutton_intelligence"), "the intelligence button");
    EXPECT_FALSE(m_InGame->IsCountryViewOpen());
}
