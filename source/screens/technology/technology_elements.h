#pragma once
// What the technology screen's windows and rows do with their elements by
// name: texts of either kind of text box, showing, enabling and frames.
// A missing element is passed over.

#include <string>

class CButton;
class CGuiObject;
class CWindow;

namespace technology_elements
{
// An instant text box of the name, else a text box.
void SetText(const CWindow* window, const char* name, const std::string& text);
CGuiObject* FindText(const CWindow* window, const char* name);
// An element of any kind: button, text box, sub-window, icon, instant text
// box, list or scroll bar, in that order.
CGuiObject* FindAny(const CWindow* window, const char* name);
void SetShown(const CWindow* window, const char* name, bool shown);
void SetButtonEnabled(const CWindow* window, const char* name, bool enabled);
// A null button is left alone.
void SetButtonEnabled(CButton* button, bool enabled);
// The icon's frame, from 1.
void SetIconFrame(const CWindow* window, const char* name, int frame);
// Whether the element is the named element of the window.
bool IsElement(const CWindow* window, const char* name, const CGuiObject* element);
// The icon shows the sprite when the graphics know it; keepFrame: with the
// frame it had.
void ShowSprite(const CWindow* window, const char* name, const std::string& sprite, bool keepFrame);
} // namespace technology_elements
