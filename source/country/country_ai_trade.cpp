// The country's share of the hour's AI-trade pass: the answers the computer
// gives to the trade offers waiting for the local player who automated
// trade, then the trade scripts. Runs on a worker thread: it writes nothing
// but its slot of the pass's outbox.

#include "country/country.h"

#include "ai/orv_ai.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "persistence/keywords.h"

#include <cstdint>

namespace
{
// The answers' own draws: the same sequence from seed 1 on every call.
class CAnswerRandom
{
public:
    int Next()
    {
        m_State = m_State * 214013u + 2531011u;
        return static_cast<int>((m_State >> 16) & 32767u);
    }

private:
    std::uint32_t m_State = 1;
};

std::unique_ptr<CCommand> MakeTradeAnswer(const CDiplomaticAction& offer, int answer)
{
    std::unique_ptr<CDiplomaticAction> reply = offer.Clone();
    reply->SetAnswer(answer);
    return reply->MakeCommand();
}
} // namespace

void CCountry::UpdateAITrade(CPassOutbox& outbox, unsigned slot)
{
    AnswerTradeOffersAutomatically(outbox, slot);
    CallTradeScripts(outbox, slot);
}

// Only the local country's own step reads the player's record, so no two
// workers of the pass touch it. The answers go out as commands, which every
// machine runs; the offers stay in the list until they do.
void CCountry::AnswerTradeOffersAutomatically(CPassOutbox& outbox, unsigned slot)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    if (m_Tag != state.GetLocalTag())
        return;
    const CHumanPlayer& player = state.GetLocalHumanPlayer();
    if (player.IsNull() || player.GetCountry() != m_Tag || !player.IsTradeAutomated() ||
        player.GetAutomation(COrvAI::AUTOMATION_DIPLOMACY) == 1)
        return;
    for (std::unique_ptr<CCommand>& answer : MakeAutomaticTradeAnswers())
        outbox.PostCommand(slot, std::move(answer));
}

std::vector<std::unique_ptr<CCommand>> CCountry::MakeAutomaticTradeAnswers() const
{
    std::vector<std::unique_ptr<CCommand>> answers;
    CAnswerRandom random;
    bool accepted = false;
    for (const std::unique_ptr<CDiplomaticAction>& action : m_IncomingProposals)
    {
        if (!action->IsValid() || action->GetAnswer() != CDiplomaticAction::PROPOSE ||
            action->GetActionType() != TOKEN_trade_action)
            continue;
        const int first = random.Next();
        const int second = random.Next();
        const int roll = static_cast<int>(std::int64_t{first} * second % 100);
        if (roll >= action->GetAIAcceptance())
            answers.push_back(MakeTradeAnswer(*action, CDiplomaticAction::DECLINE));
        else if (!accepted)
        {
            accepted = true;
            answers.push_back(MakeTradeAnswer(*action, CDiplomaticAction::ACCEPT));
        }
    }
    return answers;
}
