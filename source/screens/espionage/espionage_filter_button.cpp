// The intelligence screen's faction and continent filter buttons.

#include "screens/espionage/espionage_filter_button.h"

#include "gui/button.h"
#include "screens/espionage/espionage_view.h"

// The callback is set before the glue is registered. A null button is accepted: the object then
// observes nothing but still holds its faction.
CEspionageFilterButton::CEspionageFilterButton(CEspionageView& view, CButton* button, const CFaction* faction)
    : m_View(view), m_Button(button), m_Faction(faction), m_Glue(this)
{
    m_Glue.m_OnClick = &CEspionageFilterButton::OnClick;
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Glue);
}

// The faction stays null here, which is what sends OnClick to the continent branch.
CEspionageFilterButton::CEspionageFilterButton(CEspionageView& view, CButton* button, const CContinent* continent)
    : m_View(view), m_Button(button), m_Continent(continent), m_Glue(this)
{
    m_Glue.m_OnClick = &CEspionageFilterButton::OnClick;
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Glue);
}

// The button is not owned and must still be alive at this point, since the glue is taken off it.
CEspionageFilterButton::~CEspionageFilterButton()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
}

void CEspionageFilterButton::OnClick()
{
    if (m_Faction != nullptr)
        m_View.FilterByFaction(m_Faction);
    else if (m_Continent != nullptr)
        m_View.FilterByContinent(m_Continent);
}
