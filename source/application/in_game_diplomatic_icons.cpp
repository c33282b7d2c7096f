// The in-game shell's side of the strip of waiting proposals.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "screens/diplomacy/diplomacydialogs/answer_dialog_makers.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"

void CInGameIdler::BuildDiplomaticIcons()
{
    // Registered on each call, while the strip is made once and only if the screen exists, as it
    // takes the window for its icons from there.
    AnswerDialogs::Register();
    if (m_DiploIcons == nullptr && m_Screen != nullptr)
        m_DiploIcons = std::make_unique<CDiploIconStrip>(*this, m_Screen->GetDiplomaticIconsWindow(), GetRootWindow(),
                                                         GetEngineTime());
}

// Takes over the dialog: it is deleted here when there is no strip, no current game or the local
// player is not the primary local one, so the caller must not use it after the call.
void CInGameIdler::AddDiplomaticProposal(CDiplomacyDialog* dialog, int stripType, const CCountryTag& actor)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (m_DiploIcons == nullptr || state == nullptr || !state->GetLocalHumanPlayer().IsPrimaryLocal())
    {
        delete dialog;
        return;
    }
    m_DiploIcons->AddProposal(dialog, stripType, actor);
}

void CInGameIdler::UpdateDiplomaticIcons()
{
    // The same clock as at the strip's making, so its times can be compared.
    if (m_DiploIcons != nullptr)
        m_DiploIcons->Update(GetEngineTime());
}

STooltip CInGameIdler::GetDiplomaticIconTooltip(const CGuiObject& element) const
{
    return m_DiploIcons != nullptr ? m_DiploIcons->GetTooltip(&element) : STooltip();
}
