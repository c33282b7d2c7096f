// The question before a ship becomes the pride of the fleet.

#include "screens/brigade/confirm_make_pride.h"

#include "application/confirmations.h"
#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "rules/defines.h"
#include "unitcommands/upgrade_commands.h"
#include "units/subunit.h"

#include <memory>

namespace
{
// Asks whether a ship should become the pride and posts the command if the player agrees. The
// effects are rendered once, at construction, while the ship is resolved again in Agree and
// IsStillValid because it may be lost while the question stands.
constexpr const char* PRIDE_CONFIRM_TYPE = "DefaultConfirm";
} // namespace

// The shell must have a GUI by now, since the base class and the centring are both given it by
// dereference.
CConfirmMakePride::CConfirmMakePride(CInGameIdler& shell, CSubUnit& ship)
    : COrvDialog(&shell, *shell.GetGui(), PRIDE_CONFIRM_TYPE), m_Shell(shell), m_Ship(&ship)
{
    SetTitle(ElementTooltips::Render("CONFIRM_MAKE_PRIDE_TITLE"));
    SetDescription(ElementTooltips::Render("CONFIRM_MAKE_PRIDE_DESC", {{"EFFECTS", GetEffectsText(ship)}}));
    CentreOnScreen(*this, *shell.GetGui());
}

std::string CConfirmMakePride::GetEffectsText(const CSubUnit& ship)
{
    const std::string name = ship.GetName().GetString();
    std::string text = ElementTooltips::Render(
        "MAKE_PRIDE_EXP_EFFECT",
        {{"NAME", name}, {"EXP", ThousandthsToString(MilitaryDefine(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw(), 0)}});
    text += ElementTooltips::Render("MAKE_PRIDE_SUNK_EFFECT", {{"NAME", name}});
    const CCountry* owner = ship.GetOwner().GetCountry();
    // With no owner or no current pride there is nothing to replace, so the text ends after the
    // experience and sinking effects.
    const CSubUnit* current = owner != nullptr ? owner->FindPrideOfTheFleet() : nullptr;
    if (current == nullptr)
        return text;
    text += ElementTooltips::Render("MAKE_PRIDE_PREVIOUS_EFFECT", {{"OLD_NAME", current->GetName().GetString()}});
    const CFixedPoint dissent = CCountry::CalcPrideRedesignationDissent(current, &ship);
    // Dissent is listed only when positive; raw 1500 reads as 1.5.
    if (dissent.GetRaw() > 0)
        text += ElementTooltips::Render("MAKE_PRIDE_DISSENT_EFFECT", {{"DISSENT", ThousandthsToString(dissent.GetRaw(), 2)}});
    return text;
}

void CConfirmMakePride::Agree()
{
    CSubUnit* ship = m_Ship.Get();
    if (ship != nullptr && m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(std::make_unique<CMakePrideCommand>(*ship));
    // The dialog closes even when the ship or session is gone and nothing was posted.
    Close();
    if (!m_Shell.IsSetupInDeploymentStage())
        m_Shell.RequestSideBarRefresh();
}

bool CConfirmMakePride::IsStillValid() const
{
    return m_Ship.Get() != nullptr;
}
