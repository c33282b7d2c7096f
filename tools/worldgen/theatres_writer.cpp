// The theatre screen, laid out for a 1024 x 768 screen below the top bar:
// the own and the allied theatres on the left, the chosen theatre's panel
// on the right with its fronts below its figures.

#include "worldgen/theatres_writer.h"

#include "worldgen/country_screen_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

#include <string>

namespace theatres_gui
{
using namespace gui_block;

// Builds the theatre screen's window layout, its sprite list, its texts and the pictures the
// sprites use. The constants below are shared by the layout and the pictures, so a changed size
// reaches both. Small functions each return one block, BuildTheatresGui writes the finished blocks
// as text, and BuildTheatresGfx writes the sprite entries. BuildTheatresFiles calls both and then
// walks the same sprite lists again to draw the pictures, which keeps each sprite entry paired
// with a file.
constexpr const char* BUTTON_SPRITE = "GFX_theatres_button";
constexpr const char* ROW_SPRITE = "GFX_theatres_row";
constexpr const char* ODDS_SPRITE = "GFX_theatres_odds";
// Completed by a province id or a region key; continents have their own longer prefix below, so
// their keys stay apart from the regions'.
constexpr const char* PICTURE_PREFIX = "GFX_theatres_";
constexpr const char* CONTINENT_PREFIX = "GFX_theatres_continent_";

constexpr int BUTTON_WIDTH = 80;
constexpr int BUTTON_HEIGHT = 18;
constexpr int LIST_X = 16;
constexpr int LIST_WIDTH = 300;
constexpr int THEATRE_ROW_HEIGHT = 32;
// The lists end at 16 + 300 = 316, which leaves a gap of 16; the panel ends at 332 + 676 = 1008,
// 16 short of the screen's edge.
constexpr int PANEL_X = 332;
constexpr int PANEL_WIDTH = 676;
// 636, which is 24 narrower than the "areas" list of PANEL_WIDTH - 16 = 660, the same allowance
// the theatre rows have in their lists.
constexpr int AREA_ROW_WIDTH = PANEL_WIDTH - 40;
constexpr int AREA_ROW_HEIGHT = 72;
constexpr int PICTURE_WIDTH = 64;
constexpr int PICTURE_HEIGHT = 48;
// The frame count of the sprite that both row types show, as "theatre_plupp" and as
// "current_odds".
constexpr int ODDS_FRAMES = 3;

// The sprites that do not depend on the world. Each m_Picture is relative to gfx/interface/, which
// the callers put in front.
std::vector<SGuiSprite> GetSprites()
{
    return {
        {BUTTON_SPRITE, "theatres_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {ROW_SPRITE, "theatres_row.tga", 1, LIST_WIDTH - 24, THEATRE_ROW_HEIGHT, 0xFF283440},
        {ODDS_SPRITE, "theatres_odds.tga", ODDS_FRAMES, 16, 16, 0xFF308040},
    };
}

// The front pictures: grey-green for a continent, warmer for a province or
// region of its own.
std::vector<SGuiSprite> GetPictureSprites(const STheatrePictureNames& pictures)
{
    // With no continents, province 0 and an empty region the result is empty, and the default
    // continent picture is the one front picture left.
    std::vector<SGuiSprite> sprites;
    for (const std::string& continent : pictures.m_Continents)
        sprites.push_back({CONTINENT_PREFIX + continent, "theatres/continent_" + continent + ".tga", 1,
                           PICTURE_WIDTH, PICTURE_HEIGHT, 0xFF506048});
    if (pictures.m_Province > 0)
    {
        // Province 42 gives the sprite "GFX_theatres_42" and the picture
        // "theatres/province_42.tga".
        const std::string id = std::to_string(pictures.m_Province);
        sprites.push_back({PICTURE_PREFIX + id, "theatres/province_" + id + ".tga", 1, PICTURE_WIDTH,
                           PICTURE_HEIGHT, 0xFF806040});
    }
    if (!pictures.m_Region.empty())
        sprites.push_back({PICTURE_PREFIX + pictures.m_Region, "theatres/region_" + pictures.m_Region + ".tga", 1,
                           PICTURE_WIDTH, PICTURE_HEIGHT, 0xFF604880});
    return sprites;
}

// Fixes the sprite and size for the buttons of the panel and of the front rows, so their places
// can be worked out from BUTTON_WIDTH alone.
std::vector<CGuiBlock> TextButton(const std::string& name, int x, int y, const std::string& key)
{
    return LabelledButton(name, BUTTON_SPRITE, x, y, BUTTON_WIDTH, BUTTON_HEIGHT, key);
}

CGuiBlock SelectedTheatre()
{
    // Elements inside are placed from the panel's own corner. The last one, the list of fronts,
    // ends at 292 + 340 = 632, within the height of 640.
    CGuiBlock panel = Window("selected_theatre", PANEL_X, 56, PANEL_WIDTH, 640, nullptr, false);
    panel.Add(Icon("country_icon", MASKED_SHIELD_SPRITE, 0, 2));
    panel.Add(Text("title", 44, 4, 400, 20, "GUI_DEFAULT_TEXT", LABEL_FONT));
    panel.Add(Text("land_stance", 0, 32, 200, 16, "GUI_DEFAULT_TEXT"));
    panel.Add(Text("air_stance", 210, 32, 200, 16, "GUI_DEFAULT_TEXT"));
    panel.Add(Text("naval_stance", 420, 32, 200, 16, "GUI_DEFAULT_TEXT"));
    panel.Add(Text("needs_title", 0, 56, 110, 16, "THEATRES_NEEDS"));
    panel.Add(TextBox("immediate_needs", 110, 56, 460, 32, "GUI_DEFAULT_TEXT"));
    // Starts at 676 - 80 - 8 = 588, clear of the text boxes, which end at 110 + 460 = 570.
    panel.Add(TextButton("build", PANEL_WIDTH - BUTTON_WIDTH - 8, 56, "THEATRES_BUILD"));
    panel.Add(Text("forces_title", 0, 92, 110, 16, "THEATRES_FORCES"));
    // A theatre of every kind of unit lists them all: the forces take up to
    // nine lines.
    panel.Add(TextBox("forces", 110, 92, 460, 94, "GUI_DEFAULT_TEXT"));
    panel.Add(Text("objective_title", 0, 192, 110, 16, "THEATRES_OBJECTIVE"));
    panel.Add(TextBox("objective", 110, 192, 460, 16, "GUI_DEFAULT_TEXT"));
    panel.Add(TextButton("goto_button", PANEL_WIDTH - BUTTON_WIDTH - 8, 192, "THEATRES_GOTO"));
    panel.Add(Text("operation_title", 0, 214, 110, 16, "THEATRES_OPERATION"));
    panel.Add(TextBox("current_operation", 110, 214, 460, 48, "GUI_DEFAULT_TEXT"));
    panel.Add(Text("areas_title", 0, 268, 200, 16, "THEATRES_FRONTS", LABEL_FONT));
    panel.Add(List("areas", 0, 292, PANEL_WIDTH - 16, 340));
    return panel;
}

// The own list ends at 80 + 280 = 360, above the allied title at 372; a taller list must push the
// allied title and list down.
CGuiBlock ScreenWindow()
{
    CGuiBlock window = BuildCountryScreenWindow("theatres");
    window.Add(Text("my_theatres_title", LIST_X, 56, LIST_WIDTH, 18, "THEATRES_OWN", LABEL_FONT));
    window.Add(List("my_theatres", LIST_X, 80, LIST_WIDTH, 280));
    window.Add(Text("allied_theatres_title", LIST_X, 372, LIST_WIDTH, 18, "THEATRES_ALLIED", LABEL_FONT));
    window.Add(List("allied_theatres", LIST_X, 396, LIST_WIDTH, 280));
    window.Add(SelectedTheatre());
    return window;
}

CGuiBlock TheatreRow()
{
    // Equals the width given to ROW_SPRITE in GetSprites; change both together, or the background
    // no longer fits the row.
    const int width = LIST_WIDTH - 24;
    CGuiBlock row = Row("theatre_entry", width, THEATRE_ROW_HEIGHT);
    row.Add(Button("background_button", ROW_SPRITE, 0, 0, ""));
    row.Add(Icon("country_icon", MASKED_SHIELD_SPRITE, 4, 4));
    // The title ends at 36 + 206 = 242, before the icon at 252.
    row.Add(Text("title", 36, 8, width - 70, 16, "GUI_DEFAULT_TEXT"));
    row.Add(Icon("theatre_plupp", ODDS_SPRITE, width - 24, 8));
    return row;
}

CGuiBlock AreaRow()
{
    CGuiBlock row = Row("area_entry", AREA_ROW_WIDTH, AREA_ROW_HEIGHT);
    // Names the default continent sprite, which BuildTheatresGfx adds for any world, so the row's
    // icon has an entry even when there are no other front pictures.
    row.Add(Icon("theatres_continent", CONTINENT_PREFIX + std::string("default"), 2, 6));
    const int x = PICTURE_WIDTH + 10;
    row.Add(Text("title", x, 2, 360, 16, "GUI_DEFAULT_TEXT"));
    row.Add(TextButton("stance", x, 20, "GUI_DEFAULT_TEXT"));
    // The needs take up to four lines beside the stance, the odds the line
    // below.
    const int needsWidth = AREA_ROW_WIDTH - 2 * BUTTON_WIDTH - 44 - (x + BUTTON_WIDTH + 8);
    // With x = 74 the needs start at 162 and are 636 - 160 - 44 - 162 = 270 wide. They end at 432,
    // 8 before the odds icon at 440.
    row.Add(Text("forces_needs", x + BUTTON_WIDTH + 8, 18, needsWidth, 40, "GUI_DEFAULT_TEXT"));
    row.Add(Text("odds_description", x, 58, 300, 14, "GUI_DEFAULT_TEXT"));
    row.Add(Icon("current_odds", ODDS_SPRITE, AREA_ROW_WIDTH - 2 * BUTTON_WIDTH - 36, 20));
    // Starts at 464 and ends at 544, 8 before the next button, which ends at 632 of the row's 636.
    row.Add(TextButton("build", AREA_ROW_WIDTH - 2 * BUTTON_WIDTH - 12, 20, "THEATRES_BUILD"));
    row.Add(TextButton("goto_button", AREA_ROW_WIDTH - BUTTON_WIDTH - 4, 20, "THEATRES_GOTO"));
    return row;
}
} // namespace theatres_gui

std::string BuildTheatresGui()
{
    using namespace theatres_gui;
    // The two row types stand beside the window as types of their own and are not added to its
    // lists.
    return WriteGuiTypes({ScreenWindow(), BuildCountryScreenBackground("theatres"), TheatreRow(), AreaRow()});
}

std::string BuildTheatresGfx(const STheatrePictureNames& pictures)
{
    using namespace theatres_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    // Written by hand because neither sprite list holds the default picture; BuildTheatresFiles
    // adds its file in the same way.
    text += SpriteTypeEntry(CONTINENT_PREFIX + std::string("default"), "gfx/interface/theatres/continent_default.tga", 1);
    for (const SGuiSprite& sprite : GetPictureSprites(pictures))
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

// The THEATRES_ keys must match those given to the titles and buttons above. Words between $ signs
// are placeholders, and the space that ends the invasion text belongs to it.
std::vector<SLocalisationRow> GetTheatresTextRows()
{
    // The stance names come with the plan texts, "NO_OBJECTIVES" with the
    // unit panel's.
    return {
        {"THEATRES_OWN", "Our theatres"},
        {"THEATRES_ALLIED", "Allied theatres"},
        {"THEATRES_NEEDS", "Still needed:"},
        {"THEATRES_FORCES", "Forces:"},
        {"THEATRES_OBJECTIVE", "Objective:"},
        {"THEATRES_OPERATION", "Operations:"},
        {"THEATRES_FRONTS", "Fronts"},
        {"THEATRES_BUILD", "Build"},
        {"THEATRES_GOTO", "Go to"},
        {"NO_NEEDS_FOR_BUILDS", "Nothing more is needed."},
        {"NO_INVASION_PLAN", "No invasion is planned."},
        {"THEATRE_INVASION", "Invasion of $TARGET$ from $STAGE$. "},
        {"FRONT_TITLE", "$FROM$ facing $TO$"},
        {"ODDS_ATTACK_GOOD", "Our attack should succeed."},
        {"ODDS_ATTACK_AVERAGE", "Our attack may succeed."},
        {"ODDS_ATTACK_BAD", "Our attack will likely fail."},
        {"ODDS_DEFEND_GOOD", "We can hold the line."},
        {"ODDS_DEFEND_AVERAGE", "Holding the line will be hard."},
        {"ODDS_DEFEND_BAD", "The line will likely break."},
    };
}

std::vector<SGeneratedFile> BuildTheatresFiles(const STheatrePictureNames& pictures)
{
    using namespace theatres_gui;
    const std::string gui = BuildTheatresGui();
    const std::string gfx = BuildTheatresGfx(pictures);
    // Both texts are copied byte for byte, without a closing zero.
    std::vector<SGeneratedFile> files = {
        {THEATRES_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {THEATRES_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    for (const SGuiSprite& sprite : GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    // Name and picture stay empty as the path is given beside them. Two continents, a province and
    // a region make ten files: two texts, three fixed sprites, this one and four front pictures.
    files.push_back({"gfx/interface/theatres/continent_default.tga",
                     BuildSpritePicture({"", "", 1, PICTURE_WIDTH, PICTURE_HEIGHT, 0xFF404848})});
    for (const SGuiSprite& sprite : GetPictureSprites(pictures))
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
