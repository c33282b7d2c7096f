#pragma once
// The foreign minister of a computer-run country: it answers the offers
// other countries sent, posts the best proposal its script made, takes the
// diplomatic decisions its script scores and declares the wars the
// country's strategy has prepared once the country is ready. Everything it
// does reaches the game as commands posted in its country's call.

#include "ai/ai_agent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCountry;
class CCountryWarTargetValue;
class CDecision;
class CDiplomaticAction;
class CEventScope;
class CWar;

class CAIForeignMinister : public CAIAgent
{
public:
    // The minister's hour: (country index + 13) mod 24.
    static constexpr int HOUR_OFFSET = 13;
    // A kept proposal is posted when its score is above this.
    static constexpr float POST_SCORE = 50.0f;
    // A war proposal replaces the kept one when it beats it by more than this.
    static constexpr float WAR_MARGIN = 40.0f;
    // An offer scored at or below this is always declined.
    static constexpr int DECLINE_SCORE = 30;

    CAIForeignMinister(const CCountryTag& country, COrvAI* owner);
    ~CAIForeignMinister() override;

    // Subscribes to the minister lists; the first tick comes after 1 to 3 updates.
    void Activate() override;
    void Deactivate() override;
    void Tick() override;
    void SaveMinisterState(CAIMinisterState& state) const override;
    void RestoreMinisterState(const CAIMinisterState& state) override;
    const char* GetTypeName() const override { return "ForeignMinister"; }
    // Tells the script of the war ("ForeignMinister_OnWar").
    void OnWarStarted(const CCountryTag& attacker, const CCountryTag& defender) override;

    // Answers the open offers of the country, each as a command of the
    // action carrying the answer. An offer answered once is not answered
    // again while it waits for its command; at most one trade is accepted
    // per pass, and trade offers it holds back are rolled again later.
    void AnswerProposals();

    // The script's faces. Those that change the minister or post serve only
    // the running country's AI (a script error otherwise).
    // Keeps a copy of the action when it is valid and scored above the kept one.
    void Propose(const CDiplomaticAction& action, float score);
    void ProposeWar(const CCountryTag& target, float score);
    void ClearWarProposal();
    const CCountryTag& GetProposedWarTarget() const { return m_WarTarget; }
    float GetProposedWarScore() const { return m_WarScore; }
    const CDiplomaticAction* GetBestProposal() const { return m_BestProposal.get(); }
    float GetBestProposalScore() const { return m_BestScore; }
    // The score of a decision in a scope ("ForeignMinister_EvaluateDecision"
    // for the scripts); it throws when the evaluation fails.
    using CDecisionEvaluator = std::function<int(const CDecision&, CEventScope&)>;
    // Posts the taking of every diplomatic decision, in load order, whose
    // conditions hold and that the evaluator scores above 0, all in one
    // scope of our country seeded from the country's stream.
    void ExecuteDiploDecisions(const CDecisionEvaluator& evaluate);
    // The per cent of the country's own provinces that others control,
    // rounded; 0 when it owns none.
    static int PercOccupied(const CCountryTag& country);

    // The offers answered and not yet gone from the country's list.
    std::size_t GetAnsweredCount() const { return m_Answered.size(); }

private:
    bool MayAct() const;
    void PostBestProposal();
    // Whether the proposal's recipient has made us the same kind of offer,
    // which our answer settles before our own proposal would run.
    bool IsCrossedByAnOffer(const CDiplomaticAction& proposal) const;
    void PruneWarTargets(const CCountry& country);
    // The war preparation: false when the tick ends before the declarations.
    bool PrepareWars(const CCountry& country);
    void DeclareWars(const CCountry& country);
    void DeclareWarOn(const CCountry& country, const CCountryWarTargetValue& target);
    // The goal of the type between us and the target, "conquer" when the
    // type is missing.
    std::string ChooseWarGoalType(const CCountryTag& target) const;
    bool WasAnswered(const CDiplomaticAction& offer) const;
    void ForgetAnswersNoLongerPending(const CCountry& country);

    std::unique_ptr<CDiplomaticAction> m_BestProposal;
    float m_BestScore = 0.0f;
    CCountryTag m_WarTarget;
    float m_WarScore = 0.0f;
    bool m_SkipFirstTick = true;
    // Copies of the answers posted, each until its offer leaves the list.
    std::vector<std::unique_ptr<CDiplomaticAction>> m_Answered;
};
