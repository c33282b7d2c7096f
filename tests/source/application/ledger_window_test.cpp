// The statistics ledger in a real window on the tiny generated world, worked
// with the mouse through SDL's queue: the top bar's button opens it on page
// 0 and pauses the game; a header click sorts the table (a golden picture of
// the sorted table); next and previous wrap; the tabs jump to their pages;
// closing on page 1 and opening again shows page 1 with its sort; a wheel
// notch over the table and a refresh leave the map's camera where it was;
// the military pages show the forces, a commander's row selects his unit.
// Needs a display (the CTest entry runs it under Xvfb with Mesa's software
// renderer) and skips without one. With KORVANE_WRITE_GOLDEN set the picture
// is written anew.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/ledger_table_model.h"
#include "gui/window.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "screens/ledger/ledger_pie_chart.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "application/map_camera.h"
#include "screens/ledger/graphical_table_ledger.h"
#include "screens/ledger/statistics_ledger.h"
#include "screens/top_bar.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <string>

namespace
{
constexpr SGuiPoint GOLDEN_SIZE{600, 150};

class LedgerWindow : public TInGameWindowSuite<LedgerWindow>
{
public:
    static constexpr const char* USER_FOLDER = "ledger_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        if (m_InGame->IsPaused())
            m_InGame->TogglePause();
        for (int page = 0; page < CStatisticsLedger::PAGE_COUNT; ++page)
            CCurrentGameState::Get().SetLedgerSlot(page, "", false);
    }
    void TearDown() override
    {
        if (m_InGame != nullptr && m_InGame->GetStatisticsLedger() != nullptr)
        {
            m_InGame->CloseStatisticsLedger();
            RunFrames(1);
        }
        TInGameWindowSuite::TearDown();
    }

    CStatisticsLedger* Ledger() const { return m_InGame->GetStatisticsLedger(); }

    void OpenByButton()
    {
        CTopBar* topBar = m_InGame->GetTopBar();
        ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
        const CGuiObject* button = topBar->GetWindow()->FindButton("topbarbutton_statistics");
        ASSERT_NE(button, nullptr);
        ClickAndMoveAway(button, "the statistics button");
        ASSERT_NE(Ledger(), nullptr) << "the button opens the ledger";
    }

    void Press(const char* name)
    {
        const CGuiObject* button = Ledger()->GetWindow()->FindButton(name);
        ASSERT_NE(button, nullptr) << name;
        ClickAndMoveAway(button, name);
    }

    // The middle of the table's header of the column.
    SGuiPoint HeaderPoint(int column) const
    {
        const SLedgerRect header = Ledger()->GetTable()->GetHeaderHitRects().at(static_cast<std::size_t>(column));
        return {static_cast<std::int16_t>((header.m_Left + header.m_Right) / 2),
                static_cast<std::int16_t>((header.m_Top + header.m_Bottom) / 2)};
    }

    void ClickAt(SGuiPoint at)
    {
        PushClick(GetSdlWindow(), at);
        RunFrames(2);
    }

    // The table's top left corner, where the goldens of its pages begin.
    SGuiPoint TableCorner() const
    {
        const SLedgerRect first = Ledger()->GetTable()->GetHeaderHitRects().front();
        return {static_cast<std::int16_t>(std::max(first.m_Left, 0)), static_cast<std::int16_t>(first.m_Top)};
    }

    void PressTimes(const char* name, int times)
    {
        for (int press = 0; press < times; ++press)
            Press(name);
    }

    // A cell text of the commander who leads a unit on the map.
    const CGuiTextBox* CommanderCell(const CUnit*& unit) const
    {
        for (const CGuiTextBox* text : Ledger()->GetTable()->GetCellTexts())
            for (const std::unique_ptr<CUnit>& candidate : m_InGame->GetPlayerTag().GetCountry()->GetUnits().GetUnits())
                if (candidate->GetLocation() != nullptr && candidate->GetLeader().IsValid() &&
                    text->GetShownText() == candidate->GetLeader().GetName())
                {
                    unit = candidate.get();
                    return text;
                }
        return nullptr;
    }
};

// The ledger's pages on the default world, whose player has partners,
// provinces with buildings, a flow of goods and ministers.
class LedgerPagesWindow : public LedgerWindow
{
public:
    static constexpr const char* USER_FOLDER = "ledger_pages_window_user";

    static void SetUpTestSuite()
    {
        s_World = std::make_unique<CTinyWorldApplication>(USER_FOLDER, SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                          StraightIntoTheGame(), std::filesystem::path(), false,
                                                          EWorldSize::DEFAULT);
        s_App = s_World->Get();
        s_Problem = s_World->GetProblem();
        s_SkipReason = s_World->GetSkipReason();
    }
};
} // namespace

TEST_F(LedgerWindow, TheButtonOpensTheLedgerWhosePagesAndSortsFollowTheMouse)
{
    CMapCamera* camera = m_InGame->GetCamera();
    ASSERT_NE(camera, nullptr);
    const float height = camera->GetTargetHeight();
    OpenByButton();
    EXPECT_EQ(Ledger()->GetPage(), 0);
    EXPECT_TRUE(m_InGame->IsPaused()) << "a single-player game pauses";
    ASSERT_NE(Ledger()->GetTableData(), nullptr);
    EXPECT_FALSE(Ledger()->GetTableData()->GetView().empty());

    // The first header sorts by country, so its click turns the order round.
    ClickAt(HeaderPoint(0));
    EXPECT_FALSE(Ledger()->GetTableData()->IsAscending());
    EXPECT_FALSE(CCurrentGameState::Get().GetLedgerSlotFlag(0));
    EXPECT_FALSE(CCurrentGameState::Get().GetLedgerSlotName(0).empty());
    const SLedgerRect first = Ledger()->GetTable()->GetHeaderHitRects().front();
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_nations_sorted",
                       {static_cast<std::int16_t>(first.m_Left), static_cast<std::int16_t>(first.m_Top)}, {560, 160});

    Press("previous_button");
    EXPECT_EQ(Ledger()->GetPage(), 25);
    Press("next_button");
    EXPECT_EQ(Ledger()->GetPage(), 0);
    const struct
    {
        const char* m_Tab;
        int m_Page;
    } tabs[] = {{"ledger_economy", 6}, {"ledger_misc", 12}, {"ledger_military", 13}, {"ledger_overview", 0}};
    for (const auto& tab : tabs)
    {
        Press(tab.m_Tab);
        EXPECT_EQ(Ledger()->GetPage(), tab.m_Page) << tab.m_Tab;
    }
    EXPECT_FALSE(Ledger()->GetTableData()->IsAscending()) << "page 0 keeps its sort";

    // Page 1 sorted by its second column, closed and opened again.
    Press("next_button");
    ASSERT_EQ(Ledger()->GetPage(), 1);
    ClickAt(HeaderPoint(1));
    const std::string sortedBy = Ledger()->GetTableData()->GetSortColumnName();
    Press("close_button");
    RunFrames(1);
    EXPECT_EQ(Ledger(), nullptr) << "the ledger goes at the end of the frame";
    EXPECT_FALSE(m_InGame->IsPaused()) << "closing resumes the game it paused";
    OpenByButton();
    EXPECT_EQ(Ledger()->GetPage(), 1);
    EXPECT_EQ(Ledger()->GetTableData()->GetSortColumnName(), sortedBy);

    // A notch over the table leaves the map's camera where it was.
    const SLedgerRect header = Ledger()->GetTable()->GetHeaderHitRects().front();
    const SGuiPoint overTable{static_cast<std::int16_t>(header.m_Left + 40),
                              static_cast<std::int16_t>(header.m_Bottom + 60)};
    PushMotion(GetSdlWindow(), overTable);
    PushWheel(GetSdlWindow(), -1, overTable);
    RunFrames(2);
    m_InGame->RefreshLedger();
    RunFrames(1);
    EXPECT_EQ(Ledger()->GetPage(), 1);
    EXPECT_EQ(camera->GetTargetHeight(), height) << "the wheel over the ledger leaves the map alone";
}

// The military tab opens the brigades; the statistics, the commanders and
// the pies follow with the next button. A click on a commander's row selects
// the unit and closes the ledger.
TEST_F(LedgerWindow, TheMilitaryPagesListTheForcesAndACommanderClickSelectsHisUnit)
{
    // The world's leaders start in reserve: one takes a division.
    CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CLeader* general = nullptr;
    for (CLeader* leader : player->GetLeaders())
        if (general == nullptr && leader != nullptr && leader->GetType() == CLeader::TYPE_LAND)
            general = leader;
    CUnit* division = nullptr;
    for (const std::unique_ptr<CUnit>& unit : player->GetUnits().GetUnits())
        if (division == nullptr && unit->GetLevel() == LEVEL_DIVISION && unit->GetLocation() != nullptr)
            division = unit.get();
    ASSERT_TRUE(general != nullptr && division != nullptr);
    division->SetLeader(*general);
    OpenByButton();
    Press("ledger_military");
    ASSERT_EQ(Ledger()->GetPage(), 13);
    EXPECT_FALSE(Ledger()->GetTableData()->GetView().empty());
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_brigades", TableCorner(), {400, 100});
    PressTimes("next_button", 3);
    ASSERT_EQ(Ledger()->GetPage(), 16);
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_brigade_stats", TableCorner(), {500, 100});
    PressTimes("next_button", 3);
    ASSERT_EQ(Ledger()->GetPage(), 19);
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_land_commanders", TableCorner(), {500, 100});

    const CUnit* unit = nullptr;
    const CGuiTextBox* cell = CommanderCell(unit);
    ASSERT_NE(cell, nullptr) << "a commander of the player leads a unit on the map";
    const SGuiPoint position = cell->GetLayoutPosition();
    ClickAt({static_cast<std::int16_t>(position.m_X + 10), static_cast<std::int16_t>(position.m_Y + 8)});
    RunFrames(1);
    EXPECT_EQ(Ledger(), nullptr) << "the click closes the ledger";
    EXPECT_EQ(m_InGame->GetSelectedUnits(), std::vector<CUnit*>{const_cast<CUnit*>(unit)});

    OpenByButton();
    ASSERT_EQ(Ledger()->GetPage(), 19);
    PressTimes("next_button", 3);
    ASSERT_EQ(Ledger()->GetPage(), 22);
    ASSERT_NE(Ledger()->GetPieCharts()[0], nullptr);
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_all_forces_pies", {40, 190}, {450, 240});
    Press("next_button");
    ASSERT_EQ(Ledger()->GetPage(), 23);
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_land_forces_pies", {40, 190}, {450, 240});
}

// Pages 2, 6, 8, 9 and 12 reached by the buttons and tabs show the player's
// game; a click on a building icon of page 7 sorts by that building.
TEST_F(LedgerPagesWindow, ThePagesShowThePlayersGameAndABuildingIconSorts)
{
    PauseGame();
    OpenByButton();
    Press("next_button");
    Press("next_button");
    ASSERT_EQ(Ledger()->GetPage(), 2);
    EXPECT_GE(Ledger()->GetTableData()->GetView().size(), 2u) << "the player and its partners";
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_armies", TableCorner(), GOLDEN_SIZE);

    Press("ledger_economy");
    ASSERT_EQ(Ledger()->GetPage(), 6);
    EXPECT_FALSE(Ledger()->GetTableData()->GetView().empty());
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_territory", TableCorner(), GOLDEN_SIZE);

    Press("next_button");
    ASSERT_EQ(Ledger()->GetPage(), 7);
    const std::string icon = Ledger()->GetTableData()->GetColumns().at(2).m_IconName;
    ClickAt(HeaderPoint(2));
    EXPECT_EQ(Ledger()->GetTableData()->GetSortColumnName(), icon);
    EXPECT_EQ(CCurrentGameState::Get().GetLedgerSlotName(7), icon) << "the page keeps its sort by the icon";

    Press("next_button");
    ASSERT_EQ(Ledger()->GetPage(), 8);
    EXPECT_EQ(Ledger()->GetTableData()->GetView().size(), 16u);
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_flow", TableCorner(), GOLDEN_SIZE);

    Press("next_button");
    ASSERT_EQ(Ledger()->GetPage(), 9);
    EXPECT_FALSE(Ledger()->GetTableData()->GetView().empty());
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_resources", TableCorner(), GOLDEN_SIZE);

    Press("ledger_misc");
    ASSERT_EQ(Ledger()->GetPage(), 12);
    EXPECT_FALSE(Ledger()->GetTableData()->GetView().empty());
    CompareScreenPiece(KORVANE_LEDGER_GOLDEN_DIR, "ledger_politicians", TableCorner(), GOLDEN_SIZE);
}
