// The politics screen in a real window on the tiny generated world, pressed
// with the mouse through SDL's queue: the top bar's button opens it, its
// laws and cabinet drawn as a golden picture; a law chosen in a group's
// chooser and confirmed in the dialog becomes the country's once its
// command ran; a minister chosen for a post takes it. Needs a display (the
// CTest entry runs it under Xvfb with Mesa's software renderer) and skips
// without one. With KORVANE_WRITE_GOLDEN set the golden picture is written
// anew.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "screens/minister_item.h"
#include "screens/politics/politics_rows.h"
#include "screens/politics/politics_view.h"
#include "screens/top_bar.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class PoliticsWindow : public TInGameWindowSuite<PoliticsWindow>
{
public:
    static constexpr const char* USER_FOLDER = "politics_window_user";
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

    void Click(const CGuiObject* element, const char* what) const
    {
        ASSERT_NE(element, nullptr) << what;
        ClickAndMoveAway(element, what);
    }

    CPoliticsView* View() const
    {
        return dynamic_cast<CPoliticsView*>(m_InGame->GetCountryView(CInGameIdler::POLITICS_SCREEN));
    }

    template <typename TRow> std::vector<TRow*> Rows(const char* window, const char* name) const
    {
        std::vector<TRow*> rows;
        if (CListBox* list = View()->FindList(window, name))
            for (CStandardlistboxItem* row : list->GetOptions())
                if (auto* typed = dynamic_cast<TRow*>(row); typed != nullptr && typed->IsShown())
                    rows.push_back(typed);
        return rows;
    }

    // The screen's right half, the laws and policies, against its golden picture.
    void CompareLaws(const std::string& name) const
    {
        const CListBox* laws = View()->FindList(nullptr, CPoliticsView::LAW_LIST);
        ASSERT_NE(laws, nullptr);
        const SGuiPoint outer = View()->GetWindow()->GetLayoutPosition();
        const SGuiPoint inner = laws->GetLayoutPosition();
        CompareScreenPiece(KORVANE_POLITICS_GOLDEN_DIR, name,
                           {static_cast<std::int16_t>(outer.m_X + inner.m_X), static_cast<std::int16_t>(outer.m_Y + inner.m_Y)},
                           laws->GetSize());
    }
};
} // namespace

TEST_F(PoliticsWindow, ThePoliticsButtonOpensTheScreenWhoseLawsAndMinistersChangeByMouse)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    CPoliticsView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsOpen());
    RunFrames(1);
    Click(topBar->GetWindow()->FindButton("topbarbutton_politics"), "the politics button");
    ASSERT_TRUE(view->IsOpen());
    CompareLaws("politics_laws");

    // A law of a group the chooser offers with its button on.
    const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const CLaw* chosen = nullptr;
    for (CLawEntry* row : Rows<CLawEntry>(nullptr, CPoliticsView::LAW_LIST))
    {
        Click(row->GetButton(), "a law's change button");
        ASSERT_TRUE(view->FindSubWindow(CPoliticsView::LAW_CHOOSER)->IsVisible());
        for (CPossibleLawEntry* choice : Rows<CPossibleLawEntry>(CPoliticsView::LAW_CHOOSER, "law_list"))
            if (!choice->GetButton()->IsDisabled())
            {
                chosen = &choice->GetLaw();
                Click(choice->GetButton(), "the law's button");
                break;
            }
        if (chosen != nullptr)
            break;
        view->CloseLawChooser();
    }
    ASSERT_NE(chosen, nullptr) << "some law can be taken";
    COrvDialog* dialog = nullptr;
    for (const SUpdateableNode& node : m_InGame->GetUpdateables())
        if (auto* asked = dynamic_cast<COrvDialog*>(node.m_Updateable); asked != nullptr && !asked->IsClosed())
            dialog = asked;
    ASSERT_NE(dialog, nullptr);
    Click(dialog->GetWindow()->GetAgreeButton(), "the dialog's agree button");
    EXPECT_FALSE(view->FindSubWindow(CPoliticsView::LAW_CHOOSER)->IsVisible());
    const int group = chosen->GetGroup()->GetIndex();
    RunAtTopSpeedUntil([&] { return &player->GetLaw(group) == chosen; });
    EXPECT_EQ(&player->GetLaw(group), chosen);

    // A post with another eligible minister, and its first other candidate.
    CMinisterItem* post = nullptr;
    for (const char* list : {CPoliticsView::MINISTER_LIST_1, CPoliticsView::MINISTER_LIST_2})
        for (CMinisterItem* row : Rows<CMinisterItem>(nullptr, list))
            if (auto* replace = dynamic_cast<CButton*>(row->GetWindow()->FindButton(CMinisterItem::REPLACE));
                post == nullptr && replace != nullptr && !replace->IsDisabled())
                post = row;
    ASSERT_NE(post, nullptr) << "some post can change hands";
    const int position = post->GetGovernmentPosition().GetIndex();
    Click(post->GetWindow()->FindButton(CMinisterItem::REPLACE), "the post's replace button");
    ASSERT_TRUE(view->FindSubWindow(CPoliticsView::MINISTER_CHOOSER)->IsVisible());
    CMinisterItem* candidate = nullptr;
    for (CMinisterItem* row : Rows<CMinisterItem>(CPoliticsView::MINISTER_CHOOSER, "minister_list_select_new"))
        if (candidate == nullptr && row->GetShownMinister() != &player->GetMinister(position))
            candidate = row;
    ASSERT_NE(candidate, nullptr);
    const CMinister* minister = candidate->GetShownMinister();
    Click(candidate->GetWindow()->FindButton(CMinisterItem::REPLACE), "the candidate's select button");
    EXPECT_FALSE(view->FindSubWindow(CPoliticsView::MINISTER_CHOOSER)->IsVisible());
    RunAtTopSpeedUntil([&] { return &player->GetMinister(position) == minister; });
    EXPECT_EQ(&player->GetMinister(position), minister);

    Click(topBar->GetWindow()->FindButton("topbarbutton_politics"), "the politics button");
    EXPECT_FALSE(m_InGame->IsCountryViewOpen());
}
