// The main menu's buttons.

#include "frontend/front_end_state.h"

#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/window.h"
#include "platform/system.h"
#include "rules/game_settings.h"

namespace
{
// Turns clicks on the main menu's buttons into screen changes, nudge and quit requests, and web
// pages. BINDINGS pairs each button's name with a handler; the constructor ties one glue per pair
// to its button and the destructor unties it. The setup mode is kept here for the whole program,
// beside the game state's multiplayer flag.
int g_SetupMode = SETUP_SINGLE_PLAYER;

CButton* FindMainMenuButton(CWindow& window, const char* name)
{
    return dynamic_cast<CButton*>(window.FindButton(name));
}
} // namespace

// Sets both values so that they agree. The flag alone cannot tell host from client, since modes 1
// and 2 both make it true; the stored mode keeps them apart.
void SetMultiplayerMode(int mode)
{
    CCurrentGameState::Get().SetMultiplayer(mode != 0);
    g_SetupMode = mode;
}

int GetSetupMode()
{
    return g_SetupMode;
}

// A row and its glue share an index, so a new button needs a row here and a larger size for both
// arrays in the class.
const std::array<CFrontEndState::SBinding, 12> CFrontEndState::BINDINGS = {{
    {"settings_button", &CFrontEndState::OnSettings},
    {"single_player_button", &CFrontEndState::OnSinglePlayer},
    {"multi_player_button", &CFrontEndState::OnMultiplayer},
    {"nudge_button", &CFrontEndState::OnNudge},
    {"credits_button", &CFrontEndState::OnCredits},
    {"tutorial_button", &CFrontEndState::OnTutorial},
    {"homepage_button", &CFrontEndState::OpenHomePage},
    {"forum_button", &CFrontEndState::OpenForum},
    {"facebook_button", &CFrontEndState::OpenSocialPage},
    {"twitter_button", &CFrontEndState::OpenSecondSocialPage},
    {"exit_button", &CFrontEndState::OnExit},
    {"toggle_quick_normal", &CFrontEndState::OnToggleQuickNormal},
}};

CFrontEndState::CFrontEndState(CFrontEnd& frontEnd, CWindow& window) : m_FrontEnd(frontEnd), m_Window(window)
{
    for (std::size_t i = 0; i < BINDINGS.size(); ++i)
    {
        // The glue is made even when the window lacks the button, which is then left unconnected.
        m_Glues[i] = std::make_unique<TGlue>(this);
        m_Glues[i]->m_OnClick = BINDINGS[i].m_Handler;
        if (CButton* button = FindMainMenuButton(m_Window, BINDINGS[i].m_Button))
            button->AddObserver(m_Glues[i].get());
    }
}

// Runs before the members are destroyed, so no button is left pointing at a freed glue. The
// buttons are found by name again and must still carry the names they had in the constructor.
CFrontEndState::~CFrontEndState()
{
    for (std::size_t i = 0; i < BINDINGS.size(); ++i)
        if (CButton* button = FindMainMenuButton(m_Window, BINDINGS[i].m_Button))
            button->RemoveObserver(m_Glues[i].get());
}

void CFrontEndState::Show()
{
    m_Window.Show();
    if (CGuiObject* nudge = m_Window.FindButton("nudge_button"))
        nudge->Hide();
}

void CFrontEndState::Hide()
{
    m_Window.Hide();
}

void CFrontEndState::OnSettings()
{
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_SETTINGS);
}

void CFrontEndState::OnSinglePlayer()
{
    SetMultiplayerMode(SETUP_SINGLE_PLAYER);
    if (CFrontEndView* setup = m_FrontEnd.GetScreen(CFrontEnd::SCREEN_GAME_SETUP))
        setup->Reset();
    // Without this the map would keep the main menu's lock and neither scroll nor drag in the game
    // setup.
    m_FrontEnd.GetMapCamera().SetLocked(false);
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
}

void CFrontEndState::OnMultiplayer()
{
    // The game state counts as multiplayer as soon as this menu opens; OnSinglePlayer and a quick
    // start set the mode back to 0.
    SetMultiplayerMode(SETUP_HOST);
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
}

void CFrontEndState::OnNudge()
{
    m_FrontEnd.RequestNudge();
}

void CFrontEndState::OnCredits()
{
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_CREDITS);
}

void CFrontEndState::OnTutorial()
{
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_TUTORIAL);
}

void CFrontEndState::OnToggleQuickNormal()
{
    CSettings::GetInstance().SetSimple(true);
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_QUICK_START);
}

void CFrontEndState::OnExit()
{
    m_FrontEnd.Quit();
}

void CFrontEndState::OpenHomePage()
{
    OpenWebPage(HOME_PAGE);
}

void CFrontEndState::OpenForum()
{
    OpenWebPage(FORUM_PAGE);
}

void CFrontEndState::OpenSocialPage()
{
    OpenWebPage(SOCIAL_PAGE);
}

void CFrontEndState::OpenSecondSocialPage()
{
    OpenWebPage(SECOND_SOCIAL_PAGE);
}

// The browser opens it on its own; the answer is not waited for.
void CFrontEndState::OpenWebPage(const char* address)
{
    if (COrvApplication* application = m_FrontEnd.GetApplication())
        application->GetSystem().OpenAddress(address);
}
