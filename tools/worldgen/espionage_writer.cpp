// The intelligence screen, laid out for a 1024 x 768 screen below the top
// bar: the player's spies at home at the top left, the filters, sorts and
// the country list below them, the chosen target on the right half.

#include "worldgen/espionage_writer.h"

#include "worldgen/country_screen_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/political_writer.h"

#include <string>
#include <utility>

namespace espionage_gui
{
using namespace gui_block;

// These names appear twice in the output: as sprite definitions in the .gfx and as references from
// the blocks of the .gui. Sharing the constants keeps the two in step; a name written out by hand
// in one place would leave an element pointing at a sprite that is not defined.
constexpr const char* BUTTON_SPRITE = "GFX_espionage_button";
constexpr const char* PRIORITY_SPRITE = "GFX_espionage_priority";
constexpr const char* SPY_BAR_SPRITE = "GFX_espionage_spy_bar";
constexpr const char* SECTION_SPRITE = "GFX_espionage_section";
constexpr const char* FACTION_ICON_SPRITE = "GFX_espionage_faction_icon";
constexpr const char* INDICATOR_SPRITE = "GFX_espionage_indicator";
constexpr const char* ROW_SPRITE = "GFX_espionage_row";
// Completed with a faction tag. GetSprites defines one such sprite per tag, and FactionBox refers
// to the first of them.
constexpr const char* SORT_PREFIX = "GFX_sort_";
// Not in GetSprites, because a pie chart has a size but no picture: BuildEspionageGfx writes its
// entry by hand, and BuildEspionageFiles draws nothing for it.
constexpr const char* PIE_SPRITE = "GFX_espionage_pie";
constexpr const char* LEGEND_SPRITE = "GFX_espionage_legend";
// The sprites of other screens the rows share: the counters, the kind
// markers and the progress of the production screen's queue, the empty
// portrait frame.
constexpr const char* COUNTER_SPRITE = "GFX_prod_counter";
constexpr const char* PROGRESS_SPRITE = "GFX_prodqueue_progress";
constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";
constexpr int PIE_SIZE = 72;
// One frame: a labelled sprite lays its text out across all its frames.
constexpr const char* CONTINENT_SPRITE = "GFX_espionage_continent";

constexpr int BUTTON_WIDTH = 64;
constexpr int BUTTON_HEIGHT = 18;
constexpr int PRIORITY_WIDTH = 24;
constexpr int PRIORITY_HEIGHT = 16;
// Shared by the country, mission and relation rows. The heights of the mission lists are reckoned
// from it as well, with one pixel between rows, so a change here moves the lower edge of those
// lists.
constexpr int ROW_HEIGHT = 20;
constexpr int LIST_X = 16;
constexpr int LIST_WIDTH = 480;
// The list is 24 pixels wider than its rows, here 480 against 456. The mission lists and the
// production queue keep the same margin by adding 24 to their row's width.
constexpr int COUNTRY_ROW_WIDTH = LIST_WIDTH - 24;
constexpr int MISSION_ROW_WIDTH = 280;
constexpr int FACTION_BOX_WIDTH = 60;
constexpr int CONTINENT_WIDTH = 70;
constexpr int CONTINENTS_PER_LINE = 4;
constexpr int OWN_Y = 56;
// The own-country window ends at 56 + 284 = 340, just above the filters. From 376 there is room
// for two lines of continent buttons at 22 pixels each, down to 420; a third line would reach 438
// and run into the sort buttons at 428.
constexpr int FILTER_Y = 352;
constexpr int CONTINENT_Y = 376;
constexpr int SORT_Y = 428;
constexpr int COUNTRY_LIST_Y = 450;
constexpr int COUNTRY_LIST_HEIGHT = 256;
// The right half spans 520 to 1008, which leaves the same 16 pixels at the screen's edge as LIST_X
// does on the left. It ends at 56 + 650 = 706, level with the bottom of the country list at 450 +
// 256.
constexpr int TARGET_X = 520;
constexpr int TARGET_WIDTH = 488;
constexpr int TARGET_HEIGHT = 650;
// Counted from the top of the target's window, not of the screen. The line at 300 holds the
// counter-espionage text, and seven lines of figures follow at 18 pixels each; the last starts at
// 426 and ends at 440, just above the research titles at 446.
constexpr int FIGURE_Y = 300;
constexpr int FIGURE_LINE = 18;
constexpr int QUEUE_ROW_WIDTH = 300;
constexpr int QUEUE_ROW_HEIGHT = 36;
// Two cabinet lists stand side by side with a gap of 4: 8 + 236 + 4 + 236 = 484, which just fits
// the target window's 488.
constexpr int MINISTER_ROW_WIDTH = 236;
constexpr int MINISTER_ROW_HEIGHT = 42;
constexpr int RESEARCH_ROW_WIDTH = 150;

// The one list behind both the sprite entries and the pictures: BuildEspionageGfx writes an entry
// for each element and BuildEspionageFiles draws its picture. A sprite added here therefore gets
// both. Sprites borrowed from other screens stay out of it.
std::vector<SGuiSprite> GetSprites()
{
    // The priority and spy bar frames come from the header's constants, and the faction icon's
    // from GetFactionIconCount, so that the number of frames written to the .gfx and the picture
    // drawn for it follow one value.
    std::vector<SGuiSprite> sprites = {
        {BUTTON_SPRITE, "espionage_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {PRIORITY_SPRITE, "espionage_priority.tga", ESPIONAGE_PRIORITY_FRAMES, PRIORITY_WIDTH, PRIORITY_HEIGHT,
         0xFF3C6040},
        {SPY_BAR_SPRITE, "espionage_spy_bar.tga", ESPIONAGE_SPY_BAR_FRAMES, 110, 12, 0xFF304878},
        {SECTION_SPRITE, "espionage_section.tga", 2, 100, 18, 0xFF4A4A60},
        {FACTION_ICON_SPRITE, "espionage_faction_icon.tga", GetFactionIconCount(), 24, 24, 0xFF604030},
        {INDICATOR_SPRITE, "espionage_indicator.tga", 1, 16, 16, 0xFFA03030},
        {ROW_SPRITE, "espionage_row.tga", 4, COUNTRY_ROW_WIDTH, ROW_HEIGHT, 0xC0283038},
        {CONTINENT_SPRITE, "espionage_continent.tga", 1, CONTINENT_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {LEGEND_SPRITE, "espionage_legend.tga", 1, 10, 10, 0xFFFFFFFF},
    };
    // The tag goes into both the sprite's name and its file name, so the tags have to be distinct.
    // The picture is 4 pixels narrower than the faction box that holds it.
    for (const std::string& faction : GetFactionTags())
        sprites.push_back({SORT_PREFIX + faction, "espionage_sort_" + faction + ".tga", 1, FACTION_BOX_WIDTH - 4,
                           BUTTON_HEIGHT, 0xFF503848});
    return sprites;
}

// Gives the filters and sorts one size and sprite. A labelled button comes back as several blocks,
// and the caller adds the whole vector to its window.
std::vector<CGuiBlock> TextButton(const std::string& name, int x, int y, const std::string& key)
{
    return LabelledButton(name, BUTTON_SPRITE, x, y, BUTTON_WIDTH, BUTTON_HEIGHT, key);
}

// A label and the value to its right.
std::vector<CGuiBlock> Figure(const std::string& name, int x, int y, const std::string& key)
{
    // The label takes the element's name with "_title" appended and shows a fixed text. The value
    // keeps the plain name and starts with the placeholder text, so that it can be found by name
    // and filled in.
    return {Text(name + "_title", x, y, 150, 14, key), Text(name, x + 150, y, 90, 14, "GUI_DEFAULT_TEXT")};
}

// Positions inside are relative to this window. The names country_flag and label_nation occur
// again in CountryInfo, where they belong to the target, so these elements have to be looked up
// within their own window.
CGuiBlock OwnCountryInfo()
{
    CGuiBlock window = Window("own_country_info", LIST_X, OWN_Y, LIST_WIDTH, 284);
    window.Add(Icon("country_flag", MASKED_SHIELD_SPRITE, 8, 8));
    window.Add(Text("label_nation", 40, 10, 240, 16, "GUI_DEFAULT_TEXT", LABEL_FONT));
    const std::pair<const char*, const char*> figures[] = {
        {"value_free_spies", "ESP_FREE_SPIES"},           {"value_active_spies", "ESP_SPIES_AT_HOME"},
        {"value_partisan_efficiency", "ESP_PARTISANS"},   {"value_spies_caught", "ESP_SPIES_CAUGHT_LABEL"},
        {"value_our_neutrality", "ESP_NEUTRALITY_LABEL"},       {"value_active_foreign_spies", "ESP_SPIES_ABROAD"},
    };
    // Six figures at 18 pixels run from 40 to 130, and the last text ends at 144, above the
    // mission list at 160. A seventh would end at 162 and touch the list.
    int y = 40;
    for (const auto& [name, key] : figures)
    {
        window.Add(Figure(name, 8, y, key));
        y += FIGURE_LINE;
    }
    window.Add(Text("own_priority_title", 300, 40, 90, 14, "ESP_PRIORITY"));
    window.Add(Icon("own_priority", PRIORITY_SPRITE, 400, 40));
    window.Add(Icon("foreign_spy_actions_indicator", INDICATOR_SPRITE, 400, 64));
    // Tall enough for three mission rows: 3 * 21 + 8 = 71 pixels, ending at 231 inside the
    // window's 284.
    window.Add(List("our_spy_missions", 8, 160, MISSION_ROW_WIDTH + 24, 3 * (ROW_HEIGHT + 1) + 8));
    return window;
}

// A window of its own inside the target's window, filling the strip from 520 to 544 between the
// technology lists and the units label at 548. The two 100-pixel icons stand at 0 and 110.
CGuiBlock Sections()
{
    CGuiBlock window = Window("country_info_sections", 8, 520, 220, 24, nullptr, false);
    window.Add(Icon("button_viewproduction", SECTION_SPRITE, 0, 0));
    window.Add(Icon("button_viewministers", SECTION_SPRITE, 110, 0));
    return window;
}

// What the spies report of the target: the counter-espionage line across,
// then each figure's title and its estimate in two columns.
void AddTargetFigures(CGuiBlock& window)
{
    // Takes the line at FIGURE_Y for itself, which is why the rows of the figures below are
    // counted from 1.
    window.Add(Text("counter_intel", 8, FIGURE_Y, 300, 14, "GUI_DEFAULT_TEXT"));
    const std::pair<const char*, const char*> figures[] = {
        {"energy_number", "ESP_FIGURE_ENERGY"},          {"metal_number", "ESP_FIGURE_METAL"},
        {"raremat_number", "ESP_FIGURE_RAREMAT"},        {"oil_number", "ESP_FIGURE_OIL"},
        {"fuel_number", "ESP_FIGURE_FUEL"},              {"supplies_number", "ESP_FIGURE_SUPPLIES"},
        {"money_number", "ESP_FIGURE_MONEY"},            {"ic_number", "ESP_FIGURE_IC"},
        {"dissent_number", "ESP_FIGURE_DISSENT"},        {"national_unity_number", "ESP_NATIONAL_UNITY"},
        {"diplomacy_number", "ESP_FIGURE_INFLUENCE"},    {"manpower_number", "ESP_FIGURE_MANPOWER"},
        {"leadership_number", "ESP_FIGURE_LEADERSHIP"},  {"espionage_number", "ESP_FIGURE_SPIES"}};
    int index = 0;
    for (const auto& [name, key] : figures)
    {
        // Even indices go left and odd ones right, with a new line after every second figure.
        // Supplies, at index 5, lands at x = 8 + 150 = 158 and y = 300 + 3 * 18 = 354. A title and
        // its estimate take 148 pixels together, so the columns do not touch.
        const int x = 8 + (index % 2) * 150;
        const int y = FIGURE_Y + (1 + index / 2) * FIGURE_LINE;
        window.Add(Text(std::string(name) + "_title", x, y, 90, 14, key, SMALL_FONT));
        window.Add(Text(name, x + 92, y, 56, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
        ++index;
    }
    // Stands to the right of the figures, whose second column ends at 158 + 148 = 306.
    window.Add(Icon("political_popularity_chart", PIE_SPRITE, 350, FIGURE_Y + 40));
    window.Add(Text("units_label", 8, 548, 300, 14, "GUI_DEFAULT_TEXT"));
    // The production queue and the cabinet lists below share the same place and the same height of
    // 84 pixels, so one group has to be hidden while the other shows. They match the two buttons
    // of Sections, production and ministers.
    window.Add(List("unit_queue", 8, 564, QUEUE_ROW_WIDTH + 24, 84));
    window.Add(List("minister_list1", 8, 564, MINISTER_ROW_WIDTH, 2 * MINISTER_ROW_HEIGHT));
    window.Add(List("minister_list2", 8 + MINISTER_ROW_WIDTH + 4, 564, MINISTER_ROW_WIDTH, 2 * MINISTER_ROW_HEIGHT));
    window.Add(Text("current_research_title", 320, 446, 160, 14, "ESP_RESEARCH_NOW", SMALL_FONT));
    // The three research lists start on one line at 460. The strongest and weakest lists end at
    // 516, 4 pixels above the section buttons, so they cannot grow without moving those.
    window.Add(List("current_research", 320, 460, RESEARCH_ROW_WIDTH + 16, 44));
    window.Add(Text("top_tech_title", 8, 446, 150, 14, "ESP_TOP_TECH", SMALL_FONT));
    window.Add(List("top_tech", 8, 460, RESEARCH_ROW_WIDTH, 56));
    window.Add(Text("weak_tech_title", 162, 446, 150, 14, "ESP_WEAK_TECH", SMALL_FONT));
    window.Add(List("weak_tech", 162, 460, RESEARCH_ROW_WIDTH, 56));
}

// Builds the target's side from the top down. AddTargetFigures puts its elements straight into
// this window and so uses the same coordinates, while Sections comes back as a window to be
// nested.
CGuiBlock CountryInfo()
{
    CGuiBlock window = Window("country_info", TARGET_X, OWN_Y, TARGET_WIDTH, TARGET_HEIGHT);
    window.Add(Icon("country_flag", MASKED_SHIELD_SPRITE, 8, 8));
    window.Add(Text("label_nation", 40, 10, 240, 16, "GUI_DEFAULT_TEXT", LABEL_FONT));
    window.Add(Icon("faction_symbol_icon", FACTION_ICON_SPRITE, 440, 6));
    window.Add(Text("value_active_spies_title", 8, 40, 90, 14, "ESP_SPIES_THERE"));
    window.Add(Text("value_active_spies", 100, 40, 40, 14, "GUI_DEFAULT_TEXT"));
    window.Add(Icon("spy_bar", SPY_BAR_SPRITE, 150, 41));
    window.Add(Text("target_priority_title", 300, 40, 90, 14, "ESP_PRIORITY"));
    window.Add(Icon("target_priority", PRIORITY_SPRITE, 400, 40));
    window.Add(LabelledButton("attempt_coup_button", BUTTON_SPRITE, 8, 64, BUTTON_WIDTH, BUTTON_HEIGHT, "ESP_COUP"));
    window.Add(Text("covert_ops_value_title", 100, 66, 140, 14, "ESP_COVERT_POINTS"));
    window.Add(Text("covert_ops_value", 240, 66, 60, 14, "GUI_DEFAULT_TEXT"));
    // Room for eight mission rows: 8 * 21 + 8 = 176 pixels, from 90 to 266, clear of the figures
    // that begin at 300.
    window.Add(List("spy_missions", 8, 90, MISSION_ROW_WIDTH + 24, 8 * (ROW_HEIGHT + 1) + 8));
    AddTargetFigures(window);
    window.Add(Sections());
    return window;
}

// Adds the controls straight to the screen's window instead of wrapping them in one of their own,
// so the positions here count from the screen window's corner, as do the faction and continent
// positions in Positions.
void AddListControls(CGuiBlock& window)
{
    const std::pair<const char*, const char*> filters[] = {{"all_button", "ESP_FILTER_ALL"},
                                                           {"majors_button", "ESP_FILTER_MAJORS"},
                                                           {"neighbours_button", "ESP_FILTER_NEIGHBOURS"},
                                                           {"unaligned_button", "ESP_FILTER_UNALIGNED"}};
    // Steps of 68 put the four filters at 16, 84, 152 and 220. Positions assumes exactly four when
    // it starts the faction boxes at 296; a fifth filter would cover 288 to 352 and run into them.
    int x = LIST_X;
    for (const auto& [name, key] : filters)
    {
        window.Add(TextButton(name, x, FILTER_Y, key));
        x += BUTTON_WIDTH + 4;
    }
    const std::pair<const char*, const char*> sorts[] = {{"sortby_name_button", "ESP_SORT_NAME"},
                                                         {"sortby_threat_button", "ESP_SORT_THREAT"},
                                                         {"sortby_covert_button", "ESP_SORT_COVERT"},
                                                         {"sortby_spy_level_button", "ESP_SORT_SPY_LEVEL"},
                                                         {"sortby_spy_priority_button", "ESP_SORT_PRIORITY"}};
    // Back to the left edge for the second line, since the filter loop has moved x to 288.
    x = LIST_X;
    for (const auto& [name, key] : sorts)
    {
        window.Add(TextButton(name, x, SORT_Y, key));
        x += BUTTON_WIDTH + 4;
    }
    window.Add(List("country_listbox", LIST_X, COUNTRY_LIST_Y, LIST_WIDTH, COUNTRY_LIST_HEIGHT));
}

// The shared builder supplies the frame the country screens have in common, and this screen's
// parts are added to it. The rows that fill the lists are not nested here; BuildEspionageGui
// writes them as types of their own.
CGuiBlock ScreenWindow()
{
    CGuiBlock window = BuildCountryScreenWindow("espionage");
    window.Add(OwnCountryInfo());
    AddListControls(window);
    window.Add(CountryInfo());
    return window;
}

CGuiBlock CountryRow()
{
    CGuiBlock row = Row("espionage_country_entry", COUNTRY_ROW_WIDTH, ROW_HEIGHT);
    // The checkbox covers the whole row, because its sprite is made with the row's own width and
    // height. A click on any of the row's texts therefore falls within its area.
    row.Add(CGuiBlock("checkboxType", "country_button").Quoted("spriteType", ROW_SPRITE).At(0, 0));
    row.Add(Icon("country_icon", MASKED_SHIELD_SPRITE, 2, 1));
    row.Add(Text("name", 30, 3, 170, 14, "GUI_DEFAULT_TEXT"));
    row.Add(Text("threat", 200, 3, 60, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right"));
    row.Add(Text("covert", 270, 3, 50, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right"));
    row.Add(Text("spy_level", 330, 3, 60, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right"));
    row.Add(Icon("priority", PRIORITY_SPRITE, 410, 2));
    return row;
}

// A construction the spies found: its counter, name and destination, the
// kind marker, the progress and the series.
CGuiBlock ProductionRow()
{
    // The four kind markers are added at one and the same point, so a row should show a single one
    // of them. Each marker's sprite is its element name with "GFX_" in front, which ties the two
    // names together.
    CGuiBlock row = Row("spy_production_queue_entry", QUEUE_ROW_WIDTH, QUEUE_ROW_HEIGHT);
    row.Add(Icon("counter_type", COUNTER_SPRITE, 2, 4));
    row.Add(Text("unit_name", 30, 2, 180, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
    row.Add(Text("unit_target", 30, 18, 180, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
    for (const char* kind : {"production_queue_division", "production_queue_naval", "production_queue_air",
                             "production_queue_buildings"})
        row.Add(Icon(kind, std::string("GFX_") + kind, 214, 4));
    row.Add(Icon("prodqueue_progress", PROGRESS_SPRITE, 228, 6));
    row.Add(Text("series_info", 228, 20, 60, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
    return row;
}

// A position of the target's cabinet: the portrait, the ideology's colour,
// the position, the minister and his personality.
CGuiBlock MinisterRow()
{
    CGuiBlock row = Row("foreign_minister_entry", MINISTER_ROW_WIDTH, MINISTER_ROW_HEIGHT);
    // The portraits are drawn at half their size.
    row.Add(Icon("photo", PORTRAIT_SPRITE, 1, 1).Plain("scale", "0.5"));
    // The 10-pixel colour patch ends at 50, so the position's title beside it starts at 54, while
    // the name and personality below start at 40.
    row.Add(Icon("legend_color", LEGEND_SPRITE, 40, 3));
    row.Add(Text("title", 54, 1, 180, 12, "GUI_DEFAULT_TEXT", SMALL_FONT));
    row.Add(Text("name", 40, 14, 190, 12, "GUI_DEFAULT_TEXT", SMALL_FONT));
    row.Add(Text("personality", 40, 27, 190, 12, "GUI_DEFAULT_TEXT", SMALL_FONT));
    return row;
}

CGuiBlock ResearchRow()
{
    // A technology's name and level take up to two lines.
    CGuiBlock row = Row("espionage_research_entry", RESEARCH_ROW_WIDTH, 24);
    // The label is 22 pixels high in a row of 24 to hold the two lines, and its width follows the
    // row's, which the research lists also take their widths from.
    row.Add(Text("label", 2, 0, RESEARCH_ROW_WIDTH - 4, 22, "GUI_DEFAULT_TEXT", SMALL_FONT));
    return row;
}

// Serves as the measure for both mission lists, the player's own and the target's: they take their
// width from MISSION_ROW_WIDTH and their height from ROW_HEIGHT.
CGuiBlock MissionRow()
{
    CGuiBlock row = Row("spy_mission_entry", MISSION_ROW_WIDTH, ROW_HEIGHT);
    row.Add(Text("title", 4, 3, 220, 14, "GUI_DEFAULT_TEXT"));
    row.Add(Icon("priority", PRIORITY_SPRITE, 240, 2));
    return row;
}

CGuiBlock FactionBox()
{
    CGuiBlock box = Window("espionage_faction_box_window", 0, 0, FACTION_BOX_WIDTH, BUTTON_HEIGHT + 4, nullptr, false);
    // The first faction's sprite is a starting value that gives the button its size. Taking
    // front() requires at least one faction tag.
    box.Add(Button("faction_symbol_button", SORT_PREFIX + GetFactionTags().front(), 0, 0, "GUI_DEFAULT_TEXT"));
    return box;
}

CGuiBlock RelationRow()
{
    CGuiBlock row = Row("domesticpanel_relation_entry", 220, ROW_HEIGHT);
    row.Add(TextBox("name", 4, 3, 160, 14, "GUI_DEFAULT_TEXT"));
    row.Add(TextBox("value", 170, 3, 46, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right"));
    return row;
}

// The faction boxes stand in a row right of the plain filters; the
// continent buttons fill lines of four below them.
std::vector<CGuiBlock> Positions()
{
    // Four filters of 68 pixels and a gap of 8 give 16 + 272 + 8 = 296. Of the faction types,
    // start holds the origin and offset the step; of the continent types, offset holds the origin
    // (16, 376) and start the step (74, 0). The end type holds the x where a fifth button would
    // stand, 16 + 4 * 74 = 312, and the line height of 22.
    const int factionX = LIST_X + 4 * (BUTTON_WIDTH + 4) + 8;
    return {
        CGuiBlock("positionType", "espionage_faction_start").At(factionX, FILTER_Y),
        CGuiBlock("positionType", "espionage_faction_offset").At(FACTION_BOX_WIDTH + 4, 0),
        CGuiBlock("positionType", "espionage_continent_offset").At(LIST_X, CONTINENT_Y),
        CGuiBlock("positionType", "espionage_continent_start").At(CONTINENT_WIDTH + 4, 0),
        CGuiBlock("positionType", "espionage_continent_end")
            .At(LIST_X + CONTINENTS_PER_LINE * (CONTINENT_WIDTH + 4), BUTTON_HEIGHT + 4),
    };
}

CGuiBlock ContinentButton()
{
    // Placed at 0, 0 because its real place comes from the continent position types. Its text is a
    // placeholder, as one type serves for all the continents.
    return Button("continent_button", CONTINENT_SPRITE, 0, 0, "GUI_DEFAULT_TEXT");
}
} // namespace espionage_gui

std::string BuildEspionageGui()
{
    using namespace espionage_gui;
    // Rows, boxes and the continent button stand beside the screen as top-level types, since they
    // are copied as often as needed instead of appearing once. A new row type has to be listed
    // here, or it will not reach the .gui file.
    std::vector<CGuiBlock> types = {ScreenWindow(), BuildCountryScreenBackground("espionage"),
                                    CountryRow(),   MissionRow(),
                                    FactionBox(),   RelationRow(),
                                    ContinentButton(), ProductionRow(),
                                    MinisterRow(),  ResearchRow()};
    // The vector returned by Positions lives until the loop ends and is not used afterwards, so
    // its blocks can be moved out instead of copied.
    for (CGuiBlock& position : Positions())
        types.push_back(std::move(position));
    return WriteGuiTypes(types);
}

// Writes one block around all the entries: first the sprites with a picture, then the pie chart,
// then the closing brace. The folder put in front of each picture has to equal the one
// BuildEspionageFiles writes to, or the entries would point at files that do not exist.
std::string BuildEspionageGfx()
{
    using namespace espionage_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    text += std::string("\tPieChartType = {\n\t\tname = \"") + PIE_SPRITE + "\"\n\t\tsize = " +
            std::to_string(PIE_SIZE) + "\n\t}\n";
    return text + "}\n";
}

// Holds a text for each ESP_ key the layout above uses, so a new label needs a row here too. Words
// between dollar signs are left as they are, to be filled in when the text is shown.
std::vector<SLocalisationRow> GetEspionageTextRows()
{
    std::vector<SLocalisationRow> rows = {
        {"SPYMISSION_COUNTER_ESPIONAGE_TITLE", "Counter-espionage"},
        {"SPYMISSION_MILITARY_TITLE", "Military intelligence"},
        {"SPYMISSION_TECH_TITLE", "Technology theft"},
        {"SPYMISSION_BOOST_RULING_PARTY_TITLE", "Support the ruling party"},
        {"SPYMISSION_BOOST_OUR_PARTY_TITLE", "Support our party"},
        {"SPYMISSION_LOWER_NATIONAL_UNITY_TITLE", "Lower national unity"},
        {"SPYMISSION_INCREASE_THREAT_TITLE", "Raise the threat"},
        {"SPYMISSION_RAISE_NATIONAL_UNITY_TITLE", "Raise national unity"},
        {"SPYMISSION_COVERT_OPS_TITLE", "Covert operations"},
        {"SPYMISSION_NONE_TITLE", "No mission"},
        {"ESP_FREE_SPIES", "Free spies"},
        {"ESP_SPIES_AT_HOME", "Spies at home"},
        {"ESP_PARTISANS", "Partisan efficiency"},
        {"ESP_SPIES_CAUGHT_LABEL", "Spies caught"},
        {"ESP_NEUTRALITY_LABEL", "Neutrality"},
        {"ESP_SPIES_ABROAD", "Spies abroad"},
        {"ESP_SPIES_THERE", "Our spies"},
        {"ESP_PRIORITY", "Priority"},
        {"ESP_COUP", "Coup"},
        {"ESP_COVERT_POINTS", "Covert points"},
        {"ESP_FILTER_ALL", "All"},
        {"ESP_FILTER_MAJORS", "Majors"},
        {"ESP_FILTER_NEIGHBOURS", "Neighbours"},
        {"ESP_FILTER_UNALIGNED", "Unaligned"},
        {"ESP_SORT_NAME", "Name"},
        {"ESP_SORT_THREAT", "Threat"},
        {"ESP_SORT_COVERT", "Covert"},
        {"ESP_SORT_SPY_LEVEL", "Spies"},
        {"ESP_SORT_PRIORITY", "Priority"},
        {"RELATION_CHANGE_VALUE", "Monthly change"},
        {"ESP_SPIES_CAUGHT", "Our counter-espionage has caught $NUM$ foreign spies."},
        {"ESP_NEUTRALITY", "Our neutrality: $NUM$"},
        {"DETECTED_SPY_ACTIONS", "Foreign spies are at work in our country."},
        {"ESP_NUM_SPIES", "We have $NUM$ spies in $NATION$."},
        {"ESP_NUM_SPIES_DELAYED", "Their priority is $PRIO$."},
        {"ESP_ESTIMATE_RES", "Our spies estimate $ITEM$ at $NUM$."},
        {"ESP_ESTIMATE_RES_DELAY", "The more spies we have there, the closer the estimate."},
        {"ESP_NATIONAL_UNITY", "National unity"},
        {"ESP_FIGURE_ENERGY", "Energy"},
        {"ESP_FIGURE_METAL", "Metal"},
        {"ESP_FIGURE_RAREMAT", "Rare materials"},
        {"ESP_FIGURE_OIL", "Crude oil"},
        {"ESP_FIGURE_FUEL", "Fuel"},
        {"ESP_FIGURE_SUPPLIES", "Supplies"},
        {"ESP_FIGURE_MONEY", "Money"},
        {"ESP_FIGURE_IC", "Industry"},
        {"ESP_FIGURE_DISSENT", "Dissent"},
        {"ESP_FIGURE_INFLUENCE", "Influence"},
        {"ESP_FIGURE_MANPOWER", "Manpower"},
        {"ESP_FIGURE_LEADERSHIP", "Leadership"},
        {"ESP_FIGURE_SPIES", "Spies"},
        {"ESP_RESEARCH_NOW", "Researching"},
        {"ESP_TOP_TECH", "Strongest"},
        {"ESP_WEAK_TECH", "Weakest"},
        {"SPY_PRODUCTION_LABEL", "Production found by our spies"},
        {"QUALIFIES_FOR_CABINET", "$COUNT$ of its ministers qualify for the cabinet."},
        {"SPYMISSION_COUNTER_ESPIONAGE_DESC", "Hunt the foreign spies in the country."},
        {"SPYMISSION_MILITARY_DESC", "Learn where the country's units stand."},
        {"SPYMISSION_TECH_DESC", "Steal the country's research."},
        {"SPYMISSION_BOOST_RULING_PARTY_DESC", "Raise the ruling party's popularity."},
        {"SPYMISSION_BOOST_OUR_PARTY_DESC", "Raise the popularity of our own party."},
        {"SPYMISSION_LOWER_NATIONAL_UNITY_DESC", "Wear down the country's national unity."},
        {"SPYMISSION_INCREASE_THREAT_DESC", "Make the country look more threatening to the world."},
        {"SPYMISSION_RAISE_NATIONAL_UNITY_DESC", "Strengthen our national unity."},
        {"SPYMISSION_COVERT_OPS_DESC", "Prepare sabotage and coups."},
        {"SPYMISSION_NONE_DESC", "No mission."},
    };
    // Matched to the faction tags by position, so the order here must follow that of
    // GetFactionTags. A faction beyond the third has no name in this list and shows its tag
    // instead.
    const char* factionNames[] = {"Allies", "Axis", "Comintern"};
    std::size_t index = 0;
    for (const std::string& faction : GetFactionTags())
    {
        rows.push_back({faction, index < std::size(factionNames) ? factionNames[index] : faction});
        ++index;
    }
    return rows;
}

// Turns both texts into bytes and adds a picture for each sprite of GetSprites, including one sort
// button per faction. The pictures of shared sprites, such as the counters, are not written here.
std::vector<SGeneratedFile> BuildEspionageFiles()
{
    using namespace espionage_gui;
    const std::string gui = BuildEspionageGui();
    const std::string gfx = BuildEspionageGfx();
    std::vector<SGeneratedFile> files = {
        {ESPIONAGE_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {ESPIONAGE_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    for (const SGuiSprite& sprite : GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
