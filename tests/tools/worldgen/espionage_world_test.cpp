// The generated worlds' intelligence screen: interface/espionage.gui and
// espionage.gfx read as the game reads the interface, with no error line;
// the screen's window, its rows, its run-time buttons and position types
// build with every element the screen looks up, by the kind it looks it up
// as, the framed icons with the frames the screen shows; every faction has
// its sort sprite; the texts the screen shows are there.

#include "interface_world_fixture.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/pie_chart.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "institutions/spy_presence.h"
#include "screens/country_view.h"
#include "screens/espionage/espionage_country_item.h"
#include "screens/espionage/espionage_view.h"
#include "screens/espionage/foreign_minister_item.h"
#include "screens/espionage/spy_production_entry.h"
#include "screens/espionage/spy_mission_entry.h"
#include "screens/relation_entry.h"
#include "rules/goods_keys.h"
#include "text/localised_text.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/building_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/production_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reads the screen's interface files into the generated world before each test, so a test body can
// build windows from m_Gui at once. The two helpers below are static because they need only the
// window they are given.
class EspionageWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // asked for here. Without the early return the files would be read into a world that was
        // never set up.
        if (HasFatalFailure())
            return;
        // The core and menu bar files are read beside the screen's own, so one window type could
        // come from any of three files. The first test therefore also checks which file the
        // screen's type came from.
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH});
    }

    // Uses EXPECT and streams the name, so one run reports each missing text box instead of
    // stopping at the first. The search starts at the window passed in, which lets the own and the
    // target panel be checked apart although both hold a label_nation.
    static void ExpectTexts(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_NE(window.FindInstantTextBox(name), nullptr) << name;
    }

    static void ExpectLists(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_NE(window.FindListBox(name), nullptr) << name;
    }
};
} // namespace

// Covers what exists as soon as the screen opens. Pointers that are used further down are checked
// with ASSERT, since going on with a null window would crash the run; plain lookups use EXPECT so
// that the rest is still checked.
TEST_P(EspionageWorldTest, TheScreenBuildsWithEveryElementTheScreenLooksUp)
{
    const CGuiType* type = m_Gui->FindType(CEspionageView::WINDOW_TYPE);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetSourceFile(), ESPIONAGE_GUI_PATH);
    ASSERT_NE(m_Gui->CreateWindow(CEspionageView::BACKGROUND_TYPE), nullptr);
    CWindow* window = m_Gui->CreateWindow(CEspionageView::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    // The cast checks the kind as well as the presence. A dynamic_cast of null gives null, so a
    // missing button and a button of another class both fail here with the button's name.
    for (const char* name : {"sortby_name_button", "sortby_threat_button", "sortby_covert_button",
                             "sortby_spy_priority_button", "sortby_spy_level_button", "all_button", "majors_button",
                             "neighbours_button", "unaligned_button", CCountryView::CLOSE_BUTTON,
                             CCountryView::LEFT_ARROW, CCountryView::RIGHT_ARROW})
        EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(name)), nullptr) << name;
    EXPECT_NE(window->FindListBox(CEspionageView::COUNTRY_LIST), nullptr);

    CWindow* own = window->FindWindow(CEspionageView::OWN_INFO);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->FindIcon("country_flag"), nullptr);
    EXPECT_NE(own->FindIcon("foreign_spy_actions_indicator"), nullptr);
    // The frame count comes from the constant of the writer, and the last argument only labels a
    // failure. The same count is asked of the target panel, the country row and the mission row,
    // so a change to the priority strip has to fit all four places.
    ExpectFrames(own->FindIcon(CEspionageView::OWN_PRIORITY), ESPIONAGE_PRIORITY_FRAMES, "own_priority");
    ExpectTexts(*own, {"label_nation", "value_free_spies", "value_active_spies", "value_partisan_efficiency",
                       "value_spies_caught", "value_our_neutrality", "value_active_foreign_spies"});
    ExpectLists(*own, {CEspionageView::OWN_MISSIONS});

    CWindow* target = window->FindWindow(CEspionageView::TARGET_INFO);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->FindIcon("country_flag"), nullptr);
    // The count is asked for at run time instead of being written as a number, so the check
    // follows the faction icons there are.
    ExpectFrames(target->FindIcon("faction_symbol_icon"), GetFactionIconCount(), "faction_symbol_icon");
    ExpectFrames(target->FindIcon("spy_bar"), ESPIONAGE_SPY_BAR_FRAMES, "spy_bar");
    ExpectFrames(target->FindIcon(CEspionageView::TARGET_PRIORITY), ESPIONAGE_PRIORITY_FRAMES, "target_priority");
    EXPECT_NE(dynamic_cast<CButton*>(target->FindButton(CEspionageView::COUP_BUTTON)), nullptr);
    ExpectTexts(*target, {"label_nation", "value_active_spies", "covert_ops_value", "counter_intel", "energy_number",
                          "metal_number", "raremat_number", "oil_number", "fuel_number", "supplies_number",
                          "money_number", "ic_number", "dissent_number", "national_unity_number",
                          "diplomacy_number", "manpower_number", "leadership_number", "espionage_number"});
    ExpectLists(*target, {CEspionageView::TARGET_MISSIONS, CEspionageView::PRODUCTION_LIST,
                          CEspionageView::MINISTER_LISTS[0], CEspionageView::MINISTER_LISTS[1],
                          CEspionageView::RESEARCH_LISTS[0], CEspionageView::RESEARCH_LISTS[1],
                          CEspionageView::RESEARCH_LISTS[2]});
    ExpectTexts(*target, {"units_label"});
    // The chart is looked up as an icon, and only its drawing object is the pie chart. Both steps
    // are tested because an icon with an ordinary sprite would pass the first and fail the second.
    CIcon* chart = target->FindIcon(CEspionageView::POPULARITY_CHART);
    ASSERT_NE(chart, nullptr);
    EXPECT_NE(dynamic_cast<CPieChart*>(chart->GetDrawingObject()), nullptr);
    CWindow* sections = target->FindWindow(CEspionageView::SECTIONS);
    ASSERT_NE(sections, nullptr);
    for (const char* name : {"button_viewproduction", "button_viewministers"})
        ExpectFrames(sections->FindIcon(name), 2, name);

    // Collected after the windows are built, so that faults met while building can count along
    // with those from reading. The front element is only touched when the expectation fails, and
    // then the list holds at least one line; gtest does not evaluate the streamed part on success.
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Covers the pieces that are created apart from the main window: list rows, the faction box, the
// continent button and the position types. Each is built from its own type name, as none of them
// is found inside the screen's window.
TEST_P(EspionageWorldTest, TheRowsButtonsAndPositionsBuild)
{
    CWindow* country = m_Gui->CreateWindow(CEspionageCountryItem::WINDOW_TYPE);
    ASSERT_NE(country, nullptr);
    EXPECT_NE(country->FindCheckBox(CCountryListRow::CHECK_BOX), nullptr);
    EXPECT_NE(country->FindIcon(CEspionageCountryItem::FLAG), nullptr);
    ExpectFrames(country->FindIcon(CEspionageCountryItem::PRIORITY), ESPIONAGE_PRIORITY_FRAMES, "row priority");
    ExpectTexts(*country, {CEspionageCountryItem::NAME, CEspionageCountryItem::COVERT,
                           CEspionageCountryItem::SPY_LEVEL, CEspionageCountryItem::THREAT});

    CWindow* mission = m_Gui->CreateWindow(CSpyMissionEntry::WINDOW_TYPE);
    ASSERT_NE(mission, nullptr);
    ExpectTexts(*mission, {CSpyMissionEntry::TITLE});
    ExpectFrames(mission->FindIcon(CSpyMissionEntry::PRIORITY), ESPIONAGE_PRIORITY_FRAMES, "mission priority");

    CWindow* relation = m_Gui->CreateWindow(CRelationEntry::WINDOW_TYPE);
    ASSERT_NE(relation, nullptr);
    // These two are looked up as text boxes, not as instant text boxes like the other rows' texts,
    // so ExpectTexts cannot be used for them.
    EXPECT_NE(relation->FindTextBox(CRelationEntry::NAME), nullptr);
    EXPECT_NE(relation->FindTextBox(CRelationEntry::VALUE), nullptr);

    CWindow* box = m_Gui->CreateWindow(CEspionageView::FACTION_BOX_TYPE);
    ASSERT_NE(box, nullptr);
    auto* symbol = dynamic_cast<CLabelledButton*>(box->FindButton("faction_symbol_button"));
    ASSERT_NE(symbol, nullptr);
    // The sprite name is the prefix followed by the faction's tag, so a faction added to the
    // generated world fails here until it has a sprite under that name.
    for (const std::string& faction : GetFactionTags())
        EXPECT_NE(m_Graphics->GetTypes().FindSpriteType(CEspionageView::FACTION_SPRITE_PREFIX + faction), nullptr)
            << faction;
    EXPECT_NE(m_Gui->CreateTypeButton(CEspionageView::CONTINENT_BUTTON_TYPE), nullptr);

    CWindow* production = m_Gui->CreateWindow(CSpyProductionEntry::WINDOW_TYPE);
    ASSERT_NE(production, nullptr);
    ExpectFrames(production->FindIcon(CSpyProductionEntry::PROGRESS), PRODUCTION_PROGRESS_FRAMES, "progress");
    for (const char* name : {CSpyProductionEntry::COUNTER, "production_queue_naval", "production_queue_division",
                             "production_queue_air", "production_queue_buildings"})
        EXPECT_NE(production->FindIcon(name), nullptr) << name;
    ExpectTexts(*production, {CSpyProductionEntry::NAME, CSpyProductionEntry::TARGET, CSpyProductionEntry::SERIES});
    CWindow* minister = m_Gui->CreateWindow(CForeignMinisterItem::WINDOW_TYPE);
    ASSERT_NE(minister, nullptr);
    ExpectTexts(*minister, {CForeignMinisterItem::TITLE, CForeignMinisterItem::NAME, CForeignMinisterItem::PERSONALITY});
    for (const char* name : {CForeignMinisterItem::LEGEND_COLOUR, CForeignMinisterItem::PHOTO})
        EXPECT_NE(minister->FindIcon(name), nullptr) << name;
    CWindow* research = m_Gui->CreateWindow(CEspionageView::RESEARCH_ROW_TYPE);
    ASSERT_NE(research, nullptr);
    ExpectTexts(*research, {"label"});
    // Gathers the sprite names that depend on the world's contents, then checks them in one loop.
    // A unit type called tank would ask for GFX_counter_tank, and a building called fort for
    // icon_build_fort; the three names at the start do not depend on any type.
    std::vector<std::string> sprites = {"icon_build_convoy", "icon_build_escort", CForeignMinisterItem::PORTRAIT_FRAME};
    for (const std::string& unit : GetUnitTypeNames())
        sprites.push_back("GFX_counter_" + unit);
    for (const std::string& building : GetBuildingTypeNames())
        sprites.push_back("icon_build_" + building);
    for (const std::string& sprite : sprites)
        EXPECT_NE(m_Graphics->GetTypes().FindSpriteType(sprite), nullptr) << sprite;

    // Position types have no window to build, so the type itself is looked up and its class
    // checked. A name that exists as another kind of type fails in the same way as a missing one.
    for (const char* name : {"espionage_faction_start", "espionage_faction_offset", "espionage_continent_offset",
                             "espionage_continent_start", "espionage_continent_end"})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(name)), nullptr) << name;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A text counts as missing when the lookup gives back its own key, so each check compares the
// result with the key it was asked for.
TEST_P(EspionageWorldTest, TheTextsTheScreenShowsAreThere)
{
    // The bound is inclusive: SPYMISSION_MAX is itself a mission number, and stopping one short
    // would leave its title and description unchecked.
    for (int mission = 0; mission <= SPYMISSION_MAX; ++mission)
        EXPECT_NE(CSpyPresence::GetMissionTitle(mission), CSpyPresence::GetMissionTitleKey(mission)) << mission;
    for (int mission = 0; mission <= SPYMISSION_MAX; ++mission)
        EXPECT_NE(CSpyPresence::GetMissionDescription(mission), CSpyPresence::GetMissionDescriptionKey(mission))
            << mission;
    // Goods are numbered 0 to 6 here, so a further goods type needs this bound raised to be
    // covered.
    for (int goods = 0; goods < 7; ++goods)
        EXPECT_NE(GetGoodsName(goods), GetGoodsTextKey(goods)) << goods;
    for (const char* key : {"COUP_DESC", "COUP_NOT_ENOUGH_SUPPORT", "COUP_DESC_DISABLED", "COV_OPS_COST",
                            "COV_OPS_COST_LACKING", CRelationEntry::CHANGE_KEY, "MODIFIER_IC",
                            "DISTRIBUTE_DIPLOMACY", "DISTRIBUTE_ESPIONAGE", "MANPOWER_IRO", "DISSENT_IRO",
                            "PV_LEADERSHIP"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // A faction's tag serves directly as the key of its name, with no prefix, unlike its sprite.
    for (const std::string& faction : GetFactionTags())
        EXPECT_NE(GetLocalisedText(faction), faction) << faction;
    // Goes through the rows that the writer itself supplies, so a text added there is checked
    // without a change to this test.
    for (const SLocalisationRow& row : GetEspionageTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
}

// Each of the three tests runs once for each size, nine runs in all, because the factions, units
// and buildings that are looked up come from the generated world.
INSTANTIATE_TEST_SUITE_P(Sizes, EspionageWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
