// The statistics ledger laid out for a 1024 x 768 screen below the top bar:
// the title and the page number along the top, the tabs beneath them, the
// table in the middle over its overlay, the page buttons and the close
// button at the bottom right.

#include "worldgen/ledger_writer.h"

#include "worldgen/building_writer.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/country_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/tga_picture.h"

#include <cstdint>

namespace ledger_gui
{
using namespace gui_block;

// Builds the ledger's interface definition, its sprite definitions, the pictures those sprites
// point to and its texts, all as in-memory files or rows. BuildLedgerFiles draws the rest
// together: it writes the types from Types() as the gui text, turns the Sprites() list into both
// sprite entries and pictures, and adds the flag strip, whose frame count follows the number of
// countries. The layout shares the constants below, so the table, its overlay, the graph area and
// the position types move together. GetLedgerTextRows stands apart and supplies the texts for the
// keys that the buttons and text boxes name.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// The table's place is in screen pixels. Blocks inside the ledger window are measured from that
// window, which starts below the top bar, so they take TOP_BAR_HEIGHT off TABLE_Y.
constexpr int TABLE_X = 40;
constexpr int TABLE_Y = 190;
constexpr int TABLE_WIDTH = 900;
constexpr int TABLE_HEIGHT = 480;
constexpr int FLAG_WIDTH = 16;
constexpr int FLAG_HEIGHT = 12;
// Every button here has this width, not just the tabs, as they share one sprite. The page and
// close buttons stand at fixed x values of 600, 728 and 856, a step of this width plus a gap of 8,
// so a new width has to be carried over to them by hand.
constexpr int TAB_WIDTH = 120;
constexpr int BUTTON_HEIGHT = 24;
constexpr const char* BUTTON_SPRITE = "GFX_ledger_button";
constexpr const char* OVERLAY_SPRITE = "GFX_ledger_overlay";
constexpr const char* FLAG_SPRITE = "GFX_ledger_nation_flag";
// A full path, unlike the bare file names in Sprites(), because the flag strip is written on its
// own and never gets the folder put in front.
constexpr const char* FLAG_PICTURE = "gfx/interface/ledger_nation_flag.tga";
constexpr const char* RESOURCE_ICON_SPRITE = "GFX_ledger_resource_icon";
constexpr const char* BUILDING_ICON_SPRITE = "GFX_ledger_building_icon";
constexpr int HEADER_ICON_SIZE = 20;

// BuildLedgerFiles walks this list twice, once for the sprite entries and once for the pictures,
// so a sprite added here gets both. The flag sprite is left out because its frame count depends on
// the countries.
std::vector<SGuiSprite> Sprites()
{
    return {
        {BUTTON_SPRITE, "ledger_button.tga", 4, TAB_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {OVERLAY_SPRITE, "ledger_overlay.tga", 1, TABLE_WIDTH + 40, TABLE_HEIGHT + 20, 0xC0101820},
        {RESOURCE_ICON_SPRITE, "ledger_resource_icon.tga", 1, HEADER_ICON_SIZE, HEADER_ICON_SIZE, 0xFFD8B040},
        {BUILDING_ICON_SPRITE, "ledger_building_icon.tga", 1, HEADER_ICON_SIZE, HEADER_ICON_SIZE, 0xFF7090B0},
    };
}

// The buttons are measured from the area's own corner and keep 8 pixels from its edges: the next
// button starts at 900 - 120 - 8 = 772 and ends at 892, and both end at 448 + 24 = 472 of 480.
CGuiBlock GraphArea()
{
    CGuiBlock area = Window("graph_background", TABLE_X, TABLE_Y - TOP_BAR_HEIGHT, TABLE_WIDTH, TABLE_HEIGHT);
    area.Add(Button("prev_graph_button", BUTTON_SPRITE, 8, TABLE_HEIGHT - 32, "LEDGER_PREVIOUS"));
    area.Add(Button("next_graph_button", BUTTON_SPRITE, TABLE_WIDTH - TAB_WIDTH - 8, TABLE_HEIGHT - 32, "LEDGER_NEXT"));
    return area;
}

// Centred across the table: 300 pixels are left on either side of a window 300 wide in a table of
// 900. It is a sibling of the graph area, not a child, so its offset repeats the table's origin.
CGuiBlock NoGraphData()
{
    CGuiBlock window = Window("no_graph_data", TABLE_X + 300, TABLE_Y - TOP_BAR_HEIGHT + 200, 300, 40);
    window.Add(Text("no_graph_data_text", 10, 12, 280, 16, "LEDGER_NO_DATA", SMALL_FONT, "centre"));
    return window;
}

// The skin first, so that everything else draws over it. The buttons carry
// their labels in their own pictures: the ledger raises them over its table.
CGuiBlock LedgerWindow()
{
    // The window starts this far down the screen and is shorter by as much, so its lower edge
    // still meets the bottom of the screen.
    const int top = TOP_BAR_HEIGHT;
    CGuiBlock window = Window("ledger", 0, top, SCREEN_WIDTH, SCREEN_HEIGHT - top, "UPPER_LEFT");
    window.Add(Icon("bg_countryskin", COUNTRY_SKIN_SPRITE, 0, 0));
    // The overlay reaches 20 pixels past the table at the left and right and 10 above and below,
    // which matches the 40 and 20 added to its size in Sprites(). Change both places together.
    window.Add(Icon("ledger_overlay", OVERLAY_SPRITE, TABLE_X - 20, TABLE_Y - top - 10));
    window.Add(TextBox("header", 40, 60, 600, 24, "ELEDGER_NATIONAL_STATISTICS", LABEL_FONT));
    window.Add(TextBox("page_number", 900, 60, 80, 24, "1", LABEL_FONT, "right"));
    const char* tabs[][2] = {{"ledger_overview", "LEDGER_OVERVIEW"},
                             {"ledger_economy", "LEDGER_ECONOMY"},
                             {"ledger_misc", "LEDGER_MISC"},
                             {"ledger_military", "LEDGER_MILITARY"}};
    // Starts at the table's left edge; the four tabs come out at x = 40, 168, 296 and 424.
    int x = 40;
    for (const auto& [name, key] : tabs)
    {
        window.Add(Button(name, BUTTON_SPRITE, x, 90, key));
        x += TAB_WIDTH + 8;
    }
    // Relative to the window, so that on the screen the buttons stand at y = 768 - 40 = 728, clear
    // of the table, which ends at 190 + 480 = 670.
    const int bottom = SCREEN_HEIGHT - top - 40;
    window.Add(Button("previous_button", BUTTON_SPRITE, 600, bottom, "LEDGER_PREVIOUS"));
    window.Add(Button("next_button", BUTTON_SPRITE, 728, bottom, "LEDGER_NEXT"));
    window.Add(Button("close_button", BUTTON_SPRITE, 856, bottom, "LEDGER_CLOSE"));
    window.Add(TextBox("textbox_autosend", 40, bottom + 4, 200, 16, "LEDGER_AUTOSEND"));
    window.Add(CheckBox("checkbox_autosend", 250, bottom + 4));
    // Both graph windows are added last and so come after the overlay they lie on; the message
    // follows the area it covers.
    window.Add(GraphArea());
    window.Add(NoGraphData());
    return window;
}

// A cell takes up to three lines of its column (a row is 30 high); a
// header two.
CGuiBlock TableText(const char* name, const char* font, int height)
{
    return CGuiBlock("textBoxType", name)
        .At(0, 0)
        .Quoted("font", font)
        .Quoted("text", "")
        .Plain("maxWidth", "180")
        .Plain("maxHeight", std::to_string(height))
        .Plain("format", "left")
        .Plain("fixedsize", "yes");
}

// Carries nothing but two numbers, so it serves for sizes as well as places: "ledger_LR" holds the
// table's width and height, and the column types hold a width in x and leave y at 0.
CGuiBlock PositionAt(const char* name, int x, int y) { return CGuiBlock("positionType", name).At(x, y); }

// The origin of the table is the screen's centre less "ledger_UL"; its size
// is "ledger_LR".
std::vector<CGuiBlock> Types()
{
    // With the present constants "ledger_UL" is 512 - 40 = 472 and 384 - 190 = 194, and taking it
    // from the centre (512, 384) gives back the table's corner (40, 190). The scroll bar's offset
    // is 436, and 512 + 436 = 948 lies 8 pixels right of the table's edge at 940.
    std::vector<CGuiBlock> types = {
        LedgerWindow(),
        Window("topcolor_statistics", 0, TOP_BAR_HEIGHT, SCREEN_WIDTH, 64, "UPPER_LEFT"),
        // The columns are as narrow as their figures: the headers take the
        // cells' small font.
        TableText("TableHeaderText", SMALL_FONT, 20),
        TableText("TableItemText", SMALL_FONT, 30),
        Icon("ledger_nation_flag", FLAG_SPRITE, 0, 0),
        VerticalSlider("standardlistbox_slider", 0, 0, TABLE_HEIGHT),
        PositionAt("ledger_UL", SCREEN_WIDTH / 2 - TABLE_X, SCREEN_HEIGHT / 2 - TABLE_Y),
        PositionAt("ledger_LR", TABLE_WIDTH, TABLE_HEIGHT),
        PositionAt("ledger_scrollbar_offset", TABLE_X + TABLE_WIDTH - SCREEN_WIDTH / 2 + 8, 0),
        PositionAt("ledger_default_title_col", 200, 0),
        PositionAt("ledger_default_normal_col", 140, 0),
        PositionAt("ledger_nat_stat0", 220, 0),
        PositionAt("ledger_nat_stat1", 180, 0),
        PositionAt("ledger_nat_stat2", 120, 0),
        PositionAt("ledger_nat_stat3", 140, 0),
    };
    // The icons that head the strategic resources' and the buildings' columns.
    for (const std::string& resource : GetStrategicResourceTags())
        types.push_back(Icon("ledger_" + resource + "_icon", RESOURCE_ICON_SPRITE, 0, 0));
    // Building icons are named without the "ledger_" prefix that the resource icons have. All
    // buildings share one sprite, as do all resources, so a new name in either list needs no new
    // picture.
    for (const std::string& building : GetBuildingTypeNames())
        types.push_back(Icon(building + "_icon", BUILDING_ICON_SPRITE, 0, 0));
    return types;
}

// Frame k is the flag of the country of tag index k: its two colours in
// bands; frames past the countries stay grey.
std::vector<std::uint8_t> BuildFlagStrip(const std::vector<SWorldCountry>& countries, int frames)
{
    // With three countries and four frames the strip is 64 x 12; a texel at x = 35 falls in frame
    // 35 / 16 = 2 and takes the colours of countries[1].
    return BuildTga32(frames * FLAG_WIDTH, FLAG_HEIGHT, [&countries](int x, int y) {
        const std::size_t country = static_cast<std::size_t>(x / FLAG_WIDTH);
        // Index 0 belongs to no country and must be caught before the subtraction below, which
        // would wrap round in an unsigned type. The second test keeps a strip with more frames
        // than countries from reading past the list.
        if (country == 0 || country > countries.size())
            return 0xFF808080u;
        const SWorldCountry& owner = countries[country - 1];
        // The upper six rows take the first colour and the lower six the second; the alpha bits
        // are forced on, so the flag is opaque whatever the colours hold there.
        return 0xFF000000u | (y < FLAG_HEIGHT / 2 ? owner.m_Colour : owner.m_Colour2);
    });
}
} // namespace ledger_gui

// Takes no countries, since the layout does not depend on them; only the flag strip, its frame
// count and one text row do.
std::string BuildLedgerGui() { return gui_block::WriteGuiTypes(ledger_gui::Types()); }

std::vector<SLocalisationRow> GetLedgerTextRows(const std::vector<SWorldCountry>& countries)
{
    // The keys that the window's blocks name, such as LEDGER_PREVIOUS or LEDGER_NO_DATA, have to
    // match these rows exactly, so rename a key in both places.
    std::vector<SLocalisationRow> rows = {
        {"ELEDGER_NATIONAL_STATISTICS", "National statistics"},
        {"Nation Statistics", "Provinces"},
        {"LEDGER_ALLARMIES_TITLE", "Armies of the alliance"},
        {"LEDGER_ALLNAVIES_TITLE", "Navies of the alliance"},
        {"LEDGER_ALLAIR_TITLE", "Air forces of the alliance"},
        {"LEDGER_SUNK_SHIP", "Sunk ships"},
        {"LEDGER_TERRITORIAL_TITLE", "Territory"},
        {"LEDGER_BUILDING_TITLE", "Buildings"},
        {"LEDGER_FLOW_TITLE", "Flow of goods"},
        {"PW_STRAT_RESOURCES", "Strategic resources"},
        {"LEDGER_CONVOYS_TITLE", "Convoys"},
        {"LEDGER_POLITICIANS_TITLE", "Politicians"},
        {"LEDGER_BRIGADE_TITLE", "Brigades"},
        {"LEDGER_SHIP_TITLE", "Ships"},
        {"LEDGER_PLANE_TITLE", "Air wings"},
        {"LEDGER_BRIGADE_STATS", "Brigade statistics"},
        {"LEDGER_SHIP_STATS", "Ship statistics"},
        {"LEDGER_PLANE_STATS", "Air wing statistics"},
        {"LEDGER_LAND_COMMMANDER", "Land commanders"},
        {"LEDGER_SEA_COMMMANDER", "Naval commanders"},
        {"LEDGER_AIR_COMMMANDER", "Air commanders"},
        {"LEDGER_PIE_ALL", "All forces"},
        {"LEDGER_PIE_LAND", "Land forces"},
        {"LEDGER_PIE_AIR", "Air forces"},
        {"LEDGER_PIE_NAVAL", "Naval forces"},
        {"LEDGER_COUNTRY", "Country"},
        {"LEDGER_FACTION", "Faction"},
        {"LEDGER_VP", "Victory points"},
        {"LEDGER_OFFMAP_VP", "Off-map points"},
        {"LEDGER_TOTAL_VP", "Total"},
        {"LEDGER_PROVINCE", "Province"},
        {"LEDGER_VALUE", "Points"},
        {"LEDGER_CONTROLLER", "Controller"},
        {"LEDGER_NEUTRAL", "Neutral"},
        {"LEDGER_OVERVIEW", "Overview"},
        {"LEDGER_ECONOMY", "Economy"},
        {"LEDGER_MISC", "Politics"},
        {"LEDGER_MILITARY", "Military"},
        {"LEDGER_PREVIOUS", "Previous"},
        {"LEDGER_NEXT", "Next"},
        {"LEDGER_CLOSE", "Close"},
        {"LEDGER_AUTOSEND", "Send automatically"},
        {"LEDGER_NO_DATA", "Nothing to show"},
        // The army page's type columns are 25 pixels wide.
        {"LEDGER_TOTAL", "Sum"},
        {"LEDGER_OWNER", "Owner"},
        {"LEDGER_SHIP", "Ship"},
        {"LEDGER_TYPE", "Type"},
        {"LEDGER_SINKER_NAME", "Sunk by"},
        {"LEDGER_SINKER_TYPE", "Its type"},
        {"LEDGER_SINKER_COUNTRY", "Its country"},
        {"LEDGER_ENERGY", "Energy"},
        {"LEDGER_METAL", "Metal"},
        {"LEDGER_RARE", "Rare materials"},
        {"LEDGER_OIL", "Crude oil"},
        {"LEDGER_MP", "Manpower"},
        {"LEDGER_LEADER", "Leadership"},
        {"LEDGER_CATEGORY", "Category"},
        {"LEDGER_HOME_PRODUCED", "Produced at home"},
        {"LEDGER_CONVOYED_IN", "Convoyed in"},
        {"LEDGER_CONVOYED_OUT", "Convoyed out"},
        {"LEDGER_REPAID_DEBT", "Repaid debt"},
        {"LEDGER_INCOMING_DEBT", "Incoming debt"},
        {"LEDGER_CONVERTED_TO", "Converted to"},
        {"LEDGER_CONVERTED_FROM", "Converted from"},
        {"LEDGER_PUPPET_FROM", "From puppets"},
        {"LEDGER_PUPPET_TO", "To the overlord"},
        {"LEDGER_USED_INDUSTRY", "Used by industry"},
        {"LEDGER_USED_TROOPS", "Used by troops"},
        {"Into Network", "Into the network"},
        {"LEDGER_FROM_EXILES", "From exiles"},
        {"LEDGER_STOCKPILE", "Back to the stockpile"},
        {"LEDGER_TRADED_FOR", "Traded for"},
        {"LEDGER_TRADED_AWAY", "Traded away"},
        {"LEDGER_FROM", "From"},
        {"LEDGER_TO", "To"},
        {"LEDGER_TRANSPORTS", "Transp."},
        {"LEDGER_ESCORTS", "Escorts"},
        {"LEDGER_NAME", "Name"},
        {"LEDGER_IDEOLOGY", "Ideology"},
        {"LEDGER_POSSIBLE", "Possible"},
        {"LEDGER_PERSONALITY", "Personality"},
        {"LEDGER_JOB", "Post"},
        {"LEDGER_YES", "Yes"},
        {"LEDGER_NO", "No"},
        {"LEDGER_NONE", "None"},
        {"LEDGER_STRAT_RES_CONTROL_TOOLTIP_1", "controlled by"},
        {"LEDGER_STRAT_RES_CONTROL_TOOLTIP_2", "in"},
    };
    // The first country with land names its ruling ideology its own way.
    for (const SWorldCountry& country : countries)
        if (!country.m_Provinces.empty() && !country.m_Ideology.empty())
        {
            // The key joins ideology and tag, so an ideology "x" and a tag "ABC" give "x_ABC".
            // Countries lacking provinces or an ideology are passed over, and if none qualifies
            // the fixed rows are returned alone.
            rows.push_back({country.m_Ideology + "_" + country.m_Tag, country.m_Adjective + " " + country.m_Ideology});
            break;
        }
    return rows;
}

std::vector<SGeneratedFile> BuildLedgerFiles(const std::vector<SWorldCountry>& countries)
{
    using namespace ledger_gui;
    using namespace gui_block;
    // One frame more than there are countries, for the grey frame 0. The sprite entry and the
    // strip must both use this count, or the frames would be cut at the wrong places; with no
    // countries a single grey frame remains.
    const int frames = static_cast<int>(countries.size()) + 1;
    std::string gfx = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : Sprites())
        gfx += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    gfx += SpriteTypeEntry(FLAG_SPRITE, FLAG_PICTURE, frames);
    gfx += "}\n";
    // Held in a local because the bytes are copied from a begin and end pair, which must come from
    // the same string.
    const std::string gui = BuildLedgerGui();
    std::vector<SGeneratedFile> files = {
        {LEDGER_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {LEDGER_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
        {FLAG_PICTURE, BuildFlagStrip(countries, frames)},
    };
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
