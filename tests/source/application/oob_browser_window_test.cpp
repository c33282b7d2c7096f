// The order-of-battle browser in a real window on the tiny generated world,
// worked with the mouse through SDL's queue: an army of two corps selected,
// the single-unit panel's "oob_button" opens the browser beside it (its
// golden picture); the army and its corps opened by their rows' buttons; a
// division dragged from one corps onto the other by a press on its handle,
// motion and a release over the other corps' row: once the attach has run
// it stands under that corps (the second golden picture). Needs a display
// (the CTest entry runs it under Xvfb with Mesa's software renderer) and
// skips without one. With KORVANE_WRITE_GOLDEN set the pictures are written
// anew.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/selected_unit_panels.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "persistence/keywords.h"
#include "screens/oob/oob_browser.h"
#include "screens/oob/oob_unit_entry.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class OrderOfBattleWindow : public TInGameWindowSuite<OrderOfBattleWindow>
{
public:
    static constexpr const char* USER_FOLDER = "oob_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
        m_Player = m_InGame->GetPlayerTag().GetCountry();
        ASSERT_NE(m_Player, nullptr);
    }

    // A land unit of the player's at its acting capital, named for the
    // picture, of one brigade of the first land type.
    CUnit& MakeUnit(int level, const std::string& name, CUnit* parent)
    {
        const CSubUnitDefinition* type = nullptr;
        for (const CSubUnitDefinition* candidate : CSubUnitDataBase::GetInstance().GetTypes())
            if (type == nullptr && candidate->IsValid() && candidate->IsLand())
                type = candidate;
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->RegisterId(CUnit::TakeNewId());
        made->SetOwner(m_Player->GetTag());
        CUnit& unit = m_Player->AddUnit(std::move(made));
        if (type != nullptr)
        {
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            brigade->RegisterId(CUnit::TakeNewId());
            brigade->SetDefinition(*type);
            brigade->SetStrength(type->GetStatistic(STAT_MAX_STRENGTH));
            unit.AddSubUnit(std::move(brigade));
        }
        unit.RecalculateStats(true);
        unit.SetLocation(m_Player->GetActingCapitalLocation());
        unit.SetName(name);
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    }

    void Click(const CGuiObject* element, const char* what) const
    {
        const SGuiPoint at = RestOn(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(GetSdlWindow(), at);
        RunFrames(3);
    }

    COOBUnitEntry* RowOf(const CUnit& unit) const
    {
        COOBBrowser& browser = *m_InGame->GetOrderOfBattleBrowser();
        CListBox& list = *browser.GetList(COOBBrowser::MAIN_PANE);
        return browser.GetRow(list, browser.FindRowIndex(unit, list));
    }

    void CompareBrowser(const std::string& name) const
    {
        m_InGame->DrawFrame();
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(pixels, width, height));
        const CWindow& window = *m_InGame->GetOrderOfBattleBrowser()->GetMainWindow();
        const SGuiPoint corner = window.GetLayoutPosition();
        const SGuiPoint size = window.GetSize();
        ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + size.m_X <= width &&
                    corner.m_Y + size.m_Y <= height)
            << corner.m_X << " " << corner.m_Y;
        golden_frame::CompareWithGolden(KORVANE_OOB_GOLDEN_DIR, name,
                                        golden_frame::Crop(pixels, width, corner.m_X, corner.m_Y, size.m_X, size.m_Y),
                                        size.m_X, size.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    CCountry* m_Player = nullptr;
};
} // namespace

TEST_F(OrderOfBattleWindow, TheBrowserOpensBesideThePanelAndADragReorganisesTheForces)
{
    CUnit& army = MakeUnit(LEVEL_ARMY, "Test Army", nullptr);
    CUnit& first = MakeUnit(LEVEL_CORPS, "First Corps", &army);
    CUnit& second = MakeUnit(LEVEL_CORPS, "Second Corps", &army);
    CUnit& division = MakeUnit(LEVEL_DIVISION, "Moving Division", &first);
    MakeUnit(LEVEL_DIVISION, "Staying Division", &second);
    m_InGame->ClearSelection();
    m_InGame->AddToSelection(army);
    RunFrames(3);
    COOBBrowser* browser = m_InGame->GetOrderOfBattleBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_FALSE(browser->IsOpen());
    CSingleUnitPanel& panel = m_InGame->GetSelectedUnitPanels()->GetSingleUnitPanel();
    ASSERT_TRUE(panel.IsShown());
    Click(panel.GetWindow()->FindButton("oob_button"), "the order-of-battle button");
    ASSERT_TRUE(browser->IsOpen());
    EXPECT_EQ(panel.GetWindow()->GetLayoutPosition().m_X, browser->GetLeft() + browser->GetWidth())
        << "the panel stands beside the browser";
    ASSERT_NE(RowOf(army), nullptr) << "the selected army is in view";
    CompareBrowser("oob_browser_open");

    // The army and both corps opened by their rows' buttons, then the view
    // brought to the army by the focus button.
    Click(RowOf(army)->GetExpandButton(), "the army's expand button");
    Click(browser->GetMainWindow()->FindButton("focus_button"), "the focus button");
    for (const CUnit* corps : {&first, &second})
    {
        ASSERT_NE(RowOf(*corps), nullptr);
        Click(RowOf(*corps)->GetExpandButton(), "a corps' expand button");
    }
    Click(browser->GetMainWindow()->FindButton("focus_button"), "the focus button");
    ASSERT_NE(RowOf(division), nullptr);

    // Pressed on the division's handle, moved over the second corps' row and
    // released there.
    const SGuiPoint from = RestOn(RowOf(division)->GetDragButton());
    ASSERT_NE(from.m_X, 0) << "the pointer reaches the division's handle";
    PushButton(GetSdlWindow(), SDL_MOUSEBUTTONDOWN, from);
    RunFrames(2);
    ASSERT_EQ(browser->GetDragState(), COOBBrowser::DRAG_PRESSED);
    const SGuiPoint target = RowOf(second)->GetDragButton()->GetPosition();
    const SGuiPoint over{static_cast<std::int16_t>(target.m_X + 40), static_cast<std::int16_t>(target.m_Y + 10)};
    PushMotion(GetSdlWindow(), {static_cast<std::int16_t>(from.m_X + 10), static_cast<std::int16_t>(from.m_Y - 10)});
    RunFrames(2);
    EXPECT_EQ(browser->GetDragState(), COOBBrowser::DRAG_DRAGGING);
    EXPECT_TRUE(browser->GetUnitGhost()->IsVisible());
    PushMotion(GetSdlWindow(), over);
    RunFrames(2);
    PushButton(GetSdlWindow(), SDL_MOUSEBUTTONUP, over);
    RunFrames(2);
    EXPECT_EQ(browser->GetDragState(), COOBBrowser::DRAG_IDLE);
    EXPECT_FALSE(browser->GetUnitGhost()->IsVisible());

    m_InGame->TogglePause();
    for (int frame = 0; frame < 600 && division.GetParent() != &second; ++frame)
        RunFrames(1);
    m_InGame->TogglePause();
    ASSERT_EQ(division.GetParent(), &second) << "the attach ran";
    RunFrames(2);
    CListBox& list = *browser->GetList(COOBBrowser::MAIN_PANE);
    const int corps = browser->FindRowIndex(second, list);
    const int moved = browser->FindRowIndex(division, list);
    ASSERT_GE(corps, 0);
    ASSERT_GT(moved, corps);
    EXPECT_EQ(browser->GetRow(list, moved)->GetDepth(), browser->GetRow(list, corps)->GetDepth() + 1);
    PushMotion(GetSdlWindow(), {SCREEN_WIDTH - 10, SCREEN_HEIGHT / 2});
    RunFrames(2);
    CompareBrowser("oob_browser_dropped");

    Click(panel.GetWindow()->FindButton("oob_button"), "the order-of-battle button");
    EXPECT_FALSE(browser->IsOpen());
}
