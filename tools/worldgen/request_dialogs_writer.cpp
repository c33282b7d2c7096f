// The diplomacy screen's request dialogs, their rows and texts.

#include "worldgen/request_dialogs_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

#include <tuple>
#include <utility>

namespace request_dialogs_gui
{
using namespace gui_block;

// Builds the request dialogs as a tree of GUI blocks and writes them out as a .gui text, together
// with the .gfx text, the sprite pictures and the localisation rows. Each dialog starts from one
// shared frame and adds its own widgets at fixed pixel positions, so a change of a height or an
// offset has to be checked against its neighbours. The sprite table feeds both the .gfx entries
// and the pictures, which keeps names, paths and frame counts in step. BuildRequestDialogFiles
// gathers the two texts and the pictures; the localisation rows are fetched separately.
constexpr const char* SMALL_BUTTON_SPRITE = "GFX_diplo_request_small_button";
constexpr const char* CHANCE_SPRITE = "GFX_diplo_popup_chance_bg";
constexpr const char* TAB_SPRITE = "GFX_diplo_request_tab";
constexpr const char* CHOICE_SPRITE = "GFX_diplo_request_choice";
constexpr const char* COUNTER_SIZE_SPRITE = "GFX_diplo_counter_size";
constexpr const char* COUNTER_SPRITE = "GFX_diplo_counter";
constexpr int WIDTH = 400;
constexpr int STANDARD_HEIGHT = 330;
constexpr int TRADE_HEIGHT = 420;
constexpr int LIST_DIALOG_HEIGHT = 420;
constexpr int SMALL_BUTTON = 20;
constexpr int CHOICE_WIDTH = 300;
// 336 pixels. The unit and design lists are 24 wider, 360, which leaves a margin of 20 on both
// sides of the 400 wide panel.
constexpr int ROW_WIDTH = WIDTH - 64;
constexpr int ROW_HEIGHT = 22;
// The three tabs start at 40, 150 and 260, so this width leaves gaps of 10 and ends the last tab
// at 360, as far from the right edge as the first is from the left.
constexpr int TAB_WIDTH = 100;

// Builds a new vector on every call. A sprite used by a widget here needs its entry in this list,
// or it gets neither a .gfx entry nor a picture from this writer.
std::vector<SGuiSprite> GetSprites()
{
    return {
        {SMALL_BUTTON_SPRITE, "diplo_request_small_button.tga", 4, SMALL_BUTTON, SMALL_BUTTON, 0xFF34506E},
        {CHANCE_SPRITE, "diplo_popup_chance_bg.tga", 1, WIDTH - 40, 22, 0xC0203040},
        {TAB_SPRITE, "diplo_request_tab.tga", 4, TAB_WIDTH, 24, 0xFF34506E},
        {CHOICE_SPRITE, "diplo_request_choice.tga", 4, CHOICE_WIDTH, ROW_HEIGHT, 0xFF404860},
        {COUNTER_SIZE_SPRITE, "diplo_counter_size.tga", EXPEDITION_COUNTER_SIZE_FRAMES, 12, 12, 0xFFD0D0D0},
        {COUNTER_SPRITE, "diplo_counter.tga", 1, 20, 14, 0xFF708050},
    };
}

// The frame every request dialog shares: its panel, title, shields and
// buttons at the foot of the given height, and the description below the title.
CGuiBlock DialogFrame(const char* name, int height, int descriptionHeight)
{
    CGuiBlock window("orvdialogtype", name);
    // Half the size to the left and up puts the panel's middle on the origin: a height of 330
    // gives -200, -165. The background value repeats the name of the button added next, so the two
    // have to be renamed together.
    window.At(-WIDTH / 2, -height / 2).Size(WIDTH, height).Quoted("background", "DialogBackground").Plain("moveable", "0");
    window.Add(CGuiBlock("guiButtonType", "DialogBackground").Quoted("spriteType", "GFX_dialog_panel"));
    // Starting at 60 and 280 wide, the title ends at 340 and stays clear of the right shield at
    // 364.
    window.Add(Text("Title", 60, 14, WIDTH - 120, 36, "GUI_DEFAULT_TEXT", LABEL_FONT, "centre"));
    window.Add(Text("Description", 20, 56, WIDTH - 40, descriptionHeight, "GUI_DEFAULT_TEXT", LABEL_FONT));
    // Both buttons hang from the foot: at 286 in the standard dialog and at 376 in the 420 high
    // ones. Whatever a dialog adds has to end above that.
    window.Add(Button("AgreeButton", "GFX_startup_button", 64, height - 44, "ACCEPT", LABEL_FONT));
    window.Add(Button("DeclineButton", "GFX_startup_button", 240, height - 44, "DECLINE", LABEL_FONT));
    window.Add(CGuiBlock("shieldtype", "LeftShield").Quoted("spriteType", "GFX_startup_flag").At(12, 12));
    window.Add(CGuiBlock("shieldtype", "RightShield").Quoted("spriteType", "GFX_startup_flag").At(WIDTH - 36, 12));
    return window;
}

// Takes the top of the bar. The text sits 3 lower and 4 further in on both sides, so its 16 pixels
// fit in the bar's 22; the next free line is y + 22.
void AddChance(CGuiBlock& window, int y)
{
    window.Add(Icon("diplo_popup_chance_bg", CHANCE_SPRITE, 20, y));
    window.Add(Text("chance_string", 24, y + 3, WIDTH - 48, 16, "GUI_DEFAULT_TEXT", SMALL_FONT, "centre")
                   .Plain("allwaystransparent", "yes"));
}

void AddDebtText(CGuiBlock& window, int y)
{
    window.Add(Text("debt_desc", 20, y, WIDTH - 40, 16, "TRADE_DEBT_DESC", SMALL_FONT));
}

CGuiBlock StandardDialog()
{
    CGuiBlock window = DialogFrame("DefaultDiplomacyDialog", STANDARD_HEIGHT, 180);
    // The bar covers 250 to 272, between the description's end at 236 and the buttons at 286.
    AddChance(window, STANDARD_HEIGHT - 80);
    return window;
}

// The goods rows: name, slider from 0 to 1 with its centre the start, the
// daily amount and the reset button.
struct SGoodsRow
{
    // Also the stem of the label's element name, as in "supplies_slider_label".
    const char* m_Slider;
    const char* m_Value;
    const char* m_Reset;
    // A localisation key, with its text in GetRequestDialogTextRows.
    const char* m_Label;
};
// All four names are spelled out because they don't follow from one another: "crude_slider" goes
// with "value_crude_oil". The order here is the order on screen.
constexpr SGoodsRow GOODS_ROWS[] = {
    {"supplies_slider", "value_supplies", "reset_supplies", "DIPTRADE_SUPPLIES"},
    {"fuel_slider", "value_fuel", "reset_fuel", "DIPTRADE_FUEL"},
    {"crude_slider", "value_crude_oil", "reset_crude_oil", "DIPTRADE_CRUDE_OIL"},
    {"metal_slider", "value_metal", "reset_metal", "DIPTRADE_METAL"},
    {"energy_slider", "value_energy", "reset_energy", "DIPTRADE_ENERGY"},
    {"rare_met_slider", "value_rare_met", "reset_rare_met", "DIPTRADE_RARE_MATERIALS"},
};

CGuiBlock TradeDialog()
{
    CGuiBlock window = DialogFrame("TradeDiplomacyDialog", TRADE_HEIGHT, 100);
    // The description ends at 156, so the rows start just below it.
    int y = 164;
    for (const SGoodsRow& row : GOODS_ROWS)
    {
        window.Add(Text(std::string(row.m_Slider) + "_label", 20, y + 2, 80, 14, row.m_Label));
        window.Add(Slider(row.m_Slider, 100, y, 160, "1.0", "0.001").Plain("startValue", "0.5"));
        window.Add(Text(row.m_Value, 266, y + 2, 90, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right"));
        window.Add(Button(row.m_Reset, SMALL_BUTTON_SPRITE, 360, y, ""));
        // Six steps of 24 take y from 164 to 308. The debt line then covers 310 to 326 and the
        // chance bar starts at 348. A seventh row would push the debt line to 334 to 350, into the
        // bar, unless the dialog grows.
        y += 24;
    }
    AddDebtText(window, y + 2);
    AddChance(window, TRADE_HEIGHT - 72);
    return window;
}

CGuiBlock ExpeditionDialog()
{
    CGuiBlock window = DialogFrame("ExpeditionDialog", LIST_DIALOG_HEIGHT, 70);
    window.Add(Button("ArmyButton", TAB_SPRITE, 40, 130, "EXPED_ARMY"));
    window.Add(Button("AirButton", TAB_SPRITE, 150, 130, "EXPED_AIR"));
    window.Add(Button("NavyButton", TAB_SPRITE, 260, 130, "EXPED_NAVY"));
    // Starts under the tabs, which end at 154, and ends at 340, 8 above the chance bar.
    window.Add(List("unitlist_list", 20, 160, ROW_WIDTH + 24, 180));
    AddChance(window, LIST_DIALOG_HEIGHT - 72);
    return window;
}

CGuiBlock LicenceDialog()
{
    CGuiBlock window = DialogFrame("LicenceDialog", LIST_DIALOG_HEIGHT, 60);
    window.Add(List("tech_list", 20, 120, ROW_WIDTH + 24, 130));
    window.Add(Text("money_slider_label", 20, 262, 80, 14, "BUYLICENCE_PRICE"));
    window.Add(Slider("money_slider", 100, 260, 200, "1.0", "0.001"));
    int x = 20;
    // Both tuples deduce to four character pointers, which lets them share one initializer list.
    // The names are written to the file as spelled here.
    for (auto [minus, value, plus, label] :
         {std::tuple{"paralell_minus", "paralell_value", "paralell_plus", "PW_PARALELL"},
          std::tuple{"serial_minus", "serial_value", "serial_plus", "PW_SERIAL"}})
    {
        window.Add(Text(std::string(value) + "_label", x, 290, 70, 14, label));
        window.Add(Button(minus, SMALL_BUTTON_SPRITE, x + 72, 286, ""));
        window.Add(Text(value, x + 96, 290, 30, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "centre"));
        window.Add(Button(plus, SMALL_BUTTON_SPRITE, x + 128, 286, ""));
        // The second group starts at 200. Its plus button ends at 348, inside the panel.
        x += 180;
    }
    // Covers 314 to 330, between the counters, whose buttons end at 306, and the chance bar at
    // 348.
    AddDebtText(window, 314);
    AddChance(window, LIST_DIALOG_HEIGHT - 72);
    return window;
}

// A choice the war-goal dialog asks for: a list and its cancel button.
CGuiBlock ChoiceWindow(const char* name, const char* list)
{
    // Takes the same rectangle as "wargoal_setup", so the three windows lie on top of one another
    // and are meant for display one at a time. The list ends at 180 to leave room for the cancel
    // button at 186.
    CGuiBlock choice = Window(name, 20, 110, WIDTH - 40, 220, nullptr, false);
    choice.Add(List(list, 0, 0, WIDTH - 64, 180));
    choice.Add(Button("cancel_select", "GFX_startup_button", 120, 186, "CANCEL", LABEL_FONT));
    return choice;
}

// Has no chance bar, so the stacked windows can reach down to 330, still above the buttons at 376.
CGuiBlock WarGoalDialog()
{
    CGuiBlock window = DialogFrame("DeclareWarDialog", LIST_DIALOG_HEIGHT, 50);
    CGuiBlock setup = Window("wargoal_setup", 20, 110, WIDTH - 40, 220, nullptr, false);
    setup.Add(List("wargoal_list", 0, 0, WIDTH - 64, 210));
    // Moved since setup isn't used again; add its children before this line.
    window.Add(std::move(setup));
    window.Add(ChoiceWindow("wargoal_state_select", "state_list"));
    window.Add(ChoiceWindow("wargoal_country_select", "country_list"));
    return window;
}

CGuiBlock ChoiceRow(const char* name, const char* button)
{
    // Two pixels taller than the button, which leaves a gap between stacked rows.
    CGuiBlock row = Row(name, CHOICE_WIDTH, ROW_HEIGHT + 2);
    row.Add(Button(button, CHOICE_SPRITE, 0, 0, "GUI_DEFAULT_TEXT"));
    return row;
}

// A unit of the expedition browser: the expand button, the box, the
// counter with its size mark, the name and where the unit stands.
CGuiBlock ExpeditionRow()
{
    // The columns run left to right without overlap: the button to 20, the box from 22, the
    // counter 44 to 64, the size mark 66 to 78, the name 82 to 212 and the place 214 to 324,
    // within the row's 336.
    CGuiBlock row = Row("expedition_entry", ROW_WIDTH, ROW_HEIGHT);
    row.Add(Button("expand", SMALL_BUTTON_SPRITE, 0, 1, ""));
    row.Add(CheckBox("select_frame", 22, 2));
    row.Add(Icon("counter_type", COUNTER_SPRITE, 44, 4));
    row.Add(Icon("counter_size", COUNTER_SIZE_SPRITE, 66, 5));
    row.Add(Text("name", 82, 4, 130, 14, "GUI_DEFAULT_TEXT").Plain("allwaystransparent", "yes"));
    row.Add(Text("location", 214, 4, 110, 14, "GUI_DEFAULT_TEXT").Plain("allwaystransparent", "yes"));
    return row;
}

CGuiBlock LicenceRow()
{
    CGuiBlock row = Row("prod_share_entry", ROW_WIDTH, ROW_HEIGHT);
    row.Add(CheckBox("select_frame", 0, 2));
    row.Add(Icon("counter_type", COUNTER_SPRITE, 24, 4));
    row.Add(Text("name", 50, 4, ROW_WIDTH - 60, 14, "GUI_DEFAULT_TEXT").Plain("allwaystransparent", "yes"));
    return row;
}
} // namespace request_dialogs_gui

std::string BuildRequestDialogsGui()
{
    using namespace request_dialogs_gui;
    return WriteGuiTypes({
        StandardDialog(),
        TradeDialog(),
        ExpeditionDialog(),
        LicenceDialog(),
        WarGoalDialog(),
        ExpeditionRow(),
        LicenceRow(),
        ChoiceRow("wargoal_state_item", "select_state"),
        ChoiceRow("wargoal_country_item", "select_country"),
        // One level of the army tree further right.
        CGuiBlock("positionType", "browser_offset").At(12, 0),
    });
}

std::string BuildRequestDialogsGfx()
{
    std::string text = "spriteTypes = {\n";
    // The returned vector is bound directly to the loop and lives until it ends, so the references
    // stay valid.
    for (const SGuiSprite& sprite : request_dialogs_gui::GetSprites())
        text += gui_block::SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

// Words between dollar signs are passed on unfilled. The three EXPEDNEWDESC texts begin with a
// space that is part of the text.
std::vector<SLocalisationRow> GetRequestDialogTextRows()
{
    return {
        {"DIPCHANCE_IMPOSSIBLE", "They will never accept."},
        {"DIPCHANCE_VUNLIKELY", "They are very unlikely to accept."},
        {"DIPCHANCE_UNLIKELY", "They are unlikely to accept."},
        {"DIPCHANCE_MAYBE", "They may accept."},
        {"DIPCHANCE_LIKELY", "They are likely to accept."},
        {"DIPCHANCE_VLIKELY", "They are very likely to accept."},
        {"TRADE_DAY", "$VAL$/day"},
        {"TR_CANT_CONVOY", "$ACTOR$ has no convoy route for this trade."},
        {"TRADE_DEBT_DESC", "We may pay with debt while at war."},
        {"DIPTRADE_SUPPLIES", "Supplies"},
        {"DIPTRADE_FUEL", "Fuel"},
        {"DIPTRADE_CRUDE_OIL", "Crude oil"},
        {"DIPTRADE_METAL", "Metal"},
        {"DIPTRADE_ENERGY", "Energy"},
        {"DIPTRADE_RARE_MATERIALS", "Rare materials"},
        {"EXPED_ARMY", "Army"},
        {"EXPED_AIR", "Air"},
        {"EXPED_NAVY", "Navy"},
        {"EXPEDNEWDESC_ARMY", " The army $UNIT$ with $NUM$ units, now in $PROV$."},
        {"EXPEDNEWDESC_NAVY", " The fleet $UNIT$ with $NUM$ units, now in $PROV$."},
        {"EXPEDNEWDESC_AIR", " The air wing $UNIT$ with $NUM$ units, now in $PROV$."},
        {"SENDEXPEDNEWDESC", "We lend $RECIPIENT$ a unit as an expeditionary force."},
        {"RETRIEVEEXPEDNEWDESC", "The unit goes back to $RECIPIENT$ on $DATE$."},
        {"BUYLICENCENEWDESC", "We build $RUNS$ runs of $NUM$ $TYPE$ and pay $PAY$."},
        {"BUYLICENCENONE", "Pick the design to build."},
        {"BUYLICENCE_MPCOST", "We lack the manpower: one unit needs $COST$."},
        {"BUYLICENCE_PRICE", "Price"},
        {"CANCEL", "Cancel"},
    };
}

std::vector<SGeneratedFile> BuildRequestDialogFiles()
{
    // Kept in a named string because begin and end have to come from the same object; two calls
    // would give iterators into different strings.
    const std::string gui = BuildRequestDialogsGui();
    const std::string gfx = BuildRequestDialogsGfx();
    std::vector<SGeneratedFile> files = {
        {REQUEST_DIALOGS_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {REQUEST_DIALOGS_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    // Uses the same path prefix as the .gfx entries; change both together.
    for (const SGuiSprite& sprite : request_dialogs_gui::GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
