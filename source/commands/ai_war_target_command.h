#pragma once
// Makes, rescores or cancels a country's war target in its live AI
// strategy. The AI's scripts post it for their own country; every machine
// then holds the same targets.

#include "commands/country_command.h"

#include <string>

class CAIWarTargetCommand : public TCountryCommand<CAIWarTargetCommand, TOKEN_ai_war_target, false>
{
public:
    CAIWarTargetCommand() = default;
    // A target prepared with the score, for the decision of that name (empty
    // for none), limited or not; or, with cancel, the target removed.
    CAIWarTargetCommand(const CCountryTag& country, const CCountryTag& target, float score, std::string decision,
                        bool limited, bool cancel);

    // The base keys and country, then target, score, decision (only when
    // named), limited and cancel (only when set).
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // The sender controls the country; the target names a country other
    // than the null one; the decision is known or none is named.
    bool IsValid() const override;
    int GetControllingCountry() const override { return GetCountry().GetIndex(); }
    void Execute() override;

    const CCountryTag& GetTarget() const { return m_Target; }
    float GetScore() const { return m_Score; }
    const std::string& GetDecision() const { return m_Decision; }
    bool IsLimited() const { return m_Limited; }
    bool IsCancel() const { return m_Cancel; }

private:
    CCountryTag m_Target;
    float m_Score = 0.0f;
    std::string m_Decision;
    bool m_Limited = false;
    bool m_Cancel = false;
};
