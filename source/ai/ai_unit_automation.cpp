// The unit panel's requests to the country AI, in the country's context.

#include "ai/ai_unit_automation.h"

#include "ai/ai_script_context.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_state.h"
#include "gamestate/pass_outbox.h"

namespace
{
// Calls step before returning, so the lambdas below can safely capture their callers' locals by
// reference.
template <typename F>
void RunInCountryContext(COrvAI& ai, F&& step)
{
    CPassOutbox outbox;
    outbox.Reset(1);
    {
        CMersenneTwister& random = CCurrentGameState::Get().GetAIRandom(ai.GetIndex(), CGameState::AI_SITE_MAIN);
        CAIScriptContext context(&ai, ai.GetIndex(), &random, CScriptCallContext::MODE_AI, outbox, 0);
        context.Push();
        step();
    }
    // The inner block has ended, so the context that was given this outbox is already destroyed
    // when the flush runs.
    outbox.Flush();
}
} // namespace

namespace ai_unit_automation
{
CAIUnit* AutomateUnit(COrvAI& ai, CUnit& unit)
{
    CAIUnit* agent = nullptr;
    RunInCountryContext(ai, [&] {
        agent = ai.CreateUnitAgent(unit);
        // Planning inside the same step puts creation and first plan under one context and one
        // flush.
        if (agent != nullptr)
            agent->Plan();
    });
    return agent;
}

// The reference dangles once this returns, so callers must drop every pointer to the agent.
void ReleaseAgent(COrvAI& ai, CAIUnit& agent)
{
    RunInCountryContext(ai, [&] { ai.RemoveAgent(&agent); });
}

void SetLandStance(CAIUnit& agent, int stance)
{
    RunInCountryContext(agent.GetAI(), [&] { agent.SetStance(stance); });
}
} // namespace ai_unit_automation
