// The generated worlds' theatre screen: interface/country_theatres.gui and
// .gfx read as the game reads the interface, with no error line; the
// screen's window, its panel and its two rows build with every element the
// screen looks up, by the kind it looks it up as; the odds icons have their
// three frames; every continent has its front picture, and a province and a
// region have one of their own; the texts the screen shows are there.

#include "interface_world_fixture.h"

#include "graphics/sprite.h"
#include "graphics/sprite_type.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/theatres/theatre_rows.h"
#include "screens/theatres/theatre_view.h"
#include "text/localised_text.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/theatres_writer.h"
#include "worldgen/world_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reads the interface files of a generated world and offers checks for windows built from them.
// The checks use EXPECT, so one run reports every missing element and not just the first.
class TheatresWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The theatre screen's file is read together with the core and menu bar files, not on its
        // own.
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, THEATRES_GUI_PATH});
    }

    // Looks each name up by the kind the screen expects. A text may be either kind of text box,
    // while a button must really be a CButton. The names are printed with each failure, since the
    // loops give no other hint of which one is missing.
    static void ExpectElements(const CWindow& window, const std::vector<const char*>& texts,
                               const std::vector<const char*>& buttons, const std::vector<const char*>& icons)
    {
        for (const char* name : texts)
            EXPECT_TRUE(window.FindInstantTextBox(name) != nullptr || window.FindTextBox(name) != nullptr) << name;
        // dynamic_cast passes a null pointer through as null, so a missing button and one of
        // another kind both fail here.
        for (const char* name : buttons)
            EXPECT_NE(dynamic_cast<CButton*>(window.FindButton(name)), nullptr) << name;
        for (const char* name : icons)
            EXPECT_NE(window.FindIcon(name), nullptr) << name;
    }

    // Follows the icon to its sprite and on to the sprite's type. A break at any step gives 0, so
    // a caller expecting 3 frames sees a failed comparison and not a crash.
    int FrameCount(const CWindow& window, const char* icon) const
    {
        const CIcon* found = window.FindIcon(icon);
        const auto* picture = found != nullptr ? dynamic_cast<const CSprite*>(found->GetDrawingObject()) : nullptr;
        return picture != nullptr && picture->GetSpriteType() != nullptr
                   ? static_cast<int>(picture->GetSpriteType()->GetFrameCount())
                   : 0;
    }

    // Asks only whether the type is registered under this name; the picture itself is not opened.
    bool HasSprite(const std::string& name) const
    {
        return m_Graphics->GetTypes().FindSpriteType(name) != nullptr;
    }
};
} // namespace

TEST_P(TheatresWorldTest, TheScreenAndItsRowsBuildWithEveryElementTheScreenLooksUp)
{
    // The names come from the screen's own constants, so renaming a window there without changing
    // the interface file fails here.
    const CGuiType* type = m_Gui->FindType(CTheatreView::WINDOW_TYPE);
    ASSERT_NE(type, nullptr);
    // A type of the same name from one of the other files read would pass the null check, so the
    // source file is compared too.
    EXPECT_EQ(type->GetSourceFile(), THEATRES_GUI_PATH);
    ASSERT_NE(m_Gui->CreateWindow(CTheatreView::BACKGROUND_TYPE), nullptr);
    CWindow* window = m_Gui->CreateWindow(CTheatreView::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->FindListBox(CTheatreView::OWN_LIST), nullptr);
    EXPECT_NE(window->FindListBox(CTheatreView::ALLIED_LIST), nullptr);
    const CWindow* panel = window->FindWindow(CTheatreView::PANEL);
    ASSERT_NE(panel, nullptr);
    // These elements are looked up in the panel and not in the window around it, so each has to be
    // found from the panel.
    ExpectElements(*panel,
                   {"title", "land_stance", "air_stance", "naval_stance", "immediate_needs", "forces", "objective",
                    "current_operation"},
                   {CTheatreView::BUILD_BUTTON, CTheatreView::GOTO_BUTTON}, {"country_icon"});
    EXPECT_NE(panel->FindListBox(CTheatreView::AREA_LIST), nullptr);

    // The row windows are separate types, created on their own here and not taken from the lists
    // of the screen.
    CWindow* theatre = m_Gui->CreateWindow(CTheatreEntry::WINDOW_TYPE);
    ASSERT_NE(theatre, nullptr);
    ExpectElements(*theatre, {"title"}, {"background_button"}, {"country_icon", "theatre_plupp"});
    EXPECT_EQ(FrameCount(*theatre, "theatre_plupp"), 3);
    CWindow* front = m_Gui->CreateWindow(CAreaEntry::WINDOW_TYPE);
    ASSERT_NE(front, nullptr);
    ExpectElements(*front, {"title", "forces_needs", "odds_description", "stance_label"},
                   {"stance", "build", "goto_button"}, {"theatres_continent", "current_odds"});
    EXPECT_EQ(FrameCount(*front, "current_odds"), 3);
    // Read last, so errors raised while the windows were being built are counted as well. The
    // message is evaluated only when the check fails, and then the list has a first entry to
    // print.
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(TheatresWorldTest, EveryContinentAndOneProvinceAndRegionHaveAFrontPicture)
{
    // The test parameter picks the world, so the pictures are compared with the map of the same
    // size.
    const SWorldMap& map = GetGeneratedWorld(GetParam()).GetMap();
    for (const SWorldArea& continent : map.m_Continents)
        EXPECT_TRUE(HasSprite("GFX_theatres_continent_" + continent.m_Key)) << continent.m_Key;
    // Counts across the whole map, because exactly one province should have its own picture: none
    // and two both fail. Province 12, for instance, would have the sprite "GFX_theatres_12".
    int provinces = 0;
    for (const SWorldProvince& province : map.m_Provinces)
        provinces += HasSprite("GFX_theatres_" + std::to_string(province.m_Id)) ? 1 : 0;
    EXPECT_EQ(provinces, 1);
    int regions = 0;
    // Regions share the prefix used for provinces but end in their key, not in a number.
    for (const SWorldArea& region : map.m_Regions)
        regions += HasSprite("GFX_theatres_" + region.m_Key) ? 1 : 0;
    EXPECT_EQ(regions, 1);
}

TEST_P(TheatresWorldTest, TheTextsTheScreenShowsAreThere)
{
    // A lookup that finds no text gives back the key, so a result equal to the key means the text
    // is missing.
    for (const SLocalisationRow& row : GetTheatresTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
    // Twelve keys are written out, and the loops below add two sides times three words, such as
    // "ODDS_ATTACK_GOOD", which makes 18 to look up.
    std::vector<std::string> keys = {"STANCE_WITHDRAW",      "STANCE_PREPARE",      "STANCE_DEFEND",
                                     "STANCE_ATTACK",        "STANCE_BLITZ",        "STANCE_AIR_PREPARE",
                                     "STANCE_AIR_DEFEND",    "STANCE_AIR_ATTACK",   "STANCE_NAVAL_PREPARE",
                                     "STANCE_NAVAL_DEFEND",  "STANCE_NAVAL_ATTACK", "NO_OBJECTIVES"};
    for (const char* side : {"ODDS_ATTACK_", "ODDS_DEFEND_"})
        for (const char* word : {"GOOD", "AVERAGE", "BAD"})
            keys.push_back(std::string(side) + word);
    for (const std::string& key : keys)
        EXPECT_NE(GetLocalisedText(key), key) << key;
}

// Every test runs once for each of the three sizes, so a picture or text left out at only one of
// them is still noticed.
INSTANTIATE_TEST_SUITE_P(Sizes, TheatresWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
