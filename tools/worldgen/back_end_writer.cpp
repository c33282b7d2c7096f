// The end-of-game screen's interface files, pictures and texts.

#include "worldgen/back_end_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/tga_picture.h"

#include <array>
#include <cstdint>

namespace back_end_gui
{
// Builds the end-of-game screen as text and pixels in memory and hands it back as a list of paths
// with bytes. Small helpers turn values into script lines and nested blocks; the window, the row
// windows and the sprite list are put together from them by string concatenation.
// BuildBackEndFiles drives the whole: it asks for the two scripts first, then draws a picture for
// each sprite they declare. The layout constants are shared by the script builders and the picture
// builders, so a size changed here moves both together. Sprite names, picture paths and text keys
// are plain strings that have to agree between the parts.
constexpr const char* FACTIONS[] = {"allies", "axis", "comintern"};
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int COLUMN_LEFT = 32;
constexpr int COLUMN_WIDTH = 300;
// Columns start at x = 32, 368 and 704. The last ends at 704 + 300 = 1004, inside the 1024 of the
// screen, with a gap of 36 between neighbours.
constexpr int COLUMN_STEP = 336;
// The column's width less the condition list's border of 4 on either side: 300 - 8 = 292.
constexpr int ROW_WIDTH = 292;
constexpr int ROW_HEIGHT = 22;
// A member's shield with its country's name below it in up to two lines:
// four members stand side by side in a column without overlapping.
constexpr int MEMBER_ROW_WIDTH = 72;
constexpr int MEMBER_NAME_HEIGHT = 24;
// Shield, a gap of 2 and the name. BuildBackEndGui places the name at SHIELD_OUTER_HEIGHT + 2, and
// FactionColumn starts the condition list below this height, so the three have to change together.
constexpr int MEMBER_ROW_HEIGHT = SHIELD_OUTER_HEIGHT + 2 + MEMBER_NAME_HEIGHT;
// The frames stand side by side: 101 of them keep the picture narrower
// than the widest texture a device takes.
constexpr int PROGRESS_WIDTH = 80;
constexpr int PROGRESS_HEIGHT = 10;
constexpr int EXIT_WIDTH = 120;
constexpr int EXIT_HEIGHT = 32;
constexpr const char* PANEL_PICTURE = "gfx/interface/backend_panel.tga";
constexpr const char* PROGRESS_PICTURE = "gfx/interface/backend_progress.tga";
constexpr const char* CONDITION_ROW_PICTURE = "gfx/interface/backend_vc_row.tga";

// Writes any x/y pair under the given key, so it also serves for "size" and "borderSize":
// Position("size", 300, 22) gives "size = { x = 300 y = 22 }". No line break is added; the caller
// or Block supplies it.
std::string Position(const char* key, int x, int y)
{
    return std::string(key) + " = { x = " + std::to_string(x) + " y = " + std::to_string(y) + " }";
}

// A block of the kind with its lines at the depth, one tab a level.
std::string Block(const char* kind, const std::vector<std::string>& lines, int depth)
{
    // The cast picks the string constructor that repeats a character, here one tab per level. A
    // negative depth would become a huge count, so depth has to be 0 or more.
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    std::string text = indent + kind + " = {\n";
    // The indent goes in front of each entry, not after line breaks inside it, so an entry should
    // be a single line. A finished nested block passed here would have its first line alone moved
    // inwards, which is why windows with children are joined by hand.
    for (const std::string& line : lines)
        text += indent + "\t" + line + "\n";
    return text + indent + "}\n";
}

// The picture's size is not written here; it comes from the sprite the name refers to. The name
// goes into quotes unescaped, so it must hold no quote itself.
std::string IconAt(const std::string& name, const char* sprite, int x, int y, int depth)
{
    return Block("iconType", {"name = \"" + name + "\"", std::string("spriteType = \"") + sprite + "\"",
                              Position("position", x, y), "orientation = \"UPPER_LEFT\""},
                 depth);
}

// Width and height bound the text, and x and y are its upper left corner even for centred or
// right-aligned text: a centred box has to span the area it is centred in. The text written is a
// placeholder key, the same for every box made here.
std::string TextAt(const std::string& name, int x, int y, int width, int height, const char* font,
                   const char* format, int depth)
{
    return Block("instantTextBoxType",
                 {"name = \"" + name + "\"", Position("position", x, y), std::string("font = \"") + font + "\"",
                  "text = \"GUI_DEFAULT_TEXT\"", "maxWidth = " + std::to_string(width),
                  "maxHeight = " + std::to_string(height), std::string("format = ") + format, "fixedsize = yes",
                  "allwaystransparent = yes"},
                 depth);
}

// One faction's column: icon, name and "won" mark on a line, the members'
// shields, the list of conditions, the two counts and the progress bar.
std::string FactionColumn(const std::string& faction, int left)
{
    std::string text = IconAt(faction + "_icon", "GFX_backend_faction_icon", left, 112, 2);
    text += TextAt(faction + "_label", left + 40, 118, 200, 22, "vic_18", "left", 2);
    // The mark is 24 wide, so starting 28 before the column's right edge leaves 4 free.
    text += IconAt(faction + "_won", "GFX_backend_won", left + COLUMN_WIDTH - 28, 114, 2);
    // With a spacing of 2, four members take 4 * 72 + 3 * 2 = 294 of the 300 in the box.
    text += Block("OverlappingElementsBoxType",
                  {"name = \"" + faction + "_members\"", Position("position", left, 152),
                   Position("size", COLUMN_WIDTH, MEMBER_ROW_HEIGHT), "orientation = \"UPPER_LEFT\"",
                   "format = left", "spacing = 2"},
                  2);
    // The height is what remains down to y = 516 after the member box and a gap of 6. A taller
    // shield therefore shortens the list and leaves its bottom edge in place, 12 above the count
    // at 528.
    text += Block("listBoxType",
                  {"name = \"" + faction + "_goals\"", Position("position", left, 152 + MEMBER_ROW_HEIGHT + 6),
                   Position("size", COLUMN_WIDTH, 516 - 152 - MEMBER_ROW_HEIGHT - 6), "scrollbarType = \"listScrollbar\"", Position("borderSize", 4, 4), "spacing = 2",
                   "orientation = \"UPPER_LEFT\""},
                  2);
    text += TextAt(faction + "_vc", left, 528, COLUMN_WIDTH, 14, "Main_14", "left", 2);
    text += TextAt(faction + "_vp", left, 548, COLUMN_WIDTH, 14, "Main_14", "left", 2);
    text += IconAt(faction + "_progress", "GFX_backend_progress", left, 572, 2);
    return text;
}

// Joins the children at depth 2 into a window at depth 1. The frame is written by hand, since the
// children are already indented and end in line breaks.
std::string BackEndWindow()
{
    // The window's "background" entry below refers to this child by name, so both strings have to
    // stay equal. It needs no position or size of its own here; the panel sprite carries the
    // screen's size.
    std::string children = Block("guiButtonType", {"name = \"back_end_background\"", "spriteType = \"GFX_backend_panel\""}, 2);
    children += IconAt("player_shield", MASKED_SHIELD_SPRITE, 32, 32, 2);
    children += TextAt("country_value", 84, 46, 240, 22, "vic_18", "left", 2);
    children += TextAt("result", 332, 44, 360, 32, "vic_22", "centre", 2);
    // The column's place follows from the index in FACTIONS: "axis" has index 1 and starts at 32 +
    // 336 = 368. A fourth faction would start at 1040, beyond the screen's width.
    for (std::size_t index = 0; index < std::size(FACTIONS); ++index)
        children += FactionColumn(FACTIONS[index], COLUMN_LEFT + static_cast<int>(index) * COLUMN_STEP);
    // Centres the button: (1024 - 120) / 2 = 452. It stands at y = 768 - 96 = 672, well below the
    // progress bars, which end at 572 + 10 = 582.
    const int exitX = (SCREEN_WIDTH - EXIT_WIDTH) / 2;
    const int exitY = SCREEN_HEIGHT - 96;
    children += Block("guiButtonType",
                      {"name = \"Exit\"", "spriteType = \"GFX_backend_exit\"", Position("position", exitX, exitY)}, 2);
    // The label is a separate box as wide as the button and laid at the same x, so centring the
    // text in it centres it on the button. TextAt is not used because this box names its own text
    // key.
    children += Block("instantTextBoxType",
                      {"name = \"Exit_label\"", Position("position", exitX, exitY + 6), "font = \"vic_18\"",
                       "text = \"BACKEND_EXIT\"", "maxWidth = " + std::to_string(EXIT_WIDTH), "maxHeight = 22",
                       "format = centre", "fixedsize = yes", "allwaystransparent = yes"},
                      2);
    std::string text = "\twindowType = {\n\t\tname = \"back_end\"\n\t\t" + Position("position", 0, 0) + "\n\t\t" +
                       Position("size", SCREEN_WIDTH, SCREEN_HEIGHT) +
                       "\n\t\torientation = \"UPPER_LEFT\"\n\t\tbackground = \"back_end_background\"\n";
    return text + children + "\t}\n";
}

// A row window of the given size holding the elements.
std::string RowWindow(const char* name, int width, int height, const std::string& elements)
{
    return "\twindowType = {\n\t\tname = \"" + std::string(name) + "\"\n\t\t" + Position("position", 0, 0) +
           "\n\t\t" + Position("size", width, height) + "\n" + elements + "\t}\n";
}

// Each entry gives name, picture file, frame count, frame width, frame height and colour.
// BuildBackEndGfx and BuildBackEndFiles both loop over this list, so a sprite added here gets its
// declaration and its picture at once. The three frames of the faction icon match the three
// entries of FACTIONS.
std::vector<SGuiSprite> Sprites()
{
    return {
        {"GFX_backend_faction_icon", "backend_faction_icon.tga", 3, 32, 32, 0xFF3A5A8C},
        {"GFX_backend_won", "backend_won.tga", 1, 24, 24, 0xFFD0A020},
        {"GFX_backend_exit", "backend_exit.tga", 4, EXIT_WIDTH, EXIT_HEIGHT, 0xFF34506E},
    };
}

// The picture is the full path, folder included. The frame count has to match the number of frames
// drawn side by side in that file.
std::string SpriteLine(const std::string& name, const std::string& picture, int frames)
{
    return Block("spriteType",
                 {"name = \"" + name + "\"", "textureFile = \"" + picture + "\"", "noOfFrames = " + std::to_string(frames)},
                 1);
}

// Frame n (counted from 0) is filled to n percent.
std::vector<std::uint8_t> ProgressPicture()
{
    return BuildTga32(BACK_END_PROGRESS_FRAMES * PROGRESS_WIDTH, PROGRESS_HEIGHT, [](int x, int y) {
        const int frame = x / PROGRESS_WIDTH;
        const int column = x % PROGRESS_WIDTH;
        // The outermost pixel on all sides is the rim, tested first, which leaves columns 1 to 78
        // for the bar.
        if (column == 0 || y == 0 || column == PROGRESS_WIDTH - 1 || y == PROGRESS_HEIGHT - 1)
            return std::uint32_t{0xFF202020};
        // Whole-number scaling over the 78 inner columns: frame 50 gives 50 * 78 / 100 = 39 and
        // frame 100 gives 78, the last column before the rim. Rounding down makes frame 1 give 0,
        // so its bar is still empty. Dividing by the frame count less one is what lets the last
        // frame be full.
        const int filled = frame * (PROGRESS_WIDTH - 2) / (BACK_END_PROGRESS_FRAMES - 1);
        return column <= filled && frame > 0 ? std::uint32_t{0xFFC0A040} : std::uint32_t{0xFF303830};
    });
}

// A condition's row: grey while open, green once fulfilled.
std::vector<std::uint8_t> ConditionRowPicture()
{
    // Two frames side by side, the left one for the open state; the sprite is declared with 2
    // frames to match. The top byte of each colour is below 0xFF, so the panel shows through the
    // row.
    return BuildTga32(2 * ROW_WIDTH, ROW_HEIGHT, [](int x, int) {
        return x < ROW_WIDTH ? std::uint32_t{0x80404858} : std::uint32_t{0xA0306838};
    });
}

// A dark panel with a light rim, which the cornered tile sprite stretches
// over the screen.
std::vector<std::uint8_t> PanelPicture()
{
    constexpr int SIZE = 64;
    return BuildTga32(SIZE, SIZE, [](int x, int y) {
        // The rim is 3 pixels wide and so lies within the border of 8 that BuildBackEndGfx
        // declares for this sprite. A rim wider than that border would reach into the part that is
        // tiled.
        const bool rim = x < 3 || y < 3 || x >= SIZE - 3 || y >= SIZE - 3;
        return rim ? std::uint32_t{0xFF8090A0} : std::uint32_t{0xFF141A24};
    });
}
} // namespace back_end_gui

// Writes the window and the two row types into one guiTypes block. The rows are types of their own
// because their number is not fixed by the window, which holds just empty boxes for them.
std::string BuildBackEndGui()
{
    using namespace back_end_gui;
    // The shield is centred over the name by halving the width left over: a shield 40 wide would
    // start at (72 - 40) / 2 = 16.
    const std::string member =
        IconAt("flag", MASKED_SHIELD_SPRITE, (MEMBER_ROW_WIDTH - SHIELD_OUTER_WIDTH) / 2, 0, 2) +
        TextAt("name", 0, SHIELD_OUTER_HEIGHT + 2, MEMBER_ROW_WIDTH, MEMBER_NAME_HEIGHT, "Main_14", "centre", 2);
    // The name covers x from 6 to 186 and the date 188 to 286, so the two do not meet and the date
    // ends 6 before the row's edge at 292.
    const std::string condition = IconAt("background", "GFX_backend_vc_row", 0, 0, 2) +
                                  TextAt("name", 6, 4, 180, 14, "Main_14", "left", 2) +
                                  TextAt("date", 188, 4, 98, 14, "Main_14", "right", 2);
    return "guiTypes = {\n" + BackEndWindow() +
           RowWindow("backend_faction_member_entry", MEMBER_ROW_WIDTH, MEMBER_ROW_HEIGHT, member) +
           RowWindow("end_vc_entry", ROW_WIDTH, ROW_HEIGHT, condition) + "}\n";
}

std::string BuildBackEndGfx()
{
    using namespace back_end_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : Sprites())
        text += SpriteLine(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    text += SpriteLine("GFX_backend_progress", PROGRESS_PICTURE, BACK_END_PROGRESS_FRAMES);
    text += SpriteLine("GFX_backend_vc_row", CONDITION_ROW_PICTURE, 2);
    // The panel is declared apart from the others because it is a different sprite type: it has a
    // target size and a border instead of a frame count.
    text += Block("corneredTileSpriteType",
                  {"name = \"GFX_backend_panel\"", std::string("textureFile = \"") + PANEL_PICTURE + "\"",
                   Position("size", SCREEN_WIDTH, SCREEN_HEIGHT), Position("borderSize", 8, 8), "tilingCenter = yes"},
                  1);
    return text + "}\n";
}

// BACKEND_EXIT is the key the "Exit_label" box names. The parts between dollar signs are written
// out as they stand, to be filled in when the text is shown.
std::vector<SLocalisationRow> GetBackEndTextRows()
{
    return {
        {"WORLD_ORDER", "rules the new world order"},
        {"STRATEGIC_VICTORY", "Strategic victory"},
        {"STRATEGIC_DEFEAT", "Strategic defeat"},
        {"OPERATIONAL_VICTORY", "Operational victory"},
        {"OPERATIONAL_DEFEAT", "Operational defeat"},
        {"TACTICAL_VICTORY", "Tactical victory"},
        {"TACTICAL_DEFEAT", "Tactical defeat"},
        {"STALEMATE", "Stalemate"},
        {"END_VICTORY_CONDITIONS", "Victory conditions: $NUM$ of $TOTAL$"},
        {"END_VICTORY_POINTS", "Victory points: $NUM$"},
        {"BACKEND_EXIT", "Exit"},
    };
}

std::vector<SGeneratedFile> BuildBackEndFiles()
{
    using namespace back_end_gui;
    std::vector<SGeneratedFile> files;
    // Takes the bytes by value and moves them on, so a picture built in the call is not copied
    // again.
    const auto add = [&files](const std::string& path, std::vector<std::uint8_t> bytes) {
        files.push_back({path, std::move(bytes)});
    };
    const std::string gui = BuildBackEndGui();
    const std::string gfx = BuildBackEndGfx();
    add(BACK_END_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end()));
    add(BACK_END_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end()));
    // These pictures have a common look made from the sprite's entry. The three added after the
    // loop have contents of their own and are not in Sprites(), so each needs its own line here
    // and in BuildBackEndGfx.
    for (const SGuiSprite& sprite : Sprites())
        add("gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite));
    add(PROGRESS_PICTURE, ProgressPicture());
    add(CONDITION_ROW_PICTURE, ConditionRowPicture());
    add(PANEL_PICTURE, PanelPicture());
    return files;
}
