// The settings screen, laid out as a 420 x 420 panel in the middle of the
// screen: four tabs along the top, the page of the chosen tab below them
// and Apply and Back along the bottom. Each page lists its controls one
// per line, a label on the left and the control on the right.

#include "worldgen/settings_screen_writer.h"

#include <string>
#include <utility>

namespace settings_screen_gui
{
using namespace gui_block;

// Assembles the settings window as a tree of CGuiBlock objects. BuildSettingsScreenType makes the
// outer window, then adds the tabs, the four pages and the two bottom buttons. A page is a list of
// lines, and a line is itself a list of blocks made by Stepper, SliderLine or BoxLine, which take
// their height on the page from LineY. The blocks carry text keys, and GetSettingsScreenTextRows
// supplies the English for those beginning with SETTINGS_, so a new control needs a row there as
// well.
constexpr int WIDTH = 420;
constexpr int HEIGHT = 420;
constexpr int PAGE_TOP = 48;
// The page covers y 48 to 360 of the window, between the tabs, which end at 40, and the bottom
// buttons, which start at 372.
constexpr int PAGE_HEIGHT = 312;
constexpr int LINE_STEP = 26;
constexpr int LABEL_X = 16;
constexpr int LABEL_WIDTH = 170;
constexpr int CONTROL_X = 196;
constexpr int SLIDER_WIDTH = 200;
constexpr const char* STEP_SPRITE = "GFX_step_button";
constexpr int STEP_SIZE = 20;
constexpr int VALUE_WIDTH = 160;

int LineY(int line)
{
    return 4 + line * LINE_STEP;
}

// The offset of 3 centres a text 14 high beside a step button 20 high.
CGuiBlock LineLabel(const std::string& name, int line, const std::string& key)
{
    return Text(name + "_label", LABEL_X, LineY(line) + 3, LABEL_WIDTH, 14, key);
}

// A value between a decrease and an increase button.
std::vector<CGuiBlock> Stepper(const std::string& what, int line, const std::string& key)
{
    // All names derive from the one word: "autosave" gives autosave_label,
    // decrease_autosave_button, autosave_value and increase_autosave_button.
    std::vector<CGuiBlock> blocks = {LineLabel(what, line, key)};
    // LabelledButton gives a list of blocks, not a single one, so they are moved into the line one
    // by one.
    for (CGuiBlock& block :
         LabelledButton("decrease_" + what + "_button", STEP_SPRITE, CONTROL_X, LineY(line), STEP_SIZE, STEP_SIZE,
                        "SETTINGS_LESS"))
        blocks.push_back(std::move(block));
    // From left to right the parts take x 196 to 216, 220 to 380 and 384 to 404, which stays
    // inside the window width of 420. A wider value box pushes the increase button towards the
    // edge.
    blocks.push_back(Text(what + "_value", CONTROL_X + STEP_SIZE + 4, LineY(line) + 3, VALUE_WIDTH, 14,
                          "GUI_DEFAULT_TEXT", SMALL_FONT, "centered"));
    for (CGuiBlock& block : LabelledButton("increase_" + what + "_button", STEP_SPRITE,
                                           CONTROL_X + STEP_SIZE + 8 + VALUE_WIDTH, LineY(line), STEP_SIZE,
                                           STEP_SIZE, "SETTINGS_MORE"))
        blocks.push_back(std::move(block));
    return blocks;
}

// The slider keeps the plain name and its label adds "_label" to it. The upper limit is passed on
// as text, as in "100.0".
std::vector<CGuiBlock> SliderLine(const std::string& name, int line, const std::string& key, const char* maxValue)
{
    return {LineLabel(name, line, key), Slider(name, CONTROL_X, LineY(line), SLIDER_WIDTH, maxValue)};
}

std::vector<CGuiBlock> BoxLine(const std::string& name, int line, const std::string& key)
{
    return {LineLabel(name, line, key), CheckBox(name, CONTROL_X, LineY(line))};
}

// Collects finished lines into one page window. Each line's height was fixed by the number given
// to its builder, so reordering the list does not move anything on the screen.
CGuiBlock Page(const char* name, std::vector<std::vector<CGuiBlock>> lines)
{
    CGuiBlock page = Window(name, 0, PAGE_TOP, WIDTH, PAGE_HEIGHT, nullptr, false);
    for (std::vector<CGuiBlock>& line : lines)
        page.Add(std::move(line));
    return page;
}

CGuiBlock GamePage()
{
    return Page("menu_settings_GAME", {Stepper("autosave", 0, "SETTINGS_AUTOSAVE")});
}

CGuiBlock VideoPage(bool inGame)
{
    // The line numbers are written by hand and have to stay unique and without gaps: two lines
    // with the same number would be drawn on top of each other.
    std::vector<std::vector<CGuiBlock>> lines = {
        Stepper("resolution", 0, "SETTINGS_RESOLUTION"),
        Stepper("refreshrate", 1, "SETTINGS_REFRESH_RATE"),
        Stepper("multisample", 2, "SETTINGS_MULTISAMPLE"),
        BoxLine("trees_checkbox", 3, "SETTINGS_TREES"),
        BoxLine("water_checkbox", 4, "SETTINGS_WATER"),
        BoxLine("hierarchy_checkbox", 5, "SETTINGS_HIERARCHY"),
        BoxLine("unit_name_checkbox", 6, "SETTINGS_UNIT_NAMES"),
        BoxLine("counters_checkbox", 7, "SETTINGS_COUNTERS"),
        SliderLine("gamma_slider", 8, "SETTINGS_GAMMA", "100.0"),
        SliderLine("counter_slider", 9, "SETTINGS_COUNTER_DISTANCE", "100.0"),
    };
    // The line that depends on the form is the last one, so leaving it out in the game leaves no
    // hole between the others.
    if (!inGame)
        lines.push_back(SliderLine("counter_scale_slider", 10, "SETTINGS_COUNTER_SCALE", "2.0"));
    return Page("menu_settings_VIDEO", std::move(lines));
}

CGuiBlock AudioPage()
{
    return Page("menu_settings_AUDIO", {
                                           SliderLine("mastervolume_slider", 0, "SETTINGS_MASTER_VOLUME", "100.0"),
                                           SliderLine("effectvolume_slider", 1, "SETTINGS_EFFECT_VOLUME", "100.0"),
                                           SliderLine("musicvolume_slider", 2, "SETTINGS_MUSIC_VOLUME", "100.0"),
                                       });
}

CGuiBlock ControlsPage()
{
    return Page("menu_settings_CONTROLS", {
                                              SliderLine("scrollspeed_slider", 0, "SETTINGS_SCROLL_SPEED", "100.0"),
                                              SliderLine("zoomspeed_slider", 1, "SETTINGS_ZOOM_SPEED", "100.0"),
                                              BoxLine("legacy_camera_checkbox", 2, "SETTINGS_LEGACY_CAMERA"),
                                          });
}
} // namespace settings_screen_gui

// The form of the window decides its name and, through VideoPage, its list of controls; the rest
// is the same for both.
CGuiBlock BuildSettingsScreenType(bool inGame)
{
    using namespace settings_screen_gui;
    // The position is an offset from the centre, so half the size is taken off each way: -210,
    // -210 for a panel of 420 x 420.
    CGuiBlock window =
        Window(inGame ? "menu_settings_ingame" : "menu_settings", -WIDTH / 2, -HEIGHT / 2, WIDTH, HEIGHT, "CENTER");
    const char* tabs[] = {"SETTINGS_TAB_GAME", "SETTINGS_TAB_VIDEO", "SETTINGS_TAB_AUDIO", "SETTINGS_TAB_CONTROLS"};
    // Tabs are named from 1 while the loop counts from 0: settings_tab_1 starts at x 32 and
    // settings_tab_4 at 32 + 3 * 92 = 308, ending at 380.
    for (int index = 0; index < 4; ++index)
        window.Add(LabelledButton("settings_tab_" + std::to_string(index + 1), "GFX_menubar_button",
                                  32 + index * 92, 16, 72, 24, tabs[index]));
    // The four pages share one rectangle, so they are told apart by name and are meant to be seen
    // one at a time.
    window.Add(GamePage());
    window.Add(VideoPage(inGame));
    window.Add(AudioPage());
    window.Add(ControlsPage());
    window.Add(LabelledButton("ApplyButton", "GFX_menu_small_button", 20, HEIGHT - 48, 180, 32, "SETTINGS_APPLY",
                              LABEL_FONT));
    window.Add(LabelledButton("BackButton", "GFX_menu_small_button", 220, HEIGHT - 48, 180, 32, "SETTINGS_BACK",
                              LABEL_FONT));
    return window;
}

std::vector<SLocalisationRow> GetSettingsScreenTextRows()
{
    // The keys have to match those in the builders above letter for letter. Words between dollar
    // signs, such as $FILE$, are placeholders inside the text and must survive a rewording. The
    // counter scale row is given for both forms of the window.
    return {
        {"SETTINGS_TAB_GAME", "Game"},
        {"SETTINGS_TAB_VIDEO", "Video"},
        {"SETTINGS_TAB_AUDIO", "Audio"},
        {"SETTINGS_TAB_CONTROLS", "Controls"},
        {"SETTINGS_APPLY", "Apply"},
        {"SETTINGS_BACK", "Back"},
        {"SETTINGS_LESS", "<"},
        {"SETTINGS_MORE", ">"},
        {"SETTINGS_AUTOSAVE", "Autosave"},
        {"SETTINGS_RESOLUTION", "Resolution"},
        {"SETTINGS_REFRESH_RATE", "Refresh rate"},
        {"SETTINGS_MULTISAMPLE", "Multisampling"},
        {"SETTINGS_TREES", "Trees"},
        {"SETTINGS_WATER", "Detailed water"},
        {"SETTINGS_HIERARCHY", "Chain of command"},
        {"SETTINGS_UNIT_NAMES", "Unit names"},
        {"SETTINGS_COUNTERS", "Always counters"},
        {"SETTINGS_GAMMA", "Gamma"},
        {"SETTINGS_COUNTER_DISTANCE", "Counter distance"},
        {"SETTINGS_COUNTER_SCALE", "Counter scale"},
        {"SETTINGS_MASTER_VOLUME", "Master volume"},
        {"SETTINGS_EFFECT_VOLUME", "Effects volume"},
        {"SETTINGS_MUSIC_VOLUME", "Music volume"},
        {"SETTINGS_SCROLL_SPEED", "Scroll speed"},
        {"SETTINGS_ZOOM_SPEED", "Zoom speed"},
        {"SETTINGS_LEGACY_CAMERA", "Classic camera"},
        {"NEVER", "Never"},
        {"WEEKLY", "Weekly"},
        {"MONTHLY", "Monthly"},
        {"HALFYEAR", "Every six months"},
        {"YEARLY", "Yearly"},
        {"FIVE_YEAR", "Every five years"},
        {"RESTART_REQ", "Restart required"},
        {"RESTART_REQ_DESC", "The new display mode takes effect when the game starts again."},
        {"SM_ALERT", "Settings not saved"},
        {"SM_WP", "The settings file could not be written."},
        {"SETTINGS_UNREAD", "Settings not read whole"},
        {"SETTINGS_UNREAD_DESC", "Some settings could not be read and are at their defaults. The error log names "
                                 "them all. The file is kept as $FILE$. First: $LINE$"},
    };
}
