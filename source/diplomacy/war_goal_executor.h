#pragma once
// Carrying out a war goal at peace belongs to the ending of wars, which is
// not built yet: until it installs its executor, a goal does nothing and
// asks its caller to take the receiver out of the war. Tests install their
// own to watch the order of the goals or to answer for them.

class CWarGoal;

class CWarGoalExecutor
{
public:
    virtual ~CWarGoalExecutor();
    // Carries the goal out; true ("open") when the caller still has to take
    // the receiver out of the war, false ("closed") when the goal's type
    // made the peace itself or annexed the receiver.
    virtual bool Execute(const CWarGoal& goal) const;
};

// The installed executor; the inert one when none is installed.
const CWarGoalExecutor& GetWarGoalExecutor();
// Not owned; null installs the inert one again.
void SetWarGoalExecutor(const CWarGoalExecutor* executor);
