#pragma once
// Texts written into a window's elements by name, whatever kind of text
// element the interface file made.

#include <string>

class CGuiObject;
class CWindow;

// The text of the window's element of that name, an instant or a plain text
// box; nothing when the window has no such element.
void SetElementText(const CWindow& window, const std::string& name, const std::string& text);
// The label of a labelled button; nothing for any other element or none.
void SetButtonLabel(CGuiObject* button, const std::string& text);
// Enables or disables a button when it stands otherwise; nothing for any
// other element or none.
void SetButtonEnabled(CGuiObject* button, bool enabled);
// Shows or hides an element a window may lack.
void SetElementShown(CGuiObject* element, bool shown);
