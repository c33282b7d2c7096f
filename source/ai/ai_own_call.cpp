// The AI's own calls from outside its pass.

#include "ai/ai_own_call.h"

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"

// Opens a call for the country and closes it on destruction. When the country may already be
// written, both members stay null and the destructor does nothing.
CAIOwnCall::CAIOwnCall(COrvAI& ai)
{
    const int index = ai.GetIndex();
    if (ScriptMayWrite(index))
        return;
    m_Outbox = std::make_unique<CPassOutbox>();
    m_Outbox->Reset(1);
    CCurrentGameState* state = CCurrentGameState::Peek();
    CMersenneTwister* random = state != nullptr ? &state->GetAIRandom(index, CGameState::AI_SITE_MAIN) : nullptr;
    m_Context = std::make_unique<CAIScriptContext>(&ai, index, random, CScriptCallContext::MODE_AI, *m_Outbox, 0);
    m_Context->Push();
}

CAIOwnCall::~CAIOwnCall()
{
    if (m_Outbox == nullptr)
        return;
    // The context holds on to the outbox, so it ends before the outbox is flushed and freed.
    m_Context.reset();
    m_Outbox->Flush();
}
