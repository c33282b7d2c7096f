// The generated worlds' staged setup: the bar builds from the interface
// files with every element the code looks up, by its kind, and enough frames
// for the stages and the progress; every text it shows is there; the
// templates and settings of the mode read with no error line.

#include "interface_world_fixture.h"
#include "loaded_world_fixture.h"

#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "graphics/sprite.h"
#include "graphics/sprite_type.h"
#include "rules/directory_settings.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "screens/stagedsetup/staged_setup_deployment_panel.h"
#include "screens/stagedsetup/staged_setup_diplo_slider.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"
#include "worldgen/gui_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/staged_setup_writer.h"

#include <gtest/gtest.h>

namespace
{
class StagedSetupInterfaceWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before the interface files are read into a setup that may be incomplete.
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, STAGED_SETUP_GUI_PATH});
    }
    // Gives 0 for a missing icon, a drawing object that is not a sprite, or a sprite without a
    // type. A broken element then fails the frame comparison in the test instead of crashing it.
    static int FramesOf(const CIcon* icon)
    {
        const auto* sprite = icon != nullptr ? dynamic_cast<const CSprite*>(icon->GetDrawingObject()) : nullptr;
        return sprite != nullptr && sprite->GetSpriteType() != nullptr
                   ? static_cast<int>(sprite->GetSpriteType()->GetFrameCount())
                   : 0;
    }
};

class StagedSetupDataWorldTest : public LoadedWorldTest
{
};
} // namespace

// Elements are fetched through the lookup for their kind, as icon, button or text box, so a name
// that exists only as another kind does not satisfy the check.
TEST_P(StagedSetupInterfaceWorldTest, TheBarBuildsWithEveryElementTheCodeLooksUp)
{
    CWindow* bar = m_Gui->CreateWindow(CCgmBar::WINDOW_TYPE);
    ASSERT_NE(bar, nullptr);
    for (const char* name : {"diplomacy", "technology", "deployment"})
        EXPECT_GE(FramesOf(bar->FindIcon(name)), CCgmBar::FRAME_DONE) << name;
    // Whole steps from 0 to 100 need 101 frames, because both ends count.
    EXPECT_GE(FramesOf(bar->FindIcon("progress")), 101);
    EXPECT_NE(bar->FindIcon("player_flag"), nullptr);
    for (const char* name : {"menupause", "continue", "reset"})
        EXPECT_NE(bar->FindButton(name), nullptr) << name;
    for (const char* name : {"progress_points", "awaiting_text"})
        EXPECT_NE(bar->FindTextBox(name), nullptr) << name;
    EXPECT_LE(bar->GetSize().m_X, SCREEN_WIDTH);
    const std::vector<std::string> errors = WorldErrors();
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(StagedSetupInterfaceWorldTest, TheDeploymentWindowsAreChildrenOfTheBarWithTheirElements)
{
    CWindow* bar = m_Gui->CreateWindow(CCgmBar::WINDOW_TYPE);
    ASSERT_NE(bar, nullptr);
    // The search starts from the bar and not from m_Gui, so a deployment window defined on its
    // own, outside the bar, would not be found here.
    CWindow* deploy = bar->FindWindow(CCgmDeploymentPanel::WINDOW_NAME);
    ASSERT_NE(deploy, nullptr);
    for (const char* name : {"manpower_text", "ic", "convoy_text", "escort_text"})
        EXPECT_NE(deploy->FindTextBox(name), nullptr) << name;
    for (const char* name : {"build", "convoy_plus", "convoy_minus", "escort_plus", "escort_minus"})
        EXPECT_NE(deploy->FindButton(name), nullptr) << name;
    CWindow* constructions = bar->FindWindow(CCgmConstructionsPanel::WINDOW_NAME);
    ASSERT_NE(constructions, nullptr);
    for (const char* name : {"division", "brig_attach", "air", "navy"})
        EXPECT_NE(constructions->FindButton(name), nullptr) << name;
    // This offset is a position type and not a window, so it is looked up among the types. The
    // cast gives null both for a missing name and for a type of another kind.
    EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(CCgmDeploymentPanel::MULTIPLAYER_OFFSET)), nullptr);
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(StagedSetupInterfaceWorldTest, TheDiplomacySliderBuildsAndEveryPlaceOfItIsThere)
{
    CWindow* slider = m_Gui->CreateWindow(CCgmDiploSlider::WINDOW_TYPE);
    ASSERT_NE(slider, nullptr);
    for (const char* name : {"title", "reset_text"})
        EXPECT_NE(slider->FindTextBox(name), nullptr) << name;
    EXPECT_NE(slider->FindScrollbar("slider"), nullptr);
    EXPECT_NE(slider->FindButton("reset"), nullptr);
    // One place is needed for neutrality and one for each faction tag, with names put together
    // from the tags. A faction added to GetFactionTags therefore also needs its own
    // "cgm_position_" entry in the interface file.
    std::vector<std::string> places = {"cgm_position_neutrality"};
    for (const std::string& faction : GetFactionTags())
        places.push_back("cgm_position_" + faction);
    for (const std::string& place : places)
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(place)), nullptr) << place;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(StagedSetupInterfaceWorldTest, TheTextsTheBarAndThePromptsShowAreThere)
{
    for (const char* key :
         {"CGM_WAITING_FOR_PLAYERS", "CGM_CONTINUE_PROMPT", "CGM_RESET_PROMPT", "CGM_TOOLTIP_DIPLOMACY_STAGE",
          "CGM_TOOLTIP_TECHNOLOGY_STAGE", "CGM_TOOLTIP_DEPLOYMENT_STAGE", "CGM_TOOLTIP_STAGE_MULTI",
          "CGM_TOOLTIP_CONTINUE", "CGM_TOOLTIP_RESET", "CGM_TOOLTIP_MENU", "CGM_TOOLTIP_PROGRESS_DIPLOMACY",
          "CGM_TOOLTIP_PROGRESS_TECHNOLOGY", "CGM_TOOLTIP_PROGRESS_DEPLOYMENT", "CGM_PLAYER_STATUS",
          "CGM_STATUS_CONFIRMED", "CGM_STATUS_WAITING_CONFIRM", "CGM_STATUS_DISCONNECTED", "CGM_CONTINUE",
          "CGM_RESET", "CGM_MENU", "CGM_TOOLTIP_BUILD", "CGM_TOOLTIP_CONVOY", "CGM_TOOLTIP_ESCORT", "CGM_TOOLTIP_COST",
          "CGM_TOOLTIP_CONVOY_ESCORT_DELAYED", "BASE", "FROM_TECHNOLOGY", "CGM_TRANSPORTS", "CGM_ESCORTS",
          "CGM_PLUS", "CGM_MINUS", "CGM_BUILD", "CGM_BUILD_DIVISION", "CGM_BUILD_BRIGADE", "CGM_BUILD_AIR",
          "CGM_BUILD_NAVY"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
}

TEST_P(StagedSetupDataWorldTest, TheTemplatesAndSettingsReadWithNoErrorLine)
{
    CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    // The manager is one shared instance, so templates it already holds are dropped first;
    // otherwise the lookups below could find them instead of those read from the files.
    setup.ClearTemplates();
    // Clearing the log after the world has loaded leaves only the lines written from here on, so
    // ErrorLines below speaks for these two reads.
    m_Log.clear();
    const CDirectorySettings& folders = CDirectorySettings::Get();
    EXPECT_TRUE(setup.LoadTemplates(
        folders.GetFilePath(DIRECTORY_CGM, std::string("/") + STAGED_SETUP_FOLDER + "/templates.txt")));
    EXPECT_TRUE(setup.LoadSettings(folders.GetFilePath(DIRECTORY_CGM, "/cgm_settings.txt")));
    // GER must have a template of its own, which FindTemplate returns, with minimum levels for two
    // technologies.
    ASSERT_NE(setup.FindTemplate("GER"), nullptr);
    EXPECT_EQ(setup.FindTemplate("GER")->GetTechnology().m_TechMinimums.GetLevels().size(), 2u);
    ASSERT_NE(setup.GetTemplate("ENG"), nullptr);
    // ENG is asked for through GetTemplate, which must fall back to the template named "default"
    // rather than return null.
    EXPECT_EQ(setup.GetTemplate("ENG")->GetName(), "default");
    EXPECT_EQ(setup.GetUnitCostMultipliers().GetEntries().size(), 1u);
    EXPECT_EQ(setup.GetExtraPracticeDecay().GetEntries().size(), 1u);
    // The decay months must be above zero, so a setting left at 0 fails here even when the file
    // reads without an error line.
    EXPECT_GT(setup.GetTheoryDecayMonths(), 0);
    EXPECT_GT(setup.GetPracticeDecayMonths(), 0);
    const std::vector<std::string> errors = ErrorLines();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Resets the shared manager so that what was read here does not carry over into a later test
    // in the same process.
    setup.Reset();
}

// The interface tests run at all three world sizes, while the template and settings test below
// runs on the tiny world only. Adding a size here repeats each interface test once more.
INSTANTIATE_TEST_SUITE_P(Sizes, StagedSetupInterfaceWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Sizes, StagedSetupDataWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
