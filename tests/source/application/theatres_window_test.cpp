// The theatre screen in a real window on the tiny generated world, pressed
// with the mouse through SDL's queue: the top bar's button opens it on the
// player's theatre, its panel drawn as a golden picture; "build" posts
// orders that run as constructions for the headquarters; "goto_button"
// selects the headquarters, centres the map on it and closes the screen,
// the map drawn as a golden picture. Needs a display (the CTest entry runs
// it under Xvfb with Mesa's software renderer) and skips without one. With
// KORVANE_WRITE_GOLDEN set the golden pictures are written anew.

#include "application/orv_application.h"

#include "ai/ai_agent.h"
#include "ai/ai_strategy.h"
#include "application/in_game_idler.h"
#include "application/map_camera.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/province_template.h"
#include "screens/theatres/theatre_view.h"
#include "screens/top_bar.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/wanting_agent.h"
#include "support/pushed_mouse.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The fixture starts its test with the game paused and offers lookups that go through the in-game
// state anew at each call. It can also lend the headquarters an agent that wants units, so that
// the build button has something to order. The headquarters holds that agent only by raw pointer
// while the fixture owns it, which ties the two together until teardown.
class TheatresWindow : public TInGameWindowSuite<TheatresWindow>
{
public:
    static constexpr const char* USER_FOLDER = "theatres_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        // The pause call is a toggle, so calling it on a game that is already paused would set it
        // running.
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
    }
    void TearDown() override
    {
        // The former agent goes back before the lent one is destroyed, or the headquarters would
        // keep a dangling pointer. If no agent was lent, both pointers are null and nothing is put
        // back.
        if (m_Wanting != nullptr && m_Agent != nullptr)
            m_Wanting->SetAIAgent(m_Previous);
        m_Agent.reset();
    }

    void Click(const CGuiObject* element, const char* what) const
    {
        // A fatal assertion leaves only this helper, so after a missing element the calling test
        // records the failure and still goes on to its next line.
        ASSERT_NE(element, nullptr) << what;
        ClickAndMoveAway(element, what);
    }
    CTheatreView* View() const
    {
        // The result is null when the screen is missing or of another type. The test asserts on it
        // once, and the panel helpers then use it unchecked.
        return dynamic_cast<CTheatreView*>(m_InGame->GetCountryView(CInGameIdler::THEATRE_SCREEN));
    }
    CButton* PanelButton(const char* name) const
    {
        return dynamic_cast<CButton*>(View()->GetPanel()->FindButton(name));
    }
    CTheatre* PlayersTheatre() const
    {
        const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
        if (player == nullptr)
            return nullptr;
        // Theatres without a unit are passed over, which lets the test dereference the
        // headquarters without a check of its own.
        for (const std::unique_ptr<CTheatre>& theatre : player->GetAIStrategy().GetTheatres())
            if (theatre->GetUnit() != nullptr)
                return theatre.get();
        return nullptr;
    }
    // Two of the first buildable land type, unless this machine's AI gave
    // the headquarters wants of its own.
    void MakeHeadquartersWant(CUnit& headquarters)
    {
        const CAIAgent* agent = headquarters.GetAIAgent();
        if (agent != nullptr && agent->GetWantedSubUnits() != nullptr)
            return;
        const CCountry& player = *m_InGame->GetPlayerTag().GetCountry();
        // The list has one slot per unit type, addressed by the type's index. With five types and
        // the first match at index 3 it becomes 0, 0, 0, 2, 0; with no match it stays all zeros.
        std::vector<int> wanted(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsLand() && type->IsBuildable() && player.CountMaxUnitsStillBuildable(*type) > 0)
            {
                wanted[static_cast<std::size_t>(type->GetIndex())] = 2;
                break;
            }
        m_Agent = std::make_unique<CWantingAgent>(headquarters.GetOwner(), wanted);
        // The current agent must be read before the replacement is set, since teardown needs it.
        m_Previous = headquarters.GetAIAgent();
        m_Wanting = &headquarters;
        headquarters.SetAIAgent(m_Agent.get());
    }
    bool HasConstructionFor(const CUnit& headquarters) const
    {
        // Constructions that are not military yield null here and are skipped; the rest are
        // matched by the id of their target.
        for (const std::unique_ptr<CConstruction>& construction : m_InGame->GetPlayerTag().GetCountry()->GetConstructions())
            if (const CMilitaryConstruction* military = construction->GetMilitary();
                military != nullptr && military->GetTarget() == headquarters.GetId())
                return true;
        return false;
    }
    void ComparePanel(const std::string& name) const
    {
        const CWindow* panel = View()->GetPanel();
        ASSERT_NE(panel, nullptr);
        // The panel's position is relative to its window, so the two are added: a window at (10,
        // 20) with a panel at (5, 30) is compared from (15, 50).
        const SGuiPoint outer = View()->GetWindow()->GetLayoutPosition();
        const SGuiPoint inner = panel->GetLayoutPosition();
        CompareScreenPiece(KORVANE_THEATRES_GOLDEN_DIR, name,
                           {static_cast<std::int16_t>(outer.m_X + inner.m_X), static_cast<std::int16_t>(outer.m_Y + inner.m_Y)},
                           {676, 420});
    }

    std::unique_ptr<CWantingAgent> m_Agent;
    CAIAgent* m_Previous = nullptr;
    CUnit* m_Wanting = nullptr;
};
} // namespace

TEST_F(TheatresWindow, TheTheatreButtonOpensTheScreenWhoseBuildAndGotoWorkByMouse)
{
    CTheatre* theatre = PlayersTheatre();
    ASSERT_NE(theatre, nullptr) << "the start wars give the player a theatre";
    CUnit& headquarters = *theatre->GetUnit();
    // The wants are in place before the screen is opened and its build button is checked.
    MakeHeadquartersWant(headquarters);
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    CTheatreView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsOpen());
    RunFrames(1);
    Click(topBar->GetWindow()->FindButton("topbarbutton_theatre"), "the theatre button");
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->GetSelectedTheatre(), theatre->GetId());
    ComparePanel("theatres_panel");

    CButton* build = PanelButton(CTheatreView::BUILD_BUTTON);
    ASSERT_NE(build, nullptr);
    ASSERT_FALSE(build->IsDisabled());
    Click(build, "the build button");
    // The game has been paused since setup, so time has to run before the posted orders can become
    // constructions. The expectation that follows checks the outcome once the run ends.
    RunAtTopSpeedUntil([&] { return HasConstructionFor(headquarters); });
    EXPECT_TRUE(HasConstructionFor(headquarters)) << "the orders run as constructions under the headquarters";

    CMapCamera& camera = *m_InGame->GetCamera();
    // The camera is first moved off by 300 on both axes, so that the go-to button has a distance
    // to cover. The x kept for comparison is read after a frame has run.
    camera.JumpTo(camera.GetTargetX() + 300.0f, camera.GetTargetZ() + 300.0f);
    RunFrames(1);
    const float x = camera.GetTargetX();
    Click(PanelButton(CTheatreView::GOTO_BUTTON), "the go-to button");
    EXPECT_FALSE(m_InGame->IsCountryViewOpen());
    EXPECT_TRUE(headquarters.IsSelected());
    EXPECT_EQ(m_InGame->GetSelectionCount(), 1);
    ASSERT_NE(headquarters.GetLocation(), nullptr);
    EXPECT_NE(camera.GetTargetX(), x);
    EXPECT_EQ(camera.GetTargetX(), static_cast<float>(headquarters.GetLocation()->GetTemplate()->GetCentreX()));
    // The compared piece is centred on screen point (512, 384): 412 + 100 and 334 + 50.
    CompareScreenPiece(KORVANE_THEATRES_GOLDEN_DIR, "theatres_goto", {412, 334}, {200, 100});
    // The selection is cleared only after the picture, which is therefore taken with the
    // headquarters still selected.
    m_InGame->ClearSelection();
    RunFrames(1);
}
