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
#include "country/country.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "persistence/keywords.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "screens/diplomacy/share_technology_dialog.h"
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

    static CDiplomacyCountryItem* RowOf(const CDiplomacyView& view, const CCountryTag& country)
    {
        for (CStandardlistboxItem* option : view.GetCountryListBox()->GetOptions())
            if (auto* item = dynamic_cast<CDiplomacyCountryItem*>(option); item != nullptr && item->GetCountry() == country)
                return item;
        return nullptr;
    }
    static CDiplomaticActionItem* ShareRow(const CDiplomacyView& view, bool sharing)
    {
        for (CStandardlistboxItem* option : view.GetActionList()->GetOptions())
            if (auto* row = dynamic_cast<CDiplomaticActionItem*>(option);
                row != nullptr && row->GetAction().GetActionType() == TOKEN_share_technology &&
                row->GetAction().GetValue() == sharing)
                return row;
        return nullptr;
    }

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

// The player shares research with an ally: the share action's button opens
// the dialog, a field is picked (the dialog drawn as its golden picture) and
// Agree posts the share; once it ran, the ally's list offers to end it.
TEST_F(DiplomacyWindow, SharingResearchFromTheActionListReachesTheGame)
{
    auto* view = dynamic_cast<CDiplomacyView*>(m_InGame->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
    ASSERT_NE(view, nullptr);
    // The world's player is at war with every faction: the test plays a
    // faction member at peace with another, which knows more theory.
    CGameState& state = CCurrentGameState::Get();
    const CCountryTag formerPlayer = state.GetLocalTag();
    CCountry* player = nullptr;
    const CCountry* ally = nullptr;
    for (CCountry* first : state.GetCountries())
        for (const CCountry* second : state.GetCountries())
            if (player == nullptr && first != nullptr && second != nullptr && first != second && first->Exists() &&
                second->Exists() && first->GetFaction().IsValid() && &first->GetFaction() == &second->GetFaction() &&
                !first->GetRelation(second->GetTag().GetIndex())->HasWar())
            {
                player = first;
                ally = second;
            }
    ASSERT_TRUE(player != nullptr && ally != nullptr) << "two members of a faction at peace";
    const int formerController = state.GetController(player->GetTag().GetIndex());
    state.SetController(formerPlayer.GetIndex(), CGameState::CONTROLLER_AI);
    state.SetController(player->GetTag().GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    state.SetLocalTag(player->GetTag());
    const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
    for (int index = 0; index < technologies.GetCategoryCount(); ++index)
        if (technologies.GetCategory(index)->IsValid() && technologies.GetCategory(index)->IsTheoretical())
            player->SetAbility(index, CFixedPoint(25));
    player->ChangeDiplomaticInfluence(CFixedPoint(5));
    RunFrames(1);
    Click(m_InGame->GetTopBar()->GetWindow()->FindButton("topbarbutton_diplo"), "the diplomacy button");
    ASSERT_TRUE(view->IsOpen());
    CDiplomacyCountryItem* allyRow = RowOf(*view, ally->GetTag());
    ASSERT_TRUE(allyRow != nullptr && allyRow->IsShown());
    Click(allyRow->GetCheckBox(), "the ally's row");
    ASSERT_EQ(view->GetSelectedCountry(), ally->GetTag());

    CDiplomaticActionItem* share = ShareRow(*view, true);
    ASSERT_NE(share, nullptr) << "the player knows more of a field of theory than its ally";
    ASSERT_FALSE(share->GetButton()->IsDisabled()) << share->GetAction().CanDo();
    Click(share->GetButton(), "the share action");
    auto* dialog = dynamic_cast<CShareTechnologyDialog*>(m_InGame->GetUpdateables().back().m_Updateable);
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->GetList()->GetOptions().empty());
    auto* field = dynamic_cast<CCategoryItem*>(dialog->GetList()->GetOptions().front());
    Click(field->GetCheckBox(), "the first field");
    ASSERT_EQ(dialog->GetSelectedRow(), field);
    CompareScreenPiece(KORVANE_DIPLOMACY_GOLDEN_DIR, "diplomacy_share_dialog", dialog->GetWindow()->GetLayoutPosition(),
                       dialog->GetWindow()->GetSize());
    const CTechnologyCategory* picked = &field->GetCategory();
    Click(dialog->GetWindow()->GetAgreeButton(), "the agree button");
    RunAtTopSpeedUntil([player, ally] { return player->GetSharedCategory(ally->GetTag()) != nullptr; });
    ASSERT_EQ(player->GetSharedCategory(ally->GetTag()), picked);

    CDiplomacyCountryItem* own = RowOf(*view, player->GetTag());
    ASSERT_NE(own, nullptr);
    Click(own->GetCheckBox(), "the player's row");
    Click(RowOf(*view, ally->GetTag())->GetCheckBox(), "the ally's row again");
    ASSERT_EQ(view->GetSelectedCountry(), ally->GetTag());
    EXPECT_NE(ShareRow(*view, false), nullptr) << "the share can be ended";
    EXPECT_EQ(ShareRow(*view, true), nullptr);
    Click(view->GetWindow()->FindButton(CCountryView::CLOSE_BUTTON), "the close button");
    state.SetLocalTag(formerPlayer);
    state.SetController(player->GetTag().GetIndex(), formerController);
    state.SetController(formerPlayer.GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
}
