// The production screen's lend-lease panel on the tiny generated world,
// built from its interface on the recording device: the balancing of the
// sliders, the IC of each share, the rows following the lend-lease list,
// the pace of the posted distribution and the cancel that asks first.

#include "screens/ledger/lend_lease_distribution.h"

#include "application/in_game_idler.h"
#include "commands/distribution_commands.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "screens/production/economy_slider.h"
#include "screens/production/production_view.h"
#include "source/screens/screen_world_fixture.h"
#include "support/stepped_clock.h"
#include "worldgen/gui_writer.h"
#include "worldgen/production_writer.h"
#include "worldgen/strat_warfare_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
TEST(LendLeaseBalance, TheFreeSlidersTakeUpWhatTheSumLacksOrExceeds)
{
    using lend_lease::SSlider;
    // A slider is a percentage and whether it is held; the result is in thousandths of a per cent,
    // empty when nothing moves. 60 and 39.993 lack 0.007, which rounds to a step of 0.01 and gives
    // 40.003, while a lack of 0.004 rounds to nothing. Three sliders of 40 exceed 100 by 20, so
    // the two free ones give up 10 each.
    const struct
    {
        const char* m_Case;
        std::vector<SSlider> m_Sliders;
        std::vector<std::int32_t> m_Expected;
    } cases[] = {
        {"one dragged to 70", {{70.0, true}, {50.0, false}}, {70000, 30000}},
        {"a small remainder moves a whole hundredth", {{60.0, true}, {39.993, false}}, {60000, 40003}},
        {"a tiny remainder moves nothing", {{60.0, true}, {39.996, false}}, {}},
        {"every slider held", {{70.0, true}, {50.0, true}}, {}},
        {"shared by the free ones", {{40.0, true}, {40.0, false}, {40.0, false}}, {40000, 30000, 30000}},
        // Spread evenly, the second free slider would fall to -15: it stops
        // at 0 and the first takes the rest.
        {"no free slider below 0", {{90.0, true}, {40.0, false}, {0.0, false}}, {90000, 10000, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lend_lease::Balance(c.m_Sliders), c.m_Expected) << c.m_Case;
    // Values outside 0 to 100 per cent are clamped to the nearer end.
    EXPECT_EQ(lend_lease::ToPercentThousandths(-3.0), 0);
    EXPECT_EQ(lend_lease::ToPercentThousandths(120.0), 100000);
}

TEST(LendLeaseBalance, ARowsICIsItsShareOfTheLendLeaseOutput)
{
    // 40 per cent of 25 IC is 10 IC, all in thousandths. In the third check 33.3333 per cent is
    // cut to a fraction of 0.333 before it is multiplied, so 10000 gives 3330 and not 3333.
    EXPECT_EQ(lend_lease::GetRowIC(40.0, 25000), 10000);
    EXPECT_EQ(ThousandthsToString(static_cast<std::int32_t>(lend_lease::GetRowIC(40.0, 25000)), 3), "10.000");
    EXPECT_EQ(lend_lease::GetRowIC(33.3333, 10000), 3330) << "the share counts in thousandths";
    EXPECT_EQ(lend_lease::GetRowIC(50.0, 0), 0);
}

// Country 1 gives lend-lease to countries 2 and 3, played by the human on this machine. A quarter
// of its 100 IC goes to lend-lease, so the rows have 25 IC to share. Time moves only through the
// stepped clock.
class LendLeaseTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        return {DIALOG_GUI_PATH, PRODUCTION_GUI_PATH, STRAT_WARFARE_GUI_PATH};
    }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(Giver().GetTag());
        Giver().SetTotalIC(100);
        Giver().GetProductionSlider(0).SetShare(CFixedPoint64::FromRaw(CFixedPoint64::ONE / 4));
        Giver().StartLendLease(Country(2));
        Giver().StartLendLease(Country(3));
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
        m_View = std::make_unique<CProductionView>(*m_Shell);
        auto clock = std::make_unique<CSteppedClock>();
        // The view takes ownership of the clock on the next line. This pointer is kept so that
        // Frame can move the time, and it is valid only while the view lives.
        m_Clock = clock.get();
        m_View->SetClock(std::move(clock));
        m_View->Show();
        m_View->OpenLendLeaseWindow();
    }
    void TearDown() override
    {
        // The view was built on a reference to the shell, so it goes first. The shell in turn
        // holds the session and the interface of the base fixture, and must be gone before the
        // base cleans up.
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    static CCountry& Country(std::size_t index) { return *State().GetCountries().at(index); }
    static CCountry& Giver() { return Country(1); }
    CLendLeaseDistribution& Panel() const { return m_View->GetLendLease(); }
    CScrollbar& SliderOf(std::size_t row) const { return *Panel().GetRows().at(row)->GetSlider(); }
    std::string ICOf(std::size_t row) const
    {
        return Panel().GetRows().at(row)->GetWindow()->FindInstantTextBox("actual_IC")->GetShownText();
    }
    template <class T>
    std::vector<const T*> Posted() const
    {
        return WaitingCommands<T>(m_Commands);
    }
    // A frame of the screen a tenth of a second after the last.
    void Frame()
    {
        m_Clock->m_Seconds += 0.1;
        m_View->Update();
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CProductionView> m_View;
    CSteppedClock* m_Clock = nullptr;
    mutable CCommandList m_Commands;
};
} // namespace

TEST_P(LendLeaseTest, TheRowsFollowTheLendLeaseListAndALockedSliderStaysLocked)
{
    ASSERT_TRUE(Panel().IsVisible());
    ASSERT_EQ(Panel().GetRows().size(), 2u);
    EXPECT_EQ(Panel().GetRows()[0]->GetRecipient().GetIndex(), 2);
    EXPECT_EQ(Panel().GetRows()[1]->GetRecipient().GetIndex(), 3);
    // The sliders add up to 100 per cent only once a frame has balanced them.
    Frame();
    EXPECT_EQ(SliderOf(0).GetValueThousandths() + SliderOf(1).GetValueThousandths(), 100000)
        << "the first frame spreads the rest";
    // 40 and 60 already add up to 100, so the frame has nothing to balance and both values stand.
    // The rows then show 25 * 0.4 = 10 and 25 * 0.6 = 15 IC.
    SliderOf(0).SetValue(40000, false, true);
    SliderOf(1).SetValue(60000, false, true);
    Frame();
    EXPECT_EQ(ICOf(0), "10.000") << "40 per cent of a quarter of 100 IC";
    EXPECT_EQ(ICOf(1), "15.000");

    // The lock must follow the recipient and not the row. Country 3 is locked in row 1, keeps its
    // lock when the list is refilled for country 4, and takes it along to row 0 once country 2
    // drops out.
    SliderOf(1).LockSlider();
    Giver().StartLendLease(Country(4));
    Frame();
    ASSERT_EQ(Panel().GetRows().size(), 3u) << "lend-lease begun elsewhere refills the list";
    EXPECT_TRUE(CEconomySlider::IsBarLocked(&SliderOf(1)));
    EXPECT_FALSE(CEconomySlider::IsBarLocked(&SliderOf(0)));
    Giver().RemoveLendLeaseTo(2);
    Frame();
    ASSERT_EQ(Panel().GetRows().size(), 2u) << "and so does one ended elsewhere";
    EXPECT_EQ(Panel().GetRows()[0]->GetRecipient().GetIndex(), 3);
    EXPECT_TRUE(CEconomySlider::IsBarLocked(&SliderOf(0)));
    m_View->Hide();
    EXPECT_FALSE(Panel().IsVisible()) << "the panel closes with the screen";
}

TEST_P(LendLeaseTest, DraggingBalancesTheOthersAndPostsAtMostOnceASecond)
{
    Frame();
    // The player holds the knob for ten seconds and moves it every frame.
    SliderOf(0).GetSlider()->SetState(CButton::STATE_HELD);
    for (int frame = 0; frame < 100; ++frame)
    {
        // Runs from 20000 to 69500 in steps of 500, so the other slider has to come down from
        // 80000 to 30500.
        const std::int32_t dragged = 20000 + frame * 500;
        SliderOf(0).SetValue(dragged, true, true);
        Frame();
        EXPECT_EQ(SliderOf(0).GetValueThousandths(), dragged) << frame;
        EXPECT_EQ(SliderOf(1).GetValueThousandths(), 100000 - dragged) << frame;
    }
    const std::vector<const CChangeLendLeaseDistributionCommand*> posted =
        Posted<CChangeLendLeaseDistributionCommand>();
    // 100 frames of 0.1 seconds make ten seconds. 0.1 has no exact binary form, so the summed time
    // can fall just short of a full second, and nine posts are accepted as well as ten.
    EXPECT_LE(posted.size(), 10u);
    EXPECT_GE(posted.size(), 9u);
    ASSERT_FALSE(posted.empty());
    const CChangeLendLeaseDistributionCommand& last = *posted.back();
    ASSERT_EQ(last.GetRecipients().size(), 2u);
    EXPECT_EQ(last.GetCountry().GetIndex(), 1);
    // The post leaves before the frame's balancing: the newest drag is in
    // it, the other share follows in the next one. The shares are weights.
    EXPECT_NEAR(last.GetWeights()[0].GetRaw() + last.GetWeights()[1].GetRaw(), 100000, 500);

    // The posted command is const, so a copy is executed. The giver's stored share must then equal
    // the weight that was sent.
    auto copy = std::make_unique<CChangeLendLeaseDistributionCommand>(last);
    ASSERT_TRUE(copy->IsValid());
    copy->Execute();
    EXPECT_EQ(Giver().GetLendLeaseGiven()[0].m_Share.GetRaw(), last.GetWeights()[0].GetRaw());
}

TEST_P(LendLeaseTest, TheCancelAsksAndOnlyAYesEndsTheLendLease)
{
    auto* cancel = dynamic_cast<CButton*>(Panel().GetRows()[1]->GetWindow()->FindButton("cancel"));
    ASSERT_NE(cancel, nullptr);
    ClickButton(*cancel);
    ASSERT_FALSE(m_Shell->GetUpdateables().empty());
    // The prompt is the updateable the shell took on last. Row 1 is the one for country 3, so the
    // prompt must name that country.
    auto* declined = dynamic_cast<CCancelLLPrompt*>(m_Shell->GetUpdateables().back().m_Updateable);
    ASSERT_NE(declined, nullptr);
    EXPECT_EQ(declined->GetRecipient().GetIndex(), 3);
    declined->Decline();
    EXPECT_TRUE(Posted<CRemoveLendLeaseCommand>().empty());

    // The answered prompt is not used again; a second click opens another, which is fetched anew
    // from the shell.
    ClickButton(*cancel);
    auto* agreed = dynamic_cast<CCancelLLPrompt*>(m_Shell->GetUpdateables().back().m_Updateable);
    ASSERT_NE(agreed, nullptr);
    agreed->Agree();
    const std::vector<const CRemoveLendLeaseCommand*> removals = Posted<CRemoveLendLeaseCommand>();
    // Exactly one removal in total: the declined prompt has left nothing behind.
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0]->GetGiver().GetIndex(), 1);
    EXPECT_EQ(removals[0]->GetRecipient().GetIndex(), 3);
}
// The panel's tests run on the tiny world. The balance tests above are plain TESTs and need no
// world at all.
INSTANTIATE_TEST_SUITE_P(Worlds, LendLeaseTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
