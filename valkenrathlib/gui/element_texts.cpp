/*
 * Small helpers find or cast a window element to the kind they can change and do nothing when it
 * is missing or of another kind, with instant text boxes tried before plain ones.
 */
#include "gui/element_texts.h"

#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/window.h"

void SetElementText(const CWindow& window, const std::string& name, const std::string& text)
{
    if (CInstantTextBox* box = window.FindInstantTextBox(name))
        box->SetText(text);
    else if (CGuiTextBox* textBox = window.FindTextBox(name))
        textBox->SetText(text);
}

void SetElementShown(CGuiObject* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void SetButtonEnabled(CGuiObject* element, bool enabled)
{
    auto* button = dynamic_cast<CButton*>(element);
    // When the disabled flag differs from the wanted enabled state, the button already stands
    // right: an enabled button asked to be enabled compares false with true and returns.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

void SetButtonLabel(CGuiObject* button, const std::string& text)
{
    if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
        labelled->SetLabel(text, nullptr);
}
