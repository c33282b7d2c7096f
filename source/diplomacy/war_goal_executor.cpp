// The inert war-goal executor and the installed one.

#include "diplomacy/war_goal_executor.h"

#include "diplomacy/war_goal.h"
#include "platform/log.h"

#include <atomic>

namespace
{
const CWarGoalExecutor s_InertExecutor;
std::atomic<const CWarGoalExecutor*> s_InstalledExecutor{&s_InertExecutor};
std::atomic<bool> s_ExecutionLogged{false};
} // namespace

CWarGoalExecutor::~CWarGoalExecutor() = default;

bool CWarGoalExecutor::Execute(const CWarGoal& goal) const
{
    if (!s_ExecutionLogged.exchange(true))
        LOG(LOG_CATEGORY_GAME) << "War goals are not carried out yet: the " << goal.GetCBTypeTag()
                               << " goal and any later ones only end the receiver's war" << std::endl;
    return true;
}

const CWarGoalExecutor& GetWarGoalExecutor()
{
    return *s_InstalledExecutor.load();
}

void SetWarGoalExecutor(const CWarGoalExecutor* executor)
{
    s_InstalledExecutor.store(executor != nullptr ? executor : &s_InertExecutor);
}

bool CWarGoal::Execute() const
{
    return GetWarGoalExecutor().Execute(*this);
}
