#pragma once
// The blocks of the generated .gui files and the element builders that the
// writers of the game's screens share: buttons, text boxes, the labels laid
// over buttons, icons, check boxes, lists, edit boxes, windows with their
// panel and the rows of lists, and the guiTypes file that holds them; and a
// .gfx file's sprite entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A block of a .gui file: its kind, its keys in writing order, its children.
class CGuiBlock
{
public:
    CGuiBlock(std::string kind, const std::string& name);

    CGuiBlock& Quoted(const std::string& key, const std::string& value);
    CGuiBlock& Plain(const std::string& key, const std::string& value);
    CGuiBlock& Point(const std::string& key, int x, int y);
    CGuiBlock& At(int x, int y) { return Point("position", x, y); }
    CGuiBlock& Size(int width, int height) { return Point("size", width, height); }
    CGuiBlock& Add(CGuiBlock child);
    CGuiBlock& Add(std::vector<CGuiBlock> children);

    // The block indented by depth tabs, its keys and children one deeper.
    std::string Write(int depth) const;

private:
    std::string m_Kind;
    std::vector<std::string> m_Lines;
    std::vector<CGuiBlock> m_Children;
};

namespace gui_block
{
inline constexpr const char* LABEL_FONT = "vic_18";
inline constexpr const char* SMALL_FONT = "Main_14";
// The panel that a window draws behind its elements, at the window's size.
inline constexpr const char* PANEL_SPRITE = "GFX_ingame_panel";
inline constexpr const char* LIST_BACKGROUND_SPRITE = "GFX_list_background";

CGuiBlock Button(const std::string& name, const std::string& sprite, int x, int y, const std::string& label,
                 const char* font = SMALL_FONT);
// A text box of the given box, showing the text of the key.
CGuiBlock Text(const std::string& name, int x, int y, int width, int height, const std::string& key,
               const char* font = SMALL_FONT, const char* format = "left");
// A text box of the kind a window finds by FindTextBox (the instant text
// boxes of Text are found by FindInstantTextBox); it takes the mouse.
CGuiBlock TextBox(const std::string& name, int x, int y, int width, int height, const std::string& key,
                  const char* font = SMALL_FONT, const char* format = "left");
CGuiBlock Icon(const std::string& name, const std::string& sprite, int x, int y, const char* orientation = nullptr);
CGuiBlock CheckBox(const std::string& name, int x, int y);
// A list with the vertical scroll bar to the right of its box; no background
// sprite when background is null.
CGuiBlock List(const std::string& name, int x, int y, int width, int height,
               const char* background = LIST_BACKGROUND_SPRITE);
CGuiBlock Edit(const std::string& name, int x, int y, int width, int height, const char* font);
// A row window of a list: no panel.
CGuiBlock Row(const std::string& name, int width, int height);
// The height of a line of the font that labels use.
int LineHeight(std::string_view font);
// The label of an element, as a text box of its own "<name>_label" that lets
// the mouse through.
CGuiBlock Label(const std::string& name, int x, int y, int width, const std::string& key, const char* font,
                const char* format);
// A button of the given sprite size with its label centred over it.
std::vector<CGuiBlock> LabelledButton(const std::string& name, const std::string& sprite, int x, int y, int width,
                                      int height, const std::string& label, const char* font = SMALL_FONT);
// A horizontal slider from 0 to the maximum in steps of the step size.
CGuiBlock Slider(const std::string& name, int x, int y, int width, const char* maxValue = "100.0",
                 const char* stepSize = "1.0");
// A vertical slider of the given height from 0 to the maximum.
CGuiBlock VerticalSlider(const std::string& name, int x, int y, int height, const char* maxValue = "100.0");
// A check box with its label to the right, in the given width.
std::vector<CGuiBlock> LabelledCheckBox(const std::string& name, int x, int y, int width, const std::string& label);
// A window, with the panel (of the sprite given) behind it unless panel is
// false.
CGuiBlock Window(const std::string& name, int x, int y, int width, int height, const char* orientation = nullptr,
                 bool panel = true, const char* panelSprite = PANEL_SPRITE);
// The text of a .gui file holding the types.
std::string WriteGuiTypes(const std::vector<CGuiBlock>& types);
// A spriteType entry of a .gfx file's spriteTypes block.
std::string SpriteTypeEntry(const std::string& name, const std::string& picture, int frames);
// A TGA picture of the frames side by side, each filled with its colour
// (0xRRGGBB) inside a dark rim.
std::vector<std::uint8_t> FramePicture(int frames, int frameWidth, int height, const std::uint32_t* colours);
} // namespace gui_block
