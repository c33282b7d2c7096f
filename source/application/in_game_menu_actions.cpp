// The in-game menu's side of the shell: its buttons, its opening and
// closing, the save window's handlers, the settings screen and the disband
// confirmation. The message settings panel has its own file
// (in_game_message_settings.cpp).

#include "application/in_game_idler.h"

#include "application/confirmations.h"
#include "application/in_game_menu.h"
#include "application/in_game_screen.h"
#include "application/save_game_window.h"
#include "frontend/settings_screen_forms.h"
#include "gui/button.h"
#include "gui/icon.h"

#include <string>

void CInGameIdler::OnMenuButton(CButton* button)
{
    if (button == nullptr)
        return;
    const std::string& name = button->GetName();
    if (name == "menu_close_button")
        CloseMenuLevel(false);
    else if (name == "menu_save_button")
        OpenSaveWindow();
    else if (name == "menu_options_button")
        OpenSettingsScreen();
    else if (name == "menu_message_button")
        OpenMessageSettings();
    else if (name == "close")
        CloseMessageSettings();
    else if (name == "reset")
        ResetMessageSettings();
    else if (name == "menu_resign_button")
        OpenResignDialog();
    else if (name == "menu_quit_button")
        OpenQuitDialog();
    else if (name == "cancel")
        ToggleMenu(false);
    else if (name == "save")
        OnSaveButton();
}

void CInGameIdler::BuildMenu(CWindow* menuWindow, CGui& gui)
{
    m_SaveWindow.reset();
    m_Menu = std::make_unique<CInGameMenu>(*this, menuWindow);
    m_SaveWindow = std::make_unique<CSaveGameWindow>(*this, gui, *m_Menu);
}

void CInGameIdler::ToggleMenu(bool bringToFront)
{
    // The lobby's window stands in front while it holds the game; the menu
    // opened then comes above it.
    const bool lobbyShown = m_HotJoinLobby != nullptr && !m_HotJoinLobby->HasStarted();
    if (m_Menu != nullptr)
        m_Menu->Toggle(bringToFront || lobbyShown);
}

void CInGameIdler::CloseMenuLevel(bool bringToFront)
{
    if (m_Menu != nullptr)
        m_Menu->CloseLevel(bringToFront);
}

// A sub-screen and the main panel make two levels at most.
void CInGameIdler::ReturnToMap()
{
    if (IsCountryViewOpen())
        ToggleCurrentCountryView();
    for (int level = 0; level < 2 && IsMenuOpen(); ++level)
        CloseMenuLevel(false);
}

void CInGameIdler::ReturnToMenuPanel()
{
    if (m_Menu != nullptr)
        m_Menu->ReturnToMainPanel();
}

bool CInGameIdler::IsMenuOpen() const
{
    return m_Menu != nullptr && m_Menu->IsOpen();
}

void CInGameIdler::OpenSettingsScreen()
{
    if (m_SettingsScreen != nullptr)
        m_SettingsScreen->Show();
}

bool CInGameIdler::IsSettingsScreenOpen() const
{
    return m_SettingsScreen != nullptr && m_SettingsScreen->IsOpen();
}

void CInGameIdler::CloseSettingsScreen()
{
    if (m_SettingsScreen != nullptr)
        m_SettingsScreen->Hide();
}

void CInGameIdler::ClearScreenForMenu(bool bringToFront)
{
    CloseSideBars();
    ClearSelection();
    // The menu holds the keyboard: no console stays open to type into.
    if (IsConsoleOpen())
        ToggleConsole();
    if (bringToFront)
        return;
    if (IsCountryViewOpen())
        CloseCountryView(m_CurrentCountryView);
    m_CloseLedgerRequest = true;
    if (m_Screen != nullptr && m_Screen->GetMenuBackground() != nullptr)
        m_Screen->GetMenuBackground()->Hide();
}

void CInGameIdler::OpenSaveWindow()
{
    if (m_SaveWindow != nullptr)
        m_SaveWindow->Open();
}

void CInGameIdler::OnSaveButton()
{
    if (m_SaveWindow != nullptr)
        m_SaveWindow->OnSave();
}

void CInGameIdler::OpenDisbandAllConfirmation()
{
    if (m_Gui != nullptr)
        AddUpdateable(new CConfirmDisbandAll(*this, *m_Gui));
}

