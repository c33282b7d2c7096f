// The production screen, laid out for a 1024 x 768 screen below the top bar
// inside the country screens' frame: the country's figures and the IC
// sliders in the left column, the build buttons and the four lists in the
// right one.

#include "worldgen/production_writer.h"

#include "worldgen/build_panel_writer.h"
#include "worldgen/building_writer.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/production_lists_writer.h"
#include "worldgen/strat_warfare_writer.h"
#include "worldgen/tga_picture.h"

#include <cstdint>

namespace production_gui
{
using namespace gui_block;

// BUTTON_SPRITE and ARROW_SPRITE have no entry in GetSprites() below, so another sprite table must
// define them. QUEUE_BUTTON_SPRITE does have one there, and both places share this constant so
// that the name cannot drift apart.
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";
constexpr const char* ARROW_SPRITE = "GFX_country_arrow";
constexpr const char* QUEUE_BUTTON_SPRITE = "GFX_prod_queue_button";
// Both values are left edges: LEFT starts the left column and RIGHT starts the right one. The
// widest lists are 590, so they end at 420 + 590 = 1010 on a screen 1024 wide.
constexpr int LEFT = 16;
constexpr int RIGHT = 420;
// The left column is stacked from these numbers. Seven goods, the nuclear row and three figures
// make 11 rows of 22, which run from 70 to 312. The strategic resources follow at 340 to 384 and
// the sliders at 400, so a larger ROW or more rows soon run into the list.
constexpr int GOODS_TOP = 70;
constexpr int ROW = 22;
// These two place the slider rows through the position types in BuildProductionGui() and also the
// automation controls in AddAutomation(), so both move together when a value changes. The step
// must stay above the 36 pixels of height that SliderRow() takes.
constexpr int SLIDER_TOP = 400;
constexpr int SLIDER_STEP = 40;
constexpr int SLIDER_WIDTH = 240;
// This is the size of one frame. With 101 frames side by side the picture becomes 101 * 64 = 6464
// pixels wide.
constexpr int PROGRESS_WIDTH = 64;
constexpr int PROGRESS_HEIGHT = 8;

// The fields are the sprite's name, its picture file, the number of frames, width, height and fill
// colour with the alpha in the top byte. The .gfx text and the picture files are both made from
// this one table, so a sprite added here gets its entry and its picture together.
const std::vector<SGuiSprite>& GetSprites()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<SGuiSprite> sprites = {
        {"GFX_prod_shadow", "prod_shadow.tga", 1, 16, 4, 0xFF101418},
        {"GFX_prod_topitem", "prod_topitem.tga", 1, 16, 4, 0xFF506070},
        {"GFX_prod_goods", "prod_goods.tga", 1, 16, 16, 0xFF8C7A3C},
        {"GFX_prod_nuke", "prod_nuke.tga", 1, 16, 16, 0xFF9A3030},
        {"GFX_prod_strat_resource", "prod_strat_resource.tga", 1, 20, 20, 0xFF4C6C4C},
        {"GFX_prod_counter", "prod_counter.tga", 1, 24, 16, 0xFF405060},
        {"GFX_prod_limit", "prod_limit.tga", 1, 4, 20, 0xFFC0C040},
        {QUEUE_BUTTON_SPRITE, "prod_queue_button.tga", 4, 16, 16, 0xFF34506E},
        {"GFX_production_queue_red", "production_queue_red.tga", 1, 6, 32, 0xFFB03030},
        {"GFX_production_queue_orange", "production_queue_orange.tga", 1, 6, 32, 0xFFC08020},
        {"GFX_production_queue_green", "production_queue_green.tga", 1, 6, 32, 0xFF30A040},
        {"GFX_production_queue_division", "production_queue_division.tga", 1, 12, 12, 0xFF607040},
        {"GFX_production_queue_naval", "production_queue_naval.tga", 1, 12, 12, 0xFF304880},
        {"GFX_production_queue_air", "production_queue_air.tga", 1, 12, 12, 0xFF6888A8},
        {"GFX_production_queue_buildings", "production_queue_buildings.tga", 1, 12, 12, 0xFF806850},
        {"icon_build_convoy", "icon_build_convoy.tga", 1, 24, 16, 0xFF405878},
        {"icon_build_escort", "icon_build_escort.tga", 1, 24, 16, 0xFF506888},
    };
    return sprites;
}

// What the per-key sprites look like: one colour for each family.
std::vector<SGuiSprite> GetKeyedSprites()
{
    // Unlike GetSprites(), this builds a new list at each call. BuildProductionGfx() and
    // BuildProductionFiles() both call it, so the sources it reads must give the same names both
    // times.
    std::vector<SGuiSprite> sprites;
    for (const std::string& resource : GetStrategicResourceTags())
        sprites.push_back({"GFX_" + resource + "_small", "prod_" + resource + "_small.tga", 1, 20, 20, 0xFF5C7C5C});
    // The names carry no "GFX_" prefix, like "icon_build_convoy" and "icon_build_escort" in
    // GetSprites(). A building type called "convoy" or "escort" would therefore clash with those
    // two.
    for (const std::string& building : GetBuildingTypeNames())
        sprites.push_back({"icon_build_" + building, "icon_build_" + building + ".tga", 1, 24, 16, 0xFF705C48});
    // The loop keeps the returned list alive until it ends, so its elements can be moved out
    // instead of copied. The same holds for the loop after it.
    for (SGuiSprite& sprite : GetBuildPanelSprites())
        sprites.push_back(std::move(sprite));
    for (SGuiSprite& sprite : GetProductionListSprites())
        sprites.push_back(std::move(sprite));
    return sprites;
}

// Frame n fills n per cent of the bar.
std::vector<std::uint8_t> BuildProgressPicture()
{
    // The frames lie side by side in one strip, so x alone tells the frame and the place within
    // it, and all rows of pixels are alike. Pixel 3210 is in frame 50 (3210 / 64) at inner
    // position 10.
    const int width = PRODUCTION_PROGRESS_FRAMES * PROGRESS_WIDTH;
    return BuildTga32(width, PROGRESS_HEIGHT, [](int x, int) {
        const int frame = x / PROGRESS_WIDTH;
        const int inner = x % PROGRESS_WIDTH;
        // Cross-multiplied to stay in whole numbers, which rounds the filled part up. Frame 0
        // fills nothing, frame 1 fills one pixel, frame 50 fills 32 (inner * 100 < 3200), and
        // frame 99 already fills all 64, as 6300 < 6336.
        return inner * 100 < frame * PROGRESS_WIDTH ? 0xFF40A050u : 0xFF202830u;
    });
}

// Stacks the rows by carrying y downwards from one block to the next. Element names are composed
// from the goods' key, as in "oil_icon", "oil_label" and "oil_value", so renaming a key renames
// three elements. The values start as the dash of PROD_EMPTY.
void AddGoods(CGuiBlock& window)
{
    int y = GOODS_TOP;
    for (const SProductionGoods& goods : GetProductionGoods())
    {
        const std::string key = goods.m_Key;
        window.Add(Icon(key + "_icon", "GFX_prod_goods", LEFT, y));
        // The label key is composed too, so a new entry in GetProductionGoods() also needs a
        // "PROD_GOODS_" row in GetProductionScreenTextRows().
        window.Add(TextBox(key + "_label", LEFT + 20, y + 2, 100, 14, "PROD_GOODS_" + key));
        window.Add(TextBox(key + "_value", LEFT + 124, y + 2, 160, 14, "PROD_EMPTY"));
        y += ROW;
    }
    window.Add(Icon("nuke_icon", "GFX_prod_nuke", LEFT, y));
    window.Add(TextBox("nukes_label", LEFT + 20, y + 2, 100, 14, "PROD_NUKES"));
    window.Add(TextBox("nukes_value", LEFT + 124, y + 2, 160, 14, "PROD_EMPTY"));
    y += ROW;
    // These rows have no icon, but keep the 20 pixel indent so that their labels line up with
    // those of the goods above.
    const std::pair<const char*, const char*> figures[] = {
        {"ic", "PROD_IC"}, {"transports", "PROD_TRANSPORTS"}, {"escorts", "PROD_ESCORTS"}};
    for (const auto& [name, label] : figures)
    {
        window.Add(TextBox(std::string(name) + "_label", LEFT + 20, y + 2, 100, 14, label));
        window.Add(TextBox(std::string(name) + "_value", LEFT + 124, y + 2, 160, 14, "PROD_EMPTY"));
        y += ROW;
    }
    // Placed at a fixed height, not at y. The rows above end at 312, so one more row of 22 still
    // fits before 340, but a second does not. The height of 44 is twice that of
    // StrategicResourceRow().
    window.Add(List("strat_resources", LEFT, 340, 300, 44, nullptr));
}

// Two lines of controls below the sliders. The first runs from the left arrow at 16 to the end of
// the check box at 236 + 160 = 396, which stays clear of the right column at 420.
void AddAutomation(CGuiBlock& window)
{
    // Leaves room for six slider rows: 400 + 6 * 40 + 8 = 648. A seventh row would start at 640
    // and lie under these controls.
    const int y = SLIDER_TOP + 6 * SLIDER_STEP + 8;
    window.Add(LabelledButton("slider_arrow_left", ARROW_SPRITE, LEFT, y, 20, 20, "COUNTRY_SCREEN_LEFT"));
    window.Add(Text("slider_automation_setting", LEFT + 24, y + 4, 160, 12, "AUTOMATE_MANUAL", SMALL_FONT, "centre"));
    window.Add(LabelledButton("slider_arrow_right", ARROW_SPRITE, LEFT + 188, y, 20, 20, "COUNTRY_SCREEN_RIGHT"));
    window.Add(LabelledCheckBox("auto_deployment_checkbox", LEFT + 220, y + 2, 160, "PROD_AUTO_DEPLOYMENT"));
    window.Add(LabelledButton("theatres_assign_button", BUTTON_SPRITE, LEFT, y + 28, 150, 24, "PROD_ASSIGN_THEATRES"));
    window.Add(LabelledButton("theatres_calc_button", BUTTON_SPRITE, LEFT + 156, y + 28, 150, 24, "PROD_CALC_THEATRES"));
}

// Lays the buttons out from left to right in the order given, 96 wide with a gap of 4, and does
// not wrap. The sixth ends at 420 + 500 + 96 = 1016; a seventh would start at 1020 and leave the
// 1024 pixel screen. An empty list adds nothing.
void AddButtonRow(CGuiBlock& window, const std::vector<std::pair<std::string, std::string>>& buttons, int y)
{
    int x = RIGHT;
    for (const auto& [name, label] : buttons)
    {
        window.Add(LabelledButton(name, BUTTON_SPRITE, x, y, 96, 24, label));
        x += 100;
    }
}

// The three rows stand 30 apart, at 70, 100 and 130. The last ends at 154, just above the build
// queue at 160, so a further row needs the lists moved down.
void AddBuildButtons(CGuiBlock& window)
{
    AddButtonRow(window,
                 {{"build_division_button", "PROD_BUILD_DIVISION"},
                  {"build_air_button", "PROD_BUILD_AIR"},
                  {"build_ship_button", "PROD_BUILD_SHIP"},
                  {"brig_attach", "PROD_BUILD_BRIGADE"}},
                 70);
    AddButtonRow(window,
                 {{"convoy", "PROD_BUILD_CONVOY"},
                  {"escort", "PROD_BUILD_ESCORT"},
                  {"convoy_button", "PROD_CONVOY_SETTINGS"},
                  {"underground", "PROD_UNDERGROUND"}},
                 100);
    // The building's type name serves both as the button's name and as its text key.
    // GetProductionScreenTextRows() has no rows for these keys, so the buildings' names have to
    // come from other texts.
    std::vector<std::pair<std::string, std::string>> buildings;
    for (const std::string& building : GetCapitalBuildingTypeNames())
        buildings.emplace_back(building, building);
    AddButtonRow(window, buildings, 130);
}

// The lists fill the right column below the buttons with gaps of 10: the queue from 160 to 420,
// the two half-width lists from 430 to 560 and the trades from 570 to 700. The half-width pair is
// 290 + 10 + 290, so all right edges meet at 1010.
void AddLists(CGuiBlock& window)
{
    window.Add(List("build_queue", RIGHT, 160, 590, 260));
    window.Add(List("ai_need_queue", RIGHT, 430, 290, 130));
    window.Add(List("convoy_queue", RIGHT + 300, 430, 290, 130));
    window.Add(List("trade_list", RIGHT, 570, 590, 130));
}

// Starts from the common frame of the country screens and puts this screen's own parts into it.
// The key "production" must be the one given to BuildCountryScreenBackground() in
// BuildProductionGui(), so that window and background belong to the same screen.
CGuiBlock ScreenWindow()
{
    CGuiBlock window = BuildCountryScreenWindow("production");
    window.Add(Icon("bg_mainshadow", "GFX_prod_shadow", 0, 60));
    window.Add(Icon("production_topitem", "GFX_prod_topitem", 0, 56));
    window.Add(Text("headline_prod", LEFT, 44, 300, 14, "PROD_HEADLINE"));
    AddGoods(window);
    AddAutomation(window);
    AddBuildButtons(window);
    AddLists(window);
    return window;
}

// The bar refers to its parts by name: the four names quoted here must be exactly those of the
// four buttons added below, or the bar points at buttons it does not have. At y 16 it lies under
// the title, which is 14 high.
CGuiBlock SliderBar()
{
    CGuiBlock bar("scrollbarType", "actual_slider");
    bar.Quoted("parent", "standardScrollbar")
        .Quoted("slider", "ds_SliderButton")
        .Quoted("track", "ds_TrackButton")
        .Quoted("leftButton", "ds_downButton")
        .Quoted("rightButton", "ds_upButton")
        .Size(SLIDER_WIDTH, 18)
        .At(0, 16)
        .Plain("maxValue", "100.0")
        .Plain("minValue", "0.0")
        .Plain("stepSize", "0.001")
        .Plain("startValue", "0.0")
        .Plain("horizontal", "1")
        .Plain("lockable", "yes");
    bar.Add(CGuiBlock("guiButtonType", "ds_downButton").Quoted("spriteType", "GFX_scroll_left"));
    // Set 12 pixels in from the right end, at 240 - 12 = 228, so a change of SLIDER_WIDTH carries
    // the button along.
    bar.Add(CGuiBlock("guiButtonType", "ds_upButton")
                .Quoted("spriteType", "GFX_scroll_right")
                .At(SLIDER_WIDTH - 12, 0));
    bar.Add(CGuiBlock("guiButtonType", "ds_SliderButton").Quoted("spriteType", "GFX_scroll_slider"));
    bar.Add(CGuiBlock("guiButtonType", "ds_TrackButton").Quoted("spriteType", "GFX_scroll_track"));
    return bar;
}

// The upper line holds the title, the need and its button; the lower one holds the bar and, from
// 248 on, its value. The limit mark is 20 high from y 14, so it reaches across the bar's 16 to 34.
// It stands at x 0 here, the bar's left end.
CGuiBlock SliderRow()
{
    CGuiBlock row = Row("domesticpanel_slider", 380, 36);
    row.Add(Text("title", 0, 0, 150, 14, "PROD_EMPTY"));
    row.Add(Text("need", 156, 0, 150, 14, "PROD_EMPTY"));
    row.Add(LabelledButton("ic_need_button", BUTTON_SPRITE, 320, 0, 48, 14, "PROD_NEED_BUTTON"));
    row.Add(Icon("limit", "GFX_prod_limit", 0, 14));
    row.Add(SliderBar());
    row.Add(Text("value", SLIDER_WIDTH + 8, 18, 80, 14, "PROD_EMPTY"));
    return row;
}

CGuiBlock StrategicResourceRow()
{
    // The icon is 20 x 20 and sits at 1, 1, which leaves a border of one pixel on all sides.
    CGuiBlock row = Row("production_strat_resource", 22, 22);
    row.Add(Icon("strat_icon_in_prod", "GFX_prod_strat_resource", 1, 1));
    return row;
}

// One row of "build_queue", 570 wide in a list of 590. From left to right come the unit and its
// owner, the status marks, the progress, the cost and date, and the buttons.
CGuiBlock QueueRow()
{
    CGuiBlock row = Row("queue_entry", 570, 40);
    row.Add(Icon("counter_type", "GFX_prod_counter", 2, 4));
    row.Add(Icon("original_country", MASKED_SHIELD_SPRITE, 30, 4));
    row.Add(Text("unit_name", 60, 2, 200, 14, "PROD_EMPTY"));
    row.Add(Text("unit_target", 60, 20, 200, 14, "PROD_EMPTY"));
    // The three colours share one spot and the four kinds below share another, so a row reads
    // properly only with one of each group visible. The element's name with "GFX_" in front is the
    // sprite's name, so both must match GetSprites().
    for (const char* colour : {"production_queue_red", "production_queue_orange", "production_queue_green"})
        row.Add(Icon(colour, std::string("GFX_") + colour, 266, 4));
    for (const char* kind : {"production_queue_division", "production_queue_naval", "production_queue_air",
                             "production_queue_buildings"})
        row.Add(Icon(kind, std::string("GFX_") + kind, 278, 4));
    // The bar is PROGRESS_WIDTH wide and ends at 364, just before the cost column at 370. Its
    // sprite is not in GetSprites(), because its frames are drawn by BuildProgressPicture().
    row.Add(Icon("prodqueue_progress", "GFX_prodqueue_progress", 300, 6));
    row.Add(Text("production_speed", 300, 20, 60, 14, "PROD_EMPTY"));
    row.Add(Text("ic_cost", 370, 2, 80, 14, "PROD_EMPTY"));
    row.Add(Text("eta_date", 370, 20, 110, 14, "PROD_EMPTY"));
    row.Add(Text("series_info", 456, 2, 30, 14, "PROD_EMPTY"));
    // The four order buttons form a square of two by two, 16 pixels each with gaps of 2: upwards
    // in the top line, downwards in the lower one. The cancel button stands 10 pixels further
    // right, apart from them.
    row.Add(LabelledButton("max_prio", QUEUE_BUTTON_SPRITE, 490, 2, 16, 16, "PROD_MAX_PRIO_MARK"));
    row.Add(LabelledButton("prio", QUEUE_BUTTON_SPRITE, 508, 2, 16, 16, "PROD_PRIO_MARK"));
    row.Add(LabelledButton("non_prio", QUEUE_BUTTON_SPRITE, 490, 20, 16, 16, "PROD_NON_PRIO_MARK"));
    row.Add(LabelledButton("max_non_prio", QUEUE_BUTTON_SPRITE, 508, 20, 16, 16, "PROD_MAX_NON_PRIO_MARK"));
    row.Add(LabelledButton("cancel", QUEUE_BUTTON_SPRITE, 534, 10, 16, 16, "PROD_CANCEL_MARK"));
    return row;
}

void AddBytes(std::vector<SGeneratedFile>& files, const std::string& path, std::vector<std::uint8_t> bytes)
{
    files.push_back({path, std::move(bytes)});
}

// The characters are written byte for byte, with no end mark, byte order mark or change of line
// ends.
void AddText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace production_gui

// Gives other writers the same bar that SliderRow() uses, so a change to SliderBar() reaches their
// rows too. The header only declares CGuiBlock, so a caller has to include gui_block.h to use the
// result.
CGuiBlock BuildDistributionSliderBar()
{
    return production_gui::SliderBar();
}

// The order is that of the rows on the screen, and the number is not the position in the list:
// energy comes first but has index 5, supplies come sixth with index 0. AddGoods() reads just the
// key.
const std::vector<SProductionGoods>& GetProductionGoods()
{
    static const std::vector<SProductionGoods> goods = {
        {"energy", 5}, {"metal", 4}, {"rm", 6}, {"oil", 3}, {"fuel", 1}, {"supplies", 0}, {"money", 2},
    };
    return goods;
}

std::string BuildProductionGui()
{
    using namespace production_gui;
    std::vector<CGuiBlock> types = {ScreenWindow(), BuildCountryScreenBackground("production"), SliderRow(),
                                    StrategicResourceRow(), QueueRow()};
    // The two positions give the first slider row's place and the distance to the next one, so the
    // third row, for example, belongs at 400 + 2 * 40 = 480. AddAutomation() counts on the same
    // numbers.
    types.push_back(CGuiBlock("positionType", "domestic_eco_slider_start").At(LEFT, SLIDER_TOP));
    types.push_back(CGuiBlock("positionType", "domestic_eco_slider_offset").At(0, SLIDER_STEP));
    for (CGuiBlock& type : BuildBuildPanelTypes())
        types.push_back(std::move(type));
    for (CGuiBlock& type : BuildLendLeaseTypes())
        types.push_back(std::move(type));
    for (CGuiBlock& type : BuildProductionListTypes())
        types.push_back(std::move(type));
    return WriteGuiTypes(types);
}

// Writes an entry for each sprite of the two tables and one for the progress bar. The picture's
// folder is put in front here and again in BuildProductionFiles(); the two must stay the same, or
// the entries name pictures that are not written.
std::string BuildProductionGfx()
{
    using namespace production_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    for (const SGuiSprite& sprite : GetKeyedSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    // The frame count is the constant that also sets the width of the strip in
    // BuildProgressPicture(), so each frame is cut at a multiple of 64 pixels.
    text += SpriteTypeEntry("GFX_prodqueue_progress", "gfx/interface/prodqueue_progress.tga",
                            PRODUCTION_PROGRESS_FRAMES);
    return text + "}\n";
}

// Joins the screen's own rows with those of the build panels and the lists. Keys are not checked
// for duplicates, so a new key must differ from those in all three sources.
std::vector<SLocalisationRow> GetProductionTextRows()
{
    std::vector<SLocalisationRow> rows = GetProductionScreenTextRows();
    for (SLocalisationRow& row : GetBuildPanelTextRows())
        rows.push_back(std::move(row));
    for (SLocalisationRow& row : GetProductionListTextRows())
        rows.push_back(std::move(row));
    return rows;
}

// The keys must be spelt as in the window code above, which names them as plain strings that no
// compiler checks. Words between dollar signs, such as $NUM$ or $COUNTRY$, are placeholders and
// have to keep their spelling when a text is reworded.
std::vector<SLocalisationRow> GetProductionScreenTextRows()
{
    // "IC" comes with the unit texts.
    return {
        {"PROD_EMPTY", "-"},
        {"PROD_HEADLINE", "Industry and production"},
        {"PROD_GOODS_energy", "Energy"},
        {"PROD_GOODS_metal", "Metal"},
        {"PROD_GOODS_rm", "Rare materials"},
        {"PROD_GOODS_oil", "Crude oil"},
        {"PROD_GOODS_fuel", "Fuel"},
        {"PROD_GOODS_supplies", "Supplies"},
        {"PROD_GOODS_money", "Money"},
        {"PROD_NUKES", "Nuclear"},
        {"PROD_IC", "IC"},
        {"PROD_TRANSPORTS", "Transports"},
        {"PROD_ESCORTS", "Escorts"},
        {"PROD_AUTO_DEPLOYMENT", "Deploy automatically"},
        {"PROD_ASSIGN_THEATRES", "Assign to theatres"},
        {"PROD_CALC_THEATRES", "Calculate theatres"},
        {"PROD_BUILD_DIVISION", "Division"},
        {"PROD_BUILD_AIR", "Air wing"},
        {"PROD_BUILD_SHIP", "Ship"},
        {"PROD_BUILD_BRIGADE", "Brigade"},
        {"PROD_BUILD_CONVOY", "Convoy"},
        {"PROD_BUILD_ESCORT", "Escort"},
        {"PROD_CONVOY_SETTINGS", "Convoys"},
        {"PROD_UNDERGROUND", "Underground"},
        {"PROD_NEED_BUTTON", "Need"},
        {"PROD_MAX_PRIO_MARK", "^^"},
        {"PROD_PRIO_MARK", "^"},
        {"PROD_NON_PRIO_MARK", "v"},
        {"PROD_MAX_NON_PRIO_MARK", "vv"},
        {"PROD_CANCEL_MARK", "X"},
        {"AUTOMATE_MANUAL", "Sliders by hand"},
        {"AUTOMATE_PRODUCTION", "Automated: production first"},
        {"AUTOMATE_UPGRADES", "Automated: upgrades first"},
        {"AUTOMATE_REINFORCEMENT", "Automated: reinforcement first"},
        {"SLIDER_LOCKED_TOOLTIP", "Locked: right-click the slider to free it."},
        {"SLIDER_UNLOCKED_TOOLTIP", "Right-click the slider to lock it."},
        {"CONFIRM_CANCEL_CONSTRUCTION_TITLE", "Cancel production"},
        {"CONFIRM_CANCEL_CONSTRUCTION_DESC", "Do you want to cancel this production? The IC spent is lost."},
        {"CANCEL_MULTI_CONSTRUCTIONS_PROMPT", "Do you want to cancel $NUM$ productions of this kind?"},
        {"CANCEL_MULTI_CONSTRUCTIONS_DESC", "Hold Ctrl to cancel every like production that is no further along."},
        {"PW_ORIGINAL", "Built by $COUNTRY$"},
        {"PEN_CANCEL_PRODU", "Cancel production"},
        {"PEN_CANCEL_PRODU_DRO", "The IC already spent is lost."},
        {"PEN_MAX_PRIO", "Move to the front of the queue"},
        {"PEN_PRIO", "Move up one place"},
        {"PEN_NON_PRIO", "Move down one place"},
        {"PEN_MAX_NON_PRIO", "Move to the back of the queue"},
        {"PEN_FULL_SPEED", "Progressing at full speed"},
        {"PEN_PARTIAL_PROGRESS", "Progressing at $PERC$% speed"},
        {"PEN_NO_PROGRESS", "No progress: the queue gets no IC"},
        {"BRIGADE_UPGRADE_MIL_CON_INFO", "Upgrade from $FROM$ to $TO$"},
        {"BRIGADE_UPGRADE_INHERITED_EXP", "Keeps $EXP$ experience"},
        {"BRIGADE_MIL_CON_CUMULATED_EXP", "Experience gathered: $EXP$"},
    };
}

// Gathers the two text files first, then a picture for each sprite in both tables, and the
// progress strip last, as it needs its own drawing. Nothing is written to disk here; the caller
// gets paths and bytes.
std::vector<SGeneratedFile> BuildProductionFiles()
{
    using namespace production_gui;
    std::vector<SGeneratedFile> files;
    AddText(files, PRODUCTION_GUI_PATH, BuildProductionGui());
    AddText(files, PRODUCTION_GFX_PATH, BuildProductionGfx());
    for (const SGuiSprite& sprite : GetSprites())
        AddBytes(files, "gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite));
    for (const SGuiSprite& sprite : GetKeyedSprites())
        AddBytes(files, "gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite));
    AddBytes(files, "gfx/interface/prodqueue_progress.tga", BuildProgressPicture());
    return files;
}
