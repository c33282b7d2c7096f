#pragma once
// The actions that add a war goal to a running war: a further goal the actor
// states against its enemy (an act, no answer), and the goal with which a
// country joins its faction's war (an offer without a dialog, added once
// accepted). Adding a goal uses up a casus belli of its type that the actor
// holds against the recipient and starts the wait before the next goal.

#include "diplomacy/war_goal_base_action.h"

class CDiplomacyStatus;
class CWar;

// What both forms share: their war, texts and execution.
class CWarGoalAddingAction : public CWarGoalBaseAction
{
public:
    using CWarGoalBaseAction::CWarGoalBaseAction;

    // "DIPL_NOT_AT_WAR" without a war; empty once a goal may be added; else
    // the wait until the next-war-goal date.
    std::string CanDo() const override;
    // "WARGOALDESC" once a goal may be added; else the wait.
    std::string GetDescription() const override;
    // A war between the two that the goal is valid for.
    bool IsValid() const override;
    // What no sender may skip: the goal is the action's own.
    bool KeepsStandingRules() const override { return IsOwnWarGoal(); }
    void OpenDialog() override {}

protected:
    // The war the actor's status towards the recipient holds; null for none.
    CWar* GetPairWar() const;
    CDiplomacyStatus* GetActorStatus() const;
    bool MayAddGoalNow() const;
    // The description when a goal may be added now (empty unless asked to
    // describe); else the wait.
    std::string GetDescriptionOrWait(bool describe) const;
    // Adds the goal to the war, runs its "on_add" effects and uses up the
    // actor's first casus belli of its type.
    void AddGoal();
};

class CAddWarGoalAction final : public CWarGoalAddingAction
{
public:
    CAddWarGoalAction() = default;
    CAddWarGoalAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CWarGoalAddingAction(actor, recipient)
    {
    }

    void Execute() override;
    // A war, the wait over, and the goal valid for the war.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 100; }
    bool IsOffer() const override { return false; }
    std::string GetCommandKey() const override { return "WARGOAL"; }
};

class CJoinFactionGoalAction final : public CWarGoalAddingAction
{
public:
    // The factory's: no leader.
    CJoinFactionGoalAction() = default;
    // The leader is the first member of the "axis" faction, if any.
    CJoinFactionGoalAction(const CCountryTag& actor, const CCountryTag& recipient);

    // The base members, "war_goal" as the sibling writes it, then "leader"
    // when set.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // The goal is added when the offer is accepted; proposal and refusal add
    // nothing.
    void Execute() override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return true; }
    std::string GetCommandKey() const override { return "JOIN_WARGOAL"; }

    const CCountryTag& GetLeader() const { return m_Leader; }

private:
    CCountryTag m_Leader;
};
