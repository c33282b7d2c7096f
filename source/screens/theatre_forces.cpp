// The screens' theatre button.

#include "screens/theatre_forces.h"

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "maths/mersenne_twister.h"

namespace theatre_forces
{
// Finds the country's AI and has it attach its units inside a temporary script context, drawing
// from a generator seeded with 0 on every call.
void AttachToHeadquarters(const CCurrentGameState& state, int countryIndex)
{
    COrvAI* ai = state.FindAI(countryIndex);
    if (ai == nullptr)
        return;
    CMersenneTwister random;
    random.Seed(0);
    CPassOutbox outbox;
    outbox.Reset(1);
    {
        CAIScriptContext context(ai, countryIndex, &random, CScriptCallContext::MODE_AI, outbox, 0);
        context.Push();
        ai->AttachUnitsToHeadquarters(true);
    }
    // Flushed only after the context that was given the outbox has been destroyed.
    outbox.Flush();
}
} // namespace theatre_forces
