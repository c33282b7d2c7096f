// The strategic-warfare window and the lend-lease panel in a real window on
// the tiny generated world, pressed with the mouse through SDL's queue: the
// top bar's "swm_open" opens the war costs of the player's country, whose
// tab and duration buttons switch the charts (golden pictures); the
// production screen's lend-lease button opens the panel (golden picture),
// and a drag of a share posts one distribution, which runs. Needs a display
// (the CTest entry runs it under Xvfb) and skips without one; with
// KORVANE_WRITE_GOLDEN set the golden pictures are written anew.

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "country/country.h"
#include "country/distribute_lend_lease.h"
#include "gamestate/current_game_state.h"
#include "gamestate/strat_warfare_statistics.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/ledger/lend_lease_distribution.h"
#include "screens/ledger/strat_warfare_window.h"
#include "screens/production/economy_slider.h"
#include "screens/production/production_sliders.h"
#include "screens/production/production_view.h"
#include "screens/top_bar.h"
#include "support/in_game_window_suite.h"
#include "support/stepped_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class StratWarfareWindow : public TInGameWindowSuite<StratWarfareWindow>
{
public:
    static constexpr const char* USER_FOLDER = "strat_warfare_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (IsReady())
            PauseGame();
    }

    void CompareWindowPiece(const CWindow& window, const std::string& name, SGuiPoint offset, SGuiPoint size) const
    {
        const SGuiPoint corner = window.GetLayoutPosition();
        CompareScreenPiece(KORVANE_STRAT_WARFARE_GOLDEN_DIR, name,
                           {static_cast<std::int16_t>(corner.m_X + offset.m_X),
                            static_cast<std::int16_t>(corner.m_Y + offset.m_Y)},
                           size);
    }
};
} // namespace

TEST_F(StratWarfareWindow, TheWarCostsAndTheLendLeaseSharesAnswerTheMouse)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    auto* warfare = dynamic_cast<CStratWarfareWindow*>(topBar->GetStratWarfareWindow());
    ASSERT_NE(warfare, nullptr);
    const CStratWarfareSet* set =
        CCurrentGameState::Get().GetStratWarfareStatistics().FindSet(m_InGame->GetPlayerTag().GetIndex());
    ASSERT_TRUE(set != nullptr && !set->GetRecords().empty()) << "the player's country starts at war";
    RunFrames(1);
    ClickElement(topBar->GetWindow()->FindButton("swm_open"), "swm_open");
    ASSERT_TRUE(warfare->IsOpen());
    EXPECT_EQ(warfare->GetRows().size(), set->GetRecords().size());
    EXPECT_FALSE(warfare->GetSelectedEnemies().empty()) << "the ongoing wars are chosen";
    CWindow* window = warfare->GetWindow();
    ClickElement(window->FindButton("tab_land"), "tab_land");
    EXPECT_EQ(warfare->GetTab(), 2);
    CompareWindowPiece(*window, "swm_land_days", {0, 30}, {760, 200});
    ClickElement(window->FindButton("duration_3"), "duration_3");
    EXPECT_EQ(warfare->GetDuration(), 2);
    CompareWindowPiece(*window, "swm_land_years", {248, 60}, {500, 170});
    ClickElement(window->FindButton("close_button"), "close_button");
    EXPECT_FALSE(warfare->IsOpen());

    // The lend-lease button of the production screen opens the panel.
    CCountry* country = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(country, nullptr);
    for (std::size_t index = 1; country->GetLendLeaseGiven().size() < 2; ++index)
        if (CCountry* recipient = CCurrentGameState::Get().GetCountries().at(index); recipient != country)
            country->StartLendLease(*recipient);
    auto* production = dynamic_cast<CProductionView*>(m_InGame->GetCountryView(CInGameIdler::PRODUCTION_SCREEN));
    ASSERT_NE(production, nullptr);
    auto clock = std::make_unique<CSteppedClock>();
    CSteppedClock* stepped = clock.get();
    production->SetClock(std::move(clock));
    ClickElement(topBar->GetWindow()->FindButton("topbarbutton_prod"), "the production button");
    ASSERT_TRUE(production->IsOpen());
    const CEconomySlider* lendLease = nullptr;
    for (const auto& slider : production->GetSliders().GetSliders())
        if (dynamic_cast<CDistributeLendLease*>(&slider->GetSetting()) != nullptr)
            lendLease = slider.get();
    ASSERT_NE(lendLease, nullptr);
    ClickElement(lendLease->GetWindow()->FindButton(CEconomySlider::NEED_BUTTON), "the lend-lease button");
    CLendLeaseDistribution& panel = production->GetLendLease();
    ASSERT_TRUE(panel.IsVisible());
    ASSERT_EQ(panel.GetRows().size(), 2u);
    RunFrames(2);
    CompareWindowPiece(*panel.GetWindow(), "lend_lease_panel", {0, 0}, {420, 130});

    // A drag of the first share: the other takes up the rest, and the next
    // second's distribution runs.
    stepped->m_Seconds += 2.0;
    RunFrames(2);
    ASSERT_NE(panel.GetRows()[0]->GetSlider(), nullptr);
    ASSERT_TRUE(DragKnobRight(*panel.GetRows()[0]->GetSlider(), 40)) << "the pointer reaches the share";
    const std::int32_t first = panel.GetRows()[0]->GetSlider()->GetValueThousandths();
    EXPECT_EQ(first + panel.GetRows()[1]->GetSlider()->GetValueThousandths(), 100000);
    stepped->m_Seconds += 1.5;
    RunFrames(4);
    EXPECT_EQ(country->GetLendLeaseGiven()[0].m_Share.GetRaw(), first);
    EXPECT_EQ(country->GetLendLeaseGiven()[1].m_Share.GetRaw(), 100000 - first);
    ClickElement(production->GetWindow()->FindButton(CCountryView::CLOSE_BUTTON), "the close button");
    EXPECT_FALSE(panel.IsVisible());
}
