// The handlers of the game screen's buttons, the message log's toggle and
// the skins.

#include "application/in_game_idler.h"

#include "application/battle_plan_layer.h"
#include "application/in_game_screen.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "screens/battle_plan_manager.h"
#include "screens/combat_panel.h"
#include "screens/country_view.h"
#include "screens/goto_box.h"
#include "screens/top_bar.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"
#include "vfs/virtual_file_system.h"

void CInGameIdler::ToggleGotoBox()
{
    if (m_GotoBox == nullptr)
        return;
    if (m_GotoBox->IsVisible())
        m_GotoBox->Cancel();
    else
        m_GotoBox->Open();
}

// Opening rebuilds the rows at once: the shown faction is forgotten.
void CInGameIdler::ToggleGoalsWindow()
{
    if (m_GoalsView == nullptr)
        return;
    if (m_GoalsView->IsVisible())
    {
        m_GoalsView->Hide();
        return;
    }
    // The goals and modifiers windows exclude each other: opening either one hides the other, here
    // and in ToggleModifiersWindow.
    if (m_ModifiersView != nullptr)
        m_ModifiersView->Hide();
    m_GoalsView->Show();
    m_GoalsView->ClearShownFaction();
    m_GoalsView->Update();
}

// Opening refreshes the list at the next frame even on the same day.
void CInGameIdler::ToggleModifiersWindow()
{
    if (m_ModifiersView == nullptr)
        return;
    if (m_ModifiersView->IsVisible())
    {
        m_ModifiersView->Hide();
        return;
    }
    if (m_GoalsView != nullptr)
        m_GoalsView->Hide();
    m_ModifiersView->Show();
    m_ModifiersView->Update();
    // Comes after Update so that -1 is what remains, whatever day Update leaves behind.
    m_ModifiersView->SetLastDay(-1);
}

void CInGameIdler::TogglePlansWindow()
{
    if (m_BattlePlanManager == nullptr)
        return;
    if (m_BattlePlanManager->IsVisible())
        m_BattlePlanManager->Hide();
    else
        m_BattlePlanManager->Show();
}

void CInGameIdler::TogglePlanDisplay()
{
    // The layer's flag is flipped first, because ShowPlanDisplayFrame reads it back to choose the
    // button's state.
    m_BattlePlanLayer->SetPlansOnMap(!m_BattlePlanLayer->ArePlansOnMap());
    ShowPlanDisplayFrame();
}

void CInGameIdler::ShowPlanDisplayFrame()
{
    if (m_Screen == nullptr || m_Screen->GetMenuBar() == nullptr)
        return;
    // State 0 goes with plans shown and 1 with plans hidden. It is set from the layer's flag, not
    // flipped, so calling this repeatedly does no harm.
    if (auto* toggle = dynamic_cast<CButton*>(m_Screen->GetMenuBar()->FindButton("menubar_plans_toggle")))
        toggle->SetState(m_BattlePlanLayer->ArePlansOnMap() ? 0 : 1);
}

void CInGameIdler::OnMapModeButton(CButton* button)
{
    if (button != nullptr)
        m_MapModes->RunHandlerOfButton(button->GetName());
}

void CInGameIdler::UpdateMapModeButtons(int mode)
{
    m_MapModes->UpdateMapModeButtons(mode);
}

void CInGameIdler::ToggleMessageLog()
{
    if (m_LogToggledThisFrame || m_Screen == nullptr)
        return;
    CWindow* log = m_Screen->GetMessageLogWindow();
    CButton* open = m_Screen->GetOpenLogButton();
    if (log == nullptr)
        return;
    // The window's own visibility decides, not the stored flag, so the flag falls back into line
    // if something else has shown or hidden the log.
    m_MessageLogOpen = !log->IsVisible();
    if (m_MessageLogOpen)
        log->Show();
    else
        log->Hide();
    if (open != nullptr)
    {
        if (m_MessageLogOpen)
            open->Hide();
        else
            open->Show();
    }
    PlaceMessageLog();
    // Further calls return at the top until this flag is cleared, so two triggers in one frame
    // cannot cancel each other out. The early returns leave it unset.
    m_LogToggledThisFrame = true;
}

void CInGameIdler::PlaceMessageLog()
{
    CWindow* log = m_Screen != nullptr ? m_Screen->GetMessageLogWindow() : nullptr;
    if (log == nullptr)
        return;
    const CWindow* battle = m_CombatView != nullptr ? m_CombatView->GetWindow() : nullptr;
    if (battle == nullptr)
    {
        if (m_MessageLogMoved)
            log->SetPosition({m_MessageLogHomeX, m_MessageLogHomeY});
        m_MessageLogMoved = false;
        return;
    }
    // The home position is taken once, before the first move. Later calls while the combat window
    // is up must not read it again, or the place beside that window would become the home.
    if (!m_MessageLogMoved)
    {
        const SGuiPoint home = log->GetLayoutPosition();
        m_MessageLogHomeX = home.m_X;
        m_MessageLogHomeY = home.m_Y;
        m_MessageLogMoved = true;
    }
    const SGuiPoint at = battle->GetLayoutPosition();
    const int below = at.m_Y + battle->GetSize().m_Y;
    const int height = log->GetSize().m_Y;
    const int screenHeight = m_Gui != nullptr ? m_Gui->GetScreenHeight() : 0;
    int top = m_MessageLogHomeY;
    // Below the combat window if the log fits, else above it, else at its home height. With a
    // screen of 768, a log 200 high and a combat window at 100 that is 400 high, 500 + 200 fits
    // and top is 500. With that window at 250, 650 + 200 is too much, but 250 - 200 gives 50.
    // Without a GUI the screen height counts as 0.
    if (below + height <= screenHeight)
        top = below;
    else if (at.m_Y - height >= 0)
        top = at.m_Y - height;
    log->SetPosition({m_MessageLogHomeX, static_cast<std::int16_t>(top)});
}

void CInGameIdler::CloseUpgradeAllWindow()
{
    if (m_Screen != nullptr)
        m_Screen->CloseUpgradeAllWindow();
}

std::string CInGameIdler::FindTopBarSkin() const
{
    const CCountryTag tag = GetPlayerTag();
    if (!IsFileNameTag(tag))
        return std::string();
    const std::string path = std::string(TOP_BAR_SKIN_PREFIX) + tag.ToString() + ".dds";
    // The call needs both variables, but only its result matters here: whether the file exists. An
    // empty path means that no skin applies.
    std::int64_t length = 0;
    std::int64_t modified = 0;
    return CVirtualFileSystem::GetFileFacts(path, length, modified) ? path : std::string();
}

// Each country screen and the top bar show the player's country skin where
// one exists; without one the top bar keeps its window's background.
void CInGameIdler::ApplySkins()
{
    for (const std::unique_ptr<CCountryView>& view : m_CountryViews)
        if (view != nullptr)
            view->RefreshSkin();
    // An empty path is passed on too, so a change to a country without a skin also reaches the top
    // bar.
    m_AppliedSkin = FindTopBarSkin();
    if (m_TopBar != nullptr)
        m_TopBar->ShowSkin(m_AppliedSkin);
}
