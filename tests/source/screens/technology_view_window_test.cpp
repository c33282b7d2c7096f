// The technology screen in a real window on the tiny generated world,
// pressed with the mouse through SDL's queue: the top bar's button opens
// it, drawn as a golden picture of its tree; a folder's tab shows that
// folder's tree; a click on an entry opens its details, a golden picture
// too; a double click queues its research once the command ran; and a
// dragged leadership slider posts its division, which the country takes.
// Needs a display (the CTest entry runs it under Xvfb with Mesa's software
// renderer) and skips without one. With KORVANE_WRITE_GOLDEN set the golden
// pictures are written anew.

#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "screens/production/economy_slider.h"
#include "screens/technology/leadership_sliders.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_view.h"
#include "screens/top_bar.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

namespace
{
class TechnologyWindow : public TInGameWindowSuite<TechnologyWindow>
{
public:
    static constexpr const char* USER_FOLDER = "technology_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
    }

    CTechnologyView* View() const
    {
        return dynamic_cast<CTechnologyView*>(m_InGame->GetCountryView(CInGameIdler::TECHNOLOGY_SCREEN));
    }
    void Click(const CGuiObject* element, const char* what) const
    {
        ASSERT_NE(element, nullptr) << what;
        ClickAndMoveAway(element, what);
    }
    // The second click of the pair is the double click.
    static void DoubleClick(const CGuiObject* element, const char* what)
    {
        const SGuiPoint at = RestOn(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(GetSdlWindow(), at);
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = SDL_GetWindowID(GetSdlWindow());
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.clicks = 2;
        down.button.x = at.m_X;
        down.button.y = at.m_Y;
        ASSERT_EQ(SDL_PushEvent(&down), 1);
        PushButton(GetSdlWindow(), SDL_MOUSEBUTTONUP, at);
        RunFrames(2);
        PushMotion(GetSdlWindow(), {10, SCREEN_HEIGHT / 2});
        RunFrames(2);
    }
    // The game runs until the condition holds or 300 frames went by.
    void RunUntil(const std::function<bool()>& done) const
    {
        m_InGame->TogglePause();
        for (int frame = 0; frame < 300 && !done(); ++frame)
            RunFrames(1);
        m_InGame->TogglePause();
    }
    void ComparePanel(const char* panel, const std::string& name) const
    {
        const CWindow* window = View()->FindPanel(panel);
        ASSERT_NE(window, nullptr) << panel;
        CompareScreenPiece(KORVANE_TECHNOLOGY_GOLDEN_DIR, name, View()->GetPanelOrigin(panel), window->GetSize());
    }
    // The entry's shown background, which takes the mouse.
    static const CGuiObject* Face(const CTechTreeEntry& entry)
    {
        return entry.GetWindow() != nullptr ? entry.GetWindow()->FindButton(entry.GetShownBackground()) : nullptr;
    }
};
} // namespace

TEST_F(TechnologyWindow, TheTechnologyButtonOpensTheScreenWhoseTreesQueueAndSlidersAnswerTheMouse)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    CTechnologyView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsOpen());
    RunFrames(1);
    Click(topBar->GetWindow()->FindButton("topbarbutton_tech"), "the technology button");
    ASSERT_TRUE(view->IsOpen());
    EXPECT_FALSE(view->IsDetailsOpen());
    ComparePanel(CTechnologyView::TREE, "technology_tree");

    // The second folder's tab shows its tree.
    const CTechnologyFolder* second = GetTechnologies().GetFolders().size() > 2 ? GetTechnologies().GetFolders()[2] : nullptr;
    ASSERT_NE(second, nullptr);
    Click(view->GetWindow()->FindButton(CTechnologyView::TAB_PREFIX + second->GetKey()), "a folder's tab");
    ASSERT_EQ(view->GetSelectedFolder(), second);
    ASSERT_FALSE(view->GetTreeEntries().empty());
    for (const std::unique_ptr<CTechTreeEntry>& entry : view->GetTreeEntries())
        EXPECT_EQ(&entry->GetTechnology().GetFolder(), second);

    // A click on a researchable entry shows its details; a double click
    // queues it.
    const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const CTechTreeEntry* chosen = nullptr;
    for (const std::unique_ptr<CTechTreeEntry>& entry : view->GetTreeEntries())
        if (entry->GetTechnology().CanResearch(player->GetTag(), -1) && !IsQueued(*player, entry->GetTechnology()) &&
            entry->GetWindow()->IsVisible())
        {
            chosen = entry.get();
            break;
        }
    ASSERT_NE(chosen, nullptr) << "the folder has a technology to research";
    const CTechnology& technology = chosen->GetTechnology();
    Click(Face(*chosen), "a tree entry");
    ASSERT_TRUE(view->IsDetailsOpen());
    EXPECT_EQ(view->GetShownTechnology(), &technology);
    ComparePanel(CTechnologyView::DETAILS, "technology_details");
    for (const std::unique_ptr<CTechTreeEntry>& entry : view->GetTreeEntries())
        if (&entry->GetTechnology() == &technology)
            DoubleClick(Face(*entry), "the entry again");
    RunUntil([&] { return IsQueued(*player, technology); });
    EXPECT_TRUE(IsQueued(*player, technology));

    // The research row's knob dragged right: the division reaches the
    // country.
    CEconomySlider* research = view->GetSliders().GetRows().empty() ? nullptr : view->GetSliders().GetRows().front().get();
    ASSERT_NE(research, nullptr);
    const std::int64_t shareBefore = research->GetSetting().GetShare().GetRaw();
    const CScrollbar* bar = research->GetBar();
    ASSERT_TRUE(bar != nullptr && bar->GetSlider() != nullptr);
    const float before = research->GetValue();
    ASSERT_TRUE(DragKnobRight(*bar, 40)) << "the pointer reaches the knob";
    EXPECT_GT(research->GetValue(), before);
    Click(view->GetWindow()->FindButton("close_button"), "the close button");
    EXPECT_FALSE(view->IsOpen());
    RunUntil([&] { return research->GetSetting().GetShare().GetRaw() > shareBefore; });
    EXPECT_GT(research->GetSetting().GetShare().GetRaw(), shareBefore);
}
