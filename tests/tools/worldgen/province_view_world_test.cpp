// The generated worlds' province window rows: interface/province_view.gui
// read as the game reads the interface, with no error line; every row type
// builds with each element its row looks up, of the kind it is looked up
// as; the pips' sprite has the three frames the rows show; every building
// and adjacency kind has its sprite; and the texts the rows render are
// there.

#include "interface_world_fixture.h"

#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "screens/province_adj_member.h"
#include "screens/province_allied_item.h"
#include "screens/province_building_member.h"
#include "screens/province_cov_ops_entry.h"
#include "screens/province_view.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/world_map.h"
#include "text/localised_text.h"
#include "worldgen/building_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/province_view_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every test gets a fresh fixture, so the two interface files are read anew for each test and each
// world size. Build makes a row or window by its type name, and Sprite finds a picture's type by
// its name.
class ProvinceViewWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so without this check the
        // reading below would go on with a world that was not set up.
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, PROVINCE_VIEW_GUI_PATH});
    }

    // Returns null, with the failure already recorded, when the type is missing or no window is
    // made. A caller must test the result before it uses it.
    CWindow* Build(const char* type)
    {
        const CGuiType* found = m_Gui->FindType(type);
        // EXPECT and a plain return, because the ASSERT macros need a function that returns void.
        EXPECT_NE(found, nullptr) << type;
        if (found == nullptr)
            return nullptr;
        // Finding the type is not enough: one of the same name that came from the core file would
        // fail here.
        EXPECT_EQ(found->GetSourceFile(), PROVINCE_VIEW_GUI_PATH) << type;
        CWindow* window = m_Gui->CreateWindow(type);
        EXPECT_NE(window, nullptr) << type;
        return window;
    }

    // Null both when no type has the name and when the type found is no CSpriteType, so one
    // comparison with nullptr covers a missing sprite and one of the wrong kind.
    const CSpriteType* Sprite(const std::string& name) const
    {
        return dynamic_cast<const CSpriteType*>(m_Graphics->GetTypes().FindSpriteType(name));
    }
};
} // namespace

TEST_P(ProvinceViewWorldTest, EveryRowBuildsWithTheElementsItLooksUp)
{
    // A row that can't be built has failed inside Build; the if skips its elements and the test
    // goes on to the next row.
    if (CWindow* row = Build(CBuildingMember::WINDOW_TYPE))
    {
        EXPECT_NE(row->FindIcon(CBuildingMember::BUTTON), nullptr);
        for (int pip = 0; pip < CBuildingMember::PIP_COUNT; ++pip)
        {
            // The names count from 0, so the first pip is plupp_0 and the last is plupp_ with
            // PIP_COUNT - 1.
            const CIcon* icon = row->FindIcon("plupp_" + std::to_string(pip));
            // Fatal, since the next line uses the icon. It ends the whole test, so the rows
            // further down are not looked at in that run.
            ASSERT_NE(icon, nullptr) << pip;
            EXPECT_NE(icon->GetDrawingObject(), nullptr) << pip;
        }
    }
    if (CWindow* row = Build(CAdjMember::WINDOW_TYPE))
    {
        EXPECT_NE(row->FindIcon(CAdjMember::ICON), nullptr);
        EXPECT_NE(row->FindTextBox(CAdjMember::TEXT), nullptr);
    }
    if (CWindow* row = Build(CAlliedItem::WINDOW_TYPE))
    {
        EXPECT_NE(row->FindIcon(CAlliedItem::FLAG), nullptr);
        EXPECT_NE(row->FindTextBox(CAlliedItem::NAME), nullptr);
        EXPECT_NE(row->FindCheckBox(CAlliedItem::CHECK_BOX), nullptr);
    }
    // The lookup's result must also be a CButton. The cast of a null pointer is null, so a missing
    // element fails in the same way as one of another class.
    if (CWindow* row = Build(CCovOpsMissionEntry::WINDOW_TYPE))
        EXPECT_NE(dynamic_cast<CButton*>(row->FindButton(CCovOpsMissionEntry::BUTTON)), nullptr);
    // The type and its element are spelled out here, not taken from a row class, so a change of
    // either name has to be made here as well.
    if (CWindow* row = Build("prov_claims_entry"))
        EXPECT_NE(row->FindIcon("flag"), nullptr);
    // Read after the rows are built, so that what building them reports can count too.
    const std::vector<std::string> errors = WorldErrors();
    // The message is evaluated when the check fails, that is when the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(ProvinceViewWorldTest, TheSpritesAndTextsTheRowsNameAreThere)
{
    const CSpriteType* pip = Sprite("GFX_provinceview_plupp");
    ASSERT_NE(pip, nullptr);
    // The cast gives both sides the same unsigned type for the comparison.
    EXPECT_EQ(pip->GetFrameCount(), static_cast<std::uint32_t>(PROVINCE_VIEW_PIP_FRAMES));
    for (const std::string& building : GetBuildingTypeNames())
        EXPECT_NE(Sprite(CBuildingMember::SPRITE_PREFIX + building), nullptr) << building;
    // Four types, each on land and not, make eight lookups. A failure prints the pair, such as "2
    // 1" for type 2 on land.
    for (const int type : {0, 1, 2, 3})
        for (const bool land : {false, true})
            EXPECT_NE(Sprite(CAdjMember::GetSpriteType(type, land)), nullptr) << type << " " << land;
    // A text equal to its own key counts as missing.
    for (const char* key : {"COV_OPS_COST", "COV_OPS_COST_LACKING", "COV_OPS_EXECUTE"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // The keys come from the rows themselves, so a row added there is checked without a change
    // here.
    for (const SLocalisationRow& row : GetProvinceViewTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

namespace
{
enum EKind
{
    BUTTON,
    ICON,
    TEXT,
    LIST,
    BOX,
};

// Looks each name up with the call for its kind. The check is not fatal, so one run reports every
// missing element of the list, with the window's name in front.
void ExpectElements(const CWindow& window, const std::vector<std::pair<const char*, EKind>>& elements,
                    const char* where)
{
    for (const auto& [name, kind] : elements)
    {
        // Starts as false so that a kind without a case below fails instead of passing unseen.
        bool found = false;
        switch (kind)
        {
        case BUTTON: found = dynamic_cast<CButton*>(window.FindButton(name)) != nullptr; break;
        case ICON: found = window.FindIcon(name) != nullptr; break;
        case TEXT: found = window.FindTextBox(name) != nullptr; break;
        case LIST: found = window.FindListBox(name) != nullptr; break;
        case BOX: found = window.FindOverlappingElementsBox(name) != nullptr; break;
        }
        EXPECT_TRUE(found) << where << ": " << name;
    }
}
} // namespace

// Every element the window looks up is there, of the kind it is looked up
// as, in the window and in its two sub-windows; the staged setup's button
// type builds a labelled button.
TEST_P(ProvinceViewWorldTest, TheWindowHasEveryElementItLooksUp)
{
    CWindow* window = Build(CProvinceView::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    ExpectElements(*window,
                   {{"close_button", BUTTON},       {"text_title", TEXT},         {"day_night", ICON},
                    {"owner_flag", ICON},           {"occupier_flag", ICON},      {"terrain", ICON},
                    {"text_espionage", TEXT},       {"text_partisans", TEXT},     {"text_manpower", TEXT},
                    {"text_leadership", TEXT},      {"text_oil", TEXT},           {"text_metal", TEXT},
                    {"text_energy", TEXT},          {"text_raremat", TEXT},       {"strategic_resource", ICON},
                    {"weather_icon", ICON},         {"ground_status_icon", ICON}, {"wind_status", ICON},
                    {"temperature_txt", TEXT},      {"buildings_left", LIST},     {"buildings_right", LIST},
                    {"adj", LIST},                  {"claims", BOX},              {"set_cooperation", BUTTON},
                    {"coop_label", TEXT},           {"cooperation_list", LIST},   {"cooperation_bg", ICON},
                    {"allied_cooperation", BOX},    {"open_cov_ops", BUTTON},     {"espionage", ICON},
                    {"partisans_icon", ICON},       {"icon_manpower", ICON},      {"icon_leadership", ICON},
                    {"oil", ICON},                  {"metal", ICON},              {"energy", ICON},
                    {"rare", ICON},                 {"wind_icon", ICON}},
                   "province_view");
    // Both sub-windows are looked up from the open window, so this has to come before it is
    // destroyed. The underground window's list repeats text_title and close_button, which is why
    // each list is checked against its own window.
    const CWindow* covert = window->FindWindow(CProvinceView::COVERT_OPS);
    ASSERT_NE(covert, nullptr);
    ExpectElements(*covert, {{"cov_ops_bg", ICON}, {"cov_ops_list", LIST}, {"cov_ops_points", TEXT}}, "cov_ops");
    const CWindow* underground = window->FindWindow(CProvinceView::UNDERGROUND);
    ASSERT_NE(underground, nullptr);
    ExpectElements(*underground,
                   {{"text_title", TEXT},
                    {"close_button", BUTTON},
                    {"spawn_partisan", BUTTON},
                    {"spawn_underground", BUTTON},
                    {"underground_mission", ICON},
                    {"underground_status", ICON},
                    {"text_supression", TEXT},
                    {"supression_icon", ICON}},
                   "underground");
    // Neither the window nor the two sub-window pointers taken from it are used after this.
    window->Destroy();
    // Build is of no use here, as it makes a CWindow and this type is made through
    // CreateTypeButton. Its check of the source file is therefore repeated by hand.
    const CGuiType* setup = m_Gui->FindType(CProvinceView::CGM_BUTTON_TYPE);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->GetSourceFile(), PROVINCE_VIEW_GUI_PATH);
    CLabelledButton* button = m_Gui->CreateTypeButton(CProvinceView::CGM_BUTTON_TYPE);
    ASSERT_NE(button, nullptr);
    button->Kill();
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The icons have the frames the window sets, every terrain and strategic
// resource its picture, a few provinces a picture file of their own, and
// every text the window renders is written.
TEST_P(ProvinceViewWorldTest, TheWindowsSpritesPicturesAndTextsAreThere)
{
    // The counts must match exactly: where 101 stands, a sprite of 100 or 102 frames fails.
    const struct
    {
        const char* m_Sprite;
        std::uint32_t m_Frames;
    } framed[] = {
        {"GFX_provinceview_daynight", 2},
        {"GFX_provinceview_weather", 7},
        {"GFX_provinceview_ground", 3},
        {"GFX_provinceview_wind_status", 101},
        {"GFX_provinceview_underground_status", 101},
        {"GFX_provinceview_underground_mission", 3},
    };
    for (const auto& f : framed)
    {
        const CSpriteType* sprite = Sprite(f.m_Sprite);
        // Fatal because the frame count is read next; a missing sprite also ends the checks of
        // pictures and texts below.
        ASSERT_NE(sprite, nullptr) << f.m_Sprite;
        EXPECT_EQ(sprite->GetFrameCount(), f.m_Frames) << f.m_Sprite;
    }
    EXPECT_NE(Sprite(CProvinceView::PICTURE_SPRITE), nullptr);
    // The prefix becomes a std::string first, so that the plus joins text and can't be taken as
    // pointer arithmetic.
    for (int terrain = 0; terrain < SAMPLE_TERRAIN_COUNT; ++terrain)
        EXPECT_NE(Sprite(std::string(CProvinceView::TERRAIN_SPRITE_PREFIX) + GetSampleTerrainName(terrain)), nullptr)
            << GetSampleTerrainName(terrain);
    for (const std::string& resource : GetStrategicResourceTags())
        EXPECT_NE(Sprite("GFX_" + resource + "_small"), nullptr) << resource;
    for (const int province : GetPicturedProvinces())
    {
        // The call needs both variables to write to; the test goes by its return value.
        std::int64_t length = 0;
        std::int64_t modified = 0;
        EXPECT_TRUE(CVirtualFileSystem::GetFileFacts(GetProvincePicturePath(province), length, modified)) << province;
        // The path from the world's writer and the one built from the window's folder must agree
        // to the letter. Province 12 gives the folder followed by 12.dds, with no leading zeros.
        EXPECT_EQ(GetProvincePicturePath(province),
                  CProvinceView::PICTURE_FOLDER + std::to_string(province) + ".dds");
    }
    // This list is kept by hand, so a key the window newly renders has to be added here to be
    // covered. Here too a text must differ from its key: BASE written as "BASE" would fail.
    for (const char* key :
         {"PROV_VIEW_MULTI", "WEATHER_SNOW_STORM", "WEATHER_SNOW", "WEATHER_STORM", "WEATHER_RAIN", "WEATHER_CLOUD",
          "WEATHER_PARTIAL_CLOUD", "WEATHER_CLEAR_SKY", "WEATHER_FROZEN", "WEATHER_MUDDY", "WEATHER_DRY",
          "WEATHER_WIND", "WEATHER_TEMPERATURE", "PV_OWNER", "PV_HAS_CLAIM", "PV_OCC", "INTEL_NONE",
          "INTEL_STRUCTURES", "INTEL_UNITS", "INTEL_2", "INTEL_7", "MAX_INTEL_LEVEL", "PV_MANPOWER", "PV_LEADERSHIP",
          "PV_RR", "SUPRESSION", "UNDERGROUND_STATUS", "SPAWN_PARTISAN", "SPREAD_UNDERGROUND", "MOBILIZE_PARTISANS",
          "MOBILIZE_UNDERGROUND", "UNDERGROUND_NOT_STRONG_ENOUGH", "UNDERGROUND_OWNER_DESC",
          "UNDERGROUND_ACTION_PARTISAN", "UNDERGROUND_ACTION_SPREAD", "UNDERGROUND_ACTION_NONE", "PV_RIVER",
          "PV_RIVER_DESC", "PV_STRAIT", "PV_STRAIT_DESC", "PV_PASSABLE", "PV_PASSABLE_DESC", "PV_OCEAN",
          "PV_OCEAN_DESC", "PV_NB_TECH", "PV_NB_HOSTILE_TERR", "PV_NB_MAX_SIZE", "PV_BUILD_ONLY_IN_PORT",
          "PV_BUILD_NO_YET", "PV_BUILD_W_DESC", "PV_BUILD_DESC", "PV_CURR_CONS_MORE", "CGM_TOOLTIP_BUILDING_SHORTCUT",
          "CGM_TOOLTIP_COST", "CGM_TOOLTIP_UNDERGROUND_BUILD_DESTROY", "BASE", "FROM_TECHNOLOGY", "BUILD", "DESTROY"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Runs each of the four tests at three world sizes, twelve cases in all.
INSTANTIATE_TEST_SUITE_P(Sizes, ProvinceViewWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
