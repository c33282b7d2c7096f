/*
 * Drives the menu window as two levels, a main panel and a sub-screen over it, and reads what is
 * open from the windows and the shell instead of storing it. Toggle opens a closed menu and
 * otherwise goes through CloseLevel, which turns a sub-screen back into the main panel or closes
 * the menu. Open records the earlier pause in m_WasPaused, and Close consults it to decide whether
 * the game runs on.
 */
#include "application/in_game_menu.h"

#include "application/in_game_idler.h"
#include "gui/window.h"

CInGameMenu::CInGameMenu(CInGameIdler& shell, CWindow* window) : m_Shell(shell), m_Window(window)
{
}

void CInGameMenu::Toggle(bool bringToFront)
{
    if (IsOpen())
        CloseLevel(bringToFront);
    else
        Open(bringToFront, true);
}

void CInGameMenu::CloseLevel(bool bringToFront)
{
    if (m_Window == nullptr)
        return;
    if (IsSubScreenOpen())
    {
        m_Window->Hide();
        m_Shell.CloseSettingsScreen();
        Open(bringToFront, false);
        return;
    }
    Close();
}

void CInGameMenu::ReturnToMainPanel()
{
    CloseLevel(false);
    Toggle(false);
}

void CInGameMenu::ShowOnly(const char* subWindow)
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->HideSubWindows();
    if (CWindow* shown = m_Window->FindWindow(subWindow))
        shown->Show();
}

bool CInGameMenu::IsOpen() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

bool CInGameMenu::IsSubScreenOpen() const
{
    return IsSubWindowVisible(SAVE_WINDOW) || IsSubWindowVisible(MESSAGE_SETTINGS) ||
           m_Shell.IsMessageSettingsOpen() || m_Shell.IsSettingsScreenOpen();
}

void CInGameMenu::Open(bool bringToFront, bool takePause)
{
    if (m_Window == nullptr)
        return;
    if (takePause)
    {
        // Read before TogglePause, or the menu's own pause would pass for the player's and Close
        // would leave the game standing.
        m_WasPaused = m_Shell.IsPaused();
        if (!m_WasPaused && !m_Shell.IsMultiplayerGame())
            m_Shell.TogglePause();
    }
    ShowOnly(MAIN_PANEL);
    if (bringToFront)
        m_Window->BringToFront();
    m_Shell.ClearScreenForMenu(bringToFront);
}

void CInGameMenu::Close()
{
    if (m_Shell.IsPaused() && !m_Shell.IsMultiplayerGame() && !m_WasPaused)
    {
        m_Shell.TogglePause();
        // A second close without an opening between them then cannot undo a pause made since.
        m_WasPaused = true;
    }
    m_Window->Hide();
    m_Shell.CloseSettingsScreen();
}

bool CInGameMenu::IsSubWindowVisible(const char* name) const
{
    const CWindow* window = m_Window != nullptr ? m_Window->FindWindow(name) : nullptr;
    return window != nullptr && window->IsVisible();
}
