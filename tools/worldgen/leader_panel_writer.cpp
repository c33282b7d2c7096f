// The unit panel stands in the unit list at the left, a counter, its name,
// strength and leader beside it and the leader's portrait on the right. The
// leader choice opens in the middle of the screen with the trait filter
// beside it; each leader row is as tall as a portrait.

#include "worldgen/leader_panel_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/unit_writer.h"

#include <utility>

namespace leader_panel_gui
{
using namespace gui_block;

// Builds the blocks, sprites and texts of the unit panel and the leader choice, and leaves writing
// them to files to the caller. Three lists must stay in step: a block names its sprites by the
// constants below, GetLeaderPanelSprites gives many of those names a picture and size, and
// GetLeaderPanelTextRows words the LEADER_ labels on the buttons. The layout places elements by
// the same size constants the sprites are drawn with, so a new button or icon size reaches both,
// but the positions written as plain numbers have to be moved by hand.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
// GetLeaderPanelSprites makes no picture for the portrait, the counter or the organisation and
// strength bars; these four are only referred to by name, so PORTRAIT_WIDTH and PORTRAIT_HEIGHT
// describe the picture's room and do not set its size.
constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";
constexpr const char* COUNTER_SPRITE = "GFX_unitpanel_counter";
constexpr const char* SIZE_SPRITE = "GFX_counter_size";
constexpr const char* ACTIVITY_SPRITE = "GFX_unit_activity";
constexpr const char* LEADER_KIND_SPRITE = "GFX_leader_types";
constexpr const char* RANK_SPRITE = "GFX_leader_rank";
constexpr const char* SMALL_BUTTON_SPRITE = "GFX_unitpanel_small_button";
constexpr const char* BUTTON_SPRITE = "GFX_leader_button";
constexpr const char* WIDE_BUTTON_SPRITE = "GFX_leader_wide_button";
constexpr const char* INFO_SPRITE = "GFX_leader_info";
constexpr const char* TRAIT_SPRITE = "GFX_trait_icon";
constexpr const char* ORGANISATION_SPRITE = "GFX_unitpanel_org_bar";
constexpr const char* STRENGTH_SPRITE = "GFX_unitpanel_str_bar";

constexpr int VIEW_WIDTH = 260;
constexpr int VIEW_HEIGHT = 84;
constexpr int PORTRAIT_WIDTH = 64;
constexpr int PORTRAIT_HEIGHT = 80;
constexpr int SMALL = 12;
constexpr int ICON = 16;
constexpr int BUTTON_WIDTH = 60;
constexpr int WIDE_BUTTON_WIDTH = 90;
constexpr int BUTTON_HEIGHT = 20;
constexpr int PANEL_WIDTH = 400;
constexpr int PANEL_HEIGHT = 500;
constexpr int LIST_Y = 124;
// 400 - 16 - 18 = 366: a margin of 8 on both sides and 18 more to the right of the list, the same
// room the in-game lobby keeps for a scroll bar. FILTER_ROW_WIDTH follows the same sum with
// margins of 4: 220 - 8 - 18 = 194.
constexpr int ROW_WIDTH = PANEL_WIDTH - 16 - 18;
constexpr int ROW_HEIGHT = PORTRAIT_HEIGHT + 4;
constexpr int FILTER_WIDTH = 220;
constexpr int FILTER_HEIGHT = 320;
constexpr int FILTER_ROW_WIDTH = FILTER_WIDTH - 8 - 18;
constexpr int FILTER_ROW_HEIGHT = 20;

// Three columns share the 260 pixels: counter and small buttons up to 60, texts from 60 to 184,
// the portrait from 194 to 258. The leader button, 60 wide at 80, ends at 140, just short of the
// bars at 144; a wider BUTTON_WIDTH would run under them.
CGuiBlock UnitView()
{
    CGuiBlock view = Window("unitpanel", 8, 212, VIEW_WIDTH, VIEW_HEIGHT);
    view.Add(Icon("counter_type", COUNTER_SPRITE, 4, 4));
    view.Add(Icon("counter_size", SIZE_SPRITE, 4, 40));
    view.Add(Icon("unit_activity", ACTIVITY_SPRITE, 20, 40));
    view.Add(Icon("exp_force", MASKED_SHIELD_SPRITE, 40, 40));
    view.Add(Button("remove_unit_from_selection_button", SMALL_BUTTON_SPRITE, 4, 66, ""));
    view.Add(Button("only_unit_from_selection_button", SMALL_BUTTON_SPRITE, 20, 66, ""));
    view.Add(Edit("unitname", 60, 2, 124, 18, SMALL_FONT));
    view.Add(TextBox("unitstrength", 60, 22, 124, 14, DEFAULT_TEXT));
    view.Add(TextBox("unitleader", 60, 38, 124, 14, DEFAULT_TEXT));
    view.Add(Icon("leader_types", LEADER_KIND_SPRITE, 60, 56));
    view.Add(Button("leader_button", BUTTON_SPRITE, 80, 56, ""));
    view.Add(Icon("org_bar", ORGANISATION_SPRITE, 144, 60));
    view.Add(Icon("str_bar", STRENGTH_SPRITE, 144, 68));
    view.Add(Icon("leader_photo", PORTRAIT_SPRITE, VIEW_WIDTH - PORTRAIT_WIDTH - 2, 2));
    return view;
}

// Makes a box for a run of trait icons, filled from the left with a spacing of 2. Both users pass
// a height of 20, which holds the 18 pixel high trait rows.
CGuiBlock GroupedBox(const std::string& name, int x, int y, int width, int height)
{
    CGuiBlock box("OverlappingElementsBoxType", name);
    box.At(x, y).Size(width, height).Quoted("orientation", "UPPER_LEFT").Plain("format", "left").Plain("spacing", "2");
    return box;
}

CGuiBlock SelectionPanel()
{
    CGuiBlock panel = Window("leader_selection_panel", 300, 100, PANEL_WIDTH, PANEL_HEIGHT);
    panel.Add(Icon("selected_photo", PORTRAIT_SPRITE, 8, 8));
    panel.Add(TextBox("selected_leader_name", 80, 8, 220, 14, DEFAULT_TEXT));
    panel.Add(TextBox("selected_leader_skill", 80, 26, 30, 14, DEFAULT_TEXT));
    panel.Add(Icon("selected_leader_rank", RANK_SPRITE, 114, 26));
    panel.Add(Button("promote", SMALL_BUTTON_SPRITE, 140, 28, ""));
    panel.Add(Button("demote", SMALL_BUTTON_SPRITE, 156, 28, ""));
    panel.Add(Icon("gaintrait_info", INFO_SPRITE, 176, 26));
    panel.Add(Icon("trait_icon", TRAIT_SPRITE, 196, 26));
    panel.Add(GroupedBox("selected_leader_traits", 80, 48, 220, 20));
    int x = 8;
    const std::pair<const char*, const char*> sorts[] = {{"sort_name", "LEADER_SORT_NAME"},
                                                         {"sort_skill", "LEADER_SORT_SKILL"},
                                                         {"sort_traits", "LEADER_SORT_TRAITS"},
                                                         {"sort_rank", "LEADER_SORT_RANK"}};
    // The x position runs on through the loop: the sort buttons land at 8, 72, 136 and 200, and x
    // is left at 264 for the filter button, which adds a gap of 8 and ends at 272 + 90 = 362. A
    // fifth sort button would push the filter button to 336 and past the panel's 400.
    for (const auto& [sort, label] : sorts)
    {
        panel.Add(Button(sort, BUTTON_SPRITE, x, 98, label));
        x += BUTTON_WIDTH + 4;
    }
    panel.Add(Button("filter_traits", WIDE_BUTTON_SPRITE, x + 8, 98, "LEADER_FILTER_TRAITS"));
    // The list is 500 - 124 - 36 = 340 high, room for four rows of 84. It ends at 464, 8 above the
    // bottom buttons at 472.
    panel.Add(List("leaderlist", 8, LIST_Y, ROW_WIDTH, PANEL_HEIGHT - LIST_Y - 36));
    const int bottom = PANEL_HEIGHT - 28;
    panel.Add(Button("back_button", WIDE_BUTTON_SPRITE, 8, bottom, "LEADER_BACK"));
    panel.Add(Button("noleader_button", WIDE_BUTTON_SPRITE, 104, bottom, "LEADER_NO_LEADER"));
    panel.Add(Button("removeall_button", WIDE_BUTTON_SPRITE, 200, bottom, "LEADER_REMOVE_ALL"));
    panel.Add(CheckBox("auto_assign", 300, bottom));
    panel.Add(Text("auto_assign_label", 324, bottom + 2, 70, 14, "LEADER_AUTO_ASSIGN"));
    return panel;
}

// The land, naval and air rows differ in name alone, so a change here reaches all three. The inner
// names repeat those of the selection panel in part ("promote", "demote", "trait_icon"); they are
// told apart by the block they are added to.
CGuiBlock LeaderRow(const char* name)
{
    CGuiBlock row = Row(name, ROW_WIDTH, ROW_HEIGHT);
    row.Add(Icon("photo", PORTRAIT_SPRITE, 0, 2));
    row.Add(TextBox("leader_name", 70, 4, 190, 14, DEFAULT_TEXT));
    row.Add(TextBox("leader_skill", 70, 22, 30, 14, DEFAULT_TEXT));
    row.Add(Icon("leader_rank", RANK_SPRITE, 104, 22));
    row.Add(Button("promote", SMALL_BUTTON_SPRITE, 126, 24, ""));
    row.Add(Button("demote", SMALL_BUTTON_SPRITE, 142, 24, ""));
    row.Add(Icon("gaintrait_info", INFO_SPRITE, 160, 22));
    row.Add(Icon("trait_icon", TRAIT_SPRITE, 180, 22));
    row.Add(GroupedBox("leader_traits", 70, 44, 190, 20));
    row.Add(Button("leader_button", BUTTON_SPRITE, ROW_WIDTH - BUTTON_WIDTH - 4, 30, "LEADER_ASSIGN"));
    return row;
}

// The 16 pixel icon sits at 1, 1 in an 18 pixel square, which leaves a rim of one pixel all round.
CGuiBlock TraitRow()
{
    CGuiBlock row = Row("trait_entry", ICON + 2, ICON + 2);
    row.Add(Icon("trait_icon", TRAIT_SPRITE, 1, 1));
    return row;
}

// Opens at 300 + 400 + 4 = 704, right beside the selection panel and level with its top, and ends
// at 924 on a 1024 wide screen. The 300 and 100 repeat the panel's own position: move both
// together.
CGuiBlock FilterWindow()
{
    CGuiBlock window = Window("leader_trait_filters", 300 + PANEL_WIDTH + 4, 100, FILTER_WIDTH, FILTER_HEIGHT);
    window.Add(List("filterslist", 4, 4, FILTER_ROW_WIDTH, FILTER_HEIGHT - 8));
    return window;
}

CGuiBlock FilterRow()
{
    CGuiBlock row = Row("leader_trait_filter_entry", FILTER_ROW_WIDTH, FILTER_ROW_HEIGHT);
    row.Add(CheckBox("background", 0, 0));
    // The text starts at 24 to clear the check box and ends at 190, 4 short of the row's end.
    row.Add(TextBox("trait_name", 24, 3, FILTER_ROW_WIDTH - 28, 14, DEFAULT_TEXT));
    return row;
}
} // namespace leader_panel_gui

// A new row kind or window has to be added to this list to reach the gui file; a function above
// that is not called here writes nothing.
std::vector<CGuiBlock> GetLeaderPanelTypes()
{
    using namespace leader_panel_gui;
    return {UnitView(),          SelectionPanel(), LeaderRow("leader_entry_land"), LeaderRow("leader_entry_naval"),
            LeaderRow("leader_entry_air"), TraitRow(), FilterWindow(), FilterRow()};
}

std::vector<SGuiSprite> GetLeaderPanelSprites()
{
    using namespace leader_panel_gui;
    // Each entry gives the sprite's name, picture, frame count, frame size and colour. The frame
    // counts of the sizes, activities, leader kinds and ranks come from the header, so that code
    // choosing a frame can share the same limits.
    std::vector<SGuiSprite> sprites = {
        {SIZE_SPRITE, "counter_size.tga", UNIT_VIEW_SIZE_FRAMES, SMALL, SMALL, 0xFF8A8A60},
        {ACTIVITY_SPRITE, "unit_activity.tga", UNIT_VIEW_ACTIVITY_FRAMES, ICON, ICON, 0xFF6A8A50},
        {LEADER_KIND_SPRITE, "leader_types.tga", UNIT_VIEW_LEADER_KIND_FRAMES, ICON, ICON, 0xFF80607A},
        {RANK_SPRITE, "leader_rank.tga", LEADER_RANK_FRAMES, ICON, ICON, 0xFFB09040},
        {SMALL_BUTTON_SPRITE, "unitpanel_small_button.tga", 4, SMALL, SMALL, 0xFF34506E},
        {BUTTON_SPRITE, "leader_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {WIDE_BUTTON_SPRITE, "leader_wide_button.tga", 4, WIDE_BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {INFO_SPRITE, "leader_info.tga", 1, ICON, ICON, 0xFF5070A0},
        {TRAIT_SPRITE, "trait_icon.tga", 1, ICON, ICON, 0xFF707070},
    };
    // A picture for every trait, in shades that tell them apart.
    std::uint32_t shade = 0;
    // The trait keys are read from GetTraitKeys, so a trait added there gets its sprite without a
    // change here. The key goes into both names: a key "k" gives the sprite "icon_k" and the
    // picture "trait_k.tga".
    for (const std::string& key : GetTraitKeys())
    {
        // Each step adds 0x10, 0x08 and 0x10 to red, green and blue. The remainder keeps the steps
        // at 0 to 7, so the last shade is 0xFFB098F0 and no channel overflows into the next; the
        // ninth key starts again at 0xFF406080.
        sprites.push_back({"icon_" + key, "trait_" + key + ".tga", 1, ICON, ICON, 0xFF406080 + (shade % 8) * 0x100810});
        ++shade;
    }
    return sprites;
}

std::vector<SLocalisationRow> GetLeaderPanelTextRows()
{
    // The keys are looked up by their exact spelling, "xxx" and "UV_NO_STRENGHT" included, so they
    // must not be tidied on this side alone. Names between dollar signs are filled in later and
    // have to survive any rewording.
    return {
        // The unit panel.
        {"DESELECT_UNIT", "Take the unit out of the selection"},
        {"DESELECT_UNIT_DRO", "The other selected units stay selected."},
        {"OSELECT_UNIT", "Keep only this unit selected"},
        {"OSELECT_UNIT_DRO", "With Shift: mark it, and the marked units stay once Shift is let go. With Control: "
                             "keep the units below it too."},
        {"UW_LEADER_BUTTON_IRO", "Choose the unit's leader"},
        {"UW_LEADER_BUTTON_DRO", "The leaders of the country who may take the unit."},
        {"xxx", "The kind of the unit's leader"},
        {"UW_UNITNAMES_IRO", "The unit's name"},
        {"UW_UNITNAMES_DRO", "Type a new name: it is taken when the panel closes."},
        {"UW_XP_FORCE_IRO", "An expeditionary force serving $COUNTRY$"},
        {"UW_XP_FORCE_DRO", "Its leader cannot be changed while it is lent."},
        {"UNIT_BRIGADE_NAME", "Brigade"},
        {"UNIT_BRIGADE_DESC", "A division of a single brigade."},
        {"CURR_COMB_ORG", "Organisation: "},
        {"CURR_COMB_STR", "Strength: "},
        {"UV_ATTACKING", "Attacking"},
        {"UV_UNDER_ATTACK", "Under attack"},
        {"UV_RETREAT", "Retreating"},
        {"UV_NO_STRENGHT", "Too weak to move: strength $STR$ of at least $NEED$"},
        {"UV_NO_MORALE", "Too disorganised to move: organisation $ORG$ of at least $NEED$"},
        {"UV_NOT_MOBILE", "The unit cannot move"},
        {"UW_TOTAL_STR_IRO", "Full strength: $VALUE$ men\n"},
        {"UW_FOLLOWING_HURT", "Damaged:\n"},
        {"UW_ALL_FIT", "Every ship and wing is at full strength."},
        // The leader choice.
        {"LEADER_SORT_NAME", "Name"},
        {"LEADER_SORT_SKILL", "Skill"},
        {"LEADER_SORT_TRAITS", "Traits"},
        {"LEADER_SORT_RANK", "Rank"},
        {"LEADER_FILTER_TRAITS", "Filter traits"},
        {"LEADER_BACK", "Back"},
        {"LEADER_NO_LEADER", "No leader"},
        {"LEADER_REMOVE_ALL", "Remove all"},
        {"LEADER_AUTO_ASSIGN", "Automatic"},
        {"LEADER_ASSIGN", "Assign"},
        {"NO_TRAIT_FILTER", "No traits"},
        {"TRAIT_FILTER_ENTRY_DESC", "Right-click to show only leaders with this trait, again to show all."},
        {"TRAIT_FILTER_DESC", "Choose the traits of the listed leaders, or right-click to list every trait."},
        {"NO_TRAIT_TO_GAIN_DESC", "Not learning any trait."},
    };
}
