// A row of the player list.

#include "gamesetup/human_item.h"

#include "country/country.h"
#include "frontend/front_end.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"

CHumanItem::CHumanItem(CGui* gui, C3dObjectGroup* parent, CFrontEnd& frontEnd, const CHumanPlayer& player,
                       const char* windowType)
    : CStandardlistboxItem(gui, parent, windowType), m_FrontEnd(frontEnd), m_Player(player), m_ShieldGlue(this)
{
    m_ShieldGlue.m_OnClick = &CHumanItem::OnShield;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "name", player.GetName());
    if ((m_Shield = FindButton("player_shield")) != nullptr)
    {
        m_Shield->AddObserver(&m_ShieldGlue);
        if (auto* icon = dynamic_cast<CIcon*>(m_Shield))
            icon->SetCountryIndex(0);
    }
}

CHumanItem::~CHumanItem()
{
    if (m_Shield != nullptr)
        m_Shield->RemoveObserver(&m_ShieldGlue);
}

CButton* CHumanItem::FindButton(const char* name) const
{
    return m_Window != nullptr ? dynamic_cast<CButton*>(m_Window->FindButton(name)) : nullptr;
}

void CHumanItem::ShowCountry(const CCountryTag& country)
{
    m_Player.SetCountry(country);
    if (auto* icon = dynamic_cast<CIcon*>(m_Shield))
        icon->SetCountryIndex(country.GetIndex());
    if (m_Window != nullptr)
        SetElementText(*m_Window, "name", m_Player.GetName() + " (" + country.GetName() + ")");
}

void CHumanItem::OnShield()
{
    const CCountry* country = m_Player.GetCountry().GetIndex() != 0 ? m_Player.GetCountry().GetCountry() : nullptr;
    if (country == nullptr)
        return;
    if (CProvince* capital = CCurrentGameState::Get().GetProvince(country->GetCapital()))
        m_FrontEnd.CenterOnProvince(*capital);
}
