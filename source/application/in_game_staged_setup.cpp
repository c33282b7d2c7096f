// The shell's side of the staged setup: its bar in place of the top bar, its
// frame work while the mode runs, and the top bar back once it is over.

#include "application/in_game_idler.h"

#include "country/country.h"
#include "screens/country_view.h"
#include "screens/side_menu.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "screens/top_bar.h"
#include "stagedsetup/staged_setup_manager.h"

bool CInGameIdler::IsReadyToRun() const
{
    return m_Screen != nullptr && IsGameRunning();
}

void CInGameIdler::HoldDisplay(bool held)
{
    if (!held)
        RefreshProvinceDisplays();
}

void CInGameIdler::BuildStagedSetupBar()
{
    if (!CStagedSetupManager::GetInstance().IsActive() || m_SetupBar != nullptr || m_Gui == nullptr)
        return;
    m_SetupBar = std::make_unique<CCgmBar>(*this);
    if (m_TopBar != nullptr)
        m_TopBar->Hide();
    m_SetupBar->Show();
}

void CInGameIdler::UpdateStagedSetup()
{
    if (m_SetupBar == nullptr)
        return;
    CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    if (setup.IsActive())
    {
        if (setup.IsStarted() && IsReadyToRun())
        {
            setup.UpdatePlayers();
            FollowStagedSetupScreens(setup.GetStage());
            setup.UpdateStageWork();
            if (setup.GetStage() == CStagedSetupManager::STAGE_DEPLOYMENT)
                FollowDeploymentQueue();
        }
        m_SetupBar->Update();
        return;
    }
    if (!m_SetupBar->IsShown())
        return;
    // The mode is over: the normal game's bar, saving and messages are back.
    if (IsCountryViewOpen() && GetCurrentCountryView() == PRODUCTION_SCREEN)
        CloseCountryView(PRODUCTION_SCREEN);
    RefreshProvinceDisplays();
    m_SetupBar->Hide();
    if (m_TopBar != nullptr)
    {
        m_TopBar->Update();
        m_TopBar->Show();
    }
}

// The stage's country screen stays open: the diplomacy screen in the
// diplomacy stage, the technology screen in the technology stage; the
// deployment stage closes both, and the production screen too once the
// player confirmed the stage.
void CInGameIdler::FollowStagedSetupScreens(int stage)
{
    const bool open = IsCountryViewOpen();
    const int current = GetCurrentCountryView();
    switch (stage)
    {
    case CStagedSetupManager::STAGE_DIPLOMACY:
        if (!open || current != DIPLOMACY_SCREEN)
            ToggleCountryView(DIPLOMACY_SCREEN);
        break;
    case CStagedSetupManager::STAGE_TECHNOLOGY:
        if (!open || current != TECHNOLOGY_SCREEN)
            ToggleCountryView(TECHNOLOGY_SCREEN);
        break;
    case CStagedSetupManager::STAGE_DEPLOYMENT:
        if (open && (current != PRODUCTION_SCREEN || CStagedSetupManager::GetInstance().HasLocalPlayerConfirmed()))
            CloseCountryView(current);
        break;
    default: break;
    }
}

// The units bought in the deployment stage wait in the deployment side bar,
// which stands open while any waits and no country screen is open.
void CInGameIdler::FollowDeploymentQueue()
{
    const CCountry* country = GetPlayerTag().GetCountry();
    const CSideMenu* bar = GetSideBar(DEPLOYMENT_SIDE_BAR);
    if (country == nullptr || bar == nullptr || IsCountryViewOpen())
        return;
    const bool waiting = !country->GetDeployments().empty();
    if (waiting != bar->IsOpen())
        ShowDeploymentSideBar(waiting);
}
