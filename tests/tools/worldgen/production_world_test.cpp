// The generated worlds' production screen: production.gui read with the core
// interface as the game reads it, with no error line; its window, rows and
// positions build with every element the screen, its sliders and its queue
// rows look up, each of the kind they look it up as; every sprite the screen
// and its rows name and every text they show is there; so for the build
// panels and the division designer with its picker.

#include "interface_world_fixture.h"

#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "screens/production/ai_need_entry.h"
#include "screens/production/air_builder.h"
#include "screens/production/convoy_creation_window.h"
#include "screens/production/convoy_details.h"
#include "screens/production/convoy_entry.h"
#include "screens/production/convoy_settings.h"
#include "screens/production/trade_item.h"
#include "gui/overlapping_elements_box.h"
#include "rules/goods_keys.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "screens/production/brigade_builder.h"
#include "screens/production/build_queue_entry.h"
#include "screens/production/build_sort.h"
#include "screens/production/confirm_build.h"
#include "screens/production/divisiondesigner/brigade_picker.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/divisiondesigner/selected_brigade_entry.h"
#include "screens/production/ship_builder.h"
#include "screens/production/economy_slider.h"
#include "screens/production/production_sliders.h"
#include "screens/production/production_view.h"
#include "text/localised_text.h"
#include "worldgen/build_panel_writer.h"
#include "worldgen/building_writer.h"
#include "worldgen/division_designer_writer.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/unit_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/production_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Fixture shared by the tests below. GoogleTest makes a fresh instance for each test and world
// size, so SetUp reads the gui files again each time and no test can rely on windows or types left
// by another.
class ProductionWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so control comes
        // back here even when the world was not prepared. Without this check the gui files would
        // be read from a half-built fixture and bury the first failure under later ones.
        if (HasFatalFailure())
            return;
        // One list serves all the tests: the production screen, its rows and the build panels are
        // looked up next to the division designer, so both gui files are loaded even for a test
        // that needs only one.
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, PRODUCTION_GUI_PATH, DIVISION_DESIGNER_GUI_PATH});
    }
};

// The kinds of element a table row can ask for. Each value stands for one lookup in HasElement, so
// a new kind needs a case there as well; without it the lookup falls through to false.
enum EKind
{
    BUTTON,
    CHECK_BOX,
    LIST,
    ICON,
    TEXT,
    TEXT_BOX,
    SCROLLBAR
};

// Tells whether the window holds an element of this name that can be found as this kind. A name
// that exists as another kind counts as missing when the kind's own lookup does not return it.
// TEXT and TEXT_BOX are separate kinds: the first goes through FindInstantTextBox, the second
// through FindTextBox.
bool HasElement(const CWindow& window, EKind kind, const std::string& name)
{
    switch (kind)
    {
    // The cast narrows the result to CButton, so a button of a class not derived from it is
    // reported as missing. A null result stays null through dynamic_cast, so an absent name needs
    // no check of its own.
    case BUTTON: return dynamic_cast<CButton*>(window.FindButton(name)) != nullptr;
    case CHECK_BOX: return window.FindCheckBox(name) != nullptr;
    case LIST: return window.FindListBox(name) != nullptr;
    case ICON: return window.FindIcon(name) != nullptr;
    case TEXT: return window.FindInstantTextBox(name) != nullptr;
    case TEXT_BOX: return window.FindTextBox(name) != nullptr;
    case SCROLLBAR: return window.FindScrollbar(name) != nullptr;
    }
    // Reached only for a value outside the enumerators; it then reads as a missing element and
    // fails the expectation.
    return false;
}

// One row of a lookup table: the window type to create, one kind, and the names to find as that
// kind. A window with several kinds of element takes several rows. m_Window is a plain pointer
// that is not owned, so it has to point at a literal or a constant that outlives the table.
struct SElements
{
    const char* m_Window;
    EKind m_Kind;
    std::vector<std::string> m_Names;
};

// Builds one element name per production goods by putting the suffix after the goods' key, in the
// order of GetProductionGoods. With "_value" a key K gives "K_value". Goods added to that list are
// thereby demanded of the screen with no change to the tests.
std::vector<std::string> GoodsElements(const char* suffix)
{
    std::vector<std::string> names;
    for (const SProductionGoods& goods : GetProductionGoods())
        names.push_back(goods.m_Key + std::string(suffix));
    return names;
}
} // namespace

// Gathers the names into tables, creates each table's window and looks the names up by kind, then
// checks the slider's parts and the positions the sliders are laid out by. Names that depend on
// the goods or building lists are derived from those lists; the others are written out.
TEST_P(ProductionWorldTest, TheScreenAndItsRowsBuildWithEveryElementTheyLookUp)
{
    std::vector<std::string> buttons = {"build_division_button", "build_air_button", "build_ship_button", "brig_attach",
                                        "convoy", "escort", "convoy_button", "underground", "theatres_assign_button",
                                        "theatres_calc_button", "slider_arrow_left", "slider_arrow_right",
                                        "close_button", "mode_arrow_left", "mode_arrow_right"};
    // The capital building names are used unchanged as button names, so each such building type
    // must have a button named exactly like it. The sprite checks in the later tests go through
    // GetBuildingTypeNames instead.
    for (const std::string& building : GetCapitalBuildingTypeNames())
        buttons.push_back(building);
    std::vector<std::string> texts = GoodsElements("_value");
    for (const std::string& label : GoodsElements("_label"))
        texts.push_back(label);
    for (const char* name : {"nukes_value", "nukes_label", "ic_value", "transports_value", "escorts_value"})
        texts.push_back(name);
    std::vector<std::string> icons = GoodsElements("_icon");
    for (const char* name : {"nuke_icon", "bg_countryskin", "bg_mainshadow", "production_topitem"})
        icons.push_back(name);
    const std::vector<SElements> tables = {
        {CProductionView::WINDOW_TYPE, BUTTON, buttons},
        {CProductionView::WINDOW_TYPE, TEXT_BOX, texts},
        {CProductionView::WINDOW_TYPE, ICON, icons},
        {CProductionView::WINDOW_TYPE, TEXT,
         {CProductionView::AUTOMATION_TEXT, "automation_setting", "headline_prod"}},
        {CProductionView::WINDOW_TYPE, CHECK_BOX, {CProductionView::AUTO_DEPLOYMENT_BOX}},
        {CProductionView::WINDOW_TYPE, LIST,
         {CProductionView::BUILD_QUEUE, "ai_need_queue", "convoy_queue", "trade_list",
          CProductionView::STRATEGIC_RESOURCES}},
        {CProductionSliders::WINDOW_TYPE, TEXT,
         {CEconomySlider::TITLE, CEconomySlider::VALUE, CEconomySlider::NEED}},
        {CProductionSliders::WINDOW_TYPE, SCROLLBAR, {CEconomySlider::BAR}},
        {CProductionSliders::WINDOW_TYPE, ICON, {CEconomySlider::LIMIT}},
        {CProductionSliders::WINDOW_TYPE, BUTTON, {CEconomySlider::NEED_BUTTON}},
        {CProductionView::STRATEGIC_RESOURCE_ROW, ICON, {CProductionView::STRATEGIC_RESOURCE_ICON}},
        {CBuildQueueEntry::WINDOW_TYPE, BUTTON, {"cancel", "max_prio", "prio", "non_prio", "max_non_prio"}},
        {CBuildQueueEntry::WINDOW_TYPE, ICON,
         {"original_country", "counter_type", "production_queue_red", "production_queue_orange",
          "production_queue_green", "production_queue_division", "production_queue_naval", "production_queue_air",
          "production_queue_buildings", CBuildQueueEntry::PROGRESS_ICON}},
        {CBuildQueueEntry::WINDOW_TYPE, TEXT,
         {"unit_target", "unit_name", "production_speed", "ic_cost", "eta_date", "series_info"}},
    };
    // CreateWindow is called for each table row, even when consecutive rows name the same window
    // type. The null check is an ASSERT because the window is dereferenced right after it, while
    // the element checks are EXPECTs so that one run lists all the missing names instead of
    // stopping at the first.
    for (const SElements& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        for (const std::string& name : table.m_Names)
            EXPECT_TRUE(HasElement(*window, table.m_Kind, name)) << table.m_Window << " " << name;
    }
    // The background is a window type of its own. No element is looked up in it here, so it is
    // enough that it builds.
    EXPECT_NE(m_Gui->CreateWindow(CProductionView::BACKGROUND_TYPE), nullptr);

    // The tooltips find the slider by its parts' names.
    CScrollbar* bar = m_Gui->CreateWindow(CProductionSliders::WINDOW_TYPE)->FindScrollbar(CEconomySlider::BAR);
    // Both assertions have to stop the test, since the lines after them call through the bar and
    // its four parts.
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GetSlider() != nullptr && bar->GetTrack() != nullptr && bar->GetLeftButton() != nullptr &&
                bar->GetRightButton() != nullptr);
    // These four names must match exactly: a renamed part would still build and scroll, but would
    // no longer be found by its name.
    EXPECT_EQ(bar->GetSlider()->GetName(), "ds_SliderButton");
    EXPECT_EQ(bar->GetTrack()->GetName(), "ds_TrackButton");
    EXPECT_EQ(bar->GetLeftButton()->GetName(), "ds_downButton");
    EXPECT_EQ(bar->GetRightButton()->GetName(), "ds_upButton");
    // A thousandth is the bar's step, so that set values keep their thousandths.
    EXPECT_EQ(bar->GetRange().m_Step, 1);

    for (const char* name : {CProductionSliders::START_POSITION, CProductionSliders::OFFSET_POSITION})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(name)), nullptr) << name;
    // The loop above only records a failure and goes on, so the offset is fetched again and
    // asserted before it is read.
    const auto* offset = dynamic_cast<const CPositionType*>(m_Gui->FindType(CProductionSliders::OFFSET_POSITION));
    ASSERT_NE(offset, nullptr);
    // The offset must have a positive Y; with zero the sliders would be drawn on top of each
    // other, and a negative one would stack them upwards.
    EXPECT_GT(offset->GetPosition().m_Y, 0) << "the sliders stand one below the other";
    // Asked for after the windows have been created. GoogleTest evaluates the streamed message
    // only when the expectation fails, so front() is never called on an empty list.
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Checks names in two directions: sprites and text keys listed or derived here are looked up in
// the loaded data, and the sprites named by the production gui file are matched against the
// generated gfx files.
TEST_P(ProductionWorldTest, EverySpriteAndTextTheScreenShowsIsThere)
{
    const CObjectTypeTables& types = m_Graphics->GetTypes();
    std::vector<std::string> sprites = {"icon_build_convoy", "icon_build_escort", "GFX_prodqueue_progress"};
    // Sprite names are derived from the tags and type names, so a resource tagged T needs
    // "GFX_T_small" and a building named B needs "icon_build_B". An entry added to either list
    // without its sprite fails here.
    for (const std::string& resource : GetStrategicResourceTags())
        sprites.push_back("GFX_" + resource + "_small");
    for (const std::string& building : GetBuildingTypeNames())
        sprites.push_back("icon_build_" + building);
    for (const std::string& sprite : sprites)
        EXPECT_NE(types.FindSpriteType(sprite), nullptr) << sprite;
    const C2dObjectType* progress = types.FindSpriteType("GFX_prodqueue_progress");
    ASSERT_NE(progress, nullptr);
    // Compares the generated gfx text with the constant, so the frame count written to the data
    // and PRODUCTION_PROGRESS_FRAMES have to change together.
    EXPECT_NE(BuildProductionGfx().find("noOfFrames = " + std::to_string(PRODUCTION_PROGRESS_FRAMES)),
              std::string::npos);

    // A sprite named in the gui file may be defined in whichever gfx file of the interface folder,
    // so all of them are joined before the search. Directory order is unspecified, but it does not
    // matter for finding definitions.
    const std::string gui = ReadWorldFile(m_DataFolder / PRODUCTION_GUI_PATH);
    std::string gfx;
    for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "interface"))
        if (entry.path().extension() == ".gfx")
            gfx += ReadWorldFile(entry.path());
    // Comparing with an empty vector, instead of testing empty(), makes a failure print the
    // undefined names.
    EXPECT_EQ(UndefinedGuiNames(gui, "spriteType", gfx), std::vector<std::string>());

    const std::string table = ReadWorldTexts(m_DataFolder);
    // The newline and the semicolon pin the match to a whole key at the start of a row, so a
    // longer key that begins or ends with IC does not count.
    EXPECT_NE(table.find("\nIC;"), std::string::npos);
    std::vector<std::string> keys = {"PW_ORIGINAL", "PEN_CANCEL_PRODU", "PEN_CANCEL_PRODU_DRO", "PEN_MAX_PRIO",
                                     "PEN_PRIO", "PEN_NON_PRIO", "PEN_MAX_NON_PRIO", "PEN_FULL_SPEED",
                                     "PEN_PARTIAL_PROGRESS", "PEN_NO_PROGRESS", "CONFIRM_CANCEL_CONSTRUCTION_TITLE",
                                     "CONFIRM_CANCEL_CONSTRUCTION_DESC", "CANCEL_MULTI_CONSTRUCTIONS_PROMPT",
                                     "CANCEL_MULTI_CONSTRUCTIONS_DESC", "BRIGADE_UPGRADE_MIL_CON_INFO",
                                     "BRIGADE_UPGRADE_INHERITED_EXP", "BRIGADE_MIL_CON_CUMULATED_EXP",
                                     "SLIDER_LOCKED_TOOLTIP", "SLIDER_UNLOCKED_TOOLTIP"};
    // The level texts are fetched through the view's own function, so each level from 0 up to
    // SLIDER_LEVEL_COUNT - 1 must yield a text that is not empty.
    for (int level = 0; level < CProductionView::SLIDER_LEVEL_COUNT; ++level)
        EXPECT_FALSE(CProductionView::GetSliderLevelText(level).empty()) << level;
    // Rows whose English text is empty are left out, as they have no text to compare with the key
    // below.
    for (const SLocalisationRow& row : GetProductionTextRows())
        if (!row.m_English.empty())
            keys.push_back(row.m_Key);
    // A result equal to the key is taken as a missing text. It follows that a key whose proper
    // text is spelled just like the key cannot be put in this list.
    for (const std::string& key : keys)
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // The texts that take parameters name them.
    const std::pair<const char*, const char*> parameters[] = {
        {"PW_ORIGINAL", "$COUNTRY$"},      {"PEN_PARTIAL_PROGRESS", "$PERC$"},
        {"CANCEL_MULTI_CONSTRUCTIONS_PROMPT", "$NUM$"}, {"BRIGADE_UPGRADE_MIL_CON_INFO", "$FROM$"},
        {"BRIGADE_UPGRADE_MIL_CON_INFO", "$TO$"},       {"BRIGADE_MIL_CON_CUMULATED_EXP", "$EXP$"}};
    // A key stands once for each parameter its text takes: BRIGADE_UPGRADE_MIL_CON_INFO is listed
    // twice, for $FROM$ and for $TO$.
    for (const auto& [key, parameter] : parameters)
    {
        // The match begins at the newline before the key, so the search for the row's end starts
        // one character later; otherwise it would find the same newline and cut an empty row. With
        // row at 100 and the next newline at 160, substr takes 60 characters from 100. For a last
        // row without a newline the length is huge and substr stops at the end of the table.
        const std::size_t row = table.find("\n" + std::string(key) + ";");
        ASSERT_NE(row, std::string::npos) << key;
        EXPECT_NE(table.substr(row, table.find('\n', row + 1) - row).find(parameter), std::string::npos) << key;
    }
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Does for the trade, need and convoy rows and windows what the first test does for the main
// screen, then checks the parts the tables cannot express: overlapping boxes, icon types created
// by themselves, and the counters of the sub-units.
TEST_P(ProductionWorldTest, TheListRowsAndConvoyWindowsBuildWithEveryElementTheyLookUp)
{
    std::vector<std::string> detailButtons = {"close", "cancel", "escorts_plus", "escorts_minus", "transports_plus",
                                              "transports_minus"};
    std::vector<std::string> detailTexts = {"convoys_running", "convoys_available", "transports_value",
                                            "escorts_value", "from_name", "to_name"};
    std::vector<std::string> detailBoxes;
    // Each goods name feeds two lists: "fuel" gives the check box "ship_fuel" and the text
    // "fuel_value". The other texts do not follow this pattern and are written out above.
    for (const char* goods : {"fuel", "supplies", "oil", "raremat", "metal", "energy"})
    {
        detailBoxes.push_back(std::string("ship_") + goods);
        detailTexts.push_back(std::string(goods) + "_value");
    }
    // The kind belongs to the window and not to the name: "name" is a TEXT_BOX in the trade row
    // but a TEXT in the need row. Copying a row from one window to another therefore needs its
    // kind checked too.
    const std::vector<SElements> tables = {
        {CTradeItem::WINDOW_TYPE, TEXT_BOX, {"name"}},
        {CTradeItem::WINDOW_TYPE, ICON, {"inactive_icon"}},
        {CTradeItem::WINDOW_TYPE, BUTTON, {"cancel"}},
        {CAINeedEntry::WINDOW_TYPE, TEXT, {"name"}},
        {CAINeedEntry::WINDOW_TYPE, TEXT_BOX, {"needs"}},
        {CAINeedEntry::WINDOW_TYPE, BUTTON, {"build"}},
        {CConvoyEntry::WINDOW_TYPE, TEXT, {"convoy_name", "num_convoys", "lend_lease"}},
        {CConvoyEntry::WINDOW_TYPE, ICON,
         {"icon_oil_mini", "icon_metal_mini", "icon_energy_mini", "icon_raremat_mini", "icon_fuel_mini",
          "icon_supplies_mini"}},
        {CConvoyEntry::WINDOW_TYPE, BUTTON, {"select"}},
        {CConvoyDetails::WINDOW_TYPE, BUTTON, detailButtons},
        {CConvoyDetails::WINDOW_TYPE, TEXT, detailTexts},
        {CConvoyDetails::WINDOW_TYPE, CHECK_BOX, detailBoxes},
        {CConvoySettings::WINDOW_TYPE, BUTTON, {"close", "create_supply", "create_resource"}},
        {CConvoySettings::WINDOW_TYPE, CHECK_BOX, {"auto_supply", "auto_resource", "auto_maintain"}},
        {CConvoyCreationWindow::WINDOW_TYPE, TEXT, {"title"}},
        {CConvoyCreationWindow::WINDOW_TYPE, LIST, {"list"}},
        {CConvoyCreationWindow::WINDOW_TYPE, BUTTON, {"cancel"}},
        {CConvoyProvinceEntry::WINDOW_TYPE, TEXT, {"name"}},
        {CConvoyProvinceEntry::WINDOW_TYPE, BUTTON, {"select"}},
    };
    for (const SElements& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        for (const std::string& name : table.m_Names)
            EXPECT_TRUE(HasElement(*window, table.m_Kind, name)) << table.m_Window << " " << name;
    }
    // Overlapping boxes have no value in EKind, so they are looked up directly. The trade window
    // type already passed the null assertion in the loop above.
    CWindow* trade = m_Gui->CreateWindow(CTradeItem::WINDOW_TYPE);
    for (const char* box : {"sales_box", "purchase_box"})
        EXPECT_NE(trade->FindOverlappingElementsBox(box), nullptr) << box;
    EXPECT_NE(m_Gui->CreateWindow(CTradeItem::GOODS_ROW_TYPE), nullptr);
    // The goods icons are types created by name and not elements of a window. The name is the
    // goods' key followed by ICON_SUFFIX, for each index below GOODS_TRADED_COUNT.
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
    {
        const std::string type = std::string(GetGoodsKey(goods)) + CTradeItem::ICON_SUFFIX;
        EXPECT_NE(m_Gui->CreateIcon(type, 0), nullptr) << type;
    }
    // Every sub-unit draws inline in a need row's text.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        EXPECT_NE(m_Graphics->GetTypes().FindSpriteType("GFX_counter_" + type->GetKey()), nullptr) << type->GetKey();
    for (const char* key : {"TRADE_IS_INACTIVE", "PW_EXPORTING", "PW_IMPORTING", "CANCELTRADETITLE",
                            "CANCELTRADENEWDESC", "NO_NEEDS_FOR_BUILDS", "LEND_LEASE_CONVOYED_TO",
                            "LEND_LEASE_CONVOYED_FROM", "LEND_LEASE_CONVOY_DESC", "LL_CONVOY_EFF_DESC",
                            "LL_CONVOY_EFF_LOW_DESC", "LEND_LEASE_CONVOY_OWNER_DESC", "CONV_SHIP_IRO",
                            "NO_CONVOY_SHIP", "CONV_EFF_IRO", "CONVOYS_RUNNING", "CONVOYS_AVAIL", "CDW_ORIGIN",
                            "CDW_DESTINATION", "NUKE_PRODUCTION", "NO_NUKE_PRODUCTION", "THEATRE_ASSIGN_TROOPS_DESC",
                            "LEDGER_ESCORTS", "NEED", "BUILD_ADD_REM_BUNDLE", "CONVOYS"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A window of the interface, or a sub-window of one after a slash.
CWindow* CreatePath(CGui& gui, const std::string& path)
{
    // Without a slash the position is npos: substr(0, npos) gives the whole path, the loop is
    // skipped, and the result is the same as from a plain CreateWindow call.
    const std::size_t slash = path.find('/');
    CWindow* window = gui.CreateWindow(path.substr(0, slash));
    // from stays on the slash before the next name. The null test comes first, so a path with an
    // unknown part ends the walk and yields null for the caller to assert on.
    for (std::size_t from = slash; window != nullptr && from != std::string::npos;)
    {
        const std::size_t next = path.find('/', from + 1);
        // In "ship_builder_window/selected_ship_window/shipbuild_model_selection" the slashes are
        // at 19 and 40. The first pass takes 40 - 19 - 1 = 20 characters from 20,
        // "selected_ship_window"; the second finds no further slash and passes npos to take the
        // rest.
        window = window->FindWindow(path.substr(from + 1, next == std::string::npos ? next : next - from - 1));
        from = next;
    }
    return window;
}

// The three build panels share most of their elements, so their tables are generated in a loop;
// elements of a single panel, its sub-windows and the confirm window are written out and appended.
// All of them then go through one lookup loop.
TEST_P(ProductionWorldTest, TheBuildPanelsAndTheirRowsBuildWithEveryElementTheyLookUp)
{
    // Names are matched letter for letter, so the differing spellings "parallel_minus",
    // "parallell_plus" and "paralell_value" have to stay the same here, in the gui data and in the
    // code that looks them up.
    const std::vector<std::string> common = {"accept", "cancel", "parallel_minus", "parallell_plus", "serial_minus",
                                             "serial_plus"};
    const std::vector<std::string> texts = {"paralell_value", "serial_value",    "paralell_label",
                                            "serial_label",   "ic_cost_label",   "ic_cost_value",
                                            "mp_cost_value",  "build_time_label", "build_time_value",
                                            "on_complete_impact"};
    const std::vector<std::string> icons = {"on_complete_icon", "selected_brigade_red", "selected_brigade_orange",
                                            "selected_brigade_green"};
    // The columns are held by pointer, not copied, and the same array is used again further down
    // to derive the tooltip keys. A sort column added to a panel is thus checked for both its
    // button and its texts.
    const std::pair<const char*, const std::vector<SSortColumn>*> panels[] = {
        {CBrigadeBuilder::WINDOW_TYPE, &GetBrigadeSortColumns()},
        {CAirBuilder::WINDOW_TYPE, &GetAirSortColumns()},
        {CShipBuilder::WINDOW_TYPE, &GetShipSortColumns()}};
    std::vector<SElements> tables;
    for (const auto& [panel, columns] : panels)
    {
        // A fresh copy for each panel, so that the sort buttons of one panel are not demanded of
        // the next.
        std::vector<std::string> buttons = common;
        for (const SSortColumn& column : *columns)
            buttons.push_back(column.m_Button);
        tables.push_back({panel, BUTTON, buttons});
        tables.push_back({panel, TEXT_BOX, texts});
        tables.push_back({panel, ICON, icons});
        tables.push_back({panel, LIST, {"queue"}});
    }
    // Window names with slashes lead to sub-windows, such as the selection panes inside the
    // builders, and are resolved by CreatePath. Names without a slash are window types.
    const std::vector<SElements> own = {
        {"brigade_builder_window", CHECK_BOX, {"as_reserves"}},
        {"ship_builder_window", CHECK_BOX, {"add_cag"}},
        {"brigade_builder_window/selected_brigade_window", ICON, {"selected_brigade_photo"}},
        {"brigade_builder_window/selected_brigade_window", TEXT_BOX,
         {"selected_brigade_label", "selected_brigade_description"}},
        {"brigade_builder_window/selected_brigade_window", LIST, {"stats_pos"}},
        {"air_builder_window/selected_air_window", ICON, {"selected_plane_photo"}},
        {"air_builder_window/selected_air_window", TEXT_BOX, {"selected_plane_label"}},
        {"air_builder_window/selected_air_window", LIST, {"stats_pos", "selected_plane_desc_list"}},
        {"ship_builder_window/selected_ship_window", ICON, {"selected_ship_photo"}},
        {"ship_builder_window/selected_ship_window", TEXT_BOX, {"selected_ship_label"}},
        {"ship_builder_window/selected_ship_window", LIST, {"stats_pos", "models"}},
        {"ship_builder_window/selected_ship_window/shipbuild_model_selection", TEXT_BOX, {"name"}},
        {"ship_builder_window/selected_ship_window/shipbuild_model_selection", LIST, {"list"}},
        {"ship_builder_window/selected_ship_window/shipbuild_model_selection", BUTTON, {"back_button"}},
        {CConfirmBuild::WINDOW_TYPE, BUTTON, common},
        {CConfirmBuild::WINDOW_TYPE, TEXT_BOX,
         {"paralell_value", "serial_value", "ic_cost_value", "build_time_value", "label", "on_complete_impact"}},
        {CConfirmBuild::WINDOW_TYPE, ICON,
         {"selected_brigade_red", "selected_brigade_orange", "selected_brigade_green", "photo", "on_complete_icon"}},
        {"air_desc_entry", TEXT_BOX, {"selected_plane_description"}},
        {"shipbuild_model_entry", TEXT_BOX, {"title", "name"}},
        {"shipbuild_model_entry", BUTTON, {"select"}},
        {"shipbuild_possible_model_entry", TEXT_BOX, {"name", "effect"}},
        {"shipbuild_possible_model_entry", BUTTON, {"change"}},
        {"shipbuild_possible_model_entry", ICON, {"current_model"}},
    };
    tables.insert(tables.end(), own.begin(), own.end());
    const std::pair<const char*, const std::vector<std::string>*> rows[] = {
        {"brigade_entry_3", &GetBrigadeBuildColumns()},
        {"build_air_entry", &GetAirBuildColumns()},
        {"build_ship_entry", &GetShipBuildColumns()}};
    for (const auto& [row, columns] : rows)
    {
        // Copied because the list is reached through a pointer to const; "name" is added as the
        // one text box that does not come from the columns.
        std::vector<std::string> values = *columns;
        values.push_back("name");
        tables.push_back({row, TEXT_BOX, values});
        tables.push_back({row, BUTTON, {"select"}});
        tables.push_back({row, ICON, {"counter_type", "counter_size"}});
    }
    // CreatePath takes the place of CreateWindow here, since the joined tables mix plain window
    // types with paths to sub-windows.
    for (const SElements& table : tables)
    {
        CWindow* window = CreatePath(*m_Gui, table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        for (const std::string& name : table.m_Names)
            EXPECT_TRUE(HasElement(*window, table.m_Kind, name)) << table.m_Window << " " << name;
    }

    const CObjectTypeTables& types = m_Graphics->GetTypes();
    std::vector<std::string> sprites = {"picture_convoy", "picture_escort", "GFX_no_ship_selected"};
    for (std::size_t group = 0; group < GetUnitGroupNames().size(); ++group)
        sprites.push_back("GFX_brigade_listbutton" + std::to_string(group));
    for (const std::string& building : GetBuildingTypeNames())
        sprites.push_back("picture_" + building);
    for (const char* category : GetPracticalCategoryKeys())
        sprites.push_back(std::string("icon_") + category);
    for (const std::string& sprite : sprites)
        EXPECT_NE(types.FindSpriteType(sprite), nullptr) << sprite;
    std::vector<std::string> keys = {"SURFACE_DEFENCE", "BUILD_ADD_REM_BUNDLE", "DAYS",   "MONTHS",
                                     "PW_IC_COST",      "CGM_IC_COST",          "PW_PARALELL", "BRIGADES_TO_BUILD",
                                     "AIRS_TO_BUILD",   "NAVIES_TO_BUILD",      "BUILD",  "START_PRODUCTION",
                                     "ESCORTS",         "CONVOYS"};
    // Each sort column needs two texts: a tooltip key K requires both K_IRO and K_DRO.
    for (const auto& [panel, columns] : panels)
        for (const SSortColumn& column : *columns)
            for (const char* suffix : {"_IRO", "_DRO"})
                keys.push_back(column.m_TooltipKey + std::string(suffix));
    for (const std::string& key : keys)
        EXPECT_NE(GetLocalisedText(key), key) << key;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Besides the usual lookup by kind, this test ties the designer to the data it is generated from:
// the number of template slots, the division figures and the unit groups decide which buttons,
// icons, sprites and texts must exist.
TEST_P(ProductionWorldTest, TheDivisionDesignerAndItsPickerBuildWithEveryElementTheyLookUp)
{
    std::vector<std::string> buttons = {"accept", "cancel", "parallel_minus", "parallell_plus", "serial_minus",
                                        "serial_plus", "save_template"};
    // The texts laid over the buttons that change them.
    std::vector<std::string> labels = {"accept_label"};
    // Slot names count from 1 up to and including TEMPLATE_SLOTS, and each slot needs a button and
    // a TEXT of the same name with "_label" added. The PW_TEMPLATE_ text keys checked further down
    // count from 0.
    for (int index = 1; index <= CDivisionDesigner::TEMPLATE_SLOTS; ++index)
    {
        buttons.push_back(CDivisionDesigner::TEMPLATE_BUTTON + std::to_string(index));
        labels.push_back(CDivisionDesigner::TEMPLATE_BUTTON + std::to_string(index) + "_label");
    }
    std::vector<std::string> texts = {"paralell_value",  "serial_value",    "paralell_label",  "serial_label",
                                      "ic_cost_label",   "ic_cost_value",   "mp_cost_value",   "build_time_label",
                                      "build_time_value", "combined_arms_bonus_value"};
    std::vector<std::string> icons = {"selected_brigade_red", "selected_brigade_orange", "selected_brigade_green",
                                      "selected_photo", "terrainbonus"};
    for (const SDivisionFigure& figure : GetDivisionFigures())
    {
        texts.push_back(figure.m_Value);
        // A figure without a total has a null pointer here and asks for no icon. The test is
        // needed, since building a string from a null pointer is undefined behaviour.
        if (figure.m_Total != nullptr)
            icons.push_back(figure.m_Total);
    }
    // The game's default group 0, then the data's.
    const int groups = static_cast<int>(GetUnitGroupNames().size()) + 1;
    // Requires at least two groups from the data besides group 0. With fewer, the loop below would
    // check one indicator or none and the test would prove little.
    ASSERT_GT(groups, 2);
    // Starts at 1, as no indicator is expected for group 0. With four groups in the data, groups
    // is 5 and the icons end in 1 to 4.
    for (int group = 1; group < groups; ++group)
        icons.push_back("combined_arms_indicator_" + std::to_string(group));
    std::vector<std::string> sorts;
    for (const SSortColumn& column : GetBrigadeSortColumns())
        sorts.push_back(column.m_Button);
    // Fixes the number of sort buttons, so adding or removing a brigade sort column also means
    // changing this figure.
    ASSERT_EQ(sorts.size(), 21u);
    std::vector<std::string> columns = GetBrigadeBuildColumns();
    columns.push_back("name");
    // The designer and its picker are separate window types, each with its own rows, and so are
    // the entries of their lists.
    const std::vector<SElements> tables = {
        {CDivisionDesigner::WINDOW_TYPE, BUTTON, buttons},
        {CDivisionDesigner::WINDOW_TYPE, TEXT_BOX, texts},
        {CDivisionDesigner::WINDOW_TYPE, TEXT, labels},
        {CDivisionDesigner::WINDOW_TYPE, ICON, icons},
        {CDivisionDesigner::WINDOW_TYPE, CHECK_BOX, {"as_reserves"}},
        {CDivisionDesigner::WINDOW_TYPE, LIST, {CDivisionDesigner::BRIGADE_QUEUE, "on_complete_box"}},
        {CDivisionDesigner::PICKER_TYPE, BUTTON, sorts},
        {CDivisionDesigner::PICKER_TYPE, LIST, {CBrigadePicker::LIST}},
        {CSelectedBrigadeEntry::WINDOW_TYPE, BUTTON, {"cancel"}},
        {CSelectedBrigadeEntry::WINDOW_TYPE, TEXT_BOX, {"name"}},
        {CSelectedBrigadeEntry::WINDOW_TYPE, ICON, {"counter_type", "counter_size"}},
        {CPossibleBrigadeEntry::WINDOW_TYPE, BUTTON, {"select"}},
        {CPossibleBrigadeEntry::WINDOW_TYPE, TEXT_BOX, columns},
        {CPossibleBrigadeEntry::WINDOW_TYPE, ICON, {"counter_type", "counter_size"}},
        {"on_complete_entry", ICON, {"on_complete_icon"}},
        {"on_complete_entry", TEXT_BOX, {"on_complete_impact"}},
    };
    for (const SElements& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        for (const std::string& name : table.m_Names)
            EXPECT_TRUE(HasElement(*window, table.m_Kind, name)) << table.m_Window << " " << name;
    }

    // Each indicator shows a lit and an unlit frame per group, the softness two.
    const CObjectTypeTables& types = m_Graphics->GetTypes();
    // With four groups in the data, groups is 5 and the text must contain "noOfFrames = 9". The
    // expected count moves with the unit groups, so a new group needs the frames to be generated
    // anew.
    EXPECT_NE(ReadWorldFile(m_DataFolder / DIVISION_DESIGNER_GFX_PATH).find("noOfFrames = " +
                                                                            std::to_string(2 * groups - 1)),
              std::string::npos);
    std::string gfx;
    for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "interface"))
        if (entry.path().extension() == ".gfx")
            gfx += ReadWorldFile(entry.path());
    EXPECT_EQ(UndefinedGuiNames(ReadWorldFile(m_DataFolder / DIVISION_DESIGNER_GUI_PATH), "spriteType", gfx),
              std::vector<std::string>());
    // Unlike the indicators, the list buttons include group 0: for groups equal to 5 the names end
    // in 0 to 4.
    for (int group = 0; group < groups; ++group)
        EXPECT_NE(types.FindSpriteType("GFX_divdesigner_listbutton" + std::to_string(group)), nullptr) << group;

    std::vector<std::string> keys = {"BUILD_CA_BONUS_VALUE", "RIVER_ADJUSTER", "NIGHT_ADJUSTER", "FORT_ADJUSTER",
                                     "AMPH_ADJUSTER",        "UA_ATTACK",      "UA_DEFENCE",     "UA_MOVEMENT",
                                     "UA_ATTRITION",         "DIVISIONS_TO_BUILD", "BUILD",      "CGM_IC_COST"};
    for (int index = 0; index < CDivisionDesigner::TEMPLATE_SLOTS; ++index)
        keys.push_back("PW_TEMPLATE_" + std::to_string(index));
    // A group's name is itself a text key, and a second key adds "_desc" for its description.
    for (const std::string& group : GetUnitGroupNames())
    {
        keys.push_back(group);
        keys.push_back(group + "_desc");
    }
    // An index with an empty name adds no key. The first character is read directly, so
    // GetSampleTerrainName has to return a valid string for all 64 indices.
    for (int terrain = 0; terrain < 64; ++terrain)
        if (*GetSampleTerrainName(terrain) != '\0')
            keys.push_back(GetSampleTerrainName(terrain));
    // All rows are taken here, with no exception for an empty English text as in the production
    // rows. A key that is already in the list is simply checked twice.
    for (const SLocalisationRow& row : GetDivisionDesignerTextRows())
        keys.push_back(row.m_Key);
    for (const std::string& key : keys)
        EXPECT_NE(GetLocalisedText(key), key) << key;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Runs each test above once per world size, so five tests give fifteen runs, and WorldSizeTestName
// supplies the suffix that tells them apart. Expectations must therefore hold for all three sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, ProductionWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
