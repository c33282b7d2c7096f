// The diplomacy screen in a real window on the tiny generated world,
// pressed with the mouse through SDL's queue: the top bar's button opens
// it, its alignment triangle drawn as its golden picture; a press on a
// country row selects that country, whose panel is drawn as its golden
// picture, a goods icon of the row giving its tooltip under the pointer;
// the relation toggle shows the relation list as its golden picture; the
// close button returns to the map. Needs a display (the CTest entry runs it
// under Xvfb with Mesa's software renderer) and skips without one. With
// KORVANE_WRITE_GOLDEN set the golden pictures are written anew.

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/orv_minimap.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/top_bar.h"
#include "support/in_game_window_suite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class DiplomacyWindow : public TInGameWindowSuite<DiplomacyWindow>
{
public:
    static constexpr const char* USER_FOLDER = "diplomacy_window_user";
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

    // The piece of the frame where the last of the nested windows stands,
    // each placed in the one before, the first in the screen's window.
    void CompareWindow(const CDiplomacyView& view, const std::vector<const CWindow*>& nested,
                       const std::string& name) const
    {
        SGuiPoint corner = view.GetWindow()->GetLayoutPosition();
        for (const CWindow* part : nested)
        {
            ASSERT_NE(part, nullptr);
            corner.m_X = static_cast<std::int16_t>(corner.m_X + part->GetLayoutPosition().m_X);
            corner.m_Y = static_cast<std::int16_t>(corner.m_Y + part->GetLayoutPosition().m_Y);
        }
        CompareScreenPiece(KORVANE_DIPLOMACY_GOLDEN_DIR, name, corner, nested.back()->GetSize());
    }
};
} // namespace

TEST_F(DiplomacyWindow, TheDiplomacyButtonOpensTheScreenWhoseRowsAndPanelsWorkByMouse)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    auto* view = dynamic_cast<CDiplomacyView*>(m_InGame->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsOpen());
    RunFrames(1);
    Click(topBar->GetWindow()->FindButton("topbarbutton_diplo"), "the diplomacy button");
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->GetSelectedCountry(), m_InGame->GetPlayerTag());
    CompareWindow(*view, {view->GetWindow()->FindWindow(CDiplomacyView::ALIGNMENT)}, "diplomacy_alignment");

    // A row of another country than the player's.
    CDiplomacyCountryItem* row = nullptr;
    for (CStandardlistboxItem* option : view->GetCountryListBox()->GetOptions())
        if (auto* item = dynamic_cast<CDiplomacyCountryItem*>(option);
            row == nullptr && item != nullptr && item->IsShown() && item->GetCountry() != m_InGame->GetPlayerTag())
            row = item;
    ASSERT_NE(row, nullptr);
    const CCountryTag chosen = row->GetCountry();
    Click(row->GetCheckBox(), "the country row");
    EXPECT_EQ(view->GetSelectedCountry(), chosen);
    EXPECT_TRUE(row->GetCheckBox()->IsChecked());
    CompareWindow(*view, {view->GetInfo()}, "diplomacy_selected");

    // A goods icon explains the row's balance under the pointer.
    const CGuiObject* money = row->GetWindow()->FindIcon("icon_money");
    ASSERT_NE(RestOn(money).m_X, 0) << "the pointer reaches the money icon";
    const STooltip hovered = m_InGame->GetTooltip();
    EXPECT_FALSE(hovered.m_Texts[0].empty());
    EXPECT_EQ(hovered.m_Texts[0], view->GetTooltip(money).m_Texts[0]);
    PushMotion(GetSdlWindow(), {10, SCREEN_HEIGHT / 2});
    RunFrames(2);

    Click(view->GetInfo()->FindButton("toggle_diploview_button_relation"), "the relation toggle");
    CWindow* relations = view->FindInfoWindow(CDiplomacyView::RELATION_WINDOW);
    ASSERT_TRUE(relations->IsVisible());
    EXPECT_FALSE(view->FindInfoList(CDiplomacyView::RELATION_LIST)->GetOptions().empty());
    CompareWindow(*view, {view->GetInfo(), relations}, "diplomacy_relations");

    Click(view->GetWindow()->FindButton(CCountryView::CLOSE_BUTTON), "the close button");
    EXPECT_FALSE(m_InGame->IsCountryViewOpen());
    EXPECT_TRUE(m_InGame->GetMinimap()->IsVisible());
}
