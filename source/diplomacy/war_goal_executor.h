#pragma once
// The seam through which a surrender carries out its war goals: the game's
// executor runs the goal itself (CWarGoal::CarryOut); tests install their
// own to watch the order of the goals or to answer for them.

class CWarGoal;

class CWarGoalExecutor
{
public:
    virtual ~CWarGoalExecutor();
    // Carries the goal out; true ("open") when the caller still has to take
    // the receiver out of the war, false ("closed") when the goal's type
    // made the peace itself or sent the receiver into exile.
    virtual bool Execute(const CWarGoal& goal) const;
};

// The installed executor; the game's own when none is installed.
const CWarGoalExecutor& GetWarGoalExecutor();
// Not owned; null installs the game's own again.
void SetWarGoalExecutor(const CWarGoalExecutor* executor);
