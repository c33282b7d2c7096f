#pragma once
// Where a window's shown texts stand on the screen and whether each fits its
// box: the text elements a visible window holds (text boxes, labels, edit
// boxes, the labels of buttons, the rows of its lists), each with its box, its
// font's measure of the text and the rectangle its ink covers; the faults a
// player sees: a text that runs out of its box or is cut, two texts drawn
// over one another, a raw text key.

#include "graphics/font.h"
#include "graphics/text_sprite.h"
#include "gui/edit_box.h"
#include "gui/fixed_window.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/text_object.h"
#include "gui/window.h"
#include "text/localised_text.h"
#include "text/text_database.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace shown_text_layout
{
struct SRect
{
    int m_Left = 0;
    int m_Top = 0;
    int m_Width = 0;
    int m_Height = 0;

    bool Overlaps(const SRect& other) const
    {
        return m_Left < other.m_Left + other.m_Width && other.m_Left < m_Left + m_Width &&
               m_Top < other.m_Top + other.m_Height && other.m_Top < m_Top + m_Height;
    }
};

// A text as the screen shows it.
struct SShownText
{
    std::string m_Text;
    std::string m_Element;
    CFont* m_Font = nullptr;
    // The element's box; a height of 0 grows with the text.
    SRect m_Box;
    int m_MarginX = 0;
    int m_MarginY = 0;
    // 0 left, 1 right, 2 centred.
    int m_Format = 0;
    // Whether the element breaks its text into lines at its box's width.
    bool m_Wraps = true;
};

// The text without its colour codes (the escape byte and its letter).
inline std::string WithoutCodes(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (static_cast<unsigned char>(text[i]) == 0xA7)
        {
            ++i;
            continue;
        }
        plain.push_back(text[i]);
    }
    return plain;
}

inline bool IsBlank(const std::string& text)
{
    const std::string plain = WithoutCodes(text);
    return plain.find_first_not_of(" \t\n\r") == std::string::npos;
}

// The widest word of the text in the font, in pixels.
inline int WidestWord(CFont& font, const std::string& text)
{
    int widest = 0;
    std::string word;
    const auto measure = [&] {
        if (!word.empty())
            widest = std::max(widest, font.GetTextWidth(word));
        word.clear();
    };
    for (const char c : text)
    {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            measure();
        else
            word.push_back(c);
    }
    measure();
    return widest;
}

// The widest line of the text with no breaking but its own line ends.
inline int WidestLine(CFont& font, const std::string& text) { return font.GetTextWidth(text); }

// The lines the text takes when it is broken at blanks to the width.
inline int LineCount(CFont& font, const std::string& text, int width)
{
    int lines = 0;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph))
    {
        ++lines;
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word)
        {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && font.GetTextWidth(longer) > width)
            {
                ++lines;
                line = word;
            }
            else
                line = longer;
        }
    }
    return std::max(lines, 1);
}

// The rectangle the text's ink covers in its box.
inline SRect InkOf(const SShownText& shown)
{
    CFont& font = *shown.m_Font;
    const int inner = std::max(1, shown.m_Box.m_Width - 2 * shown.m_MarginX);
    const int width = std::min(shown.m_Wraps ? std::max(WidestWord(font, shown.m_Text),
                                                        std::min(WidestLine(font, shown.m_Text), inner))
                                             : WidestLine(font, shown.m_Text),
                               inner);
    const int lines = shown.m_Wraps ? LineCount(font, shown.m_Text, inner) : 1;
    SRect ink;
    ink.m_Width = width;
    ink.m_Height = lines * font.GetLineHeight();
    ink.m_Top = shown.m_Box.m_Top + shown.m_MarginY;
    if (shown.m_Format == 1)
        ink.m_Left = shown.m_Box.m_Left + shown.m_Box.m_Width - shown.m_MarginX - width;
    else if (shown.m_Format == 2)
        ink.m_Left = shown.m_Box.m_Left + (shown.m_Box.m_Width - width) / 2;
    else
        ink.m_Left = shown.m_Box.m_Left + shown.m_MarginX;
    return ink;
}

// Empty when the text fits its box (broken into lines where the element
// breaks it); else what does not.
inline std::string FindMisfit(const SShownText& shown)
{
    CFont& font = *shown.m_Font;
    const int inner = shown.m_Box.m_Width - 2 * shown.m_MarginX;
    // A pixel of a glyph's overhang is no fault.
    constexpr int SLACK = 1;
    const int wide = shown.m_Wraps ? WidestWord(font, shown.m_Text) : WidestLine(font, shown.m_Text);
    std::ostringstream fault;
    if (wide > inner + SLACK)
        fault << "\"" << shown.m_Text << "\" in " << shown.m_Element << " is " << wide << " px wide in a box of "
              << inner;
    else if (shown.m_Box.m_Height > 0)
    {
        const int lines = shown.m_Wraps ? LineCount(font, shown.m_Text, inner) : 1;
        const int high = lines * font.GetLineHeight();
        // A line's descenders may reach a few pixels below a one-line box.
        if (high > shown.m_Box.m_Height - 2 * shown.m_MarginY + font.GetLineHeight() / 3)
            fault << "\"" << shown.m_Text << "\" in " << shown.m_Element << " takes " << lines << " lines, " << high
                  << " px, in a box " << shown.m_Box.m_Height << " px high";
    }
    return fault.str();
}

// Empty when the text is no text key and no missing key's stand-in; a
// window that lists files may show names in the keys' lower-case form.
inline std::string FindRawKey(const std::string& text, bool fileNames = false)
{
    static const std::regex upperKey("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+( ?\\.\\.\\.)?$");
    static const std::regex lowerKey("^[a-z][a-z0-9]*(_[a-z0-9]+)+( ?\\.\\.\\.)?$");
    const std::string plain = WithoutCodes(text);
    if (plain.find("NO_TEXT_FOR_KEY") != std::string::npos || std::regex_search(plain, upperKey) ||
        (!fileNames && std::regex_search(plain, lowerKey)))
        return plain;
    if (CTextDatabase::Get().FindEntry(plain) != nullptr && GetLocalisedText(plain) != plain)
        return plain;
    return {};
}

inline SShownText FromTextObject(const C2dTextObject& object, const std::string& text, const char* kind)
{
    SShownText shown;
    shown.m_Text = text;
    shown.m_Element = kind;
    shown.m_Font = object.GetFont();
    const SScreenPoint at = object.GetDrawnPosition();
    shown.m_Box = {at.x, at.y, object.GetBoxWidth(), object.GetBoxHeight()};
    shown.m_MarginX = object.GetBorderWidth();
    shown.m_MarginY = object.GetBorderHeight();
    shown.m_Format = object.GetFormat();
    return shown;
}

inline SShownText FromTextSprite(const CTextSprite& sprite, CFont* font, const std::string& text, const char* kind)
{
    SShownText shown;
    shown.m_Text = text;
    shown.m_Element = kind;
    shown.m_Font = font;
    const SVector2 at = sprite.GetScreenPosition();
    shown.m_Box = {static_cast<int>(at.x), static_cast<int>(at.y), sprite.GetBoxWidth(), sprite.GetBoxHeight()};
    shown.m_MarginX = sprite.GetMarginX();
    shown.m_MarginY = sprite.GetMarginY();
    shown.m_Format = sprite.GetAlignment();
    return shown;
}

inline void GatherElement(const CGuiObject& element, std::vector<SShownText>& texts);

// The shown texts of the visible window and what it holds, in their screen
// boxes; texts without a box of their own (a sprite sized to its text) are
// left out, as are blank ones.
inline void GatherWindow(const CWindow& window, std::vector<SShownText>& texts)
{
    if (const auto* fixed = dynamic_cast<const CFixedWindow*>(&window))
        for (const CGuiObject* child : fixed->GetChildList())
            if (child != nullptr && child->IsVisible())
                GatherElement(*child, texts);
}

inline void GatherElement(const CGuiObject& element, std::vector<SShownText>& texts)
{
    const auto keep = [&texts](SShownText shown, const std::string& name) {
        if (shown.m_Font == nullptr || IsBlank(shown.m_Text) || shown.m_Box.m_Width <= 0)
            return;
        shown.m_Element += " \"" + name + "\"";
        texts.push_back(std::move(shown));
    };
    const std::string name = element.GetName();
    if (const auto* box = dynamic_cast<const CGuiTextBox*>(&element))
    {
        if (const auto* sprite = dynamic_cast<const CTextSprite*>(box->GetDrawingObject()))
            keep(FromTextSprite(*sprite, box->GetFont(), box->GetShownText(), "text box"), name);
    }
    else if (const auto* instant = dynamic_cast<const CInstantTextBox*>(&element))
    {
        if (const C2dTextObject* object = instant->GetTextObject())
            keep(FromTextObject(*object, instant->GetShownText(), "label"), name);
    }
    else if (const auto* labelled = dynamic_cast<const CLabelledButton*>(&element))
    {
        if (const auto* object = dynamic_cast<const C2dTextObject*>(labelled->GetDrawingObject()))
            keep(FromTextObject(*object, labelled->GetLabelText(), "button"), name);
        else if (const auto* sprite = dynamic_cast<const CTextSprite*>(labelled->GetDrawingObject()))
            keep(FromTextSprite(*sprite, labelled->GetFont(), labelled->GetLabelText(), "button"), name);
    }
    else if (const auto* list = dynamic_cast<const CListBox*>(&element))
    {
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const CWindow* rowWindow = row->GetWindow(); rowWindow != nullptr && rowWindow->IsVisible())
                GatherWindow(*rowWindow, texts);
    }
    else if (const auto* window = dynamic_cast<const CWindow*>(&element))
        GatherWindow(*window, texts);
}

// The faults of the window's shown texts: each that does not fit its box,
// each pair drawn over one another, each raw key; one line each.
inline std::vector<std::string> FindLayoutFaults(const std::vector<SShownText>& texts, bool fileNames = false)
{
    std::vector<std::string> faults;
    std::vector<SRect> inks;
    for (const SShownText& shown : texts)
    {
        if (std::string misfit = FindMisfit(shown); !misfit.empty())
            faults.push_back(std::move(misfit));
        if (std::string key = FindRawKey(shown.m_Text, fileNames); !key.empty())
            faults.push_back("raw key \"" + key + "\" in " + shown.m_Element);
        inks.push_back(InkOf(shown));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (inks[i].Overlaps(inks[j]))
                faults.push_back("\"" + texts[i].m_Text + "\" in " + texts[i].m_Element + " overlaps \"" +
                                 texts[j].m_Text + "\" in " + texts[j].m_Element);
    return faults;
}

inline std::vector<std::string> FindLayoutFaults(const CWindow& window, bool fileNames = false)
{
    std::vector<SShownText> texts;
    GatherWindow(window, texts);
    return FindLayoutFaults(texts, fileNames);
}
} // namespace shown_text_layout
