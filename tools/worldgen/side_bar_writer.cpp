// The bars stand below the top bar at the left edge, as tall as the small
// screen allows; their rows are as wide as the list. The attachment choice
// and the reorganisation window open in the middle of the screen.

#include "worldgen/side_bar_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

namespace side_bar_gui
{
using namespace gui_block;

// Describes the side bars and unit windows as CGuiBlock trees and turns them into two text files
// and a set of pictures. Small builders each make one window or one row type; BuildSideBarGui
// lists them all and writes them out. Sprites is the single table of images, read by
// BuildSideBarGfx for the definitions and by BuildSideBarFiles for the pictures, so the two agree.
// Layout and pictures draw on the same size constants, which means that a changed constant alters
// both. The texts of GetSideBarTextRows are not among the generated files and have to be fetched
// separately.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr const char* ROW_SPRITE = "GFX_sidebar_row";
constexpr const char* EXPAND_SPRITE = "GFX_sidebar_expand";
constexpr const char* COUNTER_SPRITE = "GFX_sidebar_counter";
constexpr const char* SIZE_SPRITE = "GFX_sidebar_counter_size";
constexpr const char* BUTTON_SPRITE = "GFX_sidebar_button";
constexpr const char* SMALL_BUTTON_SPRITE = "GFX_sidebar_small_button";
constexpr const char* STAR_SPRITE = "GFX_sidebar_pride_star";
constexpr const char* ORGANISATION_SPRITE = "GFX_sidebar_org_bar";
constexpr const char* STRENGTH_SPRITE = "GFX_sidebar_str_bar";

constexpr int BAR_Y = TOP_BAR_HEIGHT + 4;
constexpr int BAR_HEIGHT = 420;
constexpr int PADDING = 4;
constexpr int TITLE_HEIGHT = 20;
// 240 - 2 * 4 - 18 = 214. The bar lists, their rows and the picture of the row button all use this
// width.
constexpr int LIST_WIDTH = SIDE_BAR_WIDTH - 2 * PADDING - 18;
constexpr int ROW_HEIGHT = 24;
constexpr int COUNTER_WIDTH = 24;
constexpr int COUNTER_HEIGHT = 16;
constexpr int SMALL = 12;
constexpr int BUTTON_WIDTH = 80;
constexpr int BUTTON_HEIGHT = 20;
constexpr int BAR_THICKNESS = 4;
constexpr int BAR_LENGTH = 60;
constexpr int PANEL_WIDTH = 320;
constexpr int PANEL_HEIGHT = 380;
constexpr int REORG_WIDTH = 560;
constexpr int REORG_HEIGHT = 400;
// Half the window less the padding and the same strip of 18 as in LIST_WIDTH: 280 - 8 - 18 = 254.
constexpr int REORG_ROW_WIDTH = REORG_WIDTH / 2 - 2 * PADDING - 18;
constexpr int REORG_ROW_HEIGHT = 36;

// A row's text lets the mouse through to the row's button below it.
CGuiBlock RowText(const std::string& name, int x, int y, int width, int height, const char* format = "left")
{
    return Text(name, x, y, width, height, "", SMALL_FONT, format).Plain("allwaystransparent", "yes");
}

// A bar with its one list below a title line.
CGuiBlock UnitBar(const char* name)
{
    CGuiBlock bar = Window(name, 0, BAR_Y, SIDE_BAR_WIDTH, BAR_HEIGHT);
    bar.Add(List("unit_queue", PADDING, PADDING, LIST_WIDTH, BAR_HEIGHT - 2 * PADDING));
    return bar;
}

// Unlike the bars made by UnitBar, this one has a title and a close button, so its list starts
// lower.
CGuiBlock DeploymentBar()
{
    CGuiBlock bar = Window("sidebar_deploy", 0, BAR_Y, SIDE_BAR_WIDTH, BAR_HEIGHT);
    // The title gives way to the close button: it is 240 - 8 - 12 - 4 = 216 wide and ends at 220,
    // and the button starts at 224.
    bar.Add(TextBox("title_view_deploy", PADDING, PADDING, SIDE_BAR_WIDTH - 2 * PADDING - SMALL - 4, 16,
                    DEFAULT_TEXT));
    bar.Add(Button("close", SMALL_BUTTON_SPRITE, SIDE_BAR_WIDTH - PADDING - SMALL, PADDING, ""));
    const int listY = PADDING + TITLE_HEIGHT;
    // The list starts at 24 and is 420 - 24 - 4 = 392 high, which leaves the padding free below
    // it.
    bar.Add(List("deployment_queue", PADDING, listY, LIST_WIDTH, BAR_HEIGHT - listY - PADDING));
    return bar;
}

// Adds the two icons that stand for a unit, with x and y as the counter's top left corner. The row
// types that show a unit share it, so the icon names are the same in each of them.
void AddCounter(CGuiBlock& row, int x, int y)
{
    row.Add(Icon("counter_type", COUNTER_SPRITE, x, y));
    // The size mark is 12 wide and 4 high: it is centred on the counter, 6 from its left edge, and
    // covers its lowest 4 pixels.
    row.Add(Icon("counter_size", SIZE_SPRITE, x + (COUNTER_WIDTH - SMALL) / 2, y + COUNTER_HEIGHT - 4));
}

// The row's whole box is its select button; the expand button and the
// texts lie over it.
CGuiBlock UnitBrowseRow()
{
    CGuiBlock row = Row("unitbrowse_entry", LIST_WIDTH, ROW_HEIGHT);
    // The select button is as large as the row and is added first, so that the later parts lie on
    // top of it.
    row.Add(Button("select_frame", ROW_SPRITE, 0, 0, ""));
    row.Add(Button("expand", EXPAND_SPRITE, 2, (ROW_HEIGHT - SMALL) / 2, ""));
    AddCounter(row, 18, 2);
    // The unit's name and place take the rest of the row.
    row.Add(RowText("name", 46, 2, LIST_WIDTH - 48, 10));
    // Name and place are two lines of 10 in a row of 24, at 2 and 13. Both end at 46 + 166 = 212,
    // just inside the row's 214.
    row.Add(RowText("location", 46, 13, LIST_WIDTH - 48, 10));
    return row;
}

// A plain row of two texts, without a button or a counter. The size is aligned right, so that
// numbers of different length end at the same x of 200.
CGuiBlock BaseBrowseRow()
{
    CGuiBlock row = Row("basebrowse_entry", LIST_WIDTH, ROW_HEIGHT);
    row.Add(RowText("name", 4, 6, 130, 12));
    row.Add(RowText("size", 140, 6, 60, 12, "right"));
    return row;
}

// With no expand button the counter moves left to 4 and the name to 32.
CGuiBlock DeploymentRow()
{
    CGuiBlock row = Row("deployment_entry", LIST_WIDTH, ROW_HEIGHT);
    row.Add(Button("select", ROW_SPRITE, 0, 0, ""));
    AddCounter(row, 4, 2);
    row.Add(RowText("name", 32, 6, 160, 12));
    return row;
}

// Same columns as DeploymentRow, but the text is split into two lines to make room for the unit's
// place.
CGuiBlock DeploymentTargetRow()
{
    CGuiBlock row = Row("deployment_target_entry", LIST_WIDTH, ROW_HEIGHT);
    row.Add(Button("select", ROW_SPRITE, 0, 0, ""));
    AddCounter(row, 4, 2);
    row.Add(RowText("name", 32, 2, 160, 10));
    row.Add(RowText("location", 32, 13, 160, 10));
    return row;
}

CGuiBlock AttachmentPanel()
{
    CGuiBlock panel = Window("attachment_selection_panel", 300, 100, PANEL_WIDTH, PANEL_HEIGHT);
    // The height leaves three paddings and the button: 380 - 12 - 20 = 348. The list therefore
    // ends at 352 and the button starts at 356.
    panel.Add(List("list", PADDING, PADDING, PANEL_WIDTH - 2 * PADDING - 18, PANEL_HEIGHT - 3 * PADDING - BUTTON_HEIGHT));
    panel.Add(LabelledButton("back_button", BUTTON_SPRITE, (PANEL_WIDTH - BUTTON_WIDTH) / 2,
                             PANEL_HEIGHT - PADDING - BUTTON_HEIGHT, BUTTON_WIDTH, BUTTON_HEIGHT, "ATTACH_BACK"));
    return panel;
}

CGuiBlock AssignmentRow()
{
    // Has to equal the width of the list in AttachmentPanel, 320 - 8 - 18 = 294, because the rows
    // are shown inside it. The formula is repeated there, so change both together.
    constexpr int width = PANEL_WIDTH - 2 * PADDING - 18;
    CGuiBlock row = Row("unit_assignment_entry", width, ROW_HEIGHT + 4);
    AddCounter(row, 4, 4);
    // The star fits in the gap between the counter, which ends at 28, and the texts, which start
    // at 46.
    row.Add(Icon("unit_pride_star", STAR_SPRITE, 30, 2));
    row.Add(RowText("name", 46, 3, 150, 10));
    row.Add(RowText("location", 46, 15, 150, 10));
    // Here the button at the right end, x 212 to 292, makes the choice, not the whole row. The row
    // is 4 higher than the others, which leaves 4 above and below the button.
    row.Add(LabelledButton("assign", BUTTON_SPRITE, width - BUTTON_WIDTH - 2, 4, BUTTON_WIDTH, BUTTON_HEIGHT,
                           "ATTACH_ASSIGN"));
    return row;
}

// Two equal columns, one for each unit, over a shared close button.
CGuiBlock ReorganisationWindow()
{
    CGuiBlock window = Window("reorg_window", 200, 90, REORG_WIDTH, REORG_HEIGHT);
    constexpr int half = REORG_WIDTH / 2;
    // Three text lines of 18 stand above the lists, so these start at 4 + 54 = 58. With a height
    // of 400 - 58 - 8 - 20 = 314 they end at 372, 4 above the close button.
    constexpr int listY = PADDING + 3 * 18;
    constexpr int listHeight = REORG_HEIGHT - listY - 2 * PADDING - BUTTON_HEIGHT;
    for (int side = 0; side < 2; ++side)
    {
        // The left column starts at 4 and the right one at 4 + 280 = 284.
        const int x = PADDING + side * half;
        const char* suffix = side == 0 ? "left" : "right";
        // The naming differs within a column: the unit's name is numbered 1 or 2, the next two
        // texts end in left or right, and the list begins with that word.
        window.Add(TextBox(side == 0 ? "unitname_1" : "unitname_2", x, PADDING, half - 2 * PADDING, 16, DEFAULT_TEXT));
        window.Add(TextBox(std::string("positioning_") + suffix, x, PADDING + 18, half - 2 * PADDING, 16, DEFAULT_TEXT));
        window.Add(TextBox(std::string("ships_ratio_") + suffix, x, PADDING + 36, half - 2 * PADDING, 16, DEFAULT_TEXT));
        window.Add(List(std::string(suffix) + "_list", x, listY, REORG_ROW_WIDTH, listHeight));
    }
    window.Add(LabelledButton("closebutton", BUTTON_SPRITE, (REORG_WIDTH - BUTTON_WIDTH) / 2,
                              REORG_HEIGHT - PADDING - BUTTON_HEIGHT, BUTTON_WIDTH, BUTTON_HEIGHT, "REORG_CLOSE"));
    return window;
}

// The left rows' transfer button points right, at their right edge; the
// right rows' at their left edge.
CGuiBlock ReorganisationRow(const char* name, bool right)
{
    // Both kinds of row have the same parts under the same names, so they differ just in the
    // type's name and in the positions.
    CGuiBlock row = Row(name, REORG_ROW_WIDTH, REORG_ROW_HEIGHT);
    const int buttonX = right ? 2 : REORG_ROW_WIDTH - SMALL - 2;
    // Everything but the button is placed from x. On the left the contents start at 2 and the
    // button is at 240; on the right the button is at 2 and the contents start at 2 + 12 + 4 = 18.
    const int x = right ? SMALL + 6 : 2;
    row.Add(Button("transferbutton", SMALL_BUTTON_SPRITE, buttonX, (REORG_ROW_HEIGHT - SMALL) / 2, ""));
    AddCounter(row, x, 2);
    row.Add(TextBox("subunit_name", x + COUNTER_WIDTH + 4, 2, 130, 10, DEFAULT_TEXT));
    row.Add(TextBox("subunit_type", x + COUNTER_WIDTH + 4, 13, 130, 10, DEFAULT_TEXT));
    row.Add(TextBox("subunit_strength", x + COUNTER_WIDTH + 4, 24, 70, 10, DEFAULT_TEXT));
    row.Add(TextBox("subunit_level", x + COUNTER_WIDTH + 80, 24, 40, 10, DEFAULT_TEXT));
    // The bars are 60 long and start 160 after x. On the left they end at 222, before the button
    // at 240; on the right they end at 238, inside the row's 254. A longer bar has to respect
    // both.
    row.Add(Icon("org_bar", ORGANISATION_SPRITE, x + COUNTER_WIDTH + 136, 4));
    row.Add(Icon("str_bar", STRENGTH_SPRITE, x + COUNTER_WIDTH + 136, 12));
    return row;
}

// Each row gives the sprite's name, its picture file, the number of frames and the size, then the
// colour. Two sprites take their frame counts from the header's constants, as other code may
// depend on them.
std::vector<SGuiSprite> Sprites()
{
    return {
        {ROW_SPRITE, "sidebar_row.tga", 4, LIST_WIDTH, ROW_HEIGHT, 0xFF2E3A46},
        {EXPAND_SPRITE, "sidebar_expand.tga", 4, SMALL, SMALL, 0xFF6E6E34},
        {COUNTER_SPRITE, "sidebar_counter.tga", 1, COUNTER_WIDTH, COUNTER_HEIGHT, 0xFF505A50},
        {SIZE_SPRITE, "sidebar_counter_size.tga", SIDE_BAR_SIZE_FRAMES, SMALL, 4, 0xFF8A8A60},
        {BUTTON_SPRITE, "sidebar_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {SMALL_BUTTON_SPRITE, "sidebar_small_button.tga", 4, SMALL, SMALL, 0xFF6E3434},
        {STAR_SPRITE, "sidebar_pride_star.tga", PRIDE_STAR_FRAMES, SMALL, SMALL, 0xFFB0A040},
        {ORGANISATION_SPRITE, "sidebar_org_bar.tga", 1, BAR_LENGTH, BAR_THICKNESS, 0xFF40A0A0},
        {STRENGTH_SPRITE, "sidebar_str_bar.tga", 1, BAR_LENGTH, BAR_THICKNESS, 0xFFA04040},
    };
}
} // namespace side_bar_gui

std::string BuildSideBarGui()
{
    using namespace side_bar_gui;
    // A type is found by its name, so each name in this list has to be unique. The two
    // reorganisation rows therefore get different names, although one function builds them.
    std::vector<CGuiBlock> types = {UnitBar("sidebar_army"),
                                    UnitBar("sidebar_naval"),
                                    UnitBar("sidebar_air"),
                                    UnitBar("sidebar_combat"),
                                    UnitBar("sidebar_provinces"),
                                    DeploymentBar(),
                                    UnitBrowseRow(),
                                    BaseBrowseRow(),
                                    DeploymentRow(),
                                    DeploymentTargetRow(),
                                    AttachmentPanel(),
                                    AssignmentRow(),
                                    ReorganisationWindow(),
                                    ReorganisationRow("reorg_entry", false),
                                    ReorganisationRow("reorg_entry_right", true)};
    // Not a window but a bare position: it carries the indent of 12 into the interface file,
    // beside the rows it applies to.
    types.push_back(CGuiBlock("positionType", "browser_offset").At(SIDE_BAR_INDENT, 0));
    return WriteGuiTypes(types);
}

std::string BuildSideBarGfx()
{
    using namespace side_bar_gui;
    std::string text = "spriteTypes = {\n";
    // The folder put before the picture's name has to be the same as in BuildSideBarFiles, or the
    // definitions would point to pictures that are not written.
    for (const SGuiSprite& sprite : Sprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

std::vector<SLocalisationRow> GetSideBarTextRows()
{
    // ATTACH_BACK, ATTACH_ASSIGN and REORG_CLOSE are the keys given to the buttons above. $VAL$
    // and $RAT$ are placeholders and must stay in the texts.
    return {
        {"DEPLOY_UNITS", "Awaiting deployment"},
        {"DEPLOY_SEL_TARGET", "Choose a unit to join"},
        {"ATTACH_BACK", "Back"},
        {"ATTACH_ASSIGN", "Attach"},
        {"REORG_CLOSE", "Close"},
        {"POSITIONING_PENALTY", "Positioning penalty: $VAL$"},
        {"UNIT_RATIO", "Capital / other / transport: $RAT$"},
        {"REORG_WND_SHIPS_RATIO_DESC",
         "Capital ships, other surface ships and transports of the fleet. Submarines are not counted."},
    };
}

std::vector<SGeneratedFile> BuildSideBarFiles()
{
    using namespace side_bar_gui;
    // The result holds the two text files first, their characters copied to bytes, and then one
    // picture for each entry of Sprites.
    std::vector<SGeneratedFile> files;
    const std::string gui = BuildSideBarGui();
    const std::string gfx = BuildSideBarGfx();
    files.push_back({SIDE_BAR_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    files.push_back({SIDE_BAR_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
