// The technology screen's element helpers.

#include "screens/technology/technology_elements.h"

#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/window.h"

namespace technology_elements
{
// Looks in the same order as SetText, so both mean the same element when a name exists in both
// kinds. Null tells a caller that the layout has no such text.
CGuiObject* FindText(const CWindow* window, const char* name)
{
    if (window == nullptr)
        return nullptr;
    if (CInstantTextBox* text = window->FindInstantTextBox(name))
        return text;
    return window->FindTextBox(name);
}

void SetText(const CWindow* window, const char* name, const std::string& text)
{
    if (window == nullptr)
        return;
    if (CInstantTextBox* instant = window->FindInstantTextBox(name))
        instant->SetText(text);
    else if (CGuiTextBox* box = window->FindTextBox(name))
        box->SetText(text);
}

// The first kind that has the name wins. Another order could make SetShown or IsElement pick a
// different element where kinds share a name.
CGuiObject* FindAny(const CWindow* window, const char* name)
{
    if (window == nullptr)
        return nullptr;
    if (CGuiObject* element = window->FindElement(name))
        return element;
    if (CIcon* icon = window->FindIcon(name))
        return icon;
    if (CInstantTextBox* text = window->FindInstantTextBox(name))
        return text;
    if (CListBox* list = window->FindListBox(name))
        return list;
    return window->FindScrollbar(name);
}

void SetShown(const CWindow* window, const char* name, bool shown)
{
    CGuiObject* element = FindAny(window, name);
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

// The present state is checked first, so repeating a call with the same value leaves the button
// untouched.
void SetButtonEnabled(CButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (!enabled && !button->IsDisabled())
        button->Disable();
    else if (enabled && button->IsDisabled())
        button->Enable();
}

// A missing window, a missing name and an element that is no button all become null here, which
// the other overload ignores.
void SetButtonEnabled(const CWindow* window, const char* name, bool enabled)
{
    SetButtonEnabled(window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr, enabled);
}

// Callers count frames from 1 and the icon from 0: frame 3 sets state 2. Frame 0 and negative
// frames give the first state.
void SetIconFrame(const CWindow* window, const char* name, int frame)
{
    if (CIcon* icon = window != nullptr ? window->FindIcon(name) : nullptr)
        icon->SetState(frame > 0 ? frame - 1 : 0);
}

// The null test is needed because a name not found also yields null, and the two would otherwise
// compare as equal.
bool IsElement(const CWindow* window, const char* name, const CGuiObject* element)
{
    return element != nullptr && FindAny(window, name) == element;
}

void ShowSprite(const CWindow* window, const char* name, const std::string& sprite, bool keepFrame)
{
    CIcon* icon = window != nullptr ? window->FindIcon(name) : nullptr;
    const CGraphics* graphics = icon != nullptr && icon->GetGui() != nullptr ? icon->GetGui()->GetGraphics() : nullptr;
    // An unknown sprite leaves the icon with the picture it has instead of an empty one.
    if (graphics == nullptr || graphics->GetTypes().FindSpriteType(sprite) == nullptr)
        return;
    // The frame is read before the sprite is replaced, since it has to be put back afterwards.
    // Without keepFrame the icon stays at whatever the replacement leaves.
    const int frame = icon->GetState();
    icon->ReplaceSprite(sprite);
    if (keepFrame)
        icon->SetState(frame);
}
} // namespace technology_elements
