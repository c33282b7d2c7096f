// The diplomacy screen's decision rows.

#include "screens/decision_entry.h"

#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "script/decision.h"
#include "script/event_text.h"

#include <cstdint>

// Ties one decision to one list row: the constructor sets the title and hooks the button, Update
// keeps the button's state in step with the decision's conditions, and a press travels through
// m_Glue to Activate, which takes the decision in the row's scope. Widgets are looked up by name
// in m_Window when needed rather than cached, so a null window simply skips the work. The button
// holds a pointer to m_Glue, so the row detaches it before the window or the row goes. The
// decision is held by reference and must outlive the row.
CDecisionEntry::CDecisionEntry(CGui* gui, C3dObjectGroup* parent, CListBox* list, const CDecision& decision,
                               const std::string& windowType, const CEventScope& scope)
    : CStandardlistboxItem(gui, parent, windowType), m_Glue(this), m_Decision(decision), m_List(list),
      m_Scope(scope)
{
    m_Scope.MakeRoot();
    m_Glue.m_OnClick = &CDecisionEntry::Activate;
    if (m_Window == nullptr)
        return;
    if (CInstantTextBox* name = m_Window->FindInstantTextBox(NAME_TEXT))
        name->SetText(m_Decision.GetTitleText(m_Scope));
    if (CButton* button = GetButton())
    {
        button->AddObserver(&m_Glue);
        if (!m_Decision.IsAllowed(m_Scope))
            button->Disable();
    }
}

CDecisionEntry::~CDecisionEntry()
{
    // A base destructor no longer reaches this class's DestroyWindow, so the glue has to come off
    // here, before the members are destroyed.
    DetachButton();
}

void CDecisionEntry::DestroyWindow()
{
    // Detach first: GetButton finds the button through m_Window, which the base call tears down.
    DetachButton();
    CStandardlistboxItem::DestroyWindow();
}

void CDecisionEntry::DetachButton()
{
    if (CButton* button = GetButton())
        button->RemoveObserver(&m_Glue);
}

CButton* CDecisionEntry::GetButton() const
{
    return m_Window != nullptr ? dynamic_cast<CButton*>(m_Window->FindButton(SELECT_BUTTON)) : nullptr;
}

void CDecisionEntry::Activate()
{
    CDecisionDataBase::GetInstance();
    CDecision::Take(&m_Decision, m_Scope);
}

void CDecisionEntry::Update()
{
    CButton* button = GetButton();
    if (button == nullptr)
        return;
    // Stricter than the constructor, which tests only IsAllowed. The button is touched only when
    // its state differs from the result.
    const bool allowed = m_Decision.IsAllowed(m_Scope) && m_Decision.IsPotential(m_Scope);
    if (allowed && button->IsDisabled())
        button->Enable();
    else if (!allowed && !button->IsDisabled())
        button->Disable();
}

bool CDecisionEntry::OwnsElement(const CGuiObject* element) const
{
    // A null element must be refused, or it would equal the null result of a lookup for a widget
    // the window lacks.
    if (m_Window == nullptr || element == nullptr)
        return false;
    return element == m_Window->FindInstantTextBox(NAME_TEXT) || element == GetButton() ||
           element == m_Window->FindIcon(INFO_ICON);
}

// Each hover reads the texts from the scope's seed, so that a description
// that draws reads the same every time.
STooltip CDecisionEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr || !OwnsElement(element))
        return tooltip;
    *m_Scope.GetRandomState() = static_cast<std::uint32_t>(m_Scope.GetSeed());
    // Names can tell the widgets apart here because OwnsElement has already ruled out a widget of
    // the same name in another row.
    const std::string& name = element->GetName();
    if (name == NAME_TEXT)
        tooltip.m_Texts[0] = m_Decision.GetDescText(m_Scope);
    else if (name == SELECT_BUTTON)
        tooltip.m_Texts[0] = m_Decision.GetEffectText(m_Scope);
    else if (name == INFO_ICON)
        tooltip.m_Texts[0] = TrimScriptText(m_Decision.GetAllow().GetListDescription(m_Scope, false, 0));
    return tooltip;
}
