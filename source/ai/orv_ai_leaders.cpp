// The country's leaders: free leaders for leaderless units, promotions for
// commands without a leader of the right rank, and the navy's pride.

#include "ai/orv_ai.h"

float COrvAI::LeaderRating(const CLeader& /*leader*/, const CUnit& /*unit*/) const
{
    return 0.0F;
}

void COrvAI::AssignLeaders()
{
}

void COrvAI::PromoteLeaders()
{
}

void COrvAI::ChoosePrideOfFleet()
{
}
