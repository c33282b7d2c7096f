// The generated worlds' top bar: interface/topbar.gui and topbar.gfx read as
// the game reads the interface, with no error line; the "topbar" window
// builds with every element the bar looks up, by the kind it looks it up as,
// along the top edge of a 1024 x 768 screen; the speed indicator and the
// pause background have the frames the bar shows; the texts are there. One
// menu-bar button carries a keyboard shortcut.

#include "interface_world_fixture.h"

#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "graphics/2d_object.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_object.h"
#include "persistence/persistent.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Fixture for the top bar tests, which run once for each world size. SetUp reads the interface
// files into m_Gui, and the tests then create windows from it by name and look elements up in
// them. Each test asks WorldErrors() last, so that an error logged by reading the files, building
// a window or fetching a text during the test fails it too.
class TopBarWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the files would be read on a world that did not come up.
        if (HasFatalFailure())
            return;
        // The menu bar's file is read too because the shortcut test builds the "menubar" window.
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, TOP_BAR_GUI_PATH});
    }
};
} // namespace

// Elements are looked up with EXPECT, so one run reports every missing name; ASSERT stands where
// the pointer is used on the next lines and a null would crash the test.
TEST_P(TopBarWorldTest, TheTopBarBuildsWithEveryElementTheBarLooksUp)
{
    CWindow* bar = m_Gui->CreateWindow("topbar");
    ASSERT_NE(bar, nullptr);
    bar->Show();
    // The cast makes the kind count as well as the name: an element that is missing and one that
    // is not a CButton both end as null and fail.
    for (const char* name : {"button_speedup", "button_speeddown", "topbar_menubutton", "topbarbutton_diplo",
                             "topbarbutton_prod", "topbarbutton_tech", "topbarbutton_politics",
                             "topbarbutton_intelligence", "topbarbutton_theatre", "topbarbutton_statistics",
                             "swm_open"})
        EXPECT_NE(dynamic_cast<CButton*>(bar->FindButton(name)), nullptr) << name;
    // The framed buttons are icons, which click like buttons; the figures'
    // icons carry only tooltips.
    for (const char* name :
         {"topbar_bg", "player_flag", "speed_indicator", "pause_bg", "topbar_outlinerbutton", "icon_ic_small", "icon_energy_small",
          "icon_metal_small", "icon_raremat_small", "icon_oil_small", "icon_fuel_small", "icon_supplies_small",
          "icon_money_small", "icon_dissent", "icon_diplomacy", "icon_national_unity", "icon_espionage",
          "icon_leadership", "icon_manpower"})
        EXPECT_NE(bar->FindIcon(name), nullptr) << name;
    // These must be found as instant text boxes; an element of the same name but another kind does
    // not satisfy the bar's lookup.
    for (const char* name : {"CountryName", "DateText", "pause_bg_label", "energy_number", "metal_number",
                             "raremat_number", "oil_number", "fuel_number", "supplies_number", "money_number",
                             "ic_number", "dissent_number", "national_unity_number", "diplomacy_number",
                             "manpower_number", "leadership_number", "espionage_number"})
        EXPECT_NE(bar->FindInstantTextBox(name), nullptr) << name;

    // The bar lies along the top edge, across the screen.
    EXPECT_EQ(bar->GetLayoutPosition(), (SGuiPoint{0, 0}));
    EXPECT_EQ(bar->GetSize(), (SGuiPoint{SCREEN_WIDTH, TOP_BAR_HEIGHT}));

    // The flag is a shield; the indicator and the background show every
    // frame the bar chooses.
    CIcon* flag = bar->FindIcon("player_flag");
    ASSERT_NE(flag, nullptr);
    // A flag without a drawing object fails here as well, since a dynamic_cast of null gives null.
    EXPECT_NE(dynamic_cast<CShieldObject*>(flag->GetDrawingObject()), nullptr);
    // Each row pairs an icon with the number of frames the bar chooses from, taken from the shared
    // constants rather than written out here.
    const struct
    {
        const char* m_Name;
        int m_Frames;
    } framed[] = {{"speed_indicator", SPEED_INDICATOR_FRAMES},
                  {"pause_bg", PAUSE_BACKGROUND_FRAMES},
                  {"topbar_outlinerbutton", OUTLINER_BUTTON_FRAMES}};
    for (const auto& element : framed)
    {
        CIcon* icon = bar->FindIcon(element.m_Name);
        ASSERT_NE(icon, nullptr) << element.m_Name;
        const auto* sprite = dynamic_cast<const C2dObject*>(icon->GetDrawingObject());
        ASSERT_NE(sprite, nullptr) << element.m_Name;
        // Frames count from 1 and the last one is included: a count of 6 tries 1 to 6 and never 0.
        for (int frame = 1; frame <= element.m_Frames; ++frame)
        {
            // The value is read back after setting, so an icon that clamped or ignored the frame
            // number would show up as a difference. The icon is left on its last frame.
            icon->SetObjectParameter(frame);
            EXPECT_EQ(icon->GetObjectParameter(), frame) << element.m_Name;
        }
    }
    // The loop above takes its limit from a constant and would follow a changed one; this check
    // pins the number itself, 6, in the generated text. The tabs, line breaks and field order are
    // part of the match, so a change to the writer's layout must be made here too.
    EXPECT_NE(BuildTopBarGfx().find("name = \"GFX_speed_indicator\"\n\t\ttextureFile = "
                                    "\"gfx/interface/speed_indicator.tga\"\n\t\tnoOfFrames = 6\n"),
              std::string::npos);
    // The same for the pause background, pinned at 2 frames.
    EXPECT_NE(BuildTopBarGfx().find("name = \"GFX_pause_bg\"\n\t\ttextureFile = \"gfx/interface/pause_bg.tga\"\n"
                                    "\t\tnoOfFrames = 2\n"),
              std::string::npos);
    const std::vector<std::string> errors = WorldErrors();
    // errors.front() is evaluated only when the expectation fails, that is when the list has an
    // entry, so an empty list is never read.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A text that comes back equal to its key counts as missing, so a real text must differ from its
// key.
TEST_P(TopBarWorldTest, TheTextsOfTheBarAndOfTheShortcutAreThere)
{
    for (const char* key : {"PAUSE_RESUME", "FE_PAUSED_TEXT", "SHORTCUT", "TOPBAR_SPEED_UP", "TOPBAR_SPEED_DOWN",
                            "TOPBAR_MENU"})
        EXPECT_NE(GetLocalisedText(key), key) << key;

    // The menu bar's button with the shortcut key, which the tooltip names.
    CWindow* menuBar = m_Gui->CreateWindow("menubar");
    ASSERT_NE(menuBar, nullptr);
    auto* button = dynamic_cast<CButton*>(menuBar->FindButton(SHORTCUT_BUTTON));
    ASSERT_NE(button, nullptr);
    // The text and the key code are checked apart: the text must be exactly SHORTCUT_KEY, while
    // the code need only be nonzero.
    EXPECT_EQ(button->GetShortcutText(), SHORTCUT_KEY);
    EXPECT_NE(button->GetShortcutKey(), 0);
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Every key the bar and its tooltips render, with the named parameters the
// bar gives in its text.
TEST_P(TopBarWorldTest, EveryTooltipKeyIsThereWithItsParameters)
{
    for (const char* key :
         {"IC_IRO", "IC_DRO", "ENERGY_IRO", "ENERGY_DRO", "METAL_IRO", "METAL_DRO", "RAREMAT_IRO", "RAREMAT_DRO",
          "CRUDE_OIL_IRO", "CRUDE_OIL_DRO", "FUEL_IRO", "FUEL_DRO", "SUPPLIES_IRO", "SUPPLIES_DRO", "MONEY_IRO",
          "MONEY_DRO", "DISSENT_IRO", "DISSENT_DRO", "DIPLOINF_IRO", "DIPLOINF_DRO", "NATIONAL_UNITY_IRO",
          "NATIONAL_UNITY_DRO", "ESPIONAGE_IRO", "ESPIONAGE_DRO", "OFFICERS_IRO", "OFFICERS_DRO", "MANPOWER_IRO",
          "MANPOWER_DRO", "FREE_SPIES", "DISABLED_IN_SCENARIO", "FROM_TECHNOLOGY", "TOPBAR_DIPLOMACY",
          "TOPBAR_STATISTICS", "TOPBAR_STRATEGIC_WARFARE", "RES_CHANGE", "DISSENTV_IRO", "STW_CONV",
          "NO_CURR_EFFECTS_ON_NU"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // Each row gives a key and the full set of parameter names its text must hold; their order in
    // the row does not matter.
    const struct
    {
        const char* m_Key;
        std::vector<std::string> m_Parameters;
    } parameterised[] = {
        {"IC_NUMBER_IRO", {"WASTED", "AVAILABLE", "BASE"}},
        {"LEND_LEASE_RECEIVED_VALUE", {"VAL"}},
        {"LEND_LEASE_MAX_VALUE", {"MAX"}},
        {"DIPDETAILS_IRO", {"PRODUCED", "UPKEEP", "DAILY"}},
        {"OFFICER_NUMBER2_IRO", {"OFFICERS", "DIVISIONS", "NEED", "DAILY"}},
        {"MANPOWER_DETAILS_IRO", {"USED", "NEED"}},
        {"MANPOWER_DETAILS_DRO", {"MONTHLY", "BASE"}},
    };
    for (const auto& key : parameterised)
    {
        EXPECT_NE(GetLocalisedText(key.m_Key), key.m_Key) << key.m_Key;
        // Both lists are sorted before they are compared, so a text may use its parameters in any
        // order. For DIPDETAILS_IRO the wanted list becomes DAILY, PRODUCED, UPKEEP. A name too
        // many fails just as one too few does.
        std::vector<std::string> names = CLocalisedText(key.m_Key).GetParameterNames();
        // A copy, because the table is const and cannot be sorted in place.
        std::vector<std::string> wanted = key.m_Parameters;
        std::sort(names.begin(), names.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(names, wanted) << key.m_Key;
    }
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The six side-bar buttons stand on the bar inside its height, each with a
// label and a tooltip that the texts hold.
TEST_P(TopBarWorldTest, TheSideBarButtonsAreThereWithTheirTextsAndTooltips)
{
    CWindow* bar = m_Gui->CreateWindow("topbar");
    ASSERT_NE(bar, nullptr);
    // Each pair is an element name and a text key, from which the loop derives two more names:
    // button_viewarmy gives button_viewarmy_label, and TOPBAR_VIEW_ARMY gives
    // TOPBAR_VIEW_ARMY_TIP. A renamed button or key must keep these suffixes.
    const std::pair<const char*, const char*> buttons[] = {
        {"button_viewprovinces", "TOPBAR_VIEW_PROVINCES"}, {"button_viewarmy", "TOPBAR_VIEW_ARMY"},
        {"button_viewnaval", "TOPBAR_VIEW_NAVAL"},         {"button_viewair", "TOPBAR_VIEW_AIR"},
        {"button_viewcombat", "TOPBAR_VIEW_COMBAT"},       {"button_viewdeploy", "TOPBAR_VIEW_DEPLOY"},
    };
    for (const auto& [name, key] : buttons)
    {
        auto* button = dynamic_cast<CButton*>(bar->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GE(button->GetLayoutPosition().m_Y, 0) << name;
        // The bar starts at 0, so its rows run from 0 to TOP_BAR_HEIGHT - 1, and a button placed
        // at TOP_BAR_HEIGHT would already be below it.
        EXPECT_LT(button->GetLayoutPosition().m_Y, TOP_BAR_HEIGHT) << name;
        EXPECT_NE(bar->FindInstantTextBox(std::string(name) + "_label"), nullptr) << name;
        EXPECT_NE(GetLocalisedText(key), key) << key;
        const std::string tooltip = std::string(key) + "_TIP";
        EXPECT_NE(GetLocalisedText(tooltip), tooltip) << tooltip;
        // The search covers the whole generated file, not just this button's block. The closing
        // quote in the pattern keeps a longer key that merely starts the same from matching.
        EXPECT_NE(BuildTopBarGui().find("tooltipText = \"" + tooltip + "\""), std::string::npos) << name;
    }
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Four tests at three sizes make twelve cases; a new TEST_P on this fixture gets all three sizes
// without a change here.
INSTANTIATE_TEST_SUITE_P(Sizes, TopBarWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
