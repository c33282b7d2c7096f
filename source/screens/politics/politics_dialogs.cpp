// The politics screen's confirmations.

#include "screens/politics/politics_dialogs.h"

#include "application/in_game_idler.h"
#include "commands/minister_law_commands.h"
#include "commands/vassal_commands.h"
#include "country/country.h"
#include "gui/gui.h"
#include "institutions/law.h"
#include "net/session.h"
#include "screens/politics/politics_figures.h"
#include "screens/politics/politics_view.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"

#include <memory>

namespace
{
// Three dialogs ask the player to confirm a law change, the creation of a puppet or the liberation
// of a country. Their texts, province counts included, are worked out while the dialog is built
// and passed to the shared constructor, which sets shields, title, description and place. Agree
// posts a command to the session instead of changing the country directly, informs the politics
// view and closes the dialog. IsStillValid looks at the present game state, apart from the texts
// already shown.
std::string ProvinceCountText(int count)
{
    CLocalisedText text("VASSALPROVNUM");
    text.SetParameter("NUMBER", static_cast<std::int32_t>(count));
    return top_bar_figures::RenderText(text);
}

std::string LawChangeText(const CLaw& law)
{
    CLocalisedText text("CONFIRM_CHANGE_LAW_DESC");
    text.SetParameter("LAW", law.GetName());
    return top_bar_figures::RenderText(text);
}

int PuppetProvinceCount(const CCountryTag& target, const CCountryTag& player)
{
    const CCountry* country = target.GetCountry();
    // A tag that leads to no country counts as no provinces.
    return country != nullptr ? static_cast<int>(politics::PuppetProvinces(*country, player).size()) : 0;
}

int LiberatedCount(const CCountryTag& target, const CCountryTag& player)
{
    const CCountry* country = target.GetCountry();
    // The player's tag is resolved only if it is valid, and the count needs both countries; if
    // either is missing it is 0.
    const CCountry* liberator = player.IsValid() ? player.GetCountry() : nullptr;
    return country != nullptr && liberator != nullptr ? politics::LiberatedProvinceCount(*country, *liberator) : 0;
}

void Post(CInGameIdler& shell, std::unique_ptr<CCommand> command)
{
    // Without a session nothing is posted, and the command is destroyed with the parameter when
    // the function returns.
    if (CSession* session = shell.GetSession())
        session->PostCommand(std::move(command));
}
} // namespace

CPoliticsDialog::CPoliticsDialog(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& shields,
                                 const std::string& title, const std::string& description)
    : COrvDialog(&shell, *shell.GetGui(), DIALOG_TYPE), m_Shell(shell), m_View(view)
{
    if (COrvDialogGui* window = GetWindow())
    {
        window->SetLeftShield(shields);
        window->SetRightShield(shields);
    }
    SetTitle(title);
    SetDescription(description);
    // The offset is added to the place the base dialog chose, so it has to be read before it is
    // set.
    const SGuiPoint at = GetPosition();
    SetPosition(at.m_X + OFFSET, at.m_Y + OFFSET);
    BringToFront();
}

CLawChangeConfirmDialog::CLawChangeConfirmDialog(CInGameIdler& shell, CPoliticsView& view, const CLaw& law)
    : CPoliticsDialog(shell, view, shell.GetPlayerTag(),
                      top_bar_figures::RenderText(CLocalisedText("CONFIRM_CHANGE_LAW_TITLE")), LawChangeText(law)),
      m_Law(law)
{
}

void CLawChangeConfirmDialog::Agree()
{
    // The cast is needed because the command takes a changeable CLaw pointer while the dialog
    // treats its law as const.
    Post(GetShell(), std::make_unique<CChangeLawCommand>(const_cast<CLaw*>(&m_Law), m_Law.GetGroup(), true, true,
                                                         GetShell().GetPlayerTag()));
    GetView().CloseLawChooser();
    // Closing comes last, so that the shell and the view are not asked for through a dialog that
    // is already closed.
    Close();
}

bool CLawChangeConfirmDialog::IsStillValid() const
{
    // The player's tag is read anew, so the law is tested for the country played now.
    return m_Law.ValidFor(GetShell().GetPlayerTag());
}

CPuppetCreationDialogDialogue::CPuppetCreationDialogDialogue(CInGameIdler& shell, CPoliticsView& view,
                                                             const CCountryTag& target)
    : CPoliticsDialog(shell, view, target, target.GetName(),
                      ProvinceCountText(PuppetProvinceCount(target, shell.GetPlayerTag()))),
      m_Target(target)
{
}

void CPuppetCreationDialogDialogue::Agree()
{
    // The view is told of the target before the command is posted, so it already knows which
    // puppet is pending when the command goes out.
    GetView().SetPendingPuppet(m_Target);
    Post(GetShell(), std::make_unique<CCreateVassalCommand>(m_Target, GetShell().GetPlayerTag()));
    Close();
}

bool CPuppetCreationDialogDialogue::IsStillValid() const
{
    const CCountry* target = m_Target.GetCountry();
    // The target must still exist as a country and own no province; once it owns even one, the
    // dialog no longer holds.
    return target != nullptr && target->GetNumberOfOwnedProvinces() == 0;
}

CLiberateCreationDialogDialogue::CLiberateCreationDialogDialogue(CInGameIdler& shell, CPoliticsView& view,
                                                                 const CCountryTag& target)
    : CPoliticsDialog(shell, view, target, target.GetName(),
                      ProvinceCountText(LiberatedCount(target, shell.GetPlayerTag()))),
      m_Target(target)
{
}

void CLiberateCreationDialogDialogue::Agree()
{
    // As with the puppet, the pending target is set first, but in the view's separate record for
    // liberations.
    GetView().SetPendingLiberation(m_Target);
    Post(GetShell(), std::make_unique<CLiberateCountryCommand>(m_Target, GetShell().GetPlayerTag()));
    Close();
}

bool CLiberateCreationDialogDialogue::IsStillValid() const
{
    const CCountry* target = m_Target.GetCountry();
    // The liberation holds only while the target's government is in exile, whatever number of
    // provinces the description gave.
    return target != nullptr && target->IsGovernmentInExile();
}
