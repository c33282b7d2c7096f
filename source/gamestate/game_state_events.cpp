// The game state's event steps: the daily poll, the monthly rebuild of the
// candidate lists and the candidates of a saved game without them.

#include "gamestate/game_state.h"

#include "maths/mersenne_twister.h"
#include "script/event_manager.h"

void CGameState::PollEvents()
{
    CEventManager::GetInstance().PollEvents(*this);
}

void CGameState::UpdateEventsMonthly()
{
    m_EventRecords.DropExpiredChoices(m_Date);
    CEventManager::GetInstance().BuildCandidateLists(*this, GetRandom());
}

void CGameState::RestoreEventCandidates()
{
    // A load never draws: a rebuild in mid-month would differ from the lists
    // the host built at the month's start.
    if (!m_EventRecords.WereCandidatesRead())
        CEventManager::GetInstance().BuildCandidateLists(*this, 0);
}
