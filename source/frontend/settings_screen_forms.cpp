// The settings screen in the front end and in game.

#include "frontend/settings_screen_forms.h"

#include "application/in_game_idler.h"
#include "frontend/front_end.h"

CFrontendSettingsScreen::CFrontendSettingsScreen(CFrontEnd& frontEnd)
    : CSettingsScreen(frontEnd, frontEnd.GetGraphics(), frontEnd.GetGui(), frontEnd.GetObjectGroup(), WINDOW_TYPE),
      m_FrontEnd(frontEnd)
{
}

void CFrontendSettingsScreen::Close()
{
    CSettingsScreen::Hide();
    RestoreVolumes();
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MAIN_MENU);
}

CIngameSettingsScreen::CIngameSettingsScreen(CInGameIdler& shell)
    : CSettingsScreen(shell, shell.GetGraphics(), shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE),
      m_Shell(shell)
{
}

// The staged setup's flag (its manager active before the deployment stage)
// stays false until the staged setup runs in game.
void CIngameSettingsScreen::Close()
{
    RestoreVolumes();
    m_Shell.CloseMenuLevel(false);
}
