// The single-unit panel stands at the lower right, over the map's corner,
// with its rows one above the other in its list: the status strip, the
// command buttons, then the brigade list with a row per brigade. Every row
// is as wide as the list; the pop-up lists lie beside the panel's list.

#include "worldgen/unit_panel_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/leader_panel_writer.h"
#include "worldgen/unit_writer.h"

#include <cstdint>
#include <utility>

namespace unit_panel_gui
{
using namespace gui_block;

// The text boxes in the rows below are built with this key, a placeholder that stays the same
// whatever the box is later to hold.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
// One strip serves as background in BrigadeRow and in UnitRow. RowSprites draws it ROW_WIDTH by
// BRIGADE_HEIGHT, so both kinds of row have to keep that height.
constexpr const char* ROW_SPRITE = "GFX_unitpanel_row";
constexpr const char* SELECT_SPRITE = "GFX_unitpanel_select";
// Same size and same base colour as SELECT_SPRITE, but with alpha 0x28 (40 of 255) where the other
// has 0xFF. BrigadeRow puts its button on top of the counter and would hide it with the opaque
// sprite.
constexpr const char* BRIGADE_SELECT_SPRITE = "GFX_unitpanel_brigade_select";
constexpr const char* COUNTER_SPRITE = "GFX_unitpanel_counter";
constexpr const char* COUNTER_SIZE_SPRITE = "GFX_unitpanel_counter_size";
constexpr const char* UPGRADE_SPRITE = "GFX_unitpanel_upgrade";
constexpr const char* PRIDE_SPRITE = "GFX_unitpanel_pride";
constexpr const char* WIDTH_SPRITE = "GFX_unitpanel_combat_width";
constexpr const char* EXPERIENCE_SPRITE = "GFX_unitpanel_experience";
// Also reused by ObjectivesRow as the strip under the aggression slider, so a change to this bar's
// size or colour shows there too.
constexpr const char* ORGANISATION_SPRITE = "GFX_unitpanel_org_bar";
constexpr const char* STRENGTH_SPRITE = "GFX_unitpanel_str_bar";
constexpr const char* RESERVE_SPRITE = "GFX_unitpanel_reserve";
// The button picture of both pop-up lists: UpgradeRow and StanceChoiceRow use it.
constexpr const char* TARGET_SPRITE = "GFX_unitpanel_target";
constexpr const char* LABEL_SPRITE = "GFX_unitpanel_brigade_label";
constexpr const char* SUPPLY_SPRITE = "GFX_unitpanel_supply";
constexpr const char* DISTANCE_SPRITE = "GFX_unitpanel_distance";
constexpr const char* STATUS_SPRITE = "GFX_unitpanel_status";
constexpr const char* LOCATION_SPRITE = "GFX_unitpanel_location";
constexpr const char* BUTTON_SPRITE = "GFX_unitpanel_button";
constexpr const char* THEATRE_SPRITE = "GFX_unitpanel_edit_theatre";
constexpr const char* OOB_SPRITE = "GFX_unitpanel_oob";
constexpr const char* WIDE_BUTTON_SPRITE = "GFX_unitpanel_wide_button";
constexpr const char* POWER_SPRITE = "GFX_unitpanel_power_bar";
// Drawn at the same size as POWER_SPRITE, because PowerRatioRow uses it for the enemy's bar
// opposite our own. CombatRow uses it again for the battle's progress.
constexpr const char* PROGRESS_SPRITE = "GFX_unitpanel_progress";
constexpr const char* AGGRESSION_SPRITE = "GFX_unitpanel_aggression";
// RowSprites has no entry for this name or for the track's, so AggressionSlider relies on the two
// being defined by another set of sprites. Renaming them here alone would break the slider's
// references.
constexpr const char* SLIDER_SPRITE = "GFX_scroll_slider";
constexpr const char* TRACK_SPRITE = "GFX_scroll_track";

// Changing the width moves more than the panel: ROW_WIDTH follows from it, and many rows place
// boxes at fixed x positions that were fitted to the present 266.
constexpr int PANEL_WIDTH = 300;
constexpr int PANEL_HEIGHT = 560;
constexpr int PADDING = 8;
// The padding on both sides and a further 18 on the right come off the panel: 300 - 2 * 8 - 18 =
// 266. The list starts at x 8 and ends at 274, so 26 stay free up to the panel's edge, 8 of them
// padding.
constexpr int ROW_WIDTH = PANEL_WIDTH - 2 * PADDING - 18;
// Leaves a strip above the list for the order of battle button, which is 20 high at y 6 and so
// ends at 26.
constexpr int LIST_Y = 32;
// What remains under the strip, less the padding at the bottom: 560 - 32 - 8 = 520.
constexpr int LIST_HEIGHT = PANEL_HEIGHT - LIST_Y - PADDING;
constexpr int POPUP_WIDTH = 160;
constexpr int POPUP_HEIGHT = 200;
// The height of a brigade row, of the ROW_SPRITE picture behind it, and the unit in which
// SUBUNITS_HEIGHT is counted: 20 + 4 * 40 = 180.
constexpr int BRIGADE_HEIGHT = 40;
// The side of the small square markers: counter size, pride star and reserve sign.
constexpr int SMALL = 12;
constexpr int BAR_WIDTH = 40;
constexpr int BAR_HEIGHT = 4;
constexpr int TARGET_HEIGHT = 20;
// Serves both as the height of the label picture and as the y at which the lists under a label
// begin, so label and list meet without a gap or an overlap.
constexpr int LABEL_HEIGHT = 20;
// Room for four brigade rows under the label.
constexpr int SUBUNITS_HEIGHT = LABEL_HEIGHT + 4 * BRIGADE_HEIGHT;
constexpr int STATUS_HEIGHT = 64;
constexpr int BUTTONS_HEIGHT = 84;
// The button columns in ButtonsWindow are typed in as 4, 68, 132 and 196, which is this width plus
// a gap of 4. A wider button needs those numbers changed as well.
constexpr int BUTTON_WIDTH = 60;
constexpr int BUTTON_HEIGHT = 20;
// Must stay equal to BRIGADE_HEIGHT, since UnitRow uses the same background picture. It also sets
// UNIT_LIST_HEIGHT: 20 + 3 * 40 = 140.
constexpr int UNIT_ROW_HEIGHT = 40;
// A BUTTON_HEIGHT of 20 with one pixel above and one below, which is why buttons in the one-line
// rows sit at y 1.
constexpr int LINE_ROW_HEIGHT = 22;
// Room for three unit rows under the label.
constexpr int UNIT_LIST_HEIGHT = LABEL_HEIGHT + 3 * UNIT_ROW_HEIGHT;
constexpr int OBJECTIVES_HEIGHT = 60;
constexpr int COMBAT_ROW_HEIGHT = 64;
constexpr int POWER_WIDTH = 100;
// The slider's own length. Its background picture is made 8 wider, which gives a margin of 4 at
// both ends.
constexpr int SLIDER_WIDTH = 120;

// Holds the sprites of the panel and its rows. The list feeds the sprite definitions and the
// picture files alike, so a sprite added here gets both from the one entry.
std::vector<SGuiSprite> RowSprites()
{
    // An entry gives the sprite's name, picture file, frame count, width, height and colour, the
    // colour with its alpha in the top byte. The picture names must differ from one another,
    // because they become the file paths under gfx/interface.
    return {
        {ROW_SPRITE, "unitpanel_row.tga", 1, ROW_WIDTH, BRIGADE_HEIGHT, 0xFF2A3440},
        {SELECT_SPRITE, "unitpanel_select.tga", 4, 48, 32, 0xFF34404C},
        {BRIGADE_SELECT_SPRITE, "unitpanel_brigade_select.tga", 4, 48, 32, 0x2834404C},
        {COUNTER_SPRITE, "unitpanel_counter.tga", 1, 48, 32, 0xFF5A6A4A},
        {COUNTER_SIZE_SPRITE, "unitpanel_counter_size.tga", 1, SMALL, SMALL, 0xFF8A8A60},
        {UPGRADE_SPRITE, "unitpanel_upgrade.tga", UNIT_PANEL_UPGRADE_FRAMES, 16, 16, 0xFF40A040},
        {PRIDE_SPRITE, "unitpanel_pride.tga", UNIT_PANEL_PRIDE_FRAMES, SMALL, SMALL, 0xFFC0A030},
        {WIDTH_SPRITE, "unitpanel_combat_width.tga", UNIT_PANEL_WIDTH_FRAMES, 20, 6, 0xFF806040},
        {EXPERIENCE_SPRITE, "unitpanel_experience.tga", UNIT_PANEL_EXPERIENCE_FRAMES, 20, 8, 0xFF505080},
        {ORGANISATION_SPRITE, "unitpanel_org_bar.tga", 1, BAR_WIDTH, BAR_HEIGHT, 0xFF40A0A0},
        {STRENGTH_SPRITE, "unitpanel_str_bar.tga", 1, BAR_WIDTH, BAR_HEIGHT, 0xFFA04040},
        {RESERVE_SPRITE, "unitpanel_reserve.tga", 1, SMALL, SMALL, 0xFF909090},
        {TARGET_SPRITE, "unitpanel_target.tga", 4, POPUP_WIDTH - 24, TARGET_HEIGHT, 0xFF34506E},
        {LABEL_SPRITE, "unitpanel_brigade_label.tga", 1, ROW_WIDTH, LABEL_HEIGHT, 0xFF3A4A5A},
        {SUPPLY_SPRITE, "unitpanel_supply.tga", UNIT_PANEL_SUPPLY_FRAMES, 4, 16, 0xFF306030},
        {DISTANCE_SPRITE, "unitpanel_distance.tga", UNIT_PANEL_DISTANCE_FRAMES, 16, 16, 0xFF6060A0},
        {STATUS_SPRITE, "unitpanel_status.tga", 1, 16, 16, 0xFF707050},
        {LOCATION_SPRITE, "unitpanel_location.tga", 4, 16, 16, 0xFF507070},
        {BUTTON_SPRITE, "unitpanel_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {THEATRE_SPRITE, "unitpanel_edit_theatre.tga", UNIT_PANEL_THEATRE_FRAMES, BUTTON_WIDTH, BUTTON_HEIGHT,
         0xFF6E5034},
        {OOB_SPRITE, "unitpanel_oob.tga", 4, 24, 20, 0xFF506E34},
        {WIDE_BUTTON_SPRITE, "unitpanel_wide_button.tga", 4, ROW_WIDTH - 8, BUTTON_HEIGHT, 0xFF34506E},
        {POWER_SPRITE, "unitpanel_power_bar.tga", 1, POWER_WIDTH, 8, 0xFF4080C0},
        {PROGRESS_SPRITE, "unitpanel_progress.tga", 1, POWER_WIDTH, 8, 0xFFC06040},
        {AGGRESSION_SPRITE, "unitpanel_aggression.tga", 1, SLIDER_WIDTH + 8, 22, 0xFF403A34},
        // The builders' model picture; its texture is the model's own.
        {"GFX_no_ship_selected", "no_ship_selected.tga", 1, UNIT_MODEL_PICTURE_WIDTH, UNIT_MODEL_PICTURE_HEIGHT,
         0xFF303A44},
    };
}

// The full set: the panel's own sprites, followed by those of the leader panel. BuildUnitPanelGfx
// and BuildUnitPanelFiles both walk this list, so every sprite defined in the gfx text also has
// its picture written.
std::vector<SGuiSprite> Sprites()
{
    std::vector<SGuiSprite> sprites = RowSprites();
    // The elements are moved out, which assumes that the getter hands over a fresh vector; a
    // shared one would be left with emptied strings for the next caller.
    for (SGuiSprite& sprite : GetLeaderPanelSprites())
        sprites.push_back(std::move(sprite));
    return sprites;
}

// The x of -POPUP_WIDTH puts the window directly left of the panel, its right edge on the panel's
// left edge. The caller picks y so that the two pop-ups do not cover each other.
CGuiBlock PopupList(const char* name, int y)
{
    CGuiBlock popup = Window(name, -POPUP_WIDTH, y, POPUP_WIDTH, POPUP_HEIGHT);
    // The list measures 134 by 192. Rows meant for it, those of UpgradeRow and StanceChoiceRow,
    // repeat the POPUP_WIDTH - 26 and have to change along with it.
    popup.Add(List("list", 4, 4, POPUP_WIDTH - 26, POPUP_HEIGHT - 8, nullptr));
    return popup;
}

// The frame that holds the list and the two pop-ups. The rows are not added here: they are
// separate types, which BuildUnitPanelGui writes beside this one.
CGuiBlock PanelWindow()
{
    // Offsets count from the lower right corner, so the size must be subtracted too: x = -304
    // leaves 4 free at the right, and y = -600 with a height of 560 leaves 40 free at the bottom.
    CGuiBlock panel =
        Window("single_unitpanel", -PANEL_WIDTH - 4, -PANEL_HEIGHT - 40, PANEL_WIDTH, PANEL_HEIGHT, "LOWER_RIGHT");
    // The sprite is 24 wide, so at x 268 it ends at 292 and keeps the panel's padding of 8 on the
    // right.
    panel.Add(Button("oob_button", OOB_SPRITE, PANEL_WIDTH - 32, 6, ""));
    panel.Add(List("list", PADDING, LIST_Y, ROW_WIDTH, LIST_HEIGHT));
    panel.Add(PopupList("select_upgrade_window", LIST_Y));
    // Starts 8 below the end of the first pop-up: that one covers y 32 to 232, this one 240 to
    // 440, still within the panel's height of 560.
    panel.Add(PopupList("sup_stance_change_window", LIST_Y + POPUP_HEIGHT + 8));
    return panel;
}

// The row for one brigade. The counter fills x 4 to 52 with its markers in the corners, the texts
// stand beside it, and the strips and bars run below them from y 26 on.
CGuiBlock BrigadeRow()
{
    CGuiBlock row = Row("subunit_entry", ROW_WIDTH, BRIGADE_HEIGHT);
    row.Add(Icon("subunit_bg", ROW_SPRITE, 0, 0));
    row.Add(Icon("counter_type", COUNTER_SPRITE, 4, 4));
    // The counter ends at x 52 and this marker is 12 wide, so at 40 it fills the upper right
    // corner. The pride star at y 24 takes the lower left one in the same way.
    row.Add(Icon("counter_size", COUNTER_SIZE_SPRITE, 40, 4));
    row.Add(Icon("unit_pride_star", PRIDE_SPRITE, 4, 24));
    // Over the counter, which shows through, so that a click on the counter
    // selects the brigade.
    row.Add(Button("select", BRIGADE_SELECT_SPRITE, 4, 4, ""));
    // "2. 4th Infantry Division" fits beside the counter.
    row.Add(TextBox("subunit_name", 52, 2, 146, 12, DEFAULT_TEXT));
    row.Add(TextBox("subunit_type", 52, 14, 146, 12, DEFAULT_TEXT));
    row.Add(TextBox("subunit_level", 200, 2, 30, 12, DEFAULT_TEXT));
    row.Add(TextBox("subunit_amount", 200, 14, 60, 12, DEFAULT_TEXT));
    row.Add(Icon("unit_cw_strip", WIDTH_SPRITE, 56, 28));
    row.Add(Icon("unit_experience", EXPERIENCE_SPRITE, 80, 27));
    // The two bars lie one above the other: y 28 to 32 and 34 to 38, which still fits the row's
    // 40.
    row.Add(Icon("org_bar", ORGANISATION_SPRITE, 104, 28));
    row.Add(Icon("str_bar", STRENGTH_SPRITE, 104, 34));
    row.Add(Icon("unitstatus_reserve", RESERVE_SPRITE, 150, 26));
    // At 16 by 16 the button is centred in the row's height, (40 - 16) / 2 = 12, and ends 4 short
    // of the row's right edge.
    row.Add(Button("upgrade_button", UPGRADE_SPRITE, ROW_WIDTH - 20, 12, ""));
    return row;
}

// A row of the upgrade pop-up, 2 higher than its button so that neighbouring buttons stay apart.
CGuiBlock UpgradeRow()
{
    CGuiBlock row = Row("select_upgrade_entry", POPUP_WIDTH - 26, TARGET_HEIGHT + 2);
    // Begins with the cancel text, which GetUnitPanelRowTextRows defines as "Cancel".
    row.Add(Button("target", TARGET_SPRITE, 0, 0, "UPGRADE_CANCEL"));
    return row;
}

// A label over a list of its own, in which the brigade rows stand.
CGuiBlock SubUnitsWindow()
{
    CGuiBlock row = Row("sup_subunits", ROW_WIDTH, SUBUNITS_HEIGHT);
    row.Add(Icon("bg_label_brigade", LABEL_SPRITE, 0, 0));
    row.Add(TextBox("header", 4, 4, 180, 12, DEFAULT_TEXT));
    row.Add(TextBox("positioning", 200, 4, 60, 12, DEFAULT_TEXT));
    // The height left is 180 - 20 = 160, exactly four brigade rows of 40.
    row.Add(List("list", 0, LABEL_HEIGHT, ROW_WIDTH, SUBUNITS_HEIGHT - LABEL_HEIGHT, nullptr));
    return row;
}

// Three lines within 64: attrition, location and speed at y 2, base and supply strips at y 16,
// state icons and weight from y 34.
CGuiBlock StatusWindow()
{
    CGuiBlock row = Row("sup_unit_status", ROW_WIDTH, STATUS_HEIGHT);
    row.Add(TextBox("unitattrition", 4, 2, 40, 12, DEFAULT_TEXT));
    row.Add(Button("unit_location_button", LOCATION_SPRITE, 48, 0, ""));
    row.Add(TextBox("unitlocation", 68, 2, 110, 12, DEFAULT_TEXT));
    row.Add(TextBox("unitbase", 4, 16, 200, 12, DEFAULT_TEXT));
    row.Add(Icon("unit_cw_strip", WIDTH_SPRITE, 210, 18));
    row.Add(TextBox("speed", 184, 2, 70, 12, DEFAULT_TEXT));
    // The supply and fuel strips share a sprite 4 wide. At x 240 and 248 they stand 4 apart.
    row.Add(Icon("supply_status", SUPPLY_SPRITE, 240, 16));
    row.Add(Icon("fuel_status", SUPPLY_SPRITE, 248, 16));
    const char* icons[] = {"unitstatus_distance", "unitstatus_moving", "unitstatus_combinedarms",
                           "unitstatus_nuke",     "unitstatus_dugin",  "unitstatus_delay"};
    // The six icons are 16 wide and step by 20, so they run from x 4 to 120 and stay clear of the
    // weight text at 200.
    int x = 4;
    for (const char* icon : icons)
    {
        // This compares pointers, not text. It works because icon is a copy of an element of the
        // same array, so the test holds for the first entry alone. The distance icon must
        // therefore remain first: it has frames of its own, while the others share a picture with
        // a single frame.
        row.Add(Icon(icon, icon == icons[0] ? DISTANCE_SPRITE : STATUS_SPRITE, x, 34));
        x += 20;
    }
    row.Add(TextBox("unit_weight", 200, 36, 50, 12, DEFAULT_TEXT));
    return row;
}

// Wraps Button with an optional key. A null key leaves the shortcut property out of the block
// altogether; an empty string would still write it.
CGuiBlock ShortcutButton(const char* name, const char* sprite, int x, int y, const char* key)
{
    CGuiBlock button = Button(name, sprite, x, y, "");
    if (key != nullptr)
        button.Quoted("shortcut", key);
    return button;
}

CGuiBlock ButtonsWindow()
{
    // Three lines in 84: buttons at y 4 and y 28, each 20 high, and the checkboxes at y 56.
    CGuiBlock row = Row("sup_buttons_window", ROW_WIDTH, BUTTONS_HEIGHT);
    struct SButton
    {
        const char* m_Name;
        const char* m_Shortcut;
    };
    // Attach and detach share a place, as the load and unload buttons do,
    // and the four headquarters buttons and the theatre editing another:
    // a row shows one of each.
    const SButton first[] = {{"attach_button", "a"}, {"detach_button", "d"}, {"disbandbutton", nullptr},
                             {"newunitbutton", "n"}};
    // Read by the same index as the array above, so the two arrays and the loop's bound of 4 must
    // change together. The repeated 4 is what lays attach and detach on one place.
    const int firstX[] = {4, 4, 68, 132};
    for (int i = 0; i < 4; ++i)
        row.Add(ShortcutButton(first[i].m_Name, BUTTON_SPRITE, firstX[i], 4, first[i].m_Shortcut));
    // These four and the theatre button after them all stand at x 196, the last column, which ends
    // at 256 within the row's 266. Showing more than one at a time would stack them.
    for (const char* name : {"create_corps", "create_army", "create_armygroup", "create_theatre"})
        row.Add(ShortcutButton(name, BUTTON_SPRITE, 196, 4, nullptr));
    row.Add(ShortcutButton("edit_theatre", THEATRE_SPRITE, 196, 4, nullptr));
    row.Add(ShortcutButton("load_button", BUTTON_SPRITE, 4, 28, "l"));
    row.Add(ShortcutButton("unload_button", BUTTON_SPRITE, 4, 28, "u"));
    row.Add(ShortcutButton("load_plane_button", BUTTON_SPRITE, 68, 28, nullptr));
    row.Add(ShortcutButton("unload_plane_button", BUTTON_SPRITE, 68, 28, nullptr));
    // The checkboxes step by 64 as the button columns do, so they line up under them at x 4, 68
    // and 132.
    int x = 4;
    for (const char* box : {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"})
    {
        row.Add(CheckBox(box, x, 56));
        x += 64;
    }
    return row;
}

// A row of another unit: its counter, name, order, objective, strength and
// bars; a child row also shows a pride star.
CGuiBlock UnitRow(const char* name, bool child)
{
    CGuiBlock row = Row(name, ROW_WIDTH, UNIT_ROW_HEIGHT);
    row.Add(Icon("unit_bg", ROW_SPRITE, 0, 0));
    // The select button goes in before the counter here, the reverse of BrigadeRow. Its sprite is
    // opaque and of the counter's size, so added afterwards it would cover the counter.
    row.Add(Button("select", SELECT_SPRITE, 4, 4, ""));
    row.Add(Icon("counter_type", COUNTER_SPRITE, 4, 4));
    row.Add(Icon("counter_size", COUNTER_SIZE_SPRITE, 40, 4));
    if (child)
        row.Add(Icon("unit_pride_star", PRIDE_SPRITE, 4, 24));
    row.Add(TextBox("name", 56, 2, 200, 12, DEFAULT_TEXT));
    row.Add(TextBox("order", 56, 14, 140, 12, DEFAULT_TEXT));
    row.Add(TextBox("objective", 56, 26, 100, 12, DEFAULT_TEXT));
    if (child)
        row.Add(TextBox("str", 200, 14, 60, 12, DEFAULT_TEXT));
    // The bars take the right-hand column under the strength text, x 200 to 240, clear of the
    // objective, which ends at 156.
    row.Add(Icon("org_bar", ORGANISATION_SPRITE, 200, 28));
    row.Add(Icon("str_bar", STRENGTH_SPRITE, 200, 34));
    return row;
}

CGuiBlock ParentRow()
{
    CGuiBlock row = Row("sup_parent_unit_entry", ROW_WIDTH, LINE_ROW_HEIGHT);
    // The wide button is ROW_WIDTH - 8 across, so x 4 leaves equal margins on both sides.
    row.Add(Button("unit", WIDE_BUTTON_SPRITE, 4, 1, DEFAULT_TEXT));
    return row;
}

// Compares two strengths with one bar at each end of the line: ours covers x 4 to 104, the enemy's
// 162 to 262.
CGuiBlock PowerRatioRow()
{
    CGuiBlock row = Row("sup_power_ratios", ROW_WIDTH, LINE_ROW_HEIGHT);
    row.Add(Icon("our_power_value", POWER_SPRITE, 4, 7));
    row.Add(Icon("enemy_power_value", PROGRESS_SPRITE, ROW_WIDTH - POWER_WIDTH - 4, 7));
    return row;
}

// The aggression slider from fully defensive to fully aggressive, a
// thousandth a step.
CGuiBlock AggressionSlider(int x, int y)
{
    CGuiBlock slider("scrollbarType", "aggression_slider");
    // The two names given here must match those of the buttons added below, since the scrollbar
    // refers to its parts by name. The range runs from -1 to 1 in steps of 0.001, that is 2000
    // steps, and starts in the middle at 0, the neutral setting.
    slider.Quoted("slider", "aggro_SliderButton")
        .Quoted("track", "aggro_TrackButton")
        .Size(SLIDER_WIDTH, 16)
        .At(x, y)
        .Plain("maxValue", "1.0")
        .Plain("minValue", "-1.0")
        .Plain("stepSize", "0.001")
        .Plain("startValue", "0.0")
        .Plain("horizontal", "1");
    slider.Add(CGuiBlock("guiButtonType", "aggro_SliderButton").Quoted("spriteType", SLIDER_SPRITE));
    slider.Add(CGuiBlock("guiButtonType", "aggro_TrackButton").Quoted("spriteType", TRACK_SPRITE));
    return slider;
}

CGuiBlock ObjectivesRow()
{
    CGuiBlock row = Row("sup_objectives", ROW_WIDTH, OBJECTIVES_HEIGHT);
    row.Add(CheckBox("automate_checkbox", 4, 4));
    row.Add(CheckBox("reorg_hq_checkbox", 132, 4));
    row.Add(TextBox("objectives", 4, 28, ROW_WIDTH - 8, 24, DEFAULT_TEXT));
    row.Add(CheckBox("aggression_checkbox", 4, 30));
    // The background is 128 by 22 at (60, 28) and the slider 120 by 16 at (64, 31), which leaves a
    // margin of 4 at the sides and 3 above and below. Move the two together.
    row.Add(Icon("tac_aggro_bg", AGGRESSION_SPRITE, 60, 28));
    row.Add(Icon("tac_aggro_slider_bg", ORGANISATION_SPRITE, 64, 50));
    row.Add(AggressionSlider(64, 31));
    return row;
}

CGuiBlock StanceRow()
{
    CGuiBlock row = Row("sup_unit_stance", ROW_WIDTH, LINE_ROW_HEIGHT);
    row.Add(Button("stance", WIDE_BUTTON_SPRITE, 4, 1, DEFAULT_TEXT));
    return row;
}

CGuiBlock StanceChoiceRow()
{
    CGuiBlock row = Row("sup_stance_change", POPUP_WIDTH - 26, TARGET_HEIGHT + 2);
    row.Add(Button("stance", TARGET_SPRITE, 0, 0, DEFAULT_TEXT));
    return row;
}

CGuiBlock OrdersRow()
{
    CGuiBlock row = Row("sup_current_orders", ROW_WIDTH, LINE_ROW_HEIGHT);
    // The text gives up the button's width and the gaps: 266 - 60 - 12 = 194, so it ends at x 198
    // and the button starts at 202.
    row.Add(TextBox("orders", 4, 5, ROW_WIDTH - BUTTON_WIDTH - 12, 12, DEFAULT_TEXT));
    row.Add(Button("cancel_order_button", BUTTON_SPRITE, ROW_WIDTH - BUTTON_WIDTH - 4, 1, ""));
    return row;
}

CGuiBlock NeedsRow()
{
    CGuiBlock row = Row("sup_desired_assets", ROW_WIDTH, LINE_ROW_HEIGHT);
    row.Add(TextBox("desired", 4, 5, ROW_WIDTH - 8, 12, DEFAULT_TEXT));
    return row;
}

CGuiBlock CombatRow()
{
    // The shields stand below the name, the progress bar between them.
    CGuiBlock row = Row("combat_entry", ROW_WIDTH, COMBAT_ROW_HEIGHT);
    row.Add(Button("select", SELECT_SPRITE, 4, 4, ""));
    row.Add(TextBox("desc", 56, 2, 200, 12, DEFAULT_TEXT));
    row.Add(Icon("attacker_flag", MASKED_SHIELD_SPRITE, 56, 14));
    // The bar is 100 wide and covers x 104 to 204, which ends 8 before the defender's shield at
    // 212.
    row.Add(Icon("progress", PROGRESS_SPRITE, 104, 34));
    row.Add(Icon("defender_flag", MASKED_SHIELD_SPRITE, 212, 14));
    return row;
}

// The units below a headquarters: label, total and a button to select them all, above a list for
// the rows of "childunit_entry".
CGuiBlock ChildrenWindow()
{
    CGuiBlock row = Row("sup_children", ROW_WIDTH, UNIT_LIST_HEIGHT);
    row.Add(Icon("children_label_bg", LABEL_SPRITE, 0, 0));
    row.Add(TextBox("header", 4, 4, 150, 12, DEFAULT_TEXT));
    row.Add(TextBox("str", 156, 4, 50, 12, DEFAULT_TEXT));
    // Flush with the right edge: it starts at x 206, just where the strength text (156 + 50) ends.
    row.Add(Button("select_all_childunits", BUTTON_SPRITE, ROW_WIDTH - BUTTON_WIDTH, 0, ""));
    // The height is 140 - 20 = 120, three unit rows of 40.
    row.Add(List("list", 0, LABEL_HEIGHT, ROW_WIDTH, UNIT_LIST_HEIGHT - LABEL_HEIGHT, nullptr));
    return row;
}

// Built like ChildrenWindow, but with two buttons in the label. The header is therefore narrower,
// ending at x 134 before the first button at 142.
CGuiBlock LoadedWindow()
{
    CGuiBlock row = Row("sup_loaded", ROW_WIDTH, UNIT_LIST_HEIGHT);
    row.Add(Icon("bg_loadedunits", LABEL_SPRITE, 0, 0));
    row.Add(TextBox("header", 4, 4, 130, 12, DEFAULT_TEXT));
    // Two button widths and a gap of 4 from the right: x 142 to 202, with the next button from 206
    // to 266.
    row.Add(Button("select_air", BUTTON_SPRITE, ROW_WIDTH - 2 * BUTTON_WIDTH - 4, 0, ""));
    row.Add(Button("select_land", BUTTON_SPRITE, ROW_WIDTH - BUTTON_WIDTH, 0, ""));
    row.Add(List("list", 0, LABEL_HEIGHT, ROW_WIDTH, UNIT_LIST_HEIGHT - LABEL_HEIGHT, nullptr));
    return row;
}
} // namespace unit_panel_gui

std::string BuildUnitPanelGui()
{
    using namespace unit_panel_gui;
    // UnitRow is called twice, as the child and the loaded rows differ only in their name, the
    // pride star and the strength text. A new row type has to be listed here, or it never reaches
    // the gui text.
    std::vector<CGuiBlock> types = {PanelWindow(),
                                    BrigadeRow(),
                                    UpgradeRow(),
                                    SubUnitsWindow(),
                                    StatusWindow(),
                                    ButtonsWindow(),
                                    UnitRow("childunit_entry", true),
                                    UnitRow("loadedunit_entry", false),
                                    ParentRow(),
                                    PowerRatioRow(),
                                    ObjectivesRow(),
                                    StanceRow(),
                                    StanceChoiceRow(),
                                    OrdersRow(),
                                    NeedsRow(),
                                    CombatRow(),
                                    ChildrenWindow(),
                                    LoadedWindow()};
    // The leader panel's types go into the same file, as its sprites and texts join the unit
    // panel's in Sprites and GetUnitPanelTextRows.
    for (CGuiBlock& type : GetLeaderPanelTypes())
        types.push_back(std::move(type));
    return WriteGuiTypes(types);
}

std::string BuildUnitPanelGfx()
{
    using namespace unit_panel_gui;
    std::string text = "spriteTypes = {\n";
    // The path is put together just as in BuildUnitPanelFiles. For GFX_unitpanel_row both give
    // "gfx/interface/unitpanel_row.tga"; if one of them changed alone, the definition would point
    // to a picture that is not written there.
    for (const SGuiSprite& sprite : Sprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

// Declared ahead so that the public function can stand above the long table it starts from.
static std::vector<SLocalisationRow> GetUnitPanelRowTextRows();

// Pairs of a key and the text shown for it. Parts between dollar signs are placeholders and must
// be kept when a text is reworded: with 40 for PROG, "Upgrading: $PROG$%" reads "Upgrading: 40%".
std::vector<SLocalisationRow> GetUnitPanelTextRows()
{
    std::vector<SLocalisationRow> rows = GetUnitPanelRowTextRows();
    for (SLocalisationRow& row : GetLeaderPanelTextRows())
        rows.push_back(std::move(row));
    return rows;
}

// The texts of the brigade rows, the status strip and the command buttons.
static std::vector<SLocalisationRow> GetUnitPanelRowTextRows()
{
    return {
        // The brigade rows and the upgrade list.
        {"UNIT_UPG_PROGRESS", "Upgrading: $PROG$%"},
        {"UPGRADE_CANCEL", "Cancel"},
        {"BRIGADE_UPGRADE_MIL_CON_INFO", "Upgrading from $FROM$ to $TO$"},
        {"BRIGADE_UPGRADE_INHERITED_EXP", "Keeps $EXP$ experience"},
        {"UNIT_COMBAT_WIDTH", "Combat width"},
        {"UNIT_CAN_UPGRADE_TO", "Can be upgraded to:"},
        {"UW_MOBILIZED_RESERVE_INFO", "A reserve brigade: the country is mobilised, so it fights at full strength."},
        {"UW_RESERVE_INFO", "A reserve brigade: until the country mobilises it is $VAL$% weaker."},
        // The headquarters' rows: the units above, below and carried.
        {"UNIT_THEATHRE_NAME", "Theatre"},
        {"UNIT_THEATHRE_DESC", "The highest command of a theatre of war."},
        {"UNIT_ARMYGROUP_NAME", "Army group"},
        {"UNIT_ARMYGROUP_DESC", "Commands several armies."},
        {"UNIT_ARMY_NAME", "Army"},
        {"UNIT_ARMY_DESC", "Commands several corps."},
        {"UNIT_CORP_NAME", "Corps"},
        {"UNIT_CORP_DESC", "Commands several divisions."},
        {"UNIT_DIVISION_NAME", "Division"},
        {"UNIT_DIVISION_DESC", "Brigades fighting together."},
        {"UNIT_NAVY_NAME", "Fleet"},
        {"UNIT_NAVY_DESC", "Ships sailing together."},
        {"UNIT_AIR_NAME", "Air unit"},
        {"UNIT_AIR_DESC", "Wings flying together."},
        {"UNIT_BRIGADE_NAME", "Brigade"},
        {"UNIT_BRIGADE_DESC", "A single brigade."},
        {"CURR_COMB_ORG", "Organisation: "},
        {"CURR_COMB_STR", "Strength: "},
        {"SELECT_PARENT_UNIT", "Select this headquarters"},
        {"NUM_GROUPS", "army groups"},
        {"NUM_ARMIES", "armies"},
        {"NUM_CORPS", "corps"},
        {"NUM_DIVISONS", "divisions"},
        {"LOAD_CAPACITY_LABEL", "Transport capacity: $NUM$"},
        {"UW_SELECT_AIR", "Select the air units on the carriers"},
        {"UW_SELECT_LAND", "Select the carried units"},
        // The plan rows.
        {"OUR_POWER", "Our power"},
        {"THEIR_POWER", "Their power"},
        {"OBJECTIVES", "Objectives"},
        {"NO_OBJECTIVES", "No objectives"},
        {"OBJECTIVES_DESC", "The provinces the headquarters' plan aims at."},
        {"AGGRESSION_ON", "The unit sets its own aggression"},
        {"AGGRESSION_OFF", "The unit follows the aggression of its command"},
        {"AGGRESSION_LEVEL", "Aggression: $STATUS$"},
        {"AGGRESSION_AGGRESSIVE", "aggressive"},
        {"AGGRESSION_DEFENSIVE", "defensive"},
        {"AGGRESSION_NEUTRAL", "neutral"},
        {"AUTOMATED", "The military AI commands this headquarters"},
        {"AUTOMATED_DESC", "Hand the headquarters to the military AI, or take it back."},
        {"CANT_AUTO_DIVISIONS", "Divisions cannot be handed to the AI"},
        {"ONLY_AUTO_ARMIES", "Only land headquarters can be handed to the AI"},
        {"CANT_AUTO_NO_AREA", "The theatre has no provinces to plan for"},
        {"PLAYER_CONTROLLED", "You command this headquarters"},
        {"ALLOW_HQ_REORG", "Let the AI reorganise the headquarters below"},
        // The orders, needs and battles.
        {"CANCEL_CURRENT_ORDER", "Cancel the current order"},
        {"non_cancellable_order_desc", "This order cannot be cancelled"},
        {"WE_NEED", "We need"},
        {"AGENT_NEED_DESC", "The headquarters asks for"},
        {"COMB_TT_VS", "versus"},
        // The confirmations.
        {"CONFIRM_DISBAND_TITLE", "Disband the unit?"},
        {"CONFIRM_DISBAND_DESC", "$NAME$ will be disbanded. This cannot be undone."},
        {"CONFIRM_REMOVEAll_TITLE", "Remove every leader?"},
        {"CONFIRM_REMOVEALL_DESC", "Every leader leaves his command. This cannot be undone."},
        // The brigade list.
        {"LAND_COUNT", "Brigades: $NUM$"},
        {"NAVAL_COUNT", "$CAPITAL$ capital, $ESCORTS$ escort, $OTHER$ other"},
        {"AIR_COUNT", "Fighters: $FIGHTER$, bombers: $BOMBER$"},
        {"POS_STACK_PENALTY",
         "Above $MAX$ hull a fleet loses $EACH$% positioning per hull. This fleet loses $TOTAL$%."},
        // The status strip.
        {"SUPPLIED_FROM", "Supplied from"},
        {"UW_LOC_IRO", "The unit's location: click to centre the map on it."},
        {"UW_SUPPLIES_FROM", "Where the unit draws its supplies from"},
        {"UW_BASED_FROM", "Where the unit is based"},
        {"UW_BASE_NAVAL_SUPPLY_INFO", "$NAME$ supplies $SHIPS$ ships at $VAL$% efficiency, $DAILY$ a day."},
        {"UW_BASE_AIR_SUPPLY_INFO", "$NAME$ supplies $PLANES$ planes at $VAL$% efficiency, $DAILY$ a day."},
        {"UW_STRATDEPLOYMENT_DELAY", "Redeploying: $HOURS$ hours left, ready on $DATE$"},
        {"UW_ATTACK_DELAY", "Delayed: $HOURS$ hours left, ready on $DATE$"},
        {"UW_CARRYING_NUKE", "Carrying a nuclear bomb"},
        {"UW_DUGIN", "Dug in: $CURR$ of at most $CAP$"},
        {"UW_SUPPLY_STATUS2",
         "Supplies from $FROM$ last $DAYS$ days.\nThe unit holds $VAL$% of its supplies and uses $CON$ a day."},
        {"UW_SUPPLY_FUEL2", "Fuel from $FROM$ lasts $DAYS$ days.\nThe unit holds $VAL$% of its fuel and uses $CON$ a day."},
        {"ESTIMATE_ARIVAL", "Reaches $PROV$ on $DATE$"},
        {"UW_DIS_OUT_OF_RANGE", "Out of its headquarters' radio range"},
        {"UW_EFFECTIVE_RADIO_STRENGTH", "The $HQ$ reaches $DISTANCE$ km by radio"},
        {"UW_DIST_TO", "$LOWER$ to the $HQ$ $NAME$ in $LOCATION$: $DISTANCE$ km"},
        {"UW_SPEED", "Speed"},
        // The command buttons.
        {"UW_NOT_POSSIBLE_TO_ATTACH", "No headquarters can take this unit"},
        {"UW_ATTACH", "Attach the unit to a headquarters"},
        {"UW_DETACH", "Detach the unit from its headquarters"},
        {"UW_OPEN_OOB_BROWSER", "Open the order of battle"},
        {"DISBAND_UNIT", "Disband the unit"},
        {"DISBAND_UNIT_DRO", "Its men go home and its equipment is lost."},
        {"NEW_UNIT", "A new unit beside this one"},
        {"NEW_UNIT_DRO", "Brigades can then be moved into it."},
        {"SPLIT_UNITS_DESC", "With Control held: split into $NUM$ units."},
        {"UW_TURN_OFF_PRIO", "Stop reinforcing this unit first"},
        {"UW_TURN_ON_PRIO", "Reinforce this unit first"},
        {"UW_TURN_OFF_REINF", "Stop reinforcing this unit"},
        {"UW_TURN_ON_REINF", "Reinforce this unit"},
        {"UW_TURN_OFF_UPGRADE", "Stop upgrading this unit"},
        {"UW_TURN_ON_UPGRADE", "Upgrade this unit"},
        {"UW_CREATE_CORPS", "Form a corps above this unit"},
        {"UW_CREATE_ARMY", "Form an army above this unit"},
        {"UW_CREATE_ARMYGROUP", "Form an army group above this unit"},
        {"UW_CREATE_THEATHRE", "Form a theatre above this unit"},
        {"UW_CREATE_ABOVE_DRO", "The new headquarters takes a headquarters brigade's manpower."},
        {"UW_EDIT_THEATRE", "Edit the theatre's area"},
        {"UW_EDIT_THEATRE_DRO", "Pick the theatre's provinces on the map."},
        {"UW_UNLOAD_VALID", "Unload the army"},
        {"UW_UNLOAD_NOT_VALID", "The army can only be unloaded in port"},
        {"UW_LOAD_IS_VALID", "Load the army onto the fleet here"},
        {"UW_LOAD_NO_FLEET_FOUND", "No fleet here can take the army"},
        {"UW_UNLOAD_PLANE_BASE_OK", "Unload the army from the planes"},
        {"UW_UNLOAD_PLANE_BASE_ONLY", "The army can only leave the planes at their base"},
        {"UW_LOAD_PLANE", "Load the army onto the transport planes here"},
        {"UW_LOAD_PLANE_FAIL_LOW_ORG", "The army's organisation is too low to drop from the air"},
        {"UW_LOAD_PLANE_FAIL", "No transport planes here can take the army"},
    };
}

// Returns the gui file, the gfx file and then one picture per sprite. The texts are not among
// them: a caller gets those from GetUnitPanelTextRows.
std::vector<SGeneratedFile> BuildUnitPanelFiles()
{
    using namespace unit_panel_gui;
    std::vector<SGeneratedFile> files;
    const std::string gui = BuildUnitPanelGui();
    const std::string gfx = BuildUnitPanelGfx();
    // The text is copied byte for byte, with its "\n" line ends and without a closing zero.
    files.push_back({UNIT_PANEL_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    files.push_back({UNIT_PANEL_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
