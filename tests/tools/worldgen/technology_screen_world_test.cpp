// The generated worlds' technology screen: interface/country_technology.gui
// and its .gfx read as the game reads the interface, with no error line; the
// screen's window, its slider window and its rows build with every element
// the screen looks up, by the kind it looks it up as; every category and
// technology has its position, every category its icons; every key the
// screen shows is there with the parameters it gives.

#include "interface_world_fixture.h"

#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "screens/technology/current_research_entry.h"
#include "screens/technology/leadership_sliders.h"
#include "screens/technology/tech_category_entries.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_view.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/gui_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/technology_screen_writer.h"
#include "worldgen/technology_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Checks the screen by building its window types through m_Gui and asking for the names it uses,
// most of them taken from the constants of the screen's own classes. SetUp reads the GUI files
// anew for each test; the tests then create windows, look up positions and sprites, or read
// localised texts. Each test ends by requiring WorldErrors to be empty, so an error line logged on
// the way fails the test even when every lookup succeeded.
class TechnologyScreenWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the GUI files would be read on a half-made world.
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, TECHNOLOGY_SCREEN_GUI_PATH});
    }

    // The elements of a window by the kind the screen finds them as.
    struct SElements
    {
        // The order of these members is a contract: the tests fill the struct by position. {{},
        // {}, {"title", "value"}, {}, {}, {}} asks for two instant text boxes and nothing else.
        // All six have the same type, so a member moved or inserted would still compile and look
        // names up as the wrong kind.
        std::vector<const char*> m_Buttons;
        std::vector<const char*> m_Icons;
        std::vector<const char*> m_Texts;       // instant text boxes
        std::vector<const char*> m_TextBoxes;   // text boxes that take the mouse
        std::vector<const char*> m_Lists;
        std::vector<const char*> m_Windows;
    };
    // Uses EXPECT throughout, so one run reports every missing element of a window and not just
    // the first. The message joins window and element, as in "queue row cancel".
    static void ExpectElements(const CWindow& window, const SElements& elements, const std::string& where)
    {
        // The cast asks for more than a hit: an element found under the name that is not a CButton
        // gives null, just as a missing one does, and both fail.
        for (const char* name : elements.m_Buttons)
            EXPECT_NE(dynamic_cast<CButton*>(window.FindButton(name)), nullptr) << where << " " << name;
        for (const char* name : elements.m_Icons)
            EXPECT_NE(window.FindIcon(name), nullptr) << where << " " << name;
        for (const char* name : elements.m_Texts)
            EXPECT_NE(window.FindInstantTextBox(name), nullptr) << where << " " << name;
        for (const char* name : elements.m_TextBoxes)
            EXPECT_NE(window.FindTextBox(name), nullptr) << where << " " << name;
        for (const char* name : elements.m_Lists)
            EXPECT_NE(window.FindListBox(name), nullptr) << where << " " << name;
        for (const char* name : elements.m_Windows)
            EXPECT_NE(window.FindWindow(name), nullptr) << where << " " << name;
    }
    // Practical categories come first, then theoretical ones. The keys are copied into strings so
    // that callers can add prefixes and suffixes with +.
    static std::vector<std::string> Categories()
    {
        std::vector<std::string> keys;
        for (const char* key : GetPracticalCategoryKeys())
            keys.emplace_back(key);
        for (const char* key : GetTheoreticalCategoryKeys())
            keys.emplace_back(key);
        return keys;
    }
    bool HasSprite(const std::string& name) const { return m_Graphics->GetTypes().FindSpriteType(name) != nullptr; }
    bool HasPosition(const std::string& name) const
    {
        // FindType can return a type of another kind under the same name; the cast turns that into
        // null, so only a real position type counts.
        return dynamic_cast<const CPositionType*>(m_Gui->FindType(name)) != nullptr;
    }
};
} // namespace

// A window that cannot be built ends the test, because the lookups would go through a null
// pointer; a missing element only adds a failure and the test goes on.
TEST_P(TechnologyScreenWorldTest, TheScreenBuildsWithEveryElementItLooksUp)
{
    CWindow* screen = m_Gui->CreateWindow(CTechnologyView::WINDOW_TYPE);
    ASSERT_NE(screen, nullptr);
    // The icon list is empty on purpose: the backdrops are named after the technology folders, so
    // the loop below checks them.
    ExpectElements(*screen,
                   {{"mode_arrow_left", "mode_arrow_right", "close_button"},
                    {},
                    {CTechnologyView::RESEARCH_LABEL, "automation_setting"},
                    {CTechnologyView::LEADERSHIP_LABEL},
                    {CTechnologyView::QUEUE},
                    {CTechnologyView::CATEGORIES, CTechnologyView::TREE, CTechnologyView::DETAILS}},
                   "screen");
    // Each folder needs a tab button and a backdrop icon, named by a prefix and the folder's key.
    // The key becomes a std::string first, since two plain character pointers cannot be added.
    for (const char* folder : GetTechnologyFolderKeys())
    {
        EXPECT_NE(dynamic_cast<CButton*>(screen->FindButton(CTechnologyView::TAB_PREFIX + std::string(folder))), nullptr)
            << folder;
        EXPECT_NE(screen->FindIcon(CTechnologyView::BACKDROP_PREFIX + std::string(folder)), nullptr) << folder;
    }
    // The details window is looked up inside the screen and not created by type, so the copy
    // nested in the screen is the one checked.
    const CWindow* details = screen->FindWindow(CTechnologyView::DETAILS);
    ASSERT_NE(details, nullptr);
    ExpectElements(*details,
                   {{"start", "close"},
                    {"photo", "icon_finish_type", "tech_status_finnished", "tech_status_researching"},
                    {"name", "name_expl", "year", "desc"},
                    {"difficulty"},
                    {"input_box", "effects"},
                    {}},
                   "details");
    // For these two types only the building is checked, not what they contain.
    EXPECT_NE(m_Gui->CreateWindow(CTechnologyView::BACKGROUND_TYPE), nullptr);
    EXPECT_NE(m_Gui->CreateWindow(CTechnologyView::SLIDER_WINDOW_TYPE), nullptr);

    // The rows are types of their own and are created here one by one, so a row type missing from
    // the GUI files shows without filling a list.
    CWindow* slider = m_Gui->CreateWindow(CLeadershipSliders::ROW_TYPE);
    ASSERT_NE(slider, nullptr);
    // SElements has no list for scrollbars, so the slider's is looked up directly.
    EXPECT_NE(slider->FindScrollbar("actual_slider"), nullptr);
    ExpectElements(*slider, {{}, {}, {"title", "value"}, {}, {}, {}}, "slider");
    CWindow* tree = m_Gui->CreateWindow(CTechTreeEntry::WINDOW_TYPE);
    ASSERT_NE(tree, nullptr);
    // The four backgrounds are expected as buttons, not icons; the same holds for the three
    // coloured backgrounds of the queue row below.
    ExpectElements(*tree,
                   {{"bg_endless", "bg_oneshot", "bg_finnished", "bg_cant"},
                    {"icon_finish_type", "progress", "tech_status_researching"},
                    {"name", "year"},
                    {"difficulty"},
                    {CTechTreeEntry::BONUS_LIST},
                    {}},
                   "tree entry");
    CWindow* row = m_Gui->CreateWindow(CCurrentResearchEntry::WINDOW_TYPE);
    ASSERT_NE(row, nullptr);
    ExpectElements(*row,
                   {{"bg_current_green", "bg_current_orange", "bg_current_red", "cancel", "tech_prio_maxup",
                     "tech_prio_up", "tech_prio_down", "tech_prio_maxdown"},
                    {"progress"},
                    {"name", "level", "data"},
                    {},
                    {},
                    {}},
                   "queue row");
    CWindow* skill = m_Gui->CreateWindow(CTechCategorySkillEntry::WINDOW_TYPE);
    ASSERT_NE(skill, nullptr);
    ExpectElements(*skill,
                   {{}, {CTechCategorySkillEntry::ICON, CTechCategorySkillEntry::BAR}, {}, {CTechCategorySkillEntry::SKILL}, {}, {}},
                   "skill entry");
    CWindow* icon = m_Gui->CreateWindow(CEntryForTechCategory::WINDOW_TYPE);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->FindIcon(CEntryForTechCategory::ICON), nullptr);
    CWindow* detail = m_Gui->CreateWindow("detail_entry");
    ASSERT_NE(detail, nullptr);
    EXPECT_NE(detail->FindInstantTextBox("text"), nullptr);
    const std::vector<std::string> errors = WorldErrors();
    // The streamed text is evaluated only when the expectation fails, so front() is not reached on
    // an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(TechnologyScreenWorldTest, EveryCategoryAndTechnologyHasItsPlaceAndPictures)
{
    for (const char* name : {CLeadershipSliders::START_POSITION, CLeadershipSliders::OFFSET_POSITION})
        EXPECT_TRUE(HasPosition(name)) << name;
    for (const std::string& category : Categories())
    {
        // A category contributes three names built from its key: key_position, icon_key and
        // icon_key_small. Renaming a key in the writers therefore means renaming all three.
        EXPECT_TRUE(HasPosition(category + "_position")) << category;
        EXPECT_TRUE(HasSprite("icon_" + category)) << category;
        EXPECT_TRUE(HasSprite("icon_" + category + "_small")) << category;
    }
    // Technologies are asked for a position only; pictures are checked further down for those that
    // have one.
    for (const STechnologySample& technology : GetTechnologySamples())
        EXPECT_TRUE(HasPosition(technology.m_Key + "_position")) << technology.m_Key;
    EXPECT_TRUE(HasSprite("GFX_no_tech_image"));
    // This searches the generated text, not the loaded sprite, so line breaks and tabs are part of
    // the match and a change of layout in the writer fails here. The line break after the number
    // matters too: a count of 200 would not pass for 20.
    EXPECT_NE(BuildTechnologyScreenGfx().find("name = \"GFX_tech_skill_indicator\"\n\t\ttextureFile = "
                                              "\"gfx/interface/tech_skill_indicator.tga\"\n\t\tnoOfFrames = 20\n"),
              std::string::npos);
    const std::vector<std::string> pictured = GetPicturedTechnologies();
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(pictured.empty());
    for (const std::string& key : pictured)
    {
        // The two values only receive results; the test uses nothing but the returned success.
        std::int64_t length = 0;
        std::int64_t modified = 0;
        EXPECT_TRUE(CVirtualFileSystem::GetFileFacts(TECHNOLOGY_PICTURE_PREFIX + key + ".tga", length, modified))
            << key;
    }
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The staged setup's four buttons are stand-alone buttons of their own types.
TEST_P(TechnologyScreenWorldTest, TheStagedSetupsButtonsAreButtonTypes)
{
    for (const char* type : {CTechnologyView::STAGED_PLUS_TYPE, CTechnologyView::STAGED_MINUS_TYPE,
                             CTechnologyView::STAGED_RESET_TYPE, CTechnologyView::STAGED_CLEAR_ALL_TYPE})
    {
        CLabelledButton* button = m_Gui->CreateTypeButton(type);
        ASSERT_NE(button, nullptr) << type;
        const SGuiPoint at = button->GetLayoutPosition();
        // The bounds are exclusive, so a button at x = 0 or x = 1024 fails as well as one outside.
        EXPECT_TRUE(at.m_X > 0 && at.m_X < 1024 && at.m_Y > 0 && at.m_Y < 768) << type;
        button->Kill();
    }
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A text equal to its own key counts as missing. A key whose real text repeated it exactly would
// fail too: "cancel" must not read "cancel", while "Cancel" passes.
TEST_P(TechnologyScreenWorldTest, EveryKeyTheScreenShowsIsThereWithItsParameters)
{
    for (const char* key :
         {"CGM_TOOLTIP_TECH_PLUS", "CGM_TOOLTIP_TECH_MINUS", "CGM_TOOLTIP_TECH_RESET", "CGM_TOOLTIP_CLEAR_ALL",
          "CGM_TOOLTIP_TECH_PLUS_SHORTCUT", "CGM_TOOLTIP_TECH_MINUS_SHORTCUT", "CGM_TOOLTIP_TECH_RESET_SHORTCUT",
          "CGM_TOOLTIP_THEORY_PRACTICE",
          "OPT_NORMAL", "OPT_AICONTROL", "TECH_AUTOMATED", "LEADERSHIP_AUTOMATED", "ITEM_RESEARCH_START", "cancel",
          "DISPOSAL_OF_LEADERSHIP", "TTE_ALREADY", "DIFFICULTY_TECH", "TECH_SUSPEND", "PEN_MAX_PRIO", "PEN_PRIO",
          "PEN_NON_PRIO", "PEN_MAX_NON_PRIO", "MODIFIER_RESEARCH_EFFICIENCY", "FROM_TECHNOLOGY", "TECH_AT_MAX",
          "TECH_DC_TO_STOP", "TECH_DC_TO_START", "BASE", "SLIDER_LOCKED_TOOLTIP", "SLIDER_UNLOCKED_TOOLTIP"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    for (const char* folder : GetTechnologyFolderKeys())
    {
        const std::string key = std::string("TECH_FOLDER_") + folder;
        EXPECT_NE(GetLocalisedText(key), key) << key;
    }
    // The names the screen fills in for each text. The comparison below is exact, so a text that
    // drops a parameter fails, and so does one that asks for a name not listed here.
    const struct
    {
        const char* m_Key;
        std::vector<std::string> m_Parameters;
    } parameterised[] = {
        {"CURR_RES_LABEL", {"CURR", "MAX"}},
        {"START_RESEARCH", {"DAYS"}},
        {"ICON_FINISH", {"NAME"}},
        {"TECH_ICON_SPEED_MOD", {"NAME", "SKILL", "PERCENT", "SPEED"}},
        {"TW_SKILL_SHARE", {"COUNTRY", "THEIR", "OUR"}},
        {"TECH_TREE_INFO", {"NAME", "LEVEL"}},
        {"SHARE_TECH_TOOLTIP", {"TECH", "COUNTRY", "COST"}},
        {"CGM_TOOLTIP_COST", {"COST"}},
        {"LOWEST_TECH_LEVEL", {"LEVEL"}},
    };
    for (const auto& key : parameterised)
    {
        EXPECT_NE(GetLocalisedText(key.m_Key), key.m_Key) << key.m_Key;
        std::vector<std::string> names = CLocalisedText(key.m_Key).GetParameterNames();
        std::vector<std::string> wanted = key.m_Parameters;
        // Both lists are sorted because a text may use its parameters in any order: one with MAX
        // before CURR still matches {"CURR", "MAX"}. The copy in wanted is needed since the table
        // entry is const.
        std::sort(names.begin(), names.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(names, wanted) << key.m_Key;
    }
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Every test runs once for each of the three sizes, twelve runs in all, so a writer that depends
// on the size is checked at each of them.
INSTANTIATE_TEST_SUITE_P(Sizes, TechnologyScreenWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
