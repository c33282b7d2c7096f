// Units that events and decisions give the AI's country.

#include "ai/orv_ai.h"

#include "ai/ai_script_context.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"

// Attaches units to headquarters within a script context of this country's own, whose outbox is
// flushed once the attaching is done.
void COrvAI::AttachNewUnitsToHeadquarters()
{
    if (m_Country == nullptr)
        return;
    CPassOutbox outbox;
    outbox.Reset(1);
    {
        CMersenneTwister& random = CCurrentGameState::Get().GetAIRandom(m_Index, CGameState::AI_SITE_MAIN);
        CAIScriptContext context(this, m_Index, &random, CScriptCallContext::MODE_AI, outbox, 0);
        context.Push();
        AttachUnitsToHeadquarters(true);
    }
    // The inner block has already destroyed the context that was given this outbox.
    outbox.Flush();
}
