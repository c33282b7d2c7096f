// A military agent's free divisions shared among its front entries by weight
// and attack size, and sent there.

#include "ai/ai_unit.h"

#include "ai/front_entry.h"

bool CAIUnit::AssignAttackForces(std::vector<std::unique_ptr<SFrontEntry>>& /*entries*/,
                                 std::unordered_map<int, SFrontEntry*>& /*index*/, int /*free*/,
                                 int /*capitalAllowance*/)
{
    return false;
}
