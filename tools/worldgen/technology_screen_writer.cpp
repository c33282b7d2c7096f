// The technology screen, laid out for a 1024 x 768 screen below the top
// bar: the folder tabs along the top, the categories (or a technology's
// details) on the left, the selected folder's tree on the right, the
// research queue below with the leadership labels and sliders beside it.

#include "worldgen/technology_screen_writer.h"

#include "worldgen/country_screen_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/production_writer.h"
#include "worldgen/technology_writer.h"
#include "worldgen/tga_picture.h"

#include <string>
#include <utility>

namespace technology_gui
{
using namespace gui_block;

// GetSprites declares most of these. SKILL_SPRITE is left out there, since its frames are drawn by
// BuildSkillPicture and its entry is added in BuildTechnologyScreenGfx. PROGRESS_SPRITE is used by
// the tree entries and the queue rows but gets no entry in this screen's sprite file.
constexpr const char* TAB_SPRITE = "GFX_tech_folder_tab";
constexpr const char* BACKDROP_SPRITE = "GFX_bg_tech";
constexpr const char* BUTTON_SPRITE = "GFX_tech_button";
constexpr const char* SMALL_BUTTON_SPRITE = "GFX_tech_small_button";
constexpr const char* RESEARCHING_SPRITE = "GFX_tech_status_researching";
constexpr const char* FINISHED_SPRITE = "GFX_tech_status_finished";
constexpr const char* SKILL_SPRITE = "GFX_tech_skill_indicator";
constexpr const char* PROGRESS_SPRITE = "GFX_prodqueue_progress";
constexpr const char* NO_IMAGE_SPRITE = "GFX_no_tech_image";

constexpr int TAB_WIDTH = 96;
constexpr int TAB_HEIGHT = 20;
// These places count from the top of the screen window, which lies below the top bar. Types that
// stand outside that window add TOP_BAR_HEIGHT themselves. The panels end at 84 + 380 = 464, 8
// pixels above the queue.
constexpr int PANEL_TOP = 84;
constexpr int SIDE_X = 8;
constexpr int SIDE_WIDTH = 208;
// The side panel ends at 8 + 208 = 216, 8 pixels before the tree, and the tree ends at 224 + 792 =
// 1016, 8 pixels before the screen's right edge.
constexpr int TREE_X = 224;
constexpr int TREE_WIDTH = 792;
constexpr int PANEL_HEIGHT = 380;
constexpr int ENTRY_WIDTH = 148;
constexpr int ENTRY_HEIGHT = 48;
// Five columns of 148 with gaps of 8, from x 4, end at 4 + 4 * 156 + 148 = 776, inside the tree's
// 792. At 53 pixels a row, seven rows end at 370 of 380, so a folder has room for 35 technologies.
constexpr int TREE_COLUMNS = 5;
constexpr int SKILL_WIDTH = 100;
constexpr int SKILL_HEIGHT = 28;
constexpr int QUEUE_TOP = 472;
constexpr int QUEUE_WIDTH = 600;
constexpr int QUEUE_ROW_WIDTH = 576;
constexpr int QUEUE_ROW_HEIGHT = 36;
constexpr int QUEUE_BACK_WIDTH = 300;
constexpr int SLIDER_X = 620;
constexpr int SLIDER_TOP = 516;
constexpr int SLIDER_STEP = 44;
constexpr int PHOTO_WIDTH = 64;
constexpr int PHOTO_HEIGHT = 48;

std::vector<std::string> Folders()
{
    // The keys become strings so that callers can join them to prefixes and suffixes. Their order
    // is the order of the tabs from left to right.
    std::vector<std::string> folders;
    for (const char* folder : GetTechnologyFolderKeys())
        folders.emplace_back(folder);
    return folders;
}

std::vector<std::string> Categories()
{
    // The practical categories come first and the theoretical ones after them. AddPositions counts
    // through this list, so the order decides where each category stands in the side panel.
    std::vector<std::string> categories;
    for (const char* category : GetPracticalCategoryKeys())
        categories.emplace_back(category);
    for (const char* category : GetTheoreticalCategoryKeys())
        categories.emplace_back(category);
    return categories;
}

std::vector<SGuiSprite> GetSprites()
{
    // The entry and queue backgrounds take their sizes from the constants their rows use, so row
    // and picture change together. The other sizes are repeated as plain numbers where the buttons
    // are placed, such as 90 x 18 for BUTTON_SPRITE, and have to be changed in both places.
    std::vector<SGuiSprite> sprites = {
        {TAB_SPRITE, "tech_folder_tab.tga", 4, TAB_WIDTH, TAB_HEIGHT, 0xFF34506E},
        {BACKDROP_SPRITE, "tech_backdrop.tga", 1, 64, 32, 0xFF283440},
        {BUTTON_SPRITE, "tech_button.tga", 4, 90, 18, 0xFF34506E},
        {SMALL_BUTTON_SPRITE, "tech_small_button.tga", 4, 16, 16, 0xFF34506E},
        {RESEARCHING_SPRITE, "tech_status_researching.tga", 1, 12, 12, 0xFFD0B040},
        {FINISHED_SPRITE, "tech_status_finished.tga", 1, 12, 12, 0xFF40A050},
        {NO_IMAGE_SPRITE, "tech_no_image.tga", 1, PHOTO_WIDTH, PHOTO_HEIGHT, 0xFF404850},
        {"GFX_tech_bg_endless", "tech_bg_endless.tga", 4, ENTRY_WIDTH, ENTRY_HEIGHT, 0xFF2C4C6C},
        {"GFX_tech_bg_oneshot", "tech_bg_oneshot.tga", 4, ENTRY_WIDTH, ENTRY_HEIGHT, 0xFF2C5C3C},
        {"GFX_tech_bg_finished", "tech_bg_finished.tga", 4, ENTRY_WIDTH, ENTRY_HEIGHT, 0xFF505050},
        {"GFX_tech_bg_cant", "tech_bg_cant.tga", 4, ENTRY_WIDTH, ENTRY_HEIGHT, 0xFF5C2C2C},
        {"GFX_tech_current_green", "tech_current_green.tga", 4, QUEUE_BACK_WIDTH, QUEUE_ROW_HEIGHT, 0xFF2C5C3C},
        {"GFX_tech_current_orange", "tech_current_orange.tga", 4, QUEUE_BACK_WIDTH, QUEUE_ROW_HEIGHT, 0xFF6C4C1C},
        {"GFX_tech_current_red", "tech_current_red.tga", 4, QUEUE_BACK_WIDTH, QUEUE_ROW_HEIGHT, 0xFF5C2C2C},
    };
    // The practical categories' icons come with the build panels.
    for (const char* category : GetTheoreticalCategoryKeys())
        sprites.push_back({std::string("icon_") + category, std::string("theory_") + category + ".tga", 1, 20, 16,
                           0xFF40607A});
    // The small icons are made for both kinds of category, unlike the large ones above. The name
    // ends in "_small" after the category, the form TreeEntry uses for its icon.
    for (const std::string& category : Categories())
        sprites.push_back({"icon_" + category + "_small", "small_" + category + ".tga", 1, 12, 10, 0xFF6A7A40});
    return sprites;
}

// The twenty frames of the skill bar: frame n fills n twentieths.
std::vector<std::uint8_t> BuildSkillPicture()
{
    // The frames lie side by side, so x / 60 finds the frame and x % 60 the column inside it. With
    // twenty frames the test comes to column < 3 * frame: frame 1 lights 3 columns and frame 20
    // all 60, so no frame is empty. At x = 130, frame 3 lights columns 0 to 8 and column 10 stays
    // dark. Multiplying instead of dividing keeps the comparison exact.
    constexpr int width = 60;
    return BuildTga32(width * TECHNOLOGY_SKILL_FRAMES, 6, [](int x, int) {
        const int frame = x / width + 1;
        return (x % width) * TECHNOLOGY_SKILL_FRAMES < frame * width ? 0xFF50A0D0u : 0xFF202830u;
    });
}

std::vector<std::uint8_t> BuildTechnologyPicture(std::size_t index)
{
    return BuildTga32(PHOTO_WIDTH, PHOTO_HEIGHT, [index](int x, int y) {
        // The shade runs from 64 to 191 along the diagonal, and each index shifts the stripes by
        // 17 so that neighbouring pictures differ. Red takes the shade, green half of it and blue
        // 255 less it; none exceeds 255, so no channel spills into the next. Index 0 at the corner
        // 0, 0 gives shade 64 and the colour 0xFF4020BF.
        const std::uint32_t shade = static_cast<std::uint32_t>((x + y + static_cast<int>(index) * 17) % 128) + 64;
        return 0xFF000000u | shade << 16 | (shade / 2) << 8 | (255 - shade);
    });
}

void AddTabs(CGuiBlock& window)
{
    // Tabs stand 100 pixels apart from x 16, so ten of them end at 1012 and an eleventh would run
    // off the 1024 pixel screen. The backdrops all lie at the tree's corner, one for each folder,
    // told apart by name.
    int x = 16;
    for (const std::string& folder : Folders())
    {
        window.Add(Icon("bg_tech_" + folder, BACKDROP_SPRITE, TREE_X, PANEL_TOP));
        window.Add(LabelledButton("techtree_" + folder, TAB_SPRITE, x, 56, TAB_WIDTH, TAB_HEIGHT,
                                  "TECH_FOLDER_" + folder));
        x += TAB_WIDTH + 4;
    }
}

CGuiBlock DetailsPanel()
{
    // The panel takes the same rectangle as "tech_categories", so the two are meant to be seen in
    // turn. The 64 pixel photo ends at x 68 and the texts beside it start at 72.
    CGuiBlock panel = Window("tech_details", SIDE_X, PANEL_TOP, SIDE_WIDTH, PANEL_HEIGHT);
    panel.Add(Icon("photo", NO_IMAGE_SPRITE, 4, 4));
    panel.Add(Text("name", 72, 4, 132, 14, "TECH_EMPTY"));
    panel.Add(Text("name_expl", 72, 20, 132, 14, "TECH_EMPTY", SMALL_FONT));
    panel.Add(Icon("icon_finish_type", "icon_infantry_practical", 72, 36));
    panel.Add(Icon("tech_status_finnished", FINISHED_SPRITE, 150, 38));
    panel.Add(Icon("tech_status_researching", RESEARCHING_SPRITE, 168, 38));
    panel.Add(TextBox("difficulty", 4, 58, 50, 14, "TECH_EMPTY"));
    panel.Add(Text("year", 60, 58, 60, 14, "TECH_EMPTY"));
    panel.Add(List("input_box", 4, 76, 200, 22, nullptr));
    panel.Add(Text("desc", 4, 102, 200, 56, "TECH_EMPTY", SMALL_FONT));
    panel.Add(List("effects", 4, 162, 200, 182));
    // StagedButtons repeats this button's place, x 4 and y 354 within the panel, to put its own
    // buttons there. Move both together.
    panel.Add(LabelledButton("start", BUTTON_SPRITE, 4, 354, 90, 18, "ITEM_RESEARCH_START"));
    panel.Add(LabelledButton("close", BUTTON_SPRITE, 112, 354, 90, 18, "TECH_CLOSE"));
    return panel;
}

CGuiBlock ScreenWindow()
{
    // The tabs and backdrops are added first, before the panels and the tree that share their
    // area. The tree window starts out empty here: its entries are a type of their own, TreeEntry,
    // with their places written by AddPositions.
    CGuiBlock window = BuildCountryScreenWindow("technology");
    AddTabs(window);
    window.Add(Window("tech_categories", SIDE_X, PANEL_TOP, SIDE_WIDTH, PANEL_HEIGHT));
    window.Add(Window("tech_tree", TREE_X, PANEL_TOP, TREE_WIDTH, PANEL_HEIGHT, nullptr, false));
    window.Add(DetailsPanel());
    // The height holds four rows of 36 with a pixel between them and 8 to spare: 4 * 37 + 8 = 156,
    // so the list ends at 628. StagedButtons uses the same sum to find the space below it.
    window.Add(List("current_research", SIDE_X, QUEUE_TOP, QUEUE_WIDTH, 4 * (QUEUE_ROW_HEIGHT + 1) + 8));
    window.Add(TextBox("leader_ship_label", SLIDER_X, QUEUE_TOP, 390, 16, "TECH_EMPTY"));
    window.Add(Text("current_research_label", SLIDER_X, QUEUE_TOP + 20, 390, 16, "TECH_EMPTY"));
    return window;
}

CGuiBlock SliderRow()
{
    // The row is 36 high and the sliders are 44 apart, which leaves 8 pixels between them. The bar
    // itself comes from a shared builder, and the value to its right ends at x 386 of 390.
    CGuiBlock row = Row("tech_slider", 390, 36);
    row.Add(Text("title", 0, 0, 200, 14, "TECH_EMPTY"));
    row.Add(BuildDistributionSliderBar());
    row.Add(Text("value", 310, 18, 76, 14, "TECH_EMPTY"));
    return row;
}

CGuiBlock TreeEntry()
{
    CGuiBlock row = Row("tech_entry", ENTRY_WIDTH, ENTRY_HEIGHT);
    // The four backgrounds fill the whole entry at the same place, so one of them has to be shown
    // and the others hidden according to the technology's state.
    row.Add(Button("bg_endless", "GFX_tech_bg_endless", 0, 0, ""));
    row.Add(Button("bg_oneshot", "GFX_tech_bg_oneshot", 0, 0, ""));
    row.Add(Button("bg_finnished", "GFX_tech_bg_finished", 0, 0, ""));
    row.Add(Button("bg_cant", "GFX_tech_bg_cant", 0, 0, ""));
    // The name and its state take two lines; the bar and the figures follow.
    row.Add(Text("name", 4, 2, ENTRY_WIDTH - 24, 22, "TECH_EMPTY", SMALL_FONT));
    // The right edge is tightly packed: the name ends at x 128, this 12 pixel icon and the state
    // icon start at 132, and the state icon ends at y 32, where the input list begins. The lowest
    // texts end at 47 of the entry's 48.
    row.Add(Icon("icon_finish_type", "icon_infantry_practical_small", ENTRY_WIDTH - 16, 4));
    row.Add(Icon("progress", PROGRESS_SPRITE, 4, 25));
    row.Add(Icon("tech_status_researching", RESEARCHING_SPRITE, ENTRY_WIDTH - 16, 20));
    row.Add(TextBox("difficulty", 4, 33, 24, 14, "TECH_EMPTY", SMALL_FONT));
    row.Add(Text("year", 30, 33, 40, 14, "TECH_EMPTY", SMALL_FONT));
    row.Add(List("input_box", 74, 32, 72, 16, nullptr));
    return row;
}

CGuiBlock CategoryIconRow()
{
    // The 22 pixel row leaves 2 pixels beside a theoretical category's 20 x 16 icon, so that icons
    // in a line do not touch.
    CGuiBlock row = Row("tech_category_entry", 22, 16);
    row.Add(Icon("tech_icon", "icon_infantry_practical", 0, 0));
    return row;
}

CGuiBlock SkillEntry()
{
    CGuiBlock row = Row("tech_category_skill_entry", SKILL_WIDTH, SKILL_HEIGHT);
    row.Add(Icon("tech_cat_icon", "icon_infantry_practical", 0, 4));
    row.Add(TextBox("skill", 24, 0, 70, 14, "TECH_EMPTY", SMALL_FONT));
    // The bar is 60 x 6, as BuildSkillPicture draws it, so it ends at x 84 and y 24, inside the
    // entry's 100 x 28.
    row.Add(Icon("tech_skill_indicator", SKILL_SPRITE, 24, 18));
    return row;
}

CGuiBlock QueueRow()
{
    CGuiBlock row = Row("current_research_entry", QUEUE_ROW_WIDTH, QUEUE_ROW_HEIGHT);
    // The coloured backgrounds are 300 wide and cover the left part of the row, behind the name,
    // the level and the progress. The date text and the buttons stand to the right of them.
    row.Add(Button("bg_current_green", "GFX_tech_current_green", 0, 0, ""));
    row.Add(Button("bg_current_orange", "GFX_tech_current_orange", 0, 0, ""));
    row.Add(Button("bg_current_red", "GFX_tech_current_red", 0, 0, ""));
    row.Add(Text("name", 6, 2, QUEUE_BACK_WIDTH - 12, 14, "TECH_EMPTY"));
    row.Add(Text("level", 6, 18, 40, 14, "TECH_EMPTY", SMALL_FONT));
    row.Add(Icon("progress", PROGRESS_SPRITE, 60, 22));
    row.Add(Text("data", QUEUE_BACK_WIDTH + 8, 10, 140, 14, "TECH_EMPTY"));
    // The buttons start at 456, 8 pixels after the text before them, which ends at 448. The two
    // that raise a project stand above the two that lower it, at y 1 and 19, and the cancel button
    // stands apart at x 504, away from a slip of the mouse.
    const int x = QUEUE_BACK_WIDTH + 156;
    row.Add(LabelledButton("tech_prio_maxup", SMALL_BUTTON_SPRITE, x, 1, 16, 16, "TECH_MAX_UP_MARK"));
    row.Add(LabelledButton("tech_prio_up", SMALL_BUTTON_SPRITE, x + 18, 1, 16, 16, "TECH_UP_MARK"));
    row.Add(LabelledButton("tech_prio_down", SMALL_BUTTON_SPRITE, x, 19, 16, 16, "TECH_DOWN_MARK"));
    row.Add(LabelledButton("tech_prio_maxdown", SMALL_BUTTON_SPRITE, x + 18, 19, 16, 16, "TECH_MAX_DOWN_MARK"));
    row.Add(LabelledButton("cancel", SMALL_BUTTON_SPRITE, x + 48, 10, 16, 16, "TECH_CANCEL_MARK"));
    return row;
}

CGuiBlock DetailRow()
{
    CGuiBlock row = Row("detail_entry", 180, 16);
    row.Add(Text("text", 0, 0, 180, 14, "TECH_EMPTY", SMALL_FONT));
    return row;
}

// A key's place in its folder: the number its key ends in, from 1.
int NumberInFolder(const std::string& key)
{
    // A key of digits alone finds no other character, and npos + 1 wraps to 0, so the whole key is
    // read as the number. A key without digits at its end gives 1, as does an empty one. "tank_12"
    // gives 12, but "tank_3b" gives 1. A number too large for an int makes std::stoi throw.
    const std::size_t digits = key.find_last_not_of("0123456789") + 1;
    return digits < key.size() ? std::stoi(key.substr(digits)) : 1;
}

void AddPositions(std::vector<CGuiBlock>& types)
{
    types.push_back(CGuiBlock("positionType", "leadership_slider_start").At(SLIDER_X, SLIDER_TOP));
    // The offset is the distance from one slider to the next. The sliders' window in
    // BuildTechnologyScreenGui is 4 * 44 = 176 high, room for four of them.
    types.push_back(CGuiBlock("positionType", "leadership_slider_offset").At(0, SLIDER_STEP));
    int index = 0;
    for (const std::string& category : Categories())
    {
        // Categories fill two columns row by row: index 3 goes to x 104, y 32. The columns end at
        // 204, inside the panel's 208, and 13 rows end at 368 of 380, so there is room for 26
        // categories.
        const int x = 4 + (index % 2) * SKILL_WIDTH;
        const int y = 4 + (index / 2) * SKILL_HEIGHT;
        types.push_back(CGuiBlock("positionType", category + "_position").At(x, y));
        ++index;
    }
    for (const STechnologySample& technology : GetTechnologySamples())
    {
        // The number counts from 0 here, so keys must end in 1 or more. A key ending in 8 gives 7:
        // column 2, row 1, at x 4 + 2 * 156 = 316 and y 4 + 53 = 57. The folder plays no part, so
        // technologies of different folders share places, while two keys with the same number in
        // one folder would cover each other.
        const int number = NumberInFolder(technology.m_Key) - 1;
        const int x = 4 + (number % TREE_COLUMNS) * (ENTRY_WIDTH + 8);
        const int y = 4 + (number / TREE_COLUMNS) * (ENTRY_HEIGHT + 5);
        types.push_back(CGuiBlock("positionType", technology.m_Key + "_position").At(x, y));
    }
}
// The staged setup's buttons, stand-alone and placed on the screen: plus,
// minus and reset where the details panel's "start" stands (hidden in the
// staged setup), clear all below the research queue.
std::vector<CGuiBlock> StagedButtons()
{
    // These buttons are not children of the screen window, so the top bar's height and the details
    // panel's corner are added by hand. The small ones are 16 wide and 20 apart, and the one for
    // clearing all stands 6 pixels below the queue's list.
    const int row = TOP_BAR_HEIGHT + PANEL_TOP + 354;
    const int x = SIDE_X + 4;
    return {Button("cgm_tech_plus", SMALL_BUTTON_SPRITE, x, row, "TECH_UP_MARK"),
            Button("cgm_tech_minus", SMALL_BUTTON_SPRITE, x + 20, row, "TECH_DOWN_MARK"),
            Button("cgm_tech_reset", SMALL_BUTTON_SPRITE, x + 40, row, "CGM_TECH_RESET_MARK"),
            Button("cgm_tech_clear_all", BUTTON_SPRITE, x, TOP_BAR_HEIGHT + QUEUE_TOP + 4 * (QUEUE_ROW_HEIGHT + 1) + 14,
                   "CGM_CLEAR_ALL")};
}
} // namespace technology_gui

std::string BuildTechnologyScreenGui()
{
    using namespace technology_gui;
    // The sliders' window stands on its own beside the screen window and so adds TOP_BAR_HEIGHT to
    // its y. The row types carry no place, since the lists or the position types decide where they
    // go.
    std::vector<CGuiBlock> types = {
        ScreenWindow(),
        BuildCountryScreenBackground("technology"),
        Window("country_leadership_sliders", SLIDER_X, TOP_BAR_HEIGHT + SLIDER_TOP, 396, 4 * SLIDER_STEP, nullptr,
               false),
        SliderRow(),
        TreeEntry(),
        CategoryIconRow(),
        SkillEntry(),
        QueueRow(),
        DetailRow(),
    };
    AddPositions(types);
    // The loop takes the buttons by plain reference because a const one could not be moved from.
    // The list they come from is a temporary that lives until the loop ends.
    for (CGuiBlock& button : StagedButtons())
        types.push_back(std::move(button));
    return WriteGuiTypes(types);
}

std::string BuildTechnologyScreenGfx()
{
    using namespace technology_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    // The bar gets its entry here because a place in GetSprites would also have BuildSpritePicture
    // draw a file for it. The frame count is the constant BuildSkillPicture uses, so the entry and
    // the picture's width stay in step.
    text += SpriteTypeEntry(SKILL_SPRITE, "gfx/interface/tech_skill_indicator.tga", TECHNOLOGY_SKILL_FRAMES);
    return text + "}\n";
}

std::vector<std::string> GetPicturedTechnologies()
{
    // The first technology of each numbered run gets a picture, and so does a key without a
    // number, since NumberInFolder gives 1 for it. The keys keep the order of the samples.
    std::vector<std::string> keys;
    for (const STechnologySample& technology : GetTechnologySamples())
        if (technology_gui::NumberInFolder(technology.m_Key) == 1)
            keys.push_back(technology.m_Key);
    return keys;
}

std::vector<SLocalisationRow> GetTechnologyScreenTextRows()
{
    std::vector<SLocalisationRow> rows = {
        {"TECH_EMPTY", "-"},
        {"TECH_CLOSE", "Close"},
        {"TECH_MAX_UP_MARK", "^"},
        {"TECH_UP_MARK", "+"},
        {"TECH_DOWN_MARK", "-"},
        {"TECH_MAX_DOWN_MARK", "v"},
        {"TECH_CANCEL_MARK", "x"},
        {"cancel", "Cancel"},
        {"ITEM_RESEARCH_START", "Start research"},
        {"DISPOSAL_OF_LEADERSHIP", "Leadership"},
        {"CURR_RES_LABEL", "Projects $CURR$ of $MAX$"},
        {"TTE_ALREADY", "Already under research."},
        {"START_RESEARCH", "Start the research: about $DAYS$ days."},
        {"ICON_FINISH", "Completing it trains $NAME$."},
        {"DIFFICULTY_TECH", "How hard the research is."},
        {"TECH_ICON_SPEED_MOD", "$NAME$: skill $SKILL$, $PERCENT$% of the work, speed $SPEED$%"},
        {"TW_SKILL_SHARE", "Shared by $COUNTRY$: $THEIR$ against our $OUR$"},
        {"TECH_SUSPEND", "Stop the research"},
        {"TECH_TREE_INFO", "$NAME$, level $LEVEL$"},
        {"MODIFIER_RESEARCH_EFFICIENCY", "Research efficiency"},
        {"TECH_AT_MAX", "complete"},
        {"TECH_DC_TO_STOP", "Double-click to stop the research."},
        {"TECH_DC_TO_START", "Double-click to start the research."},
        {"SHARE_TECH_TOOLTIP", "$TECH$ shared by $COUNTRY$ costs $COST$ leadership."},
        {"CGM_TECH_RESET_MARK", "o"},
        {"CGM_CLEAR_ALL", "Clear all"},
        {"CGM_TOOLTIP_TECH_PLUS", "Buy the next level with the stage's points, or research it when they fall short."},
        {"CGM_TOOLTIP_TECH_MINUS", "Sell a level back, or stop its research."},
        {"CGM_TOOLTIP_TECH_RESET", "Back to the level the stage began with."},
        {"CGM_TOOLTIP_CLEAR_ALL", "Every technology back to its lowest level, the research queue emptied."},
        {"CGM_TOOLTIP_TECH_PLUS_SHORTCUT", "Double-click: one level more."},
        {"CGM_TOOLTIP_TECH_MINUS_SHORTCUT", "Shift and double-click: one level less."},
        {"CGM_TOOLTIP_TECH_RESET_SHORTCUT", "Ctrl and double-click: back to the stage's start."},
        {"CGM_TOOLTIP_THEORY_PRACTICE", "Theory and practice follow the levels and units chosen in the stages."},
        {"LOWEST_TECH_LEVEL", "The stage keeps at least level $LEVEL$."},
    };
    // "secret_weapons_folder" reads "Secret weapons".
    for (const std::string& folder : technology_gui::Folders())
    {
        // A folder without the ending keeps its whole name, because rfind then gives npos and
        // substr takes everything.
        std::string name = folder.substr(0, folder.rfind("_folder"));
        for (char& c : name)
            if (c == '_')
                c = ' ';
        // Only a letter from a to z is raised, whatever the locale, and an empty name is left
        // alone before its first letter is read.
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
        // The key keeps the full folder name with its ending, as AddTabs writes it on the tab's
        // label. Only the shown text is shortened.
        rows.push_back({"TECH_FOLDER_" + folder, name});
    }
    return rows;
}

std::vector<SGeneratedFile> BuildTechnologyScreenFiles()
{
    using namespace technology_gui;
    // The texts are kept in variables because begin and end must come from the same string;
    // calling the builder twice would pair iterators of two different strings.
    const std::string gui = BuildTechnologyScreenGui();
    const std::string gfx = BuildTechnologyScreenGfx();
    std::vector<SGeneratedFile> files = {
        {TECHNOLOGY_SCREEN_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {TECHNOLOGY_SCREEN_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
        {"gfx/interface/tech_skill_indicator.tga", BuildSkillPicture()},
    };
    for (const SGuiSprite& sprite : GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    const std::vector<std::string> pictured = GetPicturedTechnologies();
    // The index sets the picture's stripes, so a technology added earlier in the samples shifts
    // the look of those after it. The file name depends on the key alone and stays the same.
    for (std::size_t index = 0; index < pictured.size(); ++index)
        files.push_back({TECHNOLOGY_PICTURE_PREFIX + pictured[index] + ".tga", BuildTechnologyPicture(index)});
    return files;
}
