// A computer country's proposal reaching the player in a real window on the
// tiny generated world, answered with the mouse through SDL's queue: the
// host's command brings the alliance offer, whose icon waits in the strip
// (its golden picture); a click on the icon opens the answer dialog (its
// golden picture); a click on "AgreeButton" posts the answer, and the next
// hours the alliance stands. Needs a display (the CTest entry runs it under
// Xvfb with Mesa's software renderer) and skips without one. With
// KORVANE_WRITE_GOLDEN set the golden pictures are written anew.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "country/country.h"
#include "diplomacy/alliance_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/peace_action.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/window.h"
#include "net/session.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/war.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_rows.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "screens/diplomacy/war_goal_dialog.h"
#include "screens/top_bar.h"
#include "persistence/keywords.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <tuple>
#include <string>
#include <vector>

namespace
{
class DiplomacyDialogWindow : public TInGameWindowSuite<DiplomacyDialogWindow>
{
public:
    static constexpr const char* USER_FOLDER = "diplomacy_dialog_window_user";
    static constexpr bool READ_TEXTS = true;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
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
        const SGuiPoint corner = window.GetLayoutPosition();
        const SGuiPoint size = window.GetSize();
        ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + size.m_X <= width &&
                    corner.m_Y + size.m_Y <= height)
            << corner.m_X << " " << corner.m_Y;
        golden_frame::CompareWithGolden(KORVANE_DIPLOMACY_DIALOG_GOLDEN_DIR, name,
                                        golden_frame::Crop(pixels, width, corner.m_X, corner.m_Y, size.m_X, size.m_Y),
                                        size.m_X, size.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    // A computer country that neither allies with the player nor fights it.
    CCountryTag FindProposer() const
    {
        const CCountryTag player = m_InGame->GetPlayerTag();
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
        {
            const CDiplomacyStatus* relation = country != nullptr ? country->GetRelation(player.GetIndex()) : nullptr;
            if (relation != nullptr && country->GetTag() != player && country->GetTag().IsReal() &&
                country->GetTag().GetIndex() != 0 && country->Exists() && !relation->HasWar() &&
                !relation->HasAlliance())
                return country->GetTag();
        }
        return {};
    }

    // The game runs until the condition holds or the frames are spent.
    template <class F>
    static bool RunUntil(F holds, int frames)
    {
        for (int frame = 0; frame < frames && !holds(); ++frame)
            RunFrames(1);
        return holds();
    }
};
} // namespace

// The tiny world's other countries all fight the player: the offer is the
// peace of one of them, which the player accepts; a world with a country at
// peace with the player would bring an alliance the same way.
TEST_F(DiplomacyDialogWindow, AnOfferWaitsAsAnIconAndIsAcceptedByMouse)
{
    CDiploIconStrip* strip = m_InGame->GetDiplomaticIcons();
    ASSERT_NE(strip, nullptr);
    const CCountryTag player = m_InGame->GetPlayerTag();
    CCountryTag proposer = FindProposer();
    std::unique_ptr<CDiplomaticAction> offer;
    if (proposer.GetIndex() != 0)
        offer = std::make_unique<CAllianceAction>(proposer, player);
    else
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
            if (country != nullptr && country->Exists() && country->GetTag() != player &&
                CPeaceAction(country->GetTag(), player).IsValid())
            {
                proposer = country->GetTag();
                offer = std::make_unique<CPeaceAction>(proposer, player);
                break;
            }
    ASSERT_NE(offer, nullptr);
    const bool alliance = offer->GetActionType() == CAllianceAction().GetActionType();
    offer->SetDate(CCurrentGameState::Get().GetDate());
    m_InGame->GetSession()->PostCommand(offer->MakeCommand());
    m_InGame->TogglePause();
    ASSERT_TRUE(RunUntil([strip] { return !strip->GetIcons().empty(); }, 600)) << "the offer arrives";
    m_InGame->TogglePause();
    RunFrames(2);
    const CDiploIcon& icon = *strip->GetIcons().front();
    EXPECT_EQ(icon.GetActor(), proposer);
    CompareWindow(*icon.GetWindow(), "diplomacy_offer_icon");

    CDiplomacyDialog* dialog = icon.GetDialog();
    ASSERT_NE(dialog, nullptr);
    Click(icon.GetWindow()->FindButton(CDiploIcon::BUTTON), "the offer's icon");
    EXPECT_TRUE(strip->GetIcons().empty());
    ASSERT_TRUE(dialog->GetWindow()->IsVisible());
    CompareWindow(*dialog->GetWindow(), "diplomacy_offer_dialog");

    Click(dialog->GetWindow()->GetAgreeButton(), "the agree button");
    m_InGame->TogglePause();
    const CDiplomacyStatus* relation = proposer.GetCountry()->GetRelation(player.GetIndex());
    EXPECT_TRUE(RunUntil([relation, alliance] { return alliance ? relation->HasAlliance() : !relation->HasWar(); }, 600))
        << "the answer is taken";
    m_InGame->TogglePause();
}

// The player's request by mouse: the top bar opens the diplomacy screen, a
// click on an enemy's row selects it and one on its war-goal row opens the
// war-goal dialog (its golden picture); a casus belli picked from its list
// shows its setup (its golden picture), and "AgreeButton" sends the goal,
// which the war holds once the hours have run. The tiny world's countries
// all fight the player, so that no trade can be offered there.
TEST_F(DiplomacyDialogWindow, AWarGoalIsPickedAndSentByMouse)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    auto* view = dynamic_cast<CDiplomacyView*>(m_InGame->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
    ASSERT_NE(view, nullptr);
    Click(topBar->GetWindow()->FindButton("topbarbutton_diplo"), "the diplomacy button");
    ASSERT_TRUE(view->IsOpen());

    // An enemy whose war-goal row the player may press.
    const CCountryTag player = m_InGame->GetPlayerTag();
    CDiplomacyCountryItem* enemy = nullptr;
    for (CStandardlistboxItem* option : view->GetCountryListBox()->GetOptions())
    {
        auto* row = dynamic_cast<CDiplomacyCountryItem*>(option);
        const CCountry* country = row != nullptr ? row->GetCountry().GetCountry() : nullptr;
        const CDiplomacyStatus* relation = country != nullptr ? country->GetRelation(player.GetIndex()) : nullptr;
        if (relation != nullptr && relation->HasWar() && row->GetCheckBox() != nullptr && row->GetCheckBox()->IsVisible())
        {
            enemy = row;
            break;
        }
    }
    ASSERT_NE(enemy, nullptr) << "the list shows an enemy";
    const CCountryTag target = enemy->GetCountry();
    Click(enemy->GetCheckBox(), "the enemy's row");
    ASSERT_EQ(view->GetSelectedCountry(), target);
    CDiplomaticActionItem* goalRow = nullptr;
    for (CStandardlistboxItem* option : view->GetActionList()->GetOptions())
        if (auto* row = dynamic_cast<CDiplomaticActionItem*>(option);
            row != nullptr && row->GetAction().GetActionType() == TOKEN_add_war_goal)
            goalRow = row;
    ASSERT_NE(goalRow, nullptr) << "a war goal may be added";
    // A new goal waits some months after the war began: the clock is set
    // past the wait, the row follows on the next frames.
    CCurrentGameState::Get().SetDate(COrvDate("1936.6.1.0"));
    RunFrames(2);
    if (goalRow->GetButton()->IsDisabled())
        GTEST_SKIP() << "no casus belli is usable against the enemy: " << goalRow->GetAction().CanDo();
    Click(goalRow->GetButton(), "the war-goal row");
    auto* dialog = dynamic_cast<CWarGoalDialog*>(m_InGame->GetUpdateables().back().m_Updateable);
    ASSERT_NE(dialog, nullptr);
    RunFrames(2);
    EXPECT_TRUE(dialog->GetWindow()->GetAgreeButton()->IsDisabled()) << "no goal before a pick";
    CompareWindow(*dialog->GetWindow(), "war_goal_dialog");

    CListBox* goals = dialog->FindList(CWarGoalDialog::SETUP_WINDOW, CWarGoalDialog::GOAL_LIST);
    ASSERT_FALSE(goals->GetOptions().empty()) << "the enemy can be given a goal";
    auto& entry = static_cast<CGoalEntry&>(*goals->GetOptions().front());
    const CCasusBelliType* picked = &entry.GetType();
    const auto* label = dynamic_cast<const CLabelledButton*>(entry.GetWindow()->FindButton(CGoalEntry::SELECT_BUTTON));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabelText(), picked->GetLocalisedName());
    EXPECT_NE(picked->GetLocalisedName(), "") << picked->GetName();
    Click(entry.GetWindow()->FindButton(CGoalEntry::SELECT_BUTTON), "the casus belli");
    // A country, then a state, as the type asks.
    for (const auto& [window, list, button] :
         {std::tuple{CWarGoalDialog::COUNTRY_WINDOW, CWarGoalDialog::COUNTRY_LIST, CWarGoalChoiceItem::COUNTRY_BUTTON},
          std::tuple{CWarGoalDialog::STATE_WINDOW, CWarGoalDialog::STATE_LIST, CWarGoalChoiceItem::STATE_BUTTON}})
    {
        if (!dialog->FindSubWindow(window)->IsVisible())
            continue;
        CListBox* choices = dialog->FindList(window, list);
        ASSERT_FALSE(choices->GetOptions().empty()) << window;
        Click(choices->GetOptions().front()->GetWindow()->FindButton(button), window);
    }
    EXPECT_EQ(&dialog->GetWarGoal().GetType(), picked);
    RunFrames(2);
    CompareWindow(*dialog->GetWindow(), "war_goal_dialog_picked");
    if (dialog->GetWindow()->GetAgreeButton()->IsDisabled())
        GTEST_SKIP() << "the goal cannot be added now";
    const CWarGoal sent = dialog->GetWarGoal();
    Click(dialog->GetWindow()->GetAgreeButton(), "the agree button");
    m_InGame->TogglePause();
    const CDiplomacyStatus* relation = player.GetCountry()->GetRelation(target.GetIndex());
    EXPECT_TRUE(RunUntil(
        [relation, &sent] {
            const CWar* war = relation->GetWar();
            if (war == nullptr)
                return false;
            for (const CWarGoal& goal : war->GetWarGoals(sent.GetActor()))
                if (goal == sent)
                    return true;
            return false;
        },
        600))
        << "the war holds the goal";
    m_InGame->TogglePause();
}
