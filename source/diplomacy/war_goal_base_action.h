#pragma once
// The base of the diplomatic actions that carry a war goal: the goal is part
// of the action's saved and sent form, and a goal handed in by a sender must
// be the action's own.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/war_goal.h"

class CWarGoalBaseAction : public CDiplomaticAction
{
public:
    // The factory's empty action: an empty goal.
    CWarGoalBaseAction() = default;
    CWarGoalBaseAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}
    CWarGoalBaseAction(const CWarGoalBaseAction&) = default;

    // The base members, then "war_goal" with the goal's block when its type
    // is a real one.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    const CWarGoal& GetWarGoal() const { return m_WarGoal; }
    void SetWarGoal(const CWarGoal& goal) { m_WarGoal = goal; }

protected:
    // The goal is the action's own: its actor and receiver are the action's
    // actor and recipient. For an actor a human plays, the type must also be
    // one the actor may use against the recipient (held or "always", and
    // valid) and the goal must pass its conditions, as the war-goal dialog
    // would offer it.
    bool IsOwnWarGoal() const;

    CWarGoal m_WarGoal;
};
