#pragma once
// The effects that start or widen a war against a target: "war" declares
// one with goals for both sides, "undeclared_war" opens or extends a
// regional war without a declaration, and "add_wargoal" gives the scope's
// country one more goal in the war it fights. The target is the block's
// "target" (CWarTarget); the goals' actor and recipient always come from
// the scope's country and the target, never from the data. Other keys of
// the block become child effects, held but never carried out. Neither side
// may be the null country, and the target never the scope's own country.

#include "diplomacy/war_goal.h"
#include "script/effect.h"
#include "script/effect_targets.h"

#include <vector>

class CRegion;

// war = { target = <tag|this|from> limited = <yes|no> call_ally = <yes|no>
//         attacker_goal = { ... } defender_goal = { ... } }
class CWarEffect final : public CEffect
{
public:
    bool ReadMember(CReader& reader, int keyToken) override;
    // "WAR_EFFECT" with WHO; empty while the two are at war.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The declaration carries the first attacker goal; the others follow it
    // into the war, then the defender goals.
    void Execute(CEventScope& scope, int option) const override;

    const CWarTarget& GetTarget() const { return m_Target; }
    bool CallsAlly() const { return m_CallAlly; }
    bool IsLimited() const { return m_Limited; }
    const std::vector<CWarGoal>& GetAttackerGoals() const { return m_AttackerGoals; }
    const std::vector<CWarGoal>& GetDefenderGoals() const { return m_DefenderGoals; }

private:
    CWarTarget m_Target;
    bool m_CallAlly = false;
    bool m_Limited = true;
    std::vector<CWarGoal> m_AttackerGoals;
    std::vector<CWarGoal> m_DefenderGoals;
};

// undeclared_war = { target = <tag|this|from> region = <name> }: a region
// the map does not know is logged while reading, and the effect then does
// nothing.
class CUndeclaredWarRegionEffect final : public CEffect
{
public:
    bool ReadMember(CReader& reader, int keyToken) override;
    // "ADD_UNDECLARED_REGION_EFFECT" and the region's name; empty while the
    // two are at war or without a region.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    const CWarTarget& GetTarget() const { return m_Target; }
    const CRegion* GetRegion() const { return m_Region; }

private:
    CWarTarget m_Target;
    const CRegion* m_Region = nullptr;
};

// add_wargoal = { target = <tag|this|from> war_goal = { ... } }
class CWarGoalEffect final : public CEffect
{
public:
    bool ReadMember(CReader& reader, int keyToken) override;
    // "WARGOAL_EFFECT" with GOAL, the goal's text with its sides set.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Nothing unless the two are at war.
    void Execute(CEventScope& scope, int option) const override;

    const CWarTarget& GetTarget() const { return m_Target; }
    const CWarGoal& GetGoal() const { return m_Goal; }

private:
    CWarTarget m_Target;
    CWarGoal m_Goal;
};
