#pragma once
// The main menu: its buttons switch the front end's screens, open the web
// pages and quit. The nudge button never shows.

#include "frontend/front_end_view.h"
#include "gui/observers.h"

#include <array>
#include <memory>

class CFrontEnd;
class CWindow;

// The setup mode the game setup reads: 0 single player, 1 host, 2 client.
enum ESetupMode : int
{
    SETUP_SINGLE_PLAYER = 0,
    SETUP_HOST = 1,
    SETUP_CLIENT = 2,
};
// Stores the mode and sets the game state's multiplayer flag (mode not 0).
void SetMultiplayerMode(int mode);
int GetSetupMode();

class CFrontEndState : public CFrontEndView
{
public:
    static constexpr const char* HOME_PAGE = "https://korvane.example.org/";
    static constexpr const char* FORUM_PAGE = "https://forum.korvane.example.org/";
    static constexpr const char* SOCIAL_PAGE = "https://social.example.org/korvane";
    static constexpr const char* SECOND_SOCIAL_PAGE = "https://microblog.example.org/korvane";

    // The glues attach to the main menu's buttons here and leave them in
    // the destructor; the window must outlive the screen.
    CFrontEndState(CFrontEnd& frontEnd, CWindow& window);
    ~CFrontEndState() override;
    CFrontEndState(const CFrontEndState&) = delete;
    CFrontEndState& operator=(const CFrontEndState&) = delete;

    void Enter() override {}
    void Show() override;
    void Hide() override;
    void Update() override {}

    void OnSettings();
    void OnSinglePlayer();
    void OnMultiplayer();
    void OnNudge();
    void OnCredits();
    void OnTutorial();
    void OnToggleQuickNormal();
    void OnExit();
    void OpenHomePage();
    void OpenForum();
    void OpenSocialPage();
    void OpenSecondSocialPage();

private:
    using TGlue = CButtonObserverGlue<CFrontEndState>;
    struct SBinding
    {
        const char* m_Button;
        void (CFrontEndState::*m_Handler)();
    };
    static const std::array<SBinding, 12> BINDINGS;

    void OpenWebPage(const char* address);

    CFrontEnd& m_FrontEnd;
    CWindow& m_Window;
    std::array<std::unique_ptr<TGlue>, 12> m_Glues;
};
