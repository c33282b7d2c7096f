// The diplomacy screen's faction windows and continent buttons.

#include "screens/diplomacy/diplomacy_filter_windows.h"

#include "gui/button.h"
#include "gui/window.h"
#include "screens/diplomacy/diplomacy_view.h"

// Joins faction symbols and continent buttons to the view's filters: a press passes through the
// object's glue to ShowFaction or ShowContinent with the stored faction or continent. Neither
// class owns its widget, yet both destructors call RemoveObserver on it, so these objects must be
// destroyed before the window or button they were given.
CDiplomacyFactionWindow::CDiplomacyFactionWindow(CWindow* window, CDiplomacyView& owner, const CFaction* faction)
    : m_Faction(faction), m_Window(window), m_Owner(owner), m_Glue(this)
{
    m_Glue.m_OnClick = &CDiplomacyFactionWindow::OnSymbolPressed;
    if (m_Window == nullptr)
        return;
    m_Symbol = dynamic_cast<CButton*>(m_Window->FindButton("faction_symbol_button"));
    // The symbol may be an icon of the same name, which is usable as a CButton. The big button is
    // tried only when both lookups fail.
    if (m_Symbol == nullptr)
        m_Symbol = m_Window->FindIcon("faction_symbol_button");
    if (m_Symbol == nullptr)
        m_Symbol = dynamic_cast<CButton*>(m_Window->FindButton("faction_symbol_big_button"));
    if (m_Symbol != nullptr)
        m_Symbol->AddObserver(&m_Glue);
}

CDiplomacyFactionWindow::~CDiplomacyFactionWindow()
{
    if (m_Symbol != nullptr)
        m_Symbol->RemoveObserver(&m_Glue);
}

void CDiplomacyFactionWindow::OnSymbolPressed()
{
    m_Owner.ShowFaction(m_Faction);
}

CDiplomacyContinentButton::CDiplomacyContinentButton(CButton* button, CDiplomacyView& owner,
                                                     const CContinent* continent)
    : m_Continent(continent), m_Button(button), m_Owner(owner), m_Glue(this)
{
    m_Glue.m_OnClick = &CDiplomacyContinentButton::OnPressed;
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Glue);
}

CDiplomacyContinentButton::~CDiplomacyContinentButton()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
}

void CDiplomacyContinentButton::OnPressed()
{
    m_Owner.ShowContinent(m_Continent);
}
