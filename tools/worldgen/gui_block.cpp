/*
 * Builds the text of interface files from a tree of blocks, and the simple pictures and sprite
 * entries that go with it. A block gathers finished "key = value" lines and child blocks; the
 * builder functions fill in the usual lines for each kind of element, and callers nest the results
 * with Add. Nothing is put into its final form until WriteGuiTypes walks the tree and indents each
 * block by its depth. Names, keys and sprites are written as given, so whether they exist
 * elsewhere is up to the caller.
 */
#include "worldgen/gui_block.h"

#include <cstddef>
#include <cstdint>
#include <utility>

// The name is stored as an ordinary line, which makes it the first one in every block.
CGuiBlock::CGuiBlock(std::string kind, const std::string& name) : m_Kind(std::move(kind))
{
    Quoted("name", name);
}

// The value is not escaped, so it must not contain a double quote. Returning the block itself lets
// calls be chained.
CGuiBlock& CGuiBlock::Quoted(const std::string& key, const std::string& value)
{
    m_Lines.push_back(key + " = \"" + value + "\"");
    return *this;
}

// For values that stand without quotes: numbers, words such as yes, and braced groups.
CGuiBlock& CGuiBlock::Plain(const std::string& key, const std::string& value)
{
    m_Lines.push_back(key + " = " + value);
    return *this;
}

CGuiBlock& CGuiBlock::Point(const std::string& key, int x, int y)
{
    return Plain(key, "{ x = " + std::to_string(x) + " y = " + std::to_string(y) + " }");
}

// The child is taken by value, so it has to be complete by now: later changes to the caller's
// block do not reach the tree. The result is the parent, not the child.
CGuiBlock& CGuiBlock::Add(CGuiBlock child)
{
    m_Children.push_back(std::move(child));
    return *this;
}

// Takes the pairs that LabelledButton and LabelledCheckBox return, keeping their order.
CGuiBlock& CGuiBlock::Add(std::vector<CGuiBlock> children)
{
    for (CGuiBlock& child : children)
        m_Children.push_back(std::move(child));
    return *this;
}

// Lines come out in the order they were added, and all of them before the first child, even when a
// line was added after a child.
std::string CGuiBlock::Write(int depth) const
{
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    std::string text = indent + m_Kind + " = {\n";
    for (const std::string& line : m_Lines)
        text += indent + "\t" + line + "\n";
    for (const CGuiBlock& child : m_Children)
        text += child.Write(depth + 1);
    return text + indent + "}\n";
}

namespace gui_block
{
// An empty label leaves out the font, text and format lines altogether; LabelledButton relies on
// this to put its text in a separate element.
CGuiBlock Button(const std::string& name, const std::string& sprite, int x, int y, const std::string& label,
                 const char* font)
{
    CGuiBlock button("guiButtonType", name);
    button.Quoted("spriteType", sprite).At(x, y);
    if (!label.empty())
        button.Quoted("buttonFont", font).Quoted("buttonText", label).Plain("format", "centre");
    return button;
}

CGuiBlock Text(const std::string& name, int x, int y, int width, int height, const std::string& key,
               const char* font, const char* format)
{
    CGuiBlock text("instantTextBoxType", name);
    text.At(x, y).Quoted("font", font).Quoted("text", key);
    text.Plain("maxWidth", std::to_string(width)).Plain("maxHeight", std::to_string(height));
    return text.Plain("format", format).Plain("fixedsize", "yes");
}

// Writes the same lines as Text and differs only in the block's kind.
CGuiBlock TextBox(const std::string& name, int x, int y, int width, int height, const std::string& key,
                  const char* font, const char* format)
{
    CGuiBlock text("textBoxType", name);
    text.At(x, y).Quoted("font", font).Quoted("text", key);
    text.Plain("maxWidth", std::to_string(width)).Plain("maxHeight", std::to_string(height));
    return text.Plain("format", format).Plain("fixedsize", "yes");
}

CGuiBlock Icon(const std::string& name, const std::string& sprite, int x, int y, const char* orientation)
{
    CGuiBlock icon("iconType", name);
    icon.Quoted("spriteType", sprite).At(x, y);
    if (orientation != nullptr)
        icon.Quoted("orientation", orientation);
    return icon;
}

CGuiBlock CheckBox(const std::string& name, int x, int y)
{
    return CGuiBlock("checkboxType", name).Quoted("spriteType", "GFX_checkbox").At(x, y);
}

namespace
{
// The limits and the step are passed as text and written unchanged, so the caller decides on their
// decimals.
CGuiBlock AnySlider(const std::string& name, int x, int y, int width, int height, const char* maxValue,
                    const char* stepSize, const char* horizontal)
{
    return CGuiBlock("scrollbarType", name)
        .Quoted("parent", "standardScrollbar")
        .Quoted("slider", "scrollSlider")
        .Quoted("track", "scrollTrack")
        .Quoted("leftButton", "scrollLeft")
        .Quoted("rightButton", "scrollRight")
        .Size(width, height)
        .At(x, y)
        .Plain("maxValue", maxValue)
        .Plain("minValue", "0.0")
        .Plain("stepSize", stepSize)
        .Plain("horizontal", horizontal);
}
} // namespace

CGuiBlock Slider(const std::string& name, int x, int y, int width, const char* maxValue, const char* stepSize)
{
    return AnySlider(name, x, y, width, 18, maxValue, stepSize, "1");
}

// The 18 that is a Slider's height is the width here, and the step is fixed at 1.0.
CGuiBlock VerticalSlider(const std::string& name, int x, int y, int height, const char* maxValue)
{
    return AnySlider(name, x, y, 18, height, maxValue, "1.0", "0");
}

// The label starts 20 to the right of the box and is 20 narrower, so the pair stays within width:
// at x 10 and width 200 it runs from 30 to 210.
std::vector<CGuiBlock> LabelledCheckBox(const std::string& name, int x, int y, int width, const std::string& label)
{
    return {CheckBox(name, x, y), Label(name, x + 20, y + 3, width - 20, label, SMALL_FONT, "left")};
}

CGuiBlock List(const std::string& name, int x, int y, int width, int height, const char* background)
{
    CGuiBlock list("listBoxType", name);
    list.At(x, y).Size(width, height);
    if (background != nullptr)
        list.Quoted("background", background);
    return list.Quoted("scrollbarType", "listScrollbar").Point("borderSize", 2, 2).Plain("spacing", "1");
}

CGuiBlock Edit(const std::string& name, int x, int y, int width, int height, const char* font)
{
    CGuiBlock edit("editBoxType", name);
    edit.At(x, y).Size(width, height).Point("cursor", 4, 2).Quoted("font", font).Quoted("text", "GUI_DEFAULT_TEXT");
    return edit.Point("borderSize", 4, 4);
}

// A window without position, orientation or panel, leaving just its name and size.
CGuiBlock Row(const std::string& name, int width, int height)
{
    return Window(name, 0, 0, width, height, nullptr, false);
}

// The string_view compares the characters, not the pointers. Every font other than LABEL_FONT
// counts as 10 high.
int LineHeight(std::string_view font)
{
    return font == LABEL_FONT ? 20 : 10;
}

// The element keeps its sprite's frames (idle, pressed or selected, under the
// mouse, disabled) whole: the GUI's labelled sprites lay the text out over
// all the frames of the picture.
CGuiBlock Label(const std::string& name, int x, int y, int width, const std::string& key, const char* font,
                const char* format)
{
    // The suffix keeps the label's name apart from its element's, and the 2 extra pixels give the
    // line some room.
    return Text(name + "_label", x, y, width, LineHeight(font) + 2, key, font, format)
        .Plain("allwaystransparent", "yes");
}

std::vector<CGuiBlock> LabelledButton(const std::string& name, const std::string& sprite, int x, int y, int width,
                                      int height, const std::string& label, const char* font)
{
    // Centres the label vertically by the font's height: on a button 24 high, a font of 10 starts
    // (24 - 10) / 2 = 7 below the top.
    return {Button(name, sprite, x, y, ""), Label(name, x, y + (height - LineHeight(font)) / 2, width, label, font,
                                                  "centre")};
}

// The panel button comes first, as the window finds its background among the
// buttons read after the key.
CGuiBlock Window(const std::string& name, int x, int y, int width, int height, const char* orientation, bool panel,
                 const char* panelSprite)
{
    CGuiBlock window("windowType", name);
    window.At(x, y).Size(width, height);
    if (orientation != nullptr)
        window.Quoted("orientation", orientation);
    if (panel)
    {
        // The window's background line and the child button must carry the same name. The button
        // is added before the window is returned, so whatever the caller adds comes after it.
        const std::string background = name + "_background";
        window.Quoted("background", background);
        window.Add(CGuiBlock("guiButtonType", background).Quoted("spriteType", panelSprite));
    }
    return window;
}

std::string WriteGuiTypes(const std::vector<CGuiBlock>& types)
{
    std::string text = "guiTypes = {\n";
    for (const CGuiBlock& type : types)
        text += type.Write(1);
    return text + "}\n";
}

// A TGA, 32 bits, origin at the top: the frames side by side, each filled
// with its colour inside a dark rim.
std::vector<std::uint8_t> FramePicture(int frames, int frameWidth, int height, const std::uint32_t* colours)
{
    const int width = frames * frameWidth;
    // The 18 bytes of the header: type 2 is uncompressed true colour, and 8 | 0x20 means eight
    // alpha bits and rows from the top. Width and height are split low byte first, 300 becoming 44
    // and 1, so neither may exceed 65535.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                                       static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
                                       32, 8 | 0x20};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int inner = x % frameWidth;
            const bool rim = inner < 1 || inner >= frameWidth - 1 || y < 1 || y >= height - 1;
            // One colour is read for each frame, so the array needs at least as many entries as
            // there are frames.
            const std::uint32_t colour = colours[x / frameWidth];
            const auto channel = [&](int shift) {
                return static_cast<std::uint8_t>(((colour >> shift) & 0xFF) / (rim ? 3 : 1));
            };
            // TGA stores blue first, so colours read as 0xRRGGBB: 0x306090 gives 0x90, 0x60, 0x30.
            // On the rim each is divided by 3, 0x90 (144) becoming 48. The top byte is ignored, as
            // alpha is fixed at 255.
            bytes.insert(bytes.end(), {channel(0), channel(8), channel(16), 255});
        }
    return bytes;
}

// Indented by one tab to sit inside an enclosing block, which the caller has to write. The frame
// count should be the one the picture was made with.
std::string SpriteTypeEntry(const std::string& name, const std::string& picture, int frames)
{
    return "\tspriteType = {\n\t\tname = \"" + name + "\"\n\t\ttextureFile = \"" + picture +
           "\"\n\t\tnoOfFrames = " + std::to_string(frames) + "\n\t}\n";
}
} // namespace gui_block
