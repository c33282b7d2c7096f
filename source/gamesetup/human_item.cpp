// A row of the player list.

#include "gamesetup/human_item.h"

#include "gamesetup/save_transfer.h"
#include "gamesetup/start_list_rows.h"

#include "country/country.h"
#include "frontend/front_end.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "net/largefile_handler.h"

// Shows one human player as a list row with name, shield and save progress, and owns the transfer
// that carries the save to that player. The shield's clicks come through m_ShieldGlue to OnShield,
// which centres the map on the country's capital. Without a window the row still keeps its player
// and transfer but shows nothing.
CHumanItem::CHumanItem(CGui* gui, C3dObjectGroup* parent, CFrontEnd& frontEnd, const CHumanPlayer& player,
                       const char* windowType)
    : CStandardlistboxItem(gui, parent, windowType), m_FrontEnd(frontEnd), m_Player(player), m_ShieldGlue(this)
{
    m_ShieldGlue.m_OnClick = &CHumanItem::OnShield;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "name", player.GetName());
    SetElementText(*m_Window, "save_progress", "");
    if ((m_Shield = FindButton("player_shield")) != nullptr)
        m_Shield->AddObserver(&m_ShieldGlue);
    ShowShield(0);
}

void CHumanItem::ShowShield(int index)
{
    // The cast gives null for a missing shield too, so no separate test is needed.
    if (auto* icon = dynamic_cast<CIcon*>(m_Shield))
        icon->SetCountryIndex(index);
}

CHumanItem::~CHumanItem()
{
    // The glue is a member of this row, so the button must let go of it before it is destroyed.
    if (m_Shield != nullptr)
        m_Shield->RemoveObserver(&m_ShieldGlue);
}

CButton* CHumanItem::FindButton(const char* name) const
{
    return FindPressable(m_Window, name);
}

void CHumanItem::ShowCountry(const CCountryTag& country)
{
    // Set ahead of the window test, because OnShield reads the country from m_Player.
    m_Player.SetCountry(country);
    ShowShield(country.GetIndex());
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

void CHumanItem::SetTransfer(std::unique_ptr<CLargefileHandler> transfer)
{
    m_Transfer = std::move(transfer);
    // Read from m_Transfer, since the parameter is empty after the move.
    const int total = m_Transfer ? m_Transfer->GetTotal() : 0;
    // A total below 1 covers both no transfer and a division by zero; 300 received of 1200 shows
    // 0.25.
    ShowTransferProgress(total < 1 ? 0.0 : static_cast<double>(m_Transfer->GetReceived()) / total, false);
}

void CHumanItem::ShowTransferProgress(double fraction, bool done)
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, "save_progress", FormatSaveProgress(fraction, done));
}
