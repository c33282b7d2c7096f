// The game screen's statistics ledger: opened by the top bar's button or the
// named command, it pauses a single-player game while open; closing it
// remembers its page, and the frame deletes it at its end.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "gui/window.h"
#include "screens/country_view.h"
#include "screens/ledger/ledger_tooltips.h"
#include "screens/ledger/statistics_ledger.h"
#include "screens/top_bar.h"

int CInGameIdler::GetStatisticsLedgerPage() const
{
    return m_StatisticsLedger != nullptr ? m_StatisticsLedger->GetPage() : m_LedgerPage;
}

void CInGameIdler::ToggleStatisticsLedger()
{
    CloseProvinceView();
    if (IsCountryViewOpen())
        ToggleCountryView(m_CurrentCountryView);
    if (m_StatisticsLedger != nullptr)
    {
        CloseStatisticsLedger();
        return;
    }
    m_LedgerWasPaused = IsPaused();
    if (!IsMultiplayerGame() && !IsPaused())
        TogglePause();
    ScaleMenuBackground();
    m_StatisticsLedger = std::make_unique<CStatisticsLedger>(*this, m_Gui, m_Graphics, GetRootWindow(), m_LedgerPage,
                                                             CStatisticsLedger::TOP_COLOUR_TYPE);
    m_StatisticsLedger->Show();
    if (m_TopBar != nullptr)
    {
        m_TopBar->Hide();
        if (CWindow* bar = m_TopBar->GetWindow())
            bar->BringToFront();
        m_TopBar->Show();
    }
    BringOpenDialogsToFront();
}

void CInGameIdler::OnLedgerButton()
{
    ToggleStatisticsLedger();
}

void CInGameIdler::CloseStatisticsLedger()
{
    RequestLedgerClose();
    HideMenuBackground();
}

// The ledger goes with the request; the pause it made ends with it.
void CInGameIdler::UpdateStatisticsLedger()
{
    if (m_CloseLedgerRequest && m_StatisticsLedger != nullptr)
    {
        m_StatisticsLedger.reset();
        if (!m_LedgerWasPaused && IsPaused())
        {
            TogglePause();
            m_LedgerWasPaused = true;
        }
    }
    m_CloseLedgerRequest = false;
}

void CInGameIdler::RefreshLedger()
{
    if (m_StatisticsLedger != nullptr)
        m_StatisticsLedger->Refresh();
}

STooltip CInGameIdler::GetLedgerTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (m_StatisticsLedger != nullptr && m_StatisticsLedger->FindCellTooltip(element, tooltip.m_Texts[0]))
        return tooltip;
    return GetLedgerElementTooltip(element);
}
