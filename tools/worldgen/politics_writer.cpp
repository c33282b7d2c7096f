// The politics screen, laid out for a 1024 x 768 screen below the top bar:
// the government and the parties along the top left, the cabinet below
// them, the laws and the occupation policies on the right with the command
// buttons beneath; the choosers and the country lists open over the right
// half.

#include "worldgen/politics_writer.h"

#include "worldgen/country_screen_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/political_writer.h"

#include <string>
#include <utility>

namespace politics_gui
{
using namespace gui_block;

// Generates the politics screen as data: a gui script, a sprite script, the pictures the sprites
// show and the English texts. BuildPoliticsFiles drives it, turning the results of
// BuildPoliticsGui and BuildPoliticsGfx into files and adding a picture for each entry of
// GetSprites. ScreenWindow puts the fixed parts together from small builders, while the list rows
// are written as types of their own beside it. Gui and gfx meet only through sprite names, so both
// take them from the constants below. The texts are fetched separately through
// GetPoliticsTextRows.
constexpr const char* BUTTON_SPRITE = "GFX_politics_button";
// The replace button under a minister's photo.
constexpr const char* SMALL_BUTTON_SPRITE = "GFX_politics_small_button";
// Fits the 64 pixel portrait: the button stands at x = 2 and ends at 62.
constexpr int SMALL_BUTTON_WIDTH = 60;
constexpr const char* INDICATOR_SPRITE = "GFX_politics_indicator";
constexpr const char* SWATCH_SPRITE = "GFX_politics_swatch";
constexpr const char* PIE_SPRITE = "GFX_politics_pie";
// The bar and the pie are not in GetSprites, because their entries have another form than a plain
// sprite; BuildPoliticsGfx writes them by hand.
constexpr const char* ORG_BAR_SPRITE = "GFX_politics_org_bar";
constexpr const char* WARFARE_SPRITE = "GFX_politics_warfare";
constexpr const char* FACTION_SPRITE = "GFX_politics_faction";
// Used by the minister rows but not defined by BuildPoliticsGfx, so renaming it here alone would
// leave the photo pointing at an unknown sprite.
constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";

constexpr int BUTTON_WIDTH = 90;
constexpr int BUTTON_HEIGHT = 18;
// The law and policy lists count their height in rows of this size plus one pixel, so a change
// here moves the bottom edges of both lists.
constexpr int ROW_HEIGHT = 22;
// A minister's portrait, as the generated pictures draw it.
constexpr int PORTRAIT_WIDTH = 64;
constexpr int PORTRAIT_HEIGHT = 80;
// 84 pixels: the portrait starts at y = 2 and ends at 82, which leaves two pixels above and below
// it.
constexpr int MINISTER_ROW_HEIGHT = PORTRAIT_HEIGHT + 4;
// Where a minister row's texts start, right of the portrait (the ideology's
// swatch stands in its corner).
constexpr int TEXT_X = PORTRAIT_WIDTH + 4;
constexpr int LEFT_X = 16;
// The cabinet's two columns take the left half and a little more.
constexpr int LEFT_WIDTH = 500;
// The left half ends at 16 + 500 = 516, so 12 pixels part the halves; the right one ends at 528 +
// 480 = 1008, the same 16 pixel margin as on the left.
constexpr int RIGHT_X = 528;
constexpr int RIGHT_WIDTH = 480;
constexpr int PIE_SIZE = 96;
constexpr int ORG_BAR_WIDTH = 14;
constexpr int ORG_BAR_HEIGHT = 60;
// From y = 56 a chooser reaches down to 476.
constexpr int CHOOSER_HEIGHT = 420;

// The one table behind both the sprite script and the picture files. An entry with a name gets
// both; an entry without a name gets only its picture, since the organisation bar names these two
// textures directly.
std::vector<SGuiSprite> GetSprites()
{
    // The faction sprite takes its frame count from the ideology data, so a faction added there
    // gets its frame without an edit here.
    return {
        {BUTTON_SPRITE, "politics_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {SMALL_BUTTON_SPRITE, "politics_small_button.tga", 4, SMALL_BUTTON_WIDTH, 16, 0xFF34506E},
        {INDICATOR_SPRITE, "politics_indicator.tga", 1, 12, 12, 0xFFD0B040},
        {SWATCH_SPRITE, "politics_swatch.tga", 1, 12, 12, 0xFFFFFFFF},
        {WARFARE_SPRITE, "politics_warfare.tga", 1, 16, 16, 0xFF805040},
        {FACTION_SPRITE, "politics_faction.tga", GetFactionIconCount(), 24, 24, 0xFF604030},
        {"", "politics_org_done.tga", 1, 8, 8, 0xFFFFFFFF},
        {"", "politics_org_rest.tga", 1, 8, 8, 0xFF202428},
    };
}

// The label is the button's own: it shows and hides with it (mobilise and
// demobilise share a place).
CGuiBlock TextButton(const std::string& name, int x, int y, const std::string& key)
{
    return Button(name, BUTTON_SPRITE, x, y, key);
}

// The ruling ideology's swatch stands at the left edge and its name 18 pixels further on, clear of
// the 12 pixel icon. The pie runs from x = 316 to 412 and its legend from 420 to 492, both 96
// pixels high.
void AddHeader(CGuiBlock& window)
{
    window.Add(Text("government_type", LEFT_X, 56, 300, 18, "GUI_DEFAULT_TEXT", LABEL_FONT));
    window.Add(TextBox("government_desc", LEFT_X, 78, 300, 34, "GUI_DEFAULT_TEXT"));
    window.Add(Icon("ruling_ideology_icon", SWATCH_SPRITE, LEFT_X, 118));
    window.Add(Text("ruling_ideology", LEFT_X + 18, 116, 200, 16, "GUI_DEFAULT_TEXT"));
    window.Add(Icon("faction_symbol_icon", FACTION_SPRITE, LEFT_X + 330, 56));
    window.Add(Icon("political_popularity_chart", PIE_SPRITE, LEFT_X + 300, 90));
    window.Add(List("political_legend", LEFT_X + 404, 90, 72, 96, nullptr));
}

// Builds one bar per ideology, so the window grows with the ideology data. The bar names are
// derived from the ideology keys; renaming a key renames its bar.
CGuiBlock OrganisationChart()
{
    const std::vector<std::string>& ideologies = GetPoliticalChoices().m_Ideologies;
    // Each bar takes 14 + 4 pixels and the window 8 more: ten ideologies give 188. The tallies
    // start 200 pixels to the right of this window, so an eleventh (206) would run into them.
    CGuiBlock window = Window("org_chart", LEFT_X, 140, static_cast<int>(ideologies.size()) * (ORG_BAR_WIDTH + 4) + 8,
                              ORG_BAR_HEIGHT + 8, nullptr, false);
    int x = 4;
    for (const std::string& ideology : ideologies)
    {
        window.Add(Icon(ideology + "_org", ORG_BAR_SPRITE, x, 4));
        x += ORG_BAR_WIDTH + 4;
    }
    return window;
}

// Each tally is three elements sharing a prefix, for example "convoys_icon", "convoys_title" and
// "convoys_val". The rows stand at y = 2, 24 and 46, so the last ends at 62 within the 70 pixel
// window; a fourth would need a taller one.
CGuiBlock StrategicWarfare()
{
    CGuiBlock window = Window("strat_warfare", LEFT_X + 200, 140, 260, 70, nullptr, false);
    const std::pair<const char*, const char*> tallies[] = {{"convoys", "POL_SW_CONVOYS"},
                                                           {"allies", "POL_SW_ALLIES"},
                                                           {"bombs", "POL_SW_BOMBS"}};
    int y = 2;
    for (const auto& [name, key] : tallies)
    {
        window.Add(Icon(std::string(name) + "_icon", WARFARE_SPRITE, 2, y));
        window.Add(Text(std::string(name) + "_title", 22, y, 140, 16, key));
        window.Add(TextBox(std::string(name) + "_val", 170, y, 80, 16, "GUI_DEFAULT_TEXT", SMALL_FONT, "right"));
        y += 22;
    }
    return window;
}

// Every height here is rows times (row height + 1) plus 8. For the cabinet that is 5 * 85 + 8 =
// 433, ending at y = 677 on the 768 pixel screen.
void AddLists(CGuiBlock& window)
{
    window.Add(Text("cabinet_title", LEFT_X, 222, 200, 16, "POL_CABINET", LABEL_FONT));
    window.Add(List("minister_list1", LEFT_X, 244, LEFT_WIDTH / 2 - 4, 5 * (MINISTER_ROW_HEIGHT + 1) + 8));
    window.Add(List("minister_list2", LEFT_X + LEFT_WIDTH / 2, 244, LEFT_WIDTH / 2, 5 * (MINISTER_ROW_HEIGHT + 1) + 8));
    window.Add(Text("laws_title", RIGHT_X, 56, 200, 16, "POL_LAWS", LABEL_FONT));
    // Eight rows make 192 pixels and end at y = 270, just above the policies title at 276. A ninth
    // row would cover it, so the title and the list below would have to move too.
    window.Add(List("laws_listbox", RIGHT_X, 78, RIGHT_WIDTH, 8 * (ROW_HEIGHT + 1) + 8));
    window.Add(Text("policies_title", RIGHT_X, 276, 300, 16, "POL_POLICIES", LABEL_FONT));
    // Six rows make 146 pixels and end at y = 444, above the command buttons at 460.
    window.Add(List("policies_listbox", RIGHT_X, 298, RIGHT_WIDTH, 6 * (ROW_HEIGHT + 1) + 8));
}

// The buttons stand 96 pixels apart, at x = 528, 624, 720 and 816.
void AddButtons(CGuiBlock& window)
{
    const int y = 460;
    window.Add(TextButton("create_puppet", RIGHT_X, y, "POL_CREATE_PUPPET"));
    window.Add(TextButton("liberate_country", RIGHT_X + BUTTON_WIDTH + 6, y, "POL_LIBERATE"));
    window.Add(TextButton("mobilize", RIGHT_X + 2 * (BUTTON_WIDTH + 6), y, "POL_MOBILIZE"));
    // Has the same position as "mobilize" on purpose: only one of the two is meant to show at a
    // time.
    window.Add(TextButton("demobilize", RIGHT_X + 2 * (BUTTON_WIDTH + 6), y, "POL_DEMOBILIZE"));
    window.Add(TextButton("revolt", RIGHT_X + 3 * (BUTTON_WIDTH + 6), y, "POL_REVOLT"));
}

// A chooser over the right half: its title, its list and the way back.
CGuiBlock Chooser(const std::string& name, const char* title, const char* list, const char* back)
{
    // Positions inside the chooser count from its own corner, unlike the screen positions used for
    // the window itself.
    CGuiBlock window = Window(name, RIGHT_X, 56, RIGHT_WIDTH, CHOOSER_HEIGHT);
    // The puppet and liberation choosers pass null and get no title; their list still starts at y
    // = 32, so all the choosers share one layout.
    if (title != nullptr)
        window.Add(Text(title, 8, 8, RIGHT_WIDTH - 16, 18, "GUI_DEFAULT_TEXT", LABEL_FONT));
    // The list is 356 pixels high and ends at y = 388, four pixels above the button at 392.
    window.Add(List(list, 8, 32, RIGHT_WIDTH - 16, CHOOSER_HEIGHT - 64));
    // The button's name also picks its label. It is wrapped in a std::string because comparing two
    // char pointers would compare addresses, not letters. Any name other than "cancel" reads as
    // "back".
    window.Add(TextButton(back, RIGHT_WIDTH - BUTTON_WIDTH - 8, CHOOSER_HEIGHT - BUTTON_HEIGHT - 8,
                          std::string(back) == "cancel" ? "POL_CANCEL" : "POL_BACK"));
    return window;
}

// Starts from the frame shared by the country screens and adds this screen's parts to it. The
// choosers come last, after the lists and buttons they open over.
CGuiBlock ScreenWindow()
{
    CGuiBlock window = BuildCountryScreenWindow("politics");
    AddHeader(window);
    window.Add(OrganisationChart());
    window.Add(StrategicWarfare());
    AddLists(window);
    AddButtons(window);
    // The law and policy choosers both call their title "category", and the last two choosers both
    // call their list "select_list"; the names differ only by the window around them.
    window.Add(Chooser("minister_select_win", "minister_position", "minister_list_select_new", "cancel"));
    window.Add(Chooser("law_selection_window", "category", "law_list", "cancel"));
    window.Add(Chooser("policy_selection_window", "category", "policy_list", "cancel"));
    window.Add(Chooser("puppet_select", nullptr, "select_list", "back_button"));
    window.Add(Chooser("liberate_select", nullptr, "select_list", "back_button"));
    return window;
}

// Serves two lists of different width: the cabinet's (226 pixels) and the chooser's (440). Only
// the texts stretch, to 154 and 368 pixels; the portrait, swatch and button keep their places.
CGuiBlock MinisterRow(const std::string& name, int width)
{
    CGuiBlock row = Row(name, width, MINISTER_ROW_HEIGHT);
    row.Add(Icon("photo", PORTRAIT_SPRITE, 0, 2));
    // x = 50 keeps the 12 pixel swatch inside the portrait's top right corner.
    row.Add(Icon("legend_color", SWATCH_SPRITE, PORTRAIT_WIDTH - 14, 4));
    // Beside the portrait: the position, the name, the personality and up to
    // four lines of its effects; the replace button stands over the
    // portrait's foot.
    const int textWidth = width - TEXT_X - 4;
    row.Add(Text("title", TEXT_X, 2, textWidth, 14, "GUI_DEFAULT_TEXT"));
    row.Add(Text("name", TEXT_X, 15, textWidth, 14, "GUI_DEFAULT_TEXT"));
    row.Add(TextBox("personality", TEXT_X, 28, textWidth, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
    // Takes all the height left below y = 41, which is 43 pixels, so a taller row gives more room
    // to the effects.
    row.Add(Text("ability", TEXT_X, 41, textWidth, MINISTER_ROW_HEIGHT - 41, "GUI_DEFAULT_TEXT", SMALL_FONT));
    // At y = 66 and 16 pixels high, the button ends at 82, level with the portrait's lower edge.
    row.Add(Button("replace_minister", SMALL_BUTTON_SPRITE, 2, PORTRAIT_HEIGHT - 14, "REPLACE_MINISTER_B"));
    return row;
}

// The row is 456 pixels wide, 24 less than its list. The middle text fills what the category and
// the button leave: it runs from 180 to 360, and the button follows at 364.
CGuiBlock CurrentLawRow()
{
    CGuiBlock row = Row("current_law_entry", RIGHT_WIDTH - 24, ROW_HEIGHT);
    row.Add(Text("category", 4, 4, 170, 14, "GUI_DEFAULT_TEXT"));
    row.Add(TextBox("which", 180, 4, RIGHT_WIDTH - 24 - BUTTON_WIDTH - 6 - 180, 14, "GUI_DEFAULT_TEXT"));
    row.Add(TextButton("select_button", RIGHT_WIDTH - 24 - BUTTON_WIDTH - 2, 2, "POL_CHANGE"));
    return row;
}

// A law or a policy to choose: which is in force, the name, its effects.
CGuiBlock ChoiceRow(const std::string& name, const char* button)
{
    const int width = RIGHT_WIDTH - 40;
    CGuiBlock row = Row(name, width, 2 * ROW_HEIGHT);
    // Both indicators share one place in front of the name, so the row has a single mark whose
    // sprite tells the state.
    row.Add(Icon("current_indicator", INDICATOR_SPRITE, 4, 5));
    row.Add(Icon("possible_indicator", SWATCH_SPRITE, 4, 5));
    row.Add(Text("name", 22, 4, width - BUTTON_WIDTH - 30, 14, "GUI_DEFAULT_TEXT"));
    row.Add(Text("effect", 22, 22, width - BUTTON_WIDTH - 30, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
    row.Add(TextButton("select_button", width - BUTTON_WIDTH - 2, 4, button));
    return row;
}

// Laid out like the law row, with a shield in front; the policy text starts at 184 instead of 180
// and is 176 pixels wide, so it also ends at 360.
CGuiBlock CurrentPolicyRow()
{
    CGuiBlock row = Row("current_policy_entry", RIGHT_WIDTH - 24, ROW_HEIGHT);
    row.Add(Icon("country_icon", MASKED_SHIELD_SPRITE, 2, 1));
    row.Add(Text("country", 30, 4, 150, 14, "GUI_DEFAULT_TEXT"));
    row.Add(TextBox("which", 184, 4, RIGHT_WIDTH - 24 - BUTTON_WIDTH - 6 - 184, 14, "GUI_DEFAULT_TEXT"));
    row.Add(TextButton("select_button", RIGHT_WIDTH - 24 - BUTTON_WIDTH - 2, 2, "POL_CHANGE"));
    return row;
}

// Here "button" names the shield icon, not a separate button or a text key. The two lists use
// different names for it, which is why it is a parameter.
CGuiBlock CountryRow(const std::string& name, const char* button, bool provinces)
{
    CGuiBlock row = Row(name, RIGHT_WIDTH - 40, ROW_HEIGHT);
    row.Add(Icon(button, MASKED_SHIELD_SPRITE, 2, 1));
    row.Add(Text("name", 30, 4, 150, 14, "GUI_DEFAULT_TEXT"));
    if (provinces)
        row.Add(Text("provinces", 184, 4, RIGHT_WIDTH - 230, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
    return row;
}

// As wide as the legend list itself, 72 pixels, which leaves 56 for the title after the swatch.
CGuiBlock LegendRow()
{
    CGuiBlock row = Row("political_legend_item", 72, 16);
    row.Add(Icon("legend_color", SWATCH_SPRITE, 0, 2));
    row.Add(Text("title", 16, 1, 56, 14, "GUI_DEFAULT_TEXT", SMALL_FONT));
    return row;
}
} // namespace politics_gui

// Writes the screen and its background first, then one type for each kind of row. The row widths
// passed here are their list's width less 24: 250 - 24 for the cabinet and 464 - 24 for the
// choosers.
std::string BuildPoliticsGui()
{
    using namespace politics_gui;
    return WriteGuiTypes({ScreenWindow(), BuildCountryScreenBackground("politics"),
                          MinisterRow("minister_entry", LEFT_WIDTH / 2 - 24),
                          MinisterRow("minister_select_entry", RIGHT_WIDTH - 40), CurrentLawRow(),
                          ChoiceRow("possible_law_entry", "POL_TAKE_LAW"), CurrentPolicyRow(),
                          ChoiceRow("possible_Policy_entry", "POL_TAKE_POLICY"),
                          CountryRow("puppet_entry", "vassal_selection_button", true),
                          CountryRow("liberate_entry", "selection_button", false), LegendRow()});
}

// Walks the sprite table for the plain entries, then appends the pie and the bar. The braces are
// plain text here, so each entry must close its own and the last line closes the whole list.
std::string BuildPoliticsGfx()
{
    using namespace politics_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetSprites())
    {
        // These are the bar's two textures; without the skip they would become sprites with an
        // empty name.
        if (sprite.m_Name.empty())
            continue;
        // Written by hand because this entry also names an effect file. The picture path is
        // spelled out again, so it has to stay equal to the one in GetSprites.
        if (sprite.m_Name == SWATCH_SPRITE)
        {
            // The swatch takes its colour through the button effect's colour.
            text += std::string("\tspriteType = {\n\t\tname = \"") + SWATCH_SPRITE +
                    "\"\n\t\ttextureFile = \"gfx/interface/politics_swatch.tga\"\n\t\tnoOfFrames = 1\n\t\teffectFile = \"" +
                    BUTTON_EFFECT_PATH + "\"\n\t}\n";
            continue;
        }
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    }
    // The pie has a name and a size but no texture, so no picture goes with it.
    text += std::string("\tPieChartType = {\n\t\tname = \"") + PIE_SPRITE + "\"\n\t\tsize = " +
            std::to_string(PIE_SIZE) + "\n\t}\n";
    // Both texture paths must match the nameless entries of GetSprites, from which
    // BuildPoliticsFiles makes the pictures.
    text += std::string("\tprogressbartype = {\n\t\tname = \"") + ORG_BAR_SPRITE +
            "\"\n\t\ttextureFile1 = \"gfx/interface/politics_org_done.tga\"\n\t\ttextureFile2 = "
            "\"gfx/interface/politics_org_rest.tga\"\n\t\tsize = { x = " +
            std::to_string(ORG_BAR_WIDTH) + " y = " + std::to_string(ORG_BAR_HEIGHT) +
            " }\n\t\tcolor = { 200 200 200 }\n\t\tcolortwo = { 40 40 48 }\n\t\teffectFile = "
            "\"gfx/FX/progressbar.fx\"\n\t}\n";
    return text + "}\n";
}

// Holds the labels the layouts above name by key, along with messages that no layout names. Words
// between dollar signs are places for values, so a changed text must keep them as spelled.
std::vector<SLocalisationRow> GetPoliticsTextRows()
{
    return {
        {"POL_CABINET", "Cabinet"},
        {"POL_LAWS", "Laws"},
        {"POL_POLICIES", "Occupation policies"},
        {"POL_CHANGE", "Change"},
        {"POL_TAKE_LAW", "Enact"},
        {"POL_TAKE_POLICY", "Apply"},
        {"POL_CANCEL", "Cancel"},
        {"POL_BACK", "Back"},
        {"POL_CREATE_PUPPET", "Puppet"},
        {"POL_LIBERATE", "Liberate"},
        {"POL_MOBILIZE", "Mobilise"},
        {"POL_DEMOBILIZE", "Demobilise"},
        {"POL_REVOLT", "Revolt"},
        {"POL_SW_CONVOYS", "Convoy war"},
        {"POL_SW_ALLIES", "Allied war"},
        {"POL_SW_BOMBS", "Bombing war"},
        {"POL_SW_CON_IRO", "The war on convoys"},
        {"POL_SW_CON_DRO", "What convoys sunk and lost did to the nation's will."},
        {"POL_SW_ALL_IRO", "The allies' war"},
        {"POL_SW_ALL_DRO", "What the allies' victories and defeats did to the nation's will."},
        {"POL_SW_BOM_IRO", "The bombing war"},
        {"POL_SW_BOM_DRO", "What bombing done and suffered did to the nation's will."},
        {"POL_LIB_COUNTRY_YES", "Restore a government in exile to its homeland."},
        {"POL_LIB_C_NO_FACTION", "Only a member of a faction can liberate a country."},
        {"POL_LIB_C_WE_EXILE", "We are in exile ourselves."},
        {"POL_LIB_C_POSSIBLE", "Exiles whose capitals must be freed first:"},
        {"POL_LIB_C_NO_EXILES", "There is no government in exile to restore."},
        {"POL_PUPPET_YES", "Release an occupied nation as our puppet."},
        {"POL_PUPPET_NO", "No nation can be released as our puppet."},
        {"POL_MOBILIZE_IRO", "Mobilise the reserves"},
        {"POL_MOBILIZE_WAR_IRO", "A nation at war cannot change its mobilisation."},
        {"POL_MOBILIZE_DRO_V2", "The reserves reach full strength over $DAYS$ days. "},
        {"POL_MOBILIZE_DRO_V3", "They need $MP$ manpower."},
        {"POL_DEMOBILIZE_IRO", "Send the reserves home"},
        {"POL_DEMOBILIZE_WAR_IRO", "A nation at war cannot send its reserves home."},
        {"POL_DEMOBILIZE_DRO", "The reserves return to their reduced strength."},
        {"POL_CURRENT_LAW", "This law is in force."},
        {"CANNOT_AFFORD", "We cannot afford the change."},
        {"CONFIRM_CHANGE_LAW_TITLE", "Change the law"},
        {"CONFIRM_CHANGE_LAW_DESC", "Enact $LAW$?"},
        {"VASSALPROV", "Provinces:"},
        {"VASSALPROVNUM", "$NUMBER$ provinces"},
        {"REPLACE_MINISTER_B", "Replace"},
        {"NO_REPLACE_MINISTER", "This post cannot be changed."},
        {"QUALIFIES_FOR_CABINET", "Seats in the cabinet: $COUNT$"},
        {"PO_NO_CHANGE", "No change."},
        {"SELECT", "Select"},
    };
}

// Returns the two scripts first, then the pictures in the order of GetSprites.
std::vector<SGeneratedFile> BuildPoliticsFiles()
{
    using namespace politics_gui;
    // Kept in named variables because each vector below is filled from a begin and end pair, and
    // both must come from the same string.
    const std::string gui = BuildPoliticsGui();
    const std::string gfx = BuildPoliticsGfx();
    std::vector<SGeneratedFile> files = {
        {POLITICS_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {POLITICS_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    // Nameless entries are not skipped here, unlike in BuildPoliticsGfx: the organisation bar
    // needs their pictures.
    for (const SGuiSprite& sprite : GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
