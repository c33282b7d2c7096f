// The live game state.

#include "gamestate/current_game_state.h"

#include "country/country_game_state.h"

#include <memory>

namespace
{
// What countries ask of the live game state while they are saved, read and
// reset; with no live game state the answers are the defaults.
class CLiveCountryAnswers : public CCountryGameState
{
public:
    bool IsHuman(int countryIndex) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->GetController(countryIndex) != CGameState::CONTROLLER_AI;
    }
    bool IsLocalPlayer(const CCountryTag& tag) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && tag.IsValid() && tag == state->GetLocalTag();
    }
    bool IsReadingSave() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->IsLoading();
    }
};

const CLiveCountryAnswers LIVE_COUNTRY_ANSWERS;

// Deletes the live instance when the program ends.
std::unique_ptr<CCurrentGameState>& LiveInstance()
{
    static std::unique_ptr<CCurrentGameState> instance;
    return instance;
}
} // namespace

CCurrentGameState& CCurrentGameState::Get()
{
    std::unique_ptr<CCurrentGameState>& instance = LiveInstance();
    if (!instance)
    {
        instance = std::make_unique<CCurrentGameState>();
        SetCountryGameState(&LIVE_COUNTRY_ANSWERS);
    }
    return *instance;
}

CCurrentGameState* CCurrentGameState::Peek()
{
    return LiveInstance().get();
}

void CCurrentGameState::SetInstance(CCurrentGameState* state)
{
    std::unique_ptr<CCurrentGameState>& instance = LiveInstance();
    if (instance.get() != state)
        instance.reset(state);
}

void CCurrentGameState::ClearViewFlags()
{
    m_Loading = false;
    m_GameRunning = false;
    m_TutorialNumber = 0;
}
