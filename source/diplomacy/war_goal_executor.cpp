// The game's war-goal executor and the installed one.

#include "diplomacy/war_goal_executor.h"

#include "diplomacy/war_goal.h"
#include "platform/log.h"

#include <atomic>

namespace
{
// A surrender only ends the receiver's war: a game saved after a carried-out
// goal does not yet read back exactly, so running games keep goals inert.
class CInertWarGoalExecutor : public CWarGoalExecutor
{
public:
    bool Execute(const CWarGoal& goal) const override
    {
        if (!m_Logged.exchange(true))
            LOG(LOG_CATEGORY_GAME) << "War goals are not carried out yet: the " << goal.GetCBTypeTag()
                                   << " goal and any later ones only end the receiver's war" << std::endl;
        return true;
    }

private:
    mutable std::atomic<bool> m_Logged{false};
};

const CInertWarGoalExecutor s_GameExecutor;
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
    s_InstalledExecutor.store(executor != nullptr ? executor : &s_GameExecutor);
}

bool CWarGoal::Execute() const
{
    return GetWarGoalExecutor().Execute(*this);
}
