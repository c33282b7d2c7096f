// The build panels stand in the production screen's place below its
// headline; the confirmation stands over the screen's middle.

#include "worldgen/build_panel_writer.h"

#include "worldgen/building_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/unit_writer.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
using namespace gui_block;

// Builds the windows, list rows, sprites and texts of the brigade, air and ship build panels and
// of the build confirmation. Three column lists drive the work: ColumnEdges turns a list into
// pixel edges, and rows, sort buttons and sort sprites take their widths from those edges, while
// the heading texts come from the same lists. PanelWindow lays out what the three panels share,
// and each panel then adds its own option box and its sub-window for the selected type. Positions
// are fixed pixel numbers that fit closely together, so a changed size usually means moving its
// neighbours.
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";
constexpr const char* SORT_SPRITE = "GFX_build_sort_button";
constexpr const char* STEP_SPRITE = "GFX_build_step_button";
constexpr const char* ROW_BUTTON_SPRITE = "GFX_build_row_button";
constexpr const char* PHOTO_SPRITE = "GFX_build_photo";
constexpr const char* ON_COMPLETE_SPRITE = "GFX_build_on_complete";
constexpr const char* MODEL_MARK_SPRITE = "GFX_build_current_model";
constexpr int PANEL_WIDTH = 1000;
// Leaves room for the select button of 24 pixels at the row's left edge.
constexpr int NAME_LEFT = 28;
constexpr int VALUES_LEFT = 170;
constexpr int VALUES_RIGHT = 980;
constexpr int ROW_HEIGHT = 22;
constexpr int PHOTO_WIDTH = 64;
constexpr int PHOTO_HEIGHT = 48;

// The sort buttons and the text rows both build their key here, so a heading finds its text: "ic"
// gives BUILD_COL_ic.
std::string ColumnKey(const std::string& column)
{
    return "BUILD_COL_" + column;
}

// The cost per day, with two decimals above a hundred ("115.20"), needs more
// than a share of the ship builder's 24 columns; the others share the rest.
constexpr const char* COST_COLUMN = "ic";
// Also the threshold for widening: columns that get at least this much from an even share stay
// equal.
constexpr int COST_WIDTH = 46;

// Each column's left edge, and the values' right edge last.
std::vector<int> ColumnEdges(const std::vector<std::string>& columns)
{
    // The list must not be empty, since the count is a divisor just below.
    const int count = static_cast<int>(columns.size());
    const int even = (VALUES_RIGHT - VALUES_LEFT) / count;
    // The check for more than one column keeps the next line from dividing by zero, and without a
    // cost column there is nothing to widen.
    const bool widened = even < COST_WIDTH && count > 1 &&
                         std::find(columns.begin(), columns.end(), COST_COLUMN) != columns.end();
    // The cost column's width is set aside first and the rest shared. For the 24 ship columns the
    // even share is 810 / 24 = 33, so the cost takes 46 and the others (810 - 46) / 23 = 33 each.
    const int step = widened ? (VALUES_RIGHT - VALUES_LEFT - COST_WIDTH) / (count - 1) : even;
    std::vector<int> edges = {VALUES_LEFT};
    // Gives one edge more than there are columns, so column i runs from edge i to edge i + 1.
    // Integer division can leave the last edge short of VALUES_RIGHT: the ship columns end at 170
    // + 23 * 33 + 46 = 975.
    for (const std::string& column : columns)
        edges.push_back(edges.back() + (widened && column == COST_COLUMN ? COST_WIDTH : step));
    return edges;
}

// A column's sort button fills its column but for a gap of two pixels to the
// next one.
constexpr int SORT_GAP = 2;
constexpr int SORT_HEIGHT = 16;
// The name carries the button's width, not the column's: a column of 40 pixels uses
// GFX_build_sort_button_38. GetBuildPanelSprites defines its sprites through this same function,
// so the two cannot drift apart.
std::string ColumnSortSprite(int columnWidth)
{
    return std::string(SORT_SPRITE) + "_" + std::to_string(columnWidth - SORT_GAP);
}

} // namespace

namespace build_panel_parts
{
using namespace gui_block;

// The row of a panel's list: the select button, the name, the counter and
// one value text per column.
CGuiBlock TypeRow(const std::string& name, const std::vector<std::string>& columns)
{
    CGuiBlock row = Row(name, VALUES_RIGHT, ROW_HEIGHT);
    row.Add(Button("select", ROW_BUTTON_SPRITE, 0, 0, ""));
    // Both counter icons stand on the same spot, the size drawn for the same counter as the type.
    row.Add(Icon("counter_type", "GFX_prod_counter", NAME_LEFT, 3));
    row.Add(Icon("counter_size", "GFX_counter_size", NAME_LEFT, 3));
    // A long type name takes a second line.
    row.Add(TextBox("name", NAME_LEFT + 28, 0, VALUES_LEFT - NAME_LEFT - 30, ROW_HEIGHT, "PROD_EMPTY"));
    // Edge i + 1 exists for the last column too, because ColumnEdges returns the closing edge. The
    // 2 pixels taken off each width keep neighbouring values apart.
    const std::vector<int> edges = ColumnEdges(columns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        row.Add(TextBox(columns[i], edges[i], 4, edges[i + 1] - edges[i] - 2, 14, "PROD_EMPTY"));
    return row;
}

// Uses the same edges as TypeRow, so headings and values keep the same step. A column list with
// other widths than the three panels' needs sprites of its own, as GetBuildPanelSprites covers the
// widths of those three.
void AddSortButtons(CGuiBlock& window, const std::vector<std::string>& columns)
{
    // The type heading is no value column, so it stands over the names and takes the plain sprite
    // with its fixed width of 38.
    window.Add(Button("sort_prio", SORT_SPRITE, NAME_LEFT, 8, ColumnKey("prio")));
    const std::vector<int> edges = ColumnEdges(columns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        window.Add(Button("sort_" + columns[i], ColumnSortSprite(edges[i + 1] - edges[i]), edges[i], 8,
                          ColumnKey(columns[i])));
}

// Lays label, minus, value and plus from left to right over 204 pixels: the steps are 18 wide, so
// minus ends at x + 150 before the value at x + 154, which ends at x + 184 before plus at x + 186.
// The names of buttons and value are passed whole because they do not follow from the label's
// name. The texts sit 2 pixels lower to centre 14 pixels of height on a button of 18.
static void AddRunCounter(CGuiBlock& window, const std::string& count, const std::string& minus, const std::string& plus,
                   const std::string& value, int x, int y, const std::string& label)
{
    window.Add(TextBox(count + "_label", x, y + 2, 130, 14, label));
    window.Add(Button(minus, STEP_SPRITE, x + 132, y, "BUILD_MINUS"));
    window.Add(TextBox(value, x + 154, y + 2, 30, 14, "PROD_EMPTY"));
    window.Add(Button(plus, STEP_SPRITE, x + 186, y, "BUILD_PLUS"));
}

// The second counter stands 24 pixels lower, which leaves 6 between the step buttons. A caller
// needs about 204 by 42 pixels free.
void AddRunCounters(CGuiBlock& window, int x, int y)
{
    AddRunCounter(window, "paralell", "parallel_minus", "parallell_plus", "paralell_value", x, y, "PW_PARALELL");
    AddRunCounter(window, "serial", "serial_minus", "serial_plus", "serial_value", x, y + 24, "PW_SERIAL");
}

void AddColourMarks(CGuiBlock& window, int x, int y)
{
    // The three marks share one position and differ by colour alone, so they cover one another
    // when shown together.
    for (const char* colour : {"red", "orange", "green"})
        window.Add(Icon(std::string("selected_brigade_") + colour, std::string("GFX_production_queue_") + colour, x, y));
}

} // namespace build_panel_parts

namespace
{
using namespace gui_block;
using namespace build_panel_parts;

// The order's counters, totals, mark, completion and the two buttons.
void AddOrderArea(CGuiBlock& window, int y)
{
    AddRunCounters(window, 20, y);
    window.Add(TextBox("ic_cost_label", 260, y + 2, 110, 14, "PW_IC_COST"));
    window.Add(TextBox("ic_cost_value", 372, y + 2, 70, 14, "PROD_EMPTY"));
    window.Add(TextBox("mp_cost_value", 372, y + 26, 70, 14, "PROD_EMPTY"));
    window.Add(TextBox("build_time_label", 260, y + 50, 110, 14, "PW_BUILD_TIME"));
    window.Add(TextBox("build_time_value", 372, y + 50, 90, 14, "PROD_EMPTY"));
    AddColourMarks(window, 470, y);
    window.Add(Icon("on_complete_icon", ON_COMPLETE_SPRITE, 490, y));
    window.Add(TextBox("on_complete_impact", 514, y + 2, 50, 14, "PROD_EMPTY"));
    window.Add(Button("accept", BUTTON_SPRITE, 760, y, "START_PRODUCTION"));
    window.Add(Button("cancel", BUTTON_SPRITE, 870, y, "BUILD_CANCEL"));
}

// Stacks the shared parts from top to bottom: sort buttons from 8 to 24, the list from 30 to 320,
// a gap for the selected type's sub-window from 326 to 462, and the order area from 470. The last
// text ends at 534, inside the height of 540.
CGuiBlock PanelWindow(const std::string& name, const std::vector<std::string>& columns)
{
    CGuiBlock window = Window(name, 8, 100, PANEL_WIDTH, 540);
    AddSortButtons(window, columns);
    window.Add(List("queue", 8, 30, 984, 290));
    AddOrderArea(window, 470);
    return window;
}

// Fills the gap that PanelWindow leaves between list and order area. The label takes the top 28
// pixels beside the photo, callers put their description from 30 to 100, and the row of values
// starts at 104; its height of 26 holds one TypeRow of 22.
CGuiBlock SelectedWindow(const std::string& name, const std::string& photo, const std::string& photoSprite,
                         const std::string& label)
{
    CGuiBlock window = Window(name, 8, 326, 984, 136, nullptr, false);
    window.Add(Icon(photo, photoSprite, 0, 0));
    window.Add(TextBox(label, PHOTO_WIDTH + 8, 0, 300, 28, "PROD_EMPTY"));
    window.Add(List("stats_pos", 0, 104, 984, 26, nullptr));
    return window;
}

CGuiBlock BrigadeWindow()
{
    CGuiBlock window = PanelWindow("brigade_builder_window", GetBrigadeBuildColumns());
    // Stands in the order area's gap, level with its first line of text: 580 + 160 ends at 740,
    // before the accept button.
    window.Add(LabelledCheckBox("as_reserves", 580, 472, 160, "BUILD_AS_RESERVES"));
    CGuiBlock selected =
        SelectedWindow("selected_brigade_window", "selected_brigade_photo", PHOTO_SPRITE, "selected_brigade_label");
    selected.Add(TextBox("selected_brigade_description", PHOTO_WIDTH + 8, 30, 600, 70, "PROD_EMPTY"));
    // The sub-window is filled before it is added, so nothing depends on whether Add keeps a copy.
    window.Add(selected);
    return window;
}

CGuiBlock AirBuilderWindow()
{
    CGuiBlock window = PanelWindow("air_builder_window", GetAirBuildColumns());
    CGuiBlock selected =
        SelectedWindow("selected_air_window", "selected_plane_photo", PHOTO_SPRITE, "selected_plane_label");
    // A list takes the place of the brigade panel's single description text. Its 70 pixels hold
    // five rows of AirDescriptionRow, 14 high each, and both are 600 wide.
    selected.Add(List("selected_plane_desc_list", PHOTO_WIDTH + 8, 30, 600, 70, nullptr));
    window.Add(selected);
    return window;
}

// Placed inside the ship sub-window: 700 + 284 reaches its right edge at 984, and the height of
// 104 stops where the row of values begins. The list ends at 82, just above the back button at 84.
CGuiBlock ModelSelectionWindow()
{
    CGuiBlock window = Window("shipbuild_model_selection", 700, 0, 284, 104);
    window.Add(TextBox("name", 4, 4, 200, 14, "PROD_EMPTY"));
    window.Add(List("list", 4, 20, 262, 62, nullptr));
    window.Add(Button("back_button", STEP_SPRITE, 260, 84, "BUILD_BACK"));
    return window;
}

CGuiBlock ShipWindow()
{
    CGuiBlock window = PanelWindow("ship_builder_window", GetShipBuildColumns());
    window.Add(LabelledCheckBox("add_cag", 580, 472, 160, "BUILD_ADD_CAG"));
    CGuiBlock selected =
        SelectedWindow("selected_ship_window", "selected_ship_photo", "GFX_no_ship_selected", "selected_ship_label");
    // Starts after the label, which ends at 372, and ends at 680, before the model selection at
    // 700. Five rows of CurrentModelRow fit its height.
    selected.Add(List("models", 380, 0, 300, 100, nullptr));
    selected.Add(ModelSelectionWindow());
    window.Add(selected);
    return window;
}

// Repeats the names of the order area, such as "accept", "ic_cost_value" and "on_complete_icon",
// in a window of their own with a tighter layout. It has no manpower value and no list.
CGuiBlock ConfirmWindow()
{
    CGuiBlock window = Window("confirm_build", 300, 260, 440, 200);
    window.Add(Icon("photo", PHOTO_SPRITE, 10, 10));
    window.Add(TextBox("label", 84, 10, 260, 14, "PROD_EMPTY"));
    window.Add(Icon("on_complete_icon", ON_COMPLETE_SPRITE, 84, 30));
    window.Add(TextBox("on_complete_impact", 108, 32, 60, 14, "PROD_EMPTY"));
    // The counters end at 66 + 24 + 18 = 108, which leaves the lines from 120 on for cost and
    // time.
    AddRunCounters(window, 10, 66);
    window.Add(TextBox("ic_cost_label", 10, 120, 130, 14, "PW_IC_COST"));
    window.Add(TextBox("ic_cost_value", 142, 120, 80, 14, "PROD_EMPTY"));
    window.Add(TextBox("build_time_label", 10, 140, 130, 14, "PW_BUILD_TIME"));
    window.Add(TextBox("build_time_value", 142, 140, 100, 14, "PROD_EMPTY"));
    AddColourMarks(window, 250, 120);
    window.Add(Button("accept", BUTTON_SPRITE, 20, 166, "START_PRODUCTION"));
    window.Add(Button("cancel", BUTTON_SPRITE, 230, 166, "BUILD_CANCEL"));
    return window;
}

CGuiBlock AirDescriptionRow()
{
    CGuiBlock row = Row("air_desc_entry", 600, 14);
    row.Add(TextBox("selected_plane_description", 0, 0, 600, 14, "PROD_EMPTY"));
    return row;
}

// Shows a title with a model name and a step button to choose another. The button ends at 286,
// inside the row's 290, and the row fits the "models" list of 300.
CGuiBlock CurrentModelRow()
{
    CGuiBlock row = Row("shipbuild_model_entry", 290, 20);
    row.Add(TextBox("title", 0, 3, 120, 14, "PROD_EMPTY"));
    row.Add(TextBox("name", 122, 3, 140, 14, "PROD_EMPTY"));
    row.Add(Button("select", STEP_SPRITE, 268, 1, "BUILD_CHOOSE"));
    return row;
}

// The mark for the model in use has 12 pixels at the left, and the name starts at 16 whether it
// shows or not. At 256 by 20, three rows fit the list of ModelSelectionWindow.
CGuiBlock PossibleModelRow()
{
    CGuiBlock row = Row("shipbuild_possible_model_entry", 256, 20);
    row.Add(Icon("current_model", MODEL_MARK_SPRITE, 0, 3));
    row.Add(TextBox("name", 16, 3, 100, 14, "PROD_EMPTY"));
    row.Add(TextBox("effect", 118, 3, 114, 14, "PROD_EMPTY"));
    row.Add(Button("change", STEP_SPRITE, 236, 1, "BUILD_CHOOSE"));
    return row;
}

// Each column's heading: one word of at most five letters, so that it fits
// the narrowest column (the ship builder's) in the small font.
std::string ShortLabel(const std::string& column)
{
    static const std::map<std::string, std::string> headings = {
        {"str", "Str"},       {"org", "Org"},      {"cw", "Width"},     {"sa", "Soft"},      {"ha", "Hard"},
        {"aa", "AirA"},       {"piercing", "Pierc"}, {"armored", "Armor"}, {"def", "Def"},     {"ad", "AirD"},
        {"tou", "Tough"},     {"sof", "Softn"},    {"speed", "Speed"},  {"sup", "Suppr"},    {"sc", "Suppl"},
        {"fc", "Fuel"},       {"mp", "MP"},        {"ic", "IC"},        {"time", "Days"},    {"off", "Offic"},
        {"hard_a", "Hard"},   {"soft_a", "Soft"},  {"sea_a", "Naval"},  {"air_a", "AirA"},   {"strat_a", "Strat"},
        {"surf_d", "SurfD"},  {"air_d", "AirD"},   {"sur_det", "SDet"}, {"air_det", "ADet"}, {"trans", "Trans"},
        {"range", "Range"},   {"con_a", "Conv"},   {"sub_a", "Sub"},    {"shore", "Shore"},  {"sea_d", "SeaD"},
        {"sub_det", "UDet"},  {"visibi", "Vis"},   {"distance", "Dist"}, {"hull", "Hull"},   {"pos", "Pos"},
    };
    // A column without an entry is headed by its raw name, which may be too long for its column;
    // the three lists have an entry for each of their columns.
    const auto found = headings.find(column);
    return found != headings.end() ? found->second : column;
}
} // namespace

// A column added here reaches the rows, sort buttons, sprites and texts by itself, and needs only
// a heading in ShortLabel. It also narrows the others: 20 columns get 40 pixels each beside the
// cost's 46.
const std::vector<std::string>& GetBrigadeBuildColumns()
{
    static const std::vector<std::string> columns = {"str", "org", "cw",  "sa",  "ha", "aa", "piercing",
                                                     "armored", "def", "ad", "tou", "sof", "speed", "sup",
                                                     "sc",  "fc",  "mp",  "ic",  "time", "off"};
    return columns;
}

// With 19 columns the even share is 42, still under the cost's 46, so the cost is widened here
// too.
const std::vector<std::string>& GetAirBuildColumns()
{
    static const std::vector<std::string> columns = {"org",     "hard_a",  "soft_a", "sea_a", "air_a",
                                                     "strat_a", "surf_d",  "air_d",  "sur_det", "air_det",
                                                     "trans",   "range",   "speed",  "sc",    "fc",
                                                     "ic",      "mp",      "time",   "off"};
    return columns;
}

const std::vector<std::string>& GetShipBuildColumns()
{
    static const std::vector<std::string> columns = {
        "org",     "con_a",  "sea_a", "sub_a", "air_a",    "shore", "sea_d", "air_d", "sur_det", "air_det", "sub_det",
        "visibi",  "trans",  "range", "distance", "speed", "hull",  "sc",    "fc",    "ic",      "mp",      "time",
        "pos",     "off"};
    return columns;
}

// Returns four windows and the six row types. The sub-windows do not appear in the list, because
// they are already nested inside their panels.
std::vector<CGuiBlock> BuildBuildPanelTypes()
{
    return {BrigadeWindow(),
            AirBuilderWindow(),
            ShipWindow(),
            ConfirmWindow(),
            TypeRow("brigade_entry_3", GetBrigadeBuildColumns()),
            TypeRow("build_air_entry", GetAirBuildColumns()),
            AirDescriptionRow(),
            TypeRow("build_ship_entry", GetShipBuildColumns()),
            CurrentModelRow(),
            PossibleModelRow()};
}

std::vector<SGuiSprite> GetBuildPanelSprites()
{
    std::vector<SGuiSprite> sprites = {
        {SORT_SPRITE, "build_sort_button.tga", 1, 38, SORT_HEIGHT, 0xFF3A4A5A},
        {STEP_SPRITE, "build_step_button.tga", 1, 18, 18, 0xFF4A5A6A},
        {ROW_BUTTON_SPRITE, "build_row_button.tga", 1, 24, ROW_HEIGHT, 0xFF34506E},
        {PHOTO_SPRITE, "build_photo.tga", 1, PHOTO_WIDTH, PHOTO_HEIGHT, 0xFF283440},
        {ON_COMPLETE_SPRITE, "build_on_complete.tga", 1, 20, 16, 0xFF607850},
        {MODEL_MARK_SPRITE, "build_current_model.tga", 1, 12, 12, 0xFFD0B040},
        {"picture_convoy", "picture_convoy.tga", 1, PHOTO_WIDTH, PHOTO_HEIGHT, 0xFF405878},
        {"picture_escort", "picture_escort.tga", 1, PHOTO_WIDTH, PHOTO_HEIGHT, 0xFF506888},
    };
    // A set, because many columns share a width and each sprite should be defined once. The three
    // lists give 33, 40, 42 and 46, so four sprites of 31, 38, 40 and 44 pixels follow.
    std::set<int> sortWidths;
    // Taking addresses is sound because each function returns a reference to a static list that
    // outlives the loop.
    for (const auto* columns : {&GetBrigadeBuildColumns(), &GetAirBuildColumns(), &GetShipBuildColumns()})
    {
        const std::vector<int> edges = ColumnEdges(*columns);
        // Comparing i + 1 skips the closing edge, which starts no column.
        for (std::size_t i = 0; i + 1 < edges.size(); ++i)
            sortWidths.insert(edges[i + 1] - edges[i]);
    }
    for (const int width : sortWidths)
        sprites.push_back({ColumnSortSprite(width), "build_sort_button_" + std::to_string(width - SORT_GAP) + ".tga", 1,
                           width - SORT_GAP, SORT_HEIGHT, 0xFF3A4A5A});
    const std::vector<std::string> groups = GetUnitGroupNames();
    // Each group's colour moves on from the last by a fixed step, so group 1 gets 0xFF445434. Up
    // to group 12 the bytes stay separate; from 13 on the sum would carry into the top byte.
    for (std::size_t group = 0; group < groups.size(); ++group)
        sprites.push_back({"GFX_brigade_listbutton" + std::to_string(group), "brigade_listbutton" + std::to_string(group) + ".tga",
                           1, 24, ROW_HEIGHT, 0xFF344C30u + static_cast<std::uint32_t>(group) * 0x00100804u});
    // Follows the building table, so a new building type gets its picture without a change here.
    for (const std::string& building : GetBuildingTypeNames())
        sprites.push_back({"picture_" + building, "picture_" + building + ".tga", 1, PHOTO_WIDTH, PHOTO_HEIGHT, 0xFF705C48});
    for (const char* category : GetPracticalCategoryKeys())
        sprites.push_back({std::string("icon_") + category, std::string("practical_") + category + ".tga", 1, 20, 16,
                           0xFF6A7A40});
    return sprites;
}

std::vector<SLocalisationRow> GetBuildPanelTextRows()
{
    // "DAYS", "BUILD" and "SURFACE_DEFENCE" come with the unit and province texts.
    std::vector<SLocalisationRow> rows = {
        {"BUILD_ADD_REM_BUNDLE", "Hold Ctrl to step by $NUM$"},
        {"MONTHS", "months"},
        {"PW_IC_COST", "IC per day"},
        {"CGM_IC_COST", "Deployment cost"},
        {"PW_PARALELL", "Side by side"},
        {"PW_SERIAL", "One after another"},
        {"PW_BUILD_TIME", "Build time"},
        {"BRIGADES_TO_BUILD", "Brigades to deploy"},
        {"AIRS_TO_BUILD", "Air wings to deploy"},
        {"NAVIES_TO_BUILD", "Ships to deploy"},
        {"START_PRODUCTION", "Build"},
        {"BUILD_CANCEL", "Cancel"},
        {"BUILD_MINUS", "-"},
        {"BUILD_PLUS", "+"},
        {"BUILD_BACK", "<"},
        {"BUILD_CHOOSE", ">"},
        {"BUILD_AS_RESERVES", "As reserves"},
        {"BUILD_ADD_CAG", "With air groups"},
        {"ESCORTS", "Escorts"},
        {"CONVOYS", "Convoys"},
        {ColumnKey("prio"), "Type"},
    };
    // The set drops repeats such as "org", which is in all three lists, so each heading key gets
    // one row. "prio" is in none of them and therefore has its row above.
    std::set<std::string> columns;
    for (const auto* list : {&GetBrigadeBuildColumns(), &GetAirBuildColumns(), &GetShipBuildColumns()})
        columns.insert(list->begin(), list->end());
    for (const std::string& column : columns)
        rows.push_back({ColumnKey(column), ShortLabel(column)});
    // These keys are written out because they cannot be built from the column names: "visibi"
    // stands beside BUILD_VISI, and speed has two keys.
    const std::pair<const char*, const char*> sorts[] = {
        {"BUILD_PRIO", "priority"},       {"BUILD_STR", "strength"},         {"BUILD_SA", "soft attack"},
        {"BUILD_HA", "hard attack"},      {"BUILD_PIERCING", "piercing"},   {"BUILD_ARMOR", "armour"},
        {"BUILD_ORG", "organisation"},    {"BUILD_CW", "combat width"},     {"BUILD_AA", "air attack"},
        {"BUILD_DEF", "defensiveness"},   {"BUILD_TOU", "toughness"},       {"BUILD_SPEED_DD", "speed"},
        {"BUILD_SUP", "suppression"},     {"BUILD_SC", "supply use"},       {"BUILD_FC", "fuel use"},
        {"BUILD_IC", "IC cost"},          {"BUILD_MP", "manpower cost"},    {"BUILD_TIME_DD", "build time"},
        {"BUILD_SOF", "softness"},        {"BUILD_AD", "air defence"},      {"BUILD_OFF_DD", "officers"},
        {"BUILD_SEA_A", "sea attack"},    {"BUILD_AIR_A", "air attack"},    {"BUILD_STRAT_A", "strategic attack"},
        {"BUILD_SURF_D", "surface defence"}, {"BUILD_AIR_D", "air defence"}, {"BUILD_SUR_DET", "surface detection"},
        {"BUILD_AIR_DET", "air detection"}, {"BUILD_TRANS", "transport capability"}, {"BUILD_RANGE", "range"},
        {"BUILD_SSPEED", "speed"},        {"BUILD_CON_A", "convoy attack"}, {"BUILD_SUB_A", "submarine attack"},
        {"BUILD_SHORE", "shore bombardment"}, {"BUILD_SEA_D", "sea defence"}, {"BUILD_SUB_DET", "submarine detection"},
        {"BUILD_VISI", "visibility"},     {"BUILD_DISTANCE", "distance"},   {"BUILD_HULL", "hull"},
        {"BUILD_POS", "positioning"},
    };
    // Each key yields two rows: BUILD_HULL gives BUILD_HULL_IRO, "Sort by hull", and
    // BUILD_HULL_DRO with the hint on reversing.
    for (const auto& [key, what] : sorts)
    {
        rows.push_back({std::string(key) + "_IRO", std::string("Sort by ") + what});
        rows.push_back({std::string(key) + "_DRO", "Press again to reverse the order"});
    }
    return rows;
}
