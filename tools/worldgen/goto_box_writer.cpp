// The go-to box, centred high on a 1024 x 768 screen so that the map below
// stays in view.

#include "worldgen/goto_box_writer.h"

#include "worldgen/gui_block.h"

namespace goto_box_gui
{
using namespace gui_block;

constexpr int BOX_WIDTH = 400;
constexpr int BOX_HEIGHT = 300;
constexpr int LIST_WIDTH = 380;

// CENTER measures the offset from the middle of the screen. On 1024 x 768 the left edge lands at
// 512 - 200 = 312 and the top at 384 - 260 = 124.
CGuiBlock GotoBoxWindow()
{
    CGuiBlock window = Window("goto_box", -BOX_WIDTH / 2, -260, BOX_WIDTH, BOX_HEIGHT, "CENTER");
    window.Add(Text("goto_title", 10, 8, 380, 16, "GOTO_TITLE", SMALL_FONT));
    window.Add(Edit("goto_edit", 10, 32, LIST_WIDTH, 24, SMALL_FONT));
    // The list ends at 62 + 190 = 252, which leaves 12 pixels above the buttons at 264.
    window.Add(List("provinces", 10, 62, LIST_WIDTH, 190));
    window.Add(LabelledButton("goto", "GFX_menubar_button", 10, 264, 72, 24, "GOTO_GO"));
    // Mirrors the other button: 400 - 82 = 318, plus the width of 72, ends at 390, the same margin
    // of 10.
    window.Add(LabelledButton("cancel", "GFX_menubar_button", BOX_WIDTH - 82, 264, 72, 24, "GOTO_CANCEL"));
    return window;
}
} // namespace goto_box_gui

std::string BuildGotoBoxGui()
{
    return gui_block::WriteGuiTypes({goto_box_gui::GotoBoxWindow()});
}

std::vector<SLocalisationRow> GetGotoBoxTextRows()
{
    return {
        {"GOTO_TITLE", "Go to a province: its number or the beginning of its name"},
        {"GOTO_GO", "Go"},
        {"GOTO_CANCEL", "Cancel"},
    };
}

std::vector<SGeneratedFile> BuildGotoBoxFiles()
{
    const std::string gui = BuildGotoBoxGui();
    // The text goes out byte for byte, with no terminating zero.
    return {{GOTO_BOX_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())}};
}
