#pragma once
// The settings screen's two forms: the front end's screen 2, and the screen
// the in-game menu's options button opens.

#include "frontend/front_end_view.h"
#include "frontend/settings_screen.h"

class CFrontEnd;
class CInGameIdler;

class CFrontendSettingsScreen : public CSettingsScreen, public CFrontEndView
{
public:
    static constexpr const char* WINDOW_TYPE = "menu_settings";

    explicit CFrontendSettingsScreen(CFrontEnd& frontEnd);

    void Enter() override {}
    void Show() override { CSettingsScreen::Show(); }
    void Hide() override { CSettingsScreen::Hide(); }
    void Update() override { PreviewVolumes(); }
    // Hidden, the volumes as they were, and the main menu again.
    void Close() override;

private:
    CFrontEnd& m_FrontEnd;
};

class CIngameSettingsScreen : public CSettingsScreen
{
public:
    static constexpr const char* WINDOW_TYPE = "menu_settings_ingame";

    explicit CIngameSettingsScreen(CInGameIdler& shell);

    // The volumes as they were, then one level of the in-game menu back.
    void Close() override;

private:
    CInGameIdler& m_Shell;
};
