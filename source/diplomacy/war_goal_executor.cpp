// The game's war-goal executor and the installed one.

#include "diplomacy/war_goal_executor.h"

#include "diplomacy/war_goal.h"

#include <atomic>

namespace
{
const CWarGoalExecutor s_GameExecutor;
std::atomic<const CWarGoalExecutor*> s_InstalledExecutor{&s_GameExecutor};
} // namespace

CWarGoalExecutor::~CWarGoalExecutor() = default;

bool CWarGoalExecutor::Execute(const CWarGoal& goal) const
{
    return goal.CarryOut();
}

const CWarGoalExecutor& GetWarGoalExecutor()
{
    return *s_InstalledExecutor.load();
}

void SetWarGoalExecutor(const CWarGoalExecutor* executor)
{
    // The stored pointer is never null, so the getter can dereference it untested. The caller
    // keeps its executor alive while it is installed.
    s_InstalledExecutor.store(executor != nullptr ? executor : &s_GameExecutor);
}

bool CWarGoal::Execute() const
{
    // The default executor calls CarryOut, so CarryOut must not call Execute.
    return GetWarGoalExecutor().Execute(*this);
}
