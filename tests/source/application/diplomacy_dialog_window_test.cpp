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
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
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
