// The message popups of the sample world, their settings window and the row
// of a government position.

#include "worldgen/message_popup_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

#include <cstdint>
#include <utility>

namespace
{
using namespace gui_block;

constexpr const char* FRAME_SPRITE = "GFX_popup_frame";
constexpr const char* TITLE_BAR_SPRITE = "GFX_popup_title_bar";
constexpr const char* SETTING_TITLE_BAR_SPRITE = "GFX_setting_title_bar";
constexpr const char* ELECTION_TITLE_BAR_SPRITE = "GFX_election_title_bar";
constexpr const char* ELECTION_PANEL_SPRITE = "GFX_election_panel";
constexpr const char* DIVIDER_SPRITE = "GFX_popup_divider";
constexpr const char* ELECTION_PIE_SPRITE = "GFX_election_pie";
constexpr const char* LEGEND_SPRITE = "GFX_minister_legend";
constexpr const char* BUTTON_SPRITE = "GFX_startup_button";
constexpr const char* FRAME_PICTURE = "gfx/interface/popup_frame.tga";
constexpr const char* TITLE_PICTURE = "gfx/interface/popup_title.tga";
constexpr const char* TITLE_FONT = "vic_22";
constexpr const char* TEXT_FONT = "vic_18";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";

constexpr int POPUP_HEIGHT = 240;
constexpr int TEXT_LEFT = 28;
constexpr int TEXT_WIDTH = MESSAGE_POPUP_WIDTH - 2 * TEXT_LEFT;
constexpr int BUTTON_WIDTH = 96;
constexpr int ELECTION_PIE_SIZE = 120;
constexpr int SETTING_WIDTH = 320;
constexpr int SETTING_HEIGHT = 220;
constexpr int ROW_WIDTH = 300;
constexpr int ROW_HEIGHT = 20;

// The buttons' foot lies this far above the frame's, their top this far
// below the text's foot; the lines stand this far apart, the second this far
// below the first.
constexpr int BUTTON_FOOT = 40;
constexpr int TEXT_TO_BUTTONS = 12;
constexpr int LINE_GAP = 6;
constexpr int SECOND_LINE_GAP = 10;

// A text box of the width; of the height, or without one growing with its
// text, as the popups' layout stacks the lines.
CGuiBlock TextOf(const std::string& name, int x, int y, int width, int height, const char* font,
                 const char* format = "left")
{
    CGuiBlock text("textBoxType", name);
    text.At(x, y).Quoted("font", font).Quoted("text", DEFAULT_TEXT).Plain("maxWidth", std::to_string(width));
    if (height > 0)
        text.Plain("maxHeight", std::to_string(height));
    return text.Plain("format", format).Plain("fixedsize", "no");
}
CGuiBlock GrowingText(const std::string& name, int x, int y, int width, const char* font = TEXT_FONT)
{
    return TextOf(name, x, y, width, 0, font);
}

CGuiBlock DialogType(const std::string& name, int x, int y, int width, int height)
{
    return CGuiBlock("orvdialogtype", name).At(x, y).Size(width, height).Plain("moveable", "1");
}

// The frame button first: the window finds its background among the
// buttons read after the key.
void AddFrame(CGuiBlock& window, const std::string& name)
{
    window.Quoted("background", name);
    window.Add(CGuiBlock("guiButtonType", name).Quoted("spriteType", FRAME_SPRITE));
}

CGuiBlock Shield(const std::string& name, int x, int y)
{
    return CGuiBlock("shieldtype", name).Quoted("spriteType", MASKED_SHIELD_SPRITE).At(x, y);
}

// The title bar above the body with the header over it, and the two
// country shields at its ends.
void AddTitle(CGuiBlock& window, const char* header, const char* bar, int width, bool shields)
{
    window.Add(Icon("PopupTitleBar", bar, 16, 8));
    // Between the shields, in the body's font: a battle's or a country's
    // long name fits on the bar.
    window.Add(TextOf(header, 66, 15, width - 132, 26, TEXT_FONT, "centre"));
    if (shields)
    {
        window.Add(Shield("LeftShield", 22, 4));
        window.Add(Shield("RightShield", width - 62, 4));
    }
}

// The single close button in the middle, the two choice buttons beside it.
void AddButtons(CGuiBlock& window, int width, int y)
{
    window.Add(Button("CenterOK", BUTTON_SPRITE, (width - BUTTON_WIDTH) / 2, y, DEFAULT_TEXT, TEXT_FONT));
    window.Add(Button("AgreeButton", BUTTON_SPRITE, width / 2 - BUTTON_WIDTH - 24, y, DEFAULT_TEXT, TEXT_FONT));
    window.Add(Button("DeclineButton", BUTTON_SPRITE, width / 2 + 24, y, DEFAULT_TEXT, TEXT_FONT));
}

CGuiBlock StandardPopup(const std::string& name, bool combat)
{
    CGuiBlock window = DialogType(name, -MESSAGE_POPUP_WIDTH / 2, -POPUP_HEIGHT / 2 - 60, MESSAGE_POPUP_WIDTH,
                                  POPUP_HEIGHT);
    AddFrame(window, name + "Frame");
    AddTitle(window, "Header", TITLE_BAR_SPRITE, MESSAGE_POPUP_WIDTH, true);
    for (int i = 1; i <= 6; ++i)
        window.Add(GrowingText("Line" + std::to_string(i), TEXT_LEFT, 56, TEXT_WIDTH));
    if (combat)
    {
        window.Add(Icon("combatstart_divider", DIVIDER_SPRITE, TEXT_LEFT, 56));
        // The two sides' details in the small font: a division's full name
        // fits a half of the body.
        const int half = TEXT_WIDTH / 2 - 6;
        window.Add(GrowingText("Line_left_1", TEXT_LEFT, 56, half, SMALL_FONT));
        window.Add(GrowingText("Line_right_1", TEXT_LEFT + half + 12, 56, half, SMALL_FONT));
        window.Add(GrowingText("Line_left_2", TEXT_LEFT, 76, half, SMALL_FONT));
        window.Add(GrowingText("Line_right_2", TEXT_LEFT + half + 12, 76, half, SMALL_FONT));
    }
    AddButtons(window, MESSAGE_POPUP_WIDTH, POPUP_HEIGHT - BUTTON_FOOT);
    return window;
}

// The election's popup keeps the size of its panel: it has no frame button
// for the layout to stretch, and its buttons stand where it puts them.
CGuiBlock ElectionPopup()
{
    CGuiBlock window = DialogType("ElectionResultPopup", -ELECTION_POPUP_WIDTH / 2, -ELECTION_POPUP_HEIGHT / 2 - 40,
                                  ELECTION_POPUP_WIDTH, ELECTION_POPUP_HEIGHT);
    window.Add(Icon("ElectionPanel", ELECTION_PANEL_SPRITE, 0, 0));
    AddTitle(window, "Title", ELECTION_TITLE_BAR_SPRITE, ELECTION_POPUP_WIDTH, false);
    window.Add(TextOf("Description", TEXT_LEFT, 56, ELECTION_POPUP_WIDTH - 2 * TEXT_LEFT, 54, TEXT_FONT));
    // The chart is drawn about the foot of its icon's corner.
    window.Add(Icon("result_chart", ELECTION_PIE_SPRITE, 100, 212 - ELECTION_PIE_SIZE));
    window.Add(List("minister_list1", 190, 116, ROW_WIDTH + 20, 4 * (ROW_HEIGHT + 1) + 6, nullptr));
    window.Add(List("minister_list2", 190, 208, ROW_WIDTH + 20, 5 * (ROW_HEIGHT + 1) + 6, nullptr));
    AddButtons(window, ELECTION_POPUP_WIDTH, ELECTION_POPUP_HEIGHT - BUTTON_FOOT);
    return window;
}

CGuiBlock SettingWindow()
{
    CGuiBlock window = DialogType("MessageSettingWindow", -SETTING_WIDTH / 2, -SETTING_HEIGHT / 2, SETTING_WIDTH,
                                  SETTING_HEIGHT);
    AddFrame(window, "MessageSettingFrame");
    window.Add(Icon("SettingTitleBar", SETTING_TITLE_BAR_SPRITE, 16, 8));
    window.Add(TextOf("title_text", 28, 13, SETTING_WIDTH - 56, 28, TITLE_FONT, "centre"));
    const std::pair<const char*, const char*> boxes[] = {{"log_button", "MESSAGE_SETTING_LOG"},
                                                         {"popup_button", "MESSAGE_SETTING_POPUP"},
                                                         {"onmap_button", "MESSAGE_SETTING_ONMAP"},
                                                         {"pause_button", "MESSAGE_SETTING_PAUSE"}};
    int y = 60;
    for (const auto& [box, label] : boxes)
    {
        window.Add(CheckBox(box, 32, y));
        window.Add(Text(std::string(box) + "_label", 56, y, SETTING_WIDTH - 84, 20, label, TEXT_FONT));
        y += 30;
    }
    window.Add(Button("ok_button", BUTTON_SPRITE, SETTING_WIDTH / 2 - BUTTON_WIDTH - 12, SETTING_HEIGHT - BUTTON_FOOT,
                      "GUI_OK", TEXT_FONT));
    window.Add(Button("cancel_button", BUTTON_SPRITE, SETTING_WIDTH / 2 + 12, SETTING_HEIGHT - BUTTON_FOOT,
                      "MESSAGE_SETTING_CANCEL", TEXT_FONT));
    return window;
}

// A government position and its minister on one line: the ideology's
// colour, the position, the minister's name and his personality.
CGuiBlock MinisterRow()
{
    CGuiBlock row = Row("minister_entry2", ROW_WIDTH, ROW_HEIGHT);
    row.Add(Icon("legend_color", LEGEND_SPRITE, 4, 4));
    row.Add(Text("title", 22, 2, 110, ROW_HEIGHT - 2, DEFAULT_TEXT, SMALL_FONT));
    row.Add(Text("name", 136, 2, 90, ROW_HEIGHT - 2, DEFAULT_TEXT, SMALL_FONT));
    row.Add(Text("personality", 230, 2, 70, ROW_HEIGHT - 2, DEFAULT_TEXT, SMALL_FONT));
    return row;
}

std::string CorneredTile(const char* name, const char* picture, int width, int height, int border)
{
    return std::string("\tcorneredTileSpriteType = {\n\t\tname = \"") + name + "\"\n\t\ttextureFile = \"" + picture +
           "\"\n\t\tsize = { x = " + std::to_string(width) + " y = " + std::to_string(height) +
           " }\n\t\tborderSize = { x = " + std::to_string(border) + " y = " + std::to_string(border) +
           " }\n\t\ttilingCenter = yes\n\t}\n";
}

// Opaque pictures: the frame's body, the title bar's darker blue, the
// divider's light line and the white swatch the ideology colours tint.
const std::vector<SGuiSprite>& PopupPictures()
{
    static const std::vector<SGuiSprite> pictures = {
        {"", "popup_frame.tga", 1, 48, 48, 0xFF2C3648},
        {"", "popup_title.tga", 1, 32, 32, 0xFF1C3A64},
        {"", "popup_divider.tga", 1, TEXT_WIDTH, 4, 0xFF8090A8},
        {"", "minister_legend.tga", 1, 12, 12, 0xFFFFFFFF},
    };
    return pictures;
}
} // namespace

std::string BuildMessagePopupGui()
{
    std::vector<CGuiBlock> types;
    types.push_back(StandardPopup("DefaultPopup", false));
    types.push_back(StandardPopup("CombatStartPopup", true));
    types.push_back(ElectionPopup());
    types.push_back(SettingWindow());
    types.push_back(MinisterRow());
    types.push_back(CGuiBlock("positionType", "popup_bottom_button_pos").At(0, BUTTON_FOOT));
    types.push_back(CGuiBlock("positionType", "popup_textline_dist").At(TEXT_TO_BUTTONS, LINE_GAP));
    types.push_back(CGuiBlock("positionType", "popup_textline_dist_two").At(0, SECOND_LINE_GAP));
    return WriteGuiTypes(types);
}

std::string BuildMessagePopupGfx()
{
    std::string text = "spriteTypes = {\n";
    text += CorneredTile(FRAME_SPRITE, FRAME_PICTURE, MESSAGE_POPUP_WIDTH, POPUP_HEIGHT, 16);
    text += CorneredTile(ELECTION_PANEL_SPRITE, FRAME_PICTURE, ELECTION_POPUP_WIDTH, ELECTION_POPUP_HEIGHT, 16);
    text += CorneredTile(TITLE_BAR_SPRITE, TITLE_PICTURE, MESSAGE_POPUP_WIDTH - 32, 38, 8);
    text += CorneredTile(SETTING_TITLE_BAR_SPRITE, TITLE_PICTURE, SETTING_WIDTH - 32, 38, 8);
    text += CorneredTile(ELECTION_TITLE_BAR_SPRITE, TITLE_PICTURE, ELECTION_POPUP_WIDTH - 32, 38, 8);
    text += SpriteTypeEntry(DIVIDER_SPRITE, "gfx/interface/popup_divider.tga", 1);
    // The swatch takes its colour through the button effect's colour.
    text += std::string("\tspriteType = {\n\t\tname = \"") + LEGEND_SPRITE +
            "\"\n\t\ttextureFile = \"gfx/interface/minister_legend.tga\"\n\t\tnoOfFrames = 1\n\t\teffectFile = \"" +
            BUTTON_EFFECT_PATH + "\"\n\t}\n";
    text += std::string("\tPieChartType = {\n\t\tname = \"") + ELECTION_PIE_SPRITE + "\"\n\t\tsize = " +
            std::to_string(ELECTION_PIE_SIZE) + "\n\t}\n";
    return text + "}\n";
}

std::vector<SGeneratedFile> BuildMessagePopupFiles()
{
    std::vector<SGeneratedFile> files;
    const std::string gui = BuildMessagePopupGui();
    const std::string gfx = BuildMessagePopupGfx();
    files.push_back({MESSAGE_POPUP_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    files.push_back({MESSAGE_POPUP_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    for (const SGuiSprite& picture : PopupPictures())
        files.push_back({"gfx/interface/" + picture.m_Picture, BuildSpritePicture(picture)});
    return files;
}

std::vector<SLocalisationRow> GetMessagePopupTextRows()
{
    return {
        {"MESSAGE_SETTING_LOG", "Write it in the message log"},
        {"MESSAGE_SETTING_POPUP", "Open a popup"},
        {"MESSAGE_SETTING_ONMAP", "Write it on the map"},
        {"MESSAGE_SETTING_PAUSE", "Pause the game"},
        {"MESSAGE_SETTING_CANCEL", "Cancel"},
    };
}
