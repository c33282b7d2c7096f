// The units' order dialogs laid out: a list of orders above the settings,
// accept and cancel at the foot.

#include "worldgen/order_dialog_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

namespace order_dialog_gui
{
using namespace gui_block;

// At the right, clear of the map's middle where the target lies.
constexpr int DIALOG_X = 690;
// The tallest dialog, 600 high, ends at 640 from here.
constexpr int DIALOG_Y = 40;
// With DIALOG_X this puts the right edge at 1010.
constexpr int WIDTH = 320;
// From 34 in AddHead the list reaches 194, and the settings of the three windows start at 200 or
// below. At 22 a row it shows seven rows and part of an eighth.
constexpr int LIST_HEIGHT = 160;
constexpr int ROW_WIDTH = 290;
constexpr int ROW_HEIGHT = 22;
// Room kept for a date widget that isn't built here: the windows leave the gap, and Positions
// marks where it starts.
constexpr int DATE_WIDGET_HEIGHT = 64;
// The three heights are set by hand. AddFoot puts its buttons 32 above the foot, so the settings
// must end before 328, 268 and 568 in the land, naval and air window.
constexpr int LAND_HEIGHT = 360;
constexpr int NAVAL_HEIGHT = 300;
constexpr int AIR_HEIGHT = 600;
constexpr int ARROW = 20;
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";
constexpr const char* ARROW_SPRITE = "GFX_country_arrow";
constexpr const char* DAYTIME_SPRITE = "GFX_order_daytime";
constexpr const char* SHAPE_SPRITE = "GFX_order_target_shape";
constexpr int LAND_WIDGET_Y = 240;
constexpr int AIR_START_Y = 400;
// The second widget follows the first with 4 between them: 400 + 64 + 4 = 468, and it ends at 532.
constexpr int AIR_END_Y = AIR_START_Y + DATE_WIDGET_HEIGHT + 4;

// Two sprites with two frames apiece. The button and arrow sprites named above aren't in the
// table, so they are used by name without a picture from here.
std::vector<SGuiSprite> Sprites()
{
    return {{DAYTIME_SPRITE, "order_daytime.tga", 2, 20, 20, 0xFFC0A040},
            {SHAPE_SPRITE, "order_target_shape.tga", 2, 64, 22, 0xFF34506E}};
}

// Placed from the window's middle, 160: accept covers 80 to 152 and cancel 168 to 240, 8 clear on
// either side of it. Both end 8 above the foot.
void AddFoot(CGuiBlock& window, int height)
{
    window.Add(LabelledButton("accept", BUTTON_SPRITE, WIDTH / 2 - 80, height - 32, 72, 24, "ORDER_ACCEPT"));
    window.Add(LabelledButton("cancel", BUTTON_SPRITE, WIDTH / 2 + 8, height - 32, 72, 24, "ORDER_CANCEL"));
}

// The list is 4 wider than its rows, ending at 304 of 320.
void AddHead(CGuiBlock& window)
{
    window.Add(Text("title", 10, 8, WIDTH - 20, 18, "ORDER_TITLE", LABEL_FONT, "centre"));
    window.Add(List("orders_list", 10, 34, ROW_WIDTH + 4, LIST_HEIGHT));
}

// y is the line of the text; the icon, 20 high beside text 14 high, starts 3 higher so that their
// middles meet. The caller needs 17 clear below y for it.
void AddDayTime(CGuiBlock& window, int y)
{
    window.Add(Text("daytime_title", 10, y, 200, 14, "ORDER_DAY_TIME"));
    window.Add(Icon("daytime_icon", DAYTIME_SPRITE, 214, y - 3));
    window.Add(Text("daytime_icondesc", 240, y, 70, 14, "ORDER_DAY"));
}

// The value between its two arrows, its label to the left.
void AddStepper(CGuiBlock& window, const std::string& name, int y, const std::string& label)
{
    window.Add(Label(name, 10, y + 3, 100, label, SMALL_FONT, "left"));
    window.Add(LabelledButton("decrease_" + name + "_button", ARROW_SPRITE, 120, y, ARROW, ARROW, "ORDER_DOWN"));
    window.Add(Text(name + "_value", 146, y + 3, 110, 14, "ORDER_VALUE", SMALL_FONT, "centre"));
    window.Add(LabelledButton("increase_" + name + "_button", ARROW_SPRITE, 262, y, ARROW, ARROW, "ORDER_UP"));
}

// A type of its own, written once and not tied to one of the dialogs; its width is the ROW_WIDTH
// from which AddHead sizes the list.
CGuiBlock OrderEntry()
{
    CGuiBlock row = Row("order_entry", ROW_WIDTH, ROW_HEIGHT);
    row.Add(CheckBox("checkbox", 2, 3));
    row.Add(Text("name", 24, 5, ROW_WIDTH - 28, 14, "ORDER_ENTRY_NAME"));
    return row;
}

CGuiBlock LandWindow()
{
    CGuiBlock window = Window("land_unit_order", DIALOG_X, DIALOG_Y, WIDTH, LAND_HEIGHT);
    AddHead(window);
    window.Add(LabelledCheckBox("sync_checkbox", 10, 202, WIDTH - 20, "ORDER_SYNC"));
    window.Add(Text("sync_title", 30, 222, WIDTH - 40, 14, "ORDER_SYNC_DESC"));
    // Just below the widget's gap: 240 + 64 + 6 = 310. The icon ends at 327, right above the
    // buttons at 328, so LAND_HEIGHT has to grow with anything added here.
    AddDayTime(window, LAND_WIDGET_Y + DATE_WIDGET_HEIGHT + 6);
    AddFoot(window, LAND_HEIGHT);
    return window;
}

CGuiBlock NavalWindow()
{
    CGuiBlock window = Window("naval_unit_order", DIALOG_X, DIALOG_Y, WIDTH, NAVAL_HEIGHT);
    AddHead(window);
    // Steppers are 20 high and stand 26 apart here; the second ends at 250, and the foot starts at
    // 268.
    AddStepper(window, "stance", 204, "ORDER_STANCE");
    AddStepper(window, "priority", 230, "ORDER_PRIORITY");
    AddFoot(window, NAVAL_HEIGHT);
    return window;
}

// The tallest dialog mixes two ways of placing: shapes, sliders and the second target follow
// running positions, while the lines from the steppers down have fixed ones. What is added to the
// upper part doesn't push the lower part down.
CGuiBlock AirWindow()
{
    CGuiBlock window = Window("air_unit_order", DIALOG_X, DIALOG_Y, WIDTH, AIR_HEIGHT);
    AddHead(window);
    const std::pair<const char*, const char*> shapes[] = {{"point_target_button", "ORDER_SHAPE_POINT"},
                                                          {"region_target_button", "ORDER_SHAPE_REGION"},
                                                          {"circle_target_button", "ORDER_SHAPE_CIRCLE"},
                                                          {"cone_target_button", "ORDER_SHAPE_CONE"}};
    int x = 12;
    for (const auto& [name, label] : shapes)
    {
        window.Add(LabelledButton(name, SHAPE_SPRITE, x, 200, 64, 22, label));
        // Buttons 64 wide with 10 between them stand at 12, 86, 160 and 234, the last ending at
        // 298. A fifth would start at 308 and run past the edge.
        x += 74;
    }
    const std::pair<const char*, const char*> sliders[] = {
        {"range", "ORDER_RANGE"}, {"angle", "ORDER_ANGLE"}, {"width", "ORDER_WIDTH"}};
    int y = 228;
    for (const auto& [name, label] : sliders)
    {
        // The label has the plain name, the slider and the value add an ending to it, as in
        // "range", "range_slider" and "range_value". The name is a plain pointer, so it is made a
        // string before the ending is joined on.
        window.Add(Label(name, 10, y + 2, 70, label, SMALL_FONT, "left"));
        // The ends are 0 and 1, in steps of a thousandth.
        window.Add(Slider(std::string(name) + "_slider", 80, y, 140, "1.0", "0.001"));
        window.Add(Text(std::string(name) + "_value", 228, y + 2, 84, 14, "ORDER_VALUE"));
        y += 22;
    }
    // The loop leaves y at 228 + 3 * 22 = 294, so this line stands at 296 and ends at 310, above
    // the stance row. With a fourth slider it would land at 318, on that row.
    window.Add(Text("second_target", 10, y + 2, WIDTH - 20, 14, "ORDER_NO_SECOND_TARGET"));
    AddStepper(window, "stance", 318, "ORDER_STANCE");
    AddStepper(window, "priority", 342, "ORDER_PRIORITY");
    // Three boxes share one line with 4 between them: 10 to 100, 104 to 194 and 198 to 310. Longer
    // labels have to fit these widths.
    window.Add(LabelledCheckBox("day_checkbox", 10, 368, 90, "ORDER_DAY_ONLY"));
    window.Add(LabelledCheckBox("night_checkbox", 104, 368, 90, "ORDER_NIGHT_ONLY"));
    window.Add(LabelledCheckBox("both_checkbox", 198, 368, 112, "ORDER_BOTH"));
    // Stands at the right of the start widget's gap, 4 below its top, so a widget placed from x 4
    // has up to 230 before it meets the box.
    window.Add(LabelledCheckBox("continous_checkbox", 230, AIR_START_Y + 4, 86, "ORDER_CONTINUOUS"));
    // Below the second widget's gap: 468 + 64 + 8 = 540, with the icon ending at 557 and the foot
    // starting at 568.
    AddDayTime(window, AIR_END_Y + DATE_WIDGET_HEIGHT + 8);
    AddFoot(window, AIR_HEIGHT);
    return window;
}

// Bare points with a name and no size, built from the same constants as the gaps in LandWindow and
// AirWindow, so marks and gaps move together. The naval dialog has no such gap and no mark.
std::vector<CGuiBlock> Positions()
{
    return {CGuiBlock("positionType", "land_mission_timewidget_start").At(10, LAND_WIDGET_Y),
            CGuiBlock("positionType", "mission_timewidget_start").At(4, AIR_START_Y),
            CGuiBlock("positionType", "mission_timewidget_stop").At(4, AIR_END_Y)};
}
} // namespace order_dialog_gui

std::string BuildOrderDialogGui()
{
    using namespace order_dialog_gui;
    std::vector<CGuiBlock> types = {LandWindow(), NavalWindow(), AirWindow(), OrderEntry()};
    // Positions returns a temporary list that lives until the loop ends, so its blocks can be
    // moved out instead of copied. The marks become types beside the windows, not children of
    // them.
    for (CGuiBlock& position : Positions())
        types.push_back(std::move(position));
    return gui_block::WriteGuiTypes(types);
}

// Rows such as "ORDER_VALUE" are what the dialog is built with, while those with a "_VAL" ending
// carry a placeholder for the real number. The names between dollar signs are part of the contract
// with whoever fills them in, so a translation may move them but not rename them.
std::vector<SLocalisationRow> GetOrderDialogTextRows()
{
    return {
        {"ORDER_TITLE", "Orders"},
        {"ORDER_ENTRY_NAME", "Order"},
        {"ORDER_ACCEPT", "Accept"},
        {"ORDER_CANCEL", "Cancel"},
        {"ORDER_SYNC", "Arrive together"},
        {"ORDER_SYNC_DESC", "All units arrive at once."},
        {"ORDER_DAY_TIME", "Time of day in $PROV$"},
        {"ORDER_DAY", "Day"},
        {"ORDER_NIGHT", "Night"},
        {"ORDER_DAY_TIME_DESC", "It will be $TIME$ in $PROV$ when the order starts."},
        {"ORDER_STANCE", "Stance"},
        {"ORDER_PRIORITY", "Priority"},
        {"ORDER_UP", "+"},
        {"ORDER_DOWN", "-"},
        {"ORDER_VALUE", "0"},
        {"ORDER_SHAPE_POINT", "Point"},
        {"ORDER_SHAPE_REGION", "Region"},
        {"ORDER_SHAPE_CIRCLE", "Circle"},
        {"ORDER_SHAPE_CONE", "Cone"},
        {"ORDER_RANGE", "Range"},
        {"ORDER_ANGLE", "Direction"},
        {"ORDER_WIDTH", "Width"},
        {"ORDER_RANGE_VAL", "$VAL$ km"},
        {"ORDER_ANGLE_VAL", "$VAL$ degrees"},
        {"ORDER_WIDTH_VAL", "$VAL$ degrees"},
        {"ORDER_SECOND_TARGET", "Second target: $PROV$"},
        {"ORDER_NO_SECOND_TARGET", "No second target"},
        {"ORDER_DAY_ONLY", "Day"},
        {"ORDER_NIGHT_ONLY", "Night"},
        {"ORDER_BOTH", "Day and night"},
        {"ORDER_CONTINUOUS", "Continuous"},
        {"OV_NO_VALID_ORDER", "No valid order is selected."},
        {"OV_NO_VALID_PROVINCES", "The mission has no target province within reach."},
        {"OV_STANCE", "How eagerly the units seek a fight."},
        {"OV_PRIO", "The order's priority among the country's missions."},
        {"OV_CONT", "The mission goes on until cancelled."},
        {"AirOrdersBtn_Point", "Target single provinces."},
        {"AirOrdersBtn_Region", "Target the province's whole region."},
        {"AirOrdersBtn_Circle", "Target every province within the range of the target."},
        {"AirOrdersBtn_Conic", "Target a cone of provinces from the target."},
        {"OUT_OF_RANGE", "Out of range: the unit reaches $MYRANGE$, the target lies $RANGE$ away."},
    };
}

std::vector<SGeneratedFile> BuildOrderDialogFiles()
{
    using namespace order_dialog_gui;
    const std::string gui = BuildOrderDialogGui();
    std::string gfx = "spriteTypes = {\n";
    // The path is put together here in the same way as in the loop below that stores the pictures;
    // a change to one must be made in the other, or a sprite points at a file that isn't there.
    for (const SGuiSprite& sprite : Sprites())
        gfx += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    gfx += "}\n";
    // The bytes are copied at this point, so the closing brace has to be appended before it. The
    // two texts come first in the result and the two pictures after them.
    std::vector<SGeneratedFile> files = {{ORDER_DIALOG_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
                                         {ORDER_DIALOG_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())}};
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
