// The unit panel's confirmations.

#include "screens/unitpanel/unit_panel_confirmations.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "net/session.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/leader_commands.h"
#include "units/unit.h"

#include <memory>

namespace
{
constexpr const char* CONFIRM_DIALOG = "DefaultConfirm";

// The dialog's middle on the middle of the screen, once its texts are set.
void CentreUnitPanelDialog(COrvDialog& dialog, const CGui& gui)
{
    if (dialog.GetWindow() == nullptr)
        return;
    const CGraphics* graphics = gui.GetGraphics();
    const int width = graphics != nullptr ? graphics->GetScreenWidth() : gui.GetScreenWidth();
    const int height = graphics != nullptr ? graphics->GetScreenHeight() : gui.GetScreenHeight();
    const SGuiPoint size = dialog.GetWindow()->GetSize();
    dialog.SetPosition(width / 2 - size.m_X / 2, height / 2 - size.m_Y / 2);
}

// Posts the command and, outside the staged setup's deployment stage, has
// the open country screen shown again.
void PostAndRefresh(CInGameIdler& shell, std::unique_ptr<CCommand> command)
{
    if (CSession* session = shell.GetSession())
        session->PostCommand(std::move(command));
    if (!shell.IsSetupInDeploymentStage())
        shell.RequestCountryViewRefresh();
}
} // namespace

CConfirmDisband::CConfirmDisband(CInGameIdler& shell, CGui& gui, CUnit& unit)
    : COrvDialog(&shell, gui, CONFIRM_DIALOG), m_Shell(shell), m_Unit(&unit)
{
    SetTitle(ElementTooltips::Render("CONFIRM_DISBAND_TITLE"));
    SetDescription(ElementTooltips::Render("CONFIRM_DISBAND_DESC", {{"NAME", unit.GetName()}}));
    CentreUnitPanelDialog(*this, gui);
}

void CConfirmDisband::Agree()
{
    // A unit gone since the last frame leaves the command without one: it is
    // dropped when it runs.
    CUnit* unit = m_Unit.Get();
    PostAndRefresh(m_Shell, unit != nullptr ? std::make_unique<CDisbandCommand>(*unit)
                                            : std::make_unique<CDisbandCommand>());
    Close();
}

bool CConfirmDisband::IsStillValid() const
{
    return m_Unit.Get() != nullptr;
}

CConfirmRemoveAll::CConfirmRemoveAll(CInGameIdler& shell, CGui& gui)
    : COrvDialog(&shell, gui, CONFIRM_DIALOG), m_Shell(shell)
{
    // The title's key keeps its mixed case: it is the data's key.
    SetTitle(ElementTooltips::Render("CONFIRM_REMOVEAll_TITLE"));
    SetDescription(ElementTooltips::Render("CONFIRM_REMOVEALL_DESC"));
    CentreUnitPanelDialog(*this, gui);
}

void CConfirmRemoveAll::Agree()
{
    PostAndRefresh(m_Shell, std::make_unique<CRemoveAllLeadersCommand>(CCurrentGameState::Get().GetLocalTag()));
    Close();
}
