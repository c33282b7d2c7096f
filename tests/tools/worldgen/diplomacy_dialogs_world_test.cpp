// The generated worlds' answer dialogs and their strip: the strip's icon,
// its positions and the dialogs' window read with no error line and build
// with every element the code looks up, by the kind it looks it up as; the
// icon's button shows a frame for every kind of proposal; every text the
// dialogs and the icons' tooltips show is there.

#include "interface_world_fixture.h"

#include "application/orv_dialog.h"
#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "screens/diplomacy/diplomacydialogs/answer_dialog_makers.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"
#include "graphics/sprite.h"
#include "graphics/sprite_type.h"
#include "gui/animated_2d_object.h"
#include "text/localised_text.h"
#include "worldgen/diplomacy_dialogs_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

namespace
{
// Each test starts with the core, dialog, menu bar and diplomacy GUI files read into one GUI, so
// that windows and positions from them can be found by name. The fatal failure check keeps SetUp
// from reading files for a world whose own set-up was cut short by an ASSERT.
class DiplomacyDialogsWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, DIALOG_GUI_PATH, MENU_BAR_GUI_PATH, DIPLOMACY_DIALOGS_GUI_PATH});
    }
};
} // namespace

TEST_P(DiplomacyDialogsWorldTest, TheIconAndTheDialogBuildWithEveryElementTheCodeLooksUp)
{
    CWindow* strip = m_Gui->CreateWindow("diplomessageicons_window");
    // The windows are checked with ASSERT because the lines below use them; single elements are
    // checked with EXPECT, so one run can report several that are missing.
    ASSERT_NE(strip, nullptr);
    CWindow* icon = m_Gui->CreateWindow(CDiploIcon::WINDOW_TYPE);
    ASSERT_NE(icon, nullptr);
    // The button must be a labelled one: a plain button under the same name fails just as a
    // missing one does.
    auto* button = dynamic_cast<CLabelledButton*>(icon->FindButton(CDiploIcon::BUTTON));
    ASSERT_NE(button, nullptr);
    // The button may draw an animated object or a plain sprite. The sprite type is taken from
    // whichever it is, and stays null for any other kind of object, which the check below reports.
    const CSpriteType* sprite = nullptr;
    if (const auto* animated = dynamic_cast<const CAnimated2dObject*>(button->GetDrawingObject()))
        sprite = animated->GetSpriteType();
    else if (const auto* plain = dynamic_cast<const CSprite*>(button->GetDrawingObject()))
        sprite = plain->GetSpriteType();
    ASSERT_NE(sprite, nullptr);
    // The sprite needs at least as many frames as the number of the last strip type; with fewer,
    // the highest kinds of proposal would have no picture.
    EXPECT_GE(static_cast<int>(sprite->GetFrameCount()), AnswerDialogs::LAST_STRIP_TYPE);
    EXPECT_NE(icon->FindInstantTextBox(CDiploIcon::FLAG), nullptr);
    // Text boxes and icons have look-ups of their own, so each element is asked for by the kind
    // the code expects.
    EXPECT_NE(icon->FindIcon(CDiploIcon::OVERLAY), nullptr);
    // At least one icon fits the strip.
    EXPECT_LE(icon->GetSize().m_X, strip->GetSize().m_X);
    // The positions are types without a window, so they are looked up among the GUI's types and
    // checked for their kind by the cast.
    for (const char* name : {CDiploIconStrip::START_POSITION, CDiploIconStrip::OFFSET_POSITION})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(name)), nullptr) << name;

    COrvDialog dialog(nullptr, *m_Gui, CDiplomacyDialog::WINDOW_TYPE);
    ASSERT_NE(dialog.GetWindow(), nullptr);
    for (const char* name : {"Title", "Description"})
        EXPECT_NE(dialog.GetWindow()->FindInstantTextBox(name), nullptr) << name;
    // The two answer buttons are reached through the window's own accessors and not by a name
    // given here.
    EXPECT_NE(dialog.GetWindow()->GetAgreeButton(), nullptr);
    EXPECT_NE(dialog.GetWindow()->GetDeclineButton(), nullptr);
    for (const char* name : {"LeftShield", "RightShield"})
        EXPECT_NE(dialog.GetWindow()->FindShield(name), nullptr) << name;
    // The errors are asked for last, after the strip, the icon and the dialog have been built.
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A key without a text comes back unchanged, so equality with the key marks it as missing, and the
// streamed key names it in the failure.
TEST_P(DiplomacyDialogsWorldTest, TheTextsTheDialogsAndTheStripShowAreThere)
{
    for (const char* key :
         {"ACCEPT", "DECLINE", "ALLIANCEREQDESC", "NAPREQDESC", "MILACCREQDESC", "MILACCOFFDESC", "ASKFACTIONREQDESC",
          "INVITEFACTIONREQDESC", "ASKDEBTREQDESC", "ASK_LEND_LEASE_DESC", "OFFER_LEND_LEASE_DESC", "PEACEREQDESC",
          "PEACEREQDESC_US", "ASKEXPEDITIONREQDESC", "ASKBUYLICENCEREQDESC", "TRADEREQDESC", "CONV_AT_TRADE", "IS_BOUGHT_WITH_DEBT",
          "EXP_SHIP", "EXP_SQUADRON", "EXP_DIVISION", "CALLREQDESC", "WCRD_ATT", "WCRD_DEF", "WCRD_VAS", "WCRD_GUA",
          "WCRD_WARNING", "CW_WARNALLIES2", "CW_WARNGUARANTEED2", "CW_WARNOVERLORD2", "DIPLOICON_TIP",
          "TRADE_TOOL_REQDESC", "ICON_PEACE", "ICON_ALLIANCE", "ICON_TRADE", "ICON_ASKMIL", "ICON_OFFACC",
          "ICON_CALLALLY", "ICON_NAP", "INVITEFACTIONTITLE", "ICON_EXPEDITION", "ICON_LICENCE", "ALLOWDEBTTITLE",
          "ICON_LEND_LEASE", "ICON_LEND_LEASE_OFFER"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
}

// Both tests run on each of the three sizes, six runs in all, and WorldSizeTestName supplies the
// names that tell them apart.
INSTANTIATE_TEST_SUITE_P(Sizes, DiplomacyDialogsWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
