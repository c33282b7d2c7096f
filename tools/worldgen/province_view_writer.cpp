// The province window's rows, each a narrow strip: the building row has its
// button at the left and the pips in a line after it; the adjacency row an
// icon and the neighbour's name; the allied row a flag, the country's name
// and the check box; the covert operation row one wide button.

#include "worldgen/province_view_writer.h"

#include "worldgen/building_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/tga_picture.h"
#include "worldgen/world_map.h"

#include <cstdint>
#include <string>

namespace province_view_gui
{
using namespace gui_block;

constexpr const char* PIP_SPRITE = "GFX_provinceview_plupp";
constexpr const char* MISSION_SPRITE = "GFX_provinceview_cov_ops_button";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
// Each kind becomes part of a sprite name and of a picture name in Sprites(). AdjacencyRow() names
// the "passable" sprite directly, so that entry has to stay.
constexpr const char* ADJACENCY_KINDS[] = {"passable", "ocean", "strait", "river", "impassable"};

// The width shared by the building, adjacency, allied and mission rows. Lists are 4 pixels wider
// (LIST_WIDTH), and two lists side by side with their padding take 8 + 224 + 8 + 224 = 464 of the
// window's 470.
constexpr int ROW_WIDTH = 220;
constexpr int ROW_HEIGHT = 20;
constexpr int BUILDING_ICON_SIZE = 18;
constexpr int PIP_WIDTH = 8;
constexpr int PIP_HEIGHT = 12;
constexpr int MISSION_BUTTON_WIDTH = 200;

constexpr int WINDOW_X = 4;
constexpr int WINDOW_Y = 60;
constexpr int WINDOW_WIDTH = 470;
constexpr int WINDOW_HEIGHT = 560;
constexpr int PAD = 8;
constexpr int FLAG_WIDTH = 24;
constexpr int PICTURE_WIDTH = 96;
constexpr int PICTURE_HEIGHT = 64;
constexpr int FIGURE_WIDTH = 60;
constexpr int SMALL_ICON = 16;
constexpr int LIST_WIDTH = ROW_WIDTH + 4;
// The blocks below are chained, so a change of one height moves what follows. Buildings take 220
// to 328 (five rows and 8 to spare), adjacencies 336 to 424 (four rows and 8), and the panel
// buttons start at 432.
constexpr int BUILDINGS_Y = 220;
constexpr int BUILDINGS_HEIGHT = 5 * ROW_HEIGHT + 8;
constexpr int ADJ_Y = BUILDINGS_Y + BUILDINGS_HEIGHT + PAD;
constexpr int ADJ_HEIGHT = 4 * ROW_HEIGHT + 8;
constexpr int PANEL_Y = ADJ_Y + ADJ_HEIGHT + PAD;
constexpr int BUTTON_WIDTH = 110;
constexpr int BUTTON_HEIGHT = 20;
constexpr int SUB_WIDTH = 220;
constexpr int UNDERGROUND_HEIGHT = 100;
constexpr int COVERT_HEIGHT = 150;
// One frame for each per cent from 0 to 100, both ends included, hence 101 and not 100.
constexpr int PERCENT_FRAMES = 101;
// The provinces that have a picture of their own.
constexpr int PICTURED_PROVINCES[] = {1, 2};

constexpr const char* CLOSE_SPRITE = "GFX_provinceview_close";
constexpr const char* BUTTON_SPRITE = "GFX_provinceview_button";
constexpr const char* SMALL_SPRITE = "GFX_provinceview_small_icon";

// A sprite with its frame count and the size of one frame. It holds plain pointers and numbers so
// that the table below can be a compile-time constant.
struct SFramedIcon
{
    // Must begin with "GFX_": Sprites() cuts off the first four characters to get the name of the
    // picture.
    const char* m_Sprite;
    int m_Frames;
    int m_Width;
    int m_Height;
};

constexpr SFramedIcon FRAMED_ICONS[] = {
    {"GFX_provinceview_daynight", 2, 16, 16},       {"GFX_provinceview_weather", 7, 24, 24},
    {"GFX_provinceview_ground", 3, 24, 24},         {"GFX_provinceview_wind_status", PERCENT_FRAMES, 2, 8},
    {"GFX_provinceview_underground_status", PERCENT_FRAMES, 2, 8},
    {"GFX_provinceview_underground_mission", 3, 24, 24},
};

// Used both where the sprites are defined and where the row picks its first picture, so the two
// names cannot differ.
std::string BuildingSprite(const std::string& building)
{
    return "GFX_provinceview_" + building;
}

// Collects the window's sprites from fixed names, building types, terrains and resources. The list
// is made anew at each call, and the .gfx text and the pictures come from separate calls, so the
// sources must give the same names both times.
std::vector<SGuiSprite> Sprites()
{
    std::vector<SGuiSprite> sprites;
    for (const std::string& building : GetBuildingTypeNames())
        sprites.push_back({BuildingSprite(building), "provinceview_" + building + ".tga", 4, BUILDING_ICON_SIZE,
                           BUILDING_ICON_SIZE, 0xFF50607A});
    for (const char* kind : ADJACENCY_KINDS)
        sprites.push_back({std::string("GFX_provinceview_") + kind, std::string("provinceview_") + kind + ".tga", 1,
                           16, 16, 0xFF506A50});
    sprites.push_back({PIP_SPRITE, "provinceview_plupp.tga", PROVINCE_VIEW_PIP_FRAMES, PIP_WIDTH, PIP_HEIGHT,
                       0xFF3C8C3C});
    sprites.push_back({MISSION_SPRITE, "provinceview_cov_ops_button.tga", 4, MISSION_BUTTON_WIDTH, ROW_HEIGHT,
                       0xFF403A5A});
    sprites.push_back({CLOSE_SPRITE, "provinceview_close.tga", 4, 16, 16, 0xFF7A3A3A});
    sprites.push_back({BUTTON_SPRITE, "provinceview_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF4A5A70});
    sprites.push_back({SMALL_SPRITE, "provinceview_small_icon.tga", 1, SMALL_ICON, SMALL_ICON, 0xFF8A8A50});
    sprites.push_back({"GFX_provinceview_panel_bg", "provinceview_panel_bg.tga", 1, SUB_WIDTH, 16, 0xE0202838});
    for (const SFramedIcon& icon : FRAMED_ICONS)
    {
        // "GFX_provinceview_weather" becomes "provinceview_weather.tga".
        const std::string picture = std::string(icon.m_Sprite).substr(4) + ".tga";
        sprites.push_back({icon.m_Sprite, picture, icon.m_Frames, icon.m_Width, icon.m_Height, 0xFF3C6C8C});
    }
    // AddHeader() starts with "GFX_terrainimg_plains", so it relies on one of the sample terrains
    // being named "plains".
    for (int terrain = 0; terrain < SAMPLE_TERRAIN_COUNT; ++terrain)
    {
        const std::string name = GetSampleTerrainName(terrain);
        // The upper byte is the alpha. Setting it to FF makes the picture opaque whatever the
        // terrain's colour holds there.
        sprites.push_back({"GFX_terrainimg_" + name, "terrainimg_" + name + ".tga", 1, PICTURE_WIDTH, PICTURE_HEIGHT,
                           0xFF000000 | GetSampleTerrainColour(terrain)});
    }
    for (const std::string& resource : GetStrategicResourceTags())
        sprites.push_back({"GFX_" + resource + "_small", "provinceview_" + resource + "_small.tga", 1, SMALL_ICON,
                           SMALL_ICON, 0xFFB08030});
    return sprites;
}

// The button is an icon, so that it can take each building's picture.
CGuiBlock BuildingRow()
{
    CGuiBlock row = Row("building_member", ROW_WIDTH, ROW_HEIGHT);
    // The first building type is merely the starting picture. front() needs at least one type; on
    // an empty list its behaviour is undefined.
    row.Add(Icon("building_icon", BuildingSprite(GetBuildingTypeNames().front()), 0, 1));
    // The pips start at 18 + 6 = 24 and follow every 10 pixels, 8 wide with a gap of 2. Pip 0 is
    // at 24 and pip 3 at 54. The row's width of 220 has room for 19 of them, the last ending at
    // 212.
    const int pipsAt = BUILDING_ICON_SIZE + 6;
    for (int pip = 0; pip < PROVINCE_VIEW_PIP_COUNT; ++pip)
        row.Add(Icon("plupp_" + std::to_string(pip), PIP_SPRITE, pipsAt + pip * (PIP_WIDTH + 2), 4));
    return row;
}

CGuiBlock AdjacencyRow()
{
    CGuiBlock row = Row("adj_member", ROW_WIDTH, ROW_HEIGHT);
    row.Add(Icon("adj_icon", "GFX_provinceview_passable", 0, 2));
    row.Add(TextBox("adj_text", 20, 5, ROW_WIDTH - 20, LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT));
    return row;
}

// The text is narrowed by 56 to leave room on both sides: it runs from 28, right of the flag, to
// 192, and the check box starts at 200.
CGuiBlock AlliedRow()
{
    CGuiBlock row = Row("allied_coop_item", ROW_WIDTH, ROW_HEIGHT);
    row.Add(Icon("flag", MASKED_SHIELD_SPRITE, 0, 0));
    row.Add(TextBox("country_name", 28, 5, ROW_WIDTH - 56, LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT));
    row.Add(CheckBox("objective", ROW_WIDTH - 20, 2));
    return row;
}

// The button covers 200 of the row's 220 pixels and its full height, so nearly the whole row
// reacts to a click. Its size matches the sprite defined in Sprites().
CGuiBlock MissionRow()
{
    CGuiBlock row = Row("cov_ops_mission_entry", ROW_WIDTH, ROW_HEIGHT);
    row.Add(LabelledButton("selectbutton", MISSION_SPRITE, 0, 0, MISSION_BUTTON_WIDTH, ROW_HEIGHT, DEFAULT_TEXT));
    return row;
}

// Just wide enough for one flag: FLAG_WIDTH and 2 more pixels.
CGuiBlock ClaimRow()
{
    CGuiBlock row = Row("prov_claims_entry", 26, ROW_HEIGHT);
    row.Add(Icon("flag", MASKED_SHIELD_SPRITE, 0, 0));
    return row;
}

// A box that sets its elements side by side from the left, 2 pixels apart, unlike List(). Both
// uses, "claims" and "allied_cooperation", are one row high.
CGuiBlock GroupedBox(const std::string& name, int x, int y, int width, int height)
{
    CGuiBlock box("OverlappingElementsBoxType", name);
    box.At(x, y).Size(width, height).Quoted("orientation", "UPPER_LEFT").Plain("format", "left").Plain("spacing", "2");
    return box;
}

// The height follows the small font with 2 pixels to spare. The default width fits the header's
// two columns of figures; the panels pass a wider one for their headings.
CGuiBlock FigureText(const std::string& name, int x, int y, int width = FIGURE_WIDTH)
{
    return TextBox(name, x, y, width, LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT);
}

// Title, close button, the flags and the picture, the figures in two
// columns beside the picture and the weather under them.
void AddHeader(CGuiBlock& window)
{
    window.Add(Button("close_button", CLOSE_SPRITE, WINDOW_WIDTH - 16 - PAD, PAD, ""));
    window.Add(TextBox("text_title", PAD + 20, PAD, 260, LineHeight(LABEL_FONT) + 2, DEFAULT_TEXT, LABEL_FONT));
    window.Add(Icon("day_night", "GFX_provinceview_daynight", PAD, PAD));
    window.Add(Icon("owner_flag", MASKED_SHIELD_SPRITE, 300, PAD));
    window.Add(Icon("occupier_flag", MASKED_SHIELD_SPRITE, 300 + FLAG_WIDTH + 4, PAD));
    window.Add(Icon("terrain", "GFX_terrainimg_plains", PAD, 36));
    // The columns are counted from the picture's right side. Left is 8 + 96 + 8 = 112, where the
    // first icons stand, with texts from 132 to 192; the goods icons follow at 196 with texts from
    // 216 to 276, and right comes out as 112 + 2 * 84 = 280.
    const int left = PAD + PICTURE_WIDTH + PAD;
    const int right = left + 2 * (SMALL_ICON + FIGURE_WIDTH + 8);
    // Icon and text are listed in pairs because the names follow no common pattern: "espionage"
    // goes with "text_espionage", but "rare" with "text_raremat". The loop below reads four
    // entries of both tables, so they must keep the same length.
    const char* figures[][2] = {{"espionage", "text_espionage"}, {"partisans_icon", "text_partisans"},
                                {"icon_manpower", "text_manpower"}, {"icon_leadership", "text_leadership"}};
    const char* goods[][2] = {{"oil", "text_oil"}, {"metal", "text_metal"}, {"energy", "text_energy"},
                              {"rare", "text_raremat"}};
    for (int row = 0; row < 4; ++row)
    {
        // The rows are 20 apart, at 36, 56, 76 and 96, and the last icon ends at 112.
        const int y = 36 + row * (SMALL_ICON + 4);
        window.Add(Icon(figures[row][0], SMALL_SPRITE, left, y));
        window.Add(FigureText(figures[row][1], left + SMALL_ICON + 4, y + 2));
        window.Add(Icon(goods[row][0], SMALL_SPRITE, left + SMALL_ICON + FIGURE_WIDTH + 8, y));
        window.Add(FigureText(goods[row][1], left + 2 * SMALL_ICON + FIGURE_WIDTH + 12, y + 2));
    }
    // Takes the first resource as the starting picture, so the list of resource tags must not be
    // empty. The name is composed as in Sprites() and has to change together with it.
    window.Add(Icon("strategic_resource", "GFX_" + GetStrategicResourceTags().front() + "_small", right, 36));
    // Comes to 36 + 64 + 56 = 156. The weather icons are 24 high and end at 180, which is where
    // UndergroundWindow() begins.
    const int weatherY = 36 + PICTURE_HEIGHT + 56;
    window.Add(Icon("weather_icon", "GFX_provinceview_weather", PAD, weatherY));
    window.Add(Icon("ground_status_icon", "GFX_provinceview_ground", PAD + 28, weatherY));
    window.Add(Icon("wind_icon", SMALL_SPRITE, PAD + 56, weatherY + 4));
    // The gauge is 2 pixels wide and stands between the wind icon, which ends at 80, and the
    // temperature text at 92.
    window.Add(Icon("wind_status", "GFX_provinceview_wind_status", PAD + 76, weatherY + 8));
    window.Add(FigureText("temperature_txt", PAD + 84, weatherY + 6));
    window.Add(GroupedBox("claims", 200, weatherY, 200, ROW_HEIGHT));
}

// The two panels open over the lower part of the window, one at a time.
void AddPanels(CGuiBlock& window)
{
    window.Add(LabelledButton("set_cooperation", BUTTON_SPRITE, PAD, PANEL_Y, BUTTON_WIDTH, BUTTON_HEIGHT,
                              "PV_COOPERATION"));
    window.Add(LabelledButton("open_cov_ops", BUTTON_SPRITE, PAD + BUTTON_WIDTH + PAD, PANEL_Y, BUTTON_WIDTH,
                              BUTTON_HEIGHT, "PV_COVERT_OPS"));
    window.Add(GroupedBox("allied_cooperation", 2 * (BUTTON_WIDTH + PAD) + PAD, PANEL_Y, 200, ROW_HEIGHT));
    // Comes to 432 + 20 + 4 = 456, right below the two buttons. The cooperation parts are placed
    // from here in the province window's own coordinates.
    const int panelY = PANEL_Y + BUTTON_HEIGHT + 4;
    window.Add(Icon("cooperation_bg", "GFX_provinceview_panel_bg", PAD, panelY));
    window.Add(FigureText("coop_label", PAD + 4, panelY + 2, SUB_WIDTH - 8));
    window.Add(List("cooperation_list", PAD, panelY + 18, LIST_WIDTH, 4 * ROW_HEIGHT));

    // Unlike the cooperation parts, these sit in a window of their own, so its elements count from
    // 0, 0 and the whole panel can be shown or hidden as one. Taking off the button height and 4
    // again puts its top back at PANEL_Y, level with the buttons.
    CGuiBlock covert = Window("cov_ops", PAD + SUB_WIDTH + PAD, panelY - BUTTON_HEIGHT - 4, SUB_WIDTH + 8,
                              COVERT_HEIGHT, nullptr, false);
    covert.Add(Icon("cov_ops_bg", "GFX_provinceview_panel_bg", 0, 0));
    covert.Add(FigureText("cov_ops_points", 4, 2, SUB_WIDTH - 8));
    // The list starts at 18, below the line with the points, and takes the panel's height less 20,
    // which leaves 2 pixels at the bottom.
    covert.Add(List("cov_ops_list", 0, 18, LIST_WIDTH, COVERT_HEIGHT - 20));
    window.Add(covert);
}

// Opens at the right side, from 470 - 220 - 8 = 242, and from 180 to 280 in height, so it lies
// over the upper part of the right building list, which starts at 220.
CGuiBlock UndergroundWindow()
{
    CGuiBlock underground =
        Window("underground", WINDOW_WIDTH - SUB_WIDTH - PAD, 36 + PICTURE_HEIGHT + 80, SUB_WIDTH, UNDERGROUND_HEIGHT);
    // "text_title" and "close_button" are also the names of elements in the province window's
    // header, so code looking for them has to know which of the two windows it is searching.
    underground.Add(TextBox("text_title", PAD, 4, SUB_WIDTH - 40, LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT));
    underground.Add(Button("close_button", CLOSE_SPRITE, SUB_WIDTH - 16 - 4, 4, ""));
    underground.Add(LabelledButton("spawn_partisan", BUTTON_SPRITE, PAD, 24, BUTTON_WIDTH - 16, BUTTON_HEIGHT,
                                   "SPAWN_PARTISAN"));
    underground.Add(LabelledButton("spawn_underground", BUTTON_SPRITE, PAD, 48, BUTTON_WIDTH - 16, BUTTON_HEIGHT,
                                   "SPREAD_UNDERGROUND"));
    underground.Add(Icon("underground_mission", "GFX_provinceview_underground_mission", BUTTON_WIDTH, 24));
    underground.Add(Icon("underground_status", "GFX_provinceview_underground_status", PAD, 76));
    underground.Add(Icon("supression_icon", SMALL_SPRITE, BUTTON_WIDTH + 32, 24));
    underground.Add(FigureText("text_supression", BUTTON_WIDTH + 52, 26, 60));
    return underground;
}

CGuiBlock ProvinceWindow()
{
    CGuiBlock window = Window("province_view", WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT);
    AddHeader(window);
    // The buildings are shown in two lists of equal size. The right one starts at 8 + 224 + 8 =
    // 240.
    window.Add(List("buildings_left", PAD, BUILDINGS_Y, LIST_WIDTH, BUILDINGS_HEIGHT));
    window.Add(List("buildings_right", PAD + LIST_WIDTH + PAD, BUILDINGS_Y, LIST_WIDTH, BUILDINGS_HEIGHT));
    window.Add(List("adj", PAD, ADJ_Y, LIST_WIDTH, ADJ_HEIGHT));
    AddPanels(window);
    window.Add(UndergroundWindow());
    return window;
}

// The staged setup's button stands alone over the window: its position is
// taken from the window's.
CGuiBlock SetupButton()
{
    // Not added to ProvinceWindow() but handed to WriteGuiTypes() as a type of its own. Its
    // coordinates, 250 and 260, are therefore meant as an offset from the window's corner and do
    // not include WINDOW_X and WINDOW_Y.
    return Button("cgm_underground_build", BUTTON_SPRITE, WINDOW_WIDTH - SUB_WIDTH, 260, "BUILD");
}

void AddText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace province_view_gui

// The window and the setup button come first, then the five row types as separate top-level
// entries, since the lists in the window hold no rows themselves. A new kind of row has to be
// added here as well, or it never reaches the file.
std::string BuildProvinceViewGui()
{
    using namespace province_view_gui;
    return WriteGuiTypes(
        {ProvinceWindow(), SetupButton(), BuildingRow(), AdjacencyRow(), AlliedRow(), MissionRow(), ClaimRow()});
}

// The pictures' folder in front of the name must be the same as in BuildProvinceViewFiles(), which
// writes the pictures that these entries point to.
std::string BuildProvinceViewGfx()
{
    using namespace province_view_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : Sprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

// Holds the labels that the buttons above ask for, such as PV_COOPERATION, SPAWN_PARTISAN and
// BUILD. GUI_DEFAULT_TEXT is not among the rows and has to come from other texts. Names between
// dollar signs are placeholders and must keep their spelling.
std::vector<SLocalisationRow> GetProvinceViewTextRows()
{
    // The covert operations' names, "_desc" texts and costs come with the
    // political data.
    return {
        {"COV_OPS_EXECUTE", "Carrying it out will:\n"},
        {"PROV_VIEW_MULTI", "$NUM$ provinces selected"},
        {"PV_COOPERATION", "Co-operation"},
        {"PV_COVERT_OPS", "Covert operations"},
        {"BASE", "Base:"},
        {"WEATHER_FROZEN", "The ground is frozen."},
        {"WEATHER_MUDDY", "The ground is muddy."},
        {"WEATHER_DRY", "The ground is dry."},
        {"WEATHER_WIND", "Wind: $SPEED$ m/s"},
        {"WEATHER_TEMPERATURE", "Temperature"},
        {"PV_OWNER", "Owned by $NAME$"},
        {"PV_OCC", "Occupied by $NAME$"},
        {"PV_HAS_CLAIM", "$NAME$ has a claim on this province"},
        {"PV_MANPOWER", "The manpower this province gives each day"},
        {"PV_LEADERSHIP", "The leadership this province gives each day"},
        {"PV_RR", "Revolt risk"},
        {"PV_RIVER", "River"},
        {"PV_RIVER_DESC", "Attacking across the river is harder."},
        {"PV_STRAIT", "Strait"},
        {"PV_STRAIT_DESC", "Land units may cross the strait."},
        {"PV_PASSABLE", "Passable"},
        {"PV_PASSABLE_DESC", "Units may move across this border."},
        {"PV_OCEAN", "Coast"},
        {"PV_OCEAN_DESC", "The province borders the sea here."},
        {"PV_NB_TECH", "We lack the technology to build this."},
        {"PV_NB_HOSTILE_TERR", "We cannot build in a province we do not control."},
        {"PV_NB_MAX_SIZE", "The building is at its largest."},
        {"PV_BUILD_ONLY_IN_PORT", "This can only be built in a province with a port."},
        {"PV_BUILD_NO_YET", "Not built yet."},
        {"PV_BUILD_W_DESC", "Level $MAX$."},
        {"PV_BUILD_DESC", "Level $CURR$ of $MAX$ (damaged)."},
        {"PV_CURR_CONS_MORE", "More levels are under construction."},
        {"SUPRESSION", "The chance a day that the underground is found out"},
        {"UNDERGROUND_STATUS", "Underground strength: $CURRENT$ of $MAX$"},
        {"SPAWN_PARTISAN", "Raise partisans"},
        {"SPREAD_UNDERGROUND", "Spread underground"},
        {"UNDERGROUND_OWNER_DESC", "This underground is run by $COUNTRY$."},
        {"UNDERGROUND_ACTION_PARTISAN", "The underground raises partisans when it is strong enough."},
        {"UNDERGROUND_ACTION_SPREAD", "The underground spreads when it is strong enough."},
        {"UNDERGROUND_ACTION_NONE", "The underground lies low."},
        {"CGM_TOOLTIP_UNDERGROUND_BUILD_DESTROY", "Build or destroy an underground for setup points."},
        {"CGM_TOOLTIP_BUILDING_SHORTCUT", "Control sets the template's level, a right click lowers a level."},
        {"CGM_TOOLTIP_COST", "Cost: $COST$"},
        {"BUILD", "Build"},
        {"DESTROY", "Destroy"},
    };
}

// The number goes in without leading zeros, so province 1 gives "provimg_1.dds". The id is not
// checked, and a path comes back for provinces without a picture too; GetPicturedProvinces() tells
// which have one.
std::string GetProvincePicturePath(int provinceId)
{
    return "gfx/interface/prov_pictures/provimg_" + std::to_string(provinceId) + ".dds";
}

std::vector<int> GetPicturedProvinces()
{
    using namespace province_view_gui;
    // Copies the table that BuildProvinceViewFiles() also walks through, so the provinces named
    // here are exactly those whose pictures are made.
    return std::vector<int>(std::begin(PICTURED_PROVINCES), std::end(PICTURED_PROVINCES));
}

// Puts the two text files first, then the sprites' pictures, then the provinces' own. The latter
// have no entry in the .gfx file and are found by the path from GetProvincePicturePath().
std::vector<SGeneratedFile> BuildProvinceViewFiles()
{
    using namespace province_view_gui;
    std::vector<SGeneratedFile> files;
    AddText(files, PROVINCE_VIEW_GUI_PATH, BuildProvinceViewGui());
    AddText(files, PROVINCE_VIEW_GFX_PATH, BuildProvinceViewGfx());
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    for (const int province : PICTURED_PROVINCES)
        files.push_back({GetProvincePicturePath(province), BuildDds32(PICTURE_WIDTH, PICTURE_HEIGHT, [province](int x, int y) {
                             // A colour ramp that differs by province: red grows with x and starts
                             // 40 higher per id, green grows with y, blue stays at 60 hex. The
                             // masks keep red and green within eight bits, so for province 2 red
                             // reaches 254 at x 87 and starts again from 0 at x 88, where 176 + 80
                             // = 256.
                             return 0xFF000000u | static_cast<std::uint32_t>((x * 2 + province * 40) & 0xFF) << 16 |
                                    static_cast<std::uint32_t>((y * 3) & 0xFF) << 8 | 0x60u;
                         })});
    return files;
}
