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
#include "diplomacy/trade_action.h"
#include "diplomacy/trade_route.h"
#include "rules/goods_keys.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "institutions/faction.h"
#include "gui/button.h"
#include "gui/instant_text_box.h"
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
#include "screens/diplomacy/diplomatic_request_dialog.h"
#include "screens/diplomacy/trade_request_dialog.h"
#include "screens/diplomacy/war_goal_dialog.h"
#include "screens/top_bar.h"
#include "persistence/keywords.h"
#include "support/golden_frame.h"
#include "text/localised_text.h"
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

    // A country at peace with the player; when every one fights it, the
    // first that may make peace offers it and the player's machine accepts
    // with the answer its dialog posts.
    CCountryTag MakePeacePartner()
    {
        const CCountryTag player = m_InGame->GetPlayerTag();
        if (const CCountryTag proposer = FindProposer(); proposer.GetIndex() != 0)
            return proposer;
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
        {
            if (country == nullptr || !country->Exists() || country->GetTag() == player ||
                !CPeaceAction(country->GetTag(), player).IsValid())
                continue;
            CPeaceAction offer(country->GetTag(), player);
            offer.SetDate(CCurrentGameState::Get().GetDate());
            m_InGame->GetSession()->PostCommand(offer.MakeCommand());
            const CCountry* recipient = player.GetCountry();
            m_InGame->TogglePause();
            const bool arrived = RunUntil([&] { return recipient->FindOpenOffer(offer) != nullptr; }, 600);
            m_InGame->TogglePause();
            if (!arrived)
                return {};
            CPeaceAction answer(*static_cast<const CPeaceAction*>(recipient->FindOpenOffer(offer)));
            answer.SetAnswer(CDiplomaticAction::ACCEPT);
            m_InGame->GetSession()->PostCommand(answer.MakeCommand());
            const CDiplomacyStatus* relation = country->GetRelation(player.GetIndex());
            m_InGame->TogglePause();
            const bool peace = RunUntil([relation] { return !relation->HasWar(); }, 600);
            m_InGame->TogglePause();
            return peace ? country->GetTag() : CCountryTag();
        }
        return {};
    }

    // Clicks on the list's down arrow (its bar's bottom button) until the
    // pointer reaches the element in it; false when twenty do not bring it.
    static bool TurnListToReach(const CListBox& list, const CGuiObject* element)
    {
        const CScrollbar* bar = list.GetScrollbar();
        for (int click = 0; click < 20; ++click)
        {
            if (RestOn(element).m_X != 0)
                return true;
            if (bar == nullptr || bar->GetLeftButton() == nullptr)
                return false;
            const SGuiPoint at = RestOn(bar->GetLeftButton());
            if (at.m_X == 0)
                return false;
            PushClick(GetSdlWindow(), at);
            RunFrames(2);
        }
        return RestOn(element).m_X != 0;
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
    // A player outside every bloc is offered peace itself.
    const CInstantTextBox* description = dialog->GetWindow()->FindInstantTextBox("Description");
    ASSERT_NE(description, nullptr);
    if (!alliance && !player.GetCountry()->GetFaction().IsValid())
        EXPECT_EQ(description->GetShownText().find(player.GetCountry()->GetFaction().GetName()), std::string::npos)
            << description->GetShownText();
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

// A trade by mouse: the top bar opens the diplomacy screen, a click on a
// country at peace with the player selects it and one on its trade row
// opens the trade dialog (its golden picture); the metal slider dragged
// left offers the partner the player's metal, and "AgreeButton" sends the
// deal, which the partner holds until it answers; once accepted the route
// stands.
TEST_F(DiplomacyDialogWindow, ATradeIsDealtWithTheSlidersAndSentByMouse)
{
    const CCountryTag partner = MakePeacePartner();
    ASSERT_NE(partner.GetIndex(), 0) << "a country makes peace with the player";
    auto* view = dynamic_cast<CDiplomacyView*>(m_InGame->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
    ASSERT_NE(view, nullptr);
    if (view->IsOpen())
        m_InGame->ToggleCountryView(CInGameIdler::DIPLOMACY_SCREEN);
    RunFrames(2);
    Click(m_InGame->GetTopBar()->GetWindow()->FindButton("topbarbutton_diplo"), "the diplomacy button");
    ASSERT_TRUE(view->IsOpen());

    CDiplomacyCountryItem* row = nullptr;
    for (CStandardlistboxItem* option : view->GetCountryListBox()->GetOptions())
        if (auto* item = dynamic_cast<CDiplomacyCountryItem*>(option); item != nullptr && item->GetCountry() == partner)
            row = item;
    ASSERT_TRUE(row != nullptr && row->GetCheckBox() != nullptr) << "the list shows the partner";
    Click(row->GetCheckBox(), "the partner's row");
    ASSERT_EQ(view->GetSelectedCountry(), partner);
    CDiplomaticActionItem* tradeRow = nullptr;
    for (CStandardlistboxItem* option : view->GetActionList()->GetOptions())
        if (auto* item = dynamic_cast<CDiplomaticActionItem*>(option);
            item != nullptr && item->GetAction().GetActionType() == TOKEN_trade_action && item->GetAction().IsOffer())
            tradeRow = item;
    ASSERT_NE(tradeRow, nullptr) << "a trade may be offered";
    ASSERT_FALSE(tradeRow->GetButton()->IsDisabled()) << tradeRow->GetAction().CanDo();
    ASSERT_TRUE(TurnListToReach(*view->GetActionList(), tradeRow->GetButton())) << "the trade row comes into sight";
    Click(tradeRow->GetButton(), "the trade row");
    auto* dialog = dynamic_cast<CTradeDiplomacyDialog*>(m_InGame->GetUpdateables().back().m_Updateable);
    ASSERT_NE(dialog, nullptr);
    RunFrames(2);
    EXPECT_EQ(dialog->GetShownAmount(GOODS_METAL), 0) << "the sliders start at the centre";
    CompareWindow(*dialog->GetWindow(), "trade_dialog");

    CScrollbar* metal = dialog->GetWindow()->FindScrollbar("metal_slider");
    ASSERT_NE(metal, nullptr);
    ASSERT_TRUE(DragKnobRight(*metal, -20)) << "the pointer reaches the metal slider's knob";
    EXPECT_LT(dialog->GetShownAmount(GOODS_METAL), 0);
    EXPECT_GT(dialog->GetTrade().GetTrading(GOODS_METAL, m_InGame->GetPlayerTag()).GetRaw(), 0) << "the player ships metal";
    ASSERT_FALSE(dialog->GetWindow()->GetAgreeButton()->IsDisabled()) << dialog->GetTrade().CanDo();
    const CTradeRoute sent = dialog->GetTrade().GetRoute();
    const bool never = GetDiplomaticChanceText(dialog->GetRequest()) == GetLocalisedText("DIPCHANCE_IMPOSSIBLE");
    std::unique_ptr<CDiplomaticAction> offer = dialog->GetRequest().Clone();
    offer->SetDate(CCurrentGameState::Get().GetDate());
    Click(dialog->GetWindow()->GetAgreeButton(), "the agree button");

    // The partner holds the offer until it answers: a deal it would never
    // take is refused, another may stand.
    const CDiplomacyStatus* relation = m_InGame->GetPlayerTag().GetCountry()->GetRelation(partner.GetIndex());
    const CCountry* partnerCountry = partner.GetCountry();
    const auto standing = [relation, &sent] { return relation->FindTradeRoute(sent) != nullptr; };
    bool reached = false;
    const auto answered = [&] {
        const bool open = partnerCountry->FindOpenOffer(*offer) != nullptr;
        reached = reached || open;
        return standing() || (reached && !open);
    };
    RunAtTopSpeedUntil(answered);
    EXPECT_TRUE(reached) << "the offer reaches the partner";
    EXPECT_TRUE(answered()) << "the partner answers";
    if (never)
        EXPECT_FALSE(standing()) << "a deal the partner never takes";
}
