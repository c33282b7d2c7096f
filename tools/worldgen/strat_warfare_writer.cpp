// The strategic-warfare window, laid out for a 1024 x 768 screen: the tabs,
// time scales and selection buttons along the top, the war records on the
// left and the charts of the chosen category on the right, each chart with
// its maximum above it and its total below. The lend-lease panel stands
// beside the production screen's sliders.

#include "worldgen/strat_warfare_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_writer.h"

#include <string>
#include <utility>

namespace strat_warfare_gui
{
using namespace gui_block;

// A sprite name ties three places together: the windows that show it, the list in GetSprites and
// the entry BuildStratWarfareGfx writes for it. BuildLendLeaseTypes spells out "GFX_swm_button" by
// hand, so a new value for BUTTON_SPRITE has to be carried over there as well.
constexpr const char* BUTTON_SPRITE = "GFX_swm_button";
constexpr const char* TAB_SPRITE = "GFX_swm_tab";
constexpr const char* COMPARATOR_SPRITE = "GFX_swm_comparator";
constexpr const char* COLOUR_SPRITE = "GFX_swm_colour";
constexpr int WIDTH = 760;
constexpr int HEIGHT = 560;
constexpr int LIST_WIDTH = 230;
// The list of records ends at x 12 + 230 = 242 and the category area starts at 230 + 24 = 254,
// which keeps 12 pixels between them. A wider list pushes the tabs, the time scales and the charts
// to the right together.
constexpr int SUB_X = LIST_WIDTH + 24;
constexpr int SUB_Y = 90;
constexpr int CHART_WIDTH = 220;
constexpr int CHART_HEIGHT = 90;
// The row is 10 pixels narrower than the list that holds it. GetSprites draws the row's background
// at this same size, so the two stay matched when it changes.
constexpr int ROW_WIDTH = 220;
constexpr int ROW_HEIGHT = 44;

std::vector<SGuiSprite> GetSprites()
{
    // The numbers are the frame count, then the width and height of one frame, then the colour as
    // alpha, red, green and blue. A button's frame must be as large as the button placed with it:
    // 90 x 20 for the plain ones and 110 x 24 for the tabs, as in MainWindow.
    return {
        {BUTTON_SPRITE, "swm_button.tga", 4, 90, 20, 0xFF34506E},
        {TAB_SPRITE, "swm_tab.tga", 2, 110, 24, 0xFF3C5A78},
        {COMPARATOR_SPRITE, "swm_comparator.tga", 3, 16, 16, 0xFF40A050},
        {COLOUR_SPRITE, "swm_colour.tga", 1, 10, 10, 0xFFFFFFFF},
        {"GFX_swm_row_button", "swm_row_button.tga", 4, ROW_WIDTH, ROW_HEIGHT, 0xFF283440},
    };
}

// A chart with its maximum above and its total below.
void AddChart(CGuiBlock& window, const std::string& chart, int x, int y, const std::string& maximum,
              const std::string& total)
{
    // An empty name leaves its text out, but the chart keeps its place, because the offsets are
    // fixed. With y = 18 the maximum starts at 18, the chart covers 34 to 124 and the total covers
    // 126 to 140. A chart thus takes 122 pixels from y, and the next one below has to start after
    // that.
    if (!maximum.empty())
        window.Add(Text(maximum, x, y, CHART_WIDTH, 14, "SWM_EMPTY"));
    window.Add(Icon(chart, STRAT_WARFARE_CHART_SPRITE, x, y + 16));
    if (!total.empty())
        window.Add(Text(total, x, y + 18 + CHART_HEIGHT, CHART_WIDTH, 14, "SWM_EMPTY"));
}

CGuiBlock SubWindow(const char* name)
{
    // The area is 760 - 254 - 8 = 498 wide and 560 - 90 - 8 = 462 high, so it ends 8 pixels inside
    // the main window's right and bottom edges. The three category windows share this one
    // rectangle, and only one of them can be read at a time.
    return Window(name, SUB_X, SUB_Y, WIDTH - SUB_X - 8, HEIGHT - SUB_Y - 8, nullptr, false);
}

CGuiBlock NavalTabWindow()
{
    CGuiBlock window = SubWindow("sub_naval");
    // The second column starts at 220 + 16 = 236 and ends at 456, inside the area's 498. The
    // charts step down by 132 pixels (18, 150, 282), 10 more than AddChart takes up, and the last
    // total ends at 404, just above the cargo text at 410.
    const int right = CHART_WIDTH + 16;
    window.Add(Text("our_header", 0, 0, CHART_WIDTH, 14, "SWM_OUR_CONVOYS"));
    window.Add(Text("their_header", right, 0, CHART_WIDTH, 14, "SWM_THEIR_CONVOYS"));
    AddChart(window, "linechart_our_convoy_ic", 0, 18, "our_graph_ic_max", "our_defender_avg_ic");
    AddChart(window, "linechart_our_enemy_ic", 0, 150, "", "our_attacker_avg_ic");
    // The 16 pixel mark fills x 204 to 220 and y 150 to 166, so it ends at the chart's right edge
    // and right where the chart's picture begins. It would cover a maximum text that reached that
    // far on the same line.
    window.Add(Icon("comparator_our", COMPARATOR_SPRITE, CHART_WIDTH - 16, 150));
    AddChart(window, "linechart_our_convoy_cargo", 0, 282, "our_cargo_max", "");
    window.Add(Text("cargo_desc_our", 0, 410, CHART_WIDTH, 40, "SWM_EMPTY"));
    AddChart(window, "linechart_their_convoy_ic", right, 18, "their_graph_ic_max", "their_defender_avg_ic");
    AddChart(window, "linechart_their_enemy_ic", right, 150, "", "their_attacker_avg_ic");
    window.Add(Icon("comparator_their", COMPARATOR_SPRITE, right + CHART_WIDTH - 16, 150));
    AddChart(window, "linechart_their_convoy_cargo", right, 282, "their_cargo_max", "");
    window.Add(Text("cargo_desc_their", right, 410, CHART_WIDTH, 40, "SWM_EMPTY"));
    return window;
}

CGuiBlock AirTabWindow()
{
    CGuiBlock window = SubWindow("sub_air");
    const int right = CHART_WIDTH + 16;
    window.Add(Text("our_header", 0, 0, CHART_WIDTH, 14, "SWM_OUR_BOMBING"));
    window.Add(Text("their_header", right, 0, CHART_WIDTH, 14, "SWM_THEIR_BOMBING"));
    AddChart(window, "linechart_our_bombers", 0, 18, "our_graph_ic_max", "our_bombers_total_dam");
    AddChart(window, "linechart_our_province", 0, 150, "", "our_province_total_dam");
    // Two charts per side leave room for the descriptions: the second total ends at 150 + 122 =
    // 272, the first text runs from 282 to 322 and the next from 326 to 366.
    window.Add(Text("our_bombers_desc", 0, 282, CHART_WIDTH, 40, "SWM_EMPTY"));
    window.Add(Text("our_province_desc", 0, 326, CHART_WIDTH, 40, "SWM_EMPTY"));
    AddChart(window, "linechart_their_bombers", right, 18, "their_graph_ic_max", "their_bombers_total_dam");
    AddChart(window, "linechart_their_province", right, 150, "", "their_province_total_dam");
    window.Add(Text("their_bombers_desc", right, 282, CHART_WIDTH, 40, "SWM_EMPTY"));
    window.Add(Text("their_province_desc", right, 326, CHART_WIDTH, 40, "SWM_EMPTY"));
    return window;
}

CGuiBlock LandTabWindow()
{
    CGuiBlock window = SubWindow("sub_land");
    const int right = CHART_WIDTH + 16;
    window.Add(Text("us_header", 0, 0, CHART_WIDTH, 14, "SWM_OUR_LOSSES"));
    window.Add(Text("them_header", right, 0, CHART_WIDTH, 14, "SWM_THEIR_LOSSES"));
    AddChart(window, "linechart_ic_loss_to_us", 0, 18, "ic_loss_max_val", "ic_loss_avg_us");
    AddChart(window, "linechart_ic_loss_to_them", right, 18, "", "ic_loss_avg_them");
    // Here the mark belongs to a pair of charts side by side: it spans x 212 to 228, across the
    // left chart's right edge and into the gap before 236. The maximum text of the left chart runs
    // to 220 on the same line, so a long one would run under it.
    window.Add(Icon("comparator_ic", COMPARATOR_SPRITE, CHART_WIDTH - 8, 18));
    AddChart(window, "linechart_man_loss_to_us", 0, 160, "man_loss_max_val", "man_loss_avg_us");
    AddChart(window, "linechart_man_loss_to_them", right, 160, "", "man_loss_avg_them");
    window.Add(Icon("comparator_man", COMPARATOR_SPRITE, CHART_WIDTH - 8, 160));
    return window;
}

CGuiBlock MainWindow()
{
    // With x = 132 the window stands in the middle of the 1024 pixel screen, since 132 + 760 + 132
    // = 1024. A change of WIDTH needs a new x to keep it there.
    CGuiBlock window = Window("swm_window", 132, 100, WIDTH, HEIGHT);
    window.Add(Text("swm_title", 16, 10, 300, 16, "SWM_TITLE", LABEL_FONT));
    window.Add(LabelledButton("close_button", BUTTON_SPRITE, WIDTH - 100, 8, 90, 20, "SWM_CLOSE"));
    const std::pair<const char*, const char*> tabs[] = {
        {"tab_naval", "SWM_TAB_NAVAL"}, {"tab_air", "SWM_TAB_AIR"}, {"tab_land", "SWM_TAB_LAND"}};
    // The tabs stand at x 254, 368 and 482, 4 pixels apart, and the last ends at 592. Their order
    // here sets their order on the screen.
    int x = SUB_X;
    for (const auto& [tab, label] : tabs)
    {
        window.Add(LabelledButton(tab, TAB_SPRITE, x, 36, 110, 24, label));
        x += 114;
    }
    // The number in the button's name also ends its text key, and GetStratWarfareTextRows uses the
    // same 1 to 3 for its descriptions. A fourth time scale needs a row and a span there too. The
    // buttons end at y 84, 6 pixels above the category area.
    for (int duration = 1; duration <= 3; ++duration)
    {
        const std::string name = "duration_" + std::to_string(duration);
        window.Add(LabelledButton(name, BUTTON_SPRITE, SUB_X + (duration - 1) * 94, 64, 90, 20,
                                  "SWM_DURATION_" + std::to_string(duration)));
    }
    const std::pair<const char*, const char*> selects[] = {
        {"select_all", "SWM_SELECT_ALL"}, {"select_present", "SWM_SELECT_PRESENT"}, {"select_none", "SWM_SELECT_NONE"}};
    // The three buttons start at y 36, 58 and 80, so the last ends at 100, 4 pixels above the
    // list. Another button here means moving the list down and taking the same amount off its
    // height.
    int y = 36;
    for (const auto& [name, label] : selects)
    {
        window.Add(LabelledButton(name, BUTTON_SPRITE, 16, y, 90, 20, label));
        y += 22;
    }
    window.Add(List("listbox_countries", 12, 104, LIST_WIDTH, HEIGHT - 116));
    window.Add(NavalTabWindow());
    window.Add(AirTabWindow());
    window.Add(LandTabWindow());
    return window;
}

CGuiBlock EntryRow()
{
    CGuiBlock row = Row("swm_list_entry", ROW_WIDTH, ROW_HEIGHT);
    // Both checkboxes cover the whole row at the same place with the same picture, so the name
    // alone tells them apart. The texts beside the flag end at x 218, and the lower date ends at y
    // 42, within the row's 220 x 44.
    row.Add(CGuiBlock("checkboxType", "background_button_present").Quoted("spriteType", "GFX_swm_row_button").At(0, 0));
    row.Add(CGuiBlock("checkboxType", "background_button_past").Quoted("spriteType", "GFX_swm_row_button").At(0, 0));
    row.Add(Icon("country_flag", MASKED_SHIELD_SPRITE, 2, 2));
    row.Add(Icon("color_icon", COLOUR_SPRITE, 44, 6));
    row.Add(Text("country", 58, 3, 160, 14, "SWM_EMPTY"));
    row.Add(Text("date_begin", 44, 18, 174, 12, "SWM_EMPTY"));
    row.Add(Text("date_end", 44, 30, 174, 12, "SWM_EMPTY"));
    return row;
}

std::vector<std::uint8_t> ToBytes(const std::string& text)
{
    // The bytes are copied one for one, with no terminator added and no line endings changed.
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
} // namespace strat_warfare_gui

std::string BuildStratWarfareGui()
{
    using namespace strat_warfare_gui;
    // The category windows are already nested in the main window, so they are not listed again.
    // The row is a type of its own, next to the window that holds the list.
    return WriteGuiTypes({MainWindow(), EntryRow()});
}

std::string BuildStratWarfareGfx()
{
    using namespace strat_warfare_gui;
    std::string text = "spriteTypes = {\n";
    // The chart is no picture with frames, so its entry is put together here instead of coming
    // from GetSprites. Its size uses the constants AddChart spaces the texts by, and its name is
    // the one AddChart gives the icon.
    text += "\tLineChartType = {\n\t\tname = \"" + std::string(STRAT_WARFARE_CHART_SPRITE) + "\"\n\t\tsize = { x = " +
            std::to_string(CHART_WIDTH) + " y = " + std::to_string(CHART_HEIGHT) +
            " }\n\t\teffectFile = \"gfx/FX/linechart.fx\"\n\t\tlinewidth = 2\n\t\tallwaystransparent = no\n"
            "\t\toutline = no\n\t}\n";
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

std::vector<CGuiBlock> BuildLendLeaseTypes()
{
    using namespace gui_block;
    // The list of 400 holds rows of 390, and the close button ends at y 28, above the list's top
    // at 36. The button's sprite is declared in the strategic-warfare sprite file, so this panel
    // depends on that file although it is written elsewhere.
    CGuiBlock window = Window("lendlease_distribution_window", 400, 120, 420, 300);
    window.Add(Text("lendlease_title", 12, 10, 300, 16, "LENDLEASE_DISTRIBUTION_TITLE", LABEL_FONT));
    window.Add(LabelledButton("close", "GFX_swm_button", 320, 8, 90, 20, "SWM_CLOSE"));
    window.Add(List("country_list", 10, 36, 400, 252));
    CGuiBlock row = Row("lendlease_country_entry", 390, 40);
    row.Add(Icon("flag", MASKED_SHIELD_SPRITE, 2, 0));
    row.Add(Text("country_name", 46, 2, 200, 14, "SWM_EMPTY"));
    row.Add(Slider("actual_slider", 46, 18, 220, "100.0", "0.001").Plain("lockable", "yes"));
    // This text and the cancel button overlap in x (276 to 346 against 300 to 390) but not in y:
    // the button ends at 20, where the text begins. Moving either one up or down brings them into
    // each other.
    row.Add(Text("actual_IC", 276, 20, 70, 14, "SWM_EMPTY"));
    row.Add(LabelledButton("cancel", "GFX_swm_button", 300, 0, 90, 20, "LENDLEASE_CANCEL"));
    return {window, row};
}

std::vector<SLocalisationRow> GetStratWarfareTextRows()
{
    // SWM_EMPTY is the text given to labels that have no fixed wording. Names between dollar signs
    // are written out as they stand, since nothing here fills them in.
    std::vector<SLocalisationRow> rows = {
        {"SWM_EMPTY", "-"},
        {"SWM_TITLE", "The cost of our wars"},
        {"SWM_CLOSE", "Close"},
        {"SWM_TAB_NAVAL", "Convoys"},
        {"SWM_TAB_AIR", "Bombing"},
        {"SWM_TAB_LAND", "Land"},
        {"SWM_DURATION_1", "30 days"},
        {"SWM_DURATION_2", "12 months"},
        {"SWM_DURATION_3", "Years"},
        {"SWM_SELECT_ALL", "All"},
        {"SWM_SELECT_PRESENT", "Present"},
        {"SWM_SELECT_NONE", "None"},
        {"SWM_OUR_CONVOYS", "Our convoys"},
        {"SWM_THEIR_CONVOYS", "Their convoys"},
        {"SWM_OUR_BOMBING", "Bombing of us"},
        {"SWM_THEIR_BOMBING", "Our bombing of them"},
        {"SWM_OUR_LOSSES", "Our losses"},
        {"SWM_THEIR_LOSSES", "Their losses"},
        {"SWM_TOOLTIP_TAB_NAVAL", "What the war on the convoys cost both sides."},
        {"SWM_TOOLTIP_TAB_AIR", "What the bombing cost both sides."},
        {"SWM_TOOLTIP_TAB_LAND", "What the land war cost both sides."},
        {"SWM_TOOLTIP_NAVAL_OUR_CONVOYS", "IC of our convoys lost"},
        {"SWM_TOOLTIP_NAVAL_OUR_ATTACKERS", "IC of the ships they lost attacking our convoys"},
        {"SWM_TOOLTIP_NAVAL_OUR_CARGO", "Cargo of ours sunk"},
        {"SWM_TOOLTIP_NAVAL_THEIR_CONVOYS", "IC of their convoys we sank"},
        {"SWM_TOOLTIP_NAVAL_THEIR_ATTACKERS", "IC of our ships lost attacking their convoys"},
        {"SWM_TOOLTIP_NAVAL_THEIR_CARGO", "Cargo of theirs we sank"},
        {"SWM_TOOLTIP_AIR_OUR_BOMBERS", "IC of their bombers lost over our land"},
        {"SWM_TOOLTIP_AIR_OUR_PROVINCE", "IC our provinces lost to their bombing"},
        {"SWM_TOOLTIP_AIR_THEIR_BOMBERS", "IC of our bombers lost over their land"},
        {"SWM_TOOLTIP_AIR_THEIR_PROVINCE", "IC their provinces lost to our bombing"},
        {"SWM_TOOLTIP_LAND_IC_US", "IC of our land units lost"},
        {"SWM_TOOLTIP_LAND_IC_THEM", "IC of their land units lost"},
        {"SWM_TOOLTIP_LAND_MAN_US", "Our manpower lost"},
        {"SWM_TOOLTIP_LAND_MAN_THEM", "Their manpower lost"},
        {"SWM_GRAPH_MAX_IC_VAL", "Highest: $MAX$ IC"},
        {"SWM_GRAPH_MAX_MAN_VAL", "Highest: $MAX$ men"},
        {"SWM_GRAPH_MAX_TONS_VAL", "Highest: $MAX$ tons"},
        {"SWM_GRAPH_TOTAL_VAL", "Total: $TOT$"},
        {"SWM_GRAPH_TOTAL_DAMAGE_VAL", "Damage: $TOT$"},
        {"SWM_RECORDS_BEGIN_DATE", "From $DATE$"},
        {"SWM_RECORDS_END_DATE", "To $DATE$"},
        {"SWM_RECORDS_TODAY", "today"},
        {"CANCEL_LL_PROMPT", "End our lend-lease to $TARGET$?"},
        {"LENDLEASE_DISTRIBUTION_TITLE", "Lend-lease"},
        {"LENDLEASE_CANCEL", "Cancel"},
    };
    // The spans must keep the order of SWM_DURATION_1 to SWM_DURATION_3 above, because the number
    // is the only link between them. For duration 2, the cargo row is SWM_CARGO_LOST_DESC_2 and
    // reads "We lost $NUM$ tons of cargo over the last 12 months."
    const char* const spans[] = {"over the last 30 days", "over the last 12 months", "since the war began"};
    for (int duration = 1; duration <= 3; ++duration)
    {
        const std::string suffix = "_" + std::to_string(duration);
        const std::string span = spans[duration - 1];
        rows.push_back({"SWM_OUR_PROV_IC_LOSS_DESC" + suffix, "Our provinces lost $IC$ IC to bombing " + span + "."});
        rows.push_back(
            {"SWM_THEIR_PROV_IC_LOSS_DESC" + suffix, "Their provinces lost $IC$ IC to our bombing " + span + "."});
        rows.push_back({"SWM_THEIR_BOMBERS_IC_LOSS_DESC" + suffix, "They lost $IC$ IC of bombers " + span + "."});
        rows.push_back({"SWM_OUR_BOMBERS_IC_LOSS_DESC" + suffix, "We lost $IC$ IC of bombers " + span + "."});
        rows.push_back({"SWM_CARGO_LOST_DESC" + suffix, "We lost $NUM$ tons of cargo " + span + "."});
        rows.push_back({"SWM_CARGO_SUNK_DESC" + suffix, "We sank $NUM$ tons of their cargo " + span + "."});
    }
    return rows;
}

std::vector<SGeneratedFile> BuildStratWarfareFiles()
{
    using namespace strat_warfare_gui;
    std::vector<SGeneratedFile> files = {
        {STRAT_WARFARE_GUI_PATH, ToBytes(BuildStratWarfareGui())},
        {STRAT_WARFARE_GFX_PATH, ToBytes(BuildStratWarfareGfx())},
    };
    // The path is built exactly as in BuildStratWarfareGfx, so each sprite entry finds its
    // picture. A sprite added to GetSprites gets both its entry and its file without further
    // changes.
    for (const SGuiSprite& sprite : GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
