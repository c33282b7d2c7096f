// The production screen's cancel of many like constructions.

#include "screens/production/multi_cancel_prompt.h"

#include "application/in_game_idler.h"
#include "commands/queue_commands.h"
#include "gui/gui.h"
#include "net/session.h"
#include "persistence/ref.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "units/construction.h"

#include <memory>
#include <utility>

// Keeps ids and not pointers, since a construction may be gone by the time the player answers. The
// count is read from the member because the parameter has been moved from.
CMultiCancelPrompt::CMultiCancelPrompt(CInGameIdler& shell, std::vector<CID> constructions)
    : COrvDialog(&shell, *shell.GetGui(), DIALOG_TYPE), m_Shell(shell), m_Constructions(std::move(constructions))
{
    CLocalisedText prompt("CANCEL_MULTI_CONSTRUCTIONS_PROMPT");
    prompt.SetParameter("NUM", static_cast<std::int32_t>(m_Constructions.size()));
    SetDescription(top_bar_figures::RenderText(prompt));
    Centre();
}

// Each half truncates on its own.
void CMultiCancelPrompt::Centre()
{
    const COrvDialogGui* window = GetWindow();
    const CGui* gui = GetGui();
    if (window == nullptr || gui == nullptr)
        return;
    const SGuiPoint size = window->GetSize();
    // A width of 1024 and a dialog of 401 give 512 - 200 = 312, where halving the difference would
    // give 311.
    SetPosition(gui->GetScreenWidth() / 2 - size.m_X / 2, gui->GetScreenHeight() / 2 - size.m_Y / 2);
}

// Each id is resolved again at this moment, and those that no longer resolve are skipped. The
// dialog closes in every case, even when there is no session to post to.
void CMultiCancelPrompt::Agree()
{
    CSession* session = m_Shell.GetSession();
    const CCountryTag country = m_Shell.GetPlayerTag();
    for (const CID& id : m_Constructions)
        if (session != nullptr && CRef<CConstruction>::Resolve(id) != nullptr)
            session->PostCommand(std::make_unique<CCancelUnitConstructionCommand>(country, id));
    Close();
}
