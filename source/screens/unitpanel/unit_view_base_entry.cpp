// The unit panel's row base and the combat width figures its rows share.

#include "screens/unitpanel/unit_view_base_entry.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "maths/fixed_point.h"

CUnitViewBaseEntry::CUnitViewBaseEntry(CInGameIdler& shell, const std::string& windowType)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), windowType), m_Shell(shell)
{
}

void CUnitViewBaseEntry::Show()
{
    CStandardlistboxItem::Show();
    Refresh();
}

void CUnitViewBaseEntry::ShowObject()
{
    CStandardlistboxItem::ShowObject();
    Refresh();
}

CButton* CUnitViewBaseEntry::FindButton(const char* name) const
{
    // The cast gives null for an absent name and also for an element of that name that is not a
    // CButton, so callers need only the one null test.
    return m_Window != nullptr ? dynamic_cast<CButton*>(m_Window->FindButton(name)) : nullptr;
}

CIcon* CUnitViewBaseEntry::FindIcon(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindIcon(name) : nullptr;
}

CCheckBox* CUnitViewBaseEntry::FindCheckBox(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindCheckBox(name) : nullptr;
}

void CUnitViewBaseEntry::SetElementText(const char* name, const std::string& text) const
{
    if (m_Window == nullptr)
        return;
    // A text box wins over a button of the same name: the return below ends the search even when
    // the text was already right.
    if (CGuiTextBox* box = m_Window->FindTextBox(name))
    {
        // The text is set only when it differs, so a refresh that changes nothing leaves the box
        // alone.
        if (box->GetShownText() != text)
            box->SetText(text);
        return;
    }
    // A button without a label fails the cast and is left as it is.
    if (auto* label = dynamic_cast<CLabelledButton*>(m_Window->FindButton(name)); label != nullptr)
        if (label->GetLabelText() != text)
            label->SetLabel(text, nullptr);
}

void CUnitViewBaseEntry::SetFrame(const char* name, int frame) const
{
    // An icon is tried before a button of the same name. Both are handled as CButton, which
    // carries the state.
    CButton* element = FindIcon(name);
    if (element == nullptr)
        element = FindButton(name);
    // Frames count from 1 and states from 0, so frame 3 sets state 2. An element already in that
    // state is not touched.
    if (element != nullptr && element->GetState() != frame - 1)
        element->SetState(frame - 1);
}

CGuiObject* CUnitViewBaseEntry::FindNamed(const char* name) const
{
    if (m_Window == nullptr)
        return nullptr;
    // The first match wins, in the order general elements, icons, check boxes; a name used by two
    // kinds reaches only the earlier one.
    if (CGuiObject* element = m_Window->FindElement(name))
        return element;
    if (CGuiObject* icon = m_Window->FindIcon(name))
        return icon;
    return m_Window->FindCheckBox(name);
}

void CUnitViewBaseEntry::EnableButton(const char* name, bool enabled) const
{
    CButton* button = FindButton(name);
    // IsDisabled() differing from enabled means the button already is as wanted: for enabled =
    // true and a button that is not disabled, false != true returns here.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

void CUnitViewBaseEntry::ShowElement(const char* name, bool shown) const
{
    CGuiObject* element = FindNamed(name);
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void CUnitViewBaseEntry::HideKept(const char* name) const
{
    CGuiObject* element = FindNamed(name);
    // Icons are buttons too and take the flagged hide; other elements have only the plain one. A
    // null element fails both tests.
    if (auto* button = dynamic_cast<CButton*>(element))
        button->HideAndFlag();
    else if (element != nullptr)
        element->Hide();
}

bool CUnitViewBaseEntry::IsElement(const CGuiObject* element, const char* name) const
{
    // The null test comes first because FindNamed answers null for an absent name, which would
    // otherwise match a null element.
    return element != nullptr && FindNamed(name) == element;
}

int GetCombatWidthFrame(int width)
{
    // Each bound belongs to the band above it: 1999 gives 1, 2000 gives 2 and 8000 gives 5.
    // Negative widths fall into band 1.
    if (width < 2000)
        return 1;
    if (width < 4000)
        return 2;
    if (width < 6000)
        return 3;
    if (width < 8000)
        return 4;
    return 5;
}

std::string FormatCombatWidthLine(int width)
{
    // A hex escape runs on as long as hex digits follow, and it ends here only because Y and W are
    // none; a colour letter from A to F would need a split literal. A width of 2500 shows as 2.5.
    return ElementTooltips::Render("UNIT_COMBAT_WIDTH") + ": \xA7Y" + ThousandthsToString(width, 1) + "\xA7W\n";
}
