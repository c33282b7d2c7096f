// What the rows of the selected unit's panel reach through the shell: the
// brigade views, the attachment choice, the keys, the battle window's state.
// In the staged setup's deployment stage a headquarters costs points.

#include "application/in_game_idler.h"

#include "application/selected_unit_panels.h"
#include "screens/brigade/brigade_view.h"
#include "screens/unitpanel/unit_attachment_panel.h"
#include "stagedsetup/staged_setup_manager.h"
#include "input/keyboard.h"

#include <algorithm>

bool CInGameIdler::IsBrigadeViewOpen(const CID& subUnit) const
{
    return std::find(m_OpenBrigadeViews.begin(), m_OpenBrigadeViews.end(), subUnit) != m_OpenBrigadeViews.end();
}

void CInGameIdler::OpenBrigadeView(CSubUnit& subUnit)
{
    AddUpdateable(new CBrigadeView(subUnit, *this));
}

void CInGameIdler::OpenAttachmentPanel(CUnit& unit)
{
    if (IsUnitPanelLocked())
        return;
    m_AttachmentPanel.reset();
    m_AttachmentPanel = std::make_unique<CUnitAttachmentPanel>(*this, unit);
}

bool CInGameIdler::IsSetupInDeploymentStage() const
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    return setup.IsActive() && setup.GetStage() == CStagedSetupManager::STAGE_DEPLOYMENT;
}

bool CInGameIdler::IsUnitPanelLocked() const
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    return setup.IsActive() && setup.HasLocalPlayerConfirmed();
}

// A new headquarters costs deployment points only in the deployment stage.
bool CInGameIdler::CanAffordHeadquarters() const
{
    return !IsSetupInDeploymentStage() || CStagedSetupManager::GetInstance().CanAffordHeadquarters();
}

std::string CInGameIdler::GetHeadquartersCostText() const
{
    if (!IsSetupInDeploymentStage())
        return {};
    return CStagedSetupManager::GetInstance().GetHeadquartersCostTooltip();
}

bool CInGameIdler::IsControlKeyDown() const
{
    const CKeyboard* keyboard = GetKeyboard();
    return keyboard != nullptr && keyboard->IsControlDown();
}

bool CInGameIdler::IsShiftKeyDown() const
{
    const CKeyboard* keyboard = GetKeyboard();
    return keyboard != nullptr && keyboard->IsShiftDown();
}

bool CInGameIdler::IsCombatViewOpen() const
{
    return m_CombatView != nullptr;
}

// The panels come with the game screen and go when the game is left.
void CInGameIdler::UpdateSelectedUnitPanels()
{
    if (m_UnitPanels == nullptr && m_Screen != nullptr && m_Gui != nullptr)
        m_UnitPanels = std::make_unique<CSelectedUnitPanels>(*this);
    if (m_UnitPanels != nullptr)
        m_UnitPanels->Update();
}
