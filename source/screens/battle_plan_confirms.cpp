// The battle plan window's two questions.

#include "screens/battle_plan_confirms.h"

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "screens/battle_plan_manager.h"
#include "text/localised_text.h"

#include <utility>

namespace
{
// Both questions use this dialog type, keep what they ask about and, on Agree, hand it to the
// manager before closing.
constexpr const char* CONFIRM_TYPE = "DefaultConfirm";
} // namespace

CConfirmSavePlan::CConfirmSavePlan(CInGameIdler& shell, CBattlePlanManager& manager, std::string path)
    : COrvDialog(&shell, *shell.GetGui(), CONFIRM_TYPE), m_Manager(manager), m_Path(std::move(path))
{
    SetDescription(GetLocalisedText("BP_SAVE_PLAN_PROMPT"));
    CentreOnScreen(*this, *shell.GetGui());
}

void CConfirmSavePlan::Agree()
{
    // The path is passed by reference to this dialog's own member, so the dialog has to outlive
    // the call and Close comes last.
    m_Manager.SavePlanToFile(m_Path);
    Close();
}

// The slot must be 0 or more, since a negative one would make Agree treat this as a question about
// a file.
CConfirmDeletePlan::CConfirmDeletePlan(CInGameIdler& shell, CBattlePlanManager& manager, int slot,
                                       std::uint32_t serial)
    : COrvDialog(&shell, *shell.GetGui(), CONFIRM_TYPE), m_Manager(manager), m_Slot(slot), m_Serial(serial)
{
    SetDescription(GetLocalisedText("BP_DELETE_CURRENT_PLAN_PROMPT"));
    CentreOnScreen(*this, *shell.GetGui());
}

// Slot and serial keep their defaults here; the slot of -1 is what sends Agree to DeleteSavedPlan.
CConfirmDeletePlan::CConfirmDeletePlan(CInGameIdler& shell, CBattlePlanManager& manager, std::string path)
    : COrvDialog(&shell, *shell.GetGui(), CONFIRM_TYPE), m_Manager(manager), m_Path(std::move(path))
{
    SetDescription(GetLocalisedText("BP_DELETE_SAVED_PLAN_PROMPT"));
    CentreOnScreen(*this, *shell.GetGui());
}

void CConfirmDeletePlan::Agree()
{
    if (IsPlanInPlay())
        m_Manager.PostDeletePlan(m_Slot, m_Serial);
    else
        m_Manager.DeleteSavedPlan(m_Path);
    Close();
}
